// The plug-in interface of Tarnix: one interface, the SVG import, described to the engine's
// plug-in host, and the eleven ZvPlug_ exports (zorvik_plug.h) that the host calls.
#pragma once

#include "include/zorvik_plug.h"

#include <string_view>

inline constexpr std::string_view kTarnixName = "Read SVG file";
inline constexpr std::string_view kTarnixDescription = "Allows to read a file of SVG format";
inline constexpr std::string_view kTarnixAuthor = "Zorvik team";
inline constexpr std::string_view kTarnixExtensions = "svg";
inline constexpr std::string_view kTarnixFilter = "Scalable Vector Graphics file (*.svg)|*.svg|";
// File names longer than this (UTF-16 units) are refused.
inline constexpr size_t kTarnixFileNameMax = 32767;

// Copies text into a buffer of size bytes, cut to size - 1 bytes and always terminated.
void tarnixPutText(char* buffer, size_t size, std::string_view text);

#ifdef __cplusplus
extern "C" {
#endif
int32_t ZVCALL ZvPlug_CountIfaces(void);
int32_t ZVCALL ZvPlug_GetIType(int32_t iface);
void ZVCALL ZvPlug_GetIName(int32_t iface, char* name, char* description, char* author);
void ZVCALL ZvPlug_GetFileExt(int32_t iface, char* extensions, char* filter);
int32_t ZVCALL ZvPlug_GetPreview(const ZVCHAR* fileName, void* block, int32_t size);
int32_t ZVCALL ZvPlug_Import(int32_t iface, ZVHANDLE hDrw, const ZVCHAR* fileName, ZvPlugProgressProc progress,
                             char* errorText);
int32_t ZVCALL ZvPlug_Export(int32_t iface, ZVHANDLE hDrw, const ZVCHAR* fileName, const void* preview,
                             int32_t previewSize, ZvPlugProgressProc progress, char* errorText);
void ZVCALL ZvPlug_LoadOptions(const ZVCHAR* configFolder);
void ZVCALL ZvPlug_DlgOptions(int32_t iface, void* parent, int32_t saveAllowed);
void ZVCALL ZvPlug_GetOption(int32_t key, ZVCHAR* text);
int32_t ZVCALL ZvPlug_SetOption(int32_t key, const ZVCHAR* value, int32_t save);
#ifdef __cplusplus
}
#endif
