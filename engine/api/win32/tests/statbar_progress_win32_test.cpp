// The status bar, progress box and client-size exports under Wine: a status bar made as a child
// of the host's window shows its cells' texts in its text colour and is gone with its window when
// deleted; the one progress box opens over its owner with its keyed title and closes; the client
// size is the window's.
#include "engine/api/api_drawing.h"
#include "engine/api/api_text.h"
#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/progressboxwindow.h"
#include "engine/base/win32/statusbarwindow.h"
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/base/yqlang.h"
#include "engine/runtime/api_handles.h"
#include "include/zorvik.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

namespace {

// Each test gets a fresh visible host window and drives the exports against it, then checks the
// real windows behind them with Win32 calls. The status bar is found as a child of the host and
// the progress box among the thread's top-level windows, since the exports return no window
// handle. The bar is also painted into a memory bitmap whose pixels are counted. TearDown frees
// the bars and the box before it destroys the host they belong to.
constexpr int kSbarHostWidth = 480;
constexpr int kSbarHostHeight = 200;
const wchar_t* const kSbarHostClass = L"ZvStatbarTestHost";

const ZVCHAR* SbarZ(const char16_t* s)
{
    return reinterpret_cast<const ZVCHAR*>(s);
}

// The first window of this thread of that class.
HWND SbarThreadWindow(const wchar_t* className)
{
    // A lambda without captures is needed to serve as the Win32 callback, so the name sought and
    // the window found travel through its LPARAM in this struct.
    struct Found {
        const wchar_t* name;
        HWND hwnd;
    } found{className, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* f = reinterpret_cast<Found*>(param);
            wchar_t name[64] = {};
            if (GetClassNameW(hwnd, name, 64) > 0 && std::wstring(name) == f->name) {
                f->hwnd = hwnd;
                // Returning FALSE ends the enumeration, so later windows of the class cannot
                // replace the first. With no match, hwnd stays null.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.hwnd;
}

class StatbarProgressWin32 : public ::testing::Test {
protected:
    void SetUp() override
    {
        yqLangInit();
        // The progress box test refers to this key in its title, so the text has to be registered
        // before the box is created.
        yqLangAdd(u"APP_NONAME", u"Noname");
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kSbarHostClass;
        // The class stays registered between tests of one process. A later registration then fails
        // harmlessly and the window is created from the existing class, so the result is not
        // checked.
        RegisterClassExW(&wc);
        host = CreateWindowExW(0, kSbarHostClass, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kSbarHostWidth,
                               kSbarHostHeight, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override
    {
        // Also covers a test that stopped at a failed assertion before deleting its bar or box.
        apiStatbarsFree();
        apiProgressBoxFree();
        if (host)
            DestroyWindow(host);
    }

    HWND host = nullptr;
};

} // namespace

TEST_F(StatbarProgressWin32, AStatusBarShowsItsCellsAndGoesWithItsWindow)
{
    const ZVHANDLE bar = zvCreateStatbar(reinterpret_cast<uintptr_t>(host));
    ASSERT_NE(bar, 0u);
    const HWND window = FindWindowExW(host, nullptr, StatusBarWindow::kClassName, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), host);

    ASSERT_EQ(zvStatbarResize(bar, 0, 150, 400, 24), 1);
    // The cells are addressed by the identifiers 7 and 8 given here, not by position, which is why
    // text for 9 is refused below.
    ASSERT_EQ(zvStatbarCell(bar, 7, 0), 1);
    ASSERT_EQ(zvStatbarCell(bar, 8, 200), 1);
    EXPECT_EQ(zvStatbarText(bar, 7, SbarZ(u"Ready")), 1);
    EXPECT_EQ(zvStatbarText(bar, 8, SbarZ(u"X 12.5  Y 3.0")), 1);
    EXPECT_EQ(zvStatbarText(bar, 9, SbarZ(u"no such cell")), 0);

    // Properties: the height refuses 5 and below, the colours are kept.
    EXPECT_EQ(zvPropGetInt(bar, CAD_PROP_SBAR_H), 24);
    EXPECT_EQ(zvPropPutInt(bar, CAD_PROP_SBAR_H, 5), 0);
    EXPECT_EQ(zvPropGetInt(bar, CAD_PROP_SBAR_H), 24);
    // The colours are chosen for the pixel count below: the text passes its red test, while the
    // white background fails on green and blue.
    ASSERT_EQ(zvPropPutInt(bar, CAD_PROP_SBAR_TEXTCOLOR, static_cast<int32_t>(RGB(200, 0, 0))), 1);
    ASSERT_EQ(zvPropPutInt(bar, CAD_PROP_SBAR_BGCOLOR, static_cast<int32_t>(RGB(255, 255, 255))), 1);
    EXPECT_EQ(zvPropGetInt(bar, CAD_PROP_SBAR_TEXTCOLOR), static_cast<int32_t>(RGB(200, 0, 0)));
    ASSERT_EQ(zvPropPutStr(bar, CAD_PROP_SBAR_FONTNAME, SbarZ(u"Tahoma")), 1);
    EXPECT_EQ(std::u16string(apiText(zvPropGetStr(bar, CAD_PROP_SBAR_FONTNAME))), u"Tahoma");
    EXPECT_EQ(zvStatbarRedraw(bar), 1);

    // The bar's picture: text-coloured pixels in each cell, none past the second text.
    auto* view = reinterpret_cast<StatusBarWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The window keeps a pointer to its object in its user data, which lets the test paint the bar
    // without a WM_PAINT.
    const WindowDc screen(nullptr);
    const MemoryDc memory(screen.Get());
    // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and one
    // made to match it would lose the colours.
    const GdiBitmap bitmap(CreateCompatibleBitmap(screen.Get(), 400, 24));
    // Declared after the bitmap and the memory DC, so it is destroyed before both of them.
    const SelectedObject selected(memory.Get(), bitmap.Get());
    ASSERT_NE(view, nullptr);
    view->PaintInto(memory.Get());
    const auto redIn = [&](int x0, int x1) {
        int count = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = x0; x < x1; ++x) {
                const COLORREF c = GetPixel(memory.Get(), x, y);
                // Only strongly red pixels count. A smoothed edge halfway between text and white,
                // about (228, 128, 128), is left out.
                count += GetRValue(c) > 150 && GetGValue(c) < 90 && GetBValue(c) < 90 ? 1 : 0;
            }
        return count;
    };
    EXPECT_GT(redIn(0, 190), 0);
    EXPECT_GT(redIn(200, 400), 0);
    const std::filesystem::path shot = std::filesystem::path(zvWindowShotDir) / "statusbar.bmp";
    EXPECT_TRUE(testSaveBmp(shot, 400, 24, [&](int x, int y) { return GetPixel(memory.Get(), x, y); }));

    ASSERT_EQ(zvDeleteStatbar(bar), 1);
    EXPECT_EQ(IsWindow(window), FALSE);
    // A deleted bar's handle must be refused by later calls, and its height reads as 0 instead of
    // the former 24.
    EXPECT_EQ(zvDeleteStatbar(bar), 0);
    EXPECT_EQ(zvStatbarText(bar, 7, SbarZ(u"gone")), 0);
    EXPECT_EQ(zvPropGetInt(bar, CAD_PROP_SBAR_H), 0);
}

TEST_F(StatbarProgressWin32, TheProgressBoxOpensOverItsOwnerWithItsKeyedTitleAndCloses)
{
    // The leading # marks the title as a language key, so #APP_NONAME appears in the caption as
    // Noname.
    ASSERT_EQ(zvProgressCreate(reinterpret_cast<uintptr_t>(host), 300, 100, SbarZ(u"#APP_NONAME")), 1);
    const HWND box = SbarThreadWindow(ProgressBoxWindow::kClassName);
    ASSERT_NE(box, nullptr);
    wchar_t caption[64] = {};
    GetWindowTextW(box, caption, 64);
    EXPECT_EQ(std::wstring(caption), L"Noname");
    // Only one box can be open, so a second creation is refused until the first is deleted.
    EXPECT_EQ(zvProgressCreate(reinterpret_cast<uintptr_t>(host), 300, 100, SbarZ(u"again")), 0);
    ASSERT_EQ(zvProgressStart(0, 10), 1);
    EXPECT_EQ(zvProgressSetText(SbarZ(u"Reading")), 1);
    // Position 10 is the end of the range started above, and the call is expected to return 0
    // there; the result for 5 is not checked.
    EXPECT_EQ(zvProgressSetPos(10), 0);
    zvProgressSetPos(5);
    ASSERT_EQ(zvProgressDelete(), 1);
    EXPECT_EQ(IsWindow(box), FALSE);
    EXPECT_EQ(zvProgressDelete(), 0);
}

TEST_F(StatbarProgressWin32, TheClientSizeIsTheWindowsOwn)
{
    RECT rect{};
    ASSERT_TRUE(GetClientRect(host, &rect));
    // Starting at -1, which no client size can be, shows that the call really wrote both values.
    int32_t width = -1;
    int32_t height = -1;
    ASSERT_EQ(zvGetClientSize(reinterpret_cast<uintptr_t>(host), &width, &height), 1);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    EXPECT_EQ(width, rect.right);
    EXPECT_EQ(height, rect.bottom);
    // A value that is no window must fail and also set both outputs to 0, not leave the sizes from
    // the call before.
    EXPECT_EQ(zvGetClientSize(12345, &width, &height), 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}
