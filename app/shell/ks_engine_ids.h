// The engine's interface header, whose named numbers the program uses, and the keys of the
// engine's language texts the program takes.
#pragma once

#include "include/zorvik.h"

#include <string_view>

// The language-table keys of the texts the program takes from the engine.
inline constexpr std::u16string_view kKsKeyNoname = u"APP_NONAME";
inline constexpr std::u16string_view kKsKeySaveChanges = u"APP_SAVECHANGES";
