// The figures the dimension and leader commands take from picks, apart from any window: the
// orientation of a linear dimension, the axis of an ordinate dimension, the clicks too close to
// count, the radius point toward a click and the leader's rubber band.
#pragma once

#include "engine/geometry/ge_values.h"

#include <array>
#include <cstddef>
#include <string_view>

// A click within this many pixels (in x and in y, limits included) of the point it would follow
// is ignored.
inline constexpr double kCmdDimClickPixels = 10.0;

// True when the click lies within the reach of the point in x and in y, limits included.
bool cmdDimClickTooClose(const CGePoint& click, const CGePoint& point, double reach);

// The rotation of a linear dimension between p1 and p2 with the cursor there, from the current
// one: vertical (pi/2) when the points share x, horizontal (0) when they share y; otherwise 0
// when the cursor lies between the x values but not between the y values, pi/2 the other way
// round, and the current angle when it lies between both or neither. An angle other than 0 and
// pi/2 is kept as it is.
double cmdDimLinAngle(const CGePoint& p1, const CGePoint& p2, const CGePoint& cursor, double current);

// The measured axis of an ordinate dimension with the cursor there: x (true) when the cursor's x
// lies within the reach of the definition point's x, else y when its y does, else the current.
bool cmdDimOrdMeasuresX(const CGePoint& def, const CGePoint& cursor, double reach, bool current);

// The point of the circle in the direction from the centre to the click; the point at angle 0
// when the click is the centre.
CGePoint cmdRadiusPointToward(const CGePoint& centre, double radius, const CGePoint& click);

// The leader's rubber band between the text point and the arrow tip for an arrow of the size:
// nothing when the points coincide, a plain line when the arrow is longer than the leader,
// otherwise the shaft up to the arrow's base and a closed triangle (tip, two base corners at
// kCmdLeaderBaseHalf of the size on either side of the shaft).
inline constexpr double kCmdLeaderBaseHalf = 0.1667;
struct CmdLeaderBand {
    enum class Kind { None, Line, Arrow } kind = Kind::None;
    CGePoint shaftStart;
    CGePoint shaftEnd;
    // Tip, then the two base corners.
    std::array<CGePoint, 3> triangle{};
};
CmdLeaderBand cmdLeaderBand(const CGePoint& textPoint, const CGePoint& arrowTip, double arrowSize);
