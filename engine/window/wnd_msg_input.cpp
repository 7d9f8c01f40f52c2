// The base window's handling of focus, mouse, wheel, keys, scroll bars and timers.
#include "engine/window/wnd_basewnd.h"

#include "engine/window/wnd_cmd.h"

void CBaseWnd::OnSetFocus() {}

void CBaseWnd::OnKillFocus() {}

void CBaseWnd::OnMouseLeave() {}

void CBaseWnd::WmMouseMove(uint32_t /*keyFlags*/, int32_t /*x*/, int32_t /*y*/, bool /*repaint*/) {}

void CBaseWnd::WmMouseWheel(int32_t /*delta*/, int32_t /*screenX*/, int32_t /*screenY*/) {}

void CBaseWnd::ZoomAtCentre(int32_t /*delta*/) {}

void CBaseWnd::WmLButtonDown(uint32_t /*keyFlags*/, int32_t /*x*/, int32_t /*y*/) {}

void CBaseWnd::WmLButtonUp(uint32_t /*keyFlags*/, int32_t /*x*/, int32_t /*y*/) {}

void CBaseWnd::WmLButtonDblClk(uint32_t /*keyFlags*/, int32_t /*x*/, int32_t /*y*/) {}

void CBaseWnd::WmRButtonDown(uint32_t /*keyFlags*/, int32_t /*x*/, int32_t /*y*/) {}

void CBaseWnd::WmRButtonUp(uint32_t /*keyFlags*/, int32_t /*x*/, int32_t /*y*/) {}

void CBaseWnd::WmMButtonDown(uint32_t /*keyFlags*/, int32_t /*x*/, int32_t /*y*/) {}

void CBaseWnd::WmMButtonUp(uint32_t /*keyFlags*/, int32_t /*x*/, int32_t /*y*/) {}

void CBaseWnd::WmKeyDown(uint32_t /*key*/, uint32_t /*keyFlags*/) {}

void CBaseWnd::WmHScroll(int32_t /*code*/, int32_t /*position*/) {}

void CBaseWnd::WmVScroll(int32_t /*code*/, int32_t /*position*/) {}

bool CBaseWnd::WmTimer(uintptr_t /*id*/)
{
    return false;
}
