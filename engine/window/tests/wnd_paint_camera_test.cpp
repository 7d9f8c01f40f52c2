// The camera frame's painter on the recording canvas: the default picture while no camera is
// connected, the live picture with the camera timer while one is, the frame in every mode, and the
// frame inside a turned block reference.
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/annotations/ann_camera.h"
#include "engine/base/yqdib.h"
#include "engine/database/db_blockref.h"
#include "engine/window/wnd_timers.h"

#include <vector>

namespace {

// A recording canvas that also notes which image each drawn image was.
class PaintCameraCanvas : public WndRecordingCanvas {
public:
    using WndRecordingCanvas::WndRecordingCanvas;
    // Both lists grow together: the address is noted here and the base class records the
    // operation, so drawn[i] belongs to the i-th Dib operation. Only the address is kept, so the
    // entries serve to tell pictures apart by identity and hold no copy.
    bool DrawDib(const CYqDib& dib, const YqDibPlace& place) override
    {
        drawn.push_back(&dib);
        return WndRecordingCanvas::DrawDib(dib, place);
    }
    std::vector<const CYqDib*> drawn;
};

class PaintCameraFixture : public PaintDrawingFixture {
protected:
    // Paints on the fixture's own cameraCanvas, which notes the pictures, with no outer transform.
    // The cases below use mode 0 for the full picture and mode 1 for a preview.
    void Paint(ZvDbEntity& entity, int32_t mode)
    {
        // Both records start empty, so the counts checked after a paint belong to that paint
        // alone.
        cameraCanvas.ops.clear();
        cameraCanvas.drawn.clear();
        window->PaintEntity(cameraCanvas, entity, mode, nullptr);
    }
    // The pixel rectangle of a drawing rectangle, as the painter covers it.
    WndPixelRect PixelBox(const CGeRect& r) const
    {
        // Drawing y grows upwards and pixel y downwards, so the top of the pixel rectangle comes
        // from the upper right corner and its bottom from the lower left one.
        const WndPixel lowerLeft = window->DrwToPixel(r.left, r.bottom);
        const WndPixel upperRight = window->DrwToPixel(r.right, r.top);
        return {lowerLeft.x, upperRight.y, upperRight.x, lowerLeft.y};
    }
    bool Stroked(const std::vector<WndPixel>& ring) const
    {
        // A stroked ring repeats its first corner, so four corners make five points. The size is
        // compared first, which keeps std::equal within the points. The closing point itself is
        // not compared, but the starting corner and the direction must match.
        for (const WndCanvasOp* op : cameraCanvas.Of(WndCanvasOpKind::Polyline))
            if (op->points.size() == ring.size() + 1 && std::equal(ring.begin(), ring.end(), op->points.begin()))
                return true;
        return false;
    }

    PaintCameraCanvas cameraCanvas{kPaintTestWidth, kPaintTestHeight};
};

} // namespace

TEST_F(PaintCameraFixture, TheDefaultPictureIsTheBuiltInPattern)
{
    const CYqDib& picture = wndCameraDefaultPicture();
    EXPECT_EQ(&picture, &wndCameraDefaultPicture()) << "made once";
    ASSERT_EQ(picture.Width(), 320u);
    ASSERT_EQ(picture.Height(), 240u);
    EXPECT_EQ(picture.Bits(), 24u);
    EXPECT_FALSE(picture.TopDown());
    EXPECT_EQ(picture.header.biXPelsPerMeter, kDibPelsPerMeter);
    const uint8_t* bytes = picture.Row(0);
    // A row is 320 * 3 = 960 bytes, already a multiple of four, so no padding interrupts the
    // pattern. Bytes 959 and 960 straddle the first row's end and show that the count runs on
    // (155, then 192); 230399 is the last byte of 240 rows.
    for (const size_t i : {size_t{0}, size_t{1}, size_t{7}, size_t{959}, size_t{960}, size_t{230399}})
        EXPECT_EQ(bytes[i], static_cast<uint8_t>(37 * i % 256)) << i;
}

TEST_F(PaintCameraFixture, APictureFillsTheFrameAndTheTimerRunsOnlyForALivePicture)
{
    ZvDbCamera* camera = annAddCamview(*model, 40, 30, 160, 120);
    ASSERT_NE(camera, nullptr);
    // The corners run from the lower left one upwards, then right and down: 40 + 160 = 200 and 30
    // + 120 = 150.
    const std::vector<WndPixel> ring{window->DrwToPixel(40, 30), window->DrwToPixel(40, 150),
                                     window->DrwToPixel(200, 150), window->DrwToPixel(200, 30)};
    CYqDib live;
    ASSERT_TRUE(live.Create(48, 64, 24, {}, true));
    struct Case {
        const char* what;
        bool connected;
        int32_t interval;
        int32_t mode;
        bool picture;
        bool timer;
    };
    const Case cases[] = {
        {"no camera: the default picture", false, 0, 0, true, false},
        {"a live picture refreshed", true, 500, 0, true, true},
        {"a live picture without refresh", true, 0, 0, true, false},
        {"a preview: the frame only", true, 500, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one window, so a timer started by the refreshed case would still be
        // running in the next one, which expects none.
        platform->StopTimer(window->view, kWndTimerCamera);
        wndHooks().cameraPicture = nullptr;
        if (c.connected)
            wndHooks().cameraPicture = [&live, interval = c.interval](int32_t& ms) {
                // The hook hands back the picture and, through its argument, the refresh interval.
                // With 0 the picture is still drawn but no timer starts.
                ms = interval;
                return &live;
            };
        Paint(*camera, c.mode);
        EXPECT_TRUE(Stroked(ring));
        ASSERT_EQ(cameraCanvas.drawn.size(), c.picture ? 1u : 0u);
        EXPECT_EQ(platform->TimerRunning(window->view, kWndTimerCamera), c.timer);
        if (!c.picture)
            continue;
        EXPECT_EQ(cameraCanvas.drawn[0], c.connected ? &live : &wndCameraDefaultPicture());
        // The 48 by 64 live picture and the 320 by 240 default one must both cover the same
        // rectangle, the whole frame.
        EXPECT_EQ(cameraCanvas.Of(WndCanvasOpKind::Dib)[0]->rect, PixelBox(camera->Frame()));
    }
}

TEST_F(PaintCameraFixture, ASelectedFrameTellsItsPictureAndAReferenceTurnsTheFrame)
{
    ZvDbCamera* camera = annAddCamview(*model, 40, 30, 160, 120);
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(model->Selection().SetEntity(*camera, true));
    Paint(*camera, 0);
    // The flag is read from the one shared default picture, the same object the painter drew.
    EXPECT_EQ(wndCameraDefaultPicture().paintFlag, 1) << "selected";
    // A selected picture gets its placeholder grid as well.
    EXPECT_GT(cameraCanvas.Count(WndCanvasOpKind::Polyline), 1u);
    ASSERT_TRUE(model->Selection().SetEntity(*camera, false));

    ZvDbBlock* holder = drw.Blocks().AddBlock(u"CAMERA");
    ASSERT_NE(holder, nullptr);
    ZvDbCamera* inner = annAddCamview(*holder, 0, 0, 40, 20);
    ASSERT_NE(inner, nullptr);
    ZvDbBlockRef* ref = model->AddBlockRef(holder, {200, 100}, 1.0, 1.0, 1.5707963267948966);
    ASSERT_NE(ref, nullptr);
    ref->Update();
    Paint(*ref, 0);
    // A quarter turn about the insertion point: the picture fills the turned frame's extents.
    ASSERT_EQ(cameraCanvas.Of(WndCanvasOpKind::Dib).size(), 1u);
    // The turn takes (x, y) to (200 - y, 100 + x), so the far corner (40, 20) lands on (180, 140)
    // and the 40 by 20 frame becomes 20 wide and 40 high.
    EXPECT_EQ(cameraCanvas.Of(WndCanvasOpKind::Dib)[0]->rect, PixelBox({180, 100, 200, 140}));
    // The corners keep the order of the upright frame, each one turned: (0, 0), (0, 20), (40, 20),
    // (40, 0).
    EXPECT_TRUE(Stroked({window->DrwToPixel(200, 100), window->DrwToPixel(180, 100), window->DrwToPixel(180, 140),
                         window->DrwToPixel(200, 140)}));
}
