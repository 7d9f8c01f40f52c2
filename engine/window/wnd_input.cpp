// Typed input of the commands: points, numbers, keys. Numbers are read by the database's own
// reader, so both builds read a text alike whatever the C locale says, and a text that reads as
// infinity or "nan" is no number.
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <cmath>

namespace {

// A bare distance is refused while the cursor lies this many pixel sizes or less from the point
// it would measure from.
constexpr double kInputCursorPixels = 5.0;
// A bare angle gives the point this far from the last point.
constexpr double kInputAngleReach = 1000.0;

bool InputIsFinite(const CGePoint& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// The coordinates "x,y" or "x,y,z" (z ignored, but not empty after its comma); x may be empty
// (0), y may not.
bool InputCoordinates(std::u16string_view text, CGePoint& out)
{
    const size_t comma = text.find(u',');
    std::u16string_view yPart = text.substr(comma + 1);
    const size_t second = yPart.find(u',');
    if (second != std::u16string_view::npos) {
        if (yPart.substr(second + 1).empty())
            return false;
        yPart = yPart.substr(0, second);
    }
    const std::u16string_view xPart = text.substr(0, comma);
    CGePoint point;
    if (xPart.find_first_not_of(u' ') != std::u16string_view::npos && !dbParseNumber(xPart, point.x))
        return false;
    if (!dbParseNumber(yPart, point.y))
        return false;
    out = point;
    return true;
}

} // namespace

bool ZvWindow::ParseInputPoint(std::u16string_view text, CGePoint& out, bool numberNotAllowed, bool angleMode) const
{
    CGePoint reference;
    const bool hasLast = GetLastPoint(reference);
    const ZvDbDrawing* drawing = GetDrawing();
    const ZvDrwSettings angles = drawing ? drawing->settings : ZvDrwSettings{};

    if (!text.empty() && text.front() == u'b') {
        if (!hasLast)
            return false;
        out = reference;
        return true;
    }

    CGePoint point;
    const size_t less = text.find(u'<');
    const bool relative = !text.empty() && text.front() == u'@';
    if (less != std::u16string_view::npos) {
        const std::u16string_view distanceText = text.substr(relative ? 1 : 0, less - (relative ? 1 : 0));
        double distance = 0.0;
        double angle = 0.0;
        if (!dbParseNumber(distanceText, distance) || !dbParseAngle(text.substr(less + 1), angles, angle))
            return false;
        if (relative) {
            point = reference;
            geMovePolar(point, angle, distance);
        } else {
            gePolarPoint(CGePoint{}, angle, distance, point);
        }
    } else if (relative || text.find(u',') != std::u16string_view::npos) {
        const std::u16string_view rest = text.substr(relative ? 1 : 0);
        if (rest.find(u',') == std::u16string_view::npos || !InputCoordinates(rest, point))
            return false;
        if (relative)
            point = point + reference;
    } else {
        if (numberNotAllowed)
            return false;
        if (angleMode) {
            double angle = 0.0;
            if (!dbParseAngle(text, angles, angle))
                return false;
            gePolarPoint(reference, angle, kInputAngleReach, point);
        } else {
            double distance = 0.0;
            if (!dbParseNumber(text, distance) || distance == 0.0)
                return false;
            if (geDistance(reference, CursorPoint()) <= kInputCursorPixels * pixelSize)
                return false;
            gePolarPoint(reference, geAngle(reference, CursorPoint()), distance, point);
        }
    }
    if (!InputIsFinite(point))
        return false;
    out = point;
    return true;
}

bool wndParseNumberInput(std::u16string_view text, double& out)
{
    out = 0.0;
    if (text.find_first_of(u",<@") != std::u16string_view::npos)
        return false;
    return dbParseLeadingNumber(text, out);
}

namespace {

struct VkShifted {
    uint32_t key;
    char16_t plain;
    char16_t shifted;
};

// The punctuation keys of the US layout.
constexpr std::array<VkShifted, 11> kVkPunctuation{{
    {0xBA, u';', u':'},
    {0xBB, u'=', u'+'},
    {0xBC, u',', u'<'},
    {0xBD, u'-', u'_'},
    {0xBE, u'.', u'>'},
    {0xBF, u'/', u'?'},
    {0xC0, u'`', u'~'},
    {0xDB, u'[', u'{'},
    {0xDC, u'\\', u'|'},
    {0xDD, u']', u'}'},
    {0xDE, u'\'', u'"'},
}};

// The digit row shifted, from 0 to 9.
constexpr std::u16string_view kVkShiftedDigits = u")!@#$%^&*(";

// The numeric keypad's operators and point, from VK_MULTIPLY; 0x6C (the separator) gives none.
constexpr std::u16string_view kVkPadOperators{u"*+\0-./", 6};

} // namespace

char16_t wndVkToChar(uint32_t key, bool shift, bool capsLock)
{
    if (key == 0x0D || key == 0x20)
        return static_cast<char16_t>(key);
    if (key >= u'0' && key <= u'9')
        return shift ? kVkShiftedDigits[key - u'0'] : static_cast<char16_t>(key);
    if (key >= u'A' && key <= u'Z')
        return static_cast<char16_t>(shift != capsLock ? key : key - u'A' + u'a');
    if (key >= 0x60 && key <= 0x69)
        return static_cast<char16_t>(u'0' + (key - 0x60));
    if (key >= 0x6A && key <= 0x6F)
        return kVkPadOperators[key - 0x6A];
    for (const VkShifted& entry : kVkPunctuation)
        if (entry.key == key)
            return shift ? entry.shifted : entry.plain;
    return 0;
}

bool wndIsOutsideBox(const CGePoint& point, const CGePoint& centre, double halfSize)
{
    // Written as "not inside" so that a NaN coordinate counts as outside.
    return !(point.x >= centre.x - halfSize && point.x <= centre.x + halfSize && point.y >= centre.y - halfSize &&
             point.y <= centre.y + halfSize);
}
