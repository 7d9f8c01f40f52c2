// The Dimension Styles manager's and its pages' windows on the frame: the owner-drawn style list
// with reference counts, the preview of the chosen style in a frozen drawing window, the preview
// kinds, and the Geometry, Text and Units pages whose OK names a field it cannot store.
#include "engine/dialogs/dlg_dimstyles.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_dimstyle.h"
#include "engine/dialogs/dlg_dimstyle_layouts.h"
#include "engine/dialogs/win32/dlg_block_preview_win32.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

#include <functional>
#include <string>

namespace {

// Empties the combo box before filling it, so it can be called again. The order of the rows
// carries meaning, as the pages store row numbers: moving a text here changes what DimRow returns
// for it. A selected row that does not exist, such as -1, leaves the box without a selection.
void DimAddRows(HWND dialog, int id, std::initializer_list<std::u16string> rows, int selected)
{
    HWND list = GetDlgItem(dialog, id);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& row : rows)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(row.c_str())));
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// The same for the precision rows, which come as a fixed array whose length depends on the kind of
// unit; the compiler takes the length from the argument.
template <size_t N>
void DimAddRowArray(HWND dialog, int id, const std::array<std::u16string, N>& rows, int selected)
{
    HWND list = GetDlgItem(dialog, id);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& row : rows)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(row.c_str())));
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// The selected row counted from 0, or -1 when none is selected. Callers that must keep an earlier
// value test for a negative row first.
int DimRow(HWND dialog, int id)
{
    const LRESULT row = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
    return row == CB_ERR ? -1 : static_cast<int>(row);
}

// An owned copy, because the row lists hold strings and the combo box message needs a terminating
// null, which a view does not promise.
std::u16string DimKey(std::u16string_view key)
{
    return std::u16string(dlgKeyText(key));
}

// A box in the third, undetermined state counts as not checked.
bool DimChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// Names the refused field of a page and keeps it open.
bool DimAccept(HWND dialog, std::optional<std::u16string_view> refused,
               std::initializer_list<std::pair<std::u16string_view, int>> fields)
{
    if (!refused)
        return true;
    for (const auto& [key, id] : fields)
        if (key == *refused)
            dlgNameRefusedField(dialog, id, key);
    return false;
}

// Joins the manager's data to its dialog. The styles object holds the chosen style, the preview
// kind and the operations; this class turns notifications into calls on it and then refreshes what
// those calls can have changed: the list, the name and buttons, or the preview. One object serves
// one showing of the dialog.
class DimStylesWindow {
public:
    explicit DimStylesWindow(DlgDimStyles& shown) : styles(shown) {}

    intptr_t Show()
    {
        DlgWindowPart part;
        part.window = &styles.Window();
        part.kept = &Kept();
        part.fill = [this](HWND dialog) { Fill(dialog); };
        part.command = [this](HWND dialog, int id, int code) { return Command(dialog, id, code); };
        // The preview is asked first and returns false for items other than its own frame, which
        // then go to the list's painter.
        part.drawItem = [this](const DRAWITEMSTRUCT& item) { return preview.Draw(item) || DrawRow(item); };
        const intptr_t result = dlgShowFrame(kDlgDimStylesLayout, dlgOwnerOf(styles.Window()), part);
        // The preview's window was made on the frame control, which is gone with the dialog, so it
        // is let go here and not left to the destructor.
        preview.Destroy();
        return result;
    }

private:
    // Made on the first call and kept for the process, so the dialog finds its earlier layout when
    // it is opened again.
    static DlgKeptLayout& Kept()
    {
        static DlgKeptLayout kept;
        return kept;
    }

    void Fill(HWND dialog)
    {
        // Set before anything else, since FillList and ShowChosen find their controls through it.
        self = dialog;
        preview.Create(dialog, kDlgDsPreviewId, false, true);
        HWND kinds = GetDlgItem(dialog, kDlgDsKindId);
        // The rows follow the order of kDlgDimPreviewKinds, and the row number itself is the kind
        // that PreviewKind and SetPreviewKind exchange.
        for (const std::u16string_view kind : kDlgDimPreviewKinds)
            SendMessageW(kinds, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(std::u16string(yqLangText(kind)).c_str())));
        SendMessageW(kinds, CB_SETCURSEL, static_cast<WPARAM>(styles.PreviewKind()), 0);
        FillList();
        ShowPreview();
    }

    // Fills the list again from the styles and selects the chosen one. Each row carries its
    // style's serial number as item data, which DrawRow and the selection handler use to find the
    // style, so a row's position need not match anything else. Ends with ShowChosen, so callers
    // need not call it themselves.
    void FillList()
    {
        HWND list = GetDlgItem(self, kDlgDsListId);
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        const ZvDbDimStyle* chosen = styles.Chosen();
        for (const int32_t serial : styles.Listed()) {
            const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L""));
            SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(at), serial);
            if (chosen && chosen->Serial() == serial)
                SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
        }
        ShowChosen();
    }

    // Brings the current style's name and the two buttons in line with the styles object. The list
    // is repainted because its rows read names and reference counts while they are drawn, so new
    // values show without a refill.
    void ShowChosen()
    {
        dlgSetItemText(self, kDlgDsCurrentId, styles.CurrentName());
        const BOOL editable = styles.RenameEnabled() ? TRUE : FALSE;
        EnableWindow(GetDlgItem(self, kDlgDsDeleteId), editable);
        EnableWindow(GetDlgItem(self, kDlgDsRenameId), editable);
        InvalidateRect(GetDlgItem(self, kDlgDsListId), nullptr, TRUE);
    }

    // Asks for the block of the chosen style and kind each time, so call it after either has
    // changed or the style has been edited.
    void ShowPreview()
    {
        preview.Show(styles.PreviewBlock());
    }

    bool DrawRow(const DRAWITEMSTRUCT& item)
    {
        // An item number of -1 comes when the list is empty and has the focus; there is no row
        // data to read then.
        if (item.CtlID != static_cast<UINT>(kDlgDsListId) || item.itemID == static_cast<UINT>(-1))
            return false;
        const DlgListRowPaint row(item);
        const RECT& box = row.Box();
        // A row too narrow for text counts as drawn, so the item is not passed on.
        if (box.right - box.left <= 5)
            return true;
        const auto serial = static_cast<int32_t>(item.itemData);
        const std::u16string name = styles.RowName(serial);
        const std::u16string count = yqFormatPrintf(u" %d", {styles.RowReferences(serial)});
        // The name is clipped one pixel before the right edge. In a row from 0 to 200 it starts at
        // 1 and ends at 199 at the latest.
        RECT clip{box.left, box.top, box.right - 1, box.bottom};
        ExtTextOutW(item.hDC, box.left + 1, box.top + 2, ETO_CLIPPED, &clip, yqW(name.c_str()),
                    static_cast<UINT>(name.size()), nullptr);
        // The count is set against the same right edge and drawn after the name, so it lies over
        // the end of a long one. The space in front of the number parts the two.
        RECT right{box.left, box.top + 2, box.right - 1, box.bottom};
        DrawTextW(item.hDC, yqW(count.c_str()), static_cast<int>(count.size()), &right, DT_RIGHT | DT_SINGLELINE);
        return true;
    }

    // Handles the list, the preview kinds and the buttons. The list and the combo box send many
    // notifications, so those two cases test the code; the others go by the id alone. Returning
    // false reports the command as not handled here.
    bool Command(HWND dialog, int id, int code)
    {
        switch (id) {
        case kDlgDsListId: {
            if (code != LBN_SELCHANGE)
                return false;
            // The row gives the serial, and the serial chooses the style. Without a selected row
            // the earlier choice stays, and the controls are refreshed all the same.
            const LRESULT at = SendDlgItemMessageW(dialog, kDlgDsListId, LB_GETCURSEL, 0, 0);
            if (at != LB_ERR)
                styles.Choose(static_cast<int32_t>(SendDlgItemMessageW(dialog, kDlgDsListId, LB_GETITEMDATA, at, 0)));
            ShowChosen();
            ShowPreview();
            return true;
        }
        case kDlgDsKindId:
            if (code != CBN_SELCHANGE)
                return false;
            styles.SetPreviewKind(DimRow(dialog, kDlgDsKindId));
            ShowPreview();
            return true;
        case kDlgDsNewId:
            // The list is refilled only when New reports a new style; the preview is drawn again
            // in both cases.
            if (styles.New())
                FillList();
            ShowPreview();
            return true;
        case kDlgDsDeleteId:
            return true;
        case kDlgDsSetCurrentId:
            // The rows stay the same, so there is no refill: ShowChosen updates the name and the
            // buttons and repaints the list.
            styles.SetCurrent();
            ShowChosen();
            return true;
        case kDlgDsRenameId:
            if (styles.Rename(reinterpret_cast<YqWindowRef>(dialog)))
                FillList();
            return true;
        case kDlgDsGeometryId:
        case kDlgDsTextId:
        case kDlgDsUnitsId: {
            // The id chooses the page. A page that reports nothing stored leaves the preview as it
            // is; otherwise its block is asked for again with the new values.
            const bool stored = id == kDlgDsGeometryId ? styles.Geometry()
                                : id == kDlgDsTextId   ? styles.Text()
                                                       : styles.Units();
            if (stored)
                ShowPreview();
            return true;
        }
        default:
            return false;
        }
    }

    DlgDimStyles& styles;
    DlgBlockPreview preview;
    HWND self = nullptr;
};

} // namespace

// The window object is a local because Show returns only after the dialog has ended; the styles
// stay the caller's.
intptr_t dlgShowDimStyles(DlgDimStyles& styles)
{
    DimStylesWindow shown(styles);
    return shown.Show();
}

// The Geometry page, edited in place. The two dimension arrows go into page as they are chosen,
// the texts, the centre mark and the leader arrow on OK. The frame's result is returned unchanged.
intptr_t dlgShowDimGeometry(CBaseWnd& window, DlgDimGeometryPage& page)
{
    DlgWindowPart part;
    part.window = &window;
    // One row for each arrow type in rising order, so the row number is the type and can be stored
    // without a table.
    const auto arrows = [&](HWND dialog, int id, int64_t type) {
        HWND list = GetDlgItem(dialog, id);
        SendMessageW(list, CB_RESETCONTENT, 0, 0);
        for (int64_t t = 0; t < kArrowTypeCount; ++t)
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(dlgDimArrowText(t).c_str())));
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
    };
    part.fill = [&](HWND dialog) {
        DimAddRows(dialog, kDlgDgCentreTypeId, {DimKey(u"DIMS_NONE"), DimKey(u"DIMS_MARK"), DimKey(u"DIMS_LINE")},
                   page.centreRow);
        arrows(dialog, kDlgDgArrow1Id, page.arrow1);
        arrows(dialog, kDlgDgArrow2Id, page.arrow2);
        arrows(dialog, kDlgDgLeaderId, page.leaderArrow);
        dlgSetItemText(dialog, kDlgDgBeyondId, page.extensionBeyond);
        dlgSetItemText(dialog, kDlgDgOffsetId, page.extensionOffset);
        dlgSetItemText(dialog, kDlgDgArrowSizeId, page.arrowSize);
        dlgSetItemText(dialog, kDlgDgCentreSizeId, page.centreSize);
    };
    part.command = [&](HWND dialog, int id, int code) {
        if (code != CBN_SELCHANGE)
            return false;
        if (id == kDlgDgArrow1Id) {
            // Choosing the first arrow can change the second as well, so its box is set again from
            // page. CB_SETCURSEL sends no CBN_SELCHANGE, so this does not come back here as a
            // choice of the second arrow.
            dlgDimChooseFirstArrow(page, DimRow(dialog, kDlgDgArrow1Id));
            SendDlgItemMessageW(dialog, kDlgDgArrow2Id, CB_SETCURSEL, static_cast<WPARAM>(page.arrow2), 0);
            return true;
        }
        if (id == kDlgDgArrow2Id && DimRow(dialog, id) >= 0) {
            page.arrow2 = DimRow(dialog, id);
            return true;
        }
        return false;
    };
    part.read = [&](HWND dialog) {
        // The texts are stored before they are checked, because dlgDimGeometryRefused examines the
        // page. After a refusal the page holds what was typed, and the next OK reads the fields
        // again.
        page.extensionBeyond = dlgItemText(dialog, kDlgDgBeyondId);
        page.extensionOffset = dlgItemText(dialog, kDlgDgOffsetId);
        page.arrowSize = dlgItemText(dialog, kDlgDgArrowSizeId);
        page.centreSize = dlgItemText(dialog, kDlgDgCentreSizeId);
        page.centreRow = DimRow(dialog, kDlgDgCentreTypeId);
        // A box without a selection leaves the leader's earlier arrow in place.
        if (DimRow(dialog, kDlgDgLeaderId) >= 0)
            page.leaderArrow = DimRow(dialog, kDlgDgLeaderId);
        return DimAccept(dialog, dlgDimGeometryRefused(page),
                         {{u"DG_DS_EXTEXT", kDlgDgBeyondId},
                          {u"DG_DS_EXTOFF", kDlgDgOffsetId},
                          {u"DG_DS_ARRSIZE", kDlgDgArrowSizeId},
                          {u"DG_DS_CMARKSIZE", kDlgDgCentreSizeId}});
    };
    return dlgShowFrame(kDlgDimGeometryLayout, dlgOwnerOf(window), part);
}

// The Text page, edited in place: nothing is taken while the user chooses, as there is no command
// callback, and everything is read on OK.
intptr_t dlgShowDimText(CBaseWnd& window, DlgDimTextPage& page, const std::vector<std::u16string>& textStyles)
{
    DlgWindowPart part;
    part.window = &window;
    part.fill = [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, kDlgDtStyleId);
        SetWindowLongPtrW(list, GWL_STYLE, GetWindowLongPtrW(list, GWL_STYLE) | CBS_SORT);
        // Without a style name the search starts on row 0. Otherwise -1 stands for not found yet,
        // the first name that matches without regard to case is taken, and a name found nowhere
        // leaves the box without a selection.
        int selected = page.textStyle.empty() ? 0 : -1;
        for (size_t i = 0; i < textStyles.size(); ++i) {
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(textStyles[i].c_str())));
            if (selected < 0 && lstrcmpiW(yqW(textStyles[i].c_str()), yqW(page.textStyle.c_str())) == 0)
                selected = static_cast<int>(i);
        }
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
        // The two boxes number their rows in opposite senses: above is row 1, while horizontal is
        // row 0. The reading on OK tests for the same numbers, so both places must change
        // together.
        DimAddRows(dialog, kDlgDtVerticalId, {DimKey(u"DIMS_CENTERED"), DimKey(u"DIMS_ABOVE")}, page.above ? 1 : 0);
        DimAddRows(dialog, kDlgDtAlignId, {DimKey(u"DIMS_HORIZ"), DimKey(u"DIMS_ALIGNED")}, page.horizontal ? 0 : 1);
        dlgSetItemText(dialog, kDlgDtHeightId, page.height);
        dlgSetItemText(dialog, kDlgDtOffsetId, page.offset);
        CheckDlgButton(dialog, kDlgDtFrameId, page.frame ? BST_CHECKED : BST_UNCHECKED);
    };
    part.read = [&](HWND dialog) {
        page.height = dlgItemText(dialog, kDlgDtHeightId);
        page.offset = dlgItemText(dialog, kDlgDtOffsetId);
        page.frame = DimChecked(dialog, kDlgDtFrameId);
        const int row = DimRow(dialog, kDlgDtStyleId);
        // The style is taken by the text of its row, not by its position in textStyles, so the
        // order of the box does not matter. Without a selection the earlier name stays.
        if (row >= 0) {
            wchar_t text[256] = {};
            SendDlgItemMessageW(dialog, kDlgDtStyleId, CB_GETLBTEXT, static_cast<WPARAM>(row),
                                reinterpret_cast<LPARAM>(text));
            page.textStyle = yqU(text);
        }
        page.above = DimRow(dialog, kDlgDtVerticalId) == 1;
        page.horizontal = DimRow(dialog, kDlgDtAlignId) == 0;
        return DimAccept(dialog, dlgDimTextRefused(page), {{u"DG_DS_TH", kDlgDtHeightId}, {u"DG_DS_TOFF", kDlgDtOffsetId}});
    };
    return dlgShowFrame(kDlgDimTextLayout, dlgOwnerOf(window), part);
}

// The Units page, edited in place. The combo boxes are taken as they are chosen, because a new
// unit changes the precision rows; the texts and the two switches are read on OK.
intptr_t dlgShowDimUnits(CBaseWnd& window, DlgDimUnitsPage& page)
{
    DlgWindowPart part;
    part.window = &window;
    // A separator other than the period and the comma is shown as the space row, but page keeps
    // its character until another row is chosen.
    const auto separatorRow = [&] { return page.separator == u'.' ? 0 : (page.separator == u',' ? 1 : 2); };
    part.fill = [&](HWND dialog) {
        // Linear units count from 1 and rows from 0: decimal is unit 2 and stands in row 1.
        // Angular units count from 0, so they match their rows without a shift.
        DimAddRows(dialog, kDlgDuLinearId,
                   {DimKey(u"DIMS_SCIENTIFIC"), DimKey(u"DIMS_DECIMAL"), DimKey(u"DIMS_ENGINEER"),
                    DimKey(u"DIMS_ARCHITEC"), DimKey(u"DIMS_FRACTION")},
                   page.linearUnit - 1);
        // The precision rows are worded for the unit, so they are made from the unit in page.
        DimAddRowArray(dialog, kDlgDuLinearPrecId, dlgDimLinearPrecisionRows(page.linearUnit), page.linearPrecision);
        DimAddRows(dialog, kDlgDuSeparatorId, {DimKey(u"DIMS_PERIOD"), DimKey(u"DIMS_COMMA"), DimKey(u"DIMS_SPACE")},
                   separatorRow());
        DimAddRows(dialog, kDlgDuAngularId,
                   {DimKey(u"AUNIT_DEGREE"), DimKey(u"AUNIT_DMS"), DimKey(u"AUNIT_GRAD"), DimKey(u"AUNIT_RADIAN")},
                   page.angularUnit);
        DimAddRowArray(dialog, kDlgDuAngularPrecId, dlgDimAngularPrecisionRows(page.angularUnit),
                       page.angularPrecision);
        dlgSetItemText(dialog, kDlgDuRoundId, page.roundOff);
        dlgSetItemText(dialog, kDlgDuPrefixId, page.prefix);
        dlgSetItemText(dialog, kDlgDuSuffixId, page.suffix);
        dlgSetItemText(dialog, kDlgDuMeasureId, page.measurementScale);
        dlgSetItemText(dialog, kDlgDuOverallId, page.overallScale);
        SendDlgItemMessageW(dialog, kDlgDuPrefixId, EM_LIMITTEXT, kDlgDimAffixChars, 0);
        SendDlgItemMessageW(dialog, kDlgDuSuffixId, EM_LIMITTEXT, kDlgDimAffixChars, 0);
        CheckDlgButton(dialog, kDlgDuLinearZerosId, page.suppressLinearZeros ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kDlgDuAngularZerosId, page.suppressAngularZeros ? BST_CHECKED : BST_UNCHECKED);
    };
    part.command = [&](HWND dialog, int id, int code) {
        // The id may be that of a control that is not handled here; without a selected row nothing
        // in page changes.
        if (code != CBN_SELCHANGE || DimRow(dialog, id) < 0)
            return false;
        const int row = DimRow(dialog, id);
        switch (id) {
        case kDlgDuLinearId:
            // The inverse of the shift in part.fill: row 1 becomes unit 2.
            page.linearUnit = row + 1;
            // The rows are made again for the new unit while the precision stays: with precision 3
            // the box shows row 3 of the new texts.
            DimAddRowArray(dialog, kDlgDuLinearPrecId, dlgDimLinearPrecisionRows(page.linearUnit),
                           page.linearPrecision);
            return true;
        case kDlgDuAngularId:
            page.angularUnit = row;
            DimAddRowArray(dialog, kDlgDuAngularPrecId, dlgDimAngularPrecisionRows(page.angularUnit),
                           page.angularPrecision);
            return true;
        case kDlgDuLinearPrecId:
            page.linearPrecision = row;
            return true;
        case kDlgDuAngularPrecId:
            page.angularPrecision = row;
            return true;
        case kDlgDuSeparatorId:
            // The inverse of separatorRow; the two must keep the same order of rows.
            page.separator = row == 0 ? u'.' : (row == 1 ? u',' : u' ');
            return true;
        default:
            return false;
        }
    };
    part.read = [&](HWND dialog) {
        // No combo box is read here, as part.command has already stored each choice. The texts go
        // into page before the check, which examines the page itself.
        page.roundOff = dlgItemText(dialog, kDlgDuRoundId);
        page.prefix = dlgItemText(dialog, kDlgDuPrefixId);
        page.suffix = dlgItemText(dialog, kDlgDuSuffixId);
        page.measurementScale = dlgItemText(dialog, kDlgDuMeasureId);
        page.overallScale = dlgItemText(dialog, kDlgDuOverallId);
        page.suppressLinearZeros = DimChecked(dialog, kDlgDuLinearZerosId);
        page.suppressAngularZeros = DimChecked(dialog, kDlgDuAngularZerosId);
        return DimAccept(dialog, dlgDimUnitsRefused(page),
                         {{u"DG_DS_ROUND", kDlgDuRoundId},
                          {u"DG_DS_MSCALE", kDlgDuMeasureId},
                          {u"DG_DS_SCALE", kDlgDuOverallId}});
    };
    return dlgShowFrame(kDlgDimUnitsLayout, dlgOwnerOf(window), part);
}
