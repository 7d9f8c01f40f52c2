// The needle machine in the drawing window: its one-shot commands (load and remove a plan, set
// the needles of the selection, save contours, delete outer contours), the overlap check of a
// two-needle machine and the needle-entity mode's toggle and drag.
#pragma once

#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class ZvDbBlock;
class ZvDbDrawing;
class ZvDbEntity;
class ZvWindow;
struct CGeXform;

inline constexpr std::u16string_view kNdlFileFilter = u"Needle machne definition file  (*.nmd)|*.nmd|";
inline constexpr std::u16string_view kNdlContourFilter = u"Contours  (*.txt)|*.txt|";
// A dragged needle stays at least this far right of the needle before it.
inline constexpr double kNdlDragMinGap = 1.0;
// How many pick-box widths beyond each side of the box a dragged needle looks for an entity.
inline constexpr double kNdlDragSnapReach = 10.0;

bool ndlCmdLoad(ZvWindow& window);
bool ndlCmdRemove(ZvWindow& window);
// Parameter 0 exports to a file, 1 to the output-line list only, 2 to the list and then the file.
bool ndlCmdSaveContours(ZvWindow& window, int32_t param);
// Every needle of every selected entity with needle data set to the state; the master stays 1.
bool ndlCmdSetAllNeedles(ZvWindow& window, uint8_t state);

// One needle's record of an entity's needle data: its offset and its state.
struct NdlNeedleRecord {
    float x = 0.0f;
    float y = 0.0f;
    uint8_t state = 0;
};
// False when the entity has no such needle.
bool ndlReadNeedleRecord(const ZvDbEntity& entity, int32_t bar, int32_t needle, NdlNeedleRecord& out);

// Deletes every visible closed polyline that no tight polyline encloses and that tightly encloses
// one, then purges; how many.
int32_t ndlDeleteOuterContours(ZvDbBlock& block);

// A segment where the second needle of a two-needle machine comes closer to the first than the
// minimal distance: from the first needle's x to the second's, at the second's y.
struct NdlOverlap {
    CGePoint from;
    CGePoint to;
};
// The overlaps of an entity's needle paths placed by the transform, with the needle records of the
// carrier: the entity itself, or the outermost block reference that places it. None without a
// two-needle machine or needle data on the carrier.
std::vector<NdlOverlap> ndlPlacedOverlaps(const ZvDbEntity& entity, const ZvDbEntity& carrier, const CGeXform* xform);
// The overlaps of one entity's needle paths; a block reference's are those of its contents where
// it puts them, in every cell, each mirrored about its own first point as the window paints it.
std::vector<NdlOverlap> ndlEntityOverlaps(const ZvDbEntity& entity);
// Checks the needle data of every entity of the drawing's model space, apart from any painting,
// and sets the drawing's overlap flag when any entity overlaps; returns the flag.
bool ndlCheckOverlap(ZvDbDrawing& drawing);

// The next state of a needle clicked in the needle-entity mode: 0 gives 1; 1 gives 2 for a
// mirrorable needle that is not the master, else 0; 2 gives 0.
uint8_t ndlNextState(uint8_t state, bool mirror, bool master);
// The needle's state toggled in every selected entity from its state in the first; false when
// the plan has no such needle or no selected entity has needle data.
bool ndlToggleNeedle(ZvDbBlock& block, int32_t bar, int32_t needle);
// The needle's x offset set, in every selected entity, to x less the first point's x of the
// first selected entity, never less than the offset of the needle before it plus kNdlDragMinGap.
bool ndlMoveNeedle(ZvDbBlock& block, int32_t bar, int32_t needle, double x);

// The needle-entity mode's mouse: the needle of the selected entities strictly inside the pick box
// (the last found) becomes the snap point and the plan's current needle; a press on it toggles it,
// with Shift starts its drag (not the master's); the release moves it to the point's x.
bool ndlPickNeedle(ZvWindow& window, const CGeRect& box, CGePoint& snapped);
// Where a dragged needle goes for the pick box: on its bar's line at barY, at the x of the
// nearest crossing of that line (out to kNdlDragSnapReach box widths beyond each side of the box)
// with a shown entity the box touches, else at the box centre's x.
CGePoint ndlSnapDragPoint(const ZvDbBlock& block, const CGeRect& box, double barY);
bool ndlPressNeedle(ZvWindow& window, bool shift);
// The drag of the plan's current needle begins: its origin (the first selected entity's first
// point plus the needle's offset) and the outline of every selected entity in which the needle is
// active, placed at the needle's offset. False for the master or without a current needle.
bool ndlBuildDragPreview(ZvWindow& window);
bool ndlReleaseNeedle(ZvWindow& window, const CGePoint& point);

// The entity's display polylines under the placement, each as its points and closed flag.
std::vector<std::pair<std::vector<CGePoint>, bool>> ndlDisplayParts(const ZvDbEntity& entity, const CGeXform* xform);
// The first point of the entity's first display polyline; false when it has none.
bool ndlFirstPathPoint(const ZvDbEntity& entity, CGePoint& out);

// Registers the commands by identifier, fills the window's hook of outer contours and lays the
// needle painters into the paint layers.
void ndlInstallWindowHooks();
