// Dimension styles and their arrowheads, point styles and multiline styles: defaults, names,
// outlines, templates, elements and the puts of their properties.
#include "engine/runtime/api_state.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/database/db_tables.h"
#include "engine/database/tests/db_fonts_test_support.h"
#include "engine/geometry/ge_plinelist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {
// As with the other put helpers here, the argument is passed through shared API state, which must
// be set before PutProp is told by the type code where to look.
bool PutInt(ZvDbTableRecord& r, int32_t id, int32_t value)
{
    apiState().apiValueRegisters.integer = value;
    return r.PutProp(id, kApiTypeInt);
}
bool PutReal(ZvDbTableRecord& r, int32_t id, double value)
{
    apiState().apiValueRegisters.real = value;
    return r.PutProp(id, kApiTypeReal);
}
bool PutText(ZvDbTableRecord& r, int32_t id, std::u16string_view text)
{
    // Text has no value register: it is handed over as the API result text, the same place a get
    // leaves a name.
    apiSetResultText(text);
    return r.PutProp(id, kApiTypeText);
}
bool PutHandle(ZvDbTableRecord& r, int32_t id, ApiHandle handle)
{
    apiState().apiValueRegisters.handle = handle;
    return r.PutProp(id, kApiTypeHandle);
}
int32_t GetInt(ZvDbTableRecord& r, int32_t id)
{
    // A failed get is recorded but does not stop the test, and the register's content is returned
    // either way.
    EXPECT_TRUE(r.GetProp(id));
    return apiState().apiValueRegisters.integer;
}
} // namespace

TEST(DbDimStyle, ANewStyleHasTheDefaultsAndTheFirstTextStyle)
{
    FontManagerScope fonts;
    ZvDbDrawing drw;
    drw.InitNew();
    // No name is given, so the table makes one up, here "Style1".
    ZvDbDimStyle* style = drw.DimStyles().AddDimStyle({});
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->Name(), u"Style1");
    EXPECT_EQ(style->TextStyle(), drw.TextStyles().FirstRecord());
    EXPECT_EQ(style->arrowSize, 2.5);
    EXPECT_EQ(style->angularZeroSuppression, 2);
    EXPECT_EQ(style->decimals, 2);
    EXPECT_EQ(style->decimalSeparator, 44);
    EXPECT_EQ(style->extensionBeyond, 1.25);
    EXPECT_EQ(style->extensionOffset, 0.625);
    EXPECT_EQ(style->dimLineWeight, -2);
    EXPECT_EQ(style->textVertical, 1);
    EXPECT_EQ(style->linearUnits, 2);
    EXPECT_EQ(style->zeroSuppression, 8);
    EXPECT_EQ(style->overallScale, 1.0);
    auto* standard = static_cast<ZvDbDimStyle*>(drw.DimStyles().FindByName(u"Standard"));
    ASSERT_NE(standard, nullptr);
    // InitNew creates the Standard style and marks it reserved; a style added afterwards is not.
    EXPECT_TRUE(standard->IsReserved());
    EXPECT_FALSE(style->IsReserved());
}

TEST(DbDimStyle, ArrowNamesGoBothWays)
{
    for (int64_t type = 0; type < kArrowTypeCount; ++type) {
        std::u16string_view name;
        ASSERT_TRUE(ZvDbDimStyle::ArrowName(type, name));
        // The name is lowered by hand, A to Z only, before it is parsed, so the way back also
        // proves that parsing ignores case.
        std::u16string lower(name);
        for (char16_t& c : lower)
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
        int64_t back = -1;
        ASSERT_TRUE(ZvDbDimStyle::ParseArrowName(lower, back));
        EXPECT_EQ(back, type);
    }
    std::u16string_view name;
    // Numbers on either side of the table have no name.
    EXPECT_FALSE(ZvDbDimStyle::ArrowName(20, name));
    EXPECT_FALSE(ZvDbDimStyle::ArrowName(-1, name));
    // The preset 7 shows that a failed parse leaves the output as it was.
    int64_t type = 7;
    EXPECT_FALSE(ZvDbDimStyle::ParseArrowName(u"_ARROWISH", type));
    EXPECT_EQ(type, 7);
    EXPECT_TRUE(ZvDbDimStyle::ParseArrowName(u"", type));
    EXPECT_EQ(type, 0);
}

TEST(DbDimStyle, ArrowOutlinesHaveTheirSizeSetbackAndPoints)
{
    FontManagerScope fonts;
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbDimStyle* style = drw.DimStyles().AddDimStyle(u"Arrows");
    ASSERT_NE(style, nullptr);
    // Both factors multiply the scaled arrow size s. With arrow size 2.5 and overall scale 2.0, s
    // is 5, so type 3 has a size and a setback of 2.5 each.
    struct Case {
        int64_t type;
        double sizeFactor;
        double setbackFactor;
        int32_t count;
        bool filled;
        CGePoint firstUnit; // the first table point at unit size
    };
    // The last two rows are types outside the table: GetArrowSize returns their number with size
    // and setback 0, yet the outline is still the filled one of 4 points. Type 19 has no outline
    // at all.
    const Case cases[] = {
        {0, 1, 1, 4, true, {0, 0}},           {1, 1, 1, 4, false, {0, 0}},
        {2, 1, 0, 4, false, {0, 0}},          {3, 0.5, 0.5, 17, true, {0.5, 0}},
        {4, 1.0 / 3, 0, 5, true, {0.447, 0.553}}, {5, 1.0 / 3, 0, 2, false, {0.5, 0.5}},
        {6, 0.5, 0, 3, false, {1, 0.1667}},   {7, 0.5, 0, 17, false, {0.5, 0}},
        {8, 0.5, 0.5, 34, false, {0.5, 0}},   {9, 1, 0, 3, false, {0.5, 0.5}},
        {10, 1, 0, 3, false, {1, 0.268}},     {11, 1.0 / 3, 0, 17, true, {0.3, 0}},
        {12, 0.5, 0.5, 17, false, {0.5, 0}},  {13, 0.25, 0, 17, false, {0.3, 0}},
        {14, 0.5, 0.5, 5, false, {-0.5, 0.5}}, {15, 0.5, 0.5, 5, true, {-0.5, 0.5}},
        {16, 1, 1, 4, false, {0, 0.576}},     {17, 1, 1, 4, true, {0, 0.576}},
        {18, 1.0 / 3, 0, 9, false, {-0.35, -0.353}}, {19, 0, 0, 0, false, {0, 0}},
        {25, 0, 0, 4, true, {0, 0}},          {-3, 0, 0, 4, true, {0, 0}},
    };
    // The tip lies away from the origin and one angle is not zero, so a missing shift or rotation
    // shows.
    const CGePoint tip{10, 20};
    for (const double arrowSize : {2.5, 4.0})
        for (const double angle : {0.0, std::numbers::pi / 6}) {
            style->arrowSize = arrowSize;
            style->overallScale = 2.0;
            const double s = 2.0 * arrowSize;
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "type " << c.type << " size " << arrowSize << " angle " << angle);
                // The type is set in arrow2 because the calls below ask for kDimArrowSecond; the
                // selector decides which of the style's two arrows is read.
                style->arrow2 = c.type;
                // Neither -1 can be an expected result, so an output that was not written is
                // noticed.
                double size = -1;
                double setback = -1;
                EXPECT_EQ(style->GetArrowSize(kDimArrowSecond, size, setback), c.type);
                // GetArrowSize also leaves the type in the shared database state, even for a type
                // outside the table.
                EXPECT_EQ(dbState().lastArrowType, c.type);
                EXPECT_DOUBLE_EQ(size, s * c.sizeFactor);
                EXPECT_DOUBLE_EQ(setback, s * c.setbackFactor);
                std::array<CGePoint, kArrowOutlineMax> points{};
                int32_t count = -1;
                bool filled = false;
                // The return value is true exactly when there are points to draw.
                EXPECT_EQ(style->BuildArrowOutline(tip, kDimArrowSecond, points, count, filled, angle), c.count > 0);
                EXPECT_EQ(count, c.count);
                EXPECT_EQ(filled, c.filled);
                if (c.count == 0)
                    continue;
                // The unit point is scaled by s, rotated about the tip and then shifted to it. It
                // already contains the type's own size, so sizeFactor is not applied again: type 3
                // at s = 5 and angle 0 starts at x = 10 + 5 * 0.5 = 12.5.
                const double ex = tip.x + s * (c.firstUnit.x * std::cos(angle) - c.firstUnit.y * std::sin(angle));
                const double ey = tip.y + s * (c.firstUnit.x * std::sin(angle) + c.firstUnit.y * std::cos(angle));
                EXPECT_NEAR(points[0].x, ex, 1e-9);
                EXPECT_NEAR(points[0].y, ey, 1e-9);
                // Circles close on their start: 17 points per circle.
                if (c.count % 17 == 0)
                    for (int32_t k = 0; k < c.count; k += 17) {
                        // A circle is 16 steps with its start repeated as point 16. Type 8 has 34
                        // points, two circles, so points 0 and 16 are compared, then 17 and 33.
                        EXPECT_NEAR(points[static_cast<size_t>(k)].x, points[static_cast<size_t>(k + 16)].x, 1e-9);
                        EXPECT_NEAR(points[static_cast<size_t>(k)].y, points[static_cast<size_t>(k + 16)].y, 1e-9);
                    }
            }
        }
    // The circle runs clockwise: its second point lies below the x axis.
    style->arrow1 = kArrowDot;
    // With both factors at 1 the outline comes out at unit size, so the points can be compared
    // with plain numbers.
    style->arrowSize = 1.0;
    style->overallScale = 1.0;
    std::array<CGePoint, kArrowOutlineMax> points{};
    int32_t count = 0;
    bool filled = false;
    ASSERT_TRUE(style->BuildArrowOutline({0, 0}, kDimArrowFirst, points, count, filled, 0.0));
    // One step is 360 / 16 = 22.5 degrees on a radius of 0.5: 0.5 * cos 22.5 = 0.46195, and 0.5 *
    // sin 22.5 = 0.19135, negative because the circle runs clockwise.
    EXPECT_NEAR(points[1].x, 0.46195, 1e-5);
    EXPECT_NEAR(points[1].y, -0.19135, 1e-5);
    // 3 selects neither arrow: the outline is refused, and GetArrowSize answers -1 where it
    // otherwise gives a type.
    EXPECT_FALSE(style->BuildArrowOutline({0, 0}, 3, points, count, filled, 0.0));
    double size = 0;
    double setback = 0;
    EXPECT_EQ(style->GetArrowSize(3, size, setback), -1);
    CYqList list;
    EXPECT_TRUE(style->AddArrowOutline(kDimArrowFirst, {0, 0}, list, filled, 0.0));
    EXPECT_EQ(gePlineListVertexCount(list), 17);
    style->arrow1 = kArrowNone;
    EXPECT_FALSE(style->AddArrowOutline(kDimArrowFirst, {0, 0}, list, filled, 0.0));
    // The list is released by hand. The checks since it was declared are not fatal, so this line
    // is reached even when one of them fails.
    gePlineListDestroy(list);
}

TEST(DbDimStyle, TheTemplateSplitsIntoPrefixAndSuffix)
{
    FontManagerScope fonts;
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbDimStyle* style = drw.DimStyles().AddDimStyle(u"T");
    struct Case {
        std::u16string_view text;
        std::u16string_view prefix;
        std::u16string_view suffix;
    };
    // The prefix is what stands before the first bracket, the suffix whatever lies outside
    // brackets after it: "a<b>c<d>e" gives "a" and "ce". Text without brackets is all prefix. The
    // last case has 18 characters, of which the first 15 come back.
    const Case cases[] = {
        {u"", u"", u""},           {u"D<>mm", u"D", u"mm"},    {u"abc", u"abc", u""},
        {u"<>", u"", u""},         {u"R<x>", u"R", u""},       {u"a<b>c<d>e", u"a", u"ce"},
        {u"0123456789abcdefgh", u"0123456789abcde", u""},
    };
    for (const Case& c : cases) {
        // Each char16_t is narrowed to a char, which is enough because the cases are plain ASCII.
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        style->SetTemplate(c.text);
        EXPECT_LE(style->Template().size(), kDimStyleTemplateMax);
        std::u16string prefix;
        std::u16string suffix;
        style->GetPrefixSuffix(prefix, suffix);
        EXPECT_EQ(prefix, c.prefix);
        EXPECT_EQ(suffix, c.suffix);
    }
}

TEST(DbDimStyle, PutsOutsideWhatTheFieldHoldsAreRefused)
{
    FontManagerScope fonts;
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbDimStyle* style = drw.DimStyles().AddDimStyle(u"Puts");
    struct Case {
        int32_t id;
        int32_t good;
        int32_t bad;
    };
    // Several bad values sit one step past a limit: 256 where 255 is taken, and 32768 and -32769
    // just outside a signed 16-bit number. A put that merely cut the value down to the field would
    // store a wrong number and return true.
    const Case cases[] = {
        {kDimStPropAdec, 4, 40000},       {kDimStPropAunit, 3, -40000}, {kDimStPropClrd, 256, 70000},
        {kDimStPropDec, 6, 32768},        {kDimStPropDsep, 46, 65536},  {kDimStPropLwd, -3, -32769},
        {kDimStPropLunit, 5, 1 << 20},    {kDimStPropTad, 255, 256},    {kDimStPropTih, 1, -1},
        {kDimStPropZin, 12, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(PutInt(*style, c.id, c.good));
        EXPECT_FALSE(PutInt(*style, c.id, c.bad));
        EXPECT_EQ(GetInt(*style, c.id), c.good);
    }
    EXPECT_TRUE(PutText(*style, kDimStPropBlk1, u"_dot"));
    // One get delivers both the arrow's number in the integer register and its name as the result
    // text, so the text check must follow directly.
    EXPECT_EQ(GetInt(*style, kDimStPropBlk1), kArrowDot);
    EXPECT_EQ(apiResultText(), u"_DOT");
    EXPECT_FALSE(PutText(*style, kDimStPropBlk1, u"_ROUND"));
    // The arrow property takes a name, not a real, and both refused puts leave the dot arrow in
    // place.
    EXPECT_FALSE(PutReal(*style, kDimStPropBlk1, 2.0));
    EXPECT_EQ(style->arrow1, kArrowDot);
    EXPECT_FALSE(PutInt(*style, kDimStPropStandard, 1));

    ZvDbTextStyle* mine = drw.TextStyles().AddTextStyle(u"Mine");
    EXPECT_TRUE(PutHandle(*style, kDimStPropTxSty, mine->Handle()));
    EXPECT_EQ(style->TextStyle(), mine);
    ZvDbDrawing other;
    other.InitNew();
    ZvDbTextStyle* foreign = static_cast<ZvDbTextStyle*>(other.TextStyles().FirstRecord());
    // A handle must name a text style of the same drawing. The first one belongs to another
    // drawing, the second to a layer of this one.
    EXPECT_FALSE(PutHandle(*style, kDimStPropTxSty, foreign->Handle()));
    EXPECT_FALSE(PutHandle(*style, kDimStPropTxSty, drw.Layers().FirstRecord()->Handle()));
    EXPECT_EQ(style->TextStyle(), mine);
    EXPECT_TRUE(PutText(*style, kDimStPropTxSty, u"standard"));
    EXPECT_EQ(style->TextStyle(), drw.TextStyles().FindReserved());
    EXPECT_FALSE(PutText(*style, kDimStPropTxSty, u"Nowhere"));
}

TEST(DbPntStyle, StandardCrossAndPuts)
{
    FontManagerScope fonts;
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbPntStyleTable& table = drw.PntStyles();
    auto* standard = static_cast<ZvDbPntStyle*>(table.FindByName(u"Standard"));
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->TextStyle(), drw.TextStyles().FindReserved());
    EXPECT_EQ(standard->flags & kPStyleFlagTextStyle, kPStyleFlagTextStyle);
    // InitNew has already made the Standard style, and a second one is refused.
    EXPECT_EQ(table.AddStandard(), nullptr);
    // A size of 0.0 asks for the default size; 2.0 below is taken as given.
    ZvDbPntStyle* cross = table.AddCrossStyle(0.0);
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->pointMode, kPointModeX);
    EXPECT_EQ(cross->pointSize, kPStyleDefaultSize);
    EXPECT_EQ(table.AddCrossStyle(2.0)->pointSize, 2.0);

    // An accepted put does not mean the number is stored as given: a size of 0 becomes -1, and a
    // width scale of 12 or a negative block scale falls back to 1.
    EXPECT_TRUE(PutReal(*cross, kPStylePropPtSize, 0.0));
    EXPECT_EQ(cross->pointSize, -1.0);
    EXPECT_TRUE(PutReal(*cross, kPStylePropTws, 12.0));
    EXPECT_EQ(cross->textWidthScale, 1.0);
    EXPECT_TRUE(PutReal(*cross, kPStylePropBScale, -1.0));
    EXPECT_EQ(cross->blockScale, 1.0);
    EXPECT_TRUE(PutInt(*cross, kPStylePropPtMode, 32 + 3));
    EXPECT_FALSE(PutInt(*cross, kPStylePropPtMode, 70000));
    EXPECT_EQ(cross->pointMode, 35);
    EXPECT_FALSE(PutInt(*cross, kPStylePropStandard, 1));

    ZvDbBlock* block = drw.Blocks().AddBlock(u"Mark");
    ASSERT_NE(block, nullptr);
    // A block put by name updates three things together: the pointer, the block id and the flag
    // that says a block is present.
    EXPECT_TRUE(PutText(*cross, kPStylePropBlock, u"mark"));
    EXPECT_EQ(cross->Block(), block);
    EXPECT_EQ(cross->BlockId(), block->id);
    EXPECT_EQ(cross->flags & kPStyleFlagBlock, kPStyleFlagBlock);
    EXPECT_FALSE(PutText(*cross, kPStylePropBlock, u"Nothing"));
    EXPECT_EQ(cross->Block(), block);
    ZvDbDrawing other;
    other.InitNew();
    ZvDbBlock* foreignBlock = other.Blocks().AddBlock(u"Foreign");
    // Handles from another drawing are refused for the block and the text style alike, and the old
    // block stays.
    EXPECT_FALSE(PutHandle(*cross, kPStylePropBlock, foreignBlock->Handle()));
    EXPECT_FALSE(PutHandle(*cross, kPStylePropTStyle, other.TextStyles().FirstRecord()->Handle()));
    EXPECT_EQ(cross->Block(), block);
    // Handle 0 is not an error but clears the block, and the flag has to go with the pointer.
    EXPECT_TRUE(PutHandle(*cross, kPStylePropBlock, 0));
    EXPECT_EQ(cross->Block(), nullptr);
    EXPECT_EQ(cross->flags & kPStyleFlagBlock, 0u);
    EXPECT_TRUE(PutText(*cross, kPStylePropTStyle, u""));
    EXPECT_EQ(cross->TextStyle(), nullptr);
    EXPECT_EQ(cross->flags & kPStyleFlagTextStyle, 0u);

    // Without InitNew a cross style cannot be added, and the call returns null.
    ZvDbDrawing empty;
    EXPECT_EQ(empty.PntStyles().AddCrossStyle(1.0), nullptr);
}

TEST(DbMlineStyle, StandardElementsSortingSelectionAndLimit)
{
    FontManagerScope fonts;
    ZvDbDrawing drw;
    drw.InitNew();
    auto* standard = static_cast<ZvDbMlineStyle*>(drw.MlineStyles().FindByName(u"Standard"));
    ASSERT_NE(standard, nullptr);
    EXPECT_TRUE(standard->IsReserved());
    ASSERT_EQ(standard->ElementCount(), 2);
    EXPECT_EQ(standard->Element(0).offset, -1.0);
    EXPECT_EQ(standard->Element(1).offset, 1.0);
    EXPECT_EQ(standard->MinOffset(), -1.0);
    EXPECT_EQ(standard->MaxOffset(), 1.0);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(standard->Element(i).colour, kDbColorByLayer);
        EXPECT_EQ(standard->Element(i).linetype, drw.Linetypes().FindByName(u"Continuous"));
    }
    EXPECT_EQ(dbMlineStyleAddStandard(drw.MlineStyles()), nullptr);

    // The line index picks the element that the following offset, colour and linetype puts change.
    EXPECT_TRUE(PutInt(*standard, kMlStylePropILine, 0));
    EXPECT_TRUE(PutReal(*standard, kMlStylePropOffset, 5.0));
    // Putting an offset does not move the element. The order stays 5.0, 1.0 and the style only
    // reports that it needs sorting, until Sort puts the lowest offset first.
    EXPECT_TRUE(standard->NeedsSort());
    EXPECT_EQ(standard->Element(0).offset, 5.0);
    EXPECT_EQ(standard->Element(1).offset, 1.0);
    standard->Sort();
    EXPECT_EQ(standard->Element(0).offset, 1.0);
    EXPECT_EQ(standard->Element(1).offset, 5.0);
    EXPECT_EQ(standard->MinOffset(), 1.0);
    EXPECT_EQ(standard->MaxOffset(), 5.0);

    EXPECT_TRUE(PutInt(*standard, kMlStylePropILine, 1));
    // A refused index does not keep the earlier choice of 1: the selection falls back to 0, so the
    // colour and linetype puts below go to element 0.
    EXPECT_FALSE(PutInt(*standard, kMlStylePropILine, 7));
    EXPECT_EQ(GetInt(*standard, kMlStylePropILine), 0);

    EXPECT_TRUE(PutText(*standard, kMlStylePropColor, u"12"));
    // Colour number 12 is 0x0C, stored with the top bit set.
    EXPECT_EQ(standard->GetElementColour(), 0x8000000Cu);
    EXPECT_FALSE(PutText(*standard, kMlStylePropColor, u"no colour"));
    EXPECT_EQ(standard->GetElementColour(), 0x8000000Cu);
    EXPECT_TRUE(PutText(*standard, kMlStylePropColor, u"ByBlock"));
    EXPECT_EQ(standard->GetElementColour(), kDbColorByBlock);

    ZvDbLinetype* dashed = drw.Linetypes().AddLinetype(u"Dashed", u"A,.5,-.25");
    EXPECT_TRUE(PutHandle(*standard, kMlStylePropLtype, dashed->Handle()));
    EXPECT_EQ(standard->Element(0).linetype, dashed);
    ZvDbDrawing other;
    other.InitNew();
    // A linetype of another drawing is refused and the element keeps its own.
    EXPECT_FALSE(PutHandle(*standard, kMlStylePropLtype, other.Linetypes().FirstRecord()->Handle()));
    EXPECT_EQ(standard->Element(0).linetype, dashed);

    EXPECT_FALSE(standard->GetProp(kRecPropName));
    EXPECT_EQ(GetInt(*standard, kMlStylePropNLines), 2);
    // The current count serves as the new offset, so the elements get 2, 3 and so on. The assert
    // also ends the loop if an add fails, since the count would then never reach the limit.
    while (standard->ElementCount() < kMlStyleElemMax)
        ASSERT_TRUE(standard->AddElement(standard->ElementCount()));
    EXPECT_FALSE(standard->AddElement(99.0));
    EXPECT_EQ(standard->ElementCount(), kMlStyleElemMax);
}
