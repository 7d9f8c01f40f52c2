// The Hatch Styles dialog's window on the frame: the owner-drawn list of fillings, the tab of the
// two line families, the line edits, the check boxes, Add, Delete and Rename; OK stays open
// naming a typed value the filling cannot take.
#include "engine/dialogs/dlg_hatch_styles.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/window/wnd_window.h"

#include <windows.h>
#include <commctrl.h>

namespace {

// Shows a drawing's fillings and passes what the user does to a DlgHatchStyles, which holds the
// selected filling, the line family and the typed texts; the window itself keeps only the tab's
// handle. Choosing a row, changing the tab and Add share one order: TakeEdits copies the edits
// into the model, the model changes, and Display sets the controls from it again. When the records
// change, FillList rebuilds the list as well. OK takes the edits too and closes only if WriteTyped
// refuses none.
class HatchStylesWindow {
public:
    explicit HatchStylesWindow(DlgHatchStyles& shown) : styles(shown) {}

    intptr_t Show()
    {
        DlgWindowPart part;
        part.window = &styles.Window();
        // OK ends this dialog with kDlgIdGridOk in place of the frame's default, so that is the
        // value a caller of Show compares with.
        part.okCode = kDlgIdGridOk;
        part.fill = [this](HWND dialog) { Fill(dialog); };
        part.read = [this](HWND dialog) {
            // Must come before WriteTyped, which works on the typed texts and not on the controls.
            TakeEdits(dialog);
            const std::optional<std::u16string_view> refused = styles.WriteTyped();
            if (!refused)
                return true;
            // The refusal names only a label key; the field table leads from it to the edit that
            // gets the focus.
            for (const DlgHatField& field : kDlgHatFieldTable)
                if (field.labelKey == *refused)
                    dlgNameRefusedField(dialog, field.editId, field.labelKey);
            return false;
        };
        part.command = [this](HWND dialog, int id, int code) { return Command(dialog, id, code); };
        part.notify = [this](HWND dialog, const NMHDR& header) {
            if (header.idFrom != kDlgHatTabId || header.code != TCN_SELCHANGE)
                return false;
            // The tab has already switched when this notification arrives, but the edits still
            // show the family being left. They are taken before SelectFamily, or they would count
            // for the wrong line.
            TakeEdits(dialog);
            styles.SelectFamily(static_cast<int32_t>(SendMessageW(tab, TCM_GETCURSEL, 0, 0)));
            Display(dialog);
            return true;
        };
        part.drawItem = [this](const DRAWITEMSTRUCT& item) { return DrawItem(item); };
        return dlgShowFrame(kDlgHatchStylesLayout, dlgOwnerOf(styles.Window()), part);
    }

private:
    void Fill(HWND dialog)
    {
        // The units are left, top, width and height, while a RECT wants edges: left 10 and width
        // 200 give a right edge of 210. MapDialogRect then turns dialog units into pixels by the
        // dialog's font.
        RECT area{kDlgHatTabUnits[0], kDlgHatTabUnits[1], kDlgHatTabUnits[0] + kDlgHatTabUnits[2],
                  kDlgHatTabUnits[1] + kDlgHatTabUnits[3]};
        MapDialogRect(dialog, &area);
        tab = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, area.left, area.top,
                              area.right - area.left, area.bottom - area.top, dialog,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDlgHatTabId)), nullptr, nullptr);
        if (tab) {
            // A control made outside the template does not get the dialog's font by itself.
            SendMessageW(tab, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
            int index = 0;
            // The order of insertion matters: the tab's index is used directly as the family
            // number in SelectFamily and Display.
            for (const std::u16string_view key : {u"DG_HAT_LINE1", u"DG_HAT_LINE2"}) {
                std::u16string text(dlgKeyText(key));
                TCITEMW item{};
                item.mask = TCIF_TEXT;
                item.pszText = const_cast<wchar_t*>(yqW(text.c_str()));
                SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&item));
            }
        }
        FillList(dialog);
        Display(dialog);
    }

    void FillList(HWND dialog)
    {
        HWND list = GetDlgItem(dialog, kDlgHatStylesListId);
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        const ZvDbFilling* shown = styles.Shown();
        for (const int32_t serial : styles.Listed()) {
            const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L""));
            // The item data holds the serial number, not a pointer: DrawItem finds the name by it,
            // and the selection command the filling.
            SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(at), serial);
            if (shown && shown->Serial() == serial)
                SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
        }
    }

    void Display(HWND dialog)
    {
        // Selecting a tab by message raises no TCN_SELCHANGE, so Display can run inside that
        // notification without starting it again.
        if (tab)
            SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(styles.Family()), 0);
        // Index i means the same field in the table, in ShownTexts and in typed; the three must
        // keep one order.
        for (size_t i = 0; i < kDlgHatFields; ++i)
            dlgSetItemText(dialog, kDlgHatFieldTable[i].editId, styles.ShownTexts()[i]);
        CheckDlgButton(dialog, kDlgHatEnableId, styles.EnabledChecked() ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kDlgHatRelativeId, styles.RelativeChecked() ? BST_CHECKED : BST_UNCHECKED);
        dlgSetItemText(dialog, kDlgHatRefsId, styles.ReferencesText());
        Enable(dialog);
    }

    void Enable(HWND dialog)
    {
        const BOOL lines = styles.LineControlsEnabled() ? TRUE : FALSE;
        if (tab)
            EnableWindow(tab, lines);
        EnableWindow(GetDlgItem(dialog, kDlgHatEnableId), lines);
        EnableWindow(GetDlgItem(dialog, kDlgHatRelativeId), lines);
        // The line fields have a condition of their own, apart from the tab and check boxes above;
        // each label is greyed together with its edit.
        const BOOL fields = styles.LineFieldsEnabled() ? TRUE : FALSE;
        for (const DlgHatField& field : kDlgHatFieldTable) {
            EnableWindow(GetDlgItem(dialog, field.labelId), fields);
            EnableWindow(GetDlgItem(dialog, field.editId), fields);
        }
        // Delete and Rename share one condition.
        const BOOL records = styles.DeleteEnabled() ? TRUE : FALSE;
        EnableWindow(GetDlgItem(dialog, kDlgHatDeleteId), records);
        EnableWindow(GetDlgItem(dialog, kDlgHatRenameId), records);
    }

    // Copies the texts as they stand, with no check; a bad value is refused only when OK calls
    // WriteTyped.
    void TakeEdits(HWND dialog)
    {
        for (size_t i = 0; i < kDlgHatFields; ++i)
            styles.typed[i] = dlgItemText(dialog, kDlgHatFieldTable[i].editId);
    }

    bool Command(HWND dialog, int id, int code)
    {
        switch (id) {
        case kDlgHatStylesListId: {
            if (code != LBN_SELCHANGE)
                return false;
            const LRESULT at = SendDlgItemMessageW(dialog, kDlgHatStylesListId, LB_GETCURSEL, 0, 0);
            // No row is selected, so there is nothing to switch to; the command still counts as
            // handled.
            if (at == LB_ERR)
                return true;
            // The list has moved on but the edits still belong to the filling shown before, so
            // they are taken before Select changes it.
            TakeEdits(dialog);
            styles.Select(static_cast<int32_t>(SendDlgItemMessageW(dialog, kDlgHatStylesListId, LB_GETITEMDATA, at, 0)));
            Display(dialog);
            return true;
        }
        case kDlgHatEnableId:
            styles.ToggleEnabled();
            // The box is set from the model after the toggle, so the two agree whatever the click
            // did to the box.
            CheckDlgButton(dialog, kDlgHatEnableId, styles.EnabledChecked() ? BST_CHECKED : BST_UNCHECKED);
            Enable(dialog);
            return true;
        case kDlgHatRelativeId:
            styles.ToggleRelative();
            return true;
        case kDlgHatAddId:
            TakeEdits(dialog);
            // When nothing was added, the list and the fields stay as they are.
            if (styles.Add()) {
                FillList(dialog);
                Display(dialog);
            }
            return true;
        case kDlgHatDeleteId:
            // A value here is the language key of the refusal; the list is rebuilt only when the
            // filling was really deleted.
            if (const std::optional<std::u16string_view> refused = styles.Delete()) {
                styles.Window().ShowMessage(kMbOk | kMbIconError, yqLangText(*refused));
                return true;
            }
            FillList(dialog);
            Display(dialog);
            return true;
        case kDlgHatRenameId:
            // Display is not called, since it would replace texts the user has typed but not yet
            // confirmed; a new name affects only the list.
            if (styles.Rename(reinterpret_cast<YqWindowRef>(dialog))) {
                FillList(dialog);
                InvalidateRect(GetDlgItem(dialog, kDlgHatStylesListId), nullptr, TRUE);
            }
            return true;
        default:
            return false;
        }
    }

    bool DrawItem(const DRAWITEMSTRUCT& item)
    {
        // An item number of -1 comes when an empty list draws its focus, and its item data holds
        // no serial.
        if (item.CtlID != static_cast<UINT>(kDlgHatStylesListId) || item.itemID == static_cast<UINT>(-1))
            return false;
        // Must live until the text is out: its constructor prepares the colours and font, its
        // destructor puts the font back.
        const DlgListRowPaint row(item);
        const RECT& box = row.Box();
        const std::u16string name = NameOf(static_cast<int32_t>(item.itemData));
        // The clipping cuts a long name at the edge of the row's box.
        ExtTextOutW(item.hDC, box.left + 1, box.top + 2, ETO_CLIPPED, &box, yqW(name.c_str()),
                    static_cast<UINT>(name.size()), nullptr);
        return true;
    }

    std::u16string NameOf(int32_t serial) const
    {
        // Walks the records at each painting, so the name is the current one; without a drawing or
        // a matching serial the row gets an empty name.
        ZvDbDrawing* drawing = styles.Window().GetDrawing();
        if (!drawing)
            return {};
        for (const ZvDbFilling* f = drawing->Fillings().FirstFilling(); f;
             f = static_cast<const ZvDbFilling*>(f->NextRecord()))
            if (f->Serial() == serial)
                return f->GetDisplayName();
        return {};
    }

    DlgHatchStyles& styles;
    // Null until Fill makes the tab, and still null if that fails, which is why Display and Enable
    // test it.
    HWND tab = nullptr;
};

} // namespace

intptr_t dlgShowHatchStyles(DlgHatchStyles& styles)
{
    // A local is enough, as Show returns only after the dialog has ended and its callbacks have
    // stopped.
    HatchStylesWindow shown(styles);
    return shown.Show();
}
