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

/* An event procedure: called with the event record's handle (zvEventSetProc). Pointer-sized. */
typedef void(ZVCALL* ZVEVENTPROC)(ZVHANDLE hEvent);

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

/* The scratch text of the property exports (handle 0). */
#define CAD_PROP_G_STR 24

/* Style flags of a drawing window (zvCreateWindow). */
#define CAD_WS_HSCROLL 1
#define CAD_WS_VSCROLL 2
#define CAD_WS_DEFAULT 3
#define CAD_WS_BORDER 4
#define CAD_WS_CLIENTEDGE 8
#define CAD_WS_SUNKEN 8
#define CAD_WS_STATICEDGE 16
#define CAD_WS_VIEWTABS 256
#define CAD_WS_RULERS 512

/* Properties of a drawing window (handle hZvWnd). */
#define CAD_PROP_WND_ID 301
#define CAD_PROP_WND_WIDTH 302
#define CAD_PROP_WND_HEIGHT 303
#define CAD_PROP_WND_PIXELSIZE 304
#define CAD_PROP_WND_PICKBOXSIZE 305
#define CAD_PROP_WND_CURSORX 306
#define CAD_PROP_WND_CURX 306
#define CAD_PROP_WND_CURSORY 307
#define CAD_PROP_WND_CURY 307
#define CAD_PROP_WND_CURLEF 308
#define CAD_PROP_WND_CURBOT 309
#define CAD_PROP_WND_CURRIG 310
#define CAD_PROP_WND_CURTOP 311
#define CAD_PROP_WND_XMIN 312
#define CAD_PROP_WND_YMIN 313
#define CAD_PROP_WND_XMAX 314
#define CAD_PROP_WND_YMAX 315
#define CAD_PROP_WND_XCEN 316
#define CAD_PROP_WND_YCEN 317
#define CAD_PROP_WND_DX 318
#define CAD_PROP_WND_DY 319
#define CAD_PROP_WND_RULERS 320
#define CAD_PROP_WND_SELECT 321
#define CAD_PROP_WND_SELBYRECT 322
#define CAD_PROP_WND_BLOCK 323
#define CAD_PROP_WND_VIEWBLOCK 323
#define CAD_PROP_WND_DRW 324
#define CAD_PROP_WND_HWND 325
#define CAD_PROP_WND_HASFOCUS 326
#define CAD_PROP_WND_CRECTS_EDIT 327
#define CAD_PROP_WND_CRECTS_VISIBLE 328
#define CAD_PROP_WND_JUMPLINES 329
#define CAD_PROP_WND_MAGNIFIER 330
#define CAD_PROP_WND_NAVIGATOR 331
#define CAD_PROP_WND_COLORBG 332
#define CAD_PROP_WND_COLORCURSOR 333
#define CAD_PROP_WND_COLORFORE 334
#define CAD_PROP_WND_COLORINFBG 335
#define CAD_PROP_WND_COLORINFBORD 336
#define CAD_PROP_WND_COLORINFTEXT 337
#define CAD_PROP_WND_CURSORSYS 338
#define CAD_PROP_WND_CURSORARROW 338
#define CAD_PROP_WND_CURSORCROSS 339
#define CAD_PROP_WND_CURSORSIZE 340
#define CAD_PROP_WND_COORDS 341
#define CAD_PROP_WND_LWMODE 345
#define CAD_PROP_WND_LWSCALE 346
#define CAD_PROP_WND_BREAKPOINTS 347
#define CAD_PROP_WND_BREAKPTNUMS 348
#define CAD_PROP_WND_ALPHABLEND 350
#define CAD_PROP_WND_STDBLKFRAME 351
/* 352 and 353 name rows of the property window; the window properties do not answer them. */
#define CAD_PROP_WND_SIZE 352
#define CAD_PROP_WND_DTIME 353
#define CAD_PROP_WND_DRAWPAPER 355
#define CAD_PROP_WND_FROZEN 356
#define CAD_PROP_WND_FROZENVIEW 357
#define CAD_PROP_WND_COMMAND 358
#define CAD_PROP_WND_CMD 358
#define CAD_PROP_WND_CMDENT1 359
#define CAD_PROP_WND_OSNAP 360
#define CAD_PROP_WND_OSNAPMENU 361
#define CAD_PROP_WND_ORTHO 362
#define CAD_PROP_WND_PTRACK 363
#define CAD_PROP_WND_PTRACK_ANGLE 364
#define CAD_PROP_WND_PTRACK_DIST 365
#define CAD_PROP_WND_BASEPT 367
#define CAD_PROP_WND_BASEX 368
#define CAD_PROP_WND_BASEY 369
#define CAD_PROP_WND_GRIDSNAP 370
#define CAD_PROP_WND_GRIDSHOW 371
#define CAD_PROP_WND_GRIDDX 372
#define CAD_PROP_WND_GRIDDY 373
#define CAD_PROP_WND_GRIDX0 374
#define CAD_PROP_WND_GRIDY0 375
#define CAD_PROP_WND_GRIDBOLDX 376
#define CAD_PROP_WND_GRIDBOLDY 377
#define CAD_PROP_WND_GRIDCOLOR 378
#define CAD_PROP_WND_GRIDDOTTED 379
#define CAD_PROP_WND_GRIDCOLOR2 380
#define CAD_PROP_WND_GRIDDOTTED2 381
#define CAD_PROP_WND_RSNAP 382
#define CAD_PROP_WND_RSNAPSHOW 383
#define CAD_PROP_WND_RSNAPLEF 384
#define CAD_PROP_WND_RSNAPBOT 385
#define CAD_PROP_WND_RSNAPRIG 386
#define CAD_PROP_WND_RSNAPTOP 387
#define CAD_PROP_WND_RSNAPW 388
#define CAD_PROP_WND_RSNAPH 389
#define CAD_PROP_WND_RSNAPCOLORM 390
#define CAD_PROP_WND_RSNAPCOLORP 391
#define CAD_PROP_WND_PANSTEP 400
#define CAD_PROP_WND_PANLW 401
#define CAD_PROP_WND_PANIMAGE 402
#define CAD_PROP_WND_PANFILL 403
#define CAD_PROP_WND_PANPIXSZ 404
#define CAD_PROP_WND_MEASCOLORPNT 410
#define CAD_PROP_WND_MEASCOLORLINE 411
#define CAD_PROP_WND_MEASLINESIZE 412
#define CAD_PROP_WND_MEASFONTSIZE 413
#define CAD_PROP_WND_MEASFILLAREA 414
#define CAD_PROP_WND_KBMOVE_ENABLE 417
#define CAD_PROP_WND_KBMOVE_DIST 418
#define CAD_PROP_WND_KBMOVE_ANGLE 419
#define CAD_PROP_WND_KBMOVE_SCALE 420
#define CAD_PROP_WND_GBRNLAYERS 421
#define CAD_PROP_WND_GBRCLAYER 422
#define CAD_PROP_WND_GBRFILENAME 423
#define CAD_PROP_WND_XLINEANG 424
#define CAD_PROP_WND_BGIMAGE 425
#define CAD_PROP_WND_LTVIEWMIN 426
#define CAD_PROP_WND_LTVIEWMAX 427
#define CAD_PROP_WND_TINEXT 428
#define CAD_PROP_WND_NDLENT 431
#define CAD_PROP_WND_FRAME_LEFT 496
#define CAD_PROP_WND_FRAME_TOP 497
#define CAD_PROP_WND_FRAME_WIDTH 498
#define CAD_PROP_WND_FRAME_HEIGHT 499

/* Event kinds (zvEventSetProc). */
#define CAD_EVENT_HELP 101
#define CAD_EVENT_PAINT 102
#define CAD_EVENT_WNDVIEW 103
#define CAD_EVENT_MOUSEMOVE 105
#define CAD_EVENT_LBDOWN 106
#define CAD_EVENT_LBUP 107
#define CAD_EVENT_LBDBLCLK 108
#define CAD_EVENT_RBDOWN 109
#define CAD_EVENT_RBUP 110
#define CAD_EVENT_KEYDOWN 111
#define CAD_EVENT_VIEWBLOCK 112
#define CAD_EVENT_EXTENTS 113
#define CAD_EVENT_SNAP 114
#define CAD_EVENT_MAGNIFIER 115
#define CAD_EVENT_NAVIGATOR 116
#define CAD_EVENT_CMDINWND 117
#define CAD_EVENT_GRID 118
#define CAD_EVENT_OSNAP 119
#define CAD_EVENT_PTRACK 120
#define CAD_EVENT_ORTHO 121
#define CAD_EVENT_FILE 131
#define CAD_EVENT_ADDENTITY 132
#define CAD_EVENT_WNDPROP 133
#define CAD_EVENT_DRWPROP 134
#define CAD_EVENT_ENTPROP 135
#define CAD_EVENT_ENTMOVE 136
#define CAD_EVENT_ENTSCALE 137
#define CAD_EVENT_ENTROTATE 138
#define CAD_EVENT_ENTMIRROR 139
#define CAD_EVENT_SELECT 151
#define CAD_EVENT_PICKENT 152
#define CAD_EVENT_ADDSTR 153
#define CAD_EVENT_ADDCMD 154
#define CAD_EVENT_CCMD 155
#define CAD_EVENT_SELENT1 161
#define CAD_EVENT_SELENTS 162
#define CAD_EVENT_GRIPMOVE 163
#define CAD_EVENT_GRIPDRAG 164
#define CAD_EVENT_GRIPPAINT 165
#define CAD_EVENT_DRAWCURSOR 166
#define CAD_EVENT_RULERCORNER 167
#define CAD_EVENT_WNDTAB 171
#define CAD_EVENT_CMD1 212
#define CAD_EVENT_LAYERS 303

/* Fields of an event record, read with the property exports; only INT1-INT6 and FLOAT1-FLOAT6
   can be written. */
#define CAD_PROP_EVENT_TYPE 12001
#define CAD_PROP_EVENT_APPPRM1 12002
#define CAD_PROP_EVENT_APPPRM2 12003
#define CAD_PROP_EVENT_WND 12004
#define CAD_PROP_EVENT_DRW 12005
#define CAD_PROP_EVENT_BLOCK 12006
#define CAD_PROP_EVENT_ENT 12007
#define CAD_PROP_EVENT_ENTITY 12007
#define CAD_PROP_EVENT_HCMD 12008
#define CAD_PROP_EVENT_HDC 12009
#define CAD_PROP_EVENT_MODE 12010
#define CAD_PROP_EVENT_INT1 12021
#define CAD_PROP_EVENT_INT2 12022
#define CAD_PROP_EVENT_INT3 12023
#define CAD_PROP_EVENT_INT4 12024
#define CAD_PROP_EVENT_INT5 12025
#define CAD_PROP_EVENT_INT6 12026
#define CAD_PROP_EVENT_FLOAT1 12031
#define CAD_PROP_EVENT_FLOAT2 12032
#define CAD_PROP_EVENT_FLOAT3 12033
#define CAD_PROP_EVENT_FLOAT4 12034
#define CAD_PROP_EVENT_FLOAT5 12035
#define CAD_PROP_EVENT_FLOAT6 12036
#define CAD_PROP_EVENT_STR1 12041
#define CAD_PROP_EVENT_STR2 12042

/* The extended-data cursor (the handle is not used). */
#define CAD_PROP_XDATA_BOOL 10901
#define CAD_PROP_XDATA_INT 10902
#define CAD_PROP_XDATA_FLOAT 10903
#define CAD_PROP_XDATA_STR 10907

/* Line-weight display of a window (CAD_PROP_WND_LWMODE). */
#define CAD_LW_THIN 0
#define CAD_LW_REAL 1
#define CAD_LW_PIXEL 2

/* Paint pens' styles (zvPaint_PenCreate; styled only at width 0) and paint brushes' patterns
   (zvPaint_BrushCreate; any other value is solid). */
#define CAD_PS_SOLID 0
#define CAD_PS_DASH 1
#define CAD_PS_DOT 2
#define CAD_PS_DASHDOT 3
#define CAD_PS_DASHDOTDOT 4
#define CAD_FILL_SOLID 0
#define CAD_FILL_BDIAGONAL 1
#define CAD_FILL_CROSS 2
#define CAD_FILL_DIAGCROSS 3
#define CAD_FILL_FDIAGONAL 4
#define CAD_FILL_HORIZONTAL 5
#define CAD_FILL_VERTICAL 6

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

/* Drawings. */
ZVAPI ZVHANDLE ZVCALL zvCreateDrawing(void);
ZVAPI int32_t ZVCALL zvDeleteDrawing(ZVHANDLE hDrw);

/* Drawing windows: children of a host window (hWndParent is a Win32 window), with CAD_WS_* style
   flags. */
ZVAPI ZVHANDLE ZVCALL zvCreateWindow(void* hWndParent, int32_t Style);
ZVAPI int32_t ZVCALL zvDeleteWindow(ZVHANDLE hZvWnd);
ZVAPI int32_t ZVCALL zvWndSetBlock(ZVHANDLE hZvWnd, ZVHANDLE hBlock);
ZVAPI int32_t ZVCALL zvWndResize(ZVHANDLE hZvWnd, int32_t Left, int32_t Top, int32_t Width, int32_t Height);
/* Runs a command in a drawing window with its start parameter: 1 when the command was carried
   out or started (it returns once the command has ended), 0 when refused or queued. */
ZVAPI int32_t ZVCALL zvWndExeCommand(ZVHANDLE hZvWnd, int32_t Command, int32_t CmdParam);

/* Drawing windows: view, conversions and entities under the cursor. Pixels count from the
   window's top-left corner; drawing units from the drawing's origin. An all-zero rectangle zooms
   to the extents. Pixel coordinates both negative stand for the cursor. The collection of
   zvWndGetEntsByPoint and zvWndGetEntsByRect is shared by every window; zvWndGetEntity reads it
   (0 past its end and for an entity freed since) and -1 frees it. */
ZVAPI int32_t ZVCALL zvWndZoomRect(ZVHANDLE hZvWnd, double Left, double Bottom, double Right, double Top);
ZVAPI int32_t ZVCALL zvWndZoomScale(ZVHANDLE hZvWnd, double Scal);
ZVAPI int32_t ZVCALL zvWndZoomMove(ZVHANDLE hZvWnd, double DX, double DY);
ZVAPI int32_t ZVCALL zvWndZoomPos(ZVHANDLE hZvWnd, double Xc, double Yc, double PixSize);
ZVAPI int32_t ZVCALL zvWndRedraw(ZVHANDLE hZvWnd);
ZVAPI int32_t ZVCALL zvWndSetFocus(ZVHANDLE hZvWnd);
ZVAPI int32_t ZVCALL zvWndSetExtents(ZVHANDLE hZvWnd, double Xmin, double Ymin, double Xmax, double Ymax);
ZVAPI int32_t ZVCALL zvWndGetCursorCoord(ZVHANDLE hZvWnd, int32_t* Xwin, int32_t* Ywin, double* X, double* Y);
ZVAPI int32_t ZVCALL zvWndCoordFromDrw(ZVHANDLE hZvWnd, double X, double Y, int32_t* Xwin, int32_t* Ywin);
ZVAPI int32_t ZVCALL zvWndCoordToDrw(ZVHANDLE hZvWnd, int32_t Xwin, int32_t Ywin, double* X, double* Y);
ZVAPI int32_t ZVCALL zvCoordDrwToWnd(ZVHANDLE hZvWnd, double X, double Y, int32_t* Xwin, int32_t* Ywin);
ZVAPI int32_t ZVCALL zvCoordWndToDrw(ZVHANDLE hZvWnd, int32_t Xwin, int32_t Ywin, double* X, double* Y);
ZVAPI int32_t ZVCALL zvWndMessage(ZVHANDLE hZvWnd, const ZVCHAR* szText, int32_t Type);
ZVAPI ZVHANDLE ZVCALL zvWndGetEntByPoint(ZVHANDLE hZvWnd, int32_t Xwin, int32_t Ywin);
ZVAPI ZVHANDLE ZVCALL zvWndGetEntByPoint2(ZVHANDLE hZvWnd, double X, double Y, double Delta);
ZVAPI int32_t ZVCALL zvWndGetEntsByPoint(ZVHANDLE hZvWnd, int32_t Xwin, int32_t Ywin, int32_t nMaxEnts);
ZVAPI int32_t ZVCALL zvWndGetEntsByRect(ZVHANDLE hZvWnd, double Lef, double Bot, double Rig, double Top, int32_t bCross,
                                        int32_t nMaxEnts);
ZVAPI ZVHANDLE ZVCALL zvWndGetEntity(int32_t iEnt);
ZVAPI ZVHANDLE ZVCALL zvWndGetEntByID(ZVHANDLE hZvWnd, int32_t Id);
ZVAPI ZVHANDLE ZVCALL zvWndGetEntByIDH(ZVHANDLE hZvWnd, const ZVCHAR* szId);
ZVAPI ZVHANDLE ZVCALL zvWndGetEntByKey(ZVHANDLE hZvWnd, int32_t Key);

/* Events: one procedure per kind; the procedure reads its record with the property exports. */
ZVAPI ZVHANDLE ZVCALL zvEventSetProc(int32_t iEvent, ZVEVENTPROC pProc, int32_t AppPrm1, ZVHANDLE AppPrm2);
ZVAPI int32_t ZVCALL zvEventsEnable(int32_t b);
ZVAPI int32_t ZVCALL zvEventReturnCode(int32_t Code);

/* Properties of engine objects through the value registers. A text result stays valid until the
   next call that writes the shared buffer. zvPropGetInt64 and zvPropPutInt64 carry whole 64-bit
   identifiers and address-valued properties. */
ZVAPI int32_t ZVCALL zvPropGetBool(ZVHANDLE hObject, int32_t idProp);
ZVAPI int32_t ZVCALL zvPropGetInt(ZVHANDLE hObject, int32_t idProp);
ZVAPI ZVHANDLE ZVCALL zvPropGetHandle(ZVHANDLE hObject, int32_t idProp);
ZVAPI int64_t ZVCALL zvPropGetInt64(ZVHANDLE hObject, int32_t idProp);
ZVAPI double ZVCALL zvPropGetFloat(ZVHANDLE hObject, int32_t idProp);
ZVAPI const ZVCHAR* ZVCALL zvPropGetStr(ZVHANDLE hObject, int32_t idProp);
ZVAPI int32_t ZVCALL zvPropGetStr2(ZVHANDLE hObject, int32_t idProp);
ZVAPI int32_t ZVCALL zvPropGetChar(int32_t iChar);
ZVAPI int32_t ZVCALL zvPropPutBool(ZVHANDLE hObject, int32_t idProp, int32_t bValue);
ZVAPI int32_t ZVCALL zvPropPutInt(ZVHANDLE hObject, int32_t idProp, int32_t Value);
ZVAPI int32_t ZVCALL zvPropPutHandle(ZVHANDLE hObject, int32_t idProp, ZVHANDLE hValue);
ZVAPI int32_t ZVCALL zvPropPutInt64(ZVHANDLE hObject, int32_t idProp, int64_t Value);
ZVAPI int32_t ZVCALL zvPropPutFloat(ZVHANDLE hObject, int32_t idProp, double Value);
ZVAPI int32_t ZVCALL zvPropPutStr(ZVHANDLE hObject, int32_t idProp, const ZVCHAR* szValue);

/* The property window (hWndParent is a Win32 window). */
ZVAPI ZVHANDLE ZVCALL zvCreateProps(void* hWndParent);
ZVAPI int32_t ZVCALL zvDeleteProps(ZVHANDLE hPropWnd);
ZVAPI int32_t ZVCALL zvPropsResize(ZVHANDLE hPropWnd, int32_t Left, int32_t Top, int32_t Width, int32_t Height);
ZVAPI int32_t ZVCALL zvPropsUpdate(ZVHANDLE hPropWnd, int32_t bSelChanged);

/* Painting from the paint event's handler (CAD_EVENT_PAINT). The members that take hZvWnd return 0
   and do nothing outside the paint of that window; none of them stores an error code. Pens and
   brushes live until the paint ends; paint images until the engine lets go of them. Colours are
   RGB values (red in the low byte). */
ZVAPI ZVHANDLE ZVCALL zvPaint_PenCreate(ZVHANDLE hZvWnd, int32_t Id, uint32_t Color, double Width, int32_t PenStyle);
ZVAPI int32_t ZVCALL zvPaint_PenSelect(ZVHANDLE hZvWnd, ZVHANDLE hPen);
ZVAPI int32_t ZVCALL zvPaint_PenSelectID(ZVHANDLE hZvWnd, int32_t IdPen);
ZVAPI ZVHANDLE ZVCALL zvPaint_BrushCreate(ZVHANDLE hZvWnd, int32_t Id, uint32_t Color, int32_t Pattern, int32_t Alpha);
ZVAPI int32_t ZVCALL zvPaint_BrushSelect(ZVHANDLE hZvWnd, ZVHANDLE hBrush);
ZVAPI int32_t ZVCALL zvPaint_BrushSelectID(ZVHANDLE hZvWnd, int32_t IdBrush);
ZVAPI int32_t ZVCALL zvPaint_DrawLine(ZVHANDLE hZvWnd, double X1, double Y1, double X2, double Y2);
ZVAPI int32_t ZVCALL zvPaint_DrawRect(ZVHANDLE hZvWnd, double Xc, double Yc, double Width, double Height);
ZVAPI int32_t ZVCALL zvPaint_DrawRect2(ZVHANDLE hZvWnd, double X1, double Y1, double X2, double Y2);
ZVAPI int32_t ZVCALL zvPaint_DrawXline(ZVHANDLE hZvWnd, double X, double Y, double Angle, int32_t bRay);
ZVAPI int32_t ZVCALL zvPaint_DrawPoint(ZVHANDLE hZvWnd, double X, double Y, int32_t PtMode, double PtSize);
ZVAPI int32_t ZVCALL zvPaint_DrawPickBox(ZVHANDLE hZvWnd);
/* Sets one pixel of any device context (hDC is a Win32 HDC); GDI's result. */
ZVAPI int32_t ZVCALL zvPaint_SetPixel(void* hDC, int32_t X, int32_t Y, uint32_t Color);
ZVAPI ZVHANDLE ZVCALL zvPaint_ImageAdd(int32_t Id);
ZVAPI int32_t ZVCALL zvPaint_DrawImage(ZVHANDLE hZvWnd, ZVHANDLE hImage, double X, double Y, double PixelSize,
                                       int32_t Transp, uint32_t TVal, ZVHANDLE hPtbuf);
ZVAPI int32_t ZVCALL zvPaint_DrawImage2(ZVHANDLE hZvWnd, ZVHANDLE hImage, double X, double Y, double W, double H,
                                        int32_t Transp, uint32_t TVal, ZVHANDLE hPtbuf);

/* Start and stop, counted: 1 for the first zvInitialize and for the zvUninitialize that brings
   the count back to 0, else 0. bSaveConfig non-zero writes the configuration files back. */
ZVAPI int32_t ZVCALL zvInitialize(void);
ZVAPI int32_t ZVCALL zvUninitialize(int32_t bSaveConfig);

#ifdef __cplusplus
}
#endif

#endif /* ZORVIK_H */
