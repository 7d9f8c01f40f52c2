// The ready-made frame window without its windows: the creation flags, the layout of its parts,
// the table of live frames, the button catalogue and the toolbar, the frame commands, the help
// topics, the status-bar texts and the export walk over the shown block's polylines.
#pragma once

#include "engine/geometry/ge_values.h"
#include "engine/runtime/api_handles.h"
#include "engine/window/wnd_layout.h"
#include "include/zorvik.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CCadFrame;
class ZvDbBlock;

inline constexpr uint32_t kCadFrameValidity = 0x5AEADD3E;
inline constexpr size_t kCadFrameSlots = 100;
inline constexpr int32_t kCadFramePaneWidth = 250;
inline constexpr int32_t kCadFrameSplitterWidth = 3;
// Where the frame window starts in its parent, before the host positions it.
inline constexpr int32_t kCadFrameStartLeft = 5;
inline constexpr int32_t kCadFrameStartTop = 5;
inline constexpr int32_t kCadFrameStartWidth = 320;
inline constexpr int32_t kCadFrameStartHeight = 240;
// Sent by the splitter after the user moved it (WM_USER with this wParam).
inline constexpr int32_t kCadFrameSplitterMoved = 15097;

// The status bar's cells: key and x position.
struct CadFrameCell {
    int32_t key;
    int32_t x;
};
inline constexpr std::array<CadFrameCell, 4> kCadFrameCells{{{1, 2}, {2, 100}, {3, 200}, {4, 350}}};

// The drawing window's CAD_WS_* style for the frame's CAD_WS2_* flags.
int32_t cadFrameWindowStyle(int32_t flags);

// What the layout needs to know of the parts; a height of 0 is a part the frame does not have.
struct CadFrameParts {
    bool propWindow = false;
    int32_t paneWidth = kCadFramePaneWidth;
    int32_t toolbarHeight = 0;
    int32_t statusHeight = 0;
};

struct CadFrameLayout {
    WndPlace toolbar;
    WndPlace drawing;
    WndPlace props;
    WndPlace splitter;
    WndPlace status;
};

// The parts in a client area of that size: the toolbar on top, the status bar at the bottom, the
// pane, splitter and drawing window between them. A client area too small for the parts gives
// them no negative size.
CadFrameLayout cadFrameLayout(int32_t clientWidth, int32_t clientHeight, const CadFrameParts& parts);

// The process-wide table of live frames: 100 slots, each empty or holding one frame.
class CadFrameTable {
public:
    // The first empty slot takes the frame; false when every slot is taken.
    bool Enter(CCadFrame* frame);
    // Empties every slot that holds the frame.
    void Remove(const CCadFrame* frame);
    void Clear() { slots.fill(nullptr); }
    bool Holds(const CCadFrame* frame) const;
    size_t Count() const;
    std::span<CCadFrame* const> Slots() const { return slots; }

private:
    std::array<CCadFrame*, kCadFrameSlots> slots{};
};

CadFrameTable& cadFrameTable();

// One entry of the button catalogue: command id (0 the separator), bitmap resource id, tooltip
// key (its built-in English text is the tooltip's) and the label, empty for most.
struct CadFrameButton {
    int32_t command;
    int32_t bitmap;
    std::u16string_view key;
    std::u16string_view label;
};

inline constexpr size_t kCadFrameCatalogueSize = 101;
std::span<const CadFrameButton> cadFrameCatalogue();
// The commands on the toolbar in their order; 0 is a separator.
std::span<const int32_t> cadFrameToolbarCommands();

// What a frame command does.
enum class CadFrameAction {
    FileNew,    // the save-changes question, then a new drawing
    FileOpen,   // load through the file dialog
    FileRecent, // load through the recent-files list
    FileSave,   // save under the drawing's own name
    FileSaveAs, // save through the file dialog
    Print,      // the window's print command through its command loop
    JumpLines,  // the window command, then the button shows the window's state
    WindowCommand,
};

struct CadFrameCommand {
    CadFrameAction action;
    int32_t windowCommand = 0; // CAD_CMD_* of WindowCommand and JumpLines
    int32_t parameter = 0;
};

// The action of a frame command (a toolbar button, WM_COMMAND or zv2_Command's file commands);
// none for a command the frame does not handle.
std::optional<CadFrameCommand> cadFrameCommand(int32_t command);
// zv2_Command's file commands as the frame's own command ids; 0 for any other command.
int32_t cadFrameFileCommand(int32_t command);

// The help topic of a help event's first integer.
std::u16string_view cadFrameHelpTopic(int32_t int1);

// The cursor's coordinates and the pixel size as the status bar shows them: 5 decimals, trailing
// zeros removed but one kept after the point.
std::u16string cadFrameStatusNumber(double value);
std::u16string cadFrameVisibleArea(double xmin, double ymin, double xmax, double ymax);

// The export walk: the display polylines of a block's live and shown entities, each with its
// source entity, closed ones repeating their first vertex; two cursors step through them.
class CadFrameExport {
public:
    // Collects the block's polylines afresh (a null block: none); their number.
    int32_t Start(const ZvDbBlock* block);
    void Clear();
    // Steps to the first or next polyline: its vertex count, 0 at the end.
    int32_t NextPline();
    // The current polyline's entity, 0 before the first step and after the end.
    ApiHandle Entity() const;
    // The next vertex of the current polyline; false at its end.
    bool NextVertex(CGePoint& out);
    size_t Count() const { return plines.size(); }

private:
    struct Pline {
        std::vector<CGePoint> points;
        ApiHandle entity = 0;
    };
    std::vector<Pline> plines;
    // One past the current polyline and one past the current vertex; 0 is before the first.
    size_t plineCursor = 0;
    size_t vertexCursor = 0;
};
