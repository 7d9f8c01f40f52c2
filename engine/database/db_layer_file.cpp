// The layer record and the layer states of the drawing file: each writer beside its reader.
#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {
// A colour that would make the layer refer to itself, or to a block it is not in, reads as
// index 7.
uint32_t ColorFromFile(uint32_t value)
{
    return value == kDbColorByLayer || value == kDbColorByBlock ? kLayerDefaultColor : value;
}
} // namespace

// The order and widths of these writes are the file layout, and Load must read them back the same
// way. The priority comes from the caller, so a layer can be written with another priority than it
// holds.
bool ZvDbLayer::SaveWithPriority(CYqStream& stream, int32_t writtenPriority) const
{
    if (!SaveCommon(stream, writtenPriority))
        return false;
    stream.WriteU32(color);
    stream.WriteU32(fillColor);
    stream.WriteObjectId(linetype);
    // Loses nothing: the constructor and SetLineweight keep the value within 16 bits.
    stream.WriteI16(static_cast<int16_t>(lineweight));
    stream.WriteDouble(reserved1);
    stream.WriteDouble(reserved2);
    return !stream.Error();
}

bool ZvDbLayer::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    ZvDbDrawing& drw = Drawing();
    // Keeps the counter at the highest id met: at 40 it stays 40 for a layer with id 12 and
    // becomes 57 for one with id 57.
    drw.readCounter = std::max(drw.readCounter, id);
    color = ColorFromFile(stream.ReadU32());
    // Files before version 109 have no such field; reading one anyway would shift every later
    // value by four bytes. The layer then fills with its line colour.
    fillColor = stream.FileVersion() >= kLayerFillColorVersion ? ColorFromFile(stream.ReadU32()) : color;
    uint64_t linetypeId = 0;
    stream.ReadId64(linetypeId);
    lineweight = stream.ReadI16();
    reserved1 = stream.ReadDouble();
    reserved2 = stream.ReadDouble();
    // Checked before the lookup, so that an id from a failed read is not searched for.
    if (stream.Error())
        return false;
    // The drawing's linetypes must be in their table before its layers are read, because an id
    // that is not found fails the whole stream.
    linetype = static_cast<ZvDbLinetype*>(drw.Linetypes().FindById(linetypeId));
    if (!linetype)
        stream.SetError();
    return !stream.Error();
}

void ZvDbLayerTable::SaveLayerStates(CYqStream& stream) const
{
    stream.WriteCount<int32_t>(states.Count());
    for (const ZvLayStates* s = FirstState(); s; s = s->NextState()) {
        stream.WriteU64(s->id);
        stream.WriteString(s->Name());
        stream.WriteCount<int32_t>(s->entries.size());
        for (const ZvLayStateEntry& e : s->entries) {
            stream.WriteU64(e.layerId);
            stream.WriteU8(e.on ? 1 : 0);
            stream.WriteU8(e.locked ? 1 : 0);
            stream.WriteU8(e.printed ? 1 : 0);
            stream.WriteU32(e.color);
            // The reserved bytes go out as zeros; the reader skips the same number, which keeps
            // the lineweight behind them in step.
            const std::array<uint8_t, kLayStateEntryReserved> zeros{};
            stream.Write(zeros.data(), zeros.size());
            stream.WriteI16(static_cast<int16_t>(e.lineweight));
        }
    }
}

bool ZvDbLayerTable::LoadLayerStates(CYqStream& stream)
{
    // Marks where the list ended, for taking back a failed read. It is null for an empty list, and
    // the undo loop then runs until the list is empty again.
    CYqObject* const lastBefore = states.Last();
    const int32_t stateCount = stream.ReadI32();
    // A negative count sets the stream error, which also keeps the loop below from starting.
    if (stateCount < 0)
        stream.SetError();
    // Entries are read one by one, so a count the file does not hold fails at the end of the
    // bytes instead of allocating for it.
    for (int32_t i = 0; i < stateCount && !stream.Error(); ++i) {
        ZvLayStates* state = NewLayerState();
        uint64_t stateId = 0;
        stream.ReadId64(stateId);
        state->id = stateId;
        std::u16string stateName;
        stream.ReadString(stateName, kLayStateNameMax + 1);
        state->SetName(stateName);
        const int32_t entryCount = stream.ReadI32();
        if (entryCount < 0)
            stream.SetError();
        for (int32_t n = 0; n < entryCount && !stream.Error(); ++n) {
            ZvLayStateEntry e;
            stream.ReadId64(e.layerId);
            // Only the byte 1 reads as true; any other value counts as false.
            e.on = stream.ReadU8() == 1;
            e.locked = stream.ReadU8() == 1;
            e.printed = stream.ReadU8() == 1;
            e.color = stream.ReadU32();
            std::array<uint8_t, kLayStateEntryReserved> ignored{};
            stream.Read(ignored.data(), ignored.size());
            e.lineweight = stream.ReadI16();
            // An entry cut short by the end of the data is not kept.
            if (!stream.Error())
                state->entries.push_back(e);
        }
    }
    if (stream.Error()) {
        // What this read appended goes again; states that were there before stay.
        while (states.Last() != lastBefore)
            states.DeleteLast();
        return false;
    }
    CleanLayerStates();
    return true;
}

// Works in three steps: later states that repeat an id get id 0, states with id 0 are deleted,
// then entries whose layer is not in this table are dropped. Ids 5, 8, 5, 0 leave 5 and 8, the
// first of each being kept. The layers must therefore be loaded before the states, or the entries
// would be lost.
void ZvDbLayerTable::CleanLayerStates()
{
    for (ZvLayStates* s = FirstState(); s; s = s->NextState()) {
        // A state with id 0 goes anyway, so there is no need to look for its duplicates.
        if (s->id == 0)
            continue;
        for (ZvLayStates* later = s->NextState(); later; later = later->NextState())
            if (later->id == s->id)
                later->id = 0;
    }
    states.DeleteZeroId();
    for (ZvLayStates* s = FirstState(); s; s = s->NextState())
        std::erase_if(s->entries, [this](const ZvLayStateEntry& e) { return FindById(e.layerId) == nullptr; });
}
