// The walk over the records an entity names: the base entity's part, the in-use tests built on
// it and the binding of a copy's records to the drawing it was copied into.
#include "engine/database/db_record_walk.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_kinds.h"

void ZvDbEntity::VisitRecords(DbRecordVisitor& visitor)
{
    visitor.Slot(layer);
    visitor.Slot(linetype);
    ZvDbFilling* filling = Filling();
    visitor.Slot(filling);
    if (filling != Filling())
        StoreFilling(filling);
    VisitClassRecords(visitor);
}

void ZvDbEntity::VisitClassRecords(DbRecordVisitor&) {}

bool dbEntityNamesRecord(const ZvDbEntity& entity, const ZvDbTableRecord& record)
{
    bool named = false;
    dbForEachNamedRecord(entity, [&](const ZvDbTableRecord& r) { named = named || &r == &record; });
    return named;
}

bool dbAnyEntityNamesRecord(ZvDbDrawing& drawing, const ZvDbTableRecord& record)
{
    for (const ZvDbBlock* b = drawing.Blocks().FirstBlock(); b; b = b->NextBlock())
        for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
            if (dbEntityNamesRecord(*e, record))
                return true;
    return false;
}

namespace {
// The record of the table with the source record's name, or a new one that copies the source;
// null when neither can be had.
template <class Record, class Table, class AddFn> Record* FindOrCopy(const Record& source, Table& table, AddFn add)
{
    if (ZvDbTableRecord* found = table.FindByName(source.Name()))
        return static_cast<Record*>(found);
    Record* made = add(table, source.Name());
    if (made)
        made->CopyFrom(source);
    return made;
}

// Gives each record of another drawing the one of the same name in the target drawing.
class RecordBinder final : public DbRecordVisitor {
public:
    explicit RecordBinder(ZvDbDrawing& drw) : target(drw) {}

    ZvDbTableRecord* Visit(ZvDbTableRecord& record) override
    {
        if (&record.Drawing() == &target)
            return &record;
        switch (record.kind) {
        case kDbKindLayer:
            return FindOrCopy(static_cast<const ZvDbLayer&>(record), target.Layers(),
                              [](ZvDbLayerTable& t, std::u16string_view n) { return t.AddLayer(n); });
        case kDbKindLinetype:
            return target.Linetypes().FindOrCopy(static_cast<const ZvDbLinetype&>(record));
        case kDbKindFilling:
            // A filling made here takes the source's kind as well.
            return target.Fillings().FindOrCopy(static_cast<const ZvDbFilling&>(record));
        case kDbKindTextStyle:
            return target.TextStyles().FindOrCopy(static_cast<const ZvDbTextStyle*>(&record));
        case kDbKindDimStyle:
            return FindOrCopy(static_cast<const ZvDbDimStyle&>(record), target.DimStyles(),
                              [](ZvDbDimStyleTable& t, std::u16string_view n) { return t.AddDimStyle(n); });
        case kDbKindPntStyle:
            // Without "Standard" the table takes no style.
            return target.PntStyles().FirstRecord()
                       ? target.PntStyles().FindOrCopy(static_cast<const ZvDbPntStyle&>(record))
                       : nullptr;
        case kDbKindImage:
            // A picture made here is a copy of the source's, bitmap included.
            return FindOrCopy(static_cast<const ZvDbImage&>(record), target.Images(),
                              [](ZvDbImageTable& t, std::u16string_view n) { return t.AddBlank(n); });
        case kDbKindBlock:
            // A block is never brought along with a reference: one of the same name, or none.
            return target.Blocks().FindBlock(record.Name());
        default:
            // No record of another drawing stays named.
            return nullptr;
        }
    }

private:
    ZvDbDrawing& target;
};
} // namespace

void dbBindRecordsToOwnDrawing(ZvDbEntity& entity)
{
    if (ZvDbDrawing* own = entity.GetDrawing()) {
        RecordBinder binder(*own);
        entity.VisitRecords(binder);
    }
}
