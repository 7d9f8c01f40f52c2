// Grips on Win32, by posted messages: the selected entities' grips are painted in the grip
// colours; a click on a grip starts its drag and a second click applies it, or with C held moves a
// copy. A picture of the grips of a line and an arc is kept in the build folder.
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_line.h"
#include "engine/window/win32/tests/wnd_drawing_view_test_support.h"
#include "engine/window/wnd_block.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

namespace {

constexpr int kGripWin32Width = 240;
constexpr int kGripWin32Height = 180;
constexpr YqColour kGripWin32Bg = 0x202020;

class GripWin32 : public WndDrawingViewTest {
protected:
    GripWin32() : WndDrawingViewTest(kGripWin32Width, kGripWin32Height, {0.0, 0.0, 80.0, 60.0}) {}
    void SetUp() override
    {
        wndInstallGripPainters(wndHooks());
        OpenView(kGripWin32Bg);
        window->Focus();
        PumpMessages();
    }
    void TearDown() override
    {
        std::array<BYTE, 256> keys{};
        GetKeyboardState(keys.data());
        keys[0x43] = 0;
        SetKeyboardState(keys.data());
        WndDrawingViewTest::TearDown();
    }
    void PostClick(const CGePoint& at)
    {
        // Other programs on the display may take the focus; taking it back during a grip drag would
        // end the drag, so the view takes it only before one.
        if (!window->GripDrag())
            TakeFocus();
        ASSERT_EQ(GetFocus(), View());
        PostMessageW(View(), WM_MOUSEMOVE, 0, At(at));
        PostMessageW(View(), WM_LBUTTONDOWN, MK_LBUTTON, At(at));
        PostMessageW(View(), WM_LBUTTONUP, 0, At(at));
        PumpMessages();
    }

    const WndHooksScope keptHooks;
};

} // namespace

TEST_F(GripWin32, TheGripsArePaintedAndAPictureIsKept)
{
    ZvDbLine* line = entAddLine(*model, {10, 10}, {40, 20});
    ZvDbArc* arc = entAddArc(*model, {55, 35}, 15, 0.3, 2.2);
    ASSERT_NE(arc, nullptr);
    model->SelectEnt(*line, true);
    model->SelectEnt(*arc, true);
    Paint();
    const std::vector<uint8_t> painted = window->bitsCopy;
    const WndTestScreen shown = Screen();
    const TestCanvas& screen = shown.canvas;
    const WndPixel start = window->DrwToPixel(10, 10);
    EXPECT_EQ(screen.At(start.x, start.y), wndTestRef(wndState().block.gripColorFill)) << "a filled square";
    const int g = wndState().gripSize;
    EXPECT_EQ(screen.At(start.x - g, start.y), wndTestRef(wndState().block.gripColorBorder)) << "its border";
    EXPECT_TRUE(screen.SaveBmp(std::filesystem::path(zvWindowShotDir) / "window_grips.bmp"));
}

TEST_F(GripWin32, AClickOnAGripThenAnotherMovesItAndWithCHeldACopyMoves)
{
    ZvDbLine* line = entAddLine(*model, {10, 10}, {40, 20});
    model->SelectEnt(*line, true);
    Paint();
    PostClick({40, 20});
    ASSERT_TRUE(window->GripDrag());
    EXPECT_EQ(window->SelectState(), kWndSelectNone);
    PostClick({50, 40});
    EXPECT_FALSE(window->GripDrag());
    // A view that lost the focus to another program meanwhile picks nothing until it has it back.
    if (GetFocus() == View()) {
        EXPECT_EQ(window->SelectState(), kWndSelectPick);
    }
    EXPECT_NEAR(line->end.x, 50, window->View().pixelSize);
    EXPECT_NEAR(line->end.y, 40, window->View().pixelSize);

    const size_t before = model->CountLiveEntities();
    Paint();
    PostClick(line->end);
    ASSERT_TRUE(window->GripDrag());
    std::array<BYTE, 256> keys{};
    GetKeyboardState(keys.data());
    keys[0x43] = 0x80;
    SetKeyboardState(keys.data());
    PostClick({60, 50});
    EXPECT_NEAR(line->end.x, 50, window->View().pixelSize) << "the line stays";
    EXPECT_EQ(model->CountLiveEntities(), before + 1) << "a copy moved";
}
