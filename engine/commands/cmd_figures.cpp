// The figures of the drawing commands.
#include "engine/commands/cmd_figures.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_format.h"
#include "engine/database/db_settings.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>
#include <string>

bool cmdPointAtLength(const CGePoint& first, const CGePoint& cursor, double length, CGePoint& out)
{
    if (!std::isfinite(length) || length <= 0.0)
        return false;
    gePolarPoint(first, geAngle(first, cursor), length, out);
    return true;
}

CmdCircle cmdCircleBy2Points(const CGePoint& p1, const CGePoint& p2)
{
    return {{(p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0}, geDistance(p1, p2) / 2.0};
}

bool cmdCircleBy3Points(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, CmdCircle& out)
{
    CmdCircle circle;
    if (!geCircleFrom3Points(p1, p2, p3, circle.centre, circle.radius) || !std::isfinite(circle.radius))
        return false;
    out = circle;
    return true;
}

bool cmdPickNear(const CGePoint& pick, const CGePoint& point, double pixelSize)
{
    return yqPointNear(pick.x, pick.y, point.x, point.y, 2.0 * pixelSize);
}

bool cmdReadDirection(std::u16string_view text, const ZvDrwSettings& settings, double& out)
{
    return dbParseAngle(text, settings, out);
}

bool cmdReadTurn(std::u16string_view text, const ZvDrwSettings& settings, double& out)
{
    ZvDrwSettings turn = settings;
    turn.baseAngle = 0.0;
    return dbParseAngle(text, turn, out);
}

namespace {

// The value after "K=" when the text starts with the keyword letter (either case).
bool KeywordValue(std::u16string_view text, char16_t letter, std::u16string_view& value)
{
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    if (text.size() < 2 || text[1] != u'=')
        return false;
    const char16_t first = text[0];
    if (first != letter && first != static_cast<char16_t>(letter - u'A' + u'a'))
        return false;
    value = text.substr(2);
    return true;
}

CmdArcKeyword Built(bool ok, const CGeArc& made, CGeArc& out)
{
    if (!ok)
        return CmdArcKeyword::Refused;
    out = made;
    return CmdArcKeyword::Built;
}

} // namespace

CmdArcKeyword cmdArcByKeyword(std::u16string_view text, const CGePoint& start, const CGePoint& end,
                              const ZvDrwSettings& settings, CGeArc& out)
{
    std::u16string_view value;
    double number = 0.0;
    CGeArc made;
    const double chord = geDistance(start, end);
    if (KeywordValue(text, u'R', value)) {
        if (!dbParseNumber(value, number) || !std::isfinite(number))
            return CmdArcKeyword::Refused;
        // A radius below half the chord makes no arc between the two points.
        const double r = std::abs(number);
        if (!(chord > 0.0) || r < chord / 2.0)
            return CmdArcKeyword::Refused;
        return Built(made.SetSER(start, end, number < 0.0, false, r), made, out);
    }
    if (KeywordValue(text, u'A', value)) {
        if (!cmdReadTurn(value, settings, number))
            return CmdArcKeyword::Refused;
        return Built(chord > 0.0 && made.SetSEA(start, end, number), made, out);
    }
    if (KeywordValue(text, u'H', value)) {
        if (!dbParseNumber(value, number) || !std::isfinite(number) || !(chord > 0.0))
            return CmdArcKeyword::Refused;
        return Built(made.SetSEB(start, end, number / (chord / 2.0)), made, out);
    }
    if (KeywordValue(text, u'B', value)) {
        if (!dbParseNumber(value, number) || !std::isfinite(number))
            return CmdArcKeyword::Refused;
        return Built(made.SetSEB(start, end, number), made, out);
    }
    return CmdArcKeyword::None;
}

double cmdContinueTangent(double lastDirection, bool shift, bool ctrl)
{
    double turn = 0.0;
    if (ctrl)
        turn = shift ? -kGeHalfPi : kGeHalfPi;
    else if (shift)
        turn = kGePi;
    return geNormAngle(lastDirection + turn);
}

double cmdArcHeight(const CGeArc& arc)
{
    return arc.radius * (1.0 - std::cos(arc.sweep / 2.0));
}

CmdTangentSegment cmdTangentSegment(const CGePoint& from, double tangent, const CGePoint& to)
{
    CGeArc arc;
    if (arc.SetSDE(from, tangent, to))
        return {arc.GetBulge(), arc.GetEndTangent()};
    return {0.0, geAngle(from, to)};
}

CGePoint cmdOntoTangent(const CGePoint& from, double tangent, const CGePoint& p)
{
    CGePoint out;
    gePolarPoint(from, tangent, geDistance(from, p), out);
    return out;
}

CmdRect cmdRectByCorners(const CGePoint& a, const CGePoint& b)
{
    return {geMidpoint(a, b), std::abs(b.x - a.x), std::abs(b.y - a.y), 0.0};
}

CmdRect cmdRectOnSide(const CGePoint& a, const CGePoint& b, double d)
{
    const double along = geAngle(a, b);
    CGePoint far = b;
    geMovePolar(far, d >= 0.0 ? along - kGeHalfPi : along + kGeHalfPi, std::abs(d));
    return {geMidpoint(a, far), geDistance(a, b), std::abs(d), along};
}

bool cmdEllipseByAxis(const CGePoint& a, const CGePoint& b, const CGePoint& p, CGeEllipse& out)
{
    const CGePoint centre = geMidpoint(a, b);
    return out.Set(centre, geDistance(centre, b), geDistance(centre, p), geAngle(a, b), 0.0, 0.0);
}

bool cmdEllipseInBox(const CGePoint& a, const CGePoint& b, CGeEllipse& out)
{
    const CmdRect box = cmdRectByCorners(a, b);
    return out.Set(box.centre, box.width / 2.0, box.height / 2.0, 0.0, 0.0, 0.0);
}
