// The window's layout tab strip through the interface, and the property window linked to a
// window.
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_window.h"

extern "C" ZVAPI int32_t ZVCALL zvWndTabClear(ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        window->TabClear();
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndTabAdd(ZVHANDLE hZvWnd, int32_t TabID, const ZVCHAR* szLabel,
                                            const ZVCHAR* szTipText, ZVHANDLE hObject)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        // The host's object travels with the tab untouched.
        void* const object = reinterpret_cast<void*>(static_cast<uintptr_t>(hObject));
        return window->TabAdd(apiText(szLabel), apiText(szTipText), object, static_cast<uint32_t>(TabID), 0) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndTabSelect(ZVHANDLE hZvWnd, int32_t TabID)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        return window->TabSelect(static_cast<uint32_t>(TabID), 0) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndSetProps(ZVHANDLE hZvWnd, ZVHANDLE hPropWnd)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        // The engine makes no property windows yet, so no other handle can name one.
        if (hPropWnd != 0) {
            apiState().errorCode = CAD_ERR_OBJTYPE;
            return 0;
        }
        window->LinkPropWindow(nullptr);
        return 1;
    });
}
