// The text dialogs' own windows, driven by a timer: each shows its prototype and boxes, takes the
// typed fields and the lists on OK, refuses a blank string with its message while it stays open
// (the single-line dialog) and disables the fields its boxes and alignment leave to the mouse; the
// text entry takes a long multi-line string; the coordinates dialog keeps its two forms in step.
// A picture of each is kept.
#include "engine/annotations/ann_register.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/dialogs/dlg_text.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_arctext.h"
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_textwin.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A drawing and a window on its first block, built afresh for each test, since gtest makes a new
// fixture object per test. The constructor fills the language table and the destructor calls
// yqLangInit, so the language state does not stay as this test left it.
class TextDialogsWin32 : public ::testing::Test {
protected:
    TextDialogsWin32()
    {
        yqLangAddDefaults();
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, 400, 300, 0);
        window->SetBlock(model, false);
        second = drw.TextStyles().AddTextStyle(u"Second");
    }
    ~TextDialogsWin32() override { yqLangInit(); }
    // The cast gives null when the code makes an entity of another class, so callers assert the
    // pointer before they use it.
    template <class T> T* New(uint16_t code) { return dynamic_cast<T*>(model->NewEntity(code, true)); }
    static void Type(HWND d, int id, const wchar_t* text) { SetDlgItemTextW(d, id, text); }
    // A control that is not there reads as disabled too, because GetDlgItem then gives null and
    // IsWindowEnabled answers FALSE for it.
    static bool Enabled(HWND d, int id) { return IsWindowEnabled(GetDlgItem(d, id)) != FALSE; }
    static bool Ticked(HWND d, int id) { return IsDlgButtonChecked(d, id) == BST_CHECKED; }
    // Chooses a list row as the user does: the selection, then its notification.
    static void Choose(HWND d, int id, int row)
    {
        SendDlgItemMessageW(d, id, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
        // CB_SETCURSEL does not raise CBN_SELCHANGE by itself. Without this message the dialog
        // would not learn of the new row, and the fields that depend on it would keep their old
        // state.
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d, id)));
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // window goes before the drawing whose block it shows and before the owner window it was
    // created in.
    TestOwnerWindow parent{60, 80, 600, 450};
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    ZvDbTextStyle* second = nullptr;
    std::unique_ptr<ZvWindow> window;
    DialogsShow answers;
    YqAnswersScope scope{answers};
};

TEST_F(TextDialogsWin32, TheTextDialogRefusesABlankStringThenTakesItsFieldsAlignmentAndStyle)
{
    ZvDbText* text = New<ZvDbText>(kEntTypeText);
    ASSERT_NE(text, nullptr);
    text->SetText(u"Shown");
    text->SetPos({3, 4});
    // A height of zero is not shown as such: the height field is expected to open with 2.5.
    text->SetHeight(0.0);
    // The answer is queued before the dialog runs, because the refusal of the blank string asks
    // its question from inside the modal loop.
    answers.script.ExpectMessageBox(kIdOk);
    std::wstring shownText, shownX, shownHeight;
    bool heightOpen = true, pointOpen = true, widthOpenAfterFit = true, heightOpenAfterAligned = true;
    Drive drive;
    drive.dialogControl = 102;
    drive.steps = {
        [&](HWND d) {
            shownText = Field(d, 102);
            shownX = Field(d, 112);
            shownHeight = Field(d, 104);
            heightOpen = Enabled(d, 104);
            pointOpen = Enabled(d, 112);
            KeepPicture(d, "dialog_text.bmp");
            // Three spaces count as blank here, so this OK must raise the message and leave the
            // dialog open for the next step.
            Type(d, 102, L"   ");
            Press(d, IDOK);
            return true;
        },
        [&](HWND d) {
            // False means the step is not done yet. Typing waits until the refusal has been asked,
            // so the new string cannot be what the first OK reads.
            if (answers.script.Questions().empty())
                return false;
            Type(d, 102, L"Typed");
            // The point fields are still disabled at this moment, but SetDlgItemTextW writes to a
            // disabled control as well. The values count once the point's box is cleared further
            // down.
            Type(d, 112, L"12.5");
            Type(d, 113, L"-2");
            Type(d, 110, L"90");
            // Fit leaves the width factor to the two points; aligned the height too.
            Choose(d, 119, 10);
            widthOpenAfterFit = Enabled(d, 106);
            Choose(d, 119, 9);
            // One flag covers two facts: it is false just when the height field is disabled and
            // box 124 is unticked.
            heightOpenAfterAligned = Enabled(d, 104) || Ticked(d, 124);
            // The point typed here: its box cleared.
            SendDlgItemMessageW(d, 122, BM_CLICK, 0, 0);
            Choose(d, 116, 1);
            SendDlgItemMessageW(d, 121, BM_CLICK, 0, 0);
            Press(d, IDOK);
            return true;
        },
    };
    // All three flags start as true, which is why the height and point fields are expected to be
    // disabled when the dialog opens.
    CmdTextDialogRecord record{text, {true, true, true}};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgShowText(*window, record)); }), 1);
    EXPECT_EQ(shownText, L"Shown");
    EXPECT_EQ(shownX, L"3.0");
    EXPECT_EQ(shownHeight, L"2.5");
    EXPECT_FALSE(heightOpen);
    EXPECT_FALSE(pointOpen);
    EXPECT_FALSE(widthOpenAfterFit);
    EXPECT_FALSE(heightOpenAfterAligned);
    // Exactly one question shows that the second OK, with a real string, was not refused. The
    // assertion also guards the index on the next line.
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_EQ(answers.script.Questions()[0].text, u"The text is empty");
    EXPECT_EQ(text->Text(), u"Typed");
    EXPECT_EQ(text->Position(), (CGePoint{12.5, -2}));
    // The field holds degrees and the entity radians: 90 becomes pi / 2, compared with a tolerance
    // because of the conversion.
    EXPECT_NEAR(text->Angle(), kGePi / 2.0, 1e-12);
    EXPECT_EQ(text->Align(), kTextAlignAligned);
    EXPECT_TRUE(text->IsBackward());
    // The first flag falls with the click on the point's box. The second has no click of its own
    // in the steps, yet it comes back false after the aligned row was chosen.
    EXPECT_EQ(record.onScreen, (std::array<bool, 3>{false, false, true}));
    EXPECT_NE(text->Style(), nullptr);
}

TEST_F(TextDialogsWin32, TheWindowAndArcTextDialogsShowTheirOwnFieldsAndCancelKeepsThePrototype)
{
    ZvDbTextWin* win = New<ZvDbTextWin>(kEntTypeTextWin);
    ZvDbArcText* arc = New<ZvDbArcText>(kEntTypeArcText);
    ASSERT_TRUE(win && arc);
    win->StoreText(u"Window");
    bool obliqueShown = true;
    Drive winDrive;
    winDrive.dialogControl = 102;
    winDrive.steps = {[&](HWND d) {
        // Control numbers belong to one dialog: 108 must be absent here, while the arc text dialog
        // uses the same number for its radius.
        obliqueShown = GetDlgItem(d, 108) != nullptr;
        KeepPicture(d, "dialog_textwin.bmp");
        // Spaces are a string to a window text.
        Type(d, 102, L"  ");
        SendDlgItemMessageW(d, 123, BM_CLICK, 0, 0);
        Type(d, 110, L"-90");
        Press(d, IDOK);
        return true;
    }};
    CmdTextWinDialogRecord winRecord{win, {true, true, true}};
    EXPECT_EQ(RunDriven(winDrive, [&] { return static_cast<int32_t>(dlgShowTextWin(*window, winRecord)); }), 1);
    EXPECT_FALSE(obliqueShown);
    EXPECT_EQ(win->Text(), u"  ");
    // A negative angle is stored as its positive equal: -90 + 360 = 270 degrees, which is 1.5 pi.
    EXPECT_NEAR(win->Angle(), 1.5 * kGePi, 1e-12);

    arc->SetText(u"Around");
    arc->SetRadius(4.0);
    arc->SetClockwise(true);
    std::wstring shownRadius;
    bool clockwiseShown = false;
    Drive arcDrive;
    arcDrive.dialogControl = 102;
    arcDrive.steps = {
        [&](HWND d) {
            shownRadius = Field(d, 108);
            clockwiseShown = Ticked(d, 120);
            KeepPicture(d, "dialog_arctext.bmp");
            // An empty string is accepted here without a message, unlike in the single-line
            // dialog.
            Type(d, 102, L"");
            SendDlgItemMessageW(d, 121, BM_CLICK, 0, 0);
            Type(d, 112, L"7");
            Type(d, 108, L"6");
            // The box opened ticked because the prototype runs clockwise, so one click clears it
            // and the arc text must come back anticlockwise.
            SendDlgItemMessageW(d, 120, BM_CLICK, 0, 0);
            Press(d, IDOK);
            return true;
        },
    };
    CmdArcTextDialogRecord arcRecord{arc, {true, false, true, true}};
    EXPECT_EQ(RunDriven(arcDrive, [&] { return static_cast<int32_t>(dlgShowArcText(*window, arcRecord)); }), 1);
    EXPECT_EQ(shownRadius, L"4.0");
    EXPECT_EQ(clockwiseShown, true);
    EXPECT_EQ(arc->Text(), u"");
    EXPECT_EQ(arc->Center().x, 7.0);
    EXPECT_EQ(arc->Radius(), 6.0);
    EXPECT_FALSE(arc->IsClockwise());
    // Just the first flag differs from the record passed in, as box 121 was clicked; the other
    // three return as they were given.
    EXPECT_EQ(arcRecord.onScreen, (std::array<bool, 4>{false, false, true, true}));

    Drive cancel;
    cancel.dialogControl = 102;
    cancel.steps = {[&](HWND d) {
        Type(d, 102, L"Never");
        Press(d, IDCANCEL);
        return true;
    }};
    // The record and prototype are reused as the OK run left them, so the text is already empty.
    // Had Cancel stored anything, "Never" would show up in the check below.
    EXPECT_EQ(RunDriven(cancel, [&] { return static_cast<int32_t>(dlgShowArcText(*window, arcRecord)); }), 0);
    EXPECT_EQ(arc->Text(), u"");
}

TEST_F(TextDialogsWin32, TheTextEntryTakesManyLinesAndTheCoordinatesDialogKeepsItsFormsInStep)
{
    std::wstring title;
    Drive entry;
    entry.dialogControl = 102;
    entry.steps = {[&](HWND d) {
        wchar_t caption[64] = {};
        GetWindowTextW(d, caption, 64);
        title = caption;
        std::wstring many;
        for (int i = 0; i < 300; ++i)
            many += L"line of the entry\r\n";
        Type(d, 102, many.c_str());
        KeepPicture(d, "dialog_textentry.bmp");
        Press(d, IDOK);
        return true;
    }};
    CmdTextEntryRecord record{u"Input text string", u"before", kCmdTextBufferUnits, true};
    EXPECT_EQ(RunDriven(entry, [&] { return static_cast<int32_t>(dlgTextEntry(*window, record)); }), kIdOk);
    EXPECT_EQ(title, L"Input text string");
    // Each line is 17 characters plus the carriage return and line feed, 19 in all, so 300 lines
    // make 5700 units. Any cut or changed line ending would alter the size.
    EXPECT_EQ(record.text.size(), 300u * 19u);

    // The mode is state that outlives a dialog, so it is set here to make the first form the open
    // one whatever ran earlier.
    dlgCoordsMode() = 0;
    std::wstring shownX, polarDistance;
    bool polarOpen = true;
    Drive coords;
    coords.dialogControl = 104;
    coords.steps = {[&](HWND d) {
        shownX = Field(d, 104);
        polarOpen = Enabled(d, 111);
        Type(d, 104, L"3");
        Type(d, 105, L"4");
        // Read right after typing 3 and 4, so the dialog must recompute while the fields change.
        // The distance is taken from the origin, sqrt(9 + 16) = 5, and not from the base point.
        polarDistance = Field(d, 111);
        // Polar relative: 2 units straight up from the base point.
        Choose(d, 102, 3);
        Type(d, 109, L"90");
        Type(d, 111, L"2");
        KeepPicture(d, "dialog_inputcoords.bmp");
        Press(d, IDOK);
        return true;
    }};
    CmdInputCoordsRecord point{{10, 10}, {1, 2}};
    EXPECT_EQ(RunDriven(coords, [&] { return static_cast<int32_t>(dlgInputCoords(*window, point)); }), kIdOk);
    EXPECT_EQ(shownX, L"1.0");
    EXPECT_FALSE(polarOpen);
    EXPECT_EQ(polarDistance, L"5.0");
    // The base point is (10, 10). An angle of 90 degrees and a distance of 2 add (0, 2), which
    // gives (10, 12).
    EXPECT_NEAR(point.point.x, 10.0, 1e-9);
    EXPECT_NEAR(point.point.y, 12.0, 1e-9);
    EXPECT_EQ(dlgCoordsMode(), 3);
    // The dialog left mode 3 behind, so it is put back for whatever runs next in this process.
    dlgCoordsMode() = 0;
}

} // namespace
