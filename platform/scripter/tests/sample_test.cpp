// The sample machine output script, driven with the event sequences of a postprocessor run; a
// tiny "CAM" library stands in for the program's output list.
#include "sctest_util.h"
#include "zv_test_paths.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> gNc;
std::vector<std::string> gDescriptions;
bool gPrintLineNumber = true;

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
                                 u"OnToolDown", u"OnLine", u"OnArcCW", u"OnArcCCW", u"OnToolUp", u"OnPgmEnd"})
        EXPECT_NE(engine.FindRoutine(name), nullptr) << Utf8(name);
}

TEST_F(SampleScript, TwoChainedLinesWithKerfGiveOneContour)
{
    // Two lines (0,0)-(10,0) and (10,0)-(10,5) on the outer clockwise layer, kerf output on.
    Run({{u"OnPgmStart", {}},
         {u"OnRapidMoveOFF", {}},
         {u"OnKerfOutsRight", {TScValue::Int(0)}},
         {u"OnToolDown", {}},
         {u"OnLine", {TScValue::Real(0), TScValue::Real(0), TScValue::Real(10), TScValue::Real(0), TScValue::Int(101)}},
         {u"OnLine", {TScValue::Real(10), TScValue::Real(0), TScValue::Real(10), TScValue::Real(5), TScValue::Int(102)}},
         {u"OnToolUp", {}},
         {u"OnKerfOFF", {TScValue::Int(3)}},
         {u"OnPgmEnd", {}}});
    const std::vector<std::string> expected{"%", "G90 G21", "G42 D1", "M07", "G01 X10.000 Y0.000",
                                            "G01 X10.000 Y5.000", "M08", "G40", "M30", "%"};
    EXPECT_EQ(gNc, expected);
    EXPECT_EQ(gDescriptions.back(), "8 blocks");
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
        "%", "G90 G21", "G00 X10.000 Y0.000", "M07", "G03 X0.000 Y10.000 I-10.000 J0.000", "M08",
        "G00 X10.000 Y5.000", "M07", "G01 X10.000 Y0.000", "M08", "M30", "%"};
    EXPECT_EQ(gNc, expected);
    EXPECT_EQ(gDescriptions.back(), "10 blocks");
}

TEST_F(SampleScript, CommaDecimalSeparatorReachesTheProgram)
{
    DecimalSeparatorGuard guard;
    ScSetDecimalSeparator(u',');
    Run({{u"OnPgmStart", {}},
         {u"OnLine", {TScValue::Real(0), TScValue::Real(0), TScValue::Real(2.5), TScValue::Real(-0.125), TScValue::Int(1)}}});
    ASSERT_EQ(gNc.size(), 3u);
    EXPECT_EQ(gNc[2], "G01 X2,500 Y-0,125");
}

}  // namespace

namespace {

// Every cut of the sample script compiles or fails with a positioned error; none crashes, and
// a cut that compiles also runs its main block cleanly.
TEST_F(SampleScript, EveryTruncatedSourceFailsCleanly)
{
    const std::u16string full = ReadSample("plasma_gcode.psc");
    ASSERT_FALSE(full.empty());
    for (size_t cut = 0; cut < full.size(); cut += 7) {
        TatScripter s;
        s.SetSourceText(full.substr(0, cut));
        if (s.Compile()) {
            EXPECT_TRUE(s.Execute()) << cut;
            continue;
        }
        EXPECT_EQ(s.LastError().kind, TScErrorKind::Compile);
        EXPECT_GE(s.LastError().line, 1) << cut;
        EXPECT_FALSE(s.LastError().message.empty());
    }
}

}  // namespace
