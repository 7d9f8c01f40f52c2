#include "app/cam/nc_program_text.h"

#include "app/cam/cam_output.h"
#include "app/shell/ks_platform.h"
#include "platform/scripter/scstate.h"

#include <filesystem>
#include <fstream>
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

// UTF-8 to UTF-16; a byte that starts no valid sequence becomes U+FFFD.
std::u16string NcDecodeUtf8(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        char32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        bool valid = extra >= 0 && i + static_cast<size_t>(extra) < bytes.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(bytes[i + static_cast<size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        if (!valid || code > 0x10FFFF) {
            text.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(code));
        }
        i += static_cast<size_t>(extra) + 1;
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
        text = NcDecodeUtf8(bytes.substr(3));
    else
        text = ksFromAnsi(bytes);
    std::vector<std::u16string> lines;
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
    std::ifstream in(std::filesystem::path(std::u16string(fileName)), std::ios::binary);
    if (!in)
        throw ECamError(u"The NC program " + std::u16string(fileName) + u" cannot be opened.");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
