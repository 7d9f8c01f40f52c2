// The engine's built-in English texts (the table lives in the generated yqenglish.cpp) and the
// operation that installs them in the language table.
#pragma once

#include "engine/base/yqprintf.h"
#include "support/text/zv_text_table.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// A key and its text: the pair every table of texts is made of, the programs' too.
using YqTextPair = ZvTextPair;

// Every built-in (key, text) pair in table order, each key once.
std::span<const YqTextPair> yqEnglishTexts();

// Empties the language table, forgets the language file, adds every built-in pair in table order
// and then lets the host add or change pairs through the ADDSTR hook of the language state.
void yqLangAddDefaults();

// The built-in English text of a key; empty for a key the table does not hold.
std::u16string_view yqEnglishText(std::u16string_view key);

// A language text used as a format, filled with typed arguments: the key's text when its
// conversions are the given ones (one letter set per conversion), else the key's built-in English
// text, so a language file cannot make a format read past its arguments. A text read from a
// drawing or a file is only ever an argument, never the format.
std::u16string yqLangFormat(std::u16string_view key, std::initializer_list<std::u16string_view> conversions,
                            std::initializer_list<YqFmtArg> args);
