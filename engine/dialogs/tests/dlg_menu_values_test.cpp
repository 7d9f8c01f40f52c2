// The grip menu's value dialogs through the answer seam: an arc's new radius (asked again below
// half the chord, the arc nearer the old middle kept, a hostile prompt text), the Vertex
// Parameters of a road-plan vertex applying only what changed, and both reached by the window
// through its dialog registry.
#include "engine/annotations/ann_register.h"
#include "engine/annotations/ann_rplan.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_menu_values.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using MenuDialogFixture = WindowFixture;

// A half circle of radius 10 about the origin from (10, 0) counter-clockwise to (-10, 0).
CGeArc DlgMenuHalfCircle()
{
    CGeArc arc;
    arc.Set({0, 0}, 10.0, 0.0, std::numbers::pi);
    return arc;
}

// Answers the Input dialogs in turn with the texts; none cancels.
void DlgMenuType(CYqScriptedAnswers& answers, const std::vector<std::optional<std::u16string>>& typed,
                 std::vector<DlgInputValueData>& seen)
{
    for (const std::optional<std::u16string>& text : typed) {
        if (!text) {
            answers.ExpectDialog(0);
            continue;
        }
        answers.ExpectDialog(1, [&seen, text](void* data) {
            auto* d = static_cast<DlgInputValueData*>(data);
            seen.push_back(*d);
            d->text = *text;
        });
    }
}

} // namespace

TEST_F(MenuDialogFixture, TheArcRadiusIsAskedAgainBelowHalfTheChordAndKeepsTheNearerArc)
{
    auto window = MakeWindow();
    CBaseWndTestAccess::StoreMousePos(*window, {40, 50});
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    std::vector<DlgInputValueData> seen;
    DlgMenuType(answers, {u"5", u"junk", u" 12,5 "}, seen);
    CGeArc arc = DlgMenuHalfCircle();
    ASSERT_TRUE(dlgArcRadius(*window, arc));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].title, yqLangText(u"DG_ARAD_TITLE"));
    EXPECT_EQ(seen[0].prompt, u"R min = 10.0");
    EXPECT_EQ(seen[0].text, u"10.0");
    EXPECT_EQ(seen[0].x, 40);
    EXPECT_EQ(seen[0].y, 50);
    EXPECT_EQ(seen[1].text, u"5") << "shown again with the typed text";
    EXPECT_NEAR(arc.radius, 12.5, 1e-9);
    EXPECT_NEAR(arc.GetStartPoint().x, 10, 1e-9);
    EXPECT_NEAR(arc.GetEndPoint().x, -10, 1e-9);
    EXPECT_GT(arc.sweep, 0.0) << "the direction is kept";
    // The old middle (0, 10) is nearer the minor arc, whose centre lies below the chord.
    EXPECT_LT(arc.centre.y, 0.0);
    EXPECT_LT(std::fabs(arc.sweep), std::numbers::pi);

    // Cancelled: the arc stays.
    answers.Clear();
    DlgMenuType(answers, {std::nullopt}, seen);
    const CGeArc before = arc;
    EXPECT_FALSE(dlgArcRadius(*window, arc));
    EXPECT_EQ(arc.radius, before.radius);
    EXPECT_EQ(arc.centre.y, before.centre.y);
}

TEST_F(MenuDialogFixture, ARadiusOfHalfTheChordIsTakenAndGivesAHalfCircle)
{
    auto window = MakeWindow();
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    std::vector<DlgInputValueData> seen;
    DlgMenuType(answers, {u"12.5"}, seen);
    CGeArc arc = DlgMenuHalfCircle();
    ASSERT_TRUE(dlgArcRadius(*window, arc));
    DlgMenuType(answers, {u"10"}, seen);
    ASSERT_TRUE(dlgArcRadius(*window, arc));
    EXPECT_EQ(seen.size(), 2u) << "asked once each: half the chord is no refusal";
    EXPECT_NEAR(arc.radius, 10.0, 1e-9);
    EXPECT_NEAR(std::fabs(arc.sweep), std::numbers::pi, 1e-9);
    EXPECT_NEAR(arc.GetStartPoint().x, 10, 1e-9);
    EXPECT_NEAR(arc.GetEndPoint().x, -10, 1e-9);
}

TEST_F(MenuDialogFixture, TheLeastRadiusAsThePromptShowsItIsTakenEvenWhenShownRoundedDown)
{
    auto window = MakeWindow();
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    std::vector<DlgInputValueData> seen;
    // Half the chord is 10.000004, shown as 10.0: typed, it gives the half circle; below it the
    // radius is asked again.
    DlgMenuType(answers, {u"9.99999", u"10"}, seen);
    CGeArc wide;
    wide.Set({0, 0}, 10.000004, 0.0, std::numbers::pi);
    const double halfChord = std::hypot(wide.GetEndPoint().x - wide.GetStartPoint().x,
                                        wide.GetEndPoint().y - wide.GetStartPoint().y) / 2.0;
    ASSERT_TRUE(dlgArcRadius(*window, wide));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].prompt, u"R min = 10.0") << "shown rounded down";
    EXPECT_NEAR(wide.radius, halfChord, 1e-12);
    EXPECT_NEAR(std::fabs(wide.sweep), std::numbers::pi, 1e-9);
}

TEST_F(MenuDialogFixture, AHostileArcRadiusPromptIsNoFormat)
{
    struct Case {
        std::u16string_view language;
        std::u16string_view prompt;
    };
    for (const Case& c : {Case{u"Smallest %s", u"Smallest 10.0"}, Case{u"%s%s", u"R min = 10.0"},
                          Case{u"%n%s", u"R min = 10.0"}, Case{u"%f", u"R min = 10.0"}})
        EXPECT_EQ(dlgArcRadiusPrompt(c.language, u"10.0"), c.prompt);
}

TEST_F(MenuDialogFixture, TheVertexParametersApplyWhatChangedAndTheWindowReachesBothDialogs)
{
    annRegisterClasses();
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    ZvDbRPlan* plan = annAddRPlan(*model);
    ASSERT_NE(plan, nullptr);
    plan->AddVertex({0, 0}, 0, 0, 0);
    ZvRPlanRec* inner = plan->AddVertex({100, 0}, 0, 0, 0);
    plan->AddVertex({100, 100}, 0, 0, 0);
    plan->Update();
    auto window = MakeWindow();
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);

    // Nobody answers: cancelled, nothing changes.
    EXPECT_FALSE(dlgRPlanVertex(*window, *inner, *plan));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, kDlgRPlanVertexName);

    // The radius changes; the position stays.
    answers.ExpectDialog(1, [](void* data) {
        auto* d = static_cast<DlgRPlanVertexData*>(data);
        EXPECT_EQ(d->position.x, 100);
        EXPECT_EQ(d->radius, 0);
        d->radius = 20;
    });
    EXPECT_TRUE(dlgRPlanVertex(*window, *inner, *plan));
    EXPECT_EQ(inner->radius, 20);
    EXPECT_EQ(inner->point.x, 100);

    // Through the window's registry once the dialogs are installed: the position moves.
    dlgInstallWindowHooks();
    answers.ExpectDialog(1, [](void* data) { static_cast<DlgRPlanVertexData*>(data)->position = {110, 0}; });
    WndRPlanVertexRecord record{plan, inner};
    EXPECT_EQ(wndDialogs().Open(kWndRPlanVertexDialog, *window, record, -1), kIdOk);
    EXPECT_EQ(inner->point.x, 110);
    EXPECT_EQ(inner->radius, 20);
    WndRPlanVertexRecord none{};
    EXPECT_EQ(wndDialogs().Open(kWndRPlanVertexDialog, *window, none, -1), 0);

    std::vector<DlgInputValueData> seen;
    DlgMenuType(answers, {u"15"}, seen);
    WndArcRadiusRecord arc{DlgMenuHalfCircle()};
    EXPECT_EQ(wndDialogs().Open(kWndArcRadiusDialog, *window, arc, -1), kIdOk);
    EXPECT_NEAR(arc.arc.radius, 15, 1e-9);
}
