// The drawing window's view on Win32: a live "ClassBaseWnd" child of the host's window, styled by
// the window's flags, carrying the window in its user data, and gone after the window.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The buffer starts zeroed, so if GetClassNameW fails the result is an empty string and the
// comparison with the class name fails cleanly.
std::wstring viewWin32ClassName(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::unique_ptr<ZvWindow> viewWin32Make(HWND parent, uint32_t flags)
{
    return std::make_unique<ZvWindow>(parent, nullptr, 5, 6, 320, 240, flags);
}

} // namespace

TEST(WndViewWin32, TheViewIsALiveChildStyledByEachFlag)
{
    TestOwnerWindow parent(50, 50, 640, 480);
    ASSERT_NE(parent.Get(), nullptr);
    // Each row names bits to find and bits to miss, so a flag that switches on a neighbour's style
    // fails as surely as one that does nothing. A mask of 0 checks nothing.
    struct Case {
        uint32_t flags;
        LONG_PTR style;  // bits that must be set
        LONG_PTR absent; // bits that must not be
        LONG_PTR exStyle;
        LONG_PTR exAbsent;
    };
    const LONG_PTR scrolls = WS_HSCROLL | WS_VSCROLL;
    const LONG_PTR edges = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;
    // The last row passes 0x1F and expects both scroll bars, the border and both edges at once,
    // which shows that the flags combine.
    const Case cases[] = {
        {0, WS_CHILD | WS_VISIBLE, scrolls | WS_BORDER, 0, edges},
        {kWndStyleHScroll, WS_HSCROLL, WS_VSCROLL | WS_BORDER, 0, edges},
        {kWndStyleVScroll, WS_VSCROLL, WS_HSCROLL | WS_BORDER, 0, edges},
        {kWndStyleBorder, WS_BORDER, scrolls, 0, edges},
        {kWndStyleClientEdge, WS_CHILD, scrolls | WS_BORDER, WS_EX_CLIENTEDGE, WS_EX_STATICEDGE},
        {kWndStyleStaticEdge, WS_CHILD, scrolls | WS_BORDER, WS_EX_STATICEDGE, WS_EX_CLIENTEDGE},
        {0x1F, WS_CHILD | WS_VISIBLE | scrolls | WS_BORDER, 0, edges, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        auto window = viewWin32Make(parent.Get(), c.flags);
        // The handle is copied out because the last check of the loop needs it after the window
        // object is gone.
        const auto view = static_cast<HWND>(window->view);
        ASSERT_TRUE(IsWindow(view));
        EXPECT_TRUE(window->HasView());
        EXPECT_EQ(viewWin32ClassName(view), L"ClassBaseWnd");
        EXPECT_EQ(GetParent(view), parent.Get());
        // CBaseWnd::WndProc reads this slot to find the object a message belongs to; with a null
        // there, messages fall through to DefWindowProcW.
        EXPECT_EQ(GetWindowLongPtrW(view, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(window.get()));
        const LONG_PTR style = GetWindowLongPtrW(view, GWL_STYLE);
        const LONG_PTR exStyle = GetWindowLongPtrW(view, GWL_EXSTYLE);
        EXPECT_EQ(style & c.style, c.style);
        EXPECT_EQ(style & c.absent, 0);
        EXPECT_EQ(exStyle & c.exStyle, c.exStyle);
        EXPECT_EQ(exStyle & c.exAbsent, 0);
        // One way only: the window may not claim a style bit the real view lacks, but the system
        // may have added bits of its own, such as WS_CLIPSIBLINGS.
        EXPECT_EQ(static_cast<LONG_PTR>(window->windowStyle) & ~style, 0);
        EXPECT_EQ(GetClassLongPtrW(view, GCL_STYLE), static_cast<ULONG_PTR>(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS));

        // The parent is still alive here, so the view can only have gone because the window object
        // took it down.
        window.reset();
        EXPECT_FALSE(IsWindow(view));
    }
}

TEST(WndViewWin32, WithoutAParentThereIsNoViewAndStyleZero)
{
    // The border flag is passed on purpose: a style of 0 then shows that the flag was not recorded
    // without a view.
    const auto window = viewWin32Make(nullptr, kWndStyleBorder);
    EXPECT_TRUE(window->IsValid());
    EXPECT_EQ(window->view, nullptr);
    EXPECT_FALSE(window->HasView());
    EXPECT_EQ(window->windowStyle, 0u);
}

TEST(WndViewWin32, AViewDestroyedWithItsParentIsNoLongerUsed)
{
    TestOwnerWindow parent(50, 50, 640, 480);
    auto window = viewWin32Make(parent.Get(), 0);
    const auto view = static_cast<HWND>(window->view);
    ASSERT_TRUE(IsWindow(view));
    // Destroying a parent destroys its children, so the view dies while the window object still
    // holds its handle. HasView must notice that, and the reset below runs the destructor with no
    // view left.
    parent.Destroy();
    EXPECT_FALSE(IsWindow(view));
    EXPECT_FALSE(window->HasView());
    window.reset();
}

TEST(WndViewWin32, TheViewPaintsWithoutLeavingAnUpdateRegion)
{
    TestOwnerWindow parent(50, 50, 640, 480);
    const auto window = viewWin32Make(parent.Get(), 0);
    const auto view = static_cast<HWND>(window->view);
    InvalidateRect(view, nullptr, FALSE);
    // UpdateWindow sends WM_PAINT straight to the procedure, with no message loop needed. A
    // handler that did not validate the view would leave its update region behind, and WM_PAINT
    // would keep coming.
    UpdateWindow(view);
    EXPECT_FALSE(GetUpdateRect(view, nullptr, FALSE));
}

TEST(WndViewWin32, TimersStartOnlyOnALiveView)
{
    TestOwnerWindow parent(50, 50, 640, 480);
    const auto window = viewWin32Make(parent.Get(), 0);
    EXPECT_TRUE(wndPlatform().StartTimer(window->view, kWndTimerXrefs, 10000));
    // SetTimer itself accepts a null window and makes a timer tied to none, so the refusal has to
    // come from the platform layer.
    EXPECT_FALSE(wndPlatform().StartTimer(nullptr, kWndTimerXrefs, 10000));
}
