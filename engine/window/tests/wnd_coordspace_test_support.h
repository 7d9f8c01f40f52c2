// A view transform that counts its recomputations, and a fixture that gives it a known view and
// puts the process-wide zoom settings back after each test.
#pragma once

#include "engine/geometry/ge_rect.h"
#include "engine/window/wnd_coordspace.h"
#include "engine/window/wnd_state.h"

#include <gtest/gtest.h>

class CountingCoordSpace : public CCoordSpace {
public:
    void OnViewChanged() override { ++viewChanges; }
    int viewChanges = 0;
};

// 500 x 500 pixels at (10, 20) showing 0,0-100,100: pixel size 0.2, left 0, top 100.
class CoordSpaceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        kept = wndSettings();
        ASSERT_TRUE(view.SetWindowRect(10, 20, 500, 500, false));
        ASSERT_TRUE(view.ZoomRect({0.0, 0.0, 100.0, 100.0}, true));
        view.viewChanges = 0;
    }
    void TearDown() override { wndSettings() = kept; }

    CountingCoordSpace view;
    WndSettings kept;
};

inline void expectRectNear(const CGeRect& actual, const CGeRect& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
    EXPECT_NEAR(actual.right, expected.right, tolerance);
    EXPECT_NEAR(actual.top, expected.top, tolerance);
}

inline bool sameCoordRect(const CGeRect& a, const CGeRect& b)
{
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}
