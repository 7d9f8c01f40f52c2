// The barcode symbologies the engine knows: their type codes and display names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct BcType {
    int32_t code;
    std::u16string_view name;
};

// The symbologies in their display order, with their type codes (CAD_BARTYPE_*).
inline constexpr std::array<BcType, 10> bcTypeList{{
    {0, u"Code 39"},
    {1, u"Code 93"},
    {6, u"Code 128"},
    {9, u"EAN 8"},
    {7, u"EAN 13"},
    {8, u"Interleaved 2 of 5 (ITF)"},
    {21, u"QR-code"},
    {22, u"Micro QR-code"},
    {23, u"Data Matrix"},
    {24, u"Data Matrix (rect)"},
}};

bool bcIsKnownType(int32_t code);
