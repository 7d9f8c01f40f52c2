// ATEXT: texts along an arc from their dialog, with the centre, radius, position angle and height
// picked or typed where the dialog asks for it.
#include "engine/commands/cmd_text.h"

#include "engine/commands/cmd_figures.h"
#include "engine/commands/cmd_text_figures.h"
#include "engine/database/db_factory_codes.h"
#include "engine/entities/ent_arctext.h"
#include "engine/geometry/ge_angle.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cmath>

namespace {

// Leads an arc text from its dialog through up to four picks: centre, radius, angle and height, in
// that order. Clicks and typed values change the hidden preview and clear their entries in
// pending; mouse moves change the preview but leave pending alone. Radius and angle are measured
// from the centre, and the height from the base point on the arc, so the order must hold. When
// radius and angle are both open, one point settles them together. The run completes as soon as no
// entry is left.
constexpr int32_t kATextCircleSegments = 32;

} // namespace

CCmd_ATEXT::CCmd_ATEXT(CBaseWnd& ownerWindow, const WndCmdEntry& entry) : CCmdTextFrame(ownerWindow, entry) {}

ZvDbArcText* CCmd_ATEXT::Text() const
{
    return dynamic_cast<ZvDbArcText*>(Preview());
}

bool CCmd_ATEXT::PreviewBlank() const
{
    const ZvDbArcText* text = Text();
    return !text || cmdTextIsBlank(text->Text());
}

void CCmd_ATEXT::ApplyRemembered()
{
    // As in TEXT, this relies on MakePreview having checked rememberedText and created a preview
    // of this type.
    ZvDbArcText* text = Text();
    text->SetText(*rememberedText);
    text->SetRadius(radius);
    text->SetAngle(angle);
    text->SetHeight(height);
    text->SetAlign(align);
    text->SetWidthScale(widthScale);
    text->SetClockwise(clockwise);
}

bool CCmd_ATEXT::Start(int32_t)
{
    return StartWith(kEntTypeArcText);
}

bool CCmd_ATEXT::RunDialog()
{
    CmdArcTextDialogRecord record{nullptr, BoxesToShow<4>()};
    // An empty string is taken here; the run then adds nothing.
    ZvDbArcText* const text = OpenDialog(kCmdArcTextDialog, record, [this] { return Text(); }, false);
    if (!text)
        return false;
    RememberShared(*text);
    radius = text->Radius();
    // Remembered as the dialog left it; a typed negative height later in the run turns only the
    // preview.
    clockwise = text->IsClockwise();
    return TakeBoxes(record.onScreen, text->Center(), kArcTextPickCentre);
}

// Callers must have settled both radius and angle, since the base point depends on the two. OnText
// keeps to this: it takes a typed radius only when the angle is not open, and asks for the radius
// before a lone angle.
void CCmd_ATEXT::AfterArcValue()
{
    if (!pending[kArcTextPickHeight]) {
        Complete();
        return;
    }
    const CGePoint base = Text()->GetAnglePoint();
    window->SetLastPoint(&base);
}

// A typed -2.5 gives height 2.5 read counter-clockwise, while a positive value leaves the
// direction as it is. The height is the last value in the order, so the run completes here.
void CCmd_ATEXT::TakeHeight(double value)
{
    ZvDbArcText* text = Text();
    // A negative height reads the text counter-clockwise.
    if (value < 0.0)
        text->SetClockwise(false);
    text->SetHeight(std::abs(value));
    pending[kArcTextPickHeight] = false;
    Complete();
}

void CCmd_ATEXT::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbArcText* text = Text();
    if (!text || step != 1)
        return;
    const CGePoint centre = text->Center();
    // If other values are still open, the new centre becomes the last point for them; otherwise
    // this click ends the run.
    if (pending[kArcTextPickCentre]) {
        text->SetCenter(point);
        pending[kArcTextPickCentre] = false;
        if (AnyPending())
            window->SetLastPoint(&point);
        else
            Complete();
        return;
    }
    // With both open, a centre at (0, 0) and a click at (3, 4) give radius 5 and the direction
    // towards the click at once. With one open, the other keeps its value from the dialog.
    if (pending[kArcTextPickRadius] || pending[kArcTextPickAngle]) {
        // A click on the centre gives neither a radius nor a direction, so the pick stays open.
        if (point == centre)
            return;
        if (pending[kArcTextPickRadius])
            text->SetRadius(geDistance(centre, point));
        if (pending[kArcTextPickAngle])
            text->SetAngle(geAngle(centre, point));
        pending[kArcTextPickRadius] = false;
        pending[kArcTextPickAngle] = false;
        AfterArcValue();
        return;
    }
    if (pending[kArcTextPickHeight]) {
        // Measured from the base point on the arc, not from the centre; a click on that point is
        // ignored.
        const double h = geDistance(text->GetAnglePoint(), point);
        if (h > 0.0)
            TakeHeight(h);
        return;
    }
    window->RestoreBackBuffer();
}

void CCmd_ATEXT::OnText(std::u16string_view typed)
{
    ZvDbArcText* text = Text();
    if (!text || step != 1)
        return;
    double number = 0.0;
    // A single number could not settle radius and angle together, so while both are open the typed
    // text is read as a point.
    if (pending[kArcTextPickCentre] || (pending[kArcTextPickRadius] && pending[kArcTextPickAngle])) {
        OnTextPoint(typed);
        return;
    }
    if (pending[kArcTextPickRadius]) {
        // SetRadius runs only for a number above zero and may still refuse it; in either case the
        // radius stays pending.
        if (!wndParseNumberInput(typed, number) || !(number > 0.0) || !text->SetRadius(number))
            return;
        pending[kArcTextPickRadius] = false;
        AfterArcValue();
        return;
    }
    if (pending[kArcTextPickAngle]) {
        if (!cmdReadDirection(typed, DrawingSettings(), number))
            return;
        text->SetAngle(number);
        pending[kArcTextPickAngle] = false;
        AfterArcValue();
        return;
    }
    // Unlike a typed height in TEXT, a negative number is accepted, because its sign carries the
    // reading direction. Zero and infinite values are refused.
    if (pending[kArcTextPickHeight] && wndParseNumberInput(typed, number) && number != 0.0 && std::isfinite(number))
        TakeHeight(number);
}

void CCmd_ATEXT::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    ZvDbArcText* text = Text();
    ZvWindow* drawingWindow = DrawingWindow();
    if (!text || !drawingWindow || step != 1)
        return;
    const CGePoint centre = text->Center();
    std::u16string shown;
    if (pending[kArcTextPickCentre]) {
        text->SetCenter(point);
        shown = u"C: " + FormatLength(point.x) + u", " + FormatLength(point.y);
    } else if (pending[kArcTextPickRadius] || pending[kArcTextPickAngle]) {
        // Leaves before anything is drawn, because the centre gives no direction to show.
        if (point == centre)
            return;
        if (pending[kArcTextPickRadius]) {
            text->SetRadius(geDistance(centre, point));
            shown = u"R=" + FormatLength(text->Radius());
        }
        if (pending[kArcTextPickAngle]) {
            text->SetAngle(geAngle(centre, point));
            // With radius and angle both open the label holds the two values, parted by two
            // spaces; with the angle alone it starts at "A=".
            shown += (shown.empty() ? u"A=" : u"  A=") + FormatAngle(text->Angle());
        }
    } else if (pending[kArcTextPickHeight]) {
        if (const double h = geDistance(text->GetAnglePoint(), point); h > 0.0)
            text->SetHeight(h);
        shown = u"H=" + FormatLength(text->EffHeight());
    } else {
        return;
    }
    text->Update();
    drawingWindow->DrawTempEntity(*text, canvas);
    wndDrawCross(*window, canvas, text->Center(), 2);
    CGeCircle circle;
    // Built from the preview's current centre and radius, so the guide circle follows the cursor
    // while either is being picked.
    wndSetCircleRec(text->Center(), text->Radius(), circle);
    wndDrawCircle(*window, canvas, circle, kATextCircleSegments);
    window->SetCursorText(shown.c_str());
}

std::unique_ptr<CBaseCmd> cmdMakeArcText(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_ATEXT>(window, entry);
}
