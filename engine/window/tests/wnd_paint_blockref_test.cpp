// The block-reference painter: the cells of an array (turned with the array angle), attributes
// by tag, the entities a reference leaves out, transforms of references in references, the
// paint's budget and arrays of cells below a pixel.
#include "engine/entities/ent_line.h"
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/database/db_blockref.h"
#include "engine/database/db_layer.h"
#include "engine/entities/ent_attrib.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// A quarter turn in radians. Its cosine isn't exactly zero in floating point, so turned points are
// compared with a tolerance.
constexpr double kRightAngle = 1.5707963267948966;

class PaintBlockRefFixture : public PaintDrawingFixture {
protected:
    // Where a line inside was painted: its transform lives only while it is painted.
    struct Seen {
        ZvDbEntity* entity = nullptr;
        // Where the point (0, 0) of the line's block ended up. Together with unitX, the image of
        // (1, 0), it shows the shift, the turn and the scale along x.
        CGePoint origin;
        CGePoint unitX;
        // Kept as a plain address for comparing identity; null when the line came without a
        // transform.
        const void* owner = nullptr;
        // True when the transform has a further one behind it, as for a reference inside another
        // reference.
        bool chained = false;
    };

    PaintBlockRefFixture()
    {
        InstallProbe();
        // The painter captures this fixture, so it may run only while the fixture lives. It
        // records the line instead of drawing it, which leaves the polylines on the canvas to the
        // frames of references.
        wndRegisterTypePainter(kEntTypeLine, {[this](ZvWindow&, WndCanvas&, ZvDbEntity& entity, int32_t,
                                                     const CGeXform* xform) {
                                                  Seen s{&entity, {0.0, 0.0}, {1.0, 0.0}, nullptr, false};
                                                  // The points are transformed at once and stored as
                                                  // results, because keeping the pointer to the
                                                  // transform would outlast it.
                                                  geXformPoint(s.origin, xform);
                                                  geXformPoint(s.unitX, xform);
                                                  if (xform) {
                                                      s.owner = xform->blockRef;
                                                      s.chained = xform->next != nullptr;
                                                  }
                                                  seen.push_back(s);
                                                  // Lines are entered among the probes as well, so a
                                                  // test can see them in one list with the attributes,
                                                  // in painting order.
                                                  PaintProbe probe;
                                                  probe.entity = &entity;
                                                  Probes().push_back(probe);
                                                  return true;
                                              },
                                              {}});
        inner = drw.Blocks().AddBlock(u"INNER");
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and
        // GoogleTest doesn't allow that in a constructor.
        EXPECT_NE(inner, nullptr);
        // The line runs from (0, 0) to (1, 0), so the two points recorded for it are its two ends.
        innerLine = entAddLine(*inner, {0.0, 0.0}, {1.0, 0.0});
    }

    std::vector<CGePoint> PaintedOrigins() const
    {
        std::vector<CGePoint> out;
        for (const Seen& s : seen)
            out.push_back(s.origin);
        return out;
    }

    std::vector<Seen> seen;

    ZvDbBlock* inner = nullptr;
    ZvDbLine* innerLine = nullptr;
};

} // namespace

TEST_F(PaintBlockRefFixture, EveryCellOfTheArrayPaintsTheBlockRowByRowAlongTheArrayAngle)
{
    struct Case {
        const char* what;
        double arrayAngle;
        // Offset of row r, column c from the insertion point.
        CGePoint (*offset)(int32_t r, int32_t c);
    };
    // The column distance is 20 and the row distance 10. Row 1, column 1 lies at (20, 10) from the
    // insertion point, and a quarter turn takes that to (-10, 20), so the cell lands at (90, 70).
    const Case cases[] = {
        {"straight", 0.0, [](int32_t r, int32_t c) { return CGePoint{c * 20.0, r * 10.0}; }},
        {"a quarter turn: rows go towards -x", kRightAngle,
         [](int32_t r, int32_t c) { return CGePoint{-r * 10.0, c * 20.0}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbBlockRef* ref = model->AddBlockRef(inner, {100.0, 50.0}, 1.0, 1.0, 0.0);
        ASSERT_NE(ref, nullptr);
        ASSERT_TRUE(ref->SetArrayRows(3));
        ASSERT_TRUE(ref->SetArrayColumns(2));
        ASSERT_TRUE(ref->SetArrayRowDist(10.0));
        ASSERT_TRUE(ref->SetArrayColDist(20.0));
        if (c.arrayAngle != 0.0) {
            ASSERT_TRUE(ref->SetArrayAngle(c.arrayAngle));
        }
        seen.clear();
        window->PaintEntity(canvas, *ref, 0, nullptr);
        const std::vector<CGePoint> origins = PaintedOrigins();
        // 3 rows of 2 columns. The loops below walk the columns inside the rows, so the order of
        // painting is checked along with the places.
        ASSERT_EQ(origins.size(), 6u);
        size_t k = 0;
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t col = 0; col < 2; ++col)
                ExpectNear(origins[k++], CGePoint{100.0, 50.0} + c.offset(r, col));
        // Converting to void* keeps the address of the pointer's own type. The reference is
        // therefore cast to its entity base first, so that both sides mean the same address.
        for (const Seen& s : seen)
            EXPECT_EQ(s.owner, static_cast<const void*>(static_cast<const ZvDbEntity*>(ref)));
        ref->flags |= kEntFlagDeleted;
    }
}

TEST_F(PaintBlockRefFixture, NestedReferencesChainTheirTransformsAndNameTheOutermostReference)
{
    ZvDbBlock* outer = drw.Blocks().AddBlock(u"OUTER");
    ASSERT_NE(outer, nullptr);
    // The inner reference turns and the outer one scales unevenly, by 2 and 3. With these two
    // steps swapped the end point would come out elsewhere, so the order of the chain is tested
    // too.
    ASSERT_NE(outer->AddBlockRef(inner, {5.0, 0.0}, 1.0, 1.0, kRightAngle), nullptr);
    ZvDbBlockRef* top = model->AddBlockRef(outer, {100.0, 50.0}, 2.0, 3.0, 0.0);
    ASSERT_NE(top, nullptr);
    window->PaintEntity(canvas, *top, 0, nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].entity, innerLine);
    // Though the line sits directly in the inner reference, the transform names the reference
    // placed in the model.
    EXPECT_EQ(seen[0].owner, static_cast<const void*>(static_cast<const ZvDbEntity*>(top)));
    EXPECT_TRUE(seen[0].chained);
    // (1, 0) turns to (0, 1), moves to (5, 1), scales to (10, 3) and lands at (110, 53).
    ExpectNear(seen[0].unitX, {110.0, 53.0});
}

TEST_F(PaintBlockRefFixture, DeletedHiddenAndLayerOffEntitiesInsideAreLeftOutUnlessHiddenOnesShow)
{
    // The added lines have different lengths from innerLine's, and the test tells the entities
    // apart by their pointers. They lie in the block itself, so their state has to be judged while
    // the reference is painted.
    ZvDbLine* deleted = entAddLine(*inner, {0.0, 0.0}, {2.0, 0.0});
    ZvDbLine* hidden = entAddLine(*inner, {0.0, 0.0}, {3.0, 0.0});
    ZvDbLine* onOffLayer = entAddLine(*inner, {0.0, 0.0}, {4.0, 0.0});
    deleted->flags |= kEntFlagDeleted;
    hidden->flags |= kEntFlagHidden;
    ZvDbLayer* off = drw.Layers().AddLayer(u"OFF");
    ASSERT_NE(off, nullptr);
    off->flags |= kLayerBitOff;
    onOffLayer->SetLayer(off);
    ZvDbBlockRef* ref = model->AddBlockRef(inner, {10.0, 10.0}, 1.0, 1.0, 0.0);
    ASSERT_NE(ref, nullptr);
    // showHidden lifts both the hidden flag and the switched-off layer, while the deleted line
    // stays out in both passes. The lists also fix the order, which is that of adding.
    for (const bool showHidden : {false, true}) {
        SCOPED_TRACE(showHidden);
        window->showHidden = showHidden;
        Probes().clear();
        window->PaintEntity(canvas, *ref, 1, nullptr);
        std::vector<ZvDbEntity*> painted;
        for (const PaintProbe& probe : Probes())
            painted.push_back(probe.entity);
        if (showHidden)
            EXPECT_EQ(painted, (std::vector<ZvDbEntity*>{innerLine, hidden, onOffLayer}));
        else
            EXPECT_EQ(painted, (std::vector<ZvDbEntity*>{innerLine}));
    }
}

TEST_F(PaintBlockRefFixture, AnAttributeDefinitionShowsTheReferencesVisibleAttributeOfItsTag)
{
    InstallProbe(kEntTypeAttrib);
    // The definition lives in the block and serves as a placeholder; what gets painted in its
    // place is the attribute held by the reference. AddEntity takes over its ownership.
    auto definition = std::make_unique<ZvDbAttrib>(inner, nullptr);
    // The reference's attribute is given as part_no. The two tags must match although they differ
    // in letter case and in the space against the underscore.
    definition->StoreTag(u"Part No");
    ASSERT_NE(inner->AddEntity(std::move(definition)), nullptr);

    enum class Attrib { Visible, Invisible, Missing, OtherTag };
    struct Case {
        const char* what;
        Attrib attrib;
        bool painted;
    };
    const Case cases[] = {
        {"a visible attribute of the tag in other letter case", Attrib::Visible, true},
        {"an invisible attribute", Attrib::Invisible, false},
        {"no attribute", Attrib::Missing, false},
        {"an attribute of another tag only", Attrib::OtherTag, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbBlockRef* ref = model->AddBlockRef(inner, {10.0, 10.0}, 1.0, 1.0, 0.0);
        ASSERT_NE(ref, nullptr);
        // Starts the case without attributes, whatever the reference was given when it was made.
        ref->ClearAttribs();
        // Stays null where the case has no attribute of the right tag; those cases expect nothing
        // painted and don't use it.
        ZvDbEntity* attrib = nullptr;
        if (c.attrib == Attrib::OtherTag)
            ref->AddAttrib(u"OTHER", u"x");
        else if (c.attrib != Attrib::Missing)
            attrib = ref->AddAttrib(u"part_no", u"A-100");
        if (c.attrib == Attrib::Invisible)
            static_cast<ZvDbAttrib*>(attrib)->StoreMode(kAttribHidden);
        Probes().clear();
        window->PaintEntity(canvas, *ref, 0, nullptr);
        std::vector<ZvDbEntity*> attribs;
        // The block's line is painted in each case and is filtered out, leaving the attributes
        // alone.
        for (const PaintProbe& probe : Probes())
            if (probe.entity != innerLine)
                attribs.push_back(probe.entity);
        if (c.painted)
            EXPECT_EQ(attribs, std::vector<ZvDbEntity*>{attrib});
        else
            EXPECT_TRUE(attribs.empty());
        ref->flags |= kEntFlagDeleted;
    }
}

TEST_F(PaintBlockRefFixture, OnePaintKeepsToItsBudgetAndShowsTheCellsLeftByTheReferencesFrame)
{
    ZvDbBlockRef* ref = model->AddBlockRef(inner, {0.0, 0.0}, 1.0, 1.0, 0.0);
    ASSERT_NE(ref, nullptr);
    ASSERT_TRUE(ref->SetArrayRows(kBlockRefArrayMax));
    ASSERT_TRUE(ref->SetArrayColumns(kBlockRefArrayMax));
    ASSERT_TRUE(ref->SetArrayRowDist(2.0));
    ASSERT_TRUE(ref->SetArrayColDist(2.0));
    ref->Update();
    // Far smaller than the number of cells, so the paint has to stop within the array.
    window->paint.budget = kPaintTestBudget;
    // Twice: each paint has a budget of its own.
    for (int paint = 0; paint < 2; ++paint) {
        seen.clear();
        canvas.ops.clear();
        window->PaintEntity(canvas, *ref, 0, nullptr);
        // The reference itself counts as one.
        EXPECT_EQ(seen.size(), static_cast<size_t>(kPaintTestBudget - 1));
        // The lines paint nothing here: what is painted is the frame of the whole array.
        const std::vector<const WndCanvasOp*> frames = canvas.Painted(WndCanvasOpKind::Polyline);
        ASSERT_EQ(frames.size(), 1u);
        // Takes the smallest and largest x over the points, so the test doesn't depend on the
        // corner the frame starts from.
        int32_t left = frames[0]->points[0].x, right = left;
        for (const WndPixel& p : frames[0]->points) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
        // The first and last column are (columns - 1) * 2 apart and the last line adds its length
        // of 1; a thousand columns would give 1999. The frame must span the whole array and not
        // just the cells that were left. The tolerance of 2 allows for rounding to pixels.
        EXPECT_NEAR(right - left, 2.0 * (kBlockRefArrayMax - 1) + 1.0, 2.0);
    }
}

TEST_F(PaintBlockRefFixture, AnArrayOfCellsBelowAPixelPaintsAsItsOutlineAndAWholeCellStillPaints)
{
    // Ten drawing units a pixel: the block's line of one unit is a tenth of a pixel.
    window->ZoomRect({0.0, 0.0, kPaintTestWidth * 10.0, kPaintTestHeight * 10.0}, true);
    ZvDbBlockRef* array = model->AddBlockRef(inner, {100.0, 100.0}, 1.0, 1.0, 0.0);
    ASSERT_NE(array, nullptr);
    ASSERT_TRUE(array->SetArrayRows(kBlockRefArrayMax));
    ASSERT_TRUE(array->SetArrayColumns(kBlockRefArrayMax));
    ASSERT_TRUE(array->SetArrayRowDist(2.0));
    ASSERT_TRUE(array->SetArrayColDist(2.0));
    array->Update();
    window->PaintEntity(canvas, *array, 0, nullptr);
    // No cell is entered: the outline replaces the painting of cells that couldn't be told apart
    // on screen.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(canvas.Painted(WndCanvasOpKind::Polyline).size(), 1u);

    // The same block at the same scale, but not an array. The shortcut for tiny cells mustn't
    // swallow it.
    ZvDbBlockRef* single = model->AddBlockRef(inner, {100.0, 100.0}, 1.0, 1.0, 0.0);
    ASSERT_NE(single, nullptr);
    single->Update();
    window->PaintEntity(canvas, *single, 0, nullptr);
    EXPECT_EQ(seen.size(), 1u) << "a reference of one cell paints its block however small";
}

TEST_F(PaintBlockRefFixture, ArraysNestedFarPastTheWalksBudgetPaintInBoundedTimeAndSaySo)
{
    // Cells whose only line is hidden paint nothing, so the paint's own budget never runs out:
    // only the walk's cell budget ends a million arrays of a million cells each.
    ZvDbBlock* empty = drw.Blocks().AddBlock(u"BLANKS");
    ASSERT_NE(empty, nullptr);
    ZvDbLine* hidden = entAddLine(*empty, {0.0, 0.0}, {10.0, 0.0});
    hidden->flags |= kEntFlagHidden;
    ZvDbBlock* middle = drw.Blocks().AddBlock(u"MIDDLE");
    ASSERT_NE(middle, nullptr);
    // A fatal assertion in a lambda leaves the lambda and not the test, so after a failure here
    // the test body would still go on.
    const auto makeArray = [](ZvDbBlockRef* ref) {
        ASSERT_NE(ref, nullptr);
        ASSERT_TRUE(ref->SetArrayRows(kBlockRefArrayMax));
        ASSERT_TRUE(ref->SetArrayColumns(kBlockRefArrayMax));
        ASSERT_TRUE(ref->SetArrayRowDist(20.0));
        ASSERT_TRUE(ref->SetArrayColDist(20.0));
    };
    makeArray(middle->AddBlockRef(empty, {0.0, 0.0}, 1.0, 1.0, 0.0));
    ZvDbBlockRef* top = model->AddBlockRef(middle, {0.0, 0.0}, 1.0, 1.0, 0.0);
    makeArray(top);
    // A line of the model paints in full however the references fare.
    ZvDbLine* beside = AddLine({10.0, 10.0}, {20.0, 10.0});
    // Twice: each paint starts a budget of its own.
    for (int paint = 0; paint < 2; ++paint) {
        SCOPED_TRACE(paint);
        seen.clear();
        canvas.ops.clear();
        // The counter of visits runs on across paints, so the cost of one paint is the difference
        // between two readings.
        const int64_t before = dbBlockRefVisits();
        window->PaintDrawing(canvas, kWndPaintModeWindow);
        // The walk may overshoot its limit by at most one row or column of an array, hence the
        // added term. Without a limit the nested arrays would multiply to about a million times a
        // million visits.
        EXPECT_LE(dbBlockRefVisits() - before, kBlockRefWalkCellsMax + kBlockRefArrayMax);
        EXPECT_TRUE(dbBlockRefWalkFailed());
        // The references given up show as their frames.
        EXPECT_FALSE(canvas.Painted(WndCanvasOpKind::Polyline).empty());
        // The one line recorded is the model's own, which shows that giving up on the references
        // doesn't end the paint of the entities beside them.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].entity, beside);
    }
    // A drawing within the budget paints whole and says so.
    top->flags |= kEntFlagDeleted;
    ZvDbBlockRef* small = model->AddBlockRef(inner, {50.0, 50.0}, 20.0, 20.0, 0.0);
    ASSERT_NE(small, nullptr);
    seen.clear();
    window->PaintDrawing(canvas, kWndPaintModeWindow);
    // The earlier paints had set the failure flag; a paint that stays within the budget must clear
    // it again.
    EXPECT_FALSE(dbBlockRefWalkFailed());
    // The model's line and the block's line seen through the small reference.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PaintBlockRefFixture, ANestingDeeperThanTheLimitPaintsTheLevelsWithinItWithoutOverflowingTheStack)
{
    // A chain of blocks each holding a line at its own height and a reference of the next; one
    // hundred deep, far past what any walk follows.
    constexpr int32_t kChain = 100;
    std::vector<ZvDbBlock*> chain;
    for (int32_t k = 0; k < kChain; ++k) {
        // The first letter is the remainder by 26 and the second the quotient, so the hundred
        // names differ: level 27 is LEVELBB and level 99 is LEVELVD.
        chain.push_back(drw.Blocks().AddBlock(u"LEVEL" + std::u16string(1, static_cast<char16_t>(u'A' + k % 26)) +
                                              std::u16string(1, static_cast<char16_t>(u'A' + k / 26))));
        ASSERT_NE(chain.back(), nullptr);
        ASSERT_NE(entAddLine(*chain.back(), {0.0, 0.0}, {1.0, 0.0}), nullptr);
    }
    // Built from the deepest up: each reference moves the next level one unit up.
    for (int32_t k = kChain - 1; k > 0; --k)
        ASSERT_NE(chain[k - 1]->AddBlockRef(chain[k], {0.0, 1.0}, 1.0, 1.0, 0.0), nullptr);
    // The top reference adds no height, so the line of level k lies at y = k. The height of a
    // recorded line thus tells which level it came from.
    ZvDbBlockRef* top = model->AddBlockRef(chain[0], {0.0, 0.0}, 1.0, 1.0, 0.0);
    ASSERT_NE(top, nullptr);
    window->PaintDrawing(canvas, kWndPaintModeWindow);
    std::vector<double> heights;
    for (const Seen& s : seen)
        heights.push_back(s.origin.y);
    // Sorted because the test is about which levels were painted, not in what order.
    std::sort(heights.begin(), heights.end());
    // Levels 0 to kBlockRefNestingMax - 1 are painted and the deeper ones dropped. The loop then
    // confirms that there is no gap or repeat among them.
    ASSERT_EQ(heights.size(), static_cast<size_t>(kBlockRefNestingMax));
    for (size_t k = 0; k < heights.size(); ++k)
        EXPECT_NEAR(heights[k], static_cast<double>(k), 1e-9);
}
