// The connection of the data layer over the SQLite C library.
#include "platform/dataset/dsconnection.h"

#include <sqlite3.h>

#include <optional>
#include <string>

namespace {

// Reads a connection definition of Name=Value lines, opens the SQLite database it describes and
// runs statements on it. Parse decodes and splits the bytes, FromLines fills the parameters, and
// Open turns them into a file path, open flags, locking and a busy timeout. A statement is
// prepared on an open connection, then bound, stepped and read column by column. Texts cross into
// SQLite as UTF-8 and come back as UTF-16. Failures are reported as EDsError, with locked
// databases given their own message.
std::u16string TrimmedText(std::u16string_view text)
{
    // Carriage returns count as blanks, so files with CRLF line ends read the same as those with
    // LF alone.
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == u' ' || text[b] == u'\t' || text[b] == u'\r')) ++b;
    while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t' || text[e - 1] == u'\r')) --e;
    return std::u16string(text.substr(b, e - b));
}

// Accepts little-endian UTF-16 marked by FF FE, and otherwise UTF-8 with or without its byte order
// mark.
std::u16string DecodeDefinition(std::string_view bytes)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        if (bytes.size() % 2 != 0) throw EDsError(u"The connection definition file is not whole UTF-16 text.");
        std::u16string out;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            // The low byte comes first: 41 00 gives U+0041. The casts keep bytes from 80 up from
            // being sign-extended into the other half of the unit.
            out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
        return out;
    }
    // Left in place, the mark would become part of the first line and spoil its name.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return DsFromUtf8(bytes);
}

// Widens byte by byte, so it is right only for ASCII text such as numbers and the fixed SQL here.
std::u16string AsciiText(std::string_view text) { return std::u16string(text.begin(), text.end()); }

std::u16string DsInUseText(std::u16string_view file)
{
    return u"The database \"" + std::u16string(file) +
           u"\" is in use by another program; it cannot be opened or changed until that program ends.";
}

} // namespace

TDsParams TDsParams::Parse(std::string_view bytes)
{
    if (bytes.size() > DsMaxDefinitionBytes) throw EDsError(u"The connection definition file is too large.");
    const std::u16string text = DecodeDefinition(bytes);
    std::vector<std::u16string> lines;
    size_t start = 0;
    // The comparison includes the end, so text after the last line break is taken too. For "A=1"
    // and "B=2" joined by a line feed, start goes 0, 4, 8 and the loop ends because 8 exceeds the
    // length 7.
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return FromLines(lines);
}

TDsParams TDsParams::FromLines(const std::vector<std::u16string>& lines)
{
    TDsParams params;
    int number = 0;
    for (const std::u16string& raw : lines) {
        // Blank and comment lines are counted before they are skipped, so the number in the error
        // matches the line in the file.
        ++number;
        const std::u16string line = TrimmedText(raw);
        if (line.empty() || line[0] == u';' || line[0] == u'#') continue;
        // Only the first equals sign separates, so a value may contain more of them:
        // "Database=a=b" gives "a=b".
        const size_t eq = line.find(u'=');
        const std::u16string name = eq == std::u16string::npos ? std::u16string() : TrimmedText(line.substr(0, eq));
        // Covers both a missing equals sign and an empty name, so eq is a real position when the
        // value is cut out below. An empty value is allowed.
        if (name.empty()) {
            const std::string n = std::to_string(number);
            throw EDsError(u"Line " + AsciiText(n) + u" of the connection definition is not Name=Value.");
        }
        params.Set(name, TrimmedText(line.substr(eq + 1)));
    }
    return params;
}

// A missing name and an empty value both give an empty text; Has tells them apart.
std::u16string TDsParams::Value(std::u16string_view name) const
{
    for (const auto& [n, v] : items) {
        if (DsSameTextIgnoringCase(n, name)) return v;
    }
    return {};
}

bool TDsParams::Has(std::u16string_view name) const
{
    for (const auto& item : items) {
        if (DsSameTextIgnoringCase(item.first, name)) return true;
    }
    return false;
}

// Keeps one entry per name, ignoring case. A repeated name replaces the value but keeps the first
// spelling and position, so the last line of a definition wins.
void TDsParams::Set(std::u16string_view name, std::u16string_view value)
{
    for (auto& [n, v] : items) {
        if (DsSameTextIgnoringCase(n, name)) {
            v = value;
            return;
        }
    }
    items.emplace_back(name, value);
}

// Doubles each quote inside the name: a"b becomes "a""b". Working on single UTF-8 bytes is sound
// because the quote's byte does not occur inside a multi-byte character.
std::string DsQuoteIdentifier(std::u16string_view name)
{
    std::string out = "\"";
    for (const char c : DsToUtf8(name)) {
        out += c;
        if (c == '"') out += '"';
    }
    out += '"';
    return out;
}

TDsConnection::TDsConnection() = default;

TDsConnection::~TDsConnection() { Close(); }

sqlite3* TDsConnection::Handle() const
{
    if (!db) throw EDsError(u"The database connection is not open.");
    return db;
}


// Always throws. It reads the connection's latest error, so it must be called before another
// SQLite call on the same connection replaces it.
void TDsConnection::Fail(std::u16string_view what) const
{
    std::u16string text(what);
    if (db) {
        // Open turns on extended result codes, whose low byte holds the primary code: 517 & 0xFF =
        // 5, which is SQLITE_BUSY.
        const int code = sqlite3_errcode(db) & 0xFF;
        text += u": " + (code == SQLITE_BUSY || code == SQLITE_LOCKED ? DsInUseText(fileName)
                                                                       : DsFromUtf8(sqlite3_errmsg(db)));
    }
    throw EDsError(text);
}

void TDsConnection::Open()
{
    // An open connection is left as it is; changed parameters take effect only after Close and
    // another Open.
    if (db) return;
    const std::u16string driver = params.Value(u"DriverID");
    // A definition without a DriverID is taken as SQLite.
    if (!driver.empty() && !DsSameTextIgnoringCase(driver, u"SQLite")) {
        throw EDsError(u"The database driver \"" + driver + u"\" is not available; only SQLite is.");
    }
    std::u16string file = params.Value(u"Database");
    if (file.empty()) throw EDsError(u"The connection definition names no database.");
    const bool inMemory = file == u":memory:";
    if (!inMemory) {
#ifndef _WIN32
        for (char16_t& c : file) {
            if (c == u'\\') c = u'/';
        }
#endif
        // A leading slash or backslash, or a colon in second place as in "C:", marks a full path.
        // Anything else is joined to the base folder: "/cad" and "data/a.db" give
        // "/cad/data/a.db".
        const bool absolute = file[0] == u'/' || file[0] == u'\\' || (file.size() > 1 && file[1] == u':');
        if (!absolute && !baseFolder.empty()) {
            const char16_t last = baseFolder.back();
            file = baseFolder + (last == u'/' || last == u'\\' ? u"" : u"/") + file;
        }
    }
    const std::u16string mode = params.Value(u"OpenMode");
    // Without the create flag a missing file is an error. With it, a mistyped path would silently
    // produce a new, empty database.
    int flags = SQLITE_OPEN_READWRITE;
    const bool create = DsSameTextIgnoringCase(mode, u"CreateUTF8") || DsSameTextIgnoringCase(mode, u"Create");
    if (!mode.empty() && !create && !DsSameTextIgnoringCase(mode, u"ReadWrite") && !DsSameTextIgnoringCase(mode, u"ReadOnly")) {
        throw EDsError(u"Unknown OpenMode \"" + mode + u"\" in the connection definition.");
    }
    if (DsSameTextIgnoringCase(mode, u"ReadOnly")) {
        flags = SQLITE_OPEN_READONLY;
    } else if (create || inMemory) {
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    }
    const std::u16string locking = params.Value(u"LockingMode");
    const char* lockingSql = nullptr;
    if (DsSameTextIgnoringCase(locking, u"Exclusive")) {
        lockingSql = "PRAGMA locking_mode = EXCLUSIVE";
    } else if (DsSameTextIgnoringCase(locking, u"Normal")) {
        lockingSql = "PRAGMA locking_mode = NORMAL";
    } else if (!locking.empty()) {
        throw EDsError(u"Unknown LockingMode \"" + locking + u"\" in the connection definition.");
    }
    int busyMs = kDsBusyTimeoutMs;
    // Has is asked rather than Value, so a BusyTimeout line with an empty value is checked as a
    // number instead of passing for a missing one.
    if (params.Has(u"BusyTimeout")) {
        const std::optional<int64_t> value = TDsValue::Text(params.Value(u"BusyTimeout")).AsInteger();
        if (!value || *value < 0 || *value > kDsMaxBusyTimeoutMs) {
            throw EDsError(u"BusyTimeout in the connection definition is not a number of milliseconds from 0 to " +
                           AsciiText(std::to_string(kDsMaxBusyTimeoutMs)) + u".");
        }
        busyMs = static_cast<int>(*value);
    }
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2(DsToUtf8(file).c_str(), &opened, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. The message belongs to that
        // handle, so it is copied before the handle is closed.
        const std::u16string reason = opened ? DsFromUtf8(sqlite3_errmsg(opened)) : u"out of memory";
        sqlite3_close(opened);
        throw EDsError(u"The database \"" + file + u"\" cannot be opened: " + reason);
    }
    // Set before the checks below, because ExecuteScript and Fail work through db. If a check
    // fails, the handler closes it again.
    db = opened;
    fileName = file;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyMs);
    try {
        // The locking mode is set before the first read, so the locks taken from then on already
        // follow it.
        if (lockingSql) ExecuteScript(AsciiText(lockingSql));
        // A file that is no database fails here rather than at the first table.
        ExecuteScript(u"SELECT count(*) FROM sqlite_schema");
        // Exclusive locking keeps every lock it takes until the connection closes. Taking the
        // write lock now makes a second program fail here, with a clear message, instead of
        // starting and then failing at every write.
        if (lockingSql && DsSameTextIgnoringCase(locking, u"Exclusive") && flags != SQLITE_OPEN_READONLY && !inMemory) {
            // An empty exclusive transaction takes the write lock without changing data. Read-only
            // connections cannot take it, and a database in memory has no other program to keep
            // out.
            if (sqlite3_exec(db, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
                const int code = sqlite3_errcode(db) & 0xFF;
                if (code == SQLITE_BUSY || code == SQLITE_LOCKED) throw EDsError(DsInUseText(file));
                Fail(u"The database \"" + file + u"\" cannot be opened");
            }
        }
    } catch (const EDsError&) {
        // Without closing, the next Open would find db set and return as if the connection were
        // usable.
        Close();
        throw;
    }
}

void TDsConnection::Close()
{
    if (db) {
        // This variant lets SQLite keep the connection alive internally until its remaining
        // statements are finalised. Clearing db makes a second Close, such as the destructor's, do
        // nothing.
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

// Runs one or more statements and discards their rows. It stops at the first that fails; those
// before it keep their effect unless the script holds them in a transaction.
void TDsConnection::ExecuteScript(std::u16string_view sql)
{
    char* message = nullptr;
    if (sqlite3_exec(Handle(), DsToUtf8(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::u16string text = u"The database refused a statement";
        const int code = sqlite3_errcode(db) & 0xFF;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            text += u": " + DsInUseText(fileName);
        else if (message)
            text += u": " + DsFromUtf8(message);
        // SQLite allocated the message, so it is freed here, after its text has been copied and
        // before the exception leaves.
        sqlite3_free(message);
        throw EDsError(text);
    }
}

// Returns the table's name as the database spells it, or an empty text when there is none. NOCASE
// ignores case for ASCII letters only.
std::u16string TDsConnection::FindTable(std::u16string_view name) const
{
    TDsStatement s(*this, "SELECT name FROM sqlite_schema WHERE type = 'table' "
                          "AND name = ?1 COLLATE NOCASE ORDER BY name = ?1 DESC LIMIT 1");
    s.Bind(1, TDsValue::Text(std::u16string(name)));
    return s.Step() ? s.Column(0).AsString() : std::u16string();
}

// Columns in the order of the table's declaration; an unknown table gives an empty list. The name
// is bound as a value, so it needs no quoting.
std::vector<std::u16string> TDsConnection::Columns(std::u16string_view table) const
{
    TDsStatement s(*this, "SELECT name FROM pragma_table_info(?1) ORDER BY cid");
    s.Bind(1, TDsValue::Text(std::u16string(table)));
    std::vector<std::u16string> names;
    while (s.Step()) names.push_back(s.Column(0).AsString());
    return names;
}

// The names in the order of the index key, which matters for an index over several columns.
std::vector<std::u16string> TDsConnection::IndexColumns(std::u16string_view index) const
{
    TDsStatement s(*this, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno");
    s.Bind(1, TDsValue::Text(std::u16string(index)));
    std::vector<std::u16string> names;
    while (s.Step()) names.push_back(s.Column(0).AsString());
    return names;
}

// The row id of the latest successful insert on this connection, or 0 before the first. Another
// insert replaces it, so read it right after the insert it belongs to.
int64_t TDsConnection::LastInsertId() const { return sqlite3_last_insert_rowid(Handle()); }

TDsStatement::TDsStatement(const TDsConnection& owner, std::string_view sql) : connection(owner)
{
    // The length is passed along, so the text need not end in a zero. Only the first statement in
    // it is compiled.
    if (sqlite3_prepare_v2(connection.Handle(), sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        // The destructor does not run when a constructor throws, so the cleanup has to happen
        // here.
        statement = nullptr;
        connection.Fail(u"The database refused a statement");
    }
}

TDsStatement::~TDsStatement() { sqlite3_finalize(statement); }

// Parameter indexes start at 1, while Column counts from 0. Bind before the first Step, because
// SQLite refuses new values on a running statement.
void TDsStatement::Bind(int index, const TDsValue& value)
{
    int rc = SQLITE_OK;
    switch (value.kind()) {
    case TDsValue::Kind::Null: rc = sqlite3_bind_null(statement, index); break;
    case TDsValue::Kind::Integer: rc = sqlite3_bind_int64(statement, index, *value.AsInteger()); break;
    case TDsValue::Kind::Real: rc = sqlite3_bind_double(statement, index, *value.AsFloat()); break;
    case TDsValue::Kind::Text: {
        const std::string text = DsToUtf8(value.AsString());
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which it needs because the converted text
        // is gone when this block ends.
        rc = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    case TDsValue::Kind::Blob: {
        // A zero-length blob stays a blob, not a null.
        const std::string& bytes = value.AsBytes();
        rc = bytes.empty() ? sqlite3_bind_zeroblob(statement, index, 0)
                           : sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK) connection.Fail(u"A value cannot be bound");
}

// True means a row is ready for Column, false that the statement has finished. Statements that
// return no rows also take effect only when stepped.
bool TDsStatement::Step()
{
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Fail throws, so no return value is needed after it.
    connection.Fail(u"The database refused a statement");
}

int TDsStatement::ColumnCount() const { return sqlite3_column_count(statement); }

std::u16string TDsStatement::ColumnName(int index) const
{
    const char* name = sqlite3_column_name(statement, index);
    return name ? DsFromUtf8(name) : std::u16string();
}

// Valid only after a Step that returned true. The stored type of this row's value decides the
// result, so one column can give different kinds from row to row.
TDsValue TDsStatement::Column(int index) const
{
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER: return TDsValue::Integer(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT: return TDsValue::Real(sqlite3_column_double(statement, index));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        // The size is asked for after the text, since fetching the text may convert the value and
        // change its length. Using the size also keeps zero characters inside the text.
        const int size = sqlite3_column_bytes(statement, index);
        return TDsValue::Text(DsFromUtf8(std::string_view(text ? text : "", text ? static_cast<size_t>(size) : 0)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, index));
        const int size = sqlite3_column_bytes(statement, index);
        // SQLite gives a null pointer for a blob of length zero, which becomes an empty blob here
        // and not a null value.
        return TDsValue::Blob(data && size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string());
    }
    default: return {};
    }
}
