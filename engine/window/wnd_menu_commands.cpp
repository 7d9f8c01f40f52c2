// The grip and vertex menu's commands: the row of the identifier on what the menu found under the
// click, which is read from the drawing by identifier, so that a target deleted meanwhile makes
// the row do nothing.
#include "engine/window/wnd_menu_rows.h"

#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_shape.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_menu_ids.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

ZvDbEntity* wndMenuEntity(const ZvWindow& window, uint64_t entityId, uint16_t typeCode)
{
    if (!window.Block() || entityId == 0)
        return nullptr;
    ZvDbEntity* entity = window.Block()->FindEntityById(entityId);
    if (!entity || entity->IsDeleted() || entity->TypeCode() != typeCode)
        return nullptr;
    return entity;
}

void wndMenuRefresh(ZvWindow& window, bool grips)
{
    if (grips && window.Block()) {
        ZvDbSelection& selection = window.Block()->Selection();
        selection.UpdateGrips(selection.WholeMode());
    }
    if (const auto refresh = wndHooks().refreshPropWindow)
        refresh(window, window.Block() != nullptr);
    window.Redraw();
}

namespace {

// The terrain model's command of each menu item.
int32_t WndMenuTerrainCommand(int32_t id)
{
    switch (id) {
    case kWndMiTinTriangulate:
        return CAD_CMD_TIN_BNDTRANG;
    case kWndMiTinDeleteTriangles:
        return CAD_CMD_TIN_BNDDELTR;
    case kWndMiTinDeletePoints:
        return CAD_CMD_TIN_BNDDELPT;
    case kWndMiTinClearBoundary:
        return CAD_CMD_TIN_BNDCLEAR;
    case kWndMiTinSave:
        return CAD_CMD_TIN_BNDSAVE;
    default:
        return 0;
    }
}

// The rows that start a command, run the terrain model or edit a block or shape in place.
bool WndMenuOtherRow(ZvWindow& window, int32_t id)
{
    if (const int32_t terrain = WndMenuTerrainCommand(id)) {
        if (const auto run = wndHooks().terrainCommand)
            run(window, terrain);
        window.Focus();
        return true;
    }
    switch (id) {
    case kWndMiBlockPlace:
        window.ExeCommand(CAD_CMD_BPLACE, 0);
        return true;
    case kWndMiEditBlock: {
        ZvDbDrawing* drawing = window.GetDrawing();
        ZvDbBlock* chosen = drawing ? drawing->Blocks().CurrentBlock() : nullptr;
        if (chosen && chosen->IsOrdinary() && chosen != window.Block())
            window.EditBlockInPlace(chosen);
        window.Focus();
        return true;
    }
    case kWndMiEditShape: {
        const ZvDbDrawing* drawing = window.GetDrawing();
        if (drawing) {
            if (auto* shape = static_cast<ZvDbShape*>(wndMenuEntity(window, drawing->menuTargets.entity, kEntTypeShape)))
                window.EditShapeInPlace(shape);
        }
        window.Focus();
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool ZvWindow::RunMenuCommand(int32_t id)
{
    AcceptNextClick();
    if (id < kWndMiFirst || id > kWndMiLast)
        return false;
    if (!wndMenuPlineRow(*this, id) && !wndMenuRPlanRow(*this, id) && !wndMenuCurveRow(*this, id))
        WndMenuOtherRow(*this, id);
    // Nothing is registered under a menu identifier: the caller runs no command after this.
    return false;
}
