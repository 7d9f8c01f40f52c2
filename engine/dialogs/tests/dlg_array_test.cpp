// COPY's array dialogs: the record shown in the fields, the fields read back by the dialogs'
// rules, the values refused with DG_ARR_ERROR while the dialog stays open, and the changes of
// the check boxes, order and method that Cancel keeps; the command reaching both through the
// window's hooks once the engine start installed them.
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_table.h"
#include "engine/dialogs/dlg_array.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace {

// Checks how a ZvArrayParams record turns into the text of the array dialogs and back. The first
// tests call the conversion functions directly, with tables of typed text and the record expected
// afterwards. The fixture tests then run the whole dialogs over a window, where scripted answers
// stand in for the user. A script is queued first, the dialog is opened, and then both the record
// and the list of questions asked are compared. Answers are used up in the order they were queued,
// so the order of the Expect calls is part of each test.
constexpr double kPi = std::numbers::pi;

TEST(DlgArrayFields, TheRecordShowsInTheDrawingsUnits)
{
    // Members not set here keep the record's defaults, and the expectations below rest on them: 2
    // rows, a column spacing of 1.0, 4 items and a step of a quarter turn.
    ZvArrayParams p;
    p.columns = 3;
    p.rowSpacing = -2.5;
    p.angle = kPi / 2;
    p.fillAngle = 2 * kPi;
    ZvDrwSettings degrees;
    const DlgArrayData rect = dlgArrayFields(p, degrees);
    EXPECT_EQ(rect.columns, u"3");
    EXPECT_EQ(rect.rows, u"2");
    EXPECT_EQ(rect.columnSpacing, u"1.0");
    EXPECT_EQ(rect.rowSpacing, u"-2.5");
    EXPECT_EQ(rect.angle, u"90.00");
    // A full turn shows as one in the circular dialog, not as 0.
    const DlgPolarArrayData polar = dlgPolarArrayFields(p, degrees);
    EXPECT_EQ(polar.fillAngle, u"360.00");
    EXPECT_EQ(polar.stepAngle, u"90.00");
    EXPECT_EQ(polar.items, u"4");
    // The same right angle under another unit: 90 of 360 degrees is 100 of 400 grads, and the text
    // then carries a g suffix.
    ZvDrwSettings grads;
    grads.angleUnit = 2;
    EXPECT_EQ(dlgArrayFields(p, grads).angle, u"100.00g");
}

// A refusal must leave the record untouched, so each refused case expects the defaults of a new
// record: 2 by 2, spacings of 1 and angle 0. That also holds when the bad field comes after good
// ones, as with "east" typed behind two valid counts of 3.
TEST(DlgArrayFields, TheRectangularFieldsReadByTheirRulesAndRefuseWhatGivesNoArray)
{
    struct Case {
        const char* name;
        DlgArrayData typed;
        bool accepted;
        int32_t columns;
        int32_t rows;
        double columnSpacing;
        double rowSpacing;
        double angle;
        std::u16string_view refusal; // the key of the message, when refused
    };
    // Three rules are easy to miss here. A count of 0 is accepted but keeps the record's count,
    // while a spacing of 0 is taken as typed. A count is cut to its first five characters, so
    // 1234567 reads as 12345. Text that is no number names its field, whereas values that parse
    // but are unusable, such as 1000 times 1000 cells, 1e999 or nan, get the general error.
    const Case cases[] = {
        {"typed values", {u"4", u"3", u"10", u"-5", u"90"}, true, 4, 3, 10, -5, kPi / 2, u""},
        {"counts of 0 keep the record's, zero spacings are taken", {u"0", u"0", u"0", u"0", u"0"}, true, 2, 2, 0, 0, 0,
         u""},
        {"counts of 1 are taken", {u"1", u"1", u"1", u"1", u"0"}, true, 1, 1, 1, 1, 0, u""},
        {"columns that are text name the field", {u"x", u"3", u"1", u"1", u"0"}, false, 2, 2, 1, 1, 0,
         u"DG_ARR_COLS"},
        {"rows left empty name the field", {u"3", u"", u"1", u"1", u"0"}, false, 2, 2, 1, 1, 0,
         u"DG_ARR_ROWS"},
        {"a spacing that is text is no 0", {u"3", u"3", u"abc", u"1", u"0"}, false, 2, 2, 1, 1, 0,
         u"DG_ARR_DIST"},
        {"an angle that is text is no 0", {u"3", u"3", u"1", u"1", u"east"}, false, 2, 2, 1, 1, 0,
         u"DG_ARR_ANG"},
        {"a count cut at five characters", {u"1234567", u"1", u"1", u"1", u"0"}, true, 12345, 1, 1, 1, 0, u""},
        {"columns times rows past the bound", {u"1000", u"1000", u"1", u"1", u"0"}, false, 2, 2, 1, 1, 0,
         u"DG_ARR_ERROR"},
        {"a spacing past a double", {u"2", u"2", u"1e999", u"1", u"0"}, false, 2, 2, 1, 1, 0,
         u"DG_ARR_ERROR"},
        {"a spacing that is not a number", {u"2", u"2", u"nan", u"1", u"0"}, false, 2, 2, 1, 1, 0,
         u"DG_ARR_ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, so that values accepted by one case cannot pass for the
        // defaults expected by the next.
        ZvArrayParams p;
        std::u16string refusal;
        EXPECT_EQ(dlgArrayRead(c.typed, ZvDrwSettings{}, p, &refusal), c.accepted);
        // The case holds a key, not a text: an empty key means no message, DG_ARR_ERROR means the
        // general error, and any other key is the label of the field that the message names.
        EXPECT_EQ(refusal, c.refusal.empty()                 ? std::u16string()
                           : c.refusal == u"DG_ARR_ERROR" ? std::u16string(dlgArrayErrorText())
                                                          : dlgBadFieldMessage(c.refusal));
        EXPECT_EQ(p.columns, c.columns);
        EXPECT_EQ(p.rows, c.rows);
        EXPECT_EQ(p.columnSpacing, c.columnSpacing);
        EXPECT_EQ(p.rowSpacing, c.rowSpacing);
        // The angle is converted from degrees to radians and so needs a tolerance, while counts
        // and spacings must match exactly.
        EXPECT_NEAR(p.angle, c.angle, 1e-12);
    }
}

TEST(DlgArrayFields, TheCircularFieldsReadByTheirRulesAndRefuseWhatGivesNoArray)
{
    struct Case {
        const char* name;
        DlgPolarArrayData typed;
        bool accepted;
        int32_t items;
        double fill;
        double step;
    };
    // Gives every case built with it the same valid object point and centre, so only the items,
    // the angles or the method can cause a refusal. The object point's x of 10 differs from the
    // record's 0, which lets the loop see whether the point was written.
    const auto fields = [](std::u16string items, std::u16string fill, std::u16string step, int32_t method) {
        return DlgPolarArrayData{u"10", u"0", u"0", u"0", items, fill, step, method};
    };
    // The method decides which fields matter. A step of 0 passes under method 0, which does not
    // use it, but is refused under 1 and 2. Under method 2 the count follows from the angles: 360
    // / 0.0001 gives 3,600,000 items, past the bound. Text that is no number is refused even in a
    // field the other rules would have replaced, such as a fill of "all".
    const Case cases[] = {
        {"typed values", fields(u"6", u"180", u"30", 0), true, 6, kPi, kPi / 6},
        {"one item keeps the record's", fields(u"1", u"90", u"10", 0), true, 4, kPi / 2, kPi / 18},
        {"a fill of 0 is a full turn", fields(u"4", u"0", u"90", 0), true, 4, 2 * kPi, kPi / 2},
        {"a fill past a turn is a full turn", fields(u"4", u"400", u"90", 0), true, 4, 2 * kPi, kPi / 2},
        {"a negative fill keeps the record's", fields(u"4", u"-10", u"45", 0), true, 4, 2 * kPi, kPi / 4},
        {"the step at most the fill", fields(u"4", u"90", u"200", 1), true, 4, kPi / 2, kPi / 2},
        {"no step where the method takes it", fields(u"4", u"90", u"0", 1), false, 4, 2 * kPi, kPi / 2},
        {"no step for fill and step", fields(u"4", u"90", u"0", 2), false, 4, 2 * kPi, kPi / 2},
        {"a step giving a count past the bound", fields(u"4", u"360", u"0.0001", 2), false, 4, 2 * kPi, kPi / 2},
        {"no step is no matter for items and fill", fields(u"3", u"90", u"0", 0), true, 3, kPi / 2, 0},
        {"items past the bound", fields(u"99999", u"90", u"1", 0), true, 99999, kPi / 2, kPi / 180},
        {"items as text keep the record's", fields(u"many", u"90", u"10", 0), false, 4, 2 * kPi, kPi / 2},
        {"a fill as text is no full turn", fields(u"4", u"all", u"10", 0), false, 4, 2 * kPi, kPi / 2},
        {"an angle between as text is no 0", fields(u"4", u"90", u"?", 1), false, 4, 2 * kPi, kPi / 2},
        {"an object point as text", DlgPolarArrayData{u"ten", u"0", u"0", u"0", u"4", u"90", u"10"}, false, 4, 2 * kPi,
         kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvArrayParams p;
        std::u16string refusal;
        EXPECT_EQ(dlgPolarArrayRead(c.typed, ZvDrwSettings{}, p, &refusal), c.accepted);
        // Text and result must agree: a refusal without a message would leave the user with no
        // reason, and a message after success would be wrong.
        EXPECT_EQ(refusal.empty(), c.accepted);
        EXPECT_EQ(p.items, c.items);
        EXPECT_NEAR(p.fillAngle, c.fill, 1e-12);
        EXPECT_NEAR(p.stepAngle, c.step, 1e-12);
        // The point is valid in nearly all refused cases, yet it must stay 0 there, which shows
        // that nothing is written before all fields have passed.
        EXPECT_EQ(p.objectPoint.x, c.accepted ? 10.0 : 0.0);
    }
}

TEST(DlgArrayFields, TheCircularMethodEnablesTheFieldsItTakes)
{
    struct Case {
        int32_t method;
        DlgPolarMethodFields takes;
    };
    // The last two values lie just outside the known methods on either side, and must enable no
    // field rather than fall back to one of them.
    const Case cases[] = {
        {kPolarItemsAndFill, {true, true, false}},
        {kPolarItemsAndStep, {true, false, true}},
        {kPolarFillAndStep, {false, true, true}},
        {3, {false, false, false}},
        {-1, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const DlgPolarMethodFields takes = dlgPolarMethodFields(c.method);
        EXPECT_EQ(takes.items, c.takes.items);
        EXPECT_EQ(takes.fill, c.takes.fill);
        EXPECT_EQ(takes.step, c.takes.step);
    }
}

TEST(DlgArrayFields, TheRefusalNamesTheFieldsLabelInTheDialogsLanguage)
{
    ZvArrayParams p;
    std::u16string refusal;
    // Only the items field is empty. The object point before it reads well as 1, so the check for
    // 0 below catches a reader that stores fields as it goes.
    EXPECT_FALSE(dlgPolarArrayRead(DlgPolarArrayData{u"1", u"1", u"1", u"1", u"", u"90", u"10"}, ZvDrwSettings{}, p,
                                   &refusal));
    EXPECT_EQ(refusal, dlgBadFieldMessage(u"DG_ARR_ITEMS"));
    EXPECT_EQ(p.objectPoint.x, 0.0);
}

// Gives each test a new drawing, a window showing that drawing's first block, and a script of
// answers that is in force as long as the fixture lives.
class ArrayDialogs : public WindowFixture {
protected:
    ArrayDialogs()
    {
        drw.InitNew();
        window = MakeWindow();
        window->SetBlock(drw.Blocks().FirstBlock(), false);
    }
    // Declared before the window because members are destroyed in reverse order: the window goes
    // first, while the block it shows still exists.
    ZvDbDrawing drw;
    std::unique_ptr<ZvWindow> window;
    CYqScriptedAnswers answers;
    // Must come after the answers it refers to, so that it ends before they are destroyed.
    YqAnswersScope scope{answers};
};

TEST_F(ArrayDialogs, RefusedFieldsShowTheErrorAndTheDialogStaysOpenUntilTheyAreMended)
{
    yqLangAddDefaults(); // the texts it shows are the built-in English ones
    ZvArrayParams p;
    std::u16string shownColumns;
    answers.ExpectDialog(kIdOk, [&](void* data) {
        auto* d = static_cast<DlgArrayData*>(data);
        shownColumns = d->columns;
        // Each count fits the five characters, but their product is 9,999,800,001, more than 32
        // bits hold. The refusal therefore also covers a bound check that would wrap around.
        d->columns = u"99999";
        d->rows = u"99999";
    });
    answers.ExpectMessageBox(kIdOk);
    answers.ExpectDialog(kIdOk, [](void* data) {
        auto* d = static_cast<DlgArrayData*>(data);
        // The second showing must carry the refused text, not the record's 2, so the user can mend
        // what was typed instead of starting again.
        EXPECT_EQ(d->columns, u"99999");
        d->columns = u"5";
        d->rows = u"4";
    });
    EXPECT_EQ(dlgArray(*window, p), kIdOk);
    EXPECT_EQ(shownColumns, u"2");
    EXPECT_EQ(p.columns, 5);
    EXPECT_EQ(p.rows, 4);
    // Two showings of the dialog with one message between them; the final kIdOk belongs to the
    // second showing.
    const std::vector<YqQuestion>& asked = answers.Questions();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].text, kDlgArrayName);
    EXPECT_EQ(asked[1].kind, YqAskKind::Message);
    EXPECT_EQ(asked[1].text, dlgArrayErrorText());
    EXPECT_TRUE(asked[1].text.starts_with(u"The values give no array"));
    EXPECT_EQ(asked[1].caption, yqLangText(u"DG_ARRAY"));
    EXPECT_EQ(asked[1].style, kMbOk | kMbIconError);
    EXPECT_EQ(asked[2].text, kDlgArrayName);

    // Columns typed as text: the dialog names the field and stays open; the record keeps them.
    answers.Clear();
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<DlgArrayData*>(data)->columns = u"five"; });
    answers.ExpectMessageBox(kIdOk);
    answers.ExpectDialog(kIdCancel);
    EXPECT_EQ(dlgArray(*window, p), kIdCancel);
    EXPECT_EQ(p.columns, 5);
    ASSERT_EQ(answers.Questions().size(), 3u);
    EXPECT_EQ(answers.Questions()[1].text, dlgBadFieldMessage(u"DG_ARR_COLS"));

    // Refused fields and then Cancel: the record keeps its values.
    answers.Clear();
    // A pick button reads the fields just as OK does, so the nan is refused and the pick's code is
    // not returned. The dialog shows again, and its Cancel is what the caller gets.
    answers.ExpectDialog(kDlgArrayPickSpacings, [](void* data) { static_cast<DlgArrayData*>(data)->rowSpacing = u"nan"; });
    answers.ExpectMessageBox(kIdOk);
    answers.ExpectDialog(kIdCancel);
    EXPECT_EQ(dlgArray(*window, p), kIdCancel);
    EXPECT_EQ(p.columns, 5);
    EXPECT_EQ(p.rowSpacing, 1.0);
}

TEST_F(ArrayDialogs, CancelKeepsTheButtonsPressedButNotTheTypedFieldsAndPicksReadThem)
{
    ZvArrayParams p;
    // The check box and the order go into the record at once, so Cancel does not undo them. The
    // typed 7 is only read on OK or a pick, so the count stays at the default 2.
    answers.ExpectDialog(kIdCancel, [](void* data) {
        auto* d = static_cast<DlgArrayData*>(data);
        d->rotateItems = false;
        d->order = kArrayColumnsRaster;
        d->columns = u"7";
    });
    EXPECT_EQ(dlgArray(*window, p), kIdCancel);
    EXPECT_FALSE(p.rotateItems);
    EXPECT_EQ(p.order, kArrayColumnsRaster);
    EXPECT_EQ(p.columns, 2);

    // A pick leaves the dialog for the drawing, so the typed fields are stored first; otherwise
    // the 7 would be gone when the dialog is shown again.
    answers.ExpectDialog(kDlgArrayPickAngle, [](void* data) { static_cast<DlgArrayData*>(data)->columns = u"7"; });
    EXPECT_EQ(dlgArray(*window, p), kDlgArrayPickAngle);
    EXPECT_EQ(p.columns, 7);

    // An answer of 0 behaves like Cancel and is passed on as 0: method and direction are kept,
    // while the typed 9 is dropped and the items stay at 4.
    answers.ExpectDialog(0, [](void* data) {
        auto* d = static_cast<DlgPolarArrayData*>(data);
        d->method = kPolarFillAndStep;
        d->clockwise = true;
        d->items = u"9";
    });
    EXPECT_EQ(dlgPolarArray(*window, p), 0);
    EXPECT_EQ(p.method, kPolarFillAndStep);
    EXPECT_TRUE(p.clockwise);
    EXPECT_EQ(p.items, 4);

    // The record still has the fill-and-step method from the dialog before, and its full turn with
    // steps of a quarter turn is valid, so the pick is accepted and the centre is read.
    answers.ExpectDialog(kDlgArrayPickCentre, [](void* data) {
        auto* d = static_cast<DlgPolarArrayData*>(data);
        d->centreX = u"-3.5";
        d->centreY = u"2";
    });
    EXPECT_EQ(dlgPolarArray(*window, p), kDlgArrayPickCentre);
    EXPECT_EQ(p.centre.x, -3.5);
    EXPECT_EQ(p.centre.y, 2.0);
    // Nobody answers: cancelled, the record as it was.
    EXPECT_EQ(dlgPolarArray(*window, p), kIdCancel);
}

TEST_F(ArrayDialogs, TheEngineStartRegistersBothDialogsUnderTheirNames)
{
    dlgInstallWindowHooks();
    ZvArrayParams p;
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<DlgArrayData*>(data)->rows = u"6"; });
    // Opened through the command's number and the hook table, not by calling dlgArray, so the
    // answer and the changed record both have to come back through the hook.
    EXPECT_EQ(wndDialogs().Open(kCmdArrayDialog, *window, p, 0), kIdOk);
    EXPECT_EQ(p.rows, 6);
    answers.ExpectDialog(kDlgArrayPickFill);
    EXPECT_EQ(wndDialogs().Open(kCmdPolarArrayDialog, *window, p, 0), kDlgArrayPickFill);
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[1].text, kDlgPolarArrayName);
}

} // namespace
