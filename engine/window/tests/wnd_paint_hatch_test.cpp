// A patterned hatch is painted from its own dash list, every dash of it, however many more there
// are than a regeneration buffer holds.
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/annotations/ann_hatch.h"
#include "engine/database/db_blockref.h"
#include "engine/window/wnd_painters.h"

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

// A block of one patterned hatch shown by an array of references: the paint's budget counts the
// dashes drawn, so the paint ends after about a budget's worth of them, the cells left shown by
// the reference's frame, not after a budget's worth of hatches.
TEST_F(PaintHatchFixture, TheBudgetOfAPaintCountsTheDashesOfTheHatchesItDraws)
{
    ZvDbBlock* block = drw.Blocks().AddBlock(u"Tile");
    ZvDbHatch* h = annNewHatch(*block);
    ASSERT_NE(h, nullptr);
    h->SetPatternText(u"0, 0,0, 0,0.1, 0.05,-0.05");
    h->BoundStart();
    for (const CGePoint& p : {CGePoint{0, 0}, CGePoint{10, 0}, CGePoint{10, 10}, CGePoint{0, 10}})
        h->BoundPoint(p);
    h->BoundEndLoop();
    h->BoundEnd();
    h->Update();
    const size_t dashes = h->Dashes().size();
    ASSERT_GT(dashes, 5000u);
    ZvDbBlockRef* ref = model->AddBlockRef(block, {0.0, 0.0}, 1.0, 1.0, 0.0);
    ASSERT_NE(ref, nullptr);
    ASSERT_TRUE(ref->SetArrayRows(100));
    ASSERT_TRUE(ref->SetArrayColumns(100));
    ASSERT_TRUE(ref->SetArrayRowDist(10.0));
    ASSERT_TRUE(ref->SetArrayColDist(10.0));
    ref->Update();
    window->paint.budget = kPaintTestBudget;
    window->PaintEntity(canvas, *ref, 0, nullptr);
    const size_t drawn = canvas.Painted(WndCanvasOpKind::Polyline).size();
    EXPECT_LE(drawn, static_cast<size_t>(kPaintTestBudget) + dashes + 1);
    EXPECT_GE(drawn, static_cast<size_t>(kPaintTestBudget) - dashes);
}

} // namespace
