// The frame's places and sizes under Wine, driven by the timer: a resizable dialog opens centred
// at its own size, lays its controls out again when resized, holds its minimum size and reopens
// where and as large as it was left; the text entry reopens where it was left and, on one line,
// takes Enter as OK; the coordinates dialog keeps its point when its mode changes; a swatch's press
// chooses its colour.
#include "engine/base/win32/gridwindow.h"
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqlang.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/dlg_text.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

// Opens dialogs through RunDriven, which runs the opening call and hands the found dialog to the
// drive's steps in turn; a step that answers false is tried again. Steps copy rectangles and texts
// into locals, because the windows are gone when the checks after the call run. The last step has
// to close the dialog, or the opening call would not come back. What a dialog remembers passes
// between openings in a DlgKeptLayout, or in the process-wide dlgTextEntryPlace and dlgCoordsMode,
// which their tests reset before and after use.
std::wstring TextOf(HWND dialog, int id)
{
    return reinterpret_cast<const wchar_t*>(dlgItemText(dialog, id).c_str());
}

// Gives a control's rectangle in the dialog's client coordinates, so it can be compared with
// GetClientRect and does not change when the dialog merely moves.
RECT ChildRect(HWND dialog, int id)
{
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    // The rectangle is passed as two points, left-top and right-bottom; a null source window means
    // screen coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Screen coordinates with caption and borders included, the same measure SetWindowPos takes and
// the kept layout holds.
RECT WindowRect(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

class ResizeWin32 : public DlgWin32Test {};

constexpr int kListId = 300;
constexpr int kNoteId = 301;
constexpr auto kSizedControls = std::to_array<DlgControl>({
    {kListId, DlgKind::EditLines, 7, 7, 186, 60, {}},
    {kNoteId, DlgKind::Label, 7, 70, 100, 10, u"Kept for the process"},
    {kDlgIdOk, DlgKind::DefButton, 36, 80, 50, 14, u"DG_OK"},
    {kDlgIdCancel, DlgKind::Button, 90, 80, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, DlgKind::Button, 144, 80, 50, 14, u"DG_HELP"},
});
// The buttons have no anchor here, yet ExpectButtonRow wants them at the bottom right at each
// size: placing them is the frame's work, not the anchors'.
constexpr auto kSizedAnchors = std::to_array<DlgAnchor>({
    {kListId, kDlgGrowWidth | kDlgGrowHeight},
    {kNoteId, kDlgFollowBottom},
});
// The layout below stores the address of this object, so it has to live at least as long as the
// layout is used.
const DlgResize kSized{kDlgMinSmall, kSizedAnchors};
const DlgLayout kSizedLayout{2038, {}, 7, 200, 100, kSizedControls, &kSized};

// The buttons in a row at the bottom right: Help 6 pixels from the edges, 5-pixel gaps.
void ExpectButtonRow(HWND dialog)
{
    RECT client{};
    GetClientRect(dialog, &client);
    const RECT ok = ChildRect(dialog, kDlgIdOk);
    const RECT cancel = ChildRect(dialog, kDlgIdCancel);
    const RECT help = ChildRect(dialog, kDlgIdHelp);
    // Each button is measured from its right neighbour. With a client width of 400 and buttons 80
    // wide, Help ends at 394, Cancel at 309 and OK at 224.
    EXPECT_EQ(help.right, client.right - kDlgEdgeGap);
    EXPECT_EQ(help.bottom, client.bottom - kDlgEdgeGap);
    EXPECT_EQ(cancel.right, help.left - kDlgButtonGap);
    EXPECT_EQ(ok.right, cancel.left - kDlgButtonGap);
    EXPECT_EQ(ok.bottom, help.bottom);
}

// Three openings share one part and one kept layout, so each starts from what the one before left,
// or from what the test wrote in between. The order of the blocks matters.
TEST_F(ResizeWin32, AResizableDialogLaysItselfOutHoldsItsMinimumAndReopensWhereAndAsLargeAsItWasLeft)
{
    DlgKeptLayout kept;
    DlgWindowPart part;
    part.title = u"Resizable";
    part.kept = &kept;
    // The sizing rectangle is only 50 by 50, below the minimum, so that the dialog has to correct
    // it.
    RECT first{}, listBefore{}, listAfter{}, noteBefore{}, noteAfter{}, sizing{100, 100, 150, 150};
    RECT clientBefore{}, clientAfter{};
    MINMAXINFO limits{};
    Drive drive;
    drive.find = ByTemplate(2038);
    drive.steps = {
        [&](HWND d) {
            first = WindowRect(d);
            GetClientRect(d, &clientBefore);
            listBefore = ChildRect(d, kListId);
            noteBefore = ChildRect(d, kNoteId);
            ExpectButtonRow(d);
            KeepDialogPicture(d, "resizable");
            // The new size is measured in the next step, so messages that follow the resize are
            // handled in between.
            SetWindowPos(d, nullptr, 50, 60, first.right - first.left + 200, first.bottom - first.top + 100,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return true;
        },
        [&](HWND d) {
            GetClientRect(d, &clientAfter);
            listAfter = ChildRect(d, kListId);
            noteAfter = ChildRect(d, kNoteId);
            ExpectButtonRow(d);
            // Both messages pass a structure that the dialog rewrites in place. Sent by hand they
            // only ask: the dialog itself does not change its size through them.
            SendMessageW(d, WM_SIZING, kDlgEdgeLeft, reinterpret_cast<LPARAM>(&sizing));
            SendMessageW(d, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
            KeepDialogPicture(d, "resized");
            // Closed with Cancel on purpose: the place and size must be kept although the result
            // is 0.
            Press(d, kDlgIdCancel);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgShowFrame(kSizedLayout, parent.Get(), part)); }),
              0);
    const int width = first.right - first.left;
    const int height = first.bottom - first.top;
    // The expected place is worked out from the primary screen and the larger of the dialog's own
    // size and the minimum, as the frame may not open below the minimum.
    const DlgPoint centred = dlgCentreIn({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                                         std::max(width, kDlgMinSmall.width), std::max(height, kDlgMinSmall.height));
    EXPECT_EQ(first.left, centred.x);
    EXPECT_EQ(first.top, centred.y);
    // The list follows the size both ways, the note only moves down.
    const int dw = clientAfter.right - clientBefore.right;
    const int dh = clientAfter.bottom - clientBefore.bottom;
    // Caption and borders keep their thickness, so the client area grows by exactly what the
    // window was given.
    EXPECT_EQ(dw, 200);
    EXPECT_EQ(dh, 100);
    EXPECT_EQ(listAfter.right - listAfter.left, listBefore.right - listBefore.left + dw);
    EXPECT_EQ(listAfter.bottom - listAfter.top, listBefore.bottom - listBefore.top + dh);
    EXPECT_EQ(noteAfter.top, noteBefore.top + dh);
    EXPECT_EQ(noteAfter.left, noteBefore.left);
    // Dragged by its left edge below the minimum, the left side moves back; the bottom side is held.
    EXPECT_EQ(sizing.left, 150 - kDlgMinSmall.width);
    EXPECT_EQ(sizing.right, 150);
    EXPECT_EQ(sizing.top, 100);
    EXPECT_EQ(sizing.bottom, 100 + kDlgMinSmall.height);
    EXPECT_EQ(limits.ptMinTrackSize.x, kDlgMinSmall.width);
    EXPECT_EQ(limits.ptMinTrackSize.y, kDlgMinSmall.height);
    // The place and outer size given to SetWindowPos, unchanged by the two messages sent after it.
    EXPECT_EQ(kept, (DlgKeptLayout{50, 60, width + 200, height + 100, 0, {}}));

    // Opened again, it is where and as large as it was left, laid out for that size.
    RECT again{};
    Drive reopen;
    reopen.find = ByTemplate(2038);
    reopen.steps = {[&](HWND d) {
        again = WindowRect(d);
        // Nothing has resized the dialog in this opening, so the row is right only if the frame
        // laid it out for the restored size by itself.
        ExpectButtonRow(d);
        const RECT list = ChildRect(d, kListId);
        EXPECT_EQ(list.right - list.left, listAfter.right - listAfter.left);
        PressEscape(d);
        return true;
    }};
    EXPECT_EQ(RunDriven(reopen, [&] { return static_cast<int32_t>(dlgShowFrame(kSizedLayout, parent.Get(), part)); }),
              0);
    EXPECT_EQ(again.left, 50);
    EXPECT_EQ(again.top, 60);
    EXPECT_EQ(again.right - again.left, width + 200);
    EXPECT_EQ(again.bottom - again.top, height + 100);

    // A layout read from a file below the minimum opens at the minimum, centred.
    kept = DlgKeptLayout{-1, -1, 100, 50, 0, {}};
    Drive small;
    small.find = ByTemplate(2038);
    small.steps = {[&](HWND d) {
        again = WindowRect(d);
        PressEscape(d);
        return true;
    }};
    RunDriven(small, [&] { return static_cast<int32_t>(dlgShowFrame(kSizedLayout, parent.Get(), part)); });
    EXPECT_EQ(again.right - again.left, kDlgMinSmall.width);
    EXPECT_EQ(again.bottom - again.top, kDlgMinSmall.height);
}

TEST_F(ResizeWin32, TheTextEntryReopensWhereItWasLeftAndOnOneLineTakesEnterAsOk)
{
    // The place is shared by the whole process. Cleared here, the first opening is centred;
    // cleared at the end, later tests do not inherit 70, 80.
    dlgTextEntryPlace() = DlgKeptLayout{};
    RECT first{}, second{};
    std::wstring caption, ok, cancel, shown;
    Drive drive;
    drive.find = ByTemplate(kDlgTextEntryTemplate);
    drive.steps = {[&](HWND d) {
        first = WindowRect(d);
        caption = Caption(d);
        ok = TextOf(d, kDlgIdOk);
        cancel = TextOf(d, kDlgIdCancel);
        shown = TextOf(d, kDlgTextEntryEditId);
        // SWP_NOSIZE makes the two zeros for the size meaningless: the dialog only moves.
        SetWindowPos(d, nullptr, 70, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetField(d, kDlgTextEntryEditId, L"one\r\ntwo");
        Press(d, kDlgIdOk);
        return true;
    }};
    // The size counts the terminator, so 6 leaves room for 5 characters. Going in, "abcdefgh" is
    // shown as "abcde"; coming out, the 8 characters of "one\r\ntwo" are cut to "one\r\n", which
    // is 3 + 2.
    CmdTextEntryRecord record{u"Leader text", u"abcdefgh", 6, true};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgTextEntry(*window, record)); }), kIdOk);
    EXPECT_EQ(caption, L"Leader text");
    EXPECT_EQ(ok, L"OK");
    EXPECT_EQ(cancel, L"Cancel");
    EXPECT_EQ(shown, L"abcde") << "the caller's text cut to size - 1";
    EXPECT_EQ(record.text, u"one\r\n");
    const DlgPoint centred = dlgCentreIn({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                                         first.right - first.left, first.bottom - first.top);
    EXPECT_EQ(first.left, centred.x);
    EXPECT_EQ(first.top, centred.y);

    // On one line, Enter in the edit presses OK.
    Drive enter;
    enter.find = ByTemplate(kDlgTextEntryTemplate);
    enter.steps = {[&](HWND d) {
        second = WindowRect(d);
        HWND edit = GetDlgItem(d, kDlgTextEntryEditId);
        SetFocus(edit);
        SetField(d, kDlgTextEntryEditId, L"single");
        // Posted, so the key passes through the message loop as a typed one does; sent, it would
        // go straight to the edit's window procedure.
        PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
        return true;
    }};
    CmdTextEntryRecord line{u"Name", u"", 100, false};
    EXPECT_EQ(RunDriven(enter, [&] { return static_cast<int32_t>(dlgTextEntry(*window, line)); }), kIdOk);
    EXPECT_EQ(line.text, u"single");
    EXPECT_EQ(second.left, 70);
    EXPECT_EQ(second.top, 80);
    dlgTextEntryPlace() = DlgKeptLayout{};
}

TEST_F(ResizeWin32, TheCoordinatesDialogKeepsItsPointWhenItsModeChanges)
{
    // The mode outlives the dialog, so a known one is set before opening and put back at the end.
    dlgCoordsMode() = 0;
    std::wstring caption, system, cartesian, polar, angleLabel, distLabel, distance, angle, x, base;
    bool cartOpen = true;
    Drive drive;
    drive.find = ByTemplate(kDlgInputCoordsTemplate);
    drive.steps = {[&](HWND d) {
        caption = Caption(d);
        system = TextOf(d, 101);
        cartesian = TextOf(d, kDlgCoordsCartId);
        polar = TextOf(d, kDlgCoordsPolarId);
        angleLabel = TextOf(d, kDlgCoordsAngleLabelId);
        distLabel = TextOf(d, kDlgCoordsDistLabelId);
        SendDlgItemMessageW(d, kDlgCoordsModeId, CB_SETCURSEL, 3, 0);
        // CB_SETCURSEL alone raises no notification; this message is what makes the dialog change
        // its mode.
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(kDlgCoordsModeId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(d, kDlgCoordsModeId)));
        distance = TextOf(d, kDlgCoordsDistId);
        angle = TextOf(d, kDlgCoordsAngleId);
        x = TextOf(d, kDlgCoordsXId);
        base = TextOf(d, kDlgCoordsBaseId);
        cartOpen = IsWindowEnabled(GetDlgItem(d, kDlgCoordsXId)) != FALSE;
        KeepDialogPicture(d, "input-coords-polar");
        Press(d, kDlgIdOk);
        return true;
    }};
    // The base point comes first, then the point. Their difference is (3, 4), which gives the
    // distance 5 and the angle atan(4/3) = 53.13 degrees expected below.
    CmdInputCoordsRecord record{{10.0, 10.0}, {13.0, 14.0}};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgInputCoords(*window, record)); }), kIdOk);
    EXPECT_EQ(caption, L"Input Coordinates");
    EXPECT_EQ(system, std::wstring(reinterpret_cast<const wchar_t*>(yqLangText(u"DG_COORD_SYSTEM").data()),
                                   yqLangText(u"DG_COORD_SYSTEM").size()));
    EXPECT_FALSE(cartesian.empty());
    EXPECT_FALSE(polar.empty());
    EXPECT_FALSE(angleLabel.empty());
    EXPECT_FALSE(distLabel.empty());
    EXPECT_EQ(distance, L"5.0");
    EXPECT_EQ(angle.substr(0, 5), L"53.13");
    EXPECT_EQ(x, L"3.0") << "the cartesian side shows the relative form too";
    EXPECT_EQ(base, L"Base point : 10.0, 10.0");
    EXPECT_FALSE(cartOpen);
    // The record gets the absolute point back: the relative form shown in the fields has to be
    // added to the base point again.
    EXPECT_NEAR(record.point.x, 13.0, 1e-3);
    EXPECT_NEAR(record.point.y, 14.0, 1e-3);
    EXPECT_EQ(dlgCoordsMode(), 3);
    dlgCoordsMode() = 0;
}

// Message boxes from the script, the colour chooser answered with a colour, other dialogs shown.
class ColourAnswers final : public IYqAnswers {
public:
    int32_t AskMessageBox(YqWindowRef owner, std::u16string_view text, std::u16string_view caption,
                          uint32_t style) override
    {
        return script.AskMessageBox(owner, text, caption, style);
    }
    int32_t AskPopupMenu(YqWindowRef owner, std::span<const YqMenuItem> items, int32_t x, int32_t y) override
    {
        return script.AskPopupMenu(owner, items, x, y);
    }
    // An empty answer leaves the dialog to be shown for real, which the driven dialogs of this
    // test need. For the colour chooser, the answer is written into the caller's data and 1
    // reports a choice.
    std::optional<intptr_t> AskDialog(std::u16string_view name, void* data, intptr_t) override
    {
        if (name != kDlgChooseColorName)
            return std::nullopt;
        ++asked;
        static_cast<YqColorDialogData*>(data)->color = chosen;
        return 1;
    }

    CYqScriptedAnswers script;
    uint32_t chosen = 0;
    // Counts the questions, so that a step can wait until the press before it has been worked off.
    int asked = 0;
};

constexpr auto kChooserControls = std::to_array<DlgControl>({
    {201, DlgKind::Swatch, 7, 7, 40, 14, {}},
    {kDlgIdOk, DlgKind::DefButton, 7, 28, 40, 14, u"DG_OK"},
    {kDlgIdCancel, DlgKind::Button, 53, 28, 40, 14, u"DG_CANCEL"},
});
const DlgLayout kChooserLayout{2037, {}, 0, 100, 49, kChooserControls};

TEST_F(ResizeWin32, ASwatchsPressChoosesItsColourAndDrawsItAgain)
{
    ColourAnswers colours;
    // Declared after the answers it refers to, so it is destroyed before them.
    YqAnswersScope chooser{colours};
    uint32_t colour = RGB(200, 30, 40);
    int taken = 0;
    DlgWindowPart part;
    part.title = u"Swatch";
    // Reads the captured variable at each call, so a repaint after swatchChosen has stored a new
    // colour shows that colour.
    part.swatch = [&colour](int) -> std::optional<uint32_t> { return colour; };
    part.swatchChosen = [&](int id, uint32_t chosen) {
        EXPECT_EQ(id, 201);
        ++taken;
        colour = chosen;
    };
    COLORREF drawn = 0;
    Drive drive;
    drive.find = ByTemplate(2037);
    drive.steps = {
        [&](HWND d) {
            colours.chosen = RGB(200, 30, 40); // the same colour: nothing taken
            Press(d, 201);
            return true;
        },
        [&](HWND d) {
            // Until the chooser has been asked once, the first press is still pending; changing
            // the colour now would hand it the wrong answer.
            if (colours.asked < 1)
                return false;
            colours.chosen = RGB(20, 40, 220);
            Press(d, 201);
            return true;
        },
        [&](HWND d) {
            if (colours.asked < 2)
                return false;
            // Paints what is still invalid now, or the pixel read below could show the old colour.
            UpdateWindow(GetDlgItem(d, 201));
            HWND control = GetDlgItem(d, 201);
            RECT r{};
            GetClientRect(control, &r);
            HDC dc = GetDC(control);
            // The middle of the control, away from any border.
            drawn = GetPixel(dc, r.right / 2, r.bottom / 2);
            ReleaseDC(control, dc);
            KeepDialogPicture(d, "swatch-chosen");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgShowFrame(kChooserLayout, parent.Get(), part)); }),
              kDlgIdOk);
    EXPECT_EQ(colours.asked, 2);
    // Asked twice but taken once: choosing the colour already there is not reported as a change.
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(colour, RGB(20, 40, 220));
    EXPECT_EQ(drawn, RGB(20, 40, 220));
}

// A row with fixed texts: "Walls" in column 1 and "On" elsewhere. It refuses edits, and Compare
// treats all rows as equal, so sorting cannot prefer one.
class NameRow : public CYqTRow {
public:
    bool GetCellText(YqGridWnd*, int32_t column, std::u16string& text) override
    {
        text = column == 1 ? u"Walls" : u"On";
        return true;
    }
    bool SetCellText(YqGridWnd*, int32_t, std::u16string_view) override { return false; }
    int32_t Compare(const CYqTRow&, int32_t, bool) const override { return 0; }
};

// This id is not among the controls of the layout below; the grid is made by the part's fill
// callback.
constexpr int kKeptGridId = 310;
constexpr auto kGridKeptControls = std::to_array<DlgControl>({
    {kDlgIdOk, DlgKind::DefButton, 7, 70, 40, 14, u"DG_OK"},
    {kDlgIdCancel, DlgKind::Button, 53, 70, 40, 14, u"DG_CANCEL"},
});
const DlgLayout kGridKeptLayout{2036, {}, 0, 140, 91, kGridKeptControls};

TEST_F(ResizeWin32, AHostedGridsColumnWidthsAreKeptWhenTheDialogClosesAndShownAtTheNextOpening)
{
    DlgKeptLayout kept;
    // Owned by the test, not by the dialog. The second opening's fill replaces the first grid
    // object, whose dialog has closed by then.
    std::unique_ptr<YqGridWnd> grid;
    DlgWindowPart part;
    part.title = u"Columns";
    part.kept = &kept;
    part.keptGrid = kKeptGridId;
    part.fill = [&](HWND dialog) {
        grid = std::make_unique<YqGridWnd>();
        // The assertion leaves only the callback, not the test.
        ASSERT_TRUE(grid->Create(10, 10, 200, 90, dialog, kKeptGridId, false));
        // The third argument is the width used when nothing is kept: 90 at the first opening. At
        // the second, the kept 130 takes its place.
        grid->AddColumn(kGridKindLeft, 1, u"Name", dlgColumnWidth(kept, 0, 90), false);
        grid->AddColumn(kGridKindLeft, 2, u"On", dlgColumnWidth(kept, 1, 40), false);
        grid->AddRow(std::make_unique<NameRow>());
        grid->Refresh();
    };
    int shownFirst = 0;
    Drive drive;
    drive.find = ByTemplate(2036);
    drive.steps = {[&](HWND d) {
        // The list view is a child of the grid's window, not of the dialog, so it is searched for
        // one level down.
        HWND list = FindWindowExW(GetDlgItem(d, kKeptGridId), nullptr, WC_LISTVIEWW, nullptr);
        shownFirst = ListView_GetColumnWidth(list, 0);
        ListView_SetColumnWidth(list, 0, 130); // the user drags the column wider
        Press(d, kDlgIdOk);
        return true;
    }};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgShowFrame(kGridKeptLayout, parent.Get(), part)); }),
              kDlgIdOk);
    EXPECT_EQ(shownFirst, 90);
    // The widths are read from the grid as the dialog closes: the dragged 130 for the first
    // column, the untouched 40 for the second.
    EXPECT_EQ(kept.columns[0], 130);
    EXPECT_EQ(kept.columns[1], 40);

    int shownAgain = 0;
    Drive again;
    again.find = ByTemplate(2036);
    again.steps = {[&](HWND d) {
        HWND list = FindWindowExW(GetDlgItem(d, kKeptGridId), nullptr, WC_LISTVIEWW, nullptr);
        shownAgain = ListView_GetColumnWidth(list, 0);
        KeepDialogPicture(d, "grid-columns-kept");
        PressEscape(d);
        return true;
    }};
    RunDriven(again, [&] { return static_cast<int32_t>(dlgShowFrame(kGridKeptLayout, parent.Get(), part)); });
    EXPECT_EQ(shownAgain, 130);
}

} // namespace
