// What the clip-rectangle operations of the drawing window share with their tests: the question
// before deleting, from a language text that may not be trusted as a format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::u16string_view kWndClipRectsAskKey = u"CLRECT_ASKDEL";

// The question with the count: the language text when it takes exactly that one integer,
// otherwise the built-in text.
std::u16string wndClipRectsQuestion(std::u16string_view languageText, int32_t count);
