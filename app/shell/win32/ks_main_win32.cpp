// The main window: the document tabs over the portable form (one engine window per tab sheet), the
// left panel with the button that shows or hides it, and the main menu made from its table over the
// actions, with the Apps found at start.
#include "app/shell/win32/ks_main_win32.h"

#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_main_form.h"
#include "app/shell/ks_password.h"
#include "app/shell/ks_platform.h"
#include "app/shell/ks_startup.h"
#include "app/shell/win32/ks_ide_win32.h"
#include "app/shell/win32/ks_left_panel_win32.h"
#include "app/shell/win32/ks_toolbars_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Builds the main window and joins it to the form. One global state object owns both the view and
// the form: the window procedure turns Windows messages into calls on the form, and the form
// drives the windows back through the view. A sheet's place in the view's list equals its tab's
// index, so either one finds the other. Changes of size, panel or toolbars end in Layout, which
// hands out the client area from left to right and then has the form resize its document windows.
// The view is made before the form, which is built over it, and outlives it.
constexpr UINT kKsRunDeferredCloses = WM_APP + 1;
constexpr wchar_t kKsClassSheet[] = L"TTabSheet";
constexpr wchar_t kKsClassSplitter[] = L"TSplitter";
constexpr int kKsLeftButtonWidth = 12;
constexpr int kKsSplitterWidth = 4;
// The narrowest left panel and the narrowest room it leaves the tabs.
constexpr int kKsLeftPanelMinWidth = 120;
constexpr int kKsTabsMinWidth = 200;

// Declared ahead because the view's constructor registers this procedure, while its body needs the
// complete view class.
LRESULT CALLBACK KsSplitterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT CALLBACK KsSheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The window procedures call this object directly, beyond the interface the form sees. The form
// pointer stays null until ksCreateMainWindow sets it, so methods that can run earlier test it.
class Win32MainView final : public IKsMainView {
public:
    explicit Win32MainView(HWND window) : main(window)
    {
        tabs = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                               100, 100, main, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kKsIdDocumentTabs)),
                               GetModuleHandleW(nullptr), nullptr);
        SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(font.Font()), TRUE);
        ksRegisterClass(kKsClassSheet, ksGuardedProc<KsSheetProc>, GetSysColorBrush(COLOR_WINDOW));
        leftButton = CreateWindowExW(0, L"BUTTON", L"<>", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0,
                                     kKsLeftButtonWidth, 100, main,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(kKsIdLeftButton)),
                                     GetModuleHandleW(nullptr), nullptr);
        SendMessageW(leftButton, WM_SETFONT, reinterpret_cast<WPARAM>(font.Font()), TRUE);
        ksRegisterClass(kKsClassSplitter, ksGuardedProc<KsSplitterProc>, GetSysColorBrush(COLOR_BTNFACE));
        // Made without WS_VISIBLE to match leftPanelShown, which starts false; ShowLeftPanel shows
        // the panel and the splitter together.
        splitter = CreateWindowExW(0, kKsClassSplitter, L"", WS_CHILD, 0, 0, kKsSplitterWidth, 100, main, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    }

    // The splitter's left edge was dragged to x (in the main window's client area).
    void MoveSplitter(int x)
    {
        RECT client{};
        GetClientRect(main, &client);
        // The panel starts after the left button, which the left dock may push to the right.
        RECT button{};
        GetWindowRect(leftButton, &button);
        // GetWindowRect gives screen coordinates while x is in client coordinates; a count of 2
        // converts both corners of the rectangle.
        MapWindowPoints(HWND_DESKTOP, main, reinterpret_cast<POINT*>(&button), 2);
        const int start = static_cast<int>(button.right);
        const int widest = static_cast<int>(client.right) - start - kKsSplitterWidth - kKsTabsMinWidth;
        // With a client width of 900 and the button ending at 12, widest is 900 - 12 - 4 - 200 =
        // 684, so x = 100 gives 120 and x = 800 gives 684. The upper limit is applied last: at a
        // client width of 300 it is 84, which the next test rejects, and the panel keeps its
        // width.
        const int width = std::min(std::max(x - start, kKsLeftPanelMinWidth), widest);
        if (width == panelWidth || width < kKsLeftPanelMinWidth)
            return;
        panelWidth = width;
        Layout();
    }

    KsWindowRef MainWindow() const override { return reinterpret_cast<KsWindowRef>(main); }

    KsWindowRef AddSheet() override
    {
        // The size is a placeholder and the sheet starts hidden; Layout places it and
        // SetActiveSheet shows it.
        const HWND sheet = CreateWindowExW(0, kKsClassSheet, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 10, 10, main,
                                           nullptr, GetModuleHandleW(nullptr), nullptr);
        sheets.push_back(sheet);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(L"");
        // The sheet is already in the list, so size() - 1 is its own index and the new tab lands
        // at the same position.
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
        // The tab and the list entry go in the same call, or the indexes of the later sheets would
        // no longer match their tabs. No other sheet is chosen here.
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
        // The tab control answers -1 when no tab is selected; that becomes 0, the value for no
        // sheet.
        return index >= 0 && index < static_cast<int>(sheets.size())
                   ? reinterpret_cast<KsWindowRef>(sheets[static_cast<size_t>(index)])
                   : 0;
    }

    void SetActiveSheet(KsWindowRef sheet) override
    {
        const int index = IndexOf(sheet);
        if (index < 0)
            return;
        // TCM_SETCURSEL sends no TCN_SELCHANGE, so the sheets must be switched here and the form's
        // PageControlChange does not run.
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
        // A view need not end in a null character, which the Windows calls require, hence the
        // copy. TCM_SETITEMW only reads the text, so the const_cast below changes nothing.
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
        if (visible == leftPanelShown)
            return;
        leftPanelShown = visible;
        ShowWindow(leftPanel.Window(), visible ? SW_SHOW : SW_HIDE);
        ShowWindow(splitter, visible ? SW_SHOW : SW_HIDE);
        // The tabs have to take over the space of the hidden panel, or give it up again.
        Layout();
    }

    bool LeftPanelShown() const override { return leftPanelShown; }

    void ActionsChanged() override
    {
        if (!form)
            return;
        if (toolbars)
            toolbars->ApplyStates(form->Actions());
        const std::vector<int32_t> hidden = KsHiddenActions(form->Actions());
        // Showing or hiding an action changes which items exist, so the menu is made anew; enabled
        // and checked states are set in place below.
        if (hidden != menuHidden) {
            const HMENU old = GetMenu(main);
            SetMenu(main, KsMainMenu(*form));
            // SetMenu does not free the menu it replaces. It is destroyed only after the new one
            // is attached, so the window never holds a dead handle.
            if (old)
                DestroyMenu(old);
            menuHidden = hidden;
        }
        KsApplyActionStates(GetMenu(main), form->Actions());
        // Windows does not repaint the menu bar by itself when its items change.
        DrawMenuBar(main);
    }

    void ProcessMessages() override { ksPumpMessages(); }

    // Posted rather than called, so the closes run from the message loop after the form's current
    // call has returned; KsMainProc answers with RunDeferredCloses.
    void PostDeferredCloses() override { PostMessageW(main, kKsRunDeferredCloses, 0, 0); }
    void ShowNcText(std::u16string_view text) override { leftPanel.ShowNcText(text); }
    KsNcSettings NcSettings() const override { return leftPanel.NcSettings(); }
    void RequestClose() override { PostMessageW(main, WM_CLOSE, 0, 0); }
    void ShowAbout() override
    {
        ksShowAbout(main);
        if (form && form->CurrentCADObject)
            zvWndSetFocus(form->CurrentCADObject->hZvWnd);
    }
    // The toolbars are made over the actions the first time.
    void ApplyToolbarLayout(const KsToolbarLayout& layout) override
    {
        // The docks need the form's actions, so a call before the form is linked makes nothing.
        // The callback captures this view, which owns the docks and therefore outlives them.
        if (!toolbars && form)
            toolbars = std::make_unique<KsToolbarDocks>(main, font.Font(), form->Actions(), [this] { Layout(); });
        if (!toolbars)
            return;
        toolbars->SetLayout(layout);
        Layout();
    }
    void ReadToolbarLayout(KsToolbarLayout& layout) const override
    {
        // Without toolbars the caller's layout stays as it was passed in.
        if (toolbars)
            layout = toolbars->Layout();
    }
    // Made again when the hidden actions change.
    void BuildMenu()
    {
        // Needs the form pointer set. The remembered list is what ActionsChanged compares with to
        // decide on a new menu.
        menuHidden = KsHiddenActions(form->Actions());
        SetMenu(main, KsMainMenu(*form));
        KsApplyActionStates(GetMenu(main), form->Actions());
    }

    void Layout() const
    {
        RECT client{};
        GetClientRect(main, &client);
        // The docks take their share first and return what is left, so client may no longer start
        // at 0,0.
        if (toolbars)
            client = toolbars->Place(client);
        const int height = std::max(0, static_cast<int>(client.bottom - client.top));
        MoveWindow(leftButton, client.left, client.top, kKsLeftButtonWidth, height, TRUE);
        client.left += kKsLeftButtonWidth;
        if (leftPanelShown) {
            // For a client 900 wide without toolbars and with the first panel width, the button
            // takes 0 to 12, the panel 12 to 362, the splitter 362 to 366 and the tabs the other
            // 534.
            leftPanel.Layout(client.left, client.top, panelWidth, height, form ? form->hZvProps : 0);
            client.left += panelWidth;
            MoveWindow(splitter, client.left, client.top, kKsSplitterWidth, height, TRUE);
            client.left += kKsSplitterWidth;
        }
        MoveWindow(tabs, client.left, client.top, client.right - client.left, height, TRUE);
        RECT page{0, 0, client.right - client.left, height};
        // With FALSE the message shrinks the control's rectangle to the area below its tabs. The
        // result is relative to the control, while the sheets are children of the main window, so
        // client.left and client.top are added below.
        SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
        for (const HWND sheet : sheets) {
            MoveWindow(sheet, client.left + page.left, client.top + page.top, page.right - page.left,
                       page.bottom - page.top, TRUE);
            // The sheets are siblings of the tab control, not its children; lower in the order
            // they would be covered by it.
            SetWindowPos(sheet, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        // Comes last because the document windows are fitted to sheets that must already have
        // their new size.
        if (form)
            form->ResizeAllDocumentWindows();
    }

    void ShowActive() const
    {
        // With no active sheet this is 0, which matches no window, and every sheet is hidden.
        const KsWindowRef active = ActiveSheet();
        for (const HWND sheet : sheets)
            ShowWindow(sheet, reinterpret_cast<KsWindowRef>(sheet) == active ? SW_SHOW : SW_HIDE);
    }

    HWND main;
    KsGdiObject font{ksMakeFont(L"Tahoma", 11, false)};
    HWND tabs = nullptr;
    HWND leftButton = nullptr;
    // Members are initialised in the order they are declared, so main and font must stay above
    // this line: the panel's constructor uses both.
    KsLeftPanel leftPanel{main, font.Font()};
    bool leftPanelShown = false;
    HWND splitter = nullptr;
    int panelWidth = kKsLeftPanelWidth;
    std::vector<HWND> sheets;
    std::vector<int32_t> menuHidden;
    // Not owned; gKsMain holds the form.
    TKsMainForm* form = nullptr;
    std::unique_ptr<KsToolbarDocks> toolbars;

private:
    // Gives -1 for a window that is not a sheet; the callers then do nothing.
    int IndexOf(KsWindowRef sheet) const
    {
        for (size_t i = 0; i < sheets.size(); ++i)
            if (reinterpret_cast<KsWindowRef>(sheets[i]) == sheet)
                return static_cast<int>(i);
        return -1;
    }
};

// Global because the window procedures are free functions. The form is declared after the view so
// that it is also destroyed before it.
struct KsMainWindowState {
    std::unique_ptr<Win32MainView> view;
    std::unique_ptr<TKsMainForm> form;
    HWND window = nullptr;
    HACCEL accelerators = nullptr;
    // Where the splitter was grabbed, while it is dragged.
    std::optional<int> splitterGrab;
};
KsMainWindowState gKsMain;

// Dragging the splitter sizes the left panel; the drawings follow. The point where the splitter
// was grabbed stays under the mouse.
LRESULT CALLBACK KsSplitterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cast keeps the sign: during capture the mouse can be left of the splitter, and -5 would
    // otherwise read as 65531.
    const int x = static_cast<short>(LOWORD(lParam));
    switch (message) {
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32644))); // the west-east arrows
        // TRUE ends the handling here, so the default cursor does not replace the arrows.
        return TRUE;
    case WM_LBUTTONDOWN:
        gKsMain.splitterGrab = x;
        // Without capture the moves would stop arriving as soon as the mouse left the 4 pixels of
        // the splitter.
        SetCapture(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (gKsMain.splitterGrab && (wParam & MK_LBUTTON) && gKsMain.view) {
            RECT rect{};
            GetWindowRect(hwnd, &rect);
            MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
            // With the splitter at 362, grabbed at 2 and the mouse now at 10, the new left edge is
            // 362 + 10 - 2 = 370. With the button ending at 12 the panel becomes 358 wide, and the
            // splitter is again under the mouse at 2.
            gKsMain.view->MoveSplitter(rect.left + x - *gKsMain.splitterGrab);
        }
        return 0;
    case WM_LBUTTONUP:
        gKsMain.splitterGrab.reset();
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The keys of the actions' shortcuts ("Ctrl+N", "Shift+F5", ...); actions without one are left out.
HACCEL KsAccelerators(const TKsActionList& actions)
{
    std::vector<ACCEL> keys;
    for (const KsAction& action : actions.Items()) {
        std::u16string_view rest = action.shortcut;
        BYTE flags = FVIRTKEY;
        // The prefixes are taken off in this order only: "Ctrl+Shift+S" works, but "Shift+Ctrl+S"
        // leaves "Ctrl+S", which is no key below, and the shortcut is left out.
        for (const auto& [prefix, flag] : {std::pair{u"Ctrl+", FCONTROL}, std::pair{u"Shift+", FSHIFT},
                                           std::pair{u"Alt+", FALT}}) {
            if (rest.starts_with(prefix)) {
                flags = static_cast<BYTE>(flags | flag);
                rest.remove_prefix(std::u16string_view(prefix).size());
            }
        }
        WORD key = 0;
        // Virtual key codes of A to Z and 0 to 9 equal their character codes, so the character
        // serves as the key; small letters are not accepted. "F5" becomes VK_F1 + 5 - 1, and "F13"
        // is out of range.
        if (rest.size() == 1 && ((rest[0] >= u'A' && rest[0] <= u'Z') || (rest[0] >= u'0' && rest[0] <= u'9')))
            key = rest[0];
        else if (rest.size() >= 2 && rest[0] == u'F' && cuConvStrToInt(rest.substr(1)) >= 1 &&
                 cuConvStrToInt(rest.substr(1)) <= 12)
            key = static_cast<WORD>(VK_F1 + cuConvStrToInt(rest.substr(1)) - 1);
        if (key)
            keys.push_back({flags, key, static_cast<WORD>(action.id)});
    }
    // CreateAcceleratorTableW does not accept an empty list; null makes ksTranslateMainAccelerator
    // answer false.
    return keys.empty() ? nullptr : CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

LRESULT CALLBACK KsMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null while the window is being created and again after WM_DESTROY, hence the tests below.
    TKsMainForm* form = gKsMain.form.get();
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kKsIdLeftButton:
            if (form)
                form->ShowHideLeftPanel();
            return 0;
        default:
            // Menu items and accelerators both arrive here with the action's id. Ids the action
            // list does not execute are offered to the Apps.
            if (form && form->Actions().ExecuteId(LOWORD(wParam))) {
                // A check mark the action flipped shows in the menus and on the buttons; the
                // action may have closed the window meanwhile.
                if (gKsMain.view)
                    gKsMain.view->ActionsChanged();
                return 0;
            }
            if (form && form->RunAppMenuItem(LOWORD(wParam)))
                return 0;
            break;
        }
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (form && header->idFrom == static_cast<UINT_PTR>(kKsIdDocumentTabs) && header->code == TCN_SELCHANGE) {
            // The control has already moved its selection when this notice comes, so the new sheet
            // is visible before the form reacts.
            gKsMain.view->ShowActive();
            form->PageControlChange();
        }
        if (form && header->idFrom == static_cast<UINT_PTR>(kKsIdDocumentTabs) && header->code == NM_KILLFOCUS)
            form->PageControlExit();
        if (form && header->idFrom == static_cast<UINT_PTR>(kKsIdFileTree) && header->code == TVN_SELCHANGEDW) {
            // A selection that goes away with its item chooses nothing.
            const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
            if (change->itemNew.hItem)
                form->OpenFromTree(gKsMain.view->leftPanel.TreeFile(change->itemNew.lParam));
        }
        if (gKsMain.view && header->idFrom == static_cast<UINT_PTR>(kKsIdLeftPages) && header->code == TCN_SELCHANGE)
            gKsMain.view->leftPanel.ShowActivePage();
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
        // The script IDE's changes are asked about first: Cancel keeps the program open.
        if (!ksQueryCloseIdeWindow() || (form && !form->FormClose()))
            return 0;
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        // The child windows still exist at this point, as Windows destroys them after the parent's
        // WM_DESTROY. The form goes before the view it was built over.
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
    if (!ksRegisterClass(kKsClassMain, ksGuardedProc<KsMainProc>, GetSysColorBrush(COLOR_APPWORKSPACE)))
        return nullptr;
    // On the task bar itself: a top-level window without an owner.
    const HWND main = CreateWindowExW(WS_EX_APPWINDOW, kKsClassMain, kKsMainCaption,
                                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 900, 600,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!main)
        return nullptr;
    gKsMain.view = std::make_unique<Win32MainView>(main);
    gKsMain.form = std::make_unique<TKsMainForm>(*gKsMain.view);
    // The link must be set before BuildMenu, which reads the form's actions through it without a
    // test.
    gKsMain.view->form = gKsMain.form.get();
    gKsMain.view->BuildMenu();
    gKsMain.accelerators = KsAccelerators(gKsMain.form->Actions());
    gKsMain.window = main;
    gKsMain.view->Layout();
    gKsMain.form->FormCreate(reinterpret_cast<KsWindowRef>(gKsMain.view->leftPanel.InspectorSheet()));
    // The inspector page while the engine offers a property window, the file tree otherwise.
    gKsMain.view->leftPanel.SelectPage(gKsMain.form->hZvProps ? 0 : 1);
    // Layout hands hZvProps to a shown left panel, so it runs again now that FormCreate is done.
    gKsMain.view->Layout();
    return main;
}

bool ksTranslateMainAccelerator(MSG& msg)
{
    // The command is sent straight to KsMainProc. True means the key is used up and must not be
    // dispatched as well.
    return gKsMain.window && gKsMain.accelerators &&
           TranslateAcceleratorW(gKsMain.window, gKsMain.accelerators, &msg) != 0;
}
