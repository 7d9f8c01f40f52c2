// The native drawing file: round trips through files and memory, the signature's load results,
// broken and truncated files that leave the drawing as it was, saves that fail without harming
// the old file, and custom entities that keep their code and data.
#include "engine/base/progressbox.h"
#include "engine/base/yqenglish.h"
#include "engine/database/db_custom.h"
#include "engine/database/db_file.h"
#include "engine/database/db_file_parts.h"
#include "engine/database/db_marker.h"
#include "engine/database/tests/db_block_test_support.h"
#include "engine/database/tests/db_file_test_support.h"
#include "support/files/tests/zv_file_size_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes drawings to files or memory, reads them back and compares the bytes of a second write, so
// a difference in anything stored shows up without a check for each field. Most tests start from
// the DbFile fixture, which gives each test its own folder and, in Fill, a drawing with many kinds
// of content; the failure tests then cut or patch its bytes. Two outcomes of failure are kept
// apart: Load leaves the target drawing as it was, while LoadFromMemory leaves a new empty one.
// OldEmptyFile writes older layouts by hand. Tests that replace the process-wide plug-in or needle
// plan hooks put the previous ones back.
Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream closes when the function returns, so the bytes are handed over before a test loads
// the file. An existing file of that name is replaced, not appended to.
void WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An entity of a code no class of the engine has, whose data is a length and that many bytes:
// what a host-defined entity stores.
class BlobEnt final : public ZvDbEntity {
public:
    // Must differ from CTestEnt::kType, because the test tells the two kinds of entity apart by
    // this code after loading.
    static constexpr uint16_t kType = 4343;
    explicit BlobEnt(ZvDbBlock* home) : ZvDbEntity(kType, home) {}
    std::u16string_view GetTypeName() const override { return u"Blob"; }
    // The length written must equal the number of bytes after it, here 5 for "hello": the reader
    // does not know this class and has only the length to tell where the data ends.
    bool Save(CYqStream& stream) const override
    {
        SaveCommon(stream);
        stream.WriteI32(5);
        stream.Write("hello", 5);
        return !stream.Error();
    }
    ZvDbEntity* Clone(ZvDbBlock&) const override { return nullptr; }
};

// Defined near the end of the file in a reopened unnamed namespace, which is the same namespace
// within one source file. Declared here because the truncation test uses it for the corpus.
Bytes OldEmptyFile(int32_t version);

class DbFile : public ::testing::Test {
protected:
    DbFile()
    {
        const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test.test_suite_name()) + "_" + test.name();
        // Parameterised suites have a slash in their names, as in Huge/DbFileLies, and would
        // otherwise ask for nested folders.
        std::replace(name.begin(), name.end(), '/', '_');
        folder = fs::temp_directory_path() /
                 ("zvdfile_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + name);
        // Clears what an interrupted run may have left. Several tests count the entries of this
        // folder, so a stray file would make them fail.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~DbFile() override
    {
        // The overload with an error code does not throw for a file system error, which matters in
        // a destructor; a folder that cannot be removed does not fail the test.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::u16string Path(const char* name) const { return (folder / name).u16string(); }

    // A drawing with the records, blocks, layouts and entities that exist, and changed settings.
    static void Fill(ZvDbDrawing& drw)
    {
        // Starts from a new drawing whatever drw held before. The assertions below leave only Fill
        // when they fail, and the calling test goes on with a partly filled drawing.
        drw.InitNew();
        drw.SetDescription(u"Bracket, second cut");
        drw.userInts[3] = 17;
        drw.userReals[9] = 2.5;
        drw.SetUserString(4, u"customer 41");
        // Five bytes, of which the last is set on the next line, so a block read back one byte
        // short would be noticed.
        ASSERT_TRUE(drw.AllocXData(5));
        drw.XData()[4] = 0xAB;
        drw.settings.linearPrecision = 5;
        drw.settings.arcResolution = 256;
        drw.emulatorSpeed = 80.0;
        drw.jumpLinePerLayer = true;
        drw.grid.SetStepX(2.5);
        drw.grid.SetBoldY(20);
        drw.grid.SetShown(true);
        drw.osnap.running = true;
        drw.osnap.SetEndpoint(true);
        drw.ptrack.SetOn(true);
        drw.ptrack.SetStep(0.5);
        drw.ptrack.extraOn = true;
        // Added in falling order on purpose of the check in DrawingAidsSaveAndLoadBack, which
        // expects 0.75 first: the extra angles are kept sorted.
        drw.ptrack.AddAngle(1.25);
        drw.ptrack.AddAngle(0.75);
        drw.limits.SetRect({-10, -20, 30, 40});
        drw.limits.colorModel = 0x0000FF;
        ASSERT_NE(drw.Layers().AddLayer(u"Walls"), nullptr);
        // The reader gives layers the priorities 10, 20, 30 ... in file order.
        int32_t priority = 0;
        for (ZvDbTableRecord* r = drw.Layers().FirstRecord(); r; r = r->NextRecord())
            r->priority = priority += 10;
        ASSERT_NE(drw.Linetypes().AddLinetype(u"Dashed"), nullptr);
        ZvDbTextStyle* notes = drw.TextStyles().AddTextStyle(u"Notes");
        ASSERT_NE(notes, nullptr);
        // As the interface does: a style takes its font when it is added.
        notes->BindFont();
        ZvDbBlock* model = drw.Blocks().FirstBlock();
        ASSERT_NE(model, nullptr);
        CTestEnt* first = AddTestEnt(*model, 1.0, 2.0);
        // Deleted but still in the block's list. The model space then has two live entities out of
        // three, and the counts in the load, insert and progress tests rest on that.
        AddTestEnt(*model, -3.0, 4.5)->SetDeleted(true);
        CTestEnt* hidden = AddTestEnt(*model, 7.0, 8.0);
        hidden->flags |= kEntFlagHidden;
        // Markers, one on a hidden entity: the reader's seeds carry them.
        const CGePoint at{1.5, 2.5};
        // One marker is placed at a given point with texts in its fields, the other below without
        // a point, so both forms pass through the file.
        ZvMarker* mark = model->AddMarkerAt(*first, 3.5, &at);
        ASSERT_NE(mark, nullptr);
        mark->comment = u"check the edge";
        mark->fields[8] = u"last field";
        ASSERT_NE(model->AddMarkerAt(*hidden, 0.25), nullptr);
        ZvDbBlock* part = drw.Blocks().AddBlock(u"Part");
        ASSERT_NE(part, nullptr);
        AddTestEnt(*part, 0.5, 0.5);
        ZvDbBlock* sheet = drw.Blocks().AddLayout(u"Sheet");
        ASSERT_NE(sheet, nullptr);
        AddTestEnt(*sheet, 10.0, 10.0);
        // Gives the file a current layout. SectionsOf counts 24 bytes for that section when a
        // block is visible and 8 when none is.
        drw.SetVisibleBlock(sheet, true);
    }

    // A member of the fixture, so it outlives the drawings and test entities that a test body
    // holds as local variables.
    TestEntClassScope testClass;
    fs::path folder;
};

TEST_F(DbFile, DrawingSavesAndLoadsBackIdentical)
{
    ZvDbDrawing first;
    Fill(first);
    // Set by hand so that the check after the save proves that a successful save clears the flag.
    first.modified = true;
    const std::u16string a = Path("a.zvd");
    ASSERT_TRUE(first.Save(nullptr, a, {}, 0));
    EXPECT_FALSE(first.modified);
    EXPECT_EQ(first.FileName(), a);

    ZvDbDrawing second;
    second.InitNew();
    // Filled beforehand to show that a successful load empties the message instead of leaving the
    // caller's old text.
    std::u16string message = u"left over";
    ASSERT_TRUE(second.Load(a, message, nullptr));
    EXPECT_TRUE(message.empty());
    EXPECT_EQ(second.Id(), first.Id());
    EXPECT_EQ(second.Description().value_or(u""), u"Bracket, second cut");
    EXPECT_EQ(second.userInts[3], 17);
    EXPECT_EQ(second.userReals[9], 2.5);
    EXPECT_EQ(second.UserString(4).value_or(u""), u"customer 41");
    ASSERT_EQ(second.XDataSize(), 5);
    EXPECT_EQ(second.XData()[4], 0xAB);
    EXPECT_EQ(second.settings.linearPrecision, 5);
    EXPECT_EQ(second.settings.arcResolution, 256);
    EXPECT_EQ(second.emulatorSpeed, 80.0);
    EXPECT_TRUE(second.jumpLinePerLayer);
    EXPECT_NE(second.Layers().FindByName(u"Walls"), nullptr);
    EXPECT_NE(second.TextStyles().FindByName(u"Notes"), nullptr);
    // The hidden entity counts as live; the deleted one does not come back.
    EXPECT_EQ(second.Blocks().FirstBlock()->CountLiveEntities(), 2);
    ASSERT_NE(second.VisibleBlock(), nullptr);
    EXPECT_EQ(second.VisibleBlock()->Name(), first.VisibleBlock()->Name());
    // The counter may come back one lower than it stands in the first drawing, but no lower than
    // that.
    EXPECT_GE(second.IdCounter(), first.IdCounter() - 1);

    const std::u16string b = Path("b.zvd");
    ASSERT_TRUE(second.Save(nullptr, b, {}, 0));
    // The second file is written from what was read, so equal files also cover fields that have no
    // check of their own above.
    EXPECT_EQ(ReadFile(folder / "a.zvd"), ReadFile(folder / "b.zvd"));
}

TEST_F(DbFile, SavedLoadedAndSavedAgainTheFileIsTheSameByteForByte)
{
    const struct {
        const char* what;
        std::function<void(ZvDbDrawing&)> make;
    } cases[] = {
        {"a new drawing", [](ZvDbDrawing& drw) { drw.InitNew(); }},
        {"layers added and one moved by its priority",
         [](ZvDbDrawing& drw) {
             drw.InitNew();
             ASSERT_NE(drw.Layers().AddLayer(u"Walls"), nullptr);
             ZvDbLayer* holes = drw.Layers().AddLayer(u"Holes");
             ASSERT_NE(holes, nullptr);
             // Lower than the priorities of the other layers as the reader would number them from
             // 10, so the order by priority differs from the order in which the layers were added.
             holes->priority = 5;
         }},
        {"a drawing with every kind of record", [](ZvDbDrawing& drw) { Fill(drw); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbDrawing first;
        c.make(first);
        const std::u16string a = Path("first.zvd");
        ASSERT_TRUE(first.Save(nullptr, a, {}, 0));
        ZvDbDrawing second;
        std::u16string message;
        ASSERT_TRUE(second.Load(a, message, nullptr));
        const std::u16string b = Path("second.zvd");
        ASSERT_TRUE(second.Save(nullptr, b, {}, 0));
        const Bytes before = ReadFile(folder / "first.zvd");
        const Bytes after = ReadFile(folder / "second.zvd");
        ASSERT_EQ(before.size(), after.size());
        // Called with one end only, so it reads as many bytes from the second file as the first
        // one has. The size check before it keeps that within bounds, and the position it finds
        // goes into the failure message.
        const auto differ = std::mismatch(before.begin(), before.end(), after.begin());
        EXPECT_TRUE(differ.first == before.end()) << "first difference at byte " << (differ.first - before.begin());
    }
}

TEST_F(DbFile, NewDrawingHasItsDefaultRecordsAndWritesTheCurrentVersion)
{
    ZvDbDrawing drw;
    drw.InitNew();
    EXPECT_TRUE(drw.Blocks().FirstBlock() && drw.Blocks().FirstBlock()->IsModelSpace());
    EXPECT_EQ(drw.Linetypes().Count(), 3u);
    ASSERT_NE(drw.Linetypes().CurrentRecord(), nullptr);
    EXPECT_EQ(drw.Linetypes().CurrentRecord()->Name(), u"ByLayer");
    EXPECT_NE(drw.Layers().FindByName(u"0"), nullptr);
    EXPECT_NE(drw.TextStyles().FindByName(u"Standard"), nullptr);
    EXPECT_EQ(drw.Fillings().Count(), 2u);
    EXPECT_FALSE(drw.modified);

    const Bytes bytes = ToMemory(drw);
    // Eight bytes of signature and the four of the preview's length are read below.
    ASSERT_GE(bytes.size(), 12u);
    // The explicit length 8 keeps the closing zero byte, which belongs to the signature; a plain C
    // string would end before it.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("ZVD0147\0", 8));
    EXPECT_EQ(bytes[8] | bytes[9] | bytes[10] | bytes[11], 0); // no preview
}

TEST_F(DbFile, PreviewIsStoredCompressedAndSkippedWhenRead)
{
    ZvDbDrawing drw;
    Fill(drw);
    // 3000 equal bytes compress well, so a stored length between 0 and 3000 shows that the preview
    // was written and made smaller.
    const Bytes preview(3000, 0x5A);
    ASSERT_TRUE(drw.Save(nullptr, Path("p.zvd"), preview, 0));
    const Bytes bytes = ReadFile(folder / "p.zvd");
    // The length follows the signature at byte 8, low byte first. It gives the stored size, not
    // the 3000 bytes passed in.
    const int32_t n = bytes[8] | bytes[9] << 8 | bytes[10] << 16 | bytes[11] << 24;
    EXPECT_GT(n, 0);
    EXPECT_LT(n, 3000);
    ZvDbDrawing back;
    std::u16string message;
    EXPECT_TRUE(back.Load(Path("p.zvd"), message, nullptr));
    // The records come after the preview, so they read back the same only if exactly the stored
    // number of bytes was skipped.
    EXPECT_EQ(ToMemory(back), ToMemory(drw));
}

TEST_F(DbFile, SignatureGivesTheThreeLoadResultsWithTheirMessages)
{
    yqLangAddDefaults(); // the texts it shows are the built-in English ones
    struct Case {
        const char* signature;
        int32_t result;
        const char16_t* message;
    };
    // With the accepted list below, these stand on both sides of each border: 30 and 31, 64 and
    // 65, 99 and 100, 147 and 148. Versions 65 to 99 form a gap with a message of its own, and a
    // version that is no number is reported like an old one. Wrong leading letters give the third
    // result.
    const Case cases[] = {
        {"ZVD0065", kZvdLoadUnsupported, u"Unsupported file format version (65)"},
        {"ZVD0099", kZvdLoadUnsupported, u"Unsupported file format version (99)"},
        {"ZVD0030", kZvdLoadOldVersion, u"Old file format version"},
        {"ZVD0148", kZvdLoadOldVersion, u"Old file format version"},
        {"ZVDabcd", kZvdLoadOldVersion, u"Old file format version"},
        {"ZVX0147", kZvdLoadNotZvd, u"Not Zorvik drawing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        // Seven characters and the literal's closing zero make the eight bytes of a signature.
        Bytes bytes(c.signature, c.signature + 8);
        // Adds zero bytes after the signature so that the refusal is due to the signature and not
        // to a file that is too short to hold one.
        bytes.resize(64, 0);
        CYqStream in;
        in.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        EXPECT_FALSE(dbCheckZvdSignature(in));
        EXPECT_EQ(in.LoadResult(), c.result);

        WriteFile(folder / "s.zvd", bytes);
        ZvDbDrawing drw;
        drw.InitNew();
        std::u16string message;
        EXPECT_FALSE(drw.Load(Path("s.zvd"), message, nullptr));
        EXPECT_EQ(message, c.message);
    }
    for (const char* accepted : {"ZVD0031", "ZVD0064", "ZVD0100", "ZVD0147"}) {
        Bytes bytes(accepted, accepted + 8);
        // The stream holds the eight bytes and nothing more, so the check has to decide without
        // looking further.
        CYqStream in;
        in.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        EXPECT_TRUE(dbCheckZvdSignature(in)) << accepted;
    }
    // Fewer than eight bytes: no result and no message.
    WriteFile(folder / "short.zvd", Bytes{'Z', 'V', 'D', '0'});
    ZvDbDrawing drw;
    std::u16string message = u"x";
    EXPECT_FALSE(drw.Load(Path("short.zvd"), message, nullptr));
    EXPECT_TRUE(message.empty());
}

TEST_F(DbFile, MemoryRoundTripReadsNoFurtherThanTheGivenSize)
{
    ZvDbDrawing drw;
    Fill(drw);
    const Bytes bytes = ToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // Memory has no path, so a drawing loaded from it has no file name.
    EXPECT_TRUE(back.FileName().empty());
    EXPECT_EQ(ToMemory(back), bytes);

    // A block one byte short is refused and leaves a new drawing.
    EXPECT_FALSE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size() - 1)));
    // The load before this one had brought two live entities, so a count of 0 shows that the
    // failed load cleared them.
    EXPECT_EQ(back.Blocks().FirstBlock()->CountLiveEntities(), 0);
    EXPECT_FALSE(back.LoadFromMemory(nullptr, 100));
}

TEST_F(DbFile, TruncatedFilesFailAndLeaveTheDrawingAsItWas)
{
    ZvDbDrawing source;
    Fill(source);
    const Bytes bytes = ToMemory(source);
    // The seed corpus of the reader's fuzz target, when a folder is named for it.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        WriteFile(fs::path(corpus) / "drawing.zvd", bytes);
        WriteFile(fs::path(corpus) / "v64.zvd", OldEmptyFile(64));
        WriteFile(fs::path(corpus) / "v100.zvd", OldEmptyFile(100));
    }
    ZvDbDrawing kept;
    kept.InitNew();
    AddTestEnt(*kept.Blocks().FirstBlock(), 5.0, 5.0);
    // The name and the modified flag are not visible in the saved bytes, so they get values of
    // their own here and are checked after each failed load.
    kept.SetFileName(u"kept.zvd");
    kept.modified = true;
    const Bytes before = ToMemory(kept);

    // Each length gets a fresh drawing. In memory this is quick enough to try all of them; the
    // loop below goes through real files and takes samples.
    for (size_t length = 0; length < bytes.size(); ++length) {
        ZvDbDrawing memory;
        ASSERT_FALSE(memory.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
    // Spreads about a hundred cuts over the file: 9700 bytes give steps of 100 and 97 files. The
    // lower bound of 1 keeps the loop moving should the file have fewer than 97 bytes.
    const size_t step = std::max<size_t>(1, bytes.size() / 97);
    for (size_t length = 0; length < bytes.size(); length += step) {
        SCOPED_TRACE(length);
        WriteFile(folder / "t.zvd", Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        std::u16string message;
        ASSERT_FALSE(kept.Load(Path("t.zvd"), message, nullptr));
        EXPECT_EQ(kept.FileName(), u"kept.zvd");
        EXPECT_TRUE(kept.modified);
        ASSERT_EQ(ToMemory(kept), before);
    }
}

// The byte ranges of a file's sections, each measured by writing it alone.
struct Section {
    const char* name;
    size_t begin;
    size_t end;
};

// Opened without a buffer, the stream only counts, and Close returns how many bytes the writer
// passed to it. Lambdas without captures convert to the plain function pointer taken here.
uint32_t Measured(void (*write)(CYqStream&, ZvDbDrawing&), ZvDbDrawing& drw)
{
    CYqStream counting;
    EXPECT_TRUE(counting.OpenMemory(1, nullptr));
    write(counting, drw);
    return counting.Close();
}

// Lists the sections in file order as half-open ranges. Those that can be written alone are
// measured, and the blocks take what remains of fileSize, so drw must be the drawing that the file
// was written from, unchanged.
std::vector<Section> SectionsOf(ZvDbDrawing& drw, size_t fileSize)
{
    const size_t header = Measured([](CYqStream& s, ZvDbDrawing& d) { dbWriteZvdHeader(s, d); }, drw);
    const size_t tables = Measured([](CYqStream& s, ZvDbDrawing& d) { dbWriteZvdTables(s, d); }, drw);
    const size_t plan = Measured([](CYqStream& s, ZvDbDrawing& d) { ndlSavePlan(s, d); }, drw);
    // Measured from a default record, which relies on this section having the same length whatever
    // the drawing holds.
    const size_t fixed = Measured(
        [](CYqStream& s, ZvDbDrawing&) {
            DbFixedSection record;
            ZvDbDrawing::WriteFixedSection(s, record);
        },
        drw);
    const size_t layout = drw.VisibleBlock() ? 24 : 8;
    std::vector<Section> sections;
    size_t at = 0;
    const auto add = [&](const char* name, size_t length) {
        sections.push_back({name, at, at + length});
        at += length;
    };
    add("signature", kZvdSignatureBytes);
    // Just the length field: the bytes come from ToMemory, which stores no preview.
    add("preview", 4);
    add("header", header);
    add("tables", tables);
    add("blocks", fileSize - at - layout - 4 - fixed - plan);
    add("current layout", layout);
    add("reserved word", 4);
    add("fixed section", fixed);
    add("needle plan", plan);
    EXPECT_EQ(at, fileSize);
    return sections;
}

TEST_F(DbFile, FileThatFailsInAnySectionLeavesTheDrawingAsItWas)
{
    ZvDbDrawing source;
    Fill(source);
    const Bytes bytes = ToMemory(source);

    ZvDbDrawing kept;
    kept.InitNew();
    ASSERT_NE(kept.Layers().AddLayer(u"Kept"), nullptr);
    AddTestEnt(*kept.Blocks().FirstBlock(), 5.0, 5.0);
    kept.SetDescription(u"the drawing that stays");
    kept.grid.SetStepX(7.0);
    kept.SetFileName(u"kept.zvd");
    kept.modified = true;
    const Bytes before = ToMemory(kept);

    const auto expectKept = [&](const char* what) {
        SCOPED_TRACE(what);
        std::u16string message;
        EXPECT_FALSE(kept.Load(Path("broken.zvd"), message, nullptr));
        EXPECT_EQ(kept.FileName(), u"kept.zvd");
        EXPECT_TRUE(kept.modified);
        // The aids point back to their drawing. A load that reads into another drawing first must
        // not leave kept with a pointer to that one.
        EXPECT_EQ(kept.grid.owner, &kept);
        EXPECT_EQ(ToMemory(kept), before);
    };
    // The file ends inside each section, at its first byte, in its middle and before its last.
    for (const Section& section : SectionsOf(source, bytes.size())) {
        ASSERT_LT(section.begin, section.end) << section.name;
        // A section from 8 to 12, for example, is cut at 8, 10 and 11: nothing of it, half of it,
        // and all but its last byte. The check above that it is not empty keeps end - 1 inside the
        // section.
        for (const size_t cut : {section.begin, (section.begin + section.end) / 2, section.end - 1}) {
            WriteFile(folder / "broken.zvd", Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
            expectKept(section.name);
        }
    }
    // A whole file whose last section, read by another subsystem, fails: nothing read before it
    // reaches the drawing either.
    WriteFile(folder / "broken.zvd", bytes);
    // The needle plan is the last section, so by the time this reader refuses, the rest of the
    // file has been read without error. That is the latest point at which a load can fail on
    // content.
    const DbNeedlePlanIo previous = dbSetNeedlePlanIo({.load = [](CYqStream& stream, ZvDbDrawing&) {
        stream.SetError();
        return false;
    }});
    expectKept("needle plan refused");
    // The hook is shared by the process; left in place it would refuse the successful load below
    // and those of later tests.
    dbSetNeedlePlanIo(previous);

    // The same file loads, and the drawing then holds the file's content and nothing of its own.
    std::u16string message;
    ASSERT_TRUE(kept.Load(Path("broken.zvd"), message, nullptr));
    EXPECT_EQ(ToMemory(kept), bytes);
    EXPECT_EQ(kept.Layers().FindByName(u"Kept"), nullptr);
    // What was loaded must belong to kept itself. Equal bytes would not reveal a block, entity or
    // layer that still points to another drawing, so the pointers are followed one by one.
    for (const ZvDbBlock* b = kept.Blocks().FirstBlock(); b; b = b->NextBlock()) {
        EXPECT_EQ(&b->Drawing(), &kept);
        for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
            EXPECT_EQ(e->GetDrawing(), &kept);
    }
    for (const ZvDbTableRecord* r = kept.Layers().FirstRecord(); r; r = r->NextRecord())
        EXPECT_EQ(&r->Drawing(), &kept);
    EXPECT_EQ(kept.grid.owner, &kept);
    EXPECT_EQ(kept.osnap.owner, &kept);
    EXPECT_EQ(kept.ptrack.owner, &kept);
    EXPECT_EQ(kept.limits.owner, &kept);
}

// One suite per lie, so that ctest runs the two halves of this long test side by side.
class DbFileLies : public DbFile, public ::testing::WithParamInterface<uint32_t> {};

// Uses 0x7FFFFFFF, the largest positive 32-bit count, or 0xFFFFFFFF, which is -1 when read as
// signed. The loop only demands a clear outcome: either a drawing that can be written and read
// again, or the same empty drawing that a failed load gives.
TEST_P(DbFileLies, LyingCountsAndSizesFailCleanly)
{
    ZvDbDrawing source;
    Fill(source);
    const Bytes bytes = ToMemory(source);
    // A failed memory load leaves a new empty drawing (with an identifier of its own).
    const auto asNew = [](ZvDbDrawing& drw) {
        drw.SetIdFromText(u"1");
        return ToMemory(drw);
    };
    Bytes empty;
    {
        ZvDbDrawing drw;
        // Fails at the signature, before any record is read, and so supplies the empty drawing
        // against which the later failures are measured.
        const Bytes garbage(64, 0xEE);
        ASSERT_FALSE(drw.LoadFromMemory(garbage.data(), static_cast<uint32_t>(garbage.size())));
        empty = asNew(drw);
    }
    // Every 32-bit field of the file, in turn, claims a huge or a negative count. A field that is
    // no count may still load: what loads writes a file that loads again.
    const uint32_t lie = GetParam();
    // Starts after the signature and moves by one byte, not four, because fields are not aligned.
    // Windows that straddle two fields are tried as well.
    for (size_t at = 8; at + 4 <= bytes.size(); ++at) {
        Bytes broken = bytes;
        // Lays the value out low byte first, as the file does: 0x7FFFFFFF becomes FF FF FF 7F.
        for (size_t i = 0; i < 4; ++i)
            broken[at + i] = static_cast<uint8_t>(lie >> (8 * i));
        ZvDbDrawing drw;
        // The new bytes are not compared with broken, since a lie that was accepted may have been
        // corrected or cut on reading. They only have to load.
        if (drw.LoadFromMemory(broken.data(), static_cast<uint32_t>(broken.size()))) {
            const Bytes again = ToMemory(drw);
            ZvDbDrawing reread;
            ASSERT_TRUE(reread.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())))
                << "lie " << lie << " at " << at;
        } else {
            ASSERT_EQ(asNew(drw), empty) << "lie " << lie << " at " << at;
        }
    }
    // The preview's length reaches past the end.
    Bytes broken = bytes;
    // The length's other three bytes are zero, so this highest byte alone makes it 0x7F000000,
    // over two thousand million bytes.
    broken[11] = 0x7F;
    ZvDbDrawing drw;
    EXPECT_FALSE(drw.LoadFromMemory(broken.data(), static_cast<uint32_t>(broken.size())));
}

// A prefix of its own gives each value its own full test name, and with it a separate folder in
// the fixture.
INSTANTIATE_TEST_SUITE_P(Huge, DbFileLies, ::testing::Values(0x7FFFFFFFu));
INSTANTIATE_TEST_SUITE_P(Negative, DbFileLies, ::testing::Values(0xFFFFFFFFu));

TEST_F(DbFile, TextsLongerThanTheReaderTakesAreCutWhenWritten)
{
    ZvDbDrawing drw;
    Fill(drw);
    drw.SetDescription(std::u16string(5000, u'd'));
    drw.SetUserString(9, std::u16string(4090, u'u'));
    const Bytes bytes = ToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // Both texts are longer than the capacity and come back with one unit less than it. Cutting
    // them on writing keeps the file loadable, where an over-long text would be refused.
    EXPECT_EQ(back.Description().value_or(u"").size(), kZvdUserTextCapacity - 1);
    EXPECT_EQ(back.UserString(9).value_or(u"").size(), kZvdUserTextCapacity - 1);
}

TEST_F(DbFile, FailedSaveLeavesTheOldFileWhole)
{
    ZvDbDrawing drw;
    Fill(drw);
    const std::u16string target = Path("keep.zvd");
    ASSERT_TRUE(drw.Save(nullptr, target, {}, 0));
    const Bytes old = ReadFile(folder / "keep.zvd");
    // A folder stands in the target's place: it stays, and nothing is left beside it.
    fs::create_directory(folder / "taken.zvd");
    // Makes the drawing differ from the file saved above, so a failed save that touched keep.zvd
    // would change its bytes.
    AddTestEnt(*drw.Blocks().FirstBlock(), 9.0, 9.0);
    drw.modified = true;
    EXPECT_FALSE(drw.Save(nullptr, Path("taken.zvd"), {}, 0));
    // The flag stays set after a failed save, so the drawing still counts as having unsaved
    // changes.
    EXPECT_TRUE(drw.modified);
    EXPECT_TRUE(fs::is_directory(folder / "taken.zvd"));
    EXPECT_EQ(ReadFile(folder / "keep.zvd"), old);
    // A file of the user's under a name a writer might take for its own stays as it is.
    WriteFile(folder / "keep.zvd.~zvd", Bytes(3, 7));
    EXPECT_TRUE(drw.Save(nullptr, target, {}, 0));
    EXPECT_EQ(ReadFile(folder / "keep.zvd.~zvd"), Bytes(3, 7));
    EXPECT_EQ(ReadFile(folder / "keep.zvd"), ToMemory(drw));
    // The three entries are keep.zvd, the folder taken.zvd and the user's keep.zvd.~zvd. A
    // temporary file left by the failed or the successful save would make a fourth.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 3);
    // A folder that does not exist.
    EXPECT_FALSE(drw.Save(nullptr, Path("missing/x.zvd"), {}, 0));
    // No plug-in takes another extension.
    EXPECT_FALSE(drw.Save(nullptr, Path("x.dxf"), {}, 0));
}

#ifndef _WIN32
TEST_F(DbFile, SaveThatRunsOutOfSpaceLeavesTheOldFileWhole)
{
    ZvDbDrawing drw;
    Fill(drw);
    const std::u16string target = Path("full.zvd");
    ASSERT_TRUE(drw.Save(nullptr, target, {}, 0));
    const Bytes old = ReadFile(folder / "full.zvd");
    // The temporary file opens, but the bytes written to it stop short: a full disk.
    drw.modified = true;
    {
        // Half the size of the old file, so the new one, with the same content, cannot be written
        // in full. The limit holds only within this block and is gone before the files are read
        // back.
        const ZvFileSizeLimit limit(old.size() / 2);
        if (!limit.Active())
            GTEST_SKIP() << "the file-size limit cannot be lowered here";
        EXPECT_FALSE(drw.Save(nullptr, target, {}, 0));
    }
    EXPECT_TRUE(drw.modified);
    EXPECT_EQ(ReadFile(folder / "full.zvd"), old);
    // Only full.zvd is left: the partly written temporary file has been removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
}
#endif

TEST_F(DbFile, SavedFileReplacesAnOlderOneAndLeavesNoTemporaryFile)
{
    ZvDbDrawing drw;
    Fill(drw);
    const std::u16string target = Path("r.zvd");
    // Ten bytes that are no drawing stand in the target's place, which shows that a save does not
    // need a valid old file.
    WriteFile(folder / "r.zvd", Bytes(10, 1));
    ASSERT_TRUE(drw.Save(nullptr, target, {}, 0));
    EXPECT_EQ(ReadFile(folder / "r.zvd"), ToMemory(drw));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
}

TEST_F(DbFile, UnknownEntityIsKeptByteForByteUnderItsOwnCode)
{
    ZvDbDrawing drw;
    Fill(drw);
    ZvDbBlock& model = *drw.Blocks().FirstBlock();
    // The block takes ownership of the entity, which was made with the same block as its home.
    model.AddEntity(std::make_unique<BlobEnt>(&model));
    const Bytes written = ToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(written.data(), static_cast<uint32_t>(written.size())));
    const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity();
    // Passes over the test entities that Fill put in the model space; the first entity of another
    // code is the one added here.
    while (e && e->TypeCode() == CTestEnt::kType)
        e = e->NextEntity();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetTypeName(), u"Custom");
    EXPECT_EQ(e->TypeCode(), BlobEnt::kType);
    const std::vector<uint8_t> hello{'h', 'e', 'l', 'l', 'o'};
    // Data holds the five bytes without the length before them, which is written anew on saving.
    EXPECT_EQ(static_cast<const ZvDbCustom*>(e)->Data(), hello);
    EXPECT_EQ(ToMemory(back), written);
}

TEST_F(DbFile, CustomEntityLengthIsCheckedAgainstTheRecord)
{
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock& model = *drw.Blocks().FirstBlock();
    // Used only to write the part that entities have in common, so that the record below starts as
    // one from a file would.
    const CTestEnt header(&model);
    Bytes bytes(256);
    CYqStream out;
    out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    header.SaveCommon(out);
    // The count after the common part is the offset of the length field, which the loop below
    // patches.
    const uint32_t lengthAt = out.ByteCount();
    out.WriteI32(3);
    out.Write("abc", 3);
    bytes.resize(out.Close());

    // Three bytes of data follow the length. 3 fits them, 4 claims one too many, -1 is negative
    // and 0x7FFFFFFF is far past the end; 0 is accepted once the data is removed.
    for (const int32_t length : {3, 0, 4, -1, 0x7FFFFFFF}) {
        SCOPED_TRACE(length);
        Bytes record = bytes;
        for (size_t i = 0; i < 4; ++i)
            record[lengthAt + i] = static_cast<uint8_t>(static_cast<uint32_t>(length) >> (8 * i));
        // Drops the three data bytes, so that a length of 0 describes the record exactly.
        if (length == 0)
            record.resize(lengthAt + 4);
        CYqStream in;
        in.OpenMemory(static_cast<uint32_t>(record.size()), record.data());
        // The record is read without a file header, from which the version would come, so it is
        // set by hand.
        in.SetFileVersion(kZvdVersion);
        ZvDbCustom custom(&model, 4321);
        const bool ok = custom.Load(in);
        EXPECT_EQ(ok, length == 3 || length == 0);
        if (ok) {
            EXPECT_EQ(custom.Data().size(), static_cast<size_t>(length));
            Bytes again(256);
            CYqStream back;
            back.OpenMemory(static_cast<uint32_t>(again.size()), again.data());
            EXPECT_TRUE(custom.Save(back));
            again.resize(back.Close());
            // The common part takes the drawing's layer; the data follows it unchanged.
            ASSERT_EQ(again.size(), record.size());
            EXPECT_TRUE(std::equal(again.begin() + lengthAt, again.end(), record.begin() + lengthAt));
        }
    }
}

TEST_F(DbFile, InsertFileBringsTheModelSpaceEntities)
{
    ZvDbDrawing source;
    Fill(source);
    ASSERT_TRUE(source.Save(nullptr, Path("i.zvd"), {}, 0));
    ZvDbDrawing drw;
    drw.InitNew();
    AddTestEnt(*drw.Blocks().FirstBlock(), 0.0, 0.0);
    std::u16string message;
    ASSERT_TRUE(drw.InsertFile(Path("i.zvd"), message, kBlockOverwriteNo, 0, nullptr));
    // One entity of its own and the two live ones of the file's model space. The deleted entity
    // and those of Part and Sheet are not among them.
    EXPECT_EQ(drw.Blocks().FirstBlock()->CountLiveEntities(), 3);
    EXPECT_FALSE(drw.InsertFile(Path("none.zvd"), message, kBlockOverwriteNo, 0, nullptr));
}

// An import plug-in that fills the drawing it is given with two entities, then fails for a file
// named "half.pic" (as an import that breaks off half-way) and succeeds for any other.
bool HalfImport(ZvDbDrawing& drawing, std::u16string_view file, std::u16string_view, std::u16string& message,
                bool& handled)
{
    // Tells the caller that the plug-in took the file, also when the import then fails, so that
    // its message is the one reported.
    handled = true;
    // Empties whatever drawing it receives. The test's own entity survives the failure only
    // because the import does not work on the caller's drawing directly.
    drawing.InitNew();
    AddTestEnt(*drawing.Blocks().FirstBlock(), 1.0, 1.0);
    AddTestEnt(*drawing.Blocks().FirstBlock(), 2.0, 2.0);
    if (file.ends_with(u"half.pic")) {
        message = u"broke off";
        return false;
    }
    return true;
}

TEST_F(DbFile, APluginImportThatFailsHalfWayLeavesTheDrawingAsItWas)
{
    // Only the second hook is set. The import looks at the name and opens nothing, so the two .pic
    // files need not exist.
    const DbFilePlugins previous = dbSetFilePlugins({nullptr, HalfImport});
    ZvDbDrawing drw;
    drw.InitNew();
    AddTestEnt(*drw.Blocks().FirstBlock(), 5.0, 5.0);
    drw.SetFileName(u"kept.zvd");
    std::u16string message;
    EXPECT_FALSE(drw.Load(Path("half.pic"), message, nullptr));
    EXPECT_EQ(message, u"broke off");
    // Still the one entity from before; the import had already added two to the drawing it was
    // given.
    EXPECT_EQ(drw.Blocks().FirstBlock()->CountLiveEntities(), 1);
    EXPECT_EQ(drw.FileName(), u"kept.zvd");
    EXPECT_TRUE(drw.Load(Path("whole.pic"), message, nullptr));
    EXPECT_EQ(drw.Blocks().FirstBlock()->CountLiveEntities(), 2);
    EXPECT_TRUE(drw.FileName().ends_with(u"whole.pic"));
    dbSetFilePlugins(previous);
}

} // namespace

namespace {

// A drawing file of an older version, empty of records and blocks, field by field as that
// version holds them.
Bytes OldEmptyFile(int32_t version)
{
    // Room to write into; the bytes are cut to the length actually written at the end.
    Bytes bytes(4096);
    CYqStream out;
    out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    const std::string signature = "ZVD0" + std::to_string(version);
    // Seven bytes in either case: "ZVD0100" for version 100, and for 64 the six characters
    // "ZVD064" with the string's closing zero. The byte written next completes the eight of a
    // signature.
    out.Write(signature.data(), 7);
    out.WriteU8(0);
    out.WriteI32(0); // no preview
    // The identifier as hexadecimal text: the test expects 0xABC from version 100 on.
    out.WriteString(u"ABC");
    out.WriteString(u"old description");
    // Each number equals its index, so a value read into the wrong place would show; the test
    // checks that userInts[9] is 9.
    for (int i = 0; i < 10; ++i)
        out.WriteI32(i);
    for (int i = 0; i < 10; ++i)
        out.WriteDouble(i);
    for (int i = 0; i < 10; ++i)
        out.WriteString(u"");
    out.WriteI32(0); // extended data
    for (int i = 0; i < 8; ++i)
        out.WriteU32(0x112233);
    out.WriteI16(2);      // point mode
    out.WriteFloat(1.5f); // point size
    out.WriteU8(1);       // angle unit
    out.WriteDouble(0.5); // base angle
    out.WriteU8(0);
    out.WriteU8(4);
    out.WriteU32(0x80000100);
    out.WriteU32(0x80000100);
    out.WriteI16(301); // a lineweight the reader refuses
    out.WriteI16(25);
    // The two layouts differ in size here, 3 bytes against 9. If the wrong branch were written,
    // the reader would take the fields that follow from the wrong offsets.
    if (version < kZvdNewFirstVersion) {
        out.WriteI16(0);
        out.WriteU8(0);
    } else {
        out.WriteDouble(0.5);
        out.WriteU8(1);
    }
    out.WriteFloat(2.0f); // linetype scale
    if (version >= kZvdNewFirstVersion)
        out.WriteI8(0); // barcode type
    out.WriteI8(6);     // insertion units
    out.WriteU8(4);
    out.WriteU8(6);
    out.WriteU8(1); // synchronised zoom
    out.WriteI8(2);
    out.WriteFloat(3.0f);
    // An empty table takes twelve bytes: a count of 0 and a 64-bit 0.
    for (int table = 0; table < 2; ++table) {
        out.WriteI32(0);
        out.WriteU64(0);
    }
    if (version < kZvdNewFirstVersion)
        out.WriteI32(0); // no old layer groups
    out.WriteI32(0);     // layer states
    // The point style table exists only in the newer layout. Version 100 thus states that it has
    // no point styles and gets none, while for version 64 the reader supplies one.
    const int tables = version >= kZvdNewFirstVersion ? 4 : 3; // text, [point], dimension, multiline
    for (int table = 0; table < tables; ++table) {
        out.WriteI32(0);
        out.WriteU64(0);
    }
    out.WriteI32(0); // images
    out.WriteI32(0); // entities
    out.WriteI32(0); // blocks
    if (version >= kZvdNewFirstVersion) {
        out.WriteU64(0); // no current layout
    } else {
        out.WriteI32(0); // old layouts
        out.WriteU64(0);
    }
    // Without this cut the buffer's unused zero bytes would remain, and the test that shortens the
    // stream byte by byte would no longer begin at the last field.
    bytes.resize(out.Close());
    return bytes;
}

} // namespace

TEST(DbFileOld, OlderVersionsReadTheirOwnFieldsAndGetTheMissingRecords)
{
    for (const int32_t version : {64, 100}) {
        SCOPED_TRACE(version);
        const Bytes bytes = OldEmptyFile(version);
        ZvDbDrawing drw;
        drw.InitNew();
        // The file holds 301, which the reader refuses, so the value given here is the one
        // expected after the load.
        drw.SetLineweight(-2);
        const uint64_t idBefore = drw.Id();
        ASSERT_TRUE(drw.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
        EXPECT_EQ(drw.Description().value_or(u""), u"old description");
        EXPECT_EQ(drw.userInts[9], 9);
        EXPECT_EQ(drw.settings.newPointMode, 2);
        EXPECT_EQ(drw.settings.anglePrecision, 4);
        EXPECT_EQ(drw.Lineweight(), -2); // 301 is refused
        EXPECT_EQ(drw.LwDefault(), 25);
        EXPECT_EQ(drw.LtScale(), 2.0);
        EXPECT_EQ(drw.settings.insertionUnits, 6);
        EXPECT_TRUE(drw.settings.syncZoom);
        EXPECT_EQ(drw.settings.furtherUnitReal, 3.0);
        EXPECT_EQ(drw.LwMode(), version >= 100 ? 1 : kLwModePixels);
        // Only files from version 100 on keep the drawing's identifier.
        EXPECT_EQ(drw.Id() == 0xABC, version >= 100);
        // Holds for both versions: 100 brings its own identifier, and for 64 the drawing gets a
        // fresh one and does not keep that from before the load.
        EXPECT_NE(drw.Id(), idBefore);
        // Fillings and, before 100, the point style come from the reader.
        EXPECT_EQ(drw.Fillings().Count(), 2u);
        EXPECT_EQ(drw.PntStyles().Count(), version >= 100 ? 0u : 1u);
        EXPECT_EQ(drw.DimStyles().Count(), 0u);
        EXPECT_TRUE(drw.extentsIncludeOffLayers);
        EXPECT_EQ(drw.emulatorSpeed, 50.0);

        // Every shorter stream fails.
        for (size_t length = 0; length < bytes.size(); ++length) {
            ZvDbDrawing cut;
            ASSERT_FALSE(cut.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
        }
    }
}

TEST_F(DbFile, ProgressBoxStepsOncePerEntityWhileSaving)
{
    ZvDbDrawing drw;
    Fill(drw);
    ProgressBox box;
    ASSERT_TRUE(box.Create(100, 300, {}, u"Saving"));
    ASSERT_TRUE(drw.Save(&box, Path("progress.zvd"), {}, 0));
    // Counted from the low end, because the box starts at 100 and not at 0. The four steps are the
    // two live entities of the model space and one each in Part and Sheet; the deleted one takes
    // no step.
    EXPECT_EQ(box.Position() - box.Low(), 4);
    EXPECT_FALSE(box.Text().empty());
    // The drawing holds the box only during the save, so it keeps no pointer to a box that the
    // caller may destroy afterwards.
    EXPECT_EQ(drw.progressBox, nullptr);
}

TEST_F(DbFile, BlocksAreMadeFromADrawingFile)
{
    ZvDbDrawing source;
    Fill(source);
    const std::u16string file = Path("parts.zvd");
    ASSERT_TRUE(source.Save(nullptr, file, {}, 0));
    ZvDbDrawing drw;
    drw.InitNew();
    // Makes one block out of the file's model space, hence the two live entities.
    ZvDbBlock* whole = drw.Blocks().AddBlockFromFile(0, u"Whole", file, kBlockOverwriteNo);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->CountLiveEntities(), 2);
    // Brings in the blocks that the file defines, under their own names, and returns Part with its
    // single entity.
    ZvDbBlock* part = drw.Blocks().AddBlocksFromFile(0, u"", file, kBlockOverwriteNo);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Name(), u"Part");
    EXPECT_EQ(part->CountLiveEntities(), 1);
}

TEST_F(DbFile, DrawingAidsSaveAndLoadBack)
{
    ZvDbDrawing first;
    Fill(first);
    const Bytes bytes = ToMemory(first);
    ZvDbDrawing second;
    second.InitNew();
    ASSERT_TRUE(second.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(second.grid.stepX, 2.5);
    EXPECT_EQ(second.grid.boldY, 20);
    EXPECT_TRUE(second.grid.shown);
    EXPECT_EQ(second.grid.owner, &second);
    EXPECT_TRUE(second.osnap.running);
    // Equality, not a bit test: no other snap mode may have been switched on by the load.
    EXPECT_EQ(second.osnap.modes, kOsnapEndpoint);
    EXPECT_TRUE(second.ptrack.on && second.ptrack.extraOn);
    EXPECT_EQ(second.ptrack.step, 0.5);
    ASSERT_EQ(second.ptrack.extraCount, 2);
    // Fill added 1.25 before 0.75; the smaller angle stands first.
    EXPECT_EQ(second.ptrack.extra[0], 0.75);
    EXPECT_EQ(second.ptrack.angleCount, first.ptrack.angleCount);
    EXPECT_EQ(second.limits.rect, (std::array<double, 4>{-10, -20, 30, 40}));
    // Fill gives only a rectangle and a colour and does not set this flag itself.
    EXPECT_TRUE(second.limits.on);
    EXPECT_EQ(second.limits.colorModel, 0x0000FFu);
    EXPECT_EQ(ToMemory(second), bytes);
}

TEST(DbFileOld, FilesBeforeTheDrawingAidsGiveTheirResetValues)
{
    const Bytes bytes = OldEmptyFile(100);
    ZvDbDrawing drw;
    drw.InitNew();
    // The aids get values other than their reset values first, so the checks below pass only if
    // the load itself resets them.
    drw.grid.SetStepX(3.0);
    drw.grid.SetShown(true);
    drw.osnap.running = true;
    drw.osnap.modes = kOsnapAll;
    drw.ptrack.SetStep(0.5);
    drw.ptrack.AddAngle(1.0);
    drw.limits.SetRect({1, 2, 3, 4});
    drw.limits.snap = true;
    ASSERT_TRUE(drw.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(drw.grid.stepX, 1.0);
    EXPECT_FALSE(drw.grid.shown);
    EXPECT_FALSE(drw.osnap.running);
    EXPECT_EQ(drw.osnap.modes, 0);
    // A quarter of pi, or 45 degrees. A full turn holds eight such steps, which is the angle count
    // expected below once the extra angle is gone.
    EXPECT_EQ(drw.ptrack.step, 0.7853981633974483);
    EXPECT_EQ(drw.ptrack.extraCount, 0);
    EXPECT_EQ(drw.ptrack.angleCount, 8);
    EXPECT_EQ(drw.limits.rect, (std::array<double, 4>{0, 0, 100, 100}));
    EXPECT_FALSE(drw.limits.on || drw.limits.snap);
}
