// The parser of the Pascal-syntax script language: tokens to an unresolved tree.
#pragma once

#include "platform/scripter/scast.h"

#include <memory>
#include <string_view>

// Parses a whole script; throws TScError with the position of the first error.
std::unique_ptr<TScProgram> ScParse(std::u16string_view source);

// Deepest nesting of statements and expressions that the parser accepts; deeper sources are
// compile errors rather than a risk to the host's stack.
inline constexpr int kScMaxNesting = 200;
// Largest array a script may declare.
inline constexpr int64_t kScMaxArrayItems = 1000000;
