// ZvDbTextWin: one line of text that the drawing window paints with a Windows font named by its
// text style. The engine keeps its placement and a box measured with the system's text metrics;
// a negative height makes a screen text of that many pixels. Only the height setter reports.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CGePolyline;
class ZvDbTextStyle;

// Property identifiers (CAD_PROP_TEXTW_*).
inline constexpr int32_t kTextWinPropStyle = 5431;
inline constexpr int32_t kTextWinPropStr = 5432;
inline constexpr int32_t kTextWinPropStrT = 5433;
inline constexpr int32_t kTextWinPropLen = 5434;
inline constexpr int32_t kTextWinPropAlign = 5435;
inline constexpr int32_t kTextWinPropX = 5436;
inline constexpr int32_t kTextWinPropY = 5437;
inline constexpr int32_t kTextWinPropH = 5438;
inline constexpr int32_t kTextWinPropDx = 5440;
inline constexpr int32_t kTextWinPropDy = 5441;
inline constexpr int32_t kTextWinPropWScale = 5442;
inline constexpr int32_t kTextWinPropAngle = 5443;

// Ranges of the setters.
inline constexpr double kTextWinHeightMin = -50.0;
inline constexpr double kTextWinWidthMin = 0.05;
inline constexpr double kTextWinWidthMax = 20.0;
inline constexpr int32_t kTextWinPixelOffsetMax = 50;
inline constexpr int32_t kTextWinAlignLast = 8;
// The geometry snapshot: position, pixel offsets, height, angle, width factor and alignment. The
// box and the measured width are derived and recomputed after a restore, so the snapshot fits
// the 128-byte buffers of undo and editing records.
inline constexpr int32_t kTextWinSnapshotSize = 56;
inline constexpr int32_t kTextWinSnapshotRoom = 128;
// Grips: the position, and the position as the rotation grip.
inline constexpr int32_t kTextWinGripLast = 1;
// The direction point of a mirror lies this far along the text.
inline constexpr double kTextWinMirrorReach = 100.0;

class ZvDbTextWin : public ZvDbEntity {
public:
    explicit ZvDbTextWin(ZvDbBlock* block, uint64_t entityId = 0);
    static std::unique_ptr<ZvDbTextWin> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"WinText"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void VisitClassRecords(DbRecordVisitor& visitor) override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kTextWinSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    // Puts the values back and measures the box again.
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
    const std::u16string& Text() const { return text; }
    CGePoint Position() const { return position; }
    CGePoint BoxOrigin() const { return boxOrigin; }
    int32_t PixelDx() const { return pixelDx; }
    int32_t PixelDy() const { return pixelDy; }
    double Height() const { return height; }
    double Angle() const { return angle; }
    double WidthScale() const { return widthScale; }
    int32_t Align() const { return align; }
    double MeasuredWidth() const { return measuredWidth; }
    // Lower left, lower right, upper right, upper left, rotated about the position.
    const std::array<CGePoint, 4>& Box() const { return box; }
    bool IsPixelSized() const { return height < 0.0; }
    // The text's own height and width factor, or its style's where the text's is 0.
    double EffHeight() const;
    double EffWidth() const;

    // The height's setter reports; the others store without a report.
    bool SetHeight(double value);
    // Drops characters below 32 and keeps at most kEntTextStoredMax units; always true.
    bool StoreText(std::u16string_view value);
    bool StoreAlign(int32_t value);
    bool StoreWidthScale(double value);
    void StoreAngle(double value);
    void StorePos(const CGePoint& p) { position = p; }
    // Only a style of the text's own drawing.
    bool StoreStyle(ZvDbTextStyle* value);
    bool StoreStyleBySerial(int32_t serial);
    // The text style named by the text register, without regard to case.
    bool StoreStyleByName();
    // Pixel offsets of a screen text: false outside -50..50.
    bool StorePixelOffsetX(int32_t value);
    bool StorePixelOffsetY(int32_t value);

    // True for an empty string or one of blanks only.
    bool IsBlank() const;
    // The box as a closed polyline of its four corners.
    void GetOutline(CGePolyline& out) const;
    // The string's width in drawing units, through the system's text metrics where the platform
    // has them and the style's glyph advances otherwise; then the box.
    void Measure();
    void CalcBox();
    std::u16string ExpandCodes() const;

private:
    struct Values;
    Values SnapshotValues() const;
    void ApplyValues(const Values& v);

    ZvDbTextStyle* style = nullptr;
    std::u16string text;
    CGePoint position;
    CGePoint boxOrigin;
    int32_t pixelDx = 0;
    int32_t pixelDy = 0;
    double height = 1.0;
    double angle = 0.0;
    double widthScale = 1.0;
    int32_t align = 0;
    double measuredWidth = 0.0;
    std::array<CGePoint, 4> box{};
};
