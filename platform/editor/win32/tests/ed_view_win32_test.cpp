// The view's window procedure is a barrier: an error thrown by a handler it calls (or by its own
// handling) reaches the host's barrier with the view's window and never the system's code; the
// message answers 0 and the view goes on working.
#include "platform/editor/win32/ed_view_win32.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

struct EdBarrierSeen {
    HWND window = nullptr;
    std::string what;
    int calls = 0;
};

EdBarrierSeen gSeen;

void RecordingBarrier(HWND window)
{
    ++gSeen.calls;
    gSeen.window = window;
    try {
        throw;
    } catch (const std::exception& e) {
        gSeen.what = e.what();
    }
}

TEST(EdViewWin32, AnErrorOfAHandlerStopsAtTheHostsBarrier)
{
    const HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    {
        TEdView view;
        ASSERT_TRUE(view.Create(parent, 1, RECT{0, 0, 300, 200}));
        int changes = 0;
        view.OnChange([&] {
            if (++changes == 1)
                throw std::runtime_error("the handler failed");
        });
        for (const TEdView::TErrorBarrier barrier : {TEdView::TErrorBarrier{nullptr}, &RecordingBarrier}) {
            gSeen = {};
            changes = 0;
            TEdView::SetErrorBarrier(barrier);
            EXPECT_EQ(SendMessageW(view.Window(), WM_CHAR, L'a', 1), 0);
            // The next key goes on as usual.
            SendMessageW(view.Window(), WM_CHAR, L'b', 1);
            EXPECT_EQ(changes, 2);
            if (barrier) {
                EXPECT_EQ(gSeen.calls, 1);
                EXPECT_EQ(gSeen.window, view.Window());
                EXPECT_EQ(gSeen.what, "the handler failed");
            }
        }
        TEdView::SetErrorBarrier(nullptr);
        wchar_t text[16] = {};
        SendMessageW(view.Window(), WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(std::wstring(text), L"abab");
    }
    DestroyWindow(parent);
}

} // namespace
