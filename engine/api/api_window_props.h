// The window properties as data: one entry per identifier that the handler answers, each with its
// reader and, unless the identifier is read only, its writer. The helpers fill and take the value
// registers the way every entry does.
#pragma once

#include "engine/runtime/api_state.h"
#include "engine/window/wnd_window.h"

#include <cmath>
#include <cstdint>
#include <span>

// Fills the registers for a read of the given value type.
using ApiWndGet = void (*)(ZvWindow& window, int32_t valueType);
// Takes the value from the register of the type; false refuses it and keeps the old value.
using ApiWndPut = bool (*)(ZvWindow& window, int32_t valueType);

struct ApiWndProp {
    int32_t id;
    ApiWndGet get;
    ApiWndPut put; // null: read only
};

inline constexpr int32_t kApiWndPropFirst = 301;
inline constexpr int32_t kApiWndPropLast = 499;

// The entries of the three groups: view and display, drawing aids, engine-wide values.
std::span<const ApiWndProp> apiWndViewProps();
std::span<const ApiWndProp> apiWndAidProps();
std::span<const ApiWndProp> apiWndSharedProps();

inline void apiWndOutReal(double value)
{
    apiRegisters().real = value;
}

inline void apiWndOutInt(int32_t value)
{
    apiRegisters().integer = value;
}

inline void apiWndOutColour(uint32_t colour)
{
    apiRegisters().integer = static_cast<int32_t>(colour);
}

inline void apiWndOutHandle(ApiHandle handle)
{
    apiRegisters().handle = handle;
}

// A boolean is written as a boolean or an integer: non-zero is true.
inline bool apiWndTakeBool(int32_t valueType, bool& value)
{
    if (!apiIsIntType(valueType))
        return false;
    value = apiRegisters().integer != 0;
    return true;
}

inline bool apiWndTakeInt(int32_t valueType, int32_t& value)
{
    if (!apiIsIntType(valueType))
        return false;
    value = apiRegisters().integer;
    return true;
}

inline bool apiWndTakeColour(int32_t valueType, uint32_t& colour)
{
    int32_t value = 0;
    if (!apiWndTakeInt(valueType, value))
        return false;
    colour = static_cast<uint32_t>(value);
    return true;
}

// Only a real that is a number: infinities and NaN are refused like values out of range.
inline bool apiWndTakeReal(int32_t valueType, double& value)
{
    if (valueType != kApiTypeReal || !std::isfinite(apiRegisters().real))
        return false;
    value = apiRegisters().real;
    return true;
}

// A field reached from the window through a path of members.
template <auto... Path> auto& apiWndField(ZvWindow& window)
{
    return (window .* ... .* Path);
}

// The entries of plain fields: a boolean switch, a colour, an integer, a real; read only or
// written as they come.
template <auto... Path> constexpr ApiWndProp apiWndBool(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(apiWndField<Path...>(w)); },
            [](ZvWindow& w, int32_t type) {
                bool value = false;
                if (!apiWndTakeBool(type, value))
                    return false;
                apiWndField<Path...>(w) = value;
                return true;
            }};
}

template <auto... Path> constexpr ApiWndProp apiWndColour(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiWndOutColour(apiWndField<Path...>(w)); },
            [](ZvWindow& w, int32_t type) { return apiWndTakeColour(type, apiWndField<Path...>(w)); }};
}

template <auto... Path> constexpr ApiWndProp apiWndIntRead(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiWndOutInt(static_cast<int32_t>(apiWndField<Path...>(w))); }, nullptr};
}

template <auto... Path> constexpr ApiWndProp apiWndRealRead(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiWndOutReal(apiWndField<Path...>(w)); }, nullptr};
}

// The writers of settings kept behind the window's operations: the value taken is handed to the
// operation.
template <auto Set> bool apiWndPutColour(ZvWindow& window, int32_t valueType)
{
    uint32_t colour = 0;
    if (!apiWndTakeColour(valueType, colour))
        return false;
    (window.*Set)(colour);
    return true;
}

template <auto Set> bool apiWndPutBool(ZvWindow& window, int32_t valueType)
{
    bool value = false;
    if (!apiWndTakeBool(valueType, value))
        return false;
    (window.*Set)(value);
    return true;
}

// Their entries: read through the first operation, written through the second.
template <auto Get, auto Set> constexpr ApiWndProp apiWndColourOp(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiWndOutColour((w.*Get)()); }, &apiWndPutColour<Set>};
}

template <auto Get, auto Set> constexpr ApiWndProp apiWndBoolOp(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiSetBoolRegisters((w.*Get)()); }, &apiWndPutBool<Set>};
}
