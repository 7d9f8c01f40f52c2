// The width of a window text's string: the system's text metrics where the platform has them
// (Windows: GDI on the display), and the portable measure by the style's glyph advances.
#pragma once

#include <string_view>

class ZvDbTextStyle;

// The system measures the string in a font of this nominal height.
inline constexpr double kTextWinMeasureHeight = 100.0;

// The advance width of the string in the style's font for a text of height h and width factor
// w: the sum of the glyph advances (the placeholder's for a code the font lacks).
double entTextWinPortableWidth(ZvDbTextStyle& style, std::u16string_view text, double h, double w);

// The width the system measures for the string in a Windows font of the style's face at the
// nominal height, scaled to the height h; false when the platform has no such measure or it
// failed, and the width is left alone.
bool entTextWinSystemWidth(const ZvDbTextStyle& style, std::u16string_view text, double h, double w, double& width);
