// Path data: every command absolute and relative with implicit repeats, smooth curves reflecting
// their control point, arcs with the half-chord fallback and the large-arc flip, numbers in every
// form of the SVG grammar, and the shape moved as a whole by the transforms in force.
#include "plugins/tarnix/tests/svg_test_support.h"

#include "plugins/tarnix/svg_tokens.h"

#include <gmock/gmock.h>

namespace {

using svgtest::SvgDrawingTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

struct PathCase {
    const char* d;
    std::vector<std::string> drawn; // the shape's members after the flip (y negated)
};

class SvgPathTest : public SvgDrawingTest {
protected:
    void SetUp() override
    {
        SvgDrawingTest::SetUp();
        KeepCurves();
    }
    // The members of the one shape the path makes; empty when it makes none.
    std::vector<std::string> Members(std::string_view d, std::string_view more = "")
    {
        const std::vector<std::string> drawn =
            Drawn("<path d='" + std::string(d) + "'" + std::string(more) + "/>");
        if (drawn.empty())
            return {};
        EXPECT_EQ(drawn.size(), 1u) << d;
        std::string s = drawn[0];
        EXPECT_TRUE(s.starts_with("shape [")) << s;
        s = s.substr(7, s.size() - 8);
        std::vector<std::string> members;
        for (size_t at = 0; at <= s.size();) {
            const size_t end = std::min(s.find("; ", at), s.size());
            members.push_back(s.substr(at, end - at));
            at = end + 2;
        }
        return members;
    }
};

TEST_F(SvgPathTest, EveryCommandAbsoluteAndRelative)
{
    const PathCase cases[] = {
        {"M 10 10 20 20 30 10", {"line 10 -10 20 -20", "line 20 -20 30 -10"}},
        {"m 10 10 5 0 0 5", {"line 10 -10 15 -10", "line 15 -10 15 -15"}},
        {"m 10 10 l 5 0 z", {"line 10 -10 15 -10", "line 15 -10 10 -10"}},
        {"M 0 0 L 10 0 L 0 0 Z", {"line 0 0 10 0", "line 10 0 0 0"}},
        {"M0,0,L,10,0", {}},
        {"M 10 10 H 0", {"line 10 -10 0 -10"}},
        {"M 10 10 h 5 -2", {"line 10 -10 15 -10", "line 15 -10 13 -10"}},
        {"M 10 10 V 0 v 3", {"line 10 -10 10 0", "line 10 0 10 -3"}},
        {"M0,0 C0,10 10,10 10,0", {"pline 7 0 0 0 0 -10 10 -10 10 0"}},
        {"M0,0 c0,10 10,10 10,0 0,5 5,5 5,0", {"pline 7 0 0 0 0 -10 10 -10 10 0", "pline 7 0 10 0 10 -5 15 -5 15 0"}},
        {"M0,0 C0,10 10,10 10,0 S20,-10 20,0", {"pline 7 0 0 0 0 -10 10 -10 10 0", "pline 7 0 10 0 10 10 20 10 20 0"}},
        {"M0,0 C0,10 10,10 10,0 s10,-10 10,0", {"pline 7 0 0 0 0 -10 10 -10 10 0", "pline 7 0 10 0 10 10 20 10 20 0"}},
        {"M0 0 Q5 10 10 0 T20 0", {"pline 5 0 0 0 5 -10 10 0", "pline 5 0 10 0 15 10 20 0"}},
        {"M0 0 q5 10 10 0 t10 0 10 0", {"pline 5 0 0 0 5 -10 10 0", "pline 5 0 10 0 15 10 20 0", "pline 5 0 20 0 25 -10 30 0"}},
        // A smooth curve after anything but a curve of its kind starts at the current point.
        {"M10 0 S20 10 30 0", {"pline 7 0 10 0 10 0 20 -10 30 0"}},
        {"M0 0 Q5 10 10 0 L20 0 T30 0", {"pline 5 0 0 0 5 -10 10 0", "line 10 0 20 0", "pline 5 0 20 0 20 0 30 0"}},
        {"M0 0 C0 10 10 10 10 0 Q15 5 20 0 S30 -5 30 0",
         {"pline 7 0 0 0 0 -10 10 -10 10 0", "pline 5 0 10 0 15 -5 20 0", "pline 7 0 20 0 20 0 30 5 30 0"}},
        // After a close the next subpath starts where the closed one did; letters stand together.
        {"M0 0h10v10zm20 0h10v10z",
         {"line 0 0 10 0", "line 10 0 10 -10", "line 10 -10 0 0", "line 20 0 30 0", "line 30 0 30 -10",
          "line 30 -10 20 0"}},
        {"M0 0 L5 0 zL0 5", {"line 0 0 5 0", "line 5 0 0 0", "line 0 0 0 -5"}},
        // Data in error draw up to the error: a first command other than a move-to draws nothing.
        {"L5 5", {}},
        {"M0 0 L5 0 L 6", {"line 0 0 5 0"}},
        {"M0 0 L5 0 X 1 1 L 9 9", {"line 0 0 5 0"}},
        {"M0 0 L5 0 z 5 5", {"line 0 0 5 0", "line 5 0 0 0"}},
        {"M0 0 L0 0 L1e-8 0", {}},
    };
    for (const PathCase& c : cases)
        EXPECT_THAT(Members(c.d), ElementsAreArray(c.drawn)) << c.d;
}

TEST_F(SvgPathTest, SegmentsOfNoLengthDrawNothing)
{
    EXPECT_THAT(Members("M 10 10 h 0"), IsEmpty());
    EXPECT_THAT(Members("M 10 10 H 10 V 10 L 10 10 Z"), IsEmpty());
}

TEST_F(SvgPathTest, NumbersAreReadInEveryFormOfTheGrammar)
{
    const PathCase cases[] = {
        {"M0 0 L1e1 0", {"line 0 0 10 0"}},
        {"M0 0 L10 1e1", {"line 0 0 10 -10"}},
        {"M0 0 L.5 .5", {"line 0 0 0.5 -0.5"}},
        {"M0 0 L-.5-.5", {"line 0 0 -0.5 0.5"}},
        {"M0 0 L1.5.5", {"line 0 0 1.5 -0.5"}},
        {"M0,0L+3,+4", {"line 0 0 3 -4"}},
        {"M0 0 L1.5e-3 2E+1", {"line 0 0 0.0015 -20"}},
        {"M0 0L10-5", {"line 0 0 10 5"}},
        {"M0 0 L5. 5", {"line 0 0 5 -5"}},
        // An "e" that no digits follow is no exponent: it ends the line-to.
        {"M0 0 L3e 4 5", {}},
    };
    for (const PathCase& c : cases)
        EXPECT_THAT(Members(c.d), ElementsAreArray(c.drawn)) << c.d;
}

TEST_F(SvgPathTest, ArcsAreCircularOrEllipticalWithTheirRadiiCorrected)
{
    const PathCase cases[] = {
        {"M0 0 A 5 5 0 0 1 10 0", {"arc 5 0 5 from 0 0 to 10 0 cw"}},
        {"M0 0 A 5 5 0 0 0 10 0", {"arc 5 0 5 from 0 0 to 10 0 ccw"}},
        {"M0 0 a 5 5 0 0 1 10 0", {"arc 5 0 5 from 0 0 to 10 0 cw"}},
        // Radii too small for the chord grow in proportion until they reach; negative ones count
        // as positive.
        {"M0 0 A 2 2 0 0 1 10 0", {"arc 5 0 5 from 0 0 to 10 0 cw"}},
        {"M0 0 A -5 -5 0 0 1 10 0", {"arc 5 0 5 from 0 0 to 10 0 cw"}},
        // An ellipse's first axis is its major one.
        {"M0 0 A 2 5 0 0 1 10 0", {"ellipse 5 0 12.5 5 4.7124"}},
        {"M0 0 A 10 5 0 0 1 10 0", {"ellipse 5 -4.3301 10 5 0"}},
        // The ellipse keeps its rotation.
        {"M0 0 A 10 5 90 0 1 10 0", {"ellipse 5 0 10 5 4.7124"}},
        // A radius of 0 makes a straight line; an arc to its own start, nothing.
        {"M0 0 A 0 5 0 0 1 10 0", {"line 0 0 10 0"}},
        {"M0 0 A 5 5 0 0 1 0 0", {}},
        // Flags written without separators, as optimisers write them.
        {"M0 0a5 5 0 0110 0", {"arc 5 0 5 from 0 0 to 10 0 cw"}},
        {"M0 0a5,5,0,1,1,10,0", {"arc 5 0 5 from 0 0 to 10 0 cw"}},
        {"M0 0a5 5 0 2 1 10 0", {}},
    };
    for (const PathCase& c : cases)
        EXPECT_THAT(Members(c.d), ElementsAreArray(c.drawn)) << c.d;
}

TEST_F(SvgPathTest, AnEllipticalArcRunsFromItsStartToItsEnd)
{
    // The engine's ellipse measures its angles from its first axis; its ends must be the path's.
    const struct {
        const char* d;
        double x0, y0, x1, y1; // the path's ends, before the flip
    } cases[] = {
        {"M0 0 A 10 5 0 0 1 10 0", 0, 0, 10, 0},
        {"M0 0 A 10 5 30 1 0 10 3", 0, 0, 10, 3},
        {"M3 1 a 4 9 -70 0 0 -6 2", 3, 1, -3, 3},
    };
    for (const auto& c : cases) {
        Members(c.d);
        const std::vector<std::pair<double, double>> points = svgtest::FirstMemberOutline(zvBlockGetFirstEnt(Block()));
        ASSERT_GE(points.size(), 2u) << c.d;
        const auto at = [](std::pair<double, double> p, double x, double y) {
            return std::abs(p.first - x) < 1e-6 && std::abs(p.second + y) < 1e-6;
        };
        EXPECT_TRUE(at(points.front(), c.x0, c.y0) || at(points.back(), c.x0, c.y0)) << c.d;
        EXPECT_TRUE(at(points.front(), c.x1, c.y1) || at(points.back(), c.x1, c.y1)) << c.d;
    }
}

TEST_F(SvgPathTest, ThePathIdIsKeptOnTheShape)
{
    Members("M0 0 L5 0", " id='outline'");
    EXPECT_EQ(svgtest::Text(zvPropGetStr(zvBlockGetFirstEnt(Block()), svgtest::kEntXStr)), u"outline");
    // A path that draws nothing makes no shape, so its id goes nowhere.
    EXPECT_THAT(Drawn("<path id='empty' d='M0 0'/>"), IsEmpty());
}

TEST_F(SvgPathTest, TheShapeIsMovedAsAWholeByTheTransformsInForce)
{
    EXPECT_THAT(Drawn("<g transform='translate(10, 0)'><path d='M0 0 L5 0'/></g>"),
                ElementsAre("shape [line 10 0 15 0]"));
    EXPECT_THAT(Drawn("<g transform='scale(2)'><path d='M0 0 L5 5' transform='translate(1 0)'/></g>"),
                ElementsAre("shape [line 2 0 12 -10]"));
}

// An arc under any transform is the picture of the arc: every point the engine draws of it, mapped
// back into user space, lies on the arc's ellipse, and its ends are the mapped ends.
TEST_F(SvgPathTest, AnArcUnderAnyTransformIsThePictureOfItsEllipse)
{
    const struct {
        const char* d;
        double cx, cy, rx, ry; // the arc's ellipse in user space
        double x0, y0, x1, y1; // its ends
        double mx, my;         // its middle
    } arcs[] = {
        {"M0 0A5 5 0 0 1 10 0", 5, 0, 5, 5, 0, 0, 10, 0, 5, -5},
        {"M0 0A5 5 0 0 0 10 0", 5, 0, 5, 5, 0, 0, 10, 0, 5, 5},
        {"M0 0A10 4 0 0 1 20 0", 10, 0, 10, 4, 0, 0, 20, 0, 10, -4},
        {"M5 0A5 5 0 1 1 0 5", 5, 5, 5, 5, 5, 0, 0, 5, 8.5355, 8.5355},
    };
    const struct {
        const char* transform;
        double a, b, c, d, e, f;
    } transforms[] = {
        {"scale(2,1)", 2, 0, 0, 1, 0, 0},
        {"skewX(30)", 1, 0, 0.57735026918962573, 1, 0, 0},
        {"matrix(1 0.5 -0.3 0.8 10 5)", 1, 0.5, -0.3, 0.8, 10, 5},
        {"scale(3,1) rotate(90)", 0, 1, -3, 0, 0, 0},
    };
    for (const auto& arc : arcs)
        for (const auto& t : transforms) {
            SCOPED_TRACE(std::string(arc.d) + " " + t.transform);
            ASSERT_EQ(Members(arc.d, std::string(" transform='") + t.transform + "'").size(), 1u);
            const auto outline = svgtest::FirstMemberOutline(zvBlockGetFirstEnt(Block()));
            ASSERT_GT(outline.size(), 8u);
            const double det = t.a * t.d - t.b * t.c;
            // Back through the flip and the transform.
            const auto user = [&](std::pair<double, double> q) {
                const double x = q.first - t.e, y = -q.second - t.f;
                return std::pair<double, double>{(t.d * x - t.c * y) / det, (-t.b * x + t.a * y) / det};
            };
            double worst = 0, middle = 1e300;
            for (const auto& q : outline) {
                const auto [ux, uy] = user(q);
                const double k = std::hypot((ux - arc.cx) / arc.rx, (uy - arc.cy) / arc.ry);
                worst = std::max(worst, std::abs(k - 1) * std::min(arc.rx, arc.ry));
                middle = std::min(middle, std::hypot(ux - arc.mx, uy - arc.my));
            }
            EXPECT_LT(worst, 1e-6);
            EXPECT_LT(middle, 0.5) << "the arc runs on the side its flags choose";
            // The engine may draw the arc from either end.
            auto [sx, sy] = user(outline.front());
            auto [ex, ey] = user(outline.back());
            if (std::hypot(sx - arc.x0, sy - arc.y0) > std::hypot(ex - arc.x0, ey - arc.y0)) {
                std::swap(sx, ex);
                std::swap(sy, ey);
            }
            EXPECT_LT(std::hypot(sx - arc.x0, sy - arc.y0), 1e-6);
            EXPECT_LT(std::hypot(ex - arc.x1, ey - arc.y1), 1e-6);
        }
}

TEST_F(SvgPathTest, ANearlyStraightArcIsItsChord)
{
    EXPECT_THAT(Members("M0 0A1e6 1e6 0 0 1 10 0"), ElementsAre("line 0 0 10 0"));
    EXPECT_THAT(Members("M0 0A1e9 1e9 0 0 0 10 0", " transform='scale(3 1)'"), ElementsAre("line 0 0 30 0"));
    // A long arc of a huge radius, too short in sweep for the engine's arc, as a polyline within
    // the chord tolerance; a little more sweep, and it is the engine's arc.
    EXPECT_THAT(Members("M0 0A1e7 1e7 0 0 1 10000 0"), ElementsAre(::testing::StartsWith("arc 5000 -9999998.75 ")));
    const std::vector<std::string> members = Members("M0 0A1e9 1e9 0 0 1 10000 0");
    ASSERT_EQ(members.size(), 1u);
    EXPECT_THAT(members[0], ::testing::StartsWith("pline 0 0 0 0 "));
    EXPECT_THAT(members[0], ::testing::EndsWith(" 10000 0"));
}

TEST_F(SvgPathTest, TheTokenizerSplitsPathDataByTheNumberGrammar)
{
    const struct {
        const char* value;
        std::vector<std::string> tokens; // n: number, w: word
    } cases[] = {
        {"M10,20", {"w M", "n 10", "n 20"}},
        {"10-5", {"n 10", "n -5"}},
        {"+5", {"n +5"}},
        {"1.5e-3", {"n 1.5e-3"}},
        {".5", {"n .5"}},
        {"1.2.3", {"n 1.2", "n .3"}},
        {"zm", {"w zm"}},
        {"1e", {"n 1", "w e"}},
        {"- .", {"w -", "w ."}},
    };
    for (const auto& c : cases) {
        CXmlReader reader;
        const std::string svg = std::string("<path d=\"") + c.value + "\"/>";
        const std::u16string file = testfiles::Write("tokens.svg", svg);
        ASSERT_TRUE(reader.Load(file));
        CStrWordList tokens;
        svgTokenizeAttr(*reader.Root().First(), u"d", tokens);
        std::vector<std::string> got;
        for (const CStrWord* t = tokens.FirstWord(); t; t = t->NextWord())
            got.push_back(std::string(t->id == kSvgTokenNumber ? "n " : "w ") +
                          std::string(t->Text().begin(), t->Text().end()));
        EXPECT_THAT(got, ElementsAreArray(c.tokens)) << c.value;
    }
}

} // namespace
