// Outlines of TrueType characters: contours of points with on-curve flags, duplicates dropped.
#include "engine/fonts/yqttreader.h"

#include <algorithm>
#include <cstdlib>

bool CYqTtReader::Open(std::u16string_view faceName, bool bold, bool italic)
{
    return Open(yqTtCreateFace(faceName.substr(0, kTtFaceNameMax), bold, italic));
}

bool CYqTtReader::Open(std::unique_ptr<YqTtFace> newFace)
{
    face = std::move(newFace);
    scale = kTtFaceHeight;
    if (!face)
        return false;
    textMetrics = face->TextMetrics();
    if (Outline(u'I')) {
        int16_t top = 0;
        for (size_t i = 0; i < pointCount; ++i)
            top = std::max(top, points[i].y);
        scale = top != 0 ? top : kTtFaceHeight;
    }
    return true;
}

bool CYqTtReader::AddPoint(const YqTtOutlinePoint& p, uint8_t onCurve, bool first)
{
    // The first point of a contour skips this test: there may be no point before it, and one equal
    // to the end of the previous contour must still be kept. A repeat succeeds even when the array
    // is full.
    if (!first && points[pointCount - 1].x == p.x && points[pointCount - 1].y == p.y)
        return true;
    if (pointCount >= kTtMaxPoints)
        return false;
    points[pointCount++] = {p.x, p.y, onCurve};
    return true;
}

bool CYqTtReader::Outline(char16_t code)
{
    contourCount = 0;
    pointCount = 0;
    if (!face)
        return false;
    contourPoints.resize(kTtMaxContours);
    points.resize(kTtMaxPoints);
    polygons.clear();
    const bool have = face->Outline(code, lastMetrics, polygons);
    // The unsigned sum wraps back for a negative origin: a box of 500 at origin -20 gives 480.
    width = static_cast<uint16_t>(lastMetrics.blackBoxX + static_cast<uint32_t>(lastMetrics.originX));
    advance = static_cast<uint16_t>(std::abs(lastMetrics.cellIncX));
    originY = static_cast<int16_t>(lastMetrics.originY);
    if (!have)
        return false;
    for (const YqTtPolygon& polygon : polygons) {
        const uint16_t contourStart = pointCount;
        if (!AddPoint(polygon.start, 1, true))
            return false;
        for (const YqTtCurve& curve : polygon.curves) {
            for (size_t i = 0; i < curve.points.size(); ++i) {
                // In a spline record only the last point lies on the curve, so three points get
                // the flags 0, 0, 1; points of a straight run all get 1.
                const bool onCurve = !curve.spline || i + 1 == curve.points.size();
                if (!AddPoint(curve.points[i], onCurve ? 1 : 0, false))
                    return false;
            }
        }
        const uint16_t n = static_cast<uint16_t>(pointCount - contourStart);
        // A polygon whose points all repeat its start shrinks to one point and is skipped.
        if (n < 2) {
            // The points of a contour that is not kept are taken back, or they would be read as the
            // start of the next contour.
            pointCount = contourStart;
            continue;
        }
        // Tested only for contours that are kept, so one too many fails the whole outline, while a
        // skipped one does not.
        if (contourCount >= kTtMaxContours)
            return false;
        contourPoints[contourCount++] = n;
    }
    return true;
}

bool CYqTtReader::LoadGlyph(char16_t code, CYqGlyph& glyph)
{
    if (code == kTtEmptySet && !HasChar(code))
        code = kTtEmptySetStandIn;
    if (!Outline(code))
        return false;
    return glyph.InitFromOutline(std::span(contourPoints.data(), contourCount), std::span(points.data(), pointCount),
                                 scale, width, advance);
}
