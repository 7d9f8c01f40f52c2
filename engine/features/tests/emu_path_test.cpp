// The emulator path: what a dot and a stroke append, and a linetype walk without a canvas
// reaching it through the window's hooks once the engine start installed them.
#include "engine/features/emu_path.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_ltpattern.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using EmuPathFixture = WindowFixture;

struct ExpectedItem {
    CGePoint point;
    int32_t kind;
};

// The size is asserted first because the loop indexes both lists. A failed assertion leaves only
// this helper, and the calling test goes on. The trace adds the index of the item to a failure
// message.
void ExpectItems(const WndEmulatorPath& path, const std::vector<ExpectedItem>& expected)
{
    ASSERT_EQ(path.items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(path.items[i].point.x, expected[i].point.x);
        EXPECT_DOUBLE_EQ(path.items[i].point.y, expected[i].point.y);
        EXPECT_EQ(path.items[i].kind, expected[i].kind);
    }
}

} // namespace

// Each stroke appends a move and a draw, even when it starts where the last one ended: the second
// stroke repeats the point 5, 6. Two dots and two strokes therefore give six items.
TEST_F(EmuPathFixture, DotsAndStrokesAppendInOrder)
{
    WndEmulatorPath path;
    emuAddPoint({1, 2}, path);
    emuAddSegment({3, 4}, path, {5, 6});
    emuAddSegment({5, 6}, path, {7, 8});
    emuAddPoint({-1, -2}, path);
    ExpectItems(path, {{{1, 2}, kEmuPathDot},
                       {{3, 4}, kEmuPathMove},
                       {{5, 6}, kEmuPathDraw},
                       {{5, 6}, kEmuPathMove},
                       {{7, 8}, kEmuPathDraw},
                       {{-1, -2}, kEmuPathDot}});
    EXPECT_EQ(path.values, (std::array<int32_t, 2>{0, 0})) << "the emulator's own values are left alone";
}

TEST_F(EmuPathFixture, AWalkWithoutCanvasFeedsTheWindowsPathOnceTheHooksAreInstalled)
{
    auto window = MakeWindow();
    ZvLtPattern pattern;
    pattern.count = 3;
    pattern.elements[0] = {kLtPatDash, 2.0, {}};
    pattern.elements[1] = {kLtPatGap, 1.0, {}};
    pattern.elements[2] = {kLtPatDot, 0.0, {}};
    pattern.Finish();

    // Without hooks nothing is added.
    wndHooks().emulatorPoint = nullptr;
    // Both hooks are removed by hand because the engine start has already installed them.
    wndHooks().emulatorSegment = nullptr;
    pattern.Start({0, 0}, 1.0);
    pattern.LaySegment(nullptr, *window, {4, 0}, false);
    EXPECT_TRUE(window->emuPath.items.empty());

    emuInstallWindowHooks();
    // Started again so that the second walk begins with the dash. Over a length of 4 the dash
    // covers 0 to 2, the gap 2 to 3, the dot falls at 3 and the repeated dash is cut off at 4.
    pattern.Start({0, 0}, 1.0);
    pattern.LaySegment(nullptr, *window, {4, 0}, false);
    ExpectItems(window->emuPath, {{{0, 0}, kEmuPathMove}, {{2, 0}, kEmuPathDraw}, {{3, 0}, kEmuPathDot},
                                  {{3, 0}, kEmuPathMove}, {{4, 0}, kEmuPathDraw}});
}
