// Helpers shared by the geometry kernel's tests.
#pragma once

#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// Prints points for gtest and compares points and rectangles coordinate by coordinate, within an
// absolute tolerance that defaults to 1e-12; a failure carries both values in its message.
// PointTolGuard saves the global point tolerance when constructed and writes it back when
// destroyed, so it has to exist before a test changes the value.
inline std::ostream& operator<<(std::ostream& os, const CGePoint& p)
{
    return os << '(' << p.x << ", " << p.y << ')';
}

inline ::testing::AssertionResult PointNear(const CGePoint& actual, const CGePoint& expected, double tol = 1e-12)
{
    // Each axis is checked by itself, and a tolerance of 0 demands equal coordinates. A NaN
    // coordinate fails the comparison.
    if (std::abs(actual.x - expected.x) <= tol && std::abs(actual.y - expected.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

inline ::testing::AssertionResult RectNear(const CGeRect& a, const CGeRect& b, double tol = 1e-12)
{
    if (std::abs(a.left - b.left) <= tol && std::abs(a.bottom - b.bottom) <= tol && std::abs(a.right - b.right) <= tol &&
        std::abs(a.top - b.top) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.left << ", " << a.bottom << ", " << a.right << ", " << a.top
                                         << ") differs from (" << b.left << ", " << b.bottom << ", " << b.right << ", "
                                         << b.top << ")";
}

// Restores the process-wide point tolerance that a test changes.
class PointTolGuard {
public:
    PointTolGuard() : saved(geState().gePointTol) {}
    ~PointTolGuard() { geState().gePointTol = saved; }
    // A copy would write the saved value back a second time, at the end of its own life.
    PointTolGuard(const PointTolGuard&) = delete;
    PointTolGuard& operator=(const PointTolGuard&) = delete;

private:
    double saved;
};
