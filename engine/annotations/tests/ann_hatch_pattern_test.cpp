// Hatch patterns: named patterns read from pattern files, definition texts parsed and written
// back, and the pattern operations of the hatch.
#include "engine/annotations/ann_hatch.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/entities/tests/ent_test_support.h"

#include "engine/runtime/api_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

namespace {

namespace fs = std::filesystem;

// Takes hatch patterns from text into a hatch and back again. The fixture writes this small file
// into a folder of its own; entHatchReadPattern picks one pattern's definition text from it by
// name, annHatchParseText turns such text into line definitions, and annHatchPatternText writes
// them out again. The later tests go through a hatch instead, where PatLine calls stand between
// PatStart and PatEnd and GetProp leaves its answer in the shared API registers.
constexpr char kPatternFile[] = "; hatch patterns for the tests\n"
                                "*ANSI31,ANSI Iron, Brick, Stone masonry\n"
                                "45, 0,0, 0,3.175\n"
                                "*GRID,Square grid\n"
                                "0, 0,0, 0,1\n"
                                "; a comment inside the pattern\n"
                                "90, 0,0, 0,1\n"
                                "\n"
                                "0, 5,5, 0,1\n"
                                "*grid,lower case grid\n"
                                "45, 0,0, 0,2\n"
                                "*NOCOMMA\n"
                                "0, 0,0, 0,1\n"
                                "*DASH,Dashes\n"
                                "0, 0,0, 0.5,1,  2,-1\n";

class HatchPatternTest : public EntDrawingTest {
protected:
    HatchPatternTest()
    {
        annRegisterClasses();
        // The test's own name is part of the folder name, so tests of this fixture do not write
        // into or remove each other's files. The current test info is already set when gtest
        // constructs the fixture.
        folder = fs::temp_directory_path() / ("zv_hatch_pat_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        // Binary mode keeps the line ends as they are written above on every platform. The
        // temporary stream is closed at the end of the statement, so the file is complete before a
        // test reads it.
        std::ofstream(folder / "test.pat", std::ios::binary) << kPatternFile;
        path = (folder / "test.pat").u16string();
    }
    ~HatchPatternTest() override
    {
        // With an error code remove_all reports a failure there instead of throwing, which matters
        // in a destructor, where an escaping exception would end the test program.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    ZvDbHatch* Hatch() { return annNewHatch(*model); }

    fs::path folder;
    std::u16string path;
};

TEST_F(HatchPatternTest, NamedPatternsAreFoundByTheirHeaderWithCaseKept)
{
    struct Case {
        std::u16string_view name;
        bool found;
        std::u16string text;
    };
    // The name is compared with the header's part before the comma, case included: "GRID" and
    // "grid" find different patterns and "Grid" finds none. A description after a comma in the
    // wanted name is ignored, as the last case shows.
    const Case cases[] = {
        {u"ANSI31", true, u"45, 0,0, 0,3.175\n"},
        // The comment is skipped, the empty line ends the pattern.
        {u"GRID", true, u"0, 0,0, 0,1\n90, 0,0, 0,1\n"},
        {u"grid", true, u"45, 0,0, 0,2\n"},
        {u"Grid", false, u""},
        // A header without a comma names nothing.
        {u"NOCOMMA", false, u""},
        {u"MISSING", false, u""},
        {u"GRID,with a description", true, u"0, 0,0, 0,1\n90, 0,0, 0,1\n"},
    };
    for (const Case& c : cases) {
        std::u16string buffer;
        EXPECT_EQ(entHatchReadPattern(path, c.name, buffer), c.found) << std::string(c.name.begin(), c.name.end());
        EXPECT_EQ(buffer, c.text);
    }
    std::u16string buffer;
    EXPECT_FALSE(entHatchReadPattern((folder / "none.pat").u16string(), u"GRID", buffer));
}

TEST_F(HatchPatternTest, HeaderListHoldsEveryStarLineWithoutItsStarAndLineEnd)
{
    // Longer than a line the reader holds, so the header made of it has to be cut. The star takes
    // one unit of the line, which leaves kHatchFileLineUnits - 1 letters in the expected header.
    const std::string longName(300, 'L');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::u16string> headers;
    };
    // In the case with the long definition line the digits fill exactly one line buffer, so the
    // unread rest starts at the star of "*NOT". A reader that took the rest for a new line would
    // list a third header there.
    const Case cases[] = {
        {"no headers", "; only a comment\n45, 0,0, 0,3.175\n\n", {}},
        {"empty file", "", {}},
        {"two headers, definitions between give none",
         "*ZIGZAG,Zig zag\n0, 0,0, 1,1\n90, 0,0, 1,1\n*ANSI31,ANSI Iron\n45, 0,0, 0,3.175\n",
         {u"ZIGZAG,Zig zag", u"ANSI31,ANSI Iron"}},
        {"line ends of both kinds", "*A,first\r\n0,0,0,0,1\r\n*B,second\r\n", {u"A,first", u"B,second"}},
        {"a header at the end without a line end", "*GRID,Square grid\n0, 0,0, 0,1\n*LAST,kept whole",
         {u"GRID,Square grid", u"LAST,kept whole"}},
        // The rest of a long line is no line of its own, even where it begins with '*'.
        {"a long header is cut, its rest skipped", "*" + longName + "\n*NEXT,x\n",
         {std::u16string(kHatchFileLineUnits - 1, u'L'), u"NEXT,x"}},
        {"a long definition line whose rest begins with a star",
         "*ONE,x\n" + std::string(kHatchFileLineUnits, '1') + "*NOT,a header\n*TWO,y\n", {u"ONE,x", u"TWO,y"}},
        {"a star alone", "*\n", {u""}},
    };
    int seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / "headers.pat";
        // The same file is truncated and rewritten for each case, and closed at the end of the
        // statement, before annHatchPatternHeaders opens it.
        std::ofstream(file, std::ios::binary) << c.bytes;
        EXPECT_EQ(annHatchPatternHeaders(file.u16string()), c.headers);
        yqWriteFuzzSeed("patterns", c.bytes, seed++);
    }
    yqWriteFuzzSeed("patterns", kPatternFile, seed++);
    EXPECT_TRUE(annHatchPatternHeaders((folder / "missing.pat").u16string()).empty());
}

TEST_F(HatchPatternTest, ABareFileNameIsLookedForInTheEnginesFolder)
{
    const std::u16string folderText = folder.u16string();
    // The folder is engine state and not part of the fixture, so it outlasts the test unless it is
    // set back. The checks that follow are non-fatal, so the reset at the end runs even when one
    // of them fails.
    apiSetEngineFolder(folderText);
    std::u16string buffer;
    EXPECT_TRUE(entHatchReadPattern(u"test.pat", u"ANSI31", buffer));
    // Just the leading folder is compared; the default file's own name is left open.
    EXPECT_EQ(annHatchDefaultPatternFile().substr(0, folderText.size()), folderText);
    apiSetEngineFolder(u"");
}

TEST_F(HatchPatternTest, DefinitionTextsParseAsTheirFieldsSay)
{
    const auto one = annHatchParseText(u"0, 0,0, 0,0.125");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].dashCount, 0);
    EXPECT_EQ(one[0].offsetY, 0.125);
    EXPECT_EQ(annHatchPatternSize(one), 0.125);

    const auto dashed = annHatchParseText(u"45, 0,0, 0,3.175, 6.35,-3.175");
    ASSERT_EQ(dashed.size(), 1u);
    EXPECT_DOUBLE_EQ(dashed[0].angle, std::numbers::pi / 4);
    EXPECT_EQ(dashed[0].dashCount, 2);
    // The length adds the dashes without their signs: 6.35 for the stroke and 3.175 for the gap
    // give 9.525.
    EXPECT_DOUBLE_EQ(dashed[0].length, 9.525);

    // Runs of line ends are skipped; a field that is no number counts as 0, also as a dash.
    const auto mixed = annHatchParseText(u"\r\n\r\n90, 1,2, 3,4, x, 1\r\n\n0,0,0,0,1,1,2,3,4,5,6,7,8\n");
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].originX, 1.0);
    EXPECT_EQ(mixed[0].dashCount, 2);
    EXPECT_EQ(mixed[0].dashes[0], 0.0);
    // Five fields come before the dashes, so this line offers eight dash values, 1 to 8, and the
    // parser keeps six. PatLine has a different limit and takes eight.
    EXPECT_EQ(mixed[1].dashCount, 6);

    // More lines than the parser takes. The surplus is dropped and the lines before it are kept;
    // the text as a whole is not refused.
    std::u16string many;
    for (int i = 0; i < 310; ++i)
        many += u"0, 0,0, 0,1\n";
    EXPECT_EQ(annHatchParseText(many).size(), kHatchTextLinesMax);
}

TEST_F(HatchPatternTest, PatternTextsRoundTripThroughTheWriter)
{
    std::u16string text;
    const auto dashed = annHatchParseText(u"45, 0,0, 0,3.175, 6.35,-3.175");
    ASSERT_TRUE(annHatchPatternText(dashed, text));
    // The angle is written in degrees although it is held in radians, whole numbers get a ".0",
    // two spaces set off the dashes, and no line end follows the last line.
    EXPECT_EQ(text, u"45.0, 0.0,0.0, 0.0,3.175,  6.35,-3.175");

    const std::u16string source = u"0, 0,0, 0,1\n90, 0.5,0.25, 0.125,1, 2,-1,0\n30, -1,2, 3,4";
    const auto lines = annHatchParseText(source);
    ASSERT_TRUE(annHatchPatternText(lines, text));
    EXPECT_EQ(annHatchParseText(text).size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // The element is copied because the parsed vector is a temporary that is gone after this
        // statement.
        const ZvHatchLineDef back = annHatchParseText(text)[i];
        // The angle passes from degrees to radians and back, so it is compared with a tolerance;
        // the offsets and lengths need no conversion and must come back exactly.
        EXPECT_NEAR(back.angle, lines[i].angle, 1e-9);
        EXPECT_EQ(back.dashCount, lines[i].dashCount);
        EXPECT_EQ(back.offsetX, lines[i].offsetX);
        EXPECT_EQ(back.length, lines[i].length);
    }
}

TEST_F(HatchPatternTest, ATextThatWouldPassItsBufferIsCutAndSaysSo)
{
    ZvDbHatch* h = Hatch();
    ASSERT_NE(h, nullptr);
    h->PatStart();
    // Nine decimals in every value make long lines, so a hundred of them are more than the text
    // buffer holds.
    const std::array<double, 8> dashes{-1.123456789, 2.123456789, -3.123456789, 4.123456789,
                                       -5.123456789, 6.123456789, -7.123456789, 8.123456789};
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(h->PatLine(1.0, 1.123456789, 2.123456789, 3.123456789, 4.123456789, 8, dashes));
    EXPECT_FALSE(h->PatLine(1.0, 0, 0, 0, 1, 0, dashes)) << "a 101st line";
    h->PatEnd();
    std::u16string text;
    EXPECT_FALSE(h->GetPatternText(text));
    // The text was cut, not left unbounded: what remains still fits below the buffer's size.
    EXPECT_LT(text.size(), kHatchPatternTextUnits);
    EXPECT_FALSE(h->GetProp(kHatchPropPattern)) << "the property tells the cut";
    // A dash count past the eight slots, or below none, is refused whole; eight are taken.
    h->PatStart();
    EXPECT_FALSE(h->PatLine(0, 0, 0, 0, 1, 9, dashes));
    EXPECT_FALSE(h->PatLine(0, 0, 0, 0, 1, -1, dashes));
    ASSERT_TRUE(h->PatLine(0, 0, 0, 0, 1, 8, dashes));
    h->PatEnd();
    // One line is left: the hundred from before went with the new PatStart, and the two refused
    // calls added nothing.
    ASSERT_EQ(h->Lines().size(), 1u);
    EXPECT_EQ(h->Lines()[0].dashCount, kHatchDashSlots);
}

TEST_F(HatchPatternTest, PatternOperationsSetNamesSolidAndCustom)
{
    ZvDbHatch* h = Hatch();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->IsSolid());
    EXPECT_TRUE(h->SetPattern(path, u"GRID", false));
    EXPECT_FALSE(h->IsSolid());
    EXPECT_EQ(h->GetPatternName(), u"GRID");
    EXPECT_EQ(h->Lines().size(), 2u);
    // A missing name keeps the pattern without fall-back and makes it solid with it.
    EXPECT_FALSE(h->SetPattern(path, u"MISSING", false));
    EXPECT_EQ(h->GetPatternName(), u"GRID");
    EXPECT_FALSE(h->SetPattern(path, u"MISSING", true));
    EXPECT_TRUE(h->IsSolid());

    EXPECT_TRUE(h->ApplyPattern(u"", u"0, 0,0, 0,1", 2.0, 7.0));
    EXPECT_TRUE(h->IsCustom());
    EXPECT_EQ(h->GetPatternName(), u"CUSTOM");
    EXPECT_EQ(h->ScaleValue(), 2.0);
    // The angle is brought back by a full turn: 7.0 - 6.2832 is about 0.7168.
    EXPECT_NEAR(h->Angle(), 7.0 - 2 * std::numbers::pi, 1e-12);
    // "solid" in any case: solid at once, scale and angle left as they were.
    EXPECT_TRUE(h->ApplyPattern(u"", u"solid", 5.0, 1.0));
    EXPECT_TRUE(h->IsSolid());
    EXPECT_EQ(h->ScaleValue(), 2.0);
    // Two characters make it solid and answer false.
    EXPECT_FALSE(h->SetPatternText(u"0,"));
    EXPECT_TRUE(h->IsSolid());

    ASSERT_TRUE(h->SetPatternText(u"0, 0,0, 0,1, 1,-1\n45, 1,2, 3,4"));
    EXPECT_FALSE(h->SelectPatternLine(2));
    ASSERT_TRUE(h->SelectPatternLine(1));
    ASSERT_TRUE(h->GetProp(kHatchPropHplY0));
    // The origin's y of the selected line "45, 1,2, 3,4". The property reads the line chosen last
    // by SelectPatternLine, so the selection has to come before GetProp.
    EXPECT_EQ(apiRegisters().real, 2.0);
    ASSERT_TRUE(h->SelectPatternLine(0));
    // The dash properties have consecutive identifiers, so adding 1 to the first gives the second
    // dash, -1 in "1,-1".
    ASSERT_TRUE(h->GetProp(kHatchPropHplDash1 + 1));
    EXPECT_EQ(apiRegisters().real, -1.0);
}

} // namespace
