// The data module on a scratch program folder: the first start's database, the definition file,
// the login, the tables' order and links, and the tool table named by data.
#include "app/cam/fdm_main.h"

#include "app/shell/app_settings.h"
#include "app/shell/ks_answers.h"
#include "app/shell/tests/ks_test_folder.h"

#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps carriage returns, so exact comparisons with CRLF text hold on every platform.
// A file that cannot be opened reads as an empty string, not as an error.
std::string FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A program folder as the build lays it out: the schema script and the sample script in
// data\db\SqLite, no database yet.
class DataModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both settings are globals that outlive a test, and a start changes ConnectionStringFile
        // itself, so they are kept here and put back in TearDown.
        savedLogin = LoginPromt;
        savedFile = ConnectionStringFile;
        LoginPromt = false;
        // With no definition file named, DataModuleCreate takes the first-start path; tests that
        // want another database set the name after this.
        ConnectionStringFile.clear();
        sqlite = fs::path(dmDatabaseFileName()).parent_path();
        fs::create_directories(sqlite);
        // copy_file throws when the source is missing or the target exists, so a test cannot run
        // on an incomplete folder.
        fs::copy_file(fs::path(zvCamDataDir) / "MainDB.sql", sqlite / "MainDB.sql");
        fs::copy_file(zvSampleScript, sqlite / "plasma_gcode.psc");
    }
    void TearDown() override
    {
        LoginPromt = savedLogin;
        ConnectionStringFile = savedFile;
    }

    // Walks the table with its own cursor and leaves it at the end. Here it is used on detail
    // tables; on tblPostProcessors it would move the current machine and its details too. An empty
    // table gives an empty list.
    std::vector<std::u16string> Names(TDsTable& table, std::u16string_view field)
    {
        std::vector<std::u16string> out;
        for (table.First(); !table.Eof(); table.Next()) out.push_back(table.FieldByName(field).AsString());
        return out;
    }

    KsTestFolder folder;
    fs::path sqlite;
    bool savedLogin = true;
    std::u16string savedFile;
};

TEST_F(DataModuleTest, TheFirstStartMakesTheDatabaseTheDefinitionFileAndTheSampleMachine)
{
    TfrmdmMain dm;
    dm.DataModuleCreate();
    EXPECT_TRUE(fs::exists(sqlite / "MainDB.db3"));
    EXPECT_FALSE(fs::exists(sqlite / "MainDB.db3.new"));
    EXPECT_EQ(ConnectionStringFile, dmDefinitionFileName());
    // The comparison is byte for byte: it fixes the order of the lines, the CRLF ends and a
    // database path relative to the program folder.
    EXPECT_EQ(FileBytes(sqlite / "MainDB.conn"),
              "LockingMode=Exclusive\r\nDriverID=SQLite\r\nDatabase=data\\db\\SqLite\\MainDB.db3\r\n");

    EXPECT_EQ(dm.tblPostProcessors.RecordCount(), 1);
    EXPECT_EQ(dm.tblPostProcessors.Field(1).AsString(), u"Plasma G-code");
    // Fields are read by position here, which pins the column order: a column inserted ahead of
    // index 28 would shift ToolTableName and fail this line.
    EXPECT_EQ(dm.tblPostProcessors.FieldName(28), u"ToolTableName");
    // The script must come back from the database unchanged, line ends included.
    EXPECT_EQ(DsToUtf8(dm.tblPostProcessors.Field(23).AsString()), FileBytes(zvSampleScript));
    // Its batch output has a folder of the program's own, made now.
    EXPECT_EQ(dm.tblPostProcessors.Field(11).AsString(), dmSampleOutputFolder());
    EXPECT_TRUE(fs::is_directory(fs::path(dmSampleOutputFolder())));
    EXPECT_EQ(Names(dm.tblProcessTable, u"Name"), std::vector<std::u16string>{u"Plasma mild steel"});
    EXPECT_EQ(Names(dm.tblPpExtFields, u"FieldName"),
              (std::vector<std::u16string>{u"PierceHeight", u"CutHeight", u"LeadInLength"}));
    EXPECT_EQ(Names(dm.tblCNCCommands, u"Command"), (std::vector<std::u16string>{u"M03", u"M05"}));
    // An assertion, because the reads below need an open table.
    ASSERT_TRUE(dm.tblToolTable.Active());
    EXPECT_EQ(dm.tblToolTable.TableName(), u"PlasmaTools");
    EXPECT_EQ(dm.tblToolTable.RecordCount(), 1);
    EXPECT_EQ(dm.tblMacros.RecordCount(), 1);
    EXPECT_EQ(dm.tblMacroFields.FieldByName(u"FieldName").AsString(), u"Width");

    // A second start finds the database through the definition file and makes nothing anew.
    dm.FDConnection1.Close();
    // The first connection is closed by now, since its exclusive lock would keep the second module
    // out. ConnectionStringFile still names the file written by the first start, which is how the
    // second one finds the database.
    const auto written = fs::last_write_time(sqlite / "MainDB.conn");
    TfrmdmMain again;
    again.DataModuleCreate();
    EXPECT_EQ(again.tblPostProcessors.RecordCount(), 1);
    EXPECT_EQ(fs::last_write_time(sqlite / "MainDB.conn"), written);
}

#ifndef _WIN32
TEST_F(DataModuleTest, TheSqliteProgramReadsTheFirstStartsDatabase)
{
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "sqlite3 not installed";
    {
        // The module lives only in this block, so its exclusive lock is gone before the sqlite3
        // program opens the file.
        TfrmdmMain dm;
        dm.DataModuleCreate();
    }
    const fs::path out = folder.Path() / "out.txt";
    // The inner SELECT sorts the names before group_concat joins them, and the NOT LIKE leaves out
    // SQLite's internal tables. The second query gives one line per machine, in the form 1:Plasma
    // G-code:length.
    const std::string command = "sqlite3 " + (sqlite / "MainDB.db3").string() +
        " \"SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name);"
        " SELECT id || ':' || Name || ':' || length(OutputScript) FROM PostProcessors;\" > " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    // SQLite's length() counts characters while size() counts UTF-16 units; the two agree as long
    // as the script has no character that needs a surrogate pair.
    EXPECT_EQ(FileBytes(out), "CNCCommands,MacroFields,Macros,PlasmaTools,PostProcessors,PpExtFields,ProcessTable\n1:Plasma G-code:" +
                                  std::to_string(DsFromUtf8(FileBytes(zvSampleScript)).size()) + "\n");
}
#endif

TEST_F(DataModuleTest, AMissingSchemaScriptLeavesNoDatabaseBehind)
{
    fs::remove(sqlite / "MainDB.sql");
    TfrmdmMain dm;
    EXPECT_THROW(dm.DataModuleCreate(), EDsError);
    EXPECT_FALSE(fs::exists(sqlite / "MainDB.db3"));
    EXPECT_FALSE(fs::exists(sqlite / "MainDB.db3.new"));
    // The name stays empty after the failure, so the global does not point at a definition file
    // for a database that was never made.
    EXPECT_TRUE(ConnectionStringFile.empty());
    EXPECT_FALSE(dm.tblPostProcessors.Active());
}

TEST_F(DataModuleTest, ADefinitionFileIsHonouredWholeAndTheLowestIdIsCurrent)
{
    {
        // The connection is confined to this block, so Other.db3 is closed before the module opens
        // it.
        TDsConnection other;
        other.Params() = TDsParams::FromLines({u"OpenMode=CreateUTF8", u"Database=" + (folder.Path() / "Other.db3").u16string()});
        other.Open();
        other.ExecuteScript(DsFromUtf8(FileBytes(sqlite / "MainDB.sql")));
        // The sample machine has id 1, so a row with id 0 sorts ahead of it and must become the
        // current one. It gets two processes and one extra field but no CNC commands, which the
        // checks below rely on.
        other.ExecuteScript(u"INSERT INTO PostProcessors (id, Name) VALUES (0, 'Oxyfuel');"
                            u"INSERT INTO ProcessTable VALUES (0, 'Gas', 'PlasmaTools'), (0, 'Second', 'PlasmaTools');"
                            u"INSERT INTO PpExtFields (ppID, FieldName) VALUES (0, 'Preheat')");
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // module reads it. Its bare line feeds must be accepted as well as the CRLF the module writes.
    std::ofstream(folder.Path() / "other.conn", std::ios::binary) << "DriverID=SQLite\nDatabase=Other.db3\n";
    ConnectionStringFile = (folder.Path() / "other.conn").u16string();
    TfrmdmMain dm;
    dm.DataModuleCreate();
    EXPECT_FALSE(fs::exists(sqlite / "MainDB.db3"));
    EXPECT_EQ(dm.tblPostProcessors.FieldByName(u"Name").AsString(), u"Oxyfuel");
    EXPECT_EQ(Names(dm.tblProcessTable, u"Name"), (std::vector<std::u16string>{u"Gas", u"Second"}));
    EXPECT_EQ(Names(dm.tblPpExtFields, u"FieldName"), std::vector<std::u16string>{u"Preheat"});
    EXPECT_TRUE(dm.tblCNCCommands.IsEmpty());

    // Moving the machine moves its details, never the tool table.
    ASSERT_TRUE(dm.tblPostProcessors.Locate(u"Name", TDsValue::Text(u"PLASMA G-CODE"), true));
    // The Locate above ignores case and moves from id 0 to id 1; the detail tables must follow
    // without being reopened.
    EXPECT_EQ(Names(dm.tblProcessTable, u"Name"), std::vector<std::u16string>{u"Plasma mild steel"});
    EXPECT_EQ(Names(dm.tblCNCCommands, u"Command"), (std::vector<std::u16string>{u"M03", u"M05"}));
    EXPECT_EQ(dm.tblToolTable.RecordCount(), 1);
    EXPECT_EQ(dm.tblToolTable.TableName(), u"PlasmaTools");
}

TEST_F(DataModuleTest, ADefinitionFileThatCannotBeUsedStopsTheStart)
{
    // A null text means that no file is written. A named database that does not exist must be an
    // error; only a start without a definition file makes a new one.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "a missing file"},
        {"DriverID=FB\nDatabase=x.fdb\n", "another driver"},
        {"Database=none.db3\n", "a database that does not exist"},
        {"Database\n", "a line that is no Name=Value"},
    };
    for (const auto& [text, what] : cases) {
        const fs::path file = folder.Path() / "bad.conn";
        // Clears the previous case's file; on the first pass there is none, and remove then just
        // returns false.
        fs::remove(file);
        if (text) std::ofstream(file, std::ios::binary) << text;
        ConnectionStringFile = file.u16string();
        TfrmdmMain dm;
        EXPECT_THROW(dm.DataModuleCreate(), EDsError) << what;
        EXPECT_FALSE(dm.FDConnection1.Connected()) << what;
        EXPECT_FALSE(dm.tblPostProcessors.Active()) << what;
    }
}

TEST_F(DataModuleTest, TheStartsStepMakesTheGlobalModuleOrHandsBackTheErrorsText)
{
    EXPECT_EQ(dmCreateGlobalDataModule(), u"");
    ASSERT_NE(frmdmMain, nullptr);
    EXPECT_TRUE(frmdmMain->tblPostProcessors.Active());
    EXPECT_EQ(frmdmMain->tblPostProcessors.FieldByName(u"Name").AsString(), u"Plasma G-code");
    // Releases the first module and its lock, and makes the later null check speak for the second
    // call alone.
    frmdmMain.reset();

    ConnectionStringFile = (folder.Path() / "missing.conn").u16string();
    const std::u16string error = dmCreateGlobalDataModule();
    EXPECT_NE(error.find(u"missing.conn"), std::u16string::npos);
    // The module exists even after a failed start, only unconnected, so callers must go by the
    // returned text and not by the pointer.
    ASSERT_NE(frmdmMain, nullptr);
    EXPECT_FALSE(frmdmMain->FDConnection1.Connected());
    // TearDown does not touch this global, so the test drops the module itself.
    frmdmMain.reset();
}

TEST_F(DataModuleTest, TheLoginIsAskedOnlyWhenSetAndKeepsNothing)
{
    struct Case {
        bool prompt;
        int32_t button;
        bool opens;
    };
    // Cancel must stop the start with an error, while OK opens the database with whatever was
    // typed.
    const Case cases[] = {{false, 0, true}, {true, kKsIdOk, true}, {true, kKsIdCancel, false}};
    for (const Case& c : cases) {
        LoginPromt = c.prompt;
        CKsScriptedAnswers answers;
        // Declared after the answers it refers to, so it is destroyed before them.
        KsAnswersScope scope(answers);
        if (c.prompt) {
            // The callback fills in the dialog's data as a user would, in the Cancel case too, so
            // that typed text could leak in either case.
            answers.ExpectDialog(c.button, [](void* data) {
                auto* login = static_cast<TDbLoginData*>(data);
                login->UserName = u"admin";
                login->Password = u"secret";
            });
        }
        TfrmdmMain dm;
        if (c.opens) {
            EXPECT_NO_THROW(dm.DataModuleCreate());
        } else {
            EXPECT_THROW(dm.DataModuleCreate(), EDsError);
        }
        EXPECT_EQ(dm.FDConnection1.Connected(), c.opens);
        // Without the prompt no question may be asked at all; with it, exactly one.
        ASSERT_EQ(answers.Questions().size(), c.prompt ? 1u : 0u);
        if (c.prompt) {
            EXPECT_EQ(answers.Questions()[0].text, u"TfrmDbLogin");
        }
    }
    // Nothing typed reached a file of the program folder.
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(FileBytes(entry.path()).find("secret"), std::string::npos) << entry.path();
        }
    }
}

TEST_F(DataModuleTest, TheToolTableOpensOnlyWhenItsNameIsAnExistingTable)
{
    struct Case {
        const char16_t* name; // null: no process rows at all
        bool opens;
    };
    // The name is data from ProcessTable and must match an existing table, ignoring case. The
    // entries with SQL in them must count as plain names that no table has.
    const Case cases[] = {
        {u"PlasmaTools", true},
        {u"plasmatools", true},
        {u"Missing", false},
        {u"PlasmaTools; DROP TABLE Macros", false},
        {u"PlasmaTools\" WHERE 0 --", false},
        {u"", false},
        {nullptr, false},
    };
    {
        TfrmdmMain first;
        first.DataModuleCreate();
    }
    for (const Case& c : cases) {
        {
            TDsConnection db;
            db.Params() = TDsParams::FromLines({u"Database=" + dmDatabaseFileName()});
            db.Open();
            db.ExecuteScript(u"DELETE FROM ProcessTable");
            if (c.name) {
                // Binding the value carries quotes and semicolons into the column unaltered; the
                // statement also ends before its connection does.
                TDsStatement insert(db, "INSERT INTO ProcessTable VALUES (1, 'P', ?1)");
                insert.Bind(1, TDsValue::Text(c.name));
                insert.Step();
            }
        }
        TfrmdmMain dm;
        // An unusable tool table name is no reason to refuse the start; only that table stays
        // closed.
        EXPECT_NO_THROW(dm.DataModuleCreate());
        EXPECT_EQ(dm.tblToolTable.Active(), c.opens) << (c.name ? DsToUtf8(c.name) : "none");
        EXPECT_TRUE(dm.tblMacros.Active());
        // The row is still there, so the DROP TABLE text was not run.
        EXPECT_EQ(dm.tblMacros.RecordCount(), 1);
        if (c.opens) {
            EXPECT_EQ(dm.tblToolTable.FieldByName(u"Name").AsString(), u"45 A nozzle, 3 mm steel");
        }
    }
}

// A second program on the same database: with exclusive locking the first holds it for its whole
// run, so the second is refused at its start with a message naming the file, and the first goes
// on writing; nothing either made is lost.
TEST_F(DataModuleTest, ASecondModuleOnTheSameDatabaseIsRefusedByNameAndNothingIsLost)
{
    {
        TfrmdmMain first;
        first.DataModuleCreate();
    }
    // A short wait for the test; the program waits kDsBusyTimeoutMs.
    const std::u16string database = dmDatabaseFileName();
    // The first start has set ConnectionStringFile; its file is replaced with the same settings
    // plus a 50 ms wait.
    std::ofstream(fs::path(ConnectionStringFile), std::ios::binary | std::ios::trunc)
        << "LockingMode=Exclusive\r\nDriverID=SQLite\r\nDatabase=" << fs::path(database).string() << "\r\nBusyTimeout=50\r\n";
    // Writes through the module's own table, so each call shows that the connection can still edit
    // and post.
    const auto rename = [](TfrmdmMain& dm, std::u16string_view name) {
        dm.tblPostProcessors.First();
        dm.tblPostProcessors.Edit();
        dm.tblPostProcessors.SetField(u"Description", TDsValue::Text(std::u16string(name)));
        dm.tblPostProcessors.Post();
    };
    {
        TfrmdmMain running;
        running.DataModuleCreate();
        rename(running, u"before the second start");
        TfrmdmMain second;
        // A try block instead of EXPECT_THROW, because the message has to be examined: it must
        // hold the database's full name and the reason.
        try {
            second.DataModuleCreate();
            ADD_FAILURE() << "the second module opened the database";
        } catch (const EDsError& error) {
            EXPECT_NE(error.Text().find(database), std::u16string::npos) << DsToUtf8(error.Text());
            EXPECT_NE(error.Text().find(u"in use by another program"), std::u16string::npos) << DsToUtf8(error.Text());
        }
        EXPECT_FALSE(second.FDConnection1.Connected());
        // The refused start must not have disturbed the lock or the connection of the running
        // module.
        rename(running, u"after the second start");
    }
    // Both earlier modules are gone, so the lock is free. Both edits went to the same field, so
    // the later text is the one that must be found.
    TfrmdmMain later;
    later.DataModuleCreate();
    EXPECT_EQ(later.tblPostProcessors.FieldByName(u"Description").AsString(), u"after the second start");
}

} // namespace
