// Linetype walks for the tests: patterns built from a list of elements, and the emulator hooks
// recording the dots and dashes of a walk without a canvas, in drawing units.
#pragma once

#include "engine/window/tests/wnd_view_test_support.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_ltpattern.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

struct LtTestElem {
    int32_t kind;
    double length;
};

inline ZvLtPattern LtTestPattern(std::initializer_list<LtTestElem> elems)
{
    ZvLtPattern p;
    for (const LtTestElem& e : elems) {
        p.elements[static_cast<size_t>(p.count)].kind = e.kind;
        p.elements[static_cast<size_t>(p.count)].length = e.length;
        ++p.count;
    }
    p.Finish();
    return p;
}

// One recorded element of a walk: a dot (from == to) or a dash.
struct LtTestMark {
    bool dot = false;
    CGePoint from;
    CGePoint to;
};

class LtWalkFixture : public WindowFixture {
protected:
    LtWalkFixture()
    {
        wndHooks().emulatorPoint = [this](WndEmulatorPath&, const CGePoint& p) {
            marks.push_back({true, p, p});
        };
        wndHooks().emulatorSegment = [this](WndEmulatorPath&, const CGePoint& a, const CGePoint& b) {
            marks.push_back({false, a, b});
        };
    }

    // Starts at the first point and lays every other; closed lays the first again as the final
    // segment.
    void Walk(ZvLtPattern& pattern, const std::vector<CGePoint>& points, bool closed, double scale = 1.0,
              WndCanvas* canvas = nullptr)
    {
        pattern.Start(points.front(), scale);
        for (size_t i = 1; i < points.size(); ++i)
            pattern.LaySegment(canvas, *window, points[i], false);
        if (closed)
            pattern.LaySegment(canvas, *window, points.front(), true);
    }

    // The view of a 400 x 300 client area: pixel size, and the drawing point at its top left.
    void SetView(double pixelSize, double left, double top)
    {
        wndTestEditView(*window, [&](WndViewState& v) {
            v.pixelSize = pixelSize;
            v.left = left;
            v.top = top;
            v.originX = 0;
            v.originY = 0;
            v.viewWidth = 400;
            v.viewHeight = 300;
        });
    }

    static void ExpectMarks(const std::vector<LtTestMark>& seen, const std::vector<LtTestMark>& expected)
    {
        ASSERT_EQ(seen.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(seen[i].dot, expected[i].dot);
            EXPECT_NEAR(seen[i].from.x, expected[i].from.x, 1e-9);
            EXPECT_NEAR(seen[i].from.y, expected[i].from.y, 1e-9);
            EXPECT_NEAR(seen[i].to.x, expected[i].to.x, 1e-9);
            EXPECT_NEAR(seen[i].to.y, expected[i].to.y, 1e-9);
        }
    }

    std::unique_ptr<ZvWindow> window = MakeWindow();
    std::vector<LtTestMark> marks;
};

inline LtTestMark LtDash(CGePoint a, CGePoint b)
{
    return {false, a, b};
}
inline LtTestMark LtDot(CGePoint a)
{
    return {true, a, a};
}
