// What the machines window and the macro manager hold unposted when the program ends: the script
// typed in their editor goes to the row it was typed for, the macro and field edits are posted, and
// a store the database refuses is shown with its reason while the rest is still stored.
#include "app/cam/cam_script_box.h"
#include "app/cam/fmachines_debug.h"
#include "app/cam/fmacro_man.h"

#include "app/cam/tests/macro_memory_db.h"
#include "app/cam/tests/pp_memory_db.h"

#include <string>
#include <utility>
#include <vector>

namespace {

struct StoreTypedCase {
    const char* what;
    bool typed;         // "X := 1; " typed into the shown "begin end."
    bool undone;        // and undone again
    bool cleared;       // no row shown any more
    bool storeFails;
    bool stored;        // the row received the typed text
    bool reported;      // an error box with the reason
    bool modified;      // the editor afterwards
};

class CamStoreTypedTest : public ::testing::TestWithParam<StoreTypedCase> {};

TEST_P(CamStoreTypedTest, TypedTextGoesToItsRowWithoutAQuestionAndAFailureIsShown)
{
    const StoreTypedCase& c = GetParam();
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    std::vector<std::pair<int64_t, std::u16string>> storedRows;
    TCamScriptBox box(77, u"Machines", [&](int64_t id, const std::u16string& script, std::u16string& error) {
        if (c.storeFails) {
            error = u"database is locked";
            return false;
        }
        storedRows.emplace_back(id, script);
        return true;
    });
    TEdBuffer editor;
    ASSERT_TRUE(box.Show(editor, 4, u"Laser", u"begin end."));
    editor.SetText(u"begin end.");
    if (c.typed) {
        editor.SetCaret({0, 6});
        editor.ReplaceSelection(u"X := 1; ");
    }
    if (c.undone) {
        ASSERT_TRUE(editor.Undo());
    }
    if (c.cleared)
        box.Clear();

    EXPECT_EQ(box.StoreTyped(editor, 0), !c.reported) << c.what;
    if (c.stored) {
        ASSERT_EQ(storedRows.size(), 1u) << c.what;
        EXPECT_EQ(storedRows[0], std::make_pair(int64_t{4}, std::u16string(u"begin X := 1; end."))) << c.what;
    } else {
        EXPECT_TRUE(storedRows.empty()) << c.what;
    }
    ASSERT_EQ(answers.Questions().size(), c.reported ? 1u : 0u) << c.what;
    if (c.reported) {
        EXPECT_EQ(answers.Questions()[0].text, u"The script of \"Laser\" was not saved: database is locked");
        EXPECT_EQ(answers.Questions()[0].caption, u"Machines");
        EXPECT_EQ(answers.Questions()[0].style, kKsMbOk | kKsMbIconError);
    }
    EXPECT_EQ(editor.Modified(), c.modified) << c.what;
    // Stored once is stored: asked to store again, nothing more happens.
    EXPECT_EQ(box.StoreTyped(editor, 0), !c.reported) << c.what;
    EXPECT_EQ(storedRows.size(), c.stored ? 1u : 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CamStoreTypedTest,
    ::testing::Values(StoreTypedCase{"nothing typed", false, false, false, false, false, false, false},
                      StoreTypedCase{"typed", true, false, false, false, true, false, false},
                      StoreTypedCase{"typed and undone", true, true, false, false, false, false, false},
                      StoreTypedCase{"typed, the row no longer shown", true, false, true, false, false, false, true},
                      StoreTypedCase{"typed, the store refused", true, false, false, true, false, true, true}));

class CamShutdownStoreTest : public PpMemoryDatabase {
protected:
    std::u16string Stored(const char* sql)
    {
        TDsQuery q(dm.FDConnection1);
        q.SetSql(sql);
        q.Open();
        return q.IsEmpty() ? u"(none)" : q.Field(0).AsString();
    }

    CKsScriptedAnswers answers;
    KsAnswersScope scope{answers};
};

// The machines window's script editor over the machines table, as its window binds it: the grid
// moved meanwhile, the typed text still reaches its own machine and the grid stays put.
TEST_F(CamShutdownStoreTest, TheMachineScriptTypedAndNotSavedReachesItsMachineAndADatabaseErrorIsShown)
{
    TCamScriptBox box(0, u"Machines", [this](int64_t id, const std::u16string& script, std::u16string& error) {
        return fmMachineScriptStore(dm, static_cast<int32_t>(id))(script, error);
    });
    TEdBuffer editor;
    ASSERT_TRUE(box.Show(editor, 3, u"Laser", u"begin end."));
    editor.SetText(u"begin end.");
    editor.SetCaret({0, 0});
    editor.ReplaceSelection(u"{kept} ");
    ASSERT_TRUE(dm.tblPostProcessors.Locate(u"id", TDsValue::Integer(7)));
    EXPECT_TRUE(box.StoreTyped(editor, 0));
    EXPECT_EQ(Stored("SELECT OutputScript FROM PostProcessors WHERE id = 3"), u"{kept} begin end.");
    EXPECT_EQ(Stored("SELECT OutputScript FROM PostProcessors WHERE id = 7"), u"begin end.");
    EXPECT_EQ(dm.tblPostProcessors.FieldByName(u"id").AsInteger(), 7);
    EXPECT_TRUE(answers.Questions().empty());

    // The database refuses the next one: the reason is shown, the row keeps what it had.
    ppRefuseUpdates(dm, u"PostProcessors", u"OutputScript", u"disk full");
    editor.SetCaret({0, 0});
    editor.ReplaceSelection(u"{lost?} ");
    EXPECT_FALSE(box.StoreTyped(editor, 0));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text.rfind(u"The script of \"Laser\" was not saved: ", 0), 0u);
    EXPECT_NE(answers.Questions()[0].text.find(u"disk full"), std::u16string::npos);
    EXPECT_EQ(Stored("SELECT OutputScript FROM PostProcessors WHERE id = 3"), u"{kept} begin end.");
    EXPECT_FALSE(dm.tblPostProcessors.Editing());
}

TEST_F(CamShutdownStoreTest, MacroAndFieldEditsNotPostedArePostedAndOneTheDatabaseRefusesIsShownAlone)
{
    mmInsertTestMacros(dm);
    TDsTable& macros = dm.tblMacros;
    TDsTable& fields = dm.tblMacroFields;
    EXPECT_TRUE(mmPostPendingEdits(dm, 0));  // nothing pending
    macros.Edit();
    macros.SetField(u"Description", TDsValue::Text(u"A thicker plate"));
    ASSERT_TRUE(fields.Locate(u"FieldName", TDsValue::Text(u"Width")));
    fields.Edit();
    fields.SetField(u"FieldValue", TDsValue::Text(u"140"));
    EXPECT_TRUE(mmPostPendingEdits(dm, 0));
    EXPECT_EQ(Stored("SELECT Description FROM Macros WHERE id = 5"), u"A thicker plate");
    EXPECT_EQ(Stored("SELECT FieldValue FROM MacroFields WHERE MacroID = 5 AND FieldName = 'Width'"), u"140");
    EXPECT_TRUE(answers.Questions().empty());

    ppRefuseUpdates(dm, u"Macros", u"Description", u"read only");
    macros.Edit();
    macros.SetField(u"Description", TDsValue::Text(u"Refused"));
    fields.Edit();
    fields.SetField(u"FieldValue", TDsValue::Text(u"150"));
    EXPECT_FALSE(mmPostPendingEdits(dm, 0));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_NE(answers.Questions()[0].text.find(u"read only"), std::u16string::npos);
    EXPECT_EQ(answers.Questions()[0].caption, TfrmMacroManCore::kCaption);
    EXPECT_EQ(answers.Questions()[0].style, kKsMbOk | kKsMbIconError);
    EXPECT_FALSE(macros.Editing());
    EXPECT_EQ(Stored("SELECT Description FROM Macros WHERE id = 5"), u"A thicker plate");
    EXPECT_EQ(Stored("SELECT FieldValue FROM MacroFields WHERE MacroID = 5 AND FieldName = 'Width'"), u"150");
}

}  // namespace
