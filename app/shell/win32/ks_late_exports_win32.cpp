// Exports looked up in Zorvik.dll's export table.
#include "app/shell/ks_late_exports.h"

#include <windows.h>

void* ksFindEngineExport(const char* name)
{
    const HMODULE engine = GetModuleHandleW(L"Zorvik.dll");
    return engine ? reinterpret_cast<void*>(GetProcAddress(engine, name)) : nullptr;
}

void ksAttachEngine() {}
