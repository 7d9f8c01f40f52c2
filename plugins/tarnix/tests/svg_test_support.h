// The SVG tests' engine: started once, a fresh drawing per test, SVG texts imported through the
// plug-in's driver, and the drawing's entities described as short texts that tables compare.
#pragma once

#include "plugins/tarnix/svg_import.h"

#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/tests/testfiles.h"
#include "include/zorvik.h"
#ifndef _WIN32
#include "include/zorvik_native_host.h"
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace svgtest {

// Property numbers the descriptions read.
enum : int32_t {
    kEntType = 5030,
    kEntXStr = 5045,
    kLineX0 = 5131, kLineY0 = 5132, kLineX1 = 5134, kLineY1 = 5135,
    kCircleX = 5201, kCircleY = 5202, kCircleR = 5204,
    kArcX = 5231, kArcY = 5232, kArcR = 5234, kArcAng0 = 5235, kArcSweep = 5236,
    kArcX0 = 5238, kArcY0 = 5239, kArcXEnd = 5243, kArcYEnd = 5244, kArcCcw = 5248,
    kEllX = 5261, kEllY = 5262, kEllR1 = 5264, kEllR2 = 5265, kEllAngle = 5267,
    kPlineFit = 5301, kPlineClosed = 5302,
    kRectX = 5371, kRectY = 5372, kRectW = 5374, kRectH = 5375, kRectAngle = 5376, kRectR = 5377,
    kDrwFileName = 3002,
};

inline std::string Num(double v)
{
    if (std::abs(v) < 5e-5)
        v = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", v);
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

inline std::u16string Text(const ZVCHAR* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out += static_cast<char16_t>(*text);
    return out;
}

inline double F(ZVHANDLE h, int32_t property)
{
    return zvPropGetFloat(h, property);
}

// One entity as a text: "line x0 y0 x1 y1", "circle x y r", "arc cx cy r start sweep",
// "ellipse x y r1 r2 angle", "rect x y w h angle radius", "pline fit closed x y x y ...",
// "shape" followed by its members' texts in brackets.
std::string Describe(ZVHANDLE entity);

// Every entity of the block in order, each described.
std::vector<std::string> DescribeBlock(ZVHANDLE block);

// The outline of the shape's first member as the engine flattens it (drawing coordinates).
std::vector<std::pair<double, double>> FirstMemberOutline(ZVHANDLE shape);

class SvgDrawingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
#ifndef _WIN32
        static const bool attached = [] {
            apiAttach(nullptr, std::filesystem::temp_directory_path().u16string(), u"");
            return true;
        }();
        (void)attached;
#endif
        zvInitialize();
    }
    void SetUp() override
    {
        drawing = zvCreateDrawing();
        ASSERT_NE(drawing, 0u);
    }
    void TearDown() override { zvDeleteDrawing(drawing); }

    ZVHANDLE Block() const { return zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK); }
    // The drawing's finest curve resolution, at which small curves keep their control points.
    void KeepCurves() { ASSERT_EQ(zvPropPutInt(drawing, CAD_PROP_DRW_RESOLSPLINE, 50), 1); }

    // Writes the text as an SVG file and imports it; error receives the import's error text.
    bool Import(std::string_view svg, std::string* error = nullptr)
    {
        static int seeds = 0;
        yqWriteFuzzSeed("svg", svg, ++seeds);
        const std::u16string file = testfiles::Write("import" + std::to_string(++serial) + ".svg", svg);
        std::string reason;
        const bool ok = svgImportFile(drawing, file, reason);
        if (error)
            *error = reason;
        return ok;
    }
    // The body inside an svg element (no size: user units are drawing units), imported; the
    // entities described. The body's single quotes become double ones.
    std::vector<std::string> Drawn(std::string_view body)
    {
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\">" + std::string(body) + "</svg>";
        for (char& c : svg)
            if (c == '\'')
                c = '"';
        std::string error;
        EXPECT_TRUE(Import(svg, &error)) << error;
        return DescribeBlock(Block());
    }

    ZVHANDLE drawing = 0;
    int serial = 0;
};

} // namespace svgtest
