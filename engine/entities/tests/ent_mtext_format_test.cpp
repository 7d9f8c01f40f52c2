// The formatting language of multi-line texts laid out with the fixture fonts: groups and their
// single saved slot, percent and backslash codes, arguments, stacking, fonts of font codes,
// wrapping, paragraph codes, line spacing, alignment and mirroring.
#include "ent_text_test_support.h"

#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/entities/ent_mtext_format.h"
#include "engine/fonts/yqfont.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Lays out short strings and compares the records that come out, one per character, with their
// code, line, position, height and stack offset. Lay builds a new block each time and keeps it in
// the fixture, so a reference it returned is valid only until the next call; tests that change a
// field afterwards go through the block member and call Layout again. Expected positions follow
// from fixture letters that advance by one height each. The last test drops hand-picked input and
// checks general bounds on random strings.
constexpr double kMTextTol = 1e-6;

// Without this limit the random test alone would write up to a thousand seed files.
constexpr int kMTextFuzzSeeds = 200;

class MTextFormat : public TextDrawingTest {
protected:
    // A block in the plain style at height 1, laid out.
    ZvMText& Lay(std::u16string_view s, double wrap = 0.0, int32_t alignment = 0)
    {
        // Replacing the block destroys the previous one, along with its records and any reference
        // to them.
        block = std::make_unique<ZvMText>();
        block->style = plain;
        block->wrapWidth = wrap;
        block->SetAlign(alignment);
        block->SetText(s);
        block->Layout();
        // The first strings laid out seed the text codes' fuzz target (its first byte: no wrap).
        static int seeds = 0;
        // The counter is static, so all tests of a run share the numbers 0 to 199. The zero byte
        // needs the count constructor, because a literal "\0" would convert to an empty string.
        if (seeds < kMTextFuzzSeeds)
            yqWriteFuzzSeed("textcodes", std::string(1, '\0') + yqSeedBytes(s), seeds++);
        return *block;
    }
    // Line breaks leave no record and so do not show in the result, while a stack's bar appears as
    // U+0007 and a non-breaking space as U+0001.
    static std::u16string Codes(const ZvMText& m)
    {
        std::u16string out;
        for (const ZvMTextChar& r : m.Chars())
            out.push_back(r.code);
        return out;
    }
    std::unique_ptr<ZvMText> block;
};

TEST_F(MTextFormat, CodesGiveTheirCharacters)
{
    struct MTextCodeCase {
        const char* what;
        std::u16string in;
        std::u16string out;
    };
    // A code that can't be read loses only part of itself. %%065 gives A, but %%256 stays as
    // typed. \U+ followed by four characters that are not digits drops \U, and with too few
    // characters left just the backslash. An argument runs to a semicolon, a backslash or the end
    // of the string, at most 80 characters: of 81 ones, 80 are consumed and "1;x" is left as text.
    // In abc/d/ef the result keeps a and ef and drops bc and d.
    const std::vector<MTextCodeCase> cases{
        {"plain", u"AW", u"AW"},
        {"percent codes", u"%%d%%P%%c%%%", u"\u00B0\u00B1\u2205%"},
        {"decimal code", u"%%065%%256", u"A%%256"},
        {"no line switches by percent", u"%%o", u"%%o"},
        {"escaped characters", u"\\\\\\{\\}a", u"\\{}a"},
        {"a closing brace code then a letter", u"\\}a", u"}a"},
        {"non-breaking space", u"a\\~b", u"a\u0001b"},
        {"unicode code", u"\\U+0041", u"A"},
        {"unicode code without digits drops \\U", u"\\U+zzzzb", u"+zzzzb"},
        {"unicode code too near the end drops the backslash", u"\\U+41", u"U+41"},
        {"unknown code keeps its letter", u"\\Xyz", u"Xyz"},
        {"a final backslash goes", u"ab\\", u"ab"},
        {"colour is read and dropped", u"\\C1;red", u"red"},
        {"tracking is skipped", u"\\T1.5;abc", u"abc"},
        {"a tracking code cut short stops at the end", u"\\T1.5", u""},
        {"an argument stops at a backslash", u"\\H2\\Pb", u"b"},
        {"an argument of 81 characters fails after 80", u"\\C" + std::u16string(81, u'1') + u";x", u"1;x"},
        {"braces of groups make nothing", u"{a}b", u"ab"},
        {"stacked with a bar", u"\\S1/2;", u"12\u0007"},
        {"stacked with a hash bar", u"\\S1#2;", u"12\u0007"},
        {"stacked without a bar", u"\\S1^2;", u"12"},
        {"empty stack", u"\\S;", u""},
        {"empty stack with a bar", u"\\S/;", u"\u0007"},
        {"stack to the end of the string", u"\\Sab", u"ab"},
        {"a second separator cuts the upper part", u"\\Sabc/d/ef;", u"aef\u0007"},
        {"paragraph settings are skipped", u"a\\pxi2;b", u"ab"},
    };
    for (const MTextCodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Codes(Lay(c.in)), c.out);
    }
}

TEST_F(MTextFormat, GroupsRestoreTheBaseValuesAndTheSavedLineFlags)
{
    // The x suffix multiplies the current height, 1 times 2 inside the group; the closing brace
    // returns to the block's height of 1.
    const ZvMText& a = Lay(u"{\\H2x;A}B");
    ASSERT_EQ(a.Chars().size(), 2u);
    EXPECT_EQ(a.Chars()[0].height, 2.0f);
    EXPECT_EQ(a.Chars()[1].height, 1.0f);
    const ZvMText& b = Lay(u"\\H2x;{A}B");
    EXPECT_EQ(b.Chars()[0].height, 2.0f);
    EXPECT_EQ(b.Chars()[1].height, 1.0f) << "the brace goes back to the base, not to before the group";
    // Without the suffix a height is absolute, with it relative to the last one: 3, then 3 times 2
    // is 6.
    const ZvMText& c = Lay(u"\\H3;A\\H2x;W");
    EXPECT_EQ(c.Chars()[1].height, 6.0f);

    // The same code switches the overline on and off again, so only the characters between the two
    // carry the flag.
    const ZvMText& o = Lay(u"\\OAW\\OA");
    EXPECT_EQ(o.Chars()[0].lineFlags, kMTextOverline);
    EXPECT_EQ(o.Chars()[1].lineFlags, kMTextOverline);
    EXPECT_EQ(o.Chars()[2].lineFlags, 0);
    // Closing the group restores the flags saved at its start, so W has none and the later
    // underline code sets its own flag alone.
    const ZvMText& g = Lay(u"{\\OA}W\\LA");
    EXPECT_EQ(g.Chars()[0].lineFlags, kMTextOverline);
    EXPECT_EQ(g.Chars()[1].lineFlags, 0);
    EXPECT_EQ(g.Chars()[2].lineFlags, kMTextUnderline);

    // Angles are written in degrees and kept in radians; an empty argument means 0. The box of an
    // A is 0.8 wide at height 1, so a width factor of 2 makes it 1.6.
    const ZvMText& q = Lay(u"\\Q15;A\\Q;W\\W2;A");
    EXPECT_NEAR(q.Chars()[0].oblique, 15 * std::numbers::pi / 180, 1e-6);
    EXPECT_EQ(q.Chars()[1].oblique, 0.0f);
    EXPECT_EQ(q.Chars()[2].widthFactor, 2.0f);
    EXPECT_NEAR(q.Chars()[2].boxWidth, 1.6, kMTextTol);
    // Three steps: 1e300 doesn't fit a float and is ignored, leaving 1; 1e30 fits and is taken;
    // multiplying it by 1e30 would give 1e60, so W keeps 1e30.
    const ZvMText& huge = Lay(u"\\H1e300;A\\H1e30;\\H1e30x;W");
    EXPECT_EQ(huge.Chars()[0].height, 1.0f) << "beyond what the records hold";
    EXPECT_EQ(huge.Chars()[1].height, 1e30f);
    // Set straight into the field, past any check a setter might make, so the layout itself has to
    // keep the record finite.
    block->height = 1e300;
    block->Layout();
    EXPECT_TRUE(std::isfinite(block->Chars()[0].height));
    // Arguments that aren't numbers leave height and width factor as they were.
    const ZvMText& bad = Lay(u"\\Hx;\\Wabc;A");
    EXPECT_EQ(bad.Chars()[0].height, 1.0f);
    EXPECT_EQ(bad.Chars()[0].widthFactor, 1.0f);
}

TEST_F(MTextFormat, StackedPartsLieAtTheirOffsets)
{
    const ZvMText& m = Lay(u"W\\SA/WW;A");
    // Records come in the order W, upper A, lower W and W, bar, final A: both parts precede their
    // bar, and the bar counts as a character.
    ASSERT_EQ(m.Chars().size(), 6u);
    const float s3 = static_cast<float>(kMTextStackGap);
    EXPECT_NEAR(m.Chars()[1].stackOffset, s3, kMTextTol);
    EXPECT_EQ(m.Chars()[2].stackOffset, 0.0);
    EXPECT_EQ(m.Chars()[2].x, 1.0) << "the lower part starts where the upper one did";
    const ZvMTextChar& bar = m.Chars()[4];
    EXPECT_EQ(bar.code, kMTextBarCode);
    EXPECT_EQ(bar.font, nullptr);
    EXPECT_EQ(bar.height, 0.0f);
    EXPECT_NEAR(bar.boxWidth, 2.0, kMTextTol) << "the wider part";
    EXPECT_NEAR(bar.stackOffset, s3 / 2, kMTextTol);
    // The stack starts at 1 and its wider part takes 2, so the next character stands at 3.
    EXPECT_NEAR(m.Chars()[5].x, 3.0, kMTextTol) << "the pen after the farther part";

    // The parts are 1 high, but they are centred on the height of 2 in force before the last
    // height code, whose middle is at 1. The upper part starts half a gap above that, the lower
    // one its own height plus half a gap below, and the bar lies on the middle itself.
    const ZvMText& centred = Lay(u"\\H2;\\A1;\\H0.5x;\\S1/2;");
    const double h = 1.0;
    const double hP = 2.0;
    EXPECT_NEAR(centred.Chars()[0].stackOffset, hP / 2 + kMTextStackGap * h / 2, 1e-6);
    EXPECT_NEAR(centred.Chars()[1].stackOffset, hP / 2 - kMTextStackGap * h / 2 - h, 1e-6);
    EXPECT_NEAR(centred.Chars()[2].stackOffset, hP / 2, 1e-6);
    const ZvMText& top = Lay(u"\\A2;\\S1/2;");
    const double upper = top.Chars()[0].stackOffset;
    const double lower = top.Chars()[1].stackOffset;
    EXPECT_NEAR(upper, 0.0, 1e-6);
    // lower + 1.0 is the top of the lower digit at height 1; the tolerance allows the bar to touch
    // it.
    EXPECT_GT(top.Chars()[2].stackOffset, lower + 1.0 - 1e-6) << "the bar lies between the parts";
    EXPECT_LT(top.Chars()[2].stackOffset, upper);
}

TEST_F(MTextFormat, FontCodesOpenPlainNamesOnlyAndKeepThem)
{
    // The name ends at the first bar character; the b0 and i0 after it are not part of it.
    const ZvMText& m = Lay(u"\\Ffixoutline|b0|i0;W");
    ASSERT_EQ(m.Chars().size(), 1u);
    ASSERT_NE(m.Chars()[0].font, nullptr);
    EXPECT_EQ(m.Chars()[0].font->Name(), u"fixoutline");
    // Laying out again must find the font already held; a count of 2 or 3 would mean that each
    // layout adds an entry.
    block->Layout();
    block->Layout();
    EXPECT_EQ(block->FontCount(), 1u);

    // Names with a parent folder, a separator or a drive letter don't reach the font of that name:
    // the character still gets a font, but a different one.
    for (const std::u16string path : {u"../fixoutline", u"/tmp/fixoutline.zvf", u"C:fixoutline", u"fonts/fixoutline"}) {
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        const ZvMText& p = Lay(u"\\F" + path + u";W");
        ASSERT_EQ(p.Chars().size(), 1u);
        ASSERT_NE(p.Chars()[0].font, nullptr);
        EXPECT_NE(p.Chars()[0].font->Name(), u"fixoutline");
        block->Layout();
        EXPECT_EQ(block->FontCount(), 1u) << "a fallback is not opened again";
    }
}

TEST_F(MTextFormat, UnknownFontNamesShareOneFallbackAndATextKeepsOneEntryPerFont)
{
    std::u16string text = u"\\Ffixoutline;A";
    // 200 different unknown names, each followed by one W. With the A in front, the W after the
    // path and the final B that makes 203 records, of which 1 to 201 must share the fallback.
    for (int k = 0; k < 200; ++k) {
        const std::string name = "nf" + std::to_string(k);
        text += u"\\F" + std::u16string(name.begin(), name.end()) + u";W";
    }
    text += u"\\F../up;W\\Ffixoutline;B";
    const ZvMText& m = Lay(text);
    ASSERT_EQ(m.Chars().size(), 203u);
    EXPECT_EQ(block->FontCount(), 2u) << "the named font and the one fallback";
    const CYqFont* fallback = m.Chars()[1].font;
    ASSERT_NE(fallback, nullptr);
    for (size_t k = 1; k < 202; ++k)
        EXPECT_EQ(m.Chars()[k].font, fallback) << k;
    EXPECT_EQ(m.Chars()[0].font, m.Chars()[202].font);
    EXPECT_NE(m.Chars()[0].font, fallback);
    block->Layout();
    EXPECT_EQ(block->FontCount(), 2u);
}

TEST_F(MTextFormat, WrappingBreaksBeforeTheOverflowingWordAndDropsTheBlank)
{
    // Each W is 1 wide: the second word would end at 7 + 1 + 7 = 15, past 10, so it moves down
    // whole. The blank at the break gets no record, which leaves 14 of 15 characters.
    const ZvMText& m = Lay(u"WWWWWWW WWWWWWW", 10.0);
    EXPECT_EQ(m.LineCount(), 2);
    ASSERT_EQ(m.Chars().size(), 14u);
    for (size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(m.Chars()[k].line, 0);
        EXPECT_EQ(m.Chars()[7 + k].line, 1);
        EXPECT_NEAR(m.Chars()[7 + k].x, static_cast<double>(k), kMTextTol);
    }

    // The first word moves to line 1 whole; its later characters break at the next overflow,
    // and none of them is lost.
    const ZvMText& wide = Lay(u"WWWWW", 2.5);
    ASSERT_EQ(wide.Chars().size(), 5u);
    EXPECT_EQ(wide.LineCount(), 3);
    EXPECT_EQ(wide.Chars()[0].line, 1) << "line 0 stays empty";
    EXPECT_EQ(wide.Chars()[0].x, 0.0);
    EXPECT_EQ(wide.Chars()[2].line, 1);
    EXPECT_EQ(wide.Chars()[3].line, 2);
    EXPECT_EQ(wide.Chars()[3].x, 0.0);
}

TEST_F(MTextFormat, ParagraphCodesLineSpacingAndAlignment)
{
    EXPECT_EQ(Lay(u"A\\PW").LineCount(), 2);
    // The empty line counts in LineCount but adds no distance, so the two letters lie a single
    // line step apart.
    const ZvMText& twice = Lay(u"A\\P\\PW");
    EXPECT_EQ(twice.LineCount(), 3);
    EXPECT_NEAR(twice.Chars()[0].y - twice.Chars()[1].y, 1.0 / kMTextLineGap, kMTextTol)
        << "an empty line takes no room";
    // A break with nothing after it opens no line.
    EXPECT_EQ(Lay(u"A\\P").LineCount(), 1);
    EXPECT_EQ(Lay(u"A\\p;W").LineCount(), 2);

    const ZvMText& m = Lay(u"\\H3;AW\\PA", 0.0, 0);
    ASSERT_EQ(m.Chars().size(), 3u);
    // At height 3 the line step is 3 / kMTextLineGap, which comes to 5; adding the first line's
    // own height of 3 gives the laid-out height of 8.
    EXPECT_NEAR(m.Chars()[0].y - m.Chars()[2].y, 5.0, kMTextTol);
    EXPECT_NEAR(m.Chars()[2].y, 0.0, kMTextTol) << "the last baseline through the insertion point";
    EXPECT_NEAR(m.LaidOutHeight(), 8.0, kMTextTol);
    EXPECT_NEAR(m.LaidOutWidth(), 6.0, kMTextTol);

    const ZvMText& top = Lay(u"\\H3;AW\\PA", 0.0, 8);
    EXPECT_NEAR(top.Chars()[0].y, -3.0, kMTextTol) << "the first line's top through the insertion point";
    EXPECT_NEAR(top.Chars()[1].x + top.Chars()[1].boxWidth, 0.0, kMTextTol) << "right aligned";
    // Each line is aligned by itself: an A of height 3 is 0.8 * 3 = 2.4 wide and so starts at
    // -2.4.
    EXPECT_NEAR(top.Chars()[2].x, -2.4, kMTextTol);

    block->lineSpace = 2.0;
    block->Layout();
    // Doubling the line spacing doubles the whole step, from 5 to 10.
    EXPECT_NEAR(block->Chars()[0].y - block->Chars()[2].y, 3.0 + 3.0 * (2.0 / kMTextLineGap - 1.0), kMTextTol);

    block->mirror = true;
    block->Layout();
    EXPECT_NEAR(block->LaidOutWidth(), 6.0, kMTextTol);
    // Mirroring flips the offset from the insertion point, -2.4 to 2.4, and leaves the width
    // alone.
    EXPECT_NEAR(block->Chars()[2].x, 2.4, kMTextTol);
}

TEST_F(MTextFormat, NothingLeftKeepsTheLaidOutSize)
{
    ZvMText& m = Lay(u"AW");
    const double width = m.LaidOutWidth();
    // Just breaks and an empty group, so the layout makes no record; the width of the former text
    // is kept rather than set to 0.
    m.SetText(u"\\P\\P{}");
    m.Layout();
    EXPECT_EQ(m.Chars().size(), 0u);
    EXPECT_EQ(m.LineCount(), 0);
    EXPECT_EQ(m.LaidOutWidth(), width);
    EXPECT_FALSE(m.SetAlign(9));
    // The tab is dropped from the stored text, yet the call succeeds.
    EXPECT_TRUE(m.SetText(u"a\tb"));
    EXPECT_EQ(m.text, u"ab");
}

TEST_F(MTextFormat, RandomFormattingLaysOutWithinItsBounds)
{
    std::mt19937 random(5);
    const std::vector<std::u16string> pieces{u"\\", u"{", u"}", u";", u"/", u"^", u"#", u"%%", u"A", u"W", u" ",
                                             u"\\P", u"\\S", u"\\H", u"\\F", u"\\U+", u"\\Q", u"\\A", u"2", u"x",
                                             u"|", u"0", u"\\p", u"\\O", u"\\L", u"1.5", u"-3", u"e9"};
    for (int round = 0; round < 1000; ++round) {
        std::u16string s;
        const size_t count = random() % 25;
        for (size_t k = 0; k < count; ++k)
            s += pieces[random() % pieces.size()];
        // Wrap widths of 0, 2 or 4, where 0 means no wrapping, and alignments 0 to 8, the whole
        // range SetAlign takes.
        ZvMText& m = Lay(s, (random() % 3) * 2.0, static_cast<int32_t>(random() % 9));
        EXPECT_LE(m.Chars().size(), s.size() + 2);
        for (const ZvMTextChar& r : m.Chars()) {
            // Break marks belong to the layout's work and must be gone from the finished records,
            // where the line number takes their place.
            EXPECT_NE(r.code, kMTextBreakCode);
            EXPECT_LT(r.line, m.LineCount());
        }
    }
}

} // namespace
