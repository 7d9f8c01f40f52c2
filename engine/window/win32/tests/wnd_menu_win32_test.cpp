// The context menu under Wine, by posted right clicks with the answer seam answering the popup:
// a selected line's middle grip offers the turns and no extension or arc continuation, a closed
// polyline's first vertex offers no new start vertex, and the chosen item comes back to the
// window as a command. A picture of the window after the choice is kept in the build folder.
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "include/zorvik.h"
#include "engine/annotations/ann_register.h"
#include "engine/database/db_drawing.h"
#include "engine/window/wnd_window.h"
// The Windows headers come after the engine's, whose GetProp members their macros would rename.
#include "engine/window/win32/tests/wnd_drawing_view_test_support.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMenuWin32Width = 240;
constexpr int kMenuWin32Height = 180;

class MenuWin32 : public WndDrawingViewTest {
protected:
    MenuWin32() : WndDrawingViewTest(kMenuWin32Width, kMenuWin32Height, {0.0, 0.0, 80.0, 60.0}) {}
    void SetUp() override
    {
        wndInstallGripPainters(wndHooks());
        OpenView(0x202020);
    }
    // A right click at the point, the popup answered with the identifier.
    void PostRightClick(const CGePoint& at, int32_t answer)
    {
        TakeFocus();
        answers.ExpectPopupMenu(answer);
        PostMessageW(View(), WM_MOUSEMOVE, 0, At(at));
        PostMessageW(View(), WM_RBUTTONDOWN, MK_RBUTTON, At(at));
        PostMessageW(View(), WM_RBUTTONUP, 0, At(at));
        PumpMessages();
    }
    std::vector<int32_t> LastMenu() const
    {
        std::vector<int32_t> ids;
        if (answers.Questions().empty())
            return ids;
        for (const YqMenuItem& item : answers.Questions().back().items)
            ids.push_back((item.flags & kMfSeparator) ? 0 : item.command);
        return ids;
    }

    const WndHooksScope keptHooks;
    CYqScriptedAnswers answers;
    YqAnswersScope answersScope{answers};
};

} // namespace

TEST_F(MenuWin32, ARightClickOnALinesMiddleGripOffersTheTurns)
{
    ZvDbLine* line = entAddLine(*model, {20, 20}, {60, 40});
    model->SelectEnt(*line, true);
    Paint();
    // Dismissed: a chosen turn would move the end grips the next clicks aim at.
    PostRightClick({40, 30}, 0);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].kind, YqAskKind::Menu);
    EXPECT_EQ(LastMenu(), (std::vector<int32_t>{32152, 0, 32153, 32154, 32155}));
    // The popup opens at the click in screen pixels.
    POINT screen = {window->DrwToPixel({40, 30}).x, window->DrwToPixel({40, 30}).y};
    ClientToScreen(View(), &screen);
    EXPECT_EQ(answers.Questions()[0].x, screen.x);
    EXPECT_EQ(answers.Questions()[0].y, screen.y);
    EXPECT_EQ(drawing.menuTargets.entity, line->id);
    EXPECT_EQ(drawing.menuTargets.grip, 1);
    EXPECT_EQ(window->Busy(), 0);

    // An end grip adds the extension and the arc continuations.
    PostRightClick({60, 40}, 0);
    EXPECT_EQ(LastMenu(), (std::vector<int32_t>{32152, 32151, 0, 32153, 32154, 32155, 0, 32156, 32157}));
    EXPECT_EQ(drawing.menuTargets.grip, 2);

    // Off the grips: the selection items; choosing "Unselect All" comes back as its command.
    PostRightClick({10, 50}, CAD_CMD_RESET);
    ASSERT_FALSE(LastMenu().empty());
    EXPECT_EQ(LastMenu().front(), CAD_CMD_RESET);
    EXPECT_EQ(model->CountSelectedEntities(), 0);
    Paint();
    EXPECT_TRUE(Screen().canvas.SaveBmp(std::filesystem::path(zvWindowShotDir) / "window_context_menu_choice.bmp"));
}

TEST_F(MenuWin32, AClosedPolylinesFirstVertexOffersNoNewStartVertex)
{
    ZvDbPolyline* pline = entAddPolyline(*model, kPlineFitBulge, true, nullptr);
    for (const CGePoint& p : {CGePoint{20, 15}, CGePoint{60, 15}, CGePoint{60, 45}, CGePoint{20, 45}})
        pline->AddVertex(p, 0.0, 0.0, 0.0);
    pline->Update();
    model->SelectEnt(*pline, true);
    Paint();
    PostRightClick({20, 15}, 0);
    std::vector<int32_t> first = LastMenu();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::count(first.begin(), first.end(), 32125), 0) << "the first vertex is the start already";
    EXPECT_EQ(std::count(first.begin(), first.end(), 32135), 1) << "it can be opened";
    EXPECT_EQ(drawing.menuTargets.plineVertex, 0);
    PostRightClick({60, 45}, 0);
    const std::vector<int32_t> third = LastMenu();
    EXPECT_EQ(std::count(third.begin(), third.end(), 32125), 1);
    EXPECT_EQ(drawing.menuTargets.plineVertex, 2);
}

namespace {

// What the timer saw of the thread's own popup menu while it was open.
struct MenuShotSeen {
    int items = -1;
    RECT rect{};
    bool saved = false;
};

MenuShotSeen& MenuShot()
{
    static MenuShotSeen seen;
    return seen;
}

BOOL CALLBACK MenuShotFind(HWND hwnd, LPARAM found)
{
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    if (std::wstring(name) == L"#32768" && IsWindowVisible(hwnd)) {
        *reinterpret_cast<HWND*>(found) = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Copies the open menu from the screen into a picture and closes it; after a few tries it closes
// whatever is open, so no test waits on the menu.
void CALLBACK MenuShotTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    static int tries = 0;
    HWND menu = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), MenuShotFind, reinterpret_cast<LPARAM>(&menu));
    if (menu) {
        MenuShotSeen& seen = MenuShot();
        GetWindowRect(menu, &seen.rect);
        const HMENU shown = reinterpret_cast<HMENU>(SendMessageW(menu, 0x01E1 /* MN_GETHMENU */, 0, 0));
        seen.items = shown ? GetMenuItemCount(shown) : -1;
        const int w = seen.rect.right - seen.rect.left;
        const int h = seen.rect.bottom - seen.rect.top;
        if (w > 0 && h > 0) {
            TestCanvas canvas(w, h);
            HDC screen = GetDC(nullptr);
            BitBlt(canvas.Dc(), 0, 0, w, h, screen, seen.rect.left, seen.rect.top, SRCCOPY);
            ReleaseDC(nullptr, screen);
            seen.saved = canvas.SaveBmp(std::filesystem::path(zvWindowShotDir) / "window_context_menu.bmp");
        }
    }
    if (menu || ++tries > 20) {
        tries = 0;
        KillTimer(nullptr, id);
        EndMenu();
    }
}

} // namespace

TEST_F(MenuWin32, TheRealPopupShowsTheGripItemsAndAPictureOfItIsKept)
{
    // The platform's own answerer: the menu really opens, and a timer takes its picture and
    // closes it, which chooses nothing.
    const std::unique_ptr<IYqAnswers> platformAnswers = yqMakePlatformAnswers();
    const YqAnswersScope realMenus(*platformAnswers);
    // The built-in texts for the picture, while the test program has none of its own.
    const bool hadTexts = yqLangFirst() != nullptr;
    if (!hadTexts)
        yqLangAddDefaults();
    ZvDbLine* line = entAddLine(*model, {20, 20}, {60, 40});
    model->SelectEnt(*line, true);
    Paint();
    TakeFocus();
    MenuShot() = {};
    const UINT_PTR timer = SetTimer(nullptr, 0, 250, MenuShotTimer);
    ASSERT_NE(timer, 0u);
    PostMessageW(View(), WM_RBUTTONDOWN, MK_RBUTTON, At({60, 40}));
    PumpMessages();
    KillTimer(nullptr, timer);
    EXPECT_EQ(MenuShot().items, 9) << "the end grip's items with their separators";
    EXPECT_TRUE(MenuShot().saved);
    EXPECT_EQ(line->start.x, 20) << "nothing was chosen";
    EXPECT_EQ(window->Busy(), 0);
    if (!hadTexts)
        yqLangClear();
}
