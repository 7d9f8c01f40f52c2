// The terrain window commands on the scripted answers and clock: load read aside, save of the part
// inside the boundary, duplicates with a refused delta, automatic boundary, the one-shot
// triangulation pumping in slices and cancelled by its button, and the step keys.
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqpath.h"
#include "engine/features/tests/tin_test_support.h"
#include "engine/features/tin_commands.h"
#include "engine/features/tin_file.h"
#include "engine/features/tin_progress.h"
#include "engine/runtime/api_state.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_msg_input.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// A progress window that counts its slices and presses Cancel at the slice asked.
class ScriptedProgress final : public TinProgressView {
public:
    // The counts live outside the view because the command owns and discards the view it makes;
    // the test reads them afterwards.
    struct Log {
        int32_t created = 0;
        int32_t slices = 0;
        int32_t invalidated = 0;
        int32_t destroyed = 0;
        int32_t cancelAt = 0; // 0: never
    };
    explicit ScriptedProgress(Log& l) : log(l) {}
    bool Create(ZvWindow&, WndTinProgress&, std::u16string_view, std::u16string_view) override
    {
        ++log.created;
        open = true;
        return true;
    }
    bool Exists(const WndTinProgress&) const override { return open; }
    // The count is raised before it is compared, so it is at least 1 and a cancelAt of 0 cannot
    // match. With cancelAt 2 the second slice sets the record's cancel flag, as the button would.
    void PumpSlice(WndTinProgress& record) override
    {
        if (++log.slices == log.cancelAt)
            record.cancel = true;
    }
    void Invalidate(WndTinProgress&) override { ++log.invalidated; }
    void Destroy(WndTinProgress&) override
    {
        ++log.destroyed;
        open = false;
    }

private:
    Log& log;
    bool open = false;
};

// Runs the commands on the one global model with scripted answers, a scripted progress window and
// a folder of its own. Whatever it changes globally has to be put back, or the next test starts
// from it.
class TinCommandsTest : public WindowFixture {
protected:
    TinCommandsTest()
    {
        yqLangAddDefaults();
        ResetModel();
        tinInstallCommands();
        // The maker in use is saved before it is replaced, since the destructor puts it back.
        keptMaker = tinProgressViewMaker();
        tinProgressViewMaker() = [this] { return std::make_unique<ScriptedProgress>(progress); };
        wndState().terrain = &tinModel();
        window = MakeWindow();
        // The process id in the name keeps test processes running side by side out of each other's
        // files.
        folder = std::filesystem::temp_directory_path() / ("tin_commands_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~TinCommandsTest() override
    {
        ResetModel();
        // The scripted maker captures this fixture, so it must not stay installed once the fixture
        // is gone.
        tinProgressViewMaker() = keptMaker;
        tinCmdState() = {};
        std::filesystem::remove_all(folder);
    }
    // Brings the global model back to a known start. A step run still open is finished before the
    // points are cleared.
    static void ResetModel()
    {
        CTinModel& m = tinModel();
        if (m.StepRunning())
            m.StepFinish();
        m.Clear();
        // Assigning through the base reference resets the settings part alone; points and
        // triangles are handled by Clear.
        static_cast<TinSettings&>(m) = TinSettings{};
        m.stepOption = false;
        m.bndDistance = 0.0;
    }
    // A grid of n x n points with the outer ring as the boundary.
    static void Grid(int n)
    {
        CTinModel& m = tinModel();
        TinFill(m, TinGridPoints(n, n, 1.0));
        // Spacing is 1, so 1.5 reaches the next point and the diagonal (1.41) but not two steps
        // along an edge. The ring then takes each outer point: 4(n - 1) of them, 12 for n = 4. A
        // failed assertion here leaves this helper, not the calling test.
        ASSERT_TRUE(m.BndAuto(1.5));
    }
    // Widens byte by byte, which is right for ASCII paths.
    std::u16string Path(const char* name) const
    {
        const std::string s = (folder / name).string();
        return std::u16string(s.begin(), s.end());
    }
    // The last message box's text.
    std::u16string LastMessage() const
    {
        // Searches from the newest question back, since file dialogs are recorded in the same
        // list.
        for (auto q = answers.Questions().rbegin(); q != answers.Questions().rend(); ++q)
            if (q->kind == YqAskKind::Message)
                return q->text;
        return {};
    }
    // Answers the input dialog with the text and OK. The text is captured by value because the
    // handler runs after this call has returned.
    void AnswerInputWith(std::u16string text)
    {
        wndDialogs().Register<WndInputValueRecord>(kWndInputValueDialog, [text](CBaseWnd&, WndInputValueRecord& r) {
            r.text = text;
            return intptr_t{kIdOk};
        });
    }

    CYqScriptedAnswers answers;
    // Declared after the answers it is bound to, so it is destroyed before them.
    YqAnswersScope answersScope{answers};
    ScriptedProgress::Log progress;
    std::function<std::unique_ptr<TinProgressView>()> keptMaker;
    std::unique_ptr<ZvWindow> window;
    std::filesystem::path folder;
};

TEST_F(TinCommandsTest, TriangulationPumpsInSlicesAndSaysItIsComplete)
{
    Grid(30);
    // The clock moves by 100 per tick step, so the run outlasts a slice and has to pump.
    platform->tickStep = 100;
    EXPECT_TRUE(wndFindCmdHandler(CAD_CMD_TIN_BNDTRANG)(*window, 0));
    EXPECT_EQ(progress.created, 1);
    EXPECT_EQ(progress.destroyed, 1);
    EXPECT_GT(progress.slices, 1);
    // 29 x 29 squares of two triangles make 1682, well above the bound.
    EXPECT_GT(tinModel().TrianCount(), 1000u);
    // Only the start is compared because the counts follow in the same message.
    EXPECT_TRUE(LastMessage().starts_with(yqLangText(u"TIN_TRIANG_OK"))) << std::string(LastMessage().begin(), LastMessage().end());
    // Renumbered in list order.
    int32_t n = 0;
    for (const CTinTrian* t = tinModel().FirstTrian(); t; t = t->NextTrian())
        EXPECT_EQ(t->number, n++);
}

// A cancelled run must leave the earlier result in place. The first triangle's address is compared
// as well as the count, since a rebuilt list could have the same length.
TEST_F(TinCommandsTest, CancelKeepsTheOldTrianglesAndSaysSo)
{
    Grid(30);
    ASSERT_TRUE(tinModel().Triangulate(nullptr, nullptr));
    const size_t before = tinModel().TrianCount();
    const CTinTrian* first = tinModel().FirstTrian();
    platform->tickStep = 100;
    progress.cancelAt = 2;
    EXPECT_FALSE(tinCmdTriangulate(*window));
    EXPECT_EQ(progress.slices, 2);
    EXPECT_EQ(tinModel().TrianCount(), before);
    EXPECT_EQ(tinModel().FirstTrian(), first);
    const std::u16string message = LastMessage();
    EXPECT_TRUE(message.starts_with(yqLangText(u"TIN_TRICANCELLED")));
    EXPECT_EQ(message.find(yqLangText(u"TIN_TRIANG_OK")), std::u16string::npos);
    // The message counts the cancelled run's triangles, not those still in the model.
    EXPECT_NE(message.find(u"Triangles: 0"), std::u16string::npos);
}

TEST_F(TinCommandsTest, ARunShorterThanASliceNeverPumps)
{
    Grid(30);
    platform->tickStep = 0; // the clock stands still
    EXPECT_TRUE(tinCmdTriangulate(*window));
    EXPECT_EQ(progress.slices, 0);
    EXPECT_EQ(progress.invalidated, 1); // the first text only
    EXPECT_EQ(tinProgressLine(window->tinProgress.points), u"Points: 0");
}

// The refusal comes before the progress window is made, so nothing has to be closed again.
TEST_F(TinCommandsTest, NoBoundaryNoRun)
{
    TinFill(tinModel(), TinGridPoints(3, 3));
    EXPECT_FALSE(tinCmdTriangulate(*window));
    EXPECT_EQ(progress.created, 0);
    EXPECT_EQ(LastMessage(), yqLangText(u"TIN_NOBNDR"));
    EXPECT_EQ(answers.Questions().back().caption, yqLangText(u"TIN_TRIANG"));
}

TEST_F(TinCommandsTest, AnOpenRingOrPointsTooFarOutAreRefusedBeforeTheRun)
{
    // Up a line and one step aside: the automatic boundary cannot close.
    TinFill(tinModel(), {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {1, 3, 0}});
    // The walk goes up to (0,3) and on to (1,3). From there the start is 3.16 away, out of reach
    // at 1.5 and also at the doubled 3.0, so the ring stays open.
    EXPECT_FALSE(tinCmdBndAuto(*window, 1.5));
    // Three or more places are left in the ring, so the refusal below rests on the ring being open
    // and not on its size.
    ASSERT_GE(tinModel().Boundary().size(), 3u);
    EXPECT_FALSE(tinCmdTriangulate(*window));
    EXPECT_EQ(progress.created, 0);
    EXPECT_EQ(LastMessage(), yqLangText(u"TIN_NOBNDR"));
    EXPECT_EQ(tinModel().TrianCount(), 0u);
    // A point beyond the exact tests' range: both commands say so.
    tinModel().AddPoint(1e80, 0.0, 0.0);
    // The range is checked ahead of the ring: the same points without the far one gave the missing
    // boundary message.
    EXPECT_FALSE(tinCmdBndAuto(*window, 1.5));
    EXPECT_EQ(LastMessage(), yqLangText(u"TIN_FARPOINTS"));
    EXPECT_FALSE(tinCmdTriangulate(*window));
    EXPECT_EQ(LastMessage(), yqLangText(u"TIN_FARPOINTS"));
    EXPECT_EQ(progress.created, 0);
}

// The model is set to step mode, so the command only starts the run and the keys carry it on. A
// key that takes no step is still handled, which keeps other window commands from acting during
// the run.
TEST_F(TinCommandsTest, StepKeysTakeTheirStepsAndEscKeepsWhatWasFound)
{
    struct Case {
        uint32_t key;
        bool shift, ctrl;
        uint32_t steps;
    };
    // Enter and Space take one step and the page keys ten; Shift or Ctrl makes that a hundred. The
    // letter stands last on purpose: its run is still open with no step taken when Esc is pressed
    // after the loop.
    const Case cases[] = {{kWndVkReturn, false, false, 1}, {kWndVkSpace, false, false, 1}, {0x22, false, false, 10},
                          {0x21, false, false, 10},         {0x22, true, false, 100},       {0x21, false, true, 100},
                          {u'A', false, false, 0}};
    for (const Case& c : cases) {
        // Also ends the run that the previous case left open.
        ResetModel();
        Grid(20);
        tinModel().stepOption = true;
        // Both are switched on first, so that the run turning them off and Esc bringing them back
        // can be seen.
        window->StoreCursorCross(true);
        window->SetSelectEnabled(true);
        ASSERT_TRUE(tinCmdTriangulate(*window));
        ASSERT_TRUE(tinModel().StepRunning());
        EXPECT_FALSE(window->CursorCross());
        EXPECT_FALSE(window->SelectEnabled());
        EXPECT_EQ(LastMessage(), yqLangText(u"TIN_TRISTEPINFO"));
        // The window hands every key to the model while the run lasts.
        EXPECT_TRUE(window->OnKeyDown(c.key, 0, c.shift, c.ctrl)) << c.key;
        EXPECT_EQ(tinModel().StepTriangulator()->TriangleCount(), c.steps) << c.key;
    }
    EXPECT_TRUE(window->OnKeyDown(kWndVkEscape, 0, false, false));
    EXPECT_FALSE(tinModel().StepRunning());
    EXPECT_TRUE(window->CursorCross());
    EXPECT_TRUE(window->SelectEnabled());
    EXPECT_EQ(tinModel().TrianCount(), 0u); // no step was taken in the last case
    EXPECT_EQ(LastMessage(), yqLangText(u"TIN_TRICANCELLED"));

    // Esc after some steps keeps them; running to the end finishes by itself.
    ResetModel();
    Grid(20);
    tinModel().stepOption = true;
    ASSERT_TRUE(tinCmdTriangulate(*window));
    // Esc after a hundred steps writes those hundred triangles to the model, unlike a cancelled
    // one-shot run.
    EXPECT_TRUE(tinStepKey(*window, 0x22, true, false));
    EXPECT_TRUE(tinStepKey(*window, kWndVkEscape, false, false));
    EXPECT_EQ(tinModel().TrianCount(), 100u);
    ResetModel();
    Grid(5);
    tinModel().stepOption = true;
    ASSERT_TRUE(tinCmdTriangulate(*window));
    // A 5 x 5 grid has 16 squares and so 32 triangles, fewer than one press of a hundred steps.
    // The bound of five presses keeps the test from looping forever if the run does not finish.
    for (int i = 0; i < 5 && tinModel().StepRunning(); ++i)
        tinStepKey(*window, 0x22, true, false);
    EXPECT_FALSE(tinModel().StepRunning());
    EXPECT_EQ(tinModel().TrianCount(), 32u);
    // Without a run the window keeps its keys.
    EXPECT_FALSE(tinStepKey(*window, kWndVkReturn, false, false));
}

// Changing the points during a step run makes its triangles useless. The next key, whether Esc or
// a step, has to notice this, drop them and still restore the window.
TEST_F(TinCommandsTest, PointsDeletedOrClearedBetweenStepsEndTheRunWithoutTriangles)
{
    const struct {
        const char* what;
        uint32_t key;
        bool clear;
    } cases[] = {
        {"a point deleted, then Esc", kWndVkEscape, false},
        {"a point deleted, then a step", kWndVkReturn, false},
        {"the model cleared, then Esc", kWndVkEscape, true},
        {"the model cleared, then Page Down", 0x22, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetModel();
        Grid(20);
        tinModel().stepOption = true;
        window->StoreCursorCross(true);
        ASSERT_TRUE(tinCmdTriangulate(*window));
        // Ten steps are taken first, so there are found triangles to drop.
        EXPECT_TRUE(tinStepKey(*window, 0x22, false, false));
        ASSERT_TRUE(tinModel().StepRunning());
        if (c.clear)
            tinModel().Clear();
        else
            ASSERT_TRUE(tinModel().DeletePoint(tinModel().FirstPoint()));
        // The key counts as handled even though it only ends the run.
        EXPECT_TRUE(tinStepKey(*window, c.key, false, false));
        EXPECT_FALSE(tinModel().StepRunning());
        EXPECT_EQ(tinModel().TrianCount(), 0u);
        EXPECT_TRUE(window->CursorCross()) << "the window's settings come back";
    }
}

TEST_F(TinCommandsTest, AFailedLoadShowsItsMessageAndKeepsTheModel)
{
    Grid(4);
    const std::u16string good = Path("good.tin");
    ASSERT_TRUE(tinSaveFile(tinModel(), good, false));
    {
        // The inner block closes the stream, so the text is on disk before the load reads it.
        std::ofstream bad(folder / "bad.tin", std::ios::binary);
        bad << "not a terrain file";
    }
    const size_t points = tinModel().PointCount();
    EXPECT_FALSE(tinCmdLoad(Path("bad.tin"), *window));
    EXPECT_EQ(tinModel().PointCount(), points);
    EXPECT_NE(LastMessage().find(u"bad.tin"), std::u16string::npos);
    EXPECT_FALSE(tinCmdLoad(Path("missing.tin"), *window));
    EXPECT_EQ(tinModel().PointCount(), points);

    // A sound file replaces the model.
    tinModel().AddPoint(50, 50, 0);
    // The added point made 17; going back to 16 shows that the load replaces the points and does
    // not add to them.
    EXPECT_TRUE(tinCmdLoad(good, *window));
    EXPECT_EQ(tinModel().PointCount(), points);

    // "<Dialog>" asks; a cancelled dialog sets error code 3 and changes nothing.
    apiState().errorCode = 0;
    answers.ExpectDialog(0);
    EXPECT_FALSE(tinCmdLoad(kTinAskDialog, *window));
    EXPECT_EQ(apiState().errorCode, kTinErrCancelled);
    ASSERT_FALSE(answers.Questions().empty());
    EXPECT_EQ(answers.Questions().back().text, kDlgOpenFileName);
    // An empty name opens the file dialog just as the asking name does; the scripted answer fills
    // in the path.
    answers.ExpectDialog(1, [&](void* data) { static_cast<YqFileDialogData*>(data)->fileName = good; });
    EXPECT_TRUE(tinCmdLoad(u"", *window));
    EXPECT_EQ(tinModel().PointCount(), points);
}

TEST_F(TinCommandsTest, SavingThePartNeedsABoundary)
{
    TinFill(tinModel(), TinGridPoints(3, 3));
    // The refusal must come before the file is opened, or an empty one would be left behind.
    EXPECT_FALSE(tinCmdSave(Path("part.tin"), *window, true));
    EXPECT_EQ(LastMessage(), u"The boundary has fewer than 3 points");
    EXPECT_FALSE(std::filesystem::exists(folder / "part.tin"));
    // Saving the whole model has no need of a boundary.
    EXPECT_TRUE(tinCmdSave(Path("whole.tin"), *window, false));
    EXPECT_TRUE(std::filesystem::exists(folder / "whole.tin"));
}

TEST_F(TinCommandsTest, ANegativeDeltaKeepsThePreviousOne)
{
    TinFill(tinModel(), {{0, 0, 0}, {0.05, 0, 0}, {5, 5, 0}});
    tinCmdState().delta = 0.1;
    AnswerInputWith(u"-1");
    // -1 is refused and the stored 0.1 is used: the points 0.05 apart count as duplicates and one
    // goes. The two left are about 7 apart, so 0.5 finds nothing more.
    EXPECT_EQ(tinCmdDeleteDuplicates(*window), 1);
    EXPECT_EQ(tinCmdState().delta, 0.1);
    AnswerInputWith(u"0.5");
    EXPECT_EQ(tinCmdDeleteDuplicates(*window), 0);
    EXPECT_EQ(tinCmdState().delta, 0.5);
    EXPECT_EQ(LastMessage(), yqLangText(u"TIN_NODUPPT"));
}

TEST_F(TinCommandsTest, AutoBoundaryAsksForItsDistanceAndNeedsThreePoints)
{
    TinFill(tinModel(), {{0, 0, 0}, {1, 0, 0}});
    // A positive distance is used without asking, so too few points is the first thing reported.
    EXPECT_FALSE(tinCmdBndAuto(*window, 5.0));
    EXPECT_EQ(LastMessage(), u"There are no TIN points");
    ResetModel();
    TinFill(tinModel(), TinGridPoints(4, 4));
    AnswerInputWith(u"0");
    // A negative distance makes the command ask. The answer 0 is refused and leaves the stored
    // distance alone; 1.5 is accepted and kept.
    EXPECT_FALSE(tinCmdBndAuto(*window, -1.0));
    EXPECT_EQ(tinCmdState().distance, kTinDistanceStart);
    AnswerInputWith(u"1.5");
    EXPECT_TRUE(tinCmdBndAuto(*window, -1.0));
    EXPECT_EQ(tinCmdState().distance, 1.5);
    // 16 points less the 4 inner ones.
    EXPECT_EQ(tinModel().Boundary().size(), 12u);
}

TEST_F(TinCommandsTest, DeletingInsideTheBoundaryAsksFirst)
{
    Grid(4);
    ASSERT_TRUE(tinModel().Triangulate(nullptr, nullptr));
    // With No the command reports failure and the triangles stay; the second round shows that the
    // answer alone made the difference.
    answers.ExpectMessageBox(kIdNo);
    const size_t triangles = tinModel().TrianCount();
    EXPECT_FALSE(wndFindCmdHandler(CAD_CMD_TIN_BNDDELTR)(*window, 0));
    EXPECT_EQ(tinModel().TrianCount(), triangles);
    answers.ExpectMessageBox(kIdYes);
    EXPECT_TRUE(wndFindCmdHandler(CAD_CMD_TIN_BNDDELTR)(*window, 0));
    EXPECT_EQ(tinModel().TrianCount(), 0u);
    EXPECT_EQ(answers.Questions().back().caption, yqLangText(u"TIN_CMD_TRIDELB"));
}

} // namespace
