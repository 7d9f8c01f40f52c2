// The tables of Data Matrix ECC 200: the square and rectangular sizes with their data regions,
// codewords and blocks, and the C40 and TEXT values of the characters.
#pragma once

#include <array>
#include <cstdint>
#include <span>

struct BcDmSize {
    int32_t rows;            // of the symbol
    int32_t columns;
    int32_t regionRows;      // of one data region, finder pattern not counted
    int32_t regionColumns;
    int32_t regionsDown;
    int32_t regionsAcross;
    int32_t dataCodewords;   // of all blocks
    int32_t eccCodewords;    // of all blocks
    int32_t blocks;

    int32_t MappingRows() const { return regionRows * regionsDown; }
    int32_t MappingColumns() const { return regionColumns * regionsAcross; }
    int32_t EccPerBlock() const { return eccCodewords / blocks; }
};

inline constexpr std::array<BcDmSize, 23> kBcDmSquare{{
    {10, 10, 8, 8, 1, 1, 3, 5, 1},
    {12, 12, 10, 10, 1, 1, 5, 7, 1},
    {14, 14, 12, 12, 1, 1, 8, 10, 1},
    {16, 16, 14, 14, 1, 1, 12, 12, 1},
    {18, 18, 16, 16, 1, 1, 18, 14, 1},
    {20, 20, 18, 18, 1, 1, 22, 18, 1},
    {22, 22, 20, 20, 1, 1, 30, 20, 1},
    {24, 24, 22, 22, 1, 1, 36, 24, 1},
    {26, 26, 24, 24, 1, 1, 44, 28, 1},
    {32, 32, 14, 14, 2, 2, 62, 36, 1},
    {36, 36, 16, 16, 2, 2, 86, 42, 1},
    {40, 40, 18, 18, 2, 2, 114, 48, 1},
    {44, 44, 20, 20, 2, 2, 144, 56, 1},
    {48, 48, 22, 22, 2, 2, 174, 68, 1},
    {52, 52, 24, 24, 2, 2, 204, 84, 2},
    {64, 64, 14, 14, 4, 4, 280, 112, 2},
    {72, 72, 16, 16, 4, 4, 368, 144, 4},
    {80, 80, 18, 18, 4, 4, 456, 192, 4},
    {88, 88, 20, 20, 4, 4, 576, 224, 4},
    {96, 96, 22, 22, 4, 4, 696, 272, 4},
    {104, 104, 24, 24, 4, 4, 816, 336, 6},
    {120, 120, 18, 18, 6, 6, 1050, 408, 6},
    {132, 132, 20, 20, 6, 6, 1304, 496, 8},
}};

inline constexpr std::array<BcDmSize, 6> kBcDmRectangular{{
    {8, 18, 6, 16, 1, 1, 5, 7, 1},
    {8, 32, 6, 14, 1, 2, 10, 11, 1},
    {12, 26, 10, 24, 1, 1, 16, 14, 1},
    {12, 36, 10, 16, 1, 2, 22, 18, 1},
    {16, 36, 14, 16, 1, 2, 32, 24, 1},
    {16, 48, 14, 22, 1, 2, 49, 28, 1},
}};

// The sizes of a shape, smallest first.
inline std::span<const BcDmSize> bcDmSizes(bool rectangular)
{
    if (rectangular)
        return kBcDmRectangular;
    return kBcDmSquare;
}

// A character's C40 or TEXT values: a shift value (0 to 2) and its value, or a basic-set value
// alone (count 1); count 0 for the characters 1 to 31 and 127, which have none.
struct BcDmValues {
    uint8_t count;
    uint8_t first;
    uint8_t second;
};
BcDmValues bcDmC40Values(char16_t c, bool text);
