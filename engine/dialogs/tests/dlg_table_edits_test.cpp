// The table managers' edits as changes of the drawing: OK marks it modified, tells the host and
// makes one step of undo (and redo); Cancel puts back what the dialog changed, new records and
// current records included.
#include "engine/annotations/ann_vport.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_color.h"
#include "engine/database/db_event.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_tables.h"
#include "engine/dialogs/dlg_dimstyles.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_hatch_styles.h"
#include "engine/dialogs/dlg_layers.h"
#include "engine/dialogs/dlg_linetypes.h"
#include "engine/dialogs/dlg_styles.h"
#include "engine/window/tests/wnd_paintdrawing_test_support.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The kinds of events heard since the last clear. The list lives outside the fixture because
// HearEvent is a plain function with no object to write into. It outlasts a single test, so the
// fixture clears it at the start, and a test clears it again before a step whose own events it
// wants to see.
std::vector<int32_t>& heardEvents()
{
    static std::vector<int32_t> heard;
    return heard;
}

// One procedure serves both event records, so the kind read back from the handle is what tells
// them apart. A handle that gives no record adds nothing to the list.
void HearEvent(ApiHandle handle)
{
    if (const ZvEventRec* rec = dbEventRecordFromHandle(handle))
        heardEvents().push_back(rec->Kind());
}

// One manager as the tests drive it: the name it opens by, the table whose first record is edited,
// the code of its confirming button and the event the host must then hear. The button code varies
// between managers, while Open answers kIdOk for each of them.
struct ManagerCase {
    const char* name;
    std::u16string_view dialog;
    uint16_t kind;
    intptr_t ok;
    int32_t event;
};

// The layers row must stay first, because the layer test opens kManagers[0] by position. It is
// also the one row that expects kEventLayers.
const ManagerCase kManagers[] = {
    {"layers", kWndLayersDialog, kDbKindLayer, kDlgIdGridOk, kEventLayers},
    {"linetypes", kWndLinetypesDialog, kDbKindLinetype, kDlgIdGridOk, kEventDrwProp},
    {"text styles", kWndTextStylesDialog, kDbKindTextStyle, kDlgIdGridOk, kEventDrwProp},
    {"point styles", kWndPointStylesDialog, kDbKindPntStyle, kDlgIdGridOk, kEventDrwProp},
    {"dimension styles", kWndDimStylesDialog, kDbKindDimStyle, kDlgIdOk, kEventDrwProp},
    {"hatch styles", kWndFillingsDialog, kDbKindFilling, kDlgIdGridOk, kEventDrwProp},
};

class DlgTableEdits : public PaintDrawingFixture {
protected:
    DlgTableEdits()
    {
        // The language table is emptied before the defaults go in, so strings left by an earlier
        // test cannot change what the dialogs build.
        yqLangClear();
        yqLangAddDefaults();
        dlgInstallLayerDialogs();
        dlgInstallLinetypeDialogs();
        dlgInstallStyleDialogs();
        dlgInstallDimStyleDialogs();
        dlgInstallHatchStyleDialogs();
        heardEvents().clear();
        // Both kinds are listened to in each test, so an edit is judged by which event arrives and
        // not only by whether one does.
        for (const int32_t kind : {kEventLayers, kEventDrwProp})
            dbGetEventRecord(kind)->SetProc(HearEvent, 0, 0);
    }
    ~DlgTableEdits() override
    {
        // The event records are reached through a global call and do not belong to the fixture's
        // drawing, so the procedure is taken off again; otherwise later tests would go on filling
        // the list.
        for (const int32_t kind : {kEventLayers, kEventDrwProp})
            dbGetEventRecord(kind)->SetProc(nullptr, 0, 0);
        yqLangClear();
    }
    // The manager opened through the registry, answered by the script after edit ran.
    intptr_t Open(const ManagerCase& c, intptr_t result, const std::function<void()>& edit)
    {
        // The answer has to be queued before Open asks for it. The edit runs in place of the
        // user's work while the dialog is open, and the result stands for the button pressed
        // afterwards. Capturing edit by value keeps it alive inside the queue.
        answers.ExpectDialog(result, [edit](void*) { edit(); });
        // No viewport is given here, so the layer manager works on the layers themselves; the
        // viewport test below fills that field.
        WndOneShotDialogRecord record{&drw, model, nullptr, 0, nullptr};
        return wndDialogs().Open(c.dialog, *window, record, 0);
    }
    // The table must already hold a record. The tests keep this reference across Undo and Redo and
    // read the restored values through it.
    ZvDbTableRecord& FirstOf(uint16_t kind) { return *drw.TableOf(kind)->FirstRecord(); }

    // Declared before the scope that refers to it, so it is built first and destroyed last.
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
};

TEST_F(DlgTableEdits, OkMarksTheDrawingTellsTheHostAndUndoesAndRedoesInOneStep)
{
    for (const ManagerCase& c : kManagers) {
        SCOPED_TRACE(c.name);
        ZvDbTableRecord& record = FirstOf(c.kind);
        const std::u16string before = record.Description();
        const uint32_t flagsBefore = record.flags;
        // All managers share one drawing, so the mark and the heard events of the previous pass
        // are wiped before each Open.
        drw.modified = false;
        heardEvents().clear();
        EXPECT_EQ(Open(c, c.ok,
                       [&] {
                           record.SetDescription(u"edited");
                           // A second field beside the description shows that a single Undo takes
                           // back the whole edit. The record has to start with 0 here, since that
                           // is what Undo is expected to bring back.
                           record.userInts[0] = 42;
                       }),
                  kIdOk);
        EXPECT_TRUE(drw.modified);
        // The event is searched for and the list is not compared as a whole, so further events
        // heard on the way do no harm.
        EXPECT_NE(std::find(heardEvents().begin(), heardEvents().end(), c.event), heardEvents().end());
        EXPECT_EQ(record.Description(), u"edited");
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_EQ(record.Description(), before);
        EXPECT_EQ(record.userInts[0], 0);
        // The edit does not touch the flags, so a difference here would come from saving or
        // restoring the record.
        EXPECT_EQ(record.flags, flagsBefore);
        ASSERT_TRUE(drw.UndoManager().Redo(*model));
        EXPECT_EQ(record.Description(), u"edited");
        EXPECT_EQ(record.userInts[0], 42);
    }
}

TEST_F(DlgTableEdits, CancelPutsBackWhatTheDialogChangedAndMarksNothing)
{
    for (const ManagerCase& c : kManagers) {
        SCOPED_TRACE(c.name);
        ZvDbTableRecord& record = FirstOf(c.kind);
        const std::u16string before = record.Description();
        drw.modified = false;
        const size_t undoRecords = drw.UndoManager().Records().Count();
        // A cancelled dialog comes back as 0, not as the kIdCancel it was closed with.
        EXPECT_EQ(Open(c, kIdCancel, [&] { record.SetDescription(u"edited"); }), 0);
        EXPECT_EQ(record.Description(), before);
        EXPECT_FALSE(drw.modified);
        EXPECT_EQ(drw.UndoManager().Records().Count(), undoRecords) << "no step of undo";
        EXPECT_EQ(Open(c, c.ok, [] {}), kIdOk);
        EXPECT_FALSE(drw.modified) << "OK without a change changes nothing";
    }
}

TEST_F(DlgTableEdits, LayersCancelDropsANewLayerAndGivesTheCurrentOneBackAndUndoDoesTheSame)
{
    ZvDbLayerTable& layers = drw.Layers();
    ZvDbLayer* walls = layers.AddLayer(u"Walls");
    ASSERT_NE(walls, nullptr);
    ZvDbLayer* const current = layers.CurrentLayer();
    const int32_t count = layers.CountLive();
    // One run touches a new record, the current layer and three properties of an existing layer.
    // It is used twice, first cancelled and then confirmed, so the second run also relies on
    // Cancel having restored everything.
    const auto edit = [&] {
        ZvDbLayer* made = dlgLayersNew(drw);
        ASSERT_NE(made, nullptr);
        made->SetColor(0x80000003u);
        layers.SetCurrent(made);
        walls->SetVisible(false);
        walls->SetLocked(true);
        ASSERT_TRUE(walls->SetLineweight(350));
    };
    EXPECT_EQ(Open(kManagers[0], kIdCancel, edit), 0);
    EXPECT_EQ(layers.CountLive(), count);
    EXPECT_EQ(layers.CurrentLayer(), current);
    EXPECT_TRUE(walls->IsVisible());
    EXPECT_FALSE(walls->IsLocked());
    EXPECT_EQ(walls->Lineweight(), kLayerDefaultLineweight);

    EXPECT_EQ(Open(kManagers[0], kDlgIdGridOk, edit), kIdOk);
    EXPECT_EQ(layers.CountLive(), count + 1);
    EXPECT_NE(layers.CurrentLayer(), current);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(layers.CountLive(), count) << "the new layer goes";
    EXPECT_EQ(layers.CurrentLayer(), current);
    EXPECT_TRUE(walls->IsVisible());
    EXPECT_EQ(walls->Lineweight(), kLayerDefaultLineweight);
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(layers.CountLive(), count + 1) << "and comes again";
    // The layer is reached through the table again, not through a pointer kept from the edit; its
    // colour index 3 shows that it is the one made there.
    ASSERT_NE(layers.CurrentLayer(), nullptr);
    EXPECT_EQ(dbColorGetIndex(layers.CurrentLayer()->Color()), 3);
    EXPECT_FALSE(walls->IsVisible());
}

TEST_F(DlgTableEdits, ViewportOverridesGoBackOnCancelAndUndoWithTheLayersInOneStep)
{
    ZvDbBlock* paper = drw.Blocks().AddLayout(u"Sheet");
    ASSERT_NE(paper, nullptr);
    ZvDbViewport* viewport = annAddViewport(*paper, {0, 0, 10, 10}, {0, 0}, 1.0, 0.0);
    ASSERT_NE(viewport, nullptr);
    ZvDbLayerTable& layers = drw.Layers();
    ZvDbLayer* walls = layers.AddLayer(u"Walls");
    ASSERT_NE(walls, nullptr);
    // Walls has an override before the dialog opens, so the count goes from 1 to 2 with the new
    // layer's override and back to 1 on Cancel and Undo.
    ASSERT_NE(viewport->AddVpLayer(*walls), nullptr);
    const int32_t count = layers.CountLive();
    ZvDbLayer* made = nullptr;
    // The dialog's own steps in the viewport mode: an override of a new layer, the old one's
    // override switched off and coloured.
    const auto edit = [&] {
        const DlgLayersData data{&drw, viewport};
        made = dlgLayersNew(drw);
        ASSERT_NE(made, nullptr);
        dlgLayersToggleOverride(data, *made);
        dlgLayersClickOn(data, *walls, {}, {});
        dlgLayersSetColor(data, false, dbRgb(9, 9, 9), *walls, {});
    };
    const auto open = [&](intptr_t result) {
        answers.ExpectDialog(result, [edit](void*) { edit(); });
        WndOneShotDialogRecord record{&drw, paper, viewport, 0, nullptr};
        return wndDialogs().Open(kWndLayersDialog, *window, record, 0);
    };
    const auto original = [&] {
        EXPECT_EQ(viewport->VpLayers().Count(), 1);
        ASSERT_NE(viewport->FindVpLayer(*walls), nullptr);
        EXPECT_TRUE(viewport->FindVpLayer(*walls)->on);
        EXPECT_EQ(viewport->FindVpLayer(*walls)->color, walls->Color());
        EXPECT_EQ(layers.CountLive(), count);
    };
    const auto edited = [&] {
        EXPECT_EQ(viewport->VpLayers().Count(), 2);
        ASSERT_NE(viewport->FindVpLayer(*walls), nullptr);
        EXPECT_FALSE(viewport->FindVpLayer(*walls)->on);
        EXPECT_EQ(viewport->FindVpLayer(*walls)->color, dbRgb(9, 9, 9));
        EXPECT_EQ(layers.CountLive(), count + 1);
        EXPECT_TRUE(walls->IsVisible()) << "the layer itself stays as it was";
    };

    drw.modified = false;
    const size_t undoRecords = drw.UndoManager().Records().Count();
    EXPECT_EQ(open(kIdCancel), 0);
    SCOPED_TRACE("after Cancel");
    original();
    EXPECT_FALSE(drw.modified);
    EXPECT_EQ(drw.UndoManager().Records().Count(), undoRecords);

    EXPECT_EQ(open(kDlgIdGridOk), kIdOk);
    edited();
    EXPECT_TRUE(drw.modified);
    ASSERT_NE(made, nullptr);
    // Undo removes the layer, so the pointer must not be used after it. The id is noted first and
    // finds the layer that Redo brings back.
    const uint64_t madeId = made->id;
    ASSERT_TRUE(drw.UndoManager().Undo(*paper));
    original();
    ASSERT_TRUE(drw.UndoManager().Redo(*paper));
    edited();
    ZvDbLayer* again = static_cast<ZvDbLayer*>(layers.FindById(madeId));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(viewport->FindVpLayer(*again), nullptr) << "the new layer's override comes back with it";

    // Only the overrides changed: still a change of the drawing the host hears, undone in one step.
    drw.modified = false;
    heardEvents().clear();
    // Redo left the Walls override off, so the same click that switched it off now switches it on;
    // Undo must then give off, and Redo on.
    answers.ExpectDialog(kDlgIdGridOk, [&](void*) { dlgLayersClickOn({&drw, viewport}, *walls, {}, {}); });
    WndOneShotDialogRecord record{&drw, paper, viewport, 0, nullptr};
    EXPECT_EQ(wndDialogs().Open(kWndLayersDialog, *window, record, 0), kIdOk);
    EXPECT_TRUE(drw.modified);
    EXPECT_NE(std::find(heardEvents().begin(), heardEvents().end(), kEventLayers), heardEvents().end());
    EXPECT_TRUE(viewport->FindVpLayer(*walls)->on);
    // Cleared between the steps, so the event found next can only come from Undo itself.
    heardEvents().clear();
    ASSERT_TRUE(drw.UndoManager().Undo(*paper));
    EXPECT_FALSE(viewport->FindVpLayer(*walls)->on);
    EXPECT_NE(std::find(heardEvents().begin(), heardEvents().end(), kEventLayers), heardEvents().end())
        << "the host hears the undo as it heard the edit";
    heardEvents().clear();
    ASSERT_TRUE(drw.UndoManager().Redo(*paper));
    EXPECT_TRUE(viewport->FindVpLayer(*walls)->on);
    EXPECT_NE(std::find(heardEvents().begin(), heardEvents().end(), kEventLayers), heardEvents().end());
}

} // namespace
