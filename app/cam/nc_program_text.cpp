/*
 * Loads an NC program and hands out its lines as UTF-16 text on demand. camReadNcLines gathers the
 * file's bytes under a size bound, camNcProgramOfBytes picks the encoding from the first bytes,
 * and the TNcProgram constructor walks the text once to count lines and index their starts.
 * operator[] later decodes one line, walking from the index or from the line last asked for; that
 * cursor changes inside a const method, so threads sharing a program must take turns. Comment
 * stripping and the capped report stand apart from this path.
 */
#include "app/cam/nc_program_text.h"

#include "app/cam/cam_output.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_platform.h"
#include "platform/dataset/dsvalue.h"

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace {

bool NcAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; });
}

} // namespace

TNcProgram::TNcProgram(std::string bytes, TEncoding encoding, size_t begin)
    : fBytes(std::move(bytes)), fEncoding(encoding), fBegin(std::min(begin, fBytes.size()))
{
    // Unit reads two bytes at a time in UTF-16, so the end must lie a whole number of units after
    // fBegin. With a 2-byte mark and 5 bytes of text, the size is 7 and fEnd becomes 7 - 5 % 2 =
    // 6.
    fEnd = fBytes.size() - (fBytes.size() - fBegin) % Width();
    for (size_t start = fBegin; start < fEnd; start = NextStart(LineEnd(start))) {
        if (fCount % kIndexStep == 0)
            fIndex.push_back(start);
        ++fCount;
    }
}

TNcProgram::TNcProgram(const std::vector<std::u16string>& lines) : fEncoding(TEncoding::Utf16Le)
{
    size_t size = 0;
    for (const std::u16string& line : lines)
        size += 2 * (line.size() + 1);
    std::string bytes;
    bytes.reserve(size);
    for (const std::u16string& line : lines) {
        for (const char16_t c : line) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        // The length is given because the literal holds a zero byte that would otherwise end it.
        // Every line gets a break, the last too, so an empty last line survives: "A" and "" come
        // back as two lines. A line that itself holds a break is split there.
        bytes.append("\n\0", 2);
    }
    *this = TNcProgram(std::move(bytes), TEncoding::Utf16Le);
}

char16_t TNcProgram::Unit(size_t at) const
{
    const auto first = static_cast<uint8_t>(fBytes[at]);
    if (fEncoding == TEncoding::Utf16Le)
        return static_cast<char16_t>(static_cast<uint8_t>(fBytes[at + 1]) << 8 | first);
    if (fEncoding == TEncoding::Utf16Be)
        return static_cast<char16_t>(first << 8 | static_cast<uint8_t>(fBytes[at + 1]));
    return first;
}

size_t TNcProgram::LineEnd(size_t start) const
{
    // Single bytes can be searched in UTF-8 because its multi-byte sequences use only bytes from
    // 0x80 up. UTF-16 has to go unit by unit: a byte search would take half of U+010A for a line
    // feed.
    if (Width() == 1) {
        const size_t end = std::string_view(fBytes).substr(0, fEnd).find_first_of("\r\n", start);
        return end == std::string_view::npos ? fEnd : end;
    }
    size_t at = start;
    while (at < fEnd && Unit(at) != u'\r' && Unit(at) != u'\n')
        at += 2;
    return at;
}

size_t TNcProgram::NextStart(size_t end) const
{
    if (end >= fEnd)
        return fEnd;
    const size_t next = end + Width();
    // CR LF counts as one break; a CR followed by anything else, or by the end of the text, is a
    // break by itself.
    return Unit(end) == u'\r' && next < fEnd && Unit(next) == u'\n' ? next + Width() : next;
}

std::u16string TNcProgram::operator[](size_t line) const
{
    if (line != fCursorLine) {
        size_t at = fIndex[line / kIndexStep], from = line - line % kIndexStep;
        if (fCursorLine != SIZE_MAX && fCursorLine < line && fCursorLine >= from) {
            at = NextStart(fCursorEnd);
            from = fCursorLine + 1;
        }
        for (; from < line; ++from)
            at = NextStart(LineEnd(at));
        fCursorLine = line;
        fCursorStart = at;
        fCursorEnd = LineEnd(at);
    }
    const std::string_view bytes = std::string_view(fBytes).substr(fCursorStart, fCursorEnd - fCursorStart);
    if (Width() == 2) {
        std::u16string text(bytes.size() / 2, u'\0');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = Unit(fCursorStart + 2 * i);
        return text;
    }
    // Pure ASCII widens byte by byte to the same text, which spares most plain lines a call to the
    // decoder.
    if (NcAscii(bytes))
        return std::u16string(bytes.begin(), bytes.end());
    return fEncoding == TEncoding::Utf8 ? DsFromUtf8(bytes) : ksFromAnsi(bytes);
}

std::vector<std::u16string> TNcProgram::Lines() const
{
    std::vector<std::u16string> lines;
    lines.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        lines.push_back((*this)[i]);
    return lines;
}

TNcProgram camNcLinesFromBytes(std::string_view bytes)
{
    return camNcProgramOfBytes(std::string(bytes));
}

TNcProgram camNcProgramOfBytes(std::string bytes)
{
    using E = TNcProgram::TEncoding;
    // The view looks into bytes, so it must not be used once they are moved; each branch returns
    // at once. Bytes without a mark are taken as Ansi, even if they would be valid UTF-8.
    const std::string_view view(bytes);
    if (view.starts_with("\xFF\xFE"))
        return TNcProgram(std::move(bytes), E::Utf16Le, 2);
    if (view.starts_with("\xFE\xFF"))
        return TNcProgram(std::move(bytes), E::Utf16Be, 2);
    if (view.starts_with("\xEF\xBB\xBF"))
        return TNcProgram(std::move(bytes), E::Utf8, 3);
    return TNcProgram(std::move(bytes), E::Ansi);
}

TNcProgram camReadNcLines(std::u16string_view fileName)
{
    const std::filesystem::path path{std::u16string(fileName)};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ECamError(u"The NC program " + std::u16string(fileName) + u" cannot be opened.");
    const auto tooLarge = [&] {
        throw ECamError(u"The NC program " + std::u16string(fileName) + u" is larger than " +
                        cuIntToStr(static_cast<int32_t>(kCamNcMaxBytes / (1024 * 1024))) +
                        u" MB, more than a program may have. Nothing was read.");
    };
    try {
        // The file's size, when it tells one, is checked and taken at once; the reading goes on to
        // its end, and no further than the bound whatever the size said.
        std::error_code error;
        // The error_code form does not throw: a path whose size cannot be told is still read, with
        // the check in the loop as its bound.
        const uintmax_t size = std::filesystem::file_size(path, error);
        if (!error && size > kCamNcMaxBytes)
            tooLarge();
        std::string bytes;
        if (!error)
            bytes.reserve(static_cast<size_t>(size));
        std::array<char, 1 << 16> chunk{};
        // The last, partial read fails but still delivers bytes, which gcount tells. A file of
        // 70,000 bytes gives 65,536, then 4,464, then nothing, which ends the loop.
        while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
            bytes.append(chunk.data(), static_cast<size_t>(in.gcount()));
            if (bytes.size() > kCamNcMaxBytes)
                tooLarge();
        }
        // Reaching the end also leaves the stream failed, so only bad() marks a real read error
        // here.
        if (in.bad())
            throw ECamError(u"The NC program " + std::u16string(fileName) + u" cannot be read.");
        return camNcProgramOfBytes(std::move(bytes));
    } catch (const std::bad_alloc&) {
        throw ECamError(u"The NC program " + std::u16string(fileName) +
                        u" is larger than the memory there is to read it. Nothing was read.");
    }
}

std::u16string_view camNcCommentFaultText(TNcCommentFault fault)
{
    switch (fault) {
    case TNcCommentFault::Unclosed:
        return u"a comment \"(\" that no \")\" closes: the line is not read";
    case TNcCommentFault::Nested:
        return u"a \"(\" inside a comment: the line is not read";
    case TNcCommentFault::None:
        break;
    }
    return {};
}

std::u16string camStripNcComments(std::u16string_view AStr)
{
    std::u16string rest;
    rest.reserve(AStr.size());
    for (size_t i = 0; i < AStr.size();) {
        // A fault drops even the words already copied, so the result looks like that of a blank
        // line; a caller that wants the reason has to ask camNcAfterComment. Otherwise "G1(cut)X5"
        // becomes "G1 X5".
        const TNcCommentEnd comment = camNcAfterComment(AStr, i);
        if (comment.fault != TNcCommentFault::None)
            return {};
        if (comment.next == i) {
            rest.push_back(AStr[i++]);
            continue;
        }
        if (AStr[i] == u'(')
            rest.push_back(u' '); // the words on both sides stay apart
        i = comment.next;
    }
    return rest;
}

std::u16string camNcLowerAscii(std::u16string_view text)
{
    std::u16string lower(text);
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return lower;
}

void TNcReport::Add(int32_t ALineNumber, std::u16string_view AText, std::u16string AReason, bool ALostMove)
{
    // Both counts rise before the cap is tested, so lines past the first 256 are counted though
    // their text is not kept.
    ++fCount;
    fLost += ALostMove;
    if (fLines.size() < kCamNcReportKept)
        fLines.push_back({ALineNumber, std::u16string(AText.substr(0, kCamNcReportTextLength)), std::move(AReason), ALostMove});
}
