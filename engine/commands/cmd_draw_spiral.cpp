// SPIRAL, ARROW and FACE: hidden previews committed by the shared frame (SPIRAL, ARROW), the face
// made whole once its corners are known.
#include "engine/commands/cmd_draw_spiral.h"

#include "engine/base/yqlang.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_arrow.h"
#include "engine/entities/ent_face.h"
#include "engine/entities/ent_spiral.h"
#include "engine/geometry/ge_angle.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs three separate commands that share a pattern: step says which point comes next, mouse moves
// draw the figure as it would be, and the last pick adds it and returns to step 1. The spiral and
// the arrow write each point straight into their preview entity, so a fresh preview must follow
// each successful commit. The face keeps its corners in its own array and creates the entity only
// at the end. Spirals also read the drawing's defaults, which their parameter dialog changes.
// Registration at the end connects the command ids to their factories.
constexpr int32_t kDrawCrossHalf = 2;

std::u16string SpiralLength(const CBaseCmd& command, double value)
{
    return command.FormatLength(value);
}

} // namespace

// SPIRAL

CCmd_SPIRAL::CCmd_SPIRAL(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

// Unchecked cast: the preview comes from entNewSpiral in NextPreview. Null when there is no
// preview, which callers test before use.
ZvDbSpiral* CCmd_SPIRAL::Spiral() const
{
    return static_cast<ZvDbSpiral*>(Preview());
}

void CCmd_SPIRAL::NextPreview()
{
    ZvWindow* drawingWindow = DrawingWindow();
    if (!drawingWindow || !drawingWindow->Block())
        return;
    auto* spiral = static_cast<ZvDbSpiral*>(BeginPreview(entNewSpiral(*drawingWindow->Block())));
    if (!spiral)
        return;
    const ZvDrwSettings& settings = drawingWindow->Block()->Drawing().settings;
    // A default radius of zero or less is not applied; the spiral then keeps the radius it was
    // created with.
    if (settings.spiralRadius > 0.0)
        spiral->SetRadius(settings.spiralRadius);
    spiral->SetTurns(settings.spiralTurns);
    spiral->SetClockwise(settings.spiralClockwise);
    spiral->SetClosed(settings.spiralClosed);
}

bool CCmd_SPIRAL::Start(int32_t /*param*/)
{
    // A restart reuses the existing preview, together with values that earlier mouse moves wrote
    // into it.
    if (!Preview())
        NextPreview();
    window->SetPrompt(GetCaption());
    step = 1;
    return true;
}

// Used by both the mouse move and the click, so the click recalculates from its own point and does
// not depend on the last move. A zero distance returns before any setter runs, leaving the spiral
// unchanged.
bool CCmd_SPIRAL::TakeRadius(const CGePoint& point, bool twoRadii)
{
    ZvDbSpiral* spiral = Spiral();
    if (!spiral)
        return false;
    if (twoRadii) {
        // The radii are the horizontal and vertical offsets, not the distance: centre (10, 10) and
        // point (14, 13) give 4 and 3, where a single radius would be 5.
        const double dx = std::fabs(point.x - centre.x);
        const double dy = std::fabs(point.y - centre.y);
        if (dx == 0.0 || dy == 0.0)
            return false;
        spiral->SetRadius(dx);
        spiral->SetRadius2(dy);
        const std::u16string text = u"R1=" + SpiralLength(*this, dx) + u"  R2=" + SpiralLength(*this, dy) + u" ";
        window->SetCursorText(text.c_str());
        return true;
    }
    const double radius = geDistance(centre, point);
    if (radius == 0.0)
        return false;
    spiral->SetRadius(radius);
    // Shift or Ctrl may have been held during an earlier move; resetting the ratio removes the
    // second radius which that move left in the preview.
    spiral->SetRatio(1.0);
    const std::u16string text = u"R = " + SpiralLength(*this, radius);
    window->SetCursorText(text.c_str());
    return true;
}

void CCmd_SPIRAL::Commit()
{
    // The next preview is begun only when CommitPreview reports success.
    if (CommitPreview())
        NextPreview();
    step = 1;
    window->Redraw();
}

void CCmd_SPIRAL::OnLButtonDown(const CGePoint& point, const WndPixel&, bool shift, bool ctrl)
{
    ZvDbSpiral* spiral = Spiral();
    if (!spiral)
        return;
    const ZvDrwSettings settings = DrawingSettings();
    if (step == 1) {
        centre = point;
        spiral->SetCenter(point);
        window->SetLastPoint(&point);
        // With picking on, the centre only leads to step 2; otherwise this one click completes the
        // spiral from the defaults.
        if (settings.pickSpiralRadius) {
            step = 2;
            return;
        }
        // The preview can still hold a radius and ratio from moves in step 2 before a restart, so
        // both are set again here.
        if (settings.spiralRadius > 0.0)
            spiral->SetRadius(settings.spiralRadius);
        spiral->SetRatio(1.0);
        Commit();
        return;
    }
    // A point that gives no usable radius keeps step 2 open for another pick.
    if (TakeRadius(point, shift || ctrl))
        Commit();
}

void CCmd_SPIRAL::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool shift, bool ctrl,
                              YqColour colour)
{
    const ZvDrwSettings settings = DrawingSettings();
    if (step == 1) {
        // The circle shows the size a click would place, so it appears only when the radius is not
        // picked. Without a positive default it is drawn with radius 1.
        if (!settings.pickSpiralRadius) {
            CGeCircle circle;
            wndSetCircleRec(point, settings.spiralRadius > 0.0 ? settings.spiralRadius : 1.0, circle);
            wndDrawCircle(*window, canvas, circle, kSpiralCursorSegments);
        }
        ShowCursorCoords(point);
        return;
    }
    const bool twoRadii = shift || ctrl;
    // TakeRadius stands first in the condition because it must run in both cases to update the
    // preview; only the box is limited to two radii. With centre (10, 10) and radii 4 and 3 the
    // box spans (6, 7) to (14, 13).
    if (TakeRadius(point, twoRadii) && twoRadii) {
        const double dx = std::fabs(point.x - centre.x);
        const double dy = std::fabs(point.y - centre.y);
        wndDrawDotRectXY(*window, canvas, {centre.x - dx, centre.y - dy}, {centre.x + dx, centre.y + dy}, colour);
    }
    wndDotPixelLine(*window, canvas, window->DrwToPixel(centre), window->DrwToPixel(point), colour);
    ZvWindow* drawingWindow = DrawingWindow();
    if (ZvDbSpiral* spiral = Spiral(); spiral && drawingWindow) {
        // Update comes after the radius setters and before the drawing; keep that order.
        spiral->Update();
        drawingWindow->DrawTempEntity(*spiral, canvas);
    }
}

void CCmd_SPIRAL::AskParameters(const WndPixel& pixel)
{
    ZvWindow* drawingWindow = DrawingWindow();
    if (!drawingWindow || !drawingWindow->Block())
        return;
    // A reference, unlike the copies taken in the mouse handlers: confirmed values go into the
    // drawing's own defaults, from which NextPreview sets up later spirals.
    ZvDrwSettings& settings = drawingWindow->Block()->Drawing().settings;
    const WndPixel screen = wndPlatform().ClientToScreen(window->view, pixel.x, pixel.y);
    CmdSpiralParams params{settings.spiralRadius, settings.pickSpiralRadius, settings.spiralTurns,
                           settings.spiralClockwise, settings.spiralClosed, screen.x, screen.y};
    const bool confirmed = wndDialogs().Open(kCmdSpiralDialog, *window, params, 0) == kIdOk;
    if (confirmed) {
        settings.spiralRadius = params.radius;
        settings.pickSpiralRadius = params.pickRadius;
        settings.spiralTurns = params.turns;
        settings.spiralClockwise = params.clockwise;
        settings.spiralClosed = params.closed;
        // The current preview was set up from the old defaults, so it is given the new values as
        // well. Its radius is left alone when it is to be picked.
        if (ZvDbSpiral* spiral = Spiral()) {
            spiral->SetTurns(params.turns);
            spiral->SetClockwise(params.clockwise);
            spiral->SetClosed(params.closed);
            if (!params.pickRadius && params.radius > 0.0)
                spiral->SetRadius(params.radius);
        }
    }
    window->Redraw();
    window->Focus();
}

void CCmd_SPIRAL::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    const std::vector<YqMenuItem> items{wndMenuItem(kCmdMenuResume, u"CMD_MENU_RESUME"),
                                        wndMenuItem(kCmdMenuExit, u"CMD_MENU_EXIT"), wndMenuSeparator(),
                                        wndMenuItem(kSpiralMenuParams, u"SPIR_PARAMS")};
    const int32_t answer = TrackMenuItems(pixel, items);
    // This command's own item is handled first; the remaining answers go to the shared handler.
    if (answer == kSpiralMenuParams) {
        AskParameters(pixel);
        return;
    }
    // There are no modes here, so ActOnMenu gets a dummy variable and a mode count of 0.
    int32_t noModes = 0;
    ActOnMenu(answer, noModes, 0);
}

// ARROW

CCmd_ARROW::CCmd_ARROW(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

ZvDbArrow* CCmd_ARROW::Arrow() const
{
    return static_cast<ZvDbArrow*>(Preview());
}

void CCmd_ARROW::NextPreview()
{
    // Without a window or block no preview is begun, and clicks then do nothing because Arrow
    // returns null.
    ZvWindow* drawingWindow = DrawingWindow();
    if (drawingWindow && drawingWindow->Block())
        BeginPreview(entNewArrow(*drawingWindow->Block()));
}

bool CCmd_ARROW::Start(int32_t /*param*/)
{
    window->AcceptNextClick();
    if (!Preview())
        NextPreview();
    step = 1;
    window->SetPrompt(GetCaption());
    return true;
}

void CCmd_ARROW::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbArrow* arrow = Arrow();
    if (!arrow)
        return;
    if (step == 1) {
        arrow->SetStartPoint(point);
        window->SetLastPoint(&point);
        start = point;
        step = 2;
        return;
    }
    // Overwrites the end point the last mouse move left in the preview, so the arrow ends exactly
    // at the click.
    arrow->SetEndPoint(point);
    SetLastDrawn(point, geAngle(start, point));
    if (CommitPreview())
        NextPreview();
    step = 1;
    window->Redraw();
}

void CCmd_ARROW::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    if (step == 1) {
        ShowCursorCoords(point);
        return;
    }
    ZvDbArrow* arrow = Arrow();
    ZvWindow* drawingWindow = DrawingWindow();
    if (!arrow || !drawingWindow)
        return;
    // The real preview is changed, not a copy; the final click sets the end point again.
    arrow->SetEndPoint(point);
    wndDrawCross(*window, canvas, start, kDrawCrossHalf);
    ShowCursorMeasures(point, geDistance(start, point), geAngle(start, point));
    arrow->Update();
    drawingWindow->DrawTempEntity(*arrow, canvas);
}

// FACE

CCmd_FACE::CCmd_FACE(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

bool CCmd_FACE::Start(int32_t param)
{
    // Parameters 1 and 2 map to modes 0 and 1, which index the mode keys directly. Others keep the
    // mode, as the menu needs when it calls Start(0).
    if (param == 1)
        mode = kFace3Points;
    else if (param == 2)
        mode = kFace4Points;
    window->AcceptNextClick();
    ShowModePrompt(kFaceModeKeys[static_cast<size_t>(mode)]);
    step = 1;
    return true;
}

void CCmd_FACE::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    // Keeps step - 1 inside the corner array before it is used as an index.
    if (step < 1 || step > CornerCount())
        return;
    corners[static_cast<size_t>(step - 1)] = point;
    window->SetLastPoint(&point);
    if (step < CornerCount()) {
        ++step;
        window->Redraw();
        return;
    }
    // The last corner does not advance step: with three corners, step 3 fills corners[2] and comes
    // here. If Create returns early, step stays at 3 and the next click replaces that corner.
    Create();
}

void CCmd_FACE::Create()
{
    ZvWindow* drawingWindow = DrawingWindow();
    if (!drawingWindow || !drawingWindow->Block())
        return;
    ZvDbBlock& block = *drawingWindow->Block();
    ZvDbFace* face = entNewFace(block);
    if (!face)
        return;
    const auto corner = [this](size_t i) { return ZvFaceCorner{corners[i].x, corners[i].y, 0.0}; };
    if (mode == kFace3Points)
        face->Set3(0, corner(0), corner(1), corner(2));
    else
        face->Set4(0, corner(0), corner(1), corner(2), corner(3));
    // The face is updated with its corners set before the block's extents take it in and the
    // drawing is told of it.
    face->Update();
    block.UpdateExtents(face);
    block.Drawing().OnEntityAdded(*face, true);
    drawingWindow->UpdateFromBlock(nullptr);
    // Reset before the possible end below, so the next face starts from its first corner.
    step = 1;
    if (drawingWindow->cmdEnt1)
        EndOnRButtonDown();
    window->Redraw();
}

void CCmd_FACE::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    // One character is enough for the number, since step is at most 4.
    const std::u16string prefix = std::u16string(1, static_cast<char16_t>(u'0' + step)) + u": ";
    ShowCursorCoords(point, prefix);
    if (step < 2)
        return;
    // Takes the corners already picked, then the cursor as the next one: in step 3 these are
    // corners 0 and 1 plus the point. The outline closes only when the cursor stands for the last
    // corner.
    std::vector<CGePoint> outline(corners.begin(), corners.begin() + (step - 1));
    outline.push_back(point);
    const bool closed = step == CornerCount();
    wndDrawPolyline(*window, canvas, outline, closed);
    for (int32_t i = 0; i + 1 < step; ++i)
        wndDrawCross(*window, canvas, corners[static_cast<size_t>(i)], kDrawCrossHalf);
}

void CCmd_FACE::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    const std::vector<YqMenuItem> items{
        wndMenuItem(kFaceMenu3P, u"FACE_3P", mode == kFace3Points ? kMfChecked : 0),
        wndMenuItem(kFaceMenu4P, u"FACE_4P", mode == kFace4Points ? kMfChecked : 0), wndMenuSeparator(),
        wndMenuItem(kCmdMenuExit, u"CMD_MENU_EXIT")};
    const int32_t answer = TrackMenuItems(pixel, items);
    if (answer == kCmdMenuExit) {
        EndOnRButtonDown();
        return;
    }
    const int32_t chosen = answer == kFaceMenu3P ? kFace3Points : answer == kFaceMenu4P ? kFace4Points : -1;
    // A dismissed menu or the mode already in use changes nothing, so the corners picked so far
    // remain valid.
    if (chosen < 0 || chosen == mode)
        return;
    mode = chosen;
    // Zero keeps the mode just chosen; the restart at step 1 discards the corners picked under the
    // old one.
    Start(0);
}

namespace {

// One template serves all three commands because their constructors take the same arguments; each
// instantiation is a plain function that can be registered as a maker.
template <class T> std::unique_ptr<CBaseCmd> SpiralMake(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<T>(window, entry);
}

} // namespace

void cmdRegisterSpiralArrowFace()
{
    wndSetCmdMaker(CAD_CMD_SPIRAL, SpiralMake<CCmd_SPIRAL>);
    wndSetCmdMaker(CAD_CMD_ARROW, SpiralMake<CCmd_ARROW>);
    wndSetCmdMaker(CAD_CMD_FACE, SpiralMake<CCmd_FACE>);
}
