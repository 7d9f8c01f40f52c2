// COPY's steps by mode: 1-2 move, 11-13 rotate, 21-23 scale, 31-32 mirror.
#include "engine/commands/cmd_copy.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_format.h"
#include "engine/geometry/ge_angle.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <cmath>

namespace {

constexpr std::array<std::u16string_view, 4> kCopyModes{u"COPY_MOVE", u"COPY_ROTATE", u"COPY_SCALE", u"COPY_MIRROR"};
constexpr int32_t kCopyModeCount = static_cast<int32_t>(kCopyModes.size());
constexpr std::array<int32_t, 4> kCopyFirstStep{1, 11, 21, 31};
// A typed mirror angle gives the line from the first point to the point this far away.
constexpr double kMirrorTypedLength = 100.0;

std::unique_ptr<CBaseCmd> MakeCopy(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_COPY>(window, entry);
}

} // namespace

bool CCmd_COPY::Start(int32_t param)
{
    if (!StartRun())
        return false;
    if (param >= 1 && param <= kCopyModeCount)
        mode = param;
    const auto index = static_cast<size_t>(mode - 1);
    const std::u16string prompt = std::u16string(GetCaption()) + u" (" + std::u16string(yqLangText(kCopyModes[index])) + u")";
    window->SetPrompt(prompt.c_str());
    step = kCopyFirstStep[index];
    return true;
}

void CCmd_COPY::CopyMoved(const CGePoint& point)
{
    const double dx = point.x - base.x;
    const double dy = point.y - base.y;
    Apply(true, [dx, dy](ZvDbBlock& block, bool) { block.SelMove(dx, dy, true, false); });
}

void CCmd_COPY::CopyRotated(double angle)
{
    const CGePoint centre = base;
    Apply(true, [centre, angle](ZvDbBlock& block, bool) { block.SelRotate(centre, true, false, angle); });
}

bool CCmd_COPY::CopyScaled(double factor)
{
    if (!std::isfinite(factor) || factor <= 0.0)
        return false;
    const CGePoint about = base;
    Apply(true, [about, factor](ZvDbBlock& block, bool) { block.SelScale(about, true, false, factor); });
    return true;
}

void CCmd_COPY::OnText(std::u16string_view text)
{
    const ZvWindow* const drawingWindow = DrawingWindow();
    if (!drawingWindow)
        return;
    double value = 0.0;
    if ((step == 12 || step == 32) && wndParseNumberInput(text, value) && drawingWindow->GetDrawing() &&
        dbParseAngle(text, *drawingWindow->GetDrawing(), value)) {
        if (step == 12)
            CopyRotated(value);
        else
            ClickAt({base.x + kMirrorTypedLength * std::cos(value), base.y + kMirrorTypedLength * std::sin(value)});
        return;
    }
    if (step == 22 || step == 23) {
        OnTextNumberOrPoint(text, [this](double factor) { return CopyScaled(factor); });
        return;
    }
    CGePoint point;
    if (!drawingWindow->ParseInputPoint(text, point, true, false))
        return;
    if (step == 1 && !text.empty() && text.front() == u'@') {
        // A relative point typed first copies by it at once, from the origin.
        base = {};
        step = 2;
    }
    ClickAt(point);
}

void CCmd_COPY::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    switch (step) {
    case 1:
    case 11:
    case 21:
    case 31:
        base = point;
        window->SetLastPoint(&point);
        ++step;
        return;
    case 2:
        CopyMoved(point);
        return;
    case 12:
        second = point;
        step = 13;
        return;
    case 13:
        CopyRotated(cmdRotateAngle(base, second, point));
        return;
    case 22: {
        // A reference on the base point gives no factor for any later point: refused.
        const double distance = geDistance(base, point);
        if (!(distance > 0.0) || !std::isfinite(distance))
            return;
        second = point;
        referenceDistance = distance;
        step = 23;
        return;
    }
    case 23:
        CopyScaled(cmdScaleFactor(base, referenceDistance, point));
        return;
    case 32:
        if (point.x == base.x && point.y == base.y)
            return;
        Apply(true, [p1 = base, point](ZvDbBlock& block, bool) { block.SelMirror(p1, point, true, false); });
        return;
    default:
        return;
    }
}

void CCmd_COPY::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    ActOnMenu(TrackOptionMenu(pixel, kCopyModes, mode), mode, kCopyModeCount);
}

void CCmd_COPY::OnMouseMove(WndCanvas&, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    switch (step) {
    case 1:
        ShowCursorCoords(point);
        break;
    case 11:
        ShowCursorCoords(point, u"C: ");
        break;
    case 21:
        ShowCursorCoords(point, u"B: ");
        break;
    case 12:
    case 22:
    case 31:
        ShowCursorCoords(point, u"1: ");
        break;
    case 2: {
        const std::u16string text = u"@ " + FormatLength(point.x - base.x) + u", " + FormatLength(point.y - base.y) +
                                    u" [ L=" + FormatLength(geDistance(base, point)) +
                                    u"  A=" + FormatAngle(geAngle(base, point)) + u" ]";
        window->SetCursorText(text.c_str());
        break;
    }
    default:
        ShowCursorCoords(point, u"2: ");
        break;
    }
}

void cmdRegisterCopy()
{
    wndSetCmdMaker(CAD_CMD_COPY, MakeCopy);
}
