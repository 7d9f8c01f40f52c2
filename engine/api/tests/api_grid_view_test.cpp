// A correction grid shown over a window: attached with its mode and colours, taken away by a
// refused mode, by a null grid and by the grid's deletion, never left pointing at a freed grid.
#include "api_window_test_support.h"

#include "engine/runtime/api_state.h"

namespace {

// Each test gets its own grid, made after the base fixture is built and before the constructor
// body sets it.
class ApiGridView : public ApiWindowFixture {
protected:
    ApiGridView() { EXPECT_EQ(zvGridSet(grid, 0, 0, 40, 30, 4, 3), 1); }
    // Deletes whatever handle the member holds at the end, so a test that deletes the grid itself
    // must put a new one here.
    ~ApiGridView() override { zvGridDelete(grid); }

    ZVHANDLE grid = zvGridCreate();
};

TEST_F(ApiGridView, AGridIsShownWithItsModeAndColoursAndTakenAwayByEveryDetachingCall)
{
    ASSERT_EQ(zvGridSetView(grid, 2, window, 0x0000FF, 0x00FF00), 1);
    ASSERT_NE(Window().nodeGrid, nullptr);
    EXPECT_EQ(Window().nodeGridMode, 2);
    EXPECT_EQ(Window().nodeGridLine, 0x0000FFu);
    EXPECT_EQ(Window().nodeGridNode, 0x00FF00u);

    // Mode 0 returns 0, yet the view shown in mode 2 just before is gone afterwards.
    EXPECT_EQ(zvGridSetView(grid, 0, window, 0, 0), 0) << "the export takes only modes above 0";
    EXPECT_EQ(Window().nodeGrid, nullptr) << "a refused mode still detaches what was shown";
    EXPECT_EQ(Window().nodeGridMode, 0);

    ASSERT_EQ(zvGridSetView(grid, 1, window, 0, 0), 1);
    // Grid handle 0 also detaches but counts as success, returning 1 where the refused mode
    // returned 0.
    EXPECT_EQ(zvGridSetView(0, 1, window, 0, 0), 1) << "no grid detaches";
    EXPECT_EQ(Window().nodeGrid, nullptr);

    ASSERT_EQ(zvGridSetView(grid, 3, window, 0, 0), 1);
    ASSERT_EQ(zvGridDelete(grid), 1);
    EXPECT_EQ(Window().nodeGrid, nullptr) << "a deleted grid leaves every window that showed it";
    EXPECT_EQ(Window().nodeGridMode, 0);
    EXPECT_EQ(zvGridSetView(grid, 1, window, 0, 0), 0) << "a deleted grid's handle is refused";
    EXPECT_EQ(Window().nodeGrid, nullptr);
    // The member still holds the deleted handle; a new grid gives the destructor a live one.
    grid = zvGridCreate();
}

TEST_F(ApiGridView, ABadWindowOrGridHandleIsRefusedWithoutTouchingTheWindow)
{
    // Null, then two live handles of the wrong kind.
    for (const ZVHANDLE bad : {ZVHANDLE{0}, drawing, grid}) {
        // Cleared on each pass, so an error left by the previous handle cannot satisfy the check.
        apiState().errorCode = 0;
        EXPECT_EQ(zvGridSetView(grid, 1, bad, 0, 0), 0);
        EXPECT_EQ(apiState().errorCode, CAD_ERR_OBJTYPE);
    }
    EXPECT_EQ(zvGridSetView(drawing, 1, window, 0, 0), 0) << "a drawing is no grid";
    EXPECT_EQ(Window().nodeGrid, nullptr);
}

}  // namespace
