// Reading a whole file as one block of bytes: a read-only mapping on Windows, a read elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// Hands the file's bytes to use and returns its result; false when the file cannot be opened
// or read. The Windows mapping reports a mapping that fails through the answer seam, with the
// caption given.
bool yqUseFileBytes(std::u16string_view fileName, std::u16string_view caption,
                    const std::function<bool(std::span<const uint8_t>)>& use);
