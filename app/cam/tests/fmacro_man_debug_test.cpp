// The macro manager's "Debug Script" over the macros in memory: the debugger opens on the current
// macro's script, runs take the edited text, and a save outside a run writes it back to that
// macro's row (found again by id), keeps the grid's current row, and refuses a macro deleted
// meanwhile.
#include "app/cam/fmacro_man_debug.h"

#include "app/cam/tests/macro_memory_db.h"
#include "app/cam/tests/pp_memory_db.h"
#include "app/shell/ks_engine_attach.h"

#include <optional>
#include <string>

namespace {

class MmMacroDebugTest : public PpMemoryDatabase {
protected:
    static void SetUpTestSuite()
    {
        ksAttachEngine();
        zvInitialize();
    }
    void SetUp() override
    {
        PpMemoryDatabase::SetUp();
        mmInsertTestMacros(dm);
        preview = zvCreateDrawing();
        core.emplace(dm, preview, 0, 0);
    }
    void TearDown() override
    {
        core.reset();
        zvDeleteDrawing(preview);
        PpMemoryDatabase::TearDown();
    }
    std::u16string StoredScript(int64_t id)
    {
        TDsQuery q(dm.FDConnection1);
        q.SetSql("SELECT Script FROM Macros WHERE id = ?");
        q.SetParams({TDsValue::Integer(id)});
        q.Open();
        return q.IsEmpty() ? u"(none)" : q.Field(0).AsString();
    }
    int64_t CurrentId() const { return dm.tblMacros.FieldByName(u"id").AsInteger().value_or(-1); }

    ZVHANDLE preview = 0;
    std::optional<TfrmMacroManCore> core;
};

TEST_F(MmMacroDebugTest, RunsTakeTheEditAndASaveWritesItToItsMacroKeepingTheCurrentRow)
{
    int savedCalls = 0;
    std::unique_ptr<TKsScriptDebugger> d = mmOpenScriptDebugger(dm, *core, [&savedCalls] { ++savedCalls; });
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Source().Text(), u"begin end.");
    d->Source().SetCaret({0, 6});
    d->Source().ReplaceSelection(u"\n  ShowMessage('edited');\n");
    EXPECT_TRUE(d->Session().Run());
    ASSERT_FALSE(d->Session().Output().empty());
    EXPECT_EQ(d->Session().Output().back().text, u"edited");
    EXPECT_EQ(StoredScript(5), u"begin end.");  // a run writes nothing back

    // The user moves the grid meanwhile: the save still goes to Plate and the grid stays put.
    ASSERT_TRUE(dm.tblMacros.Locate(u"id", TDsValue::Integer(9)));
    std::u16string message;
    EXPECT_TRUE(d->Save(message));
    EXPECT_EQ(message, u"");
    EXPECT_EQ(StoredScript(5), u"begin \n  ShowMessage('edited');\nend.");
    EXPECT_EQ(StoredScript(9), u"begin end.");
    EXPECT_EQ(CurrentId(), 9);
    EXPECT_EQ(savedCalls, 1);
    EXPECT_FALSE(d->Source().Modified());
}

TEST_F(MmMacroDebugTest, ASaveWhileTheMacroRunsIsRefusedAndTheEditWaits)
{
    std::unique_ptr<TKsScriptDebugger> d = mmOpenScriptDebugger(dm, *core);
    ASSERT_NE(d, nullptr);
    d->Source().SelectAll();
    d->Source().ReplaceSelection(u"var X: Integer;\nbegin\n  X := 1;\n  X := 2;\nend.");
    d->Session().ToggleBreakpoint(core->atScripter1.SourceFileName(), 4);
    bool paused = false;
    std::u16string refusal;
    d->Session().SetPauseHost([&](TKsDebugSession& s) {
        paused = true;
        if (d->Save(refusal)) refusal = u"(saved)";
        s.Run();
    });
    EXPECT_TRUE(d->Session().Run());
    EXPECT_TRUE(paused);
    EXPECT_EQ(refusal, u"The script is running: stop it before saving.");
    EXPECT_EQ(StoredScript(5), u"begin end.");
    EXPECT_TRUE(d->Source().Modified());

    std::u16string message;
    EXPECT_TRUE(d->Save(message));  // once the run is over
    EXPECT_EQ(StoredScript(5), u"var X: Integer;\nbegin\n  X := 1;\n  X := 2;\nend.");
}

TEST_F(MmMacroDebugTest, AMacroDeletedMeanwhileIsNotWrittenAndWithoutMacrosNoneOpens)
{
    std::unique_ptr<TKsScriptDebugger> d = mmOpenScriptDebugger(dm, *core);
    ASSERT_NE(d, nullptr);
    dm.FDConnection1.ExecuteScript(u"DELETE FROM MacroFields WHERE MacroID = 5; DELETE FROM Macros WHERE id = 5;");
    dm.tblMacros.Refresh();
    d->Source().SelectAll();
    d->Source().ReplaceSelection(u"begin end. ");
    std::u16string message;
    EXPECT_FALSE(d->Save(message));
    EXPECT_EQ(message, u"The script was not saved: The macro no longer exists");
    EXPECT_EQ(StoredScript(5), u"(none)");
    EXPECT_EQ(StoredScript(9), u"begin end.");
    EXPECT_TRUE(d->Source().Modified());

    dm.FDConnection1.ExecuteScript(u"DELETE FROM MacroFields; DELETE FROM Macros;");
    dm.tblMacros.Refresh();
    EXPECT_EQ(mmOpenScriptDebugger(dm, *core), nullptr);
}

// Debuggers opened on the same macro share their origin, those of two macros do not, so the
// debugger window can tell the script it holds from another one.
TEST_F(MmMacroDebugTest, DebuggersOfOneMacroShareTheirOriginAndThoseOfTwoDoNot)
{
    ASSERT_TRUE(dm.tblMacros.Locate(u"id", TDsValue::Integer(5)));
    const std::unique_ptr<TKsScriptDebugger> first = mmOpenScriptDebugger(dm, *core);
    const std::unique_ptr<TKsScriptDebugger> same = mmOpenScriptDebugger(dm, *core);
    ASSERT_TRUE(dm.tblMacros.Locate(u"id", TDsValue::Integer(9)));
    const std::unique_ptr<TKsScriptDebugger> other = mmOpenScriptDebugger(dm, *core);
    ASSERT_TRUE(first && same && other);
    EXPECT_FALSE(first->Origin().empty());
    EXPECT_EQ(same->Origin(), first->Origin());
    EXPECT_NE(other->Origin(), first->Origin());
}

}  // namespace
