// The picture a drawing file keeps: a save through the window showing the drawing stores its view,
// which the open dialog's preview reads back; a save without that window stores none; a file saved,
// loaded and saved again through the window still reads back whole.
#include "engine/api/api_engine.h"
#include "engine/api/api_file_dialog_host.h"
#include "engine/api/api_mru_window.h"
#include "engine/api/tests/api_window_test_support.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqdib.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_file.h"
#include "engine/dialogs/dlg_file_host.h"
#include "engine/dialogs/dlg_open_pane.h"
#include "engine/geometry/ge_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What the stand-in export plug-in was handed: the bitmap file image of the preview.
std::vector<uint8_t>& PreviewHandedToExport()
{
    static std::vector<uint8_t> handed;
    return handed;
}

bool PreviewRecordingExport(ZvDbDrawing&, std::u16string_view, std::u16string_view extension,
                            std::span<const uint8_t> preview, intptr_t, bool& handled)
{
    handled = extension == u"pvx";
    PreviewHandedToExport().assign(preview.begin(), preview.end());
    return handled;
}

// The drawn line's end points.
constexpr CGePoint kPreviewLineFrom{10, 10};
constexpr CGePoint kPreviewLineTo{90, 70};
// How far, in pixels, a painted pixel of the line may lie from its exact course.
constexpr double kPreviewLineSlack = 3.0;
// The length, in pixels, of the stretches of the line that must each hold a painted pixel.
constexpr double kPreviewLineStep = 4.0;

class ApiDrawingPreview : public ApiWindowFixture {
protected:
    ApiDrawingPreview()
    {
        apiInstallFileDialogHost();
        mruKept = apiEngine().mru.SaveBytes();
        Line(kPreviewLineFrom.x, kPreviewLineFrom.y, kPreviewLineTo.x, kPreviewLineTo.y);
        EXPECT_EQ(zvWndZoomRect(window, 0, 0, 100, 80), 1);
    }
    ~ApiDrawingPreview() override
    {
        apiEngine().mru.Clear();
        apiEngine().mru.LoadBytes(mruKept);
        dlgFileHost() = hostKept;
    }
    std::u16string File(const char* name) const { return (scratch.Path() / name).u16string(); }
    static const ZVCHAR* Z(const std::u16string& text) { return reinterpret_cast<const ZVCHAR*>(text.c_str()); }
    std::vector<uint8_t> Bytes(const std::u16string& file) const
    {
        std::ifstream in(std::filesystem::path(file), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The stored preview's length field, right after the file's 8-byte signature.
    int32_t PreviewLength(const std::u16string& file) const
    {
        const std::vector<uint8_t> bytes = Bytes(file);
        if (bytes.size() < 12)
            return -2;
        return static_cast<int32_t>(bytes[8] | uint32_t{bytes[9]} << 8 | uint32_t{bytes[10]} << 16 |
                                    uint32_t{bytes[11]} << 24);
    }

    // The preview as the open dialog's preview pane reads it: the window's size, and every pixel off
    // the background lies on the line, which is painted along its whole length.
    void ExpectLinePicture(const std::u16string& file, const CGeRect& view) const
    {
        CYqDib image;
        ASSERT_TRUE(dlgOpenPreviewOf(file, image)) << "the file has no readable preview";
        ASSERT_EQ(image.Width(), static_cast<uint32_t>(kDrwPreviewWidth));
        ASSERT_EQ(image.Height(), static_cast<uint32_t>(kDrwPreviewHeight));
        ASSERT_EQ(image.Bits(), 24u);
        // The view is widened to the picture's proportions about its centre.
        const double ratio = static_cast<double>(kDrwPreviewWidth) / kDrwPreviewHeight;
        double halfW = (view.right - view.left) / 2;
        double halfH = (view.top - view.bottom) / 2;
        if (halfW / halfH < ratio)
            halfW = halfH * ratio;
        else
            halfH = halfW / ratio;
        const double cx = (view.left + view.right) / 2;
        const double cy = (view.bottom + view.top) / 2;
        const auto column = [&](double x) { return (x - (cx - halfW)) / (2 * halfW) * kDrwPreviewWidth; };
        const auto rowFromTop = [&](double y) { return ((cy + halfH) - y) / (2 * halfH) * kDrwPreviewHeight; };
        const double x0 = column(kPreviewLineFrom.x), y0 = rowFromTop(kPreviewLineFrom.y);
        const double x1 = column(kPreviewLineTo.x), y1 = rowFromTop(kPreviewLineTo.y);
        const double length = std::hypot(x1 - x0, y1 - y0);

        const YqColour bg = Window().ColorBg() & 0xFFFFFFu;
        int32_t drawn = 0;
        std::vector<bool> reached(static_cast<size_t>(length / kPreviewLineStep) + 1, false);
        for (uint32_t row = 0; row < image.Height(); ++row)
            for (uint32_t x = 0; x < image.Width(); ++x) {
                uint8_t r = 0, g = 0, b = 0;
                ASSERT_TRUE(image.GetPixelRgb(x, row, r, g, b));
                if ((r | (uint32_t{g} << 8) | (uint32_t{b} << 16)) == bg)
                    continue;
                const double px = x + 0.5;
                const double py = (image.TopDown() ? row : image.Height() - 1 - row) + 0.5;
                // Distance from the line's course, and how far along it the pixel lies.
                const double across = std::abs((x1 - x0) * (y0 - py) - (x0 - px) * (y1 - y0)) / length;
                const double along = ((px - x0) * (x1 - x0) + (py - y0) * (y1 - y0)) / length;
                ASSERT_LE(across, kPreviewLineSlack) << "a pixel off the line at " << x << ", " << py;
                if (along >= 0 && along <= length)
                    reached[static_cast<size_t>(along / kPreviewLineStep)] = true;
                ++drawn;
            }
        EXPECT_GT(drawn, 0) << "the line is missing from the preview";
        // Every stretch of the line whose middle lies inside the picture has painted pixels.
        for (size_t i = 0; i + 1 < reached.size(); ++i) {
            const double t = (static_cast<double>(i) + 0.5) * kPreviewLineStep / length;
            const double px = x0 + t * (x1 - x0);
            const double py = y0 + t * (y1 - y0);
            if (px > 1 && py > 1 && px < kDrwPreviewWidth - 1 && py < kDrwPreviewHeight - 1) {
                EXPECT_TRUE(reached[i]) << "the line is not painted at " << px << ", " << py;
            }
        }
    }

    const ScratchFolder scratch{"zv_api_drawing_preview"};
    std::vector<uint8_t> mruKept;
    const DlgFileHost hostKept = dlgFileHost();
};

TEST_F(ApiDrawingPreview, ASaveThroughTheWindowStoresAPictureOfItsView)
{
    const std::u16string file = File("shown.zvd");
    ASSERT_EQ(zvDrwSave(drawing, Z(file), 0, window), 1);
    EXPECT_GT(PreviewLength(file), 0);
    ExpectLinePicture(file, Window().View().visible);

    // Saved again under its own name after a zoom: the picture follows the view.
    ASSERT_EQ(zvWndZoomRect(window, 5, 5, 60, 50), 1);
    ASSERT_EQ(zvDrwSave(drawing, Z(u"<Origin>"), 0, window), 1);
    ExpectLinePicture(file, Window().View().visible);
}

TEST_F(ApiDrawingPreview, ASaveWithoutAWindowShowingTheDrawingStoresNoPicture)
{
    const std::u16string plain = File("plain.zvd");
    ASSERT_EQ(zvDrwSave(drawing, Z(plain), 0, 0), 1);
    EXPECT_EQ(PreviewLength(plain), 0);
    CYqDib image;
    EXPECT_FALSE(dlgOpenPreviewOf(plain, image));

    // A window showing another drawing lends no picture of its own to this one.
    const ZVHANDLE other = zvCreateDrawing();
    const std::u16string foreign = File("foreign.zvd");
    ASSERT_EQ(zvDrwSave(other, Z(foreign), 0, window), 1);
    EXPECT_EQ(PreviewLength(foreign), 0);
    EXPECT_FALSE(dlgOpenPreviewOf(foreign, image));
    zvDeleteDrawing(other);
}

// An export plug-in is handed the same picture, and none for a save without the window.
TEST_F(ApiDrawingPreview, AnExportPlugInIsHandedThePicture)
{
    DbFilePlugins hooks;
    hooks.exportFile = PreviewRecordingExport;
    const DbFilePlugins keptFilePlugins = dbSetFilePlugins(hooks);
    const std::u16string file = File("exported.pvx");
    PreviewHandedToExport() = {'o', 'l', 'd'};
    EXPECT_EQ(zvDrwSave(drawing, Z(file), 0, window), 1);
    const std::vector<uint8_t> handed = PreviewHandedToExport();
    PreviewHandedToExport() = {'o', 'l', 'd'};
    EXPECT_EQ(zvDrwSave(drawing, Z(file), 0, 0), 1);
    const std::vector<uint8_t> none = PreviewHandedToExport();
    dbSetFilePlugins(keptFilePlugins);

    CYqDib image;
    ASSERT_TRUE(image.LoadBmpBytes(handed));
    EXPECT_EQ(image.Width(), static_cast<uint32_t>(kDrwPreviewWidth));
    EXPECT_EQ(image.Height(), static_cast<uint32_t>(kDrwPreviewHeight));
    EXPECT_TRUE(none.empty());
}

// The picture sits before the drawing and is all that a save through the window adds: a file that
// carries one, loaded and saved again through the window, holds the bytes of a save without it
// after its picture, and reads back into the same drawing.
TEST_F(ApiDrawingPreview, AFileWithAPictureLoadsAndSavesAgainWhole)
{
    const std::u16string first = File("first.zvd");
    const std::u16string second = File("second.zvd");
    const std::u16string plain = File("plain.zvd");
    ASSERT_EQ(zvDrwSave(drawing, Z(first), 0, window), 1);
    ASSERT_EQ(zvDrwLoad(drawing, Z(first), window), 1);
    ASSERT_EQ(zvDrwSave(drawing, Z(second), 0, window), 1);
    ExpectLinePicture(second, Window().View().visible);
    ASSERT_EQ(zvDrwSave(drawing, Z(plain), 0, 0), 1);

    const int32_t length = PreviewLength(second);
    ASSERT_GT(length, 0);
    const std::vector<uint8_t> withPicture = Bytes(second);
    const std::vector<uint8_t> without = Bytes(plain);
    ASSERT_EQ(PreviewLength(plain), 0);
    ASSERT_EQ(withPicture.size(), without.size() + static_cast<size_t>(length));
    EXPECT_TRUE(std::equal(withPicture.begin() + 12 + length, withPicture.end(), without.begin() + 12));

    // Both read back into the same drawing.
    std::vector<std::vector<uint8_t>> streams;
    for (const std::u16string& file : {second, plain}) {
        const ZVHANDLE reread = zvCreateDrawing();
        EXPECT_EQ(zvDrwLoad(reread, Z(file), 0), 1);
        const intptr_t size = zvDrwSaveMem(reread, nullptr, 0);
        std::vector<uint8_t> stream(static_cast<size_t>(std::max<intptr_t>(size, 0)));
        EXPECT_EQ(zvDrwSaveMem(reread, stream.data(), size), size);
        zvDeleteDrawing(reread);
        streams.push_back(stream);
    }
    EXPECT_FALSE(streams[0].empty());
    EXPECT_EQ(streams[0], streams[1]);
}

} // namespace
