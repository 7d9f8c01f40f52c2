// The NC program text shown beside the drawing when a program is opened from the folder tree:
// read with a bound on its size, in the system's code page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A program is shown up to this many bytes; the rest of a longer file is left out, and a line
// says so.
inline constexpr size_t kKsNcTextMaxBytes = 8 * 1024 * 1024;
inline constexpr char16_t kKsNcTextCutNote[] = u"\r\n(... the rest of the program is not shown)";

// The text of the program's bytes: at most kKsNcTextMaxBytes of them, followed by the note when
// there were more.
std::u16string ksNcTextFromBytes(std::string_view bytes);
// The text of the program file: no more than kKsNcTextMaxBytes and one byte are read, whatever
// its size; empty when it cannot be read.
std::u16string ksReadNcText(std::u16string_view fileName);
// The text with every bare LF made CR LF: an edit control shows a line break only as CR LF.
std::u16string ksTextWithCrLf(std::u16string_view text);
