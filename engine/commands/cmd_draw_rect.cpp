// RECT: the rectangles come from cmd_figures, the steps from the shared frame. Sides the
// rectangle cannot take leave the command in its step.
#include "engine/commands/cmd_draw_rect.h"
#include "engine/commands/cmd_figures.h"
#include "engine/database/db_block.h"
#include "engine/entities/ent_rect.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_window.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Builds rectangles from picks or typed values in one preview entity and commits it once the last
// value is known. The steps fork after the first point: two corners run 1, 2; a side with a height
// runs 1, 3, 4; centre, size and angle run 1, 5, 6. Mouse moves and commits both pass through
// Take, so the shape shown and the shape added obey the same limits. Start creates the preview,
// without which no pick can produce a rectangle, and a successful commit calls it again for the
// next one.
constexpr int32_t kRectTwoPoints = 1;
constexpr int32_t kRectThreePoints = 2;

} // namespace

CCmd_RECT::CCmd_RECT(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

// The cast is unchecked: it holds because this command begins its preview in Start with
// entNewRect. Null when there is no preview.
ZvDbRect* CCmd_RECT::Rect() const
{
    return static_cast<ZvDbRect*>(Preview());
}

bool CCmd_RECT::Start(int32_t param)
{
    // Any other parameter keeps the current mode; Commit relies on this when it calls Start(0).
    // The check also keeps mode - 1 a valid index into the mode keys.
    if (param >= 1 && param <= static_cast<int32_t>(kRectModeKeys.size()))
        mode = param;
    if (!Preview()) {
        ZvWindow* drawingWindow = DrawingWindow();
        if (drawingWindow && drawingWindow->Block())
            BeginPreview(entNewRect(*drawingWindow->Block()));
    }
    step = 1;
    ShowModePrompt(kRectModeKeys[static_cast<size_t>(mode - 1)]);
    return true;
}

bool CCmd_RECT::Take(const CmdRect& made)
{
    ZvDbRect* rect = Rect();
    // Written as !(a > b) so that a NaN side is refused too, since comparing with NaN gives false.
    // On refusal the preview keeps its previous shape.
    if (!rect || !(made.width > kRectMinSize) || !(made.height > kRectMinSize) || !std::isfinite(made.angle))
        return false;
    rect->SetParams(made.centre, made.width, made.height, 0.0, made.angle, false, true);
    return true;
}

void CCmd_RECT::Commit(const CmdRect& made)
{
    // A refused rectangle leaves step unchanged, so the user can give the last value again.
    if (!Take(made))
        return;
    if (CommitPreview())
        Start(0);
    window->Redraw();
}

void CCmd_RECT::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    switch (step) {
    case 1:
        window->SetLastPoint(&point);
        first = point;
        step = mode == kRectTwoPoints ? 2 : mode == kRectThreePoints ? 3 : 5;
        break;
    case 2:
        window->SetLastPoint(&point);
        Commit(cmdRectByCorners(first, point));
        return;
    case 3:
        // Two equal points give the side no direction, so the pick is ignored and step 3 waits for
        // another.
        if (point == first)
            return;
        window->SetLastPoint(&point);
        second = point;
        step = 4;
        break;
    case 4: {
        // The sign says on which side of the line the point lies and goes on to cmdRectOnSide;
        // zero means the point is on the line and gives no height.
        const double d = geSignedDistToLine({first, second}, point);
        if (d == 0.0)
            return;
        window->SetLastPoint(&point);
        Commit(cmdRectOnSide(first, second, d));
        return;
    }
    case 5: {
        // A size the rectangle cannot take keeps the step.
        const double w = 2.0 * std::abs(point.x - first.x);
        // The first point is the centre, so each offset counts twice: centre (10, 10) and pick
        // (13, 12) give 6 by 4.
        const double h = 2.0 * std::abs(point.y - first.y);
        if (!(w > kRectMinSize) || !(h > kRectMinSize))
            return;
        window->SetLastPoint(&point);
        width = w;
        height = h;
        step = 6;
        break;
    }
    case 6:
        window->SetLastPoint(&point);
        Commit({first, width, height, geAngle(first, point)});
        return;
    default:
        return;
    }
    window->Redraw();
}

void CCmd_RECT::OnText(std::u16string_view text)
{
    double value = 0.0;
    if (step == 4) {
        // A negative height lies on the left of the side.
        if (wndParseNumberInput(text, value) && std::isfinite(value) && value != 0.0)
            Commit(cmdRectOnSide(first, second, value));
        return;
    }
    // Like the height in step 4, the angle is a single value, so text in these two steps is not
    // read as a point.
    if (step == 6) {
        if (cmdReadDirection(text, DrawingSettings(), value))
            Commit({first, width, height, value});
        return;
    }
    OnTextPoint(text);
}

void CCmd_RECT::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    std::vector<YqMenuItem> items;
    // The modes are offered only in the other steps; here the menu shows items about the height or
    // the dimensions instead.
    if (step == 4 || step == 6) {
        items.push_back(wndMenuSeparator());
        items.push_back(step == 4 ? wndMenuItem(kRectMenuHeight, u"RECT_MENU_HEIGHT")
                                  : wndMenuItem(kRectMenuDims, u"RECT_MENU_DIMS"));
        items.push_back(wndMenuSeparator());
        // Every rectangle of this command has sharp corners: neither item is checked.
        items.push_back(wndMenuItem(kRectMenuFillet, u"RECT_MENU_FILLET"));
        items.push_back(wndMenuItem(kRectMenuChamfer, u"RECT_MENU_CHAMFER"));
    } else {
        for (size_t i = 0; i < kRectModeKeys.size(); ++i) {
            const int32_t itemMode = static_cast<int32_t>(i) + 1;
            items.push_back(wndMenuItem(kCmdMenuFirstMode + itemMode - 1, kRectModeKeys[i],
                                        itemMode == mode ? kMfChecked : 0));
        }
    }
    items.push_back(wndMenuSeparator());
    items.push_back(wndMenuItem(kCmdMenuExit, u"CMD_MENU_EXIT"));
    ActOnMenu(TrackMenuItems(pixel, items), mode, static_cast<int32_t>(kRectModeKeys.size()));
}

void CCmd_RECT::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    std::u16string text;
    switch (step) {
    case 1:
        ShowCursorCoords(point);
        return;
    case 2:
        // The result is ignored while the mouse moves: a size Take refuses leaves the last
        // accepted shape on show.
        Take(cmdRectByCorners(first, point));
        text = u"@ " + FormatLength(point.x - first.x) + u", " + FormatLength(point.y - first.y);
        break;
    case 3:
        // The first side's line; the rectangle comes with the third point.
        wndDrawLine(*window, canvas, first, point);
        text = u"L=" + FormatLength(geDistance(first, point)) + u"  A=" + FormatAngle(geAngle(first, point));
        break;
    case 4: {
        const double d = geSignedDistToLine({first, second}, point);
        if (d != 0.0)
            Take(cmdRectOnSide(first, second, d));
        text = u"L=" + FormatLength(std::abs(d));
        break;
    }
    case 5: {
        const double w = 2.0 * std::abs(point.x - first.x);
        const double h = 2.0 * std::abs(point.y - first.y);
        Take({first, w, h, 0.0});
        text = u"@ " + FormatLength(w) + u", " + FormatLength(h);
        break;
    }
    case 6:
        Take({first, width, height, geAngle(first, point)});
        text = u"A = " + FormatAngle(geAngle(first, point));
        break;
    default:
        return;
    }
    wndDrawCross(*window, canvas, first, kCmdBandCrossHalf);
    // In step 3 the preview has not yet been shaped by the current picks, so only the side's line
    // and the cross are drawn.
    if (step != 3)
        DrawPreview(canvas);
    window->SetCursorText(text.c_str());
}

std::unique_ptr<CBaseCmd> cmdMakeRect(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_RECT>(window, entry);
}
