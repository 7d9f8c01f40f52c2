// The Layers dialog under Wine, driven by the timer: its caption, current-layer line and rows
// (hidden layers left out), Delete that marks one layer and refuses the current and a used one
// with the formatted message, OK that purges, the layout kept for the settings file; the viewport
// mode, where New, Delete and Current only say so; Cancel keeps the marks and puts the viewport's
// overrides back. Pictures of both modes.
#include "engine/annotations/ann_register.h"
#include "engine/annotations/ann_vport.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_tables.h"
#include "engine/dialogs/dlg_color.h"
#include "engine/dialogs/dlg_layers.h"
#include "engine/dialogs/dlg_linetypes.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_line.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Every test here opens the Layers dialog on a drawing whose layers each stand for one case: Walls
// is current and locked, Doors is coloured and used by a line, Notes is switched off and unused,
// Hidden is barred from dialogs. Drives work the grid and buttons from inside the modal call, and
// the scripted answers reply to message boxes and menus. The checks afterwards look at the layer
// table, the viewport's overrides and the saved layout, which is shared by the whole program and
// therefore put back by the fixture.
class LayersWin32 : public DlgWin32Test {
protected:
    LayersWin32()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window->SetBlock(model, false);
        a = drw.Layers().AddLayer(u"Walls");
        b = drw.Layers().AddLayer(u"Doors");
        c = drw.Layers().AddLayer(u"Notes");
        hidden = drw.Layers().AddLayer(u"Hidden");
        hidden->flags |= kLayerBitNoDialog;
        b->SetColor(dbRgb(200, 30, 30));
        c->SetVisible(false);
        a->SetLocked(true);
        // The line makes Doors a used layer, which is what has Delete refuse it.
        entAddLine(*model, {0, 0}, {1, 1})->SetLayer(b);
        drw.Layers().SetCurrent(a);
        // Copied before a test changes it; dlgSavedLayout hands out the shared record itself, as
        // the assignment in the destructor shows.
        kept = dlgSavedLayout(kDlgLayoutLayers);
    }
    ~LayersWin32() override
    {
        dlgSavedLayout(kDlgLayoutLayers) = kept;
        // The window belongs to the base class and would otherwise outlive drw, because the
        // members of this class are destroyed first. Resetting it here ends it while the drawing
        // still exists.
        window.reset();
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    ZvDbLayer* a = nullptr;
    ZvDbLayer* b = nullptr;
    ZvDbLayer* c = nullptr;
    ZvDbLayer* hidden = nullptr;
    DlgKeptLayout kept;
};

TEST_F(LayersWin32, DeleteMarksOneRefusesTwoWithTheMessageAndOkPurgesAndKeepsTheLayout)
{
    std::wstring caption, current;
    int columns = 0;
    answers.script.ExpectMessageBox(kIdOk);
    // An empty layout makes the dialog start from its defaults; a layout left by an earlier dialog
    // would change the widths checked below.
    dlgSavedLayout(kDlgLayoutLayers) = DlgKeptLayout{};
    Drive drive;
    drive.find = ByTemplate(kDlgLayersTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            current = Field(d, kDlgLayCurrentTextId);
            columns = GridColumnCount(d, kDlgLayGridId);
            EXPECT_EQ(GridRowOf(d, kDlgLayGridId, kDlgLayColName, u"Hidden"), -1);
            KeepDialogPicture(d, "layers");
            // Walls (current), Doors (used) and Notes: the grid's marks are the selection.
            for (const char16_t* name : {u"Walls", u"Doors", u"Notes"})
                GridRowObject(d, kDlgLayGridId, GridRowOf(d, kDlgLayGridId, kDlgLayColName, name))->marked = true;
            Press(d, kDlgLayDeleteId);
            return true;
        },
        [&](HWND d) {
            // The message may not have been asked yet when the timer comes round, so the step
            // returns false until it has been recorded.
            if (answers.script.Questions().empty())
                return false;
            // The size is changed on purpose before OK: 700 x 450 must turn up in the saved
            // layout.
            SetWindowPos(d, nullptr, 0, 0, 700, 450, SWP_NOMOVE | SWP_NOZORDER);
            KeepDialogPicture(d, "layers-marked");
            Press(d, kDlgIdGridOk);
            return true;
        },
    };
    WndOneShotDialogRecord record{&drw, model, nullptr, 0, nullptr};
    bool confirmed = false;
    // The dialog's bool goes out through confirmed, because RunDriven expects a number from the
    // call it runs.
    RunDriven(drive, [&] {
        confirmed = dlgLayers(*window, record);
        return 0;
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(caption, L"Layers  (4)");
    EXPECT_EQ(current, L"Current layer : Walls");
    EXPECT_EQ(columns, 12) << "no jump-lines column";
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    // Of the three marked layers Walls is refused as current and Doors as used, so the message
    // says 2 of 3 and Notes alone is marked as deleted.
    EXPECT_EQ(answers.script.Questions()[0].text,
              u"2 of the 3 selected layers was not deleted." + std::u16string(dlgKeyText(u"DG_LAY_NODEL3")));
    EXPECT_EQ(drw.Layers().FindByName(u"Notes"), nullptr) << "OK purges the marked layer";
    EXPECT_NE(drw.Layers().FindByName(u"Doors"), nullptr);
    // The layout the settings file keeps under DGLAY_: the size it was left at and the widths.
    const DlgKeptLayout& left = dlgSavedLayout(kDlgLayoutLayers);
    EXPECT_EQ(left.width, 700);
    EXPECT_EQ(left.height, 450);
    EXPECT_EQ(left.columns[1], 150) << "the name column's default width";
    // The 0 comes from the layout cleared at the start of the test; the twelve columns shown are 0
    // to 11.
    EXPECT_EQ(left.columns[12], 0) << "column 12 was not shown: its width stays";
    std::set<std::u16string> keys;
    // The callback also gets each value by reference; it is left untouched here and just the key
    // names are gathered. DGLAY_COLW12 has to be among them even though that column was not shown.
    dlgForEachSavedValue([&](const std::u16string& key, int32_t&) { keys.insert(key); });
    for (const char16_t* key : {u"DGLAY_X", u"DGLAY_Y", u"DGLAY_W", u"DGLAY_H", u"DGLAY_COLW0", u"DGLAY_COLW12"})
        EXPECT_TRUE(keys.contains(key));
}

TEST_F(LayersWin32, TheViewportModeOffersNoNewDeleteOrCurrentAndCancelKeepsTheMarks)
{
    ZvDbBlock* sheet = drw.Blocks().AddLayout(u"Sheet");
    ZvDbViewport* viewport = annAddViewport(*sheet, {0, 0, 10, 10}, {0, 0}, 1.0, 0.0);
    ASSERT_NE(viewport, nullptr);
    // Gives Doors an override in this viewport, separate from the layer's own state. The click on
    // its On cell changes that override.
    viewport->AddVpLayer(*b);
    // Notes is marked as deleted before the dialog opens, so a purge on Cancel would be noticed by
    // its absence.
    c->flags |= kRecFlagDeleted;
    // Adds the jump-lines column, which makes 13 columns where the first test has 12.
    drw.jumpLinePerLayer = true;
    const int32_t layersBefore = drw.Layers().CountLive();
    std::wstring caption, status;
    int columns = 0;
    bool overrideOff = false;
    // One answer each for New, Delete and Current, which in this mode only show a message.
    for (int i = 0; i < 3; ++i)
        answers.script.ExpectMessageBox(kIdOk);
    Drive drive;
    drive.find = ByTemplate(kDlgLayersTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            columns = GridColumnCount(d, kDlgLayGridId);
            KeepDialogPicture(d, "layers-viewport");
            // Doors switched off in the viewport: its override changes, and Cancel puts it back.
            ClickGridCell(d, kDlgLayGridId, GridRowOf(d, kDlgLayGridId, kDlgLayColName, u"Doors"), kDlgLayColOn);
            // Read while the dialog is still open, since Cancel restores the override. Together
            // with the check after the run it shows both the change and its undoing.
            overrideOff = !viewport->FindVpLayer(*b)->on;
            KeepDialogPicture(d, "layers-viewport-doors-off");
            Press(d, kDlgLayNewId);
            Press(d, kDlgLayDeleteId);
            Press(d, kDlgLayCurrentId);
            return true;
        },
        [&](HWND d) {
            // Cancel waits until all three buttons have had their message.
            if (answers.script.Questions().size() < 3)
                return false;
            Press(d, kDlgIdCancel);
            return true;
        },
    };
    // Passing the viewport along with its sheet selects the viewport mode; the other tests pass
    // null there.
    WndOneShotDialogRecord record{&drw, sheet, viewport, 0, nullptr};
    // Starts as true so that the false expected after Cancel must come from the dialog.
    bool confirmed = true;
    RunDriven(drive, [&] {
        confirmed = dlgLayers(*window, record);
        return 0;
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(caption, L"Viewport Layers  (4)");
    EXPECT_EQ(columns, 13) << "jump lines by layer";
    ASSERT_EQ(answers.script.Questions().size(), 3u);
    for (const YqQuestion& q : answers.script.Questions())
        EXPECT_EQ(q.text, dlgKeyText(u"DG_LAY_NOTVP"));
    EXPECT_EQ(drw.Layers().CountLive(), layersBefore);
    ASSERT_NE(drw.Layers().FindByName(u"Notes"), nullptr) << "Cancel purges nothing";
    EXPECT_TRUE(drw.Layers().FindByName(u"Notes")->IsDeleted());
    EXPECT_TRUE(overrideOff);
    ASSERT_NE(viewport->FindVpLayer(*b), nullptr);
    EXPECT_TRUE(viewport->FindVpLayer(*b)->on) << "Cancel puts the override back";
    // The layer itself was visible all along: switching it off in the viewport must not reach the
    // layer.
    EXPECT_TRUE(b->IsVisible());
}

TEST_F(LayersWin32, CellClicksSwitchColourAndChooseALinetypeAndTheMenuAddsALayer)
{
    ZvDbLinetype* dashed = drw.Linetypes().AddLinetype(u"DASHED", u"A,.5,-.25", u"Dashed");
    const auto row = [](HWND d, const char16_t* name) { return GridRowOf(d, kDlgLayGridId, kDlgLayColName, name); };
    answers.script.ExpectMessageBox(kIdYes); // keep the current layer on
    answers.script.ExpectPopupMenu(2);       // New Layer
    bool byLayerOffered = true;
    std::wstring caption;
    Drive drive;
    // Layers stays open beneath the colour and linetype dialogs, so those two are looked for
    // first. Otherwise the steps would be handed the window underneath.
    drive.find = [] {
        for (const int32_t over : {kDlgColorTemplate, kDlgSelLtTemplate})
            if (HWND shown = ByTemplate(over)())
                return shown;
        return ByTemplate(kDlgLayersTemplate)();
    };
    drive.steps = {
        [&](HWND d) {
            EXPECT_TRUE(SelectGridRow(d, kDlgLayGridId, row(d, u"Notes")));
            // Notes starts switched off, so this click turns it on.
            ClickGridCell(d, kDlgLayGridId, row(d, u"Notes"), kDlgLayColOn);
            EXPECT_TRUE(SelectGridRow(d, kDlgLayGridId, row(d, u"Walls")));
            // Walls is the current layer, so switching it off raises a question; the scripted Yes
            // keeps it on. The next click, on its print cell, asks nothing and takes effect.
            ClickGridCell(d, kDlgLayGridId, row(d, u"Walls"), kDlgLayColOn);
            ClickGridCell(d, kDlgLayGridId, row(d, u"Walls"), kDlgLayColPrint);
            EXPECT_TRUE(SelectGridRow(d, kDlgLayGridId, row(d, u"Doors")));
            ClickGridCell(d, kDlgLayGridId, row(d, u"Doors"), kDlgLayColColor, NM_CLICK, true);
            return true;
        },
        [&](HWND d) {
            // The colour dialog may not be up yet. Each step of this chain checks the template
            // first and returns false until the window it needs is the one found.
            if (dlgTemplateOf(d) != kDlgColorTemplate)
                return false;
            // A layer cannot take its colour from its layer, so that button has to be disabled
            // here.
            byLayerOffered = IsWindowEnabled(GetDlgItem(d, kDlgColByLayerId)) != FALSE;
            SetField(d, kDlgColNewId, L"3");
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            // Waits for the colour dialog to be gone: as long as it is shown, find returns it in
            // place of Layers.
            if (dlgTemplateOf(d) != kDlgLayersTemplate)
                return false;
            ClickGridCell(d, kDlgLayGridId, row(d, u"Doors"), kDlgLayColLinetype, NM_CLICK, true);
            return true;
        },
        [&](HWND d) {
            if (dlgTemplateOf(d) != kDlgSelLtTemplate)
                return false;
            ClickGridCell(d, kDlgSltGridId, GridRowOf(d, kDlgSltGridId, 0, u"DASHED"), 0);
            KeepDialogPicture(d, "select-linetype-over-layers");
            Press(d, kDlgIdGridOk);
            return true;
        },
        [&](HWND d) {
            if (dlgTemplateOf(d) != kDlgLayersTemplate)
                return false;
            // The right click opens the menu whose scripted answer adds a layer; the caption read
            // below therefore counts 5 instead of 4.
            ClickGridCell(d, kDlgLayGridId, row(d, u"Notes"), kDlgLayColName, NM_RCLICK);
            // Walls was current until now, so the double click has a visible effect to check.
            ClickGridCell(d, kDlgLayGridId, row(d, u"Notes"), kDlgLayColName, NM_DBLCLK);
            caption = Caption(d);
            KeepDialogPicture(d, "layers-clicked");
            Press(d, kDlgIdGridOk);
            return true;
        },
    };
    WndOneShotDialogRecord record{&drw, model, nullptr, 0, nullptr};
    RunDriven(drive, [&] { return dlgLayers(*window, record) ? 1 : 0; });
    EXPECT_TRUE(c->IsVisible()) << "Notes switched on";
    EXPECT_TRUE(a->IsVisible()) << "the current layer kept on";
    EXPECT_FALSE(a->IsPrintable());
    EXPECT_FALSE(byLayerOffered);
    EXPECT_EQ(dbColorGetIndex(b->Color()), 3);
    EXPECT_EQ(b->Linetype(), dashed);
    EXPECT_EQ(caption, L"Layers  (5)");
    EXPECT_NE(drw.Layers().FindByName(u"Layer1"), nullptr);
    EXPECT_EQ(drw.Layers().CurrentLayer(), c) << "a double click on the name makes it current";
    ASSERT_EQ(answers.script.Questions().size(), 2u);
    EXPECT_EQ(answers.script.Questions()[0].text, dlgKeyText(u"DG_LAY_CUROFF"));
}

} // namespace
