// The points-array painter on the recording canvas: every visible point marked, the thinning of
// one point in 11 or in 101 by the two limits, height labels while zoomed in, the points outside
// the view left out, and the frame of a points array whose file is gone.
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/annotations/ann_ptarray.h"
#include "engine/database/db_format.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class PaintPtArrayFixture : public PaintDrawingFixture {
protected:
    PaintPtArrayFixture()
    {
        // 50 x 50 points 4 units apart from (2, 2), heights 0 to 2499.
        std::ofstream out(file);
        for (int j = 0; j < 50; ++j)
            for (int i = 0; i < 50; ++i)
                out << 2 + 4 * i << ' ' << 2 + 4 * j << ' ' << i + 50 * j << '\n';
        out.close();
        array = annAddPtArray(*model, file.u16string());
        EXPECT_NE(array, nullptr);
    }
    ~PaintPtArrayFixture() override
    {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }

    int32_t Paint()
    {
        canvas.ops.clear();
        window->PaintEntity(canvas, *array, 0, nullptr);
        return array->VisibleCount();
    }

    std::filesystem::path file = std::filesystem::temp_directory_path() / "zv-paint-ptarray.txt";
    ZvDbPtArray* array = nullptr;
};

} // namespace

TEST_F(PaintPtArrayFixture, TheLimitsThinThePointsOut)
{
    ASSERT_NE(array, nullptr);
    ASSERT_DOUBLE_EQ(window->View().pixelSize, 1.0);
    struct Case {
        double limit10;
        double limit100;
        int32_t drawn;
    };
    // At one unit a pixel: a limit below it thins, one above it does not.
    const Case cases[] = {
        {0, 0, 2500}, {0.5, 0, 2500 / 11}, {0.5, 0.8, 2500 / 101}, {0.5, 5, 2500 / 11}, {2, 5, 2500},
    };
    for (const Case& k : cases) {
        // Each setter answers false for the value held already.
        array->SetViewLimit100(0);
        array->SetViewLimit10(k.limit10);
        array->SetViewLimit100(k.limit100);
        ASSERT_DOUBLE_EQ(array->ViewLimit10(), k.limit10);
        ASSERT_DOUBLE_EQ(array->ViewLimit100(), k.limit100);
        EXPECT_EQ(Paint(), k.drawn) << k.limit10 << " " << k.limit100;
        EXPECT_TRUE(canvas.Of(WndCanvasOpKind::Text).empty());
    }
}

TEST_F(PaintPtArrayFixture, HeightsAreWrittenWhileZoomedInAndOnlyVisiblePointsAreDrawn)
{
    ASSERT_NE(array, nullptr);
    ASSERT_TRUE(array->SetTextViewLimit(0.5));
    EXPECT_EQ(Paint(), 2500);
    EXPECT_TRUE(canvas.Of(WndCanvasOpKind::Text).empty());

    ASSERT_TRUE(array->SetTextViewLimit(2));
    EXPECT_EQ(Paint(), 2500);
    const auto texts = canvas.Of(WndCanvasOpKind::Text);
    ASSERT_EQ(texts.size(), 2500u);
    // The first cell's first point is (2, 2) with height 0, written 4 pixels above it.
    const WndPixel at = window->DrwToPixel(2.0, 2.0);
    bool found = false;
    for (const WndCanvasOp* op : texts)
        if (op->text == dbFormatLength(drw.settings, 0.0) && op->a.x == at.x && op->a.y == at.y - 4)
            found = true;
    EXPECT_TRUE(found);

    // A quarter of the view: the points strictly inside (0, 0) to (100, 75) only.
    window->ZoomRect({0.0, 0.0, 100.0, 75.0}, true);
    EXPECT_EQ(Paint(), 25 * 19);
}

TEST_F(PaintPtArrayFixture, WithoutItsFileTheFrameAndDiagonalsArePainted)
{
    ASSERT_NE(array, nullptr);
    std::filesystem::remove(file);
    EXPECT_FALSE(array->LoadFile());
    Paint();
    EXPECT_FALSE(canvas.Of(WndCanvasOpKind::Polyline).empty() && canvas.Of(WndCanvasOpKind::Line).empty());
    EXPECT_EQ(array->VisibleCount(), 0);
    // A preview paints nothing of it.
    canvas.ops.clear();
    window->PaintEntity(canvas, *array, 1, nullptr);
    EXPECT_TRUE(canvas.Of(WndCanvasOpKind::Text).empty());
}
