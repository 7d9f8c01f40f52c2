// DIST, AREA and ZOOM through the window's command loop over the scripted pump: figures, prompts,
// menus (the undo items on empty lists too), what stays painted after Exit not clear; the lengths,
// areas and labels compared with shapely on random lines and star-shaped polygons.
#include "engine/base/tests/python_check.h"
#include "engine/base/yqlist.h"
#include "engine/commands/cmd_measure.h"
#include "engine/commands/cmd_measure_figures.h"
#include "engine/commands/tests/cmd_draw_test_support.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/window/wnd_canvas_record.h"
#include "include/zorvik.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>

namespace {

// Runs the distance, area and zoom commands in a scripted window and checks what they show and
// keep; the tests after the fixture's own call the measuring functions directly and compare them
// with shapely or with fixed figures. A test first queues clicks, menu choices and snapshots, and
// nothing happens until RunFresh starts the command, which then works through them. What must be
// seen during the run, such as the prompt, has to be stored by a queued step, because the closing
// Esc clears the figures. Ending through the Exit menu item keeps them, so a test can look at them
// afterwards or continue in another run.
class CmdMeasure : public CmdDrawFixture {
protected:
    // The window keeps its command object between runs, which is why its lines can be read after a
    // run has ended. The cast relies on the window holding a CCmd_DIST under this id.
    CCmd_DIST& Dist() const { return *static_cast<CCmd_DIST*>(window->FindCommand(CAD_CMD_DIST)); }
    CCmd_AREA& Area() const { return *static_cast<CCmd_AREA*>(window->FindCommand(CAD_CMD_AREA)); }
    // The prompt as it was when the last PromptThen step ran; an earlier snapshot in the same
    // script is overwritten.
    std::u16string promptSeen;
    void PromptThen()
    {
        pump->Then([this] { promptSeen = window->Prompt().data(); });
    }
    // The answer is queued as a step of its own just before the right click that opens the menu,
    // so with several menus in one script each click meets its own item.
    void MenuThen(int32_t item)
    {
        pump->Then([this, item] { answers.ExpectPopupMenu(item); });
        RightClickThen({90, 90});
    }
    // A run, then a new script: a run ended from its menu leaves its closing Esc behind.
    bool RunFresh(int32_t id, int32_t param)
    {
        const bool ran = Run(id, param);
        FreshScript();
        return ran;
    }
    // Looks the text up by its key, so the expected prompts follow the language table instead of
    // repeating its wording.
    static std::u16string Caption(std::u16string_view key) { return std::u16string(yqLangText(key)); }
    // The texts the command paints now.
    std::vector<std::u16string> Painted(CBaseCmd& command)
    {
        WndRecordingCanvas canvas;
        command.OnPaint(canvas, 0xFFFFFF);
        std::vector<std::u16string> texts;
        for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Text))
            texts.push_back(op->text);
        return texts;
    }
};

// The prompt shows the last segment and, in brackets, the total: 3 and then 4 make "4.0 (7.0)".
// The second run switches to separate mode, where two picks make one line.
TEST_F(CmdMeasure, DistSerialAndSeparateShowLastSegmentAndTotal)
{
    ClickThen({0, 0});
    ClickThen({3, 0});
    ClickThen({3, 4});
    PromptThen();
    MenuThen(kDistMenuExit);
    ASSERT_TRUE(RunFresh(CAD_CMD_DIST, 0));
    EXPECT_EQ(promptSeen, u" " + Caption(u"CMD_DIST") + u" = 4.0 (7.0) ");
    // Exit not clear keeps the line painted; the next run adds to it in separate mode.
    EXPECT_EQ(Dist().count, 3);
    // Starts a new line instead of continuing the kept one. The lines are then 7, 2 and 1 long,
    // which gives the three items and the total of 10.0 expected below; a segment from (3,4) to
    // here would raise the total.
    ClickThen({10, 10});
    MenuThen(kDistMenuSeparate);
    // The click that closes the menu is no pick.
    ClickThen({99, 99});
    ClickThen({10, 12});
    ClickThen({20, 20});
    ClickThen({20, 21});
    PromptThen();
    MenuThen(kDistMenuExit);
    ASSERT_TRUE(RunFresh(CAD_CMD_DIST, 0));
    EXPECT_TRUE(Dist().separate);
    EXPECT_EQ(Dist().items.Count(), 3u);
    EXPECT_EQ(promptSeen, u" " + Caption(u"CMD_DIST") + u" = 1.0 (10.0) ");
    // Esc clears them all.
    ASSERT_TRUE(RunFresh(CAD_CMD_DIST, 0));
    // The run just before had no steps of its own, so its Esc met the three kept lines.
    EXPECT_TRUE(Dist().items.Empty());
    EXPECT_EQ(Dist().count, 0);
}

// The text at the cursor asks for a point before the first pick, then shows the distance to the
// cursor, and from the second segment on also the total. With (10,10) and (13,10) picked and the
// cursor at (13,14), that is 4.0 and 3 + 4 = 7.0.
TEST_F(CmdMeasure, DistCursorTextsAndOrthoSnap)
{
    std::vector<std::u16string> texts;
    // Calls OnMouseMove itself, with a canvas that is thrown away, so the cursor text can be
    // stored right after the move. The steps hold a reference to texts, so they must run before
    // this test returns, as they do inside RunFresh.
    const auto moveThen = [this, &texts](const CGePoint& at) {
        pump->Then([this, &texts, at] {
            WndRecordingCanvas canvas;
            window->FindCommand(CAD_CMD_DIST)->OnMouseMove(canvas, at, window->DrwToPixel(at), false, false, 0);
            texts.emplace_back(window->CursorText().data());
        });
    };
    moveThen({5, 5});
    ClickThen({10, 10});
    moveThen({13, 14});
    ClickThen({13, 10});
    moveThen({13, 14});
    // Ortho snap: a pick off the axis lands straight above the last point.
    MenuThen(kDistMenuSnap);
    // Taken up by closing the menu; as a pick it would add a long segment and spoil the total.
    ClickThen({99, 99});
    // From (13,10) the pick is 1 across and 10 up, so it snaps to (13,20). The segment is exactly
    // 10.0 and the total 3 + 10 = 13.0; without the snap it would read 10.05.
    ClickThen({14, 20});
    PromptThen();
    MenuThen(kDistMenuExit);
    ASSERT_TRUE(RunFresh(CAD_CMD_DIST, 0));
    EXPECT_TRUE(Dist().orthoSnap);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u" " + Caption(u"POINT_0") + u" ", u"  5.0 ", u"  4.0 / 7.0 "}));
    EXPECT_EQ(promptSeen, u" " + Caption(u"CMD_DIST") + u" = 10.0 (13.0) ");
}

// A segment too short on the screen gets no label, yet its length stays in the totals: 1 + 40 = 41
// and 41 + 50 = 91. The first segment would have no total of its own in any case.
TEST_F(CmdMeasure, DistLabelsSkipShortSegmentsButCountThem)
{
    // 100 units over the window: a pixel is some tenths of a unit; 1.0 is short, 40 long.
    ClickThen({10, 10});
    ClickThen({11, 10});
    ClickThen({11, 50});
    ClickThen({61, 50});
    MenuThen(kDistMenuExit);
    ASSERT_TRUE(RunFresh(CAD_CMD_DIST, 0));
    // Makes sure the fixture's zoom fits the test: a length of 1 must fall under the label limit
    // and 40 over it. If the window size or zoom changes, this fails before the label comparison
    // can mislead.
    ASSERT_GT(1.0 / window->View().pixelSize, 0.0);
    ASSERT_LT(1.0 / window->View().pixelSize, kMeasureLabelMinPixels);
    ASSERT_GT(40.0 / window->View().pixelSize, kMeasureLabelMinPixels);
    const std::vector<std::u16string> texts = Painted(Dist());
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"40.0", u"  41.0  ", u"50.0", u"  91.0  "}));
    // While no command runs the window paints them.
    EXPECT_EQ(window->DistCmd(), &Dist());
    ASSERT_TRUE(RunFresh(CAD_CMD_DIST, 0));
    EXPECT_TRUE(Painted(Dist()).empty());
}

// A click near the first vertex closes the polygon once it has three vertices and adds no vertex
// itself. The square of side 2 gives 4 and the triangle (40,40), (50,40), (50,50) gives 50, so the
// prompt shows the sum of 54.
TEST_F(CmdMeasure, AreaClosesOnTheFirstVertexAndSumsPolygons)
{
    // A square of side 2 closed by a click on its first vertex.
    ClickThen({10, 10});
    ClickThen({12, 10});
    ClickThen({12, 12});
    ClickThen({10, 12});
    ClickThen({10.1, 10.1});
    PromptThen();
    // Near the first vertex of a polygon of two vertices: nothing added, not closed.
    ClickThen({40, 40});
    ClickThen({50, 40});
    ClickThen({40.1, 40});
    // Checked inside the script, because the current polygon is closed by the later clicks. The
    // count must still be 2 after the click near the first vertex.
    pump->Then([this] { EXPECT_EQ(Area().current ? Area().current->Count() : 0, 2); });
    ClickThen({50, 50});
    ClickThen({40, 40});
    PromptThen();
    MenuThen(kAreaMenuExit);
    ASSERT_TRUE(RunFresh(CAD_CMD_AREA, 0));
    EXPECT_EQ(promptSeen, u" " + Caption(u"CMD_AREA") + u" = 54.0 ");
    EXPECT_EQ(Area().items.Count(), 2u);
    // Closing a polygon ends it as the current one; it stays in items, so both are still counted
    // and painted.
    EXPECT_EQ(Area().current, nullptr);
    const std::vector<std::u16string> texts = Painted(Area());
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"4.0", u"50.0"}));
    ASSERT_TRUE(RunFresh(CAD_CMD_AREA, 0));
    EXPECT_TRUE(Area().items.Empty());
}

// Undo, break and clear must do no harm when there is nothing to act on, and must leave the right
// figures otherwise. The two commands share one table through their common base, which holds both
// items and count.
TEST_F(CmdMeasure, MenuItemsOnEmptyAndFilledLists)
{
    struct Case {
        const char* name;
        int32_t command;
        std::vector<CGePoint> picks;
        std::vector<int32_t> menu;
        size_t items;
        int32_t count;
    };
    // The expected items and count are those after the menu choices and before Esc. "Undo down to
    // nothing" has one undo more than picks, so it goes past the empty list. Breaking a lone point
    // drops it, as one point is no line, while undoing vertices of an area stops at the first one.
    const std::vector<Case> cases{
        {"undo line on nothing", CAD_CMD_DIST, {}, {kDistMenuUndo, kDistMenuUndo}, 0, 0},
        {"break on nothing", CAD_CMD_DIST, {}, {kDistMenuBreak}, 0, 0},
        {"clear on nothing", CAD_CMD_DIST, {}, {kDistMenuClear}, 0, 0},
        {"undo last point", CAD_CMD_DIST, {{0, 0}, {5, 0}, {5, 5}}, {kDistMenuUndo}, 1, 2},
        {"undo down to nothing", CAD_CMD_DIST, {{0, 0}, {5, 0}}, {kDistMenuUndo, kDistMenuUndo, kDistMenuUndo}, 0, 0},
        {"break serial", CAD_CMD_DIST, {{0, 0}, {5, 0}}, {kDistMenuBreak}, 1, 2},
        {"break a lone point", CAD_CMD_DIST, {{0, 0}}, {kDistMenuBreak}, 0, 0},
        {"clear lines", CAD_CMD_DIST, {{0, 0}, {5, 0}, {9, 9}}, {kDistMenuClear}, 0, 0},
        {"undo vertex on nothing", CAD_CMD_AREA, {}, {kAreaMenuUndoVertex}, 0, 0},
        {"undo polygon on nothing", CAD_CMD_AREA, {}, {kAreaMenuUndoPolygon, kAreaMenuUndoPolygon}, 0, 0},
        {"clear all on nothing", CAD_CMD_AREA, {}, {kAreaMenuClear}, 0, 0},
        {"undo vertex", CAD_CMD_AREA, {{0, 0}, {5, 0}, {5, 5}}, {kAreaMenuUndoVertex}, 1, 2},
        {"undo vertex keeps the first", CAD_CMD_AREA, {{0, 0}, {5, 0}}, {kAreaMenuUndoVertex, kAreaMenuUndoVertex}, 1, 1},
        {"undo polygon", CAD_CMD_AREA, {{0, 0}, {5, 0}, {5, 5}}, {kAreaMenuUndoPolygon}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& command = *static_cast<CCmdMeasureFrame*>(window->FindCommand(c.command));
        for (const CGePoint& p : c.picks)
            ClickThen(p);
        for (int32_t item : c.menu)
            MenuThen(item);
        // Start values that no row expects, so a snapshot step that never ran would be noticed.
        size_t items = 99;
        int32_t count = -1;
        // Queued after the menus but ahead of the Esc that Run adds, which empties the lists. The
        // captured locals stay alive, since the script runs inside RunFresh below.
        pump->Then([&] {
            items = command.items.Count();
            count = command.count;
        });
        ASSERT_TRUE(RunFresh(c.command, 0));
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(count, c.count);
        // Esc took them all.
        EXPECT_TRUE(command.items.Empty());
    }
}

// The three pairs span the same kind of rectangle from different corners, each centred on (40,40),
// so the view must end up at the same centre whichever corner comes first.
TEST_F(CmdMeasure, ZoomShowsTheRectangleOfTwoCornersInEitherOrder)
{
    const std::vector<std::pair<CGePoint, CGePoint>> corners{{{20, 30}, {60, 50}}, {{60, 50}, {20, 30}},
                                                              {{20, 50}, {60, 30}}};
    for (const auto& [a, b] : corners) {
        // Puts the view back to a known state for each pair; ZoomPrevious at the end of the round
        // must return to exactly this one.
        window->ZoomRect({0, 0, 100, 100}, true);
        const double before = window->View().pixelSize;
        ClickThen(a);
        ClickThen(b);
        ASSERT_TRUE(RunFresh(CAD_CMD_ZOOM_WIN, 0));
        EXPECT_LT(window->View().pixelSize, before);
        // The drawing point under the middle pixel of the view. Halving a whole number of pixels
        // can be off by a fraction of one, hence the tolerance of two pixels below.
        const CGePoint centre = window->PixelToDrw(static_cast<int32_t>(window->View().viewWidth / 2),
                                                   static_cast<int32_t>(window->View().viewHeight / 2));
        EXPECT_NEAR(centre.x, 40.0, 2 * window->View().pixelSize);
        EXPECT_NEAR(centre.y, 40.0, 2 * window->View().pixelSize);
        EXPECT_TRUE(window->ZoomPrevious());
        EXPECT_DOUBLE_EQ(window->View().pixelSize, before);
    }
}

#ifndef _WIN32
// Rows: "L" pixel size then x y pairs of a line, followed by its labels "T x y text" (texts with
// blanks as '_'), or "P" x y pairs of a polygon then "A area".
constexpr const char* kMeasureCheck = R"(import sys, math
from shapely.geometry import LineString, Polygon
def fmt(v):
    t = '%.3f' % v
    t = t.rstrip('0')
    return t + '0' if t.endswith('.') else t
bad = []
rows = [r.split() for r in open(sys.argv[1])]
i = 0
while i < len(rows):
    w = rows[i]; i += 1
    if w[0] == 'L':
        px = float(w[1]); v = list(map(float, w[2:]))
        pts = list(zip(v[0::2], v[1::2]))
        want = []
        for k in range(1, len(pts)):
            seg = LineString(pts[k - 1:k + 1]).length
            if seg / px <= 30:
                continue
            want.append(fmt(seg))
            if k >= 2:
                want.append('__' + fmt(LineString(pts[:k + 1]).length) + '__')
        got = []
        while i < len(rows) and rows[i][0] == 'T':
            got.append(rows[i][1]); i += 1
        if got != want:
            bad.append(('labels', got, want))
        total = rows[i]; i += 1
        if abs(float(total[1]) - LineString(pts).length) > 1e-9 * (1 + float(total[1])):
            bad.append(('length', total, LineString(pts).length))
    else:
        v = list(map(float, w[1:]))
        pts = list(zip(v[0::2], v[1::2]))
        got = rows[i]; i += 1
        area = Polygon(pts).area
        if got[1] != fmt(area) or abs(float(got[2]) - area) > 1e-9 * (1 + area):
            bad.append(('area', got, area))
print('ok' if not bad else bad[:5])
)";

std::u16string MeasureBlanksMarked(std::u16string text)
{
    std::replace(text.begin(), text.end(), u' ', u'_');
    return text;
}

// Narrows character by character, which is enough here because the labels consist of digits, a
// point and the marks put in for blanks.
std::string MeasureNarrow(const std::u16string& text)
{
    return {text.begin(), text.end()};
}

// Writes random lines and polygons to a text, together with the labels, lengths and areas computed
// here, and has the script work them out again with shapely. The row order is part of the format:
// a line, its labels, then its length; a polygon, then its area.
TEST(CmdMeasureShapely, LengthsAreasAndLabelsAreShapelys)
{
    const std::string python = testfiles::PythonWith("shapely");
    if (python.empty())
        GTEST_SKIP() << "python3 with shapely is not installed";
    // A fixed seed, so a failing row turns up again in the next run.
    std::mt19937 random(7919);
    std::uniform_real_distribution<double> coord(-200.0, 200.0);
    std::uniform_real_distribution<double> pixel(0.05, 3.0);
    std::uniform_int_distribution<int> points(2, 9);
    std::ostringstream data;
    // Seventeen digits bring a double back unchanged from text, so the script computes with the
    // same coordinates.
    data.precision(17);
    for (int n = 0; n < 150; ++n) {
        CYqList lines;
        CItemPline* line = lines.Append(std::make_unique<CItemPline>());
        // The script drops segments of up to 30 pixels, so these pixel sizes put the limit between
        // 1.5 and 90 units. With coordinates up to 200 either way, both labelled and skipped
        // segments occur. The script's 30 has to agree with the limit used by cmdDistLineLabels.
        const double size = pixel(random);
        data << "L " << size;
        // The number of vertices, 2 to 9, is drawn once at the start of the loop, so there is at
        // least one segment.
        for (int k = points(random); k > 0; --k) {
            const CGePoint p{coord(random), coord(random)};
            line->AddVertex(p, 0, 0.0, 0.0);
        }
        for (const CGeVertex* v = line->FirstVertex(); v; v = v->NextVertex())
            data << ' ' << v->point.x << ' ' << v->point.y;
        data << '\n';
        std::vector<CmdMeasureLabel> labels;
        cmdDistLineLabels(*line, size, labels);
        for (const CmdMeasureLabel& label : labels)
            data << "T " << MeasureNarrow(MeasureBlanksMarked(label.text)) << '\n';
        // Comes last for its line: the script reads labels until a row of another kind and takes
        // that row as the length, so it is needed even when there are no labels.
        data << "S " << gePlineListLength(lines) << '\n';
    }
    std::uniform_real_distribution<double> radius(1.0, 150.0);
    std::uniform_real_distribution<double> turn(0.0, 2.0 * std::numbers::pi);
    for (int n = 0; n < 150; ++n) {
        // Star-shaped about a centre: simple whatever the radii.
        std::vector<double> angles(static_cast<size_t>(points(random) + 1));
        for (double& a : angles)
            a = turn(random);
        // The vertices have to go round the centre in order; with unsorted angles the outline
        // would cross itself and its area would mean little.
        std::sort(angles.begin(), angles.end());
        const CGePoint centre{coord(random), coord(random)};
        CItemPline polygon;
        data << "P";
        for (double a : angles) {
            const double r = radius(random);
            const CGePoint p{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
            polygon.AddVertex(p, 0, 0.0, 0.0);
            data << ' ' << p.x << ' ' << p.y;
        }
        // The label must match the script's rounded text exactly, while the area in full precision
        // may differ by a relative 1e-9.
        data << "\nA " << MeasureNarrow(cmdAreaLabel(polygon).text) << ' ' << polygon.Area(true) << '\n';
    }
    EXPECT_EQ(testfiles::RunPython(python, kMeasureCheck, data.str()), "ok\n");
}
#endif

// Covers the small functions under the commands: number texts, label angles that are not upside
// down, and prompts built from a list of lines without a window.
TEST(CmdMeasureFigures, NumbersPromptsAndReadableAngles)
{
    struct Case {
        double value;
        int32_t decimals;
        const char16_t* text;
    };
    // Numbers are rounded to the given decimals, then trailing zeros go, but one digit stays after
    // the point. So 0.0004 at three decimals becomes 0.000 and then "0.0".
    for (const Case& c : std::vector<Case>{{12.5, 3, u"12.5"},
                                           {12.0, 3, u"12.0"},
                                           {0.0004, 3, u"0.0"},
                                           {1.23456, 3, u"1.235"},
                                           {1.234567, 5, u"1.23457"},
                                           {7.0, 5, u"7.0"}})
        EXPECT_EQ(cmdMeasureText(c.value, c.decimals), c.text) << c.value;

    const double pi = std::numbers::pi;
    struct Turn {
        double direction;
        double readable;
        bool flipped;
    };
    // Directions pointing left are turned by half a turn so the text does not stand on its head:
    // 1.25 pi becomes 0.25 pi. Straight up and straight down are left as they are, and a negative
    // direction is brought into the range from 0 to 2 pi.
    for (const Turn& t : std::vector<Turn>{{0.0, 0.0, false},
                                           {pi / 2, pi / 2, false},
                                           {pi, 0.0, true},
                                           {1.25 * pi, 0.25 * pi, true},
                                           {1.5 * pi, 1.5 * pi, false},
                                           {-0.25 * pi, 1.75 * pi, false}}) {
        // Starts as the opposite of what is expected, so a call that did not set it would fail.
        bool flipped = !t.flipped;
        EXPECT_NEAR(cmdReadableAngle(t.direction, &flipped), t.readable, 1e-12) << t.direction;
        EXPECT_EQ(flipped, t.flipped) << t.direction;
    }
    // The escapement counts tenths of a degree: pi/4 is 45 degrees, hence 450.
    EXPECT_EQ(cmdEscapement(pi / 4), 450);

    CYqList lines;
    EXPECT_EQ(cmdDistPrompt(u"D", lines), u"D");
    // The list owns the line; the plain pointer stays usable while the list lives, also after
    // another line is appended.
    CItemPline* one = lines.Append(std::make_unique<CItemPline>());
    one->AddVertex({0, 0}, 0, 0, 0);
    // A single point has no length yet, so the prompt is still the bare caption.
    EXPECT_EQ(cmdDistPrompt(u"D", lines), u"D");
    one->AddVertex({3, 0}, 0, 0, 0);
    EXPECT_EQ(cmdDistPrompt(u"D", lines), u"D = 3.0");
    // An empty line after it: the last line with two points still speaks.
    (void)lines.Append(std::make_unique<CItemPline>());
    one->AddVertex({3, 4}, 0, 0, 0);
    // The last segment is 4 and the total 3 + 4 = 7; with a single segment the total would repeat
    // it and is left out.
    EXPECT_EQ(cmdDistPrompt(u"D", lines), u"D = 4.0 (7.0)");
    // The same three points taken as a polygon form a right triangle of sides 3 and 4, area 6; the
    // empty line adds nothing.
    EXPECT_EQ(cmdAreaPrompt(u"A", lines), u"A = 6.0");
}

} // namespace
