// The lines of an NC program as the readers take them: the file's bytes held as they are, each line
// decoded by the byte-order mark (UTF-16 either way, UTF-8) or else in the system's 8-bit code page,
// split at CR LF, LF or CR. Also the comment rule both readers follow and the report they give of
// the lines they could not read.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The largest program file read: past it, the file is refused with a clear message before it is
// read. A program is held in about its own size (its bytes as the file has them).
inline constexpr uintmax_t kCamNcMaxBytes = 256u * 1024u * 1024u;

// A program's bytes as the file holds them, after its byte-order mark, with their encoding; a line
// is decoded when it is asked for. Where every 64th line starts is kept, and the line asked for
// last, so reading the lines in order costs each line once.
class TNcProgram {
public:
    enum class TEncoding : uint8_t { Ansi, Utf8, Utf16Le, Utf16Be };

    TNcProgram() = default;
    // The bytes split at CR LF, LF or CR; a break at the very end starts no line.
    TNcProgram(std::string bytes, TEncoding encoding, size_t begin = 0);
    explicit TNcProgram(const std::vector<std::u16string>& lines);

    size_t size() const { return fCount; }
    bool empty() const { return fCount == 0; }
    std::u16string operator[](size_t line) const;
    std::vector<std::u16string> Lines() const;
    bool operator==(const std::vector<std::u16string>& lines) const { return Lines() == lines; }

private:
    static constexpr size_t kIndexStep = 64;
    size_t Width() const { return fEncoding == TEncoding::Utf16Le || fEncoding == TEncoding::Utf16Be ? 2 : 1; }
    char16_t Unit(size_t at) const;
    size_t LineEnd(size_t start) const;
    size_t NextStart(size_t end) const;

    std::string fBytes;
    TEncoding fEncoding = TEncoding::Ansi;
    size_t fBegin = 0, fEnd = 0; // the text's bytes, a last odd byte of UTF-16 left out
    size_t fCount = 0;
    std::vector<size_t> fIndex; // where lines 0, 64, 128 ... start
    mutable size_t fCursorLine = SIZE_MAX, fCursorStart = 0, fCursorEnd = 0;
};

TNcProgram camNcLinesFromBytes(std::string_view bytes);
// The same, taking the bytes over.
TNcProgram camNcProgramOfBytes(std::string bytes);
// Throws ECamError naming the file when it cannot be read, is larger than kCamNcMaxBytes or does not
// fit in memory.
TNcProgram camReadNcLines(std::u16string_view fileName);

// A comment that starts at `at` (below the line's size), as a controller reads it: "(" runs to the
// next ")", ";" to the line's end. A "(" that no ")" closes, or one inside a comment, is a fault
// that makes the controller refuse the line.
enum class TNcCommentFault : uint8_t { None, Unclosed, Nested };
struct TNcCommentEnd {
    size_t next; // where the line goes on: `at` itself when no comment starts there
    TNcCommentFault fault = TNcCommentFault::None;
};

inline TNcCommentEnd camNcAfterComment(std::u16string_view line, size_t at)
{
    if (line[at] == u';')
        return {line.size()};
    if (line[at] != u'(')
        return {at};
    const size_t close = line.find_first_of(u"()", at + 1);
    if (close == std::u16string_view::npos)
        return {line.size(), TNcCommentFault::Unclosed};
    if (line[close] == u'(')
        return {line.size(), TNcCommentFault::Nested};
    return {close + 1};
}

// Why a controller refuses a line for its comment.
std::u16string_view camNcCommentFaultText(TNcCommentFault fault);

// The line without its comments: "(...)" becomes a blank, ";" ends the line; a line whose comment
// the controller refuses keeps nothing.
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

// The most of a line's text a report keeps.
inline constexpr size_t kCamNcReportTextLength = 200;
// The lines a report keeps; the rest are counted.
inline constexpr size_t kCamNcReportKept = 256;

// A reader's report: the first kCamNcReportKept lines and the counts of all, so a program of
// millions of lines it cannot read costs no more than a few.
class TNcReport {
public:
    // AText is cut to kCamNcReportTextLength characters.
    void Add(int32_t ALineNumber, std::u16string_view AText, std::u16string AReason, bool ALostMove);
    void clear() { *this = {}; }

    // The lines kept.
    size_t size() const { return fLines.size(); }
    bool empty() const { return fLines.empty(); }
    const TNcLineReport& operator[](size_t i) const { return fLines[i]; }
    std::vector<TNcLineReport>::const_iterator begin() const { return fLines.begin(); }
    std::vector<TNcLineReport>::const_iterator end() const { return fLines.end(); }
    bool operator==(const std::vector<TNcLineReport>& lines) const { return fLines == lines; }

    // All the lines reported, and those of them that lose a move.
    uint64_t Count() const { return fCount; }
    uint64_t LostCount() const { return fLost; }

private:
    std::vector<TNcLineReport> fLines;
    uint64_t fCount = 0, fLost = 0;
};
