// The grip menu's rows on a line and an arc: the grip assistant, the fixed turns of a line about
// its clicked grip, arcs continued from a line's or an arc's end, and the arc reversed, turned into
// the rest of its circle or given a new radius.
#include "engine/window/wnd_menu_rows.h"

#include "engine/base/yqanswer.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory_codes.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_line.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_menu_ids.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <array>
#include <numbers>

namespace {

constexpr double kWndMenuPi = std::numbers::pi;

// The clicked grip of a line: 0 start, 1 middle, 2 end, as the segment turn names its pivots.
void WndMenuTurnLine(ZvWindow& window, ZvDbLine& line, int32_t grip, double angle)
{
    if (grip != kGePivotStart && grip != kGePivotMiddle && grip != kGePivotEnd)
        return;
    {
        const DbUndoGroup group(line.Block()->Drawing().UndoManager());
        std::array<uint8_t, kLineSnapshotSize> before{};
        line.SaveSnapshot(before);
        geSegmentRotate(grip, line, angle);
        line.NotifyPointsChanged(before);
        line.Update();
    }
    wndMenuRefresh(window, true);
}

// The arc of ARC's continuation starts at the point in the direction.
void WndMenuContinueArc(ZvWindow& window, const CGePoint& from, double direction)
{
    window.arcStartPoint = from;
    window.arcStartAngle = geNormAngle(direction);
    window.ExeCommand(CAD_CMD_ARC, kWndMenuArcContinue);
}

void WndMenuLineRow(ZvWindow& window, int32_t id, ZvDbLine& line, int32_t grip)
{
    switch (id) {
    case kWndMiRotate180:
        WndMenuTurnLine(window, line, grip, kWndMenuPi);
        break;
    case kWndMiRotate90:
        WndMenuTurnLine(window, line, grip, kWndMenuPi / 2.0);
        break;
    case kWndMiRotate45:
        WndMenuTurnLine(window, line, grip, kWndMenuPi / 4.0);
        break;
    default: {
        // From the end along the line, or from the start against it; a quarter turn more for 90.
        const bool atStart = grip == kGePivotStart;
        double direction = line.Angle() - (atStart ? kWndMenuPi : 0.0);
        if (id == kWndMiContArc90)
            direction += kWndMenuPi / 2.0;
        WndMenuContinueArc(window, atStart ? line.start : line.end, direction);
        break;
    }
    }
}

// The arc changed in place by the kernel's operation, reported as one compound edit.
template <class Change>
void WndMenuChangeArc(ZvWindow& window, ZvDbArc& arc, Change&& change)
{
    {
        const DbUndoGroup group(arc.Block()->Drawing().UndoManager());
        std::array<uint8_t, kArcSnapshotSize> before{};
        arc.SaveSnapshot(before);
        change();
        arc.NotifyGeometryChanged(before);
        arc.Update();
    }
    wndMenuRefresh(window, true);
}

void WndMenuArcRow(ZvWindow& window, int32_t id, ZvDbArc& arc, int32_t grip)
{
    switch (id) {
    case kWndMiArcReverse:
        WndMenuChangeArc(window, arc, [&] { arc.Reverse(); });
        break;
    case kWndMiArcInverse:
        WndMenuChangeArc(window, arc, [&] { arc.Complement(); });
        break;
    case kWndMiArcContinue: {
        // Along the arc's tangent, away from the arc.
        const double d = arc.IsClockwise() ? kWndMenuPi / 2.0 : -kWndMenuPi / 2.0;
        if (grip == 0)
            WndMenuContinueArc(window, arc.GetStartPoint(), arc.startAngle + d);
        else
            WndMenuContinueArc(window, arc.GetEndPoint(), arc.GetEndAngle() - d);
        break;
    }
    default: {
        // The dialog gives back the arc with its new radius, which the entity takes as one edit;
        // the entity is found again by its identifier once the dialog is closed.
        const uint64_t arcId = arc.id;
        WndArcRadiusRecord asked{arc};
        if (wndDialogs().Open(kWndArcRadiusDialog, window, asked, 0) != kIdOk)
            break;
        if (auto* changed = static_cast<ZvDbArc*>(wndMenuEntity(window, arcId, kEntTypeArc)))
            WndMenuChangeArc(window, *changed, [&] { changed->Copy(asked.arc); });
        break;
    }
    }
}

} // namespace

bool wndMenuCurveRow(ZvWindow& window, int32_t id)
{
    const bool lineRow = id >= kWndMiExtend && id <= kWndMiContArc90;
    const bool arcRow = id >= kWndMiArcReverse && id <= kWndMiArcRadius;
    if (!lineRow && !arcRow)
        return false;
    const ZvDbDrawing* drawing = window.GetDrawing();
    if (!drawing)
        return true;
    const ZvMenuTargets& targets = drawing->menuTargets;
    const int32_t grip = targets.grip;
    if (id == kWndMiExtend || id == kWndMiRotate) {
        // The grip assistant works on the clicked entity, whatever its kind.
        if (window.Block() && targets.entity != 0) {
            const ZvDbEntity* clicked = window.Block()->FindEntityById(targets.entity);
            if (clicked && !clicked->IsDeleted())
                window.ExeCommand(CAD_CMD_AKAGRIP, id);
        }
        return true;
    }
    if (lineRow) {
        if (auto* line = static_cast<ZvDbLine*>(wndMenuEntity(window, targets.entity, kEntTypeLine)))
            WndMenuLineRow(window, id, *line, grip);
    } else if (auto* arc = static_cast<ZvDbArc*>(wndMenuEntity(window, targets.entity, kEntTypeArc))) {
        WndMenuArcRow(window, id, *arc, grip);
    }
    window.Focus();
    return true;
}
