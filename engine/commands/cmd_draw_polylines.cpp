// PLINE and SPLINE: a polyline built vertex by vertex. A continued polyline is completed as an
// edit of its vertices: one undo takes back what the run appended and nothing else.
#include "engine/commands/cmd_draw_polylines.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqformat.h"
#include "engine/commands/cmd_figures.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The typed tangent of a spline is clicked this many pixels from its vertex.
constexpr double kSplineTangentPixels = 100.0;
// The crosses on a spline's fit points: half size in pixels.
constexpr int32_t kSplineFitCrossHalf = 3;

// The snap radius around the first vertex, and the radius a pick finishes the polyline in.
double PickBoxUnits(const CBaseWnd& window)
{
    // The box is kept in pixels, so its reach in the drawing follows the zoom: a size of 5 at 0.2
    // units per pixel gives 1.0 unit.
    return wndState().pickBoxSize * window.View().pixelSize;
}

} // namespace

// Shared

ZvDbPolyline* CCmdPolylineBase::Building() const
{
    // A continued polyline belongs to the drawing, so it is held by handle and looked up on each
    // call. If it is gone or is no polyline the answer is null, which the callers test. A new
    // polyline is simply the preview.
    if (continued) {
        ZvDbEntity* entity = apiHandles().Get<ZvDbEntity>(continued, ZvDbEntity::kHandleKind);
        return entity && entity->TypeCode() == kEntTypePolyline ? static_cast<ZvDbPolyline*>(entity) : nullptr;
    }
    return static_cast<ZvDbPolyline*>(Preview());
}

// ShapeNewPreview is the hook for derived commands. It runs for each preview begun here, so the
// polyline begun after a completed one is shaped like the first.
void CCmdPolylineBase::NextPreview()
{
    ZvWindow* drawingWindow = DrawingWindow();
    if (!drawingWindow || !drawingWindow->Block())
        return;
    if (auto* made = static_cast<ZvDbPolyline*>(BeginPreview(entNewPolyline(*drawingWindow->Block()))))
        ShapeNewPreview(*made);
}

// A named polyline that no longer qualifies gives null; there is no falling back to the last open
// one.
ZvDbPolyline* CCmdPolylineBase::ContinuedPolyline(ZvDbBlock& block, int32_t param)
{
    // The polyline of the grip menu, when it named one; it must still be an open polyline of the
    // block with a segment to go on from.
    const uint64_t chosen = block.Drawing().menuTargets.pline;
    if (param == kPlineContinueChosen && chosen != 0) {
        ZvDbEntity* found = block.FindEntityById(chosen);
        if (!found || found->IsDeleted() || found->TypeCode() != kEntTypePolyline)
            return nullptr;
        auto* polyline = static_cast<ZvDbPolyline*>(found);
        return !polyline->IsPlineClosed() && polyline->VertexCount() >= 2 ? polyline : nullptr;
    }
    // Reached for "continue the last" and also when a chosen polyline was asked for but the id is
    // 0.
    return static_cast<ZvDbPolyline*>(block.FindLastOpenPolyline());
}

// Sets up either a new polyline at step 1 or a continued one at step 2. hasLast tells the other
// methods whether first and the last vertex can be used, so it is false until the first click of a
// new polyline and true at once for a continued one.
bool CCmdPolylineBase::StartBuilding(int32_t param)
{
    hasLast = false;
    closeFlag = false;
    ZvWindow* drawingWindow = DrawingWindow();
    if (!drawingWindow || !drawingWindow->Block())
        return false;
    if (param != kPlineContinueLast && param != kPlineContinueChosen) {
        continued = 0;
        if (!Preview())
            NextPreview();
        step = 1;
        return true;
    }
    // Looked up before the old preview is touched, so a failed continuation leaves that preview in
    // the block.
    ZvDbPolyline* polyline = ContinuedPolyline(*drawingWindow->Block(), param);
    if (!polyline)
        return false;
    // The empty preview has to leave the block while the pointer to it is still known; from here
    // on Building() goes by the handle.
    if (ZvDbEntity* pending = Preview(); pending && pending->Block())
        pending->Block()->RemoveEntity(*pending);
    SetPreview(nullptr);
    HoldQuiet(*drawingWindow->Block());
    continued = polyline->Handle();
    // Taken before the run appends a vertex, because Complete gives these to the undo step as the
    // state to return to.
    oldVertices = polyline->GetUndoVertices();
    oldValues = polyline->GetUndoValues();
    // Closing a continued polyline leads to its own first vertex, not to the first point clicked
    // in this run.
    first = polyline->FirstVertex()->point;
    window->SetLastPoint(&first);
    hasLast = true;
    step = 2;
    return true;
}

// The direction in which the last segment arrives: the end tangent of an arc, or the chord for a
// straight segment and for an arc that cannot be formed. With fewer than two vertices it is 0.
double CCmdPolylineBase::LastSegmentTangent() const
{
    const ZvDbPolyline* polyline = Building();
    if (!polyline || polyline->VertexCount() < 2)
        return 0.0;
    // A segment's bulge is stored on the vertex it starts from, so the last segment is shaped by
    // the vertex before the last.
    const ZvVertex& before = *polyline->Vertex(polyline->VertexCount() - 2);
    const ZvVertex& last = *polyline->LastVertex();
    CGeArc arc;
    if (before.value != 0.0 && arc.SetSEB(before.point, last.point, before.value))
        return arc.GetEndTangent();
    return geAngle(before.point, last.point);
}

bool CCmdPolylineBase::OnSnap(const CGePoint& in, CGePoint& out, bool)
{
    // Cleared on each call, so the flag is true only while the latest snap landed on the first
    // vertex. A click reads it to decide on closing.
    closeFlag = false;
    const ZvDbPolyline* polyline = Building();
    if (!polyline || polyline->VertexCount() < 2)
        return false;
    // The test is a square, one pixel wider than the pick box. With a box of 5 and 0.5 units per
    // pixel the reach is 3.0: an offset of 2.9 on both axes snaps, one of 3.0 does not.
    const double reach = (wndState().pickBoxSize + 1) * window->View().pixelSize;
    if (std::abs(in.x - first.x) >= reach || std::abs(in.y - first.y) >= reach)
        return false;
    out = first;
    closeFlag = true;
    return true;
}

// Turns the polyline being built into a finished one, reports it and makes ready for the next.
// False means that the command has ended; true that it goes on, also when there was nothing to
// complete.
bool CCmdPolylineBase::Complete(bool closed)
{
    ZvDbPolyline* polyline = Building();
    ZvWindow* drawingWindow = DrawingWindow();
    if (!polyline || !polyline->Block() || !drawingWindow)
        return true;
    ZvDbBlock& home = *polyline->Block();
    ZvDbDrawing& drawing = home.Drawing();
    // Cleared before the update and the report, so that the polyline is no longer marked hidden
    // when the drawing hears of it.
    polyline->flags &= ~kEntFlagHidden;
    if (closed)
        polyline->SetClosed(true);
    polyline->Update();
    home.UpdateExtents(polyline);
    home.Selection().UpdateGrips(false);
    if (continued) {
        // The host hears of the polyline as for a new one; the undo step gives back its vertices.
        CUndoManager& undo = drawing.UndoManager();
        // A group that is already open is joined and left open; only a group begun here is ended
        // here.
        const bool wasOpen = undo.IsOpen();
        if (!wasOpen)
            undo.BeginGroup();
        if (undo.IsRecording())
            undo.AddPlineValues(*polyline, oldValues, oldVertices);
        // Recording is off during the report, so that the report adds no undo step of its own
        // beside the old vertices. The former switch is put back afterwards, whatever it was.
        const bool recording = undo.SetRecordingSwitch(false);
        drawing.OnEntityAdded(*polyline, false);
        undo.SetRecordingSwitch(recording);
        if (!wasOpen)
            undo.EndGroup();
    } else {
        // The polyline stops being the preview before it is reported; otherwise the shared
        // clean-up would remove it at the end of the run.
        SetPreview(nullptr);
        drawing.OnEntityAdded(*polyline, true);
    }
    // The direction noted is that of the chord between the last two vertices, for an arc as well.
    if (polyline->VertexCount() >= 2) {
        const CGePoint end = polyline->LastVertex()->point;
        SetLastDrawn(end, geAngle(polyline->Vertex(polyline->VertexCount() - 2)->point, end));
    }
    window->Redraw();
    drawingWindow->UpdateFromBlock(nullptr);
    // Reset before the command ends or goes on. With the old handle still set Building() would
    // return the finished polyline and the next clicks would extend it; with hasLast still set
    // Finish would take it for an unfinished one.
    continued = 0;
    oldVertices.clear();
    hasLast = false;
    closeFlag = false;
    if (drawingWindow->cmdEnt1) {
        EndOnRButtonDown();
        return false;
    }
    NextPreview();
    step = 1;
    return true;
}

// An answer of 0 or less counts as no choice and changes nothing.
void CCmdPolylineBase::AcceptClickAfterChoice(int32_t chosen)
{
    if (chosen > 0)
        window->AcceptNextClick();
}

// The first vertex cannot be taken back: with three vertices two remain, with one the answer is
// false. So first and hasLast stay valid.
bool CCmdPolylineBase::UndoVertex()
{
    ZvDbPolyline* polyline = Building();
    if (!polyline || polyline->VertexCount() < 2)
        return false;
    polyline->DeleteVertex(polyline->LastVertex());
    window->Redraw();
    return true;
}

void CCmdPolylineBase::ShowVertexMeasures(const CGePoint& point)
{
    const ZvDbPolyline* polyline = Building();
    const ZvVertex* last = polyline && hasLast ? polyline->LastVertex() : nullptr;
    if (!last) {
        ShowCursorCoords(point, u"1: ");
        return;
    }
    // The number shown is that of the vertex a click would add: with two vertices the text starts
    // with 3. Length and angle are measured from the last vertex.
    const std::u16string text = yqFormatRealTrim(polyline->VertexCount() + 1, 0) + u": " + FormatLength(point.x) +
                                u", " + FormatLength(point.y) + u" [ L=" + FormatLength(geDistance(last->point, point)) +
                                u"  A=" + FormatAngle(geAngle(last->point, point)) + u" ]";
    window->SetCursorText(text.c_str());
}

// The half side equals the reach that PLINE's click tests around the first vertex, so the square
// shows that zone.
void CCmdPolylineBase::DrawCloseSquare(WndCanvas& canvas)
{
    const double half = PickBoxUnits(*window);
    wndDrawRect({first.x - half, first.y - half, first.x + half, first.y + half}, canvas, *window);
}

// Shows the polyline as it would be with a vertex at the cursor by really adding one, painting,
// and taking it out again. Bulge and vertex count have to be as before when it returns, or each
// mouse move would alter the polyline.
void CCmdPolylineBase::DrawWithVertexAt(WndCanvas& canvas, const CGePoint& point, double bulge)
{
    ZvDbPolyline* polyline = Building();
    ZvVertex* last = polyline && hasLast ? polyline->LastVertex() : nullptr;
    if (!last)
        return;
    DrawCloseSquare(canvas);
    const double kept = last->value;
    last->value = bulge;
    // Also the index of the added vertex: with 3 vertices the new one is number 3, the count must
    // then be 4, and the bulge is put back on vertex 2.
    const int32_t count = polyline->VertexCount();
    polyline->AddVertex(point, 0.0, 0.0, 0.0);
    DrawTemporary(canvas, *polyline);
    // The painting may reach the host: the polyline is looked up again before it is put back.
    polyline = Building();
    // A different count means the polyline changed during the painting, so nothing is taken out of
    // it.
    if (!polyline || polyline->VertexCount() != count + 1)
        return;
    polyline->DeleteVertex(polyline->LastVertex());
    polyline->Vertex(count - 1)->value = kept;
    polyline->Update();
}

// Settles what is still unfinished when the command ends. A continued polyline is completed
// without a question. A new one is dropped silently up to kPlineAskAbove vertices; above that the
// user is asked, and any answer but Yes keeps it. After a normal completion hasLast is false and
// this part is skipped.
void CCmdPolylineBase::Finish()
{
    if (ZvDbPolyline* polyline = Building(); polyline && hasLast) {
        bool keep = Continuing();
        if (!keep && polyline->VertexCount() > kPlineAskAbove)
            keep = ShowMessage(u"PLINE_ASKDEL", kMbYesNo | kMbIconQuestion) != kIdYes;
        // A new polyline that is dropped stays the preview, which the shared clean-up removes.
        if (keep)
            Complete(false);
    }
    continued = 0;
    oldVertices.clear();
    hasLast = false;
    closeFlag = false;
    FinishRun();
}

// PLINE

CCmd_PLINE::CCmd_PLINE(CBaseWnd& ownerWindow, const WndCmdEntry& entry) : CCmdPolylineBase(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

// arcMode is left as it is, so continuing from the menu keeps the choice between lines and arcs.
bool CCmd_PLINE::Start(int32_t param)
{
    if (!StartBuilding(param))
        return false;
    // A continued polyline's next arc leaves along its last segment.
    if (Continuing())
        tangent = LastSegmentTangent();
    window->SetPrompt(GetCaption());
    return true;
}

// The tests run in a fixed order: a snap on the first vertex closes the polyline, a click within
// the pick box without that snap completes it open, and any other click adds a vertex.
void CCmd_PLINE::OnLButtonDown(const CGePoint& point, const WndPixel&, bool shift, bool)
{
    ZvDbPolyline* polyline = Building();
    if (!polyline)
        return;
    if (closeFlag) {
        CompleteClosed();
        return;
    }
    const double reach = PickBoxUnits(*window);
    if (hasLast && polyline->VertexCount() >= 2 && std::abs(point.x - first.x) <= reach &&
        std::abs(point.y - first.y) <= reach) {
        Complete(false);
        return;
    }
    CGePoint at = point;
    // The new segment is shaped on the vertex before it, so this happens before the new vertex is
    // added. The tangent is carried on in both modes, which lets an arc follow a line smoothly and
    // the other way round.
    if (ZvVertex* before = polyline->LastVertex(); before && hasLast) {
        if (arcMode) {
            const CmdTangentSegment segment = cmdTangentSegment(before->point, tangent, at);
            before->value = segment.bulge;
            tangent = segment.endTangent;
        } else {
            if (shift)
                at = cmdOntoTangent(before->point, tangent, at);
            // Measured after a possible shift, so it fits the point really used and not the one
            // clicked.
            tangent = geAngle(before->point, at);
        }
    } else {
        // The first vertex fixes the point to close on; there is no segment yet and so no
        // direction.
        first = at;
        tangent = 0.0;
    }
    polyline->AddVertex(at, 0.0, 0.0, 0.0);
    hasLast = true;
    step = 2;
    window->SetLastPoint(&at);
    window->Redraw();
}

void CCmd_PLINE::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    const ZvDbPolyline* polyline = Building();
    // The preview exists before the first click, so the vertices count only once hasLast is set.
    const int32_t count = polyline && hasLast ? polyline->VertexCount() : 0;
    const ZvWindow* drawingWindow = DrawingWindow();
    std::vector<YqMenuItem> items;
    // Continuing is offered only before the first vertex, and only if the block has an open
    // polyline to go on from.
    if (count == 0 && drawingWindow && drawingWindow->Block() && drawingWindow->Block()->FindLastOpenPolyline()) {
        items.push_back(wndMenuItem(kPlineMenuContinue, u"PLINE_MENU_CONT"));
        items.push_back(wndMenuSeparator());
    }
    if (count >= 2) {
        items.push_back(wndMenuItem(kPlineMenuEnter, u"PLINE_MENU_ENTER"));
        items.push_back(wndMenuItem(kPlineMenuClose, u"PLINE_MENU_CLOSE"));
        items.push_back(wndMenuSeparator());
        items.push_back(wndMenuItem(kPlineMenuUndo, u"PLINE_MENU_UNDO"));
        items.push_back(wndMenuSeparator());
    }
    items.push_back(wndMenuItem(kPlineMenuLine, u"PLINE_MENU_LINE", arcMode ? 0 : kMfChecked));
    items.push_back(wndMenuItem(kPlineMenuArc, u"PLINE_MENU_ARC", arcMode ? kMfChecked : 0));
    items.push_back(wndMenuSeparator());
    items.push_back(wndMenuItem(kCmdMenuExit, u"CMD_MENU_EXIT"));
    const int32_t chosen = TrackMenuItems(pixel, items);
    AcceptClickAfterChoice(chosen);
    switch (chosen) {
    case kCmdMenuExit:
        EndOnRButtonDown();
        break;
    case kPlineMenuEnter:
        Complete(false);
        break;
    case kPlineMenuClose:
        CompleteClosed();
        break;
    case kPlineMenuUndo:
        UndoVertex();
        break;
    case kPlineMenuArc:
        arcMode = true;
        break;
    case kPlineMenuLine:
        arcMode = false;
        break;
    case kPlineMenuContinue:
        // Runs the start again: the empty preview is removed and the last open polyline takes its
        // place.
        Start(kPlineContinueLast);
        break;
    default:
        break;
    }
}

// With fewer than two vertices there is no segment to complete, and false tells the caller that
// nothing was done.
bool CCmd_PLINE::OnEnter()
{
    const ZvDbPolyline* polyline = Building();
    if (!polyline || !hasLast || polyline->VertexCount() < 2)
        return false;
    Complete(false);
    return true;
}

void CCmd_PLINE::CompleteClosed()
{
    ZvDbPolyline* polyline = Building();
    ZvVertex* last = polyline && hasLast ? polyline->LastVertex() : nullptr;
    // The closing segment runs from the last vertex to the first, so in arc mode its bulge goes on
    // the last vertex. If both lie on the same point there is no arc to shape.
    if (arcMode && last && polyline->VertexCount() >= 2 && !(last->point == first))
        last->value = cmdTangentSegment(last->point, tangent, first).bulge;
    Complete(true);
}

void CCmd_PLINE::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool shift, bool, YqColour)
{
    ShowVertexMeasures(point);
    const ZvDbPolyline* polyline = Building();
    const ZvVertex* last = polyline && hasLast ? polyline->LastVertex() : nullptr;
    if (!last)
        return;
    // The segment to the cursor as a click there would shape it.
    CGePoint at = point;
    double bulge = 0.0;
    // The tangent is read but not changed: only a click may advance it, or moving the mouse would
    // turn the next arc.
    if (arcMode)
        bulge = cmdTangentSegment(last->point, tangent, at).bulge;
    else if (shift)
        at = cmdOntoTangent(last->point, tangent, at);
    DrawWithVertexAt(canvas, at, bulge);
}

void CCmd_PLINE::OnPaint(WndCanvas& canvas, YqColour)
{
    // A single vertex has no segment to draw.
    if (ZvDbPolyline* polyline = Building(); polyline && hasLast && polyline->VertexCount() > 1)
        DrawTemporary(canvas, *polyline);
}

// SPLINE

CCmd_SPLINE::CCmd_SPLINE(CBaseWnd& ownerWindow, const WndCmdEntry& entry) : CCmdPolylineBase(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

// A continued polyline does not pass through here and keeps the fit it already has.
void CCmd_SPLINE::ShapeNewPreview(ZvDbPolyline& polyline)
{
    polyline.SetFit(kPlineFitSpline);
}

bool CCmd_SPLINE::Start(int32_t param)
{
    if (!StartBuilding(param))
        return false;
    window->SetPrompt(GetCaption());
    return true;
}

void CCmd_SPLINE::CompleteSpline()
{
    // False holds for closed splines too: they were closed when step 5 began, and Complete does
    // not open them.
    Complete(false);
}

// Serves both mouse moves and clicks, so the curve already has the tangent when the click comes.
// In steps 3 and 5 the direction runs from the point to the first vertex, in step 4 from the last
// vertex to the point. With first at (0,0) a point at (-10,0) gives a start direction of 0.
void CCmd_SPLINE::TakeTangent(const CGePoint& point)
{
    ZvDbPolyline* polyline = Building();
    if (!polyline || !polyline->LastVertex())
        return;
    const CGePoint last = polyline->LastVertex()->point;
    if (step == 3 || step == 5) {
        // Two equal points have no direction, so the tangent set before is kept.
        if (point == first)
            return;
        const double direction = geAngle(point, first);
        polyline->SetHasStartAngle(true);
        polyline->SetStartAngle(direction);
        // A closed spline passes through its first point without a break, so start and end share
        // one direction.
        if (step == 5) {
            polyline->SetHasEndAngle(true);
            polyline->SetEndAngle(direction);
        }
        return;
    }
    if (point == last)
        return;
    polyline->SetHasEndAngle(true);
    polyline->SetEndAngle(geAngle(last, point));
}

// Steps 1 and 2 collect fit points, step 3 takes the start tangent and step 4 the end tangent. A
// closed spline goes from step 2 to step 5, where one click gives both tangents.
void CCmd_SPLINE::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbPolyline* polyline = Building();
    if (!polyline)
        return;
    switch (step) {
    case 1:
    case 2:
        // The closing click is not added as a vertex, since the first point is already there.
        if (hasLast && closeFlag) {
            polyline->SetClosed(true);
            step = 5;
            window->Redraw();
            return;
        }
        polyline->AddVertex(point, 0.0, 0.0, 0.0);
        if (!hasLast)
            first = point;
        hasLast = true;
        step = 2;
        window->SetLastPoint(&point);
        break;
    case 3:
        // Without a direction the step stays 3 and the next click is taken for the start tangent.
        if (point == first)
            return;
        TakeTangent(point);
        // The end tangent is measured from the last vertex, so that becomes the reference point
        // for the next input.
        window->SetLastPoint(&polyline->LastVertex()->point);
        step = 4;
        break;
    case 4:
    case 5:
        // A click on the vertex itself sets no tangent, yet the spline is still completed with
        // what it has.
        TakeTangent(point);
        CompleteSpline();
        break;
    default:
        return;
    }
    window->Redraw();
}

// Text is a direction in the tangent steps and a point in all others. A direction that cannot be
// read is ignored and the step stays.
void CCmd_SPLINE::OnText(std::u16string_view text)
{
    const ZvDbPolyline* polyline = Building();
    if (step < 3 || step > 5 || !polyline || !polyline->LastVertex()) {
        OnTextPoint(text);
        return;
    }
    double direction = 0.0;
    if (!cmdReadDirection(text, DrawingSettings(), direction))
        return;
    // A point clicked along the typed direction gives that tangent.
    const double reach = kSplineTangentPixels * window->View().pixelSize;
    CGePoint at;
    // TakeTangent measures the start direction towards the first vertex, so the point has to lie
    // on the opposite side, hence the added half turn. With a typed 0, 0.5 units per pixel and
    // first at (0,0), the point is (-50,0), and from there to first the direction is 0 again.
    if (step == 4)
        gePolarPoint(polyline->LastVertex()->point, direction, reach, at);
    else
        gePolarPoint(first, direction + kGePi, reach, at);
    ClickAt(at);
}

void CCmd_SPLINE::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    const ZvDbPolyline* polyline = Building();
    const int32_t count = polyline && hasLast ? polyline->VertexCount() : 0;
    const ZvWindow* drawingWindow = DrawingWindow();
    std::vector<YqMenuItem> items;
    if (count == 0 && drawingWindow && drawingWindow->Block() && drawingWindow->Block()->FindLastOpenPolyline())
        items.push_back(wndMenuItem(kPlineMenuContinue, u"PLINE_MENU_CONT"));
    if (count >= 2) {
        items.push_back(wndMenuItem(kPlineMenuEnter, u"PLINE_MENU_ENTER"));
        items.push_back(wndMenuItem(kPlineMenuClose, u"PLINE_MENU_CLOSE"));
        items.push_back(wndMenuSeparator());
        items.push_back(wndMenuItem(kPlineMenuUndo, u"PLINE_MENU_UNDO"));
    }
    items.push_back(wndMenuSeparator());
    items.push_back(wndMenuItem(kCmdMenuExit, u"CMD_MENU_EXIT"));
    const int32_t chosen = TrackMenuItems(pixel, items);
    AcceptClickAfterChoice(chosen);
    switch (chosen) {
    case kCmdMenuExit:
        EndOnRButtonDown();
        break;
    case kPlineMenuEnter:
        // Enter does not complete the spline yet; it leads on to the tangent steps.
        EndFitPoints(count);
        break;
    case kPlineMenuClose:
        // Closing from the menu needs no snap: the spline is closed here and step 5 waits for the
        // click that gives the common tangent.
        if (ZvDbPolyline* building = Building()) {
            closeFlag = true;
            building->SetClosed(true);
            step = 5;
        }
        break;
    case kPlineMenuUndo:
        UndoVertex();
        break;
    case kPlineMenuContinue:
        Start(kPlineContinueLast);
        break;
    default:
        break;
    }
}

void CCmd_SPLINE::EndFitPoints(int32_t count)
{
    // Too few fit points for a spline end the command; the shared clean-up drops them.
    if (count < 3) {
        // Cleared before the command ends, so that Finish finds nothing to complete or to ask
        // about.
        hasLast = false;
        EndOnRButtonDown();
        return;
    }
    // The start tangent comes next and is measured at the first vertex.
    window->SetLastPoint(&first);
    step = 3;
}

// Works only while fit points are collected; in the tangent steps the answer is false. Two points
// pass the test here, but EndFitPoints then ends the command, as it needs three.
bool CCmd_SPLINE::OnEnter()
{
    const ZvDbPolyline* polyline = Building();
    if (step > 2 || !polyline || !hasLast || polyline->VertexCount() < 2)
        return false;
    EndFitPoints(polyline->VertexCount());
    window->Redraw();
    return true;
}

void CCmd_SPLINE::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    const ZvDbPolyline* polyline = Building();
    const ZvVertex* last = polyline && hasLast ? polyline->LastVertex() : nullptr;
    if (step == 1 || !last) {
        ShowCursorCoords(point, u"1: ");
        return;
    }
    if (step == 2) {
        ShowVertexMeasures(point);
        wndDrawLine(*window, canvas, last->point, point);
        // DrawWithVertexAt draws the closing square itself, so it is drawn separately only while
        // there is a single vertex.
        if (polyline->VertexCount() > 1)
            DrawWithVertexAt(canvas, point, 0.0);
        else
            DrawCloseSquare(canvas);
        return;
    }
    // Writes the tangent into the polyline itself, so the curve drawn below already shows it; a
    // later move or click replaces it.
    TakeTangent(point);
    wndDrawLine(*window, canvas, step == 4 ? last->point : first, point);
    if (ZvDbPolyline* spline = Building())
        DrawTemporary(canvas, *spline);
    // Uses the same directions as TakeTangent, so the text shows the angle that a click would set.
    const std::u16string text = u"A=" + FormatAngle(step == 4 ? geAngle(last->point, point) : geAngle(point, first));
    window->SetCursorText(text.c_str());
}

void CCmd_SPLINE::OnPaint(WndCanvas& canvas, YqColour colour)
{
    const ZvDbPolyline* polyline = Building();
    if (!polyline || !hasLast)
        return;
    const WndCanvasStateScope kept(canvas);
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, colour}));
    const CGeRect& seen = window->View().visible;
    // Marks the points placed so far, as the curve alone does not show them. The bounds are
    // strict: a point exactly on the edge of the view gets no cross.
    for (int32_t i = 0; i < polyline->VertexCount(); ++i) {
        const CGePoint& at = polyline->Vertex(i)->point;
        if (at.x > seen.left && at.x < seen.right && at.y > seen.bottom && at.y < seen.top)
            wndDrawCross(*window, canvas, at, kSplineFitCrossHalf);
    }
}

std::unique_ptr<CBaseCmd> cmdMakePolyline(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_PLINE>(window, entry);
}

std::unique_ptr<CBaseCmd> cmdMakeSpline(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_SPLINE>(window, entry);
}
