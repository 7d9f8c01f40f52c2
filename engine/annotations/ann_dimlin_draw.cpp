// ZvDbDimLin's regeneration, which the aligned dimension shares: the dimension line in up to three
// pieces broken at the text frame, the extension lines, the arrowheads inside or outside, the
// frame of boxed text and the text.
#include "engine/annotations/ann_dimlin.h"

#include "engine/database/db_dimstyle.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>

namespace {

// Outer line pieces of arrows turned outward are this many arrow sizes long.
inline constexpr double kDimOuterPiece = 2.0;

} // namespace

void ZvDbDimLin::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    const ZvDbDimStyle* st = Style();
    if (!st)
        return;
    ZvDimOutput out(items, xform, context);
    const double scale = st->overallScale;
    double s1 = 0.0;
    double b1 = 0.0;
    double s2 = 0.0;
    double b2 = 0.0;
    st->GetArrowSize(kDimArrowFirst, s1, b1);
    st->GetArrowSize(kDimArrowSecond, s2, b2);

    ZvDimText text;
    const double textAngle = st->textInsideHorizontal != 0 ? 0.0 : geom.angle;
    BuildText(FormatMeasure(u""), geom.tp, textAngle, xform, out.Step(), out.ModeValue(), text);
    const bool outside = kDimArrowRoom * (s1 + s2) > Measurement();

    // In the frame turned by minus the direction about the first end.
    const CGePoint& e1 = geom.e1;
    const CGePoint& e2 = geom.e2;
    const double theta = geom.dir;
    CGePoint q2;
    CGePoint qt;
    geRotatePointTo(e2, e1, -theta, q2);
    geRotatePointTo(geom.tp, e1, -theta, qt);
    const double x1 = e1.x;
    const double y = e1.y;
    const double x2 = q2.x;
    const double tx = qt.x;
    const bool along = st->textInsideHorizontal == 0;
    const double tl = along ? tx - text.frameWidth / 2.0 : tx;
    const double tr = along ? tx + text.frameWidth / 2.0 : tx;
    const auto back = [&](double x) {
        CGePoint p{x, y};
        geRotatePoint(p, e1, theta);
        return p;
    };
    const auto piece = [&](const CGePoint& a, const CGePoint& b) { out.BrokenPiece(a, b, text, true); };

    if (outside) {
        piece(back(tx < x1 - kDimOuterPiece * s1 ? tl : x1 - kDimOuterPiece * s1), back(x1 - b1));
        piece(e1, e2);
        piece(back(x2 + b2), back(tx > x2 + kDimOuterPiece * s2 ? tr : x2 + kDimOuterPiece * s2));
    } else {
        if (tx < x1)
            piece(back(tl), e1);
        piece(back(x1 + b1), back(x2 - b2));
        if (tx > x2)
            piece(e2, back(tr));
    }

    const auto extension = [&](const CGePoint& from, const CGePoint& end) {
        out.Point(from);
        const double phi = geAngle(from, end);
        CGePoint a;
        CGePoint b;
        gePolarPoint(from, phi, st->extensionOffset * scale, a);
        gePolarPoint(end, phi, st->extensionBeyond * scale, b);
        out.Segment(a, b);
    };
    extension(geom.dp1, e1);
    extension(geom.dp2, e2);

    const double turn = outside ? kGePi : 0.0;
    out.Arrow(*st, kDimArrowFirst, e1, theta + turn);
    out.Arrow(*st, kDimArrowSecond, e2, theta + kGePi + turn);
    if (st->textGap < 0.0)
        out.Frame(text);
    out.Glyphs(text);
    out.Finish();
}
