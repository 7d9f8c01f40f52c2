// The event records, the events switch and return code, the firing guard and the language
// table's hook for the ADDSTR event.
#include "engine/database/db_event.h"

#include "engine/base/yqlang.h"

#include <algorithm>

namespace {
// The event ids that have a record, in ascending order.
constexpr std::array<int32_t, kEventRecordCount> kEventIds{
    101, 102, 103, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
    117, 118, 119, 120, 121, 131, 132, 133, 134, 135, 136, 137, 138, 139, 151,
    152, 153, 154, 155, 161, 162, 163, 164, 165, 166, 167, 171, 212, 303};

// The guard is made for every added string; without a procedure, or with events off, Fire does
// nothing.
void RaiseAddStr()
{
    ZvEventFiring firing(kEventAddStr);
    firing.Fire();
}
} // namespace

ZvEventRec::ZvEventRec(int32_t eventKind)
    : kind(eventKind)
{
}

void ZvEventRec::Clear()
{
    payload.drawing = payload.block = payload.entity = payload.command = payload.deviceContext = 0;
    payload.mode = 0;
    payload.ints.fill(0);
    payload.reals.fill(0.0);
    payload.oldId = payload.newId = 0;
}

bool ZvEventRec::FireInternal()
{
    DbEventState& state = dbEventState();
    state.returnCode = 0;
    // Raised before the call, because the host may cause another firing from inside its procedure,
    // and the guard of that one reads both depths to decide what to save.
    ++depth;
    ++state.firingDepth;
    // Pushed even when 0, to keep both lists in step with the firings. Nested firings push and pop
    // in pairs, so the pops below take off this firing's own entries.
    state.deliveringDrawings.push_back(payload.drawing);
    state.deliveringWindows.push_back(payload.window);
    proc(Handle());
    state.deliveringWindows.pop_back();
    state.deliveringDrawings.pop_back();
    --state.firingDepth;
    --depth;
    return state.returnCode != 0;
}

bool ZvEventRec::WillFire() const
{
    return proc != nullptr && dbEventState().enabled;
}

void ZvEventRec::SetProc(ZvEventProc procedure, int32_t param1, int32_t param2)
{
    proc = procedure;
    appParam1 = param1;
    appParam2 = param2;
}

DbEventState::DbEventState()
{
    // Record i belongs to id i of the table; dbGetEventRecord relies on this shared index.
    for (size_t i = 0; i < kEventIds.size(); ++i)
        records[i] = std::make_unique<ZvEventRec>(kEventIds[i]);
    // Only the function's address is stored. Calling it here would enter dbEventState while its
    // static is still being constructed.
    langState().addStrHook = RaiseAddStr;
}

DbEventState& dbEventState()
{
    static DbEventState state;
    return state;
}

ZvEventRec* dbGetEventRecord(int32_t eventId)
{
    // The binary search needs the ids ascending. 103 is found at index 2; 104 has no record, so
    // the search stops at 105 and the comparison below gives null.
    const auto found = std::lower_bound(kEventIds.begin(), kEventIds.end(), eventId);
    if (found == kEventIds.end() || *found != eventId)
        return nullptr;
    return dbEventState().records[static_cast<size_t>(found - kEventIds.begin())].get();
}

ZvEventRec* dbEventRecordFromHandle(ApiHandle handle)
{
    auto* rec = apiHandleGet<ZvEventRec>(handle);
    return rec && rec->IsValid() ? rec : nullptr;
}

bool dbDrawingInDelivery(ApiHandle drawing)
{
    const std::vector<ApiHandle>& delivering = dbEventState().deliveringDrawings;
    // 0 stands for no drawing and may be in the list, so it must not count as a match.
    return drawing != 0 && std::find(delivering.begin(), delivering.end(), drawing) != delivering.end();
}

bool dbWindowInDelivery(ApiHandle window)
{
    const std::vector<ApiHandle>& delivering = dbEventState().deliveringWindows;
    return window != 0 && std::find(delivering.begin(), delivering.end(), window) != delivering.end();
}

bool dbEventsEnable(bool on)
{
    DbEventState& state = dbEventState();
    const bool previous = state.enabled;
    state.enabled = on;
    return previous;
}

int32_t dbEventReturnCode(int32_t code)
{
    dbEventState().returnCode = code;
    return code;
}

ZvEventFiring::ZvEventFiring(int32_t eventId) : rec(dbGetEventRecord(eventId))
{
    DbEventState& state = dbEventState();
    // Saved before it is known whether this record fires, since the next line clears the code even
    // for a guard that stays inactive.
    if (state.firingDepth > 0)
        outerReturnCode = state.returnCode;
    state.returnCode = 0;
    if (!rec || !rec->WillFire())
        return;
    active = true;
    // Only a firing of the same kind shares this record; other kinds fill payloads of their own.
    if (rec->depth > 0)
        outer = rec->payload;
    rec->Clear();
    // Set after Clear, which leaves the window of the previous firing in place.
    rec->payload.window = state.focusWindow;
}

ZvEventFiring::~ZvEventFiring()
{
    // Set only when the record exists and was already firing, so rec is not null here.
    if (outer)
        rec->payload = std::move(*outer);
    if (outerReturnCode)
        dbEventState().returnCode = *outerReturnCode;
}

int32_t ZvEventFiring::Fire()
{
    if (!active)
        return 0;
    rec->FireInternal();
    // Read from the shared state, so the caller gets the code itself and not just whether one was
    // set.
    return dbEventState().returnCode;
}
