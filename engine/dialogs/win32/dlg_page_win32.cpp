// The Page dialog's window on the frame: the paper list, the two size edits and the orientation,
// enabled as the chosen paper allows; OK stays open naming a size that does not read.
#include "engine/dialogs/dlg_page.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

namespace {

// Edits the caller's page record through a paper list, two size fields and an orientation pair.
// Filling copies the record into the controls. A new paper choice reads the sizes back, lets
// dlgPageChoose change the record, and then writes the sizes out again. Enabling comes last
// because it is judged from the record, not from the controls. Paper and orientation choices reach
// the record at once, before OK.
void PageEnable(HWND dialog, const DlgPageRecord& record)
{
    const BOOL sizes = dlgPageSizesEnabled(record) ? TRUE : FALSE;
    for (const int id : {kDlgPgWidthLabelId, kDlgPgWidthId, kDlgPgHeightLabelId, kDlgPgHeightId})
        EnableWindow(GetDlgItem(dialog, id), sizes);
    const BOOL orientation = dlgPageOrientationEnabled(record) ? TRUE : FALSE;
    for (const int id : {kDlgPgOrientId, kDlgPgBookId, kDlgPgAlbumId})
        EnableWindow(GetDlgItem(dialog, id), orientation);
}

// Copies the raw text without judging it; dlgPageRefusedField does that at OK.
void PageReadSizes(HWND dialog, DlgPageRecord& record)
{
    record.width = dlgItemText(dialog, kDlgPgWidthId);
    record.height = dlgItemText(dialog, kDlgPgHeightId);
}

} // namespace

intptr_t dlgShowPage(CBaseWnd& window, DlgPageRecord& record)
{
    DlgWindowPart part;
    part.window = &window;
    part.fill = [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, kDlgPgListId);
        // The bound is inclusive, as the unlimited paper is the last position. List indexes are
        // later used as positions, so this order must hold.
        for (int32_t position = 0; position <= kDlgPagePositionUnlimited; ++position)
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(dlgPagePositionText(position).c_str())));
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(dlgPagePositionOfCode(record.code)), 0);
        SendDlgItemMessageW(dialog, kDlgPgWidthId, EM_LIMITTEXT, kDlgPageSizeChars, 0);
        SendDlgItemMessageW(dialog, kDlgPgHeightId, EM_LIMITTEXT, kDlgPageSizeChars, 0);
        dlgSetItemText(dialog, kDlgPgWidthId, record.width);
        dlgSetItemText(dialog, kDlgPgHeightId, record.height);
        // Checks one button and clears the others in the id range, so the two ids must bound the
        // pair.
        CheckRadioButton(dialog, kDlgPgBookId, kDlgPgAlbumId, record.landscape ? kDlgPgAlbumId : kDlgPgBookId);
        PageEnable(dialog, record);
    };
    part.command = [&](HWND dialog, int id, int code) {
        switch (id) {
        case kDlgPgListId: {
            if (code != CBN_SELCHANGE)
                return false;
            const LRESULT position = SendDlgItemMessageW(dialog, kDlgPgListId, CB_GETCURSEL, 0, 0);
            // No selection: the notification is taken, but the record stays as it was.
            if (position == CB_ERR)
                return true;
            // Typed sizes must enter the record first, or the writing below could replace them
            // with older text.
            PageReadSizes(dialog, record);
            dlgPageChoose(record, static_cast<int32_t>(position));
            dlgSetItemText(dialog, kDlgPgWidthId, record.width);
            dlgSetItemText(dialog, kDlgPgHeightId, record.height);
            PageEnable(dialog, record);
            return true;
        }
        case kDlgPgBookId:
        case kDlgPgAlbumId:
            if (code != BN_CLICKED)
                return false;
            // Stored at the click, so the read callback need not look at the buttons.
            record.landscape = id == kDlgPgAlbumId;
            return true;
        default:
            return false;
        }
    };
    part.read = [&](HWND dialog) {
        PageReadSizes(dialog, record);
        const std::optional<std::u16string_view> refused = dlgPageRefusedField(record);
        if (!refused)
            return true;
        // A refused key other than DG_PG_WIDTH is taken to mean the height. Returning false keeps
        // the dialog open.
        dlgNameRefusedField(dialog, *refused == u"DG_PG_WIDTH" ? kDlgPgWidthId : kDlgPgHeightId, *refused);
        return false;
    };
    return dlgShowFrame(kDlgPageLayout, dlgOwnerOf(window), part);
}
