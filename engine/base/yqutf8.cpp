// UTF-8 to and from UTF-16.
#include "engine/base/yqutf8.h"

#include "support/text/zv_utf8.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Decodes bytes (stopping at a zero byte), skipping malformed ones, and hands each UTF-16 character
// (one or two units) to put, which answers false to stop.
template <class Put> void DecodeUtf8(std::string_view utf8, Put put)
{
    // Without a zero byte find gives npos, the largest size_t, so min falls back to the full size.
    const size_t len = std::min(utf8.size(), utf8.find('\0'));
    size_t i = 0;
    while (i < len) {
        size_t used = 0;
        const char32_t c = zvUtf8Sequence(utf8.substr(i, len - i), used);
        if (used == 0) {
            // Only one byte is dropped, so decoding picks up again at the next good sequence: C0
            // 80 41 loses two bytes and still gives 'A'.
            ++i;
            continue;
        }
        // A second unit of 0 tells put there is none, which is unambiguous because a low surrogate
        // is at least 0xDC00. U+1F600 leaves 0xF600 after the subtraction: 0x3D and 0x200, hence
        // D83D DE00.
        const bool more = c < 0x10000 ? put(static_cast<char16_t>(c), 0)
                                      : put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                            static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        if (!more)
            return;
        i += used;
    }
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Encodes text and hands each character's bytes to put, which answers false to stop.
template <class Put> void EncodeUtf8(std::u16string_view text, Put put)
{
    // A zero unit does not end the text here: it is written as a zero byte, where DecodeUtf8 would
    // stop.
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t c = text[i];
        char bytes[4];
        size_t m;
        if (c < 0x80) {
            bytes[0] = static_cast<char>(c);
            m = 1;
        } else if (c < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
            m = 2;
        } else if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
            const uint32_t cp = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            bytes[0] = static_cast<char>(0xF0 | (cp >> 18));
            bytes[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            bytes[3] = static_cast<char>(0x80 | (cp & 0x3F));
            m = 4;
        } else {
            // A lone surrogate has no UTF-8: it is written as U+FFFD, which reads back.
            const uint32_t cp = IsHighSurrogate(text[i]) || IsLowSurrogate(text[i]) ? 0xFFFD : c;
            bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
            bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
            m = 3;
        }
        if (!put(std::string_view(bytes, m)))
            return;
        // Four bytes come only from a surrogate pair, so the low half must be stepped over too or
        // it would be encoded again as a lone surrogate.
        if (m == 4)
            ++i;
    }
}

} // namespace

size_t yqUtf8ToWide(std::string_view utf8, std::span<char16_t> dest)
{
    if (dest.empty())
        return 0;
    const size_t limit = dest.size() - 1;
    size_t count = 0;
    DecodeUtf8(utf8, [&](char16_t a, char16_t b) {
        const size_t m = b ? 2 : 1;
        // A pair goes in whole or not at all, and decoding ends there. With room for 3 units, 'A'
        // followed by U+1F600 needs 1 + 2 > 2, so only 'A' is kept.
        if (count + m > limit)
            return false;
        dest[count++] = a;
        if (b)
            dest[count++] = b;
        return true;
    });
    dest[count] = 0;
    return count;
}

size_t yqUtf8UnitsToWide(std::span<const char16_t> source, std::span<char16_t> dest)
{
    std::string bytes;
    // The limit counts bytes taken, not units produced: for a dest of 4, three two-byte characters
    // are cut to four bytes and give two units.
    const size_t take = std::min(source.size(), dest.size());
    for (size_t i = 0; i < take; ++i) {
        const char b = static_cast<char>(source[i] & 0xFF);
        if (b == 0)
            break;
        bytes += b;
    }
    return yqUtf8ToWide(bytes, dest);
}

size_t yqWideToUtf8(std::u16string_view text, std::span<char> dest)
{
    if (dest.empty())
        return 0;
    const size_t limit = dest.size() - 1;
    size_t count = 0;
    EncodeUtf8(text, [&](std::string_view bytes) {
        if (count + bytes.size() > limit)
            return false;
        std::copy(bytes.begin(), bytes.end(), dest.begin() + static_cast<std::ptrdiff_t>(count));
        count += bytes.size();
        return true;
    });
    dest[count] = 0;
    return count;
}

size_t yqWideToUtf8Units(std::span<char16_t> dest, std::u16string_view text)
{
    if (dest.size() < 3)
        return 0;
    // As large as dest, so count is at most dest.size() - 1 and the terminator below stays in
    // range.
    std::vector<char> bytes(dest.size());
    const size_t count = yqWideToUtf8(text, bytes);
    if (count == 0)
        return 0;
    // Going through uint8_t keeps bytes from 0x80 up positive where char is signed; otherwise C3
    // would be stored as FFC3.
    for (size_t i = 0; i < count; ++i)
        dest[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[i]));
    dest[count] = 0;
    return count;
}

std::u16string yqUtf8ToWide(std::string_view utf8)
{
    std::u16string text;
    DecodeUtf8(utf8, [&](char16_t a, char16_t b) {
        text += a;
        if (b)
            text += b;
        return true;
    });
    return text;
}

std::string yqWideToUtf8(std::u16string_view text)
{
    std::string bytes;
    EncodeUtf8(text, [&](std::string_view b) {
        bytes += b;
        return true;
    });
    return bytes;
}

std::u16string_view yqCutUnits(std::u16string_view text, size_t max)
{
    if (text.size() <= max)
        return text;
    size_t n = max;
    // The text is longer than max here, so text[n] exists. A pair cut by max = 1 leaves an empty
    // view.
    if (n > 0 && IsHighSurrogate(text[n - 1]) && IsLowSurrogate(text[n]))
        --n;
    return text.substr(0, n);
}

char32_t yqUtf8Step(const unsigned char* p, size_t n, size_t& used)
{
    const char32_t c = zvUtf8Sequence(std::string_view(reinterpret_cast<const char*>(p), n), used);
    if (used != 0)
        return c;
    // At least one byte is always reported as used, which keeps the loop of yqUtf8ToUtf16 moving
    // forward.
    used = 1;
    return p[0];
}

void yqAppendCodePoint(std::u16string& text, char32_t c)
{
    if (c < 0x10000) {
        text += static_cast<char16_t>(c);
        return;
    }
    // Expects c to be at most 0x10FFFF, which gives DBFF DFFF; a larger value would push the first
    // unit out of the high surrogate range.
    c -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (c >> 10));
    text += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

std::u16string yqUtf8ToUtf16(std::string_view bytes)
{
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, four bytes give two.
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0;
    // Runs over the whole size, so a zero byte becomes U+0000 instead of ending the text as in
    // yqUtf8ToWide.
    while (i < bytes.size()) {
        size_t used = 1;
        yqAppendCodePoint(out, yqUtf8Step(p + i, bytes.size() - i, used));
        i += used;
    }
    return out;
}
