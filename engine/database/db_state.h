// Process-wide state of the drawing database: the colour palette and the colours and text
// buffers that go with it, the engine's own drawing settings, the entity redirect block, the
// serial counter of records, the standing answer to the block-redefinition question, the
// entity class records by type code, the explode switches, the working copies of the
// drawing-aid dialogs, the font manager and the current linetype element.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/database/db_aids.h"
#include "engine/database/db_color.h"
#include "engine/database/db_entity_side.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_file.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_attrib_hooks.h"
#include "engine/database/db_needle_hooks.h"
#include "engine/database/db_notice.h"
#include "engine/database/db_settings.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class DbEntityArena;
class ZvDbBlock;
class ZvDbEntity;
class ZvDbLayer;
class ZvDbDrawing;
class ZvDbTextStyle;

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
    // While set, ZvDbBlock::AddEntity appends to this list instead of the block's, without an
    // identifier or the current settings: a shape collects its own copies so.
    CYqList* cloneList = nullptr;
    // The arena that new entities are allocated from while a block is read, or none.
    DbEntityArena* openArena = nullptr;
    // The side values of entities that belong to no block (db_entity_side.h).
    DbEntitySideStore looseSides;
    // Incremented by every record construction.
    int32_t recordSerial = 0;
    // The engine's own layers notification (apiLayerOrderNotify), installed at start; it runs
    // after every layers event. None until then.
    void (*layerOrderNotify)(ZvDbDrawing& drawing, int32_t eventKind, int32_t propId) = nullptr;
    // The line family of a filling that edits address when no dialog names one (0 or 1).
    int32_t fillLineFamily = 0;
    // The result of ZvDbTableRecord::GetDisplayName.
    std::u16string recordDisplayName;
    // Pick-add mode (CAD_PROP_G_PICKADD): a box adds to the selection without Shift, and Shift
    // removes.
    bool pickAdd = false;
    // The last button of the block-redefinition question; a to-all answer stands for the run.
    int32_t blockReloadAnswer = 0;
    // The entity classes by type code, as the entity libraries register them; the factory and
    // the file reader make entities through them.
    std::map<uint16_t, DbEntityClass> entityClasses;
    DbCustomEntityMaker customEntityMaker = nullptr;
    // Set by the explode of a whole drawing for its modes 2 and 3: arcs and circles then regenerate
    // as arc and circle items instead of segments.
    bool explodeToArcs = false;
    bool explodeToCircles = false;
    // The needle plan's file section and the import and export plug-ins of the drawing file.
    DbNeedlePlanIo needlePlanIo;
    DbFilePlugins filePlugins;
    // The needle plan and needle data as the drawing and entity property rows ask for them.
    DbNeedleHooks needleHooks;
    // The attribute class as block references use it, filled by the entity library.
    DbAttribHooks attribHooks;
    // Reverses the direction of an entity's contour (editReverseEntity), filled by the entity
    // library; the sequential ordering of a block uses it. False for a class that cannot.
    bool (*reverseEntity)(ZvDbEntity& entity) = nullptr;
    // The marker types (ZvMarkType), in the order of the type file; empty when none was read.
    CYqList markTypes;
    // The working copies of the Grid, Osnap and PTrack dialogs: a record is copied in when its
    // dialog opens and takes the values back when it is confirmed (ZvGrid::LoadDefaults,
    // ZvOsnap::LoadDefaults).
    ZvGrid gridWork;
    ZvOsnap osnapWork;
    ZvPtrack ptrackWork;
    // The built-in fonts, the available fonts and the font map.
    DbFontManager fonts;
    // The kind the next put of a text style's font name asks for (CAD_PROP_TSTYLE_WINFONT).
    bool textStyleWinFont = false;
    // The arrowhead type that ZvDbDimStyle::GetArrowSize found last.
    int64_t lastArrowType = 0;
    // The linetype element last selected through CAD_PROP_LINETYPE_IELEM.
    ZvLtElem currentLtElem;
    // The display's measuring of a TrueType style's height and width ratios, installed by the
    // window; none until then.
    void (*measureTtfStyle)(ZvDbTextStyle& style) = nullptr;
    // Told first thing when a block is destroyed (also with its drawing), so that the drawing
    // windows showing or remembering it let go of it; the window subscribes once at engine start.
    // It raises nothing.
    DbNotice<const ZvDbBlock&> blockDestroyed;
    // Told by the freeing hook of every entity that goes, after the drawing and the classes that
    // refer to other entities let go of it, so that the annotation classes' run-time records
    // (active viewports) let go too.
    DbNotice<const ZvDbEntity&> entityFreed;
    // While a viewport's layer overrides are edited, a layer property get or put goes to its
    // override of the layer: true when the hook took it, with the answer.
    bool (*layerPropOverride)(ZvDbLayer& layer, int32_t propId, int32_t valueType, bool put, bool& answer) = nullptr;
};

DbState& dbState();
