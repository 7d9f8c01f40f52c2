// The connection of the data layer: parameters from a Name=Value definition file, one SQLite
// database, identifier quoting and the table checks every table component relies on.
#pragma once

#include "platform/dataset/dsvalue.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

// Name=Value parameters in file order; names compare ignoring case.
class TDsParams {
public:
    // Reads a definition file's bytes: UTF-8 (with or without its mark) or UTF-16 with its mark;
    // blank lines and lines starting with ";" or "#" are skipped; any other line needs a "=".
    // A file past DsMaxDefinitionBytes or with a bad line raises EDsError.
    static TDsParams Parse(std::string_view bytes);
    static TDsParams FromLines(const std::vector<std::u16string>& lines);

    std::u16string Value(std::u16string_view name) const;
    bool Has(std::u16string_view name) const;
    void Set(std::u16string_view name, std::u16string_view value);
    const std::vector<std::pair<std::u16string, std::u16string>>& Items() const { return items; }

private:
    std::vector<std::pair<std::u16string, std::u16string>> items;
};

inline constexpr size_t DsMaxDefinitionBytes = 64 * 1024;
inline constexpr int kDsBusyTimeoutMs = 5000;
inline constexpr int kDsMaxBusyTimeoutMs = 600000;

// "name" with every inner quote doubled: the SQL form of an identifier.
std::string DsQuoteIdentifier(std::u16string_view name);

class TDsConnection {
public:
    TDsConnection();
    ~TDsConnection();
    TDsConnection(const TDsConnection&) = delete;
    TDsConnection& operator=(const TDsConnection&) = delete;

    // The parameters the next Open uses. Understood: DriverID (SQLite only), Database (a file
    // name; a relative one is taken from baseFolder; ":memory:" for a database in memory),
    // LockingMode (Normal or Exclusive), OpenMode (ReadWrite, the default, or ReadOnly) and
    // BusyTimeout (milliseconds a statement waits for another program's lock, default
    // kDsBusyTimeoutMs); other names are kept and ignored. With Exclusive locking a writable
    // connection takes the database for itself at Open: while another program holds it, Open
    // waits BusyTimeout and then fails with a message that names the file and says so.
    TDsParams& Params() { return params; }
    void SetBaseFolder(std::u16string folder) { baseFolder = std::move(folder); }

    void Open();
    void Close();
    bool Connected() const { return db != nullptr; }
    sqlite3* Handle() const;

    // Runs a script of statements written by the program itself (never data).
    void ExecuteScript(std::u16string_view sql);
    // The stored name of a table, matched ignoring case; empty when there is none.
    std::u16string FindTable(std::u16string_view name) const;
    // The column names of a table, in order.
    std::vector<std::u16string> Columns(std::u16string_view table) const;
    // The columns of a named index, in order; empty when there is no such index.
    std::vector<std::u16string> IndexColumns(std::u16string_view index) const;
    int64_t LastInsertId() const;

    // The error of the database in the data layer's form.
    [[noreturn]] void Fail(std::u16string_view what) const;

private:
    TDsParams params;
    std::u16string baseFolder;
    std::u16string fileName;
    sqlite3* db = nullptr;
};

// A prepared statement on a connection whose values are all bound parameters.
class TDsStatement {
public:
    TDsStatement(const TDsConnection& connection, std::string_view sql);
    ~TDsStatement();
    TDsStatement(const TDsStatement&) = delete;
    TDsStatement& operator=(const TDsStatement&) = delete;

    void Bind(int index, const TDsValue& value); // from 1
    // Steps once: true with a row, false when done.
    bool Step();
    int ColumnCount() const;
    std::u16string ColumnName(int index) const;
    TDsValue Column(int index) const;

private:
    const TDsConnection& connection;
    struct sqlite3_stmt* statement = nullptr;
};
