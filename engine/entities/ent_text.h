// ZvDbText: one line of text drawn with the glyphs of its text style's font, placed by one of
// eleven alignments, with height, width factor, rotation, oblique angle, character spacing and
// the backward and upside-down mirrors; a negative height makes a screen text of that many pixels.
// Also the control-code expansion and the level-of-detail rule that every engine-drawn text shares.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CRegenBuffer;
class CYqFont;
class ZvDbTextStyle;
struct YqGlyphPlace;

// Property identifiers (CAD_PROP_TEXT_*).
inline constexpr int32_t kTextPropStyle = 5401;
inline constexpr int32_t kTextPropStr = 5402;
inline constexpr int32_t kTextPropStrT = 5403;
inline constexpr int32_t kTextPropLen = 5404;
inline constexpr int32_t kTextPropAlign = 5405;
inline constexpr int32_t kTextPropH = 5406;
inline constexpr int32_t kTextPropX = 5407;
inline constexpr int32_t kTextPropY = 5408;
inline constexpr int32_t kTextPropDx = 5409;
inline constexpr int32_t kTextPropDy = 5410;
inline constexpr int32_t kTextPropWScale = 5412;
inline constexpr int32_t kTextPropAngle = 5413;
inline constexpr int32_t kTextPropOblique = 5414;
inline constexpr int32_t kTextPropCharSpace = 5415;
inline constexpr int32_t kTextPropWRect = 5416;
inline constexpr int32_t kTextPropX0 = 5417;
inline constexpr int32_t kTextPropY0 = 5418;
inline constexpr int32_t kTextPropXFit = 5419;
inline constexpr int32_t kTextPropYFit = 5420;
inline constexpr int32_t kTextPropUpDown = 5421;
inline constexpr int32_t kTextPropBackward = 5422;
inline constexpr int32_t kTextPropResol = 5423;

// Text flags (CAD_TEXT_*).
inline constexpr uint8_t kTextBackward = 2;
inline constexpr uint8_t kTextUpsideDown = 4;

// The display string holds at most this many characters (a buffer of 8,192 units).
inline constexpr size_t kTextDisplayMax = 8191;
// A stored string holds at most this many units: the drawing reader takes no longer one, so every
// text that is saved reads back.
inline constexpr size_t kTextStringMax = 2045;
// Ranges of the setters.
inline constexpr double kTextHeightMin = -50.0;
inline constexpr double kTextWidthMin = 0.05;
inline constexpr double kTextWidthMax = 20.0;
inline constexpr double kTextObliqueMax = 1.2217304763960306; // 70 degrees
inline constexpr double kTextCharSpaceMax = 3.0;
inline constexpr int32_t kTextResolutionMin = -1;
inline constexpr int32_t kTextResolutionMax = 10;
inline constexpr int32_t kTextPixelOffsetMax = 50;
// Texts of up to this many characters go straight into the current regen buffer.
inline constexpr size_t kTextRegenBufferMax = 200;
// Path items of a solid style's glyph outlines.
inline constexpr int32_t kTextSolidTag = 278;
// The geometry snapshot: 11 doubles and the alignment and flag bytes, padded.
inline constexpr int32_t kTextSnapshotSize = 104;
// Grips: the position, the second point or rotation, and the box points 2 to 9.
inline constexpr int32_t kTextGripLast = 9;
// The direction point of a mirror lies this far along the text.
inline constexpr double kTextMirrorReach = 100.0;

// The display string of a text: its percent, "\U+" and "\M+" codes expanded, at most
// kTextDisplayMax characters.
std::u16string entExpandTextCodes(std::u16string_view text);

// Segments per glyph curve of an engine-drawn text: the entity's resolution when above 0, the
// drawing's text resolution when 0 or without a pixel size (nothing paints), otherwise by the
// height in pixels of that size.
int32_t entTextDetailLevel(int32_t resolution, int32_t drawingResolution, double height, bool outlineCapable,
                           const CGeXform* xform, double pixelSize);

// The hit test of the text classes: the extents inside the rectangle or, with the crossing flag,
// the glyph outlines touching it. The outlines are taken as display items, so that a text too long
// for the regen buffer is tested as well as a short one.
bool entTextHitRect(const ZvDbEntity& entity, const CGeRect& rect, bool crossing, double step);

// Whether the font's glyphs are curved outlines.
bool entFontOutlineCapable(const CYqFont& font);

// The mode byte of an engine-drawn text's glyphs in the regen buffer by its style's closed and
// solid flags and the entity's filling and lineweight; a solid style also marks the buffer's
// outlines plain.
uint32_t entTextRegenMode(const ZvDbTextStyle& style, const ZvDbEntity& entity, CRegenBuffer& target);

class ZvDbText : public ZvDbEntity {
public:
    explicit ZvDbText(ZvDbBlock* block, uint64_t entityId = 0);
    static std::unique_ptr<ZvDbText> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Text"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void VisitClassRecords(DbRecordVisitor& visitor) override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kTextSnapshotSize; }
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
    CGePoint Position() const { return position; }
    CGePoint StartPoint() const { return startPoint; }
    CGePoint SecondPoint() const { return secondPoint; }
    double Height() const { return height; }
    double Angle() const { return angle; }
    double WidthScale() const { return widthScale; }
    double Oblique() const { return oblique; }
    double CharSpace() const { return charSpace; }
    int32_t Align() const { return align; }
    uint8_t TextFlags() const { return textFlags; }
    bool IsBackward() const { return (textFlags & kTextBackward) != 0; }
    bool IsUpsideDown() const { return (textFlags & kTextUpsideDown) != 0; }
    const std::u16string& Text() const { return text; }
    double LaidOutWidth() const { return laidOutWidth; }
    int32_t PixelDx() const { return pixelDx; }
    int32_t PixelDy() const { return pixelDy; }
    bool IsFitAligned() const;
    // The text's own value, or its style's where the text's is 0.
    double EffHeight() const;
    double EffWidth() const;
    double EffOblique() const;
    bool IsPixelSized() const { return height < 0.0; }

    // Reporting setters (see each for its result).
    void SetPos(const CGePoint& p);
    void SetX(double x);
    void SetY(double y);
    void SetFitPoint(const CGePoint& p);
    void SetFitX(double x);
    void SetFitY(double y);
    bool SetAlign(int32_t value);
    // Drops characters below 32 and cuts to kTextStringMax; always true.
    bool SetText(std::u16string_view value);
    // Only a style of the text's own drawing; a TrueType style clears both mirror flags first.
    bool SetStyle(ZvDbTextStyle* value);
    bool SetStyleBySerial(int32_t serial);
    // The text style named by the text register, without regard to case.
    bool SetStyleByName();
    void SetAngle(double value);
    bool SetHeight(double value);
    bool SetWidthScale(double value);
    bool SetOblique(double value);
    void SetUpsideDown(bool on);
    void SetBackward(bool on);
    bool SetCharSpace(double value);
    bool SetResolution(int32_t value);
    // Pixel offsets of a screen text: stored without a report; false outside -50..50.
    bool SetPixelOffsetX(int32_t value);
    bool SetPixelOffsetY(int32_t value);
    // The string as the text keeps it: characters below 32 dropped, at most kTextStringMax units.
    static std::u16string Filtered(std::u16string_view value);
    // Silent store for readers and the factory.
    void StoreStyle(ZvDbTextStyle* value) { style = value; }

    // Reports 5407, 5408, 5419, 5420, 5406, 5412 and 5413, each where it differs from the snapshot.
    void NotifyChanged(std::span<const uint8_t> snapshot);

    // Layout (ent_text_layout.cpp).
    std::u16string ExpandCodes() const { return entExpandTextCodes(text); }
    void Layout();
    // Corners 0 to 3 (start of the baseline, top of the start edge, top of the end edge, end of
    // the baseline), then the middles of the start edge, the top, the end edge and the baseline.
    void GetBoxCorners(std::span<CGePoint, 8> corners) const;
    void CalcExtents(CGeRect& out) const;
    int32_t DetailLevel(const CGeXform* xform, double step) const;
    // The placement of the first character, the pen at the start point.
    YqGlyphPlace FirstPlace() const;

private:
    struct Values;
    Values SnapshotValues() const;
    void ApplyValues(const Values& v);
    void ReportPoint(const CGePoint& before, const CGePoint& after, int32_t idX, int32_t idY);
    void SetFlag(uint8_t bit, bool on, int32_t propId);
    // Grip resizes.
    bool ResizeWidth(int32_t corner, const CGePoint& p);
    bool ResizeHeight(int32_t corner, const CGePoint& p);
    bool ResizeUniform(int32_t corner, const CGePoint& p);
    void RegenItems(CYqList& items, const CGeXform* xform, const std::u16string& display, int32_t level) const;

    ZvDbTextStyle* style = nullptr;
    CGePoint position;
    CGePoint startPoint;
    CGePoint secondPoint;
    double height = 1.0;
    double angle = 0.0;
    double widthScale = 1.0;
    double oblique = 0.0;
    double charSpace = 0.0;
    int32_t align = 0;
    uint8_t textFlags = 0;
    std::u16string text;
    double laidOutWidth = 0.0;
    int32_t pixelDx = 0;
    int32_t pixelDy = 0;
};

// The text style of the entity's drawing with this serial number (deleted styles left out), with
// the name in the interface's result text, or with this id; null when there is none.
ZvDbTextStyle* entTextStyleBySerial(const ZvDbEntity& entity, int32_t serial);
ZvDbTextStyle* entTextStyleByResultName(const ZvDbEntity& entity);
ZvDbTextStyle* entTextStyleById(const ZvDbEntity& entity, uint64_t id);
