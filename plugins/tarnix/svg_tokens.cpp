// The SVG number grammar and the attribute tokenizer.
#include "plugins/tarnix/svg_tokens.h"

#include <array>
#include <charconv>
#include <cmath>
#include <memory>

namespace {

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Wider than svgIsBlank: every unit up to the space counts, control characters included, and the
// comma with them.
bool IsSeparator(char16_t c)
{
    return c <= u' ' || c == u',';
}

// Characters that end a word: they separate or begin a number.
bool EndsWord(char16_t c)
{
    return IsSeparator(c) || c == u'+' || c == u'-' || c == u'.' || IsDigit(c);
}

// Counts the digits from i on. An i at or past the end gives 0, so callers may pass the index
// after a last character.
size_t DigitsAt(std::u16string_view text, size_t i)
{
    size_t n = 0;
    while (i + n < text.size() && IsDigit(text[i + n]))
        ++n;
    return n;
}

} // namespace

size_t svgScanNumber(std::u16string_view text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const size_t whole = DigitsAt(text, i);
    i += whole;
    size_t fraction = 0;
    // A point needs digits on one side only: "5." has length 2 and ".5" has length 2, but "."
    // alone is no number. A second point ends the number, so "1.5.5" scans as "1.5" and leaves
    // ".5".
    if (i < text.size() && text[i] == u'.') {
        fraction = DigitsAt(text, i + 1);
        if (whole == 0 && fraction == 0)
            return 0;
        i += 1 + fraction;
    }
    if (whole == 0 && fraction == 0)
        return 0;
    // The exponent is looked at through j, and i moves only once digits are found: "1e-3" has
    // length 4, while "2em" has length 1 and leaves "em".
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (const size_t exponent = DigitsAt(text, j); exponent > 0)
            i = j + exponent;
    }
    return i;
}

std::optional<double> svgNumberValue(std::u16string_view number)
{
    // The length limit also keeps the copy below within the array.
    if (number.empty() || number.size() > kSvgTokenMaxChars)
        return std::nullopt;
    // The characters of a scanned number are ASCII; from_chars reads them the same in every locale.
    std::array<char, kSvgTokenMaxChars + 1> ascii{};
    size_t n = 0;
    // from_chars takes no leading plus, so one at the front is dropped: "+5" becomes "5". In
    // "1e+5" the plus comes after other characters and stays.
    for (const char16_t c : number)
        if (n > 0 || c != u'+')
            ascii[n++] = static_cast<char>(c);
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + n, value);
    // The whole text must be consumed, and a value too large for a double, such as 1e999, is
    // refused here.
    if (error != std::errc() || end != ascii.data() + n || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> svgLeadingNumber(std::u16string_view value)
{
    size_t start = 0;
    // Commas are not skipped, so ",5" has no leading number.
    while (start < value.size() && value[start] <= u' ')
        ++start;
    value.remove_prefix(start);
    const size_t n = svgScanNumber(value);
    if (n == 0)
        return std::nullopt;
    return svgNumberValue(value.substr(0, n));
}

const std::u16string* svgAttr(const CXmlElement& element, std::u16string_view name)
{
    // The result points into the element's own attribute, not at a copy, so it must not outlive
    // that attribute.
    for (const CXmlElemAttr* attr = element.FirstAttr(); attr; attr = attr->NextAttr())
        if (attr->Name() == name)
            return &attr->Value();
    return nullptr;
}

void svgAppendWord(int32_t type, CStrWordList& tokens, std::u16string_view text)
{
    static_cast<void>(tokens.Append(std::make_unique<CStrWord>(static_cast<uint64_t>(type), text)));
    ++tokens.count;
}

double svgTokenValue(const CStrWord& token)
{
    // A word token reads as 0, the same as a number token without a value.
    return token.id == kSvgTokenNumber ? svgNumberValue(token.Text()).value_or(0.0) : 0.0;
}

int32_t svgTokenizeAttr(const CXmlElement& element, std::u16string_view attrName, CStrWordList& tokens)
{
    tokens.Clear();
    tokens.count = 0;
    for (const CXmlElemAttr* attr = element.FirstAttr(); attr; attr = attr->NextAttr()) {
        if (attr->Name() != attrName)
            continue;
        const std::u16string_view text = attr->Value();
        size_t i = 0;
        while (i < text.size()) {
            const char16_t c = text[i];
            // A number is tried before anything else, so a sign can start one without a separator:
            // "M10-5" gives the word "M", then 10, then -5.
            if (const size_t number = svgScanNumber(text.substr(i)); number > 0) {
                const std::u16string_view token = text.substr(i, number);
                if (!svgNumberValue(token))
                    break;
                svgAppendWord(kSvgTokenNumber, tokens, token);
                i += number;
            } else if (IsSeparator(c) || c == u'+') {
                ++i;
            } else {
                // The first character is taken whatever it is, even a "-" that starts no number,
                // so each pass moves forward. Adjacent letters stay together: "zM" is one word.
                size_t end = i + 1;
                while (end < text.size() && !EndsWord(text[end]))
                    ++end;
                if (end - i > kSvgTokenMaxChars)
                    break;
                svgAppendWord(kSvgTokenWord, tokens, text.substr(i, end - i));
                i = end;
            }
        }
        // Only a break leaves i short of the end. Tokens already gathered from an earlier
        // attribute of the same name are dropped as well.
        if (i < text.size()) {
            // A token that is too long or out of range: the attribute counts as absent.
            tokens.Clear();
            tokens.count = 0;
            return 0;
        }
    }
    return tokens.count;
}
