// The ANSI code page where the platform has none of its own: code page 1252.
#include "engine/base/yqcodepage.h"

namespace {
constexpr int32_t kTableWestern = 3; // Windows code page 1252
}

size_t yqAnsiToWide(std::string_view text, std::span<char16_t> dest)
{
    return yqMultiByteToWide(text, kTableWestern, dest);
}
