// The Blocks manager, its Delete Block question and the Select blocks dialog of a drawing file on
// the frame: owner-drawn lists of blocks carried by serial number, the preview, and the comment
// box written into a block's description only when the user edited it.
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_block_dialogs.h"
#include "engine/dialogs/dlg_block_layouts.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/dialogs/win32/dlg_block_preview_win32.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

#include <string>

namespace {

DlgKeptLayout& BlocksKept()
{
    // Made on the first call and kept until the process ends, so the layout record outlives each
    // run of the dialog. The three dialogs here have separate records.
    static DlgKeptLayout kept;
    return kept;
}

DlgKeptLayout& DeleteBlockKept()
{
    static DlgKeptLayout kept;
    return kept;
}

DlgKeptLayout& BlockFileKept()
{
    static DlgKeptLayout kept;
    return kept;
}

// The check column of the file's list and the tick drawn in it.
constexpr int kCheckColumnFirst = 1;
// The column's limits are inclusive and counted from the list's left edge. A click at x = 13 still
// flips the check, while one at x = 14, where the row text begins, only selects the row.
constexpr int kCheckColumnLast = 13;
constexpr int kCheckWidth = 13;
constexpr int kCheckHeight = 14;
constexpr int kRowTextX = 14;
constexpr COLORREF kCheckedText = RGB(255, 0, 0);
constexpr COLORREF kTickColour = RGB(128, 0, 0);

void BlkEnableItem(HWND dialog, int id, bool on)
{
    EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

std::u16string BlkCountText(int32_t value)
{
    return yqFormatPrintf(u"%d", {value});
}

// A list row: the selected row in the highlight colours, the others as given; the row filled
// and the text written at x, one pixel down.
void DrawListRow(const DRAWITEMSTRUCT& item, std::u16string_view text, int x, COLORREF textColour, COLORREF background)
{
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : background;
    const COLORREF fore = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour;
    RECT row = item.rcItem;
    RECT client{};
    GetClientRect(item.hwndItem, &client);
    // The last visible row may reach below the list. With a row from 90 to 106 and a client height
    // of 100, only the part down to 100 is filled.
    if (row.bottom > client.bottom)
        row.bottom = client.bottom;
    const HBRUSH brush = CreateSolidBrush(back);
    FillRect(item.hDC, &row, brush);
    DeleteObject(brush);
    // The earlier font is put back at the end, because the device context belongs to the list and
    // goes on being used after this row.
    const HGDIOBJ font = SelectObject(item.hDC, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, fore);
    // A view need not end in a zero, while c_str() has to be handed on as terminated text, so the
    // view is copied first.
    const std::u16string held(text);
    TextOutW(item.hDC, row.left + x, row.top + 1, yqW(held.c_str()), static_cast<int>(held.size()));
    SelectObject(item.hDC, font);
}

// The check picture: a dark red tick when checked, blank otherwise.
void DrawCheck(const DRAWITEMSTRUCT& item, bool checked)
{
    const int height = item.rcItem.bottom - item.rcItem.top;
    // The tick's box is centred in the row and then moved one pixel down. In a row 16 high, (16 -
    // 14) / 2 + 1 puts it 2 pixels below the row's top.
    const int top = item.rcItem.top + (height - kCheckHeight) / 2 + 1;
    const int left = item.rcItem.left;
    // Nothing needs to be drawn for an unchecked row, because DrawListRow has already filled over
    // any earlier tick. DrawCheck therefore has to run after it.
    if (!checked)
        return;
    const HPEN pen = CreatePen(PS_SOLID, 2, kTickColour);
    const HGDIOBJ old = SelectObject(item.hDC, pen);
    // The strokes go from (2, 7) down to (5, 11) and up to (11, 2), measured from the box's
    // corner.
    MoveToEx(item.hDC, left + 2, top + kCheckHeight / 2, nullptr);
    LineTo(item.hDC, left + 5, top + kCheckHeight - 3);
    LineTo(item.hDC, left + kCheckWidth - 2, top + 2);
    // The pen has to leave the device context before it is deleted, since a selected pen must not
    // be deleted.
    SelectObject(item.hDC, old);
    DeleteObject(pen);
}

// The Blocks manager's state while it is open.
struct BlocksRun {
    CBaseWnd& window;
    ZvDbDrawing& drawing;
    // A reference to the caller's own pointer: each change of row reaches the caller at once,
    // whatever way the dialog is closed. It is null when the list has no block to show.
    ZvDbBlock*& chosen;
    // True when another dialog opened the manager. Edit and Insert are then disabled in ShowChosen
    // and refused again in Command.
    bool fromDialog = false;
    DlgBlockPreview preview;
    // Whether the user changed the comment box since the chosen block was shown: the edit's own
    // modified flag, which the dialog's writes clear.
    static bool CommentEdited(HWND dialog)
    {
        return SendDlgItemMessageW(dialog, kDlgBmCommentId, EM_GETMODIFY, 0, 0) != 0;
    }

    // Hands the comment box to the block that is still chosen, so it must run before chosen is
    // changed or the box is refilled. Clearing the modified flag afterwards keeps the same text
    // from counting as a new edit on the next call.
    void LeaveComment(HWND dialog)
    {
        dlgLeaveBlockComment(chosen, dlgItemText(dialog, kDlgBmCommentId), CommentEdited(dialog));
        SendDlgItemMessageW(dialog, kDlgBmCommentId, EM_SETMODIFY, FALSE, 0);
    }

    // Brings the preview, counts, comment and buttons into line with chosen, and copes with null
    // by emptying the texts and disabling the controls. It overwrites the comment box, so an edit
    // worth keeping has to go through LeaveComment first.
    void ShowChosen(HWND dialog)
    {
        const bool have = chosen != nullptr;
        preview.Show(chosen);
        dlgSetItemText(dialog, kDlgBmEntsId, have ? BlkCountText(chosen->CountLiveEntities()) : u"");
        dlgSetItemText(dialog, kDlgBmRefsId, have ? BlkCountText(chosen->usageCount) : u"");
        dlgSetItemText(dialog, kDlgBmCommentId, have ? dlgBlockComment(*chosen) : u"");
        // The text just written came from the block and not from the user, so it must not count as
        // an edit.
        SendDlgItemMessageW(dialog, kDlgBmCommentId, EM_SETMODIFY, FALSE, 0);
        for (const int id : {kDlgBmShowBaseId, 104, kDlgBmRefsId, 106, kDlgBmEntsId, kDlgBmCommentLabelId,
                             kDlgBmCommentId, kDlgBmRenameId})
            BlkEnableItem(dialog, id, have);
        // Each test on the block stands behind have, which keeps a null chosen from being
        // followed. Delete is open only for a block with a usage count below 1, the same condition
        // that Delete checks.
        BlkEnableItem(dialog, kDlgBmDeleteId, have && chosen->usageCount < 1);
        BlkEnableItem(dialog, kDlgBmInsertId, have && chosen->CountLiveEntities() > 0 && !fromDialog);
        BlkEnableItem(dialog, kDlgBmEditId, have && !fromDialog);
    }

    // Rebuilds the rows after anything that may have changed the blocks or their names, and
    // settles which one is chosen. A chosen block that was deleted or is not ordinary is dropped,
    // and the first row takes its place; with no rows, chosen stays null.
    void FillList(HWND dialog)
    {
        const HWND list = GetDlgItem(dialog, kDlgBmListId);
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        const std::vector<ZvDbBlock*> rows = dlgBlockList(drawing.Blocks());
        if (chosen && (!chosen->IsOrdinary() || chosen->IsDeleted()))
            chosen = nullptr;
        if (!chosen && !rows.empty())
            chosen = rows.front();
        for (size_t k = 0; k < rows.size(); ++k) {
            // The list is owner-drawn and holds no strings, so the value passed in place of a text
            // becomes the item's data. That is how LB_GETITEMDATA and DrawItem get the serial
            // number back.
            SendMessageW(list, LB_ADDSTRING, 0, static_cast<LPARAM>(rows[k]->Serial()));
            if (rows[k] == chosen)
                SendMessageW(list, LB_SETCURSEL, k, 0);
        }
        // Called directly because LB_SETCURSEL sends no LBN_SELCHANGE, so Command would not hear
        // of the new selection.
        ShowChosen(dialog);
        // The number of rows goes after the title in brackets, so 12 blocks give the title, two
        // spaces and "(12)".
        const std::u16string caption = yqLangFormat(u"DG_BLOCKS", {}, {}) + u"  (" +
                                       BlkCountText(static_cast<int32_t>(rows.size())) + u")";
        SetWindowTextW(dialog, yqW(caption.c_str()));
    }

    void Rename(HWND dialog)
    {
        if (!chosen)
            return;
        const std::u16string caption = yqLangFormat(u"DG_BLKS_RENAMEBLK", {}, {});
        const std::u16string prompt = yqLangFormat(u"DG_BLKS_NEWNAME", {}, {});
        std::u16string name = chosen->Name();
        // Asks until the name is free or the user cancels. The entered text stays in name, so
        // after the warning the refused name is offered again for correction. Cancelling ends the
        // loop with the block unchanged.
        while (dlgInputValueOver(reinterpret_cast<YqWindowRef>(dialog), -1, -1, caption, prompt, name, kRecordNameMax)) {
            if (drawing.Blocks().FindByName(name)) {
                yqMessageBox(reinterpret_cast<YqWindowRef>(dialog),
                             yqLangFormat(u"DG_BLKS_DUPNAME", {}, {}),
                             caption, kMbOk | kMbIconWarning);
                continue;
            }
            drawing.Blocks().SetBlockName(name, *chosen);
            FillList(dialog);
            return;
        }
    }

    void Delete(HWND dialog)
    {
        if (!chosen || chosen->usageCount >= 1)
            return;
        // On OK dlgDeleteBlock has set chosen to null, and FillList then moves on to the first
        // remaining row. After any other answer the list is left as it is.
        if (dlgDeleteBlock(reinterpret_cast<YqWindowRef>(dialog), drawing, chosen) == kDlgIdOk)
            FillList(dialog);
    }

    bool Command(HWND dialog, int id, int code)
    {
        if (id == kDlgBmListId) {
            if (code == LBN_SELCHANGE) {
                // Comes first because chosen still means the block being left. Once the new row is
                // read, the edited comment would go to the wrong block.
                LeaveComment(dialog);
                const HWND list = GetDlgItem(dialog, kDlgBmListId);
                const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
                if (row >= 0)
                    chosen = dlgBlockBySerial(
                        drawing.Blocks(),
                        static_cast<int32_t>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0)));
                ShowChosen(dialog);
            }
            return true;
        }
        if (code != BN_CLICKED)
            return false;
        switch (id) {
        case kDlgBmShowBaseId:
            // Flips the marker in the preview's own window only. dlgShowBlocks carries the setting
            // over to the drawing window when the manager closes.
            if (ZvWindow* shown = preview.Window()) {
                shown->basePtMarker = !shown->basePtMarker;
                preview.Redraw();
            }
            return true;
        case kDlgBmCloseId:
            LeaveComment(dialog);
            EndDialog(dialog, 0);
            return true;
        case kDlgBmRenameId:
            Rename(dialog);
            return true;
        case kDlgBmEditId:
            if (fromDialog || !chosen)
                return true;
            LeaveComment(dialog);
            // Edit and Insert both close the manager and differ only in the result, kDlgIdOk or
            // kCmdBlocksInsert. The block meant is the one left in chosen.
            EndDialog(dialog, kDlgIdOk);
            return true;
        case kDlgBmAddId:
            // The comment is stored before the file's blocks are added, because FillList refills
            // the box afterwards and the typed text would be lost.
            LeaveComment(dialog);
            dlgAddBlocksFromFile(window, reinterpret_cast<YqWindowRef>(dialog), chosen);
            FillList(dialog);
            return true;
        case kDlgBmDeleteId:
            Delete(dialog);
            return true;
        case kDlgBmInsertId:
            if (fromDialog || !chosen)
                return true;
            LeaveComment(dialog);
            EndDialog(dialog, kCmdBlocksInsert);
            return true;
        default:
            return false;
        }
    }

    bool DrawItem(const DRAWITEMSTRUCT& item)
    {
        // The preview gets the first chance to draw, and only an item it does not take is tested
        // against the list.
        if (preview.Draw(item))
            return true;
        if (static_cast<int>(item.CtlID) != kDlgBmListId)
            return false;
        // Windows sends item -1 when an empty list has to show the focus. There is no block behind
        // it, so it is answered without drawing.
        if (item.itemID == static_cast<UINT>(-1))
            return true;
        const ZvDbBlock* const block = dlgBlockBySerial(drawing.Blocks(), static_cast<int32_t>(item.itemData));
        DrawListRow(item, block ? std::u16string_view(block->Name()) : std::u16string_view(), 1,
                    GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW));
        return true;
    }
};

} // namespace

// Runs the manager and returns how it was left: 0 for Close or Enter, kDlgIdCancel for Escape or
// the close box, kDlgIdOk for Edit and kCmdBlocksInsert for Insert. A negative answer from the
// frame also becomes 0. A nonzero owner marks the call as coming from a dialog.
intptr_t dlgShowBlocks(CBaseWnd& window, YqWindowRef owner, ZvDbDrawing& drawing, ZvDbBlock*& chosen)
{
    // Null when the window is not a drawing window. The preview then starts with the base point
    // marker on, and the setting is not kept afterwards.
    auto* const drawingWindow = dynamic_cast<ZvWindow*>(&window);
    BlocksRun run{window, drawing, chosen, false, {}};
    run.fromDialog = owner != 0;
    DlgWindowPart part;
    part.window = &window;
    part.kept = &BlocksKept();
    part.title = dlgKeyText(u"DG_BLOCKS");
    // Enter closes as Close does; Escape and the close box cancel.
    part.okCode = 0;
    part.cancelResult = kDlgIdCancel;
    part.closeResult = kDlgIdCancel;
    part.read = [&](HWND dialog) {
        run.LeaveComment(dialog);
        return true;
    };
    part.fill = [&](HWND dialog) {
        run.preview.Create(dialog, kDlgBmPreviewId, drawingWindow ? drawingWindow->basePtMarker : true, true);
        ShowWindow(GetDlgItem(dialog, kDlgBmInsertId), SW_HIDE);
        CheckDlgButton(dialog, kDlgBmShowBaseId,
                       run.preview.Window() && run.preview.Window()->basePtMarker ? BST_CHECKED : BST_UNCHECKED);
        run.FillList(dialog);
    };
    part.command = [&](HWND dialog, int id, int code) { return run.Command(dialog, id, code); };
    part.drawItem = [&](const DRAWITEMSTRUCT& item) { return run.DrawItem(item); };
    const HWND ownerWindow = run.fromDialog ? reinterpret_cast<HWND>(owner) : dlgOwnerOf(window);
    const intptr_t result = dlgShowFrame(kDlgBlocksLayout, ownerWindow, part);
    // Has to stand before Destroy, because the marker setting is read from the preview's window.
    // It is carried over however the manager was closed.
    if (drawingWindow && run.preview.Window())
        drawingWindow->basePtMarker = run.preview.Window()->basePtMarker;
    run.preview.Destroy();
    return result < 0 ? 0 : result;
}

intptr_t dlgShowBlockFile(YqWindowRef owner, std::u16string_view fileName, DlgBlockFileRows& rows)
{
    DlgBlockPreview preview;
    // The row last selected, counted from 0. It indexes rows directly, which works because the
    // list is filled in the order of rows.
    size_t current = 0;
    const auto showCount = [&](HWND dialog) { dlgSetItemText(dialog, kDlgBfCountId, BlkCountText(rows.CheckedCount())); };
    const auto showRow = [&](HWND dialog) {
        // The position is shown counted from 1, so current 0 among 12 blocks reads "1/12".
        dlgSetItemText(dialog, kDlgBfRowId,
                       BlkCountText(static_cast<int32_t>(current + 1)) + u"/" +
                           BlkCountText(static_cast<int32_t>(rows.Count())));
        preview.Show(rows.Row(current));
    };
    DlgWindowPart part;
    part.kept = &BlockFileKept();
    part.title = dlgKeyText(u"DG_ADDBLOCKF");
    part.cancelResult = kDlgBlockFileCancel;
    part.closeResult = kDlgClosed;
    part.fill = [&](HWND dialog) {
        preview.Create(dialog, kDlgBfPreviewId, true, false);
        const HWND list = GetDlgItem(dialog, kDlgBfListId);
        for (size_t k = 0; k < rows.Count(); ++k)
            SendMessageW(list, LB_ADDSTRING, 0, static_cast<LPARAM>(rows.Row(k)->Serial()));
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        showCount(dialog);
        showRow(dialog);
        const std::u16string caption = std::u16string(dlgKeyText(u"DG_ADDBLOCKF")) + u":  " + std::u16string(fileName);
        SetWindowTextW(dialog, yqW(caption.c_str()));
    };
    part.command = [&](HWND dialog, int id, int code) {
        const HWND list = GetDlgItem(dialog, kDlgBfListId);
        if (id == kDlgBfListId) {
            if (code != LBN_SELCHANGE)
                return true;
            const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
            if (row < 0)
                return true;
            current = static_cast<size_t>(row);
            // LBN_SELCHANGE does not say where the click fell, so the cursor's position is fetched
            // and turned into the list's coordinates to tell the check column from the name.
            POINT at{};
            GetCursorPos(&at);
            ScreenToClient(list, &at);
            if (at.x >= kCheckColumnFirst && at.x <= kCheckColumnLast) {
                rows.Flip(current);
                showCount(dialog);
                // The list does not know about the checks kept in rows, so it has to be told to
                // repaint for the tick and the red text to change.
                InvalidateRect(list, nullptr, TRUE);
            }
            showRow(dialog);
            return true;
        }
        if ((id == kDlgBfAllId || id == kDlgBfNoneId) && code == BN_CLICKED) {
            // Both buttons share this branch: the comparison gives true for All and false for
            // None.
            rows.CheckAll(id == kDlgBfAllId);
            showCount(dialog);
            InvalidateRect(list, nullptr, TRUE);
            return true;
        }
        return false;
    };
    part.drawItem = [&](const DRAWITEMSTRUCT& item) {
        if (preview.Draw(item))
            return true;
        if (static_cast<int>(item.CtlID) != kDlgBfListId)
            return false;
        if (item.itemID == static_cast<UINT>(-1))
            return true;
        // DrawFocusRect inverts pixels, so a second call at the same place removes the frame. When
        // only the focus changed, that call is all that is needed and the row is not redrawn.
        if (item.itemAction == ODA_FOCUS) {
            DrawFocusRect(item.hDC, &item.rcItem);
            return true;
        }
        const ZvDbBlock* const block = rows.Row(item.itemID);
        const bool checked = rows.Checked(item.itemID);
        DrawListRow(item, block ? std::u16string_view(block->Name()) : std::u16string_view(), kRowTextX,
                    checked ? kCheckedText : RGB(0, 0, 0), RGB(255, 255, 255));
        DrawCheck(item, checked);
        // The full drawing has just filled over the focus frame, so it is put back last, on top of
        // the text and tick.
        if (item.itemState & ODS_FOCUS)
            DrawFocusRect(item.hDC, &item.rcItem);
        return true;
    };
    const HWND ownerWindow = IsWindow(reinterpret_cast<HWND>(owner)) ? reinterpret_cast<HWND>(owner) : nullptr;
    const intptr_t result = dlgShowFrame(kDlgBlockFileLayout, ownerWindow, part);
    preview.Destroy();
    return result < 0 ? kDlgBlockFileCancel : result;
}

// Asks before deleting and returns the frame's result, with kDlgIdCancel for a null block or a
// negative answer. The usage count is not tested here; BlocksRun::Delete does that before calling.
// After OK chosen is null in both cases, so the caller has to pick another block.
intptr_t dlgDeleteBlock(YqWindowRef manager, ZvDbDrawing& drawing, ZvDbBlock*& chosen)
{
    if (!chosen)
        return kDlgIdCancel;
    const ZvDbBlock& block = *chosen;
    bool unused = false;
    DlgWindowPart part;
    part.kept = &DeleteBlockKept();
    part.cancelResult = kDlgIdCancel;
    part.closeResult = kDlgClosed;
    part.fill = [&](HWND dialog) {
        dlgSetItemText(dialog, kDlgDbNameId, dlgQuotedBlockName(block.Name()) + u" ?");
        CheckDlgButton(dialog, kDlgDbUnusedId, BST_UNCHECKED);
    };
    part.command = [&](HWND, int id, int code) {
        if (id != kDlgDbUnusedId || code != BN_CLICKED)
            return false;
        // The flag follows the box by flipping on each click, which holds only because both start
        // out off: unused is false and the fill unchecks the box.
        unused = !unused;
        return true;
    };
    const HWND owner = reinterpret_cast<HWND>(manager);
    const intptr_t result = dlgShowFrame(kDlgDeleteBlockLayout, IsWindow(owner) ? owner : nullptr, part);
    if (result != kDlgIdOk)
        return result < 0 ? kDlgIdCancel : result;
    if (unused) {
        // With the box ticked, the chosen block is not marked here. dlgDeleteUnusedBlocks goes by
        // the whole drawing, and the number it returns is shown to the user.
        const int32_t marked = dlgDeleteUnusedBlocks(drawing);
        yqMessageBox(manager, yqLangFormat(u"DG_BLKS_NUMDELETED", {u"d"}, {marked}),
                     wndState().messageCaption, kMbOk | kMbIconInformation);
    } else {
        // The block is only flagged and its record is not freed here, so the object still exists
        // after this. FillList drops a chosen block by asking IsDeleted.
        chosen->flags |= kRecFlagDeleted;
        chosen->priority = 0;
    }
    chosen = nullptr;
    return result;
}
