// Process-wide state of the barcode library: the table of symbology encoders, by type code.
#pragma once

#include "engine/barcodes/bc_barcode.h"

#include <array>

// One slot per type code from 0 to the last matrix code.
inline constexpr size_t kBcEncoderSlots = 25;

struct BcState {
    std::array<BcEncoder, kBcEncoderSlots> encoders{};
};

BcState& bcState();
