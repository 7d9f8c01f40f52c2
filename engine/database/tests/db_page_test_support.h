// Checks shared by the page tests.
#pragma once

#include "engine/geometry/ge_values.h"

#include <gtest/gtest.h>

// Compares the sides exactly, without tolerance, and reports each differing side on its own
// instead of stopping at the first.
inline void ExpectRect(const CGeRect& actual, const CGeRect& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.bottom, expected.bottom);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.top, expected.top);
}
