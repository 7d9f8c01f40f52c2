// ZvDbSpiral: an Archimedean spiral that winds outward from its centre a number of turns up to
// its radius, clockwise or not, stretched across its start direction by a ratio, rotated by an
// angle and optionally closed by one more turn on its outer circle.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class CGePolyline;
class CUndoEntPropVar;
class CYqList;

// Property identifiers (CAD_PROP_SPIR_*).
inline constexpr int32_t kSpiralPropX = 5821;
inline constexpr int32_t kSpiralPropY = 5822;
inline constexpr int32_t kSpiralPropRadius = 5823;
inline constexpr int32_t kSpiralPropRadius2 = 5824;
inline constexpr int32_t kSpiralPropRatio = 5825;
inline constexpr int32_t kSpiralPropAngle = 5826;
inline constexpr int32_t kSpiralPropTurns = 5827;
inline constexpr int32_t kSpiralPropClockwise = 5829;
inline constexpr int32_t kSpiralPropClosed = 5830;
inline constexpr int32_t kSpiralPropStep = 5831;
inline constexpr int32_t kSpiralPropResolution = 5832;

// Snapshot: centre x, centre y, radius, ratio, angle.
inline constexpr int32_t kSpiralSnapshotSize = 40;
// The turns a spiral may have.
inline constexpr double kSpiralMaxTurns = 100.0;
// Steps per turn of a resolution of 0 in a tabulation, of Update, and of an explode.
inline constexpr int32_t kSpiralDefaultSteps = 32;
inline constexpr int32_t kSpiralUpdateSteps = 32;
inline constexpr int32_t kSpiralExplodeSteps = 128;
// The finest tabulation: steps per turn above it are taken as this many.
inline constexpr int32_t kSpiralMaxSteps = 512;
// No tabulation has more points than a regen buffer holds; a finer one is made coarser until it
// fits.
inline constexpr int32_t kSpiralMaxPoints = 32010;
// A spiral this small on screen (in pixels) is drawn as a circle of this many points.
inline constexpr int32_t kSpiralCirclePixels = 20;
inline constexpr int32_t kSpiralCirclePoints = 16;
// Grips: centre, rotation about the centre, the two axis points along the start direction and the
// two across it.
inline constexpr int32_t kSpiralGripCentre = 0;
inline constexpr int32_t kSpiralGripRotate = 1;
inline constexpr int32_t kSpiralGripAxisFirst = 2;
inline constexpr int32_t kSpiralGripAxisLast = 5;

class ZvDbSpiral : public ZvDbEntity {
public:
    explicit ZvDbSpiral(ZvDbBlock* block, uint64_t entityId = 0);

    static std::unique_ptr<ZvDbSpiral> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Spiral"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kSpiralSnapshotSize; }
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
    void Displace(const CGePoint& vector) override;
    const DbPropClass* PropClass() const override;

    // Values.
    const CGePoint& Center() const { return centre; }
    double Radius() const { return radius; }
    double Ratio() const { return ratio; }
    double Radius2() const { return radius * ratio; }
    double Angle() const { return angle; }
    double Turns() const { return turns; }
    bool IsClockwise() const { return clockwise; }
    bool IsSpiralClosed() const { return closed; }
    // The resolution a spiral of resolution 0 takes from the drawing.
    int32_t DefaultResolution() const;
    // Where the windings end: at the radius on the last turn's angle, through ratio and angle.
    CGePoint WindingEnd() const;

    // Reporting setters (false for a refused value; see each).
    bool SetCenter(const CGePoint& p);
    bool SetCenterX(double x);
    bool SetCenterY(double y);
    bool SetRadius(double r);
    bool SetRadius2(double r2);
    bool SetRatio(double q);
    bool SetAngle(double a);
    bool SetTurns(double t);
    bool SetClockwise(bool on);
    bool SetClosed(bool on);
    // One of -1, 0, 16, 32, 64, 128, 256, 512.
    bool SetResolution(int32_t n);
    // Centre, radius (when above 0) and angle stored, turns and direction through their setters,
    // the rest reported as one compound edit.
    void SetParams(const CGePoint& center, double r, double a, double t, bool cw);

    // The axis points (R, 0), (-R, 0), (0, R ratio), (0, -R ratio) of the spiral's own frame.
    void GetAxisPoints(std::span<CGePoint, 4> points) const;
    // The steps per turn a tabulation at the resolution really takes: 0 as the default, above the
    // finest as the finest, and halved until the points fit the room.
    int32_t FitSteps(int32_t resolution, int64_t room) const;
    // The points of a tabulation at that many steps per turn, before it is fitted to any room.
    int64_t PointCount(int32_t steps) const;
    // The tabulation as a kernel polyline, under the merge rule; its point count is bounded.
    void SpiralToPolyline(int32_t resolution, CGePolyline& polyline) const;
    // The tabulation into the array, coarser where it would not fit; returns the points written.
    int32_t SpiralToPoints(int32_t resolution, std::span<CGePoint> points) const;
    // Reports centre x, centre y, radius, ratio and angle where they differ from the snapshot.
    void NotifyChanged(std::span<const uint8_t, kSpiralSnapshotSize> snapshot);

private:
    std::array<uint8_t, kSpiralSnapshotSize> Snapshot() const;
    void EndCompoundEdit(const std::array<uint8_t, kSpiralSnapshotSize>& before);
    // The steps per turn that Regen takes for the pixel size.
    int32_t RegenSteps(int32_t pixels, double step) const;
    // The windings and the outer turn in the spiral's own frame, before ratio and angle, handed
    // one by one to the sink.
    template <class Sink> void Tabulate(int32_t steps, Sink&& sink) const;
    // A frame point placed by ratio and angle.
    CGePoint Place(const CGePoint& framePoint) const;

    CGePoint centre;
    double radius = 1.0;
    double ratio = 1.0;
    double angle = 0.0;
    double turns = 3.0;
    bool clockwise = false;
    bool closed = true;
};

// A spiral with the drawing's default turns and winding, unreported; and one with its values,
// reported.
ZvDbSpiral* entNewSpiral(ZvDbBlock& block);
ZvDbSpiral* entAddSpiral(ZvDbBlock& block, const CGePoint& centre, bool clockwise, double radius, double turns,
                         double angle, double ratio);
