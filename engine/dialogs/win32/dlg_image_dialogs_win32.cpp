// Insert Image, Img Pos and Image Resolution on the frame. Insert Image keeps the two resolution
// boxes in step as either is typed; Image Resolution rewrites every other box after each typed
// value; fields that do not read keep the dialog open.
#include "engine/dialogs/dlg_image_dialogs.h"

#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

#include <array>

namespace {

// Reads the fields with a decimal comma taken as a point; names the first refused one.
template <class Data>
bool ImgReadFields(HWND dialog, std::span<const DlgNumberField<Data>> fields, Data& data)
{
    // The field reader answers with the label key of the first field it refuses, or with nothing
    // when all were read. Default settings are passed, so the drawing's own settings have no part
    // in how these numbers are read.
    const std::optional<std::u16string_view> refused = dlgReadFields<Data>(
        fields, data, [dialog](int32_t id) { return dlgImageDecimalPoint(dlgItemText(dialog, id)); }, ZvDrwSettings{});
    if (!refused)
        return true;
    // Only the label key comes back, so the table is searched for the control that carries it,
    // which is then named to the user.
    for (const DlgNumberField<Data>& f : fields)
        if (f.labelKey == *refused) {
            dlgNameRefusedField(dialog, f.controlId, f.labelKey);
            break;
        }
    // As the read callback's answer, false refuses OK.
    return false;
}

// A value to be picked on the screen cannot be typed: each flag disables its own pair of boxes.
// Called on filling and after each click on either check box.
void IimEnable(HWND dialog, const DlgInsertImageData& data)
{
    EnableWindow(GetDlgItem(dialog, kDlgIimXId), !data.pointOnScreen);
    EnableWindow(GetDlgItem(dialog, kDlgIimYId), !data.pointOnScreen);
    EnableWindow(GetDlgItem(dialog, kDlgIimDpiId), !data.scaleOnScreen);
    EnableWindow(GetDlgItem(dialog, kDlgIimPerMmId), !data.scaleOnScreen);
}

// Pairs each resolution field with its edit box. Filling, showing and the search for a typed box
// all go through this table, so a new field must be entered here to take part.
constexpr std::array<std::pair<DlgIresField, int32_t>, 5> kIresFieldIds{{
    {DlgIresField::Pixel, kDlgIresPixelId},
    {DlgIresField::Columns, kDlgIresColumnsId},
    {DlgIresField::Rows, kDlgIresRowsId},
    {DlgIresField::Width, kDlgIresWidthId},
    {DlgIresField::Height, kDlgIresHeightId},
}};

// Every box but the one typed shows the state; the method list is enabled while the counts differ
// from the image's own.
void IresShow(HWND dialog, const DlgImageResState& state, int32_t typedId)
{
    // Setting an edit box's text sends EN_CHANGE at once. The guard marks these writes as filling;
    // without it each one would be taken for typing and start another recalculation.
    const DlgFrameFill filling(dialog);
    // The typed box is left alone, since rewriting it would reformat a half-typed number and move
    // the caret. Callers pass 0 to have all five boxes written.
    for (const auto& [field, id] : kIresFieldIds)
        if (id != typedId)
            dlgSetItemText(dialog, id, dlgImageResFieldText(state, field));
    const BOOL methods = dlgImageResMethodEnabled(state) ? TRUE : FALSE;
    EnableWindow(GetDlgItem(dialog, kDlgIresMethodLabelId), methods);
    EnableWindow(GetDlgItem(dialog, kDlgIresMethodId), methods);
}

} // namespace

// Works on the caller's data directly: the check boxes change it on each click, the number fields
// when the dialog is read. The result is kDlgIdOk or 0, whatever other code the frame ends with.
intptr_t dlgShowInsertImage(CBaseWnd& window, DlgInsertImageData& data)
{
    DlgWindowPart part;
    part.window = &window;
    part.kept = &dlgInsertImageKept();
    part.fill = [&data](HWND dialog) {
        dlgSetItemText(dialog, kDlgIimNameId, data.name);
        dlgSetItemText(dialog, kDlgIimPathId, data.path);
        CheckDlgButton(dialog, kDlgIimPointScreenId, data.pointOnScreen ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kDlgIimScaleScreenId, data.scaleOnScreen ? BST_CHECKED : BST_UNCHECKED);
        dlgSetItemText(dialog, kDlgIimXId, dlgNumberText(data.x, 3));
        dlgSetItemText(dialog, kDlgIimYId, dlgNumberText(data.y, 3));
        // The second resolution box is worked out from the text of the first, not from data.dpi,
        // so the two agree as shown, after rounding to three decimals.
        const std::u16string dpi = dlgNumberText(data.dpi, 3);
        dlgSetItemText(dialog, kDlgIimDpiId, dpi);
        dlgSetItemText(dialog, kDlgIimPerMmId, dlgInsertImagePerMmText(dpi));
        // EM_LIMITTEXT restrains only what the user types; text already set is not cut.
        for (const int32_t id : {kDlgIimXId, kDlgIimYId, kDlgIimDpiId, kDlgIimPerMmId})
            SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, kDlgCoordChars, 0);
        IimEnable(dialog, data);
    };
    part.command = [&data](HWND dialog, int id, int code) {
        // The check box has already changed its own state when the click arrives, so it is read
        // back here. The conditional yields a reference, and the assignment goes to the flag that
        // belongs to the clicked box.
        if (code == BN_CLICKED && (id == kDlgIimPointScreenId || id == kDlgIimScaleScreenId)) {
            const bool on = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
            (id == kDlgIimPointScreenId ? data.pointOnScreen : data.scaleOnScreen) = on;
            IimEnable(dialog, data);
            return true;
        }
        // Only the opposite box is rewritten, so the one being typed keeps its text and caret. The
        // data itself is not touched until the read callback.
        if (code == EN_CHANGE && (id == kDlgIimDpiId || id == kDlgIimPerMmId)) {
            const std::u16string typed = dlgItemText(dialog, id);
            // The other box is written while filling: its own change does nothing.
            const DlgFrameFill filling(dialog);
            if (id == kDlgIimDpiId)
                dlgSetItemText(dialog, kDlgIimPerMmId, dlgInsertImagePerMmText(typed));
            else
                dlgSetItemText(dialog, kDlgIimDpiId, dlgInsertImageDpiText(typed));
            return true;
        }
        return false;
    };
    part.read = [&data](HWND dialog) { return ImgReadFields(dialog, dlgInsertImageFields(), data); };
    const intptr_t result = dlgShowFrame(kDlgInsertImageLayout, dlgOwnerOf(window), part);
    return result == kDlgIdOk ? kDlgIdOk : 0;
}

// Edits two corner points in a local copy. The record is written only after OK, so every other
// ending leaves it as it was.
intptr_t dlgShowImagePos(CBaseWnd& window, CmdImagePosRecord& record)
{
    DlgImagePosData data{record.first.x, record.first.y, record.second.x, record.second.y};
    DlgWindowPart part;
    part.window = &window;
    part.fill = [&data](HWND dialog) {
        // The field table drives the filling as well as the reading: each entry gives the control,
        // the member to show through f.value and the length limit.
        for (const DlgNumberField<DlgImagePosData>& f : dlgImagePosFields()) {
            dlgSetItemText(dialog, f.controlId, dlgNumberText(data.*f.value, 5));
            SendDlgItemMessageW(dialog, f.controlId, EM_LIMITTEXT, f.maxChars, 0);
        }
    };
    part.read = [&data](HWND dialog) { return ImgReadFields(dialog, dlgImagePosFields(), data); };
    if (dlgShowFrame(kDlgImagePosLayout, dlgOwnerOf(window), part) != kDlgIdOk)
        return 0;
    record.first = {data.x1, data.y1};
    record.second = {data.x2, data.y2};
    return kDlgIdOk;
}

// Edits the state while the dialog is open: each accepted keystroke recalculates it and refreshes
// the other boxes. Since the state already holds the values, no read callback is set.
intptr_t dlgShowImageRes(CBaseWnd& window, DlgImageResState& state)
{
    DlgWindowPart part;
    part.window = &window;
    part.fill = [&state](HWND dialog) {
        dlgSetItemText(dialog, kDlgIresOwnSizeId, dlgImageResOwnSizeText(state));
        for (const std::u16string_view key : dlgImageResMethodKeys()) {
            // CB_ADDSTRING needs text with a closing zero; the copy provides one whether or not
            // the key text has it.
            const std::u16string text(dlgKeyText(key));
            SendDlgItemMessageW(dialog, kDlgIresMethodId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        // The method is stored as a position in the list, so the entries must stay in the order of
        // dlgImageResMethodKeys.
        SendDlgItemMessageW(dialog, kDlgIresMethodId, CB_SETCURSEL, static_cast<WPARAM>(state.method), 0);
        CheckDlgButton(dialog, kDlgIresConstrainId, state.constrain ? BST_CHECKED : BST_UNCHECKED);
        for (const auto& [field, id] : kIresFieldIds)
            SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, kDlgCoordChars, 0);
        IresShow(dialog, state, 0);
    };
    part.command = [&state](HWND dialog, int id, int code) {
        if (code == EN_CHANGE) {
            for (const auto& [field, fieldId] : kIresFieldIds)
                if (fieldId == id) {
                    // Text that is not accepted, such as a box just emptied, leaves the other
                    // boxes as they are. After a typed width that is accepted, the other four are
                    // rewritten and the width box is skipped.
                    if (dlgImageResTypedText(state, field, dlgItemText(dialog, id)))
                        IresShow(dialog, state, id);
                    return true;
                }
            return false;
        }
        if (code == BN_CLICKED && id == kDlgIresConstrainId) {
            state.constrain = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
            return true;
        }
        if (code == BN_CLICKED && id == kDlgIresOriginId) {
            // The change did not come from typing, so no box is spared and 0 is passed.
            if (dlgImageResOrigin(state))
                IresShow(dialog, state, 0);
            return true;
        }
        if (code == CBN_SELCHANGE && id == kDlgIresMethodId) {
            const LRESULT chosen = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL gives -1 without a selection; only an index below the number of methods
            // may reach the state.
            if (chosen >= 0 && chosen < kDlgIresMethods)
                state.method = static_cast<int32_t>(chosen);
            return true;
        }
        return false;
    };
    // Takes the check box once more as the dialog closes, so the state ends with what was last
    // shown.
    part.closing = [&state](HWND dialog) {
        state.constrain = IsDlgButtonChecked(dialog, kDlgIresConstrainId) == BST_CHECKED;
    };
    const intptr_t result = dlgShowFrame(kDlgImageResLayout, dlgOwnerOf(window), part);
    return result == kDlgIdOk ? kDlgIdOk : 0;
}
