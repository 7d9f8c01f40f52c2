// The modal loops the engine runs over a window outside the dialog registry, each answered by a
// host that tries to delete the window from inside it: the text entry dialog of the property
// window (every dialog entered through dlgRun), the emulator's parameters, the terrain model's
// file dialogs and the drawing's Open and Save As. The delete is refused while the loop runs and
// the caller carries on with the window it held. The engine's dialogs hold their window whoever
// calls them, the registry or a command: a table of their entries asked directly.
#include "engine/api/api_frame.h"
#include "engine/api/tests/api_window_test_support.h"
#include "engine/base/yqanswer.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/dialogs/dlg_block_dialogs.h"
#include "engine/dialogs/dlg_blocks.h"
#include "engine/dialogs/dlg_crects.h"
#include "engine/dialogs/dlg_dimstyles.h"
#include "engine/dialogs/dlg_drawing_params.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/dialogs/dlg_hatch.h"
#include "engine/dialogs/dlg_hatch_styles.h"
#include "engine/dialogs/dlg_image_manager.h"
#include "engine/dialogs/dlg_layers.h"
#include "engine/dialogs/dlg_layout_manager.h"
#include "engine/dialogs/dlg_linetypes.h"
#include "engine/dialogs/dlg_options.h"
#include "engine/dialogs/dlg_polygon.h"
#include "engine/dialogs/dlg_print.h"
#include "engine/dialogs/dlg_spiral.h"
#include "engine/dialogs/dlg_text.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/dialogs/dlg_xrefs.h"
#include "engine/features/tsp_dialog.h"
#include "engine/features/tin_model.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Tries to delete a window, or the drawing being loaded or saved, from inside a modal dialog and
// checks that the attempt fails without disturbing the caller. DeleteInside only queues an answer;
// its callback runs when the dialog is asked and records what zvDeleteWindow returned.
// ExpectRefusedAndWindowKept then reads that record, checks that the window is no longer busy and
// empties the record. Each round therefore has to go in the order arm, open, check.
const ZVCHAR* HoldText(const char16_t* text)
{
    return reinterpret_cast<const ZVCHAR*>(text);
}

// Takes the window, the drawing and the queue of dialog answers from the base fixture and adds the
// record of delete attempts.
class ApiModalHold : public ApiWindowFixture {
protected:
    // The next dialog asked is answered with the result after the host tried to delete the window.
    void DeleteInside(intptr_t result)
    {
        // Nothing is deleted at this point. The callback keeps this, and the outcome goes into a
        // member, because it runs after DeleteInside has returned.
        answers.ExpectDialog(result, [this](void*) {
            // Asks for more than 0 and not for exactly 1, so a dialog that holds the window more
            // than once passes too.
            EXPECT_GT(Window().Busy(), 0) << "the window is held while the loop runs";
            deleted.push_back(zvDeleteWindow(window));
        });
    }
    void ExpectRefusedAndWindowKept()
    {
        // Size 0 would mean that the dialog never opened, 2 that it was asked twice. The ASSERT
        // also guards the deleted[0] below.
        ASSERT_EQ(deleted.size(), 1u) << "the loop was asked";
        EXPECT_EQ(deleted[0], 0) << "the delete is refused";
        ASSERT_NE(apiFindWindow(window), nullptr);
        // A count still above 0 would mean that the hold outlived the dialog.
        EXPECT_EQ(Window().Busy(), 0);
        // Without this a second round in the same test would find two entries and fail the size
        // check.
        deleted.clear();
    }
    // What zvDeleteWindow returned inside the dialogs since the last check; 0 is a refusal.
    std::vector<int32_t> deleted;
};

TEST_F(ApiModalHold, TheTextEntryDialogHoldsItsWindow)
{
    CmdTextEntryRecord record{u"Edit", u"text", 32, false};
    // Answered with OK, so the next line also shows that the refused delete does not change the
    // result handed back to the caller.
    DeleteInside(kIdOk);
    EXPECT_EQ(dlgTextEntry(Window(), record), kIdOk);
    ExpectRefusedAndWindowKept();
}

TEST_F(ApiModalHold, TheEmulatorParametersHoldTheirWindow)
{
    DeleteInside(kIdCancel);
    // The call answers 1 although the dialog was cancelled, so its result tells nothing about the
    // user's choice.
    EXPECT_EQ(zvWndEmulator(window, CAD_EMUL_PARAMS), 1);
    ExpectRefusedAndWindowKept();
}

TEST_F(ApiModalHold, TheTerrainFileDialogsHoldTheirWindow)
{
    // The model is reached without a handle and is not part of the fixture, so the test starts it
    // empty.
    tinModel().Clear();
    // Wrapped as functions so that the loop can arm the answer before each call. The empty file
    // name makes both calls ask for one through a dialog.
    const std::function<int32_t()> calls[] = {
        [this] { return zvTIN_FileLoad(HoldText(u""), window); },
        [this] { return zvTIN_FileSave(HoldText(u""), window); },
    };
    for (const auto& call : calls) {
        DeleteInside(kIdCancel);
        EXPECT_EQ(call(), 0) << "cancelled";
        ExpectRefusedAndWindowKept();
    }
}

TEST_F(ApiModalHold, OpenAndSaveAsHoldTheirWindow)
{
    DeleteInside(kIdCancel);
    EXPECT_EQ(zvDrwLoad(drawing, HoldText(u"<Dialog>"), window), 0);
    // The refused delete ran earlier, inside the dialog; the code read here has to be the one the
    // cancelled load left behind.
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_USERCANCEL);
    ExpectRefusedAndWindowKept();
    DeleteInside(kIdCancel);
    EXPECT_EQ(zvDrwSave(drawing, HoldText(u"<Dialog>"), 0, static_cast<uintptr_t>(window)), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_USERCANCEL);
    ExpectRefusedAndWindowKept();
}

// The drawing loaded into or saved is held too, whether the window shows it or there is no window.
TEST_F(ApiModalHold, OpenAndSaveAsHoldTheDrawingTheyLoadOrSave)
{
    // A drawing apart from the fixture's own, so a delete that got through would not take that one
    // away.
    const ZVHANDLE other = zvCreateDrawing();
    for (const ZVHANDLE over : {window, ZVHANDLE{0}}) {
        const std::function<int32_t()> calls[] = {
            [&] { return zvDrwLoad(other, HoldText(u"<Dialog>"), over); },
            [&] { return zvDrwInsert(other, HoldText(u"<Dialog>"), 0, over); },
            [&] { return zvDrwSave(other, HoldText(u"<Dialog>"), 0, static_cast<uintptr_t>(over)); },
        };
        for (const auto& call : calls) {
            // Receives the result and the error code of the delete in that order. If the dialog
            // never opened it stays empty and the comparison below fails.
            std::vector<int32_t> refused;
            answers.ExpectDialog(kIdCancel, [&](void*) {
                refused.push_back(zvDeleteDrawing(other));
                // Read straight after the delete, before the cancelled call sets a code of its
                // own.
                refused.push_back(zvGetErrorCode());
            });
            EXPECT_EQ(call(), 0) << "cancelled";
            EXPECT_EQ(refused, (std::vector<int32_t>{0, CAD_ERR_BUSY}));
            ASSERT_NE(apiFindDrawing(other), nullptr);
            EXPECT_FALSE(apiFindDrawing(other)->HeldByWindows());
            // Drops an answer that was not used up, so it cannot serve the next call.
            answers.Clear();
        }
    }
    // The same delete succeeds once no dialog is open: the refusals came from the hold and not
    // from the drawing.
    EXPECT_EQ(zvDeleteDrawing(other), 1);
}

TEST_F(ApiModalHold, TheDialogsHoldTheirWindowWhenCalledOutsideTheRegistry)
{
    ZvDbDrawing& drw = *apiFindDrawing(drawing);
    // Brings dialogs with different parameters to one signature; the name only serves the failure
    // trace.
    struct Entry {
        const char* name;
        std::function<void(ZvWindow&)> open;
    };
    // Each entry builds the record its dialog wants on its own stack and ignores the outcome,
    // since only the hold on the window is tested. The lambdas that capture drw or model by
    // reference need them alive until the loop ends.
    const Entry entries[] = {
        {"polygon", [](ZvWindow& w) { CmdPolygonParams p; dlgPolygon(w, p); }},
        {"spiral", [](ZvWindow& w) { CmdSpiralParams p; dlgSpiral(w, p); }},
        {"hatch pattern", [](ZvWindow& w) { std::u16string name; dlgSelectHatchPattern(w, 0, name); }},
        {"select linetype", [&drw](ZvWindow& w) { ZvDbLinetype* lt = nullptr; dlgSelectLinetype(w, 0, drw, lt); }},
        {"print", [](ZvWindow& w) { ZvPrintParams p{}; dlgPrint(w, p); }},
        {"print to a raster", [](ZvWindow& w) { dlgPrintRaster(w); }},
        {"raster export", [](ZvWindow& w) { ZvRasterParams p{}; dlgRasterExport(w, p); }},
        {"magnifier", [](ZvWindow& w) { DlgMagnifierData d{}; dlgAskMagnifier(w, d); }},
        {"layers", [&](ZvWindow& w) { WndOneShotDialogRecord r{&drw, model, nullptr, 0, nullptr}; dlgLayers(w, r); }},
        {"linetypes", [&](ZvWindow& w) { WndOneShotDialogRecord r{&drw, model, nullptr, 0, nullptr}; dlgLinetypes(w, r); }},
        {"layouts", [](ZvWindow& w) { dlgLayouts(w); }},
        {"dimension styles", [](ZvWindow& w) { dlgDimStyles(w); }},
        {"hatch styles", [](ZvWindow& w) { dlgHatchStyles(w); }},
        {"blocks", [&drw](ZvWindow& w) { CmdBlocksRecord r{&drw}; dlgBlocks(w, r); }},
        {"select block", [](ZvWindow& w) { ZvDbBlock* b = nullptr; dlgSelectBlock(w, 0, b); }},
        {"options", [](ZvWindow& w) { WndOneShotDialogRecord r; dlgOptions(w, r); }},
        {"drawing information", [](ZvWindow& w) { WndOneShotDialogRecord r; dlgDrawingInfo(w, r); }},
        {"external references", [](ZvWindow& w) { dlgXrefs(w); }},
        {"images", [](ZvWindow& w) { CmdImagesRecord r{}; dlgImages(w, r); }},
        {"clip rectangles", [](ZvWindow& w) { CmdClipRectsRecord r{}; dlgClipRects(w, r); }},
        {"plug-ins", [](ZvWindow& w) { dlgPlugins(w); }},
        {"tour layers", [](ZvWindow& w) { ZvDbLayer* l = nullptr; ZvDbLayer* p = nullptr; tspDlg(w, l, p); }},
    };
    for (const Entry& e : entries) {
        // The checks sit in shared helpers, so without the trace a failure would not tell which
        // dialog it came from.
        SCOPED_TRACE(e.name);
        DeleteInside(kIdCancel);
        e.open(Window());
        ExpectRefusedAndWindowKept();
        answers.Clear();
    }
}

} // namespace
