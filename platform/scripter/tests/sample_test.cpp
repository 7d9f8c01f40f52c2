// The sample machine output script, driven with the event sequences of a postprocessor run; a
// tiny "CAM" library stands in for the program's output list and a tiny "Postprocessor" library
// for the machine's settings and tool.
#include "sctest_util.h"
#include "zv_test_paths.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> gNc;
std::vector<std::string> gDescriptions;
bool gPrintLineNumber = true;

// The machine and tool the tiny "Postprocessor" library answers with.
struct TinyMachine {
    std::u16string floatFormat;
    bool incremental = false;
    bool centreAbsolute = false;
    double unitFactor = 1;
    double feed = 2400;
    double pierceTime = 0;
};
TinyMachine gMachine;

class TTinyCamLibrary : public TatScripterLibrary {
public:
    using TatScripterLibrary::TatScripterLibrary;
    static std::u16string_view LibraryName() { return u"CAM"; }
    void Init() override
    {
        TatClass& c = DefineClass();
        c.DefineMethod(u"CAM_PrintLine", 2, tkNone, {}, [](TatVirtualMachine& vm) {
            gDescriptions.push_back(Utf8(vm.GetInputArg(1).ToText()));
            gNc.push_back(Utf8(vm.GetInputArg(0).ToText()));
        }, false, u"Val1: string; Val2: string");
        c.DefineProp(u"fPrintLineNumber", tkVariant,
                     [](TatVirtualMachine& vm) { vm.ReturnOutputArg(TScValue::Bool(gPrintLineNumber)); },
                     [](TatVirtualMachine& vm) { gPrintLineNumber = vm.GetInputArg(0).ToBool(); });
        const char16_t* kerfNames[] = {u"ktNone", u"ktInsRight", u"ktInsLeft", u"ktOutsRight", u"ktOutsLeft"};
        for (int32_t i = 0; i < 5; ++i)
            c.AddConstant(kerfNames[i], TScValue::Int(i));
    }
};

class TTinyPostprocessorLibrary : public TatScripterLibrary {
public:
    using TatScripterLibrary::TatScripterLibrary;
    static std::u16string_view LibraryName() { return u"Postprocessor"; }
    void Init() override
    {
        TatClass& c = DefineClass();
        c.DefineMethod(u"ppFloatFormat", 0, tkVariant, {},
                       [](TatVirtualMachine& vm) { vm.ReturnOutputArg(TScValue::Text(gMachine.floatFormat)); });
        c.DefineMethod(u"ppIsPgmIncremental", 0, tkVariant, {},
                       [](TatVirtualMachine& vm) { vm.ReturnOutputArg(TScValue::Bool(gMachine.incremental)); });
        c.DefineMethod(u"ppArcCenterAbsolute", 0, tkVariant, {},
                       [](TatVirtualMachine& vm) { vm.ReturnOutputArg(TScValue::Bool(gMachine.centreAbsolute)); });
        c.DefineMethod(u"ppUnitFactor", 0, tkVariant, {},
                       [](TatVirtualMachine& vm) { vm.ReturnOutputArg(TScValue::Real(gMachine.unitFactor)); });
        c.DefineMethod(u"ppID", 0, tkInteger, {}, [](TatVirtualMachine& vm) { vm.ReturnOutputArg(TScValue::Int(1)); });
        c.DefineMethod(u"ppGetFloatToolTableValue", 1, tkVariant, {}, [](TatVirtualMachine& vm) {
            const std::u16string name = vm.GetInputArg(0).ToText();
            const double value = name == u"Feed" ? gMachine.feed : name == u"PierceTime" ? gMachine.pierceTime : 0;
            vm.ReturnOutputArg(TScValue::Real(value));
        }, false, u"AParamName: string");
    }
};

std::u16string ReadSample(const char* name)
{
    std::ifstream in(std::string(zvScripterSamplesDir) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ScAscii(ss.str());
}

struct Event {
    const char16_t* name;
    std::vector<TScValue> args;
};

std::vector<TScValue> Reals(std::initializer_list<double> values)
{
    std::vector<TScValue> r;
    for (const double v : values)
        r.push_back(TScValue::Real(v));
    return r;
}

class SampleScript : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestLibrary<TTinyCamLibrary>();
        RegisterTestLibrary<TTinyPostprocessorLibrary>();
        gMachine = TinyMachine{};
        gNc.clear();
        gDescriptions.clear();
        gPrintLineNumber = true;
        engine.SetSourceText(ReadSample("plasma_gcode.psc"));
    }

    // Compiles, runs the main block and raises the events in order, as a postprocessor run does.
    void Run(const std::vector<Event>& events)
    {
        ASSERT_TRUE(engine.Compile()) << Utf8(engine.LastError().message) << " at " << engine.LastError().line;
        ASSERT_TRUE(engine.Execute()) << Utf8(engine.LastError().message);
        for (const Event& e : events)
            ASSERT_TRUE(engine.ExecuteSubroutine(e.name, e.args))
                << Utf8(e.name) << ": " << Utf8(engine.LastError().message) << " at " << engine.LastError().line;
    }

    TatScripter engine;
};

TEST_F(SampleScript, DefinesEveryEventSubroutine)
{
    ASSERT_TRUE(engine.Compile()) << Utf8(engine.LastError().message);
    for (const char16_t* name : {u"OnPgmStart", u"OnRapidMoveON", u"OnRapidMoveOFF", u"OnKerfInsRight",
                                 u"OnKerfInsLeft", u"OnKerfOutsRight", u"OnKerfOutsLeft", u"OnKerfOFF",
                                 u"OnToolDown", u"OnLine", u"OnArcCW", u"OnArcCCW", u"OnToolUp", u"OnPgmEnd",
                                 u"OnLeadIn", u"OnLeadOut"})
        EXPECT_NE(engine.FindRoutine(name), nullptr) << Utf8(name);
}

// The contour is led into and out of where the postprocessor's OnLeadIn and OnLeadOut say, with
// the torch on from the lead-in's start and the compensation on for the lead-in, the entry move a
// control needs.
TEST_F(SampleScript, TwoChainedLinesWithKerfGiveOneContourWithItsLeads)
{
    gMachine.pierceTime = 0.4;
    // Two lines (0,0)-(10,0) and (10,0)-(10,5) on the outer clockwise layer, kerf output on.
    Run({{u"OnPgmStart", {}},
         {u"OnRapidMoveOFF", {}},
         {u"OnKerfOutsRight", {TScValue::Int(0)}},
         {u"OnToolDown", {}},
         {u"OnLeadIn", Reals({-2, 2, 0, 0})},
         {u"OnLine", {TScValue::Real(0), TScValue::Real(0), TScValue::Real(10), TScValue::Real(0), TScValue::Int(101)}},
         {u"OnLine", {TScValue::Real(10), TScValue::Real(0), TScValue::Real(10), TScValue::Real(5), TScValue::Int(102)}},
         {u"OnLeadOut", Reals({10, 5, 8, 7})},
         {u"OnToolUp", {}},
         {u"OnKerfOFF", {TScValue::Int(3)}},
         {u"OnPgmEnd", {}}});
    // Around a part travelled clockwise, the outside lies left of the path.
    const std::vector<std::string> expected{
        "%", "G90 G21", "F2400", "G00 X-2.0000 Y2.0000", "M03", "G04 P0.4", "G41 D1", "G01 X0.0000 Y0.0000",
        "G01 X10.0000 Y0.0000", "G01 X10.0000 Y5.0000", "G01 X8.0000 Y7.0000", "M05", "G40", "M30", "%"};
    EXPECT_EQ(gNc, expected);
    EXPECT_EQ(gDescriptions.back(), "13 blocks");
    // The tape marks are printed unnumbered, and the numbering is back on after each.
    EXPECT_TRUE(gPrintLineNumber);
}

TEST_F(SampleScript, RapidMovesAndArcsOfTwoContours)
{
    std::vector<TScValue> arc = Reals({10, -10, 0, 10, 0, 0, 10});
    arc.push_back(TScValue::Int(7));
    std::vector<TScValue> rapid = Reals({10, 0, 10, 5});
    std::vector<TScValue> line = Reals({10, 5, 10, 0});
    line.push_back(TScValue::Int(8));
    Run({{u"OnPgmStart", {}},
         {u"OnRapidMoveON", Reals({0, 0, 10, 0})},
         {u"OnRapidMoveOFF", {}},
         {u"OnToolDown", {}},
         {u"OnArcCCW", arc},
         {u"OnToolUp", {}},
         {u"OnRapidMoveON", rapid},
         {u"OnRapidMoveOFF", {}},
         {u"OnToolDown", {}},
         {u"OnLine", line},
         {u"OnPgmEnd", {}}});
    const std::vector<std::string> expected{
        "%", "G90 G21", "F2400", "G00 X10.0000 Y0.0000", "M03", "G03 X0.0000 Y10.0000 I-10.0000 J0.0000", "M05",
        "G00 X10.0000 Y5.0000", "M03", "G01 X10.0000 Y0.0000", "M05", "M30", "%"};
    EXPECT_EQ(gNc, expected);
    EXPECT_EQ(gDescriptions.back(), "11 blocks");
}

TEST_F(SampleScript, CommaDecimalSeparatorReachesTheProgram)
{
    DecimalSeparatorGuard guard;
    ScSetDecimalSeparator(u',');
    Run({{u"OnPgmStart", {}},
         {u"OnLine", {TScValue::Real(0), TScValue::Real(0), TScValue::Real(2.5), TScValue::Real(-0.125), TScValue::Int(1)}}});
    ASSERT_EQ(gNc.size(), 4u);
    EXPECT_EQ(gNc[3], "G01 X2,5000 Y-0,1250");
}

// Incremental programs move from the printed position, so rounding never adds up; a change of
// kerf side inside a contour switches the side in force off first. The lead-in's end comes
// relative to its start.
TEST_F(SampleScript, IncrementalMovesSumToThePrintedTargets)
{
    gMachine.incremental = true;
    gMachine.floatFormat = u"0.00";
    const double lead = 3 / std::sqrt(2.0);
    std::vector<Event> events{{u"OnPgmStart", {}}, {u"OnRapidMoveOFF", {}}, {u"OnKerfOutsLeft", {TScValue::Int(0)}},
                              {u"OnToolDown", {}}, {u"OnLeadIn", Reals({-lead, -lead, lead, lead})}};
    // Three steps of 0.004 from the origin: each alone would print as 0.00.
    for (int i = 0; i < 3; ++i) {
        std::vector<TScValue> line = Reals({i * 0.004, 0, 0.004, 0});
        line.push_back(TScValue::Int(1));
        events.push_back({u"OnLine", line});
    }
    events.push_back({u"OnKerfInsRight", {TScValue::Int(4)}});
    // A half circle from (0.012, 0) around (5.012, 0), its centre relative to the exact start.
    std::vector<TScValue> arc = Reals({5, 5, 0, 0.012, 0, 10, 0});
    arc.push_back(TScValue::Int(2));
    events.push_back({u"OnArcCW", arc});
    Run(events);
    const std::vector<std::string> expected{"%", "G91 G21", "F2400", "G00 X-2.12 Y-2.12", "M03", "G42 D1",
                                            "G01 X2.12 Y2.12", "G01 X0.00 Y0.00", "G01 X0.01 Y0.00",
                                            "G01 X0.00 Y0.00", "G40", "G42 D1", "G02 X10.00 Y0.00 I5.00 J0.00"};
    EXPECT_EQ(gNc, expected);
}

// An arc that starts off the position a chained line left (within the machine's distance) is
// reached by a short line first, so its centre words are taken from its own start.
TEST_F(SampleScript, AnArcOffTheChainedPositionIsReachedByALineFirst)
{
    std::vector<TScValue> line = Reals({0, 0, 10, 0});
    line.push_back(TScValue::Int(1));
    std::vector<TScValue> arc = Reals({5, 0, 5, 10.005, 0, 10.005, 10});
    arc.push_back(TScValue::Int(2));
    Run({{u"OnPgmStart", {}}, {u"OnToolDown", {}}, {u"OnLine", line}, {u"OnArcCCW", arc}});
    const std::vector<std::string> expected{"%", "G90 G21", "F2400", "M03", "G01 X10.0000 Y0.0000",
                                            "G01 X10.0050 Y0.0000", "G03 X10.0050 Y10.0000 I0.0000 J5.0000"};
    EXPECT_EQ(gNc, expected);
}

// The machine's absolute arc centres are written as such, and the control is told so.
TEST_F(SampleScript, AbsoluteArcCentresAreWrittenAsSuch)
{
    gMachine.centreAbsolute = true;
    std::vector<TScValue> arc = Reals({10, 0, 0, 10, 0, 0, 10});
    arc.push_back(TScValue::Int(7));
    Run({{u"OnPgmStart", {}}, {u"OnToolDown", {}}, {u"OnRapidMoveON", Reals({0, 0, 10, 0})}, {u"OnArcCCW", arc}});
    const std::vector<std::string> expected{"%", "G90 G21 G90.1", "F2400", "G00 X10.0000 Y0.0000", "M03",
                                            "G03 X0.0000 Y10.0000 I0.0000 J0.0000"};
    EXPECT_EQ(gNc, expected);
}

}  // namespace

namespace {

// Every construct of the sample script, once.
constexpr char16_t kConstructs[] = uR"({ A comment. }
uses CAM, Postprocessor;

const
  Digits = '0.###';

var
  Count: Integer;
  Done: Boolean;
  X, Y: Double;
  Format: string;

function Word(const Letter: string; Value: Double): string;
var
  V: Double;
begin
  V := Value * 2 - 1;
  Result := Letter + FormatFloat(Digits, V);
end;

procedure Step;
begin
  if not Done or (X <> Y) and (X > 0) then
    Exit
  else
    Inc(Count);
  CAM_PrintLine(Word('X', X), '%');
end;

begin
  Count := 0;
  Done := False;
  X := 1.5;
  Y := ppUnitFactor;
  Format := ppFloatFormat;
  if Format = '' then
  begin
    Step;
  end;
end.
)";

// A cut source compiles or fails with a positioned error; none crashes, and a cut that compiles
// also runs its main block cleanly. Every byte of a short source of each construct is a cut, and
// the start of every declaration, routine and comment of the sample script (its lines that start
// in the first column) and its end.
void ExpectCutFailsCleanly(const std::u16string& source, size_t cut)
{
    TatScripter s;
    s.SetSourceText(source.substr(0, cut));
    if (s.Compile()) {
        EXPECT_TRUE(s.Execute()) << cut;
        return;
    }
    EXPECT_EQ(s.LastError().kind, TScErrorKind::Compile);
    EXPECT_GE(s.LastError().line, 1) << cut;
    EXPECT_FALSE(s.LastError().message.empty());
}

TEST_F(SampleScript, EveryTruncatedSourceFailsCleanly)
{
    const std::u16string constructs(kConstructs);
    {
        TatScripter whole;
        whole.SetSourceText(constructs);
        ASSERT_TRUE(whole.Compile()) << Utf8(whole.LastError().message) << " at " << whole.LastError().line;
        ASSERT_TRUE(whole.Execute()) << Utf8(whole.LastError().message);
    }
    for (size_t cut = 0; cut < constructs.size(); ++cut)
        ExpectCutFailsCleanly(constructs, cut);
    const std::u16string sample = ReadSample("plasma_gcode.psc");
    ASSERT_FALSE(sample.empty());
    ExpectCutFailsCleanly(sample, 0);
    for (size_t end = sample.find(u'\n'); end != std::u16string::npos; end = sample.find(u'\n', end + 1))
        if (end + 1 == sample.size() || (sample[end + 1] != u' ' && sample[end + 1] != u'\n'))
            ExpectCutFailsCleanly(sample, end + 1);
}

}  // namespace
