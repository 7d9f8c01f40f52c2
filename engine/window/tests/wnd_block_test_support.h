// A window of 500 x 500 pixels in a parent (the native stand-in's), a new drawing with the entity
// classes registered, the host events it raises logged, and the shared values of the block
// switching put back after each test.
#pragma once

#include "engine/database/tests/db_event_test_support.h"

#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_register.h"
#include "engine/geometry/ge_rect.h"
#include "engine/window/native/wnd_platform_native.h"
#include "engine/window/wnd_block.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

inline constexpr int32_t kWndBlockTestSize = 500;

class WndBlockFixture : public ::testing::Test {
protected:
    WndBlockFixture()
    {
        entRegisterClasses();
        ResetEvents();
        keptBlockState = wndState().block;
        keptMeasure = dbState().measureTtfStyle;
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        wnd = std::make_unique<ZvWindow>(reinterpret_cast<YqWindowHandle>(uintptr_t{0x100}), nullptr, 0, 0,
                                         kWndBlockTestSize, kWndBlockTestSize, 0);
    }
    ~WndBlockFixture() override
    {
        wnd.reset();
        ResetEvents();
        wndState().block = keptBlockState;
        dbState().measureTtfStyle = keptMeasure;
    }

    static void Listen(int32_t eventId)
    {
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
    static void Forget() { eventLog().seen.clear(); }

    // A line of the block, unreported.
    static ZvDbLine* Line(ZvDbBlock& block, const CGePoint& p0, const CGePoint& p1)
    {
        ZvDbLine* line = block.AddLine(p0, p1);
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

    bool XrefTimerRunning() const
    {
        const WndNativePlatform* platform = wndNativePlatform();
        return platform && platform->TimerRunning(wnd->view, kWndTimerXrefs);
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> wnd;

private:
    WndBlockState keptBlockState;
    void (*keptMeasure)(ZvDbTextStyle&) = nullptr;
};

inline void wndBlockExpectRect(const CGeRect& actual, const CGeRect& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
    EXPECT_NEAR(actual.right, expected.right, tolerance);
    EXPECT_NEAR(actual.top, expected.top, tolerance);
}
