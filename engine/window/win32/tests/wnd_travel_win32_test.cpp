// The travel-path overlay on Win32: switched on through the JUMPLINES one-shot, a paint shows the
// dotted jump lines in the line colour, the base point's circle and the contour numbers in the
// number colour. A picture is kept in the build folder.
#include "engine/database/db_block.h"
#include "engine/base/yqkeep.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_line.h"
#include "engine/window/win32/tests/wnd_drawing_view_test_support.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_state.h"
#include "include/zorvik.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int kTravelWin32Width = 320;
constexpr int kTravelWin32Height = 240;
constexpr YqColour kTravelWin32Bg = 0xFFFFFF;

class TravelWin32 : public WndDrawingViewTest {
protected:
    TravelWin32() : WndDrawingViewTest(kTravelWin32Width, kTravelWin32Height, {0.0, 0.0, 160.0, 120.0}) {}
    void SetUp() override
    {
        wndInstallTravelPaths(wndHooks());
        wndInstallOneShotCommands();
        OpenView(kTravelWin32Bg);
        // Black entities on the white paper, under the overlay's colours.
        window->SetColorFore(0x000000);
        window->travel.base = true;
        window->travel.basePoint = {10.0, 10.0};
        entAddLine(*model, {30, 20}, {70, 20});
        entAddLine(*model, {100, 30}, {130, 70});
        entAddLine(*model, {60, 80}, {75, 95});
        entAddLine(*model, {20, 100}, {50, 60});
    }
    // The pixels of the colour within a square of the half size around the pixel.
    static int CountNear(const TestCanvas& screen, const WndPixel& at, int half, YqColour colour)
    {
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                n += screen.At(x, y) == wndTestRef(colour) ? 1 : 0;
        return n;
    }

    const WndHooksScope keptHooks;
    const WndSettingsScope keptSettings;
};

} // namespace

TEST_F(TravelWin32, TheOverlayIsPaintedOverTheDrawingAndAPictureIsKept)
{
    const WndTravelLook& look = wndState().travelLook;
    // Off: the middle of the first jump, from the first line's end to the second's start, is blank.
    const WndPixel jumpMiddle = window->DrwToPixel(85, 25);
    Paint();
    EXPECT_EQ(CountNear(WndTestScreen(View(), width, height).canvas, jumpMiddle, 2, look.lineColour), 0);

    ASSERT_TRUE(window->ExeCommand(CAD_CMD_JUMPLINES, 0));
    ASSERT_TRUE(window->travel.jumpLines);
    Paint();
    const WndTestScreen shown = Screen();
    const TestCanvas& screen = shown.canvas;
    EXPECT_GT(CountNear(screen, jumpMiddle, 2, look.lineColour), 0) << "a dotted jump line";
    const WndPixel base = window->DrwToPixel(10, 10);
    EXPECT_GT(CountNear(screen, {base.x, base.y - 5}, 1, look.numberColour), 0) << "the base point's circle";
    // The first contour's number, right of and above its start arrow at the line's middle.
    const WndPixel middle = window->DrwToPixel(50, 20);
    int numberPixels = 0;
    for (int y = middle.y - 20; y < middle.y - 4; ++y)
        for (int x = middle.x + 5; x < middle.x + 16; ++x)
            numberPixels += screen.At(x, y) == wndTestRef(look.numberColour) ? 1 : 0;
    EXPECT_GT(numberPixels, 0) << "the number 0";
    EXPECT_TRUE(screen.SaveBmp(std::filesystem::path(zvWindowShotDir) / "window_travel_paths.bmp"));
}
