// The frame's button catalogue (101 entries with their bitmaps, tooltip keys and labels), the
// commands its toolbar shows and what each of them does.
#include "engine/api/api_cadframe.h"

#include <algorithm>
#include <iterator>

namespace {

// Command id, bitmap resource, tooltip key, label.
constexpr CadFrameButton kCatalogue[] = {
    {0, 300, u"DG_TB_SEPARATOR", u""},
    {57600, 301, u"TT_NEW", u"New"},
    {57601, 302, u"TT_OPEN", u"Open"},
    {103, 303, u"TT_RECENT", u"Recent"},
    {57603, 304, u"TT_SAVE", u"Save"},
    {105, 305, u"TT_SAVEAS", u"Save As"},
    {57607, 306, u"TT_PRINT", u"Print"},
    {57643, 310, u"TT_UNDO", u"Undo"},
    {57644, 311, u"TT_REDO", u"Redo"},
    {108, 307, u"TT_CBCUT", u""},
    {109, 308, u"TT_CBCOPY", u""},
    {110, 309, u"TT_CBPASTE", u""},
    {111, 312, u"TT_HELP", u""},
    {121, 321, u"TT_ZOOMEXT", u""},
    {122, 322, u"TT_ZOOMWIN", u""},
    {123, 323, u"TT_ZOOMPREV", u""},
    {124, 324, u"TT_ZOOMIN", u""},
    {125, 325, u"TT_ZOOMOUT", u""},
    {126, 326, u"TT_ZOOMRT", u""},
    {127, 327, u"TT_PANRT", u""},
    {131, 401, u"TT_COLORS", u""},
    {132, 402, u"TT_LAYERS", u""},
    {133, 403, u"TT_LAYERORD", u""},
    {134, 404, u"TT_LTYPES", u""},
    {135, 406, u"TT_TSTYLES", u""},
    {136, 407, u"TT_PSTYLES", u""},
    {137, 411, u"TT_BLOCKS", u""},
    {138, 412, u"TT_IMAGES", u""},
    {139, 413, u"TT_LAYOUTS", u""},
    {140, 408, u"TT_DSTYLES", u""},
    {141, 409, u"TT_MLSTYLES", u""},
    {142, 410, u"TT_HATSTYLES", u""},
    {1010, 341, u"TT_POINT", u""},
    {1020, 343, u"TT_RAY", u""},
    {1030, 344, u"TT_XLINE", u""},
    {1040, 345, u"TT_MLINE", u""},
    {1050, 342, u"TT_LINE", u""},
    {1060, 346, u"TT_PLINE", u""},
    {1070, 347, u"TT_RECT", u""},
    {1080, 348, u"TT_SPLINE", u""},
    {1090, 349, u"TT_CIRCLE", u""},
    {1100, 350, u"TT_ARC", u""},
    {1110, 351, u"TT_ELLIPSE", u""},
    {1120, 352, u"TT_IMAGE", u""},
    {1130, 353, u"TT_TEXT", u""},
    {1140, 354, u"TT_ARCTEXT", u""},
    {1150, 355, u"TT_INSERT", u""},
    {1170, 356, u"TT_MAKEBLOCK", u""},
    {1180, 357, u"TT_HATCH", u""},
    {1190, 358, u"TT_BOUNDARY", u""},
    {1200, 359, u"TT_BARCODE", u""},
    {1210, 368, u"TT_ARROW", u""},
    {191, 360, u"TT_DIMLIN", u""},
    {192, 361, u"TT_DIMALI", u""},
    {193, 362, u"TT_DIMORD", u""},
    {194, 363, u"TT_DIMRAD", u""},
    {195, 364, u"TT_DIMDIA", u""},
    {196, 365, u"TT_DIMANG", u""},
    {197, 366, u"TT_DIMLEADER", u""},
    {198, 367, u"TT_DIMCENTER", u""},
    {201, 431, u"TT_SNAPEND", u""},
    {202, 433, u"TT_SNAPMID", u""},
    {203, 434, u"TT_SNAPCEN", u""},
    {204, 435, u"TT_SNAPNOD", u""},
    {205, 436, u"TT_SNAPINTER", u""},
    {206, 437, u"TT_SNAPPERP", u""},
    {207, 438, u"TT_SNAPTANG", u""},
    {208, 439, u"TT_SNAPNEAR", u""},
    {209, 440, u"TT_SNAPGRIP", u""},
    {210, 441, u"TT_SNAPNONE", u""},
    {211, 442, u"TT_SNAPSET", u""},
    {212, 443, u"TT_SNAPPOLAR", u""},
    {213, 444, u"TT_SNAPGRID ", u""},
    {231, 371, u"TT_ERASE", u"Erase"},
    {57634, 372, u"TT_COPY", u"Copy"},
    {233, 373, u"TT_MOVE", u"Move"},
    {234, 374, u"TT_ROTATE", u"Rotate"},
    {235, 375, u"TT_SCALE", u"Scale"},
    {236, 376, u"TT_MIRROR", u"Mirror"},
    {237, 377, u"TT_EXPLODE", u"Explode"},
    {238, 378, u"TT_JOIN", u"Join"},
    {239, 379, u"TT_TRIM", u""},
    {240, 380, u"TT_EXTEND", u""},
    {241, 381, u"TT_OFFSET", u""},
    {242, 383, u"TT_STRETCH", u""},
    {243, 382, u"TT_BREAK", u""},
    {251, 391, u"TT_ORDFRONT", u""},
    {252, 392, u"TT_ORDBACK", u""},
    {253, 393, u"TT_ORDABOVE", u""},
    {254, 394, u"TT_ORDUNDER", u""},
    {262, 461, u"TT_DIST", u""},
    {263, 462, u"TT_AREA", u""},
    {264, 465, u"TT_DAIDS", u""},
    {267, 466, u"TT_PROPS", u""},
    {268, 468, u"TT_CMDLINE", u""},
    {269, 467, u"TT_OPTIONS", u""},
    {128, 469, u"TT_WORKFIELD", u""},
    {129, 470, u"TT_CLRHIDE", u""},
    {130, 471, u"TT_JUMPLINES", u""},
    {250, 395, u"TT_ORDER", u""},
    {265, 396, u"TT_TSP2", u""},
};
// Adding or removing a catalogue row stops the build here until kCadFrameCatalogueSize in the
// header is changed with it.
static_assert(std::size(kCatalogue) == kCadFrameCatalogueSize);

// The order here is the order on the toolbar, whatever the order of the catalogue. Only ids are
// listed, so bitmap, tooltip key and label have to be looked up in the catalogue by command; a 0
// matches its first row, the separator, and may occur as often as groups need dividing.
constexpr int32_t kToolbar[] = {57600, 57601, 103, 57603, 105, 0, 57607, 0, 131, 132, 133, 134, 135, 136, 137, 138, 142, 0, 1010, 1020, 1030, 1050, 1060, 1070, 1090, 1100, 1110, 1120, 1130, 1140, 1150, 1200, 1210, 0, 262, 128, 129, 130, 250, 265};

// One row ties a frame command id to the complete answer of cadFrameCommand, so giving a command
// an action takes a new row and no new code.
struct CommandRow {
    int32_t command;
    CadFrameCommand action;
};

// Fills in the action for the rows that simply pass a command to the window. The parameter
// separates buttons that share a window command: 1020 and 1030 both use CAD_CMD_XLINE, the first
// with 1001 and the second with 1000.
constexpr CadFrameCommand Window(int32_t windowCommand, int32_t parameter = 0)
{
    return {CadFrameAction::WindowCommand, windowCommand, parameter};
}

// The rows are searched by id, so their order is free, but each id may stand here only once, as a
// second row with the same id would never be reached. Fields left out of a row are 0: the file
// actions carry no window command, while print and jump lines name theirs.
constexpr CommandRow kCommands[] = {
    {57600, {CadFrameAction::FileNew}},
    {57601, {CadFrameAction::FileOpen}},
    {103, {CadFrameAction::FileRecent}},
    {57603, {CadFrameAction::FileSave}},
    {105, {CadFrameAction::FileSaveAs}},
    {57607, {CadFrameAction::Print, CAD_CMD_PRINT}},
    {130, {CadFrameAction::JumpLines, CAD_CMD_JUMPLINES}},
    {131, Window(CAD_CMD_COLOR)},
    {132, Window(CAD_CMD_LAYER)},
    {133, Window(CAD_CMD_LAYERORD)},
    {134, Window(CAD_CMD_LINETYPE)},
    {135, Window(CAD_CMD_TEXTSTYLE)},
    {136, Window(CAD_CMD_PNTSTYLE)},
    {137, Window(CAD_CMD_BLOCKS)},
    {138, Window(CAD_CMD_IMAGE)},
    {142, Window(CAD_CMD_FILLING)},
    {250, Window(CAD_CMD_ORDER)},
    {262, Window(CAD_CMD_DIST)},
    {265, Window(CAD_CMD_TSP2)},
    {1010, Window(CAD_CMD_POINT)},
    {1050, Window(CAD_CMD_LINE)},
    {1060, Window(CAD_CMD_PLINE)},
    {1070, Window(CAD_CMD_RECT)},
    {1020, Window(CAD_CMD_XLINE, 1001)},
    {1030, Window(CAD_CMD_XLINE, 1000)},
    {1090, Window(CAD_CMD_CIRCLE)},
    {1100, Window(CAD_CMD_ARC)},
    {1110, Window(CAD_CMD_ELLIPSE)},
    {1120, Window(CAD_CMD_IMAGE)},
    {1130, Window(CAD_CMD_TEXT)},
    {1140, Window(CAD_CMD_ARCTEXT)},
    {1150, Window(CAD_CMD_INSERT)},
    {1200, Window(CAD_CMD_BARCODE)},
    {1210, Window(CAD_CMD_ARROW)},
};

} // namespace

// The span points at the constant table, which lives as long as the program, so callers may keep
// it and have nothing to release.
std::span<const CadFrameButton> cadFrameCatalogue()
{
    return kCatalogue;
}

// Like the catalogue's, this span stays valid for the whole run; its entries are ids to be looked
// up, not buttons.
std::span<const int32_t> cadFrameToolbarCommands()
{
    return kToolbar;
}

std::optional<CadFrameCommand> cadFrameCommand(int32_t command)
{
    // A linear search that stops at the first row with this id. For 1020 it yields the window
    // command CAD_CMD_XLINE with parameter 1001.
    const auto row = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [&](const CommandRow& r) { return r.command == command; });
    // An id without a row is an ordinary case and not an error. The separator's 0 ends here too,
    // so callers must test the result before using it.
    if (row == std::end(kCommands))
        return std::nullopt;
    return row->action;
}

// The first of two steps: the id returned here can be handed to cadFrameCommand, which turns it
// into the action. CAD_CMD_FILENEW becomes 57600 and from there FileNew, so toolbar and command
// interface share one set of rows.
int32_t cadFrameFileCommand(int32_t command)
{
    switch (command) {
    case CAD_CMD_FILENEW: return 57600;
    case CAD_CMD_FILEOPEN: return 57601;
    case CAD_CMD_FILERECENT: return 103;
    // 0 is free to mean no file command because no row of kCommands uses it; passed on to
    // cadFrameCommand it gives no action.
    default: return 0;
    }
}
