/*
 * Checks that geRectUnion widens its second argument in place until it covers the first too, for
 * disjoint, crossing and nested pairs; comparison is exact because each expected side equals an
 * input side.
 */
#include "engine/geometry/ge_rect.h"

#include <gtest/gtest.h>

TEST(GeRectUnion, GrowsTheSecondRectangleToCoverTheFirst)
{
    struct Case {
        CGeRect a;
        CGeRect b;
        CGeRect expected;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, {2, 2, 3, 3}, {0, 0, 3, 3}},
        {{-5, 1, 5, 2}, {0, 0, 1, 1}, {-5, 0, 5, 2}},
        {{1, 1, 2, 2}, {0, 0, 10, 10}, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        CGeRect b = c.b;
        geRectUnion(c.a, b);
        EXPECT_EQ(b.left, c.expected.left);
        EXPECT_EQ(b.bottom, c.expected.bottom);
        EXPECT_EQ(b.right, c.expected.right);
        EXPECT_EQ(b.top, c.expected.top);
    }
}
