// The drawing window's utilities: the view-changed operation, its timers, the ruler corner, the
// version box, the clip-rectangle edit mode and the picture file's defaults.
#include "wnd_block_test_support.h"
#include "engine/base/tests/scratch_folder.h"

#include "engine/base/base_state.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_xref.h"
#include "engine/entities/ent_line.h"
#include "engine/window/tests/wnd_window_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// These tests drive a drawing window through its public operations and check what reaches the
// outside: events to the host, hook calls, timers, message boxes and the block's stored view. The
// hooks write into one process-wide log that a test clears before the step it measures, so a count
// belongs to that step alone. Window state comes from the fixtures, while values the tests assign
// themselves are put back afterwards. The last test works with real files on disk, because
// re-reading changed external drawings depends on what the file system reports.
struct WinUtilHookLog {
    int32_t propRefreshes = 0;
    std::vector<CGeRect> navigatorFrames;
    bool cameraTaken = false;
    int32_t cameraTicks = 0;
};

// The hook lambdas capture nothing, so this function is how they and the tests reach the same log.
WinUtilHookLog& winUtilHookLog()
{
    static WinUtilHookLog log;
    return log;
}

// Both fixtures call this from their constructors, so each test starts with zero counts and with
// cameraTaken false. The hooks ignore which window called them; a test with two windows can't tell
// them apart by this log.
void winUtilInstallHooks()
{
    winUtilHookLog() = {};
    WndHooks& hooks = wndHooks();
    hooks.refreshPropValues = [](ZvWindow&) { ++winUtilHookLog().propRefreshes; };
    hooks.navigatorFollowView = [](ZvWindow&, const CGeRect& visible) {
        winUtilHookLog().navigatorFrames.push_back(visible);
    };
    // The tick answers with cameraTaken, so a test decides by that flag whether a picture counts
    // as taken.
    hooks.cameraTick = [](ZvWindow&) {
        ++winUtilHookLog().cameraTicks;
        return winUtilHookLog().cameraTaken;
    };
}

} // namespace

class WndViewChanged : public WndBlockFixture {
protected:
    // The base fixture is built first, so these hooks replace whatever it left in the three slots.
    WndViewChanged() { winUtilInstallHooks(); }
};

TEST_F(WndViewChanged, AViewChangeTellsTheHostAndTheBlockKeepsTheView)
{
    Line(*model, {0, 0}, {1000, 1000});
    ASSERT_TRUE(wnd->SetBlock(model, false));
    Listen(kEventWndView);
    Forget();
    // Cleared after SetBlock, so that the single refresh expected below can only come from
    // ZoomRect.
    winUtilHookLog() = {};

    ASSERT_TRUE(wnd->ZoomRect({100, 100, 300, 300}, true));
    const std::vector<int32_t> kinds = SeenKinds();
    ASSERT_EQ(kinds, std::vector<int32_t>{kEventWndView});
    EXPECT_EQ(Seen()[0].payload.window, wnd->Handle());
    wndBlockExpectRect(model->view, wnd->View().visible);
    EXPECT_EQ(winUtilHookLog().propRefreshes, 1);
    // No navigator is open.
    EXPECT_TRUE(winUtilHookLog().navigatorFrames.empty());

    // The same kind of view change now also calls the navigator hook, because the window owns a
    // navigator. The events were not forgotten since the zoom, hence two in total: one for the
    // zoom, one for the pan.
    wnd->navigator = std::make_unique<ZvNavigator>();
    wnd->Pan(10, 0);
    ASSERT_EQ(winUtilHookLog().navigatorFrames.size(), 1u);
    wndBlockExpectRect(winUtilHookLog().navigatorFrames[0], wnd->View().visible);
    wndBlockExpectRect(model->view, wnd->View().visible);
    EXPECT_EQ(Seen().size(), 2u);

    // The magnifier's own view while it paints reaches nobody.
    const CGeRect kept = model->view;
    Forget();
    winUtilHookLog() = {};
    // The flag is held only around the pan. With it set the window keeps the change to itself: no
    // event, no hook call, and the block's stored view stays equal to the copy taken before.
    wnd->magnifierPainting = true;
    wnd->Pan(50, 50);
    wnd->magnifierPainting = false;
    EXPECT_TRUE(Seen().empty());
    EXPECT_EQ(winUtilHookLog().propRefreshes, 0);
    EXPECT_TRUE(winUtilHookLog().navigatorFrames.empty());
    wndBlockExpectRect(model->view, kept);
}

// There is no block to store the view in, yet the host must still get the event with the window's
// handle.
TEST_F(WndViewChanged, WithoutABlockTheViewChangeIsStillReported)
{
    Listen(kEventWndView);
    Forget();
    wnd->Pan(5, 5);
    ASSERT_EQ(SeenKinds(), std::vector<int32_t>{kEventWndView});
    EXPECT_EQ(Seen()[0].payload.window, wnd->Handle());
}

TEST_F(WndViewChanged, ClipRectangleEditingComesOnInModelSpaceOnly)
{
    // Without a block the switch stays as it is.
    wnd->SetClipRectsEdit(true);
    EXPECT_FALSE(wnd->ClipRectsEdit());

    // From a layout, model space is shown first.
    ASSERT_TRUE(wnd->SetBlock(Layout(), false));
    wnd->SetClipRectsEdit(true);
    EXPECT_EQ(wnd->Block(), model);
    EXPECT_TRUE(wnd->ClipRectsEdit());
    // While editing, no other block can be shown.
    EXPECT_FALSE(wnd->SetBlock(Layout(), false));
    wnd->SetClipRectsEdit(false);
    EXPECT_FALSE(wnd->ClipRectsEdit());
    // The refusal ends with the edit mode: the layout that was turned down a moment ago is
    // accepted.
    EXPECT_TRUE(wnd->SetBlock(Layout(), false));
}

// Puts back two process-wide values the tests assign directly. The base constructor resets the
// events first, so the enabled flag is kept as it stands after that reset, and it is restored
// before the base destructor resets them again.
class WndWindowUtil : public WindowFixture {
protected:
    WndWindowUtil() : keptCorner(baseState().cornerBitmap), keptEnabled(dbEventState().enabled)
    {
        winUtilInstallHooks();
    }
    ~WndWindowUtil() override
    {
        baseState().cornerBitmap = keptCorner;
        dbEventState().enabled = keptEnabled;
    }
    void* keptCorner;
    bool keptEnabled;
};

TEST_F(WndWindowUtil, TheCameraTimerStopsOnlyOnceAPictureWasTaken)
{
    auto wnd = MakeWindow();
    // The timer is started by hand, so that its later absence shows that OnTimer stopped it.
    ASSERT_TRUE(platform->StartTimer(wnd->view, kWndTimerCamera, 40));
    // Emptied so that earlier repaints don't count; looking up a view that has no entry then gives
    // 0.
    platform->invalidated.clear();
    wnd->OnTimer(kWndTimerCamera);
    EXPECT_EQ(winUtilHookLog().cameraTicks, 1);
    EXPECT_TRUE(platform->TimerRunning(wnd->view, kWndTimerCamera));
    EXPECT_EQ(platform->invalidated[wnd->view], 0);

    winUtilHookLog().cameraTaken = true;
    wnd->OnTimer(kWndTimerCamera);
    EXPECT_FALSE(platform->TimerRunning(wnd->view, kWndTimerCamera));
    EXPECT_EQ(platform->invalidated[wnd->view], 1);

    // Without a block the reference timer does nothing; another timer is not the window's.
    wnd->OnTimer(kWndTimerXrefs);
    wnd->OnTimer(12345);
    EXPECT_EQ(platform->invalidated[wnd->view], 1);
    EXPECT_EQ(winUtilHookLog().cameraTicks, 2);
}

TEST_F(WndWindowUtil, TheVersionBoxShowsCaptionVersionBuildAndPath)
{
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    wndState().messageCaption = u"Engine";
    wndState().util.versionText = u"3.1.4.1";
    platform->moduleFileName = u"C:\\engine\\zorvik.dll";
    auto wnd = MakeWindow();
    // No focus beforehand, so the last check proves that the version box hands the focus to the
    // view.
    platform->focused = nullptr;
    wnd->ShowVersionBox();
    ASSERT_EQ(answers.Questions().size(), 1u);
    const YqQuestion& q = answers.Questions()[0];
    EXPECT_EQ(q.caption, u"Engine");
    EXPECT_EQ(q.style, kMbOk | kMbIconInformation);
    const std::u16string head = u"Engine  ver. 3.1.4.1\nCompiled at ";
    const std::u16string tail = u"\nPath: C:\\engine\\zorvik.dll";
    // Checked before the subtraction below, which would wrap round for a shorter text. The date
    // between head and tail takes 3 + 1 + 2 + 1 + 4 = 11 characters.
    ASSERT_GT(q.text.size(), head.size() + tail.size());
    EXPECT_EQ(q.text.substr(0, head.size()), head);
    EXPECT_EQ(q.text.substr(q.text.size() - tail.size()), tail);
    // The build date between them is a date such as "Dec 14 2026".
    EXPECT_EQ(q.text.size() - head.size() - tail.size(), 11u);
    EXPECT_EQ(platform->focused, wnd->view);
}

TEST_F(WndWindowUtil, TheRulerCornerTellsTheHostElseShowsTheVersionBoxWhenABitmapIsSet)
{
    // Only the address matters here: any non-null pointer counts as a corner bitmap.
    static int bitmap = 0;
    const struct {
        const char* name;
        bool listener;
        bool eventsOn;
        bool cornerBitmap;
        bool event;
        bool box;
    } cases[] = {
        {"a procedure is told and nothing else", true, true, true, true, false},
        {"no procedure, a corner bitmap: the version box", false, true, true, false, true},
        {"events off: the version box", true, false, true, false, true},
        {"no procedure and no bitmap: nothing", false, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the procedure and the events of the previous case, which would otherwise turn "no
        // procedure" cases into told ones.
        ResetEvents();
        CYqScriptedAnswers answers;
        YqAnswersScope scope(answers);
        if (c.listener)
            Listen(kEventRulerCorner);
        dbEventState().enabled = c.eventsOn;
        baseState().cornerBitmap = c.cornerBitmap ? &bitmap : nullptr;
        auto wnd = MakeWindow();
        wnd->OnRulerCorner();
        dbEventState().enabled = true;
        ASSERT_EQ(Seen().size(), c.event ? 1u : 0u);
        if (c.event) {
            EXPECT_EQ(Seen()[0].kind, kEventRulerCorner);
            EXPECT_EQ(Seen()[0].payload.window, wnd->Handle());
        }
        EXPECT_EQ(answers.Questions().size(), c.box ? 1u : 0u);
    }
}

TEST_F(WndWindowUtil, ThePictureFileIsImage001InTheDefaultFolder)
{
    ZvRasterParams record;
    // Values other than the defaults, so that the zeros checked below must come from the
    // initialisation.
    record.resolution = 3.0;
    record.region = 2;
    record.area = {1, 2, 3, 4};
    wndState().util.defaultFolder = u"D:\\pictures";
    wndInitPictureFileRecord(record);
    EXPECT_EQ(std::u16string(record.fileName.data()), u"D:\\pictures\\Image001.bmp");
    EXPECT_EQ(record.resolution, 0.0);
    EXPECT_EQ(record.region, 0);
    EXPECT_EQ(record.area.right, 0.0);

    // A folder too long for the field is cut, never written past it.
    wndState().util.defaultFolder = std::u16string(400, u'f');
    // Reading back stops at the first zero, so a length of size() - 1 shows that the last element
    // still holds the terminator.
    wndInitPictureFileRecord(record);
    EXPECT_EQ(std::u16string(record.fileName.data()).size(), record.fileName.size() - 1);
}

namespace {
namespace fs = std::filesystem;

// Writes a drawing whose only added line runs from the origin to (length, length), so the right
// edge of a reference to it at scale 1 equals length. A failed assertion leaves only this helper,
// not the calling test.
void winUtilWriteDrawing(const fs::path& file, double length)
{
    ZvDbDrawing drawing;
    drawing.InitNew();
    ASSERT_NE(entAddLine(*drawing.Blocks().FirstBlock(), {0, 0}, {length, length}), nullptr);
    ASSERT_TRUE(drawing.Save(nullptr, file.u16string(), {}, 0));
}

} // namespace

// The external drawings are shared by the process: when one window's timer reads a changed file
// again, a second window showing another drawing that references it follows too.
TEST_F(WndViewChanged, ChangedExternalDrawingsAreReadAgainForEveryWindow)
{
    const ScratchFolder scratch("wnd_util_xref");
    const fs::path folder = scratch.Path();
    const fs::path file = folder / "ext.zvd";
    winUtilWriteDrawing(file, 10);

    ZvDbDrawing other;
    other.InitNew();
    ZvDbBlock* otherModel = other.Blocks().FirstBlock();
    ZvDbXref* mine = model->AddXref(file.u16string(), {0, 0}, 1, 1, 0);
    ZvDbXref* theirs = otherModel->AddXref(file.u16string(), {0, 0}, 1, 1, 0);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    ASSERT_EQ(dbXrefLoadAll(), 0);
    drw.UpdateXrefs(nullptr);
    other.UpdateXrefs(nullptr);
    ASSERT_NE(mine->ExternalDrawing(), nullptr);
    EXPECT_NEAR(theirs->Extents().right, 10.0, 1e-9);
    ASSERT_TRUE(wnd->SetBlock(model, false));
    auto second = std::make_unique<ZvWindow>(reinterpret_cast<YqWindowHandle>(uintptr_t{0x100}), nullptr, 0, 0,
                                             kWndBlockTestSize, kWndBlockTestSize, 0);
    ASSERT_TRUE(second->SetBlock(otherModel, false));

    // Nothing changed on disk: nothing is read.
    wnd->OnTimer(kWndTimerXrefs);
    EXPECT_NEAR(mine->Extents().right, 10.0, 1e-9);

    winUtilWriteDrawing(file, 100);
    // Two quick writes may carry the same time on a coarse file clock; five seconds more make the
    // change certain to show.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    // Only the first window's timer runs, yet the reference in the other drawing must grow from 10
    // to 100 as well.
    wnd->OnTimer(kWndTimerXrefs);
    EXPECT_NEAR(mine->Extents().right, 100.0, 1e-9);
    EXPECT_NEAR(theirs->Extents().right, 100.0, 1e-9);

    // The window goes while the drawing whose block it shows is still alive.
    second.reset();
    otherModel = nullptr;
    // With an error code the removal doesn't throw, so leftovers can't fail the test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
