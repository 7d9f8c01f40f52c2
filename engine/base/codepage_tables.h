// The generated code-page data behind yqMultiByteToWide (codepage_tables.cpp, written by
// scripts/gen_codepages.py); the layout of the double-byte words is described in that script.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kSingleByteTableCount = 10;
inline constexpr size_t kDoubleByteTableCount = 4;

// Word offsets inside an unpacked double-byte table.
inline constexpr size_t kDbcsSingleAt = 0x000;
inline constexpr size_t kDbcsRowAt = 0x100;
inline constexpr size_t kDbcsRangeAt = 0x200;
inline constexpr size_t kDbcsHeaderWords = 0x300;

struct SingleByteTable {
    int32_t number;                  // the table number of yqMultiByteToWide
    std::array<uint16_t, 128> chars; // UTF-16 values of the bytes 0x80 to 0xFF
};

struct DoubleBytePacked {
    int32_t number;     // the table number of yqMultiByteToWide
    size_t words;       // 16-bit words after unpacking
    const char* base64; // zlib data of the little-endian words, as base64 text
    size_t base64Length;
};

extern const std::array<SingleByteTable, kSingleByteTableCount> kSingleByteTables;
extern const std::array<DoubleBytePacked, kDoubleByteTableCount> kDoubleByteTables;
