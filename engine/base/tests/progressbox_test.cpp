// The progress box's range, counting, percentage, cancel flag, size and paint plan.
#include "engine/base/progressbox.h"
#include "engine/base/progressviews.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives a progress box through opening, ranges, steps, texts, presses and closing, and checks
// both its numbers and what it paints. The box owns a recording view, and the fixture keeps a
// reference to that same object, so each paint can be read back as a frame with its label, text
// and position. A test opens the box before it steps, because a closed box ignores steps, and sets
// the range before counting, because that puts the position back to the start. Tests of the layout
// use a box without a view and ask Plan for the rectangles of a given client size.
struct ProgressFixture : ::testing::Test {
    ProgressFixture() : box(std::make_unique<RecordingProgressView>()), view(static_cast<RecordingProgressView&>(box.View()))
    {
    }

    void Open() { ASSERT_TRUE(box.Create(90, 300, nullptr, u"Work")); }

    // Earlier frames, such as the one Create paints, are dropped first. A step that paints nothing
    // adds no label, so the result can be shorter than the number of steps.
    std::vector<std::u16string> LabelsOfSteps(int steps)
    {
        view.frames.clear();
        for (int i = 0; i < steps; ++i)
            box.Step();
        std::vector<std::u16string> labels;
        for (const ProgressFrame& f : view.frames)
            labels.push_back(f.label);
        return labels;
    }

    // Must stay declared before view: members are initialised in declaration order, and view is
    // bound to what box.View() returns.
    ProgressBox box;
    RecordingProgressView& view;
};

} // namespace

// The span counts both bounds, so 0..9 has 10 values, and the full 32-bit range has 4294967296,
// which needs 64 bits. Equal bounds switch to counter mode over a 0..1 range, and only a positive
// b becomes the step.
TEST(ProgressBox, SetRangeChoosesBoundsSpanAndMode)
{
    struct Case {
        int32_t a, b;
        int32_t low, high;
        int64_t span;
        bool counter;
        int32_t step;
    };
    const Case cases[] = {
        {0, 9, 0, 9, 10, false, 1},
        {10, 0, 0, 10, 11, false, 1},      // the smaller bound is the start
        {-5, 4, -5, 4, 10, false, 1},
        {7, 8, 7, 8, 2, false, 1},
        {5, 5, 0, 1, 2, true, 5},          // equal bounds count in steps of b
        {0, 0, 0, 1, 2, true, 1},          // a step of 0 keeps the step 1
        {-3, -3, 0, 1, 2, true, 1},
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
         std::numeric_limits<int32_t>::max(), 4294967296LL, false, 1},
    };
    for (const Case& c : cases) {
        ProgressBox box;
        ASSERT_TRUE(box.Create(0, 0, nullptr, u""));
        box.SetRange(c.a, c.b);
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        EXPECT_EQ(box.Low(), c.low);
        EXPECT_EQ(box.High(), c.high);
        EXPECT_EQ(box.Span(), c.span);
        EXPECT_EQ(box.CounterMode(), c.counter);
        EXPECT_EQ(box.StepValue(), c.step);
        EXPECT_EQ(box.Position(), c.low);
        EXPECT_EQ(box.Percent(), 0u);
    }
}

TEST_F(ProgressFixture, TenValuesShowTenPercentSteps)
{
    Open();
    box.SetRange(0, 9);
    EXPECT_EQ(LabelsOfSteps(10), (std::vector<std::u16string>{u"10%", u"20%", u"30%", u"40%", u"50%", u"60%",
                                                               u"70%", u"80%", u"90%", u"100%"}));
    // The position starts at the low bound and each step adds one, so ten steps from 0 end one
    // past the high bound of 9.
    EXPECT_EQ(box.Position(), 10);
}

TEST_F(ProgressFixture, PercentRoundsHalfUpAndRepaintsOnlyWhenItGrows)
{
    Open();
    box.SetRange(0, 6); // seven values: 14.29, 28.57, 42.86, 57.14, 71.43, 85.71, 100
    EXPECT_EQ(LabelsOfSteps(7),
              (std::vector<std::u16string>{u"14%", u"29%", u"43%", u"57%", u"71%", u"86%", u"100%"}));

    box.SetRange(1, 1000);
    view.frames.clear();
    int repaints = 0;
    for (int i = 0; i < 1000; ++i)
        repaints += box.Step() ? 1 : 0;
    // A thousand steps cross each whole percentage from 1 to 100 once, and only those steps
    // repaint.
    EXPECT_EQ(repaints, 100);
    EXPECT_EQ(static_cast<int>(view.frames.size()), 100);
    EXPECT_EQ(view.frames.front().label, u"1%"); // 5 of 1000 is the first to round to 1 %
    // Five steps from the start at 1 lead to position 6, and 5 of 1000 is 0.5 %, which rounds up.
    EXPECT_EQ(view.frames.front().position, 6);
}

TEST_F(ProgressFixture, CounterModeShowsStepTimesPositionOnEveryStep)
{
    Open();
    box.SetRange(5, 5);
    // The label is the step value times the position, here 5 x 1, 5 x 2 and 5 x 3, with no percent
    // sign.
    EXPECT_EQ(LabelsOfSteps(3), (std::vector<std::u16string>{u"5", u"10", u"15"}));
}

TEST_F(ProgressFixture, CounterProductIsSixtyFourBit)
{
    Open();
    box.SetRange(1000000, 1000000);
    // The step moves the position to 1000000, and 1000000 x 1000000 does not fit in 32 bits.
    box.SetPosition(999999);
    EXPECT_TRUE(box.Step());
    EXPECT_EQ(view.frames.back().label, u"1000000000000");
}

TEST_F(ProgressFixture, SteppingPastTheEndKeepsGrowingWithAFullBar)
{
    Open();
    box.SetRange(0, 9);
    LabelsOfSteps(10);
    // The percentage is not capped at 100: 11 of 10 values give 110. Only the bar stops, 12 pixels
    // from the right edge of the client area.
    EXPECT_EQ(LabelsOfSteps(2), (std::vector<std::u16string>{u"110%", u"120%"}));
    const ProgressPaintPlan plan = box.Plan(284, 52);
    ASSERT_TRUE(plan.hasBar);
    EXPECT_EQ(plan.bar.right, 284 - 12);
}

TEST_F(ProgressFixture, AbsolutePositionIsStoredLessOneThenStepped)
{
    Open();
    box.SetRange(0, 10);
    // Step adds one before it works out the percentage, so a caller that wants to show position 5
    // stores 4.
    box.SetPosition(5 - 1);
    EXPECT_TRUE(box.Step());
    EXPECT_EQ(box.Position(), 5);
    EXPECT_EQ(box.Percent(), 45u); // 5 of 11 values
    // Position 2 would be 18 %, below the 45 already shown, so nothing is painted and the stored
    // percentage stays.
    box.SetPosition(2 - 1);
    EXPECT_FALSE(box.Step()) << "a smaller percentage is not painted";
    EXPECT_EQ(box.Percent(), 45u);
}

TEST_F(ProgressFixture, HugeRangesAndPositionsNeitherOverflowNorGoNegative)
{
    Open();
    box.SetRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    // The position is already the largest 32-bit value, so the step must leave it there instead of
    // wrapping to a negative one.
    box.SetPosition(std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(box.Step());
    EXPECT_EQ(box.Position(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(box.Label(), u"100%");

    box.SetRange(0, 1);
    // Half of 2147483647 as a percentage is far beyond 32 bits, so the label stops at the largest
    // signed value.
    box.SetPosition(std::numeric_limits<int32_t>::max() - 1);
    EXPECT_TRUE(box.Step());
    EXPECT_EQ(box.Label(), u"2147483647%");
    box.SetPosition(std::numeric_limits<int32_t>::min());
    EXPECT_FALSE(box.Step()) << "a position far below the start paints nothing";
}

TEST_F(ProgressFixture, StepAndPaintOfAClosedBoxDoNothing)
{
    // The box was never opened. It still accepts a range, but Step must not move the position.
    box.SetRange(0, 9);
    EXPECT_FALSE(box.Step());
    EXPECT_EQ(box.Position(), 0);
    box.Paint();
    EXPECT_TRUE(view.frames.empty());
}

TEST_F(ProgressFixture, CreateKeepsTheSizeWithinItsBounds)
{
    // Height comes before width, as in Create. Heights are held to 50..500 and widths to
    // 150..1000, negative and extreme values included.
    struct Case {
        int32_t height, width, wantHeight, wantWidth;
    };
    const Case cases[] = {
        {600, 100, 500, 150}, {10, 5000, 50, 1000}, {90, 300, 90, 300}, {-1, -1, 50, 150},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 500, 150},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(box.Create(c.height, c.width, nullptr, u"Size"));
        EXPECT_EQ(view.openHeight, c.wantHeight);
        EXPECT_EQ(view.openWidth, c.wantWidth);
        EXPECT_EQ(box.Height(), c.wantHeight);
        EXPECT_EQ(box.Width(), c.wantWidth);
        // Closing in each round is required, since Create refuses a box that is still open.
        EXPECT_TRUE(box.Close());
    }
}

TEST_F(ProgressFixture, SecondCreateWhileOpenIsRefusedAndKeepsTheBox)
{
    int owner = 0;
    ASSERT_TRUE(box.Create(90, 300, &owner, u"First"));
    box.SetRange(0, 9);
    box.Step();
    box.SetText(u"Reading");
    // The refusal has to come before anything is changed: the window, caption, owner, size,
    // position and text all stay those of the first call.
    EXPECT_FALSE(box.Create(200, 600, nullptr, u"Second"));
    EXPECT_EQ(view.opened, 1);
    EXPECT_EQ(view.lastCaption, u"First");
    EXPECT_EQ(view.lastOwner, &owner);
    EXPECT_EQ(box.Width(), 300);
    EXPECT_EQ(box.Position(), 1);
    EXPECT_EQ(box.Text(), u"Reading");
}

TEST_F(ProgressFixture, CreatePaintsAndAFailedWindowLeavesTheBoxClosed)
{
    Open();
    EXPECT_EQ(view.frames.size(), 1u);
    EXPECT_TRUE(box.Close());

    // The view now fails to open its window. The box must report that and stay closed, so the
    // later step does nothing.
    view.refuseOpen = true;
    EXPECT_FALSE(box.Create(90, 300, nullptr, u"Work"));
    EXPECT_FALSE(box.IsOpen());
    EXPECT_FALSE(box.Step());
}

TEST_F(ProgressFixture, CloseEmptiesTheTextAndOnlyAnswersTrueOnce)
{
    Open();
    box.SetText(u"Saving");
    EXPECT_TRUE(box.Close());
    EXPECT_TRUE(box.Text().empty());
    // The second call finds the box closed and must not reach the view again, which the count of
    // one confirms.
    EXPECT_FALSE(box.Close());
    EXPECT_EQ(view.closed, 1);
}

TEST_F(ProgressFixture, TextIsCutToEightyUnitsWithoutSplittingAPair)
{
    box.SetText(std::u16string(100, u'a'));
    EXPECT_EQ(box.Text().size(), 80u);

    // The first emoji takes units 80 and 81. A plain cut at 80 would leave half of its surrogate
    // pair, so the whole pair goes and 79 units remain.
    std::u16string pairs = std::u16string(79, u'a') + u"\U0001F600\U0001F600";
    box.SetText(pairs);
    EXPECT_EQ(box.Text(), std::u16string(79, u'a'));

    box.SetText(u"Short");
    EXPECT_EQ(box.Text(), u"Short");
}

TEST_F(ProgressFixture, PaintShowsTheTextSetBeforeIt)
{
    Open();
    box.SetText(u"Loading drawing");
    box.Paint();
    // The last frame is the one to look at, because Create painted an earlier one before the text
    // was set.
    EXPECT_EQ(view.frames.back().text, u"Loading drawing");
}

TEST_F(ProgressFixture, PressInTheCornerCancelsAndOnlyReopeningClearsIt)
{
    Open();
    // These three presses each miss the cancel square by one pixel, while 9, 1 below lies on its
    // corner and counts.
    view.Press(0, 5);
    view.Press(10, 5);
    view.Press(5, 10);
    EXPECT_FALSE(box.Cancelled());
    view.Press(9, 1);
    EXPECT_TRUE(box.Cancelled());

    // Neither a new range, a step nor closing clears the flag. Only the next successful Create
    // does, so a caller can still ask after the work has ended.
    box.SetRange(0, 5);
    box.Step();
    EXPECT_TRUE(box.Cancelled());
    box.Close();
    EXPECT_TRUE(box.Cancelled()) << "callers read the flag after the box is gone";
    Open();
    EXPECT_FALSE(box.Cancelled());
}

TEST(ProgressBox, CancelSquareIsOneToNineOnBothAxes)
{
    // The sweep runs two pixels past the square on each side, so an edge that is off by one in
    // either direction shows.
    for (int32_t y = -1; y <= 11; ++y)
        for (int32_t x = -1; x <= 11; ++x)
            EXPECT_EQ(ProgressBox::IsCancelPoint(x, y), x >= 1 && x <= 9 && y >= 1 && y <= 9) << x << "," << y;
}

TEST(ProgressBox, PlacementCentresOnTheOwnerHalvingDownwards)
{
    // The offset is (owner size - box size + 1) / 2, rounded down: (400 - 150 + 1) / 2 gives 125,
    // and 100 + 125 is 225.
    EXPECT_EQ(ProgressBox::Placement({100, 50, 500, 350}, 150, 50), (YqPixelPoint{225, 175}));
    EXPECT_EQ(ProgressBox::Placement({0, 0, 301, 101}, 150, 50), (YqPixelPoint{76, 26}));
    // A box larger than its owner: (100 - 150 + 1) / 2 rounds to -25, not -24.
    EXPECT_EQ(ProgressBox::Placement({0, 0, 100, 20}, 150, 50), (YqPixelPoint{-25, -15}));
    // The owner ends at the largest coordinate. Its width of 10 gives (10 - 150 + 1) / 2 = -70, so
    // x is big - 10 - 70.
    const int32_t big = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(ProgressBox::Placement({big - 10, 0, big, 10}, 150, 50).x, big - 80);
}

TEST(ProgressBox, PlanPlacesTextFrameBarAndLabel)
{
    ProgressBox box;
    ASSERT_TRUE(box.Create(90, 300, nullptr, u""));
    // A range of 100 values makes each step worth exactly one percent, so 50 steps show 50 %.
    box.SetRange(0, 99);
    for (int i = 0; i < 50; ++i)
        box.Step();
    const ProgressPaintPlan plan = box.Plan(200, 60);
    EXPECT_EQ(plan.textAnchor, (YqPixelPoint{100, 8}));
    EXPECT_EQ(plan.frame, (YqPixelRect{10, 28, 190, 50}));
    ASSERT_TRUE(plan.hasBar);
    // The bar lies two pixels inside the frame on the left, top and bottom. Its right edge grows
    // with the percentage.
    EXPECT_EQ(plan.bar, (YqPixelRect{12, 30, 101, 48})); // trunc(177 * 0.5 + 0.5) + 12
    EXPECT_EQ(plan.labelAnchor, (YqPixelPoint{100, 45}));
    EXPECT_EQ(plan.label, u"50%");
}

TEST(ProgressBox, BarRightEdgeRoundsBelowNinetyNineAndFillsFrom)
{
    // At 98 % the width is trunc(173.46 + 0.5) = 173, which ends at 185. From 99 % on the formula
    // is left and the bar ends at 200 - 12 = 188.
    struct Case {
        int steps;
        int32_t right;
    };
    // Client width 200: the bar runs over 177 pixels from x 12.
    const Case cases[] = {{1, 14}, {2, 16}, {98, 185}, {99, 188}, {100, 188}};
    for (const Case& c : cases) {
        ProgressBox box;
        ASSERT_TRUE(box.Create(90, 300, nullptr, u""));
        box.SetRange(0, 99);
        for (int i = 0; i < c.steps; ++i)
            box.Step();
        const ProgressPaintPlan plan = box.Plan(200, 60);
        ASSERT_TRUE(plan.hasBar);
        EXPECT_EQ(plan.bar.right, c.right) << c.steps << " %";
    }
}

TEST(ProgressBox, NoBarAtZeroPercentNorInCounterMode)
{
    ProgressBox box;
    ASSERT_TRUE(box.Create(90, 300, nullptr, u""));
    box.SetRange(0, 9);
    EXPECT_FALSE(box.Plan(200, 60).hasBar);
    EXPECT_EQ(box.Plan(200, 60).label, u"0%");
    // Equal bounds start counter mode, where there is no total to measure against, so even after a
    // step only the number is shown.
    box.SetRange(3, 3);
    box.Step();
    EXPECT_FALSE(box.Plan(200, 60).hasBar);
    EXPECT_EQ(box.Plan(200, 60).label, u"3");
}

TEST(ProgressBox, HeadlessBoxCountsWithoutAWindow)
{
    // Without a view of its own the box still opens, counts and closes as usual. Only its window
    // handle is null.
    ProgressBox box;
    ASSERT_TRUE(box.Create(90, 300, nullptr, u"Headless"));
    EXPECT_EQ(box.Window(), nullptr);
    box.SetRange(0, 3);
    EXPECT_TRUE(box.Step());
    EXPECT_EQ(box.Percent(), 25u);
    EXPECT_TRUE(box.Close());
    EXPECT_FALSE(box.Step());
}
