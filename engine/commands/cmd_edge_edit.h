// The picking commands that cut entities: EXTEND and TRIM (boundary or cutting edges picked first,
// then the entities to lengthen or cut; Shift runs the other operation of a pick) and BREAK
// (entities picked, then up to 100 break points; a right click breaks them all).
#pragma once

#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_cmd.h"

#include <vector>

// What the three commands share: the block taken at Start, the grips switch held off while they
// run and the selection cleared at Finish.
class CCmdCutFrame : public CBaseCmd {
public:
    CCmdCutFrame(CBaseWnd& ownerWindow, int32_t identifier, std::u16string_view commandName, std::u16string_view key);

    // Shared by EXTEND, TRIM, BREAK and FILLET: the grips switch back, the selection cleared, the
    // cross cursor restored.
    void Finish() override;

protected:
    // Step 1 with the prompt's key; the block becomes the window's current one, its selection
    // cleared when asked; the grips switch saved and set off.
    void Begin(const char16_t* startKey, bool clearSelection);
    ZvDbBlock* EditedBlock() const;
    // The half size of the pick square in drawing units.
    double PickReach() const;
    CGeRect PickSquare(const CGePoint& point) const;

private:
    // By handle: the block may be freed while the command runs.
    ApiHandle block = 0;
    bool savedGrips = true;
    bool gripsSaved = false;
};

// The pick square of the window around the point: half the pick-box size in pixels each way.
CGeRect cmdPickSquare(const CBaseWnd& window, const CGePoint& point);
// The block of the handle, or null.
ZvDbBlock* cmdBlockOf(ApiHandle handle);
// The live (not erased) entity of the handle, or null.
ZvDbEntity* cmdLiveEntity(ApiHandle handle);

class CCmd_EXTEND : public CCmdCutFrame {
public:
    using CCmdCutFrame::CCmdCutFrame;

    bool Start(int32_t param) override;
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl,
                     YqColour colour) override;

protected:
    // True when a plain click trims (TRIM); false when it extends (EXTEND).
    virtual bool PlainClickTrims() const { return false; }
    virtual const char16_t* StartKey() const { return u"CMD_EXTEND2"; }
    virtual const char16_t* EdgesKey() const { return u"EXTEND_SEL_EDGES"; }
    virtual const char16_t* EntityKey() const { return u"EXTEND_SEL_ENT"; }
};

class CCmd_TRIM final : public CCmd_EXTEND {
public:
    using CCmd_EXTEND::CCmd_EXTEND;

protected:
    bool PlainClickTrims() const override { return true; }
    const char16_t* StartKey() const override { return u"CMD_TRIM2"; }
    const char16_t* EdgesKey() const override { return u"TRIM_SEL_EDGES"; }
    const char16_t* EntityKey() const override { return u"TRIM_SEL_ENT"; }
};

class CCmd_BREAK final : public CCmdCutFrame {
public:
    using CCmdCutFrame::CCmdCutFrame;

    bool Start(int32_t param) override;
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl,
                     YqColour colour) override;

    // Breaks every selected entity at the stored points; true when any was broken.
    bool BreakSelection();

    std::vector<CGePoint> points;
};

// Joins the makers of EXTEND, TRIM and BREAK to the window's maker table.
void cmdRegisterEdgeEditCommands();
