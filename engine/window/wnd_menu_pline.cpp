// The grip menu's rows on a polyline vertex: current vertex, inserting, deleting, the start vertex,
// fillet, bulge, fix and radius values, closing and reversing, each edit one step of undo; and the
// continuation, one step with the reversal that puts the clicked end last.
#include "engine/window/wnd_menu_rows.h"

#include "engine/base/yqkeep.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory_codes.h"
#include "engine/entities/ent_pline.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_menu_ids.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <cmath>

namespace {

struct WndMenuVertex {
    ZvDbPolyline* polyline = nullptr;
    ZvVertex* vertex = nullptr;
};

WndMenuVertex WndMenuFindVertex(const ZvWindow& window)
{
    const ZvDbDrawing* drawing = window.GetDrawing();
    if (!drawing)
        return {};
    const ZvMenuTargets& targets = drawing->menuTargets;
    auto* polyline = static_cast<ZvDbPolyline*>(wndMenuEntity(window, targets.pline, kEntTypePolyline));
    ZvVertex* vertex = polyline ? polyline->Vertex(targets.plineVertex) : nullptr;
    if (!vertex)
        return {};
    return {polyline, vertex};
}

// An edit of the polyline as one step of undo, updated afterwards; with grips the property window
// and the grips are refreshed, otherwise the property window only.
template <class Edit>
void WndMenuEdit(ZvWindow& window, ZvDbPolyline& polyline, bool grips, Edit&& edit)
{
    {
        const DbUndoGroup group(polyline.Block()->Drawing().UndoManager());
        edit();
        polyline.Update();
    }
    wndMenuRefresh(window, grips);
}

// A value of the vertex or the polyline that puts back the whole vertex list when undone.
template <class Change>
void WndMenuValueEdit(ZvWindow& window, ZvDbPolyline& polyline, Change&& change)
{
    WndMenuEdit(window, polyline, false, [&] { polyline.ChangeValuesStep(change); });
}

void WndMenuInsert(ZvWindow& window, ZvDbPolyline& polyline, ZvVertex& vertex, bool towardsNext)
{
    ZvVertex* made = nullptr;
    {
        const DbUndoGroup group(polyline.Block()->Drawing().UndoManager());
        made = polyline.InsertVertexNear(towardsNext, window.View().pixelSize, vertex);
        if (made)
            polyline.Update();
    }
    if (made) {
        polyline.SetCurrentVertex(made->GetIndex());
        wndMenuRefresh(window, true);
    }
}

void WndMenuContinue(ZvWindow& window, ZvDbPolyline& polyline, const ZvVertex& vertex)
{
    if (polyline.IsPlineClosed() || polyline.VertexCount() < 2)
        return;
    // The group holds the reversal and what the command adds, so that one undo takes back both.
    const DbUndoGroup group(polyline.Block()->Drawing().UndoManager());
    if (&vertex == polyline.FirstVertex()) {
        polyline.Reverse();
        polyline.Update();
    }
    window.ExeCommand(polyline.Fit() == kPlineFitSpline ? CAD_CMD_SPLINE : CAD_CMD_PLINE, kWndMenuPlineContinue);
}

// The fillet radius asked, the largest the corner takes as the box's maximum; the corner at the
// vertex filleted with it when confirmed.
void WndMenuFillet(ZvWindow& window, ZvDbPolyline& polyline, ZvVertex& vertex)
{
    ApiState& api = apiState();
    const YqKeep<uintptr_t> menuVertex(api.wndGripMenuVertex, reinterpret_cast<uintptr_t>(&vertex));
    double maximum = 0.0;
    if (!polyline.MaxCornerRadius(maximum))
        maximum = 0.0;
    double radius = api.wndFilletRadius;
    if (!window.InputFilletRadius(radius, window.view, true, maximum))
        return;
    api.wndFilletRadius = radius;
    WndMenuEdit(window, polyline, true, [&] { polyline.FilletAtVertex(); });
}

void WndMenuBulge(ZvWindow& window, ZvDbPolyline& polyline, ZvVertex& vertex)
{
    double& bulge = wndState().menuBulge;
    const double before = bulge;
    bulge = vertex.value;
    if (!window.InputBulge(window.view) || !std::isfinite(bulge)) {
        bulge = before;
        return;
    }
    const double chosen = bulge;
    WndMenuEdit(window, polyline, true,
                [&] { ZvVertex::SetBulge(polyline, vertex, vertex.GetIndex(), chosen); });
}

// The radius of the vertex's corner, or with total the polyline's default radius, which every
// vertex takes.
void WndMenuRadius(ZvWindow& window, ZvDbPolyline& polyline, ZvVertex& vertex, bool total)
{
    double radius = total ? polyline.DefaultRadius() : vertex.value;
    if (!window.InputFilletRadius(radius, window.view, false, 0.0))
        return;
    if (total)
        WndMenuValueEdit(window, polyline, [&] { polyline.SetDefaultRadius(radius); });
    else
        WndMenuValueEdit(window, polyline, [&] { vertex.value = radius; });
}

} // namespace

bool wndMenuPlineRow(ZvWindow& window, int32_t id)
{
    if (id < kWndMiCurVertex || id > kWndMiFromFile)
        return false;
    // Named copies, not a structured binding: the row lambdas below capture them.
    const WndMenuVertex found = WndMenuFindVertex(window);
    ZvDbPolyline* const polyline = found.polyline;
    ZvVertex* const vertex = found.vertex;
    if (!polyline || !polyline->Block()) {
        window.Focus();
        return true;
    }
    const int32_t fit = polyline->Fit();
    switch (id) {
    case kWndMiCurVertex:
        polyline->SetCurrentVertex(vertex->GetIndex());
        wndMenuRefresh(window, false);
        break;
    case kWndMiInsertBefore:
    case kWndMiInsertAfter:
        WndMenuInsert(window, *polyline, *vertex, id == kWndMiInsertAfter);
        break;
    case kWndMiContinue:
        WndMenuContinue(window, *polyline, *vertex);
        return true;
    case kWndMiStartVertex:
        if (polyline->IsPlineClosed() && vertex != polyline->FirstVertex())
            WndMenuEdit(window, *polyline, true, [&] { polyline->SetStartVertex(*vertex); });
        break;
    case kWndMiDeleteVertex:
        if (polyline->VertexCount() >= 3)
            WndMenuEdit(window, *polyline, true, [&] { polyline->DeleteVertex(vertex); });
        break;
    case kWndMiFillet:
        if (fit == kPlineFitBulge)
            WndMenuFillet(window, *polyline, *vertex);
        break;
    case kWndMiBulge:
        if (fit == kPlineFitBulge)
            WndMenuBulge(window, *polyline, *vertex);
        break;
    case kWndMiReverse:
        WndMenuEdit(window, *polyline, true, [&] { polyline->Reverse(); });
        break;
    case kWndMiFixVertex:
    case kWndMiUnfixVertex:
        if (fit == kPlineFitLinQuad)
            WndMenuValueEdit(window, *polyline, [&] { vertex->SetFix(id == kWndMiFixVertex); });
        break;
    case kWndMiRadius:
    case kWndMiRadiusTotal:
        if (fit == kPlineFitRound)
            WndMenuRadius(window, *polyline, *vertex, id == kWndMiRadiusTotal);
        break;
    case kWndMiUnclose:
    case kWndMiClose:
        WndMenuEdit(window, *polyline, true, [&] {
            const bool closed = !polyline->IsPlineClosed();
            polyline->ChangeValuesStep([&] { polyline->SetClosed(closed); });
        });
        break;
    case kWndMiFromFile:
        // A loaded file ends the editing as Esc does.
        if (window.LoadPolylinePoints(*polyline))
            window.Cancel(false);
        break;
    default:
        break;
    }
    window.Focus();
    return true;
}
