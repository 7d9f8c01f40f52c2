// The lines of an NC program as the readers take them: the file loaded whole, decoded by its
// byte-order mark (UTF-16 either way, UTF-8) or else in the system's 8-bit code page, and split
// at CR LF, LF or CR. Also the report both readers give of the lines they could not read.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The most a program may hold: past either, it is refused with a clear message (ECamError) before
// its lines are made, so a reader never holds more than a bounded multiple of these.
inline constexpr uintmax_t kCamNcMaxBytes = 32u * 1024u * 1024u;
inline constexpr size_t kCamNcMaxLines = 1'000'000;

// Throws ECamError past kCamNcMaxLines lines.
std::vector<std::u16string> camNcLinesFromBytes(std::string_view bytes);
// Throws ECamError naming the file when it cannot be read or is larger than kCamNcMaxBytes.
std::vector<std::u16string> camReadNcLines(std::u16string_view fileName);

// The line with its comments left out: those in parentheses (an unclosed one runs to the end of
// the line, and a blank stands in its place) and everything after ";".
std::u16string camStripNcComments(std::u16string_view AStr);

// The text with only its ASCII letters turned to small or capital letters.
std::u16string camNcLowerAscii(std::u16string_view text);
std::u16string camNcUpperAscii(std::u16string_view text);
// Whether no value is infinite or not a number: what a reader may hand to the engine.
bool camNcAllFinite(std::initializer_list<double> values);

// A program line the reader could not read as written (a word without a readable number, a move
// it could not draw): its number counted from 1 and its text.
struct TNcLineReport {
    int32_t lineNumber = 0;
    std::u16string text;
    bool operator==(const TNcLineReport&) const = default;
};

// Sets the process-wide decimal separator of the number conversion and puts the one it found
// back when it goes, also when the import ends with an exception.
class TNcSeparatorScope {
public:
    explicit TNcSeparatorScope(char16_t separator);
    ~TNcSeparatorScope();
    TNcSeparatorScope(const TNcSeparatorScope&) = delete;
    TNcSeparatorScope& operator=(const TNcSeparatorScope&) = delete;

private:
    char16_t saved;
};
