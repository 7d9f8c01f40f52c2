// The ellipse's transforms checked against the source curve by their own arithmetic: mirrors
// and negative scale factors of rotated elliptical arcs, offsets and the signed distance that
// finds them again, and the offsets that are refused.
#include "ent_test_support.h"

#include "engine/database/db_layer.h"
#include "engine/entities/ent_ellipse.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>
#include <numbers>
#include <functional>
#include <random>

namespace {

constexpr double kEllXfPi = std::numbers::pi;

// An ellipse's data, kept apart from the entity, and the tests of its own curve.
struct EllXfCurve {
    // These fields are a copy by value, so they keep describing the source curve after a test has
    // transformed the entity in place.
    CGePoint c;
    double a = 1.0;
    double b = 1.0;
    // Direction of the first axis in radians; start below is measured from this axis, not from the
    // world x axis.
    double rot = 0.0;
    double start = 0.0;
    // Signed turn from start, in radians. Zero stands for the whole ellipse, and a negative value
    // runs towards smaller angles.
    double sweep = 0.0;

    static EllXfCurve Of(const ZvDbEllipse& e)
    {
        return {e.centre, e.radius1, e.radius2, e.rotation, e.startAngle, e.sweep};
    }
    // p in the frame of the axes.
    CGePoint Local(const CGePoint& p) const
    {
        // Takes the centre away and turns by -rot, the inverse of the last step of At. With rot at
        // pi/2, a point one unit above the centre becomes {1, 0}.
        const double dx = p.x - c.x;
        const double dy = p.y - c.y;
        return {dx * std::cos(rot) + dy * std::sin(rot), -dx * std::sin(rot) + dy * std::cos(rot)};
    }
    // 0 on the curve, negative inside.
    double Implicit(const CGePoint& p) const
    {
        const CGePoint q = Local(p);
        // A ratio, not a distance: with radii 4 and 2, the point {8, 0} gives 1 and {0, 1} gives
        // -0.5. Both radii must be non-zero.
        return std::sqrt(q.x * q.x / (a * a) + q.y * q.y / (b * b)) - 1.0;
    }
    // The polar angle of p within the sweep, ends included (with a small slack).
    bool WithinSweep(const CGePoint& p) const
    {
        if (sweep == 0.0)
            return true;
        const CGePoint q = Local(p);
        const double t = std::atan2(q.y, q.x);
        // Measured in the sense of the sweep, so that both signs can be compared with the sweep's
        // magnitude.
        double turned = sweep > 0.0 ? t - start : start - t;
        // fmod keeps the sign of its first argument, so a full turn is added and the remainder
        // taken again, giving a value from 0 up to a full turn. With start 6, t 0.5 and sweep 1
        // the turn is -5.5, which becomes about 0.78 and lies inside.
        turned = std::fmod(std::fmod(turned, 2.0 * kEllXfPi) + 2.0 * kEllXfPi, 2.0 * kEllXfPi);
        const double slack = 1e-9;
        // A point that rounding puts just before the start wraps to almost a full turn instead of
        // a small negative value; the second test accepts it.
        return turned <= std::abs(sweep) + slack || turned >= 2.0 * kEllXfPi - slack;
    }
    // Polar point at angle t from the first axis.
    CGePoint At(double t) const
    {
        const double ct = std::cos(t);
        // The angle is the true polar angle, as atan2 gives in WithinSweep, and not the parameter
        // of (a cos, b sin). With radii 4 and 2, t = 0 gives 2 / sqrt(0.25) = 4 and t = pi/2 gives
        // 2.
        const double rho = b / std::sqrt(1.0 - ct * ct * (1.0 - b * b / (a * a)));
        const CGePoint q{rho * std::cos(t), rho * std::sin(t)};
        return {c.x + q.x * std::cos(rot) - q.y * std::sin(rot), c.y + q.x * std::sin(rot) + q.y * std::cos(rot)};
    }
};

// The reflection of p in the line through p1 and p2.
CGePoint EllXfReflect(const CGePoint& p, const CGePoint& p1, const CGePoint& p2)
{
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    // Position of the perpendicular's foot along the line, as a fraction of p1 to p2, so the two
    // points may be any non-zero distance apart. For {1, 2} and the line from {0, 0} to {4, 0} it
    // is 4 / 16 = 0.25, the foot is {1, 0} and the image {1, -2}.
    const double t = ((p.x - p1.x) * dx + (p.y - p1.y) * dy) / (dx * dx + dy * dy);
    const CGePoint foot{p1.x + t * dx, p1.y + t * dy};
    return {2.0 * foot.x - p.x, 2.0 * foot.y - p.y};
}

// The random tests share one pattern: make an ellipse, copy its data if the transform will
// overwrite it, transform, then check the result against the source by a separate calculation.
class EllipseTransform : public EntDrawingTest {
protected:
    ZvDbEllipse* Make(const CGePoint& c, double a, double b, double rot, double start, double sweep)
    {
        ZvDbEllipse* e = entAddEllipse(*model, c, a, b, rot, start, sweep);
        EXPECT_NE(e, nullptr);
        // Drops what adding the ellipse reported, so that Seen() tells only of the calls a test
        // makes afterwards.
        Forget();
        return e;
    }

    // Every point the result tabulates, mapped back, lies on the source's curve and within its
    // sweep; and the start point of the result is the image of the source's start.
    static void ExpectImage(const ZvDbEllipse& result, const EllXfCurve& source,
                            const std::function<CGePoint(const CGePoint&)>& back)
    {
        std::array<CGePoint, kGeEllipseBufferPoints> points{};
        const int n = result.GetPoints(128, points);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next round.
        ASSERT_GE(n, 2);
        for (int i = 0; i < n; ++i) {
            // Mapping the result back, rather than the source forward, lets the source's own
            // equation judge the point without building a second ellipse.
            const CGePoint p = back(points[static_cast<size_t>(i)]);
            EXPECT_NEAR(source.Implicit(p), 0.0, 1e-9) << i;
            EXPECT_TRUE(source.WithinSweep(p)) << i;
        }
        CGePoint start;
        result.StartPoint(start);
        const CGePoint s = back(start);
        // The loop above would also pass for an arc that runs from the wrong end or covers only
        // part of the source; the start point settles where it begins.
        const CGePoint expected = source.At(source.start);
        EXPECT_NEAR(s.x, expected.x, 1e-9);
        EXPECT_NEAR(s.y, expected.y, 1e-9);
    }
};

TEST_F(EllipseTransform, MirroredRotatedArcsLieOnTheMirrorImageOfTheirSource)
{
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<double> coord(-50.0, 50.0);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * kEllXfPi);
    std::uniform_real_distribution<double> radius(0.5, 20.0);
    // The limits stay below a full turn of about 6.283, so a whole ellipse comes only from the
    // explicit zero below.
    std::uniform_real_distribution<double> sweep(-6.2, 6.2);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const double s = round % 10 == 0 ? 0.0 : sweep(rng);
        ZvDbEllipse* e = Make({coord(rng), coord(rng)}, radius(rng), radius(rng), angle(rng), angle(rng), s);
        const EllXfCurve source = EllXfCurve::Of(*e);
        const CGePoint p1{coord(rng), coord(rng)};
        // The two angles are separate draws, so the line's length varies; EllXfReflect divides it
        // out.
        const CGePoint p2{p1.x + std::cos(angle(rng)), p1.y + std::sin(angle(rng))};
        e->Mirror(p1, p2);
        // A reflection reverses the sense of rotation. The comparison is exact because only the
        // sign changes, and a zero sweep still passes since -0.0 equals 0.0.
        EXPECT_EQ(e->sweep, -source.sweep);
        // A reflection is its own inverse, so the same function maps the result back.
        ExpectImage(*e, source, [&](const CGePoint& p) { return EllXfReflect(p, p1, p2); });
    }
}

TEST_F(EllipseTransform, ANegativeScaleFactorMirrorsTheArc)
{
    struct Case {
        double fx;
        double fy;
    };
    const Case cases[] = {{-1, 1}, {1, -1}, {-1, -1}, {-2, 2}, {3, -3}, {-0.5, -0.5}, {-2, 3}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * kEllXfPi);
    for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(testing::Message() << c.fx << ", " << c.fy << " round " << round);
            const CGePoint base{round * 0.5, -round * 0.25};
            ZvDbEllipse* e = Make({3, 2}, 4, 1.5, angle(rng), angle(rng), round % 5 == 0 ? 0.0 : angle(rng) - kEllXfPi);
            const EllXfCurve source = EllXfCurve::Of(*e);
            e->Scale(base, c.fx, c.fy);
            // The shape is kept: both radii scale by the smaller magnitude.
            const double f = std::min(std::abs(c.fx), std::abs(c.fy));
            // For factors -2 and 3 the smaller magnitude is 2, so the radii 4 and 1.5 become 8 and
            // 3.
            EXPECT_NEAR(e->radius1, source.a * f, 1e-12);
            EXPECT_NEAR(e->radius2, source.b * f, 1e-12);
            // Unlike the radii, the centre follows each signed factor on its own axis: with the
            // base at the origin, -2 and 3 take {3, 2} to {-6, 6}.
            EXPECT_NEAR(e->centre.x, base.x + c.fx * (source.c.x - base.x), 1e-9);
            EXPECT_NEAR(e->centre.y, base.y + c.fy * (source.c.y - base.y), 1e-9);
            // With unequal magnitudes the true image has other proportions than the kept shape, so
            // its points would not map back onto the source.
            if (std::abs(c.fx) != std::abs(c.fy))
                continue;
            // With equal magnitudes the result is exactly the image of the source.
            ExpectImage(*e, source, [&](const CGePoint& p) {
                return CGePoint{base.x + (p.x - base.x) / c.fx, base.y + (p.y - base.y) / c.fy};
            });
        }
    }
    // A zero factor changes nothing.
    ZvDbEllipse* e = Make({3, 2}, 4, 1.5, 1, 1, 1);
    // One zero factor is enough to leave the ellipse as it was, even though the other is usable.
    e->Scale({0, 0}, 0.0, 2.0);
    EXPECT_EQ(e->centre, (CGePoint{3, 2}));
    EXPECT_EQ(e->radius1, 4.0);
    EXPECT_TRUE(Seen().empty());
}

TEST_F(EllipseTransform, RotationTurnsTheCentreAndTheAxis)
{
    ZvDbEllipse* e = Make({2, 0}, 4, 1, 2 * kEllXfPi - 0.5, 0.5, 1.0);
    e->Rotate({0, 0}, 1.0);
    EXPECT_NEAR(e->centre.x, 2 * std::cos(1.0), 1e-12);
    EXPECT_NEAR(e->centre.y, 2 * std::sin(1.0), 1e-12);
    // The sum is a full turn plus 0.5, so the stored rotation has to be brought back into one
    // turn.
    EXPECT_NEAR(e->rotation, 0.5, 1e-12);
    // The start angle is relative to the axis, which has turned already; changing it as well would
    // turn the arc twice.
    EXPECT_EQ(e->startAngle, 0.5);
}

TEST_F(EllipseTransform, AnOffsetFoundAgainByTheSignedDistanceForAnyRotation)
{
    std::mt19937 rng(33);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * kEllXfPi);
    std::uniform_real_distribution<double> radius(0.5, 20.0);
    // Staying above -1 keeps the offset's first radius positive: at -0.9 a tenth of it is left.
    std::uniform_real_distribution<double> fraction(-0.9, 3.0);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const double a = radius(rng);
        ZvDbEllipse* e = Make({1, -2}, a, radius(rng), angle(rng), angle(rng), round % 3 == 0 ? 0.0 : angle(rng) - kEllXfPi);
        e->SetSector(round % 4 == 1);
        const double d = a * fraction(rng);
        int32_t count = 0;
        ZvDbEntity* made = nullptr;
        Forget();
        ASSERT_TRUE(e->Offset(d, &count, &made));
        EXPECT_EQ(count, 1);
        auto* copy = dynamic_cast<ZvDbEllipse*>(made);
        ASSERT_NE(copy, nullptr);
        // Reported once.
        ASSERT_EQ(Seen().size(), 1u);
        EXPECT_EQ(copy->IsSector(), e->IsSector());
        EXPECT_EQ(copy->IsClosed(), e->IsClosed());
        EXPECT_EQ(copy->sweep, e->sweep);
        // The steps reach 6.0 radians past the start, so for arcs the angles go beyond the sweep
        // as well.
        for (int i = 0; i < 16; ++i) {
            CGePoint p;
            copy->PointAt(copy->startAngle + i * 0.4, p);
            double found = 0.0;
            EXPECT_TRUE(e->SignedDistance(p, found));
            EXPECT_NEAR(found, d, 1e-9 * (1.0 + std::abs(d)));
        }
    }
    // A point on the ellipse has no distance to give.
    ZvDbEllipse* e = Make({0, 0}, 4, 2, 0, 0, 0);
    // Starts at 1 so that the check below shows the failing call writing 0.
    double found = 1.0;
    EXPECT_FALSE(e->SignedDistance({4, 0}, found));
    EXPECT_EQ(found, 0.0);
    EXPECT_TRUE(e->SignedDistance({0, 1}, found));
    // The distance is counted in units of the first radius: the point lies halfway out along the
    // second axis, so it is -0.5 times 4, not the -1 measured along that axis.
    EXPECT_DOUBLE_EQ(found, -2.0);
}

TEST_F(EllipseTransform, OffsetsThatLeaveNoRadiusOrTouchALockedEllipseAreRefused)
{
    const auto refused = [&](ZvDbEllipse* e, double d) {
        const size_t before = model->CountLiveEntities();
        Forget();
        // Both outputs start with stale values, so the checks show that a refusal clears them.
        int32_t count = 7;
        ZvDbEntity* made = e;
        EXPECT_FALSE(e->Offset(d, &count, &made));
        EXPECT_EQ(count, 0);
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(static_cast<size_t>(model->CountLiveEntities()), before);
        EXPECT_TRUE(Seen().empty());
    };
    ZvDbEllipse* e = Make({0, 0}, 4, 2, 0, 0, 0);
    refused(e, -4.0);
    refused(e, -10.0);
    // NaN fails every ordered comparison, so a check for a radius of zero or less would not catch
    // it by itself.
    refused(e, std::nan(""));
    drw.readOnly = true;
    refused(e, 1.0);
    drw.readOnly = false;
    ZvDbLayer* layer = e->Layer();
    ASSERT_NE(layer, nullptr);
    layer->flags |= kLayerFlagLocked;
    refused(e, 1.0);
    // The lock has to go before the last offset, which is expected to succeed on the same layer.
    layer->flags &= ~kLayerFlagLocked;
    int32_t count = 0;
    // Accepted although 3 exceeds the second radius, since the first one keeps 4 - 3 = 1. The
    // caller may pass null when it does not want the new entity.
    EXPECT_TRUE(e->Offset(-3.0, &count, nullptr));
}

} // namespace
