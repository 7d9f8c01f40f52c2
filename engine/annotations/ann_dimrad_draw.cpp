// The regeneration of the radial and diametric dimensions: the centre line or centre point, the
// diameter with its far arrow, the leader piece to the text broken at its frame, the arrowheads,
// the frame of boxed text and the text.
#include "engine/annotations/ann_dimrad.h"

#include "engine/database/db_dimstyle.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>

namespace {

// The short line behind the far arrow of a diameter is this many arrow sizes from the circle.
inline constexpr double kDimDiaTailArrows = 2.0;

CGePoint Along(const CGePoint& from, double angle, double distance)
{
    CGePoint out;
    gePolarPoint(from, angle, distance, out);
    return out;
}

} // namespace

void ZvDbDimRad::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    const ZvDbDimStyle* st = Style();
    if (!st)
        return;
    ZvDimOutput out(items, xform, context);
    double size = 0.0;
    double setback = 0.0;
    st->GetArrowSize(kDimArrowSecond, size, setback);
    ZvDimText text;
    const double textAngle = st->textInsideHorizontal != 0 ? 0.0 : angle;
    BuildText(FormatMeasure(u"R"), tp, textAngle, xform, out.Step(), out.ModeValue(), text);
    const double side = TextInside() ? -1.0 : 1.0;
    if (TextInside())
        out.Point(centre);
    else
        out.Segment(centre, radiusPoint);
    out.BrokenPiece(Along(radiusPoint, angle, side * setback), Along(tp, angle, side * text.frameWidth / 2.0), text,
                    false);
    out.Arrow(*st, kDimArrowSecond, radiusPoint, TextInside() ? angle + kGePi : angle);
    if (st->textGap < 0.0)
        out.Frame(text);
    out.Glyphs(text);
    out.Finish();
}

void ZvDbDimDia::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    const ZvDbDimStyle* st = Style();
    if (!st)
        return;
    ZvDimOutput out(items, xform, context);
    double size = 0.0;
    double setback = 0.0;
    st->GetArrowSize(kDimArrowSecond, size, setback);
    ZvDimText text;
    const double textAngle = st->textInsideHorizontal != 0 ? 0.0 : angle;
    BuildText(FormatDiameter(), tp, textAngle, xform, out.Step(), out.ModeValue(), text);
    const double r = Measurement() / 2.0;
    const CGePoint far = GetFarPoint();
    const double side = TextInside() ? -1.0 : 1.0;
    if (TextInside()) {
        out.Point(centre);
    } else {
        out.Segment(Along(centre, angle, -(r + kDimDiaTailArrows * st->arrowSize * st->overallScale)),
                    Along(centre, angle, -(r + setback)));
        out.Segment(far, radiusPoint);
    }
    out.BrokenPiece(Along(radiusPoint, angle, side * setback), Along(tp, angle, side * text.frameWidth / 2.0), text,
                    false);
    if (!TextInside())
        out.Arrow(*st, kDimArrowFirst, far, angle + kGePi);
    out.Arrow(*st, kDimArrowSecond, radiusPoint, TextInside() ? angle + kGePi : angle);
    if (st->textGap < 0.0)
        out.Frame(text);
    out.Glyphs(text);
    out.Finish();
}
