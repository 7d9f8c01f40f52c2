// Lengths, angles and lineweights as text, the parsers of numbers and lineweights, and RGB
// colours through the text register. Every number goes through the engine's own formatting, so
// both builds write the same characters.
#include "engine/database/db_format.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqformat.h"
#include "engine/database/db_color.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_layer.h"
#include "engine/geometry/ge_angle.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace {

// Turns lengths, angles and lineweights into text by the precision and angle settings of a
// drawing, and reads numbers, lineweights and colours back from text. The formatters build on a
// few helpers that write one number each, and the drawing's methods at the end pass its own
// settings to them. The parsers share one pattern: blanks and a leading plus are dealt with first,
// from_chars does the reading, and the output is written only on success, so a caller's old value
// survives bad input. Colours travel through the API's text register instead of parameters.
inline constexpr int32_t kLineweightByLayer = -1;
inline constexpr int32_t kLineweightByBlock = -2;
inline constexpr int32_t kLineweightDefault = -3;
// Lineweights from zero up count thousandths of a millimetre, so 250 is 0.25 mm; the three
// negative values above are special cases.
inline constexpr double kMmPerLineweight = 1000.0;
inline constexpr double kMinutesPerDegree = 60.0;
inline constexpr double kDegreesPerTurn = 360.0;

std::u16string Fixed(double value, int32_t decimals)
{
    return yqFormatReal(value, decimals, false, false, u'f', u'.');
}

// A whole non-negative number of any size, as text.
std::u16string Whole(double value)
{
    return Fixed(value, 0);
}

// Two digits at least.
std::u16string TwoDigits(double value)
{
    std::u16string text = Whole(value);
    if (text.size() < 2)
        text.insert(text.begin(), u'0');
    return text;
}

bool IsBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The units of a decimal number.
bool IsNumberUnit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'+' || c == u'-' || c == u'e' || c == u'E';
}

// The text without the blanks around it, in 8-bit characters; false when it holds a character
// that no number has.
bool NarrowTrimmed(std::u16string_view text, std::string& out)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    out.clear();
    for (size_t i = first; i < last; ++i) {
        // Refusing units above 0x7F makes the narrowing below lossless. Other ASCII characters,
        // such as letters, pass here and are turned down later by from_chars.
        if (text[i] > 0x7F)
            return false;
        out.push_back(static_cast<char>(text[i]));
    }
    return true;
}

// A leading '+' is taken as the C library takes it; from_chars knows only '-'.
const char* SkipPlus(const std::string& text)
{
    // "+5" is read from the 5, but "+-5" keeps its plus so that from_chars fails instead of
    // returning -5. The pointer goes into the given string, which must outlive it.
    const char* p = text.data();
    if (!text.empty() && text[0] == '+' && (text.size() < 2 || (text[1] != '-' && text[1] != '+')))
        ++p;
    return p;
}

// Only the text is folded to lower case, and only for ASCII letters, so the prefix must be given
// in lower case.
bool StartsNoCase(std::u16string_view text, std::u16string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Degrees, minutes and seconds of d >= 0 by the angle precision. Each part is split off with
// floor, the last one rounded, and a last part that rounds to a full 60 carries into the part
// before it. A carry that makes a full turn out of an angle below it wraps to 0.
std::u16string FormatDms(double d, int32_t precision, const std::array<char16_t, 3>& marks)
{
    double degrees = std::floor(d);
    const double fraction = d - degrees;
    // The whole degrees before any carry decide about the wrap: 359.5 at whole degrees rounds to
    // 360 and shows as 0, while 719.5 shows as 720.
    const double below = degrees;
    const auto carryDegree = [&] {
        degrees += 1.0;
        if (below < kDegreesPerTurn && degrees == kDegreesPerTurn)
            degrees = 0.0;
    };
    if (precision < kDmsMinutesPrecision) {
        if (fraction >= 0.5)
            carryDegree();
        return Whole(degrees) + marks[0];
    }
    const double minutesExact = fraction * kMinutesPerDegree;
    if (precision < kDmsSecondsPrecision) {
        // For 29.995 degrees the minutes are 59.7, which round to 60; the carry then gives 30
        // degrees and 00 minutes instead of 29 and 60.
        double minutes = std::round(minutesExact);
        if (minutes >= kMinutesPerDegree) {
            carryDegree();
            minutes = 0.0;
        }
        return Whole(degrees) + marks[0] + TwoDigits(minutes) + marks[1];
    }
    double minutes = std::floor(minutesExact);
    const double secondsExact = (minutesExact - minutes) * kMinutesPerDegree;
    // At kDmsSecondsPrecision this is -1 and one step above it 0, both meaning whole seconds; each
    // further step adds a decimal up to the maximum. The scale clamps -1 to 0 and so stays 1.
    const int32_t decimals = std::min(precision - kDmsSecondsPrecision - 1, kDmsSecondsDecimalsMax);
    const double scale = std::pow(10.0, std::max(decimals, 0));
    // The rounding comes before the test for 60, or the text could show 60 seconds: 59.96 with one
    // decimal becomes 60.0 and is carried.
    double seconds = std::round(secondsExact * scale) / scale;
    if (seconds >= kMinutesPerDegree) {
        seconds = 0.0;
        minutes += 1.0;
    }
    // Tested after the seconds, because their carry may have filled the minute: 59 minutes and 60
    // seconds run through both steps and add a degree.
    if (minutes >= kMinutesPerDegree) {
        minutes = 0.0;
        carryDegree();
    }
    std::u16string secondsText = decimals > 0 ? yqFormatRealTrim(seconds, decimals) : TwoDigits(seconds);
    // TwoDigits pads whole seconds only, so with decimals the leading zero is added here: 5.5
    // becomes "05.5".
    if (decimals > 0 && seconds < 10.0)
        secondsText.insert(secondsText.begin(), u'0');
    return Whole(degrees) + marks[0] + TwoDigits(minutes) + marks[1] + secondsText + marks[2];
}

// A negative angle is written as its size after a minus sign, unless it shows as zero.
std::u16string FormatSignedDms(double d, int32_t precision, const std::array<char16_t, 3>& marks)
{
    if (!(d < 0.0))
        return FormatDms(d, precision, marks);
    std::u16string text = FormatDms(-d, precision, marks);
    // The finished text is examined, not the value, because rounding decides what shows: -0.2 at
    // whole degrees is written as 0 without a minus.
    const bool allZero = text.find_first_of(u"123456789") == std::u16string::npos;
    return allZero ? text : u"-" + text;
}

} // namespace

std::u16string dbFormatLength(const ZvDrwSettings& settings, double x)
{
    return Fixed(x, settings.linearPrecision);
}

std::u16string dbFormatAngle(const ZvDrwSettings& settings, int32_t unit, double angle, bool normalise,
                             AngleDecimals decimals)
{
    // The drawing's own unit is put in before the switch; a unit that the switch does not list
    // gives an empty text.
    if (unit == kAngleUnitDrawing)
        unit = settings.angleUnit;
    // Angles are in radians, and the clockwise setting turns the sign round. With a base of 90
    // degrees, an angle of 30 gives 60 clockwise and -60 otherwise.
    double r = settings.clockwise != 0 ? settings.baseAngle - angle : angle - settings.baseAngle;
    if (normalise)
        r = geNormAngle(r);
    const double d = r / std::numbers::pi * 180.0;
    const int32_t precision = settings.anglePrecision;
    // The choice of trimmed or fixed decimals applies to degrees, grads and radians; degrees with
    // minutes and seconds follow the precision alone.
    const auto number = [decimals, precision](double value) {
        return decimals == AngleDecimals::Trimmed ? yqFormatRealTrim(value, precision) : Fixed(value, precision);
    };
    switch (unit) {
    case kAngleUnitDegree:
    case kAngleUnitSurvey:
        return number(d);
    case kAngleUnitGrad:
        return number(r / std::numbers::pi * 200.0) + u'g';
    case kAngleUnitRadian:
        return number(r) + u'r';
    case kAngleUnitDms:
        // Infinity and NaN cannot be split into degrees and minutes, so they are written as a
        // plain number.
        if (!std::isfinite(d))
            return Fixed(d, precision);
        return FormatSignedDms(d, precision, settings.angleSymbols);
    default:
        return {};
    }
}

std::u16string dbFormatLineweightOf(const ZvDrwSettings& settings, int32_t lwDefault, int32_t value,
                                    const ZvDbLayer* layer)
{
    const auto mm = [&](int32_t v) { return dbFormatLength(settings, v / kMmPerLineweight); };
    switch (value) {
    case kLineweightByLayer: {
        // Without a layer the value stays ByLayer and ends as "ByLayer (?)", as does a layer whose
        // own lineweight is ByBlock. A layer set to the default shows the word and not the width.
        const int32_t layerValue = layer ? layer->Lineweight() : kLineweightByLayer;
        if (layerValue >= 0)
            return u"ByLayer (" + mm(layerValue) + u")";
        return layerValue == kLineweightDefault ? u"ByLayer (default)" : u"ByLayer (?)";
    }
    case kLineweightByBlock:
        return u"ByBlock";
    case kLineweightDefault:
        return u"Default (" + mm(lwDefault) + u")";
    default:
        return mm(value);
    }
}

// The whole text must be one number: " 12.5 " is read, "12.5mm" is refused.
bool dbParseNumber(std::u16string_view text, double& out)
{
    std::string narrow;
    if (!NarrowTrimmed(text, narrow) || narrow.empty())
        return false;
    const char* first = SkipPlus(narrow);
    const char* last = narrow.data() + narrow.size();
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", which the last test turns away; a number too large
    // for a double fails through ec.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Unlike dbParseNumber this one ignores what follows the number, so "12.5mm" gives 12.5.
bool dbParseLeadingNumber(std::u16string_view text, double& out)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (at < text.size() && text[at] == u'+') {
        ++at;
        // Same rule as in SkipPlus: a second sign after the plus is an error, not a negative
        // number.
        if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
            return false;
    }
    // Only the characters a decimal number is made of go to the reader.
    std::string narrow;
    // The filter also keeps "inf" and "nan" from the reader. It may collect too much, which does
    // no harm: "3em" passes on "3e", and from_chars stops after the 3.
    while (at < text.size() && IsNumberUnit(text[at]))
        narrow.push_back(static_cast<char>(text[at++]));
    double value = 0.0;
    const char* first = narrow.data();
    const auto result = std::from_chars(first, first + narrow.size(), value, std::chars_format::general);
    if (result.ptr == first || result.ec != std::errc() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Decimal digits with an optional sign only: "3.0" and "0x10" leave characters unread and fail,
// and 2147483648 fails as out of range.
bool dbParseInteger(std::u16string_view text, int32_t& out)
{
    std::string narrow;
    if (!NarrowTrimmed(text, narrow) || narrow.empty())
        return false;
    const char* first = SkipPlus(narrow);
    const char* last = narrow.data() + narrow.size();
    int32_t value = 0;
    const auto result = std::from_chars(first, last, value, 10);
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    out = value;
    return true;
}

bool dbParseLineweight(std::u16string_view text, int32_t& out)
{
    // Three letters are enough to decide, so texts written by dbFormatLineweightOf, such as
    // "Default (0.25)", read back as the special value. Blanks before a word are not skipped,
    // though they are before a number.
    if (StartsNoCase(text, u"byl")) {
        out = kLineweightByLayer;
        return true;
    }
    if (StartsNoCase(text, u"byb")) {
        out = kLineweightByBlock;
        return true;
    }
    if (StartsNoCase(text, u"def")) {
        out = kLineweightDefault;
        return true;
    }
    double mm = 0.0;
    if (!dbParseNumber(text, mm))
        return false;
    // The special values may also be typed as the numbers -1 and -2. There is no such form for the
    // default: -3 fails the range test below.
    if (mm == kLineweightByLayer || mm == kLineweightByBlock) {
        out = static_cast<int32_t>(mm);
        return true;
    }
    if (!(mm >= 0.0 && mm <= kLineweightTextMaxMm))
        return false;
    // Rounding is needed because a decimal fraction times 1000 may land just below the whole
    // number, and a plain cast would then lose one; 0.25 gives 250.
    out = static_cast<int32_t>(std::lround(mm * kMmPerLineweight));
    return true;
}

void dbColorToRgbText(uint32_t value)
{
    std::u16string text;
    // The mask leaves only the RGB bits, so whatever else the value carries does not reach the
    // text.
    dbColorToText(text, value & kDbColorRgbMask);
    apiSetResultText(text);
}

bool dbRgbFromText(uint32_t& out)
{
    uint32_t color = 0;
    // Special colours are refused, as they have no RGB value to hand back.
    if (!dbColorFromText(color, apiResultText(), true) || dbColorIsSpecial(color))
        return false;
    out = color;
    return true;
}

// The drawing's own forms.

void ZvDbDrawing::FormatLength(std::u16string& buffer, double x) const
{
    buffer = dbFormatLength(settings, x);
}

// Works from the settings passed in, not from those of the drawing.
void ZvDbDrawing::FormatReal(std::u16string& buffer, const ZvDrwSettings& drawingSettings, double x)
{
    buffer = dbFormatLength(drawingSettings, x);
}

void ZvDbDrawing::FormatAngle(std::u16string& buffer, int32_t unit, double angle, bool normalise) const
{
    buffer = dbFormatAngle(settings, unit, angle, normalise);
}

void ZvDbDrawing::FormatLineweight(std::u16string& buffer, int32_t value) const
{
    // ByLayer is resolved against the current layer, so the width shown is that layer's, whichever
    // layer an object lies on.
    buffer = dbFormatLineweightOf(settings, lwDefault, value, layers.CurrentLayer());
}
