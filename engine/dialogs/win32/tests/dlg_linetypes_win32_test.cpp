// The linetype dialogs under Wine, driven by the timer: the manager's caption, current line and
// rows, Delete that marks and Delete that is refused with its message, OK that purges; loading a
// definition from a file through the manager's New; OK keeps what was loaded and purges the marks; the picker
// without by block and by layer, OK keeping the preselection. Pictures of all three are kept.
#include "engine/annotations/ann_register.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_tables.h"
#include "engine/dialogs/dlg_linetypes.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Runs the linetype manager, the file loader it opens and the picker as real modal dialogs, with
// scripted steps pressing their buttons, and then looks in the drawing's linetype table for the
// outcome. The steps fill locals that are compared after the dialog call has returned through
// RunDriven. Delete in the manager marks a row and OK removes what is marked, so the table is
// checked once the dialog has closed. Language texts are char16_t and window texts wchar_t, so
// captions are compared after a copy unit by unit.
std::wstring LtWide(std::u16string_view text)
{
    return {text.begin(), text.end()};
}

class LinetypesWin32 : public DlgWin32Test {
protected:
    LinetypesWin32()
    {
        annRegisterClasses();
        drw.InitNew();
        window->SetBlock(drw.Blocks().FirstBlock(), false);
        // Dashes are positive and gaps negative, and the pattern length adds them without their
        // signs: .5 + .25 = 0.75. A later test relies on that number to see that DASHED was not
        // redefined.
        drw.Linetypes().AddLinetype(u"DASHED", u"A,.5,-.25", u"Dashed __ __");
        drw.Linetypes().AddLinetype(u"HIDDEN", u"A,.25,-.125", u"Hidden");
    }
    // The window belongs to the base class and would outlive drw, whose block it shows, so it is
    // let go here while the drawing still exists.
    ~LinetypesWin32() override { window.reset(); }

    ZvDbDrawing drw;
};

TEST_F(LinetypesWin32, TheManagerMarksRefusesAndPurgesOnOk)
{
    std::wstring caption, current;
    int rows = 0;
    // One answer is enough: marking DASHED asks nothing, and the refusal for Continuous is the
    // single box.
    answers.script.ExpectMessageBox(kIdOk);
    Drive drive;
    drive.find = ByTemplate(kDlgLinetypesTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            current = Field(d, kDlgLtCurrentTextId);
            rows = GridRowCount(d, kDlgLtGridId);
            KeepDialogPicture(d, "linetypes");
            EXPECT_TRUE(SelectGridRow(d, kDlgLtGridId, GridRowOf(d, kDlgLtGridId, kDlgLtColName, u"DASHED")));
            return true;
        },
        [&](HWND d) {
            // The preview shows eight patterns of the selected linetype.
            KeepDialogPicture(d, "linetypes-dashed");
            Press(d, kDlgLtDeleteId);
            return true;
        },
        [&](HWND d) {
            EXPECT_TRUE(SelectGridRow(d, kDlgLtGridId, GridRowOf(d, kDlgLtGridId, kDlgLtColName, u"Continuous")));
            Press(d, kDlgLtDeleteId);
            return true;
        },
        [&](HWND d) {
            // Waits for the refusal to be answered, so that OK is not pressed while its box is
            // still open.
            if (answers.script.Questions().empty())
                return false;
            KeepDialogPicture(d, "linetypes-marked");
            Press(d, kDlgIdGridOk);
            return true;
        },
    };
    WndOneShotDialogRecord record{&drw, drw.Blocks().FirstBlock(), nullptr, 0, nullptr};
    bool confirmed = false;
    RunDriven(drive, [&] {
        confirmed = dlgLinetypes(*window, record);
        return 0;
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(caption, L"Linetypes  (" + std::to_wstring(rows) + L")");
    // The rows were counted before the purge and the table after it, so they differ by DASHED: 5
    // rows at first would leave 4 live linetypes.
    EXPECT_EQ(rows, drw.Linetypes().CountLive() + 1);
    // The prefix is 19 characters long with its closing space; the rest of the line is left open.
    EXPECT_EQ(current.substr(0, 19), L"Current linetype : ");
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_EQ(answers.script.Questions()[0].text,
              std::u16string(dlgKeyText(u"DG_LT_NODEL")) + std::u16string(dlgKeyText(u"DG_LT_NODEL3")));
    EXPECT_EQ(drw.Linetypes().FindByName(u"DASHED"), nullptr) << "OK purges the marked linetype";
    EXPECT_NE(drw.Linetypes().FindByName(u"HIDDEN"), nullptr);
}

TEST_F(LinetypesWin32, NewLoadsAChosenDefinitionFromTheFileAndOkKeepsItAndPurgesTheMarks)
{
    const ScratchFolder scratch("zv_dlg_lin");
    const std::filesystem::path file = scratch.Path() / "mine.lin";
    // Binary mode keeps the line ends exactly as written. The temporary stream closes at the end
    // of the statement, so the whole file is on disk before the loader reads it.
    std::ofstream(file, std::ios::binary) << ";; test linetypes\r\n*CENTER,Center ____ _ ____\r\nA,1.25,-.25,.25,-.25\r\n"
                                             "*DASHED,Dashed again\r\nA,2,-1";
    // The file name is shared state outside the fixture. It is put back right after the run, ahead
    // of the ASSERT that could leave the test early.
    const std::u16string keptFile = dlgLinetypeFile();
    dlgLinetypeFile() = file.u16string();
    std::wstring loadCaption, fileShown;
    int loadRows = 0;
    Drive drive;
    // The manager stays open behind the loader, so the loader is looked for first; otherwise the
    // steps would be handed the manager while the loader waits.
    drive.find = [] {
        HWND load = ByTemplate(kDlgLoadLtTemplate)();
        return load ? load : ByTemplate(kDlgLinetypesTemplate)();
    };
    drive.steps = {
        [&](HWND d) {
            EXPECT_TRUE(SelectGridRow(d, kDlgLtGridId, GridRowOf(d, kDlgLtGridId, kDlgLtColName, u"HIDDEN")));
            // HIDDEN is marked before the loader opens, to show that the mark outlasts a load and
            // is still purged by OK.
            Press(d, kDlgLtDeleteId);
            Press(d, kDlgLtNewId);
            return true;
        },
        [&](HWND d) {
            // The manager is still the dialog found until the loader appears, so the step waits
            // for the right template.
            if (dlgTemplateOf(d) != kDlgLoadLtTemplate)
                return false;
            loadCaption = Caption(d);
            fileShown = Field(d, kDlgLltNameId);
            loadRows = GridRowCount(d, kDlgLltGridId);
            KeepDialogPicture(d, "load-linetypes");
            EXPECT_TRUE(SelectGridRow(d, kDlgLltGridId, GridRowOf(d, kDlgLltGridId, 0, u"CENTER")));
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            // Goes on once the loader has closed and the manager's grid lists CENTER; an earlier
            // OK could come before the new row.
            if (dlgTemplateOf(d) != kDlgLinetypesTemplate || GridRowOf(d, kDlgLtGridId, kDlgLtColName, u"CENTER") < 0)
                return false;
            Press(d, kDlgIdGridOk);
            return true;
        },
    };
    WndOneShotDialogRecord record{&drw, drw.Blocks().FirstBlock(), nullptr, 0, nullptr};
    bool confirmed = true;
    RunDriven(drive, [&] {
        confirmed = dlgLinetypes(*window, record);
        return 0;
    });
    dlgLinetypeFile() = keptFile;
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(loadCaption, LtWide(dlgKeyText(u"DG_LOADLTYPES")));
    EXPECT_EQ(loadRows, 2) << "the comment is no row, the last line without a line feed counts";
    EXPECT_EQ(fileShown, file.wstring());
    const auto* center = static_cast<ZvDbLinetype*>(drw.Linetypes().FindByName(u"CENTER"));
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->Description(), u"Center ____ _ ____");
    EXPECT_EQ(drw.Linetypes().FindByName(u"HIDDEN"), nullptr) << "OK purges the marked linetype";
    // Length 0.75 is the drawing's own pattern; the one in the file, A,2,-1, would give 3.
    EXPECT_DOUBLE_EQ(static_cast<ZvDbLinetype*>(drw.Linetypes().FindByName(u"DASHED"))->PatternLength(), 0.75)
        << "not chosen, not redefined";
}

TEST_F(LinetypesWin32, ThePickerListsNoByBlockOrByLayerAndOkKeepsThePreselection)
{
    int rows = 0;
    // Starts at 0 because -1 means no such row, so the check fails if the step never ran.
    int byLayer = 0;
    std::wstring caption;
    Drive drive;
    drive.find = ByTemplate(kDlgSelLtTemplate);
    drive.steps = {[&](HWND d) {
        caption = Caption(d);
        rows = GridRowCount(d, kDlgSltGridId);
        byLayer = GridRowOf(d, kDlgSltGridId, 0, dlgKeyText(u"PROP_BYLAYER"));
        KeepDialogPicture(d, "select-linetype");
        Press(d, kDlgIdGridOk);
        return true;
    }};
    ZvDbLinetype* chosen = static_cast<ZvDbLinetype*>(drw.Linetypes().FindByName(u"HIDDEN"));
    ZvDbLinetype* const before = chosen;
    bool confirmed = false;
    RunDriven(drive, [&] {
        // The linetype goes in as the preselection and comes back as the choice; OK is pressed
        // without touching the grid, so it must return the same pointer.
        confirmed = dlgSelectLinetype(*window, 0, drw, chosen);
        return 0;
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(chosen, before);
    EXPECT_EQ(caption, LtWide(dlgKeyText(u"DG_SELLTYPE")));
    // By block and by layer count as live linetypes in the table but get no row in the picker,
    // hence two fewer.
    EXPECT_EQ(rows, drw.Linetypes().CountLive() - 2);
    EXPECT_EQ(byLayer, -1);

    // Cancel (the close box) leaves the linetype untouched.
    Drive closing;
    closing.find = ByTemplate(kDlgSelLtTemplate);
    closing.steps = {[](HWND d) {
        PressCloseBox(d);
        return true;
    }};
    // Starts with no linetype at all, so a choice written despite the close box would show as a
    // pointer that is no longer null.
    ZvDbLinetype* untouched = nullptr;
    RunDriven(closing, [&] { return dlgSelectLinetype(*window, 0, drw, untouched) ? 1 : 0; });
    EXPECT_EQ(untouched, nullptr);
}

} // namespace
