// The leader: landings for each side, direction and attachment, justification leaving frame and
// landing in place, a zero landing and an empty text, the leader line's points, the text cut to
// what the reader takes, a copy into another drawing, transforms with their reports, grips, and
// its record: round trip, versions, a justification out of range, cuts and lies in every field,
// undo and redo of its ids, a drawing holding it reopened.
#include "ann_dim_support.h"
#include "ann_test_support.h"
#include "engine/database/tests/db_file_test_support.h"

#include "engine/annotations/ann_leader.h"
#include "engine/database/db_file.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_regen.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Regenerates the entity into a local list and copies out the vertices of each item, one vector
// per item in drawing order, so the points stay usable once the list is gone. The cast is
// unchecked: each item drawn must be a CItemPline. Tests rely on the order: item 0 is the leader
// line, and item 2 is the frame when the text gap is negative.
std::vector<std::vector<CGePoint>> LeaderItemsOf(ZvDbEntity& e)
{
    CYqList items;
    e.Regen(items, nullptr, {});
    std::vector<std::vector<CGePoint>> out;
    for (CYqObject* o = items.First(); o; o = o->Next()) {
        std::vector<CGePoint> points;
        for (const CGeVertex* v = static_cast<const CItemPline*>(o)->FirstVertex(); v;
             v = static_cast<const CGeVertex*>(v->Next()))
            points.push_back(v->point);
        out.push_back(points);
    }
    return out;
}

class Leader : public DimDrawingTest {
protected:
    // Alignment and options are set after creation, so Update has to follow them for the landing
    // and text block to be laid out with them. Forget comes last and drops the reports of this
    // setup; what a test then sees comes from its own calls only.
    ZvDbLeader* Add(const CGePoint& arrow, const CGePoint& text, std::u16string_view content = u"The Line",
                    double landing = 5.0, int32_t options = 0, int32_t just = 0)
    {
        ZvDbLeader* l = annAddLeader(*model, arrow, text, content, landing);
        EXPECT_NE(l, nullptr);
        l->SetAlign(just);
        l->SetOptionFlags(options);
        l->Update();
        Forget();
        return l;
    }
    // An empty leader for EntLoad to fill; the cast gives null if the model made another type.
    ZvDbLeader* Blank() { return dynamic_cast<ZvDbLeader*>(model->NewEntity(kEntTypeLeader, false)); }
};

// Checks both ends of the landing against positions worked out from the text block's size. Option
// bit 1 makes the landing vertical and bit 2 attaches it at a corner, so 3 is both and 0 is
// horizontal and centred.
TEST_F(Leader, TheLandingSitsAtTheSideOfTheTextTheArrowComesFrom)
{
    const double gap = standard->textGap;
    struct Case {
        const char* what;
        CGePoint arrow;
        int32_t options;
        // Landing end and start from the half width and height of the text block.
        std::function<std::pair<CGePoint, CGePoint>(double w2, double h2)> expect;
    };
    const CGePoint t{20, 10};
    // The arrow's place relative to the text at (20, 10) picks the signs. An arrow at (40, 30)
    // lies right and above, so with a corner attachment the end is at plus half width plus gap in
    // x and plus half height plus gap in y, and the start is 5 further right. With a vertical
    // landing the 5 goes into y instead.
    const std::vector<Case> cases = {
        {"left, horizontal, centre", {0, 0}, 0,
         [&](double w2, double) {
             const CGePoint e{t.x - w2 - gap, t.y};
             return std::pair{e, CGePoint{e.x - 5, e.y}};
         }},
        {"right, horizontal, centre", {40, 0}, 0,
         [&](double w2, double) {
             const CGePoint e{t.x + w2 + gap, t.y};
             return std::pair{e, CGePoint{e.x + 5, e.y}};
         }},
        {"right above, horizontal, corner", {40, 30}, 2,
         [&](double w2, double h2) {
             const CGePoint e{t.x + w2 + gap, t.y + h2 + gap};
             return std::pair{e, CGePoint{e.x + 5, e.y}};
         }},
        {"left below, vertical, corner", {0, 0}, 3,
         [&](double w2, double h2) {
             const CGePoint e{t.x - w2 - gap, t.y - h2 - gap};
             return std::pair{e, CGePoint{e.x, e.y - 5}};
         }},
        {"above, vertical, centre", {20, 30}, 1,
         [&](double, double h2) {
             const CGePoint e{t.x, t.y + h2 + gap};
             return std::pair{e, CGePoint{e.x, e.y + 5}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbLeader* l = Add(c.arrow, t, u"The Line", 5.0, c.options);
        // The size depends on the font, so it is taken from the finished layout and the
        // expectation is built from it.
        const double w2 = l->LaidOutWidth() / 2;
        const double h2 = l->LaidOutHeight() / 2;
        // A block without width gets no gap, as the empty text below shows, and the formulas of
        // the cases would not apply.
        ASSERT_GT(w2, 0.0);
        const auto [end, start] = c.expect(w2, h2);
        EXPECT_TRUE(annNear(l->LandingEnd(), end, 1e-9));
        EXPECT_TRUE(annNear(l->LandingStart(), start, 1e-9));
        // The leader's angle is taken from the arrow to the landing start, not to the text point.
        EXPECT_NEAR(l->LeaderAngle(), geAngle(c.arrow, start), 1e-12);
        // The leader line runs from the arrowhead's base to the landing start and on to its end.
        const auto items = LeaderItemsOf(*l);
        ASSERT_FALSE(items.empty());
        // Exactly three points: a landing of length 5 has distinct ends. With a zero landing there
        // are two.
        ASSERT_EQ(items[0].size(), 3u);
        EXPECT_TRUE(annNear(items[0][0], annPolar(c.arrow, l->LeaderAngle(), standard->arrowSize), 1e-9));
        EXPECT_TRUE(annNear(items[0][1], start, 1e-9));
        EXPECT_TRUE(annNear(items[0][2], end, 1e-9));
    }
}

TEST_F(Leader, JustificationMovesNeitherFrameNorLanding)
{
    // The negative gap gives the text its frame, drawn as the third item. It is set before the
    // leaders are made so that their layout uses it.
    standard->textGap = -0.625;
    std::vector<std::vector<CGePoint>> frames;
    std::vector<CGePoint> ends;
    for (const int32_t just : {0, 1, 2}) {
        // The two lines differ in length, so justification has something to shift inside the block
        // while the block itself must stay where it is.
        ZvDbLeader* l = Add({0, 0}, {20, 10}, u"The Line\\Pwith two lines", 5.0, 0, just);
        EXPECT_EQ(l->Justification(), just);
        const auto items = LeaderItemsOf(*l);
        ASSERT_GE(items.size(), 3u);
        frames.push_back(items[2]);
        ends.push_back(l->LandingEnd());
    }
    // Justification 0 is the reference; the frames and landing ends of 1 and 2 must match it point
    // by point.
    for (size_t i = 1; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i].size(), frames[0].size());
        for (size_t k = 0; k < frames[0].size(); ++k)
            EXPECT_TRUE(annNear(frames[i][k], frames[0][k], 1e-9)) << i << " " << k;
        EXPECT_TRUE(annNear(ends[i], ends[0], 1e-9));
    }
    ZvDbLeader* l = Add({0, 0}, {20, 10});
    // Only 0 to 2 are taken; a refused value leaves the earlier one in place.
    EXPECT_FALSE(l->SetAlign(3));
    EXPECT_FALSE(l->SetAlign(-1));
    EXPECT_EQ(l->Justification(), 0);
}

TEST_F(Leader, AZeroLandingAndAnEmptyText)
{
    ZvDbLeader* l = Add({0, 0}, {20, 10}, u"The Line", 0.0);
    EXPECT_TRUE(annNear(l->LandingStart(), l->LandingEnd()));
    const auto items = LeaderItemsOf(*l);
    // Start and end coincide, so the line is drawn with two points rather than with a last segment
    // of no length.
    ASSERT_EQ(items[0].size(), 2u);
    EXPECT_TRUE(annNear(items[0][1], l->LandingStart()));

    // Without text neither half width nor gap is applied: the landing ends on the text point (20,
    // 10) itself and starts 5 toward the arrow, at (15, 10).
    ZvDbLeader* empty = Add({0, 0}, {20, 10}, u"", 5.0);
    EXPECT_EQ(empty->LaidOutWidth(), 0.0);
    EXPECT_TRUE(annNear(empty->LandingEnd(), {20, 10}));
    EXPECT_TRUE(annNear(empty->LandingStart(), {15, 10}));

    EXPECT_FALSE(l->SetLandingDistance(-1));
    // NaN needs a refusal of its own, since a plain test for less than zero is false for it.
    EXPECT_FALSE(l->SetLandingDistance(std::nan("")));
    EXPECT_EQ(l->LandingDistance(), 0.0);
    // Grip 1 dragged beyond the landing end toward the text gives no landing.
    ZvDbLeader* g = Add({0, 0}, {20, 10});
    // A drag past the end is accepted and held at zero rather than refused or turned into a
    // negative distance.
    ASSERT_TRUE(g->PutGrip(kLeaderGripLanding, {g->LandingEnd().x + 3, 10}, 0, 1));
    EXPECT_EQ(g->LandingDistance(), 0.0);
    ASSERT_TRUE(g->PutGrip(kLeaderGripLanding, {g->LandingEnd().x - 7, 10}, 0, 1));
    EXPECT_NEAR(g->LandingDistance(), 7.0, 1e-9);
    ZvGrip grip;
    EXPECT_FALSE(g->GetGrip(3, grip));
}

TEST_F(Leader, OptionFlagsReportTheHorizontalAndCentredValues)
{
    ZvDbLeader* l = Add({0, 0}, {20, 10});
    // Both bits change from 0 to 1, so there is one report for each, the direction before the
    // attachment.
    l->SetOptionFlags(3);
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[0].propId, kLeaderPropVert);
    EXPECT_EQ(Seen()[1].propId, kLeaderPropCorner);
    EXPECT_TRUE(l->VerticalLanding());
    EXPECT_TRUE(l->CornerAttachment());
    EXPECT_TRUE(l->GetProp(kLeaderPropVert));
    EXPECT_TRUE(l->GetProp(kLeaderPropCorner));
    std::u16string text;
    EXPECT_TRUE(l->GetPropText(kLeaderPropVert, text));
    EXPECT_EQ(text, u"1");
    EXPECT_TRUE(l->PutPropText(kLeaderPropCorner, u"0"));
    EXPECT_FALSE(l->CornerAttachment());
    EXPECT_EQ(l->GetPropRowCount(), 11);
}

// The reader refuses a record whose text is too long, so an uncut text of 3000 characters would be
// saved but could not be read again. The cut therefore has to happen when the text is set.
TEST_F(Leader, TheTextIsCutToWhatTheReaderTakesAndADrawingWithItReopens)
{
    ZvDbLeader* l = Add({0, 0}, {20, 10}, std::u16string(3000, u'x'));
    EXPECT_EQ(l->Text().size(), kMTextStringMax);
    const EntBytes bytes = ToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    const auto* read = dynamic_cast<const ZvDbLeader*>(back.Blocks().FirstBlock()->FirstEntity());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Text(), l->Text());
}

// A leader points to a dimension style and a text style, both owned by a drawing. A clone that
// kept the source's pointers would refer to objects of the wrong drawing, so both are checked, and
// the target is then saved and loaded to show that its ids resolve.
TEST_F(Leader, ACopyInAnotherDrawingUsesThatDrawingsStyles)
{
    ZvDbDimStyle* mine = drw.DimStyles().AddDimStyle(u"Mine");
    ASSERT_NE(mine, nullptr);
    mine->SetTextStyle(plain);
    ZvDbLeader* l = Add({0, 0}, {20, 10});
    ASSERT_TRUE(l->SetStyle(mine));
    l->Update();
    auto other = std::make_unique<ZvDbDrawing>();
    other->InitNew();
    ZvDbBlock* into = other->Blocks().FirstBlock();
    auto* copy = dynamic_cast<ZvDbLeader*>(l->Clone(*into));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->Style(), nullptr);
    EXPECT_EQ(&copy->Style()->Drawing(), other.get());
    EXPECT_EQ(copy->Style()->Name(), u"Mine");
    ASSERT_NE(copy->ZvMText::style, nullptr);
    EXPECT_EQ(&copy->ZvMText::style->Drawing(), other.get());
    EXPECT_EQ(copy->Text(), l->Text());
    copy->Update();
    // The landing end depends on the text's width and the gap, so equal ends show that the styles
    // came over with the same effect.
    EXPECT_TRUE(annNear(copy->LandingEnd(), l->LandingEnd(), 1e-9));
    const EntBytes bytes = ToMemory(*other);
    ZvDbDrawing back;
    EXPECT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

TEST_F(Leader, TransformsAreReportedLikeMove)
{
    struct Case {
        const char* what;
        std::function<void(ZvDbLeader&)> apply;
        CGePoint arrow;
        CGePoint text;
        double landing;
        std::vector<int32_t> reports;
    };
    // Only values that change are reported, in this order. Scaling by 2 and 3 about the origin
    // leaves the arrow at (0, 0) unreported, takes the text to (40, 30) and the landing from 5 to
    // 10, by the x factor. Mirroring across x = 30 takes the arrow from 0 to 60 and the text from
    // 20 to 40, and no y is reported.
    const std::vector<Case> cases = {
        {"move", [](ZvDbLeader& l) { l.Move({1, 2}); }, {1, 2}, {21, 12}, 5, {6207, 6208, 6205, 6206}},
        {"displace", [](ZvDbLeader& l) { l.Displace({1, 0}); }, {1, 0}, {21, 10}, 5, {6207, 6205}},
        {"scale", [](ZvDbLeader& l) { l.Scale({0, 0}, 2, 3); }, {0, 0}, {40, 30}, 10, {6205, 6206, 6213}},
        {"rotate", [](ZvDbLeader& l) { l.Rotate({0, 0}, kGeHalfPi); }, {0, 0}, {-10, 20}, 5, {6205, 6206}},
        {"mirror", [](ZvDbLeader& l) { l.Mirror({30, 0}, {30, 1}); }, {60, 0}, {40, 10}, 5, {6207, 6205}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbLeader* l = Add({0, 0}, {20, 10});
        c.apply(*l);
        EXPECT_TRUE(annNear(l->ArrowPoint(), c.arrow, 1e-9));
        EXPECT_TRUE(annNear(l->TextPoint(), c.text, 1e-9));
        EXPECT_NEAR(l->LandingDistance(), c.landing, 1e-12);
        // Read before the Update below, so the list holds what the transform itself reported.
        EXPECT_EQ(SeenProps(), c.reports);
        EXPECT_TRUE(drw.modified);
        l->Update();
        // The text does not turn; after a mirror the landing is on the arrow's new side.
        EXPECT_EQ(l->angle, 0.0);
        // The quarter turn changes the side too: the text goes to x = -10 while the arrow stays at
        // 0, so the landing must start to the right of the text.
        EXPECT_EQ(l->LandingStart().x > l->TextPoint().x, l->ArrowPoint().x > l->TextPoint().x);
    }
}

// Records.

class LeaderFile : public Leader {
protected:
    // Builds a record by hand, field by field in the reader's order: style id, flags, arrow, text
    // point, landing, text and justification. The parameters are the values the tests vary, and
    // count is the text's length in 16-bit units.
    EntBytes Record(int32_t version, double elevation, double firstX, uint8_t just, uint16_t count)
    {
        EntRecordWriter w;
        w.CommonHeader(version, 0.0);
        w.Id(version, standard->id);
        w.U32(0x100);
        for (const double v : {firstX, 0.0, 20.0, 10.0, 5.0})
            w.F64(v);
        // The elevation is stored only before version 54; writing it for a later one would shift
        // every field after it.
        if (version < 54)
            w.F64(elevation);
        w.U16(count);
        for (uint16_t i = 0; i < count; ++i)
            w.U16(u'a');
        w.U8(just);
        return w.bytes;
    }
};

TEST_F(LeaderFile, RecordsOfEachVersionAndTheirCuts)
{
    // Versions 53 and 54 stand on either side of the change that dropped the elevation.
    for (const int32_t version : {45, 53, 54, kZvdVersion}) {
        SCOPED_TRACE(version);
        const double elevation = version < 54 ? 2.5 : 0.0;
        const EntBytes bytes = Record(version, elevation, 0.0, 2, 3);
        ZvDbLeader* l = Blank();
        ASSERT_TRUE(EntLoad(*l, bytes, version));
        EXPECT_EQ(l->Elevation(), elevation);
        EXPECT_EQ(l->Text(), u"aaa");
        EXPECT_EQ(l->Justification(), 2);
        EXPECT_TRUE(l->VerticalLanding());
        EXPECT_EQ(l->LandingDistance(), 5.0);
        // Every shorter beginning of the record must fail, from no bytes at all to the one that
        // lacks just the justification byte.
        for (size_t n = 0; n < bytes.size(); ++n)
            EXPECT_FALSE(EntLoad(*Blank(), EntBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)), version))
                << n;
        EXPECT_FALSE(EntLoad(*Blank(), Record(version, elevation, std::numeric_limits<double>::quiet_NaN(), 0, 3), version));
    }
    // A justification out of range reads as centred; a text the reader cannot take fails.
    ZvDbLeader* l = Blank();
    ASSERT_TRUE(EntLoad(*l, Record(kZvdVersion, 0.0, 0.0, 200, 1), kZvdVersion));
    EXPECT_EQ(l->Justification(), 0);
    // 2045 is the longest text the reader takes and 2046 the first it refuses.
    EXPECT_TRUE(EntLoad(*Blank(), Record(kZvdVersion, 0.0, 0.0, 0, 2045), kZvdVersion));
    EXPECT_FALSE(EntLoad(*Blank(), Record(kZvdVersion, 0.0, 0.0, 0, 2046), kZvdVersion));
}

TEST_F(LeaderFile, ARecordWithALieInAnyFieldFailsOrReadsBackAsItSaves)
{
    // Options, justification and a paragraph break differ from the defaults, so a field lost on
    // the way would show in the comparison.
    ZvDbLeader* l = Add({0, 0}, {20, 10}, u"Note\\Ptwo", 5.0, 2, 1);
    const EntBytes bytes = EntSave(*l);
    ZvDbLeader* same = Blank();
    ASSERT_TRUE(EntLoad(*same, bytes, kZvdVersion));
    EXPECT_EQ(EntSave(*same), bytes);
    // Four bytes of 0xFF slide over the record one byte at a time, so they hit each field whole,
    // in part and together with its neighbour. Over the upper half of a double they make a NaN.
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
        SCOPED_TRACE(at);
        EntBytes lie = bytes;
        for (size_t i = 0; i < 4; ++i)
            lie[at + i] = 0xFF;
        ZvDbLeader* read = Blank();
        // Refusing the record is a good answer; one that is accepted must satisfy the checks
        // below.
        if (!EntLoad(*read, lie, kZvdVersion))
            continue;
        EXPECT_LE(read->Justification(), 2);
        EXPECT_GE(read->LandingDistance(), 0.0);
        // The comparison starts from what the loaded leader saves, not from the altered bytes,
        // because reading may correct a value, such as a justification of 200 to 0. From then on
        // the bytes must stay the same.
        const EntBytes saved = EntSave(*read);
        ZvDbLeader* again = Blank();
        ASSERT_TRUE(EntLoad(*again, saved, kZvdVersion));
        EXPECT_EQ(EntSave(*again), saved);
    }
}

TEST_F(LeaderFile, UndoAndRedoGiveBackItsIds)
{
    CUndoManager& undo = drw.UndoManager();
    ZvDbLeader* l = Add({0, 0}, {20, 10});
    // Each step starts from the state the one before left after its redo, so the order matters.
    // Scale and Mirror change several fields at once.
    const std::vector<std::function<void()>> steps = {
        [&] { l->SetArrowPoint({3, 4}); },
        [&] { l->SetTextPointY(-7); },
        [&] { l->SetLandingDistance(9); },
        [&] { l->SetText(u"Other"); },
        [&] { l->SetAlign(2); },
        [&] { l->SetOptionFlags(3); },
        [&] { l->Scale({1, 1}, 2, 0.5); },
        [&] { l->Mirror({0, 0}, {1, 1}); },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        l->Update();
        const EntBytes before = EntSave(*l);
        // The group makes all changes of a step a single undo entry, so one Undo must take all of
        // them back.
        undo.BeginGroup();
        steps[i]();
        undo.EndGroup();
        l->Update();
        const EntBytes after = EntSave(*l);
        // Without a real change the undo and redo comparisons would hold even if neither did
        // anything.
        ASSERT_NE(after, before);
        ASSERT_TRUE(undo.Undo(*model));
        EXPECT_EQ(EntSave(*l), before);
        ASSERT_TRUE(undo.Redo(*model));
        EXPECT_EQ(EntSave(*l), after);
    }
}

} // namespace
