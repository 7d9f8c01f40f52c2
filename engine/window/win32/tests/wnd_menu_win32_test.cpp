// The context menu under Wine, by posted right clicks with the answer seam answering the popup:
// a selected line's middle grip offers the turns and no extension or arc continuation, a closed
// polyline's first vertex offers no new start vertex, and the chosen item comes back to the
// window as a command. A picture of the window after the choice is kept in the build folder.
#include "engine/base/yqanswer.h"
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
    PostRightClick({40, 30}, 32154);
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
    EXPECT_EQ(window->busy, 0);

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
