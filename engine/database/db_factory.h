// The entity factory's registry: each entity class registers, under its type code, one class
// record with how it is made, what its New operation does after appending it, how undo puts its
// properties back, its intersection value, explode piece, shape-member transform and
// capabilities; the seam for host-defined entities.
#pragma once

#include "engine/database/db_factory_codes.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CGePolyline;
struct CGeInterShape;
class CUndoEntPropVar;
class CYqList;
class ZvDbBlock;
class ZvDbDrawing;
class ZvDbEntity;
class ZvDbTableRecord;

// Makes an entity of one class for a block, with the class's defaults, not yet in the block.
using DbEntityMaker = std::unique_ptr<ZvDbEntity> (*)(ZvDbBlock& block);
// Makes a class's sample (DbEntityClass::makeSample).
using DbSampleMaker = ZvDbEntity* (*)(ZvDbBlock& block, std::u16string_view folder);
// Makes the host-defined entity that stands for a code no class claims; it keeps the code.
using DbCustomEntityMaker = std::unique_ptr<ZvDbEntity> (*)(ZvDbBlock& block, uint16_t typeCode);

// What is switched off while a class's New step runs.
enum class DbNewMute : uint8_t {
    None = 0,          // events and undo recording stay on
    Undo = 1,          // undo recording off, events on
    EventsAndUndo = 2, // both off
};

// Bits of DbEntityClass::blockKinds, one per block kind.
inline constexpr uint8_t kDbInModelSpace = 1u << 1;
inline constexpr uint8_t kDbInPaperLayout = 1u << 2;
inline constexpr uint8_t kDbInOrdinaryBlock = 1u << 3;
inline constexpr uint8_t kDbInAnyBlock = kDbInModelSpace | kDbInPaperLayout | kDbInOrdinaryBlock;

// Puts back one class property of an entity from an undo record: the old value, or the new one
// for redo. Table records named by identifier are looked up in the entity's drawing; none found
// changes nothing.
using DbUndoPropApplier = void (*)(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo);
// The restorer of every class with a property table: the record's value goes back through the
// table's put (db_prop_table.cpp).
void dbRestoreTableProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo);

// How an explode makes its pieces: the polyline, line, arc and circle classes each fill in their
// own maker in their class record. Each maker appends an unreported piece to the block, or gives
// null; the pass copies the common properties of the entity it replaces and then reports the
// piece.
struct DbExplodePieces {
    // Fit kind 0, the closed flag of the source, one vertex per point without bulge or width;
    // the vertices are added without undo records.
    ZvDbEntity* (*polyline)(ZvDbBlock& block, const CGePolyline& points, bool closed) = nullptr;
    ZvDbEntity* (*line)(ZvDbBlock& block, const CGePoint& start, const CGePoint& end) = nullptr;
    ZvDbEntity* (*arc)(ZvDbBlock& block, const CGePoint& centre, double radius, double startAngle,
                       double sweep) = nullptr;
    ZvDbEntity* (*circle)(ZvDbBlock& block, const CGePoint& centre, double radius) = nullptr;
};

// Capability bits of DbEntityClass::caps. Each list of type codes that shares a behaviour is
// built from them, so that a new class states what it can in its record and nowhere else.
inline constexpr uint32_t kDbClassNeedleData = 1u << 0;     // takes needle data (a plan's states)
inline constexpr uint32_t kDbClassNoElevationRow = 1u << 1; // shows no common elevation row (its own or none)
// (Bit 2 is free: a class that meets others says so by its intersection entry, interShape.)
inline constexpr uint32_t kDbClassBarcodeLayout = 1u << 3;  // lays itself out by the drawing's barcode settings
// Shows a block: updated after the blocks it shows and moved with them (a block reference).
inline constexpr uint32_t kDbClassShowsBlock = 1u << 4;
// Takes a fill colour although it is not closed: its mark is filled (a point).
inline constexpr uint32_t kDbClassFilledMark = 1u << 5;
// Updated late: not by its block's pass of a load, only by the drawing's whole update that follows
// it, once every block and image is read (block and image references, clip rectangles).
inline constexpr uint32_t kDbClassUpdatedLate = 1u << 6;
// Never copied: its Clone makes nothing (an ECW image, which holds an open view of its file).
inline constexpr uint32_t kDbClassNeverCopied = 1u << 7;
// Made with every common value at the entity's default and never closed: the current settings
// that each new entity takes (ZvDbEntity::TakeCurrentSettings) change the same values, and so
// report the same, for every entity of such classes in a block.
inline constexpr uint32_t kDbClassPlainDefaults = 1u << 8;
// Its Update reads nothing but the entity's own values: once the block's pass of a load has
// updated it, the drawing's whole update that follows has nothing to add.
inline constexpr uint32_t kDbClassOwnUpdate = 1u << 9;
// Its read ends with its Update: with kDbClassOwnUpdate, the passes after a load leave it.
inline constexpr uint32_t kDbClassReadUpdates = 1u << 10;
// Reaches without end (a construction line): its extent is only its base point, and it sizes no
// block.
inline constexpr uint32_t kDbClassUnbounded = 1u << 11;

// Everything the database knows of an entity class, registered under its type code.
struct DbEntityClass {
    DbEntityMaker make = nullptr;
    // Runs once the new entity is in its block and stamped: the current style when applyStyle
    // is set (the file reader passes false, since it overwrites every field), the drawing's
    // defaults for the class; null when the class needs nothing.
    void (*init)(ZvDbEntity& entity, bool applyStyle) = nullptr;
    DbNewMute initMute = DbNewMute::None;
    // The kinds of block the class may be made in; any other gives no entity.
    uint8_t blockKinds = kDbInAnyBlock;
    // kDbClass* bits.
    uint32_t caps = 0;
    // For a class that meets others (a curve): the value it hands to the intersections
    // (db_intersect.h), false when it has none. Null: the class takes no part.
    bool (*interShape)(const ZvDbEntity& entity, CGeInterShape& shape, CGePolyline& outline) = nullptr;
    // Undo and redo of a class property (one that is no common one). Null stands for the table
    // restorer as well: no class makes undo of its properties do nothing.
    DbUndoPropApplier restore = dbRestoreTableProp;
    // The entity's angle (ZvDbEntity::GetAngle) for the classes that have one; null for none.
    bool (*angle)(const ZvDbEntity& entity, double& out) = nullptr;
    // For a class with a list of vertices (the polyline): how many it has and whether the
    // outline closes back to the first; null for the others.
    void (*vertexList)(const ZvDbEntity& entity, int32_t& count, bool& closed) = nullptr;
    // For a class a shape takes as a member: maps the member's points through the list of
    // transforms (yqApplyTransforms) as the shape is placed. Null: shapes do not take the class.
    void (*shapeTransform)(ZvDbEntity& member, const CYqList& transforms) = nullptr;
    // The piece this class makes for an explode; only the class's own maker is set.
    DbExplodePieces pieces{};
    // Runs for each entity of the class once a drawing is read and its records are bound (a
    // class whose entity reads an outside file again); null for none.
    void (*afterLoad)(ZvDbEntity& entity) = nullptr;
    // For a class whose entities refer to other entities of their block (an associative hatch its
    // boundary), always by identifier, never by address: an entity it may refer to was erased,
    // restored or changed, and the entity follows it (true when it refers to it; one erased is let
    // go of); whether it refers to the other; and, once a drawing is read, it finds what it refers
    // to again (false: something is gone, and the entity is deleted). One that is freed is simply
    // not found again. Null for a class that refers to none.
    bool (*followReference)(ZvDbEntity& entity, const ZvDbEntity& changed) = nullptr;
    bool (*refersTo)(const ZvDbEntity& entity, const ZvDbEntity& other) = nullptr;
    bool (*resolveReferences)(ZvDbEntity& entity) = nullptr;
    // The class's sample, for the checks that run over every class: an entity of the class with
    // content (an extent that is more than a point, or its base point for a class that reaches
    // without end) made in the block, which is of a kind the class is made in, and updated. It may
    // add what the entity shows or refers to (a block, a boundary), and write the outside data it
    // reads (a points file, a referenced drawing) into `folder`, an existing folder of its own.
    // Null only while a class is being written: the checks fail for it.
    DbSampleMaker makeSample = nullptr;

    bool Has(uint32_t cap) const { return (caps & cap) != 0; }
};

// Registers the class of a type code (a class without maker removes it); returns the one
// registered before.
DbEntityClass dbSetEntityClass(uint16_t typeCode, const DbEntityClass& entityClass);
// The class registered for a code, or null.
const DbEntityClass* dbFindEntityClass(uint16_t typeCode);
// The maker of host-defined entities; returns the one set before. The drawing-file reader sets
// it while it reads (DbCustomEntitiesScope).
DbCustomEntityMaker dbSetCustomEntityMaker(DbCustomEntityMaker maker);

// The explode pieces of the registered classes, each class's own maker taken from its record.
DbExplodePieces dbExplodePieces();
// The sample of the class registered for the code (DbEntityClass::makeSample) in the block; null
// for a code of no class or a class without sample.
ZvDbEntity* dbMakeSample(uint16_t typeCode, ZvDbBlock& block, std::u16string_view folder);
// Whether the class registered for the code has the capability; false for a code of no class.
bool dbClassHas(uint16_t typeCode, uint32_t cap);

// dbClassHas for one capability over a run of entities, which mostly repeat their type code: the
// answer for the code asked last is kept. For passes that register no class while they run.
class DbClassHasMemo {
public:
    explicit DbClassHasMemo(uint32_t capability) : cap(capability) {}
    bool operator()(uint16_t typeCode)
    {
        if (!asked || typeCode != lastCode) {
            lastCode = typeCode;
            lastAnswer = dbClassHas(typeCode, cap);
            asked = true;
        }
        return lastAnswer;
    }

private:
    uint32_t cap;
    uint16_t lastCode = 0;
    bool lastAnswer = false;
    bool asked = false;
};

// Item tags of a regeneration under the explode switches (DbState::explodeToArcs and
// explodeToCircles): an arc carried whole, its vertices the centre, (radius, 0) and (start angle,
// sweep); a circle, its vertices the centre and (radius, 0).
inline constexpr int32_t kDbItemTagArc = 335;
inline constexpr int32_t kDbItemTagCircle = 336;

// Switches host events off for the length of a scope and puts the switch back as it was.
class DbEventsOff {
public:
    DbEventsOff();
    ~DbEventsOff() { Restore(); }
    DbEventsOff(const DbEventsOff&) = delete;
    DbEventsOff& operator=(const DbEventsOff&) = delete;
    // Puts the switch back now; the scope's end then does nothing.
    void Restore();

private:
    bool was;
    bool restored = false;
};

// Switches a drawing's undo recording off for the length of a scope and puts it back.
class DbUndoOff {
public:
    explicit DbUndoOff(ZvDbDrawing& drawing);
    ~DbUndoOff();
    DbUndoOff(const DbUndoOff&) = delete;
    DbUndoOff& operator=(const DbUndoOff&) = delete;

private:
    ZvDbDrawing& drawing;
    bool was = false;
};
