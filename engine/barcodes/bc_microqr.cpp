// Micro QR-code M1 to M4: one finder pattern, timing along the top row and left column, levels L
// to Q (lowered when the text fits only lower), the 4-bit last data codeword of M1 and M3, and
// the mask whose right column and bottom row are darkest.
#include "engine/barcodes/bc_encoders.h"
#include "engine/barcodes/bc_qr_common.h"
#include "engine/barcodes/bc_qr_tables.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Builds a Micro QR symbol from the text of a barcode value. The encoder settles level and version
// first, because every later width and size depends on them, then writes the data bits, appends
// the error correction and places the stream around the function patterns. The four masks are
// tried on copies and the best is applied to the original, which goes to bcMatrixSymbol as
// outlines. The value object carries the settings in and the chosen level, version, mode and mask
// out.
inline constexpr size_t kMicroQrMinPolygons = 3;
inline constexpr int32_t kMicroQrLevels = 3;
inline constexpr int32_t kMicroQrMaskCount = 4;
// The Micro QR masks are these QR masks.
inline constexpr std::array<int32_t, kMicroQrMaskCount> kMicroQrMasks{1, 4, 6, 7};

// Width of the character count field; 0 means the version lacks the mode. Numeric runs from 3 bits
// in M1 to 6 in M4, alphanumeric starts at M2 and the remaining mode at M3.
int32_t MicroCountBits(int32_t mode, int32_t version)
{
    switch (mode) {
    case kBcQrModeNumeric:
        return version + 2;
    case kBcQrModeAlphanumeric:
        return version >= 2 ? version + 1 : 0;
    default:
        return version >= 3 ? version + 1 : 0;
    }
}

int32_t MicroModeIndicator(int32_t mode)
{
    return mode == kBcQrModeNumeric ? 0 : mode == kBcQrModeAlphanumeric ? 1 : 2;
}

int32_t MicroCapacity(int32_t version, int32_t level, int32_t mode)
{
    const BcMicroQrSize s = bcMicroQrSize(version, level);
    const int32_t countBits = MicroCountBits(mode, version);
    // -1 rather than 0 makes even an empty text pass over a version that lacks the mode or level.
    if (s.dataBits == 0 || countBits == 0)
        return -1;
    return bcQrCharsFitting(mode, s.dataBits - (version - 1) - countBits);
}

BcMatrix MicroFunctionPatterns(int32_t version)
{
    const int32_t size = 2 * version + 9;
    BcMatrix m(size, size);
    for (int32_t r = 0; r <= 7; ++r)
        for (int32_t c = 0; c <= 7; ++c) {
            // d is the distance in rings from the centre at (3, 3): 0 and 1 are the dark core, 2 a
            // light ring, 3 the dark ring and 4 the light separator.
            const int32_t d = std::max(std::abs(r - 3), std::abs(c - 3));
            bcSetFunction(m, r, c, d != 2 && d != 4);
        }
    for (int32_t i = 8; i < size; ++i) {
        bcSetFunction(m, 0, i, i % 2 == 0);
        bcSetFunction(m, i, 0, i % 2 == 0);
    }
    // Reserves the 15 format modules, 8 + 8 with the corner (8, 8) shared, before the data is
    // placed; MicroFormat fills them later.
    for (int32_t i = 1; i <= 8; ++i) {
        bcSetFunction(m, 8, i, false);
        bcSetFunction(m, i, 8, false);
    }
    return m;
}

void MicroFormat(BcMatrix& m, int32_t symbolNumber, int32_t mask)
{
    const uint32_t bits = bcMicroQrFormatBits(symbolNumber, mask);
    for (int32_t i = 0; i < 8; ++i) {
        // Bits 0 to 7 run down column 8 and bits 14 to 7 along row 8. Both meet at (8, 8) with bit
        // 7, so the double write agrees.
        bcSetFunction(m, i + 1, 8, ((bits >> i) & 1) != 0);
        bcSetFunction(m, 8, i + 1, ((bits >> (14 - i)) & 1) != 0);
    }
}

int32_t MicroScore(const BcMatrix& m)
{
    const int32_t last = m.rows - 1;
    int32_t sum1 = 0;
    int32_t sum2 = 0;
    for (int32_t i = 1; i <= last; ++i) {
        sum1 += m.Dark(i, last) ? 1 : 0;
        sum2 += m.Dark(last, i) ? 1 : 0;
    }
    // The smaller sum weighs 16 times: sums of 5 and 9 score 89 and beat 4 and 10 with 74.
    return sum1 <= sum2 ? sum1 * 16 + sum2 : sum2 * 16 + sum1;
}

} // namespace

bool bcEncodeMicroQr(CGeBarcode& value, CYqList& out, int32_t)
{
    // H is taken as Q; anything else unknown as L.
    if (value.ecLevel == kBcQrLevels - 1)
        value.ecLevel = kMicroQrLevels - 1;
    if (value.ecLevel < 0 || value.ecLevel >= kMicroQrLevels)
        value.ecLevel = 0;
    const BcQrText text = bcModeChoice(value.Data());
    const auto count = static_cast<int32_t>(text.values.size());
    int32_t version = 0;
    // Looks for the smallest version at the wanted level before lowering the level, so a larger
    // symbol is preferred to weaker correction. The lowered level stays in value.
    for (;;) {
        version = 1;
        while (version <= kBcMicroQrMaxVersion && MicroCapacity(version, value.ecLevel, text.mode) < count)
            ++version;
        if (version <= kBcMicroQrMaxVersion)
            break;
        if (value.ecLevel == 0) {
            value.SetStatus(kBcStatusTooLong);
            return false;
        }
        --value.ecLevel;
    }
    const BcMicroQrSize size = bcMicroQrSize(version, value.ecLevel);
    BcBits bits;
    // The indicator takes version - 1 bits, so M1 writes none. M2 has one bit, enough because only
    // modes 0 and 1 pass the capacity test there.
    bits.Add(static_cast<uint32_t>(MicroModeIndicator(text.mode)), version - 1);
    bits.Add(static_cast<uint32_t>(count), MicroCountBits(text.mode, version));
    bcQrAddData(bits, text);
    const std::vector<uint8_t> data =
        bcQrCodewords(bits, size.dataBits, 2 * version + 1, value.padCodewords, value.unusedBits);

    BcBits stream;
    // Copies bits instead of whole bytes: where the last data codeword has 4 bits, only its upper
    // half is sent and the error correction follows directly.
    for (int32_t k = 0; k < size.dataBits; ++k)
        stream.Add((data[static_cast<size_t>(k / 8)] >> (7 - k % 8)) & 1u, 1);
    for (const uint8_t e : bcQrEcc(data, size.eccCodewords))
        stream.Add(e, 8);

    BcMatrix matrix = MicroFunctionPatterns(version);
    bcQrPlace(matrix, stream, false);
    int32_t mask = 0;
    int32_t best = -1;
    for (int32_t candidate = 0; candidate < kMicroQrMaskCount; ++candidate) {
        BcMatrix trial = matrix;
        // The candidate number goes into the format bits and maskPattern, while the table gives
        // the QR mask to apply: candidate 2 applies mask 6.
        bcQrApplyMask(trial, kMicroQrMasks[static_cast<size_t>(candidate)]);
        MicroFormat(trial, size.symbolNumber, candidate);
        const int32_t score = MicroScore(trial);
        // Scores are never negative, so the first candidate always replaces -1; on a tie the
        // earlier one stays.
        if (score > best) {
            best = score;
            mask = candidate;
        }
    }
    bcQrApplyMask(matrix, kMicroQrMasks[static_cast<size_t>(mask)]);
    MicroFormat(matrix, size.symbolNumber, mask);

    const int32_t side = matrix.rows;
    value.symbolSize = version;
    value.dataEncoding = text.mode;
    value.maskPattern = mask;
    value.modulesAcross = side;
    value.modulesDown = side;
    // A width of 21 with a quiet zone of 2 on each side leaves 17 for the 17 modules of M4, so a
    // module is 1 wide.
    value.moduleWidth = (value.symbolWidth - 2.0 * value.quietZone) / side;
    value.symbolHeight = value.symbolWidth;
    return bcMatrixSymbol(value, matrix, kMicroQrMinPolygons, out);
}
