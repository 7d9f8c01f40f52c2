// The Make Bitmap dialog without its window: the dot size and the resolution following each other,
// the centred output rectangle and the sizes, the checks of the output name, and the window's
// command through the answer seam writing the bitmap or refusing the name.
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdib.h"
#include "engine/dialogs/dlg_file_host.h"
#include "engine/features/gbr_bitmap_dialog.h"
#include "engine/features/gbr_dialogs.h"
#include "engine/features/gbr_layers.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// An image 20 mm wide and 40 mm high about (20, 40).
constexpr GbrRect kBmpExtents{10.0, 20.0, 30.0, 60.0};

void BmpSetName(ZvRasterParams& params, const std::u16string& name)
{
    // Clearing the whole array first ends the name with a zero and leaves no rest of a longer one.
    // The name has to be shorter than the array.
    params.fileName.fill(0);
    std::copy(name.begin(), name.end(), params.fileName.begin());
}

TEST(GbrBitmapForm, DotSizeAndResolutionFollowEachOther)
{
    enum class Typed { Nothing, Dot, Resolution };
    struct Case {
        const char* what;
        double resolutionBefore;
        Typed typed;
        std::u16string text;
        std::u16string resolution;
        std::u16string dot;
        std::u16string size;
    };
    const std::u16string size200 = u"Bitmap size = 200 x 400 dots (0 Mb)";
    // The resolution is in dots a millimetre and is 1 divided by the dot size: 0.02 gives 50, and
    // 20 x 40 mm become 1000 x 2000 dots. Input that is refused leaves both values as they were
    // but empties the size text.
    const Case cases[] = {
        {"none set: one dot a pixel of the window", 0.0, Typed::Nothing, u"", u"10.0", u"0.1", size200},
        {"one set before is kept", 20.0, Typed::Nothing, u"", u"20.0", u"0.05", u"Bitmap size = 400 x 800 dots (0 Mb)"},
        {"a dot size gives the resolution", 0.0, Typed::Dot, u"0.02", u"50.0", u"0.02",
         u"Bitmap size = 1000 x 2000 dots (0 Mb)"},
        {"a dot size of 0 changes nothing", 0.0, Typed::Dot, u"0", u"10.0", u"0.1", u""},
        {"a resolution gives the dot size", 0.0, Typed::Resolution, u"4", u"4.0", u"0.25",
         u"Bitmap size = 80 x 160 dots (0 Mb)"},
        {"a resolution that is no number changes nothing", 0.0, Typed::Resolution, u"x", u"10.0", u"0.1", u""},
        {"a negative dot size changes nothing", 0.0, Typed::Dot, u"-1", u"10.0", u"0.1", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvRasterParams params;
        // 0 stands for none set; the form then takes it from the window's pixel size, 1 / 0.1 =
        // 10.
        params.resolution = c.resolutionBefore;
        GbrBitmapForm form(params, kBmpExtents, 0.1);
        if (c.typed == Typed::Dot)
            form.DotSizeTyped(c.text);
        else if (c.typed == Typed::Resolution)
            form.ResolutionTyped(c.text);
        EXPECT_EQ(form.ResolutionText(), c.resolution);
        EXPECT_EQ(form.DotSizeText(), c.dot);
        EXPECT_EQ(form.SizeText(), c.size);
        EXPECT_EQ(form.DrawingText(), u"Drawing size = 20.0 x 40.0 mm");
    }
    EXPECT_EQ(dlgLayoutFaults(kGbrBitmapLayout), u"");
    EXPECT_EQ(dlgHelpIdOf(kGbrBitmapTemplate), kGbrHelpBitmap);
}

TEST(GbrBitmapForm, TheOutputRectangleIsCentredAndMovedHalfADot)
{
    ZvRasterParams params;
    GbrBitmapForm form(params, kBmpExtents, 0.1);
    // The form writes through to params. A dot of 0.5 makes 2 dots a millimetre, and half a dot is
    // 0.25: left and right go up by it, from 10 and 30 to 10.25 and 30.25, bottom and top go down,
    // from 20 and 60 to 19.75 and 59.75.
    form.DotSizeTyped(u"0.5");
    EXPECT_DOUBLE_EQ(params.resolution, 2.0);
    EXPECT_DOUBLE_EQ(params.area.left, 10.25);
    EXPECT_DOUBLE_EQ(params.area.bottom, 19.75);
    EXPECT_DOUBLE_EQ(params.area.right, 30.25);
    EXPECT_DOUBLE_EQ(params.area.top, 59.75);
    // Takes no form, so the dot size typed last is also kept outside of it.
    EXPECT_DOUBLE_EQ(gbrBitmapDotSize(), 0.5);

    // A metre square at a hundredth of a millimetre: the megabytes in 64 bits.
    ZvRasterParams large;
    GbrBitmapForm big(large, {0.0, 0.0, 1000.0, 1000.0}, 0.1);
    // 1000 / 0.01 gives 100000 dots a side, 10^10 in all, more than 32 bits hold. At one bit a dot
    // that is 1.25 * 10^9 bytes, and divided by 1048576 it is 1192 whole megabytes.
    big.DotSizeTyped(u"0.01");
    EXPECT_EQ(big.SizeText(), u"Bitmap size = 100000 x 100000 dots (1192 Mb)");
    // An empty image stands for 100 x 100.
    ZvRasterParams empty;
    const GbrBitmapForm none(empty, CGbrImage().GetExtents(), 1.0);
    EXPECT_EQ(none.DrawingText(), u"Drawing size = 100.0 x 100.0 mm");
}

TEST(GbrBitmapForm, OkNeedsABmpNameInAnExistingFolderAndAResolution)
{
    const ScratchFolder scratch{"gbr_bitmap_names"};
    // The separator is added here because the names below are appended directly to the folder.
    const std::u16string folder = scratch.Path().u16string() + std::u16string(1, fs::path::preferred_separator);
    struct Case {
        std::u16string name;
        double resolution;
        std::u16string_view refusal;
    };
    // An empty key means the name is accepted. The extension counts in either case of letters, a
    // bare name is refused for want of a folder, and a resolution of 0 is refused even with a good
    // name.
    const Case cases[] = {
        {folder + u"out.bmp", 10.0, u""},
        {folder + u"OUT.BMP", 10.0, u""},
        {folder + u"out.png", 10.0, u"DG_GBMP_NOEXT"},
        {folder + u"out", 10.0, u"DG_GBMP_NOEXT"},
        {u"out.bmp", 10.0, u"DG_GBMP_NODIR"},
        {folder + u"missing" + std::u16string(1, fs::path::preferred_separator) + u"out.bmp", 10.0, u"DG_GBMP_NODIR"},
        {folder + u"out.bmp", 0.0, kGbrBmpResLabelKey},
    };
    for (const Case& c : cases) {
        ZvRasterParams params;
        BmpSetName(params, c.name);
        params.resolution = c.resolution;
        EXPECT_EQ(gbrBitmapRefusal(params), c.refusal) << std::string(c.name.begin(), c.name.end());
    }
}

TEST(GbrBitmapForm, TheChooserOpensInTheNamesFolderElseTheLastFileFolderElseTheDefault)
{
    // The file host and the default folder are shared by the whole program, so both are copied
    // here and put back at the end.
    const DlgFileHost keptHost = dlgFileHost();
    const std::u16string keptDefault = wndState().util.defaultFolder;
    std::u16string last;
    // The hook hands out the address of the local string, so each case only has to assign to it.
    // It must not outlive this test, which is one more reason to restore the host below.
    dlgFileHost().lastFolder = [&last] { return &last; };
    wndState().util.defaultFolder = u"C:\\engine";
    struct Case {
        const char* what;
        const char16_t* name;
        const char16_t* last;
        const char16_t* folder;
    };
    // A folder in the name wins and keeps its closing separator; the other two folders are
    // returned just as they are stored.
    const Case cases[] = {
        {"a name with a folder", u"D:\\out\\board.bmp", u"C:\\last", u"D:\\out\\"},
        {"a bare name", u"board.bmp", u"C:\\last", u"C:\\last"},
        {"no name", u"", u"C:\\last", u"C:\\last"},
        {"a bare name and no last folder", u"board.bmp", u"", u"C:\\engine"},
    };
    for (const Case& c : cases) {
        last = c.last;
        EXPECT_EQ(gbrBitmapChooserFolder(c.name), c.folder) << c.what;
    }
    dlgFileHost() = keptHost;
    wndState().util.defaultFolder = keptDefault;
}

// A window with a loaded Gerber image and the commands and dialog hooks installed, so that a test
// can run the command as a user would and answer its questions from the script.
class GbrBitmapDialog : public WindowFixture {
protected:
    GbrBitmapDialog() : window(MakeWindow())
    {
        wndInstallOneShotCommands();
        gbrInstallDialogHooks();
        const auto file = fs::path(zvTestDataDir) / "gerber" / "flashes.gbr";
        // Only noted here and asserted in each test, since a fatal assertion cannot be used in a
        // constructor.
        loaded = CGbrLayerSet(*window->gerber).Load(file.u16string(), nullptr);
    }
    std::u16string Out(const char* name) const { return (scratch.Path() / name).u16string(); }

    ScratchFolder scratch{"gbr_bitmap_dialog"};
    std::unique_ptr<ZvWindow> window;
    bool loaded = false;
    CYqScriptedAnswers answers;
    // Declared after the answers it refers to, so it is destroyed before them.
    YqAnswersScope scope{answers};
};

TEST_F(GbrBitmapDialog, TheCommandWritesTheBitmapAtTheChosenResolution)
{
    ASSERT_TRUE(loaded);
    const std::u16string file = Out("flashes.bmp");
    // Plays the user in the dialog: the name and the resolution go straight into the parameters
    // the command passes along, and kIdOk then sends them through the checks.
    answers.ExpectDialog(kIdOk, [&](void* data) {
        auto& params = *static_cast<ZvRasterParams*>(data);
        BmpSetName(params, file);
        params.resolution = 10.0;
    });
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_GBR_BITMAP, 0));
    // Exactly one question means that the dialog was shown and no refusal followed it.
    ASSERT_EQ(answers.Questions().size(), 1U);
    EXPECT_EQ(answers.Questions()[0].text, kGbrBitmapDialogName);
    CYqDib written;
    ASSERT_TRUE(written.Load(file));
    // The file is read back: one bit a dot, the same depth the size text reckons with.
    EXPECT_EQ(written.Bits(), 1U);
    // What was chosen is written back to the window's image, so it is there for the next time.
    EXPECT_EQ(std::u16string(window->gerber->outputFile.data()), file);
    EXPECT_DOUBLE_EQ(window->gerber->resolution, 10.0);
}

TEST_F(GbrBitmapDialog, ARefusedNameWritesNothingAndCancelKeepsWhatWasTyped)
{
    ASSERT_TRUE(loaded);
    const std::u16string png = Out("flashes.png");
    answers.ExpectDialog(kIdOk, [&](void* data) { BmpSetName(*static_cast<ZvRasterParams*>(data), png); });
    // The refusal needs an answer of its own after the dialog's, and the command then returns
    // false without writing.
    answers.ExpectMessageBox(kIdOk);
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_GBR_BITMAP, 0));
    ASSERT_EQ(answers.Questions().size(), 2U);
    EXPECT_EQ(answers.Questions()[1].text, dlgKeyText(u"DG_GBMP_NOEXT"));
    EXPECT_FALSE(fs::exists(fs::path(png)));

    const std::u16string typed = Out("typed.bmp");
    answers.ExpectDialog(kIdCancel, [&](void* data) { BmpSetName(*static_cast<ZvRasterParams*>(data), typed); });
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_GBR_BITMAP, 0));
    EXPECT_FALSE(fs::exists(fs::path(typed)));
    // Cancel stops the writing but not the keeping: the typed name still reaches the image.
    EXPECT_EQ(std::u16string(window->gerber->outputFile.data()), typed);
    // The window's zoom gave the resolution the dialog opened with.
    EXPECT_DOUBLE_EQ(window->gerber->resolution, 1.0 / window->View().pixelSize);
}

} // namespace
