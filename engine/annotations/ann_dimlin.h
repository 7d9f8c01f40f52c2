// ZvDbDimLin: the rotated (linear) dimension, measuring two definition points along a rotation
// angle with its dimension line through a text point; ZvDbDimAli: the aligned dimension, the same
// with the angle taken from the first definition point to the second.
#pragma once

#include "engine/annotations/ann_dim.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class ZvDbBlock;

// Properties of the rotated dimension (CAD_PROP_DIMROT_* and CAD_PROP_DIMLIN_*).
// Arrows fit between the ends while this many times their sizes is no more than the measurement.
inline constexpr double kDimArrowRoom = 1.15;
inline constexpr int32_t kDimLinPropAngle = 6121;
inline constexpr int32_t kDimLinPropDp1X = 6122;
inline constexpr int32_t kDimLinPropDp1Y = 6123;
inline constexpr int32_t kDimLinPropDp2X = 6124;
inline constexpr int32_t kDimLinPropDp2Y = 6125;
inline constexpr int32_t kDimLinPropTpX = 6126;
inline constexpr int32_t kDimLinPropTpY = 6127;
// Properties of the aligned dimension (CAD_PROP_DIMALI_*).
inline constexpr int32_t kDimAliPropDp1X = 6051;
inline constexpr int32_t kDimAliPropDp1Y = 6052;
inline constexpr int32_t kDimAliPropDp2X = 6053;
inline constexpr int32_t kDimAliPropDp2Y = 6054;
inline constexpr int32_t kDimAliPropTpX = 6055;
inline constexpr int32_t kDimAliPropTpY = 6056;

// The geometry snapshot: three points, two ends, the rotation and direction angles, the
// arrows-outside byte.
inline constexpr int32_t kDimLinSnapshotSize = 97;
// Grips: the definition points, the text point, the two ends of the dimension line.
inline constexpr int32_t kDimGripDef1 = 0;
inline constexpr int32_t kDimGripDef2 = 1;
inline constexpr int32_t kDimGripText = 2;
inline constexpr int32_t kDimGripEnd1 = 3;
inline constexpr int32_t kDimGripEnd2 = 4;
// Modes of SetTextPos: a click or a set value snaps onto the line; a moving pointer only to the
// middle.
inline constexpr int32_t kDimTextPosClick = 0;
inline constexpr int32_t kDimTextPosMoving = 1;
// The tolerance that stands for half the style's scaled text height.
inline constexpr double kDimTextPosStyleTolerance = -1.0;

class ZvDbDimLin : public ZvDbDim {
public:
    explicit ZvDbDimLin(ZvDbBlock* block, uint64_t entityId = 0);
    static std::unique_ptr<ZvDbDimLin> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Rotated Dimension"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetSnapshotSize() const override { return kDimLinSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    const DbPropClass* PropClass() const override;

    const CGePoint& DefPoint1() const { return geom.dp1; }
    const CGePoint& DefPoint2() const { return geom.dp2; }
    const CGePoint& TextPos() const { return geom.tp; }
    double RotationAngle() const { return geom.angle; }
    const CGePoint& End1() const { return geom.e1; }
    const CGePoint& End2() const { return geom.e2; }
    double DirectionAngle() const { return geom.dir; }
    bool ArrowsOutside() const { return geom.outside != 0; }

    // The ends of the dimension line and the measurement the points give now.
    void GetDimLinePoints(CGePoint& end1, CGePoint& end2, double* measure) const;

    // Reporting setters; none reports while the block is quiet.
    virtual void SetDefPoint1(const CGePoint& p);
    virtual void SetDefPoint2(const CGePoint& p);
    void SetTextPos(const CGePoint& p, int32_t mode, double tolerance);
    void SetAngle(double angle);
    void SetDefPoint1X(double x) { SetDefPoint1({x, geom.dp1.y}); }
    void SetDefPoint1Y(double y) { SetDefPoint1({geom.dp1.x, y}); }
    void SetDefPoint2X(double x) { SetDefPoint2({x, geom.dp2.y}); }
    void SetDefPoint2Y(double y) { SetDefPoint2({geom.dp2.x, y}); }
    void SetTextPosX(double x) { SetTextPos({x, geom.tp.y}, kDimTextPosClick, kDimTextPosStyleTolerance); }
    void SetTextPosY(double y) { SetTextPos({geom.tp.x, y}, kDimTextPosClick, kDimTextPosStyleTolerance); }

    // Silent stores for the factory's reader, undo and tests.
    void StorePoints(const CGePoint& p1, const CGePoint& p2, const CGePoint& text);
    void StoreAngle(double angle) { geom.angle = angle; }
    // One coordinate of the definition or text points (0 to 5: x1, y1, x2, y2, tx, ty), stored.
    void StoreCoord(int32_t which, double value);

    // The geometry this dimension stores and derives.
    struct Geometry {
        CGePoint dp1;
        CGePoint dp2;
        CGePoint tp;
        double angle = 0.0;
        CGePoint e1;
        CGePoint e2;
        double dir = 0.0;
        uint8_t outside = 0;
    };

protected:
    ZvDbDimLin(uint16_t typeCode, ZvDbBlock* block, uint64_t entityId);
    void UpdateDerived() override;
    // The property ids of the six coordinates, then the angle's (0 for none).
    virtual std::array<int32_t, 7> CoordIds() const;
    // Reports every coordinate (and the angle) that differs from the geometry given.
    void NotifyChanged(const Geometry& before);
    void EndEdit(const Geometry& before);
    // With the text centred, the text point at the middle of the ends.
    void KeepTextCentred();
    // Moves the dimension line through the point, the text keeping its place along it.
    void MoveLineThrough(const CGePoint& p);
    bool LoadPoints(CYqStream& stream, bool withAngle);
    void SavePoints(CYqStream& stream, bool withAngle) const;

    Geometry geom;
};

class ZvDbDimAli : public ZvDbDimLin {
public:
    explicit ZvDbDimAli(ZvDbBlock* block, uint64_t entityId = 0);
    static std::unique_ptr<ZvDbDimAli> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Aligned Dimension"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    const DbPropClass* PropClass() const override;

    // The rotation follows the definition points; no Update.
    void SetDefPoint1(const CGePoint& p) override;
    void SetDefPoint2(const CGePoint& p) override;

protected:
    std::array<int32_t, 7> CoordIds() const override;
    // The rotation from the definition points, then the ends and the measurement.
    void UpdateDerived() override;

private:
    void DeriveAngle();
};

// The factory: a new dimension in the block with the drawing's dimension style; Add sets the
// points (and angle) with events and undo off and reports the entity once.
ZvDbDimLin* annNewDimLin(ZvDbBlock& block);
ZvDbDimLin* annAddDimLin(ZvDbBlock& block, const CGePoint& p1, const CGePoint& p2, const CGePoint& text,
                         double angle);
ZvDbDimAli* annNewDimAli(ZvDbBlock& block);
ZvDbDimAli* annAddDimAli(ZvDbBlock& block, const CGePoint& p1, const CGePoint& p2, const CGePoint& text);

void annRegisterDimLin();
void annRegisterDimAli();
