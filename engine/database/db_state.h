// Process-wide state of the drawing database: the colour palette and the colours and text
// buffers that go with it, the engine's own drawing settings and the serial counter of records.
#pragma once

#include "engine/database/db_color.h"
#include "engine/database/db_settings.h"

#include <cstdint>
#include <string>

class ZvDbBlock;

struct DbState {
    // Of RGB values, shared by every drawing.
    DbPalette palette = dbPaletteDefaults();
    // The result of dbColorToDisplayText.
    std::u16string colorDisplayText;
    // A drawing's settings with their defaults, kept for the engine itself; its model-space
    // foreground is what dbColorToRgb gives the colours that refer to a drawing when there is none.
    ZvDrwSettings settings;
    // While set, new entities belong to this block whatever block they are made for: a shape
    // builds its own contents so.
    ZvDbBlock* redirectBlock = nullptr;
    // Incremented by every record construction.
    int32_t recordSerial = 0;
    // The result of ZvDbTableRecord::GetDisplayName.
    std::u16string recordDisplayName;
};

DbState& dbState();
