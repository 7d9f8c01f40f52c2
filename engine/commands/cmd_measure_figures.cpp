// The numbers, prompts and labels of DIST and AREA.
#include "engine/commands/cmd_measure_figures.h"

#include "engine/base/yqformat.h"
#include "engine/base/yqlist.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/window/wnd_canvas.h"

#include <cmath>
#include <numbers>

namespace {

// Turns measured lengths and areas into text and builds the prompts and labels that show it. The
// figures go through cmdMeasureText, so prompts and labels share one number format. For a single
// line, cmdDistLineLabels collects the points, keeps a running length and gets its text angles
// from cmdReadableAngle. The prompts walk whole lists instead and cast the items to CItemPline
// unchecked, so a list passed in must hold nothing else. No state is kept between calls.
constexpr double kMeasureHalfPi = std::numbers::pi / 2.0;
constexpr double kMeasureTenthsPerRadian = 1800.0 / std::numbers::pi;

// The direction of the bisector of the corner at b between the segments a-b and b-c; across the
// incoming segment where they run straight on.
double MeasureBisector(const CGePoint& a, const CGePoint& b, const CGePoint& c)
{
    // Both directions lead away from b, so the sum of their unit vectors halves the corner. With a
    // (0,0), b (10,0) and c (10,10) they are pi and pi/2, the sum is (-1,1) and the result 3 pi/4.
    const double back = geAngle(b, a);
    const double on = geAngle(b, c);
    const double ux = std::cos(back) + std::cos(on);
    const double uy = std::sin(back) + std::sin(on);
    // On a straight run the two unit vectors cancel, and atan2 of the rounding residue would give
    // a random direction.
    if (std::hypot(ux, uy) < 1e-12)
        return geAngle(a, b) + kMeasureHalfPi;
    return std::atan2(uy, ux);
}

} // namespace

std::u16string cmdMeasureText(double value, int32_t decimals)
{
    return yqFormatRealTrim(value, decimals);
}

double cmdReadableAngle(double direction, bool* flipped)
{
    double angle = geNormAngle(direction);
    // A direction of 3 pi/4 would read upside down and becomes 7 pi/4; exactly pi/2 is left as it
    // is.
    const bool turn = angle > kMeasureHalfPi && angle < 3.0 * kMeasureHalfPi;
    if (turn)
        angle = geNormAngle(angle + std::numbers::pi);
    if (flipped)
        *flipped = turn;
    return angle;
}

int32_t cmdEscapement(double angle)
{
    // A quarter turn, pi/2, gives 900.
    return static_cast<int32_t>(std::lround(angle * kMeasureTenthsPerRadian));
}

void cmdDistLineLabels(const CGePolyline& line, double pixelSize, std::vector<CmdMeasureLabel>& out)
{
    // Written as a negation so that a NaN is refused along with zero and negative sizes; the size
    // divides the lengths below.
    if (!(pixelSize > 0.0))
        return;
    std::vector<CGePoint> points;
    for (const CGeVertex* v = line.FirstVertex(); v; v = static_cast<const CGeVertex*>(v->Next()))
        points.push_back(v->point);
    double running = 0.0;
    for (size_t i = 1; i < points.size(); ++i) {
        const CGePoint& from = points[i - 1];
        const CGePoint& to = points[i];
        const double length = geDistance(from, to);
        // Added before the length test, so a segment too short for labels still counts in the
        // later running lengths.
        running += length;
        if (!(length / pixelSize > kMeasureLabelMinPixels))
            continue;
        const CGePoint middle{(from.x + to.x) / 2.0, (from.y + to.y) / 2.0};
        out.push_back({middle, cmdReadableAngle(geAngle(from, to)), kWndTaCenter | kWndTaBottom,
                       cmdMeasureText(length, kMeasureLengthDecimals)});
        // At the end of the first segment the running length equals the length already shown at
        // its midpoint.
        if (i < 2)
            continue;
        // The last point has no following segment and so no corner; its text stands across the
        // segment.
        const double across =
            i + 1 < points.size() ? MeasureBisector(from, to, points[i + 1]) : geAngle(from, to) + kMeasureHalfPi;
        bool flipped = false;
        const double angle = cmdReadableAngle(across, &flipped);
        // Turning the text by pi reverses the way it runs from its anchor, so right alignment
        // keeps it on the same side of the point. The blanks at both ends leave a gap at the point
        // for either alignment.
        out.push_back({to, angle, (flipped ? kWndTaRight : kWndTaLeft) | kWndTaBaseline,
                       u"  " + cmdMeasureText(running, kMeasureLengthDecimals) + u"  "});
    }
}

std::u16string cmdDistPrompt(std::u16string_view caption, const CYqList& lines)
{
    const CItemPline* last = nullptr;
    for (const CYqObject* item = lines.First(); item; item = item->Next()) {
        const auto* line = static_cast<const CItemPline*>(item);
        // A line with a single point has no segment yet, so the line before it stays the one
        // reported.
        if (line->Count() >= 2)
            last = line;
    }
    std::u16string text(caption);
    if (!last)
        return text;
    const CGeVertex* end = last->LastVertex();
    const auto* before = static_cast<const CGeVertex*>(last->Vertices().First());
    // Stops one short of the end: for vertices A, B, C it leaves before at B.
    for (const CGeVertex* v = before; v && v->Next(); v = static_cast<const CGeVertex*>(v->Next()))
        before = v;
    text += u" = " + cmdMeasureText(geDistance(before->point, end->point), kMeasureLengthDecimals);
    // With two points the total would only repeat the segment. The count runs over all lines, so a
    // line of two points and another of one already show the total.
    if (cmdMeasureCount(lines) > 2)
        text += u" (" + cmdMeasureText(gePlineListLength(lines), kMeasureLengthDecimals) + u")";
    return text;
}

std::u16string cmdAreaPrompt(std::u16string_view caption, const CYqList& polygons)
{
    std::u16string text(caption);
    const double area = gePlineListArea(polygons);
    if (area > 0.0)
        text += u" = " + cmdMeasureText(area, kMeasureAreaDecimals);
    return text;
}

CmdMeasureLabel cmdAreaLabel(const CGePolyline& polygon)
{
    CmdMeasureLabel label;
    polygon.Centroid(label.at);
    label.align = kWndTaCenter | kWndTaBaseline;
    label.text = cmdMeasureText(polygon.Area(true), kMeasureLengthDecimals);
    return label;
}

int32_t cmdMeasureCount(const CYqList& items)
{
    int32_t count = 0;
    for (const CYqObject* item = items.First(); item; item = item->Next())
        count += static_cast<const CItemPline*>(item)->Count();
    return count;
}
