// ZvDbXline: the construction line of a drawing, infinite both ways through its base point or,
// as a ray, starting there. The window draws it clipped to what is visible; it has no display
// geometry of its own.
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

// Property identifiers (CAD_PROP_XLINE_*); 5153 is not used.
inline constexpr int32_t kXlinePropX0 = 5151;
inline constexpr int32_t kXlinePropY0 = 5152;
inline constexpr int32_t kXlinePropAngle = 5154;
inline constexpr int32_t kXlinePropDirX = 5155;
inline constexpr int32_t kXlinePropDirY = 5156;
inline constexpr int32_t kXlinePropRay = 5157;

// The snapshot uses x, y, angle and the ray byte; callers reserve the larger size.
inline constexpr size_t kXlineSnapshotUsed = 25;
inline constexpr int32_t kXlineSnapshotSize = 49;
// Grips: the base point and the rotation handle.
inline constexpr int32_t kXlineGripBase = 0;
inline constexpr int32_t kXlineGripAngle = 1;

class ZvDbXline : public ZvDbEntity, public CGeXline {
public:
    explicit ZvDbXline(ZvDbBlock* block, uint64_t entityId = 0);
    static std::unique_ptr<ZvDbXline> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Xline"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    bool GetInterShape(CGeInterShape& shape, CGePolyline& outline) const;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kXlineSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    bool Explode(int32_t* counter, ZvDbEntity** first) override;
    // Refused (nothing made) on a locked layer or a read-only drawing.
    bool Offset(double distance, int32_t* counter, ZvDbEntity** first) override;
    void Displace(const CGePoint& vector) override;
    const DbPropClass* PropClass() const override;
    // Positive on the right of the direction; false when the point lies on the line.
    bool SignedDistance(const CGePoint& point, double& out) const override;

    bool IsRay() const { return ray != 0; }
    // The unit vector (cos angle, sin angle).
    void GetDirection(CGePoint& out) const;

    // Reporting setters: false for an unchanged value, which reports nothing.
    bool SetBasePoint(const CGePoint& p);
    bool SetBaseX(double x);
    bool SetBaseY(double y);
    bool SetAngle(double value);
    bool SetDirection(const CGePoint& vector);
    bool SetRay(bool on);

    // Reports x, y, angle and ray, each where it differs from the snapshot.
    void NotifyChanged(std::span<const uint8_t, kXlineSnapshotUsed> snapshot);

private:
    std::array<uint8_t, kXlineSnapshotUsed> Snapshot() const;
    void EndEdit(const std::array<uint8_t, kXlineSnapshotUsed>& before);
    // The foot of the point on the line; a ray's foot never lies behind its base with clampRay.
    CGePoint Foot(const CGePoint& p, bool clampRay) const;
};

// A construction line with the defaults, unreported; one through a point, reported.
ZvDbXline* entNewXline(ZvDbBlock& block);
ZvDbXline* entAddXline(ZvDbBlock& block, const CGePoint& point, bool isRay, double angle);
