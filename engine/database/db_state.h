// Process-wide state of the drawing database: the colour palette and the colours and text
// buffers that go with it, the engine's own drawing settings, the entity redirect block, the
// serial counter of records, the standing answer to the block-redefinition question, the
// entity classes by type code, the events switch and the explode switches.
#pragma once

#include "engine/database/db_color.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_settings.h"

#include <cstdint>
#include <map>
#include <memory>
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
    // The last button of the block-redefinition question; a to-all answer stands for the run.
    int32_t blockReloadAnswer = 0;
    // The entity classes by type code, as the entity libraries register them; the factory and
    // the file reader make entities through them.
    std::map<uint16_t, DbEntityClass> entityClasses;
    DbCustomEntityMaker customEntityMaker = nullptr;
    DbExplodePieces explodePieces;
    // Host events are delivered only while it is on.
    bool eventsOn = true;
    // Set by the explode of a whole drawing for its modes 2 and 3: arcs and circles then regenerate
    // as arc and circle items instead of segments.
    bool explodeToArcs = false;
    bool explodeToCircles = false;
};

DbState& dbState();
