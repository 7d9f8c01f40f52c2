// The drawing window's selection by the left button when no command runs: the entity under the
// pick box, or the entities a window or crossing box takes, go into its block's selection.
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_state.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <initializer_list>

namespace {

// The hit tolerance, in pixels, of entities hit by pixels (construction lines away from their base,
// adaptive curves) while a pick or a box searches.
constexpr double kPickHitPixels = 2.0;
constexpr double kBoxHitPixels = 3.0;

// After a change of the selection: the property window refreshed, the window redrawn and the
// keyboard move's base point at the centre of the selection.
void AfterSelect(ZvWindow& window, ZvDbBlock& block)
{
    if (const auto refresh = wndHooks().refreshPropWindow)
        refresh(window, true);
    window.Redraw();
    CGeRect extents;
    if (block.GetSelExtents(extents))
        window.kbMove.base = {(extents.left + extents.right) / 2.0, (extents.bottom + extents.top) / 2.0};
}

// Without a block the host selects: the window, the box in the first four reals and the flags in
// the first integers; its return code.
int32_t FireHostSelect(const ZvWindow& window, int32_t eventId, const CGeRect& box, std::initializer_list<bool> flags)
{
    ZvEventFiring firing(eventId);
    if (!firing.Active())
        return 0;
    ZvEventPayload& p = firing.Payload();
    p.window = window.Handle();
    p.reals[0] = box.left;
    p.reals[1] = box.bottom;
    p.reals[2] = box.right;
    p.reals[3] = box.top;
    size_t k = 0;
    for (const bool flag : flags)
        p.ints[k++] = flag ? 1 : 0;
    return firing.Fire();
}

// The block names this window as the one that picks while the search runs.
class PickingScope {
public:
    PickingScope(ZvDbBlock& picked, const ZvWindow& window) : block(picked) { block.pickingWindow = window.Handle(); }
    ~PickingScope() { block.pickingWindow = 0; }
    PickingScope(const PickingScope&) = delete;
    PickingScope& operator=(const PickingScope&) = delete;

private:
    ZvDbBlock& block;
};

} // namespace

bool ZvWindow::PickSelect(const CGeRect& box, bool shift, bool ctrl)
{
    if (!block)
        return FireHostSelect(*this, kEventSelEnt1, box, {shift, ctrl}) != 0;
    ZvDbEntity* hit = nullptr;
    {
        const PickingScope scope(*block, *this);
        hit = block->PickEntity(box, clipEditMode, kPickHitPixels * pixelSize);
    }
    if (!hit)
        return false;
    // In clip-rectangle edit mode the drawing remembers the rectangle hit.
    if (clipEditMode)
        block->Drawing().SetActiveClipRect(hit);
    bool select = true;
    if (dbState().pickAdd)
        select = !shift;
    else if (shift)
        select = !hit->IsSelected();
    else
        block->Unselect();
    if (block->SelectEnt(*hit, select))
        AfterSelect(*this, *block);
    return true;
}

void ZvWindow::BoxSelect(const CGeRect& box, bool crossing, bool shift, bool ctrl)
{
    if (!block) {
        FireHostSelect(*this, kEventSelEnts, box, {shift, ctrl, crossing});
        return;
    }
    block->ClearMarks();
    int32_t marked = 0;
    {
        const PickingScope scope(*block, *this);
        marked = block->MarkEntitiesInBox(box, crossing, clipEditMode, kBoxHitPixels * pixelSize);
    }
    if (marked > 0)
        block->SelectMarked(shift, clipEditMode);
    else if (!dbState().pickAdd)
        block->Unselect();
    AfterSelect(*this, *block);
}
