// Field values of the data layer, text conversion and its error.
#include "platform/dataset/dsvalue.h"

#include "support/text/zv_utf8.h"

#include <charconv>
#include <cmath>

// Holds one field value as null, integer, real, text or blob and converts between these forms,
// beside the error type and the caseless text comparison of the data layer. Factories set the kind
// together with its member, and the As methods switch on that kind. Conversions to numbers return
// no value instead of raising when the content does not fit. The error builds its UTF-8 base
// message before moving the text into its own member.
EDsError::EDsError(std::u16string text) : std::runtime_error(DsToUtf8(text)), message(std::move(text)) {}

std::string DsToUtf8(std::u16string_view text)
{
    return zvToUtf8(text);
}

std::u16string DsFromUtf8(std::string_view text)
{
    return zvFromUtf8(text);
}

namespace {

char16_t FoldCase(char16_t c)
{
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
    // The excluded codes have no partner at the next code. By parity, 0x100 becomes 0x101, while
    // in the odd run 0x139 becomes 0x13A and 0x13A stays.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A pairs an upper letter with the next code; the run 0x139..0x148 and
        // 0x179..0x17E starts on an odd code.
        const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddRun ? (c % 2 == 1) : (c % 2 == 0)) return static_cast<char16_t>(c + 1);
    }
    return c;
}

} // namespace

bool DsSameTextIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    // Folding replaces one code unit with one other, so texts of different length cannot match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

TDsValue TDsValue::Integer(int64_t v)
{
    TDsValue r;
    r.valueKind = Kind::Integer;
    r.integer = v;
    return r;
}

TDsValue TDsValue::Real(double v)
{
    TDsValue r;
    r.valueKind = Kind::Real;
    r.real = v;
    return r;
}

TDsValue TDsValue::Text(std::u16string v)
{
    TDsValue r;
    r.valueKind = Kind::Text;
    r.text = std::move(v);
    return r;
}

TDsValue TDsValue::Blob(std::string v)
{
    TDsValue r;
    r.valueKind = Kind::Blob;
    r.bytes = std::move(v);
    return r;
}

std::u16string TDsValue::AsString() const
{
    switch (valueKind) {
    case Kind::Null:
    case Kind::Blob: return {};
    case Kind::Text: return text;
    case Kind::Integer: {
        const std::string s = std::to_string(integer);
        return std::u16string(s.begin(), s.end());
    }
    case Kind::Real: {
        // The shortest text that reads back as the same number, with a point.
        char buffer[64];
        // The shortest form of a double fits easily in 64 characters, so the result code needs no
        // check. A real 5.0 gives "5", without a decimal part.
        const auto res = std::to_chars(buffer, buffer + sizeof buffer, real);
        return std::u16string(buffer, res.ptr);
    }
    }
    return {};
}

namespace {

std::string Trimmed(const std::u16string& text)
{
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == u' ' || text[b] == u'\t')) ++b;
    while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t')) --e;
    std::string out;
    for (size_t i = b; i < e; ++i) {
        // A character outside ASCII makes the whole result empty, which both callers treat as not
        // a number.
        if (text[i] > 0x7F) return {};
        out += static_cast<char>(text[i]);
    }
    return out;
}

} // namespace

std::optional<int64_t> TDsValue::AsInteger() const
{
    switch (valueKind) {
    case Kind::Null:
    case Kind::Blob: return std::nullopt;
    case Kind::Integer: return integer;
    case Kind::Real:
        // The limit lies just below 2^63, about 9.223e18, so llround stays within range. Halves
        // round away from zero: 2.5 gives 3 and -2.5 gives -3.
        if (!std::isfinite(real) || std::fabs(real) >= 9.2e18) return std::nullopt;
        return static_cast<int64_t>(std::llround(real));
    case Kind::Text: {
        const std::string s = Trimmed(text);
        int64_t v = 0;
        const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
        // The number must use up the whole trimmed text: " 42 " gives 42, while "12abc" and "4.0"
        // give no value, as does a number too large for 64 bits.
        if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
        return v;
    }
    }
    return std::nullopt;
}

std::optional<double> TDsValue::AsFloat() const
{
    switch (valueKind) {
    case Kind::Null:
    case Kind::Blob: return std::nullopt;
    case Kind::Integer: return static_cast<double>(integer);
    case Kind::Real: return real;
    case Kind::Text: {
        const std::string s = Trimmed(text);
        double v = 0;
        // Reads a point as the decimal sign whatever the locale: "1e3" gives 1000, and "1,5" is
        // refused because reading stops at the comma.
        const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
        if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
        return v;
    }
    }
    return std::nullopt;
}

bool TDsValue::AsBoolean() const
{
    switch (valueKind) {
    case Kind::Null:
    case Kind::Blob: return false;
    case Kind::Integer: return integer != 0;
    case Kind::Real: return real != 0;
    // Text is not trimmed or read as a number: "TRUE" and "1" are true, but "2" is false although
    // the integer 2 is true.
    case Kind::Text: return DsSameTextIgnoringCase(text, u"true") || text == u"1";
    }
    return false;
}
