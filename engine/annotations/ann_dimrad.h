// ZvDbDimOrd: the ordinate dimension, one coordinate of a definition point at the end of a jogged
// leader; ZvDbDimRad: the radial dimension, a radius from the centre through a point on the circle
// towards the text; ZvDbDimDia: the diametric dimension, the same points measuring the diameter.
#pragma once

#include "engine/annotations/ann_dim.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class ZvDbBlock;

// Properties of the ordinate dimension (CAD_PROP_DIMORD_*).
inline constexpr int32_t kDimOrdPropXOrd = 6101;
inline constexpr int32_t kDimOrdPropDpX = 6102;
inline constexpr int32_t kDimOrdPropDpY = 6103;
inline constexpr int32_t kDimOrdPropTpX = 6104;
inline constexpr int32_t kDimOrdPropTpY = 6105;
// Properties of the radial dimension (CAD_PROP_DIMRAD_*).
inline constexpr int32_t kDimRadPropCpX = 6086;
inline constexpr int32_t kDimRadPropCpY = 6087;
inline constexpr int32_t kDimRadPropRpX = 6088;
inline constexpr int32_t kDimRadPropRpY = 6089;
inline constexpr int32_t kDimRadPropTpX = 6090;
inline constexpr int32_t kDimRadPropTpY = 6091;
// Properties of the diametric dimension (CAD_PROP_DIMDIA_*); the far point is read-only.
inline constexpr int32_t kDimDiaPropCpX = 6071;
inline constexpr int32_t kDimDiaPropCpY = 6072;
inline constexpr int32_t kDimDiaPropRpX = 6073;
inline constexpr int32_t kDimDiaPropRpY = 6074;
inline constexpr int32_t kDimDiaPropFpX = 6075;
inline constexpr int32_t kDimDiaPropFpY = 6076;
inline constexpr int32_t kDimDiaPropTpX = 6077;
inline constexpr int32_t kDimDiaPropTpY = 6078;

// Snapshots: the ordinate's two points; the radial kinds' three points and angle.
inline constexpr int32_t kDimOrdSnapshotSize = 32;
inline constexpr int32_t kDimRadSnapshotSize = 56;
// Grips of the ordinate: definition point, text point.
inline constexpr int32_t kDimOrdGripDef = 0;
inline constexpr int32_t kDimOrdGripText = 1;
// Grips of the radial kinds: centre, radius point, then the radial's text point or the
// diametric's far point and text point.
inline constexpr int32_t kDimRadGripCentre = 0;
inline constexpr int32_t kDimRadGripRadius = 1;
inline constexpr int32_t kDimRadGripText = 2;
inline constexpr int32_t kDimDiaGripFar = 2;
inline constexpr int32_t kDimDiaGripText = 3;

class ZvDbDimOrd : public ZvDbDim {
public:
    explicit ZvDbDimOrd(ZvDbBlock* block, uint64_t entityId = 0);
    static std::unique_ptr<ZvDbDimOrd> Create(ZvDbBlock* block);

    // The name hosts have always seen for this kind.
    std::u16string_view GetTypeName() const override { return u"Aligned Dimension"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetSnapshotSize() const override { return kDimOrdSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    const DbPropClass* PropClass() const override;

    const CGePoint& DefPoint() const { return dp; }
    const CGePoint& TextPos() const { return tp; }
    bool IsXOrdinate() const { return (dimFlags & kDimFlagXOrdinate) != 0; }

    // Reports 6101 when the axis changed.
    bool SetXOrdinate(bool on);
    void SetDefPoint(const CGePoint& p);
    void SetTextPos(double tolerance, const CGePoint& p);
    void SetDefPointX(double x) { SetDefPoint({x, dp.y}); }
    void SetDefPointY(double y) { SetDefPoint({dp.x, y}); }
    void SetTextPosX(double x);
    void SetTextPosY(double y);
    // One coordinate (0 to 3: dx, dy, tx, ty), stored without a report.
    void StoreCoord(int32_t which, double value);

protected:
    void UpdateDerived() override;

private:
    struct Points {
        CGePoint dp;
        CGePoint tp;
    };
    Points Now() const { return {dp, tp}; }
    void EndEdit(const Points& before);

    CGePoint dp;
    CGePoint tp;
};

class ZvDbDimRad : public ZvDbDim {
public:
    explicit ZvDbDimRad(ZvDbBlock* block, uint64_t entityId = 0);
    static std::unique_ptr<ZvDbDimRad> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Radial Dimension"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetSnapshotSize() const override { return kDimRadSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    // Moves like Move.
    void Displace(const CGePoint& vector) override { Move(vector); }
    const DbPropClass* PropClass() const override;

    const CGePoint& Centre() const { return centre; }
    const CGePoint& RadiusPoint() const { return radiusPoint; }
    const CGePoint& TextPos() const { return tp; }
    double Angle() const { return angle; }
    bool TextInside() const { return (dimFlags & kDimFlagTextInside) != 0; }

    // Flag 0x4 by whether the text point is nearer the centre than the radius point.
    void UpdateInsideFlag();
    // The text keeps its distance from the circle on its side; a radius point on the centre
    // keeps the last direction.
    void SetCenter(const CGePoint& p);
    void SetRadiusPoint(const CGePoint& p);
    // Snaps back onto the ray within the tolerance (-1: half the scaled text height), else the
    // dimension turns towards the point; the radius point follows onto the ray.
    void SetTextPos(const CGePoint& p, double tolerance);
    void SetCenterX(double x) { SetCenter({x, centre.y}); }
    void SetCenterY(double y) { SetCenter({centre.x, y}); }
    void SetRadiusPointX(double x) { SetRadiusPoint({x, radiusPoint.y}); }
    void SetRadiusPointY(double y) { SetRadiusPoint({radiusPoint.x, y}); }
    void SetTextPosX(double x) { SetTextPos({x, tp.y}, -1.0); }
    void SetTextPosY(double y) { SetTextPos({tp.x, y}, -1.0); }
    // One coordinate (0 to 5: cx, cy, rx, ry, tx, ty), stored without a report.
    void StoreCoord(int32_t which, double value);

protected:
    ZvDbDimRad(uint16_t typeCode, ZvDbBlock* block, uint64_t entityId);
    // The measurement the kind shows of a radius: the radius or the diameter.
    virtual double MeasureOf(double radius) const { return radius; }
    virtual std::array<int32_t, 6> CoordIds() const;
    // The measurement from the points, the angle from the centre to the text point (kept when
    // they coincide) and the inside flag.
    void UpdateDerived() override;
    // The direction from a to b, or the current angle when they coincide.
    double DirectionOr(const CGePoint& a, const CGePoint& b) const;
    void MovePoint(CGePoint& field, const CGePoint& p);
    // The dimension's fields, points and angle into a new one of the radial kinds.
    void CopyRadialTo(ZvDbDimRad& made) const;

    struct Geometry {
        CGePoint centre;
        CGePoint radiusPoint;
        CGePoint tp;
        double angle = 0.0;
    };
    Geometry Now() const { return {centre, radiusPoint, tp, angle}; }
    void EndEdit(const Geometry& before);
    bool LoadPoints(CYqStream& stream);
    void SavePoints(CYqStream& stream) const;
    double Radius() const;

    CGePoint centre;
    CGePoint radiusPoint;
    CGePoint tp;
    double angle = 0.0;
};

class ZvDbDimDia : public ZvDbDimRad {
public:
    explicit ZvDbDimDia(ZvDbBlock* block, uint64_t entityId = 0);
    static std::unique_ptr<ZvDbDimDia> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Diametric Dimension"; }
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    const DbPropClass* PropClass() const override;

    // The point of the circle opposite the radius point.
    CGePoint GetFarPoint() const;
    // The radius point becomes the point's reflection through the centre.
    void SetFarPoint(const CGePoint& p);
    // The diameter sign stands before the number when neither override nor style gives a prefix.
    std::u16string FormatDiameter() const { return FormatMeasure(u"\u2205"); }

protected:
    double MeasureOf(double radius) const override { return 2.0 * radius; }
    std::array<int32_t, 6> CoordIds() const override;
};

// The factory: a new dimension in the block with the drawing's dimension style; Add sets its
// points with events and undo off and reports it once.
ZvDbDimOrd* annNewDimOrd(ZvDbBlock& block);
ZvDbDimOrd* annAddDimOrd(ZvDbBlock& block, const CGePoint& def, const CGePoint& text, bool xOrdinate);
ZvDbDimRad* annNewDimRad(ZvDbBlock& block);
ZvDbDimRad* annAddDimRad(ZvDbBlock& block, const CGePoint& centre, const CGePoint& radius, const CGePoint& text);
ZvDbDimDia* annNewDimDia(ZvDbBlock& block);
ZvDbDimDia* annAddDimDia(ZvDbBlock& block, const CGePoint& centre, const CGePoint& radius, const CGePoint& text);

void annRegisterDimOrd();
void annRegisterDimRad();
void annRegisterDimDia();
