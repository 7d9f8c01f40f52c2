// ZvDbArrow: a filled block arrow from a start point to a tip, its shaft and head sized as
// fractions of its length so that it keeps its shape when scaled.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class CYqList;

// Property identifiers (CAD_PROP_ARR_*).
inline constexpr int32_t kArrowPropX0 = 5801;
inline constexpr int32_t kArrowPropY0 = 5802;
inline constexpr int32_t kArrowPropX1 = 5803;
inline constexpr int32_t kArrowPropY1 = 5804;
inline constexpr int32_t kArrowPropAngle = 5805;
inline constexpr int32_t kArrowPropLength = 5806;
inline constexpr int32_t kArrowPropWidth = 5807;
inline constexpr int32_t kArrowPropHeadWidth = 5808;
inline constexpr int32_t kArrowPropHeadLength = 5809;
inline constexpr int32_t kArrowPropTime = 5810;
inline constexpr int32_t kArrowPropSharp = 5811;

// Default fractions of the length and their ranges.
inline constexpr double kArrowDefaultWidth = 0.0572;
inline constexpr double kArrowDefaultHeadWidth = 0.1168;
inline constexpr double kArrowDefaultHeadLength = 0.115;
inline constexpr double kArrowWidthMin = 0.01;
inline constexpr double kArrowWidthMax = 0.5;
inline constexpr double kArrowHeadWidthMin = 0.01;
inline constexpr double kArrowHeadWidthMax = 1.0;
inline constexpr double kArrowHeadLengthMin = 0.05;
inline constexpr double kArrowHeadLengthMax = 0.5;

// Snapshot: start, end, time and sharp flag, padded to its fixed size.
inline constexpr int32_t kArrowSnapshotSize = 45;
// The outline has 7 points, 6 with a sharp tail.
inline constexpr size_t kArrowEntOutlineMax = 7;
// Grips: start, end, midpoint, turning about the midpoint.
inline constexpr int32_t kArrowGripStart = 0;
inline constexpr int32_t kArrowGripEnd = 1;
inline constexpr int32_t kArrowGripMid = 2;
inline constexpr int32_t kArrowGripTurn = 3;

class ZvDbArrow : public ZvDbEntity {
public:
    explicit ZvDbArrow(ZvDbBlock* block, uint64_t entityId = 0);

    static std::unique_ptr<ZvDbArrow> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Arrow"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kArrowSnapshotSize; }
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
    const CGePoint& StartPoint() const { return start; }
    const CGePoint& EndPoint() const { return end; }
    double Width() const { return width; }
    double HeadWidth() const { return headWidth; }
    double HeadLength() const { return headLength; }
    int32_t Time() const { return time; }
    bool IsSharp() const { return sharp; }
    double Length() const;
    // The direction start to end; 0 for an arrow of no length.
    double Angle() const;

    // Reporting setters.
    bool SetX0(double x);
    bool SetY0(double y);
    bool SetX1(double x);
    bool SetY1(double y);
    bool SetStartPoint(const CGePoint& p);
    bool SetEndPoint(const CGePoint& p);
    // The tip moves along the angle at the present length.
    bool SetAngle(double a);
    // The tip moves along the present direction; 0 is ignored, a negative length points back.
    bool SetLength(double l);
    // In range the value is stored and reported, even when it is the same.
    bool SetWidth(double w);
    bool SetHeadWidth(double w);
    bool SetHeadLength(double l);
    bool SetTime(int32_t t);
    bool SetSharpness(bool on);

    // The outline polygon (closed); returns its point count, 7 or 6 when sharp.
    int32_t GetOutline(std::span<CGePoint, kArrowEntOutlineMax> points) const;
    // Reports x0, y0, x1, y1 where they differ from the snapshot.
    void NotifyChanged(std::span<const uint8_t, kArrowSnapshotSize> snapshot);

private:
    std::array<uint8_t, kArrowSnapshotSize> Snapshot() const;
    void EndCompoundEdit(const std::array<uint8_t, kArrowSnapshotSize>& before);
    bool SetCoord(double& field, double value, int32_t propId);
    bool SetFraction(double& field, double value, double low, double high, int32_t propId);

    CGePoint start;
    CGePoint end;
    double width = kArrowDefaultWidth;
    double headWidth = kArrowDefaultHeadWidth;
    double headLength = kArrowDefaultHeadLength;
    int32_t time = 0;
    bool sharp = false;

};

// An arrow with its defaults, unreported.
ZvDbArrow* entNewArrow(ZvDbBlock& block);
