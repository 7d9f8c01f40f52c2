// The makers of the command classes, one per interactive identifier of the registration table.
#include "engine/commands/cmd_register.h"

#include "engine/commands/cmd_akagrip.h"
#include "engine/commands/cmd_align.h"
#include "engine/commands/cmd_areas.h"
#include "engine/commands/cmd_blocks.h"
#include "engine/commands/cmd_barcode.h"
#include "engine/commands/cmd_copy.h"
#include "engine/commands/cmd_draw.h"
#include "engine/commands/cmd_draw_arcs.h"
#include "engine/commands/cmd_draw_polylines.h"
#include "engine/commands/cmd_draw_rect.h"
#include "engine/commands/cmd_draw_spiral.h"
#include "engine/commands/cmd_dims.h"
#include "engine/commands/cmd_draw_xline.h"
#include "engine/commands/cmd_edge_edit.h"
#include "engine/commands/cmd_fillet.h"
#include "engine/commands/cmd_images.h"
#include "engine/commands/cmd_join.h"
#include "engine/commands/cmd_measure.h"
#include "engine/commands/cmd_modify.h"
#include "engine/commands/cmd_offset.h"
#include "engine/commands/cmd_orderseq.h"
#include "engine/commands/cmd_paste.h"
#include "engine/commands/cmd_text.h"
#include "engine/commands/cmd_placeholder.h"
#include "engine/commands/cmd_print.h"
#include "engine/commands/cmd_transform.h"
#include "engine/commands/cmd_tsp.h"
#include "engine/window/wnd_cmdmaker.h"

#include <span>

namespace {

// Fills the window's maker table in two passes. First each interactive entry of the two command
// tables gets the placeholder maker, then the built command classes put their own makers in its
// place. The scheme relies on a later maker replacing an earlier one for the same identifier, so
// an interactive command without a class of its own still has a maker.
void cmdRegisterEntries(std::span<const WndCmdEntry> entries)
{
    // TODO: the classes not built yet are placeholders; each built one registers its own maker.
    for (const WndCmdEntry& entry : entries)
        if (entry.interactive)
            wndSetCmdMaker(entry.id, cmdMakePlaceholder);
}

// Covers the classes whose maker functions are declared in their headers and can be named here
// directly. The other modules bring a register function of their own, which cmdRegisterCommands
// calls afterwards.
void cmdRegisterBuiltCommands()
{
    wndSetCmdMaker(CAD_CMD_POINT, cmdMakePoint);
    wndSetCmdMaker(CAD_CMD_LINE, cmdMakeLine);
    wndSetCmdMaker(CAD_CMD_CIRCLE, cmdMakeCircle);
    wndSetCmdMaker(CAD_CMD_ARC, cmdMakeArc);
    wndSetCmdMaker(CAD_CMD_ELLIPSE, cmdMakeEllipse);
    wndSetCmdMaker(CAD_CMD_RECT, cmdMakeRect);
    wndSetCmdMaker(CAD_CMD_RPOLYGON, cmdMakeRegularPolygon);
    wndSetCmdMaker(CAD_CMD_XLINE, cmdMakeXline);
    wndSetCmdMaker(CAD_CMD_PLINE, cmdMakePolyline);
    wndSetCmdMaker(CAD_CMD_SPLINE, cmdMakeSpline);
    wndSetCmdMaker(CAD_CMD_TSP2, cmdMakeTsp2);
    wndSetCmdMaker(CAD_CMD_TEXT, cmdMakeText);
    wndSetCmdMaker(CAD_CMD_TEXTW, cmdMakeTextWin);
    wndSetCmdMaker(CAD_CMD_ATEXT, cmdMakeArcText);
    wndSetCmdMaker(CAD_CMD_MTEXT, cmdMakeMText);
    wndSetCmdMaker(CAD_CMD_BARCODE, cmdMakeBarcode);
    wndSetCmdMaker(CAD_CMD_CBPASTE, cmdMakePaste);
}

} // namespace

void cmdRegisterCommands()
{
    cmdRegisterEntries(kWndBaseCommands);
    cmdRegisterEntries(kWndDrawingCommands);
    cmdRegisterBuiltCommands();
    // From here on each module sets its own makers; cmdRegisterOrderSeq, for one, sets the maker
    // of CAD_CMD_ORDER_SEQ. A new module needs its call in this list, or its interactive
    // identifiers keep the placeholder.
    cmdRegisterTransforms();
    cmdRegisterAlign();
    cmdRegisterCopy();
    cmdRegisterEdgeEditCommands();
    cmdRegisterJoinCommand();
    cmdRegisterFilletCommand();
    cmdRegisterModifyCommands();
    cmdRegisterOffsetOrder();
    cmdRegisterOrderSeq();
    cmdRegisterDimensionCommands();
    cmdRegisterBlockCommands();
    cmdRegisterImageCommands();
    cmdRegisterAreaCommands();
    cmdRegisterSpiralArrowFace();
    cmdRegisterMeasureCommands();
    cmdRegisterLineGrip();
    cmdRegisterPrintCommands();
}
