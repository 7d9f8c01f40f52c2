// Every dialog the window and its commands open, stood in for by one that deletes the window and
// the drawing and clears and purges the block shown: all four are refused while the dialog is
// open, and the opener carries on with what it found again. The table has a row for every name
// in the dialog registry, so a dialog registered later is missed unless it gets one.
#include "engine/dialogs/dlg_fontlist.h"
#include "engine/dialogs/dlg_styles.h"
#include "engine/annotations/ann_imageref.h"
#include "engine/annotations/ann_register.h"
#include "engine/api/api_frame.h"
#include "engine/api/tests/api_window_test_support.h"
#include "engine/base/yqanswer.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_print.h"
#include "engine/commands/cmd_register.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_edit.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_image.h"
#include "engine/database/db_print.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_line.h"
#include "engine/features/gbr_layers.h"
#include "engine/features/tin_dialogs.h"
#include "engine/features/tsp_dialog.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_cmdtable.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_menu_ids.h"
#include "engine/window/wnd_painters.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_pump.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_util.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The command classes before the window, which makes one object of each; the window's one-shot
// commands as the engine's start installs them (KBMOVE opens its dialog).
void InstallDialogHoldOpeners()
{
    cmdRegisterCommands();
    dlgInstallWindowHooks();
    tspInstallWindowHooks();
    wndInstallOneShotCommands();
}

class ApiDialogHold : public ApiWindowFixture {
protected:
    ApiDialogHold() : ApiWindowFixture(InstallDialogHoldOpeners) { hModel = model->Handle(); }

    // The stand-in: everything that would free what the opener holds, each answer kept.
    struct Tried {
        int32_t deleteWindow = -1;
        int32_t deleteDrawing = -1;
        int32_t drawingError = -1;
        int32_t clear = -1;
        int32_t purge = -1;
        int32_t load = -1;
    };
    intptr_t StandIn(std::u16string_view name, CBaseWnd& over)
    {
        Tried t;
        EXPECT_GT(over.Busy(), 0) << "the registry holds the window busy";
        t.deleteWindow = zvDeleteWindow(window);
        t.deleteDrawing = zvDeleteDrawing(drawing);
        t.drawingError = zvGetErrorCode();
        t.clear = zvBlockClear(hModel, 0);
        t.purge = zvBlockPurge(hModel);
        t.load = zvDrwLoadMem(drawing, saved.data(), static_cast<intptr_t>(saved.size()), 0);
        tried[std::u16string(name)].push_back(t);
        return kIdCancel;
    }

    ZVHANDLE hModel = 0;
    std::vector<uint8_t> saved;
    std::map<std::u16string, std::vector<Tried>> tried;
};

// The Gerber dialogs show a loaded image: a small one of a single flash.
std::function<void(ZvWindow&)> OpenGerber(std::u16string_view name)
{
    return [name](ZvWindow& window) {
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "zv_dialog_hold.gbr";
        std::ofstream(file) << "%FSLAX24Y24*%\n%MOMM*%\n%ADD10C,0.5*%\nD10*\nX0Y0D03*\nM02*\n";
        WndGerberViewer& viewer = *window.gerber;
        ASSERT_TRUE(CGbrLayerSet(viewer).Load(file.u16string(), nullptr));
        wndDialogs().Open(name, window, viewer, 0);
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    };
}

template <class Record> std::function<void(ZvWindow&)> Direct(std::u16string_view name)
{
    return [name](ZvWindow& window) {
        Record record{};
        wndDialogs().Open(name, window, record, 0);
    };
}

} // namespace

TEST_F(ApiDialogHold, EveryDialogOpenRefusesDeletingClearingPurgingAndReplacingWhatItsOpenerHolds)
{
    ZvDbArc* arc = entAddArc(*model, {0, 0}, 10, 0, 1.5);
    ASSERT_NE(arc, nullptr);
    const uint64_t arcId = arc->id;
    const ZVHANDLE plan = zvBlockAddRPlan(hModel);
    ASSERT_NE(plan, 0u);
    for (const auto& p : {std::array<double, 2>{0, 0}, {100, 0}, {100, 100}})
        ASSERT_NE(zvRPlanAddVer(plan, p[0], p[1]), 0u);
    // A deleted line: a purge would free it.
    ZvDbEntity* erased = entAddLine(*model, {0, 0}, {5, 5});
    erased->SetDeleted(true);
    // An image reference for Image Resolution, which opens over the one selected.
    ZvDbImage* picture = model->Drawing().Images().AddBlank(u"held");
    ASSERT_TRUE(picture && picture->InitBlank(8, 8, 24));
    ZvDbImageRef* imageRef = annAddImageRef(*model, picture, {0, 0}, false, 8, 8);
    ASSERT_NE(imageRef, nullptr);
    const intptr_t size = zvDrwSaveMem(drawing, nullptr, 0);
    saved.resize(static_cast<size_t>(size));
    ASSERT_EQ(zvDrwSaveMem(drawing, saved.data(), size), size);

    // How the window and its commands reach each dialog: through the command, menu row or
    // view identifier that opens it with its own record where that record names entities of
    // the drawing, and through the registry with a record of its kind otherwise.
    const std::map<std::u16string, std::function<void(ZvWindow&)>, std::less<>> openers{
        {std::u16string(kWndTypedValueDialog), Direct<WndTypedValueRecord>(kWndTypedValueDialog)},
        {std::u16string(kWndInputValueDialog), Direct<WndInputValueRecord>(kWndInputValueDialog)},
        {std::u16string(kWndMagnifierDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_MAGPRM, 0); }},
        {std::u16string(kWndKbMoveDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_KBMOVE, 0); }},
        {std::u16string(kWndColorDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_COLOR, 0); }},
        {std::u16string(kWndLayersDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_LAYER, 0); }},
        {std::u16string(kWndLinetypesDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_LINETYPE, 0); }},
        {std::u16string(kWndArcRadiusDialog),
         [&](ZvWindow& w) {
             ZvMenuTargets& targets = w.GetDrawing()->menuTargets;
             targets.entity = arcId;
             targets.grip = 1;
             w.OnMenuCommand(kWndMiArcRadius, 0);
         }},
        {std::u16string(kWndRPlanVertexDialog),
         [&](ZvWindow& w) {
             ZvMenuTargets& targets = w.GetDrawing()->menuTargets;
             targets.rplan = apiFindEntity(plan)->id;
             targets.rplanVertex = 1;
             w.OnMenuCommand(kWndMiRPlanParams, 0);
         }},
        {std::u16string(kCmdTextDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_TEXT, 0); }},
        // WTEXT opens it only over a TrueType style; its preview is held as TEXT's, by the same frame.
        {std::u16string(kCmdTextWinDialog), Direct<CmdTextWinDialogRecord>(kCmdTextWinDialog)},
        {std::u16string(kCmdArcTextDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_ATEXT, 0); }},
        {std::u16string(kCmdTextEntryDialog), Direct<CmdTextEntryRecord>(kCmdTextEntryDialog)},
        {std::u16string(kCmdInputCoordsDialog), Direct<CmdInputCoordsRecord>(kCmdInputCoordsDialog)},
        {std::u16string(kCmdPolygonDialog), Direct<CmdPolygonParams>(kCmdPolygonDialog)},
        {std::u16string(kCmdSpiralDialog), Direct<CmdSpiralParams>(kCmdSpiralDialog)},
        {std::u16string(kCmdArrayDialog), Direct<ZvArrayParams>(kCmdArrayDialog)},
        {std::u16string(kCmdPolarArrayDialog), Direct<ZvArrayParams>(kCmdPolarArrayDialog)},
        {std::u16string(kCmdPrintDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_PRINT, 0); }},
        {std::u16string(kCmdRasterDialog), Direct<ZvRasterParams>(kCmdRasterDialog)},
        {std::u16string(kCmdCreateBlockDialog), Direct<ZvBlockParams>(kCmdCreateBlockDialog)},
        {std::u16string(kCmdBlocksDialog), Direct<CmdBlocksRecord>(kCmdBlocksDialog)},
        {std::u16string(kCmdInsertBlockDialog), Direct<CmdInsertBlockRecord>(kCmdInsertBlockDialog)},
        {std::u16string(kCmdImagesDialog), Direct<CmdImagesRecord>(kCmdImagesDialog)},
        {std::u16string(kCmdInsertImageDialog), Direct<ZvImageParams>(kCmdInsertImageDialog)},
        {std::u16string(kCmdImagePosDialog), Direct<CmdImagePosRecord>(kCmdImagePosDialog)},
        {std::u16string(kCmdHatchDialog), Direct<ZvHatchParams>(kCmdHatchDialog)},
        {std::u16string(kCmdClipRectsDialog), Direct<CmdClipRectsRecord>(kCmdClipRectsDialog)},
        {std::u16string(kCmdPathOrderDialog), Direct<CmdPathOrderRecord>(kCmdPathOrderDialog)},
        {std::u16string(kWndPluginsDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_PLUGINS, 0); }},
        {std::u16string(kWndLayoutsDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_LAYOUT, 0); }},
        {std::u16string(kWndFillingsDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_FILLING, 0); }},
        {std::u16string(kWndDimStylesDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_DIMSTYLE, 0); }},
        {std::u16string(kWndGridDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_GRID, 0); }},
        {std::u16string(kWndOsnapDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_OSNAP, 0); }},
        {std::u16string(kWndPtrackDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_PTRACK, 0); }},
        {std::u16string(kWndSelOptionsDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_SELOPTS, 0); }},
        {std::u16string(kWndMeshDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_LMESH, 0); }},
        {std::u16string(kWndDrawingInfoDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_DRWPRM, 0); }},
        {std::u16string(kWndOptionsDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_SYSPRM, 0); }},
        // The marker dialog edits the window's current marker, which no entity of this drawing has.
        {std::u16string(kWndMarkerDialog), Direct<WndOneShotDialogRecord>(kWndMarkerDialog)},
        // The terrain dialogs name no entity of the drawing: the model is the process's.
        {std::u16string(kTinPointDialog), Direct<TinPointRecord>(kTinPointDialog)},
        {std::u16string(kTinPointFieldsDialog), Direct<TinPointFieldsRecord>(kTinPointFieldsDialog)},
        {std::u16string(kTinPropsDialog), Direct<TinPropsRecord>(kTinPropsDialog)},
        {std::u16string(kWndGerberAperturesDialog), OpenGerber(kWndGerberAperturesDialog)},
        {std::u16string(kWndGerberBitmapDialog), OpenGerber(kWndGerberBitmapDialog)},
        {std::u16string(kWndTextStylesDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_TEXTSTYLE, 0); }},
        {std::u16string(kWndPointStylesDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_PNTSTYLE, 0); }},
        // The pickers the style managers open name their records by name or serial number.
        {std::u16string(kDlgSelectFontName), Direct<DlgSelectFontRecord>(kDlgSelectFontName)},
        {std::u16string(kDlgSelectTextStyleName), Direct<DlgSelectTextStyleRecord>(kDlgSelectTextStyleName)},
        {std::u16string(kDlgPointTypeName), Direct<DlgPointTypeRecord>(kDlgPointTypeName)},
        {std::u16string(kWndClipBitmapDialog), [](ZvWindow& w) { w.ExeCommand(kWndCmdClipBitmap, 0); }},
        {std::u16string(kWndClipBitmapsDialog), [](ZvWindow& w) { w.ExeCommand(kWndCmdClipBitmaps, 0); }},
        {std::u16string(kWndImageResDialog),
         [&](ZvWindow& w) {
             model->Unselect();
             model->SelectEnt(*imageRef, true);
             w.ExeCommand(CAD_CMD_IMGRES, 0);
         }},
        {std::u16string(kWndXrefsDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_XREFS, 0); }},
    };

    const std::vector<std::u16string> names = wndDialogs().Names();
    ASSERT_FALSE(names.empty());
    wndDialogs().StandInForAll([this](std::u16string_view name, CBaseWnd& over) { return StandIn(name, over); });
    for (const std::u16string& name : names) {
        const std::string shown(name.begin(), name.end());
        const auto opener = openers.find(name);
        ASSERT_NE(opener, openers.end()) << shown << ": a dialog the window or a command opens needs a row here";
        opener->second(Window());
        const auto found = tried.find(name);
        ASSERT_NE(found, tried.end()) << shown << " was not opened";
        for (const Tried& t : found->second) {
            EXPECT_EQ(t.deleteWindow, 0) << shown;
            EXPECT_EQ(t.deleteDrawing, 0) << shown;
            EXPECT_EQ(t.drawingError, CAD_ERR_BUSY) << shown;
            EXPECT_EQ(t.clear, 0) << shown;
            EXPECT_EQ(t.purge, 0) << shown;
            EXPECT_EQ(t.load, 0) << shown;
        }
        // The window, its drawing and what the dialog's opener held are all still there.
        ASSERT_NE(apiFindWindow(window), nullptr) << shown;
        ASSERT_NE(apiFindDrawing(drawing), nullptr) << shown;
        EXPECT_EQ(model->FindEntityById(arcId), arc) << shown;
        EXPECT_EQ(model->FindEntityById(erased->id), erased) << shown;
        EXPECT_EQ(Window().Busy(), 0) << shown;
        EXPECT_FALSE(apiFindDrawing(drawing)->HeldByWindows()) << shown;
    }
    // Once every dialog is closed, the block and the drawing may go.
    EXPECT_EQ(zvBlockPurge(hModel), 1);
    EXPECT_EQ(model->FindEntityById(arcId), arc);
}
