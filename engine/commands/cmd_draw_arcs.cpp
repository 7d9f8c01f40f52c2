// ARC and ELL: the figures come from cmd_figures and the geometry kernel, the steps from the
// shared frame. A figure the geometry refuses leaves the command in its step.
#include "engine/commands/cmd_draw_arcs.h"
#include "engine/commands/cmd_figures.h"
#include "engine/database/db_block.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_ellipse.h"
#include "engine/geometry/ge_angle.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_window.h"

#include <cmath>
#include <string>

namespace {

// Turns clicks, typed text and cursor moves into one arc or one ellipse at a time, through a step
// number that tells which pick comes next. Start chooses the mode, makes a hidden preview entity
// if none is held and sets the first step; the clicks then store points or radii and move the step
// on. Cursor moves write a trial figure into the preview, and the last pick or typed value goes to
// Commit, which writes the final figure, commits the preview and starts again in the same mode.
// The step numbers are shared by the click, text and mouse handlers of a command, so a new or
// changed step must be handled in each of them.
size_t KeyIndex(int32_t mode)
{
    return static_cast<size_t>(mode - 1);
}

// The centre mode has steps of its own from 21, and the continue mode has the single step 30
// because only its end is picked. The other four modes share step 1, the start point, and part
// after it.
int32_t ArcFirstStep(int32_t mode)
{
    if (mode == kArcCentreStartEnd)
        return 21;
    return mode == kArcContinue ? 30 : 1;
}

} // namespace

// ARC

CCmd_ARC::CCmd_ARC(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

ZvDbArc* CCmd_ARC::Arc() const
{
    // The cast relies on Start, which begins the preview with entNewArc. With no preview the
    // result is null, so callers test it.
    return static_cast<ZvDbArc*>(Preview());
}

bool CCmd_ARC::Start(int32_t param)
{
    // A value outside 1 to 6 leaves the mode alone; Commit passes 0 to repeat the mode just used.
    if (param >= 1 && param <= static_cast<int32_t>(kArcModeKeys.size()))
        mode = param;
    window->AcceptNextClick();
    if (!Preview()) {
        ZvWindow* drawingWindow = DrawingWindow();
        if (drawingWindow && drawingWindow->Block())
            BeginPreview(entNewArc(*drawingWindow->Block()));
    }
    step = ArcFirstStep(mode);
    ShowModePrompt(kArcModeKeys[KeyIndex(mode)]);
    return true;
}

// Clicks and cursor moves both come through here, so the arc committed is built by the same rules
// as the one previewed. It reads the stored points and the step but changes neither, and out
// counts only when the result is true.
bool CCmd_ARC::Shape(const CGePoint& point, bool shift, bool ctrl, CGeArc& out) const
{
    switch (step) {
    case 3:
        return out.Set3P(p1, p2, point);
    case 13:
        // The end was picked before the middle in this mode, so the cursor goes in as the second
        // of the three points.
        return out.Set3P(p1, point, p3);
    case 14:
        return out.SetByChordPoint(p1, p3, point, shift);
    case 15:
        return out.SetSDE(p1, geAngle(p1, point), p3);
    case 23:
        return out.SetCSE(p1, p2, point, shift);
    case 30: {
        const ZvWindow* drawingWindow = DrawingWindow();
        if (!drawingWindow)
            return false;
        return out.SetSDE(drawingWindow->arcStartPoint, cmdContinueTangent(drawingWindow->arcStartAngle, shift, ctrl),
                          point);
    }
    default:
        return false;
    }
}

void CCmd_ARC::Commit(const CGeArc& made)
{
    // Without a preview the call ends before the last point and direction are touched, and the
    // step stays as it was.
    ZvDbArc* arc = Arc();
    if (!arc)
        return;
    // The preview is hidden and its block quiet: its figure is taken whole.
    static_cast<CGeArc&>(*arc) = made;
    // End point and tangent are taken from the finished figure and recorded before Start(0), so
    // that a following arc in continue mode can set out from this one.
    const CGePoint end = made.GetEndPoint();
    SetLastDrawn(end, made.GetEndTangent());
    window->SetLastPoint(&end);
    if (CommitPreview())
        Start(0);
    window->Redraw();
}

void CCmd_ARC::OnLButtonDown(const CGePoint& point, const WndPixel&, bool shift, bool ctrl)
{
    switch (step) {
    case 1:
        p1 = point;
        window->SetLastPoint(&point);
        // Mode 1 picks its middle point next; modes 2 to 4 all pick their end next, in step 12.
        step = mode == kArcStartMiddleEnd ? 2 : 12;
        break;
    case 2:
        p2 = point;
        window->SetLastPoint(&point);
        step = 3;
        break;
    case 12:
        p3 = point;
        // Gives each mode its own last step: mode 2 goes to 13, mode 3 to 14 and mode 4 to 15.
        step = 11 + mode;
        break;
    case 21:
        p1 = point;
        step = 22;
        break;
    case 22:
        p2 = point;
        step = 23;
        break;
    default: {
        // An end picked almost on the start is ignored and the step kept. The tolerance depends on
        // the pixel size, so it follows the zoom.
        if (step == 3 && cmdPickNear(point, p1, window->View().pixelSize))
            return;
        CGeArc made;
        if (Shape(point, shift, ctrl, made))
            Commit(made);
        // Commit redraws by itself, and a refused figure has changed nothing, so the redraw below
        // is skipped.
        return;
    }
    }
    window->Redraw();
}

void CCmd_ARC::OnText(std::u16string_view text)
{
    if (step == 14) {
        CGeArc made;
        // Text that is no keyword falls through to be read as a point. A keyword whose arc is
        // refused stops here, so it isn't tried as a point as well.
        switch (cmdArcByKeyword(text, p1, p3, DrawingSettings(), made)) {
        case CmdArcKeyword::Built:
            Commit(made);
            return;
        case CmdArcKeyword::Refused:
            return;
        case CmdArcKeyword::None:
            break;
        }
    } else if (step == 15) {
        double direction = 0.0;
        CGeArc made;
        // Only a direction is accepted in this step; other text is dropped and never read as a
        // point.
        if (cmdReadDirection(text, DrawingSettings(), direction) && made.SetSDE(p1, direction, p3))
            Commit(made);
        return;
    }
    OnTextPoint(text);
}

void CCmd_ARC::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    const int32_t answer =
        TrackOptionMenu(pixel, kArcModeKeys, mode, CmdMenuSwallow::Set, kArcMenuFirstMode);
    ActOnMenu(answer, mode, static_cast<int32_t>(kArcModeKeys.size()), kArcMenuFirstMode);
}

void CCmd_ARC::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool shift, bool ctrl,
                           YqColour)
{
    const auto coords = [&](std::u16string_view prefix) { ShowCursorCoords(point, prefix); };
    // From the point picked first (the start, or the centre) to the cursor.
    const auto band = [&] {
        wndDrawLine(*window, canvas, p1, point);
        wndDrawCross(*window, canvas, p1, kCmdBandCrossHalf);
    };
    switch (step) {
    case 1:
        coords(u"S: ");
        return;
    case 2:
        band();
        coords(u"I: ");
        return;
    case 21:
        coords(u"C: ");
        return;
    case 12: {
        band();
        const std::u16string text = u"E: " + FormatLength(point.x) + u", " + FormatLength(point.y) + u" [ L=" +
                                    FormatLength(geDistance(p1, point)) + u" ]";
        window->SetCursorText(text.c_str());
        return;
    }
    case 22: {
        band();
        const std::u16string text = u"S: " + FormatLength(point.x) + u", " + FormatLength(point.y) + u" [ R=" +
                                    FormatLength(geDistance(p1, point)) + u" ]";
        window->SetCursorText(text.c_str());
        return;
    }
    default:
        break;
    }
    CGeArc made;
    // When the cursor gives no arc, the band, the preview and the text are all left out for this
    // move.
    if (!Shape(point, shift, ctrl, made))
        return;
    if (ZvDbArc* arc = Arc())
        static_cast<CGeArc&>(*arc) = made;
    band();
    DrawPreview(canvas);
    const std::u16string radius = u"R=" + FormatLength(made.radius);
    const std::u16string turn = u"A=" + FormatTurn(made.sweep);
    // Arc length is radius times the sweep in radians, without its sign: radius 10 and a sweep of
    // -pi/2 give about 15.71.
    const std::u16string length = u"L=" + FormatLength(made.radius * std::abs(made.sweep));
    std::u16string text;
    switch (step) {
    case 3:
        text = u"E: " + FormatLength(point.x) + u", " + FormatLength(point.y) + u" [ " + radius + u"  " + turn + u" ]";
        break;
    case 13:
        text = radius + u"  " + turn;
        break;
    case 14:
        text = radius + u"  " + turn + u"  H=" + FormatLength(cmdArcHeight(made));
        break;
    case 15: {
        const double direction = geAngle(p1, point);
        // The angle between chord and start direction, brought to half a turn at most. Directions
        // of 350 and 10 degrees differ by 340, which becomes 20.
        double off = std::abs(geAngle(p1, p3) - direction);
        if (off > kGePi)
            off = kGeTwoPi - off;
        text = u"D=" + FormatAngle(direction) + u" (" + FormatTurn(off) + u")  " + radius + u"  " + turn + u"  " +
               length;
        break;
    }
    default:
        // Steps 23 and 30 end here.
        text = turn + u"  " + length;
        break;
    }
    window->SetCursorText(text.c_str());
}

// ELL

CCmd_ELLIPSE::CCmd_ELLIPSE(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

ZvDbEllipse* CCmd_ELLIPSE::Ellipse() const
{
    return static_cast<ZvDbEllipse*>(Preview());
}

bool CCmd_ELLIPSE::Start(int32_t param)
{
    if (param >= 1 && param <= static_cast<int32_t>(kEllipseModeKeys.size()))
        mode = param;
    if (!Preview()) {
        ZvWindow* drawingWindow = DrawingWindow();
        if (drawingWindow && drawingWindow->Block())
            BeginPreview(entNewEllipse(*drawingWindow->Block()));
    }
    // Each mode has its own run of steps: 1 to 3 for the axis, 11 to 14 for the centre, 21 and 22
    // for the box.
    step = mode == kEllipseAxis ? 1 : mode == kEllipseCentre ? 11 : 21;
    ShowModePrompt(kEllipseModeKeys[KeyIndex(mode)]);
    return true;
}

// Copies only the geometric part into the preview, so the entity's other properties stay. False
// means there is no preview to write to.
bool CCmd_ELLIPSE::Take(const CGeEllipse& made)
{
    ZvDbEllipse* ellipse = Ellipse();
    if (!ellipse)
        return false;
    static_cast<CGeEllipse&>(*ellipse) = made;
    return true;
}

// The centre becomes the window's last point. Unlike the arc, no end point or tangent is recorded
// for a later arc to continue from.
void CCmd_ELLIPSE::Commit(const CGeEllipse& made)
{
    if (!Take(made))
        return;
    window->SetLastPoint(&made.centre);
    if (CommitPreview())
        Start(0);
    window->Redraw();
}

// The ellipse of the centre mode with the radii and rotation so far; refused radii commit nothing.
void CCmd_ELLIPSE::CommitCentred()
{
    CGeEllipse made;
    if (made.Set(p1, radius1, radius2, rotation, 0.0, 0.0))
        Commit(made);
}

void CCmd_ELLIPSE::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    CGeEllipse made;
    switch (step) {
    case 1:
    case 11:
    case 21:
        p1 = point;
        window->SetLastPoint(&point);
        // Goes from 1 to 2, 11 to 12 or 21 to 22, so the second step of each mode must directly
        // follow its first.
        ++step;
        break;
    case 2:
        // Two equal points give no axis direction, so the click is ignored and the step waits for
        // another.
        if (geDistance(p1, point) <= 0.0)
            return;
        p2 = point;
        window->SetLastPoint(&point);
        rotation = geAngle(p1, point);
        // Half the axis: from (0, 0) to (10, 0) the radius is 5 and the rotation 0. Both are kept
        // for a second radius typed in step 3; a click there works from p1 and p2 instead.
        radius1 = geDistance(geMidpoint(p1, point), point);
        step = 3;
        break;
    case 3:
        if (cmdEllipseByAxis(p1, p2, point, made))
            Commit(made);
        return;
    case 12:
    case 13: {
        const double radius = geDistance(p1, point);
        // Written as a negation so that a NaN distance is refused along with zero.
        if (!(radius > 0.0))
            return;
        (step == 12 ? radius1 : radius2) = radius;
        ++step;
        break;
    }
    case 14:
        rotation = geAngle(p1, point);
        CommitCentred();
        return;
    case 22:
        if (cmdEllipseInBox(p1, point, made))
            Commit(made);
        return;
    default:
        return;
    }
    window->Redraw();
}

void CCmd_ELLIPSE::OnText(std::u16string_view text)
{
    double value = 0.0;
    switch (step) {
    case 3:
        // A number is taken as the second radius about the middle of the axis. Returning false
        // reports that the number made no ellipse, and nothing is committed then.
        OnTextNumberOrPoint(text, [this](double radius) {
            CGeEllipse made;
            if (!std::isfinite(radius) || !made.Set(geMidpoint(p1, p2), radius1, radius, rotation, 0.0, 0.0))
                return false;
            Commit(made);
            return true;
        });
        return;
    case 12:
    case 13:
        // These steps take a positive finite number only; other text leaves the step and the
        // radius unchanged.
        if (wndParseNumberInput(text, value) && std::isfinite(value) && value > 0.0) {
            (step == 12 ? radius1 : radius2) = value;
            ++step;
            window->Redraw();
        }
        return;
    case 14:
        if (cmdReadDirection(text, DrawingSettings(), value)) {
            rotation = value;
            CommitCentred();
        }
        return;
    default:
        OnTextPoint(text);
        return;
    }
}

void CCmd_ELLIPSE::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    // The click that closes this menu is a pick.
    const int32_t answer =
        TrackOptionMenu(pixel, kEllipseModeKeys, mode, CmdMenuSwallow::Clear, kArcMenuFirstMode);
    ActOnMenu(answer, mode, static_cast<int32_t>(kEllipseModeKeys.size()), kArcMenuFirstMode);
}

void CCmd_ELLIPSE::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    // The first point (an axis end, the centre or a corner) to the cursor, and the preview.
    const auto band = [&](bool withPreview) {
        // The box mode shows the rectangle between the two corners, the other steps a line from
        // the first point.
        if (step == 22) {
            CGeRect box;
            wndRectFromCorners(p1, point, box);
            wndDrawRect(box, canvas, *window);
        } else {
            wndDrawLine(*window, canvas, p1, point);
        }
        wndDrawCross(*window, canvas, p1, kCmdBandCrossHalf);
        if (withPreview)
            DrawPreview(canvas);
    };
    CGeEllipse made;
    std::u16string text;
    switch (step) {
    case 1:
        ShowCursorCoords(point, u"S: ");
        return;
    case 11:
        ShowCursorCoords(point, u"C: ");
        return;
    case 21:
        ShowCursorCoords(point, u"P1: ");
        return;
    case 2:
        band(false);
        text = u"E: " + FormatLength(point.x) + u", " + FormatLength(point.y) + u" [ A=" +
               FormatAngle(geAngle(p1, point)) + u" L=" + FormatLength(geDistance(p1, point)) + u" ]";
        break;
    case 3:
        if (!cmdEllipseByAxis(p1, p2, point, made))
            return;
        Take(made);
        band(true);
        text = u"L1=" + FormatLength(made.radius1) + u"  L2=" + FormatLength(made.radius2) + u"  Ra=" +
               FormatLength(made.radius2 / made.radius1);
        break;
    case 12:
        band(false);
        text = u"L1=" + FormatLength(geDistance(p1, point));
        break;
    case 13: {
        const double radius = geDistance(p1, point);
        // The rotation isn't picked until step 14, so the trial lies at angle 0. If the radius is
        // refused, the preview keeps its previous figure.
        if (made.Set(p1, radius1, radius, 0.0, 0.0, 0.0))
            Take(made);
        band(true);
        // Step 12 lets only a radius above zero through, so the division has a non-zero divisor.
        text = u"L2=" + FormatLength(radius) + u"  Ra=" + FormatLength(radius / radius1);
        break;
    }
    case 14:
        // The trial angle stays local; the rotation member changes only when a click or typed
        // direction settles it.
        if (made.Set(p1, radius1, radius2, geAngle(p1, point), 0.0, 0.0))
            Take(made);
        band(true);
        text = u"A=" + FormatAngle(geAngle(p1, point));
        break;
    case 22:
        if (cmdEllipseInBox(p1, point, made))
            Take(made);
        band(true);
        text = u"L1=" + FormatLength(std::abs(point.x - p1.x) / 2.0) + u"  L2=" +
               FormatLength(std::abs(point.y - p1.y) / 2.0);
        // The halves cancel, so the ratio is height over width: a box 8 wide and 4 high shows L1
        // 4, L2 2 and Ra 0.5. A box of no width shows no ratio, which avoids dividing by zero.
        if (point.x != p1.x)
            text += u"  Ra=" + FormatLength(std::abs((point.y - p1.y) / (point.x - p1.x)));
        break;
    default:
        return;
    }
    window->SetCursorText(text.c_str());
}

// Building the command makes no entity yet; the preview comes with Start.
std::unique_ptr<CBaseCmd> cmdMakeArc(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_ARC>(window, entry);
}

std::unique_ptr<CBaseCmd> cmdMakeEllipse(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_ELLIPSE>(window, entry);
}
