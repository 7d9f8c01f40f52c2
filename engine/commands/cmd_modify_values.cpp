// Reading the modify commands' typed values.
#include "engine/commands/cmd_modify_values.h"

#include "engine/database/db_block_edit.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

// The text without the blanks around it, as ASCII; false when a unit is no ASCII character or
// nothing is left.
bool cmdTrimmedAscii(std::u16string_view text, std::string& out)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return false;
    out.clear();
    for (const char16_t c : text) {
        if (c > 0x7F)
            return false;
        out.push_back(static_cast<char>(c));
    }
    return true;
}

// One finite real and nothing else; a leading '+' is taken.
bool cmdReadFinite(std::u16string_view text, double& out)
{
    std::string ascii;
    if (!cmdTrimmedAscii(text, ascii))
        return false;
    const char* first = ascii.data();
    const char* const last = ascii.data() + ascii.size();
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc() || end != last || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

} // namespace

bool cmdReadSplitParts(std::u16string_view text, int32_t& out)
{
    std::string ascii;
    if (!cmdTrimmedAscii(text, ascii))
        return false;
    const char* first = ascii.data();
    const char* const last = ascii.data() + ascii.size();
    if (*first == '+')
        ++first;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value, 10);
    if (error != std::errc() || end != last || value < kSplitPartsMin || value > kSplitPartsMax)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool cmdReadPositiveValue(std::u16string_view text, double& out)
{
    double value = 0.0;
    if (!cmdReadFinite(text, value) || !(value > 0.0))
        return false;
    out = value;
    return true;
}

bool cmdReadNonNegativeValue(std::u16string_view text, double& out)
{
    double value = 0.0;
    if (!cmdReadFinite(text, value) || !(value >= 0.0))
        return false;
    out = value == 0.0 ? 0.0 : value;
    return true;
}
