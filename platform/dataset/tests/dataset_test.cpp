// The data layer on a database in memory: order, master-detail following, locate, fields,
// editing, the query, identifiers that come from data, and the definition file.
#include "platform/dataset/dsdataset.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace {

// When the test command names a seeds folder (ZV_FUZZ_CORPUS), the bytes become a seed of the
// definition file's fuzz target.
void WriteParamsSeed(int index, std::string_view bytes)
{
    // getenv gives null for an unset variable, so an ordinary test run leaves here without
    // touching the disk.
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus) return;
    const std::filesystem::path folder = std::filesystem::path(corpus) / "dsparams";
    std::filesystem::create_directories(folder);
    // Binary mode keeps the bytes as given; text mode on Windows would turn \n into \r\n and
    // change the seeds that differ in their line ends.
    std::ofstream(folder / ("seed" + std::to_string(index)), std::ios::binary) << bytes;
}

// The ids go in as 7, 3, 5, 9, so reading in id order cannot pass by order of insertion. Laser and
// laser differ only in case, and id 5 has a null Kerf. Doubled quotes stand for one quote, so the
// last table is really named Odd "name".
const char16_t* const kSchema = uR"(
CREATE TABLE Machines (id INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Factor INTEGER, Kerf REAL);
CREATE TABLE Options (ppID INTEGER, FieldName TEXT, FieldValue TEXT);
CREATE TABLE Commands (Machine_ID INTEGER, Command TEXT);
CREATE INDEX BY_CMD ON Commands (Machine_ID, Command);
CREATE TABLE "Odd ""name""" (id INTEGER, Name TEXT);
INSERT INTO Machines (id, Name, Factor, Kerf) VALUES (7, 'Plasma', 1, 1.5), (3, 'Laser', 10, 0.2),
  (5, 'laser', 100, NULL), (9, 'Ärger', 1, 0);
INSERT INTO Options VALUES (3, 'Speed', '100'), (3, 'Gas', 'O2'), (7, 'Speed', '20'), (3, 'Arc', 'Yes');
INSERT INTO Commands VALUES (3, 'M9'), (3, 'M3'), (7, 'G0');
INSERT INTO "Odd ""name""" VALUES (1, 'one');
)";

// GoogleTest builds a new fixture for each test, and a :memory: database belongs to its connection
// alone, so edits made by one test do not reach the next.
class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection.Params().Set(u"DriverID", u"SQLite");
        connection.Params().Set(u"Database", u":memory:");
        connection.Open();
        connection.ExecuteScript(kSchema);
    }

    // Moves the cursor: First makes the starting row irrelevant, and the set is left at Eof, so a
    // caller has to position it again before using the current row. An empty set gives an empty
    // vector.
    std::vector<std::u16string> Column(TDsDataSet& set, std::u16string_view field)
    {
        std::vector<std::u16string> out;
        for (set.First(); !set.Eof(); set.Next()) out.push_back(set.FieldByName(field).AsString());
        return out;
    }

    // The tables and queries are locals of the test bodies, so they are destroyed before the
    // connection they refer to.
    TDsConnection connection;
};

TEST_F(DataSetTest, TablesReadInTheirOrderAndStartOnTheFirstRow)
{
    struct Case {
        std::vector<std::u16string> order;
        std::vector<std::u16string> names;
    };
    // Text sorts by its bytes: capitals come before small letters, and Ä, whose UTF-8 form starts
    // with C3, after both. NAME also shows that order fields match in any case. Factor repeats the
    // value 1 for ids 7 and 9, which leaves their order to the second field.
    const Case cases[] = {
        {{u"id"}, {u"Laser", u"laser", u"Plasma", u"Ärger"}},
        {{u"NAME"}, {u"Laser", u"Plasma", u"laser", u"Ärger"}},
        {{u"Factor", u"id"}, {u"Plasma", u"Ärger", u"Laser", u"laser"}},
        {{}, {u"Laser", u"laser", u"Plasma", u"Ärger"}}, // rowid order, which id is here
    };
    for (const Case& c : cases) {
        TDsTable t(connection);
        t.SetTableName(u"machines");
        t.SetOrderFields(c.order);
        t.Open();
        EXPECT_EQ(t.TableName(), u"machines");
        // RecNo counts from 0. This check and the next must come before Column, which moves the
        // cursor off the first row.
        EXPECT_EQ(t.RecNo(), 0);
        EXPECT_EQ(t.FieldByName(u"Name").AsString(), c.names[0]);
        EXPECT_EQ(Column(t, u"Name"), c.names);
        EXPECT_EQ(t.RecordCount(), 4);
    }
}

TEST_F(DataSetTest, DetailsFollowTheCurrentRowOfTheirMaster)
{
    TDsTable machines(connection), options(connection), commands(connection);
    machines.SetTableName(u"Machines");
    machines.SetOrderFields({u"id"});
    machines.Open();
    options.SetTableName(u"Options");
    // The detail's own field comes first and the master's second: options shows the rows whose
    // ppID equals the id of the current machine.
    options.SetMaster(&machines, u"ppID", u"id");
    options.Open();
    commands.SetTableName(u"Commands");
    // The index sorts by Machine_ID and then Command, so Laser's commands, inserted as M9 and M3,
    // must read as M3, M9.
    commands.SetIndexName(u"BY_CMD");
    commands.SetMaster(&machines, u"Machine_ID", u"id");
    commands.Open();

    struct Case {
        std::u16string machine;
        std::vector<std::u16string> options;
        std::vector<std::u16string> commands;
    };
    // Ärger has no details, so both sets must turn empty, and the second visit to Laser shows that
    // they fill again afterwards.
    const Case cases[] = {
        {u"Laser", {u"Speed", u"Gas", u"Arc"}, {u"M3", u"M9"}},
        {u"Plasma", {u"Speed"}, {u"G0"}},
        {u"Ärger", {}, {}},
        {u"Laser", {u"Speed", u"Gas", u"Arc"}, {u"M3", u"M9"}},
    };
    for (const Case& c : cases) {
        // An assertion that ends the test, since the detail checks mean nothing with the master on
        // another row. Moving the master is all that happens here: the details are neither
        // reopened nor refreshed.
        ASSERT_TRUE(machines.Locate(u"Name", TDsValue::Text(c.machine)));
        EXPECT_EQ(Column(options, u"FieldName"), c.options) << DsToUtf8(c.machine);
        EXPECT_EQ(Column(commands, u"Command"), c.commands) << DsToUtf8(c.machine);
        EXPECT_EQ(options.RecordCount(), static_cast<int>(c.options.size()));
    }
    // A detail of a closed master shows nothing and reads null.
    machines.Close();
    EXPECT_TRUE(options.IsEmpty());
    EXPECT_TRUE(options.FieldByName(u"FieldName").IsNull());
}

TEST_F(DataSetTest, LocateTakesTheFirstRowInOrderAndIgnoresCaseOnlyWhenAsked)
{
    TDsTable t(connection);
    t.SetTableName(u"Machines");
    t.SetOrderFields({u"id"});
    t.Open();
    struct Case {
        std::u16string field;
        TDsValue value;
        bool ignoreCase;
        int64_t id; // 0: not found
    };
    // In id order the names are Laser (3), laser (5), Plasma (7), Ärger (9). LASER without case
    // fits both 3 and 5, and the earlier row wins. A trailing blank counts as a difference, the
    // text 10 finds the integer 10, and a null value finds the row whose Kerf is null.
    const Case cases[] = {
        {u"Name", TDsValue::Text(u"LASER"), true, 3},
        {u"Name", TDsValue::Text(u"laser"), false, 5},
        {u"Name", TDsValue::Text(u"LASER"), false, 0},
        {u"name", TDsValue::Text(u"ärger"), true, 9},
        {u"Name", TDsValue::Text(u"Laser "), true, 0},
        {u"Factor", TDsValue::Integer(100), false, 5},
        {u"Factor", TDsValue::Text(u"10"), false, 3},
        {u"Kerf", TDsValue::Real(1.5), false, 7},
        {u"Kerf", TDsValue(), false, 5},
    };
    for (const Case& c : cases) {
        // Starting on the last row proves that the search covers the whole set and not just the
        // rows after the current one.
        t.Last();
        const int before = t.RecNo();
        EXPECT_EQ(t.Locate(c.field, c.value, c.ignoreCase), c.id != 0) << DsToUtf8(c.value.AsString());
        if (c.id != 0) {
            EXPECT_EQ(t.FieldByName(u"id").AsInteger(), c.id) << DsToUtf8(c.value.AsString());
        } else {
            // A miss must leave the cursor where it stood.
            EXPECT_EQ(t.RecNo(), before);
        }
    }
    // An unknown field is an error, whereas a value that is not found only returns false.
    EXPECT_THROW(t.Locate(u"Nope", TDsValue::Integer(1)), EDsError);
}

TEST_F(DataSetTest, FieldsReadByNameAndByPositionAlike)
{
    TDsTable t(connection);
    t.SetTableName(u"Machines");
    t.SetOrderFields({u"id"});
    t.Open();
    ASSERT_EQ(t.FieldCount(), 4);
    const std::u16string names[] = {u"id", u"Name", u"Factor", u"Kerf"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.FieldName(i), names[i]);
        EXPECT_EQ(t.FindField(u"NAME"), 1);
        EXPECT_EQ(t.Field(i), t.FieldByName(names[i]));
    }
    // Open left the table on id 3, which holds Laser, 10 and 0.2. Numbers also read as text, but a
    // name that is no number reads as nullopt rather than 0.
    EXPECT_EQ(t.Field(2).AsInteger(), 10);
    EXPECT_EQ(t.Field(2).AsString(), u"10");
    EXPECT_EQ(t.Field(3).AsString(), u"0.2");
    EXPECT_EQ(t.Field(1).AsInteger(), std::nullopt);
    // Positions run from 0 to 3, so 4 and -1 are the nearest ones outside at either end.
    EXPECT_THROW(t.Field(4), EDsError);
    EXPECT_THROW(t.Field(-1), EDsError);
    EXPECT_THROW(t.FieldByName(u"Missing"), EDsError);
}

TEST_F(DataSetTest, InsertTakesAFreshIdAndADetailRowItsMastersKey)
{
    TDsTable machines(connection), options(connection);
    machines.SetTableName(u"Machines");
    machines.SetOrderFields({u"id"});
    machines.Open();
    options.SetTableName(u"Options");
    options.SetMaster(&machines, u"ppID", u"id");
    options.Open();

    machines.Insert();
    machines.SetField(u"Name", TDsValue::Text(u"Copy"));
    // Position 2 is Factor, so both ways of setting a field go into the same pending row.
    machines.SetFieldAt(2, TDsValue::Integer(2));
    machines.Post();
    EXPECT_EQ(machines.FieldByName(u"Name").AsString(), u"Copy");
    const int64_t id = *machines.FieldByName(u"id").AsInteger();
    // Post leaves the new row current, which is why its id can be read back. The largest id was 9,
    // so AUTOINCREMENT gives 10.
    EXPECT_EQ(id, 10);
    EXPECT_EQ(machines.RecordCount(), 5);

    // ppID is left unset on purpose: it has to come from the master's current row, which is the
    // machine just posted. The query then reads the table directly, without the detail's own
    // filter on ppID.
    options.Insert();
    options.SetField(u"FieldName", TDsValue::Text(u"New"));
    options.Post();
    TDsQuery q(connection);
    q.SetSql("SELECT ppID, FieldName FROM Options WHERE FieldName = ?");
    q.SetParams({TDsValue::Text(u"New")});
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(u"ppID").AsInteger(), id);

    // A second insert after a delete still gets an id never given before.
    machines.Delete();
    machines.Insert();
    machines.Post();
    // With row 10 deleted the largest id is 9 again, and a plain INTEGER PRIMARY KEY would hand
    // out 10 once more; AUTOINCREMENT remembers it and gives 11.
    EXPECT_EQ(machines.FieldByName(u"id").AsInteger(), id + 1);
}

TEST_F(DataSetTest, EditPostsOnlyTheChangedFieldsAndCancelDropsThem)
{
    TDsTable t(connection);
    t.SetTableName(u"Machines");
    t.SetOrderFields({u"id"});
    t.Open();
    // From id 3 to id 5, the row named laser with a null Kerf.
    t.Next();
    t.Edit();
    t.SetField(u"Kerf", TDsValue::Real(2.25));
    // A pending value reads back through the field before Post has written it.
    EXPECT_EQ(t.FieldByName(u"Kerf").AsFloat(), 2.25);
    t.Post();
    EXPECT_EQ(t.FieldByName(u"Name").AsString(), u"laser");
    t.Edit();
    t.SetField(u"Name", TDsValue::Text(u"x"));
    t.Cancel();
    EXPECT_EQ(t.FieldByName(u"Name").AsString(), u"laser");
    // Moving away posts a pending edit.
    t.Edit();
    t.SetField(u"Factor", TDsValue::Integer(42));
    t.First();
    // The table now stands on id 3, so a separate query fetches row 5 as stored: 2.25 from the
    // first Post, 42 from the edit that First posted, and the name without the cancelled x.
    TDsQuery q(connection);
    q.SetSql("SELECT Name, Factor, Kerf FROM Machines WHERE id = ?");
    q.SetParams({TDsValue::Integer(5)});
    q.Open();
    EXPECT_EQ(q.Field(0).AsString(), u"laser");
    EXPECT_EQ(q.Field(1).AsInteger(), 42);
    EXPECT_EQ(q.Field(2).AsFloat(), 2.25);
    EXPECT_THROW(t.SetField(u"Name", TDsValue()), EDsError); // not editing
}

TEST_F(DataSetTest, DeleteRemovesTheCurrentRowAndStaysInPlace)
{
    TDsTable t(connection);
    t.SetTableName(u"Machines");
    t.SetOrderFields({u"id"});
    t.Open();
    t.Next();
    // The ids are 3, 5, 7, 9 with 5 current. After the delete the following row, 7, takes its
    // place.
    t.Delete();
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.FieldByName(u"id").AsInteger(), 7);
    t.Last();
    // Row 9 is the last and has no follower, so the cursor falls back to 7. The two deletes after
    // that remove 7 and then 3, which empties the table.
    t.Delete();
    EXPECT_EQ(t.FieldByName(u"id").AsInteger(), 7);
    t.Delete();
    t.Delete();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(t.Eof());
    // Without a current row there is nothing to delete or edit, and both calls throw instead of
    // doing nothing.
    EXPECT_THROW(t.Delete(), EDsError);
    EXPECT_THROW(t.Edit(), EDsError);
}

TEST_F(DataSetTest, RefreshSeesOtherWritersAndKeepsTheCurrentRow)
{
    TDsTable t(connection);
    t.SetTableName(u"Machines");
    t.SetOrderFields({u"id"});
    t.Open();
    t.Locate(u"id", TDsValue::Integer(7));
    connection.ExecuteScript(u"INSERT INTO Machines (id, Name) VALUES (1, 'First')");
    // The new row is already in the database, but the table goes on showing the rows it knew until
    // Refresh.
    EXPECT_EQ(t.RecordCount(), 4);
    t.Refresh();
    EXPECT_EQ(t.RecordCount(), 5);
    EXPECT_EQ(t.FieldByName(u"Name").AsString(), u"Plasma");
    // The order is now 1, 3, 5, 7, 9, so id 7 has moved from position 2 to 3: Refresh keeps the
    // row, not its number.
    EXPECT_EQ(t.RecNo(), 3);
}

TEST_F(DataSetTest, TableNamesFromDataAreIdentifiersOfExistingTablesOnly)
{
    struct Case {
        std::u16string name;
        bool opens;
    };
    // A name has to match an existing table as a whole, in any case. Names that carry SQL after a
    // quote or semicolon match none, and SQLite's own catalogue, sqlite_schema, is refused as
    // well.
    const Case cases[] = {
        {u"Odd \"name\"", true},
        {u"odd \"NAME\"", true},
        {u"Machines; DROP TABLE Options", false},
        {u"Machines\" WHERE 1=0 --", false},
        {u"sqlite_schema", false},
        {u"", false},
        {u"Nothing", false},
    };
    for (const Case& c : cases) {
        TDsTable t(connection);
        t.SetTableName(c.name);
        if (c.opens) {
            EXPECT_NO_THROW(t.Open()) << DsToUtf8(c.name);
            EXPECT_EQ(t.FieldByName(u"Name").AsString(), u"one");
        } else {
            EXPECT_THROW(t.Open(), EDsError) << DsToUtf8(c.name);
            EXPECT_FALSE(t.Active());
        }
    }
    // Options still has its four rows, so the name containing DROP TABLE was never run as a
    // statement.
    TDsTable options(connection);
    options.SetTableName(u"Options");
    options.Open();
    EXPECT_EQ(options.RecordCount(), 4);
    TDsTable bad(connection);
    bad.SetTableName(u"Options");
    // Setting a wrong order field or index name does not throw; Open does. The order fields are
    // cleared before the second attempt so that its error can only come from the index name.
    bad.SetOrderFields({u"ppID\", 1; --"});
    EXPECT_THROW(bad.Open(), EDsError);
    bad.SetOrderFields({});
    bad.SetIndexName(u"NoIndex");
    EXPECT_THROW(bad.Open(), EDsError);
}

TEST_F(DataSetTest, TextValuesRoundTripThroughTheDatabaseWhatever_TheyHold)
{
    TDsTable t(connection);
    t.SetTableName(u"Options");
    t.Open();
    // U+1F600 is a surrogate pair in UTF-16 and four bytes in UTF-8, so it tests the conversion
    // both ways; the quotes and the line break would show if the text were pasted into a
    // statement.
    const std::u16string texts[] = {u"", u"'; DROP TABLE Machines; --", u"Ärger \u4E2D\U0001F600", u"a\"b", u"line\nbreak"};
    for (const std::u16string& text : texts) {
        t.Insert();
        t.SetField(u"FieldValue", TDsValue::Text(text));
        t.Post();
        // Options has no id column, yet Post must still leave the new row current, or this would
        // read another row's text.
        EXPECT_EQ(t.FieldByName(u"FieldValue").AsString(), text);
    }
    EXPECT_FALSE(connection.FindTable(u"Machines").empty());
}

// Blobs keep their bytes through reading, writing and copying, an empty one included; compared
// with other kinds they are never equal and never a number.
TEST_F(DataSetTest, BlobValuesRoundTripAsBytes)
{
    connection.ExecuteScript(u"CREATE TABLE Pictures (id INTEGER PRIMARY KEY, Icon BLOB, Name TEXT);"
                             u"INSERT INTO Pictures (Icon, Name) VALUES (x'00FF0041', 'from SQL')");
    TDsTable t(connection);
    t.SetTableName(u"Pictures");
    t.Open();
    EXPECT_EQ(t.FieldByName(u"Icon").kind(), TDsValue::Kind::Blob);
    // The length is given because the first byte is zero: a string made from the literal alone
    // would be empty.
    EXPECT_EQ(t.FieldByName(u"Icon").AsBytes(), std::string("\0\xFF\0A", 4));
    EXPECT_EQ(t.FieldByName(u"Icon").AsString(), u"");
    EXPECT_FALSE(t.FieldByName(u"Icon").AsInteger().has_value());
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // The first blob holds each byte value once, 256 bytes in all; the second is empty, which must
    // not be confused with null.
    for (const std::string& bytes : {all, std::string()}) {
        t.Insert();
        t.SetField(u"Icon", TDsValue::Blob(bytes));
        t.SetField(u"Name", TDsValue::Text(u"written"));
        t.Post();
        EXPECT_EQ(t.FieldByName(u"Icon"), TDsValue::Blob(bytes));
        TDsQuery q(connection);
        // SQLite itself reports what was stored. An empty blob written as null would answer null
        // to both functions instead of blob and 0.
        q.SetSql("SELECT typeof(Icon), length(Icon) FROM Pictures WHERE id = ?");
        q.SetParams({t.FieldByName(u"id")});
        q.Open();
        EXPECT_EQ(q.Field(0).AsString(), u"blob");
        EXPECT_EQ(q.Field(1).AsInteger(), static_cast<int64_t>(bytes.size()));
    }
    // An empty blob is in the table and blobs read as an empty text, so a comparison by AsString
    // would find a row here; the kinds have to agree too.
    EXPECT_FALSE(t.Locate(u"Icon", TDsValue::Text(u"")));
    EXPECT_TRUE(t.Locate(u"Icon", TDsValue::Blob(all)));
    EXPECT_EQ(t.FieldByName(u"Icon").AsBytes(), all);
}

TEST(DataSetParams, DefinitionFilesReadAsNameValueLines)
{
    struct Case {
        // A std::string with an explicit length, since the UTF-16 cases hold zero bytes.
        std::string bytes;
        std::vector<std::pair<std::u16string, std::u16string>> items; // empty with bad: an error
        bool bad;
    };
    // A byte order mark is skipped, lines starting with ; or # are notes, and blanks around name
    // and value go. The first = splits, so a=b.db3 is a whole value. A repeated name keeps its
    // first spelling and takes the last value. FF FE announces UTF-16: 8 bytes are the mark and
    // three characters, while 5 bytes cut the = in half. Those literals are split because D is a
    // hex digit and would join the escape. The oversized case is one long note, so only its length
    // is wrong.
    const Case cases[] = {
        {"DriverID=SQLite\r\nDatabase=data\\db\\SqLite\\MainDB.db3\r\nLockingMode=Exclusive\r\n",
         {{u"DriverID", u"SQLite"}, {u"Database", u"data\\db\\SqLite\\MainDB.db3"}, {u"LockingMode", u"Exclusive"}}, false},
        {"\xEF\xBB\xBF ; note\n\n  Database = a=b.db3 \n# x\n", {{u"Database", u"a=b.db3"}}, false},
        {"database=one\nDATABASE=two\n", {{u"database", u"two"}}, false},
        {std::string("\xFF\xFE" "D\0=\0x\0", 8), {{u"D", u"x"}}, false},
        {std::string("\xFF\xFE" "D\0=", 5), {}, true},
        {"DriverID\n", {}, true},
        {"=value\n", {}, true},
        {std::string(DsMaxDefinitionBytes + 1, ';'), {}, true},
        {"", {}, false},
    };
    int seed = 0;
    for (const Case& c : cases) {
        // Written before parsing, so refused inputs become seeds as well as accepted ones.
        WriteParamsSeed(seed++, c.bytes);
        if (c.bad) {
            EXPECT_THROW(TDsParams::Parse(c.bytes), EDsError) << c.bytes.substr(0, 20);
        } else {
            EXPECT_EQ(TDsParams::Parse(c.bytes).Items(), c.items) << c.bytes.substr(0, 20);
        }
    }
    EXPECT_EQ(TDsParams::Parse("database=x").Value(u"DataBase"), u"x");
}

TEST(DataSetConnection, ParametersThatCannotConnectFailWithAClearError)
{
    struct Case {
        std::vector<std::u16string> lines;
        std::u16string words;
    };
    // Each case has a single fault, and its words must appear in the message. Several cases leave
    // out DriverID and still reach their own error, so a missing driver is no fault. BusyTimeout
    // fails both as no number and as a negative one.
    const Case cases[] = {
        {{u"DriverID=FB", u"Database=x.fdb"}, u"not available"},
        {{u"DriverID=SQLite"}, u"names no database"},
        {{u"Database=/nonexistent-folder/none.db3"}, u"cannot be opened"},
        {{u"Database=:memory:", u"LockingMode=Sometimes"}, u"LockingMode"},
        {{u"Database=:memory:", u"OpenMode=Wild"}, u"OpenMode"},
        {{u"Database=:memory:", u"BusyTimeout=soon"}, u"BusyTimeout"},
        {{u"Database=:memory:", u"BusyTimeout=-1"}, u"BusyTimeout"},
    };
    for (const Case& c : cases) {
        TDsConnection connection;
        connection.Params() = TDsParams::FromLines(c.lines);
        try {
            connection.Open();
            // Reached only when Open wrongly succeeds; without it such a case would pass the try
            // block unnoticed.
            ADD_FAILURE() << DsToUtf8(c.words);
        } catch (const EDsError& e) {
            EXPECT_NE(e.Text().find(c.words), std::u16string::npos) << e.what();
        }
        EXPECT_FALSE(connection.Connected());
    }
}

TEST(DataSetConnection, AFileThatIsNoDatabaseFailsAtOpen)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("zv_dataset_not_a_db_" + std::to_string(std::random_device{}()) + ".db3");
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before Open. SQLite looks at a file's content only on first access, so Open has to read from
    // it to notice that this is no database.
    std::ofstream(file, std::ios::binary) << std::string(4096, 'x');
    TDsConnection connection;
    connection.Params() = TDsParams::FromLines({u"Database=" + file.u16string()});
    EXPECT_THROW(connection.Open(), EDsError);
    EXPECT_FALSE(connection.Connected());
    std::filesystem::remove(file);
}

#ifndef _WIN32
// The sqlite3 program reads back what the data layer wrote, exclusive locking released.
TEST(DataSetConnection, TheSqliteProgramReadsWhatTheLayerWrote)
{
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "sqlite3 not installed";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zv_dataset_cli_" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "db");
    {
        // The block ends before sqlite3 is started: the table goes first, then the connection,
        // whose closing gives up the exclusive lock that would keep the other program out.
        TDsConnection connection;
        connection.SetBaseFolder(folder.u16string());
        // The relative path is taken from the base folder, and its backslash has to work as a
        // separator here too, since the file is later read as db/Main.db3.
        connection.Params() = TDsParams::Parse("DriverID=SQLite\nDatabase=db\\Main.db3\nOpenMode=CreateUTF8\nLockingMode=Exclusive\n");
        connection.Open();
        connection.ExecuteScript(u"CREATE TABLE T (id INTEGER PRIMARY KEY, Name TEXT)");
        TDsTable t(connection);
        t.SetTableName(u"T");
        t.Open();
        for (const char16_t* name : {u"b'1", u"Ä\"2"}) {
            t.Insert();
            t.SetField(u"Name", TDsValue::Text(name));
            t.Post();
        }
    }
    const std::string out = (folder / "out.txt").string();
    const std::string command = "sqlite3 " + (folder / "db" / "Main.db3").string() +
                                " \"SELECT id || ':' || Name FROM T ORDER BY id\" > " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The ids start at 1, and Ä must be stored as the UTF-8 bytes C3 84.
    EXPECT_EQ(text, "1:b'1\n2:\xC3\x84\"2\n");
    std::filesystem::remove_all(folder);
}
#endif

TEST(DataSetText, ConversionsRoundTripAndFoldCase)
{
    const std::u16string text = u"aÄ\u4E2D\U0001F600";
    EXPECT_EQ(DsFromUtf8(DsToUtf8(text)), text);
    // C3 opens a two-byte sequence that never ends and gives one U+FFFD. In the next check C0 80,
    // an overlong form of zero, gives one for each byte.
    EXPECT_EQ(DsFromUtf8("a\xC3"), u"a\xFFFD");
    EXPECT_EQ(DsFromUtf8("\xC0\x80"), u"\xFFFD\xFFFD");
    EXPECT_TRUE(DsSameTextIgnoringCase(u"ÄRGER Жук Łódź", u"ärger жук łÓDŹ"));
    EXPECT_FALSE(DsSameTextIgnoringCase(u"a", u"b"));
    // Blanks around a number are ignored when text is read as an integer.
    EXPECT_EQ(TDsValue::Text(u" 12 ").AsInteger(), 12);
    EXPECT_EQ(TDsValue::Text(u"1.5").AsFloat(), 1.5);
    EXPECT_TRUE(TDsValue::Text(u"TRUE").AsBoolean());
    EXPECT_FALSE(TDsValue::Text(u"no").AsBoolean());
}

} // namespace
