// The data module: opening the machines database and its tables, and the first start's database.
#include "app/cam/fdm_main.h"

#include "app/shell/app_settings.h"
#include "app/shell/ks_answers.h"
#include "app/shell/ks_platform.h"

#include "support/files/zv_replace_file.h"
#include <filesystem>
#include <fstream>
#include <iterator>

// Opens the machines database and the tables that the rest of the program reads through one shared
// data module. Creating the module opens the connection first and the tables after it. When no
// definition file is set and the database file does not exist, a sample database is built from a
// schema file and a script file before connecting. Failures travel as EDsError up to the creating
// function, which turns them into a returned text.
std::unique_ptr<TfrmdmMain> frmdmMain;

namespace {

constexpr size_t kDmMaxScriptBytes = 16 * 1024 * 1024;

std::filesystem::path DmPath(const std::u16string& name) { return std::filesystem::path(name); }

// A whole file's bytes; an unreadable or oversized file raises EDsError naming it.
std::string ReadWholeFile(const std::u16string& name, size_t limit)
{
    // Binary mode keeps the byte count from tellg equal to what read delivers; text mode on
    // Windows would fold line ends and make the read fall short.
    std::ifstream in(DmPath(name), std::ios::binary);
    std::string bytes;
    if (in) {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        // tellg gives -1 on failure, so the sign is tested before the cast to unsigned. The limit
        // is inclusive and is checked before memory is taken: with 16 * 1024 * 1024, a file of
        // 16777216 bytes is read and one byte more is refused.
        if (size >= 0 && static_cast<uint64_t>(size) <= limit) {
            in.seekg(0);
            bytes.resize(static_cast<size_t>(size));
            in.read(bytes.data(), size);
            // A short read sets the fail state and drops to the error below; an empty file reads
            // zero bytes and returns an empty string.
            if (in) return bytes;
        }
    }
    throw EDsError(u"The file \"" + name + u"\" cannot be read.");
}

std::u16string SqLiteFolder() { return DbPath() + u"SqLite" + kKsPathSep; }

} // namespace

// An empty result means success. After a failure the module object stays in frmdmMain, possibly
// with tables unopened, so callers must look at the text and not at the pointer.
std::u16string dmCreateGlobalDataModule()
{
    try {
        frmdmMain = std::make_unique<TfrmdmMain>();
        frmdmMain->DataModuleCreate();
        return {};
    } catch (const EDsError& error) {
        return error.Text();
    }
}

std::u16string dmSqLiteLibraryFileName()
{
    return AppPath() + u"bin" + kKsPathSep + u"SqLite" + kKsPathSep + u"sqlite3.dll";
}

TDsParams dmBuiltinConnectionParams()
{
    // The relative path has to lead to the same file as dmDatabaseFileName: OpenDataBase tests
    // that name for existence but connects with this one, after setting AppPath() as the base
    // folder.
    return TDsParams::FromLines({u"LockingMode=Exclusive", u"DriverID=SQLite", u"Database=data\\db\\SqLite\\MainDB.db3"});
}

std::u16string dmDatabaseFileName() { return SqLiteFolder() + u"MainDB.db3"; }
std::u16string dmDefinitionFileName() { return SqLiteFolder() + u"MainDB.conn"; }
std::u16string dmSchemaFileName() { return SqLiteFolder() + u"MainDB.sql"; }
std::u16string dmSampleScriptFileName() { return SqLiteFolder() + u"plasma_gcode.psc"; }
std::u16string dmSampleOutputFolder() { return DataPath() + u"NC" + kKsPathSep; }

// The database is built under a ".new" name and renamed only when complete, so an interrupted
// build never leaves a file that the existence test in OpenDataBase would take for a finished one.
void CreateSampleDatabase()
{
    // Both sources are read before the disk is touched, so a missing one fails with nothing
    // created.
    const std::u16string schema = DsFromUtf8(ReadWholeFile(dmSchemaFileName(), kDmMaxScriptBytes));
    const std::u16string script = DsFromUtf8(ReadWholeFile(dmSampleScriptFileName(), kDmMaxScriptBytes));
    const std::filesystem::path target = DmPath(dmDatabaseFileName());
    std::filesystem::path partial = target;
    partial += ".new";
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    // A leftover from an interrupted build would otherwise be opened with its old content and meet
    // the schema again.
    std::filesystem::remove(partial, error);
    try {
        // The connection lives inside the try block so that it is destroyed before the file is
        // removed or renamed; Windows normally refuses both for an open file.
        TDsConnection db;
        db.Params() = TDsParams::FromLines({u"DriverID=SQLite", u"OpenMode=CreateUTF8", u"Database=" + partial.u16string()});
        db.Open();
        // Schema and sample data commit together. SQLite rejects a BEGIN inside a transaction, so
        // the schema file must not bring its own.
        db.ExecuteScript(u"BEGIN");
        db.ExecuteScript(schema);
        // The sample machine's batch output goes to a folder of the program's own.
        TDsStatement update(db, "UPDATE PostProcessors SET OutputScript = ?1, InitialDir = ?2 WHERE id = 1");
        // Bound as a parameter, so quotes in the script need no escaping. The schema must have
        // inserted the row with id 1, as an UPDATE that matches no row is no error.
        update.Bind(1, TDsValue::Text(script));
        update.Bind(2, TDsValue::Text(dmSampleOutputFolder()));
        update.Step();
        db.ExecuteScript(u"COMMIT");
    } catch (const EDsError&) {
        std::filesystem::remove(partial, error);
        throw;
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::filesystem::remove(partial, error);
        throw EDsError(u"The database \"" + target.u16string() + u"\" cannot be created.");
    }
    std::string text;
    const TDsParams builtin = dmBuiltinConnectionParams();
    for (const auto& [name, value] : builtin.Items()) text += DsToUtf8(name + u"=" + value) + "\r\n";
    // If this write fails the finished database remains, and the next start finds it and connects
    // with the built-in parameters.
    const std::u16string failure = zvReplaceFile(std::filesystem::path(dmDefinitionFileName()), text);
    if (!failure.empty()) throw EDsError(failure);
    // OpenDataBase tests this name right after the call and so reads back the definition just
    // written.
    ConnectionStringFile = dmDefinitionFileName();
    // A folder that cannot be made is reported by the batch output that needs it.
    std::filesystem::create_directories(DmPath(dmSampleOutputFolder()), error);
}

bool dmAskLogin(TDbLoginData& data)
{
    // A prepared answer takes the place of the window; the window is shown only when there is
    // none.
    const std::optional<int32_t> button = ksAnswers().AskDialog(u"TfrmDbLogin", &data);
    if (!button) return dmShowLoginWindow(data);
    return *button == kKsIdOk;
}

TfrmdmMain::TfrmdmMain() = default;

void TfrmdmMain::DataModuleCreate()
{
    OpenDataBase();
    OpenTables();
}

void TfrmdmMain::OpenDataBase()
{
    FDConnection1.Close();
    FDConnection1.Params() = dmBuiltinConnectionParams();
    FDConnection1.SetBaseFolder(AppPath());
    std::error_code error;
    if (ConnectionStringFile.empty() && !std::filesystem::exists(DmPath(dmDatabaseFileName()), error)) {
        CreateSampleDatabase();
    }
    // Tested after the creation step, which may have just set the name. The file's parameters
    // replace the built-in ones as a whole.
    if (!ConnectionStringFile.empty()) {
        FDConnection1.Params() = TDsParams::Parse(ReadWholeFile(ConnectionStringFile, DsMaxDefinitionBytes));
    }
    if (LoginPromt) {
        // SQLite has no users: the answers are asked as the setting wants and then dropped.
        TDbLoginData login;
        const bool ok = dmAskLogin(login);
        // Cleared before the result is tested, so a cancelled login drops the entered data too.
        login = TDbLoginData{};
        if (!ok) throw EDsError(u"The login to the database was cancelled.");
    }
    FDConnection1.Open();
}

// Masters are opened before their details. Three tables follow the current row of
// tblPostProcessors, which is therefore opened and placed on its first row at the start.
void TfrmdmMain::OpenTables()
{
    tblPostProcessors.SetTableName(u"PostProcessors");
    tblPostProcessors.SetOrderFields({u"id"});
    tblPostProcessors.Open();
    tblPostProcessors.First();

    tblMacros.SetTableName(u"Macros");
    tblMacros.SetOrderFields({u"id"});
    tblMacros.Open();
    tblMacroFields.SetTableName(u"MacroFields");
    tblMacroFields.SetOrderFields({u"MacroID"});
    // The detail's column comes first, then the master's: on the Macros row with id 7, the rows
    // with MacroID 7 belong to it.
    tblMacroFields.SetMaster(&tblMacros, u"MacroID", u"id");
    tblMacroFields.Open();

    tblProcessTable.SetTableName(u"ProcessTable");
    tblProcessTable.SetOrderFields({u"id"});
    tblProcessTable.SetMaster(&tblPostProcessors, u"id", u"id");
    tblProcessTable.Open();
    tblProcessTable.First();

    tblPpExtFields.SetTableName(u"PpExtFields");
    tblPpExtFields.SetOrderFields({u"ppID"});
    tblPpExtFields.SetMaster(&tblPostProcessors, u"ppID", u"id");
    tblPpExtFields.Open();
    tblPpExtFields.First();

    tblCNCCommands.SetTableName(u"CNCCommands");
    tblCNCCommands.SetIndexName(u"PP_CMD");
    tblCNCCommands.SetMaster(&tblPostProcessors, u"PostProcessor_ID", u"id");
    tblCNCCommands.Open();

    // The tool table's name is data: it opens only when it names an existing table; otherwise the
    // component stays closed and the start goes on.
    try {
        // The name is taken by position from the third column of the current process row, so the
        // column order of ProcessTable matters; with fewer columns the name is empty and nothing
        // is opened.
        const std::u16string name = tblProcessTable.FieldCount() > 2 ? tblProcessTable.Field(2).AsString() : std::u16string();
        tblToolTable.SetTableName(name);
        if (!name.empty()) tblToolTable.Open();
    } catch (const EDsError&) {
        tblToolTable.Close();
    }
}
