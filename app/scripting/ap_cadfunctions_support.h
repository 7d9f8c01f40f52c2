// What the generated wrappers of "CADFunctions" use: the row of a declaration, the conversions of
// script values into an export's arguments and of its text result into a script value.
#pragma once

#include "include/zorvik.h"
#include "platform/scripter/scerror.h"
#include "platform/scripter/scheld.h"
#include "platform/scripter/sclibrary.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TapFunctionRow {
    std::u16string_view name;
    int32_t argCount;  // -1: the engine lacks the export
    TatTypeKind kind;
    std::u16string_view hints;
    void (*wrapper)(TatVirtualMachine&);
};

// The forwarded functions in their order, made by the build.
extern const TapFunctionRow kApCadFunctionRows[];
extern const size_t kApCadFunctionRowCount;

// What one host object a script makes (a drawing, a window, a paint buffer) counts against the
// run's memory bound: about what an empty drawing takes.
inline constexpr int64_t kApHostObjectBytes = 64 * 1024;
// The handle of a host object a call made, charged to the running script when it is one.
inline TScValue apNewHostObject(int32_t handle)
{
    if (handle != 0)
        ScChargeHeld(kApHostObjectBytes);
    return TScValue::Int(handle);
}

// An engine handle: the script's 32-bit integer, bit for bit.
inline ZVHANDLE apScriptHandle(const TScValue& v) { return static_cast<ZVHANDLE>(v.ToInteger()); }

// A handle of the system (a window, a device context, a module), widened with its sign as the
// system widens 32-bit handles.
inline uintptr_t apScriptSystemHandle(const TScValue& v)
{
    return static_cast<uintptr_t>(static_cast<intptr_t>(v.ToInteger()));
}

// A text argument: a zero-terminated UTF-16 copy that lives for the call (a zero inside the text
// ends it for the engine; an empty text is an empty string, never a null pointer).
class TapScriptText {
public:
    explicit TapScriptText(const TScValue& v);
    const ZVCHAR* Get() const { return units.data(); }

private:
    std::vector<ZVCHAR> units;
};

// A memory block the engine reads: the bytes of the script's text (the low byte of each
// character), and a size that is the script's size argument cut to those bytes. No address a
// script hands in reaches the engine.
class TapScriptBytes {
public:
    TapScriptBytes(const TScValue& data, const TScValue& size);
    const void* Data() const { return bytes.data(); }
    intptr_t Size() const { return size; }

private:
    std::vector<uint8_t> bytes;
    intptr_t size = 0;
};

// A memory block the engine writes: made here with the size the script asks for (at most
// kApScriptBufferMax bytes) and dropped after the call; the script's address argument is ignored.
inline constexpr intptr_t kApScriptBufferMax = intptr_t{64} << 20;
class TapScriptBuffer {
public:
    TapScriptBuffer(const TScValue& address, const TScValue& size);
    void* Data() { return bytes.empty() ? nullptr : bytes.data(); }
    intptr_t Size() const { return static_cast<intptr_t>(bytes.size()); }

private:
    std::vector<uint8_t> bytes;
};

// A text the engine returns (in its shared result buffer), copied at once; null gives "".
TScValue apScriptTextResult(const ZVCHAR* text);

// A function whose export this engine lacks.
[[noreturn]] void apScriptNotAvailable(std::u16string_view name);
template <size_t Row>
void apNotAvailable(TatVirtualMachine&)
{
    apScriptNotAvailable(kApCadFunctionRows[Row].name);
}
