// ZvDbECW: a very large georeferenced raster (ECW, JPEG 2000, or what the image library reads)
// shown in its georeferenced rectangle through an open view of the ECW library, which delivers at
// each paint only the pixels the window shows. The image stays where its georeference puts it.
#pragma once

#include "engine/annotations/ann_ecw_lib.h"
#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Property identifiers (CAD_PROP_ECW_*).
inline constexpr int32_t kEcwPropFileName = 5581;
inline constexpr int32_t kEcwPropLoaded = 5582;
inline constexpr int32_t kEcwPropXMin = 5583;
inline constexpr int32_t kEcwPropYMin = 5584;
inline constexpr int32_t kEcwPropXMax = 5585;
inline constexpr int32_t kEcwPropYMax = 5586;
inline constexpr int32_t kEcwPropW = 5587;
inline constexpr int32_t kEcwPropH = 5588;
inline constexpr int32_t kEcwPropWPix = 5589;
inline constexpr int32_t kEcwPropHPix = 5590;
inline constexpr int32_t kEcwPropCBit = 5591;
inline constexpr int32_t kEcwPropScaleX = 5592;
inline constexpr int32_t kEcwPropScaleY = 5593;
inline constexpr int32_t kEcwPropBorder = 5594;
// Grid rows without a property of their own: the file name without folder, the dimensions.
inline constexpr int32_t kEcwRowName = 1;
inline constexpr int32_t kEcwRowSize = 2;

// The left and bottom, then nine points of the frame: lower left, left middle, upper left, top
// middle, upper right, right middle, lower right, bottom middle, centre.
struct ZvEcwViewRect {
    double left = 0.0;
    double bottom = 0.0;
    std::array<CGePoint, 9> points{};
};

class ZvDbECW : public ZvDbEntity {
public:
    explicit ZvDbECW(ZvDbBlock* block, uint64_t entityId = 0);
    // Closes the view.
    ~ZvDbECW() override;
    ZvDbECW(const ZvDbECW&) = delete;
    ZvDbECW& operator=(const ZvDbECW&) = delete;

    std::u16string_view GetTypeName() const override { return u"ECW image"; }
    bool Save(CYqStream& stream) const override;
    // Opens the file again: its georeference replaces the stored rectangle when it opens.
    bool Load(CYqStream& stream) override;
    // An ECW image is never copied.
    ZvDbEntity* Clone(ZvDbBlock&) const override { return nullptr; }
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList&, CYqList*, const CGeXform*) override { return 0; }
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery&) const override { return false; }
    int32_t GetSnapshotSize() const override { return 0; }
    bool SaveSnapshot(std::span<uint8_t>) const override { return true; }
    bool RestoreSnapshot(std::span<const uint8_t>) override { return true; }
    // 0 lower left, 1 upper left, 2 upper right, 3 lower right; they cannot be moved.
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t, const CGePoint&, double, int32_t) override { return false; }
    void Move(const CGePoint&) override {}
    void Scale(const CGePoint&, double, double) override {}
    void Rotate(const CGePoint&, double) override {}
    void Mirror(const CGePoint&, const CGePoint&) override {}
    bool Explode(int32_t*, ZvDbEntity**) override { return false; }
    bool Offset(double, int32_t*, ZvDbEntity**) override { return false; }
    void Displace(const CGePoint&) override {}
    const DbPropClass* PropClass() const override;

    // Takes the view (or, with none, opens one on the file) and places the image by the file's
    // georeference. False, with the rectangle as it was, when no view opens or the library tells
    // nothing of it; a name longer than the paths of image records is refused.
    bool OpenFile(void* givenView, std::u16string_view fileName);
    // Reports 5594 when it changed; false when unchanged.
    bool SetBorder(bool on);

    bool IsLoaded() const { return view != nullptr; }
    void* View() const { return view; }
    const std::u16string& FileName() const { return fileName; }
    // The file name without its folder.
    std::u16string ShortName() const;
    double Left() const { return left; }
    double Bottom() const { return bottom; }
    double Width() const { return width; }
    double Height() const { return height; }
    bool HasBorder() const { return border; }
    const ZvEcwFileInfo& Info() const { return info; }
    double GetPixelSizeX() const;
    double GetPixelSizeY() const;
    ZvEcwViewRect GetViewRect() const;
    // The four corners lower left, upper left, upper right, lower right.
    std::array<CGePoint, 4> MakeFrame() const;

private:
    void CloseView();

    void* view = nullptr;
    std::u16string fileName;
    double left = 0.0;
    double bottom = 0.0;
    double width = 1.0;
    double height = 1.0;
    bool border = true;
    ZvEcwFileInfo info{};
};

ZvDbECW* annAsEcw(ZvDbEntity* entity);

// An ECW image with its defaults, unreported.
ZvDbECW* annNewEcw(ZvDbBlock& block);
// An ECW image of the file, placed by its georeference and reported as added; null, and nothing
// added, when the library is not ready or the file does not open.
ZvDbECW* annAddEcw(ZvDbBlock& block, std::u16string_view fileName);

void annRegisterEcw();
