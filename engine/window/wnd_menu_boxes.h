// The context menu's value boxes and file pickers: how a value box writes its number and reads
// the typed one, and the language texts they use as formats.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A value box shows and accepts at most this many characters.
inline constexpr size_t kWndValueBoxChars = 30;

// The value with that many decimals, trailing zeros cut back to one digit after the point and
// any comma made a point.
std::u16string wndValueBoxText(double value, int decimals);
// The typed text as a number: blanks around it trimmed and a comma read as the point. None for a
// text that is no number, a value that is not finite, or one whose text in the box would not fit
// (the box could not show it back).
std::optional<double> wndValueBoxRead(std::u16string_view text, int decimals);
// The prompt of the fillet and radius boxes with a maximum, from the language text of
// "FILLET_RADIUS" when it takes the one text the built-in text takes, else from the built-in.
std::u16string wndFilletRadiusPrompt(std::u16string_view languageText, std::u16string_view maximum);
// The message for an ECW file that did not open, from the language text of "ECW_CANTOPEN" when it
// takes the one text (the path); else from the built-in.
std::u16string wndEcwCantOpenText(std::u16string_view languageText, std::u16string_view path);
