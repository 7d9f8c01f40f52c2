// The debugger of an engine object with an editable source: runs take the editor's text, the
// store is written only by an explicit save outside a run, and a saved source that does not
// compile is kept and reported before the next run.
#include "app/shell/ks_script_debugger.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string Plain(std::u16string_view s)
{
    return std::string(s.begin(), s.end());
}

struct KsStoreRecord {
    std::vector<std::u16string> written;
    bool refuse = false;
};

TKsScriptStore RecordingStore(KsStoreRecord& record)
{
    return [&record](const std::u16string& source, std::u16string& error) {
        if (record.refuse) {
            error = u"database is locked";
            return false;
        }
        record.written.push_back(source);
        return true;
    };
}

TEST(KsScriptDebugger, RunsTakeTheEditedTextAndOnlySaveWritesIt)
{
    TatScripter engine;
    KsStoreRecord record;
    TKsScriptDebugger d(engine, u"begin\r\n  ShowMessage('one');\r\nend.", RecordingStore(record));
    d.Source().SetSelection({1, 15}, {1, 18});
    d.Source().ReplaceSelection(u"two");
    EXPECT_TRUE(d.Session().Run());
    ASSERT_FALSE(d.Session().Output().empty());
    EXPECT_EQ(Plain(d.Session().Output().back().text), "two");
    EXPECT_TRUE(record.written.empty());  // a run writes nothing back
    EXPECT_TRUE(d.Source().Modified());

    std::u16string message;
    EXPECT_TRUE(d.Save(message)) << Plain(message);
    EXPECT_EQ(message, u"");
    ASSERT_EQ(record.written.size(), 1u);
    EXPECT_EQ(Plain(record.written[0]), "begin\r\n  ShowMessage('two');\r\nend.");  // its own line breaks kept
    EXPECT_FALSE(d.Source().Modified());
}

TEST(KsScriptDebugger, SaveIsRefusedWhileTheScriptIsPaused)
{
    TatScripter engine;
    KsStoreRecord record;
    TKsScriptDebugger d(engine, u"var X: Integer;\nbegin\n  X := 1;\n  X := 2;\nend.", RecordingStore(record));
    d.Session().ToggleBreakpoint(u"", 4);
    bool refused = false;
    d.Session().SetPauseHost([&](TKsDebugSession& s) {
        d.Source().Insert({0, 0}, u"// edited\n");
        std::u16string message;
        refused = !d.Save(message) && !message.empty();
        s.Run();
    });
    EXPECT_TRUE(d.Session().Run());
    EXPECT_TRUE(refused);
    EXPECT_TRUE(record.written.empty());
    EXPECT_TRUE(d.Source().Modified());  // the edit waits for a save outside the run
}

TEST(KsScriptDebugger, ASourceThatDoesNotCompileIsSavedAndReportedBeforeTheNextRun)
{
    TatScripter engine;
    KsStoreRecord record;
    TKsScriptDebugger d(engine, u"begin\nend.", RecordingStore(record));
    d.Source().SetText(u"begin\n  X := ;\nend.");
    std::u16string message;
    EXPECT_TRUE(d.Save(message));
    EXPECT_EQ(record.written.size(), 1u);
    EXPECT_NE(Plain(message).find("does not compile"), std::string::npos) << Plain(message);
    EXPECT_FALSE(d.Session().Run());
    ASSERT_GE(d.Session().Output().size(), 2u);
    EXPECT_EQ(d.Session().Output()[0].text, message);
    EXPECT_EQ(d.Session().Output()[1].line, 2);

    // Mended and saved again: no note any more.
    d.Session().ClearOutput();
    d.Source().SetText(u"begin\nend.");
    EXPECT_TRUE(d.Save(message));
    EXPECT_EQ(message, u"");
    EXPECT_TRUE(d.Session().Run());
    EXPECT_TRUE(d.Session().Output().empty());
}

TEST(KsScriptDebugger, AStoreThatRefusesLeavesTheEditUnsaved)
{
    TatScripter engine;
    KsStoreRecord record{{}, true};
    TKsScriptDebugger d(engine, u"begin end.", RecordingStore(record));
    d.Source().Insert({0, 0}, u" ");
    std::u16string message;
    EXPECT_FALSE(d.Save(message));
    EXPECT_EQ(Plain(message), "The script was not saved: database is locked");
    EXPECT_TRUE(d.Source().Modified());
}

// The run ends: an edited source goes to its store without a question, even one that does not
// compile; a refusal gives the reason and leaves it unsaved; nothing edited writes nothing.
TEST(KsScriptDebugger, TheRunsEndStoresTheEditedSourceOnceAndPassesARefusalOn)
{
    TatScripter engine;
    KsStoreRecord record{{}, true};
    TKsScriptDebugger d(engine, u"begin end.", RecordingStore(record));
    std::u16string error;
    EXPECT_TRUE(d.StoreTyped(error));
    EXPECT_TRUE(record.written.empty());

    d.Source().Insert({0, 0}, u"{typed} begin ");
    EXPECT_FALSE(d.StoreTyped(error));
    EXPECT_EQ(Plain(error), "database is locked");
    EXPECT_TRUE(d.Source().Modified());

    record.refuse = false;
    EXPECT_TRUE(d.StoreTyped(error));
    EXPECT_EQ(error, u"");
    ASSERT_EQ(record.written.size(), 1u);
    EXPECT_EQ(Plain(record.written[0]), "{typed} begin begin end.");
    EXPECT_FALSE(d.Source().Modified());
    EXPECT_TRUE(d.StoreTyped(error));
    EXPECT_EQ(record.written.size(), 1u);
}

// "Debug Script" for another script while the debugger holds text typed and not saved: the user
// says whether it is saved first, and the debugger leaves it only once it is stored or let go.
TEST(KsScriptDebugger, AnotherScriptTakesTheDebuggerOnlyOnceTheTypedTextIsStoredOrLetGo)
{
    struct Case {
        const char* what;
        int32_t answer;
        bool refuse;
        bool leaves;
        size_t written;
    };
    const Case cases[] = {
        {"Yes stores the text", kKsIdYes, false, true, 1},
        {"Yes refused by the store stays", kKsIdYes, true, false, 0},
        {"No lets the text go", kKsIdNo, false, true, 0},
        {"Cancel stays", kKsIdCancel, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKsScriptedAnswers answers;
        const KsAnswersScope scope(answers);
        TatScripter engine;
        KsStoreRecord record;
        record.refuse = c.refuse;
        TKsScriptDebugger held(engine, u"begin end.", RecordingStore(record));
        held.SetOrigin(u"PostProcessors 3");
        held.Source().Insert({0, 0}, u"{a} ");
        TKsScriptDebugger next(engine, u"begin end.", RecordingStore(record));
        next.SetOrigin(u"PostProcessors 7");
        answers.ExpectMessageBox(c.answer);
        if (c.refuse)
            answers.ExpectMessageBox(kKsIdOk);

        EXPECT_EQ(ksScriptDebuggerMayLeave(held, next, u"Laser", 0, u"Machines"), c.leaves);
        ASSERT_EQ(answers.Questions().size(), c.refuse ? 2u : 1u);
        EXPECT_EQ(answers.Questions()[0].text, u"The script of \"Laser\" has changes typed here and not saved.\n\nSave them?");
        EXPECT_EQ(answers.Questions()[0].caption, u"Machines");
        EXPECT_EQ(answers.Questions()[0].style, kKsMbYesNoCancel | kKsMbIconQuestion);
        if (c.refuse) {
            EXPECT_EQ(answers.Questions()[1].text, u"The script of \"Laser\" in the debugger was not saved: database is locked");
            EXPECT_EQ(answers.Questions()[1].style, kKsMbOk | kKsMbIconError);
        }
        ASSERT_EQ(record.written.size(), c.written);
        if (c.written) {
            EXPECT_EQ(record.written[0], u"{a} begin end.");
        }
        EXPECT_EQ(held.Source().Modified(), c.written == 0);
    }
}

TEST(KsScriptDebugger, TheSameScriptKeepsItsTypedTextAndNothingTypedIsLeftWithoutAQuestion)
{
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    TatScripter engine;
    KsStoreRecord record;
    TKsScriptDebugger held(engine, u"begin end.", RecordingStore(record));
    held.SetOrigin(u"Macros 2");
    TKsScriptDebugger same(engine, u"begin end.", RecordingStore(record));
    same.SetOrigin(u"Macros 2");
    EXPECT_TRUE(ksScriptDebuggerMayLeave(held, same, u"Square", 0, u"Macro Manager"));
    held.Source().Insert({0, 0}, u"{a} ");
    EXPECT_FALSE(ksScriptDebuggerMayLeave(held, same, u"Square", 0, u"Macro Manager"));
    EXPECT_TRUE(answers.Questions().empty());
    EXPECT_TRUE(record.written.empty());
    EXPECT_TRUE(held.Source().Modified());
}

}  // namespace
