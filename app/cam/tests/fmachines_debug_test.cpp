// The machines window's "Debug Script" over the machines database in memory: the debugger opens
// on the script of the machine pp was set up for, and a save writes the edited script back to that
// machine's row (found again by id), keeps the grid's current row, and refuses a machine deleted
// meanwhile.
#include "app/cam/fmachines_debug.h"

#include "pp_memory_db.h"

#include <string>

namespace {

class FmMachinesDebugTest : public PpMemoryDatabase {
protected:
    std::u16string StoredScript(int64_t id)
    {
        TDsQuery q(dm.FDConnection1);
        q.SetSql("SELECT OutputScript FROM PostProcessors WHERE id = ?");
        q.SetParams({TDsValue::Integer(id)});
        q.Open();
        return q.IsEmpty() ? u"(none)" : q.Field(0).AsString();
    }
    int64_t CurrentId() const { return dm.tblPostProcessors.FieldByName(u"id").AsInteger().value_or(-1); }
    // Every stored value of every machine, row by row.
    std::u16string StoredMachines()
    {
        TDsQuery q(dm.FDConnection1);
        q.SetSql("SELECT * FROM PostProcessors ORDER BY id");
        q.Open();
        std::u16string rows;
        for (; !q.Eof(); q.Next()) {
            for (int i = 0; i < q.FieldCount(); ++i)
                rows += q.Field(i).AsString() + u"|";
            rows += u"\n";
        }
        return rows;
    }
};

TEST_F(FmMachinesDebugTest, AnEditedScriptIsWrittenBackToItsMachineOnSave)
{
    pp->Reset(0, u"Laser");
    std::unique_ptr<TKsScriptDebugger> d = fmOpenScriptDebugger(dm, *pp);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Source().Text(), u"begin end.");
    d->Source().SetCaret({0, 6});
    d->Source().ReplaceSelection(u"\n  CAM_PrintLine('X', '');\n");
    // The user moves the grid meanwhile: the save still goes to the Laser and the grid stays put.
    ASSERT_TRUE(dm.tblPostProcessors.Locate(u"id", TDsValue::Integer(7)));
    std::u16string message;
    EXPECT_TRUE(d->Save(message));
    EXPECT_EQ(StoredScript(3), u"begin \n  CAM_PrintLine('X', '');\nend.");
    EXPECT_EQ(StoredScript(7), u"begin end.");
    EXPECT_EQ(CurrentId(), 7);
    EXPECT_FALSE(d->Source().Modified());
}

TEST_F(FmMachinesDebugTest, ABrokenScriptIsSavedAndTheDebuggerSaysSo)
{
    pp->Reset(0, u"Router");
    std::unique_ptr<TKsScriptDebugger> d = fmOpenScriptDebugger(dm, *pp);
    ASSERT_NE(d, nullptr);
    d->Source().SetText(u"begin\n  X := ;\nend.");
    std::u16string message;
    EXPECT_TRUE(d->Save(message));
    EXPECT_NE(message.find(u"does not compile"), std::u16string::npos);
    EXPECT_EQ(StoredScript(7), u"begin\n  X := ;\nend.");
}

TEST_F(FmMachinesDebugTest, AMachineDeletedMeanwhileIsNotWrittenAndNothingElseChanges)
{
    pp->Reset(0, u"Laser");
    std::unique_ptr<TKsScriptDebugger> d = fmOpenScriptDebugger(dm, *pp);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(pp->DeletePP(u"Laser"));
    d->Source().SelectAll();
    d->Source().ReplaceSelection(u"begin end. ");
    std::u16string message;
    EXPECT_FALSE(d->Save(message));
    EXPECT_EQ(message, u"The script was not saved: The machine no longer exists");
    EXPECT_EQ(StoredScript(3), u"(none)");
    EXPECT_EQ(StoredScript(1), u"begin end.");
    EXPECT_EQ(StoredScript(7), u"begin end.");
    EXPECT_TRUE(d->Source().Modified());
}

// "Debug Script" again after a save there shows the script as saved, not the one of the Generate;
// debuggers of the same machine share their origin, those of two machines do not.
TEST_F(FmMachinesDebugTest, TheDebuggerOpensOnTheStoredScriptOfItsMachine)
{
    pp->Reset(0, u"Laser");
    std::unique_ptr<TKsScriptDebugger> d = fmOpenScriptDebugger(dm, *pp);
    ASSERT_NE(d, nullptr);
    d->Source().SetText(u"begin\n  // saved\nend.");
    std::u16string message;
    ASSERT_TRUE(d->Save(message));
    const std::unique_ptr<TKsScriptDebugger> again = fmOpenScriptDebugger(dm, *pp);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Source().Text(), u"begin\n  // saved\nend.");
    EXPECT_FALSE(again->Origin().empty());
    EXPECT_EQ(again->Origin(), d->Origin());

    pp->Reset(0, u"Router");
    const std::unique_ptr<TKsScriptDebugger> other = fmOpenScriptDebugger(dm, *pp);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Source().Text(), u"begin end.");
    EXPECT_NE(other->Origin(), d->Origin());

    // The machine gone: the script of the Generate, which a save then refuses.
    ASSERT_TRUE(pp->DeletePP(u"Router"));
    const std::unique_ptr<TKsScriptDebugger> gone = fmOpenScriptDebugger(dm, *pp);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->Source().Text(), u"begin end.");
}

// A debugging run sets the job up again but spends no program number: the machines are stored as
// they were, and the job keeps the names of the Generate it repeats; a debugger left on a machine
// that is no longer the job's names its run as that machine's next Generate would, uncounted.
TEST_F(FmMachinesDebugTest, ADebuggingRunLeavesTheStoredMachinesAsTheyWere)
{
    pp->Reset(0, u"Laser");
    ASSERT_EQ(pp->fProgramName, u"LSR41");
    const std::u16string stored = StoredMachines();
    ASSERT_NE(stored.find(u"|42|"), std::u16string::npos);
    std::unique_ptr<TKsScriptDebugger> d = fmOpenScriptDebugger(dm, *pp);
    ASSERT_NE(d, nullptr);
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(d->Session().Run());
        EXPECT_EQ(StoredMachines(), stored);
        EXPECT_EQ(pp->fProgramName, u"LSR41");
        EXPECT_EQ(pp->fOutputFileName, u"L\\LSR41.lsr");
        EXPECT_EQ(pp->fAutoSaveFileNameCounter, 41);
    }

    pp->Reset(0, u"Router");
    EXPECT_TRUE(d->Session().Run());
    EXPECT_EQ(StoredMachines(), stored);
    EXPECT_EQ(pp->GetMachineName(), u"Laser");
    EXPECT_EQ(pp->fProgramName, u"LSR42");

    pp->Reset(0, u"Laser");  // the next Generate takes the number the runs did not spend
    EXPECT_EQ(pp->fProgramName, u"LSR42");
}

}  // namespace
