// CUndoManager: groups, the recorders and the walks of undo and redo.
#include "engine/database/db_undo.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"

#include <algorithm>

namespace {
// Collects ids in list order, so a record refers to its entities without holding pointers that
// could outlive them.
std::vector<uint64_t> IdsOf(const CYqList& list)
{
    std::vector<uint64_t> ids;
    for (const CYqObject* item = list.First(); item; item = item->Next())
        ids.push_back(item->id);
    return ids;
}

// Null for an entity that is not a polyline; the recorders test for it.
ZvUndoPolyline* AsPolyline(ZvDbEntity& entity)
{
    return dynamic_cast<ZvUndoPolyline*>(&entity);
}
} // namespace

CUndoEntPropVar::CUndoEntPropVar(ZvDbEntity* subject, int32_t property, UndoValue before, UndoValue after,
                                 int32_t vertexIndex)
    : CUndoEntityRecord(kUndoEntProp, subject), propId(property), oldValue(std::move(before)), newValue(std::move(after)),
      index(vertexIndex)
{
    // The type of the old value alone marks the record as a text change.
    if (std::holds_alternative<std::u16string>(oldValue))
        family = 1;
}

CUndoSelEdit::CUndoSelEdit(int32_t what, const CYqList& list)
    : CYqObject(0, kUndoSelEdit, 0), subKind(what), entityIds(IdsOf(list))
{
}

// Begin is called before an entity is edited and Finish after it, one pair at a time. The bytes of
// all entities lie end to end in two buffers of equal layout, and the offsets mark the borders:
// snapshots of 40 and 24 bytes give 0, 40, 64.
void ZvUndoShots::Begin(const ZvDbEntity& entity)
{
    if (offsets.empty())
        offsets.push_back(0);
    const size_t size = static_cast<size_t>(std::max(entity.GetSnapshotSize(), 0));
    const size_t at = before.size();
    before.resize(at + size);
    // A failed snapshot takes its room back, so Finish sees a size of zero for this entity.
    if (size > 0 && !entity.SaveSnapshot(std::span<uint8_t>(before.data() + at, size)))
        before.resize(at);
}

void ZvUndoShots::Finish(const ZvDbEntity& entity)
{
    // The second buffer still ends where the first one ended before Begin, so the difference in
    // length is this entity's size.
    const size_t at = after.size();
    const size_t size = before.size() - at;
    after.resize(before.size());
    // A class whose snapshot changed size, or failed, keeps no snapshot for this entity.
    if (size > 0 && (static_cast<size_t>(std::max(entity.GetSnapshotSize(), 0)) != size ||
                     !entity.SaveSnapshot(std::span<uint8_t>(after.data() + at, size)))) {
        // Both buffers are cut to the same length, or the offsets would no longer fit both.
        before.resize(at);
        after.resize(at);
    }
    // Added even when no bytes were kept: the entity then has an empty range, and the ranges stay
    // in step with the entities.
    offsets.push_back(before.size());
}

CUndoSelCopy::CUndoSelCopy(const CYqList& copies) : CYqObject(0, kUndoSelCopy, 0), entityIds(IdsOf(copies)) {}

CUndoSelAlign::CUndoSelAlign(const CYqList& moves) : CYqObject(0, kUndoSelAlign, 0)
{
    for (const CYqObject* item = moves.First(); item; item = item->Next()) {
        const auto* move = dynamic_cast<const CUndoEntMove*>(item);
        entityIds.push_back(item->id);
        // An item that is not a move gets a zero vector, which keeps the ids and vectors paired by
        // index.
        vectors.push_back(move ? CGePoint{move->dx, move->dy} : CGePoint{0.0, 0.0});
    }
}

CUndoJoin::CUndoJoin(int32_t joinMode, const CYqList& list)
    : CYqObject(0, kUndoJoin, 0), mode(joinMode), entityIds(IdsOf(list))
{
}

// Groups.

void CUndoManager::BeginGroup()
{
    // A host procedure called while undo or redo runs must not cut the list being walked.
    if (applying)
        return;
    // An inner group joins the outer one, and only the outermost EndGroup closes the step.
    if (recording) {
        ++nesting;
        return;
    }
    // A position means that groups from there on were undone. A new edit makes them impossible to
    // redo, so they are marked with id 0, the sign of an uncommitted record, and deleted.
    if (position) {
        for (CYqObject* r = position; r; r = r->Next())
            r->id = 0;
        DeleteUncommitted();
        // The record it pointed to has just been deleted.
        position = nullptr;
    }
    // Records appended outside a group can be left at the end. They are removed first, and if the
    // list still does not end with an end mark, no group is opened.
    if (records.Last() && records.Last()->kind != kUndoEnd) {
        DeleteUncommitted();
        if (records.Last() && records.Last()->kind != kUndoEnd)
            return;
    }
    recording = true;
    nesting = 0;
    static_cast<void>(records.Append(std::make_unique<CYqObject>(0, kUndoBegin, 0)));
}

void CUndoManager::EndGroup()
{
    if (!recording)
        return;
    // Only the outermost call goes on; an inner one just counts down.
    if (nesting > 0) {
        --nesting;
        return;
    }
    recording = false;
    position = nullptr;
    // A group that recorded nothing leaves no step: Undo would seem to do nothing.
    if (records.Last() && records.Last()->kind == kUndoBegin) {
        records.DeleteLast();
        return;
    }
    // The end mark is added before the loop so that it is committed with the rest.
    static_cast<void>(records.Append(std::make_unique<CYqObject>(0, kUndoEnd, 0)));
    // Walks back only to the last record already committed, so just the new group is marked with
    // 1.
    for (CYqObject* r = records.Last(); r && r->id != 1; r = r->Previous())
        r->id = 1;
}

// Closes the group, undoes it and then deletes it, so that its changes are gone and Redo cannot
// bring them back. An inner call only steps out of its level and takes nothing back.
void CUndoManager::EndGroupTakingBack(ZvDbBlock& shown)
{
    if (!recording)
        return;
    if (nesting > 0) {
        --nesting;
        return;
    }
    const size_t before = records.Count();
    EndGroup();
    // A begin mark with three records counts 4, and the end mark makes it 5. An empty group drops
    // from 1 to 0 instead, and without this test Undo would take back the step before it.
    if (records.Count() <= before || !Undo(shown))
        return;
    // Undo has left the position at this group's begin mark, so everything from there to the end
    // of the list is the group itself.
    for (CYqObject* r = position; r; r = r->Next())
        r->id = 0;
    DeleteUncommitted();
    position = nullptr;
}

// Returns the former state so that a caller can put it back.
bool CUndoManager::SetRecordingSwitch(bool on)
{
    const bool previous = recordingOn;
    recordingOn = on;
    return previous;
}

void CUndoManager::DeleteUncommitted()
{
    CYqObject* r = records.First();
    while (r) {
        // Taken before the record may be deleted, since the link goes with it.
        CYqObject* following = r->Next();
        if (r->id == 0) {
            // The index by entity holds plain pointers to records. One left behind would make
            // ForgetEntity write to a deleted record.
            if (auto* ref = dynamic_cast<CUndoEntityRecord*>(r); ref && ref->entity) {
                const auto found = byEntity.find(ref->entity);
                if (found != byEntity.end()) {
                    std::erase(found->second, ref);
                    if (found->second.empty())
                        byEntity.erase(found);
                }
            }
            records.Delete(r);
        }
        r = following;
    }
}

// The list owns the record, and the index only points to it. During undo or redo the record is
// dropped, so changes made by the walk itself do not add to the list being walked.
void CUndoManager::Append(std::unique_ptr<CYqObject> record)
{
    if (applying)
        return;
    CYqObject* const appended = records.Append(std::move(record));
    if (auto* ref = dynamic_cast<CUndoEntityRecord*>(appended); ref && ref->entity)
        byEntity[ref->entity].push_back(ref);
}

void CUndoManager::Clear()
{
    // Emptied along with the list, because its pointers lead to the records deleted next.
    byEntity.clear();
    records.Clear();
    position = nullptr;
    recording = false;
    nesting = 0;
}

// To be called before the entity goes away. Its records stay in their groups with a null entity,
// so the steps keep their order and marks.
void CUndoManager::ForgetEntity(const ZvDbEntity& entity)
{
    const auto found = byEntity.find(&entity);
    if (found == byEntity.end())
        return;
    for (CUndoEntityRecord* ref : found->second)
        ref->entity = nullptr;
    byEntity.erase(found);
}

// Recorders.

void CUndoManager::AddDrwVarInt(int32_t propId, int32_t oldValue, int32_t newValue)
{
    Append(std::make_unique<CUndoDrwPropVar>(propId, oldValue, newValue));
}

void CUndoManager::AddDrwVarDouble(double oldValue, double newValue)
{
    // The only drawing variable recorded as a real number here, so the property id is fixed.
    Append(std::make_unique<CUndoDrwPropVar>(kDrwPropLwScale, oldValue, newValue));
}

void CUndoManager::AddEntity(ZvDbEntity& entity)
{
    Append(std::make_unique<CUndoAddEntity>(&entity));
}

void CUndoManager::AddEntPropBool(ZvDbEntity& entity, int32_t propId, bool oldValue, bool newValue)
{
    Append(std::make_unique<CUndoEntPropVar>(&entity, propId, oldValue, newValue));
}

void CUndoManager::AddEntPropInt(ZvDbEntity& entity, int32_t propId, int32_t oldValue, int32_t newValue)
{
    Append(std::make_unique<CUndoEntPropVar>(&entity, propId, oldValue, newValue));
}

void CUndoManager::AddEntPropIds(ZvDbEntity& entity, int32_t propId, uint64_t oldId, uint64_t newId)
{
    Append(std::make_unique<CUndoEntPropVar>(&entity, propId, oldId, newId));
}

void CUndoManager::AddEntPropDouble(ZvDbEntity& entity, int32_t propId, int32_t index, double oldValue,
                                    double newValue)
{
    Append(std::make_unique<CUndoEntPropVar>(&entity, propId, oldValue, newValue, index));
}

void CUndoManager::AddEntPropStr(ZvDbEntity& entity, int32_t propId, std::u16string_view oldText,
                                 std::u16string_view newText)
{
    Append(std::make_unique<CUndoEntPropVar>(&entity, propId, std::u16string(oldText), std::u16string(newText)));
}

// An added or deleted vertex: the record keeps the whole vertex, or no number when there is none.
void CUndoManager::AddPlineVerWhole(ZvDbEntity& polyline, int32_t kind, int32_t number)
{
    auto record = std::make_unique<CUndoPlineVer>(&polyline, kind, number);
    if (const ZvUndoPolyline* pl = AsPolyline(polyline)) {
        // The vertex is copied from the polyline as it is now, so an added vertex is recorded
        // after it is put in and a deleted one before it is taken out.
        const auto vertices = pl->GetUndoVertices();
        if (number >= 0 && static_cast<size_t>(number) < vertices.size())
            record->vertex = vertices[static_cast<size_t>(number)];
        else
            record->number = -1;
    }
    Append(std::move(record));
}

void CUndoManager::AddPlineVerAdd(ZvDbEntity& polyline, int32_t number)
{
    AddPlineVerWhole(polyline, kUndoVerAdded, number);
}

void CUndoManager::AddPlineVerDel(ZvDbEntity& polyline, int32_t number)
{
    AddPlineVerWhole(polyline, kUndoVerDeleted, number);
}

void CUndoManager::AddPlineVerStart(ZvDbEntity& polyline, int32_t number)
{
    auto record = std::make_unique<CUndoPlineVer>(&polyline, kUndoVerStart, number);
    if (const ZvUndoPolyline* pl = AsPolyline(polyline)) {
        const auto vertices = pl->GetUndoVertices();
        record->count = static_cast<int32_t>(vertices.size());
        // A number in range also proves that the list is not empty, which front() needs.
        if (number >= 0 && static_cast<size_t>(number) < vertices.size()) {
            record->vertex = vertices[static_cast<size_t>(number)];
            record->firstPoint = vertices.front().point;
        } else {
            record->number = -1;
        }
    }
    Append(std::move(record));
}

void CUndoManager::AddPlineReversed(ZvDbEntity& polyline)
{
    // Reversing twice gives the first order again, so no vertices need to be kept.
    Append(std::make_unique<CUndoPlineVer>(&polyline, kUndoVerReversed, 0));
}

// The caller passes the vertices from before the change and calls this after it, as the new ones
// are read here.
void CUndoManager::AddPlineReduce(ZvDbEntity& polyline, std::vector<ZvUndoVertex> oldVertices)
{
    std::vector<ZvUndoVertex> now;
    if (const ZvUndoPolyline* pl = AsPolyline(polyline))
        now = pl->GetUndoVertices();
    Append(std::make_unique<CUndoPlineReduce>(&polyline, std::move(oldVertices), std::move(now)));
}

void CUndoManager::AddPlineValues(ZvDbEntity& polyline, const ZvUndoPlineValues& oldValues,
                                  std::vector<ZvUndoVertex> oldVertices)
{
    std::vector<ZvUndoVertex> now;
    ZvUndoPlineValues nowValues;
    if (const ZvUndoPolyline* pl = AsPolyline(polyline)) {
        now = pl->GetUndoVertices();
        // The new values are read from the polyline as it stands, so this too is called after the
        // change.
        nowValues = pl->GetUndoValues();
    }
    auto record = std::make_unique<CUndoPlineReduce>(&polyline, std::move(oldVertices), std::move(now));
    record->hasValues = true;
    record->oldValues = oldValues;
    record->newValues = nowValues;
    Append(std::move(record));
}

void CUndoManager::AddSelErase(const CYqList& list)
{
    Append(std::make_unique<CUndoSelEdit>(kUndoSelErase, list));
}

void CUndoManager::AddSelMove(const CGePoint& vector, const CYqList& list, ZvUndoShots shots)
{
    auto record = std::make_unique<CUndoSelEdit>(kUndoSelMove, list);
    record->shots = std::move(shots);
    // The meaning of the parameters depends on the kind: a move keeps its vector in the first two,
    // a rotation or a scaling its centre or base point there with the angle or factor in the
    // value, and a mirroring its two axis points in all four.
    record->params[0] = vector.x;
    record->params[1] = vector.y;
    Append(std::move(record));
}

void CUndoManager::AddSelRotate(double angle, const CGePoint& centre, const CYqList& list, ZvUndoShots shots)
{
    auto record = std::make_unique<CUndoSelEdit>(kUndoSelRotate, list);
    record->shots = std::move(shots);
    record->params[0] = centre.x;
    record->params[1] = centre.y;
    record->value = angle;
    Append(std::move(record));
}

void CUndoManager::AddSelScale(double factor, const CGePoint& base, const CYqList& list, ZvUndoShots shots)
{
    auto record = std::make_unique<CUndoSelEdit>(kUndoSelScale, list);
    record->shots = std::move(shots);
    record->params[0] = base.x;
    record->params[1] = base.y;
    record->value = factor;
    Append(std::move(record));
}

void CUndoManager::AddSelMirror(const CGePoint& p1, const CGePoint& p2, const CYqList& list, ZvUndoShots shots)
{
    auto record = std::make_unique<CUndoSelEdit>(kUndoSelMirror, list);
    record->shots = std::move(shots);
    record->params[0] = p1.x;
    record->params[1] = p1.y;
    record->params[2] = p2.x;
    record->params[3] = p2.y;
    Append(std::move(record));
}

void CUndoManager::AddSelCopy(const CYqList& copies)
{
    Append(std::make_unique<CUndoSelCopy>(copies));
}

void CUndoManager::AddSelAlign(const CYqList& moves, ZvUndoShots shots)
{
    auto record = std::make_unique<CUndoSelAlign>(moves);
    record->shots = std::move(shots);
    Append(std::move(record));
}

void CUndoManager::AddOrder(std::vector<uint64_t> before, std::vector<uint64_t> after)
{
    Append(std::make_unique<CUndoOrder>(std::move(before), std::move(after)));
}

void CUndoManager::AddBlockBase(const ZvDbBlock& changed, const CGePoint& before, const CGePoint& after)
{
    // The block is kept by its id, not by pointer.
    Append(std::make_unique<CUndoBlockBase>(changed.id, before, after));
}

void CUndoManager::AddRecords(std::vector<ZvUndoRecordState> states, std::vector<ZvUndoCurrentRecord> currents)
{
    Append(std::make_unique<CUndoRecords>(std::move(states), std::move(currents)));
}

void CUndoManager::AddExplode(std::vector<uint64_t> idList)
{
    Append(std::make_unique<CUndoExplode>(std::move(idList)));
}

void CUndoManager::AddJoin(const CYqList& list, int32_t mode)
{
    Append(std::make_unique<CUndoJoin>(mode, list));
}

void CUndoManager::AddResizeImage(ZvDbEntity& imageRef, const ZvUndoImageSize& oldSize)
{
    // An entity without the image interface records the old size on both sides.
    ZvUndoImageSize now = oldSize;
    if (const auto* image = dynamic_cast<const ZvUndoImageRef*>(&imageRef))
        now = image->GetUndoSize();
    Append(std::make_unique<CUndoResizeImage>(&imageRef, oldSize, now));
}

// Called after the change with the bytes from before it. Snapshots of different size cannot stand
// for each other, so in that case nothing is recorded.
void CUndoManager::AddEntGeometry(ZvDbEntity& entity, std::vector<uint8_t> oldBytes)
{
    std::vector<uint8_t> now(static_cast<size_t>(std::max(entity.GetSnapshotSize(), 0)));
    if (now.size() != oldBytes.size() || !entity.SaveSnapshot(now))
        return;
    Append(std::make_unique<CUndoEntBytes>(kUndoEntGeometry, &entity, std::move(oldBytes), std::move(now)));
}

void CUndoManager::AddLayerOverrides(ZvDbEntity& viewport, std::vector<uint8_t> oldBytes)
{
    const auto* overrides = dynamic_cast<const ZvUndoLayerOverrides*>(&viewport);
    if (!overrides)
        return;
    std::vector<uint8_t> now = overrides->GetUndoOverrides();
    // Equal bytes leave no record, so a group with no other change is dropped by EndGroup.
    if (now != oldBytes)
        Append(std::make_unique<CUndoEntBytes>(kUndoLayerOverrides, &viewport, std::move(oldBytes), std::move(now)));
}

// Undo and redo.

bool CUndoManager::Undo(ZvDbBlock& shown)
{
    if (applying)
        return false;
    // Without a position the walk starts from the newest group, otherwise from the one before the
    // last undone. With groups A and B, the first call stops at the begin mark of B, the second
    // starts at the end mark of A, and a third finds nothing before A and returns false.
    CYqObject* start = position ? position->Previous() : records.Last();
    // A group still open has no end mark yet, so it cannot be undone.
    if (!start || start->kind != kUndoEnd)
        return false;
    block = &shown;
    // While this is set, BeginGroup, Append, Undo and Redo refuse to work, which protects the list
    // from calls made by the changes being applied.
    applying = true;
    // Records are taken newest first, since a later change may rest on an earlier one.
    for (CYqObject* r = start->Previous(); r; r = r->Previous()) {
        if (r->kind == kUndoBegin) {
            position = r;
            break;
        }
        Apply(*r, false);
    }
    applying = false;
    block = nullptr;
    return true;
}

bool CUndoManager::Redo(ZvDbBlock& shown)
{
    if (applying)
        return false;
    // No position means that nothing is undone, or that all of it has been redone.
    if (!position)
        return false;
    block = &shown;
    applying = true;
    // The position is the begin mark of the group to redo, whose records are applied in the order
    // they were made.
    for (CYqObject* r = position->Next(); r; r = r->Next()) {
        if (r->kind == kUndoEnd) {
            // This is the begin mark of the next undone group, or null after the newest one; Undo
            // then starts from the end of the list again.
            position = r->Next();
            break;
        }
        Apply(*r, true);
    }
    applying = false;
    block = nullptr;
    return true;
}
