// Mapping points through lists of 2 x 3 affine transforms.
#include "engine/base/yqxmltran.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Checks yqApplyTransforms, which maps a point in place through a CYqList of CXmlTran items. The
// small makers below build plain Tr values, Fill turns them into list items, and each test
// compares the mapped point with numbers worked out by hand or by a second calculation. The last
// item of a list acts on the point first, so the order in the vectors matters.
constexpr double kDegree = 0.017453292519943295;

// The fields of one item; list items themselves cannot be copied.
struct Tr {
    int32_t type;
    // A point maps to x' = a*x + c*y + e and y' = b*x + d*y + f, so a and b form the first column
    // of the matrix, not its first row.
    double a, b, c, d, e, f;
};

Tr Translate(double tx, double ty) { return {CXmlTran::kTranslate, 1, 0, 0, 1, tx, ty}; }
Tr Scale(double s) { return {CXmlTran::kScale, s, 0, 0, s, 0, 0}; }
Tr Rotate(double degrees)
{
    const double t = degrees * kDegree;
    // A positive angle turns the x axis towards the y axis: 90 degrees take (1, 0) to (0, 1).
    return {CXmlTran::kRotate, std::cos(t), std::sin(t), -std::sin(t), std::cos(t), 0, 0};
}
Tr SkewX(double degrees)
{
    return {CXmlTran::kSkewX, 1, 0, std::tan(degrees * kDegree), 1, 0, 0};
}
Tr Matrix(double a, double b, double c, double d, double e, double f)
{
    return {CXmlTran::kMatrix, a, b, c, d, e, f};
}

void Fill(CYqList& list, const std::vector<Tr>& items)
{
    for (const Tr& t : items)
        EXPECT_NE(list.Append(std::make_unique<CXmlTran>(t.type, t.a, t.b, t.c, t.d, t.e, t.f)), nullptr);
}

struct Other : CYqObject {};

} // namespace

TEST(ApplyTransforms, ChainsActLastItemFirst)
{
    // In "translate then scale" the point (1, 1) is first doubled to (2, 2) and then moved to (12,
    // 22). In the matrix chain the second matrix takes (2, 1) to (1, 2), and the first gives 1 + 6
    // + 5 = 12 and 2 + 8 + 6 = 16.
    const struct {
        const char* what;
        std::vector<Tr> items;
        double x, y, expectedX, expectedY;
    } cases[] = {
        {"empty list", {}, 3, -4, 3, -4},
        {"translate", {Translate(10, 20)}, 1, 2, 11, 22},
        {"translate then scale", {Translate(10, 20), Scale(2)}, 1, 1, 12, 22},
        {"scale then translate", {Scale(2), Translate(10, 20)}, 1, 1, 22, 42},
        {"rotate a translated point", {Rotate(90), Translate(10, 0)}, 1, 0, 0, 11},
        {"translate a rotated point", {Translate(10, 0), Rotate(90)}, 1, 0, 10, 1},
        {"matrix", {Matrix(1, 2, 3, 4, 5, 6)}, 1, 1, 9, 12},
        {"matrix chain", {Matrix(1, 2, 3, 4, 5, 6), Matrix(0, 1, -1, 0, 2, 0)}, 2, 1, 12, 16},
        {"skew", {SkewX(45)}, 0, 2, 2, 2},
        {"rotations add up", {Rotate(30), Rotate(60)}, 2, 0, 0, 2},
    };
    for (const auto& c : cases) {
        CYqList list;
        Fill(list, c.items);
        double x = c.x, y = c.y;
        yqApplyTransforms(list, x, y);
        // A tolerance is needed because the cosine of 90 degrees does not come out as exactly
        // zero.
        EXPECT_NEAR(x, c.expectedX, 1e-12) << c.what;
        EXPECT_NEAR(y, c.expectedY, 1e-12) << c.what;
    }
}

TEST(ApplyTransforms, ComposedMatrixAgreesWithMappingItemByItem)
{
    const std::vector<Tr> items = {Translate(-3.5, 7), Rotate(37), Scale(0.25),
                                         SkewX(-20), Matrix(1.5, -0.5, 0.75, 2, -1, 4)};
    CYqList list;
    Fill(list, items);
    for (double px : {-10.0, 0.0, 3.25}) {
        for (double py : {-2.0, 0.5, 8.0}) {
            double x = px, y = py;
            yqApplyTransforms(list, x, y);
            double ex = px, ey = py;
            // Walks backwards to match the order in which the list acts.
            for (auto t = items.rbegin(); t != items.rend(); ++t) {
                // The new x is held back, because the line for y still needs the old one.
                const double nx = t->a * ex + t->c * ey + t->e;
                ey = t->b * ex + t->d * ey + t->f;
                ex = nx;
            }
            EXPECT_NEAR(x, ex, 1e-9);
            EXPECT_NEAR(y, ey, 1e-9);
        }
    }
}

TEST(ApplyTransforms, ItemsOfOtherClassesArePassedOver)
{
    CYqList list;
    // Foreign objects stand at both ends, so neither the first nor the last item can be taken for
    // a transform unchecked.
    EXPECT_NE(list.Append(std::make_unique<Other>()), nullptr);
    Fill(list, {Translate(1, 2)});
    EXPECT_NE(list.Append(std::make_unique<Other>()), nullptr);
    double x = 0, y = 0;
    yqApplyTransforms(list, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
}
