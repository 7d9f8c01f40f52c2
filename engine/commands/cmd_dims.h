// The dimension and leader commands: each keeps one hidden dimension (or leader) in the block
// shown, sets its points as the clicks come, draws it as the rubber band and adds it once; the
// run then ends. Linear (DIMLIN, horizontal or vertical by where the cursor lies), aligned
// (DIMALI), ordinate (DIMORD, the axis by the cursor), radial and diametric (DIMRAD, DIMDIA, on a
// picked circle or arc), angular (DIMANG, by a centre or between two lines) and LEADER (arrow or
// text point first, the text typed in the text entry dialog).
#pragma once

#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_cmdtable.h"

#include <memory>
#include <string>

class ZvDbDimAng;
class ZvDbDimLin;
class ZvDbDimOrd;
class ZvDbDimRad;
class ZvDbLeader;

// What the seven commands share: the preview made and held, clicks too close to the previous
// point ignored, typed points, the Resume/Exit menu, the entity added once with the run's end,
// and the preview removed when the run ends without it.
class CCmdDimFrame : public CBaseCmd {
public:
    CCmdDimFrame(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    void Finish() override;
    void OnText(std::u16string_view text) override { OnTextPoint(text); }
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;

    bool added = false;

protected:
    // The block shown; null outside a drawing window.
    ZvDbBlock* ShownBlock() const;
    // The entity made becomes the held preview; the prompt is the command's own.
    ZvDbEntity* Begin(ZvDbEntity* made);
    // A click within kCmdDimClickPixels of the point.
    bool TooClose(const CGePoint& click, const CGePoint& point) const;
    // Adds the preview: shown, updated, the extents grown, reported in an undo group of its own,
    // the window asked to read its extents again when asked; the run ends.
    void Add(bool refreshWindow);
    // "x, y" of the cursor after the prefix.
    void ShowPoint(const CGePoint& point, std::u16string_view prefix = {}) { ShowCursorCoords(point, prefix); }
};

class CCmd_DIMLIN : public CCmdDimFrame {
public:
    using CCmdDimFrame::CCmdDimFrame;
    CMD_PICK_SLOTS;

    // 0 or pi/2, kept from one run to the next.
    double angle = 0.0;
    CGePoint first;
    CGePoint second;

protected:
    ZvDbDimLin* Dim() const;
    virtual ZvDbDimLin* Make(ZvDbBlock& block) const;
    virtual bool FollowsCursor() const { return true; }
    // The step-2 cursor text.
    virtual void ShowSecondPoint(const CGePoint& point);
};

class CCmd_DIMALI final : public CCmd_DIMLIN {
public:
    using CCmd_DIMLIN::CCmd_DIMLIN;

protected:
    ZvDbDimLin* Make(ZvDbBlock& block) const override;
    bool FollowsCursor() const override { return false; }
    void ShowSecondPoint(const CGePoint& point) override;
};

class CCmd_DIMORD final : public CCmdDimFrame {
public:
    using CCmdDimFrame::CCmdDimFrame;
    CMD_PICK_SLOTS;

    // Kept from one run to the next.
    bool xOrdinate = true;
    CGePoint definition;

private:
    ZvDbDimOrd* Dim() const;
    void FollowAxis(ZvDbDimOrd& dim, const CGePoint& cursor);
};

// DIMRAD and DIMDIA: the diametric dimension is a radial one with its far point.
class CCmd_DIMRAD : public CCmdDimFrame {
public:
    using CCmdDimFrame::CCmdDimFrame;
    CMD_PICK_SLOTS;
    void Finish() override;

    CGePoint click;

protected:
    ZvDbDimRad* Dim() const;
    virtual ZvDbDimRad* Make(ZvDbBlock& block) const;
};

class CCmd_DIMDIA final : public CCmd_DIMRAD {
public:
    using CCmd_DIMRAD::CCmd_DIMRAD;

protected:
    ZvDbDimRad* Make(ZvDbBlock& block) const override;
};

inline constexpr int32_t kDimAngMenuCentre = 5;
inline constexpr int32_t kDimAngMenuTwoLines = 6;

class CCmd_DIMANG final : public CCmdDimFrame {
public:
    using CCmdDimFrame::CCmdDimFrame;
    CMD_PICK_SLOTS;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void Finish() override;

    // Kept from one run to the next.
    bool centreMode = true;
    // The centre, or the far point of the first line.
    CGePoint centre;
    CGePoint point1;
    CGePoint point2;
    CGePoint point3;

private:
    ZvDbDimAng* Dim() const;
};

inline constexpr int32_t kLeaderMenuTextFirst = 4;
inline constexpr int32_t kLeaderMenuArrowFirst = 5;

class CCmd_LEADER final : public CCmdDimFrame {
public:
    using CCmdDimFrame::CCmdDimFrame;
    CMD_PICK_SLOTS;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;

    // Kept from one run to the next, and offered again.
    std::u16string text;
    bool textFirst = false;
    CGePoint first;

private:
    ZvDbLeader* Leader() const;
    // The text through the text entry dialog; false when cancelled or blank.
    bool AskText();
};

// Joins the makers of the seven commands to the window's maker table.
void cmdRegisterDimensionCommands();
