// ZvDbFace: a flat face of three or four corners in 3-D, each of whose edges can be hidden, drawn
// in plan as its visible edges and one filled polygon. Only its property puts report their changes.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class CYqList;

// Property identifiers (CAD_PROP_FACE_*): x, y, z of corners 0 to 3, then the four edges and the
// edge flags byte.
inline constexpr int32_t kFacePropX0 = 6281;
inline constexpr int32_t kFacePropZ3 = 6292;
inline constexpr int32_t kFacePropEdge1 = 6293;
inline constexpr int32_t kFacePropEdge4 = 6296;
inline constexpr int32_t kFacePropEdges = 6297;

// Snapshot: the four corners.
inline constexpr int32_t kFaceSnapshotSize = 96;
// The polygon item of the face carries this tag; the painter fills it.
inline constexpr int32_t kFaceItemTag = 0x117;
// Edge flags: a set bit hides the edge.
inline constexpr uint8_t kFaceEdgeMask = 0x0F;

struct ZvFaceCorner {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool operator==(const ZvFaceCorner&) const = default;
};

class ZvDbFace : public ZvDbEntity {
public:
    explicit ZvDbFace(ZvDbBlock* block, uint64_t entityId = 0);

    static std::unique_ptr<ZvDbFace> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"3D Face"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kFaceSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    const DbPropClass* PropClass() const override;

    // Values.
    uint8_t EdgeFlags() const { return edgeFlags; }
    const ZvFaceCorner& Corner(int32_t i) const { return corners[static_cast<size_t>(i & 3)]; }
    // 3 or 4; 0 until the face is set or read.
    int32_t CornerCount() const { return cornerCount; }

    // Silent setters; the caller runs Update.
    void Set3(uint8_t edges, const ZvFaceCorner& c0, const ZvFaceCorner& c1, const ZvFaceCorner& c2);
    void Set4(uint8_t edges, const ZvFaceCorner& c0, const ZvFaceCorner& c1, const ZvFaceCorner& c2,
              const ZvFaceCorner& c3);
    void SetEdgeHidden(int32_t edge, bool hidden);
    bool IsEdgeHidden(int32_t edge) const;
    bool IsEdgeVisible(int32_t edge) const { return !IsEdgeHidden(edge); }

    // Reporting setters of the properties, undone through the property table; false for an
    // unchanged value and for a corner the face lacks. A three-corner face keeps corner 3 on
    // corner 2.
    bool SetCoord(int32_t propId, double value);
    bool SetEdgeVisible(int32_t edge, bool visible);
    // The low four bits of the value become the edge flags.
    bool SetEdgeFlags(int32_t value);
    // Whether the face has the corner of a coordinate's identifier: corner k from k + 1 corners
    // on, corner 3 only on a four-corner face.
    bool HasCoord(int32_t propId) const;
    // 0 for an identifier of no coordinate.
    double CoordOf(int32_t propId) const;

private:
    // The face's corners in plan, as many as it has (three for a face not yet set).
    int32_t PlanCorners(std::array<CGePoint, 4>& out) const;
    // Stores one coordinate of a corner when the face has that corner; a three-corner face keeps
    // corner 3 on corner 2. False for a corner the face lacks.
    bool StoreCoord(int32_t propId, double value);

    uint8_t edgeFlags = 0;
    std::array<ZvFaceCorner, 4> corners{};
    int32_t cornerCount = 0;
};

// A 3-D face with its defaults, unreported.
ZvDbFace* entNewFace(ZvDbBlock& block);
