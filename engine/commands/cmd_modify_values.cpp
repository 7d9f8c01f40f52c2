// Reading the modify commands' typed values.
#include "engine/commands/cmd_modify_values.h"

#include "engine/database/db_block_edit.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

// The text without the blanks around it and a leading '+', as ASCII; false when a unit is no
// ASCII character or no character is left.
bool cmdNumberText(std::u16string_view text, std::string& out)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // std::from_chars takes no leading plus, so one is dropped here. A second one, as in "++5", or
    // a blank after it, as in "+ 5", stays and makes the read fail.
    if (!text.empty() && text.front() == u'+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    out.clear();
    for (const char16_t c : text) {
        // Tested before the narrowing cast, which could otherwise turn a foreign character into a
        // digit: U+0135 would become 0x35, the character '5'.
        if (c > 0x7F)
            return false;
        out.push_back(static_cast<char>(c));
    }
    return true;
}

// One number of the type and nothing else.
template <class Number, class... Format> bool cmdReadWhole(std::u16string_view text, Number& out, Format... format)
{
    std::string ascii;
    if (!cmdNumberText(text, ascii))
        return false;
    Number value{};
    // The extra argument is the base for integers and the chars_format for reals.
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, format...);
    // A number followed by anything else, such as "12abc", stops before the end and is refused; a
    // value too large for the type comes back as an error.
    if (error != std::errc() || end != ascii.data() + ascii.size())
        return false;
    out = value;
    return true;
}

bool cmdReadFinite(std::u16string_view text, double& out)
{
    double value = 0.0;
    // std::from_chars also reads "inf" and "nan", which the finite test turns away.
    if (!cmdReadWhole(text, value, std::chars_format::general) || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

} // namespace

bool cmdReadSplitParts(std::u16string_view text, int32_t& out)
{
    int64_t value = 0;
    // The range is checked on the 64-bit value, before it is narrowed to 32 bits.
    if (!cmdReadWhole(text, value, 10) || value < kSplitPartsMin || value > kSplitPartsMax)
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
    // "-0" passes the test above as negative zero and is stored as plain zero.
    out = value == 0.0 ? 0.0 : value;
    return true;
}
