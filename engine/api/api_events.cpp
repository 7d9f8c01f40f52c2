// The event exports and the fields of the event records as properties 12001 to 12042.
#include "engine/api/api_guard.h"
#include "engine/api/api_props.h"
#include "engine/database/db_event.h"
#include "engine/runtime/api_state.h"

#include <optional>
#include <string>

namespace {

// Connects a host to the event records: it registers a procedure for an event, switches events on
// or off, and moves single record fields by property id. zvEventSetProc returns the record's
// handle, and apiEventProp turns such a handle back into its record. Values travel through the
// shared registers in apiState(), so a caller loads the matching register before a put and reads
// it after a get. A false result means that the record, the id or, for a put, the value type did
// not fit.
constexpr int32_t kEventPropType = 12001;
constexpr int32_t kEventPropAppParam1 = 12002;
constexpr int32_t kEventPropAppParam2 = 12003;
constexpr int32_t kEventPropWnd = 12004;
constexpr int32_t kEventPropDrw = 12005;
constexpr int32_t kEventPropBlock = 12006;
constexpr int32_t kEventPropEnt = 12007;
constexpr int32_t kEventPropCmd = 12008;
constexpr int32_t kEventPropHdc = 12009;
constexpr int32_t kEventPropMode = 12010;
constexpr int32_t kEventPropInt1 = 12021;
constexpr int32_t kEventPropFloat1 = 12031;
constexpr int32_t kEventPropStr1 = 12041;
constexpr int32_t kEventPropStr2 = 12042;

// The index of INTn or FLOATn from the first id, or none.
std::optional<size_t> ValueIndex(int32_t id, int32_t first)
{
    // The upper bound is exclusive, which keeps the result a valid subscript of the payload
    // arrays: with first 12021, id 12021 gives 0 and 12023 gives 2.
    if (id < first || id >= first + static_cast<int32_t>(kEventValues))
        return std::nullopt;
    return static_cast<size_t>(id - first);
}

void SetInteger(int32_t value)
{
    ApiValueRegisters& r = apiState().apiValueRegisters;
    r.integer = value;
    // An integer field can be read as a real too, so both registers must change together or the
    // real one would still hold an earlier value.
    r.real = value;
}

// Handle-valued fields also answer as integers, so hosts that read them with zvPropGetInt see them.
void SetHandle(ApiHandle value)
{
    ApiValueRegisters& r = apiState().apiValueRegisters;
    r.handle = value;
    // The narrowing keeps 32 bits at most; the handle register holds the whole value.
    r.integer = static_cast<int32_t>(value);
}

bool GetField(const ZvEventRec& rec, int32_t id)
{
    const ZvEventPayload& p = rec.payload;
    switch (id) {
    case kEventPropType: SetInteger(rec.Kind()); return true;
    case kEventPropAppParam1: SetInteger(rec.AppParam1()); return true;
    case kEventPropAppParam2: SetHandle(static_cast<ApiHandle>(rec.AppParam2())); return true;
    case kEventPropWnd: SetHandle(p.window); return true;
    case kEventPropDrw: SetHandle(p.drawing); return true;
    case kEventPropBlock: SetHandle(p.block); return true;
    case kEventPropEnt: SetHandle(p.entity); return true;
    case kEventPropCmd: SetHandle(p.command); return true;
    case kEventPropHdc: SetHandle(p.deviceContext); return true;
    case kEventPropMode: SetInteger(p.mode); return true;
    // An absent string is answered as empty text and still counts as found.
    case kEventPropStr1: apiSetResultText(p.str1.value_or(std::u16string())); return true;
    case kEventPropStr2: apiSetResultText(p.str2.value_or(std::u16string())); return true;
    default: break;
    }
    if (const auto i = ValueIndex(id, kEventPropInt1)) {
        SetInteger(p.ints[*i]);
        return true;
    }
    if (const auto i = ValueIndex(id, kEventPropFloat1)) {
        ApiValueRegisters& r = apiState().apiValueRegisters;
        // Unlike SetInteger, this fills the real register alone; the integer one keeps what it
        // held before.
        r.real = p.reals[*i];
        return true;
    }
    return false;
}

// Only the integer and real payload can be written, each from its own register type.
bool PutField(ZvEventRec& rec, int32_t id, int32_t valueType)
{
    const ApiValueRegisters& r = apiState().apiValueRegisters;
    // Id and type must both match. Id 12022 with kApiTypeReal passes both tests by, leaves the
    // record unchanged and returns false.
    if (const auto i = ValueIndex(id, kEventPropInt1); i && valueType == kApiTypeInt) {
        rec.payload.ints[*i] = r.integer;
        return true;
    }
    if (const auto i = ValueIndex(id, kEventPropFloat1); i && valueType == kApiTypeReal) {
        rec.payload.reals[*i] = r.real;
        return true;
    }
    return false;
}

} // namespace

bool apiEventProp(ApiHandle handle, int32_t id, int32_t valueType, bool put)
{
    ZvEventRec* rec = dbEventRecordFromHandle(handle);
    if (!rec)
        return false;
    return put ? PutField(*rec, id, valueType) : GetField(*rec, id);
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvEventSetProc(int32_t iEvent, ZVEVENTPROC pProc, int32_t AppPrm1,
                                                ZVHANDLE AppPrm2)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvEventRec* rec = dbGetEventRecord(iEvent);
        // An event number without a record gives the zero handle, and no procedure is set.
        if (!rec)
            return ZVHANDLE{0};
        rec->SetProc(reinterpret_cast<ZvEventProc>(pProc), AppPrm1, static_cast<int32_t>(AppPrm2));
        return rec->Handle();
    });
}

extern "C" ZVAPI int32_t ZVCALL zvEventsEnable(int32_t b)
{
    return apiGuard(0, [&] { return dbEventsEnable(b != 0) ? 1 : 0; });
}

extern "C" ZVAPI int32_t ZVCALL zvEventReturnCode(int32_t Code)
{
    return apiGuard(0, [&] { return dbEventReturnCode(Code); });
}
