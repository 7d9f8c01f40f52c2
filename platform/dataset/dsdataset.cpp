// Row sets of the data layer: navigation, fields, the table component and the query.
#include "platform/dataset/dsdataset.h"

#include <algorithm>

namespace {

// Keeps a whole result set in memory and moves a cursor over it; a table adds editing, ordering
// and a master link, a query only positional parameters. Open prepares a statement, Load copies
// its rows, and MoveTo places the cursor and calls CursorMoved, through which a table makes its
// open details read again. Changes collect in a buffer until Post writes them, and navigation
// posts a pending edit first. Post, Delete and Refresh clear the active flag before reopening,
// because a table's Open returns at once on an active set, and then find their place again.
bool SameFieldValue(const TDsValue& a, const TDsValue& b, bool ignoreCase)
{
    // Null equals only null here, unlike in SQL, so Locate can search for an empty field.
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    const bool aBlob = a.kind() == TDsValue::Kind::Blob;
    const bool bBlob = b.kind() == TDsValue::Kind::Blob;
    if (aBlob || bBlob) return aBlob && bBlob && a.AsBytes() == b.AsBytes();
    const bool aText = a.kind() == TDsValue::Kind::Text;
    const bool bText = b.kind() == TDsValue::Kind::Text;
    // Only integers and reals get this far, and AsFloat has a value for both, so the dereference
    // holds. If just one side is text, both are compared as text: the integer 5 matches "5".
    if (!aText && !bText) return *a.AsFloat() == *b.AsFloat();
    if (ignoreCase) return DsSameTextIgnoringCase(a.AsString(), b.AsString());
    return a.AsString() == b.AsString();
}

} // namespace

TDsDataSet::TDsDataSet(TDsConnection& owner) : connection(owner) {}

TDsDataSet::~TDsDataSet() = default;

void TDsDataSet::Close()
{
    active = false;
    editing = false;
    rows.clear();
    columns.clear();
    cursor = 0;
    eof = bof = true;
    // Comes last, so that details reopening now see an inactive master without rows and become
    // empty themselves.
    CursorMoved();
}

void TDsDataSet::RequireActive() const
{
    if (!active) throw EDsError(u"The data set is not open.");
}

void TDsDataSet::Load(TDsStatement& statement, bool withRowid)
{
    const int first = withRowid ? 1 : 0;
    std::vector<std::u16string> names;
    for (int i = first; i < statement.ColumnCount(); ++i) names.push_back(statement.ColumnName(i));
    // Rows are gathered in a local list and moved into the set only after the last step, so an
    // exception while reading leaves the earlier columns and rows in place.
    std::vector<Row> read;
    while (statement.Step()) {
        Row row;
        if (withRowid) row.rowid = *statement.Column(0).AsInteger();
        for (int i = first; i < statement.ColumnCount(); ++i) row.values.push_back(statement.Column(i));
        read.push_back(std::move(row));
    }
    columns = std::move(names);
    rows = std::move(read);
    active = true;
}

void TDsDataSet::MoveTo(int index)
{
    if (rows.empty()) {
        cursor = 0;
        eof = bof = true;
    } else {
        // Out-of-range positions are pulled to the nearest row, so callers may pass a position
        // that was valid before rows disappeared.
        cursor = std::clamp(index, 0, RecordCount() - 1);
        eof = bof = false;
    }
    CursorMoved();
}

void TDsDataSet::MoveToRowid(int64_t rowid, int fallback)
{
    for (int i = 0; i < RecordCount(); ++i) {
        if (rows[static_cast<size_t>(i)].rowid == rowid) {
            MoveTo(i);
            return;
        }
    }
    MoveTo(fallback);
}

void TDsDataSet::First()
{
    RequireActive();
    CheckBrowseMode();
    MoveTo(0);
    // Must follow MoveTo, which clears both end flags when there are rows.
    bof = true;
}

void TDsDataSet::Last()
{
    RequireActive();
    CheckBrowseMode();
    MoveTo(RecordCount() - 1);
    eof = true;
}

void TDsDataSet::Next()
{
    RequireActive();
    // Runs before the bounds test because posting reads the rows again and may change both the
    // cursor and the count.
    CheckBrowseMode();
    if (rows.empty() || cursor + 1 >= RecordCount()) {
        // The cursor stays on the last row and CursorMoved is not called, so details are not read
        // again.
        eof = true;
        return;
    }
    MoveTo(cursor + 1);
}

void TDsDataSet::Prior()
{
    RequireActive();
    CheckBrowseMode();
    if (rows.empty() || cursor == 0) {
        bof = true;
        return;
    }
    MoveTo(cursor - 1);
}

bool TDsDataSet::Locate(std::u16string_view field, const TDsValue& value, bool ignoreCase)
{
    RequireActive();
    const int column = RequireField(field);
    for (int i = 0; i < RecordCount(); ++i) {
        if (SameFieldValue(rows[static_cast<size_t>(i)].values[static_cast<size_t>(column)], value, ignoreCase)) {
            CheckBrowseMode();
            MoveTo(i);
            return true;
        }
    }
    return false;
}

std::u16string TDsDataSet::FieldName(int index) const
{
    if (index < 0 || index >= FieldCount()) throw EDsError(u"There is no field at that position.");
    return columns[static_cast<size_t>(index)];
}

int TDsDataSet::FindField(std::u16string_view name) const
{
    for (int i = 0; i < FieldCount(); ++i) {
        if (DsSameTextIgnoringCase(columns[static_cast<size_t>(i)], name)) return i;
    }
    return -1;
}

int TDsDataSet::RequireField(std::u16string_view name) const
{
    const int index = FindField(name);
    if (index < 0) throw EDsError(u"Field \"" + std::u16string(name) + u"\" not found.");
    return index;
}

TDsValue TDsDataSet::FieldByName(std::u16string_view name) const
{
    RequireActive();
    return Field(RequireField(name));
}

TDsValue TDsDataSet::Field(int index) const
{
    RequireActive();
    if (index < 0 || index >= FieldCount()) throw EDsError(u"There is no field at that position.");
    // Tested before the empty check: while inserting into an empty set the buffer has values
    // although there are no rows.
    if (editing) return buffer.values[static_cast<size_t>(index)];
    if (rows.empty()) return {};
    return rows[static_cast<size_t>(cursor)].values[static_cast<size_t>(index)];
}

// Master and details hold plain pointers to each other without ownership, so both directions are
// unlinked here to leave no pointer to a destroyed table.
TDsTable::~TDsTable()
{
    if (master) std::erase(master->details, this);
    for (TDsTable* detail : details) detail->master = nullptr;
}

void TDsTable::SetTableName(std::u16string_view name)
{
    Close();
    tableName = name;
}

void TDsTable::SetOrderFields(std::vector<std::u16string> fields)
{
    orderFields = std::move(fields);
    // Field order and index order exclude each other; setting one clears the other, since
    // SelectSql would let the index win.
    indexName.clear();
    if (active) Refresh();
}

void TDsTable::SetIndexName(std::u16string_view index)
{
    indexName = index;
    orderFields.clear();
    if (active) Refresh();
}

void TDsTable::SetMaster(TDsTable* newMaster, std::u16string_view detail, std::u16string_view masterName)
{
    // Leaving the old master first keeps this table at most once in a details list. A null
    // newMaster just removes the link.
    if (master) std::erase(master->details, this);
    master = newMaster;
    detailField = detail;
    masterField = masterName;
    if (master) master->details.push_back(this);
    if (active) Refresh();
}

std::string TDsTable::SelectSql() const
{
    const std::vector<std::u16string> stored = connection.Columns(storedName);
    // Turns a requested name into the table's own spelling, quoted. A name that matches no column
    // raises an error, so order and link names enter the SQL only as existing columns.
    const auto column = [&](std::u16string_view name) {
        for (const std::u16string& c : stored) {
            if (DsSameTextIgnoringCase(c, name)) return DsQuoteIdentifier(c);
        }
        throw EDsError(u"Field \"" + std::u16string(name) + u"\" not found in table \"" + storedName + u"\".");
    };
    std::string sql = "SELECT rowid, * FROM " + DsQuoteIdentifier(storedName);
    if (master) sql += " WHERE " + column(detailField) + " = ?1";
    std::vector<std::u16string> order = orderFields;
    if (!indexName.empty()) {
        order = connection.IndexColumns(indexName);
        if (order.empty()) throw EDsError(u"Index \"" + indexName + u"\" not found.");
    }
    sql += " ORDER BY ";
    for (const std::u16string& f : order) sql += column(f) + ", ";
    // The row id ends the list, which settles ties and keeps the clause valid with no order
    // fields. Fields Name and Age give ORDER BY "Name", "Age", rowid.
    sql += "rowid";
    return sql;
}

void TDsTable::Open()
{
    if (active) return;
    if (tableName.empty()) throw EDsError(u"No table name is set.");
    storedName = connection.FindTable(tableName);
    if (storedName.empty()) throw EDsError(u"Table \"" + tableName + u"\" not found.");
    TDsStatement statement(connection, SelectSql());
    if (master) {
        const bool masterRow = master->Active() && !master->IsEmpty();
        // Without a current master row a null is bound; in SQL "= NULL" is true for no row, so the
        // detail opens empty.
        statement.Bind(1, masterRow ? master->FieldByName(masterField) : TDsValue());
    }
    // Cleared before MoveTo, because details reopened from there read this table through Field,
    // which would otherwise return the old buffer.
    editing = inserting = false;
    Load(statement, true);
    MoveTo(0);
}

void TDsTable::Refresh()
{
    RequireActive();
    // The row id is remembered because the position may belong to another row after reading; the
    // old position serves only if that id is gone.
    const int64_t rowid = rows.empty() ? 0 : rows[static_cast<size_t>(cursor)].rowid;
    const int at = cursor;
    active = false;
    Open();
    MoveToRowid(rowid, at);
}

void TDsTable::CheckBrowseMode()
{
    if (editing) Post();
}

void TDsTable::CursorMoved()
{
    for (TDsTable* detail : details) detail->FollowMaster();
}

void TDsTable::FollowMaster()
{
    if (!active) return;
    // The detail's own pending edit is dropped here, not posted, when its master moves.
    editing = inserting = false;
    active = false;
    Open();
}

void TDsTable::Insert()
{
    RequireActive();
    CheckBrowseMode();
    buffer = Row{};
    buffer.values.assign(columns.size(), TDsValue());
    changed.assign(columns.size(), false);
    // Must be set before the SetField below, which refuses to work outside edit mode. The cursor
    // is left alone, so Cancel returns to the row that was current.
    editing = inserting = true;
    if (master && master->Active() && !master->IsEmpty()) {
        // Going through SetField also marks the link field as changed, so Post includes it in the
        // INSERT.
        SetField(detailField, master->FieldByName(masterField));
    }
}

void TDsTable::Edit()
{
    RequireActive();
    // A second Edit, or one during an insert, keeps the buffer and the changes already made.
    if (editing) return;
    if (rows.empty()) throw EDsError(u"There is no row to edit in \"" + storedName + u"\".");
    buffer = rows[static_cast<size_t>(cursor)];
    changed.assign(columns.size(), false);
    editing = true;
    inserting = false;
}

void TDsTable::SetField(std::u16string_view name, const TDsValue& value)
{
    RequireActive();
    SetFieldAt(RequireField(name), value);
}

void TDsTable::SetFieldAt(int index, const TDsValue& value)
{
    if (!editing) throw EDsError(u"The table \"" + storedName + u"\" is not in edit or insert mode.");
    if (index < 0 || index >= FieldCount()) throw EDsError(u"There is no field at that position.");
    buffer.values[static_cast<size_t>(index)] = value;
    changed[static_cast<size_t>(index)] = true;
}

void TDsTable::Post()
{
    if (!editing) return;
    // Only fields marked as changed are written: an INSERT leaves the others to the database's
    // defaults, an UPDATE leaves them as stored.
    std::vector<size_t> set;
    for (size_t i = 0; i < changed.size(); ++i) {
        if (changed[i]) set.push_back(i);
    }
    std::string sql;
    if (inserting) {
        sql = "INSERT INTO " + DsQuoteIdentifier(storedName);
        if (set.empty()) {
            sql += " DEFAULT VALUES";
        } else {
            std::string names, marks;
            for (size_t k = 0; k < set.size(); ++k) {
                names += (k ? ", " : "") + DsQuoteIdentifier(columns[set[k]]);
                marks += (k ? ", ?" : "?") + std::to_string(k + 1);
            }
            sql += " (" + names + ") VALUES (" + marks + ")";
        }
    } else {
        if (set.empty()) {
            editing = false;
            return;
        }
        sql = "UPDATE " + DsQuoteIdentifier(storedName) + " SET ";
        for (size_t k = 0; k < set.size(); ++k) {
            sql += (k ? ", " : "") + DsQuoteIdentifier(columns[set[k]]) + " = ?" + std::to_string(k + 1);
        }
        // The row id takes the number after the last value. With columns A and C changed, the text
        // is SET "A" = ?1, "C" = ?2 WHERE rowid = ?3, and the binding below follows the same
        // numbering.
        sql += " WHERE rowid = ?" + std::to_string(set.size() + 1);
    }
    TDsStatement statement(connection, sql);
    for (size_t k = 0; k < set.size(); ++k) statement.Bind(static_cast<int>(k + 1), buffer.values[set[k]]);
    if (!inserting) statement.Bind(static_cast<int>(set.size() + 1), TDsValue::Integer(buffer.rowid));
    statement.Step();
    // Reads the inserting flag before it is cleared. If the step above raises, the flags and
    // buffer are untouched and the edit is still pending.
    const int64_t rowid = inserting ? connection.LastInsertId() : buffer.rowid;
    editing = inserting = false;
    const int at = cursor;
    active = false;
    Open();
    // The new values may have moved the row in the order, so it is looked up by row id; if it no
    // longer belongs to the set, the old position is used.
    MoveToRowid(rowid, at);
}

void TDsTable::Cancel()
{
    editing = inserting = false;
}

void TDsTable::Delete()
{
    RequireActive();
    // A row being inserted is not stored yet, so deleting it only drops the buffer and leaves the
    // current row alone.
    if (inserting) {
        Cancel();
        return;
    }
    editing = false;
    if (rows.empty()) throw EDsError(u"There is no row to delete in \"" + storedName + u"\".");
    TDsStatement statement(connection, "DELETE FROM " + DsQuoteIdentifier(storedName) + " WHERE rowid = ?1");
    statement.Bind(1, TDsValue::Integer(rows[static_cast<size_t>(cursor)].rowid));
    statement.Step();
    const int at = cursor;
    active = false;
    Open();
    // The row after the deleted one moves into its place. Deleting the last of five rows asks for
    // position 4 and is clamped to 3.
    MoveTo(at);
}

void TDsQuery::Open()
{
    // Unlike a table, a query runs again on every Open, even when it is already active.
    Close();
    TDsStatement statement(connection, text);
    for (size_t i = 0; i < params.size(); ++i) statement.Bind(static_cast<int>(i + 1), params[i]);
    Load(statement, false);
    MoveTo(0);
}
