// The engine's built-in English texts (the table lives in the generated yqenglish.cpp) and the
// operation that installs them in the language table.
#pragma once

#include <span>
#include <string_view>

struct YqTextPair {
    std::u16string_view key;
    std::u16string_view text;
};

// Every built-in (key, text) pair in table order, each key once.
std::span<const YqTextPair> yqEnglishTexts();

// Empties the language table, forgets the language file, adds every built-in pair in table order
// and then lets the host add or change pairs through the ADDSTR hook of the language state.
void yqLangAddDefaults();
