// The TestOut library and the script-running helper of the tests.
#include "sctest_util.h"

#include "platform/scripter/scheld.h"

#include <stdexcept>

namespace {

// Gives scripts a library of small routines whose effects land in one process-wide TestOutState,
// and runs a script against it. RunScript clears the printed lines and the counter, compiles the
// source with a fresh scripter and executes it only if that succeeded. The library's callbacks
// write to the shared state while the script runs, and RunScript then gathers the last error and
// the printed text. Since the state outlives each scripter, a test has to reset it before running
// and read it before the next reset.
class TTestOutLibrary : public TatScripterLibrary {
public:
    explicit TTestOutLibrary(TatScripter& owner) : TatScripterLibrary(owner) { ++testOut().instancesCreated; }
    static std::u16string_view LibraryName() { return u"TestOut"; }

    void Init() override
    {
        TatClass& c = DefineClass();
        c.DefineMethod(u"Print", 1, tkNone, {}, [](TatVirtualMachine& vm) {
            testOut().lines.push_back(vm.GetInputArg(0).ToText());
        }, false, u"S: string");
        c.DefineMethod(u"IntArg", 1, tkInteger, {}, [](TatVirtualMachine& vm) {
            vm.ReturnOutputArg(TScValue::Int(vm.GetInputArg(0).ToInteger()));
        }, false, u"A: integer");
        c.DefineMethod(u"RealArg", 1, tkVariant, {}, [](TatVirtualMachine& vm) {
            vm.ReturnOutputArg(TScValue::Real(vm.GetInputArg(0).ToReal()));
        }, false, u"A: double");
        // The first argument becomes the tens, so a mix-up in argument order shows: Two(3, 4)
        // gives 34, not 43.
        c.DefineMethod(u"Two", 2, tkInteger, {}, [](TatVirtualMachine& vm) {
            vm.ReturnOutputArg(TScValue::Int(vm.GetInputArg(0).ToInteger() * 10 + vm.GetInputArg(1).ToInteger()));
        }, false, u"A: integer; B: integer");
        // Both values are read before either slot is written, since writing slot 0 first would
        // lose the value that slot 1 needs.
        c.DefineMethod(u"SwapPair", 2, tkNone, {}, [](TatVirtualMachine& vm) {
            const double a = vm.GetInputArg(0).ToReal();
            const double b = vm.GetInputArg(1).ToReal();
            vm.SetInputArg(0, TScValue::Real(b));
            vm.SetInputArg(1, TScValue::Real(a));
        }, false, u"A: double; B: double").SetVarArgs({0, 1});
        c.DefineMethod(u"Fail", 1, tkNone, {}, [](TatVirtualMachine& vm) {
            throw std::runtime_error(Utf8(vm.GetInputArg(0).ToText()));
        }, false, u"Msg: string");
        // The value lies outside the 32-bit range, so it has to travel as a 64-bit integer.
        c.DefineMethod(u"BigSentinel", 0, tkInteger, {}, [](TatVirtualMachine& vm) {
            vm.ReturnOutputArg(TScValue::Int64Kind(-111111111111111LL));
        });
        c.DefineMethod(u"Charge", 1, tkNone, {}, [](TatVirtualMachine& vm) { ScChargeHeld(vm.GetInputArg(0).ToInt64()); },
                       false, u"Bytes: Integer");
        c.DefineMethod(u"StopEngine", 0, tkNone, {}, [](TatVirtualMachine& vm) { vm.Scripter().Stop(); });
        c.DefineProp(u"Counter", tkInteger,
                     [](TatVirtualMachine& vm) { vm.ReturnOutputArg(TScValue::Int(testOut().counter)); },
                     [](TatVirtualMachine& vm) { testOut().counter = vm.GetInputArg(0).ToInteger(); });
        c.AddConstant(u"TEST_INT", TScValue::Int(7));
        c.AddConstant(u"TEST_BIG", TScValue::Int64Kind(-111111111111111LL));
        c.AddConstant(u"TEST_REAL", TScValue::Real(-1e-13));
        c.AddConstant(u"TEST_TEXT", TScValue::Text(u"INVALID_STRING_VALUE"));
    }
};

}  // namespace

TestOutState& testOut()
{
    static TestOutState state;
    return state;
}

// instancesCreated is left alone, so a test must compare it with an earlier reading rather than
// expect it to start at zero.
void ResetTestOut()
{
    RegisterTestLibrary<TTestOutLibrary>();
    testOut().lines.clear();
    testOut().counter = 0;
}

std::string Utf8(std::u16string_view s)
{
    return ScNarrow(s);
}

std::string PrintedText()
{
    std::string r;
    for (const std::u16string& l : testOut().lines)
        r += Utf8(l) + "\n";
    return r;
}

ScriptResult RunScript(std::u16string_view source, TScDialect dialect)
{
    ResetTestOut();
    ScriptResult r;
    TatScripter s;
    s.SetLanguage(dialect);
    s.SetSourceText(source);
    r.compiled = s.Compile();
    if (r.compiled)
        r.ran = s.Execute();
    // The error is read whether or not compilation succeeded, and the output keeps lines printed
    // before a runtime failure.
    r.error = s.LastError();
    r.output = PrintedText();
    return r;
}
