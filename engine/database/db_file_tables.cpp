// The tables section of the drawing file: each table's count, its records written and read by
// their own operations, and its current record; writer and reader side by side.
#include "engine/database/db_filling.h"
#include "engine/database/db_file_parts.h"

#include "engine/base/yqlang.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_file.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_tables.h"

#include <memory>

namespace {
// Writes and reads the drawing's tables in one fixed order: linetypes, layers with their states,
// text, point, dimension and multiline styles, images, fillings. The stream carries no marks
// between them here, so a change of order or fields on one side needs the same change on the
// other. The reader goes by the file version to skip sections that only old files have and to add
// standard records where a table was not yet stored. Record identifiers raise the drawing's
// readCounter as they are read.
inline constexpr int32_t kOldTextSectionVersion = 41;
inline constexpr int32_t kPntStylesVersion = 100;
inline constexpr int32_t kDimStylesVersion = 42;
inline constexpr int32_t kMlineStylesVersion = 57;
inline constexpr int32_t kFillingsVersion = 106;
inline constexpr int32_t kBrushKindFirst = 1;
inline constexpr int32_t kBrushKindLast = 6;
inline constexpr int32_t kHatchKindLast = 99;
inline constexpr uint64_t kDroppedFillingId = 0x7404B656;

bool WriteRecords(CYqStream& stream, const ZvDbSymbolTable& table, bool withCurrent)
{
    stream.WriteCount<int32_t>(table.Count());
    for (const ZvDbTableRecord* r = table.FirstRecord(); r; r = r->NextRecord())
        if (!r->Save(stream) || stream.Error())
            return false;
    // Left out for images alone, whose records the reader likewise takes without a current
    // identifier after them.
    if (withCurrent)
        stream.WriteObjectId(table.CurrentRecord());
    return !stream.Error();
}

// Each layer with the priority its place gives, which is all the reader keeps of it.
bool WriteLayers(CYqStream& stream, const ZvDbLayerTable& table)
{
    stream.WriteCount<int32_t>(table.Count());
    int32_t place = 0;
    // The place counts from 0 and goes through the same function as in ReadRecords, so the third
    // layer written, place 2, gets the same priority when it is read as the third.
    for (const ZvDbLayer* layer : table.FileOrder())
        if (!layer->SaveWithPriority(stream, dbLayerPriorityOfPlace(place++)) || stream.Error())
            return false;
    stream.WriteObjectId(table.CurrentRecord());
    return !stream.Error();
}

// Reads the count and that many records into the table. Every record takes at least a few bytes,
// so a count larger than what remains is a lie and fails at once.
bool ReadRecords(CYqStream& stream, ZvDbSymbolTable& table, bool stepProgress)
{
    ZvDbDrawing& drw = table.Drawing();
    const int32_t count = stream.ReadI32();
    // The negative test stands before the cast, which would turn -1 into a huge number. A count of
    // 5000 with 1200 bytes remaining fails here, before any record is made; 0 passes and leaves
    // the table as it is.
    if (stream.Error() || count < 0 || static_cast<uint32_t>(count) > stream.Remaining()) {
        stream.SetError();
        return false;
    }
    if (stepProgress)
        dbProgressCallback(2, drw, count, {});
    const bool layers = table.Kind() == kDbKindLayer;
    for (int32_t i = 0; i < count; ++i) {
        // The record joins the table before its data is loaded, so after a failure the table can
        // hold the records read up to then.
        ZvDbTableRecord* record = table.AppendForRead(dbMakeTableRecord(drw, table.Kind()));
        if (!record || !record->Load(stream) || stream.Error()) {
            // Load can return false without an error on the stream; setting it here makes the
            // failure visible to later stream checks too.
            stream.SetError();
            return false;
        }
        // Keeps readCounter at the highest identifier met so far, over all tables.
        if (record->id > drw.readCounter)
            drw.readCounter = record->id;
        // Has to follow Load, so that the place in the file decides over any priority the record
        // itself brought.
        if (layers)
            record->priority = dbLayerPriorityOfPlace(i);
        if (stepProgress)
            dbProgressCallback(3, drw, 0, {});
    }
    return true;
}

uint64_t ReadTableId(CYqStream& stream)
{
    uint64_t id = 0;
    stream.ReadId64(id);
    return id;
}

bool ReadCurrent(CYqStream& stream, ZvDbSymbolTable& table)
{
    const uint64_t id = ReadTableId(stream);
    if (stream.Error())
        return false;
    // The records have to be in the table by now, because the stored identifier is looked up among
    // them. Only a stream error makes this function fail.
    table.SetCurrentById(id);
    return true;
}

// With brush fillings not allowed, the brush hatches of the file give way to the solid filling;
// their identifiers are remembered for the entities that use them.
void DropBrushFillings(ZvDbDrawing& drw)
{
    ZvDbFillingTable& table = drw.Fillings();
    for (ZvDbTableRecord* r = table.FirstRecord(); r; r = r->NextRecord()) {
        const int32_t kind = static_cast<ZvDbFilling*>(r)->fillKind;
        // Kinds 1 to 6 go to slots 0 to 5, so a hatch of kind 4 leaves its identifier in slot 3.
        // This has to happen before the identifier is overwritten below.
        if (kind >= kBrushKindFirst && kind <= kBrushKindLast)
            drw.solidFillingIds[static_cast<size_t>(kind - kBrushKindFirst)] = r->id;
        // The range is wider than the six slots: kinds 7 to 99 are dropped as well, but their
        // identifiers are not remembered. Solid (0) and the kinds from 100 up stay.
        if (kind >= kBrushKindFirst && kind <= kHatchKindLast)
            r->id = kDroppedFillingId;
    }
    ZvDbTableRecord* r = table.FirstRecord();
    while (r) {
        // Fetched before the deletion, after which r can no longer be asked for its successor.
        ZvDbTableRecord* next = r->NextRecord();
        if (r->id == kDroppedFillingId) {
            r->flags &= ~kRecFlagStandard;
            table.DeleteRecord(static_cast<ZvDbFilling*>(r));
        }
        r = next;
    }
}

bool ReadFillingCurrent(CYqStream& stream, ZvDbDrawing& drw)
{
    ZvDbFillingTable& table = drw.Fillings();
    const uint64_t id = ReadTableId(stream);
    if (stream.Error())
        return false;
    // An identifier still in the table is used directly; what follows handles one that is not
    // there, such as that of a dropped brush hatch.
    if (ZvDbTableRecord* r = table.FindById(id)) {
        table.SetCurrent(r);
        return true;
    }
    ZvDbTableRecord* first = table.FirstRecord();
    bool wasBrush = false;
    // Unused slots hold 0, so an identifier of 0 must not count as a match.
    for (const uint64_t brush : drw.solidFillingIds)
        wasBrush = wasBrush || (id != 0 && brush == id);
    // The second record is the solid filling in the standard order of none, then solid. If the
    // current filling was a cross hatch with identifier 57, slot 1 holds 57, the lookup above
    // fails, and this record becomes current. An identifier that matches no slot falls back to the
    // first record.
    if (wasBrush && first && first->NextRecord())
        table.SetCurrent(first->NextRecord());
    else if (first)
        table.SetCurrent(first);
    return true;
}
} // namespace

void dbAddStandardFillings(ZvDbDrawing& drw)
{
    drw.Fillings().AddStandard();
}

bool dbWriteZvdTables(CYqStream& stream, ZvDbDrawing& drw)
{
    if (!WriteRecords(stream, drw.Linetypes(), true) || !WriteLayers(stream, drw.Layers()))
        return false;
    // The states stand after the current layer, which WriteLayers writes last; the reader takes
    // them in the same place.
    drw.Layers().SaveLayerStates(stream);
    return WriteRecords(stream, drw.TextStyles(), true) && WriteRecords(stream, drw.PntStyles(), true) &&
           WriteRecords(stream, drw.DimStyles(), true) && WriteRecords(stream, drw.MlineStyles(), true) &&
           WriteRecords(stream, drw.Images(), false) && WriteRecords(stream, drw.Fillings(), true);
}

bool dbReadZvdTables(CYqStream& stream, ZvDbDrawing& drw)
{
    const int32_t version = stream.FileVersion();
    if (!ReadRecords(stream, drw.Linetypes(), false) || !ReadCurrent(stream, drw.Linetypes()))
        return false;
    if (!ReadRecords(stream, drw.Layers(), false))
        return false;
    drw.Layers().BuildSortedIndex();
    if (!ReadCurrent(stream, drw.Layers()))
        return false;
    // Old files have this section between the current layer and the layer states; it has to be
    // passed over for LoadLayerStates to start at the right byte.
    if (version < kZvdNewFirstVersion)
        dbSkipOldLayerGroups(stream);
    if (!drw.Layers().LoadLayerStates(stream))
        return false;
    if (!ReadRecords(stream, drw.TextStyles(), true) || !ReadCurrent(stream, drw.TextStyles()))
        return false;
    if (version < kOldTextSectionVersion)
        dbSkipOldTextSection(stream);
    if (version >= kPntStylesVersion) {
        if (!ReadRecords(stream, drw.PntStyles(), false) || !ReadCurrent(stream, drw.PntStyles()))
            return false;
    } else if (ZvDbPntStyle* standard = drw.PntStyles().AddStandard()) {
        // Files before 100 store no current point style either, so the added one is made current
        // here.
        drw.PntStyles().SetCurrent(standard);
    }
    if (version >= kDimStylesVersion) {
        if (!ReadRecords(stream, drw.DimStyles(), false) || !ReadCurrent(stream, drw.DimStyles()))
            return false;
    } else {
        drw.DimStyles().AddDimStyle(u"Standard");
    }
    if (version >= kMlineStylesVersion) {
        if (!ReadRecords(stream, drw.MlineStyles(), false) || !ReadCurrent(stream, drw.MlineStyles()))
            return false;
    } else {
        dbMlineStyleAddStandard(drw.MlineStyles());
    }
    if (!ReadRecords(stream, drw.Images(), true))
        return false;
    // Cleared on each read, so that identifiers from an earlier file cannot match in
    // ReadFillingCurrent.
    drw.solidFillingIds.fill(0);
    if (version >= kFillingsVersion) {
        if (!ReadRecords(stream, drw.Fillings(), false))
            return false;
        // Has to run between the records and the current filling: it needs the loaded kinds, and
        // ReadFillingCurrent needs the identifiers it remembers.
        if (!drw.brushFillsAllowed)
            DropBrushFillings(drw);
        if (!ReadFillingCurrent(stream, drw))
            return false;
    } else {
        dbAddStandardFillings(drw);
    }
    return !stream.Error();
}
