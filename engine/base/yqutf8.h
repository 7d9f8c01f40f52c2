// The engine's UTF-8 coder, to and from UTF-16, by the one rule of what UTF-8 is (zvUtf8Sequence
// in support/text: overlong forms, encoded surrogates and code points past U+10FFFF are errors). A
// surrogate pair is one four-byte sequence, a lone surrogate U+FFFD. The yqUtf8ToWide family skips
// malformed bytes without output; yqUtf8Step and yqUtf8ToUtf16 read them as Latin-1 (text files,
// which may be 8-bit text of another encoding).
// Destinations hold n units or bytes, terminator included.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Decodes the bytes up to the first zero byte into at most n - 1 units and a terminator;
// returns the units written (0 and nothing written when n is 0).
size_t yqUtf8ToWide(std::string_view utf8, std::span<char16_t> dest);
// Like yqUtf8ToWide for at most n bytes held one per unit in the low byte of the source units.
size_t yqUtf8UnitsToWide(std::span<const char16_t> source, std::span<char16_t> dest);

// Encodes into at most n - 1 bytes and a terminator, stopping at the first character that does
// not fit; returns the bytes written, terminator not counted.
size_t yqWideToUtf8(std::u16string_view text, std::span<char> dest);
// Encodes as yqWideToUtf8 with n = dest.size() and stores each byte in one unit, then a
// terminator; with n below 3, or nothing encoded, returns 0 and leaves dest untouched.
size_t yqWideToUtf8Units(std::span<char16_t> dest, std::u16string_view text);

// The same rules without a size limit.
std::u16string yqUtf8ToWide(std::string_view utf8);
std::string yqWideToUtf8(std::u16string_view text);

// Decodes the code point at the start of p (n bytes, n > 0) and sets used. Bytes that do not
// form well-formed UTF-8 are taken one by one as the character of the same code, so 8-bit text
// in another encoding still comes through as its Latin-1 reading; an overlong form never becomes
// the character it would smuggle in (C0 80 is the two characters U+00C0 U+0080, not a zero).
char32_t yqUtf8Step(const unsigned char* p, size_t n, size_t& used);
std::u16string yqUtf8ToUtf16(std::string_view bytes);
// Appends one code point, as a surrogate pair above U+FFFF.
void yqAppendCodePoint(std::u16string& text, char32_t c);

// The first units of a text, at most max of them, cut at a character boundary: a surrogate pair
// that the limit would split is left out whole.
std::u16string_view yqCutUnits(std::u16string_view text, size_t max);
