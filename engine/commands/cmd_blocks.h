// The block commands: BLOCK makes a block of the selection through the Block Definition dialog
// (the base point picked on screen when asked), BLOCKS runs the Blocks manager, INSERT places a
// reference through the Insert Block dialog or repeats the last insertion; BLOCKS and INSERT
// place their hidden reference on screen (point, then scale, then rotation, as chosen) and may
// explode it.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_cmdtable.h"

class ZvDbBlock;
class ZvDbBlockRef;

class CCmd_BLOCK final : public CBaseCmd {
public:
    CCmd_BLOCK(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_PICK_SLOTS;
    void Finish() override;
    void OnRButtonDown(const CGePoint&, const WndPixel&, bool, bool) override { DialogStep(); }

    ZvBlockParams params;

private:
    // The dialog, and what its answer does; true while the base point is to be picked.
    bool DialogStep();
};

// What an on-screen placement of a reference has reached.
inline constexpr int32_t kPlaceNothing = 0;
inline constexpr int32_t kPlaceInsert = 1;
inline constexpr int32_t kPlaceRemove = 2;

// The hidden reference of BLOCKS and INSERT, placed on screen: step 1 the point, 2 the scale
// (the distance from the point over the block's larger side), 3 the rotation. The run holds the
// block it places in quiet and gives it back at the end, however the run ends.
class CCmdPlaceRef : public CBaseCmd {
public:
    CCmdPlaceRef(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl,
                     YqColour colour) override;
    void OnRButtonDown(const CGePoint&, const WndPixel&, bool, bool) override { EndOnRButtonDown(); }
    void Finish() override;

    // Offered by the next run: where the last one placed its reference.
    CGePoint point;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double angle = 0.0;
    double unit = 1.0;
    int32_t outcome = kPlaceNothing;

protected:
    ZvDbBlockRef* Reference() const;
    // The reference made hidden in the block shown, with the command's values; null without one.
    ZvDbBlockRef* MakeReference(ZvDbBlock& shown);
    // After the dialog: the first chosen on-screen step (true), or none chosen and the reference
    // inserted at the end (false).
    bool EnterScreenSteps(ZvDbBlockRef& reference);
    // The steps after the one done, or the insertion.
    void NextStepAfter(int32_t done);
    // A placed reference: shown and reported, or exploded into the block's entities.
    virtual void Insert(ZvDbBlockRef& reference);
    // The blocks manager moves on after any point; the insert command applies the surface rule.
    virtual bool TakePoint(ZvDbBlockRef& reference, const CGePoint& at);
    bool WithinPixel(const CGePoint& a, const CGePoint& b) const;
};

class CCmd_BLOCKS final : public CCmdPlaceRef {
public:
    using CCmdPlaceRef::CCmdPlaceRef;
    bool Start(int32_t param) override;
};

// INSERT's start parameters: 1 with the dialog, 2 the last insertion repeated, 3 back to the
// dialog without a run.
inline constexpr int32_t kInsertWithDialog = 1;
inline constexpr int32_t kInsertRepeat = 2;
inline constexpr int32_t kInsertReset = 3;

class CCmd_INSERT final : public CCmdPlaceRef {
public:
    using CCmdPlaceRef::CCmdPlaceRef;
    bool Start(int32_t param) override;

    // 0 with the Insert Block dialog, 1 the last insertion repeated without it.
    int32_t mode = 0;

protected:
    void Insert(ZvDbBlockRef& reference) override;
    bool TakePoint(ZvDbBlockRef& reference, const CGePoint& at) override;
};

// The block a run of INSERT places: the block table's current block when it is an ordinary one,
// else the first ordinary live block whose flag word has bit 31 clear, which becomes current;
// null when the drawing has none.
ZvDbBlock* cmdInsertableBlock(ZvDbDrawing& drawing);

// Joins the makers of BLOCK, BLOCKS and INSERT to the window's maker table.
void cmdRegisterBlockCommands();
