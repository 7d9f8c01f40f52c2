// Drawings through the interface: files and memory with their failures, words and dialogs, the
// window coupled to a load, table records added, walked, found and deleted, and the host's undo.
#include "engine/api/api_drawing.h"
#include "engine/api/api_engine.h"
#include "engine/api/api_frame.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_block_ask.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_state.h"
#include "engine/database/db_xref_list.h"
#include "engine/database/db_event.h"
#include "engine/database/db_file.h"
#include "engine/database/tests/db_event_test_support.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/entities/ent_line.h"
#include "engine/annotations/ann_register.h"
#include "engine/runtime/api_state.h"
#include "engine/base/yqkeep.h"
#include "engine/window/wnd_layerwnd_standin.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"
#include "engine/api/tests/api_text_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The address of this variable stands for the parent window that zvCreateWindow asks for; its
// value is not used.
int drawingTestParentTag = 0;

// Paths go to the interface as UTF-16 text, whatever character type the platform's path uses
// inside.
std::u16string U16(const std::filesystem::path& path)
{
    return path.u16string();
}

std::u16string ErrorText()
{
    return reinterpret_cast<const char16_t*>(zvGetErrorStr());
}

// The stand-in views in both builds, so that windows are made in a parent of the tests.
class StandInPlatformScope {
public:
    StandInPlatformScope() = default;
    StandInPlatformScope(const StandInPlatformScope&) = delete;
    StandInPlatformScope& operator=(const StandInPlatformScope&) = delete;

private:
    const WndInstallScope<WndStandInPlatform> installed;
};

// A drawing with a layer and a line, a scratch folder, scripted answers and a window in a parent.
class ApiDrawing : public ::testing::Test {
protected:
    // Leaves each test with the same start: a drawing holding layers "0" and "Cut" and one line in
    // model space. The counts in the tests build on that single line, so a second entity added
    // here would shift many of them.
    void SetUp() override
    {
        annRegisterClasses();
        // The built-in texts, as the engine's start puts them in.
        if (!yqLangFind(u"CANT_FILE_LOAD"))
            yqLangAddDefaults();
        ResetEvents();
        // The process's list of external drawings keeps what other tests' drawings named; a load
        // into a window reads that list again and tells of each it cannot.
        dbXrefUnloadUnused();
        // The recent files list belongs to the engine and not to the drawing, so it outlives the
        // test. It is kept as bytes here and loaded back in TearDown.
        savedMru = apiEngine().mru.SaveBytes();
        apiEngine().mru.Clear();
        hDrw = zvCreateDrawing();
        ASSERT_NE(hDrw, 0u);
        ASSERT_NE(zvDrwAddLayer(hDrw, Z(u"Cut"), Z(u"red"), 0, 25), 0u);
        entAddLine(Model(), {0.0, 0.0}, {10.0, 5.0});
    }
    void TearDown() override
    {
        if (hWnd)
            zvDeleteWindow(hWnd);
        zvDeleteDrawing(hDrw);
        apiEngine().mru.Clear();
        apiEngine().mru.LoadBytes(savedMru);
        ResetEvents();
    }

    // Looks the handle up at each call and dereferences the result unchecked, so hDrw must name a
    // live drawing.
    ZvDbDrawing& Drawing() { return *apiFindDrawing(hDrw); }
    // The first block of a drawing is its model space. Loads, copies and new drawings replace the
    // content, so a test should call this again afterwards and not hold on to the reference.
    ZvDbBlock& Model() { return *Drawing().Blocks().FirstBlock(); }
    // Remembers one window for TearDown to delete. A second call would overwrite hWnd and leave
    // the first window open, so a test that needs two creates and deletes the other itself.
    ZVHANDLE MakeWindow()
    {
        hWnd = zvCreateWindow(&drawingTestParentTag, CAD_WS_DEFAULT);
        return hWnd;
    }
    std::u16string Path(const char* name) const { return U16(folder / name); }

    // Members are built in the order they are declared: folder takes its path from scratch, and
    // answersScope below takes a reference to answers. Reordering them would read an object that
    // is not built yet.
    ScratchFolder scratch{"zv_api_drawing"};
    const std::filesystem::path folder = scratch.Path();
    std::vector<uint8_t> savedMru;
    ZVHANDLE hDrw = 0;
    ZVHANDLE hWnd = 0;
    StandInPlatformScope platformScope;
    CYqScriptedAnswers answers;
    YqAnswersScope answersScope{answers};
};

// Asks for the size with a null block first, then writes into a block of just that size. A drawing
// that answers 0 or less gives an empty vector, so callers see a failed save as no bytes.
std::vector<uint8_t> SaveToMemory(ZVHANDLE hDrw)
{
    const intptr_t size = zvDrwSaveMem(hDrw, nullptr, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size > 0 ? size : 0));
    if (size > 0) {
        EXPECT_EQ(zvDrwSaveMem(hDrw, bytes.data(), size), size);
    }
    return bytes;
}

// The memory the drawing reader's fuzz target starts from, when a folder is named for seeds.
void WriteDrawingSeed(const char* name, const std::vector<uint8_t>& bytes)
{
    // Without the variable nothing is written, so an ordinary test run leaves no seed files
    // behind.
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    const std::filesystem::path dir = std::filesystem::path(corpus) / "api_drawing_mem";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(ApiDrawing, SaveMemAnswersTheSameSizeAskedAndWrittenAndNeverWritesPastTheBlock)
{
    const intptr_t size = zvDrwSaveMem(hDrw, nullptr, 0);
    ASSERT_GT(size, 8);
    // The 16 spare bytes after the drawing are a guard: the save is told the exact size, so each
    // of them must still hold 0xAB afterwards.
    std::vector<uint8_t> block(static_cast<size_t>(size) + 16, 0xAB);
    EXPECT_EQ(zvDrwSaveMem(hDrw, block.data(), size), size);
    for (size_t i = static_cast<size_t>(size); i < block.size(); ++i)
        ASSERT_EQ(block[i], 0xAB) << i;
    struct Case {
        const char* what;
        intptr_t given;
    };
    // A block one byte too small is refused outright and not filled as far as it goes. INTPTR_MIN
    // checks that the most negative size is not turned into a huge one by a conversion.
    const Case refused[] = {{"one byte short", size - 1}, {"empty", 0}, {"negative", -1}, {"very negative", INTPTR_MIN}};
    for (const Case& c : refused) {
        // The buffer really has the full size although the call is told less, so a wrong write
        // would land inside it and show in the first byte.
        std::vector<uint8_t> small(static_cast<size_t>(size), 0xCD);
        EXPECT_EQ(zvDrwSaveMem(hDrw, small.data(), c.given), 0) << c.what;
        EXPECT_EQ(small.front(), 0xCD) << c.what << ": nothing written";
    }
    // One past the drawing's handle names no drawing. The answer is 0, as for a block too small,
    // so the error code is what tells the two apart.
    EXPECT_EQ(zvDrwSaveMem(hDrw + 1, nullptr, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
}

TEST_F(ApiDrawing, AMemoryRoundTripGivesBackTheDrawingWithoutAFileName)
{
    // Gives the source a name, so the empty name found after the load shows that memory carries
    // none across.
    Drawing().SetFileName(u"named");
    const std::vector<uint8_t> bytes = SaveToMemory(hDrw);
    WriteDrawingSeed("round_trip", bytes);
    const ZVHANDLE other = zvCreateDrawing();
    // The procedure is set before both loads below, from memory and from a file. Neither is given
    // a window, so the log must still be empty at the end.
    zvEventSetProc(CAD_EVENT_FILE, LoggingProc, 0, 0);
    EXPECT_EQ(zvDrwLoadMem(other, bytes.data(), static_cast<intptr_t>(bytes.size()), 0), 1);

    EXPECT_EQ(zvGetErrorCode(), 0);
    // The layer was added as "Cut": names are found without regard to case.
    EXPECT_NE(zvDrwGetObjectByName(other, CAD_OBJ_LAYER, Z(u"cut")), 0u);
    EXPECT_EQ(apiFindDrawing(other)->Blocks().FirstBlock()->CountLiveEntities(), 1);
    EXPECT_TRUE(apiFindDrawing(other)->FileName().empty());
    const std::u16string file = Path("plain.zvd");
    ASSERT_EQ(zvDrwSave(hDrw, Z(file), 0, 0), 1);
    EXPECT_EQ(zvDrwLoad(other, Z(file), 0), 1);
    EXPECT_TRUE(eventLog().seen.empty()) << "no file event without a window";
    zvDeleteDrawing(other);
}

TEST_F(ApiDrawing, ShortAndCorruptMemoryFailsWithCodeFiveAndLeavesANewDrawing)
{
    const std::vector<uint8_t> bytes = SaveToMemory(hDrw);
    const ZVHANDLE target = zvCreateDrawing();
    std::vector<std::vector<uint8_t>> broken;
    // The step grows with the cut, giving lengths 0, 1, 2, 3, 4, 6, 8, 11, 14 and so on. Short
    // blocks are tried densely and long ones sparsely, which keeps the number of loads small for a
    // large drawing.
    for (size_t cut = 0; cut < bytes.size() - 8; cut += 1 + cut / 4)
        broken.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    // Overwrites four bytes at offsets 8, 24, 40 and so on with a huge positive number, one place
    // per copy. Where the reader takes that place for a count or a length, it is told of far more
    // data than the block holds.
    for (size_t at = 8; at + 4 <= bytes.size(); at += 16) {
        std::vector<uint8_t> lie = bytes;
        const uint32_t huge = 0x7FFFFFF0u;
        std::memcpy(lie.data() + at, &huge, sizeof huge);
        broken.push_back(std::move(lie));
    }
    int failed = 0;
    for (const std::vector<uint8_t>& b : broken) {
        // Clears the text of an earlier failure, so the message checked below must have been set
        // by this load.
        apiState().customErrorText.clear();
        const int32_t loaded = zvDrwLoadMem(target, b.empty() ? nullptr : b.data(), static_cast<intptr_t>(b.size()), 0);
        // An overwritten place may be plain data that any value fits, so some of these loads
        // succeed and are passed over. The count of failures checked after the loop keeps the test
        // from passing with no failure seen at all.
        if (loaded == 1)
            continue;
        ++failed;
        ASSERT_EQ(zvGetErrorCode(), CAD_ERR_FILELOAD);
        ASSERT_EQ(ErrorText(), u"Can't load from memory");
        // The same target is used for all the loads, so this also shows that nothing of an earlier
        // successful load is left after a failed one.
        ASSERT_EQ(zvDrwCountObjects(target, CAD_OBJ_LAYER), 1) << "a new drawing holds layer 0 only";
    }
    EXPECT_GT(failed, 0);
    EXPECT_EQ(zvDrwLoadMem(target, bytes.data(), -5, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_FILELOAD);
    EXPECT_TRUE(answers.Questions().empty()) << "no message box for memory";
    zvDeleteDrawing(target);
}

TEST_F(ApiDrawing, CopyGivesTheTargetANewIdentityAndKeepsTheSource)
{
    const ZVHANDLE target = zvCreateDrawing();
    EXPECT_EQ(zvDrwCopy(target, hDrw), 1);
    // The copy takes over the content but not the identity, so the two drawings can still be told
    // apart by their Id.
    EXPECT_NE(apiFindDrawing(target)->Id(), Drawing().Id());
    EXPECT_NE(zvDrwGetObjectByName(target, CAD_OBJ_LAYER, Z(u"Cut")), 0u);
    EXPECT_EQ(Model().CountLiveEntities(), 1);
    // A missing source and a missing target are both refused.
    EXPECT_EQ(zvDrwCopy(target, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    EXPECT_EQ(zvDrwCopy(0, hDrw), 0);
    zvDeleteDrawing(target);
}

TEST_F(ApiDrawing, SaveNamesWordsAndDialogs)
{
    // An empty name and a null one are treated alike: both are refused with the file name error,
    // and no dialog is asked.
    EXPECT_EQ(zvDrwSave(hDrw, Z(u""), 0, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_FILENAME);
    EXPECT_EQ(zvDrwSave(hDrw, nullptr, 0, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_FILENAME);

    // <Origin> without a name asks the save dialog: cancelled, then answered.
    answers.ExpectDialog(0);
    EXPECT_EQ(zvDrwSave(hDrw, Z(u"<Origin>"), 0, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_USERCANCEL);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, kDlgSaveDrawingName);
    const std::u16string first = Path("first.zvd");
    // Stands in for the user: the dialog is answered with 1 after its data has been given a file
    // name. The name in the data is what the save goes on with.
    answers.ExpectDialog(1, [&](void* data) { static_cast<DlgDrawingFileData*>(data)->fileName = first; });
    // Asks for a backup, but there is no earlier file to keep yet. The save also makes the chosen
    // name the drawing's own, which the next <Origin> save relies on.
    EXPECT_EQ(zvDrwSave(hDrw, Z(u"<Origin>"), 1, 0), 1);
    EXPECT_EQ(Drawing().FileName(), first);
    EXPECT_FALSE(std::filesystem::exists(folder / "first.bak")) << "a new name makes no backup";
    ASSERT_NE(apiEngine().mru.Find(first), nullptr) << "another name goes to the recent files";

    // <Origin> with a name saves there without a dialog; with bBak the old file is kept.
    answers.Clear();
    // The same call as before, yet now the drawing has a name and the file exists, so the old
    // content moves to first.bak.
    EXPECT_EQ(zvDrwSave(hDrw, Z(u"<Origin>"), 1, 0), 1);
    EXPECT_TRUE(answers.Questions().empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "first.bak"));

    // A failing write: a folder of that name.
    std::filesystem::create_directories(folder / "taken.zvd");
    // The name is taken by a folder, so the file cannot be opened for writing. This gives a
    // failing save without depending on access rights or a full disk.
    EXPECT_EQ(zvDrwSave(hDrw, Z(Path("taken.zvd")), 0, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_FILESAVE);
    ASSERT_EQ(answers.Questions().size(), 1u);
    // The style carries other bits besides the icon, so just the icon's bits are compared.
    EXPECT_EQ(answers.Questions()[0].style & kMbIconError, kMbIconError);
}

TEST_F(ApiDrawing, LoadingAMissingFileShowsTheBoxAndLeavesANewDrawing)
{
    const std::u16string missing = Path("missing.zvd");
    EXPECT_EQ(zvDrwLoad(hDrw, Z(missing), 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_FILELOAD);
    ASSERT_EQ(answers.Questions().size(), 1u);
    // rfind with position 0 tests for a prefix: the box must begin with this text and may go on
    // with more.
    EXPECT_EQ(answers.Questions()[0].text.rfind(u"Can not load the file\n" + missing, 0), 0u);
    EXPECT_EQ(answers.Questions()[0].caption, wndState().messageCaption);
    // A failed load does not keep the old content: layer "Cut" is gone and one layer is left.
    EXPECT_EQ(zvDrwGetObjectByName(hDrw, CAD_OBJ_LAYER, Z(u"Cut")), 0u);
    EXPECT_EQ(zvDrwCountObjects(hDrw, CAD_OBJ_LAYER), 1);

    answers.Clear();
    answers.ExpectDialog(0);
    EXPECT_EQ(zvDrwLoad(hDrw, Z(u"<Dialog>"), 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_USERCANCEL);
    // No answer was scripted for this second dialog. An unscripted dialog counts as cancelled,
    // which is why the code is the same as for the one answered with 0.
    EXPECT_EQ(zvDrwLoad(hDrw, Z(u"<Recent>"), 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_USERCANCEL);
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[1].text, kDlgRecentFilesName);
}

TEST_F(ApiDrawing, ALoadWithAWindowShowsTheSavedLayoutFocusesAndFiresTheFileEvent)
{
    const std::u16string file = Path("shown.zvd");
    ASSERT_EQ(zvDrwSave(hDrw, Z(file), 0, 0), 1);
    ASSERT_NE(MakeWindow(), 0u);
    // A second window on the drawing lives through every replacing export.
    const ZVHANDLE second = zvCreateWindow(&drawingTestParentTag, CAD_WS_DEFAULT);
    // Given a drawing's handle in place of a block's, the window shows that drawing.
    ASSERT_EQ(zvWndSetBlock(second, hDrw), 1);
    zvEventSetProc(CAD_EVENT_FILE, LoggingProc, 0, 0);

    EXPECT_EQ(zvDrwLoad(hDrw, Z(file), hWnd), 1);
    ASSERT_EQ(eventLog().seen.size(), 1u);
    EXPECT_EQ(eventLog().seen[0].kind, CAD_EVENT_FILE);
    EXPECT_EQ(eventLog().seen[0].payload.drawing, hDrw);
    // The load replaces the blocks, so the window must have been moved to the new model space. A
    // window still on the old block would hold a handle that the drawing no longer answers with.
    EXPECT_EQ(zvPropGetHandle(hWnd, CAD_PROP_WND_BLOCK), zvPropGetHandle(hDrw, kDrwPropBlockModel));
    EXPECT_EQ(Model().CountLiveEntities(), 1);
    ASSERT_NE(apiEngine().mru.First(), nullptr);
    EXPECT_EQ(apiEngine().mru.First()->fileName, file);

    // The drawing is saved and read back into itself. The bytes are a separate copy, so replacing
    // the content does not touch the source of the load.
    const std::vector<uint8_t> bytes = SaveToMemory(hDrw);
    EXPECT_EQ(zvDrwLoadMem(hDrw, bytes.data(), static_cast<intptr_t>(bytes.size()), hWnd), 1);
    EXPECT_EQ(eventLog().seen.size(), 2u) << "a load from memory with a window raises the file event";
    EXPECT_EQ(zvDrwNew(hDrw, Z(u"fresh"), hWnd), 1);
    // A name without an extension is given ".zvd".
    EXPECT_EQ(Drawing().FileName(), u"fresh.zvd");
    const ZVHANDLE other = zvCreateDrawing();
    // Copying over a drawing replaces its content too, here with two windows open on it.
    EXPECT_EQ(zvDrwCopy(hDrw, other), 1);
    // Even a failed load replaces the content, by a new drawing, so the window has to follow it to
    // the new model space just as after a good load.
    EXPECT_EQ(zvDrwLoad(hDrw, Z(Path("nothing.zvd")), hWnd), 0);
    EXPECT_EQ(zvPropGetHandle(hWnd, CAD_PROP_WND_BLOCK), zvPropGetHandle(hDrw, kDrwPropBlockModel));
    // The second window is still answering and shows what it is given.
    EXPECT_EQ(zvWndSetBlock(second, hDrw), 1);
    EXPECT_EQ(zvPropGetHandle(second, CAD_PROP_WND_DRW), hDrw);
    zvDeleteWindow(second);
    zvDeleteDrawing(other);
}

TEST_F(ApiDrawing, AnEventProcedureCannotReplaceOrFreeTheContentOfItsOwnDrawing)
{
    const std::u16string file = Path("event.zvd");
    ASSERT_EQ(zvDrwSave(hDrw, Z(file), 0, 0), 1);
    ASSERT_NE(MakeWindow(), 0u);
    std::vector<int32_t> inside;
    // Runs inside the file event, while the drawing is still in the middle of the outer load. Each
    // call in the list would replace, free or change content that the load goes on using when the
    // procedure returns.
    eventLog().during = [&](ZvEventRec&) {
        const std::vector<uint8_t> bytes = SaveToMemory(hDrw);
        // A braced list is evaluated from left to right, so the deletion is tried last, after the
        // other calls have used the handle.
        inside = {zvDrwNew(hDrw, nullptr, 0), zvDrwLoad(hDrw, Z(file), 0),
                  zvDrwLoadMem(hDrw, bytes.data(), static_cast<intptr_t>(bytes.size()), 0), zvDrwCopy(hDrw, hDrw),
                  zvDrwPurge(hDrw), zvDrwExplode(hDrw, CAD_DRWEXP_LINES), zvDrwUndo(hDrw, 0),
                  zvLayerClear(zvDrwGetObjectByName(hDrw, CAD_OBJ_LAYER, Z(u"0")), 0), zvDeleteDrawing(hDrw)};
    };
    zvEventSetProc(CAD_EVENT_FILE, LoggingProc, 0, 0);
    EXPECT_EQ(zvDrwLoad(hDrw, Z(file), hWnd), 1);
    // Nine zeros say that all nine calls were refused. Had the event not been raised, the vector
    // would be empty and the comparison would fail as well.
    EXPECT_EQ(inside, std::vector<int32_t>(9, 0));
    EXPECT_EQ(Model().CountLiveEntities(), 1);
}

TEST_F(ApiDrawing, RecordsOfEachKindWithGeneratedAndTakenNamesAndWrongHandleKinds)
{
    const ZVHANDLE hLayer = zvDrwGetObjectByName(hDrw, CAD_OBJ_LAYER, Z(u"Cut"));
    const ZVHANDLE hBlock = zvDrwAddBlock(hDrw, Z(u"Part"), 1.0, 2.0);
    ASSERT_NE(hBlock, 0u);
    struct Case {
        const char* what;
        ZVHANDLE made;
        const char16_t* name; // null: refused
    };
    // The records are made while the table is being filled, from top to bottom, and later rows
    // rely on earlier ones: "dash" is taken because the row above it made "Dash", and "part"
    // because the block was added before the table. Moving a row can change what it tests.
    const Case cases[] = {
        {"an empty layer name", zvDrwAddLayer(hDrw, Z(u""), nullptr, 0, 0), u"Layer1"},
        {"a taken layer name", zvDrwAddLayer(hDrw, Z(u"CUT"), nullptr, 0, 0), nullptr},
        {"a linetype", zvDrwAddLinetype(hDrw, Z(u"Dash"), Z(u"A,1,-1")), u"Dash"},
        {"a taken linetype", zvDrwAddLinetype(hDrw, Z(u"dash"), Z(u"A,1,-1")), nullptr},
        {"a text style", zvDrwAddTextStyle(hDrw, Z(u""), Z(u"simplex"), 0), u"Style1"},
        {"a dimension style", zvDrwAddDimStyle(hDrw, Z(u"Dims")), u"Dims"},
        {"a point style", zvDrwAddPntStyle(hDrw, Z(u""), hBlock, 1.0, 0, 2.5, 1.0), u"Style1"},
        {"a point style with a layer for its block", zvDrwAddPntStyle(hDrw, Z(u"P"), hLayer, 1.0, 0, 2.5, 1.0),
         nullptr},
        {"a point style with a layer for its text style", zvDrwAddPntStyle(hDrw, Z(u"P"), 0, 1.0, hLayer, 2.5, 1.0),
         nullptr},
        {"a filling", zvDrwAddFilling(hDrw, Z(u"")), u"HatchStyle1"},
        {"a blank image", zvDrwAddImage2(hDrw, Z(u""), 8, 8, 24), u"_01"},
        {"a taken block", zvDrwAddBlock(hDrw, Z(u"part"), 0.0, 0.0), nullptr},
        {"a block copy", zvDrwAddBlockCopy(hDrw, Z(u"Copy"), hBlock), u"Copy"},
        {"a block copy of a layer", zvDrwAddBlockCopy(hDrw, Z(u"Copy2"), hLayer), nullptr},
        {"a multiline style", zvDrwAddMlineStyle(hDrw, Z(u"M")), nullptr},
    };
    // An empty name asks for a generated one. Each kind numbers for itself, so the text style and
    // the point style may both be called "Style1".
    for (const Case& c : cases) {
        if (!c.name) {
            EXPECT_EQ(c.made, 0u) << c.what;
            continue;
        }
        ASSERT_NE(c.made, 0u) << c.what;
        // The property read here gives back the record's name, whatever its kind.
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(zvPropGetStr(c.made, 4002))), c.name) << c.what;
    }
    // A layer given a layer as its linetype takes the default linetype.
    const ZVHANDLE odd = zvDrwAddLayer(hDrw, Z(u"Odd"), Z(u"blue"), hLayer, 0);
    ASSERT_NE(odd, 0u);
    // A wrong handle for the linetype does not refuse the layer, unlike the wrong handles given to
    // the point styles above.
    EXPECT_EQ(static_cast<ZvDbLayer*>(apiFindRecord(odd))->Linetype(), Drawing().Linetypes().FindContinuous());
    EXPECT_EQ(zvDrwAddLayer(hDrw + 1, Z(u"X"), nullptr, 0, 0), 0u);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);

    // A bitmap in memory must be whole.
    const uint8_t shortBlock[6] = {40, 0, 0, 0, 1, 0};
    // Six bytes are too few for a bitmap, so the image is refused before a record is made.
    EXPECT_EQ(zvDrwAddImage3(hDrw, Z(u""), shortBlock, sizeof shortBlock), 0u);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_FILELOAD);
    EXPECT_EQ(zvDrwAddImage3(hDrw, Z(u""), nullptr, 100), 0u);
}

TEST_F(ApiDrawing, TheLinetypeFileReaderAddsTheLinetypeOrNothing)
{
    const std::filesystem::path file = folder / "test.lin";
    // Written in binary so that both kinds of line end reach the reader as they stand here. The
    // last header has no definition line after it, and "*NOCOMMA" has no description.
    std::ofstream(file, std::ios::binary) << "*DASHED,Dashed __ __\r\nA,.5,-.25\r\n*NOCOMMA\n"
                                          << "*LAST,The last header\n";
    struct Case {
        const char* what;
        const char16_t* name;
        const char16_t* linetype;
        bool added;
    };
    // The linetype is found without regard to case, as "dashed" shows. The new record's own name
    // is checked apart from it: "Continuous" is refused although the file does hold DASHED.
    const Case cases[] = {
        {"a linetype of the file", u"D1", u"dashed", true},
        {"the name is taken", u"Continuous", u"DASHED", false},
        {"not in the file", u"D2", u"DOTTED", false},
        {"the header is the last line", u"D3", u"LAST", false},
        {"a header without a comma", u"D4", u"NOCOMMA", false},
    };
    for (const Case& c : cases) {
        const ZVHANDLE h = zvDrwAddLinetypeF(hDrw, Z(c.name), Z(U16(file)), Z(c.linetype));
        EXPECT_EQ(h != 0, c.added) << c.what;
    }
    const auto* added = static_cast<ZvDbLinetype*>(apiFindRecord(zvDrwGetObjectByName(hDrw, CAD_OBJ_LINETYPE, Z(u"D1"))));
    ASSERT_NE(added, nullptr);
    // The definition is taken up to the line end, without the carriage return. Its two numbers
    // after the "A", .5 and -.25, are the two elements counted below.
    EXPECT_EQ(added->Definition(), u"A,.5,-.25");
    EXPECT_EQ(added->Description(), u"Dashed __ __");
    EXPECT_EQ(added->ElementCount(), 2u);
    EXPECT_EQ(zvDrwAddLinetypeF(hDrw, Z(u"D5"), Z(Path("none.lin")), Z(u"DASHED")), 0u);
}

TEST_F(ApiDrawing, WalksCountsAndLayouts)
{
    // The walk and the count differ on purpose for layouts: the count includes model space, the
    // walk leaves it out. A new drawing therefore counts 1 and yet has no first layout.
    EXPECT_EQ(zvDrwGetFirstObject(hDrw, CAD_OBJ_LAYOUT), 0u);
    EXPECT_EQ(zvDrwCountObjects(hDrw, CAD_OBJ_LAYOUT), 1);
    const ZVHANDLE paper = zvDrwAddBlockPaper(hDrw, Z(u"Sheet"), 5, 1, 0.0, 0.0);
    ASSERT_NE(paper, 0u);
    ASSERT_NE(zvDrwAddBlock(hDrw, Z(u"Part"), 0.0, 0.0), 0u);
    EXPECT_EQ(zvDrwCountObjects(hDrw, CAD_OBJ_LAYOUT), 2);
    // Model space, "Sheet" and "Part". A paper layout is a block as well, so it is counted under
    // both kinds.
    EXPECT_EQ(zvDrwCountObjects(hDrw, CAD_OBJ_BLOCK), 3);
    EXPECT_EQ(zvDrwGetObjectByName(hDrw, CAD_OBJ_LAYOUT, Z(u"Sheet")), paper);
    EXPECT_EQ(zvDrwGetObjectByName(hDrw, CAD_OBJ_LAYOUT, Z(u"sheet")), 0u) << "captions compare exactly";

    struct Walk {
        int32_t kind;
        int32_t count;
    };
    // The layout walk finds "Sheet" alone, one fewer than the count of 2 above. Kinds without
    // records end at once.
    for (const Walk w : {Walk{CAD_OBJ_LAYER, 2}, Walk{CAD_OBJ_BLOCK, 3}, Walk{CAD_OBJ_LAYOUT, 1},
                         Walk{CAD_OBJ_MLSTYLE, 0}, Walk{7, 0}}) {
        int32_t seen = 0;
        // The limit of 100 ends the loop if the records should ever be linked in a circle, so that
        // the test fails and does not hang.
        for (ZVHANDLE h = zvDrwGetFirstObject(hDrw, w.kind); h && seen < 100; h = zvDrwGetNextObject(hDrw, h))
            ++seen;
        EXPECT_EQ(seen, w.count) << w.kind;
    }
    // A drawing's handle is no record of its tables, so there is nothing to go on from.
    EXPECT_EQ(zvDrwGetNextObject(hDrw, hDrw), 0u);
    EXPECT_EQ(zvDrwCountObjects(hDrw, 12), 0);
}

// The layer names of a drawing's model-space entities in painting order, once the host has put
// the layers in the order of their priorities and regrouped the entities by layer.
std::vector<std::u16string> PaintedAfterHostOrdersLayers(ZVHANDLE drawing)
{
    // The layers must be in order before the entities are grouped by them. Both steps change the
    // drawing that is passed in, so callers save it first if they need it as it was.
    EXPECT_EQ(zvDrwSortObjects(drawing, CAD_OBJ_LAYER), 1);
    const ZVHANDLE model = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
    EXPECT_EQ(zvBlockOrderByLayers(model, 0), 1);
    std::vector<std::u16string> painted;
    // Entities are painted in the order they are linked in the block, so this walk gives the
    // painting order directly.
    for (const ZvDbEntity* e = apiFindDrawing(drawing)->Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        painted.push_back(e->Layer()->Name());
    return painted;
}

TEST_F(ApiDrawing, LayerPrioritiesAHostGaveComeBackFromTheFileAsTheLayerOrder)
{
    const ZVHANDLE zero = zvDrwGetObjectByName(hDrw, CAD_OBJ_LAYER, Z(u"0"));
    const ZVHANDLE mark = zvDrwAddLayer(hDrw, Z(u"Mark"), nullptr, 0, 0);
    ASSERT_NE(zero, 0u);
    ASSERT_NE(mark, 0u);
    // Added in the order Mark, Cut, 0 beside the fixture's own line, so each layer has something
    // to paint and the grouping has entities to move.
    for (const char16_t* name : {u"Mark", u"Cut", u"0"}) {
        ZvDbLine* line = entAddLine(Model(), {0.0, 1.0}, {2.0, 3.0});
        ASSERT_NE(line, nullptr);
        line->StoreLayer(static_cast<ZvDbLayer*>(Drawing().Layers().FindByName(name)));
    }
    // Mark under everything, "0" over everything, without sorting the layers.
    EXPECT_EQ(zvPropPutInt(mark, kRecPropPriority, -10), 1);
    EXPECT_EQ(zvPropPutInt(zero, kRecPropPriority, 10), 1);
    // Saved before any sorting, while the layers still stand in the order they were added. An
    // order found after the load must therefore come from the priorities in the file.
    const std::vector<uint8_t> bytes = SaveToMemory(hDrw);

    const ZVHANDLE back = zvCreateDrawing();
    ASSERT_NE(back, 0u);
    ASSERT_EQ(zvDrwLoadMem(back, bytes.data(), static_cast<intptr_t>(bytes.size()), 0), 1);
    std::vector<std::u16string> layers;
    for (ZVHANDLE h = zvDrwGetFirstObject(back, CAD_OBJ_LAYER); h && layers.size() < 10; h = zvDrwGetNextObject(back, h))
        layers.push_back(apiFindRecord(h)->Name());
    // The lowest priority comes first: Mark at -10, then Cut, which was given none, then "0" at
    // 10. The loaded drawing has this order without being asked to sort.
    EXPECT_EQ(layers, (std::vector<std::u16string>{u"Mark", u"Cut", u"0"}));
    // The host's own steps must give the same picture whether they are run on the loaded drawing
    // or on the one it was saved from.
    EXPECT_EQ(PaintedAfterHostOrdersLayers(back), PaintedAfterHostOrdersLayers(hDrw));
    zvDeleteDrawing(back);
}

TEST_F(ApiDrawing, SortingLayersRaisesTheLayersEventAndMarkedIdentifiersSurviveTheRenumbering)
{
    const ZVHANDLE a = zvDrwAddLayer(hDrw, Z(u"A"), nullptr, 0, 0);
    const ZVHANDLE b = zvDrwAddLayer(hDrw, Z(u"B"), nullptr, 0, 0);
    // Set on the records directly, which leaves the order of the layers alone until the sort
    // below. A was added first but must end up after B, since 5 is greater than -5.
    apiFindRecord(a)->priority = 5;
    apiFindRecord(b)->priority = -5;
    zvEventSetProc(CAD_EVENT_LAYERS, LoggingProc, 0, 0);
    EXPECT_EQ(zvDrwSortObjects(hDrw, CAD_OBJ_LAYER), 1);
    EXPECT_FALSE(eventLog().seen.empty());
    EXPECT_EQ(zvDrwGetFirstObject(hDrw, CAD_OBJ_LAYER), b);
    EXPECT_EQ(zvDrwSortObjects(hDrw, 7), 0);

    auto* marked = apiFindRecord(a);
    auto* other = apiFindRecord(b);
    marked->id = 0x1234;
    // Marks this record's identifier as one to keep when the table is numbered anew. The other
    // record gets no mark, for comparison.
    marked->userInts[4] = CAD_TABLE_IDSET;
    const uint64_t before = other->id;
    EXPECT_EQ(zvDrwGetObjectByID(hDrw, CAD_OBJ_LAYER, 0x1234), a);
    // This value is not looked up as an identifier: it starts the renumbering and answers 0. The
    // marked record keeps 0x1234 and loses its mark, so a further run would no longer spare it;
    // the unmarked one gets a new identifier.
    EXPECT_EQ(zvDrwGetObjectByID(hDrw, CAD_OBJ_LAYER, CAD_TABLE_IDSET), 0u);
    EXPECT_EQ(marked->id, 0x1234u);
    EXPECT_EQ(marked->userInts[4], 0);
    EXPECT_NE(other->id, before);
    // The text form is read as hexadecimal, so "1234" means 0x1234, which is 4660 in decimal.
    EXPECT_EQ(zvDrwGetObjectByIDH(hDrw, CAD_OBJ_LAYER, Z(u"1234")), a);
    EXPECT_EQ(zvDrwGetObjectByID(hDrw, CAD_OBJ_LAYER, 0), 0u);
}

TEST_F(ApiDrawing, DeletingRefusesUsedRecordsAndFreesUnusedOnes)
{
    const ZVHANDLE cut = zvDrwGetObjectByName(hDrw, CAD_OBJ_LAYER, Z(u"Cut"));
    const ZVHANDLE zero = zvDrwGetObjectByName(hDrw, CAD_OBJ_LAYER, Z(u"0"));
    const ZVHANDLE spare = zvDrwAddLayer(hDrw, Z(u"Spare"), nullptr, 0, 0);
    const ZVHANDLE part = zvDrwAddBlock(hDrw, Z(u"Part"), 0.0, 0.0);
    ASSERT_NE(MakeWindow(), 0u);
    // Puts the window on the block, which is what makes the block undeletable further down
    // although no entity refers to it.
    ASSERT_EQ(zvWndSetBlock(hWnd, part), 1);
    // The line lies on layer "Cut", the current layer of the drawing before "Cut" was added.
    static_cast<ZvDbEntity*>(Model().FirstEntity())->StoreLayer(static_cast<ZvDbLayer*>(apiFindRecord(cut)));
    // Cleared after the setup, so the check after the refusals shows that a refused deletion does
    // not mark the drawing as modified.
    Drawing().modified = false;

    EXPECT_EQ(zvDrwDeleteObject(hDrw, cut), 0) << "an entity uses it";
    // Marks the line as deleted while it stays linked in the block. It still refers to its layer,
    // so it goes on holding that layer.
    static_cast<ZvDbEntity*>(Model().FirstEntity())->flags |= 0x1;
    EXPECT_EQ(zvDrwDeleteObject(hDrw, cut), 0) << "a deleted entity uses it: an undo may bring it back";
    EXPECT_EQ(zvDrwDeleteObject(hDrw, zero), 0) << "the reserved layer";
    EXPECT_EQ(zvDrwDeleteObject(hDrw, part), 0) << "a window shows it";
    EXPECT_EQ(zvDrwDeleteObject(hDrw, zvPropGetHandle(hDrw, kDrwPropBlockModel)), 0);
    EXPECT_FALSE(Drawing().modified);
    // Makes the spare layer current, so that its deletion has to hand that role to another layer
    // and may not leave the drawing pointing at a freed record.
    ASSERT_EQ(zvPropPutHandle(hDrw, kDrwPropLayer, spare), 1);
    EXPECT_EQ(zvDrwDeleteObject(hDrw, spare), 1) << "the current layer goes, the first takes over";
    EXPECT_TRUE(Drawing().modified);
    EXPECT_EQ(zvDrwDeleteObject(hDrw, spare), 0) << "its handle is refused after";
    EXPECT_EQ(zvPropGetHandle(hDrw, kDrwPropLayer), zvDrwGetFirstObject(hDrw, CAD_OBJ_LAYER));
    // Moves the window off the block. Nothing shows or uses "Part" from here on, so the deletion
    // refused before now goes through.
    ASSERT_EQ(zvWndSetBlock(hWnd, hDrw), 1);
    EXPECT_EQ(zvDrwDeleteObject(hDrw, part), 1);
    // Two layers are left, and neither can go: "0" is reserved and "Cut" is still held by the
    // deleted line.
    EXPECT_EQ(zvDrwDeleteUnused(hDrw, CAD_OBJ_LAYER), 0);
}

TEST_F(ApiDrawing, ClearingALayerDeletesItsEntitiesAndMarksTheDrawingModified)
{
    const ZVHANDLE zero = zvDrwGetObjectByName(hDrw, CAD_OBJ_LAYER, Z(u"0"));
    Drawing().modified = false;
    EXPECT_EQ(zvLayerClear(zero, 0), 1);
    // The fixture's line lies on layer "0", so clearing that one layer empties the model space.
    EXPECT_EQ(Model().CountLiveEntities(), 0);
    EXPECT_TRUE(Drawing().modified);
    EXPECT_EQ(zvLayerClear(hDrw, 0), 0);
}

TEST_F(ApiDrawing, PurgeRemovesUnusedBlocksAndAnswersWhatItDid)
{
    ASSERT_NE(zvDrwAddBlock(hDrw, Z(u"Unused"), 0.0, 0.0), 0u);
    EXPECT_EQ(zvDrwPurge(hDrw), 1);
    EXPECT_EQ(zvDrwGetObjectByName(hDrw, CAD_OBJ_BLOCK, Z(u"Unused")), 0u);
    // The second run finds nothing more to remove and answers 0, so a caller can repeat the purge
    // until it does.
    EXPECT_EQ(zvDrwPurge(hDrw), 0);
}

TEST_F(ApiDrawing, HostUndoGroupsWorkWithoutAVisibleBlockAlsoAfterASave)
{
    EXPECT_EQ(zvDrwUndoRecord(hDrw, CAD_UNDO_END), 0) << "no group open";
    EXPECT_EQ(zvDrwUndoRecord(hDrw, CAD_UNDO_BEGIN), 1);
    EXPECT_EQ(zvDrwUndoRecord(hDrw, CAD_UNDO_BEGIN), 0) << "one is open";
    ZvDbEntity* line = entAddLine(Model(), {1.0, 1.0}, {2.0, 2.0});
    // entAddLine puts the line in the block but does not record it. This report is what brings it
    // into the open group, and without it the undo below would have nothing to take back.
    Model().ReportNewEntity(*line);
    EXPECT_EQ(zvDrwUndo(hDrw, 0), 0) << "not while the group is open";
    EXPECT_EQ(zvDrwUndoRecord(hDrw, CAD_UNDO_END), 1);
    // The group was closed before the save. The undo that follows shows that saving does not throw
    // the recorded groups away.
    ASSERT_EQ(zvDrwSave(hDrw, Z(Path("undo.zvd")), 0, 0), 1);
    // No window shows the drawing, so undo must not depend on a visible block.
    EXPECT_EQ(Drawing().VisibleBlock(), nullptr);
    EXPECT_EQ(Model().CountLiveEntities(), 2);
    EXPECT_EQ(zvDrwUndo(hDrw, 0), 1);
    EXPECT_EQ(Model().CountLiveEntities(), 1);
    // A second argument of 0 takes a group back and 1 brings it back again: the live entities go
    // from 2 to 1 and then to 2.
    EXPECT_EQ(zvDrwUndo(hDrw, 1), 1);
    EXPECT_EQ(Model().CountLiveEntities(), 2);

    // A change the host makes through a property is undone as a group of its own.
    const int32_t mode = zvPropGetInt(hDrw, kDrwPropLwMode);
    ASSERT_EQ(zvDrwUndoRecord(hDrw, CAD_UNDO_BEGIN), 1);
    // Picks whichever value is not set now, so the property really changes and the undo has
    // something to restore.
    ASSERT_EQ(zvPropPutInt(hDrw, kDrwPropLwMode, mode == 1 ? 0 : 1), 1);
    ASSERT_EQ(zvDrwUndoRecord(hDrw, CAD_UNDO_END), 1);
    EXPECT_EQ(zvDrwUndo(hDrw, 0), 1);
    EXPECT_EQ(zvPropGetInt(hDrw, kDrwPropLwMode), mode);
}

TEST_F(ApiDrawing, EntityLookupsExtendedDataLimitsAndFillingLines)
{
    const ZVHANDLE part = zvDrwAddBlock(hDrw, Z(u"Part"), 0.0, 0.0);
    ZvDbBlock* block = static_cast<ZvDbBlock*>(apiFindRecord(part));
    // The line is put in "Part" and not in model space, so the lookups by identifier and key below
    // must search all the drawing's blocks.
    ZvDbEntity* inBlock = entAddLine(*block, {0.0, 0.0}, {1.0, 0.0});
    inBlock->StoreKey(77);
    EXPECT_EQ(zvDrwGetEntByID(hDrw, static_cast<int32_t>(inBlock->id)), inBlock->Handle());
    EXPECT_EQ(zvDrwGetEntByKey(hDrw, 77), inBlock->Handle());
    // Zero and an empty text name no entity, so neither may match one by accident.
    EXPECT_EQ(zvDrwGetEntByID(hDrw, 0), 0u);
    EXPECT_EQ(zvDrwGetEntByIDH(hDrw, Z(u"")), 0u);

    EXPECT_EQ(zvDrwClearXData(hDrw, CAD_OBJ_FILLING, 0), 0);
    EXPECT_EQ(zvDrwClearXData(hDrw, CAD_OBJ_MLSTYLE, 0), 1);
    // A record that is no text style is refused, while 0 in its place is accepted.
    EXPECT_EQ(zvDrwUpdateWinFonts(hDrw, zvDrwGetFirstObject(hDrw, CAD_OBJ_LAYER)), 0);
    EXPECT_EQ(zvDrwUpdateWinFonts(hDrw, 0), 1);

    EXPECT_EQ(zvDrwSetLimits(hDrw, 10.0, 20.0, 0.0, 5.0), 1);
    // The corners were given as (10, 20) and (0, 5). They are stored with the smaller values
    // first, and setting them also switches the limits on.
    EXPECT_EQ(Drawing().limits.rect, (std::array<double, 4>{0.0, 5.0, 10.0, 20.0}));
    EXPECT_TRUE(Drawing().limits.on);

    const ZVHANDLE fill = zvDrwAddFilling(hDrw, Z(u"Lines"));
    // The new filling has no lines, so position 2 is out of reach while 1 is accepted. A drawing's
    // handle in place of the filling's is refused.
    EXPECT_EQ(zvFillSetLine(fill, 2, 1.0, 0.0, 0.0), 0);
    EXPECT_EQ(zvFillSetLine(fill, 1, 0.0, 0.0, 0.0), 1);
    EXPECT_EQ(zvFillSetLine(hDrw, 0, 1.0, 0.0, 0.0), 0);
    // The index lives in the interface's shared state and not in the filling, so it is put back
    // for the tests that run after this one.
    apiDrawingState().fillLineIndex = 0;
}

TEST_F(ApiDrawing, BlockImportsFollowTheirOverwriteRuleInEveryRun)
{
    const ZVHANDLE source = zvCreateDrawing();
    // The source's "Part" has one line, and the target's is refilled with two before each case.
    // The count alone then tells which content the block ended up with.
    auto* from = static_cast<ZvDbBlock*>(apiFindRecord(zvDrwAddBlock(source, Z(u"Part"), 0.0, 0.0)));
    entAddLine(*from, {0.0, 0.0}, {1.0, 0.0});
    auto* mine = static_cast<ZvDbBlock*>(apiFindRecord(zvDrwAddBlock(hDrw, Z(u"Part"), 0.0, 0.0)));
    struct Case {
        const char* what;
        int32_t rule;
        intptr_t answer; // the question's answer, 0 when none is asked
        int32_t entities;
    };
    // The order matters: "no to all" stands before a case that must ask again, which proves that
    // the answer does not outlive its own import. A rule of 7 acts like the one that keeps the
    // block.
    const Case cases[] = {
        {"no keeps the block", CAD_BLOCK_OVERWRITENO, 0, 2},
        {"yes reloads it", CAD_BLOCK_OVERWRITEYES, 0, 1},
        {"the question answered no", CAD_BLOCK_OVERWRITEDLG, kAskNo, 2},
        {"the question answered yes", CAD_BLOCK_OVERWRITEDLG, kAskYes, 1},
        {"no to all", CAD_BLOCK_OVERWRITEDLG, kAskNoToAll, 2},
        {"a to-all answer of an earlier run is not taken over", CAD_BLOCK_OVERWRITEDLG, kAskYes, 1},
        {"yes in a later run reloads again", CAD_BLOCK_OVERWRITEYES, 0, 1},
        {"any other rule keeps it", 7, 0, 2},
    };
    for (const Case& c : cases) {
        mine->ClearEntities();
        entAddLine(*mine, {0.0, 0.0}, {0.0, 1.0});
        entAddLine(*mine, {0.0, 1.0}, {1.0, 1.0});
        answers.Clear();
        if (c.answer)
            answers.ExpectDialog(c.answer);
        // Filling the block may have marked the drawing as modified, so the mark is cleared just
        // before the call under test.
        Drawing().modified = false;
        // The answer is the existing block's handle whether it was kept or reloaded. A reload
        // changes the content in place, so handles held by a host stay good.
        EXPECT_EQ(zvDrwAddBlockFromDrw(hDrw, Z(u""), source, c.rule, 0), mine->Handle()) << c.what;
        EXPECT_EQ(mine->CountLiveEntities(), c.entities) << c.what;
        EXPECT_EQ(Drawing().modified, c.entities == 1) << c.what << ": a reload marks the drawing modified";
        EXPECT_EQ(answers.Questions().size(), c.answer ? 1u : 0u) << c.what;
    }
    EXPECT_EQ(zvDrwAddBlockFromDrw(hDrw, Z(u"Missing"), source, CAD_BLOCK_OVERWRITEYES, 0), 0u);
    EXPECT_EQ(zvDrwAddBlockFromDrw(hDrw, Z(u""), 0, CAD_BLOCK_OVERWRITEYES, 0), 0u);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);

    // From a file: one block of its model space, named after the file.
    const std::u16string file = Path("Sheet.zvd");
    ASSERT_EQ(zvDrwSave(source, Z(file), 0, 0), 1);
    // With an empty name the block is named after the file, without folder or extension. No
    // "Sheet" exists yet, so the overwrite rule has nothing to decide here.
    const ZVHANDLE sheet = zvDrwAddBlockFile(hDrw, Z(u""), Z(file), CAD_BLOCK_OVERWRITENO, 0);
    ASSERT_NE(sheet, 0u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(zvPropGetStr(sheet, 4002))), u"Sheet");
    EXPECT_EQ(zvDrwAddBlockFromFile(hDrw, Z(u"Part"), Z(file), CAD_BLOCK_OVERWRITEYES, 0), mine->Handle());
    // Asked in every import from a file: a to-all answer ends with its import.
    for (const intptr_t answer : {intptr_t{kAskYesToAll}, intptr_t{kAskNoToAll}, intptr_t{kAskNo}}) {
        // Each round scripts one answer and expects one question. If a to-all answer carried over
        // into the next round, that round would ask nothing and the size check would fail.
        answers.Clear();
        answers.ExpectDialog(answer);
        EXPECT_EQ(zvDrwAddBlockFromFile(hDrw, Z(u"Part"), Z(file), CAD_BLOCK_OVERWRITEDLG, 0), mine->Handle());
        ASSERT_EQ(answers.Questions().size(), 1u) << answer;
        EXPECT_EQ(answers.Questions()[0].text, kDlgAskBlockReloadName);
        EXPECT_EQ(dbState().blockReloadAnswer, 0) << "nothing stands after the import";
    }
    EXPECT_EQ(zvDrwAddBlockFromFile(hDrw, Z(u""), Z(Path("none.zvd")), CAD_BLOCK_OVERWRITEYES, 0), 0u);
    EXPECT_EQ(zvGetErrorCode(), 0);
    zvDeleteDrawing(source);
}

TEST_F(ApiDrawing, InsertAddsTheFilesModelSpaceAndAFailureKeepsTheDrawing)
{
    const std::u16string file = Path("insert.zvd");
    ASSERT_EQ(zvDrwSave(hDrw, Z(file), 0, 0), 1);
    ASSERT_NE(MakeWindow(), 0u);
    ASSERT_EQ(zvWndSetBlock(hWnd, hDrw), 1);
    EXPECT_EQ(zvDrwInsert(hDrw, Z(file), CAD_BLOCK_OVERWRITENO, hWnd), 1);
    // The drawing's own line plus the one from the file, which was saved from this same drawing.
    EXPECT_EQ(Model().CountLiveEntities(), 2);
    apiState().customErrorText = u"kept";
    EXPECT_EQ(zvDrwInsert(hDrw, Z(Path("none.zvd")), CAD_BLOCK_OVERWRITENO, hWnd), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_FILELOAD);
    // The content is unchanged after the failure. A failed zvDrwLoad, in contrast, leaves a new
    // drawing in its place.
    EXPECT_EQ(Model().CountLiveEntities(), 2);
    EXPECT_TRUE(answers.Questions().empty()) << "an insert shows no box";
    // The list is answered with OK and a file name, so the 0 that follows is not a cancellation;
    // the error code of 0 tells the two apart.
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<DlgRecentFilesData*>(data)->fileName = u"x.zvd"; });
    EXPECT_EQ(zvDrwInsert(hDrw, Z(u"<Recent>"), CAD_BLOCK_OVERWRITENO, hWnd), 0);
    EXPECT_EQ(zvGetErrorCode(), 0) << "a file from the list is not inserted";
    // No answer is scripted for this dialog, so it counts as cancelled.
    EXPECT_EQ(zvDrwInsert(hDrw, Z(u"<Dialog>"), CAD_BLOCK_OVERWRITENO, hWnd), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_USERCANCEL);
}

// A plug-in of the tests: reads any ".pix" file as a drawing with one layer "Pix", fails a file
// named "bad.pix" with a text of its own, and reads "noted.pix" with a note on what it left out.
bool PixImport(ZvDbDrawing& drawing, std::u16string_view file, std::u16string_view extension,
               std::u16string& message, bool& handled)
{
    // Tells the caller whether the file belongs to this plug-in. With false the message and the
    // drawing are left untouched, so the caller can go on with another reader.
    handled = extension == u"pix";
    if (!handled)
        return false;
    // The plug-in looks at the name alone and does not open the file, so the tests can load ".pix"
    // paths that do not exist on disk.
    if (file.ends_with(u"bad.pix")) {
        message = u"broken picture";
        return false;
    }
    drawing.InitNew();
    drawing.Layers().AddLayer(u"Pix");
    // The message has two meanings, told apart by the return value: with false it is the reason
    // for the failure, with true a note on what was left out.
    if (file.ends_with(u"noted.pix"))
        message = u"Not imported: 2 text elements.";
    return true;
}

TEST_F(ApiDrawing, APluginExtensionLoadsThroughThePluginAndItsFailureTextIsShown)
{
    // The plug-ins are set for the whole process, so the previous ones are kept and put back as
    // the test's last step.
    const DbFilePlugins previous = dbSetFilePlugins({nullptr, PixImport});
    EXPECT_EQ(zvDrwLoad(hDrw, Z(Path("one.pix")), 0), 1);
    EXPECT_NE(zvDrwGetObjectByName(hDrw, CAD_OBJ_LAYER, Z(u"Pix")), 0u);
    EXPECT_EQ(zvDrwLoad(hDrw, Z(Path("bad.pix")), 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_FILELOAD);
    EXPECT_EQ(ErrorText(), u"broken picture");
    ASSERT_EQ(answers.Questions().size(), 1u);
    // The box ends with the file's name and the plug-in's own text, the same text that ErrorText()
    // gives.
    EXPECT_TRUE(answers.Questions()[0].text.ends_with(u"bad.pix\nbroken picture"));

    // What an import left out is told in one box when it ends in a window, opened and inserted
    // alike; a load without a window (a host's probe) tells nothing.
    const std::u16string noted = Path("noted.pix");
    answers.Clear();
    EXPECT_EQ(zvDrwLoad(hDrw, Z(noted), 0), 1);
    // The trailing 0 is the window: the note is held back when there is none, for an insert as
    // well as for a load.
    EXPECT_EQ(zvDrwInsert(hDrw, Z(noted), 0, 0), 1);
    EXPECT_TRUE(answers.Questions().empty());
    ASSERT_NE(MakeWindow(), 0u);
    for (const bool insert : {false, true}) {
        answers.Clear();
        EXPECT_EQ(insert ? zvDrwInsert(hDrw, Z(noted), 0, hWnd) : zvDrwLoad(hDrw, Z(noted), hWnd), 1);
        ASSERT_EQ(answers.Questions().size(), 1u) << insert;
        const YqQuestion& box = answers.Questions()[0];
        // Masks out the icon's part of the style, so that the buttons do not take part in the
        // comparison.
        EXPECT_EQ(box.style & 0xF0u, kMbIconInformation);
        EXPECT_EQ(box.text, yqFormatPrintf(yqLangText(u"FILE_IMPORT_NOTE"), {noted}) + u"\nNot imported: 2 text elements.");
        // A file with nothing left out tells nothing.
        answers.Clear();
        // Follows a load or insert that did leave a note, so it also shows that the old note is
        // not told a second time.
        EXPECT_EQ(zvDrwLoad(hDrw, Z(Path("one.pix")), hWnd), 1);
        EXPECT_TRUE(answers.Questions().empty());
    }
    dbSetFilePlugins(previous);
}

} // namespace

using ApiWindowFileCommands = ApiDrawing;

TEST_F(ApiWindowFileCommands, NewAsksToSaveChangesAndOpenShowsWhyALoadFailed)
{
    ASSERT_NE(MakeWindow(), 0u);
    ASSERT_EQ(zvWndSetBlock(hWnd, hDrw), 1);
    const std::u16string file = Path("kept.zvd");
    ASSERT_EQ(zvDrwSave(hDrw, Z(file), 0, 0), 1);

    // Unchanged: a new drawing without a question.
    Drawing().modified = false;
    answers.Clear();
    // Command 5 starts a new drawing in the window. With no changes to lose it goes ahead at once.
    EXPECT_EQ(zvWndExeCommand(hWnd, 5, 0), 1);
    EXPECT_TRUE(answers.Questions().empty());
    EXPECT_EQ(Model().CountLiveEntities(), 0);
    EXPECT_TRUE(Drawing().FileName().empty());

    // Changed: Cancel leaves the drawing; No goes on; Yes saves first under the drawing's name.
    ASSERT_EQ(zvDrwLoad(hDrw, Z(file), hWnd), 1);
    // The change that the answers decide about: the file holds one line, the drawing now two, so
    // the counts below show whether the change was kept, dropped or saved.
    entAddLine(Model(), {1.0, 1.0}, {2.0, 2.0});
    Drawing().modified = true;
    answers.Clear();
    answers.ExpectMessageBox(kIdCancel);
    EXPECT_EQ(zvWndExeCommand(hWnd, 5, 0), 0);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, u"Save changes to the file?\n" + file);
    EXPECT_EQ(answers.Questions()[0].style, kMbYesNoCancel | kMbIconQuestion);
    EXPECT_EQ(Model().CountLiveEntities(), 2) << "Cancel keeps the drawing as it was";

    answers.Clear();
    // A single answer is enough, because the drawing already has a file name and saving it asks
    // for no dialog.
    answers.ExpectMessageBox(kIdYes);
    EXPECT_EQ(zvWndExeCommand(hWnd, 5, 0), 1);
    EXPECT_EQ(Model().CountLiveEntities(), 0);
    // The new drawing has replaced the content, so the file is loaded again to see what was saved
    // under its name.
    ASSERT_EQ(zvDrwLoad(hDrw, Z(file), hWnd), 1);
    EXPECT_EQ(Model().CountLiveEntities(), 2) << "Yes saved the change before the new drawing";

    // Open: a cancelled dialog shows nothing more; a file that does not load shows why.
    Drawing().modified = false;
    answers.Clear();
    answers.ExpectDialog(0);
    // Command 6 asks for a file to open. A cancelled dialog must be the one and only question,
    // with no error box after it.
    EXPECT_EQ(zvWndExeCommand(hWnd, 6, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_USERCANCEL);
    EXPECT_EQ(answers.Questions().size(), 1u);

    answers.Clear();
    const std::u16string missing = Path("missing.zvd");
    answers.ExpectDialog(1, [&](void* data) { static_cast<DlgDrawingFileData*>(data)->fileName = missing; });
    EXPECT_EQ(zvWndExeCommand(hWnd, 6, 0), 0);
    // Has to stop the test when it fails, since back() on an empty list is undefined.
    ASSERT_FALSE(answers.Questions().empty());
    const YqQuestion& last = answers.Questions().back();
    EXPECT_EQ(last.style, kMbOk | kMbIconError);
    // The expected ending is 25 characters long, its line break included. Comparing the end alone
    // leaves the text before it free.
    EXPECT_EQ(last.text.substr(last.text.size() - 25), u"\nCould not load the file.");

    // The layer-order window opens and closes again, nothing asked (its view a stand-in, as the
    // drawing window's is).
    answers.Clear();
    // Must stay in scope for both commands below, since the layer-order window is made with this
    // view.
    const WndInstallScope<LayerWndStandIn> listView;
    EXPECT_EQ(zvWndExeCommand(hWnd, 502, 0), 1);
    // The same command works as a switch: the first call opens the window and this one closes it.
    // Both answer 1.
    EXPECT_EQ(zvWndExeCommand(hWnd, 502, 0), 1);
    EXPECT_TRUE(answers.Questions().empty());
}
