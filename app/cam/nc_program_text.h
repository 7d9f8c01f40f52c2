// The lines of an NC program as the readers take them: the file loaded whole, decoded by its
// byte-order mark (UTF-16 either way, UTF-8) or else in the system's 8-bit code page, and split
// at CR LF, LF or CR, held as one text with the start of every line. Also the report both readers
// give of the lines they could not read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The largest program file read: past it, the file is refused with a clear message before it is
// read. A program is held in about twice its size (its text in UTF-16 and where each line starts).
inline constexpr uintmax_t kCamNcMaxBytes = 256u * 1024u * 1024u;

// A program's text and where each of its lines starts: about the program's own size in memory.
class TNcProgram {
public:
    TNcProgram() = default;
    // The text split at CR LF, LF or CR; a break at the very end starts no line.
    explicit TNcProgram(std::u16string text);
    explicit TNcProgram(const std::vector<std::u16string>& lines);

    size_t size() const { return fStarts.size(); }
    bool empty() const { return fStarts.empty(); }
    std::u16string_view operator[](size_t line) const;
    std::vector<std::u16string> Lines() const;
    bool operator==(const std::vector<std::u16string>& lines) const { return Lines() == lines; }

private:
    std::u16string fText;
    std::vector<size_t> fStarts;
};

TNcProgram camNcLinesFromBytes(std::string_view bytes);
// Throws ECamError naming the file when it cannot be read, is larger than kCamNcMaxBytes or does not
// fit in memory.
TNcProgram camReadNcLines(std::u16string_view fileName);

// Where the line goes on after the comment that starts at `at` (below its size): past the ")" of a
// "(" (the line's end when none closes it), the line's end for ";"; `at` itself when no comment
// starts there.
inline size_t camNcAfterComment(std::u16string_view line, size_t at)
{
    if (line[at] == u';')
        return line.size();
    if (line[at] != u'(')
        return at;
    const size_t close = line.find(u')', at + 1);
    return close == std::u16string_view::npos ? line.size() : close + 1;
}

// The line without its comments: "(...)" becomes a blank, ";" ends the line.
std::u16string camStripNcComments(std::u16string_view AStr);

// The text with only its ASCII letters turned to small letters.
std::u16string camNcLowerAscii(std::u16string_view text);

// A program line the reader could not read as written (a word without a readable number, a word
// it does not draw, a move it could not draw): its number counted from 1, its text, why, and
// whether a move went missing with it.
struct TNcLineReport {
    int32_t lineNumber = 0;
    std::u16string text;
    std::u16string reason;
    bool lostMove = false;
    bool operator==(const TNcLineReport&) const = default;
};
