// Process-wide state of the drawing database: the colour palette and the colours and text
// buffers that go with it, the engine's own drawing settings, the entity redirect block, the
// serial counter of records, the standing answer to the block-redefinition question and the
// entity classes by type code.
#pragma once

#include "engine/database/db_color.h"
#include "engine/database/db_settings.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class ZvDbBlock;
class ZvDbDrawing;
class ZvDbEntity;

// Makes an entity of one class for a block, with the class's defaults, not yet in the block.
using DbEntityMaker = std::unique_ptr<ZvDbEntity> (*)(ZvDbBlock& block);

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
    // The engine's own layers notification (apiLayerOrderNotify), installed at start; it runs
    // after every layers event. None until then.
    void (*layerOrderNotify)(ZvDbDrawing& drawing, int32_t eventKind, int32_t propId) = nullptr;
    // The line family of a filling that edits address when no dialog names one (0 or 1).
    int32_t fillLineFamily = 0;
    // The result of ZvDbTableRecord::GetDisplayName.
    std::u16string recordDisplayName;
    // The last button of the block-redefinition question; a to-all answer stands for the run.
    int32_t blockReloadAnswer = 0;
    // The entity classes by type code, as the entity libraries register them; the file reader
    // makes the entities of a block through them.
    std::map<uint16_t, DbEntityMaker> entityMakers;
};

DbState& dbState();
