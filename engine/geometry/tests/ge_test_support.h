// Helpers shared by the geometry kernel's tests.
#pragma once

#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const CGePoint& p)
{
    return os << '(' << p.x << ", " << p.y << ')';
}

inline ::testing::AssertionResult PointNear(const CGePoint& actual, const CGePoint& expected, double tol = 1e-12)
{
    if (std::abs(actual.x - expected.x) <= tol && std::abs(actual.y - expected.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

// Restores the process-wide point tolerance that a test changes.
class PointTolGuard {
public:
    PointTolGuard() : saved(geState().gePointTol) {}
    ~PointTolGuard() { geState().gePointTol = saved; }
    PointTolGuard(const PointTolGuard&) = delete;
    PointTolGuard& operator=(const PointTolGuard&) = delete;

private:
    double saved;
};
