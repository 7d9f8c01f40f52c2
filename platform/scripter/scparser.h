// The parser of the Pascal-syntax script language: tokens to an unresolved tree.
#pragma once

#include "platform/scripter/scast.h"
#include "platform/scripter/sclimits.h"

#include <memory>
#include <string_view>

// Parses a whole script; throws TScError with the position of the first error.
std::unique_ptr<TScProgram> ScParse(std::u16string_view source);
