// The postprocessor's run as the machine script sees it: every event with its arguments, recorded
// by a script that prints them, for the contour, rapid-move, coordinate and kerf rules; polylines
// walked as their lines and arcs; errors of the script; runs after one set-up; a job whose source
// drawing is closed before it runs.
#include "app/scripting/tests/pp_test_fixture.h"

#include "app/cam/postprocessor.h"
#include "app/scripting/tests/ap_stop_box_host.h"
#include "app/shell/ks_script_run.h"
#include "app/shell/tests/ks_file_limit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <optional>

namespace {

using Lines = std::vector<std::string>;

class PpExecuteTest : public ::testing::Test {
protected:
    Lines Run(std::u16string_view machine = u"Plasma G-code")
    {
        pp.Reset(world.drawing, machine);
        pp.Execute();
        return PpJobWorld::Lines();
    }

    PpJobWorld world;
    TPostProcessor pp{world.dm};
};

constexpr double kPi = std::numbers::pi;

struct RunCase {
    const char* what;
    std::function<void(PpJobWorld&)> make;
    Lines expected;
};

TEST_F(PpExecuteTest, EventsFollowTheContoursTheirPointsAndKerfSides)
{
    const RunCase cases[] = {
        {"one contour, starting on the origin",
         [](PpJobWorld& w) {
             w.Line(0, 0, 10, 0, kPpOR);
             w.Line(10, 0, 10, 5, kPpOR);
         },
         {"OnPgmStart", "OnRapidMoveOFF", "OnKerfOutsRight 0", "OnToolDown", "OnLine 0 0 10 0", "OnLine 10 0 10 5",
          "OnToolUp", "OnKerfOFF 3", "OnPgmEnd"}},
        {"a line drawn from the far end breaks the contour",
         [](PpJobWorld& w) {
             w.Line(0, 0, 10, 0, kPpOR);
             w.Line(10, 5, 10, 0, kPpOR);
         },
         {"OnPgmStart", "OnRapidMoveOFF", "OnKerfOutsRight 0", "OnToolDown", "OnLine 0 0 10 0", "OnToolUp",
          "OnKerfOFF 3", "OnRapidMoveON 10 0 10 5", "OnRapidMoveOFF", "OnKerfOutsRight 0", "OnToolDown",
          "OnLine 10 5 10 0", "OnToolUp", "OnKerfOFF 3", "OnPgmEnd"}},
        {"a gap of exactly the tolerance in X and Y keeps the contour and needs no rapid move",
         [](PpJobWorld& w) {
             w.Set("MinEntityDistance", TDsValue::Real(0.5));
             w.Line(0.5, -0.5, 10, 0, kPpOff);
             w.Line(10.5, 0.5, 20, 0, kPpOff);
         },
         {"OnPgmStart", "OnRapidMoveOFF", "OnToolDown", "OnLine 0.5 -0.5 10 0", "OnLine 10.5 0.5 20 0", "OnToolUp",
          "OnPgmEnd"}},
        {"a gap just past the tolerance in Y alone breaks it",
         [](PpJobWorld& w) {
             w.Set("MinEntityDistance", TDsValue::Real(0.5));
             w.Line(0, 0, 10, 0, kPpOff);
             w.Line(10, 0.625, 20, 0, kPpOff);
         },
         {"OnPgmStart", "OnRapidMoveOFF", "OnToolDown", "OnLine 0 0 10 0", "OnToolUp", "OnRapidMoveON 10 0 10 0.625",
          "OnRapidMoveOFF", "OnToolDown", "OnLine 10 0.625 20 0", "OnToolUp", "OnPgmEnd"}},
        {"incremental: targets relative to the move's start, starts as they are",
         [](PpJobWorld& w) {
             w.Set("IsPgmIncremental", TDsValue::Integer(1));
             w.Line(0, 0, 2, 2, kPpOff);
             w.Line(10, 0, 20, 5, kPpOff);
         },
         {"OnPgmStart", "OnRapidMoveOFF", "OnToolDown", "OnLine 0 0 2 2", "OnToolUp", "OnRapidMoveON 2 2 8 -2",
          "OnRapidMoveOFF", "OnToolDown", "OnLine 10 0 10 5", "OnToolUp", "OnPgmEnd"}},
        {"the unit factor scales ends and centres, never starts and radii",
         [](PpJobWorld& w) {
             w.Set("UnitFactor", TDsValue::Integer(1000));
             w.Line(1, 1, 10, 0, kPpOff);
             w.Arc(0, 0, 10, 0, kPi / 2, kPpOff);
         },
         {"OnPgmStart", "OnRapidMoveON 0 0 1000 1000", "OnRapidMoveOFF", "OnToolDown", "OnLine 1 1 10000 0",
          "OnArcCCW 10 -10000 0 10 0 0 10000", "OnToolUp", "OnPgmEnd"}},
        {"an arc's centre relative to its start",
         [](PpJobWorld& w) { w.Arc(0, 0, 10, 0, kPi / 2, kPpOff); },
         {"OnPgmStart", "OnRapidMoveON 0 0 10 0", "OnRapidMoveOFF", "OnToolDown", "OnArcCCW 10 -10 0 10 0 0 10",
          "OnToolUp", "OnPgmEnd"}},
        {"an arc's centre absolute, also in an incremental program",
         [](PpJobWorld& w) {
             w.Set("ArcCenterIsAbolute", TDsValue::Integer(1));
             w.Set("IsPgmIncremental", TDsValue::Integer(1));
             w.Arc(0, 0, 10, 0, kPi / 2, kPpOff);
         },
         {"OnPgmStart", "OnRapidMoveON 0 0 10 0", "OnRapidMoveOFF", "OnToolDown", "OnArcCCW 10 0 0 10 0 -10 10",
          "OnToolUp", "OnPgmEnd"}},
        {"a clockwise arc follows its own direction, not its layer's",
         [](PpJobWorld& w) { w.Arc(0, 0, 10, kPi / 2, -kPi / 2, kPpOL); },
         {"OnPgmStart", "OnRapidMoveON 0 0 0 10", "OnRapidMoveOFF", "OnKerfOutsLeft 0", "OnToolDown",
          "OnArcCW 10 0 -10 0 10 10 0", "OnToolUp", "OnKerfOFF 4", "OnPgmEnd"}},
        {"a circle starts and ends at its start angle",
         [](PpJobWorld& w) { w.Circle(5, 5, 2, kPpIL); },
         {"OnPgmStart", "OnRapidMoveON 0 0 7 5", "OnRapidMoveOFF", "OnKerfInsLeft 0", "OnToolDown",
          "OnArcCCW 2 -2 0 7 5 7 5", "OnToolUp", "OnKerfOFF 2", "OnPgmEnd"}},
        {"another layer within a contour changes the kerf side before its geometry",
         [](PpJobWorld& w) {
             w.Line(0, 0, 10, 0, kPpOR);
             w.Line(10, 0, 10, 5, kPpIR);
         },
         {"OnPgmStart", "OnRapidMoveOFF", "OnKerfOutsRight 0", "OnToolDown", "OnLine 0 0 10 0", "OnKerfInsRight 3",
          "OnLine 10 0 10 5", "OnToolUp", "OnKerfOFF 1", "OnPgmEnd"}},
        {"kerf output off raises no kerf event",
         [](PpJobWorld& w) {
             w.Set("OutputKerfCmd", TDsValue::Integer(0));
             w.Line(0, 0, 10, 0, kPpOR);
             w.Line(10, 0, 10, 5, kPpIR);
         },
         {"OnPgmStart", "OnRapidMoveOFF", "OnToolDown", "OnLine 0 0 10 0", "OnLine 10 0 10 5", "OnToolUp",
          "OnPgmEnd"}},
        {"entities off the CAM layers and other kinds on them are not taken",
         [](PpJobWorld& w) {
             w.Line(0, 0, 10, 0, u"0");
             PpJobWorld::OnLayer(zvBlockAddEllipse(w.block, 0, 0, 5, 3, 0, 0, 2 * kPi), kPpOR);
             PpJobWorld::OnLayer(zvBlockAddRect(w.block, 0, 0, 4, 2, 0, 0), kPpOR);
             zvPropPutBool(w.Line(0, 0, 1, 1, kPpOR), CAD_PROP_ENT_DELETED, 1);
         },
         {}},
        {"a polyline is walked as its lines and arcs in vertex order",
         [](PpJobWorld& w) {
             w.Line(-5, 0, 0, 0, kPpOR);
             // (0,0) to (10,0), a half circle bulging to y < 0 up to (10,10)... counter-clockwise, then back.
             w.Polyline({{{0, 0, 0}, {10, 0, 1}, {10, 10, 0}, {0, 10, 0}}}, false, kPpOR);
             w.Line(0, 10, 0, 20, kPpOR);
         },
         {"OnPgmStart", "OnRapidMoveON 0 0 -5 0", "OnRapidMoveOFF", "OnKerfOutsRight 0", "OnToolDown",
          "OnLine -5 0 0 0", "OnLine 0 0 10 0", "OnArcCCW 5 0 5 10 0 10 10", "OnLine 10 10 0 10", "OnLine 0 10 0 20",
          "OnToolUp", "OnKerfOFF 3", "OnPgmEnd"}},
    };
    for (const RunCase& c : cases) {
        PpJobWorld w;
        c.make(w);
        TPostProcessor job(w.dm);
        job.Reset(w.drawing, u"Plasma G-code");
        job.Execute();
        EXPECT_EQ(PpJobWorld::Lines(), c.expected) << c.what;
    }
}

} // namespace

namespace {

// Records what the run does with its bar.
class PpBarRecorder : public IPpProgressBar {
public:
    void ResetBar() override { events.push_back("reset"); }
    void StepBar() override { events.push_back("step"); }
    std::vector<std::string> events;
};

TEST_F(PpExecuteTest, TwoRunsAfterOneSetUpLeaveTwoProgramsNumberedOnAndStepTheBar)
{
    world.Set("PrintLineNumber", TDsValue::Integer(1));
    world.Set("LineNumPrefix", TDsValue::Text(u"N"));
    world.Set("LineNumStart", TDsValue::Integer(10));
    world.Set("LineNumStep", TDsValue::Integer(5));
    world.SetScript("uses CAM; procedure OnPgmStart; begin CAM_PrintLine('%', ''); end;"
                    "procedure OnLine(spx, spy, epx, epy: Double; AEntity: Integer);"
                    "begin CAM_PrintLine('G01 X' + FloatToStr(epx), ''); end;");
    world.Line(0, 0, 1.5, 0, kPpOff);
    world.Line(7, 0, 8, 0, kPpOff);
    PpBarRecorder bar;
    pp.Reset(world.drawing, u"Plasma G-code", &bar);
    pp.Execute();
    pp.Execute();
    EXPECT_EQ(PpJobWorld::Lines(), (Lines{"N10 %", "N15 G01 X1.5", "N20 G01 X8", "N25 %", "N30 G01 X1.5", "N35 G01 X8"}));
    const std::vector<std::string> oneRun{"reset", "reset", "step", "step", "reset"};
    std::vector<std::string> twoRuns = oneRun;
    twoRuns.insert(twoRuns.end(), oneRun.begin(), oneRun.end());
    EXPECT_EQ(bar.events, twoRuns);
    // A new set-up empties the list and numbers from the start again.
    pp.Reset(world.drawing, u"Plasma G-code");
    pp.Execute();
    EXPECT_EQ(PpJobWorld::Lines(), (Lines{"N10 %", "N15 G01 X1.5", "N20 G01 X8"}));
}

// The decimal separator of the machine formats every number the script turns into text.
TEST_F(PpExecuteTest, TheMachinesSeparatorFormatsTheScriptsNumbers)
{
    world.Set("DecimalSep", TDsValue::Text(u","));
    world.Line(0, 0, 1.25, 0, kPpOff);
    EXPECT_EQ(Run(), (Lines{"OnPgmStart", "OnRapidMoveOFF", "OnToolDown", "OnLine 0 0 1,25 0", "OnToolUp", "OnPgmEnd"}));
}

// The handles the events pass are those of the job's copies, in the job drawing's order.
TEST_F(PpExecuteTest, EntityHandlesAreTheJobsCopies)
{
    const ZVHANDLE source = world.Line(0, 0, 10, 0, kPpOR);
    world.Arc(0, 0, 10, 0, kPi / 2, kPpOR);
    Run();
    ASSERT_EQ(pp.CAMEntitysCount(), 2);
    const ZVHANDLE first = zvBlockGetFirstEnt(pp.JobBlock());
    const ZVHANDLE second = zvBlockGetNextEnt(pp.JobBlock(), first);
    std::vector<std::u16string> handles;
    for (const TDataRec& record : *camState().CNCDataList)
        if (!record.Description.empty()) handles.push_back(record.Description);
    EXPECT_EQ(handles, (std::vector<std::u16string>{cuIntToStr(static_cast<int64_t>(first)),
                                                    cuIntToStr(static_cast<int64_t>(second))}));
    EXPECT_NE(first, source);
    EXPECT_EQ(PpJobWorld::CamLayerOf(first), u"Outercontour-Clockwise");
}

TEST_F(PpExecuteTest, ScriptErrorsEndTheRunAndKeepWhatWasPrinted)
{
    struct ErrorCase {
        const char* what;
        std::string script;
        TScErrorKind kind;
        Lines kept;
    };
    const std::string recorder(kPpRecorderScript);
    const ErrorCase cases[] = {
        {"a compile error raises no event", recorder + "procedure Broken; begin x := ; end;", TScErrorKind::Compile, {}},
        {"an error in the main block raises no event",
         recorder + "begin CAM_PrintLine('main', ''); raise Exception.Create('no main'); end.", TScErrorKind::Runtime,
         {"main"}},
        {"an error inside an event ends the run there",
         std::string(kPpRecorderScript.substr(0, kPpRecorderScript.find("procedure OnToolUp"))) +
             "procedure OnToolUp; begin P('OnToolUp'); raise Exception.Create('torch stuck'); end;" +
             std::string(kPpRecorderScript.substr(kPpRecorderScript.find("procedure OnLine"))),
         TScErrorKind::Runtime,
         {"OnPgmStart", "OnRapidMoveOFF", "OnKerfOutsRight 0", "OnToolDown", "OnLine 0 0 10 0", "OnToolUp"}},
        {"a line number past the range ends the run",
         recorder + "begin fPrintLineNumber := True; fLineNumStart := 2147483646; fLineNumStep := 1; end.",
         TScErrorKind::Runtime, {"N2147483646 OnPgmStart", "N2147483647 OnRapidMoveOFF"}},
    };
    world.Line(0, 0, 10, 0, kPpOR);
    world.Line(20, 0, 30, 0, kPpOR);
    for (const ErrorCase& c : cases) {
        world.SetScript(c.script);
        PpBarRecorder bar;
        pp.Reset(world.drawing, u"Plasma G-code", &bar);
        try {
            pp.Execute();
            ADD_FAILURE() << c.what;
        } catch (const EPpScriptError& error) {
            EXPECT_EQ(error.Info().kind, c.kind) << c.what;
            EXPECT_NE(error.Text().find(u"Plasma G-code"), std::u16string::npos) << c.what;
        }
        EXPECT_EQ(PpJobWorld::Lines(), c.kept) << c.what;
        ASSERT_FALSE(bar.events.empty());
        EXPECT_EQ(bar.events.back(), "reset") << c.what;
    }
}

// A bar whose Cancel the user presses while the script loops: the poll asks it a few times.
class PpCancellingBar : public IPpProgressBar {
public:
    void ResetBar() override {}
    void StepBar() override {}
    bool CancelRequested() override { return ++polls >= 3; }
    int polls = 0;
};

// A machine script caught in a loop ends by Cancel, or by the step budget where no Cancel is
// shown; the run says "Stopped", the output list is empty and the script's own file is not written.
TEST_F(PpExecuteTest, ALoopingScriptEndsByCancelOrByTheBudgetAndWritesNothing)
{
    const std::filesystem::path file = world.folder.Path() / "loop.nc";
    const std::string old = "old program\r\n";
    std::ofstream(file, std::ios::binary) << old;
    const std::string fileText(file.string());
    world.SetScript("uses CAM; var n: Integer;\n"
                    "procedure OnPgmStart; begin CAM_PrintLine('G90', ''); while True do n := 1 - n; end;\n"
                    "procedure OnPgmEnd; begin CAM_SaveToFile('" + fileText + "'); end;\n");
    world.Line(0, 0, 10, 0, kPpOR);
    struct StopCase {
        const char* what;
        bool cancel;
        std::u16string_view reason;
    };
    for (const StopCase c : {StopCase{"Cancel", true, u"Script stopped"},
                             StopCase{"budget", false, u"ran past its budget of 100000 steps"}}) {
        PpCancellingBar bar;
        pp.Reset(world.drawing, u"Plasma G-code", c.cancel ? &bar : nullptr);
        pp.atScripter1.SetStepBudget(c.cancel ? kPpScriptStepBudget : 100000);
        try {
            pp.Execute();
            ADD_FAILURE() << c.what;
        } catch (const EPpStopped& stopped) {
            EXPECT_EQ(stopped.Text().substr(0, 8), u"Stopped:") << c.what;
            EXPECT_NE(stopped.Text().find(c.reason), std::u16string::npos) << c.what;
        }
        if (c.cancel) {
            EXPECT_GE(bar.polls, 3) << c.what;
        }
        EXPECT_EQ(CAM_RecordCount(), 0) << c.what;
        EXPECT_EQ(ksReadFileBytes(file), old) << c.what;
        EXPECT_FALSE(pp.atScripter1.Running()) << c.what;
    }
    // The postprocessor's own budget is the generous default.
    EXPECT_EQ(TPostProcessor(world.dm).atScripter1.StepBudget(), kPpScriptStepBudget);
}

// One job is one run however many events it raises: events that each stay well within the step
// budget or the memory bound end the job once together they pass it, and a job of many short
// events shows one Stop box, whose Stop ends it. Nothing is written.
TEST_F(PpExecuteTest, AJobsEventsShareOneBudgetOneMemoryBoundAndOneStopBox)
{
    const std::filesystem::path file = world.folder.Path() / "job.nc";
    const std::string old = "old program\r\n";
    std::ofstream(file, std::ios::binary) << old;
    const std::string fileText(file.string());
    struct Case {
        const char* what;
        std::string onLine;  // the body of OnLine, run once for each of the job's lines
        uint64_t steps;
        int64_t bytes;
        bool box;
        std::u16string_view reason;
    };
    const Case cases[] = {
        {"steps", "for K := 1 to 30000 do N := N + 1;", 100000, 0, false, u"ran past its budget of 100000 steps"},
        {"memory", "for K := 1 to 8000 do L.Add('abcdefghijklmnopqrstuvwxyz');", kPpScriptStepBudget, 1024 * 1024,
         false, u"holds more than its limit of 1 MB of memory"},
        {"Stop", "for K := 1 to 1000 do N := N + 1;", kPpScriptStepBudget, 0, true, u"Script stopped"},
    };
    for (int i = 0; i < 60; ++i)
        world.Line(0, 10.0 * i, 5, 10.0 * i, kPpOR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.SetScript("uses CAM; var N: Integer; L: TStringList;\n"
                        "procedure OnPgmStart; begin L := TStringList.Create; CAM_PrintLine('G90', ''); end;\n"
                        "procedure OnLine(spx, spy, epx, epy: Double; AEntity: Integer); var K: Integer;\n"
                        "begin " + c.onLine + " end;\n"
                        "procedure OnPgmEnd; begin CAM_SaveToFile('" + fileText + "'); end;\n");
        std::optional<ApStopPressingHost> host;
        if (c.box)
            host.emplace();
        pp.Reset(world.drawing, u"Plasma G-code");
        pp.atScripter1.SetStepBudget(c.steps);
        pp.atScripter1.SetMemoryBound(c.bytes);
        try {
            pp.Execute();
            ADD_FAILURE() << "the job ran to its end";
        } catch (const EPpStopped& stopped) {
            EXPECT_NE(stopped.Text().find(c.reason), std::u16string::npos)
                << std::string(stopped.Text().begin(), stopped.Text().end());
        }
        if (host) {
            EXPECT_EQ(host->titles, std::vector<std::u16string>{u"Machine \"Plasma G-code\""});
        }
        EXPECT_EQ(CAM_RecordCount(), 0);
        EXPECT_EQ(ksReadFileBytes(file), old);
        EXPECT_FALSE(ksScriptRunActive());
    }
}

TEST_F(PpExecuteTest, AJobWithoutCamEntitiesOrWithoutAMachineRunsNothing)
{
    // No drawing: nothing, not even the main block.
    world.SetScript("uses CAM; begin CAM_PrintLine('main', ''); end.");
    pp.Reset(0, u"Plasma G-code");
    pp.Execute();
    EXPECT_EQ(CAM_RecordCount(), 0);
    // A set-up that failed refuses the run of the entities it had copied.
    world.Line(0, 0, 10, 0, kPpOR);
    EXPECT_THROW(pp.Reset(world.drawing, u"No such machine"), EDsError);
    EXPECT_THROW(pp.Execute(), ECamError);
    EXPECT_EQ(CAM_RecordCount(), 0);
}

// The job's copies take the job drawing's own layers: closing the source drawing between two jobs
// (and before a run) leaves them whole. Run under the address sanitizer natively.
TEST_F(PpExecuteTest, ClosingTheSourceDrawingBetweenJobsLeavesTheCopiesWhole)
{
    world.Line(0, 0, 10, 0, kPpOR);
    world.Line(10, 0, 10, 5, kPpIR);
    pp.Reset(world.drawing, u"Plasma G-code");
    zvDeleteDrawing(world.drawing);
    world.drawing = 0;
    pp.Execute();
    const Lines expected{"OnPgmStart", "OnRapidMoveOFF", "OnKerfOutsRight 0", "OnToolDown", "OnLine 0 0 10 0",
                         "OnKerfInsRight 3", "OnLine 10 0 10 5", "OnToolUp", "OnKerfOFF 1", "OnPgmEnd"};
    EXPECT_EQ(PpJobWorld::Lines(), expected);
    for (ZVHANDLE e = zvBlockGetFirstEnt(pp.JobBlock()); e; e = zvBlockGetNextEnt(pp.JobBlock(), e))
        EXPECT_NE(PpJobWorld::CamLayerOf(e), u"");

    // A second source drawing, closed the same way; the next set-up clears the job drawing's
    // copies of the first.
    const ZVHANDLE second = PpJobWorld::NewDrawing();
    const ZVHANDLE block = zvDrwGetFirstObject(second, CAD_OBJ_BLOCK);
    PpJobWorld::OnLayer(zvBlockAddLine(block, 0, 0, 3, 4), kPpOL);
    pp.Reset(second, u"Plasma G-code");
    zvDeleteDrawing(second);
    pp.Execute();
    EXPECT_EQ(PpJobWorld::Lines(), (Lines{"OnPgmStart", "OnRapidMoveOFF", "OnKerfOutsLeft 0", "OnToolDown",
                                          "OnLine 0 0 3 4", "OnToolUp", "OnKerfOFF 4", "OnPgmEnd"}));
    // A set-up for the closed drawing's handle copies nothing.
    pp.Reset(second, u"Plasma G-code");
    EXPECT_EQ(pp.CAMEntitysCount(), 0);
}

// Entities of every block are taken, blocks in the drawing's order, and erased ones are not.
TEST_F(PpExecuteTest, EveryBlockIsSearchedInOrder)
{
    world.Line(0, 0, 10, 0, kPpOff);
    const ZVHANDLE erased = world.Line(10, 0, 10, 10, kPpOff);
    zvBlockSelectEnt(world.block, erased, 1);
    zvBlockSelErase(world.block);
    const ZVHANDLE other = zvDrwAddBlock(world.drawing, cuStrToWChar(u"Part").get(), 0, 0);
    ASSERT_NE(other, 0u);
    PpJobWorld::OnLayer(zvBlockAddLine(other, 10, 0, 20, 0), kPpOff);
    EXPECT_EQ(Run(), (Lines{"OnPgmStart", "OnRapidMoveOFF", "OnToolDown", "OnLine 0 0 10 0", "OnLine 10 0 20 0",
                            "OnToolUp", "OnPgmEnd"}));
}

// An event that reaches back into its own postprocessor (through a message box here; a script
// library would do the same) can neither set the job up again nor start a second run: the walk
// keeps its job drawing and script.
class PpReentrySeam : public TScMessageSeam {
public:
    PpReentrySeam(TPostProcessor& job, ZVHANDLE jobDrawing) : pp(job), drawing(jobDrawing) {}
    void ShowMessage(std::u16string_view) override
    {
        try {
            pp.Reset(drawing, u"Plasma G-code");
        } catch (const EDsError&) {
            refused.push_back("set-up");
        }
        try {
            pp.Execute();
        } catch (const ECamError&) {
            refused.push_back("run");
        }
    }
    TPostProcessor& pp;
    ZVHANDLE drawing;
    std::vector<std::string> refused;
};

TEST_F(PpExecuteTest, AnEventCannotSetUpOrRunItsOwnJob)
{
    std::string script(kPpRecorderScript);
    const std::string toolUp = "procedure OnToolUp; begin P('OnToolUp'); end;";
    script.replace(script.find(toolUp), toolUp.size(), "procedure OnToolUp; begin ShowMessage('again'); P('OnToolUp'); end;");
    world.SetScript(script);
    world.Line(0, 0, 10, 0, kPpOff);
    PpReentrySeam seam(pp, world.drawing);
    ScSetMessageSeam(&seam);
    const Lines lines = Run();
    ScSetMessageSeam(nullptr);
    EXPECT_EQ(seam.refused, (std::vector<std::string>{"set-up", "run"}));
    EXPECT_EQ(lines, (Lines{"OnPgmStart", "OnRapidMoveOFF", "OnToolDown", "OnLine 0 0 10 0", "OnToolUp", "OnPgmEnd"}));
}

} // namespace

namespace {

// Entities on CAM layers of kinds that are not cut are named after the run, by kind and layer, with
// the way out; what is cut is written as before. A rectangle exploded as the note says is cut.
TEST_F(PpExecuteTest, EntitiesOfKindsNotCutAreReportedByKindAndLayer)
{
    world.Line(200, 0, 210, 0, kPpOff);
    PpJobWorld::OnLayer(zvBlockAddRect2(world.block, 0, 0, 40, 20, 0, 0), kPpOR);
    PpJobWorld::OnLayer(zvBlockAddEllipse(world.block, 100, 50, 20, 10, 0, 0, 2 * kPi), kPpOL);
    PpJobWorld::OnLayer(zvBlockAddEllipse(world.block, 150, 50, 20, 10, 0, 0, 2 * kPi), kPpOL);
    world.Polyline({{{0, 100, 0}, {10, 110, 0}, {20, 100, 0}, {30, 110, 0}}}, false, kPpIR);
    zvPropPutInt(zvBlockGetLastEnt(world.block), CAD_PROP_PLINE_FIT, CAD_PLFIT_SPLINE);
    const Lines cut = Run();
    EXPECT_FALSE(cut.empty());
    EXPECT_EQ(pp.JobNotes(),
              (std::vector<std::u16string>{
                  u"1 rectangle on Outercontour-Clockwise was not cut: explode it into a polyline.",
                  u"2 ellipses on Outercontour-Counterclockwise were not cut: explode them into a polyline.",
                  u"1 curve-fitted polyline on Innercontour-Clockwise was not cut: explode it into lines and arcs."}));

    // Exploded, the rectangle is cut.
    zvBlockUnselect(world.block);
    for (ZVHANDLE e = zvBlockGetFirstEnt(world.block); e; e = zvBlockGetNextEnt(world.block, e))
        if (zvPropGetInt(e, CAD_PROP_ENT_TYPE) == CAD_ENT_RECT) zvBlockSelectEnt(world.block, e, 1);
    ASSERT_GT(zvBlockSelExplode(world.block), 0);
    EXPECT_GT(Run().size(), cut.size());
    EXPECT_EQ(pp.JobNotes().size(), 2u);
}

} // namespace
