// The common dialogs of Windows: the file dialogs, the folder browser and the colour dialog. The
// values their hooks need travel in the dialog's own custom data, not in process state.
#include "engine/base/yqdialogs.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/yqowner_win32.h"
#include "engine/base/yqfileutil.h"

#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The save dialog's hook records the filter the user picks while the dialog is open: the
// structure's own index is not updated on every system when the type is changed.
UINT_PTR CALLBACK SaveHook(HWND, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_NOTIFY)
        return 0;
    const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
    if (notify && notify->hdr.code == CDN_TYPECHANGE && notify->lpOFN) {
        // The custom data is the address of pickedIndex in yqRunFileDialog, which stays valid
        // because the dialog call does not return until the dialog closes.
        auto* index = reinterpret_cast<int32_t*>(notify->lpOFN->lCustData);
        if (index)
            *index = static_cast<int32_t>(notify->lpOFN->nFilterIndex);
    }
    return 0;
}

// The open dialog's hook hands the caller's hook the dialog's own window (the parent of the hook's
// child dialog) and records the filter picked, as the save dialog's does.
struct OpenHookData {
    // Both pointers are borrowed: the hook from the caller's data, the index from a local of
    // yqRunFileDialog.
    IYqFileDialogHook* hook = nullptr;
    int32_t* index = nullptr;
};

UINT_PTR CALLBACK OpenHook(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        const auto* ofn = reinterpret_cast<const OPENFILENAMEW*>(lParam);
        // At WM_INITDIALOG lParam is the OPENFILENAMEW itself. Its custom data is kept in the
        // child window, where the later notifications look it up.
        SetWindowLongPtrW(child, DWLP_USER, ofn ? ofn->lCustData : 0);
        return 0;
    }
    if (message != WM_NOTIFY)
        return 0;
    const auto* data = reinterpret_cast<const OpenHookData*>(GetWindowLongPtrW(child, DWLP_USER));
    const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
    // Notifications that come before WM_INITDIALOG find no stored data and are passed over.
    if (!data || !data->hook || !notify)
        return 0;
    HWND dialog = GetParent(child);
    const auto ref = reinterpret_cast<YqWindowRef>(dialog);
    switch (notify->hdr.code) {
    case CDN_INITDONE:
        // CDN_INITDONE comes once the dialog has arranged its controls, so the caller's hook sees
        // the finished layout.
        data->hook->Opened(ref);
        break;
    case CDN_SELCHANGE: {
        std::array<wchar_t, kFileDialogNameUnits> path{};
        const LRESULT length = SendMessageW(dialog, CDM_GETFILEPATH, static_cast<WPARAM>(path.size()),
                                            reinterpret_cast<LPARAM>(path.data()));
        // The forced zero bounds the view built from the buffer. When no path is reported, the
        // hook gets an empty view; in either case the text is valid just for the duration of the
        // call.
        path.back() = L'\0';
        data->hook->Selected(ref, length > 0 ? std::u16string_view(yqU(path.data())) : std::u16string_view());
        break;
    }
    case CDN_TYPECHANGE:
        if (notify->lpOFN) {
            *data->index = static_cast<int32_t>(notify->lpOFN->nFilterIndex);
            data->hook->TypeChanged(*data->index);
        }
        break;
    case CDN_FILEOK:
        // The hook is told of the choice but cannot refuse it: the 0 returned below lets the
        // dialog close.
        data->hook->Accepted(ref);
        break;
    default:
        break;
    }
    return 0;
}

// Frees the item lists handed out by the shell, which come from the COM task allocator and not
// from new.
struct CoTaskText {
    void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};

int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data)
{
    // The selection can be set once the browser is initialised. TRUE says that data is a path
    // string rather than an item list, and zero data means no folder was preselected.
    if (message == BFFM_INITIALIZED && data)
        SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

UINT_PTR CALLBACK ColorHook(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        const auto* choose = reinterpret_cast<const CHOOSECOLORW*>(lParam);
        const auto* at = choose ? reinterpret_cast<const POINT*>(choose->lCustData) : nullptr;
        // The custom data is the address of the wanted position. SWP_NOSIZE makes the two zero
        // sizes meaningless, so the dialog just moves.
        if (at)
            SetWindowPos(dialog, nullptr, at->x, at->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

} // namespace

// Runs the open or save dialog and blocks until it closes. The caller's file name and filter index
// are written after a confirmed choice, so cancelling leaves them as they were.
bool yqRunFileDialog(YqFileDialogData& data)
{
    std::array<char16_t, kFilterUnits> filter{};
    yqFilterToMulti(data.filter, filter);
    std::array<wchar_t, kFileDialogNameUnits> name{};
    // A name too long for the buffer is cut. The array starts zeroed and its last unit is never
    // copied to, so the text stays terminated.
    data.fileName.copy(yqU(name.data()), std::min(data.fileName.size(), name.size() - 1));
    // The structure below holds bare pointers, so these copies must live until the dialog has
    // closed.
    const std::u16string folder = data.folder;
    const std::u16string extension = data.defaultExt;
    const std::u16string title = data.title;
    int32_t pickedIndex = data.filterIndex;
    OpenHookData openHook{data.hook, &pickedIndex};

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = yqDialogOwner(reinterpret_cast<HWND>(data.owner));
    ofn.lpstrFilter = yqW(filter.data());
    // Filter indexes count from 1, and 0 would select the custom filter, so 0 or -3 becomes 1.
    ofn.nFilterIndex = static_cast<DWORD>(data.filterIndex < 1 ? 1 : data.filterIndex);
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrInitialDir = folder.empty() ? nullptr : yqW(folder.c_str());
    ofn.lpstrDefExt = extension.empty() ? nullptr : yqW(extension.c_str());
    ofn.lpstrTitle = title.empty() ? nullptr : yqW(title.c_str());
    ofn.Flags = OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_EXPLORER;
    BOOL chosen = FALSE;
    if (data.save) {
        ofn.Flags |= OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_ENABLEHOOK;
        ofn.lpfnHook = SaveHook;
        // The save hook takes the index address directly, while the open hook takes the whole
        // OpenHookData; each hook must get the kind it casts back to.
        ofn.lCustData = reinterpret_cast<LPARAM>(&pickedIndex);
        chosen = GetSaveFileNameW(&ofn);
    } else {
        ofn.Flags |= OFN_FILEMUSTEXIST;
        if (data.hook) {
            ofn.Flags |= OFN_ENABLEHOOK;
            ofn.lpfnHook = OpenHook;
            ofn.lCustData = reinterpret_cast<LPARAM>(&openHook);
        }
        chosen = GetOpenFileNameW(&ofn);
        // For opening, the index left in the structure replaces what the hook recorded. For
        // saving, the value in pickedIndex stands.
        pickedIndex = static_cast<int32_t>(ofn.nFilterIndex);
    }
    if (!chosen)
        return false;
    name.back() = L'\0';
    data.fileName = yqU(name.data());
    data.filterIndex = pickedIndex;
    return true;
}

bool yqRunFolderDialog(YqFolderDialogData& data)
{
    PIDLIST_ABSOLUTE root = nullptr;
    // Rooted at the computer's drives; the desktop when that root is not available.
    if (FAILED(SHGetSpecialFolderLocation(reinterpret_cast<HWND>(data.owner), CSIDL_DRIVES, &root)))
        root = nullptr;
    // Taking ownership right away frees the root list on each return below; null is allowed.
    const std::unique_ptr<ITEMIDLIST, CoTaskText> rootOwner(root);
    const std::u16string preselect = data.folder;
    const std::u16string title = data.title;
    // Windows requires room for MAX_PATH units here. The name written is not used, as the path
    // comes from the chosen item list.
    std::array<wchar_t, MAX_PATH> display{};

    BROWSEINFOW info{};
    info.hwndOwner = yqDialogOwner(reinterpret_cast<HWND>(data.owner));
    info.pidlRoot = root;
    info.pszDisplayName = display.data();
    info.lpszTitle = yqW(title.c_str());
    info.lpfn = BrowseCallback;
    info.lParam = preselect.empty() ? 0 : reinterpret_cast<LPARAM>(preselect.c_str());
    const std::unique_ptr<ITEMIDLIST, CoTaskText> chosen(SHBrowseForFolderW(&info));
    if (!chosen)
        return false;
    std::array<wchar_t, MAX_PATH> path{};
    // An item without a place in the file system, such as the computer itself, has no path; it
    // counts as no choice and data.folder stays unchanged.
    if (!SHGetPathFromIDListW(chosen.get(), path.data()))
        return false;
    path.back() = L'\0';
    data.folder = yqU(path.data());
    return true;
}

bool yqRunColorDialog(YqColorDialogData& data)
{
    static_assert(sizeof(COLORREF) == sizeof(uint32_t));
    YqCustomColors ownCustom{};
    // The dialog writes edited custom colours straight into this array. With no array from the
    // caller, a local one takes its place and the edits are lost on return.
    YqCustomColors& custom = data.customColors ? *data.customColors : ownCustom;
    POINT at{data.position.x, data.position.y};

    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = yqDialogOwner(reinterpret_cast<HWND>(data.owner));
    // A COLORREF keeps its top byte zero, so 0xFF336699 goes in as 0x00336699.
    choose.rgbResult = data.color & 0x00FFFFFFu;
    choose.lpCustColors = reinterpret_cast<COLORREF*>(custom.data());
    choose.Flags = CC_FULLOPEN | CC_RGBINIT;
    // Without a wanted position no hook is set and Windows places the dialog. The point is a local
    // that outlives the blocking dialog call.
    if (data.hasPosition) {
        choose.Flags |= CC_ENABLEHOOK;
        choose.lpfnHook = ColorHook;
        choose.lCustData = reinterpret_cast<LPARAM>(&at);
    }
    if (!ChooseColorW(&choose))
        return false;
    data.color = choose.rgbResult;
    return true;
}
