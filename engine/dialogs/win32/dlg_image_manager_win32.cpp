// The Image Manager on the frame: the records in a grid over its place control, the current
// image's preview fitted into its frame, the Add menu (file, scanner, clipboard), the row menu,
// and the scanner's own message loop, whose pictures arrive at the dialog one message each.
#include "engine/base/yqdib.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_image.h"
#include "engine/dialogs/dlg_image_manager.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/dialogs/win32/dlg_grid_win32.h"
#include "engine/window/wnd_twain.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The dialog's working object, living as long as one showing. Buttons, menus and the scanner all
// change the image table through the dlgImages functions, then call Rows to rebuild the grid, and
// Rows ends in ShowCurrent for the path and preview. The selection is kept as an id in
// data.current, and the image is looked up again at each use, so no pointer outlives a deletion.
class ImagesWindow {
public:
    ImagesWindow(CBaseWnd& shownFor, DlgImagesData& shown) : window(shownFor), data(shown) {}

    void Fill(HWND dialog)
    {
        // Set before anything else, because Rows, ShowCurrent and the callbacks below all reach
        // the dialog through it.
        handle = dialog;
        // Without a grid there is nothing to hang the callbacks on, and no rows are filled.
        if (!dlgMakeGrid(dialog, grid, kDlgImgGridPlaceId, kDlgImgGridId, dlgImagesColumns(), &dlgImagesKept()))
            return;
        // A null row or one of another type leaves the choice unchanged; the path and preview are
        // refreshed all the same.
        grid.onSelect = [this](YqGridWnd*, CYqTRow* row) {
            if (const auto* chosen = dynamic_cast<const CImgRow*>(row))
                dlgImagesChoose(window, data, chosen->ImageId());
            ShowCurrent();
        };
        grid.canEditOnEnter = [](YqGridWnd*, CYqTRow*, int32_t column, bool& can) { can = column == 0; };
        // A double click means Insert, not editing. The command is posted rather than run here, so
        // the grid finishes with the click before the dialog is ended. BN_CLICKED goes along
        // because dlgShowImages passes on only that code.
        grid.canEditOnDoubleClick = [this](YqGridWnd*, CYqTRow*, int32_t, bool& can) {
            can = false;
            PostMessageW(handle, WM_COMMAND, MAKEWPARAM(kDlgImgInsertId, BN_CLICKED), 0);
        };
        grid.onRightClick = [this](YqGridWnd*, CYqTRow* row, int32_t) { RowMenu(row != nullptr); };
        Rows();
    }

    // The rows again from the table, the current one selected, the caption and the preview.
    void Rows()
    {
        // The ids must be refreshed before the grid is emptied and refilled from them.
        dlgImagesRefill(window, data);
        grid.DeleteAllRows();
        // Deleting the rows ends the old row pointers, so the row to select is found again by id
        // while adding. It stays null when the current image is no longer listed, and then nothing
        // is selected.
        CYqTRow* current = nullptr;
        for (const uint64_t id : data.ids) {
            CYqTRow* added = grid.AddRow(std::make_unique<CImgRow>(window, id));
            if (id == data.current)
                current = added;
        }
        grid.Refresh();
        if (current)
            grid.SelectRow(current);
        const std::u16string caption = dlgImagesCaption(data.ids.size());
        SetWindowTextW(handle, reinterpret_cast<const wchar_t*>(caption.c_str()));
        // Called here as well as on selection, so the path and preview are also cleared when no
        // row is current.
        ShowCurrent();
    }

    void ShowCurrent()
    {
        // An id of 0 means that no image is current; the path then becomes empty.
        const ZvDbImage* const image = data.current ? dlgImagesFind(window, data.current) : nullptr;
        dlgSetItemText(handle, kDlgImgPathId, image ? image->FileName() : std::u16string());
        // The check matters: InvalidateRect with a null window would redraw every window on the
        // screen.
        if (grid.List())
            InvalidateRect(grid.List(), nullptr, TRUE);
        InvalidateRect(GetDlgItem(handle, kDlgImgPreviewId), nullptr, TRUE);
    }

    // The picture fitted into the frame with its aspect kept, centred along the free direction.
    void Paint(HDC dc, const RECT& rect) const
    {
        // Filled first, so an image that is missing or unloaded shows as an empty frame.
        FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
        const ZvDbImage* const image = data.current ? dlgImagesFind(window, data.current) : nullptr;
        const CYqDib* const dib = image && image->IsLoaded() ? image->Dib() : nullptr;
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        if (!dib || dib->Width() == 0 || dib->Height() == 0 || width <= 0 || height <= 0)
            return;
        // The smaller ratio makes both sides fit. A picture 400 by 200 in a frame 100 by 100 gives
        // min(0.25, 0.5) = 0.25 and is drawn 100 by 50.
        const double scale =
            std::min(static_cast<double>(width) / dib->Width(), static_cast<double>(height) / dib->Height());
        YqDibPlace place;
        place.dc = dc;
        // A very thin picture could shrink to nothing: 1000 by 2 at a scale of 0.1 gives a height
        // of 0.2, cut to 0, so one pixel is the least.
        place.width = std::max(1, static_cast<int>(dib->Width() * scale));
        place.height = std::max(1, static_cast<int>(dib->Height() * scale));
        place.x = rect.left + (width - place.width) / 2;
        // The place names the picture's bottom row.
        place.y = rect.top + (height - place.height) / 2 + place.height - 1;
        dib->Draw(place);
    }

    // Runs a button's action and answers whether the id was one of its own. Delete and Unload
    // rebuild the rows only when something changed; Reload rebuilds them each time, without a
    // result to go by. Insert and Close end the dialog with different codes, by which the caller
    // tells them apart.
    bool Command(int id)
    {
        const YqWindowRef owner = reinterpret_cast<YqWindowRef>(handle);
        switch (id) {
        case kDlgImgAddId:
            AddMenu();
            return true;
        case kDlgImgDeleteId:
            if (dlgImagesDelete(window, data, owner))
                Rows();
            return true;
        case kDlgImgReloadId:
            dlgImagesReload(window, data, owner);
            Rows();
            return true;
        case kDlgImgUnloadId:
            if (dlgImagesUnload(window, data))
                Rows();
            return true;
        case kDlgImgInsertId:
            EndDialog(handle, kDlgImagesInsert);
            return true;
        case kDlgImgCloseId:
            EndDialog(handle, kDlgImagesCancel);
            return true;
        default:
            return false;
        }
    }

    // Carries out an item from the Add menu or the row menu. Reload, Unload and Delete are handed
    // to Command, so a menu item and its button behave alike, and an unknown value does nothing.
    void Chosen(int32_t item)
    {
        const YqWindowRef owner = reinterpret_cast<YqWindowRef>(handle);
        switch (item) {
        case kDlgImgMenuFile:
            if (dlgImagesAddFile(window, data, owner))
                Rows();
            break;
        case kDlgImgMenuScan:
            Scan();
            break;
        case kDlgImgMenuClipboard:
            if (dlgImagesAddClipboard(window, data, owner))
                Rows();
            break;
        case kDlgImgMenuEmbed:
            if (dlgImagesEmbed(window, data))
                Rows();
            break;
        case kDlgImgMenuInsert:
            EndDialog(handle, kDlgImagesInsert);
            break;
        case kDlgImgMenuReload:
            Command(kDlgImgReloadId);
            break;
        case kDlgImgMenuUnload:
            Command(kDlgImgUnloadId);
            break;
        case kDlgImgMenuDelete:
            Command(kDlgImgDeleteId);
            break;
        case kDlgImgMenuExit:
            // Ends with the same code as closing the window, not with that of the Close button.
            EndDialog(handle, kDlgImagesClosed);
            break;
        default:
            break;
        }
    }

    // A picture the scanner handed over: the receiver owns the memory block.
    void Scanned(WPARAM memory)
    {
        const HGLOBAL block = reinterpret_cast<HGLOBAL>(memory);
        if (!block)
            return;
        CYqDib picture;
        const bool read = picture.LoadFromGlobal(block);
        // Freed straight after reading, whether or not the picture could be read, so no way out of
        // this method leaves the block behind.
        GlobalFree(block);
        const YqWindowRef owner = reinterpret_cast<YqWindowRef>(handle);
        // The picture is added only when it was read, and the rows are rebuilt only when it was
        // really added.
        if (read && dlgImagesAddPicture(window, data, picture, kDlgImagesScanBase, owner))
            Rows();
    }

    CBaseWnd& window;
    DlgImagesData& data;
    YqGridWnd grid;
    HWND handle = nullptr;

private:
    // The lower left corner of a button in screen coordinates, so that a menu opened there hangs
    // below the button.
    POINT ButtonCorner(int id) const
    {
        RECT r{};
        GetWindowRect(GetDlgItem(handle, id), &r);
        return {r.left, r.bottom};
    }

    void AddMenu()
    {
        const std::vector<YqMenuItem> items = {
            {kDlgImgMenuFile, std::u16string(dlgKeyText(u"DG_IMG_FILE")), 0},
            {kDlgImgMenuScan, std::u16string(dlgKeyText(u"DG_IMG_SCAN")), 0},
            {kDlgImgMenuClipboard, std::u16string(dlgKeyText(u"DG_IMG_CB")), 0},
        };
        const POINT at = ButtonCorner(kDlgImgAddId);
        Chosen(yqPopupMenu(reinterpret_cast<YqWindowRef>(handle), items, at.x, at.y));
    }

    // Off the rows only Exit is offered. The onRow test is needed because data.current may still
    // name an image chosen earlier when the click lands on empty space.
    void RowMenu(bool onRow)
    {
        std::vector<YqMenuItem> items;
        const ZvDbImage* const image = onRow && data.current ? dlgImagesFind(window, data.current) : nullptr;
        if (image) {
            // Embedding is offered only while the image is not yet embedded.
            if (!(image->flags & kImageFlagEmbedded))
                items.push_back({kDlgImgMenuEmbed, std::u16string(dlgKeyText(u"DG_IMG_M_EMBED")), 0});
            items.push_back({kDlgImgMenuInsert, std::u16string(dlgKeyText(u"DG_IMG_M_INSERT")), 0});
            items.push_back({kDlgImgMenuReload, std::u16string(dlgKeyText(u"DG_IMG_M_RELOAD")), 0});
            items.push_back({kDlgImgMenuUnload, std::u16string(dlgKeyText(u"DG_IMG_M_UNLOAD")), 0});
            items.push_back({kDlgImgMenuDelete, std::u16string(dlgKeyText(u"DG_IMG_M_DELETE")), 0});
        }
        items.push_back({kDlgImgMenuExit, std::u16string(dlgKeyText(u"DG_IMG_M_EXIT")), 0});
        POINT at{};
        GetCursorPos(&at);
        Chosen(yqPopupMenu(reinterpret_cast<YqWindowRef>(handle), items, at.x, at.y));
    }

    // The scanner's acquisition with its own loop until the source closes: every message is
    // offered to the source first.
    void Scan()
    {
        ZvTwain& twain = wndTwain();
        const YqWindowRef owner = reinterpret_cast<YqWindowRef>(handle);
        // If the acquisition does not start, there is no source to wait for and the loop must not
        // be entered.
        if (!twainAcquire(twain, owner))
            return;
        MSG message;
        while (twain.sourceOpen) {
            // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the scan.
            const BOOL got = GetMessageW(&message, nullptr, 0, 0);
            if (got <= 0) {
                if (got == 0)
                    PostQuitMessage(static_cast<int>(message.wParam));
                twainFinish(twain);
                break;
            }
            // A message the source took for itself must not be dispatched a second time.
            if (twainProcessMessage(twain, owner, &message))
                continue;
            // IsDialogMessageW keeps Tab, Enter and Esc working in the dialog and dispatches what
            // it handles; only the remaining messages need the usual pair of calls. The scanned
            // pictures reach the dialog while this loop runs.
            if (!IsDialogMessageW(handle, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }
};

} // namespace

// Wires the frame's callbacks to one ImagesWindow that lives here until dlgShowFrame returns. A
// negative result becomes 0, and the other codes go back unchanged.
intptr_t dlgShowImages(CBaseWnd& window, DlgImagesData& data)
{
    ImagesWindow shown(window, data);
    const std::u16string caption = dlgImagesCaption(data.ids.size());
    DlgWindowPart part;
    part.title = caption;
    part.window = &window;
    part.kept = &dlgImagesKept();
    part.keptGrid = kDlgImgGridId;
    part.okCode = kDlgImagesInsert;
    part.cancelResult = kDlgImagesCancel;
    part.closeResult = kDlgImagesClosed;
    part.fill = [&shown](HWND dialog) { shown.Fill(dialog); };
    // Only clicks count; other notifications with the same control ids are left to the frame.
    part.command = [&shown](HWND, int id, int code) { return code == BN_CLICKED && shown.Command(id); };
    part.paint = [&shown](int id, HDC dc, const RECT& rect) {
        if (id == kDlgImgPreviewId)
            shown.Paint(dc, rect);
    };
    // On WM_SIZE the grid is fitted to its place control, but the answer stays empty so that the
    // message is not reported as handled. A scanned picture is answered with TRUE, since Scanned
    // has taken over its memory block.
    part.message = [&shown](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_SIZE)
            dlgFitGrid(dialog, shown.grid, kDlgImgGridPlaceId);
        if (message == kTwainImageMessage) {
            shown.Scanned(wParam);
            return TRUE;
        }
        return std::nullopt;
    };
    const intptr_t result = dlgShowFrame(kDlgImagesLayout, dlgOwnerOf(window), part);
    return result < 0 ? 0 : result;
}
