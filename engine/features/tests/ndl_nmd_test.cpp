// Needle-machine definition files: the worked example, keywords and their cases, line ends, colour
// words and marks, and the files refused with the plan left as it was.
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/features/ndl_nmd.h"
#include "engine/features/ndl_plan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The checks on this text show how colours are stored: 0,128,255 comes out as 0xFF8000, with red
// in the low byte, green above it and blue above that. The master sits on bar 0 at needle 0, both
// at position 0, so measuring from it leaves the other positions as written.
const std::string kExample = "<needle plan>\n"
                             "COMMENT Two bars\n"
                             "MINDIST 2.5\n"
                             "BAR 0\n"
                             "N1 0 red MASTER\n"
                             "N2 10 0,128,255\n"
                             "BAR 20\n"
                             "N1 5 blue\n"
                             "N2 15 blue MIRROR\n"
                             "</needle plan>\n";

// Shared by the tests of this file, so each call to Parse hands the seed writer a number of its
// own.
int seedIndex = 0;

// The text goes to the seed writer before it is parsed, so refused files are handed over as well
// as good ones. The parser gets the text itself; m.nmd is only the name it should store in the
// plan.
bool Parse(const std::string& text, ZvNeedlePlan& plan)
{
    yqWriteFuzzSeed("nmd", text, seedIndex++);
    return ndlParseDefinition(text, u"m.nmd", plan);
}

// Expects bare LF line ends: a text that already has CR LF would come out with CR CR LF.
std::string Crlf(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

TEST(NdlNmd, TheWorkedExampleGivesTwoBarsOfTwoNeedlesWithLfOrCrlf)
{
    // Both forms must give the same plan, so a CR may neither end up in the comment nor spoil the
    // last word of a line, such as MASTER or MIRROR.
    for (const std::string& text : {kExample, Crlf(kExample)}) {
        ZvNeedlePlan plan;
        ASSERT_TRUE(Parse(text, plan));
        EXPECT_EQ(plan.fileName, u"m.nmd");
        EXPECT_EQ(plan.comment, u"Two bars");
        EXPECT_EQ(plan.minDist, 2.5);
        // Stops on a wrong count, before the checks below read bars that the file never filled.
        ASSERT_EQ(plan.barCount, 2u);
        EXPECT_EQ(plan.masterBar, 0u);
        EXPECT_EQ(plan.masterNeedle, 0u);
        EXPECT_EQ(plan.bars[0].position, 0.0);
        EXPECT_EQ(plan.bars[1].position, 20.0);
        ASSERT_EQ(plan.bars[0].count, 2u);
        ASSERT_EQ(plan.bars[1].count, 2u);
        EXPECT_EQ(plan.bars[0].needles[0].colour, 0x0000FFu);
        EXPECT_EQ(plan.bars[0].needles[1].position, 10.0);
        EXPECT_EQ(plan.bars[0].needles[1].colour, 0xFF8000u);
        EXPECT_EQ(plan.bars[1].needles[0].position, 5.0);
        EXPECT_EQ(plan.bars[1].needles[0].colour, 0xFF0000u);
        EXPECT_EQ(plan.bars[1].needles[1].position, 15.0);
        EXPECT_TRUE(plan.bars[1].needles[1].mirror);
        // The second bar has a mirrored needle, but a plan of two bars is no two-needle machine.
        EXPECT_FALSE(plan.twoNeedle);
    }
}

TEST(NdlNmd, KeywordsCasesAndColumnsAsTheFormatHasThem)
{
    struct Case {
        const char* what;
        std::string body;
        // A plain function pointer is enough because the lambdas below capture nothing. An ASSERT
        // inside one leaves that lambda, not the whole test.
        void (*check)(const ZvNeedlePlan& plan);
    };
    // The bodies lack the header line, which the loop puts in front. The first case expects 1.0,
    // the value a plan starts with, since its indented MINDIST is not taken.
    const Case cases[] = {
        {"MINDIST after two blanks stores nothing", "  MINDIST 2\nBAR 0\nN 0\nN 1\n",
         [](const ZvNeedlePlan& p) { EXPECT_EQ(p.minDist, 1.0); }},
        {"lower-case mindist and comment count", "mindist 2\ncomment small\nBAR 0\nN 0\nN 1\n",
         [](const ZvNeedlePlan& p) {
             EXPECT_EQ(p.minDist, 2.0);
             EXPECT_EQ(p.comment, u"small");
         }},
        {"a lower-case bar is ignored, BAR5 opens a bar", "BAR 0\nN 0\nN 1\nbar 5\nBAR5 5\nN 3\n",
         [](const ZvNeedlePlan& p) {
             ASSERT_EQ(p.barCount, 2u);
             // BAR5 is taken as BAR, and the position is the number after the word. This bar is
             // kept with its single needle, although a file holding just one bar of one needle is
             // refused.
             EXPECT_EQ(p.bars[1].position, 5.0);
             EXPECT_EQ(p.bars[1].count, 1u);
         }},
        {"NOTE is a needle line", "BAR 0\nN 0\nNOTE 7\n", [](const ZvNeedlePlan& p) {
             EXPECT_EQ(p.bars[0].count, 2u);
             EXPECT_EQ(p.bars[0].needles[1].position, 7.0);
         }},
        {"needles before any bar are dropped", "N 4\nBAR 0\nN 0\nN 1\n",
         [](const ZvNeedlePlan& p) { EXPECT_EQ(p.bars[0].needles[0].position, 0.0); }},
        {"ByLayer takes the last accepted colour", "BAR 0\nN 0 green\nN 1 ByLayer\nN 2 nonsense\n",
         [](const ZvNeedlePlan& p) {
             EXPECT_EQ(p.bars[0].needles[1].colour, p.bars[0].needles[0].colour);
             // An unknown colour word acts as ByLayer does: green is still the last accepted
             // colour, so both needles repeat it.
             EXPECT_EQ(p.bars[0].needles[2].colour, p.bars[0].needles[0].colour);
         }},
        {"the last MASTER is the origin", "BAR 10\nN 3 red MASTER\nN 5 red\nBAR 30\nN 4 red MASTER\nN 8\n",
         [](const ZvNeedlePlan& p) {
             EXPECT_EQ(p.masterBar, 1u);
             EXPECT_EQ(p.masterNeedle, 0u);
             // The second MASTER puts the origin at bar 30 and needle 4. Bar 10 moves to 10 - 30 =
             // -20, needle 8 to 8 - 4 = 4, and needle 3 of the other bar to 3 - 4 = -1, so the
             // needle shift reaches bars that do not hold the master.
             EXPECT_EQ(p.bars[0].position, -20.0);
             EXPECT_EQ(p.bars[1].needles[1].position, 4.0);
             EXPECT_EQ(p.bars[0].needles[0].position, -1.0);
         }},
        {"marks in any case, one a needle", "BAR 0\nN 0 red master\nN 1 red off mirror\nN 2 red NotActive\n",
         [](const ZvNeedlePlan& p) {
             EXPECT_TRUE(p.bars[0].needles[1].off);
             // The first mark after the colour wins, so the mirror behind off is dropped.
             EXPECT_FALSE(p.bars[0].needles[1].mirror);
             EXPECT_TRUE(p.bars[0].needles[2].notActive);
         }},
        {"a two-needle machine", "BAR 0\nN 0 red MASTER\nN 30 blue MIRROR\n",
         [](const ZvNeedlePlan& p) { EXPECT_TRUE(p.twoNeedle); }},
        {"a line of 249 characters is taken", "BAR 0\nN 0\nN 1" + std::string(246, ' ') + "\n",
         [](const ZvNeedlePlan& p) { EXPECT_EQ(p.bars[0].count, 2u); }},
        {"ten bars of a hundred needles", [] {
             // Fills the plan exactly to its limits. The lambda is called on the spot, since the
             // table needs a finished string.
             std::string body;
             for (int b = 0; b < 10; ++b) {
                 body += "BAR " + std::to_string(b) + "\n";
                 for (int n = 0; n < 100; ++n)
                     body += "N " + std::to_string(n) + "\n";
             }
             return body;
         }(),
         [](const ZvNeedlePlan& p) {
             EXPECT_EQ(p.barCount, 10u);
             EXPECT_EQ(p.bars[9].count, 100u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvNeedlePlan plan;
        ASSERT_TRUE(Parse("<needle plan>\n" + c.body, plan));
        c.check(plan);
    }
}

TEST(NdlNmd, RefusedFilesLeaveThePlanAsItWas)
{
    struct Case {
        const char* what;
        std::string text;
    };
    // The long header has 13 + 236 = 249 characters, so BAR 0 starts just past the first piece.
    // 1e308 and -1e308 are finite, but measured from the master the second lies at -2e308, which a
    // double cannot hold. 1e300 is finite as well and is refused for its distance alone.
    const Case cases[] = {
        {"no header", "BAR 0\nN 0\nN 1\n"},
        {"a header in capitals", "<NEEDLE PLAN>\nBAR 0\nN 0\nN 1\n"},
        {"an empty file", ""},
        {"only the header", "<needle plan>"},
        {"one bar of one needle", "<needle plan>\nBAR 0\nN 0\n"},
        {"the needles of bar 0 beyond its piece of the header line",
         "<needle plan>" + std::string(236, 'x') + "BAR 0\nN 0\n"},
        {"needles 2e308 apart", "<needle plan>\nBAR 0\nN 1e308 MASTER\nN -1e308\n"},
        {"a bar beyond the machine", "<needle plan>\nBAR 0\nN 0\nN 1\nBAR 1e300\nN 0\nN 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvNeedlePlan plan;
        // Three bars and a comment are put in first, so a parser that cleared or half filled the
        // plan before refusing would be noticed.
        ASSERT_TRUE(ndlDefinePlan(plan, 3, 4, 0, 0, 1.0, 1.0));
        plan.comment = u"kept";
        EXPECT_FALSE(Parse(c.text, plan));
        EXPECT_EQ(plan.barCount, 3u);
        EXPECT_EQ(plan.comment, u"kept");
    }
}

TEST(NdlNmd, WhatFitsThePlanIsKeptAndTheRestCounted)
{
    // Bars 0 to 10, of which the last is one too many.
    std::string elevenBars;
    for (int b = 0; b < 11; ++b)
        elevenBars += "BAR " + std::to_string(b) + "\nN 0\nN 1\n";
    // Needles 0 to 99 fill the bar, so the line for needle 100 is the one counted as ignored.
    std::string hundredAndOne = "BAR 0\n";
    for (int n = 0; n < 101; ++n)
        hundredAndOne += "N " + std::to_string(n) + "\n";
    struct Case {
        const char* what;
        std::string body;
        uint32_t bars;
        uint32_t needlesOfLastBar;
        uint32_t ignored;
    };
    // N 1 and 246 blanks make a full piece of 249 characters. In the last case the line ends right
    // there: the leftover CR LF must not count as an ignored line, and N 2 must still become the
    // third needle.
    const Case cases[] = {
        // The eleventh bar line and its two needles.
        {"an eleventh bar", elevenBars, 10, 2, 3},
        {"a 101st needle", hundredAndOne, 1, 100, 1},
        // The first 249 characters are a needle at 1, the rest a needle line of its own.
        {"a line of 300 characters", "BAR 0\nN 0\nN 1" + std::string(246, ' ') + "N 7 red" + std::string(44, ' ') + "\n",
         1, 3, 0},
        {"the same with CR LF", "BAR 0\r\nN 0\r\nN 1" + std::string(246, ' ') + "N 7\r\n", 1, 3, 0},
        {"a line of 249 characters and its line end", "BAR 0\nN 0\nN 1" + std::string(246, ' ') + "\r\nN 2\n", 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvNeedlePlan plan;
        NdlReadNotes notes;
        // Called directly because Parse does not pass notes on. Parsing succeeds even when lines
        // were dropped, so the count is what tells the caller about them.
        ASSERT_TRUE(ndlParseDefinition("<needle plan>\n" + c.body, u"m.nmd", plan, &notes));
        EXPECT_EQ(plan.barCount, c.bars);
        EXPECT_EQ(plan.bars[plan.barCount - 1].count, c.needlesOfLastBar);
        EXPECT_EQ(notes.ignoredLines, c.ignored);
    }
    ZvNeedlePlan plan;
    ASSERT_TRUE(Parse("<needle plan>\nBAR 0\nN 0\nN 1" + std::string(246, ' ') + "N 7\n", plan));
    // The count of three alone would not show where the third needle lies; 7 shows that the rest
    // of the line was read from its own N.
    EXPECT_EQ(plan.bars[0].needles[2].position, 7.0);
}

TEST(NdlNmd, LargeFilesAndLongLinesAreReadInPieces)
{
    // Comments of more than a megabyte, and a line of 100,000 characters without a line end
    // between its first piece and the bar.
    std::string text = "<needle plan>\n";
    // The bound is 1,572,864 bytes, so the comments alone pass one megabyte before the bar comes.
    while (text.size() < (size_t{3} << 19))
        text += "COMMENT a machine described at length\n";
    // Cut at 249 characters, this line gives 401 full pieces and 151 characters more, all of them
    // x and so without a keyword.
    text += std::string(100000, 'x') + "\nBAR 0\nN 0 red MASTER\nN 10\n";
    const ScratchFolder folder("ndl_large");
    const auto path = folder.Path() / "large.nmd";
    // Binary mode keeps the line ends as written on every platform. The unnamed stream closes at
    // the end of the statement, so the file is complete before it is loaded.
    std::ofstream(path, std::ios::binary) << text;
    ZvNeedlePlan plan;
    ASSERT_TRUE(ndlLoadFile(path.u16string(), plan));
    EXPECT_EQ(plan.barCount, 1u);
    EXPECT_EQ(plan.bars[0].needles[1].position, 10.0);
    EXPECT_EQ(plan.comment, u"a machine described at length");
}

TEST(NdlNmd, FilesAreReadByName)
{
    const ScratchFolder folder("ndl");
    const auto path = folder.Path() / "machine.nmd";
    std::ofstream(path, std::ios::binary) << kExample;
    ZvNeedlePlan plan;
    ASSERT_TRUE(ndlLoadFile(path.u16string(), plan));
    EXPECT_EQ(plan.fileName, path.u16string());
    // The plan is still filled from the load before, so its two bars afterwards show that a failed
    // load leaves it alone.
    EXPECT_FALSE(ndlLoadFile((folder.Path() / "missing.nmd").u16string(), plan));
    EXPECT_EQ(plan.barCount, 2u);
}

} // namespace
