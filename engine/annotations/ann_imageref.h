// ZvDbImageRef: a raster image record of the drawing shown in a rectangle given by its centre,
// sides and angle, with its own display bitmap (grey, flipped, resampled, rotated) and pixel
// queries.
#pragma once

#include "engine/base/yqdib.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_undo_subjects.h"
#include "engine/entities/ent_turnbox.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CYqList;
class ZvDbImage;

// Property identifiers (CAD_PROP_IMGREF_*).
inline constexpr int32_t kImgRefPropImage = 5551;
inline constexpr int32_t kImgRefPropXc = 5552;
inline constexpr int32_t kImgRefPropYc = 5553;
inline constexpr int32_t kImgRefPropW = 5554;
inline constexpr int32_t kImgRefPropH = 5555;
inline constexpr int32_t kImgRefPropWPix = 5556;
inline constexpr int32_t kImgRefPropHPix = 5557;
inline constexpr int32_t kImgRefPropScale = 5558;
inline constexpr int32_t kImgRefPropScaleX = 5560;
inline constexpr int32_t kImgRefPropScaleY = 5561;
inline constexpr int32_t kImgRefPropSqPix = 5562;
inline constexpr int32_t kImgRefPropAngle = 5564;
inline constexpr int32_t kImgRefPropBorder = 5565;
inline constexpr int32_t kImgRefPropTransp = 5566;
inline constexpr int32_t kImgRefPropTrColor = 5567;
inline constexpr int32_t kImgRefPropTrAlpha = 5568;
inline constexpr int32_t kImgRefPropGrey = 5569;
inline constexpr int32_t kImgRefPropFlipHor = 5570;
inline constexpr int32_t kImgRefPropFlipVer = 5571;
inline constexpr int32_t kImgRefPropPath = 5573;
inline constexpr int32_t kImgRefPropGpX = 5574;
inline constexpr int32_t kImgRefPropGpY = 5575;
inline constexpr int32_t kImgRefPropGpColor = 5576;
inline constexpr int32_t kImgRefPropGpGray = 5577;
// The grid's dimensions row, which shows a text only.
inline constexpr int32_t kImgRefRowDimensions = 1;

// Transparency modes; the old-file mark lasts until the next Update.
inline constexpr int32_t kImgRefTranspNone = 0;
inline constexpr int32_t kImgRefTranspColor = 1;
inline constexpr int32_t kImgRefTranspAlpha = 2;
inline constexpr int32_t kImgRefTranspOldFile = 12345;
inline constexpr uint32_t kImgRefDefaultTrColor = 0xFFFFFF;
inline constexpr uint8_t kImgRefDefaultAlpha = 120;
// Resampling filters (CAD_IMGRES_BOX 0 ... CAD_IMGRES_LANCZOS3 5); 3 is the reference's own.
inline constexpr int32_t kImgRefResizeLast = 5;
inline constexpr int32_t kImgRefResizeDefault = 3;
// Fewer pixel columns or rows than this mean the image's own size.
inline constexpr int32_t kImgRefResizeMinSide = 5;
// The most pixel columns and rows a reference resamples to, and their bitmap's largest block.
inline constexpr int32_t kImgRefResizeMaxSide = 32767;
inline constexpr uint64_t kImgRefResizeMaxBytes = 320ull * 1024u * 1024u;
// The geometry snapshot: centre x and y, width, height, angle, then the vertical flip byte.
inline constexpr int32_t kImgRefSnapshotSize = 41;
// Frame points: lower left, left middle, upper left, top middle, upper right, right middle,
// lower right, bottom middle; GetCornerPoint's ninth is the centre.
inline constexpr size_t kImgRefFramePoints = kEntBoxFramePoints;
inline constexpr int32_t kImgRefGripCentre = kEntBoxGripCentre;
inline constexpr int32_t kImgRefGripRotate = kEntBoxGripRotate;
inline constexpr int32_t kImgRefGripLast = kEntBoxGripLast;
// File versions from which the record holds the angle, and the display settings with the centre.
inline constexpr int32_t kImgRefAngleVersion = 44;
inline constexpr int32_t kImgRefSettingsVersion = 100;

class ZvDbImageRef : public ZvDbEntity, public ZvUndoImageRef {
public:
    explicit ZvDbImageRef(ZvDbBlock* block, uint64_t entityId = 0);
    ~ZvDbImageRef() override;

    std::u16string_view GetTypeName() const override { return u"Image Ref"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    int32_t GetSnapshotSize() const override { return kImgRefSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    void Displace(const CGePoint& vector) override { Move(vector); }
    const DbPropClass* PropClass() const override;
    void VisitClassRecords(DbRecordVisitor& visitor) override;

    ZvUndoImageSize GetUndoSize() const override;
    void Resize(const ZvUndoImageSize& size) override;
    void FitAspect() override;

    // The record shown, or null when there is none or it is no longer in its drawing's table.
    ZvDbImage* Image() const;
    const CGePoint& Centre() const { return centre; }
    double Width() const { return width; }
    double Height() const { return height; }
    double Angle() const { return angle; }
    bool HasBorder() const { return border; }
    int32_t Transparency() const { return transparency; }
    uint32_t TransparentColor() const { return trColor; }
    int32_t TransparentAlpha() const { return alpha; }
    bool HasSquarePixels() const { return squarePixels; }
    bool IsGrey() const { return grey; }
    int32_t ResizeMode() const { return resizeMode; }
    bool IsFlippedHor() const { return flipHor; }
    bool IsFlippedVer() const { return flipVer; }
    int32_t OwnColumns() const { return columns; }
    int32_t OwnRows() const { return rows; }
    bool GreyQuery() const { return greyQuery; }
    void StoreGreyQuery(bool on) { greyQuery = on; }
    double LastPixelX() const { return lastX; }
    double LastPixelY() const { return lastY; }
    uint32_t LastColour() const { return lastColour; }
    uint8_t LastGrey() const { return lastGrey; }
    void ClearLastPixel();

    // What the painter draws (rotated when the reference is turned), and the unrotated picture
    // the pixel queries read; null without picture.
    const CYqDib* DisplayDib() const;
    // The same for the painter, which hands the bitmap the reference's drawing settings.
    CYqDib* DisplayDib();
    const CYqDib* PixelDib() const;
    // Own columns and rows, else those of the record's bitmap, else 0.
    int32_t GetColumns() const;
    int32_t GetRows() const;
    double GetPixelSizeX() const;
    double GetPixelSizeY() const;
    CGeRect GetExtents() const;
    // Frame points 0 to 7 and, as 8, the centre.
    CGePoint GetCornerPoint(int32_t n) const;
    void GetFramePoints(std::span<CGePoint, kImgRefFramePoints> points) const;
    // Appends the corners lower left, upper left, upper right, lower right.
    void GetOutline(std::vector<CGePoint>& points) const;
    bool ContainsPoint(const CGePoint& p) const;
    // Pixel (column, row) of the picture the queries read: its point in the turned frame and its
    // colour (red in the low byte) or grey; kept as the last pixel. False without picture, outside
    // it or for a depth without an answer.
    bool GetPixelColor(int32_t column, int32_t row, double& x, double& y, uint32_t& value);
    bool GetPixelGrey(int32_t column, int32_t row, double& x, double& y, uint32_t& value);

    // Setters; each reports a changed value unless the block is silent.
    void SetImage(ZvDbImage* record, bool update);
    bool SetImageByName(std::u16string_view name);
    void SetCenter(const CGePoint& p);
    void SetCenterX(double x);
    void SetCenterY(double y);
    bool SetWidth(double w);
    bool SetHeight(double h);
    bool SetSize(double w, double h);
    void SetSquarePixels(bool on);
    bool SetScaleX(double unitsPerPixel);
    bool SetScaleY(double unitsPerPixel);
    bool SetPixelSize(double unitsPerPixel);
    void SetAngle(double a);
    void SetBorder(bool on);
    bool SetTransparency(int32_t mode);
    void SetTransparentColor(uint32_t rgb);
    bool SetTransparentAlpha(int32_t value);
    void SetGrey(bool on);
    void SetFlipHor(bool on);
    void SetFlipVer(bool on);
    // Resamples to columns x rows by the mode (fewer than 5 either way: the image's own size) and
    // takes the sides when both are positive; one undo step. False for a mode above 5 and for a
    // pixel size beyond the cap; the caller runs Update.
    bool Resize(int32_t newRows, double w, double h, int32_t mode, int32_t newColumns);

    // Unreported, for the factory.
    void StorePlace(const CGePoint& centrePoint, double w, double h, bool withBorder);

private:
    std::array<uint8_t, kImgRefSnapshotSize> Snapshot() const;
    void NotifyChanged(std::span<const uint8_t, kImgRefSnapshotSize> snapshot);
    void EndCompoundEdit(const std::array<uint8_t, kImgRefSnapshotSize>& before);
    void PrepareDisplay();
    void FixOldFileSize();
    void SetSides(double w, double h);
    void ResizeByEdge(int32_t grip, const CGePoint& p);
    void ResizeByCorner(int32_t grip, const CGePoint& p);
    EntTurnedBox TurnedBox() const { return {centre, width, height, angle}; }
    CGePoint FrameToDrawing(const CGePoint& p) const { return entBoxToDrawing(TurnedBox(), p); }
    CGePoint DrawingToFrame(const CGePoint& p) const { return entBoxToFrame(TurnedBox(), p); }
    bool PixelPoint(int32_t column, int32_t row, double& x, double& y) const;

    ZvDbImage* image = nullptr;
    uint64_t imageId = 0;
    // Set by a copy into another drawing until its records are bound there.
    bool fromOtherDrawing = false;
    CGePoint centre;
    double width = 1.0;
    double height = 1.0;
    int32_t columns = 0;
    int32_t rows = 0;
    double angle = 0.0;
    bool border = true;
    uint8_t reserved = 0;
    int32_t transparency = kImgRefTranspNone;
    uint32_t trColor = kImgRefDefaultTrColor;
    uint8_t alpha = kImgRefDefaultAlpha;
    bool squarePixels = true;
    bool grey = false;
    int32_t resizeMode = kImgRefResizeDefault;
    bool flipHor = false;
    bool flipVer = false;
    // The record's bitmap is shown as it is when neither is made.
    std::unique_ptr<CYqDib> working;
    std::unique_ptr<CYqDib> rotated;
    bool showsRecord = false;
    double lastX = 0.0;
    double lastY = 0.0;
    uint32_t lastColour = 0;
    uint8_t lastGrey = 0;
    bool greyQuery = false;
};

// The creation helpers of the block's factory: a reference with the defaults, not yet shown; one
// of the record with its lower-left corner, sides and border, reported; one of the record fitted
// into the box, keeping the image's aspect, reported. Null without a record.
ZvDbImageRef* annNewImageRef(ZvDbBlock& block);
ZvDbImageRef* annAddImageRef(ZvDbBlock& block, ZvDbImage* image, const CGePoint& lowerLeft, bool border, double width,
                             double height);
ZvDbImageRef* annAddImageRefFit(ZvDbBlock& block, ZvDbImage* image, const CGeRect& box, bool border);
void annRegisterImageRef();
