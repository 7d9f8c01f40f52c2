// Model space and layouts in a window: each keeps its view, the page commands walk the layouts
// and refuse while an ordinary block is shown, and the view zooms to the selection.
#include "wnd_block_test_support.h"

#include "engine/database/db_consts.h"

#include <algorithm>
#include <random>

namespace {

class WndBlockPages : public WndBlockFixture {};

TEST_F(WndBlockPages, LayoutAndModelSpaceEachGetTheirViewBack)
{
    Line(*model, {0, 0}, {1000, 1000});
    ZvDbBlock* layout = Layout();
    ASSERT_TRUE(wnd->SetBlock(model, false));
    ASSERT_TRUE(wnd->ZoomRect({100, 100, 200, 200}, true));
    const CGeRect modelView = wnd->View().visible;

    ASSERT_TRUE(wnd->SetBlock(layout, false));
    ASSERT_TRUE(wnd->ZoomRect({10, 10, 30, 30}, true));
    const CGeRect layoutView = wnd->View().visible;

    // The second round proves that giving a view back does not alter what is stored: a restore
    // that drifted or overwrote the other block's view would pass once and fail here.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(wnd->SetBlock(model, false));
        wndBlockExpectRect(wnd->View().visible, modelView);
        ASSERT_TRUE(wnd->SetBlock(layout, false));
        wndBlockExpectRect(wnd->View().visible, layoutView);
    }
}

// A window whose view-changed operation stores every view in the block shown, as the window
// utilities do.
class WndBlockViewStoring final : public ZvWindow {
public:
    WndBlockViewStoring()
        : ZvWindow(reinterpret_cast<YqWindowHandle>(uintptr_t{0x100}), nullptr, 0, 0, kWndBlockTestSize,
                   kWndBlockTestSize, 0)
    {
    }
    // A view change that happens while a block is being shown is written into that block as well.
    // The stored view therefore has to be picked up before anything else moves the window's view,
    // or it is lost. With no block shown there is nowhere to store, hence the check.
    void OnViewChanged() override
    {
        if (Block())
            Block()->view = visible;
    }
};

TEST_F(WndBlockPages, AModelSpaceWithLimitsStillGetsItsViewBack)
{
    // Taking the limits recomputes the view before the stored one is shown.
    wnd = std::make_unique<WndBlockViewStoring>();
    // The limits are ten times as wide as the rectangle zoomed to below, so a window that fell
    // back to them would show a clearly different view.
    drw.maxView = {0.0, 0.0, 1000.0, 1000.0};
    drw.maxViewOn = true;
    Line(*model, {0, 0}, {1000, 1000});
    ASSERT_TRUE(wnd->SetBlock(model, false));
    ASSERT_TRUE(wnd->ZoomRect({100, 100, 200, 200}, true));
    const CGeRect modelView = wnd->View().visible;
    ASSERT_TRUE(wnd->SetBlock(Layout(), false));
    ASSERT_TRUE(wnd->SetBlock(model, false));
    wndBlockExpectRect(wnd->View().visible, modelView);
}

TEST_F(WndBlockPages, PageCommandsWalkModelSpaceAndTheLiveLayouts)
{
    ZvDbBlock* first = Layout();
    ZvDbBlock* gone = Layout();
    ZvDbBlock* last = Layout();
    // An ordinary block sits in the same table after the layouts; the walk must end at the last
    // layout and not step onto it.
    drw.Blocks().AddBlock(u"between");
    // Deletion here is only a flag: the record stays in the table, so the walk has to test for it.
    gone->flags |= kRecFlagDeleted;
    ASSERT_TRUE(wnd->SetBlock(model, false));

    // The steps form one sequence, each starting from the block the previous one left shown, so
    // their order matters. A command returns true exactly where the shown block changes, and a
    // refusal leaves the block as it was.
    struct Step {
        const char* what;
        bool (ZvWindow::*command)();
        bool result;
        ZvDbBlock* shown;
    };
    const Step steps[] = {
        {"next from model space", &ZvWindow::NextLayout, true, first},
        {"next skips a deleted layout", &ZvWindow::NextLayout, true, last},
        {"nothing after the last", &ZvWindow::NextLayout, false, last},
        {"previous skips it too", &ZvWindow::PrevLayout, true, first},
        {"previous reaches model space", &ZvWindow::PrevLayout, true, model},
        {"nothing before model space", &ZvWindow::PrevLayout, false, model},
        {"model space shown already", &ZvWindow::ShowModel, false, model},
        {"next again", &ZvWindow::NextLayout, true, first},
        {"model space from a layout", &ZvWindow::ShowModel, true, model},
    };
    for (const Step& s : steps) {
        EXPECT_EQ((wnd.get()->*s.command)(), s.result) << s.what;
        EXPECT_EQ(wnd->Block(), s.shown) << s.what;
    }
}

TEST_F(WndBlockPages, PageCommandsRefuseWhileAnOrdinaryBlockOrNothingIsShown)
{
    // A layout exists, so the refusals below cannot come from having nowhere to go.
    Layout();
    ZvDbBlock* ordinary = drw.Blocks().AddBlock(u"part");
    for (ZvDbBlock* shown : {ordinary, static_cast<ZvDbBlock*>(nullptr)}) {
        ASSERT_TRUE(wnd->SetBlock(shown, false));
        EXPECT_FALSE(wnd->NextLayout());
        EXPECT_FALSE(wnd->PrevLayout());
        EXPECT_FALSE(wnd->ShowModel());
        EXPECT_EQ(wnd->Block(), shown);
    }
}

TEST_F(WndBlockPages, ZoomSelectionShowsTheSelectionHalfAsLargeAgainAboutItsCentre)
{
    ZvDbLine* picked = Line(*model, {10, 10}, {40, 20});
    // This line is not selected. Zooming to the block's extents instead of the selection would
    // take it in and fail the rectangles below.
    Line(*model, {500, 500}, {900, 900});
    ASSERT_TRUE(wnd->SetBlock(model, false));
    const CGeRect before = wnd->View().visible;
    EXPECT_FALSE(wnd->ZoomSelection());
    // A refused zoom must leave the view exactly as it was, so the tolerance is zero.
    wndBlockExpectRect(wnd->View().visible, before, 0.0);

    ASSERT_TRUE(model->Selection().SetEntity(*picked, true));
    ASSERT_TRUE(wnd->ZoomSelection());
    // The selection spans 30 by 10. One and a half times that is 45 by 15 about (25, 15), so x
    // runs 25 ± 22.5 and y runs 15 ± 7.5.
    wndBlockExpectRect(wnd->View().requested, {2.5, 7.5, 47.5, 22.5});
    // The wider side fills the square view: 45 units across 500 pixels, centred on (25, 15).
    EXPECT_DOUBLE_EQ(wnd->View().pixelSize, 45.0 / kWndBlockTestSize);
    // The requested rectangle keeps its 45 by 15 shape, while the visible one is heightened to the
    // square window: 15 ± 22.5 gives -7.5 to 37.5.
    wndBlockExpectRect(wnd->View().visible, {2.5, -7.5, 47.5, 37.5});

    ASSERT_TRUE(wnd->SetBlock(nullptr, false));
    EXPECT_FALSE(wnd->ZoomSelection());
}

// Random selections: the view is centred on the selection and shows it half as large again on its
// wider side.
TEST_F(WndBlockPages, ZoomSelectionCentresAnySelectionWithRoomAroundIt)
{
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(4122);
    std::uniform_real_distribution<double> place(-5000.0, 5000.0);
    ASSERT_TRUE(wnd->SetBlock(model, false));
    for (int round = 0; round < 50; ++round) {
        // Only the selection is emptied. Lines of earlier rounds stay in model space, so later
        // rounds also check that unselected entities have no influence.
        model->Selection().Clear();
        CGeRect expected{};
        const int lines = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < lines; ++k) {
            ZvDbLine* line = Line(*model, {place(random), place(random)}, {place(random), place(random)});
            ASSERT_TRUE(model->Selection().SetEntity(*line, true));
            const CGeRect& e = line->Extents();
            // The first line's extents are taken whole. Joining them to the zeroed rectangle would
            // drag the origin into the expected box.
            expected = k == 0 ? e
                              : CGeRect{std::min(expected.left, e.left), std::min(expected.bottom, e.bottom),
                                        std::max(expected.right, e.right), std::max(expected.top, e.top)};
        }
        ASSERT_TRUE(wnd->ZoomSelection()) << round;
        const double width = expected.right - expected.left;
        const double height = expected.top - expected.bottom;
        // The tolerance grows with the selection, since rounding errors scale with the
        // coordinates; the added 1 keeps it above zero for a tiny selection.
        const double tolerance = 1e-9 * (1.0 + std::max(width, height));
        EXPECT_NEAR((wnd->View().visible.left + wnd->View().visible.right) / 2, (expected.left + expected.right) / 2,
                    tolerance);
        EXPECT_NEAR((wnd->View().visible.bottom + wnd->View().visible.top) / 2, (expected.bottom + expected.top) / 2,
                    tolerance);
        EXPECT_NEAR(wnd->View().pixelSize, 1.5 * std::max(width, height) / kWndBlockTestSize, tolerance) << round;
    }
}

} // namespace
