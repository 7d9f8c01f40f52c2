// The Windows font description of a text style's texts.
#pragma once

#include "engine/database/db_textstyle.h"

#include <windows.h>

// Fills a LOGFONTW from the style for a text of that height and width factor (weight 400,
// character set 1, the style's font name as face); false when the rounded height is not positive.
bool dbTextStyleLogFont(const ZvDbTextStyle& style, double textHeight, double widthFactor, LOGFONTW& out);

// The display's measure of a TrueType style: on the "DISPLAY" device a face 1000 units high gives
// the average character width and the cap height of "I" (1 when its metrics cannot be read), each
// divided by 1000. Vector styles and a display without a device context are left alone. The
// window installs it as the database's measure.
void dbMeasureTtfStyle(ZvDbTextStyle& style);
