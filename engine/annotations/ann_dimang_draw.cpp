// The angular dimension's angle text in the style's angle unit and its regeneration: the arc
// broken around the text, the lines beyond outside arrowheads, the extension lines, the
// arrowheads, the frame of boxed text and the text.
#include "engine/annotations/ann_dimang.h"

#include "engine/base/yqformat.h"
#include "engine/database/db_dimstyle.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Angle units of the style.
inline constexpr int32_t kDimAUnitDegrees = 0;
inline constexpr int32_t kDimAUnitDms = 1;
inline constexpr int32_t kDimAUnitGrads = 2;
inline constexpr int32_t kDimAUnitRadians = 3;
// Decimals of the degrees-minutes-seconds unit at which minutes and then seconds appear.
inline constexpr int32_t kDimDmsMinutes = 1;
inline constexpr int32_t kDimDmsSeconds = 2;
// Zero suppression bit of angles: trailing zeros.
inline constexpr int32_t kDimAzinTrailing = 2;
inline constexpr double kDimDegreesPerRadian = 57.29577951308232;
inline constexpr double kDimGradsPerRadian = 63.66197723675814;
inline constexpr double kDimSixty = 60.0;
// The arc is tabulated at a point per this many degrees, never fewer than kDimArcPointsMin.
inline constexpr double kDimArcDegreesPerPoint = 3.0;
inline constexpr int kDimArcPointsMin = 5;
// An extension line whose origin is this close to the arc's end in x and y is not drawn.
inline constexpr double kDimExtLineNear = 0.0001;

char16_t AngSeparator(const ZvDbDimStyle& s)
{
    return s.decimalSeparator > 0 && s.decimalSeparator <= 0xFFFF ? static_cast<char16_t>(s.decimalSeparator) : u',';
}

std::u16string AngNumber(const ZvDbDimStyle& s, double value, int32_t decimals)
{
    return yqFormatReal(value, std::max(decimals, 0), (s.angularZeroSuppression & kDimAzinTrailing) != 0, false, u'f',
                        AngSeparator(s));
}

std::u16string AngWhole(double value)
{
    return yqFormatReal(value, 0, false, false, u'f', u'.');
}

std::u16string AngTwoDigits(double value)
{
    std::u16string text = AngWhole(value);
    if (value < 10.0)
        text.insert(text.begin(), u'0');
    return text;
}

// Degrees, minutes and seconds: each part split off whole, the last one shown rounded, and a
// last part that rounds to a full 60 carried into the one before it.
std::u16string AngDms(const ZvDbDimStyle& s, double degreesExact)
{
    const int32_t decimals = s.angularDecimals;
    double degrees = std::floor(degreesExact);
    const double minutesExact = (degreesExact - degrees) * kDimSixty;
    if (decimals < kDimDmsMinutes)
        return AngWhole(std::round(degreesExact)) + u'\u00B0';
    double minutes = std::floor(minutesExact);
    if (decimals == kDimDmsMinutes) {
        minutes = std::round(minutesExact);
    } else {
        const double secondsExact = (minutesExact - minutes) * kDimSixty;
        const int32_t places = decimals - kDimDmsSeconds;
        const double scale = std::pow(10.0, places);
        double seconds = std::round(secondsExact * scale) / scale;
        if (seconds >= kDimSixty) {
            seconds = 0.0;
            minutes += 1.0;
        }
        if (minutes >= kDimSixty) {
            minutes = 0.0;
            degrees += 1.0;
        }
        const std::u16string secondsText = places == 0 ? AngTwoDigits(seconds) : AngNumber(s, seconds, places);
        return AngWhole(degrees) + u'\u00B0' + AngTwoDigits(minutes) + u'\'' + secondsText + u'"';
    }
    if (minutes >= kDimSixty) {
        minutes = 0.0;
        degrees += 1.0;
    }
    return AngWhole(degrees) + u'\u00B0' + AngTwoDigits(minutes) + u'\'';
}

bool AngNear(const CGePoint& a, const CGePoint& b)
{
    return std::fabs(a.x - b.x) <= kDimExtLineNear && std::fabs(a.y - b.y) <= kDimExtLineNear;
}

// The arc from angle a0 over the sweep, in a point per three degrees of the measurement, as open
// polylines that leave out what lies within the
// text frame.
void AngBrokenArc(ZvDimOutput& out, const ZvDimText& text, const CGePoint& centre, double radius, double a0,
               double sweep, double measurement)
{
    const int n =
        std::max(kDimArcPointsMin, static_cast<int>(measurement * kDimDegreesPerRadian / kDimArcDegreesPerPoint));
    std::vector<CGePoint> arc(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        arc[static_cast<size_t>(i)] = annPolar(centre, a0 + sweep * i / (n - 1), radius);
    std::vector<CGePoint> piece;
    const auto emit = [&] {
        if (piece.size() >= 2)
            out.Polyline(piece);
        piece.clear();
    };
    const auto inside = [&](const CGePoint& p) { return gePointInPolygon(p, text.frame) != kGeOutside; };
    for (size_t i = 0; i + 1 < arc.size(); ++i) {
        const CGePoint& a = arc[i];
        const CGePoint& b = arc[i + 1];
        const bool aIn = inside(a);
        if (aIn && inside(b))
            continue;
        std::array<CGePoint, kDimFrameCrossingsMax> hits{};
        const int count = text.Crossings(a, b, hits);
        if (count <= 0) {
            // A chord that leaves the frame without a crossing (it grazes it) starts again here.
            if (!aIn)
                piece.push_back(a);
            continue;
        }
        const auto found = static_cast<std::ptrdiff_t>(std::min(static_cast<size_t>(count), hits.size()));
        std::sort(hits.begin(), hits.begin() + found,
                  [&](const CGePoint& p, const CGePoint& q) { return geDistance(a, p) < geDistance(a, q); });
        if (aIn) {
            // Coming out of the frame: the new piece starts where the chord leaves it.
            piece.clear();
            piece.push_back(hits[static_cast<size_t>(count - 1)]);
            continue;
        }
        piece.push_back(a);
        piece.push_back(hits[0]);
        emit();
        if (count >= 2)
            piece.push_back(hits[1]);
    }
    if (!inside(arc.back()))
        piece.push_back(arc.back());
    emit();
}

} // namespace

std::u16string ZvDbDimAng::FormatAngleNumber(const ZvDbDimStyle& s, double sweep)
{
    switch (s.angularUnits) {
    case kDimAUnitDegrees:
        return AngNumber(s, sweep * kDimDegreesPerRadian, s.angularDecimals) + u'\u00B0';
    case kDimAUnitDms:
        return AngDms(s, sweep * kDimDegreesPerRadian);
    case kDimAUnitGrads:
        return AngNumber(s, sweep * kDimGradsPerRadian, s.angularDecimals) + u'g';
    case kDimAUnitRadians:
        return AngNumber(s, sweep, s.angularDecimals) + u'r';
    default:
        return AngNumber(s, sweep, s.angularDecimals);
    }
}

std::u16string ZvDbDimAng::FormatAngle() const
{
    const std::u16string number =
        Style() ? FormatAngleNumber(*Style(), Measurement()) : yqFormatRealTrim(Measurement() * kDimDegreesPerRadian, 0);
    return ComposeMeasure(number, u"");
}

void ZvDbDimAng::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    const ZvDbDimStyle* st = Style();
    // A dimension that never had an arc has nothing to draw.
    if (!st || arcStart == arcEnd)
        return;
    ZvDimOutput out(items, xform, context);
    ZvDimText text;
    BuildText(FormatAngle(), textPoint, st->textInsideHorizontal != 0 ? 0.0 : textAngle, xform, out.Step(), out.ModeValue(), text);

    const double dS = geAngle(g.centre, arcStart);
    double from = dS;
    double sweep = Measurement();
    if (arrowsOutside) {
        out.Segment(body1, body1 + (body1 - arcStart));
        out.Segment(body2, body2 + (body2 - arcEnd));
    } else if (radius > 0.0) {
        from = geAngle(g.centre, body1);
        sweep = geNormAngle(geAngle(g.centre, body2) - from);
    }
    AngBrokenArc(out, text, g.centre, radius, from, sweep, Measurement());

    const double scale = st->overallScale;
    const auto extension = [&](const CGePoint& origin, const CGePoint& end) {
        const double a = geAngle(origin, end);
        out.Point(origin);
        out.Segment(annPolar(origin, a, st->extensionOffset * scale), annPolar(end, a, st->extensionBeyond * scale));
    };
    if (ExtLineShown(1) && !AngNear(ext1, arcStart))
        extension(ext1, arcStart);
    if (ExtLineShown(2) && !AngNear(ext2, arcEnd))
        extension(ext2, arcEnd);

    out.Arrow(*st, kDimArrowFirst, arcStart, geAngle(arcStart, body1));
    out.Arrow(*st, kDimArrowSecond, arcEnd, geAngle(arcEnd, body2));
    if (st->textGap < 0.0)
        out.Frame(text);
    out.Glyphs(text);
    out.Finish();
}
