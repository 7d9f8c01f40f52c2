// The tables of QR-code and Micro QR-code: block structure and capacities by version and level,
// alignment pattern centres, format and version information.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int32_t kBcQrMaxVersion = 40;
inline constexpr int32_t kBcMicroQrMaxVersion = 4;
inline constexpr int32_t kBcQrLevels = 4;

// Data modes (also the data encoding the value shows).
inline constexpr int32_t kBcQrModeNumeric = 1;
inline constexpr int32_t kBcQrModeAlphanumeric = 2;
inline constexpr int32_t kBcQrModeByte = 4;

struct BcQrBlocks {
    int32_t totalCodewords;  // data and error correction
    int32_t remainderBits;   // modules left after the codewords
    int32_t blocks;          // group 1 and group 2 together
    int32_t eccPerBlock;
    int32_t dataCodewords;   // of all blocks
};
// QR-code, version 1 to 40, level 0 (L) to 3 (H).
BcQrBlocks bcQrBlocks(int32_t version, int32_t level);

// Micro QR-code M1 to M4 at level 0 (L) to 2 (Q): the data bits (0 where the pair does not
// exist), error-correction codewords and the symbol number of the format information.
struct BcMicroQrSize {
    int32_t dataBits;
    int32_t eccCodewords;
    int32_t symbolNumber;
};
BcMicroQrSize bcMicroQrSize(int32_t version, int32_t level);

// Alignment pattern centres of a QR version (row and column coordinates), count in the result.
int32_t bcQrAlignmentCentres(int32_t version, std::array<int32_t, 7>& centres);

// The 15 format bits of QR (level, mask) and Micro QR (symbol number, mask); the 18 version bits.
uint32_t bcQrFormatBits(int32_t level, int32_t mask);
uint32_t bcMicroQrFormatBits(int32_t symbolNumber, int32_t mask);
uint32_t bcQrVersionBits(int32_t version);

// Characters of the mode that fit in the data bits after the mode indicator and character
// count; 0 when none.
int32_t bcQrCharsFitting(int32_t mode, int32_t bits);
