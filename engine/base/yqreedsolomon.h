// Reed-Solomon check bytes over GF(256) for the barcode symbols.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr uint32_t kRsPolyDataMatrix = 0x12D; // generator roots alpha^1 .. alpha^n
inline constexpr uint32_t kRsPolyQrCode = 0x11D;     // generator roots alpha^0 .. alpha^(n-1)

// Writes the n = check.size() check bytes of data, highest coefficient first. False, writing
// nothing, when the polynomial is not of degree 8, n is 0, or data and check bytes exceed one
// code word of 255 bytes.
bool yqReedSolomon(uint32_t fieldPolynomial, std::span<const uint8_t> data, std::span<uint8_t> check);
