// The grip menu's rows on a road plan: current vertex, a vertex inserted on a straight at the
// clicked point, deleting a vertex and the vertex parameters dialog.
#include "engine/window/wnd_menu_rows.h"

#include "engine/annotations/ann_rplan.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory_codes.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_menu_ids.h"
#include "engine/window/wnd_window.h"

namespace {

// The vertex parameters dialog over the vertex, which becomes current; its edits are one step
// of undo. The road plan is found again by its identifier once the dialog is closed.
void WndMenuRPlanParams(ZvWindow& window, ZvDbRPlan& plan, ZvRPlanRec& vertex, int32_t index)
{
    plan.SetCurrentVertex(index);
    const uint64_t planId = plan.id;
    WndRPlanVertexRecord record{&plan, &vertex};
    bool confirmed = false;
    {
        const DbUndoGroup group(plan.Block()->Drawing().UndoManager());
        confirmed = wndDialogs().Open(kWndRPlanVertexDialog, window, record, 0) == kIdOk;
        if (auto* updated = static_cast<ZvDbRPlan*>(wndMenuEntity(window, planId, kEntTypeRPlan)); updated && confirmed)
            updated->Update();
    }
    if (confirmed)
        wndMenuRefresh(window, true);
}

} // namespace

bool wndMenuRPlanRow(ZvWindow& window, int32_t id)
{
    if (id < kWndMiRPlanCurVertex || id > kWndMiRPlanParams)
        return false;
    const ZvDbDrawing* drawing = window.GetDrawing();
    auto* plan = drawing ? static_cast<ZvDbRPlan*>(wndMenuEntity(window, drawing->menuTargets.rplan, kEntTypeRPlan))
                         : nullptr;
    const int32_t index = drawing ? drawing->menuTargets.rplanVertex : -1;
    ZvRPlanRec* vertex = plan ? plan->GetVertexAt(index) : nullptr;
    if (!vertex) {
        window.Focus();
        return true;
    }
    switch (id) {
    case kWndMiRPlanCurVertex:
        plan->SetCurrentVertex(index);
        wndMenuRefresh(window, false);
        break;
    case kWndMiRPlanInsert: {
        // The clicked straight runs from the vertex to the next one.
        ZvRPlanRec* second = vertex->NextRec();
        if (!second || !drawing->menuTargets.hasSegmentPoint)
            break;
        const CGePoint at = drawing->menuTargets.segmentPoint;
        ZvRPlanRec* made = nullptr;
        {
            const DbUndoGroup group(plan->Block()->Drawing().UndoManager());
            made = plan->InsertVertex(at, 0.0, 0.0, 0.0, second);
            if (made)
                plan->Update();
        }
        if (made)
            wndMenuRefresh(window, true);
        break;
    }
    case kWndMiRPlanDelete:
        if (plan->VertexCount() >= 3) {
            {
                const DbUndoGroup group(plan->Block()->Drawing().UndoManager());
                plan->DeleteVertex(vertex);
                plan->Update();
            }
            wndMenuRefresh(window, true);
        }
        break;
    case kWndMiRPlanParams:
        WndMenuRPlanParams(window, *plan, *vertex, index);
        break;
    default:
        // The continuation at the last vertex has no action.
        break;
    }
    window.Focus();
    return true;
}
