// A line command built only from the shared pieces of the drawing commands: lines by two points,
// serial or separate, an option menu of its two modes, typed points and the cursor texts.
#pragma once

#include "engine/database/db_block.h"
#include "engine/entities/ent_line.h"
#include "engine/geometry/ge_angle.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <string_view>

constexpr int32_t kFrameLineId = 30050;
// A click goes through a pixel and back, so it lands within rounding of the point it aimed at.
constexpr double kClickTolerance = 1e-9;
constexpr int32_t kSerial = 1;
constexpr int32_t kSeparate = 2;
constexpr std::array<std::u16string_view, 2> kFrameModes{u"FRAME_SERIAL", u"FRAME_SEPARATE"};

// Lines by two points, serial (the end of one is the start of the next) or separate.
class FrameLine final : public CBaseCmd {
public:
    explicit FrameLine(CBaseWnd& ownerWindow) : CBaseCmd(kFrameLineId, &ownerWindow, u"FLINE", u"CMD_LINE") {}

    bool Start(int32_t param) override
    {
        if (param >= 1 && param <= static_cast<int32_t>(kFrameModes.size()))
            mode = param;
        ++starts;
        step = 1;
        window->SetPrompt(GetCaption());
        NextPreview();
        return true;
    }
    void OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool) override
    {
        auto* line = static_cast<ZvDbLine*>(Preview());
        window->SetLastPoint(&point);
        if (step == 1) {
            first = point;
            line->SetEndPoints(point, point);
            step = 2;
            return;
        }
        line->SetEndPoints(first, point);
        if (!CommitPreview())
            return;
        NextPreview();
        if (mode == kSerial) {
            first = point;
            static_cast<ZvDbLine*>(Preview())->SetEndPoints(point, point);
        } else {
            step = 1;
        }
    }
    void OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool) override
    {
        lastAnswer = TrackOptionMenu(pixel, kFrameModes, mode);
        ActOnMenu(lastAnswer, mode, static_cast<int32_t>(kFrameModes.size()));
    }
    void OnText(std::u16string_view text) override { taken = OnTextPoint(text); }
    void OnMouseMove(WndCanvas&, const CGePoint& point, const WndPixel&, bool, bool, YqColour) override
    {
        if (step == 1)
            OnMouseMoveCoords(point);
        else
            ShowCursorMeasures(point, geDistance(first, point), geAngle(first, point));
    }

    void NextPreview() { BeginPreview(entNewLine(*DrawingWindow()->Block())); }

    int32_t mode = kSerial;
    int32_t starts = 0;
    int32_t lastAnswer = -100;
    bool taken = false;
    CGePoint first;
};
