// A program's table of English texts by key: the one place where a program that has no language
// table of the engine's writes the texts it shows, and the lookup and filling that every such text
// goes through.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

struct ZvTextPair {
    std::u16string_view key;
    std::u16string_view text;
};

// The text of the key; the key itself when the table does not hold it (never empty for a key).
std::u16string_view zvTableText(std::span<const ZvTextPair> table, std::u16string_view key);

// The text with each "%s" replaced by the next argument in turn ("%%" is one '%'); a "%s" past the
// arguments is left out, and an argument is never read as a format.
std::u16string zvTextWith(std::u16string_view text, std::initializer_list<std::u16string_view> args);
