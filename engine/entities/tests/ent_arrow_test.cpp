// The block arrow: its outline, setters and their ranges, regeneration flags, grips (the turn
// about the midpoint undone in one step), transforms in quiet blocks, explode, offset and its
// refusals, and its record in each version layout with cuts and lies.
#include "ent_test_support.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_layer.h"
#include "engine/entities/ent_arrow.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Copies only the points GetOutline reports as filled, since the array is sized for the largest
// outline and a sharp arrow fills six entries where a plain one fills seven.
std::vector<CGePoint> ArrowOutlineOf(const ZvDbArrow& a)
{
    std::array<CGePoint, kArrowEntOutlineMax> points{};
    const int32_t n = a.GetOutline(points);
    return {points.begin(), points.begin() + n};
}

// Each test works on arrows created in the fixture's model space, and reads back the events,
// property reports and undo records that its own calls caused.
class ArrowTest : public EntDrawingTest {
protected:
    ZvDbArrow* Add(const CGePoint& p0, const CGePoint& p1)
    {
        ZvDbArrow* a = entNewArrow(*model);
        EXPECT_NE(a, nullptr);
        a->SetStartPoint(p0);
        a->SetEndPoint(p1);
        a->Update();
        // Creating the arrow and setting its points may already have been recorded. Dropping that
        // here lets a test compare exact event lists and counts with what it does afterwards.
        Forget();
        return a;
    }
};

// Every outline size is a fraction of the arrow's length, measured from the axis to one side. At
// length 100 the shaft lies 5.72 off the axis, the head 11.68, and the head starts 11.5 before the
// tip. Points run from the tail along the left side to the tip and back along the right. A sharp
// arrow replaces its two tail corners with the start point, which leaves six points.
TEST_F(ArrowTest, OutlinesOfPlainSharpAndZeroLengthArrows)
{
    struct Case {
        const char* what;
        CGePoint p0;
        CGePoint p1;
        bool sharp;
        std::vector<CGePoint> outline;
    };
    const std::vector<Case> cases{
        {"plain", {0, 0}, {100, 0}, false,
         {{0, 5.72}, {88.5, 5.72}, {88.5, 11.68}, {100, 0}, {88.5, -11.68}, {88.5, -5.72}, {0, -5.72}}},
        {"sharp", {0, 0}, {100, 0}, true,
         {{0, 0}, {88.5, 5.72}, {88.5, 11.68}, {100, 0}, {88.5, -11.68}, {88.5, -5.72}}},
        {"pointing up", {1, 1}, {1, 101}, false,
         {{-4.72, 1}, {-4.72, 89.5}, {-10.68, 89.5}, {1, 101}, {12.68, 89.5}, {6.72, 89.5}, {6.72, 1}}},
        {"no length", {3, 4}, {3, 4}, false, std::vector<CGePoint>(7, CGePoint{3, 4})},
    };
    // Pointing up from (1, 1), left is negative x, so the first tail corner is 1 - 5.72 = -4.72
    // and the head starts at 1 + 88.5 = 89.5. With no length there is no direction to measure
    // from, yet the count stays seven and every point falls on the start point rather than
    // becoming NaN.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbArrow* a = Add(c.p0, c.p1);
        a->SetSharpness(c.sharp);
        const std::vector<CGePoint> got = ArrowOutlineOf(*a);
        ASSERT_EQ(got.size(), c.outline.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.outline[i].x, 1e-9) << i;
            EXPECT_NEAR(got[i].y, c.outline[i].y, 1e-9) << i;
        }
    }
    // Scaled by 2 about the origin the outline doubles; the fractions stay.
    ZvDbArrow* a = Add({0, 0}, {100, 0});
    const auto before = ArrowOutlineOf(*a);
    a->Scale({0, 0}, 2, 2);
    const auto after = ArrowOutlineOf(*a);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(after[i].y, 2 * before[i].y, 1e-9);
    EXPECT_EQ(a->Width(), kArrowDefaultWidth);
}

// The three fractions share one contract: both ends of the range are accepted, anything outside is
// refused without a report, and an accepted value is reported even when unchanged. Time and
// sharpness differ, as setting the value already held returns false and reports nothing.
TEST_F(ArrowTest, SettersKeepTheirRanges)
{
    struct Case {
        const char* what;
        std::function<bool(ZvDbArrow&, double)> set;
        double low;
        double high;
        int32_t propId;
    };
    const std::vector<Case> cases{
        {"width", [](ZvDbArrow& a, double v) { return a.SetWidth(v); }, 0.01, 0.5, kArrowPropWidth},
        {"head width", [](ZvDbArrow& a, double v) { return a.SetHeadWidth(v); }, 0.01, 1.0, kArrowPropHeadWidth},
        {"head length", [](ZvDbArrow& a, double v) { return a.SetHeadLength(v); }, 0.05, 0.5, kArrowPropHeadLength},
    };
    // NaN compares false with everything, so a setter that only asked whether the value is below
    // the low or above the high end would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbArrow* a = Add({0, 0}, {10, 0});
        for (const double refused : {c.low - 0.01, c.high + 0.01, nan, -1.0})
            EXPECT_FALSE(c.set(*a, refused));
        EXPECT_TRUE(Seen().empty());
        EXPECT_TRUE(c.set(*a, c.low));
        EXPECT_TRUE(c.set(*a, c.high));
        // Reported also when the value is the same.
        EXPECT_TRUE(c.set(*a, c.high));
        EXPECT_EQ(SeenProps(), (std::vector<int32_t>{c.propId, c.propId, c.propId}));
    }
    ZvDbArrow* a = Add({0, 0}, {100, 0});
    // Zero length would lose the direction. A negative length is accepted and flips the arrow
    // about its start point, so -10 puts the end at x = -10.
    EXPECT_FALSE(a->SetLength(0));
    EXPECT_TRUE(a->SetLength(-10));
    EXPECT_EQ(a->EndPoint().x, -10.0);
    EXPECT_NEAR(a->EndPoint().y, 0.0, 1e-12);
    // The angle is absolute and the start point stays put. The length used is the positive
    // distance 10, so a quarter turn gives (0, 10) even though the length was set as -10.
    EXPECT_TRUE(a->SetAngle(kGeHalfPi));
    EXPECT_NEAR(a->EndPoint().x, 0.0, 1e-12);
    EXPECT_NEAR(a->EndPoint().y, 10.0, 1e-12);
    Forget();
    EXPECT_FALSE(a->SetTime(-1));
    EXPECT_TRUE(a->SetTime(7));
    EXPECT_FALSE(a->SetTime(7));
    EXPECT_TRUE(a->SetSharpness(true));
    EXPECT_FALSE(a->SetSharpness(true));
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kArrowPropTime, kArrowPropSharp}));
    // A text put answers true although 0.04 is below the minimum of 0.05 and the head length stays
    // as it was. The typed put below returns false for the same number, so only the typed form
    // tells a caller about a refusal.
    EXPECT_TRUE(a->PutPropText(kArrowPropHeadLength, u"0.04"));
    EXPECT_EQ(a->HeadLength(), kArrowDefaultHeadLength);
    // PutProp takes its value from the shared API registers, not from an argument, so the register
    // must be filled before each call.
    apiRegisters().real = 0.04;
    EXPECT_FALSE(a->PutProp(kArrowPropHeadLength, kApiTypeReal));
    apiRegisters().real = 0.05;
    EXPECT_TRUE(a->PutProp(kArrowPropHeadLength, kApiTypeReal));
    EXPECT_FALSE(a->GetProp(5812));
    EXPECT_FALSE(a->GetProp(5500));
    EXPECT_EQ(a->GetPropRowCount(), 11);
}

// A typed put answers what its setter answers; a text that holds no value changes nothing.
TEST_F(ArrowTest, PutsAnswerTheirSettersAndEmptyTextsChangeNothing)
{
    ZvDbArrow* a = Add({0, 0}, {10, 0});
    apiRegisters().real = 0.0;
    EXPECT_FALSE(a->PutProp(kArrowPropLength, kApiTypeReal));
    apiRegisters().integer = -1;
    EXPECT_FALSE(a->PutProp(kArrowPropTime, kApiTypeInt));
    apiRegisters().integer = 4;
    // SetTime itself returns false for an unchanged time, so the second put cannot simply pass
    // that result on: holding the requested time already counts as success.
    EXPECT_TRUE(a->PutProp(kArrowPropTime, kApiTypeInt));
    EXPECT_TRUE(a->PutProp(kArrowPropTime, kApiTypeInt)) << "the time it has is taken";
    EXPECT_EQ(a->Time(), 4);
    EXPECT_TRUE(a->PutPropText(kArrowPropX1, u"abc"));
    EXPECT_EQ(a->EndPoint().x, 10.0);
    EXPECT_TRUE(a->PutPropText(kArrowPropWidth, u""));
    EXPECT_EQ(a->Width(), kArrowDefaultWidth);
}

// The flags build up by bits: 1 without a filling, 7 with a solid one, and 15 once the lineweight
// is also non-zero. A negative lineweight counts as non-zero here.
TEST_F(ArrowTest, RegenerationFlagsFollowTheFillingAndLineweight)
{
    ZvDbArrow* a = Add({0, 0}, {10, 0});
    ZvDbFilling* solid = nullptr;
    for (ZvDbTableRecord* r = drw.Fillings().FirstRecord(); r; r = r->NextRecord())
        if (static_cast<ZvDbFilling*>(r)->fillKind == kFillTypeSolid)
            solid = static_cast<ZvDbFilling*>(r);
    ASSERT_NE(solid, nullptr);
    struct Case {
        bool solidFill;
        int32_t lineweight;
        uint8_t flags;
    };
    for (const Case& c : {Case{false, 0, 1}, Case{true, 0, 7}, Case{true, 25, 15}, Case{true, -1, 15}}) {
        a->StoreLineweight(c.lineweight);
        a->SetFilling(c.solidFill ? solid : nullptr);
        // A new buffer for each case keeps the polygon count at one and the result at index 0.
        CRegenBuffer buffer;
        buffer.Alloc();
        CYqList none;
        a->Regen(none, nullptr, {.target = &buffer});
        ASSERT_EQ(buffer.polygonCount, 1u);
        EXPECT_EQ(buffer.polygonCounts[0], 7u);
        EXPECT_EQ(buffer.polygonFlags[0], c.flags);
    }
    CYqList items;
    // Without a target buffer the same call puts its result in the item list, as one closed
    // polyline instead of a polygon.
    a->Regen(items, nullptr, {});
    ASSERT_EQ(items.Count(), 1u);
    EXPECT_TRUE(static_cast<const CItemPline*>(items.First())->IsClosed());
    a->Update();
    // The head reaches its fraction of the length to each side of the axis, so the top is 10 times
    // the fraction, not half of that.
    EXPECT_NEAR(a->Extents().top, 10 * kArrowDefaultHeadWidth, 1e-12);
}

TEST_F(ArrowTest, TheTurnAboutTheMidpointIsOneUndoableEdit)
{
    ZvDbArrow* a = Add({0, 0}, {10, 0});
    ZvGrip grip;
    ASSERT_TRUE(a->GetGrip(kArrowGripTurn, grip));
    EXPECT_EQ(grip.gripKind, kGripCenRot);
    EXPECT_EQ(grip.position.x, 5.0);
    // The turn grip sits at the midpoint, (5, 0). A quarter turn about it carries the start offset
    // (-5, 0) to (0, -5), giving (5, -5), and the end to (5, 5). All four coordinates change, and
    // four property reports are expected.
    drw.UndoManager().BeginGroup();
    ASSERT_TRUE(a->PutGrip(kArrowGripTurn, grip.position, kGeHalfPi, 0));
    drw.UndoManager().EndGroup();
    EXPECT_NEAR(a->StartPoint().x, 5.0, 1e-12);
    EXPECT_NEAR(a->StartPoint().y, -5.0, 1e-12);
    EXPECT_NEAR(a->EndPoint().y, 5.0, 1e-12);
    EXPECT_TRUE(drw.modified);
    EXPECT_EQ(SeenProps().size(), 4u);
    // Both end points moved inside one undo group, so a single undo must bring both back. Undoing
    // only one would leave an arrow that never existed.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(a->StartPoint(), (CGePoint{0, 0}));
    EXPECT_EQ(a->EndPoint(), (CGePoint{10, 0}));
    EXPECT_FALSE(a->GetGrip(4, grip));
    // The other grips.
    EXPECT_TRUE(a->PutGrip(kArrowGripMid, {5, 5}, 0, 0));
    // Dragging the middle grip from (5, 0) to (5, 5) shifts both ends by (0, 5) and keeps length
    // and direction. The end grip moves the end point alone.
    EXPECT_EQ(a->StartPoint(), (CGePoint{0, 5}));
    EXPECT_TRUE(a->PutGrip(kArrowGripEnd, {20, 5}, 0, 0));
    EXPECT_EQ(a->EndPoint(), (CGePoint{20, 5}));
    EXPECT_FALSE(a->PutGrip(4, {0, 0}, 0, 0));
}

TEST_F(ArrowTest, TransformsOfAQuietBlockReportNothing)
{
    ZvDbArrow* a = Add({0, 0}, {10, 0});
    const struct {
        const char* what;
        std::function<void(ZvDbArrow&)> apply;
    } cases[] = {
        {"rotate", [](ZvDbArrow& x) { x.Rotate({0, 0}, 1.0); }},
        {"move", [](ZvDbArrow& x) { x.Move({1, 2}); }},
        {"scale", [](ZvDbArrow& x) { x.Scale({0, 0}, 2, 2); }},
        {"mirror", [](ZvDbArrow& x) { x.Mirror({0, 0}, {1, 1}); }},
    };
    // The undo group is open during the quiet run, so a record would have somewhere to go. The
    // same transform then runs with the block no longer quiet, which shows that the silence came
    // from the flag and not from a transform that does nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drw.UndoManager().BeginGroup();
        model->quiet = true;
        c.apply(*a);
        model->quiet = false;
        drw.UndoManager().EndGroup();
        EXPECT_TRUE(Seen().empty());
        EXPECT_FALSE(drw.modified);
        EXPECT_EQ(UndoRecords(), 0u);
        c.apply(*a);
        EXPECT_FALSE(Seen().empty());
        // The next round again starts by expecting no events, so those of the loud run must go
        // first.
        Forget();
    }
    // A preview while markers are not updated rotates silently too.
    apiState().wndSuppressMarkerUpdate = true;
    a->Rotate({0, 0}, 1.0);
    // This flag is global state, not part of the drawing, so it has to be reset here or it would
    // silence later edits.
    apiState().wndSuppressMarkerUpdate = false;
    EXPECT_TRUE(Seen().empty());
    // Transforms that change nothing (zero angle, zero displacement, factor 1) are not reported,
    // even with no flag set.
    a->Rotate({0, 0}, 0.0);
    a->Move({0, 0});
    a->Scale({0, 0}, 1, 1);
    EXPECT_TRUE(Seen().empty());
}

TEST_F(ArrowTest, ExplodeMakesOneClosedPolylineOfTheOutline)
{
    ZvDbArrow* a = Add({0, 0}, {100, 0});
    a->SetSharpness(true);
    Forget();
    int32_t count = 0;
    ZvDbEntity* first = nullptr;
    ASSERT_TRUE(a->Explode(&count, &first));
    auto* pl = dynamic_cast<ZvDbPolyline*>(first);
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(count, 1);
    // Six vertices match the sharp outline. The polyline is closed by its flag, without repeating
    // the first point as a seventh vertex.
    EXPECT_EQ(pl->VertexCount(), 6);
    EXPECT_TRUE(pl->IsPlineClosed());
    EXPECT_FALSE(pl->IsUnderConstruction());
    EXPECT_NE(pl->Area(), 0.0);
    // Explode reports only the added polyline. It neither removes the arrow nor reports a change
    // to it.
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddEntity);
}

TEST_F(ArrowTest, OffsetLengthensBothEndsAndIsRefusedOnALockedLayer)
{
    ZvDbArrow* a = Add({0, 0}, {100, 0});
    a->SetTime(3);
    a->SetHeadLength(0.3);
    Forget();
    int32_t count = 0;
    ZvDbEntity* made = nullptr;
    // The distance is added at each end along the axis, so an offset of 5 turns length 100 into
    // 110, from -5 to 105. Time and fractions are carried over to the new arrow.
    ASSERT_TRUE(a->Offset(5, &count, &made));
    auto* longer = dynamic_cast<ZvDbArrow*>(made);
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(longer->StartPoint(), (CGePoint{-5, 0}));
    EXPECT_EQ(longer->EndPoint(), (CGePoint{105, 0}));
    EXPECT_EQ(longer->Time(), 3);
    EXPECT_EQ(longer->HeadLength(), 0.3);
    // The head's width makes the diagonal longer than the length of 110. No Update is called here,
    // so Offset must have computed the extents itself.
    EXPECT_GT(longer->ExtentsDiagonal(), 110.0);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddEntity);

    const auto entities = [&] { return model->CountLiveEntities(); };
    const int32_t before = entities();
    a->Layer()->flags |= kLayerFlagLocked;
    EXPECT_FALSE(a->Offset(5, &count, &made));
    // On refusal the outputs are reset: count and made still held the results of the successful
    // call above.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(made, nullptr);
    // The lock is lifted before the drawing becomes read-only, so that each refusal is tested on
    // its own.
    a->Layer()->flags &= ~kLayerFlagLocked;
    drw.readOnly = true;
    EXPECT_FALSE(a->Offset(5, &count, &made));
    drw.readOnly = false;
    EXPECT_EQ(entities(), before);
}

// The record.

class ArrowFile : public ArrowTest {
protected:
    // Unlike Add, this sets no points and calls no Update, so the points and extents a test finds
    // after loading come from the load.
    ZvDbArrow* Target()
    {
        ZvDbArrow* a = entNewArrow(*model);
        EXPECT_NE(a, nullptr);
        return a;
    }
};

// The record holds the common header, the start and end points as four doubles, and the time. The
// sharp byte follows from version 114, and the width, head width and head length are present in
// 126. Older records leave the arrow plain and its fractions at their defaults.
TEST_F(ArrowFile, EachVersionLayoutReadsItsFields)
{
    struct Case {
        int32_t version;
        bool hasSharp;
        bool hasFractions;
    };
    for (const Case& c : {Case{100, false, false}, Case{113, false, false}, Case{114, true, false},
                          Case{120, true, false}, Case{126, true, true}, Case{kZvdVersion, true, true}}) {
        SCOPED_TRACE(c.version);
        EntRecordWriter w;
        w.CommonHeader(c.version, 0.0);
        for (const double v : {1.0, 2.0, 11.0, 2.0})
            w.F64(v);
        w.U32(42);
        if (c.hasSharp)
            w.U8(1);
        if (c.hasFractions)
            for (const double v : {0.1, 0.2, 0.3})
                w.F64(v);
        ZvDbArrow* a = Target();
        ASSERT_TRUE(EntLoad(*a, w.bytes, c.version));
        EXPECT_EQ(a->EndPoint(), (CGePoint{11, 2}));
        EXPECT_EQ(a->Time(), 42);
        EXPECT_EQ(a->IsSharp(), c.hasSharp);
        EXPECT_EQ(a->Width(), c.hasFractions ? 0.1 : kArrowDefaultWidth);
        EXPECT_EQ(a->HeadLength(), c.hasFractions ? 0.3 : kArrowDefaultHeadLength);
        EXPECT_GT(a->ExtentsDiagonal(), 10.0);
        // Every byte belongs to the record.
        EntBytes cut = w.bytes;
        cut.pop_back();
        // With its last byte gone the record must fail to load, whichever field that version ends
        // with.
        EXPECT_FALSE(EntLoad(*Target(), cut, c.version));
    }
}

TEST_F(ArrowFile, RoundTripsAndRefusesValuesTheSettersRefuse)
{
    ZvDbArrow* a = Add({1, 2}, {30, -4});
    a->SetTime(9);
    a->SetSharpness(true);
    a->SetWidth(0.2);
    const EntBytes bytes = EntSave(*a);
    ZvDbArrow* back = Target();
    ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
    EXPECT_EQ(EntSave(*back), bytes);
    EXPECT_EQ(back->Width(), 0.2);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::array<double, 4> points;
        int32_t time;
        std::array<double, 3> fractions;
    };
    // Each case has exactly one bad value. The 0.1 used elsewhere lies within all three fraction
    // ranges, so a refusal can only come from the named field.
    const Case refused[] = {
        {"negative time", {0, 0, 1, 1}, -1, {0.1, 0.1, 0.1}},
        {"width out of range", {0, 0, 1, 1}, 0, {0.6, 0.1, 0.1}},
        {"head width out of range", {0, 0, 1, 1}, 0, {0.1, 1.5, 0.1}},
        {"head length out of range", {0, 0, 1, 1}, 0, {0.1, 0.1, 0.01}},
        {"fraction not a number", {0, 0, 1, 1}, 0, {nan, 0.1, 0.1}},
        {"point not a number", {0, nan, 1, 1}, 0, {0.1, 0.1, 0.1}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EntRecordWriter w;
        w.CommonHeader(kZvdVersion, 0.0);
        for (const double v : c.points)
            w.F64(v);
        // The time is written as unsigned, so -1 becomes 0xFFFFFFFF and the reader has to see it
        // as negative again to refuse it.
        w.U32(static_cast<uint32_t>(c.time));
        w.U8(0);
        for (const double v : c.fractions)
            w.F64(v);
        EXPECT_FALSE(EntLoad(*Target(), w.bytes, kZvdVersion));
    }

    // Tries every shorter length, from no bytes at all to one byte short.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(EntLoad(*Target(), EntBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)), kZvdVersion)) << length;
    // Overwrites four bytes at every offset, aligned with a field or not. Writing the bound as at
    // + 4 <= size keeps memcpy inside the record and avoids an unsigned wrap for short ones.
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
        EntBytes lying = bytes;
        const uint32_t lie = 0xFFFFFFFFu;
        std::memcpy(lying.data() + at, &lie, 4);
        ZvDbArrow* read = Target();
        // Either outcome is accepted: on the time field the lie reads as -1 and is refused, while
        // in other places it may give a valid value.
        if (!EntLoad(*read, lying, kZvdVersion))
            continue;
        // The comparison is with the first save rather than the altered bytes, since loading may
        // normalise a value. What must hold is that anything accepted saves to a record that loads
        // and saves identically again.
        const EntBytes saved = EntSave(*read);
        ZvDbArrow* again = Target();
        ASSERT_TRUE(EntLoad(*again, saved, kZvdVersion)) << at;
        EXPECT_EQ(EntSave(*again), saved) << at;
    }
}

} // namespace
