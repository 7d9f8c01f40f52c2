// Transforms and path segments compared with an independent SVG library, Python's svgelements:
// the points that transform lists map, and the lines and the control points of the Bezier and
// quadratic segments of path data (the points handed to the engine, before its fitting, in a
// drawing whose curve resolution is fine enough for them to stay curves).
#include "plugins/tarnix/tests/svg_test_support.h"

#include "plugins/tarnix/svg_transforms.h"

#include "engine/base/tests/python_check.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {

using svgtest::Num;
using svgtest::SvgDrawingTest;

// Each entry travels to the script on one line in front of the point, separated by a bar, so an
// entry may hold neither a bar nor a line break.
const char* const kTransforms[] = {
    "translate(10,20)",
    "rotate(90)",
    "rotate(-33.5)",
    "scale(2.5)",
    "skewX(30)",
    "skewY(-20)",
    "matrix(1 2 3 4 5 6)",
    "translate(10,20) rotate(90)",
    "rotate(45) translate(3 -4) scale(0.5)",
    "matrix(0.8,0.6,-0.6,0.8,1e1,-.5) skewX(10)",
    "scale(2,3)",
    "translate(7)",
    "rotate(30, 5, -5)",
    "translate(1 2),scale(-1 .5)rotate(-45 1 1)",
};
const double kPoints[][2] = {{0, 0}, {1, 0}, {-3.5, 7.25}, {100, -0.001}};

// Each path is placed inside a single-quoted d attribute and sent as one line, so it may hold no
// single quote or line break. Each must also import as exactly one entity.
const char* const kPaths[] = {
    "M 10 10 20 20 30 10",
    "m 10 10 5 0 0 5 z",
    "M0 0 H 5 V 5 h -3 v -.5 Z",
    "M0,0 C0,10 10,10 10,0 S20,-10 20,0",
    "M0,0 c0,10 10,10 10,0 s10,-10 10,0 5,5 5,0",
    "M0 0 Q5 10 10 0 T20 0 t10 0",
    "M1.5.5L-.5-.5l1e1 2E-1",
    "M0 0 L10 0 M 20 20 l 5 5 m 1 1 2 2",
    "M10 0 S20 10 30 0 L 40 0 T 50 0",
    "M0 0h10v10zm20 0h10v10z",
};

// Prints one line for each input line, in input order. The words and number format must match the
// descriptions of the drawn entities: 7 and 5 are the fit values of cubic and quadratic polylines,
// 0 means not closed. Path points get a negated y because the drawing's y axis points up;
// transformed points keep theirs. Lines of no length are left out, and tiny values become 0 so
// that no "-0" appears.
constexpr char kReferenceScript[] = R"(
import sys
from svgelements import Matrix, Path, Line, Close, CubicBezier, QuadraticBezier

def num(v):
    if abs(v) < 5e-5:
        v = 0.0
    s = '%.4f' % v
    s = s.rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s

def pts(points):
    return ' '.join(num(p.x) + ' ' + num(-p.y) for p in points)

for line in open(sys.argv[1]):
    kind, rest = line.rstrip('\n').split(' ', 1)
    if kind == 'T':
        value, x, y = rest.split('|')
        p = Matrix(value).point_in_matrix_space((float(x), float(y)))
        print(num(p.x) + ' ' + num(p.y))
        continue
    out = []
    for s in Path(rest):
        if isinstance(s, (Line, Close)) and s.start is not None and s.end is not None:
            if abs(s.start.x - s.end.x) > 1e-7 or abs(s.start.y - s.end.y) > 1e-7:
                out.append('line ' + pts([s.start, s.end]))
        elif isinstance(s, CubicBezier):
            out.append('pline 7 0 ' + pts([s.start, s.control1, s.control2, s.end]))
        elif isinstance(s, QuadraticBezier):
            out.append('pline 5 0 ' + pts([s.start, s.control, s.end]))
    print('; '.join(out))
)";

class SvgReferenceTest : public SvgDrawingTest {};

TEST_F(SvgReferenceTest, TransformsAndPathSegmentsAgreeWithSvgelements)
{
    const std::string python = testfiles::PythonWith("svgelements");
    if (python.empty())
        GTEST_SKIP() << "python3-svgelements is not installed";
    KeepCurves();
    std::string data;
    std::vector<std::string> ours;
    for (const char* t : kTransforms)
        for (const auto& p : kPoints) {
            // For translate(10,20) and the point (1,0) the line is "T translate(10,20)|1|0", and
            // both sides should give "11 20".
            data += std::string("T ") + t + "|" + Num(p[0]) + "|" + Num(p[1]) + "\n";
            // A new import for every point keeps one transform from adding to the one before.
            SvgImport import;
            // Widens char by char, which is right only while the transforms are plain ASCII.
            svgParseTransform(import, std::u16string(t, t + std::char_traits<char>::length(t)));
            double x = p[0], y = p[1];
            svgMapPoint(import, x, y);
            ours.push_back(Num(x) + " " + Num(y));
        }
    for (const char* d : kPaths) {
        data += std::string("P ") + d + "\n";
        const std::vector<std::string> drawn = Drawn(std::string("<path d='") + d + "'/>");
        // Stops the test before drawn[0] is read from an empty list.
        ASSERT_EQ(drawn.size(), 1u) << d;
        ours.push_back(drawn[0].substr(7, drawn[0].size() - 8));
    }
    std::istringstream theirs(testfiles::RunPython(python, kReferenceScript, data));
    std::vector<std::string> reference;
    for (std::string line; std::getline(theirs, line);)
        reference.push_back(line);
    // Results pair up by position alone, so both loops must add to data and ours in the same
    // order.
    EXPECT_THAT(ours, ::testing::ElementsAreArray(reference));
}

} // namespace
