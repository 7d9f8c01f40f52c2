// Colour values: building them from indexes and numbers, reading their index, resolving them to
// RGB with and without a drawing, and the nearest palette index.
#include "engine/database/db_color.h"
#include "engine/database/db_state.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Answers the three questions colour resolution asks of a drawing from plain fields that a test
// can change between calls. Foreground, background and layer colour start out different, so an
// answer taken from the wrong one shows up.
class FakeDrawing : public DbDrawingColors {
public:
    uint32_t ForegroundRgb() const override { return foreground; }
    uint32_t BackgroundRgb() const override { return background; }
    uint32_t CurrentLayerColor() const override { return layerColor; }

    uint32_t foreground = dbRgb(255, 255, 255);
    uint32_t background = dbRgb(1, 2, 3);
    uint32_t layerColor = kDbColorSpecial | 3;
};

// Each test starts and ends with the default palette and a black default colour.
class DbColor : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // The palette and the default colour live in the process-wide dbState, and some tests below
    // overwrite them. Resetting before and after each test keeps such a change from reaching
    // another test, whatever order they run in.
    static void Reset()
    {
        dbPaletteSetDefault();
        dbState().settings.foreColorModel = ZvDrwSettings{}.foreColorModel;
    }
};

// Indexes 0 to 256 and 259 give a reference; the others leave the colour as it was. The function
// returns the index it was given in both cases, so a caller can't tell from the return value
// whether the colour was set.
TEST_F(DbColor, IndexNumbersBecomeReferencesAndOthersLeaveTheColour)
{
    struct Case {
        int32_t index;
        uint32_t expected;
    };
    constexpr uint32_t kUntouched = 0x00123456;
    const std::array<Case, 12> cases{{
        {0, kDbColorByBlock},
        {1, 0x80000001},
        {7, 0x80000007},
        {255, 0x800000FF},
        {256, kDbColorByLayer},
        {259, kDbColorBackground},
        {257, kUntouched},
        {258, kUntouched}, // by colour has no index number
        {260, kUntouched},
        {-1, kUntouched},
        {512, kUntouched},
        {0x7FFFFFFF, kUntouched},
    }};
    for (const Case& c : cases) {
        uint32_t color = kUntouched;
        EXPECT_EQ(dbColorFromIndex(c.index, color), c.index);
        EXPECT_EQ(color, c.expected) << c.index;
        // The marker is put back so that the second function can't pass on what the first one left
        // in the variable.
        color = kUntouched;
        dbColorFromValue(c.index, color, CAD_COLOR_INDEX);
        EXPECT_EQ(color, c.expected) << c.index;
    }
}

// The same variable runs through all three calls. 0x7F0080FF loses its top byte and gives
// 0x0080FF, -1 has all bits set and gives 0xFFFFFF, and the last call must keep that value because
// its flag is not known.
TEST_F(DbColor, ValueWithTheRgbFlagKeepsTheLow24Bits)
{
    uint32_t color = kDbColorByLayer;
    dbColorFromValue(0x7F0080FF, color, CAD_COLOR_RGB);
    EXPECT_EQ(color, 0x000080FFu);
    dbColorFromValue(-1, color, CAD_COLOR_RGB);
    EXPECT_EQ(color, 0x00FFFFFFu);
    dbColorFromValue(5, color, 2); // an unknown flag
    EXPECT_EQ(color, 0x00FFFFFFu);
}

// An index of 0 is ambiguous: it stands for by block, but also comes back for by colour,
// background and every plain RGB value. 0x00000001 lacks the top bit, so it is a dark red and not
// index 1.
TEST_F(DbColor, IndexOfAColourIsItsReferenceNumberUpToByLayer)
{
    struct Case {
        uint32_t color;
        int32_t index;
    };
    const std::array<Case, 8> cases{{
        {kDbColorByBlock, 0},
        {0x8000000C, 12},
        {0x800000FF, 255},
        {kDbColorByLayer, 256},
        {kDbColorByColor, 0},
        {kDbColorBackground, 0},
        {dbRgb(255, 0, 0), 0},
        {0x00000001, 0},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(dbColorGetIndex(c.color), c.index) << std::hex << c.color;
        // For references both functions must agree. Plain RGB values are left out because the
        // nearest index searches the palette for them: pure red gives 1 there but 0 from
        // dbColorGetIndex.
        if (dbColorIsSpecial(c.color)) {
            EXPECT_EQ(dbColorNearestIndex(c.color), c.index) << std::hex << c.color;
        }
    }
}

TEST_F(DbColor, DrawingBoundColoursResolveThroughTheDrawing)
{
    FakeDrawing drawing;
    struct Case {
        uint32_t color;
        uint32_t rgb;
    };
    // By layer takes two steps here: the drawing answers with reference 3, and that is then looked
    // up in the palette as green.
    const std::array<Case, 9> cases{{
        {kDbColorByBlock, drawing.foreground},
        {0x80000007, drawing.foreground}, // not palette entry 7
        {kDbColorByColor, drawing.foreground},
        {kDbColorBackground, drawing.background},
        {kDbColorByLayer, dbRgb(0, 255, 0)}, // the layer's index 3
        {0x80000001, dbRgb(255, 0, 0)},
        {0x800000FA, dbRgb(51, 51, 51)},
        {dbRgb(10, 20, 30), dbRgb(10, 20, 30)},
        {0x7F0A141E, 0x000A141E}, // bits 24 to 30 are not part of the colour
    }};
    for (const Case& c : cases)
        EXPECT_EQ(dbColorToRgb(c.color, &drawing), c.rgb) << std::hex << c.color;
}

TEST_F(DbColor, LayerColourIsResolvedInTurn)
{
    FakeDrawing drawing;
    drawing.layerColor = 0x80000007;
    EXPECT_EQ(dbColorToRgb(kDbColorByLayer, &drawing), drawing.foreground);
    drawing.layerColor = kDbColorBackground;
    EXPECT_EQ(dbColorToRgb(kDbColorByLayer, &drawing), drawing.background);
    drawing.layerColor = dbRgb(9, 8, 7);
    EXPECT_EQ(dbColorToRgb(kDbColorByLayer, &drawing), dbRgb(9, 8, 7));
    // A layer colour that is by layer again ends at the foreground instead of going round.
    drawing.layerColor = kDbColorByLayer;
    EXPECT_EQ(dbColorToRgb(kDbColorByLayer, &drawing), drawing.foreground);
}

TEST_F(DbColor, WithoutADrawingTheDrawingBoundColoursGiveTheDefaultColour)
{
    // A default colour unlike the other expected values shows that these references take it when
    // there is no drawing to ask.
    dbState().settings.foreColorModel = dbRgb(200, 100, 50);
    for (const uint32_t color : {kDbColorByBlock, 0x80000007u, kDbColorByLayer, kDbColorByColor, kDbColorBackground})
        EXPECT_EQ(dbColorToRgb(color, nullptr), dbRgb(200, 100, 50)) << std::hex << color;
    // An ordinary index needs only the palette, so it resolves without a drawing. The palette is
    // read at the time of the call, so the changed entry shows at once.
    EXPECT_EQ(dbColorToRgb(0x80000005, nullptr), dbRgb(0, 0, 255));
    dbState().palette[5] = dbRgb(1, 1, 1);
    EXPECT_EQ(dbColorToRgb(0x80000005, nullptr), dbRgb(1, 1, 1));
}

TEST_F(DbColor, UnknownReferencesPastThePaletteShowAsTheForeground)
{
    FakeDrawing drawing;
    // The low parts are 257, 260 and 511: past the last palette entry 255, and neither by layer
    // (256) nor background (259). They must not be used to index the palette.
    for (const uint32_t color : {0x80000101u, 0x80000104u, 0x800001FFu}) {
        EXPECT_EQ(dbColorToRgb(color, &drawing), drawing.foreground) << std::hex << color;
        EXPECT_EQ(dbColorToRgb(color, nullptr), dbRgb(255, 255, 255)) << std::hex << color;
        EXPECT_EQ(dbColorGetIndex(color), 0) << std::hex << color;
    }
}

TEST_F(DbColor, NearestIndexOfRgbColours)
{
    struct Case {
        uint32_t rgb;
        int32_t index;
    };
    const std::array<Case, 8> cases{{
        {dbRgb(250, 5, 5), 1},
        {dbRgb(128, 128, 128), 252},
        {dbRgb(255, 255, 255), 255},
        {dbRgb(100, 150, 200), 153},
        {dbRgb(0, 0, 0), 18}, // index 0 and 7 never win
        {dbRgb(200, 0, 0), 12},
        {dbRgb(255, 0, 0), 1}, // equal to 1 and 10: the lower index
        {dbRgb(152, 152, 152), 8},
    }};
    for (const Case& c : cases)
        EXPECT_EQ(dbColorNearestIndex(c.rgb), c.index) << std::hex << c.rgb;
}

// Entries 0, 7 and 200 all match the colour exactly. The lower index would win a tie, so the
// answer 200 shows that 0 and 7 are left out of the search even when they fit perfectly.
TEST_F(DbColor, NearestIndexFollowsAChangedPalette)
{
    dbState().palette[0] = dbRgb(1, 2, 3);
    dbState().palette[7] = dbRgb(1, 2, 3);
    dbState().palette[200] = dbRgb(1, 2, 3);
    EXPECT_EQ(dbColorNearestIndex(dbRgb(1, 2, 3)), 200);
}

} // namespace
