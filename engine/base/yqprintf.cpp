// printf-style formatting over typed arguments and the strict one-value reader, built on
// std::to_chars and std::from_chars, which round like printf but read no locale.
#include "engine/base/yqprintf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// One conversion of a format as written.
struct PrintfSpec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alternate = false;
    int32_t width = 0;
    int32_t precision = -1; // none given
    int32_t lengthBits = 32; // how wide a negative number is when shown unsigned
    char16_t conversion = 0;
};

bool IsDigitUnit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

void AppendAscii(std::u16string& out, std::string_view text)
{
    for (const char c : text)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

// Pads the body (which starts with its sign or prefix, of prefixLength units) to the width.
void AppendPadded(std::u16string& out, std::u16string_view body, size_t prefixLength, const PrintfSpec& spec,
                  bool zeroPad)
{
    const size_t width = static_cast<size_t>(std::clamp(spec.width, 0, kPrintfMaxWidth));
    const size_t fill = body.size() < width ? width - body.size() : 0;
    if (spec.left) {
        out.append(body);
        out.append(fill, u' ');
    } else if (zeroPad) {
        out.append(body.substr(0, prefixLength));
        out.append(fill, u'0');
        out.append(body.substr(prefixLength));
    } else {
        out.append(fill, u' ');
        out.append(body);
    }
}

std::u16string_view SignOf(bool negative, const PrintfSpec& spec)
{
    if (negative)
        return u"-";
    if (spec.plus)
        return u"+";
    if (spec.space)
        return u" ";
    return {};
}

void FormatInteger(std::u16string& out, const PrintfSpec& spec, bool negative, uint64_t magnitude)
{
    int base = 10;
    if (spec.conversion == u'x' || spec.conversion == u'X')
        base = 16;
    else if (spec.conversion == u'o')
        base = 8;
    std::array<char, 80> buffer{};
    std::string_view digits;
    if (!(magnitude == 0 && spec.precision == 0)) {
        const auto done = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, base);
        digits = std::string_view(buffer.data(), static_cast<size_t>(done.ptr - buffer.data()));
    }
    std::u16string body(SignOf(negative, spec));
    if (spec.alternate && base == 16 && magnitude != 0)
        body += spec.conversion == u'X' ? u"0X" : u"0x";
    const size_t prefixLength = body.size();
    const size_t precision = static_cast<size_t>(std::clamp(spec.precision, 0, kPrintfMaxWidth));
    size_t zeros = digits.size() < precision ? precision - digits.size() : 0;
    if (spec.alternate && base == 8 && zeros == 0 && (digits.empty() || digits.front() != '0'))
        zeros = 1;
    body.append(zeros, u'0');
    for (const char c : digits)
        body.push_back(spec.conversion == u'X' && c >= 'a' ? static_cast<char16_t>(c - 'a' + 'A') : char16_t(c));
    AppendPadded(out, body, prefixLength, spec, spec.zero && spec.precision < 0);
}

void FormatSigned(std::u16string& out, const PrintfSpec& spec, int64_t value)
{
    const bool isSigned = spec.conversion == u'd' || spec.conversion == u'i';
    if (isSigned) {
        const uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        FormatInteger(out, spec, value < 0, magnitude);
        return;
    }
    // A negative number shown unsigned wraps at the width its length letters name.
    uint64_t bits = static_cast<uint64_t>(value);
    if (spec.lengthBits < 64)
        bits &= (uint64_t{1} << spec.lengthBits) - 1;
    FormatInteger(out, spec, false, bits);
}

void FormatUnsigned(std::u16string& out, const PrintfSpec& spec, uint64_t value)
{
    const bool isSigned = spec.conversion == u'd' || spec.conversion == u'i';
    if (isSigned && value > uint64_t(std::numeric_limits<int64_t>::max()) && spec.lengthBits == 64) {
        FormatInteger(out, spec, true, uint64_t{0} - value);
        return;
    }
    FormatInteger(out, spec, false, value);
}

void FormatReal(std::u16string& out, const PrintfSpec& spec, double value)
{
    const char16_t conversion = spec.conversion;
    const bool upper = conversion == u'F' || conversion == u'E' || conversion == u'G';
    const bool negative = std::signbit(value);
    std::u16string body(SignOf(negative, spec));
    const size_t prefixLength = body.size();
    if (!std::isfinite(value)) {
        AppendAscii(body, std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf"));
        AppendPadded(out, body, prefixLength, spec, false);
        return;
    }
    const int precision = std::min(spec.precision < 0 ? 6 : spec.precision, kPrintfMaxPrecision);
    std::chars_format format = std::chars_format::fixed;
    if (conversion == u'e' || conversion == u'E')
        format = std::chars_format::scientific;
    else if (conversion == u'g' || conversion == u'G')
        format = std::chars_format::general;
    // The longest fixed text: 309 integer digits, a point and the capped decimals.
    std::array<char, 400> buffer{};
    const int digits = (format == std::chars_format::general && precision == 0) ? 1 : precision;
    const auto done = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), format, digits);
    if (done.ec != std::errc())
        return;
    for (const char* c = buffer.data(); c != done.ptr; ++c) {
        char16_t unit = static_cast<char16_t>(*c);
        if (upper && unit == u'e')
            unit = u'E';
        body.push_back(unit);
    }
    if (spec.alternate && precision == 0 && format != std::chars_format::general &&
        body.find(u'.') == std::u16string::npos) {
        const size_t e = body.find_first_of(u"eE");
        body.insert(e == std::u16string::npos ? body.size() : e, 1, u'.');
    }
    AppendPadded(out, body, prefixLength, spec, spec.zero);
}

void FormatText(std::u16string& out, const PrintfSpec& spec, std::u16string_view text)
{
    if (spec.precision >= 0)
        text = text.substr(0, static_cast<size_t>(spec.precision));
    AppendPadded(out, text, 0, spec, false);
}

// Reads digits or a '*' argument; the argument must be an integer.
std::optional<int64_t> IntegerArg(const YqFmtArg* arg)
{
    if (!arg)
        return std::nullopt;
    if (const auto* s = std::get_if<int64_t>(&arg->value))
        return *s;
    if (const auto* u = std::get_if<uint64_t>(&arg->value))
        return static_cast<int64_t>(std::min<uint64_t>(*u, uint64_t(kPrintfMaxWidth)));
    return std::nullopt;
}

int32_t ReadNumber(std::u16string_view format, size_t& at)
{
    int64_t n = 0;
    while (at < format.size() && IsDigitUnit(format[at])) {
        n = std::min<int64_t>(n * 10 + (format[at] - u'0'), kPrintfMaxWidth);
        ++at;
    }
    return static_cast<int32_t>(n);
}

class ArgCursor {
public:
    explicit ArgCursor(std::initializer_list<YqFmtArg> list) : args(list) {}
    const YqFmtArg* Next() { return next < args.size() ? args.begin() + next++ : nullptr; }

private:
    std::initializer_list<YqFmtArg> args;
    size_t next = 0;
};

// Parses one conversion after its '%'; false when the text is no conversion that we know.
bool ParseSpec(std::u16string_view format, size_t& at, PrintfSpec& spec, ArgCursor& args)
{
    for (; at < format.size(); ++at) {
        const char16_t c = format[at];
        if (c == u'-')
            spec.left = true;
        else if (c == u'+')
            spec.plus = true;
        else if (c == u' ')
            spec.space = true;
        else if (c == u'0')
            spec.zero = true;
        else if (c == u'#')
            spec.alternate = true;
        else
            break;
    }
    if (at < format.size() && format[at] == u'*') {
        ++at;
        const int64_t w = IntegerArg(args.Next()).value_or(0);
        if (w < 0)
            spec.left = true;
        spec.width = static_cast<int32_t>(std::min<int64_t>(w < 0 ? -w : w, kPrintfMaxWidth));
    } else {
        spec.width = ReadNumber(format, at);
    }
    if (at < format.size() && format[at] == u'.') {
        ++at;
        if (at < format.size() && format[at] == u'*') {
            ++at;
            const int64_t p = IntegerArg(args.Next()).value_or(0);
            spec.precision = p < 0 ? -1 : static_cast<int32_t>(std::min<int64_t>(p, kPrintfMaxWidth));
        } else {
            spec.precision = ReadNumber(format, at);
        }
    }
    const std::u16string_view rest = format.substr(at);
    if (rest.starts_with(u"hh")) {
        spec.lengthBits = 8;
        at += 2;
    } else if (rest.starts_with(u"ll") || rest.starts_with(u"I64")) {
        spec.lengthBits = 64;
        at += rest[0] == u'I' ? 3 : 2;
    } else if (rest.starts_with(u"I32")) {
        at += 3;
    } else if (!rest.empty() && (rest[0] == u'z' || rest[0] == u'j' || rest[0] == u't')) {
        spec.lengthBits = 64;
        ++at;
    } else if (!rest.empty() && rest[0] == u'h') {
        spec.lengthBits = 16;
        ++at;
    } else if (!rest.empty() && (rest[0] == u'l' || rest[0] == u'L' || rest[0] == u'w')) {
        ++at;
    }
    if (at >= format.size())
        return false;
    spec.conversion = format[at];
    return std::u16string_view(u"diuxXocsfFeEgG").find(spec.conversion) != std::u16string_view::npos;
}

void FormatOne(std::u16string& out, const PrintfSpec& spec, const YqFmtArg* arg)
{
    if (!arg)
        return;
    const auto& v = arg->value;
    switch (spec.conversion) {
    case u'c':
        if (const auto* c = std::get_if<char16_t>(&v))
            FormatText(out, PrintfSpec{spec.left, false, false, false, false, spec.width, -1, 32, u'c'},
                       std::u16string_view(c, 1));
        else if (const auto* n = std::get_if<int64_t>(&v)) {
            const char16_t unit = static_cast<char16_t>(*n);
            FormatText(out, PrintfSpec{spec.left, false, false, false, false, spec.width, -1, 32, u'c'},
                       std::u16string_view(&unit, 1));
        }
        return;
    case u's':
        if (const auto* s = std::get_if<std::u16string_view>(&v))
            FormatText(out, spec, *s);
        return;
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
        if (const auto* d = std::get_if<double>(&v))
            FormatReal(out, spec, *d);
        return;
    default:
        if (const auto* s = std::get_if<int64_t>(&v))
            FormatSigned(out, spec, *s);
        else if (const auto* u = std::get_if<uint64_t>(&v))
            FormatUnsigned(out, spec, *u);
        else if (const auto* c = std::get_if<char16_t>(&v))
            FormatUnsigned(out, spec, *c);
        return;
    }
}

} // namespace

std::u16string yqFormatPrintf(std::u16string_view format, std::initializer_list<YqFmtArg> args)
{
    std::u16string out;
    ArgCursor cursor(args);
    size_t at = 0;
    while (at < format.size()) {
        const size_t percent = format.find(u'%', at);
        out.append(format.substr(at, percent == std::u16string_view::npos ? std::u16string_view::npos : percent - at));
        if (percent == std::u16string_view::npos)
            break;
        if (percent + 1 < format.size() && format[percent + 1] == u'%') {
            out.push_back(u'%');
            at = percent + 2;
            continue;
        }
        size_t end = percent + 1;
        PrintfSpec spec;
        if (!ParseSpec(format, end, spec, cursor)) {
            // Not a conversion: the text stands as written, up to where the reading stopped.
            const size_t stop = std::min(end + 1, format.size());
            out.append(format.substr(percent, stop - percent));
            at = stop;
            continue;
        }
        FormatOne(out, spec, cursor.Next());
        at = end + 1;
    }
    return out;
}

bool yqFormatTakesOne(std::u16string_view format, std::u16string_view conversions)
{
    return yqFormatTakes(format, {conversions});
}

bool yqFormatTakes(std::u16string_view format, std::initializer_list<std::u16string_view> conversions)
{
    constexpr std::u16string_view flags = u"-+ 0#";
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    const auto skipDigits = [&](size_t& i) {
        while (i < format.size() && digit(format[i]))
            ++i;
    };
    const std::u16string_view* wanted = conversions.begin();
    const size_t n = format.size();
    for (size_t i = 0; i < n; ++i) {
        if (format[i] != u'%')
            continue;
        ++i;
        if (i < n && format[i] == u'%')
            continue;
        while (i < n && flags.find(format[i]) != std::u16string_view::npos)
            ++i;
        skipDigits(i);
        if (i < n && format[i] == u'.') {
            ++i;
            skipDigits(i);
        }
        if (format.substr(i, 3) == u"I64")
            i += 3;
        else if (format.substr(i, 2) == u"ll")
            i += 2;
        else if (i < n && (format[i] == u'h' || format[i] == u'l' || format[i] == u'z' || format[i] == u'j'))
            ++i;
        if (wanted == conversions.end() || i >= n || wanted->find(format[i]) == std::u16string_view::npos)
            return false;
        ++wanted;
    }
    return wanted == conversions.end();
}
