// ZvDbPoint: the point of a drawing. Without a point style it is a marker of its own mode and
// size; with one, the style may place a block at it, label it with its text and give the marker.
// The window draws marker and block; the point itself makes only the label's outlines. A point
// may carry named block places (a name and two values each) in its extended data.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ZvDbPntStyle;

// Property identifiers (CAD_PROP_POINT_*).
inline constexpr int32_t kPointPropStyle = 5101;
inline constexpr int32_t kPointPropX = 5102;
inline constexpr int32_t kPointPropY = 5103;
inline constexpr int32_t kPointPropSize = 5104;
inline constexpr int32_t kPointPropMode = 5105;
inline constexpr int32_t kPointPropBlockAngle = 5106;
inline constexpr int32_t kPointPropTextDx = 5107;
inline constexpr int32_t kPointPropTextDy = 5108;
inline constexpr int32_t kPointPropTextAngle = 5109;
inline constexpr int32_t kPointPropText = 5110;
inline constexpr int32_t kPointPropTextLen = 5111;
inline constexpr int32_t kPointPropBlockPlaces = 5112;
// The rows of the mode bits of a point without a style use these identifiers.
inline constexpr int32_t kPointRowCircle = 1;
inline constexpr int32_t kPointRowSquare = 2;
inline constexpr int32_t kPointRowRhomb = 3;
inline constexpr int32_t kPointRowFilled = 4;

// Point modes (CAD_POINT_*): a base shape in the low five bits, frames and fill above them, and
// two special marks.
inline constexpr int32_t kPointModePixel = 0;
inline constexpr int32_t kPointModeNone = 1;
inline constexpr int32_t kPointModePlus = 2;
inline constexpr int32_t kPointModeCross = 3;
inline constexpr int32_t kPointModeTick = 4;
inline constexpr int32_t kPointModeShapeMask = 31;
inline constexpr int32_t kPointModeCircle = 32;
inline constexpr int32_t kPointModeSquare = 64;
inline constexpr int32_t kPointModeRhomb = 128;
inline constexpr int32_t kPointModeFilled = 256;
inline constexpr int32_t kPointModeBeam0 = 10000;
inline constexpr int32_t kPointModeBeam1 = 10001;

// The label holds at most the characters its record keeps.
inline constexpr size_t kPointTextMax = 255;
// The geometry snapshot: x, y, label dx, label dy, block angle, label angle.
inline constexpr int32_t kPointSnapshotSize = 48;

// Named block places in extended data of kind 10902: an 8-byte head (count at offset 2), then
// entries of 80 bytes: a zero-terminated UTF-16 name in 64 bytes and two doubles.
inline constexpr size_t kPointPlacesHead = 8;
inline constexpr size_t kPointPlaceSize = 80;
inline constexpr size_t kPointPlaceNameBytes = 64;
inline constexpr size_t kPointPlaceNameMax = 31;
inline constexpr size_t kPointPlacesMax = 10;
inline constexpr size_t kPointPlacesBytes = kPointPlacesHead + kPointPlacesMax * kPointPlaceSize;

struct ZvPointPlace {
    std::u16string name;
    double first = 0.0;
    double second = 0.0;
};

// The entries that the data holds: no more than its count says, never more than 10 and never
// past the data's end; a name ends at its terminator or at the end of its 64 bytes.
std::vector<ZvPointPlace> entReadPointPlaces(std::span<const uint8_t> data);
// Lays the entries out over the data: the head with the count, then as many entries as fit.
// The count written is that of the entries written; nothing is written into data shorter than
// the head.
void entWritePointPlaces(std::span<uint8_t> data, std::span<const ZvPointPlace> places);

class ZvDbPoint : public ZvDbEntity {
public:
    // The drawing's default point mode and size; no style; label offset (1, 1).
    explicit ZvDbPoint(ZvDbBlock* block, uint64_t entityId = 0);
    static std::unique_ptr<ZvDbPoint> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Point"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void VisitClassRecords(DbRecordVisitor& visitor) override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kPointSnapshotSize; }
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
    const DbPropClass* PropClass() const override;

    // Values.
    CGePoint Position() const { return {x, y}; }
    ZvDbPntStyle* Style() const { return style; }
    double BlockAngle() const { return blockAngle; }
    double TextDx() const { return textDx; }
    double TextDy() const { return textDy; }
    double TextAngle() const { return textAngle; }
    const std::u16string& Text() const { return text; }
    int32_t PointMode() const { return pointMode; }
    double PointSize() const { return pointSize; }
    // The label's start: the position plus the label offset.
    CGePoint LabelPosition() const { return {x + textDx, y + textDy}; }

    // Reporting setters: false for an unchanged value, which reports nothing.
    bool SetPos(const CGePoint& p);
    bool SetX(double value);
    bool SetY(double value);
    // Only a style of the point's own drawing, or none.
    bool SetStyle(ZvDbPntStyle* value);
    // The point style named by the text register, without regard to case.
    bool SetStyleByName();
    bool SetStyleByKey(int32_t serial);
    bool SetBlockAngle(double value);
    bool SetTextOffset(double dx, double dy);
    bool SetTextDx(double value);
    bool SetTextDy(double value);
    bool SetTextAngle(double value);
    // Cut to the characters the record keeps.
    bool SetText(std::u16string_view value);
    // Stored without a report (the factory and the mode and size rows).
    void StoreMode(int32_t value) { pointMode = value; }
    void StoreSize(double value) { pointSize = value; }

    // Named block places.
    bool HasNamedPairs() const;
    bool GetNamedPair(std::u16string_view name, double& first, double& second) const;
    bool FormatNamedPairs(std::u16string& buffer) const;
    bool ParseNamedPairs(std::u16string_view typed);
    // Gives the point an empty place-name block of room for kPointPlacesMax entries, in place of
    // one it holds or of none; extended data of another kind (a host's, needle data) is kept and
    // the answer is false.
    bool ClearNamedPairs();

    // The label's outlines (display list items) under the transform chain; none without a style
    // with a text style, or with an empty label.
    void AppendLabel(CYqList& items, const CGeXform* xform, double pixelSize) const;

private:
    // The style's block, and its text style with a label, as grips see them.
    bool GripsOfBlock() const;
    bool GripsOfLabel(bool needText) const;
    std::array<double, 6> SnapshotValues() const;
    void ReportPosition(double oldX, double oldY);
    bool SetAngleField(double& field, double value, int32_t propId);

    double x = 0.0;
    double y = 0.0;
    ZvDbPntStyle* style = nullptr;
    double blockAngle = 0.0;
    double textDx = 1.0;
    double textDy = 1.0;
    double textAngle = 0.0;
    std::u16string text;
    int32_t pointMode = kPointModeCross;
    double pointSize = 0.0;
};

// A point with the defaults (the current point style when applyStyle), unreported; a point at a
// position with the current style, and one with its own mode and size, both reported.
ZvDbPoint* entNewPoint(ZvDbBlock& block, bool applyStyle = true);
ZvDbPoint* entAddPoint(ZvDbBlock& block, const CGePoint& position);
ZvDbPoint* entAddPoint2(ZvDbBlock& block, const CGePoint& position, int32_t pointMode, double pointSize);
