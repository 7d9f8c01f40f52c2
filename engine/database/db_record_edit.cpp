// DbRecordEdit and the undo of its change: table records kept, compared and put back as the bytes
// their own writers and readers give and take.
#include "engine/database/db_record_edit.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_aids.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_event.h"
#include "engine/database/db_file.h"
#include "engine/database/db_file_parts.h"
#include "engine/database/db_image.h"
#include "engine/database/db_page.h"
#include "engine/database/db_tables.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

namespace {
bool RecordCommonOnly(const ZvDbTableRecord& record)
{
    return record.kind == kDbKindBlock;
}

// A block's state: its common part, a layout's caption and paper after it (what the layouts'
// dialogs change of a page), then its markers (what the marker dialog changes).
bool SaveRecordState(const ZvDbTableRecord& record, CYqStream& stream)
{
    if (!RecordCommonOnly(record))
        return record.Save(stream);
    if (!record.SaveCommon(stream))
        return false;
    const auto& block = static_cast<const ZvDbBlock&>(record);
    if (const ZvDbPage* page = block.Page()) {
        stream.WriteString(page->Caption());
        page->SavePaper(stream);
    }
    return block.SaveMarkerStates(stream);
}

bool LoadRecordState(ZvDbTableRecord& record, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> copy(bytes);
    CYqStream stream;
    if (!stream.OpenMemory(static_cast<uint32_t>(copy.size()), copy.data()))
        return false;
    stream.SetFileVersion(kZvdVersion);
    if (!RecordCommonOnly(record))
        return record.Load(stream);
    if (!record.LoadCommon(stream))
        return false;
    auto& block = static_cast<ZvDbBlock&>(record);
    ZvDbPage* page = block.Page();
    std::u16string caption;
    if (page && stream.ReadString(caption, kPageCaptionUnits)) {
        page->SetCaption(caption);
        page->LoadPaper(stream);
    }
    if (!stream.Error())
        block.PutMarkerStates(stream);
    return !stream.Error();
}

// A record read from its state, as after the file: an image kept as a path takes its picture
// from the file again.
bool PutStateInto(ZvDbTableRecord& record, const std::vector<uint8_t>& bytes)
{
    if (!LoadRecordState(record, bytes))
        return false;
    if (record.kind == kDbKindImage)
        static_cast<ZvDbImage&>(record).Load();
    return true;
}

// Whether the bytes read back as a record of the kind; a block's common part always does.
bool StateLoads(ZvDbDrawing& drawing, uint16_t kind, const std::vector<uint8_t>& bytes)
{
    if (kind == kDbKindBlock)
        return true;
    const std::unique_ptr<ZvDbTableRecord> scratch = dbMakeTableRecord(drawing, kind);
    return scratch && LoadRecordState(*scratch, bytes);
}

// The drawing's own values as its file's header gives them.
std::vector<uint8_t> DrawingValueBytes(ZvDbDrawing& drawing)
{
    return dbStateBytes([&drawing](CYqStream& stream) {
        dbWriteZvdHeader(stream, drawing);
        return true;
    });
}

std::vector<uint8_t> AidBytes(const ZvDbDrawing& drawing)
{
    return dbStateBytes([&drawing](CYqStream& stream) {
        dbWriteZvdAids(stream, drawing);
        return true;
    });
}

// The values put back; when the drawing aids changed with them, the host hears of each aid as it
// does when a dialog or a key changes it.
void PutDrawingValues(ZvDbDrawing& drawing, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> copy(bytes);
    CYqStream stream;
    if (copy.empty() || !stream.OpenMemory(static_cast<uint32_t>(copy.size()), copy.data()))
        return;
    stream.SetFileVersion(kZvdVersion);
    const std::vector<uint8_t> aids = AidBytes(drawing);
    dbReadZvdHeader(stream, drawing);
    if (AidBytes(drawing) == aids)
        return;
    drawing.grid.FireChanged(0);
    drawing.osnap.FireChanged();
    drawing.ptrack.FireChanged();
}

// The three steps of bringing records to the states given (empty: no record), in this order so
// that what a record names is there when it is read: the missing records are made, the others
// read, and those that have no state are taken away.
enum class PutStep { Make, Read, Drop };

void PutRecordState(ZvDbDrawing& drawing, PutStep step, const ZvUndoRecordState& state, bool redo)
{
    const uint16_t kind = state.kind;
    const uint64_t id = state.id;
    const std::vector<uint8_t>& bytes = redo ? state.after : state.before;
    if (kind == kDbEditDrawingValues) {
        if (step == PutStep::Read)
            PutDrawingValues(drawing, bytes);
        return;
    }
    ZvDbSymbolTable* table = drawing.TableOf(kind);
    if (!table || id == 0 || (step == PutStep::Drop) != bytes.empty())
        return;
    ZvDbTableRecord* record = table->FindById(id);
    switch (step) {
    case PutStep::Drop:
        // A record that is still used somewhere stays, marked deleted as a deleted record is; so
        // does a block, which a window may show.
        if (record && (kind == kDbKindBlock || !table->DeleteRecord(record)))
            record->flags |= kRecFlagDeleted;
        return;
    case PutStep::Make:
        if (record || kind == kDbKindBlock || !StateLoads(drawing, kind, bytes))
            return;
        record = table->AppendForRead(dbMakeTableRecord(drawing, kind));
        if (record && (!PutStateInto(*record, bytes) || record->id != id)) {
            table->DeleteRecord(record);
        } else if (record) {
            if (state.previous == 0)
                table->MoveToStart(record);
            else if (ZvDbTableRecord* before = table->FindById(state.previous))
                table->MoveAfter(record, before);
        }
        table->BuildSortedIndex();
        return;
    case PutStep::Read:
        if (record && StateLoads(drawing, kind, bytes))
            PutStateInto(*record, bytes);
        return;
    }
}

// Every entity that shows a text or a style again, and the host told of the tables' change.
void ReportRecordKinds(ZvDbDrawing& drawing, const std::vector<uint16_t>& kinds)
{
    const auto has = [&kinds](uint16_t k) { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); };
    if (has(kDbKindTextStyle) || has(kDbKindDimStyle))
        drawing.UpdateTexts();
    if (has(kDbKindLayer))
        drawing.OnLayersChanged(0);
    if (std::any_of(kinds.begin(), kinds.end(), [](uint16_t k) { return k != kDbKindLayer; })) {
        ZvEventFiring firing(kEventDrwProp);
        if (firing.Active()) {
            ZvEventPayload& p = firing.Payload();
            p.drawing = drawing.Handle();
            p.ints[0] = kDrwPropDirty;
            p.ints[2] = drawing.modified ? 1 : 0;
            p.ints[3] = 1;
            p.reals[0] = p.ints[2];
            p.reals[1] = 1.0;
        }
        firing.Fire();
    }
}
} // namespace

std::vector<uint8_t> dbStateBytes(const std::function<bool(CYqStream& stream)>& write)
{
    CYqStream counting;
    counting.OpenMemory(UINT32_MAX, nullptr);
    counting.SetFileVersion(kZvdVersion);
    if (!write(counting) || counting.Error())
        return {};
    const uint32_t size = counting.ByteCount();
    // A written memory block keeps one byte free.
    std::vector<uint8_t> bytes(size_t{size} + 1);
    CYqStream stream;
    if (size == 0 || !stream.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data()))
        return {};
    stream.SetFileVersion(kZvdVersion);
    if (!write(stream) || stream.Error())
        return {};
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> dbRecordStateBytes(const ZvDbTableRecord& record)
{
    return dbStateBytes([&record](CYqStream& stream) { return SaveRecordState(record, stream); });
}

void dbApplyRecordStates(ZvDbDrawing& drawing, const CUndoRecords& change, bool redo)
{
    std::vector<uint16_t> kinds;
    // Records made again come before the current records that may name them.
    for (const PutStep step : {PutStep::Make, PutStep::Read, PutStep::Drop})
        for (const ZvUndoRecordState& s : change.states)
            PutRecordState(drawing, step, s, redo);
    for (const ZvUndoRecordState& s : change.states)
        kinds.push_back(s.kind);
    // A picture read again from its file is shown by the references that name it.
    if (std::find(kinds.begin(), kinds.end(), kDbKindImage) != kinds.end())
        drawing.UpdateImageRefs();
    for (const ZvUndoCurrentRecord& c : change.current) {
        if (ZvDbSymbolTable* table = drawing.TableOf(c.kind))
            table->SetCurrentById(redo ? c.after : c.before);
        kinds.push_back(c.kind);
    }
    ReportRecordKinds(drawing, kinds);
}

DbRecordEdit::DbRecordEdit(ZvDbDrawing& drw, std::initializer_list<uint16_t> kinds) : drawing(drw), tables(kinds)
{
    kept = Take();
    keptCurrent = Currents();
}

std::vector<DbRecordEdit::Kept> DbRecordEdit::Take() const
{
    std::vector<Kept> now;
    for (const uint16_t kind : tables)
        if (kind == kDbEditDrawingValues)
            now.push_back({kind, 0, DrawingValueBytes(drawing)});
        else if (const ZvDbSymbolTable* table = drawing.TableOf(kind))
            for (const ZvDbTableRecord* r = table->FirstRecord(); r; r = r->NextRecord()) {
                const auto* before = static_cast<const ZvDbTableRecord*>(r->Previous());
                now.push_back({kind, r->id, dbRecordStateBytes(*r), before ? before->id : 0});
            }
    return now;
}

std::vector<ZvUndoCurrentRecord> DbRecordEdit::Currents() const
{
    std::vector<ZvUndoCurrentRecord> now;
    for (const uint16_t kind : tables)
        if (const ZvDbSymbolTable* table = drawing.TableOf(kind)) {
            const ZvDbTableRecord* current = table->CurrentRecord();
            now.push_back({kind, current ? current->id : 0, current ? current->id : 0});
        }
    return now;
}

bool DbRecordEdit::Commit()
{
    const std::vector<Kept> now = Take();
    const auto find = [](const std::vector<Kept>& in, const Kept& k) {
        return std::find_if(in.begin(), in.end(), [&k](const Kept& o) { return o.kind == k.kind && o.id == k.id; });
    };
    std::vector<ZvUndoRecordState> states;
    for (const Kept& k : kept) {
        const auto at = find(now, k);
        if (at == now.end())
            states.push_back({k.kind, k.id, k.bytes, {}, k.previous});
        else if (at->bytes != k.bytes)
            states.push_back({k.kind, k.id, k.bytes, at->bytes, k.previous});
    }
    for (const Kept& k : now)
        if (find(kept, k) == kept.end())
            states.push_back({k.kind, k.id, {}, k.bytes, k.previous});
    std::vector<ZvUndoCurrentRecord> currents = Currents();
    for (size_t i = 0; i < currents.size() && i < keptCurrent.size(); ++i)
        currents[i].before = keptCurrent[i].before;
    std::erase_if(currents, [](const ZvUndoCurrentRecord& c) { return c.before == c.after; });
    if (states.empty() && currents.empty())
        return false;
    std::vector<uint16_t> kinds;
    for (const ZvUndoRecordState& s : states)
        kinds.push_back(s.kind);
    for (const ZvUndoCurrentRecord& c : currents)
        kinds.push_back(c.kind);
    CUndoManager& undo = drawing.UndoManager();
    {
        const DbUndoGroup group(undo);
        if (undo.IsRecording())
            undo.AddRecords(std::move(states), std::move(currents));
    }
    ReportRecordKinds(drawing, kinds);
    drawing.modified = true;
    kept = Take();
    keptCurrent = Currents();
    return true;
}

void DbRecordEdit::Finish(bool keep)
{
    if (keep)
        Commit();
    else
        Restore();
}

void DbRecordEdit::Restore()
{
    const std::vector<Kept> now = Take();
    std::vector<ZvUndoRecordState> states;
    for (const Kept& k : now)
        if (std::none_of(kept.begin(), kept.end(), [&k](const Kept& o) { return o.kind == k.kind && o.id == k.id; }))
            states.push_back({k.kind, k.id, {}, {}, k.previous});
    for (const Kept& k : kept) {
        const auto at = std::find_if(now.begin(), now.end(),
                                     [&k](const Kept& o) { return o.kind == k.kind && o.id == k.id; });
        if (at == now.end() || at->bytes != k.bytes)
            states.push_back({k.kind, k.id, k.bytes, {}, k.previous});
    }
    std::vector<ZvUndoCurrentRecord> currents = Currents();
    for (size_t i = 0; i < currents.size() && i < keptCurrent.size(); ++i)
        currents[i].before = keptCurrent[i].before;
    std::erase_if(currents, [](const ZvUndoCurrentRecord& c) { return c.before == c.after; });
    if (states.empty() && currents.empty())
        return;
    const CUndoRecords back(std::move(states), std::move(currents));
    dbApplyRecordStates(drawing, back, false);
}
