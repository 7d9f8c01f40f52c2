// The one walk over the table records an entity names: its layer, linetype and filling, the
// records of its class (styles, arrows, a referenced block) and those of what it owns (the
// members of a shape, the attributes of a reference). Record usage, the tables' in-use tests and
// the copy into another drawing are built on it.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/database/db_record.h"

#include <vector>

class ZvDbDrawing;

class DbRecordVisitor {
public:
    // One record the entity names; returns the record to name in its place (the same one to
    // leave it).
    virtual ZvDbTableRecord* Visit(ZvDbTableRecord& record) = 0;

    // Hands over the record of a field of the entity, if any, and stores the answer. The field
    // is written only when the answer differs, so a visitor that gives every record back leaves
    // the entity untouched.
    template <class T> void Slot(T*& field)
    {
        if (!field)
            return;
        ZvDbTableRecord* const answer = Visit(*field);
        if (answer != field)
            field = static_cast<T*>(answer);
    }

protected:
    ~DbRecordVisitor() = default;
};

// Calls fn(const ZvDbTableRecord&) for each record the entity names, in walk order; a record
// named twice comes twice. With classOnly the entity's own layer, linetype and filling are left
// out (those of what it owns are not).
template <class Fn> void dbForEachNamedRecord(const ZvDbEntity& entity, Fn&& fn, bool classOnly = false)
{
    struct Reader final : DbRecordVisitor {
        explicit Reader(Fn& f) : call(f) {}
        ZvDbTableRecord* Visit(ZvDbTableRecord& record) override
        {
            call(static_cast<const ZvDbTableRecord&>(record));
            return &record;
        }
        Fn& call;
    } reader(fn);
    // The reader gives every record back, so the walk writes nothing into the entity.
    auto& walked = const_cast<ZvDbEntity&>(entity);
    if (classOnly)
        walked.VisitClassRecords(reader);
    else
        walked.VisitRecords(reader);
}

// Whether the entity names the record, through anything it owns as well.
bool dbEntityNamesRecord(const ZvDbEntity& entity, const ZvDbTableRecord& record);
// Whether an entity of any block of the drawing names the record, a deleted one included: an
// undo may bring it back.
bool dbAnyEntityNamesRecord(ZvDbDrawing& drawing, const ZvDbTableRecord& record);
// Binds every record the entity names that belongs to another drawing to the record of the
// same name in the entity's own drawing, copying it there when it is missing (a block is only
// found, never copied: without one of that name the field becomes empty).
void dbBindRecordsToOwnDrawing(ZvDbEntity& entity);
