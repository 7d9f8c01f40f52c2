// The handle checks of the exports and the error-code rule of the reporting kinds.
#include "engine/api/api_frame.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_event.h"
#include "engine/database/db_record.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

namespace {

// Turns the handles of exports into object pointers, in a quiet form and a reporting form. The
// quiet functions go through one typed lookup and add the object's own validity test where it has
// one; the reporting functions wrap them and overwrite the shared error code on each call, also
// when the check passes.
template <class T> T* Find(ApiHandle handle, int32_t subKind)
{
    if (handle == 0)
        return nullptr;
    if (subKind == kApiAnyKind)
        return apiHandleGet<T>(handle);
    // Sub-kinds are 16 bits wide in the handle table; without this range test the cast would turn
    // 65537 into 1 and match a wrong kind.
    if (subKind < 0 || subKind > UINT16_MAX)
        return nullptr;
    return apiHandleGet<T>(handle, static_cast<uint16_t>(subKind));
}

// Stores the outcome of a reporting check: 0 when passed, CAD_ERR_OBJTYPE when not.
template <class T> T* apiReportCheck(T* found)
{
    apiState().errorCode = found ? 0 : CAD_ERR_OBJTYPE;
    return found;
}

} // namespace

ZvDbDrawing* apiFindDrawing(ApiHandle hDrw)
{
    ZvDbDrawing* drawing = Find<ZvDbDrawing>(hDrw, kApiAnyKind);
    return drawing && drawing->IsValid() ? drawing : nullptr;
}

ZvDbTableRecord* apiFindRecord(ApiHandle hObject, int32_t recordKind)
{
    return Find<ZvDbTableRecord>(hObject, recordKind);
}

ZvDbEntity* apiFindEntity(ApiHandle hEnt, int32_t entityType)
{
    return Find<ZvDbEntity>(hEnt, entityType);
}

ZvWindow* apiFindWindow(ApiHandle hZvWnd, ApiWndTest test)
{
    ZvWindow* window = Find<ZvWindow>(hZvWnd, kApiAnyKind);
    if (!window || !window->IsValid())
        return nullptr;
    if (test == ApiWndTest::View && !window->HasView())
        return nullptr;
    return window;
}

bool apiDrawingInUse(const ZvDbDrawing& drawing)
{
    // The windows are asked first because only this case stores a code. A drawing refused for a
    // running event delivery returns true with the error code as it was, so a caller can't rely on
    // CAD_ERR_BUSY alone.
    if (drawing.HeldByWindows()) {
        apiState().errorCode = CAD_ERR_BUSY;
        return true;
    }
    return dbDrawingInDelivery(drawing.Handle());
}

ZvDbDrawing* apiCheckDrawing(ApiHandle hDrw)
{
    return apiReportCheck(apiFindDrawing(hDrw));
}

ZvDbTableRecord* apiCheckRecord(ApiHandle hObject, int32_t recordKind)
{
    return apiReportCheck(apiFindRecord(hObject, recordKind));
}

ZvDbEntity* apiCheckEntity(ApiHandle hEnt, int32_t entityType)
{
    return apiReportCheck(apiFindEntity(hEnt, entityType));
}

ZvWindow* apiCheckWindow(ApiHandle hZvWnd, ApiWndTest test)
{
    return apiReportCheck(apiFindWindow(hZvWnd, test));
}
