// Number formatting and reading of the script engine, built on std::to_chars/from_chars, which
// know no locale.
#include "platform/scripter/scnumfmt.h"

#include "platform/scripter/scstate.h"

#include <bit>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Turns numbers into script text and script text back into numbers. Writers work on exact values:
// ExactDigits yields all decimal digits of a double and RoundDigits cuts them, while ScaledUnits
// reaches the same result in integer arithmetic for a few decimals; FixedParts chooses between the
// two. The public functions then lay the digits out with sign, separators and exponent, and
// ScFormatFloat does so after a picture that ParsePicture has split up. Infinities and NaN must be
// sorted out before the digit work starts. The one state kept here is the last parsed picture of
// each thread.
constexpr int kExactDigits = 17;   // significant digits a picture or a precision may ask for
// Few enough digits to hide the binary error: 0.1 prints as 0.1, where 17 digits would give
// 0.10000000000000001.
constexpr int kFloatToStrDigits = 15;
// Longest exact fixed expansion of a double: 1074 fraction digits of the smallest subnormal.
constexpr size_t kExactBuffer = 1200;
// As the default argument of FixedParts this also means that no limit on significant digits was
// asked for, which opens its fast path.
constexpr int kMaxSignificant = 2000;  // more than any double has

// A finite non-zero magnitude as decimal digits d1 d2 ... with value 0.d1d2... * 10^point; no
// digits at all stand for zero.
struct TDigits {
    // Trailing zeros are trimmed, so 100 is held as "1" with point 3.
    std::string digits;
    int point = 0;
};

// The exact decimal expansion of |v|: every double is a finite binary fraction, so printing as
// many fraction digits as it has fraction bits loses nothing. Rounding then decides on the
// value itself, never on a shortened decimal form of it.
TDigits ExactDigits(double v)
{
    TDigits d;
    const double a = std::fabs(v);
    if (a == 0.0 || !std::isfinite(a))
        return d;
    int exp2 = 0;
    const double m = std::frexp(a, &exp2);  // a = m * 2^exp2, 0.5 <= m < 1
    const auto mant = static_cast<uint64_t>(std::ldexp(m, 64 - 11));
    // The exponent of the lowest set bit tells how many fraction digits are needed. For 0.75, exp2
    // is 0 and mant is 3 * 2^51, so lowBit is 0 - 53 + 51 = -2 and two digits print it exactly.
    const int lowBit = exp2 - 53 + std::countr_zero(mant);
    const int precision = lowBit < 0 ? -lowBit : 0;
    char buf[kExactBuffer];
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, precision);
    int intDigits = 0;
    bool seenPoint = false;
    bool leading = true;
    for (const char* c = buf; c != res.ptr; ++c) {
        if (*c == '.') {
            seenPoint = true;
            continue;
        }
        // Zeros ahead of the first significant digit aren't stored; those behind the point lower
        // d.point instead, so 0.0625 yields "625" with point -1.
        if (leading && *c == '0') {
            if (seenPoint)
                --d.point;
            continue;
        }
        leading = false;
        d.digits.push_back(*c);
        if (!seenPoint)
            ++intDigits;
    }
    if (intDigits > 0)
        d.point = intDigits;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Keeps the digits left of position `count`, rounding the rest half away from zero; count may be
// 0 or negative (the value then rounds to zero or to one unit of the first kept position).
void RoundDigits(TDigits& d, int count)
{
    if (count >= static_cast<int>(d.digits.size()))
        return;
    // The first digit lies at least one place below the first one dropped, so the value is under
    // half a unit: 0.06 rounded to a whole number has count -1 and becomes zero.
    if (count < 0) {
        d.digits.clear();
        return;
    }
    // One digit decides, because the digits are exact: from 5 up the dropped part is at least
    // half.
    const bool up = d.digits[static_cast<size_t>(count)] >= '5';
    d.digits.resize(static_cast<size_t>(count));
    if (up) {
        int i = count - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        // The carry ran off the front, or no digit was kept. 9.96 to one decimal goes from "99" to
        // "00" and then "100" with point 2, that is 10.0; 0.6 with count 0 becomes "1" with point
        // 1.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

// Digit at position i (0 is the first significant one); zeros beyond both ends.
char DigitAt(const TDigits& d, int i)
{
    // Callers read past the end on purpose: this gives back the trimmed zeros, so 1200, held as
    // "12", still has four integer digits.
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
}

bool IsZero(const TDigits& d)
{
    return d.digits.empty();
}

std::u16string Widen(const std::string& s)
{
    // Widens unit by unit, which is right for ASCII only; the callers pass digits and a minus
    // sign.
    return std::u16string(s.begin(), s.end());
}

std::u16string SpecialText(double v)
{
    // NaN is tested first: v < 0 is false for it, so it would come out as INF.
    if (std::isnan(v))
        return u"NAN";
    return v < 0 ? u"-INF" : u"INF";
}

char16_t ThousandSeparator()
{
    // Keeps the two separators apart: with a decimal comma, grouped numbers read 1.234,5.
    return ScDecimalSeparator() == u',' ? u'.' : u',';
}

// Integer and fraction digits of |v| rounded to `decimals` fraction digits, and to at most
// `significant` significant digits when that comes first; the fraction part has exactly
// `decimals` digits.
// |v| in units of 10^-decimals, rounded half away from zero on the exact binary value: the
// significand times 10^decimals needs at most 83 bits, so 128-bit integers (GCC's) hold it exactly.
// False where the result would not fit 64 bits or more decimals are asked for.
__extension__ typedef unsigned __int128 TWide;

// 2.5 with no decimals has mant 5 * 2^50 and e -51: the shift leaves 2, the bit below it is 1, and
// units becomes 3. 1.005 with two decimals gives 100, because the double nearest to it lies just
// under 1.005.
bool ScaledUnits(double v, int decimals, uint64_t& units)
{
    constexpr uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    if (decimals < 0 || decimals > 9)
        return false;
    const double a = std::fabs(v);
    if (a == 0.0) {
        units = 0;
        return true;
    }
    // a = mant * 2^e, read from the bits of the double.
    const auto bits = std::bit_cast<uint64_t>(a);
    const auto biased = static_cast<int>(bits >> 52);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t mant = biased == 0 ? fraction : fraction | (uint64_t{1} << 52);
    // Subnormal numbers have no hidden leading bit and share one exponent. 1075 is the bias 1023
    // plus the 52 fraction bits.
    const int e = biased == 0 ? -1074 : biased - 1075;
    TWide p = static_cast<TWide>(mant) * kPow10[decimals];
    if (e >= 0) {
        // With a positive e, mant is at least 2^52, so a shift by 12 or more reaches 2^64 and the
        // result could not fit anyway.
        if (e > 11)
            return false;
        p <<= e;
    } else if (-e >= 100) {
        p = 0;  // below half a unit: p < 2^83
    } else {
        const int shift = -e;
        const TWide q = p >> shift;
        const bool up = ((p >> (shift - 1)) & 1) != 0;  // the first bit below the unit: half or more
        p = q + (up ? 1 : 0);
    }
    if ((p >> 64) != 0)
        return false;
    units = static_cast<uint64_t>(p);
    return true;
}

void FixedParts(double v, int decimals, std::string& intPart, std::string& fracPart, bool& zero,
                int significant = kMaxSignificant)
{
    uint64_t units = 0;
    // The integer path serves up to nine decimals when the result fits 64 bits. Both paths round
    // the exact value half away from zero, so the text doesn't depend on which one runs.
    if (significant == kMaxSignificant && ScaledUnits(v, decimals, units)) {
        constexpr uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
        const uint64_t scale = kPow10[decimals];
        zero = units == 0;
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, units / scale);
        intPart.assign(buf, res.ptr);
        fracPart.clear();
        if (decimals > 0) {
            res = std::to_chars(buf, buf + sizeof buf, units % scale);
            // The remainder prints without its leading zeros: 3.05 with two decimals is 305 units,
            // the remainder gives "5", and one '0' goes in front. It is below scale, so it has at
            // most `decimals` digits and the subtraction can't wrap.
            fracPart.assign(static_cast<size_t>(decimals) - static_cast<size_t>(res.ptr - buf), '0');
            fracPart.append(buf, res.ptr);
        }
        return;
    }
    TDigits d = ExactDigits(v);
    // d.point + decimals counts the digits down to the last decimal wanted. For 123.456 with two
    // decimals and significant 4, the smaller count 4 wins: the digits become "1235" and the parts
    // "123" and "50".
    RoundDigits(d, std::min(significant, d.point + decimals));
    // Taken after rounding, so that callers can drop the minus of a value that shows as zero.
    zero = IsZero(d);
    intPart.clear();
    fracPart.clear();
    for (int i = 0; i < d.point; ++i)
        intPart.push_back(DigitAt(d, i));
    if (intPart.empty())
        intPart.assign(1, '0');
    for (int j = 0; j < decimals; ++j)
        fracPart.push_back(DigitAt(d, d.point + j));
}

// The text goes to `out`, with a separator wherever the count of digits left is a multiple of
// three: 1234567 gives 1,234,567. The returned string is empty.
std::string Group(const std::string& intPart, char16_t sep, std::u16string& out)
{
    const size_t n = intPart.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(static_cast<char16_t>(intPart[i]));
        const size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            out.push_back(sep);
    }
    return {};
}

}  // namespace

std::u16string ScIntToStr(int64_t v)
{
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return Widen(std::string(buf, res.ptr));
}

std::u16string ScGeneral(double v, int digits)
{
    if (!std::isfinite(v))
        return SpecialText(v);
    if (v == 0.0)
        return u"0";
    // A count out of range falls back to 15 and is not clamped, unlike the precision in
    // ScFloatToStrF.
    if (digits < 1 || digits > kExactDigits)
        digits = kFloatToStrDigits;
    TDigits d = ExactDigits(v);
    // Round before reading the exponent, since rounding can move it: 999999999999999.9 becomes "1"
    // with point 16 at 15 digits and prints as 1E15.
    RoundDigits(d, digits);
    std::u16string r;
    if (v < 0)
        r.push_back(u'-');
    const int exp10 = d.point - 1;
    const int n = static_cast<int>(d.digits.size());
    // Plain notation covers exponents from -4 to digits - 1: 0.0001 stays as it is, 0.00001
    // becomes 1E-5.
    if (exp10 >= digits || exp10 < -4) {
        r.push_back(static_cast<char16_t>(d.digits[0]));
        if (n > 1) {
            r.push_back(ScDecimalSeparator());
            r += Widen(d.digits.substr(1));
        }
        r.push_back(u'E');
        r += ScIntToStr(exp10);
        return r;
    }
    if (d.point <= 0) {
        r += u"0";
        r.push_back(ScDecimalSeparator());
        r.append(static_cast<size_t>(-d.point), u'0');
        r += Widen(d.digits);
        return r;
    }
    for (int i = 0; i < d.point; ++i)
        r.push_back(i < n ? static_cast<char16_t>(d.digits[i]) : u'0');
    if (n > d.point) {
        r.push_back(ScDecimalSeparator());
        r += Widen(d.digits.substr(static_cast<size_t>(d.point)));
    }
    return r;
}

std::u16string ScFloatToStr(double v)
{
    return ScGeneral(v, kFloatToStrDigits);
}

std::u16string ScFixed(double v, int decimals, bool thousands)
{
    if (!std::isfinite(v))
        return SpecialText(v);
    if (decimals < 0)
        decimals = 0;
    if (decimals > 18)
        decimals = 18;
    std::string intPart, fracPart;
    bool zero = true;
    FixedParts(v, decimals, intPart, fracPart, zero);
    fracPart.resize(static_cast<size_t>(decimals), '0');
    std::u16string r;
    // -0.004 with two decimals prints as 0.00, without a minus.
    if (v < 0 && !zero)
        r.push_back(u'-');
    if (thousands)
        Group(intPart, ThousandSeparator(), r);
    else
        r += Widen(intPart);
    if (decimals > 0) {
        r.push_back(ScDecimalSeparator());
        r += Widen(fracPart);
    }
    return r;
}

std::u16string ScScientific(double v, int digits)
{
    if (!std::isfinite(v))
        return SpecialText(v);
    if (digits < 1 || digits > kExactDigits)
        digits = kFloatToStrDigits;
    TDigits d;
    if (v == 0.0) {
        // Zero needs a digit of its own: ExactDigits gives none, and d.digits[0] is read below.
        d.digits.assign(1, '0');
        d.point = 1;
    } else {
        d = ExactDigits(v);
        RoundDigits(d, digits);
    }
    d.digits.resize(static_cast<size_t>(digits), '0');
    std::u16string r;
    if (v < 0)
        r.push_back(u'-');
    r.push_back(static_cast<char16_t>(d.digits[0]));
    if (digits > 1) {
        r.push_back(ScDecimalSeparator());
        r += Widen(d.digits.substr(1));
    }
    const int e = v == 0.0 ? 0 : d.point - 1;
    r += e < 0 ? u"E-" : u"E+";
    // The exponent gets at least three digits: 1234.5 with digits 5 gives 1.2345E+003.
    std::u16string ed = ScIntToStr(std::abs(e));
    while (ed.size() < 3)
        ed.insert(ed.begin(), u'0');
    return r + ed;
}

std::u16string ScFloatToStrF(double v, TScFloatFormat format, int precision, int digits)
{
    if (!std::isfinite(v))
        return SpecialText(v);
    precision = std::clamp(precision, 1, kExactDigits);
    digits = std::clamp(digits, 0, 18);
    std::u16string r;
    if (format == TScFloatFormat::General)
        return ScGeneral(v, precision);
    TDigits d = ExactDigits(v);
    if (format == TScFloatFormat::Exponent || d.point > precision) {
        // A value with more integer digits than the precision has no fixed layout. ScGeneral then
        // takes its exponent form: 12345 with precision 3 gives 1.23E4.
        if (format != TScFloatFormat::Exponent)
            return ScGeneral(v, precision);
        RoundDigits(d, precision);
        if (v < 0 && !IsZero(d))
            r.push_back(u'-');
        const int e = IsZero(d) ? 0 : d.point - 1;
        r.push_back(static_cast<char16_t>(DigitAt(d, 0)));
        if (precision > 1)
            r.push_back(ScDecimalSeparator());
        for (int i = 1; i < precision; ++i)
            r.push_back(static_cast<char16_t>(DigitAt(d, i)));
        r += e < 0 ? u"E-" : u"E+";
        std::u16string ed = ScIntToStr(std::abs(e));
        // Here `digits` is the least number of exponent digits, up to four, and not a count of
        // decimals: 1500 with precision 3 and digits 2 gives 1.50E+03.
        while (static_cast<int>(ed.size()) < std::min(digits, 4))
            ed.insert(ed.begin(), u'0');
        return r + ed;
    }
    std::string intPart, fracPart;
    bool zero = true;
    FixedParts(v, digits, intPart, fracPart, zero, precision);
    if (v < 0 && !zero)
        r.push_back(u'-');
    if (format == TScFloatFormat::Fixed)
        r += Widen(intPart);
    else
        Group(intPart, ThousandSeparator(), r);
    if (digits > 0) {
        r.push_back(ScDecimalSeparator());
        r += Widen(fracPart);
    }
    return r;
}

namespace {

// One section of a picture format, split into its parts.
struct TPicture {
    std::u16string prefix, suffix;
    int intMin = 0;        // digits forced before the point ("0" placeholders from the first on)
    int decMin = 0;        // fraction digits always shown
    int decMax = 0;        // fraction digits at most
    bool thousands = false;
    bool scientific = false;
    bool expSignAlways = false;
    int expDigits = 0;
    char16_t expChar = u'E';
    bool hasDigits = false;
};

// Reads a section from left to right; hasDigits and afterNumber mark where the number starts and
// ends. "#,##0.0#" yields intMin 1, thousands set, decMin 1 and decMax 2.
TPicture ParsePicture(std::u16string_view s)
{
    TPicture p;
    bool inFraction = false;
    bool seenZeroInt = false;
    bool afterNumber = false;
    int fracPos = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        std::u16string& lit = p.hasDigits ? p.suffix : p.prefix;
        if (c == u'"' || c == u'\'') {
            size_t j = i + 1;
            // An open quote runs to the end of the section.
            while (j < s.size() && s[j] != c)
                lit.push_back(s[j++]);
            i = j;
            continue;
        }
        // Once plain text has followed the number, placeholders are text too: in "0 m0" the second
        // 0 is printed as it stands.
        if (afterNumber) {
            p.suffix.push_back(c);
            continue;
        }
        if (c == u'0' || c == u'#') {
            p.hasDigits = true;
            if (inFraction) {
                ++fracPos;
                p.decMax = fracPos;
                // The last 0 sets the digits always shown, even across a # before it: ".#0" gives
                // decMin 2.
                if (c == u'0')
                    p.decMin = fracPos;
            } else if (c == u'0' || seenZeroInt) {
                // A # after the first 0 counts as forced, so "0#" pads to two digits; a # before
                // it forces none.
                seenZeroInt = true;
                ++p.intMin;
            }
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
            p.hasDigits = true;
        } else if (c == u',' && !inFraction) {
            p.thousands = true;
        } else if ((c == u'E' || c == u'e') && p.hasDigits && i + 1 < s.size() &&
                   (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            p.scientific = true;
            p.expChar = c;
            p.expSignAlways = s[i + 1] == u'+';
            i += 2;
            while (i < s.size() && s[i] == u'0') {
                ++p.expDigits;
                ++i;
            }
            // Steps back onto the last unit taken, because the for loop moves on by one itself.
            --i;
            afterNumber = true;
        } else if (p.hasDigits) {
            p.suffix.push_back(c);
            afterNumber = true;
        } else {
            p.prefix.push_back(c);
        }
    }
    return p;
}

std::u16string FormatSection(const TPicture& p, double v, bool withSign)
{
    std::u16string r = p.prefix;
    if (p.scientific) {
        TDigits d;
        int e = 0;
        const int sig = std::max(1, std::min(kExactDigits, 1 + p.decMax));
        if (v != 0.0) {
            d = ExactDigits(v);
            RoundDigits(d, sig);
            e = d.point - 1;
        } else {
            d.digits.assign(1, '0');
        }
        if (withSign && v < 0 && !IsZero(d))
            r.push_back(u'-');
        std::string frac = d.digits.substr(1);
        // 1500 under "0.00E+00" has the one fraction digit "5", which grows to "50"; under
        // "0.##E+0" it stays "5" and prints as 1.5E+3.
        frac.resize(static_cast<size_t>(std::max(p.decMin, std::min(p.decMax, static_cast<int>(frac.size())))), '0');
        r.push_back(static_cast<char16_t>(d.digits[0]));
        if (!frac.empty()) {
            r.push_back(ScDecimalSeparator());
            r += Widen(frac);
        }
        r.push_back(p.expChar);
        if (e < 0)
            r.push_back(u'-');
        else if (p.expSignAlways)
            r.push_back(u'+');
        std::u16string ed = ScIntToStr(std::abs(e));
        while (static_cast<int>(ed.size()) < p.expDigits)
            ed.insert(ed.begin(), u'0');
        return r + ed + p.suffix;
    }
    std::string intPart, fracPart;
    bool zero = true;
    FixedParts(v, p.decMax, intPart, fracPart, zero);
    if (withSign && v < 0 && !zero)
        r.push_back(u'-');
    // Without a forced integer digit a lone zero is dropped: 0.5 under "#.##" gives .5.
    if (intPart == "0" && p.intMin == 0)
        intPart.clear();
    // Padding comes before grouping, so 7 under "0,000" prints as 0,007.
    while (static_cast<int>(intPart.size()) < p.intMin)
        intPart.insert(intPart.begin(), '0');
    r.reserve(r.size() + intPart.size() + intPart.size() / 3 + fracPart.size() + 1 + p.suffix.size());
    if (p.thousands)
        Group(intPart, ThousandSeparator(), r);
    else
        r.append(intPart.begin(), intPart.end());
    // FixedParts delivered decMax digits; the optional zeros go here, so 1.5 under "0.0##" keeps
    // just one decimal.
    while (static_cast<int>(fracPart.size()) > p.decMin && !fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();
    while (static_cast<int>(fracPart.size()) < p.decMin)
        fracPart.push_back('0');
    if (!fracPart.empty()) {
        r.push_back(ScDecimalSeparator());
        r.append(fracPart.begin(), fracPart.end());
    }
    r += p.suffix;
    return r;
}

}  // namespace

std::u16string ScFormatFloat(std::u16string_view format, double v)
{
    if (!std::isfinite(v))
        return SpecialText(v);
    std::u16string_view sections[3];
    int count = 0;
    size_t start = 0;
    char16_t quote = 0;
    // The loop runs one step past the end to close the last section, even with a quote still open.
    // A semicolon inside quotes doesn't split, and text behind the third section is ignored.
    for (size_t i = 0; i <= format.size() && count < 3; ++i) {
        if (i < format.size() && quote != 0) {
            if (format[i] == quote)
                quote = 0;
            continue;
        }
        if (i < format.size() && (format[i] == u'"' || format[i] == u'\'')) {
            quote = format[i];
            continue;
        }
        if (i == format.size() || format[i] == u';') {
            sections[count++] = format.substr(start, i - start);
            start = i + 1;
        }
    }
    if (count == 0 || sections[0].empty())
        return ScFloatToStr(v);
    // Scripts format every coordinate with the same picture: keep the last one parsed.
    thread_local std::u16string lastFormat;
    thread_local TPicture lastPicture;
    // lastFormat starts empty and sections[0] is not, so the first call on a thread parses. The
    // other sections are parsed into temporaries at each use and leave `first` untouched.
    if (sections[0] != lastFormat) {
        lastPicture = ParsePicture(sections[0]);
        lastFormat = sections[0];
    }
    const TPicture& first = lastPicture;
    // A first section of literal text alone is the answer for every finite value, whatever the
    // other sections hold.
    if (!first.hasDigits && !first.scientific)
        return first.prefix + first.suffix;
    if (count == 1)
        return FormatSection(first, v, true);
    // A value that rounds to zero takes the zero section and loses its sign.
    std::string ip, fp;
    bool zero = true;
    FixedParts(v, first.scientific ? kExactDigits : first.decMax, ip, fp, zero);
    // -0.001 under "0.00;(0.00);-" takes the third section and prints a lone dash.
    if (zero && count == 3 && !sections[2].empty())
        return FormatSection(ParsePicture(sections[2]), 0.0, false);
    // The section gets -v and must show the sign itself: -2 under "0;(0)" gives (2). When it is
    // empty, the first section serves with a minus.
    if (v < 0 && !zero && count >= 2 && !sections[1].empty())
        return FormatSection(ParsePicture(sections[1]), -v, false);
    return FormatSection(first, v, true);
}

namespace {

// `ok` tells text with non-ASCII units from blank text, as both return an empty string.
std::string TrimmedAscii(std::u16string_view text, bool& ok)
{
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == u' ' || text[b] == u'\t'))
        ++b;
    while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t'))
        --e;
    std::string s;
    ok = true;
    for (size_t i = b; i < e; ++i) {
        if (text[i] >= 0x80) {
            ok = false;
            return {};
        }
        s.push_back(static_cast<char>(text[i]));
    }
    return s;
}

}  // namespace

bool ScStrToFloat(std::u16string_view text, double& out)
{
    bool ok = true;
    std::string s = TrimmedAscii(text, ok);
    if (!ok || s.empty())
        return false;
    const char sep = static_cast<char>(ScDecimalSeparator() < 0x80 ? ScDecimalSeparator() : u'.');
    if (sep != '.') {
        // With a decimal comma a point is refused, not read as a separator: "1,5" gives 1.5 and
        // "1.5" fails.
        if (s.find('.') != std::string::npos)
            return false;
        const size_t p = s.find(sep);
        // Only the first separator is replaced; a second one stops from_chars before `last`, and
        // the text is refused.
        if (p != std::string::npos)
            s[p] = '.';
    }
    size_t begin = 0;
    // from_chars accepts no plus sign, so it is stepped over here.
    if (s[0] == '+')
        begin = 1;
    if (begin >= s.size())
        return false;
    const char* first = s.data() + begin;
    const char* last = s.data() + s.size();
    // from_chars would take "inf" and "nan"; numbers only.
    if (!((*first >= '0' && *first <= '9') || *first == '.' || *first == '-'))
        return false;
    const auto res = std::from_chars(first, last, out);
    // "-inf" passes the check above and is caught by isfinite. `out` may have been written even on
    // failure, as "12x" leaves 12 in it, so read it only after true.
    return res.ec == std::errc() && res.ptr == last && std::isfinite(out);
}

bool ScStrToInt64(std::u16string_view text, int64_t& out)
{
    bool ok = true;
    const std::string s = TrimmedAscii(text, ok);
    if (!ok || s.empty())
        return false;
    size_t i = 0;
    bool neg = false;
    if (s[i] == '+' || s[i] == '-') {
        neg = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return false;
    uint64_t mag = 0;
    // Reading the magnitude unsigned leaves room for 2^63, which the lowest int64_t needs.
    const auto res = std::from_chars(s.data() + i, s.data() + s.size(), mag, base);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        return false;
    if (base == 16 && !neg) {
        // "$FFFFFFFFFFFFFFFF" gives -1.
        out = static_cast<int64_t>(mag);  // hex may spell the full 64-bit pattern
        return true;
    }
    // Negative numbers reach one further: "-9223372036854775808" is taken, the same digits without
    // the minus are refused.
    if (mag > static_cast<uint64_t>(INT64_MAX) + (neg ? 1u : 0u))
        return false;
    // The negation is done in unsigned arithmetic, where 2^63 can't overflow.
    out = neg ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag);
    return true;
}
