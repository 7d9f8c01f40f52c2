// Row sets of the data layer: a table component (ordered, optionally the detail of a master, with
// a current row and editing) and a query with bound parameters. Rows are read whole when the set
// opens or refreshes; every change is written at once and the rows are read again.
#pragma once

#include "platform/dataset/dsconnection.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDsDataSet {
public:
    explicit TDsDataSet(TDsConnection& connection);
    virtual ~TDsDataSet();
    TDsDataSet(const TDsDataSet&) = delete;
    TDsDataSet& operator=(const TDsDataSet&) = delete;

    bool Active() const { return active; }
    void Close();

    // Navigation. An empty set is at both ends; Next past the last row leaves Eof true.
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return eof; }
    bool Bof() const { return bof; }
    bool IsEmpty() const { return rows.empty(); }
    int RecordCount() const { return static_cast<int>(rows.size()); }
    // The current row from 0; -1 without rows.
    int RecNo() const { return rows.empty() ? -1 : cursor; }

    // Moves to the first row, in the set's order, whose field equals the value (text compared
    // ignoring case when asked); false and no move when none does.
    bool Locate(std::u16string_view field, const TDsValue& value, bool ignoreCase = false);

    int FieldCount() const { return static_cast<int>(columns.size()); }
    std::u16string FieldName(int index) const;
    // The position of a field matched ignoring case, -1 when the set has none.
    int FindField(std::u16string_view name) const;
    // The current row's value (the edit buffer while editing); an unknown field raises EDsError.
    TDsValue FieldByName(std::u16string_view name) const;
    TDsValue Field(int index) const;

protected:
    struct Row {
        int64_t rowid = 0;
        std::vector<TDsValue> values;
    };
    // Reads the rows of a statement whose first column is the row id when withRowid is set.
    void Load(TDsStatement& statement, bool withRowid);
    void MoveTo(int index);
    void MoveToRowid(int64_t rowid, int fallback);
    virtual void CursorMoved() {}
    // Called before the cursor moves: a table posts a pending edit first.
    virtual void CheckBrowseMode() {}
    void RequireActive() const;
    int RequireField(std::u16string_view name) const;

    TDsConnection& connection;
    bool active = false;
    std::vector<std::u16string> columns;
    std::vector<Row> rows;
    int cursor = 0;
    bool eof = true;
    bool bof = true;
    bool editing = false;
    Row buffer;
};

// A table with its order, an optional master link and editing.
class TDsTable : public TDsDataSet {
public:
    using TDsDataSet::TDsDataSet;
    ~TDsTable() override;

    // The table's name may come from data: it must name an existing table or view (matched
    // ignoring case) when the set opens, and it is always quoted as an identifier.
    void SetTableName(std::u16string_view name);
    const std::u16string& TableName() const { return tableName; }
    // Order by these fields, then by insertion; none: insertion order.
    void SetOrderFields(std::vector<std::u16string> fields);
    // Order by the columns of a named index of the database.
    void SetIndexName(std::u16string_view index);
    // Shows only the rows whose detailField equals masterField of the master's current row.
    void SetMaster(TDsTable* master, std::u16string_view detailField, std::u16string_view masterField);

    void Open();
    // Reads the rows again and stays on the same row where it still exists.
    void Refresh();

    // A new row (a detail's link field filled from its master) or the current row into the edit
    // buffer; SetField changes the buffer, Post writes it, Cancel drops it.
    void Insert();
    void Edit();
    void SetField(std::u16string_view name, const TDsValue& value);
    void SetFieldAt(int index, const TDsValue& value);
    void Post();
    void Cancel();
    bool Editing() const { return editing; }
    void Delete();

private:
    void CursorMoved() override;
    void CheckBrowseMode() override;
    void FollowMaster();
    std::string SelectSql() const;

    std::u16string tableName;
    std::u16string storedName;
    std::vector<std::u16string> orderFields;
    std::u16string indexName;
    TDsTable* master = nullptr;
    std::u16string detailField;
    std::u16string masterField;
    std::vector<TDsTable*> details;
    bool inserting = false;
    std::vector<bool> changed;
};

// One SELECT written by the program with "?" parameters, read-only.
class TDsQuery : public TDsDataSet {
public:
    using TDsDataSet::TDsDataSet;
    void SetSql(std::string sql) { text = std::move(sql); }
    void SetParams(std::vector<TDsValue> values) { params = std::move(values); }
    void Open();

private:
    std::string text;
    std::vector<TDsValue> params;
};
