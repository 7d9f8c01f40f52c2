// ZvDbDimAng: the angular dimension, an arc between two rays measuring the angle at their
// centre, given by a centre and two points or by two lines; an arc point picks which of the
// angles is shown and a text position places the text along the arc or beyond its ends.
#pragma once

#include "engine/annotations/ann_dim.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class ZvDbBlock;

// Properties of the angular dimension (CAD_PROP_DIMANG_*).
inline constexpr int32_t kDimAngProp3Pnt = 6011;
inline constexpr int32_t kDimAngProp2Line = 6012;
inline constexpr int32_t kDimAngPropCpX = 6013;
inline constexpr int32_t kDimAngPropCpY = 6014;
inline constexpr int32_t kDimAngPropDp1X = 6015;
inline constexpr int32_t kDimAngPropDp1Y = 6016;
inline constexpr int32_t kDimAngPropDp2X = 6017;
inline constexpr int32_t kDimAngPropDp2Y = 6018;
inline constexpr int32_t kDimAngPropL1P1X = 6021;
inline constexpr int32_t kDimAngPropL1P1Y = 6022;
inline constexpr int32_t kDimAngPropDp3X = 6023;
inline constexpr int32_t kDimAngPropDp3Y = 6024;
inline constexpr int32_t kDimAngPropL2P1X = 6025;
inline constexpr int32_t kDimAngPropL2P1Y = 6026;
inline constexpr int32_t kDimAngPropDp4X = 6027;
inline constexpr int32_t kDimAngPropDp4Y = 6028;
inline constexpr int32_t kDimAngPropApX = 6029;
inline constexpr int32_t kDimAngPropApY = 6030;
inline constexpr int32_t kDimAngPropExt1 = 6031;
inline constexpr int32_t kDimAngPropExt2 = 6032;
inline constexpr int32_t kDimAngPropRad = 6033;
inline constexpr int32_t kDimAngPropTPos = 6034;

// Flags of the angular kind (besides kDimFlagTwoLines).
inline constexpr uint32_t kDimAngFlagTextOnArc = 0x4;
inline constexpr uint32_t kDimAngFlagTextInCircle = 0x8;
inline constexpr uint32_t kDimAngFlagNoArc = 0x20;
inline constexpr uint32_t kDimAngFlagHideExt1 = 0x40;
inline constexpr uint32_t kDimAngFlagHideExt2 = 0x80;

// Centre, four definition points, arc ends, arc point, text point, radius, text position.
inline constexpr int32_t kDimAngSnapshotSize = 160;
// The text position is taken strictly inside (-limit, limit).
inline constexpr double kDimAngTextPosLimit = 10.0;

class ZvDbDimAng : public ZvDbDim {
public:
    explicit ZvDbDimAng(ZvDbBlock* block, uint64_t entityId = 0);
    static std::unique_ptr<ZvDbDimAng> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Angular Dimension"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    // Stops with flag 0x20, the geometry and extents kept, when no arc can be formed.
    void Update() override;
    int32_t GetSnapshotSize() const override { return kDimAngSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    const DbPropClass* PropClass() const override;

    bool TwoLines() const { return (dimFlags & kDimFlagTwoLines) != 0; }
    const CGePoint& Centre() const { return g.centre; }
    const CGePoint& DefPoint(int32_t n) const { return g.dp[static_cast<size_t>(n - 1)]; }
    const CGePoint& ArcPoint() const { return g.arcPoint; }
    double TextPos() const { return g.textPos; }
    const CGePoint& ArcStart() const { return arcStart; }
    const CGePoint& ArcEnd() const { return arcEnd; }
    const CGePoint& ExtOrigin(int32_t n) const { return n == 1 ? ext1 : ext2; }
    const CGePoint& ArrowBody(int32_t n) const { return n == 1 ? body1 : body2; }
    const CGePoint& TextPoint() const { return textPoint; }
    double TextAngle() const { return textAngle; }
    double ArcLength() const { return arcLength; }
    double Radius() const { return radius; }
    bool ArrowsOutside() const { return arrowsOutside; }
    bool ExtLineShown(int32_t n) const { return (dimFlags & (n == 1 ? kDimAngFlagHideExt1 : kDimAngFlagHideExt2)) == 0; }

    // Fixes the mode; only the factory and the reader call it.
    void SetTwoLines(bool on);
    // Refused for a dimension between two lines, whose centre is derived.
    bool SetCenter(const CGePoint& p);
    void SetCenterX(double x) { SetCoord(0, x); }
    void SetCenterY(double y) { SetCoord(1, y); }
    // n is 1 to 4.
    void SetDefPoint(int32_t n, const CGePoint& p);
    void SetArcPoint(const CGePoint& p);
    // One coordinate (0 to 11: cx, cy, dp1 x, y ... dp4 x, y, arc point x, y) through the report.
    void SetCoord(int32_t which, double value);
    // Taken only strictly inside (-10, 10).
    bool SetTextPos(double t);
    // The text position that puts the text at the point (the text grip); a tolerance of -1 is
    // half the scaled text height, within which of the arc's middle the text centres.
    void SetTextPoint(const CGePoint& p, double tolerance);
    // Report 6031 (6032) when the visibility changed.
    bool SetExtLine1(bool shown);
    bool SetExtLine2(bool shown);
    // One coordinate stored without a report (undo).
    void StoreCoord(int32_t which, double value);
    void StoreTextPos(double t) { g.textPos = t; }
    void StoreExtLine(int32_t n, bool shown)
    {
        const uint32_t bit = n == 1 ? kDimAngFlagHideExt1 : kDimAngFlagHideExt2;
        dimFlags = shown ? dimFlags & ~bit : dimFlags | bit;
    }
    double Coord(int32_t which) const;

    // The angle text in the style's angle unit, with the override and the style's prefix and suffix.
    std::u16string FormatAngle() const;
    // The number part of an angle text.
    static std::u16string FormatAngleNumber(const ZvDbDimStyle& style, double sweep);

protected:
    void UpdateDerived() override;

private:
    // What the change report and the setters compare.
    struct Given {
        CGePoint centre;
        std::array<CGePoint, 4> dp{};
        CGePoint arcPoint;
        double textPos = 0.5;
    };
    // An edit of the given points: the snapshot before it, then the report of each changed
    // value, undone as one step by the snapshots (a coordinate undone alone would let Update
    // move the arc point between two halves of one change).
    class Edit {
    public:
        explicit Edit(ZvDbDimAng& edited);
        ~Edit();
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;

    private:
        ZvDbDimAng& dim;
        Given before;
        std::array<uint8_t, kDimAngSnapshotSize> snapshot{};
        bool recording = false;
    };
    void NotifyChanged(const Given& before);
    // The arc of the mode; false (flag 0x20) when none can be formed.
    bool ComputeArc();
    bool ArcOfTwoLines();
    bool ArcOfThreePoints();
    void PlaceText();
    void PlaceArrows();
    template <class Fn> void EachPoint(Fn&& fn);
    void LoadOldLayout(CYqStream& stream);

    Given g;
    CGePoint ext1;
    CGePoint ext2;
    CGePoint arcStart;
    CGePoint arcEnd;
    CGePoint body1;
    CGePoint body2;
    double arcLength = 0.0;
    CGePoint textPoint;
    double textAngle = 0.0;
    bool arrowsOutside = false;
    double radius = 100.0;
};

// The factory: a new angular dimension with the drawing's dimension style; Add sets its points
// with events and undo off and reports it once. AddDimAng2 takes the first line p1-p2 and the
// second p3-p4.
ZvDbDimAng* annNewDimAng(ZvDbBlock& block);
ZvDbDimAng* annAddDimAng(ZvDbBlock& block, const CGePoint& centre, const CGePoint& dp1, const CGePoint& dp2,
                         const CGePoint& arcPoint, double textPos);
ZvDbDimAng* annAddDimAng2(ZvDbBlock& block, const CGePoint& p1, const CGePoint& p2, const CGePoint& arcPoint,
                          double textPos, const CGePoint& p3, const CGePoint& p4);

void annRegisterDimAng();
