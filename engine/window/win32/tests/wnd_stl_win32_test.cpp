// The STL slice on Win32: a model loaded through the picked file, sliced, and stepped by the keys
// sent to the view; the section lines lie where the view puts them, the caption is red in the
// top left corner, and a picture of the slice is kept in the build folder.
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/database/db_layer_table.h"
#include "engine/geometry/tests/ge_stl_files.h"
#include "engine/window/win32/tests/wnd_drawing_view_test_support.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_layout.h"
#include "engine/window/wnd_stl.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr YqColour kStlShotBg = 0x000000;
constexpr YqColour kStlShotRed = 0x0000FF;

// A cone of 64 sides, radius 40 at z 0 and its apex at z 20 over (50, 50), without its base.
std::string StlShotCone()
{
    constexpr int kSides = 64;
    const auto at = [](int i) {
        const double a = 2.0 * std::numbers::pi * i / kSides;
        return CGe3dVertex{50 + 40 * std::cos(a), 50 + 40 * std::sin(a), 0.0};
    };
    std::vector<stltest::Facet> cone;
    for (int i = 0; i < kSides; ++i)
        cone.push_back({at(i), at(i + 1), CGe3dVertex{50.0, 50.0, 20.0}});
    return stltest::Binary(cone);
}

class StlWin32 : public WndDrawingViewTest {
protected:
    StlWin32() : WndDrawingViewTest(400, 300, {0.0, 0.0, 100.0, 100.0}) {}
    void SetUp() override
    {
        wndInstallStlCommands(wndHooks());
        OpenView(kStlShotBg);
    }
    YqColour Bits(const WndPixel& p) const
    {
        return wndBitsPixel(window->bitmapInfo, window->bitsCopy, p.x, p.y).value_or(0xFFFFFFFF);
    }
    // Pixels that are not the background within half pixels of the point.
    int32_t LitAround(const CGePoint& point, int32_t half) const
    {
        const WndPixel c = window->DrwToPixel(point);
        int32_t n = 0;
        for (int32_t y = c.y - half; y <= c.y + half; ++y)
            for (int32_t x = c.x - half; x <= c.x + half; ++x)
                n += Bits({x, y}) != kStlShotBg ? 1 : 0;
        return n;
    }

    const WndHooksScope keptHooks;
    CYqScriptedAnswers answers;
    YqAnswersScope answersScope{answers};
};

} // namespace

TEST_F(StlWin32, AConeSlicedAndSteppedByTheKeysShowsItsCircleAndTheRedCaption)
{
    const ScratchFolder scratch("wnd_stl_win32");
    const std::filesystem::path file = scratch.Path() / "cone.stl";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << StlShotCone();
    answers.ExpectDialog(1, [name = file.u16string()](void* data) {
        static_cast<YqFileDialogData*>(data)->fileName = name;
    });
    answers.ExpectMessageBox(kIdOk);
    ASSERT_TRUE(window->LoadStlModel());
    window->SetColorBg(kStlShotBg);

    // Halfway up the circle has radius 20.
    ASSERT_TRUE(window->SliceAt(10.0));
    Paint();
    EXPECT_GT(LitAround({70, 50}, 2), 0) << "the circle's right";
    EXPECT_GT(LitAround({50, 30}, 2), 0) << "the circle's bottom";
    EXPECT_EQ(LitAround({50, 50}, 3), 0) << "the apex is not cut";
    int32_t red = 0;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 120; ++x)
            red += Bits({x, y}) == kStlShotRed ? 1 : 0;
    EXPECT_GT(red, 20) << "the caption";

    // PageDown 50 times from the middle lands a hundredth of a step above the bottom: radius
    // almost 40.
    for (int i = 0; i < 50; ++i)
        SendMessageW(View(), WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_NEAR(window->stl.model->sliceZ, 0.002, 1e-9);
    SendMessageW(View(), WM_KEYDOWN, VK_HOME, 0);
    Paint();
    EXPECT_GT(LitAround({89.99, 50}, 2), 0);
    EXPECT_EQ(LitAround({70, 50}, 2), 0) << "the middle circle is gone";
    SendMessageW(View(), WM_KEYDOWN, VK_END, 0);
    EXPECT_NEAR(window->stl.model->sliceZ, 19.998, 1e-9);
    SendMessageW(View(), WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_NEAR(window->stl.model->sliceZ, 19.998, 1e-9) << "never the top";
    SendMessageW(View(), WM_KEYDOWN, VK_HOME, 0);
    for (int i = 0; i < 25; ++i)
        SendMessageW(View(), WM_KEYDOWN, VK_PRIOR, 0);
    Paint();
    EXPECT_EQ(window->SliceCaption(), u"Z = 5.002 (25.0%)");
    EXPECT_TRUE(testSaveBmp(std::filesystem::path(zvWindowShotDir) / "window_stl_slice.bmp",
                            static_cast<int>(window->View().viewWidth), static_cast<int>(window->View().viewHeight),
                            [this](int x, int y) {
                                return static_cast<COLORREF>(
                                    wndBitsPixel(window->bitmapInfo, window->bitsCopy, x, y).value_or(0));
                            }));
}
