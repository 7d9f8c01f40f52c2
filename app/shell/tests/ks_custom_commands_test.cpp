// The program's own commands against the engine: Sketch strokes driven by command events, two
// windows sketching at once, a window closed during another's sketch, events the handlers do not
// know; Explod on a line, a rectangle and a circle under the cursor, and a pick on empty space.
#include "app/shell/ks_engine_actions.h"
#include "app/shell/tests/ks_engine_fixture.h"

#include <cmath>

namespace {

struct KsXY {
    double x;
    double y;
    bool operator==(const KsXY&) const = default;
};

std::vector<KsXY> Vertices(ZVHANDLE polyline)
{
    std::vector<KsXY> points;
    for (ZVHANDLE v = zvPlineGetFirstVer(polyline); v != 0; v = zvPlineGetNextVer(polyline, v))
        points.push_back({zvPropGetFloat(v, CAD_PROP_VER_X), zvPropGetFloat(v, CAD_PROP_VER_Y)});
    return points;
}

class KsCommandsTest : public KsEngineFormTest {
protected:
    // Starts the command in the current window, as its action or a script does.
    ZVHANDLE Start(int32_t id)
    {
        const ZVHANDLE command = CommandOf(Window(), id);
        EXPECT_NE(command, 0u);
        zvWndExeCommand(Window(), id, 0);
        return command;
    }
    static void Send(ZVHANDLE window, ZVHANDLE command, int32_t id, int32_t mode, double x = 0.0, double y = 0.0)
    {
        ksDispatchCommandEvent({mode, window, command, id, x, y});
    }
    void Sketch(ZVHANDLE command, int32_t mode, double x = 0.0, double y = 0.0)
    {
        Send(Window(), command, kKsCmdSketch, mode, x, y);
    }
    // The cursor's drawing point: the commands pick there.
    KsXY Cursor() const
    {
        int32_t px = 0;
        int32_t py = 0;
        KsXY at{};
        zvWndGetCursorCoord(Window(), &px, &py, &at.x, &at.y);
        return at;
    }
};

TEST_F(KsCommandsTest, EachReleaseAddsOnePolylineOfThePressAndTheDistinctSampledPoints)
{
    struct Stroke {
        const char* name;
        std::vector<std::pair<int32_t, KsXY>> events;
        std::vector<KsXY> vertices; // empty: no polyline
    };
    const std::vector<Stroke> strokes{
        {"press and release without moving", {{CAD_CCMD_LBDOWN, {1, 2}}, {CAD_CCMD_LBUP, {1, 2}}}, {{1, 2}}},
        {"moves, one repeated",
         {{CAD_CCMD_LBDOWN, {0, 0}},
          {CAD_CCMD_MOUSEMOVE, {1, 0}},
          {CAD_CCMD_MOUSEMOVE, {1, 0}},
          {CAD_CCMD_MOUSEMOVE, {2, 1}},
          {CAD_CCMD_MOUSEMOVE, {0, 0}},
          {CAD_CCMD_LBUP, {0, 0}}},
         {{0, 0}, {1, 0}, {2, 1}, {0, 0}}},
        {"moves with the button up", {{CAD_CCMD_MOUSEMOVE, {5, 5}}, {CAD_CCMD_MOUSEMOVE, {6, 6}}}, {}},
        {"a release without a press", {{CAD_CCMD_LBUP, {3, 3}}}, {}},
    };
    const ZVHANDLE command = Start(kKsCmdSketch);
    for (const Stroke& stroke : strokes) {
        SCOPED_TRACE(stroke.name);
        const std::vector<ZVHANDLE> before = Entities(Block());
        for (const auto& [mode, at] : stroke.events)
            Sketch(command, mode, at.x, at.y);
        const std::vector<ZVHANDLE> after = Entities(Block());
        if (stroke.vertices.empty()) {
            EXPECT_EQ(after, before);
            continue;
        }
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(zvPropGetInt(after.back(), CAD_PROP_ENT_TYPE), CAD_ENT_POLYLINE);
        EXPECT_EQ(Vertices(after.back()), stroke.vertices);
        EXPECT_EQ(ksSketchState(command)->SketchPointCount, 0);
        EXPECT_FALSE(ksSketchState(command)->SketchDrawing);
    }
}

TEST_F(KsCommandsTest, TwoWindowsSketchingAtOnceKeepTheirOwnBuffersAndAClosedOneFreesOnlyItsOwn)
{
    const ZVHANDLE first = Start(kKsCmdSketch);
    const ZVHANDLE firstWindow = Window();
    const ZVHANDLE firstBlock = Block();
    form->Actions().Execute(u"acFileNew");
    form->Actions().Execute(u"acFileNew");
    const KsWindowRef closing = form->CurrentCADObject->ParentHandle;
    const ZVHANDLE third = Start(kKsCmdSketch);
    const ZVHANDLE thirdWindow = Window();
    ASSERT_NE(first, third);
    ASSERT_NE(ksSketchState(first)->SketchPtBuf, ksSketchState(third)->SketchPtBuf);
    const size_t sketches = ksSketchStateCount();
    const size_t explods = ksExplodStateCount();

    // Interleaved strokes in the first and the third window.
    Send(firstWindow, first, kKsCmdSketch, CAD_CCMD_LBDOWN, 0, 0);
    Send(thirdWindow, third, kKsCmdSketch, CAD_CCMD_LBDOWN, 100, 100);
    Send(firstWindow, first, kKsCmdSketch, CAD_CCMD_MOUSEMOVE, 1, 1);
    Send(thirdWindow, third, kKsCmdSketch, CAD_CCMD_MOUSEMOVE, 101, 101);
    Send(thirdWindow, third, kKsCmdSketch, CAD_CCMD_LBUP, 101, 101);
    const std::vector<ZVHANDLE> thirds = Entities(Block());
    ASSERT_EQ(thirds.size(), 1u);
    EXPECT_EQ(Vertices(thirds[0]), (std::vector<KsXY>{{100, 100}, {101, 101}}));

    // The third window closes while the first one sketches: only its commands' states go.
    Send(firstWindow, first, kKsCmdSketch, CAD_CCMD_MOUSEMOVE, 2, 1);
    answers.ExpectMessageBox(kKsIdNo);
    ASSERT_TRUE(form->CloseDocumentTab(closing));
    // Its sheet takes the drawing window with it, as on Windows.
    ASSERT_EQ(zvDeleteWindow(thirdWindow), 1);
    EXPECT_EQ(ksSketchState(third), nullptr);
    EXPECT_EQ(ksSketchStateCount(), sketches - 1);
    EXPECT_EQ(ksExplodStateCount(), explods - 1);
    ASSERT_NE(ksSketchState(first), nullptr);
    EXPECT_EQ(ksSketchState(first)->SketchPointCount, 3);
    // Events still naming the closed window's command change nothing.
    Send(thirdWindow, third, kKsCmdSketch, CAD_CCMD_LBUP, 5, 5);
    Send(firstWindow, first, kKsCmdSketch, CAD_CCMD_MOUSEMOVE, 3, 1);
    Send(firstWindow, first, kKsCmdSketch, CAD_CCMD_LBUP, 3, 1);
    const std::vector<ZVHANDLE> firsts = Entities(firstBlock);
    ASSERT_EQ(firsts.size(), 1u);
    EXPECT_EQ(Vertices(firsts[0]), (std::vector<KsXY>{{0, 0}, {1, 1}, {2, 1}, {3, 1}}));
}

TEST_F(KsCommandsTest, OtherModesIdentifiersAndUnknownCommandsAreIgnored)
{
    const ZVHANDLE command = Start(kKsCmdSketch);
    const size_t states = ksSketchStateCount();
    Send(Window(), command, kKsCmdSketch, 12, 1, 1);
    Send(Window(), command, kKsCmdSketch, 0, 1, 1);
    Send(Window(), command, 30003, CAD_CCMD_LBDOWN, 1, 1);
    Send(Window(), command + 1000, kKsCmdSketch, CAD_CCMD_LBDOWN, 1, 1);
    Send(Window(), command + 1000, kKsCmdSketch, CAD_CCMD_DESTROY);
    EXPECT_EQ(ksSketchState(command)->SketchPointCount, 0);
    EXPECT_EQ(ksSketchStateCount(), states);
    // A start in a window that is gone keeps what the command had.
    Send(0, command, kKsCmdSketch, CAD_CCMD_START);
    EXPECT_EQ(ksSketchState(command)->SketchWnd, Window());
    // Right button: the command is told to end; its state stays until its window goes.
    Sketch(command, CAD_CCMD_RBDOWN);
    EXPECT_NE(ksSketchState(command), nullptr);
}

// The lines Explod added for an entity: their midpoints, each checked to keep its segment's
// length.
struct KsExploded {
    std::vector<ZVHANDLE> lines;
    std::vector<KsXY> midpoints;
};

class KsExplodTest : public KsCommandsTest {
protected:
    KsExploded Pick(ZVHANDLE entity)
    {
        const ZVHANDLE command = Start(kKsCmdExplod);
        const std::vector<ZVHANDLE> before = Entities(Block());
        Send(Window(), command, kKsCmdExplod, CAD_CCMD_LBDOWN, Cursor().x, Cursor().y);
        KsExploded made;
        for (const ZVHANDLE e : Entities(Block())) {
            if (std::find(before.begin(), before.end(), e) != before.end())
                continue;
            EXPECT_EQ(zvPropGetInt(e, CAD_PROP_ENT_TYPE), CAD_ENT_LINE);
            made.lines.push_back(e);
            made.midpoints.push_back({(zvPropGetFloat(e, CAD_PROP_LINE_X0) + zvPropGetFloat(e, CAD_PROP_LINE_X1)) / 2,
                                      (zvPropGetFloat(e, CAD_PROP_LINE_Y0) + zvPropGetFloat(e, CAD_PROP_LINE_Y1)) / 2});
        }
        EXPECT_GT(zvPropGetBool(entity, CAD_PROP_ENT_DELETED), 0);
        return made;
    }
    static double Length(ZVHANDLE line)
    {
        return std::hypot(zvPropGetFloat(line, CAD_PROP_LINE_X1) - zvPropGetFloat(line, CAD_PROP_LINE_X0),
                          zvPropGetFloat(line, CAD_PROP_LINE_Y1) - zvPropGetFloat(line, CAD_PROP_LINE_Y0));
    }
};

TEST_F(KsExplodTest, ALineThroughItsCentreStaysWhereItIs)
{
    const KsXY at = Cursor();
    const ZVHANDLE line = zvBlockAddLine(Block(), at.x - 10, at.y, at.x + 10, at.y);
    const KsExploded made = Pick(line);
    ASSERT_EQ(made.lines.size(), 1u);
    EXPECT_NEAR(made.midpoints[0].x, at.x, 1e-9);
    EXPECT_NEAR(made.midpoints[0].y, at.y, 1e-9);
    EXPECT_NEAR(Length(made.lines[0]), 20.0, 1e-9);
}

TEST_F(KsExplodTest, ARectangleGivesOneLinePerSideEachMovedOutByHalfItsMidpointsDistance)
{
    const KsXY at = Cursor();
    // Its lower left corner under the cursor: centre (at + (10, 5)), 20 wide, 10 high.
    const KsXY c{at.x + 10, at.y + 5};
    const ZVHANDLE rect = zvBlockAddRect(Block(), c.x, c.y, 20, 10, 0.0, 0);
    ASSERT_NE(rect, 0u);
    const KsExploded made = Pick(rect);
    ASSERT_EQ(made.lines.size(), 4u);
    // The sides' midpoints pushed out to 1.5 times their distance from the centre.
    const std::vector<KsXY> expected{{c.x, c.y - 7.5}, {c.x + 15, c.y}, {c.x, c.y + 7.5}, {c.x - 15, c.y}};
    for (const KsXY& want : expected) {
        const bool found = std::any_of(made.midpoints.begin(), made.midpoints.end(), [&](const KsXY& m) {
            return std::abs(m.x - want.x) < 1e-6 && std::abs(m.y - want.y) < 1e-6;
        });
        EXPECT_TRUE(found) << want.x - c.x << ", " << want.y - c.y;
    }
    double lengths = 0.0;
    for (const ZVHANDLE line : made.lines)
        lengths += Length(line);
    EXPECT_NEAR(lengths, 60.0, 1e-6);
}

TEST_F(KsExplodTest, ACircleBecomesALargerBrokenRingOfShortLines)
{
    const KsXY at = Cursor();
    const double r = 10.0;
    const ZVHANDLE circle = zvBlockAddCircle(Block(), at.x + r, at.y, r, 0);
    const KsExploded made = Pick(circle);
    ASSERT_GE(made.lines.size(), 8u);
    for (size_t i = 0; i < made.lines.size(); ++i) {
        const double distance = std::hypot(made.midpoints[i].x - (at.x + r), made.midpoints[i].y - at.y);
        EXPECT_GT(distance, 1.4 * r);
        EXPECT_LE(distance, 1.5 * r + 1e-9);
        EXPECT_LT(Length(made.lines[i]), r);
    }
}

TEST_F(KsExplodTest, APickOnEmptySpaceOrOnADeletedEntityChangesNothing)
{
    const KsXY at = Cursor();
    const ZVHANDLE far = zvBlockAddLine(Block(), at.x + 1000, at.y + 1000, at.x + 1010, at.y + 1000);
    const ZVHANDLE gone = zvBlockAddLine(Block(), at.x - 5, at.y, at.x + 5, at.y);
    ASSERT_EQ(zvEntErase(gone, 1), 1);
    const ZVHANDLE command = Start(kKsCmdExplod);
    const std::vector<ZVHANDLE> before = Entities(Block());
    Send(Window(), command, kKsCmdExplod, CAD_CCMD_LBDOWN, at.x, at.y);
    EXPECT_EQ(Entities(Block()), before);
    EXPECT_EQ(zvPropGetBool(far, CAD_PROP_ENT_DELETED), 0);
    // The start hid the cross-hair, the end gave it back.
    EXPECT_GT(zvPropGetBool(command, CAD_PROP_CMD_CURSORCROSS), 0);

    // A window that went took its command's state: a late event for it does nothing.
    const ZVHANDLE window = Window();
    zvBlockAddLine(Block(), at.x - 5, at.y, at.x + 5, at.y);
    ASSERT_EQ(zvDeleteWindow(window), 1);
    EXPECT_EQ(ksExplodState(command), nullptr);
    Send(window, command, kKsCmdExplod, CAD_CCMD_LBDOWN, at.x, at.y);
    Send(window, command, kKsCmdExplod, CAD_CCMD_MOUSEMOVE, at.x, at.y);
}

} // namespace
