#include "app/cam/nc_program_text.h"

#include "app/cam/cam_output.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_platform.h"
#include "platform/dataset/dsvalue.h"
#include "platform/scripter/scstate.h"

#include <filesystem>
#include <fstream>
#include <algorithm>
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

std::vector<std::u16string> camNcLinesFromBytes(std::string_view bytes)
{
    std::u16string text;
    if (bytes.starts_with("\xFF\xFE"))
        text = NcDecodeUtf16(bytes.substr(2), false);
    else if (bytes.starts_with("\xFE\xFF"))
        text = NcDecodeUtf16(bytes.substr(2), true);
    else if (bytes.starts_with("\xEF\xBB\xBF"))
        text = DsFromUtf8(bytes.substr(3));
    else
        text = ksFromAnsi(bytes);
    // The lines are counted first: the list is made once, at its size, or refused.
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        ++count;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    if (count > kCamNcMaxLines)
        throw ECamError(u"The NC program has more than " + cuIntToStr(static_cast<int32_t>(kCamNcMaxLines)) +
                        u" lines, more than a program may have. Nothing was read.");
    std::vector<std::u16string> lines;
    lines.reserve(count + 1);
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.emplace_back(text, start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text, start, text.size() - start);
    return lines;
}

std::vector<std::u16string> camReadNcLines(std::u16string_view fileName)
{
    const std::filesystem::path path{std::u16string(fileName)};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ECamError(u"The NC program " + std::u16string(fileName) + u" cannot be opened.");
    // No more than the bound and one byte is read, whatever the file says its size is.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    const auto tooLarge = [&] {
        throw ECamError(u"The NC program " + std::u16string(fileName) + u" is larger than " +
                        cuIntToStr(static_cast<int32_t>(kCamNcMaxBytes / (1024 * 1024))) +
                        u" MB, more than a program may have. Nothing was read.");
    };
    if (!error && size > kCamNcMaxBytes)
        tooLarge();
    std::string bytes(static_cast<size_t>((error ? kCamNcMaxBytes : std::min(size, kCamNcMaxBytes)) + 1), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > kCamNcMaxBytes)
        tooLarge();
    if (in.bad())
        throw ECamError(u"The NC program " + std::u16string(fileName) + u" cannot be read.");
    return camNcLinesFromBytes(bytes);
}

std::u16string camStripNcComments(std::u16string_view AStr)
{
    std::u16string rest;
    rest.reserve(AStr.size());
    bool inComment = false;
    for (const char16_t c : AStr) {
        if (inComment) {
            inComment = c != u')';
            continue;
        }
        if (c == u';')
            break;
        if (c == u'(') {
            inComment = true;
            rest.push_back(u' '); // the words on both sides stay apart
            continue;
        }
        rest.push_back(c);
    }
    return rest;
}

TNcSeparatorScope::TNcSeparatorScope(char16_t separator) : saved(ScDecimalSeparator())
{
    ScSetDecimalSeparator(separator);
}

TNcSeparatorScope::~TNcSeparatorScope()
{
    ScSetDecimalSeparator(saved);
}

namespace {

std::u16string NcShiftAsciiLetters(std::u16string_view text, char16_t from, char16_t to)
{
    std::u16string shifted(text);
    for (char16_t& c : shifted)
        if (c >= from && c < from + 26)
            c = static_cast<char16_t>(c - from + to);
    return shifted;
}

} // namespace

std::u16string camNcLowerAscii(std::u16string_view text)
{
    return NcShiftAsciiLetters(text, u'A', u'a');
}

std::u16string camNcUpperAscii(std::u16string_view text)
{
    return NcShiftAsciiLetters(text, u'a', u'A');
}

bool camNcAllFinite(std::initializer_list<double> values)
{
    for (const double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}
