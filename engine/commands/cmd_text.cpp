// The dialog-driven text commands' shared run, and TEXT: single-line texts placed by one point
// with height and rotation, or by two points for the aligned and fit alignments.
#include "engine/commands/cmd_text.h"

#include "engine/commands/cmd_figures.h"
#include "engine/commands/cmd_text_figures.h"
#include "engine/database/db_block.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_text.h"
#include "engine/geometry/ge_angle.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_window.h"

#include <algorithm>

// Carries a text command from its dialog to a committed entity, working on a hidden preview
// throughout. StartWith makes the preview and runs the derived class's dialog, whose ticked boxes
// become entries of pending. Clicks and typed values then change the preview and clear those
// entries, while mouse moves only try values out on it. step chooses how input is read: 1 for the
// ordinary picks, 11, 13 and 12 for the two-point alignments of TEXT. Complete sets done, and
// Finish commits the preview only when done is set and its string is not blank.
CCmdTextFrame::CCmdTextFrame(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

// An existing preview is kept as it is, so remembered values never overwrite one already in work.
// rememberedText is empty until a dialog has been confirmed, and until then a new preview keeps
// the defaults it was created with.
bool CCmdTextFrame::MakePreview(uint16_t typeCode)
{
    if (Preview())
        return true;
    ZvWindow* drawingWindow = DrawingWindow();
    if (!drawingWindow || !drawingWindow->Block())
        return false;
    if (!BeginPreview(drawingWindow->Block()->NewEntity(typeCode, true)))
        return false;
    if (rememberedText)
        ApplyRemembered();
    return true;
}

bool CCmdTextFrame::StartWith(uint16_t typeCode)
{
    // The object keeps its fields between runs, so a done left from a completed run would let
    // Finish commit a run that was cancelled.
    done = false;
    window->AcceptNextClick();
    pending = {};
    if (!MakePreview(typeCode))
        return false;
    window->SetPrompt(GetCaption());
    // On false the run has already been ended, by Cancelled or by Complete, so there is nothing to
    // undo here.
    if (!RunDialog())
        return false;
    return true;
}

bool CCmdTextFrame::AnyPending() const
{
    return std::ranges::any_of(pending, [](bool pick) { return pick; });
}

void CCmdTextFrame::Complete()
{
    // Set before the run is ended, because Finish commits only when it finds done set.
    done = true;
    EndOnRButtonDown();
}

bool CCmdTextFrame::Cancelled()
{
    EndOnRButtonDown();
    return false;
}

void CCmdTextFrame::AwaitPicks(int32_t firstStep, const CGePoint& known, bool knownIsLast)
{
    // When the dialog has already fixed the position or centre, that point becomes the last point,
    // as if it had just been picked. Otherwise the last point stays untouched until the first
    // click.
    step = firstStep;
    if (knownIsLast)
        window->SetLastPoint(&known);
    window->Redraw();
    window->Focus();
}

// With step above 0 the dialog opens with the boxes of the picks still to make, not the remembered
// ones. The result can be ignored, since RunDialog ends the run itself when it returns false.
void CCmdTextFrame::OnRButtonDown(const CGePoint&, const WndPixel&, bool, bool)
{
    // The string and the options may change in the middle of a run; Cancel ends it.
    RunDialog();
}

void CCmdTextFrame::Finish()
{
    ZvDbEntity* text = Preview();
    if (text && done && !PreviewBlank())
        CommitPreview();
    FinishRun();
    window->Redraw();
    window->Focus();
}

CCmd_TEXT::CCmd_TEXT(CBaseWnd& ownerWindow, const WndCmdEntry& entry) : CCmdTextFrame(ownerWindow, entry) {}

ZvDbText* CCmd_TEXT::Text() const
{
    // Null both without a preview and when the preview is another kind of entity, so the input
    // handlers test it first.
    return dynamic_cast<ZvDbText*>(Preview());
}

bool CCmd_TEXT::PreviewBlank() const
{
    // A missing preview counts as blank. OpenDialog then goes round once more, finds no text and
    // ends the run as cancelled.
    const ZvDbText* text = Text();
    return !text || cmdTextIsBlank(text->Text());
}

void CCmd_TEXT::ApplyRemembered()
{
    // Needs a value in rememberedText and a preview of this type; MakePreview calls it only after
    // checking the first and creating the second.
    ZvDbText* text = Text();
    text->SetText(*rememberedText);
    text->SetHeight(height);
    text->SetAngle(angle);
    text->SetAlign(align);
    text->SetWidthScale(widthScale);
    text->SetOblique(oblique);
    text->SetUpsideDown(upsideDown);
    text->SetBackward(backward);
}

bool CCmd_TEXT::Start(int32_t)
{
    return StartWith(kEntTypeText);
}

bool CCmd_TEXT::RunDialog()
{
    CmdTextDialogRecord record{nullptr, BoxesToShow<3>()};
    ZvDbText* const text = OpenDialog(kCmdTextDialog, record, [this] { return Text(); }, true);
    if (!text)
        return false;
    // The values are remembered here, from the confirmed dialog. What is picked afterwards reaches
    // the next run only if the dialog is confirmed again during this one.
    RememberShared(*text);
    oblique = text->EffOblique();
    upsideDown = text->IsUpsideDown();
    backward = text->IsBackward();
    if (align != kTextAlignAligned && align != kTextAlignFit)
        return TakeBoxes(record.onScreen, text->Position(), kTextPickPosition);
    // The second point is always picked; the rotation follows from the two points.
    pending = {};
    // pending has no entry for the second point, so AnyPending cannot tell when these alignments
    // are finished; step 12 calls Complete itself.
    pending[kTextPickPosition] = record.onScreen[kTextPickPosition];
    // An aligned text gets its height from the distance of its two points, so a ticked height box
    // is not followed.
    pending[kTextPickHeight] = record.onScreen[kTextPickHeight] && align != kTextAlignAligned;
    // The boxes are remembered as ticked, including a height box that the aligned case has just
    // dropped.
    std::copy(record.onScreen.begin(), record.onScreen.end(), rememberedPicks.begin());
    // With the fit alignment and both position and height ticked, the steps run 11, 13, 12. With
    // the position unticked the run starts at 12, and the dialog's position serves as the first
    // point.
    AwaitPicks(pending[kTextPickPosition] ? 11 : 12, text->Position(), !pending[kTextPickPosition]);
    return true;
}

// Leaves ending the run to the caller: in step 1 the height may be the last value, while step 13
// still needs the second point.
void CCmd_TEXT::TakeHeight(double value)
{
    Text()->SetHeight(value);
    pending[kTextPickHeight] = false;
}

void CCmd_TEXT::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbText* text = Text();
    if (!text)
        return;
    switch (step) {
    case 1:
        // One click settles one value, in the fixed order position, height, rotation. The later
        // two are measured from the position, so it has to be settled first.
        if (pending[kTextPickPosition]) {
            text->SetPos(point);
            pending[kTextPickPosition] = false;
            if (AnyPending()) {
                window->SetLastPoint(&point);
                window->RestoreBackBuffer();
            }
        } else if (pending[kTextPickHeight]) {
            // A pick on the position gives no height.
            const double h = geDistance(text->Position(), point);
            if (h <= 0.0)
                return;
            TakeHeight(h);
        } else if (pending[kTextPickRotation]) {
            text->SetAngle(geAngle(text->Position(), point));
            pending[kTextPickRotation] = false;
        } else {
            window->RestoreBackBuffer();
            return;
        }
        // Shared end of the three picks above: the click that clears the last entry completes the
        // run.
        if (!AnyPending())
            Complete();
        return;
    case 11:
        text->SetPos(point);
        window->SetLastPoint(&point);
        step = pending[kTextPickHeight] ? 13 : 12;
        return;
    case 13: {
        const double h = geDistance(text->Position(), point);
        if (h <= 0.0)
            return;
        TakeHeight(h);
        step = 12;
        return;
    }
    case 12:
        text->SetFitPoint(point);
        Complete();
        return;
    default:
        return;
    }
}

void CCmd_TEXT::OnText(std::u16string_view typed)
{
    ZvDbText* text = Text();
    if (!text)
        return;
    double number = 0.0;
    switch (step) {
    case 1:
        if (pending[kTextPickPosition]) {
            OnTextPoint(typed);
        } else if (pending[kTextPickHeight]) {
            // Written as a negated comparison so that a NaN is refused along with zero and
            // negative numbers. The height then stays pending and can be entered again.
            if (!wndParseNumberInput(typed, number) || !(number > 0.0))
                return;
            TakeHeight(number);
            // The position was settled before a height is accepted, so the rotation is the only
            // value that can still be open.
            if (!pending[kTextPickRotation])
                Complete();
        } else if (pending[kTextPickRotation]) {
            if (!cmdReadDirection(typed, DrawingSettings(), number))
                return;
            text->SetAngle(number);
            pending[kTextPickRotation] = false;
            Complete();
        }
        return;
    case 11:
    case 12:
        OnTextPoint(typed);
        return;
    case 13:
        if (wndParseNumberInput(typed, number) && number > 0.0) {
            TakeHeight(number);
            step = 12;
        }
        return;
    default:
        return;
    }
}

void CCmd_TEXT::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    ZvDbText* text = Text();
    ZvWindow* drawingWindow = DrawingWindow();
    if (!text || !drawingWindow)
        return;
    // Read before the preview is moved; the height, rotation and second point are measured from
    // it.
    const CGePoint at = text->Position();
    std::u16string shown;
    switch (step) {
    case 1:
        if (pending[kTextPickPosition]) {
            text->SetPos(point);
            shown = FormatLength(point.x) + u", " + FormatLength(point.y);
        } else if (pending[kTextPickHeight]) {
            // With the cursor on the position the preview keeps its last height, and the label
            // shows that one.
            if (const double h = geDistance(at, point); h > 0.0)
                text->SetHeight(h);
            shown = u"H=" + FormatLength(text->EffHeight());
        } else if (pending[kTextPickRotation]) {
            text->SetAngle(geAngle(at, point));
            shown = u"A=" + FormatAngle(text->Angle());
        } else {
            return;
        }
        // While the position itself follows the cursor there is no fixed point to draw a line
        // from.
        if (!pending[kTextPickPosition]) {
            wndDrawLine(*window, canvas, at, point);
            wndDrawCross(*window, canvas, at, 2);
        }
        break;
    case 11:
        text->SetPos(point);
        shown = u"1: " + FormatLength(point.x) + u", " + FormatLength(point.y);
        break;
    case 13:
        if (const double h = geDistance(at, point); h > 0.0)
            text->SetHeight(h);
        shown = u"H=" + FormatLength(text->EffHeight());
        wndDrawLine(*window, canvas, at, point);
        break;
    case 12:
        text->SetFitPoint(point);
        // The label below reads the width or height that results from the new second point, so the
        // text is updated before it is built and not only before drawing.
        text->Update();
        shown = u"2: " + FormatLength(point.x) + u", " + FormatLength(point.y) + u" [ A=" +
                FormatAngle(geAngle(at, point)) +
                (align == kTextAlignFit ? u"  W=" + FormatLength(text->EffWidth())
                                        : u"  H=" + FormatLength(text->EffHeight())) +
                u" ]";
        wndDrawLine(*window, canvas, at, point);
        break;
    default:
        return;
    }
    text->Update();
    drawingWindow->DrawTempEntity(*text, canvas);
    window->SetCursorText(shown.c_str());
}

std::unique_ptr<CBaseCmd> cmdMakeText(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_TEXT>(window, entry);
}
