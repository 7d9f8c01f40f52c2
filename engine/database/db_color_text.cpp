// Colour values as texts: reading a colour text, and the property and display texts of a colour.
#include "engine/base/yqlang.h"
#include "engine/database/db_color.h"
#include "engine/database/db_state.h"

#include <array>
#include <optional>

namespace {

// The colour names of indexes 1 to 9, in index order.
constexpr std::array<std::u16string_view, 9> kColorNames{
    u"red", u"yellow", u"green", u"cyan", u"blue", u"magenta", u"foreground", u"gray", u"ltgray"};
// Language keys of the display texts of indexes 1 to 9.
constexpr std::array<std::u16string_view, 9> kColorKeys{u"COLOR_RED",     u"COLOR_YELLOW", u"COLOR_GREEN",
                                                        u"COLOR_CYAN",    u"COLOR_BLUE",   u"COLOR_MAGENTA",
                                                        u"COLOR_FORE",    u"COLOR_GREY",   u"COLOR_LTGREY"};

// Folds ASCII letters only, so the comparison does not depend on a locale; other characters must
// match exactly.
char16_t FoldCase(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}

bool ColorTextIsBlank(char16_t c)
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// A decimal number as a "%d" conversion reads it: blanks, an optional sign, at least one digit.
// Moves pos past it. Values too large for 32 bits stay too large without overflowing.
std::optional<int64_t> ReadNumber(std::u16string_view text, size_t& pos)
{
    size_t i = pos;
    while (i < text.size() && ColorTextIsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    const size_t digits = i;
    int64_t value = 0;
    // Digits past the limit are still consumed, so pos ends after the whole number. The value is
    // below 2^32 before the last multiplication, so it stays under 10 * 2^32 and fits easily in 64
    // bits.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if (value < 0x100000000)
            value = value * 10 + (text[i] - u'0');
    // A sign or blanks alone are not a number; pos is then left where it was.
    if (i == digits)
        return std::nullopt;
    pos = i;
    return negative ? -value : value;
}

// Three numbers separated by commas, in the order red, green, blue; nullopt unless all three are
// there, the numbers themselves may be out of range.
std::optional<std::array<int64_t, 3>> ReadThreeNumbers(std::u16string_view text)
{
    std::array<int64_t, 3> numbers{};
    size_t pos = 0;
    for (size_t n = 0; n < numbers.size(); ++n) {
        if (n > 0) {
            // The comma must follow the digits directly, while blanks after it are skipped by
            // ReadNumber. So "255, 128, 0" is accepted.
            if (pos >= text.size() || text[pos] != u',')
                return std::nullopt;
            ++pos;
        }
        const std::optional<int64_t> number = ReadNumber(text, pos);
        if (!number)
            return std::nullopt;
        numbers[n] = *number;
    }
    return numbers;
}

void AppendDecimal(std::u16string& out, uint32_t value)
{
    // Ten digits hold the largest 32-bit value, 4294967295. They are collected lowest first and
    // appended in reverse; the do loop makes 0 give one digit.
    std::array<char16_t, 10> digits{};
    size_t n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0)
        out.push_back(digits[--n]);
}

// Red is the low byte: 0x000080FF with ", " gives "255, 128, 0". Bits above the low 24 are
// ignored.
void AppendChannels(std::u16string& out, uint32_t rgb, std::u16string_view separator)
{
    AppendDecimal(out, rgb & 0xFF);
    out += separator;
    AppendDecimal(out, rgb >> 8 & 0xFF);
    out += separator;
    AppendDecimal(out, rgb >> 16 & 0xFF);
}

} // namespace

bool dbColorFromText(uint32_t& color, std::u16string_view text, bool allowByLayer)
{
    if (EqualNoCase(text, u"ByLayer") || text == u"256") {
        if (!allowByLayer)
            return false;
        color = kDbColorByLayer;
        return true;
    }
    if (EqualNoCase(text, u"ByBlock") || text == u"0") {
        if (!allowByLayer)
            return false;
        color = kDbColorByBlock;
        return true;
    }
    for (size_t i = 0; i < kColorNames.size(); ++i) {
        if (EqualNoCase(text, kColorNames[i])) {
            // The names start at index 1, so "red" at position 0 becomes 0x80000001.
            color = kDbColorSpecial | static_cast<uint32_t>(i + 1);
            return true;
        }
    }
    // Must come before the single index, since ReadNumber stops at the comma and "12,0,0" would be
    // taken as index 12. For the same reason a channel out of range fails at once: "10,300,0" must
    // not become index 10.
    if (const auto rgb = ReadThreeNumbers(text)) {
        for (const int64_t channel : *rgb)
            if (channel < 0 || channel > 255)
                return false;
        color = dbRgb(static_cast<uint32_t>((*rgb)[0]), static_cast<uint32_t>((*rgb)[1]),
                      static_cast<uint32_t>((*rgb)[2]));
        return true;
    }
    size_t pos = 0;
    const std::optional<int64_t> index = ReadNumber(text, pos);
    // By block and by layer are handled above, so 0 and 256 are refused here, as in " 0", which
    // does not match the exact text "0".
    if (!index || *index < 1 || *index > 255)
        return false;
    color = kDbColorSpecial | static_cast<uint32_t>(*index);
    return true;
}

// RGB values, palette indexes, ByBlock and ByLayer give texts that dbColorFromText reads back, the
// last two only with allowByLayer. Index 7 is written as "7", not by name. The other references,
// 257 and up, leave the buffer empty.
void dbColorToText(std::u16string& buffer, uint32_t color)
{
    buffer.clear();
    if (!dbColorIsSpecial(color)) {
        AppendChannels(buffer, color, u", ");
        return;
    }
    const uint32_t which = color & kDbColorSpecialMask;
    if (which == CAD_COLOR_BYBLOCK)
        buffer = u"ByBlock";
    else if (which == CAD_COLOR_BYLAYER)
        buffer = u"ByLayer";
    else if (which < kDbPaletteSize)
        AppendDecimal(buffer, which);
}

std::u16string_view dbColorToDisplayText(uint32_t color)
{
    // The text lives in the shared state so that the returned view outlasts this function. The
    // next call overwrites it, so a caller that needs two texts must copy the first.
    std::u16string& text = dbState().colorDisplayText;
    text.clear();
    if (!dbColorIsSpecial(color)) {
        AppendChannels(text, color, u",");
        return text;
    }
    const uint32_t which = color & kDbColorSpecialMask;
    if (which == CAD_COLOR_BYLAYER)
        text = yqLangText(u"PROP_BYLAYER");
    else if (which == CAD_COLOR_BYBLOCK)
        text = yqLangText(u"PROP_BYBLOCK");
    else if (which == kDbColorIndexByColor)
        text = yqLangText(u"COLOR_BYCOLOR");
    else if (which == CAD_COLOR_WIPEOUT)
        text = yqLangText(u"COLOR_BACKG");
    else if (which <= kColorKeys.size())
        text = yqLangText(kColorKeys[which - 1]);
    else
        AppendDecimal(text, which);
    return text;
}
