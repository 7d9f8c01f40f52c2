// The terrain painter on the recording canvas: what each display switch draws, a flat model,
// point colours beyond the slots in use, coarse zoom, and the view of a step run under way.
#include "engine/features/tests/tin_test_support.h"
#include "engine/window/tests/wnd_draw_test_support.h"
#include "engine/window/wnd_paint_tin.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Paints a small terrain model on a canvas that records its operations, then counts and inspects
// the records. The fixture supplies a grid of nine points; a test adds triangles or a boundary if
// it needs them, picks display switches with OnlyView, calls Paint and reads the canvas.
// Triangulate relies on the order in which the constructor adds the points, and on their number.
// The grey scale is tested directly, without a canvas. kRed is the colour expected for point
// colour indices outside the slots in use.
constexpr YqColour kRed = 0x0000FF;

class TinPaintTest : public DrawFixture {
protected:
    TinPaintTest()
    {
        // 400 x 300 pixels over x 0..40, y 0..30: a 10-unit grid square is 100 pixels.
        SetView(400, 300, 0.1, -5.0, 25.0);
        // Point (i, j) becomes number j * 3 + i. Heights run from 0 to 6, rising by 2 for each
        // step in x and by 1 for each step in y, so downhill is towards smaller x and y.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                model.AddPoint(i * 10.0, j * 10.0, i * 2.0 + j);
        model.UpdateExtents();
        // A new model starts with some switches on, points among them; a test should see only what
        // it asks for.
        OnlyView({});
    }

    // Stores the boundary before triangulating. Eight ring points and the centre, number 4, give 2
    // x 1 + 8 - 2 = 8 triangles. A failed ASSERT leaves only this helper, and the calling test
    // runs on. The points must still be the constructor's nine.
    void Triangulate()
    {
        // The corners clockwise and the edge midpoints: every outer point on the ring.
        std::vector<CTinPoint*> all;
        for (CTinPoint* p = model.FirstPoint(); p; p = p->NextPoint())
            all.push_back(p);
        ASSERT_TRUE(model.StoreBoundary({all[0], all[3], all[6], all[7], all[8], all[5], all[2], all[1]}, true, 0.0));
        ASSERT_TRUE(model.Triangulate(nullptr, nullptr));
        ASSERT_EQ(model.TrianCount(), 8u);
    }

    // Replaces the whole set of switches, so nothing carries over from an earlier call in the same
    // test.
    void OnlyView(std::initializer_list<TinView> on)
    {
        model.view.fill(false);
        for (const TinView v : on)
            model.view[v] = true;
    }

    void Paint()
    {
        // Emptied first, so that counts refer to the latest paint alone.
        canvas->ops.clear();
        window->PaintTin(model, *canvas);
    }

    // Tells kinds of line apart by point count and pen colour: a triangle's outline is closed and
    // has four points, while arrows, contour pieces and step fronts have two. Read the result
    // before the next Paint, which empties the record.
    std::vector<const WndCanvasOp*> PolylinesOf(size_t points, YqColour colour) const
    {
        std::vector<const WndCanvasOp*> out;
        for (const WndCanvasOp* op : canvas->Painted(WndCanvasOpKind::Polyline))
            if (op->points.size() == points && op->pen.colour == colour)
                out.push_back(op);
        return out;
    }

    // googletest builds a fresh fixture for each test, so a test may change points, colours and
    // switches freely.
    CTinModel model;
};

TEST_F(TinPaintTest, EachDisplaySwitchDrawsItsOwnPart)
{
    Triangulate();
    // Arrows and contours are both two-point lines, so they need colours of their own to be
    // counted apart.
    model.colours[kTinColVector] = 0x112233;
    model.colours[kTinColIsoline] = 0x00AA00;
    model.colours[kTinColIsoBold] = 0x00FF00;
    // A step of 1 over heights 0 to 6 gives several levels, enough for both usual and bold
    // contours to appear.
    model.isoStep = 1.0;
    struct Case {
        std::initializer_list<TinView> view;
        size_t outlines, shades, arrows, contours, texts, squares;
    };
    // Nine points give 18 texts with numbers and heights on, since empty names draw nothing. Fill
    // replaces the outlines: with both switches on there are eight shades and no outline.
    const Case cases[] = {
        {{kTinViewPoints}, 0, 0, 0, 0, 0, 9},
        {{kTinViewPoints, kTinViewNames, kTinViewNumbers, kTinViewZ}, 0, 0, 0, 0, 18, 9}, // no names: numbers, heights
        {{kTinViewTriangles}, 8, 0, 0, 0, 0, 0},
        {{kTinViewTriangles, kTinViewTriNumbers}, 8, 0, 0, 0, 8, 0},
        {{kTinViewTriangles, kTinViewVectors}, 8, 0, 8, 0, 0, 0},
        {{kTinViewTriangles, kTinViewFill}, 0, 8, 0, 0, 0, 0},
        {{kTinViewFill}, 0, 8, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        OnlyView(c.view);
        Paint();
        SCOPED_TRACE(testing::Message() << "outlines " << c.outlines << " shades " << c.shades << " texts " << c.texts);
        EXPECT_EQ(PolylinesOf(4, model.colours[kTinColTriangle]).size(), c.outlines);
        EXPECT_EQ(canvas->Count(WndCanvasOpKind::GradientTriangle), c.shades);
        EXPECT_EQ(PolylinesOf(2, 0x112233).size(), c.arrows);
        EXPECT_EQ(canvas->Count(WndCanvasOpKind::Text), c.texts);
        EXPECT_EQ(canvas->Count(WndCanvasOpKind::FillRect), c.squares);
    }

    OnlyView({kTinViewIsolines});
    Paint();
    const size_t usual = PolylinesOf(2, 0x00AA00).size();
    const size_t bold = PolylinesOf(2, 0x00FF00).size();
    EXPECT_GT(usual, 0u);
    EXPECT_GT(bold, 0u);
    // The two groups must account for every line, so no outline or other polyline slips in with
    // the contours.
    EXPECT_EQ(canvas->Count(WndCanvasOpKind::Polyline), usual + bold);

    // The boundary: its ring in a pen two wide, a framed square and a black centre per vertex, the
    // vertex numbers in the boundary colour.
    OnlyView({kTinViewBoundary, kTinViewBndNumbers});
    Paint();
    EXPECT_EQ(canvas->Count(WndCanvasOpKind::FrameRect), 8u);
    EXPECT_EQ(canvas->Count(WndCanvasOpKind::Text), 8u);
    const auto lines = canvas->Painted(WndCanvasOpKind::Polyline);
    ASSERT_FALSE(lines.empty());
    // The ring is drawn before any other line, which is why the first record is the one checked.
    EXPECT_EQ(lines.front()->pen.width, 2);
    EXPECT_EQ(lines.front()->pen.colour, model.colours[kTinColBoundary]);
    for (const WndCanvasOp* text : canvas->Of(WndCanvasOpKind::Text))
        EXPECT_EQ(text->textColour, model.colours[kTinColBoundary]);
}

TEST_F(TinPaintTest, SlopeArrowsRunDownhillAndMarkTheTriangle)
{
    Triangulate();
    OnlyView({kTinViewTriangles, kTinViewVectors});
    Paint();
    // Height rises with x: every arrow points to smaller x (left on the screen).
    const auto arrows = PolylinesOf(2, model.colours[kTinColVector]);
    ASSERT_EQ(arrows.size(), 8u);
    for (const WndCanvasOp* a : arrows) {
        EXPECT_LT(a->points[1].x, a->points[0].x);
        // Arrows have one length on screen, whatever the slope. The slack of 1.5 covers a shift of
        // one pixel in both x and y, about 1.41.
        EXPECT_NEAR(std::hypot(a->points[1].x - a->points[0].x, a->points[1].y - a->points[0].y), 24.0, 1.5);
    }
    // Painting leaves its marks on the triangles. The comparison is exact, so a further mark would
    // fail it too.
    for (const CTinTrian* t = model.FirstTrian(); t; t = t->NextTrian())
        EXPECT_EQ(t->paintMarks, kWndTinMarkVisible | kWndTinMarkArrow);
}

TEST_F(TinPaintTest, SmallTrianglesGetNeitherNumbersNorArrows)
{
    Triangulate();
    // 10 units at 0.5 a pixel: 20 pixels.
    SetView(400, 300, 0.5, -5.0, 25.0);
    // The switches for numbers and arrows are on; only the size on screen holds them back, while
    // the outlines are still drawn.
    OnlyView({kTinViewTriangles, kTinViewTriNumbers, kTinViewVectors});
    Paint();
    EXPECT_EQ(canvas->Count(WndCanvasOpKind::Text), 0u);
    EXPECT_EQ(PolylinesOf(4, model.colours[kTinColTriangle]).size(), 8u);
    EXPECT_EQ(canvas->Count(WndCanvasOpKind::Polygon), 0u);
}

TEST_F(TinPaintTest, FlatModelShadesMiddleGreyAndDrawsNoContours)
{
    for (CTinPoint* p = model.FirstPoint(); p; p = p->NextPoint())
        p->z = 7.0;
    // The heights were written straight into the points, so the extents must be worked out again
    // before painting; otherwise the old range of 0 to 6 would scale the greys.
    model.UpdateExtents();
    Triangulate();
    model.UpdateAll();
    OnlyView({kTinViewFill, kTinViewIsolines});
    Paint();
    const auto shades = canvas->Of(WndCanvasOpKind::GradientTriangle);
    ASSERT_EQ(shades.size(), 8u);
    // With one height there is no range to divide by, so each corner gets the fixed grey.
    for (const WndCanvasOp* s : shades)
        EXPECT_EQ(s->greys, (std::array<uint16_t, 3>{kWndTinGreyFlat, kWndTinGreyFlat, kWndTinGreyFlat}));
    EXPECT_EQ(canvas->Count(WndCanvasOpKind::Polyline), 0u);
}

TEST(TinGrey, SpansTheRangeAndHoldsItsEnds)
{
    EXPECT_EQ(wndTinGrey(0.0, 0.0, 10.0), 0);
    EXPECT_EQ(wndTinGrey(10.0, 0.0, 10.0), 0xFFFF);
    // Half of 0xFFFF is 32767.5, which rounds up to 0x8000. Heights outside the range are held at
    // its ends, and a range of no width gives the flat grey.
    EXPECT_EQ(wndTinGrey(5.0, 0.0, 10.0), 0x8000);
    EXPECT_EQ(wndTinGrey(11.0, 0.0, 10.0), 0xFFFF);
    EXPECT_EQ(wndTinGrey(-1.0, 0.0, 10.0), 0);
    EXPECT_EQ(wndTinGrey(3.0, 3.0, 3.0), kWndTinGreyFlat);
}

TEST_F(TinPaintTest, PointColoursBeyondTheSlotsFallBackToRed)
{
    // Clearing removes the nine grid points, so that each square belongs to a case below.
    model.Clear();
    model.pointColourCount = 2;
    model.pointColours[0] = 0x010203;
    model.pointColours[1] = 0x040506;
    model.pointColours[5] = 0x070809; // a slot not in use
    // Slot 5 holds a colour but lies beyond the count of 2, so the count must decide, not the
    // slot's content. 29 is the last slot, and 200 and 255 lie past the array.
    const std::pair<uint8_t, YqColour> cases[] = {{0, 0x010203}, {1, 0x040506}, {5, kRed}, {29, kRed}, {200, kRed}, {255, kRed}};
    for (size_t i = 0; i < std::size(cases); ++i)
        model.AddPointEx(u"", cases[i].first, u"", 1.0 + i, 5.0, 0.0);
    OnlyView({kTinViewPoints});
    Paint();
    const auto squares = canvas->Of(WndCanvasOpKind::FillRect);
    ASSERT_EQ(squares.size(), std::size(cases));
    // Squares are expected in the order the points were added, which pairs each with its case.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(squares[i]->colour, cases[i].second) << "index " << int{cases[i].first};
}

TEST_F(TinPaintTest, CoarseZoomDrawsSinglePixelsWithoutLabels)
{
    // The grid spacing shrinks from 100 pixels to 20. Each point becomes a single pixel and the
    // labels are left out, although their switches are on.
    SetView(400, 300, 0.5, -5.0, 25.0);
    OnlyView({kTinViewPoints, kTinViewNames, kTinViewNumbers, kTinViewZ});
    Paint();
    EXPECT_EQ(canvas->Count(WndCanvasOpKind::Pixel), 9u);
    EXPECT_EQ(canvas->Count(WndCanvasOpKind::Text), 0u);
    EXPECT_EQ(canvas->Count(WndCanvasOpKind::FillRect), 0u);
}

TEST_F(TinPaintTest, AStepRunShowsItsWorkInPlaceOfTheBoundary)
{
    std::vector<CTinPoint*> all;
    for (CTinPoint* p = model.FirstPoint(); p; p = p->NextPoint())
        all.push_back(p);
    ASSERT_TRUE(model.StoreBoundary({all[0], all[3], all[6], all[7], all[8], all[5], all[2], all[1]}, true, 0.0));
    OnlyView({kTinViewBoundary});
    Paint();
    EXPECT_EQ(canvas->Count(WndCanvasOpKind::FrameRect), 8u);

    // The boundary switch stays on during the run; the same switch now shows the run's progress
    // instead of the ring.
    ASSERT_TRUE(model.StepStart());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(model.StepOne());
    Paint();
    EXPECT_EQ(canvas->Count(WndCanvasOpKind::FrameRect), 0u); // no boundary vertices
    // At least one polygon for each triangle made so far; others may be drawn as well.
    EXPECT_EQ(canvas->Count(WndCanvasOpKind::Polygon) >= model.StepTriangulator()->TriangleCount(), true);
    bool caption = false;
    // Only the start of the caption is compared, so the check does not depend on the number after
    // it.
    for (const WndCanvasOp* t : canvas->Of(WndCanvasOpKind::Text))
        caption = caption || t->text.starts_with(u"Generated Triangles: ");
    EXPECT_TRUE(caption);
    // The first front in a pen three wide.
    const auto fronts = PolylinesOf(2, model.colours[kTinColStepFront]);
    ASSERT_FALSE(fronts.empty());
    EXPECT_EQ(fronts.front()->pen.width, 3);
    ASSERT_TRUE(model.StepFinish());
}

TEST_F(TinPaintTest, NoBoundaryNoRunBelowBuildStateThree)
{
    Triangulate();
    // The triangles were built with a boundary that is then taken away, so the switch has neither
    // a ring nor a step run to show.
    model.ClearBoundary();
    OnlyView({kTinViewBoundary});
    Paint();
    EXPECT_EQ(canvas->Count(WndCanvasOpKind::FrameRect), 0u);
    EXPECT_EQ(canvas->Count(WndCanvasOpKind::Polyline), 0u);
}

} // namespace
