// The polyline and spline commands: one polyline built vertex by vertex, new or continued.
#pragma once

#include "engine/commands/cmd_slots.h"
#include "engine/database/db_undo_subjects.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_cmdtable.h"

#include <memory>
#include <string_view>
#include <vector>

class ZvDbBlock;
class ZvDbPolyline;

inline constexpr int32_t kPlineContinueLast = 1;
inline constexpr int32_t kPlineContinueChosen = 2;
inline constexpr int32_t kPlineMenuEnter = 3;
inline constexpr int32_t kPlineMenuClose = 4;
inline constexpr int32_t kPlineMenuUndo = 5;
inline constexpr int32_t kPlineMenuArc = 6;
inline constexpr int32_t kPlineMenuLine = 7;
inline constexpr int32_t kPlineMenuContinue = 8;
// A new polyline of more vertices than this is kept or dropped by the user's answer at the end.
inline constexpr int32_t kPlineAskAbove = 4;

// What the polyline and spline commands share: the polyline they build (the preview, or an open
// polyline they continue), the snap to its first vertex, its completion and the end of a run.
class CCmdPolylineBase : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;
    void Finish() override;
    bool OnSnap(const CGePoint& in, CGePoint& out, bool click) override;

    CGePoint first;
    bool hasLast = false;
    bool closeFlag = false;

protected:
    ZvDbPolyline* Building() const;
    // New polylines get a preview (the spline command gives it its fit); continuing takes the
    // polyline ContinuedPolyline names: false when there is none.
    bool StartBuilding(int32_t param);
    // The grip menu's polyline for kPlineContinueChosen when the menu named one (none when it is
    // gone, closed or shorter than a segment), else the block's last open polyline.
    static ZvDbPolyline* ContinuedPolyline(ZvDbBlock& block, int32_t param);
    virtual void ShapeNewPreview(ZvDbPolyline&) {}
    // Completes the polyline (closed as asked) and starts the next one; false when the command
    // ends after it.
    bool Complete(bool closed);
    bool UndoVertex();
    // An item chosen from the menu (by the mouse or the keys) took no click in the drawing: the
    // next click there is a pick again. A dismissed menu leaves the click that closed it swallowed.
    void AcceptClickAfterChoice(int32_t chosen);
    bool Continuing() const { return continued != 0; }
    void NextPreview();
    // "n: x, y [ L=length  A=angle ]" for the vertex to come, "1: x, y" before the first.
    void ShowVertexMeasures(const CGePoint& point);
    // The direction of the polyline's last segment at its end.
    double LastSegmentTangent() const;
    // The rubber band around the polyline being built: the square around its first vertex in which
    // a pick closes it, and the polyline with one more vertex at the point, whose segment to it
    // the last vertex's bulge shapes (bulge and vertex put back after the drawing).
    void DrawCloseSquare(WndCanvas& canvas);
    void DrawWithVertexAt(WndCanvas& canvas, const CGePoint& point, double bulge);

private:
    ApiHandle continued = 0;
    // What the continued polyline was, for the undo of the run.
    std::vector<ZvUndoVertex> oldVertices;
    ZvUndoPlineValues oldValues;
};

class CCmd_PLINE final : public CCmdPolylineBase {
public:
    CCmd_PLINE(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_POINT_SLOTS;
    void OnPaint(WndCanvas& canvas, YqColour colour) override;
    // Enter ends the polyline open, as the menu's "Enter" does.
    bool OnEnter() override;

    bool arcMode = false;
    double tangent = 0.0;

private:
    // Completes the polyline closed; in arc mode its closing segment is the tangent arc back to
    // the first vertex, as a pick there would have shaped it.
    void CompleteClosed();
};

class CCmd_SPLINE final : public CCmdPolylineBase {
public:
    CCmd_SPLINE(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_OWN_SLOTS;
    void OnPaint(WndCanvas& canvas, YqColour colour) override;
    // Enter ends the fit points, as the menu's "Enter" does.
    bool OnEnter() override;

protected:
    void ShapeNewPreview(ZvDbPolyline& polyline) override;

private:
    // The menu's "Enter": the fit points end and the tangents follow; with fewer than three the
    // command ends without a spline.
    void EndFitPoints(int32_t count);
    // The tangent of the step for a pick: start (3), end (4) or both of a closed spline (5).
    void TakeTangent(const CGePoint& point);
    void CompleteSpline();
};

std::unique_ptr<CBaseCmd> cmdMakePolyline(CBaseWnd& window, const WndCmdEntry& entry);
std::unique_ptr<CBaseCmd> cmdMakeSpline(CBaseWnd& window, const WndCmdEntry& entry);
