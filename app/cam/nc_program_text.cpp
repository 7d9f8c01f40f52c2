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

std::u16string NcDecodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<uint8_t>(bytes[i]), second = static_cast<uint8_t>(bytes[i + 1]);
        text.push_back(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
    return text;
}

} // namespace

TNcProgram::TNcProgram(std::u16string text) : fText(std::move(text))
{
    size_t count = 0;
    for (const char16_t c : fText)
        count += c == u'\n' || c == u'\r';
    fStarts.reserve(count + 1);
    size_t start = 0;
    for (size_t i = 0; i < fText.size(); ++i) {
        if (fText[i] != u'\r' && fText[i] != u'\n')
            continue;
        fStarts.push_back(start);
        if (fText[i] == u'\r' && i + 1 < fText.size() && fText[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < fText.size())
        fStarts.push_back(start);
}

TNcProgram::TNcProgram(const std::vector<std::u16string>& lines)
{
    size_t size = 0;
    for (const std::u16string& line : lines)
        size += line.size() + 1;
    fText.reserve(size);
    fStarts.reserve(lines.size());
    for (const std::u16string& line : lines) {
        fStarts.push_back(fText.size());
        fText += line;
        fText += u'\n';
    }
}

std::u16string_view TNcProgram::operator[](size_t line) const
{
    const size_t start = fStarts[line];
    size_t end = start;
    while (end < fText.size() && fText[end] != u'\r' && fText[end] != u'\n')
        ++end;
    return std::u16string_view(fText).substr(start, end - start);
}

std::vector<std::u16string> TNcProgram::Lines() const
{
    std::vector<std::u16string> lines;
    lines.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        lines.emplace_back((*this)[i]);
    return lines;
}

TNcProgram camNcLinesFromBytes(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE"))
        return TNcProgram(NcDecodeUtf16(bytes.substr(2), false));
    if (bytes.starts_with("\xFE\xFF"))
        return TNcProgram(NcDecodeUtf16(bytes.substr(2), true));
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return TNcProgram(DsFromUtf8(bytes.substr(3)));
    return TNcProgram(ksFromAnsi(bytes));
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
        const uintmax_t size = std::filesystem::file_size(path, error);
        if (!error && size > kCamNcMaxBytes)
            tooLarge();
        std::string bytes;
        if (!error)
            bytes.reserve(static_cast<size_t>(size));
        std::array<char, 1 << 16> chunk{};
        while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
            bytes.append(chunk.data(), static_cast<size_t>(in.gcount()));
            if (bytes.size() > kCamNcMaxBytes)
                tooLarge();
        }
        if (in.bad())
            throw ECamError(u"The NC program " + std::u16string(fileName) + u" cannot be read.");
        return camNcLinesFromBytes(bytes);
    } catch (const std::bad_alloc&) {
        throw ECamError(u"The NC program " + std::u16string(fileName) +
                        u" is larger than the memory there is to read it. Nothing was read.");
    }
}

std::u16string camStripNcComments(std::u16string_view AStr)
{
    std::u16string rest;
    rest.reserve(AStr.size());
    for (size_t i = 0; i < AStr.size();) {
        const size_t next = camNcAfterComment(AStr, i);
        if (next == i)
            rest.push_back(AStr[i++]);
        else {
            if (AStr[i] == u'(')
                rest.push_back(u' '); // the words on both sides stay apart
            i = next;
        }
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
