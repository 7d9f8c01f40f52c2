// One value read from a whole text by a scanf-style format: the text must be that value and
// nothing else, and the value must fit its target.
#include "engine/base/yqprintf.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

enum class ScanKind { Signed, Unsigned, Real, Text };

struct ScanFormat {
    ScanKind kind = ScanKind::Signed;
    int base = 10; // 0: as the text's prefix says (%i)
    int bits = 32; // 16, 32 or 64 for integers; 32 (float) or 64 (double) for reals
    size_t width = 0; // 0: any
};

bool IsScanBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

std::optional<ScanFormat> ParseScanFormat(std::u16string_view format)
{
    if (format.size() < 2 || format[0] != u'%')
        return std::nullopt;
    size_t at = 1;
    ScanFormat f;
    while (at < format.size() && format[at] >= u'0' && format[at] <= u'9') {
        f.width = f.width * 10 + size_t(format[at] - u'0');
        if (f.width > 100000)
            return std::nullopt;
        ++at;
    }
    const std::u16string_view rest = format.substr(at);
    bool wide = false;
    bool shortInt = false;
    if (rest.starts_with(u"ll") || rest.starts_with(u"I64")) {
        wide = true;
        at += rest[0] == u'I' ? 3 : 2;
    } else if (rest.starts_with(u"l") || rest.starts_with(u"L")) {
        // Windows' long is 32 bits; for reals l and L say double.
        at += 1;
        f.bits = 64;
    } else if (rest.starts_with(u"h")) {
        shortInt = true;
        at += 1;
    }
    if (at + 1 != format.size())
        return std::nullopt;
    const char16_t conversion = format[at];
    switch (conversion) {
    case u'd':
    case u'i':
        f.kind = ScanKind::Signed;
        f.base = conversion == u'i' ? 0 : 10;
        break;
    case u'u':
    case u'x':
    case u'X':
    case u'o':
        f.kind = ScanKind::Unsigned;
        f.base = conversion == u'u' ? 10 : (conversion == u'o' ? 8 : 16);
        break;
    case u'f':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
        if (wide || shortInt)
            return std::nullopt;
        f.kind = ScanKind::Real;
        return f;
    case u's':
        f.kind = ScanKind::Text;
        return f;
    default:
        return std::nullopt;
    }
    f.bits = wide ? 64 : (shortInt ? 16 : 32);
    return f;
}

bool FitsTarget(const ScanFormat& f, const YqScanTarget& target)
{
    return std::visit(
        [&f](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if (!p)
                return false;
            switch (f.kind) {
            case ScanKind::Signed:
                return f.bits == 64 ? std::is_same_v<T, int64_t> : std::is_same_v<T, int32_t>;
            case ScanKind::Unsigned:
                return f.bits == 64 ? std::is_same_v<T, uint64_t> : std::is_same_v<T, uint32_t>;
            case ScanKind::Real:
                return f.bits == 64 ? std::is_same_v<T, double> : std::is_same_v<T, float>;
            case ScanKind::Text:
                return std::is_same_v<T, std::u16string>;
            }
            return false;
        },
        target);
}

// The text without blanks around it, as 8-bit characters; none when it holds other units.
std::optional<std::string> NarrowTrimmed(std::u16string_view text)
{
    while (!text.empty() && IsScanBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsScanBlank(text.back()))
        text.remove_suffix(1);
    std::string narrow;
    for (const char16_t c : text) {
        if (c >= 0x80)
            return std::nullopt;
        narrow.push_back(static_cast<char>(c));
    }
    return narrow;
}

struct SignedText {
    bool negative = false;
    std::string_view digits;
};

SignedText SplitSign(std::string_view text)
{
    SignedText s;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        s.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    s.digits = text;
    return s;
}

// The magnitude of digits in the base (0: from the prefix), all of the text; none otherwise.
std::optional<uint64_t> ParseMagnitudeText(std::string_view digits, int base)
{
    const bool hexPrefix = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (base == 0) {
        if (hexPrefix)
            base = 16;
        else if (digits.size() > 1 && digits[0] == '0')
            base = 8;
        else
            base = 10;
    }
    if (base == 16 && hexPrefix)
        digits.remove_prefix(2);
    if (digits.empty() || digits[0] == '+' || digits[0] == '-')
        return std::nullopt;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

template <class T> bool StoreTo(const YqScanTarget& target, T value)
{
    if (T* const* p = std::get_if<T*>(&target)) {
        **p = value;
        return true;
    }
    return false;
}

bool ReadInteger(const ScanFormat& f, std::string_view text, const YqScanTarget& target)
{
    const SignedText s = SplitSign(text);
    const std::optional<uint64_t> magnitude = ParseMagnitudeText(s.digits, f.base);
    if (!magnitude)
        return false;
    if (f.kind == ScanKind::Unsigned) {
        if (s.negative)
            return false;
        const uint64_t most = f.bits == 64 ? std::numeric_limits<uint64_t>::max()
                                           : (f.bits == 16 ? 0xFFFFu : std::numeric_limits<uint32_t>::max());
        if (*magnitude > most)
            return false;
        return f.bits == 64 ? StoreTo<uint64_t>(target, *magnitude)
                            : StoreTo<uint32_t>(target, static_cast<uint32_t>(*magnitude));
    }
    const uint64_t most = f.bits == 64 ? uint64_t(std::numeric_limits<int64_t>::max())
                                       : (f.bits == 16 ? 0x7FFFu : uint64_t(std::numeric_limits<int32_t>::max()));
    if (*magnitude > most + (s.negative ? 1 : 0))
        return false;
    const int64_t value = s.negative ? static_cast<int64_t>(uint64_t{0} - *magnitude) : static_cast<int64_t>(*magnitude);
    return f.bits == 64 ? StoreTo<int64_t>(target, value) : StoreTo<int32_t>(target, static_cast<int32_t>(value));
}

bool ReadReal(const ScanFormat& f, std::string_view text, const YqScanTarget& target)
{
    const SignedText s = SplitSign(text);
    if (s.digits.empty() || s.digits[0] == '+' || s.digits[0] == '-')
        return false;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(s.digits.data(), s.digits.data() + s.digits.size(), value, std::chars_format::general);
    // Not a number and the infinities are no value a user types into a field.
    if (error != std::errc() || end != s.digits.data() + s.digits.size() || !std::isfinite(value))
        return false;
    if (s.negative)
        value = -value;
    if (f.bits == 64)
        return StoreTo<double>(target, value);
    if (std::fabs(value) > double(std::numeric_limits<float>::max()))
        return false;
    return StoreTo<float>(target, static_cast<float>(value));
}

void StoreZero(const YqScanTarget& target)
{
    std::visit(
        [](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, std::u16string>)
                *p = u"0";
            else
                *p = T{};
        },
        target);
}

} // namespace

YqScanResult yqScanValue(std::u16string_view text, std::u16string_view format, const YqScanTarget& target)
{
    const std::optional<ScanFormat> f = ParseScanFormat(format);
    if (!f || !FitsTarget(*f, target))
        return YqScanResult::BadFormat;
    if (f->kind == ScanKind::Text) {
        *std::get<std::u16string*>(target) = std::u16string(text);
        return YqScanResult::Read;
    }
    const std::optional<std::string> narrow = NarrowTrimmed(text);
    bool read = narrow && !narrow->empty() && (f->width == 0 || narrow->size() <= f->width);
    if (read)
        read = f->kind == ScanKind::Real ? ReadReal(*f, *narrow, target) : ReadInteger(*f, *narrow, target);
    if (read)
        return YqScanResult::Read;
    StoreZero(target);
    return YqScanResult::BadText;
}
