// ZvDbShape: one entity that owns copies of lines, polylines, circles, arcs, ellipses and
// rectangles and shows them as one figure, chaining open members into paths and filling closed
// paths together, moved and turned as a unit about its base point.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Property identifiers.
inline constexpr int32_t kShapePropNEnts = 6341;
inline constexpr int32_t kShapePropNPaths = 6342;
// The direction point lies this far from the base point when it is set from the extents.
inline constexpr double kShapeDirectionDistance = 100.0;
// The base point of a rotation stays when it lies within this of the centre in x and y.
inline constexpr double kShapeRotateKeep = 1e-7;
// Grips: the base point, then the base point carrying the direction angle.
inline constexpr int32_t kShapeGripBase = 0;
inline constexpr int32_t kShapeGripDirection = 1;
// What the snapshot holds after each member's own snapshot (its extents), and at its end (the
// base and direction points).
inline constexpr int32_t kShapeSnapshotMemberExtra = 32;
inline constexpr int32_t kShapeSnapshotTail = 32;

class CRegenBuffer;

class ZvDbShape : public ZvDbEntity {
public:
    explicit ZvDbShape(ZvDbBlock* block, uint64_t entityId = 0);
    ~ZvDbShape() override;

    static std::unique_ptr<ZvDbShape> Create(ZvDbBlock* block);
    // Whether a shape takes members of this type code.
    static bool IsMemberType(uint16_t typeCode);

    std::u16string_view GetTypeName() const override { return u"Shape"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void VisitClassRecords(DbRecordVisitor& visitor) override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery&) const override { return false; }
    int32_t GetSnapshotSize() const override;
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    bool Explode(int32_t* counter, ZvDbEntity** first) override;
    bool Offset(double, int32_t*, ZvDbEntity**) override { return false; }
    void Displace(const CGePoint&) override {}
    const DbPropClass* PropClass() const override;

    // A copy of a line, polyline, circle, arc, ellipse or rectangle among the members, owned by
    // the shape's block but in no entity list of it and without an identifier; null for another
    // type. The source stays as it is.
    ZvDbEntity* AddEntity(const ZvDbEntity& entity);
    // The members become copies of the block's entities, in order; then Update.
    void SetFromBlock(const ZvDbBlock& source);
    // Base point := centre of the extents; direction point 100 units to its right.
    void SetBaseFromExtents();
    // Maps the members and the base and direction points through a list of transform items
    // (CXmlTran); neither reports nor updates.
    void Transform(const CYqList& transforms);

    const CYqList& Members() const { return members; }
    int32_t MemberCount() const { return static_cast<int32_t>(members.Count()); }
    int32_t PathCount() const { return pathCount; }
    bool AllClosed() const { return allClosed; }
    const CGePoint& BasePoint() const { return basePoint; }
    const CGePoint& DirectionPoint() const { return directionPoint; }
    void StoreBasePoint(const CGePoint& p) { basePoint = p; }
    void StoreDirectionPoint(const CGePoint& p) { directionPoint = p; }
    // The angle from the base point to the direction point.
    double DirectionAngle() const;

private:
    // What a chaining of the members found: the paths it made, and whether every one is closed.
    struct Chaining {
        int32_t paths = 0;
        bool allClosed = true;
    };
    // The chaining of the members into the buffer.
    Chaining RegenChained(CRegenBuffer& out, const CGeXform* xform) const;
    void FillAsOneGroup(CRegenBuffer& out) const;

    CYqList members;
    int32_t pathCount = 0;
    bool allClosed = false;
    CGePoint basePoint;
    CGePoint directionPoint;
};

// An empty shape, unreported. A shape of copies of the entities after the mark (from the first
// one without a mark) that a shape takes, whose originals are destroyed; null when nothing follows
// the mark. A shape of copies of the selected entities that a shape takes, the originals deleted
// (reported) and the selection emptied when asked; null, and no shape left, when none was taken.
// Neither reports the shape.
ZvDbShape* entNewShape(ZvDbBlock& block);
ZvDbShape* entAddShape(ZvDbBlock& block, const ZvDbEntity* mark);
ZvDbShape* entAddShapeFromSelection(ZvDbBlock& block, bool deleteOriginals);
