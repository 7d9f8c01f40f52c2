// The drawing window's context menu: its cases in order, the general menu and the viewport
// menus, the right-button press that shows it and the command message its choice becomes.
#include "engine/window/wnd_window.h"

#include "engine/annotations/ann_actvport.h"
#include "engine/annotations/ann_imageref.h"
#include "engine/annotations/ann_rplan.h"
#include "engine/annotations/ann_vport.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_needle_hooks.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_pline.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_menu.h"
#include "engine/window/wnd_platform.h"
#include "include/zorvik.h"

namespace {

// The menu command that runs COLOR (the property window's "Select Color..." item).
constexpr int32_t kMenuColorCommand = 32201;
// Identifiers in this range, both ends included, go to RunMenuCommand instead of being run as
// commands.
constexpr int32_t kMenuCommandFirst = 32101;
constexpr int32_t kMenuCommandLast = 32199;
constexpr int32_t kRecentMenuSlots = 5;

// True once one bar of a readable plan holds a needle. A missing or empty plan answers false, and
// needle mode then falls through to the later menu cases.
bool NeedlePlanHasPositions(const ZvDbDrawing& drawing)
{
    DbNeedlePlan plan;
    if (!dbReadNeedlePlan(drawing, plan))
        return false;
    for (const DbPlanBar& bar : plan.bars)
        if (!bar.needles.empty())
            return true;
    return false;
}

// Zoom Page in a layout, unless every layout shares one view.
bool OffersZoomPage(const ZvDbBlock& block)
{
    return block.IsPaperLayout() && !block.Drawing().settings.syncZoom;
}

ZvDbEntity* SingleSelected(const ZvDbBlock& block)
{
    // The count is tested first, so the first node stands for the whole selection.
    if (block.CountSelectedEntities() != 1)
        return nullptr;
    const ZvEntPtr* node = block.Selection().FirstNode();
    return node ? node->entity : nullptr;
}

// An empty selection answers true, so the caller must know that something is selected. A node
// without an entity counts as not a point.
bool AllSelectedArePoints(const ZvDbBlock& block)
{
    for (const ZvEntPtr* node = block.Selection().FirstNode(); node; node = node->NextNode())
        if (!node->entity || node->entity->TypeCode() != kEntTypePoint)
            return false;
    return true;
}

} // namespace

int32_t ZvWindow::MenuRecentCommands(WndMenu& menu)
{
    int32_t added = 0;
    for (int32_t slot = 0; slot < kRecentMenuSlots; ++slot) {
        // An identifier of 0 marks an empty slot; one that no longer finds a command is passed
        // over too. Neither is counted, and the caller uses the count to decide on a separator.
        const int32_t id = RecentCommands()[static_cast<size_t>(slot)];
        if (id == 0)
            continue;
        if (const CBaseCmd* command = FindCommand(id)) {
            menu.Add(id, command->promptKey);
            ++added;
        }
    }
    return added;
}

// The cases are tried from the most specific to the general menu, and the first that applies
// decides, so moving one changes which menu a click gets. Apart from the grip and vertex menus,
// which report completion themselves, the answer is whether any item was added.
bool ZvWindow::BuildContextMenu(const CGePoint& point, WndMenu& menu, YqWindowHandle /*window*/)
{
    // The menu may arrive with items in it, so only growth beyond this count is a result.
    const size_t before = menu.Count();
    // The tail of the viewport menus.
    const auto viewportTail = [this, &menu] {
        menu.Add(CAD_CMD_ZOOM_WIN, u"LMI_ZOOMWIN");
        // With no earlier view the row stays in the menu, greyed, so the rows keep their places.
        menu.Add(CAD_CMD_ZOOM_PREV, u"LMI_ZOOMPREV", historyCount == 0 ? kMfGrayed : 0);
        if (const auto pastable = wndHooks().clipboardPastable; pastable && pastable(*this)) {
            menu.Separator();
            menu.Add(CAD_CMD_CBPASTE, u"LMI_CBPASTE");
        }
    };
    const auto generalMenu = [this, &menu] {
        if (MenuRecentCommands(menu) > 0)
            menu.Separator();
        menu.Add(CAD_CMD_ZOOM_EXT, u"LMI_ZOOMEXT");
        if (block && OffersZoomPage(*block))
            menu.Add(CAD_CMD_ZOOM_PAGE, u"LMI_ZOOMPAGE");
        menu.Add(CAD_CMD_ZOOM_WIN, u"LMI_ZOOMWIN");
        menu.Add(CAD_CMD_ZOOM_PREV, u"LMI_ZOOMPREV", historyCount == 0 ? kMfGrayed : 0);
        // Limits without a positive width leave nothing to zoom to, so the row is left out.
        if (limits.right - limits.left > 0.0)
            menu.Add(CAD_CMD_ZOOM_LIM, u"LMI_ZOOMLIM");
        menu.Separator();
        menu.Add(CAD_CMD_OSNAP, u"LMI_OSNAP");
        menu.Add(CAD_CMD_PTRACK, u"LMI_PTRACK");
        menu.Add(CAD_CMD_GRID, u"LMI_GRID");
        menu.Separator();
        if (SelectEnabled())
            menu.Add(CAD_CMD_EDITMODE_OFF, u"LMI_EDITMODE_OFF");
        else
            menu.Add(CAD_CMD_EDITMODE_ON, u"LMI_EDITMODE_ON");
    };
    const auto added = [&menu, before] { return menu.Count() > before; };

    // Every case below reads the block, so a window without one must leave here.
    if (!block) {
        generalMenu();
        return added();
    }
    ZvDbDrawing& drawing = block->Drawing();
    // The plan is read only while needle mode is on, which spares other clicks the work.
    if (needle.mode && NeedlePlanHasPositions(drawing)) {
        MenuNeedles(menu);
        return added();
    }
    if (HitMagnifier()) {
        MenuMagnifier(menu);
        return added();
    }
    if (clipEditMode) {
        MenuClipRects(menu);
        return added();
    }
    if (curMarker) {
        MenuMarker(menu);
        return added();
    }
    if (block->CountSelectedEntities() > 0) {
        if (ZvDbEntity* single = SingleSelected(*block)) {
            // Set when a grip or vertex menu has filled the whole menu. While it stays false the
            // selection rows follow, after anything already added.
            bool complete = false;
            switch (single->TypeCode()) {
            case kEntTypeLine:
                complete = MenuLineGrips(point, menu, *single);
                break;
            case kEntTypePolyline:
                complete = MenuPlineVertex(point, menu, *static_cast<ZvDbPolyline*>(single));
                break;
            case kEntTypeArc:
                complete = MenuArcGrips(point, menu, *single);
                break;
            case kEntTypePoint:
                complete = MenuPointGrip(point, menu);
                break;
            case kEntTypeRPlan:
                if (ZvDbRPlan* plan = annAsRPlan(single))
                    complete = MenuRPlanVertex(point, menu, *plan);
                break;
            case kEntTypeImageRef:
                // These rows only lead the menu: complete stays false, so the selection rows come
                // after the separator.
                if (static_cast<const ZvDbImageRef*>(single)->ContainsPoint(point)) {
                    menu.Add(CAD_CMD_IMGRES, u"LMI_IMGRES");
                    menu.Add(CAD_CMD_IMGPOS, u"LMI_IMGPOS");
                    menu.Separator();
                }
                break;
            default:
                break;
            }
            if (complete)
                return true;
        } else if (AllSelectedArePoints(*block) && MenuPointGrip(point, menu)) {
            // Several points share the grip menu of a single point; any other mixture gets the
            // selection rows.
            return true;
        }
        MenuSelection(menu);
        return added();
    }
    // Editing alone is not enough: a click outside the triangles goes on to the cases below.
    if (wndTerrainValid(terrain) && terrain->Editing() && terrain->TriangleAt(point)) {
        MenuTin(menu);
        return added();
    }
    if (IsBlockShown()) {
        // A shape edited in place can only be closed; the base point row is for real blocks.
        if (block->ShapeSource()) {
            menu.Add(CAD_CMD_CLOSEBLOCK, u"LMI_CLOSESHAPE");
        } else {
            menu.Add(CAD_CMD_CLOSEBLOCK, u"LMI_CLOSEBLOCK");
            menu.Add(CAD_CMD_BASEPOINT, u"LMI_BLOCKBASE");
        }
        menu.Separator();
        generalMenu();
        return added();
    }
    if (block->IsPaperLayout()) {
        if (ZvDbViewport* viewport = annFindViewportAt(*block, point)) {
            // The active view of a layout's viewport is looked up in the table's first block, not
            // in the layout itself.
            ZvDbBlock* model = drawing.Blocks().FirstBlock();
            ZvActVport* active = model ? annFindActiveView(*model, *viewport) : nullptr;
            if (active) {
                menu.Add(CAD_CMD_PAGEVPORT, u"LMI_VP_MODEL");
                menu.Add(CAD_CMD_VP_DEACT, u"LMI_VP_DEACT");
            } else {
                menu.Add(CAD_CMD_VP_ACT, u"LMI_VP_ACT");
            }
            // Assigned even when null, so an inactive viewport clears the view an earlier menu
            // left here.
            menuVport = active;
            menu.Add(CAD_CMD_LAYER, u"LMI_VP_LAYERS");
            menu.Separator();
            menu.Add(CAD_CMD_ZOOM_EXT, u"LMI_ZOOMEXT");
            if (OffersZoomPage(*block))
                menu.Add(CAD_CMD_ZOOM_PAGE, u"LMI_ZOOMPAGE");
            viewportTail();
            return added();
        }
    } else if (block->IsModelSpace() && HasActiveViewports()) {
        // In model space the click must fall in an active viewport; elsewhere the general menu
        // below is used.
        if (ZvActVport* active = annFindActiveViewportAt(*block, point)) {
            menuVport = active;
            menu.Add(CAD_CMD_PAGEVPORT, u"LMI_VP_LAYOUT");
            menu.Separator();
            menu.Add(CAD_CMD_ZOOM_EXT, u"LMI_ZOOMEXT");
            viewportTail();
            return added();
        }
    }
    generalMenu();
    return added();
}

// OnMenuCommand gets the choice first, and ExeCommand runs what it does not take. For 32201 it
// runs COLOR and returns true, so nothing follows. A grip row such as 32150 does its work but
// still returns false, and ExeCommand then finds no command under that identifier.
void ZvWindow::RunMenuChoice(int32_t id)
{
    const int32_t command = id & 0xFFFF;
    if (!OnMenuCommand(command, 0))
        ExeCommand(command, 0);
}

bool ZvWindow::OnMenuCommand(int32_t id, int32_t /*code*/)
{
    // The identifier sits in the low 16 bits, so 0x17DC9 is read as 0x7DC9, which is 32201.
    const int32_t command = id & 0xFFFF;
    if (command >= kMenuCommandFirst && command <= kMenuCommandLast)
        return RunMenuCommand(command);
    if (command == kMenuColorCommand) {
        ExeCommand(CAD_CMD_COLOR, 0);
        return true;
    }
    return false;
}

void ZvWindow::ExeLayoutCmd()
{
    if (!block)
        return;
    ExeCommand(CAD_CMD_LAYOUT, 0);
    // Comes after the command, so that the tabs are built from the layouts as it left them.
    RebuildLayoutTabs();
}
