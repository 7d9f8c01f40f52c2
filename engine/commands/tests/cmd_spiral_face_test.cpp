// SPIRAL, ARROW and FACE through the window's command loop over the scripted pump: the spiral's
// defaults and its radii picked with and without Shift, the Parameters dialog through the seam,
// arrows with their tip and last direction, faces of three and four corners and the mode menu;
// each entity reported once and nothing hidden left behind.
#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_draw_spiral.h"
#include "engine/commands/tests/cmd_draw_test_support.h"
#include "engine/database/db_event.h"
#include "engine/entities/ent_arrow.h"
#include "engine/entities/ent_face.h"
#include "engine/entities/ent_spiral.h"
#include "engine/window/wnd_msg_input.h"
#include "include/zorvik.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Drives the spiral, arrow and face commands from queued input and checks what they leave in the
// model. A test queues clicks and other actions in order; nothing happens until Run starts the
// command, whose loop then works through the queue. Results are read afterwards from the drawing,
// the window and the recorded add events, and a run must leave neither a hidden preview entity nor
// a quiet model behind.
class CmdSpiralFace : public CmdDrawFixture {
protected:
    // Drops hidden and deleted entities and keeps the order of Entities(). Tests that index the
    // result, such as spirals[1], rely on that being the order of creation.
    template <class T> std::vector<T*> Shown() const
    {
        std::vector<T*> out;
        for (ZvDbEntity* e : Entities())
            if (auto* t = dynamic_cast<T*>(e); t && !e->IsHidden() && !e->IsDeleted())
                out.push_back(t);
        return out;
    }
    // Walks Entities() directly, because Shown would filter out the very hidden entities this
    // looks for. The model's quiet flag must be off again as well.
    void ExpectNoPreviewLeft() const
    {
        for (const ZvDbEntity* e : Entities())
            EXPECT_FALSE(e->IsHidden());
        EXPECT_FALSE(model->quiet);
    }
    static void ExpectAt(const CGePoint& got, const CGePoint& want)
    {
        EXPECT_NEAR(got.x, want.x, kDrawTol);
        EXPECT_NEAR(got.y, want.y, kDrawTol);
    }
    std::u16string promptSeen;
    // Queues a read of the prompt at this place in the script. Queue it before the first click, so
    // the text is taken while the command still waits for its first pick.
    void PromptThen()
    {
        pump->Then([this] { promptSeen = window->Prompt().data(); });
    }
};

TEST_F(CmdSpiralFace, SpiralsFromTheDefaultsAndPickedRadii)
{
    struct Case {
        const char* name;
        bool pickRadius;
        double defaultRadius;
        // The second pick and its keys; none when the radius is not picked.
        std::optional<CGePoint> second;
        uint32_t keys;
        double radius;
        double ratio;
    };
    // Picks are measured from the centre (50, 50). A plain pick at (60, 50) is 10 away: radius 10,
    // ratio 1. With Shift or Ctrl the two offsets count separately: (60, 55) gives 10 across and 5
    // up, a ratio of 5 / 10 = 0.5, and (45, 30) gives 5 and 20, a ratio of 4. A default of -2
    // falls back to 1.
    const std::vector<Case> cases{
        {"default radius", false, 7.5, std::nullopt, 0, 7.5, 1.0},
        {"default radius not above 0", false, -2.0, std::nullopt, 0, 1.0, 1.0},
        {"radius picked", true, 7.5, CGePoint{60, 50}, 0, 10.0, 1.0},
        {"two radii with Shift", true, 7.5, CGePoint{60, 55}, kWndMkShift, 10.0, 0.5},
        {"two radii with Ctrl", true, 7.5, CGePoint{45, 30}, kWndMkControl, 5.0, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->ClearEntities();
        drw.settings.pickSpiralRadius = c.pickRadius;
        drw.settings.spiralRadius = c.defaultRadius;
        drw.settings.spiralTurns = 4.5;
        drw.settings.spiralClockwise = true;
        drw.settings.spiralClosed = false;
        Listen(kEventAddEntity);
        // Add events are counted as a difference, so those of earlier cases do not matter. One
        // event per spiral shows that the preview was not reported on its own.
        const size_t seenBefore = Seen().size();
        ClickThen({50, 50});
        if (c.second)
            ClickThen(*c.second, c.keys);
        ASSERT_TRUE(Run(CAD_CMD_SPIRAL, 0));
        const std::vector<ZvDbSpiral*> spirals = Shown<ZvDbSpiral>();
        ASSERT_EQ(spirals.size(), 1u);
        const ZvDbSpiral& s = *spirals[0];
        ExpectAt(s.Center(), {50, 50});
        EXPECT_NEAR(s.Radius(), c.radius, kDrawTol);
        EXPECT_NEAR(s.Ratio(), c.ratio, kDrawTol);
        EXPECT_DOUBLE_EQ(s.Turns(), 4.5);
        EXPECT_TRUE(s.IsClockwise());
        EXPECT_FALSE(s.IsSpiralClosed());
        EXPECT_EQ(Seen().size() - seenBefore, 1u);
        ExpectNoPreviewLeft();
    }
}

// The plain clicks back on the centre are 0 away and add nothing either, so the first spiral comes
// from (50, 62), 12 above the centre. Once the dialog has turned radius picking off, the click at
// (20, 20) alone makes a spiral of radius 3.
TEST_F(CmdSpiralFace, SpiralIgnoresPicksLevelWithTheCentreAndTakesTheDialog)
{
    drw.settings.pickSpiralRadius = true;
    // Shift with the cursor level with the centre: nothing, the step stays; then a real pick.
    ClickThen({50, 50});
    ClickThen({60, 50}, kWndMkShift);
    ClickThen({50, 50});
    ClickThen({50, 60}, kWndMkShift);
    ClickThen({50, 50});
    ClickThen({50, 62});
    // The Parameters dialog: 9 turns, counter-clockwise, the radius no longer picked.
    std::vector<CmdSpiralParams> asked;
    // Copies the parameters before changing them, so asked[0] shows what the command offered,
    // while the edited record goes back to the command with kIdOk.
    wndDialogs().Register<CmdSpiralParams>(kCmdSpiralDialog, [&asked](CBaseWnd&, CmdSpiralParams& p) {
        asked.push_back(p);
        p.turns = 9.0;
        p.clockwise = false;
        p.pickRadius = false;
        p.radius = 3.0;
        return kIdOk;
    });
    pump->Then([this] { answers.ExpectPopupMenu(kSpiralMenuParams); });
    RightClickThen({90, 90});
    ClickThen({90, 90});
    ClickThen({20, 20});
    ASSERT_TRUE(Run(CAD_CMD_SPIRAL, 0));
    const std::vector<ZvDbSpiral*> spirals = Shown<ZvDbSpiral>();
    ASSERT_EQ(spirals.size(), 2u);
    EXPECT_NEAR(spirals[0]->Radius(), 12.0, kDrawTol);
    EXPECT_NEAR(spirals[0]->Ratio(), 1.0, kDrawTol);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].pickRadius);
    ExpectAt(spirals[1]->Center(), {20, 20});
    EXPECT_NEAR(spirals[1]->Radius(), 3.0, kDrawTol);
    EXPECT_DOUBLE_EQ(spirals[1]->Turns(), 9.0);
    EXPECT_FALSE(spirals[1]->IsClockwise());
    EXPECT_FALSE(drw.settings.pickSpiralRadius);
    EXPECT_DOUBLE_EQ(drw.settings.spiralTurns, 9.0);
    ASSERT_FALSE(answers.Questions().empty());
    const std::vector<YqMenuItem>& items = answers.Questions().front().items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].command, kCmdMenuResume);
    EXPECT_EQ(items[1].command, kCmdMenuExit);
    EXPECT_EQ(items[3].command, kSpiralMenuParams);
    ExpectNoPreviewLeft();
}

// Four clicks make two separate arrows; the second does not start at the first one's tip. It runs
// from (50, 20) straight up to (50, 60), so the window is left with that point and an angle of pi
// / 2.
TEST_F(CmdSpiralFace, ArrowsRunFromStartToTipAndLeaveTheirDirection)
{
    Listen(kEventAddEntity);
    PromptThen();
    ClickThen({10, 10});
    ClickThen({40, 40});
    ClickThen({50, 20});
    ClickThen({50, 60});
    ASSERT_TRUE(Run(CAD_CMD_ARROW, 0));
    EXPECT_EQ(promptSeen, u" Arrow ");
    const std::vector<ZvDbArrow*> arrows = Shown<ZvDbArrow>();
    ASSERT_EQ(arrows.size(), 2u);
    ExpectAt(arrows[0]->StartPoint(), {10, 10});
    ExpectAt(arrows[0]->EndPoint(), {40, 40});
    ExpectAt(arrows[1]->StartPoint(), {50, 20});
    ExpectAt(arrows[1]->EndPoint(), {50, 60});
    EXPECT_EQ(Seen().size(), 2u);
    ExpectAt(window->arcStartPoint, {50, 60});
    EXPECT_NEAR(window->arcStartAngle, std::numbers::pi / 2, 1e-12);
    ExpectNoPreviewLeft();
    // One undo takes back the last arrow.
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(Shown<ZvDbArrow>().size(), 1u);
}

TEST_F(CmdSpiralFace, FacesOfThreeAndFourCornersAtElevationZero)
{
    struct Case {
        const char* name;
        int32_t param;
        std::vector<CGePoint> picks;
        const char16_t* prompt;
        std::array<CGePoint, 4> corners;
    };
    // A three-corner face still fills four corners by repeating the third, here (20, 30). The last
    // case passes 0, which keeps the mode of the run before it, so it must stay after the
    // four-corner case.
    const std::vector<Case> cases{
        {"three corners", 1, {{10, 10}, {30, 10}, {20, 30}}, u" 3D Face (3 Points) ",
         {CGePoint{10, 10}, {30, 10}, {20, 30}, {20, 30}}},
        {"four corners", 2, {{10, 10}, {30, 10}, {30, 30}, {10, 30}}, u" 3D Face (4 Points) ",
         {CGePoint{10, 10}, {30, 10}, {30, 30}, {10, 30}}},
        {"mode kept", 0, {{50, 50}, {70, 50}, {70, 70}, {50, 70}}, u" 3D Face (4 Points) ",
         {CGePoint{50, 50}, {70, 50}, {70, 70}, {50, 70}}},
    };
    Listen(kEventAddEntity);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Shown<ZvDbFace>().size();
        const size_t seenBefore = Seen().size();
        PromptThen();
        for (const CGePoint& p : c.picks)
            ClickThen(p);
        ASSERT_TRUE(Run(CAD_CMD_FACE, c.param));
        EXPECT_EQ(promptSeen, c.prompt);
        const std::vector<ZvDbFace*> faces = Shown<ZvDbFace>();
        ASSERT_EQ(faces.size(), before + 1);
        for (int32_t i = 0; i < 4; ++i) {
            const ZvFaceCorner& corner = faces.back()->Corner(i);
            ExpectAt({corner.x, corner.y}, c.corners[static_cast<size_t>(i)]);
            EXPECT_EQ(corner.z, 0.0);
        }
        EXPECT_EQ(Seen().size() - seenBefore, 1u);
    }
}

TEST_F(CmdSpiralFace, FaceModeMenuDropsThePickedCornersAndStartsAgain)
{
    // One corner, then four-corner mode: the corner is dropped and the next pick is corner 1.
    ClickThen({90, 90});
    pump->Then([this] { answers.ExpectPopupMenu(kFaceMenu4P); });
    RightClickThen({90, 90});
    for (const CGePoint& p : {CGePoint{10, 10}, CGePoint{30, 10}, CGePoint{30, 30}, CGePoint{10, 30}})
        ClickThen(p);
    // The current mode changes nothing; Exit ends the run.
    pump->Then([this] { answers.ExpectPopupMenu(kFaceMenu4P); });
    RightClickThen({90, 90});
    pump->Then([this] { answers.ExpectPopupMenu(kCmdMenuExit); });
    RightClickThen({90, 90});
    ASSERT_TRUE(Run(CAD_CMD_FACE, 1));
    FreshScript();
    const std::vector<ZvDbFace*> faces = Shown<ZvDbFace>();
    ASSERT_EQ(faces.size(), 1u);
    // Had the pick at (90, 90) been kept, it would be corner 0. The run began with parameter 1,
    // the three-corner mode, so a fourth corner at (10, 30) shows that the menu's choice took
    // hold.
    EXPECT_NEAR(faces[0]->Corner(0).x, 10.0, kDrawTol);
    EXPECT_NEAR(faces[0]->Corner(3).y, 30.0, kDrawTol);
    EXPECT_EQ(static_cast<CCmd_FACE*>(window->FindCommand(CAD_CMD_FACE))->mode, kFace4Points);
}

} // namespace
