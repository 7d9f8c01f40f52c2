// The Layers dialog a host opens on a viewport: shown in the viewport mode for that viewport, OK
// told as 1, and a window or a viewport that is not there refused without a dialog; an override
// it makes is one step of undo, told to the host when it is undone and redone.
#include "engine/annotations/ann_vport.h"
#include "engine/api/tests/api_window_test_support.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_event.h"
#include "engine/database/db_undo.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_layers.h"
#include "engine/runtime/api_state.h"

#include <vector>

namespace {

// A paper layout "Sheet" of the window's drawing with one viewport.
class ApiVportLayerDialog : public ApiWindowFixture {
protected:
    ApiVportLayerDialog() : ApiWindowFixture(dlgInstallLayerDialogs)
    {
        sheet = drw.Blocks().AddLayout(u"Sheet");
        if (sheet)
            vport = zvBlockAddViewport(sheet->Handle(), 0, 0, 10, 5, 0, 0, 1, 0);
    }
    void SetUp() override
    {
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(vport, 0u);
    }

    ZvDbDrawing& drw = *apiFindDrawing(drawing);
    ZvDbBlock* sheet = nullptr;
    ZVHANDLE vport = 0;
};

TEST_F(ApiVportLayerDialog, TheLayersDialogEditsTheViewportsOverridesAndTellsOk)
{
    const ZvDbViewport* shown = nullptr;
    answers.ExpectDialog(kDlgIdGridOk, [&](void* data) {
        const auto* d = static_cast<DlgLayersData*>(data);
        shown = d->drawing == &drw ? d->viewport : nullptr;
    });
    EXPECT_EQ(zvVportLayerDlg(vport, window), 1);
    EXPECT_EQ(shown, annAsViewport(apiFindEntity(vport)));
    answers.ExpectDialog(kIdCancel);
    EXPECT_EQ(zvVportLayerDlg(vport, window), 0);
    EXPECT_EQ(answers.Questions().size(), 2u);

    // Refused before any dialog: a window that is none (error 1), an entity that is no viewport.
    EXPECT_EQ(zvVportLayerDlg(vport, 0x7FFF), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    const ZVHANDLE line = zvBlockAddLine(model->Handle(), 0, 0, 1, 1);
    EXPECT_EQ(zvVportLayerDlg(line, window), 0);
    EXPECT_EQ(zvVportLayerDlg(0, window), 0);
    EXPECT_EQ(answers.Questions().size(), 2u);
}

int32_t& layersHeard()
{
    static int32_t heard = 0;
    return heard;
}

void HearLayers(ApiHandle)
{
    ++layersHeard();
}

TEST_F(ApiVportLayerDialog, AnOverrideIsOneStepOfUndoToldToTheHostAsTheEditWas)
{
    ZvDbViewport& viewport = *annAsViewport(apiFindEntity(vport));
    drw.UndoManager().Clear();
    const auto saved = [this] {
        std::vector<uint8_t> bytes(static_cast<size_t>(zvDrwSaveMem(drawing, nullptr, 0)));
        zvDrwSaveMem(drawing, bytes.data(), static_cast<intptr_t>(bytes.size()));
        return bytes;
    };
    const std::vector<uint8_t> before = saved();
    drw.modified = false;
    dbGetEventRecord(kEventLayers)->SetProc(HearLayers, 0, 0);
    // The layer itself stays as it was: only the viewport's override of it changes.
    answers.ExpectDialog(kDlgIdGridOk, [&](void*) {
        ZvDbLayer& layer = *drw.Layers().FirstLayer();
        ASSERT_NE(viewport.AddVpLayer(layer), nullptr);
        entVportDlgSetLayerOn(viewport, layer, false);
    });
    layersHeard() = 0;
    EXPECT_EQ(zvVportLayerDlg(vport, window), 1);
    EXPECT_GT(layersHeard(), 0);
    EXPECT_TRUE(drw.modified);
    const std::vector<uint8_t> after = saved();
    EXPECT_NE(after, before);
    for (const bool redo : {false, true}) {
        layersHeard() = 0;
        ASSERT_TRUE(redo ? drw.UndoManager().Redo(*sheet) : drw.UndoManager().Undo(*sheet));
        EXPECT_EQ(saved(), redo ? after : before);
        EXPECT_GT(layersHeard(), 0) << (redo ? "redo" : "undo");
    }
    dbGetEventRecord(kEventLayers)->SetProc(nullptr, 0, 0);
}

} // namespace
