// The script editor of the machines window and the macro manager: text typed and not saved is
// never replaced silently, whatever shows the row's script anew (a reload, a save in the debugger,
// another row), and a save in the machines window's debugger reaches the window's editor.
#include "app/cam/cam_script_box.h"
#include "app/cam/fmachines_debug.h"

#include "pp_memory_db.h"

#include <string>
#include <utility>
#include <vector>

namespace {

struct ScriptBoxCase {
    const char* what;
    bool typed;                // text typed in the editor after it showed "begin end."
    int64_t row;               // the row shown anew (1 is the one shown first)
    std::u16string stored;     // its stored script then
    int answer;                // the answer to the question, if one is asked
    bool asked;
    bool replaced;
    std::u16string text;       // the editor's text afterwards
    bool modified;
};

class CamScriptBoxTest : public ::testing::TestWithParam<ScriptBoxCase> {};

TEST_P(CamScriptBoxTest, TypedTextGivesWayOnlyWhenTheUserSaysSo)
{
    const ScriptBoxCase& c = GetParam();
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    std::vector<std::pair<int64_t, std::u16string>> storedRows;
    TCamScriptBox box(0, u"Machines", [&](int64_t id, const std::u16string& script, std::u16string&) {
        storedRows.emplace_back(id, script);
        return true;
    });
    TEdBuffer editor;
    ASSERT_TRUE(box.Show(editor, 1, u"Laser", u"begin end."));
    editor.SetText(u"begin end.");
    if (c.typed) {
        editor.SetCaret({0, 6});
        editor.ReplaceSelection(u"X := 1; ");
    }
    answers.ExpectMessageBox(c.answer);
    const bool replaced = box.Show(editor, c.row, u"Laser", c.stored);
    if (replaced)
        editor.SetText(c.stored);
    EXPECT_EQ(replaced, c.replaced) << c.what;
    EXPECT_EQ(answers.Questions().size(), c.asked ? 1u : 0u) << c.what;
    if (c.asked && !answers.Questions().empty()) {
        EXPECT_EQ(answers.Questions()[0].text, c.row == 1 ? TCamScriptBox::SavedElsewhereQuestion(u"Laser")
                                                          : TCamScriptBox::LeftUnsavedQuestion(u"Laser"));
        EXPECT_EQ(answers.Questions()[0].caption, u"Machines");
    }
    EXPECT_EQ(editor.Text(), c.text) << c.what;
    EXPECT_EQ(editor.Modified(), c.modified) << c.what;
    // Another row: the typed text goes to the row it was typed for when the user says Yes.
    if (c.row != 1 && c.typed && c.answer == kKsIdYes) {
        ASSERT_EQ(storedRows.size(), 1u) << c.what;
        EXPECT_EQ(storedRows[0], std::make_pair(int64_t{1}, std::u16string(u"begin X := 1; end."))) << c.what;
    } else {
        EXPECT_TRUE(storedRows.empty()) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CamScriptBoxTest,
    ::testing::Values(
        ScriptBoxCase{"nothing typed, a reload", false, 1, u"begin end.", kKsIdYes, false, false, u"begin end.", false},
        ScriptBoxCase{"nothing typed, saved elsewhere", false, 1, u"begin Y; end.", kKsIdYes, false, true, u"begin Y; end.",
                      false},
        ScriptBoxCase{"typed, a reload of the same script", true, 1, u"begin end.", kKsIdYes, false, false,
                      u"begin X := 1; end.", true},
        ScriptBoxCase{"typed, saved elsewhere, replaced", true, 1, u"begin Y; end.", kKsIdYes, true, true, u"begin Y; end.",
                      false},
        ScriptBoxCase{"typed, saved elsewhere, kept", true, 1, u"begin Y; end.", kKsIdNo, true, false,
                      u"begin X := 1; end.", true},
        ScriptBoxCase{"typed and stored: saved", true, 1, u"begin X := 1; end.", kKsIdYes, false, false,
                      u"begin X := 1; end.", false},
        ScriptBoxCase{"nothing typed, another row", false, 2, u"begin Z; end.", kKsIdYes, false, true, u"begin Z; end.",
                      false},
        ScriptBoxCase{"typed, another row, saved", true, 2, u"begin Z; end.", kKsIdYes, true, true, u"begin Z; end.",
                      false},
        ScriptBoxCase{"typed, another row, let go", true, 2, u"begin Z; end.", kKsIdNo, true, true, u"begin Z; end.",
                      false}));

TEST(CamScriptBox, KeptTextIsNotAskedAboutAgainAndTypedTextUndoneGivesWayQuietly)
{
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    TCamScriptBox box(0, u"Macro Manager", {});
    TEdBuffer editor;
    ASSERT_TRUE(box.Show(editor, 5, u"Plate", u"a\r\nb"));
    editor.SetText(u"a\r\nb");
    editor.SetCaret(editor.EndPos());
    editor.ReplaceSelection(u"c");
    answers.ExpectMessageBox(kKsIdNo);
    EXPECT_FALSE(box.Show(editor, 5, u"Plate", u"saved 1"));
    // Reloads of the same stored script (Generate, a Post of other fields) ask nothing more.
    EXPECT_FALSE(box.Show(editor, 5, u"Plate", u"saved 1"));
    EXPECT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(editor.Text(), u"a\r\nbc");
    // Saved in the debugger once more: asked again.
    answers.ExpectMessageBox(kKsIdNo);
    EXPECT_FALSE(box.Show(editor, 5, u"Plate", u"saved 2"));
    EXPECT_EQ(answers.Questions().size(), 2u);
    // The typing undone: nothing is unsaved, the next save shows without a question.
    ASSERT_TRUE(editor.Undo());
    EXPECT_FALSE(editor.Modified());
    EXPECT_TRUE(box.Show(editor, 5, u"Plate", u"saved 3"));
    EXPECT_EQ(answers.Questions().size(), 2u);
}

TEST(CamScriptBox, TypedTextThatCannotBeSavedWhenAnotherRowIsShownIsNotLostWithoutAWord)
{
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    TCamScriptBox box(0, u"Machines", [](int64_t, const std::u16string&, std::u16string& error) {
        error = u"The machine no longer exists";
        return false;
    });
    TEdBuffer editor;
    ASSERT_TRUE(box.Show(editor, 3, u"Laser", u"begin end."));
    editor.SetText(u"begin end.");
    editor.ReplaceSelection(u"{x}");
    answers.ExpectMessageBox(kKsIdYes);
    answers.ExpectMessageBox(kKsIdOk);
    EXPECT_TRUE(box.Show(editor, 7, u"Router", u"begin end."));
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[1].text, u"The script of \"Laser\" was not saved: The machine no longer exists");
    EXPECT_EQ(answers.Questions()[1].style, kKsMbOk | kKsMbIconError);
}

class CamScriptBoxDebuggerTest : public PpMemoryDatabase {};

// The machines window's fault: a save in the debugger showed the stored script in the window's
// editor over what was typed there.
TEST_F(CamScriptBoxDebuggerTest, ASaveInTheDebuggerAsksBeforeTheWindowsTypedScriptGivesWay)
{
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    TCamScriptBox box(0, u"Machines", {});
    TEdBuffer window;
    ASSERT_TRUE(dm.tblPostProcessors.Locate(u"id", TDsValue::Integer(3)));
    const auto showCurrent = [&] {
        TDsTable& machines = dm.tblPostProcessors;
        const std::u16string stored = machines.FieldByName(u"OutputScript").AsString();
        if (box.Show(window, machines.Field(0).AsInteger().value_or(0), machines.Field(kPpColName).AsString(), stored))
            window.SetText(stored);
    };
    showCurrent();
    ASSERT_EQ(window.Text(), u"begin end.");
    window.SetCaret({0, 6});
    window.ReplaceSelection(u"{typed in the window} ");

    pp->Reset(0, u"Laser");
    std::unique_ptr<TKsScriptDebugger> d = fmOpenScriptDebugger(dm, *pp, showCurrent);
    ASSERT_NE(d, nullptr);
    d->Source().SetCaret({0, 6});
    d->Source().ReplaceSelection(u"{typed in the debugger} ");
    std::u16string message;
    answers.ExpectMessageBox(kKsIdNo);
    ASSERT_TRUE(d->Save(message)) << std::string(message.begin(), message.end());
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, TCamScriptBox::SavedElsewhereQuestion(u"Laser"));
    EXPECT_EQ(window.Text(), u"begin {typed in the window} end.");
    EXPECT_TRUE(window.Modified());

    d->Source().SetCaret({0, 0});
    d->Source().ReplaceSelection(u"{again} ");
    answers.ExpectMessageBox(kKsIdYes);
    ASSERT_TRUE(d->Save(message));
    EXPECT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(window.Text(), u"{again} begin {typed in the debugger} end.");
    EXPECT_FALSE(window.Modified());
}

}  // namespace
