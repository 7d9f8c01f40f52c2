// The window text: the box by alignment and angle, screen texts, the measure, setters with their
// one report, snapshots that fit the undo buffers, grips, silent transforms, regeneration, the
// hit test and the property rows and values.
#include "ent_text_test_support.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_prop_desc.h"
#include "engine/entities/ent_shared.h"
#include "engine/entities/ent_textwin.h"
#include "engine/entities/ent_textwin_measure.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace {

// Absolute tolerance for lengths in drawing units and for angles in radians. It is meant for
// values that went through trigonometry or measuring; values that are only stored and read back
// are mostly compared exactly.
constexpr double kTextWinTol = 1e-9;

// Fixture for window texts in the drawing that TextDrawingTest supplies. The tests share its model
// block, its plain and outline styles and its event log, which Forget empties and Seen and
// SeenProps read.
class TextWinEntity : public TextDrawingTest {
protected:
    // A window text of model space in the plain style, measured; the log is empty afterwards.
    ZvDbTextWin* AddWin(std::u16string_view s, double h = 2.0)
    {
        auto* t = dynamic_cast<ZvDbTextWin*>(model->NewEntity(kEntTypeTextWin, true));
        EXPECT_NE(t, nullptr);
        // EXPECT_NE records the failure but runs on, and the ASSERT macros cannot be used in a
        // function that returns a value, so the null case needs its own return.
        if (!t)
            return nullptr;
        t->StoreStyle(plain);
        t->StoreText(s);
        // SetHeight is the setter that reports, so the block is silenced around it. The former
        // flag is put back instead of false, which keeps a block quiet if the calling test had
        // already silenced it.
        const bool wasQuiet = model->quiet;
        model->quiet = true;
        t->SetHeight(h);
        model->quiet = wasQuiet;
        // The store calls only set values; Update is what measures the box, so it has to come
        // after the style, string and height are in place.
        t->Update();
        Forget();
        return t;
    }
};

// Compares the coordinates one by one, so a failure shows which axis is off, and the label tells
// which corner or point was meant.
void ExpectNear(const CGePoint& a, const CGePoint& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, kTextWinTol) << what;
    EXPECT_NEAR(a.y, b.y, kTextWinTol) << what;
}

TEST_F(TextWinEntity, TheBoxOfEachAlignmentPlacesThePositionOnIt)
{
    // Offsets of the position from the box's lower-left corner, in widths and heights.
    struct AlignCase {
        int32_t align;
        double across;
        double up;
    };
    // The alignment counts along the rows of a three by three grid: the remainder by 3 gives the
    // halves across, the quotient the halves up. For 5 the remainder is 2 and the quotient 1, so
    // the position lies a full width across and half a height up.
    const AlignCase cases[] = {{0, 0, 0},   {1, 0.5, 0},   {2, 1, 0},   {3, 0, 0.5}, {4, 0.5, 0.5},
                               {5, 1, 0.5}, {6, 0, 1},     {7, 0.5, 1}, {8, 1, 1}};
    // Without a turn a wrong offset shows directly in x or y; the turn of 0.7 shows whether the
    // box is turned about the position and not about one of its own corners.
    for (const double turn : {0.0, 0.7}) {
        for (const AlignCase& c : cases) {
            SCOPED_TRACE(c.align);
            ZvDbTextWin* t = AddWin(u"WA", 2.0);
            t->StorePos({10, 5});
            t->StoreAngle(turn);
            ASSERT_TRUE(t->StoreAlign(c.align));
            t->Update();
            // The width is taken from the entity itself, because this test is about where the box
            // lies and not about how wide the glyphs are.
            const double w = t->MeasuredWidth();
            EXPECT_GT(w, 0.0);
            // In the text's own frame: lower left at minus the offsets.
            const double dx = -c.across * w;
            // The 2.0 is the height given to AddWin. With alignment 4 and no turn dy is -1, so the
            // box reaches from y 4 to y 6 around the position's 5.
            const double dy = -c.up * 2.0;
            // Turns a point of the text's own frame about the origin of that frame and then moves
            // it to the position (10, 5), independently of the entity's own calculation.
            const auto at = [&](double x, double y) {
                const double cs = std::cos(turn);
                const double sn = std::sin(turn);
                return CGePoint{10 + x * cs - y * sn, 5 + x * sn + y * cs};
            };
            // The corners run counterclockwise in the text's frame, starting at the lower left.
            // Regeneration and the tests of the height rely on this order.
            ExpectNear(t->Box()[0], at(dx, dy), "lower left");
            ExpectNear(t->Box()[1], at(dx + w, dy), "lower right");
            ExpectNear(t->Box()[2], at(dx + w, dy + 2), "upper right");
            ExpectNear(t->Box()[3], at(dx, dy + 2), "upper left");
            ExpectNear(t->BoxOrigin(), t->Box()[0], "origin");
            // The extents are parallel to the axes, so for a turned text they are larger than the
            // box. Only containment of the corners is checked here, not that the extents are
            // tight.
            const CGeRect& e = t->Extents();
            for (const CGePoint& p : t->Box()) {
                EXPECT_GE(p.x, e.left - kTextWinTol);
                EXPECT_LE(p.x, e.right + kTextWinTol);
                EXPECT_GE(p.y, e.bottom - kTextWinTol);
                EXPECT_LE(p.y, e.top + kTextWinTol);
            }
        }
    }
    // The valid alignments are 0 to 8; the values just beyond either end are refused.
    EXPECT_FALSE(AddWin(u"A")->StoreAlign(9));
    EXPECT_FALSE(AddWin(u"A")->StoreAlign(-1));
}

TEST_F(TextWinEntity, TheStylesGlyphAdvancesMeasureTheStringPortably)
{
    struct MeasureCase {
        std::u16string_view text;
        double h;
        double w;
        double width;
    };
    // The width is the sum of the advances times height times width factor. For "WA I" height 2.0
    // and factor 0.5 cancel out, which leaves the plain sum of two wide advances, one blank and
    // one I. The fixture's W has the same advance as its A.
    const MeasureCase cases[] = {
        {u"", 2.0, 1.0, 0.0},
        {u"W", 2.0, 1.0, 2.0 * kFixtureAAdvance},
        {u"WA I", 2.0, 0.5, (2 * kFixtureAAdvance + kFixtureBlankAdvance + kFixtureIAdvance) * 2.0 * 0.5},
        {u"AAA", 0.1, 3.0, 3 * kFixtureAAdvance * 0.1 * 3.0},
    };
    // The failure message narrows the UTF-16 text character by character, which is good enough
    // because the texts of the table are plain ASCII.
    for (const MeasureCase& c : cases)
        EXPECT_NEAR(entTextWinPortableWidth(*plain, c.text, c.h, c.w), c.width, kTextWinTol) << std::string(c.text.begin(), c.text.end());
}

// With no glyph to measure, the left and right corners fall together and the box becomes an
// upright segment. It still keeps its height of 3, so the text retains a place in the drawing.
TEST_F(TextWinEntity, AnEmptyStringCollapsesTheBoxOntoItsHeight)
{
    ZvDbTextWin* t = AddWin(u"", 3.0);
    EXPECT_EQ(t->MeasuredWidth(), 0.0);
    ExpectNear(t->Box()[0], t->Box()[1], "bottom");
    ExpectNear(t->Box()[3], t->Box()[2], "top");
    EXPECT_NEAR(t->Box()[3].y - t->Box()[0].y, 3.0, kTextWinTol);
}

// A negative height makes a screen text, whose size in drawing units is not known here. Its
// extents shrink to the position, and the corners measured earlier must not be used for hits.
TEST_F(TextWinEntity, AScreenTextHasItsPositionAsExtents)
{
    ZvDbTextWin* t = AddWin(u"WA", 4.0);
    // Copied before the position and the height change, so the later comparison shows that none of
    // StorePos, SetHeight and Update has touched the corners.
    const std::array<CGePoint, 4> measured = t->Box();
    t->StorePos({3, 4});
    ASSERT_TRUE(t->SetHeight(-20.0));
    t->Update();
    EXPECT_EQ(t->Extents().left, 3.0);
    EXPECT_EQ(t->Extents().right, 3.0);
    EXPECT_EQ(t->Extents().bottom, 4.0);
    EXPECT_EQ(t->Extents().top, 4.0);
    EXPECT_EQ(t->ExtentsDiagonal(), 0.0);
    EXPECT_EQ(t->Box(), measured) << "the box is left as it was";
    struct HitCase {
        const char* what;
        CGeRect rect;
        bool crossing;
        bool pick;
        bool hit;
    };
    // The position is (3, 4). The first rectangle encloses it; the second starts at x 3.5 and
    // misses it; the third lies near the origin, where the old box was measured, and must miss
    // although that box is still stored.
    const HitCase cases[] = {
        {"window around the position", {2, 3, 5, 5}, false, false, true},
        {"crossing beside the position", {3.5, 3, 5, 5}, true, true, false},
        {"pick over the old box", {0.9, 0.9, 1.1, 1.1}, true, true, false},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(t->HitRect(c.rect, c.crossing, c.pick, kRegenStepNone), c.hit) << c.what;
    // A screen text has no outline to give either, so GetPath returns zero.
    CYqList items;
    EXPECT_EQ(t->GetPath(items, nullptr, nullptr), 0);
}

TEST_F(TextWinEntity, HeightZeroIsTheStylesAndShowsAsByStyle)
{
    // The style's height has to be set before the text is added, since AddWin measures the box and
    // a text of height 0 takes its height from the style at that time.
    plain->height = 5.0;
    ZvDbTextWin* t = AddWin(u"W", 0.0);
    EXPECT_EQ(t->EffHeight(), 5.0);
    EXPECT_NEAR(t->Box()[3].y - t->Box()[0].y, 5.0, kTextWinTol);
    std::u16string text;
    // The property shows the wording for a value by style and not the 5.0 in effect, so a user can
    // tell an inherited height from one of the text's own.
    ASSERT_TRUE(t->GetPropText(kTextWinPropH, text));
    EXPECT_EQ(text, yqLangText(u"PROP_BYSTYLE"));
    // A width factor of 0 has the same meaning as a height of 0: the style decides.
    ASSERT_TRUE(t->StoreWidthScale(0.0));
    ASSERT_TRUE(t->GetPropText(kTextWinPropWScale, text));
    EXPECT_EQ(text, yqLangText(u"PROP_BYSTYLE"));
}

TEST_F(TextWinEntity, OnlyTheHeightSetterReportsAndUndoPutsItBack)
{
    ZvDbTextWin* t = AddWin(u"W", 2.0);
    struct HeightCase {
        double value;
        bool taken;
        size_t reports;
    };
    // The rows run in order on one text. 2.0 is the height it already has, so it is taken without
    // a report. -50 is still accepted, while -51 and NaN are refused and leave -50 in place. The
    // last row changes it to 3.0, the height that the undo further down must bring back.
    const HeightCase cases[] = {{2.0, true, 0}, {-50.0, true, 1}, {-51.0, false, 0}, {std::nan(""), false, 0}, {3.0, true, 1}};
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.value);
        // Emptied for each row, so the count holds just the report of this one call.
        Forget();
        EXPECT_EQ(t->SetHeight(c.value), c.taken);
        EXPECT_EQ(SeenProps().size(), c.reports);
        if (c.reports) {
            EXPECT_EQ(SeenProps()[0], kTextWinPropH);
        }
    }
    Forget();
    EXPECT_TRUE(t->StoreText(u"AW"));
    EXPECT_TRUE(t->StoreAlign(4));
    EXPECT_TRUE(t->StoreWidthScale(2.0));
    // Refused as too small, although 0 itself is accepted as the sign for the style's factor.
    EXPECT_FALSE(t->StoreWidthScale(0.01));
    // Angles are brought into one turn when stored: minus a quarter turn is read back as three
    // quarters.
    t->StoreAngle(-std::numbers::pi / 2);
    EXPECT_NEAR(t->Angle(), 1.5 * std::numbers::pi, kTextWinTol);
    EXPECT_TRUE(t->StoreStyle(outline));
    EXPECT_TRUE(Seen().empty()) << "the other setters are silent";
    // Being silent also means that these setters do not mark the drawing as modified, in contrast
    // to the height change in the undo group below.
    EXPECT_FALSE(drw.modified);

    // The group holds the height change alone. Undoing it has to lead from 7 back to 3 while the
    // values stored silently before remain as they are.
    drw.UndoManager().BeginGroup();
    ASSERT_TRUE(t->SetHeight(7.0));
    drw.UndoManager().EndGroup();
    EXPECT_TRUE(drw.modified);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(t->Height(), 3.0);
    // The text is turned by three quarters by now, so the height is the distance between the two
    // left corners and no longer a difference in y. No Update is called: the undo itself must
    // measure the box again.
    EXPECT_NEAR(geDistance(t->Box()[3], t->Box()[0]), 3.0, kTextWinTol) << "measured again";
}

TEST_F(TextWinEntity, TheStringDropsControlsAndKeepsWhatTheReaderTakes)
{
    ZvDbTextWin* t = AddWin(u"");
    // Tab and line feed are removed without a blank in their place, so the letters close up.
    t->StoreText(u"a\tb\nc");
    EXPECT_EQ(t->Text(), u"abc");
    // A string that is too long is cut to the stored maximum instead of being refused.
    t->StoreText(std::u16string(kEntTextStoredMax + 500, u'W'));
    EXPECT_EQ(t->Text().size(), kEntTextStoredMax);
    struct BlankCase {
        std::u16string_view text;
        bool blank;
    };
    // A text counts as blank when it is empty or holds nothing but blanks; one visible character
    // after a blank is enough to end that.
    for (const BlankCase& c : {BlankCase{u"", true}, BlankCase{u"   ", true}, BlankCase{u" a", false}}) {
        t->StoreText(c.text);
        EXPECT_EQ(t->IsBlank(), c.blank);
    }
}

TEST_F(TextWinEntity, ASnapshotFitsTheUndoBufferAndRestoresTheMeasuredBox)
{
    ZvDbTextWin* t = AddWin(u"WAW", 2.0);
    t->StoreAlign(5);
    t->StoreAngle(0.3);
    t->StorePixelOffsetX(7);
    t->Update();
    // The undo buffers have a fixed room, so a text whose snapshot outgrew kTextWinSnapshotRoom
    // could not be kept there.
    ASSERT_LE(t->GetSnapshotSize(), kTextWinSnapshotRoom);
    // As an undo or editing record keeps it: in a buffer of its fixed room, on the heap.
    auto room = std::make_unique<std::array<uint8_t, kTextWinSnapshotRoom>>();
    ASSERT_TRUE(t->SaveSnapshot(std::span(*room).first(static_cast<size_t>(t->GetSnapshotSize()))));
    // A buffer one byte short must be refused, not filled in part.
    EXPECT_FALSE(t->SaveSnapshot(std::span(*room).first(static_cast<size_t>(t->GetSnapshotSize() - 1))));
    // The box and the extents are noted after Update, with alignment, angle and pixel offset
    // already set, as the state each round has to return to.
    const std::array<CGePoint, 4> box = t->Box();
    const CGeRect extents = t->Extents();
    // The fixed seed gives the same sequence in each run with the same library, so a failing round
    // can be repeated.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> any(-50.0, 50.0);
    for (int round = 0; round < 20; ++round) {
        t->Move({any(random), any(random)});
        t->Rotate({any(random), any(random)}, any(random));
        t->Scale({0, 0}, any(random), any(random));
        // Overwritten with another value, so that the 7 expected below can only come from the
        // snapshot.
        t->StorePixelOffsetX(-3);
        t->Update();
        ASSERT_TRUE(t->RestoreSnapshot(std::span<const uint8_t>(*room).first(static_cast<size_t>(t->GetSnapshotSize()))));
        // There is no Update between restoring and comparing, so RestoreSnapshot alone must leave
        // a valid box and valid extents.
        for (size_t i = 0; i < box.size(); ++i)
            ExpectNear(t->Box()[i], box[i], "corner");
        EXPECT_NEAR(t->Extents().left, extents.left, kTextWinTol);
        EXPECT_NEAR(t->Extents().top, extents.top, kTextWinTol);
        EXPECT_EQ(t->PixelDx(), 7);
        EXPECT_EQ(t->Align(), 5);
    }
    // Covers the whole loop: neither the transforms nor the restoring may reach the event log.
    EXPECT_TRUE(Seen().empty());
}

TEST_F(TextWinEntity, TransformsAreSilentAndScaleByTheFactorsMagnitude)
{
    // Differs from the heights of the texts below, so a result shows whether it started from the
    // text's own height or from the style's.
    plain->height = 4.0;
    struct ScaleCase {
        const char* what;
        double height;
        double sy;
        double after;
    };
    // A drawn text of 2 scaled by 3 or -3 becomes 6. Height 0 starts from the style: 4 times 0.5
    // gives 2. The screen text starts from the style as well: 4 times 60 gives 240, while its own
    // -20 plays no part. A negative product must not be stored, since it would turn the result
    // into a screen text.
    const ScaleCase cases[] = {
        {"drawn text", 2.0, 3.0, 6.0},
        {"mirroring factor", 2.0, -3.0, 6.0},
        {"style's height", 0.0, 0.5, 2.0},
        {"screen text, mirroring factor below -50", -20.0, -60.0, 240.0},
    };
    for (const ScaleCase& c : cases) {
        ZvDbTextWin* t = AddWin(u"W", c.height);
        t->StorePos({1, 2});
        // The centre has the same x as the position, so x stays 1 whatever the first factor is.
        // The position follows the signed factor, as 2 times -3 gives y -6, while the height uses
        // only the magnitude.
        t->Scale({1, 0}, 2.0, c.sy);
        EXPECT_EQ(t->Height(), c.after) << c.what;
        EXPECT_GT(t->Height(), 0.0) << c.what;
        EXPECT_EQ(t->Position(), (CGePoint{1, 2 * c.sy})) << c.what;
    }
    ZvDbTextWin* t = AddWin(u"W", 2.0);
    t->StorePos({4, 1});
    // The axis is the upright line through x 4, on which the position lies. The position therefore
    // stays, and the direction to the right turns to the left, which is half a turn.
    t->Mirror({4, -10}, {4, 10});
    EXPECT_EQ(t->Position(), (CGePoint{4, 1}));
    EXPECT_NEAR(t->Angle(), std::numbers::pi, kTextWinTol);
    // Half a turn about the origin takes (4, 1) to (-4, -1). The angle comes to a full turn and is
    // brought back to 0.
    t->Rotate({0, 0}, std::numbers::pi);
    ExpectNear(t->Position(), {-4, -1}, "rotated");
    EXPECT_NEAR(t->Angle(), 0.0, kTextWinTol);
    t->Move({1, 1});
    ExpectNear(t->Position(), {-3, 0}, "moved");
    EXPECT_TRUE(Seen().empty());
    int32_t count = 5;
    // A window text has no parts to break into and no parallel copy, so both calls are refused.
    EXPECT_FALSE(t->Explode(&count, nullptr));
    EXPECT_FALSE(t->Offset(1.0, &count, nullptr));
}

// Grip 0 is the position and grip 1 turns the text; index 2 is past the end for reading as well as
// for writing.
TEST_F(TextWinEntity, GripsMoveAndTurnAndTheSnapFindsTheInsertion)
{
    ZvDbTextWin* t = AddWin(u"W", 2.0);
    t->StoreAngle(0.5);
    ZvGrip grip;
    ASSERT_TRUE(t->GetGrip(1, grip));
    EXPECT_EQ(grip.gripKind, kGripCenRot);
    EXPECT_EQ(grip.angle, 0.5);
    EXPECT_FALSE(t->GetGrip(2, grip));
    EXPECT_FALSE(t->PutGrip(2, {0, 0}, 0, 1));
    // PutGrip measures the box itself, as no Update follows. The text is aligned at its lower
    // left, so the first corner must be the new position whatever the angle is.
    ASSERT_TRUE(t->PutGrip(0, {5, 6}, 0, 1));
    ExpectNear(t->Box()[0], {5, 6}, "measured at the new place");
    // For the turning grip only the angle counts: the point (0, 0) must not move the text, which
    // the snap below confirms by finding (5, 6). Minus half a turn is stored as plus half a turn.
    ASSERT_TRUE(t->PutGrip(1, {0, 0}, -std::numbers::pi, 1));
    EXPECT_NEAR(t->Angle(), std::numbers::pi, kTextWinTol);
    ZvSnapQuery q;
    // Lies 3 across and 4 up from the insertion at (5, 6), so the expected distance is exactly 5.
    q.point = {8, 10};
    q.modes = kOsnapEndpoint;
    EXPECT_FALSE(t->Osnap(q));
    // The text offers no end point, so the first query fails; with both modes set, the insertion
    // is found and reported as such.
    q.modes = kOsnapInsert | kOsnapEndpoint;
    ASSERT_TRUE(t->Osnap(q));
    EXPECT_EQ(q.resultMode, kOsnapInsert);
    EXPECT_EQ(q.resultPoint, (CGePoint{5, 6}));
    EXPECT_EQ(q.resultDistance, 5.0);
}

TEST_F(TextWinEntity, RegenerationGivesTheBoxAsOneMarkedPolygon)
{
    ZvDbTextWin* t = AddWin(u"WA", 2.0);
    CRegenBuffer buffer;
    buffer.Alloc();
    // An unrelated polygon is put in first. The count of 1 and the four points checked below show
    // that Regen replaces the buffer's content and does not append to it.
    ASSERT_TRUE(buffer.AppendPolygon(std::array<CGePoint, 2>{CGePoint{9, 9}, CGePoint{8, 8}}, 0));
    CRegenBuffer* const regenTarget = &buffer;
    CYqList items;
    // The chain stands for an enclosing block reference and here just moves by 10 in x. Both the
    // list item and the buffer must hold corners that have already gone through it.
    const CGeXform chain = CGeXform::Make({0, 0}, {10, 0}, 1.0, 1.0, 0.0);
    t->Regen(items, &chain, {.target = regenTarget});
    ASSERT_EQ(buffer.polygonCount, 1u);
    EXPECT_EQ(buffer.polygonFlags[0], kRegenClosed);
    const std::span<const CGePoint> polygon = buffer.PolygonPoints(0);
    ASSERT_EQ(polygon.size(), 4u);
    ASSERT_EQ(items.Count(), 1u);
    const auto* item = static_cast<const CItemPline*>(items.First());
    EXPECT_EQ(item->tag, kRegenFilledOutlineMark);
    EXPECT_TRUE(item->IsClosed());
    size_t k = 0;
    // The item is closed by its flag, so the vertices are the four corners in the order of Box,
    // and k steps through the box and the buffer's polygon alongside them.
    for (const CGeVertex* v = item->FirstVertex(); v; v = v->NextVertex(), ++k) {
        ExpectNear(v->point, {t->Box()[k].x + 10, t->Box()[k].y}, "item");
        ExpectNear(polygon[k], v->point, "buffer");
    }
    // The items that Regen put into the list belong to the caller and have to be released here.
    gePlineListDestroy(items);
}

TEST_F(TextWinEntity, TheHitTestTakesTheBoxPickedOrCrossed)
{
    ZvDbTextWin* t = AddWin(u"WAW", 2.0);
    const double w = t->MeasuredWidth();
    // The table needs a box wider than its fixed rectangles: with a narrower one the pick at 0.4
    // to 0.6 could fall outside it.
    ASSERT_GT(w, 1.0);
    struct HitCase {
        const char* what;
        CGeRect rect;
        bool crossing;
        bool pick;
        bool hit;
    };
    // The box reaches from (0, 0) to (w, 2). A window must enclose all of it, so one that ends at
    // w / 2 fails. A crossing rectangle needs to meet an edge, as the third does at x 0. A pick
    // also hits when it lies wholly inside without touching an edge.
    const HitCase cases[] = {
        {"window around the box", {-1, -1, w + 1, 3}, false, false, true},
        {"window over part of it", {-1, -1, w / 2, 3}, false, false, false},
        {"crossing an edge", {-1, 0.5, 0.5, 1}, true, false, true},
        {"crossing beside it", {-3, 0.5, -2, 1}, true, false, false},
        {"pick inside", {0.4, 0.4, 0.6, 0.6}, false, true, true},
        {"pick outside", {-1.6, 0.4, -1.4, 0.6}, true, true, false},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(t->HitRect(c.rect, c.crossing, c.pick, kRegenStepNone), c.hit) << c.what;
}

TEST_F(TextWinEntity, ABlockReferenceIsPickedInsideItsWindowText)
{
    ZvDbBlock* shown = drw.Blocks().AddBlock(u"Label");
    ASSERT_NE(shown, nullptr);
    // The text belongs to the block's definition and not to model space, so AddWin cannot be used,
    // and the style, string and measuring are done here.
    auto* t = dynamic_cast<ZvDbTextWin*>(shown->NewEntity(kEntTypeTextWin, true));
    ASSERT_NE(t, nullptr);
    t->StoreStyle(plain);
    t->StoreText(u"WAW");
    t->Update();
    ZvDbBlockRef* ref = model->AddBlockRef(shown, {100, 0}, 1.0, 1.0, 0.0);
    ASSERT_NE(ref, nullptr);
    // Comes after the text's Update, so that the reference works from a text that has been
    // measured.
    ref->Update();
    // The rectangle lies inside the box moved by 100 and touches no edge. A pick takes the filled
    // area and hits; a plain crossing looks for edges and misses.
    EXPECT_TRUE(ref->HitRect({100.4, 0.4, 100.6, 0.6}, true, true, kRegenStepNone));
    EXPECT_FALSE(ref->HitRect({100.4, 0.4, 100.6, 0.6}, true, false, kRegenStepNone));
}

TEST_F(TextWinEntity, ACloneKeepsTheValuesButNotThePixelOffsets)
{
    ZvDbTextWin* t = AddWin(u"WW", -10.0);
    // Set to something other than 0, since the copy must start with no pixel offset while the
    // values stored below are carried over.
    t->StorePixelOffsetX(7);
    t->StoreAlign(6);
    t->StoreAngle(2.0);
    t->StoreWidthScale(3.0);
    t->StorePos({3, 3});
    auto* copy = dynamic_cast<ZvDbTextWin*>(t->Clone(*model));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->PixelDx(), 0);
    EXPECT_EQ(copy->Text(), u"WW");
    EXPECT_EQ(copy->Position(), (CGePoint{3, 3}));
    EXPECT_EQ(copy->Height(), -10.0);
    EXPECT_EQ(copy->Align(), 6);
    EXPECT_EQ(copy->Angle(), 2.0);
    EXPECT_EQ(copy->WidthScale(), 3.0);
    EXPECT_EQ(copy->Style(), plain);

    // A style belongs to one drawing, so the copy cannot keep the source's pointer. It must refer
    // to a style of the same name that the other drawing owns.
    ZvDbDrawing other;
    other.InitNew();
    auto* moved = dynamic_cast<ZvDbTextWin*>(t->CloneToDrawing(*other.Blocks().FirstBlock()));
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(moved->Style(), nullptr);
    EXPECT_EQ(moved->Style()->Name(), u"Plain");
    EXPECT_EQ(&moved->Style()->Drawing(), &other);
}

TEST_F(TextWinEntity, PropertyRowsTextsAndTypedValues)
{
    ZvDbTextWin* t = AddWin(u"W%%dW", 2.0);
    ASSERT_EQ(t->GetPropRowCount(), 9);
    // The rows appear in this fixed order, and the first one has the id 0. Index 9 is just past
    // the end and is refused.
    const int32_t ids[] = {0, kTextWinPropStr, kTextWinPropStyle, kTextWinPropX, kTextWinPropY, kTextWinPropAlign,
                           kTextWinPropH, kTextWinPropAngle, kTextWinPropWScale};
    for (int32_t n = 0; n < 9; ++n) {
        ZvPropDesc desc;
        ASSERT_TRUE(t->GetPropRow(n, desc));
        EXPECT_EQ(desc.id, ids[n]);
    }
    ZvPropDesc none;
    EXPECT_FALSE(t->GetPropRow(9, none));

    std::u16string text;
    EXPECT_TRUE(t->PutPropText(kTextWinPropAlign, u"4"));
    EXPECT_EQ(t->Align(), 4);
    // Returns true although 9 is no valid alignment and the 4 stays. For text input the result
    // therefore does not tell whether the value was taken.
    EXPECT_TRUE(t->PutPropText(kTextWinPropAlign, u"9"));
    EXPECT_EQ(t->Align(), 4);
    ASSERT_TRUE(t->GetPropText(kTextWinPropAlign, text));
    EXPECT_EQ(text, u"4");
    EXPECT_TRUE(t->PutPropText(kTextWinPropH, u"-20"));
    EXPECT_EQ(t->Height(), -20.0);
    EXPECT_TRUE(t->PutPropText(kTextWinPropX, u"12.5"));
    EXPECT_EQ(t->Position().x, 12.5);
    // This property gives the string with its codes resolved, so it can be read but not written.
    EXPECT_FALSE(t->PutPropText(kTextWinPropStrT, u"x"));
    ASSERT_TRUE(t->GetPropText(kTextWinPropStyle, text));
    EXPECT_EQ(text, plain->GetSerialText());

    // The resolved string turns %%d into the degree sign and has three characters, whereas the
    // length counts the stored string with its codes: W, %, %, d and W make five.
    ASSERT_TRUE(t->GetProp(kTextWinPropStrT));
    EXPECT_EQ(apiResultText(), u"W\u00B0W");
    ASSERT_TRUE(t->GetProp(kTextWinPropLen));
    EXPECT_EQ(apiRegisters().integer, 5);
    EXPECT_FALSE(t->PutProp(kTextWinPropLen, kApiTypeInt));
    // The typed calls pass their values through the shared registers, so the register has to be
    // set just before each call. An offset of 51 is refused and -50 is taken.
    apiRegisters().integer = 51;
    EXPECT_FALSE(t->PutProp(kTextWinPropDx, kApiTypeInt));
    EXPECT_EQ(t->PixelDx(), 0) << "the old offset is kept";
    apiRegisters().integer = -50;
    EXPECT_TRUE(t->PutProp(kTextWinPropDy, kApiTypeInt));
    EXPECT_EQ(t->PixelDy(), -50);
    // Unlike the text input above, a typed put returns false when the value is refused.
    apiRegisters().real = 0.01;
    EXPECT_FALSE(t->PutProp(kTextWinPropWScale, kApiTypeReal));
    apiRegisters().handle = outline->Handle();
    EXPECT_TRUE(t->PutProp(kTextWinPropStyle, kApiTypeHandle));
    EXPECT_EQ(t->Style(), outline);
    // A style can also be given by name, and the case of the letters does not matter: "plain"
    // finds the style named Plain. An unknown name is refused.
    apiSetResultText(u"plain");
    EXPECT_TRUE(t->PutProp(kTextWinPropStyle, kApiTypeText));
    EXPECT_EQ(t->Style(), plain);
    apiSetResultText(u"nothing");
    EXPECT_FALSE(t->PutProp(kTextWinPropStyle, kApiTypeText));
    // More than a full turn, so it is reduced by one: 7.0 becomes about 0.717.
    apiRegisters().real = 7.0;
    EXPECT_TRUE(t->PutProp(kTextWinPropAngle, kApiTypeReal));
    EXPECT_NEAR(t->Angle(), 7.0 - 2 * std::numbers::pi, kTextWinTol);
}

} // namespace
