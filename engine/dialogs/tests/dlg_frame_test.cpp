// The dialog frame without windows: number and angle fields, the entry sequence on the scripted
// answerer, the Help event, the layouts, placement, language formats, and the keyboard-move and
// question dialogs' decisions.
#include "engine/annotations/ann_register.h"
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_kbmove.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/dlg_place.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/dialogs/dlg_yesnoall.h"
#include "engine/dialogs/tests/dlg_test_angles.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_oneshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace {

constexpr double kFramePi = std::numbers::pi;
// One degree in radians. The angles handed to the fields are radians, so 45 * kFrameDegree is 45
// degrees and dividing by it gives degrees back.
constexpr double kFrameDegree = kFramePi / 180.0;

TEST(DlgNumberFields, RealsShowTrimmedKeepingOneDecimalWithAPointAtEveryPrecision)
{
    // Trailing zeros go but one decimal stays, so 2.0 at five decimals is "2.0"; at zero decimals
    // there is no point at all. Halves round away from zero (0.5 gives 1, -0.5 gives -1), and a
    // value that rounds to zero loses its minus sign.
    const struct {
        double value;
        int decimals;
        std::u16string_view text;
    } cases[] = {
        {1.5, 5, u"1.5"},          {2.0, 5, u"2.0"},          {0.0, 5, u"0.0"},      {1.234567, 5, u"1.23457"},
        {-0.0, 5, u"0.0"},         {-0.000001, 5, u"0.0"},    {-2.5, 3, u"-2.5"},    {10.0, 0, u"10"},
        {1e15, 2, u"1000000000000000.0"}, {1e-9, 8, u"0.0"},  {1.23456789, 8, u"1.23456789"},
        {100.100, 1, u"100.1"},    {0.5, 0, u"1"},            {-0.5, 0, u"-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dlgNumberText(c.value, c.decimals), c.text);
    }
}

TEST(DlgNumberFields, TextsReadLocaleFreeUpToTheFirstCharacterNotOfTheNumberAndGarbageReadsZero)
{
    // Reading stops at the first character that can't continue the number, so "2,5" gives 2, and
    // maxChars cuts the text first, so five characters of the long one give 12345. An overflow
    // such as 1e999 and the word nan count as not read.
    const struct {
        std::u16string_view text;
        size_t maxChars;
        bool read;
        double value;
    } cases[] = {
        {u"2.5", 12, true, 2.5},        {u"2,5", 12, true, 2.0},     {u"  -3.25x", 12, true, -3.25},
        {u"abc", 12, false, 0.0},       {u"", 12, false, 0.0},       {u"1e3", 12, true, 1000.0},
        {u"123456789012345", 5, true, 12345.0}, {u"   ", 12, false, 0.0}, {u"1e999", 12, false, 0.0},
        {u".5", 12, true, 0.5},         {u"-", 12, false, 0.0},      {u"nan", 12, false, 0.0},
    };
    // These seeds are numbered from 9100 and those of the angle test from 9200, so the two sets
    // stay apart as long as this table has no more than a hundred rows.
    int seed = 9100;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // The typed texts' fuzz target starts from what the dialogs read.
        yqWriteFuzzSeed("text", yqSeedBytes(c.text), seed++);
        // Starts at a value no row expects, so a failed read is seen to write zero and not to
        // leave the variable alone.
        double out = 99.0;
        EXPECT_EQ(dlgReadNumber(c.text, c.maxChars, out), c.read);
        EXPECT_DOUBLE_EQ(out, c.value);
    }
}

TEST(DlgAngleFields, AnglesShowInEveryUnitFromTheBaseAngleInTheDrawingsDirection)
{
    // The shown angle is the angle less the base, turned round when clockwise, and brought into
    // one turn: 45 less a base of 90 is -45 and shows as 315.0, while clockwise it is 90 less 45,
    // so 45.0. An unknown unit such as 7 gives an empty text.
    const struct {
        ZvDrwSettings settings;
        double angle;
        std::u16string_view text;
    } cases[] = {
        {DlgTestAngles(kAngleUnitDegree, 2), 45 * kFrameDegree, u"45.0"},
        {DlgTestAngles(kAngleUnitDegree, 2, 90 * kFrameDegree), 45 * kFrameDegree, u"315.0"},
        {DlgTestAngles(kAngleUnitDegree, 2, 90 * kFrameDegree, 1), 45 * kFrameDegree, u"45.0"},
        {DlgTestAngles(kAngleUnitSurvey, 1), 30 * kFrameDegree, u"30.0"},
        {DlgTestAngles(kAngleUnitGrad, 2), 90 * kFrameDegree, u"100.0g"},
        {DlgTestAngles(kAngleUnitRadian, 4), 1.0, u"1.0r"},
        {DlgTestAngles(kAngleUnitDms, 4), 10.5 * kFrameDegree, u"10d30'00\""},
        {DlgTestAngles(kAngleUnitDms, 4), 359.9999 * kFrameDegree, u"0d00'00\""},
        {DlgTestAngles(kAngleUnitDms, 2), 12.9999 * kFrameDegree, u"13d00'"},
        {DlgTestAngles(kAngleUnitDms, 0), 12.6 * kFrameDegree, u"13d"},
        {DlgTestAngles(kAngleUnitDms, 5), (59.0 + 59.0 / 60.0 + 59.96 / 3600.0) * kFrameDegree, u"60d00'00.0\""},
        {DlgTestAngles(kAngleUnitDms, 6), (1.0 + 59.996 / 3600.0) * kFrameDegree, u"1d01'00.0\""},
        {DlgTestAngles(kAngleUnitDms, 5), (1.0 + 5.26 / 3600.0) * kFrameDegree, u"1d00'05.3\""},
        {DlgTestAngles(7, 2), 1.0, u""},
    };
    int seed = 9200;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // In degrees, minutes and seconds the rounding has to carry upwards. 359.9999 degrees is
        // 359d59'59.64", whose seconds round to 60, then the minutes, then the degrees to 360,
        // which shows as 0d00'00". Rounding each part alone would show 60 seconds.
        EXPECT_EQ(dlgFieldText(DlgFieldKind::Angle, c.angle, c.settings), c.text);
        yqWriteFuzzSeed("text", yqSeedBytes(c.text), seed++);
    }
}

TEST(DlgAngleFields, DmsTextsReadWithTheDrawingsCharactersOrTheUnderscore)
{
    const ZvDrwSettings dms = DlgTestAngles(kAngleUnitDms, 4);
    // Minutes and seconds are optional and count as zero when left out; 12d30'15" is 12 + 30/60 +
    // 15/3600 degrees.
    const struct {
        std::u16string_view text;
        double degrees;
    } cases[] = {
        {u"12d30'15\"", 12.5041666666667}, {u"12_30'", 12.5}, {u"12_30_15", 12.5041666666667}, {u"12", 12.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const std::optional<double> read = dlgFieldRead(DlgFieldKind::Angle, c.text, 15, nullptr, dms);
        ASSERT_TRUE(read);
        EXPECT_NEAR(*read / kFrameDegree, c.degrees, 1e-9);
    }
    // A text with no number in it gives no value at all, not an angle of zero.
    EXPECT_FALSE(dlgFieldRead(DlgFieldKind::Angle, u"north", 15, nullptr, dms));
}

TEST(DlgAngleFields, RandomAnglesComeBackFromTheirTextInEveryUnitWithinTheShownPrecision)
{
    // The fixed seed draws the same random sequence on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> angles(0.0, 2 * kFramePi);
    // Each tolerance is one unit of the last place shown, in radians: a millionth of a degree at
    // precision 6, one second for degrees, minutes and seconds at precision 4, and a
    // ten-thousandth of a second at precision 8.
    const struct {
        int32_t unit;
        int32_t precision;
        double tolerance; // radians
    } units[] = {
        {kAngleUnitDegree, 6, 1e-6 * kFrameDegree},   {kAngleUnitSurvey, 4, 1e-4 * kFrameDegree},
        {kAngleUnitGrad, 6, 1e-6 * kFramePi / 200}, {kAngleUnitRadian, 8, 1e-8},
        {kAngleUnitDms, 4, kFrameDegree / 3600},       {kAngleUnitDms, 8, kFrameDegree / 3600 * 1e-4},
    };
    for (const auto& u : units) {
        // With a base of 4.0 radians many of the angles lie below the base, so the difference goes
        // negative and has to wrap on showing and again on reading.
        for (const double base : {0.0, 0.5, 4.0}) {
            for (const int32_t clockwise : {0, 1}) {
                const ZvDrwSettings settings = DlgTestAngles(u.unit, u.precision, base, clockwise);
                for (int i = 0; i < 50; ++i) {
                    const double angle = angles(random);
                    const std::u16string text = dlgFieldText(DlgFieldKind::Angle, angle, settings);
                    const std::optional<double> read = dlgFieldRead(DlgFieldKind::Angle, text, 62, nullptr, settings);
                    ASSERT_TRUE(read) << u.unit << " " << angle;
                    // Compares round the circle. An angle just under a full turn may show as 0 and
                    // read back as 0, which a plain difference would report as almost 2 pi apart.
                    const double apart = std::remainder(*read - angle, 2 * kFramePi);
                    EXPECT_LE(std::abs(apart), u.tolerance) << u.unit << " " << angle;
                }
            }
        }
    }
}

// The record the dlgRun tests edit. Its defaults are what the checks expect to find again wherever
// a dialog's copy was not applied.
struct Settings {
    int32_t step = 3;
    double scale = 1.5;
    std::u16string name = u"kept";
};

// Lets every dialog show itself.
class LetDialogsShow final : public IYqAnswers {
public:
    int32_t AskMessageBox(YqWindowRef, std::u16string_view, std::u16string_view, uint32_t style) override
    {
        return yqDefaultMessageAnswer(style);
    }
    int32_t AskPopupMenu(YqWindowRef, std::span<const YqMenuItem>, int32_t, int32_t) override { return 0; }
    // No answer for a dialog means that its own show function runs, which is how the failed open
    // is reached below.
    std::optional<intptr_t> AskDialog(std::u16string_view, void*, intptr_t) override { return std::nullopt; }
};

// Members are built in the order written and destroyed in reverse, so the window is made after the
// scripted answers are in place and goes before them. The scope has to stay after the answers it
// refers to.
class DlgRunFixture : public WindowFixture {
protected:
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
    std::unique_ptr<ZvWindow> window = MakeWindow();
};

TEST_F(DlgRunFixture, TheCopyIsShownAndAppliedOnlyOnOkAndAFailedOpenCountsAsCancel)
{
    const struct {
        const char* what;
        bool answered;
        intptr_t result;
        bool applied;
    } cases[] = {
        {"OK", true, kDlgIdOk, true},
        {"Cancel", true, 0, false},
        {"IDCANCEL", true, kIdCancel, false},
        {"no window could be made", false, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's answerer is shared by the rows, so it is cleared for the question count
        // below to start from zero.
        answers.Clear();
        LetDialogsShow show;
        // Filled only for the last row, where it puts the answerer that lets dialogs show over the
        // fixture's one. It is declared after show so that it ends first.
        std::optional<YqAnswersScope> showing;
        if (!c.answered)
            showing.emplace(show);
        Settings live;
        if (c.answered) {
            // The data must be a copy and not the live record. Both step and name are changed in
            // it, so that what the apply function leaves out can be seen.
            answers.ExpectDialog(c.result, [&live](void* data) {
                auto* copy = static_cast<Settings*>(data);
                EXPECT_NE(copy, &live);
                copy->step = 9;
                copy->name = u"typed";
                // The live record stays as it was while the dialog is open.
                EXPECT_EQ(live.step, 3);
            });
        }
        int applies = 0;
        const intptr_t result = dlgRun<Settings>(
            {u"dlgTest"}, *window, live, [&](CBaseWnd&, Settings&) { return c.result; },
            [&applies](const Settings& copy, Settings& into) {
                // Counted, because the apply function has to run exactly once on OK and not at all
                // otherwise.
                ++applies;
                into.step = copy.step;
            });
        EXPECT_EQ(result == kDlgIdOk, c.applied);
        EXPECT_EQ(applies, c.applied ? 1 : 0);
        EXPECT_EQ(live.step, c.applied ? 9 : 3);
        // Applied per field: the name was not one of the fields taken.
        EXPECT_EQ(live.name, u"kept");
        // The show function returns -1 when no window could be made, and that must not reach the
        // caller as a negative result.
        EXPECT_GE(result, 0);
        // Asked under the dialog's name, unless the answerer let the dialog show.
        EXPECT_EQ(answers.Questions().size(), c.answered ? 1u : 0u);
        if (c.answered) {
            EXPECT_EQ(answers.Questions().back().text, u"dlgTest");
        }
    }
}

TEST_F(DlgRunFixture, WithoutAnApplyTheWholeCopyIsTakenAndTheEventsSwitchComesBackAfterTheDialog)
{
    for (const bool hostOn : {true, false}) {
        SCOPED_TRACE(hostOn);
        dbEventsEnable(hostOn);
        Settings live;
        // Starts as true, so the check after the dialog fails if the callback never ran.
        bool switchWhileOpen = true;
        answers.ExpectDialog(kDlgIdOk, [&](void* data) {
            switchWhileOpen = dbEventState().enabled;
            // The host's own setting stays readable while the dialog holds the switch off; the two
            // are separate values.
            EXPECT_EQ(dlgHostEventsOn(), hostOn);
            static_cast<Settings*>(data)->name = u"whole";
        });
        // With an empty apply function the whole copy replaces the live record on OK, so the name
        // arrives too.
        EXPECT_EQ(dlgRun<Settings>({u"dlgTest", kDlgIdOk, true}, *window, live, {}), kDlgIdOk);
        EXPECT_FALSE(switchWhileOpen);
        EXPECT_EQ(dbEventState().enabled, hostOn);
        EXPECT_EQ(live.name, u"whole");
    }
    // The switch is shared by the process and the last round leaves it off, so it is turned on
    // again for the tests that follow.
    dbEventsEnable(true);
}

TEST_F(DlgRunFixture, HelpReachesTheHostsHandlerWithTheWindowAndItsIdentifierEvenWhileTheDialogKeepsItsEventsOff)
{
    // Help fires when there is a handler and the host has its events on; whether the dialog has
    // switched them off makes no difference to that.
    const struct {
        const char* what;
        bool handler;
        bool hostOn;
        bool dialogOff;
        bool fired;
    } cases[] = {
        {"handler, events on", true, true, false, true},
        {"handler, the dialog's own events off", true, true, true, true},
        {"handler, the host's events off", true, false, false, false},
        {"handler, host off and dialog off", true, false, true, false},
        {"no handler", false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last row expects no event, so a handler registered by an earlier row must be gone,
        // and Seen() has to start empty.
        ResetEvents();
        if (c.handler)
            Listen(kEventHelp, 7);
        dbEventsEnable(c.hostOn);
        {
            // Lives only in this block, so the check after the closing brace sees the switch as
            // the host had set it.
            const DlgEventsOff off(c.dialogOff);
            dlgFireHelp(*window, kDlgHelpKbMove);
            // The dialog's own events stay off after its Help.
            EXPECT_EQ(dbEventState().enabled, c.hostOn && !c.dialogOff);
        }
        EXPECT_EQ(dbEventState().enabled, c.hostOn);
        // Stops the test on a wrong count, since the checks below read the first entry.
        ASSERT_EQ(Seen().size(), c.fired ? 1u : 0u);
        if (c.fired) {
            EXPECT_EQ(Seen()[0].kind, kEventHelp);
            EXPECT_EQ(Seen()[0].payload.window, window->Handle());
            EXPECT_EQ(Seen()[0].payload.ints[0], kDlgHelpKbMove);
        }
    }
    dbEventsEnable(true);
}

TEST(DlgFrameState, CommandsWhileFillingDoNothingAndTheStandardButtonsActAfter)
{
    DlgFrameState state(kDlgKbMoveLayout);
    {
        // While the Fill object lives even OK and Cancel are ignored, so putting values into the
        // controls can't close the dialog or act on half-filled fields. The end of the block ends
        // the filling.
        const DlgFrameState::Fill filling(state);
        for (const int32_t id : {kDlgIdOk, kDlgIdCancel, kDlgIdHelp, kDlgKbMoveDistId})
            EXPECT_EQ(state.Command(id), DlgAction::Ignore);
    }
    EXPECT_FALSE(state.Filling());
    EXPECT_EQ(state.Command(kDlgIdOk), DlgAction::Ok);
    EXPECT_EQ(state.Command(kDlgIdCancel), DlgAction::Cancel);
    EXPECT_EQ(state.Command(kDlgIdHelp), DlgAction::Help);
    // An identifier that is not one of the frame's standard buttons is handed to the dialog
    // itself.
    EXPECT_EQ(state.Command(kDlgKbMoveEnableId), DlgAction::Own);
    // A dialog without Help takes 9 as its own, and a grid dialog's OK is 901.
    EXPECT_EQ(DlgFrameState(kDlgInputLayout).Command(kDlgIdHelp), DlgAction::Own);
    // The second argument replaces the identifier that counts as OK.
    EXPECT_EQ(DlgFrameState(kDlgInputLayout, kDlgIdGridOk).Command(kDlgIdGridOk), DlgAction::Ok);
}

TEST(DlgLayouts, EveryLayoutIsInTheBandWithUniqueControlsInsideItAndItsOwnHelpIdentifier)
{
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(dlgLayouts().empty());
    for (const DlgLayout* layout : dlgLayouts()) {
        SCOPED_TRACE(layout->templateId);
        const std::u16string faults = dlgLayoutFaults(*layout);
        EXPECT_TRUE(faults.empty()) << std::string(faults.begin(), faults.end());
        // Each layout must be the one found under its own template number, so two layouts sharing
        // a number would fail here.
        EXPECT_EQ(dlgLayoutOf(layout->templateId), layout);
    }
    EXPECT_EQ(dlgLayoutOf(1900), nullptr);
    EXPECT_EQ(dlgHelpIdOf(1902), 27);
    EXPECT_EQ(dlgHelpIdOf(1952), 25);
    // Zero means that the dialog has no help identifier.
    EXPECT_EQ(dlgHelpIdOf(1901), 0);
}

TEST(DlgLayouts, AFaultyLayoutIsNamed)
{
    const DlgControl twice[] = {{5, DlgKind::Edit, 0, 0, 10, 10, {}}, {5, DlgKind::Edit, 0, 20, 10, 10, {}}};
    // Starts at 90 and is 20 wide, so it ends at 110, outside a dialog 100 wide.
    const DlgControl outside[] = {{5, DlgKind::Edit, 90, 0, 20, 10, {}}};
    const DlgControl help[] = {{kDlgIdHelp, DlgKind::Button, 0, 0, 20, 10, u"DG_HELP"}};
    EXPECT_FALSE(dlgLayoutFaults({1900, {}, 0, 100, 50, {}}).empty());
    EXPECT_FALSE(dlgLayoutFaults({1950, {}, 0, 100, 50, twice}).empty());
    EXPECT_FALSE(dlgLayoutFaults({1950, {}, 0, 100, 50, outside}).empty());
    // A Help button needs a help identifier and an identifier needs the button. This layout has
    // the button with identifier 0, and the next one has identifier 27 without a button.
    EXPECT_FALSE(dlgLayoutFaults({1950, {}, 0, 100, 50, help}).empty());
    EXPECT_FALSE(dlgLayoutFaults({1950, {}, 27, 100, 50, {}}).empty());
    // With the button and the identifier both there the same control passes, which shows that the
    // faults above come from the missing half.
    EXPECT_TRUE(dlgLayoutFaults({1902, {}, 27, 100, 50, help}).empty());
}

TEST(DlgPlace, CentringHalvesTheDifferencesByAnArithmeticShift)
{
    // An odd negative difference tells the shift from a division: 100 less 301 is -201, which
    // shifts to -101 where a division would give -100. In the last row the area starts at 50, so x
    // is 50 plus half of 81, which is 90.
    const struct {
        DlgRect area;
        int32_t width, height;
        DlgPoint at;
    } cases[] = {
        {{0, 0, 1280, 1024}, 300, 200, {490, 412}},
        {{0, 0, 1280, 1024}, 301, 201, {489, 411}},
        {{0, 0, 100, 100}, 301, 201, {-101, -51}},
        {{50, 40, 151, 141}, 20, 20, {90, 80}},
    };
    for (const auto& c : cases) {
        const DlgPoint at = dlgCentreIn(c.area, c.width, c.height);
        EXPECT_EQ(at.x, c.at.x);
        EXPECT_EQ(at.y, c.at.y);
    }
    // Over an owner, each half taken on its own (integer division).
    const DlgPoint over = dlgCentreOver({10, 10, 111, 61}, 31, 11);
    EXPECT_EQ(over.x, 10 + 50 - 15);
    EXPECT_EQ(over.y, 10 + 25 - 5);
}

TEST(DlgPlace, ResizableDialogsKeepHelpCancelAndOkAtTheBottomRightAndTheirMinimumSize)
{
    // The buttons are placed from the right: Help ends 6 short of both edges at 594 and 394,
    // Cancel ends 5 before Help begins, at 514, and OK ends at 434.
    const DlgButtonsPlace p = dlgPlaceButtons(600, 400, 75, 23);
    EXPECT_EQ(p.help.right, 594);
    EXPECT_EQ(p.help.bottom, 394);
    EXPECT_EQ(p.cancel.right, p.help.left - 5);
    EXPECT_EQ(p.ok.right, p.cancel.left - 5);
    EXPECT_EQ(p.ok.Width(), 75);
    EXPECT_EQ(p.ok.Height(), 23);

    // The dragged edge gives way and the opposite one stays put. Dragging the right edge moves
    // right to 100 + 599 = 699, and dragging the left one moves left to 300 - 599 = -299. When
    // only the top is dragged and the width is too small as well, the right edge moves out, here
    // to 499.
    const struct {
        int32_t edge;
        DlgRect sizing;
        DlgMinSize minimum;
        DlgRect kept;
    } cases[] = {
        {kDlgEdgeRight, {100, 100, 300, 300}, kDlgMinWide, {100, 100, 699, 300}},
        {kDlgEdgeLeft, {100, 100, 300, 300}, kDlgMinWide, {-299, 100, 300, 300}},
        {kDlgEdgeTop, {100, 100, 300, 200}, kDlgMinTall, {100, -99, 499, 200}},
        {kDlgEdgeBottom, {100, 100, 500, 200}, kDlgMinTall, {100, 100, 500, 399}},
        {4, {100, 100, 200, 200}, kDlgMinSquare, {-99, -99, 200, 200}},      // top left
        {8, {100, 100, 200, 200}, kDlgMinSmall, {100, 100, 499, 299}},       // bottom right
        {kDlgEdgeRight, {0, 0, 800, 600}, kDlgMinWide, {0, 0, 800, 600}},   // large enough
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        const DlgRect kept = dlgClampSizing(c.sizing, c.edge, c.minimum);
        EXPECT_EQ(kept.left, c.kept.left);
        EXPECT_EQ(kept.top, c.kept.top);
        EXPECT_EQ(kept.right, c.kept.right);
        EXPECT_EQ(kept.bottom, c.kept.bottom);
    }
}

class DlgKbMoveFixture : public DlgRunFixture {};

TEST_F(DlgKbMoveFixture, StepsAreTakenOnlyInsideTheirRangesAndCancelLeavesThemAll)
{
    dlgInstallWindowHooks();
    // Each step is judged on its own, and a refused one keeps its default of 0.1, one degree or
    // 1.1. The distance must be above 0, the angle may reach 45 degrees but not pass it, and the
    // scale must be finite and above 1.
    const struct {
        const char* what;
        double distance, angle, scale;
        double takenDistance, takenAngle, takenScale;
    } cases[] = {
        {"ends of the ranges", 1e-9, kFramePi / 4, 2.0, 1e-9, kFramePi / 4, 2.0},
        {"just outside", 0.0, kFramePi / 4 + 1e-12, 1.0, 0.1, kFrameDegree, 1.1},
        {"50 degrees and a scale of 1", 2.0, 50 * kFrameDegree, 1.0, 2.0, kFrameDegree, 1.1},
        {"negative and not finite", -1.0, -kFrameDegree, std::numeric_limits<double>::infinity(), 0.1, kFrameDegree, 1.1},
        {"scale just above 1", 5.0, kFrameDegree * 2, 1.0000001, 5.0, kFrameDegree * 2, 1.0000001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set back to the defaults for each row, as a refused step keeps what the window holds and
        // would otherwise show the row before.
        window->kbMove = WndKbMove{};
        answers.ExpectDialog(kDlgIdOk, [&](void* data) {
            auto* copy = static_cast<WndKbMove*>(data);
            // This switch has no range, so it is taken even in the row where all three steps are
            // refused, which shows that the copy was applied there.
            copy->enabled = false;
            copy->distance = c.distance;
            copy->angle = c.angle;
            copy->scale = c.scale;
        });
        EXPECT_EQ(wndDialogs().Open(kWndKbMoveDialog, *window, window->kbMove, 0), kIdOk);
        EXPECT_FALSE(window->kbMove.enabled);
        EXPECT_DOUBLE_EQ(window->kbMove.distance, c.takenDistance);
        EXPECT_DOUBLE_EQ(window->kbMove.angle, c.takenAngle);
        EXPECT_DOUBLE_EQ(window->kbMove.scale, c.takenScale);
    }
    window->kbMove = WndKbMove{};
    answers.ExpectDialog(0, [](void* data) { static_cast<WndKbMove*>(data)->distance = 7.0; });
    EXPECT_EQ(wndDialogs().Open(kWndKbMoveDialog, *window, window->kbMove, 0), 0);
    EXPECT_DOUBLE_EQ(window->kbMove.distance, 0.1);
    EXPECT_TRUE(window->kbMove.enabled);
}

TEST_F(DlgKbMoveFixture, AStepThatDoesNotReadKeepsItsValueAndIsNamedNeverASilentZero)
{
    const ZvDrwSettings settings = dlgKbMoveSettings(*window);
    // A field that fails doesn't stop the others: with letters in the distance, the angle and the
    // scale are still taken. When two fail, the distance is named and not the scale.
    const struct {
        const char* what;
        std::u16string_view distance, angle, scale;
        std::optional<std::u16string_view> named;
        double distanceAfter, angleAfter, scaleAfter;
    } cases[] = {
        {"all read", u"0.5", u"10", u"1.5", std::nullopt, 0.5, 10 * kFrameDegree, 1.5},
        {"letters in the distance", u"abc", u"10", u"1.5", u"DG_KBM_DIST", 0.1, 10 * kFrameDegree, 1.5},
        {"zero rotation", u"0.5", u"0", u"1.5", u"DG_KBM_ANGLE", 0.5, kFrameDegree, 1.5},
        {"scale 1 and distance empty", u"", u"10", u"1", u"DG_KBM_DIST", 0.1, 10 * kFrameDegree, 1.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WndKbMove move;
        // Takes the place of the edit controls: it gives the row's text for a control's
        // identifier, and whatever is neither the distance nor the angle is the scale.
        const auto textOf = [&](int32_t id) {
            return std::u16string(id == kDlgKbMoveDistId ? c.distance : id == kDlgKbMoveAngleId ? c.angle : c.scale);
        };
        const std::optional<std::u16string_view> named =
            dlgReadFields<WndKbMove>(dlgKbMoveFields(), move, textOf, settings);
        EXPECT_EQ(named, c.named);
        EXPECT_DOUBLE_EQ(move.distance, c.distanceAfter);
        EXPECT_NEAR(move.angle, c.angleAfter, 1e-12);
        EXPECT_DOUBLE_EQ(move.scale, c.scaleAfter);
    }
    // The message takes the field's label from the language table, so the table is filled with the
    // defaults first, whatever an earlier test left in it.
    yqLangClear();
    yqLangAddDefaults();
    EXPECT_EQ(dlgBadFieldMessage(u"DG_KBM_DIST"), u"Not a valid value: Distance");
}

TEST_F(DlgKbMoveFixture, TheRotationStepShowsAsAnAngleFromZeroWhateverTheDrawingsBaseAngle)
{
    annRegisterClasses();
    ZvDbDrawing drawing;
    drawing.InitNew();
    // With a base of 90 degrees and clockwise angles a plain angle field would show one degree as
    // 89.0. The step is an amount of turn and not a direction, so its settings must leave both
    // out.
    drawing.settings.baseAngle = kFramePi / 2;
    drawing.settings.clockwise = 1;
    // A window of its own, declared after the drawing so that it is destroyed before the block it
    // shows.
    const auto shown = MakeWindow();
    shown->SetBlock(drawing.Blocks().FirstBlock(), false);
    const ZvDrwSettings settings = dlgKbMoveSettings(*shown);
    const std::u16string text = dlgFieldText(DlgFieldKind::Angle, kFrameDegree, settings);
    EXPECT_EQ(text, u"1.0");
    // Read back as it is shown, the step passes its check again.
    const std::optional<double> read = dlgFieldRead(DlgFieldKind::Angle, text, 15, wndKbMoveAngleOk, settings);
    ASSERT_TRUE(read);
    EXPECT_NEAR(*read, kFrameDegree, 1e-12);
}

TEST(DlgYesNoAll, TheAnswerIsTheButtonAndOnlyTheTwoYesesAreYes)
{
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    // Runs through the four buttons, a cancel and the closed value. The dialog passes each on
    // unchanged, and dlgYesNoAllIsYes alone turns it into a yes or a no.
    for (const intptr_t button : {intptr_t{kAskYes}, intptr_t{kAskYesToAll}, intptr_t{kAskNo}, intptr_t{kAskNoToAll},
                                  intptr_t{kIdCancel}, kDlgYesNoAllClosed}) {
        SCOPED_TRACE(button);
        DlgYesNoAllData data{u"Redefine?", u"Blocks", {0, 0, 100, 100}};
        answers.ExpectDialog(button, [](void* d) { EXPECT_EQ(static_cast<DlgYesNoAllData*>(d)->prompt, u"Redefine?"); });
        const intptr_t answer = dlgYesNoAll(0, data);
        EXPECT_EQ(answer, button);
        EXPECT_EQ(dlgYesNoAllIsYes(answer), button == kAskYes || button == kAskYesToAll);
    }
    DlgYesNoAllData data;
    // Nothing is scripted for this one, so it comes back as a cancel and never as a yes, yet the
    // question is still recorded under the dialog's name.
    EXPECT_EQ(dlgYesNoAll(0, data), kIdCancel);
    EXPECT_EQ(answers.Questions().back().text, kDlgYesNoAllName);
}

} // namespace
