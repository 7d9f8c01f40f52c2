// ZvDbSymbolTable: the ordered, owning list of one kind of table record, with its current record,
// its sorted index, lookup by name, generated names, deletion marks and purge.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/database/db_record.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ZvDbDrawing;

// Orders two records by priority, ascending, the priorities compared as signed integers; the
// comparison of CYqList::Sort (above 0: the two change places).
int dbCompareRecordPriority(const CYqObject* a, const CYqObject* b);
// The order of the sorted index: the larger priority (signed) first, equal priorities by name
// without regard to case; true when a comes before b.
bool dbRecordSortsBefore(const ZvDbTableRecord& a, const ZvDbTableRecord& b);

// The form of the names a table makes up for a record added without one: the prefix followed by
// the first free number from 1 to last.
struct DbNameScheme {
    std::u16string_view prefix;
    int32_t last = 0; // 0: the table makes up no names
};

class ZvDbSymbolTable : public CYqList {
public:
    ZvDbSymbolTable(ZvDbDrawing& drw, uint16_t recordKind, DbNameScheme scheme = {});
    ~ZvDbSymbolTable() override;

    ZvDbDrawing& Drawing() const { return drawing; }
    uint16_t Kind() const { return kind; }
    ZvDbTableRecord* FirstRecord() const { return static_cast<ZvDbTableRecord*>(First()); }

    // The first record whose name equals the text without regard to case, or null.
    ZvDbTableRecord* FindByName(std::u16string_view text) const;
    // The first record with the identifier, or null.
    ZvDbTableRecord* FindById(uint64_t recordId) const;
    // While held, FindById answers from an index of the records by identifier before it walks
    // the table: for the file reader, which looks up the records of every entity it reads and
    // changes no record's identifier meanwhile. Destroying a record drops the index.
    void HoldIdIndex(bool on);
    // The first record with flag bit 7 (layer "0", text style "Standard"), or null.
    ZvDbTableRecord* FindReserved() const;
    // The first free generated name; false when every number is taken or the table makes none.
    bool MakeGeneratedName(std::u16string& out) const;

    // A non-empty name that no record of the table carries is set (true); otherwise false.
    bool SetNameIfFree(std::u16string_view text, ZvDbTableRecord& record);
    // Rename with the checks: false for a record of another table, a reserved record or a name
    // that a record of the table has; an empty name changes nothing and gives true.
    bool RenameRecord(std::u16string_view text, ZvDbTableRecord& record);

    ZvDbTableRecord* CurrentRecord() const { return current; }
    // Only a record of this very table (so of this drawing) becomes current; anything else is
    // refused and the current record stays.
    bool SetCurrent(ZvDbTableRecord* record);
    // The record with that identifier becomes current; nothing changes when there is none.
    void SetCurrentById(uint64_t recordId);

    // Sets the deleted mark (flag bit 31); refused for a reserved record, a record of another
    // table and one already marked.
    bool MarkDeleted(ZvDbTableRecord& record);
    // Unlinks and destroys a record that is neither reserved nor in use; a destroyed current
    // record leaves the table without one.
    bool DeleteRecord(ZvDbTableRecord* record);
    // As DeleteRecord, but the first record becomes current when the current one goes.
    bool DeleteObject(ZvDbTableRecord* record);
    // Destroys every record marked deleted that is not in use; returns how many.
    int32_t PurgeDeleted();
    // Destroys every record and forgets the current one.
    void ClearRecords();
    // Destroys every record, then takes over every record of the same table of another drawing,
    // with its current record and sorted index; the records then belong to this drawing.
    void TakeRecordsFrom(ZvDbSymbolTable& other);
    int32_t CountLive() const;

    // Appends a record of the table's kind for the file reader, which then loads it.
    ZvDbTableRecord* AppendForRead(std::unique_ptr<ZvDbTableRecord> record) { return AppendUnnamed(std::move(record)); }

    void BuildSortedIndex();
    std::span<ZvDbTableRecord* const> SortedIndex() const { return sortedIndex; }
    // Puts the records in the order of their priorities (stable, dbCompareRecordPriority) and
    // rebuilds the sorted index.
    virtual void SortByPriority();
    // Gives fresh identifiers to every record that a host did not mark with its own.
    void RenumberRecords();

protected:
    // Appends a record under the name (cut to 159 characters) or, for an empty name, the first
    // free generated one; null, adding nothing, when the name is taken or none is free. The first
    // record of a table becomes current; the record takes the drawing's next identifier.
    ZvDbTableRecord* AddNamed(std::unique_ptr<ZvDbTableRecord> record, std::u16string_view text);
    // Appends a record as the file reader needs it: no name, no identifier yet.
    ZvDbTableRecord* AppendUnnamed(std::unique_ptr<ZvDbTableRecord> record);
    // Leaves the table without a current record.
    void ClearCurrent() { current = nullptr; }
    // Unlinks and destroys a record of this table that is not in use, reserved or not; the first
    // record becomes current when the current one goes.
    bool DestroyUnused(ZvDbTableRecord* record);
    // Told before a record of the table is destroyed, so that what refers to it can let go.
    virtual void OnDestroying(ZvDbTableRecord&) {}
    // Whether something of the drawing still points at the record, so that destroying it would
    // leave that pointer dangling.
    virtual bool InUse(const ZvDbTableRecord&) const { return false; }

private:
    // Records leave a table only through the operations above, which keep the current record
    // and the sorted index in step.
    using CYqList::Clear;
    using CYqList::Delete;
    using CYqList::DeleteById;
    using CYqList::DeleteLast;
    using CYqList::DeleteZeroId;
    using CYqList::DetachAll;

    void Destroy(ZvDbTableRecord* record);

    ZvDbDrawing& drawing;
    uint16_t kind;
    DbNameScheme scheme;
    std::vector<ZvDbTableRecord*> sortedIndex;
    ZvDbTableRecord* current = nullptr;
    // The records by identifier, the first of equal ones first, while HoldIdIndex holds it.
    std::vector<std::pair<uint64_t, ZvDbTableRecord*>> idIndex;
};

// Holds the id index of the tables the entities of a file name (layers, linetypes, fillings)
// while the blocks are read.
class DbReadIndexScope {
public:
    explicit DbReadIndexScope(std::initializer_list<ZvDbSymbolTable*> indexed);
    ~DbReadIndexScope();
    DbReadIndexScope(const DbReadIndexScope&) = delete;
    DbReadIndexScope& operator=(const DbReadIndexScope&) = delete;

private:
    std::vector<ZvDbSymbolTable*> tables;
};
