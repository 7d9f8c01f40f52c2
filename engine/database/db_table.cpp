// ZvDbSymbolTable: lookup, generated names, current record, deletion, purge, sorted index and
// renumbering.
#include "engine/database/db_table.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_names.h"

#include <algorithm>
#include <charconv>
#include <utility>

// Keeps one kind of table record in an owning list and puts lookup, naming, the current record,
// deletion and two orderings on top of it. The list holds the records; the sorted index, the id
// index and the current pointer only refer to them, so removals clear those references before the
// memory goes. Deletion asks the virtual InUse and then tells OnDestroying, which is where derived
// tables add their knowledge. Additions do not enter the sorted index until BuildSortedIndex runs
// again.
int dbCompareRecordPriority(const CYqObject* a, const CYqObject* b)
{
    const int32_t pa = static_cast<const ZvDbTableRecord*>(a)->priority;
    const int32_t pb = static_cast<const ZvDbTableRecord*>(b)->priority;
    // Two comparisons instead of a subtraction, which could overflow: 2000000000 less -2000000000
    // does not fit in 32 bits. The result is 1, 0 or -1.
    return (pa > pb) - (pa < pb);
}

bool dbRecordSortsBefore(const ZvDbTableRecord& a, const ZvDbTableRecord& b)
{
    if (a.priority != b.priority)
        return a.priority > b.priority;
    return dbNameCompare(a.Name(), b.Name()) < 0;
}

ZvDbSymbolTable::ZvDbSymbolTable(ZvDbDrawing& drw, uint16_t recordKind, DbNameScheme nameScheme)
    : drawing(drw), kind(recordKind), scheme(nameScheme)
{
}

ZvDbSymbolTable::~ZvDbSymbolTable()
{
    // The derived part is already gone here, so OnDestroying resolves to the empty version of this
    // class. A table that needs its own hook at the end has to clear its records in its own
    // destructor.
    ClearRecords();
}

ZvDbTableRecord* ZvDbSymbolTable::FindByName(std::u16string_view text) const
{
    for (ZvDbTableRecord* r = FirstRecord(); r; r = r->NextRecord())
        if (dbNameEqual(r->Name(), text))
            return r;
    return nullptr;
}

ZvDbTableRecord* ZvDbSymbolTable::FindById(uint64_t recordId) const
{
    // An empty index means that none is held or that Destroy dropped it; the walk below then
    // answers alone.
    if (!idIndex.empty()) {
        const auto found = std::lower_bound(idIndex.begin(), idIndex.end(), recordId,
                                            [](const auto& entry, uint64_t id) { return entry.first < id; });
        // A record that took the identifier since the index was made is found by the walk.
        if (found != idIndex.end() && found->first == recordId && found->second->id == recordId)
            return found->second;
    }
    for (ZvDbTableRecord* r = FirstRecord(); r; r = r->NextRecord())
        if (r->id == recordId)
            return r;
    return nullptr;
}

void ZvDbSymbolTable::HoldIdIndex(bool on)
{
    idIndex.clear();
    if (!on)
        return;
    for (ZvDbTableRecord* r = FirstRecord(); r; r = r->NextRecord())
        idIndex.emplace_back(r->id, r);
    // Stable, so that of equal identifiers the first in the list stays first and lower_bound finds
    // the same record as the walk would.
    std::stable_sort(idIndex.begin(), idIndex.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

// The tables are not owned and must outlive the scope. The index is a snapshot, so records
// appended later are found by the walk.
DbReadIndexScope::DbReadIndexScope(std::initializer_list<ZvDbSymbolTable*> indexed) : tables(indexed)
{
    for (ZvDbSymbolTable* table : tables)
        table->HoldIdIndex(true);
}

DbReadIndexScope::~DbReadIndexScope()
{
    for (ZvDbSymbolTable* table : tables)
        table->HoldIdIndex(false);
}

ZvDbTableRecord* ZvDbSymbolTable::FindReserved() const
{
    for (ZvDbTableRecord* r = FirstRecord(); r; r = r->NextRecord())
        if (r->flags & kRecFlagStandard)
            return r;
    return nullptr;
}

bool ZvDbSymbolTable::MakeGeneratedName(std::u16string& out) const
{
    // With prefix "Style" and last 99, a table holding Style1 and Style2 gives Style3. A last of 0
    // skips the loop, and on failure the output keeps its old value.
    for (int32_t n = 1; n <= scheme.last; ++n) {
        char digits[12];
        const auto res = std::to_chars(digits, digits + sizeof digits, n);
        std::u16string candidate(scheme.prefix);
        for (const char* p = digits; p != res.ptr; ++p)
            candidate.push_back(static_cast<char16_t>(*p));
        if (!FindByName(candidate)) {
            out = std::move(candidate);
            return true;
        }
    }
    return false;
}

bool ZvDbSymbolTable::SetNameIfFree(std::u16string_view text, ZvDbTableRecord& record)
{
    // The test uses the cut name, so two long texts that differ only beyond the cut count as the
    // same.
    if (text.empty() || FindByName(dbCutName(text)))
        return false;
    record.SetName(text);
    return true;
}

bool ZvDbSymbolTable::RenameRecord(std::u16string_view text, ZvDbTableRecord& record)
{
    if (!Contains(&record) || record.IsReserved())
        return false;
    if (text.empty())
        return true;
    if (FindByName(dbCutName(text)))
        return false;
    record.SetName(text);
    // Records of equal priority are ordered by name, so a new name can move the record in the
    // index.
    BuildSortedIndex();
    return true;
}

bool ZvDbSymbolTable::SetCurrent(ZvDbTableRecord* record)
{
    if (!record || !Contains(record))
        return false;
    current = record;
    return true;
}

void ZvDbSymbolTable::SetCurrentById(uint64_t recordId)
{
    if (ZvDbTableRecord* r = FindById(recordId))
        current = r;
}

// Only sets the flag, even for a record in use; the record stays in the list and can still be
// found until PurgeDeleted destroys it.
bool ZvDbSymbolTable::MarkDeleted(ZvDbTableRecord& record)
{
    if (!Contains(&record) || record.IsReserved() || record.IsDeleted())
        return false;
    record.flags |= kRecFlagDeleted;
    return true;
}

void ZvDbSymbolTable::Destroy(ZvDbTableRecord* record)
{
    // The hook comes first, while the record is still whole and listed, and the freeing last. The
    // id index is dropped as a whole, since an entry for this record would dangle.
    OnDestroying(*record);
    std::erase(sortedIndex, record);
    idIndex.clear();
    if (current == record)
        current = nullptr;
    CYqList::Delete(record);
}

bool ZvDbSymbolTable::DeleteRecord(ZvDbTableRecord* record)
{
    if (!record || !Contains(record) || record->IsReserved() || InUse(*record))
        return false;
    Destroy(record);
    return true;
}

bool ZvDbSymbolTable::DeleteObject(ZvDbTableRecord* record)
{
    // Noted beforehand, because Destroy resets the current pointer and the record no longer exists
    // afterwards.
    const bool wasCurrent = record && record == current;
    if (!DeleteRecord(record))
        return false;
    if (wasCurrent)
        current = FirstRecord();
    return true;
}

bool ZvDbSymbolTable::DestroyUnused(ZvDbTableRecord* record)
{
    if (!record || !Contains(record) || InUse(*record))
        return false;
    const bool wasCurrent = record == current;
    Destroy(record);
    if (wasCurrent)
        current = FirstRecord();
    return true;
}

int32_t ZvDbSymbolTable::PurgeDeleted()
{
    int32_t count = 0;
    ZvDbTableRecord* r = FirstRecord();
    while (r) {
        // Fetched before the record can be destroyed. The list is passed once, so a record still
        // in use at its turn keeps its mark for a later purge.
        ZvDbTableRecord* next = r->NextRecord();
        if (r->IsDeleted() && !InUse(*r)) {
            Destroy(r);
            ++count;
        }
        r = next;
    }
    return count;
}

void ZvDbSymbolTable::ClearRecords()
{
    // Every record is announced before the first one is freed, so a hook may still look at the
    // others. Neither reserved records nor records in use are spared.
    for (ZvDbTableRecord* r = FirstRecord(); r; r = r->NextRecord())
        OnDestroying(*r);
    sortedIndex.clear();
    idIndex.clear();
    current = nullptr;
    CYqList::Clear();
}

void ZvDbSymbolTable::TakeRecordsFrom(ZvDbSymbolTable& other)
{
    ClearRecords();
    if (&other == this || other.kind != kind)
        return;
    for (std::unique_ptr<CYqObject>& item : other.CYqList::DetachAll()) {
        // The identifiers stay as they are; only the owner changes. The objects themselves do not
        // move, so the current pointer and sorted index taken over below remain valid.
        static_cast<ZvDbTableRecord&>(*item).drawing = &drawing;
        // An item just detached belongs to no list, so appending it cannot be refused.
        static_cast<void>(CYqList::Append(std::move(item)));
    }
    current = std::exchange(other.current, nullptr);
    sortedIndex = std::move(other.sortedIndex);
    other.sortedIndex.clear();
    other.idIndex.clear();
}

int32_t ZvDbSymbolTable::CountLive() const
{
    int32_t count = 0;
    for (const ZvDbTableRecord* r = FirstRecord(); r; r = r->NextRecord())
        if (!r->IsDeleted())
            ++count;
    return count;
}

void ZvDbSymbolTable::BuildSortedIndex()
{
    sortedIndex.clear();
    for (ZvDbTableRecord* r = FirstRecord(); r; r = r->NextRecord())
        sortedIndex.push_back(r);
    std::stable_sort(sortedIndex.begin(), sortedIndex.end(),
                     [](const ZvDbTableRecord* a, const ZvDbTableRecord* b) { return dbRecordSortsBefore(*a, *b); });
}

void ZvDbSymbolTable::SortByPriority()
{
    // The list ascends while the index descends: priorities 1, 3, 2 give the list 1, 2, 3 and the
    // index 3, 2, 1.
    Sort(dbCompareRecordPriority);
    BuildSortedIndex();
}

void ZvDbSymbolTable::RenumberRecords()
{
    bool anyMarked = false;
    for (const ZvDbTableRecord* r = FirstRecord(); r && !anyMarked; r = r->NextRecord())
        anyMarked = r->userInts[4] == kTableIdSetMarker;
    // Without a single mark all identifiers stay. Otherwise marked records keep theirs and lose
    // the mark, so a second call changes nothing.
    if (!anyMarked)
        return;
    for (ZvDbTableRecord* r = FirstRecord(); r; r = r->NextRecord()) {
        if (r->userInts[4] == kTableIdSetMarker)
            r->userInts[4] = 0;
        else
            r->id = drawing.NextId();
    }
}

ZvDbTableRecord* ZvDbSymbolTable::AddNamed(std::unique_ptr<ZvDbTableRecord> record, std::u16string_view text)
{
    std::u16string recordName(dbCutName(text));
    // Settled before appending, so a refusal leaves the table and the drawing's identifier counter
    // untouched; the rejected record is destroyed with its pointer.
    if (recordName.empty() ? !MakeGeneratedName(recordName) : FindByName(recordName) != nullptr)
        return nullptr;
    ZvDbTableRecord* added = Append(std::move(record));
    if (!added)
        return nullptr;
    if (!current)
        current = added;
    added->id = drawing.NextId();
    added->SetName(recordName);
    return added;
}

ZvDbTableRecord* ZvDbSymbolTable::AppendUnnamed(std::unique_ptr<ZvDbTableRecord> record)
{
    return Append(std::move(record));
}
