// libFuzzer target of the global properties: a host writes any value of any type to any
// identifier with handle 0 and reads it back. No step may crash, a refused write keeps the value,
// and every number stays within its row's rule.
//
// Input: steps of 12 bytes: the identifier (two bytes, little-endian, up to 6000), the value type
// and the write flag (third byte: bit 7 writes, the rest picks boolean, integer, handle, real or
// text), then 8 bytes of value and one byte that picks the text.
#include "engine/api/api_global_props.h"
#include "engine/api/api_props.h"
#include "engine/runtime/api_state.h"
#include "include/zorvik.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t kGlobalFuzzStep = 12;
constexpr int32_t kGlobalFuzzIds = 6001;

struct GlobalFuzzValue {
    ApiValueRegisters registers;
    std::u16string text;
};

// A text read answers with the buffer (the scratch text's read leaves it as it is); the other
// reads with the registers.
GlobalFuzzValue GlobalFuzzRead(int32_t id, int32_t type)
{
    if (type == kApiTypeText) {
        zvPropGetStr(0, id);
    } else {
        apiClearValueRegisters();
        apiDispatchProp(0, id, type, false);
    }
    return {apiRegisters(), std::u16string(apiResultText())};
}

bool GlobalFuzzSame(const GlobalFuzzValue& a, const GlobalFuzzValue& b, int32_t type)
{
    if (type == kApiTypeText)
        return a.text == b.text;
    return a.registers.boolean == b.registers.boolean && a.registers.integer == b.registers.integer &&
           a.registers.handle == b.registers.handle &&
           std::memcmp(&a.registers.real, &b.registers.real, sizeof(double)) == 0;
}

// Texts a host might give: names, folders, empty ones, long ones.
std::u16string GlobalFuzzText(uint8_t pick)
{
    static const char16_t* const kTexts[] = {u"", u".", u"..", u".\\x", u"..\\", u"a.ico", u"zvd", u"\U0001F600"};
    const std::u16string base = kTexts[pick % 8];
    return pick < 128 ? base : std::u16string(pick, u'q') + base;
}

bool GlobalFuzzInRule(const ApiGlobalProp& row)
{
    if (!row.place.Built() || row.access == ApiGpAccess::Write)
        return true;
    double value = 0.0;
    if (row.type == ApiGpType::Int)
        value = zvPropGetInt(0, row.id);
    else if (row.type == ApiGpType::Real)
        value = zvPropGetFloat(0, row.id);
    else
        return true;
    const ApiGpRule& r = row.rule;
    if (!std::isfinite(value) && row.type == ApiGpType::Real)
        return false;
    const bool aboveMin = r.minOpen ? value > r.min : value >= r.min;
    const bool belowMax = r.maxOpen ? value < r.max : value <= r.max;
    return aboveMin && belowMax;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int32_t kTypes[] = {kApiTypeBool, kApiTypeInt, kApiTypeHandle, kApiTypeReal, kApiTypeText};
    for (size_t at = 0; at + kGlobalFuzzStep <= size; at += kGlobalFuzzStep) {
        const uint8_t* step = data + at;
        const int32_t id = (step[0] | step[1] << 8) % kGlobalFuzzIds;
        const bool write = (step[2] & 0x80) != 0;
        const int32_t type = kTypes[(step[2] & 0x7F) % 5];
        if (!write) {
            GlobalFuzzRead(id, type);
            continue;
        }
        const GlobalFuzzValue before = GlobalFuzzRead(id, type);
        int32_t integer = 0;
        double real = 0.0;
        std::memcpy(&integer, step + 3, sizeof(integer));
        std::memcpy(&real, step + 3, sizeof(real));
        int32_t accepted = 0;
        switch (type) {
        case kApiTypeBool: accepted = zvPropPutBool(0, id, integer); break;
        case kApiTypeInt: accepted = zvPropPutInt(0, id, integer); break;
        case kApiTypeHandle: accepted = zvPropPutHandle(0, id, static_cast<ZVHANDLE>(integer)); break;
        case kApiTypeReal: accepted = zvPropPutFloat(0, id, real); break;
        default: {
            const std::u16string text = GlobalFuzzText(step[11]);
            accepted = zvPropPutStr(0, id, reinterpret_cast<const ZVCHAR*>(text.c_str()));
            break;
        }
        }
        if (!accepted && !GlobalFuzzSame(before, GlobalFuzzRead(id, type), type))
            std::abort();
        if (const ApiGlobalProp* row = apiFindGlobalProp(id); row && !GlobalFuzzInRule(*row))
            std::abort();
    }
    return 0;
}
