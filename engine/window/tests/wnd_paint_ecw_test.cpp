// The ECW image painter on the recording canvas: the picture of the part the view shows put down
// in the image's pixel rectangle (snapped to whole image pixels where the view cuts it), the frame
// with the border on, a crossed frame for an image without a view, and nothing inside a turned
// block reference.
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/annotations/ann_ecw.h"
#include "engine/annotations/tests/ann_ecw_support.h"
#include "engine/database/db_file.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace {

class PaintEcwFixture : public PaintDrawingFixture {
protected:
    PaintEcwFixture()
    {
        folder = std::filesystem::temp_directory_path() /
                 ("zv-paint-ecw-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    ~PaintEcwFixture() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A 20 x 10 raster of cells of 10 units with its top left corner there.
    ZvDbECW* Add(double left, double top)
    {
        return annAddEcw(*model, annEcwWriteRaster(folder / "paint.bmp", 20, 10, left, top, 10.0, -10.0));
    }

    void Paint(ZvDbEntity& entity, const CGeXform* xform = nullptr)
    {
        canvas.ops.clear();
        window->PaintEntity(canvas, entity, 0, xform);
    }

    AnnEcwLayerScope layer;
    std::filesystem::path folder;
};

} // namespace

TEST_F(PaintEcwFixture, ThePictureGoesIntoThePixelRectangleWithItsFrame)
{
    ASSERT_DOUBLE_EQ(window->View().pixelSize, 1.0);
    ZvDbECW* image = Add(100, 200);
    ASSERT_NE(image, nullptr);
    Paint(*image);
    const auto dibs = canvas.Of(WndCanvasOpKind::Dib);
    ASSERT_EQ(dibs.size(), 1u);
    const WndPixel lowLeft = window->DrwToPixel(CGePoint{100, 100});
    const WndPixel upRight = window->DrwToPixel(CGePoint{300, 200});
    EXPECT_EQ(dibs[0]->place.x, lowLeft.x);
    EXPECT_EQ(dibs[0]->place.y, upRight.y + 1);
    EXPECT_EQ(dibs[0]->place.width, upRight.x - lowLeft.x);
    EXPECT_EQ(dibs[0]->place.height, lowLeft.y - upRight.y);
    const auto frames = canvas.Of(WndCanvasOpKind::Polyline);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->points.size(), 5u);

    // Without the border nothing but the picture.
    image->SetBorder(false);
    Paint(*image);
    EXPECT_EQ(canvas.Of(WndCanvasOpKind::Dib).size(), 1u);
    EXPECT_TRUE(canvas.Of(WndCanvasOpKind::Polyline).empty());
}

// The view cuts the image on its left: the picture starts at the first whole image pixel the view
// shows, so that the next paint after a pan lines up.
TEST_F(PaintEcwFixture, APartialDrawStartsAtAWholeImagePixel)
{
    // Half a unit off, the image's left edge falls on a whole pixel (pixels round half up).
    ZvDbECW* image = Add(-50.5, 200);
    ASSERT_NE(image, nullptr);
    Paint(*image);
    const auto dibs = canvas.Of(WndCanvasOpKind::Dib);
    ASSERT_EQ(dibs.size(), 1u);
    const WndPixel lowLeft = window->DrwToPixel(CGePoint{-50.5, 100});
    ASSERT_EQ(window->DrwToPixel(CGePoint{149.5, 200}).x - lowLeft.x, 200);
    // Column 5 is the first the view shows; it starts 50 pixels right of the image's left, at the
    // view's edge.
    EXPECT_EQ(dibs[0]->place.x, lowLeft.x + 50);
    EXPECT_EQ(dibs[0]->place.x, 0);
    EXPECT_EQ(dibs[0]->place.x + dibs[0]->place.width, lowLeft.x + 200);
}

// An image whose file is gone is a crossed frame; inside a turned block reference nothing shows.
TEST_F(PaintEcwFixture, PlaceholdersAndTurnedReferences)
{
    ZvDbECW* image = Add(100, 200);
    ASSERT_NE(image, nullptr);
    const uint32_t measured = drw.MeasureStream(nullptr, 0);
    std::vector<uint8_t> bytes(measured);
    drw.MeasureStream(bytes.data(), measured);
    bytes.resize(measured - kZvdSignatureBytes);
    // An open file cannot be deleted on Windows: the image first takes another file of the same
    // place, which closes its view of this one.
    ASSERT_TRUE(image->OpenFile(nullptr, annEcwWriteRaster(folder / "other.bmp", 20, 10, 100, 200, 10.0, -10.0)));
    ASSERT_TRUE(std::filesystem::remove(folder / "paint.bmp"));
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), uint32_t(bytes.size())));
    ZvDbECW* gone = annAsEcw(back.Blocks().FirstBlock()->FirstEntity());
    ASSERT_NE(gone, nullptr);
    ASSERT_FALSE(gone->IsLoaded());
    Paint(*gone);
    EXPECT_TRUE(canvas.Of(WndCanvasOpKind::Dib).empty());
    EXPECT_EQ(canvas.Of(WndCanvasOpKind::Polyline).size(), 3u);

    struct Case {
        double angle;
        size_t dibs;
    };
    const Case cases[] = {{0.0, 1}, {0.3, 0}};
    for (const Case& c : cases) {
        const CGeXform turn = CGeXform::Make({0, 0}, {10, 0}, 1.0, 1.0, c.angle);
        Paint(*image, &turn);
        EXPECT_EQ(canvas.Of(WndCanvasOpKind::Dib).size(), c.dibs) << c.angle;
        EXPECT_EQ(canvas.ops.empty(), c.dibs == 0) << c.angle;
    }
}
