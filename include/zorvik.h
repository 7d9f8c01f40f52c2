/* Zorvik CAD engine: the exported C interface. */
#ifndef ZORVIK_H
#define ZORVIK_H

#include <stdint.h>

#ifdef _WIN32
#include <wchar.h>
typedef wchar_t ZVCHAR;
#define ZVCALL __stdcall
#ifdef ZORVIK_BUILD
#define ZVAPI __declspec(dllexport)
#else
#define ZVAPI __declspec(dllimport)
#endif
#else
typedef uint16_t ZVCHAR;
#define ZVCALL
#define ZVAPI
#endif

/* A handle is a 32-bit reference to one engine object; 0 means none. */
typedef uint32_t ZVHANDLE;

/* Error codes (zvGetErrorCode). */
#define CAD_ERR_OBJTYPE 1
#define CAD_ERR_NOTAG 2
#define CAD_ERR_USERCANCEL 3
#define CAD_ERR_FILENAME 4
#define CAD_ERR_FILELOAD 5
#define CAD_ERR_FILESAVE 6
#define CAD_ERR_UNRESBLOCKREF 7
#define CAD_ERR_UNRESVIEWREF 8
#define CAD_ERR_UNRESHATCH 9
/* An export failed inside the engine (out of memory, an internal fault); zvGetErrorStr says which. */
#define CAD_ERR_INTERNAL 10

/* Colour index numbers, and the flag that tells whether a number is an RGB value or an index. */
#define CAD_COLOR_BYBLOCK 0
#define CAD_COLOR_RED 1
#define CAD_COLOR_YELLOW 2
#define CAD_COLOR_GREEN 3
#define CAD_COLOR_CYAN 4
#define CAD_COLOR_BLUE 5
#define CAD_COLOR_MAGENTA 6
#define CAD_COLOR_FOREGROUND 7
#define CAD_COLOR_GRAY 8
#define CAD_COLOR_LTGRAY 9
#define CAD_COLOR_BYLAYER 256
#define CAD_COLOR_WIPEOUT 259
#define CAD_COLOR_RGB 0
#define CAD_COLOR_INDEX 1

/* Paper sizes of a page (CAD_PROP_PAPER_SIZE) and page orientations (CAD_PROP_PAPER_ORIENT). */
#define CAD_PAPER_CUSTOM 0
#define CAD_PAPER_USER 0
#define CAD_PAPER_A0 1
#define CAD_PAPER_A1 2
#define CAD_PAPER_A2 3
#define CAD_PAPER_A3 4
#define CAD_PAPER_A4 5
#define CAD_PAPER_A5 6
#define CAD_PAPER_A6 7
#define CAD_PAPER_B0 11
#define CAD_PAPER_B1 12
#define CAD_PAPER_B2 13
#define CAD_PAPER_B3 14
#define CAD_PAPER_B4 15
#define CAD_PAPER_B5 16
#define CAD_PAPER_B6 17
#define CAD_PAPER_C0 21
#define CAD_PAPER_C1 22
#define CAD_PAPER_C2 23
#define CAD_PAPER_C3 24
#define CAD_PAPER_C4 25
#define CAD_PAPER_C5 26
#define CAD_PAPER_C6 27
#define CAD_PAPER_ANSI_A 31
#define CAD_PAPER_ANSI_B 32
#define CAD_PAPER_ANSI_C 33
#define CAD_PAPER_ANSI_D 34
#define CAD_PAPER_ANSI_E 35
#define CAD_PAPER_LETTER 36
#define CAD_PAPER_LEGAL 37
#define CAD_PAPER_EXECUTIVE 38
#define CAD_PAPER_LEDGER 39
#define CAD_PAPER_UNLIMITED 100
#define CAD_PAPER_PORTRAIT 0
#define CAD_PAPER_BOOK 0
#define CAD_PAPER_LANDSCAPE 1
#define CAD_PAPER_ALBUM 1

#ifdef __cplusplus
extern "C" {
#endif

/* Error code and text of the last export that stores one. */
ZVAPI int32_t ZVCALL zvGetErrorCode(void);
ZVAPI const ZVCHAR* ZVCALL zvGetErrorStr(void);

/* Language table and language files. */
ZVAPI const ZVCHAR* ZVCALL zvStrGet(const ZVCHAR* szTag);
ZVAPI int32_t ZVCALL zvStrSet(const ZVCHAR* szTag, const ZVCHAR* szText);
ZVAPI int32_t ZVCALL zvStrAdd(const ZVCHAR* szTag, const ZVCHAR* szText);
ZVAPI int32_t ZVCALL zvStrFileLoad(const ZVCHAR* szFileName);
ZVAPI int32_t ZVCALL zvStrFileSave(const ZVCHAR* szFileName, const ZVCHAR* szLanguage);

#ifdef __cplusplus
}
#endif

#endif /* ZORVIK_H */
