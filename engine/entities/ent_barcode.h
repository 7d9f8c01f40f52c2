// ZvDbBarcode: the barcode symbol of a drawing, a text encoded by one of the symbologies into
// bars or modules inside a rotated rectangle, with an optional human-readable line under linear
// symbols drawn in a text style.
#pragma once

#include "engine/barcodes/bc_barcode.h"
#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CGePolyline;
class CYqList;
class ZvDbTextStyle;

// Property identifiers (CAD_PROP_BARC_*).
inline constexpr int32_t kBarcPropX = 5751;
inline constexpr int32_t kBarcPropY = 5752;
inline constexpr int32_t kBarcPropW = 5753;
inline constexpr int32_t kBarcPropH = 5754;
inline constexpr int32_t kBarcPropAngle = 5755;
inline constexpr int32_t kBarcPropType = 5756;
inline constexpr int32_t kBarcPropText = 5757;
inline constexpr int32_t kBarcPropChecksum = 5758;
inline constexpr int32_t kBarcPropNChars = 5759;
inline constexpr int32_t kBarcPropNUBits = 5760;
inline constexpr int32_t kBarcPropNarSize = 5761;
inline constexpr int32_t kBarcPropWideRatio = 5762;
inline constexpr int32_t kBarcPropQZone = 5763;
inline constexpr int32_t kBarcPropOffset = 5764;
inline constexpr int32_t kBarcPropInvert = 5765;
inline constexpr int32_t kBarcPropHideText = 5766;
inline constexpr int32_t kBarcPropTStyle = 5767;
inline constexpr int32_t kBarcPropTextH = 5768;
inline constexpr int32_t kBarcPropTextW = 5769;
inline constexpr int32_t kBarcPropTextCS = 5770;
inline constexpr int32_t kBarcPropTextAlign = 5771;
inline constexpr int32_t kBarcPropTextRes = 5772;
inline constexpr int32_t kBarcPropEcLevel = 5773;
inline constexpr int32_t kBarcPropMaskPat = 5774;
inline constexpr int32_t kBarcPropDataType = 5775;
inline constexpr int32_t kBarcPropSize = 5776;
inline constexpr int32_t kBarcPropNBars = 5777;
inline constexpr int32_t kBarcPropNModY = 5778;

// The geometry snapshot: centre x, centre y, width, height, angle.
inline constexpr int32_t kBarcSnapshotSize = 40;
// Grips: the centre, the centre as rotation handle, then the eight frame points.
inline constexpr int32_t kBarcGripCentre = 0;
inline constexpr int32_t kBarcGripRotate = 1;
inline constexpr int32_t kBarcGripFirstFrame = 2;
inline constexpr int32_t kBarcGripCount = 10;
// Frame points in their order.
inline constexpr size_t kBarcFramePoints = 8;

// Sizes are taken above this.
inline constexpr double kBarcSizeMin = 0.00001;
// Ranges of the human-readable line's values.
inline constexpr double kBarcTextHeightMin = 0.1;
inline constexpr double kBarcTextHeightMax = 0.5;
inline constexpr double kBarcTextWidthMin = 0.2;
inline constexpr double kBarcTextWidthMax = 3.0;
inline constexpr double kBarcCharSpaceMax = 2.0;
inline constexpr int32_t kBarcAlignLeft = 0;
inline constexpr int32_t kBarcAlignCentre = 1;
inline constexpr int32_t kBarcAlignRight = 2;
inline constexpr int32_t kBarcResolutionMin = -1;
inline constexpr int32_t kBarcResolutionMax = 10;
inline constexpr double kBarcWideRatioMin = 2.0;
inline constexpr double kBarcWideRatioMax = 3.0;
// The gap between the bars and the human-readable line, in text heights.
inline constexpr double kBarcTextGap = 0.15;
inline constexpr double kBarcTextHeightStart = 0.2;

// One character of the human-readable line, laid out: its outlines and where the next begins.
struct BarcodeGlyphRecord {
    std::unique_ptr<CYqList> outlines;
    double advance = 0.0;
    double rightEdge = 0.0;
};

class ZvDbBarcode : public ZvDbEntity, public CGeBarcode {
public:
    explicit ZvDbBarcode(ZvDbBlock* block, uint64_t entityId = 0);
    ~ZvDbBarcode() override;

    std::u16string_view GetTypeName() const override { return u"Barcode"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void VisitClassRecords(DbRecordVisitor& visitor) override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kBarcSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    // A barcode is not mirrored.
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    bool Explode(int32_t* counter, ZvDbEntity** first) override;
    bool Offset(double distance, int32_t* counter, ZvDbEntity** first) override;
    void Displace(const CGePoint& vector) override;
    const DbPropClass* PropClass() const override;
    bool GetProp(int32_t propId) override;

    // Values.
    const CGePoint& Centre() const { return centre; }
    double Width() const { return width; }
    double Height() const { return height; }
    double Angle() const { return rotation; }
    bool HideText() const { return hideText; }
    ZvDbTextStyle* TextStyle() const { return style; }
    double TextHeightFactor() const { return textHeight; }
    double TextWidthFactor() const { return textWidth; }
    double CharSpace() const { return charSpace; }
    int32_t TextAlign() const { return textAlign; }
    // The derived ends of the text zone (EAN: the five digit-group bounds).
    const std::array<CGePoint, 5>& TextZone() const { return textZone; }
    // A linear symbology whose human-readable line is shown.
    bool ShowsTextLine() const { return !bcIsMatrix(Symbology()) && !hideText; }

    // Reporting setters: false for a refused value and, unless said otherwise, an unchanged one.
    bool SetType(int32_t code);
    // Characters below 32 are dropped and the text is cut to what the drawing reader takes;
    // always true.
    bool SetText(std::u16string_view text);
    bool SetCenter(const CGePoint& point);
    bool SetCenterX(double x);
    bool SetCenterY(double y);
    // Matrix symbologies keep their proportion: the other side follows unreported.
    bool SetWidth(double w);
    bool SetHeight(double h);
    bool SetAngle(double a);
    bool SetWideRatio(double r);
    bool SetQuietZone(double q);
    bool SetOffset(double d);
    bool SetInvert(bool on);
    bool SetChecksum(bool on);
    bool SetHideText(bool on);
    bool SetTextStyle(ZvDbTextStyle* record);
    bool SetStyleBySerial(int32_t serial);
    // The style named by the text register, without regard to case.
    bool SetStyleByName();
    // These four answer true also for an unchanged value.
    bool SetTextHeight(double f);
    bool SetTextWidth(double f);
    bool SetTextCharSpace(double s);
    bool SetTextAlign(int32_t n);
    bool SetTextResolution(int32_t n);
    bool SetEcLevel(int32_t n);

    // Silent stores for the factory and readers.
    void StoreTextStyle(ZvDbTextStyle* record) { style = record; }

    // Centre, width and height (each size only above kBarcSizeMin) set directly, then the angle
    // through its setter, then the compound report.
    void SetParams(const CGePoint& newCentre, double w, double h, double a);
    // Reports centre x, centre y, width, height and angle where they differ from the snapshot.
    void NotifyChanged(std::span<const uint8_t, kBarcSnapshotSize> snapshot);

    // The frame: its lower-left corner, and its eight points from the lower-left corner round
    // by the left side (lower-left, left middle, upper-left, top middle, upper-right, right
    // middle, lower-right, bottom middle).
    CGePoint GetCornerPoint() const;
    std::array<CGePoint, kBarcFramePoints> GetFramePoints() const;
    // The four corners as a closed polyline, and as one closed polygon of the regeneration target.
    void FrameToPolyline(CGePolyline& out) const;
    void AddFrameToRegenBuffer(CRegenBuffer* target) const;

    // The human-readable line's outlines at a level of detail, each closed where its glyph
    // contour is; appended to the list, untransformed. Nothing for matrix symbologies and while
    // the line is hidden.
    void LayoutTextLine(CYqList& out, int32_t level) const;

private:
    std::array<uint8_t, kBarcSnapshotSize> Snapshot() const;
    void EndCompoundEdit(const std::array<uint8_t, kBarcSnapshotSize>& before);
    // A frame size that a setter takes.
    static bool SizeTaken(double s) { return s > kBarcSizeMin; }
    // The group flag of the symbol polygons in the regeneration target.
    uint32_t RegenGroupFlag() const;
    std::vector<BarcodeGlyphRecord> GlyphRecords(int32_t level, double textH, double widthFactor) const;

    CGePoint centre;
    double width = 1.0;
    double height = 1.0;
    bool hideText = false;
    ZvDbTextStyle* style = nullptr;
    double textHeight = kBarcTextHeightStart;
    double textWidth = 1.0;
    double charSpace = 0.0;
    int32_t textAlign = kBarcAlignCentre;
    std::array<CGePoint, 5> textZone{};
};

// A barcode with the defaults and the current text style, unreported; one of a symbology of the
// type table (null for another code) with its place, size, text and quiet zone, reported.
ZvDbBarcode* entNewBarcode(ZvDbBlock& block);
ZvDbBarcode* entAddBarcode(ZvDbBlock& block, int32_t symbology, const CGePoint& centre, double width,
                           double height, double angle, std::u16string_view text, double quietZone);
