// ZvDbPtArray: a large set of surveyed points (x, y and a height) kept in a text file beside the
// drawing. The drawing stores the file's path, the display settings and the extents; the points
// are read from the file when the entity is made and after every drawing load, and held in a
// point list with a grid index for the painter.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CGePointGrid;
class ProgressBox;

// Property identifiers (CAD_PROP_PTARR_*).
inline constexpr int32_t kPtArrPropFileName = 5112;
inline constexpr int32_t kPtArrPropFName = 5113;
inline constexpr int32_t kPtArrPropDir = 5114;
inline constexpr int32_t kPtArrPropLoaded = 5115;
inline constexpr int32_t kPtArrPropNum = 5116;
inline constexpr int32_t kPtArrPropNumVis = 5117;
inline constexpr int32_t kPtArrPropTextVLim = 5118;
inline constexpr int32_t kPtArrPropVLim10 = 5119;
inline constexpr int32_t kPtArrPropVLim100 = 5120;

// The grid's cell size is the smaller side of the points' extents over this many.
inline constexpr double kPtArrCellsAcross = 100.0;

class ZvDbPtArray : public ZvDbEntity {
public:
    explicit ZvDbPtArray(ZvDbBlock* block, uint64_t entityId = 0);
    ~ZvDbPtArray() override;

    std::u16string_view GetTypeName() const override { return u"Points array"; }
    bool Save(CYqStream& stream) const override;
    // Leaves the entity not loaded: the drawing's post-load step reads the points.
    bool Load(CYqStream& stream) override;
    // The path, mark kind and size; not loaded, default limits.
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    // Not loaded: the stored extents with their diagonals; loaded: nothing (the painter draws).
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery&) const override { return false; }
    int32_t GetSnapshotSize() const override { return 0; }
    bool SaveSnapshot(std::span<uint8_t>) const override { return true; }
    bool RestoreSnapshot(std::span<const uint8_t>) override { return true; }
    bool GetGrip(int32_t, ZvGrip&) const override { return false; }
    bool PutGrip(int32_t, const CGePoint&, double, int32_t) override { return false; }
    // A points array is not transformed.
    void Move(const CGePoint&) override {}
    void Scale(const CGePoint&, double, double) override {}
    void Rotate(const CGePoint&, double) override {}
    void Mirror(const CGePoint&, const CGePoint&) override {}
    bool Explode(int32_t*, ZvDbEntity**) override { return false; }
    bool Offset(double, int32_t*, ZvDbEntity**) override { return false; }
    void Displace(const CGePoint&) override {}
    const DbPropClass* PropClass() const override;

    // Reads the points of the file (the stored path when none is given), which becomes the stored
    // path once points were read. A file without points leaves the entity not loaded with the
    // extents it had. True when points were read and their grid was built; points without width
    // or height stay loaded, without a grid. A progress box, when given, shows the reading: its
    // text, a counter, and a step every kPointsFileStepPoints points.
    bool LoadFile(std::u16string_view fileName = {}, ProgressBox* progress = nullptr);

    const std::u16string& Path() const { return path; }
    // The file name without its folder.
    std::u16string FileName() const;
    bool IsLoaded() const { return loaded; }
    int32_t PointCount() const;
    // The points with their grid (the grid may be missing: Built() says).
    const CGePointGrid& Points() const { return *points; }
    const CGeRect& StoredExtents() const { return stored; }
    int32_t MarkKind() const { return markKind; }
    double MarkSize() const { return markSize; }
    double TextViewLimit() const { return textViewLimit; }
    double ViewLimit10() const { return viewLimit10; }
    double ViewLimit100() const { return viewLimit100; }
    int32_t VisibleCount() const { return visibleCount; }
    // The painter's count of the points it drew.
    void StoreVisibleCount(int32_t n) const { visibleCount = n; }
    void StoreMarks(int32_t mode, double size);

    // Reporting setters; false for a refused or unchanged value.
    bool SetTextViewLimit(double v);
    // Not below 0 (0 switches it off); the 1/100 limit, when set, stays above the 1/10 one.
    bool SetViewLimit10(double v);
    bool SetViewLimit100(double v);

private:
    std::u16string path;
    bool loaded = false;
    int32_t markKind = 0;
    double markSize = 1.0;
    double textViewLimit = 0.0;
    double viewLimit10 = 0.0;
    double viewLimit100 = 0.0;
    std::unique_ptr<CGePointGrid> points;
    CGeRect stored;
    mutable int32_t visibleCount = 0;
};

ZvDbPtArray* annAsPtArray(ZvDbEntity* entity);

// An empty points array, unreported.
ZvDbPtArray* annNewPtArray(ZvDbBlock& block);
// A points array of the file's points, reported as added; null, and nothing left in the block,
// when the file gives no point.
ZvDbPtArray* annAddPtArray(ZvDbBlock& block, std::u16string_view fileName, ProgressBox* progress = nullptr);

void annRegisterPtArray();
