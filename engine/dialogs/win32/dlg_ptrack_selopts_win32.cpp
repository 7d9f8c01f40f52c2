// The Polar Tracking and Selection Options dialogs on Win32, on the frame: the step and distance
// boxes, the owner-drawn list of extra angles with New and Delete; the selection switches with
// their enabling, the pen mode, the colour swatches and the pick-box and grip previews.
#include "engine/dialogs/dlg_aids.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_aids_layouts.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/window/win32/wnd_canvas_gdi.h"
#include "engine/window/wnd_state.h"

#include <windows.h>
#include <commctrl.h>

#include <array>

namespace {

// Runs two dialogs on the shared frame by filling a DlgWindowPart with lambdas that work straight
// on the caller's record. The fill lambda puts the record into the controls, the command and
// message lambdas write clicks, choices and slider moves back at once, and read takes what is left
// in the text boxes. The record therefore changes while the dialog is still open, and the caller
// has to go by the result, kDlgIdOk or 0, to decide whether to keep it. The lambdas capture locals
// by reference, which holds because dlgShowFrame returns only after the dialog has ended.
bool AidChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void AidCheck(HWND dialog, int id, bool on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

void AidEnable(HWND dialog, int id, bool on)
{
    EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

// The text of the last angle added, for the next New in this process.
std::u16string& LastNewAngle()
{
    // Handed out by reference, so the New button both reads the last text and stores the next one
    // through this function. It is empty until the first angle is entered.
    static std::u16string text;
    return text;
}

// Rebuilds the whole list in index order, because drawing and Delete take the row number as the
// index of the angle. The rows carry no text; DrawAngleItem makes it when a row is painted.
// Resetting the list also drops the selection.
void FillAngleList(HWND dialog, const ZvPtrack& ptrack)
{
    SendDlgItemMessageW(dialog, kDlgPtrackListId, LB_RESETCONTENT, 0, 0);
    // The count is capped at kPtrackExtraMax, so a larger stored count adds no rows past that
    // limit, and a count of zero or less leaves the list empty.
    for (int32_t i = 0; i < std::min(ptrack.extraCount, kPtrackExtraMax); ++i)
        SendDlgItemMessageW(dialog, kDlgPtrackListId, LB_ADDSTRING, 0, i);
}

// Brings the controls in line with the two switches: the list, New and Delete follow extraOn, the
// distance box follows distOn. It has to run after each change of either.
void EnablePtrack(HWND dialog, const ZvPtrack& ptrack)
{
    for (const int id : {kDlgPtrackListId, kDlgPtrackNewId, kDlgPtrackDeleteId})
        AidEnable(dialog, id, ptrack.extraOn);
    AidEnable(dialog, kDlgPtrackDistId, ptrack.distOn);
    // The rows take their colours from extraOn when they are drawn, so the list is repainted here
    // to show the new state.
    InvalidateRect(GetDlgItem(dialog, kDlgPtrackListId), nullptr, TRUE);
}

// Paints one row of the angle list from the live record. False means the item belongs to another
// control and nothing was drawn.
bool DrawAngleItem(const DRAWITEMSTRUCT& item, const ZvPtrack& ptrack, const ZvDrwSettings& settings)
{
    if (item.CtlID != static_cast<UINT>(kDlgPtrackListId))
        return false;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    COLORREF back = RGB(255, 255, 255);
    COLORREF fore = RGB(0, 0, 0);
    // The switched-off look comes first, so a row that is still selected loses its highlight while
    // the extra angles are off.
    if (!ptrack.extraOn) {
        back = GetSysColor(COLOR_BTNFACE);
        fore = GetSysColor(COLOR_BTNTEXT);
    } else if (selected) {
        back = GetSysColor(COLOR_HIGHLIGHT);
        fore = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    const HBRUSH brush = CreateSolidBrush(back);
    FillRect(item.hDC, &item.rcItem, brush);
    DeleteObject(brush);
    // Windows sends item -1 for an empty list box that has the focus. The background is filled by
    // now, and there is no angle to look up.
    if (item.itemID == static_cast<UINT>(-1))
        return true;
    const std::u16string text = dlgPtrackAngleText(ptrack, static_cast<int32_t>(item.itemID), settings);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, fore);
    RECT at = item.rcItem;
    at.left += 2;
    DrawTextW(item.hDC, yqW(text.c_str()), static_cast<int>(text.size()), &at, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    return true;
}

// The selection options' switches: the box and the value it shows (the pick-add box shows the
// setting inverted).
struct SelBox {
    int id;
    // Returns a reference into the record, so one entry serves both ways: fill reads the value
    // through it and a click writes through it.
    bool& (*value)(WndSelOptionsRecord&);
    // Box and value are related by "not equal to inverted" in both directions. With inverted true,
    // pickAdd true shows as true != true, an empty box; ticking the box stores true != true, which
    // is false.
    bool inverted;
};
// Drives both the first filling and the clicks, so a switch listed here needs no code of its own
// in either place. Whether it is enabled is decided separately, through kSelEnabledIds.
constexpr auto kSelBoxes = std::to_array<SelBox>({
    {kDlgSelEnableId, [](WndSelOptionsRecord& r) -> bool& { return r.selectEnabled; }, false},
    {kDlgSelPickAutoId, [](WndSelOptionsRecord& r) -> bool& { return r.pickByRect; }, false},
    {kDlgSelPickDragId, [](WndSelOptionsRecord& r) -> bool& { return r.pickDrag; }, false},
    {kDlgSelPickAddId, [](WndSelOptionsRecord& r) -> bool& { return r.pickAdd; }, true},
    {kDlgSelCurLayerId, [](WndSelOptionsRecord& r) -> bool& { return r.settings.selectByLayer; }, false},
    {kDlgSelInnerId, [](WndSelOptionsRecord& r) -> bool& { return r.settings.selectInsidePolygons; }, false},
    {kDlgSelInnerFilledId, [](WndSelOptionsRecord& r) -> bool& { return r.settings.selectInsideFilledPolygons; }, false},
    {kDlgSelImageInnerId, [](WndSelOptionsRecord& r) -> bool& { return r.settings.selectInsideImages; }, false},
    {kDlgSelGripsId, [](WndSelOptionsRecord& r) -> bool& { return r.settings.gripsEnabled; }, false},
});

// The controls whose enabling is worked out again after each change. The main switch,
// kDlgSelEnableId, is not among them, so this code never disables it and selection can be turned
// back on.
constexpr auto kSelEnabledIds = std::to_array<int>({kDlgSelPickAutoId, kDlgSelPickDragId, kDlgSelPickAddId,
                                                    kDlgSelInnerId, kDlgSelInnerFilledId, kDlgSelImageInnerId,
                                                    kDlgSelCurLayerId, kDlgSelGripsId, kDlgSelColorLabelId,
                                                    kDlgSelColorButtonId, kDlgSelColor2ButtonId});

// Asks dlgSelOptionsEnabled about each listed control, so the rules stay in one place and this
// only applies them to the windows.
void EnableSelOptions(HWND dialog, const WndSelOptionsRecord& record)
{
    for (const int id : kSelEnabledIds)
        AidEnable(dialog, id, dlgSelOptionsEnabled(record, id));
    // The two selection swatches have a colour only in pen mode 0, so they are repainted in case
    // the mode has just changed.
    InvalidateRect(GetDlgItem(dialog, kDlgSelColorId), nullptr, TRUE);
    InvalidateRect(GetDlgItem(dialog, kDlgSelColor2Id), nullptr, TRUE);
}

// The range is set before the position, because a trackbar pulls a position outside its current
// range to the nearest end.
void SetSelTrack(HWND dialog, int id, int32_t position)
{
    SendDlgItemMessageW(dialog, id, TBM_SETRANGE, TRUE, MAKELPARAM(kDlgSelSizeMin, kDlgSelSizeMax));
    SendDlgItemMessageW(dialog, id, TBM_SETPOS, TRUE, position);
}

// Draws the pick-box or the grip preview centred in its control. The pick box stands on the
// window's own background in its cursor colour, as it would over the drawing; the grip stands on
// the dialog's face colour.
void PaintSelPreview(const CBaseWnd& window, const WndSelOptionsRecord& record, int id, HDC dc, const RECT& rect)
{
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    WndGdiCanvas canvas(dc, width, height);
    const int32_t cx = rect.left + width / 2;
    const int32_t cy = rect.top + height / 2;
    canvas.FillRect({rect.left, rect.top, rect.right, rect.bottom},
                    id == kDlgSelBoxPreviewId ? window.ColorBg() : GetSysColor(COLOR_BTNFACE));
    if (id == kDlgSelBoxPreviewId) {
        // The size is a half width, and the extra 1 makes the square odd so that it centres on a
        // pixel. A size of 5 runs from cx - 5 to cx + 6, which is 11 pixels.
        const int32_t half = record.pickBoxSize;
        canvas.FrameRect({cx - half, cy - half, cx + half + 1, cy + half + 1}, window.CursorColour(), false);
    } else if (id == kDlgSelGripPreviewId) {
        const int32_t half = record.gripSize;
        const WndPixelRect grip{cx - half, cy - half, cx + half + 1, cy + half + 1};
        // Filled before it is framed: both use the same rectangle, so the other order would cover
        // the border.
        canvas.FillRect(grip, record.settings.gripFillColor);
        canvas.FrameRect(grip, record.settings.gripBorderColor, false);
    }
}

// Where the Selection Options dialog was left, for the process.
DlgKeptLayout& SelOptionsKept()
{
    static DlgKeptLayout kept;
    return kept;
}

// A "..." button beside a swatch opens the swatch's chooser.
bool PressSelSwatch(HWND dialog, int id, int code)
{
    // Pairs each button with the swatch it stands for, the button first.
    constexpr std::array<std::pair<int, int>, 4> kButtons{{{kDlgSelColorButtonId, kDlgSelColorId},
                                                           {kDlgSelColor2ButtonId, kDlgSelColor2Id},
                                                           {kDlgSelGripColorButtonId, kDlgSelGripColorId},
                                                           {kDlgSelGripColor2ButtonId, kDlgSelGripColor2Id}}};
    if (code != BN_CLICKED)
        return false;
    for (const auto& [button, swatch] : kButtons)
        if (id == button) {
            // Sends the dialog the same notification a click on the swatch would give, with the
            // swatch's handle in lParam. It is posted, so it is handled after the present command
            // has returned.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(swatch, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, swatch)));
            return true;
        }
    return false;
}

} // namespace

// Edits ptrack in place and returns kDlgIdOk or 0. The switches and the angle list change as the
// user works; the step and the distance are taken in read.
intptr_t dlgShowPolarTracking(CBaseWnd& window, ZvPtrack& ptrack)
{
    const ZvDbDrawing* drawing = window.ShownDrawing();
    // A copy of the drawing's settings, or default ones when the window shows no drawing, so the
    // angles and lengths can be formatted either way.
    const ZvDrwSettings settings = drawing ? drawing->settings : ZvDrwSettings{};
    // The step as fill wrote it into the box. It lives outside the lambdas because read passes it
    // to dlgPtrackRead beside the text the box holds by then.
    std::u16string shownStep;
    DlgWindowPart part;
    part.window = &window;
    part.fill = [&](HWND dialog) {
        AidCheck(dialog, kDlgPtrackOnId, ptrack.on);
        AidCheck(dialog, kDlgPtrackExtraOnId, ptrack.extraOn);
        AidCheck(dialog, kDlgPtrackDistOnId, ptrack.distOn);
        // Clears every button with an id from the first to the last and checks one, so the ids of
        // the pair must not enclose another button.
        CheckRadioButton(dialog, kDlgPtrackAbsId, kDlgPtrackRelId, ptrack.relative ? kDlgPtrackRelId : kDlgPtrackAbsId);
        // The step is formatted with settings derived by dlgStepAngleSettings, while the distance
        // below uses the drawing's settings unchanged.
        shownStep = dlgFieldText(DlgFieldKind::Angle, ptrack.step, dlgStepAngleSettings(settings));
        dlgSetItemText(dialog, kDlgPtrackStepId, shownStep);
        dlgSetItemText(dialog, kDlgPtrackDistId, dlgFieldText(DlgFieldKind::Length, ptrack.distStep, settings));
        // This limits what the user can type; text that was set by the program is not cut by it.
        SendDlgItemMessageW(dialog, kDlgPtrackStepId, EM_LIMITTEXT, kDlgPtrackChars, 0);
        SendDlgItemMessageW(dialog, kDlgPtrackDistId, EM_LIMITTEXT, kDlgPtrackChars, 0);
        FillAngleList(dialog, ptrack);
        EnablePtrack(dialog, ptrack);
    };
    part.drawItem = [&](const DRAWITEMSTRUCT& item) { return DrawAngleItem(item, ptrack, settings); };
    part.command = [&](HWND dialog, int id, int code) {
        // Only clicks are handled. Typing in the two boxes raises other codes, which are left to
        // the frame.
        if (code != BN_CLICKED)
            return false;
        switch (id) {
        case kDlgPtrackOnId:
            // Reported when the dialog's OK takes the copy over.
            ptrack.on = AidChecked(dialog, id);
            return true;
        case kDlgPtrackExtraOnId:
            ptrack.extraOn = AidChecked(dialog, id);
            EnablePtrack(dialog, ptrack);
            return true;
        case kDlgPtrackAbsId:
        case kDlgPtrackRelId:
            CheckRadioButton(dialog, kDlgPtrackAbsId, kDlgPtrackRelId, id);
            ptrack.relative = id == kDlgPtrackRelId;
            return true;
        case kDlgPtrackDistOnId:
            ptrack.distOn = AidChecked(dialog, id);
            EnablePtrack(dialog, ptrack);
            return true;
        case kDlgPtrackNewId: {
            // A copy, so leaving the input box without a value keeps the earlier text for the next
            // New.
            std::u16string text = LastNewAngle();
            if (!dlgInputValue(window, -1, -1, yqLangText(u"DG_PSNAP_NEWANG"), yqLangText(u"DG_PSNAP_ENTER"), text,
                               kDlgPtrackNewChars))
                return true;
            // Stored before the angle is checked, so a refused text comes up again at the next New
            // and can be corrected.
            LastNewAngle() = text;
            const std::u16string message = dlgPtrackAddAngle(ptrack, text, settings);
            // An empty message means the angle was taken, and only then does the list need
            // rebuilding.
            if (!message.empty())
                yqMessageBox(reinterpret_cast<YqWindowRef>(dialog), message, wndState().messageCaption,
                             kMbOk | kMbIconWarning);
            else
                FillAngleList(dialog, ptrack);
            return true;
        }
        case kDlgPtrackDeleteId: {
            const LRESULT selected = SendDlgItemMessageW(dialog, kDlgPtrackListId, LB_GETCURSEL, 0, 0);
            // With no row selected the list answers LB_ERR, which is -1 and must not reach
            // RemoveAngle as an index. The list is rebuilt only when an angle was really removed.
            if (selected != LB_ERR && ptrack.RemoveAngle(static_cast<int32_t>(selected)))
                FillAngleList(dialog, ptrack);
            return true;
        }
        default:
            return false;
        }
    };
    part.read = [&](HWND dialog) {
        const std::optional<std::u16string_view> refused =
            dlgPtrackRead(ptrack, dlgItemText(dialog, kDlgPtrackStepId), shownStep,
                          dlgItemText(dialog, kDlgPtrackDistId), settings);
        if (!refused)
            return true;
        // The refusal is the key of the field's name. The distance key leads to the distance box
        // and any other key to the step box; returning false then reports the values as not taken.
        dlgNameRefusedField(dialog, *refused == u"DG_PSNAP_DIST" ? kDlgPtrackDistId : kDlgPtrackStepId, *refused);
        return false;
    };
    return dlgShowFrame(kDlgPtrackLayout, dlgOwnerOf(window), part) == kDlgIdOk ? kDlgIdOk : 0;
}

// Edits the record in place and returns kDlgIdOk or 0. Only the grip limit waits for read; the
// switches, the pen mode, the colours and the sizes are stored as they change.
intptr_t dlgShowSelectionOptions(CBaseWnd& window, WndSelOptionsRecord& record)
{
    // The swatchChosen hook gets no dialog handle, so fill leaves it here. It is null until then.
    HWND shown = nullptr;
    DlgWindowPart part;
    part.window = &window;
    part.kept = &SelOptionsKept();
    part.fill = [&](HWND dialog) {
        shown = dialog;
        // These two controls have no entry in kSelBoxes and are kept out of sight.
        ShowWindow(GetDlgItem(dialog, kDlgSelPickFirstId), SW_HIDE);
        ShowWindow(GetDlgItem(dialog, kDlgSelUnselectId), SW_HIDE);
        SetSelTrack(dialog, kDlgSelBoxSizeId, record.pickBoxSize);
        SetSelTrack(dialog, kDlgSelGripSizeId, record.gripSize);
        const HWND combo = GetDlgItem(dialog, kDlgSelPenModeId);
        // The order matters: the position in the list is the stored pen mode, 0 for the first text
        // and 1 for the second.
        for (const std::u16string_view key : {u"DG_SEL_PENCOLOR", u"DG_SEL_PENBYENT"}) {
            const std::u16string text(yqLangText(key));
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(text.c_str())));
        }
        // A stored mode other than 1 shows as the first entry, the same rule the command uses when
        // it stores the choice.
        SendMessageW(combo, CB_SETCURSEL, record.settings.selectionPenMode == 1 ? 1 : 0, 0);
        for (const SelBox& box : kSelBoxes)
            AidCheck(dialog, box.id, box.value(record) != box.inverted);
        // TRUE asks for a signed number, so a negative limit shows with its minus sign in spite of
        // the cast.
        SetDlgItemInt(dialog, kDlgSelGripLimitId, static_cast<UINT>(record.settings.gripsLimit), TRUE);
        SendDlgItemMessageW(dialog, kDlgSelGripLimitId, EM_LIMITTEXT, kDlgIntegerChars, 0);
        EnableSelOptions(dialog, record);
    };
    part.command = [&](HWND dialog, int id, int code) {
        if (PressSelSwatch(dialog, id, code))
            return true;
        // Tested before the click filter below, because a combo box reports its choice with a code
        // of its own. No selection gives -1, which is stored as mode 0.
        if (id == kDlgSelPenModeId && code == CBN_SELCHANGE) {
            const LRESULT mode = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
            record.settings.selectionPenMode = mode == 1 ? 1 : 0;
            EnableSelOptions(dialog, record);
            return true;
        }
        if (code != BN_CLICKED)
            return false;
        for (const SelBox& box : kSelBoxes)
            if (box.id == id) {
                box.value(record) = AidChecked(dialog, id) != box.inverted;
                EnableSelOptions(dialog, record);
                return true;
            }
        return false;
    };
    // No value means no colour to show. That is the answer for the two selection colours outside
    // pen mode 0; the grip colours are given in both modes.
    part.swatch = [&](int id) -> std::optional<uint32_t> {
        const bool penColours = record.settings.selectionPenMode == 0;
        switch (id) {
        case kDlgSelColorId:
            return penColours ? std::optional<uint32_t>(record.settings.selectionColor) : std::nullopt;
        case kDlgSelColor2Id:
            return penColours ? std::optional<uint32_t>(record.settings.selectionColor2) : std::nullopt;
        case kDlgSelGripColorId:
            return record.settings.gripFillColor;
        case kDlgSelGripColor2Id:
            return record.settings.gripBorderColor;
        default:
            return std::nullopt;
        }
    };
    part.swatchChosen = [&](int id, uint32_t colour) {
        switch (id) {
        case kDlgSelColorId:
            record.settings.selectionColor = colour;
            break;
        case kDlgSelColor2Id:
            record.settings.selectionColor2 = colour;
            break;
        case kDlgSelGripColorId:
            record.settings.gripFillColor = colour;
            break;
        case kDlgSelGripColor2Id:
            record.settings.gripBorderColor = colour;
            break;
        // Leaves without the repaint below, since no colour was stored.
        default:
            return;
        }
        // The grip preview uses two of these colours. No erase is asked for, because
        // PaintSelPreview fills the whole area itself.
        if (shown)
            InvalidateRect(GetDlgItem(shown, kDlgSelGripPreviewId), nullptr, FALSE);
    };
    part.paint = [&](int id, HDC dc, const RECT& rect) { PaintSelPreview(window, record, id, dc, rect); };
    // The trackbars report to the dialog with WM_HSCROLL and not as commands, so they are caught
    // here; other messages go back unanswered.
    part.message = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message != WM_HSCROLL)
            return std::nullopt;
        // Both positions are read whichever slider moved. They come from the controls because
        // wParam carries a position only for some of the scroll codes.
        record.pickBoxSize = static_cast<int32_t>(SendDlgItemMessageW(dialog, kDlgSelBoxSizeId, TBM_GETPOS, 0, 0));
        record.gripSize = static_cast<int32_t>(SendDlgItemMessageW(dialog, kDlgSelGripSizeId, TBM_GETPOS, 0, 0));
        InvalidateRect(GetDlgItem(dialog, kDlgSelBoxPreviewId), nullptr, FALSE);
        InvalidateRect(GetDlgItem(dialog, kDlgSelGripPreviewId), nullptr, FALSE);
        return TRUE;
    };
    part.read = [&](HWND dialog) {
        const std::optional<std::u16string_view> refused =
            dlgSelOptionsRead(record, dlgItemText(dialog, kDlgSelGripLimitId));
        if (refused)
            dlgNameRefusedField(dialog, kDlgSelGripLimitId, *refused);
        return !refused;
    };
    return dlgShowFrame(kDlgSelLayout, dlgOwnerOf(window), part) == kDlgIdOk ? kDlgIdOk : 0;
}
