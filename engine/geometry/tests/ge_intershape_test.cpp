// The pair table of the entity intersections: every pair of values crossing, touching, parallel
// or apart, with the extend flags off and on.
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_intershape.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/tests/ge_test_support.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kA = kGeExtendFirst;
constexpr int kB = kGeExtendSecond;
constexpr int kAB = kA | kB;

// A value of the table, copyable; polylines and rectangles get their outline when it is used.
struct Spec {
    GeShapeKind kind = GeShapeKind::None;
    CGeInterShape shape;
    std::vector<CGePoint> points;
    bool closed = false;
    CGeRect rect;
    std::string name;
};

Spec L(double x1, double y1, double x2, double y2)
{
    Spec s{GeShapeKind::Line, {}, {}, false, {}, "line"};
    s.shape.line = {{x1, y1}, {x2, y2}};
    return s;
}

Spec P(std::vector<CGePoint> points, bool closed = false)
{
    return {GeShapeKind::Polyline, {}, std::move(points), closed, {}, "polyline"};
}

Spec C(double r, double cx, double cy)
{
    Spec s{GeShapeKind::Circle, {}, {}, false, {}, "circle"};
    s.shape.circle = {r, {cx, cy}};
    return s;
}

Spec A(double cx, double cy, double r, double start, double sweep)
{
    Spec s{GeShapeKind::Arc, {}, {}, false, {}, "arc"};
    s.shape.arc.Set({cx, cy}, r, start, sweep);
    return s;
}

Spec X(double bx, double by, double angle, bool ray = false)
{
    Spec s{GeShapeKind::Xline, {}, {}, false, {}, "xline"};
    s.shape.xline = {{bx, by}, angle, static_cast<uint8_t>(ray ? 1 : 0)};
    return s;
}

Spec E(double cx, double cy, double a, double b, double start = 0.0, double sweep = 0.0)
{
    Spec s{GeShapeKind::Ellipse, {}, {}, false, {}, "ellipse"};
    s.shape.ellipse.Set({cx, cy}, a, b, 0.0, start, sweep);
    return s;
}

Spec R(double l, double b, double r, double t)
{
    return {GeShapeKind::Rect, {}, {}, true, {l, b, r, t}, "rectangle"};
}

CGeInterShape Make(const Spec& spec, CGePolyline& outline)
{
    CGeInterShape shape = spec.shape;
    shape.kind = spec.kind;
    if (spec.kind == GeShapeKind::Polyline) {
        outline.SetPoints(spec.points, spec.closed);
        shape.outline = &outline;
    } else if (spec.kind == GeShapeKind::Rect) {
        outline.SetRect(spec.rect);
        shape.outline = &outline;
    }
    return shape;
}

struct Case {
    Spec first;
    int flags;
    Spec second;
    int count;
    std::vector<CGePoint> points; // all of them, in order, when given
};

// The open polyline of two legs up to (2, 1) and down again.
const std::vector<CGePoint> kPeak{{0, -1}, {2, 1}, {4, -1}};
// A closed tall box across the arc of radius 1 about (5, 0).
const std::vector<CGePoint> kBox{{4.5, -3}, {5.5, -3}, {5.5, 3}, {4.5, 3}};
const double kH = std::sqrt(0.75);

std::vector<Case> PairTable()
{
    const Spec arcUp = A(5, 0, 1, 0, kGePi);
    return {
        // line, line: the second line is line a.
        {L(0, 0, 4, 0), 0, L(2, -1, 2, 1), 1, {{2, 0}}},
        {L(0, 0, 4, 0), 0, L(4, 0, 4, 3), 1, {{4, 0}}},
        {L(0, 0, 4, 0), 0, L(5, -1, 5, 1), 0, {}},
        {L(0, 0, 4, 0), kA, L(5, -1, 5, 1), 1, {{5, 0}}},
        {L(0, 0, 4, 0), kB, L(5, -1, 5, 1), 0, {}},
        {L(5, -1, 5, 1), kB, L(0, 0, 4, 0), 1, {{5, 0}}},
        {L(0, 0, 4, 0), kAB, L(0, 1, 4, 1), 0, {}},
        // line, polyline.
        {L(0, 0, 4, 0), 0, P(kPeak), 2, {{1, 0}, {3, 0}}},
        {L(2, 1, 2, 5), 0, P(kPeak), 1, {{2, 1}}},
        {L(0, 2, 4, 2), 0, P(kPeak), 0, {}},
        {L(0, 2, 4, 2), kA, P(kPeak), 0, {}},
        {L(0, 2, 4, 2), kB, P(kPeak), 2, {{3, 2}, {1, 2}}},
        {L(0, 0, 0.5, 0), kA, P(kPeak), 2, {{1, 0}, {3, 0}}},
        // line, circle: either flag makes the line infinite.
        {L(0, 0, 10, 0), 0, C(1, 5, 0), 2, {{4, 0}, {6, 0}}},
        {L(0, 1, 10, 1), 0, C(1, 5, 0), 1, {{5, 1}}},
        {L(0, 3, 10, 3), kAB, C(1, 5, 0), 0, {}},
        {L(0, 0, 3, 0), 0, C(1, 5, 0), 0, {}},
        {L(0, 0, 3, 0), kA, C(1, 5, 0), 2, {{4, 0}, {6, 0}}},
        {L(0, 0, 3, 0), kB, C(1, 5, 0), 2, {{4, 0}, {6, 0}}},
        // line, arc: either flag extends both.
        {L(5, -5, 5, 5), 0, arcUp, 1, {{5, 1}}},
        {L(5, -5, 5, 5), kA, arcUp, 2, {{5, -1}, {5, 1}}},
        {L(0, 0, 3, 0), kB, arcUp, 2, {{4, 0}, {6, 0}}},
        {L(0, 1, 10, 1), 0, arcUp, 1, {{5, 1}}},
        {L(0, 3, 10, 3), kAB, arcUp, 0, {}},
        // line, construction line: only the line's flag.
        {L(0, 0, 10, 0), 0, X(5, 0, kGePi / 2), 1, {{5, 0}}},
        {L(0, 0, 3, 0), 0, X(5, 0, kGePi / 2), 0, {}},
        {L(0, 0, 3, 0), kA, X(5, 0, kGePi / 2), 1, {{5, 0}}},
        {L(0, 0, 3, 0), kB, X(5, 0, kGePi / 2), 0, {}},
        {L(0, 0, 0, 10), kAB, X(5, 0, kGePi / 2), 0, {}},
        {L(0, 0, 10, 0), 0, X(5, 5, 1.5 * kGePi, true), 1, {{5, 0}}},
        {L(0, 0, 10, 0), 0, X(5, -5, 1.5 * kGePi, true), 0, {}},
        // line, ellipse: the line's flag and the elliptic arc's ends.
        {L(-5, 0.5, 5, 0.5), 0, E(0, 0, 2, 1), 2, {}},
        {L(-5, 3, 5, 3), kAB, E(0, 0, 2, 1), 0, {}},
        {L(-5, 0.5, -4, 0.5), kA, E(0, 0, 2, 1), 2, {}},
        {L(-5, -0.5, 5, -0.5), 0, E(0, 0, 2, 1, 0, kGePi), 0, {}},
        {L(-5, -0.5, 5, -0.5), kA, E(0, 0, 2, 1, 0, kGePi), 0, {}},
        {L(-5, -0.5, 5, -0.5), kB, E(0, 0, 2, 1, 0, kGePi), 2, {}},
        // line, rectangle: the rectangle is never extended.
        {L(-1, 0, 5, 0), 0, R(0, -1, 4, 1), 2, {{0, 0}, {4, 0}}},
        {L(-1, 5, 5, 5), kAB, R(0, -1, 4, 1), 0, {}},
        {L(-3, 0, -2, 0), kA, R(0, -1, 4, 1), 2, {{0, 0}, {4, 0}}},

        // polyline, line.
        {P(kPeak), 0, L(0, 0, 4, 0), 2, {{1, 0}, {3, 0}}},
        {P(kPeak), kA, L(0, 2, 4, 2), 2, {{3, 2}, {1, 2}}},
        {P(kPeak), kB, L(0, 2, 4, 2), 0, {}},
        // polyline, polyline: segments of the first outside, of the second inside.
        {P(kPeak), 0, P({{0, 0}, {4, 0}}), 2, {{1, 0}, {3, 0}}},
        {P(kPeak), 0, P({{0, 2}, {4, 2}}), 0, {}},
        {P(kPeak), kA, P({{0, 2}, {4, 2}}), 2, {{3, 2}, {1, 2}}},
        {P(kPeak), kB, P({{0, 2}, {4, 2}}), 0, {}},
        {P(kPeak), kB, P({{10, 0}, {12, 0}}), 2, {{1, 0}, {3, 0}}},
        {P(kPeak), kAB, P({{0, 5}, {0, 6}}), 2, {{0, -1}, {0, 3}}},
        // polyline, circle: the polyline's flag.
        {P({{0, 0}, {10, 0}}), 0, C(1, 5, 0), 2, {{4, 0}, {6, 0}}},
        {P({{0, 1}, {10, 1}}), 0, C(1, 5, 0), 1, {{5, 1}}},
        {P({{0, 0}, {3, 0}}), kA, C(1, 5, 0), 2, {{4, 0}, {6, 0}}},
        {P({{0, 0}, {3, 0}}), kB, C(1, 5, 0), 0, {}},
        // polyline, arc: the arc's flag also makes every segment infinite.
        {P({{5, -5}, {5, 5}}), 0, arcUp, 1, {{5, 1}}},
        {P({{0, 0}, {3, 0}}), 0, arcUp, 0, {}},
        {P({{0, 0}, {3, 0}}), kA, arcUp, 2, {{4, 0}, {6, 0}}},
        {P(kBox, true), 0, arcUp, 2, {{5.5, kH}, {4.5, kH}}},
        {P(kBox, true), kA, arcUp, 2, {{5.5, kH}, {4.5, kH}}},
        {P(kBox, true), kB, arcUp, 4, {{5.5, -kH}, {5.5, kH}, {4.5, kH}, {4.5, -kH}}},
        // polyline, construction line: the polyline's ends.
        {P(kPeak), 0, X(5, 0, kGePi / 2), 0, {}},
        {P(kPeak), kA, X(5, 0, kGePi / 2), 2, {}},
        {P(kPeak), kB, X(5, 0, kGePi / 2), 0, {}},
        // polyline, ellipse: the polyline's ends.
        {P({{-5, 0.5}, {5, 0.5}}), 0, E(0, 0, 2, 1), 2, {}},
        {P({{-5, 0.5}, {-4, 0.5}}), 0, E(0, 0, 2, 1), 0, {}},
        {P({{-5, 0.5}, {-4, 0.5}}), kA, E(0, 0, 2, 1), 2, {}},
        {P({{-5, 0.5}, {-4, 0.5}}), kB, E(0, 0, 2, 1), 0, {}},
        // polyline, rectangle.
        {P(kPeak), 0, R(0, -0.5, 4, 0.5), 4, {{1.5, 0.5}, {0.5, -0.5}, {2.5, 0.5}, {3.5, -0.5}}},
        {P({{10, 0}, {12, 0}}), 0, R(0, -0.5, 4, 0.5), 0, {}},
        {P({{10, 0}, {12, 0}}), kA, R(0, -0.5, 4, 0.5), 2, {{0, 0}, {4, 0}}},
        {P({{10, 0}, {12, 0}}), kB, R(0, -0.5, 4, 0.5), 0, {}},

        // circle, line: the line's flag.
        {C(1, 5, 0), kA, L(0, 0, 3, 0), 0, {}},
        {C(1, 5, 0), kB, L(0, 0, 3, 0), 2, {{4, 0}, {6, 0}}},
        // circle, polyline.
        {C(1, 5, 0), kA, P({{0, 0}, {3, 0}}), 0, {}},
        {C(1, 5, 0), kB, P({{0, 0}, {3, 0}}), 2, {{4, 0}, {6, 0}}},
        // circle, circle: the second circle is circle 1.
        {C(1, 0, 0), 0, C(1, 2, 0), 1, {{1, 0}}},
        {C(1, 0, 0), kAB, C(1, 3, 0), 0, {}},
        {C(1, 0, 0), 0, C(2, 0, 0), 0, {}},
        {C(1, 0, 0), 0, C(1, 0, 0), 1, {{1, 0}}},
        {C(2, 0, 0), 0, C(1, 1, 0), 1, {{2, 0}}},
        {C(1, 1, 0), 0, C(2, 0, 0), 1, {{2, 0}}},
        {C(1, 0, 0), 0, C(1, 1, 0), 2, {{0.5, kH}, {0.5, -kH}}},
        // circle, arc: the arc's flag keeps the points outside its sweep.
        {C(1, 0, 0), 0, A(1, 0, 1, 0, kGePi), 1, {{0.5, kH}}},
        {C(1, 0, 0), kA, A(1, 0, 1, 0, kGePi), 1, {{0.5, kH}}},
        {C(1, 0, 0), kB, A(1, 0, 1, 0, kGePi), 2, {{0.5, kH}, {0.5, -kH}}},
        {C(1, 0, 0), kB, A(5, 0, 1, 0, kGePi), 0, {}},
        // circle, construction line.
        {C(1, 5, 0), 0, X(0, 0, 0), 2, {{4, 0}, {6, 0}}},
        {C(1, 5, 0), kAB, X(0, 1, 0), 1, {{5, 1}}},
        {C(1, 5, 0), kAB, X(0, 3, 0), 0, {}},
        // circle, ellipse.
        {C(1, 0, 0), kAB, E(0, 0, 2, 0.5), 4, {}},
        {C(1, 0, 0), kAB, E(5, 0, 2, 0.5), 0, {}},
        // circle, rectangle.
        {C(1, 0, 0), kAB, R(0, -2, 4, 2), 2, {{0, -1}, {0, 1}}},
        {C(1, 0, 0), kAB, R(2, 2, 3, 3), 0, {}},

        // arc, line: either flag extends both.
        {arcUp, 0, L(0, 0, 3, 0), 0, {}},
        {arcUp, kA, L(0, 0, 3, 0), 2, {{4, 0}, {6, 0}}},
        {arcUp, kB, L(0, 0, 3, 0), 2, {{4, 0}, {6, 0}}},
        // arc, polyline: the arc's flag makes every polyline segment infinite.
        {arcUp, 0, P({{0, 0}, {3, 0}}), 0, {}},
        {arcUp, kA, P({{0, 0}, {3, 0}}), 2, {{4, 0}, {6, 0}}},
        {arcUp, kB, P({{0, 0}, {3, 0}}), 2, {{4, 0}, {6, 0}}},
        {arcUp, kA, P(kBox, true), 4, {{5.5, -kH}, {5.5, kH}, {4.5, kH}, {4.5, -kH}}},
        // arc, circle.
        {A(1, 0, 1, 0, kGePi), 0, C(1, 0, 0), 1, {{0.5, kH}}},
        {A(1, 0, 1, 0, kGePi), kA, C(1, 0, 0), 2, {{0.5, kH}, {0.5, -kH}}},
        {A(1, 0, 1, 0, kGePi), kB, C(1, 0, 0), 1, {{0.5, kH}}},
        // arc, arc: any flag keeps every point.
        {A(0, 0, 1, 0, kGePi), 0, A(1, 0, 1, 0, kGePi), 1, {{0.5, kH}}},
        {A(0, 0, 1, 0, kGePi), 0, A(1, 0, 1, kGePi, kGePi), 0, {}},
        {A(0, 0, 1, 0, kGePi), kA, A(1, 0, 1, kGePi, kGePi), 2, {}},
        {A(0, 0, 1, 0, kGePi), kB, A(1, 0, 1, kGePi, kGePi), 2, {}},
        {A(0, 0, 1, 0, kGePi), kAB, A(0, 0, 1, kGePi, kGePi), 1, {{1, 0}}},
        // arc, construction line.
        {arcUp, 0, X(5, 0, kGePi / 2), 1, {{5, 1}}},
        {arcUp, kA, X(5, 0, kGePi / 2), 2, {}},
        {arcUp, kB, X(5, 0, kGePi / 2), 1, {{5, 1}}},
        {arcUp, kAB, X(0, 3, 0), 0, {}},
        // arc, ellipse: the arc's flag drives the elliptic arc's ends (and every end segment
        // meets the arc's full circle); the ellipse's flag is not read.
        {A(0, 0, 1, 0, kGePi), 0, E(0, 0, 2, 0.5), 2, {}},
        {A(0, 0, 1, 0, kGePi), kB, E(0, 0, 2, 0.5, -kGePi / 2, kGePi), 1, {}},
        {A(0, 0, 1, 0, kGePi), kA, E(0, 0, 2, 0.5, -kGePi / 2, kGePi), 5, {}},
        // arc, rectangle: the arc's flag makes every edge an infinite line.
        {arcUp, 0, R(4.5, -3, 5.5, 3), 2, {}},
        {arcUp, kA, R(4.5, -3, 5.5, 3), 4, {}},
        {arcUp, kB, R(4.5, -3, 5.5, 3), 2, {}},

        // construction line, line.
        {X(5, 0, kGePi / 2), kA, L(0, 0, 3, 0), 0, {}},
        {X(5, 0, kGePi / 2), kB, L(0, 0, 3, 0), 1, {{5, 0}}},
        // construction line, polyline.
        {X(5, 0, kGePi / 2), kA, P(kPeak), 0, {}},
        {X(5, 0, kGePi / 2), kB, P(kPeak), 2, {}},
        // construction line, circle.
        {X(0, 0, 0), kAB, C(1, 5, 0), 2, {{4, 0}, {6, 0}}},
        // construction line, arc.
        {X(5, 0, kGePi / 2), 0, arcUp, 1, {{5, 1}}},
        {X(5, 0, kGePi / 2), kA, arcUp, 1, {{5, 1}}},
        {X(5, 0, kGePi / 2), kB, arcUp, 2, {}},
        // construction lines.
        {X(0, 0, 0), kAB, X(5, 0, kGePi / 2), 1, {{5, 0}}},
        {X(0, 0, 0), 0, X(0, 1, 0), 0, {}},
        {X(0, 0, kGePi / 4), kAB, X(0, 1, kGePi / 4), 0, {}},
        {X(0, 0, kGePi / 4), kAB, L(0, 1, 7, 8), 0, {}},
        {X(0, 0, kGePi / 4), kAB, X(0, 1, 3 * kGePi / 4), 1, {}},
        {X(0, 0, 0), 0, X(5, 1, kGePi / 2, true), 0, {}},
        {X(5, 1, kGePi / 2, true), 0, X(0, 0, 0), 0, {}},
        {X(0, 0, 0), 0, X(5, -1, kGePi / 2, true), 1, {{5, 0}}},
        // A ray meets nothing behind its base, whatever the flags.
        {X(5, 1, kGePi / 2, true), kAB, P(kPeak), 1, {}},
        {X(5, 1, kGePi / 2, true), kAB, arcUp, 1, {{5, 1}}},
        {X(5, 1.5, kGePi / 2, true), kAB, arcUp, 0, {}},
        {arcUp, kAB, X(5, 1.5, kGePi / 2, true), 0, {}},
        {X(0, 0.5, kGePi, true), kAB, E(0, 0, 2, 1), 1, {}},
        {X(0, 0.5, kGePi, true), kAB, C(1, 5, 0.5), 0, {}},
        // construction line, ellipse.
        {X(0, -0.5, 0), 0, E(0, 0, 2, 1, 0, kGePi), 0, {}},
        {X(0, -0.5, 0), kA, E(0, 0, 2, 1, 0, kGePi), 0, {}},
        {X(0, -0.5, 0), kB, E(0, 0, 2, 1, 0, kGePi), 2, {}},
        // construction line, rectangle.
        {X(0, 0, 0), kAB, R(0, -1, 4, 1), 2, {}},
        {X(0, 5, 0), kAB, R(0, -1, 4, 1), 0, {}},

        // ellipse, line.
        {E(0, 0, 2, 1, 0, kGePi), kA, L(-5, -0.5, 5, -0.5), 2, {}},
        {E(0, 0, 2, 1, 0, kGePi), kB, L(-5, -0.5, 5, -0.5), 0, {}},
        {E(0, 0, 2, 1), kB, L(-5, 0.5, -4, 0.5), 2, {}},
        // ellipse, polyline: the polyline's flag.
        {E(0, 0, 2, 1), kA, P({{-5, 0.5}, {-4, 0.5}}), 0, {}},
        {E(0, 0, 2, 1), kB, P({{-5, 0.5}, {-4, 0.5}}), 2, {}},
        // ellipse, circle.
        {E(0, 0, 2, 0.5), kAB, C(1, 0, 0), 4, {}},
        // ellipse, arc: the arc's flag drives the elliptic arc's ends.
        {E(0, 0, 2, 0.5, -kGePi / 2, kGePi), kA, A(0, 0, 1, 0, kGePi), 1, {}},
        {E(0, 0, 2, 0.5, -kGePi / 2, kGePi), kB, A(0, 0, 1, 0, kGePi), 5, {}},
        // ellipse, construction line.
        {E(0, 0, 2, 1, 0, kGePi), kA, X(0, -0.5, 0), 2, {}},
        {E(0, 0, 2, 1, 0, kGePi), kB, X(0, -0.5, 0), 0, {}},
        // ellipses.
        {E(0, 0, 2, 0.5), kAB, E(0, 0, 0.5, 2), 4, {}},
        {E(0, 0, 2, 0.5), 0, E(10, 0, 2, 0.5), 0, {}},
        // ellipse, rectangle.
        {E(0, 0, 2, 1), kAB, R(-1, -2, 1, 2), 4, {}},

        // rectangle first: no flag reaches either value.
        {R(0, -1, 4, 1), kAB, L(-3, 0, -2, 0), 0, {}},
        {R(0, -1, 4, 1), 0, L(-1, 0, 5, 0), 2, {{0, 0}, {4, 0}}},
        {R(0, -0.5, 4, 0.5), kAB, P({{10, 0}, {12, 0}}), 0, {}},
        {R(0, -2, 4, 2), kAB, C(1, 0, 0), 2, {}},
        {R(4.5, -3, 5.5, 3), kAB, arcUp, 2, {}},
        {R(0, -1, 4, 1), kAB, X(0, 0, 0), 2, {}},
        {R(0, -1, 4, 1), kAB, X(0, 5, 0), 0, {}},
        {R(-1, -2, 1, 2), kAB, E(0, 0, 2, 1), 4, {}},
        {R(0, 0, 2, 2), kAB, R(1, 1, 3, 3), 2, {}},
        {R(0, 0, 2, 2), kAB, R(5, 5, 6, 6), 0, {}},
    };
}

} // namespace

TEST(GeShapeIntersect, EveryPairOfTheTableWithItsExtendFlags)
{
    for (const Case& c : PairTable()) {
        CGePolyline one;
        CGePolyline two;
        const CGeInterShape first = Make(c.first, one);
        const CGeInterShape second = Make(c.second, two);
        SCOPED_TRACE(c.first.name + " with " + c.second.name + ", flags " + std::to_string(c.flags));
        const int count = geShapeIntersect(first, c.flags, second);
        EXPECT_EQ(count, c.count);
        EXPECT_FALSE(geInterCut());
        if (c.points.empty() || count != c.count)
            continue;
        for (int i = 0; i < count; ++i) {
            CGePoint p;
            ASSERT_TRUE(geInterGetPoint(i, p));
            EXPECT_TRUE(PointNear(p, c.points[static_cast<size_t>(i)], 1e-9)) << "point " << i;
        }
    }
}

TEST(GeShapeIntersect, EllipseMeetsALineNearTheTrueCrossingsAtMostTwice)
{
    CGePolyline none;
    const CGeInterShape ellipse = Make(E(0, 0, 2, 1), none);
    const CGeInterShape line = Make(L(-5, 0.5, 5, 0.5), none);
    ASSERT_EQ(geShapeIntersect(ellipse, 0, line), 2);
    const double x = 2.0 * std::sqrt(0.75);
    CGePoint p;
    ASSERT_TRUE(geInterGetPoint(0, p));
    EXPECT_TRUE(PointNear(p, {x, 0.5}, 1e-3));
    ASSERT_TRUE(geInterGetPoint(1, p));
    EXPECT_TRUE(PointNear(p, {-x, 0.5}, 1e-3));

    // A closed elliptic arc (a sector through the centre) that a line crosses four times: the
    // line's meeting stops at the first two found along the ellipse.
    Spec sector = E(0, 0, 2, 1, 0, 1.5 * kGePi);
    sector.shape.ellipse.closed = 1;
    const CGeInterShape closedArc = Make(sector, none);
    const CGeInterShape across = Make(L(-3, -3.5, 3, 2.5), none);
    EXPECT_EQ(geShapeIntersect(across, 0, closedArc), 2);
    CGePolyline outline;
    sector.shape.ellipse.ToPolyline(outline, kGeInterEllipseResolution);
    EXPECT_GT(geIntersectLinePoly(across.line, outline, 0), 2);
}

TEST(GeShapeIntersect, ValueOfNoPairLeavesTheBufferAsItWas)
{
    CGePolyline none;
    const CGeInterShape line = Make(L(0, 0, 10, 0), none);
    const CGeInterShape circle = Make(C(1, 5, 0), none);
    ASSERT_EQ(geShapeIntersect(line, 0, circle), 2);

    const CGeInterShape nothing;
    CGeInterShape polylineWithoutOutline;
    polylineWithoutOutline.kind = GeShapeKind::Polyline;
    EXPECT_EQ(geShapeIntersect(line, 0, nothing), 0);
    EXPECT_EQ(geShapeIntersect(nothing, kGeExtendFirst, circle), 0);
    EXPECT_EQ(geShapeIntersect(polylineWithoutOutline, 0, circle), 0);
    CGePoint p;
    EXPECT_TRUE(geInterGetPoint(1, p));
    EXPECT_TRUE(PointNear(p, {6, 0}));

    // A polyline of one vertex takes part and has no point.
    CGePolyline single;
    single.AddPoint(5, 0, 0.0);
    CGeInterShape dot;
    dot.kind = GeShapeKind::Polyline;
    dot.outline = &single;
    EXPECT_EQ(geShapeIntersect(dot, 0, circle), 0);
    EXPECT_FALSE(geInterGetPoint(0, p));
}

TEST(GeShapeIntersectNearest, PointStrictlyInsideTheRectangleNearestItsCentre)
{
    CGePolyline none;
    const CGeInterShape line = Make(L(0, 0, 10, 0), none);
    const CGeInterShape circle = Make(C(1, 5, 0), none);
    CGePoint p;
    ASSERT_TRUE(geShapeIntersectNearest(line, circle, {3, -1, 10, 1}, p));
    EXPECT_TRUE(PointNear(p, {6, 0}));
    ASSERT_TRUE(geShapeIntersectNearest(line, circle, {0, -1, 10, 1}, p));
    EXPECT_TRUE(PointNear(p, {4, 0})); // equally near: the first found
    // Points on the border do not count.
    EXPECT_FALSE(geShapeIntersectNearest(line, circle, {4, -1, 6, 1}, p));
    // Flags are never passed: the short line does not reach the circle.
    const CGeInterShape shortLine = Make(L(0, 0, 3, 0), none);
    EXPECT_FALSE(geShapeIntersectNearest(shortLine, circle, {-100, -100, 100, 100}, p));
}

TEST(GeSegmentShapeIntersectInRect, FirstPointInsideAndOnlyForLinearAndCircularValues)
{
    CGePolyline outline;
    const CGeLine segment{{0, 0}, {10, 0}};
    CGePoint p;
    ASSERT_TRUE(geSegmentShapeIntersectInRect(segment, Make(C(1, 5, 0), outline), {0, -1, 10, 1}, p));
    EXPECT_TRUE(PointNear(p, {4, 0}));
    ASSERT_TRUE(geSegmentShapeIntersectInRect(segment, Make(C(1, 5, 0), outline), {5, -1, 10, 1}, p));
    EXPECT_TRUE(PointNear(p, {6, 0}));
    EXPECT_FALSE(geSegmentShapeIntersectInRect(segment, Make(C(1, 5, 0), outline), {6, -1, 10, 1}, p));
    EXPECT_TRUE(geSegmentShapeIntersectInRect(segment, Make(X(5, 0, 1.0), outline), {0, -1, 10, 1}, p));
    EXPECT_TRUE(geSegmentShapeIntersectInRect(segment, Make(P(kPeak), outline), {0, -1, 10, 1}, p));
    EXPECT_TRUE(PointNear(p, {1, 0}));
    EXPECT_FALSE(geSegmentShapeIntersectInRect(segment, Make(E(5, 0, 2, 1), outline), {0, -1, 10, 1}, p));
    EXPECT_FALSE(geSegmentShapeIntersectInRect(segment, Make(R(4, -1, 6, 1), outline), {0, -2, 10, 2}, p));
}
