// Preparing a drawing's linetypes for a painting: dashes, gaps and dots scaled, embedded texts and
// shapes laid out as strokes from their fonts, dots for what is missing, the fifteen-element cut,
// and letting the patterns go again.
#include "engine/database/db_drawing.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_textstyle.h"
#include "engine/database/tests/db_fonts_test_support.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_ltpattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A triangle glyph "A" (65) in a font whose contours are closed outlines.
fontbuilder::Font ClosedOutlineFont()
{
    fontbuilder::Font font;
    font.name = "closedfont";
    font.pointFlags = true;
    // The last point differs from the first, so the closing edge appears only where the first
    // point is repeated. The test of closed contours relies on that.
    font.glyphs.push_back({65, 100, 120, "A", {{{0, 0, 1}, {80, 0, 1}, {40, 70, 1}}}});
    return font;
}

// Sets up a drawing with a text style bound to the closed font and a window that prepares the
// drawing's linetypes. The helpers add linetypes and read back the patterns the window hung on
// them.
class LtPrepareTest : public WindowFixture {
protected:
    LtPrepareTest()
    {
        // The steps build on each other: the font file is written before the font list is built,
        // and the list is there before the style binds its font.
        WriteBytes(fonts.Path() / "closedfont.zvf", fontbuilder::Build(ClosedOutlineFont()));
        FontManagerScope::BuildList();
        drw.InitNew();
        closed = drw.TextStyles().AddTextStyle(u"Closed", u"closedfont");
        closed->BindFont();
    }

    // Uses EXPECT because gtest's fatal assertions work only in functions returning void. After a
    // failed add the caller therefore gets null, and the scale is left alone.
    ZvDbLinetype* Add(std::u16string_view name, const char16_t* definition, double scale = 1.0)
    {
        ZvDbLinetype* lt = drw.Linetypes().AddLinetype(name, definition);
        EXPECT_NE(lt, nullptr);
        if (lt) {
            EXPECT_TRUE(lt->SetScale(scale));
        }
        return lt;
    }
    // Valid only between a preparation with flag 1 and the next call of PrepareLinetypes: the
    // reference leads into the window's ltPatterns, and flag 0 sets the pointer to null.
    static const ZvLtPattern& PatternOf(const ZvDbLinetype* lt)
    {
        return *static_cast<const ZvLtPattern*>(lt->painterPattern);
    }
    // Reads just the first count elements, so whatever the array holds behind them does not enter
    // a comparison.
    static std::vector<int32_t> Kinds(const ZvLtPattern& p)
    {
        std::vector<int32_t> kinds;
        for (int32_t i = 0; i < p.count; ++i)
            kinds.push_back(p.elements[static_cast<size_t>(i)].kind);
        return kinds;
    }
    // The strokes of elements first .. last - 1, all their points.
    static std::vector<CGePoint> StrokePoints(const ZvLtPattern& p, int32_t first, int32_t last)
    {
        // The points run on without a mark between strokes, so equal lists prove equal positions
        // and order, but not equal stroke borders.
        std::vector<CGePoint> points;
        for (int32_t i = first; i < last; ++i)
            for (const CGePoint& q : p.elements[static_cast<size_t>(i)].points)
                points.push_back(q);
        return points;
    }

    // Short names let an expected list read like the pattern itself: {L, G, D} is a dash, a gap
    // and a dot.
    static constexpr int32_t D = kLtPatDot;
    static constexpr int32_t G = kLtPatGap;
    static constexpr int32_t L = kLtPatDash;
    static constexpr int32_t S = kLtPatShape;

    // Members are destroyed in reverse order: the window goes first, then the drawing, and the
    // font scope last, after both of its users.
    FontManagerScope fonts;
    ZvDbDrawing drw;
    // Points at a record in drw's text style table and is not deleted here.
    ZvDbTextStyle* closed = nullptr;
    std::unique_ptr<ZvWindow> window = MakeWindow();
};

} // namespace

TEST_F(LtPrepareTest, EveryLinetypeGetsItsPatternInTableOrderAndLetsItGoAfterwards)
{
    ZvDbLinetype* dashed = Add(u"Dashed", u"A,.5,-.25,0", 2.0);
    ZvDbLinetype* other = Add(u"Other", u"A,1.5,-.5");
    window->PrepareLinetypes(&drw, 1);
    size_t i = 0;
    // Record and index advance together, so the n-th record must point at the n-th pattern. The
    // assertion inside keeps the index in range, and the check after the loop shows that no
    // pattern is left without a linetype.
    for (ZvDbTableRecord* r = drw.Linetypes().FirstRecord(); r; r = r->NextRecord(), ++i) {
        ASSERT_LT(i, window->ltPatterns.size());
        EXPECT_EQ(static_cast<ZvDbLinetype*>(r)->painterPattern, &window->ltPatterns[i]);
    }
    EXPECT_EQ(i, window->ltPatterns.size());

    // Scale 2 turns .5, -.25 and 0 into 1, 0.5 and 0. The gap's length is stored positive, its
    // kind alone tells it from a dash, and the total of 1.5 counts dash and gap alike.
    const ZvLtPattern& p = PatternOf(dashed);
    EXPECT_EQ(Kinds(p), (std::vector<int32_t>{L, G, D}));
    EXPECT_DOUBLE_EQ(p.elements[0].length, 1.0);
    EXPECT_DOUBLE_EQ(p.elements[1].length, 0.5);
    EXPECT_DOUBLE_EQ(p.elements[2].length, 0.0);
    EXPECT_DOUBLE_EQ(p.total, 1.5);
    EXPECT_DOUBLE_EQ(PatternOf(other).total, 2.0);

    // Preparing again starts afresh; flag 0 lets every pattern go.
    window->PrepareLinetypes(&drw, 1);
    // Looked up anew, since p refers to a pattern the second preparation may have replaced. A
    // count of 3, not 6, shows that elements are not appended to the old ones.
    EXPECT_EQ(PatternOf(dashed).count, 3);
    window->PrepareLinetypes(&drw, 0);
    EXPECT_TRUE(window->ltPatterns.empty());
    for (ZvDbTableRecord* r = drw.Linetypes().FirstRecord(); r; r = r->NextRecord())
        EXPECT_EQ(static_cast<ZvDbLinetype*>(r)->painterPattern, nullptr);
    // Without a drawing there is nothing to prepare.
    window->PrepareLinetypes(nullptr, 1);
    EXPECT_TRUE(window->ltPatterns.empty());
}

TEST_F(LtPrepareTest, MissingStylesAndShapeFilesBecomeDotsAfterTheirElementsOwnDash)
{
    struct Case {
        const char* name;
        const char16_t* definition;
        std::vector<int32_t> kinds;
    };
    // A text or shape comes after the dash it is attached to and before the next gap. Missing, it
    // leaves one dot however many strokes it would have had; found, it gives one element a stroke,
    // so code 66 with its two strokes yields S twice.
    const Case cases[] = {
        {"a style not in the drawing", u"A,.5,[\"HI\",Nostyle],-.2", {L, D, G}},
        {"a shape file that cannot be opened", u"A,.5,-.2,[TRACK1,nofont.shx],-.2", {L, G, D, G}},
        {"style names without regard to case", u"A,.5,[\"A\",cLoSeD],-.2", {L, S, G}},
        {"a shape by name from its file", u"A,.5,[TRACK1,shapes.shx],-.2", {L, S, G}},
        {"a shape by code from a file named without extension", u"A,.5,[66,shapes],-.2", {L, S, S, G}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbLinetype* lt = Add(u"Case", c.definition);
        window->PrepareLinetypes(&drw, 1);
        EXPECT_EQ(Kinds(PatternOf(lt)), c.kinds);
        EXPECT_EQ(window->ownFont.GlyphCount(), 0u) << "the scratch font is emptied again";
        // The patterns are let go while the linetype still exists; then its record is deleted, so
        // that the next case can use the same name.
        window->PrepareLinetypes(&drw, 0);
        ASSERT_TRUE(drw.Linetypes().DeleteRecord(lt));
    }
}

TEST_F(LtPrepareTest, ShapeStrokesArePlacedByTheirOffsetsAndScaledByBothScales)
{
    // TRACK1 is a square of half the font height: scaled 2 by the element and 1.5 by the linetype
    // it is 1.5 on a side, drawn from (1.5 x 0.5, 1.5 x -1).
    ZvDbLinetype* lt = Add(u"Track", u"A,.5,[TRACK1,shapes.shx,S=2,X=.5,Y=-1],-.2", 1.5);
    window->PrepareLinetypes(&drw, 1);
    const ZvLtPattern& p = PatternOf(lt);
    ASSERT_EQ(Kinds(p), (std::vector<int32_t>{L, S, G}));
    // The offsets take the linetype's scale but not the element's S: .5 x 1.5 = 0.75 and -1 x 1.5
    // = -1.5. With a side of 0.5 x 2 x 1.5 = 1.5 the far corner is (2.25, 0).
    const std::vector<CGePoint> expected{{0.75, -1.5}, {2.25, -1.5}, {2.25, 0.0}, {0.75, 0.0}, {0.75, -1.5}};
    const std::vector<CGePoint>& points = p.elements[1].points;
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-9);
    }
    // The reach is the distance from the element's origin to the farthest stroke point, here the
    // corner (2.25, -1.5).
    EXPECT_NEAR(p.shapeReach, std::hypot(2.25, 1.5), 1e-9);
    // The shape adds nothing to the period: 0.75 for the dash and 0.3 for the gap make 1.05.
    EXPECT_DOUBLE_EQ(p.total, 1.5 * 0.5 + 1.5 * 0.2);
}

TEST_F(LtPrepareTest, TextStrokesFollowThePenAndTurnWithTheElement)
{
    // The same text unturned and turned a quarter: every point of the turned strokes is the
    // unturned one turned about the text's start, so the pen moves along the rotation too.
    ZvDbLinetype* straight = Add(u"Straight", u"A,.5,[\"HI\",Standard,S=2,X=1,Y=3],-.2", 2.0);
    ZvDbLinetype* turned = Add(u"Turned", u"A,.5,[\"HI\",Standard,S=2,X=1,Y=3,R=90],-.2", 2.0);
    window->PrepareLinetypes(&drw, 1);
    const ZvLtPattern& a = PatternOf(straight);
    const ZvLtPattern& b = PatternOf(turned);
    ASSERT_EQ(Kinds(a), Kinds(b));
    // A dash, at least one stroke for each of the two letters, and a gap.
    ASSERT_GE(a.count, 4);
    EXPECT_EQ(a.elements[0].kind, L);
    EXPECT_EQ(a.elements[static_cast<size_t>(a.count - 1)].kind, G);

    auto* standard = static_cast<ZvDbTextStyle*>(drw.TextStyles().FindByName(u"Standard"));
    ASSERT_NE(standard, nullptr);
    const CYqGlyph* h = standard->Font().GetGlyph(u'H', true);
    ASSERT_NE(h, nullptr);
    const int32_t hStrokes = static_cast<int32_t>(h->ContourCount());
    // The linetype's scale of 2 multiplies the offset (1, 3) to (2, 6) and the text height S=2 to
    // 4.
    const CGePoint origin{2.0 * 1, 2.0 * 3};
    const double height = 2.0 * 2;
    // H from the text's start; I from the pen after H's advance.
    for (const CGePoint& q : StrokePoints(a, 1, 1 + hStrokes)) {
        EXPECT_GE(q.x, origin.x - 1e-9);
        EXPECT_GE(q.y, origin.y - 1e-9);
    }
    // The advance is a fraction of the text height, so it is multiplied by 4 before it is added to
    // the start.
    for (const CGePoint& q : StrokePoints(a, 1 + hStrokes, a.count - 1))
        EXPECT_GE(q.x, origin.x + h->advance * height - 1e-9);

    const std::vector<CGePoint> pa = StrokePoints(a, 1, a.count - 1);
    const std::vector<CGePoint> pb = StrokePoints(b, 1, b.count - 1);
    ASSERT_EQ(pa.size(), pb.size());
    // Two empty lists would have equal sizes and pass the loop without one comparison.
    ASSERT_FALSE(pa.empty());
    for (size_t i = 0; i < pa.size(); ++i) {
        // A quarter turn about the start takes an offset (x, y) to (-y, x).
        EXPECT_NEAR(pb[i].x - origin.x, -(pa[i].y - origin.y), 1e-9);
        EXPECT_NEAR(pb[i].y - origin.y, pa[i].x - origin.x, 1e-9);
    }
}

TEST_F(LtPrepareTest, ClosedTextContoursRepeatTheirFirstPointAndShapesKeepTheirsAsTheyCome)
{
    // Both linetypes use the same glyph, once as text through the style and once as shape 65 from
    // the font file, so a difference in points comes from the way it is laid.
    ZvDbLinetype* text = Add(u"Text", u"A,.5,[\"A\",Closed],-.2");
    ZvDbLinetype* shape = Add(u"Shape", u"A,.5,[65,closedfont.shx],-.2");
    window->PrepareLinetypes(&drw, 1);
    ASSERT_EQ(Kinds(PatternOf(text)), (std::vector<int32_t>{L, S, G}));
    ASSERT_EQ(Kinds(PatternOf(shape)), (std::vector<int32_t>{L, S, G}));
    const std::vector<CGePoint>& t = PatternOf(text).elements[1].points;
    const std::vector<CGePoint>& s = PatternOf(shape).elements[1].points;
    ASSERT_GE(s.size(), 3u);
    ASSERT_EQ(t.size(), s.size() + 1);
    EXPECT_EQ(t.back().x, t.front().x);
    EXPECT_EQ(t.back().y, t.front().y);
    EXPECT_FALSE(s.back().x == s.front().x && s.back().y == s.front().y);
}

TEST_F(LtPrepareTest, AFullPatternDropsFurtherElements)
{
    // "HIHIHIHI" alone has more strokes than a pattern holds.
    ZvDbLinetype* lt = Add(u"Long", u"A,.5,[\"HIHIHIHI\",Standard],-.2,1,-1");
    window->PrepareLinetypes(&drw, 1);
    const ZvLtPattern& p = PatternOf(lt);
    EXPECT_EQ(p.count, static_cast<int32_t>(kLtPatternElemMax));
    EXPECT_EQ(p.elements[0].kind, L);
    // The dash takes place 0, so the strokes fill the remaining places up to the last.
    for (size_t i = 1; i < kLtPatternElemMax; ++i)
        EXPECT_EQ(p.elements[i].kind, S);
    // Had they been kept, the total would be 0.5 + 0.2 + 1 + 1 = 2.7.
    EXPECT_DOUBLE_EQ(p.total, 0.5) << "the gap and dash after the text were dropped";
}

// An empty drawing of many linetypes with shapes: the first preparation opens each shape's font
// once, later paints open none and lay the same strokes; a linetype given a new definition opens
// its own shapes' fonts again, the others' stay.
TEST_F(LtPrepareTest, ShapeFontsAreOpenedByTheFirstPaintOnlyUntilTheLinetypeChanges)
{
    constexpr int kLinetypes = 200;
    std::vector<ZvDbLinetype*> linetypes;
    for (int i = 0; i < kLinetypes; ++i) {
        const std::string name = "Track" + std::to_string(i);
        linetypes.push_back(Add(std::u16string(name.begin(), name.end()),
                                i % 2 ? u"A,.5,-.2,[TRACK1,shapes.shx,S=2],-.2,[66,shapes],-.2"
                                      : u"A,.5,[TRACK1,nofont.shx],-.2"));
        ASSERT_NE(linetypes.back(), nullptr);
    }
    // The counter runs on across preparations, so differences are compared rather than its value.
    int64_t before = wndShapeFontOpens();
    window->PrepareLinetypes(&drw, 1);
    // The 100 odd linetypes name two shapes each and the 100 even ones one, which makes 300. The
    // file that cannot be opened counts as well.
    EXPECT_EQ(wndShapeFontOpens() - before, kLinetypes / 2 * 3);
    // A copy of the points, since the patterns are built anew by the paints that follow.
    const std::vector<CGePoint> first = StrokePoints(PatternOf(linetypes[1]), 0, PatternOf(linetypes[1]).count);
    EXPECT_EQ(Kinds(PatternOf(linetypes[1])), (std::vector<int32_t>{L, G, S, G, S, S, G}));
    EXPECT_EQ(Kinds(PatternOf(linetypes[0])), (std::vector<int32_t>{L, D, G}));

    before = wndShapeFontOpens();
    for (int paint = 0; paint < 3; ++paint)
        window->PrepareLinetypes(&drw, 1);
    // The missing file is not tried again either: failure is remembered like success.
    EXPECT_EQ(wndShapeFontOpens() - before, 0);
    EXPECT_EQ(StrokePoints(PatternOf(linetypes[1]), 0, PatternOf(linetypes[1]).count), first);
    EXPECT_EQ(Kinds(PatternOf(linetypes[0])), (std::vector<int32_t>{L, D, G}));

    ASSERT_TRUE(linetypes[3]->SetDefinition(u"A,.5,[66,shapes],-.2"));
    before = wndShapeFontOpens();
    window->PrepareLinetypes(&drw, 1);
    // The new definition names a single shape, so one font is opened; the other 199 linetypes add
    // none.
    EXPECT_EQ(wndShapeFontOpens() - before, 1);
    EXPECT_EQ(Kinds(PatternOf(linetypes[3])), (std::vector<int32_t>{L, S, S, G}));
}
