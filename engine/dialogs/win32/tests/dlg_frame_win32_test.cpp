// The dialogs on the frame under Wine, driven by the timer: the question dialog ends with each
// button, Escape and the close box, centred on the asker's rectangle; every dialog of the frame
// is opened once with its texts read back and its picture kept; Move by keyboard names a step
// that does not read and stays open, and its Help reaches the host.
#include "engine/base/win32/gridwindow.h"
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_event.h"
#include "engine/dialogs/dlg_kbmove.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/dlg_menu_values.h"
#include "engine/dialogs/dlg_text.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/dialogs/dlg_yesnoall.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

// Runs the dialogs as real windows and checks their answers, texts and stored values. A test fills
// a Drive, whose find picks the dialog by its template and whose steps act on its window, then
// hands it to RunDriven with a lambda that opens the dialog and gives its result. A step returns
// true when done, or false while what it waits for has not happened yet. What steps read goes into
// locals of the test, since the window is gone when RunDriven returns. The help tests share the
// globals written by HelpProc and clear the count before opening their dialog.
constexpr double kOneDegree = 0.017453292519943295;

std::wstring Text(HWND dialog, int id)
{
    // The cast relies on wchar_t being 16 bits wide on Windows, like char16_t. The wstring takes
    // its own copy within this statement, so nothing points into the text dlgItemText gave.
    return reinterpret_cast<const wchar_t*>(dlgItemText(dialog, id).c_str());
}

// The dialogs show the built-in English texts.
class FrameWin32 : public DlgWin32Test {};

TEST_F(FrameWin32, TheQuestionEndsWithEachButtonEscapeAndTheCloseBoxCentredOnTheRectangle)
{
    const struct {
        const char* name;
        int button; // 0: Escape, -1: the close box
        intptr_t answer;
    } cases[] = {
        {"yes", 902, kAskYes},       {"yes-to-all", 903, kAskYesToAll}, {"no", 904, kAskNo},
        {"no-to-all", 905, kAskNoToAll}, {"escape", 0, kIdCancel},       {"close-box", -1, kDlgYesNoAllClosed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DlgYesNoAllData data{u"Block \"door\" exists. Redefine it?", u"Insert Block", {101, 51, 702, 452}};
        RECT placed{};
        std::wstring prompt, caption, yes, yesAll, no, noAll;
        Drive drive;
        drive.find = ByTemplate(kDlgYesNoAllTemplate);
        drive.steps = {
            [&](HWND d) {
                // Measured while the dialog is open, in screen coordinates; the centring check
                // after the run needs both the position and the size.
                GetWindowRect(d, &placed);
                prompt = Text(d, kDlgYesNoAllPromptId);
                caption = Caption(d);
                yes = Text(d, 902);
                yesAll = Text(d, 903);
                no = Text(d, 904);
                noAll = Text(d, 905);
                // The cases differ only in how the dialog ends, so one picture, from the first
                // case, stands for all six.
                if (c.button == 902)
                    KeepDialogPicture(d, "question");
                return true;
            },
            [&](HWND d) {
                // A positive value is the button's control id. Escape and the close box have none,
                // and their answers differ: Escape gives kIdCancel, the close box
                // kDlgYesNoAllClosed.
                if (c.button > 0)
                    Press(d, c.button);
                else if (c.button == 0)
                    PressEscape(d);
                else
                    PressCloseBox(d);
                return true;
            },
        };
        const intptr_t answer = RunDriven(drive, [&] {
            return static_cast<int32_t>(dlgYesNoAll(reinterpret_cast<YqWindowRef>(parent.Get()), data));
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(prompt, L"Block \"door\" exists. Redefine it?");
        EXPECT_EQ(caption, L"Insert Block");
        EXPECT_EQ(yes, L"Yes");
        EXPECT_EQ(yesAll, L"Yes to All");
        EXPECT_EQ(no, L"No");
        EXPECT_EQ(noAll, L"No to All");
        // The expected corner is worked out from the measured size, so the check holds whatever
        // pixel size the dialog's font and borders give it.
        const DlgPoint centred = dlgCentreIn(data.over, placed.right - placed.left, placed.bottom - placed.top);
        EXPECT_EQ(placed.left, centred.x);
        EXPECT_EQ(placed.top, centred.y);
    }
}

// Globals, because HelpProc is a plain function without captures and has no other way to hand its
// findings to a test.
int gHelpSeen = 0;
int32_t gHelpId = 0;
// Stands in for the host: counts the help events and keeps the identifier carried in the first
// integer of the event's payload.
void HelpProc(ApiHandle record)
{
    ++gHelpSeen;
    gHelpId = dbEventRecordFromHandle(record)->payload.ints[0];
}

TEST_F(FrameWin32, MoveByKeyboardNamesAStepThatDoesNotReadStaysOpenAndItsHelpReachesTheHost)
{
    // Installed before the dialog opens and taken off after it closes, so that help events of
    // other tests do not reach HelpProc.
    dbGetEventRecord(kEventHelp)->SetProc(HelpProc, 0, 0);
    gHelpSeen = 0;
    // The fields must start from the default values, since the texts 0.1 and 1.0 are expected
    // below whatever an earlier move left in the window.
    window->kbMove = WndKbMove{};
    std::wstring caption, enable, dist, angle, scale, help, shownDist, shownAngle;
    bool openAfterRefusal = false;
    // The answer to the refusal has to be queued before the run, because the message box comes up
    // while OK is being handled inside the dialog.
    answers.script.ExpectMessageBox(kIdOk);
    Drive drive;
    drive.find = ByTemplate(kDlgKbMoveTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            enable = Text(d, kDlgKbMoveEnableId);
            dist = Text(d, 103);
            angle = Text(d, 105);
            scale = Text(d, 107);
            help = Text(d, kDlgIdHelp);
            shownDist = Text(d, kDlgKbMoveDistId);
            shownAngle = Text(d, kDlgKbMoveAngleId);
            KeepDialogPicture(d, "kbmove");
            // Help must leave the dialog open: the next two steps go on working in the same
            // window.
            Press(d, kDlgIdHelp);
            return true;
        },
        [&](HWND d) {
            // One unreadable field among valid changes: OK has to refuse the distance, while the
            // angle and the cleared check box stay as entered.
            SetField(d, kDlgKbMoveDistId, L"abc");
            SetField(d, kDlgKbMoveAngleId, L"30");
            SetCheck(d, kDlgKbMoveEnableId, false);
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            // The refusal was asked; the dialog is still open.
            if (answers.script.Questions().empty())
                return false;
            // Reached once the question has been recorded, so a window that still exists here has
            // outlived the refused OK.
            openAfterRefusal = IsWindow(d) != FALSE;
            // Only the distance is typed again. The angle 30 and the cleared check box expected at
            // the end therefore come from the step before, which shows that the refusal did not
            // reset the other fields.
            SetField(d, kDlgKbMoveDistId, L"2.5");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    const int32_t result = RunDriven(drive, [&] {
        return static_cast<int32_t>(dlgKbMove(*window, window->kbMove));
    });
    dbGetEventRecord(kEventHelp)->SetProc(nullptr, 0, 0);
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(caption, L"Move entities by keyboard");
    EXPECT_EQ(enable, L"Move by arrow keys");
    EXPECT_EQ(dist, L"Distance:");
    EXPECT_EQ(angle, L"Angle:");
    EXPECT_EQ(scale, L"Scale:");
    EXPECT_EQ(help, L"Help");
    EXPECT_EQ(shownDist, L"0.1");
    EXPECT_EQ(shownAngle, L"1.0");
    EXPECT_EQ(gHelpSeen, 1);
    EXPECT_EQ(gHelpId, kDlgHelpKbMove);
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    // The message names the field without the colon that its label "Distance:" carries.
    EXPECT_EQ(answers.script.Questions()[0].text, u"Not a valid value: Distance");
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_FALSE(window->kbMove.enabled);
    EXPECT_DOUBLE_EQ(window->kbMove.distance, 2.5);
    // The field takes degrees and the stored value is in radians: 30 * 0.0174533 is about 0.5236.
    // The tolerance allows for rounding in the conversion.
    EXPECT_NEAR(window->kbMove.angle, 30 * kOneDegree, 1e-12);
    // The scale was never typed, so OK has to hand back the default 1.1 unchanged.
    EXPECT_DOUBLE_EQ(window->kbMove.scale, 1.1);
}

TEST_F(FrameWin32, EveryDialogOfTheFrameOpensWithItsTextsAndLeavesAPicture)
{
    // A row holds the template to wait for, the picture's name, the call that opens the dialog,
    // and pairs of control id and expected text. The records passed to the dialogs are locals of
    // the open lambdas and so live as long as the dialog call.
    const struct {
        int32_t templateId;
        const char* name;
        std::function<intptr_t()> open;
        std::vector<std::pair<int, std::wstring>> texts; // 0: the caption
    } cases[] = {
        {kDlgInputTemplate, "input",
         [&] {
             std::u16string text = u"12.5";
             return intptr_t{dlgInputValue(*window, -1, -1, u"Set Arc Radius", u"R min = 2.0", text, 30)};
         },
         {{0, L"Set Arc Radius"}, {kDlgInputPromptId, L"R min = 2.0"}, {kDlgInputEditId, L"12.5"}, {1, L"OK"}, {2, L"Cancel"}}},
        {kDlgValueTemplate, "value",
         [&] {
             std::u16string text = u"@10,20";
             return intptr_t{dlgTypedValue(*window, 20, 20, u"Point", text)};
         },
         {{0, L"Point"}, {kDlgValueEditId, L"@10,20"}}},
        {kDlgRPlanVertexTemplate, "rplan-vertex",
         [&] {
             // Four of the numbers are read back: the position 100.0 and -20.5, the radius 250.0
             // and the last value 0.0. The 30.0 is not among the expected texts.
             DlgRPlanVertexData data{{100.0, -20.5}, 250.0, 30.0, 0.0};
             return dlgShowRPlanVertex(*window, data);
         },
         {{0, L"Vertex Parameters"}, {101, L"Position"}, {106, L"Curve"}, {107, L"Radius:"}, {kDlgRPlanXId, L"100.0"},
          {kDlgRPlanYId, L"-20.5"}, {kDlgRPlanRadiusId, L"250.0"}, {kDlgRPlanLength2Id, L"0.0"}}},
        {1955, "text-entry",
         [&] {
             // Lines are parted by \r\n, the line end a Windows multi-line edit control works
             // with, and are expected back in the same form.
             CmdTextEntryRecord record{u"Multiline Text", u"First line\r\nSecond line", 100, true};
             return dlgShowTextEntry(*window, record);
         },
         {{0, L"Multiline Text"}, {102, L"First line\r\nSecond line"}, {1, L"OK"}, {2, L"Cancel"}}},
        {1902, "input-coords",
         [&] {
             CmdInputCoordsRecord record{{10.0, 10.0}, {13.0, 14.0}};
             // The mode is kept outside the dialog, so it is set here rather than left to an
             // earlier use. In mode 0 the fields show the second point itself, 13.0 and 14.0, and
             // not its offset 3 and 4 from the first.
             dlgCoordsMode() = 0;
             return dlgShowInputCoords(*window, record);
         },
         {{0, L"Input Coordinates"}, {104, L"13.0"}, {105, L"14.0"}, {1, L"OK"}, {kDlgIdHelp, L"Help"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> seen;
        Drive drive;
        drive.find = ByTemplate(c.templateId);
        drive.steps = {[&](HWND d) {
            // Texts are gathered in the order of the row, so entry i of seen belongs to entry i of
            // c.texts.
            for (const auto& [id, text] : c.texts)
                seen.push_back(id == 0 ? Caption(d) : Text(d, id));
            KeepDialogPicture(d, c.name);
            PressEscape(d);
            return true;
        }};
        // Escape ends each of these dialogs with 0, unlike the question dialog, where it gives
        // kIdCancel.
        EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(c.open()); }), 0);
        // Stops the test before the loop below could index past either list, for instance when the
        // step did not run and seen is empty.
        ASSERT_EQ(seen.size(), c.texts.size());
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], c.texts[i].second) << i;
    }
}

TEST_F(FrameWin32, TheCoordinatesDialogsHelpSendsItsIdentifier)
{
    dbGetEventRecord(kEventHelp)->SetProc(HelpProc, 0, 0);
    gHelpSeen = 0;
    Drive drive;
    drive.find = ByTemplate(kDlgInputCoordsTemplate);
    drive.steps = {[](HWND d) {
                       Press(d, kDlgIdHelp);
                       return true;
                   },
                   [](HWND d) {
                       // Escape waits until HelpProc has been called, so the dialog is not closed
                       // before its help event has arrived.
                       if (gHelpSeen == 0)
                           return false;
                       PressEscape(d);
                       return true;
                   }};
    CmdInputCoordsRecord record{{0.0, 0.0}, {1.0, 2.0}};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgShowInputCoords(*window, record)); }), 0);
    dbGetEventRecord(kEventHelp)->SetProc(nullptr, 0, 0);
    EXPECT_EQ(gHelpSeen, 1);
    EXPECT_EQ(gHelpId, kDlgHelpInputCoords);
}

// A row for the hosted grid that shows its one letter in whatever column is asked for, refuses
// edits and sorts by the letter's code.
class LetterRow : public CYqTRow {
public:
    explicit LetterRow(char16_t c) : letter(c) {}
    bool GetCellText(YqGridWnd*, int32_t, std::u16string& text) override
    {
        text = std::u16string(1, letter);
        return true;
    }
    bool SetCellText(YqGridWnd*, int32_t, std::u16string_view) override { return false; }
    int32_t Compare(const CYqTRow& other, int32_t, bool ascending) const override
    {
        // Both letters widen to int before the subtraction, so the difference can be negative: 'a'
        // against 'c' gives -2 ascending and 2 descending. The cast requires that a grid holding a
        // LetterRow holds no other kind of row.
        const int32_t c = letter - static_cast<const LetterRow&>(other).letter;
        return ascending ? c : -c;
    }
    char16_t letter;
};

// The buttons leave a margin of 7 in the layout of 100 by 91 below: 53 + 40 + 7 = 100 across and
// 70 + 14 + 7 = 91 down. The space above them is for the grid, which is not in the table but
// created by the part's fill.
constexpr auto kGridControls = std::to_array<DlgControl>({
    {kDlgIdOk, DlgKind::DefButton, 7, 70, 40, 14, u"DG_OK"},
    {kDlgIdCancel, DlgKind::Button, 53, 70, 40, 14, u"DG_CANCEL"},
});
const DlgLayout kGridLayout{2039, {}, 0, 100, 91, kGridControls};
constexpr int kHostedGridId = 300;

TEST_F(FrameWin32, TheDriverSelectsARowOfAHostedGrid)
{
    // Declared outside the dialog, as fill creates its window as a child of the dialog and a later
    // step reads the selection from this object.
    YqGridWnd grid;
    DlgWindowPart part;
    part.title = u"Rows";
    part.fill = [&grid](HWND dialog) {
        // Inside a lambda ASSERT_TRUE returns from the lambda alone: a failed Create skips the
        // columns and rows, but the test itself goes on.
        ASSERT_TRUE(grid.Create(10, 10, 150, 90, dialog, kHostedGridId, false));
        grid.AddColumn(kGridKindLeft, 1, u"Letter", 100, false);
        for (const char16_t c : {u'a', u'b', u'c'})
            grid.AddRow(std::make_unique<LetterRow>(c));
        grid.Refresh();
    };
    int selected = -1;
    Drive drive;
    drive.find = ByTemplate(2039);
    drive.steps = {[&](HWND d) {
                       // Rows count from 0, so of the three rows 2 is the last and 3 does not
                       // exist. The refused call must also leave row 2 selected, as the next step
                       // reads it.
                       EXPECT_TRUE(SelectGridRow(d, kHostedGridId, 2));
                       EXPECT_FALSE(SelectGridRow(d, kHostedGridId, 3));
                       return true;
                   },
                   [&](HWND d) {
                       selected = grid.CurrentRowIndex();
                       KeepDialogPicture(d, "grid");
                       Press(d, kDlgIdOk);
                       return true;
                   }};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgShowFrame(kGridLayout, parent.Get(), part)); }),
              kDlgIdOk);
    EXPECT_EQ(selected, 2);
}

// Here too the margin is 7: 28 + 14 + 7 gives the layout's height of 49. The swatches have no
// text, and their colours come from the part's swatch callback by control id.
constexpr auto kSwatchControls = std::to_array<DlgControl>({
    {201, DlgKind::Swatch, 7, 7, 40, 14, {}},
    {202, DlgKind::Swatch, 53, 7, 40, 14, {}},
    {kDlgIdOk, DlgKind::DefButton, 7, 28, 40, 14, u"DG_OK"},
    {kDlgIdCancel, DlgKind::Button, 53, 28, 40, 14, u"DG_CANCEL"},
});
const DlgLayout kSwatchLayout{2040, {}, 0, 100, 49, kSwatchControls};

TEST_F(FrameWin32, ASwatchIsFilledWithItsColourOrTheButtonFaceWhileItsColourDoesNotApply)
{
    DlgWindowPart part;
    part.title = u"Swatches";
    // An empty optional says that the colour does not apply, and the control is then expected in
    // the button face colour.
    part.swatch = [](int id) -> std::optional<uint32_t> {
        return id == 201 ? std::optional<uint32_t>(RGB(200, 30, 40)) : std::nullopt;
    };
    COLORREF inRed = 0;
    COLORREF inFace = 0;
    Drive drive;
    drive.find = ByTemplate(2040);
    drive.steps = {[&](HWND d) {
        KeepDialogPicture(d, "swatches");
        // The first entry spells out its pair type, from which the type of the bare second one
        // follows.
        for (const auto& [id, seen] : {std::pair<int, COLORREF*>{201, &inRed}, {202, &inFace}}) {
            HWND control = GetDlgItem(d, id);
            // A client rectangle starts at 0,0, so half of right and bottom is the middle of the
            // swatch, well away from any edge drawn around it.
            RECT r{};
            GetClientRect(control, &r);
            HDC dc = GetDC(control);
            *seen = GetPixel(dc, r.right / 2, r.bottom / 2);
            ReleaseDC(control, dc);
        }
        PressEscape(d);
        return true;
    }};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgShowFrame(kSwatchLayout, parent.Get(), part)); }), 0);
    EXPECT_EQ(inRed, RGB(200, 30, 40));
    // Compared with the system's current colour, so the check does not depend on the colour
    // scheme.
    EXPECT_EQ(inFace, GetSysColor(COLOR_BTNFACE));
}

} // namespace
