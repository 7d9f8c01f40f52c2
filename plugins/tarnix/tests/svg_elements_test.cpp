// The basic shapes with their defaults and attributes, transforms alone and nested, and the flip
// of the picture about the X axis, through the import driver into an engine drawing.
#include "plugins/tarnix/tests/svg_test_support.h"

#include "plugins/tarnix/svg_state.h"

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
        {"<line/>", {}},
        {"<line x1='3' y1='4' x2='3' y2='4'/>", {}},
        {"<line x1='10mm' y1='+5' x2='.5e1' y2='50%'/>", {"line 10 -5 5 -50"}},
        {"<rect/>", {}},
        {"<rect width='0' height='0'/>", {}},
        {"<rect width='5' height='-1'/>", {}},
        {"<rect x='10' y='20' width='30' height='10' rx='5' ry='5'/>", {"rect 25 -25 30 10 0 5"}},
        // A radius given alone serves both; none is more than half the side.
        {"<rect width='30' height='10' rx='5'/>", {"rect 15 -5 30 10 0 5"}},
        {"<rect width='30' height='10' ry='8'/>",
         {"shape [line 8 0 22 0; ellipse 22 -5 8 5 0; ellipse 22 -5 8 5 0; line 22 -10 8 -10; ellipse 8 -5 8 5 0; "
          "ellipse 8 -5 8 5 0]"}},
        {"<rect width='30' height='10' rx='-2'/>", {"rect 15 -5 30 10 0 0"}},
        // Corners of two radii are quarters of an ellipse.
        {"<rect x='10' y='20' width='30' height='10' rx='5' ry='3'/>",
         {"shape [line 15 -20 35 -20; ellipse 35 -23 5 3 0; line 40 -23 40 -27; ellipse 35 -27 5 3 0; "
          "line 35 -30 15 -30; ellipse 15 -27 5 3 0; line 10 -27 10 -23; ellipse 15 -23 5 3 0]"}},
        {"<circle/>", {}},
        {"<circle r='0'/>", {}},
        {"<circle cx='5' cy='6' r='2'/>", {"circle 5 -6 2"}},
        {"<circle r='1' transform='scale(2)'/>", {"circle 0 0 2"}},
        {"<ellipse cx='1' cy='2' rx='4' ry='3'/>", {"ellipse 1 -2 4 3 0"}},
        {"<ellipse/>", {}},
        {"<ellipse rx='3'/>", {"circle 0 0 3"}},
        {"<ellipse rx='3' ry='0'/>", {}},
        {"<polygon points='0,0 10,0 10,10'/>", {"pline 0 1 0 0 10 0 10 -10"}},
        {"<polygon points='0,0 10,0'/>", {}},
        {"<polyline points='0,0 10,0'/>", {"pline 0 0 0 0 10 0"}},
        // A coordinate without its partner, or a point in error, ends the list.
        {"<polyline points='0,0 10,0 10'/>", {"pline 0 0 0 0 10 0"}},
        {"<polyline points='0,0 10,0 x 5,5'/>", {"pline 0 0 0 0 10 0"}},
        {"<polyline points='1e1,0 5,5'/>", {"pline 0 0 10 0 5 -5"}},
        {"<polyline points='0 0 .5.5'/>", {"pline 0 0 0 0 0.5 -0.5"}},
        {"<polyline points='0-1-2-3'/>", {"pline 0 0 0 1 -2 3"}},
        {"<polyline/>", {}},
        {"<text x='5'>words</text><unknown x1='3'/>", {}},
        // Definitions draw nothing where they stand; a shape's children draw nothing.
        {"<defs><circle r='3'/></defs><clipPath><rect width='65535' height='65535'/></clipPath>"
         "<mask><line x2='1'/></mask><symbol><line x2='1'/></symbol><marker><line x2='1'/></marker>",
         {}},
        {"<line x2='1' transform='translate(100,0)'><line x2='1'/></line>", {"line 100 0 101 0"}},
    };
    for (const ElementCase& c : cases) {
        EXPECT_THAT(Drawn(c.body), ElementsAreArray(c.drawn)) << c.body;
    }
}

TEST_F(SvgElementsTest, TransformsApplyAloneAndNested)
{
    const ElementCase cases[] = {
        // translate(10,20) rotate(90) maps (1, 0) to (10, 21).
        {"<line x1='1' y1='0' x2='2' y2='0' transform='translate(10,20) rotate(90)'/>", {"line 10 -21 10 -22"}},
        // Every optional number of the transform functions.
        {"<line x2='1' y2='1' transform='scale(2,3)'/>", {"line 0 0 2 -3"}},
        {"<line x2='1' y2='1' transform='translate(10)'/>", {"line 10 0 11 -1"}},
        {"<line x2='1' transform='translate(10) scale(2)'/>", {"line 10 0 12 0"}},
        {"<line x1='10' x2='11' transform='rotate(90 5 5)'/>", {"line 10 -10 10 -11"}},
        {"<line x2='1' transform='translate(1,2),scale(2)'/>", {"line 1 -2 3 -2"}},
        // A list in error is no transform at all.
        {"<line x2='1' transform='translate(5) scale(2'/>", {"line 0 0 1 0"}},
        {"<line x2='1' transform='rotate(90 5)'/>", {"line 0 0 1 0"}},
        // A non-uniform scale makes an ellipse of a circle, a skew a parallelogram of a rectangle.
        {"<circle r='2' transform='scale(2,1)'/>", {"ellipse 0 0 4 2 0"}},
        {"<rect width='2' height='2' transform='skewX(45)'/>",
         {"shape [line 0 0 2 0; line 2 0 4 -2; line 4 -2 2 -2; line 2 -2 0 0]"}},
        {"<line x2='1' y2='1' transform='matrix(1 0 0 1 5 6)'/>", {"line 5 -6 6 -7"}},
        {"<line x2='0' y2='1' transform='skewX(45)'/>", {"line 0 0 1 -1"}},
        {"<line x2='1' y2='0' transform='skewY(45)'/>", {"line 0 0 1 -1"}},
        {"<line x2='1' transform='rotate(90) translate(10 0)'/>", {"line 0 -10 0 -11"}},
        // A group's transform reaches its children; an element's own transform does not.
        {"<g transform='translate(5,0)'><g transform='scale(2)'><line x2='1'/></g><line x2='1'/></g><line x2='1'/>",
         {"line 5 0 7 0", "line 5 0 6 0", "line 0 0 1 0"}},
        {"<g transform='rotate(90)'><ellipse rx='4' ry='2'/></g>", {"ellipse 0 0 4 2 4.7124"}},
        {"<g transform='rotate(90)'><rect width='4' height='2'/></g>", {"rect -1 -2 4 2 4.7124 0"}},
        {"<g transform='scale(2)'><rect width='4' height='2' rx='1' ry='1'/></g>", {"rect 4 -2 8 4 0 2"}},
    };
    for (const ElementCase& c : cases) {
        EXPECT_THAT(Drawn(c.body), ElementsAreArray(c.drawn)) << c.body;
    }
}

TEST_F(SvgElementsTest, WhatDisplayOrVisibilityHidesAndTextDrawNothing)
{
    const ElementCase cases[] = {
        // display:none hides the element with all it holds, from the attribute or the style.
        {"<g style='display:none'><line x2='1'/></g><line x2='2'/>", {"line 0 0 2 0"}},
        {"<g style='fill:red; DISPLAY : none !important'><line x2='1'/></g>", {}},
        {"<line x2='1' display='none'/><circle r='1' style='display:inline'/>", {"circle 0 0 1"}},
        {"<g display='none' style='display:block'><line x2='1'/></g>", {"line 0 0 1 0"}},
        // visibility is inherited, and a child may be visible again.
        {"<g visibility='hidden'><line x2='1'/><line x2='2' style='visibility:visible'/></g>", {"line 0 0 2 0"}},
        {"<g style='visibility:collapse'><g><line x2='1'/></g></g><line x2='3' visibility='inherit'/>",
         {"line 0 0 3 0"}},
        // Text, flowed text with its frame included, adds no geometry.
        {"<text x='5'>a<tspan>b</tspan></text><flowRoot><flowRegion><rect width='5' height='5'/></flowRegion>"
         "<flowPara>c</flowPara></flowRoot>",
         {}},
    };
    for (const ElementCase& c : cases) {
        EXPECT_THAT(Drawn(c.body), ElementsAreArray(c.drawn)) << c.body;
    }
}

TEST_F(SvgElementsTest, AUseDrawsWhatItRefersToWhereItStands)
{
    const ElementCase cases[] = {
        // The use's transform, then its x and y, then the element's own transform.
        {"<defs><line id='l' x2='1'/></defs><use href='#l' x='5' y='2' transform='scale(2)'/>", {"line 10 -4 12 -4"}},
        {"<line id='l' x2='1' transform='translate(0 1)'/><use xlink:href='#l' x='3'/>",
         {"line 0 -1 1 -1", "line 3 -1 4 -1"}},
        // href wins over xlink:href; a group is drawn with its content.
        {"<defs><line id='a' x2='1'/><g id='b'><line x2='2'/><circle r='1'/></g></defs>"
         "<use href='#b' xlink:href='#a'/>",
         {"line 0 0 2 0", "circle 0 0 1"}},
        // A symbol only through a use, its viewBox fitted to the use's size.
        {"<symbol id='s' viewBox='0 0 10 10'><line x2='10'/></symbol><use href='#s' width='20' height='20'/>",
         {"line 0 0 20 0"}},
        // Uses of uses, to the bounded depth.
        {"<defs><line id='l' x2='1'/><use id='u' href='#l' x='1'/></defs><use href='#u' x='1'/>", {"line 2 0 3 0"}},
        // A hidden use draws nothing; a hidden element drawn by a use neither.
        {"<line id='l' x2='1' display='none'/><use href='#l'/><use href='#l' style='display:none'/>", {}},
        {"<defs><line id='l' x2='1'/></defs><use href='#l' visibility='hidden'/>", {}},
        // References to nothing, to another file, to what holds the use, in a cycle: nothing.
        {"<use href='#none'/><use href='other.svg#l'/><g id='g'><line x2='1'/><use href='#g'/></g>", {"line 0 0 1 0"}},
        {"<defs><use id='a' href='#b'/><use id='b' href='#a'/></defs><use href='#a'/>", {}},
    };
    for (const ElementCase& c : cases) {
        EXPECT_THAT(Drawn(c.body), ElementsAreArray(c.drawn)) << c.body;
    }
    std::string chain = "<defs><line id='u0' x2='1'/>";
    for (int i = 1; i <= kSvgMaxUseDepth + 1; ++i)
        chain += "<use id='u" + std::to_string(i) + "' href='#u" + std::to_string(i - 1) + "'/>";
    chain += "</defs>";
    EXPECT_THAT(Drawn(chain + "<use href='#u" + std::to_string(kSvgMaxUseDepth - 1) + "'/>"), ElementsAre("line 0 0 1 0"));
    EXPECT_THAT(Drawn(chain + "<use href='#u" + std::to_string(kSvgMaxUseDepth) + "'/>"), IsEmpty());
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
    // A number out of range reads as absent.
    EXPECT_THAT(Drawn("<circle r='1e999'/>"), IsEmpty());
    EXPECT_THAT(Drawn("<circle r='2' cx='1e999'/>"), ElementsAre("circle 0 0 2"));
}

TEST_F(SvgElementsTest, AnImportFlipsThePictureAndLeavesNothingSelected)
{
    EXPECT_THAT(Drawn("<line x1='10' y1='20' x2='30' y2='40'/>"), ElementsAre("line 10 -20 30 -40"));
    EXPECT_EQ(zvPropGetBool(zvBlockGetFirstEnt(Block()), 5033), 0);
}

} // namespace
