// Conversions and operators of script values. The integer conversion rounds reals half to even
// and reads texts with the first comma as the decimal point; true counts as 1.
#include "platform/scripter/scvalue.h"

#include "platform/scripter/scerror.h"
#include "platform/scripter/sclimits.h"
#include "platform/scripter/scnumfmt.h"
#include "platform/scripter/scstate.h"

#include <cmath>
#include <limits>

namespace {

// Converts script values between kinds and applies the language's operators to them. The To...
// conversions switch on the kind and throw TScError for what they cannot read; texts go through
// ScParseNumber and reals through ScRoundHalfEven. The operators first handle the pairs with rules
// of their own (texts, objects, Booleans), then let NumClass turn each operand into an integer or
// a real and compute in 64 bits or in double. IntResult chooses the kind of a whole result.
// ScParseNumber changes the process-wide decimal separator while it reads and puts it back
// afterwards.
[[noreturn]] void ConvertError(const TScValue& v, std::u16string_view target)
{
    throw TScError(u"Could not convert variant of type (" + std::u16string(v.KindName()) +
                   u") into type (" + std::u16string(target) + u")");
}

[[noreturn]] void Overflow()
{
    throw TScError(u"Integer overflow");
}

// On success `whole` tells which output to use: `w` is set only for a whole number, while `d`
// holds the value either way.
bool TextNumber(const TScValue& v, double& d, bool& whole, int64_t& w)
{
    return ScParseNumber(v.RawText(), d, whole, w);
}

}  // namespace

TScValue TScValue::Int64(int64_t v)
{
    // Whole results pass through here to take the narrowest kind: 2147483647 stays Integer and
    // 2147483648 becomes Int64. Int64Kind keeps the wide kind for small numbers too.
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return Int(static_cast<int32_t>(v));
    return Int64Kind(v);
}

TScValue TScValue::NewArray(int32_t low, int32_t high, const TScValue& init)
{
    TScValue r;
    r.kind = TScKind::Array;
    r.array = std::make_shared<TScArray>();
    r.array->low = low;
    // The count is taken in 64 bits because high - low can exceed 32 bits. Bounds 1 to 3 give 3
    // items, and high below low gives an array with none.
    if (high >= low)
        r.array->items.assign(static_cast<size_t>(static_cast<int64_t>(high) - low + 1), init);
    // assign copies `init` item by item, and copying an array value shares its storage. The deep
    // copy gives each row of a nested static array its own items, so that writing to one row
    // leaves the others alone.
    for (TScValue& item : r.array->items)
        item = init.DeepCopy();
    // Charged only once the items exist, since Charge counts what is in `items` at that moment.
    r.array->Charge();
    return r;
}

TScValue TScValue::NewDynArray(std::vector<TScValue> items)
{
    TScValue r;
    r.kind = TScKind::Array;
    r.array = std::make_shared<TScArray>();
    r.array->dynamic = true;
    r.array->items = std::move(items);
    r.array->Charge();
    return r;
}

bool TScValue::IsNumber() const
{
    return kind == TScKind::Integer || kind == TScKind::Int64 || kind == TScKind::Real ||
           kind == TScKind::DateTime;
}

std::u16string_view TScValue::KindName() const
{
    switch (kind) {
    case TScKind::Empty: return u"Empty";
    case TScKind::Integer: return u"Integer";
    case TScKind::Int64: return u"Int64";
    case TScKind::Real: return u"Double";
    case TScKind::Boolean: return u"Boolean";
    case TScKind::Text: return u"String";
    case TScKind::DateTime: return u"Date";
    case TScKind::Object: return u"Object";
    case TScKind::Array: return u"Array";
    }
    return u"Unknown";
}

int64_t ScRoundHalfEven(double v)
{
    // The finite test catches NaN, which would pass both comparisons. The bounds are 2^63 and
    // -2^63: the upper one is excluded because it does not fit int64_t, the lower one fits, and
    // casting a double outside the range is undefined.
    if (!std::isfinite(v) || v >= 9.2233720368547758e18 || v < -9.2233720368547758e18)
        Overflow();
    const double fl = std::floor(v);
    const double diff = v - fl;
    int64_t r = static_cast<int64_t>(fl);
    // Works from the floor, so a tie goes up only when the floor is odd: 2.5 stays 2, 3.5 becomes
    // 4, and -2.5 has floor -3 and becomes -2.
    if (diff > 0.5 || (diff == 0.5 && (r % 2) != 0))
        ++r;
    return r;
}

bool ScParseNumber(std::u16string_view text, double& out, bool& isWhole, int64_t& whole)
{
    // Whole numbers are tried first so that they keep all 64 bits: 9007199254740993 stays exact in
    // `whole`, while a double would lose its last digit.
    if (ScStrToInt64(text, whole)) {
        isWhole = true;
        out = static_cast<double>(whole);
        return true;
    }
    isWhole = false;
    std::u16string s(text);
    const char16_t sep = ScDecimalSeparator();
    bool point = false;
    // Only the first separator is turned into a point, and none after a point has been seen. "1,5"
    // becomes "1.5", while "1,2,3" becomes "1.2,3" with its second comma left in place.
    for (char16_t& c : s) {
        if (c == u'.') {
            point = true;
        } else if (!point && (c == u',' || c == sep)) {
            c = u'.';
            point = true;
        }
    }
    // The text now uses a point, so the shared separator has to be a point during the call. The
    // saved value goes back whether or not the text could be read.
    const char16_t saved = ScDecimalSeparator();
    scripterState().decimalSeparator = u'.';
    const bool ok = ScStrToFloat(s, out);
    scripterState().decimalSeparator = saved;
    return ok;
}

int64_t TScValue::ToInt64() const
{
    switch (kind) {
    case TScKind::Empty: return 0;
    case TScKind::Integer:
    case TScKind::Int64:
    case TScKind::Object: return num;
    case TScKind::Boolean: return num != 0 ? 1 : 0;
    case TScKind::Real:
    case TScKind::DateTime: return ScRoundHalfEven(real);
    case TScKind::Text: {
        double d = 0;
        bool whole = false;
        int64_t w = 0;
        if (!TextNumber(*this, d, whole, w))
            ConvertError(*this, u"Int64");
        // A whole text skips the double, so large integers do not lose digits; "2,5" is read as a
        // real and rounds to 2.
        return whole ? w : ScRoundHalfEven(d);
    }
    case TScKind::Array: break;
    }
    ConvertError(*this, u"Int64");
}

int32_t TScValue::ToInteger() const
{
    if (kind == TScKind::Integer)
        return static_cast<int32_t>(num);
    // An array is refused here so that the error names Integer; ToInt64 would name Int64.
    if (kind == TScKind::Array)
        ConvertError(*this, u"Integer");
    const int64_t v = ToInt64();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        Overflow();
    return static_cast<int32_t>(v);
}

int32_t TScValue::ToHandle() const
{
    if (kind == TScKind::Empty)
        return 0;
    return ToInteger();
}

double TScValue::ToReal() const
{
    switch (kind) {
    case TScKind::Empty: return 0.0;
    case TScKind::Integer:
    case TScKind::Int64:
    case TScKind::Object: return static_cast<double>(num);
    case TScKind::Boolean: return num != 0 ? 1.0 : 0.0;
    case TScKind::Real:
    case TScKind::DateTime: return real;
    case TScKind::Text: {
        double d = 0;
        bool whole = false;
        int64_t w = 0;
        if (!TextNumber(*this, d, whole, w))
            ConvertError(*this, u"Double");
        return d;
    }
    case TScKind::Array: break;
    }
    ConvertError(*this, u"Double");
}

bool TScValue::ToBool() const
{
    switch (kind) {
    case TScKind::Empty: return false;
    case TScKind::Boolean:
    case TScKind::Integer:
    case TScKind::Int64:
    case TScKind::Object: return num != 0;
    case TScKind::Real:
    case TScKind::DateTime: return real != 0.0;
    case TScKind::Text:
        // The two words come before the numeric reading, which cannot take them. Any other text
        // must be a number: "0,0" is false, "2" is true, and ToReal throws for the rest.
        if (ScSameText(text, u"true"))
            return true;
        if (ScSameText(text, u"false"))
            return false;
        return ToReal() != 0.0;
    case TScKind::Array: break;
    }
    ConvertError(*this, u"Boolean");
}

namespace {

std::u16string Two(int v)
{
    std::u16string r = ScIntToStr(v);
    return r.size() < 2 ? u"0" + r : r;
}

// Day count from 1899-12-30 to a civil date text "yyyy-mm-dd hh:nn:ss".
std::u16string DateTimeText(double t)
{
    // Not-a-number, infinities and day counts beyond three million either way are written as plain
    // numbers, which also keeps the casts below within range.
    if (!std::isfinite(t) || std::fabs(t) > 3.0e6)
        return ScFloatToStr(t);
    const int64_t days = static_cast<int64_t>(std::floor(t));
    int64_t secs = ScRoundHalfEven((t - static_cast<double>(days)) * 86400.0);
    int64_t z = days + 693899;  // days since 0000-03-01
    // Rounding to whole seconds can reach a full day: 1.999999 gives 86400 seconds, which becomes
    // midnight of the following day, 1900-01-01.
    if (secs >= 86400) {
        secs -= 86400;
        ++z;
    }
    // Splits the days into 400-year cycles of 146097 days, with years starting in March so that
    // the leap day falls at a year's end. For 45000.5, z is 738899, era 5, doe 8414, yoe 23, doy
    // 14 and mp 0, which gives 2023-03-15 12:00:00. The subtraction for negative z makes the
    // division round down.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    std::u16string r = ScIntToStr(y);
    while (r.size() < 4)
        r.insert(r.begin(), u'0');
    return r + u"-" + Two(static_cast<int>(m)) + u"-" + Two(static_cast<int>(d)) + u" " +
           Two(static_cast<int>(secs / 3600)) + u":" + Two(static_cast<int>(secs / 60 % 60)) + u":" +
           Two(static_cast<int>(secs % 60));
}

}  // namespace

std::u16string TScValue::ToText() const
{
    switch (kind) {
    case TScKind::Empty: return {};
    case TScKind::Integer:
    case TScKind::Int64:
    case TScKind::Object: return ScIntToStr(num);
    case TScKind::Boolean: return num != 0 ? u"True" : u"False";
    case TScKind::Real: return ScFloatToStr(real);
    case TScKind::DateTime: return DateTimeText(real);
    case TScKind::Text: return std::u16string(text.data(), text.size());
    case TScKind::Array: break;
    }
    ConvertError(*this, u"String");
}

TScValue TScValue::DeepCopy() const
{
    // Dynamic arrays are references and come back sharing their storage, even when they are items
    // of a static array being copied. For other kinds the plain copy is enough.
    if (kind != TScKind::Array || !array || array->dynamic)
        return *this;
    TScValue r;
    r.kind = TScKind::Array;
    r.array = std::make_shared<TScArray>();
    r.array->low = array->low;
    r.array->items.reserve(array->items.size());
    for (const TScValue& item : array->items)
        r.array->items.push_back(item.DeepCopy());
    r.array->Charge();
    return r;
}

[[gnu::noinline]] void TScValue::DropStorage()
{
    // Swapping with an empty text releases the buffer, which clear() would be free to keep.
    TScText().swap(text);
    array.reset();
}

void TScArray::Charge()
{
    // Counts each item at its own size only. A nested array made by NewArray, NewDynArray or
    // DeepCopy has charged its items itself, so they are not counted twice.
    int64_t bytes = 0;
    for (const TScValue& item : items)
        bytes += ScValueBytes(item);
    held.Set(bytes);
}

namespace {

enum class TNum { Int, Real, Bad };

// How two operands combine in arithmetic: whole numbers stay whole, anything real goes real.
TNum NumClass(const TScValue& v, int64_t& i, double& d)
{
    // For whole operands both `i` and `d` are set, so a mixed pair can be computed from the
    // doubles alone; for reals only `d` is meaningful. Objects and arrays are Bad, while a text
    // that is no number throws here.
    switch (v.Kind()) {
    case TScKind::Empty: i = 0; d = 0; return TNum::Int;
    case TScKind::Integer:
    case TScKind::Int64: i = v.RawInt(); d = static_cast<double>(i); return TNum::Int;
    case TScKind::Boolean: i = v.RawInt() != 0 ? 1 : 0; d = static_cast<double>(i); return TNum::Int;
    case TScKind::Real:
    case TScKind::DateTime: d = v.RawReal(); return TNum::Real;
    case TScKind::Text: {
        bool whole = false;
        if (!ScParseNumber(v.RawText(), d, whole, i))
            ConvertError(v, u"Double");
        return whole ? TNum::Int : TNum::Real;
    }
    default: return TNum::Bad;
    }
}

TScValue IntResult(int64_t v, const TScValue& a, const TScValue& b)
{
    // One Int64 operand makes the result Int64 even when it is small. Otherwise the value decides:
    // Integer 2147483647 + 1 gives Int64 2147483648.
    if (a.Kind() == TScKind::Int64 || b.Kind() == TScKind::Int64)
        return TScValue::Int64Kind(v);
    return TScValue::Int64(v);
}

[[noreturn]] void OpError(const TScValue& a, const TScValue& b)
{
    throw TScError(u"Invalid variant operation (" + std::u16string(a.KindName()) + u", " +
                   std::u16string(b.KindName()) + u")");
}

}  // namespace

int ScCompare(const TScValue& a, const TScValue& b)
{
    if (a.IsText() && b.IsText()) {
        // Compares UTF-16 code units, so case counts and "Z" sorts before "a". Two texts are never
        // read as numbers here: "10" is less than "9".
        const int c = a.RawText().compare(b.RawText());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // Empty equals the empty text and is less than any other. The sign flips when the text is the
    // right operand.
    if ((a.IsText() && b.IsEmpty()) || (a.IsEmpty() && b.IsText())) {
        const TScText& t = a.IsText() ? a.RawText() : b.RawText();
        const int c = t.empty() ? 0 : 1;
        return a.IsText() ? c : -c;
    }
    // Comes before NumClass, which rejects objects. Both sides are read as handles, so an object
    // compares with Empty as with handle 0.
    if (a.Kind() == TScKind::Object || b.Kind() == TScKind::Object) {
        const int64_t x = a.ToHandle(), y = b.ToHandle();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    int64_t ia = 0, ib = 0;
    double da = 0, db = 0;
    const TNum ca = NumClass(a, ia, da), cb = NumClass(b, ib, db);
    if (ca == TNum::Bad || cb == TNum::Bad)
        OpError(a, b);
    // Whole numbers are compared as integers, since large neighbours can turn into the same
    // double.
    if (ca == TNum::Int && cb == TNum::Int)
        return ia < ib ? -1 : ia > ib ? 1 : 0;
    return da < db ? -1 : da > db ? 1 : 0;
}

bool ScEquals(const TScValue& a, const TScValue& b)
{
    return ScCompare(a, b) == 0;
}

TScValue ScNegate(const TScValue& a)
{
    switch (a.Kind()) {
    // RawInt is 64 bits wide, so negating -2147483648 cannot overflow and gives an Int64.
    case TScKind::Integer: return TScValue::Int64(-a.RawInt());
    case TScKind::Int64:
        if (a.RawInt() == std::numeric_limits<int64_t>::min())
            Overflow();
        return TScValue::Int64Kind(-a.RawInt());
    case TScKind::Real: return TScValue::Real(-a.RawReal());
    case TScKind::Empty: return TScValue::Int(0);
    default: break;
    }
    // Booleans, texts and date-times arrive here: True becomes -1, "2,5" becomes -2.5, and a
    // date-time becomes a Real. Objects and arrays end in OpError.
    int64_t i = 0;
    double d = 0;
    const TNum c = NumClass(a, i, d);
    if (c == TNum::Int)
        return TScValue::Int64(-i);
    if (c == TNum::Real)
        return TScValue::Real(-d);
    OpError(a, a);
}

TScValue ScNot(const TScValue& a)
{
    if (a.Kind() == TScKind::Boolean)
        return TScValue::Bool(a.RawInt() == 0);
    // Whole numbers are inverted bit by bit, so Not 5 is -6. Other kinds are negated as truth
    // values: Not "0" is True.
    if (a.IsOrdinal())
        return IntResult(~a.RawInt(), a, a);
    return TScValue::Bool(!a.ToBool());
}

TScValue ScBinary(TScBinOp op, const TScValue& a, const TScValue& b)
{
    switch (op) {
    case TScBinOp::Eq: return TScValue::Bool(ScCompare(a, b) == 0);
    case TScBinOp::Ne: return TScValue::Bool(ScCompare(a, b) != 0);
    case TScBinOp::Lt: return TScValue::Bool(ScCompare(a, b) < 0);
    case TScBinOp::Le: return TScValue::Bool(ScCompare(a, b) <= 0);
    case TScBinOp::Gt: return TScValue::Bool(ScCompare(a, b) > 0);
    case TScBinOp::Ge: return TScValue::Bool(ScCompare(a, b) >= 0);
    default: break;
    }
    // Joins only two texts, or a text and Empty, whose stored text is empty. "2" + "3" is "23",
    // while "2" + 3 goes on to arithmetic and gives 5.
    if (op == TScBinOp::Add && (a.IsText() || b.IsText()) &&
        (a.IsText() || a.IsEmpty()) && (b.IsText() || b.IsEmpty()))
    {
        if (a.RawText().size() + b.RawText().size() > ScMaxTextUnits())
            throw TScError(u"Out of memory");
        return TScValue::Text(a.RawText() + b.RawText());
    }
    // Unlike Add, this turns both operands into text first, so 1 and 2 give "12". The size is
    // checked before the joined text is built.
    if (op == TScBinOp::Concat) {
        const std::u16string l = a.ToText(), r = b.ToText();
        if (l.size() + r.size() > ScMaxTextUnits())
            throw TScError(u"Out of memory");
        return TScValue::Text(l + r);
    }
    const bool logical = op == TScBinOp::And || op == TScBinOp::Or || op == TScBinOp::Xor;
    // One Boolean operand makes the operation logical: True And 2 is True. Two whole numbers are
    // combined by bits further down: 6 And 3 is 2.
    if (logical && (a.Kind() == TScKind::Boolean || b.Kind() == TScKind::Boolean)) {
        const bool x = a.ToBool(), y = b.ToBool();
        return TScValue::Bool(op == TScBinOp::And ? (x && y) : op == TScBinOp::Or ? (x || y) : (x != y));
    }
    int64_t ia = 0, ib = 0;
    double da = 0, db = 0;
    const TNum ca = NumClass(a, ia, da), cb = NumClass(b, ib, db);
    if (ca == TNum::Bad || cb == TNum::Bad)
        OpError(a, b);
    const bool ints = ca == TNum::Int && cb == TNum::Int;
    int64_t r = 0;
    switch (op) {
    case TScBinOp::Add:
        if (!ints)
            return TScValue::Real(da + db);
        // The built-in reports overflow instead of leaving it undefined as a plain signed addition
        // would.
        if (__builtin_add_overflow(ia, ib, &r))
            Overflow();
        return IntResult(r, a, b);
    case TScBinOp::Sub:
        if (!ints)
            return TScValue::Real(da - db);
        if (__builtin_sub_overflow(ia, ib, &r))
            Overflow();
        return IntResult(r, a, b);
    case TScBinOp::Mul:
        if (!ints)
            return TScValue::Real(da * db);
        if (__builtin_mul_overflow(ia, ib, &r))
            Overflow();
        return IntResult(r, a, b);
    case TScBinOp::Divide:
        // `db` is set for whole operands too, so this also catches an integer zero. The quotient
        // is Real even for 6 / 3.
        if (db == 0.0)
            throw TScError(u"Division by zero");
        return TScValue::Real(da / db);
    case TScBinOp::Power: {
        const double p = db == 0.0 ? 1.0 : std::pow(da, db);
        // Catches results too large for a double and powers with no real value, such as -8 to the
        // power 0.5.
        if (!std::isfinite(p))
            throw TScError(u"Invalid floating point operation");
        return TScValue::Real(p);
    }
    default:
        break;
    }
    // The remaining operators work on whole numbers; reals are rounded first.
    if (ca == TNum::Real)
        ia = ScRoundHalfEven(da);
    if (cb == TNum::Real)
        ib = ScRoundHalfEven(db);
    switch (op) {
    case TScBinOp::IntDiv:
    case TScBinOp::Mod:
        // Tested after rounding, so a divisor of 0.5 has become 0 and is refused as well.
        if (ib == 0)
            throw TScError(u"Division by zero");
        // Dividing the smallest 64-bit integer by -1 overflows in C++, so division goes through
        // ScNegate, which throws for that value, and the remainder is 0 without dividing.
        if (ib == -1)
            return op == TScBinOp::Mod ? IntResult(0, a, b) : ScNegate(TScValue::Int64(ia));
        // Division truncates toward zero: -7 IntDiv 2 is -3 and -7 Mod 2 is -1.
        return IntResult(op == TScBinOp::IntDiv ? ia / ib : ia % ib, a, b);
    case TScBinOp::And: return IntResult(ia & ib, a, b);
    case TScBinOp::Or: return IntResult(ia | ib, a, b);
    case TScBinOp::Xor: return IntResult(ia ^ ib, a, b);
    case TScBinOp::Shl:
        // C++ leaves shift counts outside 0 to 63 undefined, so they give 0 here. Shifting the
        // unsigned form lets high bits drop out without signed overflow.
        return IntResult(ib < 0 || ib > 63 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(ia) << ib), a, b);
    case TScBinOp::Shr:
        return IntResult(ib < 0 || ib > 63 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(ia) >> ib), a, b);
    default: break;
    }
    OpError(a, b);
}
