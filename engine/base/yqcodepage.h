// 8-bit text in a code page to UTF-16, and UTF-16 to the system's ANSI code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Table numbers: 0 the system's ANSI code page; 1 to 8 Windows code pages 1250 to 1257; 9 code
// page 862; 10 Latin keyboard text read as Hebrew letters; 11 code page 874; 13 to 16 code pages
// 932, 936, 949 and 950. The text ends at its first zero byte. dest receives at most n - 1 units
// and a terminator; returns the units written, 0 for an unknown table or a failed conversion.
size_t yqMultiByteToWide(std::string_view text, int32_t table, std::span<char16_t> dest);

// The platform's conversion of the system's ANSI code page, with the same rules (in win32/ for
// Windows; elsewhere the ANSI code page is 1252).
size_t yqAnsiToWide(std::string_view text, std::span<char16_t> dest);
// UTF-16 text in the system's ANSI code page, at most maxBytes bytes; a character the code page
// lacks becomes '?'. Implemented beside yqAnsiToWide.
std::string yqWideToAnsi(std::u16string_view text, size_t maxBytes);
