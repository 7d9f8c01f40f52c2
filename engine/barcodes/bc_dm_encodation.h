// Data Matrix encodation: one of ASCII, C40, TEXT, EDIFACT or Base256 for the whole text, its
// codeword bits before padding, and the smallest size of a shape that holds them.
#pragma once

#include "engine/barcodes/bc_dm_tables.h"
#include "engine/barcodes/bc_qr_common.h"

#include <cstdint>
#include <string_view>

// Data modes (also the data encoding the value shows).
inline constexpr int32_t kBcDmBase256 = 1;
inline constexpr int32_t kBcDmAscii = 2;
inline constexpr int32_t kBcDmC40 = 3;
inline constexpr int32_t kBcDmText = 4;
inline constexpr int32_t kBcDmEdifact = 5;

struct BcDmData {
    int32_t mode = kBcDmAscii;
    BcBits bits;
    // Set when the text cannot fit any size of the shape whatever is written.
    bool tooLong = false;
};

// The smallest size of the shape with at least the given data codewords; its 1-based number in
// the table, 0 and null when none holds them.
const BcDmSize* bcDmChooseSize(bool rectangular, size_t codewords, int32_t& number);

// Base256 when a unit is above 127; otherwise whichever of ASCII, C40, TEXT and EDIFACT takes
// the fewest bits (the earlier on equal counts). The end of C40, TEXT and EDIFACT depends on
// the room the shape's sizes leave.
BcDmData bcDmChooseEncodation(std::u16string_view text, bool rectangular);

// The bits of one encodation; false when the encodation cannot take every character.
bool bcDmEncode(std::u16string_view text, int32_t mode, bool rectangular, BcDmData& out);
