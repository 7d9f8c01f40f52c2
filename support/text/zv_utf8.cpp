// UTF-16 to UTF-8 and back.
#include "support/text/zv_utf8.h"

#include <cstdint>

namespace {

bool IsHigh(uint32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLow(uint32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

void zvAppendUtf8(std::string& out, std::u16string_view text, TZvLoneSurrogate lone)
{
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // A pair becomes one code point and its low half is consumed: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. The size is tested first so that a high surrogate at the
        // end reads nothing past it. With Keep, a lone surrogate passes both branches and gets the
        // three-byte form below.
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1]))
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
        else if ((IsHigh(c) || IsLow(c)) && lone == TZvLoneSurrogate::Replace)
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

// The lead byte's high bits give the number of continuation bytes, each of which adds six bits,
// and the finished value is judged last. Callers must test the length, not the code, because a
// valid zero byte also returns 0.
char32_t zvUtf8Sequence(std::string_view bytes, size_t& length)
{
    length = 0;
    if (bytes.empty()) return 0;
    const auto b0 = static_cast<uint8_t>(bytes[0]);
    if (b0 < 0x80) {
        length = 1;
        return b0;
    }
    size_t extra = 0;
    uint32_t code = 0;
    if ((b0 & 0xE0) == 0xC0)
        extra = 1, code = b0 & 0x1Fu;
    else if ((b0 & 0xF0) == 0xE0)
        extra = 2, code = b0 & 0x0Fu;
    else if ((b0 & 0xF8) == 0xF0)
        extra = 3, code = b0 & 0x07u;
    else
        return 0;
    // From here on all the continuation bytes are present, so the loop stays inside the view.
    if (extra >= bytes.size())
        return 0;
    for (size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<uint8_t>(bytes[k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (b & 0x3Fu);
    }
    // The least code that needs 1, 2 or 3 continuation bytes. C0 AF collects 0x2F, which is below
    // 0x80 and therefore overlong.
    constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    length = extra + 1;
    return code;
}

std::string zvToUtf8(std::u16string_view text, TZvLoneSurrogate lone)
{
    std::string out;
    out.reserve(text.size());
    zvAppendUtf8(out, text, lone);
    return out;
}

std::u16string zvFromUtf8(std::string_view bytes, size_t* malformed)
{
    std::u16string out;
    // Enough for any input: four bytes give at most two units, and a bad byte gives one.
    out.reserve(bytes.size());
    size_t bad = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        size_t length = 0;
        uint32_t code = zvUtf8Sequence(bytes.substr(i), length);
        if (length == 0) {
            out += u'\xFFFD';
            ++bad;
            // Only one byte is skipped, so a good sequence right after a broken one is still
            // found.
            ++i;
            continue;
        }
        i += length;
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    if (malformed)
        *malformed = bad;
    return out;
}
