// The external-drawing list: paths that are refused, one record per file whatever the letter
// case, use counts and removal, reading again when the file changes, and a failed read that
// keeps the drawing held before.
#include "engine/database/db_file.h"
#include "engine/database/db_xref.h"
#include "engine/database/db_xref_list.h"
#include "engine/database/tests/db_block_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

TEST_F(DbXrefList, EntitiesShareOneRecordAndADrawingWithThemLoadsWithoutReadingTheFile)
{
    WriteDrawing("shared.zvd", 1);
    ZvDbDrawing first;
    first.InitNew();
    ZvDbDrawing second;
    second.InitNew();
    auto* x1 = static_cast<ZvDbXref*>(first.Blocks().FirstBlock()->NewEntity(kEntTypeXref));
    auto* x2 = static_cast<ZvDbXref*>(second.Blocks().FirstBlock()->NewEntity(kEntTypeXref));
    ASSERT_TRUE(x1 && x2);
    ASSERT_TRUE(x1->Bind(Path("shared.zvd")));
    std::u16string upper = Path("shared.zvd");
    upper.replace(upper.size() - 10, 10, u"SHARED.ZVD");
    ASSERT_TRUE(x2->Bind(upper));
    ZvXrefDrw* record = x1->Record();
    EXPECT_EQ(x2->Record(), record);
    EXPECT_EQ(record->UseCount(), 2);
    ASSERT_NE(x1->Clone(*first.Blocks().FirstBlock()), nullptr);
    EXPECT_EQ(record->UseCount(), 3);
    first.Blocks().FirstBlock()->RemoveLastEntity();
    EXPECT_EQ(record->UseCount(), 2);
    x1->Move({5.0, 6.0});
    x1->SetScaleXY(2.0, 3.0);

    // Saved and read back: bound again by name, the external file still unread.
    const uint32_t measured = first.MeasureStream(nullptr, 0);
    std::vector<uint8_t> bytes(measured);
    ASSERT_EQ(first.MeasureStream(bytes.data(), measured), measured);
    bytes.resize(measured - kZvdSignatureBytes);
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS"))
        std::ofstream(fs::path(corpus) / "xref.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    {
        ZvDbDrawing back;
        ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
        const auto* x = static_cast<const ZvDbXref*>(back.Blocks().FirstBlock()->FirstEntity());
        ASSERT_NE(x, nullptr);
        ASSERT_EQ(x->TypeCode(), kEntTypeXref);
        EXPECT_EQ(x->Record(), record);
        EXPECT_EQ(x->Position(), (CGePoint{5.0, 6.0}));
        EXPECT_EQ(x->ScaleY(), 3.0);
        EXPECT_EQ(record->Drawing(), nullptr);
        EXPECT_EQ(record->UseCount(), 3);
    }
    EXPECT_EQ(record->UseCount(), 2);
    ASSERT_TRUE(record->Load());
    x1->Update();
    EXPECT_GT(x1->Extents().right, x1->Extents().left);
}
