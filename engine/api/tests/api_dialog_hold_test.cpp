// Every dialog the window and its commands open, stood in for by one that deletes the window, the
// drawing and the other drawing its record names, and clears and purges the block shown: all are
// refused while the dialog is open, and the opener carries on with what it found again. The table
// has a row for every name in the dialog registry, so a dialog registered later is missed unless
// it gets one. The same rows open each dialog for real, answered as a user would: a dialog that
// changes the drawing is one change (OK marks it, one undo gives back the saved file byte for byte
// and the host hears undo and redo as it heard the edit; Cancel leaves the saved file as it was),
// and every other dialog is listed as changing nothing, which its OK after a user's edit shows.
#include "engine/dialogs/dlg_color.h"
#include "engine/dialogs/dlg_crects.h"
#include "engine/dialogs/dlg_drawing_params.h"
#include "engine/dialogs/dlg_fontlist.h"
#include "engine/dialogs/dlg_image_dialogs.h"
#include "engine/dialogs/dlg_image_manager.h"
#include "engine/dialogs/dlg_marker.h"
#include "engine/dialogs/dlg_menu_values.h"
#include "engine/dialogs/dlg_styles.h"
#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_imageref.h"
#include "engine/annotations/ann_register.h"
#include "engine/api/api_frame.h"
#include "engine/api/tests/api_window_test_support.h"
#include "engine/base/yqanswer.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_print.h"
#include "engine/commands/cmd_register.h"
#include "engine/database/db_aids.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_block_edit.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/database/db_page.h"
#include "engine/database/db_undo.h"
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

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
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
        // Deleting the drawing the record names, where it names one.
        std::optional<int32_t> deleteNamed;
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
        if (namesOther)
            t.deleteNamed = zvDeleteDrawing(otherDrawing);
        tried[std::u16string(name)].push_back(t);
        return kIdCancel;
    }

    // What the dialogs are opened over: an arc with a marker, a road plan, a deleted line (a purge
    // would free it), an image with a reference for Image Resolution, a paper layout and an
    // ordinary block; then the drawing saved.
    void Furnish()
    {
        arc = entAddArc(*model, {0, 0}, 10, 0, 1.5);
        ASSERT_NE(arc, nullptr);
        arcId = arc->id;
        marker = model->AddMarkerAt(*arc, 2.0);
        ASSERT_NE(marker, nullptr);
        model->UpdateMarkers(arc);
        plan = zvBlockAddRPlan(hModel);
        ASSERT_NE(plan, 0u);
        for (const auto& p : {std::array<double, 2>{0, 0}, {100, 0}, {100, 100}})
            ASSERT_NE(zvRPlanAddVer(plan, p[0], p[1]), 0u);
        erased = entAddLine(*model, {0, 0}, {5, 5});
        erased->SetDeleted(true);
        CYqDib pixels;
        ASSERT_TRUE(pixels.Create(8, 8, 24, {}, false));
        ZvDbImage* const picture = Drw().Images().AddBlank(u"held");
        ASSERT_TRUE(picture && picture->InitFromDib(&pixels));
        picture->MarkKeepInMemory();
        pictureId = picture->id;
        imageRef = annAddImageRef(*model, picture, {0, 0}, false, 8, 8);
        ASSERT_TRUE(pixels.SaveBmp(LooseFile().u16string()));
        ZvDbImage* const loose = Drw().Images().AddBlank(u"loose");
        ASSERT_NE(loose, nullptr);
        loose->SetFileName(LooseFile().u16string());
        ASSERT_TRUE(loose->Load());
        // As after reading the file: the references are told of the picture loaded.
        Drw().UpdateImageRefs();
        looseId = loose->id;
        ASSERT_NE(imageRef, nullptr);
        sheet = Drw().Blocks().AddLayout(u"Sheet");
        ASSERT_NE(sheet, nullptr);
        part = Drw().Blocks().AddBlock(u"Part");
        ASSERT_NE(part, nullptr);
        Drw().UndoManager().Clear();
        saved = Saved();
    }
    ~ApiDialogHold() override
    {
        std::error_code ignored;
        std::filesystem::remove(LooseFile(), ignored);
    }
    static std::filesystem::path LooseFile()
    {
        return std::filesystem::temp_directory_path() / "zv_dialog_hold_loose.bmp";
    }
    ZvDbDrawing& Drw() const { return *apiFindDrawing(drawing); }
    std::vector<uint8_t> Saved() const
    {
        const intptr_t size = zvDrwSaveMem(drawing, nullptr, 0);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        EXPECT_EQ(zvDrwSaveMem(drawing, bytes.data(), size), size);
        return bytes;
    }

    // How the window and its commands reach each dialog: through the command, menu row or
    // view identifier that opens it with its own record where that record names entities of
    // the drawing, and through the registry with a record of its kind otherwise.
    using Opener = std::function<void(ZvWindow&)>;
    std::map<std::u16string, Opener, std::less<>> Openers();
    // A record of the kind; one that names a drawing names the other drawing while there is one.
    template <class Record> Opener Direct(std::u16string_view name)
    {
        return [this, name](ZvWindow& w) {
            Record record{};
            if constexpr (requires { record.drawing = static_cast<ZvDbDrawing*>(nullptr); }) {
                if (otherDrawing != 0) {
                    record.drawing = apiFindDrawing(otherDrawing);
                    namesOther = true;
                }
            }
            wndDialogs().Open(name, w, record, 0);
            namesOther = false;
        };
    }

    ZVHANDLE hModel = 0;
    ZvDbArc* arc = nullptr;
    uint64_t arcId = 0;
    ZVHANDLE plan = 0;
    ZvDbEntity* erased = nullptr;
    ZvMarker* marker = nullptr;
    // The picture is named by its id: deleting it in the Image Manager and undoing makes it anew.
    uint64_t pictureId = 0;
    // A picture kept as its file's name (a file of its own), which the Image Manager embeds.
    uint64_t looseId = 0;
    ZvDbImageRef* imageRef = nullptr;
    ZvDbBlock* sheet = nullptr;
    ZvDbBlock* part = nullptr;
    std::vector<uint8_t> saved;
    std::map<std::u16string, std::vector<Tried>> tried;
    // A drawing no window shows, which the records of the dialogs that name one name.
    ZVHANDLE otherDrawing = 0;
    bool namesOther = false;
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

} // namespace

std::map<std::u16string, ApiDialogHold::Opener, std::less<>> ApiDialogHold::Openers()
{
    return {
        {std::u16string(kWndTypedValueDialog), Direct<WndTypedValueRecord>(kWndTypedValueDialog)},
        {std::u16string(kWndInputValueDialog), Direct<WndInputValueRecord>(kWndInputValueDialog)},
        {std::u16string(kWndMagnifierDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_MAGPRM, 0); }},
        {std::u16string(kWndKbMoveDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_KBMOVE, 0); }},
        {std::u16string(kWndColorDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_COLOR, 0); }},
        {std::u16string(kWndLayersDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_LAYER, 0); }},
        {std::u16string(kWndLinetypesDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_LINETYPE, 0); }},
        {std::u16string(kWndArcRadiusDialog),
         [this](ZvWindow& w) {
             ZvMenuTargets& targets = w.GetDrawing()->menuTargets;
             targets.entity = arcId;
             targets.grip = 1;
             w.OnMenuCommand(kWndMiArcRadius, 0);
         }},
        {std::u16string(kWndRPlanVertexDialog),
         [this](ZvWindow& w) {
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
        // The marker dialog edits the window's current marker: the one on the arc.
        {std::u16string(kWndMarkerDialog),
         [this](ZvWindow& w) {
             w.curMarker = marker;
             w.ExeCommand(kWndCmdMarkerProps, 0);
         }},
        // The terrain dialogs name no entity of the drawing: the model is the process's.
        {std::u16string(kTinPointDialog), Direct<TinPointRecord>(kTinPointDialog)},
        {std::u16string(kTinPointFieldsDialog), Direct<TinPointFieldsRecord>(kTinPointFieldsDialog)},
        // Terrain Properties as the window opens it, OK applied to the process's model, which
        // is put back after.
        {std::u16string(kTinPropsDialog),
         [](ZvWindow& w) {
             const TinPropsRecord kept = tinPropsShown(tinModel());
             tinDlgProps(w);
             tinPropsApply(kept, tinModel());
         }},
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
         [this](ZvWindow& w) {
             model->Unselect();
             model->SelectEnt(*imageRef, true);
             w.ExeCommand(CAD_CMD_IMGRES, 0);
         }},
        {std::u16string(kWndXrefsDialog), [](ZvWindow& w) { w.ExeCommand(CAD_CMD_XREFS, 0); }},
    };
}

TEST_F(ApiDialogHold, EveryDialogOpenRefusesDeletingClearingPurgingAndReplacingWhatItsOpenerHolds)
{
    Furnish();
    otherDrawing = zvCreateDrawing();
    ASSERT_NE(otherDrawing, 0u);
    const auto openers = Openers();

    const std::vector<std::u16string> names = wndDialogs().Names();
    ASSERT_FALSE(names.empty());
    wndDialogs().StandInForAll([this](std::u16string_view name, CBaseWnd& over) { return StandIn(name, over); });
    int32_t named = 0;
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
            if (t.deleteNamed) {
                EXPECT_EQ(*t.deleteNamed, 0) << shown << ": the drawing its record names is held";
                ++named;
            }
        }
        // The window, its drawing and what the dialog's opener held are all still there.
        ASSERT_NE(apiFindWindow(window), nullptr) << shown;
        ASSERT_NE(apiFindDrawing(drawing), nullptr) << shown;
        EXPECT_EQ(model->FindEntityById(arcId), arc) << shown;
        EXPECT_EQ(model->FindEntityById(erased->id), erased) << shown;
        EXPECT_EQ(Window().Busy(), 0) << shown;
        EXPECT_FALSE(apiFindDrawing(drawing)->HeldByWindows()) << shown;
    }
    EXPECT_GT(named, 0) << "the records that name a drawing named the other";
    ASSERT_NE(apiFindDrawing(otherDrawing), nullptr);
    EXPECT_FALSE(apiFindDrawing(otherDrawing)->HeldByWindows());
    // Once every dialog is closed, the block and the drawings may go.
    EXPECT_EQ(zvBlockPurge(hModel), 1);
    EXPECT_EQ(model->FindEntityById(arcId), arc);
    EXPECT_EQ(zvDeleteDrawing(otherDrawing), 1);
}

namespace {

std::set<int32_t>& heardChanges()
{
    static std::set<int32_t> heard;
    return heard;
}

void HearChange(ApiHandle handle)
{
    if (const ZvEventRec* rec = dbEventRecordFromHandle(handle))
        heardChanges().insert(rec->Kind());
}

// The events that tell a host of a change of the drawing.
constexpr std::array kChangeEvents{kEventDrwProp, kEventLayers, kEventEntProp, kEventAddEntity,
                                   kEventGrid,    kEventOsnap,  kEventPtrack};

// What a user changes in a dialog that changes nothing of the drawing (none: it has nothing to
// change), and its OK.
struct NoChange {
    intptr_t ok;
    std::function<void(void* data)> edit;
};

// How a user edits in a dialog that changes the drawing, through the data it is asked with or the
// drawing itself, and what its OK and its Cancel answer (none: it has no Cancel).
struct DialogEdit {
    intptr_t ok;
    std::optional<intptr_t> cancel;
    std::function<void(void* data)> edit;
};

} // namespace

TEST_F(ApiDialogHold, EveryDialogIsOneChangeOfTheDrawingOrChangesNothing)
{
    Furnish();
    const auto openers = Openers();
    const auto describe = [this](uint16_t kind) {
        return [this, kind](void*) { Drw().TableOf(kind)->FirstRecord()->SetDescription(u"edited"); };
    };
    const std::map<std::u16string, DialogEdit, std::less<>> edits{
        {std::u16string(kWndLayersDialog), {kDlgIdGridOk, kIdCancel, describe(kDbKindLayer)}},
        {std::u16string(kWndLinetypesDialog), {kDlgIdGridOk, kIdCancel, describe(kDbKindLinetype)}},
        {std::u16string(kWndTextStylesDialog), {kDlgIdGridOk, kIdCancel, describe(kDbKindTextStyle)}},
        {std::u16string(kWndPointStylesDialog), {kDlgIdGridOk, kIdCancel, describe(kDbKindPntStyle)}},
        {std::u16string(kWndDimStylesDialog), {kDlgIdOk, kIdCancel, describe(kDbKindDimStyle)}},
        {std::u16string(kWndFillingsDialog), {kDlgIdGridOk, kIdCancel, describe(kDbKindFilling)}},
        {std::u16string(kWndLayoutsDialog),
         {kDlgIdGridOk, kIdCancel,
          [this](void*) {
              sheet->Page()->SetCaption(u"Renamed");
              // What the Page dialog gives the layout.
              sheet->Page()->SetPaperByCode(3);
          }}},
        // Close keeps, Cancel puts back.
        {std::u16string(kCmdBlocksDialog),
         {0, kIdCancel,
          [this](void*) {
              Drw().Blocks().SetBlockName(u"Renamed", *part);
              part->SetDescription(u"a comment");
          }}},
        // No Cancel: Close ends it. A picture is embedded; the picture a reference shows is
        // renamed and deleted, the question answered Yes: undo gives back the picture and the
        // reference bound to it.
        {std::u16string(kCmdImagesDialog),
         {kDlgImagesCancel, std::nullopt,
          [this](void*) {
              DlgImagesData data;
              data.current = looseId;
              EXPECT_TRUE(dlgImagesEmbed(Window(), data));
              Drw().Images().SetNameIfFree(u"renamed", *dlgImagesFind(Window(), pictureId));
              data.current = pictureId;
              answers.ExpectMessageBox(kIdYes);
              EXPECT_TRUE(dlgImagesDelete(Window(), data, 0));
              EXPECT_EQ(Drw().Images().FindById(pictureId), nullptr);
          }}},
        {std::u16string(kWndMarkerDialog),
         {kDlgIdOk, kIdCancel,
          [](void* d) {
              auto& shown = *static_cast<DlgMarkerData*>(d);
              shown.comment = u"edited";
              shown.fields[2] = u"field";
          }}},
        {std::u16string(kWndDrawingInfoDialog),
         {kDlgIdGridOk, kIdCancel, [](void* d) { static_cast<DlgDrawingParams*>(d)->SetText(1001, u"described"); }}},
        {std::u16string(kWndGridDialog), {kDlgIdOk, kIdCancel, [](void* d) { static_cast<ZvGrid*>(d)->stepX = 7.5; }}},
        {std::u16string(kWndOsnapDialog), {kDlgIdOk, kIdCancel, [](void* d) { static_cast<ZvOsnap*>(d)->modes ^= 1; }}},
        {std::u16string(kWndPtrackDialog),
         {kDlgIdOk, kIdCancel, [](void* d) { static_cast<ZvPtrack*>(d)->distOn = !static_cast<ZvPtrack*>(d)->distOn; }}},
        {std::u16string(kWndSelOptionsDialog),
         {kDlgIdOk, kIdCancel,
          [](void* d) {
              ZvDrwSettings& s = static_cast<WndSelOptionsRecord*>(d)->settings;
              s.selectByLayer = !s.selectByLayer;
          }}},
        // Nothing selected: the drawing's current colour.
        {std::u16string(kWndColorDialog),
         {kIdOk, kIdCancel, [](void* d) { static_cast<DlgColorRecord*>(d)->colour = 0x80000003u; }}},
        {std::u16string(kWndArcRadiusDialog),
         {kDlgIdOk, kIdCancel, [](void* d) { static_cast<DlgInputValueData*>(d)->text = u"20"; }}},
        {std::u16string(kWndRPlanVertexDialog),
         {kDlgIdOk, kIdCancel, [](void* d) { static_cast<DlgRPlanVertexData*>(d)->position.x += 5.0; }}},
        {std::u16string(kCmdClipRectsDialog),
         {kDlgCRectsOk, kDlgCRectsCancel, [this](void*) { annAddClipRect(*model, {5, 5}, 4, 3, 0); }}},
        {std::u16string(kWndImageResDialog),
         {kDlgIdOk, kIdCancel,
          [](void* d) {
              auto& state = *static_cast<DlgImageResState*>(d);
              state.width = 2.0 * state.startWidth;
              state.height = 2.0 * state.startHeight;
          }}},
    };
    // The dialogs that change nothing of the drawing, each with its OK and what a user changes in
    // it: OK after that edit leaves the saved file as it was and the drawing unmarked, so that a
    // dialog listed here that edits the drawing fails. Without an edit: the record goes back to
    // the command or export that opened it, which makes the change its own step of undo (typed
    // values, the drawing commands' parameters, the pickers the style managers open), or the
    // dialog only shows or writes files (Array of Lines, the Gerber apertures and bitmap, the
    // clipping rectangles' bitmaps, the plug-ins).
    const auto value = [](intptr_t ok) { return NoChange{ok, {}}; };
    const std::map<std::u16string, NoChange, std::less<>> changeNothing{
        {std::u16string(kWndTypedValueDialog), value(kDlgIdOk)},
        {std::u16string(kWndInputValueDialog), value(kDlgIdOk)},
        {std::u16string(kCmdTextDialog), value(kIdOk)},
        {std::u16string(kCmdTextWinDialog), value(kIdOk)},
        {std::u16string(kCmdArcTextDialog), value(kIdOk)},
        {std::u16string(kCmdTextEntryDialog), value(kIdOk)},
        {std::u16string(kCmdInputCoordsDialog), value(kIdOk)},
        {std::u16string(kCmdPolygonDialog), value(kIdOk)},
        {std::u16string(kCmdSpiralDialog), value(kIdOk)},
        {std::u16string(kCmdArrayDialog), value(kIdOk)},
        {std::u16string(kCmdPolarArrayDialog), value(kIdOk)},
        {std::u16string(kCmdRasterDialog), value(kIdOk)},
        {std::u16string(kCmdCreateBlockDialog), value(kIdOk)},
        {std::u16string(kCmdInsertBlockDialog), value(kIdOk)},
        {std::u16string(kCmdInsertImageDialog), value(kIdOk)},
        {std::u16string(kCmdImagePosDialog), value(kIdOk)},
        {std::u16string(kCmdHatchDialog), value(kIdOk)},
        {std::u16string(kCmdPathOrderDialog), value(kIdOk)},
        {std::u16string(kDlgSelectFontName), value(kIdOk)},
        {std::u16string(kDlgSelectTextStyleName), value(kIdOk)},
        {std::u16string(kDlgPointTypeName), value(kIdOk)},
        {std::u16string(kWndPluginsDialog), value(kIdOk)},
        {std::u16string(kWndMeshDialog), value(kDlgIdOk)},
        {std::u16string(kWndGerberAperturesDialog), value(kIdOk)},
        {std::u16string(kWndGerberBitmapDialog), value(kIdOk)},
        {std::u16string(kWndClipBitmapDialog), value(kIdOk)},
        {std::u16string(kWndClipBitmapsDialog), value(kIdOk)},
        // The terrain dialogs edit the process's terrain model, which is kept in its own file.
        {std::u16string(kTinPointDialog), {kIdOk, [](void* d) { static_cast<TinPointRecord*>(d)->z += 1.0; }}},
        {std::u16string(kTinPointFieldsDialog),
         {kIdOk, [](void* d) { static_cast<TinPointFieldsRecord*>(d)->lines[0] = u"edited"; }}},
        {std::u16string(kTinPropsDialog), {kIdOk, [](void* d) { static_cast<TinPropsRecord*>(d)->isoStep *= 2.0; }}},
        // The window's and the process's settings.
        {std::u16string(kWndMagnifierDialog), {kIdOk, [](void* d) { static_cast<DlgMagnifierData*>(d)->width += 10; }}},
        {std::u16string(kWndKbMoveDialog), {kDlgIdOk, [](void* d) { static_cast<WndKbMove*>(d)->distance = 7.0; }}},
        {std::u16string(kWndOptionsDialog), value(kDlgIdGridOk)},
        {std::u16string(kCmdPrintDialog), {kIdOk, [](void* d) { static_cast<ZvPrintParams*>(d)->scale = 2.0; }}},
        // Each action of the External References window is a step of its own: a deletion one step
        // of undo (its own test), a reload or unload a change of the process's external drawing.
        {std::u16string(kWndXrefsDialog), value(kIdOk)},
    };

    for (const int32_t kind : kChangeEvents)
        dbGetEventRecord(kind)->SetProc(HearChange, 0, 0);
    ZvDbDrawing& drw = Drw();
    CUndoManager& undo = drw.UndoManager();
    for (const std::u16string& name : wndDialogs().Names()) {
        const std::string shown(name.begin(), name.end());
        SCOPED_TRACE(shown);
        const auto opener = openers.find(name);
        ASSERT_NE(opener, openers.end());
        const auto edit = edits.find(name);
        const bool nothing = changeNothing.contains(name);
        ASSERT_NE(edit != edits.end(), nothing) << "a dialog is listed once: as a change, or as changing nothing";
        // Opened once and cancelled first, so that what its opener prepares (a Gerber file loaded
        // and shown, a selection) is in place before the saved file is taken.
        answers.ExpectDialog(nothing ? kIdCancel : edit->second.cancel.value_or(edit->second.ok));
        opener->second(Window());
        answers.Clear();
        const std::vector<uint8_t> before = Saved();
        drw.modified = false;
        heardChanges().clear();
        if (nothing) {
            const NoChange& n = changeNothing.find(name)->second;
            answers.ExpectDialog(n.ok, n.edit);
            opener->second(Window());
            if (n.edit) {
                EXPECT_EQ(answers.PendingAnswers(), 0u) << "the dialog was asked";
            }
            EXPECT_EQ(Saved(), before);
            EXPECT_FALSE(drw.modified);
            answers.Clear();
            continue;
        }
        const DialogEdit& e = edit->second;
        answers.ExpectDialog(e.ok, e.edit);
        opener->second(Window());
        EXPECT_EQ(answers.PendingAnswers(), 0u) << "the dialog was asked";
        const std::vector<uint8_t> after = Saved();
        EXPECT_TRUE(drw.modified);
        EXPECT_NE(after, before);
        std::set<int32_t> told = heardChanges();
        EXPECT_FALSE(told.empty()) << "the host is told";
        // Undo takes an added entity away and redo brings it back: both told as its deletion mark.
        if (told.erase(kEventAddEntity) > 0)
            told.insert(kEventEntProp);
        heardChanges().clear();
        ASSERT_TRUE(undo.Undo(*model));
        EXPECT_EQ(Saved(), before) << "one undo gives the drawing back";
        EXPECT_TRUE(std::includes(heardChanges().begin(), heardChanges().end(), told.begin(), told.end()))
            << "undo is told as the edit was";
        heardChanges().clear();
        ASSERT_TRUE(undo.Redo(*model));
        EXPECT_EQ(Saved(), after);
        EXPECT_TRUE(std::includes(heardChanges().begin(), heardChanges().end(), told.begin(), told.end()))
            << "redo is told as the edit was";
        ASSERT_TRUE(undo.Undo(*model));
        answers.Clear();
        if (!e.cancel)
            continue;
        drw.modified = false;
        answers.ExpectDialog(*e.cancel, e.edit);
        opener->second(Window());
        EXPECT_EQ(Saved(), before) << "Cancel leaves nothing";
        EXPECT_FALSE(drw.modified);
        answers.Clear();
    }
    for (const int32_t kind : kChangeEvents)
        dbGetEventRecord(kind)->SetProc(nullptr, 0, 0);
}

// A dialog over a drawing the window does not show holds that drawing too: the Layers dialog on a
// viewport of another drawing refuses its deletion from inside and goes on with it.
TEST_F(ApiDialogHold, TheLayersDialogOnAViewportOfAnotherDrawingHoldsThatDrawing)
{
    const ZVHANDLE other = zvCreateDrawing();
    ZvDbDrawing& drw = *apiFindDrawing(other);
    ZvDbBlock* paper = drw.Blocks().AddLayout(u"Sheet");
    ASSERT_NE(paper, nullptr);
    const ZVHANDLE vport = zvBlockAddViewport(paper->Handle(), 0, 0, 10, 5, 0, 0, 1, 0);
    ASSERT_NE(vport, 0u);
    for (const intptr_t end : {intptr_t{kIdCancel}, intptr_t{kDlgIdGridOk}}) {
        std::vector<int32_t> deleted;
        answers.ExpectDialog(end, [&](void*) {
            deleted.push_back(zvDeleteDrawing(other));
            deleted.push_back(zvDeleteDrawing(drawing));
            deleted.push_back(zvDeleteWindow(window));
            deleted.push_back(zvBlockPurge(paper->Handle()));
            drw.Layers().FirstLayer()->SetDescription(u"edited");
        });
        EXPECT_EQ(zvVportLayerDlg(vport, window), end == kIdCancel ? 0 : 1);
        EXPECT_EQ(deleted, (std::vector<int32_t>{0, 0, 0, 0}));
        ASSERT_NE(apiFindDrawing(other), nullptr);
        EXPECT_FALSE(drw.HeldByWindows());
        EXPECT_EQ(drw.Layers().FirstLayer()->Description() == u"edited", end != kIdCancel)
            << "the dialog goes on with the drawing it holds";
    }
    EXPECT_EQ(zvDeleteDrawing(other), 1);
}
