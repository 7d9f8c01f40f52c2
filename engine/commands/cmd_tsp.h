// TSP2: orders the entities of a layer into a short travel path from a picked start, then lets
// pairs be linked by hand (the second picked entity follows the first). With a layer of pattern
// rectangles the work is done on a copy of the first rectangle's entities, and the order made
// there is repeated in every rectangle when the command ends.
#pragma once

#include "engine/commands/cmd_slots.h"
#include "engine/database/db_block.h"
#include "engine/window/wnd_cmdtable.h"

#include <memory>
#include <vector>

// A pattern layer holds at most this many rectangles less one.
inline constexpr size_t kTspRectsMax = 500;
// The first sort is applied only when the path gets shorter by more than this factor.
inline constexpr double kTspFirstThreshold = 1.1;

class CCmd_TSP2 final : public CBaseCmd {
public:
    CCmd_TSP2(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_PICK_SLOTS;
    void OnRButtonDown(const CGePoint&, const WndPixel&, bool, bool) override { EndOnRButtonDown(); }
    void Finish() override;

    std::vector<CGeRect> rects;
    // The copy of the first rectangle's entities shown while the run lasts; none without pattern.
    std::unique_ptr<ZvDbBlock> patternBlock;

private:
    // The layers and blocks by handle: each may be freed while the command runs.
    ZvDbLayer* SourceLayer() const;
    ZvDbBlock* Shown() const;
    // The square the picks search: the engine's pick-box size in pixels about the point.
    CGeRect PickBox(const CGePoint& point) const;
    // The rectangles of the pattern layer into rects; the key of the message when they do not do.
    const char16_t* TakeRects(const ZvDbBlock& block, const ZvDbLayer& layer);
    // One order of the layer in the shown block: one undo step there, none in the pattern copy.
    bool Sort(const ZvDbEntity* first, const ZvDbEntity* last, double* before, double* after, double threshold);

    ApiHandle sourceLayer = 0;
    ApiHandle previousBlock = 0;
    ApiHandle firstEntity = 0;
    CGePoint firstEnd;
    bool savedBase = false;
};

std::unique_ptr<CBaseCmd> cmdMakeTsp2(CBaseWnd& window, const WndCmdEntry& entry);
