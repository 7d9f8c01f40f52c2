// The spiral, arrow and 3-D face commands.
#pragma once

#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_cmdtable.h"

#include <array>
#include <memory>
#include <string_view>

class ZvDbArrow;
class ZvDbSpiral;

// The items of SPIRAL's menu besides Resume and Exit.
inline constexpr int32_t kSpiralMenuParams = 4;
// The radius circle around the cursor while the centre is picked.
inline constexpr int32_t kSpiralCursorSegments = 32;

// Spirals from a centre and, when the drawing's defaults ask for it, a radius (or with Shift or
// Ctrl two radii) picked on screen; the other values from the drawing's spiral defaults.
class CCmd_SPIRAL final : public CBaseCmd {
public:
    CCmd_SPIRAL(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_POINT_SLOTS;

    CGePoint centre;

private:
    ZvDbSpiral* Spiral() const;
    void NextPreview();
    // The radius (or the two radii) from the point in step 2; false when a needed distance is 0.
    bool TakeRadius(const CGePoint& point, bool twoRadii);
    void Commit();
    void AskParameters(const WndPixel& pixel);
};

// Arrows from a start point to a tip.
class CCmd_ARROW final : public CBaseCmd {
public:
    CCmd_ARROW(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_PICK_SLOTS;
    void OnText(std::u16string_view text) override { OnTextPoint(text); }
    void OnRButtonDown(const CGePoint&, const WndPixel&, bool, bool) override { EndOnRButtonDown(); }

    CGePoint start;

private:
    ZvDbArrow* Arrow() const;
    void NextPreview();
};

inline constexpr int32_t kFace3Points = 0;
inline constexpr int32_t kFace4Points = 1;
inline constexpr int32_t kFaceMenu3P = 3;
inline constexpr int32_t kFaceMenu4P = 4;
inline constexpr std::array<std::u16string_view, 2> kFaceModeKeys{u"FACE_3P", u"FACE_4P"};

// 3-D faces of three or four corners at elevation 0, made once every corner is picked.
class CCmd_FACE final : public CBaseCmd {
public:
    CCmd_FACE(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_POINT_SLOTS;
    void Finish() override {}

    int32_t mode = kFace3Points;
    std::array<CGePoint, 4> corners{};

private:
    int32_t CornerCount() const { return mode == kFace3Points ? 3 : 4; }
    void Create();
};

void cmdRegisterSpiralArrowFace();
