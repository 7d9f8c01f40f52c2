// The base window's input handlers on the stand-in platform: selection states through clicks and
// drags, the repeated-click threshold, panning and its step, the wheel, keys through the window's
// permission, scroll thumbs, the timers, focus, snapping and the cursor overlay, and the frozen
// window that takes no input.
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "wnd_window_test_support.h"

#include "engine/base/yqlang.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_msg_input.h"
#include "include/zorvik.h"

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A drawing window whose operations answer as the test says and remember how they were called.
class InputTestWindow : public ZvWindow {
public:
    // The view is 400 by 300 pixels, so valid pixels run from 0 to 399 and from 0 to 299. The edge
    // cases in the move, wheel and cursor timer tests depend on these numbers.
    InputTestWindow() : ZvWindow(wndTestParent(), nullptr, 10, 20, 400, 300, kWndStyleHScroll | kWndStyleVScroll)
    {
        // The tests convert between pixels and drawing points straight after construction, so the
        // transform has to be current before the constructor returns.
        UpdateTransform();
    }

    // Logs the click flag before deciding, so a refused snap is recorded too. When snapTo is
    // empty, the output point is left untouched and the caller keeps its own point.
    bool SnapPoint(const CGePoint& point, CGePoint& snapped, bool click) override
    {
        snapClicks.push_back(click);
        if (!snapTo)
            return false;
        snapped = *snapTo;
        (void)point;
        return true;
    }
    bool OnMouseMove(const CGePoint& point, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/) override
    {
        moves.push_back(point);
        return false;
    }
    bool OnLButtonDown(const CGePoint& point, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/) override
    {
        downs.push_back(point);
        return handleDown;
    }
    void OnRButtonDown(const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/) override
    {
        ++rightDowns;
    }
    // The key is logged even when handleKeys is false, which lets a test tell a key that was
    // offered and declined from one that was not offered at all.
    bool OnKeyDown(uint32_t key, uint32_t /*keyFlags*/, bool /*shift*/, bool /*ctrl*/) override
    {
        keys.push_back(key);
        return handleKeys;
    }
    void OnTimer(uintptr_t id) override { timers.push_back(id); }
    // Keeps just whether a command came along, not the pointer, so a recorded draw stays readable
    // after the command is gone. The answer repeats the full flag: true for the full call, false
    // for the plain one.
    bool DrawCursor(WndCanvas& /*canvas*/, YqColour /*colour*/, const CGePoint& /*point*/, const WndPixel& /*pixel*/,
                    CBaseCmd* command, bool full) override
    {
        cursorDraws.push_back({command != nullptr, full});
        return full;
    }
    // The answer steers the state machine: a hit leaves the window ready to pick again, while a
    // miss lets it start a box if box selection is on.
    bool PickSelect(const CGeRect& box, bool /*shift*/, bool /*ctrl*/) override
    {
        pickBoxes.push_back(box);
        return pickHits;
    }
    // Stores the box exactly as received, without putting its edges in order, so the tests can
    // check that the caller already did.
    void BoxSelect(const CGeRect& box, bool crossing, bool /*shift*/, bool /*ctrl*/) override
    {
        boxes.push_back({box, crossing});
    }
    // True turns the click into a grip drag, which takes the window out of the selection states
    // until the next click applies it.
    bool GripHitTest(const CGeRect& /*box*/, bool /*shift*/, bool /*ctrl*/) override { return gripHits; }
    void GripApply(const CGePoint& /*point*/, bool /*shift*/, bool /*ctrl*/) override { ++gripApplies; }
    bool OsnapMenu(int32_t /*x*/, int32_t /*y*/) override
    {
        ++osnapMenus;
        return handleOsnapMenu;
    }
    // Logs each id that is asked about, refused or not. An empty log therefore proves that the
    // handler gave up before it came to the permission question.
    bool CanExecute(int32_t id) override
    {
        asked.push_back(id);
        return allow;
    }

    struct CursorDraw {
        bool withCommand;
        bool full;
    };
    struct Box {
        CGeRect box;
        bool crossing;
    };

    // Empty means that this window does not snap. A value is handed out for whatever point comes
    // in, so an expected result does not depend on the clicked pixel.
    std::optional<CGePoint> snapTo;
    bool handleDown = false;
    bool handleKeys = false;
    bool pickHits = false;
    bool gripHits = false;
    bool handleOsnapMenu = false;
    bool allow = true;

    // The logs below grow for as long as the window lives. A test that reuses one window over
    // several cases has to clear the log it counts, or build a new window.
    std::vector<bool> snapClicks;
    std::vector<CGePoint> moves;
    std::vector<CGePoint> downs;
    int32_t rightDowns = 0;
    std::vector<uint32_t> keys;
    std::vector<uintptr_t> timers;
    std::vector<CursorDraw> cursorDraws;
    std::vector<CGeRect> pickBoxes;
    std::vector<Box> boxes;
    int32_t gripApplies = 0;
    int32_t osnapMenus = 0;
    std::vector<int32_t> asked;
};

// A command that remembers its clicks, rubber bands and snaps.
class InputTestCommand : public CBaseCmd {
public:
    explicit InputTestCommand(CBaseWnd* ownerWindow) : CBaseCmd(20001, ownerWindow, u"TESTCMD", u"TESTCMD_KEY") {}

    void OnLButtonDown(const CGePoint& point, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/) override
    {
        clicks.push_back(point);
    }
    void OnLButtonUp(const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/) override
    {
        ++releases;
    }
    // Folds Shift and Ctrl into one flag, overwritten by each click, since the test that reads it
    // needs to know just whether either of them got through.
    void OnRButtonDown(const CGePoint& point, const WndPixel& /*pixel*/, bool shift, bool ctrl) override
    {
        rightDowns.push_back(point);
        rightModifiers = shift || ctrl;
    }
    void OnMouseMove(WndCanvas& /*canvas*/, const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/,
                     bool /*ctrl*/, YqColour /*colour*/) override
    {
        ++rubberBands;
    }
    // Asked before the window's own SnapPoint. Returning false passes the question on to the
    // window, and returning true ends it here.
    bool OnSnap(const CGePoint& /*in*/, CGePoint& out, bool click) override
    {
        snapClicks.push_back(click);
        if (!snapTo)
            return false;
        out = *snapTo;
        return true;
    }

    // Independent of the window's snapTo, so a test can give the two different points and see from
    // the result which one was used.
    std::optional<CGePoint> snapTo;
    std::vector<CGePoint> clicks;
    int32_t releases = 0;
    std::vector<CGePoint> rightDowns;
    bool rightModifiers = false;
    int32_t rubberBands = 0;
    std::vector<bool> snapClicks;
};

class InputFixture : public WindowFixture {
protected:
    // The history tag is shared by all windows and would carry over from earlier work, so it is
    // cleared before the first view change. The focus is needed because keys and cursor moves do
    // nothing without it.
    InputFixture()
    {
        wndState().zoomHistoryTag = 0;
        window = std::make_unique<InputTestWindow>();
        window->OnSetFocus();
    }
    // Commands are locals of the test body and are gone by the time this runs, also after a failed
    // assertion. Taking the pointer out here keeps the window, which is destroyed afterwards, from
    // holding a dangling one.
    ~InputFixture() override
    {
        CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
    }

    // Puts the command in place directly and leaves the selection states, which is how a window
    // stands while a command runs. Just the address is stored, so the caller must clear it before
    // the command goes out of scope.
    void RunCommand(InputTestCommand& command)
    {
        CBaseWndTestAccess::StoreCurrentCmd(*window, &command);
        window->StopSelecting();
    }
    bool SamePoint(const CGePoint& a, const CGePoint& b) const
    {
        return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
    }

    std::unique_ptr<InputTestWindow> window;
};

// One step of a mouse script: a button going down or up at a pixel.
struct MouseStep {
    bool down;
    int32_t x;
    int32_t y;
};

// One row sets the options and the scripted answers, plays the steps and lists what must hold at
// the end. The boxes field counts box selections; the small boxes used for picking are not
// included.
struct SelectionCase {
    const char* name;
    bool selectEnabled;
    bool pickByRect;
    bool pickDrag;
    bool pickHits;
    bool gripHits;
    std::vector<MouseStep> steps;
    int32_t finalState;
    size_t boxes;
    bool crossing; // of the last box
    int32_t gripApplies;
    bool panning;
};

// Direction is judged from the first corner at x 100: ending at 150 gives a window box, ending at
// 50 a crossing box, and ending at exactly 100 is crossing as well. A drag is measured by its
// horizontal distance: releasing at (102, 140) is 2 pixels and selects nothing despite the 40
// pixels down, while (97, 100) is 3 pixels and selects.
TEST_F(InputFixture, ClicksAndDragsMoveTheSelectionStatesAsTheOptionsSay)
{
    const SelectionCase cases[] = {
        {"a pick that hits stays ready to pick", true, true, false, true, false, {{true, 100, 100}, {false, 100, 100}},
         kWndSelectPick, 0, false, 0, false},
        {"a miss starts a box", true, true, false, false, false, {{true, 100, 100}, {false, 100, 100}},
         kWndSelectBox, 0, false, 0, false},
        {"a miss without box selection starts nothing", true, false, false, false, false,
         {{true, 100, 100}, {false, 100, 100}}, kWndSelectPick, 0, false, 0, false},
        {"the second click closes a window box to the right", true, true, false, false, false,
         {{true, 100, 100}, {false, 100, 100}, {true, 150, 130}, {false, 150, 130}}, kWndSelectPick, 1, false, 0,
         false},
        {"the second click closes a crossing box to the left", true, true, false, false, false,
         {{true, 100, 100}, {false, 100, 100}, {true, 50, 130}, {false, 50, 130}}, kWndSelectPick, 1, true, 0, false},
        {"a second click straight below the anchor is crossing", true, true, false, false, false,
         {{true, 100, 100}, {false, 100, 100}, {true, 100, 160}, {false, 100, 160}}, kWndSelectPick, 1, true, 0,
         false},
        {"a drag to the left closes a crossing box on release", true, true, true, false, false,
         {{true, 100, 100}, {false, 60, 120}}, kWndSelectPick, 1, true, 0, false},
        {"a drag to the right closes a window box on release", true, true, true, false, false,
         {{true, 100, 100}, {false, 140, 120}}, kWndSelectPick, 1, false, 0, false},
        {"a drag of two pixels selects nothing", true, true, true, false, false, {{true, 100, 100}, {false, 102, 140}},
         kWndSelectPick, 0, false, 0, false},
        {"a drag of three pixels selects", true, true, true, false, false, {{true, 100, 100}, {false, 97, 100}},
         kWndSelectPick, 1, true, 0, false},
        {"a grip hit leaves the selection states", true, true, false, false, true,
         {{true, 100, 100}, {false, 100, 100}}, kWndSelectNone, 0, false, 0, false},
        {"the next click applies the grip drag and picks again", true, true, false, false, true,
         {{true, 100, 100}, {false, 100, 100}, {true, 180, 40}, {false, 180, 40}}, kWndSelectPick, 0, false, 1,
         false},
        {"with selection off the left button pans while held", false, true, false, false, false, {{true, 100, 100}},
         kWndSelectNone, 0, false, 0, true},
        {"with selection off the release ends the pan", false, true, false, false, false,
         {{true, 100, 100}, {false, 100, 100}}, kWndSelectNone, 0, false, 0, false},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Selection state, grip drag and recorded boxes all live in the window, so each row starts
        // with a new one.
        window = std::make_unique<InputTestWindow>();
        // These two options are process-wide, not part of the window, so every row writes both and
        // none inherits a value from the row before.
        wndState().pickByRect = c.pickByRect;
        wndState().pickDrag = c.pickDrag;
        window->SetSelectEnabled(c.selectEnabled);
        window->pickHits = c.pickHits;
        window->gripHits = c.gripHits;
        // Must follow SetSelectEnabled: gaining the focus is what puts the window into the pick
        // state, and it does so according to that switch.
        window->OnSetFocus();
        for (const MouseStep& s : c.steps) {
            if (s.down)
                window->WmLButtonDown(0, s.x, s.y);
            else
                window->WmLButtonUp(0, s.x, s.y);
        }
        EXPECT_EQ(window->SelectState(), c.finalState);
        // Asserted rather than expected, because a wrong count could leave the vector empty and
        // the call to back below would then be undefined.
        ASSERT_EQ(window->boxes.size(), c.boxes);
        if (c.boxes) {
            const CGeRect& box = window->boxes.back().box;
            EXPECT_EQ(window->boxes.back().crossing, c.crossing);
            // The corners must come out in order whichever way the mouse went. Going from pixel
            // 100 to 50 ends left of the start, yet left may not exceed right.
            EXPECT_LE(box.left, box.right);
            EXPECT_LE(box.bottom, box.top);
        }
        EXPECT_EQ(window->gripApplies, c.gripApplies);
        // A grip drag lasts from the hit until it is applied. In the two-click row the hit test
        // would still answer true on the second click, but that click applies the drag and ends it
        // instead of starting another.
        EXPECT_EQ(window->GripDrag(), c.gripHits && c.gripApplies == 0);
        EXPECT_EQ(window->Panning(), c.panning);
        // The mouse is captured for a pan and for nothing else here: an open selection box or a
        // grip drag leaves it free.
        EXPECT_EQ(platform->captured, c.panning ? window->view : nullptr);
    }
}

// The size is measured from the clicked point to each edge, not across the box. With size 4 the
// box reaches 4 pixels to each side and is 8 pixels wide.
TEST_F(InputFixture, ThePickBoxIsThePickSizeInPixelsAroundTheClickedPoint)
{
    for (const int32_t size : {2, 4, 15}) {
        SCOPED_TRACE(size);
        wndState().pickBoxSize = size;
        // A click picks in the pick state alone. The scripted pick misses, which may leave a box
        // open, so the state is set again before each size.
        window->StartPicking();
        window->pickBoxes.clear();
        window->WmLButtonDown(0, 120, 80);
        ASSERT_EQ(window->pickBoxes.size(), 1u);
        // No snap point is set, so the click stays at the plain position of its pixel and the
        // expected centre can be computed from the same transform.
        const CGePoint at = window->PixelToDrw(120, 80);
        const CGeRect& box = window->pickBoxes[0];
        const double half = size * window->View().pixelSize;
        EXPECT_NEAR(box.left, at.x - half, 1e-9);
        EXPECT_NEAR(box.right, at.x + half, 1e-9);
        EXPECT_NEAR(box.bottom, at.y - half, 1e-9);
        EXPECT_NEAR(box.top, at.y + half, 1e-9);
        window->WmLButtonUp(0, 120, 80);
        window->StartPicking();
    }
}

// The offsets are pixels from the first click at (200, 150); passedOn says whether the second
// click still counts.
struct RepeatCase {
    const char* name;
    int32_t dx;
    int32_t dy;
    bool passedOn;
};

// The two offsets are not added up: (1, 1) is still taken for a repeat, while (-2, 0) and (0, -2)
// are far enough.
TEST_F(InputFixture, ARunningCommandGetsASecondClickOnlyTwoPixelsOrMoreAway)
{
    const RepeatCase cases[] = {
        {"the same pixel", 0, 0, false},
        {"one pixel right", 1, 0, false},
        {"one pixel down", 0, 1, false},
        {"one pixel diagonally", 1, 1, false},
        {"two pixels left", -2, 0, true},
        {"two pixels up", 0, -2, true},
        {"far away", 50, 70, true},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row left its last pick close to (200, 150), so without this the first click
        // of the next row could be swallowed as a repeat.
        window->ResetLastPick();
        InputTestCommand command(window.get());
        RunCommand(command);
        window->downs.clear();
        window->WmLButtonDown(0, 200, 150);
        ASSERT_EQ(command.clicks.size(), 1u) << "the first click always counts";
        window->WmLButtonDown(0, 200 + c.dx, 150 + c.dy);
        EXPECT_EQ(command.clicks.size(), c.passedOn ? 2u : 1u);
        EXPECT_EQ(window->downs.size(), c.passedOn ? 2u : 1u) << "the window hears the clicks the command hears";
        // The last pick moves on even when the click was held back. After clicks at 200 and 201, a
        // third one is measured from 201, not from 200.
        EXPECT_EQ(window->LastPickPixel().x, 200 + c.dx);
        EXPECT_EQ(window->LastPickPixel().y, 150 + c.dy);
        EXPECT_TRUE(window->boxes.empty() && window->pickBoxes.empty()) << "no selection while a command runs";
        // The command dies at the end of this pass, so the window must let go of it first.
        CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
    }
}

// The two snap points differ, so the point that reaches the command shows who supplied it. First
// the command declines and the window's (7, 8) is used, then the command's own (60, 20) wins.
TEST_F(InputFixture, AClickIsSnappedByTheCommandFirstAndByTheWindowWhenTheCommandDoesNot)
{
    InputTestCommand command(window.get());
    RunCommand(command);
    window->snapTo = CGePoint{7.0, 8.0};
    window->WmLButtonDown(0, 30, 40);
    ASSERT_EQ(command.clicks.size(), 1u);
    EXPECT_TRUE(SamePoint(command.clicks[0], {7.0, 8.0}));
    EXPECT_EQ(command.snapClicks, std::vector<bool>{true});
    // Each side was asked exactly once and was told that the question came from a click, not from
    // a move.
    EXPECT_EQ(window->snapClicks, std::vector<bool>{true});
    // The stored mouse position is the pixel of the snapped point, not the clicked pixel (30, 40),
    // so later drawing starts from where the point really landed.
    const WndPixel expected = window->DrwToPixel(7.0, 8.0);
    EXPECT_EQ(window->MousePos().x, expected.x);
    EXPECT_EQ(window->MousePos().y, expected.y);

    command.snapTo = CGePoint{60.0, 20.0};
    // Well away from the first click, so the repeated-click threshold lets it through and just the
    // snapping is under test.
    window->WmLButtonDown(0, 300, 200);
    ASSERT_EQ(command.clicks.size(), 2u);
    EXPECT_TRUE(SamePoint(command.clicks[1], {60.0, 20.0}));
    EXPECT_EQ(window->snapClicks.size(), 1u) << "the window is not asked once the command snapped";
}

// Follows one move through the handler: the point is snapped, the result becomes the cursor point
// and the mouse position, the overlay is drawn with the command's rubber band, and the window is
// told last of all the snapped point.
TEST_F(InputFixture, AMouseMoveSnapsDrawsTheOverlayAndTellsTheWindow)
{
    InputTestCommand command(window.get());
    RunCommand(command);
    window->snapTo = CGePoint{12.5, -3.0};
    window->WmMouseMove(kWndMkShift, 150, 100, false);

    // The flag is false for a move, which lets a snap handler tell tracking from the click that
    // fixes a point.
    EXPECT_EQ(command.snapClicks, std::vector<bool>{false});
    EXPECT_EQ(window->snapClicks, std::vector<bool>{false});
    EXPECT_TRUE(SamePoint(window->CursorPoint(), {12.5, -3.0}));
    const WndPixel expected = window->DrwToPixel(12.5, -3.0);
    EXPECT_EQ(window->MousePos().x, expected.x);
    EXPECT_EQ(window->MousePos().y, expected.y);
    ASSERT_EQ(window->moves.size(), 1u);
    EXPECT_TRUE(SamePoint(window->moves[0], {12.5, -3.0}));
    EXPECT_EQ(platform->overlaysShown, 1);
    EXPECT_EQ(command.rubberBands, 1);
    // The cursor is offered twice in a fixed order: first plain and without the command, then in
    // full with it. The window declined the first call, since its answer repeats the full flag.
    ASSERT_EQ(window->cursorDraws.size(), 2u);
    EXPECT_FALSE(window->cursorDraws[0].withCommand || window->cursorDraws[0].full);
    EXPECT_TRUE(window->cursorDraws[1].withCommand && window->cursorDraws[1].full);
    // One request to be told when the mouse leaves goes with the move, and the window counts the
    // mouse as inside from then on.
    EXPECT_EQ(platform->leaveTracks, 1);
    EXPECT_FALSE(window->MouseOutside());
    // The pan anchor keeps the raw pixel (150, 100) although the mouse position was snapped.
    // Panning measures real mouse travel, and a snapped anchor would distort it.
    EXPECT_EQ(window->PanAnchor().x, 150);
    EXPECT_EQ(window->PanAnchor().y, 100);
}

// A rubber band so close to its start would have no visible length. Both later moves are measured
// from the pick at (100, 100), not from each other.
TEST_F(InputFixture, NoRubberBandWithinOnePixelOfTheLastPick)
{
    InputTestCommand command(window.get());
    RunCommand(command);
    window->WmLButtonDown(0, 100, 100);
    // The third value is a running total, not the count for that move: nothing is drawn on the
    // picked pixel, then one band 2 pixels to the right and another 2 pixels above.
    for (const auto& [x, y, drawn] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{
             {100, 100, 0}, {102, 100, 1}, {100, 98, 2}}) {
        window->WmMouseMove(0, x, y, false);
        EXPECT_EQ(command.rubberBands, drawn) << x << "," << y;
    }
}

struct OutsideCase {
    int32_t x;
    int32_t y;
    bool inside;
};

// The first row and column belong to the view, but 400 and 300 are already one past the end. The
// cursor timer test uses a stricter rule, where 0 is outside.
TEST_F(InputFixture, MovesOutsideTheViewAreIgnored)
{
    const OutsideCase cases[] = {{0, 0, true},     {399, 299, true}, {-1, 10, false},
                                 {400, 10, false}, {10, -1, false},  {10, 300, false}};
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // A known position no row uses, so an ignored move can be recognised by the 55 that is
        // still there afterwards.
        CBaseWndTestAccess::StoreMousePos(*window, {55, 66});
        window->moves.clear();
        window->WmMouseMove(0, c.x, c.y, false);
        EXPECT_EQ(window->moves.size(), c.inside ? 1u : 0u);
        EXPECT_EQ(window->MousePos().x, c.inside ? c.x : 55);
    }
}

// The same move is sent twice, differing just in its last argument. With true the cursor shape is
// left alone, with false the arrow is set.
TEST_F(InputFixture, WithoutFocusAMoveShowsTheArrowCursorUnlessItRepaints)
{
    window->OnKillFocus();
    window->SetArrowCursor(&platform->heldKeys); // any address stands for a cursor
    // Focus changes may already have set a cursor, so the count starts from zero here.
    platform->cursorSets = 0;
    window->WmMouseMove(0, 10, 10, true);
    EXPECT_EQ(platform->cursorSets, 0);
    window->WmMouseMove(0, 10, 10, false);
    EXPECT_EQ(platform->cursorSets, 1);
    EXPECT_EQ(platform->cursorShown, window->ArrowCursor());
    // An unfocused window stops at the arrow: neither its own move handler nor the overlay is
    // reached.
    EXPECT_TRUE(window->moves.empty());
    EXPECT_EQ(platform->overlaysShown, 0);
}

// Capture keeps the mouse messages coming when the drag leaves the view, so it must begin with the
// pan and be given back on release, or other windows would get no mouse input.
TEST_F(InputFixture, TheMiddleButtonPansWithTheHandCursorAndCapture)
{
    window->WmMButtonDown(0, 100, 100);
    EXPECT_TRUE(window->Panning());
    EXPECT_EQ(platform->captured, window->view);
    EXPECT_EQ(platform->cursorShown, window->HandCursor());
    window->WmMButtonUp(0, 100, 100);
    EXPECT_FALSE(window->Panning());
    EXPECT_EQ(platform->captured, nullptr);
}

struct PanStepCase {
    int32_t step;
    int32_t dx;
    int32_t dy;
    bool pans;
};

// The mouse has left the step once either offset is greater than it. With step 2, (2, -2) stays
// put and (3, 0) pans; with step 0 a single pixel is enough.
TEST_F(InputFixture, APanMovesTheViewOnlyOnceTheMouseLeftThePanStep)
{
    const PanStepCase cases[] = {
        {0, 0, 0, false}, {0, 1, 0, true},   {2, 2, -2, false}, {2, 3, 0, true},
        {2, 0, -3, true}, {20, 20, 20, false}, {20, -21, 0, true},
    };
    for (const PanStepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " by " << c.dx << "," << c.dy);
        window = std::make_unique<InputTestWindow>();
        window->OnSetFocus();
        wndState().panStep = c.step;
        // With the tag cleared, the pan counts as a new action and must add its own history entry.
        wndState().zoomHistoryTag = 0;
        window->WmMButtonDown(0, 200, 150);
        const CGeRect before = window->View().visible;
        const uint32_t history = window->View().historyCount;
        window->WmMouseMove(0, 200 + c.dx, 150 + c.dy, false);
        const double ps = window->View().pixelSize;
        if (c.pans) {
            // The drawing follows the hand, so the view goes the other way: 3 pixels to the right
            // lower its left edge by 3 pixel sizes.
            EXPECT_NEAR(window->View().visible.left, before.left - c.dx * ps, 1e-9);
            // The sign differs from the line above because pixel rows grow downwards while drawing
            // y grows upwards.
            EXPECT_NEAR(window->View().visible.top, before.top + c.dy * ps, 1e-9);
            EXPECT_EQ(window->View().historyCount, history + 1);
            EXPECT_EQ(wndState().zoomHistoryTag, kWndZoomTagPan);
            EXPECT_EQ(window->PanAnchor().x, 200 + c.dx);
        } else {
            // Compared exactly, since a view that was not touched holds the very same numbers.
            EXPECT_EQ(window->View().visible.left, before.left);
            EXPECT_EQ(window->View().visible.top, before.top);
            EXPECT_EQ(window->View().historyCount, history);
            // The anchor stays where it was until a pan happens, so small moves add up. With step
            // 2, three moves of one pixel each end 3 away from 200 and the view then follows.
            EXPECT_EQ(window->PanAnchor().x, 200);
        }
        EXPECT_TRUE(window->moves.empty()) << "a pan is not a cursor move";
    }
}

// A fixed seed makes the same drags on each run with a given standard library, so a failure can be
// repeated.
TEST_F(InputFixture, PanningFollowsTheMouseAndAWholeDragMakesOneHistoryEntry)
{
    // Property: over random drags, the view moves by the sum of the steps that left the pan step,
    // and the drawing point under the mouse stays under it after every move that panned.
    std::mt19937 random(4711);
    for (int run = 0; run < 40; ++run) {
        window = std::make_unique<InputTestWindow>();
        window->OnSetFocus();
        wndState().zoomHistoryTag = 0;
        const int32_t step = std::uniform_int_distribution<int32_t>(0, kWndPanStepMax)(random);
        wndState().panStep = step;
        std::uniform_int_distribution<int32_t> xs(0, 399);
        std::uniform_int_distribution<int32_t> ys(0, 299);
        // Values in braces are evaluated from left to right, so x is drawn before y and the
        // sequence stays reproducible.
        WndPixel anchor{xs(random), ys(random)};
        window->WmMButtonDown(0, anchor.x, anchor.y);
        // The drawing point first taken hold of. It serves as reference for the whole drag, so an
        // error that builds up over several pans would show.
        const CGePoint grabbed = window->PixelToDrw(anchor.x, anchor.y);
        const uint32_t history = window->View().historyCount;
        for (int move = 0; move < 20; ++move) {
            const WndPixel to{xs(random), ys(random)};
            window->WmMouseMove(0, to.x, to.y, false);
            // The test works out for itself which moves should pan, from its own copy of the
            // anchor, and then holds the window's anchor against it after every move.
            const bool pans = std::abs(to.x - anchor.x) > step || std::abs(to.y - anchor.y) > step;
            if (pans) {
                anchor = to;
                const CGePoint under = window->PixelToDrw(to.x, to.y);
                // Looser than the 1e-9 used for a single pan, because up to 20 pans can each add a
                // little rounding.
                ASSERT_NEAR(under.x, grabbed.x, 1e-6) << "run " << run << " move " << move;
                ASSERT_NEAR(under.y, grabbed.y, 1e-6) << "run " << run << " move " << move;
            }
            ASSERT_EQ(window->PanAnchor().x, anchor.x);
            ASSERT_EQ(window->PanAnchor().y, anchor.y);
        }
        // The first pan pushes an entry and the later ones find the pan tag already set. With a
        // large step it can happen that no move pans at all, so the count may also stay the same.
        EXPECT_LE(window->View().historyCount, history + 1);
        window->WmMButtonUp(0, anchor.x, anchor.y);
    }
}

// The position is in screen coordinates, unlike that of the button and move messages, and the
// handler has to convert it.
struct WheelCase {
    const char* name;
    int32_t delta;
    int32_t screenX;
    int32_t screenY;
    double scale; // of the pixel size; 1 when nothing zooms
};

// The view's corner lies at screen (1000, 500), so (1100, 550) is view pixel (100, 50). Screen x
// 999 becomes -1 and screen y 800 becomes 300, each one pixel outside. Just the sign of the delta
// matters: 1 and 1200 zoom in equally, and 0 falls on the zoom-out side.
TEST_F(InputFixture, EachWheelMessageIsOneZoomStepAboutThePointUnderTheCursor)
{
    // Zooming in makes a pixel cover less of the drawing, so the pixel size is divided by the
    // factor.
    const double in = 1.0 / kWndZoomFactorStart;
    const WheelCase cases[] = {
        {"one notch forward", 120, 1100, 550, in},
        {"a fast turn is still one step", 1200, 1100, 550, in},
        {"the smallest forward delta", 1, 1100, 550, in},
        {"backward", -120, 1100, 550, kWndZoomFactorStart},
        {"a zero delta zooms out", 0, 1100, 550, kWndZoomFactorStart},
        {"left of the view", 120, 999, 550, 1.0},
        {"below the view", 120, 1100, 800, 1.0},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The new window is not given the focus, so these rows also show that the wheel works
        // without it.
        window = std::make_unique<InputTestWindow>();
        wndState().zoomHistoryTag = 0;
        platform->screenOffsetX = 1000;
        platform->screenOffsetY = 500;
        const double before = window->View().pixelSize;
        // Taken before the zoom and looked up again at the same pixel afterwards; the two must
        // agree for the zoom to be about the cursor.
        const CGePoint under = window->PixelToDrw(c.screenX - 1000, c.screenY - 500);
        window->WmMouseWheel(c.delta, c.screenX, c.screenY);
        // This holds for the rows outside the view too, where nothing zooms but the entry is still
        // made.
        EXPECT_EQ(window->View().historyCount, 1u) << "every wheel message pushes the history";
        EXPECT_EQ(wndState().zoomHistoryTag, kWndZoomTagWheel);
        EXPECT_NEAR(window->View().pixelSize / before, c.scale, 1e-9);
        if (c.scale != 1.0) {
            const CGePoint after = window->PixelToDrw(c.screenX - 1000, c.screenY - 500);
            // The point may drift by up to two pixels of the new size, so the zoom is about the
            // cursor to within pixels, not exactly.
            EXPECT_NEAR(after.x, under.x, 2 * window->View().pixelSize);
            EXPECT_NEAR(after.y, under.y, 2 * window->View().pixelSize);
        }
    }
}

struct KeyCase {
    const char* name;
    uint32_t key;
    int32_t id;
    bool allowed;
    double dxWidths;  // view moves by this part of the visible width
    double dyHeights; // and of the visible height
    double scale;     // of the pixel size
};

// The view moves in the direction of the arrow: Up raises its centre by the pan fraction of its
// height. The refused rows still ask for permission, but then change nothing and leave no history
// entry.
TEST_F(InputFixture, ArrowAndKeypadKeysChangeTheViewWhenTheWindowAllowsIt)
{
    const double part = kWndPanFractionStart;
    const KeyCase cases[] = {
        {"left", kWndVkLeft, CAD_CMD_PAN_LEFT, true, -part, 0, 1},
        {"right", kWndVkRight, CAD_CMD_PAN_RIGHT, true, part, 0, 1},
        {"up", kWndVkUp, CAD_CMD_PAN_UP, true, 0, part, 1},
        {"down", kWndVkDown, CAD_CMD_PAN_DOWN, true, 0, -part, 1},
        {"plus", kWndVkAdd, CAD_CMD_ZOOM_IN, true, 0, 0, 1.0 / kWndZoomFactorStart},
        {"minus", kWndVkSubtract, CAD_CMD_ZOOM_OUT, true, 0, 0, kWndZoomFactorStart},
        {"left refused", kWndVkLeft, CAD_CMD_PAN_LEFT, false, 0, 0, 1},
        {"plus refused", kWndVkAdd, CAD_CMD_ZOOM_IN, false, 0, 0, 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_unique<InputTestWindow>();
        window->OnSetFocus();
        window->allow = c.allowed;
        const CGeRect before = window->View().visible;
        const double width = before.right - before.left;
        const double height = before.top - before.bottom;
        const double pixelSize = window->View().pixelSize;
        window->WmKeyDown(c.key, 0);
        // Exactly one question with the id of the matching menu command, so a key is allowed or
        // refused together with that command.
        EXPECT_EQ(window->asked, std::vector<int32_t>{c.id});
        EXPECT_EQ(window->keys, std::vector<uint32_t>{c.key}) << "the window's own keys come first";
        EXPECT_NEAR(window->View().pixelSize / pixelSize, c.scale, 1e-9);
        // Centres are compared instead of edges, because a zoom moves the edges while its centre
        // stays. One check thus serves panning and zooming alike.
        const double cx =
            (window->View().visible.left + window->View().visible.right) / 2 - (before.left + before.right) / 2;
        const double cy =
            (window->View().visible.top + window->View().visible.bottom) / 2 - (before.top + before.bottom) / 2;
        EXPECT_NEAR(cx, c.dxWidths * width, 1e-9);
        EXPECT_NEAR(cy, c.dyHeights * height, 1e-9);
        EXPECT_EQ(window->View().historyCount, c.allowed ? 1u : 0u);
    }
}

// The window was built before the fraction is changed and still pans by half its width, so the
// value is read when the key arrives and not kept in the window.
TEST_F(InputFixture, ThePanFractionOfTheArrowKeysIsProcessWide)
{
    wndState().panFraction = 0.5;
    const double left = window->View().visible.left;
    const double width = window->View().visible.right - window->View().visible.left;
    window->WmKeyDown(kWndVkRight, 0);
    EXPECT_NEAR(window->View().visible.left - left, 0.5 * width, 1e-9);
}

// Each row switches on one reason for refusing and leaves the others out.
struct KeyRefusalCase {
    const char* name;
    bool focus;
    bool windowTakesKey;
    bool preview;
};

TEST_F(InputFixture, ViewKeysDoNothingWithoutFocusOrWhenTheWindowTookThemOrInPrintPreview)
{
    const KeyRefusalCase cases[] = {
        {"no focus", false, false, false},
        {"taken by the window", true, true, false},
        {"print preview", true, false, true},
    };
    for (const KeyRefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_unique<InputTestWindow>();
        if (c.focus)
            window->OnSetFocus();
        window->handleKeys = c.windowTakesKey;
        if (c.preview)
            window->StartPrintPreview();
        const CGeRect before = window->View().visible;
        // A zoom key between two pan keys, so both kinds of view change are covered.
        for (const uint32_t key : {kWndVkLeft, kWndVkAdd, kWndVkDown})
            window->WmKeyDown(key, 0);
        // The refusal comes before CanExecute is asked. When the window took the key itself, no
        // permission is sought for a command that will not run.
        EXPECT_TRUE(window->asked.empty());
        EXPECT_EQ(window->View().visible.left, before.left);
        EXPECT_EQ(window->View().visible.top, before.top);
        EXPECT_EQ(window->View().historyCount, 0u);
    }
}

TEST_F(InputFixture, SpaceActsAsTheRightButtonOfTheRunningCommand)
{
    InputTestCommand command(window.get());
    RunCommand(command);
    // Both modifiers are held down on purpose: a handler that passed on the real key state would
    // be caught by the check on rightModifiers.
    platform->heldKeys = {kWndVkShift, kWndVkControl};
    // A key message carries no position, so the click is reported at the current cursor point,
    // which is set here.
    window->MoveCursorTo({3.0, 4.0});
    window->WmKeyDown(kWndVkSpace, 0);
    ASSERT_EQ(command.rightDowns.size(), 1u);
    EXPECT_TRUE(SamePoint(command.rightDowns[0], {3.0, 4.0}));
    EXPECT_FALSE(command.rightModifiers) << "Space is a right click without Shift and Ctrl";
    // The command used up the Space, so the window's own key handler does not see it.
    EXPECT_TRUE(window->keys.empty());

    CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
    window->WmKeyDown(kWndVkSpace, 0);
    EXPECT_EQ(window->keys, std::vector<uint32_t>{kWndVkSpace}) << "with no command Space is an ordinary key";
}

// Esc raises the command's stop flag. The command lives on the test's stack, so the flag can be
// read after the handler returns.
TEST_F(InputFixture, EscStopsTheRunningCommand)
{
    InputTestCommand command(window.get());
    RunCommand(command);
    window->WmKeyDown(kWndVkEscape, 0);
    EXPECT_TRUE(command.stop);
}

// The dialogs field counts how often the dialog was opened, and windowHearsTab says whether the
// key went on to the window's own handler.
struct TabCase {
    const char* name;
    bool command;
    bool lastPoint;
    bool confirmed;
    size_t dialogs;
    bool windowHearsTab;
};

// With a command running, Tab belongs to the value dialog and is used up even when the user
// cancels. Without one, a cancelled dialog lets the key through. A last point rules the dialog
// out, command or not being no matter for the key: it reaches the window.
TEST_F(InputFixture, TabAsksForAValueOrACommandNameAndOtherwiseGoesOnAsAKey)
{
    const TabCase cases[] = {
        {"a command's value", true, false, true, 1, false},
        {"a command's value cancelled", true, false, false, 1, false},
        {"a command name cancelled", false, false, false, 1, true},
        {"with a last point no dialog", false, true, true, 0, true},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_unique<InputTestWindow>();
        window->OnSetFocus();
        CBaseWndTestAccess::StoreMousePos(*window, {40, 50});
        // The text is set without spaces below but is expected back with one on each side, which
        // is how the dialog's title receives it.
        const std::u16string cursorText = u" Radius ";
        window->SetCursorText(u"Radius");
        struct Asked {
            int32_t x;
            int32_t y;
            std::u16string title;
        };
        std::vector<Asked> asked;
        wndDialogs().Register<WndTypedValueRecord>(kWndTypedValueDialog, [&](CBaseWnd&, WndTypedValueRecord& r) {
            asked.push_back({r.x, r.y, r.title});
            // Longer than the limit, so the size check below shows that the text is cut before the
            // command gets it.
            r.text = std::u16string(400, u'5');
            return c.confirmed ? kIdOk : 0;
        });
        // Adds a log of typed texts to the recording command. It is a local of the loop, so each
        // row starts with an empty log.
        class TextCommand : public InputTestCommand {
        public:
            using InputTestCommand::InputTestCommand;
            void OnText(std::u16string_view text) override { texts.emplace_back(text); }
            std::vector<std::u16string> texts;
        } command(window.get());
        if (c.command)
            RunCommand(command);
        if (c.lastPoint) {
            const CGePoint base{1.0, 2.0};
            window->SetLastPoint(&base);
        }
        window->WmKeyDown(kWndVkTab, 0);
        ASSERT_EQ(asked.size(), c.dialogs);
        if (c.dialogs) {
            // With a command the dialog opens 10 pixels right of and below the mouse at (40, 50),
            // so at (50, 60); for a command name it opens at the fixed place (10, 10).
            EXPECT_EQ(asked[0].x, c.command ? 50 : 10);
            EXPECT_EQ(asked[0].y, c.command ? 60 : 10);
            EXPECT_EQ(asked[0].title, c.command ? cursorText : std::u16string(yqLangText(u"CMD_BYTAB")));
        }
        // The typed text needs both a command to receive it and an OK. In the other rows nothing
        // may arrive.
        const bool passed = c.command && c.confirmed;
        ASSERT_EQ(command.texts.size(), passed ? 1u : 0u);
        if (passed) {
            EXPECT_EQ(command.texts[0].size(), kWndTypedValueMax);
        }
        EXPECT_EQ(window->keys.size(), c.windowHearsTab ? 1u : 0u);
        CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
        wndDialogs().Remove(kWndTypedValueDialog);
    }
}

// Nobody answers the request here, and the result is that of the cancelled command name: Tab goes
// on to the window as an ordinary key.
TEST_F(InputFixture, WithoutADialogTabCountsAsCancelled)
{
    wndDialogs().Remove(kWndTypedValueDialog);
    window->WmKeyDown(kWndVkTab, 0);
    EXPECT_EQ(window->keys, std::vector<uint32_t>{kWndVkTab});
}

// The stored value is where the bar stood before the message, and position is what the message
// brings along.
struct ScrollCase {
    const char* name;
    bool vertical;
    int32_t code;
    int32_t stored;
    int32_t position;
    int32_t pixels; // the view moves right (or down) by this many pixels
};

// Thumb codes move by the difference: 130 against a stored 100 gives 30 pixels. Line and page
// codes move by fixed amounts, and the 5000 in their rows would show if the position were used.
// The bar not under test is set to 7777, so reading the wrong one would give a huge move.
TEST_F(InputFixture, AScrollThumbMovesTheViewByItsChangeFromTheStoredPosition)
{
    const ScrollCase cases[] = {
        {"thumb right", false, kWndScrollThumbPosition, 100, 130, 30},
        {"thumb track left", false, kWndScrollThumbTrack, 100, 90, -10},
        {"thumb down", true, kWndScrollThumbPosition, 40, 45, 5},
        {"thumb where it was", true, kWndScrollThumbTrack, 40, 40, 0},
        {"line right ignores the position", false, 1, 100, 5000, kWndScrollLine},
        {"page up ignores the position", true, 2, 0, 5000, -kWndScrollPage},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_unique<InputTestWindow>();
        wndState().zoomHistoryTag = 0;
        (c.vertical ? window->scrollY : window->scrollX) = c.stored;
        (c.vertical ? window->scrollX : window->scrollY) = 7777;
        const CGeRect before = window->View().visible;
        if (c.vertical)
            window->WmVScroll(c.code, c.position);
        else
            window->WmHScroll(c.code, c.position);
        const double ps = window->View().pixelSize;
        EXPECT_NEAR(window->View().visible.left - before.left, c.vertical ? 0.0 : c.pixels * ps, 1e-9);
        // Scrolling down lowers the top edge in the drawing, so the old top minus the new one is
        // positive.
        EXPECT_NEAR(before.top - window->View().visible.top, c.vertical ? c.pixels * ps : 0.0, 1e-9);
        // Each direction has a tag of its own, so scrolling across and then down counts as two
        // actions in the history.
        EXPECT_EQ(wndState().zoomHistoryTag, c.vertical ? kWndZoomTagVScroll : kWndZoomTagHScroll);
    }
}

// The change from the smallest to the largest 32-bit value is 4294967295, which does not fit the
// type of its operands, so it must be computed in something wider. The test asks for a finite view
// and not for a particular place.
TEST_F(InputFixture, AnExtremeThumbPositionNeitherOverflowsNorLeavesTheViewUnusable)
{
    window->scrollX = std::numeric_limits<int32_t>::min();
    window->WmHScroll(kWndScrollThumbPosition, std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(std::isfinite(window->View().visible.left));
    EXPECT_TRUE(std::isfinite(window->View().pixelSize));
}

TEST_F(InputFixture, AThumbOfHalvedBarsMovesTheViewByWholePixels)
{
    // Bars halved three times: a thumb moved by 10 of their units moved by 80 pixels.
    const struct {
        bool vertical;
        int32_t halvings;
        int32_t units;
    } cases[] = {{false, 3, 10}, {true, 3, 10}, {false, 0, 10}, {true, 16, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.halvings);
        window = std::make_unique<InputTestWindow>();
        WndScrollValues& bar = c.vertical ? window->vScrollValues : window->hScrollValues;
        bar.halvings = c.halvings;
        (c.vertical ? window->scrollY : window->scrollX) = 1000;
        const CGeRect before = window->View().visible;
        // One bar unit stands for two to the power of halvings pixels. With 16 halvings, -2 units
        // are -131072 pixels; with none, units and pixels are the same.
        const double pixels = std::ldexp(static_cast<double>(c.units), c.halvings);
        if (c.vertical)
            window->WmVScroll(kWndScrollThumbPosition, 1000 + c.units);
        else
            window->WmHScroll(kWndScrollThumbPosition, 1000 + c.units);
        const double ps = window->View().pixelSize;
        // The tolerance is wider than in the other scroll test because the moves are far longer,
        // and so is their rounding.
        EXPECT_NEAR(window->View().visible.left - before.left, c.vertical ? 0.0 : pixels * ps, 1e-6);
        EXPECT_NEAR(before.top - window->View().visible.top, c.vertical ? pixels * ps : 0.0, 1e-6);
    }
}

struct CursorWaitCase {
    const char* name;
    int32_t x;
    int32_t y;
    bool inside;
};

// Here 0 counts as outside on both axes while 399 and 299 are inside, so the cursor has to be past
// the top and left edges. The event must be raised once, when that is first seen.
TEST_F(InputFixture, TheCommandTimerRaisesTheCursorEventOnceTheCursorIsStrictlyInside)
{
    Listen(kEventCmdInWnd);
    const CursorWaitCase cases[] = {
        {"off the window", -50, 40, false},  {"on the left edge", 0, 40, false}, {"on the top edge", 40, 0, false},
        {"past the right", 400, 40, false},  {"past the bottom", 40, 300, false}, {"inside", 1, 1, true},
        {"inside at the far corner", 399, 299, true},
    };
    for (const CursorWaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The listener is registered once for all rows, so the log has to be emptied for each.
        eventLog().seen.clear();
        platform->screenOffsetX = 1000;
        platform->screenOffsetY = 500;
        platform->cursorScreen = {1000 + c.x, 500 + c.y};
        // Started by hand, so that the check below can see whether the handler stopped it.
        ASSERT_TRUE(platform->StartTimer(window->view, kWndTimerCmdInWnd, kWndTimerCmdInWndMs));
        // The timer counts as handled in either case; whether the cursor has arrived shows in the
        // event and in the timer's state.
        EXPECT_TRUE(window->WmTimer(kWndTimerCmdInWnd));
        // The timer keeps running while the cursor is elsewhere and is stopped once it is inside,
        // or the event would be raised again on the next tick.
        EXPECT_EQ(platform->TimerRunning(window->view, kWndTimerCmdInWnd), !c.inside);
        ASSERT_EQ(Seen().size(), c.inside ? 1u : 0u);
        if (c.inside) {
            EXPECT_EQ(Seen()[0].kind, kEventCmdInWnd);
            EXPECT_EQ(Seen()[0].payload.window, window->Handle());
        }
        // Rows with the cursor outside leave the timer running, and it must not reach into the
        // next row.
        platform->StopTimer(window->view, kWndTimerCmdInWnd);
    }
    EXPECT_TRUE(window->timers.empty());
}

// All three ids are reported as handled, but the preview timer is dealt with before the window's
// own OnTimer and so is missing from the log.
TEST_F(InputFixture, OtherTimersGoToTheWindow)
{
    EXPECT_TRUE(window->WmTimer(kWndTimerPreview));
    EXPECT_TRUE(window->WmTimer(kWndTimerXrefs));
    EXPECT_TRUE(window->WmTimer(77));
    EXPECT_EQ(window->timers, (std::vector<uintptr_t>{kWndTimerXrefs, 77}));
}

struct FocusCase {
    bool selectEnabled;
    bool command;
    int32_t state;
};

// Picking starts on focus when selection is on and no command runs; either obstacle alone leaves
// the state at none. Losing the focus ends in none whatever the state was before.
TEST_F(InputFixture, FocusSetsTheSelectionStateAndTheEnginesFocusedWindow)
{
    const FocusCase cases[] = {
        {true, false, kWndSelectPick}, {false, false, kWndSelectNone}, {true, true, kWndSelectNone}};
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selectEnabled << c.command);
        window = std::make_unique<InputTestWindow>();
        window->SetSelectEnabled(c.selectEnabled);
        InputTestCommand command(window.get());
        if (c.command)
            RunCommand(command);
        window->OnSetFocus();
        EXPECT_TRUE(window->Focused());
        EXPECT_EQ(window->SelectState(), c.state);
        EXPECT_EQ(dbEventState().focusWindow, window->Handle());
        window->OnKillFocus();
        EXPECT_FALSE(window->Focused());
        EXPECT_EQ(window->SelectState(), kWndSelectNone);
        // Zero stands for no focused window.
        EXPECT_EQ(dbEventState().focusWindow, 0u);
        CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
    }
}

// The other window gains the focus before this one hears that it lost it. Clearing the engine's
// entry is therefore allowed just while it still names the window that is losing the focus.
TEST_F(InputFixture, LosingTheFocusKeepsAnotherWindowFocused)
{
    auto other = std::make_unique<InputTestWindow>();
    other->OnSetFocus();
    window->OnKillFocus();
    EXPECT_EQ(dbEventState().focusWindow, other->Handle());
}

// The flag works once: the first click uses it up and the second, at the same pixel, comes
// through.
TEST_F(InputFixture, TheClickThatPicksAPopupMenuItemIsSwallowed)
{
    window->IgnoreNextClick();
    window->WmLButtonDown(0, 100, 100);
    EXPECT_FALSE(window->NextClickIgnored());
    EXPECT_TRUE(window->downs.empty());
    // The swallowed click is not recorded as a pick, so it cannot make the next one look like a
    // repeat.
    EXPECT_EQ(window->LastPickPixel().x, kWndNoPickPixel);
    window->WmLButtonDown(0, 100, 100);
    EXPECT_EQ(window->downs.size(), 1u);
}

struct RightCase {
    const char* name;
    uint32_t flags;
    bool osnapMenu;
    bool menuTakesIt;
    bool command;
    int32_t menus;
    bool reachesCommand;
    bool reachesWindow;
};

// With Shift the snap menu is offered the click first, provided it is switched on. If it takes the
// click, neither the command nor the window hears of it. With the menu off, a Shift click goes the
// same way as a plain one.
TEST_F(InputFixture, ShiftRightClickOpensTheSnapMenuElseTheCommandOrTheWindowHearsIt)
{
    const RightCase cases[] = {
        {"plain, no command", 0, true, false, false, 0, false, true},
        {"plain, command", 0, true, false, true, 0, true, false},
        {"shift, menu taken", kWndMkShift, true, true, true, 1, false, false},
        {"shift, menu not taken", kWndMkShift, true, false, false, 1, false, true},
        {"shift, menu switched off", kWndMkShift, false, true, true, 0, true, false},
    };
    for (const RightCase& c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_unique<InputTestWindow>();
        window->SetOsnapMenuEnabled(c.osnapMenu);
        window->handleOsnapMenu = c.menuTakesIt;
        InputTestCommand command(window.get());
        if (c.command)
            RunCommand(command);
        window->WmRButtonDown(c.flags, 60, 70);
        EXPECT_EQ(window->osnapMenus, c.menus);
        EXPECT_EQ(command.rightDowns.size(), c.reachesCommand ? 1u : 0u);
        EXPECT_EQ(window->rightDowns, c.reachesWindow ? 1 : 0);
        CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
    }
}

// The double click is a view gesture just while selection is off. The second one must bring back
// the earlier pixel size and not enlarge further.
TEST_F(InputFixture, ADoubleClickWithSelectionOffTogglesTheMagnifier)
{
    window->SetSelectEnabled(false);
    const double pixelSize = window->View().pixelSize;
    window->WmLButtonDblClk(0, 200, 150);
    EXPECT_TRUE(window->View().magnifierOn);
    EXPECT_NEAR(window->View().pixelSize, pixelSize / kWndDblClkMagnifier, 1e-12);
    window->WmLButtonDblClk(0, 200, 150);
    EXPECT_FALSE(window->View().magnifierOn);
    EXPECT_NEAR(window->View().pixelSize, pixelSize, 1e-12);

    window->SetSelectEnabled(true);
    window->WmLButtonDblClk(0, 200, 150);
    EXPECT_FALSE(window->View().magnifierOn);
}

// A command is running and the fixture gave the window the focus, so the messages below would have
// effects if the window were not frozen.
TEST_F(InputFixture, AFrozenWindowTakesNoInput)
{
    InputTestCommand command(window.get());
    RunCommand(command);
    window->Freeze(true);
    platform->screenOffsetX = 0;
    // Taken after freezing, so the comparison at the end covers the messages alone.
    const CGeRect before = window->View().visible;
    const double pixelSize = window->View().pixelSize;
    Listen(kEventCmdInWnd);
    // The cursor is put at a place inside the view, so that the missing event is due to the freeze
    // and not to where the mouse is.
    platform->cursorScreen = {100, 100};

    window->WmLButtonDown(0, 100, 100);
    window->WmLButtonUp(0, 100, 100);
    window->WmRButtonDown(0, 100, 100);
    window->WmMButtonDown(0, 100, 100);
    window->WmMouseMove(0, 120, 120, false);
    window->WmMouseWheel(120, 100, 100);
    window->ZoomAtCentre(120);
    window->WmKeyDown(kWndVkLeft, 0);
    window->WmKeyDown(kWndVkEscape, 0);
    window->WmKeyDown(kWndVkSpace, 0);
    window->WmHScroll(1, 0);
    // False here, where the same timer gives true on a live window: a frozen window does not count
    // the tick as handled.
    EXPECT_FALSE(window->WmTimer(kWndTimerCmdInWnd));

    EXPECT_TRUE(command.clicks.empty());
    EXPECT_TRUE(command.rightDowns.empty());
    EXPECT_EQ(command.releases, 0);
    EXPECT_FALSE(command.stop);
    EXPECT_FALSE(window->Panning());
    EXPECT_TRUE(window->moves.empty() && window->keys.empty() && window->asked.empty());
    // Exact equality is right because no view arithmetic may have taken place at all.
    EXPECT_EQ(window->View().visible.left, before.left);
    EXPECT_EQ(window->View().visible.top, before.top);
    EXPECT_EQ(window->View().pixelSize, pixelSize);
    EXPECT_EQ(window->View().historyCount, 0u);
    EXPECT_EQ(window->LastPickPixel().x, kWndNoPickPixel);
    EXPECT_TRUE(Seen().empty());
}

} // namespace

namespace {

// Property: whatever messages arrive, in whatever order and with whatever the window answers,
// the selection state stays one of its three values, a pan holds the mouse exactly while it
// runs, no selection happens while a command runs, every box is well-formed and the view stays
// usable.
TEST_F(InputFixture, AnyMessageSequenceKeepsTheStatesConsistent)
{
    std::mt19937 random(20261214);
    // The ranges reach 20 pixels beyond the view on every side, so some of the messages fall
    // outside it.
    std::uniform_int_distribution<int32_t> xs(-20, 420);
    std::uniform_int_distribution<int32_t> ys(-20, 320);
    // Fifteen equally likely kinds. The first three are all moves, which makes moves three times
    // as frequent as any other message; 14 falls to the default branch and gives the focus back.
    std::uniform_int_distribution<int32_t> kinds(0, 14);
    std::bernoulli_distribution coin(0.5);
    const uint32_t keys[] = {kWndVkLeft, kWndVkRight, kWndVkUp, kWndVkDown, kWndVkAdd, kWndVkSubtract,
                             kWndVkEscape, kWndVkSpace, kWndVkReturn, 'A'};
    for (int run = 0; run < 60; ++run) {
        SCOPED_TRACE(run);
        window = std::make_unique<InputTestWindow>();
        wndState().pickDrag = coin(random);
        wndState().pickByRect = coin(random);
        wndState().panStep = std::uniform_int_distribution<int32_t>(0, kWndPanStepMax)(random);
        window->SetSelectEnabled(coin(random));
        InputTestCommand command(window.get());
        const bool withCommand = coin(random);
        if (withCommand)
            RunCommand(command);
        // Comes after the selection switch and the command are in place, since both decide the
        // state that gaining the focus sets.
        window->OnSetFocus();
        for (int step = 0; step < 200; ++step) {
            window->pickHits = coin(random);
            // Two coins make a grip hit one chance in four, so picks and boxes get their turn as
            // well.
            window->gripHits = coin(random) && coin(random);
            const uint32_t flags = (coin(random) ? kWndMkShift : 0) | (coin(random) ? kWndMkControl : 0);
            const int32_t x = xs(random);
            const int32_t y = ys(random);
            switch (kinds(random)) {
            case 0:
            case 1:
            case 2:
                window->WmMouseMove(flags, x, y, coin(random));
                break;
            case 3:
                window->WmLButtonDown(flags, x, y);
                break;
            case 4:
                window->WmLButtonUp(flags, x, y);
                break;
            case 5:
                window->WmMButtonDown(flags, x, y);
                break;
            case 6:
                window->WmMButtonUp(flags, x, y);
                break;
            case 7:
                window->WmRButtonDown(flags, x, y);
                window->WmRButtonUp(flags, x, y);
                break;
            case 8:
                window->WmMouseWheel(coin(random) ? 120 : -120, x, y);
                break;
            case 9:
                window->WmKeyDown(keys[std::uniform_int_distribution<size_t>(0, std::size(keys) - 1)(random)], 0);
                break;
            case 10:
                // The code runs over more values than the thumb, line and page codes that have
                // tests of their own, so unfamiliar codes are sent too. The mouse coordinate
                // serves as the position and can be negative.
                window->WmHScroll(std::uniform_int_distribution<int32_t>(0, 8)(random), x);
                break;
            case 11:
                window->WmVScroll(std::uniform_int_distribution<int32_t>(0, 8)(random), y);
                break;
            case 12:
                window->WmLButtonDblClk(flags, x, y);
                break;
            case 13:
                // Can arrive in the middle of a pan or with a box open, which is where state and
                // capture could drift apart.
                window->OnKillFocus();
                break;
            default:
                window->OnSetFocus();
                break;
            }
            ASSERT_TRUE(window->SelectState() >= kWndSelectNone && window->SelectState() <= kWndSelectBox) << step;
            // Checked in both directions: no pan without capture and no capture left behind after
            // a pan.
            ASSERT_EQ(window->Panning(), platform->captured == window->view) << step;
            ASSERT_TRUE(std::isfinite(window->View().pixelSize) && window->View().pixelSize > 0.0) << step;
            ASSERT_TRUE(std::isfinite(window->View().visible.left) && std::isfinite(window->View().visible.top))
                << step;
            ASSERT_LE(window->View().historyCount, kWndZoomHistoryMax);
            if (withCommand) {
                // Esc may come up during the run, but the command stays in place until the end of
                // it, so this has to hold at every step.
                ASSERT_TRUE(window->pickBoxes.empty() && window->boxes.empty()) << step;
                ASSERT_NE(window->SelectState(), kWndSelectBox) << step;
            }
        }
        // Checked once per run, since the window keeps every box it was given. With a command the
        // list is empty.
        for (const InputTestWindow::Box& b : window->boxes) {
            EXPECT_LE(b.box.left, b.box.right);
            EXPECT_LE(b.box.bottom, b.box.top);
        }
        // The command is destroyed before the window that the next pass replaces, so the pointer
        // has to be taken out here.
        CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
    }
}

} // namespace
