// The path data interpreter.
#include "plugins/tarnix/svg_path.h"

#include "include/zorvik.h"
#include "plugins/tarnix/svg_arc.h"
#include "plugins/tarnix/svg_tokens.h"
#include "plugins/tarnix/svg_transforms.h"

#include "engine/base/yqangle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

// A curve needs at least this many steps of the engine's own, and takes at most so many of ours.
constexpr int32_t kCurveStepsLeast = 15;

// One path command and how many numbers one repetition of it takes.
struct PathCommand {
    char16_t letter; // upper case
    int count;
};

// Z is missing because it takes no numbers; the scanner and Draw treat it separately. The largest
// count, 7, is also the size of the builder's numbers array, so a longer command would need both
// changed.
constexpr std::array<PathCommand, 9> kPathCommands{{
    {u'M', 2}, {u'L', 2}, {u'H', 1}, {u'V', 1}, {u'C', 6}, {u'S', 4}, {u'Q', 4}, {u'T', 2}, {u'A', 7},
}};

// Both points are in user space, before the transform, so the tolerance does not scale with the
// picture.
bool Moves(const SvgPoint& from, const SvgPoint& to)
{
    return !yqPointNear(to.x, to.y, from.x, from.y, kSvgPathTolerance);
}

char16_t Upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Path data by the SVG grammar: command letters one by one, numbers, and the arc's flags as
// single digits ("a5 5 0 0110 0" holds the flags 0 and 1 and the end point (10, 0)).
class PathScanner {
public:
    explicit PathScanner(std::u16string_view data) : d(data) {}

    void SkipBlanks()
    {
        while (i < d.size() && svgIsBlank(d[i]))
            ++i;
    }
    // Blanks with at most one comma among them.
    void SkipSeparator()
    {
        SkipBlanks();
        if (i < d.size() && d[i] == u',') {
            ++i;
            SkipBlanks();
        }
    }
    bool AtEnd() const { return i >= d.size(); }
    // The command letter at the current place, taken; 0 when there is none.
    char16_t Command()
    {
        if (AtEnd())
            return 0;
        const char16_t c = d[i];
        // A character that is no command is left in place. Draw then tries to read it as a number
        // of the active command, which fails and ends the path there.
        if (c != u'Z' && c != u'z' &&
            std::none_of(kPathCommands.begin(), kPathCommands.end(), [&](const PathCommand& p) { return p.letter == Upper(c); }))
            return 0;
        ++i;
        return c;
    }
    bool Number(double& value)
    {
        // On failure neither the value nor the position changes.
        const size_t n = svgScanNumber(d.substr(i));
        const std::optional<double> read = n > 0 ? svgNumberValue(d.substr(i, n)) : std::nullopt;
        if (!read)
            return false;
        value = *read;
        i += n;
        return true;
    }
    bool Flag(double& value)
    {
        if (AtEnd() || (d[i] != u'0' && d[i] != u'1'))
            return false;
        value = d[i] == u'1' ? 1 : 0;
        ++i;
        return true;
    }

private:
    std::u16string_view d;
    size_t i = 0;
};

// Interprets path data one group of numbers at a time: Draw picks the command, Group reads its
// numbers and Run carries it out. The current point, subpath start and last control point stay in
// user space; points are mapped only when handed to the engine. The matrix is held by reference
// and must outlive the builder.
class PathBuilder {
public:
    PathBuilder(SvgImport& state, const SvgMatrix& transform) : import(state), m(transform) {}

    // Draws the data up to its end or its first error.
    void Draw(std::u16string_view data)
    {
        PathScanner scan(data);
        const PathCommand* active = nullptr;
        bool started = false;
        for (;;) {
            scan.SkipBlanks();
            if (scan.AtEnd() || import.Failed())
                return;
            if (const char16_t c = scan.Command()) {
                // Path data begin with a move-to.
                if (!started && Upper(c) != u'M')
                    return;
                started = true;
                if (Upper(c) == u'Z') {
                    Close();
                    active = nullptr;
                    continue;
                }
                active = Find(Upper(c));
                // The case of the letter holds for all its repetitions, including the line-tos
                // that follow a move-to: "m1 1 2 0" moves to (1, 1) and then draws to (3, 1).
                absolute = c == Upper(c);
                scan.SkipBlanks();
            } else if (!active) {
                // Numbers with no command to repeat.
                return;
            } else {
                // A comma is accepted between repeated groups, but not straight after a command
                // letter, where only blanks are skipped.
                scan.SkipSeparator();
            }
            // A group that breaks off is dropped whole, while what was drawn before it stays.
            if (!Group(scan, *active))
                return;
            Run(*active);
            // Further pairs after a move-to are line-tos of the same form.
            if (active->letter == u'M')
                active = Find(u'L');
        }
    }

    bool Drew() const { return drew; }

private:
    static const PathCommand* Find(char16_t upper)
    {
        for (const PathCommand& command : kPathCommands)
            if (command.letter == upper)
                return &command;
        return nullptr;
    }

    bool Group(PathScanner& scan, const PathCommand& command)
    {
        for (int k = 0; k < command.count; ++k) {
            if (k > 0)
                scan.SkipSeparator();
            // Numbers 3 and 4 of an arc are its flags. They are read as single digits because they
            // may run into the next number without a separator.
            const bool flag = command.letter == u'A' && (k == 3 || k == 4);
            if (!(flag ? scan.Flag(numbers[static_cast<size_t>(k)]) : scan.Number(numbers[static_cast<size_t>(k)])))
                return false;
        }
        return true;
    }

    SvgPoint Given(size_t i) const
    {
        // Relative pairs are all measured from the current point at the start of the command, so p
        // may change only after every pair of a curve has been read.
        return absolute ? SvgPoint{numbers[i], numbers[i + 1]} : SvgPoint{p.x + numbers[i], p.y + numbers[i + 1]};
    }

    void LineTo(const SvgPoint& to)
    {
        if (Moves(p, to)) {
            drew = true;
            const SvgPoint a = svgApply(m, p), b = svgApply(m, to);
            svgEngineLine(import, a.x, a.y, b.x, b.y);
        }
        // The current point moves even when no line is drawn, so later relative coordinates start
        // from the right place.
        p = to;
    }

    // Unlike LineTo, this draws even when all its points coincide.
    void Curve(int32_t fit, std::initializer_list<SvgPoint> points)
    {
        // A Bezier curve's picture is the curve of its mapped control points.
        std::vector<SvgPoint> mapped;
        for (const SvgPoint& q : points)
            mapped.push_back(svgApply(m, q));
        // The steps are counted on the mapped points because the chord tolerance is measured in
        // the drawing. Above 0, the curve goes out as a plain polyline of steps + 1 points; at 0
        // the engine gets the control points and fits the curve itself.
        const int32_t steps = svgCurveSteps(import, mapped);
        std::vector<double> xy;
        for (const SvgPoint& q : steps > 0 ? svgCurvePoints(mapped, steps) : mapped)
            xy.insert(xy.end(), {q.x, q.y});
        drew = true;
        svgEnginePolyline(import, steps > 0 ? CAD_PLFIT_NONE : fit, false, xy.data(), xy.size() / 2);
    }

    void Run(const PathCommand& command)
    {
        // A smooth curve reflects the control point of a curve of its kind just before it; after
        // anything else its first control point is the current point.
        const char16_t previous = lastCurve;
        lastCurve = 0;
        switch (command.letter) {
        case u'M':
            p = Given(0);
            // Remembers where Z will close to. A move-to draws nothing, so drew stays as it is.
            start = p;
            break;
        case u'L': LineTo(Given(0)); break;
        case u'H': LineTo({absolute ? numbers[0] : p.x + numbers[0], p.y}); break;
        case u'V': LineTo({p.x, absolute ? numbers[0] : p.y + numbers[0]}); break;
        case u'C':
        case u'S': {
            const bool smooth = command.letter == u'S';
            const SvgPoint c1 = smooth ? (previous == u'C' ? svgReflectPoint(control, p) : p) : Given(0);
            const SvgPoint c2 = Given(smooth ? 0 : 2), end = Given(smooth ? 2 : 4);
            Curve(CAD_PLFIT_BEZIER, {p, c1, c2, end});
            control = c2;
            p = end;
            lastCurve = u'C';
            break;
        }
        case u'Q':
        case u'T': {
            const bool smooth = command.letter == u'T';
            // In "M0 0 Q5 5 10 0 T20 0" the T reflects (5, 5) about (10, 0) and gets (15, -5).
            // That point is kept as the control, so a further T reflects it in turn.
            const SvgPoint c = smooth ? (previous == u'Q' ? svgReflectPoint(control, p) : p) : Given(0);
            const SvgPoint end = Given(smooth ? 0 : 2);
            Curve(CAD_PLFIT_QUAD, {p, c, end});
            control = c;
            p = end;
            lastCurve = u'Q';
            break;
        }
        case u'A': {
            std::array<double, 7> u{};
            std::copy(numbers.begin(), numbers.end(), u.begin());
            // The call stands first so that it runs even when drew is already true; the other way
            // round, the short circuit would skip later arcs. It also moves p to the arc's end.
            drew = svgAddPathArc(import, m, p, u, absolute) || drew;
            break;
        }
        default: break;
        }
    }

    void Close()
    {
        // The closing line is left out when the path is already back at its start. The current
        // point ends there in either case, so a command after Z without a new move-to continues
        // from the same start.
        LineTo(start);
        lastCurve = 0;
    }

    SvgImport& import;
    const SvgMatrix& m;
    bool absolute = true;
    std::array<double, 7> numbers{};
    SvgPoint p, start, control;
    char16_t lastCurve = 0;
    bool drew = false;
};

// The signed angle from u to v, between -pi and pi: from (1, 0) to (0, 1) it is pi / 2. The
// lengths of the vectors do not matter.
double Angle(double ux, double uy, double vx, double vy)
{
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

} // namespace

SvgPoint svgReflectPoint(const SvgPoint& control, const SvgPoint& centre)
{
    return {2 * centre.x - control.x, 2 * centre.y - control.y};
}

int32_t svgCurveSteps(const SvgImport& import, std::span<const SvgPoint> controls)
{
    // A curve of degree n drawn in k equal steps strays from its chords by at most
    // n (n - 1) / 8 * max |P(i) - 2 P(i+1) + P(i+2)| / k^2.
    double bend = 0;
    for (size_t i = 0; i + 2 < controls.size(); ++i)
        bend = std::max(bend, std::hypot(controls[i].x - 2 * controls[i + 1].x + controls[i + 2].x,
                                         controls[i].y - 2 * controls[i + 1].y + controls[i + 2].y));
    const double degree = static_cast<double>(controls.size()) - 1;
    // A cubic with a bend of 30 gives sqrt(0.75 * 30 / 0.01) = 47.4, so 48 steps. With a bend of 2
    // it gives 13, which is within the least of 15, and the result is 0. A count that is not
    // finite takes the upper limit, which also keeps the conversion to an integer in range.
    double steps = std::ceil(std::sqrt(degree * (degree - 1) / 8 * bend / kSvgChordTolerance));
    if (!std::isfinite(steps) || steps > kSvgCurveStepsMost)
        steps = kSvgCurveStepsMost;
    const int32_t own = import.drawing != 0 ? zvPropGetInt(import.drawing, CAD_PROP_DRW_RESOLSPLINE) : 0;
    return steps <= std::max(own, kCurveStepsLeast) ? 0 : static_cast<int32_t>(steps);
}

// There must be at least one control point, or the level count below would wrap round.
std::vector<SvgPoint> svgCurvePoints(std::span<const SvgPoint> controls, int32_t steps)
{
    std::vector<SvgPoint> out;
    std::vector<SvgPoint> work(controls.begin(), controls.end());
    for (int32_t k = 0; k <= steps; ++k) {
        // de Casteljau at t = k / steps.
        const double t = static_cast<double>(k) / steps;
        // Each step overwrites the work array, so it is refilled from the control points.
        std::copy(controls.begin(), controls.end(), work.begin());
        // Each level blends neighbours until one point is left. For (0, 0), (10, 10), (20, 0) at t
        // = 0.5 the first level gives (5, 5) and (15, 5), the second (10, 5).
        for (size_t level = work.size() - 1; level > 0; --level)
            for (size_t i = 0; i < level; ++i)
                work[i] = {work[i].x + t * (work[i + 1].x - work[i].x), work[i].y + t * (work[i + 1].y - work[i].y)};
        // The last point is copied rather than computed, so rounding cannot leave a gap to the
        // next segment.
        out.push_back(k == steps ? controls.back() : work[0]);
    }
    return out;
}

bool svgAddPathArc(SvgImport& import, const SvgMatrix& m, SvgPoint& current, const std::array<double, 7>& u,
                   bool absolute)
{
    const SvgPoint from = current;
    const SvgPoint end = absolute ? SvgPoint{u[5], u[6]} : SvgPoint{from.x + u[5], from.y + u[6]};
    // Set before the early returns, so the current point is right even when nothing is drawn. The
    // start was copied above because current is the caller's own variable.
    current = end;
    if (!Moves(from, end))
        return false;
    const SvgPoint mappedFrom = svgApply(m, from), mappedEnd = svgApply(m, end);
    double rx = std::abs(u[0]), ry = std::abs(u[1]);
    if (rx == 0 || ry == 0) {
        svgEngineLine(import, mappedFrom.x, mappedFrom.y, mappedEnd.x, mappedEnd.y);
        return true;
    }
    // The centre parametrisation of the SVG implementation notes.
    const double phi = std::fmod(u[2], 360.0) * std::numbers::pi / 180;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double hx = (from.x - end.x) / 2, hy = (from.y - end.y) / 2;
    // Half the chord, turned into the axes of the ellipse. The centre is found in this frame and
    // turned back afterwards.
    const double x1 = cosPhi * hx + sinPhi * hy, y1 = -sinPhi * hx + cosPhi * hy;
    // Above 1 the ellipse cannot reach both ends. For a chord of 10 and radii of 3, lambda is 25 /
    // 9, and scaling by 5 / 3 gives radii of 5, just enough for a half circle.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    const bool large = u[3] != 0, sweepPositive = u[4] != 0;
    // After scaling, the quotient should be 0 but may round to slightly below it; the floor keeps
    // the root from becoming NaN.
    double coefficient = std::sqrt(std::max(0.0, num / den));
    // Two ellipses of these radii pass through both ends, and the sign picks one. From (0, 0) to
    // (5, 5) with radii 5, differing flags give the centre (0, 5), equal flags (5, 0).
    if (large == sweepPositive)
        coefficient = -coefficient;
    const double cx1 = coefficient * rx * y1 / ry, cy1 = -coefficient * ry * x1 / rx;
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (from.x + end.x) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (from.y + end.y) / 2;
    const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry, vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
    const double theta = Angle(1, 0, ux, uy);
    // Angle cannot tell the short way round from the long one, so the sweep flag settles the
    // direction. In the example with centre (0, 5), delta is pi / 2; with the sweep flag 0 it
    // becomes -3 pi / 2, the long way back.
    double delta = std::fmod(Angle(ux, uy, vx, vy), kSvgTwoPi);
    if (!sweepPositive && delta > 0)
        delta -= kSvgTwoPi;
    else if (sweepPositive && delta < 0)
        delta += kSvgTwoPi;
    // The arc's ellipse in user space, then its picture under the transforms in force.
    const SvgConjugate user{{cx, cy}, {rx * cosPhi, rx * sinPhi}, {-ry * sinPhi, ry * cosPhi}};
    svgDrawEllipticArc(import, svgMapConjugate(m, user), theta, delta, mappedFrom, mappedEnd);
    return true;
}

// Everything drawn between zvBlockBeginShape and zvBlockAddShape goes into the shape. A result of
// 0 is not always a failure: path data that draw nothing also give 0, with no error recorded.
ZVHANDLE svgAddPathData(SvgImport& import, std::u16string_view d)
{
    if (zvBlockBeginShape(import.block) == 0) {
        import.FailEngine(kSvgErrRefused);
        return 0;
    }
    const SvgMatrix m = svgComposedTransform(import);
    PathBuilder builder(import, m);
    builder.Draw(d);
    // The shape itself costs one more item, but only when it has content.
    if (import.Failed() || (builder.Drew() && !import.Charge(1)))
        return 0;
    const ZVHANDLE shape = zvBlockAddShape(import.block);
    if (shape == 0) {
        // Without content a missing shape is expected, so only one that should hold entities
        // counts as refused.
        if (builder.Drew())
            import.FailEngine(kSvgErrRefused);
        return 0;
    }
    return shape;
}

void svgAddPathElement(SvgImport& import, const CXmlElement& element)
{
    // Comes first because svgAddPathData composes the matrix from the transforms in force, and
    // stays in scope until the shape is done.
    const SvgOwnTransform own(import, element);
    const std::u16string* d = svgAttr(element, u"d");
    if (!d)
        return;
    const ZVHANDLE shape = svgAddPathData(import, *d);
    const std::u16string* id = svgAttr(element, u"id");
    // An id at or over the length limit is left off, and the shape stays without it.
    if (shape == 0 || !id || id->size() >= kSvgLongAttrLimit)
        return;
    if (zvPropPutStr(shape, CAD_PROP_ENT_XSTR, reinterpret_cast<const ZVCHAR*>(id->c_str())) == 0)
        import.FailEngine(kSvgErrRefused);
}
