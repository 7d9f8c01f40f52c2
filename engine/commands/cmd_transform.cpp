// MOVE, ROTATE, SCALE and MIRROR: the steps, typed input and cursor texts of each.
#include "engine/commands/cmd_transform.h"

#include "engine/base/yqlang.h"
#include "engine/commands/cmd_placeholder.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/geometry/ge_angle.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Runs four commands as step machines over the current selection. StartRun refuses an empty
// selection and sets step 1; clicks and typed text then store points and advance the step, and the
// last input hands a selection edit to Apply, which wraps it in one undo group. OnMouseMove reads
// the same step and stored points to preview what the next click would do. A plain applying click
// ends the run, while a copying click leaves the step and points alone for another copy.
constexpr std::array<std::u16string_view, 2> kRotateModes{u"ROTATE_MODE_CA", u"ROTATE_MODE_CPP"};
// These values are one-based positions in kRotateModes: the prompt reads entry mode - 1, and the
// menu is built from the same array. Reordering the array means changing them too.
constexpr int32_t kRotateCentreAngle = 1;
constexpr int32_t kRotateTwoPoints = 2;
// The crosses of the rubber band: half size in pixels.
constexpr int32_t kBandCrossHalf = 2;

bool IsCopyClick(bool shift, bool ctrl)
{
    return shift || ctrl;
}

// The angle brought into (-pi, pi].
double SignedAngle(double angle)
{
    // The remainder is taken to the nearest multiple of a full turn, so 3 pi / 2 becomes -pi / 2
    // and the result lies in [-pi, pi].
    double a = std::remainder(angle, 2.0 * std::numbers::pi);
    // The remainder can give a half turn with either sign; moving -pi up to pi leaves it one form.
    if (a <= -std::numbers::pi)
        a += 2.0 * std::numbers::pi;
    return a;
}

// Gives the registration one function shape for each class. Command needs a constructor taking the
// window and the entry, which the four classes inherit from CCmdTransform.
template <class Command>
std::unique_ptr<CBaseCmd> MakeTransform(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<Command>(window, entry);
}

} // namespace

double cmdScaleFactor(const CGePoint& base, double referenceDistance, const CGePoint& point)
{
    const double factor = geDistance(base, point) / referenceDistance;
    // A reference distance of 0 divides to infinity or NaN, and both become 0 here, the value
    // callers read as "no scale". A reference of 4 and a point 10 away give 2.5.
    return std::isfinite(factor) && factor > 0.0 ? factor : 0.0;
}

double cmdRotateAngle(const CGePoint& centre, const CGePoint& first, const CGePoint& point)
{
    return geAngleBetween(point, centre, first);
}

CCmdTransform::CCmdTransform(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
    selectionBased = cmdIsSelectionBased(entry.id);
    recentList = cmdGoesToRecentList(entry.id);
}

bool CCmdTransform::StartRun()
{
    if (!HasSelection())
        return false;
    window->AcceptNextClick();
    step = 1;
    return true;
}

// The copy flag is passed on to the edit and also decides whether the run goes on. Without a
// drawing window or a block nothing is changed and the command stays at its step.
void CCmdTransform::Apply(bool copy, const std::function<void(ZvDbBlock&, bool)>& edit, bool refresh)
{
    ZvWindow* const drawingWindow = DrawingWindow();
    if (!drawingWindow || !drawingWindow->Block())
        return;
    ZvDbBlock& block = *drawingWindow->Block();
    CUndoManager& undo = block.Drawing().UndoManager();
    undo.BeginGroup();
    edit(block, copy);
    // The grips are rebuilt after the edit, when the entities have their new places, and before
    // the undo group closes.
    block.Selection().UpdateGrips(block.Selection().WholeMode());
    undo.EndGroup();
    if (refresh)
        drawingWindow->UpdateFromBlock(&block);
    // Returning before stop is set keeps the step and the stored points. In MOVE with base (0, 0),
    // copying clicks at (10, 0) and (20, 0) therefore pass displacements of 10 and 20, both
    // measured from the same base.
    if (copy) {
        window->Redraw();
        return;
    }
    stop = true;
    window->AcceptNextClick();
}

void CCmdTransform::DrawBand(WndCanvas& canvas, const CGePoint& fixed, const CGePoint& point)
{
    wndDrawLine(*window, canvas, fixed, point);
    wndDrawCross(*window, canvas, fixed, kBandCrossHalf);
}

void CCmdTransform::DrawSelection(WndCanvas& canvas, const WndSelXform& xform)
{
    // The command holds its window as the general base class; for a window of another kind nothing
    // is painted.
    if (auto* drawingWindow = dynamic_cast<ZvWindow*>(window))
        drawingWindow->DrawSelTransformed(canvas, xform);
}

void CCmdTransform::DrawAxis(WndCanvas& canvas, const CGePoint& first, const CGePoint& point)
{
    wndDrawCross(*window, canvas, first, kBandCrossHalf);
    // Two equal points have no direction, so only the cross is drawn until the cursor leaves the
    // first point.
    if (point.x != first.x || point.y != first.y)
        wndDrawXline(*window, canvas, first, false, geAngle(first, point));
}

void CCmdTransform::DrawMoveBand(WndCanvas& canvas, const CGePoint& base, const CGePoint& point)
{
    DrawSelection(canvas, {kWndSelMove, point - base, {}, 0.0});
    DrawBand(canvas, base, point);
    // With base (10, 5) and point (13, 9) the values formatted here are 3, 4 and a length of 5.
    const std::u16string text = u"@ " + FormatLength(point.x - base.x) + u", " + FormatLength(point.y - base.y) +
                                u" [ L=" + FormatLength(geDistance(base, point)) +
                                u"  A=" + FormatAngle(geAngle(base, point)) + u" ]";
    window->SetCursorText(text.c_str());
}

void CCmdTransform::DrawTurnBand(WndCanvas& canvas, const CGePoint& centre, const CGePoint& first,
                                 const CGePoint& point)
{
    // The applying click takes its angle from the same function, so the preview and the result
    // agree.
    const double angle = cmdRotateAngle(centre, first, point);
    DrawSelection(canvas, {kWndSelRotate, centre, {}, angle});
    DrawBand(canvas, centre, point);
    wndDrawLine(*window, canvas, centre, first);
    const std::u16string text = u"2: " + FormatLength(point.x) + u", " + FormatLength(point.y) + u" [ A=" +
                                FormatAngle(angle) + u" ]";
    window->SetCursorText(text.c_str());
}

void CCmdTransform::DrawScaleBand(WndCanvas& canvas, const CGePoint& base, const CGePoint& reference,
                                  double referenceDistance, const CGePoint& point)
{
    const double factor = cmdScaleFactor(base, referenceDistance, point);
    // A factor of 0 marks a point that ApplyFactor would refuse, so no scaled selection is
    // painted. The band and the cursor text are still drawn and show the 0.
    if (factor > 0.0)
        DrawSelection(canvas, {kWndSelScale, base, {}, factor});
    DrawBand(canvas, base, reference);
    wndDrawCross(*window, canvas, reference, kBandCrossHalf);
    if (point.x != base.x || point.y != base.y)
        wndDrawLine(*window, canvas, base, point);
    const std::u16string text = u"2: " + FormatLength(point.x) + u", " + FormatLength(point.y) + u" [ S=" +
                                FormatLength(factor) + u" ]";
    window->SetCursorText(text.c_str());
}

void CCmdTransform::DrawMirrorBand(WndCanvas& canvas, const CGePoint& first, const CGePoint& point)
{
    // Equal points define no mirror line; the click refuses them as well, so nothing is previewed.
    if (point.x != first.x || point.y != first.y)
        DrawSelection(canvas, {kWndSelMirror, first, point, 0.0});
    DrawAxis(canvas, first, point);
    ShowCursorCoords(point, u"2: ");
}

// MOVE

bool CCmd_MOVE::Start(int32_t)
{
    if (!StartRun())
        return false;
    window->SetPrompt(GetCaption());
    return true;
}

void CCmd_MOVE::OnText(std::u16string_view text)
{
    const ZvWindow* const drawingWindow = DrawingWindow();
    CGePoint point;
    // Text that gives no point leaves the base and the step untouched, and the user can type
    // again.
    if (!drawingWindow || !drawingWindow->ParseInputPoint(text, point, true, false))
        return;
    // Step 2 must be set before ClickAt, or the point would be taken as the base. With the base at
    // zero, a parsed point of (5, 3) becomes a displacement of dx 5, dy 3.
    if (step == 1 && !text.empty() && text.front() == u'@') {
        // A relative point typed first moves by it at once, from the origin.
        base = {};
        step = 2;
    }
    ClickAt(point);
}

void CCmd_MOVE::OnLButtonDown(const CGePoint& point, const WndPixel&, bool shift, bool ctrl)
{
    if (step == 1) {
        base = point;
        window->SetLastPoint(&point);
        step = 2;
        return;
    }
    const double dx = point.x - base.x;
    const double dy = point.y - base.y;
    Apply(IsCopyClick(shift, ctrl), [dx, dy](ZvDbBlock& block, bool copy) { block.SelMove(dx, dy, copy, false); });
}

void CCmd_MOVE::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    if (step == 1) {
        ShowCursorCoords(point);
        return;
    }
    DrawMoveBand(canvas, base, point);
}

// ROTATE

bool CCmd_ROTATE::Start(int32_t param)
{
    if (!StartRun())
        return false;
    // Any other parameter leaves the mode as it was, 1 in a new object. The prompt's index relies
    // on the mode being 1 or 2: mode 2 reads entry 1, ROTATE_MODE_CPP.
    if (param == kRotateCentreAngle || param == kRotateTwoPoints)
        mode = param;
    const std::u16string prompt = std::u16string(GetCaption()) + u" (" +
                                  std::u16string(yqLangText(kRotateModes[static_cast<size_t>(mode - 1)])) + u")";
    window->SetPrompt(prompt.c_str());
    return true;
}

void CCmd_ROTATE::OnText(std::u16string_view text)
{
    // Only step 2 waits for an angle; at steps 1, 3 and 4 typed text is a point.
    if (step != 2) {
        OnTextPoint(text);
        return;
    }
    double angle = 0.0;
    const ZvDbDrawing* const drawing = DrawingWindow() ? DrawingWindow()->GetDrawing() : nullptr;
    // The drawing is needed to read the text as an angle, so without one the input is dropped, as
    // is text that does not parse.
    if (!drawing || !dbParseAngle(text, *drawing, angle))
        return;
    const CGePoint about = centre;
    Apply(false, [about, angle](ZvDbBlock& block, bool copy) { block.SelRotate(about, copy, false, angle); });
}

void CCmd_ROTATE::OnLButtonDown(const CGePoint& point, const WndPixel&, bool shift, bool ctrl)
{
    double angle = 0.0;
    // Centre and angle runs through steps 1 and 2, centre and two points through 1, 3 and 4. The
    // steps that only store a point return; 2 and 4 set the angle and break out to the shared
    // Apply below.
    switch (step) {
    case 1:
        centre = point;
        window->SetLastPoint(&point);
        step = mode == kRotateCentreAngle ? 2 : 3;
        return;
    case 3:
        first = point;
        step = 4;
        return;
    case 2:
        // No reference point exists in this mode: the direction from the centre to the click is
        // itself the turn.
        angle = geAngle(centre, point);
        break;
    default:
        angle = cmdRotateAngle(centre, first, point);
        break;
    }
    const CGePoint about = centre;
    Apply(IsCopyClick(shift, ctrl),
          [about, angle](ZvDbBlock& block, bool copy) { block.SelRotate(about, copy, false, angle); });
}

void CCmd_ROTATE::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    // Here the right button offers the modes instead of ending the command as the shared class
    // does.
    lastMenuAnswer = TrackOptionMenu(pixel, kRotateModes, mode);
    ActOnMenu(lastMenuAnswer, mode, static_cast<int32_t>(kRotateModes.size()));
}

void CCmd_ROTATE::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    if (step == 4) {
        DrawTurnBand(canvas, centre, first, point);
        return;
    }
    // On the centre itself there is no direction to preview. Wrapping the angle changes it by
    // whole turns only, so the painted selection still matches the click, which passes the angle
    // unwrapped.
    if (step == 2 && (point.x != centre.x || point.y != centre.y))
        DrawSelection(canvas, {kWndSelRotate, centre, {}, SignedAngle(geAngle(centre, point))});
    // Step 4 has already returned, so this serves steps 2 and 3, where the centre is stored.
    if (step > 1)
        DrawBand(canvas, centre, point);
    switch (step) {
    case 1:
        ShowCursorCoords(point, u"C: ");
        break;
    case 2: {
        const std::u16string text = u"A=" + FormatAngle(SignedAngle(geAngle(centre, point)));
        window->SetCursorText(text.c_str());
        break;
    }
    // Only step 3 gets here: the first of the two direction points is awaited.
    default:
        ShowCursorCoords(point, u"1: ");
        break;
    }
}

// SCALE

bool CCmd_SCALE::Start(int32_t)
{
    if (!StartRun())
        return false;
    window->SetPrompt(GetCaption());
    return true;
}

bool CCmd_SCALE::ApplyFactor(double factor, bool copy)
{
    // cmdScaleFactor reports an unusable click as 0, so this one test refuses such clicks along
    // with typed zeros, negatives and non-finite values.
    if (!std::isfinite(factor) || factor <= 0.0)
        return false;
    const CGePoint about = base;
    Apply(copy, [about, factor](ZvDbBlock& block, bool asCopy) { block.SelScale(about, asCopy, false, factor); });
    return true;
}

void CCmd_SCALE::OnText(std::u16string_view text)
{
    if (step == 1) {
        OnTextPoint(text);
        return;
    }
    // A typed factor needs no reference, so it can be applied at step 2 as well as at step 3. It
    // never makes a copy.
    OnTextNumberOrPoint(text, [this](double factor) { return ApplyFactor(factor, false); });
}

void CCmd_SCALE::OnLButtonDown(const CGePoint& point, const WndPixel&, bool shift, bool ctrl)
{
    if (step == 1) {
        base = point;
        window->SetLastPoint(&point);
        step = 2;
        return;
    }
    if (step == 2) {
        // A reference on the base point gives no factor for any later point: refused.
        const double distance = geDistance(base, point);
        // The negated comparison also catches NaN, which a plain "distance <= 0" would let
        // through.
        if (!(distance > 0.0) || !std::isfinite(distance))
            return;
        // The distance is kept for the preview and the final click: base (0, 0) and reference (3,
        // 4) store 5, and a last point 10 from the base then scales by 2.
        reference = point;
        referenceDistance = distance;
        step = 3;
        return;
    }
    // A click on the base gives factor 0, which is refused, so step 3 simply waits for another
    // point.
    ApplyFactor(cmdScaleFactor(base, referenceDistance, point), IsCopyClick(shift, ctrl));
}

void CCmd_SCALE::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    if (step == 1) {
        ShowCursorCoords(point, u"B: ");
        return;
    }
    if (step == 2) {
        DrawBand(canvas, base, point);
        ShowCursorCoords(point, u"1: ");
        return;
    }
    DrawScaleBand(canvas, base, reference, referenceDistance, point);
}

// MIRROR

bool CCmd_MIRROR::Start(int32_t)
{
    if (!StartRun())
        return false;
    window->SetPrompt(GetCaption());
    return true;
}

void CCmd_MIRROR::OnLButtonDown(const CGePoint& point, const WndPixel&, bool shift, bool ctrl)
{
    if (step == 1) {
        first = point;
        window->SetLastPoint(&point);
        step = 2;
        return;
    }
    // Two equal points give no line: the step stays.
    if (point.x == first.x && point.y == first.y)
        return;
    const CGePoint p1 = first;
    Apply(
        IsCopyClick(shift, ctrl), [p1, point](ZvDbBlock& block, bool copy) { block.SelMirror(p1, point, copy, false); },
        false);
}

void CCmd_MIRROR::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    if (step == 2)
        DrawMirrorBand(canvas, first, point);
    else
        ShowCursorCoords(point, u"1: ");
}

// Ties each command id to the function that builds its object; a further transform class needs its
// own line here.
void cmdRegisterTransforms()
{
    wndSetCmdMaker(CAD_CMD_MOVE, MakeTransform<CCmd_MOVE>);
    wndSetCmdMaker(CAD_CMD_ROTATE, MakeTransform<CCmd_ROTATE>);
    wndSetCmdMaker(CAD_CMD_SCALE, MakeTransform<CCmd_SCALE>);
    wndSetCmdMaker(CAD_CMD_MIRROR, MakeTransform<CCmd_MIRROR>);
}
