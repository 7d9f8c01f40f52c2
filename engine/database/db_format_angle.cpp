// Typed angles read back in the drawing's angle unit: the inverse of the angle texts that
// dbFormatAngle writes, measured from the base angle in the drawing's direction.
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

namespace {

inline constexpr double kAngleMinutesPerDegree = 60.0;
inline constexpr double kAngleSecondsPerDegree = 3600.0;
inline constexpr double kAngleDegreesPerHalfTurn = 180.0;
inline constexpr double kAngleGradsPerHalfTurn = 200.0;
inline constexpr char16_t kAngleDmsSeparator = u'_';

bool AngleIsBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

std::u16string_view AngleTrimmed(std::u16string_view text)
{
    while (!text.empty() && AngleIsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && AngleIsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text without one trailing mark, when it ends with it.
std::u16string_view AngleWithoutMark(std::u16string_view text, char16_t mark)
{
    text = AngleTrimmed(text);
    if (!text.empty() && text.back() == mark)
        text.remove_suffix(1);
    return text;
}

// A part of a degree-minute-second text carries no sign of its own: the sign stands before the
// whole angle.
bool AngleHasSign(std::u16string_view part)
{
    return part.find_first_of(u"+-") != std::u16string_view::npos;
}

// Whole degrees or minutes; an empty part is 0.
bool AngleWholePart(std::u16string_view part, double& out)
{
    part = AngleTrimmed(part);
    if (part.empty()) {
        out = 0.0;
        return true;
    }
    int32_t value = 0;
    if (AngleHasSign(part) || !dbParseInteger(part, value))
        return false;
    out = value;
    return true;
}

// Seconds as a real, with or without the second character after them; an empty part is 0.
bool AngleSecondsPart(std::u16string_view part, char16_t secondMark, double& out)
{
    part = AngleWithoutMark(part, secondMark);
    if (part.empty()) {
        out = 0.0;
        return true;
    }
    return !AngleHasSign(part) && dbParseNumber(part, out);
}

// The position of the first mark, else of the first "_".
size_t AngleSplitAt(std::u16string_view text, char16_t mark)
{
    const size_t at = text.find(mark);
    return at != std::u16string_view::npos ? at : text.find(kAngleDmsSeparator);
}

// Degrees, minutes and seconds to degrees.
bool AngleDmsDegrees(std::u16string_view text, const std::array<char16_t, 3>& marks, double& out)
{
    text = AngleTrimmed(text);
    double sign = 1.0;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        sign = text.front() == u'-' ? -1.0 : 1.0;
        text.remove_prefix(1);
    }
    if (AngleTrimmed(text).empty())
        return false;
    double degrees = 0.0;
    double minutes = 0.0;
    double seconds = 0.0;
    const size_t degreeAt = AngleSplitAt(text, marks[0]);
    if (degreeAt == std::u16string_view::npos) {
        if (!AngleWholePart(text, degrees))
            return false;
    } else {
        const std::u16string_view rest = text.substr(degreeAt + 1);
        const size_t minuteAt = AngleSplitAt(rest, marks[1]);
        if (!AngleWholePart(text.substr(0, degreeAt), degrees))
            return false;
        if (minuteAt == std::u16string_view::npos) {
            if (!AngleWholePart(rest, minutes))
                return false;
        } else if (!AngleWholePart(rest.substr(0, minuteAt), minutes) ||
                   !AngleSecondsPart(rest.substr(minuteAt + 1), marks[2], seconds)) {
            return false;
        }
    }
    out = sign * (degrees + minutes / kAngleMinutesPerDegree + seconds / kAngleSecondsPerDegree);
    return true;
}

// The angle in radians as the unit writes it, before the base angle and direction.
bool AngleInUnit(std::u16string_view text, const ZvDrwSettings& settings, double& out)
{
    double value = 0.0;
    switch (settings.angleUnit) {
    case kAngleUnitDegree:
    case kAngleUnitSurvey:
        if (!dbParseNumber(text, value))
            return false;
        out = value * std::numbers::pi / kAngleDegreesPerHalfTurn;
        return true;
    case kAngleUnitGrad:
        if (!dbParseNumber(AngleWithoutMark(text, u'g'), value))
            return false;
        out = value * std::numbers::pi / kAngleGradsPerHalfTurn;
        return true;
    case kAngleUnitRadian:
        if (!dbParseNumber(AngleWithoutMark(text, u'r'), value))
            return false;
        out = value;
        return true;
    case kAngleUnitDms:
        if (!AngleDmsDegrees(text, settings.angleSymbols, value))
            return false;
        out = value * std::numbers::pi / kAngleDegreesPerHalfTurn;
        return true;
    default:
        return false;
    }
}

} // namespace

bool dbParseAngle(std::u16string_view text, const ZvDrwSettings& settings, double& out)
{
    double angle = 0.0;
    if (!AngleInUnit(text.substr(0, kAngleTextMax), settings, angle))
        return false;
    const double result = settings.clockwise != 0 ? settings.baseAngle - angle : angle + settings.baseAngle;
    if (!std::isfinite(result))
        return false;
    out = result;
    return true;
}

bool dbParseAngle(std::u16string_view text, const ZvDbDrawing& drawing, double& out)
{
    return dbParseAngle(text, drawing.settings, out);
}
