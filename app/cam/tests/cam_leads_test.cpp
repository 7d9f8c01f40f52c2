// Leads of contours in the scrap: a square hole started at its corner, round holes from large to
// too small for any lead, a part's outline and an open cut, each checked against the contour's own
// geometry (inside the hole or outside the part, clear of it by the kerf radius and margin).
#include "app/cam/cam_leads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<KsLeadCut> Square(double x0, double y0, double x1, double y1, bool cw)
{
    std::vector<KsLeadPoint> corners{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    if (!cw) corners = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
    std::vector<KsLeadCut> cuts;
    for (size_t i = 0; i < corners.size(); ++i) cuts.push_back({corners[i], corners[(i + 1) % 4], {}, 0});
    return cuts;
}

std::vector<KsLeadCut> Circle(double cx, double cy, double r, bool cw)
{
    return {{{cx + r, cy}, {cx + r, cy}, {cx, cy}, cw ? -2 * kPi : 2 * kPi}};
}

double DistanceToSquare(KsLeadPoint p, double x0, double y0, double x1, double y1)
{
    const bool inside = p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1;
    if (inside) return std::min({p.x - x0, x1 - p.x, p.y - y0, y1 - p.y});
    const double dx = std::max({x0 - p.x, 0.0, p.x - x1}), dy = std::max({y0 - p.y, 0.0, p.y - y1});
    return std::hypot(dx, dy);
}

TEST(CamLeads, TheAreaTellsWhichWayAContourRuns)
{
    EXPECT_NEAR(camContourArea(Square(0, 0, 10, 20, false)), 200, 1e-9);
    EXPECT_NEAR(camContourArea(Square(0, 0, 10, 20, true)), -200, 1e-9);
    EXPECT_NEAR(camContourArea(Circle(5, 5, 2, false)), 4 * kPi, 1e-9);
    EXPECT_NEAR(camContourArea(Circle(5, 5, 2, true)), -4 * kPi, 1e-9);
    // A half disc: an arc counter-clockwise from (1,0) to (-1,0) about the origin, closed by its chord.
    const std::vector<KsLeadCut> half{{{1, 0}, {-1, 0}, {0, 0}, kPi}};
    EXPECT_NEAR(camContourArea(half), kPi / 2, 1e-9);
}

TEST(CamLeads, ASquareHoleStartedAtItsCornerIsLedIntoAlongTheBisector)
{
    const KsLeadRequest request{3, 0.75, KsScrapSide::inside, true};
    const KsLeads leads = camFindLeads(Square(30, 30, 50, 50, true), request);
    ASSERT_TRUE(leads.found);
    EXPECT_FALSE(leads.shortened);
    for (const KsLeadPoint p : {leads.in, leads.out}) {
        EXPECT_TRUE(p.x > 30 && p.x < 50 && p.y > 30 && p.y < 50) << p.x << "," << p.y;
        EXPECT_GE(DistanceToSquare(p, 30, 30, 50, 50), camLeadClearance(request) - 1e-9);
    }
    EXPECT_NEAR(leads.in.x, 30 + 3 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(leads.in.y, 50 - 3 / std::sqrt(2.0), 1e-9);
}

// A lead-out ends with the compensation still on, the tool beside its end by the kerf radius: a
// hole of radius 1.2 takes a lead-in from its centre but no lead-out, and is not led into.
TEST(CamLeads, ARoundHoleGetsAShorterLeadOrOneFromItsCentreOrNoneWhenTooSmall)
{
    struct Case {
        double r;
        bool found;
    };
    const KsLeadRequest request{3, 0.75, KsScrapSide::inside, true};
    for (const Case c : {Case{6, true}, Case{2.5, true}, Case{2, true}, Case{1.2, false}, Case{0.5, false}}) {
        SCOPED_TRACE(c.r);
        const KsLeads leads = camFindLeads(Circle(10, 10, c.r, true), request);
        EXPECT_EQ(leads.found, c.found);
        if (!leads.found) continue;
        for (const KsLeadPoint p : {leads.in, leads.out})
            EXPECT_GE(c.r - std::hypot(p.x - 10, p.y - 10), camLeadClearance(request) - 1e-9);
    }
}

TEST(CamLeads, APartsOutlineIsLedIntoFromOutside)
{
    const KsLeadRequest request{3, 0.75, KsScrapSide::outside, true};
    for (const bool cw : {true, false}) {
        const KsLeads leads = camFindLeads(Square(0, 0, 100, 70, cw), request);
        ASSERT_TRUE(leads.found);
        for (const KsLeadPoint p : {leads.in, leads.out}) {
            EXPECT_FALSE(p.x > 0 && p.x < 100 && p.y > 0 && p.y < 70) << p.x << "," << p.y;
            EXPECT_GE(DistanceToSquare(p, 0, 0, 100, 70), camLeadClearance(request) - 1e-9);
        }
    }
}

TEST(CamLeads, AnOpenCutIsLedIntoFromTheSideItsKerfGoes)
{
    const std::vector<KsLeadCut> cut{{{0, 0}, {10, 0}, {}, 0}};
    for (const auto side : {KsScrapSide::left, KsScrapSide::right}) {
        const KsLeads leads = camFindLeads(cut, {3, 0.75, side, false});
        ASSERT_TRUE(leads.found);
        const double sign = side == KsScrapSide::left ? 1 : -1;
        EXPECT_GT(leads.in.y * sign, 0);
        EXPECT_GT(leads.out.y * sign, 0);
        EXPECT_LT(leads.in.x, 0);
        EXPECT_GT(leads.out.x, 10);
    }
}

} // namespace
