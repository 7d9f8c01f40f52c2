// Drawing windows through the engine library as a host loads it: zvCreateWindow makes a live
// "ClassBaseWnd" child of the host's window styled by each flag, zvDeleteWindow destroys it, and a
// window without a parent is built without one.
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using CreateWindowFn = ZVHANDLE(__stdcall*)(void*, int32_t);
using DeleteWindowFn = int32_t(__stdcall*)(ZVHANDLE);
using GetHandleFn = ZVHANDLE(__stdcall*)(ZVHANDLE, int32_t);
using GetIntFn = int32_t(__stdcall*)(ZVHANDLE, int32_t);

// Looks up one export by its undecorated name and gives it the caller's function type. The step
// through void* keeps compilers from warning about a cast between unrelated function types. A
// missing export comes back null, which SetUp asserts against before a test body can call it.
template <class F>
F WndExport(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const wchar_t* const kWndTestHostClass = L"ZorvikWindowTestHost";

// Each test loads the engine and makes a host window of its own. A fatal assertion in SetUp skips
// the test body but not TearDown, so the handles start null and are checked before release.
class WindowExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = LoadLibraryW(L"Zorvik.dll");
        ASSERT_NE(engine, nullptr);
        create = WndExport<CreateWindowFn>(engine, "zvCreateWindow");
        destroy = WndExport<DeleteWindowFn>(engine, "zvDeleteWindow");
        getHandle = WndExport<GetHandleFn>(engine, "zvPropGetHandle");
        getInt = WndExport<GetIntFn>(engine, "zvPropGetInt");
        ASSERT_TRUE(create && destroy && getHandle && getInt);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kWndTestHostClass;
        // The class stays registered for the life of the process, so in a later test this call
        // fails because the name exists; the result is ignored and CreateWindowExW still finds the
        // class.
        RegisterClassExW(&wc);
        parent = CreateWindowExW(0, kWndTestHostClass, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override
    {
        // The host goes before the library: a child left behind by a failed assertion is then
        // destroyed with it while the engine is still loaded.
        if (parent && IsWindow(parent))
            DestroyWindow(parent);
        if (engine)
            FreeLibrary(engine);
    }

    HWND ViewOf(ZVHANDLE window) const
    {
        // Window handles carry 32 significant bits, so the low half is sign-extended to pointer
        // width: 0x80001234 becomes 0xFFFFFFFF80001234 in a 64-bit build.
        return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(getHandle(window, CAD_PROP_WND_HWND))));
    }

    HMODULE engine = nullptr;
    HWND parent = nullptr;
    CreateWindowFn create = nullptr;
    DeleteWindowFn destroy = nullptr;
    GetHandleFn getHandle = nullptr;
    GetIntFn getInt = nullptr;
};

TEST_F(WindowExports, EachFlagStylesTheLiveChildWindow)
{
    struct Case {
        const char* what;
        int32_t flags;
        LONG style;
        LONG exStyle;
    };
    const Case cases[] = {
        {"no flags", 0, 0, 0},
        {"horizontal scroll bar", CAD_WS_HSCROLL, WS_HSCROLL, 0},
        {"vertical scroll bar", CAD_WS_VSCROLL, WS_VSCROLL, 0},
        {"both scroll bars", CAD_WS_DEFAULT, WS_HSCROLL | WS_VSCROLL, 0},
        {"border", CAD_WS_BORDER, WS_BORDER, 0},
        {"client edge", CAD_WS_CLIENTEDGE, 0, WS_EX_CLIENTEDGE},
        {"static edge", CAD_WS_STATICEDGE, 0, WS_EX_STATICEDGE},
    };
    // These masks limit the comparison to the bits the flags control, so a case also fails when a
    // style it did not ask for is set.
    const LONG flagStyles = WS_HSCROLL | WS_VSCROLL | WS_BORDER;
    const LONG flagExStyles = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;
    for (const Case& c : cases) {
        const ZVHANDLE window = create(parent, c.flags);
        ASSERT_NE(window, 0u) << c.what;
        const HWND view = ViewOf(window);
        ASSERT_TRUE(IsWindow(view)) << c.what;
        wchar_t className[64]{};
        GetClassNameW(view, className, 64);
        EXPECT_EQ(std::wstring(className), L"ClassBaseWnd") << c.what;
        EXPECT_EQ(GetParent(view), parent) << c.what;
        const LONG style = GetWindowLongW(view, GWL_STYLE);
        const LONG exStyle = GetWindowLongW(view, GWL_EXSTYLE);
        EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE) << c.what;
        EXPECT_EQ(style & flagStyles, c.style) << c.what;
        EXPECT_EQ(exStyle & flagExStyles, c.exStyle) << c.what;
        RECT rect{};
        GetWindowRect(view, &rect);
        // Passing two points converts both corners of the rectangle from screen to the host's
        // client coordinates, where the child is expected at (5, 5).
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.left, 5) << c.what;
        EXPECT_EQ(rect.top, 5) << c.what;
        EXPECT_EQ(rect.right - rect.left, 320) << c.what;
        EXPECT_EQ(rect.bottom - rect.top, 240) << c.what;
        EXPECT_EQ(destroy(window), 1) << c.what;
        EXPECT_FALSE(IsWindow(view)) << c.what;
        // A deleted handle is refused rather than deleted twice, and its properties read as 0.
        EXPECT_EQ(destroy(window), 0) << c.what;
        EXPECT_EQ(getHandle(window, CAD_PROP_WND_HWND), 0u) << c.what;
    }
}

TEST_F(WindowExports, AWindowWithoutAParentHasNoViewWindow)
{
    const ZVHANDLE window = create(nullptr, CAD_WS_DEFAULT);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(getHandle(window, CAD_PROP_WND_HWND), 0u);
    EXPECT_EQ(getInt(window, CAD_PROP_WND_WIDTH), 500) << "the view keeps its size without a window";
    EXPECT_EQ(destroy(window), 1);
}

TEST_F(WindowExports, AWindowOutlivesItsViewWindowDestroyedWithTheParent)
{
    const ZVHANDLE window = create(parent, CAD_WS_DEFAULT);
    ASSERT_NE(window, 0u);
    const HWND view = ViewOf(window);
    ASSERT_TRUE(IsWindow(view));
    // Windows destroys child windows with their parent. Clearing the field keeps TearDown from
    // using the dead handle.
    DestroyWindow(parent);
    parent = nullptr;
    EXPECT_FALSE(IsWindow(view));
    // The drawing window still answers for its properties and can be deleted once, though its view
    // is gone.
    EXPECT_EQ(getInt(window, CAD_PROP_WND_COLORBG), 0x646464);
    EXPECT_EQ(destroy(window), 1);
}

} // namespace
