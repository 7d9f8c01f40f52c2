// What QR-code and Micro QR-code share: the mode and data bits of a text, the bit stream, the
// codewords with their padding, data placement and the mask conditions.
#pragma once

#include "engine/barcodes/bc_outlines.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The text in one mode: digits, alphanumeric values or bytes, one per character.
struct BcQrText {
    int32_t mode = 0;
    std::vector<uint16_t> values;
};
BcQrText bcModeChoice(std::u16string_view text);

class BcBits {
public:
    void Add(uint32_t value, int32_t count)
    {
        for (int32_t i = count - 1; i >= 0; --i)
            bits.push_back(static_cast<uint8_t>((value >> i) & 1));
    }
    size_t Size() const { return bits.size(); }
    uint8_t operator[](size_t i) const { return bits[i]; }
    void Resize(size_t n) { bits.resize(n, 0); }

private:
    std::vector<uint8_t> bits;
};

// The characters of the text after the mode indicator and count.
void bcQrAddData(BcBits& bits, const BcQrText& text);

// The terminator (at most terminatorBits, cut at the data bits), zero bits to the codeword
// boundary, pad codewords 236 and 17, and, where the data bits end inside a codeword (Micro QR
// M1 and M3), zero bits to the end. Returns the data codewords, the last one's low half zero
// in that case; sets the pad codewords and free bits.
std::vector<uint8_t> bcQrCodewords(BcBits& bits, int32_t dataBits, int32_t terminatorBits, int32_t& padCodewords,
                                   int32_t& freeBits);

// Error-correction codewords of one block.
std::vector<uint8_t> bcQrEcc(const std::vector<uint8_t>& data, int32_t count);

// Places the bit stream into the free modules in two-column strips from the right edge, up and
// down in turn; QR skips the timing column 6. Left over modules stay light.
void bcQrPlace(BcMatrix& matrix, const BcBits& stream, bool skipTimingColumn);

// The QR mask condition (0 to 7) at row i, column j.
bool bcQrMaskHolds(int32_t mask, int32_t i, int32_t j);
// Inverts the free modules where the condition holds.
void bcQrApplyMask(BcMatrix& matrix, int32_t mask);

// The QR penalty score of a finished matrix: runs, 2 x 2 blocks, finder-like patterns, balance.
int32_t bcQrPenalty(const BcMatrix& matrix);

// Sets a function module.
inline void bcSetFunction(BcMatrix& matrix, int32_t row, int32_t column, bool dark)
{
    matrix.At(row, column) = static_cast<uint8_t>(kBcModuleFunction | (dark ? kBcModuleDark : 0));
}
