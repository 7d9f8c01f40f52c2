// The figures of the measuring commands: the numbers as they show, the distance prompt, the
// labels painted along the measuring lines and inside the measured polygons.
#pragma once

#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CGePolyline;
class CYqList;

// Lengths and painted areas with 3 decimals, the total area with 5; trailing zeros removed down to
// one decimal, a '.' as separator.
inline constexpr int32_t kMeasureLengthDecimals = 3;
inline constexpr int32_t kMeasureAreaDecimals = 5;
std::u16string cmdMeasureText(double value, int32_t decimals);

// Segments no longer than this on screen carry no labels.
inline constexpr double kMeasureLabelMinPixels = 30.0;

// A text painted along a measuring line or in a polygon: where, turned by angle (radians, never
// reading upside down), placed by align (kWndTa*).
struct CmdMeasureLabel {
    CGePoint at;
    double angle = 0.0;
    int32_t align = 0;
    std::u16string text;
};

// The labels of one measuring line at that pixel size: each segment longer than
// kMeasureLabelMinPixels pixels gets its length at its midpoint, and from the second segment on
// the running length (every segment counted) at its end, along the bisector of the corner there.
void cmdDistLineLabels(const CGePolyline& line, double pixelSize, std::vector<CmdMeasureLabel>& out);
// The text angle of a direction: turned by pi when it lies strictly between pi/2 and 3 pi/2;
// flipped tells whether it was.
double cmdReadableAngle(double direction, bool* flipped = nullptr);
// A font escapement: the angle in tenths of a degree, rounded.
int32_t cmdEscapement(double angle);

// The distance prompt: the caption alone when no measuring line has two points; otherwise the
// last segment of the last line that has (its length s) and, with more than two points in all,
// the total length of all lines: "caption = s (total)" or "caption = s".
std::u16string cmdDistPrompt(std::u16string_view caption, const CYqList& lines);
// The area prompt: "caption = A" with the sum of the absolute areas of the polygons of more than
// two vertices, when above 0; the caption alone otherwise.
std::u16string cmdAreaPrompt(std::u16string_view caption, const CYqList& polygons);
// The label of a closed polygon: its absolute area at its centroid.
CmdMeasureLabel cmdAreaLabel(const CGePolyline& polygon);
// The number of vertices of all items.
int32_t cmdMeasureCount(const CYqList& items);
