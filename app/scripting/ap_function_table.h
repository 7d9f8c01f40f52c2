// A script library's functions as one table: each row a name, its exact argument count, the
// declared result kind, the parameter hints and the wrapper; declared on the library's class in order.
#pragma once

#include "platform/scripter/sclibrary.h"

#include <span>
#include <string_view>

struct TApFunction {
    std::u16string_view name;
    int32_t argCount;
    TatTypeKind kind;
    std::u16string_view hints;
    void (*wrapper)(TatVirtualMachine&);
};

inline void apDefineFunctions(TatClass& c, std::span<const TApFunction> rows)
{
    for (const TApFunction& f : rows) c.DefineMethod(f.name, f.argCount, f.kind, {}, f.wrapper, false, f.hints);
}
