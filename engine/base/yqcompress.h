// Packing and unpacking zlib data.
#pragma once

#include <cstdint>
#include <span>

// Unpacks zlib data into dest; the unpacked length, or -1 when zlib reports any error (a
// destination too small among them).
int64_t yqUncompress(std::span<const uint8_t> data, std::span<uint8_t> dest);

// Packs data at the zlib level into dest; the packed length, or -1 when it did not fit or zlib
// reports any other error.
int64_t yqCompress(std::span<const uint8_t> data, std::span<uint8_t> dest, int level);

// The most bytes zlib's packed form of that many bytes can take, so that a destination of this
// size always holds it.
uint64_t yqCompressBound(uint64_t length);
