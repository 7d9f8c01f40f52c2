// The current block of a window, its layouts and extents: the least forms that link, until the
// block operations arrive.
#include "engine/window/wnd_window.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"

bool ZvWindow::SetBlock(ZvDbBlock* newBlock, bool /*rebuildTabs*/)
{
    block = newBlock;
    if (!block) {
        UseOwnAids();
        return true;
    }
    ZvDbDrawing& drawing = block->Drawing();
    activePtrack = &drawing.ptrack;
    activeOsnap = &drawing.osnap;
    activeGrid = &drawing.grid;
    activeRectSnap = &drawing.limits;
    return true;
}

void ZvWindow::UpdateFromBlock(ZvDbBlock* /*from*/) {}

void ZvWindow::SetExtents(const CGeRect& /*rect*/, bool /*notify*/) {}

void ZvWindow::RecalcExtents() {}

ZvDbDrawing* ZvWindow::GetDrawing() const
{
    return block ? &block->Drawing() : nullptr;
}

bool ZvWindow::IsBlockShown() const
{
    return false;
}

bool ZvWindow::EditBlockInPlace(ZvDbBlock* /*edited*/)
{
    return false;
}

bool ZvWindow::EditShapeInPlace(ZvDbShape* /*shape*/)
{
    return false;
}

bool ZvWindow::CloseBlockEditor()
{
    return false;
}

bool ZvWindow::NextLayout()
{
    return false;
}

bool ZvWindow::PrevLayout()
{
    return false;
}

bool ZvWindow::ShowModel()
{
    return false;
}

bool ZvWindow::ZoomSelection()
{
    return false;
}

void wndMeasureTtfStyle(ZvDbTextStyle& /*style*/) {}

void wndMeasureTtfStyles(ZvDbDrawing& /*drawing*/) {}
