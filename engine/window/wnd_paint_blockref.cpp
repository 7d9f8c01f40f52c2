// ZvWindow::PaintBlockRef: the block of a reference in every cell of its array, through the
// insertion transform chained to the reference it lies in; attribute definitions show the
// reference's attribute of their tag. An array of cells below a pixel, and the cells left when the
// paint's budget or the database walk's is spent, show as the reference's frame.
#include "engine/window/wnd_window.h"

#include "engine/database/db_block.h"
#include "engine/database/db_blockref.h"
#include "engine/entities/ent_attrib.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_painters.h"

#include <algorithm>
#include <array>
#include <memory>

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

// The corners of a rectangle through a transform, as a closed outline.
void AddOutline(CYqList& items, const CGeRect& rect, const CGeXform* xform)
{
    std::array<CGePoint, 4> corners{{{rect.left, rect.bottom}, {rect.right, rect.bottom}, {rect.right, rect.top},
                                     {rect.left, rect.top}}};
    for (CGePoint& p : corners)
        geXformPoint(p, xform);
    auto outline = std::make_unique<CItemPline>();
    outline->InitPoints(corners, true, 0);
    (void)items.Append(std::move(outline));
}

// The larger side of a rectangle's box through a transform.
double MappedSize(const CGeRect& rect, const CGeXform* xform)
{
    CGeRect mapped;
    geRectTransformExtents(rect, xform, mapped);
    return std::max(mapped.right - mapped.left, mapped.top - mapped.bottom);
}

} // namespace

void ZvWindow::PaintRefFrame(const CGeXform* xform, const ZvDbBlockRef& reference, WndCanvas& canvas, int32_t mode)
{
    CYqList items;
    AddOutline(items, reference.Extents(), xform);
    StrokeItems(items, canvas, nullptr, mode, paint.selected);
}

void ZvWindow::PaintBlockRef(const CGeXform* xform, ZvDbBlockRef& reference, WndCanvas& canvas, int32_t mode)
{
    ZvDbBlock* shown = reference.RefBlock();
    if (!shown)
        return;
    const void* owner = xform && xform->blockRef ? xform->blockRef : static_cast<const ZvDbEntity*>(&reference);
    // An array whose cells are smaller than a pixel shows as its outline, a dot when that is too.
    // Extents of no size were never worked out (or the block is a point): the cells paint.
    const CGeRect& single = reference.SingleExtents();
    const bool sized = single.right > single.left || single.top > single.bottom;
    const bool array = reference.Rows() > 1 || reference.Columns() > 1;
    if (array && sized && MappedSize(single, xform) < pixelSize) {
        PaintRefFrame(xform, reference, canvas, mode);
        return;
    }
    // The database's walk places the cells and bounds the nesting and the cells of the whole
    // paint; references inside come back here through their painter, within the same walk.
    bool budgetSpent = false;
    const bool whole = reference.ForEachCellEntity(xform, [&](ZvDbEntity& entity, const CGeXform& cell) {
        if (wndPaintBudgetSpent(*this)) {
            budgetSpent = true;
            return false;
        }
        if (!wndNestedEntityShown(entity, showHidden))
            return true;
        CGeXform link = cell;
        link.blockRef = owner;
        if (entity.TypeCode() == kEntTypeAttrib) {
            if (ZvDbEntity* attrib = ShownAttrib(reference, entity))
                PaintEntity(canvas, *attrib, mode, &link);
            return true;
        }
        PaintEntity(canvas, entity, mode, &link);
        return true;
    });
    // The cells left when the paint's budget or the walk's gave out show as the frame.
    if (!whole || budgetSpent)
        PaintRefFrame(xform, reference, canvas, mode);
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
