// ZvDbLine: the straight segment of a drawing, with an elevation at each end, an optional width
// at each end (drawn as a tapered band, filled when solid) and optional arrowheads at either end
// taken from dimension styles.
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
class ZvDbDimStyle;

// Property identifiers (CAD_PROP_LINE_*).
inline constexpr int32_t kLinePropX0 = 5131;
inline constexpr int32_t kLinePropY0 = 5132;
inline constexpr int32_t kLinePropZ0 = 5133;
inline constexpr int32_t kLinePropX1 = 5134;
inline constexpr int32_t kLinePropY1 = 5135;
inline constexpr int32_t kLinePropZ1 = 5136;
inline constexpr int32_t kLinePropDx = 5137;
inline constexpr int32_t kLinePropDy = 5138;
inline constexpr int32_t kLinePropDz = 5139;
inline constexpr int32_t kLinePropAngle = 5140;
inline constexpr int32_t kLinePropLength = 5141;
inline constexpr int32_t kLinePropArrow0 = 5142;
inline constexpr int32_t kLinePropArrow1 = 5143;
inline constexpr int32_t kLinePropW0 = 5144;
inline constexpr int32_t kLinePropW1 = 5145;
inline constexpr int32_t kLinePropSolid = 5146;

// Entity flag of the line only: a wide line is drawn as a filled band.
inline constexpr uint32_t kEntFlagLineSolid = 0x08000000;

// The geometry snapshot: x0, y0, x1, y1.
inline constexpr int32_t kLineSnapshotSize = 32;
// The wide outline has at most four points.
inline constexpr size_t kLineOutlineMax = 4;
// SplitIntoParts makes 2 to this many parts.
inline constexpr int32_t kLineSplitMax = 1000;
// Grips: start, end, midpoint.
inline constexpr int32_t kLineGripStart = 0;
inline constexpr int32_t kLineGripEnd = 1;
inline constexpr int32_t kLineGripMid = 2;
// Arrow ends of SetArrowStyle.
inline constexpr int32_t kLineArrowStart = 0;
inline constexpr int32_t kLineArrowEnd = 1;

// The optional fields of a line, kept beside it (db_entity_side.h) while any of them differs from
// its default: elevations, widths and arrow styles.
struct ZvLineExtras final : DbEntityClassSide {
    double z0 = 0.0;
    double z1 = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    ZvDbDimStyle* arrow0 = nullptr;
    ZvDbDimStyle* arrow1 = nullptr;

    bool IsDefault() const
    {
        return z0 == 0.0 && z1 == 0.0 && startWidth == 0.0 && endWidth == 0.0 && !arrow0 && !arrow1;
    }
};

class ZvDbLine : public ZvDbEntity, public CGeLine {
public:
    // From (0, 0) to (1, 0), no elevations, widths or arrows.
    explicit ZvDbLine(ZvDbBlock* block, uint64_t entityId = 0);

    // A new line with the defaults for the block, not appended to it.
    static std::unique_ptr<ZvDbLine> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Line"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void VisitClassRecords(DbRecordVisitor& visitor) override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kLineSnapshotSize; }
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
    // A line is not moved apart from its neighbours.
    void Displace(const CGePoint& vector) override;
    const DbPropClass* PropClass() const override;
    bool SignedDistance(const CGePoint& point, double& out) const override;

    bool GetInterShape(CGeInterShape& shape, CGePolyline& outline) const;

    // Values.
    double Z0() const { return Extras().z0; }
    double Z1() const { return Extras().z1; }
    double StartWidth() const { return Extras().startWidth; }
    double EndWidth() const { return Extras().endWidth; }
    bool IsSolid() const { return (flags & kEntFlagLineSolid) != 0; }
    ZvDbDimStyle* ArrowStyle(int32_t which) const
    {
        const ZvLineExtras& extras = Extras();
        return which == kLineArrowStart ? extras.arrow0 : extras.arrow1;
    }
    // The direction start to end in [0, 2 pi); 0 for a line of no length.
    double Angle() const;
    double Length() const;
    bool HasWidth() const { return StartWidth() != 0.0 || EndWidth() != 0.0; }
    // Either end has an arrow style.
    bool HasArrows() const { return ArrowStyle(kLineArrowStart) != nullptr || ArrowStyle(kLineArrowEnd) != nullptr; }

    // Reporting setters: false for a refused or an unchanged value, which reports nothing.
    bool SetX0(double x);
    bool SetY0(double y);
    bool SetZ0(double z);
    bool SetX1(double x);
    bool SetY1(double y);
    bool SetZ1(double z);
    bool SetStartPoint(const CGePoint& p);
    bool SetEndPoint(const CGePoint& p);
    // Both ends at once, reported as a compound edit.
    bool SetEndPoints(const CGePoint& p0, const CGePoint& p1);
    // Keeps the start and the direction; refused unless above 0.
    bool SetLength(double length);
    // Keeps the start and the length.
    bool SetAngle(double angle);
    bool SetStartWidth(double w);
    bool SetEndWidth(double w);
    // Reported even while the block is quiet.
    bool SetSolid(bool on);
    // Only a style of the line's own drawing (or none) is taken.
    bool SetArrowStyle(ZvDbDimStyle* style, int32_t which);
    // The dimension style with that serial number; 0 removes the arrow. False when there is none.
    bool SetArrowStyleByKey(int32_t serial, int32_t which);
    // The dimension style named by the text register, without regard to case.
    bool SetArrowStyleByName(int32_t which);

    // Silent stores for readers, copies and previews.
    void StoreArrowStyle(ZvDbDimStyle* style, int32_t which);

    // Reports x0, y0, x1, y1 in that order, each where it differs from the snapshot.
    void NotifyPointsChanged(std::span<const uint8_t, kLineSnapshotSize> snapshot);
    // The outline of the wide line; its point count (0 without width).
    int32_t GetWidePolygon(std::array<CGePoint, kLineOutlineMax>& points) const;
    // "L=<length> A=<angle>" for the end grips; false for any other grip.
    bool FormatLengthAngle(int32_t grip, std::u16string& text) const;
    // An end grip moved along the line's own direction; the midpoint grip perpendicular to it.
    // False for any other grip.
    bool PutGripConstrained(int32_t n, const CGePoint& point);

    // Trimming helpers of the editing commands; each ends with Update.
    void MoveNearerEndTo(const CGePoint& p);
    void MoveClosestEndTo(const CGePoint& p, const CGePoint& q, int32_t* index);
    void FilletMoveEnd(const CGePoint& p, const CGePoint& q, double angleP, double angleQ);
    // n equal new lines of this line's block, each reported once; this line stays. False, and
    // count 0, for n outside 2 to 1000.
    bool SplitIntoParts(int32_t n, int32_t* count, ZvDbLine** first);
    // Maps both ends through a list of 2 x 3 affine transforms, without reports.
    void TransformPoints(const CYqList& transforms);

private:
    // The snapshot of the ends now.
    std::array<uint8_t, kLineSnapshotSize> Snapshot() const;
    // Reports a compound change of the ends unless the line is quiet.
    void EndCompoundEdit(const std::array<uint8_t, kLineSnapshotSize>& before);
    bool SetCoord(double& field, double value, int32_t propId);
    bool SetWidth(double& field, double value, int32_t propId);
    void AppendArrows(CYqList& items, const CGeXform* xform) const;
    void RegenIntoBuffer(const CGeXform* xform, const CRegenContext& context) const;
    // The new line of a split or offset: in this line's block, with this line's common settings.
    ZvDbLine* AddPiece(const CGePoint& p0, const CGePoint& p1) const;

    // The optional fields, or their defaults when the line has none of its own.
    const ZvLineExtras& Extras() const;
    // The line's own, made now when it has none.
    ZvLineExtras& TakeExtras();
    // Lets them go when every one has its default again.
    void DropDefaultExtras();
};

// The line's part of the factory: a new line with its defaults, and a line between two points;
// neither reports the line, whose caller does.
ZvDbLine* entNewLine(ZvDbBlock& block);
ZvDbLine* entAddLine(ZvDbBlock& block, const CGePoint& start, const CGePoint& end);
