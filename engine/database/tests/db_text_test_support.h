// A typed text shown in a failed check's message: its ASCII characters as they are, any other as '?'.
#pragma once

#include <string>
#include <string_view>

inline std::string NarrowForMessage(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}
