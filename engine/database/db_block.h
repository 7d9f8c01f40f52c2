// ZvDbBlock: the table record that owns a list of entities: model space, a paper layout with its
// page, or an ordinary (insertable) block with its base point and units.
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/base/yqlist.h"
#include "engine/database/db_block_edit.h"
#include "engine/database/db_page.h"
#include "engine/database/db_read_notes.h"
#include "engine/database/db_record.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_state.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <span>
#include <string_view>
#include <vector>

class CYqStream;
struct DbEntityClass;
class ProgressBox;
class ZvDbBlockRef;
class ZvDbEllipse;
class ZvDbEntity;
class ZvDbArc;
class ZvDbCircle;
class ZvDbLine;
class ZvDbPolyline;
class ZvDbRect;
class ZvDbShape;
class ZvDbXref;
class ZvDbLayer;
class ZvGrip;
class ZvMarker;

// Block flags in the record's flag word.
inline constexpr uint32_t kBlockFlagCopied = 0x2;      // filled by the current import
inline constexpr uint32_t kBlockFlagChanged = 0x4;     // its entities were replaced
inline constexpr uint32_t kBlockFlagCopyPending = 0x8; // cleared once a copy has filled it
inline constexpr uint32_t kBlockFlagUniform = 0x20;    // CAD_PROP_BLOCK_UFSCALING
inline constexpr uint32_t kBlockFlagHasRefs = 0x40;    // holds block references
inline constexpr uint32_t kBlockFlagAttribs = 0x80;    // holds attribute definitions

inline constexpr std::u16string_view kModelSpaceName = u"*Model_Space";
inline constexpr std::u16string_view kPaperSpaceName = u"*Paper_Space";

// Insertion units (CAD_INSUNIT_*): 0 undefined to 20 parsecs.
inline constexpr int32_t kInsUnitUndefined = 0;
inline constexpr int32_t kInsUnitInches = 1;
inline constexpr int32_t kInsUnitMillimetres = 4;
inline constexpr int32_t kInsUnitLast = 20;

// Metres per unit of an insertion-unit code; 0 for a code outside 0 to 20.
double dbInsUnitFactor(int32_t code);

// Orders two entities by their sort keys, compared as unsigned values: below 0, 0 or above 0.
int dbCompareEntitiesBySortKey(const CYqObject* a, const CYqObject* b);

// The parts of the polylines (in the rectangle's axes) inside the rectangle, appended to out as
// ZvDbBlock::GetPlines cuts them: a polyline wholly inside whole, any other as its runs inside,
// each keeping its tag.
void dbClipPlines(const CYqList& plines, const CGeRect& clip, CYqList& out);

class ZvDbBlock : public ZvDbTableRecord {
public:
    // Model space gets a model page, a paper layout a paper page whose paper is its first view.
    ZvDbBlock(ZvDbDrawing& drw, uint8_t kindOfBlock);
    ~ZvDbBlock() override;

    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    // Model space only.
    bool IsReserved() const override { return blockKind == kBlockModelSpace; }
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t valueType) override;

    uint8_t BlockKind() const { return blockKind; }
    bool IsModelSpace() const { return blockKind == kBlockModelSpace; }
    bool IsPaperLayout() const { return blockKind == kBlockPaperLayout; }
    bool IsOrdinary() const { return blockKind == kBlockOrdinary; }
    bool IsLayout() const { return IsModelSpace() || IsPaperLayout(); }

    // The entities in drawing order; deleted ones stay until the block is purged.
    // The side values of the block's entities (db_entity_side.h).
    DbEntitySideStore& SideStore() { return sideStore; }
    CYqList& Entities() { return entities; }
    const CYqList& Entities() const { return entities; }
    ZvDbEntity* FirstEntity() const;
    // The factory. Appends an entity made for this block and stamps it with the drawing's next
    // identifier and current layer, linetype, linetype scale, colour, lineweight, fill colour and
    // filling; reports nothing. Null (and the entity is destroyed) without an entity or when it
    // was made for another block.
    ZvDbEntity* AddEntity(std::unique_ptr<ZvDbEntity> entity);
    // An entity of the type code's class with its defaults, appended, the current style applied
    // when asked; unreported. A code no class of the engine has makes a host-defined entity that
    // keeps the code. Null when the class may not be made in this kind of block, or when no
    // class can make it.
    ZvDbEntity* NewEntity(uint16_t typeCode, bool applyStyle = false);
    // Destroys the last entity; its identifier is given back when it was the last one handed
    // out. False when the block is empty.
    bool RemoveLastEntity();
    // Destroys the entity of this block, giving its identifier back only when it was the last one
    // handed out; false when the entity is not in the block.
    bool RemoveEntity(ZvDbEntity& entity);
    // The one report of a new entity: consumes the skip-next-report flag when it is set,
    // otherwise tells the drawing that the entity was added.
    void ReportNewEntity(ZvDbEntity& entity);
    // The entity classes' own operations of the factory (entNewLine, entAddArc ...) are free
    // functions declared with their classes in the entities library.

    // Copies of every live member of a shape (type 160) appended to the block, for editing them as
    // a block. When one was made the block records the shape as its source, is updated and takes
    // the shape's base point (true); false for another entity or when no copy was made. Defined
    // with the shape class.
    bool FillFromShape(const ZvDbEntity& shape);
    // The shape whose members the block was filled with, looked up by its identifier among the
    // drawing's blocks, so that a freed shape is never reached; null when none.
    ZvDbEntity* ShapeSource() const;
    void ForgetShapeSource() { shapeSourceId = 0; }
    // Deleted entities included; null when none; the first in the list when several share it.
    // Looks the identifier up in an index that is built when first asked after entities were
    // added or freed, so that undoing k entities is O(k). An identifier is given when the entity
    // is added (a reader overwrites it right after) and never changes later.
    ZvDbEntity* FindEntityById(uint64_t entityId) const;
    // The freeing hook's part: the index is built again before it is next asked.
    void DropFromIdIndex(const ZvDbEntity& entity);
    // The first live entity with that host key.
    ZvDbEntity* FindEntityByKey(int32_t key) const;
    int32_t CountLiveEntities() const;
    // The entities in the selection set (CAD_PROP_BLOCK_NSELENTS).
    int32_t CountSelectedEntities() const { return selection.Count(); }
    uint64_t GetMaxEntityId() const;
    // Empties the selection and destroys every entity.
    void ClearEntities();
    // Empties the selection; without a layer destroys every entity (0), with one the entities on
    // it (how many). No undo is written: the freeing hook makes undo records and host handles
    // forget each entity that goes.
    int32_t Clear(const ZvDbLayer* layer);
    // Destroys every deleted entity; how many.
    int32_t Purge();
    // Destroys every entity with the box mark (kEntFlagMarked); how many.
    int32_t DeleteMarked();
    // The live entities, only those on the layer when one is given.
    int32_t CountEntities(const ZvDbLayer* layer) const;
    // The last live polyline that is open and has at least two vertices, which the polyline
    // commands continue; null when none (or when no polyline class is registered).
    ZvDbEntity* FindLastOpenPolyline() const;

    // Picking and box marking (db_block_pick.cpp). The top-most eligible entity under the pick
    // box that the host does not veto; in clip-rectangle mode only clip rectangles count. The hit
    // tests run at the step of the pick, the drawing size of one device pixel (0 for none).
    ZvDbEntity* PickEntity(const CGeRect& box, bool clipRectMode, double step);
    // Gives the eligible entities inside the box (or crossing it) the box mark; how many.
    int32_t MarkEntitiesInBox(const CGeRect& box, bool crossing, bool clipRectMode, double step);
    void ClearMarks();
    // The first live entities (list order) with object snap on whose hit test the rectangle
    // passes at the step, at most out.size(); how many.
    int32_t GetEntitiesAt(const CGeRect& rect, std::span<ZvDbEntity*> out, double step) const;
    // Of the points where the segment meets a shown line, polyline, circle, arc or construction
    // line that crosses the box, each entity's first one strictly inside the box; out takes the
    // one nearest the box centre, the hit tests at the step. False when there is none.
    bool SnapNearestInBox(const CGeRect& box, const CGeLine& segment, CGePoint& out, double step) const;
    // Of the points where the segment meets a shown entity that crosses the box, wherever they lie
    // on the segment, out takes the one nearest the box centre. False when there is none.
    bool SnapNearestAlong(const CGeRect& box, const CGeLine& segment, CGePoint& out, double step) const;
    // The first grip of the list whose handle point (for the grip size in pixels and the drawing
    // size of a pixel) lies strictly inside the rectangle, and that point; null when none.
    // Hot grips are passed over when asked.
    static ZvGrip* FindGripInRect(const CYqList& grips, double gripSize, double pixelSize, const CGeRect& rect,
                                  CGePoint& out, bool skipHot = false);
    // The first grip of the selection whose handle point lies strictly inside the box (hot ones
    // passed over when asked, as while one is dragged), and that point; null when none.
    ZvGrip* SnapSelectionGrips(CGePoint& out, double pixelSize, double gripSize, const CGeRect& box,
                               bool skipHot) const;
    // The selection operations of the window and the exports, each with its selection event.
    void Unselect();
    bool SelectEnt(ZvDbEntity& entity, bool select);
    int32_t SelectAll();
    // Applies the box marks to the selection by the pick-add mode and the Shift flag, then
    // clears them.
    void SelectMarked(bool shift, bool noFrameGrips);
    // Every hidden entity shown again and updated; how many.
    int32_t ShowAllHidden();
    // Updates the live entities a load leaves without geometry (as UpdateEntities).
    void RegenAfterLoad() { UpdateEntities(); }
    // What the read of the block noted of its entities; whole only from the read to the end of
    // the load's passes.
    const DbReadNotes& ReadNotes() const { return readNotes; }
    void ForgetReadNotes() { readNotes = DbReadNotes{}; }

    // Geometry of every live entity; a zero vector, a factor not above 0 or a zero angle does
    // nothing.
    void MoveAll(double dx, double dy);
    void ScaleAll(const CGePoint& base, double sx, double sy);
    void RotateAll(const CGePoint& base, double angle);
    // Updates every live entity and makes the extents their union (hidden ones included).
    void Update();
    // Updates the live entities, except those whose class is updated late (kDbClassUpdatedLate)
    // and entities on a layer that is off; the extents stay as they are.
    void UpdateEntities();
    // Whether UpdateEntities updates the entity, its class not updated late: live and not on a
    // layer that is off.
    static bool LoadPassUpdates(const ZvDbEntity& entity);
    // With an entity, grows the extents by it; without, recomputes them from the visible live
    // entities as they are. Construction lines and clip rectangles never count. The extents event
    // fires only when they changed.
    void UpdateExtents(const ZvDbEntity* entity = nullptr);
    // The extents; 0, 0, 100, 100 while they are all zero.
    CGeRect GetExtents() const;
    // The joined extents of the selected live entities; false when they are all zero.
    bool GetSelExtents(CGeRect& out) const;
    bool CalcSelExtents(CGeRect& out) const { return GetSelExtents(out); }
    // Whether a live polyline, circle, arc, ellipse or rectangle (what can bound a hatch) is
    // selected; when out is given it takes their joined extents (zero when none).
    bool GetSelBoundaryExtents(CGeRect* out) const;
    // The display polylines (db_block_plines.cpp), into out (emptied first); closed ones are
    // opened with their first vertex repeated at the end. Without a clip rectangle, those of every
    // live entity but clip rectangles. With one, the parts inside the rectangle turned by the
    // angle about its centre, given in the rectangle's own axes: a polyline wholly inside is
    // taken whole, any other is cut into its runs inside, each keeping the polyline's tag. The
    // number of polylines.
    int32_t GetPlines(CYqList& out, const CGeRect* clip, double angle) const;

    // The selected entities and their grips.
    ZvDbSelection& Selection() { return selection; }
    const ZvDbSelection& Selection() const { return selection; }
    // Empties the block and appends a copy of every live entity of the source; takes its base
    // point and units. Returns the number of copies.
    int32_t CopyContentFrom(const ZvDbBlock& source);
    int32_t CopyAllFrom(const ZvDbBlock& source) { return CopyContentFrom(source); }
    // Paste, block insertion and drawing import (db_block_copyfrom.cpp): copies the live
    // entities of the source (only those with the clipboard mark when asked: their copies are
    // then selected and the block keeps its own base point, units and record; otherwise it takes
    // the source's). Across drawings a block reference brings its block along, found by name or
    // made; an existing one is refilled by the reload mode (kBlockOverwrite*). The number copied.
    int32_t CopyEntitiesFrom(const ZvDbBlock& source, bool emptyFirst, bool onlyClipboard, int32_t reloadMode,
                             YqWindowRef window);

    const CGePoint& BasePoint() const { return basePoint; }
    void SetBasePoint(const CGePoint& point) { basePoint = point; }
    // The base point as an edit: one undo step (a group of its own unless one is open) and the
    // drawing marked modified; a quiet block records nothing. False when it is the base point
    // already or not finite.
    bool ChangeBasePoint(const CGePoint& point);
    // An ordinary block's own units; the drawing's insertion units for model space; millimetres
    // for a paper layout.
    int32_t GetUnits() const;
    // Taken for an ordinary block and a code from 0 to 20.
    bool SetUnits(int32_t code);
    // factor(block units) / factor(drawing units) when both are set and differ; otherwise 1.
    double GetUnitScale() const;

    ZvDbPage* Page() { return page.get(); }
    const ZvDbPage* Page() const { return page.get(); }
    // The page's caption; empty without a page.
    std::u16string_view Caption() const;
    bool SetLayoutNumber(int32_t n);
    // The page's paper; the paper rectangle becomes the extents and the view. False without a
    // page or when the paper was not taken.
    bool SetPaper(int32_t code, double width, double height, bool landscape);
    // The next or previous model space or paper layout of the table, or null.
    ZvDbBlock* NextLayout() const;
    ZvDbBlock* PrevLayout() const;
    ZvDbBlock* NextBlock() const { return static_cast<ZvDbBlock*>(NextRecord()); }

    CGeRect extents;
    CGeRect view;
    // While set, changes of the block's entities are reported to no one.
    bool quiet = false;
    bool gripEdit = false;
    // The next entity added by a factory operation reports nothing; the operation clears it.
    bool skipNextReport = false;
    uint64_t layoutHandle = 0;
    // Set when an entity of the block has a fill alpha; the window takes it over.
    bool alphaSwitch = false;
    // References of this block snap to placement points.
    bool placement = false;
    // The window whose point or box pick runs on the block; 0 outside a pick. The pick event
    // reports it.
    ApiHandle pickingWindow = 0;
    // A helper line that a grip drag asks the window to draw (a Bezier control vertex's handle),
    // shown while the flag is set.
    CGeLine dragLine;
    bool showDragLine = false;
    // Markers (db_block_markers.cpp). The list owns the block's markers (ZvMarker).
    CYqList& Markers() { return markers; }
    const CYqList& Markers() const { return markers; }
    // A marker at the point of the entity's first display polyline nearest to the picked point;
    // none when the entity yields no polyline.
    ZvMarker* AddMarker(ZvDbEntity& entity, const CGePoint& picked);
    // A marker at the distance; at the position when one is given, else at (0, 0) until the
    // entity's next update.
    ZvMarker* AddMarkerAt(ZvDbEntity& entity, double distance, const CGePoint* position = nullptr);
    // With an entity: the positions of its markers at their distances along its first display
    // polyline, unless the window suppresses marker updates (apiState().wndSuppressMarkerUpdate).
    // With none: links each marker to the first entity (deleted ones too) whose id is the
    // marker's.
    void UpdateMarkers(const ZvDbEntity* entity);
    // Tells every entity of the block whose class refers to other entities (an associative hatch)
    // that the entity was erased, restored or changed; true when one of them refers to it.
    bool UpdateHatchesOf(const ZvDbEntity* entity);
    // The first marker strictly inside the rectangle, in list order.
    ZvMarker* FindMarkerInRect(const CGeRect& rect) const;
    // Copies of the entity's markers in list order, at most 50 and at most out.size(); the count.
    size_t GetEntityMarkers(const ZvDbEntity& entity, std::span<ZvMarker> out) const;
    // Deletes the markers of an entity that is being freed.
    void DropEntityMarkers(const ZvDbEntity& entity);
    // The marker section: every marker whose entity is there and not deleted.
    bool SaveMarkers(CYqStream& stream) const;
    bool LoadMarkers(CYqStream& stream);
    // Every marker's state in list order, for an edit that is put back: Put reads them into the
    // markers in place (a window's current marker stays), each linked again to the entity it
    // names; false, nothing changed, when the block holds another number of markers now.
    bool SaveMarkerStates(CYqStream& stream) const;
    bool PutMarkerStates(CYqStream& stream);
    // The factory's block and external references (db_blockref_add.cpp). New appends an
    // unreported reference with its defaults; Add sets the parameters through the setters, muted,
    // and reports the reference once. A refused block leaves the reference without one.
    ZvDbBlockRef* NewBlockRef();
    ZvDbBlockRef* AddBlockRef(ZvDbBlock* shown, const CGePoint& point, double scaleX, double scaleY, double angle);
    ZvDbBlockRef* AddBlockRefUniform(ZvDbBlock* shown, const CGePoint& point, double scale, double angle);
    // Only the identifier is stored, resolved later; no Update.
    ZvDbBlockRef* AddBlockRefById(uint64_t blockId, const CGePoint& point, double scaleX, double scaleY, double angle);
    ZvDbXref* NewXref();
    // Binds the reference to the record of the file (added unloaded when new); the file is not read.
    ZvDbXref* AddXref(std::u16string_view file, const CGePoint& point, double scaleX, double scaleY, double angle);
    // The selection edits (db_block_seledit.cpp, db_block_array.cpp, db_block_selblock.cpp and,
    // for those that need the entity classes, the entities library). Each walks the selection in
    // selection order and becomes one undo step of the open group: the transforms switch
    // recording off while they change and notify each entity, then append one record.
    // Erases the editable selected entities and empties the selection.
    void SelErase();
    // Move, scale, rotate and mirror of the editable selected entities, or of copies of them
    // (selected instead with selectCopies); the number handled. A scale factor that is not
    // finite and above 0, and values that are not finite, are refused (0, nothing changed).
    int32_t SelMove(double dx, double dy, bool copy, bool selectCopies);
    int32_t SelScale(const CGePoint& base, bool copy, bool selectCopies, double factor);
    int32_t SelRotate(const CGePoint& centre, bool copy, bool selectCopies, double angle);
    int32_t SelMirror(const CGePoint& p1, const CGePoint& p2, bool copy, bool selectCopies);
    // Arrays of the selection: the number of copies made; 0, and nothing changed, for a record
    // that gives no bounded array (dbRectArrayValid, dbPolarCopies).
    int32_t SelArrayRect(const ZvArrayParams& params);
    int32_t SelArrayPolar(const ZvArrayParams& params);
    // Moves every selected entity against the point by the kind (kAlign*); the number moved.
    int32_t SelAlign(int32_t alignKind, const CGePoint& point);
    void SelSetColor(uint32_t value);
    // The selected entities to the end or the start of the list; one undo step, the drawing
    // marked modified when the order changed; the selection is emptied.
    void SelToEnd();
    void SelToStart();
    // A block filled with copies of the selection (a new one of the name, or the existing one
    // refilled); by the mode a reference in its place, the selection erased, or kept. Null when
    // no block results, when the existing block is this one, or when a selected reference would
    // make the block hold itself.
    ZvDbBlock* SelBlock(const ZvBlockFromSel& params, ZvDbBlockRef** outRef, bool clearSelection);
    // Applies the released drag of the active grips to the target; the grips are rebuilt.
    void SelApplyGrip(const CGePoint& target, bool flag1, bool flag2, bool copy);
    // Defined with the entity classes: explode and split of the selected entities (one
    // CUndoExplode each), and the selection moved into a shape (one undo step).
    void SelExplode();
    void SelSplit(int32_t parts);
    bool SelToShape(ZvDbShape& shape);

    // Order (db_block_order.cpp). Each change of the order is one undo step and marks the drawing
    // modified; erased entities take no part in a path and stay behind the ordered ones.
    // Regroups the list by layer-table order (stable within a layer) or by sort key.
    void SortEntities(ProgressBox* progress, bool byLayers);
    // Orders the entities of the layer into a short path from first (and to last when given);
    // true when the new order was applied.
    bool SortTSP(const ZvDbLayer* layer, const ZvDbEntity* first, const ZvDbEntity* last, ProgressBox* progress,
                 double* lengthBefore, double* lengthAfter, double threshold);
    // Without a pattern block: copies of the layer's entities inside the first rectangle into
    // patternOut (a block of no name that no host reaches), false with fewer than two. With one:
    // the layer's entities ordered cell by cell after the pattern's order.
    bool SortTSPInRects(const ZvDbBlock* pattern, const ZvDbLayer* layer, std::span<const CGeRect> rects,
                        std::unique_ptr<ZvDbBlock>* patternOut);
    ZvDbEntity* ChainFrom(double tolerance, ZvDbEntity& from);
    bool HasUnsequenced(const ZvDbEntity* after) const;
    double GetJumpsLength(const ZvDbLayer* layer) const;
    // Puts the list into the order of the identifiers (those not found are skipped, the others
    // keep their place at the front); for undo of an order.
    void ApplyOrder(std::span<const uint64_t> ids);

    // The active-viewport records of model space, owned by the block; the annotations library
    // fills it and lets go of a freed viewport's record.
    CYqList& ActiveViews() { return activeViews; }
    const CYqList& ActiveViews() const { return activeViews; }

    // Cutting and joining (defined with the entity classes, engine/entities/ent_edit_*.cpp).
    // The selected lines, arcs and open polylines joined along one chain into a new polyline, or,
    // when there is no chain, the selected rectangular polylines turned into rectangles; one
    // join record for undo. False when nothing was made.
    bool SelJoin(ZvDbPolyline** made, double tolerance);
    // Joins every joinable entity with its nearest neighbours until nothing more joins; one undo
    // step; nothing is freed.
    bool JoinAll(double tolerance);
    // One join of JoinAll: the entity and its nearest candidate (flag kEntFlagWork2) into a
    // polyline. False when no candidate lies within the tolerance.
    bool JoinNearest(ZvDbEntity& entity, double tolerance);
    // Extend and trim against the selected entities as edges; each replaces the entity by new
    // pieces inside an undo group of its own. False when nothing changed.
    bool ExtendEntity(ZvDbEntity& entity, const CGePoint& pick, double tolerance);
    bool ExtendLine(ZvDbLine& line, const CGePoint& pick);
    bool ExtendPolyline(ZvDbPolyline& pline, const CGePoint& pick, double tolerance);
    bool ExtendArc(ZvDbArc& arc, const CGePoint& pick);
    bool ExtendEllipse(ZvDbEllipse& ellipse, const CGePoint& pick);
    bool TrimEntity(ZvDbEntity& entity, const CGePoint& pick);
    bool TrimLine(ZvDbLine& line, const CGePoint& pick);
    bool TrimPolyline(ZvDbPolyline& pline, const CGePoint& pick);
    bool TrimCircle(ZvDbCircle& circle, const CGePoint& pick);
    bool TrimArc(ZvDbArc& arc, const CGePoint& pick);
    bool TrimEllipse(ZvDbEllipse& ellipse, const CGePoint& pick);
    bool TrimRect(ZvDbRect& rect, const CGePoint& pick);
    // Breaks the entity at those of the points that touch it within the tolerance (at most 100);
    // the pieces replace it inside an undo group of its own. False when nothing changed.
    bool BreakEntity(ZvDbEntity& entity, std::span<const CGePoint> points, double tolerance);
    bool BreakLine(ZvDbLine& line, std::span<const CGePoint> points);
    bool BreakArc(ZvDbArc& arc, std::span<const CGePoint> points);
    bool BreakCircle(ZvDbCircle& circle, std::span<const CGePoint> points);
    bool BreakEllipse(ZvDbEllipse& ellipse, std::span<const CGePoint> points);
    bool BreakPolyline(ZvDbPolyline& pline, std::span<const CGePoint> points);
    bool BreakRect(ZvDbRect& rect, std::span<const CGePoint> points);

    // Told by its entities as their extents change and as they come and go: what the references
    // keep of the block is taken again after it.
    void NoteShapeChanged() { ++shapeRevision; }
    // What bounds every copy of the block (db_blockref.cpp): the corners of the extents of its
    // entities but attributes, deleted ones included, reduced to their convex hull and the points
    // at either end of each axis. A reference's extents are those of these points carried through
    // its transform, so many references to a block of many entities cost one walk of it, taken
    // again only after the block changed. Empty for a block of no such entity.
    std::span<const CGePoint> ReferenceBounds() const;

private:
    bool LoadEntities(CYqStream& stream, int32_t count);
    // NewEntity for the file reader, which overwrites every value the stamping stores, so that
    // only the stamping's reports stay. They are the same for every entity of the classes with
    // plain defaults (kDbClassPlainDefaults): once one of them has taken the current settings
    // (plainStamped is then set) the others of the block do not, unless undo records them.
    ZvDbEntity* NewEntityForRead(uint16_t typeCode, bool& plainStamped);
    // AddEntity that takes the current settings only when asked.
    ZvDbEntity* AppendStamped(std::unique_ptr<ZvDbEntity> entity, bool takeSettings);
    // Makes an entity of the class, appends it (AppendStamped) and runs the class's init.
    ZvDbEntity* MakeAndInit(const DbEntityClass& entityClass, bool applyStyle, bool takeSettings);
    // The extents event when they changed and, after a recomputation of model space, the
    // default viewport view when it has none. An unset view takes the extents when the block is
    // read, not here: a drawing saved before its first update must read back as it was.
    void FinishExtents(const CGeRect& before, bool recomputed);
    // With a needle plan of at least one bar, the extents take in the entity's rectangle at every
    // needle; without an entity, that of every live entity with needle data.
    void GrowByNeedles(const ZvDbEntity* entity);
    // The block of this drawing that a copied reference to the shown block of another drawing
    // is to show: found by name or made, and filled from it when it was made or the reload mode
    // says so. Null when no block can be made.
    ZvDbBlock* BlockForCopiedRef(const ZvDbBlock& shown, int32_t reloadMode, YqWindowRef window);
    void ReadPage(CYqStream& stream);

    uint8_t blockKind;
    CGePoint basePoint;
    // Before the entities, so that it outlives them.
    CYqList markers;
    uint8_t units = kInsUnitUndefined;
    // The identifier of the shape set by FillFromShape; 0 for none.
    uint64_t shapeSourceId = 0;
    // Set while CopyEntitiesFrom fills the block.
    bool filling = false;
    // Declared before the list, so that it outlives the entities freed with the block.
    mutable std::unordered_map<uint64_t, ZvDbEntity*> idIndex;
    // Declared before the list as well: the entities leave it as they go.
    DbEntitySideStore sideStore;
    mutable bool idIndexStale = true;
    DbReadNotes readNotes;
    CYqList entities;
    // After the entities, so that its records go before the viewports they show.
    CYqList activeViews;
    ZvDbSelection selection{*this};
    std::unique_ptr<ZvDbPage> page;
    uint64_t shapeRevision = 0;
    // ReferenceBounds and the revision it was taken at.
    mutable std::vector<CGePoint> referenceBounds;
    mutable uint64_t referenceBoundsRevision = UINT64_MAX;
};
