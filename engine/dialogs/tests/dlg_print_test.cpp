// The print dialogs through the answer seam: confirmed edits are taken (a raster file name cut to
// its length, a scale that cannot print kept as it was), cancelled ones change nothing.
#include "engine/base/yqanswer.h"
#include "engine/base/yqkeep.h"
#include "engine/commands/cmd_print.h"
#include "engine/dialogs/dlg_print.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_print.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tests write straight into the one setup object that wndPrinterSetup() returns, so
// keptPrinter is built from it before a test body runs. The scope refers to answers, which is
// therefore declared first: members are destroyed in reverse order and the scope must not outlive
// what it refers to.
class DlgPrintFixture : public WindowFixture {
protected:
    const YqKeep<ZvPrinterSetup> keptPrinter{wndPrinterSetup()};
    CYqScriptedAnswers answers;
    const YqAnswersScope scope{answers};
};

TEST_F(DlgPrintFixture, TheRasterModeDialogSetsThePrinterOptionsOnlyWhenConfirmed)
{
    const auto window = MakeWindow();
    ZvPrinterSetup& setup = wndPrinterSetup();
    setup.rasterPrint = true;
    setup.saveRasterFile = false;
    setup.rasterFile = u"before.bmp";
    // The cancelled run edits its record too, so the unchanged setup shows that the dialog's
    // answer decides whether the record is taken.
    answers.ExpectDialog(0, [](void* data) { static_cast<DlgPrintRasterRecord*>(data)->rasterPrint = false; });
    EXPECT_FALSE(dlgPrintRaster(*window));
    EXPECT_TRUE(setup.rasterPrint);
    answers.ExpectDialog(1, [](void* data) {
        auto& record = *static_cast<DlgPrintRasterRecord*>(data);
        EXPECT_EQ(record.fileName, u"before.bmp");
        record.rasterPrint = false;
        record.saveFile = true;
        // 300 characters must stay above kWndPrintFileMax, because the check below expects a name
        // cut to exactly that length.
        record.fileName = std::u16string(300, u'f');
    });
    EXPECT_TRUE(dlgPrintRaster(*window));
    EXPECT_FALSE(setup.rasterPrint);
    EXPECT_TRUE(setup.saveRasterFile);
    EXPECT_EQ(setup.rasterFile.size(), kWndPrintFileMax);
    // The cancelled dialog is recorded as well, so the confirmed one is at index 1.
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[1].text, kDlgPrintRasterName);
}

TEST_F(DlgPrintFixture, ThePrintDialogKeepsAScaleThatCannotPrint)
{
    const auto window = MakeWindow();
    ZvPrintParams params;
    // The cases share these parameters and depend on their order: 2.0 survives the cancel, the
    // second case stores 5.0, and the refused 0.0 and -1.0 leave that 5.0 in place.
    params.scale = 2.0;
    struct Case {
        const char* name;
        intptr_t answer;
        double typed;
        intptr_t result;
        double scale;
    };
    const Case cases[] = {
        {"cancelled", 0, 5.0, 0, 2.0},
        {"print", kCmdPrintAnswerPrint, 5.0, kCmdPrintAnswerPrint, 5.0},
        {"preview with no scale", kCmdPrintAnswerPreview, 0.0, kCmdPrintAnswerPreview, 5.0},
        {"a negative scale", kCmdPrintAnswerPrint, -1.0, kCmdPrintAnswerPrint, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.ExpectDialog(c.answer, [&c](void* data) { static_cast<ZvPrintParams*>(data)->scale = c.typed; });
        EXPECT_EQ(dlgPrint(*window, params), c.result);
        EXPECT_EQ(params.scale, c.scale);
    }
}

} // namespace
