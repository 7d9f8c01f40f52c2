// Placing glyph points, the next character position, over- and underlines.
#include "engine/fonts/yqglyph.h"

#include <cmath>

namespace {

// Turns p counter-clockwise about centre by an angle in radians: at a quarter turn, a point one
// unit to the right of the centre ends one unit above it.
CGePoint RotateAbout(const CGePoint& p, const CGePoint& centre, double angle)
{
    // Returning p as it is keeps unrotated coordinates exact, since taking the centre off and
    // adding it again could round them.
    if (angle == 0.0)
        return p;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    return {centre.x + c * dx - s * dy, centre.y + s * dx + c * dy};
}

// Along the base line from the insertion point: d when reading forward, -d when backward.
CGePoint AlongBaseLine(const YqGlyphPlace& place, double d)
{
    const double signedD = place.backward ? -d : d;
    return {place.insertion.x + signedD * std::cos(place.rotation), place.insertion.y + signedD * std::sin(place.rotation)};
}

} // namespace

CGePoint YqGlyphPlace::Place(const CGePoint& p) const
{
    const double m = p.y * height;
    // The slant shift grows with the height above the base line and is part of dx, so backward
    // mirrors it too, while upsideDown flips only m. With height 10, width factor 0.5 and no
    // slant, the point (0.6, 1) gives dx 3 and m 10.
    const double dx = widthFactor * height * p.x + std::tan(oblique) * m;
    const CGePoint placed{backward ? insertion.x - dx : insertion.x + dx, upsideDown ? insertion.y - m : insertion.y + m};
    // Rotation comes last, so that mirroring and slant work along the text's own axes and not the
    // drawing's.
    return RotateAbout(placed, insertion, rotation);
}

void CYqGlyph::GetPlacedPoint(const YqGlyphPlace& place, uint32_t i, CGePoint& out, uint8_t& flag) const
{
    // An index past the end leaves out and flag as the caller had them.
    if (i >= points.size())
        return;
    out = place.Place(points[i]);
    flag = HasFlags() ? flags[i] : 1;
}

void CYqGlyph::NextPosition(const YqGlyphPlace& place, CGePoint* widthEnd, CGePoint& next) const
{
    const double unit = place.widthFactor * place.height;
    // The gap counts here but not in widthEnd: advance 0.7 and gap 0.1 at height 10 and width
    // factor 1 move the next character by 8.
    next = AlongBaseLine(place, unit * (advance + place.gap));
    if (widthEnd)
        *widthEnd = AlongBaseLine(place, unit * width);
}

namespace {

void HorizontalLine(const CYqGlyph& glyph, double level, CGePoint& start, CGePoint& end, const YqGlyphPlace& place)
{
    // Upside-down text swaps the sides: the underline level -0.2 at height 10 gives a rise of +2
    // before rotation.
    const double rise = (place.upsideDown ? -1.0 : 1.0) * level * place.height;
    const double length = (place.backward ? -1.0 : 1.0) * glyph.advance * place.height * place.widthFactor;
    const CGePoint& o = place.insertion;
    start = RotateAbout({o.x, o.y + rise}, o, place.rotation);
    end = RotateAbout({o.x + length, o.y + rise}, o, place.rotation);
}

} // namespace

void CYqGlyph::OverlineSegment(CGePoint& start, CGePoint& end, const YqGlyphPlace& place) const
{
    HorizontalLine(*this, kGlyphOverline, start, end, place);
}

void CYqGlyph::UnderlineSegment(CGePoint& start, CGePoint& end, const YqGlyphPlace& place) const
{
    HorizontalLine(*this, kGlyphUnderline, start, end, place);
}
