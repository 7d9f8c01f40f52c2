// The host's grips of a window through the interface: added with the kinds 0 to 6 only, moved
// by owner and index, emptied; a handle that is no window is refused.
#include "api_window_test_support.h"

#include "engine/database/db_grip.h"

#include <cmath>

namespace {

class ApiGrips : public ApiWindowFixture {};

TEST_F(ApiGrips, AddSetAndClear)
{
    EXPECT_EQ(zvGripAdd(window, 77, 0, 7, 1, 1, 0, 0, 0), 0) << "kind 7 is not the host's";
    EXPECT_EQ(zvGripAdd(window, 77, 0, -1, 1, 1, 0, 0, 0), 0);
    ASSERT_EQ(zvGripAdd(window, 77, 0, CAD_GRIP_ARCRAD, 10, 10, 2.0, 10, 0), 1);
    ASSERT_EQ(zvGripAdd(window, 77, 1, CAD_GRIP_POINT, 20, 20, 0.25, 0, 0), 1);
    EXPECT_EQ(Window().gripCount, 2);
    const auto* radius = static_cast<const ZvGrip*>(Window().grips.First());
    EXPECT_EQ(radius->hostOwner, 77u);
    EXPECT_DOUBLE_EQ(radius->angle, std::atan2(10.0, 0.0)) << "from the base to the point";

    ASSERT_EQ(zvGripSet(window, 77, 1, 30, 40, 0.5, 0, 0), 1);
    const ZvGrip* point = radius->NextGrip();
    EXPECT_EQ(point->position, (CGePoint{30, 40}));
    EXPECT_DOUBLE_EQ(point->angle, 0.5);
    EXPECT_EQ(zvGripSet(window, 77, 5, 30, 40, 0.5, 0, 0), 0) << "no grip of that index";
    EXPECT_EQ(zvGripSet(window, 78, 1, 30, 40, 0.5, 0, 0), 0) << "no grip of that owner";

    EXPECT_EQ(zvGripClear(window), 1);
    EXPECT_EQ(Window().gripCount, 0);
    EXPECT_TRUE(Window().grips.Empty());
    EXPECT_EQ(zvGripClear(window + 1000), 0);
    EXPECT_EQ(zvGripAdd(0, 77, 0, 0, 1, 1, 0, 0, 0), 0);
}

} // namespace
