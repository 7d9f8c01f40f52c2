// Names as archives store them: UTF-8 with the flag, else code page 437.
#include "platform/zip/zip_bytes.h"

// Encodes UTF-16 as UTF-8, joining surrogate pairs first so that they become one four-byte
// sequence and not two of three bytes. A surrogate without its partner becomes U+FFFD, so the
// output is valid UTF-8 for any input.
std::string zipUtf8(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. Advancing i here consumes
        // the second half, which the loop would otherwise meet again as a lone surrogate.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // The shift binds tighter than the OR: 0xE9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 =
            // A9.
            out.push_back(static_cast<char>(0xC0 | c >> 6));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | c >> 12));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | c >> 18));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Decodes one sequence at a time. A bad sequence costs one U+FFFD and one byte, and decoding
// resumes at the very next byte, so a damaged lead byte does not swallow the characters behind it.
std::u16string zipFromUtf8(std::string_view bytes)
{
    std::u16string out;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start
        // a sequence.
        const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool good = extra >= 0 && i + static_cast<size_t>(extra) < bytes.size();
        for (int k = 1; good && k <= extra; ++k) {
            const auto n = static_cast<uint8_t>(bytes[i + static_cast<size_t>(k)]);
            good = (n & 0xC0) == 0x80;
            c = c << 6 | (n & 0x3F);
        }
        // The smallest value each length may encode, which refuses overlong forms: C0 AF decodes
        // to 0x2F, below 0x80, and ends as two U+FFFD. The index may be -1, so the test of good
        // has to stay in front of the lookup.
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (!good || c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        // Values above 16 bits are split into a pair: 0x1F600 less 0x10000 is 0xF600, which gives
        // D83D and DE00.
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::u16string zipFromCp437(std::string_view bytes)
{
    // Holds the upper half of the code page only, indexed by the byte less 0x80; lower bytes pass
    // through as they are, control codes included.
    static constexpr char16_t kHigh[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC,
        0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
        0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310,
        0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
        0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
        0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
        0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF,
        0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
        0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2,
        0x25A0, 0x00A0};
    std::u16string out;
    for (const char ch : bytes) {
        const auto b = static_cast<uint8_t>(ch);
        out.push_back(b < 0x80 ? b : kHigh[b - 0x80]);
    }
    return out;
}
