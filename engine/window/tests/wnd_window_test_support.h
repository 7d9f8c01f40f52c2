// A fixture for drawing windows: a fresh stand-in of the view windows and a fresh script of the
// command loop's pump (in either build), a parent that counts as a window, and the process-wide
// window and event state put back after each test.
#pragma once

#include "engine/database/tests/db_event_test_support.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_pump.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Any non-null value is a parent to the stand-in.
inline YqWindowHandle wndTestParent()
{
    static int parent = 0;
    return &parent;
}

class WindowFixture : public ::testing::Test {
protected:
    WindowFixture()
    {
        ResetEvents();
    }
    ~WindowFixture() override
    {
        ResetEvents();
    }
    static std::unique_ptr<ZvWindow> MakeWindow(uint32_t flags = 0, YqWindowHandle parent = wndTestParent(),
                                                int32_t width = 400, int32_t height = 300)
    {
        return std::make_unique<ZvWindow>(parent, nullptr, 10, 20, width, height, flags);
    }

    static void Listen(int32_t eventId, int32_t param1 = 0)
    {
        ASSERT_NE(dbGetEventRecord(eventId), nullptr);
        dbGetEventRecord(eventId)->SetProc(LoggingProc, param1, 0);
    }
    static const std::vector<SeenEvent>& Seen() { return eventLog().seen; }

    const WndSettingsScope keptSettings;
    const WndRegistriesScope keptRegistries;
    const WndTypePaintersScope keptPainters;
    const WndHooksScope keptHooks;
    const WndInstallScope<WndStandInPlatform> platformScope;
    // Command loops play a script, so no test waits on the thread's message queue.
    const WndInstallScope<WndScriptPump> pumpScope;
    WndStandInPlatform* platform = &platformScope.Get();
    WndScriptPump* pump = &pumpScope.Get();
};

inline void ExpectNear(const CGePoint& got, const CGePoint& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
}
