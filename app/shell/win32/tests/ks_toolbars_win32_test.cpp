// The docks and toolbars of the main window over real windows: the toolbars on their design docks
// around the room left for the drawings, a toolbar dropped on another dock, one dropped off the
// docks floating in its own window, and that window's close docking it again where it was.
#ifdef _WIN32
#include "app/shell/win32/ks_toolbars_win32.h"

#include "app/shell/tests/ks_engine_fixture.h"

#include <memory>
#include <string>

namespace {

// The frame of a toolbar by its caption, on a dock of the window or floating.
HWND KsTbTestFrame(HWND main, const wchar_t* caption)
{
    struct Search {
        const wchar_t* caption;
        HWND found;
    } search{caption, nullptr};
    const auto look = [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        wchar_t name[64] = {};
        wchar_t text[64] = {};
        GetClassNameW(window, name, 64);
        GetWindowTextW(window, text, 64);
        if (lstrcmpW(name, kKsClassToolbar) == 0 && lstrcmpW(text, s->caption) == 0) {
            s->found = window;
            return FALSE;
        }
        return TRUE;
    };
    EnumChildWindows(main, look, reinterpret_cast<LPARAM>(&search));
    for (HWND floating = FindWindowW(kKsClassFloating, nullptr); floating && !search.found;
         floating = FindWindowExW(nullptr, floating, kKsClassFloating, nullptr))
        EnumChildWindows(floating, look, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text of the dock a toolbar sits on, or the class of the window it floats in.
std::wstring KsTbTestPlace(HWND main, const wchar_t* caption)
{
    const HWND frame = KsTbTestFrame(main, caption);
    if (!frame)
        return L"(none)";
    wchar_t name[64] = {};
    wchar_t text[64] = {};
    GetClassNameW(GetParent(frame), name, 64);
    GetWindowTextW(GetParent(frame), text, 64);
    return lstrcmpW(name, kKsClassDock) == 0 ? std::wstring(text) : std::wstring(name);
}

TEST(KsToolbarsWin32, ToolbarsDockFloatAndComeBack)
{
    KelvaroMode = false;
    KsSheetsView view;
    TKsMainForm form(view);
    ASSERT_TRUE(ksRegisterClass(L"KsToolbarsTestMain", DefWindowProcW, GetSysColorBrush(COLOR_APPWORKSPACE)));
    const HWND main = CreateWindowExW(0, L"KsToolbarsTestMain", L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                                      900, 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(main, nullptr);
    const KsGdiObject font(ksMakeFont(L"Tahoma", 11, false));
    std::unique_ptr<KsToolbarDocks> docks;
    RECT client{};
    RECT rest{};
    int relayouts = 0;
    const auto relayout = [&] {
        if (!docks)
            return;
        ++relayouts;
        GetClientRect(main, &client);
        rest = docks->Place(client);
    };
    docks = std::make_unique<KsToolbarDocks>(main, font.Font(), form.Actions(), relayout);
    docks->SetLayout(ksDefaultToolbarLayout());
    relayout();

    for (const auto& [caption, dock] : {std::pair{L"Draw", L"TBDockLeft"}, std::pair{L"Format", L"TBDockRight"},
                                        std::pair{L"File", L"TBDockTop"}, std::pair{L"CAM", L"TBDockTop"},
                                        std::pair{L"Zoom", L"TBDockBottom"}, std::pair{L"Commands", L"TBDockBottom"}})
        EXPECT_EQ(KsTbTestPlace(main, caption), dock) << caption;
    // The Draw toolbar, taller than the room between the top and bottom docks, stands in columns
    // within its dock.
    RECT dockRect{};
    RECT drawRect{};
    GetWindowRect(GetParent(KsTbTestFrame(main, L"Draw")), &dockRect);
    GetWindowRect(KsTbTestFrame(main, L"Draw"), &drawRect);
    EXPECT_LE(drawRect.bottom, dockRect.bottom);
    EXPECT_GT(drawRect.right - drawRect.left, 0);
    // Every edge holds toolbars: the drawings get what is left between them.
    EXPECT_GT(rest.top, client.top);
    EXPECT_LT(rest.bottom, client.bottom);
    EXPECT_GT(rest.left, client.left);
    EXPECT_LT(rest.right, client.right);

    struct Drop {
        const char* what;
        size_t toolbar;
        const wchar_t* caption;
        POINT at; // in the client area; a negative one counts from the right or bottom edge
        const wchar_t* place;
    };
    const Drop drops[] = {
        {"Zoom onto the top dock", 7, L"Zoom", {120, 4}, L"TBDockTop"},
        {"Format off the docks", 1, L"Format", {450, 300}, kKsClassFloating},
        {"Draw onto the empty right dock", 0, L"Draw", {-4, 300}, L"TBDockRight"},
        {"the floating Format dragged onto the bottom dock", 1, L"Format", {300, -4}, L"TBDockBottom"},
    };
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.what);
        const int before = relayouts;
        POINT screen{drop.at.x < 0 ? client.right + drop.at.x : drop.at.x,
                     drop.at.y < 0 ? client.bottom + drop.at.y : drop.at.y};
        ClientToScreen(main, &screen);
        docks->Drop(drop.toolbar, screen, {3, 3});
        EXPECT_GT(relayouts, before);
        EXPECT_EQ(KsTbTestPlace(main, drop.caption), drop.place);
    }
    EXPECT_EQ(FindWindowW(kKsClassFloating, nullptr), nullptr) << "the floating window goes when it docks";
    EXPECT_EQ(docks->Layout()[1].dock, u"TBDockBottom");
    EXPECT_EQ(docks->Layout()[0].dock, u"TBDockRight");

    // Floated again and its window closed: back on the bottom dock, where it was last docked.
    POINT middle{450, 300};
    ClientToScreen(main, &middle);
    docks->Drop(1, middle, {3, 3});
    const HWND floating = GetParent(KsTbTestFrame(main, L"Format"));
    ASSERT_EQ(KsTbTestPlace(main, L"Format"), kKsClassFloating);
    wchar_t title[32] = {};
    GetWindowTextW(floating, title, 32);
    EXPECT_STREQ(title, L"Format");
    EXPECT_TRUE(docks->Layout()[1].floating);
    // Modify's caption is hidden: its floating window has no title.
    docks->Drop(5, middle, {3, 3});
    ASSERT_EQ(KsTbTestPlace(main, L"Modify"), kKsClassFloating);
    EXPECT_EQ(GetWindowTextLengthW(GetParent(KsTbTestFrame(main, L"Modify"))), 0);
    SendMessageW(GetParent(KsTbTestFrame(main, L"Modify")), WM_CLOSE, 0, 0);
    EXPECT_EQ(KsTbTestPlace(main, L"Modify"), L"TBDockTop");
    SendMessageW(floating, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(floating));
    EXPECT_EQ(KsTbTestPlace(main, L"Format"), L"TBDockBottom");
    EXPECT_FALSE(docks->Layout()[1].floating);

    // By mouse messages: a press outside the grip moves nothing; the upright Draw toolbar, grabbed
    // by the grip at its top and let go over the left edge, docks there again.
    const HWND draw = KsTbTestFrame(main, L"Draw");
    RECT drawNow{};
    GetWindowRect(draw, &drawNow);
    POINT left{4, 300};
    ClientToScreen(main, &left);
    const LPARAM release = MAKELPARAM(static_cast<WORD>(left.x - drawNow.left), static_cast<WORD>(left.y - drawNow.top));
    for (const auto& [grabbed, place] : {std::pair{MAKELPARAM(30, 3 + kKsToolbarGrip), L"TBDockRight"},
                                         std::pair{MAKELPARAM(30, 3), L"TBDockLeft"}}) {
        SendMessageW(draw, WM_LBUTTONDOWN, MK_LBUTTON, grabbed);
        SendMessageW(draw, WM_LBUTTONUP, 0, release);
        EXPECT_EQ(KsTbTestPlace(main, L"Draw"), place);
    }

    docks.reset();
    DestroyWindow(main);
}

} // namespace
#endif
