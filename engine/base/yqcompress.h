// Unpacking zlib data.
#pragma once

#include <cstdint>
#include <span>

// Unpacks zlib data into dest; the unpacked length, or -1 when zlib reports any error (a
// destination too small among them).
int64_t yqUncompress(std::span<const uint8_t> data, std::span<uint8_t> dest);
