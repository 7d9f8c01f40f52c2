// RPOLYGON: regular polygons from the Draw Polygon dialog's record, with the centre, radius and
// rotation picked on screen where the dialog asks for it.
#include "engine/commands/cmd_draw_rect.h"
#include "engine/database/db_block.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_angle.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <string>

CCmd_RPOLYGON::CCmd_RPOLYGON(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

// The unchecked cast relies on NextPreview, which stores nothing but polylines here.
ZvDbPolyline* CCmd_RPOLYGON::Polygon() const
{
    return static_cast<ZvDbPolyline*>(Preview());
}

void CCmd_RPOLYGON::NextPreview()
{
    ZvWindow* drawingWindow = DrawingWindow();
    if (!drawingWindow || !drawingWindow->Block())
        return;
    // The polygon's preview takes no needle data.
    if (ZvDbPolyline* made = entNewPolyline(*drawingWindow->Block())) {
        HoldQuiet(*drawingWindow->Block());
        SetPreview(made);
    }
}

// Shapes the whole preview anew from params, the one record that the dialog, the clicks and the
// mouse moves all write to. False means there is no preview or the polygon refused the values.
bool CCmd_RPOLYGON::Build()
{
    ZvDbPolyline* polygon = Polygon();
    return polygon &&
           polygon->MakeRegularPolygon(params.centre, params.inscribed, params.radius, params.angle, params.sides);
}

// A polygon that cannot be built is not a failure: nothing is added and true lets the run go on.
// False comes only from a failed commit.
bool CCmd_RPOLYGON::Commit()
{
    if (!Build())
        return true;
    if (!CommitPreview())
        return false;
    window->Redraw();
    NextPreview();
    return true;
}

// True means that the command now waits for picks on screen; false means that the dialog was not
// confirmed or a commit failed, and the caller has to end the run.
bool CCmd_RPOLYGON::DialogStep()
{
    for (;;) {
        const bool confirmed = wndDialogs().Open(kCmdPolygonDialog, *window, params, 0) == kIdOk;
        if (!confirmed)
            return false;
        Build();
        if (std::ranges::any_of(params.onScreen, [](bool pick) { return pick; })) {
            // pending is a working copy that the clicks switch off one by one, while
            // params.onScreen keeps the dialog's choice for its next opening.
            pending = params.onScreen;
            step = 1;
            if (!pending[kPolygonPickCentre])
                window->SetLastPoint(&params.centre);
            window->Redraw();
            window->Focus();
            return true;
        }
        // Nothing to pick: the typed polygon is added and the dialog comes again.
        if (!Commit())
            return false;
    }
}

bool CCmd_RPOLYGON::Start(int32_t)
{
    if (!Preview())
        NextPreview();
    window->SetPrompt(GetCaption());
    // Without a confirmed dialog the run is cleaned up here, before false is returned.
    if (!DialogStep()) {
        FinishRun();
        return false;
    }
    return true;
}

void CCmd_RPOLYGON::Finish()
{
    FinishRun();
    window->Focus();
}

// The order matters: after a failed commit the dialog is not opened again.
void CCmd_RPOLYGON::AddAndAsk()
{
    if (!Commit() || !DialogStep())
        stop = true;
}

// One point can give both values: with the centre at (1,1) a pick at (4,5) sets the radius to 5
// and the angle to the direction of that pick.
void CCmd_RPOLYGON::TakePicked(const CGePoint& point)
{
    if (point == params.centre)
        return;
    if (pending[kPolygonPickRadius])
        params.radius = geDistance(params.centre, point);
    if (pending[kPolygonPickAngle])
        params.angle = geAngle(params.centre, point);
}

// Two clicks are enough for all three picks, as the centre comes first and the next click gives
// radius and angle together.
void CCmd_RPOLYGON::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    if (pending[kPolygonPickCentre]) {
        params.centre = point;
        pending[kPolygonPickCentre] = false;
        if (pending[kPolygonPickRadius] || pending[kPolygonPickAngle]) {
            window->SetLastPoint(&point);
            return;
        }
        AddAndAsk();
        return;
    }
    if (!pending[kPolygonPickRadius] && !pending[kPolygonPickAngle])
        return;
    // A pick on the centre gives no radius and no direction.
    if (point == params.centre)
        return;
    TakePicked(point);
    pending[kPolygonPickRadius] = false;
    pending[kPolygonPickAngle] = false;
    AddAndAsk();
}

void CCmd_RPOLYGON::OnRButtonDown(const CGePoint&, const WndPixel&, bool, bool)
{
    // The dialog comes back with just the picks still open; a centre already clicked stays in
    // params as a typed value would.
    params.onScreen = pending;
    if (!DialogStep())
        EndOnRButtonDown();
}

void CCmd_RPOLYGON::OnMouseMove(WndCanvas&, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    if (step != 1)
        return;
    if (pending[kPolygonPickCentre]) {
        params.centre = point;
        ShowCursorCoords(point, u"C: ");
        return;
    }
    if (!pending[kPolygonPickRadius] && !pending[kPolygonPickAngle])
        return;
    // On the centre itself TakePicked changes nothing, so the polygon and the text keep the
    // previous values.
    TakePicked(point);
    Build();
    std::u16string text;
    if (pending[kPolygonPickRadius])
        text = u"R=" + FormatLength(params.radius);
    if (pending[kPolygonPickAngle])
        text += (text.empty() ? u"A=" : u"  A=") + FormatLength(params.angle);
    window->SetCursorText(text.c_str());
}

std::unique_ptr<CBaseCmd> cmdMakeRegularPolygon(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_RPOLYGON>(window, entry);
}
