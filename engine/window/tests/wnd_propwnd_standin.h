// A stand-in for the property window that a drawing window links to: only its handle.
#pragma once

#include "engine/runtime/api_handles.h"

// A handle of the property window's kind for a drawing window that only keeps the link and
// never looks into the object behind it; the handle is freed with the stand-in.
class WndPropWndStandIn {
public:
    WndPropWndStandIn() : handle(apiHandles().Register(this, ApiHandleKind::PropertyWindow)) {}
    ~WndPropWndStandIn() { apiHandles().Unregister(handle); }
    WndPropWndStandIn(const WndPropWndStandIn&) = delete;
    WndPropWndStandIn& operator=(const WndPropWndStandIn&) = delete;
    ApiHandle Handle() const { return handle; }

private:
    ApiHandle handle;
};
