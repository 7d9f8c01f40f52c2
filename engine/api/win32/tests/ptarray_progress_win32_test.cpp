// The points-array export under Wine: with the host's window as owner, a progress box of 300 by
// 100 pixels with the engine's message caption is opened over it while the file is read, and it
// is gone when the export returns; an owner that is no window gets none.
#include "engine/api/win32/tests/window_frame_fixture.h"

#include "engine/annotations/ann_ptarray.h"
#include "engine/base/win32/progressboxwindow.h"

#include <fstream>

namespace {

// What the thread's window-creation hook saw of progress boxes.
struct PtArrProgressSeen {
    HWND made = nullptr;
    HWND owner = nullptr;
    std::wstring caption;
    int width = 0;
    int height = 0;
    bool destroyed = false;
};

PtArrProgressSeen& PtArrSeen()
{
    static PtArrProgressSeen seen;
    return seen;
}

bool PtArrIsProgressBox(HWND hwnd)
{
    wchar_t name[64] = {};
    return GetClassNameW(hwnd, name, 64) > 0 && std::wstring(name) == ProgressBoxWindow::kClassName;
}

LRESULT CALLBACK PtArrCbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_CREATEWND && PtArrIsProgressBox(hwnd)) {
        const CREATESTRUCTW* cs = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        PtArrProgressSeen& seen = PtArrSeen();
        seen.made = hwnd;
        seen.owner = cs->hwndParent;
        seen.caption = cs->lpszName ? cs->lpszName : L"";
        seen.width = cs->cx;
        seen.height = cs->cy;
    } else if (code == HCBT_DESTROYWND && hwnd == PtArrSeen().made) {
        PtArrSeen().destroyed = true;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class PtArrayProgressWin32 : public WindowFrame {
protected:
    void SetUp() override
    {
        WindowFrame::SetUp();
        PtArrSeen() = {};
        hook = SetWindowsHookExW(WH_CBT, PtArrCbtHook, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook, nullptr);
        std::ofstream out(file);
        for (int i = 0; i < 2500; ++i)
            out << i % 50 << ' ' << i / 50 << ' ' << i << '\n';
    }
    void TearDown() override
    {
        if (hook)
            UnhookWindowsHookEx(hook);
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        WindowFrame::TearDown();
    }

    HHOOK hook = nullptr;
    std::filesystem::path file = std::filesystem::temp_directory_path() / "zv-ptarray-progress.txt";
};

} // namespace

TEST_F(PtArrayProgressWin32, TheReadingShowsAProgressBoxOverTheOwnerAndClosesIt)
{
    const std::u16string name = file.u16string();
    const ZVHANDLE made = zvBlockAddPtArray(model->Handle(), reinterpret_cast<const ZVCHAR*>(name.c_str()), parent);
    ASSERT_NE(made, 0u);
    EXPECT_EQ(zvPropGetInt(made, CAD_PROP_PTARR_NUM), 2500);
    const PtArrProgressSeen& seen = PtArrSeen();
    ASSERT_NE(seen.made, nullptr) << "a progress box was opened";
    EXPECT_EQ(seen.owner, parent);
    EXPECT_EQ(seen.width, 300);
    EXPECT_EQ(seen.height, 100);
    EXPECT_EQ(std::u16string(seen.caption.begin(), seen.caption.end()), wndState().messageCaption);
    EXPECT_TRUE(seen.destroyed);
    EXPECT_FALSE(IsWindow(seen.made));

    // An owner that is no window: the points, and no box.
    PtArrSeen() = {};
    int notAWindow = 0;
    EXPECT_NE(zvBlockAddPtArray(model->Handle(), reinterpret_cast<const ZVCHAR*>(name.c_str()), &notAWindow), 0u);
    EXPECT_EQ(PtArrSeen().made, nullptr);
}
