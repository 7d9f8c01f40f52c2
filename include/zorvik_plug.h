/* Zorvik CAD engine: what a file plug-in exports. A plug-in is a library in the engine's folder
   whose file name begins with "Plugin_" and whose string resource 11 is "ZORVIK_PLUGIN". Texts a
   plug-in hands to the engine are 8-bit system code-page texts, zero-terminated inside the
   buffer the engine gives. */
#ifndef ZORVIK_PLUG_H
#define ZORVIK_PLUG_H

#include "include/zorvik.h"

/* Interface kinds (ZvPlug_GetIType) are the CAD_PLUG_ numbers of zorvik.h; other kinds are ignored. */

/* The string resource that marks a plug-in, and its number. */
#define ZV_PLUG_MARKER "ZORVIK_PLUGIN"
#define ZV_PLUG_MARKER_ID 11

/* The sizes of the buffers the engine hands over, in bytes (at least these). */
#define ZV_PLUG_NAME_SIZE 64
#define ZV_PLUG_DESCR_SIZE 256
#define ZV_PLUG_AUTHOR_SIZE 64
#define ZV_PLUG_EXT_SIZE 16
#define ZV_PLUG_FILTER_SIZE 64
#define ZV_PLUG_ERRTEXT_SIZE 320
/* The preview block of ZvPlug_GetPreview, in bytes. */
#define ZV_PLUG_PREVIEW_SIZE 512000
/* The option text buffer of ZvPlug_GetOption, in UTF-16 units. */
#define ZV_PLUG_OPTION_UNITS 8192

/* Modes of the progress procedure a plug-in may call: the range of steps, one step. */
#define ZV_PLUG_PROGRESS_RANGE 2
#define ZV_PLUG_PROGRESS_STEP 3

/* The progress procedure handed to import and export: mode, value, the drawing's handle. */
typedef int32_t(ZVCALL* ZvPlugProgressProc)(int32_t mode, int32_t value, ZVHANDLE hDrw);

typedef int32_t(ZVCALL* ZvPlug_CountIfacesFn)(void);
typedef int32_t(ZVCALL* ZvPlug_GetITypeFn)(int32_t iface);
typedef void(ZVCALL* ZvPlug_GetINameFn)(int32_t iface, char* name, char* description, char* author);
typedef void(ZVCALL* ZvPlug_GetFileExtFn)(int32_t iface, char* extensions, char* filter);
typedef void(ZVCALL* ZvPlug_LoadOptionsFn)(const ZVCHAR* configFolder);
/* parent: the parent window, pointer-sized. */
typedef void(ZVCALL* ZvPlug_DlgOptionsFn)(int32_t iface, void* parent, int32_t saveAllowed);
typedef void(ZVCALL* ZvPlug_GetOptionFn)(int32_t key, ZVCHAR* text);
typedef int32_t(ZVCALL* ZvPlug_SetOptionFn)(int32_t key, const ZVCHAR* value, int32_t save);
/* block: the preview memory, pointer-sized; returns the bytes written, 0 for none. */
typedef int32_t(ZVCALL* ZvPlug_GetPreviewFn)(const ZVCHAR* fileName, void* block, int32_t size);
/* errorText: why a failed import (0) failed; after one that succeeded (1), a note on what the
   file holds that was not imported, which the engine shows the user, or nothing (an empty text). */
typedef int32_t(ZVCALL* ZvPlug_ImportFn)(int32_t iface, ZVHANDLE hDrw, const ZVCHAR* fileName,
                                         ZvPlugProgressProc progress, char* errorText);
typedef int32_t(ZVCALL* ZvPlug_ExportFn)(int32_t iface, ZVHANDLE hDrw, const ZVCHAR* fileName,
                                         const void* preview, int32_t previewSize,
                                         ZvPlugProgressProc progress, char* errorText);

#endif
