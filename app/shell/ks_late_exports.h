// Engine exports the program calls that the interface header does not declare yet (the property
// window's binding and the progress box). Each is looked up by name in the
// engine at first use; while the engine lacks one, the stand-in said beside it runs instead. Once
// the header declares them, the calls go straight to the exports and this file goes.
#pragma once

#include "include/zorvik.h"

#include <cstdint>
#include <string_view>

// zvWndSetProps: binds the property window to the drawing window. Stand-in: nothing, 0.
int32_t ksWndSetProps(ZVHANDLE hZvWnd, ZVHANDLE hPropWnd);
// The engine's single progress box. Stand-ins: nothing.
void ksProgressCreate(uintptr_t owner, int32_t width, int32_t height, std::u16string_view title);
void ksProgressSetText(std::u16string_view text);
void ksProgressStart(int32_t low, int32_t high);
void ksProgressInc();
void ksProgressDelete();

// The export of that name, or null (platform part: the DLL's export table on Windows, the linked
// engine natively).
void* ksFindEngineExport(const char* name);

// Makes the engine ready for use as loading Zorvik.dll does (its entity and command classes
// known, its folder set); once. On Windows the DLL's loader has done it.
void ksAttachEngine();
