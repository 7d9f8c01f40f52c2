// A window lets go of a block the database destroys: the drawing deleted under it, the shown
// block deleted from its table, or the block remembered for in-place editing.
#include "wnd_window_test_support.h"

#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_grip.h"

namespace {

void detachExpectNoBlock(ZvWindow& window)
{
    EXPECT_EQ(window.Block(), nullptr);
    EXPECT_EQ(window.GetDrawing(), nullptr);
    EXPECT_EQ(&window.Grid(), &window.OwnGrid());
    EXPECT_EQ(&window.Osnap(), &window.OwnOsnap());
    EXPECT_EQ(&window.Ptrack(), &window.OwnPtrack());
    EXPECT_EQ(&window.RectSnap(), &window.OwnRectSnap());
    // Used after the detach: under ASan any pointer left into the drawing would be caught here.
    window.Grid().SetStepX(2.5);
    EXPECT_EQ(window.OwnGrid().stepX, 2.5);
    EXPECT_TRUE(window.SetBlock(nullptr, false));
}

} // namespace

TEST_F(WindowFixture, DeletingTheDrawingOfTheShownBlockLeavesTheWindowsWithNoBlock)
{
    Listen(kEventExtents);
    auto drawing = std::make_unique<ZvDbDrawing>();
    ZvDbBlock* model = drawing->Blocks().AddModelSpace();
    ASSERT_NE(model, nullptr);
    const auto shows = MakeWindow();
    const auto also = MakeWindow();
    const auto other = MakeWindow();
    ASSERT_TRUE(shows->SetBlock(model, false));
    ASSERT_TRUE(also->SetBlock(model, false));
    ASSERT_EQ(&shows->Grid(), &drawing->grid);
    // A grip of an entity of the block, hot and being dragged.
    auto* entity = model->AddEntity(std::make_unique<TestEnt>(model));
    ASSERT_NE(entity, nullptr);
    auto grip = std::make_unique<ZvGrip>();
    grip->Init(entity, 0, {1, 2}, kGripPoint);
    shows->hotGrip = shows->grips.Append(std::move(grip));
    ASSERT_NE(shows->hotGrip, nullptr);
    shows->gripCount = 1;
    shows->StartGripDrag();
    const size_t seen = Seen().size();

    drawing.reset();
    detachExpectNoBlock(*shows);
    EXPECT_EQ(shows->grips.First(), nullptr);
    EXPECT_EQ(shows->gripCount, 0);
    EXPECT_EQ(shows->hotGrip, nullptr);
    EXPECT_FALSE(shows->GripDrag());
    detachExpectNoBlock(*also);
    detachExpectNoBlock(*other);
    // Letting go raises nothing while the drawing is taken apart.
    EXPECT_EQ(Seen().size(), seen);
}

TEST_F(WindowFixture, DeletingTheShownBlockFromItsTableDetachesOnlyTheWindowsShowingIt)
{
    ZvDbDrawing drawing;
    ZvDbBlock* model = drawing.Blocks().AddModelSpace();
    ZvDbBlock* part = drawing.Blocks().AddBlock(u"Part");
    ASSERT_NE(part, nullptr);
    const auto onPart = MakeWindow();
    const auto onModel = MakeWindow();
    ASSERT_TRUE(onPart->SetBlock(part, false));
    ASSERT_TRUE(onModel->SetBlock(model, false));
    ASSERT_TRUE(platform->StartTimer(onPart->view, kWndTimerXrefs, 1000));

    ASSERT_TRUE(drawing.Blocks().DeleteRecord(part));
    detachExpectNoBlock(*onPart);
    EXPECT_FALSE(platform->TimerRunning(onPart->view, kWndTimerXrefs));
    EXPECT_EQ(onModel->Block(), model);
    EXPECT_EQ(&onModel->Grid(), &drawing.grid);
}

TEST_F(WindowFixture, DeletingTheRememberedBlockOfInPlaceEditingForgetsIt)
{
    auto drawing = std::make_unique<ZvDbDrawing>();
    drawing->Blocks().AddModelSpace();
    ZvDbBlock* outer = drawing->Blocks().AddBlock(u"Outer");
    ZvDbBlock* inner = drawing->Blocks().AddBlock(u"Inner");
    const auto window = MakeWindow();
    ASSERT_TRUE(window->SetBlock(outer, false));
    ASSERT_TRUE(window->EditBlockInPlace(inner));
    ASSERT_EQ(window->PrevBlock(), outer);

    ASSERT_TRUE(drawing->Blocks().DeleteRecord(outer));
    EXPECT_EQ(window->PrevBlock(), nullptr);
    EXPECT_EQ(window->Block(), inner);

    drawing.reset();
    detachExpectNoBlock(*window);
}
