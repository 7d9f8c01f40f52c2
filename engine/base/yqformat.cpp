// Real numbers as text, built on std::to_chars, which rounds the exact binary value of the double
// as printf does but depends on no locale.
#include "engine/base/yqformat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

std::string NonFinite(double value)
{
    if (std::isnan(value))
        return "nan";
    return value < 0 ? "-inf" : "inf";
}

std::string ToChars(double value, std::chars_format format, int precision)
{
    // The longest fixed text of a double: 309 integer digits, a sign, a point and 8 decimals.
    std::array<char, 400> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    if (result.ec != std::errc())
        return {};
    return std::string(buffer.data(), result.ptr);
}

// The exponent gets at least three digits ("1.5E+003"), as the engine has always written it.
void WidenExponent(std::string& text, char letter)
{
    const size_t e = text.find('e');
    if (e == std::string::npos)
        return;
    text[e] = letter;
    const size_t digits = text.size() - (e + 2);
    if (digits < 3)
        text.insert(e + 2, 3 - digits, '0');
}

std::string FormatNarrow(double value, int decimals, bool trim, bool keepPointZero, char letter, char separator)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    if (decimals <= 0)
        return ToChars(std::round(value) + 0.0, std::chars_format::fixed, 0);
    decimals = std::min(decimals, kFormatMaxDecimals);
    std::string text;
    if (letter == 'E' || letter == 'e') {
        text = ToChars(value, std::chars_format::scientific, decimals);
        WidenExponent(text, letter);
    } else {
        text = ToChars(value, std::chars_format::fixed, decimals);
        if (trim) {
            size_t end = text.size();
            while (end > 1 && text[end - 1] == '0')
                --end;
            text.resize(end);
            if (text.back() == '.') {
                if (keepPointZero)
                    text += '0';
                else
                    text.pop_back();
            }
        }
    }
    for (char& c : text)
        if (c == '.' || c == ',')
            c = separator;
    return text;
}

} // namespace

std::u16string yqFormatReal(double value, int decimals, bool trim, bool keepPointZero, char16_t letter,
                            char16_t separator)
{
    // Only the letters 'E' and 'e' choose the exponent form.
    const char narrowLetter = letter == u'E' ? 'E' : letter == u'e' ? 'e' : 'f';
    const std::string text = FormatNarrow(value, decimals, trim, keepPointZero, narrowLetter, '.');
    std::u16string wide;
    wide.reserve(text.size());
    for (const char c : text)
        wide += c == '.' ? separator : static_cast<char16_t>(c);
    return wide;
}

std::u16string yqFormatRealTrim(double value, int decimals)
{
    return yqFormatReal(value, decimals, true, true, u'f', u'.');
}

std::string yqFormatRealA(double value, int decimals)
{
    return FormatNarrow(value, decimals, true, true, 'f', '.');
}

void yqTrimRight(std::u16string& text)
{
    const size_t end = text.find_last_not_of(u' ');
    text.resize(end == std::u16string::npos ? 0 : end + 1);
}
