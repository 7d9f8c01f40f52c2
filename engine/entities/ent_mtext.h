// ZvDbMText: the multi-line formatted text entity, a ZvMText block placed at a position and turned
// by its angle; it draws the laid-out characters, fraction bars and over- and underlines.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/entities/ent_mtext_format.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct YqGlyphPlace;

// Property identifiers (CAD_PROP_MTEXT_*).
inline constexpr int32_t kMTextPropStyle = 5451;
inline constexpr int32_t kMTextPropStr = 5452;
inline constexpr int32_t kMTextPropLen = 5453;
inline constexpr int32_t kMTextPropAlign = 5454;
inline constexpr int32_t kMTextPropX = 5455;
inline constexpr int32_t kMTextPropY = 5456;
inline constexpr int32_t kMTextPropH = 5458;
inline constexpr int32_t kMTextPropWScale = 5459;
inline constexpr int32_t kMTextPropAngle = 5460;
inline constexpr int32_t kMTextPropOblique = 5461;
inline constexpr int32_t kMTextPropWRect = 5462;
inline constexpr int32_t kMTextPropHRect = 5463;
inline constexpr int32_t kMTextPropWrapWidth = 5464;
inline constexpr int32_t kMTextPropLineSpace = 5465;
inline constexpr int32_t kMTextPropCharSpace = 5466;
inline constexpr int32_t kMTextPropMirror = 5467;
inline constexpr int32_t kMTextPropResol = 5468;
// Rows of the grid only: the laid-out character count and the line distance.
inline constexpr int32_t kMTextRowChars = 1;
inline constexpr int32_t kMTextRowLineDist = 2;

// The geometry snapshot: position, the eight block values, cosine and sine.
inline constexpr int32_t kMTextSnapshotSize = 96;
inline constexpr int32_t kMTextGripLast = 5;
// A fraction bar of a solid style is a band this part of the base height wide.
inline constexpr double kMTextBarWidth = 1.0 / 15.0;

class ZvDbMText : public ZvDbEntity, public ZvMText {
public:
    explicit ZvDbMText(ZvDbBlock* block, uint64_t entityId = 0);
    static std::unique_ptr<ZvDbMText> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"MText"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void VisitClassRecords(DbRecordVisitor& visitor) override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kMTextSnapshotSize; }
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
    bool GetProp(int32_t propId) override;

    CGePoint Position() const { return position; }
    ZvDbTextStyle* Style() const { return style; }
    const std::u16string& Text() const { return text; }
    double Height() const { return height; }
    double Angle() const { return angle; }
    double WidthScale() const { return widthScale; }
    double Oblique() const { return oblique; }
    double CharSpace() const { return charSpace; }
    int32_t Align() const { return align; }
    double Cosine() const { return cosA; }
    double Sine() const { return sinA; }

    // Reporting setters (an equal value returns true without a report).
    void SetPos(const CGePoint& p);
    void SetX(double x);
    void SetY(double y);
    bool SetAlign(int32_t value);
    bool SetWrapWidth(double value);
    bool SetText(std::u16string_view value);
    bool SetStyle(ZvDbTextStyle* value);
    bool SetStyleBySerial(int32_t serial);
    bool SetStyleByName();
    void SetAngle(double value);
    bool SetHeight(double value);
    bool SetWidthScale(double value);
    bool SetOblique(double value);
    void SetMirror(bool on);
    bool SetLineSpace(double value);
    // The distance between baselines of the stored height; refused for a height of 0.
    bool SetLineSpaceDist(double distance);
    bool SetCharSpace(double value);
    bool SetResolution(int32_t value);
    // Silent store for readers and the factory.
    void StoreStyle(ZvDbTextStyle* value) { style = value; }

    // Reports 5455, 5456, 5458, 5464 and 5460, each where it differs from the snapshot.
    void NotifyChanged(std::span<const uint8_t> snapshot);
    void CalcExtents(CGeRect& out) const;
    void GetBarPoints(const ZvMTextChar& r, CGePoint& start, CGePoint& end) const;
    // P0 left-bottom, P1 left-top, P2 right-top, P3 right-bottom of the wrap frame.
    bool GetWrapFrame(std::array<CGePoint, 4>& corners) const;
    // The placement of a laid-out character; with the stacking offset and the mirror or not.
    YqGlyphPlace PlaceOf(const ZvMTextChar& r, bool stacked, bool mirrored) const;
    // The drawing point of a laid-out position.
    CGePoint Placed(double x, double y) const;

private:
    struct Values;
    Values SnapshotValues() const;
    void RegenItems(CYqList& items, const CGeXform* xform, int32_t level) const;

    CGePoint position;
    double cosA = 1.0;
    double sinA = 0.0;
};
