// ZvDbEllipse: a full ellipse, an elliptical arc or an elliptical sector (an arc closed through
// the centre), on the kernel's ellipse value, so that every kernel operation on ellipses works on
// the entity directly.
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

// Property identifiers (CAD_PROP_ELL_*).
inline constexpr int32_t kEllPropX = 5261;
inline constexpr int32_t kEllPropY = 5262;
inline constexpr int32_t kEllPropR1 = 5264;
inline constexpr int32_t kEllPropR2 = 5265;
inline constexpr int32_t kEllPropRatio = 5266;
inline constexpr int32_t kEllPropAngle = 5267;
inline constexpr int32_t kEllPropAng0 = 5268;
inline constexpr int32_t kEllPropAngArc = 5269;
inline constexpr int32_t kEllPropAngEnd = 5270;
inline constexpr int32_t kEllPropX0 = 5271;
inline constexpr int32_t kEllPropY0 = 5272;
inline constexpr int32_t kEllPropXEnd = 5273;
inline constexpr int32_t kEllPropYEnd = 5274;
inline constexpr int32_t kEllPropLength = 5276;
inline constexpr int32_t kEllPropArea = 5277;
inline constexpr int32_t kEllPropFull = 5278;
inline constexpr int32_t kEllPropCcw = 5279;
inline constexpr int32_t kEllPropSector = 5282;
inline constexpr int32_t kEllPropResol = 5283;

// The geometry snapshot: centre x and y, both radii, rotation, start angle and sweep (seven
// doubles), then the sector flag.
inline constexpr int32_t kEllSnapshotSize = 57;
// Grips: centre, rotation, the four axis ends, start and end.
inline constexpr int32_t kEllGripCentre = 0;
inline constexpr int32_t kEllGripRotation = 1;
inline constexpr int32_t kEllGripAxis1Plus = 2;
inline constexpr int32_t kEllGripAxis1Minus = 3;
inline constexpr int32_t kEllGripAxis2Plus = 4;
inline constexpr int32_t kEllGripAxis2Minus = 5;
inline constexpr int32_t kEllGripStart = 6;
inline constexpr int32_t kEllGripEnd = 7;
inline constexpr int32_t kEllGripCount = 8;

class ZvDbEllipse : public ZvDbEntity, public CGeEllipse {
public:
    // The full unit circle about the origin, closed.
    explicit ZvDbEllipse(ZvDbBlock* block, uint64_t entityId = 0);

    // A new ellipse with the defaults for the block, not appended to it.
    static std::unique_ptr<ZvDbEllipse> New(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Ellipse"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kEllSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    // Maps the centre and axes through a list of 2 x 3 affine transforms, as a shape member is placed;
    // without reports or Update. The axes follow the images of the two axis vectors: exact for
    // similarities; under another map the major axis keeps its direction's image.
    void TransformPoints(const CYqList& transforms);
    bool Explode(int32_t* counter, ZvDbEntity** first) override;
    bool Offset(double distance, int32_t* counter, ZvDbEntity** first) override;
    const DbPropClass* PropClass() const override;
    // a x (|CP| / |CQ| - 1), Q the point of the ellipse on the ray from the centre C through P:
    // the distance an offset needs to pass through P. False when P lies on the ellipse.
    bool SignedDistance(const CGePoint& point, double& out) const override;

    bool GetInterShape(CGeInterShape& shape, CGePolyline& outline) const;

    // Values.
    bool IsFull() const { return sweep == 0.0; }
    bool IsSector() const { return closed != 0; }
    // Full, or a sector.
    bool IsClosedShape() const { return sweep == 0.0 || closed != 0; }
    double Ratio() const { return radius2 / radius1; }
    void StartPoint(CGePoint& out) const;
    void EndPoint(CGePoint& out) const;
    // The points per full turn that regeneration uses now: the curve resolution, the drawing's
    // arc resolution, or by the size on screen.
    int32_t RegenPointCount(const CGeXform* xform, double step) const;

    // Reporting setters: false for a refused or an unchanged value, which reports nothing.
    bool SetCenter(const CGePoint& p);
    bool SetCenterX(double x);
    bool SetCenterY(double y);
    // Refused unless above 0.
    bool SetRadius1(double r);
    bool SetRadius2(double r);
    // Refused below 0; 0 and 1 make a circle of the first radius.
    bool SetRatio(double q);
    // Stored normalised.
    bool SetAngle(double rotation);
    bool SetStartAngle(double angle);
    // Through the sweep rule: a sweep near 0 or a full turn makes the full ellipse.
    bool SetArcAngle(double s);
    bool SetSector(bool on);
    // -1, 0, 16, 32, 64, 128, 256 or 512.
    bool SetResolution(int32_t n);

    // Reports every defining value that differs from the snapshot (centre x, centre y, rotation,
    // first and second radius, start angle, sweep, then the sector flag), then refreshes the
    // hatches the ellipse bounds.
    void NotifyChanged(std::span<const uint8_t, kEllSnapshotSize> snapshot);

private:
    std::array<uint8_t, kEllSnapshotSize> Snapshot() const;
    // Reports a compound change unless the ellipse is quiet.
    void EndCompoundEdit(const std::array<uint8_t, kEllSnapshotSize>& before);
    // The hatches this ellipse bounds, when it bounds any and its block is not quiet.
    void RefreshHatches();
    // Flag 0x10 follows the closed state.
    void SyncClosedFlag();
    bool SetAngleField(double& field, double value, int32_t propId);
    bool SetRadiusField(double& field, double value, int32_t propId);
    // Scale by factors of either sign: a negative one mirrors first.
    void ScaleSigned(const CGePoint& base, double sx, double sy);
};

// A full unit circle, unreported; and an ellipse or elliptical arc, reported (radii that are not
// both above 0 leave the unit radii).
ZvDbEllipse* entNewEllipse(ZvDbBlock& block);
ZvDbEllipse* entAddEllipse(ZvDbBlock& block, const CGePoint& centre, double radius1, double radius2,
                           double rotation, double startAngle, double sweep);
