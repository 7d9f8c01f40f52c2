// The default palette.
#include "engine/database/db_color.h"
#include "engine/database/db_state.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Pins down the default palette: sampled entries from its whole range, the ten shades of one hue,
// and the reset of the palette in use. dbPaletteDefaults hands out the values as a separate
// palette, while dbPaletteSetDefault puts the same values into the shared dbState(). Colours are
// compared exactly, so even a change of rounding by one step shows.
TEST(DbPalette, DefaultEntries)
{
    struct Entry {
        size_t index;
        uint32_t red, green, blue;
    };
    const std::array<Entry, 30> entries{{
        {0, 0, 0, 0},         {1, 255, 0, 0},       {2, 255, 255, 0},     {3, 0, 255, 0},
        {4, 0, 255, 255},     {5, 0, 0, 255},       {6, 255, 0, 255},     {7, 200, 0, 0},
        {8, 152, 152, 152},   {9, 192, 192, 192},   {10, 255, 0, 0},      {11, 255, 127, 127},
        {20, 255, 63, 0},     {21, 255, 159, 127},  {41, 255, 223, 127},  {18, 76, 0, 0},
        {19, 76, 38, 38},     {148, 0, 51, 76},     {155, 78, 114, 153},  {165, 78, 95, 153},
        {189, 37, 38, 76},    {208, 37, 0, 76},     {249, 76, 38, 47},    {250, 51, 51, 51},
        {251, 91, 91, 91},    {252, 132, 132, 132}, {253, 173, 173, 173}, {254, 214, 214, 214},
        {255, 255, 255, 255}, {130, 0, 255, 255},
    }};
    const DbPalette palette = dbPaletteDefaults();
    for (const Entry& e : entries)
        EXPECT_EQ(palette[e.index], dbRgb(e.red, e.green, e.blue)) << e.index;
}

// The shades come in pairs: the even entry is the pure hue, and the odd one after it lifts the
// other components to half the strength, rounded down. Entry 92 is (0, 204, 0) and 93 is (102,
// 204, 102); 153 gives 76.
TEST(DbPalette, EveryShadeIsAHueAtOneOfTenShadesAndEveryEntryIsRgb)
{
    const DbPalette palette = dbPaletteDefaults();
    for (size_t i = 0; i < palette.size(); ++i)
        EXPECT_FALSE(dbColorIsSpecial(palette[i])) << i;
    // Hue 120 degrees (green), the ten shades of entries 90 to 99.
    const std::array<uint32_t, 10> greens{dbRgb(0, 255, 0),   dbRgb(127, 255, 127), dbRgb(0, 204, 0),
                                          dbRgb(102, 204, 102), dbRgb(0, 153, 0),   dbRgb(76, 153, 76),
                                          dbRgb(0, 127, 0),   dbRgb(63, 127, 63),   dbRgb(0, 76, 0),
                                          dbRgb(38, 76, 38)};
    for (size_t j = 0; j < greens.size(); ++j)
        EXPECT_EQ(palette[90 + j], greens[j]) << 90 + j;
}

// The test changes shared state, and the call it checks is also what restores it.
TEST(DbPalette, SetDefaultUndoesChanges)
{
    dbState().palette[3] = dbRgb(1, 1, 1);
    dbState().palette[254] = dbRgb(2, 2, 2);
    dbPaletteSetDefault();
    EXPECT_EQ(dbState().palette, dbPaletteDefaults());
}

} // namespace
