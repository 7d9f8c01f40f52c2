// The Basic-syntax front end: its lexer and parser build the same tree as the Pascal-syntax
// parser, for the same resolver and interpreter.
#pragma once

#include "platform/scripter/scast.h"
#include "platform/scripter/sclexer.h"
#include "platform/scripter/scparser.h"

#include <memory>
#include <string_view>
#include <vector>

// Cuts Basic source into tokens: words stay identifiers (the parser knows the keywords), each
// end of a line that ends a statement is a Newline token; ' and Rem comments and " _" line
// continuations are dropped. Throws TScError at a character that starts no token.
std::vector<TScToken> ScTokenizeBasic(std::u16string_view source, int lineBase = 0);
// A word the dialect keeps for itself (any letter case): no name may be one.
bool ScIsBasicReservedWord(std::u16string_view word);
// Parses a whole Basic unit; throws TScError with the position of the first error.
std::unique_ptr<TScProgram> ScParseBasic(std::u16string_view source);
std::unique_ptr<TScProgram> ScParseBasicTokens(std::vector<TScToken> tokens, TScParseContext& context);
TScExprPtr ScParseBasicExpression(std::vector<TScToken> tokens);
// The names of the Imports (or uses) lines.
std::vector<TScUses> ScScanBasicUses(const std::vector<TScToken>& tokens);
