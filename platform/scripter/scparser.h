// The parser of the Pascal-syntax script language: tokens to an unresolved tree.
#pragma once

#include "platform/scripter/scast.h"
#include "platform/scripter/sclimits.h"

#include "platform/scripter/sclexer.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What the units parsed so far declared that the parser itself must know: type names and the
// whole-number constants that array bounds may name (lower-case names).
struct TScParseContext {
    std::unordered_map<std::u16string, const TScTypeInfo*> typeNames;
    std::unordered_map<std::u16string, int64_t> intConsts;
};

// Parses a whole script; throws TScError with the position of the first error.
std::unique_ptr<TScProgram> ScParse(std::u16string_view source);
std::unique_ptr<TScProgram> ScParseTokens(std::vector<TScToken> tokens, TScParseContext& context);
// One expression and nothing after it (a debugger's watch).
TScExprPtr ScParseExpression(std::vector<TScToken> tokens);
// The names of the `uses` clauses, read ahead of parsing so that the units they name are
// parsed first.
std::vector<TScUses> ScScanUses(const std::vector<TScToken>& tokens);
