// Adding geometric entities to a block through the interface: points, lines, construction lines,
// circles, arcs, ellipses, rectangles, spirals, arrows and faces. Every new entity is reported
// once, whole: the host hears of it, an open undo group records it and the drawing is modified.
#include "engine/api/api_block.h"

#include "engine/api/api_guard.h"
#include "engine/annotations/ann_imageref.h"
#include "engine/database/db_kinds.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_arrow.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_edit.h"
#include "engine/entities/ent_ellipse.h"
#include "engine/entities/ent_face.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_point.h"
#include "engine/entities/ent_rect.h"
#include "engine/entities/ent_spiral.h"
#include "engine/entities/ent_xline.h"
#include "engine/geometry/ge_angle.h"

#include <cmath>
#include <numbers>

namespace {

// The filling is stored in the set step of apiAddEntity, so the single report already shows the
// figure filled. With filled 0 the figure keeps what the factory gave it. No Update follows, as
// the factory has already made the geometry.
template <class T, class Make> T* AddFilled(ZvDbBlock& block, Make&& make, int32_t filled)
{
    return apiAddEntity<T>(
        block, std::forward<Make>(make),
        [&](T& entity) {
            if (filled)
                apiApplyFilling(entity);
        },
        false);
}

// The end points may have been computed by the caller. If one overflowed, the IsFinite test in
// apiAddEntity removes the line and the export answers 0.
ZvDbLine* AddLineBetween(ZvDbBlock& block, const CGePoint& start, const CGePoint& end)
{
    return apiAddAsMade<ZvDbLine>(block, [&] { return entAddLine(block, start, end); });
}

// The factory takes the ray flag before the angle, the reverse of the order here.
ZvDbXline* AddXlineAt(ZvDbBlock& block, const CGePoint& point, double angle, int32_t ray)
{
    return apiAddAsMade<ZvDbXline>(block, [&] { return entAddXline(block, point, ray != 0, angle); });
}

ZvFaceCorner Corner(double x, double y, double z)
{
    return {x, y, z};
}

// Keeps the low four bits and drops the rest: 0x12 becomes 0x2 and 0x1F becomes 0xF. The same mask
// serves faces of three and of four corners, so bit 3 reaches Set3 as well.
uint8_t FaceEdges(int32_t flags)
{
    return static_cast<uint8_t>(flags & 0xF);
}

} // namespace

// The braces list the reals that must be finite. If X is NaN, the body never runs: the result is 0
// with error code 0 and no point is made.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddPoint(ZVHANDLE hBlock, double X, double Y)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y}, [&](ZvDbBlock& block) {
            return apiAddAsMade<ZvDbPoint>(block, [&] { return entAddPoint(block, {X, Y}); });
        });
    });
}

// PtMode is missing from the finite list because an integer cannot be infinite or NaN; its value
// goes to the factory unchecked.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddPoint2(ZVHANDLE hBlock, double X, double Y, int32_t PtMode, double PtSize)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, PtSize}, [&](ZvDbBlock& block) {
            return apiAddAsMade<ZvDbPoint>(block, [&] { return entAddPoint2(block, {X, Y}, PtMode, PtSize); });
        });
    });
}

// The factory makes a flat point and the elevation is stored afterwards, so an Update is asked for
// before the report. The host thus never hears of the point at its first height.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddPoint3d(ZVHANDLE hBlock, double X, double Y, double Z)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, Z}, [&](ZvDbBlock& block) {
            return apiAddEntity<ZvDbPoint>(
                block, [&] { return entAddPoint(block, {X, Y}); }, [&](ZvDbPoint& point) { point.SetElevation(Z); },
                true);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddXline(ZVHANDLE hBlock, double X, double Y, double Angle, int32_t bRay)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, Angle},
                        [&](ZvDbBlock& block) { return AddXlineAt(block, {X, Y}, Angle, bRay); });
    });
}

// The second point gives only the direction; its distance is lost. From (0, 0), the points (3, 3)
// and (9, 9) give the same line.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddXline2P(ZVHANDLE hBlock, double X, double Y, double X2, double Y2,
                                                   int32_t bRay)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, X2, Y2}, [&](ZvDbBlock& block) {
            // Equal points have no direction between them, so angle 0 is used and the line is
            // still made rather than refused.
            const double angle = (X == X2 && Y == Y2) ? 0.0 : geAngle({X, Y}, {X2, Y2});
            return AddXlineAt(block, {X, Y}, angle, bRay);
        });
    });
}

// Equal end points are not tested here; whatever the factory decides about them stands, and a null
// from it becomes handle 0.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddLine(ZVHANDLE hBlock, double X1, double Y1, double X2, double Y2)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X1, Y1, X2, Y2},
                        [&](ZvDbBlock& block) { return AddLineBetween(block, {X1, Y1}, {X2, Y2}); });
    });
}

// Angle is in radians, as std::cos and std::sin take it. From (1, 2) with an angle of pi/2 and
// Dist 3 the line ends at (1, 5), up to rounding. A negative Dist runs the opposite way. Finite
// arguments can still overflow in the sum, which only the later IsFinite test catches.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddLineDir(ZVHANDLE hBlock, double X, double Y, double Angle, double Dist)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, Angle, Dist}, [&](ZvDbBlock& block) {
            return AddLineBetween(block, {X, Y}, {X + Dist * std::cos(Angle), Y + Dist * std::sin(Angle)});
        });
    });
}

// There are no real arguments, so the apiAddTo without a list is used. The return type of the
// lambda is written out because one path returns nullptr and the other a line, from which no
// common type could be deduced.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddLineTan(ZVHANDLE hBlock, ZVHANDLE hEnt1, ZVHANDLE hEnt2, int32_t Mode)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, [&](ZvDbBlock& block) -> ZvDbLine* {
            const ZvDbEntity* first = apiFindEntityArg(hEnt1);
            const ZvDbEntity* second = apiFindEntityArg(hEnt2);
            CGePoint start;
            CGePoint end;
            // The order matters: both entities are known to exist before they are dereferenced,
            // and the points are used only when the tangent was found. A missing entity and a pair
            // without such a tangent look the same to the host, 0 with error code 0.
            if (!first || !second || !editTangentLinePoints(*first, *second, Mode, start, end))
                return nullptr;
            return AddLineBetween(block, start, end);
        });
    });
}

// The factory makes a blank circle, and centre, radius and filling are stored while events and
// undo are off. The host and the undo history therefore get one finished circle, not a blank one
// followed by edits. Update is asked for because the geometry came after the making. The range of
// Radius is not tested here.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddCircle(ZVHANDLE hBlock, double X, double Y, double Radius, int32_t bFilled)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, Radius}, [&](ZvDbBlock& block) {
            return apiAddEntity<ZvDbCircle>(
                block, [&] { return entNewCircle(block); },
                [&](ZvDbCircle& circle) {
                    circle.SetCenter({X, Y});
                    circle.SetRadius(Radius);
                    if (bFilled)
                        apiApplyFilling(circle);
                },
                true);
        });
    });
}

// The factory gets every value at once, so there is nothing to store or update afterwards.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddArc(ZVHANDLE hBlock, double X, double Y, double Radius, double StartAngle,
                                               double ArcAngle)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, Radius, StartAngle, ArcAngle}, [&](ZvDbBlock& block) {
            return apiAddAsMade<ZvDbArc>(block, [&] { return entAddArc(block, {X, Y}, Radius, StartAngle, ArcAngle); });
        });
    });
}

// Three finite points on one line pass the argument check although no circle runs through them.
// That case is left to the factory: a null becomes handle 0, and an arc with a number that is not
// finite is removed by apiAddEntity.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddArc3P(ZVHANDLE hBlock, double X1, double Y1, double X2, double Y2, double X3,
                                                 double Y3)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X1, Y1, X2, Y2, X3, Y3}, [&](ZvDbBlock& block) {
            return apiAddAsMade<ZvDbArc>(block, [&] { return entAddArc3P(block, {X1, Y1}, {X2, Y2}, {X3, Y3}); });
        });
    });
}

// All seven reals stand in the list. One left out when the signature changes would reach the
// factory without the finite check.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddEllipse(ZVHANDLE hBlock, double X, double Y, double R1, double R2,
                                                   double RotAngle, double StartAngle, double ArcAngle)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, R1, R2, RotAngle, StartAngle, ArcAngle}, [&](ZvDbBlock& block) {
            return apiAddAsMade<ZvDbEllipse>(
                block, [&] { return entAddEllipse(block, {X, Y}, R1, R2, RotAngle, StartAngle, ArcAngle); });
        });
    });
}

// The 0.0 is the corner radius, which the factory takes before the angle; zvBlockAddRect2 fills
// the same place with its own radius. The filling comes from AddFilled, after the rectangle is
// made.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddRect(ZVHANDLE hBlock, double Xc, double Yc, double Width, double Height,
                                                double Angle, int32_t bFilled)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {Xc, Yc, Width, Height, Angle}, [&](ZvDbBlock& block) {
            return AddFilled<ZvDbRect>(
                block, [&] { return entAddRect(block, {Xc, Yc}, Width, Height, 0.0, Angle, false); }, bFilled);
        });
    });
}

// A reference of an image record (kind 6, else 0) with its lower-left corner, sides and border.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddImageRef(ZVHANDLE hBlock, ZVHANDLE hImage, double X, double Y, double Width,
                                                    double Height, int32_t bBorder)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X, Y, Width, Height}, [&](ZvDbBlock& block) -> ZvDbEntity* {
            // The lookup is quiet: a handle that is no image record gives null, and the error code
            // stays as the block check set it.
            auto* image = static_cast<ZvDbImage*>(apiFindRecord(hImage, kDbKindImage));
            // The reference points to the image record, so both must belong to the same drawing.
            // An image of another drawing is refused just like a missing one.
            if (!image || &image->Drawing() != &block.Drawing())
                return nullptr;
            // Called directly rather than through apiAddEntity, so reports are not held back here
            // and no settings are stored afterwards.
            return annAddImageRef(block, image, {X, Y}, bBorder != 0, Width, Height);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddRect2(ZVHANDLE hBlock, double Left, double Bottom, double Width,
                                                 double Height, double Rad, int32_t bFilled)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {Left, Bottom, Width, Height, Rad}, [&](ZvDbBlock& block) {
            // The factory wants the centre, not the corner: Left 2 and Width 6 give 5.
            const CGePoint centre{Left + Width / 2.0, Bottom + Height / 2.0};
            // A negative radius becomes 0, which means square corners. NaN was refused earlier,
            // and a radius too large for the sides is not cut down here.
            const double radius = Rad > 0.0 ? Rad : 0.0;
            return AddFilled<ZvDbRect>(
                block, [&] { return entAddRect(block, centre, Width, Height, radius, 0.0, false); }, bFilled);
        });
    });
}

// The factory has no argument for closing the spiral, so the flag is stored in the set step and
// Update follows, before the report. Note that the factory takes the direction ahead of the radius
// and the turns.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddSpiral(ZVHANDLE hBlock, double Xc, double Yc, double R, double Turns,
                                                  int32_t bDirCW, int32_t bClosed)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {Xc, Yc, R, Turns}, [&](ZvDbBlock& block) {
            return apiAddEntity<ZvDbSpiral>(
                block, [&] { return entAddSpiral(block, {Xc, Yc}, bDirCW != 0, R, Turns, 0.0, 1.0); },
                [&](ZvDbSpiral& spiral) { spiral.SetClosed(bClosed != 0); }, true);
        });
    });
}

// Built like the circle: a blank arrow, then both ends, then an Update, and only then the report.
// Equal ends are not tested here.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddArrow(ZVHANDLE hBlock, double X1, double Y1, double X2, double Y2)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X1, Y1, X2, Y2}, [&](ZvDbBlock& block) {
            return apiAddEntity<ZvDbArrow>(
                block, [&] { return entNewArrow(block); },
                [&](ZvDbArrow& arrow) {
                    arrow.SetStartPoint({X1, Y1});
                    arrow.SetEndPoint({X2, Y2});
                },
                true);
        });
    });
}

// Set3 takes the edge flags and all corners in one call, so the face is never seen half set. In
// contrast to the circle and the arrow, no separate Update is asked for.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddFace(ZVHANDLE hBlock, int32_t Flags, double x0, double y0, double z0,
                                                double x1, double y1, double z1, double x2, double y2, double z2)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {x0, y0, z0, x1, y1, z1, x2, y2, z2}, [&](ZvDbBlock& block) {
            return apiAddEntity<ZvDbFace>(
                block, [&] { return entNewFace(block); },
                [&](ZvDbFace& face) {
                    face.Set3(FaceEdges(Flags), Corner(x0, y0, z0), Corner(x1, y1, z1), Corner(x2, y2, z2));
                },
                false);
        });
    });
}

// Differs from zvBlockAddFace only in the fourth corner and Set4. The corners are passed in the
// order given; whether they lie in one plane is not tested here.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddFace4(ZVHANDLE hBlock, int32_t Flags, double x0, double y0, double z0,
                                                 double x1, double y1, double z1, double x2, double y2, double z2,
                                                 double x3, double y3, double z3)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {x0, y0, z0, x1, y1, z1, x2, y2, z2, x3, y3, z3}, [&](ZvDbBlock& block) {
            return apiAddEntity<ZvDbFace>(
                block, [&] { return entNewFace(block); },
                [&](ZvDbFace& face) {
                    face.Set4(FaceEdges(Flags), Corner(x0, y0, z0), Corner(x1, y1, z1), Corner(x2, y2, z2),
                              Corner(x3, y3, z3));
                },
                false);
        });
    });
}
