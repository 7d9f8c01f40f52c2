// Editing the property window's rows without windows: the next toggle value, the keyboard hook's
// choice of keys, the list painters' texts, and edits of a line, a text and a spiral through the
// in-place editors and the dialogs, each applied as one undo step (or none when nothing changed)
// and read back through the rows.
#include "engine/annotations/ann_ptarray.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_color.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_undo.h"
#include "engine/database/db_undo_records.h"
#include "engine/dialogs/dlg_propwnd.h"
#include "engine/dialogs/dlg_text.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_spiral.h"
#include "engine/entities/ent_text.h"
#include "engine/window/tests/wnd_block_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A view whose in-place editor is a text the test types into, and which records the commands it
// posts.
class PropEditTestView final : public DlgPropView {
public:
    // The state lives in the fixture and not in the view, because the property window owns the
    // view through a unique_ptr. The test reads what the window did, and types its text, through
    // this struct.
    struct State {
        bool editorOpen = false;
        DlgPropEditor opened;
        std::u16string typed;
        bool hook = false;
        std::vector<int32_t> posted;
    };
    explicit PropEditTestView(State& target) : state(target) {}
    // The parent is only compared with null, so any non-null pointer serves and nothing is read
    // through it.
    bool Create(ZvPropWnd&, YqWindowHandle parent) override { return made = parent != nullptr; }
    bool Exists() const override { return made; }
    void Destroy() override { made = false; }
    YqWindowHandle Frame() const override { return nullptr; }
    int32_t FontHeight() const override { return 13; }
    int32_t TypeListHeight() const override { return 21; }
    void SetTypeItems(const std::vector<std::u16string>&, bool) override {}
    void Place(const DlgPropPlacement&) override {}
    void Show(bool) override {}
    void Repaint() override {}
    bool OpenEditor(const DlgPropEditor& editor) override
    {
        state.editorOpen = true;
        state.opened = editor;
        // The editor starts with the row's text, so an edit ended without typing hands back
        // exactly what the row showed. That is how the tests make an edit that changes nothing.
        state.typed = editor.text;
        return true;
    }
    std::u16string EditorText() const override { return state.typed; }
    // Only the flag falls; the typed text stays and can still be read after the editor has closed.
    void CloseEditor() override { state.editorOpen = false; }
    void SetKeyHook(bool on) override { state.hook = on; }
    // The command is noted and not carried out, so a test can check the request while the drawing
    // stays as it was.
    void PostWindowCommand(YqWindowHandle, int32_t command) override { state.posted.push_back(command); }

private:
    State& state;
    bool made = false;
};

class PropEditFixture : public WndBlockFixture {
protected:
    // The language table is filled before the property window exists, so its texts are there when
    // rows are first built. The two windows are then linked both ways: Connect gives the property
    // window the drawing window's handle, and wnd->propWnd receives the property window's.
    PropEditFixture()
    {
        yqLangClear();
        yqLangAddDefaults();
        EXPECT_TRUE(wnd->SetBlock(model, false));
        props = std::make_unique<ZvPropWnd>(std::make_unique<PropEditTestView>(view));
        // The address of a static serves as a parent handle that is not null and stays valid for
        // the whole run.
        static int parent = 0;
        EXPECT_TRUE(props->Create(&parent));
        props->Connect(wnd->Handle());
        wnd->propWnd = props->Handle();
    }
    ~PropEditFixture() override
    {
        // The property window goes first, while the drawing window, the language texts and the
        // state its view refers to all still exist.
        props.reset();
        yqLangClear();
    }

    // Shows the selection's rows and makes the row of the property current, as a first click does.
    size_t Current(int32_t propId)
    {
        // Rows are built anew before the search, so the index returned belongs to the present
        // selection. It holds only until the rows change again.
        props->Update(true);
        const auto& rows = props->Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id == propId) {
                // Row tops are measured from the start of the list and a press from the visible
                // area, so the scroll offset is taken off. The small additions put the point
                // inside the value cell and not on its border.
                props->OnPress(props->ValueCell(i).x + 1, rows[i].top - props->ScrollOffset() + 2);
                EXPECT_EQ(props->CurrentRow(), static_cast<int32_t>(i));
                return i;
            }
        // This failure does not stop the test; the caller goes on with row 0 and its own checks
        // will probably fail as well.
        ADD_FAILURE() << "no row " << propId;
        return 0;
    }
    const ZvPropRow& Row(size_t index) const { return props->Rows()[index]; }
    int32_t UndoSteps() const
    {
        int32_t steps = 0;
        // A step is counted by its closing record, so a step that holds several changes still
        // counts as one.
        for (const CYqObject* r = drw.UndoManager().Records().First(); r; r = r->Next())
            steps += r->kind == kUndoEnd ? 1 : 0;
        return steps;
    }
    void Fresh()
    {
        // Drops the steps and the modified flag left by building the drawing, so a test that calls
        // this after its set-up counts only the edits that follow.
        drw.UndoManager().Clear();
        drw.modified = false;
    }

    // The view's state is declared before the window whose view refers to it, and the answers
    // before their scope, so each is destroyed after its user.
    PropEditTestView::State view;
    std::unique_ptr<ZvPropWnd> props;
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
};

TEST(PropToggle, NextValueCyclesTwoOrThreeStatesAndClimbsFromNegative)
{
    struct Case {
        int32_t value;
        bool third;
        int32_t next;
    };
    // The next value is the value plus one, or 0 once that passes the last state. With two texts 1
    // gives 2, past the last index 1, so 0; with three texts 1 gives 2, which is kept. A stray 7
    // falls back to 0, and a negative value climbs by one, -5 to -4.
    const Case cases[] = {
        {0, false, 1}, {1, false, 0}, {0, true, 1}, {1, true, 2}, {2, true, 0},
        {2, false, 0}, {7, true, 0},  {-1, false, 0}, {-5, true, -4},
    };
    for (const Case& c : cases) {
        ZvPropRow row;
        row.intValue = c.value;
        // An empty third text is what marks a row of two states.
        row.shortTexts = {u"No", u"Yes", c.third ? u"Maybe" : u""};
        EXPECT_EQ(row.NextToggleValue(), c.next) << c.value << (c.third ? " with a third text" : "");
    }
}

TEST(PropHook, TheEditorsKeysAreTakenSaveTheReleaseOfTheKeyThatOpenedIt)
{
    struct Event {
        int32_t key;
        bool pressed;
        bool editorOpen;
        bool taken;
        bool handled;
    };
    // The count runs on through the table, as it does for one hook.
    const Event events[] = {
        {kPropKeyEnter, false, true, false, false}, // the release of the key that opened the editor
        {'A', true, true, false, false},
        {kPropKeyEnter, true, true, true, true},
        {kPropKeyEnter, false, true, true, false},
        {kPropKeyEscape, true, true, true, true},
        {kPropKeyTab, true, true, true, true},
        {kPropKeyUp, true, true, true, true},
        {kPropKeyDown, false, true, true, false},
        {0x25 /* Left */, true, true, false, false},
        {kPropKeyEnter, true, false, false, false}, // the editor is gone
    };
    // The function raises this count through its reference at every call, even for a key it leaves
    // alone or when the editor is gone, so it ends equal to the number of events. Only the first
    // event gets the exception for a release: the later release of Enter is taken, though not
    // handled, since the press has already done the work.
    int32_t count = 0;
    for (size_t i = 0; i < std::size(events); ++i) {
        const Event& e = events[i];
        const DlgPropHookAnswer answer = dlgPropHookKey(count, e.key, e.pressed, e.editorOpen);
        EXPECT_EQ(answer.taken, e.taken) << "event " << i;
        EXPECT_EQ(answer.handled, e.handled) << "event " << i;
    }
    EXPECT_EQ(count, static_cast<int32_t>(std::size(events)));
    // An editor opened by a click: the first event is a press, and Enter ends the edit at once.
    int32_t clicked = 0;
    // The count is zero here too, but the exception covers a release only, so a first press of
    // Enter is taken and handled.
    const DlgPropHookAnswer first = dlgPropHookKey(clicked, kPropKeyEnter, true, true);
    EXPECT_TRUE(first.taken);
    EXPECT_TRUE(first.handled);
}

TEST_F(PropEditFixture, ListPaintersNameRecordsAndEnumeratedValues)
{
    ZvDbLayer* const layer = drw.Layers().AddLayer(u"Walls");
    ASSERT_NE(layer, nullptr);
    // Expected texts are looked up by key in the same language table the painters use, so the
    // cases do not depend on the wording.
    const auto text = [](std::u16string_view key) { return std::u16string(yqLangText(key)); };
    struct Case {
        int32_t propId;
        int32_t value;
        std::optional<std::u16string> shown;
    };
    // Two kinds of missing text are kept apart: an empty string for a value within the list that
    // has no name, and no value at all for one outside it. For 5405, 11 has a text, 9 is empty and
    // 13 gives nothing. An unknown record is treated by property: 9999 gives nothing for the layer
    // but NONE for 6001.
    const Case cases[] = {
        {kEntPropLayer, layer->Serial(), u"Walls"},
        {kEntPropLayer, 9999, std::nullopt},
        {6001, 9999, u"NONE"},
        {5405, 11, text(u"PROP_TEXT_ALIGNED")},
        {5405, 9, u""},
        {5405, 13, std::nullopt},
        {4804, 20, text(u"IU_PARS")},
        {4804, -1, std::nullopt},
        {5105, 4, text(u"DG_SPT_TICK")},
        {5301, 99, text(u"PROP_PLINE_F_SPLINE")},
        {5301, 50, u""},
        {5301, 103, std::nullopt},
        {5380, 3, text(u"PROP_RECT_S_RB")},
        {5756, 6, u"QR-code"},
        {5773, 3, u"High (30%)"},
        {5773, 4, std::nullopt},
        {5210, -1, text(u"PROP_ADAPTIVE")},
        {5210, 0, text(u"PROP_DEFAULT")},
        {5210, 64, u"64"},
        {kEntPropColor, kPropItemMoreColors, text(u"PROP_ENT_SELCOLOR")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dlgPropListText(&drw, c.propId, c.value), c.shown) << c.propId << " " << c.value;
    // A colour row's item is a place in the drawing's list of used colours.
    drw.AddUsedColor(0xFF0000u);
    // The colour just added is expected in the last place of the list, so the place after it is
    // the first that must give no text.
    const int32_t last = static_cast<int32_t>(drw.UsedColors().size()) - 1;
    EXPECT_EQ(dlgPropListText(&drw, kEntPropColor, last), std::u16string(dbColorToDisplayText(0xFF0000u)));
    EXPECT_EQ(dlgPropListColour(&drw, last), dbColorToRgb(0xFF0000u, &drw));
    EXPECT_EQ(dlgPropListText(&drw, kEntPropColor, last + 1), std::nullopt);
    EXPECT_EQ(dlgPropListColour(&drw, kPropItemMoreColors), std::nullopt);
    // Texts are cut to 30 characters.
    ZvDbLayer* const longName = drw.Layers().AddLayer(std::u16string(40, u'x'));
    // The 40 characters are more than the painter shows, so the layer keeps its long name and only
    // the listed text comes to 30.
    ASSERT_NE(longName, nullptr);
    EXPECT_EQ(dlgPropListText(&drw, kEntPropLayer, longName->Serial()), std::u16string(30, u'x'));
}

TEST_F(PropEditFixture, TheInPlaceEditAppliesTheWholeTextOnceAndNothingWhenUnchangedOrRefused)
{
    ZvDbLine* const line = Line(*model, {0, 0}, {10, 0});
    ASSERT_TRUE(model->SelectEnt(*line, true));
    struct Case {
        const char* what;
        std::u16string typed;
        int32_t key;
        int32_t steps;
        double x1;
    };
    // A number after 600 zeros reads only when the whole text is applied.
    const std::u16string longNumber = std::u16string(600, u'0') + u"25";
    // All cases edit the same line, so each expected end follows from the case before: 10 becomes
    // 12, the next three leave 12, and the last makes it 25. The second case must show the first
    // one's result, so the order matters.
    const Case cases[] = {
        {"typed and Enter", u"12", kPropKeyEnter, 1, 12.0},
        {"the text shown retyped", u"12.0", kPropKeyEnter, 0, 12.0},
        {"Escape keeps the value", u"99", kPropKeyEscape, 0, 12.0},
        {"refused text", u"abc", kPropKeyEnter, 0, 12.0},
        {"longer than 499 characters", longNumber, kPropKeyEnter, 1, 25.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The undo records are cleared for each case, so the expected steps are 0 or 1 and not a
        // running total.
        Fresh();
        const size_t index = Current(kLinePropX1);
        ASSERT_EQ(Row(index).editKind, kPropEditField);
        // The first click opens the editor on the row's text.
        ASSERT_TRUE(view.editorOpen);
        EXPECT_TRUE(view.hook);
        // Nothing is typed in this case. The editor's own starting text is checked and then sent
        // back by Enter, which must count as no change.
        if (c.typed == u"12.0") // the shown text itself
            EXPECT_EQ(view.typed, Row(index).valueText);
        else
            view.typed = c.typed;
        props->OnKeyDown(c.key);
        EXPECT_FALSE(view.editorOpen);
        EXPECT_FALSE(view.hook);
        EXPECT_EQ(UndoSteps(), c.steps);
        // The modified flag must follow the undo step: an edit that is refused, cancelled or
        // without effect leaves the drawing unmodified.
        EXPECT_EQ(drw.modified, c.steps > 0);
        EXPECT_DOUBLE_EQ(line->end.x, c.x1);
        // The row shows the stored value, whatever was typed.
        std::u16string stored;
        // The text is read again from the drawing window with the same type filter, so the row is
        // compared with the stored value and not with its own earlier text.
        ASSERT_TRUE(wnd->PropRowGetText(kLinePropX1, props->TypeFilter(), stored));
        EXPECT_EQ(Row(index).valueText, stored);
    }
}

TEST_F(PropEditFixture, ATextsStringLongerThan499CharactersGoesThroughTheTextDialogWhole)
{
    // The model takes over the unique_ptr and the test keeps a plain pointer, which is good only
    // while the model holds the entity.
    auto* const text = static_cast<ZvDbText*>(model->AddEntity(std::make_unique<ZvDbText>(model)));
    ASSERT_NE(text, nullptr);
    text->SetText(u"short");
    ASSERT_TRUE(model->SelectEnt(*text, true));
    // Clears the steps made by adding and filling the text, so the edit below is the first one
    // counted.
    Fresh();
    const size_t index = Current(kTextPropStr);
    ASSERT_EQ(Row(index).editKind, kPropEditTextBox);
    EXPECT_TRUE(answers.Questions().empty()); // a first click opens nothing
    // 600 characters, in two halves of different letters, so a lost or repeated part would show in
    // the comparison.
    const std::u16string typed = std::u16string(300, u'a') + std::u16string(300, u'b');
    std::u16string offered;
    // The lambda captures locals by reference. That works because the dialog is answered during
    // the OnKeyDown call below, while they are still in scope.
    answers.ExpectDialog(kIdOk, [&](void* data) {
        auto& record = *static_cast<CmdTextEntryRecord*>(data);
        offered = record.text;
        record.text = typed;
    });
    props->OnKeyDown(kPropKeyEnter);
    EXPECT_EQ(offered, u"short");
    EXPECT_EQ(text->Text(), typed);
    EXPECT_EQ(Row(index).valueText, typed);
    EXPECT_EQ(UndoSteps(), 1);
    // Cancelled, nothing changes.
    answers.ExpectDialog(kIdCancel, [](void* data) { static_cast<CmdTextEntryRecord*>(data)->text = u"x"; });
    props->OnKeyDown(kPropKeyEnter);
    EXPECT_EQ(text->Text(), typed);
    // The steps were not cleared after the confirmed edit, so a count of 1 means that the
    // cancelled one added nothing.
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(PropEditFixture, ColourAndLayerAreChosenInTheListOneUndoStepEach)
{
    ZvDbLine* const line = Line(*model, {0, 0}, {10, 0});
    // A known starting colour lets the checks below tell an untouched line from a changed one.
    line->StoreColor(1);
    ZvDbLayer* const layer = drw.Layers().AddLayer(u"Walls");
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(model->SelectEnt(*line, true));
    Fresh();
    size_t index = Current(kEntPropColor);
    ASSERT_EQ(Row(index).editKind, kPropEditList);
    ASSERT_TRUE(view.editorOpen);
    // The editor must be offered the very items of the row, since a choice comes back as one of
    // those item numbers.
    EXPECT_EQ(view.opened.items, Row(index).items);
    // "Select Color..." opens the colour command and changes nothing.
    props->OnComboChoice(kPropItemMoreColors);
    EXPECT_EQ(view.posted, std::vector<int32_t>{kPropColourMenuCommand});
    EXPECT_FALSE(view.editorOpen);
    EXPECT_EQ(line->Color(), 1u);
    EXPECT_EQ(UndoSteps(), 0);
    // The previous choice closed the editor while the row stayed current, so the edit is begun
    // again without another click.
    props->BeginEdit(true);
    // A colour choice is a place in the used-colour list and not a colour number. The test
    // therefore checks that the line has left colour 1 and that the row now holds place 3.
    props->OnComboChoice(3);
    EXPECT_NE(line->Color(), 1u);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(Row(index).intValue, 3);

    index = Current(kEntPropLayer);
    ASSERT_TRUE(view.editorOpen);
    // A layer item carries the layer's serial, which is matched to the record itself. The undo
    // count goes on from the colour edit and so reaches 2.
    props->OnComboChoice(layer->Serial());
    EXPECT_EQ(line->Layer(), layer);
    EXPECT_EQ(UndoSteps(), 2);
    EXPECT_EQ(Row(index).intValue, layer->Serial());
}

TEST_F(PropEditFixture, AToggleRowTakesItsNextValueOnTheSecondClick)
{
    auto* const spiral = static_cast<ZvDbSpiral*>(model->AddEntity(std::make_unique<ZvDbSpiral>(model)));
    ASSERT_NE(spiral, nullptr);
    ASSERT_TRUE(model->SelectEnt(*spiral, true));
    Fresh();
    const size_t index = Current(kSpiralPropClockwise);
    ASSERT_EQ(Row(index).editKind, kPropEditChoice);
    // The starting value is read and not assumed; the row has two states, 0 and 1, so the other
    // one is 1 - before.
    const int32_t before = Row(index).intValue;
    EXPECT_EQ(UndoSteps(), 0); // the first click changes nothing
    // Two presses lead back to the start: the first gives 1 - before, the second gives before
    // again. Each is a change of its own, so the undo steps grow to 1 and then 2, although the
    // final value equals the first.
    for (int32_t step = 1; step <= 2; ++step) {
        props->OnKeyDown(kPropKeyEnter);
        EXPECT_EQ(Row(index).intValue, step % 2 == 1 ? 1 - before : before);
        EXPECT_EQ(UndoSteps(), step);
    }
}

TEST_F(PropEditFixture, UpAndDownMoveToTheNearestEditableRowAndEndAnEditApplying)
{
    ZvDbLine* const line = Line(*model, {0, 0}, {10, 0});
    ASSERT_TRUE(model->SelectEnt(*line, true));
    const size_t index = Current(kLinePropX1);
    // Works out the expected row apart from the window: it walks in the given direction past group
    // heads and read-only rows. With no such row left it returns the starting row, so the current
    // row is then expected to stay.
    const auto editable = [&](size_t from, int32_t step) {
        for (int32_t i = static_cast<int32_t>(from) + step; i >= 0 && i < static_cast<int32_t>(props->Rows().size());
             i += step)
            if (!Row(static_cast<size_t>(i)).IsGroup() && !Row(static_cast<size_t>(i)).readOnly)
                return i;
        return static_cast<int32_t>(from);
    };
    ASSERT_TRUE(view.editorOpen);
    // The first click opened the editor, so it is closed before the keys are tried; Down and Up
    // then only move and have no edit to end.
    props->OnKeyDown(kPropKeyEscape);
    props->OnKeyDown(kPropKeyDown);
    EXPECT_EQ(props->CurrentRow(), editable(index, 1));
    props->OnKeyDown(kPropKeyUp);
    EXPECT_EQ(props->CurrentRow(), static_cast<int32_t>(index));
    props->OnKeyDown(kPropKeyEnter);
    ASSERT_TRUE(view.editorOpen);
    view.typed = u"7";
    // With the editor open, Up does two things: the typed 7 is applied to the row being edited,
    // and only then does the current row move. In the other order the value would go to the wrong
    // row.
    props->OnKeyDown(kPropKeyUp);
    EXPECT_FALSE(view.editorOpen);
    EXPECT_DOUBLE_EQ(line->end.x, 7.0);
    EXPECT_EQ(props->CurrentRow(), editable(index, -1));
    // Tab is the window's and does nothing.
    EXPECT_TRUE(props->OnKeyDown(kPropKeyTab));
    // The return value says whether the key belongs to the window: an ordinary letter gives false,
    // while Tab above gives true although it does nothing.
    EXPECT_FALSE(props->OnKeyDown('A'));
}

TEST_F(PropEditFixture, ScrollingOrARightClickEndsAnEditWithoutApplying)
{
    ZvDbLine* const line = Line(*model, {0, 0}, {10, 0});
    ASSERT_TRUE(model->SelectEnt(*line, true));
    const size_t index = Current(kLinePropX1);
    ASSERT_TRUE(view.editorOpen);
    view.typed = u"5";
    props->OnVScroll(DlgPropScroll::LineDown, 0);
    EXPECT_FALSE(view.editorOpen);
    // Scrolling ended the edit but kept the current row, so Enter opens the editor on the same
    // property again.
    props->OnKeyDown(kPropKeyEnter);
    ASSERT_TRUE(view.editorOpen);
    view.typed = u"6";
    // The scroll above may have moved the list, so the point is worked out from the present
    // offset; an old position could hit another row.
    props->OnRButtonDown(props->ValueCell(index).x + 1, Row(index).top - props->ScrollOffset() + 2);
    EXPECT_FALSE(view.editorOpen);
    // One check at the end covers both edits, since neither the 5 nor the 6 may have reached the
    // line.
    EXPECT_DOUBLE_EQ(line->end.x, 10.0);
}

TEST_F(PropEditFixture, ARightClickOnThePointsArrayFileRowsAsksForItsFileAgain)
{
    // The points array is made from its type code below, so its class has to be registered first.
    annRegisterClasses();
    ZvDbEntity* const array = model->NewEntity(kEntTypePtArray);
    ASSERT_NE(array, nullptr);
    ASSERT_TRUE(model->SelectEnt(*array, true));
    props->Update(true);
    for (const int32_t propId : {kPtArrPropFileName, kPtArrPropFName, kPtArrPropLoaded}) {
        SCOPED_TRACE(propId);
        // The rows are fetched and searched again for each property, so no iterator is carried
        // across a command that may rebuild them.
        const auto& rows = props->Rows();
        const auto row = std::find_if(rows.begin(), rows.end(), [propId](const ZvPropRow& r) { return r.id == propId; });
        ASSERT_NE(row, rows.end());
        int32_t asked = 0;
        answers.ExpectDialog(kIdCancel, [&asked](void* data) {
            // Only a dialog for opening is counted; one for saving would leave the count at 0 and
            // fail the check. The cancel answer means no file is needed.
            asked += static_cast<YqFileDialogData*>(data)->save ? 0 : 1;
        });
        props->RunRowCommand(static_cast<size_t>(row - rows.begin()));
        EXPECT_EQ(asked, 1) << "the open-file dialog";
    }
    // Nothing selected that is a points array: nothing is asked.
    model->Unselect();
    props->Update(true);
    // The number of questions is compared before and after, because the loop above has already
    // left its own questions in the list.
    const size_t before = answers.Questions().size();
    for (size_t i = 0; i < props->Rows().size(); ++i)
        if (props->Rows()[i].id == kPtArrPropFileName)
            props->RunRowCommand(i);
    EXPECT_EQ(answers.Questions().size(), before);
}

} // namespace
