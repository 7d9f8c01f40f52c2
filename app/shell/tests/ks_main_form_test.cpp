// The main window's documents in tabs against the engine: placeholder names, templates, the
// Template layer, opening and saving, the save prompt, the last close, the engine's events with
// the toggles, and a close asked for while an event is delivered.
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_engine_attach.h"
#include "app/shell/ks_main_form.h"
#include "app/shell/tests/ks_test_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

namespace {

// Tabs as distinct fake window handles; records what the form shows.
class TabsView final : public IKsMainView {
public:
    // The address serves only as a distinct value that is not zero; nothing in this view reads
    // through it.
    KsWindowRef MainWindow() const override { return reinterpret_cast<KsWindowRef>(&mainTag); }
    KsWindowRef AddSheet() override
    {
        // A closed tab's handle comes back only after 64 further tabs, so a stale handle does not
        // match a new tab by chance. More than 64 open at once would share handles.
        const KsWindowRef sheet = reinterpret_cast<KsWindowRef>(&sheetTags[next++ % 64]);
        sheets.push_back(sheet);
        // A new sheet is active as soon as it is added, without a call of SetActiveSheet.
        active = sheet;
        return sheet;
    }
    void RemoveSheet(KsWindowRef sheet) override
    {
        sheets.erase(std::remove(sheets.begin(), sheets.end(), sheet), sheets.end());
        captions.erase(sheet);
        // The view picks no neighbour when the active sheet goes: active stays 0 until the form
        // calls SetActiveSheet.
        if (active == sheet)
            active = 0;
    }
    std::vector<KsWindowRef> Sheets() const override { return sheets; }
    KsWindowRef ActiveSheet() const override { return active; }
    void SetActiveSheet(KsWindowRef sheet) override { active = sheet; }
    KsRect SheetClientRect(KsWindowRef) const override { return {0, 0, 640, 480}; }
    void SetSheetCaption(KsWindowRef sheet, std::u16string_view caption) override { captions[sheet] = caption; }
    void SetMainCaption(std::u16string_view caption) override { mainCaption = caption; }
    void ShowLeftPanel(bool visible) override { leftPanel = visible; }
    void ActionsChanged() override { ++actionsChanged; }
    void ProcessMessages() override
    {
        // The callback is taken out before it runs, so a pump started from inside it does not
        // enter it again. Each assignment is good for one call.
        if (onMessages)
            std::exchange(onMessages, {})();
    }
    // Only counted: the tests call RunDeferredCloses themselves, where a real window would do so
    // on its posted message.
    void PostDeferredCloses() override { ++deferredPosts; }
    void ShowNcText(std::u16string_view text) override { ncText = text; }
    KsNcSettings NcSettings() const override { return ncSettings; }
    bool LeftPanelShown() const override { return leftPanel; }
    void RequestClose() override { ++closeRequests; }

    std::vector<std::u16string> Captions() const
    {
        std::vector<std::u16string> list;
        // Uses at, which throws for a sheet that never got a caption, instead of quietly adding an
        // empty one.
        for (const KsWindowRef sheet : sheets)
            list.push_back(captions.at(sheet));
        return list;
    }

    int mainTag = 0;
    int sheetTags[64] = {};
    size_t next = 0;
    std::vector<KsWindowRef> sheets;
    KsWindowRef active = 0;
    std::map<KsWindowRef, std::u16string> captions;
    std::u16string mainCaption;
    // Starts shown, so a test that finds it hidden knows the form has done it.
    bool leftPanel = true;
    int actionsChanged = 0;
    int deferredPosts = 0;
    int closeRequests = 0;
    std::u16string ncText;
    KsNcSettings ncSettings;
    std::function<void()> onMessages;
};

// The form is declared last and so destroyed first, while the view it refers to, the scripted
// answers and the folder still exist.
class KsMainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        // Drawing windows need real parents there, and a file the engine cannot load brings its own
        // box; the Win32 main window is driven under Wine by the program's test driver.
        GTEST_SKIP() << "native only";
#endif
        // Has to come before Create, which writes the start state through AppIni.
        KsSettingsInitialize();
        // No template unless a test names one: a missing one is a load error the engine reports.
        DefaultTemplate.clear();
        // The hook is global to the process; clearing it keeps one set by another test from adding
        // layers here.
        ksSetDocumentLayersHook(nullptr);
    }
    void TearDown() override
    {
        // The form goes before the settings are finalized, so its destructor still finds them.
        form.reset();
        // TearDown also runs after a skip in SetUp, where the settings were never initialized.
        if (AppIni)
            KsSettingsFinalize();
    }
    void Create(int32_t startState = 1)
    {
        // Written before the form is made, since the start state decides whether it opens with a
        // tab: 0 gives none, 1 and 2 give one.
        AppIni->WriteInteger(u"OnAppStart", u"CADOnStartFileState", startState);
        form = std::make_unique<TKsMainForm>(view);
        form->FormCreate(0);
    }
    // Builds the file with engine calls alone, so no form, prompt or layers hook takes part. The
    // layer is the mark by which a test recognises the drawing once it is loaded.
    std::u16string SavedDrawing(const char* name, const char16_t* layer)
    {
        const ZVHANDLE drawing = zvCreateDrawing();
        zvDrwAddLayer(drawing, cuStrToWChar(layer).get(), nullptr, 0, 0);
        const std::u16string file = (folder.Path() / name).u16string();
        EXPECT_EQ(zvDrwSave(drawing, cuStrToWChar(file).get(), 0, 0), 1);
        zvDeleteDrawing(drawing);
        return file;
    }
    static ZVHANDLE Layer(ZVHANDLE drawing, std::u16string_view name)
    {
        // Gives 0 when the drawing has no layer of that name, which the tests use to check for
        // absence.
        return zvDrwGetObjectByName(drawing, CAD_OBJ_LAYER, cuStrToWChar(name).get());
    }

    KsTestFolder folder;
    CKsScriptedAnswers answers;
    KsAnswersScope answersScope{answers};
    TabsView view;
    std::unique_ptr<TKsMainForm> form;
};

TEST_F(KsMainFormTest, PlaceholderNamesCountOnAcrossNew)
{
    Create();
    ASSERT_EQ(view.Captions(), std::vector<std::u16string>{u"Noname1"});
    form->Actions().Execute(u"acFileNew");
    form->Actions().Execute(u"acFileNew");
    EXPECT_EQ(view.Captions(), (std::vector<std::u16string>{u"Noname1", u"Noname2", u"Noname3"}));
    // The counter is one behind the names: the first tab is Noname1 at 0, and two more raise it to
    // 2 with Noname3.
    EXPECT_EQ(form->NonameCounter, 2);
    EXPECT_EQ(form->DocumentList.size(), 3u);
    EXPECT_EQ(form->CurrentCADObject, form->DocumentList.back().get());
    // The engine gives a placeholder name its extension; the tab shows it without.
    EXPECT_EQ(view.mainCaption, u"Kelvaro[Noname3.zvd]");
    // The static members of CADDocument repeat the current document's handle, name and first
    // block, and have to follow each change of the current tab.
    EXPECT_EQ(CADDocument::hZvDrw, form->CurrentCADObject->hZvDrw);
    EXPECT_EQ(CADDocument::CADFileName, u"Noname3.zvd");
    EXPECT_EQ(CADDocument::hBlock, zvDrwGetFirstObject(CADDocument::hZvDrw, CAD_OBJ_BLOCK));
    EXPECT_NE(CADDocument::hBlock, 0u);
}

TEST_F(KsMainFormTest, StartupStatesGiveOneTabOrNone)
{
    Create(0);
    EXPECT_TRUE(view.sheets.empty());
    EXPECT_FALSE(form->Actions().Enabled(u"acFileSave"));
    EXPECT_TRUE(form->Actions().Enabled(u"acFileNew"));
    // Create builds the new form before the pointer drops the old one; the reset keeps two forms
    // from sharing the view.
    form.reset();
    Create(2);
    EXPECT_EQ(view.Captions(), std::vector<std::u16string>{u"Noname1"});
    EXPECT_TRUE(form->Actions().Enabled(u"acFileSave"));
}

TEST_F(KsMainFormTest, TheTemplateFillsANewDrawingWhenItExists)
{
    DefaultTemplate = SavedDrawing("origin.zvd", u"FromTemplate");
    Create();
    const ZVHANDLE drawing = form->CurrentCADObject->hZvDrw;
    EXPECT_NE(Layer(drawing, u"FromTemplate"), 0u);
    // The template gives only its contents; the document keeps a placeholder name, so a save does
    // not go to the template.
    EXPECT_EQ(StripFileExt(form->CurrentCADObject->FileName()), u"Noname1");

    // A name relative to the program's folder holds wherever the current folder is.
    DefaultTemplate = u"origin.zvd";
    form->Actions().Execute(u"acFileNew");
    EXPECT_NE(Layer(form->CurrentCADObject->hZvDrw, u"FromTemplate"), 0u);

    DefaultTemplate = (folder.Path() / "missing.zvd").u16string();
    // A missing template does not stop the new tab: it comes without the template's layer and
    // still takes the next number, 3.
    form->Actions().Execute(u"acFileNew");
    EXPECT_EQ(Layer(form->CurrentCADObject->hZvDrw, u"FromTemplate"), 0u);
    EXPECT_EQ(StripFileExt(form->CurrentCADObject->FileName()), u"Noname3");
    DefaultTemplate.clear();
}

TEST_F(KsMainFormTest, EveryDocumentHasTheTemplateLayerLockedAndHiddenAndTheFurtherLayers)
{
    // The hook is a lambda without captures, so its counter must be static. It is set to 0 again
    // because a static keeps its value if the test is repeated in one process.
    static int hookCalls = 0;
    hookCalls = 0;
    ksSetDocumentLayersHook([](ZVHANDLE drawing) {
        ++hookCalls;
        zvDrwAddLayer(drawing, cuStrToWChar(u"Further").get(), nullptr, 0, 0);
    });
    // This file brings its own Template layer, neither locked nor hidden, so opening has to change
    // the existing layer and not just add one.
    const std::u16string file = SavedDrawing("has_template.zvd", u"Template");
    Create();
    form->NewDocumentTab(file);
    for (const auto& document : form->DocumentList) {
        const ZVHANDLE layer = Layer(document->hZvDrw, u"Template");
        ASSERT_NE(layer, 0u);
        EXPECT_GT(zvPropGetBool(layer, CAD_PROP_LAYER_LOCKED), 0);
        EXPECT_GT(zvPropGetBool(layer, CAD_PROP_LAYER_NODLG), 0);
        EXPECT_NE(Layer(document->hZvDrw, u"Further"), 0u);
    }
    // Two documents, the one from the start and the opened one, with one call each.
    EXPECT_EQ(hookCalls, 2);
    // Not a second one for a drawing that had it.
    const int32_t count = zvDrwCountObjects(form->CurrentCADObject->hZvDrw, CAD_OBJ_LAYER);
    // A repeated call must find the layer that is there; the equal count shows that no second one
    // was added.
    form->CurrentCADObject->AddTemplateLayer();
    EXPECT_EQ(zvDrwCountObjects(form->CurrentCADObject->hZvDrw, CAD_OBJ_LAYER), count);
    EXPECT_TRUE(answers.Questions().empty());
    // The setter is global and would otherwise keep this hook for the tests that follow.
    ksSetDocumentLayersHook(nullptr);
}

TEST_F(KsMainFormTest, AnOpenedFileKeepsItsNameInTheCaptions)
{
    const std::u16string file = SavedDrawing("part.zvd", u"Cut");
    Create();
    form->NewDocumentTab(file);
    EXPECT_EQ(form->CurrentCADObject->FileName(), file);
    EXPECT_NE(Layer(form->CurrentCADObject->hZvDrw, u"Cut"), 0u);
    // The tab shows the bare name without folder or extension, while the main window's caption
    // shows the full path.
    EXPECT_EQ(view.captions[view.active], u"part");
    EXPECT_EQ(view.mainCaption, u"Kelvaro[" + file + u"]");
    // Opening a file uses up no placeholder number, so the counter stays where the start left it.
    EXPECT_EQ(form->NonameCounter, 0);
}

TEST_F(KsMainFormTest, TheSavePromptIsAnsweredYesNoOrCancel)
{
    const std::u16string file = SavedDrawing("edit.zvd", u"Cut");
    Create(0);
    struct Case {
        int32_t answer;
        bool closed;
        bool saved;
    };
    // The Yes row must stay last: it writes the Added layer to the shared file, and a later row
    // would find it there whatever its own answer did.
    const Case cases[] = {{kKsIdCancel, false, false}, {kKsIdNo, true, false}, {kKsIdYes, true, true}};
    for (const Case& c : cases) {
        const KsWindowRef sheet = form->NewDocumentTab(file);
        const ZVHANDLE drawing = form->CurrentCADObject->hZvDrw;
        ASSERT_NE(zvDrwAddLayer(drawing, cuStrToWChar(u"Added").get(), nullptr, 0, 0), 0u);
        // Marks the drawing modified explicitly, so the prompt does not depend on whether adding
        // the layer did so.
        ASSERT_EQ(zvPropPutBool(drawing, CAD_PROP_DRW_DIRTY, 1), 1);
        answers.ExpectMessageBox(c.answer);
        // The record of questions grows through all rows, so each row checks that exactly one was
        // added to it.
        const size_t asked = answers.Questions().size();
        EXPECT_EQ(form->CloseDocumentTab(sheet), c.closed) << c.answer;
        ASSERT_EQ(answers.Questions().size(), asked + 1);
        const KsQuestion& question = answers.Questions().back();
        EXPECT_EQ(question.text, u"Save changes to the file?\n" + file);
        EXPECT_EQ(question.caption, u"Kelvaro");
        EXPECT_EQ(question.style, kKsMbYesNoCancel | kKsMbIconQuestion);
        // Loads the file into a separate drawing, to compare what is on disk and not what the open
        // tab holds.
        const ZVHANDLE reread = zvCreateDrawing();
        ASSERT_GT(zvDrwLoad(reread, cuStrToWChar(file).get(), 0), 0);
        EXPECT_EQ(Layer(reread, u"Added") != 0, c.saved) << c.answer;
        zvDeleteDrawing(reread);
        // After Cancel the tab is still open. Clearing the modified flag lets it close without
        // another answer, so the next row opens the file afresh.
        if (!c.closed) {
            EXPECT_EQ(form->FindDocument(sheet), form->CurrentCADObject);
            zvPropPutBool(drawing, CAD_PROP_DRW_DIRTY, 0);
            EXPECT_TRUE(form->CloseDocumentTab(sheet));
        }
    }
    // An unmodified drawing closes without a question.
    const KsWindowRef sheet = form->NewDocumentTab(file);
    const size_t asked = answers.Questions().size();
    EXPECT_TRUE(form->CloseDocumentTab(sheet));
    EXPECT_EQ(answers.Questions().size(), asked);
    EXPECT_FALSE(form->AskSaveChanges(0));
}

TEST_F(KsMainFormTest, ClosingTheLastTabLeavesOnlyTheActionsWithoutADocument)
{
    Create();
    view.leftPanel = true;
    form->Actions().Execute(u"acFileNew");
    form->Actions().Execute(u"acFileClose");
    EXPECT_EQ(view.sheets.size(), 1u);
    EXPECT_TRUE(form->Actions().Enabled(u"acFileSave"));
    // After the newer tab closes, the remaining one has to become current, and the main caption
    // changes with it.
    EXPECT_EQ(form->CurrentCADObject, form->DocumentList.front().get());
    EXPECT_EQ(view.mainCaption, u"Kelvaro[Noname1.zvd]");
    form->Actions().Execute(u"acFileClose");
    EXPECT_TRUE(view.sheets.empty());
    EXPECT_EQ(form->CurrentCADObject, nullptr);
    EXPECT_FALSE(view.leftPanel);
    // The static handle must be zeroed with the last document, or it would go on naming a drawing
    // that is closed.
    EXPECT_EQ(CADDocument::hZvDrw, 0u);
    // Views into the names held by the action list, valid as long as the form keeps that list.
    std::vector<std::u16string_view> enabled;
    for (const KsAction& action : form->Actions().Items())
        if (action.enabled)
            enabled.push_back(action.name);
    // The complete list in its own order: a new action that works without a document has to be
    // added here as well.
    EXPECT_EQ(enabled, (std::vector<std::u16string_view>{u"acFileNew", u"acFileOpen", u"acFileRecent", u"acPrinterSetup",
                                                         u"acFileExit"}));
    EXPECT_FALSE(form->Actions().Execute(u"acFileSave"));
    EXPECT_TRUE(form->FormClose());
}

TEST_F(KsMainFormTest, ACloseAskedForWhileAnEventIsDeliveredWaitsUntilTheEngineCallReturns)
{
    Create();
    form->Actions().Execute(u"acFileNew");
    TCADObject* document = form->CurrentCADObject;
    const KsWindowRef sheet = document->ParentHandle;
    const ZVHANDLE window = document->hZvWnd;
    // Starts as true so the test fails if the callback never runs; only a refused close sets it to
    // false.
    bool closedInside = true;
    // Runs in the middle of the property change below: the engine reports the change, the form
    // handles the event and pumps messages, and the pump calls this.
    view.onMessages = [&] {
        EXPECT_TRUE(form->InsideEngineEvent());
        closedInside = form->CloseDocumentTab(sheet);
        // The pump may hand the form its run of the deferred closes while still inside the event.
        form->RunDeferredCloses();
        EXPECT_EQ(form->FindDocument(sheet), document);
        // Nothing is posted yet; the post comes once the engine call has unwound, and the check
        // after the call finds exactly one.
        EXPECT_EQ(view.deferredPosts, 0);
    };
    const int32_t before = zvPropGetBool(window, CAD_PROP_WND_GRIDSHOW);
    // Writes the opposite of the current state, so that the grid really changes and the engine has
    // an event to deliver.
    ASSERT_EQ(zvPropPutBool(window, CAD_PROP_WND_GRIDSHOW, before > 0 ? 0 : 1), 1);
    EXPECT_FALSE(closedInside);
    EXPECT_EQ(view.deferredPosts, 1);
    // The close is only noted so far. Removing the document during the event would take away the
    // window the engine is still working on.
    ASSERT_EQ(form->FindDocument(sheet), document);
    // The grid's change made the drawing modified: its prompt is answered No.
    answers.ExpectMessageBox(kKsIdNo);
    form->RunDeferredCloses();
    EXPECT_EQ(form->FindDocument(sheet), nullptr);
    EXPECT_EQ(view.sheets.size(), 1u);
    // The first run has emptied the list, so a second one closes nothing more and asks nothing.
    form->RunDeferredCloses();
    EXPECT_EQ(view.sheets.size(), 1u);
}

TEST_F(KsMainFormTest, ANewRunWhileAnotherIsMadeLeavesEachTabNamedAndTheCurrentOneShown)
{
    Create();
    bool nested = false;
    view.onMessages = [&] {
        nested = true;
        // Starts a second new document before the first is finished. It nests just once, because
        // the view drops the callback before calling it.
        form->Actions().Execute(u"acFileNew");
    };
    form->Actions().Execute(u"acFileNew");
    ASSERT_TRUE(nested);
    EXPECT_EQ(view.Captions(), (std::vector<std::u16string>{u"Noname1", u"Noname2", u"Noname3"}));
    EXPECT_EQ(view.active, form->CurrentCADObject->ParentHandle);
    // The current document is not the last tab, which is Noname3, so the active sheet, its caption
    // and the static handle must all agree on Noname2.
    EXPECT_EQ(view.captions[view.active], u"Noname2");
    EXPECT_EQ(CADDocument::hZvDrw, form->CurrentCADObject->hZvDrw);
}

TEST_F(KsMainFormTest, TheTogglesFollowTheWindowAndWriteIt)
{
    Create();
    const ZVHANDLE window = form->CurrentCADObject->hZvWnd;
    TKsActionList& actions = form->Actions();
    // Each toggle is pressed once and left flipped, so what follows cannot assume a state for any
    // of them and switches object snap on if needed.
    for (const KsToggle& toggle : kKsToggles) {
        // The stand-in windows have no magnifier or navigator.
        if (toggle.property == CAD_PROP_WND_MAGNIFIER || toggle.property == CAD_PROP_WND_NAVIGATOR)
            continue;
        const bool was = actions.Checked(toggle.name);
        // The caption is narrowed character by character, just to name the toggle in a failure
        // message.
        EXPECT_EQ(was, zvPropGetBool(window, toggle.property) > 0) << std::string(toggle.caption.begin(), toggle.caption.end());
        actions.Execute(toggle.name);
        EXPECT_EQ(actions.Checked(toggle.name), !was);
        EXPECT_EQ(zvPropGetBool(window, toggle.property) > 0, !was)
            << std::string(toggle.caption.begin(), toggle.caption.end());
    }
    // Object snap on: the modes are enabled and show the mask; a mode writes its bit.
    if (!actions.Checked(u"acOSnap"))
        actions.Execute(u"acOSnap");
    ASSERT_GT(zvPropGetBool(window, CAD_PROP_WND_OSNAP), 0);
    EXPECT_TRUE(actions.Enabled(u"acOSnapTangent"));
    // Writes the mask past the actions, so the check marks are out of date until ReadSnapModeBits
    // reads them from the window.
    zvPropPutInt(window, CAD_PROP_WND_OSNAP, CAD_OSNAP_ENDPOINT);
    form->ReadSnapModeBits();
    EXPECT_TRUE(actions.Checked(u"acOSnapEndPoint"));
    EXPECT_FALSE(actions.Checked(u"acOSnapTangent"));
    actions.Execute(u"acOSnapTangent");
    // The modes are in the low 16 bits, and the mask drops whatever lies above. Pressing a mode
    // adds its bit to the end point already set; pressing end point next removes that bit alone.
    EXPECT_EQ(zvPropGetInt(window, CAD_PROP_WND_OSNAP) & 0xFFFF, CAD_OSNAP_ENDPOINT | CAD_OSNAP_TANGENT);
    actions.Execute(u"acOSnapEndPoint");
    EXPECT_EQ(zvPropGetInt(window, CAD_PROP_WND_OSNAP) & 0xFFFF, CAD_OSNAP_TANGENT);
    actions.Execute(u"acOSnap");
    EXPECT_FALSE(actions.Enabled(u"acOSnapTangent"));
}

// What the NC import hook was handed.
struct KsNcImportSeen {
    std::u16string fileName;
    ZVHANDLE block = 0;
    KsNcSettings settings;
    int calls = 0;
};
// At namespace scope because the import hook is a lambda without captures and can reach nothing of
// the fixture.
KsNcImportSeen gNcImportSeen;

TEST_F(KsMainFormTest, ADatFileOrAnNcProgramFromTheTreeReplacesTheModelSpaceOnlyAfterThePrompt)
{
    const std::u16string dat = (folder.Path() / "machine.dat").u16string();
    const std::u16string nc = (folder.Path() / "part.nc").u16string();
    std::ofstream(std::filesystem::path(dat)) << "data";
    // Binary mode keeps the line ends as written, so the text shown can be compared character for
    // character.
    std::ofstream(std::filesystem::path(nc), std::ios::binary) << "N10 G00 X1\r\nN20 M30\r\n";
    gNcImportSeen = {};
    ksSetNcImportHook([](std::u16string_view fileName, ZVHANDLE hBlock, const KsNcSettings& settings) {
        gNcImportSeen.fileName = fileName;
        gNcImportSeen.block = hBlock;
        gNcImportSeen.settings = settings;
        ++gNcImportSeen.calls;
        // One line stands for the imported program, so the checks can tell an import from a mere
        // clearing.
        zvBlockAddLine(hBlock, 0, 0, 1, 0);
    });
    Create();
    // The reader is handed the "GCode settings" as the panel shows them.
    view.ncSettings = {true, 4};
    const TCADObject& document = *form->CurrentCADObject;
    const ZVHANDLE block = document.hFirstBlock;
    // answer is empty where no prompt may appear; cleared says whether the earlier contents are
    // gone, imports how often the hook runs.
    struct Case {
        const char* name;
        const std::u16string& file;
        bool modified;
        std::optional<int32_t> answer;
        bool cleared;
        int imports;
    };
    const Case cases[] = {
        {"dat, changed, Cancel", dat, true, kKsIdCancel, false, 0},
        {"nc, changed, Cancel", nc, true, kKsIdCancel, false, 0},
        {"dat, changed, No", dat, true, kKsIdNo, true, 0},
        {"dat, unchanged", dat, false, std::nullopt, true, 0},
        {"nc, changed, No", nc, true, kKsIdNo, true, 1},
    };
    for (const Case& c : cases) {
        gNcImportSeen = {};
        view.ncText.clear();
        zvBlockClear(block, 0);
        // A known line as the only content: if it is still the first entity afterwards, the model
        // space was not replaced.
        const ZVHANDLE kept = zvBlockAddLine(block, 5, 5, 6, 6);
        ASSERT_NE(kept, 0u) << c.name;
        // Set after the clearing and the new line, so those edits do not decide whether the row
        // counts as modified.
        ASSERT_EQ(zvPropPutBool(document.hZvDrw, CAD_PROP_DRW_DIRTY, c.modified ? 1 : 0), 1) << c.name;
        if (c.answer)
            answers.ExpectMessageBox(*c.answer);
        const size_t asked = answers.Questions().size();
        form->OpenFromTree(c.file);
        EXPECT_EQ(answers.Questions().size(), asked + (c.answer ? 1 : 0)) << c.name;
        // After a refusal the first entity is still the kept line. After a clearing it is 0, or
        // the hook's line when a program was imported.
        EXPECT_EQ(zvBlockGetFirstEnt(block) != kept, c.cleared) << c.name;
        EXPECT_EQ(gNcImportSeen.calls, c.imports) << c.name;
        if (c.imports) {
            EXPECT_EQ(gNcImportSeen.fileName, nc);
            EXPECT_EQ(gNcImportSeen.block, block);
            EXPECT_TRUE(gNcImportSeen.settings.incremental);
            EXPECT_EQ(gNcImportSeen.settings.arcType, 4);
            EXPECT_EQ(view.ncText, u"N10 G00 X1\r\nN20 M30\r\n");
            // What the reader added is all the model space holds.
            const ZVHANDLE first = zvBlockGetFirstEnt(block);
            EXPECT_NE(first, 0u);
            // No second entity follows, so the model space was emptied before the hook ran and not
            // after it.
            EXPECT_EQ(zvBlockGetNextEnt(block, first), 0u);
        } else if (c.cleared) {
            // A .dat file empties the model space but is never passed to the import hook.
            EXPECT_EQ(zvBlockGetFirstEnt(block), 0u) << c.name;
        }
        EXPECT_EQ(answers.PendingAnswers(), 0u) << c.name;
    }
    EXPECT_EQ(form->DocumentList.size(), 1u);
    // Without a document an NC program is only shown.
    answers.ExpectMessageBox(kKsIdNo);
    // The last row leaves the drawing changed, and the No scripted above answers the save prompt
    // of this close.
    form->Actions().Execute(u"acFileClose");
    ASSERT_EQ(form->CurrentCADObject, nullptr);
    // Emptied so the zero calls checked below belong to the opening without a document alone.
    gNcImportSeen = {};
    form->OpenFromTree(nc);
    EXPECT_EQ(view.ncText, u"N10 G00 X1\r\nN20 M30\r\n");
    EXPECT_EQ(gNcImportSeen.calls, 0);
    ksSetNcImportHook(nullptr);
}

TEST_F(KsMainFormTest, TheLeftPanelIsShownAndHiddenOnlyWithADocument)
{
    // Set before Create: the view starts with the panel shown, so finding it hidden proves that
    // the form applied this setting.
    LeftPanelVisible = false;
    Create();
    ASSERT_NE(form->CurrentCADObject, nullptr);
    EXPECT_FALSE(view.leftPanel);
    EXPECT_TRUE(form->Actions().Execute(u"acShowHideInspector"));
    EXPECT_TRUE(view.leftPanel);
    form->ShowHideLeftPanel();
    EXPECT_FALSE(view.leftPanel);
    // Shows the panel once more, so the last close has something to hide.
    form->ShowHideLeftPanel();
    // The last close hides it, and without a document it stays hidden.
    form->Actions().Execute(u"acFileClose");
    ASSERT_EQ(form->CurrentCADObject, nullptr);
    EXPECT_FALSE(view.leftPanel);
    EXPECT_FALSE(form->Actions().Execute(u"acShowHideInspector"));
    // Called directly, past the disabled action, so the method must itself refuse to show the
    // panel without a document.
    form->ShowHideLeftPanel();
    EXPECT_FALSE(view.leftPanel);
}

TEST(KsTreeOpenRule, ExtensionsDecideWhatAFileIs)
{
    EXPECT_EQ(ksTreeOpenRule(u"a.zvd"), KsTreeOpen::Drawing);
    // The extension is taken from the end of a full path and compared without regard to case.
    EXPECT_EQ(ksTreeOpenRule(u"C:\\x\\A.SVG"), KsTreeOpen::Drawing);
    EXPECT_EQ(ksTreeOpenRule(u"a.dxf"), KsTreeOpen::Drawing);
    // Nothing means that no reader is called; as the test of OpenFromTree shows, such a file still
    // empties the model space.
    EXPECT_EQ(ksTreeOpenRule(u"a.dat"), KsTreeOpen::Nothing);
    EXPECT_EQ(ksTreeOpenRule(u"a.nc"), KsTreeOpen::NcProgram);
    // A name without an extension counts as a program, unlike one with an extension that is not
    // known.
    EXPECT_EQ(ksTreeOpenRule(u"noext"), KsTreeOpen::NcProgram);
    EXPECT_EQ(ksTreeOpenRule(u"a.TAP"), KsTreeOpen::NcProgram);
    // Files of a type the program does not know are not read as programs.
    for (const std::u16string_view other : {u"a.exe", u"a.zip", u"movie.mp4", u"a.bin"})
        EXPECT_EQ(ksTreeOpenRule(other), KsTreeOpen::Unknown);
}

TEST(KsActionList, DisabledActionsDoNotRunAndCheckingActionsFlipFirst)
{
    TKsActionList list;
    int runs = 0;
    bool seen = false;
    KsAction a;
    a.id = 7;
    a.name = u"a";
    a.autoCheck = true;
    a.onExecute = [&] {
        ++runs;
        seen = true;
    };
    list.Add(a);
    const int32_t id = 7;
    EXPECT_TRUE(list.ExecuteId(id));
    EXPECT_TRUE(list.Checked(u"a"));
    // This action was never marked as usable without a document, so it is disabled along with the
    // rest.
    list.DisableDocumentActions();
    EXPECT_FALSE(list.Execute(u"a"));
    // 8 belongs to no action. An unknown id, even the lowest possible integer, has to give false
    // and run nothing.
    EXPECT_FALSE(list.ExecuteId(id + 1));
    EXPECT_FALSE(list.ExecuteId(INT32_MIN));
    // Only the first ExecuteId got through: the disabled call and the two unknown ids left the
    // counter at 1.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(seen);
}

} // namespace
