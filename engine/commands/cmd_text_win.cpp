// WTEXT: window texts in the current text style's TrueType font, from their dialog, with the
// position, height and rotation picked where the dialog asks for it.
#include "engine/commands/cmd_text.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_textwin.h"
#include "engine/geometry/ge_angle.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>

namespace {

// Runs the window text command, which is refused unless the drawing's current text style is a
// TrueType one; a missing window, drawing or style counts as not TrueType. After that check the
// shared frame makes the preview and opens the dialog, and the ticked values are picked in the
// order position, height, rotation. Clicks settle a value and clear its entry in pending, while
// mouse moves only try it out on the preview. The click that clears the last entry completes the
// run.
bool CurrentStyleIsTrueType(const ZvWindow* window)
{
    ZvDbDrawing* drawing = window ? window->GetDrawing() : nullptr;
    if (!drawing)
        return false;
    const auto* style = dynamic_cast<const ZvDbTextStyle*>(drawing->TextStyles().CurrentRecord());
    return style && style->FontKind() == kTStyleKindTrueType;
}

} // namespace

CCmd_TEXTW::CCmd_TEXTW(CBaseWnd& ownerWindow, const WndCmdEntry& entry) : CCmdTextFrame(ownerWindow, entry) {}

ZvDbTextWin* CCmd_TEXTW::Text() const
{
    return dynamic_cast<ZvDbTextWin*>(Preview());
}

bool CCmd_TEXTW::PreviewBlank() const
{
    const ZvDbTextWin* text = Text();
    // The entity judges its own string here, where the other two dialog commands use
    // cmdTextIsBlank.
    return !text || text->IsBlank();
}

void CCmd_TEXTW::ApplyRemembered()
{
    ZvDbTextWin* text = Text();
    text->StoreText(*rememberedText);
    text->SetHeight(height);
    // Angles are brought into the normal range before StoreAngle, here as well as in the click and
    // mouse move handlers.
    text->StoreAngle(geNormAngle(angle));
    text->StoreAlign(align);
    text->StoreWidthScale(widthScale);
}

bool CCmd_TEXTW::Start(int32_t)
{
    // Checked before StartWith, so a refused start neither makes a preview nor opens the dialog.
    if (!CurrentStyleIsTrueType(DrawingWindow())) {
        window->AskMessageBox(yqLangText(u"TEXT_NOTTFONT"), wndState().messageCaption, kMbOk | kMbIconError);
        window->Focus();
        return false;
    }
    return StartWith(kEntTypeTextWin);
}

bool CCmd_TEXTW::RunDialog()
{
    CmdTextWinDialogRecord record{nullptr, BoxesToShow<3>()};
    // A blank string is refused, so the dialog comes back until it holds some text or is
    // cancelled.
    ZvDbTextWin* const text = OpenDialog(kCmdTextWinDialog, record, [this] { return Text(); }, true);
    if (!text)
        return false;
    RememberShared(*text);
    // When no box is ticked the run is already complete and this returns false, which also makes
    // Start return false.
    return TakeBoxes(record.onScreen, text->Position(), kTextPickPosition);
}

void CCmd_TEXTW::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbTextWin* text = Text();
    if (!text || step != 1)
        return;
    // The height and rotation are measured from the position, so it is settled first, and one
    // click never settles two values.
    if (pending[kTextPickPosition]) {
        text->StorePos(point);
        pending[kTextPickPosition] = false;
        // The last point is of use only when a height or rotation is still to be measured from it.
        if (AnyPending()) {
            window->SetLastPoint(&point);
            window->RestoreBackBuffer();
        }
    } else if (pending[kTextPickHeight]) {
        // With the position at (0, 0), a click at (3, 4) gives height 5. A click on the position
        // itself leaves the height open.
        const double h = geDistance(text->Position(), point);
        if (h <= 0.0)
            return;
        text->SetHeight(h);
        pending[kTextPickHeight] = false;
    } else if (pending[kTextPickRotation]) {
        text->StoreAngle(geNormAngle(geAngle(text->Position(), point)));
        pending[kTextPickRotation] = false;
    } else {
        window->RestoreBackBuffer();
        return;
    }
    // One test serves the three picks, whichever of them the dialog left as the last.
    if (!AnyPending())
        Complete();
}

void CCmd_TEXTW::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    ZvDbTextWin* text = Text();
    ZvWindow* drawingWindow = DrawingWindow();
    if (!text || !drawingWindow || step != 1)
        return;
    // Taken before StorePos can move the text; the later picks measure and draw from this point.
    const CGePoint at = text->Position();
    if (pending[kTextPickPosition]) {
        text->StorePos(point);
    } else if (pending[kTextPickHeight]) {
        // With the cursor on the position the preview keeps the last height it had.
        if (const double h = geDistance(at, point); h > 0.0)
            text->SetHeight(h);
    } else if (pending[kTextPickRotation]) {
        text->StoreAngle(geNormAngle(geAngle(at, point)));
    } else {
        return;
    }
    // The line and cross mark the settled position, so they are left out while the text itself
    // follows the cursor.
    if (!pending[kTextPickPosition]) {
        wndDrawLine(*window, canvas, at, point);
        wndDrawCross(*window, canvas, at, 2);
    }
    // Brings the text up to date with the value just stored before it is drawn.
    text->Update();
    drawingWindow->DrawTempEntity(*text, canvas);
}

std::unique_ptr<CBaseCmd> cmdMakeTextWin(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_TEXTW>(window, entry);
}
