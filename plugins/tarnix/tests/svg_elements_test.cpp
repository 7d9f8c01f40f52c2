// The basic shapes with their defaults and attributes, transforms alone and nested, and the flip
// of the picture about the X axis, through the import driver into an engine drawing.
#include "plugins/tarnix/tests/svg_test_support.h"

#include <gmock/gmock.h>

namespace {

using svgtest::SvgDrawingTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

struct ElementCase {
    const char* body;
    std::vector<std::string> drawn; // after the flip: y negated
};

class SvgElementsTest : public SvgDrawingTest {};

TEST_F(SvgElementsTest, EachElementKindIsDrawnWithItsDefaultsAndAttributes)
{
    const ElementCase cases[] = {
        {"<line x1='10' y1='20' x2='30' y2='40'/>", {"line 10 -20 30 -40"}},
        {"<line x1=\"0\" y1=\"5\" x2=\"10\" y2=\"5\"/>", {"line 0 -5 10 -5"}},
        {"<line/>", {"line 0 0 0 0"}},
        {"<line x1='10mm' y1='+5' x2='.5e1' y2='50%'/>", {"line 10 -5 5 -50"}},
        {"<rect/>", {"rect 0.5 -0.5 1 1 0 0"}},
        {"<rect x='10' y='20' width='30' height='10' rx='5' ry='3'/>", {"rect 25 -25 30 10 0 3"}},
        {"<rect width='30' height='10' rx='5'/>", {"rect 15 -5 30 10 0 0"}},
        {"<circle/>", {"circle 0 0 1"}},
        {"<circle cx='5' cy='6' r='2'/>", {"circle 5 -6 2"}},
        {"<circle r='1' transform='scale(2)'/>", {"circle 0 0 2"}},
        {"<ellipse cx='1' cy='2' rx='4' ry='3'/>", {"ellipse 1 -2 4 3 0"}},
        {"<ellipse/>", {"ellipse 0 0 1 1 0"}},
        {"<polygon points='0,0 10,0 10,10'/>", {"pline 0 1 0 0 10 0 10 -10"}},
        {"<polygon points='0,0 10,0'/>", {}},
        {"<polyline points='0,0 10,0'/>", {"pline 0 0 0 0 10 0"}},
        {"<polyline points='0,0 10,0 10'/>", {}},
        {"<polyline points='1e1,0 5,5'/>", {"pline 0 0 10 0 5 -5"}},
        {"<polyline points='0 0 .5.5'/>", {"pline 0 0 0 0 0.5 -0.5"}},
        {"<polyline points='0-1-2-3'/>", {"pline 0 0 0 1 -2 3"}},
        {"<polyline/>", {}},
        {"<text x='5'>words</text><unknown x1='3'/>", {}},
        {"<defs><circle r='3'/></defs>", {"circle 0 0 3"}},
    };
    for (const ElementCase& c : cases) {
        EXPECT_THAT(Drawn(c.body), ElementsAreArray(c.drawn)) << c.body;
    }
}

TEST_F(SvgElementsTest, TransformsApplyAloneAndNested)
{
    const ElementCase cases[] = {
        // translate(10,20) rotate(90) maps (1, 0) to (10, 21).
        {"<line x1='1' y1='0' x2='1' y2='0' transform='translate(10,20) rotate(90)'/>", {"line 10 -21 10 -21"}},
        {"<line x2='1' y2='1' transform='scale(2,3)'/>", {"line 0 0 2 -2"}},
        {"<line x2='1' y2='1' transform='translate(10)'/>", {"line 0 0 1 -1"}},
        {"<line x2='1' transform='translate(10) scale(2)'/>", {"line 10 0 11 0"}},
        {"<line x2='1' y2='1' transform='matrix(1 0 0 1 5 6)'/>", {"line 5 -6 6 -7"}},
        {"<line x2='0' y2='1' transform='skewX(45)'/>", {"line 0 0 1 -1"}},
        {"<line x2='1' y2='0' transform='skewY(45)'/>", {"line 0 0 1 -1"}},
        {"<line x2='1' transform='rotate(90) translate(10 0)'/>", {"line 0 -10 0 -11"}},
        // A group's transform reaches its children; an element's own transform does not.
        {"<g transform='translate(5,0)'><g transform='scale(2)'><line x2='1'/></g><line x2='1'/></g><line x2='1'/>",
         {"line 5 0 7 0", "line 5 0 6 0", "line 0 0 1 0"}},
        {"<line x2='1' transform='translate(100,0)'><line x2='1'/></line>", {"line 100 0 101 0", "line 0 0 1 0"}},
        {"<g transform='rotate(90)'><ellipse rx='4' ry='2'/></g>", {"ellipse 0 0 4 2 4.7124"}},
        {"<g transform='rotate(90)'><rect width='4' height='2'/></g>", {"rect -1 -2 4 2 4.7124 0"}},
        {"<g transform='scale(2)'><rect width='4' height='2' rx='1' ry='1'/></g>", {"rect 4 -2 8 4 0 2"}},
    };
    for (const ElementCase& c : cases) {
        EXPECT_THAT(Drawn(c.body), ElementsAreArray(c.drawn)) << c.body;
    }
}

TEST_F(SvgElementsTest, PointListsKeepEveryPoint)
{
    std::string points;
    for (int i = 0; i < 3000; ++i)
        points += std::to_string(i) + "," + std::to_string(i % 7) + " ";
    const std::vector<std::string> drawn = Drawn("<polyline points='" + points + "'/>");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_THAT(drawn[0], ::testing::EndsWith(" 2999 -3"));
    EXPECT_EQ(zvPropGetInt(zvBlockGetFirstEnt(Block()), 5303), 3000);
}

TEST_F(SvgElementsTest, AnOverLongTokenOrValueReadsAsAbsent)
{
    const std::string longNumber(400, '1');
    EXPECT_THAT(Drawn("<polyline points='0,0 " + longNumber + ",0 5,5'/>"), IsEmpty());
    EXPECT_THAT(Drawn("<polyline points='0,0 " + std::string(400, 'x') + " 5,5'/>"), IsEmpty());
    // Geometry attributes of 64 characters or more take their defaults; so do numbers out of range.
    EXPECT_THAT(Drawn("<circle r='" + std::string(70, '2') + "'/>"), ElementsAre("circle 0 0 1"));
    EXPECT_THAT(Drawn("<circle r='1e999'/>"), ElementsAre("circle 0 0 1"));
}

TEST_F(SvgElementsTest, AnImportFlipsThePictureAndLeavesNothingSelected)
{
    EXPECT_THAT(Drawn("<line x1='10' y1='20' x2='30' y2='40'/>"), ElementsAre("line 10 -20 30 -40"));
    EXPECT_EQ(zvPropGetBool(zvBlockGetFirstEnt(Block()), 5033), 0);
}

} // namespace
