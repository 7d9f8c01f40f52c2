// An engine that runs inside a wrapper of another engine, as the macro manager's script runs the
// postprocessor's: each keeps its own globals, and an inner failure reaches the outer script as a
// run-time error at the outer call.
#include "sctest_util.h"

#include <gtest/gtest.h>

namespace {

TatScripter* gInner = nullptr;

class TRunnerLibrary : public TatScripterLibrary {
public:
    using TatScripterLibrary::TatScripterLibrary;
    static std::u16string_view LibraryName() { return u"TestRunner"; }
    void Init() override
    {
        DefineClass().DefineMethod(u"RunInner", 1, tkNone, {}, [](TatVirtualMachine& vm) {
            if (!gInner->ExecuteSubroutine(u"Work", {vm.GetInputArg(0)}))
                throw TScError(u"Inner script: " + gInner->LastError().message);
        }, false, u"N: integer");
    }
};

class NestedEngines : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestLibrary<TRunnerLibrary>();
        ResetTestOut();
        gInner = &inner;
        inner.SetSourceText(uR"(uses TestOut;
var Calls: Integer;
procedure Work(N: Integer);
begin
  Calls := Calls + 1;
  if N < 0 then raise Exception.Create('negative');
  Print('inner ' + IntToStr(N) + ' call ' + IntToStr(Calls));
end;
begin Calls := 0; end.)");
        ASSERT_TRUE(inner.Execute());
    }
    void TearDown() override { gInner = nullptr; }

    TatScripter inner;
};

TEST_F(NestedEngines, InnerEngineKeepsItsOwnGlobals)
{
    TatScripter outer;
    outer.SetSourceText(u"uses TestOut, TestRunner;\nvar Calls: Integer;\nbegin\n  Calls := 50;\n  RunInner(1);\n  RunInner(2);\n  Print('outer ' + IntToStr(Calls));\nend.");
    ASSERT_TRUE(outer.Execute()) << Utf8(outer.LastError().message);
    EXPECT_EQ(PrintedText(), "inner 1 call 1\ninner 2 call 2\nouter 50\n");
}

TEST_F(NestedEngines, InnerFailureIsARuntimeErrorOfTheOuterCall)
{
    TatScripter outer;
    outer.SetSourceText(u"uses TestOut, TestRunner;\nbegin\n  RunInner(1);\n  RunInner(-1);\n  Print('never');\nend.");
    EXPECT_FALSE(outer.Execute());
    EXPECT_EQ(outer.LastError().kind, TScErrorKind::Runtime);
    EXPECT_EQ(Utf8(outer.LastError().message), "Inner script: negative");
    EXPECT_EQ(outer.LastError().line, 4);
    EXPECT_EQ(PrintedText(), "inner 1 call 1\n");
    // The inner engine still works afterwards.
    EXPECT_TRUE(inner.ExecuteSubroutine(u"Work", {TScValue::Int(3)}));
}

}  // namespace
