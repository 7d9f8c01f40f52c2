// The captions the painter writes over the view: the emulator's, from a language text that may
// not be trusted as a format.
#pragma once

#include <string>
#include <string_view>

// The built-in emulator caption; its one conversion takes the speed.
inline constexpr std::u16string_view kWndEmulatorCaption =
    u"Emulation mode, <Esc> - exit, <PgUp>/<PgDow> - increase/decrease speed (%.3f)";
inline constexpr std::u16string_view kWndEmulatorCaptionKey = u"EMUL_MODE";
inline constexpr std::u16string_view kWndNeedlePlanCaption = u" Needle Plan ";
inline constexpr std::u16string_view kWndShapeEditCaption = u"Edit Shape object";
inline constexpr std::u16string_view kWndClipRectsCaptionKey = u"CRECTS_MODE";

// Whether the text holds one conversion and that of a real number, with no width or precision
// taken from an argument ("%%" is text, not a conversion).
bool wndTakesOneReal(std::u16string_view format);
// The caption of the language text with the speed; the built-in text when the language text
// would take anything but the one real.
std::u16string wndEmulatorCaption(std::u16string_view languageText, double speed);
