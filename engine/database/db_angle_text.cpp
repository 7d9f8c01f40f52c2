// The leading number and integer of a typed text, and the angle reader of the reference rows.
#include "engine/database/db_angle_text.h"

#include "engine/database/db_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {
// Turns typed text into plain numbers and into angles in radians, keeping nothing between calls.
// NumberPrefix cuts out the characters of a decimal number and ParseNumberAt converts them, while
// dbLeadingInteger scans and clamps whole numbers by itself. ReadDms uses both: whole degrees and
// minutes, decimal seconds. dbReadAngleText picks the reading by the drawing's angle unit,
// converts it to radians and applies the base angle and direction last.
bool IsAngleBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// The longest prefix from `at` that looks like a decimal number, narrowed; empty when none.
std::string NumberPrefix(std::u16string_view text, size_t& at)
{
    // Blanks move `at` itself, so they stay skipped even when no number follows; past them `i`
    // runs ahead and is written back only on success.
    while (at < text.size() && IsAngleBlank(text[at]))
        ++at;
    std::string out;
    size_t i = at;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        out.push_back(static_cast<char>(text[i++]));
    // One digit on either side of the point is enough: "5." and ".5" are numbers, a lone sign or
    // point is not.
    bool digits = false;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        out.push_back(static_cast<char>(text[i++]));
        digits = true;
    }
    if (i < text.size() && text[i] == u'.') {
        out.push_back('.');
        ++i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            out.push_back(static_cast<char>(text[i++]));
            digits = true;
        }
    }
    if (!digits)
        return {};
    // An exponent only when digits follow it.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        // Scanned on a separate index, so "5e+" yields 5 and leaves `at` on the "e".
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            exponent.push_back(static_cast<char>(text[j++]));
        const size_t firstDigit = j;
        while (j < text.size() && text[j] >= u'0' && text[j] <= u'9')
            exponent.push_back(static_cast<char>(text[j++]));
        if (j > firstDigit) {
            out += exponent;
            i = j;
        }
    }
    at = i;
    return out;
}

double ParseNumberAt(std::u16string_view text, size_t& at)
{
    const std::string number = NumberPrefix(text, at);
    if (number.empty())
        return 0.0;
    // std::from_chars takes a leading minus but rejects a plus, so the plus is stepped over.
    const char* first = number.data() + (number[0] == '+' ? 1 : 0);
    double value = 0.0;
    const auto result = std::from_chars(first, number.data() + number.size(), value, std::chars_format::general);
    // A value out of the range of a double, such as "1e999", comes back as an error and reads as
    // 0.
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

// Degrees, minutes and seconds: "30d15'36" with the drawing's marks.
double ReadDms(const ZvDrwSettings& settings, std::u16string_view text)
{
    size_t mark = text.find(settings.angleSymbols[0]);
    if (mark == std::u16string_view::npos)
        mark = text.find(u'_');
    size_t at = 0;
    // Without a degree mark the text is plain decimal degrees, so "30.5" keeps its fraction.
    if (mark == std::u16string_view::npos)
        return ParseNumberAt(text, at);
    const std::u16string_view degreeText = text.substr(0, mark);
    const double degrees = dbLeadingInteger(degreeText);
    const std::u16string_view rest = text.substr(mark + 1);
    const size_t minuteMark = rest.find(settings.angleSymbols[1]);
    // With no minute mark the length is npos and the whole rest is read as minutes.
    double minutes = dbLeadingInteger(rest.substr(0, minuteMark));
    double seconds = 0.0;
    if (minuteMark != std::u16string_view::npos) {
        size_t secondsAt = 0;
        seconds = ParseNumberAt(rest.substr(minuteMark + 1), secondsAt);
    }
    // A negative angle carries its sign on the degrees only.
    const bool negative = degreeText.find(u'-') != std::u16string_view::npos;
    // The sign is taken from the text because the integer loses it at zero: "-0d30'" has degrees 0
    // and must give -0.5.
    if (negative) {
        minutes = -minutes;
        seconds = -seconds;
    }
    // For "30d15'36" this is 30 + 0.25 + 0.01 = 30.26.
    return degrees + minutes / 60.0 + seconds / 3600.0;
}
} // namespace

double dbLeadingNumber(std::u16string_view text)
{
    size_t at = 0;
    return ParseNumberAt(text, at);
}

int32_t dbLeadingInteger(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsAngleBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    // One above the largest int32_t, so that -2147483648 can still be reached; capping at each
    // digit keeps the 64-bit product from overflowing however long the text is.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(kLimit, value * 10 + (text[i] - u'0'));
    const int64_t signedValue = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(signedValue, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

double dbReadAngleText(const ZvDrwSettings& settings, std::u16string_view text)
{
    text = text.substr(0, std::min(text.size(), kAngleTextMax));
    size_t at = 0;
    double value = 0.0;
    switch (settings.angleUnit) {
    case kAngleUnitDms:
        value = ReadDms(settings, text) * std::numbers::pi / 180.0;
        break;
    case kAngleUnitGrad:
        value = ParseNumberAt(text, at) * std::numbers::pi / 200.0;
        break;
    case kAngleUnitRadian:
        value = ParseNumberAt(text, at);
        break;
    case kAngleUnitDegree:
    case kAngleUnitSurvey:
        value = ParseNumberAt(text, at) * std::numbers::pi / 180.0;
        break;
    default:
        break;
    }
    // The sum is not brought into one turn. With a base angle of pi/2, "30" in degrees gives pi/3
    // clockwise and 2pi/3 otherwise.
    return settings.clockwise != 0 ? settings.baseAngle - value : value + settings.baseAngle;
}
