// The machine emulator of a drawing window: started and stopped by the host or Esc, it builds one
// head per needle of the drawing's plan (or one pen head without a plan), and every paint of the
// window is one frame that moves the heads on by the time since the last one.
#pragma once

#include "engine/features/emu_heads.h"

#include <cstdint>
#include <vector>

class WndCanvas;
class ZvDbBlock;
class ZvWindow;

inline constexpr double kEmuSpeedMax = 1000.0;
// The widths of a frame's pens, in pixels.
inline constexpr int32_t kEmuDonePenMin = 3;
inline constexpr int32_t kEmuOverlapPen = 3;
inline constexpr int32_t kEmuNeedleMarkSize = 9;
inline constexpr uint32_t kEmuTodoColour = 0xDCD7D2;    // RGB 210, 215, 220
inline constexpr uint32_t kEmuBarLineColour = 0xF0BEB4; // RGB 180, 190, 240
inline constexpr uint32_t kEmuStartColour = 0xFFFF00;   // RGB 0, 255, 255
inline constexpr int32_t kEmuHeadLowered = 10001;
inline constexpr int32_t kEmuHeadRaised = 10000;
inline constexpr int32_t kEmuStartPointStyle = 66;
// Lineweights are in thousandths of the drawing unit the pen draws in; -1 is ByLayer, -3 the
// drawing's default.
inline constexpr double kEmuLineweightPerUnit = 1000.0;
inline constexpr int32_t kEmuLwByLayer = -1;
inline constexpr int32_t kEmuLwDefault = -3;
// The spacing of a brush pattern's lines, in pixels.
inline constexpr double kEmuBrushPixels = 8.0;
// The visible area of paths built without a window.
inline constexpr double kEmuUnbounded = 1e300;

// What a running emulation keeps: its heads, the window switches it put aside and the time of the
// last frame.
class EmuRun {
public:
    std::vector<EmuHead> heads;
    bool needleMode = false;
    bool twoNeedle = false;
    uint32_t lastTick = 0;
    bool cursorArrow = false;
    bool cursorCross = false;
    bool select = true;
    // The window's visible area when the paths were built: hatch lines outside it are left out.
    CGeRect visible{-kEmuUnbounded, -kEmuUnbounded, kEmuUnbounded, kEmuUnbounded};
    // Drawing units per pixel of that window: a brush pattern's lines lie kEmuBrushPixels apart
    // (none without a window).
    double pixelSize = 0.0;
    // A block reference placed more cells than a walk passes: its paths were left out, as the
    // window leaves out its paint.
    bool cut = false;
};

class ZvDbEntity;
// Whether the entity is a text of a fixed screen height (a negative height in pixels), which a
// pen does not draw.
bool emuIsScreenText(const ZvDbEntity& entity);

// The heads of the block's entities: one per needle of the plan, or one pen head starting at
// penStart. The drawing's resolutions are those of the emulation while they are built, and the
// references of the block share one budget of cells (run.cut tells when one gave up).
void emuBuildHeads(ZvDbBlock& block, const CGePoint& penStart, EmuRun& run);

// CAD_EMUL_START: refused with the overlap message while two needles overlap; nothing when running.
void emuStart(ZvWindow& window);
// CAD_EMUL_STOP: nothing when not running.
void emuStop(ZvWindow& window);
// CAD_EMUL_PARAMS: the parameters dialog, unless the emulation runs or the drawing has a plan.
void emuDlgParamsIfNoPlan(ZvWindow& window);

// The parameters dialog's record: the drawing's pen start and the window's speed.
struct EmuParams {
    double x = 0.0;
    double y = 0.0;
    double speed = 0.0;
    // Button 104 fills X and Y with this (the first suitable entity's first point), when there is one.
    bool hasFirst = false;
    CGePoint first;
};
// True on OK: X and Y are stored, the speed only when above 0 and below 1000.
bool emuDlgParams(ZvWindow& window);
// The dialog's own window: 1 when confirmed (the values in params), 0 when cancelled or when this
// system has no dialogs.
intptr_t emuShowParams(ZvWindow& window, EmuParams& params);

// One frame: the heads moved on by the window's platform clock, done parts black, the rest grey,
// the heads, their start and the overlaps.
void emuPaint(ZvWindow& window, WndCanvas& canvas);

// The emulator's hooks of the window: its scene, Esc and the paths of the linetype walks.
void emuInstallRunHooks();
