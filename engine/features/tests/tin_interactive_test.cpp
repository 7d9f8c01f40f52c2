// The terrain model's interactive commands, slot by slot on a drawing window: add, edit and delete
// points, delete and swap triangles, and the boundary's clicks (closing, refused folds and
// crossings, counter-clockwise rings) with the portable decision beside them.
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/features/tests/tin_test_support.h"
#include "engine/features/tin_commands.h"
#include "engine/features/tin_dialogs.h"
#include "engine/features/tin_interactive.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/window/tests/wnd_view_test_support.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_cmdtable.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(TinBndClick, ClosesRefusesFoldsAndCrossingsAndAppends)
{
    CGePolyline path;
    // The size of one pixel in drawing units, which sets how near a click counts as being on a
    // vertex.
    const double px = 0.1;
    EXPECT_EQ(tinBndClick(path, {0, 0}, px), TinBndClick::Append);
    path.AddPoint(0, 0, 0);
    // The first vertex closes the path even when it is the only one; the test for closing comes
    // before the one for being too near.
    EXPECT_EQ(tinBndClick(path, {0, 0}, px), TinBndClick::Close);
    EXPECT_EQ(tinBndClick(path, {0.05, 0.05}, px), TinBndClick::Ignore); // within a pixel of a vertex
    path.AddPoint(0, 10, 0);
    path.AddPoint(10, 10, 0);
    struct Case {
        CGePoint p;
        TinBndClick expected;
    };
    // Every case is judged against the same three vertices, since the click is only classified and
    // not added. From (10,10) to (-5,5) the line turns back by about 18 degrees, so it is no fold,
    // but it passes x = 0 at y = 6.67 and cuts the first segment. To (0.5,10.05) the angle is only
    // 0.3 degrees.
    const Case cases[] = {
        {{10, 0}, TinBndClick::Append},     // a right angle
        {{0, 9.9}, TinBndClick::Ignore},     // folds back by less than 10 degrees... and lies near the path
        {{0.5, 10.05}, TinBndClick::Ignore}, // a fold of under 10 degrees
        {{-5, 5}, TinBndClick::Ignore},      // crosses the first segment
        {{20, 10}, TinBndClick::Append},     // straight on: 180 degrees
        {{0, 0}, TinBndClick::Close},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tinBndClick(path, c.p, px), c.expected) << c.p.x << "," << c.p.y;
}

class TinInteractiveTest : public WindowFixture {
protected:
    TinInteractiveTest()
    {
        yqLangAddDefaults();
        tinModel().Clear();
        // The assignment goes through the base class, so it resets the settings alone and leaves
        // the rest of the model to Clear. The model is shared by all tests in the program, and
        // each must start from the defaults.
        static_cast<TinSettings&>(tinModel()) = TinSettings{};
        tinBndClear();
        tinRegisterInteractiveCommands();
        tinRegisterDialogs();
        wndState().terrain = &tinModel();
        window = MakeWindow();
        wndTestEditView(*window, [&](WndViewState& v) {
            // One pixel is 0.1 units, so the tests can click a few hundredths beside a point and
            // still hit it.
            v.pixelSize = 0.1;
            v.left = -5.0;
            v.top = 25.0;
            v.visible = CGeRect{-5.0, -5.0, 35.0, 25.0};
        });
    }
    ~TinInteractiveTest() override
    {
        // The shared model and path would otherwise carry points into the next test.
        tinModel().Clear();
        tinBndClear();
    }
    // Builds a command by way of the command table and the registered makers, so it works only
    // after the registrations in the constructor.
    std::unique_ptr<CBaseCmd> Make(int32_t id)
    {
        const auto entry = std::find_if(kWndDrawingCommands.begin(), kWndDrawingCommands.end(),
                                        [id](const WndCmdEntry& e) { return e.id == id; });
        EXPECT_NE(entry, kWndDrawingCommands.end());
        const WndCmdMaker maker = wndFindCmdMaker(id);
        EXPECT_NE(maker, nullptr);
        return maker(*window, *entry);
    }
    // A click as the loop gives it: the snap first, then the button.
    static void Click(CBaseCmd& cmd, const CGePoint& at)
    {
        // Starts as the clicked place and may be moved by OnSnap; the button then gets the snapped
        // place, not the raw one.
        CGePoint snapped = at;
        cmd.OnSnap(at, snapped, true);
        cmd.OnLButtonDown(snapped, {}, false, false);
    }
    // The returned pointers belong to the model and are good only while its points stay.
    std::vector<CTinPoint*> Grid()
    {
        TinFill(tinModel(), TinGridPoints(3, 3, 10.0));
        std::vector<CTinPoint*> all;
        for (CTinPoint* p = tinModel().FirstPoint(); p; p = p->NextPoint())
            all.push_back(p);
        return all;
    }
    std::u16string LastMessage() const
    {
        // Searched from the newest question back, passing over dialogs and menus; empty if no
        // message was shown.
        for (auto q = answers.Questions().rbegin(); q != answers.Questions().rend(); ++q)
            if (q->kind == YqAskKind::Message)
                return q->text;
        return {};
    }

    CYqScriptedAnswers answers;
    // Declared after the answers it refers to, so it is built after them and destroyed before
    // them.
    YqAnswersScope answersScope{answers};
    std::unique_ptr<ZvWindow> window;
};

TEST_F(TinInteractiveTest, PointCommandsNeedPointsAndAddEditDelete)
{
    for (const int32_t id : {CAD_CMD_TIN_EDITPT, CAD_CMD_TIN_DELPT, CAD_CMD_TIN_BND}) {
        auto cmd = Make(id);
        // Start returns false when there is nothing to work on, and the message tells the user
        // why.
        EXPECT_FALSE(cmd->Start(0)) << id;
        EXPECT_EQ(LastMessage(), u"There are no TIN points");
    }
    auto add = Make(CAD_CMD_TIN_ADDPT);
    ASSERT_TRUE(add->Start(0));
    add->OnLButtonDown({3, 4}, {}, false, false);
    // A typed place adds a point just as a click does. Neither gives a height, so z is 0.
    add->OnText(u"7,8");
    add->Finish();
    ASSERT_EQ(tinModel().PointCount(), 2u);
    EXPECT_EQ(tinModel().FirstPoint()->z, 0.0);
    EXPECT_EQ(tinModel().FirstPoint()->NextPoint()->x, 7.0);
    EXPECT_EQ(tinModel().xmax, 7.0);

    auto edit = Make(CAD_CMD_TIN_EDITPT);
    ASSERT_TRUE(edit->Start(0));
    // The answer must be queued before the click that opens the dialog. The callback changes the
    // record the dialog was given, as a user would, and OK takes it over into the point.
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<TinPointRecord*>(data)->z = 12.0; });
    // About 0.07 units from the point (3,4), less than one pixel.
    Click(*edit, {3.05, 3.95});
    EXPECT_EQ(tinModel().FirstPoint()->z, 12.0);
    const size_t asked = answers.Questions().size();
    Click(*edit, {15, 15}); // no point there: no dialog
    EXPECT_EQ(answers.Questions().size(), asked);

    auto del = Make(CAD_CMD_TIN_DELPT);
    ASSERT_TRUE(del->Start(0));
    Click(*del, {15, 15});
    EXPECT_EQ(tinModel().PointCount(), 2u);
    Click(*del, {7.02, 8.0});
    EXPECT_EQ(tinModel().PointCount(), 1u);
}

TEST_F(TinInteractiveTest, TriangleCommandsDeleteAndSwap)
{
    auto del = Make(CAD_CMD_TIN_DELTR);
    // Refused while there are no triangles; the same command object starts once they exist.
    EXPECT_FALSE(del->Start(0));
    EXPECT_EQ(LastMessage(), yqLangText(u"TIN_NOTRI"));
    // A convex quadrilateral of two triangles.
    CTinModel& m = tinModel();
    CTinPoint* a = m.AddPoint(0, 0, 0);
    CTinPoint* b = m.AddPoint(10, 0, 0);
    CTinPoint* c = m.AddPoint(10, 10, 0);
    CTinPoint* d = m.AddPoint(0, 10, 0);
    m.AddTriangle(a, b, c, true);
    m.AddTriangle(a, c, d, true);
    auto swap = Make(CAD_CMD_TIN_SWAPTR);
    ASSERT_TRUE(swap->Start(0));
    // The diagonal a-c: after the swap b and d are joined.
    swap->OnLButtonDown({5, 5}, {}, false, false);
    EXPECT_TRUE(m.FirstTrian()->HasPoint(b) && m.FirstTrian()->HasPoint(d));
    // The new diagonal b-d also passes through (5,5), so the same click swaps it back.
    swap->OnLButtonDown({5, 5}, {}, false, false);
    EXPECT_TRUE(m.FirstTrian()->HasPoint(a) && m.FirstTrian()->HasPoint(c));
    // An outer edge changes nothing.
    swap->OnLButtonDown({5, 0}, {}, false, false);
    EXPECT_TRUE(m.FirstTrian()->HasPoint(a) && m.FirstTrian()->HasPoint(c));

    ASSERT_TRUE(del->Start(0));
    del->OnLButtonDown({5, 5}, {}, false, false); // on the edge: in no triangle
    EXPECT_EQ(m.TrianCount(), 2u);
    // Below the diagonal, inside a, b, c.
    del->OnLButtonDown({8, 2}, {}, false, false);
    EXPECT_EQ(m.TrianCount(), 1u);
}

TEST_F(TinInteractiveTest, BoundaryClicksCloseClockwiseAndRefuseCounterClockwise)
{
    const std::vector<CTinPoint*> p = Grid();
    const auto at = [&](int k) { return CGePoint{p[static_cast<size_t>(k)]->x, p[static_cast<size_t>(k)]->y}; };
    struct Case {
        std::vector<int> clicks;
        bool valid;
    };
    // Both lists go round the same four corners in opposite directions, and both end on the first
    // point to close the ring. Only the first direction is accepted.
    const Case cases[] = {{{0, 6, 8, 2, 0}, true}, {{0, 2, 8, 6, 0}, false}};
    for (const Case& c : cases) {
        auto bnd = Make(CAD_CMD_TIN_BND);
        ASSERT_TRUE(bnd->Start(0));
        for (const int k : c.clicks)
            Click(*bnd, at(k));
        // Closing ends the command in both cases; a refused ring differs only in leaving no
        // boundary.
        EXPECT_TRUE(bnd->stop);
        EXPECT_EQ(tinModel().Boundary().size() >= 3, c.valid);
        bnd->Finish();
        EXPECT_EQ(tinBoundaryPath().Count(), 0);
    }
    // Exit from the menu leaves no boundary; a point deleted on the boundary empties it.
    auto bnd = Make(CAD_CMD_TIN_BND);
    ASSERT_TRUE(bnd->Start(0));
    EXPECT_TRUE(tinModel().Boundary().empty());
    Click(*bnd, at(0));
    Click(*bnd, at(6));
    // Queued before the right click, which opens the menu and waits for its answer.
    answers.ExpectPopupMenu(kCmdMenuExit);
    bnd->OnRButtonDown(at(6), {}, false, false);
    EXPECT_TRUE(bnd->stop);
    EXPECT_TRUE(tinModel().Boundary().empty());
}

TEST_F(TinInteractiveTest, TheMenuIsOfferedWhileTheBoundaryIsShown)
{
    Grid();
    EXPECT_FALSE(tinModel().Editing());
    ASSERT_TRUE(tinModel().BndAuto(15.0));
    EXPECT_TRUE(tinModel().Editing());
    tinModel().view[kTinViewBoundary] = false;
    EXPECT_FALSE(tinModel().Editing());
    tinModel().view[kTinViewBoundary] = true;
    // While stepping through the triangulation the model does not count as being edited, even with
    // the boundary shown.
    ASSERT_TRUE(tinModel().StepStart());
    EXPECT_FALSE(tinModel().Editing());
    // Ends the stepping, so that the shared model is not left in the middle of it.
    tinModel().StepFinish();
}

} // namespace
