// The folder picker ("Ordner Auswählen": a folder tree, "Abbruch" and "Auswaehlen") and the
// one-line input dialog (a label, a field, "OK" and "Abbruch"), each modal over the window the user acted in.
#include "app/shell/ks_zip_dialogs.h"

#include "app/shell/win32/ks_folder_tree_win32.h"
#include "app/shell/win32/ks_zip_ids.h"

namespace {

// Shows two small modal dialogs that edit a model object passed in by the caller. KsRunZipDialog
// hands the dialog object to the window as its creation parameter, so the window's messages reach
// the object's Handle and from there OnCreate, OnOk and OnCancel. The end handlers write to the
// model and set result, which stops the modal loop; the window is destroyed only after that. The
// dialog object lives on the caller's stack and owns the font, so it must outlast the window.
constexpr int kSelectFolderOuterW = 360;
constexpr int kSelectFolderOuterH = 291;
constexpr int kGetStringClientW = 321;
constexpr int kGetStringClientH = 197;

// Creates the dialog's window, runs it modally and destroys it; the result is its end (0 when the
// window could not be made or went away).
template <class Dialog> int KsRunZipDialog(Dialog& dialog, const wchar_t* className, const std::u16string& caption,
                                           DWORD style, SIZE outer)
{
    if (!ksRegisterClass(className, &ksFormProc<Dialog>, GetSysColorBrush(COLOR_BTNFACE)))
        return 0;
    // May be null; ksRunModal then disables and activates nothing.
    const HWND owner = ksModalOwner();
    // WM_CREATE runs inside this call, so the controls exist when Focus looks for them. The styles
    // passed in lack WS_VISIBLE, which lets the window be centred before it shows.
    const HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, className, ksW(caption), style,
                                        CW_USEDEFAULT, CW_USEDEFAULT, outer.cx, outer.cy, owner, nullptr,
                                        GetModuleHandleW(nullptr), &dialog);
    if (!window)
        return 0;
    ksCentreWindow(window);
    ShowWindow(window, SW_SHOW);
    dialog.Focus(window);
    ksRunModal(window, owner, &dialog.result);
    // OK and Cancel only set the result, so the window normally still exists here; the check
    // covers one destroyed during the loop.
    if (IsWindow(window))
        DestroyWindow(window);
    return dialog.result;
}

class SelectFolderWindow {
public:
    explicit SelectFolderWindow(TfrmSelectFolder& model) : form(model) {}
    void Focus(HWND window) { SetFocus(GetDlgItem(window, kKsIdSelectFolderTree)); }

    int result = 0;

private:
    // The shared window procedure templates call the private Handle, OnCreate, OnOk and OnCancel,
    // hence the friends.
    friend LRESULT ksFormProcBody<SelectFolderWindow>(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT ksHandleOkCancelForm<SelectFolderWindow>(SelectFolderWindow&, HWND, UINT, WPARAM, LPARAM);

    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Taken out first, as the shared OK and Cancel handling would pass it to the default
        // procedure. The answer 0 lets the tree go on with its own action.
        if (message == WM_NOTIFY) {
            folders.OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
            return 0;
        }
        return ksHandleOkCancelForm(*this, hwnd, message, wParam, lParam);
    }

    void OnCreate(HWND hwnd)
    {
        // The outer size is fixed, so the client area depends on the system's frame; the controls
        // are laid out from its real size. The buttons span w - 196 to w - 106 and w - 98 to w -
        // 8, which leaves 8 pixels between them and at the right edge.
        RECT client{};
        GetClientRect(hwnd, &client);
        const int w = client.right;
        const int h = client.bottom;
        const HFONT f = font.Font();
        const HWND tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT |
                                              TVS_HASBUTTONS | TVS_SHOWSELALWAYS,
                                          8, 8, w - 16, h - 56, hwnd,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kKsIdSelectFolderTree)),
                                          GetModuleHandleW(nullptr), nullptr);
        SendMessageW(tree, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
        folders.Attach(tree);
        std::wstring current(MAX_PATH, L'\0');
        const DWORD n = GetCurrentDirectoryW(MAX_PATH, current.data());
        // On success n is the length without the terminator, 7 for C:\Work. A failure gives 0 and
        // a path too long gives the size needed, at least MAX_PATH; both leave an empty path.
        current.resize(n < MAX_PATH ? n : 0);
        folders.SelectPath(ksU(current.c_str()));
        ksAddControl(hwnd, L"BUTTON", L"Abbruch", WS_TABSTOP, w - 196, h - 38, 90, 28, IDCANCEL, f);
        ksAddControl(hwnd, L"BUTTON", L"Auswaehlen", WS_TABSTOP | BS_DEFPUSHBUTTON, w - 98, h - 38, 90, 28, IDOK, f);
    }

    void OnOk(HWND)
    {
        // OK with no folder selected ends like Cancel, so fSelect is true only together with a
        // non-empty fFolder.
        form.fFolder = folders.SelectedPath();
        form.fSelect = !form.fFolder.empty();
        result = form.fSelect ? kKsIdOk : kKsIdCancel;
    }

    void OnCancel()
    {
        form.fSelect = false;
        result = kKsIdCancel;
    }

    TfrmSelectFolder& form;
    KsFolderTree folders;
    // Deleted with the dialog object, after KsRunZipDialog has destroyed the controls that use it.
    KsGdiObject font{ksMakeFont(L"Tahoma", 13, false)};
};

class GetStringWindow {
public:
    explicit GetStringWindow(TfrmGetString& model) : form(model) {}
    void Focus(HWND window) { SetFocus(GetDlgItem(window, kKsIdGetStringEdit)); }

    int result = 0;

private:
    friend LRESULT ksFormProcBody<GetStringWindow>(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT ksHandleOkCancelForm<GetStringWindow>(GetStringWindow&, HWND, UINT, WPARAM, LPARAM);

    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return ksHandleOkCancelForm(*this, hwnd, message, wParam, lParam);
    }

    void OnCreate(HWND hwnd)
    {
        const HFONT f = font.Font();
        ksAddControl(hwnd, L"STATIC", ksW(form.label), 0, 24, 40, 273, 20, kKsIdGetStringLabel, f);
        // Made directly because ksAddControl passes no extended style and the field needs its
        // sunken edge.
        const HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", ksW(form.text),
                                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 24, 64, 273, 24, hwnd,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kKsIdGetStringEdit)),
                                          GetModuleHandleW(nullptr), nullptr);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
        // The identifiers IDOK and IDCANCEL also let the dialog key handling turn Enter and Escape
        // into these buttons' commands. The right button ends at 207 + 90 = 297, level with the
        // field's 24 + 273.
        ksAddControl(hwnd, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 111, 150, 90, 28, IDOK, f);
        ksAddControl(hwnd, L"BUTTON", ksW(form.cancel), WS_TABSTOP, 207, 150, 90, 28, IDCANCEL, f);
    }

    void OnOk(HWND hwnd)
    {
        // Read while the field still exists, since the window is destroyed after the loop. An
        // empty text is accepted; Cancel leaves form.text as it was.
        form.text = ksWindowText(GetDlgItem(hwnd, kKsIdGetStringEdit));
        result = kKsIdOk;
    }

    void OnCancel() { result = kKsIdCancel; }

    TfrmGetString& form;
    KsGdiObject font{ksMakeFont(L"Tahoma", 13, false)};
};

} // namespace

bool ksShowSelectFolderWindow(TfrmSelectFolder& form)
{
    // The tree view class has to be registered before OnCreate makes the tree.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    // Cleared before the window is made, so a failed creation or a window that goes away reads as
    // nothing selected and no old folder remains.
    form.fSelect = false;
    form.fFolder.clear();
    SelectFolderWindow dialog(form);
    KsRunZipDialog(dialog, kKsClassSelectFolder, u"Ordner Auswählen", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                   {kSelectFolderOuterW, kSelectFolderOuterH});
    return form.fSelect;
}

bool ksShowGetStringWindow(TfrmGetString& form)
{
    GetStringWindow dialog(form);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    RECT rect{0, 0, kGetStringClientW, kGetStringClientH};
    // KsRunZipDialog takes an outer size, so the client size is grown by the frame, with the same
    // styles as the window gets. Left and top turn negative, hence the subtraction: with a 3 pixel
    // border, -3 to 324 gives a width of 327.
    AdjustWindowRectEx(&rect, style, FALSE, WS_EX_DLGMODALFRAME);
    const std::u16string caption = form.caption.empty() ? std::u16string(u"GetString") : form.caption;
    // Cancel and a window that could not be made both give false.
    return KsRunZipDialog(dialog, kKsClassGetString, caption, style,
                          {rect.right - rect.left, rect.bottom - rect.top}) == kKsIdOk;
}
