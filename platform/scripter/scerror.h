// Errors of the script engine: one exception type inside the engine, and the record that the
// engine's public calls hand back.
#pragma once

#include <exception>
#include <string>
#include <string_view>

// Raised by the compiler, the interpreter and library wrappers; line and column are 1-based,
// 0 while the position is not yet known.
class TScError : public std::exception {
public:
    explicit TScError(std::u16string msg, int atLine = 0, int atCol = 0)
        : message(std::move(msg)), line(atLine), col(atCol) {}
    const char* what() const noexcept override { return "script error"; }
    std::u16string message;
    int line;
    int col;
};

enum class TScErrorKind { None, Compile, Runtime };

struct TScErrorInfo {
    TScErrorKind kind = TScErrorKind::None;
    std::u16string message;
    int line = 0;
    int col = 0;
    std::u16string unit;  // file name of the unit that holds the line; empty for a lone source
};

// Small text helpers shared by the engine.
std::u16string ScAscii(std::string_view s);  // ASCII (or Latin-1) to UTF-16
std::string ScNarrow(std::u16string_view s); // UTF-16 to UTF-8
char16_t ScLower(char16_t c);
bool ScSameText(std::u16string_view a, std::u16string_view b);
std::u16string ScLowerText(std::u16string_view s);
// Replaces the first "%s" or "%d" of a message pattern.
std::u16string ScMessage(std::u16string_view pattern, std::u16string_view arg);
