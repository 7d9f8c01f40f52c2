// The terrain model's interactive commands on the window's command frame: add, edit and delete
// points, delete triangles, swap a diagonal, and define the boundary by clicking model points
// (255, 257, 258, 260, 261, 263). What a boundary click does is a portable decision.
#pragma once

#include "engine/window/wnd_cmd.h"

#include <cstdint>

class CGePolyline;
class CTinPoint;
struct WndCmdEntry;

// The angle at the last vertex between the way back and the way on must lie in this range.
inline constexpr double kTinBndAngleMin = 10.0;
inline constexpr double kTinBndAngleMax = 350.0;
// The new segment is tested for crossings from this many pixels after its start.
inline constexpr double kTinBndCrossSkip = 2.0;

enum class TinBndClick { Close, Ignore, Append };

// What a click at p does to the path: close it on its first vertex, be ignored (on a vertex, a
// fold of less than 10 degrees, a crossing), or append.
TinBndClick tinBndClick(const CGePolyline& path, const CGePoint& p, double pixelSize);

// The pick box around the point: the global pick size times the window's pixel size each way.
CGeRect tinPickBox(const CBaseWnd& window, const CGePoint& point);

class CCmd_TIN_ADDPT final : public CBaseCmd {
public:
    CCmd_TIN_ADDPT(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    bool Start(int32_t param) override;
    void Finish() override;
    void OnText(std::u16string_view text) override;
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl,
                     YqColour colour) override;
};

// EDITPT and DELPT: the point under the pick box, snapped.
class CCmdTinPoint : public CBaseCmd {
public:
    CCmdTinPoint(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    bool Start(int32_t param) override;
    void Finish() override;
    void OnRButtonDown(const CGePoint&, const WndPixel&, bool, bool) override { EndOnRButtonDown(); }
    void OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl,
                     YqColour colour) override;
    bool OnSnap(const CGePoint& in, CGePoint& out, bool click) override;

protected:
    // The snapped point by handle: it may be deleted meanwhile.
    CTinPoint* Snapped() const;
    ApiHandle snapped = 0;
};

class CCmd_TIN_EDITPT final : public CCmdTinPoint {
public:
    using CCmdTinPoint::CCmdTinPoint;
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
};

class CCmd_TIN_DELPT final : public CCmdTinPoint {
public:
    using CCmdTinPoint::CCmdTinPoint;
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
};

class CCmd_TIN_DELTR final : public CBaseCmd {
public:
    CCmd_TIN_DELTR(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    bool Start(int32_t param) override;
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const CGePoint&, const WndPixel&, bool, bool) override { EndOnRButtonDown(); }
    void OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl,
                     YqColour colour) override;
};

class CCmd_TIN_SWAPTR final : public CBaseCmd {
public:
    CCmd_TIN_SWAPTR(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    bool Start(int32_t param) override;
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const CGePoint&, const WndPixel&, bool, bool) override { EndOnRButtonDown(); }
    void OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl,
                     YqColour colour) override;
};

class CCmd_TIN_BND final : public CBaseCmd {
public:
    CCmd_TIN_BND(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    bool Start(int32_t param) override;
    void Finish() override;
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl,
                     YqColour colour) override;
    bool OnSnap(const CGePoint& in, CGePoint& out, bool click) override;

private:
    ApiHandle snapped = 0;
};

// Joins the six classes to the window's maker table by identifier.
void tinRegisterInteractiveCommands();
