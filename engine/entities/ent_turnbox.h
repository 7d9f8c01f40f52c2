// Turned boxes: a box given by its centre, sides and angle, as the rectangle, the clipping
// rectangle and the image reference are. Their frame points, extents, grips, the drags of a corner
// or an edge, the object snap of the frame and the turns and mirrors of centre and angle.
#pragma once

#include "engine/geometry/ge_values.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

class CGePolyline;
class ZvDbEntity;
class ZvGrip;
struct ZvSnapQuery;

struct EntTurnedBox {
    CGePoint centre;
    double width = 0.0;
    double height = 0.0;
    double angle = 0.0;
};

// The eight frame points: corners and side middles from the corner (-w/2, -h/2) clockwise.
inline constexpr size_t kEntBoxFramePoints = 8;
using EntBoxFrame = std::array<CGePoint, kEntBoxFramePoints>;
// Grips: the centre, the rotation about it, then the frame points as grips 2 to 9.
inline constexpr int32_t kEntBoxGripCentre = 0;
inline constexpr int32_t kEntBoxGripRotate = 1;
inline constexpr int32_t kEntBoxGripLast = 9;

// A point of the box's own frame as a drawing point, and back.
CGePoint entBoxToDrawing(const EntTurnedBox& box, const CGePoint& p);
CGePoint entBoxToFrame(const EntTurnedBox& box, const CGePoint& p);
EntBoxFrame entBoxFramePoints(const EntTurnedBox& box);
// The extents of the four corners.
CGeRect entBoxExtents(const EntBoxFrame& frame);

// Grip n of the box (false outside 0 to 9), owned by the entity.
bool entBoxGetGrip(const ZvDbEntity& owner, const EntTurnedBox& box, int32_t n, ZvGrip& grip);
// What dragging grip n does: moves the centre, turns the box to the angle, or drags corner grip
// 2, 4, 6, 8 or edge grip 3, 5, 7, 9 to the point. False, nothing done, outside 0 to 9.
struct EntBoxGripMoves {
    std::function<void(const CGePoint&)> centre;
    std::function<void(double)> turn;
    std::function<void(int32_t, const CGePoint&)> corner;
    std::function<void(int32_t, const CGePoint&)> edge;
};
bool entBoxPutGrip(int32_t n, const CGePoint& point, double angle, const EntBoxGripMoves& moves);
// A corner drag keeps the sides' ratio while Ctrl is held without Shift.
bool entBoxGripProportional();
// The box after dragging a corner grip to the point, the opposite corner staying; with
// proportional the sides keep their ratio. Sides are not checked.
EntTurnedBox entBoxCornerDrag(const EntTurnedBox& box, int32_t grip, const CGePoint& p, bool proportional);
// Edge grips 3 and 7 change the width, 5 and 9 the height.
inline bool entBoxEdgeAcrossWidth(int32_t grip)
{
    return grip == 3 || grip == 7;
}
// The box after dragging an edge grip to the point, the opposite edge staying.
EntTurnedBox entBoxEdgeDrag(const EntTurnedBox& box, int32_t grip, const CGePoint& p);

// The centre turned about the base and the angle with it, normalised.
void entBoxRotate(CGePoint& centre, double& angle, const CGePoint& base, double turn);
// The centre mirrored in the line through p1 and p2, the angle with it.
void entBoxMirror(CGePoint& centre, double& angle, const CGePoint& p1, const CGePoint& p2);
// The centre scaled about the base.
CGePoint entBoxScaleCentre(const CGePoint& centre, const CGePoint& base, double sx, double sy);
// The same, and both sides take the smaller factor, which is returned: the box keeps its
// orientation and its shape.
double entBoxScaleEven(CGePoint& centre, double& width, double& height, const CGePoint& base, double sx, double sy);

// The best object-snap candidate so far: one that is nearer than the bound takes its place.
class EntSnapBest {
public:
    explicit EntSnapBest(double startBound) : bound(startBound) {}
    void Offer(int32_t mode, const CGePoint& p, double distance);
    // The centre, corners and side middles by the query's modes.
    void OfferFrame(const ZvSnapQuery& query, const CGePoint& centre, const EntBoxFrame& frame);
    // The outline's nearest point and the perpendicular foot from the query's base.
    void OfferOutline(const ZvSnapQuery& query, const CGePolyline& outline);
    // Puts the candidate into the query; false when there is none.
    bool Answer(ZvSnapQuery& query) const;

private:
    double bound;
    int32_t mode = 0;
    CGePoint point;
};
