// A patterned hatch is painted from its own dash list, every dash of it, however many more there
// are than a regeneration buffer holds.
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/annotations/ann_hatch.h"

namespace {

using PaintHatchFixture = PaintDrawingFixture;

TEST_F(PaintHatchFixture, APatternedHatchIsPaintedFromItsOwnDashesEveryOneOfThem)
{
    ZvDbHatch* h = annNewHatch(*model);
    ASSERT_NE(h, nullptr);
    h->SetPatternText(u"0, 0,0, 0,1, 0.5,-0.5");
    h->BoundStart();
    for (const CGePoint& p : {CGePoint{0, 0}, CGePoint{250, 0}, CGePoint{250, 250}, CGePoint{0, 250}})
        h->BoundPoint(p);
    h->BoundEndLoop();
    h->BoundEnd();
    h->Update();
    const size_t dashes = h->Dashes().size();
    ASSERT_GT(dashes, size_t{kGeRegenMaxPoints}) << "more dashes than a regeneration buffer has points";

    window->PaintEntity(canvas, *h, 0, nullptr);
    EXPECT_EQ(canvas.Painted(WndCanvasOpKind::Polyline).size(), dashes);
}

} // namespace
