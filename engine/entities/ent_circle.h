// ZvDbCircle: the full circle of a drawing, with the start angle and the direction in which its
// tabulation and its contour run.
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
class ZvDbArc;

// Property identifiers (CAD_PROP_CIRCLE_*, also CAD_PROP_CIRC_*); 5204 is also CAD_PROP_CIRCLE_RAD
// and CAD_PROP_CIRCLE_RADIUS.
inline constexpr int32_t kCirclePropX = 5201;
inline constexpr int32_t kCirclePropY = 5202;
inline constexpr int32_t kCirclePropR = 5204;
inline constexpr int32_t kCirclePropRad = kCirclePropR;
inline constexpr int32_t kCirclePropRadius = kCirclePropR;
inline constexpr int32_t kCirclePropDiam = 5205;
inline constexpr int32_t kCirclePropLen = 5206;
inline constexpr int32_t kCirclePropArea = 5207;
inline constexpr int32_t kCirclePropAng0 = 5208;
inline constexpr int32_t kCirclePropDirCw = 5209;
inline constexpr int32_t kCirclePropResol = 5210;

// The geometry snapshot: centre x, centre y, radius.
inline constexpr int32_t kCircleSnapshotSize = 24;
// The setters take only a radius, length or area above this.
inline constexpr double kCircleMinSize = 1e-6;
// Grips: the centre, then the four quadrant points.
inline constexpr int32_t kCircleGripCentre = 0;
inline constexpr int32_t kCircleGripCount = 5;
// Split into 2 to this many arcs.
inline constexpr int32_t kCircleSplitMax = 1000;

class ZvDbCircle : public ZvDbEntity, public CGeCircle {
public:
    // The unit circle about the origin, starting at angle 0, counter-clockwise; closed.
    explicit ZvDbCircle(ZvDbBlock* block, uint64_t entityId = 0);

    // A new circle with the defaults for the block, not appended to it.
    static std::unique_ptr<ZvDbCircle> New(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Circle"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kCircleSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    // Maps the centre through a list of 2 x 3 affine transforms, as a shape member is placed;
    // without reports or Update. Under a map that is no similarity the circle stays a circle
    // of the area the map gives it (radius times the root of the determinant).
    void TransformPoints(const CYqList& transforms);
    bool Explode(int32_t* counter, ZvDbEntity** first) override;
    bool Offset(double distance, int32_t* counter, ZvDbEntity** first) override;
    const DbPropClass* PropClass() const override;
    // |P - centre| - radius: positive outside, negative inside; false when exactly 0.
    bool SignedDistance(const CGePoint& point, double& out) const override;

    bool GetInterShape(CGeInterShape& shape, CGePolyline& outline) const;

    // Values.
    double StartAngle() const { return startAngle; }
    bool IsClockwise() const { return clockwise; }
    double Length() const;
    double Area() const;

    // Reporting setters (5201 ... 5210); the geometry setters refresh the hatches the circle
    // bounds.
    bool SetCenter(const CGePoint& p);
    bool SetCenterX(double x);
    bool SetCenterY(double y);
    // Refused unless above kCircleMinSize, false for an equal radius.
    bool SetRadius(double r);
    bool SetDiameter(double d);
    // Refused unless above kCircleMinSize; true also when the radius stays.
    bool SetLength(double length);
    bool SetArea(double area);
    // -1, 0, 16, 32, 64, 128, 256 or 512.
    bool SetResolution(int32_t n);
    // The start angle normalised to [0, 2 pi); the direction. Both report and are undone; false
    // when the value is already held.
    // Silent stores of the start angle and the direction.
    void StoreStartAngle(double a) { startAngle = a; }
    void StoreClockwise(bool on) { clockwise = on; }

    // Reports centre and radius where they differ from the snapshot, then refreshes the hatches
    // the circle bounds.
    void NotifyGeometryChanged(std::span<const uint8_t, kCircleSnapshotSize> snapshot);
    // "R=<radius>" for the cursor of a radius grip drag; the point is the centre.
    bool FormatRadius(std::u16string& text, CGePoint& at) const;
    // n arcs of the circle's block, from the start angle in the circle's direction, each reported
    // once; the circle stays. False, count 0, for n outside 2 to 1000.
    bool SplitIntoParts(int32_t n, int32_t* count, ZvDbArc** first);

    // The number of points of a tabulation under the chain (curve resolution, drawing default or
    // the adaptive count of the regeneration step).
    int32_t PointCount(const CGeXform* xform, double step) const;
    // The n points of the tabulation from the start angle in the circle's direction, n limited
    // to 8 to 512; their number.
    int Tabulate(int32_t n, std::span<CGePoint> out) const;

private:
    std::array<uint8_t, kCircleSnapshotSize> Snapshot() const;
    void EndCompoundEdit(const std::array<uint8_t, kCircleSnapshotSize>& before);
    void RefreshHatches();
    void RegenIntoBuffer(const CGeXform* xform, const CRegenContext& context) const;
    // The two half circles of a curve export.
    void AppendHalves(CYqList& items, const CGeXform* xform) const;

    double startAngle = 0.0;
    bool clockwise = false;
};

// The adaptive number of points of a circle whose radius takes k steps of the regeneration step.
int32_t entCircleAdaptiveCount(int32_t k);

// A circle with the defaults, unreported.
ZvDbCircle* entNewCircle(ZvDbBlock& block);
