// Papers of a page: the standard table, setting the paper by code, by size and both, the rectangle
// and the texts that name a paper.
#include "engine/database/db_page.h"
#include "engine/database/tests/db_page_test_support.h"

#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Checks how a page gets its paper and what is derived from it. The paper is set by table code, by
// size, or by SetPaper, which combines both; the rectangle and the texts then follow from the
// paper, orientation, units and origin. Width and height are kept with the shorter side first, and
// the orientation alone tells whether the sheet is turned. A refused setting must leave the former
// paper as it was. Tests that need texts derive from this class, which fills the language table
// first.
class PageWithTexts : public ::testing::Test {
protected:
    void SetUp() override { yqLangAddDefaults(); }
    void TearDown() override { yqLangInit(); }
};

// Also requires limited paper, so calling it after unlimited paper shows that the switch was
// cleared.
void ExpectPaper(const ZvPaper& paper, int32_t code, double width, double height, uint8_t orientation)
{
    EXPECT_EQ(paper.code, code);
    EXPECT_EQ(paper.width, width);
    EXPECT_EQ(paper.height, height);
    EXPECT_EQ(paper.orientation, orientation);
    EXPECT_FALSE(paper.unlimited);
}

TEST(PaperTable, HoldsTheSizesThatFilesAndHostsRelyOn)
{
    struct Case {
        int32_t code;
        double width;
        double height;
    };
    const Case cases[] = {
        {CAD_PAPER_A0, 840, 1188},     {CAD_PAPER_A4, 210, 297},     {CAD_PAPER_A6, 105, 148},
        {CAD_PAPER_B0, 1000, 1414},    {CAD_PAPER_B6, 125, 176},     {CAD_PAPER_C0, 917, 1297},
        {CAD_PAPER_C6, 114, 162},      {CAD_PAPER_ANSI_A, 216, 279}, {CAD_PAPER_ANSI_E, 864, 1118},
        {CAD_PAPER_LETTER, 216, 279},  {CAD_PAPER_LEGAL, 216, 356},  {CAD_PAPER_EXECUTIVE, 190, 254},
        {CAD_PAPER_LEDGER, 279, 432},
    };
    for (const Case& c : cases) {
        const ZvPaperSize* paper = dbPaperByCode(c.code);
        // A code outside the table gives a null pointer, so the test has to stop here before
        // reading the sizes.
        ASSERT_NE(paper, nullptr) << c.code;
        EXPECT_EQ(paper->width, c.width) << c.code;
        EXPECT_EQ(paper->height, c.height) << c.code;
    }
    EXPECT_EQ(dbPaperTable().size(), 30u);
    // Each row must be upright, since SetPaperBySize puts the shorter side first before it looks
    // for a match.
    for (const ZvPaperSize& paper : dbPaperTable())
        EXPECT_LT(paper.width, paper.height) << paper.code;
    for (const int32_t code : {CAD_PAPER_CUSTOM, 8, 10, 18, 28, 30, 40, CAD_PAPER_UNLIMITED, -5})
        EXPECT_EQ(dbPaperByCode(code), nullptr) << code;
}

// A paper added to the table needs a default text under its key as well.
TEST_F(PageWithTexts, EveryStandardPaperHasAText)
{
    for (const ZvPaperSize& paper : dbPaperTable())
        EXPECT_NE(yqLangFind(paper.key), nullptr) << std::string(paper.key.begin(), paper.key.end());
    EXPECT_NE(yqLangFind(kPaperCustomKey), nullptr);
    EXPECT_NE(yqLangFind(kPaperUnlimitedKey), nullptr);
}

// Starting from a landscape sheet shows that setting by code also turns the page back to portrait.
TEST(PagePaper, SetByCodeTakesTheTableSizeInPortrait)
{
    ZvDbPage page(true);
    ASSERT_TRUE(page.SetPaperBySize(300, 200)); // a landscape custom paper first
    EXPECT_TRUE(page.SetPaperByCode(CAD_PAPER_EXECUTIVE));
    ExpectPaper(page.Paper(), CAD_PAPER_EXECUTIVE, 190, 254, CAD_PAPER_PORTRAIT);
    EXPECT_TRUE(page.SetPaperByCode(CAD_PAPER_A0));
    ExpectPaper(page.Paper(), CAD_PAPER_A0, 840, 1188, CAD_PAPER_PORTRAIT);
}

TEST(PagePaper, SetByCodeRefusesCodesOutsideTheTable)
{
    ZvDbPage page(true);
    ASSERT_TRUE(page.SetPaperByCode(CAD_PAPER_B3));
    for (const int32_t code : {CAD_PAPER_CUSTOM, 8, 20, 40, 99, 101, -1}) {
        EXPECT_FALSE(page.SetPaperByCode(code)) << code;
        ExpectPaper(page.Paper(), CAD_PAPER_B3, 353, 500, CAD_PAPER_PORTRAIT);
    }
}

// Here false does not mean that nothing changed: the code and the switch are set, while the width
// of 210 from the default A4 stays.
TEST(PagePaper, SetByCodeUnlimitedSwitchesItOnButAnswersFalse)
{
    ZvDbPage page(true);
    EXPECT_FALSE(page.SetPaperByCode(CAD_PAPER_UNLIMITED));
    EXPECT_EQ(page.Paper().code, CAD_PAPER_UNLIMITED);
    EXPECT_TRUE(page.Paper().unlimited);
    EXPECT_EQ(page.Paper().width, 210);
    EXPECT_TRUE(page.SetPaperByCode(CAD_PAPER_A3));
    EXPECT_FALSE(page.Paper().unlimited);
}

TEST(PagePaper, SetBySizeOrdersTheSidesAndFindsStandardPapers)
{
    struct Case {
        double width;
        double height;
        int32_t code;
        double paperWidth;
        double paperHeight;
        uint8_t orientation;
    };
    const Case cases[] = {
        {297, 210, CAD_PAPER_A4, 210, 297, CAD_PAPER_LANDSCAPE},
        {210.05, 296.95, CAD_PAPER_A4, 210, 297, CAD_PAPER_PORTRAIT},
        {200, 300, CAD_PAPER_CUSTOM, 200, 300, CAD_PAPER_PORTRAIT},
        {300, 300, CAD_PAPER_CUSTOM, 300, 300, CAD_PAPER_LANDSCAPE},
        {1188, 840, CAD_PAPER_A0, 840, 1188, CAD_PAPER_LANDSCAPE},
        {841, 1189, CAD_PAPER_CUSTOM, 841, 1189, CAD_PAPER_PORTRAIT},
        // Letter has the sizes of ANSI A and ledger those of ANSI B: the first in the table wins.
        {216, 279, CAD_PAPER_ANSI_A, 216, 279, CAD_PAPER_PORTRAIT},
        {432, 279, CAD_PAPER_ANSI_B, 279, 432, CAD_PAPER_LANDSCAPE},
        {190, 254, CAD_PAPER_EXECUTIVE, 190, 254, CAD_PAPER_PORTRAIT},
        {1, 1, CAD_PAPER_CUSTOM, 1, 1, CAD_PAPER_LANDSCAPE},
    };
    for (const Case& c : cases) {
        ZvDbPage page(true);
        // Starting from unlimited paper shows in each case that a size switches it off.
        ASSERT_FALSE(page.SetPaperByCode(CAD_PAPER_UNLIMITED));
        EXPECT_TRUE(page.SetPaperBySize(c.width, c.height)) << c.width << " x " << c.height;
        ExpectPaper(page.Paper(), c.code, c.paperWidth, c.paperHeight, c.orientation);
    }
}

// A side has to be finite and at least 1: 0.99 is refused here, whereas 1 x 1 is accepted above.
// NaN compares false with everything, so the check must not let it slip through as not too small.
TEST(PagePaper, SetBySizeRefusesSidesThatMakeNoPaper)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const double sizes[][2] = {{0.99, 100}, {100, 0.99}, {0, 0}, {-210, -297}, {nan, 100}, {100, nan}, {inf, 100}, {100, inf}};
    for (const auto& size : sizes) {
        ZvDbPage page(true);
        ASSERT_TRUE(page.SetPaperByCode(CAD_PAPER_A5));
        EXPECT_FALSE(page.SetPaperBySize(size[0], size[1])) << size[0] << " x " << size[1];
        ExpectPaper(page.Paper(), CAD_PAPER_A5, 148, 210, CAD_PAPER_PORTRAIT);
    }
}

// Unlimited is looked at first, then usable sizes, then the code. Sizes override both the code and
// the landscape flag: 100 x 200 is custom portrait although A4 landscape was asked for. Unlike
// SetPaperByCode, this method answers true for unlimited paper.
TEST(PagePaper, SetPaperPrefersSizesThenTheCodeWithItsOrientation)
{
    ZvDbPage page(true);
    EXPECT_TRUE(page.SetPaper(CAD_PAPER_A4, 0, 0, true));
    ExpectPaper(page.Paper(), CAD_PAPER_A4, 210, 297, CAD_PAPER_LANDSCAPE);

    EXPECT_TRUE(page.SetPaper(CAD_PAPER_A4, 100, 200, true));
    ExpectPaper(page.Paper(), CAD_PAPER_CUSTOM, 100, 200, CAD_PAPER_PORTRAIT);

    EXPECT_TRUE(page.SetPaper(CAD_PAPER_UNLIMITED, 100, 200, false));
    EXPECT_TRUE(page.Paper().unlimited);
    EXPECT_EQ(page.Paper().code, CAD_PAPER_UNLIMITED);

    EXPECT_TRUE(page.SetPaper(CAD_PAPER_LEGAL, 0, 0, false));
    ExpectPaper(page.Paper(), CAD_PAPER_LEGAL, 216, 356, CAD_PAPER_PORTRAIT);

    for (const int32_t code : {CAD_PAPER_CUSTOM, 8, -3}) {
        // A width of 0.5 is no usable size and these codes are not in the table, so nothing is
        // left to fall back on and the legal paper stays.
        EXPECT_FALSE(page.SetPaper(code, 0.5, 300, true)) << code;
        ExpectPaper(page.Paper(), CAD_PAPER_LEGAL, 216, 356, CAD_PAPER_PORTRAIT);
    }
}

// Adds the sides to the given corner: 10 + 210 = 220 and 20 + 297 = 317. Landscape swaps the
// sides, giving 307 and 230. Unlimited paper gets a square of 100 x 100.
TEST(PagePaper, RectangleTurnsWithTheOrientation)
{
    ZvDbPage page(true);
    ExpectRect(page.PaperRectAt(10, 20), CGeRect{10, 20, 220, 317});
    page.SetOrientation(true);
    ExpectRect(page.PaperRectAt(10, 20), CGeRect{10, 20, 307, 230});
    page.SetPaperByCode(CAD_PAPER_UNLIMITED);
    ExpectRect(page.PaperRectAt(-50, 0), CGeRect{-50, 0, 50, 100});
}

TEST(PagePaper, RectangleInInchesConvertsThePaperButNotTheOrigin)
{
    ZvDbPage page(true);
    page.SetUnits(kPageUnitsInches);
    CGeRect rect = page.GetPaperRect();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.bottom, 0);
    // 210 / 25.4 = 8.2677 and 297 / 25.4 = 11.6929; the quotients are not exact, hence the
    // tolerance.
    EXPECT_NEAR(rect.right, 8.2677, 1e-4);
    EXPECT_NEAR(rect.top, 11.6929, 1e-4);

    // The origin is already in drawing units: an A4 sheet placed at (1, 2) inches spans from there.
    page.SetOrigin(1, 2);
    rect = page.GetPaperRect();
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.bottom, 2);
    EXPECT_NEAR(rect.right, 9.2677, 1e-4);
    EXPECT_NEAR(rect.top, 13.6929, 1e-4);

    page.SetUnits(kPageUnitsMillimetres);
    // Changing the units leaves the origin's numbers alone, so the sheet now starts at (1, 2)
    // millimetres.
    ExpectRect(page.GetPaperRect(), CGeRect{1, 2, 211, 299});
}

// The text is looked up at each call, so a changed entry shows at once on a page that already
// exists.
TEST_F(PageWithTexts, PaperNameComesFromTheLanguageTable)
{
    ZvDbPage page(true);
    EXPECT_EQ(page.GetPaperName(), u"A4,  210 x 297 (8.3 x 11.7 in.)");
    yqLangFind(u"PAPER_A4")->SetText(u"DIN A4");
    EXPECT_EQ(page.GetPaperName(), u"DIN A4");
    page.SetPaperBySize(100, 100);
    EXPECT_EQ(page.GetPaperName(), u"User-defined");
    page.SetPaperByCode(CAD_PAPER_UNLIMITED);
    EXPECT_EQ(page.GetPaperName(), u"Unlimited");
}

// Standard paper is named by its text, custom paper by its measures with one decimal, both
// followed by the orientation. The shorter side comes first even in landscape, so 250.5 x 120
// reads 120.0 x 250.5. Unlimited paper has no orientation in its text, and model space gives an
// empty one.
TEST_F(PageWithTexts, PaperTextNamesSizeAndOrientationOfALayout)
{
    ZvDbPage model(false);
    EXPECT_EQ(model.GetPaperText(), u"");

    ZvDbPage page(true);
    EXPECT_EQ(page.GetPaperText(), u"A4,  210 x 297 (8.3 x 11.7 in.), Portrait");
    page.SetPaper(CAD_PAPER_LETTER, 0, 0, true);
    EXPECT_EQ(page.GetPaperText(), u"Letter,  216 x 279 (8.5 x 11 in.), Landscape");
    page.SetPaperBySize(250.5, 120);
    EXPECT_EQ(page.GetPaperText(), u"120.0 x 250.5 mm, Landscape");
    page.SetPaperBySize(100, 1000.04);
    EXPECT_EQ(page.GetPaperText(), u"100.0 x 1000.0 mm, Portrait");
    page.SetPaperByCode(CAD_PAPER_UNLIMITED);
    EXPECT_EQ(page.GetPaperText(), u"Unlimited");
}

} // namespace
