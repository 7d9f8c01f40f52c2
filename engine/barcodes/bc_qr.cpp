// QR-code: one mode for the whole text, the smallest version that holds it, blocks with their
// error correction interleaved, the function patterns, data placement and the mask.
#include "engine/barcodes/bc_encoders.h"
#include "engine/barcodes/bc_qr_common.h"
#include "engine/barcodes/bc_qr_tables.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// A QR symbol's outlines are at least the three finder patterns' rings and centres.
inline constexpr size_t kQrMinPolygons = 9;
// The most zero bits that may follow the data; bcQrCodewords writes fewer when the data bits run
// out first.
inline constexpr int32_t kQrTerminatorBits = 4;
inline constexpr int32_t kQrVersionInfoFrom = 7;

// Width of the character count field, which grows in three version bands: 1 to 9, 10 to 26, and 27
// up. Numeric text takes 10, 12 or 14 bits, alphanumeric 9, 11 or 13, bytes 8, 16 and 16.
// bcEncodeQr must write the count with the same width that QrCapacity subtracted.
int32_t QrCountBits(int32_t mode, int32_t version)
{
    const int32_t band = version <= 9 ? 0 : version <= 26 ? 1 : 2;
    switch (mode) {
    case kBcQrModeNumeric:
        return 10 + 2 * band;
    case kBcQrModeAlphanumeric:
        return 9 + 2 * band;
    default:
        return band == 0 ? 8 : 16;
    }
}

// Data bits less the 4 mode bits and the count field, turned into characters. Version 1 at level 0
// has 19 data codewords, so bytes get 152 - 4 - 8 = 140 bits, which hold 17.
int32_t QrCapacity(int32_t version, int32_t level, int32_t mode)
{
    const int32_t bits = bcQrBlocks(version, level).dataCodewords * 8 - 4 - QrCountBits(mode, version);
    return bcQrCharsFitting(mode, bits);
}

// Draws rings by their distance from the centre, the larger of |dx| and |dy|: 0 and 1 are the dark
// core, 2 is light, 3 is dark, and 4 is the light separator towards the data.
void QrFinder(BcMatrix& m, int32_t centreRow, int32_t centreColumn)
{
    for (int32_t dy = -4; dy <= 4; ++dy)
        for (int32_t dx = -4; dx <= 4; ++dx) {
            const int32_t r = centreRow + dy;
            const int32_t c = centreColumn + dx;
            // The separator ring sticks out of the symbol on the outer sides: a centre at 3 puts
            // it at -1.
            if (r < 0 || c < 0 || r >= m.rows || c >= m.columns)
                continue;
            const int32_t d = std::max(std::abs(dx), std::abs(dy));
            bcSetFunction(m, r, c, d != 2 && d != 4);
        }
}

// Writes the 15 format bits twice, so either copy is enough to read level and mask. Both copies
// cover the same modules whatever the mask, which lets the first call reserve them and later calls
// overwrite them.
void QrFormat(BcMatrix& m, int32_t level, int32_t mask)
{
    const uint32_t bits = bcQrFormatBits(level, mask);
    const int32_t size = m.rows;
    const auto bit = [bits](int32_t i) { return ((bits >> i) & 1) != 0; };
    for (int32_t i = 0; i <= 5; ++i)
        bcSetFunction(m, i, 8, bit(i));
    // Row 6 is left out here, and column 6 after bit 8, because the timing lines run there.
    bcSetFunction(m, 7, 8, bit(6));
    bcSetFunction(m, 8, 8, bit(7));
    bcSetFunction(m, 8, 7, bit(8));
    for (int32_t i = 9; i < 15; ++i)
        bcSetFunction(m, 8, 14 - i, bit(i));
    // The second copy is split: bits 0 to 7 run leftwards from the right edge in row 8, bits 8 to
    // 14 run down column 8 to the bottom edge.
    for (int32_t i = 0; i < 8; ++i)
        bcSetFunction(m, 8, size - 1 - i, bit(i));
    for (int32_t i = 8; i < 15; ++i)
        bcSetFunction(m, size - 15 + i, 8, bit(i));
    // This module is dark for every level and mask and carries no format bit.
    bcSetFunction(m, size - 8, 8, true);
}

// Every module set here gets the function bit, which bcQrPlace and bcQrApplyMask use to leave it
// alone, so the patterns must be complete before any data is placed.
BcMatrix QrFunctionPatterns(int32_t version, int32_t level)
{
    const int32_t size = 4 * version + 17;
    BcMatrix m(size, size);
    // The timing lines are drawn across the full symbol first; the finders then overwrite their
    // ends. Alignment centres are even coordinates, so patterns lying on a timing line keep its
    // alternation.
    for (int32_t i = 0; i < size; ++i) {
        bcSetFunction(m, 6, i, i % 2 == 0);
        bcSetFunction(m, i, 6, i % 2 == 0);
    }
    QrFinder(m, 3, 3);
    QrFinder(m, 3, size - 4);
    QrFinder(m, size - 4, 3);
    std::array<int32_t, 7> centres{};
    const int32_t count = bcQrAlignmentCentres(version, centres);
    for (int32_t a = 0; a < count; ++a)
        for (int32_t b = 0; b < count; ++b) {
            // These three corners belong to the finders. Versions 2 to 6 have two centres per axis
            // and so keep a single alignment pattern.
            if ((a == 0 && b == 0) || (a == 0 && b == count - 1) || (a == count - 1 && b == 0))
                continue;
            for (int32_t dy = -2; dy <= 2; ++dy)
                for (int32_t dx = -2; dx <= 2; ++dx)
                    bcSetFunction(m, centres[static_cast<size_t>(a)] + dy, centres[static_cast<size_t>(b)] + dx,
                                  std::max(std::abs(dx), std::abs(dy)) != 1);
        }
    // The format areas are reserved now and written with the mask.
    QrFormat(m, level, 0);
    // The 18 version bits fill two blocks of 3 by 6 modules, mirrored across the diagonal, next to
    // the top right and bottom left finders. In version 7 the size is 45, so bit 4 goes to row 1,
    // column 35 and to row 35, column 1.
    if (version >= kQrVersionInfoFrom) {
        const uint32_t bits = bcQrVersionBits(version);
        for (int32_t i = 0; i < 18; ++i) {
            const bool dark = ((bits >> i) & 1) != 0;
            const int32_t a = size - 11 + i % 3;
            const int32_t b = i / 3;
            bcSetFunction(m, b, a, dark);
            bcSetFunction(m, a, b, dark);
        }
    }
    return m;
}

// Data and error-correction codewords of the blocks, interleaved, as one bit stream.
BcBits QrInterleave(const std::vector<uint8_t>& data, const BcQrBlocks& b)
{
    // Codewords that do not divide evenly go one each to the last blocks. Version 5 at level 2 has
    // 134 codewords in 4 blocks with 18 for correction: two blocks of 15 data codewords, then two
    // of 16.
    const int32_t longBlocks = b.totalCodewords % b.blocks;
    const int32_t shortData = b.totalCodewords / b.blocks - b.eccPerBlock;
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<std::vector<uint8_t>> ecc;
    size_t at = 0;
    for (int32_t k = 0; k < b.blocks; ++k) {
        const auto n = static_cast<size_t>(shortData + (k >= b.blocks - longBlocks ? 1 : 0));
        blocks.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        ecc.push_back(bcQrEcc(blocks.back(), b.eccPerBlock));
    }
    BcBits stream;
    // The bound includes shortData for the extra codeword of the long blocks; the size test passes
    // over the short ones in that round.
    for (size_t i = 0; i <= static_cast<size_t>(shortData); ++i)
        for (const auto& block : blocks)
            if (i < block.size())
                stream.Add(block[i], 8);
    for (size_t i = 0; i < static_cast<size_t>(b.eccPerBlock); ++i)
        for (const auto& block : ecc)
            stream.Add(block[i], 8);
    return stream;
}

} // namespace

bool bcEncodeQr(CGeBarcode& value, CYqList& out, int32_t)
{
    // The level indexes the block tables, so it is brought into range first, and the value keeps
    // the level really used.
    if (value.ecLevel < 0 || value.ecLevel >= kBcQrLevels)
        value.ecLevel = 0;
    const int32_t level = value.ecLevel;
    const BcQrText text = bcModeChoice(value.Data());
    // Counts values, not characters: in byte mode a character outside ASCII can take several.
    const auto count = static_cast<int32_t>(text.values.size());
    int32_t version = 1;
    // The version limit is tested first, so the tables are not read past version 40.
    while (version <= kBcQrMaxVersion && QrCapacity(version, level, text.mode) < count)
        ++version;
    if (version > kBcQrMaxVersion) {
        value.SetStatus(kBcStatusTooLong);
        return false;
    }
    const BcQrBlocks blocks = bcQrBlocks(version, level);
    BcBits bits;
    bits.Add(static_cast<uint32_t>(text.mode), 4);
    bits.Add(static_cast<uint32_t>(count), QrCountBits(text.mode, version));
    bcQrAddData(bits, text);
    const std::vector<uint8_t> data =
        bcQrCodewords(bits, blocks.dataCodewords * 8, kQrTerminatorBits, value.padCodewords, value.unusedBits);

    BcMatrix matrix = QrFunctionPatterns(version, level);
    bcQrPlace(matrix, QrInterleave(data, blocks), true);
    int32_t mask = value.nextMask;
    if (mask < 0 || mask >= kBcQrMaskCount) {
        int32_t best = 0;
        for (int32_t candidate = 0; candidate < kBcQrMaskCount; ++candidate) {
            // Each candidate works on a copy, as masking and format bits change the modules. The
            // format bits are written before scoring because they count in the penalty too.
            BcMatrix trial = matrix;
            bcQrApplyMask(trial, candidate);
            QrFormat(trial, level, candidate);
            const int32_t score = bcQrPenalty(trial);
            // Only a strictly lower score replaces the best one, so a tie keeps the lower mask
            // number.
            if (candidate == 0 || score < best) {
                best = score;
                mask = candidate;
            }
        }
    }
    bcQrApplyMask(matrix, mask);
    QrFormat(matrix, level, mask);

    const int32_t size = matrix.rows;
    value.symbolSize = version;
    value.dataEncoding = text.mode;
    value.maskPattern = mask;
    value.modulesAcross = size;
    value.modulesDown = size;
    // The symbol width includes the quiet zone on both sides. Width 100 with a zone of 2 and 177
    // modules gives 96 / 177, about 0.54. It has to be set before bcMatrixSymbol, which scales the
    // outlines by it.
    value.moduleWidth = (value.symbolWidth - 2.0 * value.quietZone) / size;
    value.symbolHeight = value.symbolWidth;
    return bcMatrixSymbol(value, matrix, kQrMinPolygons, out);
}
