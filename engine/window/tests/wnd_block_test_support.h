// A window of 500 x 500 pixels on a platform of the tests (its view windows are numbers, its
// timers a set), a new drawing with the entity classes registered, the host events it raises
// logged, and the shared values of the block switching put back after each test.
#pragma once

#include "engine/database/tests/db_event_test_support.h"

#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_line.h"
#include "engine/annotations/ann_register.h"
#include "engine/geometry/ge_rect.h"
#include "engine/window/wnd_block.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

// Sets up what a block-switching test works on: a platform with made-up view handles, a new
// drawing and a window of 500 x 500 pixels that shows nothing yet. The fixture installs the
// platform through its members, then saves the shared state, fills the drawing and creates the
// window in its constructor. A test calls Listen for the events it cares about, acts on the window
// and reads the log through Seen or SeenKinds. The destructor closes the window before it puts the
// shared values back.
inline constexpr int32_t kWndBlockTestSize = 500;

// View windows that are numbers, with the timers that run and the window that has the focus; the
// rest as the stand-in does it.
class WndBlockTestPlatform final : public WndStandInPlatform {
public:
    WndNativeHandle EngineModule() const override { return nullptr; }
    YqWindowHandle CreateView(const WndViewCreate&) override
    {
        // Raised before use, so the first handle is 0x1004 and the next 0x1008; none is null and
        // none repeats.
        next += 4;
        alive.insert(next);
        return reinterpret_cast<YqWindowHandle>(next);
    }
    bool IsWindow(YqWindowHandle window) const override
    {
        // A handle CreateView did not give out, such as the 0x100 the fixture passes to ZvWindow,
        // counts as no window.
        return alive.count(reinterpret_cast<uintptr_t>(window)) != 0;
    }
    void DestroyView(YqWindowHandle window) override { alive.erase(reinterpret_cast<uintptr_t>(window)); }
    void Focus(YqWindowHandle window) override { focused = window; }
    bool StartTimer(YqWindowHandle window, uintptr_t id, uint32_t periodMs) override
    {
        // A set, so starting the same timer twice leaves one entry and one StopTimer ends it;
        // lastPeriod still takes the newer period.
        timers.insert({window, id});
        lastPeriod = periodMs;
        return true;
    }
    void StopTimer(YqWindowHandle window, uintptr_t id) override { timers.erase({window, id}); }

    std::set<std::pair<YqWindowHandle, uintptr_t>> timers;
    uint32_t lastPeriod = 0;
    YqWindowHandle focused = nullptr;

private:
    uintptr_t next = 0x1000;
    std::set<uintptr_t> alive;
};

class WndBlockFixture : public ::testing::Test {
protected:
    WndBlockFixture()
    {
        annRegisterClasses();
        ResetEvents();
        // Saved before the drawing and window exist, so whatever their creation changes is put
        // back too.
        keptBlockState = wndState().block;
        keptMeasure = dbState().measureTtfStyle;
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        wnd = std::make_unique<ZvWindow>(reinterpret_cast<YqWindowHandle>(uintptr_t{0x100}), nullptr, 0, 0,
                                         kWndBlockTestSize, kWndBlockTestSize, 0);
    }
    ~WndBlockFixture() override
    {
        // Closed here instead of by the member's destructor, so that nothing the closing changes
        // outlasts the restoring below.
        wnd.reset();
        ResetEvents();
        wndState().block = keptBlockState;
        dbState().measureTtfStyle = keptMeasure;
    }

    static void Listen(int32_t eventId)
    {
        // The assertion leaves Listen alone, not the calling test, which goes on without the event
        // being logged.
        ASSERT_NE(dbGetEventRecord(eventId), nullptr);
        dbGetEventRecord(eventId)->SetProc(LoggingProc, 0, 0);
    }
    static const std::vector<SeenEvent>& Seen() { return eventLog().seen; }
    static std::vector<int32_t> SeenKinds()
    {
        std::vector<int32_t> kinds;
        for (const SeenEvent& e : eventLog().seen)
            kinds.push_back(e.kind);
        return kinds;
    }
    // Empties the log but leaves the listeners attached, so a test can look at one step by itself.
    static void Forget() { eventLog().seen.clear(); }

    // A line of the block, unreported.
    static ZvDbLine* Line(ZvDbBlock& block, const CGePoint& p0, const CGePoint& p1)
    {
        ZvDbLine* line = entAddLine(block, p0, p1);
        EXPECT_NE(line, nullptr);
        block.UpdateExtents();
        return line;
    }

    ZvDbBlock* Layout()
    {
        ZvDbBlock* layout = drw.Blocks().AddLayout(u"");
        EXPECT_NE(layout, nullptr);
        return layout;
    }

    bool XrefTimerRunning() const { return platform->timers.count({wnd->view, kWndTimerXrefs}) != 0; }

    // Declared ahead of the window, so the platform is in place before the window is made and is
    // removed after it.
    const WndInstallScope<WndBlockTestPlatform> platformScope;
    WndBlockTestPlatform* const platform = &platformScope.Get();
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> wnd;

private:
    WndBlockState keptBlockState;
    const WndHooksScope keptHooks;
    void (*keptMeasure)(ZvDbTextStyle&) = nullptr;
};

inline void wndBlockExpectRect(const CGeRect& actual, const CGeRect& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
    EXPECT_NEAR(actual.right, expected.right, tolerance);
    EXPECT_NEAR(actual.top, expected.top, tolerance);
}
