// The intersection of two entity values by the pair table: which pair function meets them and
// which of the two extend flags it honours.
#include "engine/geometry/ge_intershape.h"

#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>

namespace {

using Kind = GeShapeKind;

// Meets two shapes in two steps: geShapeIntersect picks a row function by the first value's kind,
// and the row picks the pair function by the second's. Each row turns the extend booleans into the
// bits its pair function reads, and drops a flag that has nothing to act on. The points go to the
// shared geState().geInterPoints and only their number is returned, so a caller must read them
// before the next intersection. The two rectangle queries run geShapeIntersect without flags and
// then filter its points through geInterGetPoint.
constexpr int kNone = 0;

// The meeting of two lines, the second value's line as line a.
int Lines(const CGeLine& first, const CGeLine& second, int flags)
{
    // The buffer is shared, so it is emptied first; otherwise a miss would leave the points of an
    // earlier pair in it.
    GeInterBuffer& buffer = geState().geInterPoints;
    buffer.Clear();
    CGePoint p;
    if (geIntersectLines(second, first, flags, p))
        buffer.Add(p);
    return buffer.count;
}

// A flag of the pair as the given bit of a pair function.
int Bit(bool on, int bit)
{
    return on ? bit : kNone;
}

// The rows dereference outline without a test, so both values have to pass here before a row is
// called.
bool HasValue(const CGeInterShape& s)
{
    switch (s.kind) {
    case Kind::None:
        return false;
    case Kind::Polyline:
    case Kind::Rect:
        return s.outline != nullptr;
    default:
        return true;
    }
}

// Rows of the pair table, one per kind of the first value; -1 for a pair not in the table.
int LineWith(const CGeLine& l, bool a, bool b, const CGeInterShape& s)
{
    switch (s.kind) {
    case Kind::Line:
        // Lines hands the second value over as line a, so the bits cross: flags 1 (extend l) sends
        // kGeLineBInfinite, flags 2 sends kGeLineAInfinite.
        return Lines(l, s.line, Bit(a, kGeLineBInfinite) | Bit(b, kGeLineAInfinite));
    case Kind::Polyline:
        return geIntersectLinePoly(l, *s.outline, Bit(a, kGeInterFirst) | Bit(b, kGeInterSecond));
    case Kind::Circle:
        // The pair function takes a single bit, and either flag sets it: flags 2, nominally the
        // circle's, sends 1 just as flags 1 does. With the circle first, CircleWith reads b alone.
        return geIntersectLineCircle(l, s.circle, Bit(a || b, 1));
    case Kind::Arc:
        return geIntersectLineArc(l, s.arc, Bit(a || b, 1));
    case Kind::Xline:
        return geIntersectXlineLine(s.xline, l, Bit(a, 1));
    case Kind::Ellipse:
        // Here kGeInterFirst carries the line's flag although the ellipse is the first argument,
        // so the bits follow the pair function and not the argument order. EllipseWith keeps the
        // same assignment.
        return geIntersectEllipseLine(s.ellipse, l, Bit(a, kGeInterFirst) | Bit(b, kGeInterSecond));
    case Kind::Rect:
        return geIntersectLinePoly(l, *s.outline, Bit(a, kGeInterFirst));
    default:
        return -1;
    }
}

int PolyWith(const CGePolyline& p, bool a, bool b, const CGeInterShape& s)
{
    switch (s.kind) {
    case Kind::Line:
        // The polyline becomes the second argument, so the flags swap places: flags 1 (extend p)
        // arrives as kGeInterSecond.
        return geIntersectLinePoly(s.line, p, Bit(b, kGeInterFirst) | Bit(a, kGeInterSecond));
    case Kind::Polyline:
        return geIntersectPolys(p, *s.outline, Bit(a, kGeInterFirst) | Bit(b, kGeInterSecond));
    case Kind::Circle:
        return geIntersectPolyCircle(p, s.circle, Bit(a, kGeInterFirst));
    case Kind::Arc:
        return geIntersectPolyArc(p, s.arc, Bit(a, kGeInterFirst) | Bit(b, kGeInterSecond));
    case Kind::Xline:
        return geIntersectXlinePoly(s.xline, p, Bit(a, kGeInterSecond));
    case Kind::Ellipse:
        // The polyline's flag travels as kGeInterFirst even though the ellipse is passed first;
        // EllipseWith sends its b the same way.
        return geIntersectEllipsePoly(s.ellipse, p, Bit(a, kGeInterFirst));
    case Kind::Rect:
        return geIntersectPolys(p, *s.outline, Bit(a, kGeInterFirst));
    default:
        return -1;
    }
}

// There is no parameter for the circle's own flag: a circle has no ends to extend, so
// geShapeIntersect drops it.
int CircleWith(const CGeCircle& c, bool b, const CGeInterShape& s)
{
    switch (s.kind) {
    case Kind::Line:
        return geIntersectLineCircle(s.line, c, Bit(b, 1));
    case Kind::Polyline:
        return geIntersectPolyCircle(*s.outline, c, Bit(b, kGeInterFirst));
    case Kind::Circle:
        return geIntersectCircles(s.circle, c);
    case Kind::Arc:
        return geIntersectCircleArc(c, s.arc, Bit(b, kGeInterSecond));
    case Kind::Xline:
        // The construction line is met as a segment sized by kGeXlineLength, with no extension, so
        // a meeting point past that segment's ends is not found. XlineWith makes the same cut.
        return geIntersectLineCircle(s.xline.ToSegment(kGeXlineLength), c, kNone);
    case Kind::Ellipse:
        return geIntersectEllipseCircle(s.ellipse, c);
    case Kind::Rect:
        return geIntersectPolyCircle(*s.outline, c, kNone);
    default:
        return -1;
    }
}

int ArcWith(const CGeArc& arc, bool a, bool b, const CGeInterShape& s)
{
    switch (s.kind) {
    case Kind::Line:
        // Either flag sets the one bit, as in LineWith, so a line and an arc get the same bit in
        // both orders.
        return geIntersectLineArc(s.line, arc, Bit(a || b, 1));
    case Kind::Polyline:
        return geIntersectPolyArc(*s.outline, arc, Bit(b, kGeInterFirst) | Bit(a, kGeInterSecond));
    case Kind::Circle:
        return geIntersectCircleArc(s.circle, arc, Bit(a, kGeInterSecond));
    case Kind::Arc:
        return geIntersectArcs(arc, s.arc, Bit(a, kGeInterFirst) | Bit(b, kGeInterSecond));
    case Kind::Xline:
        return geIntersectArcXline(arc, s.xline, Bit(a, kGeInterFirst));
    case Kind::Ellipse:
        // The arc's flag drives the elliptic arc's ends, the ellipse's is not read.
        return geIntersectEllipseArc(s.ellipse, arc, Bit(a, kGeInterFirst));
    case Kind::Rect:
        return geIntersectPolyArc(*s.outline, arc, Bit(a, kGeInterSecond));
    default:
        return -1;
    }
}

// The construction line's own flag is not taken; b matters only where the second value can be
// extended.
int XlineWith(const CGeXline& x, bool b, const CGeInterShape& s)
{
    switch (s.kind) {
    case Kind::Line:
        return geIntersectXlineLine(x, s.line, Bit(b, 1));
    case Kind::Polyline:
        return geIntersectXlinePoly(x, *s.outline, Bit(b, kGeInterSecond));
    case Kind::Circle:
        return geIntersectLineCircle(x.ToSegment(kGeXlineLength), s.circle, kNone);
    case Kind::Arc:
        return geIntersectXlineArc(x, s.arc, Bit(b, kGeInterSecond));
    case Kind::Xline:
        return geIntersectXlines(x, s.xline);
    case Kind::Ellipse:
        return geIntersectXlineEllipse(x, s.ellipse, Bit(b, kGeInterSecond));
    case Kind::Rect:
        return geIntersectXlinePoly(x, *s.outline, kNone);
    default:
        return -1;
    }
}

int EllipseWith(const CGeEllipse& e, bool a, bool b, const CGeInterShape& s)
{
    switch (s.kind) {
    case Kind::Line:
        // The line's flag is b in this row and still goes out as kGeInterFirst, matching the call
        // in LineWith: flags 2 sends kGeInterFirst alone.
        return geIntersectEllipseLine(e, s.line, Bit(b, kGeInterFirst) | Bit(a, kGeInterSecond));
    case Kind::Polyline:
        return geIntersectEllipsePoly(e, *s.outline, Bit(b, kGeInterFirst));
    case Kind::Circle:
        return geIntersectEllipseCircle(e, s.circle);
    case Kind::Arc:
        // As with the arc first: the arc's flag drives the elliptic arc's ends.
        return geIntersectEllipseArc(e, s.arc, Bit(b, kGeInterFirst));
    case Kind::Xline:
        return geIntersectXlineEllipse(s.xline, e, Bit(a, kGeInterSecond));
    case Kind::Ellipse:
        return geIntersectEllipses(e, s.ellipse);
    case Kind::Rect:
        return geIntersectEllipsePoly(e, *s.outline, kNone);
    default:
        return -1;
    }
}

// A rectangle is a closed outline: no flag of the pair reaches it or the other value.
int RectWith(const CGePolyline& r, const CGeInterShape& s)
{
    switch (s.kind) {
    case Kind::Line:
        return geIntersectLinePoly(s.line, r, kNone);
    // Both kinds keep their vertices in outline, so one call serves them.
    case Kind::Polyline:
    case Kind::Rect:
        return geIntersectPolys(r, *s.outline, kNone);
    case Kind::Circle:
        return geIntersectPolyCircle(r, s.circle, kNone);
    case Kind::Arc:
        return geIntersectPolyArc(r, s.arc, kNone);
    case Kind::Xline:
        return geIntersectXlinePoly(s.xline, r, kNone);
    case Kind::Ellipse:
        return geIntersectEllipsePoly(s.ellipse, r, kNone);
    default:
        return -1;
    }
}

// A point on an edge does not count, and a rectangle of zero width or height, or with its edges
// swapped, contains nothing.
bool StrictlyInside(const CGePoint& p, const CGeRect& r)
{
    return r.left < p.x && p.x < r.right && r.bottom < p.y && p.y < r.top;
}

} // namespace

int geShapeIntersect(const CGeInterShape& first, int flags, const CGeInterShape& second)
{
    // This returns before a pair function touches the buffer, which may still hold older points;
    // the returned 0 is what tells a caller not to read them.
    if (!HasValue(first) || !HasValue(second))
        return 0;
    const bool a = (flags & kGeExtendFirst) != 0;
    const bool b = (flags & kGeExtendSecond) != 0;
    // Stays -1 if no row has an entry for the pair; the return turns that into 0, so callers can
    // use the result directly as a loop bound.
    int count = -1;
    switch (first.kind) {
    case Kind::Line:
        count = LineWith(first.line, a, b, second);
        break;
    case Kind::Polyline:
        count = PolyWith(*first.outline, a, b, second);
        break;
    case Kind::Circle:
        count = CircleWith(first.circle, b, second);
        break;
    case Kind::Arc:
        count = ArcWith(first.arc, a, b, second);
        break;
    case Kind::Xline:
        count = XlineWith(first.xline, b, second);
        break;
    case Kind::Ellipse:
        count = EllipseWith(first.ellipse, a, b, second);
        break;
    case Kind::Rect:
        count = RectWith(*first.outline, second);
        break;
    case Kind::None:
        break;
    }
    return count < 0 ? 0 : count;
}

bool geShapeIntersectNearest(const CGeInterShape& first, const CGeInterShape& second, const CGeRect& rect,
                             CGePoint& out)
{
    const int count = geShapeIntersect(first, kNone, second);
    const CGePoint centre{(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0};
    // The starting bound also limits the search: a point at this distance from the centre or
    // farther is not accepted. When nothing is accepted, out keeps its old value.
    double best = kGeInterNearestStart;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        CGePoint p;
        if (!geInterGetPoint(i, p) || !StrictlyInside(p, rect))
            continue;
        // For a rectangle from (0,0) to (10,10) the centre is (5,5): of the points (9,5) and
        // (4,5), at distances 4 and 1, the second wins, while (10,5) was already dropped for lying
        // on the edge.
        const double d = std::hypot(p.x - centre.x, p.y - centre.y);
        if (d < best) {
            best = d;
            out = p;
            found = true;
        }
    }
    return found;
}

bool geSegmentShapeIntersectInRect(const CGeLine& segment, const CGeInterShape& shape, const CGeRect& rect,
                                   CGePoint& out)
{
    switch (shape.kind) {
    case Kind::Line:
    case Kind::Polyline:
    case Kind::Circle:
    case Kind::Arc:
    case Kind::Xline:
        break;
    default:
        return false;
    }
    // Wraps the segment as a shape so that the pair table can be used; only kind and line are read
    // for it.
    CGeInterShape carrier;
    carrier.kind = Kind::Line;
    carrier.line = segment;
    // The shape goes first, so the row of its kind runs. The loop below takes the first point that
    // fits, so the order in which the pair function stores its points decides the answer.
    const int count = geShapeIntersect(shape, kNone, carrier);
    for (int i = 0; i < count; ++i) {
        CGePoint p;
        if (geInterGetPoint(i, p) && StrictlyInside(p, rect)) {
            out = p;
            return true;
        }
    }
    return false;
}
