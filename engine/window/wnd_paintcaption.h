// The captions the painter writes over the view: the emulator's, from a language text that may
// not be trusted as a format.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::u16string_view kWndEmulatorCaptionKey = u"EMUL_MODE";
inline constexpr std::u16string_view kWndNeedlePlanCaption = u"WND_NEEDLEPLAN";
inline constexpr std::u16string_view kWndShapeEditCaption = u"WND_SHAPEEDIT";
inline constexpr std::u16string_view kWndClipRectsCaptionKey = u"CRECTS_MODE";

// Whether the text holds one conversion and that of a real number, with no width or precision
// taken from an argument ("%%" is text, not a conversion).
bool wndTakesOneReal(std::u16string_view format);
// The caption of the language text with the speed; the built-in text when the language text
// would take anything but the one real.
std::u16string wndEmulatorCaption(std::u16string_view languageText, double speed);
