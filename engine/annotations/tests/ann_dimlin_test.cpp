// The rotated and aligned dimensions: the ends of the dimension line and the measurement, the text
// point's snapping and centring, the text's placement and frame, the arrows-outside rule, the
// breaks at the text frame, both output forms, grips, transforms and the order of their reports.
#include "ann_dim_support.h"

#include "engine/database/db_grip.h"
#include "engine/database/db_regen_buffers.h"
#include "engine/database/db_prop_table.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Absolute tolerance in drawing units, for coordinates that went through sines, cosines or square
// roots. Values expected to be exact use the tighter comparisons instead.
constexpr double kEps = 1e-9;

void ExpectNear(const CGePoint& a, const CGePoint& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, kEps) << what;
    EXPECT_NEAR(a.y, b.y, kEps) << what;
}

using Outline = std::vector<std::vector<CGePoint>>;

// The display items of an entity, as point lists, with their tags.
Outline ItemsOf(ZvDbEntity& e, std::vector<int32_t>* tags = nullptr)
{
    // Regenerating without a target buffer puts the output into the list. Each call regenerates,
    // so a style changed between two calls shows in the second one.
    CYqList items;
    e.Regen(items, nullptr, {});
    Outline out;
    for (CYqObject* o = items.First(); o; o = o->Next()) {
        const auto* item = static_cast<const CItemPline*>(o);
        std::vector<CGePoint> points;
        for (const CGeVertex* v = item->FirstVertex(); v; v = static_cast<const CGeVertex*>(v->Next()))
            points.push_back(v->point);
        // The tags are pushed in step with the outlines, so tags[i] belongs to the outline at i.
        // Callers rely on the shared index.
        out.push_back(points);
        if (tags)
            tags->push_back(item->tag);
    }
    return out;
}

// The polygons the entity puts into a regeneration buffer, with their flags.
Outline BufferOf(ZvDbEntity& e, std::vector<uint8_t>* flags = nullptr)
{
    // The buffer needs its storage and a reset before Regen writes to it. With a target given, the
    // polygons are read from the buffer and the list is only there to satisfy the call.
    CRegenBuffer buffer;
    buffer.Alloc();
    buffer.Reset();
    CYqList none;
    e.Regen(none, nullptr, {.target = &buffer});
    Outline out;
    for (uint32_t i = 0; i < buffer.polygonCount; ++i) {
        // The span points into the local buffer, so the points are copied out before the buffer
        // goes away.
        const std::span<const CGePoint> p = buffer.PolygonPoints(i);
        out.emplace_back(p.begin(), p.end());
        if (flags)
            flags->push_back(buffer.polygonFlags[i]);
    }
    return out;
}

// The expected numbers rest on the fixture's standard style: text height and arrows 2.5, gap and
// extension offset 0.625, extension overrun 1.25. Tests change that style freely, since each test
// gets a fixture of its own.
class DimLin : public DimDrawingTest {};

TEST_F(DimLin, TheEndsLieOnTheLineThroughTheTextPointAlongTheAngle)
{
    // The ends are the definition points projected onto the line through the text point. At angle
    // 0 that line is y = 10, so (0, 0) goes to (0, 10) and (100, 0) to (100, 10).
    ZvDbDimLin* d = AddLin({0, 0}, {100, 0}, {50, 10});
    ExpectNear(d->End1(), {0, 10}, "end 1");
    ExpectNear(d->End2(), {100, 10}, "end 2");
    EXPECT_DOUBLE_EQ(d->Measurement(), 100.0);
    EXPECT_DOUBLE_EQ(d->DirectionAngle(), 0.0);

    // Turned upright, the line is x = 50. Both points project to (50, 0), so nothing is left to
    // measure.
    ZvDbDimLin* upright = AddLin({0, 0}, {100, 0}, {50, 10}, kGeHalfPi);
    ExpectNear(upright->End1(), {50, 0}, "upright end 1");
    ExpectNear(upright->End2(), {50, 0}, "upright end 2");
    EXPECT_NEAR(upright->Measurement(), 0.0, kEps);
}

TEST_F(DimLin, ExtensionLinesRunFromTheOffsetToBeyondTheLine)
{
    ZvDbDimLin* d = AddLin({0, 0}, {100, 0}, {50, 10});
    const Outline items = ItemsOf(*d);
    // The first one-point item is the first definition point; its extension line follows.
    size_t at = 0;
    // Other items may come first, so the search goes by shape. From there the order is fixed:
    // point, extension line, point, extension line.
    while (at < items.size() && items[at].size() != 1)
        ++at;
    ASSERT_LT(at + 3, items.size());
    ExpectNear(items[at][0], {0, 0}, "point 1");
    ASSERT_EQ(items[at + 1].size(), 2u);
    // The extension line starts 0.625 away from its definition point and ends 1.25 past the
    // dimension line at y = 10, hence 11.25.
    ExpectNear(items[at + 1][0], {0, 0.625}, "extension 1 start");
    ExpectNear(items[at + 1][1], {0, 11.25}, "extension 1 end");
    ExpectNear(items[at + 2][0], {100, 0}, "point 2");
    ExpectNear(items[at + 3][1], {100, 11.25}, "extension 2 end");
}

TEST_F(DimLin, ArrowsGoOutsideOnlyBelowTheirRoom)
{
    // Two closed filled arrows of 2.5 need 1.15 x 5 = 5.75.
    struct Case {
        double length;
        bool outside;
    };
    // A length of exactly 5.75 still keeps the arrows inside; only a shorter one sends them out.
    for (const Case c : {Case{5.7, true}, Case{5.75, false}, Case{5.8, false}, Case{1.0, true}}) {
        ZvDbDimLin* d = AddLin({0, 0}, {c.length, 0}, {c.length / 2.0, 10});
        EXPECT_EQ(d->ArrowsOutside(), c.outside) << c.length;
        // The arrows' tips point outward: the first arrow's outline lies left of the first end.
        std::vector<int32_t> tags;
        const Outline items = ItemsOf(*d, &tags);
        // The first end is at x = 0. An arrow drawn outside reaches well below -1, while one drawn
        // inside has no point left of 0.
        double minX = 1e9;
        for (size_t i = 0; i < items.size(); ++i)
            if (tags[i] == kDimItemFilled)
                for (const CGePoint& p : items[i])
                    minX = std::min(minX, p.x);
        if (c.outside)
            EXPECT_LT(minX, -1.0) << c.length;
        else
            EXPECT_GE(minX, -kEps) << c.length;
    }
}

TEST_F(DimLin, ATextBeyondAnEndExtendsTheLineToTheText)
{
    ZvDbDimLin* d = AddLin({0, 0}, {100, 0}, {130, 10});
    d->SetText(u"AA");
    d->Update();
    // Text "AA" of height 2.5 is 4.5 wide, its frame 4.5 + 2 x 0.625.
    const double halfFrame = (4.5 + 1.25) / 2.0;
    double farthest = 0.0;
    // Items of two points that both lie at y = 10 are pieces of the dimension line. The extension
    // lines cross that height but do not lie along it.
    for (const auto& item : ItemsOf(*d))
        if (item.size() == 2 && std::fabs(item[0].y - 10.0) < kEps && std::fabs(item[1].y - 10.0) < kEps)
            farthest = std::max({farthest, item[0].x, item[1].x});
    EXPECT_NEAR(farthest, 130.0 + halfFrame, kEps);

    // No Update is needed after changing the style, as regeneration reads it afresh. With this
    // setting the line stops at the text point, 130.
    standard->textInsideHorizontal = 1;
    farthest = 0.0;
    for (const auto& item : ItemsOf(*d))
        if (item.size() == 2 && std::fabs(item[0].y - 10.0) < kEps && std::fabs(item[1].y - 10.0) < kEps)
            farthest = std::max({farthest, item[0].x, item[1].x});
    // To the text's centre.
    EXPECT_NEAR(farthest, 130.0, kEps);
}

TEST_F(DimLin, TheTextSitsAboveOrOnTheLineInsideItsFrame)
{
    ZvDbDimLin* d = AddLin({0, 0}, {100, 0}, {50, 10});
    struct Case {
        const char* what;
        uint8_t above;
        double gap;
        double glyphBottom;
        double frameBottom;
        double frameTop;
    };
    // "AA": 4.5 wide, 2.5 high; the gap is 0.625, or 1 with a frame (1.5 gaps up then).
    const Case cases[] = {
        {"above", 1, 0.625, 10.625, 10.0, 13.75},
        {"centred", 0, 0.625, 8.75, 8.125, 11.875},
        {"above, boxed", 1, -1.0, 11.5, 10.5, 15.0},
    };
    d->SetText(u"AA");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standard->textVertical = c.above;
        standard->textGap = c.gap;
        ZvDimText t;
        d->BuildText(d->FormatMeasure(u""), d->TextPos(), 0.0, nullptr, 0.0, 0, t);
        CGeRect ink;
        gePlineListExtents(t.glyphs, ink);
        EXPECT_NEAR(ink.bottom, c.glyphBottom, kEps);
        // The expected centre works out to 49 with a tolerance of 2.5, so this is a coarse check
        // across. The vertical checks are the exact ones.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 50.0 - (4.5 - 0.8 * 2.5 - 0.5) / 2.0 + 0.0, 2.5);
        // The corners run left-bottom, left-top, right-top, right-bottom. Other tests take the
        // reading direction from corner 0 to corner 3.
        EXPECT_NEAR(t.frame[0].y, c.frameBottom, kEps);
        EXPECT_NEAR(t.frame[1].y, c.frameTop, kEps);
        EXPECT_NEAR(t.frame[2].x - t.frame[0].x, t.frameWidth, kEps);
        // A negative gap asks for the box, and its size still sets the distance: -1 gives 4.5 + 2
        // = 6.5.
        EXPECT_NEAR(t.frameWidth, 4.5 + 2.0 * std::fabs(c.gap), kEps);
        // A boxed text draws its frame as an item of its own, before the glyphs.
        std::vector<int32_t> tags;
        const Outline items = ItemsOf(*d, &tags);
        // The frame is recognised as a four-point item that starts at the frame's left-bottom
        // corner, so an unboxed text must give no such item.
        const bool framed = std::any_of(items.begin(), items.end(), [&](const std::vector<CGePoint>& item) {
            return item.size() == 4 && std::fabs(item[0].x - t.frame[0].x) < kEps &&
                   std::fabs(item[0].y - t.frame[0].y) < kEps;
        });
        EXPECT_EQ(framed, c.gap < 0.0);
    }
}

TEST_F(DimLin, TextAnglesAreTurnedToReadFromLeftToRight)
{
    ZvDbDimLin* d = AddLin({0, 0}, {100, 0}, {50, 10});
    d->SetText(u"AA");
    // The text is built at the origin, so the corners show the turn alone.
    const auto frameAt = [&](double angle) {
        ZvDimText t;
        d->BuildText(u"AA", {0, 0}, angle, nullptr, 0.0, 0, t);
        return t.frame;
    };
    // The reading direction (left-bottom to right-bottom of the frame) of each given angle.
    struct Case {
        double angle;
        double reads;
    };
    // A text that has to be turned gets half a turn added: pi becomes 2 pi, and 3/2 pi becomes 5/2
    // pi, which reads upward like 1/2 pi. Comparing sine and cosine makes whole turns irrelevant.
    for (const Case c : {Case{kGePi, kGeTwoPi}, Case{kGeHalfPi, kGeHalfPi}, Case{3.0 * kGeHalfPi, 5.0 * kGeHalfPi},
                         Case{kGeTwoPi - 0.0005, 3.0 * kGePi - 0.0005}, Case{0.5, 0.5}}) {
        const auto f = frameAt(c.angle);
        // Dividing by the length leaves the direction only, whatever the width of the text.
        const double along = std::hypot(f[3].x - f[0].x, f[3].y - f[0].y);
        EXPECT_NEAR((f[3].x - f[0].x) / along, std::cos(c.reads), 1e-9) << c.angle;
        EXPECT_NEAR((f[3].y - f[0].y) / along, std::sin(c.reads), 1e-9) << c.angle;
    }
    // At a quarter turn the text reads upward: its frame's left-bottom corner is turned there.
    const auto up = frameAt(kGeHalfPi);
    // Unturned, this corner is at (-2.875, 0): half the frame width to the left, with the frame
    // standing on the line. A quarter turn takes it to (0, -2.875).
    EXPECT_NEAR(up[0].x, 0.0, kEps);
    EXPECT_NEAR(up[0].y, -(4.5 + 1.25) / 2.0, kEps);
}

TEST_F(DimLin, ATextOfBlanksHasAFrameOfTwoGaps)
{
    ZvDbDimLin* d = AddLin({0, 0}, {100, 0}, {50, 10});
    ZvDimText t;
    // Blanks leave no ink to measure, so the text width counts as 0 and only the gaps on both
    // sides remain, 1.25 in all.
    d->BuildText(u"   ", {0, 0}, 0.0, nullptr, 0.0, 0, t);
    EXPECT_NEAR(t.frameWidth, 2.0 * 0.625, kEps);
}

TEST_F(DimLin, TheLineBreaksAtACentredTextAndRunsWholeUnderAnUpperOne)
{
    ZvDbDimLin* d = AddLin({0, 0}, {100, 0}, {50, 10});
    d->SetText(u"AA");
    // Counts the pieces of the dimension line as the style stands at the time of the call, so the
    // same lambda serves both placements.
    const auto linePieces = [&] {
        size_t n = 0;
        for (const auto& item : ItemsOf(*d))
            if (item.size() == 2 && std::fabs(item[0].y - 10.0) < kEps && std::fabs(item[1].y - 10.0) < kEps)
                ++n;
        return n;
    };
    standard->textVertical = 1;
    EXPECT_EQ(linePieces(), 1u);
    standard->textVertical = 0;
    EXPECT_EQ(linePieces(), 2u);
    // The gap left open is the frame, a little wider.
    std::vector<double> xs;
    for (const auto& item : ItemsOf(*d))
        if (item.size() == 2 && std::fabs(item[0].y - 10.0) < kEps && std::fabs(item[1].y - 10.0) < kEps)
            xs.push_back(std::fabs(item[1].x - item[0].x));
    ASSERT_EQ(xs.size(), 2u);
    // The two arrows take 2.5 each from the length of 100, which leaves 95 for the line. What the
    // two pieces do not cover is the break of 5.75, and the tolerance of 0.01 admits its small
    // widening.
    EXPECT_NEAR(95.0 - xs[0] - xs[1], 4.5 + 1.25, 0.01);
}

TEST_F(DimLin, BothOutputFormsGiveTheSameOutlines)
{
    for (const uint8_t above : {uint8_t{0}, uint8_t{1}}) {
        // One round has a centred text without a box, which breaks the line, the other an upper
        // text with a box. The slanted angle keeps the shared points from being simple numbers.
        standard->textVertical = above;
        standard->textGap = above ? -0.625 : 0.625;
        ZvDbDimLin* d = AddLin({0, 0}, {40, 30}, {10, 40}, 0.3);
        d->SetText(u"AWA");
        d->Update();
        std::vector<int32_t> tags;
        std::vector<uint8_t> flags;
        const Outline items = ItemsOf(*d, &tags);
        const Outline polygons = BufferOf(*d, &flags);
        // Both forms must give the same number of outlines in the same order, because everything
        // below pairs them by index.
        ASSERT_EQ(items.size(), polygons.size());
        for (size_t i = 0; i < items.size(); ++i) {
            ASSERT_EQ(items[i].size(), polygons[i].size()) << i;
            for (size_t k = 0; k < items[i].size(); ++k)
                ExpectNear(items[i][k], polygons[i][k], "same point");
            // Filled arrowheads are tagged in one form and flagged in the other.
            EXPECT_EQ(tags[i] == kDimItemFilled, (flags[i] & kRegenFilled) != 0 && items[i].size() > 2 &&
                                                     !(flags[i] & kRegenClosed))
                << i;
        }
    }
}

TEST_F(DimLin, ATextPointNearTheMiddleCentresTheTextAndKeepsItThere)
{
    ZvDbDimLin* d = AddLin({0, 0}, {100, 0}, {50, 10});
    d->SetTextPos({50.5, 10.5}, kDimTextPosClick, kDimTextPosStyleTolerance);
    // Within half the text height of the middle of the line: snapped onto it and centred.
    ExpectNear(d->TextPos(), {50, 10}, "snapped");
    EXPECT_TRUE(d->DimFlags() & kDimFlagTextCentred);
    // With the second point at 60 the middle moves from 50 to 30, and a centred text goes along.
    // Its height of 10 stays, as only the place along the line is tied.
    d->SetDefPoint2({60, 0});
    ExpectNear(d->TextPos(), {30, 10}, "kept centred");
    // The point is 20 along the line from the middle, too far to snap, so it is kept as given and
    // the text is no longer centred.
    d->SetTextPos({10, 20}, kDimTextPosClick, kDimTextPosStyleTolerance);
    ExpectNear(d->TextPos(), {10, 20}, "placed away");
    EXPECT_FALSE(d->DimFlags() & kDimFlagTextCentred);
    // Moving: only the middle snaps, the line follows the pointer.
    d->SetTextPos({30.5, 25}, kDimTextPosMoving, kDimTextPosStyleTolerance);
    ExpectNear(d->TextPos(), {30, 25}, "moving");
    EXPECT_TRUE(d->DimFlags() & kDimFlagTextCentred);
    d->SetTextPos({33.3, 25.1}, kDimTextPosClick, 0.0);
    ExpectNear(d->TextPos(), {33.3, 25.1}, "no tolerance");
}

TEST_F(DimLin, AnAngleTypedInDegreesMinutesSecondsTurnsTheDimension)
{
    drw.settings.angleUnit = 1;
    ZvDbDimLin* d = AddLin({0, 0}, {100, 0}, {50, 10});
    // Underscores separate degrees, minutes and seconds: 30 + 15/60 + 20/3600 = 30.2556 degrees,
    // which is stored as about 0.528 radians.
    ASSERT_TRUE(d->PutPropTextAll(kDimLinPropAngle, u"30_15_20"));
    EXPECT_NEAR(d->RotationAngle(), (30.0 + 15.0 / 60.0 + 20.0 / 3600.0) * kGePi / 180.0, 1e-12);
    std::u16string text;
    ASSERT_TRUE(d->GetPropText(kDimLinPropAngle, text));
    EXPECT_FALSE(text.empty());
}

TEST_F(DimLin, TheLineGripsMoveTheLineAndTheTextKeepsItsPlaceAlongIt)
{
    ZvDbDimLin* d = AddLin({0, 0}, {100, 0}, {30, 10});
    // Drops the reports made while setting up, so that only those of the grip are compared.
    Forget();
    ZvGrip grip;
    ASSERT_TRUE(d->GetGrip(kDimGripEnd1, grip));
    // Dragging an end has no effect on the definition points. It shifts the text point across the
    // line, here from y = 10 to 15, and the ends are derived from that.
    ASSERT_TRUE(d->PutGrip(kDimGripEnd1, {0, 15}, 0.0, 0));
    ExpectNear(d->TextPos(), {30, 15}, "moved across");
    ExpectNear(d->End1(), {0, 15}, "end follows");
    // Reported like a text point put: the drawing changed and can be undone.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kDimLinPropTpY}));
    EXPECT_TRUE(drw.modified);
    // 5 is no grip of this dimension, and both calls must refuse it.
    EXPECT_FALSE(d->PutGrip(5, {0, 0}, 0.0, 0));
    EXPECT_FALSE(d->GetGrip(5, grip));
    ASSERT_TRUE(d->GetGrip(kDimGripEnd2, grip));
}

TEST_F(DimLin, SettersReportEachChangedIdOnceInOrder)
{
    ZvDbDimLin* d = AddLin({0, 0}, {100, 0}, {50, 10});
    // The point is the middle already. The call is made for the centred flag, which makes the text
    // follow the next edit.
    d->SetTextPos({50, 10}, kDimTextPosClick, kDimTextPosStyleTolerance);
    Forget();
    d->SetDefPoint2({60, 5});
    // The text was centred: it follows the middle.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kDimLinPropDp2X, kDimLinPropDp2Y, kDimLinPropTpX}));
    Forget();
    // Putting the same values again must report nothing.
    d->SetDefPoint2({60, 5});
    EXPECT_TRUE(SeenProps().empty());
    d->Move({1, 1});
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kDimLinPropDp1X, kDimLinPropDp1Y, kDimLinPropDp2X, kDimLinPropDp2Y,
                                                 kDimLinPropTpX, kDimLinPropTpY}));
    Forget();
    // The points are reported before the angle, so the angle has to come last.
    d->Rotate({0, 0}, kGeHalfPi);
    EXPECT_EQ(SeenProps().back(), kDimLinPropAngle);
    EXPECT_NEAR(d->RotationAngle(), kGeHalfPi, kEps);
    Forget();
    // While the block is quiet the edits are still made, but no reports go out and none are
    // delivered later.
    model->quiet = true;
    d->SetAngle(1.0);
    d->SetText(u"quiet");
    model->quiet = false;
    EXPECT_TRUE(SeenProps().empty());
    d->SetText(u"loud");
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kDimPropText}));
}

TEST_F(DimLin, TransformsMoveThePointsAndTurnTheAngle)
{
    ZvDbDimLin* d = AddLin({0, 0}, {100, 0}, {50, 10});
    // A quarter turn takes (100, 0) to (0, 100) and the text point to (-10, 50). The line is then
    // x = -10, so the first end lies at (-10, 0).
    d->Rotate({0, 0}, kGeHalfPi);
    d->Update();
    ExpectNear(d->DefPoint2(), {0, 100}, "rotated");
    ExpectNear(d->End1(), {-10, 0}, "rotated end");
    EXPECT_NEAR(d->Measurement(), 100.0, kEps);
    // Mirrored at the y axis, the text point (-10, 50) becomes (10, 50) and the length stays.
    d->Mirror({0, 0}, {0, 1});
    d->Update();
    ExpectNear(d->TextPos(), {10, 50}, "mirrored");
    EXPECT_NEAR(d->Measurement(), 100.0, kEps);
    d->Scale({0, 0}, 2.0, 2.0);
    EXPECT_NEAR(d->Measurement(), 200.0, kEps);
}

TEST_F(DimLin, AStylePutOfAnotherRecordIsRefused)
{
    ZvDbDimLin* d = AddLin({0, 0}, {100, 0}, {50, 10});
    ZvDbDimStyle* other = AddStyle(u"Other", 0);
    ZvDbDrawing elsewhere;
    elsewhere.InitNew();
    auto* foreign = static_cast<ZvDbDimStyle*>(elsewhere.DimStyles().FirstRecord());
    Forget();
    // PutProp takes a handle from the API registers, so the register is set before each call. This
    // one names a record of the right drawing but of the wrong table.
    apiRegisters().handle = drw.Layers().FirstRecord()->Handle();
    EXPECT_FALSE(d->PutProp(kDimPropStyle, kApiTypeHandle));
    // Now the kind is right but the drawing is wrong. Both the property and the direct setter must
    // refuse it, leaving the style alone and reporting nothing.
    apiRegisters().handle = foreign->Handle();
    EXPECT_FALSE(d->PutProp(kDimPropStyle, kApiTypeHandle));
    EXPECT_FALSE(d->SetStyle(foreign));
    EXPECT_EQ(d->Style(), standard);
    EXPECT_TRUE(SeenProps().empty());
    apiRegisters().handle = other->Handle();
    EXPECT_TRUE(d->PutProp(kDimPropStyle, kApiTypeHandle));
    EXPECT_EQ(d->Style(), other);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kDimPropStyle}));
    // The measurement is derived from the points and cannot be put.
    EXPECT_FALSE(d->PutProp(kDimPropMeas, kApiTypeReal));
    EXPECT_FALSE(d->PutProp(6002, kApiTypeReal));
}

// The aligned kind has tests of its own because its angle is not set but follows from the two
// definition points.
class DimAli : public DimDrawingTest {};

TEST_F(DimAli, TheAngleFollowsTheDefinitionPoints)
{
    ZvDbDimAli* d = AddAli({0, 0}, {30, 40}, {0, 10});
    EXPECT_NEAR(d->RotationAngle(), std::atan2(40.0, 30.0), kEps);
    EXPECT_NEAR(d->Measurement(), 50.0, kEps);
    ZvGrip grip;
    ASSERT_TRUE(d->GetGrip(kDimGripEnd2, grip));
    ExpectNear(grip.position, d->End2(), "grip 4");

    const double before = d->RotationAngle();
    // A copy, since the next line overwrites the first point. Between the two setters both points
    // coincide, and the dimension has to get through that state.
    const CGePoint p1 = d->DefPoint1();
    d->SetDefPoint1(d->DefPoint2());
    d->SetDefPoint2(p1);
    d->Update();
    // Swapping the points reverses the direction. The angle goes from about 0.927 to 4.069, so it
    // is kept as a positive angle and not wrapped to a negative one.
    EXPECT_NEAR(d->RotationAngle(), before + kGePi, kEps);

    Forget();
    ASSERT_TRUE(d->PutPropTextAll(kDimAliPropDp2X, u"70"));
    EXPECT_DOUBLE_EQ(d->DefPoint2().x, 70.0);
    ExpectNear(d->DefPoint1(), {30, 40}, "first kept");
    // The angle changes along with the point, but only the edited coordinate is reported.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kDimAliPropDp2X}));

    // Coincident points give no direction; angle and length are then both 0.
    ZvDbDimAli* same = AddAli({5, 5}, {5, 5}, {0, 10});
    EXPECT_EQ(same->RotationAngle(), 0.0);
    EXPECT_EQ(same->Measurement(), 0.0);
}

TEST_F(DimAli, UnequalScalingTurnsTheLineWithThePoints)
{
    ZvDbDimAli* d = AddAli({0, 0}, {10, 10}, {0, 10});
    // The second point becomes (20, 10), so the angle drops from 45 to about 26.6 degrees and the
    // length becomes about 22.36.
    d->Scale({0, 0}, 2.0, 1.0);
    d->Update();
    EXPECT_NEAR(d->RotationAngle(), std::atan2(10.0, 20.0), kEps);
    EXPECT_NEAR(d->Measurement(), std::hypot(20.0, 10.0), kEps);
}

TEST_F(DimAli, RotateAndMirrorKeepTheMeasurement)
{
    ZvDbDimAli* d = AddAli({0, 0}, {30, 40}, {0, 10});
    d->Rotate({0, 0}, 1.0);
    EXPECT_NEAR(d->Measurement(), 50.0, kEps);
    // Turning the points by 1 radian turns the derived angle by the same amount.
    EXPECT_NEAR(d->RotationAngle(), std::atan2(40.0, 30.0) + 1.0, kEps);
    d->Mirror({0, 0}, {1, 0});
    EXPECT_NEAR(d->Measurement(), 50.0, kEps);
    EXPECT_EQ(d->GetTypeName(), u"Aligned Dimension");
    EXPECT_EQ(d->GetPropRowCount(), 10);
    ZvDbDimLin* lin = AddLin({0, 0}, {1, 0}, {0, 1});
    EXPECT_EQ(lin->GetPropRowCount(), 11);
}

TEST_F(DimLin, APickHitsTheDimensionWhereItsLinesAre)
{
    ZvDbDimLin* d = AddLin({0, 0}, {100, 0}, {50, 10});
    // Across the first extension line, away from every other line.
    EXPECT_TRUE(d->HitRect({-1, 4, 1, 6}, true, true, kRegenStepNone));
    // This rectangle lies inside the extents of the dimension but touches none of its lines, so
    // the extents alone must not count as a hit.
    EXPECT_FALSE(d->HitRect({20, 4, 22, 6}, true, true, kRegenStepNone));
    EXPECT_TRUE(d->HitRect({-10, -10, 110, 20}, false, false, kRegenStepNone));
    // The rectangle that hit above now misses: with these two arguments false, crossing a line is
    // not enough, whereas the rectangle around the whole dimension still hits.
    EXPECT_FALSE(d->HitRect({-1, 4, 1, 6}, false, false, kRegenStepNone));
}

} // namespace

