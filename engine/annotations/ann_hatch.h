// ZvDbHatch: a solid or patterned fill of closed boundary loops, held as points of its own or
// rebuilt from boundary entities of its block (associative); its dashes are generated from the
// pattern and kept.
#pragma once

#include "engine/annotations/ann_hatch_lines.h"
#include "engine/annotations/ann_hatch_pattern.h"
#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CRegenBuffer;
class CYqList;

// Property identifiers (CAD_PROP_HATCH_*, CAD_PROP_HPL_*).
inline constexpr int32_t kHatchPropName = 5631;
inline constexpr int32_t kHatchPropPattern = 5632;
inline constexpr int32_t kHatchPropScale = 5633;
inline constexpr int32_t kHatchPropAngle = 5634;
inline constexpr int32_t kHatchPropSize = 5635;
inline constexpr int32_t kHatchPropAssoc = 5636;
inline constexpr int32_t kHatchPropSolid = 5637;
inline constexpr int32_t kHatchPropCustom = 5638;
inline constexpr int32_t kHatchPropNEnts = 5639;
inline constexpr int32_t kHatchPropNPt = 5640;
inline constexpr int32_t kHatchPropNLoop = 5641;
inline constexpr int32_t kHatchPropNHpl = 5642;
inline constexpr int32_t kHatchPropIHpl = 5643;
inline constexpr int32_t kHatchPropFAlpha = 5644;
inline constexpr int32_t kHatchPropArea = 5645;
// Read only: the pattern gives more than kHatchDashesMax dashes, and the hatch shows as its
// boundary.
inline constexpr int32_t kHatchPropTooDense = 5646;
inline constexpr int32_t kHatchPropHplAngle = 5651;
inline constexpr int32_t kHatchPropHplX0 = 5652;
inline constexpr int32_t kHatchPropHplY0 = 5653;
inline constexpr int32_t kHatchPropHplDx = 5654;
inline constexpr int32_t kHatchPropHplDy = 5655;
inline constexpr int32_t kHatchPropHplNDash = 5656;
inline constexpr int32_t kHatchPropHplDash1 = 5657;
inline constexpr int32_t kHatchPropHplDash8 = 5664;

// Limits of the boundary builder: room for kHatchBoundPointsMax points, of which at most
// kHatchBoundPointsLimit are taken, and kHatchBoundLoopsMax loops. A loop that would pass them is
// refused whole.
inline constexpr size_t kHatchBoundPointsMax = 32000;
inline constexpr size_t kHatchBoundPointsLimit = kHatchBoundPointsMax - 1;
inline constexpr size_t kHatchBoundLoopsMax = 1000;
inline constexpr size_t kHatchNameUnits = 63;
// The most boundary entities a hatch holds: what the record's 16-bit count holds.
inline constexpr size_t kHatchBoundaryMax = UINT16_MAX;
// Points of a circle given to the boundary builder; the resolution of a rectangle's outline.
inline constexpr int32_t kHatchCirclePoints = 64;
inline constexpr int32_t kHatchRectResolution = 64;
// The item-list tag of the entity export, under which a selected hatch still gives its dashes.
inline constexpr int32_t kHatchExportTag = 24052017;
// The regen buffer's mark that tells the painter to draw the hatch's own dashes.
inline constexpr int32_t kHatchDashMark = 123123;
inline constexpr char16_t kHatchSolidName[] = u"SOLID";
inline constexpr char16_t kHatchCustomName[] = u"CUSTOM";

class ZvDbHatch : public ZvDbEntity {
public:
    explicit ZvDbHatch(ZvDbBlock* block, uint64_t entityId = 0);
    static std::unique_ptr<ZvDbHatch> New(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Hatch"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList&, CYqList*, const CGeXform*) override { return 0; }
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery&) const override { return false; }
    int32_t GetSnapshotSize() const override;
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    void Displace(const CGePoint& vector) override { Move(vector); }
    bool Explode(int32_t* counter, ZvDbEntity** first) override;
    bool Offset(double, int32_t*, ZvDbEntity**) override { return false; }
    const DbPropClass* PropClass() const override;
    // The pattern text (5632) answers false when it was cut.
    bool GetProp(int32_t propId) override;

    // Everything emptied, the defaults of a new hatch: solid, associative, scale 1.
    void Clear();

    // The boundary builder (non-associative loops of points).
    void BoundStart();
    bool BoundPoint(const CGePoint& p);
    bool BoundEntity(ZvDbEntity& entity);
    bool BoundEndLoop();
    void BoundEnd();
    // Replaces the boundary by one loop of the points (the hatch dialogs' preview); false with
    // fewer than 3 points.
    bool SetPreviewLoop(std::span<const CGePoint> loop);

    // The associative boundary.
    bool AddBoundaryEntity(ZvDbEntity& entity);
    bool ResolveBoundaryIds();
    void RebuildFromBoundary();
    // Whether the entity is one of the hatch's boundary entities.
    bool HasBoundaryEntity(const ZvDbEntity& entity) const;
    // Associative false, boundary list cleared (the loops stay); reported and undone.
    bool ClearAssociative();
    // Undo of ClearAssociative: the former boundary entities found again by id.
    void RestoreAssociative(bool on);
    // Undo of MakeSolid and of a pattern set on a solid hatch.
    void RestoreSolid(bool on);

    // The pattern.
    bool SetPattern(std::u16string_view path, std::u16string_view name, bool fallBackToSolid);
    bool ApplyPattern(std::u16string_view path, std::u16string_view text, double scale, double angle);
    void SetName(std::u16string_view name);
    bool SetPatternText(std::u16string_view text);
    void PatStart();
    bool PatLine(double angle, double x0, double y0, double dx, double dy, int32_t dashCount,
                 std::span<const double> dashes);
    void PatEnd();
    // The definition text into `out`; false when it was cut.
    bool GetPatternText(std::u16string& out) const;
    std::u16string GetPatternName() const;
    bool IsCustom() const;
    // Solid, the drawing's solid filling, no name and no pattern lines.
    bool MakeSolid();
    // Reporting setters of scale (> 0) and angle (normalised); no regeneration.
    bool SetScale(double value);
    bool SetAngle(double value);
    // Silent stores for undo and the file.
    void StoreScale(double value) { scale = value; }
    void StoreAngle(double value) { angle = value; }
    void StoreSolid(bool on) { solid = on; }
    void StoreAssociative(bool on) { associative = on; }
    // Copies pattern line index into the process-wide pattern-line registers.
    bool SelectPatternLine(int32_t index) const;

    // Generation (the dashes) and the area.
    bool GenerateLines();
    double ComputeArea() const;
    void ComputeExtents();
    void ComputeCentroid();

    // The outlines (closed polylines) and the dashes (two-point or one-point polylines) for the
    // entity export, whatever the selection.
    void ExportPlines(CYqList& outlines, CYqList& dashes) const;

    // Values.
    std::u16string_view Name() const { return name; }
    bool IsAssociative() const { return associative; }
    bool IsSolid() const { return solid; }
    double PatternSize() const { return patternSize; }
    double Angle() const { return angle; }
    double ScaleValue() const { return scale; }
    double Area() const { return area; }
    const CGePoint& Centroid() const { return centroid; }
    std::span<const ZvHatchLineDef> Lines() const { return lines; }
    std::span<const CGePoint> Points() const { return points; }
    std::span<const uint32_t> LoopSizes() const { return loopSizes; }
    std::span<const ZvHatchDash> Dashes() const { return dashes; }
    // Whether the last generation passed kHatchDashesMax and kept no dashes.
    bool TooDense() const { return tooDense; }
    size_t BoundaryCount() const { return boundary.size(); }
    // Boundary entity i, found again by its identifier in the hatch's block; null when it is gone.
    ZvDbEntity* BoundaryEntity(size_t i) const;
    std::span<const uint64_t> BoundaryIds() const { return boundary; }
    // Whether every boundary entity is still in the block and not deleted.
    bool BoundaryLive() const;
    std::span<const uint64_t> PendingIds() const { return pendingIds; }
    ZvHatchLoops Loops() const { return {points, loopSizes}; }

private:
    // Whether the boundary takes that many more points and loops within its limits.
    bool HasRoomFor(size_t newPoints, size_t newLoops) const;
    // Geometry of a non-associative hatch changed: centroid, extents and dashes follow unless the
    // block is silent.
    void AfterTransform();
    bool Patterned(bool ignoreSelection) const;
    void RegenLoopsIntoBuffer(CRegenBuffer& target, const CGeXform* xform) const;
    void AddLoopsAsPlines(CYqList& items, const CGeXform* xform) const;
    void AddDashesAsPlines(CYqList& items, const CGeXform* xform) const;
    bool LoadBody(CYqStream& stream);

    std::u16string name;
    bool associative = true;
    bool solid = true;
    bool tooDense = false;
    int32_t reserved1 = 0;
    int32_t reserved2 = 1;
    double patternSize = 0.0;
    double angle = 0.0;
    double scale = 1.0;
    std::vector<ZvHatchLineDef> lines;
    std::vector<CGePoint> points;
    std::vector<uint32_t> loopSizes;
    CGePoint centroid;
    double area = 0.0;
    std::vector<ZvHatchDash> dashes;
    // The identifiers of the boundary entities, never their addresses: an entity freed since is
    // not found again, and a new one at its address is not taken for it.
    std::vector<uint64_t> boundary;
    std::vector<uint64_t> pendingIds;
    std::unique_ptr<CYqList> pendingEdges;
    // What ClearAssociative and MakeSolid let go of, for their undo.
    std::vector<uint64_t> formerIds;
    std::vector<ZvHatchLineDef> formerLines;
    std::u16string formerName;
    // Points of the loop being built start here.
    size_t loopStart = 0;
};

// The pattern line the registers 5651 to 5664 read (SelectPatternLine).
const ZvHatchLineDef& annHatchSelectedLine();

// The block's factory: an empty hatch (for the reader), and a hatch with a pattern over the
// block's selected closed entities (associative) or waiting for its boundary.
ZvDbHatch* annNewHatch(ZvDbBlock& block);
ZvDbHatch* annAddHatch(ZvDbBlock& block, std::u16string_view patternFile, std::u16string_view patternName,
                       double scale, double angle);
// The hatch dialogs' preview: with at least 3 points the hatch's boundary becomes that one loop.
bool entHatchPreviewSetLoop(ZvDbHatch& hatch, std::span<const CGePoint> loop);
void annRegisterHatch();
