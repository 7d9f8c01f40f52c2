// Real numbers as text with the engine's own rules (the same characters on every platform), and
// trimming trailing blanks.
#pragma once

#include <string>

inline constexpr int kFormatMaxDecimals = 8;

// decimals 0 (or below): the value rounded half away from zero, as an integer of any size.
// Otherwise fixed notation ('f') or a mantissa with an exponent of a sign and at least three
// digits ('E', 'e') with at most 8 decimals. trim removes the trailing zeros of fixed notation,
// and the point left at the end too unless keepPointZero keeps ".0". Every '.' and ',' becomes
// separator. Not-a-number and infinities are "nan", "inf" and "-inf".
std::u16string yqFormatReal(double value, int decimals, bool trim, bool keepPointZero, char16_t letter,
                            char16_t separator);
// Trimmed, keeping ".0", fixed notation with a '.'.
std::u16string yqFormatRealTrim(double value, int decimals);
// The 8-bit form of yqFormatRealTrim.
std::string yqFormatRealA(double value, int decimals);

// Removes trailing blanks (code 32 only).
void yqTrimRight(std::u16string& text);
