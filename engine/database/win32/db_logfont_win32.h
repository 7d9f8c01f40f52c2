// The Windows font description of a text style's texts.
#pragma once

#include "engine/database/db_textstyle.h"

#include <windows.h>

// Fills a LOGFONTW from the style for a text of that height and width factor (weight 400,
// character set 1, the style's font name as face); false when the rounded height is not positive.
bool dbTextStyleLogFont(const ZvDbTextStyle& style, double textHeight, double widthFactor, LOGFONTW& out);
