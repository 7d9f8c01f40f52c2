// The commands that move, turn, scale and mirror the current selection of a drawing window's
// block as a whole: MOVE, ROTATE, SCALE and MIRROR. Each gathers its points, then runs one
// selection edit in one undo group; Shift or Ctrl at the applying click keeps the originals and
// makes a transformed copy, and the command then waits for the next click.
#pragma once

#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_cmdtable.h"
#include "engine/window/wnd_window.h"

#include <functional>
#include <memory>

// The factor of a scale by three points: distance(base, point) / reference distance; 0 when that
// is no finite factor above 0 (a reference of no length, or the point on the base).
double cmdScaleFactor(const CGePoint& base, double referenceDistance, const CGePoint& point);
// ROTATE's angle in two-point mode: counter-clockwise at the centre from the first point's
// direction to the point's direction, in [0, 2 pi).
double cmdRotateAngle(const CGePoint& centre, const CGePoint& first, const CGePoint& point);

// The shared part: the selection check at start and the transform applied in one undo group.
// Typed text is a point and the right button ends the command, unless a class says otherwise.
class CCmdTransform : public CBaseCmd {
public:
    CCmdTransform(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    void OnText(std::u16string_view text) override { OnTextPoint(text); }
    void OnRButtonDown(const CGePoint&, const WndPixel&, bool, bool) override { EndOnRButtonDown(); }

protected:
    // Runs the edit (block, copy flag) in one undo group with the selection's grips rebuilt, then
    // refreshes the window from its block (unless told not to). Without copy the command ends.
    void Apply(bool copy, const std::function<void(ZvDbBlock&, bool)>& edit, bool refresh = true);
    // The selection check and the step 1 set-up of every run; false when nothing is selected.
    bool StartRun();
    // The rubber band: a line from the fixed point to the point with a cross at the fixed point.
    void DrawBand(WndCanvas& canvas, const CGePoint& fixed, const CGePoint& point);
    // The selection painted as the transform would leave it.
    void DrawSelection(WndCanvas& canvas, const WndSelXform& xform);
    // The mirror axis: a construction line through the first point towards the point, a cross at
    // the first point.
    void DrawAxis(WndCanvas& canvas, const CGePoint& first, const CGePoint& point);

    // The last steps' rubber bands, shared with COPY's modes: each shows the selection as the
    // click at the point would leave it, with its lines, crosses and cursor text.
    // Moved by point - base: "@ dx, dy [ L=distance  A=direction ]".
    void DrawMoveBand(WndCanvas& canvas, const CGePoint& base, const CGePoint& point);
    // Turned about the centre from the first point's direction to the point's: "2: x, y [ A=angle ]".
    void DrawTurnBand(WndCanvas& canvas, const CGePoint& centre, const CGePoint& first, const CGePoint& point);
    // Scaled about the base by distance(base, point) / reference distance: "2: x, y [ S=factor ]".
    void DrawScaleBand(WndCanvas& canvas, const CGePoint& base, const CGePoint& reference, double referenceDistance,
                       const CGePoint& point);
    // Mirrored about the line from the first point to the point: "2: x, y".
    void DrawMirrorBand(WndCanvas& canvas, const CGePoint& first, const CGePoint& point);
};

class CCmd_MOVE final : public CCmdTransform {
public:
    using CCmdTransform::CCmdTransform;
    CMD_PICK_SLOTS;
    void OnText(std::u16string_view text) override;

    CGePoint base;
};

// Mode 0: centre and angle; mode 1: centre and two points. The mode survives to the next run.
class CCmd_ROTATE final : public CCmdTransform {
public:
    using CCmdTransform::CCmdTransform;
    CMD_OWN_SLOTS;

    CGePoint centre;
    CGePoint first;
    // 1 centre and angle, 2 centre and two points (the parameter of Start and the menu's order).
    int32_t mode = 1;
    // The menu's answer of the last right click (for the tests).
    int32_t lastMenuAnswer = 0;
};

class CCmd_SCALE final : public CCmdTransform {
public:
    using CCmdTransform::CCmdTransform;
    CMD_PICK_SLOTS;
    void OnText(std::u16string_view text) override;

    CGePoint base;
    CGePoint reference;
    double referenceDistance = 0.0;

private:
    // Applies the factor when it is finite and above 0; false leaves the step as it is.
    bool ApplyFactor(double factor, bool copy);
};

class CCmd_MIRROR final : public CCmdTransform {
public:
    using CCmdTransform::CCmdTransform;
    CMD_PICK_SLOTS;

    CGePoint first;
};

// Registers the makers of the four commands.
void cmdRegisterTransforms();
