// The base window's utilities: focus and cursors, redraw, scroll bars, the cursor and prompt
// texts, the last point, the cancel step, message boxes, the background image and the magnifier.
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_util_test_support.h"
#include "engine/base/tests/scratch_folder.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqlang.h"
#include "engine/window/wnd_cmd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace {

// Building the string from the pointer stops at the first zero unit, so whatever the field holds
// after the shown text takes no part in a comparison.
std::u16string utilTestText(const WndText& text)
{
    return std::u16string(text.data());
}

} // namespace

// GoogleTest builds the fixture anew for each test, so the log starts empty. UtilWindow holds a
// reference to it; as a fixture member it outlives the windows made in a test body.
class WndUtil : public WindowFixture {
protected:
    UtilSlotLog slots;
};

TEST_F(WndUtil, CursorAndPromptTextsAreTheKeysTextBetweenBlanksCutAtSixtyCharacters)
{
    // Registers the one key that the lookup has to find. UTIL_NO_SUCH stays unregistered on
    // purpose, which is why it is expected to show its own name.
    yqLangAdd(u"UTIL_TEST_KEY", u"Pick a point");
    const std::u16string sixty(60, u'a');
    // A pair of UTF-16 units is never cut in half.
    const std::u16string pairAtCut = std::u16string(59, u'b') + u"\U0001F600" + u"c";
    // The limit counts UTF-16 units of the text without the two blanks. In pairAtCut the pair
    // takes units 59 and 60, counted from zero, so a plain cut after sixty units would keep its
    // first half; the text has to shrink to the 59 letters before it.
    const struct {
        const char* name;
        std::optional<std::u16string> key;
        std::u16string shown;
    } cases[] = {
        {"a language key shows its text", u"UTIL_TEST_KEY", u" Pick a point "},
        {"an unknown key shows itself", u"UTIL_NO_SUCH", u" UTIL_NO_SUCH "},
        {"sixty characters stay whole", sixty, u" " + sixty + u" "},
        {"a longer key shows its first sixty", sixty + u"zzz", u" " + sixty + u" "},
        {"a pair at the cut is left out", pairAtCut, u" " + std::u16string(59, u'b') + u" "},
        {"none clears", std::nullopt, u""},
        {"the empty key shows two blanks", u"", u"  "},
    };
    auto wnd = MakeWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both texts hold something before each case, so the clearing case shows that the call
        // emptied them and not that they were empty from the start.
        wnd->SetCursorText(u"UTIL_TEST_KEY");
        wnd->SetPrompt(u"UTIL_TEST_KEY");
        // A null pointer and an empty string mean different things here: null clears the text,
        // while the empty key is wrapped like any other and leaves two blanks.
        const char16_t* key = c.key ? c.key->c_str() : nullptr;
        wnd->SetCursorText(key);
        wnd->SetPrompt(key);
        EXPECT_EQ(utilTestText(wnd->CursorText()), c.shown);
        EXPECT_EQ(utilTestText(wnd->Prompt()), c.shown);
    }
}

TEST_F(WndUtil, TheLastPointPassesToThePreviousOneAndNoneForgetsBoth)
{
    auto wnd = MakeWindow();
    // Starting from 7, 7 shows that a failed GetLastPoint still writes its output, setting it to
    // the origin.
    CGePoint out{7, 7};
    EXPECT_FALSE(wnd->GetLastPoint(out));
    EXPECT_EQ(out.x, 0.0);
    EXPECT_EQ(out.y, 0.0);

    const CGePoint first{1, 2};
    const CGePoint second{3, 4};
    wnd->SetLastPoint(&first);
    // Storing the second point moves the first one into the previous point, so the window then
    // holds (3, 4) with (1, 2) behind it.
    wnd->SetLastPoint(&second);
    ASSERT_TRUE(wnd->GetLastPoint(out));
    EXPECT_EQ(out.x, 3.0);
    EXPECT_TRUE(wnd->PrevLastPoint().set);
    EXPECT_EQ(wnd->PrevLastPoint().point.x, 1.0);
    EXPECT_EQ(wnd->PrevLastPoint().point.y, 2.0);

    // A point that is not finite never becomes the base of relative input.
    const CGePoint bad{std::nan(""), 1.0};
    const CGePoint infinite{1.0, INFINITY};
    // A refused point must not shift the pair either. Had one of these calls moved the last point
    // on before refusing, the previous x would read 3 instead of 1.
    wnd->SetLastPoint(&bad);
    wnd->SetLastPoint(&infinite);
    ASSERT_TRUE(wnd->GetLastPoint(out));
    EXPECT_EQ(out.x, 3.0);
    EXPECT_EQ(wnd->PrevLastPoint().point.x, 1.0);

    wnd->SetLastPoint(nullptr);
    EXPECT_FALSE(wnd->GetLastPoint(out));
    EXPECT_FALSE(wnd->PrevLastPoint().set);
    // The first point after forgetting has no previous point.
    wnd->SetLastPoint(&first);
    EXPECT_FALSE(wnd->PrevLastPoint().set);
}

TEST_F(WndUtil, TheLastPickIsResetSoTheNextClickCountsAsAMove)
{
    auto wnd = MakeWindow();
    // The values are written straight into the window, so the reset has a real pick to wipe, in
    // drawing units and in pixels alike.
    CBaseWndTestAccess::StoreLastPick(*wnd, {1, 2}, {3, 4});
    wnd->ResetLastPick();
    EXPECT_EQ(wnd->LastPick().x, kWndNoPick);
    EXPECT_EQ(wnd->LastPick().y, kWndNoPick);
    EXPECT_EQ(wnd->LastPickPixel().x, kWndNoPickPixel);
    EXPECT_EQ(wnd->LastPickPixel().y, kWndNoPickPixel);
}

TEST_F(WndUtil, CancelRunsItsStepsWithAndWithoutACommand)
{
    // The cases vary the command, the Esc flag and the selection switch. Whether a command runs
    // decides most of the outcome, the switch decides the selection state left behind, and the
    // flag only has to reach OnEscape unchanged.
    const struct {
        const char* name;
        bool command;
        bool esc;
        bool selectEnabled;
    } cases[] = {
        {"Esc key during a command", true, true, true},
        {"another cancel during a command", true, false, false},
        {"Esc key without a command", false, true, true},
        {"another cancel without a command, selection off", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A UtilWindow is needed because it records OnEscape. Each case has its own window, but
        // all of them write to the fixture's log, hence the clearing on the next line.
        UtilWindow wnd(0, slots);
        slots.escapes.clear();
        // The command exists in every case, even when the window does not know of it. That lets
        // the check of its stop flag also prove that a cancel without a current command leaves it
        // alone.
        CBaseCmd cmd(1, &wnd, u"TEST", u"TEST");
        if (c.command)
            CBaseWndTestAccess::StoreCurrentCmd(wnd, &cmd);
        wnd.SetSelectEnabled(c.selectEnabled);
        // From here to the cursor text, the states that Cancel may end are switched on first.
        // Without that, the checks after the call would pass on a window that was idle anyway.
        CBaseWndTestAccess::StoreSelection(wnd, kWndSelectBox, true);
        wnd.IgnoreNextClick();
        wnd.StartPrintPreview();
        wnd.SetCursorText(u"x");
        // If the timer were not running by now, finding it stopped after Cancel would prove
        // nothing.
        ASSERT_TRUE(platform->TimerRunning(wnd.view, kWndTimerPreview));

        wnd.Cancel(c.esc);

        EXPECT_FALSE(wnd.GripDrag());
        // The box selection ends in every case. The window goes back to picking if selection is
        // enabled, and to no selection state otherwise.
        EXPECT_EQ(wnd.SelectState(), c.selectEnabled ? kWndSelectPick : kWndSelectNone);
        EXPECT_EQ(slots.escapes, std::vector<bool>{c.esc});
        // A running command is told to stop through its flag. The same cancel also drops the
        // pending request to ignore a click, which survives when no command runs.
        EXPECT_EQ(cmd.stop, c.command);
        EXPECT_EQ(wnd.NextClickIgnored(), !c.command);
        // Print preview, its blink timer and the cursor text go only when no command runs.
        EXPECT_EQ(wnd.PrintPreview(), c.command);
        EXPECT_EQ(platform->TimerRunning(wnd.view, kWndTimerPreview), c.command);
        // The text "x" is stored between blanks, so its letter sits at index 1.
        EXPECT_EQ(wnd.CursorText()[1] == u'x', c.command);
        // The command was declared after the window and is destroyed first, so the window must let
        // go of it here or it would end while pointing at a dead object.
        CBaseWndTestAccess::StoreCurrentCmd(wnd, nullptr);
    }
}

TEST_F(WndUtil, FocusTakesTheViewAndSetsTheSelectionStateOnlyWithoutACommand)
{
    auto wnd = MakeWindow();
    // A made-up handle gives the window a back buffer, so that Focus has something to copy to the
    // view. The platform of the test merely counts the copies.
    wnd->backBuffer.Reset(reinterpret_cast<WndNativeHandle>(uintptr_t{0x77}));
    platform->focused = nullptr;
    // A box selection is started so that the later pick state can only come from Focus.
    wnd->StartSelectBox(wnd->CursorPoint());
    wnd->Focus();
    EXPECT_EQ(platform->focused, wnd->view);
    EXPECT_EQ(platform->backBufferCopies, 1);
    EXPECT_EQ(platform->cursorSets, 1);
    EXPECT_EQ(wnd->SelectState(), kWndSelectPick);

    // With the focus already there nothing is shown again.
    wnd->SetSelectEnabled(false);
    // The second call skips the copy, as the view already has the focus, but it still brings the
    // selection state in line with the switch, here to none.
    wnd->Focus();
    EXPECT_EQ(platform->backBufferCopies, 1);
    EXPECT_EQ(wnd->SelectState(), kWndSelectNone);

    CBaseCmd cmd(1, wnd.get(), u"TEST", u"TEST");
    CBaseWndTestAccess::StoreCurrentCmd(*wnd, &cmd);
    // While a command runs, the selection belongs to it: the box started here must still be there
    // after Focus.
    wnd->StartSelectBox(wnd->CursorPoint());
    wnd->Focus();
    EXPECT_EQ(wnd->SelectState(), kWndSelectBox);
    // The command is destroyed before the window, so the window has to forget it first.
    CBaseWndTestAccess::StoreCurrentCmd(*wnd, nullptr);
}

TEST_F(WndUtil, CursorKindsChooseTheCursorAndRefuseNineToNineteen)
{
    // The addresses of the elements serve as distinct cursor handles. Being static, the array can
    // be used by the hook below without a capture and stays valid after the test body ends.
    static int engineMark[7];
    wndHooks().engineCursor = [](intptr_t kind) -> WndNativeHandle { return &engineMark[kind]; };
    const auto host = reinterpret_cast<intptr_t>(&engineMark[0]);
    // Small numbers name built-in cursors, 9 to 19 are refused, and from 20 on the number itself
    // is taken as a handle. Both ends of the refused range are tried, and 20 as the first value
    // past it.
    const struct {
        const char* name;
        intptr_t kind;
        bool accepted;
        WndNativeHandle cursor;
    } cases[] = {
        {"none", kWndCursorNone, true, nullptr},
        {"the first engine cursor", 1, true, &engineMark[1]},
        {"the sixth engine cursor", 6, true, &engineMark[6]},
        {"the hand", kWndCursorHand, true, platform->HandCursor()},
        {"the arrow", kWndCursorArrow, true, platform->ArrowCursor()},
        {"nine", 9, false, nullptr},
        {"nineteen", 19, false, nullptr},
        {"a handle of the host", host, true, &engineMark[0]},
        {"twenty is a handle too", 20, true, reinterpret_cast<WndNativeHandle>(intptr_t{20})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto wnd = MakeWindow();
        // Every case starts from the arrow, so a refused kind can be checked to leave that cursor
        // in place.
        wnd->SetCursorKind(kWndCursorArrow);
        const WndNativeHandle before = wnd->ArrowCursor();
        // The platform's counter runs on across the cases, so only its growth is compared: one
        // more for an accepted kind, none for a refused one.
        const int32_t shows = platform->cursorSets;
        EXPECT_EQ(wnd->SetCursorKind(c.kind), c.accepted);
        EXPECT_EQ(wnd->ArrowCursor(), c.accepted ? c.cursor : before);
        EXPECT_EQ(platform->cursorSets, shows + (c.accepted ? 1 : 0));
        if (c.accepted) {
            EXPECT_EQ(platform->cursorShown, c.cursor);
        }
    }
}

TEST_F(WndUtil, TheCursorIsShownUnlessPanningOrTheSystemCursorIsOff)
{
    auto wnd = MakeWindow();
    wnd->SetCursorKind(kWndCursorArrow);
    // The applied cursor is what ApplyCursor puts on screen; shownBySet tells whether choosing a
    // kind shows it at once. While panning or with the system cursor off, the choice is accepted
    // but nothing is shown.
    const struct {
        const char* name;
        bool panning;
        bool systemCursor;
        WndNativeHandle applied;
        bool shownBySet;
    } cases[] = {
        {"idle", false, true, platform->ArrowCursor(), true},
        {"panning shows the hand", true, true, platform->HandCursor(), false},
        {"system cursor off shows none", false, false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One window serves all cases, so both switches are written each time and nothing carries
        // over from the case before.
        CBaseWndTestAccess::StorePanning(*wnd, c.panning);
        wnd->SetCursorArrow(c.systemCursor);
        wnd->ApplyCursor();
        EXPECT_EQ(platform->cursorShown, c.applied);
        const int32_t shows = platform->cursorSets;
        EXPECT_TRUE(wnd->SetCursorKind(kWndCursorArrow));
        EXPECT_EQ(platform->cursorSets, shows + (c.shownBySet ? 1 : 0));
    }
}

TEST_F(WndUtil, RedrawInvalidatesViewAndRulersAndShowsTheBarsOfTheStyle)
{
    auto bars = MakeWindow(kWndStyleHScroll | kWndStyleVScroll);
    auto plain = MakeWindow();
    auto ruler = MakeWindow();
    // The view of another window plays the part of a ruler, which lets its redraws be counted
    // apart from those of the main view.
    bars->frames[1] = ruler->view;
    // Making the windows may already have caused redraws, so the counts start from zero here.
    platform->invalidated.clear();
    platform->scrollBarShows = 0;
    bars->Redraw();
    plain->Redraw();
    EXPECT_EQ(platform->invalidated[bars->view], 1);
    EXPECT_EQ(platform->invalidated[ruler->view], 1);
    EXPECT_EQ(platform->invalidated[plain->view], 1);
    // One showing in total: the window with both styles asks once for its two bars, and the plain
    // window does not ask.
    EXPECT_EQ(platform->scrollBarShows, 1);
    // The ruler window is destroyed before this one, so its view is taken out of the frames first.
    bars->frames[1] = nullptr;
}

TEST_F(WndUtil, ScrollBarsOfAHugeAreaFitAndAreKeptForTheScrollHandlers)
{
    auto wnd = MakeWindow(kWndStyleHScroll | kWndStyleVScroll);
    // A drawing a million units wide at two thousandths of a unit per pixel: half a billion
    // pixels.
    wnd->StoreExtents({0, 0, 1e6, 1e6});
    // 1,000,000 units at 0.002 units per pixel make 500,000,000 pixels across, far more than the
    // drawing area of the window.
    ASSERT_TRUE(wnd->SetPixelSize(2e-3));
    wnd->UpdateScrollBars();
    // The key is the view and whether the bar is the vertical one. Looking up a missing entry this
    // way would create an empty one, which the checks of the set count then catch.
    const auto& h = platform->scrollBars[{wnd->view, false}];
    const auto& v = platform->scrollBars[{wnd->view, true}];
    ASSERT_EQ(h.sets, 1);
    ASSERT_EQ(v.sets, 1);
    // The lower bound matters as much as the upper one: a range scaled down too far would fit but
    // lose the precision of the bar.
    EXPECT_GT(h.values.range, kWndScrollRangeLimit / 2);
    EXPECT_LT(h.values.range, kWndScrollRangeLimit);
    EXPECT_LE(h.values.position, h.values.range);
    // The scroll handlers work from the window's own copy, so range and position there must match
    // what the bar was given.
    EXPECT_EQ(wnd->hScrollValues, h.values);
    EXPECT_EQ(wnd->vScrollValues, v.values);
    EXPECT_EQ(wnd->scrollX, h.values.position);
    EXPECT_EQ(wnd->scrollY, v.values.position);

    // Bars the style lacks are never touched.
    auto vertical = MakeWindow(kWndStyleVScroll);
    auto none = MakeWindow();
    vertical->UpdateScrollBars();
    none->UpdateScrollBars();
    // Counting looks for an entry without creating one, so a bar that was not touched stays
    // absent.
    EXPECT_EQ(platform->scrollBars.count({vertical->view, false}), 0u);
    EXPECT_EQ(platform->scrollBars.count({vertical->view, true}), 1u);
    EXPECT_EQ(platform->scrollBars.count({none->view, false}), 0u);
    EXPECT_EQ(platform->scrollBars.count({none->view, true}), 0u);
}

TEST_F(WndUtil, ThePickBoxIsTheSquareOfThePickSizeInPixelsAroundTheCursor)
{
    auto wnd = MakeWindow();
    ASSERT_TRUE(wnd->SetPixelSize(0.5));
    wndState().pickBoxSize = 6;
    wnd->MoveCursorTo({10, 20});
    CGeRect box;
    wnd->GetPickBox(box);
    // The pick size reaches from the cursor to each edge, so the box is twice as wide. At 0.5
    // units per pixel the half is 6 * 0.5 = 3, giving 7 to 13 across and 17 to 23 upwards.
    const double half = 6 * wnd->View().pixelSize;
    // A half of zero would let the four checks below pass on an empty box.
    EXPECT_GT(half, 0.0);
    EXPECT_DOUBLE_EQ(box.left, 10.0 - half);
    EXPECT_DOUBLE_EQ(box.bottom, 20.0 - half);
    EXPECT_DOUBLE_EQ(box.right, 10.0 + half);
    EXPECT_DOUBLE_EQ(box.top, 20.0 + half);
}

TEST_F(WndUtil, ResetCursorTextPicksAgainEndsTheGripDragAndRedraws)
{
    auto wnd = MakeWindow();
    wnd->StopSelecting();
    wnd->StartGripDrag();
    wnd->SetCursorText(u"x");
    // The set-up may redraw too, so the count is cleared to leave just the redraw of the reset.
    platform->invalidated.clear();
    wnd->ResetCursorText();
    EXPECT_EQ(wnd->SelectState(), kWndSelectPick);
    EXPECT_FALSE(wnd->GripDrag());
    EXPECT_EQ(wnd->CursorText()[0], u'\0');
    EXPECT_EQ(platform->invalidated[wnd->view], 1);
}

TEST_F(WndUtil, MessagesCarryTheEngineCaptionAndGiveTheFocusBack)
{
    CYqScriptedAnswers answers;
    // The scope is declared after the answers and therefore ends before them. The answer has to be
    // queued before the message is shown.
    YqAnswersScope scope(answers);
    answers.ExpectMessageBox(kIdNo);
    wndState().messageCaption = u"Caption of the engine";
    auto wnd = MakeWindow();
    // With the focus taken away first, finding it on the view at the end shows that ShowMessage
    // put it there.
    platform->focused = nullptr;
    EXPECT_EQ(wnd->ShowMessage(kMbYesNo, u"Delete?"), kIdNo);
    ASSERT_EQ(answers.Questions().size(), 1u);
    const YqQuestion& q = answers.Questions()[0];
    EXPECT_EQ(q.text, u"Delete?");
    EXPECT_EQ(q.caption, u"Caption of the engine");
    EXPECT_EQ(q.style, kMbYesNo);
    EXPECT_EQ(q.owner, reinterpret_cast<YqWindowRef>(wnd->view));
    EXPECT_EQ(platform->focused, wnd->view);
}

TEST_F(WndUtil, ABackgroundImageThatCannotBeLoadedLeavesNoPathAndNoImage)
{
    const ScratchFolder scratch("wnd_util_bgimage");
    const std::filesystem::path dir = scratch.Path();
    const std::u16string good = (dir / "back.bmp").u16string();
    CYqDib image;
    ASSERT_TRUE(image.Create(4, 6, 24, {}, false));
    ASSERT_TRUE(image.SaveBmp(good));

    auto wnd = MakeWindow();
    // Loading and showing are separate steps: the load stores the path, and the flag then switches
    // the image on and off without loading it again.
    ASSERT_TRUE(wnd->LoadBackImage(good));
    EXPECT_EQ(std::u16string(wnd->bgImage.fileName.data()), good);
    wnd->UpdateBackImageFlag(true);
    EXPECT_TRUE(wnd->bgImageShown);
    wnd->UpdateBackImageFlag(false);
    EXPECT_FALSE(wnd->bgImageShown);
    wnd->UpdateBackImageFlag(true);

    const struct {
        const char* name;
        std::u16string path;
    } failures[] = {
        {"a missing file", (dir / "missing.bmp").u16string()},
        {"the empty path", u""},
        {"a path longer than the field", std::u16string(300, u'a') + u".bmp"},
    };
    // Each failure starts from an image that is loaded and shown, so the checks see the failed
    // load remove the old one. A load that merely returned false would leave the old path behind.
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(wnd->LoadBackImage(good));
        wnd->UpdateBackImageFlag(true);
        EXPECT_FALSE(wnd->LoadBackImage(f.path));
        EXPECT_EQ(wnd->bgImage.fileName[0], u'\0');
        EXPECT_FALSE(wnd->bgImageShown);
        // Nothing is loaded, so the switch alone cannot show it.
        wnd->UpdateBackImageFlag(true);
        EXPECT_FALSE(wnd->bgImageShown);
    }
}

TEST_F(WndUtil, TheMagnifierTakesOnlySizesWithinItsLimits)
{
    // A new window has a size of 200 by 200, zoom index 2 and flags 1. Size, zoom index and flags
    // are judged separately, so a refused size does not hold back the rest; width and height,
    // though, are taken or refused together.
    const struct {
        const char* name;
        int32_t width;
        int32_t height;
        int32_t zoomIndex;
        int32_t flags;
        int32_t keptWidth;
        int32_t keptHeight;
        int32_t keptZoom;
        int32_t keptFlags;
        bool newBitmap;
    } cases[] = {
        {"width 40 keeps the size but takes the zoom index", 40, 300, 4, 0, 200, 200, 4, 0, false},
        {"a new size within 50..500", 300, 120, 1, 1, 300, 120, 1, 1, true},
        {"the smallest and the largest", 50, 500, 5, 1, 50, 500, 5, 1, true},
        {"height 501 keeps the size", 300, 501, 2, 1, 200, 200, 2, 1, false},
        {"the same size makes no new bitmap", 200, 200, 2, 1, 200, 200, 2, 1, false},
        {"a zoom index above 5 and negative flags are ignored", 200, 200, 6, -1, 200, 200, 2, 1, false},
        {"a negative zoom index is ignored", 200, 200, -1, 1, 200, 200, 2, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted before the window exists, so the last check covers every bitmap the window made.
        const size_t bitmaps = platform->bitmaps.size();
        auto wnd = MakeWindow();
        // The height comes before the width in this call, the other way round from the table.
        wnd->SetMagnifier(true, c.height, c.width, c.zoomIndex, c.flags);
        EXPECT_TRUE(wnd->magnifier.shown);
        EXPECT_EQ(wnd->magnifier.width, c.keptWidth);
        EXPECT_EQ(wnd->magnifier.height, c.keptHeight);
        EXPECT_EQ(wnd->magnifier.zoomIndex, c.keptZoom);
        EXPECT_EQ(wnd->magnifier.flags, c.keptFlags);
        // A bitmap is made when the size changes. A refused or equal size leaves the new window
        // without one.
        EXPECT_EQ(wnd->magnifierBitmap.Get() != nullptr, c.newBitmap);
        if (c.newBitmap) {
            EXPECT_EQ(platform->bitmaps.at(wnd->magnifierBitmap.Get()), std::make_pair(c.width, c.height));
            // A second size replaces the bitmap; the window's end frees the last one.
            const WndNativeHandle first = wnd->magnifierBitmap.Get();
            // 100 by 100 differs from each size accepted above, so the bitmap must be replaced,
            // even though the same call hides the magnifier.
            wnd->SetMagnifier(false, 100, 100, 0, 0);
            EXPECT_FALSE(wnd->magnifier.shown);
            EXPECT_EQ(platform->bitmaps.count(first), 0u);
            EXPECT_EQ(platform->bitmaps.count(wnd->magnifierBitmap.Get()), 1u);
            wnd.reset();
            EXPECT_EQ(platform->bitmaps.size(), bitmaps);
        }
    }
}

TEST_F(WndUtil, TheMagnifierIsHitStrictlyInsideItsBoxAtTheBottomRight)
{
    auto wnd = MakeWindow(); // 400 x 300
    // 150 wide and 100 high in a window of 400 by 300 puts the box at x 250 to 400 and y 200 to
    // 300.
    wnd->SetMagnifier(true, 100, 150, 2, 1);
    // (251, 201) and (399, 299) are the outermost pixels that count. A point with x 250 or 400, or
    // y 200 or 300, lies on the edge and misses.
    const struct {
        int32_t x;
        int32_t y;
        bool hit;
    } cases[] = {
        {300, 250, true}, {251, 201, true}, {399, 299, true}, {250, 250, false},
        {300, 200, false}, {400, 250, false}, {300, 300, false}, {10, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        CBaseWndTestAccess::StoreMousePos(*wnd, {c.x, c.y});
        EXPECT_EQ(wnd->HitMagnifier(), c.hit);
    }
    wnd->magnifier.shown = false;
    // This point was a hit in the table, so only the hidden state can make it miss now.
    CBaseWndTestAccess::StoreMousePos(*wnd, {300, 250});
    EXPECT_FALSE(wnd->HitMagnifier());
}

TEST_F(WndUtil, TheMagnifierPaintsTheDrawingAroundTheCursorAndCopiesItToTheCorner)
{
    // The recording is declared before the window and lives apart from the canvas, because the
    // window owns and drops the canvas it is given for a painting.
    WndRecordingCanvas inner;
    platform->makeCanvas = [&inner](WndNativeHandle, int32_t, int32_t) -> std::unique_ptr<WndCanvas> {
        return std::make_unique<UtilForwardCanvas>(inner);
    };
    UtilWindow wnd(0, slots);
    // Listening for view events gives the later check of an empty log its meaning: the event was
    // not raised, rather than not heard.
    Listen(kEventWndView);
    ASSERT_TRUE(wnd.ZoomRect({0, 0, 400, 300}, true));
    const WndViewState before = wnd.View();
    wnd.MoveCursorTo({100, 50});
    wnd.SetColorBg(0x123456);
    wnd.SetColorFore(0xABCDEF);
    wnd.SetMagnifier(true, 100, 120, 1, kWndMagnifierFlagCross); // six times
    // The zoom and the settings above may have logged events, so the log is emptied just before
    // the painting.
    eventLog().seen.clear();

    WndRecordingCanvas screen;
    wnd.PaintMagnifier(screen);

    // The magnifier's bitmap is filled with the background first.
    ASSERT_EQ(inner.ops.size(), 1u);
    EXPECT_EQ(inner.ops[0].kind, WndCanvasOpKind::FillRect);
    EXPECT_EQ(inner.ops[0].colour, 0x123456u);
    EXPECT_EQ(inner.ops[0].rect.right, 120);
    EXPECT_EQ(inner.ops[0].rect.bottom, 100);
    // PaintDrawing of this window calls PaintMagnifier again. Exactly one entry shows that the
    // inner call returned without painting; otherwise the two would call each other without end.
    ASSERT_EQ(slots.paintings.size(), 1u);
    EXPECT_NE(slots.paintings[0].canvas, &screen);
    const UtilSlotLog::Painting& p = slots.paintings[0];
    // Zoom index 1 enlarges six times, so a pixel covers a sixth of the units. The visible part is
    // centred on the cursor at (100, 50) and is 120 such pixels wide.
    EXPECT_NEAR(p.pixelSize, before.pixelSize / 6.0, 1e-12);
    EXPECT_NEAR((p.visible.left + p.visible.right) / 2.0, 100.0, 1e-9);
    EXPECT_NEAR((p.visible.bottom + p.visible.top) / 2.0, 50.0, 1e-9);
    EXPECT_NEAR(p.visible.right - p.visible.left, 120 * before.pixelSize / 6.0, 1e-9);
    EXPECT_EQ(p.viewWidth, 120u);
    // The view is as before and the host heard of no view change.
    EXPECT_EQ(wnd.View().pixelSize, before.pixelSize);
    EXPECT_EQ(wnd.View().viewWidth, before.viewWidth);
    EXPECT_EQ(wnd.View().visible.left, before.visible.left);
    EXPECT_EQ(wnd.View().visible.top, before.visible.top);
    EXPECT_TRUE(Seen().empty());
    // The mark that stops the inner call must be cleared afterwards, or the next painting would be
    // skipped as well.
    EXPECT_FALSE(wnd.magnifierPainting);

    ASSERT_FALSE(screen.ops.empty());
    // The copy has to come first, since the lines after it would otherwise be covered by the
    // bitmap.
    const WndCanvasOp& copy = screen.ops[0];
    EXPECT_EQ(copy.kind, WndCanvasOpKind::Bitmap);
    EXPECT_EQ(copy.bitmap, wnd.magnifierBitmap.Get());
    EXPECT_EQ(copy.rect.left, 400 - 120);
    EXPECT_EQ(copy.rect.top, 300 - 100);
    EXPECT_EQ(copy.rect.right, 400);
    EXPECT_EQ(copy.rect.bottom, 300);
    // Left and top edges, then four strokes of the cross about the centre (340, 250).
    ASSERT_EQ(screen.ops.size(), 7u);
    for (size_t i = 1; i < screen.ops.size(); ++i) {
        EXPECT_EQ(screen.ops[i].kind, WndCanvasOpKind::Line);
        EXPECT_EQ(screen.ops[i].colour, 0xABCDEFu);
    }
    // The left edge runs down column 280 to row 299 and the top edge along row 200 to column 399,
    // the last pixels inside the window.
    EXPECT_EQ(screen.ops[1].b.x, 280);
    EXPECT_EQ(screen.ops[1].b.y, 299);
    EXPECT_EQ(screen.ops[2].b.x, 399);
    EXPECT_EQ(screen.ops[2].b.y, 200);
    // The centre is 280 + 120 / 2 = 340 across and 200 + 100 / 2 = 250 down. The strokes run
    // between 8 and 2 pixels from it, which leaves the middle free: the first from 332 to 338, the
    // last from 252 to 258.
    EXPECT_EQ(screen.ops[3].a.x, 340 - 8);
    EXPECT_EQ(screen.ops[3].b.x, 340 - 2);
    EXPECT_EQ(screen.ops[6].a.y, 250 + 2);
    EXPECT_EQ(screen.ops[6].b.y, 250 + 8);

    // Without the cross flag only the two edges are drawn; hidden, nothing.
    wnd.SetMagnifier(true, 100, 120, 1, 0);
    WndRecordingCanvas plain;
    wnd.PaintMagnifier(plain);
    EXPECT_EQ(plain.ops.size(), 3u);
    wnd.magnifier.shown = false;
    WndRecordingCanvas hidden;
    wnd.PaintMagnifier(hidden);
    EXPECT_TRUE(hidden.ops.empty());
    // The drawing was painted once with the cross and once without. The hidden magnifier adds no
    // third painting.
    EXPECT_EQ(slots.paintings.size(), 2u);
}

TEST_F(WndUtil, ANewWindowHasTheSystemArrowAndPansWithTheSystemHand)
{
    auto wnd = MakeWindow();
    // Checked apart from the next line, which two null handles would also satisfy.
    EXPECT_NE(wnd->HandCursor(), nullptr);
    EXPECT_EQ(wnd->HandCursor(), platform->HandCursor());
    EXPECT_EQ(wnd->ArrowCursor(), platform->ArrowCursor());
    EXPECT_EQ(wnd->CursorKind(), kWndCursorArrow);
    CBaseWndTestAccess::StorePanning(*wnd, true);
    wnd->ApplyCursor();
    EXPECT_EQ(platform->cursorShown, platform->HandCursor());
}

// The rules the cursor and display settings keep.
TEST(WndCursorSettings, TheArrowAndTheCrosshairAreNeverBothSwitchedOff)
{
    // A new window has both switches on, so the first change passes in every case. The second is
    // refused just when it would leave both off, and the switch then keeps its value.
    const struct {
        const char* what;
        bool arrowFirst; // which switch is written first, then the other
        bool firstOn;
        bool secondOn;
        bool secondAccepted;
        bool arrowAfter;
        bool crossAfter;
    } cases[] = {
        {"arrow off, then cross off", true, false, false, false, false, true},
        {"cross off, then arrow off", false, false, false, false, true, false},
        {"arrow off, then cross on", true, false, true, true, false, true},
        {"cross off, then arrow on", false, false, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings are plain values, so a window without parent or size is enough and the
        // fixture is not needed.
        CBaseWnd window(nullptr, 0, 0, 0, 0, 0, nullptr);
        if (c.arrowFirst) {
            EXPECT_TRUE(window.SetCursorArrow(c.firstOn));
            EXPECT_EQ(window.SetCursorCross(c.secondOn), c.secondAccepted);
        } else {
            EXPECT_TRUE(window.SetCursorCross(c.firstOn));
            EXPECT_EQ(window.SetCursorArrow(c.secondOn), c.secondAccepted);
        }
        EXPECT_EQ(window.CursorArrow(), c.arrowAfter);
        EXPECT_EQ(window.CursorCross(), c.crossAfter);
    }
}

TEST(WndCursorSettings, ACommandHidesTheCrosshairEvenWithTheArrowOff)
{
    CBaseWnd window(nullptr, 0, 0, 0, 0, 0, nullptr);
    ASSERT_TRUE(window.SetCursorArrow(false));
    // Unlike SetCursorCross, this call may leave both switches off, which a command needs while it
    // hides the crosshair.
    window.StoreCursorCross(false);
    EXPECT_FALSE(window.CursorCross());
    window.StoreCursorCross(true);
    EXPECT_TRUE(window.CursorCross());
}

TEST(WndCursorSettings, SizesOutsideTheirRangesAreRefusedAndKeepTheOldValue)
{
    enum Which { Cursor, MeasLine, MeasFont };
    // The cursor size takes 3 to 100 or -5 to -1000, the line size 0 to 10, the font size 5 to 50
    // or -5 to -50. Each limit is tried with its neighbour outside. The smallest int32_t has no
    // positive counterpart, so a check that simply negated the size would overflow on it.
    const struct {
        Which which;
        int32_t size;
        bool accepted;
    } cases[] = {
        {Cursor, 2, false},      {Cursor, 3, true},       {Cursor, 100, true},    {Cursor, 101, false},
        {Cursor, 0, false},      {Cursor, -4, false},     {Cursor, -5, true},     {Cursor, -1000, true},
        {Cursor, -1001, false},  {MeasLine, -1, false},   {MeasLine, 0, true},    {MeasLine, 10, true},
        {MeasLine, 11, false},   {MeasFont, 4, false},    {MeasFont, 5, true},    {MeasFont, 50, true},
        {MeasFont, 51, false},   {MeasFont, -4, false},   {MeasFont, -5, true},   {MeasFont, -50, true},
        {MeasFont, -51, false},  {MeasFont, 0, false},    {MeasFont, std::numeric_limits<int32_t>::min(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.which << ", size " << c.size);
        CBaseWnd window(nullptr, 0, 0, 0, 0, 0, nullptr);
        // Reads the setting that the case is about, so one check serves all three kinds.
        const auto value = [&window, which = c.which] {
            return which == Cursor     ? window.CursorSize()
                   : which == MeasLine ? window.MeasureMarks().lineSize
                                       : window.MeasureMarks().fontSize;
        };
        // Read from the new window before the change, so a refused size is compared with the real
        // starting value.
        const int32_t before = value();
        const bool accepted = c.which == Cursor     ? window.SetCursorSize(c.size)
                              : c.which == MeasLine ? window.SetMeasureLineSize(c.size)
                                                    : window.SetMeasureFontSize(c.size);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(value(), c.accepted ? c.size : before);
    }
}
