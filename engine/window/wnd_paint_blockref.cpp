// ZvWindow::PaintBlockRef: the block of a reference in every cell of its array, through the
// insertion transform chained to the reference it lies in; attribute definitions show the
// reference's attribute of their tag.
#include "engine/window/wnd_window.h"

#include "engine/database/db_block.h"
#include "engine/database/db_blockref.h"
#include "engine/entities/ent_attrib.h"
#include "engine/window/wnd_painters.h"

namespace {

// The reference's attribute that stands for a definition of its block: null when the reference
// has none of that tag or its attribute is invisible.
ZvDbEntity* ShownAttrib(const ZvDbBlockRef& reference, const ZvDbEntity& definition)
{
    const auto* def = dynamic_cast<const ZvDbAttrib*>(&definition);
    if (!def)
        return nullptr;
    ZvDbEntity* found = reference.FindAttrib(def->Tag());
    const auto* attrib = dynamic_cast<const ZvDbAttrib*>(found);
    if (attrib && (attrib->Mode() & kAttribHidden) != 0)
        return nullptr;
    return found;
}

} // namespace

void ZvWindow::PaintBlockRef(const CGeXform* xform, ZvDbBlockRef& reference, WndCanvas& canvas, int32_t mode)
{
    ZvDbBlock* shown = reference.RefBlock();
    if (!shown)
        return;
    const void* owner = xform && xform->blockRef ? xform->blockRef : static_cast<const ZvDbEntity*>(&reference);
    for (int32_t row = 0; row < reference.Rows(); ++row)
        for (int32_t column = 0; column < reference.Columns(); ++column) {
            CGeXform link = reference.MakeLink(reference.CellPoint(row, column), xform);
            link.blockRef = owner;
            for (CYqObject* item = shown->Entities().First(); item; item = item->Next()) {
                auto& entity = static_cast<ZvDbEntity&>(*item);
                if (!wndNestedEntityShown(entity, showHidden))
                    continue;
                if (entity.TypeCode() == kEntTypeAttrib) {
                    if (ZvDbEntity* attrib = ShownAttrib(reference, entity))
                        PaintEntity(canvas, *attrib, mode, &link);
                    continue;
                }
                PaintEntity(canvas, entity, mode, &link);
            }
        }
}

void wndJoinBlockRefPainter()
{
    wndRegisterTypePainter(kEntTypeBlockRef,
                           {[](ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity, int32_t mode,
                               const CGeXform* xform) {
                                ZvDbBlockRef* reference = dbAsBlockRef(&entity);
                                if (!reference)
                                    return false;
                                window.PaintBlockRef(xform, *reference, canvas, mode);
                                return true;
                            },
                            {}});
}
