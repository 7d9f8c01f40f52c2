// ZvDbArc: the circular arc of a drawing, or with its sector flag the pie closed through the
// centre. The sign of the sweep is the direction of travel: positive counter-clockwise.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/database/db_intersect.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CYqList;
class ZvDbPolyline;

// Property identifiers (CAD_PROP_ARC_*); 5234 is also CAD_PROP_ARC_RAD and CAD_PROP_ARC_RADIUS.
inline constexpr int32_t kArcPropX = 5231;
inline constexpr int32_t kArcPropY = 5232;
inline constexpr int32_t kArcPropR = 5234;
inline constexpr int32_t kArcPropRad = kArcPropR;
inline constexpr int32_t kArcPropRadius = kArcPropR;
inline constexpr int32_t kArcPropAng0 = 5235;
inline constexpr int32_t kArcPropAngArc = 5236;
inline constexpr int32_t kArcPropAngEnd = 5237;
inline constexpr int32_t kArcPropX0 = 5238;
inline constexpr int32_t kArcPropY0 = 5239;
inline constexpr int32_t kArcPropXMid = 5241;
inline constexpr int32_t kArcPropYMid = 5242;
inline constexpr int32_t kArcPropXEnd = 5243;
inline constexpr int32_t kArcPropYEnd = 5244;
inline constexpr int32_t kArcPropLen = 5245;
inline constexpr int32_t kArcPropChLen = 5246;
inline constexpr int32_t kArcPropArea = 5247;
inline constexpr int32_t kArcPropCcw = 5248;
inline constexpr int32_t kArcPropSector = 5250;
inline constexpr int32_t kArcPropResol = 5251;

// The geometry snapshot: centre x, centre y, radius, start angle, sweep, sector byte.
inline constexpr int32_t kArcSnapshotSize = 41;
// The setters take only a radius above this.
inline constexpr double kArcMinRadius = 1e-6;
// Grips: the three points, the centre, the turn handle, the two end angles and the radius.
inline constexpr int32_t kArcGripStart = 0;
inline constexpr int32_t kArcGripMiddle = 1;
inline constexpr int32_t kArcGripEnd = 2;
inline constexpr int32_t kArcGripCentre = 3;
inline constexpr int32_t kArcGripTurn = 4;
inline constexpr int32_t kArcGripStartAngle = 5;
inline constexpr int32_t kArcGripEndAngle = 6;
inline constexpr int32_t kArcGripRadius = 7;
inline constexpr int32_t kArcGripCount = 8;
// Split into 2 to this many parts.
inline constexpr int32_t kArcSplitMax = 1000;

class ZvDbArc : public ZvDbEntity, public CGeArc {
public:
    // Radius 1 about the origin from angle 0 counter-clockwise through 1 radian; no sector.
    explicit ZvDbArc(ZvDbBlock* block, uint64_t entityId = 0);

    // A new arc with the defaults for the block, not appended to it.
    static std::unique_ptr<ZvDbArc> New(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Arc"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kArcSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    bool Explode(int32_t* counter, ZvDbEntity** first) override;
    bool Offset(double distance, int32_t* counter, ZvDbEntity** first) override;
    // An arc is not moved apart from its neighbours.
    void Displace(const CGePoint& vector) override;
    const DbPropClass* PropClass() const override;
    // |P - centre| - radius, whatever the sweep; false when exactly 0.
    bool SignedDistance(const CGePoint& point, double& out) const override;

    bool GetInterShape(CGeInterShape& shape, CGePolyline& outline) const;

    // Values.
    bool IsSector() const { return sector != 0; }
    CGePoint MiddlePoint() const;
    double Length() const;

    // Reporting setters (5231 ... 5251).
    bool SetCenter(const CGePoint& p);
    bool SetCenterX(double x);
    bool SetCenterY(double y);
    // Refused unless above kArcMinRadius; an equal radius is still stored and reported.
    bool SetRadius(double r);
    bool SetStartAngle(double a);
    // Through the sweep rule; a sweep of 0.0001 or less in size is refused.
    bool SetArcAngle(double s);
    // Reported even while the block is quiet.
    bool SetSector(bool on);
    // -1, 0, 16, 32, 64, 128, 256 or 512.
    bool SetResolution(int32_t n);

    // Reports centre, radius, start angle, sweep and sector where they differ from the snapshot,
    // then refreshes the hatches the arc bounds.
    void NotifyGeometryChanged(std::span<const uint8_t, kArcSnapshotSize> snapshot);

    // The whole arc from construction data; false, with nothing changed or reported, when the
    // data give no arc.
    bool SetBy3Points(const CGePoint& s, const CGePoint& m, const CGePoint& e);
    bool SetByCenterStartEnd(const CGePoint& c, const CGePoint& s, const CGePoint& e, bool clockwise);
    bool SetByStartEndAngle(const CGePoint& s, const CGePoint& e, double a);
    bool SetByStartEndDirection(const CGePoint& s, double direction, const CGePoint& e);
    bool SetByStartEndRadius(const CGePoint& s, const CGePoint& e, bool clockwise, double r);

    // End editing of the trim, extend and fillet commands; both end with Update.
    void MoveNearerEndTo(const CGePoint& p);
    void FilletMoveEnd(const CGePoint& a, const CGePoint& b);
    // n arcs of the arc's block covering the arc, each reported once; this arc stays. False,
    // count 0, for n outside 2 to 1000.
    bool SplitIntoParts(int32_t n, int32_t* count, ZvDbArc** first);
    // The arc through the start, middle and end point mapped through a list of 2 x 3 affine
    // transforms; without reports or Update.
    void TransformPoints(const CYqList& transforms);

    // The number of points per turn of a tabulation under the chain (curve resolution, drawing
    // default or the adaptive count of the regeneration step).
    int32_t PointCount(const CGeXform* xform, double step) const;

private:
    std::array<uint8_t, kArcSnapshotSize> Snapshot() const;
    void EndCompoundEdit(const std::array<uint8_t, kArcSnapshotSize>& before);
    // Runs a kernel construction on a copy; on success takes it and reports the change.
    template <class Fn> bool SetWhole(Fn&& construct);
    void RegenIntoBuffer(const CGeXform* xform, const CRegenContext& context) const;
    void RefreshHatches();
};

// The adaptive number of points per turn of an arc whose radius takes k steps of the
// regeneration step.
int32_t entArcAdaptiveCount(int32_t k);

// The polyline of an explode: fit kind 0 through the points, closed or open, in the source's block
// with its common settings; complete, updated and reported once. Null without a block or points.
ZvDbPolyline* entAddExplodePolyline(const ZvDbEntity& source, std::span<const CGePoint> points, bool closed);

// A new arc of the source's block with the source's common settings (no sector), updated and
// reported once; for splits and offsets. Null without a block.
ZvDbArc* entAddArcPiece(const ZvDbEntity& source, const CGeArc& shape);

// An arc with the defaults, unreported; one from centre, radius, start angle and sweep (a refused
// radius or sweep keeps the default), one through three points (null when they give none) and
// one from an arc value, each reported unless the skip flag is set.
ZvDbArc* entNewArc(ZvDbBlock& block);
ZvDbArc* entAddArc(ZvDbBlock& block, const CGePoint& centre, double radius, double startAngle, double sweep);
ZvDbArc* entAddArc3P(ZvDbBlock& block, const CGePoint& first, const CGePoint& middle, const CGePoint& last);
ZvDbArc* entAddArcRecord(ZvDbBlock& block, const CGeArc& shape);
