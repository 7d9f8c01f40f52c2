// The main window's developer-mode, settings and CAM display actions over the engine, every dialog
// and message answered through the seam.
#include "app/shell/tests/ks_engine_fixture.h"
#include "app/shell/tests/ks_test_folder.h"

#include "app/shell/ks_password.h"
#include "app/shell/ks_platform.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A 2 x 2 picture of 24 bits per pixel.
void WriteBitmap(const std::filesystem::path& file)
{
    // Writes the lowest byte first, as the bitmap headers need: 70 over 4 bytes becomes 46 00 00
    // 00 in hex. The third argument is the width of the field, not a count of values.
    const auto le = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    std::string bytes = "BM";
    // The size of the whole file: a 14-byte file header, a 40-byte info header and 16 bytes of
    // pixels, 70 in all. It must change with the pixel data below.
    le(bytes, 14 + 40 + 16, 4);
    le(bytes, 0, 4);
    // The offset of the pixels, 54, right behind the two headers because 24-bit pictures carry no
    // palette here.
    le(bytes, 14 + 40, 4);
    // The info header field by field. The widths must add up to the 40 its first field announces:
    // nine fields of 4 bytes and two of 2 (planes and bits per pixel).
    for (const auto& [value, size] : {std::pair{40u, 4}, {2u, 4}, {2u, 4}, {1u, 2}, {24u, 2}, {0u, 4}, {16u, 4},
                                      {2835u, 4}, {2835u, 4}, {0u, 4}, {0u, 4}})
        le(bytes, value, size);
    // A row of 2 pixels takes 6 bytes and is padded to a multiple of 4, so 8; two rows make the 16
    // bytes counted in the header.
    bytes.append(16, '\x7f');
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // the function returns.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Answers are scripted before the action that needs them: one call of Type or Choose for each
// dialog the action will open, in the order in which they open.
class KsMainActionsTest : public KsEngineFormTest {
protected:
    // Types into the password dialog and presses the button.
    void Type(const std::u16string& current, const std::u16string& newPwd, int32_t button)
    {
        // Captured by value, since the lambda runs only when the dialog opens, after Type has
        // returned and its arguments may be gone. The new password fills both fields, so the
        // confirmation matches.
        answers.ExpectDialog(button, [=](void* data) {
            auto& dialog = *static_cast<TfrmPasword*>(data);
            dialog.edtCurrenPassword = current;
            dialog.edtNewPwd = newPwd;
            dialog.edtConfirmPwd = newPwd;
        });
    }
    // Chooses that file in the next open dialog (Cancel for none), noting the folder it started in.
    void Choose(const std::u16string& file)
    {
        // An empty name both selects Cancel and is written to the dialog. The folder is noted
        // before the name is set, on Cancel too, so startedIn gets one entry per dialog opened.
        answers.ExpectDialog(file.empty() ? kKsIdCancel : kKsIdOk, [this, file](void* data) {
            auto& dialog = *static_cast<KsFileDialogData*>(data);
            startedIn.push_back(dialog.initialDir);
            dialog.fileName = file;
        });
    }
    std::vector<std::u16string> Messages() const
    {
        std::vector<std::u16string> texts;
        // Dialogs are recorded among the questions as well; leaving them out keeps only the
        // message texts, in the order shown.
        for (const KsQuestion& q : answers.Questions())
            if (!q.dialog)
                texts.push_back(q.text);
        return texts;
    }
    // Opens the settings file by its name at each call, so a check looks at what was stored and
    // not at the program's variables.
    TKsIniFile Stored() const { return TKsIniFile(SettingsFileName()); }

    KsTestFolder folder;
    KsQuickPasswords quick;
    std::vector<std::u16string> startedIn;
};

TEST_F(KsMainActionsTest, KelvaroModeNeedsTheStoredPasswordAndShowsTheIdeWithIt)
{
    TKsActionList& actions = form->Actions();
    // The mode shows in three places that have to change together: the check mark, the global flag
    // and the visibility of the scripter action.
    const auto state = [&] {
        return std::vector<bool>{actions.Checked(u"acSettingsSetKelvaroMode"), KelvaroMode,
                                 actions.Find(u"acToolsTMSScripter")->visible};
    };
    // No password stored: nothing is asked and nothing changes.
    ASSERT_TRUE(actions.Execute(u"acSettingsSetKelvaroMode"));
    EXPECT_TRUE(answers.Questions().empty());
    EXPECT_EQ(state(), (std::vector<bool>{false, false, false}));
    ASSERT_TRUE(actions.Execute(u"acSystemChangePwd"));
    EXPECT_TRUE(answers.Questions().empty());

    // Stores the first password directly, because the change action above does nothing while there
    // is none.
    TfrmPasword::StorePassword(u"rightone");
    // A wrong password shows its error and the dialog again; Cancel then leaves all as it was.
    Type(u"wrongone", u"", kKsIdOk);
    Type(u"", u"", kKsIdCancel);
    actions.Execute(u"acSettingsSetKelvaroMode");
    // One Execute used up two dialog answers but gave one message: the Cancel adds none.
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Incorrect Password!"}));
    EXPECT_EQ(state(), (std::vector<bool>{false, false, false}));
    // Asks for the key itself and not its value, since a refused attempt must not even write
    // false.
    EXPECT_FALSE(Stored().ValueExists(u"Admin", u"KelvaroMode"));
    // Both scripted dialogs must have been opened; an answer left over would go to the next action
    // and shift those that follow.
    EXPECT_EQ(answers.PendingAnswers(), 0u);

    Type(u"rightone", u"", kKsIdOk);
    actions.Execute(u"acSettingsSetKelvaroMode");
    EXPECT_EQ(state(), (std::vector<bool>{true, true, true}));
    // The default is the opposite of the expected value, so a missing key fails the check. The
    // read after the mode is switched off uses true for the same reason.
    EXPECT_TRUE(Stored().ReadBool(u"Admin", u"KelvaroMode", false));

    // The next window starts in the mode the settings hold.
    TKsMainForm next(view);
    // FormCreate is not called on this second form: the constructor alone has to bring the check
    // mark and the scripter action into line.
    EXPECT_TRUE(next.Actions().Checked(u"acSettingsSetKelvaroMode"));
    EXPECT_TRUE(next.Actions().Find(u"acToolsTMSScripter")->visible);

    // Change password: the old one, then a new one twice; the mode asks for the new one.
    Type(u"rightone", u"newsecret", kKsIdOk);
    actions.Execute(u"acSystemChangePwd");
    EXPECT_TRUE(ksPasswordMatches(u"newsecret", AdminPwd));
    Type(u"rightone", u"", kKsIdOk);
    Type(u"newsecret", u"", kKsIdOk);
    // The action toggles, and leaving the mode needs the password as well. The old password is
    // refused first, then the new one switches the mode off.
    actions.Execute(u"acSettingsSetKelvaroMode");
    EXPECT_EQ(state(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(Stored().ReadBool(u"Admin", u"KelvaroMode", true));
    EXPECT_EQ(answers.PendingAnswers(), 0u);
}

TEST_F(KsMainActionsTest, TheFileSettingsAreWrittenAtOnceAndACancelChangesNothing)
{
    // One row per file setting: the action, the folder its dialog should start in, the section and
    // key it is stored under, and the global variable it changes.
    struct Case {
        const char16_t* action;
        std::u16string (*folderOf)();
        const char16_t* section;
        const char16_t* key;
        std::u16string* setting;
    };
    const Case cases[] = {
        {u"acSettingsSetDefTemplate", TemplatesPath, u"GlobalOptions", u"DefaultTemplate", &DefaultTemplate},
        {u"acSettingsSetConnStrFile", DbPath, u"DB", u"ConnectionStringFile", &ConnectionStringFile},
    };
    for (const Case& c : cases) {
        const std::u16string before = *c.setting;
        // The list grows with each dialog, so it is emptied to hold just the two openings of this
        // row.
        startedIn.clear();
        Choose(u"");
        form->Actions().Execute(c.action);
        EXPECT_EQ(*c.setting, before);
        // This file is never created: the action has to take over the name from the dialog as it
        // is.
        const std::u16string chosen = folder.Prefix() + u"chosen.file";
        Choose(chosen);
        form->Actions().Execute(c.action);
        EXPECT_EQ(*c.setting, chosen);
        EXPECT_EQ(Stored().ReadString(c.section, c.key, u""), chosen);
        // Both the cancelled and the accepted dialog must start in the folder that belongs to the
        // setting.
        EXPECT_EQ(startedIn, (std::vector<std::u16string>{c.folderOf(), c.folderOf()}));
    }
}

TEST_F(KsMainActionsTest, OpenCurrentTemplateOpensTheTemplateItselfOnlyWhenItLoads)
{
    DefaultTemplate.clear();
    // The fixture may already have tabs open, so the checks count from here instead of from zero.
    const size_t tabs = form->DocumentList.size();
    form->Actions().Execute(u"acSettingsOpenCurrentTemplateFile");
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Please choose a Templatefile first!"}));
    EXPECT_EQ(form->DocumentList.size(), tabs);

    // A file that is no drawing opens nothing.
    const std::filesystem::path broken = folder.Path() / "broken.zvd";
    std::ofstream(broken, std::ios::binary) << "no drawing";
    DefaultTemplate = broken.u16string();
    form->Actions().Execute(u"acSettingsOpenCurrentTemplateFile");
    EXPECT_EQ(form->DocumentList.size(), tabs);

    const std::u16string good = (folder.Path() / "template.zvd").u16string();
    // Saving the current drawing gives a file the engine can load. The converted name is a
    // temporary that lives until the end of the statement, long enough for the call.
    ASSERT_GT(zvDrwSave(form->CurrentCADObject->hZvDrw, cuStrToWChar(good).get(), 0, 0), 0);
    DefaultTemplate = good;
    form->Actions().Execute(u"acSettingsOpenCurrentTemplateFile");
    ASSERT_EQ(form->DocumentList.size(), tabs + 1);
    // The tab carries the template's own path and no placeholder name, so a save goes to the
    // template itself.
    EXPECT_EQ(form->CurrentCADObject->FileName(), good);
}

TEST_F(KsMainActionsTest, RapidMovesPressedTwiceRestoreTheSwitchWhateverTheCheckMarkShows)
{
    const int32_t before = zvPropGetBool(Window(), CAD_PROP_WND_JUMPLINES);
    // Sets the mark to the opposite of the window's state. With the switch at 1 the mark is off,
    // and the first press must still turn the switch off, so the action has to go by the window.
    form->Actions().SetChecked(u"acCAMShowHideRapidMoves", before < 1);
    form->Actions().Execute(u"acCAMShowHideRapidMoves");
    EXPECT_EQ(zvPropGetBool(Window(), CAD_PROP_WND_JUMPLINES) > 0, before < 1);
    form->Actions().Execute(u"acCAMShowHideRapidMoves");
    // Compares the exact value, not just on or off, so two presses must restore what was read at
    // the start.
    EXPECT_EQ(zvPropGetBool(Window(), CAD_PROP_WND_JUMPLINES), before);
}

TEST_F(KsMainActionsTest, StartStopEmulatorRunsTheCurrentWindowsEmulatorByItsCheckMark)
{
    // While the emulator runs the window takes no selection; stopped, it gets its switch back.
    const auto running = [&] { return zvPropGetBool(Window(), CAD_PROP_WND_SELECT) < 1; };
    // The lambda infers the emulator from the selection switch, which only works if the window
    // allows selection to begin with.
    ASSERT_FALSE(running());
    struct Step {
        const char* what;
        bool checked;
        bool runs;
    };
    const Step steps[] = {
        {"first press starts", true, true},
        {"second press stops", false, false},
        {"third press starts again", true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(form->Actions().Execute(u"acCAMEmuStartStop"));
        EXPECT_EQ(form->Actions().Checked(u"acCAMEmuStartStop"), step.checked);
        EXPECT_EQ(running(), step.runs);
    }
    // The parameters are not offered while it runs, and a second start changes nothing.
    EXPECT_TRUE(form->Actions().Execute(u"acCAMEmulParams"));
    form->StartEmulator();
    EXPECT_TRUE(running());
    // A single stop is enough after two starts: starts are not counted.
    form->StopEmulator();
    EXPECT_FALSE(running());

    // The close stops it before the tabs go; a close the save prompt refuses keeps the window.
    form->StartEmulator();
    ASSERT_TRUE(running());
    // A modified drawing makes FormClose ask, which gives the scripted Cancel its prompt.
    zvPropPutBool(form->CurrentCADObject->hZvDrw, CAD_PROP_DRW_DIRTY, 1);
    answers.ExpectMessageBox(kKsIdCancel);
    EXPECT_FALSE(form->FormClose());
    // The refused close keeps the window, but the emulator stays stopped and is not started again.
    EXPECT_FALSE(running());
}

TEST_F(KsMainActionsTest, TheEmulatorActionsDoNothingWithoutADocument)
{
    // The list is read anew on each pass because closing changes it. The assertion also ends the
    // loop if a close is refused, which would otherwise repeat forever.
    while (!view.Sheets().empty())
        ASSERT_TRUE(form->CloseDocumentTab(view.Sheets().front()));
    ASSERT_EQ(form->CurrentCADObject, nullptr);
    // Called directly, past the disabled actions, so each method has to cope with a null
    // CurrentCADObject by itself.
    form->StartEmulator();
    form->EmulatorParameters();
    form->StopEmulator();
    EXPECT_FALSE(form->Actions().Execute(u"acCAMEmuStartStop"));
    EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(KsMainActionsTest, TheBackgroundPictureIsSetFromThePicturesFolderAndTheTemplateLayerUnlocks)
{
    Choose(u"");
    form->Actions().Execute(u"acSettingsSetBackgImage");
    EXPECT_LT(zvPropGetBool(Window(), CAD_PROP_WND_BGIMAGE), 1);
    const std::u16string picture = folder.Prefix() + u"back.bmp";
    // The file must exist before the action runs, as the engine is to show it as the background.
    WriteBitmap(folder.Path() / "back.bmp");
    Choose(picture);
    form->Actions().Execute(u"acSettingsSetBackgImage");
    EXPECT_EQ(startedIn, (std::vector<std::u16string>{ImagesPath(), ImagesPath()}));
    EXPECT_EQ(zvPropGetBool(Window(), CAD_PROP_WND_BGIMAGE), 1);

    const ZVHANDLE layer = zvDrwGetObjectByName(form->CurrentCADObject->hZvDrw, CAD_OBJ_LAYER,
                                                cuStrToWChar(kKsTemplateLayer).get());
    ASSERT_GT(layer, 0u);
    const bool unlocked = form->Actions().Checked(u"acSettingsUnLockTemplateLayer");
    form->Actions().Execute(u"acSettingsUnLockTemplateLayer");
    // The mark means unlocked and the lock property is its opposite. Starting from unlocked =
    // false, the first press unlocks and the property reads off; the second press locks the layer
    // again.
    EXPECT_EQ(zvPropGetBool(layer, CAD_PROP_LAYER_LOCKED) > 0, unlocked);
    form->Actions().Execute(u"acSettingsUnLockTemplateLayer");
    EXPECT_EQ(zvPropGetBool(layer, CAD_PROP_LAYER_LOCKED) > 0, !unlocked);
}

} // namespace
