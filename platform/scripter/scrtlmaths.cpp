// Maths, random numbers, number-text routines (FloatToStrF, Val, Str) and the calendar of the
// run-time library. Date-times count days from 1899-12-30, the fraction being the time of day.
#include "platform/scripter/scerror.h"
#include "platform/scripter/scnumfmt.h"
#include "platform/scripter/scripter.h"
#include "platform/scripter/scrtlparts.h"

#include <array>
#include <chrono>
#include <cmath>
#include <random>

namespace {

using VM = TatVirtualMachine;

double Real(const VM& vm, int32_t i)
{
    return vm.GetInputArg(i).ToReal();
}

// Passes v through unless it is NaN or infinite. It serves functions that yield a plain double and
// have no VM at hand to return through, as Tan below.
double Finite(double v)
{
    if (!std::isfinite(v))
        ScInvalidFloat();
    return v;
}

void ReturnReal(VM& vm, double v)
{
    if (!std::isfinite(v))
        ScInvalidFloat();
    vm.ReturnOutputArg(TScValue::Real(v));
}

// Turns an already rounded double into an int64_t. The limits are -2^63, which fits and is let
// through, and 2^63, which is one too large and is refused. The test has to come before the cast,
// because casting a value out of range is undefined in C++.
int64_t WholeChecked(double v)
{
    if (!std::isfinite(v) || v >= 9.2233720368547758e18 || v < -9.2233720368547758e18)
        throw TScError(u"Integer overflow");
    return static_cast<int64_t>(v);
}

// The generator of Random; each thread starts with the same sequence until Randomize.
std::mt19937_64& Generator()
{
    // The state belongs to the thread and not to an engine, so scripts that run one after another
    // on a thread continue the same sequence, and a Randomize in one also affects the next.
    thread_local std::mt19937_64 gen(0);
    return gen;
}

void MinMax(VM& vm, bool max)
{
    const TScValue& a = vm.GetInputArg(0);
    const TScValue& b = vm.GetInputArg(1);
    // Two ordinals are compared as 64-bit integers, since a double cannot tell apart all whole
    // numbers above 2^53. As soon as one side is not ordinal, both are compared as reals and the
    // result is a real: Max(2, 1.5) gives 2 as a real.
    if (a.IsOrdinal() && b.IsOrdinal()) {
        const int64_t x = a.RawInt(), y = b.RawInt();
        vm.ReturnOutputArg(TScValue::Int64(max ? std::max(x, y) : std::min(x, y)));
        return;
    }
    const double x = a.ToReal(), y = b.ToReal();
    vm.ReturnOutputArg(TScValue::Real(max ? std::max(x, y) : std::min(x, y)));
}

// Text of Str and of the `value:width:decimals` argument form.
std::u16string PascalText(const TScValue& v, int64_t width, int64_t decimals)
{
    std::u16string s;
    if (v.IsOrdinal()) {
        s = ScIntToStr(v.RawInt());
    } else if (decimals >= 0) {
        s = ScFixed(v.ToReal(), static_cast<int>(std::min<int64_t>(decimals, 18)), false);
    } else {
        const double r = v.ToReal();
        s = ScScientific(r, 15);
        // The blank stands where a negative number has its minus sign, so both line up.
        if (!(r < 0))
            s.insert(s.begin(), u' ');
    }
    // The padded length is capped at 1000, which bounds what a script can ask for. The subtraction
    // must not go below zero: a double has at most 309 digits before the point and decimals stops
    // at 18, so s stays well under 1000.
    if (width > static_cast<int64_t>(s.size()))
        s.insert(0, static_cast<size_t>(std::min<int64_t>(width, 1000)) - s.size(), u' ');
    return s;
}

// Days from 1899-12-30 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Years are counted from March here, so that the leap day is the last day of the year. January
    // and February therefore belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Division in C++ rounds toward zero; taking off 399 first makes it round down for negative
    // years, which keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // The day of the year, 0 being 1 March. For 1970-01-01 the year is 1969, so era is 4, yoe 369,
    // doy 306 and doe 135080; 4 * 146097 + 135080 is 719468, and the result is 25569.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;  // 25569: 1899-12-30 to 1970-01-01
}

struct TCivil {
    int64_t year, month, day;
};

// The inverse of DaysFromCivil, through the same 400-year eras and years that start in March.
// Serial 0 gives z 693899, era 4, doe 109511, yoe 299, doy 304 and mp 9, hence 1899-12-30.
TCivil CivilFromDays(int64_t serial)
{
    const int64_t z = serial - 25569 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out of doe before dividing by 365; without these corrections the last
    // days of a long span would fall into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // Moves January and February back into the calendar year they belong to, undoing the shift
    // made by DaysFromCivil.
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

bool LeapYear(int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Needs m within 1 to 12, as it indexes the table directly.
int64_t MonthDays(int64_t y, int64_t m)
{
    static constexpr std::array<int64_t, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : kDays[static_cast<size_t>(m - 1)];
}

constexpr double kMsPerDay = 86400000.0;
constexpr double kMaxSerial = 2958465.0;  // 9999-12-31

struct TDateParts {
    TCivil date;
    int64_t hour, minute, second, ms;
    int64_t dayOfWeek;  // 1 = Sunday
};

// Splits a date-time into calendar and clock parts, rounded to the millisecond. The whole part
// picks the day and the size of the fraction is the time, also before day 0: -1.25 is 1899-12-29
// at 06:00, not 18:00 of the day before.
TDateParts Split(double t)
{
    // NaN and huge values have to be stopped here, before the cast to int64_t below.
    if (!std::isfinite(t) || std::fabs(t) > kMaxSerial + 1)
        throw TScError(u"Invalid argument to date decode");
    int64_t days = static_cast<int64_t>(std::trunc(t));
    int64_t ms = std::llround(std::fabs(t - static_cast<double>(days)) * kMsPerDay);
    // Rounding can reach a full day: 1.9999999999 gives 86400000 ms, which becomes day 2 at
    // midnight instead of hour 24 of day 1.
    if (ms >= 86400000) {
        ms -= 86400000;
        days += t < 0 ? -1 : 1;
    }
    TDateParts p{};
    p.date = CivilFromDays(days);
    p.hour = ms / 3600000;
    p.minute = ms / 60000 % 60;
    p.second = ms / 1000 % 60;
    p.ms = ms % 1000;
    // Day 1, 1899-12-31, was a Sunday and yields 1. The added 7 keeps the remainder from being
    // negative for days before that: day 0 gives 7, a Saturday.
    p.dayOfWeek = ((days - 1) % 7 + 7) % 7 + 1;
    return p;
}

double Encode(int64_t y, int64_t m, int64_t d)
{
    // The month is tested before MonthDays is called, which relies on it; the order of these
    // conditions matters.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > MonthDays(y, m))
        throw TScError(u"Invalid argument to date encode");
    return static_cast<double>(DaysFromCivil(y, m, d));
}

// Gives the fraction of a day, always below 1: 6 hours are 21600000 ms, or 0.25. Hour 24 and
// second 60 are refused.
double TimeOfDay(int64_t h, int64_t n, int64_t s, int64_t ms)
{
    if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
        throw TScError(u"Invalid argument to time encode");
    return static_cast<double>(((h * 60 + n) * 60 + s) * 1000 + ms) / kMsPerDay;
}

double NowSerial()
{
    // The system clock counts from 1970-01-01 in UTC, which is why 25569 is added below; no time
    // zone offset is applied.
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return 25569.0 + static_cast<double>(ms) / kMsPerDay;
}

std::u16string Pad(int64_t v, size_t width)
{
    std::u16string s = ScIntToStr(v);
    if (s.size() < width)
        s.insert(0, width - s.size(), u'0');
    return s;
}

constexpr std::array<const char16_t*, 12> kMonths{u"January", u"February", u"March", u"April", u"May", u"June",
                                                  u"July", u"August", u"September", u"October", u"November",
                                                  u"December"};
constexpr std::array<const char16_t*, 7> kDays{u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday",
                                               u"Friday", u"Saturday"};

// Length of the run of one letter that starts at i, ignoring case. i must lie within f. The result
// is at least 1, so the loop in FormatDateTime always moves on.
size_t Run(std::u16string_view f, size_t i)
{
    size_t n = 1;
    while (i + n < f.size() && ScLower(f[i + n]) == ScLower(f[i]))
        ++n;
    return n;
}

// FormatDateTime: y, m, d, h, n, s, z runs, mmm/mmmm and ddd/dddd names, "m" after "h" for
// minutes, am/pm, quoted literals and "c" for date and time.
std::u16string FormatDateTime(std::u16string_view f, double t)
{
    const TDateParts p = Split(t);
    std::u16string r;
    bool afterHour = false;
    // Looked up before the loop, because an hour that stands left of the marker must already know
    // that the 12-hour clock applies. The position found in the lowered text is used as an index
    // into f.
    const size_t ampm = ScLowerText(f).find(u"am/pm");
    const bool twelve = ampm != std::u16string::npos;
    for (size_t i = 0; i < f.size();) {
        const char16_t c = static_cast<char16_t>(ScLower(f[i]));
        if (f[i] == u'"' || f[i] == u'\'') {
            // A quote without its partner takes the rest of the format as literal text. Literals
            // leave afterHour as it is, so an "m" behind one can still mean minutes.
            const size_t end = f.find(f[i], i + 1);
            const size_t stop = end == std::u16string_view::npos ? f.size() : end;
            r.append(f.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // Has to be tested before the runs are read, or the "m" of the marker would be taken for a
        // month or minute.
        if (twelve && i == ampm) {
            r += p.hour < 12 ? u"am" : u"pm";
            i += 5;
            continue;
        }
        const size_t n = Run(f, i);
        switch (c) {
        case u'y': r += n <= 2 ? Pad(p.date.year % 100, 2) : Pad(p.date.year, 4); break;
        case u'm':
            // One or two letters are minutes after an hour and the month otherwise; three or more
            // are always the month's name. In "hh:mm" the "mm" is minutes, in "yyyy-mm" it is the
            // month.
            if (afterHour && n <= 2)
                r += Pad(p.minute, n);
            else if (n <= 2)
                r += Pad(p.date.month, n);
            else if (n == 3)
                r += std::u16string(kMonths[static_cast<size_t>(p.date.month - 1)]).substr(0, 3);
            else
                r += kMonths[static_cast<size_t>(p.date.month - 1)];
            break;
        case u'd':
            if (n <= 2)
                r += Pad(p.date.day, n);
            else if (n == 3)
                r += std::u16string(kDays[static_cast<size_t>(p.dayOfWeek - 1)]).substr(0, 3);
            else
                r += kDays[static_cast<size_t>(p.dayOfWeek - 1)];
            break;
        case u'h': {
            int64_t h = p.hour;
            if (twelve)
                h = h % 12 == 0 ? 12 : h % 12;
            r += Pad(h, std::min<size_t>(n, 2));
            break;
        }
        case u'n': r += Pad(p.minute, std::min<size_t>(n, 2)); break;
        case u's': r += Pad(p.second, std::min<size_t>(n, 2)); break;
        case u'z': r += Pad(p.ms, n >= 3 ? 3 : 1); break;
        case u'c':
            // The inner format holds no "c", so the call goes only one level deep. A run such as
            // "cc" writes the date and time once.
            r += FormatDateTime(u"yyyy-mm-dd hh:nn:ss", t);
            break;
        default: r.append(n, f[i]); break;
        }
        // Colons, blanks and "m" itself keep the hour in mind; other letters and signs end it. In
        // "hh:mm:ss mm" the seconds clear the flag, so the last "mm" is the month.
        if (c == u'h')
            afterHour = true;
        else if (c != u':' && c != u' ' && c != u'm')
            afterHour = false;
        i += n;
    }
    return r;
}

}  // namespace

// Registers f in two ways: as a script method that reads its argument from the VM, and as a bare
// pointer in realFunction, which can be called without a VM. Neither way checks the result here,
// so f itself must reject arguments and results that are not valid.
TatMethod& ScDefineRealFunction(TatClass& c, std::u16string_view name, double (*f)(double))
{
    TatMethod& m = c.DefineMethod(name, 1, tkFloat, {}, [f](VM& vm) {
        vm.ReturnOutputArg(TScValue::Real(f(vm.GetInputArg(0).ToReal())));
    }, false, u"X: Double");
    m.realFunction = f;
    return m;
}

void ScDefineMathsRoutines(TatClass& c)
{
    c.DefineMethod(u"Max", 2, tkVariant, {}, [](VM& vm) { MinMax(vm, true); }, false, u"A: Double; B: Double");
    c.DefineMethod(u"Min", 2, tkVariant, {}, [](VM& vm) { MinMax(vm, false); }, false, u"A: Double; B: Double");
    ScDefineRealFunction(c, u"Tan", [](double v) { return Finite(std::tan(v)); });
    ScDefineRealFunction(c, u"ArcSin", [](double v) {
        // Written as a negated range so that NaN, for which every comparison is false, is refused
        // too.
        if (!(v >= -1.0 && v <= 1.0))
            ScInvalidFloat();
        return std::asin(v);
    });
    ScDefineRealFunction(c, u"ArcCos", [](double v) {
        if (!(v >= -1.0 && v <= 1.0))
            ScInvalidFloat();
        return std::acos(v);
    });
    c.DefineMethod(u"ArcTan2", 2, tkFloat, {}, [](VM& vm) {
        ReturnReal(vm, std::atan2(Real(vm, 0), Real(vm, 1)));
    }, false, u"Y: Double; X: Double");
    c.DefineMethod(u"Ceil", 1, tkInteger, {}, [](VM& vm) {
        // Rounds first and checks the range afterwards, so the check sees the very value that is
        // cast.
        vm.ReturnOutputArg(TScValue::Int64(WholeChecked(std::ceil(Real(vm, 0)))));
    }, false, u"X: Double");
    c.DefineMethod(u"Floor", 1, tkInteger, {}, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::Int64(WholeChecked(std::floor(Real(vm, 0)))));
    }, false, u"X: Double");
    c.DefineMethod(u"Odd", 1, tkVariant, {}, [](VM& vm) {
        const TScValue& a = vm.GetInputArg(0);
        if (!a.IsOrdinal())
            throw TScError(u"Ordinal type required");
        // Testing the lowest bit also works for negative numbers, where a remainder would be -1:
        // Odd(-3) is True.
        vm.ReturnOutputArg(TScValue::Bool((a.RawInt() & 1) != 0));
    }, false, u"X: Integer");
    c.DefineMethod(u"Sign", 1, tkInteger, {}, [](VM& vm) {
        const TScValue& a = vm.GetInputArg(0);
        const double v = a.IsOrdinal() ? static_cast<double>(a.RawInt()) : a.ToReal();
        // NaN fails both comparisons and gives 0.
        vm.ReturnOutputArg(TScValue::Int(v > 0 ? 1 : v < 0 ? -1 : 0));
    }, false, u"X: Double");
    c.DefineMethod(u"Random", 1, tkVariant, {}, [](VM& vm) {
        // Without an argument the result is a real from 0 up to but not including 1; with one it
        // is a whole number from 0 to range - 1, so Random(6) gives 0 to 5.
        if (vm.InputArgCount() == 0) {
            vm.ReturnOutputArg(TScValue::Real(std::uniform_real_distribution<double>(0.0, 1.0)(Generator())));
            return;
        }
        const int64_t range = vm.GetInputArg(0).ToInt64();
        // The integer distribution needs its upper bound to be no less than its lower one, so an
        // empty or negative range is answered with 0 without drawing a number.
        if (range <= 0) {
            vm.ReturnOutputArg(TScValue::Int(0));
            return;
        }
        vm.ReturnOutputArg(TScValue::Int64(std::uniform_int_distribution<int64_t>(0, range - 1)(Generator())));
    }, false, u"Range: Integer", 1);
    c.DefineMethod(u"Randomize", 0, tkNone, {}, [](VM&) {
        // Reseeds only the calling thread's generator.
        Generator().seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                         std::random_device{}());
    });
    c.DefineMethod(u"FloatToStrF", 4, tkVariant, {}, [](VM& vm) {
        const int64_t f = vm.GetInputArg(1).ToInt64();
        // Guards the cast to TScFloatFormat below. A new format needs this limit raised as well as
        // a constant of its own.
        if (f < 0 || f > 4)
            throw TScError(u"Invalid float format");
        vm.ReturnOutputArg(TScValue::Text(ScFloatToStrF(Real(vm, 0), static_cast<TScFloatFormat>(f),
                                                        vm.GetInputArg(2).ToInteger(), vm.GetInputArg(3).ToInteger())));
    }, false, u"Value: Double; Format: TFloatFormat; Precision: Integer; Digits: Integer");
    c.AddConstant(u"ffGeneral", TScValue::Int(static_cast<int32_t>(TScFloatFormat::General)));
    c.AddConstant(u"ffExponent", TScValue::Int(static_cast<int32_t>(TScFloatFormat::Exponent)));
    c.AddConstant(u"ffFixed", TScValue::Int(static_cast<int32_t>(TScFloatFormat::Fixed)));
    c.AddConstant(u"ffNumber", TScValue::Int(static_cast<int32_t>(TScFloatFormat::Number)));
    c.AddConstant(u"ffCurrency", TScValue::Int(static_cast<int32_t>(TScFloatFormat::Currency)));
    c.DefineMethod(u"Val", 3, tkNone, {}, [](VM& vm) {
        const std::u16string s = vm.GetInputArg(0).ToText();
        int64_t whole = 0;
        double real = 0;
        // The integer form is tried first, so "12" arrives as an Int64 and not as a real. Code 0
        // reports success; on failure only Code is written and V keeps its value.
        if (ScStrToInt64(s, whole)) {
            vm.SetInputArg(1, TScValue::Int64(whole));
            vm.SetInputArg(2, TScValue::Int(0));
        } else if (ScStrToFloat(s, real)) {
            vm.SetInputArg(1, TScValue::Real(real));
            vm.SetInputArg(2, TScValue::Int(0));
        } else {
            // The position of the first character that cannot continue a number.
            size_t bad = 0;
            while (bad < s.size() && (s[bad] == u' ' || (s[bad] >= u'0' && s[bad] <= u'9') ||
                                      ((s[bad] == u'-' || s[bad] == u'+') && bad == 0)))
                ++bad;
            // Positions count from 1: for "12a" the scan stops at index 2 and Code becomes 3. The
            // cap leaves room for the added 1 within an int32_t.
            vm.SetInputArg(2, TScValue::Int(static_cast<int32_t>(std::min<size_t>(bad, 0x7FFFFFFE)) + 1));
        }
    }, false, u"S: string; var V: Double; var Code: Integer").SetVarArgs({1, 2});
    c.DefineMethod(u"Str", 2, tkNone, {}, [](VM& vm) {
        const TScValue& v = vm.GetInputArg(0);
        // Texts are passed on unchanged. Numbers are written without padding, and the -1 selects
        // the scientific form for reals.
        if (v.IsText())
            vm.SetInputArg(1, v);
        else
            vm.SetInputArg(1, TScValue::Text(PascalText(v, 0, -1)));
    }, false, u"X: Double; var S: string").SetVarArgs({1});
    c.DefineMethod(u"__WidthText", 3, tkVariant, {}, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::Text(PascalText(vm.GetInputArg(0), vm.GetInputArg(1).ToInt64(),
                                                     vm.GetInputArg(2).ToInt64())));
    });
}

void ScDefineDateRoutines(TatClass& c)
{
    c.DefineMethod(u"Date", 0, tkVariant, {}, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::DateTime(std::floor(NowSerial())));
    });
    c.DefineMethod(u"Time", 0, tkVariant, {}, [](VM& vm) {
        // The clock is read once, so that the day taken off belongs to the same moment even around
        // midnight.
        const double t = NowSerial();
        vm.ReturnOutputArg(TScValue::DateTime(t - std::floor(t)));
    });
    c.DefineMethod(u"EncodeDate", 3, tkVariant, {}, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::DateTime(Encode(vm.GetInputArg(0).ToInt64(), vm.GetInputArg(1).ToInt64(),
                                                     vm.GetInputArg(2).ToInt64())));
    }, false, u"Year: Word; Month: Word; Day: Word");
    c.DefineMethod(u"EncodeTime", 4, tkVariant, {}, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::DateTime(TimeOfDay(vm.GetInputArg(0).ToInt64(), vm.GetInputArg(1).ToInt64(),
                                                        vm.GetInputArg(2).ToInt64(), vm.GetInputArg(3).ToInt64())));
    }, false, u"Hour: Word; Min: Word; Sec: Word; MSec: Word");
    c.DefineMethod(u"DecodeDate", 4, tkNone, {}, [](VM& vm) {
        // Split throws on a bad date before any of the var arguments is written, so they keep
        // their values then.
        const TDateParts p = Split(vm.GetInputArg(0).ToReal());
        vm.SetInputArg(1, TScValue::Int64(p.date.year));
        vm.SetInputArg(2, TScValue::Int64(p.date.month));
        vm.SetInputArg(3, TScValue::Int64(p.date.day));
    }, false, u"Date: TDateTime; var Year: Word; var Month: Word; var Day: Word").SetVarArgs({1, 2, 3});
    c.DefineMethod(u"DecodeTime", 5, tkNone, {}, [](VM& vm) {
        const TDateParts p = Split(vm.GetInputArg(0).ToReal());
        vm.SetInputArg(1, TScValue::Int64(p.hour));
        vm.SetInputArg(2, TScValue::Int64(p.minute));
        vm.SetInputArg(3, TScValue::Int64(p.second));
        vm.SetInputArg(4, TScValue::Int64(p.ms));
    }, false, u"Time: TDateTime; var Hour: Word; var Min: Word; var Sec: Word; var MSec: Word")
        .SetVarArgs({1, 2, 3, 4});
    c.DefineMethod(u"DayOfWeek", 1, tkInteger, {}, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::Int64(Split(vm.GetInputArg(0).ToReal()).dayOfWeek));
    }, false, u"Date: TDateTime");
    c.DefineMethod(u"FormatDateTime", 2, tkVariant, {}, [](VM& vm) {
        const std::u16string f = vm.GetInputArg(0).ToText();
        // Checked before the text is built, with the largest growth per format unit as the bound.
        // A new format letter that gives more than 19 units would need a larger factor.
        ScCheckTextSize(f.size(), f.size() * 19);  // "c" gives 19 units
        vm.ReturnOutputArg(TScValue::Text(FormatDateTime(f, vm.GetInputArg(1).ToReal())));
    }, false, u"Format: string; DateTime: TDateTime");
}
