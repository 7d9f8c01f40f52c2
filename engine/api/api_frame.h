// The handle checks every export starts with: one lookup per handle kind through the handle
// table (kind, sub-kind, generation), so a deleted, forged or wrong-kind handle is refused without
// touching anything. The reporting kinds (drawing, table record, drawing window, general entity)
// store error code 1 on a failed check and 0 on a passed one; the quiet lookups leave the code
// alone.
#pragma once

#include "engine/runtime/api_handles.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

class ZvDbDrawing;
class ZvDbTableRecord;
class ZvDbEntity;
class ZvWindow;

// Every real argument of an export is finite: the rule of the file reader, so that no number an
// export stores makes a drawing unreadable.
inline bool apiAllFinite(std::initializer_list<double> values)
{
    for (const double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// No CAD_OBJ_* or CAD_ENT_* required: any record kind or entity class passes.
inline constexpr int32_t kApiAnyKind = -1;

// What a drawing window must pass besides its handle: its validity word, and for most exports
// also its view window, which the host may have destroyed with its parent.
enum class ApiWndTest { Word, View };

// Reporting lookups.
ZvDbDrawing* apiCheckDrawing(ApiHandle hDrw);
ZvDbTableRecord* apiCheckRecord(ApiHandle hObject, int32_t recordKind = kApiAnyKind);
ZvDbEntity* apiCheckEntity(ApiHandle hEnt, int32_t entityType = kApiAnyKind);
ZvWindow* apiCheckWindow(ApiHandle hZvWnd, ApiWndTest test = ApiWndTest::View);

// Whether the drawing must keep its blocks and entities as they are now: one of its events is
// being delivered (its raiser still works on it), or a drawing window showing it is busy (a command,
// menu, message box or dialog of the window is open, and what it holds by identifier must still be
// there when it returns; the error code is then CAD_ERR_BUSY). Deleting the drawing, replacing it
// by a load and clearing or purging its blocks are refused while it is.
bool apiDrawingInUse(const ZvDbDrawing& drawing);

// Quiet lookups, for the property dispatch and the exports bound to one entity class.
ZvDbDrawing* apiFindDrawing(ApiHandle hDrw);
ZvDbTableRecord* apiFindRecord(ApiHandle hObject, int32_t recordKind = kApiAnyKind);
ZvDbEntity* apiFindEntity(ApiHandle hEnt, int32_t entityType = kApiAnyKind);
ZvWindow* apiFindWindow(ApiHandle hZvWnd, ApiWndTest test = ApiWndTest::View);
