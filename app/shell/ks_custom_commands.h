// The program's own commands in every drawing window: "Sketch" draws a freehand polyline while the
// left button is held, "Explod" replaces a picked entity by its outline segments pushed outward
// from its centre. The engine runs them and reports each operation as a custom-command event;
// each command object keeps its own state, made with it and freed with it.
#pragma once

#include "include/zorvik.h"

#include <cstddef>
#include <cstdint>

// One operation of a command as the engine reports it.
struct KsCommandEvent {
    int32_t mode = 0;       // CAD_CCMD_*
    ZVHANDLE window = 0;    // the command's window
    ZVHANDLE command = 0;   // the command object
    int32_t commandId = 0;  // kKsCmdSketch or kKsCmdExplod
    double x = 0.0;         // the cursor's drawing point (buttons and mouse moves)
    double y = 0.0;
};

struct KsSketchState {
    ZVHANDLE SketchCmd = 0;
    ZVHANDLE SketchPtBuf = 0;
    ZVHANDLE SketchWnd = 0;
    ZVHANDLE SketchBlock = 0;
    int32_t SketchPointCount = 0;
    bool SketchDrawing = false;
};

struct KsExplodState {
    ZVHANDLE ExplodCmd = 0;
    ZVHANDLE ExplodWnd = 0;
    ZVHANDLE ExplodBlock = 0;
};

// Adds both commands to a new drawing window (the add-command event's hook).
void CreateCustomCommands(ZVHANDLE hZvWnd);
// The custom-command event's hook: reads the record and dispatches it.
void OnCustomCommandEvent(ZVHANDLE hEvent);
KsCommandEvent ksReadCommandEvent(ZVHANDLE hEvent);
// Runs the handler of the event's command and mode; other modes and identifiers are ignored.
void ksDispatchCommandEvent(const KsCommandEvent& event);

// The state of a command object; null when none is kept for it.
const KsSketchState* ksSketchState(ZVHANDLE hCmd);
const KsExplodState* ksExplodState(ZVHANDLE hCmd);
size_t ksSketchStateCount();
size_t ksExplodStateCount();
