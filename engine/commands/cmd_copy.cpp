// COPY's steps by mode: 1-2 move, 11-13 rotate, 21-23 scale, 31-32 mirror; the array dialogs and
// the values they pick on screen (111 spacings, 121 array angle, 201 to 204 the circular values).
#include "engine/commands/cmd_copy.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_format.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// The menu: the transform modes, a separator, the array modes.
constexpr std::array<std::u16string_view, 7> kCopyMenu{u"COPY_MOVE",   u"COPY_ROTATE", u"COPY_SCALE",  u"COPY_MIRROR",
                                                      u"",            u"COPY_ARRRECT", u"COPY_ARRCIRC"};
// Leaves out the menu's separator so that mode - 1 indexes it directly: mode 1 gives COPY_MOVE. An
// entry moved here must move in the menu as well.
constexpr std::array<std::u16string_view, 6> kCopyModeKeys{u"COPY_MOVE",   u"COPY_ROTATE",  u"COPY_SCALE",
                                                           u"COPY_MIRROR", u"COPY_ARRRECT", u"COPY_ARRCIRC"};
constexpr int32_t kCopyModeCount = static_cast<int32_t>(kCopyModeKeys.size());
constexpr std::u16string_view kCopyPromptKey = u"CMD_COPY";
// Indexed by mode - 1 for the transform modes: mode 3 starts at step 21. The array modes have no
// entry and must branch off to their dialog before this is read.
constexpr std::array<int32_t, 4> kCopyFirstStep{1, 11, 21, 31};
// The steps that pick an array value, by the dialog's answer.
constexpr int32_t kStepPickSpacings = 111;
constexpr int32_t kStepPickAngle = 121;
// The four circular steps must stay consecutive, because IsPickStep tests them as one range.
constexpr int32_t kStepPickObject = 201;
constexpr int32_t kStepPickCentre = 202;
constexpr int32_t kStepPickFill = 203;
constexpr int32_t kStepPickStep = 204;
// The dialogs' pick answers (dlgArray, dlgPolarArray).
constexpr int32_t kAnswerPickSpacings = 101;
// The answers from 101 to 106 index kPickSteps in RunArrayDialog: the first two belong to the
// rectangular dialog and the other four to the circular one.
constexpr int32_t kAnswerPickStep = 106;
constexpr double kFullTurn = 2.0 * std::numbers::pi;
// The cross at each place of the circular preview: half size in pixels (5 pixels across).
constexpr int32_t kArrayCrossHalf = 2;

bool IsPickStep(int32_t step)
{
    return step == kStepPickSpacings || step == kStepPickAngle || (step >= kStepPickObject && step <= kStepPickStep);
}
// A typed mirror angle gives the line from the first point to the point this far away.
constexpr double kMirrorTypedLength = 100.0;

std::unique_ptr<CBaseCmd> MakeCopy(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_COPY>(window, entry);
}

} // namespace

// Of item count, fill angle and step angle, the method names the two that are given, and the third
// is derived in place. The preview and the final array both pass through here, so what is drawn
// agrees with what is made.
void cmdCompletePolar(ZvArrayParams& p)
{
    switch (p.method) {
    case kPolarItemsAndFill:
        // On a full circle the last item would fall on the first, so the turn is divided by the
        // count: 4 items stand pi/2 apart. On a partial arc both ends are occupied: 3 items over
        // pi also stand pi/2 apart. A single item keeps its step, which avoids dividing by zero.
        if (p.items > 1)
            p.stepAngle = p.fillAngle > kPolarFullTurn ? kFullTurn / p.items : p.fillAngle / (p.items - 1);
        return;
    case kPolarItemsAndStep:
        // Items that would run past a full turn are spread evenly round the circle instead: 8
        // items at pi/3 become 8 at pi/4. Otherwise the fill spans the gaps between items: 4 items
        // at pi/6 fill pi/2.
        if (p.items * p.stepAngle > kPolarFullTurn) {
            p.fillAngle = kFullTurn;
            p.stepAngle = kFullTurn / p.items;
        } else {
            p.fillAngle = (p.items - 1) * p.stepAngle;
        }
        return;
    case kPolarFillAndStep: {
        if (p.fillAngle > kPolarFullTurn) {
            p.fillAngle = kFullTurn;
            // Counts the whole steps that fit in the circle: a step of pi/2 gives 4 items. A step
            // beyond a full turn counts as 0 and falls through to the default below.
            const double items = p.stepAngle <= kPolarFullTurn ? std::floor(kFullTurn / p.stepAngle) : 0.0;
            if (items > 1.0 && items <= static_cast<double>(kArrayItemsMax)) {
                p.items = static_cast<int32_t>(items);
                return;
            }
            // Fewer than two items fit, so the array becomes two items half a turn apart. The
            // negated test also catches a count that is not a number. A count above the maximum
            // changes neither items nor step.
            if (!(items > static_cast<double>(kArrayItemsMax))) {
                p.items = 2;
                p.stepAngle = std::numbers::pi;
            }
            return;
        }
        // The small addition keeps rounding from losing an item: pi/2 over pi/6 may come out just
        // under 3, and must still give 3 gaps and 4 items. The range test below keeps the old
        // count when the result does not fit and also makes the cast valid.
        const double items = std::floor(p.fillAngle / p.stepAngle + 0.001) + 1.0;
        if (items >= 1.0 && items <= static_cast<double>(kArrayItemsMax))
            p.items = static_cast<int32_t>(items);
        return;
    }
    default:
        return;
    }
}

// Measures the turn from the object point to the given point about the centre, in the array's
// direction. With the object at 90 degrees and the point at 0, it is 270 degrees counterclockwise
// and 90 clockwise. The result lies above zero and up to a full turn.
double cmdPolarSweep(const ZvArrayParams& p, const CGePoint& point)
{
    const double from = geAngle(p.centre, p.objectPoint);
    const double to = geAngle(p.centre, point);
    double sweep = std::fmod(p.clockwise ? from - to : to - from, kFullTurn);
    if (sweep < 0.0)
        sweep += kFullTurn;
    // A point in the object's own direction means the whole circle, not an empty one; a zero step
    // would also break the division in cmdCompletePolar.
    return sweep > 0.0 ? sweep : kFullTurn;
}

bool CCmd_COPY::Start(int32_t param)
{
    // Reopening after a pick skips the setup, so the run, the selection's frame and the array
    // values entered so far are kept.
    if (param != kCopyReopen) {
        if (!StartRun())
            return false;
        // A parameter outside the modes leaves the mode as it was.
        if (param >= 1 && param <= kCopyModeCount)
            mode = param;
        if (ZvWindow* drawingWindow = DrawingWindow(); drawingWindow && drawingWindow->Block())
            drawingWindow->Block()->CalcSelExtents(frame);
        // The object point starts at the middle of the selection's box; a pick in the circular
        // dialog can move it.
        array.objectPoint = {(frame.left + frame.right) / 2.0, (frame.bottom + frame.top) / 2.0};
        const auto index = static_cast<size_t>(mode - 1);
        // The prompt names the command itself; its caption (the empty-selection box's) is MOVE's.
        const std::u16string prompt = std::u16string(yqLangText(kCopyPromptKey)) + u" (" +
                                      std::u16string(yqLangText(kCopyModeKeys[index])) + u")";
        window->SetPrompt(prompt.c_str());
    }
    // Transform modes wait for clicks from their first step, while array modes open their dialog
    // at once and wait just when it asks for a pick.
    if (mode < kCopyArrayRect) {
        step = kCopyFirstStep[static_cast<size_t>(mode - 1)];
        return true;
    }
    return RunArrayDialog();
}

void CCmd_COPY::Finish()
{
    CCmdTransform::Finish();
    // An array mode does not carry over, or the next start without a mode would open the dialog
    // again. The transform modes are kept.
    if (mode >= kCopyArrayRect)
        mode = kCopyMove;
}

// Returns false so that RunArrayDialog, and through it Start, can hand the end of the run straight
// on.
bool CCmd_COPY::EndArrayRun()
{
    stop = true;
    window->AcceptNextClick();
    mode = kCopyMove;
    return false;
}

// Opens the dialog on the array member, so values survive from one opening to the next. OK makes
// the array and ends the run; a pick answer sets the matching step and returns true; anything else
// ends the run.
bool CCmd_COPY::RunArrayDialog()
{
    const bool rect = mode == kCopyArrayRect;
    // Without the dialogs (none registered) the array counts as cancelled.
    const auto answer = wndDialogs().Open(rect ? kCmdArrayDialog : kCmdPolarArrayDialog, *window, array, kIdCancel);
    window->Redraw();
    window->Focus();
    if (answer == kIdOk) {
        if (!rect)
            cmdCompletePolar(array);
        // The lambda gets its own copy, so it does not depend on the member once the run has
        // ended.
        const ZvArrayParams made = array;
        Apply(true, [rect, made](ZvDbBlock& block, bool) {
            if (rect)
                block.SelArrayRect(made);
            else
                block.SelArrayPolar(made);
        });
        return EndArrayRun();
    }
    if (answer >= kAnswerPickSpacings && answer <= kAnswerPickStep) {
        static constexpr std::array<int32_t, 6> kPickSteps{kStepPickSpacings, kStepPickAngle, kStepPickObject,
                                                          kStepPickCentre,   kStepPickFill,  kStepPickStep};
        // Each dialog answers only its own picks.
        if (rect == (answer <= kAnswerPickSpacings + 1)) {
            // The circular dialog's answer 104 has index 3 and leads to step 202, the pick of the
            // centre.
            step = kPickSteps[static_cast<size_t>(answer - kAnswerPickSpacings)];
            return true;
        }
    }
    return EndArrayRun();
}

// Changes just the value the current step picks and copies the rest. PickArrayValue passes the
// member itself as out, so each case must read what it needs from array before writing. False
// means that the point gives no value, and out then equals the member.
bool CCmd_COPY::PickedArray(const CGePoint& point, ZvArrayParams& out) const
{
    out = array;
    const double dx = point.x - array.objectPoint.x;
    const double dy = point.y - array.objectPoint.y;
    switch (step) {
    case kStepPickSpacings: {
        // The point in the array's own axes: origin at the object point, x turned by the angle.
        const double c = std::cos(array.angle);
        const double s = std::sin(array.angle);
        // With the array turned by pi/2, a point 5 above the object point gives a column spacing
        // of 5 and a row spacing of 0. Points on the other side give negative spacings.
        out.columnSpacing = dx * c + dy * s;
        out.rowSpacing = dy * c - dx * s;
        return true;
    }
    case kStepPickAngle:
        // A point on the object point has no direction, so it is refused and the step stays.
        if (dx == 0.0 && dy == 0.0)
            return false;
        out.angle = geAngle(array.objectPoint, point);
        return true;
    case kStepPickObject:
        out.objectPoint = point;
        return true;
    case kStepPickCentre:
        out.centre = point;
        return true;
    case kStepPickFill:
        out.fillAngle = cmdPolarSweep(array, point);
        return true;
    case kStepPickStep:
        out.stepAngle = cmdPolarSweep(array, point);
        return true;
    default:
        return false;
    }
}

void CCmd_COPY::PickArrayValue(const CGePoint& point)
{
    if (!PickedArray(point, array))
        return;
    window->SetLastPoint(&point);
    // Reopens the dialog with the picked value in place. The mode is still the array mode, so
    // Start goes on to RunArrayDialog.
    Start(kCopyReopen);
}

// Works on a scratch copy of the values, so moving the mouse leaves the member as it is until a
// click. Each item is shown as the selection's box, shifted and turned to its place.
void CCmd_COPY::DrawArrayFrames(WndCanvas& canvas, const CGePoint& point, YqColour colour)
{
    ZvArrayParams picked;
    if (!PickedArray(point, picked))
        return;
    const bool rect = step == kStepPickSpacings || step == kStepPickAngle;
    // The previews of the picked angles show the array as it would be normalised when made.
    if (step == kStepPickFill || step == kStepPickStep)
        cmdCompletePolar(picked);
    const CGePoint centre{(frame.left + frame.right) / 2.0, (frame.bottom + frame.top) / 2.0};
    const std::vector<ZvArrayItem> items = rect ? dbRectArrayItems(picked, centre) : dbPolarArrayItems(picked);
    const std::array<CGePoint, 4> corners{CGePoint{frame.left, frame.bottom}, CGePoint{frame.left, frame.top},
                                          CGePoint{frame.right, frame.top}, CGePoint{frame.right, frame.bottom}};
    const std::shared_ptr<WndPen> dotted = canvas.MakePen({kWndPsDot, 1, colour});
    for (const ZvArrayItem& item : items) {
        std::array<CGePoint, 4> at = corners;
        for (CGePoint& corner : at) {
            // The shift comes before the turn; the other way round, a turned item would land
            // elsewhere.
            corner = corner + item.offset;
            if (item.turn != 0.0)
                geRotatePoint(corner, item.pivot, item.turn);
        }
        {
            // The scope ends before the centre lines and crosses are drawn, so the dotted pen
            // applies to the frames alone.
            const WndPenScope frameScope(canvas, dotted);
            wndDrawPolyline(*window, canvas, at, true);
        }
        if (!rect) {
            wndDrawLine(*window, canvas, picked.centre, item.pivot);
            wndDrawCross(*window, canvas, item.pivot, kArrayCrossHalf);
        }
    }
}

void CCmd_COPY::CopyMoved(const CGePoint& point)
{
    const double dx = point.x - base.x;
    const double dy = point.y - base.y;
    // The distances are captured by value, so the lambda does not depend on base, which a later
    // run overwrites.
    Apply(true, [dx, dy](ZvDbBlock& block, bool) { block.SelMove(dx, dy, true, false); });
}

void CCmd_COPY::CopyRotated(double angle)
{
    const CGePoint centre = base;
    Apply(true, [centre, angle](ZvDbBlock& block, bool) { block.SelRotate(centre, true, false, angle); });
}

// Refuses a factor that is zero, negative or not finite. The result tells the text input whether a
// typed number was used; a click ignores it and the step stays.
bool CCmd_COPY::CopyScaled(double factor)
{
    if (!std::isfinite(factor) || factor <= 0.0)
        return false;
    const CGePoint about = base;
    Apply(true, [about, factor](ZvDbBlock& block, bool) { block.SelScale(about, true, false, factor); });
    return true;
}

void CCmd_COPY::OnText(std::u16string_view text)
{
    const ZvWindow* const drawingWindow = DrawingWindow();
    if (!drawingWindow)
        return;
    double value = 0.0;
    // The first parse checks that the text is a number at all; dbParseAngle then overwrites value
    // with the angle read by the drawing's settings. Text that fails either test goes on to be
    // read as a point.
    if ((step == 12 || step == 32) && wndParseNumberInput(text, value) && drawingWindow->GetDrawing() &&
        dbParseAngle(text, *drawingWindow->GetDrawing(), value)) {
        if (step == 12)
            CopyRotated(value);
        else
            ClickAt({base.x + kMirrorTypedLength * std::cos(value), base.y + kMirrorTypedLength * std::sin(value)});
        return;
    }
    if (IsPickStep(step)) {
        OnTextPoint(text);
        return;
    }
    if (step == 22 || step == 23) {
        OnTextNumberOrPoint(text, [this](double factor) { return CopyScaled(factor); });
        return;
    }
    CGePoint point;
    if (!drawingWindow->ParseInputPoint(text, point, true, false))
        return;
    if (step == 1 && !text.empty() && text.front() == u'@') {
        // A relative point typed first copies by it at once, from the origin.
        base = {};
        // Set ahead of the click so that the point counts as the target of the move, not as the
        // base.
        step = 2;
    }
    ClickAt(point);
}

void CCmd_COPY::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    if (IsPickStep(step)) {
        PickArrayValue(point);
        return;
    }
    switch (step) {
    case 1:
    case 11:
    case 21:
    case 31:
        base = point;
        window->SetLastPoint(&point);
        // Works for all four modes because each second step is numbered one above its first, as 21
        // and 22.
        ++step;
        return;
    case 2:
        CopyMoved(point);
        return;
    case 12:
        second = point;
        step = 13;
        return;
    case 13:
        CopyRotated(cmdRotateAngle(base, second, point));
        return;
    case 22: {
        // A reference on the base point gives no factor for any later point: refused.
        const double distance = geDistance(base, point);
        if (!(distance > 0.0) || !std::isfinite(distance))
            return;
        second = point;
        referenceDistance = distance;
        step = 23;
        return;
    }
    case 23:
        CopyScaled(cmdScaleFactor(base, referenceDistance, point));
        return;
    case 32:
        // Equal points define no mirror line, so the click is ignored and the step stays.
        if (point.x == base.x && point.y == base.y)
            return;
        Apply(true, [p1 = base, point](ZvDbBlock& block, bool) { block.SelMirror(p1, point, true, false); });
        return;
    default:
        return;
    }
}

void CCmd_COPY::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    const int32_t answer =
        TrackOptionMenu(pixel, kCopyMenu, mode, CmdMenuSwallow::Set, kCopyMenuFirstMode, kCopyMenuExit);
    ActOnMenu(answer, mode, kCopyModeCount, kCopyMenuFirstMode, kCopyMenuExit);
}

// The first switch draws. Steps whose band function does the whole job return from it; the others
// break out to the second switch, which sets the cursor text.
void CCmd_COPY::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour colour)
{
    switch (step) {
    case 2:
        DrawMoveBand(canvas, base, point);
        return;
    case 13:
        DrawTurnBand(canvas, base, second, point);
        return;
    case 23:
        DrawScaleBand(canvas, base, second, referenceDistance, point);
        return;
    case 32:
        DrawMirrorBand(canvas, base, point);
        return;
    case 12:
    case 22:
        DrawBand(canvas, base, point);
        break;
    default:
        if (IsPickStep(step))
            DrawArrayFrames(canvas, point, colour);
        break;
    }
    switch (step) {
    case 1:
        ShowCursorCoords(point);
        break;
    case 11:
        ShowCursorCoords(point, u"C: ");
        break;
    case 21:
        ShowCursorCoords(point, u"B: ");
        break;
    case 12:
    case 22:
    case 31:
        ShowCursorCoords(point, u"1: ");
        break;
    case kStepPickSpacings: {
        ZvArrayParams picked;
        // The result can be ignored because the spacing step accepts any point.
        PickedArray(point, picked);
        const std::u16string text =
            u"@ " + FormatLength(picked.columnSpacing) + u", " + FormatLength(picked.rowSpacing);
        window->SetCursorText(text.c_str());
        break;
    }
    case kStepPickAngle:
        window->SetCursorText((u"A=" + FormatAngle(geAngle(array.objectPoint, point))).c_str());
        break;
    case kStepPickObject:
    case kStepPickCentre:
        window->SetCursorText(u"");
        break;
    case kStepPickFill:
        // Shows the sweep as picked, while the frames drawn above use the values after
        // cmdCompletePolar, so the two may differ near a full turn.
        window->SetCursorText((u"AF=" + FormatAngle(cmdPolarSweep(array, point))).c_str());
        break;
    case kStepPickStep:
        window->SetCursorText((u"AS=" + FormatAngle(cmdPolarSweep(array, point))).c_str());
        break;
    default:
        ShowCursorCoords(point, u"2: ");
        break;
    }
}

void cmdRegisterCopy()
{
    wndSetCmdMaker(CAD_CMD_COPY, MakeCopy);
}
