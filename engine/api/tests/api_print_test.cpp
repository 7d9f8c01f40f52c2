// The printing and rasterising exports: the rectangle and size rules of rasterising into a file
// and into memory, the block's view and the events switch afterwards, and printing with and
// without a printer.
#include "api_block_support.h"

#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqkeep.h"
#include "engine/database/db_page.h"
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_printer_record.h"
#include "engine/window/wnd_state.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the rasterising and printing exports against a model block that holds one line from (0, 0)
// to (200, 100). A rasterising case goes to a file first and then to memory, and both images are
// loaded back through CYqDib to compare their sizes. Printing goes to a recording printer whose
// list of calls the test reads. The printer setup is shared state reached through
// wndPrinterSetup(), so a test that prints puts the setup into the state it needs before its first
// call.
class ApiPrintTest : public ApiBlockTest {
protected:
    void SetUp() override
    {
        ApiBlockTest::SetUp();
        ASSERT_NE(zvBlockAddLine(hModel, 0, 0, 200, 100), 0u);
        // The all-zero rectangle is worked out from the block's extents, so they have to include
        // the new line before a test runs.
        Model().UpdateExtents();
    }
    std::u16string File(const char* name) const { return (folder / name).u16string(); }
    // The test program's shards run side by side: each test writes into a folder of its own.
    const ScratchFolder scratch{"api_print"};
    // A reference into scratch, which must stay declared above it because members are initialised
    // in declaration order.
    const fs::path& folder = scratch.Path();
    const YqKeep<ZvPrinterSetup> keptPrinter{wndPrinterSetup()};
};

TEST_F(ApiPrintTest, RasterisingFollowsTheRectangleAndSizeRules)
{
    // A requested size of 0 means that side is derived from the other. The expected width and
    // height matter only where the result is 1.
    struct Case {
        const char* name;
        CGeRect rect;
        int32_t imgW;
        int32_t imgH;
        int32_t result;
        uint32_t width;
        uint32_t height;
    };
    // The missing side keeps the rectangle's proportions: 400 wide for 200 by 100 gives 400 * 100
    // / 200 = 200 high.
    const Case cases[] = {
        {"the height follows the width", {0, 0, 200, 100}, 400, 0, 1, 400, 200},
        {"the width follows the height", {0, 0, 200, 100}, 0, 50, 1, 100, 50},
        {"corners in any order", {200, 100, 0, 0}, 400, 0, 1, 400, 200},
        {"all zero is the extents enlarged", {0, 0, 0, 0}, 202, 0, 1, 202, 101},
        {"no size", {0, 0, 200, 100}, 0, 0, 0, 0, 0},
        {"negative sizes", {0, 0, 200, 100}, -4, -4, 0, 0, 0},
        {"an empty rectangle", {5, 5, 5, 5}, 100, 100, 0, 0, 0},
        {"a line of no height", {0, 5, 200, 5}, 100, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string name = File("raster.bmp");
        // Without this, an image left by the previous case would satisfy the existence check of a
        // refused one.
        fs::remove(folder / "raster.bmp");
        const CGeRect view = Model().view;
        EXPECT_EQ(zvBlockRasterize(hModel, Z(name.c_str()), c.rect.left, c.rect.bottom, c.rect.right, c.rect.top,
                                   c.imgW, c.imgH),
                  c.result);
        // A refused size or rectangle returns 0 with the error code still 0, unlike a bad block
        // handle.
        EXPECT_EQ(zvGetErrorCode(), 0);
        EXPECT_TRUE(dbEventState().enabled);
        EXPECT_EQ(Model().view.left, view.left);
        EXPECT_EQ(Model().view.top, view.top);
        EXPECT_EQ(fs::exists(folder / "raster.bmp"), c.result == 1);
        if (c.result == 0)
            continue;
        CYqDib back;
        ASSERT_TRUE(back.Load(name));
        EXPECT_EQ(back.Width(), c.width);
        EXPECT_EQ(back.Height(), c.height);
        EXPECT_EQ(back.Bits(), 24u);

        // A null buffer asks only for the byte count, which the second call then has to match.
        const int32_t size = zvBlockRasterizeMem(hModel, nullptr, c.rect.left, c.rect.bottom, c.rect.right,
                                                 c.rect.top, c.imgW, c.imgH);
        // Rows take three bytes a pixel, rounded up to a multiple of four, after 54 bytes of
        // bitmap headers. For 202 by 101 a row is 606 bytes, padded to 608, and the whole image is
        // 608 * 101 + 54 = 61462.
        const uint32_t stride = (c.width * 3 + 3) / 4 * 4;
        EXPECT_EQ(size, static_cast<int32_t>(54 + stride * c.height));
        // The eight extra bytes keep the 0xEE fill, so a write just past the image shows.
        std::vector<uint8_t> memory(static_cast<size_t>(size) + 8, 0xEE);
        EXPECT_EQ(zvBlockRasterizeMem(hModel, memory.data(), c.rect.left, c.rect.bottom, c.rect.right, c.rect.top,
                                      c.imgW, c.imgH),
                  size);
        EXPECT_EQ(memory[0], 'B');
        EXPECT_EQ(memory[static_cast<size_t>(size)], 0xEE) << "nothing past the image";
        CYqDib fromMemory;
        ASSERT_TRUE(fromMemory.LoadFromMemory({memory.data(), static_cast<size_t>(size)}, true, false));
        EXPECT_EQ(fromMemory.Width(), c.width);
    }
}

TEST_F(ApiPrintTest, RasterisingRefusesABadBlockAndAFileThatCannotBeWritten)
{
    const std::u16string name = File("raster.bmp");
    EXPECT_EQ(zvBlockRasterize(0, Z(name.c_str()), 0, 0, 10, 10, 10, 10), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    EXPECT_EQ(zvBlockRasterizeMem(hLayer, nullptr, 0, 0, 10, 10, 10, 10), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    // Nothing creates the subfolder, so the file cannot be opened.
    const std::u16string unwritable = File("missing/raster.bmp");
    EXPECT_EQ(zvBlockRasterize(hModel, Z(unwritable.c_str()), 0, 0, 10, 10, 10, 10), 0);
    EXPECT_EQ(zvBlockRasterize(hModel, nullptr, 0, 0, 10, 10, 10, 10), 0);
}

TEST_F(ApiPrintTest, WithoutAPrinterTheExportsGiveZero)
{
    wndPrinterSetup().dialog.printer.reset();
    EXPECT_EQ(zvPrintBlock(hModel, 0, 0, 100, 100, 1.0, 0, 0), 0);
    // Having no printer is not reported as an error, while the zero handle given to zvPrintSetup
    // is.
    EXPECT_EQ(zvGetErrorCode(), 0);
    EXPECT_EQ(zvPrintSetup(0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
}

TEST_F(ApiPrintTest, APrinterPrintsTheRectangleOrTheLayoutsPrintableArea)
{
    WndDeviceCaps caps;
    // 254 dots per inch is 10 per millimetre, so the page measures 200 by 280 mm.
    caps.logPixelsX = 254;
    caps.logPixelsY = 254;
    caps.horzRes = 2000;
    caps.vertRes = 2800;
    auto printer = std::make_shared<WndRecordingPrinter>(caps);
    ZvPrinterSetup& setup = wndPrinterSetup();
    // The test keeps its own shared pointer in order to read the recorded calls afterwards.
    setup.dialog.printer = printer;
    setup.rasterPrint = false;
    ZvDbBlock* layout = Drawing().Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    const CGeRect view = Model().view;

    EXPECT_EQ(zvPrintLayout(hModel), 0) << "model space is no paper layout";
    // The corners come in reverse order and are still accepted.
    EXPECT_EQ(zvPrintBlock(hModel, 100, 50, -100, -50, 1.0, 0, 0), 1);
    EXPECT_EQ(Model().view.left, view.left);
    ASSERT_FALSE(printer->calls.empty());
    EXPECT_EQ(printer->calls.front(), u"doc:" + Model().Page()->Caption());
    EXPECT_EQ(zvPrintBlock(hModel, 0, 0, 100, 100, 0.0, 0, 0), 0) << "no scale";

    printer->calls.clear();
    // With a file name set, the document title becomes the name without its folder, followed by
    // the page's caption.
    Drawing().SetFileName(u"C:\\Work\\plate.zvd");
    EXPECT_EQ(zvPrintLayout(layout->Handle()), 1);
    EXPECT_EQ(printer->calls.front(), u"doc:plate.zvd - " + layout->Page()->Caption());

    // An ordinary block has no page to print with.
    const ZVHANDLE block = zvDrwAddBlock(hDrw, Z(u"Part"), 0, 0);
    if (block != 0) {
        EXPECT_EQ(zvPrintBlock(block, 0, 0, 10, 10, 1.0, 0, 0), 0);
    }
}

} // namespace
