// The typed property exports: each read clears the registers and routes; each write loads its
// register and routes. Property exports never touch the global error code.
#include "engine/api/api_guard.h"
#include "engine/api/api_props.h"
#include "engine/api/api_text.h"
#include "engine/runtime/api_state.h"

namespace {

constexpr int32_t kPropGlobalStr = 24; // CAD_PROP_G_STR: the scratch text on handle 0

// This text bypasses the routing: reads skip both the clearing and the dispatch, so a host gets
// back what is in the result buffer.
bool IsScratchText(ZVHANDLE hObject, int32_t idProp)
{
    return hObject == 0 && idProp == kPropGlobalStr;
}

// The registers are shared by all property calls, so a value lasts only until a later call clears
// or loads them.
ApiValueRegisters& Registers()
{
    return apiState().apiValueRegisters;
}

// Clearing first matters because most getters ignore the result and return their register: a
// refused read must not show the value of an earlier call.
bool Read(ZVHANDLE hObject, int32_t idProp, int32_t valueType)
{
    apiClearValueRegisters();
    return apiDispatchProp(hObject, idProp, valueType, false);
}

} // namespace

// A refused read and a stored false both give 0; the host cannot tell them apart here.
extern "C" ZVAPI int32_t ZVCALL zvPropGetBool(ZVHANDLE hObject, int32_t idProp)
{
    return apiGuard(0, [&] {
        Read(hObject, idProp, kApiTypeBool);
        return Registers().boolean ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPropGetInt(ZVHANDLE hObject, int32_t idProp)
{
    return apiGuard(0, [&] {
        Read(hObject, idProp, kApiTypeInt);
        return Registers().integer;
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPropGetHandle(ZVHANDLE hObject, int32_t idProp)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        Read(hObject, idProp, kApiTypeHandle);
        return Registers().handle;
    });
}

// Routed with the handle type, as its write is; only the register that is read differs.
extern "C" ZVAPI int64_t ZVCALL zvPropGetInt64(ZVHANDLE hObject, int32_t idProp)
{
    return apiGuard(int64_t{0}, [&] {
        Read(hObject, idProp, kApiTypeHandle);
        return Registers().integer64;
    });
}

extern "C" ZVAPI double ZVCALL zvPropGetFloat(ZVHANDLE hObject, int32_t idProp)
{
    return apiGuard(0.0, [&] {
        Read(hObject, idProp, kApiTypeReal);
        return Registers().real;
    });
}

// The pointer leads into the shared result buffer, so the host must copy the text before another
// call overwrites it. A refused read still returns the buffer, not null.
extern "C" ZVAPI const ZVCHAR* ZVCALL zvPropGetStr(ZVHANDLE hObject, int32_t idProp)
{
    return apiGuard<const ZVCHAR*>(nullptr, [&] {
        if (!IsScratchText(hObject, idProp))
            Read(hObject, idProp, kApiTypeText);
        return apiOut(apiState().apiResultBuffer.data());
    });
}

// Returns the length and leaves the text in the result buffer, where zvPropGetChar picks it up one
// character at a time. 0 stands for an empty text as well as for a refusal.
extern "C" ZVAPI int32_t ZVCALL zvPropGetStr2(ZVHANDLE hObject, int32_t idProp)
{
    return apiGuard(0, [&] {
        if (!IsScratchText(hObject, idProp) && !Read(hObject, idProp, kApiTypeText))
            return 0;
        return static_cast<int32_t>(apiResultText().size());
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPropGetChar(int32_t iChar)
{
    return apiGuard(0, [&] {
        // The limit is the size of the buffer and not the length of the text, so a host takes its
        // last index from zvPropGetStr2: a length of 5 means indices 0 to 4.
        const auto& buffer = apiState().apiResultBuffer;
        if (iChar < 0 || static_cast<size_t>(iChar) >= buffer.size())
            return 0;
        return static_cast<int32_t>(buffer[static_cast<size_t>(iChar)]);
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPropPutBool(ZVHANDLE hObject, int32_t idProp, int32_t bValue)
{
    return apiGuard(0, [&] {
        Registers().boolean = bValue != 0;
        // The integer register is loaded too, because a handler may read a switch from there, as
        // the property windows do. A value of 5 is stored as 1.
        Registers().integer = bValue != 0 ? 1 : 0;
        return apiDispatchProp(hObject, idProp, kApiTypeBool, true) ? 1 : 0;
    });
}

// Unlike a read, a write does not clear the other registers, so a handler has to go by valueType
// and not look for whichever register is filled.
extern "C" ZVAPI int32_t ZVCALL zvPropPutInt(ZVHANDLE hObject, int32_t idProp, int32_t Value)
{
    return apiGuard(0, [&] {
        Registers().integer = Value;
        return apiDispatchProp(hObject, idProp, kApiTypeInt, true) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPropPutHandle(ZVHANDLE hObject, int32_t idProp, ZVHANDLE hValue)
{
    return apiGuard(0, [&] {
        Registers().handle = hValue;
        return apiDispatchProp(hObject, idProp, kApiTypeHandle, true) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPropPutInt64(ZVHANDLE hObject, int32_t idProp, int64_t Value)
{
    return apiGuard(0, [&] {
        Registers().integer64 = Value;
        return apiDispatchProp(hObject, idProp, kApiTypeHandle, true) ? 1 : 0;
    });
}

// NaN and infinity are passed on unchanged; refusing them is up to the handler.
extern "C" ZVAPI int32_t ZVCALL zvPropPutFloat(ZVHANDLE hObject, int32_t idProp, double Value)
{
    return apiGuard(0, [&] {
        Registers().real = Value;
        return apiDispatchProp(hObject, idProp, kApiTypeReal, true) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPropPutStr(ZVHANDLE hObject, int32_t idProp, const ZVCHAR* szValue)
{
    return apiGuard(0, [&] {
        // Loaded before the scratch test because for the scratch text this is the whole write. In
        // either case it replaces the text of the last read.
        apiSetResultText(apiText(szValue));
        if (IsScratchText(hObject, idProp))
            return 1;
        return apiDispatchProp(hObject, idProp, kApiTypeText, true) ? 1 : 0;
    });
}
