// ZvDbDim: the base of the dimension entities: dimension flags, the dimension style, the measured
// value and the text override, with the measurement text, the text's glyphs and frame, the breaks
// of dimension lines at the frame and the two forms of regeneration output.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cmath>
#include <span>
#include <cstdint>
#include <string>
#include <string_view>

class CRegenBuffer;
class CYqStream;
class ZvDbDimStyle;
class ZvDbTextStyle;

// Properties every dimension has (CAD_PROP_DIM_*); the leader's style id.
inline constexpr int32_t kDimPropStyle = 6001;
inline constexpr int32_t kDimPropMeas = 6003;
inline constexpr int32_t kDimPropText = 6004;
inline constexpr int32_t kLeaderPropStyle = 6202;

// Dimension flags.
inline constexpr uint32_t kDimFlagTextCentred = 0x1;
inline constexpr uint32_t kDimFlagXOrdinate = 0x2;
inline constexpr uint32_t kDimFlagTextInside = 0x4;
inline constexpr uint32_t kDimFlagTwoLines = 0x10;

// The reader takes an override of fewer units than this; the setter keeps no more.
inline constexpr size_t kDimOverrideReadLimit = 252;
inline constexpr size_t kDimOverrideMax = kDimOverrideReadLimit - 1;
// The composed measurement text keeps at most this many units.
inline constexpr size_t kDimMeasureTextMax = 255;
// The override's text as a property reads at most this many units.
inline constexpr size_t kDimOverridePropMax = 8191;
// The diameter sign that "%%c" stands for.
inline constexpr char16_t kDimDiameterSign = u'\u2205';

// Item tags of the display-item output: a filled arrowhead, a glyph group filled as one.
inline constexpr int32_t kDimItemFilled = 1;
inline constexpr int32_t kDimItemGlyphFill = 278;
// The mode value of a regeneration that measures extents only; texts then come as their box.
inline constexpr uint8_t kDimExtentsMode = 3;

// The most crossings of a line with a text frame that are kept.
inline constexpr size_t kDimFrameCrossingsMax = 8;

// The glyphs, frame and frame width of a dimension text, placed.
struct ZvDimText {
    // The crossings of the segment with the frame taken a little inside (so that a line along an
    // edge of it does not cross), in the order found; their count.
    int Crossings(const CGePoint& start, const CGePoint& end, std::span<CGePoint, kDimFrameCrossingsMax> hits) const;

    CYqList glyphs;
    // Left-bottom, left-top, right-top, right-bottom, enlarged by the gap.
    std::array<CGePoint, 4> frame{};
    double frameWidth = 0.0;
    // The text came as its box (low detail).
    bool asBox = false;
    // The tag of the glyph items and the polygon flags of the glyphs in a regeneration buffer.
    int32_t glyphTag = 0;
    uint8_t glyphFlags = 0;
    double gap = 0.0;
};

// Where a regeneration goes: the context's regeneration buffer when it has one, else the item
// list; an item gets the insert transform as it is added, a buffer as a whole at the end.
class ZvDimOutput {
public:
    ZvDimOutput(CYqList& items, const CGeXform* xform, const CRegenContext& context);
    uint8_t ModeValue() const;
    // The drawing size of one device pixel of the regeneration.
    double Step() const { return step; }
    void Point(const CGePoint& p);
    void Segment(const CGePoint& a, const CGePoint& b);
    // An open polyline item, or an open polygon of the buffer.
    void Polyline(std::span<const CGePoint> points);
    void Arrow(const ZvDbDimStyle& style, int32_t which, const CGePoint& tip, double angle);
    void Frame(const ZvDimText& text);
    void Glyphs(const ZvDimText& text);
    // A dimension-line piece broken at the text frame: with two crossings the part between them is
    // left out (bothSides), or everything past the first.
    void BrokenPiece(const CGePoint& start, const CGePoint& end, const ZvDimText& text, bool bothSides);
    // Transforms the buffer's output; call once after the last item.
    void Finish();

private:
    CYqList& list;
    const CGeXform* xform;
    CRegenBuffer* target;
    double step;
    bool toBuffer;
};

class ZvDbDim : public ZvDbEntity {
public:
    ZvDbDim(uint16_t typeCode, ZvDbBlock* block, uint64_t entityId);

    ZvDbDimStyle* Style() const { return style; }
    uint32_t DimFlags() const { return dimFlags; }
    double Measurement() const { return measurement; }
    const std::u16string& Override() const { return override_; }

    // Only a dimension style of the dimension's own drawing is taken; false for another record
    // and for the style it has. Reports 6001 (6202 for the leader) unless the block is quiet.
    bool SetStyle(ZvDbDimStyle* record);
    // The style with this serial number in the drawing's table; false when there is none.
    bool SetStyleBySerial(int32_t serial);
    // The style named by the text register; false when there is none.
    bool SetStyleByName();
    // For a dimension moving to another drawing: the style of the same name there, copied there
    // when missing; stored without a report.
    void RebindStyle(ZvDbDrawing& target);
    // "%%c" and "%%C" become the diameter sign; the text is cut on a whole character to what the
    // reader takes. Reports 6004 when it changed, unless the block is quiet.
    bool SetText(std::u16string_view text);
    void StoreStyle(ZvDbDimStyle* record) { style = record; }
    void StoreDimFlags(uint32_t value) { dimFlags = value; }

    // The text shown for the measurement.
    std::u16string FormatMeasure(std::u16string_view defaultPrefix) const;
    // The override or the style's prefix and suffix (else the default prefix) around the number.
    std::u16string ComposeMeasure(std::u16string_view number, std::u16string_view defaultPrefix) const;
    // The number text of a value under a style's unit mode, factor and rounding.
    static std::u16string FormatNumber(const ZvDbDimStyle& style, double measurement);
    // The text's glyphs centred on the point, turned by the angle made readable, with its frame.
    void BuildText(std::u16string_view text, const CGePoint& at, double angle, const CGeXform* xform, double step,
                   uint8_t modeValue, ZvDimText& out) const;

    void VisitClassRecords(DbRecordVisitor& visitor) override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    // The derived values of the kind, then the extents by a regeneration into the scratch buffer.
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    bool Explode(int32_t* counter, ZvDbEntity** first) override;
    bool Offset(double distance, int32_t* counter, ZvDbEntity** first) override;
    void Displace(const CGePoint& vector) override;

protected:
    // The level of detail of glyphs of height h in the text style's font (0: as boxes) at the
    // regeneration's step, for the output's mode value.
    int32_t GlyphLevel(const ZvDbTextStyle* textStyle, double h, const CGeXform* xform, double step,
                       uint8_t modeValue) const;
    // The kind's derived values (ends, angles, measurement).
    virtual void UpdateDerived() {}
    // The style id and the flags that open every dimension record.
    void SaveHead(CYqStream& stream) const;
    // False, with the stream failed, for a style the drawing does not hold.
    bool LoadHead(CYqStream& stream);
    void SaveOverride(CYqStream& stream) const;
    bool LoadOverride(CYqStream& stream);
    // The common end of every Load: the flag of continuous lines, Update, the stream's state.
    bool FinishLoad(CYqStream& stream);
    // Copies flags, style and override into a new dimension of the same kind.
    void CopyDimTo(ZvDbDim& target) const;
    void SetMeasurement(double value) { measurement = value; }

    uint32_t dimFlags = 0;

private:
    ZvDbDimStyle* style = nullptr;
    double measurement = 0.0;
    std::u16string override_;
};

// The point at the distance from `from` in the direction of the angle.
inline CGePoint annPolar(const CGePoint& from, double angle, double distance)
{
    return {from.x + distance * std::cos(angle), from.y + distance * std::sin(angle)};
}

// The new dimension's style: the drawing's current dimension style, else the table's first.
void annGiveDimStyle(ZvDbEntity& entity, bool applyStyle);
