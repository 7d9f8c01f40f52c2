// The rulers: their major step by pixel size, labels, minor ticks and dots at their thresholds,
// where the marks lie in a window with border, scroll bar and tab strip, far-off views, the
// painting, the corner cursor and the switch with its event.
#include "engine/window/tests/wnd_window_test_support.h"

#include "engine/base/base_state.h"
#include "engine/base/yqkeep.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_layout.h"
#include "engine/window/wnd_rulers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The reference is the first value, so that value lies on the base pixel; direction and base keep
// the defaults of the type unless a test sets them afterwards.
WndRulerAxis rulerTestAxis(double first, double last, double pixelSize, int32_t length)
{
    WndRulerAxis axis;
    axis.first = first;
    axis.last = last;
    axis.pixelSize = pixelSize;
    axis.reference = first;
    axis.length = length;
    return axis;
}

// A mark matches when the emptiness of its label differs from the flag: with labelled true an
// empty label is passed over, with false a filled one is. A test can therefore assert that a kind
// is present in exactly one of the two states.
size_t rulerTestCount(const std::vector<WndRulerMark>& marks, WndRulerMarkKind kind, bool labelled)
{
    return static_cast<size_t>(std::count_if(marks.begin(), marks.end(), [&](const WndRulerMark& m) {
        return m.kind == kind && m.label.empty() != labelled;
    }));
}

} // namespace

// The step grows tenfold from 0.001 until step divided by pixel size reaches 80, the limit
// included: 1 / 0.0125 is 80 and stays at 1, while 0.01251 gives 79.9 and goes on to 10. The
// largest step is 10000, so a pixel size above 125 answers 0, as do zero, a negative size,
// infinity and not-a-number.
TEST(WndRulers, TheMajorStepIsTheFirstPowerOfTenFromAThousandthThatSpansEightyPixels)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double pixelSize;
        double step;
    } cases[] = {
        {0.0001, 0.01},  {1e-9, 0.001},  {0.001, 0.1},    {0.0125, 1.0}, {0.01251, 10.0},
        {1.0, 100.0},    {12.5, 1000.0}, {125.0, 10000.0}, {125.01, 0.0}, {200.0, 0.0},
        {0.0, 0.0},      {-1.0, 0.0},    {nan, 0.0},       {inf, 0.0},
    };
    // The steps are compared exactly, without a tolerance, so a step computed by another route
    // must still land on the same double as the literal.
    for (const auto& c : cases)
        EXPECT_EQ(wndRulerMajorStep(c.pixelSize), c.step) << c.pixelSize;
}

// Values are rounded at the third decimal, as 12.3456 becomes 12.346. Zeros go only behind the
// point: 1000 and -20 keep theirs.
TEST(WndRulers, LabelsKeepThreeDecimalsWithoutTrailingZerosOrPoint)
{
    const struct {
        double value;
        std::u16string text;
    } cases[] = {
        {2.5, u"2.5"}, {3.0, u"3"}, {0.125, u"0.125"}, {-1.5, u"-1.5"}, {1000.0, u"1000"}, {12.3456, u"12.346"},
        {0.01, u"0.01"}, {-20.0, u"-20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wndRulerLabel(c.value), c.text) << c.value;
}

TEST(WndRulers, MinorLabelsAndDotsAppearAtTheirThresholds)
{
    // The major step is 1 in each case, so a minor step spans 0.1 / pixel size pixels.
    const struct {
        double pixelSize;
        bool minorLabels;
        bool fifthLabels;
        bool dots;
    } cases[] = {
        {0.0125, false, false, false}, // 8 pixels a minor step
        {0.009, false, true, false},   // 11.1
        {0.0035, true, true, false},   // 28.6
        {0.002, true, true, true},     // 50
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixelSize);
        // The figures for the minor step hold only while the major step is 1, so another step ends
        // the test before the counts are read.
        ASSERT_EQ(wndRulerMajorStep(c.pixelSize), 1.0);
        // The length of 2000 pixels is more than the view needs at these pixel sizes (3 / 0.002 is
        // 1500), so it is the last value, not the length, that ends the marks after the major at
        // 4.
        const std::vector<WndRulerMark> marks = wndRulerMarks(rulerTestAxis(0.5, 3.5, c.pixelSize, 2000));
        const size_t majors = rulerTestCount(marks, WndRulerMarkKind::Major, true);
        // Majors at 0, 1, 2, 3, 4: the one before the first value and the one past the last.
        ASSERT_EQ(majors, 5u);
        EXPECT_EQ(rulerTestCount(marks, WndRulerMarkKind::Major, false), 0u);
        const size_t intervals = majors - 1;
        // Four intervals give 32 minors. Counting in the expected label state also catches wrong
        // labels, since minors in the other state would be missing from the sum.
        EXPECT_EQ(rulerTestCount(marks, WndRulerMarkKind::Minor, c.minorLabels), intervals * 8);
        EXPECT_EQ(rulerTestCount(marks, WndRulerMarkKind::Fifth, c.fifthLabels), intervals);
        // Ten minor steps of nine dots make 90 an interval, 360 in all, and none of them has a
        // label.
        EXPECT_EQ(rulerTestCount(marks, WndRulerMarkKind::Dot, false), c.dots ? intervals * 90 : 0u);
    }
}

TEST(WndRulers, MarksLieWhereTheAxisPutsThemAndDotsFollowTheirTickOnScreen)
{
    // A pixel size of 0.002: majors every 500 pixels, minors every 50, dots every 5.
    for (const int32_t direction : {1, -1}) {
        SCOPED_TRACE(direction);
        WndRulerAxis axis = rulerTestAxis(0.0, 2.0, 0.002, 1000);
        axis.direction = direction;
        axis.reference = direction > 0 ? 0.0 : 2.0;
        // A base other than zero shows that the offset is added after rounding and is not lost in
        // either direction.
        axis.base = 7;
        // The value 0.5 on the top ruler gives trunc(250 + 0.5) + 7 = 257. Truncation goes toward
        // zero, so a distance of -500 before the reference would give -499 and not -500; a floor
        // in its place would shift such marks by a pixel.
        for (const WndRulerMark& m : wndRulerMarks(axis))
            EXPECT_EQ(m.pos, 7 + static_cast<int32_t>(std::trunc(direction * (m.value - axis.reference) / 0.002 + 0.5)));
        // The dots after the tick at 0.5 (pixel 250 from the reference) lie at 5, 10, ... 45 pixels
        // further on screen: toward larger values on the top ruler, smaller on the left one.
        const std::vector<WndRulerMark> marks = wndRulerMarks(axis);
        // This is pixel 7 + 250 = 257 on the top ruler and 7 + 750 = 757 on the left one, where
        // the distance is taken down from the value 2.
        const int32_t tick = wndRulerPos(axis, 0.5);
        for (int32_t k = 1; k <= 9; ++k)
            EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [&](const WndRulerMark& m) {
                return m.kind == WndRulerMarkKind::Dot && m.pos == tick + 5 * k;
            })) << k;
    }
}

// At 1e20 neighbouring doubles are 16384 apart, so first + 100 equals first and adding a step of
// 100 changes nothing. A loop that counts on the value growing would not end there; the marks have
// to be bounded by the length as well.
TEST(WndRulers, AViewFarFromTheOriginEndsWithAsManyMarksAsItsLengthShows)
{
    const double far[] = {1e15, 1e20, 1e300, -1e300};
    for (const double first : far) {
        SCOPED_TRACE(first);
        const auto start = std::chrono::steady_clock::now();
        const std::vector<WndRulerMark> marks = wndRulerMarks(rulerTestAxis(first, first + 100.0, 1.0, 1000));
        // The clock is read after the call returns, so this limit reports a slow run; an endless
        // one would hang here instead.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // Majors are at least 80 pixels apart, so 1000 pixels hold 12 gaps; three more allow for
        // the one before the view, the one after it and the extra mark that closes a row of gaps.
        // The bound is 15.
        EXPECT_LE(rulerTestCount(marks, WndRulerMarkKind::Major, true), 1000u / 80u + 3u);
    }
    // A property over random views: the majors are steps apart, cover the view and stay few.
    std::mt19937_64 random(75);
    // Pixel sizes run from 0.0001 to 100. They stay below 125, past which the major step is 0 and
    // there would be no majors to test.
    std::uniform_real_distribution<double> exponent(-4.0, 2.0);
    std::uniform_real_distribution<double> offset(-1e6, 1e6);
    for (int i = 0; i < 500; ++i) {
        const double pixelSize = std::pow(10.0, exponent(random));
        const double first = offset(random);
        const int32_t length = 100 + static_cast<int32_t>(random() % 2000);
        // The last value is derived from the length, so the view is exactly as many units wide as
        // its pixels show.
        const WndRulerAxis axis = rulerTestAxis(first, first + length * pixelSize, pixelSize, length);
        const double step = wndRulerMajorStep(pixelSize);
        std::vector<double> majors;
        for (const WndRulerMark& m : wndRulerMarks(axis))
            if (m.kind == WndRulerMarkKind::Major)
                majors.push_back(m.value);
        ASSERT_FALSE(majors.empty());
        EXPECT_LE(majors.front(), first);
        // Near a million the computed major can fall a rounding error short of the last value, so
        // a billionth of a step is allowed.
        EXPECT_GE(majors.back() + step * 1e-9, axis.last);
        EXPECT_LE(majors.size(), static_cast<size_t>(length / 80 + 3));
    }
}

// Every window of these tests is resized to 400 by 300 before it is used; the expected widths,
// heights and rows are derived from that size.
class WndRulerWindow : public WindowFixture {
protected:
    static std::unique_ptr<ZvWindow> Make(uint32_t flags)
    {
        auto window = MakeWindow(flags);
        window->Resize(0, 0, 400, 300);
        return window;
    }
    // Reduces the recorded events to their kinds in order of arrival, so that one comparison
    // checks number, kind and order.
    static std::vector<int32_t> SeenKinds()
    {
        std::vector<int32_t> kinds;
        for (const SeenEvent& e : Seen())
            kinds.push_back(e.kind);
        return kinds;
    }
};

// The left ruler runs the full height and so includes the corner, while the top one is narrower by
// the ruler width. A tab strip shortens the left ruler at its far end and leaves row 19 alone; a
// border of one pixel moves both bases by one.
TEST_F(WndRulerWindow, TheVisibleTopLiesOnTheViewsFirstRowWithBorderAndTabStrip)
{
    const struct {
        const char* name;
        uint32_t flags;
        int32_t inset;
        int32_t leftHeight;
        int32_t row;
        int32_t topBase;
    } cases[] = {
        {"plain", kWndStyleRulers, 0, 300, 19, 0},
        {"tab strip", kWndStyleRulers | kWndStyleTabs, 0, 300 - kWndTabStripHeight, 19, 0},
        {"border", kWndStyleRulers | kWndStyleBorder, 1, 300, 20, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The inset has to be set before the window is made, because making and resizing it is
        // what lays it out.
        platform->clientInset = c.inset;
        auto window = Make(c.flags);
        const WndRulerSpec left = wndRulerSpecOf(*window, true);
        EXPECT_EQ(left.width, kWndRulerWidth);
        EXPECT_EQ(left.height, c.leftHeight);
        EXPECT_EQ(left.axis.base, c.row);
        EXPECT_EQ(wndRulerPos(left.axis, window->View().visible.top), c.row);
        EXPECT_EQ(left.tabStrip, (c.flags & kWndStyleTabs) != 0);
        const WndRulerSpec top = wndRulerSpecOf(*window, false);
        EXPECT_EQ(top.width, 400 - kWndRulerWidth);
        EXPECT_EQ(top.height, kWndRulerWidth);
        EXPECT_EQ(wndRulerPos(top.axis, window->View().visible.left), c.topBase);
        // One pixel further along the view is one pixel size further along the ruler.
        EXPECT_EQ(wndRulerPos(top.axis, window->View().visible.left + 100 * window->View().pixelSize), c.topBase + 100);
        // Down the left ruler the values fall: 100 pixel sizes below the visible top is 100 rows
        // further on.
        EXPECT_EQ(wndRulerPos(left.axis, window->View().visible.top - 100 * window->View().pixelSize), c.row + 100);
    }
}

TEST_F(WndRulerWindow, AHorizontalScrollBarRaisesTheViewsFirstRowByItsHeight)
{
    auto window = Make(kWndStyleRulers | kWndStyleHScroll);
    const WndRulerSpec left = wndRulerSpecOf(*window, true);
    // The stand-in's client keeps the whole height; Windows takes the bar's 17 pixels from it.
    EXPECT_EQ(left.axis.base, 300 - static_cast<int32_t>(window->View().viewHeight) - kWndRulerHScrollHeight);
}

// The two pixel sizes lie on either side of the last major step: 0.0001 has majors every 0.01,
// whereas 200 has a step of 0 and must still get background, border and corner.
TEST_F(WndRulerWindow, ARulerPaintsTicksLabelsBorderAndCornerOrNothingPastTheLargestStep)
{
    const YqKeep<void*> corner(baseState().cornerBitmap, reinterpret_cast<void*>(uintptr_t{0x77}));
    auto window = Make(kWndStyleRulers | kWndStyleBorder);
    // The smallest permitted pixel size is lowered first, so that setting 0.0001 below is not held
    // back by it.
    window->StoreMinPixelSize(1e-5);
    for (const double pixelSize : {0.0001, 200.0}) {
        SCOPED_TRACE(pixelSize);
        ASSERT_TRUE(window->SetPixelSize(pixelSize));
        for (const bool vertical : {false, true}) {
            SCOPED_TRACE(vertical);
            const WndRulerSpec spec = wndRulerSpecOf(*window, vertical);
            WndRecordingCanvas canvas(spec.width, spec.height);
            wndPaintRuler(canvas, spec);
            ASSERT_FALSE(canvas.ops.empty());
            EXPECT_EQ(canvas.ops.front().kind, WndCanvasOpKind::FillRect);
            EXPECT_EQ(canvas.ops.front().rect, (WndPixelRect{0, 0, spec.width, spec.height}));
            EXPECT_EQ(canvas.ops.front().colour, kWndRulerBackground);
            size_t ticks = 0;
            // Border lines are recorded as lines too, so ticks are told apart by their colour.
            for (const WndCanvasOp* line : canvas.Of(WndCanvasOpKind::Line))
                ticks += line->colour == kWndRulerTickColour;
            const std::vector<const WndCanvasOp*> texts = canvas.Of(WndCanvasOpKind::Text);
            if (pixelSize == 200.0) {
                EXPECT_EQ(ticks, 0u);
                EXPECT_TRUE(texts.empty());
            } else {
                EXPECT_GT(ticks, 0u);
                ASSERT_FALSE(texts.empty());
                // Majors every 0.01: two labels in a row differ by one step.
                std::vector<std::u16string> labels;
                for (const WndCanvasOp* t : texts)
                    labels.push_back(t->text);
                // The label looked for is that of the major at or just below the smallest visible
                // value, which is the bottom on the left ruler and the left edge on the top one. A
                // smallest value of 0.123 gives floor(12.3) * 0.01, labelled 0.12.
                EXPECT_NE(std::find(labels.begin(), labels.end(),
                                    wndRulerLabel(0.01 * std::floor((vertical ? window->View().visible.bottom
                                                                              : window->View().visible.left) /
                                                                    0.01))),
                          labels.end());
                // Escapement counts tenths of a degree, so 900 turns the text to run upwards. A
                // negative font height asks for the height of the characters and not of their
                // cell.
                EXPECT_EQ(texts.front()->font.escapement, vertical ? 900 : 0);
                EXPECT_EQ(texts.front()->font.height, -kWndRulerFontHeight);
                EXPECT_TRUE(texts.front()->bkTransparent);
            }
            // The corner, with the corner bitmap, on the left ruler only.
            EXPECT_EQ(canvas.Count(WndCanvasOpKind::Bitmap), vertical ? 1u : 0u);
            // The order matters: the corner is painted last so that no tick or border covers it.
            const WndCanvasOp& last = canvas.ops.back();
            if (vertical) {
                EXPECT_EQ(last.kind, WndCanvasOpKind::Bitmap);
                EXPECT_EQ(last.rect, (WndPixelRect{1, 1, 19, 19}));
            } else {
                // The top ruler ends with a narrow strip at its left end, where it meets the
                // corner that belongs to the left ruler.
                EXPECT_EQ(last.rect, (WndPixelRect{0, 1, 2, 19}));
            }
        }
    }
}

TEST_F(WndRulerWindow, ThePlainFrameDrawsTheLinesOfItsSide)
{
    const struct {
        int32_t side;
        size_t lines;
    } cases[] = {{0, 2}, {1, 2}, {2, 1}, {3, 0}};
    // The background is filled once for every side, even for side 3, which gets no line at all.
    for (const auto& c : cases) {
        WndRecordingCanvas canvas(20, 100);
        wndPaintFrameArea(canvas, {0, 0, 20, 100}, c.side);
        EXPECT_EQ(canvas.Count(WndCanvasOpKind::FillRect), 1u) << c.side;
        EXPECT_EQ(canvas.Count(WndCanvasOpKind::Line), c.lines) << c.side;
    }
}

// Two conditions must hold together: a corner bitmap and a row inside the corner. Row 5 fails for
// want of a bitmap, 19 is the first row past the corner, and 18 is the last one inside it.
TEST_F(WndRulerWindow, TheCornerShowsTheHandOnlyWithACornerBitmap)
{
    auto window = Make(kWndStyleRulers);
    YqKeep<void*> corner(baseState().cornerBitmap, nullptr);
    const int32_t before = platform->cursorSets;
    wndRulerCornerCursor(*window, 5);
    EXPECT_EQ(platform->cursorSets, before);
    baseState().cornerBitmap = reinterpret_cast<void*>(uintptr_t{0x77});
    wndRulerCornerCursor(*window, 19);
    EXPECT_EQ(platform->cursorSets, before);
    wndRulerCornerCursor(*window, 18);
    EXPECT_EQ(platform->cursorSets, before + 1);
    EXPECT_EQ(platform->cursorShown, window->HandCursor());
}

TEST_F(WndRulerWindow, SwitchingTheRulersLaysTheWindowOutAgainAndTellsTheHostOncePerChange)
{
    auto window = Make(0);
    EXPECT_EQ(window->frames[kWndFrameLeft], nullptr);
    // Listening starts after the window is made, so events from making and sizing it do not enter
    // the counts.
    Listen(kEventWndProp);

    window->SetRulers(true);
    // The second call asks for the state already reached and must not report again.
    window->SetRulers(true);
    ASSERT_EQ(SeenKinds(), std::vector<int32_t>{kEventWndProp});
    // The payload carries the property in the first integer, the old state in the third and the
    // new one in the fourth; switching off swaps the last two.
    EXPECT_EQ(Seen()[0].payload.ints[0], CAD_PROP_WND_RULERS);
    EXPECT_EQ(Seen()[0].payload.ints[2], 0);
    EXPECT_EQ(Seen()[0].payload.ints[3], 1);
    EXPECT_TRUE(window->rulers);
    // The rulers brought their frames, and the view moved aside for them.
    ASSERT_NE(window->frames[kWndFrameLeft], nullptr);
    ASSERT_NE(window->frames[kWndFrameTop], nullptr);
    EXPECT_EQ(window->frames[kWndFrameRight], nullptr);
    EXPECT_EQ(window->View().viewWidth, 400u - kWndRulerWidth);
    EXPECT_EQ(window->View().viewHeight, 300u - kWndRulerWidth);
    EXPECT_GE(platform->nonClientRedraws, 1);

    window->SetRulers(false);
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[1].payload.ints[2], 1);
    EXPECT_EQ(Seen()[1].payload.ints[3], 0);
    EXPECT_EQ(window->View().viewWidth, 400u);
}

TEST_F(WndRulerWindow, PaintingARulerCopiesItsBitmapToItsFrame)
{
    std::vector<WndRecordingCanvas*> made;
    // The canvas goes to the caller and is destroyed with the paint, so the raw pointers kept here
    // may dangle. The test reads only how many there are and must not follow them.
    platform->makeCanvas = [&made](WndNativeHandle, int32_t w, int32_t h) {
        auto canvas = std::make_unique<WndRecordingCanvas>(w, h);
        made.push_back(canvas.get());
        return canvas;
    };
    auto window = Make(kWndStyleRulers);
    // The counters are taken after the window is made, so that only the two paints below are
    // measured.
    const int32_t copies = platform->backBufferCopies;
    const size_t bitmaps = platform->bitmaps.size();
    window->PaintRulerV();
    window->PaintRulerH();
    EXPECT_EQ(platform->backBufferCopies, copies + 2);
    EXPECT_EQ(made.size(), 2u);
    // The bitmaps are made for one paint and go with it.
    EXPECT_EQ(platform->bitmaps.size(), bitmaps);
    // The factory holds a reference to a local vector, and the platform belongs to the fixture and
    // outlives this function; it must be removed before the vector goes.
    platform->makeCanvas = nullptr;
}
