// CUndoManager: the undo history of one drawing: groups of undo records between begin and end
// markers, the recorders that append them, and undo and redo of whole groups.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/database/db_record_edit.h"
#include "engine/database/db_undo_records.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <string_view>
#include <vector>

class ZvDbBlock;
class ZvDbDrawing;
class ZvDbEntity;

class CUndoManager {
public:
    explicit CUndoManager(ZvDbDrawing& owner) : drawing(owner) {}
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // Opens a group. Inside an open group it opens a nested one: the records join the outer
    // group, which stays the one step that undo takes.
    void BeginGroup();
    // Closes the innermost group; closing the outermost one commits the step, or leaves none
    // when the group recorded nothing. Without an open group it does nothing.
    void EndGroup();
    // Closes the outermost group and takes back what it recorded (undone in the block, then
    // dropped, so that no redo is left); a nested group is only closed, its changes stay with the
    // outer one.
    void EndGroupTakingBack(ZvDbBlock& shown);
    // A group is open.
    bool IsOpen() const { return recording; }
    // A group is open and the recording switch is on: changes are to be recorded.
    bool IsRecording() const { return recording && recordingOn; }
    // Editing operations that make many changes switch it off while they work; returns the
    // previous state.
    bool SetRecordingSwitch(bool on);
    bool RecordingSwitch() const { return recordingOn; }

    // Recorders: each appends one record; their callers test IsRecording.
    void AddDrwVarInt(int32_t propId, int32_t oldValue, int32_t newValue);
    void AddDrwVarDouble(double oldValue, double newValue);
    void AddEntity(ZvDbEntity& entity);
    void AddEntPropBool(ZvDbEntity& entity, int32_t propId, bool oldValue, bool newValue);
    void AddEntPropInt(ZvDbEntity& entity, int32_t propId, int32_t oldValue, int32_t newValue);
    void AddEntPropIds(ZvDbEntity& entity, int32_t propId, uint64_t oldId, uint64_t newId);
    void AddEntPropDouble(ZvDbEntity& entity, int32_t propId, int32_t index, double oldValue, double newValue);
    void AddEntPropStr(ZvDbEntity& entity, int32_t propId, std::u16string_view oldText, std::u16string_view newText);
    // The polyline is a ZvUndoPolyline. Vertex added: after it was inserted at that number;
    // vertex deleted: before it goes; start vertex: before the vertex at that number becomes the
    // first.
    void AddPlineVerAdd(ZvDbEntity& polyline, int32_t number);
    void AddPlineVerDel(ZvDbEntity& polyline, int32_t number);
    void AddPlineVerStart(ZvDbEntity& polyline, int32_t number);
    void AddPlineReversed(ZvDbEntity& polyline);
    // After the reduction: the vertices it started from; the new ones are read from the polyline.
    void AddPlineReduce(ZvDbEntity& polyline, std::vector<ZvUndoVertex> oldVertices);
    // After a change of the polyline's own values that rewrote its vertices: the values and the
    // vertices it started from; the new ones are read from the polyline.
    void AddPlineValues(ZvDbEntity& polyline, const ZvUndoPlineValues& oldValues, std::vector<ZvUndoVertex> oldVertices);
    // Lists of items whose identifiers name the entities, in list order; the snapshots, when
    // given, name the same entities in the same order.
    void AddSelErase(const CYqList& list);
    void AddSelMove(const CGePoint& vector, const CYqList& list, ZvUndoShots shots = {});
    void AddSelRotate(double angle, const CGePoint& centre, const CYqList& list, ZvUndoShots shots = {});
    void AddSelScale(double factor, const CGePoint& base, const CYqList& list, ZvUndoShots shots = {});
    void AddSelMirror(const CGePoint& p1, const CGePoint& p2, const CYqList& list, ZvUndoShots shots = {});
    void AddSelCopy(const CYqList& copies);
    // Of CUndoEntMove items.
    void AddSelAlign(const CYqList& moves, ZvUndoShots shots = {});
    // The identifiers of a block's entities in list order before and after a change of order.
    void AddOrder(std::vector<uint64_t> before, std::vector<uint64_t> after);
    // The base point of a block before and after its change.
    void AddBlockBase(const ZvDbBlock& changed, const CGePoint& before, const CGePoint& after);
    // Table records changed, made or removed, and current records changed (db_record_edit.h).
    void AddRecords(std::vector<ZvUndoRecordState> states, std::vector<ZvUndoCurrentRecord> currents);
    void AddExplode(std::vector<uint64_t> idList);
    void AddJoin(const CYqList& list, int32_t mode);
    // The image reference is a ZvUndoImageRef, already resized: the new size is read from it.
    void AddResizeImage(ZvDbEntity& imageRef, const ZvUndoImageSize& oldSize);
    // After an edit of the entity: its snapshot before it; the new one is taken from the entity.
    void AddEntGeometry(ZvDbEntity& entity, std::vector<uint8_t> oldBytes);
    // After an edit of a viewport's layer overrides (a ZvUndoLayerOverrides): their bytes before
    // it; nothing is recorded when they did not change.
    void AddLayerOverrides(ZvDbEntity& viewport, std::vector<uint8_t> oldBytes);

    // Undo and redo of one group in the block (entities named by identifier are searched there).
    // False when there was nothing to do.
    bool Undo(ZvDbBlock& shown);
    bool Redo(ZvDbBlock& shown);

    // Deletes every record; the drawing does so when it is cleared or goes.
    void Clear();
    // The freeing hook's part: no record keeps a reference to the entity.
    void ForgetEntity(const ZvDbEntity& entity);

    const CYqList& Records() const { return records; }
    // The begin marker of the oldest undone group, or null.
    const CYqObject* Position() const { return position; }

    // The per-kind appliers; redo false puts the old values back, true the new ones.
    void ApplyEntProp(CUndoEntPropVar& record, bool redo);
    void ApplyAddEntity(CUndoAddEntity& record);
    void ApplyPlineVer(CUndoPlineVer& record, bool redo);
    void ApplyPlineReduce(CUndoPlineReduce& record, bool redo);
    void ApplySelEdit(CUndoSelEdit& record, bool redo);
    void ApplySelCopy(CUndoSelCopy& record, bool redo);
    void ApplySelAlign(CUndoSelAlign& record, bool redo);
    void ApplyExplode(CUndoExplode& record, bool redo);
    void ApplyJoin(CUndoJoin& record, bool redo);
    void ApplyEntGeometry(CUndoEntBytes& record, bool redo);
    void ApplyLayerOverrides(CUndoEntBytes& record, bool redo);
    void ApplyOrder(CUndoOrder& record, bool redo);
    void ApplyBlockBase(const CUndoBlockBase& record, bool redo);

private:
    void AddPlineVerWhole(ZvDbEntity& polyline, int32_t kind, int32_t number);
    void Append(std::unique_ptr<CYqObject> record);
    void Apply(CYqObject& record, bool redo);
    void ApplyDrwProp(const CUndoDrwPropVar& record, bool redo);
    void ApplyResizeImage(CUndoResizeImage& record, bool redo);
    void DeleteUncommitted();
    ZvDbEntity* Find(uint64_t entityId) const;
    void UpdateExtents();

    ZvDbDrawing& drawing;
    bool recording = false;
    CYqList records;
    CYqObject* position = nullptr;
    ZvDbBlock* block = nullptr; // of the running undo or redo
    bool recordingOn = true;
    // Groups opened inside the open one.
    int32_t nesting = 0;
    // Set while undo or redo walks the list; host procedures called meanwhile may not change it.
    bool applying = false;
    // The records that name each entity by reference, so that freeing many entities stays cheap.
    std::unordered_map<const ZvDbEntity*, std::vector<CUndoEntityRecord*>> byEntity;
};

// Keeps one undo group of the manager open for the life of the scope: every edit made meanwhile
// is one step of undo (a group opened inside another joins it).
class DbUndoGroup {
public:
    explicit DbUndoGroup(CUndoManager& manager) : undo(manager) { undo.BeginGroup(); }
    ~DbUndoGroup() { undo.EndGroup(); }
    DbUndoGroup(const DbUndoGroup&) = delete;
    DbUndoGroup& operator=(const DbUndoGroup&) = delete;

private:
    CUndoManager& undo;
};

// Keeps one undo group open while a dialog changes entities of the drawing at once: Finish(true)
// closes it as one step of undo, Finish(false) takes back what it recorded and leaves no step (the
// scope's end keeps what was not finished).
class DbUndoTrial {
public:
    DbUndoTrial(CUndoManager& manager, ZvDbBlock& shown) : undo(manager), block(shown) { undo.BeginGroup(); }
    ~DbUndoTrial() { Finish(true); }
    DbUndoTrial(const DbUndoTrial&) = delete;
    DbUndoTrial& operator=(const DbUndoTrial&) = delete;
    void Finish(bool keep)
    {
        if (!open)
            return;
        open = false;
        if (keep)
            undo.EndGroup();
        else
            undo.EndGroupTakingBack(block);
    }

private:
    CUndoManager& undo;
    ZvDbBlock& block;
    bool open = true;
};
