// Running a script's function Run through the script engine in the program's libraries' tests.
#pragma once

#include "app/scripting/ap_libraries.h"
#include "platform/scripter/scripter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

inline std::u16string ApWide(std::string_view text) { return {text.begin(), text.end()}; }
// Names and messages of the tests are ASCII.
inline std::string ApAscii(std::u16string_view text) { return {text.begin(), text.end()}; }

// Compiles the script and calls its function Run, whose text result is returned; a failure gives
// "compile: <message>" or "error: <message>".
inline std::u16string ApRunScript(TatScripter& engine, std::string_view source)
{
    apRegisterLibraries();
    EXPECT_TRUE(engine.SetSourceText(ApWide(source)));
    if (!engine.Compile())
        return u"compile: " + engine.LastError().message;
    TScValue result;
    if (!engine.ExecuteSubroutine(u"Run", {}, &result))
        return u"error: " + engine.LastError().message;
    return result.ToText();
}

// The same for a one-line body: "uses <libraries>; function Run: string; begin Result := <expression>; end;".
inline std::u16string ApEvaluate(std::string_view uses, std::string_view expression)
{
    TatScripter engine;
    return ApRunScript(engine, "uses " + std::string(uses) + "; function Run: string; begin Result := " +
                                   std::string(expression) + "; end;");
}
