// 64-bit identifiers: random new ones, and hexadecimal text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A new identifier from time- and clock-seeded 15-bit random numbers; bits 15, 31, 47 and 63
// are always zero.
uint64_t yqRandomId64();
// Up to 16 hexadecimal digits of either case, right-aligned; any other character counts as 0.
// An empty text or one of more than 16 characters gives 0.
uint64_t yqHexToId64(std::u16string_view text);
uint64_t yqParseId64(std::u16string_view text);
// Lower-case hexadecimal without leading zeros; 0 gives an empty text.
std::u16string yqId64ToHex(uint64_t value);
