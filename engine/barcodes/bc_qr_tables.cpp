// The tables of QR-code and Micro QR-code.
#include "engine/barcodes/bc_qr_tables.h"

#include <cstddef>

namespace {

// Error-correction codewords per block and number of blocks, by level (L, M, Q, H) and version.
inline constexpr std::array<std::array<int8_t, 41>, 4> kQrEccPerBlock{{
    {-1, 7, 10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {-1, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
}};
// Entry 0 is a filler so that the version is the index. The block count and the correction
// codewords of the same level and version belong together: bcQrBlocks derives the data codewords
// from both.
inline constexpr std::array<std::array<int8_t, 41>, 4> kQrBlockCount{{
    {-1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {-1, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {-1, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {-1, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
}};

// Micro QR-code by version (M1 to M4) and level (L, M, Q).
inline constexpr std::array<std::array<BcMicroQrSize, 3>, 4> kMicroQrSizes{{
    {{{20, 2, 0}, {0, 0, -1}, {0, 0, -1}}},
    {{{40, 5, 1}, {32, 6, 2}, {0, 0, -1}}},
    {{{84, 6, 3}, {68, 8, 4}, {0, 0, -1}}},
    {{{128, 8, 5}, {112, 10, 6}, {80, 14, 7}}},
}};

// The format bits' level indicators of L, M, Q and H.
inline constexpr std::array<uint32_t, 4> kQrLevelIndicator{1, 0, 3, 2};
// Eleven bits long, hence the ten remainder bits in FormatBch.
inline constexpr uint32_t kQrFormatGenerator = 0x537;
inline constexpr uint32_t kQrFormatMask = 0x5412;
inline constexpr uint32_t kMicroQrFormatMask = 0x4445;
inline constexpr uint32_t kQrVersionGenerator = 0x1F25;

// Appends to five data bits the ten-bit remainder of their division by the generator, one shift
// per step; whenever bit 9 moves out, the generator is subtracted by XOR. Data 1 leaves the
// remainder 0x137, so the result is 0x537.
uint32_t FormatBch(uint32_t data)
{
    uint32_t rem = data;
    for (int i = 0; i < 10; ++i)
        rem = (rem << 1) ^ ((rem >> 9) * kQrFormatGenerator);
    return (data << 10) | (rem & 0x3FF);
}

// Modules of a version that carry codewords and remainder bits.
int32_t RawModules(int32_t version)
{
    int32_t result = (16 * version + 128) * version + 64;
    if (version >= 2) {
        // Centres per axis, the same count as in bcQrAlignmentCentres.
        const int32_t align = version / 7 + 2;
        // Equals 25 * (align² - 3) - 10 * (align - 2): all patterns of 25 modules except the three
        // finder corners, less the 5 modules that each pattern on a timing line shares with it.
        // Version 7 has align 3 and loses 140.
        result -= (25 * align - 10) * align - 55;
        // The two version information blocks of 18 modules each.
        if (version >= 7)
            result -= 36;
    }
    return result;
}

} // namespace

// Version and level index the tables unchecked, so callers must pass 1 to 40 and 0 to 3. Version 7
// at level 0 has 1568 modules, or 196 codewords; two blocks with 20 for correction leave 156 for
// data.
BcQrBlocks bcQrBlocks(int32_t version, int32_t level)
{
    const int32_t raw = RawModules(version);
    BcQrBlocks b{};
    b.totalCodewords = raw / 8;
    b.remainderBits = raw % 8;
    b.blocks = kQrBlockCount[static_cast<size_t>(level)][static_cast<size_t>(version)];
    b.eccPerBlock = kQrEccPerBlock[static_cast<size_t>(level)][static_cast<size_t>(version)];
    b.dataCodewords = b.totalCodewords - b.blocks * b.eccPerBlock;
    return b;
}

BcMicroQrSize bcMicroQrSize(int32_t version, int32_t level)
{
    return kMicroQrSizes[static_cast<size_t>(version - 1)][static_cast<size_t>(level)];
}

// Fills the first count entries in ascending order; version 1 has none and leaves the array
// untouched. Version 40 needs all seven.
int32_t bcQrAlignmentCentres(int32_t version, std::array<int32_t, 7>& centres)
{
    if (version == 1)
        return 0;
    const int32_t count = version / 7 + 2;
    const int32_t size = 4 * version + 17;
    // The step is rounded to an even number. For version 32 the formula would give 28 instead of
    // 26.
    const int32_t step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    centres[0] = 6;
    // Counts back from the far edge in equal steps, so an uneven gap falls next to the fixed
    // centre at 6. Version 7 has size 45 and step 16, giving 6, 22 and 38.
    for (int32_t i = count - 1, pos = size - 7; i >= 1; --i, pos -= step)
        centres[static_cast<size_t>(i)] = pos;
    return count;
}

// The mask must stay below 8 or it would run into the level bits. Level 0 with mask 0 gives 0x77C4
// after the final XOR.
uint32_t bcQrFormatBits(int32_t level, int32_t mask)
{
    return FormatBch((kQrLevelIndicator[static_cast<size_t>(level)] << 3) | static_cast<uint32_t>(mask)) ^ kQrFormatMask;
}

// Here the mask has only two bits, 0 to 3, below the symbol number.
uint32_t bcMicroQrFormatBits(int32_t symbolNumber, int32_t mask)
{
    return FormatBch((static_cast<uint32_t>(symbolNumber) << 2) | static_cast<uint32_t>(mask)) ^ kMicroQrFormatMask;
}

// The same division as in FormatBch with twelve remainder bits and no final XOR: version 7 gives
// 0x7C94.
uint32_t bcQrVersionBits(int32_t version)
{
    uint32_t rem = static_cast<uint32_t>(version);
    for (int i = 0; i < 12; ++i)
        rem = (rem << 1) ^ ((rem >> 11) * kQrVersionGenerator);
    return (static_cast<uint32_t>(version) << 12) | (rem & 0xFFF);
}

// The counterpart of bcQrAddData: whole groups first, then what the leftover bits still hold. 138
// bits in numeric mode are 13 groups and 8 bits, enough for two more digits, so 41.
int32_t bcQrCharsFitting(int32_t mode, int32_t bits)
{
    // The bits can be zero or negative once the header fields are subtracted from a small
    // capacity.
    if (bits <= 0)
        return 0;
    switch (mode) {
    case kBcQrModeNumeric:
        return 3 * (bits / 10) + (bits % 10 >= 7 ? 2 : bits % 10 >= 4 ? 1 : 0);
    case kBcQrModeAlphanumeric:
        return 2 * (bits / 11) + (bits % 11 >= 6 ? 1 : 0);
    default:
        return bits / 8;
    }
}
