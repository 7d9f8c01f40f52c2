// Character classes of UTF-16 text that the editor needs: surrogate halves, word characters and
// the letter case that find ignores.
#pragma once

constexpr bool EdIsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool EdIsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Letters, digits, '_' and every character from Latin-1's letters on.
constexpr bool EdIsWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
        || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && !EdIsHighSurrogate(c) && !EdIsLowSurrogate(c));
}

// The small letter of ASCII, Latin-1, Greek and Cyrillic capitals; other characters as they are.
constexpr char16_t EdFoldCase(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 0x20);
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 0x50);
    return c;
}
