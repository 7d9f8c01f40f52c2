// The machine emulator on a scripted clock: head paths of a pen and of needles, two needles in
// step, paths longer than the old cut, the frames' time walk, the speed keys, start and stop, the
// refused start, the parameters dialog on the answerer; references past the cells of a walk and
// chains deeper than the walks follow.
#include "engine/annotations/ann_hatch.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/tests/db_blockref_bounds_support.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_textwin.h"
#include "engine/features/emu_heads.h"
#include "engine/features/emu_run.h"
#include "engine/features/ndl_plan.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPageUp = 0x21;

// Runs the emulator in a window over the first block of a new drawing. The needle hooks and the
// scripted answers reach beyond the fixture, so the constructor keeps what it replaces and the
// destructor puts it back; a test that left its hooks behind would change the tests after it.
class EmuRunFixture : public WindowFixture {
protected:
    EmuRunFixture()
    {
        annRegisterClasses();
        // Setting empty hooks hands back the ones in place. This comes before ndlInstallHooks, so
        // that what is kept for the destructor is the state before this fixture and not the
        // fixture's own.
        hooks = dbSetNeedleHooks({});
        io = dbSetNeedlePlanIo({});
        ndlInstallHooks();
        emuInstallRunHooks();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->SetBlock(model, false);
        // A round speed turns milliseconds into lengths easily: 250 ms at 100 units a second are
        // 25 units.
        window->emuSpeed = 100.0;
    }
    ~EmuRunFixture() override
    {
        // The window goes first, while the hooks it worked with are still installed and the
        // drawing behind its block still exists.
        window.reset();
        dbSetNeedleHooks(hooks);
        dbSetNeedlePlanIo(io);
    }
    // Valid only between a successful emuStart and emuStop; outside that emuRun is null.
    EmuRun& Run() { return *window->emuRun; }
    // The clock moves only between frames.
    void Frame(uint32_t ms)
    {
        // With a step of 0 reading the clock does not advance it, so a frame sees exactly ms more
        // than the one before, however often the code asks for the time.
        platform->tickStep = 0;
        platform->tick += ms;
        WndRecordingCanvas canvas;
        window->PaintDrawing(canvas, kWndPaintModeWindow);
        last = canvas.Of(WndCanvasOpKind::Line).size();
        // The operations are copied by value, because the pointers lead into the local canvas,
        // which ends with this call. Each frame replaces the lines of the last one.
        lines.clear();
        for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Line))
            lines.push_back(*op);
    }

    DbNeedleHooks hooks;
    DbNeedlePlanIo io;
    // Declared before the window, so it is destroyed after it.
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    CYqScriptedAnswers answers;
    // Declared after the answers it refers to, so it ends before them.
    YqAnswersScope scope{answers};
    size_t last = 0;
    std::vector<WndCanvasOp> lines;
};

TEST(EmuHeads, ElementsMeasureFromTheStartAndDotsAreNotRepeated)
{
    EmuHead head;
    emuHeadReset(head, {0, 0});
    // Distances add up along the path. From (0, 0) the raised move to (3, 4) ends at 5, and the
    // stroke to (6, 8) adds another 5 and ends at 10.
    emuHeadSegment({3, 4}, head, {6, 8});
    emuHeadDot(head, 6, 8);
    // One unit to the right of the last point, so the head needs a raised move that ends at 11;
    // the dot itself adds nothing and ends at 11 too.
    emuHeadDot(head, 7, 8);
    emuHeadClose(head);
    // Raised to (3, 4), drawn to (6, 8), the dot there left out, the dot at (7, 8), back.
    ASSERT_EQ(head.path.size(), 5u);
    EXPECT_FALSE(head.path[0].lowered);
    EXPECT_EQ(head.path[0].distance, 5.0);
    EXPECT_TRUE(head.path[1].lowered);
    EXPECT_EQ(head.path[1].distance, 10.0);
    EXPECT_FALSE(head.path[2].lowered);
    EXPECT_TRUE(head.path[3].lowered);
    EXPECT_EQ(head.path[3].distance, head.path[2].distance) << "a dot is a drawn move of length 0";
    EXPECT_FALSE(head.path[4].lowered);
    EXPECT_EQ(head.travelled, 0.0);
    bool lowered = false;
    // 7.5 lies between the ends 5 and 10, so the head is halfway along the stroke: x is 3 + 0.5 *
    // 3 = 4.5 and y is 4 + 0.5 * 4 = 6.
    head.travelled = 7.5;
    const CGePoint at = emuHeadPosition(head, lowered);
    EXPECT_TRUE(lowered);
    EXPECT_DOUBLE_EQ(at.x, 4.5);
    EXPECT_DOUBLE_EQ(at.y, 6.0);
}

TEST(EmuHeads, TwoNeedlesInStepReachEveryCornerTogether)
{
    EmuHead a;
    EmuHead b;
    emuHeadReset(a, {0, 0});
    emuHeadReset(b, {30, 0});
    // The first needle's legs are 10, 10 and 10 long, the second's 20, 10 and 20. Left alone they
    // would end at 30 and 50 and drift apart after the first corner.
    for (const CGePoint p : {CGePoint{10, 0}, CGePoint{10, 10}, CGePoint{0, 10}}) {
        a.lowered = b.lowered = true;
        emuHeadLineTo(a, p.x, p.y);
        // The second needle works a mirrored, wider path.
        emuHeadLineTo(b, 30 + 2 * p.x, p.y);
    }
    // Works on paths with the same number of elements, which the loop above gives by adding one to
    // each. Afterwards the first element of both ends at 20, the longer of 10 and 20.
    emuLockStep(a, b);
    for (size_t i = 0; i < a.path.size(); ++i)
        EXPECT_EQ(a.path[i].distance, b.path[i].distance) << i;
    EXPECT_EQ(a.path[0].distance, 20.0) << "the slower needle sets the pace";
}

TEST_F(EmuRunFixture, APenHeadWalksALineInHalfASecondAndStartsAgain)
{
    entAddLine(*model, {0, 0}, {50, 0});
    // Stops the clock before the start too, as the start may read the time that the first frame
    // counts from.
    platform->tickStep = 0;
    emuStart(*window);
    ASSERT_TRUE(window->EmulatorMode());
    ASSERT_EQ(Run().heads.size(), 1u);
    // Refers into the run, so it must not be read after emuStop.
    const EmuHead& head = Run().heads[0];
    EXPECT_FALSE(Run().needleMode);
    // A raised move of length 0 to the line's start, the line itself ending at 50, and the raised
    // way back ending at 100.
    ASSERT_EQ(head.path.size(), 3u);
    EXPECT_EQ(head.path[1].distance, 50.0);
    // Two frames of 25 units each bring the head exactly to the end of the line, where the whole
    // line counts as done and the way back has not begun.
    Frame(250);
    Frame(250);
    bool lowered = false;
    const CGePoint at = emuHeadPosition(head, lowered);
    EXPECT_DOUBLE_EQ(at.x, 50.0);
    EXPECT_EQ(head.travelled, 50.0);
    // Done black at least three pixels wide, nothing grey left on the line.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().colour, 0u);
    EXPECT_GE(lines.front().width, 3);
    // The way back and beyond: the animation starts again.
    Frame(600);
    EXPECT_EQ(head.travelled, 0.0);
    emuStop(*window);
    EXPECT_FALSE(window->EmulatorMode());
    EXPECT_EQ(window->emuRun, nullptr);
}

TEST_F(EmuRunFixture, ThePenDrawsWithTheEffectiveLineweight)
{
    ZvDbLayer* layer = drw.Layers().CurrentLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->SetLineweight(30));
    struct Case {
        const char* what;
        int32_t lineweight;
        double width;
    };
    // The pen's width is the lineweight divided by 1000: 50 gives 0.05, and by layer the 30 set
    // above gives 0.03. A line outside a reference has no block to take a weight from and gets
    // width 0.
    const Case cases[] = {
        {"its own", 50, 0.05},
        {"by layer", kEmuLwByLayer, 0.03},
        {"the drawing's default", kEmuLwDefault, drw.LwDefault() / 1000.0},
        {"by block, outside a reference", -2, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs the block to itself, since the loop below checks every drawn element of
        // the one head.
        model->ClearEntities();
        ZvDbLine* line = entAddLine(*model, {0, 0}, {10, 0});
        line->StoreLineweight(c.lineweight);
        EmuRun run;
        // Builds the paths straight from the block, without starting the window's emulator or
        // using its clock.
        emuBuildHeads(*model, {0, 0}, run);
        ASSERT_EQ(run.heads.size(), 1u);
        // Without this flag a path of raised moves only would pass, as no width would be compared
        // at all.
        bool drawn = false;
        for (const EmuElement& e : run.heads[0].path)
            if (e.lowered) {
                EXPECT_DOUBLE_EQ(e.width, c.width);
                drawn = true;
            }
        EXPECT_TRUE(drawn);
    }
}

TEST_F(EmuRunFixture, ScreenTextsAreLeftOutAndLineFillingsAreDrawnInsideTheirOutline)
{
    // Texts and window texts of a negative height are that many pixels high on any scale: a pen
    // leaves them out. Those of 2 units are drawn.
    struct TextCase {
        uint16_t type;
        double height;
        bool screen;
    };
    const TextCase texts[] = {
        {kEntTypeText, -12.0, true},
        {kEntTypeText, 2.0, false},
        {kEntTypeTextWin, -12.0, true},
        {kEntTypeTextWin, 2.0, false},
    };
    for (const TextCase& c : texts) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.height);
        model->ClearEntities();
        ZvDbEntity* text = model->NewEntity(c.type, true);
        ASSERT_NE(text, nullptr);
        if (auto* plain = dynamic_cast<ZvDbText*>(text))
            ASSERT_TRUE(plain->SetHeight(c.height));
        else if (auto* framed = dynamic_cast<ZvDbTextWin*>(text))
            ASSERT_TRUE(framed->SetHeight(c.height));
        else
            FAIL() << "no text";
        EXPECT_EQ(emuIsScreenText(*text), c.screen);
        // The path is examined only for screen texts, where every element has to be raised; for
        // the others the answer of emuIsScreenText is enough here.
        if (c.screen) {
            EmuRun run;
            emuBuildHeads(*model, {0, 0}, run);
            for (const EmuElement& e : run.heads[0].path)
                EXPECT_FALSE(e.lowered);
        }
    }
    EXPECT_FALSE(emuIsScreenText(*entAddLine(*model, {0, 0}, {1, 0})));

    // A closed 10 x 10 square filled with horizontal lines 2 apart: the outline, then the lines
    // across it, each inside the square.
    model->ClearEntities();
    ZvDbFilling* lined = drw.Fillings().Add(u"", kFillLines);
    ASSERT_NE(lined, nullptr);
    ASSERT_TRUE(lined->SetLine(0, 2.0, 0.0, 0.0));
    // The filling's angle is taken as it stands and not relative to the outline, so the lines stay
    // horizontal and the test on equal y below can find them.
    lined->relativeAngle = false;
    ZvDbPolyline* square = entAddPolyline(*model, 0, true, nullptr);
    for (const CGePoint pt : {CGePoint{0, 0}, CGePoint{10, 0}, CGePoint{10, 10}, CGePoint{0, 10}})
        square->AddVertex(pt, 0.0, 0.0, 0.0);
    ASSERT_TRUE(square->SetFilling(lined));
    square->Update();
    EmuRun run;
    // The head starts outside the square, so it has to travel raised to reach it.
    emuBuildHeads(*model, {-5, -5}, run);
    std::vector<double> across;
    const std::vector<EmuElement>& path = run.heads[0].path;
    for (size_t i = 1; i < path.size(); ++i) {
        const CGePoint& a = path[i - 1].point;
        const CGePoint& b = path[i].point;
        // Keeps drawn moves that are level and 10 long, the full width of the square. The bottom
        // and top edges match as well and are dropped by their y further down.
        if (!path[i].lowered || std::abs(a.y - b.y) > 1e-9 || std::abs(std::abs(a.x - b.x) - 10.0) > 1e-6)
            continue;
        across.push_back(a.y);
    }
    // Beside the square's bottom and top edges, the lines 2 apart between them.
    std::erase_if(across, [](double y) { return y < 0.01 || y > 9.99; });
    // Sorting comes before unique, which compares neighbours only. Lines closer than 1e-6 count as
    // one, so a line drawn twice does not show up as a spacing of 0.
    std::sort(across.begin(), across.end());
    across.erase(std::unique(across.begin(), across.end(), [](double p, double q) { return std::abs(p - q) < 1e-6; }),
                 across.end());
    // Ten units of height at a spacing of 2 leave four lines inside when two fall on the edges,
    // such as 2, 4, 6 and 8, and five otherwise. The check also keeps the loop below from passing
    // on an empty list.
    ASSERT_GE(across.size(), 4u);
    for (size_t i = 1; i < across.size(); ++i)
        EXPECT_NEAR(across[i] - across[i - 1], 2.0, 1e-6) << i;

    // A brush pattern of vertical lines: thin, 8 pixels apart at the window's scale, and none
    // without a window to measure pixels by.
    ZvDbFilling* brush = drw.Fillings().Add(u"", kFillVertical);
    ASSERT_NE(brush, nullptr);
    ASSERT_TRUE(square->SetFilling(brush));
    // 8 pixels of 0.25 units are 2 units, the spacing expected below. A pixel size of 0 stands for
    // no window, and the brush then gives no lines.
    for (const double pixelSize : {0.0, 0.25}) {
        SCOPED_TRACE(pixelSize);
        EmuRun brushed;
        brushed.pixelSize = pixelSize;
        emuBuildHeads(*model, {-5, -5}, brushed);
        std::vector<double> down;
        const std::vector<EmuElement>& walked = brushed.heads[0].path;
        for (size_t i = 1; i < walked.size(); ++i) {
            const CGePoint& a = walked[i - 1].point;
            const CGePoint& b = walked[i].point;
            // The limits on x leave out the square's own left and right sides, which are vertical
            // too.
            if (walked[i].lowered && std::abs(a.x - b.x) < 1e-9 && a.x > 0.01 && a.x < 9.99) {
                EXPECT_EQ(walked[i].width, 0.0);
                down.push_back(a.x);
            }
        }
        std::sort(down.begin(), down.end());
        if (pixelSize == 0.0) {
            EXPECT_TRUE(down.empty());
            continue;
        }
        ASSERT_GE(down.size(), 4u);
        // Equal values are not merged here, so a brush line drawn twice would fail with a distance
        // of 0.
        for (size_t i = 1; i < down.size(); ++i)
            EXPECT_NEAR(down[i] - down[i - 1], 2.0, 1e-6) << i;
    }
}

TEST_F(EmuRunFixture, AHatchGivesOnlyTheDashesTheWindowShows)
{
    ZvDbHatch* hatch = annNewHatch(*model);
    ASSERT_NE(hatch, nullptr);
    hatch->SetPatternText(u"0, 0,0, 0,1, 1,-0.5");
    // The boundary is given in a fixed order: start, the corners of the loop, end of the loop,
    // end. Update follows once it is complete.
    hatch->BoundStart();
    for (const CGePoint& p : {CGePoint{0, 0}, CGePoint{20, 0}, CGePoint{20, 20}, CGePoint{0, 20}})
        hatch->BoundPoint(p);
    hatch->BoundEndLoop();
    hatch->BoundEnd();
    hatch->Update();
    // Collects the drawn moves for a given visible rectangle. An element holds only its end point,
    // so a move runs from the point of the element before it, which is why the loop starts at 1.
    const auto drawnMoves = [&](const CGeRect& visible) {
        EmuRun run;
        run.visible = visible;
        emuBuildHeads(*model, {0, 0}, run);
        std::vector<std::pair<CGePoint, CGePoint>> moves;
        const std::vector<EmuElement>& path = run.heads[0].path;
        for (size_t i = 1; i < path.size(); ++i)
            if (path[i].lowered)
                moves.emplace_back(path[i - 1].point, path[i].point);
        return moves;
    };
    const auto all = drawnMoves({-1e9, -1e9, 1e9, 1e9});
    const auto lowerLeft = drawnMoves({-5, -5, 5, 5});
    ASSERT_FALSE(lowerLeft.empty());
    // The small rectangle reaches only the corner from 0 to 5, a sixteenth of the hatch's area.
    // Were the visible rectangle ignored, both lists would be equally long.
    EXPECT_LT(lowerLeft.size(), all.size() / 2);
    // One end within the rectangle's upper and right limits is enough: a dash from 4.5 to 5.5
    // crosses the edge and is rightly kept whole.
    for (const auto& [a, b] : lowerLeft)
        EXPECT_TRUE(std::min(a.y, b.y) <= 5.0 && std::min(a.x, b.x) <= 5.0) << a.x << ", " << a.y;
}

TEST_F(EmuRunFixture, AFrameSplitsTheElementAtTheHead)
{
    entAddLine(*model, {0, 0}, {50, 0});
    // Set before the start and left alone, so that the frame and DrwToPixel below use the same
    // scale.
    window->ZoomRect({-10, -10, 60, 10}, false);
    platform->tickStep = 0;
    emuStart(*window);
    // 25 units in, half of the line. The element under the head is painted as two lines that meet
    // at the head's pixel: black ends there and grey begins there.
    Frame(250);
    const WndPixel mid = window->DrwToPixel({25, 0});
    bool black = false;
    bool grey = false;
    for (const WndCanvasOp& op : lines) {
        black = black || (op.colour == 0 && op.b.x == mid.x);
        grey = grey || (op.colour == kEmuTodoColour && op.a.x == mid.x);
    }
    EXPECT_TRUE(black);
    EXPECT_TRUE(grey);
}

TEST_F(EmuRunFixture, StartingTwiceKeepsTheFirstAndStoppingWhenOffDoesNothing)
{
    // No run exists yet, so this has to do nothing and must not touch the null emuRun.
    emuStop(*window);
    EXPECT_FALSE(window->EmulatorMode());
    entAddLine(*model, {0, 0}, {50, 0});
    emuStart(*window);
    const EmuRun* first = window->emuRun.get();
    // A second line makes the drawing differ from the one the first run was built from; a second
    // start that rebuilt the run would have something new to pick up.
    entAddLine(*model, {0, 10}, {50, 10});
    emuStart(*window);
    EXPECT_EQ(window->emuRun.get(), first);
    // Selecting is off while the emulator runs and comes back once it stops.
    EXPECT_FALSE(window->SelectEnabled());
    emuStop(*window);
    EXPECT_TRUE(window->SelectEnabled());
}

TEST_F(EmuRunFixture, PageUpAndDownChangeTheSpeed)
{
    entAddLine(*model, {0, 0}, {50, 0});
    emuStart(*window);
    // Each key multiplies the speed by 4/3: 100, 133.33, 177.78, 237.037.
    for (int i = 0; i < 3; ++i)
        window->OnKeyDown(kPageUp, 0, false, false);
    EXPECT_NEAR(window->emuSpeed, 237.037, 0.001);
}

TEST_F(EmuRunFixture, EveryNeedleHasAHeadAtItsOffset)
{
    // Two bars 20 apart with two needles each, 10 apart, make four heads, bar by bar: head 2 is
    // bar 1 needle 0 and head 3 is bar 1 needle 1.
    ASSERT_TRUE(ndlDefinePlan(ndlPlanOf(drw), 2, 2, 0, 0, 20.0, 10.0));
    ZvDbLine* line = entAddLine(*model, {5, 5}, {15, 5});
    line->InitNeedleData(true);
    // Switches off one needle only, after InitNeedleData has created the data with every needle
    // on.
    line->SetNeedleState(1, 1, 0);
    emuStart(*window);
    ASSERT_EQ(Run().heads.size(), 4u);
    EXPECT_TRUE(Run().needleMode);
    const EmuHead& moved = Run().heads[3];
    // The line starts at (5, 5); one needle further adds 10 to x and one bar further adds 20 to y,
    // giving (15, 25).
    EXPECT_EQ(moved.start.x, 15.0);
    EXPECT_EQ(moved.start.y, 25.0);
    EXPECT_TRUE(moved.lastOfBar);
    EXPECT_TRUE(Run().heads[0].master);
    // The inactive needle runs its path raised.
    for (const EmuElement& e : moved.path)
        EXPECT_FALSE(e.lowered);
    bool drawn = false;
    // The neighbour on the same bar still draws, so the state belongs to the single needle and not
    // to its bar.
    for (const EmuElement& e : Run().heads[2].path)
        drawn = drawn || e.lowered;
    EXPECT_TRUE(drawn);
}

TEST_F(EmuRunFixture, ABlockReferenceRunsEveryCellAndTheReferencesInsideWithItsOwnNeedles)
{
    // One bar with two needles 10 apart, so the second head draws the same strokes 10 further
    // right.
    ASSERT_TRUE(ndlDefinePlan(ndlPlanOf(drw), 1, 2, 0, 0, 0.0, 10.0));
    ZvDbBlock* leaf = drw.Blocks().AddBlock(u"leaf");
    ZvDbBlock* part = drw.Blocks().AddBlock(u"part");
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(part, nullptr);
    entAddLine(*leaf, {0, 0}, {1, 0});
    // A block's extents are brought up to date before a reference to it is placed and updated; the
    // same holds for the part below.
    leaf->UpdateExtents(nullptr);
    // The part's own needle data would keep the second needle up; the reference's counts.
    ZvDbLine* own = entAddLine(*part, {0, 0}, {1, 0});
    own->InitNeedleData(true);
    own->SetNeedleState(0, 1, 0);
    // Turned by a quarter and moved to (0, 2), the leaf's line from (0, 0) to (1, 0) runs from (0,
    // 2) to (0, 3) in the part. The outer reference at (10, 20) takes it to (10, 22) and (10, 23).
    ZvDbBlockRef* nested = part->AddBlockRefUniform(leaf, {0, 2}, 1.0, std::numbers::pi / 2.0);
    ASSERT_NE(nested, nullptr);
    nested->Update();
    part->UpdateExtents(nullptr);
    ZvDbBlockRef* ref = model->AddBlockRefUniform(part, {10, 20}, 1.0, 0.0);
    ASSERT_NE(ref, nullptr);
    // Two columns 5 apart: the second cell repeats the first with x raised by 5, from 10 to 15.
    ref->SetArrayColumns(2);
    ref->SetArrayColDist(5.0);
    ref->Update();
    ref->InitNeedleData(true);
    emuStart(*window);
    ASSERT_TRUE(window->EmulatorMode());
    ASSERT_EQ(Run().heads.size(), 2u);
    for (size_t h = 0; h < 2; ++h) {
        SCOPED_TRACE(h);
        const double dx = 10.0 * static_cast<double>(h);
        // The drawn strokes of the head, rounded to thousandths.
        std::vector<std::array<double, 4>> drawn;
        // A turn by pi / 2 in floating point leaves tiny remainders where 0 is meant. Rounding
        // removes them, so the strokes can be compared with ==.
        const auto round = [](double v) { return std::round(v * 1000.0) / 1000.0; };
        const std::vector<EmuElement>& path = Run().heads[h].path;
        for (size_t i = 1; i < path.size(); ++i)
            if (path[i].lowered)
                drawn.push_back({round(path[i - 1].point.x), round(path[i - 1].point.y), round(path[i].point.x),
                                 round(path[i].point.y)});
        const std::vector<std::array<double, 4>> expected = {
            {10 + dx, 20, 11 + dx, 20}, {10 + dx, 22, 10 + dx, 23}, {15 + dx, 20, 16 + dx, 20}, {15 + dx, 22, 15 + dx, 23}};
        // Comparing whole lists checks the order too: cell by cell, and within a cell the part's
        // own line before the nested reference.
        EXPECT_EQ(drawn, expected);
    }
}

TEST_F(EmuRunFixture, ATwoNeedleMachineRunsInStepAndAnOverlapRefusesTheStart)
{
    ZvNeedlePlan& plan = ndlPlanOf(drw);
    ASSERT_TRUE(ndlDefinePlan(plan, 1, 2, 0, 0, 0.0, 30.0));
    plan.bars[0].needles[1].mirror = true;
    // Runs after the mirror flag is set, so that what it derives from the plan takes the flag into
    // account.
    ndlDeriveTwoNeedle(plan);
    ZvDbPolyline* p = entAddPolyline(*model, 0, true, nullptr);
    for (const CGePoint pt : {CGePoint{0, 0}, CGePoint{10, 0}, CGePoint{10, 10}})
        p->AddVertex(pt, 0.0, 0.0, 0.0);
    p->Update();
    p->InitNeedleData(true);
    p->SetNeedleState(0, 1, 2);
    emuStart(*window);
    ASSERT_TRUE(window->EmulatorMode());
    const EmuHead& a = Run().heads[0];
    const EmuHead& b = Run().heads[1];
    // The sizes have to match before the loop indexes both paths with the same i.
    ASSERT_EQ(a.path.size(), b.path.size());
    for (size_t i = 0; i < a.path.size(); ++i)
        EXPECT_EQ(a.path[i].distance, b.path[i].distance);
    // Ends the first run, because a start while one is running keeps it and would not examine the
    // changed needle data. The references a and b are not used after this.
    emuStop(*window);

    // The second needle 0.5 from the first, closer than the minimal distance 1.0.
    std::array<uint8_t, 12> item{};
    // The item is read first, so the bytes not set below keep their values.
    ASSERT_TRUE(p->GetNeedleItem(0, 1, item));
    const float close = 0.5f;
    // The distance is a float in the first four bytes. memcpy puts it there without needing the
    // byte array to be aligned for a float.
    std::memcpy(item.data(), &close, sizeof close);
    item[8] = 1;
    p->SetNeedleItem(0, 1, item);
    // The answer is queued before the start, which asks within the call.
    answers.ExpectMessageBox(kIdOk);
    emuStart(*window);
    EXPECT_FALSE(window->EmulatorMode());
    EXPECT_EQ(answers.Questions().back().text, yqLangText(u"NDL_ERR_DIST"));
}

TEST_F(EmuRunFixture, PathsGrowBeyondTheOldCut)
{
    ZvDbPolyline* p = entAddPolyline(*model, 0, false, nullptr);
    // y goes 0, 1, 0, 1, so no three neighbouring vertices lie on one straight line and each needs
    // an element of its own.
    for (int i = 0; i < 160000; ++i)
        p->AddVertex({static_cast<double>(i), static_cast<double>(i % 2)}, 0.0, 0.0, 0.0);
    p->Update();
    emuStart(*window);
    ASSERT_EQ(Run().heads.size(), 1u);
    EXPECT_GT(Run().heads[0].path.size(), 160000u);
    const std::vector<EmuElement>& path = Run().heads[0].path;
    // The last element is the raised way back, so the last vertex is the one before it, at x =
    // 160000 - 1.
    EXPECT_EQ(path[path.size() - 2].point.x, 159999.0) << "the last vertex is reached before the way back";
}

TEST_F(EmuRunFixture, TheParametersDialogTakesXAndYAndOnlyASpeedInItsRange)
{
    entAddLine(*model, {3, 4}, {50, 0});
    struct Case {
        double speed;
        double kept;
    };
    // 0 and 1000 lie outside the range and leave the speed at 100, while 250 is taken. In all
    // three cases x and y are stored and the call returns true, so a bad speed does not reject the
    // rest.
    for (const Case c : {Case{0.0, 100.0}, Case{1000.0, 100.0}, Case{250.0, 250.0}}) {
        // Set afresh each time, so that a kept speed is 100 and not the result of the case before.
        window->emuSpeed = 100.0;
        EmuParams seen;
        // Plays the user: it first copies what the dialog would show and then writes what is
        // typed. The first point offered is the start of the drawing's line, (3, 4).
        answers.ExpectDialog(kIdOk, [&](void* data) {
            auto* params = static_cast<EmuParams*>(data);
            seen = *params;
            params->x = 7.0;
            params->y = -2.0;
            params->speed = c.speed;
        });
        EXPECT_TRUE(emuDlgParams(*window));
        EXPECT_TRUE(seen.hasFirst);
        EXPECT_EQ(seen.first.x, 3.0);
        EXPECT_EQ(window->emuSpeed, c.kept);
        EXPECT_EQ(drw.jumpLineBaseX, 7.0);
        EXPECT_EQ(drw.jumpLineBaseY, -2.0);
    }
    // Cancel changes nothing; with a plan CAD_EMUL_PARAMS asks nothing.
    answers.ExpectDialog(0, [](void* data) { static_cast<EmuParams*>(data)->x = 99.0; });
    EXPECT_FALSE(emuDlgParams(*window));
    EXPECT_EQ(drw.jumpLineBaseX, 7.0);
    ASSERT_TRUE(ndlDefinePlan(ndlPlanOf(drw), 1, 2, 0, 0, 0.0, 5.0));
    // No answer is queued for the next call; an unchanged number of questions shows that it did
    // not ask.
    const size_t asked = answers.Questions().size();
    emuDlgParamsIfNoPlan(*window);
    EXPECT_EQ(answers.Questions().size(), asked);
}

} // namespace

namespace {

// Each head's path as points, drawn flags and distances, for comparing two runs.
std::vector<std::vector<std::array<double, 4>>> EmuRunTestPaths(const EmuRun& run)
{
    std::vector<std::vector<std::array<double, 4>>> paths;
    for (const EmuHead& head : run.heads) {
        auto& path = paths.emplace_back();
        // The flag is stored as 1.0 or 0.0 so that an element fits an array of doubles, which ==
        // compares member by member.
        for (const EmuElement& e : head.path)
            path.push_back({e.point.x, e.point.y, e.lowered ? 1.0 : 0.0, e.distance});
    }
    return paths;
}

} // namespace

TEST_F(EmuRunFixture, AReferencePastTheCellsOfAWalkRunsNothingOfItAndMarksTheRunCut)
{
    ZvDbLine* first = entAddLine(*model, {0, 0}, {10, 0});
    ZvDbBlockRef* arrays = dbTestAddArraysPastTheCells(*model, [](ZvDbBlock& b) { entAddLine(b, {0, 5}, {3, 5}); });
    ASSERT_NE(arrays, nullptr);
    ZvDbLine* second = entAddLine(*model, {20, 0}, {30, 0});
    // The pen comes first, because a plan once defined stays in the drawing and later builds give
    // needle heads.
    for (const bool needles : {false, true}) {
        SCOPED_TRACE(needles ? "needle heads" : "pen head");
        if (needles) {
            ASSERT_TRUE(ndlDefinePlan(ndlPlanOf(drw), 1, 2, 0, 0, 0.0, 10.0));
            for (ZvDbEntity* e : {static_cast<ZvDbEntity*>(first), static_cast<ZvDbEntity*>(arrays),
                                  static_cast<ZvDbEntity*>(second)})
                e->InitNeedleData(true);
        }
        // The pass before left the reference deleted, so it is brought back first.
        arrays->SetDeleted(false);
        EmuRun cut;
        emuBuildHeads(*model, {0, 0}, cut);
        EXPECT_TRUE(cut.cut);
        // The paths are those of the drawing without the reference, as the window paints it.
        arrays->SetDeleted(true);
        EmuRun without;
        emuBuildHeads(*model, {0, 0}, without);
        EXPECT_FALSE(without.cut);
        // Exact equality is meant: the reference is left out as a whole, with no cells drawn up to
        // the limit, no raised moves towards it and no shift in the distances of the second line.
        EXPECT_EQ(EmuRunTestPaths(cut), EmuRunTestPaths(without));
        ASSERT_FALSE(without.heads.empty());
        // Guards against two equally empty paths. The two lines alone need a raised move and a
        // stroke each, which makes 4.
        EXPECT_GE(without.heads[0].path.size(), 4u);
    }
}

TEST_F(EmuRunFixture, AChainDeeperThanTheBoundRunsItsLevelsDownToTheBound)
{
    // Each level draws one line at a height of its own, level 3 at y = 6, so the heights found in
    // the path tell which levels were walked.
    ASSERT_NE(dbTestAddChainPastTheBound(*model, [](ZvDbBlock& b, int32_t level) {
                  entAddLine(b, {0, 2.0 * level}, {1, 2.0 * level});
              }), nullptr);
    EmuRun run;
    emuBuildHeads(*model, {0, 0}, run);
    // Stopping at the nesting bound does not mark the run cut, unlike running past the cells
    // above.
    EXPECT_FALSE(run.cut);
    ASSERT_EQ(run.heads.size(), 1u);
    std::vector<double> drawnAt;
    const std::vector<EmuElement>& path = run.heads[0].path;
    // Each level's line ends at x = 1, so this picks one point a level, in the order of the walk.
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i].lowered && path[i].point.x == 1.0)
            drawnAt.push_back(path[i].point.y);
    std::vector<double> expected;
    // Levels 0 up to the bound less one, outermost first: 0, 2, 4 and so on. Deeper levels leave
    // no stroke.
    for (int32_t i = 0; i < kBlockRefNestingMax; ++i)
        expected.push_back(2.0 * i);
    EXPECT_EQ(drawnAt, expected);
}
