// CUndoManager: putting back what each kind of undo record names, with the old values for undo
// and the new ones for redo.
#include "engine/database/db_undo.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_state.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>

namespace {
// Lineweights outside -3 to 32500 are not put back by ApplyEntProp; both ends of the range are
// accepted.
inline constexpr int32_t kUndoLineweightMin = -3;
inline constexpr int32_t kUndoLineweightMax = 32500;

// Gives a pointer into the variant, or null when it holds another type, so the readers below can
// try types in turn without an exception. The pointer is valid only while the record's value stays
// unchanged.
template <class T> const T* ValueAs(const UndoValue& value)
{
    return std::get_if<T>(&value);
}

// Reads an integer, or a boolean as 1 or 0. Nothing else is converted: a real of 2.5 gives 0, not
// 2, and so does a text or an identifier.
int32_t IntOf(const UndoValue& value)
{
    if (const auto* i = ValueAs<int32_t>(value))
        return *i;
    if (const auto* b = ValueAs<bool>(value))
        return *b ? 1 : 0;
    return 0;
}

// A value that is not a real goes through IntOf, so an integer 3 reads as 3.0 and a text as 0.0.
double RealOf(const UndoValue& value)
{
    if (const auto* d = ValueAs<double>(value))
        return *d;
    return IntOf(value);
}

bool BoolOf(const UndoValue& value)
{
    return IntOf(value) != 0;
}

// Gives 0 when the value holds no identifier; ApplyEntProp takes 0 as "no filling".
uint64_t IdOf(const UndoValue& value)
{
    const auto* id = ValueAs<uint64_t>(value);
    return id ? *id : 0;
}

// The property's change as its setter reports it, from the value it had to the one put back.
void ReportEntProp(ZvDbDrawing& drawing, ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    // Undo runs the change backwards, so the recorded new value is the one the entity is leaving
    // and the old value is the one it gets.
    const UndoValue& from = redo ? record.oldValue : record.newValue;
    const UndoValue& to = redo ? record.newValue : record.oldValue;
    // The type of the value put back chooses the host call; the value left behind is converted to
    // that type. Text is tested apart because the numeric readers would turn it into 0.
    if (const auto* text = std::get_if<std::u16string>(&to)) {
        // When the value left behind was not a text, the host is told of an empty one.
        const auto* was = std::get_if<std::u16string>(&from);
        drawing.OnEntPropStr(entity, record.propId, was ? *was : std::u16string(), *text);
    } else if (std::holds_alternative<uint64_t>(to))
        drawing.OnEntPropIds(entity, record.propId, IdOf(from), IdOf(to));
    else if (std::holds_alternative<double>(to))
        drawing.OnEntPropDouble(entity, record.propId, record.index, RealOf(from), RealOf(to));
    else if (std::holds_alternative<bool>(to))
        drawing.OnEntPropBool(entity, record.propId, BoolOf(from), BoolOf(to));
    else
        drawing.OnEntPropInt(entity, record.propId, IntOf(from), IntOf(to));
}

// Null both for a null entity, as when the freeing hook has cleared the reference, and for an
// entity that is not a ZvUndoPolyline, so callers need one test only.
ZvUndoPolyline* UndoApplyAsPolyline(ZvDbEntity* entity)
{
    return entity ? dynamic_cast<ZvUndoPolyline*>(entity) : nullptr;
}

// Inserts before the vertex now at that number, which gives the new vertex that number. A number
// at or past the end, or a negative one, appends instead: with 4 vertices, 4 puts the vertex last,
// which is how a deleted last vertex comes back.
void InsertVertex(std::vector<ZvUndoVertex>& vertices, int32_t number, const ZvUndoVertex& vertex)
{
    if (number >= 0 && static_cast<size_t>(number) < vertices.size())
        vertices.insert(vertices.begin() + number, vertex);
    else
        vertices.push_back(vertex);
}

// Puts back the entity's snapshot of the record; false when it keeps none for this entity.
bool RestoreShot(ZvDbEntity& entity, const ZvUndoShots& shots, size_t i, bool redo)
{
    if (!shots.Has(i))
        return false;
    // Both snapshots are cut by the same offsets, so an entity's bytes have the same place and
    // length before and after the edit. With offsets 0, 40, 40, 100 entity 0 owns bytes 0 to 39,
    // entity 1 has no snapshot and entity 2 owns 40 to 99.
    const std::vector<uint8_t>& bytes = redo ? shots.after : shots.before;
    const size_t from = shots.offsets[i];
    const size_t size = shots.offsets[i + 1] - from;
    // A span that runs past the stored bytes counts as no snapshot, and the caller falls back to
    // the inverse transform.
    if (shots.offsets[i + 1] > bytes.size())
        return false;
    return entity.RestoreSnapshot(std::span<const uint8_t>(bytes.data() + from, size));
}

// A number outside the list erases nothing, unlike InsertVertex, which then appends.
void EraseVertex(std::vector<ZvUndoVertex>& vertices, int32_t number)
{
    if (number >= 0 && static_cast<size_t>(number) < vertices.size())
        vertices.erase(vertices.begin() + number);
}
} // namespace

// Looks only in the block of the running undo or redo. With no block set, or an identifier not
// found there, it gives null, and the appliers skip that entity and go on with the rest.
ZvDbEntity* CUndoManager::Find(uint64_t entityId) const
{
    return block ? block->FindEntityById(entityId) : nullptr;
}

void CUndoManager::UpdateExtents()
{
    if (block)
        block->UpdateExtents();
}

// Puts back one record by handing it to the applier of its kind. The casts are static, so a
// record's kind must match its class; kinds 22 and 26 share CUndoEntBytes and differ only in the
// applier.
void CUndoManager::Apply(CYqObject& record, bool redo)
{
    switch (record.kind) {
    case kUndoDrwProp:
        ApplyDrwProp(static_cast<const CUndoDrwPropVar&>(record), redo);
        break;
    case kUndoEntProp:
        ApplyEntProp(static_cast<CUndoEntPropVar&>(record), redo);
        break;
    case kUndoAddEntity:
        // Undoing an addition only marks the entity deleted. The object stays alive, so redo can
        // clear the mark on the same entity and later records that refer to it still work.
        if (redo) {
            ApplyAddEntity(static_cast<CUndoAddEntity&>(record));
        } else if (ZvDbEntity* e = static_cast<CUndoAddEntity&>(record).entity) {
            e->SetDeleted(true);
            if (e->Block())
                e->Block()->UpdateExtents();
        }
        break;
    case kUndoPlineVer:
        ApplyPlineVer(static_cast<CUndoPlineVer&>(record), redo);
        break;
    case kUndoPlineReduce:
        ApplyPlineReduce(static_cast<CUndoPlineReduce&>(record), redo);
        break;
    case kUndoSelEdit:
        ApplySelEdit(static_cast<CUndoSelEdit&>(record), redo);
        break;
    case kUndoSelCopy:
        ApplySelCopy(static_cast<CUndoSelCopy&>(record), redo);
        break;
    case kUndoSelAlign:
        ApplySelAlign(static_cast<CUndoSelAlign&>(record), redo);
        break;
    case kUndoExplode:
        ApplyExplode(static_cast<CUndoExplode&>(record), redo);
        break;
    case kUndoJoin:
        ApplyJoin(static_cast<CUndoJoin&>(record), redo);
        break;
    case kUndoResizeImage:
        ApplyResizeImage(static_cast<CUndoResizeImage&>(record), redo);
        break;
    case kUndoEntGeometry:
        ApplyEntGeometry(static_cast<CUndoEntBytes&>(record), redo);
        break;
    case kUndoLayerOverrides:
        ApplyLayerOverrides(static_cast<CUndoEntBytes&>(record), redo);
        break;
    case kUndoRecords:
        dbApplyRecordStates(drawing, static_cast<const CUndoRecords&>(record), redo);
        break;
    case kUndoOrder:
        ApplyOrder(static_cast<CUndoOrder&>(record), redo);
        break;
    case kUndoBlockBase:
        ApplyBlockBase(static_cast<const CUndoBlockBase&>(record), redo);
        break;
    // Begin and end markers land here and change nothing.
    default:
        break;
    }
}

// Each drawing variable that reports its changes is put back through its own setter, which
// refuses values out of its range.
void CUndoManager::ApplyDrwProp(const CUndoDrwPropVar& record, bool redo)
{
    // The variant must hold the type the property expects, an integer for the mode and the
    // default, a real for the scale; with the other type the property is left as it is.
    const auto& value = redo ? record.newValue : record.oldValue;
    const auto* asInt = std::get_if<int32_t>(&value);
    const auto* asReal = std::get_if<double>(&value);
    switch (record.propId) {
    case kDrwPropLwMode:
        if (asInt)
            drawing.SetLwMode(*asInt);
        break;
    case kDrwPropLwDefault:
        if (asInt)
            drawing.SetLwDefault(*asInt);
        break;
    case kDrwPropLwScale:
        if (asReal)
            drawing.SetLwScale(*asReal);
        break;
    default:
        break;
    }
}

// Common properties are put back through the entity's own setters and return at once. The rest
// break out of the switch to the class's restorer, followed by the update, the extents and the
// report to the host.
void CUndoManager::ApplyEntProp(CUndoEntPropVar& record, bool redo)
{
    // The reference is null once the entity has been freed; the record then does nothing.
    ZvDbEntity* e = record.entity;
    if (!e)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    ZvDbDrawing* drw = e->GetDrawing();
    switch (record.propId) {
    case kEntPropKey:
        e->StoreKey(IntOf(value));
        return;
    case kEntPropColor:
        e->SetColor(static_cast<uint32_t>(IntOf(value)));
        return;
    case kEntPropFilling:
        if (drw) {
            const uint64_t id = IdOf(value);
            // Identifier 0 means the entity had no filling, so it is cleared. An identifier no
            // longer in the table leaves the present filling in place rather than clearing it.
            if (id == 0)
                e->SetFilling(nullptr);
            else if (ZvDbTableRecord* r = drw->Fillings().FindById(id))
                e->SetFilling(static_cast<ZvDbFilling*>(r));
        }
        return;
    case kEntPropFillColor:
        e->SetFillColor(static_cast<uint32_t>(IntOf(value)));
        return;
    case kEntPropFillAlpha:
        e->SetFillAlpha(IntOf(value));
        return;
    case kEntPropLayer:
        // A layer is looked up by identifier at this moment, not kept as a pointer in the record;
        // when the table no longer has it, the entity stays on its present layer. Linetypes work
        // the same way.
        if (drw)
            if (ZvDbTableRecord* r = drw->Layers().FindById(IdOf(value)))
                e->StoreLayer(static_cast<ZvDbLayer*>(r));
        return;
    case kEntPropLinetype:
        if (drw)
            if (ZvDbTableRecord* r = drw->Linetypes().FindById(IdOf(value)))
                e->StoreLinetype(static_cast<ZvDbLinetype*>(r));
        return;
    case kEntPropLtScale:
        e->SetLtScale(RealOf(value));
        return;
    case kEntPropLineweight:
        if (const int32_t lw = IntOf(value); lw >= kUndoLineweightMin && lw <= kUndoLineweightMax)
            e->StoreLineweight(lw);
        return;
    case kEntPropHidden:
        e->SetHidden(BoolOf(value));
        return;
    case kEntPropDeleted:
        // Regenerated once back: what it shows may have changed while it was deleted.
        if (e->SetDeleted(BoolOf(value)) && !e->IsDeleted()) {
            e->Update();
            UpdateExtents();
        }
        return;
    case kEntPropZ:
        e->SetElevation(RealOf(value));
        return;
    default:
        break;
    }
    // A class that names no restorer of its own is restored through its property table.
    const DbEntityClass* entityClass = dbFindEntityClass(e->TypeCode());
    // Three cases: a class with its own restorer uses that, while a class without one and a type
    // code with no registered class both use the table restorer.
    const DbUndoPropApplier restore = entityClass && entityClass->restore ? entityClass->restore : dbRestoreTableProp;
    restore(*e, record, redo);
    e->Update();
    UpdateExtents();
    // The restorers store silently: the host hears of the value put back as it heard of the edit.
    if (drw)
        ReportEntProp(*drw, *e, record, redo);
}

// The redo half only; the undo half is in Apply. It refreshes the extents of the entity's own
// block, which need not be the one undo runs in.
void CUndoManager::ApplyAddEntity(CUndoAddEntity& record)
{
    if (ZvDbEntity* e = record.entity) {
        e->SetDeleted(false);
        if (e->Block())
            e->Block()->UpdateExtents();
    }
}

// Works on a copy of the vertex list and writes the whole list back. Deleted and added are mirror
// images: undoing a deletion and redoing an addition both insert the kept vertex, and the other
// two cases erase it.
void CUndoManager::ApplyPlineVer(CUndoPlineVer& record, bool redo)
{
    ZvUndoPolyline* pl = UndoApplyAsPolyline(record.entity);
    if (!pl)
        return;
    std::vector<ZvUndoVertex> vertices = pl->GetUndoVertices();
    switch (record.subKind) {
    case kUndoVerDeleted:
        if (redo)
            EraseVertex(vertices, record.number);
        else
            InsertVertex(vertices, record.number, record.vertex);
        pl->SetUndoVertices(vertices);
        break;
    case kUndoVerAdded:
        if (redo)
            InsertVertex(vertices, record.number, record.vertex);
        else
            EraseVertex(vertices, record.number);
        pl->SetUndoVertices(vertices);
        break;
    case kUndoVerReversed:
        // Reversing twice gives the first order again, so undo and redo make the same call. The
        // copied list is not written back here, as that would cancel the reversal.
        pl->ReverseVertices();
        break;
    case kUndoVerStart:
        // The change made the vertex at the number the first one: a turn of the vertex list.
        if (record.number > 0 && static_cast<int32_t>(vertices.size()) == record.count) {
            // With vertices A B C D E and number 2, redo turns the list at index 2 to C D E A B.
            // Undo turns that at index 5 - 2 = 3, which brings A back to the front.
            const auto middle = redo ? vertices.begin() + record.number : vertices.end() - record.number;
            std::rotate(vertices.begin(), middle, vertices.end());
            pl->SetUndoVertices(vertices);
        }
        break;
    default:
        break;
    }
    record.entity->Update();
    UpdateExtents();
}

void CUndoManager::ApplyPlineReduce(CUndoPlineReduce& record, bool redo)
{
    ZvUndoPolyline* pl = UndoApplyAsPolyline(record.entity);
    if (!pl)
        return;
    // The polyline's own values go in first, so that the recorded vertices, written after them,
    // are what remains.
    if (record.hasValues)
        pl->SetUndoValues(redo ? record.newValues : record.oldValues);
    pl->SetUndoVertices(redo ? record.newVertices : record.oldVertices);
    record.entity->Update();
    UpdateExtents();
}

// Each entity gets its snapshot back when the record has one; otherwise the edit is repeated for
// redo or inverted for undo. Entities not found are skipped, but the index still advances, so
// identifiers and snapshots stay paired.
void CUndoManager::ApplySelEdit(CUndoSelEdit& record, bool redo)
{
    const double* p = record.params;
    for (size_t i = 0; i < record.entityIds.size(); ++i) {
        ZvDbEntity* e = Find(record.entityIds[i]);
        if (!e)
            continue;
        // An erase changes only the deleted mark, so it never goes through the snapshots.
        if (record.subKind != kUndoSelErase && RestoreShot(*e, record.shots, i, redo)) {
            e->Update();
            continue;
        }
        switch (record.subKind) {
        case kUndoSelErase:
            e->SetDeleted(redo);
            continue;
        case kUndoSelMove:
            // Undo moves by the opposite vector, which may differ from the first coordinates in
            // the last bits; the snapshot path above avoids that.
            e->Move(redo ? CGePoint{p[0], p[1]} : CGePoint{-p[0], -p[1]});
            break;
        case kUndoSelRotate:
            e->Rotate({p[0], p[1]}, redo ? record.value : -record.value);
            break;
        case kUndoSelScale: {
            // A factor of 0 has no inverse, so the entity is left alone for redo as well.
            if (record.value == 0.0)
                continue;
            // Undo scales about the same centre by the reciprocal: a factor of 4 is undone with
            // 0.25.
            const double f = redo ? record.value : 1.0 / record.value;
            e->Scale({p[0], p[1]}, f, f);
            break;
        }
        case kUndoSelMirror:
            // A mirror is its own inverse, so the direction does not matter.
            e->Mirror({p[0], p[1]}, {p[2], p[3]});
            break;
        default:
            continue;
        }
        e->Update();
    }
    UpdateExtents();
}

// Copies are not destroyed by undo, only marked deleted, so redo shows the same entities again
// under the same identifiers.
void CUndoManager::ApplySelCopy(CUndoSelCopy& record, bool redo)
{
    for (const uint64_t id : record.entityIds)
        if (ZvDbEntity* e = Find(id))
            e->SetDeleted(!redo);
    UpdateExtents();
}

void CUndoManager::ApplySelAlign(CUndoSelAlign& record, bool redo)
{
    // Identifiers and vectors run in parallel, each entity with its own move; the loop ends with
    // the shorter list.
    for (size_t i = 0; i < record.entityIds.size() && i < record.vectors.size(); ++i) {
        ZvDbEntity* e = Find(record.entityIds[i]);
        if (!e)
            continue;
        const CGePoint& v = record.vectors[i];
        if (!RestoreShot(*e, record.shots, i, redo))
            e->Move(redo ? v : CGePoint{-v.x, -v.y});
        e->Update();
    }
    UpdateExtents();
}

// Reads the flat list with a small state machine, since counts and identifiers share one type. For
// 7, 2, 20, 21, 9, 0 undo brings back 7, reads a count of 2, deletes 20 and 21, then brings back
// 9, which had no pieces.
void CUndoManager::ApplyExplode(CUndoExplode& record, bool redo)
{
    enum class State { Entity, Count, Pieces };
    State state = State::Entity;
    uint64_t pieces = 0;
    for (const uint64_t value : record.entityIds) {
        switch (state) {
        case State::Entity:
            if (ZvDbEntity* e = Find(value))
                e->SetDeleted(redo);
            state = State::Count;
            break;
        case State::Count:
            pieces = value;
            // A count of 0 goes straight to the next entity. Entering Pieces with 0 would make the
            // decrement below wrap round and take all the rest for pieces.
            state = pieces > 0 ? State::Pieces : State::Entity;
            break;
        case State::Pieces:
            if (ZvDbEntity* e = Find(value))
                e->SetDeleted(!redo);
            // Counts down even when the piece was not found, or the following groups would be read
            // out of step.
            if (--pieces == 0)
                state = State::Entity;
            break;
        }
    }
}

// In mode one the first identifier is the joined entity and the others are those it replaced. In
// pair mode they alternate, made then replaced. Either way the made entity and the replaced ones
// get opposite deleted marks.
void CUndoManager::ApplyJoin(CUndoJoin& record, bool redo)
{
    const auto& ids = record.entityIds;
    if (record.mode == kUndoJoinOne) {
        for (size_t i = 0; i < ids.size(); ++i)
            if (ZvDbEntity* e = Find(ids[i]))
                e->SetDeleted(i == 0 ? !redo : redo);
    } else if (record.mode == kUndoJoinPairs) {
        // The bound needs a full pair, so an odd identifier at the end is ignored.
        for (size_t i = 0; i + 1 < ids.size(); i += 2) {
            if (ZvDbEntity* made = Find(ids[i]))
                made->SetDeleted(!redo);
            if (ZvDbEntity* replaced = Find(ids[i + 1]))
                replaced->SetDeleted(redo);
        }
    }
}

void CUndoManager::ApplyResizeImage(CUndoResizeImage& record, bool redo)
{
    // An entity that is gone or is not an image reference is left out. The sizes are recorded
    // whole, not as a ratio, so nothing is computed from the present size.
    if (auto* image = record.entity ? dynamic_cast<ZvUndoImageRef*>(record.entity) : nullptr)
        image->Resize(redo ? record.newSize : record.oldSize);
}

// Hands the block the complete identifier list for the wanted side, not a list of moves.
void CUndoManager::ApplyOrder(CUndoOrder& record, bool redo)
{
    if (block)
        block->ApplyOrder(redo ? record.after : record.before);
}

void CUndoManager::ApplyBlockBase(const CUndoBlockBase& record, bool redo)
{
    // The block is found by its record identifier in the drawing's table, so it may be another one
    // than the block undo runs in; when it is no longer there, nothing changes.
    if (auto* changed = static_cast<ZvDbBlock*>(drawing.Blocks().FindById(record.blockId)))
        changed->SetBasePoint(redo ? record.after : record.before);
}

void CUndoManager::ApplyLayerOverrides(CUndoEntBytes& record, bool redo)
{
    // The cast gives null for a cleared reference too, so the host is told nothing unless
    // overrides were really put back.
    auto* overrides = dynamic_cast<ZvUndoLayerOverrides*>(record.entity);
    if (!overrides)
        return;
    overrides->SetUndoOverrides(redo ? record.newBytes : record.oldBytes);
    // The host hears of it as it heard of the edit.
    drawing.OnLayersChanged(0);
}

void CUndoManager::ApplyEntGeometry(CUndoEntBytes& record, bool redo)
{
    if (!record.entity)
        return;
    // The entity is regenerated only when it accepted the snapshot; after a refusal no update
    // follows.
    if (record.entity->RestoreSnapshot(redo ? record.newBytes : record.oldBytes))
        record.entity->Update();
}
