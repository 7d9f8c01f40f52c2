// The counted start and stop: what each start reads, what a stop writes, and the folders the
// attach settles on.
#include "engine/api/api_engine.h"
#include "engine/api/api_folders.h"
#include "engine/api/api_layer_order.h"
#include "engine/api/api_startup.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqkeep.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_state.h"
#include "engine/runtime/api_state.h"
#include "engine/runtime/wnd_shortcuts.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/features/tin_dialogs.h"
#include "engine/commands/cmd_print.h"
#include "engine/dialogs/dlg_fontlist.h"
#include "engine/dialogs/dlg_styles.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_ltrange.h"
#include "engine/window/wnd_painters.h"
#include "engine/window/wnd_state.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each byte of the path becomes one UTF-16 unit with no decoding, so the result names the same
// folder only while the path is ASCII.
std::u16string Wide(const fs::path& p)
{
    const std::string s = p.string();
    return {s.begin(), s.end()};
}

// Opened in binary so that CR LF stays as written, because the tests search for "\r\n" literally.
// A file that can't be opened gives an empty string, which then fails the caller's search.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives a test an empty engine folder of its own on disk and takes the engine down afterwards. A
// test first creates the subfolders and files it needs, then calls Attach, which settles the
// folders, and then apiInitialize, which reads the files. The engine, window and database states
// live outside the fixture, so whatever a test changes there has to be put back by TearDown or by
// the test itself.
class ApiStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name is part of the path, so two tests don't share files. Removing
        // the folder first clears what an interrupted run may have left behind.
        engine = fs::path(::testing::TempDir()) /
                 (std::string("startup_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(engine);
        fs::create_directories(engine);
    }
    void TearDown() override
    {
        // A stop returns 1 when it ends the last start, and 0 both when starts remain and when
        // there was none; the count tells these two apart. With two starts open, the first call
        // returns 0 at a count of 1 and the loop goes on, and the second returns 1 and ends it.
        // The false flag keeps these stops from writing files.
        while (apiUninitialize(false) == 0 && apiEngine().startCount > 0)
            ;
        apiDetach();
        apiEngine().plugSystem = nullptr;
        // The tests change this default and the stop doesn't put it back here, so without the
        // reset one test's range would be the next test's starting point.
        wndState().ltRangeDefault = WndLtRange{};
        fs::remove_all(engine);
    }
    // The folders are chosen during this call, so a "Config" or "Fonts" folder created later isn't
    // used until the next Attach.
    void Attach() { apiAttach(nullptr, Wide(engine), u"1.2.3.4"); }
    fs::path engine;
};

} // namespace

TEST_F(ApiStartup, StartsAndStopsAreCounted)
{
    fs::create_directories(engine / "Config");
    Attach();
    EXPECT_EQ(apiUninitialize(true), 0) << "a stop without a start does nothing";
    // The start that takes the count from 0 to 1 returns 1. The second returns 0 but still counts,
    // so two stops are needed: the first takes 2 to 1 and returns 0, the second takes 1 to 0,
    // returns 1 and writes the files.
    EXPECT_EQ(apiInitialize(), 1);
    EXPECT_EQ(apiInitialize(), 0);
    EXPECT_EQ(apiUninitialize(true), 0);
    EXPECT_FALSE(fs::exists(engine / "Config" / "Zorvik.cfg")) << "the first of two stops writes nothing";
    EXPECT_EQ(apiUninitialize(true), 1);
    EXPECT_TRUE(fs::exists(engine / "Config" / "Zorvik.cfg"));
    EXPECT_TRUE(fs::exists(engine / "Config" / "Zorvik.plc"));
    // A further stop finds the count at 0 and has to leave it there, since the start below is
    // expected to return 1 as a first start again.
    EXPECT_EQ(apiUninitialize(true), 0);
    EXPECT_EQ(apiInitialize(), 1) << "after the count returned to 0 the engine starts again";
    EXPECT_EQ(apiUninitialize(false), 1);
}

TEST_F(ApiStartup, AStopWithoutTheSaveFlagWritesNoFile)
{
    fs::create_directories(engine / "Config");
    Attach();
    ASSERT_EQ(apiInitialize(), 1);
    ASSERT_EQ(apiUninitialize(false), 1);
    // Looking at the whole folder, not at single names, covers the .cfg, .plc and .mru files
    // together, and shows that the start leaves no file there either.
    EXPECT_TRUE(fs::is_empty(engine / "Config"));
}

TEST_F(ApiStartup, FoldersFallBackToTheEngineFolder)
{
    // The engine folder has no subfolders yet, so the fonts, configuration and last-used folders
    // all become the engine folder itself. The linetype file has no such fallback and stays empty.
    Attach();
    EXPECT_EQ(apiEngine().configFolder, Wide(engine));
    EXPECT_EQ(dbState().fonts.fontsFolder, Wide(engine));
    EXPECT_EQ(apiEngine().settings.lastDir, Wide(engine));
    EXPECT_EQ(wndState().util.versionText, u"1.2.3.4");
    EXPECT_TRUE(apiEngine().linetypeFile.empty());

    fs::create_directories(engine / "Fonts");
    fs::create_directories(engine / "Config");
    std::ofstream(engine / "acadiso.lin") << "*X\n";
    // A second attach without a detach between them looks for the folders again. It picks up the
    // new "Fonts" and "Config" folders and acadiso.lin, while the templates folder, for which
    // nothing was created, is the engine folder.
    Attach();
    EXPECT_EQ(dbState().fonts.fontsFolder, Wide(engine) + kApiPathSep + u"Fonts");
    EXPECT_EQ(apiEngine().configFolder, Wide(engine) + kApiPathSep + u"Config");
    EXPECT_EQ(apiEngine().templatesFolder, Wide(engine));
    EXPECT_EQ(apiEngine().linetypeFile, Wide(engine) + kApiPathSep + u"acadiso.lin");
}

TEST_F(ApiStartup, TheStartReadsTheSettingsOfTheConfigurationFolder)
{
    fs::create_directories(engine / "Config");
    // The bytes C3 A4 are the UTF-8 form of U+00E4. The start has to decode them to one UTF-16
    // unit, and the stop has to write the same two bytes back.
    std::ofstream(engine / "Config" / "Zorvik.cfg", std::ios::binary)
        << "LASTDIR=/somewhere/\xC3\xA4\r\nLTYPEVIEWMIN=12\r\nDGTS_TEXT=Sample\r\n";
    Attach();
    ASSERT_EQ(apiInitialize(), 1);
    EXPECT_EQ(apiEngine().settings.lastDir, u"/somewhere/\u00E4");
    // The file has no key for this folder, so the start gives it the engine folder.
    EXPECT_EQ(apiEngine().settings.pointsDir, Wide(engine));
    EXPECT_EQ(apiEngine().settings.ltViewMin, 12);
    EXPECT_NE(yqLangFind(u"CANT_FILE_LOAD"), nullptr) << "the built-in texts are in the table";
    ASSERT_EQ(apiUninitialize(true), 1);
    const std::string written = ReadAll(engine / "Config" / "Zorvik.cfg");
    // Single lines are searched for because the stop also writes keys that weren't in the file
    // read. DGTS_TEXT shows that a text read from the file isn't lost when the file is rewritten.
    EXPECT_NE(written.find("LASTDIR=/somewhere/\xC3\xA4\r\n"), std::string::npos);
    EXPECT_NE(written.find("DGTS_TEXT=Sample\r\n"), std::string::npos);
}

TEST_F(ApiStartup, TheLinetypeRangeOfNewWindowsComesFromTheSettingsAndGoesBackToThem)
{
    // The file holds the text put in Zorvik.cfg and read is the range expected after the start,
    // where {} stands for the default range.
    struct Case {
        const char* what;
        const char* file;
        WndLtRange read;
    };
    // The range is taken or dropped as a pair: 20 with 500 is kept, but 5 is exactly half of 10,
    // so both values go back to their defaults. A maximum given alone is joined to the default
    // minimum before it is used.
    const Case cases[] = {
        {"a valid pair", "LTYPEVIEWMIN=20\r\nLTYPEVIEWMAX=500\r\n", {20, 500}},
        {"a minimum at half the maximum", "LTYPEVIEWMIN=5\r\nLTYPEVIEWMAX=10\r\n", {}},
        {"no keys", "LASTDIR=/x/\r\n", {}},
        {"the maximum alone", "LTYPEVIEWMAX=25\r\n", {kWndLtRangeMinDefault, 25}},
    };
    fs::create_directories(engine / "Config");
    Attach();
    for (const Case& c : cases) {
        // The round before left {7, 100} here. Without the reset, a start that doesn't touch the
        // range would be judged against that value and not against the default.
        wndState().ltRangeDefault = WndLtRange{};
        // Opening the stream truncates the file, so the keys written by the previous round's stop
        // are gone and the start sees just this case's lines.
        std::ofstream(engine / "Config" / "Zorvik.cfg", std::ios::binary) << c.file;
        ASSERT_EQ(apiInitialize(), 1) << c.what;
        EXPECT_EQ(wndState().ltRangeDefault, c.read) << c.what;
        // A window's text form of the range changes the defaults; the stop writes them.
        wndState().ltRangeDefault = {7, 100};
        ASSERT_EQ(apiUninitialize(true), 1) << c.what;
        const std::string written = ReadAll(engine / "Config" / "Zorvik.cfg");
        EXPECT_NE(written.find("LTYPEVIEWMIN=7\r\nLTYPEVIEWMAX=100\r\n"), std::string::npos) << c.what;
    }
}

TEST_F(ApiStartup, RecentFilesAreReadAndWrittenBack)
{
    fs::create_directories(engine / "Config");
    Attach();
    ASSERT_EQ(apiInitialize(), 1);
    EXPECT_TRUE(apiEngine().mru.IsAllowed(u"zvd")) << "the openable formats are allowed";
    // The second argument comes back as useView after the reload, so the file has to hold that
    // flag as well as the name.
    apiEngine().mru.AddFile(u"/d/one.zvd", true);
    ASSERT_EQ(apiUninitialize(true), 1);
    ASSERT_TRUE(fs::exists(engine / "Config" / "Zorvik.mru"));
    // The list in memory outlives the stop. Emptying it means the single entry found after the
    // next start must have come from Zorvik.mru.
    apiEngine().mru.Clear();
    ASSERT_EQ(apiInitialize(), 1);
    ASSERT_EQ(apiEngine().mru.Count(), 1u);
    EXPECT_EQ(apiEngine().mru.First()->fileName, u"/d/one.zvd");
    EXPECT_TRUE(apiEngine().mru.First()->useView);
}

TEST_F(ApiStartup, TheDefaultKeysAreInstalledInTheWindowsKeyboardTable)
{
    // The keyboard table isn't part of the engine's own state, so it is emptied first to make the
    // count of 19 below exact, and again at the end because TearDown leaves it alone.
    wndShortcutClear();
    // This is E without Ctrl, while the default is Ctrl+E. Both have to be found afterwards, 999
    // and 403, which shows that the modifiers are part of the key and that installing the defaults
    // doesn't clear the table.
    ASSERT_TRUE(wndShortcutSet('E', false, 999));
    Attach();
    ASSERT_EQ(apiInitialize(), 1);
    ASSERT_EQ(apiState().wndShortcuts.size(), 19u) << "18 defaults beside the key set before";
    struct Key {
        int32_t virtualKey;
        bool ctrl;
        bool shift;
        int32_t command;
    };
    // A command of 0 marks a combination that must have no entry. Key 0x2D with Shift gives 303,
    // the same command as Ctrl+V, but without Shift it has none, so a lookup that ignored Shift
    // would fail here.
    const Key keys[] = {
        {'E', true, false, 403}, {'E', false, false, 999}, {0x70, false, false, 1001},
        {'V', true, false, 303}, {0x2D, false, true, 303}, {0x2D, false, false, 0},
    };
    for (const Key& k : keys) {
        const WndShortcut* s = wndShortcutFind(k.virtualKey, k.ctrl, k.shift);
        if (k.command == 0) {
            EXPECT_EQ(s, nullptr) << k.virtualKey;
            continue;
        }
        ASSERT_NE(s, nullptr) << k.virtualKey;
        EXPECT_EQ(s->command, k.command) << k.virtualKey;
    }
    wndShortcutClear();
}

TEST_F(ApiStartup, AttachingJoinsTheCommandClassesSoWindowsMakeThemThroughTheirMakers)
{
    // The makers are set aside and the table emptied, so those found after Attach were put there
    // by it. The copy goes back at the end, because TearDown doesn't restore this table.
    const std::map<int32_t, WndCmdMaker> before = wndState().cmdMakers;
    wndState().cmdMakers.clear();
    Attach();
    // An interactive command of each list has a maker; a one-shot command has none.
    EXPECT_NE(wndFindCmdMaker(111), nullptr);
    EXPECT_NE(wndFindCmdMaker(307), nullptr);
    EXPECT_EQ(wndFindCmdMaker(101), nullptr);
    wndState().cmdMakers = before;
}

TEST_F(ApiStartup, AttachingJoinsTheEntityTypesOwnPaintersOnceForEveryWindow)
{
    // The table is empty from here on, as the next check confirms, so the painters found later
    // come from Attach.
    const YqKeep<WndTypePainterTable> kept(wndTypePainters(), {});
    // Nothing joins them on the table's first use any more.
    EXPECT_EQ(wndFindTypePainter(kEntTypePoint), nullptr);
    Attach();
    for (const uint16_t type : {kEntTypeBlockRef, kEntTypePoint, kEntTypeRect, kEntTypeXline, kEntTypeText,
                                kEntTypeTextWin, kEntTypeImageRef, kEntTypeHatch, kEntTypePtArray, kEntTypeCamera,
                                kEntTypeEcw, kEntTypeViewport, kEntTypeXref})
        EXPECT_NE(wndFindTypePainter(type), nullptr) << type;
}

// The hooks the engine's start leaves empty, each because what fills it is not part of the
// engine yet (none now); every other hook must be filled by the start.
const std::set<std::string_view> kHooksLeftEmpty{};

// No apiInitialize is called here, so the hooks, the dialogs and the layer notification must be in
// place after Attach alone. The hooks are compared with the list in both directions: an empty hook
// must be on it, and a listed hook must be empty.
TEST_F(ApiStartup, TheStartFillsEveryHookButThoseWhoseFillersAreNotBuiltAndRegistersEveryDialog)
{
    const WndHooksScope keptHooks;
    // Hooks and dialogs left by an earlier test would hide one that Attach fails to install, so
    // both tables are emptied before it runs.
    wndHooks() = {};
    wndDialogs() = {};
    Attach();
    std::set<std::string_view> empty;
    for (const auto& [name, filled] : wndHookStates(wndHooks()))
        if (!filled)
            empty.insert(name);
    for (const std::string_view name : empty)
        EXPECT_TRUE(kHooksLeftEmpty.contains(name)) << "the start leaves the hook " << name << " empty";
    // A hook that is filled now leaves the list, so the list stays what is missing.
    for (const std::string_view name : kHooksLeftEmpty)
        EXPECT_TRUE(empty.contains(name)) << "the hook " << name << " is filled now: take it off the list";
    // The dialogs the window and the commands open, each by its name.
    for (const std::u16string_view name : {kWndTypedValueDialog, kWndInputValueDialog, kWndMagnifierDialog,
                                           kCmdPolygonDialog, kCmdArrayDialog, kCmdPolarArrayDialog,
                                           kCmdPathOrderDialog, kCmdTextDialog, kCmdTextWinDialog, kCmdArcTextDialog,
                                           kCmdTextEntryDialog, kCmdInputCoordsDialog, kCmdCreateBlockDialog,
                                           kCmdBlocksDialog, kCmdInsertBlockDialog, kCmdImagesDialog,
                                           kCmdInsertImageDialog, kCmdImagePosDialog, kCmdHatchDialog,
                                           kCmdClipRectsDialog, kCmdSpiralDialog, kWndArcRadiusDialog,
                                           kWndRPlanVertexDialog, kCmdPrintDialog, kCmdRasterDialog,
                                           kWndKbMoveDialog, kWndColorDialog, kWndPluginsDialog,
                                           kTinPointDialog, kTinPointFieldsDialog, kTinPropsDialog, kWndGerberAperturesDialog,
                                           kWndTextStylesDialog, kWndPointStylesDialog, kDlgSelectFontName,
                                           kDlgSelectTextStyleName, kDlgPointTypeName, kWndGerberBitmapDialog,
                                           kWndLayersDialog, kWndLinetypesDialog, kWndLayoutsDialog,
                                           kWndFillingsDialog, kWndDimStylesDialog, kWndGridDialog, kWndOsnapDialog,
                                           kWndPtrackDialog, kWndSelOptionsDialog, kWndMarkerDialog, kWndMeshDialog,
                                           kWndDrawingInfoDialog, kWndOptionsDialog,
                                           kWndClipBitmapDialog, kWndClipBitmapsDialog,
                                           kWndImageResDialog,
                                           kWndXrefsDialog})
        EXPECT_TRUE(wndDialogs().Has(name)) << std::string(name.begin(), name.end());
    // The loop above finds missing dialogs, and the total finds extra ones: the list has 55 names,
    // so a newly registered dialog has to be added there and counted here.
    EXPECT_EQ(wndDialogs().Names().size(), 55u);
    // The layer-order window hears of every drawing's layer changes.
    EXPECT_EQ(dbState().layerOrderNotify, &apiLayerOrderNotify);
}

TEST_F(ApiStartup, AnEngineFolderTooLongToHoldIsRefusedAndTheEngineDoesNotStart)
{
    // Cut to 255 characters, the folder would name another place, whose libraries and settings
    // would then be taken.
    const std::u16string deep = u"C:\\" + std::u16string(300, u'd');
    apiAttach(nullptr, deep, u"1.2.3.4");
    // The folder has 3 + 300 = 303 characters. It is refused whole: the flag remembers the refusal
    // for the later start, and the stored folder is empty, not shortened.
    EXPECT_TRUE(apiState().engineFolderRefused);
    EXPECT_TRUE(apiEngineFolder().empty());
    // Zeroed so that the code read below is known to come from apiInitialize and not from the
    // attach.
    apiState().errorCode = 0;
    // A second start returns 0 as well, so the error code and the count of 0 are what show that
    // this start was refused and not merely counted.
    EXPECT_EQ(apiInitialize(), 0);
    EXPECT_EQ(apiState().errorCode, CAD_ERR_FILENAME);
    EXPECT_EQ(apiEngine().startCount, 0);
    apiDetach();

    // 255 characters are held whole.
    const std::u16string longest = u"C:\\" + std::u16string(252, u'e');
    // 3 + 252 = 255 characters is the longest folder accepted; one more makes 256 and is refused.
    EXPECT_TRUE(apiSetEngineFolder(longest));
    EXPECT_EQ(apiEngineFolder(), longest);
    EXPECT_FALSE(apiSetEngineFolder(longest + u"e"));
    // Attaching again with a folder that fits clears the refusal, and the engine can start.
    // TearDown ends this start.
    Attach();
    EXPECT_FALSE(apiState().engineFolderRefused);
    EXPECT_EQ(apiInitialize(), 1);
}
