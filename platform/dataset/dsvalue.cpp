// Field values of the data layer, text conversion and its error.
#include "platform/dataset/dsvalue.h"

#include <charconv>
#include <cmath>

EDsError::EDsError(std::u16string text) : std::runtime_error(DsToUtf8(text)), message(std::move(text)) {}

std::string DsToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string DsFromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        uint32_t c = 0;
        uint32_t least = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, least = 0x10000;
        } else {
            out += u'\xFFFD';
            ++i;
            continue;
        }
        bool ok = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
            } else {
                c = (c << 6) | (n & 0x3F);
            }
        }
        if (!ok || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += u'\xFFFD';
            ++i;
            continue;
        }
        i += 1 + static_cast<size_t>(extra);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

namespace {

char16_t FoldCase(char16_t c)
{
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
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
        if (!std::isfinite(real) || std::fabs(real) >= 9.2e18) return std::nullopt;
        return static_cast<int64_t>(std::llround(real));
    case Kind::Text: {
        const std::string s = Trimmed(text);
        int64_t v = 0;
        const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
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
    case Kind::Text: return DsSameTextIgnoringCase(text, u"true") || text == u"1";
    }
    return false;
}
