// The drawing window as it is made and taken apart: its defaults, its view window and style, the
// add-command event, its Gerber viewer and terrain, and what destruction leaves behind.
#include "wnd_window_test_support.h"

#include "engine/runtime/api_state.h"

#include <cstring>
#include <functional>
#include <new>
#include <numbers>
#include <string>

namespace {

// Reading every field as a double lets numbers, flags and colours share one table. A 32-bit colour
// fits a double exactly, so nothing is lost on the way.
struct WndDefaultCase {
    const char* field;
    std::function<double(const ZvWindow&)> read;
    double expected;
};

// Reads up to the first zero unit, so the array has to be terminated within its length.
std::u16string wndTestText(const std::array<char16_t, kGerberFileUnits>& units)
{
    return std::u16string(units.data());
}

} // namespace

TEST_F(WindowFixture, ANewWindowReadsTheDefaultsOfEveryFieldGroup)
{
    const auto window = MakeWindow();
    // Pointers are read as comparisons, 0 for null, and the four "active ... is own" rows compare
    // addresses, which shows that a new window uses its own settings. The magnifier row packs two
    // numbers into one: 200 * 1000 + 200 = 200200.
    const std::vector<WndDefaultCase> cases = {
        {"window identifier", [](const ZvWindow& w) { return w.windowId; }, 0},
        {"frozen state", [](const ZvWindow& w) { return w.Frozen(); }, kWndNotFrozen},
        {"background colour", [](const ZvWindow& w) { return w.ColorBg(); }, 0x646464},
        {"cursor colour", [](const ZvWindow& w) { return w.CursorColour(); }, 0x9BE1CD},
        {"foreground colour", [](const ZvWindow& w) { return w.ColorFore(); }, 0xFFFFFF},
        {"information background", [](const ZvWindow& w) { return w.InfoBg(); }, 0xC8FFFF},
        {"paper colour 1", [](const ZvWindow& w) { return w.PaperColor1(); }, 0xFFFFFF},
        {"cursor size", [](const ZvWindow& w) { return w.CursorSize(); }, 100},
        {"coordinates shown", [](const ZvWindow& w) { return w.CoordsShown(); }, 1},
        {"arrow cursor", [](const ZvWindow& w) { return w.CursorArrow(); }, 1},
        {"cross cursor", [](const ZvWindow& w) { return w.CursorCross(); }, 1},
        {"selection enabled", [](const ZvWindow& w) { return w.SelectEnabled(); }, 1},
        {"selection state", [](const ZvWindow& w) { return w.SelectState(); }, kWndSelectPick},
        {"has focus", [](const ZvWindow& w) { return w.Focused(); }, 0},
        {"mouse outside", [](const ZvWindow& w) { return w.MouseOutside(); }, 1},
        {"last pick x", [](const ZvWindow& w) { return w.LastPick().x; }, -12345.678},
        {"last pick pixel y", [](const ZvWindow& w) { return w.LastPickPixel().y; }, -12345678},
        {"no command", [](const ZvWindow& w) { return w.CurrentCmd() != nullptr; }, 0},
        {"recent list empty", [](const ZvWindow& w) { return w.RecentCommands()[0]; }, 0},
        {"print preview", [](const ZvWindow& w) { return w.PrintPreview(); }, 0},
        {"grip drag", [](const ZvWindow& w) { return w.GripDrag(); }, 0},
        {"cursor text empty", [](const ZvWindow& w) { return w.CursorText()[0]; }, 0},
        {"paper code", [](const ZvWindow& w) { return w.printParams.paper.code; }, 6},
        {"paper width", [](const ZvWindow& w) { return w.printParams.paper.width; }, 148},
        {"paper height", [](const ZvWindow& w) { return w.printParams.paper.height; }, 210},
        {"host brush colour", [](const ZvWindow& w) { return w.hostBrush.colour; }, 123456789},
        {"host brush kind", [](const ZvWindow& w) { return w.hostBrush.kind; }, -1},
        {"host brush transparency", [](const ZvWindow& w) { return w.hostBrush.transparency; }, 255},
        {"highlight selection", [](const ZvWindow& w) { return w.HighlightSel(); }, 1},
        {"magnifier zoom index", [](const ZvWindow& w) { return w.magnifier.zoomIndex; }, 2},
        {"magnifier flags", [](const ZvWindow& w) { return w.magnifier.flags; }, 1},
        {"magnifier size", [](const ZvWindow& w) { return w.magnifier.width * 1000 + w.magnifier.height; }, 200200},
        {"measure point colour", [](const ZvWindow& w) { return w.MeasureMarks().pointColour; }, 0x0000FF},
        {"measure line colour", [](const ZvWindow& w) { return w.MeasureMarks().lineColour; }, 0xFF0000},
        {"measure font size", [](const ZvWindow& w) { return w.MeasureMarks().fontSize; }, -12},
        {"object-snap menu", [](const ZvWindow& w) { return w.OsnapMenuEnabled(); }, 1},
        {"lineweight scale", [](const ZvWindow& w) { return w.LwScale(); }, 0.2},
        {"lineweight mode", [](const ZvWindow& w) { return w.LwMode(); }, 2},
        {"clip edit mode", [](const ZvWindow& w) { return w.ClipRectsEdit(); }, 0},
        {"clip rectangles visible", [](const ZvWindow& w) { return w.ClipRectsVisible(); }, 1},
        {"pen colour unset", [](const ZvWindow& w) { return w.pen.colour; }, 0xAABBCCDD},
        {"fill colour unset", [](const ZvWindow& w) { return w.fill.colour; }, 0xAABBCCDD},
        {"grip count", [](const ZvWindow& w) { return w.gripCount; }, 0},
        {"own grid step x", [](const ZvWindow& w) { return w.OwnGrid().stepX; }, 1.0},
        {"own grid bold y", [](const ZvWindow& w) { return w.OwnGrid().boldY; }, 10},
        {"own grid colour", [](const ZvWindow& w) { return w.OwnGrid().color; }, 0x402020},
        {"own grid second colour", [](const ZvWindow& w) { return w.OwnGrid().color2; }, 0x402084},
        {"own grid shown", [](const ZvWindow& w) { return w.OwnGrid().shown; }, 0},
        {"own osnap modes", [](const ZvWindow& w) { return w.OwnOsnap().modes; }, 0},
        {"own ptrack step", [](const ZvWindow& w) { return w.OwnPtrack().step; }, std::numbers::pi / 4},
        {"own ptrack extra angles", [](const ZvWindow& w) { return w.OwnPtrack().extraCount; }, 0},
        {"own rect snap right", [](const ZvWindow& w) { return w.OwnRectSnap().rect[2]; }, 100},
        {"own rect snap model colour", [](const ZvWindow& w) { return w.OwnRectSnap().colorModel; }, 0x202020},
        {"own rect snap paper colour", [](const ZvWindow& w) { return w.OwnRectSnap().colorPaper; }, 0xDCDCDC},
        {"own rect snap on", [](const ZvWindow& w) { return w.OwnRectSnap().on; }, 0},
        {"keyboard move on", [](const ZvWindow& w) { return w.kbMove.enabled; }, 1},
        {"keyboard move distance", [](const ZvWindow& w) { return w.kbMove.distance; }, 0.1},
        {"keyboard move angle", [](const ZvWindow& w) { return w.kbMove.angle; }, std::numbers::pi / 180},
        {"keyboard move scale", [](const ZvWindow& w) { return w.kbMove.scale; }, 1.1},
        {"no block", [](const ZvWindow& w) { return w.Block() != nullptr; }, 0},
        {"no previous block", [](const ZvWindow& w) { return w.PrevBlock() != nullptr; }, 0},
        {"hover alignment", [](const ZvWindow& w) { return w.hover.align; }, 8},
        {"needle mode", [](const ZvWindow& w) { return w.needle.mode; }, 0},
        {"navigator closed", [](const ZvWindow& w) { return w.navigator != nullptr; }, 0},
        {"linetype range min", [](const ZvWindow& w) { return w.ltRange.min; }, 10},
        {"linetype range max", [](const ZvWindow& w) { return w.ltRange.max; }, 3000},
        {"ortho", [](const ZvWindow& w) { return w.Ortho(); }, 0},
        {"base-point marker", [](const ZvWindow& w) { return w.basePtMarker; }, 1},
        {"standard block frame", [](const ZvWindow& w) { return w.stdBlockFrame; }, 1},
        {"draw paper", [](const ZvWindow& w) { return w.drawPaper; }, 1},
        {"command entity 1", [](const ZvWindow& w) { return w.cmdEnt1; }, 0},
        {"terrain in extents", [](const ZvWindow& w) { return w.tinInExtents; }, 0},
        {"emulator run state", [](const ZvWindow& w) { return w.emuRunState; }, 0},
        {"emulator speed", [](const ZvWindow& w) { return w.emuSpeed; }, 100},
        {"node grid mode", [](const ZvWindow& w) { return w.nodeGridMode; }, 0},
        {"node grid node colour", [](const ZvWindow& w) { return w.nodeGridNode; }, 0xFFFFFF},
        {"travel jump lines", [](const ZvWindow& w) { return w.travel.jumpLines; }, 0},
        {"active grid is own", [](const ZvWindow& w) { return &w.Grid() == &w.OwnGrid(); }, 1},
        {"active osnap is own", [](const ZvWindow& w) { return &w.Osnap() == &w.OwnOsnap(); }, 1},
        {"active ptrack is own", [](const ZvWindow& w) { return &w.Ptrack() == &w.OwnPtrack(); }, 1},
        {"active rect snap is own", [](const ZvWindow& w) { return &w.RectSnap() == &w.OwnRectSnap(); }, 1},
        {"slice layer", [](const ZvWindow& w) { return w.sliceLayer == u">>SLICE3D<<"; }, 1},
    };
    // Compared without tolerance: the defaults are set and not computed, so fractions such as 0.2
    // have to match to the last bit. The field's name in the message tells which row failed.
    for (const WndDefaultCase& c : cases)
        EXPECT_EQ(c.read(*window), c.expected) << c.field;
}

TEST_F(WindowFixture, AWindowIsValidLiveAndReachableByItsHandleUntilItIsDeleted)
{
    auto window = MakeWindow();
    // Kept only to ask about the window after it is gone: the pointer is looked up and compared,
    // and not followed.
    const ZvWindow* address = window.get();
    EXPECT_TRUE(window->IsValid());
    EXPECT_TRUE(wndIsLive(address));
    const ApiHandle handle = window->Handle();
    // Handle 0 means none, and a lookup that finds nothing gives null, so the lookup below needs a
    // real handle to prove anything.
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(apiHandleGet<ZvWindow>(handle), address);

    window.reset();
    // The list of live windows and the handle table are separate, so destruction has to take the
    // window out of both.
    EXPECT_FALSE(wndIsLive(address));
    EXPECT_EQ(apiHandleGet<ZvWindow>(handle), nullptr);
}

TEST_F(WindowFixture, DestructionClearsTheValidityWordInTheWindowsMemory)
{
    // The window is built in storage of the test's own, so its bytes can be read once it is gone.
    const auto storage = std::make_unique<unsigned char[]>(sizeof(ZvWindow));
    // make_unique clears the array, so bytes the constructor does not write cannot look like the
    // validity word by chance. The window is made by placement new, so the test has to end its
    // life itself.
    auto* window = new (storage.get()) ZvWindow(wndTestParent(), nullptr, 0, 0, 100, 100, 0);
    ASSERT_TRUE(window->IsValid());
    std::vector<size_t> offsets;
    // The word's position is found by searching, so the test needs no access to the member.
    // Stepping by the alignment of uint32_t visits each place such a member can lie, and memcpy
    // reads the bytes without aliasing trouble.
    for (size_t at = 0; at + sizeof(uint32_t) <= sizeof(ZvWindow); at += alignof(uint32_t)) {
        uint32_t word = 0;
        std::memcpy(&word, storage.get() + at, sizeof word);
        if (word == kWndValidity)
            offsets.push_back(at);
    }
    // Exactly one match, or it would be unclear which position to read after destruction.
    ASSERT_EQ(offsets.size(), 1u);
    // Only the destructor runs; the storage still belongs to the unique_ptr and stays readable
    // until the test ends.
    window->~ZvWindow();
    // Starts at the old value, so the 0 expected below can only come from the window's memory.
    uint32_t after = kWndValidity;
    std::memcpy(&after, storage.get() + offsets[0], sizeof after);
    EXPECT_EQ(after, 0u);
}

// Tries the two ways to silence the event separately, with events switched off as a whole and with
// events on but no procedure set. The log staying at one entry shows that neither lets a call
// through.
TEST_F(WindowFixture, TheAddCommandEventCarriesTheNewWindowOnceAndOnlyWhenEventsAreOn)
{
    // 7 is an arbitrary parameter that has to come back unchanged with the event.
    Listen(kEventAddCmd, 7);
    const auto first = MakeWindow();
    ASSERT_EQ(eventLog().seen.size(), 1u);
    EXPECT_EQ(eventLog().seen[0].kind, kEventAddCmd);
    EXPECT_EQ(eventLog().seen[0].appParam1, 7);
    EXPECT_EQ(eventLog().seen[0].payload.window, first->Handle());

    dbEventsEnable(false);
    const auto second = MakeWindow();
    EXPECT_EQ(eventLog().seen.size(), 1u);

    dbEventsEnable(true);
    // Events are on again at this point, so the missing procedure alone accounts for the silence.
    // The test also ends with events enabled.
    dbGetEventRecord(kEventAddCmd)->SetProc(nullptr, 0, 0);
    const auto third = MakeWindow();
    EXPECT_EQ(eventLog().seen.size(), 1u);
}

TEST_F(WindowFixture, WithoutAParentTheWindowIsBuiltWithNoViewWindowAndStyleZero)
{
    const size_t alive = platform->AliveCount();
    // Border and vertical scroll bar are asked for, so the style of 0 below comes from the missing
    // parent and not from empty flags.
    const auto window = MakeWindow(kWndStyleBorder | kWndStyleVScroll, nullptr);
    EXPECT_TRUE(window->IsValid());
    EXPECT_EQ(window->view, nullptr);
    EXPECT_FALSE(window->HasView());
    EXPECT_FALSE(window->created);
    EXPECT_EQ(window->windowStyle, 0u);
    // The same count as before the window was made: no platform window was created and left
    // behind.
    EXPECT_EQ(platform->AliveCount(), alive);
    // The border byte follows the flag whether or not the view exists.
    EXPECT_TRUE(window->border);
}

// Compares the arguments recorded when the platform made the view window with what the flags ask
// for, and the style that the drawing window keeps for itself.
TEST_F(WindowFixture, TheViewWindowIsAVisibleChildInTheParentStyledByTheFlags)
{
    struct Case {
        uint32_t flags;
        uint32_t style;
        uint32_t exStyle;
    };
    // These two bits are expected in every row, since a view with a parent is a visible child
    // whatever the flags.
    const uint32_t base = kWndWsChild | kWndWsVisible;
    const Case cases[] = {
        {0, base, 0},
        {kWndStyleHScroll, base | kWndWsHScroll, 0},
        {kWndStyleVScroll, base | kWndWsVScroll, 0},
        {kWndStyleBorder, base | kWndWsBorder, 0},
        {kWndStyleClientEdge, base, kWndWsExClientEdge},
        {kWndStyleStaticEdge, base, kWndWsExStaticEdge},
        {kWndStyleHScroll | kWndStyleVScroll | kWndStyleBorder | kWndStyleClientEdge | kWndStyleStaticEdge,
         base | kWndWsHScroll | kWndWsVScroll | kWndWsBorder, kWndWsExClientEdge | kWndWsExStaticEdge},
        // The tab strip and the rulers give the view window no style of its own.
        {kWndStyleTabs | kWndStyleRulers, base, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const auto window = MakeWindow(c.flags);
        ASSERT_TRUE(window->HasView());
        // The platform keeps the creation arguments by view handle, so the result can be read back
        // after the constructor has finished.
        const WndViewCreate* made = platform->Created(window->view);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->parent, wndTestParent());
        EXPECT_EQ(made->owner, window.get());
        EXPECT_EQ(made->module, platform->EngineModule());
        EXPECT_EQ(made->x, 10);
        EXPECT_EQ(made->y, 20);
        EXPECT_EQ(made->style.style, c.style);
        EXPECT_EQ(made->style.exStyle, c.exStyle);
        // The window keeps only the ordinary style; the extended one is checked in the creation
        // record alone.
        EXPECT_EQ(window->windowStyle, c.style);
        EXPECT_TRUE(window->created);
        EXPECT_EQ(window->border, (c.flags & kWndStyleBorder) != 0);
        EXPECT_EQ(window->rulers, (c.flags & kWndStyleRulers) != 0);
    }
}

// Tests the mapping function without building a window, which makes it cheap enough to go through
// all 1024 combinations of the ten lowest flag bits.
TEST(WndViewStyle, EachFlagSetsItsOwnStyleBitWhateverTheOthers)
{
    struct Bit {
        uint32_t flag;
        uint32_t style;
        uint32_t exStyle;
    };
    // One row for each flag that has a style bit. Client edge and static edge go into the extended
    // style, the other three into the ordinary one.
    const Bit bits[] = {
        {kWndStyleHScroll, kWndWsHScroll, 0},
        {kWndStyleVScroll, kWndWsVScroll, 0},
        {kWndStyleBorder, kWndWsBorder, 0},
        {kWndStyleClientEdge, 0, kWndWsExClientEdge},
        {kWndStyleStaticEdge, 0, kWndWsExStaticEdge},
    };
    for (uint32_t flags = 0; flags < 0x400; ++flags) {
        uint32_t style = kWndWsChild | kWndWsVisible;
        uint32_t exStyle = 0;
        // The expected value is put together bit by bit from the table, so a flag that has no row
        // in it must leave both styles alone.
        for (const Bit& bit : bits) {
            if (flags & bit.flag) {
                style |= bit.style;
                exStyle |= bit.exStyle;
            }
        }
        const WndViewStyle made = wndViewStyle(flags);
        EXPECT_EQ(made.style, style) << flags;
        EXPECT_EQ(made.exStyle, exStyle) << flags;
    }
}

TEST_F(WindowFixture, TheViewTakesTheWindowSizeOnlyFromTenPixelsWide)
{
    const auto wide = MakeWindow(0, wndTestParent(), 640, 480);
    EXPECT_EQ(wide->View().viewWidth, 640u);
    EXPECT_EQ(wide->View().viewHeight, 480u);
    EXPECT_EQ(wide->View().originX, 0);
    // A default view state supplies the values to expect, so the test does not repeat numbers that
    // belong to WndViewState.
    const WndViewState untouched;
    // 9 is one below the limit, while the height of 480 would do. The height is not taken either,
    // so the width decides for both.
    const auto narrow = MakeWindow(0, wndTestParent(), 9, 480);
    EXPECT_EQ(narrow->View().viewWidth, untouched.viewWidth);
    EXPECT_EQ(narrow->View().viewHeight, untouched.viewHeight);
}

TEST_F(WindowFixture, DestructionStopsTheTimersAndDestroysTheWindowsItOwns)
{
    auto window = MakeWindow();
    YqWindowHandle view = window->view;
    // The timers are started by hand on the view, so there is something running for the destructor
    // to stop.
    ASSERT_TRUE(platform->StartTimer(view, kWndTimerCamera, 100));
    ASSERT_TRUE(platform->StartTimer(view, kWndTimerXrefs, 100));
    WndViewCreate progress;
    progress.parent = wndTestParent();
    // Storing the handles in tinProgress is all it takes for the window to own them and to destroy
    // them later.
    window->tinProgress.window = platform->CreateView(progress);
    window->tinProgress.button = platform->CreateView(progress);
    // The handles are copied because the fields holding them go with the window.
    const YqWindowHandle progressWindow = window->tinProgress.window;
    const YqWindowHandle progressButton = window->tinProgress.button;
    const int32_t destroyed = platform->destroyed;

    window.reset();
    EXPECT_FALSE(platform->TimerRunning(view, kWndTimerCamera));
    EXPECT_FALSE(platform->TimerRunning(view, kWndTimerXrefs));
    EXPECT_FALSE(platform->IsWindow(view));
    EXPECT_FALSE(platform->IsWindow(progressWindow));
    EXPECT_FALSE(platform->IsWindow(progressButton));
    // Three windows in all: the view, the progress window and its button.
    EXPECT_EQ(platform->destroyed, destroyed + 3);
}

TEST_F(WindowFixture, AViewWindowItsParentDestroyedIsNotDestroyedAgain)
{
    auto window = MakeWindow();
    // Destroys the view behind the window's back, as a closing parent does with its children.
    platform->DestroyView(window->view);
    EXPECT_FALSE(window->HasView());
    // Counted after the view is gone, so the number can rise only if the destructor destroys
    // something again.
    const int32_t destroyed = platform->destroyed;
    window.reset();
    EXPECT_EQ(platform->destroyed, destroyed);
}

TEST_F(WindowFixture, TheGerberViewerStartsEmptyWithTheProcessWideBitmapFile)
{
    apiSetEngineFolder(u"C:\\Engine");
    {
        // A scope of its own ends this window before the cases below change the setting that the
        // next ones read.
        const auto window = MakeWindow();
        ASSERT_NE(window->gerber, nullptr);
        const WndGerberViewer& viewer = *window->gerber;
        EXPECT_EQ(viewer.window, window.get());
        EXPECT_EQ(viewer.layerCount, 0);
        for (const auto& layer : viewer.layers)
            EXPECT_EQ(layer, nullptr);
        EXPECT_EQ(viewer.pixelSize, 0.05);
        EXPECT_EQ(viewer.extents.right, 0.0);
        EXPECT_EQ(viewer.background, 0u);
        EXPECT_EQ(viewer.resolution, 0.0);
        EXPECT_EQ(viewer.areaKind, 0);
        EXPECT_EQ(viewer.outputRect.top, 0.0);
        // With no bitmap file set in this test so far, the name is made from the engine folder and
        // image.bmp.
        EXPECT_EQ(wndTestText(viewer.outputFile), u"C:\\Engine\\image.bmp");
    }
    struct Case {
        std::u16string setting;
        std::u16string expected;
    };
    // The second row is longer than the viewer keeps: 300 units are cut to 255, and the text is
    // still terminated.
    const Case cases[] = {
        {u"D:\\out\\board.bmp", u"D:\\out\\board.bmp"},
        {std::u16string(300, u'x'), std::u16string(255, u'x')},
    };
    for (const Case& c : cases) {
        // Set before the window is made, because the viewer takes the name when it is built.
        wndState().gerberBmpFile = c.setting;
        const auto window = MakeWindow();
        EXPECT_EQ(wndTestText(window->gerber->outputFile), c.expected);
    }
    // The engine folder outlives the window and the test, so it is put back for the tests that
    // follow.
    apiSetEngineFolder(u"");
}

namespace {

// The validity word is a public field, so a test can turn the model invalid while a window still
// points to it.
class WndTestTerrain : public WndTerrainModel {
public:
    uint32_t Validity() const override { return validity; }
    CGeRect Extents() const override { return {1, 2, 3, 4}; }
    uint32_t validity = kTinModelValidity;
};

} // namespace

TEST_F(WindowFixture, AWindowBindsTheTerrainModelOfItsTime)
{
    // No model is set yet, so the window gets null; this temporary window is gone at the end of
    // the statement.
    EXPECT_EQ(MakeWindow()->terrain, nullptr);
    WndTestTerrain terrain;
    // The window keeps a plain pointer to this local. The model is declared before the window, so
    // it is destroyed after it.
    wndState().terrain = &terrain;
    const auto window = MakeWindow();
    EXPECT_EQ(window->terrain, &terrain);
    EXPECT_TRUE(wndTerrainValid(window->terrain));
    // The window is not told of the change: wndTerrainValid asks the model again on each call, and
    // a null pointer simply counts as not valid.
    terrain.validity = 0;
    EXPECT_FALSE(wndTerrainValid(window->terrain));
    EXPECT_FALSE(wndTerrainValid(nullptr));
}

TEST_F(WindowFixture, LiveWindowsAreListedInTheOrderTheyWereMade)
{
    auto a = MakeWindow();
    auto b = MakeWindow();
    auto c = MakeWindow();
    // A reference to the list itself, so the same name shows the shorter list after one window is
    // deleted.
    const auto& live = wndState().liveWindows;
    // Other windows may already be listed, so the three are looked up from the end. The check is
    // fatal because the subtractions below would wrap round on a shorter list.
    ASSERT_GE(live.size(), 3u);
    EXPECT_EQ(live[live.size() - 3], a.get());
    EXPECT_EQ(live[live.size() - 2], b.get());
    EXPECT_EQ(live[live.size() - 1], c.get());
    const size_t count = live.size();
    // Deleting the middle window takes out a single entry, wherever it stands in the list.
    b.reset();
    EXPECT_EQ(live.size(), count - 1);
    EXPECT_FALSE(wndIsLive(nullptr));
}
