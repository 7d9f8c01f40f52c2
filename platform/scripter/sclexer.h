// Tokens of the Pascal-syntax script language and the lexer that cuts a source text into them.
#pragma once

#include "platform/scripter/scvalue.h"

#include <string>
#include <string_view>
#include <vector>

enum class TScTok : uint8_t {
    End, Ident, IntLit, RealLit, StrLit,
    // symbols
    Plus, Minus, Star, Slash, Eq, Ne, Lt, Le, Gt, Ge, Assign, LParen, RParen, LBracket, RBracket,
    Comma, Semicolon, Colon, Dot, DotDot, Caret, At,
    // the Basic-syntax dialect's own: end of a line, & and the backslash
    Newline, Amp, Backslash,
    // keywords
    KwAnd, KwArray, KwBegin, KwCase, KwConst, KwDiv, KwDo, KwDownto, KwElse, KwEnd, KwExcept,
    KwFinally, KwFor, KwFunction, KwIf, KwIn, KwIs, KwMod, KwNil, KwNot, KwOf, KwOr, KwProcedure,
    KwProgram, KwRaise, KwRepeat, KwShl, KwShr, KwThen, KwTo, KwTry, KwType, KwUntil, KwUses,
    KwVar, KwWhile, KwXor, KwTrue, KwFalse, KwOn, KwUnit, KwInterface, KwImplementation,
    KwForward, KwOut, KwRecord, KwWith,
};

struct TScToken {
    TScTok kind = TScTok::End;
    std::u16string text;  // identifier as written, or the text of a text literal
    TScValue value;       // integer and real literals
    int line = 1;
    int col = 1;
    uint32_t length = 0;  // source units the token spans, comments and blanks around it not counted
};

// Cuts the source into tokens; a character that starts no token, an open comment or an open
// text literal throws TScError with its position. Lines count from lineBase + 1: the units of a
// project share one numbering, so a line names its unit.
std::vector<TScToken> ScTokenize(std::u16string_view source, int lineBase = 0);
std::u16string_view ScTokenName(TScTok kind);
