// The window's layout tab strip through the interface, and the property window linked to a
// window.
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_props.h"
#include "engine/api/api_text.h"
#include "engine/dialogs/dlg_propwnd.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_window.h"

// Each call resolves the handle through apiCheckWindow first and returns 0 without touching
// anything when no window comes back. The tab calls then hand their arguments to the window's
// strip. The linking call keeps a two-sided relation, in which the window refers to its property
// window and the property window to its window, so both sides change together.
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
        // The identifier goes on as unsigned, so -1 becomes 4294967295; zvWndTabSelect casts the
        // same way, which keeps negative identifiers matching.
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
        ZvPropWnd* linked = nullptr;
        // Zero means unlink. An unknown non-zero handle returns here, before either side has
        // changed.
        if (hPropWnd != 0) {
            linked = apiFindPropWnd(hPropWnd);
            if (!linked) {
                apiState().errorCode = CAD_ERR_OBJTYPE;
                return 0;
            }
        }
        // Each side lets go of what it showed or was shown by before.
        if (ZvPropWnd* current = window->LinkedPropWindow(); ZvPropWnd::IsPropWnd(current) && current != linked)
            current->Connect(0);
        // If window A showed this property window and it now goes to B, A's link is cleared, but
        // only while A still refers to it.
        if (linked)
            if (ZvWindow* before = linked->Connected();
                before && before != window && before->LinkedPropWindow() == linked)
                before->LinkPropWindow(0);
        if (linked)
            linked->Connect(window->Handle());
        // The window's refresh rebuilds the property window's rows.
        window->LinkPropWindow(linked ? linked->Handle() : 0);
        return 1;
    });
}
