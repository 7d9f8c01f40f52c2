// The main window: the document tabs over the portable form (one engine window per tab sheet),
// the File menu built from the action table, the Settings menu, the CAM menu that shows the machines
// window, and the Help menu.
#include "app/shell/win32/ks_main_win32.h"

#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_main_form.h"
#include "app/shell/ks_password.h"
#include "app/shell/ks_platform.h"
#include "app/shell/ks_startup.h"

#include <commctrl.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr UINT kKsRunDeferredCloses = WM_APP + 1;
constexpr wchar_t kKsClassSheet[] = L"TTabSheet";
constexpr wchar_t kKsClassPanel[] = L"TPanel";
constexpr int kKsLeftPanelWidth = 350;

LRESULT CALLBACK KsSheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The left panel passes its tree's notices to the main window.
LRESULT CALLBACK KsPanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY)
        return SendMessageW(GetParent(hwnd), message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class Win32MainView final : public IKsMainView {
public:
    explicit Win32MainView(HWND window) : main(window)
    {
        tabs = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                               100, 100, main, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kKsIdDocumentTabs)),
                               GetModuleHandleW(nullptr), nullptr);
        SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(font.Font()), TRUE);
        ksRegisterClass(kKsClassSheet, KsSheetProc, GetSysColorBrush(COLOR_WINDOW));
        ksRegisterClass(kKsClassPanel, KsPanelProc, GetSysColorBrush(COLOR_BTNFACE));
        panel = CreateWindowExW(0, kKsClassPanel, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, kKsLeftPanelWidth, 100, main,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
        tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                               WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS,
                               0, 0, kKsLeftPanelWidth, 100, panel,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kKsIdFileTree)), GetModuleHandleW(nullptr),
                               nullptr);
        SendMessageW(tree, WM_SETFONT, reinterpret_cast<WPARAM>(font.Font()), TRUE);
        FillTree();
    }

    // The drawings folder and one level of its folders: their files and folders by name.
    void FillTree()
    {
        SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        treeFiles.clear();
        AddFolder(DrawingsPath(), TVI_ROOT, 2);
    }

    // The full name of a tree item; empty for none.
    std::u16string TreeFile(LPARAM index) const
    {
        return index >= 0 && static_cast<size_t>(index) < treeFiles.size() ? treeFiles[static_cast<size_t>(index)]
                                                                            : std::u16string();
    }

    KsWindowRef MainWindow() const override { return reinterpret_cast<KsWindowRef>(main); }

    KsWindowRef AddSheet() override
    {
        const HWND sheet = CreateWindowExW(0, kKsClassSheet, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 10, 10, main,
                                           nullptr, GetModuleHandleW(nullptr), nullptr);
        sheets.push_back(sheet);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(L"");
        SendMessageW(tabs, TCM_INSERTITEMW, sheets.size() - 1, reinterpret_cast<LPARAM>(&item));
        Layout();
        SetActiveSheet(reinterpret_cast<KsWindowRef>(sheet));
        return reinterpret_cast<KsWindowRef>(sheet);
    }

    void RemoveSheet(KsWindowRef sheet) override
    {
        const int index = IndexOf(sheet);
        if (index < 0)
            return;
        SendMessageW(tabs, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
        DestroyWindow(sheets[static_cast<size_t>(index)]);
        sheets.erase(sheets.begin() + index);
    }

    std::vector<KsWindowRef> Sheets() const override
    {
        std::vector<KsWindowRef> list;
        for (const HWND sheet : sheets)
            list.push_back(reinterpret_cast<KsWindowRef>(sheet));
        return list;
    }

    KsWindowRef ActiveSheet() const override
    {
        const int index = static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
        return index >= 0 && index < static_cast<int>(sheets.size())
                   ? reinterpret_cast<KsWindowRef>(sheets[static_cast<size_t>(index)])
                   : 0;
    }

    void SetActiveSheet(KsWindowRef sheet) override
    {
        const int index = IndexOf(sheet);
        if (index < 0)
            return;
        SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
        ShowActive();
    }

    KsRect SheetClientRect(KsWindowRef sheet) const override
    {
        RECT rect{};
        GetClientRect(reinterpret_cast<HWND>(sheet), &rect);
        return {0, 0, rect.right, rect.bottom};
    }

    void SetSheetCaption(KsWindowRef sheet, std::u16string_view caption) override
    {
        const int index = IndexOf(sheet);
        if (index < 0)
            return;
        std::u16string text(caption);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(ksW(text));
        SendMessageW(tabs, TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        // The sheet carries it too, where other programs can read it.
        SetWindowTextW(reinterpret_cast<HWND>(sheet), ksW(text));
    }

    void SetMainCaption(std::u16string_view caption) override
    {
        SetWindowTextW(main, ksW(std::u16string(caption)));
    }

    void ShowLeftPanel(bool visible) override
    {
        if (visible == leftPanel)
            return;
        leftPanel = visible;
        ShowWindow(panel, visible ? SW_SHOW : SW_HIDE);
        Layout();
    }

    void ActionsChanged() override
    {
        if (!form)
            return;
        const HMENU menu = GetMenu(main);
        for (const KsAction& action : form->Actions().Items()) {
            const auto id = static_cast<UINT>(action.id);
            EnableMenuItem(menu, id, MF_BYCOMMAND | (action.enabled ? MF_ENABLED : MF_GRAYED));
            CheckMenuItem(menu, id, MF_BYCOMMAND | (action.checked ? MF_CHECKED : MF_UNCHECKED));
        }
        DrawMenuBar(main);
    }

    void ProcessMessages() override
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    void PostDeferredCloses() override { PostMessageW(main, kKsRunDeferredCloses, 0, 0); }
    void ShowNcText(std::u16string_view) override {}
    void RequestClose() override { PostMessageW(main, WM_CLOSE, 0, 0); }

    void Layout() const
    {
        RECT client{};
        GetClientRect(main, &client);
        if (leftPanel) {
            MoveWindow(panel, 0, 0, kKsLeftPanelWidth, client.bottom, TRUE);
            MoveWindow(tree, 0, 0, kKsLeftPanelWidth, client.bottom, TRUE);
            client.left = kKsLeftPanelWidth;
        }
        MoveWindow(tabs, client.left, 0, client.right - client.left, client.bottom, TRUE);
        RECT page{0, 0, client.right - client.left, client.bottom};
        SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
        for (const HWND sheet : sheets) {
            MoveWindow(sheet, client.left + page.left, page.top, page.right - page.left, page.bottom - page.top, TRUE);
            SetWindowPos(sheet, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        if (form)
            form->ResizeAllDocumentWindows();
    }

    void ShowActive() const
    {
        const KsWindowRef active = ActiveSheet();
        for (const HWND sheet : sheets)
            ShowWindow(sheet, reinterpret_cast<KsWindowRef>(sheet) == active ? SW_SHOW : SW_HIDE);
    }

    HWND main;
    HWND tabs = nullptr;
    HWND panel = nullptr;
    HWND tree = nullptr;
    bool leftPanel = false;
    std::vector<std::u16string> treeFiles;
    std::vector<HWND> sheets;
    TKsMainForm* form = nullptr;
    KsGdiObject font{ksMakeFont(L"Tahoma", 11, false)};

private:
    void AddFolder(const std::u16string& folder, HTREEITEM parent, int depth)
    {
        std::vector<std::u16string> folders;
        cuGetDirList(folder + u"*", folders);
        for (const std::u16string& name : folders) {
            if (name == u"." || name == u"..")
                continue;
            const HTREEITEM item = AddItem(parent, name, folder + name);
            if (depth > 1)
                AddFolder(folder + name + kKsPathSep, item, depth - 1);
        }
        std::vector<std::u16string> files;
        cuListFileDir(folder, u".*", files);
        for (const std::u16string& name : files)
            AddItem(parent, name, folder + name);
    }

    HTREEITEM AddItem(HTREEITEM parent, const std::u16string& name, const std::u16string& full)
    {
        treeFiles.push_back(full);
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<wchar_t*>(ksW(name));
        insert.item.lParam = static_cast<LPARAM>(treeFiles.size() - 1);
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }

    int IndexOf(KsWindowRef sheet) const
    {
        for (size_t i = 0; i < sheets.size(); ++i)
            if (reinterpret_cast<KsWindowRef>(sheets[i]) == sheet)
                return static_cast<int>(i);
        return -1;
    }
};

struct KsMainWindowState {
    std::unique_ptr<Win32MainView> view;
    std::unique_ptr<TKsMainForm> form;
    HWND window = nullptr;
    HACCEL accelerators = nullptr;
};
KsMainWindowState gKsMain;

// The keys of the actions' shortcuts ("Ctrl+N", "Shift+F5", ...); actions without one are left out.
HACCEL KsAccelerators(const TKsActionList& actions)
{
    std::vector<ACCEL> keys;
    for (const KsAction& action : actions.Items()) {
        std::u16string_view rest = action.shortcut;
        BYTE flags = FVIRTKEY;
        for (const auto& [prefix, flag] : {std::pair{u"Ctrl+", FCONTROL}, std::pair{u"Shift+", FSHIFT},
                                           std::pair{u"Alt+", FALT}}) {
            if (rest.starts_with(prefix)) {
                flags = static_cast<BYTE>(flags | flag);
                rest.remove_prefix(std::u16string_view(prefix).size());
            }
        }
        WORD key = 0;
        if (rest.size() == 1 && ((rest[0] >= u'A' && rest[0] <= u'Z') || (rest[0] >= u'0' && rest[0] <= u'9')))
            key = rest[0];
        else if (rest.size() >= 2 && rest[0] == u'F' && cuConvStrToInt(rest.substr(1)) >= 1 &&
                 cuConvStrToInt(rest.substr(1)) <= 12)
            key = static_cast<WORD>(VK_F1 + cuConvStrToInt(rest.substr(1)) - 1);
        if (key)
            keys.push_back({flags, key, static_cast<WORD>(action.id)});
    }
    return keys.empty() ? nullptr : CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

HMENU KsMainMenu(const TKsActionList& actions)
{
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    for (const KsAction& action : actions.Items()) {
        if (action.menu == u"File") {
            std::u16string text(action.caption);
            if (!action.shortcut.empty())
                text += u"\t" + std::u16string(action.shortcut);
            AppendMenuW(file, MF_STRING, static_cast<UINT_PTR>(action.id), ksW(text));
        }
    }
    const HMENU settings = CreatePopupMenu();
    AppendMenuW(settings, MF_STRING | (KelvaroMode ? MF_CHECKED : 0), kKsCmdKelvaroMode, L"Kelvaro Mode");
    AppendMenuW(settings, MF_STRING, kKsCmdChangePassword, L"Change password");
    const HMENU cam = CreatePopupMenu();
    AppendMenuW(cam, MF_STRING, kKsCmdCamPostprocessors, L"Postprocessors");
    const HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, kKsCmdAbout, L"&About...");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(settings), L"&Settings");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(cam), L"&CAM");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Help");
    return bar;
}

LRESULT CALLBACK KsMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TKsMainForm* form = gKsMain.form.get();
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kKsCmdAbout:
            ksShowAbout(hwnd);
            return 0;
        case kKsCmdKelvaroMode:
            CheckMenuItem(GetMenu(hwnd), kKsCmdKelvaroMode, ksToggleKelvaroMode() ? MF_CHECKED : MF_UNCHECKED);
            return 0;
        case kKsCmdChangePassword:
            ksChangePassword();
            return 0;
        case kKsCmdCamPostprocessors:
            ksShowToolWindow(u"frmMachines");
            return 0;
        default:
            if (form && form->Actions().ExecuteId(LOWORD(wParam)))
                return 0;
            break;
        }
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (form && header->idFrom == static_cast<UINT_PTR>(kKsIdDocumentTabs) && header->code == TCN_SELCHANGE) {
            gKsMain.view->ShowActive();
            form->PageControlChange();
        }
        if (form && header->idFrom == static_cast<UINT_PTR>(kKsIdFileTree) && header->code == TVN_SELCHANGEDW) {
            const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
            form->OpenFromTree(gKsMain.view->TreeFile(change->itemNew.lParam));
        }
        break;
    }
    case WM_SIZE:
        if (gKsMain.view)
            gKsMain.view->Layout();
        return 0;
    case WM_SHOWWINDOW:
        // The keyboard goes to the current document's drawing.
        if (wParam && form && form->CurrentCADObject)
            zvWndSetFocus(form->CurrentCADObject->hZvWnd);
        break;
    case kKsRunDeferredCloses:
        if (form)
            form->RunDeferredCloses();
        return 0;
    case WM_CLOSE:
        if (form && !form->FormClose())
            return 0;
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        gKsMain.form.reset();
        gKsMain.view.reset();
        if (gKsMain.accelerators)
            DestroyAcceleratorTable(gKsMain.accelerators);
        gKsMain.accelerators = nullptr;
        gKsMain.window = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

HWND ksCreateMainWindow()
{
    if (!ksRegisterClass(kKsClassMain, KsMainProc, GetSysColorBrush(COLOR_APPWORKSPACE)))
        return nullptr;
    // On the task bar itself: a top-level window without an owner.
    const HWND main = CreateWindowExW(WS_EX_APPWINDOW, kKsClassMain, kKsMainCaption,
                                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 900, 600,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!main)
        return nullptr;
    gKsMain.view = std::make_unique<Win32MainView>(main);
    gKsMain.form = std::make_unique<TKsMainForm>(*gKsMain.view);
    gKsMain.view->form = gKsMain.form.get();
    SetMenu(main, KsMainMenu(gKsMain.form->Actions()));
    gKsMain.accelerators = KsAccelerators(gKsMain.form->Actions());
    gKsMain.window = main;
    gKsMain.view->Layout();
    gKsMain.form->FormCreate(0);
    return main;
}

bool ksTranslateMainAccelerator(MSG& msg)
{
    return gKsMain.window && gKsMain.accelerators &&
           TranslateAcceleratorW(gKsMain.window, gKsMain.accelerators, &msg) != 0;
}
