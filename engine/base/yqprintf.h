// Text from a printf-style format and typed arguments, and one value read back from text by a
// scanf-style format; both with the engine's own number rules, which no locale changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// One argument of yqFormatPrintf: an integer, a real, a text or a single character.
class YqFmtArg {
public:
    YqFmtArg(int32_t v) : value(int64_t{v}) {}
    YqFmtArg(int64_t v) : value(v) {}
    YqFmtArg(uint32_t v) : value(uint64_t{v}) {}
    YqFmtArg(uint64_t v) : value(v) {}
    YqFmtArg(double v) : value(v) {}
    YqFmtArg(char16_t v) : value(v) {}
    YqFmtArg(std::u16string_view v) : value(v) {}
    YqFmtArg(const char16_t* v) : value(std::u16string_view(v ? v : u"")) {}
    YqFmtArg(const std::u16string& v) : value(std::u16string_view(v)) {}

    std::variant<int64_t, uint64_t, double, char16_t, std::u16string_view> value;
};

// The format's text with each conversion replaced by the next argument: flags "-+ 0#", a width
// and a precision (digits or '*', taken from an integer argument), the length letters h, l, ll,
// I64, z and j (which change nothing: the argument says its own size) and the conversions d i u x
// X o c s f F e E g G and %%. A conversion whose argument is missing or of another kind (a real
// for %d, a text for %f) writes nothing of it, and an unknown conversion is copied as it stands;
// the result is never cut and never reads past the arguments. Precision of reals is capped at
// kPrintfMaxPrecision.
inline constexpr int32_t kPrintfMaxPrecision = 40;
inline constexpr int32_t kPrintfMaxWidth = 1024;
std::u16string yqFormatPrintf(std::u16string_view format, std::initializer_list<YqFmtArg> args);

// Whether the format holds exactly one conversion and that one of the given conversion letters,
// with flags, digits for width and precision and the length letters h, l, ll, I64, z and j, but no
// width or precision taken from an argument ("%%" is text). A language text is used as a format
// only when it passes; otherwise its caller shows its built-in text.
bool yqFormatTakesOne(std::u16string_view format, std::u16string_view conversions);
// The same for a format of several conversions: exactly as many as letter sets are given, the
// n-th one a letter of the n-th set.
bool yqFormatTakes(std::u16string_view format, std::initializer_list<std::u16string_view> conversions);

// Where yqScanValue puts the value read; the format's conversion must fit the kind:
// %d %i %hd %ld → int32_t, %u %x %X %o → uint32_t, %lld %I64d %lli → int64_t, %llu %llx %I64u
// → uint64_t, %f %e %g → float, %lf %le %lg → double, %s (any length letter) → std::u16string.
using YqScanTarget = std::variant<int32_t*, uint32_t*, int64_t*, uint64_t*, float*, double*, std::u16string*>;

enum class YqScanResult {
    Read,      // the text was one value of the format's kind, in range; the target holds it
    BadText,   // the text was not such a value; the target holds what the format reads from "0"
    BadFormat, // the format is not one conversion that fits the target; the target is unchanged
};

// Reads the whole text (blanks around the value allowed) as one value of the format. Text that
// holds anything besides the value, a number out of the target's range, a sign on an unsigned
// conversion or an empty text is bad text. "%s" copies the text unchanged.
YqScanResult yqScanValue(std::u16string_view text, std::u16string_view format, const YqScanTarget& target);
