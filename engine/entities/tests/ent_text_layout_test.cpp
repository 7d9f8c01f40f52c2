// The single-line text laid out with fixture fonts: every alignment with each mirror flag and a
// rotation, the aligned and fitted texts, extents, the level of detail, regeneration into the
// regen buffer and into display items, and the contour with its point items.
#include "ent_text_test_support.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_grip.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/fonts/fonts_state.h"

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// Lays out texts in fixture fonts with simple glyph sizes, so that the expected widths, boxes and
// points can be worked out by hand. A test adds a text, changes it through its setters and calls
// Update before it reads the geometry those setters affect. Drawing is checked through Regen,
// which fills either a regen buffer or a list of display items, and the contour through GetPath.
// Lists that Regen filled are emptied with gePlineListDestroy before they are reused or go out of
// scope. Computed coordinates are compared within the tolerance below.
constexpr double kTextTol = 1e-9;

void ExpectNearPoint(const CGePoint& a, const CGePoint& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, kTextTol) << what;
    EXPECT_NEAR(a.y, b.y, kTextTol) << what;
}

// The pixel size the window paints with.
constexpr double kTextPaintPixel = 1.0;

// The casts are unchecked, so pass only lists whose items are all CItemPline, as Regen produces
// them. The vector merely points into the list and must not be used after gePlineListDestroy.
std::vector<const CItemPline*> TextPlines(const CYqList& items)
{
    std::vector<const CItemPline*> out;
    for (const CYqObject* o = items.First(); o; o = o->Next())
        out.push_back(static_cast<const CItemPline*>(o));
    return out;
}

class TextLayout : public TextDrawingTest {};

TEST_F(TextLayout, ThePositionLiesOnTheNamedPointOfTheBoxForEveryAlignment)
{
    // "AAW" at height 2 and width factor 1.5: W = 1.5 * 2 * (1 + 1 + 1) with spacing 0.
    for (const double rotation : {0.0, 0.7}) {
        // Two rotations, four mirror combinations and nine alignments make 72 layouts.
        for (const uint8_t mirrors : {uint8_t{0}, kTextBackward, kTextUpsideDown, uint8_t(kTextBackward | kTextUpsideDown)}) {
            for (int32_t align = 0; align <= 8; ++align) {
                SCOPED_TRACE(testing::Message() << "rotation " << rotation << " flags " << int(mirrors) << " align " << align);
                ZvDbText* t = AddText(u"AAW", 2.0);
                ASSERT_TRUE(t->SetWidthScale(1.5));
                ASSERT_TRUE(t->SetAlign(align));
                t->SetPos({3, -1});
                t->SetAngle(rotation);
                t->SetBackward((mirrors & kTextBackward) != 0);
                t->SetUpsideDown((mirrors & kTextUpsideDown) != 0);
                t->Update();
                EXPECT_NEAR(t->LaidOutWidth(), 9.0, kTextTol);
                std::array<CGePoint, 8> box{};
                t->GetBoxCorners(box);
                ExpectNearPoint(box[0], t->StartPoint(), "corner 0 is the start point");
                // Alignments 0 to 8 form a grid: the remainder by 3 is the column along the
                // baseline, the quotient the row upwards. Alignment 5 gives fx = 1 and fy = 0.5,
                // the middle of the end side.
                const double fx = (align % 3) / 2.0;
                const double fy = (align / 3) / 2.0;
                // Measures along the box's own sides, from corner 0 towards corner 3 and towards
                // corner 1, so the same formula holds for rotated and mirrored texts.
                const CGePoint named{box[0].x + fx * (box[3].x - box[0].x) + fy * (box[1].x - box[0].x),
                                     box[0].y + fx * (box[3].y - box[0].y) + fy * (box[1].y - box[0].y)};
                ExpectNearPoint(named, t->Position(), "named point");
                ExpectNearPoint(box[5], {(box[1].x + box[2].x) / 2, (box[1].y + box[2].y) / 2}, "top middle");
                // Side lengths do not change with rotation or mirroring: 9 along the baseline and
                // 2 for the height, in every combination.
                EXPECT_NEAR(std::hypot(box[3].x - box[0].x, box[3].y - box[0].y), 9.0, kTextTol);
                EXPECT_NEAR(std::hypot(box[1].x - box[0].x, box[1].y - box[0].y), 2.0, kTextTol);
                if (!(mirrors & kTextBackward))
                    ExpectNearPoint(box[3], t->SecondPoint(), "the second point ends the baseline");
            }
        }
    }
}

TEST_F(TextLayout, CentredAndMirroredTextsStartWhereTheRulesSay)
{
    // "WWWWW" at height 2 is 10 units wide.
    ZvDbText* t = AddText(u"WWWWW", 2.0);
    // Alignment 1 centres the text on its position, here the origin, so 10 units of width run from
    // -5 to 5.
    t->SetAlign(1);
    t->Update();
    ExpectNearPoint(t->StartPoint(), {-5, 0}, "centred");
    ExpectNearPoint(t->SecondPoint(), {5, 0}, "centred end");
    t->SetBackward(true);
    t->Update();
    // A backward text runs to the left, so it starts at the right end of the same span.
    ExpectNearPoint(t->StartPoint(), {5, 0}, "centred backward");

    ZvDbText* u = AddText(u"WW", 2.0);
    // Alignment 4 is the centre of the box. "WW" at height 2 is 4 wide and 2 high and would start
    // at (-2, -1); turned upside down, its baseline is the upper side, at y = 1.
    u->SetAlign(4);
    u->SetUpsideDown(true);
    u->Update();
    ExpectNearPoint(u->StartPoint(), {-2, 1}, "upside down: one unit above the position");
}

TEST_F(TextLayout, AlignedAndFittedTextsFollowTheSecondPoint)
{
    ZvDbText* aligned = AddText(u"WWWWW", 1.0);
    aligned->SetAlign(kTextAlignAligned);
    aligned->SetFitPoint({10, 0});
    aligned->Update();
    // Aligning scales the height and keeps the proportions: five units at height 1 must span 10,
    // so the height becomes 1 * 10 / 5 = 2.
    EXPECT_NEAR(aligned->Height(), 2.0, kTextTol);
    EXPECT_NEAR(aligned->Angle(), 0.0, kTextTol);
    EXPECT_NEAR(aligned->LaidOutWidth(), 10.0, kTextTol);
    ExpectNearPoint(aligned->StartPoint(), {0, 0}, "aligned start");

    ZvDbText* fit = AddText(u"AW", 2.0);
    fit->SetAlign(kTextAlignFit);
    fit->SetFitPoint({0, 10});
    fit->Update();
    EXPECT_NEAR(fit->Angle(), std::numbers::pi / 2, kTextTol);
    // Fitting leaves the height alone and stretches the width: "AW" measures 2 * 2 = 4 and must
    // span 10, a factor of 2.5. The angle follows the direction to the second point, here straight
    // up.
    EXPECT_NEAR(fit->WidthScale(), 10.0 / (2.0 * 2.0), kTextTol);
    EXPECT_EQ(fit->Height(), 2.0);
}

TEST_F(TextLayout, ATextThatMeasuresNothingKeepsItsHeightAndWidthFactor)
{
    // An open stroke has no box; the switches leave no display string at all.
    for (const std::u16string s : {u"I", u"%%o%%u"}) {
        ZvDbText* aligned = AddText(s, 3.0);
        aligned->SetAlign(kTextAlignAligned);
        aligned->SetFitPoint({10, 0});
        aligned->Update();
        // With nothing measured, scaling to the second point would divide 10 by zero, so the value
        // set before has to stay.
        EXPECT_EQ(aligned->Height(), 3.0);
        EXPECT_TRUE(std::isfinite(aligned->ExtentsDiagonal()));

        ZvDbText* fit = AddText(s, 3.0);
        fit->SetWidthScale(1.5);
        fit->SetAlign(kTextAlignFit);
        fit->SetFitPoint({10, 0});
        fit->Update();
        EXPECT_EQ(fit->WidthScale(), 1.5);
        EXPECT_TRUE(std::isfinite(fit->ExtentsDiagonal()));
    }
}

TEST_F(TextLayout, ExtentsCoverTheGlyphBoxesOrASquareAroundThePosition)
{
    ZvDbText* t = AddText(u"A A", 2.0);
    t->SetPos({1, 1});
    t->Update();
    // Boxes of 1.6 x 2 at x = 1 and x = 1 + 2 * (1.0 + 0.5).
    const CGeRect& e = t->Extents();
    EXPECT_NEAR(e.left, 1.0, kTextTol);
    EXPECT_NEAR(e.bottom, 1.0, kTextTol);
    // The last glyph counts with its box of 1.6, not with its advance of 2, so the right side is
    // 5.6 and the width 4.6.
    EXPECT_NEAR(e.right, 1.0 + 3.0 + 1.6, kTextTol);
    EXPECT_NEAR(e.top, 3.0, kTextTol);
    EXPECT_NEAR(t->ExtentsDiagonal(), std::hypot(4.6, 2.0), kTextTol);

    ZvDbText* blanks = AddText(u"   ", 2.0);
    blanks->SetPos({5, 6});
    blanks->Update();
    const CGeRect& b = blanks->Extents();
    // Blanks have no glyph boxes. The extents are then a square with the text height as its side,
    // half of it on each side of the position: 5 - 1 and 5 + 1.
    EXPECT_NEAR(b.left, 4.0, kTextTol);
    EXPECT_NEAR(b.right, 6.0, kTextTol);
    EXPECT_NEAR(b.bottom, 5.0, kTextTol);
    EXPECT_NEAR(b.top, 7.0, kTextTol);
}

TEST_F(TextLayout, AScreenTextHasItsPositionAsExtentsAndDrawsNothing)
{
    // A negative height is a size in pixels, which has no fixed extent in drawing units; that is
    // why the box shrinks to the position.
    ZvDbText* t = AddText(u"AA", -12.0);
    t->SetPos({4, 5});
    t->Update();
    EXPECT_TRUE(t->IsPixelSized());
    EXPECT_EQ(t->Extents().left, 4.0);
    EXPECT_EQ(t->Extents().top, 5.0);
    EXPECT_EQ(t->ExtentsDiagonal(), 0.0);
    CYqList items;
    t->Regen(items, nullptr, {.target = nullptr, .step = kRegenStepNone});
    EXPECT_EQ(items.Count(), 0u);
    CYqList path;
    // Although nothing is drawn, the contour still has one item and grip 0 exists, so the text can
    // be picked by its position.
    EXPECT_EQ(t->GetPath(path, nullptr, nullptr), 1);
    EXPECT_EQ(path.Count(), 1u);
    ZvGrip grip;
    EXPECT_TRUE(t->GetGrip(0, grip));
    EXPECT_FALSE(t->GetGrip(1, grip));
}

TEST_F(TextLayout, TheLevelFollowsTheHeightInPixels)
{
    struct TextLevelCase {
        double pixels;
        bool outlineFont;
        int32_t level;
    };
    // The rows stand on both sides of each step: up to 8 pixels is level 0, 9 to 20 level 1, 21 to
    // 50 level 2, and so on. Texts in the stroke font stay at level 1 however large they are, as
    // the rows for 21 and 5000 show.
    const std::vector<TextLevelCase> cases{
        {8, true, 0},    {9, true, 1},     {20, true, 1},     {21, true, 2},     {21, false, 1},   {50, true, 2},
        {51, true, 3},   {150, true, 3},   {151, true, 4},    {450, true, 4},    {451, true, 5},   {1000, true, 5},
        {1001, true, 6}, {1500, true, 6},  {1501, true, 7},   {5000, false, 1},
    };
    drw.settings.textResolution = 4;
    for (const TextLevelCase& c : cases) {
        SCOPED_TRACE(c.pixels);
        ZvDbText* t = AddText(u"A", c.pixels, c.outlineFont ? outline : plain);
        // The paint pixel is one drawing unit, so the height given to AddText is also the height
        // in pixels.
        EXPECT_EQ(t->DetailLevel(nullptr, kTextPaintPixel), c.level);
    }
    ZvDbText* t = AddText(u"A", 100.0);
    EXPECT_EQ(t->DetailLevel(nullptr, kRegenStepNone), 4) << "nothing paints: the drawing's resolution";
    // Resolution 0 takes the drawing's value of 4 even while painting; by the table above, 100
    // pixels would give at most 3.
    t->SetResolution(0);
    EXPECT_EQ(t->DetailLevel(nullptr, kTextPaintPixel), 4);
    // A resolution of the text's own wins over both and may exceed the levels that the pixel
    // height reaches above.
    t->SetResolution(9);
    EXPECT_EQ(t->DetailLevel(nullptr, kTextPaintPixel), 9);
}

TEST_F(TextLayout, BelowNinePixelsEveryCharacterIsItsBox)
{
    ZvDbText* t = AddText(u"AI", 8.0);
    CYqList items;
    t->Regen(items, nullptr, {.target = nullptr, .step = kTextPaintPixel});
    const std::vector<const CItemPline*> plines = TextPlines(items);
    ASSERT_EQ(plines.size(), 2u);
    // The stroke's box has the least width.
    CGeRect box;
    gePlineListExtents(items, box);
    // The stroke's box starts one advance of "A" along and is 0.01 of the height wide, so its
    // right side also shows that an empty width was widened.
    EXPECT_NEAR(box.right, 8.0 * (kFixtureAAdvance + 0.01), kTextTol);
    gePlineListDestroy(items);
}

TEST_F(TextLayout, DisplayItemsFollowTheGlyphOutlinesAndTheChain)
{
    ZvDbText* t = AddText(u"AI", 2.0);
    CGeXform chain;
    // The chain's insertion moves the whole text: "A" starts at 10, the stroke stands one advance
    // of 2 further at 12, and the top is 5 + 2 = 7.
    chain.insertion = {10, 5};
    CYqList items;
    t->Regen(items, &chain, {.target = nullptr, .step = kRegenStepNone});
    const std::vector<const CItemPline*> plines = TextPlines(items);
    ASSERT_EQ(plines.size(), 2u);
    EXPECT_EQ(plines[0]->tag, 0);
    CGeRect box;
    gePlineListExtents(items, box);
    EXPECT_NEAR(box.left, 10.0, kTextTol);
    EXPECT_NEAR(box.bottom, 5.0, kTextTol);
    EXPECT_NEAR(box.right, 12.0, kTextTol) << "the stroke at the second pen position";
    EXPECT_NEAR(box.top, 7.0, kTextTol);
    // The same list is used again below, where the count of 1 holds only if nothing is left in it.
    gePlineListDestroy(items);

    ZvDbText* solid = AddText(u"O", 2.0, outline);
    solid->SetResolution(3);
    solid->Regen(items, nullptr, {.target = nullptr, .step = kRegenStepNone});
    ASSERT_EQ(items.Count(), 1u);
    // The tag tells a solid glyph from the plain outlines above, which carry 0.
    EXPECT_EQ(static_cast<const CItemPline*>(items.First())->tag, kTextSolidTag);
    gePlineListDestroy(items);
}

TEST_F(TextLayout, RegenBufferModeBytesFollowTheStyleTheFillingAndTheLineweight)
{
    // Relies on the second filling record of a new drawing being the solid one; the checks below
    // stop the test if that changes.
    ZvDbFilling* solidFill = static_cast<ZvDbFilling*>(drw.Fillings().FirstRecord()->NextRecord());
    ASSERT_NE(solidFill, nullptr);
    ASSERT_EQ(solidFill->fillKind, kFillTypeSolid);
    struct TextModeCase {
        const char* what;
        bool closedStyle;
        bool solidStyle;
        bool solidFilling;
        int32_t lineweight;
        uint8_t lastFlag;
        bool plainOutline;
    };
    // Each row is one combination and the flag byte it must give the glyph's polygon. The last two
    // rows differ only in the lineweight, which turns 7 into 15, that is, adds the bit 8.
    const std::vector<TextModeCase> cases{
        {"open strokes", false, false, false, 0, 0, false},
        {"closed outlines", true, false, false, 0, kRegenClosed, false},
        {"solid style", true, true, false, 0, kRegenFilledAlone, true},
        {"filled by the entity's solid filling", true, false, true, 0, 7, false},
        {"filled with its outline", true, false, true, 25, 15, false},
    };
    for (const TextModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The style is shared by all rows, so it is set in each of them; otherwise a row would
        // inherit the solid flag of the one before.
        outline->SetSolid(c.solidStyle);
        ZvDbText* t = AddText(u"W", 2.0, c.closedStyle ? outline : plain);
        t->SetResolution(2);
        if (c.solidFilling)
            t->SetFilling(solidFill);
        t->StoreLineweight(c.lineweight);
        CRegenBuffer buffer;
        buffer.Alloc();
        CRegenBuffer* const regenTarget = &buffer;
        CYqList items;
        t->Regen(items, nullptr, {.target = regenTarget, .step = kRegenStepNone});
        // With a regen buffer as target the glyph goes there and the list stays empty.
        EXPECT_EQ(items.Count(), 0u);
        ASSERT_EQ(buffer.polygonCount, 1u);
        EXPECT_EQ(buffer.polygonFlags[0], c.lastFlag);
        EXPECT_EQ(buffer.plainOutline, c.plainOutline);
    }
}

TEST_F(TextLayout, LongTextsLeaveTheRegenBufferAndBecomeDisplayItems)
{
    // One character more than the buffer takes is enough to send the whole text, not just its
    // surplus, to the list, with one item for each character.
    ZvDbText* t = AddText(std::u16string(kTextRegenBufferMax + 1, u'A'), 1.0);
    CRegenBuffer buffer;
    buffer.Alloc();
    CRegenBuffer* const regenTarget = &buffer;
    CYqList items;
    t->Regen(items, nullptr, {.target = regenTarget, .step = kRegenStepNone});
    EXPECT_EQ(buffer.polygonCount, 0u);
    EXPECT_EQ(items.Count(), kTextRegenBufferMax + 1);
    gePlineListDestroy(items);
}

TEST_F(TextLayout, CrossingPicksFindLongTextsAsWellAsShortOnes)
{
    // The second length is beyond the regen buffer's limit and so draws by the other route;
    // picking must not depend on which one is used.
    for (const size_t length : {size_t{20}, kTextRegenBufferMax + 50}) {
        SCOPED_TRACE(length);
        ZvDbText* t = AddText(std::u16string(length, u'W'), 1.0);
        // Each "W" is one unit wide at height 1, so glyph sides stand at whole numbers and this
        // rectangle crosses the one at x = 10. The first flag selects crossing; without it the
        // whole text must lie inside.
        EXPECT_TRUE(t->HitRect({9.5, 0.2, 10.5, 0.8}, true, false, kRegenStepNone)) << "across the side of a glyph";
        EXPECT_FALSE(t->HitRect({9.5, 0.2, 10.5, 0.8}, false, false, kRegenStepNone)) << "not the whole text inside";
        // The text reaches up to y = 1, so a rectangle from 5 to 6 misses it although the x range
        // fits.
        EXPECT_FALSE(t->HitRect({9.5, 5.0, 10.5, 6.0}, true, false, kRegenStepNone));
        EXPECT_TRUE(t->HitRect({-1, -1, double(length) + 1, 2}, false, false, kRegenStepNone));
    }
}

TEST_F(TextLayout, TheContourGivesOneLinePerContourAndThePointsOfStraightSegments)
{
    ZvDbText* t = AddText(u"A I", 2.0);
    CYqList lines;
    CYqList points;
    EXPECT_EQ(t->GetPath(lines, &points, nullptr), 2);
    ASSERT_EQ(lines.Count(), 2u);
    const auto* rect = static_cast<const CItemLine*>(lines.First());
    const auto* stroke = static_cast<const CItemLine*>(rect->Next());
    ExpectNearPoint(rect->start, rect->end, "a closed contour is a line of no length");
    // The pen stands at 2 * (1.0 + 0.5) = 3 after "A" and the blank, and the stroke is as tall as
    // the text.
    ExpectNearPoint(stroke->start, {3, 0}, "stroke start");
    ExpectNearPoint(stroke->end, {3, 2}, "stroke end");
    // Four sides and one stroke, three points each.
    ASSERT_EQ(points.Count(), 15u);
    const auto* last = static_cast<const CItemPoint*>(points.Last());
    // The points of a segment end with its end point, tag 3, preceded by its midpoint, tag 2. The
    // midpoint's parameter is the direction of the segment, pi / 2 for the upright stroke.
    EXPECT_EQ(last->tag, 3);
    const auto* mid = static_cast<const CItemPoint*>(last->Previous());
    EXPECT_EQ(mid->tag, 2);
    EXPECT_NEAR(mid->parameter, std::numbers::pi / 2, kTextTol);
    // The font state is shared, so its pointer has to be cleared after the call; left set, it
    // would outlive the list of this test.
    EXPECT_EQ(fontState().glyphPathPoints, nullptr);

    // Under a chain the points lie with the lines.
    CGeXform chain;
    chain.insertion = {10, 0};
    // A quarter turn, given by its cosine and sine. It adds pi / 2 to the stroke's direction,
    // hence the parameter of pi checked at the end.
    chain.cosA = 0.0;
    chain.sinA = 1.0;
    CYqList movedLines;
    CYqList movedPoints;
    EXPECT_EQ(t->GetPath(movedLines, &movedPoints, &chain), 2);
    const auto* movedStroke = static_cast<const CItemLine*>(movedLines.Last());
    const auto* movedEnd = static_cast<const CItemPoint*>(movedPoints.Last());
    ExpectNearPoint(movedStroke->end, *movedEnd, "the stroke's end");
    EXPECT_NEAR(static_cast<const CItemPoint*>(movedEnd->Previous())->parameter, std::numbers::pi, kTextTol);
}

TEST_F(TextLayout, RandomTextsLayOutWithFiniteExtents)
{
    std::mt19937 random(11);
    const std::u16string alphabet = u"AIW %\\U+0123456789oO";
    for (int round = 0; round < 300; ++round) {
        std::u16string s(random() % 30, u' ');
        for (char16_t& c : s)
            c = alphabet[random() % alphabet.size()];
        ZvDbText* t = AddText(s, 0.5 + random() % 5, random() % 2 ? plain : outline);
        // Runs through 0 to 12, beyond the nine box alignments; with random codes, blanks and
        // mirror flags this reaches combinations the tests above do not list.
        t->SetAlign(static_cast<int32_t>(random() % 13));
        t->SetAngle(random() % 7);
        t->SetBackward(random() % 2);
        t->SetUpsideDown(random() % 2);
        t->SetCharSpace((random() % 4) * 0.5);
        t->Update();
        EXPECT_TRUE(std::isfinite(t->ExtentsDiagonal()));
        CYqList items;
        t->Regen(items, nullptr, {.target = nullptr, .step = kRegenStepNone});
        gePlineListDestroy(items);
        // Removes the text so that 300 rounds do not pile up in model space; the pointer must not
        // be used after this.
        model->Entities().Delete(t);
    }
}

} // namespace
