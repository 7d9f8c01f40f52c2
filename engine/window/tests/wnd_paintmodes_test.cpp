// The window's paint modes: a scope puts back what it lent however the paint ends, the raster
// mode takes only its three values, and the print preview's start and end run its blink.
#include "engine/window/tests/wnd_block_test_support.h"
#include "engine/window/wnd_timers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A snapshot of the five modes, so that one comparison covers them all and a failure in any single
// mode shows.
struct PaintModesSeen {
    bool printing;
    bool offscreen;
    bool highlight;
    int32_t raster;
    bool numbers;
    bool operator==(const PaintModesSeen&) const = default;
};

PaintModesSeen PaintModesOf(const CBaseWnd& window)
{
    return {window.Printing(), window.Offscreen(), window.HighlightSel(), window.RasterMode(),
            window.BreakPointNums()};
}

} // namespace

using WndPaintModes = WndBlockFixture;

TEST_F(WndPaintModes, AScopePutsBackEveryModeItLentAlsoWhenThePaintThrows)
{
    // Switched on beforehand, so that the inner scope's false is a real change and its return to
    // true can be seen.
    wnd->SetBreakPointNums(true);
    const PaintModesSeen before = PaintModesOf(*wnd);
    for (const bool thrown : {false, true}) {
        SCOPED_TRACE(thrown ? "thrown" : "ended");
        try {
            WndPaintModeScope outer(*wnd);
            outer.SetPrinting(true);
            outer.SetHighlightSel(false);
            {
                WndPaintModeScope inner(*wnd);
                inner.SetOffscreen(true);
                EXPECT_TRUE(inner.SetRasterMode(kWndRasterMono));
                inner.SetBreakPointNums(false);
                // Scopes stack: the inner one adds its three modes to the two the outer one has
                // already lent.
                EXPECT_EQ(PaintModesOf(*wnd), (PaintModesSeen{true, true, false, kWndRasterMono, false}));
            }
            // Only the inner scope's three modes have gone back; printing and highlighting remain
            // as the outer scope set them.
            EXPECT_EQ(PaintModesOf(*wnd), (PaintModesSeen{true, false, false, kWndRasterScreen, true}));
            // Thrown while the outer scope is alive, so its destructor runs during unwinding,
            // before the handler is entered and the modes are compared.
            if (thrown)
                throw std::runtime_error("paint failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(PaintModesOf(*wnd), before);
    }
}

TEST_F(WndPaintModes, TheRasterModeTakesOnlyScreenColourAndMonochrome)
{
    WndPaintModeScope modes(*wnd);
    // A refused value returns false and leaves the mode as it was, not clamped to the nearest
    // allowed one.
    for (const int32_t mode : {-1, 3, 100}) {
        EXPECT_FALSE(modes.SetRasterMode(mode)) << mode;
        EXPECT_EQ(wnd->RasterMode(), kWndRasterScreen);
    }
    for (const int32_t mode : {kWndRasterColour, kWndRasterMono, kWndRasterScreen}) {
        EXPECT_TRUE(modes.SetRasterMode(mode));
        EXPECT_EQ(wnd->RasterMode(), mode);
    }
}

TEST_F(WndPaintModes, ThePreviewBlinksFromItsStartToItsEnd)
{
    // Blinking means that the platform holds a timer under the view window and the preview's timer
    // id.
    const auto blinking = [this] { return platform->timers.count({wnd->view, kWndTimerPreview}) != 0; };
    wnd->StartPrintPreview();
    EXPECT_TRUE(wnd->PrintPreview());
    EXPECT_TRUE(blinking());
    EXPECT_EQ(platform->lastPeriod, kWndTimerPreviewMs);
    wnd->EndPrintPreview();
    EXPECT_FALSE(wnd->PrintPreview());
    EXPECT_FALSE(blinking());
    // Without a view window there is nothing to blink, and the mode still follows.
    ZvWindow loose(nullptr, nullptr, 0, 0, 10, 10, 0);
    loose.StartPrintPreview();
    EXPECT_TRUE(loose.PrintPreview());
    loose.EndPrintPreview();
    EXPECT_FALSE(loose.PrintPreview());
}
