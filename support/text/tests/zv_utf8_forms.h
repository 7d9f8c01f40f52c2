// The table of UTF-8 forms at the edges of the one rule (zvUtf8Sequence): each sequence, whether it
// is well-formed and the code point it then holds. The engine's coder and the platform's are both
// tested against it.
#pragma once

#include <string_view>

struct ZvUtf8Form {
    const char* what;
    std::string_view bytes;
    bool wellFormed;
    char32_t code;
};

inline constexpr ZvUtf8Form kZvUtf8Forms[] = {
    {"the lowest two-byte form", "\xC2\x80", true, 0x80},
    {"overlong zero", "\xC0\x80", false, 0},
    {"overlong slash", "\xC0\xAF", false, 0},
    {"overlong, the highest two-byte lead", "\xC1\xBF", false, 0},
    {"the lowest three-byte form", "\xE0\xA0\x80", true, 0x800},
    {"overlong three-byte zero", "\xE0\x80\x80", false, 0},
    {"overlong three-byte form of U+07FF", "\xE0\x9F\xBF", false, 0},
    {"the last code point before the surrogates", "\xED\x9F\xBF", true, 0xD7FF},
    {"encoded high surrogate", "\xED\xA0\x80", false, 0},
    {"encoded low surrogate", "\xED\xBF\xBF", false, 0},
    {"the first code point after the surrogates", "\xEE\x80\x80", true, 0xE000},
    {"the highest basic-plane code point", "\xEF\xBF\xBF", true, 0xFFFF},
    {"the lowest four-byte form", "\xF0\x90\x80\x80", true, 0x10000},
    {"overlong four-byte form", "\xF0\x8F\xBF\xBF", false, 0},
    {"the highest code point", "\xF4\x8F\xBF\xBF", true, 0x10FFFF},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, 0},
    {"a lead beyond U+10FFFF", "\xF5\x80\x80\x80", false, 0},
    {"five-byte lead", "\xF8\x88\x80\x80\x80", false, 0},
    {"stray continuation", "\x80", false, 0},
    {"cut three-byte sequence", "\xE2\x82", false, 0},
};
