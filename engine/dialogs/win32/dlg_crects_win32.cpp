// The Divide dialog on the frame: columns and rows typed from 1 to 100 (anything else leaves the
// count), the cell sizes refreshed as they are typed, and the delete-existing switch; the Edit
// dialog of one row, whose fields that do not read keep the dialog open.
#include "engine/dialogs/dlg_crects.h"

#include "engine/annotations/ann_crect.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

namespace {

// The cell sizes are worked out from the counts in data, so DivReadCounts must run first when a
// field has changed.
void DivShowSizes(HWND dialog, const DlgDivideData& data)
{
    dlgSetItemText(dialog, kDlgDivWidthId, dlgDivideWidthText(data));
    dlgSetItemText(dialog, kDlgDivHeightId, dlgDivideHeightText(data));
}

// Reads both fields whichever one changed. When 12 is erased with backspace, 1 is taken first, and
// the empty field then leaves it at 1.
void DivReadCounts(HWND dialog, DlgDivideData& data)
{
    dlgDivideReadCount(dlgItemText(dialog, kDlgDivColumnsId), data.settings.columns);
    dlgDivideReadCount(dlgItemText(dialog, kDlgDivRowsId), data.settings.rows);
}

} // namespace

intptr_t dlgShowDivide(CBaseWnd& window, DlgDivideData& data)
{
    DlgWindowPart part;
    part.fill = [&](HWND dialog) {
        SendDlgItemMessageW(dialog, kDlgDivColumnsId, EM_LIMITTEXT, kDlgDivideCountChars, 0);
        SendDlgItemMessageW(dialog, kDlgDivRowsId, EM_LIMITTEXT, kDlgDivideCountChars, 0);
        // Setting the columns sends EN_CHANGE while the rows field is still empty; the empty field
        // leaves the count in data, which the next line then writes.
        SetDlgItemInt(dialog, kDlgDivColumnsId, static_cast<UINT>(data.settings.columns), FALSE);
        SetDlgItemInt(dialog, kDlgDivRowsId, static_cast<UINT>(data.settings.rows), FALSE);
        CheckDlgButton(dialog, kDlgDivClearId, data.settings.deleteExisting ? BST_CHECKED : BST_UNCHECKED);
        DivShowSizes(dialog, data);
    };
    part.command = [&](HWND dialog, int id, int code) {
        if ((id == kDlgDivColumnsId || id == kDlgDivRowsId) && code == EN_CHANGE) {
            DivReadCounts(dialog, data);
            DivShowSizes(dialog, data);
            return true;
        }
        return false;
    };
    part.read = [&](HWND dialog) {
        DivReadCounts(dialog, data);
        // Taken on OK, unlike the counts, which go into data while they are typed.
        data.settings.deleteExisting = IsDlgButtonChecked(dialog, kDlgDivClearId) == BST_CHECKED;
        return true;
    };
    return dlgShowFrame(kDlgDivideLayout, dlgOwnerOf(window), part) == kDlgIdOk ? kDlgIdOk : 0;
}

intptr_t dlgShowEditCRect(CBaseWnd& window, DlgEditCRectData& data)
{
    DlgWindowPart part;
    part.fill = [&](HWND dialog) {
        SendDlgItemMessageW(dialog, kDlgEcrNameId, EM_LIMITTEXT, kCRectNameMax, 0);
        dlgSetItemText(dialog, kDlgEcrNameId, data.name);
        // The fields come from a table that gives each one's control, kind, member of data and
        // length. Filling and reading both go through it, so a new number needs an entry there and
        // no code here.
        for (const DlgNumberField<DlgEditCRectData>& f : dlgEditCRectFields()) {
            dlgSetItemText(dialog, f.controlId, dlgFieldText(f.kind, data.*f.value, data.settings));
            SendDlgItemMessageW(dialog, f.controlId, EM_LIMITTEXT, f.maxChars, 0);
        }
    };
    part.read = [&](HWND dialog) {
        // The name is stored before the numbers are checked, so it is already in data when a
        // number is refused and the dialog stays open.
        data.name = dlgItemText(dialog, kDlgEcrNameId).substr(0, kCRectNameMax);
        const auto fields = dlgEditCRectFields();
        // Gives the label key of a field that did not read, or nothing when all did. The table's
        // units and precision come from data.settings.
        const std::optional<std::u16string_view> refused = dlgReadFields<DlgEditCRectData>(
            fields, data, [dialog](int32_t id) { return dlgItemText(dialog, id); }, data.settings);
        if (!refused)
            return true;
        // The key leads back to the control to be named. Two fields with the same label key would
        // both be named.
        for (const DlgNumberField<DlgEditCRectData>& f : fields)
            if (f.labelKey == *refused)
                dlgNameRefusedField(dialog, f.controlId, f.labelKey);
        return false;
    };
    return dlgShowFrame(kDlgEditCRectLayout, dlgOwnerOf(window), part) == kDlgIdOk ? kDlgIdOk : 0;
}
