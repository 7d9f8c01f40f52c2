// The construction-line command: lines and rays through a base point.
#pragma once

#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_cmdtable.h"

#include <array>
#include <memory>
#include <string_view>

class ZvDbXline;

inline constexpr int32_t kXlineBase = 1;
inline constexpr int32_t kXlineAngle = 2;
inline constexpr int32_t kXlineSeparate = 3;
inline constexpr int32_t kXlineRayOn = 4;
inline constexpr int32_t kXlineRayOff = 5;
// From here on the start parameter chooses construction lines (itself) or rays (above it).
inline constexpr int32_t kXlineRayChoice = 1000;
inline constexpr int32_t kXlineMenuBase = 4;
inline constexpr int32_t kXlineMenuAngle = 6;
inline constexpr int32_t kXlineMenuSeparate = 7;
inline constexpr int32_t kXlineMenuRay = 8;
// The angle dialog keeps this many characters.
inline constexpr size_t kXlineAngleTextMax = 30;

// Construction lines and rays: through a base point towards picks, at a fixed angle through
// picked points (parallels), or each by its own base point and direction.
class CCmd_XLINE final : public CBaseCmd {
public:
    CCmd_XLINE(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    bool Start(int32_t param) override;
    void Finish() override;
    void OnText(std::u16string_view text) override;
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl,
                     YqColour colour) override;
    // The angle dialog: true when an angle within a turn either way was confirmed.
    bool AskAngle();

    int32_t mode = kXlineBase;
    CGePoint base;
    bool first = true;
    bool ray = true;
    // Absolute: the drawing's base angle and direction already applied.
    double angle = 0.0;

private:
    ZvDbXline* Xline() const;
    void NextPreview();
    // Commits the preview through the base point at the angle; false when the command ends.
    bool Commit();
    std::u16string CommandText() const;
};

std::unique_ptr<CBaseCmd> cmdMakeXline(CBaseWnd& window, const WndCmdEntry& entry);
