// The table managers' edits as changes of the drawing: OK marks it modified, tells the host and
// makes one step of undo (and redo); Cancel puts back what the dialog changed, new records and
// current records included.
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

std::vector<int32_t>& heardEvents()
{
    static std::vector<int32_t> heard;
    return heard;
}

void HearEvent(ApiHandle handle)
{
    if (const ZvEventRec* rec = dbEventRecordFromHandle(handle))
        heardEvents().push_back(rec->Kind());
}

struct ManagerCase {
    const char* name;
    std::u16string_view dialog;
    uint16_t kind;
    intptr_t ok;
    int32_t event;
};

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
        yqLangClear();
        yqLangAddDefaults();
        dlgInstallLayerDialogs();
        dlgInstallLinetypeDialogs();
        dlgInstallStyleDialogs();
        dlgInstallDimStyleDialogs();
        dlgInstallHatchStyleDialogs();
        heardEvents().clear();
        for (const int32_t kind : {kEventLayers, kEventDrwProp})
            dbGetEventRecord(kind)->SetProc(HearEvent, 0, 0);
    }
    ~DlgTableEdits() override
    {
        for (const int32_t kind : {kEventLayers, kEventDrwProp})
            dbGetEventRecord(kind)->SetProc(nullptr, 0, 0);
        yqLangClear();
    }
    // The manager opened through the registry, answered by the script after edit ran.
    intptr_t Open(const ManagerCase& c, intptr_t result, const std::function<void()>& edit)
    {
        answers.ExpectDialog(result, [edit](void*) { edit(); });
        WndOneShotDialogRecord record{&drw, model, nullptr, 0, nullptr};
        return wndDialogs().Open(c.dialog, *window, record, 0);
    }
    ZvDbTableRecord& FirstOf(uint16_t kind) { return *drw.TableOf(kind)->FirstRecord(); }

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
        drw.modified = false;
        heardEvents().clear();
        EXPECT_EQ(Open(c, c.ok,
                       [&] {
                           record.SetDescription(u"edited");
                           record.userInts[0] = 42;
                       }),
                  kIdOk);
        EXPECT_TRUE(drw.modified);
        EXPECT_NE(std::find(heardEvents().begin(), heardEvents().end(), c.event), heardEvents().end());
        EXPECT_EQ(record.Description(), u"edited");
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_EQ(record.Description(), before);
        EXPECT_EQ(record.userInts[0], 0);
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
    ASSERT_NE(layers.CurrentLayer(), nullptr);
    EXPECT_EQ(dbColorGetIndex(layers.CurrentLayer()->Color()), 3);
    EXPECT_FALSE(walls->IsVisible());
}

} // namespace
