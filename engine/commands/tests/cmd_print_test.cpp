// PRINT and RASTER: the Print dialog's answers print, enter the preview (zoomed to the paper, the
// blink timer running) or do nothing; RASTER renders after its dialog and reports the outcome.
#include "cmd_draw_test_support.h"

#include "engine/base/yqkeep.h"
#include "engine/commands/cmd_print.h"
#include "engine/entities/ent_line.h"
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_printer_record.h"

#include <filesystem>
#include <memory>

namespace {

// Runs the print and raster commands through the fixture's window, with handlers registered in
// place of their dialogs and a recording printer in place of a device. A test sets `answer`,
// executes a command, then reads `asked`, the printer's `docs`, the preview state and the scripted
// message answers to see which way the command went. The constructor puts the recorder into the
// shared printer setup, so it must run before a command prints. The pick and raster tests register
// handlers of their own that write the file name, area or answer they need.
class CmdPrint : public CmdDrawFixture {
protected:
    CmdPrint()
    {
        entAddLine(*model, {0, 0}, {50, 50});
        model->UpdateExtents();
        // The handler reads `answer` when the dialog opens, not when it is registered, so a test
        // changes the outcome by assigning the member before it executes the command.
        wndDialogs().Register<ZvPrintParams>(kCmdPrintDialog, [this](CBaseWnd&, ZvPrintParams& params) {
            ++asked;
            params.rect = {0, 0, 80, 60};
            return answer;
        });
        WndDeviceCaps caps;
        // At 254 pixels to the inch a millimetre is 10 pixels, so 2000 by 2800 pixels make a
        // printable area of 200 by 280 mm.
        caps.logPixelsX = 254;
        caps.logPixelsY = 254;
        caps.horzRes = 2000;
        caps.vertRes = 2800;
        printer = std::make_shared<WndRecordingPrinter>(caps);
        wndPrinterSetup().dialog.printer = printer;
        wndPrinterSetup().rasterPrint = false;
    }
    // Member initialisers run before the constructor's body, so the keeper takes hold of the
    // shared setup before the body replaces its printer and clears rasterPrint.
    const YqKeep<ZvPrinterSetup> keptPrinter{wndPrinterSetup()};
    // Shared with the setup: the fixture's own reference keeps the recorder alive, and its count
    // readable, after a test resets the setup's pointer.
    std::shared_ptr<WndRecordingPrinter> printer;
    intptr_t answer = 0;
    int32_t asked = 0;
};

TEST_F(CmdPrint, TheDialogsAnswerPrintsPreviewsOrEnds)
{
    struct Case {
        const char* name;
        int32_t param;
        intptr_t answer;
        int32_t asked;
        size_t documents;
        bool preview;
    };
    // The last row has answer 0 and still expects one document: with parameter 1 the dialog is not
    // opened, so its answer plays no part.
    const Case cases[] = {
        {"cancelled", 0, 0, 1, 0, false},
        {"print", 0, kCmdPrintAnswerPrint, 1, 1, false},
        {"preview", 0, kCmdPrintAnswerPreview, 1, 0, true},
        {"parameter 1 prints without asking", 1, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one window, so the preview, zoom and counters of the row before are
        // cleared first.
        window->Cancel(true);
        window->ZoomRect({0, 0, 100, 100}, true);
        printer->docs = 0;
        asked = 0;
        answer = c.answer;
        window->ExeCommand(CAD_CMD_PRINT, c.param);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(static_cast<size_t>(printer->docs), c.documents);
        EXPECT_EQ(window->PrintPreview(), c.preview);
        EXPECT_EQ(platform->TimerRunning(window->view, kWndTimerPreview), c.preview);
        if (c.preview) {
            CGeRect paper;
            wndPreviewPaperRect(window->printParams.params, paper);
            // The view has to reach at least to the paper's left and top edges. Y grows upwards
            // here, so the visible top must not be below the paper's; 1e-9 absorbs rounding.
            EXPECT_LE(window->View().visible.left, paper.left + 1e-9);
            EXPECT_GE(window->View().visible.top, paper.top - 1e-9);
            EXPECT_NEAR(window->printParams.params.rect.right, 80.0, 1e-12) << "the dialog's area is kept";
        }
    }
    // Printing from the preview ends it.
    answer = kCmdPrintAnswerPrint;
    window->ExeCommand(CAD_CMD_PRINT, 0);
    EXPECT_FALSE(window->PrintPreview());
    EXPECT_FALSE(platform->TimerRunning(window->view, kWndTimerPreview));
}

// With no printer in the system the dialog's Print and parameter 1 print nothing and say so, once.
TEST_F(CmdPrint, PrintingWithNoPrinterSaysSo)
{
    // Only the setup lets go of the recorder. The test still holds it, so a count of 0 below shows
    // that no document reached it.
    wndPrinterSetup().dialog.printer.reset();
    wndPrinterSetup().noPrinter = true;
    for (const int32_t param : {0, 1}) {
        SCOPED_TRACE(param);
        answers.Clear();
        answer = kCmdPrintAnswerPrint;
        window->ExeCommand(CAD_CMD_PRINT, param);
        EXPECT_EQ(printer->docs, 0);
        // An assertion rather than an expectation, because the next line indexes the first
        // question.
        ASSERT_EQ(answers.Questions().size(), 1u);
        EXPECT_NE(answers.Questions()[0].text.find(u"No printer"), std::u16string::npos);
        EXPECT_FALSE(window->PrintPreview());
    }
}

TEST_F(CmdPrint, RasterRendersAfterItsDialogAndReportsTheOutcome)
{
    // Emptied before use, so that a bitmap left by an earlier run cannot pass for one written now.
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "cmd_raster";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    struct Case {
        const char* name;
        std::u16string file;
        intptr_t answer;
        const char16_t* message; // null: none
        bool written;
    };
    const std::u16string good = (folder / "view.bmp").u16string();
    // The subfolder "none" is not created, so a file in it cannot be opened for writing.
    const std::u16string bad = (folder / "none" / "view.bmp").u16string();
    const Case cases[] = {
        {"cancelled", good, 0, nullptr, false},
        {"rendered", good, kCmdRasterAnswerRender, u"RASTER_OK", true},
        {"a file that cannot be written", bad, kCmdRasterAnswerRender, u"RASTER_ERROR", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each row, so that the check for existence speaks of this row alone and
        // not of the bitmap rendered before it.
        std::filesystem::remove(folder / "view.bmp");
        wndDialogs().Register<ZvRasterParams>(kCmdRasterDialog, [&c](CBaseWnd&, ZvRasterParams& params) {
            // Zeroed before the copy, so that a name shorter than the array ends in a null and
            // keeps no tail of an earlier, longer one.
            params.fileName.fill(u'\0');
            std::copy(c.file.begin(), c.file.end(), params.fileName.begin());
            // Two pixels a unit over an area of 50 by 25 units give the bitmap of 100 by 50 pixels
            // expected below.
            params.resolution = 2.0;
            params.area = {0, 0, 50, 25};
            return c.answer;
        });
        answers.Clear();
        window->ExeCommand(CAD_CMD_RASTERIZE, 0);
        EXPECT_EQ(std::filesystem::exists(folder / "view.bmp"), c.written);
        // Raster mode must be off again after a cancelled and a failed run too, not only after a
        // rendered one.
        EXPECT_EQ(window->RasterMode(), 0);
        if (!c.message) {
            EXPECT_TRUE(answers.Questions().empty());
            continue;
        }
        ASSERT_EQ(answers.Questions().size(), 1u);
        // Only the first ten characters are compared, so the message may differ from the language
        // text after them.
        EXPECT_EQ(answers.Questions()[0].text.substr(0, 10), std::u16string(yqLangText(c.message)).substr(0, 10));
        if (c.written) {
            CYqDib back;
            ASSERT_TRUE(back.Load(good));
            EXPECT_EQ(back.Width(), 100u) << "two pixels a unit";
            EXPECT_EQ(back.Height(), 50u);
        }
    }
}

TEST_F(CmdPrint, APickAsksForTwoCornersThatBecomeTheAreaAndTheDialogOpensAgain)
{
    struct Case {
        const char* name;
        int32_t command;
    };
    // Both handlers are registered on each pass, but the command decides which one opens; they
    // share `shown` and `opened`, so the checks below serve both.
    for (const Case& c : {Case{"print", CAD_CMD_PRINT}, Case{"raster", CAD_CMD_RASTERIZE}}) {
        SCOPED_TRACE(c.name);
        std::vector<CGeRect> shown;
        int32_t opened = 0;
        wndDialogs().Register<ZvPrintParams>(kCmdPrintDialog, [&](CBaseWnd&, ZvPrintParams& params) {
            shown.push_back(params.rect);
            // The first opening answers with a pick and the second with 0, which ends the command;
            // without that change it would go on asking for corners.
            return ++opened == 1 ? kCmdPrintAnswerPick : intptr_t{0};
        });
        wndDialogs().Register<ZvRasterParams>(kCmdRasterDialog, [&](CBaseWnd&, ZvRasterParams& params) {
            shown.push_back(params.area);
            return ++opened == 1 ? kCmdRasterAnswerPick : intptr_t{0};
        });
        FreshScript();
        // The second corner at the first is no rectangle: the pick waits for another.
        ClickThen({60, 70});
        ClickThen({60, 70});
        ClickThen({20, 30});
        Run(c.command, 0);
        ASSERT_EQ(opened, 2);
        ASSERT_EQ(shown.size(), 2u);
        // The corners (60,70) and (20,30) were clicked from upper right to lower left, and the
        // area arrives in order: left 20, bottom 30, right 60, top 70.
        EXPECT_NEAR(shown[1].left, 20.0, 0.5);
        EXPECT_NEAR(shown[1].bottom, 30.0, 0.5);
        EXPECT_NEAR(shown[1].right, 60.0, 0.5);
        EXPECT_NEAR(shown[1].top, 70.0, 0.5);
        EXPECT_EQ(window->CurrentCmd(), nullptr);
    }
}

} // namespace

// The dialog gave the focus back elsewhere: the preview takes it, so that Esc ends the preview at
// once, without a click into the drawing first.
TEST_F(CmdPrint, ThePreviewTakesTheFocusAndEscEndsIt)
{
    // Cleared first, so that the focus found on the view afterwards can only have been set while
    // the command ran.
    platform->focused = nullptr;
    answer = kCmdPrintAnswerPreview;
    window->ExeCommand(CAD_CMD_PRINT, 0);
    ASSERT_TRUE(window->PrintPreview());
    EXPECT_EQ(platform->focused, window->view);
    // The focus message that follows, then Esc.
    window->OnSetFocus();
    window->WmKeyDown(kWndVkEscape, 0);
    EXPECT_FALSE(window->PrintPreview());
    EXPECT_FALSE(platform->TimerRunning(window->view, kWndTimerPreview));
}
