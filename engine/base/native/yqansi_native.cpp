// The ANSI code page where the platform has none of its own: code page 1252.
#include "engine/base/yqcodepage.h"

#include <array>

namespace {
constexpr int32_t kTableWestern = 3; // Windows code page 1252
}

size_t yqAnsiToWide(std::string_view text, std::span<char16_t> dest)
{
    return yqMultiByteToWide(text, kTableWestern, dest);
}

std::string yqWideToAnsi(std::u16string_view text, size_t maxBytes)
{
    // The code page's one-byte characters, found by converting each byte once.
    static const std::array<char16_t, 256> units = [] {
        std::array<char16_t, 256> table{};
        for (int b = 1; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            std::array<char16_t, 2> out{};
            if (yqMultiByteToWide(std::string_view(&byte, 1), kTableWestern, out) == 1)
                table[static_cast<size_t>(b)] = out[0];
        }
        return table;
    }();
    std::string out;
    for (const char16_t c : text) {
        if (out.size() >= maxBytes)
            break;
        char byte = '?';
        for (size_t b = 1; b < units.size(); ++b)
            if (units[b] == c) {
                byte = static_cast<char>(b);
                break;
            }
        out.push_back(byte);
    }
    return out;
}
