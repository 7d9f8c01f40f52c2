// The external-drawing list: paths that are refused, one record per file whatever the letter
// case, use counts and removal, reading again when the file changes, and a failed read that
// keeps the drawing held before.
#include "engine/database/db_xref_list.h"
#include "engine/database/tests/db_block_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

class DbXrefList : public ::testing::Test {
protected:
    DbXrefList()
    {
        folder = fs::temp_directory_path() / ("zvxref_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~DbXrefList() override
    {
        dbXrefUnloadUnused();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::u16string Path(const char* name) const { return (folder / name).u16string(); }
    // A drawing file with one test entity per point.
    void WriteDrawing(const char* name, int entities)
    {
        ZvDbDrawing drw;
        drw.InitNew();
        for (int i = 0; i < entities; ++i)
            AddTestEnt(*drw.Blocks().FirstBlock(), i, i);
        ASSERT_TRUE(drw.Save(nullptr, Path(name), {}, 0));
    }

    TestEntClassScope testClass;
    fs::path folder;
};

int32_t ModelEntities(const ZvXrefDrw& record)
{
    return record.Drawing() ? record.Drawing()->Blocks().FirstBlock()->CountLiveEntities() : -1;
}
} // namespace

TEST(DbXrefPath, DevicePathsAndOverlongPathsAreRefused)
{
    const std::u16string long259(259, u'a');
    struct Case {
        std::u16string path;
        bool allowed;
    };
    const Case cases[] = {
        {u"C:\\parts\\bracket.zvd", true},
        {u"\\\\server\\share\\bracket.zvd", true},
        {u"/home/cad/bracket.zvd", true},
        {long259, true},
        {long259 + u"b", false},
        {u"", false},
        {u"\\\\.\\PhysicalDrive0", false},
        {u"\\\\?\\C:\\parts\\bracket.zvd", false},
        {u"//./pipe/x", false},
        {u"\\??\\C:\\x.zvd", false},
        {u"C:\\parts\\con", false},
        {u"C:\\parts\\NUL.zvd", false},
        {u"com1", false},
        {u"C:\\parts\\LPT9 .zvd", false},
        {u"C:\\parts\\console.zvd", true},
        {u"C:\\parts\\com10.zvd", true},
        {std::u16string(u"a\0b", 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dbXrefPathAllowed(c.path), c.allowed) << std::string(c.path.begin(), c.path.end());
}

TEST_F(DbXrefList, OneRecordPerFileWhateverTheCaseAndOnlyUnusedRecordsGo)
{
    ZvXrefDrw* a = dbXrefFindOrAdd(u"C:\\Parts\\Bracket.zvd");
    ZvXrefDrw* b = dbXrefFindOrAdd(u"c:\\parts\\BRACKET.ZVD");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(dbXrefCurrent(), a);
    a->AddUse();
    a->AddUse();
    EXPECT_FALSE(dbXrefRemove(a));
    a->ReleaseUse();
    EXPECT_EQ(dbXrefUnloadUnused(), 0);
    EXPECT_TRUE(dbXrefContains(a));
    a->ReleaseUse();
    a->ReleaseUse();
    EXPECT_EQ(a->UseCount(), 0) << "never below 0";
    EXPECT_TRUE(dbXrefRemove(a));
    EXPECT_FALSE(dbXrefContains(a));
    EXPECT_EQ(dbXrefCurrent(), nullptr);
    ZvXrefDrw* longName = dbXrefFindOrAdd(std::u16string(300, u'x'));
    EXPECT_EQ(longName->FileName().size(), kXrefPathMax);
    EXPECT_FALSE(longName->Load()) << "no such file";
}

TEST_F(DbXrefList, ReadsAgainWhenTheFileChangesAndAFailedReadKeepsTheOldDrawing)
{
    WriteDrawing("ext.zvd", 1);
    ZvXrefDrw* record = dbXrefFindOrAdd(Path("ext.zvd"));
    EXPECT_EQ(dbXrefReloadChanged(), 0) << "an unloaded record is not read";
    EXPECT_EQ(dbXrefLoadAll(), 0);
    ASSERT_EQ(ModelEntities(*record), 1);
    EXPECT_EQ(dbXrefReloadChanged(), 0);

    WriteDrawing("ext.zvd", 2);
    fs::last_write_time(folder / "ext.zvd", fs::last_write_time(folder / "ext.zvd") + std::chrono::seconds(5));
    EXPECT_EQ(dbXrefReloadChanged(), 1);
    EXPECT_EQ(ModelEntities(*record), 2);

    // A broken file: the drawing read before stays.
    std::ofstream(folder / "ext.zvd", std::ios::binary | std::ios::trunc) << "not a drawing";
    fs::last_write_time(folder / "ext.zvd", fs::last_write_time(folder / "ext.zvd") + std::chrono::seconds(10));
    const uint64_t before = record->FileTime();
    EXPECT_EQ(dbXrefReloadChanged(), 0);
    EXPECT_EQ(ModelEntities(*record), 2);
    EXPECT_EQ(record->FileTime(), before);
    // A folder of that name is not read either.
    fs::create_directories(folder / "dir.zvd");
    EXPECT_FALSE(record->Load(Path("dir.zvd")));
    EXPECT_EQ(ModelEntities(*record), 2);
}
