// The property window's link: the texts of the drawing rows and of the selected entities (merged
// over the selection), and the edits typed into them, each one undo group of the drawing.
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_undo.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_props_rows.h"
#include "engine/window/wnd_window.h"

#include <string>

namespace {

// The text of one entity for the identifier: its general rows first, then its class's rows.
bool wndPropEntityText(const ZvDbEntity& entity, int32_t propId, std::u16string& out)
{
    return entity.GetGeneralRowText(propId, out) || entity.GetPropText(propId, out);
}

bool wndPropMatches(const ZvDbEntity& entity, int32_t typeFilter)
{
    return typeFilter == kWndPropAllTypes || entity.TypeCode() == typeFilter;
}

} // namespace

void ZvWindow::LinkPropWindow(ApiHandle linked)
{
    propWnd = linked;
    if (LinkedPropWindow())
        if (const auto refresh = wndHooks().refreshPropWindow)
            refresh(*this, block != nullptr);
}

ZvPropWnd* ZvWindow::LinkedPropWindow() const
{
    return static_cast<ZvPropWnd*>(apiHandles().Find(propWnd, ApiHandleKind::PropertyWindow));
}

bool ZvWindow::PropRowGetText(int32_t propId, int32_t typeFilter, std::u16string& out) const
{
    if (!block)
        return false;
    if (typeFilter != 0) {
        bool found = false;
        std::u16string text;
        for (const ZvEntPtr* node = block->Selection().FirstNode(); node; node = node->NextNode()) {
            const ZvDbEntity& entity = *node->entity;
            if (!wndPropMatches(entity, typeFilter))
                continue;
            text.clear();
            if (!wndPropEntityText(entity, propId, text))
                continue;
            if (!found) {
                out = text;
                found = true;
            } else if (text != out) {
                out = kWndPropVaries;
                break;
            }
        }
        return found;
    }

    return wndDrawingRowText(*this, propId, out);
}

bool ZvWindow::PropRowSetText(std::u16string_view text, int32_t typeFilter, int32_t propId)
{
    if (!block)
        return false;
    ZvDbDrawing& drawing = block->Drawing();
    const DbUndoGroup group(drawing.UndoManager());

    if (typeFilter != 0) {
        const CYqList& records = drawing.UndoManager().Records();
        bool changed = false;
        std::u16string before;
        std::u16string after;
        // Each change raises a host event whose handler may change the selection or the block
        // the window shows: the entities are walked by identifier and looked up again.
        ZvDbBlock* const walked = block;
        for (const uint64_t id : walked->Selection().EntityIds()) {
            if (block != walked)
                break;
            ZvDbEntity* found = walked->FindEntityById(id);
            if (!found || found->IsDeleted())
                continue;
            ZvDbEntity& entity = *found;
            if (!wndPropMatches(entity, typeFilter))
                continue;
            before.clear();
            after.clear();
            const bool known = wndPropEntityText(entity, propId, before);
            const size_t recorded = records.Count();
            if (!entity.PutPropTextAll(propId, text))
                continue;
            // A value changed when its text did, or when the change left an undo record (a
            // text may show fewer digits than the value holds).
            if (records.Count() != recorded || (known && wndPropEntityText(entity, propId, after) && after != before))
                changed = true;
        }
        if (block) {
            ZvDbSelection& selection = block->Selection();
            if (selection.GripCount() > 0)
                selection.UpdateGrips(selection.WholeMode());
        }
        return changed;
    }

    return wndDrawingRowSetText(*this, propId, text);
}
