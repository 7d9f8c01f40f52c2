// The drawing window's grips when no command runs: the grip test of a click makes grips hot, the
// cursor overlay previews their drag and the second click applies it. With no block shown the
// host's own grips take part, and the host hears of their drag through its grip events.
#include "engine/window/wnd_window.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_format.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_selection.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_msg_input.h"
#include "engine/window/wnd_paint_objects.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The C key held while the drag is applied makes it a copy.
constexpr uint32_t kGripCopyKey = 0x43;

bool GripStrictlyInside(const CGePoint& p, const CGeRect& r)
{
    return p.x > r.left && p.x < r.right && p.y > r.bottom && p.y < r.top;
}

// The host's grip events: the grip's entity (the host's owner value), the point and the grip's
// third values; the integers carry the number, the kind, Shift and Ctrl.
void GripFillHostPayload(ZvEventPayload& p, const ZvWindow& window, const ZvGrip& grip, const CGePoint& point,
                         bool shift, bool ctrl)
{
    p.window = window.Handle();
    p.entity = grip.hostOwner;
    p.reals[0] = point.x;
    p.reals[1] = point.y;
    p.ints[0] = grip.index;
    p.ints[1] = grip.gripKind;
    p.ints[2] = shift ? 1 : 0;
    p.ints[3] = ctrl ? 1 : 0;
}

bool GripTurnsAboutBase(const ZvGrip& grip)
{
    return grip.gripKind == kGripCenRot || grip.gripKind == kGripAngle;
}

} // namespace

bool ZvWindow::MarkGripsInRect(const CGeRect& rect)
{
    hotGrip = nullptr;
    if (!block)
        return false;
    const WndState& state = wndState();
    std::vector<uint64_t> collected;
    bool any = false;
    for (ZvGrip* g = block->Selection().FirstGrip(); g; g = g->NextGrip()) {
        g->hot = false;
        if (g->locked || !GripStrictlyInside(g->GetHandlePoint(state.gripSize, pixelSize), rect))
            continue;
        if (const ZvDbEntity* owner = g->entity) {
            if (std::find(collected.begin(), collected.end(), owner->id) != collected.end() ||
                collected.size() >= kWndGripEntitiesMax)
                continue;
            collected.push_back(owner->id);
        }
        g->hot = true;
        if (!any) {
            hotGrip = g;
            hotGripPoint = g->GetHandlePoint(state.gripSize, pixelSize);
            SetLastPoint(&g->base);
        }
        any = true;
    }
    return any;
}

bool ZvWindow::GripHitTest(const CGeRect& box, bool /*shift*/, bool ctrl)
{
    if (block)
        return MarkGripsInRect(box);
    const int32_t size = wndState().gripSize;
    bool any = false;
    for (ZvGrip* g = static_cast<ZvGrip*>(grips.First()); g; g = g->NextGrip()) {
        g->hot = false;
        if ((ctrl && any) || !GripStrictlyInside(g->GetHandlePoint(size, pixelSize), box))
            continue;
        g->hot = true;
        if (!any)
            hotGripPoint = g->position;
        any = true;
    }
    return any;
}

void ZvWindow::GripDrawDrag(WndCanvas& canvas, YqColour colour, const CGePoint& point, bool shift, bool ctrl)
{
    const WndHostPaintScope painting(*this, canvas);
    if (block)
        PaintGripDrag(canvas, point, colour, shift, ctrl);
    const uint32_t epoch = hostGripEpoch;
    for (ZvGrip* g = static_cast<ZvGrip*>(grips.First()); g; g = g->NextGrip()) {
        if (!g->hot)
            continue;
        ZvEventFiring firing(kEventGripDrag);
        if (!firing.Active())
            return;
        ZvEventPayload& p = firing.Payload();
        GripFillHostPayload(p, *this, *g, point, shift, ctrl);
        p.deviceContext = static_cast<ApiHandle>(reinterpret_cast<uintptr_t>(canvas.NativeDc()));
        p.ints[4] = static_cast<int32_t>(colour);
        if (GripTurnsAboutBase(*g) || g->gripKind == kGripArcRad) {
            p.reals[2] = g->base.x;
            p.reals[3] = g->base.y;
            p.reals[4] = g->gripKind == kGripArcRad ? std::hypot(point.x - g->base.x, point.y - g->base.y)
                                                     : std::atan2(point.y - g->base.y, point.x - g->base.x);
        } else {
            const CGePoint handle = g->GetHandlePoint(wndState().gripSize, pixelSize);
            p.reals[2] = handle.x;
            p.reals[3] = handle.y;
        }
        firing.Fire();
        // A handler that cleared the grips freed this one: the walk ends here.
        if (epoch != hostGripEpoch)
            return;
    }
}

void ZvWindow::GripApply(const CGePoint& point, bool shift, bool ctrl)
{
    if (block) {
        const bool copy = wndPlatform().IsKeyHeld(kGripCopyKey);
        block->SelApplyGrip(point, shift, ctrl, copy);
        if (!block)
            return;
        SetExtents(block->extents, true);
        hotGrip = nullptr;
        hotGripPoint = {};
        SetLastPoint(nullptr);
        activeOsnap->oneShot = 0;
        activePtrack->SetTrackLine();
        ClearPlacePoints();
    } else {
        const uint32_t epoch = hostGripEpoch;
        for (ZvGrip* g = static_cast<ZvGrip*>(grips.First()); g; g = g->NextGrip()) {
            if (!g->hot)
                continue;
            const bool turns = GripTurnsAboutBase(*g);
            const double direction = std::atan2(point.y - g->base.y, point.x - g->base.x);
            {
                ZvEventFiring firing(kEventGripMove);
                if (firing.Active()) {
                    ZvEventPayload& p = firing.Payload();
                    GripFillHostPayload(p, *this, *g, point, shift, ctrl);
                    const CGePoint third = turns ? g->base : g->GetHandlePoint(wndState().gripSize, pixelSize);
                    p.reals[2] = third.x;
                    p.reals[3] = third.y;
                    if (turns)
                        p.reals[4] = direction;
                    firing.Fire();
                }
            }
            // The handler may have cleared the grips: this one is gone then.
            if (epoch != hostGripEpoch)
                break;
            if (turns)
                g->angle = direction;
            else
                g->position = point;
            g->hot = false;
        }
    }
    if (const auto refresh = wndHooks().refreshPropWindow)
        refresh(*this, block != nullptr);
}

bool ZvWindow::GripTypedValue()
{
    if (!block || !hotGrip)
        return false;
    // The selection may have rebuilt its grips since the grip test: only a grip still in the list
    // and still hot is used (compared by address, never followed before it is found).
    const ZvGrip* found = block->Selection().FirstGrip();
    while (found && found != hotGrip)
        found = found->NextGrip();
    if (!found || !found->hot)
        return false;
    const ZvGrip& grip = *found;
    const ZvDrwSettings& settings = block->Drawing().settings;
    const bool angle = grip.gripKind == kGripCenRot || grip.gripKind == kGripAngle || grip.gripKind == kGripAngle2;
    const bool radius = grip.gripKind == kGripArcRad;
    WndTypedValueRecord asked{MousePos().x + kWndTypedValueOffset, MousePos().y + kWndTypedValueOffset, {}, {}};
    if (angle) {
        asked.title = yqLangText(u"GRIP_ANG");
        asked.text = dbFormatAngle(settings, kAngleUnitDrawing, grip.angle, true);
    } else if (radius) {
        asked.title = yqLangText(u"GRIP_RAD");
        asked.text = dbFormatLength(settings, grip.further);
    } else {
        asked.title = yqLangText(u"GRIP_POS");
    }
    const bool confirmed = wndDialogs().Open(kWndTypedValueDialog, *this, asked, 0) == kIdOk;
    CGePoint target;
    if (confirmed && block && hotGrip && ParseInputPoint(asked.text, target, !angle && !radius, angle)) {
        GripApply(target, false, false);
        ResetCursorText();
    }
    wndPlatform().Focus(view);
    return true;
}
