// TList: values and object handles added, read, written, deleted and cleared, its index checks,
// and the same list from the Basic-syntax dialect.
#include "sctest_util.h"

#include "platform/scripter/scrtl.h"

#include <gtest/gtest.h>

namespace {

// Runs scripts that use TList and checks the printed values, the error messages and the number of
// live objects. The Pascal scripts go through RunScript; the Basic dialect and the lifetime test
// drive TatScripter themselves, since they need to set the language or watch the engine being
// destroyed.
TEST(ScriptList, HoldsValuesAndObjectsInOrder)
{
    // Deleting index 0 moves the rest down: the 7 written to index 1 is then read as L[0], and
    // 'changed' as L[1].
    const ScriptResult r = RunScript(uR"(uses TestOut;
var L: TList; S, O: TStringList; I: Integer; T: string;
begin
  L := TList.Create;
  S := TStringList.Create;
  S.Add('inside');
  Print(IntToStr(L.Add(S)) + ' ' + IntToStr(L.Add(42)) + ' ' + IntToStr(L.Add('text')) + ' ' + IntToStr(L.Count));
  O := L.Items[0];
  Print(O.Strings[0] + ' ' + IntToStr(L[1] + 1) + ' ' + L.Items[2]);
  L.Items[1] := 7; L[2] := 'changed';
  L.Delete(0);
  T := IntToStr(L.Count) + ':' + IntToStr(L[0]) + ';' + L[1] + ';';
  Print(T);
  L.Clear;
  Print(IntToStr(L.Count));
  L.Free;
  S.Free;
end.)");
    EXPECT_TRUE(r.ran) << Utf8(r.error.message) << " at " << r.error.line << ":" << r.error.col;
    EXPECT_EQ(r.output, "0 1 2 3\ninside 43 text\n2:7;changed;\n0\n");
}

TEST(ScriptList, WrongIndexesAndFreedListsAreRunTimeErrors)
{
    struct Case {
        const char16_t* statement;
        const char* message;
    };
    // The list holds two items when each statement runs, so 2 is the first index past the end.
    const Case cases[] = {
        {u"V := L[2];", "List index out of bounds (2)"},
        {u"V := L.Items[-1];", "List index out of bounds (-1)"},
        {u"L[5] := 1;", "List index out of bounds (5)"},
        {u"L.Delete(2);", "List index out of bounds (2)"},
        {u"L.Free; V := L.Count;", "Invalid object reference"},
        {u"L.Count := 3;", "Property 'Count' is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.statement));
        const ScriptResult r = RunScript(u"var L: TList; V: Variant;\nbegin\n  L := TList.Create; L.Add(1); L.Add(2);\n  " +
                                         std::u16string(c.statement) + u"\nend.");
        EXPECT_FALSE(r.ran);
        EXPECT_EQ(Utf8(r.error.message), c.message);
        EXPECT_EQ(r.error.line, 4);
    }
}

TEST(ScriptList, BasicIndexesTheItemsPropertyWithParentheses)
{
    ResetTestOut();
    TatScripter s;
    s.SetLanguage(TScDialect::Basic);
    // Item 1 becomes 2 * 10, and & joins "a", 20 and the count 2 into a202.
    s.SetSourceText(u"Imports TestOut\nDim L As TList = TList.Create()\nL.Add(\"a\")\nL.Add(2)\n"
                    u"L.Items(1) = L.Items(1) * 10\nPrint(L.Items(0) & L.Items(1) & L.Count)\nL.Free()\n");
    EXPECT_TRUE(s.Compile() && s.Execute()) << Utf8(s.LastError().message);
    EXPECT_EQ(PrintedText(), "a202\n");
}

TEST(ScriptList, ListsThatScriptsCreateAreFreedWithTheirEngine)
{
    const size_t before = scripterState().objects.Count();
    {
        TatScripter s;
        // Each pass overwrites L, so the script loses nine of its ten lists, and each list
        // contains itself. The engine must still free all ten.
        s.SetSourceText(u"var L: TList; I: Integer;\nbegin\n  for I := 1 to 10 do begin L := TList.Create; L.Add(L); end;\nend.");
        EXPECT_TRUE(s.Execute()) << Utf8(s.LastError().message);
        EXPECT_EQ(scripterState().objects.Count(), before + 10);
    }
    EXPECT_EQ(scripterState().objects.Count(), before);
}

}  // namespace
