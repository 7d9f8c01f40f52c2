// The display string of a text: percent codes, "\U+" Unicode codes and "\M+" double-byte codes
// expanded; the rule every engine-drawn text uses.
#include "engine/entities/ent_text.h"

#include "engine/base/yqcodepage.h"

#include <array>
#include <optional>
#include <string>

namespace {

constexpr char16_t kTextDiameterSign = 0x2205;
constexpr char16_t kTextDegreeSign = 0x00B0;
constexpr char16_t kTextPlusMinusSign = 0x00B1;

// Double-byte tables of the "\M+" codes by the digit after the "+".
constexpr int32_t kTextMbcsJapanese = 13;
constexpr int32_t kTextMbcsKorean = 14;
constexpr int32_t kTextMbcsChineseSimple = 15;
constexpr int32_t kTextMbcsChineseTraditional = 16;

std::optional<uint32_t> TextHexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return std::nullopt;
}

bool TextIsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The leading hexadecimal digits of the field, at least one; nothing when the field starts with
// none. The same in every build, whatever the width of the C library's wide characters.
std::optional<uint32_t> TextReadHex(std::u16string_view field)
{
    uint32_t value = 0;
    size_t digits = 0;
    for (const char16_t c : field) {
        const std::optional<uint32_t> d = TextHexDigit(c);
        if (!d)
            break;
        value = value * 16 + *d;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

// "%%" and a third character at i; the output character (0 for none) and the count consumed, or
// nothing when the code is not one.
struct TextCodeResult {
    char16_t out = 0;
    bool emits = false;
    size_t consumed = 0;
};

std::optional<TextCodeResult> TextPercentCode(std::u16string_view s, size_t i)
{
    if (s[i] != u'%' || s[i + 1] != u'%')
        return std::nullopt;
    const size_t n = s.size();
    const char16_t c = s[i + 2];
    switch (c) {
    case u'%':
        return TextCodeResult{u'%', true, 3};
    case u'c':
    case u'C':
        return TextCodeResult{kTextDiameterSign, true, 3};
    case u'd':
    case u'D':
        return TextCodeResult{kTextDegreeSign, true, 3};
    case u'p':
    case u'P':
        return TextCodeResult{kTextPlusMinusSign, true, 3};
    case u'o':
    case u'O':
    case u'u':
    case u'U':
        // Over- and underline switches: a single-line text draws no lines.
        return TextCodeResult{0, false, 3};
    case u'0':
    case u'1':
    case u'2':
        if (i + 4 < n && TextIsDigit(s[i + 3]) && TextIsDigit(s[i + 4])) {
            const int v = (c - u'0') * 100 + (s[i + 3] - u'0') * 10 + (s[i + 4] - u'0');
            if (v >= 1 && v <= 255)
                return TextCodeResult{static_cast<char16_t>(v), true, 5};
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<char16_t> TextUnicodeCode(std::u16string_view s, size_t i)
{
    if (s.size() < i + 7 || s.substr(i, 3) != u"\\U+")
        return std::nullopt;
    const std::optional<uint32_t> v = TextReadHex(s.substr(i + 3, 4));
    // A zero would end the display string there: such a code stays as typed.
    if (!v || *v == 0)
        return std::nullopt;
    return static_cast<char16_t>(*v);
}

int32_t TextMbcsTable(uint32_t digit)
{
    switch (digit) {
    case 1:
        return kTextMbcsJapanese;
    case 3:
    case 4:
        return kTextMbcsChineseSimple;
    case 5:
        return kTextMbcsKorean;
    default:
        return kTextMbcsChineseTraditional;
    }
}

std::optional<char16_t> TextMbcsCode(std::u16string_view s, size_t i)
{
    if (s.size() < i + 8 || s.substr(i, 3) != u"\\M+")
        return std::nullopt;
    if (!TextIsDigit(s[i + 3]))
        return std::nullopt;
    const std::optional<uint32_t> hi = TextReadHex(s.substr(i + 4, 2));
    const std::optional<uint32_t> lo = TextReadHex(s.substr(i + 6, 2));
    if (!hi || !lo)
        return std::nullopt;
    const std::array<char, 2> bytes{static_cast<char>(*hi), static_cast<char>(*lo)};
    std::array<char16_t, 4> wide{};
    const size_t count = yqMultiByteToWide(std::string_view(bytes.data(), bytes.size()),
                                           TextMbcsTable(static_cast<uint32_t>(s[i + 3] - u'0')), wide);
    // A pair the table lacks converts to nothing: the code stays as typed rather than ending the
    // display string.
    if (count == 0 || wide[0] == 0)
        return std::nullopt;
    return wide[0];
}

} // namespace

std::u16string entExpandTextCodes(std::u16string_view s)
{
    std::u16string out;
    const size_t n = s.size();
    size_t i = 0;
    while (i < n && out.size() < kTextDisplayMax) {
        if (i + 2 < n) {
            if (const std::optional<TextCodeResult> pc = TextPercentCode(s, i)) {
                if (pc->emits)
                    out.push_back(pc->out);
                i += pc->consumed;
                continue;
            }
            if (const std::optional<char16_t> u = TextUnicodeCode(s, i)) {
                out.push_back(*u);
                i += 7;
                continue;
            }
            if (const std::optional<char16_t> m = TextMbcsCode(s, i)) {
                out.push_back(*m);
                i += 8;
                continue;
            }
        }
        out.push_back(s[i]);
        ++i;
    }
    return out;
}
