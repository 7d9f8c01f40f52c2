// Process-wide state of the drawing database: the colour palette and the colours and text
// buffers that go with it.
#pragma once

#include "engine/database/db_color.h"

#include <cstdint>
#include <string>

struct DbState {
    // Of RGB values, shared by every drawing.
    DbPalette palette = dbPaletteDefaults();
    // What dbColorToRgb gives the colours that refer to a drawing when there is none.
    uint32_t defaultColor = 0;
    // The result of dbColorToDisplayText.
    std::u16string colorDisplayText;
};

DbState& dbState();
