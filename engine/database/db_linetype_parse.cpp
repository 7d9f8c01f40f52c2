// The definition grammar of linetypes: numbers for dashes, gaps and dots, the alignment flag, and
// bracketed complex elements with a text or a shape, its style or font and its placement.
#include "engine/database/db_linetype.h"

#include "engine/base/yqstr.h"

#include <charconv>
#include <numbers>
#include <string>
#include <vector>

namespace {

std::u16string_view SkipBlanks(std::u16string_view token)
{
    while (!token.empty() && (token.front() == u' ' || token.front() == u'\t'))
        token.remove_prefix(1);
    return token;
}

std::vector<std::u16string_view> Split(std::u16string_view text)
{
    std::vector<std::u16string_view> parts;
    for (;;) {
        const size_t comma = text.find(u',');
        parts.push_back(text.substr(0, comma));
        if (comma == std::u16string_view::npos)
            return parts;
        text.remove_prefix(comma + 1);
    }
}

// A number as a C floating-point literal at the start of the token; 0 when there is none.
double ParseNumber(std::u16string_view token)
{
    token = SkipBlanks(token);
    std::string ascii;
    for (const char16_t c : token) {
        if (c > 0x7F)
            break;
        ascii.push_back(static_cast<char>(c));
    }
    const char* begin = ascii.data();
    const char* end = begin + ascii.size();
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() ? value : 0.0;
}

char16_t LinetypeUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Fills the element's text or shape, its style or font and its placement from the fields of a
// complex element.
void ReadComplex(std::u16string_view collected, ZvLtElem& e)
{
    const std::vector<std::u16string_view> fields = Split(collected);
    const std::u16string_view first = SkipBlanks(fields[0]);
    if (first.size() >= 3 && first.front() == u'"') {
        std::u16string_view inner = first.substr(1);
        if (const size_t quote = inner.find(u'"'); quote != std::u16string_view::npos)
            inner = inner.substr(0, quote);
        e.SetText(inner);
        e.isText = 1;
    } else {
        e.SetText(first);
        e.isText = 0;
    }
    if (fields.size() > 1)
        e.styleName = std::u16string(SkipBlanks(fields[1]).substr(0, kLtElemStyleMax));
    e.scale = 1.0;
    constexpr double kDegree = std::numbers::pi / 180.0;
    for (size_t i = 2; i < fields.size(); ++i) {
        const std::u16string_view field = SkipBlanks(fields[i]);
        if (field.size() < 2 || field[1] != u'=')
            continue;
        const double value = ParseNumber(field.substr(2));
        switch (LinetypeUpper(field[0])) {
        case u'S':
            e.scale = value;
            break;
        case u'R':
            e.rotation = value * kDegree;
            e.absRotation = 0;
            break;
        case u'A':
            e.rotation = value * kDegree;
            e.absRotation = 1;
            break;
        case u'X':
            e.x = value;
            break;
        case u'Y':
            e.y = value;
            break;
        default:
            break;
        }
    }
}

} // namespace

bool dbLtParseDefinition(std::u16string_view text, std::array<ZvLtElem, kLtElemMax>& out, size_t& count)
{
    std::vector<ZvLtElem> parsed;
    bool open = false;
    // Set once a complex element is attached after the last number, so that the next one needs a
    // carrier of its own.
    bool complexSinceNumber = false;
    std::u16string collected;
    const auto attach = [&](std::u16string_view body) {
        if (body.size() <= 2)
            return;
        if (parsed.empty())
            parsed.emplace_back();
        else if (complexSinceNumber)
            parsed.emplace_back().length = kLtCarrierGap;
        ZvLtElem& target = parsed.back();
        ReadComplex(body, target);
        // Without a text or shape the element carries nothing else, as the file keeps it.
        if (!target.HasComplex()) {
            const double length = target.length;
            target = ZvLtElem{};
            target.length = length;
        }
        complexSinceNumber = true;
    };
    for (std::u16string_view token : Split(text)) {
        token = SkipBlanks(token);
        if (open) {
            collected.push_back(u',');
            if (!token.empty() && token.back() == u']') {
                collected.append(token.substr(0, token.size() - 1));
                open = false;
                attach(collected);
            } else {
                collected.append(token);
            }
            continue;
        }
        if (!token.empty() && (token.front() == u'A' || token.front() == u'a'))
            continue;
        if (!token.empty() && token.front() == u'[') {
            const std::u16string_view rest = token.substr(1);
            if (!rest.empty() && rest.back() == u']') {
                attach(rest.substr(0, rest.size() - 1));
            } else {
                collected.assign(rest);
                open = true;
            }
            continue;
        }
        parsed.emplace_back().length = ParseNumber(token);
        complexSinceNumber = false;
        if (parsed.size() > kLtElemMax)
            return false;
    }
    if (parsed.size() > kLtElemMax)
        return false;
    count = parsed.size();
    for (size_t i = 0; i < kLtElemMax; ++i)
        out[i] = i < parsed.size() ? parsed[i] : ZvLtElem{};
    return true;
}
