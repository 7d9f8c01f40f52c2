// The keyboard move of the selection: the arrow keys move it, PageUp and PageDown turn it and
// Home and End scale it about the keyboard move's base point; Shift takes ten times the step,
// Ctrl a tenth of it.
#include "engine/window/wnd_window.h"

#include "engine/database/db_block.h"
#include "engine/database/db_selection.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_util.h"

#include <cmath>

namespace {

// The codes run without gaps from 33 to 40, with the four arrows last. KbMoveSelection relies on
// that order for its range check and for its test that a key is an arrow.
constexpr uint32_t kKbPageUp = 33;
constexpr uint32_t kKbPageDown = 34;
constexpr uint32_t kKbEnd = 35;
constexpr uint32_t kKbHome = 36;
constexpr uint32_t kKbLeft = 37;
constexpr uint32_t kKbUp = 38;
constexpr uint32_t kKbRight = 39;
constexpr uint32_t kKbDown = 40;
constexpr double kKbStepFactor = 10.0;

} // namespace

// True means the key belongs to the keyboard move, even when nothing changed; OnKeyDown then stops
// handling it. Other keys give false and go on to the host's event and the shortcuts.
bool ZvWindow::KbMoveSelection(uint32_t key, bool shift, bool ctrl)
{
    if (key < kKbPageUp || key > kKbDown)
        return false;
    if (!block)
        return true;
    double step = kbMove.distance;
    double angle = kbMove.angle;
    double scale = kbMove.scale;
    if (shift) {
        step *= kKbStepFactor;
        angle *= kKbStepFactor;
        // Only the part of the factor beyond 1 is stepped, since 1 means no change: 1.1 becomes
        // 2.0 with Shift and 1.01 with Ctrl. Multiplying the factor itself would give 11.
        scale = kKbStepFactor * (scale - 1.0) + 1.0;
    } else if (ctrl) {
        step /= kKbStepFactor;
        angle /= kKbStepFactor;
        scale = (scale - 1.0) / kKbStepFactor + 1.0;
    }
    CGePoint offset;
    int32_t changed = 0;
    switch (key) {
    case kKbPageUp:
        changed = block->SelRotate(kbMove.base, false, false, angle);
        break;
    case kKbPageDown:
        changed = block->SelRotate(kbMove.base, false, false, -angle);
        break;
    case kKbEnd:
        // The reciprocal makes End undo Home: a factor of 1.25 is answered by 0.8.
        changed = block->SelScale(kbMove.base, false, false, 1.0 / scale);
        break;
    case kKbHome:
        changed = block->SelScale(kbMove.base, false, false, scale);
        break;
    case kKbLeft:
        offset = {-step, 0.0};
        break;
    case kKbUp:
        offset = {0.0, step};
        break;
    case kKbRight:
        offset = {step, 0.0};
        break;
    // The range check above leaves only the down arrow here.
    default:
        offset = {0.0, -step};
        break;
    }
    if (key >= kKbLeft) {
        changed = block->SelMove(offset.x, offset.y, false, false);
        // The base point travels with the selection, so later turns and scalings keep their centre
        // in the same place relative to the entities.
        kbMove.base = {kbMove.base.x + offset.x, kbMove.base.y + offset.y};
    }
    if (changed > 0) {
        ZvDbSelection& selection = block->Selection();
        selection.UpdateGrips(selection.WholeMode());
        if (const auto refresh = wndHooks().refreshPropWindow)
            refresh(*this, true);
        Redraw();
    }
    return true;
}

// Like the two setters below, a refused value leaves the old one in force.
bool ZvWindow::SetKbMoveStep(double step)
{
    if (!wndKbMoveStepOk(step))
        return false;
    kbMove.distance = step;
    return true;
}

bool ZvWindow::SetKbMoveAngle(double angle)
{
    if (!wndKbMoveAngleOk(angle))
        return false;
    kbMove.angle = angle;
    return true;
}

bool ZvWindow::SetKbMoveScale(double factor)
{
    if (!wndKbMoveScaleOk(factor))
        return false;
    kbMove.scale = factor;
    return true;
}
