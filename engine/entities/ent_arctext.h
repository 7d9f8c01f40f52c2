// ZvDbArcText: one line of text laid along a circle, starting at, centred on or ending at an
// angle, read clockwise (tops outward) or counter-clockwise (tops toward the centre); the letters
// fill the ring between the radius and the radius plus the height.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CYqGlyph;
class ZvDbTextStyle;
struct YqGlyphPlace;

// Property identifiers (CAD_PROP_ATEXT_*).
inline constexpr int32_t kATextPropStyle = 5481;
inline constexpr int32_t kATextPropStr = 5482;
inline constexpr int32_t kATextPropStrT = 5483;
inline constexpr int32_t kATextPropLen = 5484;
inline constexpr int32_t kATextPropX = 5485;
inline constexpr int32_t kATextPropY = 5486;
inline constexpr int32_t kATextPropR = 5487;
inline constexpr int32_t kATextPropAngle = 5488;
inline constexpr int32_t kATextPropAngSta = 5489;
inline constexpr int32_t kATextPropAngEnd = 5490;
inline constexpr int32_t kATextPropCw = 5491;
inline constexpr int32_t kATextPropH = 5492;
inline constexpr int32_t kATextPropWScale = 5493;
inline constexpr int32_t kATextPropCharSpace = 5494;
inline constexpr int32_t kATextPropAlign = 5495;
inline constexpr int32_t kATextPropResol = 5496;

// The drawing reader takes strings below 510 units: the setter keeps at most this many, so that
// every arc text that is saved reads back.
inline constexpr size_t kATextStringMax = 509;
// Ranges of the setters.
inline constexpr double kATextRadiusMin = 1e-6;
inline constexpr double kATextWidthMin = 0.05;
inline constexpr double kATextWidthMax = 20.0;
inline constexpr double kATextCharSpaceMax = 10.0;
inline constexpr int32_t kATextAlignLast = 2;
// The geometry snapshot: centre x and y, radius, angle and height.
inline constexpr int32_t kATextSnapshotSize = 40;
inline constexpr int32_t kATextGripLast = 3;
inline constexpr int32_t kATextRowCount = 15;

class ZvDbArcText : public ZvDbEntity {
public:
    explicit ZvDbArcText(ZvDbBlock* block, uint64_t entityId = 0);
    static std::unique_ptr<ZvDbArcText> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Arc Text"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void VisitClassRecords(DbRecordVisitor& visitor) override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kATextSnapshotSize; }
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
    ZvDbTextStyle* Style() const { return style; }
    CGePoint Center() const { return centre; }
    double Radius() const { return radius; }
    double Angle() const { return angle; }
    bool IsClockwise() const { return clockwise; }
    double Height() const { return height; }
    double WidthScale() const { return widthScale; }
    double CharSpace() const { return charSpace; }
    int32_t Align() const { return align; }
    const std::u16string& Text() const { return text; }
    // The entity's own height and width factor, or the style's where they are 0.
    double EffHeight() const;
    double EffWidth() const;
    // The radius of the baseline: the radius read clockwise, the radius plus the height otherwise.
    double BaselineRadius() const;

    // Reporting setters (see each for its result).
    void SetCenter(const CGePoint& p);
    void SetCenterX(double x);
    void SetCenterY(double y);
    bool SetRadius(double r);
    void SetAngle(double a);
    void SetClockwise(bool on);
    bool SetAlign(int32_t value);
    // Drops characters below 32 and keeps at most kATextStringMax; always true.
    bool SetText(std::u16string_view value);
    // Only a style of the entity's own drawing.
    bool SetStyle(ZvDbTextStyle* value);
    bool SetStyleBySerial(int32_t serial);
    // The text style named by the text register, without regard to case.
    bool SetStyleByName();
    bool SetHeight(double h);
    bool SetWidthScale(double f);
    bool SetCharSpace(double c);
    bool SetResolution(int32_t value);
    // The string as the entity keeps it.
    static std::u16string Filtered(std::u16string_view value);
    // Silent store for the factory.
    void StoreStyle(ZvDbTextStyle* value) { style = value; }

    // The point on the circle in the direction of the angle.
    CGePoint GetAnglePoint() const;
    // Where the first character starts and where the last one ends, in [0, 2 pi).
    double GetStartAngle() const;
    double GetEndAngle() const;
    std::u16string ExpandCodes() const;
    void CalcExtents(CGeRect& out) const;
    // Reports 5485 to 5488 and 5492, each where it differs from the snapshot.
    void NotifyChanged(std::span<const uint8_t> snapshot);

    // Every non-blank character of the display string in order, with its glyph (the font's
    // placeholder for a code it lacks) and its place rotated and moved onto the circle.
    using PlacedFn = std::function<void(const CYqGlyph&, const YqGlyphPlace&)>;
    void WalkPlaced(const std::u16string& display, const PlacedFn& fn) const;

private:
    struct Values;
    Values SnapshotValues() const;
    // The length of the display string along the baseline before the factor k.
    double AlignedLength(std::u16string_view display) const;
    void RegenItems(CYqList& items, const CGeXform* xform, const std::u16string& display, int32_t level) const;
    void AddPreviewCircle(CYqList& items, const CGeXform* xform) const;
    bool PreviewSelectionAllows() const;

    CGePoint centre;
    double radius = 1.0;
    double angle = 0.0;
    bool clockwise = true;
    ZvDbTextStyle* style = nullptr;
    std::u16string text;
    double height = 1.0;
    double widthScale = 1.0;
    double charSpace = 0.0;
    int32_t align = 0;
};
