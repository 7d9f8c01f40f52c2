// Property windows a host makes: each a child window of the host's that lists the selection of
// the drawing window it is linked to; its properties 11002 and 11003. The windows live until
// deleted or until the engine's last stop.
#include "engine/api/api_drawing.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_props.h"
#include "engine/dialogs/dlg_propwnd.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// This vector owns the windows, while handles only refer to them; taking an entry out ends the
// object's life.
std::vector<std::unique_ptr<ZvPropWnd>>& PropWnds()
{
    static std::vector<std::unique_ptr<ZvPropWnd>> wnds;
    return wnds;
}

// The handle may belong to an object of another kind, so the pointer is not used until IsPropWnd
// has confirmed it.
ZvPropWnd* PropWnd(ApiHandle handle)
{
    ZvPropWnd* wnd = apiHandleGet<ZvPropWnd>(handle);
    return ZvPropWnd::IsPropWnd(wnd) ? wnd : nullptr;
}

// Gives the exports one rule: 0 for a handle that is no property window, otherwise the answer of
// the body.
template <class Body>
int32_t WithPropWnd(ZVHANDLE hPropWnd, Body&& body)
{
    ZvPropWnd* wnd = PropWnd(hPropWnd);
    return wnd ? body(*wnd) : 0;
}

bool GetPropWndProp(const ZvPropWnd& wnd, int32_t id)
{
    ApiValueRegisters& out = apiRegisters();
    switch (id) {
    case CAD_PROP_PROPWND_ENABLE:
        // Both registers are filled so that zvPropGetBool and zvPropGetInt give the same answer.
        out.boolean = wnd.Enabled();
        out.integer = wnd.Enabled() ? 1 : 0;
        return true;
    case CAD_PROP_PROPWND_DIVCOEF: out.real = wnd.Divider(); return true;
    default: return false;
    }
}

bool PutPropWndProp(ZvPropWnd& wnd, int32_t id, int32_t valueType)
{
    const ApiValueRegisters& in = apiRegisters();
    switch (id) {
    case CAD_PROP_PROPWND_ENABLE:
        // The switch is taken from the integer register, so a write of a type that does not load
        // it has to be refused.
        if (!apiIsIntType(valueType))
            return false;
        wnd.SetEnabled(in.integer != 0);
        return true;
    case CAD_PROP_PROPWND_DIVCOEF:
        // The type is tested first, since the real register may hold an old value otherwise. NaN
        // and infinity stop before SetDivider, and a refusal by SetDivider becomes the answer of
        // the write.
        return valueType == kApiTypeReal && std::isfinite(in.real) && wnd.SetDivider(in.real);
    default: return false;
    }
}

} // namespace

bool apiPropWndProp(ApiHandle handle, int32_t id, int32_t valueType, bool put)
{
    ZvPropWnd* wnd = PropWnd(handle);
    if (!wnd)
        return false;
    return put ? PutPropWndProp(*wnd, id, valueType) : GetPropWndProp(*wnd, id);
}

ZvPropWnd* apiFindPropWnd(ApiHandle handle)
{
    return PropWnd(handle);
}

void apiPropWndsFree()
{
    PropWnds().clear();
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvCreateProps(void* hWndParent)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        // The view refuses a parent that is no window.
        if (!hWndParent)
            return ZVHANDLE{0};
        auto wnd = std::make_unique<ZvPropWnd>(dlgMakePropView());
        // Until the window is in the list the local pointer owns it, so a failed Create frees it
        // on return.
        if (!wnd->Create(static_cast<YqWindowHandle>(hWndParent)))
            return ZVHANDLE{0};
        // Read before the move, after which wnd is null.
        const ZVHANDLE handle = wnd->Handle();
        PropWnds().push_back(std::move(wnd));
        return handle;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDeleteProps(ZVHANDLE hPropWnd)
{
    return apiGuard(0, [&] {
        return WithPropWnd(hPropWnd, [](ZvPropWnd& wnd) {
            // Destroy has to come before the erase, which frees the object. After that wnd refers
            // to nothing, so the lambda touches it no more and returns a constant.
            wnd.Destroy();
            std::erase_if(PropWnds(), [&](const auto& held) { return held.get() == &wnd; });
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPropsResize(ZVHANDLE hPropWnd, int32_t Left, int32_t Top, int32_t Width,
                                              int32_t Height)
{
    return apiGuard(0, [&] {
        return WithPropWnd(hPropWnd, [&](ZvPropWnd& wnd) {
            // The object and its handle can still be there when the window itself is not, so this
            // is tested apart from the handle.
            if (!wnd.Exists())
                return 0;
            wnd.Resize(Left, Top, Width, Height);
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPropsUpdate(ZVHANDLE hPropWnd, int32_t bSelChanged)
{
    return apiGuard(0, [&] {
        return WithPropWnd(hPropWnd, [&](ZvPropWnd& wnd) {
            if (!wnd.Exists())
                return 0;
            // Any non-zero bSelChanged counts as a changed selection. The result 1 means that the
            // update was carried out, not that the list changed.
            wnd.Update(bSelChanged != 0);
            return 1;
        });
    });
}
