// Small operations of the window that its other parts share: focus and cursor, redraw and the
// back buffer, scroll bars, prompt and cursor texts, the last point, cancelling, message boxes,
// the magnifier.
#include "engine/window/wnd_basewnd.h"

#include "engine/window/wnd_cmd.h"

void CBaseWnd::Focus() {}

void CBaseWnd::ApplyCursor() {}

bool CBaseWnd::SetCursorKind(intptr_t /*kind*/)
{
    return false;
}

bool CBaseWnd::LoadBackImage(std::u16string_view /*path*/)
{
    return false;
}

void CBaseWnd::UpdateBackImageFlag(bool /*show*/) {}

void CBaseWnd::Redraw() {}

void CBaseWnd::RestoreBackBuffer() {}

void CBaseWnd::UpdateScrollBars() {}

void CBaseWnd::SetCursorText(const char16_t* /*key*/) {}

void CBaseWnd::SetPrompt(const char16_t* /*key*/) {}

void CBaseWnd::GetCursorInfo(WndPixel& pixel, CGePoint& point) const
{
    pixel = mousePos;
    point = cursorPoint;
}

void CBaseWnd::GetPickBox(CGeRect& box) const
{
    box = {cursorPoint.x, cursorPoint.y, cursorPoint.x, cursorPoint.y};
}

void CBaseWnd::Cancel(bool /*esc*/)
{
    if (currentCmd)
        currentCmd->stop = true;
    gripDrag = false;
    printPreview = false;
    cursorText.fill(0);
}

int32_t CBaseWnd::ShowMessage(uint32_t /*style*/, std::u16string_view /*text*/)
{
    return 0;
}

void CBaseWnd::ResetLastPick()
{
    lastPick = {kWndNoPick, kWndNoPick};
    lastPickPixel = {kWndNoPickPixel, kWndNoPickPixel};
}

void CBaseWnd::SetLastPoint(const CGePoint* /*point*/) {}

bool CBaseWnd::GetLastPoint(CGePoint& out) const
{
    out = lastPoint.set ? lastPoint.point : CGePoint{};
    return lastPoint.set;
}

void CBaseWnd::ResetCursorText() {}

void CBaseWnd::SetMagnifier(bool shown, int32_t /*height*/, int32_t /*width*/, int32_t /*zoomIndex*/,
                            int32_t /*flags*/)
{
    magnifier.shown = shown;
}

void CBaseWnd::PaintMagnifier(WndCanvas& /*canvas*/) {}

bool CBaseWnd::HitMagnifier() const
{
    return false;
}
