// The Text Styles and Point Styles managers' rules without their windows: typed sizes at and
// beyond their bounds, names of new styles, deletion with its message, making current, OK's removal
// and entity updates, the font mark, read-only drawings; the point type's mode and size; the
// managers and pickers through the answer seam.
#include "engine/annotations/ann_register.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/database/tests/db_fonts_test_support.h"
#include "engine/dialogs/dlg_fontlist.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_styles.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/entities/ent_point.h"
#include "engine/entities/ent_text.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/database/db_event.h"
#include "engine/window/wnd_oneshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Exercises the rules behind the text style and point style managers by calling their functions
// directly on a new drawing, then opens the registered dialogs with scripted answers in place of a
// user. Edits go straight into the style records, whereas deleting first sets a mark that can be
// taken back, and the records go away when the manager is closed with OK. Usage has to be counted
// after the texts are made and before styles are marked, since marking relies on it to refuse
// styles in use. Several tables run their rows against one drawing, so a row can depend on what
// earlier rows left behind.
constexpr double kStyTestDegree = 0.017453292519943295;

// Gives each test a new drawing, a font manager and the built-in English texts. Members are
// destroyed in reverse order, so the drawing, declared after fonts, goes while the font manager
// still exists.
class DlgStylesFixture : public WindowFixture {
protected:
    DlgStylesFixture()
    {
        // The language table is shared by the whole process. Clearing it before adding the
        // defaults removes texts left by earlier tests, which matters because several tests
        // compare whole English messages.
        yqLangClear();
        yqLangAddDefaults();
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
    }
    // Puts the normal language table back, since the fixture and the test of the count message
    // both replace its contents.
    ~DlgStylesFixture() override { yqLangInit(); }
    ZvDbTextStyle* Ts(std::u16string_view name) { return drw.TextStyles().AddTextStyle(name); }
    // Adds a text to the first block and gives it the style. Such a text is what makes a style
    // count as used once CountRecordUsage() has run.
    ZvDbText* TextWith(ZvDbTextStyle* style)
    {
        auto* text = dynamic_cast<ZvDbText*>(model->NewEntity(kEntTypeText, true));
        EXPECT_NE(text, nullptr);
        text->SetText(u"Sample");
        text->SetStyle(style);
        return text;
    }

    FontManagerScope fonts;
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
};

TEST_F(DlgStylesFixture, TypedSizesAreTakenWithinTheirBoundsKeptBeyondAndNeverStoredFromAText)
{
    ZvDbTextStyle* style = Ts(u"Sizes");
    ASSERT_NE(style, nullptr);
    // The rows build on each other: all edit the same style, and each lists the height, width and
    // oblique angle expected after its own edit. A refused edit therefore has to show the previous
    // value, as 85 degrees leaves -80. Kept means that a number was read but lies out of bounds,
    // NotANumber that none could be read. Width 0 is an exception to the lower bound of 0.05 and
    // is stored as 1.
    const struct {
        const char* what;
        int32_t column;
        std::u16string typed;
        DlgCellEdit result;
        double height;
        double width;
        double obliqueDegrees;
    } cases[] = {
        {"height 0 is taken", kDlgTsColHeight, u"0", DlgCellEdit::Taken, 0.0, 1.0, 0.0},
        {"height below 0 is kept", kDlgTsColHeight, u"-0.001", DlgCellEdit::Kept, 0.0, 1.0, 0.0},
        {"height typed", kDlgTsColHeight, u" 3.75", DlgCellEdit::Taken, 3.75, 1.0, 0.0},
        {"height as letters keeps its value", kDlgTsColHeight, u"abc", DlgCellEdit::NotANumber, 3.75, 1.0, 0.0},
        {"width at its lower bound", kDlgTsColWidth, u"0.05", DlgCellEdit::Taken, 3.75, 0.05, 0.0},
        {"width just below it", kDlgTsColWidth, u"0.049", DlgCellEdit::Kept, 3.75, 0.05, 0.0},
        {"width at its upper bound", kDlgTsColWidth, u"20", DlgCellEdit::Taken, 3.75, 20.0, 0.0},
        {"width beyond it", kDlgTsColWidth, u"25", DlgCellEdit::Kept, 3.75, 20.0, 0.0},
        {"width 0 means 1", kDlgTsColWidth, u"0", DlgCellEdit::Taken, 3.75, 1.0, 0.0},
        {"width empty is no number, not 0", kDlgTsColWidth, u"", DlgCellEdit::NotANumber, 3.75, 1.0, 0.0},
        {"width of letters is no number", kDlgTsColWidth, u"wide", DlgCellEdit::NotANumber, 3.75, 1.0, 0.0},
        {"oblique at 80", kDlgTsColOblique, u"80", DlgCellEdit::Taken, 3.75, 1.0, 80.0},
        {"oblique at -80", kDlgTsColOblique, u"-80", DlgCellEdit::Taken, 3.75, 1.0, -80.0},
        {"oblique at 85 is kept", kDlgTsColOblique, u"85", DlgCellEdit::Kept, 3.75, 1.0, -80.0},
        {"oblique of letters", kDlgTsColOblique, u"x", DlgCellEdit::NotANumber, 3.75, 1.0, -80.0},
        {"a comma ends the number", kDlgTsColOblique, u"12,5", DlgCellEdit::Taken, 3.75, 1.0, 12.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dlgTsEditCell(*style, c.column, c.typed), c.result);
        EXPECT_DOUBLE_EQ(style->height, c.height);
        EXPECT_DOUBLE_EQ(style->widthScale, c.width);
        // Cells are typed and shown in degrees but the style holds radians, so 80 is stored as
        // about 1.396. The small tolerance covers the rounding of the conversion.
        EXPECT_NEAR(style->oblique, c.obliqueDegrees * kStyTestDegree, 1e-12);
    }
    // A whole number is shown with one decimal, so the 12 left by the last row reads 12.0, while
    // 3.75 keeps both of its digits.
    EXPECT_EQ(dlgTsCellText(*style, kDlgTsColHeight), u"3.75");
    EXPECT_EQ(dlgTsCellText(*style, kDlgTsColWidth), u"1.0");
    EXPECT_EQ(dlgTsCellText(*style, kDlgTsColOblique), u"12.0");

    ZvDbPntStyle* point = drw.PntStyles().AddPntStyle(u"Labels");
    ASSERT_NE(point, nullptr);
    // Both refused entries leave the scale at the 1.0 it was created with. The label height,
    // unlike the scale, is tried at 0, and that is taken.
    EXPECT_EQ(dlgPsEditCell(*point, kDlgPsColScale, u"-1"), DlgCellEdit::Kept);
    EXPECT_EQ(dlgPsEditCell(*point, kDlgPsColScale, u"none"), DlgCellEdit::NotANumber);
    EXPECT_EQ(dlgPsEditCell(*point, kDlgPsColHeight, u"0"), DlgCellEdit::Taken);
    EXPECT_DOUBLE_EQ(point->blockScale, 1.0);
    EXPECT_DOUBLE_EQ(point->textHeight, 0.0);
}

TEST_F(DlgStylesFixture, RenamesAreRefusedForTheReservedStyleAndNamesPresentWithoutRegardToCase)
{
    ZvDbTextStyle* one = Ts(u"One");
    Ts(u"Two");
    auto* standard = static_cast<ZvDbTextStyle*>(drw.TextStyles().FindReserved());
    ASSERT_TRUE(one && standard);
    // The name differs from the existing Two only in case, so it counts as taken. Kept is also the
    // answer for an empty name and for the reserved style, whatever name is typed.
    EXPECT_EQ(dlgTsEditCell(*one, kDlgTsColName, u"two"), DlgCellEdit::Kept);
    EXPECT_EQ(dlgTsEditCell(*one, kDlgTsColName, u""), DlgCellEdit::Kept);
    EXPECT_EQ(dlgTsEditCell(*standard, kDlgTsColName, u"Mine"), DlgCellEdit::Kept);
    EXPECT_EQ(dlgTsEditCell(*one, kDlgTsColName, u"Three"), DlgCellEdit::Taken);
    EXPECT_EQ(one->Name(), u"Three");
    EXPECT_EQ(dlgTsEditCell(*one, kDlgTsColDescr, u"Said"), DlgCellEdit::Taken);
    // The line joins the language text, the name and the description with colons. It shows the new
    // name and description, so both edits reached the record itself.
    EXPECT_EQ(dlgCurrentLine(u"DG_TS_CURRENT", one, true), u"Current text style : Three : Said");
}

TEST_F(DlgStylesFixture, NewStylesTakeTheFirstFreeNumberFillingGapsUpToNinetyNine)
{
    Ts(u"Style1");
    Ts(u"Style3");
    drw.PntStyles().AddPntStyle(u"Style1");
    // The numbers are searched separately in each table. Text styles hold 1 and 3, so they get 2
    // and then 4; point styles hold only 1, so they get 2 and then 3. The second row relies on the
    // styles made by the first.
    const struct {
        const char* what;
        std::u16string text;
        std::u16string point;
    } expected[] = {
        {"the gap first", u"Style2", u"Style2"},
        {"then after the taken one", u"Style4", u"Style3"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.what);
        ZvDbTextStyle* text = dlgTsNew(drw);
        ZvDbPntStyle* point = dlgPsNew(drw);
        ASSERT_TRUE(text && point);
        EXPECT_EQ(text->Name(), e.text);
        EXPECT_EQ(point->Name(), e.point);
    }
    // A new point style: no block, the reserved text style, scale 1, label 2.5, the X at 3 %.
    ZvDbPntStyle* fresh = dlgPsNew(drw);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(dlgPsCellText(*fresh, kDlgPsColBlock), u"Not used");
    EXPECT_EQ(dlgPsCellText(*fresh, kDlgPsColTStyle), drw.TextStyles().FindReserved()->Name());
    EXPECT_EQ(dlgPsCellText(*fresh, kDlgPsColScale), u"1.0");
    EXPECT_EQ(dlgPsCellText(*fresh, kDlgPsColHeight), u"2.5");
    EXPECT_EQ(fresh->pointMode, kPointModeX);
    // A negative point size is a percentage of the window and a positive one is in drawing units,
    // so 3 percent is held as -3.0.
    EXPECT_DOUBLE_EQ(fresh->pointSize, -3.0);

    // The empty body is intended: the call itself adds a style, and the loop ends when it returns
    // null. Style1 to Style4 exist by now, so it fills 5 to 99.
    while (dlgTsNew(drw)) {
    }
    EXPECT_NE(drw.TextStyles().FindByName(u"Style99"), nullptr);
    EXPECT_EQ(drw.TextStyles().FindByName(u"Style100"), nullptr);
    const int32_t count = drw.TextStyles().CountLive();
    // With every number up to 99 taken, the call returns null and must leave no half-made record
    // behind, which the unchanged count confirms.
    EXPECT_EQ(dlgTsNew(drw), nullptr);
    EXPECT_EQ(drw.TextStyles().CountLive(), count);
}

TEST_F(DlgStylesFixture, DeleteMarksOnlyUnusedStylesUnmarksMarkedOnesAndSaysWhatItKept)
{
    ZvDbTextStyle* used = Ts(u"Used");
    ZvDbTextStyle* current = Ts(u"Current");
    ZvDbTextStyle* fixed = Ts(u"Fixed");
    ZvDbTextStyle* free1 = Ts(u"Free1");
    ZvDbTextStyle* free2 = Ts(u"Free2");
    ZvDbTableRecord* standard = drw.TextStyles().FindReserved();
    ASSERT_TRUE(used && current && fixed && free1 && free2 && standard);
    // The flag alone protects this style from deletion: no text uses it and it is not the current
    // one.
    fixed->flags |= kDlgRecFlagFixed;
    TextWith(used);
    drw.TextStyles().SetCurrent(current);
    // This has to follow TextWith(), or the style Used would have no recorded use and could be
    // marked like the free ones.
    drw.CountRecordUsage();
    // Order matters: the last row can unmark Free1 and Free2 because the second and third rows
    // marked them. The wording depends on how many styles were selected, not on how many were
    // refused: one selected gives the text without numbers, while one refused out of two gives the
    // counting text. With nothing refused the message is empty.
    const struct {
        const char* what;
        std::vector<ZvDbTableRecord*> selected;
        int32_t notDeleted;
        std::u16string message;
        std::vector<bool> markedAfter;
    } cases[] = {
        {"the reserved style alone", {standard}, 1, std::u16string(yqLangText(u"DG_TS_NODEL")) + std::u16string(yqLangText(u"DG_TS_NODEL3")), {false}},
        {"used, current and an unused one", {used, current, free1}, 2,
         u"2 of the 3 selected text styles was not deleted." + std::u16string(yqLangText(u"DG_TS_NODEL3")),
         {false, false, true}},
        {"a fixed one and another unused", {fixed, free2}, 1,
         u"1 of the 2 selected text styles was not deleted." + std::u16string(yqLangText(u"DG_TS_NODEL3")),
         {false, true}},
        {"marked ones again: unmarked", {free1, free2}, 0, u"", {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Marking works as a toggle on the selected records. It skips the protected ones, counts
        // them as refused and still handles the rest of the selection.
        const DlgDeleteCount count = dlgMarkSelected(drw.TextStyles(), c.selected);
        EXPECT_EQ(count.refused, c.notDeleted);
        EXPECT_EQ(count.selected, static_cast<int32_t>(c.selected.size()));
        EXPECT_EQ(dlgNotDeletedMessage(kDlgTsDeleteKeys, count), c.message);
        for (size_t i = 0; i < c.selected.size(); ++i)
            EXPECT_EQ(c.selected[i]->IsDeleted(), c.markedAfter[i]) << i;
    }
    // A marked or fixed style is never made current.
    dlgMarkSelected(drw.TextStyles(), std::vector<ZvDbTableRecord*>{free1});
    // The last row of the loop left Free1 unmarked, which is why it is marked again just above.
    // Fixed is refused without a mark, because of its flag.
    EXPECT_EQ(dlgMakeCurrent(drw.TextStyles(), *free1), DlgMakeCurrent::Refused);
    EXPECT_EQ(dlgMakeCurrent(drw.TextStyles(), *fixed), DlgMakeCurrent::Refused);
    EXPECT_EQ(dlgMakeCurrent(drw.TextStyles(), *used), DlgMakeCurrent::Made);
    EXPECT_EQ(drw.TextStyles().CurrentRecord(), used);
    // The status shows one state per record. Used is both current and in use, and current wins.
    // The style named Current falls back to Unused, as it has lost its place and no text refers to
    // it.
    EXPECT_EQ(dlgRecordStatus(*used, used), DlgRecordStatus::Current);
    EXPECT_EQ(dlgRecordStatus(*free1, used), DlgRecordStatus::Deleted);
    EXPECT_EQ(dlgRecordStatus(*current, used), DlgRecordStatus::Unused);
}

TEST_F(DlgStylesFixture, TheCountMessageIsALanguageFormatOnlyWithItsOwnConversions)
{
    // One style refused out of three selected; more than one selected is what leads to the text
    // with numbers.
    const DlgDeleteCount count{1, 3};
    const struct {
        const char* what;
        std::u16string languageText;
        std::u16string shown;
    } cases[] = {
        {"a translation with two integers", u"%d von %d nicht", u"1 von 3 nicht"},
        {"a text asking for strings: the built-in text", u"%s %s", u"1 of the 3 selected text styles was not deleted."},
        {"one conversion too many: the built-in text", u"%d %d %d", u"1 of the 3 selected text styles was not deleted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an empty table holding two keys. In a printf-style format, %s would
        // take an integer for a pointer and a third %d would read an argument that was not passed,
        // so a text whose conversions do not match is replaced by the built-in one. The text of
        // DG_TS_NODEL3 is still appended, seen here as the exclamation mark.
        yqLangClear();
        yqLangAdd(u"DG_TS_NODEL2", c.languageText);
        yqLangAdd(u"DG_TS_NODEL3", u"!");
        EXPECT_EQ(dlgNotDeletedMessage(kDlgTsDeleteKeys, count), c.shown + u"!");
    }
}

TEST_F(DlgStylesFixture, OkRemovesTheMarkedStylesAndUpdatesTheTextsCancelKeepsTheMarks)
{
    // Registers the dialogs by name; wndDialogs().Open() further down finds them through that
    // registry.
    dlgInstallWindowHooks();
    auto window = MakeWindow();
    ASSERT_TRUE(window->SetBlock(model, false));
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    ZvDbTextStyle* drawn = Ts(u"Drawn");
    ZvDbTextStyle* doomed = Ts(u"Doomed");
    ASSERT_TRUE(drawn && doomed);
    drawn->BindFont();
    ZvDbText* text = TextWith(drawn);
    // The text follows its style's width factor.
    ASSERT_TRUE(text->SetWidthScale(0.0));
    text->Update();
    // The width is measured while the style's factor is still the one it was created with, so it
    // can serve as the base for the comparison after OK.
    const double before = text->Extents().right - text->Extents().left;
    // Counting now records the text's use of Drawn and finds none for Doomed, so the marking that
    // follows is not refused.
    drw.CountRecordUsage();
    ASSERT_EQ(dlgMarkSelected(drw.TextStyles(), std::vector<ZvDbTableRecord*>{doomed}).refused, 0);
    ASSERT_EQ(dlgTsEditCell(*drawn, kDlgTsColWidth, u"2"), DlgCellEdit::Taken);

    WndOneShotDialogRecord record{&drw, model, nullptr, 0, nullptr};
    // A cancelled manager answers 0, not the button's own id. The mark survives the cancel, which
    // lets the second opening remove the style.
    answers.ExpectDialog(kDlgIdCancel);
    EXPECT_EQ(wndDialogs().Open(kWndTextStylesDialog, *window, record, -1), 0);
    ASSERT_EQ(drw.TextStyles().FindByName(u"Doomed"), doomed);
    EXPECT_TRUE(doomed->IsDeleted());

    // The button's id differs from what the caller gets: kDlgIdGridOk closes the manager and
    // Open() answers kIdOk. Afterwards the style is looked up by name, because the pointer doomed
    // may no longer refer to a record.
    answers.ExpectDialog(kDlgIdGridOk);
    EXPECT_EQ(wndDialogs().Open(kWndTextStylesDialog, *window, record, -1), kIdOk);
    EXPECT_EQ(drw.TextStyles().FindByName(u"Doomed"), nullptr);
    // The factor went from 1 to 2, and the text's extents must follow without a call to Update()
    // here. With a width of 10 before, results from 19.5 to 20.5 pass.
    EXPECT_NEAR(text->Extents().right - text->Extents().left, 2.0 * before, before * 0.05);
    // The text styles manager keeps events off while it is open; the point styles manager not.
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[1].text, kWndTextStylesDialog);
}

TEST_F(DlgStylesFixture, TheWindowsCommandsOpenTheManagersTheTextStylesOneWithEventsOff)
{
    dlgInstallWindowHooks();
    // The command numbers used below work once these commands are installed; the hooks above
    // supply the dialogs they open.
    wndInstallOneShotCommands();
    auto window = MakeWindow();
    ASSERT_TRUE(window->SetBlock(model, false));
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    const struct {
        const char* what;
        int32_t command;
        std::u16string_view name;
        bool eventsOn;
    } cases[] = {
        {"text styles", 507, kWndTextStylesDialog, false},
        {"point styles", 511, kWndPointStylesDialog, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected value, so the check fails if the dialog is never
        // opened and the callback does not run.
        bool eventsOn = !c.eventsOn;
        answers.ExpectDialog(kDlgIdGridOk, [&](void*) {
            // The state can be read only by setting it: the call returns the former value, and the
            // second call puts that value back so that the manager goes on undisturbed.
            eventsOn = dbEventsEnable(true);
            dbEventsEnable(eventsOn);
        });
        // The list of questions grows across the rows, so the count before the command is needed
        // to show that it opened exactly one dialog.
        const size_t asked = answers.Questions().size();
        EXPECT_TRUE(window->ExeBuiltinCmd(c.command, 0));
        ASSERT_EQ(answers.Questions().size(), asked + 1);
        EXPECT_EQ(answers.Questions().back().text, c.name);
        EXPECT_EQ(eventsOn, c.eventsOn);
    }
    // Events must be on again once the text styles manager has closed; leaving them off would
    // affect whatever runs next.
    EXPECT_TRUE(dbEventsEnable(true));
}

TEST_F(DlgStylesFixture, AFontFileThatDoesNotNameItsFontIsMarkedWithTheFontItGot)
{
    const struct {
        const char* what;
        std::u16string file;
        bool matches;
    } cases[] = {
        {"the built-in font", u"simplex", true},
        {"a font file of the folder", u"complex", true},
        {"a file that is not there", u"missing", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbTextStyle* style = drw.TextStyles().AddTextStyle(u"", c.file);
        ASSERT_NE(style, nullptr);
        // The font has to be bound first, as the match and the name in brackets both depend on the
        // font that the style really got.
        style->BindFont();
        EXPECT_EQ(dlgTsFontMatches(*style), c.matches);
        // For the missing file the cell shows the file name followed by the substitute font's name
        // in brackets, while a matching font shows the file name alone.
        const std::u16string cell = dlgTsCellText(*style, kDlgTsColFont);
        if (c.matches)
            EXPECT_EQ(cell, c.file);
        else
            EXPECT_EQ(cell, c.file + u" (" + style->Font().Name() + u")");
    }
}

TEST_F(DlgStylesFixture, OnAReadOnlyDrawingBothManagersShowTheStylesAndChangeNothing)
{
    ZvDbTextStyle* text = Ts(u"Kept");
    ZvDbPntStyle* point = drw.PntStyles().AddPntStyle(u"KeptToo");
    ASSERT_TRUE(text && point);
    // Set after both styles exist, because the functions for new styles return null from here on.
    drw.readOnly = true;
    const int32_t texts = drw.TextStyles().CountLive();
    const int32_t points = drw.PntStyles().CountLive();
    // The text 7 would be acceptable in all these columns, as a name, a height, a width between
    // 0.05 and 20 or an angle within 80 degrees. ReadOnly can therefore come only from the
    // drawing.
    for (const int32_t column : {kDlgTsColName, kDlgTsColHeight, kDlgTsColWidth, kDlgTsColOblique, kDlgTsColDescr})
        EXPECT_EQ(dlgTsEditCell(*text, column, u"7"), DlgCellEdit::ReadOnly) << column;
    for (const int32_t column : {kDlgPsColName, kDlgPsColScale, kDlgPsColHeight, kDlgPsColDescr})
        EXPECT_EQ(dlgPsEditCell(*point, column, u"7"), DlgCellEdit::ReadOnly) << column;
    EXPECT_EQ(dlgTsNew(drw), nullptr);
    EXPECT_EQ(dlgPsNew(drw), nullptr);
    // The selection is reported as 0 instead of 1, so a read-only drawing is not counted as a
    // style refused.
    EXPECT_EQ(dlgMarkSelected(drw.TextStyles(), std::vector<ZvDbTableRecord*>{text}).selected, 0);
    EXPECT_EQ(dlgMarkSelected(drw.PntStyles(), std::vector<ZvDbTableRecord*>{point}).selected, 0);
    EXPECT_EQ(dlgMakeCurrent(drw.TextStyles(), *text), DlgMakeCurrent::ReadOnly);
    EXPECT_EQ(dlgMakeCurrent(drw.PntStyles(), *point), DlgMakeCurrent::ReadOnly);
    EXPECT_FALSE(text->IsDeleted() || point->IsDeleted());
    EXPECT_EQ(text->Name(), u"Kept");
    EXPECT_EQ(point->Name(), u"KeptToo");
    // The sizes are still those the styles were created with; an edit let through would have left
    // 7 here.
    EXPECT_DOUBLE_EQ(text->height, 2.5);
    EXPECT_DOUBLE_EQ(point->blockScale, 1.0);
    EXPECT_EQ(drw.TextStyles().CountLive(), texts);
    EXPECT_EQ(drw.PntStyles().CountLive(), points);
    EXPECT_NE(drw.TextStyles().CurrentRecord(), text);
    EXPECT_NE(drw.PntStyles().CurrentRecord(), point);
}

TEST_F(DlgStylesFixture, PointStyleRowsPutTheCurrentLastAndThoseWithoutABlockOrTextStyleFirst)
{
    ZvDbPntStyle* a = drw.PntStyles().AddPntStyle(u"A");
    ZvDbPntStyle* b = drw.PntStyles().AddPntStyle(u"B", nullptr, Ts(u"Labels"));
    ASSERT_TRUE(a && b);
    a->SetTextStyle(nullptr);
    drw.PntStyles().SetCurrent(a);
    // A result above 0 puts A after B. The same pair sorts differently by column: A is last by
    // status as the current style, first by text style because it has none, and equal by block
    // because neither has one.
    EXPECT_GT(dlgPsCompare(*a, *b, kDlgPsColStatus), 0);
    EXPECT_LT(dlgPsCompare(*a, *b, kDlgPsColTStyle), 0);
    EXPECT_EQ(dlgPsCompare(*a, *b, kDlgPsColBlock), 0);
    a->flags |= kPStyleFlagSnap;
    EXPECT_GT(dlgPsCompare(*a, *b, kDlgPsColSnap), 0);
    EXPECT_EQ(dlgPsCellText(*a, kDlgPsColSnap), u"Yes");
    EXPECT_EQ(dlgPsCellText(*b, kDlgPsColFixed), u"No");
}

TEST(DlgPointType, ModesComeFromTheSwitchesAndGoBackToThem)
{
    // The symbol sits in the low bits, with 0x20 for the circle, 0x40 for the square, 0x80 for the
    // rhomb and 0x100 for filled. A filled circle around symbol 1 is thus 0x1 + 0x20 + 0x100 =
    // 0x121.
    const struct {
        const char* what;
        DlgPointTypeForm form;
        int32_t mode;
    } cases[] = {
        {"a pixel", {0, false, false, false, false, {}, false}, 0x0},
        {"a filled circle only", {1, true, false, false, true, {}, false}, 0x121},
        {"an X in a square", {3, false, true, false, false, {}, false}, 0x43},
        {"a tick in every shape, filled", {4, true, true, true, true, {}, false}, 0x1E4},
        {"a plus in a rhomb", {2, false, false, true, false, {}, false}, 0x82},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from 0 shows the bits the form sets. The next call starts with low bits already
        // set, so the old symbol has to be cleared first: the pixel row must give 0x400, not
        // 0x41F.
        EXPECT_EQ(dlgPointModeOf(0, c.form), c.mode);
        // Bits the picker does not show stay as they were.
        EXPECT_EQ(dlgPointModeOf(0x400 | 0x1F, c.form), c.mode | 0x400);
        const DlgPointTypeForm back = dlgPointTypeFormOf(c.mode, 1.0);
        EXPECT_EQ(back.symbol, c.form.symbol);
        EXPECT_EQ(back.circle, c.form.circle);
        EXPECT_EQ(back.square, c.form.square);
        EXPECT_EQ(back.rhomb, c.form.rhomb);
        EXPECT_EQ(back.filled, c.form.filled);
    }
}

TEST(DlgPointType, SizesAreDrawingUnitsOrPercentOfTheWindowAndZeroIsStoredAsThePaintersOwn)
{
    // The sign of the result comes from the percent switch, not from what was typed: 5 and -5 both
    // give -5.0 with percent, and -5 in units gives 5.0. An entry that is no number gives an empty
    // optional, which stays distinct from the valid size 0.
    const struct {
        const char* what;
        std::u16string typed;
        bool percent;
        std::optional<double> size;
    } cases[] = {
        {"units", u"2.5", false, 2.5},
        {"percent", u"5", true, -5.0},
        {"a minus with units is dropped", u"-5", false, 5.0},
        {"a minus with percent stays percent", u"-5", true, -5.0},
        {"zero", u"0", true, 0.0},
        {"eleven characters only", u"12345678901234", false, 12345678901.0},
        {"no number", u"big", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DlgPointTypeForm form;
        form.size = c.typed;
        form.percent = c.percent;
        EXPECT_EQ(dlgPointSizeOf(form), c.size);
    }
    // Zero is replaced when it is stored, by -1.0, which reads as 1 percent; other sizes pass
    // unchanged.
    EXPECT_DOUBLE_EQ(dlgPointSizeStored(0.0), -1.0);
    EXPECT_DOUBLE_EQ(dlgPointSizeStored(-3.0), -3.0);
    // On the way back the sign becomes the percent switch and the text shows the size without a
    // minus.
    const DlgPointTypeForm percent = dlgPointTypeFormOf(3, -3.0);
    EXPECT_EQ(percent.size, u"3.0");
    EXPECT_TRUE(percent.percent);
    const DlgPointTypeForm units = dlgPointTypeFormOf(3, 0.125);
    EXPECT_EQ(units.size, u"0.125");
    EXPECT_FALSE(units.percent);
}

TEST_F(DlgStylesFixture, ThePickersAnswerThroughTheSeamAndAStyleThatWentAwayIsNone)
{
    dlgInstallWindowHooks();
    auto window = MakeWindow();
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    ZvDbTextStyle* labels = Ts(u"Labels");
    ASSERT_NE(labels, nullptr);
    // The record carries a serial number, not a pointer, so a style that no longer exists can be
    // noticed by looking it up. Serial 99999 finds nothing and becomes 0, the same as the blank
    // entry.
    const struct {
        const char* what;
        intptr_t answer;
        int32_t chosen;
        intptr_t result;
        int32_t serial;
    } cases[] = {
        {"a style", kDlgIdOk, labels->Serial(), kDlgIdOk, labels->Serial()},
        {"the blank entry", kDlgIdOk, 0, kDlgIdOk, 0},
        {"a serial of no style", kDlgIdOk, 99999, kDlgIdOk, 0},
        {"cancelled", kDlgIdCancel, labels->Serial(), 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The scripted answer writes the chosen serial even in the cancelled row. The record must
        // still hold its starting 7 there, so the choice may reach the caller only on OK.
        answers.ExpectDialog(c.answer, [&c](void* data) { static_cast<DlgSelectTextStyleRecord*>(data)->serial = c.chosen; });
        DlgSelectTextStyleRecord record{&drw, 7};
        EXPECT_EQ(wndDialogs().Open(kDlgSelectTextStyleName, *window, record, -1), c.result);
        EXPECT_EQ(record.serial, c.serial);
    }
    // The point type picker hands back both values together: size -5.0, meaning 5 percent, and the
    // mode of a filled circle.
    answers.ExpectDialog(kDlgIdOk, [](void* data) { *static_cast<DlgPointTypeRecord*>(data) = {-5.0, 0x121}; });
    DlgPointTypeRecord type{2.0, 3};
    EXPECT_EQ(wndDialogs().Open(kDlgPointTypeName, *window, type, -1), kDlgIdOk);
    EXPECT_DOUBLE_EQ(type.size, -5.0);
    EXPECT_EQ(type.mode, 0x121);
    for (const std::u16string_view name : {kWndPointStylesDialog, kDlgSelectFontName})
        EXPECT_TRUE(wndDialogs().Has(name));
}

} // namespace
