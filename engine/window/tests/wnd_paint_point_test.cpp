// The point painter: a style's block through the style's transform, its label, the symbol of the
// style or of the point, and a style whose block holds points of that style; the grid points of
// rectangles.
#include "engine/entities/ent_line.h"
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/database/db_blockref.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_point.h"
#include "engine/entities/ent_rect.h"
#include "engine/fonts/tests/fontbuilder.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_state.h"

namespace {

constexpr double kQuarterTurn = 1.5707963267948966;

class PaintPointFixture : public PaintDrawingFixture {
protected:
    PaintPointFixture()
    {
        // The end of a line inside a style's block, where it was painted.
        wndRegisterTypePainter(kEntTypeLine, {[this](ZvWindow&, WndCanvas&, ZvDbEntity&, int32_t,
                                                     const CGeXform* xform) {
                                                  CGePoint end{1.0, 0.0};
                                                  geXformPoint(end, xform);
                                                  lineEnds.push_back(end);
                                                  return true;
                                              },
                                              {}});
        symbolBlock = drw.Blocks().AddBlock(u"SYMBOL");
        EXPECT_NE(symbolBlock, nullptr);
        symbolLine = entAddLine(*symbolBlock, {0.0, 0.0}, {1.0, 0.0});
        if (drw.PntStyles().Empty())
            drw.PntStyles().AddStandard();
    }

    ZvDbPoint* AddStyledPoint(ZvDbBlock& holder, ZvDbPntStyle* style, const CGePoint& at)
    {
        ZvDbPoint* point = entAddPoint(holder, at);
        EXPECT_NE(point, nullptr);
        if (style) {
            EXPECT_TRUE(point->SetStyle(style));
        }
        return point;
    }

    // The centres of the unfilled circles painted.
    std::vector<WndPixel> CircleCentres() const
    {
        std::vector<WndPixel> out;
        for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Arc))
            out.push_back({(op->rect.left + op->rect.right - 1) / 2, (op->rect.top + op->rect.bottom - 1) / 2});
        return out;
    }

    ZvDbBlock* symbolBlock = nullptr;
    ZvDbLine* symbolLine = nullptr;
    std::vector<CGePoint> lineEnds;
};

} // namespace

TEST_F(PaintPointFixture, AStylePaintsItsBlockTurnedAndScaledAtThePointThenItsSymbol)
{
    struct Case {
        const char* what;
        bool block;
        bool styled;
        size_t blockPaints;
        int32_t circles;
    };
    const Case cases[] = {
        {"a style with a block and a circle", true, true, 1, 1},
        {"a style without a block", false, true, 0, 1},
        {"no style: the point's own symbol (a plus)", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbPntStyle* style = drw.PntStyles().AddPntStyle({}, c.block ? symbolBlock : nullptr, nullptr, 4.0);
        ASSERT_NE(style, nullptr);
        style->pointMode = kWndPointCircle;
        style->pointSize = -4.0;
        ZvDbPoint* point = AddStyledPoint(*model, c.styled ? style : nullptr, {120.0, 80.0});
        point->StoreMode(kWndPointPlus);
        ASSERT_TRUE(point->SetBlockAngle(kQuarterTurn));
        lineEnds.clear();
        canvas.ops.clear();
        window->PaintEntity(canvas, *point, 0, nullptr);
        ASSERT_EQ(lineEnds.size(), c.blockPaints);
        if (c.blockPaints > 0) {
            EXPECT_NEAR(lineEnds[0].x, 120.0, 1e-9);
            EXPECT_NEAR(lineEnds[0].y, 84.0, 1e-9);
        }
        const std::vector<WndPixel> circles = CircleCentres();
        ASSERT_EQ(circles.size(), static_cast<size_t>(c.circles));
        if (c.circles > 0) {
            EXPECT_EQ(circles[0], window->DrwToPixel({120.0, 80.0}));
        }
        point->flags |= kEntFlagDeleted;
    }
}

TEST_F(PaintPointFixture, AStyleWithATextStyleStrokesThePointsLabel)
{
    auto* reserved = static_cast<ZvDbTextStyle*>(drw.TextStyles().FindReserved());
    ASSERT_NE(reserved, nullptr);
    // A font whose "H" is one closed square.
    fontbuilder::Font labels;
    labels.name = "labels";
    labels.glyphs.push_back(
        {u'H', 100, 120, "H", {std::vector<fontbuilder::Point>{{0, 0, 1}, {40, 0, 1}, {40, 40, 1}, {0, 40, 1}, {0, 0, 1}}}});
    static const std::vector<uint8_t> fontBytes = fontbuilder::Build(labels);
    ASSERT_TRUE(reserved->Font().LoadMemory(fontBytes));
    ZvDbPntStyle* style = drw.PntStyles().AddPntStyle({}, nullptr, reserved, 1.0, 20.0);
    ASSERT_NE(style, nullptr);
    // The label's outlines come on top of the symbol's strokes.
    size_t strokes[2] = {0, 0};
    for (const bool labelled : {false, true}) {
        SCOPED_TRACE(labelled);
        ZvDbPoint* point = AddStyledPoint(*model, style, {50.0, 50.0});
        if (labelled) {
            ASSERT_TRUE(point->SetText(u"HH"));
        }
        canvas.ops.clear();
        window->PaintEntity(canvas, *point, 0, nullptr);
        strokes[labelled ? 1 : 0] = canvas.Count(WndCanvasOpKind::Polyline);
        point->flags |= kEntFlagDeleted;
    }
    EXPECT_GT(strokes[1], strokes[0]);
}

// A style whose block holds points of that style, directly or through a reference, once painted
// the stack over.
TEST_F(PaintPointFixture, AStyleWhoseBlockHoldsPointsOfItsStyleEnds)
{
    struct Case {
        const char* what;
        bool throughReference;
    };
    const Case cases[] = {{"directly", false}, {"through a reference", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbBlock* cycle = drw.Blocks().AddBlock({});
        ASSERT_NE(cycle, nullptr);
        ZvDbPntStyle* style = drw.PntStyles().AddPntStyle({}, cycle, nullptr, 0.5);
        ASSERT_NE(style, nullptr);
        style->pointMode = kWndPointCircle;
        ZvDbBlock* holder = cycle;
        if (c.throughReference) {
            holder = drw.Blocks().AddBlock({});
            ASSERT_NE(holder, nullptr);
            entAddLine(*holder, {0.0, 0.0}, {1.0, 1.0});
            ASSERT_NE(cycle->AddBlockRef(holder, {1.0, 1.0}, 1.0, 1.0, 0.0), nullptr);
        }
        // Two points a level would double the work at every level of a bare depth bound.
        AddStyledPoint(*holder, style, {1.0, 0.0});
        AddStyledPoint(*holder, style, {0.0, 1.0});
        ZvDbPoint* top = AddStyledPoint(*model, style, {200.0, 150.0});
        canvas.ops.clear();
        window->PaintEntity(canvas, *top, 0, nullptr);
        // The point's own symbol and those of the two inside its style's block.
        EXPECT_EQ(CircleCentres().size(), 3u);
        EXPECT_EQ(window->paint.nesting, 0);
        EXPECT_TRUE(window->paint.styleBlocks.empty());
        top->flags |= kEntFlagDeleted;
    }
}

TEST_F(PaintPointFixture, ARectangleWithAGridMarksTheNodesStrictlyInsideTheViewThenItsOutline)
{
    struct Case {
        const char* what;
        CGePoint centre;
        bool grid;
        size_t marks;
    };
    // Two columns and rows give three by three nodes 50 apart; a column on the view's edge is out.
    const Case cases[] = {
        {"inside the view", {200.0, 150.0}, true, 9},
        {"a column on the left edge", {50.0, 150.0}, true, 6},
        {"no grid", {200.0, 150.0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbRect* rect = entAddRect(*model, c.centre, 100.0, 100.0, 0.0, 0.0, false);
        ASSERT_NE(rect, nullptr);
        rect->StoreGrid(c.grid);
        ASSERT_TRUE(rect->StoreGridColumns(2));
        ASSERT_TRUE(rect->StoreGridRows(2));
        wndState().draw.pointPixelSizes = false;
        canvas.ops.clear();
        window->PaintEntity(canvas, *rect, 0, nullptr);
        const std::vector<WndPixel> marks = CircleCentres();
        EXPECT_EQ(marks.size(), c.marks);
        for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Arc))
            EXPECT_EQ(op->rect.right - op->rect.left, 3) << "a circle of one pixel's radius";
        if (!marks.empty()) {
            EXPECT_EQ(marks.back(), window->DrwToPixel(c.centre + CGePoint{50.0, 50.0}));
        }
        EXPECT_FALSE(wndState().draw.pointPixelSizes);
        EXPECT_GT(canvas.Count(WndCanvasOpKind::Polyline) + canvas.Count(WndCanvasOpKind::Polygon), 0u)
            << "the outline follows";
        rect->flags |= kEntFlagDeleted;
    }
}

// Styles whose blocks each hold points of the next style multiply at every level; the paint's
// budget ends the expansion wherever the chain goes.
TEST_F(PaintPointFixture, AChainOfStylesDrawingOneAnothersBlocksStaysWithinThePaintsBudget)
{
    constexpr int kLevels = 24;
    constexpr int kPointsPerBlock = 4;
    std::vector<ZvDbPntStyle*> styles;
    for (int i = 0; i < kLevels; ++i) {
        ZvDbBlock* block = drw.Blocks().AddBlock({});
        ASSERT_NE(block, nullptr);
        styles.push_back(drw.PntStyles().AddPntStyle({}, block, nullptr, 0.5));
        ASSERT_NE(styles.back(), nullptr);
        styles.back()->pointMode = kWndPointNone;
    }
    for (int i = 0; i + 1 < kLevels; ++i)
        for (int k = 0; k < kPointsPerBlock; ++k)
            AddStyledPoint(*styles[i]->Block(), styles[i + 1], {k * 0.25, 0.0});
    ZvDbPoint* top = AddStyledPoint(*model, styles[0], {200.0, 150.0});
    canvas.ops.clear();
    window->paint.budget = kPaintTestBudget;
    window->PaintEntity(canvas, *top, 0, nullptr);
    const int64_t painted = window->paint.painted;
    EXPECT_GE(painted, kPaintTestBudget);
    // The points of the block whose expansion found the budget spent, and no more.
    EXPECT_LE(painted, kPaintTestBudget + kPointsPerBlock);
    EXPECT_EQ(window->paint.nesting, 0);
    EXPECT_TRUE(window->paint.styleBlocks.empty());
}
