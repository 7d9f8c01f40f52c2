// The image reference's painter on the recording canvas: the display bitmap clipped to the
// outline with the border stroked, inside a turned block reference, and a reference without record
// that shows its frame only.
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/annotations/ann_imageref.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_tables.h"

#include <cmath>

namespace {

class PaintImageRefFixture : public PaintDrawingFixture {
protected:
    ZvDbImage* Picture()
    {
        CYqDib dib;
        EXPECT_TRUE(dib.Create(10, 20, 24, {}, false));
        auto image = std::make_unique<ZvDbImage>(drw);
        EXPECT_TRUE(image->InitFromDib(&dib));
        return drw.Images().AddImage(std::move(image), u"pic");
    }

    // The pixels of drawing points, as the window places them.
    std::vector<WndPixel> Pixels(const std::vector<CGePoint>& points) const
    {
        std::vector<WndPixel> out;
        for (const CGePoint& p : points)
            out.push_back(window->DrwToPixel(p));
        return out;
    }

    bool HasPolylineThrough(const std::vector<WndPixel>& corners) const
    {
        for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Polyline)) {
            if (op->points.size() != corners.size() + 1)
                continue;
            if (std::equal(corners.begin(), corners.end(), op->points.begin(),
                           [](const WndPixel& a, const WndPixel& b) { return a.x == b.x && a.y == b.y; }))
                return true;
        }
        return false;
    }
};

} // namespace

TEST_F(PaintImageRefFixture, TheBitmapIsClippedToTheOutlineAndTheBorderStroked)
{
    ZvDbImageRef* r = annAddImageRef(*model, Picture(), {50, 50}, true, 100, 50);
    ASSERT_NE(r, nullptr);
    r->SetAngle(0.3);
    r->Update();
    window->PaintEntity(canvas, *r, 0, nullptr);
    std::vector<CGePoint> outline;
    r->GetOutline(outline);
    const std::vector<WndPixel> corners = Pixels(outline);
    ASSERT_EQ(canvas.Of(WndCanvasOpKind::Dib).size(), 1u);
    // The picture covers the pixels of the extents, the same pixels as the outline's clip.
    const CGeRect& box = r->Extents();
    const WndPixel lowerLeft = window->DrwToPixel(box.left, box.bottom);
    const WndPixel upperRight = window->DrwToPixel(box.right, box.top);
    const WndPixelRect& drawn = canvas.Of(WndCanvasOpKind::Dib)[0]->rect;
    EXPECT_EQ(drawn.left, lowerLeft.x);
    EXPECT_EQ(drawn.bottom, lowerLeft.y);
    EXPECT_NEAR(drawn.right, upperRight.x, 1);
    EXPECT_NEAR(drawn.top, upperRight.y, 1);
    const auto clips = canvas.Of(WndCanvasOpKind::IntersectClip);
    ASSERT_EQ(clips.size(), 1u);
    ASSERT_EQ(clips[0]->points.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(clips[0]->points[i].x == corners[i].x && clips[0]->points[i].y == corners[i].y) << i;
    EXPECT_TRUE(HasPolylineThrough(corners));
    EXPECT_DOUBLE_EQ(r->DisplayDib()->paintValue, r->Angle());

    // Without border the outline is not stroked; a preview strokes it and draws no bitmap.
    canvas.ops.clear();
    r->SetBorder(false);
    window->PaintEntity(canvas, *r, 0, nullptr);
    EXPECT_FALSE(HasPolylineThrough(corners));
    canvas.ops.clear();
    window->PaintEntity(canvas, *r, 1, nullptr);
    EXPECT_TRUE(canvas.Of(WndCanvasOpKind::Dib).empty());
    EXPECT_TRUE(HasPolylineThrough(corners));
}

TEST_F(PaintImageRefFixture, InsideATurnedBlockReferenceTheOutlineTurnsWithIt)
{
    ZvDbBlock* holder = drw.Blocks().AddBlock(u"HOLDER");
    ASSERT_NE(holder, nullptr);
    ZvDbImageRef* r = annAddImageRef(*holder, Picture(), {0, 0}, true, 40, 20);
    ASSERT_NE(r, nullptr);
    ZvDbBlockRef* ref = model->AddBlockRef(holder, {200, 100}, 1.0, 1.0, 1.5707963267948966);
    ASSERT_NE(ref, nullptr);
    ref->Update();
    window->PaintEntity(canvas, *ref, 0, nullptr);
    // The corners turned a quarter about the insertion point.
    const std::vector<WndPixel> corners = Pixels({{200, 100}, {180, 100}, {180, 140}, {200, 140}});
    EXPECT_EQ(canvas.Of(WndCanvasOpKind::Dib).size(), 1u);
    EXPECT_TRUE(HasPolylineThrough(corners));
}

TEST_F(PaintImageRefFixture, AReferenceWithoutRecordShowsItsFrame)
{
    ZvDbImageRef* r = annNewImageRef(*model);
    ASSERT_NE(r, nullptr);
    r->StorePlace({30, 20}, 40, 20, true);
    r->Update();
    window->PaintEntity(canvas, *r, 0, nullptr);
    std::vector<CGePoint> outline;
    r->GetOutline(outline);
    EXPECT_TRUE(canvas.Of(WndCanvasOpKind::Dib).empty());
    EXPECT_TRUE(HasPolylineThrough(Pixels(outline)));
}
