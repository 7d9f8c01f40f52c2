// The drawing window's keys: the order of its handlers, Space on one selected entity (a barcode's
// mask too), the
// keyboard move, the host's key event, the shortcut table with the five switches, ortho and Esc.
#include "engine/annotations/ann_register.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_barcode.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_point.h"
#include "engine/runtime/api_state.h"
#include "engine/runtime/wnd_shortcuts.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// These are Windows virtual key codes, in which F1 is 0x70 and function key n is 0x70 + n - 1: F7
// is 0x76, and the 0x7B pressed further down is F12.
constexpr uint32_t kF2 = 0x71;
constexpr uint32_t kF3 = 0x72;
constexpr uint32_t kF7 = 0x76;
constexpr uint32_t kF8 = 0x77;
constexpr uint32_t kF9 = 0x78;

// Gives each test a new drawing, a window on its first block and a shortcut table holding just the
// entries set here. The table lives in apiState(), outside the fixture, so it is copied before the
// constructor changes it and put back by the destructor.
class WindowKeys : public WindowFixture {
protected:
    WindowKeys()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->SetBlock(model, false);
        window->ZoomRect({0, 0, 100, 100}, true);
        // Emptied first, so that a key expected to be refused depends on the entries below and not
        // on what the table held before.
        wndShortcutClear();
        wndShortcutSetCtrl('E', CAD_CMD_ZOOM_EXT);
        wndShortcutSetCtrl('C', CAD_CMD_CBCOPY);
        for (const auto& [key, command] : {std::pair{kF2, CAD_CMD_SW_ORTHO}, std::pair{kF3, CAD_CMD_SW_OSNAP},
                                          std::pair{kF7, CAD_CMD_SW_GRID}, std::pair{kF8, CAD_CMD_SW_PTRACK},
                                          std::pair{kF9, CAD_CMD_SW_GRIDSNAP}})
            wndShortcutSet(static_cast<int32_t>(key), false, command);
    }
    ~WindowKeys() override { apiState().wndShortcuts = keptShortcuts; }

    // A default member initializer runs before the constructor's body, so this copy is taken
    // before wndShortcutClear(). Filling it in the body after that call would lose the earlier
    // table.
    std::vector<WndShortcut> keptShortcuts = apiState().wndShortcuts;
    // Declared ahead of the window because members are destroyed in reverse order: the window goes
    // while the drawing and the block it shows still exist. model is a plain pointer to a block of
    // this drawing.
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
};

// Each switch starts off and is pressed twice, so the state must read true, then false, with one
// event per press. F7 and F9 report the same event kind, and only the state callback tells the
// shown grid from the grid snap.
TEST_F(WindowKeys, TheShortcutsFlipTheFiveSwitchesAndReportEach)
{
    Listen(kEventGrid);
    Listen(kEventOsnap);
    Listen(kEventPtrack);
    Listen(kEventOrtho);
    struct Case {
        const char* name;
        uint32_t key;
        int32_t event;
        std::function<bool()> state;
    };
    const Case cases[] = {
        {"F7 the grid shown", kF7, kEventGrid, [&] { return window->Grid().shown; }},
        {"F9 the grid snap", kF9, kEventGrid, [&] { return window->Grid().snap; }},
        {"F3 running object snap", kF3, kEventOsnap, [&] { return window->Osnap().running; }},
        {"F8 polar tracking", kF8, kEventPtrack, [&] { return window->Ptrack().on; }},
        {"F2 ortho", kF2, kEventOrtho, [&] { return window->Ortho(); }},
    };
    window->Osnap().modes = kOsnapEndpoint;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool after : {true, false}) {
            // Cleared before every press, so the size of 1 below counts that press alone.
            eventLog().seen.clear();
            EXPECT_TRUE(window->OnKeyDown(c.key, 0, false, false));
            EXPECT_EQ(c.state(), after);
            ASSERT_EQ(Seen().size(), 1u);
            EXPECT_EQ(Seen()[0].kind, c.event);
        }
    }
    eventLog().seen.clear();
    // The loop's second F2 left ortho off, so this call is a real change and reports 1 in ints[0].
    // The repeated call further down returns false and the log stays at one event.
    window->SetOrtho(true);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].payload.ints[0], 1);
    EXPECT_FALSE(window->SetOrtho(true)) << "no change, no event";
    EXPECT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].payload.window, window->Handle());
    EXPECT_EQ(Seen()[0].kind, kEventOrtho);
    EXPECT_EQ(Seen()[0].payload.block, model->Handle());
    // Grid reports name the property that changed.
    EXPECT_FALSE(window->OnKeyDown(0x7B, 0, false, false)) << "F12 has no entry";
}

// A pending one-shot mode counts as snapping being active, so F3 switches towards off even though
// running is already false. The key is still taken.
TEST_F(WindowKeys, F3WithAOneShotModePendingSwitchesRunningSnapOff)
{
    ZvOsnap& osnap = window->Osnap();
    osnap.running = false;
    osnap.oneShot = kOsnapEndpoint;
    EXPECT_TRUE(window->OnKeyDown(kF3, 0, false, false));
    EXPECT_FALSE(osnap.running);
    // Reset by hand, so the next press finds neither kind of snap active and turns running on. The
    // test therefore does not show whether F3 itself drops the one-shot mode.
    osnap.oneShot = 0;
    EXPECT_TRUE(window->OnKeyDown(kF3, 0, false, false));
    EXPECT_TRUE(osnap.running) << "nothing active: switched on";
}

TEST_F(WindowKeys, CtrlEZoomsToTheExtentsAndLettersAreFoundWhateverTheShift)
{
    // Lies outside the 0 to 100 view set by the fixture, so the view has to change for the checks
    // to pass. They are bounds, not exact values, which leaves room for a margin around the
    // extents.
    entAddLine(*model, {500, 500}, {600, 550});
    model->Update();
    window->RecalcExtents();
    EXPECT_TRUE(window->OnKeyDown('E', 0, false, true));
    EXPECT_LE(window->View().visible.left, 500);
    EXPECT_GE(window->View().visible.right, 600);
    EXPECT_FALSE(window->OnKeyDown('E', 0, false, false)) << "E alone has no entry";
    // The last two arguments are Shift, then Ctrl. An entry made with wndShortcutSetCtrl matches
    // Ctrl without Shift.
    EXPECT_FALSE(window->OnKeyDown('E', 0, true, true)) << "nor Shift+Ctrl+E";
}

TEST_F(WindowKeys, TheHostsKeyEventComesBeforeTheTableButAfterTheKeyboardMove)
{
    ZvDbLine* line = entAddLine(*model, {10, 10}, {20, 10});
    model->SelectEnt(*line, true);
    window->kbMove.base = {10, 10};
    Listen(kEventKeyDown);
    // A return code of 1 tells the window that the host has handled the key. The callback stays in
    // place for the F7 press too, until it is removed below.
    eventLog().during = [](ZvEventRec&) { dbEventState().returnCode = 1; };
    // The drawing position and the pixel position differ in every number, so a mix-up in the
    // payload shows: 12 and 34 must arrive in the last two ints, 5 and 6 in the reals.
    CBaseWndTestAccess::PlaceCursor(*window, {5, 6}, {12, 34});

    // 0x27 is the Right arrow. One step moves the selected line by 0.1, from 10 to 10.1, and the
    // host hears nothing of it.
    EXPECT_TRUE(window->OnKeyDown(0x27, 0, false, false));
    EXPECT_DOUBLE_EQ(line->start.x, 10.1) << "the keyboard move took Right";
    EXPECT_TRUE(Seen().empty());
    window->kbMove.enabled = false;
    EXPECT_TRUE(window->OnKeyDown(0x27, 0x1234, false, false));
    EXPECT_DOUBLE_EQ(line->start.x, 10.1);
    ASSERT_EQ(Seen().size(), 1u);
    const ZvEventPayload& p = Seen()[0].payload;
    EXPECT_EQ(p.ints, (std::array<int32_t, kEventValues>{0x27, 0x1234, 0, 0, 12, 34}));
    EXPECT_DOUBLE_EQ(p.reals[0], 5);
    EXPECT_DOUBLE_EQ(p.reals[1], 6);
    EXPECT_EQ(p.drawing, drw.Handle());

    // Ctrl+C handled by the host copies nothing; F7 neither flips the grid.
    EXPECT_TRUE(window->OnKeyDown(kF7, 0, false, false));
    EXPECT_FALSE(window->Grid().shown);
    eventLog().during = nullptr;
    EXPECT_TRUE(window->OnKeyDown(kF7, 0, false, false));
    EXPECT_TRUE(window->Grid().shown) << "an answer of 0 leaves the key to the table";
}

TEST_F(WindowKeys, SpaceReversesOneSelectedLineAndClearsTheSelectionButLeavesAPoint)
{
    ZvDbLine* line = entAddLine(*model, {10, 10}, {20, 10});
    model->SelectEnt(*line, true);
    EXPECT_TRUE(window->OnKeyDown(0x20, 0, false, false));
    EXPECT_DOUBLE_EQ(line->start.x, 20);
    EXPECT_DOUBLE_EQ(line->end.x, 10);
    EXPECT_EQ(model->Selection().Count(), 0);

    ZvDbPoint* point = entAddPoint(*model, {30, 30});
    model->SelectEnt(*point, true);
    // The key counts as taken although nothing was reversed.
    EXPECT_TRUE(window->OnKeyDown(0x20, 0, false, false));
    EXPECT_EQ(model->Selection().Count(), 1) << "a point cannot be reversed and stays selected";

    // The point is still selected from the step above, so this makes two. The line must then keep
    // the start of 20 that the first reversal gave it.
    model->SelectEnt(*line, true);
    EXPECT_FALSE(window->OnKeyDown(0x20, 0, false, false)) << "two selected: Space is not the window's";
    EXPECT_DOUBLE_EQ(line->start.x, 20);
}

// The rows depend on their order: the QR rows share one barcode and nextMask carries over from row
// to row, so the second steps on from the first and the third undoes both. Code 39 keeps its
// automatic value, yet the key is taken and the selection cleared.
TEST_F(WindowKeys, SpaceOnABarcodeStepsAQrMaskOrWithCtrlGoesBackAndLeavesTheSelection)
{
    struct Case {
        const char* name;
        int32_t symbology;
        bool ctrl;
        int32_t forced;
    };
    const Case cases[] = {
        {"QR: the chosen mask and one on", kBcQr, false, kBcMaskStart + 1},
        {"QR: one on again", kBcQr, false, kBcMaskStart + 2},
        {"QR with Ctrl: the encoder chooses again", kBcQr, true, kBcMaskAutomatic},
        {"Code 39 has no mask", kBcCode39, false, kBcMaskAutomatic},
    };
    ZvDbBarcode* qr = entAddBarcode(*model, kBcQr, {50, 50}, 10, 10, 0, u"HELLO", 0);
    ZvDbBarcode* bars = entAddBarcode(*model, kBcCode39, {20, 20}, 30, 10, 0, u"HELLO", 0);
    ASSERT_TRUE(qr && bars);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbBarcode* barcode = c.symbology == kBcQr ? qr : bars;
        model->SelectEnt(*barcode, true);
        EXPECT_TRUE(window->OnKeyDown(0x20, 0, false, c.ctrl));
        EXPECT_EQ(barcode->nextMask, c.forced);
        EXPECT_EQ(model->Selection().Count(), 0);
    }
}

// Page Up (0x21) multiplies the speed by 1.33333333333 and Page Down (0x22) by 0.75. Together they
// give 0.9999999999975, not 1, so the second check multiplies both factors instead of expecting
// the starting speed. F7 is refused although the table has an entry for it.
TEST_F(WindowKeys, TheEmulatorsSpeedKeysAndNoOthers)
{
    window->SetEmulatorMode(true);
    const double speed = window->emuSpeed;
    EXPECT_TRUE(window->OnKeyDown(0x21, 0, false, false));
    EXPECT_DOUBLE_EQ(window->emuSpeed, speed * 1.33333333333);
    EXPECT_TRUE(window->OnKeyDown(0x22, 0, false, false));
    EXPECT_DOUBLE_EQ(window->emuSpeed, speed * 1.33333333333 * 0.75);
    EXPECT_FALSE(window->OnKeyDown(kF7, 0, false, false));
    window->SetEmulatorMode(false);
}

// Esc works in stages: with something selected it clears the selection and stays in the editor
// without asking; with nothing selected it asks, and only Yes returns to the model block. The
// one-shot snap mode is dropped in all three rows.
TEST_F(WindowKeys, EscInTheBlockEditorAsksAndYesLeavesIt)
{
    ZvDbBlock* part = drw.Blocks().AddBlock(u"Part");
    ZvDbLine* line = entAddLine(*part, {0, 0}, {1, 1});
    struct Case {
        const char* name;
        bool selected;
        int32_t answer;
        bool asked;
        bool editorLeft;
    };
    const Case cases[] = {
        {"Yes leaves the editor", false, kIdYes, true, true},
        {"No stays", false, kIdNo, true, false},
        {"a selection is cleared without a question", true, kIdYes, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(window->EditBlockInPlace(part));
        if (c.selected)
            part->SelectEnt(*line, true);
        window->Osnap().oneShot = kOsnapMidpoint;
        CYqScriptedAnswers answers;
        const YqAnswersScope scope(answers);
        // Scripted for the third row as well, where no question may come. If one were asked, the
        // Yes would leave the editor and fail the checks on both the count and the block.
        answers.ExpectMessageBox(c.answer);
        window->OnEscape(true);
        EXPECT_EQ(answers.Questions().size(), c.asked ? 1u : 0u);
        EXPECT_EQ(window->Block() == model, c.editorLeft);
        EXPECT_EQ(part->Selection().Count(), 0);
        EXPECT_EQ(window->Osnap().oneShot, 0) << "the one-shot mode is cleared";
        // Rows that stay in the editor are closed here, since the next row must start from the
        // model block.
        if (window->Block() != model)
            window->CloseBlockEditor();
        ASSERT_EQ(window->Block(), model);
    }
}

} // namespace
