// Number printing as a property: over many magnitudes, both signs, exact binary ties and their
// neighbours, every printing path gives the value rounded half away from zero, where the halves
// are those of the exact binary value.
#include "sctest_util.h"

#include "platform/scripter/scnumfmt.h"
#include "platform/scripter/scrtl.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// Position of the lowest set bit of |v| as a power of two.
int LowBit(double v)
{
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e);
    return e - 53 + std::countr_zero(static_cast<uint64_t>(std::ldexp(m, 53)));
}

// Adds one unit in the last place of a text of digits and one point.
std::string AddUnit(std::string s)
{
    int i = static_cast<int>(s.size()) - 1;
    for (; i >= 0; --i) {
        if (s[static_cast<size_t>(i)] == '.')
            continue;
        if (s[static_cast<size_t>(i)] != '9') {
            ++s[static_cast<size_t>(i)];
            return s;
        }
        s[static_cast<size_t>(i)] = '0';
    }
    return "1" + s;
}

// The reference: std::to_chars rounds the exact value correctly, halves to even. A value exactly
// half way (2 * v * 10^d is an odd whole number, i.e. its lowest bit is 2^-(d+1)) has exactly
// d + 1 decimals; cutting the final 5 and adding a unit rounds it away from zero.
std::string ReferenceFixed(double v, int decimals)
{
    const double a = std::fabs(v);
    char buf[512];
    std::string s;
    if (a != 0.0 && LowBit(a) == -(decimals + 1)) {
        const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, decimals + 1);
        s.assign(buf, res.ptr - 1);
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        s = AddUnit(s);
    } else {
        const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, decimals);
        s.assign(buf, res.ptr);
    }
    if (v < 0 && s.find_first_not_of("0.") != std::string::npos)
        s.insert(s.begin(), '-');
    return s;
}

std::string WithPoint(std::u16string_view s)
{
    std::string r = Utf8(s);
    for (char& c : r)
        if (c == ',')
            c = '.';
    return r;
}

// Values over 1e-9 .. 1e12 of both signs: random ones, decimal near-ties such as 2.675 (whose
// binary value lies just below the half), exact binary ties and their neighbours.
std::vector<double> Samples()
{
    std::mt19937_64 rng(20261214);
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    std::uniform_int_distribution<int> expo(-9, 12);
    std::uniform_int_distribution<int64_t> whole(0, 999999);
    std::vector<double> r;
    for (int i = 0; i < 1500; ++i) {
        const double v = mant(rng) * std::pow(10.0, expo(rng));
        r.push_back(v);
        r.push_back(-v);
    }
    for (int d = 0; d <= 9; ++d) {
        for (int i = 0; i < 40; ++i) {
            const double tie = (static_cast<double>(whole(rng)) + 0.5) / std::pow(10.0, d);
            const double binaryTie = std::ldexp(static_cast<double>(2 * whole(rng) + 1), -(d + 1));
            for (const double t : {tie, binaryTie}) {
                for (const double n : {t, std::nextafter(t, 0.0), std::nextafter(t, INFINITY)}) {
                    r.push_back(n);
                    r.push_back(-n);
                }
            }
        }
    }
    for (const double v : {0.0104, -0.00081, 0.6, 0.06, 0.96, 9.5, 99.95, 0.0005, 0.00049999, 1e-9, 1e12})
        for (const double s : {v, -v})
            r.push_back(s);
    return r;
}

TEST(ScriptNumberText, FixedDecimalsRoundTheExactValueHalfAwayFromZeroInEveryPath)
{
    DecimalSeparatorGuard guard;
    const std::vector<double> values = Samples();
    // The separators take turns over the counts of decimals: each reaches every path and value.
    for (int d = 0; d <= 9; ++d) {
        ScSetDecimalSeparator(d % 2 == 0 ? u'.' : u',');
        std::u16string picture = u"0";
        if (d > 0)
            picture += u"." + std::u16string(static_cast<size_t>(d), u'0');
        const std::u16string directive = u"%." + ScIntToStr(d) + u"f";
        int failures = 0;
        for (const double v : values) {
            const std::string want = ReferenceFixed(v, d);
            const std::string picked = WithPoint(ScFormatFloat(picture, v));
            const std::string formatted = WithPoint(ScFormat(directive, {TScValue::Real(v)}));
            if ((picked != want || formatted != want) && ++failures <= 5)
                ADD_FAILURE() << "value " << v << " decimals " << d << ": want " << want << ", FormatFloat "
                              << picked << ", Format " << formatted;
        }
    }
}

// FloatToStr keeps 15 significant digits; its text read back must be the value rounded there.
TEST(ScriptNumberText, FloatToStrReadsBackAsTheValueRoundedToFifteenDigits)
{
    DecimalSeparatorGuard guard;
    std::vector<double> values = Samples();
    for (const double t : {0.1234567890123455, 1.000000000000005, 123456789012.3455})
        values.push_back(t);
    for (const char16_t sep : {u'.', u','}) {
        ScSetDecimalSeparator(sep);
        int failures = 0;
        for (const double v : values) {
            if (v == 0.0)
                continue;
            char exact[1200];
            const auto ex = std::to_chars(exact, exact + sizeof exact, std::fabs(v), std::chars_format::scientific, 1100);
            const std::string digits = std::string(exact, 1) + std::string(exact + 2, exact + 2 + 1099);
            const bool tie = digits[15] == '5' && digits.find_first_not_of('0', 16) == std::string::npos;
            (void)ex;
            const double a = tie ? std::nextafter(std::fabs(v), INFINITY) : std::fabs(v);
            char buf[64];
            const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
            double want = 0;
            std::from_chars(buf, res.ptr, want);
            if (v < 0)
                want = -want;
            const std::string text = WithPoint(ScFloatToStr(v));
            std::string readable = text;
            if (const size_t e = readable.find('E'); e != std::string::npos)
                readable[e] = 'e';
            double got = 0;
            const auto back = std::from_chars(readable.data(), readable.data() + readable.size(), got);
            if ((back.ptr != readable.data() + readable.size() || got != want) && ++failures <= 5)
                ADD_FAILURE() << "value " << v << ": printed " << text << ", want " << want;
        }
    }
}

TEST(ScriptNumberText, ValuesBelowOneTenthKeepTheirDigitsAndCarries)
{
    const ScriptResult r = RunScript(uR"(uses TestOut;
var X: Double;
begin
  Print(FormatFloat('0.000', 0.0104) + ' ' + FormatFloat('0.0000', -0.00081) + ' ' + FormatFloat('0', 0.6));
  Print(Format('%.1f|%.2f|%.0f', [0.06, 0.996, 0.5]) + ' ' + FormatFloat('#.##', 0.004));
  X := 0.0625;
  Print(FloatToStr(X) + ' ' + FormatFloat('0.0##', X) + ' ' + FloatToStrF(X, ffFixed, 15, 3));
end.)");
    ASSERT_TRUE(r.ran) << Utf8(r.error.message);
    EXPECT_EQ(r.output, "0.010 -0.0008 1\n0.1|1.00|1 \n0.0625 0.063 0.063\n");
}

}  // namespace
