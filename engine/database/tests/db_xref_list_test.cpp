// The external-drawing list: paths that are refused, one record per file whatever the letter
// case, use counts and removal, reading again when the file changes, a failed read that keeps
// the drawing held before, relative names taken from the drawing's folder, and the pipes and
// network names the engine does not read by itself.
#include "engine/base/yqfileinfo.h"
#include "engine/base/yqpath.h"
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

#ifndef _WIN32
#include <sys/stat.h>
#endif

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

TEST(DbXrefPath, RelativeNamesResolveAgainstTheDrawingsFolderAndNetworkNamesAreKnown)
{
    struct Case {
        std::u16string name;
        std::u16string drawing;
        std::u16string full;
        bool network;
    };
    const Case cases[] = {
        {u"part.zvd", u"C:\\work\\job\\main.zvd", u"C:\\work\\job\\part.zvd", false},
        {u".\\sub\\part.zvd", u"C:\\work\\job\\main.zvd", u"C:\\work\\job\\sub\\part.zvd", false},
        {u"../lib/part.zvd", u"/home/cad/job/main.zvd", u"/home/cad/job/../lib/part.zvd", false},
        {u"D:\\lib\\part.zvd", u"C:\\work\\main.zvd", u"D:\\lib\\part.zvd", false},
        {u"/lib/part.zvd", u"/home/main.zvd", u"/lib/part.zvd", false},
        {u"\\\\server\\share\\part.zvd", u"C:\\work\\main.zvd", u"\\\\server\\share\\part.zvd", true},
        {u"//server/share/part.zvd", u"/home/main.zvd", u"//server/share/part.zvd", true},
        // A drawing read from memory has no folder: the name stays relative and is never read.
        {u"part.zvd", u"", u"part.zvd", false},
        {u"C:part.zvd", u"C:\\work\\main.zvd", u"C:\\work\\C:part.zvd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        EXPECT_EQ(dbXrefResolvePath(c.name, c.drawing), c.full);
        EXPECT_EQ(dbXrefPathNetwork(c.full), c.network);
    }
    EXPECT_FALSE(dbXrefPathAbsolute(u"part.zvd"));
    EXPECT_FALSE(dbXrefPathAbsolute(u"C:part.zvd"));
    EXPECT_TRUE(dbXrefPathAbsolute(u"c:/part.zvd"));
}

TEST_F(DbXrefList, ARelativeNameIsReadFromTheDrawingsFolderNeverFromTheCurrentOne)
{
    WriteDrawing("inner.zvd", 3);
    {
        ZvDbDrawing outer;
        outer.InitNew();
        ASSERT_NE(outer.Blocks().FirstBlock()->AddXref(u"inner.zvd", {0.0, 0.0}, 1.0, 1.0, 0.0), nullptr);
        ASSERT_TRUE(outer.Save(nullptr, Path("outer.zvd"), {}, 0));
    }
    ZvXrefDrw* bare = dbXrefFindOrAdd(u"inner.zvd");
    EXPECT_FALSE(bare->Load()) << "a relative name alone is not read";
    ZvDbDrawing outer;
    std::u16string message;
    ASSERT_TRUE(outer.Load(Path("outer.zvd"), message, nullptr));
    const auto* x = dynamic_cast<const ZvDbXref*>(outer.Blocks().FirstBlock()->FirstEntity());
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(yqPathEqual(x->FileName(), Path("inner.zvd")));
    ASSERT_NE(x->Record(), nullptr);
    EXPECT_FALSE(dbXrefContains(bare)) << "the record of the bare name went with its last use";
    EXPECT_EQ(dbXrefLoadAll(), 0);
    EXPECT_EQ(ModelEntities(*x->Record()), 3);
}

TEST_F(DbXrefList, APipeANetworkNameAndAFolderAreNotReadByTheEngine)
{
#ifndef _WIN32
    const fs::path pipe = folder / "pipe.zvd";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Were the pipe opened, the read would wait for a writer for ever.
    ZvXrefDrw* piped = dbXrefFindOrAdd(Path("pipe.zvd"));
    EXPECT_FALSE(piped->Load());
    EXPECT_EQ(piped->Drawing(), nullptr);
    EXPECT_EQ(dbXrefLoadAll(), 1);
    dbXrefRemove(piped);
#endif
    // A network name: neither the load of all records nor the reload check reaches for it; the
    // record keeps its name for the user's own reload.
    ZvXrefDrw* remote = dbXrefFindOrAdd(u"//zorvik-test-host/share/part.zvd");
    EXPECT_FALSE(remote->Load({}, XrefReader::engine));
    EXPECT_EQ(dbXrefLoadAll(), 1);
    EXPECT_EQ(dbXrefReloadChanged(), 0);
    EXPECT_EQ(remote->FileName(), u"//zorvik-test-host/share/part.zvd");
    EXPECT_TRUE(dbXrefRemove(remote));
    fs::create_directories(folder / "dir.zvd");
    EXPECT_FALSE(dbXrefFindOrAdd(Path("dir.zvd"))->Load());
}

std::vector<std::u16string> askedNames;

TEST_F(DbXrefList, ANetworkNameIsRefusedBeforeTheFileSystemIsAskedAboutIt)
{
    askedNames.clear();
    yqSetFileInfoProbe([](std::u16string_view name) { askedNames.emplace_back(name); });
    for (const char16_t* name : {u"//zorvik-test-host/share/part.zvd", u"\\\\zorvik-test-host\\share\\part.zvd"}) {
        ZvXrefDrw* remote = dbXrefFindOrAdd(name);
        EXPECT_FALSE(remote->Load({}, XrefReader::engine));
        EXPECT_EQ(dbXrefLoadAll(), 1);
        EXPECT_EQ(dbXrefReloadChanged(), 0);
        EXPECT_TRUE(dbXrefRemove(remote));
    }
    // The probe sees the questions it is meant to: a local name is asked about.
    EXPECT_TRUE(askedNames.empty());
    EXPECT_FALSE(dbXrefFindOrAdd(Path("absent.zvd"))->Load({}, XrefReader::engine));
    yqSetFileInfoProbe(nullptr);
    ASSERT_EQ(askedNames.size(), 1u);
    EXPECT_EQ(askedNames[0], Path("absent.zvd"));
    EXPECT_FALSE(dbXrefFindOrAdd(Path("dir.zvd"))->Load());
}

TEST_F(DbXrefList, DeletingTheReferencesOfARecordIsOneUndoStepThatShowsThemAgain)
{
    WriteDrawing("part.zvd", 2);
    WriteDrawing("other.zvd", 1);
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    ZvDbBlock* paper = drw.Blocks().AddBlock(u"sheet");
    ASSERT_NE(paper, nullptr);
    std::vector<ZvDbXref*> shown;
    for (ZvDbBlock* b : {model, model, paper}) {
        auto* x = static_cast<ZvDbXref*>(b->NewEntity(kEntTypeXref));
        ASSERT_NE(x, nullptr);
        ASSERT_TRUE(x->Bind(Path("part.zvd")));
        shown.push_back(x);
    }
    auto* other = static_cast<ZvDbXref*>(model->NewEntity(kEntTypeXref));
    ASSERT_TRUE(other && other->Bind(Path("other.zvd")));
    ZvXrefDrw* record = shown[0]->Record();
    ASSERT_TRUE(record->Load());
    ASSERT_TRUE(other->Record()->Load());
    shown[1]->SetDeleted(true); // erased before: neither counted nor brought back below, but let go
    const int32_t before = dbXrefCount();

    EXPECT_EQ(dbXrefDeleteEntities(drw, nullptr), 0);
    EXPECT_EQ(dbXrefDeleteEntities(drw, record), 2);
    EXPECT_TRUE(shown[0]->IsDeleted());
    EXPECT_TRUE(shown[2]->IsDeleted());
    EXPECT_FALSE(other->IsDeleted());
    EXPECT_EQ(shown[1]->Record(), nullptr);
    EXPECT_EQ(record->UseCount(), 0);
    ASSERT_TRUE(dbXrefRemove(record));
    EXPECT_EQ(dbXrefCount(), before - 1);

    // One step brings both back, bound to their file and showing it again.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_FALSE(shown[0]->IsDeleted());
    EXPECT_FALSE(shown[2]->IsDeleted());
    EXPECT_TRUE(shown[1]->IsDeleted());
    ASSERT_NE(shown[0]->Record(), nullptr);
    EXPECT_EQ(shown[2]->Record(), shown[0]->Record());
    EXPECT_TRUE(dbXrefContains(shown[0]->Record()));
    EXPECT_EQ(shown[0]->Record()->UseCount(), 2);
    EXPECT_EQ(ModelEntities(*shown[0]->Record()), 2);
    EXPECT_GT(shown[0]->Extents().right, shown[0]->Extents().left);
    EXPECT_EQ(dbXrefCount(), before);
    EXPECT_FALSE(drw.UndoManager().Undo(*model));

    // Redone, they are deleted again; the other file's reference was never touched.
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_TRUE(shown[0]->IsDeleted());
    EXPECT_TRUE(shown[2]->IsDeleted());
    EXPECT_FALSE(other->IsDeleted());
    EXPECT_EQ(ModelEntities(*other->Record()), 1);
}
