// What the Pascal-syntax and the Basic-syntax lexers share: the position in the source with its
// line and column, words, decimal numbers and the comparison operators.
#pragma once

#include "platform/scripter/sclexer.h"

#include <string>
#include <string_view>

bool ScIsWordStart(char16_t c);
bool ScIsDigit(char16_t c);

class TScLexerBase {
protected:
    TScLexerBase(std::u16string_view source, int lineBase) : src(source), line(1 + lineBase) {}

    std::u16string_view src;
    size_t pos = 0;
    int line;
    int col = 1;

    char16_t Peek(size_t ahead = 0) const { return pos + ahead < src.size() ? src[pos + ahead] : u'\0'; }
    // Steps over one character, counting lines.
    void Advance();
    [[noreturn]] static void Fail(std::u16string msg, int atLine, int atCol);

    // An identifier as written, from a word-start character on.
    void ScanWord(TScToken& t);
    // Digits with an optional fraction and exponent: a whole number where it fits 64 bits,
    // a real number otherwise.
    void ScanDecimal(TScToken& t);
    // After `c` ('<' or '>') was taken: the one- or two-character comparison it starts.
    void ScanRelation(char16_t c, TScToken& t);
};
