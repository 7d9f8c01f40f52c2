// BARCODE: the span of linear and square symbols from any two corners, each start parameter's
// symbology, the menu's symbology items restarting the run and its size items doing nothing; the
// command's symbol, rasterised, read back by zbarimg where the symbology has an encoder.
#include "engine/barcodes/bc_barcode.h"
#include "engine/barcodes/bc_encoders.h"
#include "engine/commands/cmd_barcode.h"
#include "engine/commands/cmd_text_figures.h"
#include "engine/commands/tests/cmd_draw_test_support.h"
#include "engine/entities/ent_barcode.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "include/zorvik.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(CmdBarcodeFigures, LinearSymbolsSpanTheirCornersAndSquareOnesTheLargerSide)
{
    // The first two points are the picks; the rest is the expected span, whose corner may differ
    // from the second pick when the symbol is square.
    const struct {
        CGePoint first;
        CGePoint point;
        bool square;
        CGePoint corner;
        CGePoint centre;
        double width;
        double height;
    } cases[] = {
        {{0, 0}, {30, 10}, false, {30, 10}, {15, 5}, 30, 10},
        {{30, 10}, {0, 0}, false, {0, 0}, {15, 5}, 30, 10},
        {{0, 0}, {-4, 7}, false, {-4, 7}, {-2, 3.5}, 4, 7},
        {{0, 0}, {3, -5}, true, {5, -5}, {2.5, -2.5}, 5, 5},
        {{0, 0}, {-8, 2}, true, {-8, 8}, {-4, 4}, 8, 8},
        {{1, 1}, {-2, -3}, true, {-3, -3}, {-1, -1}, 4, 4},
        {{2, 2}, {2, 2}, true, {2, 2}, {2, 2}, 0, 0},
    };
    for (const auto& c : cases) {
        // A square takes the larger side and keeps the direction of each axis: (0, 0) to (3, -5)
        // has side 5, so the corner is (5, -5) and the centre (2.5, -2.5). Equal picks give size 0
        // without an error.
        const CmdBarcodeSpan span = cmdBarcodeSpan(c.first, c.point, c.square);
        EXPECT_EQ(span.corner, c.corner);
        EXPECT_EQ(span.centre, c.centre);
        // Sizes are never negative here, even when the second pick lies left of or below the
        // first.
        EXPECT_DOUBLE_EQ(span.width, c.width);
        EXPECT_DOUBLE_EQ(span.height, c.height);
    }
}

TEST(CmdBarcodeFigures, EachStartParameterAndMenuItemNamesItsSymbology)
{
    // Parameters do not run in step with the codes: 8 is code 21 and 7 is code 22, while the items
    // 16 and 17 follow the codes' order. Shifting one number to get the other would swap these
    // two.
    const struct {
        int32_t param;
        int32_t code;
        int32_t item;
        bool square;
    } cases[] = {
        {1, 0, 10, false}, {2, 1, 11, false}, {3, 6, 12, false}, {4, 7, 13, false}, {5, 9, 14, false},
        {6, 8, 15, false}, {8, 21, 16, true}, {7, 22, 17, true},  {9, 23, 18, true}, {10, 24, 19, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        EXPECT_EQ(cmdBarcodeCodeOfParam(c.param), c.code);
        EXPECT_EQ(cmdBarcodeCodeOfItem(c.item), c.code);
        EXPECT_EQ(cmdBarcodeIsSquare(c.code), c.square);
    }
    // Values on both sides of the range 1 to 10 name no symbology and give -1.
    for (const int32_t none : {0, -1, 11, 217})
        EXPECT_EQ(cmdBarcodeCodeOfParam(none), -1);
    for (const int32_t none : {1, 4, 5, 9, 20})
        EXPECT_EQ(cmdBarcodeCodeOfItem(none), -1);
}

class CmdBarcode : public CmdDrawFixture {
protected:
    // Null when the block is empty or its last entity is no barcode, so tests assert the result
    // before using it.
    ZvDbBarcode* Last() const
    {
        const std::vector<ZvDbEntity*> all = Entities();
        return all.empty() ? nullptr : dynamic_cast<ZvDbBarcode*>(all.back());
    }
    std::u16string promptSeen;
    // Copies the prompt while the command is waiting for input; it must be queued before the
    // clicks that finish the command.
    void PromptThen()
    {
        pump->Then([this] { promptSeen = window->Prompt().data(); });
    }
};

TEST_F(CmdBarcode, TheStartParameterChoosesTheSymbologyAndTwoPicksSpanOneBarcode)
{
    Listen(kEventAddEntity);
    // Parameter 11 names no symbology, yet the run goes on with code 6, which the row before it
    // used as well. The last row is square despite its name: (0, 0) to (-4, 1) gives side 4 and
    // centre (-2, 2).
    const struct {
        int32_t param;
        CGePoint first;
        CGePoint second;
        int32_t code;
        CGePoint centre;
        double width;
        double height;
        const char16_t* prompt;
    } cases[] = {
        {CAD_BARCODE_QR, {0, 0}, {3, -5}, 21, {2.5, -2.5}, 5, 5, u" Barcode (QR-code) "},
        {CAD_BARCODE_128, {0, 0}, {30, 10}, 6, {15, 5}, 30, 10, u" Barcode (Code 128) "},
        {11, {40, 40}, {10, 30}, 6, {25, 35}, 30, 10, u" Barcode (Code 128) "},
        {CAD_BARCODE_MQR, {50, 50}, {52, 56}, 22, {53, 53}, 6, 6, u" Barcode (Micro QR-code) "},
        {CAD_BARCODE_DMATRIXR, {0, 0}, {-4, 1}, 24, {-2, 2}, 4, 4, u" Barcode (Data Matrix (rect)) "},
    };
    // The block is not emptied between cases, so the entity count has to grow by exactly one each
    // time.
    size_t added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        FreshScript();
        PromptThen();
        ClickThen(c.first);
        ClickThen(c.second);
        Run(CAD_CMD_BARCODE, c.param);
        EXPECT_EQ(promptSeen, c.prompt);
        EXPECT_EQ(drw.BarcodeType(), c.code);
        const ZvDbBarcode* barcode = Last();
        ASSERT_NE(barcode, nullptr);
        ++added;
        EXPECT_EQ(Entities().size(), added);
        EXPECT_EQ(barcode->Symbology(), c.code);
        EXPECT_EQ(barcode->Data(), u"1234567");
        EXPECT_NEAR(barcode->Centre().x, c.centre.x, kDrawTol);
        EXPECT_NEAR(barcode->Centre().y, c.centre.y, kDrawTol);
        EXPECT_NEAR(barcode->Width(), c.width, kDrawTol);
        EXPECT_NEAR(barcode->Height(), c.height, kDrawTol);
        EXPECT_EQ(barcode->Angle(), 0.0);
        EXPECT_FALSE(model->quiet);
        EXPECT_FALSE(model->skipNextReport);
    }
    // Each barcode was reported once.
    EXPECT_EQ(Seen().size(), added);
}

TEST_F(CmdBarcode, TheMenuRestartsWithAnotherSymbologyAndItsSizeItemAndEscChangeNothing)
{
    // In the second step: the dimensions item does nothing; "Data Matrix" drops the first corner.
    answers.ExpectPopupMenu(kBarcodeMenuDims);
    // Popup answers are used in the order they were queued: the first right click gets the
    // dimensions item, the second item 18, which is code 23.
    answers.ExpectPopupMenu(18);
    ClickThen({0, 0});
    RightClickThen({50, 50});
    RightClickThen({50, 50});
    PromptThen();
    ClickThen({10, 10});
    ClickThen({16, 12});
    Run(CAD_CMD_BARCODE, 1);
    ASSERT_EQ(answers.Questions().size(), 2u);
    const std::vector<YqMenuItem>& items = answers.Questions()[0].items;
    ASSERT_GE(items.size(), 14u);
    EXPECT_EQ(items[0].command, kBarcodeMenuDims);
    // The run began with parameter 1, code 0, whose item is 10; the menu has to show that one
    // checked.
    EXPECT_EQ(items[2].command, 10);
    EXPECT_NE(items[2].flags & kMfChecked, 0u);
    EXPECT_EQ(items.back().command, kCmdMenuExit);
    EXPECT_EQ(promptSeen, u" Barcode (Data Matrix) ");
    const ZvDbBarcode* barcode = Last();
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(Entities().size(), 1u);
    EXPECT_EQ(barcode->Symbology(), 23);
    // The square runs from (10, 10) with side 6, so its centre is at 13. Had the old corner (0, 0)
    // survived the restart, the click at (10, 10) would have completed a symbol centred at 5.
    EXPECT_NEAR(barcode->Centre().x, 13.0, kDrawTol);
    EXPECT_NEAR(barcode->Width(), 6.0, kDrawTol);
    // Exit from the first step's menu, and Esc after one corner: nothing more.
    answers.ExpectPopupMenu(kCmdMenuExit);
    FreshScript();
    RightClickThen({50, 50});
    Run(CAD_CMD_BARCODE, 0);
    // Taken before the abandoned run, so the later comparison shows that a lone first corner uses
    // up no entity id.
    const uint64_t counter = drw.IdCounter();
    FreshScript();
    ClickThen({70, 70});
    Run(CAD_CMD_BARCODE, 0);
    EXPECT_EQ(Entities().size(), 1u);
    EXPECT_EQ(drw.IdCounter(), counter);
    EXPECT_FALSE(model->quiet);
}

// The symbol's polygons as a black-on-white image with a quiet zone, module width in pixels.
void CmdBarcodeWritePgm(const ZvDbBarcode& barcode, const std::filesystem::path& file, int32_t modulePixels)
{
    CGeRect box;
    gePlineListExtents(barcode.Polygons(), box);
    // A symbol without a module width gets a 21st of its box's width instead, which keeps the next
    // line from dividing by 0.
    const double module = barcode.moduleWidth > 0.0 ? barcode.moduleWidth : (box.right - box.left) / 21.0;
    // Pixels per drawing unit: a module 0.5 wide drawn with 4 pixels gives a scale of 8.
    const double scale = modulePixels / module;
    const int32_t margin = 10 * modulePixels;
    const int32_t w = static_cast<int32_t>((box.right - box.left) * scale) + 2 * margin;
    const int32_t h = static_cast<int32_t>((box.top - box.bottom) * scale) + 2 * margin;
    // Each factor is widened before multiplying, so the product is not formed in 32 bits. The
    // image starts all white.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 255);
    // Even-odd over all polygons: the holes of a matrix symbol's outlines stay light.
    for (auto* item = static_cast<CItemPline*>(barcode.Polygons().First()); item; item = item->NextPline()) {
        for (int32_t py = 0; py < h; ++py)
            for (int32_t px = 0; px < w; ++px) {
                // Samples the middle of the pixel, hence the 0.5. Rows count downwards while y
                // grows upwards, so y is taken down from the top of the box; pixels in the margin
                // map to points outside it.
                const CGePoint p{box.left + (px - margin + 0.5) / scale, box.top - (py - margin + 0.5) / scale};
                if (item->ContainsPoint(p) == kGeInside)
                    pixels[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)] ^= 255;
            }
    }
    // Binary mode keeps the pixel bytes from being changed as line ends on platforms that
    // translate them.
    std::ofstream out(file, std::ios::binary);
    out << "P5\n" << w << " " << h << "\n255\n";
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
}

TEST_F(CmdBarcode, TheSymbolOfALinearAndAMatrixSymbologyDecodesWithZbarimg)
{
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "zbarimg is not installed";
    const struct {
        int32_t param;
        int32_t code;
        CGePoint second;
    } cases[] = {{3, 6, {60, 15}}, {8, 21, {30, 30}}};
    // Has to come before bcFindEncoder, which decides below whether a symbology can be tested at
    // all.
    bcRegisterEncoders();
    int32_t decoded = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        if (!bcFindEncoder(c.code))
            continue;
        FreshScript();
        ClickThen({0, 0});
        ClickThen(c.second);
        Run(CAD_CMD_BARCODE, c.param);
        const ZvDbBarcode* barcode = Last();
        ASSERT_NE(barcode, nullptr);
        ASSERT_EQ(barcode->Symbology(), c.code);
        // With no polygons there would be no box to scale and nothing to draw.
        ASSERT_FALSE(barcode->Polygons().Empty());
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("cmd_barcode_" + std::to_string(c.code) + ".pgm");
        CmdBarcodeWritePgm(*barcode, file, 4);
        // The quotes keep a temporary path with spaces in one piece, and --raw leaves out the
        // symbology name, so the line begins with the data itself.
        const std::string command = "zbarimg --quiet --raw '" + file.string() + "' 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[256] = {};
        const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
        // Closed before the assertion, which returns from the test on failure and would leave the
        // pipe open.
        pclose(pipe);
        ASSERT_TRUE(read);
        // fgets keeps the line end, so only the first seven characters are compared.
        EXPECT_EQ(std::string(line).substr(0, 7), "1234567");
        ++decoded;
    }
    // If every case was passed over for want of an encoder, the test reports a skip instead of a
    // pass that checked nothing.
    if (decoded == 0)
        GTEST_SKIP() << "no encoder is registered for these symbologies";
}

} // namespace
