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

}  // namespace
