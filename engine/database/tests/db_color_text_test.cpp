// Colour texts: reading them, and the property and display texts of colour values.
#include "engine/base/yqlang.h"
#include "engine/database/db_color.h"
#include "engine/database/tests/db_text_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// No case below expects this value, so finding it after a call means the call left the colour
// alone.
constexpr uint32_t kUntouched = 0x00ABCDEF;

// One text with the answer expected of it. allowByLayer decides whether by layer and by block are
// accepted, both as words and as the numbers 256 and 0; the other forms don't depend on it.
struct TextCase {
    std::u16string_view text;
    bool allowByLayer;
    bool ok;
    uint32_t color; // when ok
};

// Three numbers are taken as red, green and blue with red in the lowest byte: 255,128,0 gives
// 0x000080FF. If one of the three is out of range the whole text is refused, so 1,-2,3 does not
// fall back to index 1, while 1,2 has only two numbers and does.
TEST(DbColorFromText, KeywordsNamesNumbersAndRgb)
{
    const std::array<TextCase, 34> cases{{
        {u"BYLAYER", true, true, kDbColorByLayer},
        {u"ByLayer", false, false, 0},
        {u"256", true, true, kDbColorByLayer},
        {u"256", false, false, 0},
        {u"byblock", true, true, kDbColorByBlock},
        {u"ByBlock", false, false, 0},
        {u"0", true, true, kDbColorByBlock},
        {u"0", false, false, 0},
        {u"Red", false, true, 0x80000001},
        {u"YELLOW", false, true, 0x80000002},
        {u"green", false, true, 0x80000003},
        {u"Cyan", false, true, 0x80000004},
        {u"blue", false, true, 0x80000005},
        {u"magenta", false, true, 0x80000006},
        {u"Foreground", false, true, 0x80000007},
        {u"gray", false, true, 0x80000008},
        {u"LtGray", false, true, 0x80000009},
        {u"grey", false, false, 0},
        {u"255,128,0", false, true, 0x000080FF},
        {u"255, 128, 0", false, true, 0x000080FF}, // the form colour properties give
        {u" 0,0,0", false, true, 0x00000000},
        {u"1,2,3 and more", false, true, dbRgb(1, 2, 3)},
        {u"256,128,0", false, false, 0},
        {u"1,-2,3", false, false, 0},
        {u"1,2,99999999999999999999", false, false, 0},
        {u"12", false, true, 0x8000000C},
        {u" 12", false, true, 0x8000000C},
        {u"12abc", false, true, 0x8000000C},
        {u"12 ,5,6", false, true, 0x8000000C}, // not three numbers: its leading number
        {u"1,2", false, true, 0x80000001},
        {u"255", false, true, 0x800000FF},
        {u"-5", false, false, 0},
        {u"", true, false, 0},
        {u"abc", true, false, 0},
    }};
    for (const TextCase& c : cases) {
        uint32_t color = kUntouched;
        EXPECT_EQ(dbColorFromText(color, c.text, c.allowByLayer), c.ok) << NarrowForMessage(c.text);
        // A refused text must leave the caller's colour as it was, so a caller can pass in its
        // current value and keep it on failure.
        EXPECT_EQ(color, c.ok ? c.color : kUntouched) << NarrowForMessage(c.text);
    }
}

// The property text gives indexes as digits even where the colour has a name, so index 1 is "1"
// and not "Red". By colour and background have no text at all.
TEST(DbColorToText, PropertyTextOfEachForm)
{
    struct Case {
        uint32_t color;
        std::u16string_view text;
    };
    const std::array<Case, 9> cases{{
        {0x8000000C, u"12"},
        {0x80000001, u"1"},
        {0x800000FF, u"255"},
        {kDbColorByBlock, u"ByBlock"},
        {kDbColorByLayer, u"ByLayer"},
        {kDbColorByColor, u""},
        {kDbColorBackground, u""},
        {0x000080FF, u"255, 128, 0"},
        {0x00000000, u"0, 0, 0"},
    }};
    // The buffer starts with text in it and is used again for every case, so dbColorToText has to
    // replace the content. Appending would fail at the first case, and leaving the buffer alone
    // would fail where the expected text is empty.
    std::u16string buffer = u"left over";
    for (const Case& c : cases) {
        dbColorToText(buffer, c.color);
        EXPECT_EQ(buffer, c.text) << std::hex << c.color;
    }
}

// By colour and background are missing from this list because their property text is empty, and
// dbColorFromText refuses an empty text. The other forms must come back bit for bit.
TEST(DbColorToText, TextReadsBackAsTheSameColour)
{
    std::u16string text;
    for (const uint32_t color : {kDbColorByBlock, kDbColorByLayer, 0x80000001u, 0x80000007u, 0x800000FFu,
                                 dbRgb(0, 0, 0), dbRgb(255, 128, 0), dbRgb(7, 200, 99)}) {
        dbColorToText(text, color);
        uint32_t back = kUntouched;
        // The by layer switch has to be on, since the texts of by block and by layer would be
        // refused without it.
        EXPECT_TRUE(dbColorFromText(back, text, true)) << NarrowForMessage(text);
        EXPECT_EQ(back, color) << NarrowForMessage(text);
    }
}

// The language table is shared by the whole process. Initialising it on both sides of a test keeps
// the entries one test adds from showing up in another.
class DbColorDisplayText : public testing::Test {
protected:
    void SetUp() override { yqLangInit(); }
    void TearDown() override { yqLangInit(); }
};

TEST_F(DbColorDisplayText, NamedColoursComeFromTheLanguageTable)
{
    const std::array<std::pair<std::u16string_view, std::u16string_view>, 13> english{{
        {u"PROP_BYLAYER", u"ByLayer"}, {u"PROP_BYBLOCK", u"ByBlock"}, {u"COLOR_BYCOLOR", u"ByColor"},
        {u"COLOR_BACKG", u"Background"}, {u"COLOR_RED", u"Red"}, {u"COLOR_YELLOW", u"Yellow"},
        {u"COLOR_GREEN", u"Green"}, {u"COLOR_CYAN", u"Cyan"}, {u"COLOR_BLUE", u"Blue"},
        {u"COLOR_MAGENTA", u"Magenta"}, {u"COLOR_FORE", u"Foreground"}, {u"COLOR_GREY", u"Grey"},
        {u"COLOR_LTGREY", u"Light Grey"},
    }};
    // The entries must be in the table before the display texts are asked for, because the names
    // are looked up by key and are not built into the colour code.
    for (const auto& [key, text] : english)
        yqLangAdd(key, text);

    struct Case {
        uint32_t color;
        std::u16string_view text;
    };
    // Indexes 1 to 9 have a name in the table; from 10 on the number itself is shown. An RGB
    // colour is written without spaces here, 255,128,0, whereas its property text has a space
    // after each comma.
    const std::array<Case, 15> cases{{
        {kDbColorByLayer, u"ByLayer"},
        {kDbColorByBlock, u"ByBlock"},
        {kDbColorByColor, u"ByColor"},
        {kDbColorBackground, u"Background"},
        {0x80000001, u"Red"},
        {0x80000002, u"Yellow"},
        {0x80000003, u"Green"},
        {0x80000004, u"Cyan"},
        {0x80000005, u"Blue"},
        {0x80000006, u"Magenta"},
        {0x80000007, u"Foreground"},
        {0x80000008, u"Grey"},
        {0x80000009, u"Light Grey"},
        {0x8000000A, u"10"},
        {0x000080FF, u"255,128,0"},
    }};
    for (const Case& c : cases)
        EXPECT_EQ(dbColorToDisplayText(c.color), c.text) << std::hex << c.color;
}

// Only the red entry is added, so "Rot" can come from nowhere but the table. Index 255 has no name
// to translate and stays a number.
TEST_F(DbColorDisplayText, TranslatedTextIsShown)
{
    yqLangAdd(u"COLOR_RED", u"Rot");
    EXPECT_EQ(dbColorToDisplayText(0x80000001), u"Rot");
    EXPECT_EQ(dbColorToDisplayText(0x800000FF), u"255");
}

} // namespace
