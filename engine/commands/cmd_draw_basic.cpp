// POINT, LINE and CIRC: the figures come from cmd_figures, the steps from the shared frame.
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_draw.h"
#include "engine/commands/cmd_figures.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_point.h"
#include "engine/geometry/ge_angle.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <cmath>
#include <string>

namespace {

// Mode numbers run from 1 up to this count, so it serves as the upper bound as it stands, while
// the key arrays are indexed with mode - 1.
int32_t ModeCount(std::span<const std::u16string_view> keys)
{
    return static_cast<int32_t>(keys.size());
}

} // namespace

// POINT

CCmd_POINT::CCmd_POINT(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

bool CCmd_POINT::Start(int32_t /*param*/)
{
    // The step stays 1 from here on: a click adds a finished point and leaves the command ready
    // for the next one.
    step = 1;
    window->SetPrompt(GetCaption());
    return true;
}

// Adds a real point at once, with no preview in between as LINE and CIRC have. Without a drawing
// window or a block the click does nothing.
void CCmd_POINT::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvWindow* drawingWindow = DrawingWindow();
    if (!drawingWindow || !drawingWindow->Block())
        return;
    ZvDbBlock& block = *drawingWindow->Block();
    // The factory would report the point itself; it is reported once below, with its undo group.
    block.skipNextReport = true;
    ZvDbPoint* made = entAddPoint(block, point);
    // Cleared before the test for null, so that a failed add does not leave the report switched
    // off for a later entity.
    block.skipNextReport = false;
    if (!made)
        return;
    // The drawing hears of the point only after its own data and the block's extents are up to
    // date.
    made->Update();
    block.UpdateExtents(made);
    block.Drawing().OnEntityAdded(*made, true);
    drawingWindow->UpdateFromBlock(nullptr);
    window->Redraw();
    window->SetLastPoint(&point);
    // With cmdEnt1 set one point is enough, and the command ends itself after the click.
    if (drawingWindow->cmdEnt1)
        EndOnRButtonDown();
}

void CCmd_POINT::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    const ZvWindow* drawingWindow = DrawingWindow();
    if (drawingWindow && drawingWindow->cmdEnt1) {
        EndOnRButtonDown();
        return;
    }
    // POINT has no modes: the count of 0 says so, and the local only fills the mode's place in the
    // call.
    int32_t noModes = 0;
    ActOnMenu(TrackResumeExitMenu(pixel), noModes, 0);
}

void CCmd_POINT::OnMouseMove(WndCanvas&, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    OnMouseMoveCoords(point);
}

// LINE

CCmd_LINE::CCmd_LINE(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

// The cast is unchecked. It holds because NextPreview puts nothing but a line from entNewLine into
// the preview; a null preview stays null.
ZvDbLine* CCmd_LINE::Line() const
{
    return static_cast<ZvDbLine*>(Preview());
}

// Without a window or a block no preview is begun, so Line() can be null and the handlers test it.
void CCmd_LINE::NextPreview()
{
    ZvWindow* drawingWindow = DrawingWindow();
    if (drawingWindow && drawingWindow->Block())
        BeginPreview(entNewLine(*drawingWindow->Block()));
}

bool CCmd_LINE::Start(int32_t param)
{
    // Any other parameter keeps the mode of the previous start.
    if (param == kLineSerial || param == kLineSeparate)
        mode = param;
    window->AcceptNextClick();
    // A preview left from an earlier start is used again, so a restart does not put a second line
    // into the block.
    if (!Preview())
        NextPreview();
    step = 1;
    ShowModePrompt(kLineModeKeys[static_cast<size_t>(mode - 1)]);
    return true;
}

// The first click lays both ends on the point and stores it in first; the second sets the far end
// and commits. After that the mode decides whether the next line hangs on this one.
void CCmd_LINE::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbLine* line = Line();
    if (!line)
        return;
    if (step == 1) {
        line->SetEndPoints(point, point);
        window->SetLastPoint(&point);
        first = point;
        step = 2;
        window->Redraw();
        return;
    }
    line->SetEndPoints(first, point);
    SetLastDrawn(point, geAngle(first, point));
    // When the commit answers false the method stops here: no new preview is begun, and step and
    // first stay as they were.
    if (!CommitPreview()) {
        window->Redraw();
        return;
    }
    NextPreview();
    // Serial mode stays at step 2 with the old end as the new start. Clicks at (0,0), (10,0) and
    // (10,5) give two joined lines; in separate mode the third click would start a new line on its
    // own.
    if (mode == kLineSerial) {
        if (ZvDbLine* chained = Line())
            chained->SetEndPoints(point, point);
        window->SetLastPoint(&point);
        first = point;
    } else {
        step = 1;
    }
    window->Redraw();
}

// Before the first point any text is read as a point. After it a plain number is a length from
// first, with the cursor supplying the second point that cmdPointAtLength needs.
void CCmd_LINE::OnText(std::u16string_view text)
{
    if (step != 2) {
        OnTextPoint(text);
        return;
    }
    OnTextNumberOrPoint(text, [this](double length) {
        CGePoint cursor;
        WndPixel pixel;
        window->GetCursorInfo(pixel, cursor);
        CGePoint end;
        if (!cmdPointAtLength(first, cursor, length, end))
            return false;
        // The computed end goes through ClickAt and not straight into the line, so a typed length
        // is committed and chained as a click is.
        ClickAt(end);
        return true;
    });
}

// With cmdEnt1 set the right button ends the command without showing the menu.
void CCmd_LINE::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    const ZvWindow* drawingWindow = DrawingWindow();
    if (drawingWindow && drawingWindow->cmdEnt1) {
        EndOnRButtonDown();
        return;
    }
    const int32_t answer = TrackOptionMenu(pixel, kLineModeKeys, mode);
    // Back to serial keeps the step and the first point: a pending first point goes on as a chain.
    if (answer == kCmdMenuFirstMode && mode == kLineSeparate) {
        mode = kLineSerial;
        window->AcceptNextClick();
        return;
    }
    ActOnMenu(answer, mode, ModeCount(kLineModeKeys));
}

// Only the far end follows the cursor; the near end was set by the click or by the chaining. first
// has no meaning in step 1, so that step shows the coordinates alone.
void CCmd_LINE::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    if (step == 1) {
        ShowCursorCoords(point);
        return;
    }
    if (ZvDbLine* line = Line())
        line->SetEndPoint(point);
    wndDrawCross(*window, canvas, first, kCmdBandCrossHalf);
    DrawPreview(canvas);
    ShowCursorMeasures(point, geDistance(first, point), geAngle(first, point));
}

// CIRC

CCmd_CIRCLE::CCmd_CIRCLE(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

ZvDbCircle* CCmd_CIRCLE::Circle() const
{
    return static_cast<ZvDbCircle*>(Preview());
}

// A parameter outside 1 to the number of modes keeps the present mode, so mode - 1 stays a valid
// index into the keys as long as mode was valid before.
bool CCmd_CIRCLE::Start(int32_t param)
{
    if (param >= 1 && param <= ModeCount(kCircleModeKeys))
        mode = param;
    window->AcceptNextClick();
    if (!Preview()) {
        ZvWindow* drawingWindow = DrawingWindow();
        if (drawingWindow && drawingWindow->Block())
            BeginPreview(entNewCircle(*drawingWindow->Block()));
    }
    step = FirstStep();
    ShowModePrompt(kCircleModeKeys[static_cast<size_t>(mode - 1)]);
    return true;
}

// Shared end of all the ways to finish a circle. On a refusal or a failed commit the step is left
// alone, so the same input can be given again; after a commit a new preview is begun and the steps
// start over.
void CCmd_CIRCLE::CommitWith(bool taken)
{
    // A value the circle refused leaves its previous shape: nothing of it is committed.
    if (!taken)
        return;
    if (!CommitPreview()) {
        window->Redraw();
        return;
    }
    if (ZvWindow* drawingWindow = DrawingWindow(); drawingWindow && drawingWindow->Block())
        BeginPreview(entNewCircle(*drawingWindow->Block()));
    step = FirstStep();
    window->Redraw();
}

// The circle's setters answer false for a value they refuse and for one it has already; what
// counts is whether the circle now has the figure.
bool CCmd_CIRCLE::TakeCircle(const CGePoint& at, double radius)
{
    // The exact comparison is meant: the circle holds the very values just given or it does not. A
    // radius that is not a number is unequal to itself and so counts as refused.
    ZvDbCircle* circle = Circle();
    if (!circle)
        return false;
    circle->SetCenter(at);
    circle->SetRadius(radius);
    return circle->centre == at && circle->radius == radius;
}

void CCmd_CIRCLE::TakeRadius(double radius)
{
    CommitWith(TakeCircle(centre, radius));
}

// Steps 1 and 2 take a centre and a radius, steps 3 and 4 two points, and steps 3 to 5 three
// points. With the centre at (2,1) a click at (5,5) gives the radius 5. Each finishing step
// computes the figure again from the click and does not rely on the shape the last mouse move
// left.
void CCmd_CIRCLE::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbCircle* circle = Circle();
    if (!circle)
        return;
    switch (step) {
    case 1:
        centre = point;
        window->SetLastPoint(&point);
        circle->SetCenter(point);
        step = 2;
        break;
    case 2:
        TakeRadius(geDistance(centre, point));
        break;
    case 3:
        p1 = point;
        window->SetLastPoint(&point);
        step = 4;
        window->Redraw();
        break;
    case 4:
        // Step 4 is shared: in two-point mode this click finishes the circle, otherwise it is
        // stored as the second of three points.
        if (mode == kCircle2Points) {
            const CmdCircle made = cmdCircleBy2Points(p1, point);
            window->SetLastPoint(&point);
            CommitWith(TakeCircle(made.centre, made.radius));
            break;
        }
        p2 = point;
        window->SetLastPoint(&point);
        step = 5;
        window->Redraw();
        break;
    case 5: {
        // A third point too close to one of the others, judged by the present pixel size, is
        // dropped and the step stays 5. So is one that gives no circle.
        if (cmdPickNear(point, p1, window->View().pixelSize) || cmdPickNear(point, p2, window->View().pixelSize))
            break;
        CmdCircle made;
        if (!cmdCircleBy3Points(p1, p2, point, made))
            break;
        window->SetLastPoint(&point);
        CommitWith(TakeCircle(made.centre, made.radius));
        break;
    }
    default:
        break;
    }
}

void CCmd_CIRCLE::OnText(std::u16string_view text)
{
    if (step != 2) {
        OnTextPoint(text);
        return;
    }
    // The radius step reads a plain number only; a typed point is no radius.
    double radius = 0.0;
    // Zero, negative and infinite values are dropped without a message, and the step goes on
    // waiting for a radius.
    if (wndParseNumberInput(text, radius) && std::isfinite(radius) && radius > 0.0)
        TakeRadius(radius);
}

void CCmd_CIRCLE::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    ActOnMenu(TrackOptionMenu(pixel, kCircleModeKeys, mode), mode, ModeCount(kCircleModeKeys));
}

// Reshapes the preview itself while the cursor moves, then draws it with the helper lines of the
// step.
void CCmd_CIRCLE::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    ZvDbCircle* circle = Circle();
    switch (step) {
    case 1:
        ShowCursorCoords(point, u"C: ");
        break;
    case 2: {
        const double radius = geDistance(centre, point);
        // On the centre itself the distance is 0, so the preview takes 1.0 in its place; the
        // cursor text still shows the measured 0.
        if (circle)
            circle->SetRadius(radius > 0.0 ? radius : 1.0);
        wndDrawLine(*window, canvas, centre, point);
        wndDrawCross(*window, canvas, centre, kCmdBandCrossHalf);
        DrawPreview(canvas);
        const std::u16string text = u"R=" + FormatLength(radius);
        window->SetCursorText(text.c_str());
        break;
    }
    case 3:
        ShowCursorCoords(point, u"P1: ");
        break;
    case 4:
        wndDrawLine(*window, canvas, p1, point);
        wndDrawCross(*window, canvas, p1, kCmdBandCrossHalf);
        if (mode == kCircle2Points) {
            const CmdCircle made = cmdCircleBy2Points(p1, point);
            // The answer is ignored here: a refused value just leaves the previous shape on screen
            // until the next move.
            TakeCircle(made.centre, made.radius);
            DrawPreview(canvas);
            const std::u16string text = u"P2: " + FormatLength(point.x) + u", " + FormatLength(point.y) + u" [ R=" +
                                        FormatLength(made.radius) + u" ]";
            window->SetCursorText(text.c_str());
        } else {
            ShowCursorCoords(point, u"P2: ");
        }
        break;
    case 5: {
        const std::array<CGePoint, 3> corners{p1, p2, point};
        // The remainder closes the triangle: for i = 2, (2 + 1) % 3 is 0, which leads from the
        // cursor back to p1.
        for (size_t i = 0; i < corners.size(); ++i)
            wndDrawLine(*window, canvas, corners[i], corners[(i + 1) % corners.size()]);
        wndDrawCross(*window, canvas, p1, kCmdBandCrossHalf);
        wndDrawCross(*window, canvas, p2, kCmdBandCrossHalf);
        // Three points in a line make no circle: only the lines then.
        CmdCircle made;
        if (!cmdCircleBy3Points(p1, p2, point, made))
            break;
        TakeCircle(made.centre, made.radius);
        DrawPreview(canvas);
        const std::u16string text = u"P3: " + FormatLength(point.x) + u", " + FormatLength(point.y) + u" [ R=" +
                                    FormatLength(made.radius) + u" ]";
        window->SetCursorText(text.c_str());
        break;
    }
    default:
        break;
    }
}

// The caller owns the new command. The window is handed on by address, so it has to outlive the
// command.
std::unique_ptr<CBaseCmd> cmdMakePoint(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_POINT>(window, entry);
}

std::unique_ptr<CBaseCmd> cmdMakeLine(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_LINE>(window, entry);
}

std::unique_ptr<CBaseCmd> cmdMakeCircle(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_CIRCLE>(window, entry);
}
