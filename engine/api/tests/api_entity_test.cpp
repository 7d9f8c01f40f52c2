// The general entity exports: every one's entity check (good, 0, freed, wrong kind) and the second
// check of the two-entity ones; what each reports and records for undo; grips of every class;
// explode and split as one undo step; the drawing order; common settings, extended data, needles,
// shapes and the class-bound exports.
#include "api_block_support.h"

#include "engine/database/db_grip.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_shape.h"
#include "engine/entities/ent_xline.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Calls the entity exports by handle and compares the return value, the code zvGetErrorCode gives
// afterwards and the entity itself, read directly through Ent. One table of calls puts the
// single-entity exports through the same good and bad handles; the later tests edit geometry,
// order, grips, extended data and shapes. The error code and the undo history outlive a call, so a
// test first sets a known code before checking that a call changes or keeps it, and takes edits
// back through undo in reverse order.
struct GeneralCase {
    const char* name;
    // The 64-bit result holds both the 32-bit answers of most exports and the handle that
    // zvEntSplit returns.
    std::function<int64_t(ZVHANDLE)> call;
    // The answer that means failure: 0 in this table except for zvEntNdlGetState, which gives -1.
    int64_t failure;
    // Whether the call succeeds on a rectangle.
    bool succeeds = true;
};

std::vector<GeneralCase> GeneralCases()
{
    // The grip entry captures these by value and is mutable, so it writes into its own copies.
    // Captured by reference they would dangle, because the lambdas are called after this function
    // has returned.
    double x = 0.0;
    double y = 0.0;
    // The three entries marked false, the two needle calls and the split, fail on a rectangle
    // although its handle is good. A transform with no matrices counts as a success.
    return {
        {"erase", [](ZVHANDLE h) { return zvEntErase(h, 0); }, 0},
        {"move", [](ZVHANDLE h) { return zvEntMove(h, 1, 2); }, 0},
        {"scale", [](ZVHANDLE h) { return zvEntScale(h, 0, 0, 2); }, 0},
        {"rotate", [](ZVHANDLE h) { return zvEntRotate(h, 0, 0, 0.5); }, 0},
        {"mirror", [](ZVHANDLE h) { return zvEntMirror(h, 0, 0, 1, 1); }, 0},
        {"offset", [](ZVHANDLE h) { return zvEntOffset(h, 1); }, 0},
        {"to top", [](ZVHANDLE h) { return zvEntToTop(h); }, 0},
        {"to bottom", [](ZVHANDLE h) { return zvEntToBottom(h); }, 0},
        {"get grip", [x, y](ZVHANDLE h) mutable { return zvEntGetGrip(h, 0, &x, &y); }, 0},
        {"put grip", [](ZVHANDLE h) { return zvEntPutGrip(h, 0, 3, 3); }, 0},
        {"update", [](ZVHANDLE h) { return zvEntUpdate(h); }, 0},
        {"extended data", [](ZVHANDLE h) { return zvEntXData(h, 7, 0, 16); }, 0},
        {"reverse", [](ZVHANDLE h) { return zvEntReverse(h); }, 0},
        {"needle get", [](ZVHANDLE h) { return zvEntNdlGetState(h, 0, 0); }, -1, false},
        {"needle put", [](ZVHANDLE h) { return zvEntNdlPutState(h, 0, 0, 1); }, 0, false},
        {"transform", [](ZVHANDLE h) { return zvEntTransform(h, nullptr, 0); }, 0},
        {"split", [](ZVHANDLE h) { return zvEntSplit(h, 2, 0, 0); }, 0, false},
        {"explode", [](ZVHANDLE h) { return zvEntExplode(h, 0, 0); }, 0},
    };
}

} // namespace

class ApiEntityTest : public ApiBlockTest {
protected:
    // A handle whose entity was freed.
    ZVHANDLE FreedHandle()
    {
        // Erasing alone leaves the entity in memory, marked deleted; the purge is what frees it
        // and makes the handle stale.
        const ZVHANDLE h = zvBlockAddPoint(hModel, 9, 9);
        zvEntErase(h, 1);
        zvBlockPurge(hModel);
        return h;
    }
    // Lists the block in drawing order from bottom to top, so an entity moved to the top comes
    // last.
    std::vector<ZVHANDLE> Order()
    {
        std::vector<ZVHANDLE> out;
        for (ZVHANDLE h = zvBlockGetFirstEnt(hModel); h; h = zvBlockGetNextEnt(hModel, h))
            out.push_back(h);
        return out;
    }
};

TEST_F(ApiEntityTest, EveryGeneralExportChecksItsEntityAndStoresTheOutcome)
{
    const ZVHANDLE freed = FreedHandle();
    for (const GeneralCase& c : GeneralCases()) {
        // A fresh rectangle each time: some of the calls change or erase it.
        const ZVHANDLE line = zvBlockAddRect(hModel, 5, 5, 4, 2, 0, 0);
        ASSERT_NE(line, 0u);
        zvEntErase(zvBlockAddPoint(hModel, 0, 0), 1); // leaves code 0
        // Compares success with the expectation, not the raw value: the needle read gives -1,
        // which equals its failure value, so the left side is false and matches succeeds = false.
        EXPECT_EQ(c.call(line) != c.failure, c.succeeds) << c.name;
        // An operation that the class does not offer is no error of the handle, so the code stays
        // 0 even where the call fails.
        EXPECT_EQ(zvGetErrorCode(), 0) << c.name;
        // Covers no handle, a stale one and two live handles of other kinds, a layer and a block.
        for (const ZVHANDLE bad : {ZVHANDLE{0}, freed, hLayer, hModel}) {
            // Brings the code back to 0 before each bad handle, so the error read afterwards comes
            // from the call under test and not from the round before.
            zvEntUpdate(line);
            EXPECT_EQ(c.call(bad), c.failure) << c.name << " with " << bad;
            EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE) << c.name << " with " << bad;
        }
    }
}

TEST_F(ApiEntityTest, TwoEntityExportsLeaveTheCodeOfTheirSecondCheck)
{
    const ZVHANDLE a = zvBlockAddLine(hModel, 0, 0, 1, 0);
    const ZVHANDLE b = zvBlockAddLine(hModel, 0, 1, 1, 1);
    const ZVHANDLE freed = FreedHandle();
    using Pair = int32_t (*)(ZVHANDLE, ZVHANDLE);
    // Both handles are checked, and the second check overwrites the code of the first. With
    // (freed, b) the call therefore returns 0 while the code reads 0, so a caller cannot rely on
    // the code alone.
    for (const Pair call : {Pair{zvEntToAbove}, Pair{zvEntToUnder}, Pair{zvEntCopyBase}, Pair{zvIntersection}}) {
        EXPECT_EQ(call(a, freed), 0);
        EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
        EXPECT_EQ(call(freed, b), 0);
        EXPECT_EQ(zvGetErrorCode(), 0);
        EXPECT_EQ(call(a, hLayer), 0);
        EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    }
    // An entity of another block is no place in this block's order.
    const ZVHANDLE other = zvDrwAddBlock(hDrw, Z(u"Other"), 0, 0);
    const ZVHANDLE there = zvBlockAddPoint(other, 0, 0);
    EXPECT_EQ(zvEntToAbove(a, there), 0);
    EXPECT_EQ(zvEntToUnder(a, there), 0);
}

TEST_F(ApiEntityTest, TheTestsNotBuiltAnswerZeroAndLeaveTheCode)
{
    const ZVHANDLE a = zvBlockAddLine(hModel, 0, 0, 1, 0);
    // Sets an error code that the two calls below must not clear, although they are given a good
    // entity.
    zvEntUpdate(0);
    EXPECT_EQ(zvEntContainEnt(a, a), 0);
    EXPECT_EQ(zvEntCrossEnt(a, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    // Now the other way round: the code is 0 and a call with two bad handles must not raise it.
    zvEntUpdate(a);
    EXPECT_EQ(zvEntContainEnt(0, hLayer), 0);
    EXPECT_EQ(zvGetErrorCode(), 0);
}

TEST_F(ApiEntityTest, TransformsReportThroughTheEntityAndRecordInTheHostsGroup)
{
    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 2, 0);
    // The pointer is kept across the edits and the undo, so it also shows that undo restores this
    // same object and does not put a new one in its place.
    auto* l = Ent<ZvDbLine>(line);
    struct Edit {
        const char* name;
        std::function<void()> call;
        CGePoint start;
        CGePoint end;
    };
    // The steps build on each other. From (0,0)-(2,0) the move gives (1,1)-(3,1); doubling about
    // (1,1) takes the end to x = 1 + 2 * 2 = 5; a quarter turn about (1,1) takes it to (1,5);
    // mirroring in the y axis negates x. Changing one step changes the values expected of those
    // after it.
    const std::vector<Edit> steps{
        {"move", [&] { zvEntMove(line, 1, 1); }, {1, 1}, {3, 1}},
        {"scale", [&] { zvEntScale(line, 1, 1, 2); }, {1, 1}, {5, 1}},
        {"rotate", [&] { zvEntRotate(line, 1, 1, std::numbers::pi / 2); }, {1, 1}, {1, 5}},
        {"mirror", [&] { zvEntMirror(line, 0, 0, 0, 1); }, {-1, 1}, {-1, 5}},
    };
    for (const Edit& s : steps) {
        const int32_t before = UndoRecords();
        // Cleared for each step, because a mark left by an earlier edit would hide one that fails
        // to set it.
        Drawing().modified = false;
        Step([&] { s.call(); });
        EXPECT_NEAR(l->start.x, s.start.x, 1e-9) << s.name;
        EXPECT_NEAR(l->start.y, s.start.y, 1e-9) << s.name;
        EXPECT_NEAR(l->end.x, s.end.x, 1e-9) << s.name;
        EXPECT_NEAR(l->end.y, s.end.y, 1e-9) << s.name;
        EXPECT_GT(UndoRecords(), before) << s.name;
        EXPECT_TRUE(Drawing().modified) << s.name;
    }
    // Undo walks them back one step at a time.
    for (size_t i = steps.size(); i-- > 0;)
        ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
    // Four undo calls for four steps bring back the line as it was added, so each step has to be
    // one undo step whatever number of records it wrote.
    EXPECT_NEAR(l->start.x, 0.0, 1e-9);
    EXPECT_NEAR(l->end.x, 2.0, 1e-9);
    EXPECT_NEAR(l->end.y, 0.0, 1e-9);
}

TEST_F(ApiEntityTest, EraseIsReportedAndImmortalEntitiesStay)
{
    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 1, 0);
    dbGetEventRecord(kEventEntProp)->SetProc(LoggingProc, 0, 0);
    // Emptied right before the erase, so the single entry expected below can come from that call
    // alone.
    eventLog().seen.clear();
    Step([&] { EXPECT_EQ(zvEntErase(line, 1), 1); });
    EXPECT_TRUE(Ent(line)->IsDeleted());
    ASSERT_EQ(eventLog().seen.size(), 1u);
    EXPECT_EQ(eventLog().seen[0].kind, kEventEntProp);
    ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
    EXPECT_FALSE(Ent(line)->IsDeleted());

    Ent(line)->flags |= kEntFlagImmortal;
    // The call still returns 1 for an immortal entity. The return value therefore does not tell
    // whether the entity is gone; IsDeleted does.
    EXPECT_EQ(zvEntErase(line, 1), 1);
    EXPECT_FALSE(Ent(line)->IsDeleted());
}

TEST_F(ApiEntityTest, OrderChangesAreOneUndoStepEachAndMarkTheDrawing)
{
    const ZVHANDLE a = zvBlockAddPoint(hModel, 0, 0);
    const ZVHANDLE b = zvBlockAddPoint(hModel, 1, 0);
    const ZVHANDLE c = zvBlockAddPoint(hModel, 2, 0);
    struct Case {
        const char* name;
        std::function<int32_t()> call;
        std::vector<ZVHANDLE> after;
    };
    // Each expected order starts from a, b, c, bottom to top, because the loop undoes a change
    // before the next case. Placing a above c gives b, c, a; placing c under a gives c, a, b.
    const std::vector<Case> cases{
        {"top", [&] { return zvEntToTop(a); }, {b, c, a}},
        {"bottom", [&] { return zvEntToBottom(c); }, {c, a, b}},
        {"above", [&] { return zvEntToAbove(a, c); }, {b, c, a}},
        {"under", [&] { return zvEntToUnder(c, a); }, {c, a, b}},
        {"above itself", [&] { return zvEntToAbove(b, b); }, {a, b, c}},
    };
    for (const Case& k : cases) {
        const std::vector<ZVHANDLE> before = Order();
        Drawing().modified = false;
        EXPECT_EQ(k.call(), 1) << k.name;
        EXPECT_EQ(Order(), k.after) << k.name;
        const bool changed = k.after != before;
        EXPECT_EQ(Drawing().modified, changed) << k.name;
        // Placing b above itself changes nothing, so it is not followed by an undo, which would
        // take back an earlier edit instead.
        if (changed) {
            ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
            EXPECT_EQ(Order(), before) << k.name;
        }
    }
}

TEST_F(ApiEntityTest, GripsOfEveryClassAreReadWhereTheyAreDrawnAndMoved)
{
    zvPlineAddVer(0, 0, 0, 0);
    zvPlineAddVer(0, 0, 4, 0);
    zvPlineAddVer(0, 0, 4, 3);
    struct Case {
        const char* name;
        ZVHANDLE h;
    };
    const std::vector<Case> cases{
        {"line", zvBlockAddLine(hModel, 0, 0, 4, 0)},
        {"polyline", zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 0, 0)},
        {"circle", zvBlockAddCircle(hModel, 0, 0, 2, 0)},
        {"arc", zvBlockAddArc(hModel, 0, 0, 2, 0, 1)},
        {"ellipse", zvBlockAddEllipse(hModel, 0, 0, 3, 1, 0, 0, 0)},
        {"rectangle", zvBlockAddRect(hModel, 0, 0, 4, 2, 0, 0)},
        {"point", zvBlockAddPoint(hModel, 1, 1)},
        {"construction line", zvBlockAddXline(hModel, 0, 0, 0.5, 0)},
        {"text", zvBlockAddText(hModel, Z(u"grip"), 1, 1)},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.h, 0u) << c.name;
        ZvGrip grip;
        ASSERT_TRUE(Ent(c.h)->GetGrip(0, grip)) << c.name;
        // Values no grip here is expected at, so coordinates that were never written would show up
        // in the comparison.
        double x = -1;
        double y = -1;
        ASSERT_EQ(zvEntGetGrip(c.h, 0, &x, &y), 1) << c.name;
        // 4 is the engine's grip size at this point, and the drawn position of a grip can depend
        // on it. The size is changed to 10 further down and the same comparison is made again.
        const CGePoint drawn = grip.GetHandlePoint(4.0, 1.0);
        EXPECT_DOUBLE_EQ(x, drawn.x) << c.name;
        EXPECT_DOUBLE_EQ(y, drawn.y) << c.name;
        // A grip that does not exist.
        EXPECT_EQ(zvEntGetGrip(c.h, 1000, &x, &y), 0) << c.name;
        EXPECT_EQ(x, 0.0) << c.name;
        EXPECT_EQ(y, 0.0) << c.name;
        EXPECT_EQ(zvEntPutGrip(c.h, 1000, 1, 1), 0) << c.name;
        // The first grip moved is found where it was put.
        if (grip.gripKind == kGripPoint) {
            ASSERT_EQ(zvEntPutGrip(c.h, 0, grip.position.x + 1, grip.position.y + 0.5), 1) << c.name;
            ZvGrip moved;
            ASSERT_TRUE(Ent(c.h)->GetGrip(0, moved)) << c.name;
            EXPECT_NEAR(moved.position.x, grip.position.x + 1, 1e-9) << c.name;
            EXPECT_NEAR(moved.position.y, grip.position.y + 0.5, 1e-9) << c.name;
        }
    }
    // The grip size of the engine decides how far a turning grip's handle lies.
    ASSERT_EQ(zvPropPutInt(0, CAD_PROP_G_GRIPSIZE, 10), 1);
    const ZVHANDLE circle = cases[2].h;
    for (int32_t n = 0; n < 8; ++n) {
        ZvGrip grip;
        // Stops at the first number without a grip, so 8 is an upper bound and not the circle's
        // grip count.
        if (!Ent(circle)->GetGrip(n, grip))
            break;
        double x = 0;
        double y = 0;
        ASSERT_EQ(zvEntGetGrip(circle, n, &x, &y), 1);
        const CGePoint drawn = grip.GetHandlePoint(10.0, 1.0);
        EXPECT_DOUBLE_EQ(x, drawn.x);
        EXPECT_DOUBLE_EQ(y, drawn.y);
    }
    // Puts the size back to 4, which the comparison in the loop above relies on; left at 10 it
    // could carry over into other tests.
    zvPropPutInt(0, CAD_PROP_G_GRIPSIZE, 4);
}

TEST_F(ApiEntityTest, ExplodeAndSplitWithErasingAreOneUndoStep)
{
    const ZVHANDLE rect = zvBlockAddRect(hModel, 0, 0, 4, 2, 0, 0);
    // Selected first so that the test can see the selection leave the source and appear on the
    // piece.
    zvBlockSelectEnt(hModel, rect, 1);
    const size_t before = Order().size();
    const int32_t records = UndoRecords();
    ASSERT_EQ(zvEntExplode(rect, 1, 1), 1);
    EXPECT_TRUE(Ent(rect)->IsDeleted());
    EXPECT_FALSE(Ent(rect)->IsSelected());
    // New entities go to the end of the order, so the last one is the piece, a single polyline for
    // the whole rectangle.
    const ZVHANDLE piece = zvBlockGetLastEnt(hModel);
    EXPECT_NE(piece, rect);
    EXPECT_EQ(Ent(piece)->TypeCode(), CAD_ENT_POLYLINE);
    EXPECT_TRUE(Ent(piece)->IsSelected());
    EXPECT_GT(UndoRecords(), records);
    ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
    EXPECT_FALSE(Ent(rect)->IsDeleted());
    // Undo marks the piece deleted without freeing it, so its handle can still be read here, while
    // the walk through the order no longer counts it.
    EXPECT_TRUE(Ent(piece)->IsDeleted());
    EXPECT_EQ(Order().size(), before);
    // A line has nothing to explode into.
    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 6, 0);
    // With no pieces made the source is kept, even though the last argument is 1.
    EXPECT_EQ(zvEntExplode(line, 0, 1), 0);
    EXPECT_FALSE(Ent(line)->IsDeleted());

    const int32_t splitRecords = UndoRecords();
    const ZVHANDLE first = zvEntSplit(line, 3, 0, 1);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(Ent(line)->IsDeleted());
    EXPECT_NEAR(Ent<ZvDbLine>(first)->end.x, 2.0, 1e-9);
    EXPECT_GT(UndoRecords(), splitRecords);
    ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
    EXPECT_FALSE(Ent(line)->IsDeleted());
    EXPECT_TRUE(Ent(first)->IsDeleted());
    // Without erasing the source stays; a count no split makes gives 0.
    EXPECT_NE(zvEntSplit(line, 2, 0, 0), 0u);
    EXPECT_FALSE(Ent(line)->IsDeleted());
    EXPECT_EQ(zvEntSplit(line, 0, 0, 0), 0u);
    EXPECT_EQ(zvEntSplit(zvBlockAddPoint(hModel, 0, 0), 2, 0, 0), 0u);
}

TEST_F(ApiEntityTest, OffsetReverseAndCopyBase)
{
    const ZVHANDLE circle = zvBlockAddCircle(hModel, 0, 0, 2, 0);
    const size_t added = Added();
    EXPECT_EQ(zvEntOffset(circle, 1), 1);
    EXPECT_EQ(Added(), added + 1);
    EXPECT_NEAR(Ent<ZvDbCircle>(zvBlockGetLastEnt(hModel))->radius, 3.0, 1e-9);
    // An offset of 1 took the radius from 2 to 3; -5 would take it to -3, which is no circle, so
    // the call returns 0.
    EXPECT_EQ(zvEntOffset(circle, -5), 0);

    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 1, 0);
    EXPECT_EQ(zvEntReverse(line), 1);
    EXPECT_EQ(Ent<ZvDbLine>(line)->start.x, 1.0);
    EXPECT_EQ(zvEntReverse(zvBlockAddPoint(hModel, 0, 0)), 0);

    // Common settings come over without the selection and marks, and without the other's data bit.
    const ZVHANDLE from = zvBlockAddLine(hModel, 0, 0, 1, 1);
    ASSERT_TRUE(OnLayer(from, hLayer));
    Ent(from)->StoreColor(3);
    // Set on the source so that the copy has something to leave behind; the extended data below
    // sets a third bit for the same purpose.
    Ent(from)->flags |= kEntFlagSelected | kEntFlagMarked;
    ASSERT_EQ(zvEntXData(from, 5, 0, 4), 1);
    Ent(line)->StoreKey(7);
    ASSERT_EQ(zvEntCopyBase(line, from), 1);
    EXPECT_EQ(Ent(line)->Layer(), Ent(from)->Layer());
    EXPECT_EQ(Ent(line)->Color(), 3u);
    EXPECT_EQ(Ent(line)->Key(), 0);
    // The line was given no extended data of its own, so a copied bit would announce data that is
    // not there.
    EXPECT_EQ(Ent(line)->flags & (kEntFlagSelected | kEntFlagMarked | kEntFlagXData), 0u);
}

TEST_F(ApiEntityTest, ExtendedDataNeedlesAndShapeTransforms)
{
    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 1, 0);
    EXPECT_EQ(zvEntXData(line, 10001, 0, 8), 0);
    EXPECT_EQ(zvEntXData(line, -1, 0, 8), 0);
    // 10000 is the highest number accepted in this place, with 10001 and -1 refused above. The
    // last two arguments come back as the sub-kind, 3, and the size, 8.
    ASSERT_EQ(zvEntXData(line, 10000, 3, 8), 1);
    EXPECT_EQ(Ent(line)->XData()->Size(), 8);
    EXPECT_EQ(Ent(line)->XData()->SubKind(), 3);
    // A size of 0 removes the data and returns 0, the same answer as a refusal, so the pointer has
    // to be checked to tell the two apart.
    EXPECT_EQ(zvEntXData(line, 5, 0, 0), 0);
    EXPECT_EQ(Ent(line)->XData(), nullptr);

    EXPECT_EQ(zvEntNdlGetState(line, 0, 0), -1);
    EXPECT_EQ(zvEntNdlPutState(line, 0, 0, 1), 0);
    EXPECT_EQ(zvEntNdlPutState(line, 0, 0, 256), 0);

    // A line stays as it is; a shape is mapped through the matrices, the last first.
    const double shift[6] = {1, 0, 0, 1, 10, 0};
    EXPECT_EQ(zvEntTransform(line, shift, 1), 1);
    EXPECT_EQ(Ent<ZvDbLine>(line)->end.x, 1.0);
    // Lines added between this call and zvBlockAddShape become the content of the shape.
    ASSERT_EQ(zvBlockBeginShape(hModel), 1);
    zvBlockAddLine(hModel, 0, 0, 2, 0);
    const ZVHANDLE shape = zvBlockAddShape(hModel);
    ASSERT_NE(shape, 0u);
    const double left = Ent(shape)->Extents().left;
    // Six numbers to a matrix, the last two being the shift. The doubling, second in the array, is
    // applied first and the shift by 10 after it, which gives 2 * left + 10; the other order would
    // give 2 * left + 20.
    const double twice[12] = {1, 0, 0, 1, 10, 0, 2, 0, 0, 2, 0, 0};
    EXPECT_EQ(zvEntTransform(shape, twice, 2), 1);
    EXPECT_NEAR(Ent(shape)->Extents().left, 2 * left + 10, 1e-9);
    // The array holds two matrices, so this count must be turned down before any are read. The
    // call still returns 1, and the unchanged extents show that nothing was mapped.
    EXPECT_EQ(zvEntTransform(shape, twice, 100000), 1);
    EXPECT_NEAR(Ent(shape)->Extents().left, 2 * left + 10, 1e-9);
}

TEST_F(ApiEntityTest, ClassBoundExportsFindTheirHandleByClassAndLeaveTheCode)
{
    const ZVHANDLE xline = zvBlockAddXline(hModel, 0, 0, 0, 0);
    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 1, 0);
    // Leaves an error code behind; the five refused calls that follow must neither clear nor
    // replace it.
    zvEntUpdate(0);
    EXPECT_EQ(zvXlinePutDir(line, 0, 1), 0);
    // Null arrays do no harm here because the class of the handle is checked before anything is
    // written.
    EXPECT_EQ(zvRectGetPolyline(line, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(zvBlkRefAddAtt(line, Z(u"T"), Z(u"v")), 0u);
    EXPECT_EQ(zvBlkRefGetNextAtt(0, 0), 0u);
    EXPECT_EQ(zvShapeEnd(line), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    // The direction is given as a point: from the base (0,0) to (0,2) the angle is pi / 2,
    // whatever the distance.
    ASSERT_EQ(zvXlinePutDir(xline, 0, 2), 1);
    EXPECT_NEAR(Ent<ZvDbXline>(xline)->angle, std::numbers::pi / 2, 1e-12);

    const ZVHANDLE block = zvDrwAddBlock(hDrw, Z(u"Part"), 0, 0);
    zvBlockAddPoint(block, 0, 0);
    const ZVHANDLE ref = zvBlockAddBlockRef(hModel, block, 0, 0, 1, 0);
    ASSERT_NE(ref, 0u);
    EXPECT_EQ(zvBlkRefGetFirstAtt(ref), 0u);
    const ZVHANDLE a = zvBlkRefAddAtt(ref, Z(u"A"), Z(u"1"));
    const ZVHANDLE b = zvBlkRefAddAtt(ref, Z(u"B"), Z(u"2"));
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(zvBlkRefGetFirstAtt(ref), a);
    EXPECT_EQ(zvBlkRefGetNextAtt(ref, a), b);
    EXPECT_EQ(zvBlkRefGetNextAtt(ref, b), 0u);
    // An entity that is no attribute of this reference has no successor in its list, so the answer
    // is 0 as it is at the end.
    EXPECT_EQ(zvBlkRefGetNextAtt(ref, line), 0u);
    // Tags are compared without regard to case: "b" finds the attribute added as "B".
    EXPECT_EQ(zvBlkRefGetAtt(ref, Z(u"b")), b);
    EXPECT_EQ(zvBlkRefGetAtt(ref, Z(u"C")), 0u);

    // Shapes take copies of entities of their own drawing.
    ASSERT_EQ(zvBlockBeginShape(hModel), 1);
    zvBlockAddLine(hModel, 0, 0, 1, 1);
    const ZVHANDLE shape = zvBlockAddShape(hModel);
    ASSERT_NE(shape, 0u);
    auto* s = Ent<ZvDbShape>(shape);
    const int32_t members = s->MemberCount();
    const ZVHANDLE circle = zvBlockAddCircle(hModel, 10, 10, 1, 0);
    // With 1 as the last argument the source is erased once the shape holds its copy; the later
    // call with 0 leaves that argument's erasing out.
    EXPECT_EQ(zvShapeAddEnt(shape, circle, 1), 1);
    EXPECT_EQ(s->MemberCount(), members + 1);
    EXPECT_TRUE(Ent(circle)->IsDeleted());
    const ZVHANDLE foreign = zvCreateDrawing();
    const ZVHANDLE foreignLine = zvBlockAddLine(zvPropGetHandle(foreign, 3151), 0, 0, 1, 1);
    EXPECT_EQ(zvShapeAddEnt(shape, foreignLine, 0), 0);
    EXPECT_EQ(zvShapeAddEnt(shape, line, 0), 1);
    // Two more than at the start, for the circle and the line: the entity from the other drawing
    // added nothing.
    EXPECT_EQ(s->MemberCount(), members + 2);
    // Ending the shape sets its base point to the centre of its extents and its direction point
    // 100 to the right of that, so it belongs after the last member is added.
    ASSERT_EQ(zvShapeEnd(shape), 1);
    const CGeRect& r = s->Extents();
    EXPECT_NEAR(s->BasePoint().x, (r.left + r.right) / 2, 1e-9);
    EXPECT_NEAR(s->DirectionPoint().x, s->BasePoint().x + 100, 1e-9);
    // Deleted last, because the line taken from it had to be alive for the refusal to be about its
    // drawing and not about a stale handle.
    zvDeleteDrawing(foreign);
}
