// Shared test fixtures of the script engine: a small library "TestOut" that collects printed
// lines, the once-only registration of test libraries, and a helper that compiles and runs a
// script and returns what it printed.
#pragma once

#include "platform/scripter/scripter.h"
#include "platform/scripter/scstate.h"

#include <string>
#include <vector>

struct TestOutState {
    std::vector<std::u16string> lines;
    int32_t counter = 0;        // the library's property
    int instancesCreated = 0;
};

// Registers a test library once per process, whichever test asks first.
template <class T> void RegisterTestLibrary()
{
    static const bool registered = [] {
        RegisterScripterLibrary<T>(true);
        return true;
    }();
    (void)registered;
}

TestOutState& testOut();
// Registers "TestOut" once per process and clears what the previous test printed.
void ResetTestOut();

struct ScriptResult {
    bool compiled = false;
    bool ran = false;
    TScErrorInfo error;
    std::string output;  // printed lines, each followed by "\n", as UTF-8
};

// Compiles and runs the main block of a script.
ScriptResult RunScript(std::u16string_view source, TScDialect dialect = TScDialect::Pascal);
std::string Utf8(std::u16string_view s);
std::string PrintedText();

// Restores the decimal separator at the end of a test.
class DecimalSeparatorGuard {
public:
    DecimalSeparatorGuard() : saved(ScDecimalSeparator()) {}
    ~DecimalSeparatorGuard() { ScSetDecimalSeparator(saved); }

private:
    char16_t saved;
};
