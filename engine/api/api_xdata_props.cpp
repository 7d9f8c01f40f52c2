// The extended-data cursor as properties 10901 to 10907: one value at the cursor of the buffer in
// use, read or written, and the cursor moved past it. Every move is checked against the buffer's
// size; a value that does not fit fails and leaves the cursor.
#include "engine/api/api_props.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kXDataBool = 10901;
constexpr int32_t kXDataInt = 10902;
constexpr int32_t kXDataFloat = 10903;
constexpr int32_t kXDataStr = 10907;

// The bytes [cursor, cursor + n) when they lie inside the buffer, else null.
uint8_t* At(size_t n)
{
    ApiState& s = apiState();
    if (!s.xdataBuffer || s.xdataCursor > s.xdataSize || n > s.xdataSize - s.xdataCursor)
        return nullptr;
    return s.xdataBuffer + s.xdataCursor;
}

bool ReadStr()
{
    const uint8_t* head = At(2);
    if (!head)
        return false;
    const size_t count = size_t{head[0]} | size_t{head[1]} << 8;
    ApiState& s = apiState();
    s.xdataCursor += 2;
    const uint8_t* units = At(2 * count);
    if (!units) {
        s.xdataCursor -= 2;
        return false;
    }
    // The stored count includes the terminator; the text stops at the first zero unit and is cut
    // to what the result buffer holds, while the cursor moves by the stored length.
    std::u16string text;
    const size_t keep = std::min(count, kApiResultBufferUnits - 1);
    text.reserve(keep);
    for (size_t i = 0; i < keep; ++i) {
        const char16_t unit = static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8);
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    apiSetResultText(text);
    s.xdataCursor += 2 * count;
    return true;
}

bool WriteStr()
{
    const std::u16string_view text = apiResultText();
    const size_t count = text.size() + 1;
    if (count > UINT16_MAX)
        return false;
    uint8_t* out = At(2 + 2 * count);
    if (!out)
        return false;
    out[0] = static_cast<uint8_t>(count);
    out[1] = static_cast<uint8_t>(count >> 8);
    for (size_t i = 0; i < count; ++i) {
        const char16_t unit = i < text.size() ? text[i] : u'\0';
        out[2 + 2 * i] = static_cast<uint8_t>(unit);
        out[3 + 2 * i] = static_cast<uint8_t>(unit >> 8);
    }
    apiState().xdataCursor += 2 + 2 * count;
    return true;
}

template <class T> bool Move(T& value, bool put)
{
    uint8_t* at = At(sizeof(T));
    if (!at)
        return false;
    if (put)
        std::memcpy(at, &value, sizeof(T));
    else
        std::memcpy(&value, at, sizeof(T));
    apiState().xdataCursor += sizeof(T);
    return true;
}

} // namespace

// The handle is not used. Values are stored little-endian, as the engine's machines are.
bool apiXDataProp(ApiHandle, int32_t id, int32_t, bool put)
{
    ApiValueRegisters& r = apiState().apiValueRegisters;
    switch (id) {
    case kXDataBool: {
        uint8_t byte = r.boolean ? 1 : 0;
        if (!Move(byte, put))
            return false;
        if (!put) {
            r.boolean = byte != 0;
            r.integer = r.boolean ? 1 : 0;
        }
        return true;
    }
    case kXDataInt: {
        int32_t value = r.integer;
        if (!Move(value, put))
            return false;
        if (!put) {
            r.integer = value;
            r.real = value;
        }
        return true;
    }
    case kXDataFloat: {
        double value = r.real;
        if (!Move(value, put))
            return false;
        if (!put)
            r.real = value;
        return true;
    }
    case kXDataStr: return put ? WriteStr() : ReadStr();
    default: return false;
    }
}
