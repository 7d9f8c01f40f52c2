// ZvDbBlockRef: an ordinary block placed into another block at an insertion point with scale,
// rotation and a rectangular array of cells; the nesting checks that keep references of blocks
// from closing a cycle.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/database/db_factory_codes.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CItemPline;
class ZvDbBlock;

// Scales of a reference lie strictly between these in absolute value.
inline constexpr double kBlockRefScaleMin = 1e-7;
inline constexpr double kBlockRefScaleMax = 1e9;
inline constexpr int32_t kBlockRefArrayMax = 1000;
// References nested deeper than this are neither bound nor walked: a reader or a regeneration
// never follows a chain of blocks without end.
inline constexpr int32_t kBlockRefNestingMax = 32;
// One regeneration or contour of a reference, the references inside included, passes at most
// this many cells (a whole array of the largest size) and writes at most as many items as the
// regeneration buffer holds polygons; past either it takes back what it wrote and gives up.
inline constexpr int64_t kBlockRefWalkCellsMax = int64_t{kBlockRefArrayMax} * kBlockRefArrayMax;
inline constexpr int32_t kBlockRefSnapshotSize = 80;
// The tag of an item of a regenerated list whose first polygon is a filled outline: a hit test
// that looks inside polygons also takes a point inside it.
inline constexpr int32_t kRegenFilledOutlineMark = 15062017;

// Property ids of the class.
inline constexpr int32_t kBlkRefPropBlock = 5531;
inline constexpr int32_t kBlkRefPropX = 5532;
inline constexpr int32_t kBlkRefPropY = 5533;
inline constexpr int32_t kBlkRefPropScale = 5534;
inline constexpr int32_t kBlkRefPropScaleX = 5535;
inline constexpr int32_t kBlkRefPropScaleY = 5536;
inline constexpr int32_t kBlkRefPropUniform = 5537;
inline constexpr int32_t kBlkRefPropAngle = 5538;
inline constexpr int32_t kBlkRefPropColumns = 5539;
inline constexpr int32_t kBlkRefPropColDist = 5540;
inline constexpr int32_t kBlkRefPropRows = 5541;
inline constexpr int32_t kBlkRefPropRowDist = 5542;
inline constexpr int32_t kBlkRefPropArrayAngle = 5543;
inline constexpr int32_t kBlkRefPropAttribs = 5544;
// Rows of the property grid that show the block's units and unit factor, and the first row id of
// the reference's attributes.
inline constexpr int32_t kBlkRefRowUnits = 2;
inline constexpr int32_t kBlkRefRowUnitFactor = 3;
inline constexpr int32_t kBlkRefRowAttribFirst = 30100;
// An attribute row shows at most this many characters of the value.
inline constexpr size_t kBlkRefAttribTextMax = 8191;
// The block list of the property grid offers at most this many blocks.
inline constexpr int32_t kBlkRefRowBlocksMax = 2000;

// Whether a reference held by the block `holder` may show `target`: an ordinary block of the
// same drawing, not the holder, and none of whose references lead back to the holder at any depth
// (deleted references count too, since undo can bring them back); each block is walked once. For
// one reference a user sets, copies or rebinds; a loaded drawing is checked in one pass
// (dbResolveBlockRefs).
bool dbBlockRefBindable(const ZvDbBlock& holder, const ZvDbBlock& target);

class ZvDbBlockRef : public ZvDbEntity {
public:
    explicit ZvDbBlockRef(ZvDbBlock* ownerBlock);
    ~ZvDbBlockRef() override;

    std::u16string_view GetTypeName() const override { return u"Block Reference"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& target) const override;
    // Finds the source's block by name in the target drawing, where it may be bound.
    bool RebindTables(const ZvDbEntity& source, ZvDbDrawing& target) override;
    // The block, then every record of the attributes, which live in no block list.
    void VisitClassRecords(DbRecordVisitor& visitor) override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insidePolygons, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kBlockRefSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    bool Explode(int32_t* counter, ZvDbEntity** first) override;
    const DbPropClass* PropClass() const override;
    int32_t GetPropRowCount() const override;
    bool GetPropRow(int32_t n, ZvPropDesc& desc) const override;
    bool GetPropText(int32_t propId, std::u16string& buffer) const override;
    bool PutPropText(int32_t propId, std::u16string_view text) override;
    bool GetProp(int32_t propId) override;

    uint64_t BlockId() const { return blockId; }
    ZvDbBlock* RefBlock() const { return refBlock; }
    const CGePoint& Position() const { return position; }
    double ScaleX() const { return scaleX; }
    double ScaleY() const { return scaleY; }
    double Angle() const { return angle; }
    int32_t Rows() const { return rows; }
    int32_t Columns() const { return columns; }
    double RowDist() const { return rowDist; }
    double ColDist() const { return colDist; }
    double ArrayAngle() const { return arrayAngle; }
    const CGeRect& SingleExtents() const { return single; }

    // The insertion point of the cell in row i, column j.
    CGePoint CellPoint(int32_t row, int32_t column) const;
    // The transform link of a cell point, chained to the link of the reference that holds this one.
    CGeXform MakeLink(const CGePoint& cell, const CGeXform* outer) const;

    // Calls visit(entity, link) for every shown entity (neither deleted nor hidden) of the block,
    // in list order, in every cell (rows outer, columns inner) with the cell's placement chained
    // to outer. A reference inside is walked in its place the same way, so visit never sees a
    // reference. Bounded as a regeneration is: references nested deeper than
    // kBlockRefNestingMax show nothing, and past kBlockRefWalkCellsMax cells (one budget for
    // all references under a DbRegenBudget) the walk gives up. False when it gave up
    // (dbBlockRefWalkFailed tells the same afterwards); what visit made of the entities it was
    // given is the caller's to keep or take back.
    using ShownEntityVisit = std::function<void(ZvDbEntity& entity, const CGeXform& link)>;
    bool ForEachShownEntity(const CGeXform* outer, const ShownEntityVisit& visit) const;
    // The walk under ForEachShownEntity, for a caller with rules of its own for what shows (a
    // paint that shows hidden entities, replaces attribute definitions, draws sub-pixel arrays
    // as frames): visit(entity, link) for every entity of the block that is not deleted, in
    // every cell, while visit answers true. References inside are handed to visit, not walked; a
    // reference that visit walks the same way from inside the call counts on in this walk, so the
    // nesting limit and the budget hold over the whole tree. False when the walk gave up
    // (dbBlockRefWalkFailed) or visit stopped it.
    using CellEntityVisit = std::function<bool(ZvDbEntity& entity, const CGeXform& link)>;
    bool ForEachCellEntity(const CGeXform* outer, const CellEntityVisit& visit) const;

    // Block setters: only an ordinary block of this drawing that keeps the nesting free of
    // cycles is taken (dbBlockRefBindable).
    bool SetBlock(ZvDbBlock* target);
    bool SetBlockBySerial(int32_t serial);
    bool SetBlockByName(std::u16string_view name);
    // Only an identifier, for ZvDbBlock::AddBlockRefById; resolved later.
    void StoreBlockId(uint64_t recordId) { blockId = recordId; }
    // Finds the block of the stored identifier; false when there is none, when it may not be
    // shown from here, or when it is empty (it stays stored in the last case).
    bool ResolveBlock();
    // Shows the block found for the stored identifier, whose binding the caller has checked;
    // false when there is none or when it is empty (it stays stored then).
    bool BindResolved(ZvDbBlock* found);
    // Forgets the block and its identifier, unreported.
    void DropBlock()
    {
        refBlock = nullptr;
        blockId = 0;
    }

    bool SetPosition(const CGePoint& point, bool force);
    bool SetX(double x);
    bool SetY(double y);
    bool SetScaleXY(double sx, double sy);
    bool SetScale(double s) { return SetScaleXY(s, s); }
    bool SetScaleX(double s) { return SetScaleXY(s, scaleY); }
    bool SetScaleY(double s) { return SetScaleXY(scaleX, s); }
    bool SetAngle(double value);
    bool SetArrayRows(int32_t n);
    bool SetArrayColumns(int32_t n);
    bool SetArrayRowDist(double d);
    bool SetArrayColDist(double d);
    bool SetArrayAngle(double value);

    void CopyFrom(const ZvDbBlockRef& source);

    // The reference's own attributes (db_blockref_attribs.cpp), in list order.
    int32_t AttribCount() const { return static_cast<int32_t>(attribs.size()); }
    ZvDbEntity* Attrib(int32_t k) const;
    // Appends a new attribute with the tag and value; null without the attribute class.
    ZvDbEntity* AddAttrib(std::u16string_view tag, std::u16string_view value);
    // Appends a new attribute copied from the definition and linked to it.
    ZvDbEntity* AddAttribFrom(const ZvDbEntity& definition);
    // The first attribute whose tag equals the text without regard to case, or null.
    ZvDbEntity* FindAttrib(std::u16string_view tag) const;
    // Brings the list in line with the block's live definitions: each definition links the first
    // attribute of its tag or gets a new one; attributes left without a definition leave the list.
    void SyncAttribs(bool recompute);
    void ClearAttribs();
    // Whether the shown block holds attribute definitions.
    bool HoldsAttribDefs() const;
    // Reports each of insertion x and y, the scales and the angle that differs from the snapshot.
    void NotifyChanged(std::span<const uint8_t> snapshot);

private:
    // Calls fn(link) for every cell, rows outer, columns inner, while fn answers true; nothing when
    // the nesting is too deep. False when the walk, with the references inside, gave up: past
    // kBlockRefWalkCellsMax cells or the limits of the regeneration buffer.
    template <typename Fn> bool ForEachCell(const CGeXform* outer, Fn&& fn) const;

    uint64_t blockId = 0;
    ZvDbBlock* refBlock = nullptr;
    CGePoint position;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double angle = 0.0;
    int32_t rows = 1;
    int32_t columns = 1;
    double rowDist = 1.0;
    double colDist = 1.0;
    double arrayAngle = 0.0;
    CGeRect single;
    std::vector<std::unique_ptr<ZvDbEntity>> attribs;
    // Values of attributes that left the list because their definition was gone, by upper-case
    // tag: a definition that comes back (undo of its deletion) gets the value typed before.
    std::map<std::u16string, std::u16string> removedValues;
};

// The entity as a block reference of this class, or null (another class may stand under code 105).
// Every block reference has its class's type code, so an entity of another code is none without a
// walk of its class.
inline ZvDbBlockRef* dbAsBlockRef(ZvDbEntity* entity)
{
    return entity && entity->TypeCode() == kEntTypeBlockRef ? dynamic_cast<ZvDbBlockRef*>(entity) : nullptr;
}
inline const ZvDbBlockRef* dbAsBlockRef(const ZvDbEntity* entity)
{
    return entity && entity->TypeCode() == kEntTypeBlockRef ? dynamic_cast<const ZvDbBlockRef*>(entity) : nullptr;
}

// The class of type 105 with its used block, for the registry.
struct DbEntityClass;
DbEntityClass dbBlockRefClass();
// The undo restorer of block references: an attribute row's value goes back through the
// attribute, every other property through the property table.
class CUndoEntPropVar;
void dbRestoreBlockRefProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo);
// The pass after a file is read: every live reference finds its block; one whose block is
// missing, empty or would close a cycle is marked deleted (an immortal one stays with its empty
// block) and lets go of the block. Nesting deeper than kBlockRefNestingMax is kept: the walks
// stop there, the drawing keeps what the file held. Linear in the drawing's entities.
void dbResolveBlockRefs(ZvDbDrawing& drw);
// The blocks of the drawing, each after every block its references show: updating references in
// this order gives each the extents of the references inside its block as they now are.
std::vector<ZvDbBlock*> dbBlocksShownFirst(ZvDbDrawing& drw);
// How many entities and cells the passes over references (update, binding checks, the resolve
// pass and the cell walks) have visited in this process: the tests read it to see a load's work
// follow the file's size.
int64_t dbBlockRefVisits();
// The points with their convex hull, after the points at the least and greatest x and y: the same
// box as all of them under any affine transform.
std::vector<CGePoint> dbHullWithExtremes(std::vector<CGePoint> points);
// One regeneration of many entities (a block's display polylines, a paint): while it lasts,
// every reference walked shares one budget of kBlockRefWalkCellsMax cells, so a drawing of many
// large arrays costs one budget, not one per reference; once spent, each further reference gives
// up at its first cell. Nested budgets join the outermost.
class DbRegenBudget {
public:
    DbRegenBudget();
    ~DbRegenBudget();
    DbRegenBudget(const DbRegenBudget&) = delete;
    DbRegenBudget& operator=(const DbRegenBudget&) = delete;

private:
    bool outermost;
};
// Whether the last regeneration, contour or walk of shown entities of a reference gave up
// (kBlockRefWalkCellsMax): a regeneration then wrote nothing, a contour counts 0.
bool dbBlockRefWalkFailed();
// Whether any reference of the drawing, deleted ones included, shows the block: such a block is
// never destroyed under it.
bool dbBlockIsReferenced(const ZvDbBlock& block);
// Whether a regenerated outline hits a rectangle: it lies inside it, or overlaps it and crosses
// it (the crossing hit tests of inserted drawings).
bool dbItemHitsRect(const CItemPline& item, const CGeRect& rect);
