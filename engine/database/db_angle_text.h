// Reading back what a user typed into a length, scale or angle row of a reference: the leading
// number of a text (a text that is no number reads as 0), and an angle in the drawing's unit.
#pragma once

#include "engine/database/db_settings.h"

#include <cstdint>
#include <string_view>

// Angle texts are read up to this many characters.
inline constexpr size_t kAngleTextMax = 62;

// The decimal number at the start of the text after blanks; 0 when there is none, and for a
// number too large for a double. What follows the number is ignored.
double dbLeadingNumber(std::u16string_view text);
// The decimal integer at the start of the text after blanks, clamped to 32 bits; 0 when none.
int32_t dbLeadingInteger(std::u16string_view text);
// An angle as the drawing formats it, in radians measured the engine's way: degrees,
// degrees-minutes-seconds with the drawing's marks, grads or radians by the drawing's angle unit
// (any other unit reads 0), then turned by the base angle in the drawing's direction.
double dbReadAngleText(const ZvDrwSettings& settings, std::u16string_view text);
