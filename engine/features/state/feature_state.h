// Process-wide state of the special features that the lower subsystems read: the needle
// emulator's depth range and the list of barcode symbologies.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct EmuDepthRange {
    double lowest = 0.0;
    double highest = 100.0;
    double span = 100.0;
};

struct BcType {
    int32_t code;
    std::u16string_view name;
};

// The symbologies the engine knows, in their display order, with their type codes (CAD_BARTYPE_*).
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

struct FeatureState {
    EmuDepthRange emuDepthRange;
};

FeatureState& featureState();
