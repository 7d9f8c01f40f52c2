// Drawing-aid records of a drawing or a window: object snap, polar tracking, the grid and the
// limits rectangle, with their setters and checks, the snap-mode tests, the tracking angles and
// the reports of their changes to the host.
#pragma once

#include "engine/database/db_entity_consts.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>

class ZvDbDrawing;

// Object-snap modes besides the ten single modes (CAD_OSNAP_*).
inline constexpr int32_t kOsnapNull = 0;
inline constexpr int32_t kOsnapAll = 1023;
// As the one-shot mode only: no snap at all for the next pick.
inline constexpr int32_t kOsnapNone = 1024;

// Window properties of the grid (CAD_PROP_WND_*); a grid report names the one that changed.
inline constexpr int32_t kWndPropGridSnap = 370;
inline constexpr int32_t kWndPropGridShow = 371;
inline constexpr int32_t kWndPropGridDx = 372;
inline constexpr int32_t kWndPropGridDy = 373;
inline constexpr int32_t kWndPropGridX0 = 374;
inline constexpr int32_t kWndPropGridY0 = 375;
inline constexpr int32_t kWndPropGridBoldX = 376;
inline constexpr int32_t kWndPropGridBoldY = 377;
inline constexpr int32_t kWndPropGridColor = 378;
inline constexpr int32_t kWndPropGridDotted = 379;
inline constexpr int32_t kWndPropGridColor2 = 380;
inline constexpr int32_t kWndPropGridDotted2 = 381;

inline constexpr int32_t kGridBoldMin = 5;
inline constexpr int32_t kGridBoldMax = 100;
inline constexpr int32_t kGridBoldDefault = 10;
inline constexpr uint32_t kGridColorDefault = 0x402020;
inline constexpr uint32_t kGridColor2Default = 0x402084;

inline constexpr double kPtrackStepDefault = 0.7853981633974483; // 45 degrees
// 5 degrees - 0.001 and 90 degrees + 0.001; a step is taken only strictly between them.
inline constexpr double kPtrackStepLow = 0.08626646259971647;
inline constexpr double kPtrackStepHigh = 1.5717963267948964;
inline constexpr int32_t kPtrackExtraMax = 50;
inline constexpr int32_t kPtrackAnglesMax = 100;
// A multiple of the step this close below the full turn is the full turn, that is 0 again.
inline constexpr double kPtrackTurnTol = 1e-9;
// Why ZvPtrack::AddAngle refused an angle.
inline constexpr int32_t kPtrackAngleExists = 1;
inline constexpr int32_t kPtrackAnglesFull = 2;

inline constexpr uint32_t kLimitsColorModel = 0x202020;
inline constexpr uint32_t kLimitsColorPaper = 0xDCDCDC;

// Marks the drawing that holds an aid record modified (its file keeps the record); nothing for a
// window's own record, whose owner is none.
void dbAidChanged(ZvDbDrawing* owner);

// Object snap. The running modes are a set of kOsnap* bits; a pending one-shot mode replaces them
// for the next pick.
struct ZvOsnap {
    // The drawing that holds the record; none for a window's own record.
    ZvDbDrawing* owner = nullptr;
    int32_t modes = 0;
    // 0 when none is pending, else one mode or kOsnapNone.
    int32_t oneShot = 0;
    bool running = false;
    // Written by the window's snapping before it searches: whether the command under way has a
    // last point, and that point.
    bool referenceGiven = false;
    CGePoint reference;
    // Working values of the window's snapping.
    std::array<int32_t, 2> snapInts{};
    std::array<double, 2> snapReals{};
    // What the last search left when an entity could offer only a perpendicular or tangent snap
    // and no reference was given: the entity's handle (0 for none), the mode and the point.
    uint32_t deferredEntity = 0;
    int32_t deferredMode = 0;
    CGePoint deferredPoint;

    // Sets or clears the mode's bit; a change is reported.
    void SetNode(bool on) { SetMode(kOsnapNode, on); }
    void SetEndpoint(bool on) { SetMode(kOsnapEndpoint, on); }
    void SetMidpoint(bool on) { SetMode(kOsnapMidpoint, on); }
    void SetCenter(bool on) { SetMode(kOsnapCenter, on); }
    void SetNearest(bool on) { SetMode(kOsnapNearest, on); }
    void SetIntersection(bool on) { SetMode(kOsnapInter, on); }
    void SetPerpendicular(bool on) { SetMode(kOsnapPerpend, on); }
    void SetTangent(bool on) { SetMode(kOsnapTangent, on); }
    void SetQuadrant(bool on) { SetMode(kOsnapQuadrant, on); }
    void SetInsert(bool on) { SetMode(kOsnapInsert, on); }

    // Whether the next pick snaps with the mode.
    bool UsesNode() const { return Uses(kOsnapNode); }
    bool UsesEndpoint() const { return Uses(kOsnapEndpoint); }
    bool UsesMidpoint() const { return Uses(kOsnapMidpoint); }
    bool UsesCenter() const { return Uses(kOsnapCenter); }
    bool UsesNearest() const { return Uses(kOsnapNearest); }
    bool UsesIntersection() const { return Uses(kOsnapInter); }
    bool UsesPerpendicular() const { return Uses(kOsnapPerpend); }
    bool UsesTangent() const { return Uses(kOsnapTangent); }
    bool UsesQuadrant() const { return Uses(kOsnapQuadrant); }
    bool UsesInsert() const { return Uses(kOsnapInsert); }
    // Whether the next pick snaps at all.
    bool IsActive() const;

    // Takes the modes, the one-shot mode, the running switch and the reference from the
    // object-snap dialog's working copy and reports, whether anything changed or not.
    void LoadDefaults();
    // CAD_EVENT_OSNAP with the running switch and the modes.
    void FireChanged() const;

private:
    void SetMode(int32_t mode, bool on);
    bool Uses(int32_t mode) const;
};

// Polar tracking: a step angle and up to 50 extra angles give the sorted list of tracking angles.
struct ZvPtrack {
    explicit ZvPtrack(ZvDbDrawing* ownerDrawing = nullptr) : owner(ownerDrawing) { Init(); }

    ZvDbDrawing* owner;
    bool on = false;
    double step = kPtrackStepDefault;
    bool extraOn = false;
    // Sorted ascending; the first extraCount count.
    std::array<double, kPtrackExtraMax> extra{};
    int32_t extraCount = 0;
    // Angles are measured from the direction of the last segment instead of absolutely.
    bool relative = false;
    bool distOn = false;
    double distStep = 1.0;
    bool lineShown = false;
    CGePoint lineStart;
    CGePoint lineEnd;
    // The line that was current before the last clearing, held for the window.
    bool previousHeld = false;
    CGePoint previousStart;
    CGePoint previousEnd;
    // Sorted ascending; the first angleCount count.
    std::array<double, kPtrackAnglesMax> angles{};
    int32_t angleCount = 0;

    // Step 45 degrees, every switch off, no extra angles, distance step 1, no tracking lines,
    // and the angle list built from that.
    void Init();
    // Off also drops the held previous line; a change is reported.
    void SetOn(bool onNow);
    // True when taken; the angle list is not rebuilt here.
    bool SetStep(double angle);
    // 0 or more is stored, and 0 also switches the distance step off; a negative one is ignored.
    void SetDistStep(double distance);
    // False when 50 extra angles are held (reason kPtrackAnglesFull) or the angle is held already
    // (kPtrackAngleExists); the reason is written only when asked for. An added angle rebuilds the
    // angle list.
    bool AddAngle(double angle, int32_t* reason = nullptr);
    // The extra angle at the index (from 0); false outside the list. The angle list is not rebuilt.
    bool RemoveAngle(int32_t index);
    // Each multiple of the step from 0 once, below the full turn by more than rounding, then with the extra angles on each extra
    // angle that is no multiple, at most 100 angles in all, sorted ascending.
    void BuildAngleList();
    // The line becomes the current tracking line and is shown.
    void SetTrackLine(const CGePoint& start, const CGePoint& end);
    // The current line becomes the held previous line; no line is shown.
    void SetTrackLine();
    // Copies the current line; true when it is shown.
    bool GetTrackLine(CGePoint& start, CGePoint& end) const;
    // CAD_EVENT_PTRACK with the on switch.
    void FireChanged() const;
};

// Whether two polar-tracking records hold the same settings, those a drawing keeps in its file;
// the owner and the tracking lines are left out.
bool dbPtrackSameSettings(const ZvPtrack& a, const ZvPtrack& b);

// The grid. Every n-th grid line (bold x, bold y) is drawn in the second colour and style.
struct ZvGrid {
    ZvDbDrawing* owner = nullptr;
    double baseX = 0.0;
    double baseY = 0.0;
    double stepX = 1.0;
    double stepY = 1.0;
    int32_t boldX = kGridBoldDefault;
    int32_t boldY = kGridBoldDefault;
    bool shown = false;
    bool snap = false;
    uint32_t color = kGridColorDefault;
    bool dotted = false;
    uint32_t color2 = kGridColor2Default;
    bool dotted2 = false;

    // A step is stored only when it differs and is above 0, then reported; the answer is whether
    // it was stored.
    bool SetStepX(double step);
    bool SetStepY(double step);
    // Stored only when it differs and lies in 5 to 100, then reported; the answer is whether it
    // was stored.
    bool SetBoldX(int32_t n);
    bool SetBoldY(int32_t n);
    void SetBaseX(double x);
    void SetBaseY(double y);
    // The switches, colours and styles: stored when different, then reported.
    void SetShown(bool on);
    void SetSnap(bool on);
    void SetColor(uint32_t value);
    void SetDotted(bool on);
    void SetColor2(uint32_t value);
    void SetDotted2(bool on);
    // Takes each field of the grid dialog's working copy through the checks above, reporting
    // each one that changed.
    void LoadDefaults();
    // CAD_EVENT_GRID with the window property of the changed field.
    void FireChanged(int32_t propId) const;
};

// The limits rectangle; its setters keep left < right and bottom < top. No change is reported.
struct ZvLimits {
    ZvDbDrawing* owner = nullptr;
    // Left, bottom, right, top.
    std::array<double, 4> rect{0.0, 0.0, 100.0, 100.0};
    // The limits on (shown) and the second switch (snap to them).
    bool on = false;
    bool snap = false;
    uint32_t colorModel = kLimitsColorModel;
    uint32_t colorPaper = kLimitsColorPaper;

    // Takes the rectangle and switches the limits on when its width and height are both
    // positive; otherwise clears it and switches them off.
    void SetRect(const std::array<double, 4>& limits);
    // Below right: the new left; otherwise the rectangle moves there keeping its width.
    void SetLeft(double x);
    void SetBottom(double y);
    // Stored only above left (bottom).
    bool SetRight(double x);
    bool SetTop(double y);
    // Only above 0: right = left + w (top = bottom + h).
    bool SetWidth(double w);
    bool SetHeight(double h);
};
