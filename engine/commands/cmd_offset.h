// OFFSET: parallel copies of a picked entity, through a picked point or at a distance on the
// picked side; with Multiple on, the entity stays and each pick on one side goes one distance
// further. ORDER: the drawing order changed by picks (to the front, to the back, above or under
// a reference, two swapped), or of the selection at once; one undo step per run.
#pragma once

#include "engine/commands/cmd_edge_edit.h"
#include "engine/commands/cmd_slots.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kOffsetThroughPoint = 0;
inline constexpr int32_t kOffsetDistance = 1;
// The items of OFFSET's menu.
inline constexpr int32_t kOffsetMenuPoint = 1;
inline constexpr int32_t kOffsetMenuDistance = 2;
inline constexpr int32_t kOffsetMenuCoords = 3;
inline constexpr int32_t kOffsetMenuAskDistance = 4;
inline constexpr int32_t kOffsetMenuMultiple = 5;
inline constexpr int32_t kOffsetMenuExit = 7;

class CCmd_OFFSET final : public CCmdCutFrame {
public:
    using CCmdCutFrame::CCmdCutFrame;
    CMD_OWN_SLOTS;

    // The distance through the Input dialog; false when cancelled or when the text is not a finite
    // number above 0 (the distance then unchanged).
    bool AskDistance();

    int32_t mode = kOffsetThroughPoint;
    double distance = 1.0;
    bool multiple = false;
    // The copies of the next pick on the right (0) and the left (1) side, in distances.
    std::array<int32_t, 2> counters{1, 1};

private:
    void ShowPrompt();
    int32_t PickStep() const { return mode == kOffsetDistance ? 2 : 3; }
    void Take(ZvDbBlock& edited, ZvDbEntity& entity);
    void Release();
    void DoOffset();
    void TrackMenu(const WndPixel& pixel);

    bool leftSide = false;
    ApiHandle entityHandle = 0;
};

inline constexpr int32_t kOrderFront = 1;
inline constexpr int32_t kOrderBack = 2;
inline constexpr int32_t kOrderAbove = 3;
inline constexpr int32_t kOrderUnder = 4;
inline constexpr int32_t kOrderSwap = 5;
// The menu items of the modes: kOrderMenuFirst + mode - 1.
inline constexpr int32_t kOrderMenuFirst = 11;

class CCmd_ORDER final : public CBaseCmd {
public:
    CCmd_ORDER(CBaseWnd& ownerWindow, int32_t identifier, std::u16string_view commandName, std::u16string_view key);
    CMD_PICK_SLOTS;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    // The moves of the run become one undo step.
    void Finish() override;

    int32_t mode = kOrderFront;

private:
    ZvDbBlock* OrderedBlock() const;
    void RecordRun();

    // By handle: the block or the entity may be freed while the command runs.
    ApiHandle block = 0;
    ApiHandle firstObject = 0;
    // The order of the block when the run began.
    std::vector<uint64_t> before;
    bool moved = false;
};

// Joins the makers of OFFSET and ORDER to the window's maker table.
void cmdRegisterOffsetOrder();
