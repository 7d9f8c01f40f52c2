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
/* Refused while the drawing is in use: a drawing window showing it has a command, menu or dialog open. */
#define CAD_ERR_BUSY 11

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

/* Global properties (handle 0): engine-wide settings, most of them set before zvInitialize. */
#define CAD_PROP_G_VERSION 2
#define CAD_PROP_G_MSGTITLE 3
#define CAD_PROP_G_HELPFILE 10
#define CAD_PROP_G_DIRDLL 11
#define CAD_PROP_G_DIRFONTS 13
#define CAD_PROP_G_DIRLNG 14
#define CAD_PROP_G_DIRTPL 16
#define CAD_PROP_G_DIRCFG 17
#define CAD_PROP_G_ICON16 20
#define CAD_PROP_G_ICON32 21
#define CAD_PROP_G_RULERBMP 22
#define CAD_PROP_G_DLGVAL 23
#define CAD_PROP_G_PRNUSEBMP 25
#define CAD_PROP_G_PRNBMPFILE 26
#define CAD_PROP_G_PRNBTNRAS 27
#define CAD_PROP_G_PNTPIXSIZE 28
#define CAD_PROP_G_GETDELENT 29
#define CAD_PROP_G_SBARHEIGHT 30
#define CAD_PROP_G_FILEPROGRESS 31
#define CAD_PROP_G_GBRBMPFILE 32
#define CAD_PROP_G_FILEDEFEXT 33
#define CAD_PROP_G_PICKADD 51
#define CAD_PROP_G_PICKBYRECT 52
#define CAD_PROP_G_PICKDRAG 53
#define CAD_PROP_G_PICKBOXSIZE 54
#define CAD_PROP_G_GRIPSIZE 55
#define CAD_PROP_G_GRIPCOLORF 56
#define CAD_PROP_G_GRIPCOLORB 57
#define CAD_PROP_G_CAMERA_COUNT 71
#define CAD_PROP_G_CAMERA_I 72
#define CAD_PROP_G_CAMERA_NAME 73
#define CAD_PROP_G_CAMERA_ON 74
#define CAD_PROP_G_CAMERA_TIME 75
#define CAD_PROP_G_CAMERA_WIDTH 76
#define CAD_PROP_G_CAMERA_HEIGHT 77
#define CAD_PROP_G_CAMERA_BITS 78
#define CAD_PROP_G_CAMERA_BPROW 79
#define CAD_PROP_G_PTBUFNEWPTS 131
#define CAD_PROP_G_PTBUFCLR 132
#define CAD_PROP_G_MPGONCLR 133
#define CAD_PROP_G_TEXT_ALIGN 141
#define CAD_PROP_G_TEXT_H 142
#define CAD_PROP_G_TEXT_WS 143
#define CAD_PROP_G_TEXT_CSPACE 144
#define CAD_PROP_G_TEXT_ANG 145
#define CAD_PROP_G_TEXT_OBL 146
#define CAD_PROP_G_TEXT_UPDOWN 147
#define CAD_PROP_G_TEXT_BACK 148
#define CAD_PROP_G_TEXT_FILL 149
#define CAD_PROP_G_TEXT_BORDER 150
#define CAD_PROP_G_BARC_CENTER 161
#define CAD_PROP_G_BARC_ANGLE 162
#define CAD_PROP_G_BARC_BELOW 163
#define CAD_PROP_G_BARC_QZONE 164
#define CAD_PROP_G_BARC_CHKSUM 165
#define CAD_PROP_G_BARC_ECL 166
#define CAD_PROP_G_BARC_INVERT 167
#define CAD_PROP_G_BARC_WRATIO 168
#define CAD_PROP_G_BARC_LINEW 169
#define CAD_PROP_G_BEAMCOLOR0D 191
#define CAD_PROP_G_BEAMCOLOR1D 192
#define CAD_PROP_G_BEAMCOLOR2D 193
#define CAD_PROP_G_BEAMCOLOR0U 194
#define CAD_PROP_G_BEAMCOLOR1U 195
#define CAD_PROP_G_BEAMCOLOR2U 196
#define CAD_PROP_G_NAV_LEFT 201
#define CAD_PROP_G_NAV_TOP 202
#define CAD_PROP_G_NAV_WIDTH 203
#define CAD_PROP_G_NAV_HEIGHT 204
#define CAD_PROP_G_JL_EALEN 210
#define CAD_PROP_G_JL_EAW 211
#define CAD_PROP_G_JL_JALEN 212
#define CAD_PROP_G_JL_JAW 213
#define CAD_PROP_G_JL_ACOLOR 214
#define CAD_PROP_G_JL_NUMFONT 215
#define CAD_PROP_G_JL_NUMSIZE 216
#define CAD_PROP_G_JL_NUMCOLOR 217
#define CAD_PROP_G_JL_DRAWJARR 218
#define CAD_PROP_G_JL_DRAWJLINE 219
#define CAD_PROP_G_JL_DRAWEDOT 220
#define CAD_PROP_G_JL_DRAWEARR 221
#define CAD_PROP_G_JL_DRAWENUM 222
#define CAD_PROP_G_OSNAP_MARK 226
#define CAD_PROP_G_OSNAP_APER 227
#define CAD_PROP_G_OSNAP_MARKSIZE 228
#define CAD_PROP_G_OSNAP_APERSIZE 229
#define CAD_PROP_G_OSNAP_MARKCOLOR 230
#define CAD_PROP_G_ORDSEQ_AUTO 231
#define CAD_PROP_G_EMUL_OVERDIST 232
#define CAD_PROP_G_EMUL_OVERCOLOR 233
/* The insert command's choices (handle 0). */
#define CAD_PROP_BLKREF_BLOCK 5531
#define CAD_PROP_BLKREF_X 5532
#define CAD_PROP_BLKREF_Y 5533
#define CAD_PROP_BLKREF_SCALE 5534
#define CAD_PROP_BLKREF_SCX 5535
#define CAD_PROP_BLKREF_SCY 5536
#define CAD_PROP_BLKREF_ANGLE 5538
#define CAD_PROP_BLKREF_ONS_XY 5545
#define CAD_PROP_BLKREF_ONS_SCALE 5546
#define CAD_PROP_BLKREF_ONS_ANGLE 5547
#define CAD_PROP_BLKREF_RETURN 5548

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

/* Command identifiers (zvWndExeCommand). One identifier may have several names. */
/* File commands: on the window's drawing, done by zvWndExeCommand itself; print and rasterize are commands of the window. */
#define CAD_CMD_FILESAVE 1
#define CAD_CMD_FILESAVEAS 2
#define CAD_CMD_PRINT 3
#define CAD_CMD_RASTERIZE 4
#define CAD_CMD_FILENEW 5
#define CAD_CMD_FILEOPEN 6
#define CAD_CMD_FILERECENT 7
#define CAD_CMD_FILEINSERT 8
/* View commands: zooms, pans, layouts, viewports, the selection switch and the magnifier. */
#define CAD_CMD_ZOOM_IN 401
#define CAD_CMD_ZOOM_OUT 402
#define CAD_CMD_ZOOM_EXT 403
#define CAD_CMD_ZOOM_PAGE 404
#define CAD_CMD_ZOOM_PREV 405
#define CAD_CMD_ZOOM_LIM 406
#define CAD_CMD_PAN_LEFT 407
#define CAD_CMD_PAN_RIGHT 408
#define CAD_CMD_PAN_UP 409
#define CAD_CMD_PAN_DOWN 410
#define CAD_CMD_ZOOM_WIN 421
#define CAD_CMD_ZOOM_RECT 421
#define CAD_CMD_ZOOM_SEL 422
#define CAD_CMD_PAGENEXT 423
#define CAD_CMD_PAGEPREV 424
#define CAD_CMD_PAGEMODEL 425
#define CAD_CMD_PAGEVPORT 426
#define CAD_CMD_VP_ACT 427
#define CAD_CMD_VP_DEACT 428
#define CAD_CMD_EDITMODE_ON 429
#define CAD_CMD_EDITMODE_OFF 430
#define CAD_CMD_MAGON 431
#define CAD_CMD_MAGOFF 432
#define CAD_CMD_MAGPRM 433
#define CAD_CMD_MAGZOOM4 434
#define CAD_CMD_MAGZOOM6 435
#define CAD_CMD_MAGZOOM8 436
#define CAD_CMD_MAGZOOM10 437
#define CAD_CMD_MAGZOOM12 438
#define CAD_CMD_MAGZOOM14 439
/* Settings and tool commands. */
#define CAD_CMD_GRID 101
#define CAD_CMD_OSNAP 102
#define CAD_CMD_PTRACK 103
#define CAD_CMD_SELOPTS 104
#define CAD_CMD_QSELECT 105
#define CAD_CMD_KBMOVE 106
#define CAD_CMD_DIST 111
#define CAD_CMD_AREA 112
#define CAD_CMD_JUMPLINES 115
#define CAD_CMD_TSP2 116
#define CAD_CMD_LIMITS 117
#define CAD_CMD_SAVESTR 118
#define CAD_CMD_DELDUPVER 119
#define CAD_CMD_DELEXVER 120
#define CAD_CMD_SAVECONT 131
#define CAD_CMD_MARKADD 132
#define CAD_CMD_MARKVIEW 133
#define CAD_CMD_MARKEDIT 134
#define CAD_CMD_BPLACE 135
#define CAD_CMD_UNHIDE 136
#define CAD_CMD_NDL 137
#define CAD_CMD_NDLOFF 139
#define CAD_CMD_PLUGINS 141
/* Help, and the end of the running command. */
#define CAD_CMD_HELP 1001
#define CAD_CMD_RESET 1003
/* Drawing commands. */
#define CAD_CMD_POINT 201
#define CAD_CMD_LINE 202
#define CAD_CMD_XLINE 203
#define CAD_CMD_LMESH 204
#define CAD_CMD_POLYLINE 205
#define CAD_CMD_PLINE 205
#define CAD_CMD_SPLINE 206
#define CAD_CMD_RPOLYGON 207
#define CAD_CMD_RECT 208
/* The rectangle command's start parameters: its input modes. */
#define CAD_RECT_2P 1
#define CAD_RECT_3P 2
#define CAD_RECT_CSA 3
#define CAD_CMD_CIRCLE 209
#define CAD_CMD_ARC 210
#define CAD_CMD_ELLIPSE 211
#define CAD_CMD_TEXT 212
#define CAD_CMD_TEXTW 213
#define CAD_CMD_ATEXT 214
#define CAD_CMD_ARCTEXT 214
#define CAD_CMD_MTEXT 215
#define CAD_CMD_INSERT 216
#define CAD_CMD_BLOCKREF 216
#define CAD_CMD_BARCODE 217
/* The barcode command's start parameters: the symbology of the barcodes it places. */
#define CAD_BARCODE_39 1
#define CAD_BARCODE_93 2
#define CAD_BARCODE_128 3
#define CAD_BARCODE_EAN13 4
#define CAD_BARCODE_EAN8 5
#define CAD_BARCODE_ITF 6
#define CAD_BARCODE_MQR 7
#define CAD_BARCODE_QR 8
#define CAD_BARCODE_DMATRIX 9
#define CAD_BARCODE_DMATRIXR 10
#define CAD_CMD_DIMLIN 221
#define CAD_CMD_DIMROT 222
#define CAD_CMD_DIMALI 223
#define CAD_CMD_DIMORD 224
#define CAD_CMD_DIMRAD 225
#define CAD_CMD_DIMDIA 226
#define CAD_CMD_DIMANG 227
#define CAD_CMD_LEADER 228
#define CAD_CMD_ARROW 231
#define CAD_CMD_SPIRAL 232
#define CAD_CMD_HATCH 233
#define CAD_CMD_ECW 234
#define CAD_CMD_VPORT 235
#define CAD_CMD_VIEWPORT 235
#define CAD_CMD_PTARRAY 236
#define CAD_CMD_FACE 238
#define CAD_CMD_SHAPE 239
#define CAD_CMD_CLIPRECTS 250
#define CAD_CMD_CRECTS 250
#define CAD_CMD_TIN_CLEAR 251
#define CAD_CMD_TIN_LOAD 252
#define CAD_CMD_TIN_SAVE 253
#define CAD_CMD_TIN_PROPS 254
#define CAD_CMD_TIN_ADDPT 255
#define CAD_CMD_TIN_LOADPT 256
#define CAD_CMD_TIN_EDITPT 257
#define CAD_CMD_TIN_DELPT 258
#define CAD_CMD_TIN_DELPTDUP 259
#define CAD_CMD_TIN_DELTR 260
#define CAD_CMD_TIN_SWAPTR 261
#define CAD_CMD_TIN_ZOOM 262
#define CAD_CMD_TIN_BND 263
#define CAD_CMD_TIN_BNDAUTO 264
#define CAD_CMD_TIN_BNDTRANG 265
#define CAD_CMD_TIN_BNDDELTR 266
#define CAD_CMD_TIN_BNDDELPT 267
#define CAD_CMD_TIN_BNDCLEAR 268
#define CAD_CMD_TIN_BNDSAVE 269
/* Switches of the drawing aids (no command is 1013; polar tracking and tracking are one switch). */
#define CAD_CMD_SW_GRID 1011
#define CAD_CMD_SW_GRIDSNAP 1012
#define CAD_CMD_SW_OSNAP 1014
#define CAD_CMD_SW_PTRACK 1015
#define CAD_CMD_SW_POLAR 1015
#define CAD_CMD_SW_ORTHO 1016
/* Editing commands. */
#define CAD_CMD_CBCUT 301
#define CAD_CMD_CBCOPY 302
#define CAD_CMD_CBPASTE 303
#define CAD_CMD_UNDO 304
#define CAD_CMD_REDO 305
#define CAD_CMD_COPY 306
#define CAD_CMD_ERASE 307
#define CAD_CMD_MOVE 308
#define CAD_CMD_ROTATE 309
#define CAD_CMD_SCALE 310
#define CAD_CMD_MIRROR 311
#define CAD_CMD_EXPLODE 312
#define CAD_CMD_SPLIT 313
#define CAD_CMD_JOIN 314
#define CAD_CMD_DEP 315
#define CAD_CMD_ORDER 316
#define CAD_CMD_ORDER_SEQ 317
#define CAD_CMD_ALIGN 318
#define CAD_CMD_CLOSEBLOCK 319
#define CAD_CMD_BASEPOINT 320
#define CAD_CMD_TRIM 321
#define CAD_CMD_EXTEND 322
#define CAD_CMD_OFFSET 323
#define CAD_CMD_BREAK 324
#define CAD_CMD_STRETCH 325
#define CAD_CMD_FILLET 326
#define CAD_CMD_IMGRES 343
#define CAD_CMD_IMGPOS 344
#define CAD_CMD_ASDF 345
#define CAD_CMD_JOINALL 346
#define CAD_CMD_STL 347
#define CAD_CMD_STLZ 348
/* Table and settings dialogs. */
#define CAD_CMD_LAYER 501
#define CAD_CMD_LAYERORD 502
#define CAD_CMD_COLOR 503
#define CAD_CMD_FCOLOR 504
#define CAD_CMD_LINETYPE 505
#define CAD_CMD_TEXTSTYLE 507
#define CAD_CMD_BLOCK 508
#define CAD_CMD_CREBLOCK 508
#define CAD_CMD_BLOCKS 509
#define CAD_CMD_IMAGE 510
#define CAD_CMD_PNTSTYLE 511
#define CAD_CMD_DIMSTYLE 512
#define CAD_CMD_MLSTYLE 513
#define CAD_CMD_FILLING 515
#define CAD_CMD_LAYOUT 516
#define CAD_CMD_XREFS 517
#define CAD_CMD_UNITS 521
#define CAD_CMD_DRWPRM 522
#define CAD_CMD_SYSPRM 523
/* Further commands; host-defined commands take identifiers above CAD_CMD_CUSTOM (zvCreateCommand). */
#define CAD_CMD_EDITSHAPE 32193
#define CAD_CMD_GBR_APERTURES 9001
#define CAD_CMD_GBR_BITMAP 9002
#define CAD_CMD_AKAGRIP 29999
#define CAD_CMD_CUSTOM 30000
/* Two block commands of the window's context menu. */
#define CAD_CMDBLOCK_EDIT 32191
#define CAD_CMDBLOCK_ATT 32192
/* The offset command's options (its start parameter): through a point, or by a distance. */
#define CAD_CMD_OFFSET_POINT 0
#define CAD_CMD_OFFSET_DIST 1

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

/* Modes of the custom-command event (CAD_EVENT_CCMD), read from CAD_PROP_EVENT_MODE. */
#define CAD_CCMD_CREATE 1
#define CAD_CCMD_DESTROY 2
#define CAD_CCMD_START 3
#define CAD_CCMD_FINISH 4
#define CAD_CCMD_LBDOWN 5
#define CAD_CCMD_LBUP 6
#define CAD_CCMD_RBDOWN 7
#define CAD_CCMD_RBUP 8
#define CAD_CCMD_MOUSEMOVE 9
#define CAD_CCMD_PAINT 10
#define CAD_CCMD_SNAP 11
/* zvCmdMessage takes the message-box style bits of Windows, among them this icon. */
#define CAD_MB_ICONWARNING 48

/* Properties of a command (handle from zvCreateCommand or CAD_PROP_EVENT_HCMD). Every command
   answers 2001 and 2003 to 2008; the host's storage (2002, 2010 to 2040) belongs to host commands. */
#define CAD_PROP_CMD_ID 2001
#define CAD_PROP_CMD_PARAM 2002
#define CAD_PROP_CMD_STEP 2003
#define CAD_PROP_CMD_ZVWND 2004
#define CAD_PROP_CMD_HWND 2005
#define CAD_PROP_CMD_DRW 2006
#define CAD_PROP_CMD_BLOCK 2007
#define CAD_PROP_CMD_CURSORCROSS 2008
#define CAD_PROP_CMD_INT0 2010
#define CAD_PROP_CMD_INT1 2011
#define CAD_PROP_CMD_INT2 2012
#define CAD_PROP_CMD_INT3 2013
#define CAD_PROP_CMD_INT4 2014
#define CAD_PROP_CMD_INT5 2015
#define CAD_PROP_CMD_FLOAT0 2020
#define CAD_PROP_CMD_FLOAT1 2021
#define CAD_PROP_CMD_FLOAT2 2022
#define CAD_PROP_CMD_FLOAT3 2023
#define CAD_PROP_CMD_FLOAT4 2024
#define CAD_PROP_CMD_FLOAT5 2025
#define CAD_PROP_CMD_HAND0 2030
#define CAD_PROP_CMD_HAND1 2031
#define CAD_PROP_CMD_HAND2 2032
#define CAD_PROP_CMD_HAND3 2033
#define CAD_PROP_CMD_HAND4 2034
#define CAD_PROP_CMD_HAND5 2035
#define CAD_PROP_CMD_STR 2040

/* The extended-data cursor (the handle is not used). */
#define CAD_PROP_XDATA_BOOL 10901
#define CAD_PROP_XDATA_INT 10902
#define CAD_PROP_XDATA_FLOAT 10903
#define CAD_PROP_XDATA_STR 10907

/* A property window (zvCreateProps): shown and enabled; the caption column's share of the width. */
#define CAD_PROP_PROPWND_ENABLE 11002
#define CAD_PROP_PROPWND_DIVCOEF 11003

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

/* ---- Drawings: files, memory, table records, lookups and undo ---- */

/* Table kinds (zvDrwGetFirstObject and the other table exports). */
#define CAD_OBJ_LAYER 1
#define CAD_OBJ_LINETYPE 2
#define CAD_OBJ_TEXTSTYLE 3
#define CAD_OBJ_DIMSTYLE 4
#define CAD_OBJ_PNTSTYLE 5
#define CAD_OBJ_IMAGE 6
#define CAD_OBJ_MLSTYLE 8
#define CAD_OBJ_FILLING 9
#define CAD_OBJ_BLOCK 10
#define CAD_OBJ_LAYOUT 11
/* zvDrwGetObjectByID with this identifier renumbers the records a host did not mark with it. */
#define CAD_TABLE_IDSET 349000349
/* What an import does with a block of the same name. */
#define CAD_BLOCK_OVERWRITENO 0
#define CAD_BLOCK_OVERWRITEYES 1
#define CAD_BLOCK_OVERWRITEDLG 2
/* zvDrwExplode modes. */
#define CAD_DRWEXP_PLINES 0
#define CAD_DRWEXP_LINES 1
#define CAD_DRWEXP_LARCS 2
#define CAD_DRWEXP_LCA 3
/* zvDrwUndoRecord modes. */
#define CAD_UNDO_BEGIN 0
#define CAD_UNDO_END 1
/* Filling kind of zvDrwAddFilling. */
#define CAD_FILL_LINES 101

/* ---- end of drawings ---- */

/* ---- Blocks: adding entities, walking, selecting and editing ---- */

/* Entity type codes. */
#define CAD_ENT_LINE 101
#define CAD_ENT_POLYLINE 102
#define CAD_ENT_CIRCLE 103
#define CAD_ENT_ARC 104
#define CAD_ENT_BLOCKREF 105
#define CAD_ENT_POINT 107
#define CAD_ENT_XLINE 108
#define CAD_ENT_ELLIPSE 109
#define CAD_ENT_TEXT 110
#define CAD_ENT_TEXTWIN 111
#define CAD_ENT_CLIPRECT 117
#define CAD_ENT_RECT 118
#define CAD_ENT_MTEXT 122
#define CAD_ENT_ARCTEXT 123
#define CAD_ENT_FACE 126
#define CAD_ENT_BARCODE 150
#define CAD_ENT_SHAPE 160
#define CAD_ENT_XREF 199
#define CAD_ENT_ARROW 301
#define CAD_ENT_SPIRAL 302
/* Dimensions: rotated (also CAD_ENT_DIMROT) and aligned. */
#define CAD_ENT_DIMLIN 131
#define CAD_ENT_DIMROT 131
#define CAD_ENT_DIMALI 132
#define CAD_ENT_DIMORD 133
#define CAD_ENT_DIMRAD 134
#define CAD_ENT_DIMDIA 135
#define CAD_ENT_DIMANG 136
#define CAD_ENT_LEADER 137
/* Options and text justification of zvBlockAddLeader. */
#define CAD_LEADER_VERT 1
#define CAD_LEADER_CORNER 2
#define CAD_LEADER_TCENTER 0
#define CAD_LEADER_TLEFT 1
#define CAD_LEADER_TRIGHT 2
/* Point modes of zvBlockAddPoint2. */
#define CAD_POINT_PIXEL 0
#define CAD_POINT_FILLED 256
/* Polyline fit kinds. */
#define CAD_PLFIT_NONE 0
#define CAD_PLFIT_QUAD 5
#define CAD_PLFIT_CUBIC 6
#define CAD_PLFIT_BEZIER 7
#define CAD_PLFIT_SPLINE 99
#define CAD_PLFIT_ROUND 101
#define CAD_PLFIT_LINQUAD 102
/* Text alignments; ALIGNED and FIT place a text between two points (zvBlockAddText3). */
#define CAD_TA_LEFBOT 0
#define CAD_TA_CENBOT 1
#define CAD_TA_RIGBOT 2
#define CAD_TA_LEFCEN 3
#define CAD_TA_CENCEN 4
#define CAD_TA_RIGCEN 5
#define CAD_TA_LEFTOP 6
#define CAD_TA_CENTOP 7
#define CAD_TA_RIGTOP 8
#define CAD_TA_ALIGNED 11
#define CAD_TA_FIT 12
/* Edges of a face that are not drawn. */
#define CAD_FACE_EDGE1INVIS 1
#define CAD_FACE_EDGE2INVIS 2
#define CAD_FACE_EDGE3INVIS 4
#define CAD_FACE_EDGE4INVIS 8
/* zvBlockSelAlign modes. */
#define CAD_ALIGN_LEFT 1
#define CAD_ALIGN_RIGHT 2
#define CAD_ALIGN_TOP 3
#define CAD_ALIGN_BOTTOM 4
#define CAD_ALIGN_CENTER 5
#define CAD_ALIGN_CENX 6
#define CAD_ALIGN_CENY 7
/* zvBlockSelBlock modes: the selection kept, replaced by a reference, or erased. */
#define CAD_BLK_ENT_RETAIN 0
#define CAD_BLK_ENT_CONVERT 1
#define CAD_BLK_ENT_DELETE 2

/* ---- end of blocks ---- */

/* ---- Entities: edits, intersections, geometry export, mapping and extended data ---- */

/* Entity types of the class-bound exports. */
#define CAD_ENT_ATTRIB 120
/* Grip kinds (zvEntPutGrip turns a rotation centre towards the point). */
#define CAD_GRIP_POINT 0
#define CAD_GRIP_CENROT 1
#define CAD_GRIP_ANGLE 2
#define CAD_GRIP_ANGLE2 3
#define CAD_GRIP_BEZIER 4
#define CAD_GRIP_BEZIER0 5
#define CAD_GRIP_ARCRAD 6
/* zvExpEntity flags: outlines, fill lines, and the finest resolution. */
#define CAD_EXP_OUTLINE 1
#define CAD_EXP_HATCH 2
#define CAD_EXP_ALL 3
#define CAD_EXP_MAXRESOL 4
/* Status bars of zvCreateStatbar: height (5 and below refused), font face (31 characters kept)
   and size, text offset, and the text, background and frame colours. */
#define CAD_PROP_SBAR_H 501
#define CAD_PROP_SBAR_FONTNAME 502
#define CAD_PROP_SBAR_FONTSIZE 503
#define CAD_PROP_SBAR_TEXTY 504
#define CAD_PROP_SBAR_TEXTCOLOR 505
#define CAD_PROP_SBAR_BGCOLOR 506
#define CAD_PROP_SBAR_FRAMECOLOR 507
/* Fonts (read only): engine fonts answer all seven, the fonts available to text styles 601, 602,
   603 and 606. */
#define CAD_PROP_FONT_FILENAME 601
#define CAD_PROP_FONT_NAME 602
#define CAD_PROP_FONT_ZVF 603
#define CAD_PROP_FONT_HEIGHT 604
#define CAD_PROP_FONT_FILLED 605
#define CAD_PROP_FONT_TTF 606
#define CAD_PROP_FONT_NCHARS 607
/* Multipolygons (read only, handle of zvPaint_CreateMpgon): the box of their polygons. */
#define CAD_PROP_MPGON_XMIN 631
#define CAD_PROP_MPGON_YMIN 632
#define CAD_PROP_MPGON_XMAX 633
#define CAD_PROP_MPGON_YMAX 634
#define CAD_PROP_MPGON_XCEN 635
#define CAD_PROP_MPGON_YCEN 636
#define CAD_PROP_MPGON_W 637
#define CAD_PROP_MPGON_H 638
/* Terrain points (handle of a terrain point): number, coordinates, texts, colour index, image file
   (and with the model's image folder), attribute lines 0 to 9. */
#define CAD_PROP_TIN_PNT_I 701
#define CAD_PROP_TIN_PNT_X 702
#define CAD_PROP_TIN_PNT_Y 703
#define CAD_PROP_TIN_PNT_Z 704
#define CAD_PROP_TIN_PNT_NAME 705
#define CAD_PROP_TIN_PNT_DESCR 706
#define CAD_PROP_TIN_PNT_ICOLOR 707
#define CAD_PROP_TIN_PNT_IMGFILE 708
#define CAD_PROP_TIN_PNT_IMGFILE2 709
#define CAD_PROP_TIN_PNT_ATTR 710
#define CAD_PROP_TIN_PNT_ATTR1 711
#define CAD_PROP_TIN_PNT_ATTR2 712
#define CAD_PROP_TIN_PNT_ATTR3 713
#define CAD_PROP_TIN_PNT_ATTR4 714
#define CAD_PROP_TIN_PNT_ATTR5 715
#define CAD_PROP_TIN_PNT_ATTR6 716
#define CAD_PROP_TIN_PNT_ATTR7 717
#define CAD_PROP_TIN_PNT_ATTR8 718
#define CAD_PROP_TIN_PNT_ATTR9 719
/* Terrain triangles (handle of a terrain triangle): all read only but the flags and the mark. */
#define CAD_PROP_TIN_TR_I 731
#define CAD_PROP_TIN_TR_PT0 732
#define CAD_PROP_TIN_TR_PT1 733
#define CAD_PROP_TIN_TR_PT2 734
#define CAD_PROP_TIN_TR_PT0X 735
#define CAD_PROP_TIN_TR_PT0Y 736
#define CAD_PROP_TIN_TR_PT0Z 737
#define CAD_PROP_TIN_TR_PT1X 738
#define CAD_PROP_TIN_TR_PT1Y 739
#define CAD_PROP_TIN_TR_PT1Z 740
#define CAD_PROP_TIN_TR_PT2X 741
#define CAD_PROP_TIN_TR_PT2Y 742
#define CAD_PROP_TIN_TR_PT2Z 743
#define CAD_PROP_TIN_TR_XC 744
#define CAD_PROP_TIN_TR_YC 745
#define CAD_PROP_TIN_TR_ZC 746
#define CAD_PROP_TIN_TR_NVX 747
#define CAD_PROP_TIN_TR_NVY 748
#define CAD_PROP_TIN_TR_NVZ 749
#define CAD_PROP_TIN_TR_NANG 750
#define CAD_PROP_TIN_TR_XMIN 751
#define CAD_PROP_TIN_TR_YMIN 752
#define CAD_PROP_TIN_TR_ZMIN 753
#define CAD_PROP_TIN_TR_XMAX 754
#define CAD_PROP_TIN_TR_YMAX 755
#define CAD_PROP_TIN_TR_ZMAX 756
#define CAD_PROP_TIN_TR_DX 757
#define CAD_PROP_TIN_TR_DY 758
#define CAD_PROP_TIN_TR_DZ 759
#define CAD_PROP_TIN_TR_FLAGS 760
#define CAD_PROP_TIN_TR_MARK 761
/* The terrain model (any handle). */
#define CAD_PROP_TIN_FILENAME 1801
#define CAD_PROP_TIN_EMBEDDED 1802
#define CAD_PROP_TIN_XMIN 1805
#define CAD_PROP_TIN_XMAX 1806
#define CAD_PROP_TIN_YMIN 1807
#define CAD_PROP_TIN_YMAX 1808
#define CAD_PROP_TIN_ZMIN 1809
#define CAD_PROP_TIN_ZMAX 1810
#define CAD_PROP_TIN_DX 1811
#define CAD_PROP_TIN_DY 1812
#define CAD_PROP_TIN_DZ 1813
#define CAD_PROP_TIN_NPOINTS 1814
#define CAD_PROP_TIN_NTRIANS 1815
#define CAD_PROP_TIN_NBNDPTS 1816
#define CAD_PROP_TIN_VIEWPT 1821
#define CAD_PROP_TIN_VIEWPTN 1822
#define CAD_PROP_TIN_VIEWPTI 1823
#define CAD_PROP_TIN_VIEWPTZ 1824
#define CAD_PROP_TIN_VIEWTR 1825
#define CAD_PROP_TIN_VIEWTRF 1826
#define CAD_PROP_TIN_VIEWTRI 1827
#define CAD_PROP_TIN_VIEWTRV 1828
#define CAD_PROP_TIN_VIEWBND 1829
#define CAD_PROP_TIN_VIEWBNDI 1830
#define CAD_PROP_TIN_VIEWISO 1831
#define CAD_PROP_TIN_NCOLPNT 1841
#define CAD_PROP_TIN_ICOLPNT 1842
#define CAD_PROP_TIN_COLPNT 1843
#define CAD_PROP_TIN_COLTR 1844
#define CAD_PROP_TIN_COLTRI 1845
#define CAD_PROP_TIN_COLTRV 1846
#define CAD_PROP_TIN_COLISO 1847
#define CAD_PROP_TIN_COLISOB 1848
#define CAD_PROP_TIN_ISOSTEP 1851
#define CAD_PROP_TIN_ISOBOLD 1852
#define CAD_PROP_TIN_ISOBASE 1853
#define CAD_PROP_TIN_IMGDIR 1859
/* Correction grids (read only, handle of zvGridCreate). */
#define CAD_PROP_GRID_XMIN 1862
#define CAD_PROP_GRID_XMAX 1863
#define CAD_PROP_GRID_YMIN 1864
#define CAD_PROP_GRID_YMAX 1865
#define CAD_PROP_GRID_W 1866
#define CAD_PROP_GRID_H 1867
#define CAD_PROP_GRID_NCELLX 1868
#define CAD_PROP_GRID_NCELLY 1869
/* The extended data of an entity: its address is read whole with zvPropGetInt64. */
#define CAD_PROP_ENT_XDATAKIND 5041
#define CAD_PROP_ENT_XDATAFLAGS 5042
#define CAD_PROP_ENT_XDATASIZE 5043
#define CAD_PROP_ENT_XDATA 5044

/* ---- end of entities ---- */

/* ---- Hatches: patterns, boundaries and their properties ---- */

#define CAD_ENT_HATCH 124
#define CAD_PROP_HATCH_NAME 5631
#define CAD_PROP_HATCH_PATTERN 5632
#define CAD_PROP_HATCH_SCALE 5633
#define CAD_PROP_HATCH_ANGLE 5634
#define CAD_PROP_HATCH_SIZE 5635
#define CAD_PROP_HATCH_ASSOC 5636
#define CAD_PROP_HATCH_SOLID 5637
#define CAD_PROP_HATCH_CUSTOM 5638
#define CAD_PROP_HATCH_NENTS 5639
#define CAD_PROP_HATCH_NPT 5640
#define CAD_PROP_HATCH_NLOOP 5641
#define CAD_PROP_HATCH_NHPL 5642
#define CAD_PROP_HATCH_IHPL 5643
#define CAD_PROP_HATCH_FALPHA 5644
#define CAD_PROP_HATCH_AREA 5645
/* The pattern line chosen with CAD_PROP_HATCH_IHPL. */
#define CAD_PROP_HPL_ANGLE 5651
#define CAD_PROP_HPL_X0 5652
#define CAD_PROP_HPL_Y0 5653
#define CAD_PROP_HPL_DX 5654
#define CAD_PROP_HPL_DY 5655
#define CAD_PROP_HPL_NDASH 5656
#define CAD_PROP_HPL_DASH1 5657
#define CAD_PROP_HPL_DASH2 5658
#define CAD_PROP_HPL_DASH3 5659
#define CAD_PROP_HPL_DASH4 5660
#define CAD_PROP_HPL_DASH5 5661
#define CAD_PROP_HPL_DASH6 5662
#define CAD_PROP_HPL_DASH7 5663
#define CAD_PROP_HPL_DASH8 5664

/* ---- end of hatches ---- */

/* ---- Further named numbers, written from zorvik_numbers.txt by scripts/gen_engine_numbers.py ---- */

/* Width and height in pixels of the preview images of the recent-files list. */
#define CAD_MRU_IMAGE_W 246
#define CAD_MRU_IMAGE_H 190

/* Fill kinds. */
#define CAD_FILL_NONE 100
#define CAD_FILL_HATCH 102

/* Drawing units. */
#define CAD_INSUNIT_UNDEFINED 0
#define CAD_INSUNIT_INCHES 1
#define CAD_INSUNIT_FEET 2
#define CAD_INSUNIT_MILES 3
#define CAD_INSUNIT_MILLIMETERS 4
#define CAD_INSUNIT_CENTIMETERS 5
#define CAD_INSUNIT_METERS 6
#define CAD_INSUNIT_KILOMETERS 7
#define CAD_INSUNIT_MICROINCHES 8
#define CAD_INSUNIT_MILS 9
#define CAD_INSUNIT_YARDS 10
#define CAD_INSUNIT_ANGSTROMS 11
#define CAD_INSUNIT_NANOMETERS 12
#define CAD_INSUNIT_MICRONS 13
#define CAD_INSUNIT_DECIMETERS 14
#define CAD_INSUNIT_DEKAMETERS 15
#define CAD_INSUNIT_HECTOMETERS 16
#define CAD_INSUNIT_GIGAMETERS 17
#define CAD_INSUNIT_ASTRONOMICAL 18
#define CAD_INSUNIT_LIGHTYEARS 19
#define CAD_INSUNIT_PARSECS 20

/* Formats of linear values. */
#define CAD_LUNIT_SCIEN 1
#define CAD_LUNIT_DECIM 2
#define CAD_LUNIT_ENGIN 3
#define CAD_LUNIT_ARCHI 4
#define CAD_LUNIT_FRACT 5

/* Formats of angular values. */
#define CAD_AUNIT_DEGREE 0
#define CAD_AUNIT_DMS 1
#define CAD_AUNIT_GRAD 2
#define CAD_AUNIT_RADIAN 3
#define CAD_AUNIT_SURVEY 4

/* Formats of angular values, the same members and values as CAD_AUNIT_. */
#define CAD_ANGLE_DEGREE 0
#define CAD_ANGLE_DMS 1
#define CAD_ANGLE_GRAD 2
#define CAD_ANGLE_RADIAN 3
#define CAD_ANGLE_SURVEY 4

/* Text alignments, left, centre and right at the bottom, centre and top, then ALIGNED and FIT. */
#define CAD_TA_CENTER 4

/* Text generation flags. */
#define CAD_TEXT_BACKWARD 2
#define CAD_TEXT_UPDOWN 4

/* Left, centre and right. */
#define CAD_ATA_LEFT 0
#define CAD_ATA_CENTER 1
#define CAD_ATA_RIGHT 2

/* Left, centre and right. */
#define CAD_BTA_LEFT 0
#define CAD_BTA_CENTER 1
#define CAD_BTA_RIGHT 2

/* Polyline fit kinds, BULGE and NONE both 0. */
#define CAD_PLFIT_BULGE 0

/* Point display modes PIXEL to TICK, the shape flags CIRCLE, SQUARE, RHOMB and FILLED, and two
   beam modes. */
#define CAD_POINT_NONE 1
#define CAD_POINT_PLUS 2
#define CAD_POINT_X 3
#define CAD_POINT_TICK 4
#define CAD_POINT_CIRCLE 32
#define CAD_POINT_SQUARE 64
#define CAD_POINT_RHOMB 128
#define CAD_POINT_BEAM0 10000
#define CAD_POINT_BEAM1 10001

/* Keyboard layouts. */
#define CAD_KBD_QWERTY 0
#define CAD_KBD_AZERTY 1
#define CAD_KBD_QWERTZ 2

/* Cursor kinds. */
#define CAD_CURSOR_NULL 0
#define CAD_CURSOR_ARROW 1
#define CAD_CURSOR_CROSS 2
#define CAD_CURSOR_HAND 3
#define CAD_CURSOR_HELP 4
#define CAD_CURSOR_NO 5
#define CAD_CURSOR_WAIT 6
#define CAD_CURSOR_PAN1 7
#define CAD_CURSOR_PAN2 8

/* Zoom steps of the magnifier of a window and its CENTER flag. */
#define CAD_MAG_ZOOM_4 0
#define CAD_MAG_ZOOM_6 1
#define CAD_MAG_ZOOM_8 2
#define CAD_MAG_ZOOM_10 3
#define CAD_MAG_ZOOM_12 4
#define CAD_MAG_ZOOM_14 5
#define CAD_MAG_CENTER 1

/* Help context identifiers of the engine dialogs, reported with the help event, 3 and 35 to 40
   not assigned. */
#define CAD_HELP_DG_PRINT 1
#define CAD_HELP_DG_RASTER 2
#define CAD_HELP_DG_GBR_APERS 4
#define CAD_HELP_DG_GBR_BITMAP 5
#define CAD_HELP_DG_COLOR 6
#define CAD_HELP_DG_LAYERS 7
#define CAD_HELP_DG_SELLTYPE 8
#define CAD_HELP_DG_LINETYPES 9
#define CAD_HELP_DG_LOADLINETYPE 10
#define CAD_HELP_DG_TEXTSTYLES 11
#define CAD_HELP_DG_PNTSTYLES 12
#define CAD_HELP_DG_DIMSTYLES 13
#define CAD_HELP_DG_HATSTYLES 14
#define CAD_HELP_DG_SELBLOCK 15
#define CAD_HELP_DG_SELTSTYLE 16
#define CAD_HELP_DG_SELPTYPE 17
#define CAD_HELP_DG_CREBLOCK 18
#define CAD_HELP_DG_BLOCKS 19
#define CAD_HELP_DG_LAYOUTS 20
#define CAD_HELP_DG_PAGEPROP 21
#define CAD_HELP_DG_IMAGES 22
#define CAD_HELP_DG_IMAGEINSERT 23
#define CAD_HELP_DG_SELFONT 24
#define CAD_HELP_DG_TEXT 25
#define CAD_HELP_DG_ARCTEXT 26
#define CAD_HELP_DG_INPUTCOORD 27
#define CAD_HELP_DG_WORKFIELD 28
#define CAD_HELP_DG_CRBITMAP 29
#define CAD_HELP_DG_INSERT 30
#define CAD_HELP_DG_TSP 31
#define CAD_HELP_DG_ARRAY 32
#define CAD_HELP_DG_ARRAYARC 33
#define CAD_HELP_DG_HATCH 34
#define CAD_HELP_DG_GRID 41
#define CAD_HELP_DG_PTRACK 42
#define CAD_HELP_DG_OSNAP 43
#define CAD_HELP_DG_KBMOVE 44
#define CAD_HELP_DG_DRWPROPS 45
#define CAD_HELP_DG_SYSPROPS 46
#define CAD_HELP_DG_SELECTION 47
#define CAD_HELP_DG_RPOLYGON 48
#define CAD_HELP_DG_LIMITS 49
#define CAD_HELP_DG_NDLSET 50
#define CAD_HELP_DG_LMESH 51
#define CAD_HELP_DG_CRECTS 52

/* Message-box button sets and icon flags, the values of the Win32 message-box flags. */
#define CAD_MB_OK 0
#define CAD_MB_OKCANCEL 1
#define CAD_MB_ABORTRETRYIGNORE 2
#define CAD_MB_YESNOCANCEL 3
#define CAD_MB_YESNO 4
#define CAD_MB_RETRYCANCEL 5
#define CAD_MB_CANCELTRYCONTINUE 6
#define CAD_MB_HELP 16384
#define CAD_MB_ICONSTOP 16
#define CAD_MB_ICONERROR 16
#define CAD_MB_ICONHAND 16
#define CAD_MB_ICONQUESTION 32
#define CAD_MB_ICONEXCLAMATION 48
#define CAD_MB_ICONINFORMATION 64
#define CAD_MB_ICONASTERISK 64

/* Entity type codes, DIMROT and DIMLIN sharing 131, ALL standing for every type. */
#define CAD_ENT_IMAGEREF 115
#define CAD_ENT_VIEWPORT 116
#define CAD_ENT_MLINE 127
#define CAD_ENT_CUSTOM 1000
#define CAD_ENT_ALL 32767

/* Special line weights. */
#define CAD_LWEIGHT_DEFAULT (-3)
#define CAD_LWEIGHT_BYBLOCK (-2)
#define CAD_LWEIGHT_BYLAYER (-1)

/* Special line weights under a second name, the same values as CAD_LWEIGHT_. */
#define CAD_LWIDTH_DEFAULT (-3)
#define CAD_LWIDTH_BYBLOCK (-2)
#define CAD_LWIDTH_BYLAYER (-1)

/* How selected entities are drawn, in the selection colour or in their own. */
#define CAD_SELPEN_COLOR 0
#define CAD_SELPEN_BYENT 1

/* Justifications of a multiline. */
#define CAD_MLINE_TOP 0
#define CAD_MLINE_MIDDLE 1
#define CAD_MLINE_BOTTOM 2

/* Kinds of plug-in interface: import drawing, export drawing, load image. */
#define CAD_PLUG_IMPDRW 2
#define CAD_PLUG_EXPDRW 3
#define CAD_PLUG_IMGDIB 4

/* Four codes. */
#define CAD_FP_FLOAD 0
#define CAD_FP_FSAVE 1
#define CAD_FP_NITEMS 2
#define CAD_FP_ITEM 3

/* Object-snap mode bits, ALL being the union of the ten snap bits and NONE a bit of its own. */
#define CAD_OSNAP_NULL 0
#define CAD_OSNAP_NODE 1
#define CAD_OSNAP_ENDPOINT 2
#define CAD_OSNAP_MIDPOINT 4
#define CAD_OSNAP_CENTER 8
#define CAD_OSNAP_NEAREST 16
#define CAD_OSNAP_INTER 32
#define CAD_OSNAP_PERPEND 64
#define CAD_OSNAP_TANGENT 128
#define CAD_OSNAP_QUADRANT 256
#define CAD_OSNAP_INSERT 512
#define CAD_OSNAP_NONE 1024
#define CAD_OSNAP_ALL 1023

/* Attribute flag bits. */
#define CAD_ATTRIB_HIDDEN 1
#define CAD_ATTRIB_CONST 2
#define CAD_ATTRIB_VERIFY 4
#define CAD_ATTRIB_PRESET 8
#define CAD_ATTRIB_LOCK 16
#define CAD_ATTRIB_MTEXT 32

/* Edge flags of a 3-D face, one bit per edge under two names. */
#define CAD_FACE_EDGE1HIDDEN 1
#define CAD_FACE_EDGE2HIDDEN 2
#define CAD_FACE_EDGE3HIDDEN 4
#define CAD_FACE_EDGE4HIDDEN 8

/* Arrow-head kinds. */
#define CAD_ARROW_CLOSEDF 0
#define CAD_ARROW_CLOSEDB 1
#define CAD_ARROW_CLOSED 2
#define CAD_ARROW_DOT 3
#define CAD_ARROW_ARCHTICK 4
#define CAD_ARROW_OBLIQUE 5
#define CAD_ARROW_OPEN 6
#define CAD_ARROW_ORIGIN 7
#define CAD_ARROW_ORIGIN2 8
#define CAD_ARROW_OPEN90 9
#define CAD_ARROW_OPEN30 10
#define CAD_ARROW_DOTSMALL 11
#define CAD_ARROW_DOTB 12
#define CAD_ARROW_DOTSMALLB 13
#define CAD_ARROW_BOX 14
#define CAD_ARROW_BOXF 15
#define CAD_ARROW_DATUM 16
#define CAD_ARROW_DATUMF 17
#define CAD_ARROW_INTEGRAL 18
#define CAD_ARROW_NONE 19

/* Options of CAD_CMD_LINE. */
#define CAD_LINE_SERIAL 1
#define CAD_LINE_SEPARATE 2

/* Options of CAD_CMD_XLINE. */
#define CAD_XLINE_BASE 1
#define CAD_XLINE_ANG 2
#define CAD_XLINE_SEP 3
#define CAD_XLINE_RAY 4
#define CAD_XLINE_XLINE 5

/* Options of CAD_CMD_CIRCLE. */
#define CAD_CIRCLE_CR 1
#define CAD_CIRCLE_2P 2
#define CAD_CIRCLE_3P 3

/* Options of CAD_CMD_ARC. */
#define CAD_ARC_SME 1
#define CAD_ARC_SEM 2
#define CAD_ARC_SEC 3
#define CAD_ARC_SED 4
#define CAD_ARC_CSE 5
#define CAD_ARC_CONT 6

/* Options of CAD_CMD_ELLIPSE. */
#define CAD_ELL_AX 1
#define CAD_ELL_CEN 2
#define CAD_ELL_RECT 3

/* Options of CAD_CMD_INSERT. */
#define CAD_INSERT_DLG 1
#define CAD_INSERT_NODLG 2
#define CAD_INSERT_RESET 3

/* Options of CAD_CMD_BARCODE. */
#define CAD_BARCODE_DM 9
#define CAD_BARCODE_DMR 10

/* Options of CAD_CMD_COPY. */
#define CAD_COPY_MOVE 1
#define CAD_COPY_ROTATE 2
#define CAD_COPY_SCALE 3
#define CAD_COPY_MIRROR 4
#define CAD_COPY_ARRRECT 5
#define CAD_COPY_ARRCIRC 6

/* Options of CAD_CMD_ORDER. */
#define CAD_ORDER_FRONT 1
#define CAD_ORDER_BACK 2
#define CAD_ORDER_ABOVE 3
#define CAD_ORDER_UNDER 4
#define CAD_ORDER_SWAP 5

/* Properties of the engine's global settings, used with handle 0. */
#define CAD_PROP_G_SAVECFG 18

/* Properties of a drawing. */
#define CAD_PROP_DRW_UID 3001
#define CAD_PROP_DRW_FILENAME 3002
#define CAD_PROP_DRW_DESCR 3003
#define CAD_PROP_DRW_COMMENT 3003
#define CAD_PROP_DRW_READONLY 3004
#define CAD_PROP_DRW_DIRTY 3005
#define CAD_PROP_DRW_IDMAX 3006
#define CAD_PROP_DRW_SYNCZOOM 3011
#define CAD_PROP_DRW_HASALPHABLEND 3013
#define CAD_PROP_DRW_BLKREFGRIPS 3014
#define CAD_PROP_DRW_JL_BASE 3015
#define CAD_PROP_DRW_JL_BASEX 3016
#define CAD_PROP_DRW_JL_BASEY 3017
#define CAD_PROP_DRW_JL_LAYER 3018
#define CAD_PROP_DRW_EXTOFFLAYER 3019
#define CAD_PROP_DRW_COLORBACKM 3031
#define CAD_PROP_DRW_COLORBACKP 3032
#define CAD_PROP_DRW_COLORFOREM 3033
#define CAD_PROP_DRW_COLORFOREP 3034
#define CAD_PROP_DRW_COLORCURSORM 3035
#define CAD_PROP_DRW_COLORCURSORP 3036
#define CAD_PROP_DRW_COLORPAPER 3037
#define CAD_PROP_DRW_LAYER 3051
#define CAD_PROP_DRW_LINETYPE 3052
#define CAD_PROP_DRW_LTSCALE 3053
#define CAD_PROP_DRW_TEXTSTYLE 3054
#define CAD_PROP_DRW_DIMSTYLE 3055
#define CAD_PROP_DRW_PNTSTYLE 3056
#define CAD_PROP_DRW_MLSTYLE 3057
#define CAD_PROP_DRW_FILLING 3058
#define CAD_PROP_DRW_BLOCK 3059
#define CAD_PROP_DRW_VISBLOCK 3060
#define CAD_PROP_DRW_BARCTYPE 3061
#define CAD_PROP_DRW_BARCSOLID 3062
#define CAD_PROP_DRW_LWMODE 3063
#define CAD_PROP_DRW_LWSCALE 3064
#define CAD_PROP_DRW_LWIDTH 3065
#define CAD_PROP_DRW_LWDEFAULT 3066
#define CAD_PROP_DRW_COLOR 3081
#define CAD_PROP_DRW_COLORBYLAYER 3082
#define CAD_PROP_DRW_COLORBYBLOCK 3083
#define CAD_PROP_DRW_COLORI 3084
#define CAD_PROP_DRW_COLORT 3085
#define CAD_PROP_DRW_FCOLOR 3086
#define CAD_PROP_DRW_FCOLORBYLAYER 3087
#define CAD_PROP_DRW_FCOLORBYBLOCK 3088
#define CAD_PROP_DRW_FCOLORI 3089
#define CAD_PROP_DRW_FCOLORT 3090
#define CAD_PROP_DRW_SELPENMODE 3101
#define CAD_PROP_DRW_SELCOLOR 3102
#define CAD_PROP_DRW_SELCOLOR2 3103
#define CAD_PROP_DRW_SELBYLAYER 3104
#define CAD_PROP_DRW_SELINPGON 3105
#define CAD_PROP_DRW_SELINPGONF 3106
#define CAD_PROP_DRW_SELINIMG 3107
#define CAD_PROP_DRW_LOCKSEL 3108
#define CAD_PROP_DRW_ENABLEGRIPS 3121
#define CAD_PROP_DRW_GRIPSLIMIT 3122
#define CAD_PROP_DRW_GRIPCOLORF 3123
#define CAD_PROP_DRW_GRIPCOLORB 3124
#define CAD_PROP_DRW_EXPLODEARC 3131
#define CAD_PROP_DRW_EXPPLINELA 3132
#define CAD_PROP_DRW_EXPSIMPLINE 3133
#define CAD_PROP_DRW_EXPTEXTSPLINE 3134
#define CAD_PROP_DRW_BLOCK_MODEL 3151
#define CAD_PROP_DRW_LAYER_0 3152
#define CAD_PROP_DRW_LINETYPE_CONT 3153
#define CAD_PROP_DRW_LINETYPE_BYLAY 3154
#define CAD_PROP_DRW_LINETYPE_BYBLK 3155
#define CAD_PROP_DRW_TEXTSTYLE_STD 3156
#define CAD_PROP_DRW_TSTYLE_STD 3156
#define CAD_PROP_DRW_PNTSTYLE_STD 3157
#define CAD_PROP_DRW_DIMSTYLE_STD 3158
#define CAD_PROP_DRW_MLSTYLE_STD 3159
#define CAD_PROP_DRW_FILL_NONE 3160
#define CAD_PROP_DRW_FILL_SOLID 3161
#define CAD_PROP_DRW_RESOLARC 3171
#define CAD_PROP_DRW_RESOLSPLINE 3172
#define CAD_PROP_DRW_RESOLTEXT 3173
#define CAD_PROP_DRW_LIM_MIXPIXSIZE 3181
#define CAD_PROP_DRW_LIM_MAXLEF 3182
#define CAD_PROP_DRW_LIM_MAXBOT 3183
#define CAD_PROP_DRW_LIM_MAXRIG 3184
#define CAD_PROP_DRW_LIM_MAXTOP 3185
#define CAD_PROP_DRW_LIM_MAXON 3186
#define CAD_PROP_DRW_MARKVIEW 3191
#define CAD_PROP_DRW_MARKADD 3192
#define CAD_PROP_DRW_MARKEDIT 3193
#define CAD_PROP_DRW_NDL 3194
#define CAD_PROP_DRW_NDLNEWENT 3195
#define CAD_PROP_DRW_NDLFILE 3196
#define CAD_PROP_DRW_XDATASIZE 3251
#define CAD_PROP_DRW_XDATA 3252
#define CAD_PROP_DRW_INT0 3260
#define CAD_PROP_DRW_INT1 3261
#define CAD_PROP_DRW_INT2 3262
#define CAD_PROP_DRW_INT3 3263
#define CAD_PROP_DRW_INT4 3264
#define CAD_PROP_DRW_INT5 3265
#define CAD_PROP_DRW_INT6 3266
#define CAD_PROP_DRW_INT7 3267
#define CAD_PROP_DRW_INT8 3268
#define CAD_PROP_DRW_INT9 3269
#define CAD_PROP_DRW_FLOAT0 3270
#define CAD_PROP_DRW_FLOAT1 3271
#define CAD_PROP_DRW_FLOAT2 3272
#define CAD_PROP_DRW_FLOAT3 3273
#define CAD_PROP_DRW_FLOAT4 3274
#define CAD_PROP_DRW_FLOAT5 3275
#define CAD_PROP_DRW_FLOAT6 3276
#define CAD_PROP_DRW_FLOAT7 3277
#define CAD_PROP_DRW_FLOAT8 3278
#define CAD_PROP_DRW_FLOAT9 3279
#define CAD_PROP_DRW_STR0 3280
#define CAD_PROP_DRW_STR1 3281
#define CAD_PROP_DRW_STR2 3282
#define CAD_PROP_DRW_STR3 3283
#define CAD_PROP_DRW_STR4 3284
#define CAD_PROP_DRW_STR5 3285
#define CAD_PROP_DRW_STR6 3286
#define CAD_PROP_DRW_STR7 3287
#define CAD_PROP_DRW_STR8 3288
#define CAD_PROP_DRW_STR9 3289

/* Properties of any table record. */
#define CAD_PROP_TABLE_ID 4001
#define CAD_PROP_TABLE_NAME 4002
#define CAD_PROP_TABLE_DESC 4003
#define CAD_PROP_TABLE_DESCR 4003
#define CAD_PROP_TABLE_DRW 4004
#define CAD_PROP_TABLE_DELETED 4005
#define CAD_PROP_TABLE_ODHANDLE 4010
#define CAD_PROP_TABLE_TYPE 4011
#define CAD_PROP_TABLE_PRIORITY 4012
#define CAD_PROP_TABLE_NREFS 4013
#define CAD_PROP_TABLE_XDATASIZE 4051
#define CAD_PROP_TABLE_XDATA 4052
#define CAD_PROP_TABLE_XSTR 4053
#define CAD_PROP_TABLE_INT0 4060
#define CAD_PROP_TABLE_INT1 4061
#define CAD_PROP_TABLE_INT2 4062
#define CAD_PROP_TABLE_INT3 4063
#define CAD_PROP_TABLE_INT4 4064
#define CAD_PROP_TABLE_FLOAT0 4070
#define CAD_PROP_TABLE_FLOAT1 4071
#define CAD_PROP_TABLE_FLOAT2 4072
#define CAD_PROP_TABLE_FLOAT3 4073
#define CAD_PROP_TABLE_FLOAT4 4074

/* Properties of a layer. */
#define CAD_PROP_LAYER_ID 4001
#define CAD_PROP_LAYER_NAME 4002
#define CAD_PROP_LAYER_DESC 4003
#define CAD_PROP_LAYER_DESCR 4003
#define CAD_PROP_LAYER_DRW 4004
#define CAD_PROP_LAYER_DELETED 4005
#define CAD_PROP_LAYER_COLOR 4101
#define CAD_PROP_LAYER_COLORI 4102
#define CAD_PROP_LAYER_COLORT 4103
#define CAD_PROP_LAYER_FCOLOR 4104
#define CAD_PROP_LAYER_FCOLORI 4105
#define CAD_PROP_LAYER_FCOLORT 4106
#define CAD_PROP_LAYER_LINETYPE 4111
#define CAD_PROP_LAYER_LWEIGHT 4112
#define CAD_PROP_LAYER_LWIDTH 4112
#define CAD_PROP_LAYER_LOCKED 4113
#define CAD_PROP_LAYER_NOPRINT 4114
#define CAD_PROP_LAYER_VISIBLE 4115
#define CAD_PROP_LAYER_0 4116
#define CAD_PROP_LAYER_NODLG 4117
#define CAD_PROP_LAYER_JUMPLINES 4118
#define CAD_PROP_LAYER_OSNAP 4119
#define CAD_PROP_LAYER_NOEXPORT 4120

/* Properties of a linetype. */
#define CAD_PROP_LINETYPE_ID 4001
#define CAD_PROP_LINETYPE_NAME 4002
#define CAD_PROP_LINETYPE_DESC 4003
#define CAD_PROP_LINETYPE_DESCR 4003
#define CAD_PROP_LINETYPE_DRW 4004
#define CAD_PROP_LINETYPE_DELETED 4005
#define CAD_PROP_LINETYPE_DATA 4145
#define CAD_PROP_LINETYPE_SCALE 4146
#define CAD_PROP_LINETYPE_CONTINUOUS 4147
#define CAD_PROP_LINETYPE_BYLAYER 4148
#define CAD_PROP_LINETYPE_BYBLOCK 4149
#define CAD_PROP_LINETYPE_STD 4150
#define CAD_PROP_LINETYPE_PATLEN 4151
#define CAD_PROP_LINETYPE_NELEM 4153
#define CAD_PROP_LINETYPE_IELEM 4154

/* Properties of one element of a linetype pattern. */
#define CAD_PROP_LTELEM_LEN 4155
#define CAD_PROP_LTELEM_COMPLEX 4156
#define CAD_PROP_LTELEM_SHAPE 4157
#define CAD_PROP_LTELEM_TEXT 4158
#define CAD_PROP_LTELEM_STYLE 4159
#define CAD_PROP_LTELEM_FONTNAME 4160
#define CAD_PROP_LTELEM_SCALE 4161
#define CAD_PROP_LTELEM_ANGLE 4162
#define CAD_PROP_LTELEM_ABSANGLE 4163
#define CAD_PROP_LTELEM_X 4164
#define CAD_PROP_LTELEM_Y 4165

/* Properties of a text style. */
#define CAD_PROP_TSTYLE_ID 4001
#define CAD_PROP_TSTYLE_NAME 4002
#define CAD_PROP_TSTYLE_DESC 4003
#define CAD_PROP_TSTYLE_DESCR 4003
#define CAD_PROP_TSTYLE_DRW 4004
#define CAD_PROP_TSTYLE_DELETED 4005
#define CAD_PROP_TSTYLE_FONT 4175
#define CAD_PROP_TSTYLE_HFONT 4176
#define CAD_PROP_TSTYLE_HEIGHT 4177
#define CAD_PROP_TSTYLE_WSCALE 4178
#define CAD_PROP_TSTYLE_OBLIQUE 4179
#define CAD_PROP_TSTYLE_ANGLE 4180
#define CAD_PROP_TSTYLE_ALIGN 4181
#define CAD_PROP_TSTYLE_UPDOWN 4182
#define CAD_PROP_TSTYLE_BACKWARD 4183
#define CAD_PROP_TSTYLE_LINESPACE 4184
#define CAD_PROP_TSTYLE_CHARSPACE 4185
#define CAD_PROP_TSTYLE_STANDARD 4186
#define CAD_PROP_TSTYLE_SHAPES 4187
#define CAD_PROP_TSTYLE_WINFONT 4188
#define CAD_PROP_TSTYLE_SOLID 4189
#define CAD_PROP_TSTYLE_CLOSED 4190
#define CAD_PROP_TSTYLE_HOLLOW 4191
#define CAD_PROP_TSTYLE_BOLD 4192
#define CAD_PROP_TSTYLE_ITALIC 4193
#define CAD_PROP_TSTYLE_UNDERLINE 4194
#define CAD_PROP_TSTYLE_STRIKEOUT 4195

/* Properties of a dimension style. */
#define CAD_PROP_DIMST_ID 4001
#define CAD_PROP_DIMST_NAME 4002
#define CAD_PROP_DIMST_DESC 4003
#define CAD_PROP_DIMST_DESCR 4003
#define CAD_PROP_DIMST_DRW 4004
#define CAD_PROP_DIMST_DELETED 4005
#define CAD_PROP_DIMST_STANDARD 4205
#define CAD_PROP_DIMST_ADEC 4211
#define CAD_PROP_DIMST_ASZ 4212
#define CAD_PROP_DIMST_AUNIT 4213
#define CAD_PROP_DIMST_AZIN 4214
#define CAD_PROP_DIMST_BLK1 4215
#define CAD_PROP_DIMST_BLK2 4216
#define CAD_PROP_DIMST_CEN 4217
#define CAD_PROP_DIMST_CLRD 4218
#define CAD_PROP_DIMST_CLRE 4219
#define CAD_PROP_DIMST_CLRT 4220
#define CAD_PROP_DIMST_DEC 4221
#define CAD_PROP_DIMST_DSEP 4222
#define CAD_PROP_DIMST_EXE 4223
#define CAD_PROP_DIMST_EXO 4224
#define CAD_PROP_DIMST_GAP 4225
#define CAD_PROP_DIMST_LDRBLK 4226
#define CAD_PROP_DIMST_LFAC 4227
#define CAD_PROP_DIMST_LWD 4228
#define CAD_PROP_DIMST_LWE 4229
#define CAD_PROP_DIMST_POST 4230
#define CAD_PROP_DIMST_RND 4231
#define CAD_PROP_DIMST_SCALE 4232
#define CAD_PROP_DIMST_TAD 4233
#define CAD_PROP_DIMST_TIH 4234
#define CAD_PROP_DIMST_TXT 4235
#define CAD_PROP_DIMST_TXSTY 4236
#define CAD_PROP_DIMST_TSTYLE 4236
#define CAD_PROP_DIMST_LUNIT 4237
#define CAD_PROP_DIMST_ZIN 4238

/* Properties of a point style. */
#define CAD_PROP_PSTYLE_ID 4001
#define CAD_PROP_PSTYLE_NAME 4002
#define CAD_PROP_PSTYLE_DESC 4003
#define CAD_PROP_PSTYLE_DESCR 4003
#define CAD_PROP_PSTYLE_DRW 4004
#define CAD_PROP_PSTYLE_DELETED 4005
#define CAD_PROP_PSTYLE_STANDARD 4265
#define CAD_PROP_PSTYLE_BLOCK 4266
#define CAD_PROP_PSTYLE_BSCALE 4267
#define CAD_PROP_PSTYLE_TSTYLE 4268
#define CAD_PROP_PSTYLE_TH 4269
#define CAD_PROP_PSTYLE_TWS 4270
#define CAD_PROP_PSTYLE_PTMODE 4271
#define CAD_PROP_PSTYLE_PTSIZE 4272
#define CAD_PROP_PSTYLE_SNAP 4273
#define CAD_PROP_PSTYLE_FIXED 4274

/* Properties of a multiline style. */
#define CAD_PROP_MLSTYLE_ID 4001
#define CAD_PROP_MLSTYLE_NAME 4002
#define CAD_PROP_MLSTYLE_DESC 4003
#define CAD_PROP_MLSTYLE_DESCR 4003
#define CAD_PROP_MLSTYLE_DRW 4004
#define CAD_PROP_MLSTYLE_DELETED 4005
#define CAD_PROP_MLSTYLE_STANDARD 4281
#define CAD_PROP_MLSTYLE_JOINTS 4282
#define CAD_PROP_MLSTYLE_STARTLINE 4283
#define CAD_PROP_MLSTYLE_STARTARC 4284
#define CAD_PROP_MLSTYLE_ENDLINE 4285
#define CAD_PROP_MLSTYLE_ENDARC 4286
#define CAD_PROP_MLSTYLE_NLINES 4287
#define CAD_PROP_MLSTYLE_ILINE 4288
#define CAD_PROP_MLSTYLE_OFFSET 4289
#define CAD_PROP_MLSTYLE_LTYPE 4290
#define CAD_PROP_MLSTYLE_COLOR 4291

/* Properties of an image record. */
#define CAD_PROP_IMAGE_ID 4001
#define CAD_PROP_IMAGE_NAME 4002
#define CAD_PROP_IMAGE_DESC 4003
#define CAD_PROP_IMAGE_DESCR 4003
#define CAD_PROP_IMAGE_DRW 4004
#define CAD_PROP_IMAGE_DELETED 4005
#define CAD_PROP_IMAGE_FILENAME 4401
#define CAD_PROP_IMAGE_SIZE 4402
#define CAD_PROP_IMAGE_WPIX 4403
#define CAD_PROP_IMAGE_W 4404
#define CAD_PROP_IMAGE_HPIX 4405
#define CAD_PROP_IMAGE_H 4406
#define CAD_PROP_IMAGE_CBIT 4407
#define CAD_PROP_IMAGE_RGB 4408
#define CAD_PROP_IMAGE_EMBEDDED 4409
#define CAD_PROP_IMAGE_CREATED 4410
#define CAD_PROP_IMAGE_COLORS 4411
#define CAD_PROP_IMAGE_BITS 4412
#define CAD_PROP_IMAGE_DIB 4413

/* Properties of a filling. */
#define CAD_PROP_FILL_ID 4001
#define CAD_PROP_FILL_NAME 4002
#define CAD_PROP_FILL_DESC 4003
#define CAD_PROP_FILL_DESCR 4003
#define CAD_PROP_FILL_DRW 4004
#define CAD_PROP_FILL_DELETED 4005
#define CAD_PROP_FILL_NONE 4501
#define CAD_PROP_FILL_SOLID 4502
#define CAD_PROP_FILL_TYPE 4503

/* Properties of a block (also model space and paper layouts). */
#define CAD_PROP_BLOCK_ID 4001
#define CAD_PROP_BLOCK_NAME 4002
#define CAD_PROP_BLOCK_DESC 4003
#define CAD_PROP_BLOCK_DESCR 4003
#define CAD_PROP_BLOCK_DRW 4004
#define CAD_PROP_BLOCK_DELETED 4005
#define CAD_PROP_BLOCK_X 4801
#define CAD_PROP_BLOCK_Y 4802
#define CAD_PROP_BLOCK_UFSCALING 4803
#define CAD_PROP_BLOCK_UNITS 4804
#define CAD_PROP_BLOCK_UNITSCALE 4810
#define CAD_PROP_BLOCK_MODEL 4811
#define CAD_PROP_BLOCK_PAPER 4812
#define CAD_PROP_BLOCK_LAYOUT 4813
#define CAD_PROP_BLOCK_STANDARD 4814
#define CAD_PROP_BLOCK_LAYOUTNAME 4815
#define CAD_PROP_BLOCK_LAYOUTODHANDLE 4816
#define CAD_PROP_BLOCK_LAYOUTORDER 4817
#define CAD_PROP_BLOCK_HIDDEN 4818
#define CAD_PROP_BLOCK_DIM 4819
#define CAD_PROP_BLOCK_HATCH 4820
#define CAD_PROP_BLOCK_NOBJ 4821
#define CAD_PROP_BLOCK_NENTS 4821
#define CAD_PROP_BLOCK_NSELOBJ 4822
#define CAD_PROP_BLOCK_NSELENTS 4822
#define CAD_PROP_BLOCK_ATTRIBS 4827
#define CAD_PROP_BLOCK_PLACE 4828
#define CAD_PROP_BLOCK_XMIN 4831
#define CAD_PROP_BLOCK_YMIN 4832
#define CAD_PROP_BLOCK_XMAX 4833
#define CAD_PROP_BLOCK_YMAX 4834
#define CAD_PROP_BLOCK_XCEN 4835
#define CAD_PROP_BLOCK_YCEN 4836
#define CAD_PROP_BLOCK_DX 4837
#define CAD_PROP_BLOCK_DY 4838
#define CAD_PROP_BLOCK_VISLEF 4839
#define CAD_PROP_BLOCK_VISBOT 4840
#define CAD_PROP_BLOCK_VISRIG 4841
#define CAD_PROP_BLOCK_VISTOP 4842
#define CAD_PROP_BLOCK_SELXMIN 4843
#define CAD_PROP_BLOCK_SELYMIN 4844
#define CAD_PROP_BLOCK_SELXMAX 4845
#define CAD_PROP_BLOCK_SELYMAX 4846
#define CAD_PROP_BLOCK_SELXCEN 4847
#define CAD_PROP_BLOCK_SELYCEN 4848

/* Properties of a shape entity. */
#define CAD_PROP_SHAPE_ANGLE 4849
#define CAD_PROP_SHAPE_NENTS 6341
#define CAD_PROP_SHAPE_NPATHS 6342

/* Properties of the page settings of a paper-layout block. */
#define CAD_PROP_PAPER_INCH 4851
#define CAD_PROP_PAPER_X0 4852
#define CAD_PROP_PAPER_Y0 4853
#define CAD_PROP_PAPER_SIZE 4854
#define CAD_PROP_PAPER_ORIENT 4855
#define CAD_PROP_PAPER_W 4856
#define CAD_PROP_PAPER_H 4857

/* Properties of any entity. */
#define CAD_PROP_ENT_ID 5001
#define CAD_PROP_ENT_KEY 5002
#define CAD_PROP_ENT_COLOR 5003
#define CAD_PROP_ENT_COLORI 5004
#define CAD_PROP_ENT_COLORT 5005
#define CAD_PROP_ENT_COLORBYLAYER 5006
#define CAD_PROP_ENT_COLORBYBLOCK 5007
#define CAD_PROP_ENT_FILLING 5008
#define CAD_PROP_ENT_FILLED 5009
#define CAD_PROP_ENT_SOLIDFILL 5010
#define CAD_PROP_ENT_WIPEOUT 5011
#define CAD_PROP_ENT_FCOLOR 5012
#define CAD_PROP_ENT_FCOLORI 5013
#define CAD_PROP_ENT_FCOLORT 5014
#define CAD_PROP_ENT_FCOLORBYLAYER 5015
#define CAD_PROP_ENT_FCOLORBYBLOCK 5016
#define CAD_PROP_ENT_FALPHA 5017
#define CAD_PROP_ENT_NDL 5018
#define CAD_PROP_ENT_LAYER 5020
#define CAD_PROP_ENT_LINETYPE 5021
#define CAD_PROP_ENT_LTSCALE 5022
#define CAD_PROP_ENT_LWEIGHT 5023
#define CAD_PROP_ENT_LWIDTH 5023
#define CAD_PROP_ENT_BLOCK 5024
#define CAD_PROP_ENT_DRW 5025
#define CAD_PROP_ENT_LOCKED 5026
#define CAD_PROP_ENT_VISIBLE 5027
#define CAD_PROP_ENT_HIDDEN 5028
#define CAD_PROP_ENT_BLINK 5029
#define CAD_PROP_ENT_TYPE 5030
#define CAD_PROP_ENT_DELETED 5031
#define CAD_PROP_ENT_IMMORTAL 5032
#define CAD_PROP_ENT_SELECTED 5033
#define CAD_PROP_ENT_PRIORITY 5040
#define CAD_PROP_ENT_XDATAID 5041
#define CAD_PROP_ENT_XSTR 5045
#define CAD_PROP_ENT_Z 5051
#define CAD_PROP_ENT_XMIN 5052
#define CAD_PROP_ENT_YMIN 5053
#define CAD_PROP_ENT_XMAX 5054
#define CAD_PROP_ENT_YMAX 5055
#define CAD_PROP_ENT_XCEN 5056
#define CAD_PROP_ENT_YCEN 5057
#define CAD_PROP_ENT_DX 5058
#define CAD_PROP_ENT_DY 5059

/* Properties of a point entity. */
#define CAD_PROP_POINT_STYLE 5101
#define CAD_PROP_POINT_X 5102
#define CAD_PROP_POINT_Y 5103
#define CAD_PROP_POINT_SIZE 5104
#define CAD_PROP_POINT_MODE 5105
#define CAD_PROP_POINT_BANGLE 5106
#define CAD_PROP_POINT_TDX 5107
#define CAD_PROP_POINT_TDY 5108
#define CAD_PROP_POINT_TANGLE 5109
#define CAD_PROP_POINT_TEXT 5110
#define CAD_PROP_POINT_TEXTLEN 5111
#define CAD_PROP_POINT_BPLACE 5112

/* Properties of a line. */
#define CAD_PROP_LINE_X0 5131
#define CAD_PROP_LINE_Y0 5132
#define CAD_PROP_LINE_Z0 5133
#define CAD_PROP_LINE_X1 5134
#define CAD_PROP_LINE_Y1 5135
#define CAD_PROP_LINE_Z1 5136
#define CAD_PROP_LINE_DX 5137
#define CAD_PROP_LINE_DY 5138
#define CAD_PROP_LINE_DZ 5139
#define CAD_PROP_LINE_ANG 5140
#define CAD_PROP_LINE_LEN 5141
#define CAD_PROP_LINE_DSARROW0 5142
#define CAD_PROP_LINE_DSARROW1 5143
#define CAD_PROP_LINE_W0 5144
#define CAD_PROP_LINE_W1 5145
#define CAD_PROP_LINE_SOLID 5146

/* Properties of a construction line or ray. */
#define CAD_PROP_XLINE_X0 5151
#define CAD_PROP_XLINE_Y0 5152
#define CAD_PROP_XLINE_ANG 5154
#define CAD_PROP_XLINE_DIRX 5155
#define CAD_PROP_XLINE_DIRY 5156
#define CAD_PROP_XLINE_RAY 5157

/* Properties of a circle. */
#define CAD_PROP_CIRCLE_X 5201
#define CAD_PROP_CIRCLE_Y 5202
#define CAD_PROP_CIRCLE_R 5204
#define CAD_PROP_CIRCLE_RAD 5204
#define CAD_PROP_CIRCLE_RADIUS 5204
#define CAD_PROP_CIRCLE_DIAM 5205
#define CAD_PROP_CIRCLE_LEN 5206
#define CAD_PROP_CIRCLE_AREA 5207
#define CAD_PROP_CIRCLE_ANG0 5208
#define CAD_PROP_CIRCLE_DIRCW 5209
#define CAD_PROP_CIRCLE_RESOL 5210

/* Properties of a circle, the same members and values as CAD_PROP_CIRCLE_. */
#define CAD_PROP_CIRC_X 5201
#define CAD_PROP_CIRC_Y 5202
#define CAD_PROP_CIRC_R 5204
#define CAD_PROP_CIRC_RAD 5204
#define CAD_PROP_CIRC_RADIUS 5204
#define CAD_PROP_CIRC_DIAM 5205
#define CAD_PROP_CIRC_LEN 5206
#define CAD_PROP_CIRC_AREA 5207
#define CAD_PROP_CIRC_ANG0 5208
#define CAD_PROP_CIRC_DIRCW 5209
#define CAD_PROP_CIRC_RESOL 5210

/* Properties of an arc. */
#define CAD_PROP_ARC_X 5231
#define CAD_PROP_ARC_Y 5232
#define CAD_PROP_ARC_R 5234
#define CAD_PROP_ARC_RAD 5234
#define CAD_PROP_ARC_RADIUS 5234
#define CAD_PROP_ARC_ANG0 5235
#define CAD_PROP_ARC_ANGARC 5236
#define CAD_PROP_ARC_ANGEND 5237
#define CAD_PROP_ARC_X0 5238
#define CAD_PROP_ARC_Y0 5239
#define CAD_PROP_ARC_XMID 5241
#define CAD_PROP_ARC_YMID 5242
#define CAD_PROP_ARC_XEND 5243
#define CAD_PROP_ARC_YEND 5244
#define CAD_PROP_ARC_LEN 5245
#define CAD_PROP_ARC_CHLEN 5246
#define CAD_PROP_ARC_AREA 5247
#define CAD_PROP_ARC_CCW 5248
#define CAD_PROP_ARC_SECTOR 5250
#define CAD_PROP_ARC_RESOL 5251

/* Properties of an ellipse or elliptical arc. */
#define CAD_PROP_ELL_X 5261
#define CAD_PROP_ELL_Y 5262
#define CAD_PROP_ELL_R1 5264
#define CAD_PROP_ELL_R2 5265
#define CAD_PROP_ELL_RATIO 5266
#define CAD_PROP_ELL_ANGLE 5267
#define CAD_PROP_ELL_ANG0 5268
#define CAD_PROP_ELL_ANGARC 5269
#define CAD_PROP_ELL_ANGEND 5270
#define CAD_PROP_ELL_X0 5271
#define CAD_PROP_ELL_Y0 5272
#define CAD_PROP_ELL_XEND 5273
#define CAD_PROP_ELL_YEND 5274
#define CAD_PROP_ELL_LEN 5276
#define CAD_PROP_ELL_AREA 5277
#define CAD_PROP_ELL_FULL 5278
#define CAD_PROP_ELL_CCW 5279
#define CAD_PROP_ELL_SECTOR 5282
#define CAD_PROP_ELL_RESOL 5283

/* Properties of a polyline. */
#define CAD_PROP_PLINE_FIT 5301
#define CAD_PROP_PLINE_CLOSED 5302
#define CAD_PROP_PLINE_NVERS 5303
#define CAD_PROP_PLINE_WIDTH 5305
#define CAD_PROP_PLINE_LEN 5306
#define CAD_PROP_PLINE_AREA 5307
#define CAD_PROP_PLINE_CW 5308
#define CAD_PROP_PLINE_CCW 5309
#define CAD_PROP_PLINE_Z 5310
#define CAD_PROP_PLINE_CONSTZ 5311
#define CAD_PROP_PLINE_RESOLA 5312
#define CAD_PROP_PLINE_RESOLS 5313
#define CAD_PROP_PLINE_RADIUS 5314
#define CAD_PROP_PLINE_CHAMFER 5315
#define CAD_PROP_PLINE_HASANG0 5316
#define CAD_PROP_PLINE_ANG0 5317
#define CAD_PROP_PLINE_HASANG2 5318
#define CAD_PROP_PLINE_ANG2 5319
#define CAD_PROP_PLINE_WIPEOUT 5325

/* Properties of a multiline. */
#define CAD_PROP_MLINE_STYLE 5351
#define CAD_PROP_MLINE_JUST 5352
#define CAD_PROP_MLINE_SCALE 5353
#define CAD_PROP_MLINE_NVERS 5354
#define CAD_PROP_MLINE_CLOSED 5355
#define CAD_PROP_MLINE_FIT 5356
#define CAD_PROP_MLINE_LEN 5357
#define CAD_PROP_MLINE_AREA 5358

/* Properties of a rectangle. */
#define CAD_PROP_RECT_X 5371
#define CAD_PROP_RECT_Y 5372
#define CAD_PROP_RECT_W 5374
#define CAD_PROP_RECT_H 5375
#define CAD_PROP_RECT_ANGLE 5376
#define CAD_PROP_RECT_R 5377
#define CAD_PROP_RECT_RAD 5377
#define CAD_PROP_RECT_RADIUS 5377
#define CAD_PROP_RECT_CHAMFER 5378
#define CAD_PROP_RECT_DIRCW 5379
#define CAD_PROP_RECT_START 5380
#define CAD_PROP_RECT_LEN 5381
#define CAD_PROP_RECT_AREA 5382
#define CAD_PROP_RECT_RESOL 5383
#define CAD_PROP_RECT_GRID 5384
#define CAD_PROP_RECT_GRNW 5385
#define CAD_PROP_RECT_GRNH 5386
#define CAD_PROP_RECT_GRDW 5387
#define CAD_PROP_RECT_GRDH 5388

/* Properties of a clipping rectangle. */
#define CAD_PROP_CRECT_ID 5390
#define CAD_PROP_CRECT_NAME 5391
#define CAD_PROP_CRECT_X 5392
#define CAD_PROP_CRECT_Y 5393
#define CAD_PROP_CRECT_W 5394
#define CAD_PROP_CRECT_H 5395
#define CAD_PROP_CRECT_ANGLE 5396
#define CAD_PROP_CRECT_LEN 5398
#define CAD_PROP_CRECT_AREA 5399

/* Properties of a single-line text. */
#define CAD_PROP_TEXT_STYLE 5401
#define CAD_PROP_TEXT_STR 5402
#define CAD_PROP_TEXT_STRT 5403
#define CAD_PROP_TEXT_LEN 5404
#define CAD_PROP_TEXT_ALIGN 5405
#define CAD_PROP_TEXT_H 5406
#define CAD_PROP_TEXT_X 5407
#define CAD_PROP_TEXT_Y 5408
#define CAD_PROP_TEXT_DX 5409
#define CAD_PROP_TEXT_DY 5410
#define CAD_PROP_TEXT_WSCALE 5412
#define CAD_PROP_TEXT_ANGLE 5413
#define CAD_PROP_TEXT_OBLIQUE 5414
#define CAD_PROP_TEXT_CHARSPACE 5415
#define CAD_PROP_TEXT_WRECT 5416
#define CAD_PROP_TEXT_X0 5417
#define CAD_PROP_TEXT_Y0 5418
#define CAD_PROP_TEXT_XFIT 5419
#define CAD_PROP_TEXT_YFIT 5420
#define CAD_PROP_TEXT_UPDOWN 5421
#define CAD_PROP_TEXT_BACKWARD 5422
#define CAD_PROP_TEXT_RESOL 5423

/* Properties of a window text. */
#define CAD_PROP_TEXTW_STYLE 5431
#define CAD_PROP_TEXTW_STR 5432
#define CAD_PROP_TEXTW_STRT 5433
#define CAD_PROP_TEXTW_LEN 5434
#define CAD_PROP_TEXTW_ALIGN 5435
#define CAD_PROP_TEXTW_X 5436
#define CAD_PROP_TEXTW_Y 5437
#define CAD_PROP_TEXTW_H 5438
#define CAD_PROP_TEXTW_DX 5440
#define CAD_PROP_TEXTW_DY 5441
#define CAD_PROP_TEXTW_WSCALE 5442
#define CAD_PROP_TEXTW_ANGLE 5443

/* Properties of a multi-line text. */
#define CAD_PROP_MTEXT_STYLE 5451
#define CAD_PROP_MTEXT_STR 5452
#define CAD_PROP_MTEXT_LEN 5453
#define CAD_PROP_MTEXT_ALIGN 5454
#define CAD_PROP_MTEXT_X 5455
#define CAD_PROP_MTEXT_Y 5456
#define CAD_PROP_MTEXT_H 5458
#define CAD_PROP_MTEXT_WSCALE 5459
#define CAD_PROP_MTEXT_ANGLE 5460
#define CAD_PROP_MTEXT_OBLIQUE 5461
#define CAD_PROP_MTEXT_WRECT 5462
#define CAD_PROP_MTEXT_HRECT 5463
#define CAD_PROP_MTEXT_WRAPWIDTH 5464
#define CAD_PROP_MTEXT_LINESPACE 5465
#define CAD_PROP_MTEXT_CHARSPACE 5466
#define CAD_PROP_MTEXT_MIRROR 5467
#define CAD_PROP_MTEXT_RESOL 5468

/* Properties of an arc text. */
#define CAD_PROP_ATEXT_STYLE 5481
#define CAD_PROP_ATEXT_STR 5482
#define CAD_PROP_ATEXT_STRT 5483
#define CAD_PROP_ATEXT_LEN 5484
#define CAD_PROP_ATEXT_X 5485
#define CAD_PROP_ATEXT_Y 5486
#define CAD_PROP_ATEXT_R 5487
#define CAD_PROP_ATEXT_RAD 5487
#define CAD_PROP_ATEXT_RADIUS 5487
#define CAD_PROP_ATEXT_ANGLE 5488
#define CAD_PROP_ATEXT_ANGSTA 5489
#define CAD_PROP_ATEXT_ANGEND 5490
#define CAD_PROP_ATEXT_CW 5491
#define CAD_PROP_ATEXT_H 5492
#define CAD_PROP_ATEXT_WSCALE 5493
#define CAD_PROP_ATEXT_CHARSPACE 5494
#define CAD_PROP_ATEXT_ALIGN 5495
#define CAD_PROP_ATEXT_RESOL 5496

/* Properties of an attribute. */
#define CAD_PROP_ATT_MODE 5501
#define CAD_PROP_ATT_TSTYLE 5502
#define CAD_PROP_ATT_TAG 5503
#define CAD_PROP_ATT_PROMPT 5504
#define CAD_PROP_ATT_VALUE 5505
#define CAD_PROP_ATT_ALIGN 5506
#define CAD_PROP_ATT_X 5507
#define CAD_PROP_ATT_Y 5508
#define CAD_PROP_ATT_H 5510
#define CAD_PROP_ATT_WSCALE 5511
#define CAD_PROP_ATT_ANGLE 5512
#define CAD_PROP_ATT_OBLIQUE 5513
#define CAD_PROP_ATT_X0 5514
#define CAD_PROP_ATT_Y0 5515
#define CAD_PROP_ATT_XFIT 5516
#define CAD_PROP_ATT_YFIT 5517
#define CAD_PROP_ATT_UPDOWN 5518
#define CAD_PROP_ATT_BACKWARD 5519

/* Properties of a block reference. */
#define CAD_PROP_BLKREF_UFSCALE 5537
#define CAD_PROP_BLKREF_ARNX 5539
#define CAD_PROP_BLKREF_ARDX 5540
#define CAD_PROP_BLKREF_ARNY 5541
#define CAD_PROP_BLKREF_ARDY 5542
#define CAD_PROP_BLKREF_ARANG 5543
#define CAD_PROP_BLKREF_ATTRIBS 5544

/* Properties of an image reference. */
#define CAD_PROP_IMGREF_IMAGE 5551
#define CAD_PROP_IMGREF_XC 5552
#define CAD_PROP_IMGREF_YC 5553
#define CAD_PROP_IMGREF_W 5554
#define CAD_PROP_IMGREF_H 5555
#define CAD_PROP_IMGREF_WPIX 5556
#define CAD_PROP_IMGREF_HPIX 5557
#define CAD_PROP_IMGREF_SCALE 5558
#define CAD_PROP_IMGREF_PIXELSIZE 5558
#define CAD_PROP_IMGREF_SCALEX 5560
#define CAD_PROP_IMGREF_SCALEY 5561
#define CAD_PROP_IMGREF_SQPIX 5562
#define CAD_PROP_IMGREF_ANGLE 5564
#define CAD_PROP_IMGREF_BORDER 5565
#define CAD_PROP_IMGREF_TRANSP 5566
#define CAD_PROP_IMGREF_TRCOLOR 5567
#define CAD_PROP_IMGREF_TRALPHA 5568
#define CAD_PROP_IMGREF_GREY 5569
#define CAD_PROP_IMGREF_FLIPHOR 5570
#define CAD_PROP_IMGREF_FLIPVER 5571
#define CAD_PROP_IMGREF_PATH 5573
#define CAD_PROP_IMGREF_GP_X 5574
#define CAD_PROP_IMGREF_GP_Y 5575
#define CAD_PROP_IMGREF_GP_COLOR 5576
#define CAD_PROP_IMGREF_GP_GRAY 5577

/* Properties of a viewport. */
#define CAD_PROP_VPORT_LEF 5703
#define CAD_PROP_VPORT_BOT 5704
#define CAD_PROP_VPORT_RIG 5705
#define CAD_PROP_VPORT_TOP 5706
#define CAD_PROP_VPORT_BORDER 5707
#define CAD_PROP_VPORT_W 5711
#define CAD_PROP_VPORT_H 5712
#define CAD_PROP_VPORT_VX 5713
#define CAD_PROP_VPORT_VY 5714
#define CAD_PROP_VPORT_VSCALE 5715
#define CAD_PROP_VPORT_VANGLE 5716
#define CAD_PROP_VPORT_FIXSCALE 5717

/* Properties of a barcode entity. */
#define CAD_PROP_BARC_XC 5751
#define CAD_PROP_BARC_X 5751
#define CAD_PROP_BARC_YC 5752
#define CAD_PROP_BARC_Y 5752
#define CAD_PROP_BARC_W 5753
#define CAD_PROP_BARC_H 5754
#define CAD_PROP_BARC_ANG 5755
#define CAD_PROP_BARC_TYPE 5756
#define CAD_PROP_BARC_CODE 5757
#define CAD_PROP_BARC_TEXT 5757
#define CAD_PROP_BARC_CHECKSUM 5758
#define CAD_PROP_BARC_NCHARS 5759
#define CAD_PROP_BARC_NUBITS 5760
#define CAD_PROP_BARC_NARSIZE 5761
#define CAD_PROP_BARC_WIDERATIO 5762
#define CAD_PROP_BARC_QZONE 5763
#define CAD_PROP_BARC_OFFSET 5764
#define CAD_PROP_BARC_INVERT 5765
#define CAD_PROP_BARC_HIDETEXT 5766
#define CAD_PROP_BARC_TSTYLE 5767
#define CAD_PROP_BARC_TEXTH 5768
#define CAD_PROP_BARC_TEXTW 5769
#define CAD_PROP_BARC_TEXTCS 5770
#define CAD_PROP_BARC_TEXTALIGN 5771
#define CAD_PROP_BARC_TEXTRES 5772
#define CAD_PROP_BARC_ECLEVEL 5773
#define CAD_PROP_BARC_MASKPAT 5774
#define CAD_PROP_BARC_DATATYPE 5775
#define CAD_PROP_BARC_SIZE 5776
#define CAD_PROP_BARC_NBARS 5777
#define CAD_PROP_BARC_NMODX 5777
#define CAD_PROP_BARC_NMODY 5778

/* Properties of an arrow entity. */
#define CAD_PROP_ARR_X0 5801
#define CAD_PROP_ARR_Y0 5802
#define CAD_PROP_ARR_X1 5803
#define CAD_PROP_ARR_Y1 5804
#define CAD_PROP_ARR_ANG 5805
#define CAD_PROP_ARR_LEN 5806
#define CAD_PROP_ARR_W 5807
#define CAD_PROP_ARR_SW 5808
#define CAD_PROP_ARR_SL 5809
#define CAD_PROP_ARR_TIME 5810
#define CAD_PROP_ARR_SHARP 5811

/* Properties of a spiral. */
#define CAD_PROP_SPIR_X 5821
#define CAD_PROP_SPIR_Y 5822
#define CAD_PROP_SPIR_R 5823
#define CAD_PROP_SPIR_RADIUS 5823
#define CAD_PROP_SPIR_R2 5824
#define CAD_PROP_SPIR_RATIO 5825
#define CAD_PROP_SPIR_ANGLE 5826
#define CAD_PROP_SPIR_TURNS 5827
#define CAD_PROP_SPIR_DIRCW 5829
#define CAD_PROP_SPIR_CLOSED 5830
#define CAD_PROP_SPIR_DSTEP 5831
#define CAD_PROP_SPIR_RESOL 5832

/* Properties of an external reference. */
#define CAD_PROP_XREF_FILENAME 5841
#define CAD_PROP_XREF_FNAME 5842
#define CAD_PROP_XREF_PATH 5843
#define CAD_PROP_XREF_X 5844
#define CAD_PROP_XREF_Y 5845
#define CAD_PROP_XREF_SCX 5846
#define CAD_PROP_XREF_SCY 5847
#define CAD_PROP_XREF_ANGLE 5848

/* Properties of any dimension. */
#define CAD_PROP_DIM_STYLE 6001
#define CAD_PROP_DIM_MEAS 6003
#define CAD_PROP_DIM_TEXT 6004

/* Properties of an angular dimension. */
#define CAD_PROP_DIMANG_STYLE 6001
#define CAD_PROP_DIMANG_MEAS 6003
#define CAD_PROP_DIMANG_TEXT 6004
#define CAD_PROP_DIMANG_3PNT 6011
#define CAD_PROP_DIMANG_2LINE 6012
#define CAD_PROP_DIMANG_CPX 6013
#define CAD_PROP_DIMANG_CPY 6014
#define CAD_PROP_DIMANG_DP1X 6015
#define CAD_PROP_DIMANG_DP1Y 6016
#define CAD_PROP_DIMANG_DP2X 6017
#define CAD_PROP_DIMANG_DP2Y 6018
#define CAD_PROP_DIMANG_L1P1X 6021
#define CAD_PROP_DIMANG_L1P1Y 6022
#define CAD_PROP_DIMANG_L1P2X 6023
#define CAD_PROP_DIMANG_L1P2Y 6024
#define CAD_PROP_DIMANG_DP3X 6023
#define CAD_PROP_DIMANG_DP3Y 6024
#define CAD_PROP_DIMANG_L2P1X 6025
#define CAD_PROP_DIMANG_L2P1Y 6026
#define CAD_PROP_DIMANG_L2P2X 6027
#define CAD_PROP_DIMANG_L2P2Y 6028
#define CAD_PROP_DIMANG_DP4X 6027
#define CAD_PROP_DIMANG_DP4Y 6028
#define CAD_PROP_DIMANG_APX 6029
#define CAD_PROP_DIMANG_APY 6030
#define CAD_PROP_DIMANG_EXT1 6031
#define CAD_PROP_DIMANG_EXT2 6032
#define CAD_PROP_DIMANG_RAD 6033
#define CAD_PROP_DIMANG_TPOS 6034

/* Properties of an aligned dimension. */
#define CAD_PROP_DIMALI_STYLE 6001
#define CAD_PROP_DIMALI_MEAS 6003
#define CAD_PROP_DIMALI_TEXT 6004
#define CAD_PROP_DIMALI_DP1X 6051
#define CAD_PROP_DIMALI_DP1Y 6052
#define CAD_PROP_DIMALI_DP2X 6053
#define CAD_PROP_DIMALI_DP2Y 6054
#define CAD_PROP_DIMALI_TPX 6055
#define CAD_PROP_DIMALI_TPY 6056

/* Properties of a diametric dimension. */
#define CAD_PROP_DIMDIA_STYLE 6001
#define CAD_PROP_DIMDIA_MEAS 6003
#define CAD_PROP_DIMDIA_TEXT 6004
#define CAD_PROP_DIMDIA_CPX 6071
#define CAD_PROP_DIMDIA_CPY 6072
#define CAD_PROP_DIMDIA_RPX 6073
#define CAD_PROP_DIMDIA_RPY 6074
#define CAD_PROP_DIMDIA_FPX 6075
#define CAD_PROP_DIMDIA_FPY 6076
#define CAD_PROP_DIMDIA_TPX 6077
#define CAD_PROP_DIMDIA_TPY 6078

/* Properties of a radial dimension. */
#define CAD_PROP_DIMRAD_STYLE 6001
#define CAD_PROP_DIMRAD_MEAS 6003
#define CAD_PROP_DIMRAD_TEXT 6004
#define CAD_PROP_DIMRAD_CPX 6086
#define CAD_PROP_DIMRAD_CPY 6087
#define CAD_PROP_DIMRAD_RPX 6088
#define CAD_PROP_DIMRAD_RPY 6089
#define CAD_PROP_DIMRAD_TPX 6090
#define CAD_PROP_DIMRAD_TPY 6091

/* Properties of an ordinate dimension. */
#define CAD_PROP_DIMORD_STYLE 6001
#define CAD_PROP_DIMORD_MEAS 6003
#define CAD_PROP_DIMORD_TEXT 6004
#define CAD_PROP_DIMORD_XORD 6101
#define CAD_PROP_DIMORD_DPX 6102
#define CAD_PROP_DIMORD_DPY 6103
#define CAD_PROP_DIMORD_TPX 6104
#define CAD_PROP_DIMORD_TPY 6105

/* Properties of a linear dimension. */
#define CAD_PROP_DIMROT_STYLE 6001
#define CAD_PROP_DIMROT_MEAS 6003
#define CAD_PROP_DIMROT_TEXT 6004
#define CAD_PROP_DIMROT_ANGLE 6121
#define CAD_PROP_DIMROT_DP1X 6122
#define CAD_PROP_DIMROT_DP1Y 6123
#define CAD_PROP_DIMROT_DP2X 6124
#define CAD_PROP_DIMROT_DP2Y 6125
#define CAD_PROP_DIMROT_TPX 6126
#define CAD_PROP_DIMROT_TPY 6127

/* Properties of a linear dimension under a second name, the same members and values as
   CAD_PROP_DIMROT_. */
#define CAD_PROP_DIMLIN_STYLE 6001
#define CAD_PROP_DIMLIN_MEAS 6003
#define CAD_PROP_DIMLIN_TEXT 6004
#define CAD_PROP_DIMLIN_ANGLE 6121
#define CAD_PROP_DIMLIN_DP1X 6122
#define CAD_PROP_DIMLIN_DP1Y 6123
#define CAD_PROP_DIMLIN_DP2X 6124
#define CAD_PROP_DIMLIN_DP2Y 6125
#define CAD_PROP_DIMLIN_TPX 6126
#define CAD_PROP_DIMLIN_TPY 6127

/* Properties of a leader. */
#define CAD_PROP_LEADER_STYLE 6202
#define CAD_PROP_LEADER_TEXT 6203
#define CAD_PROP_LEADER_ALIGN 6204
#define CAD_PROP_LEADER_TPX 6205
#define CAD_PROP_LEADER_TPY 6206
#define CAD_PROP_LEADER_APX 6207
#define CAD_PROP_LEADER_APY 6208
#define CAD_PROP_LEADER_P1X 6209
#define CAD_PROP_LEADER_P1Y 6210
#define CAD_PROP_LEADER_P0X 6211
#define CAD_PROP_LEADER_P0Y 6212
#define CAD_PROP_LEADER_LDIST 6213
#define CAD_PROP_LEADER_VERT 6214
#define CAD_PROP_LEADER_CORNER 6215
#define CAD_PROP_LEADER_TBW 6216
#define CAD_PROP_LEADER_TBH 6217

/* Properties of a 3-D face. */
#define CAD_PROP_FACE_X0 6281
#define CAD_PROP_FACE_Y0 6282
#define CAD_PROP_FACE_Z0 6283
#define CAD_PROP_FACE_X1 6284
#define CAD_PROP_FACE_Y1 6285
#define CAD_PROP_FACE_Z1 6286
#define CAD_PROP_FACE_X2 6287
#define CAD_PROP_FACE_Y2 6288
#define CAD_PROP_FACE_Z2 6289
#define CAD_PROP_FACE_X3 6290
#define CAD_PROP_FACE_Y3 6291
#define CAD_PROP_FACE_Z3 6292
#define CAD_PROP_FACE_EDGE1 6293
#define CAD_PROP_FACE_EDGE2 6294
#define CAD_PROP_FACE_EDGE3 6295
#define CAD_PROP_FACE_EDGE4 6296
#define CAD_PROP_FACE_EDGE 6297

/* ---- end of further named numbers ---- */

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

/* Colour texts ("ByLayer" or "256", "ByBlock" or "0", a colour name, "R,G,B" or an index; a text
   that does not parse counts as the foreground, index 7) and the 256-entry index palette, whose
   entries 0 (ByBlock) and 7 (foreground) cannot be changed. These exports leave the error code. */
ZVAPI int32_t ZVCALL zvColorIsRGB(const ZVCHAR* szColor);
ZVAPI int32_t ZVCALL zvColorGetRed(const ZVCHAR* szColor);
ZVAPI int32_t ZVCALL zvColorGetGreen(const ZVCHAR* szColor);
ZVAPI int32_t ZVCALL zvColorGetBlue(const ZVCHAR* szColor);
ZVAPI int32_t ZVCALL zvColorGetIndex(const ZVCHAR* szColor);
/* 0 when the text does not parse (outputs untouched); pKind 1 and index 0 for an RGB colour,
   kind 0 and the index (0 by block, 256 by layer) otherwise; R, G, B as the colour shows. */
ZVAPI int32_t ZVCALL zvColorToVal(const ZVCHAR* szColor, int32_t* pKind, int32_t* pIndex, int32_t* pR, int32_t* pG,
                                  int32_t* pB);
/* Index 1 to 255 except 7, components 0 to 255; 0 otherwise, the palette unchanged. */
ZVAPI int32_t ZVCALL zvColorSetPalette(int32_t Index, int32_t R, int32_t G, int32_t B);
ZVAPI int32_t ZVCALL zvColorGetPalette(int32_t Index, int32_t* pR, int32_t* pG, int32_t* pB);
/* Palette files (".zvp"; ".xqp" also opened): 256 lines, "%3d %3d %3d %3d %d" with index, red,
   green, blue and the index, entries 0 and 7 never read. An empty name asks with the file dialog
   over hWnd (a window of the system, a drawing window, or 0 for the active window; Cancel gives
   error CAD_ERR_USERCANCEL); "<default>" loads the built-in palette. 1 with the file's name in the
   result buffer (zvPropGetStr with handle 0 and CAD_PROP_G_STR); 0 with CAD_ERR_FILESAVE or
   CAD_ERR_FILELOAD when the file cannot be written or read. */
ZVAPI int32_t ZVCALL zvColorSavePalette(const ZVCHAR* szFileName, uintptr_t hWnd);
ZVAPI int32_t ZVCALL zvColorLoadPalette(const ZVCHAR* szFileName, uintptr_t hWnd);

/* The two-line fillet construction: line 1 and line 2 (taken as infinite), then a fillet of their
   corner by radius, else bisector distance, else tangent length (all not above 0: 0, and no
   points until the lines are set again). Points 0 and 4 the far ends, 1 and 3 the tangent points,
   2 the middle of the arc, 5 and 6 the corner. */
ZVAPI int32_t ZVCALL zvFilletSetLines(double L1x0, double L1y0, double L1x1, double L1y1, double L2x0, double L2y0,
                                      double L2x1, double L2y1);
ZVAPI int32_t ZVCALL zvFillet(double Rad, double Bis, double Tang);
ZVAPI int32_t ZVCALL zvFilletGetPoint(int32_t Index, double* pX, double* pY);

/* The recent-files list (Zorvik.mru in the configuration folder). A null or empty extension
   empties the allowed list. zvMru_SetImage packs the ImageSize bytes at pImage as the file's
   preview. zvMru_Dialog copies the chosen name into the buffer of BufSize units, terminated:
   1, or 0 (the buffer empty) when cancelled or when the name does not fit. */
ZVAPI int32_t ZVCALL zvMru_EnableFileExt(const ZVCHAR* szFileExt);
ZVAPI int32_t ZVCALL zvMru_Load(const ZVCHAR* szFileName);
ZVAPI int32_t ZVCALL zvMru_Save(void);
ZVAPI int32_t ZVCALL zvMru_AddFile(const ZVCHAR* szFileName, int32_t bFileHasView);
ZVAPI int32_t ZVCALL zvMru_SetImage(const ZVCHAR* szFileName, const void* pImage, intptr_t ImageSize);
ZVAPI int32_t ZVCALL zvMru_HasImage(const ZVCHAR* szFileName);
ZVAPI int32_t ZVCALL zvMru_SetViewRect(const ZVCHAR* szFileName, double Xmin, double Ymin, double Xmax, double Ymax);
ZVAPI int32_t ZVCALL zvMru_GetViewRect(const ZVCHAR* szFileName, double* pXmin, double* pYmin, double* pXmax,
                                       double* pYmax);
ZVAPI int32_t ZVCALL zvMru_Dialog(uintptr_t hWndOwner, uintptr_t hSmallIcon, ZVCHAR* szFileName, int32_t BufSize);

/* The one-value Input dialog over hOwner (a window of the system, an engine window's handle, or 0
   for the active window), its top-left corner at (X, Y) of the owner's client area or centred over
   the owner when both are negative. It shows the text typed last time (at most 8191 units); on OK
   that text is in the result buffer (zvPropGetStr with handle 0 and CAD_PROP_G_STR) and the
   result is 1; 0 when cancelled or for an owner that is none of these. */
ZVAPI int32_t ZVCALL zvDgGetValue(uintptr_t hOwner, int32_t X, int32_t Y, const ZVCHAR* szTitle,
                                  const ZVCHAR* szPrompt);

/* The engine's output lines (of the text exports): Mode 0 the first line, 1 the next, its text in
   the result buffer (zvPropGetStr with handle 0 and CAD_PROP_G_STR) and 1 while there was one;
   -1 frees the list. */
ZVAPI int32_t ZVCALL zvGetStr(int32_t Mode);
/* The point at distance Dist from (X, Y) in the direction Angle (radians); the direction in
   [0, 2 pi) (0 for coinciding points) and the distance between two points. */
ZVAPI int32_t ZVCALL zvGetPolarPoint(double X, double Y, double Angle, double Dist, double* pX, double* pY);
ZVAPI int32_t ZVCALL zvGetPolarPrm(double X0, double Y0, double X1, double Y1, double* pAngle, double* pDist);
/* The client size of a window of the system: 0 and both sizes 0 when it cannot be read. */
ZVAPI int32_t ZVCALL zvGetClientSize(uintptr_t hWnd, int32_t* pWidth, int32_t* pHeight);
/* Shows the engine's help file (CAD_PROP_G_HELPFILE, in the engine's folder) at the topic, or at
   its default page for an empty one: 1 when the help viewer opened it. */
ZVAPI int32_t ZVCALL zvHelp(const ZVCHAR* szTopic);

/* The engine's one progress box for hosts, owned by hZvWnd (0 the active window, a window of the
   system, else a drawing window): W 150 to 1000 and H 50 to 500 pixels. A title or text beginning
   with "#" is a language key. zvProgressSetPos answers 0 for a value outside [MinVal, MaxVal). */
ZVAPI int32_t ZVCALL zvProgressCreate(uintptr_t hZvWnd, int32_t W, int32_t H, const ZVCHAR* szTitle);
ZVAPI int32_t ZVCALL zvProgressSetText(const ZVCHAR* szText);
ZVAPI int32_t ZVCALL zvProgressStart(int32_t MinVal, int32_t MaxVal);
ZVAPI int32_t ZVCALL zvProgressSetPos(int32_t Val);
ZVAPI int32_t ZVCALL zvProgressInc(void);
ZVAPI int32_t ZVCALL zvProgressDelete(void);

/* Status bars: a child window of hWndParent (0 when it cannot be made), text cells under the
   host's keys at x positions of at least 2; properties CAD_PROP_SBAR_*. */
ZVAPI ZVHANDLE ZVCALL zvCreateStatbar(uintptr_t hWndParent);
ZVAPI int32_t ZVCALL zvDeleteStatbar(ZVHANDLE hStatbar);
ZVAPI int32_t ZVCALL zvStatbarResize(ZVHANDLE hStatbar, int32_t Left, int32_t Top, int32_t Width, int32_t Height);
ZVAPI int32_t ZVCALL zvStatbarCell(ZVHANDLE hStatbar, int32_t Id, int32_t Pos);
ZVAPI int32_t ZVCALL zvStatbarText(ZVHANDLE hStatbar, int32_t Id, const ZVCHAR* szText);
ZVAPI int32_t ZVCALL zvStatbarRedraw(ZVHANDLE hStatbar);

/* The engine's vector fonts (15 slots): from a font file, a module's "BINARY" resource or a block
   of DataSize bytes in the font file's form; each gives the font (the one of that name replaced),
   0 when it cannot be read. The walk goes slot by slot; zvFontGetChar gives the glyph record of a
   character (the engine's own, to be used only as a handle), 0 when the font has none. */
ZVAPI ZVHANDLE ZVCALL zvFontAddFile(const ZVCHAR* szFontName, const ZVCHAR* szFilename);
ZVAPI ZVHANDLE ZVCALL zvFontAddRes(const ZVCHAR* szFontName, uintptr_t hModule, int32_t idResource);
ZVAPI ZVHANDLE ZVCALL zvFontAddBin(const ZVCHAR* szFontName, const void* pData, intptr_t DataSize);
ZVAPI ZVHANDLE ZVCALL zvFontGetFirst(void);
ZVAPI ZVHANDLE ZVCALL zvFontGetNext(ZVHANDLE hFont);
ZVAPI uintptr_t ZVCALL zvFontGetChar(ZVHANDLE hFont, int32_t CharCode);

/* Drawings. */
ZVAPI ZVHANDLE ZVCALL zvCreateDrawing(void);
ZVAPI int32_t ZVCALL zvDeleteDrawing(ZVHANDLE hDrw);

/* ---- Drawings: files, memory, table records, lookups and undo ---- */

/* Files and memory. A file name may be a word: "<Dialog>" (also a null or empty name for loads),
   "<Recent>", and for saves "<Origin>". A window argument couples a drawing window (focus, the
   block shown, the file event); zvDrwSave also takes a system window as the owner of its boxes.
   Memory is given by its address and its length in bytes. */
ZVAPI int32_t ZVCALL zvDrwNew(ZVHANDLE hDrw, const ZVCHAR* szFileName, ZVHANDLE hZvWnd);
ZVAPI int32_t ZVCALL zvDrwLoad(ZVHANDLE hDrw, const ZVCHAR* szFileName, ZVHANDLE hZvWnd);
ZVAPI int32_t ZVCALL zvDrwLoadMem(ZVHANDLE hDrw, const void* pMem, intptr_t MemSize, ZVHANDLE hZvWnd);
ZVAPI int32_t ZVCALL zvDrwInsert(ZVHANDLE hDrw, const ZVCHAR* szFileName, int32_t Overwrite, ZVHANDLE hZvWnd);
ZVAPI int32_t ZVCALL zvDrwCopy(ZVHANDLE hDrw, ZVHANDLE hDrwSrc);
ZVAPI int32_t ZVCALL zvDrwSave(ZVHANDLE hDrw, const ZVCHAR* szFileName, int32_t bBak, uintptr_t hZvWnd);
/* The bytes the drawing needs in memory; with pMem 0 only measured. Memory shorter than that
   gives 0 and is not written. */
ZVAPI intptr_t ZVCALL zvDrwSaveMem(ZVHANDLE hDrw, void* pMem, intptr_t MemSize);

/* Table records: the new record, or 0 when the table refuses it. */
ZVAPI ZVHANDLE ZVCALL zvDrwAddLayer(ZVHANDLE hDrw, const ZVCHAR* szName, const ZVCHAR* szColor, ZVHANDLE hLtype,
                                    int32_t Lwidth);
ZVAPI ZVHANDLE ZVCALL zvDrwAddLinetype(ZVHANDLE hDrw, const ZVCHAR* szName, const ZVCHAR* szDefinition);
ZVAPI ZVHANDLE ZVCALL zvDrwAddLinetypeF(ZVHANDLE hDrw, const ZVCHAR* szName, const ZVCHAR* szFileName,
                                        const ZVCHAR* szLtypeName);
ZVAPI ZVHANDLE ZVCALL zvDrwAddTextStyle(ZVHANDLE hDrw, const ZVCHAR* szName, const ZVCHAR* szFontName, int32_t bWinFont);
ZVAPI ZVHANDLE ZVCALL zvDrwAddDimStyle(ZVHANDLE hDrw, const ZVCHAR* szName);
ZVAPI ZVHANDLE ZVCALL zvDrwAddPntStyle(ZVHANDLE hDrw, const ZVCHAR* szName, ZVHANDLE hBlock, double BlockScale,
                                       ZVHANDLE hTStyle, double TextHeight, double TextWidth);
ZVAPI ZVHANDLE ZVCALL zvDrwAddFilling(ZVHANDLE hDrw, const ZVCHAR* szName);
ZVAPI ZVHANDLE ZVCALL zvDrwAddImage(ZVHANDLE hDrw, const ZVCHAR* szName, const ZVCHAR* szFileName);
ZVAPI ZVHANDLE ZVCALL zvDrwAddImage2(ZVHANDLE hDrw, const ZVCHAR* szName, int32_t Width, int32_t Height, int32_t nBits);
ZVAPI ZVHANDLE ZVCALL zvDrwAddImage3(ZVHANDLE hDrw, const ZVCHAR* szName, const void* pMem, intptr_t MemSize);
ZVAPI ZVHANDLE ZVCALL zvDrwAddBlock(ZVHANDLE hDrw, const ZVCHAR* szName, double X, double Y);
ZVAPI ZVHANDLE ZVCALL zvDrwAddBlockFromFile(ZVHANDLE hDrw, const ZVCHAR* szName, const ZVCHAR* szFileName,
                                            int32_t Overwrite, uintptr_t hwParent);
ZVAPI ZVHANDLE ZVCALL zvDrwAddBlockFromDrw(ZVHANDLE hDrw, const ZVCHAR* szName, ZVHANDLE hDrw2, int32_t Overwrite,
                                           uintptr_t hwParent);
ZVAPI ZVHANDLE ZVCALL zvDrwAddBlockFile(ZVHANDLE hDrw, const ZVCHAR* szName, const ZVCHAR* szFileName,
                                        int32_t Overwrite, uintptr_t hwParent);
ZVAPI ZVHANDLE ZVCALL zvDrwAddBlockPaper(ZVHANDLE hDrw, const ZVCHAR* szName, int32_t PaperSize, int32_t Orient,
                                         double Width, double Height);
ZVAPI ZVHANDLE ZVCALL zvDrwAddBlockCopy(ZVHANDLE hDrw, const ZVCHAR* szName, ZVHANDLE hSrcBlock);
ZVAPI ZVHANDLE ZVCALL zvDrwAddMlineStyle(ZVHANDLE hDrw, const ZVCHAR* szName);

/* Walking, counting, sorting, finding and deleting records (CAD_OBJ_* kinds). */
ZVAPI ZVHANDLE ZVCALL zvDrwGetFirstObject(ZVHANDLE hDrw, int32_t ObjType);
ZVAPI ZVHANDLE ZVCALL zvDrwGetNextObject(ZVHANDLE hDrw, ZVHANDLE hObject);
ZVAPI int32_t ZVCALL zvDrwCountObjects(ZVHANDLE hDrw, int32_t ObjType);
ZVAPI int32_t ZVCALL zvDrwSortObjects(ZVHANDLE hDrw, int32_t ObjType);
ZVAPI ZVHANDLE ZVCALL zvDrwGetObjectByID(ZVHANDLE hDrw, int32_t ObjType, int32_t Id);
ZVAPI ZVHANDLE ZVCALL zvDrwGetObjectByIDH(ZVHANDLE hDrw, int32_t ObjType, const ZVCHAR* szId);
ZVAPI ZVHANDLE ZVCALL zvDrwGetObjectByName(ZVHANDLE hDrw, int32_t ObjType, const ZVCHAR* szName);
/* A record that an entity, a record or a window still uses is kept (0). */
ZVAPI int32_t ZVCALL zvDrwDeleteObject(ZVHANDLE hDrw, ZVHANDLE hObject);
ZVAPI int32_t ZVCALL zvDrwDeleteUnused(ZVHANDLE hDrw, int32_t ObjType);

/* Entities anywhere in the drawing, extended data, fonts, purge, explode, limits. */
ZVAPI ZVHANDLE ZVCALL zvDrwGetEntByID(ZVHANDLE hDrw, int32_t Id);
ZVAPI ZVHANDLE ZVCALL zvDrwGetEntByIDH(ZVHANDLE hDrw, const ZVCHAR* szId);
ZVAPI ZVHANDLE ZVCALL zvDrwGetEntByKey(ZVHANDLE hDrw, int32_t Key);
ZVAPI int32_t ZVCALL zvDrwClearXData(ZVHANDLE hDrw, int32_t ObjType, int32_t Mode);
ZVAPI int32_t ZVCALL zvDrwUpdateWinFonts(ZVHANDLE hDrw, ZVHANDLE hTStyle);
/* The number of unused blocks and deleted entities removed. */
ZVAPI int32_t ZVCALL zvDrwPurge(ZVHANDLE hDrw);
ZVAPI int32_t ZVCALL zvDrwExplode(ZVHANDLE hDrw, int32_t Mode);
ZVAPI int32_t ZVCALL zvDrwSetLimits(ZVHANDLE hDrw, double Xmin, double Ymin, double Xmax, double Ymax);

/* The drawing's needle-machine plan: loaded from a definition file (".nmd"), defined as bars of
   needles at regular distances, or as a two-needle machine; each but the colour first removes the
   plan and the needle data of every entity. 1 on success; 0 and error code 1 for a bad drawing. */
ZVAPI int32_t ZVCALL zvDrwNdlLoad(ZVHANDLE hDrw, const ZVCHAR* szFileName);
ZVAPI int32_t ZVCALL zvDrwNdlDefine(ZVHANDLE hDrw, int32_t nBars, int32_t nNeedles, int32_t iMasterBar,
                                    int32_t iMasterNeedle, double BarDist, double NeedleDist);
ZVAPI int32_t ZVCALL zvDrwNdlDefine2M(ZVHANDLE hDrw, double NeedleDist, double MinDist, uint32_t Color);
ZVAPI int32_t ZVCALL zvDrwNdlSetColor(ZVHANDLE hDrw, int32_t iBar, int32_t iNeedle, uint32_t Color);

/* The host's undo groups; these and the two after them never change the error code. */
ZVAPI int32_t ZVCALL zvDrwUndoRecord(ZVHANDLE hDrw, int32_t Mode);
ZVAPI int32_t ZVCALL zvDrwUndo(ZVHANDLE hDrw, int32_t bRedo);
ZVAPI int32_t ZVCALL zvLayerClear(ZVHANDLE hLayer, ZVHANDLE hBlock);
ZVAPI int32_t ZVCALL zvFillSetLine(ZVHANDLE hFill, int32_t iLine, double Dist, double Angle, double W);

/* ---- end of drawings ---- */

/* ---- Blocks: adding entities, walking, selecting and editing ---- */

/* Adding entities. After a passed block check the error code is 0; a refused argument gives 0.
   Every new entity is reported once (CAD_EVENT_ADDENTITY, an undo record in an open group, the
   drawing modified), except a polyline made without scratch vertices and a regular polygon,
   whose report waits for zvPlineEnd. bFilled gives a closed figure the current filling. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddPoint(ZVHANDLE hBlock, double X, double Y);
ZVAPI ZVHANDLE ZVCALL zvBlockAddPoint2(ZVHANDLE hBlock, double X, double Y, int32_t PtMode, double PtSize);
ZVAPI ZVHANDLE ZVCALL zvBlockAddPoint3d(ZVHANDLE hBlock, double X, double Y, double Z);
ZVAPI ZVHANDLE ZVCALL zvBlockAddXline(ZVHANDLE hBlock, double X, double Y, double Angle, int32_t bRay);
ZVAPI ZVHANDLE ZVCALL zvBlockAddXline2P(ZVHANDLE hBlock, double X, double Y, double X2, double Y2, int32_t bRay);
ZVAPI ZVHANDLE ZVCALL zvBlockAddLine(ZVHANDLE hBlock, double X1, double Y1, double X2, double Y2);
ZVAPI ZVHANDLE ZVCALL zvBlockAddLineDir(ZVHANDLE hBlock, double X, double Y, double Angle, double Dist);
/* A common tangent of two circles or arcs: Mode 0 and 1 the outer ones, 2 and 3 the inner ones. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddLineTan(ZVHANDLE hBlock, ZVHANDLE hEnt1, ZVHANDLE hEnt2, int32_t Mode);
/* The scratch polyline (polyline handle 0 of zvPlineAddVer) is emptied by each of these three. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddPolyline(ZVHANDLE hBlock, int32_t FitType, int32_t bClosed, int32_t bFilled);
ZVAPI ZVHANDLE ZVCALL zvBlockAddRPolygon(ZVHANDLE hBlock, int32_t nVers, double Xc, double Yc, double Rad,
                                         double Angle, int32_t bInscribed, int32_t bFilled);
ZVAPI ZVHANDLE ZVCALL zvBlockAddSpline(ZVHANDLE hBlock, int32_t bClosed, int32_t bFilled);
ZVAPI ZVHANDLE ZVCALL zvBlockAddRect(ZVHANDLE hBlock, double Xc, double Yc, double Width, double Height, double Angle,
                                     int32_t bFilled);
ZVAPI ZVHANDLE ZVCALL zvBlockAddRect2(ZVHANDLE hBlock, double Left, double Bottom, double Width, double Height,
                                      double Rad, int32_t bFilled);
ZVAPI ZVHANDLE ZVCALL zvBlockAddCircle(ZVHANDLE hBlock, double X, double Y, double Radius, int32_t bFilled);
ZVAPI ZVHANDLE ZVCALL zvBlockAddArc(ZVHANDLE hBlock, double X, double Y, double Radius, double StartAngle,
                                    double ArcAngle);
ZVAPI ZVHANDLE ZVCALL zvBlockAddArc3P(ZVHANDLE hBlock, double X1, double Y1, double X2, double Y2, double X3,
                                      double Y3);
/* The arc between two lines, both cut back to it; one undo step. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddFillet(ZVHANDLE hBlock, ZVHANDLE hEnt1, ZVHANDLE hEnt2, double Rad);
ZVAPI ZVHANDLE ZVCALL zvBlockAddEllipse(ZVHANDLE hBlock, double X, double Y, double R1, double R2, double RotAngle,
                                        double StartAngle, double ArcAngle);
ZVAPI ZVHANDLE ZVCALL zvBlockAddSpiral(ZVHANDLE hBlock, double Xc, double Yc, double R, double Turns, int32_t bDirCW,
                                       int32_t bClosed);
ZVAPI ZVHANDLE ZVCALL zvBlockAddArrow(ZVHANDLE hBlock, double X1, double Y1, double X2, double Y2);
ZVAPI ZVHANDLE ZVCALL zvBlockAddFace(ZVHANDLE hBlock, int32_t Flags, double x0, double y0, double z0, double x1,
                                     double y1, double z1, double x2, double y2, double z2);
ZVAPI ZVHANDLE ZVCALL zvBlockAddFace4(ZVHANDLE hBlock, int32_t Flags, double x0, double y0, double z0, double x1,
                                      double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                                      double z3);
/* Texts: zvBlockAddText2 refuses CAD_TA_ALIGNED and CAD_TA_FIT, zvBlockAddText3 takes only them. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddText(ZVHANDLE hBlock, const ZVCHAR* szText, double X, double Y);
ZVAPI ZVHANDLE ZVCALL zvBlockAddText2(ZVHANDLE hBlock, const ZVCHAR* szText, double X, double Y, int32_t Align,
                                      double H, double WScale, double RotAngle, double Oblique);
ZVAPI ZVHANDLE ZVCALL zvBlockAddText3(ZVHANDLE hBlock, const ZVCHAR* szText, double X1, double Y1, double X2,
                                      double Y2, int32_t Align, double HW, double Oblique);
ZVAPI ZVHANDLE ZVCALL zvBlockAddTextWin(ZVHANDLE hBlock, const ZVCHAR* szText, double X, double Y);
ZVAPI ZVHANDLE ZVCALL zvBlockAddTextWin2(ZVHANDLE hBlock, const ZVCHAR* szText, double X, double Y, int32_t Align,
                                         double H, double WScale, double RotAngle, double Oblique);
/* Dimensions: the rotated one measures along Angle with its line through (Xt, Yt); Hor and Ver
   put that point between the two at Yt or Xt; the aligned one measures the true distance, Ali2
   with its line Dt to the left of the points' middle. A non-empty szText is the text override
   ("<>" stands for the measurement, "%%c" for the diameter sign). */
ZVAPI ZVHANDLE ZVCALL zvBlockAddDimLin(ZVHANDLE hBlock, double X0, double Y0, double X1, double Y1, double Xt,
                                       double Yt, double Angle, const ZVCHAR* szText);
ZVAPI ZVHANDLE ZVCALL zvBlockAddDimHor(ZVHANDLE hBlock, double X0, double Y0, double X1, double Y1, double Yt,
                                       const ZVCHAR* szText);
ZVAPI ZVHANDLE ZVCALL zvBlockAddDimVer(ZVHANDLE hBlock, double X0, double Y0, double X1, double Y1, double Xt,
                                       const ZVCHAR* szText);
ZVAPI ZVHANDLE ZVCALL zvBlockAddDimAli(ZVHANDLE hBlock, double X0, double Y0, double X1, double Y1, double Xt,
                                       double Yt, const ZVCHAR* szText);
ZVAPI ZVHANDLE ZVCALL zvBlockAddDimAli2(ZVHANDLE hBlock, double X0, double Y0, double X1, double Y1, double Dt,
                                        const ZVCHAR* szText);
/* The ordinate dimension shows the x (bX) or y of (Xd, Yd) at (Xt, Yt); the radial and diametric
   ones take the centre, a point on the circle and the text point, or the centre, the radius and
   the text's distance along Angle (the radial one takes the distance's absolute value). */
ZVAPI ZVHANDLE ZVCALL zvBlockAddDimOrd(ZVHANDLE hBlock, double Xd, double Yd, double Xt, double Yt, int32_t bX,
                                       const ZVCHAR* szText);
ZVAPI ZVHANDLE ZVCALL zvBlockAddDimRad(ZVHANDLE hBlock, double Xc, double Yc, double Xr, double Yr, double Xt,
                                       double Yt, const ZVCHAR* szText);
ZVAPI ZVHANDLE ZVCALL zvBlockAddDimRad2(ZVHANDLE hBlock, double Xc, double Yc, double R, double Angle,
                                        double TextOff, const ZVCHAR* szText);
ZVAPI ZVHANDLE ZVCALL zvBlockAddDimDia(ZVHANDLE hBlock, double Xc, double Yc, double Xr, double Yr, double Xt,
                                       double Yt, const ZVCHAR* szText);
ZVAPI ZVHANDLE ZVCALL zvBlockAddDimDia2(ZVHANDLE hBlock, double Xc, double Yc, double R, double Angle,
                                        double TextOff, const ZVCHAR* szText);
/* The angular dimension at the vertex (Xc, Yc) between the rays through (X1, Y1) and (X2, Y2), or
   between the lines (X1, Y1)-(X2, Y2) and (X3, Y3)-(X4, Y4); its arc passes (Xa, Ya), the one of
   the angles that point lies in; TextPos places the text along the arc (0 to 1) or beyond it. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddDimAng(ZVHANDLE hBlock, double Xc, double Yc, double X1, double Y1, double X2,
                                       double Y2, double Xa, double Ya, double TextPos, const ZVCHAR* szText);
ZVAPI ZVHANDLE ZVCALL zvBlockAddDimAng2(ZVHANDLE hBlock, double X1, double Y1, double X2, double Y2, double X3,
                                        double Y3, double X4, double Y4, double Xa, double Ya, double TextPos,
                                        const ZVCHAR* szText);
/* A leader from the arrow point (Xa, Ya) to a formatted text centred on (Xt, Yt) with a landing of
   LandDist; Attach takes CAD_LEADER_VERT and CAD_LEADER_CORNER, Align a CAD_LEADER_T* value. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddLeader(ZVHANDLE hBlock, const ZVCHAR* szText, double Xt, double Yt, double LandDist,
                                       double Xa, double Ya, int32_t Attach, int32_t Align);
ZVAPI ZVHANDLE ZVCALL zvBlockAddMText(ZVHANDLE hBlock, const ZVCHAR* szText, double X, double Y, double WrapWidth,
                                      int32_t Align, double RotAngle, double H, double WScale);
ZVAPI ZVHANDLE ZVCALL zvBlockAddArcText(ZVHANDLE hBlock, const ZVCHAR* szText, double X, double Y, double Radius,
                                        double StartAngle, int32_t bClockwise, double H, double WScale,
                                        int32_t Align);
/* An attribute definition; Flags from 1 (hidden) to 32 (multi-line). */
ZVAPI ZVHANDLE ZVCALL zvBlockAddAttDef(ZVHANDLE hBlock, int32_t Flags, const ZVCHAR* szTag, const ZVCHAR* szPrompt,
                                       const ZVCHAR* szDefValue, double X, double Y, int32_t Align, double H,
                                       double WScale, double Angle, double Oblique);
ZVAPI ZVHANDLE ZVCALL zvBlockAddBarcode(ZVHANDLE hBlock, int32_t BarType, double Xc, double Yc, double Width,
                                        double Height, const ZVCHAR* szText);
/* References and copies: a block of the same drawing that would not come to hold itself. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddBlockRef(ZVHANDLE hBlock, ZVHANDLE hRefBlock, double X, double Y, double Scal,
                                         double Angle);
ZVAPI ZVHANDLE ZVCALL zvBlockAddBlockRefID(ZVHANDLE hBlock, int32_t idRefBlock, double X, double Y, double Scal,
                                           double Angle);
ZVAPI ZVHANDLE ZVCALL zvBlockAddBlockRefIDH(ZVHANDLE hBlock, const ZVCHAR* szIdRefBlock, double X, double Y,
                                            double Scal, double Angle);
ZVAPI ZVHANDLE ZVCALL zvBlockAddXref(ZVHANDLE hBlock, const ZVCHAR* szFileName, double X, double Y, double ScalX,
                                     double ScalY, double Angle);
ZVAPI ZVHANDLE ZVCALL zvBlockAddClone(ZVHANDLE hBlock, ZVHANDLE hEnt);
/* Multilines are not made: always 0. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddMline(ZVHANDLE hBlock, int32_t FitType, int32_t bClosed);
/* Shapes: zvBlockAddShape takes the entities added after zvBlockBeginShape on the same block
   (one undo gives them back); without that mark it makes nothing. */
ZVAPI int32_t ZVCALL zvBlockBeginShape(ZVHANDLE hBlock);
ZVAPI ZVHANDLE ZVCALL zvBlockAddShape(ZVHANDLE hBlock);
ZVAPI ZVHANDLE ZVCALL zvBlockAddShapeSel(ZVHANDLE hBlock, int32_t bErase);

/* Vertices: hPline 0 is the scratch polyline; hVer 0 appends, a vertex inserts before it.
   zvPlineAddVer(0, 1, 0, 0) empties the scratch polyline. zvPlineEnd reports a polyline whose
   report is pending. */
ZVAPI ZVHANDLE ZVCALL zvPlineAddVer(ZVHANDLE hPline, ZVHANDLE hVer, double X, double Y);
ZVAPI ZVHANDLE ZVCALL zvPlineAddVer2(ZVHANDLE hPline, ZVHANDLE hVer, double X, double Y, double Param, double W0,
                                     double W1);
ZVAPI int32_t ZVCALL zvPlineEnd(ZVHANDLE hPline);
/* Appends a vertex Length along the angle Ang (radians) from the vertex hVer, or from the last
   vertex for hVer 0; 0 when there is no such vertex. */
ZVAPI ZVHANDLE ZVCALL zvPlineAddVerDir(ZVHANDLE hPline, ZVHANDLE hVer, double Ang, double Length);
/* Values of a polyline vertex through the property exports with the vertex's handle. A put is
   stored without a report or an undo record (the polyline calls that follow bring it up to date);
   a real that is not finite is refused. The segment values need the vertex's segment (SEGDX to
   SEGLEN wrap to the first vertex of a closed polyline, the arc values do not); INDEX, FIRST and
   LAST are read-only, WEIGHT and identifiers 10026 to 10040 answer 0. */
#define CAD_PROP_VER_X 10001
#define CAD_PROP_VER_Y 10002
#define CAD_PROP_VER_Z 10003
#define CAD_PROP_VER_FIX 10006
#define CAD_PROP_VER_RADIUS 10007
#define CAD_PROP_VER_WEIGHT 10008
#define CAD_PROP_VER_INDEX 10009
#define CAD_PROP_VER_FIRST 10010
#define CAD_PROP_VER_LAST 10011
#define CAD_PROP_VER_W0 10012
#define CAD_PROP_VER_W1 10013
#define CAD_PROP_VER_SEGDX 10014
#define CAD_PROP_VER_SEGDY 10015
#define CAD_PROP_VER_SEGANG 10016
#define CAD_PROP_VER_SEGLEN 10017
#define CAD_PROP_VER_BULGE 10021
#define CAD_PROP_VER_SEGARCANG 10022
#define CAD_PROP_VER_SEGARCH 10023
#define CAD_PROP_VER_SEGARCLEN 10024
#define CAD_PROP_VER_SEGARCRAD 10025

/* One polyline's vertices. These never touch the error code: a handle that is no polyline (or
   no vertex of it) gives 0. While the host holds an undo group open (zvDrwUndoRecord) the
   changes are recorded; of the changes only zvPlineFromFile brings the polyline up to date.
   zvPlineFromFile: one point a line (x y, optionally z); 0 for fewer than two points, the
   closed flag stays. zvPlineDeleteVer with hVer 0 removes every vertex. zvPlineSetStartVer only
   on a closed polyline. zvPlineContainPoint: 0 outside, 1 inside, 2 on the outline.
   zvPlineGetRoundPrm (CAD_PLFIT_ROUND): the corner's arc from (X1, Y1) with its bulge to
   (X2, Y2); 0 without one, the points then the vertex and the bulge 0; null outputs are skipped.
   zvPlineMakeArrow: three vertices on one line (tip, head base, tail end) become a closed arrow
   outline of shaft width Hline and head width Harr. zvPlineReverse, zvPlineFromFile,
   zvPlineMakeArrow and zvPlineDeleteVer with hVer 0 make the vertices anew: the handles of the
   old ones are refused afterwards. */
ZVAPI int32_t ZVCALL zvPlineFromFile(ZVHANDLE hPline, const ZVCHAR* szFileName);
/* The vertices replaced by the points of a point buffer (0 when it is empty) or of every polygon
   of a multipolygon in turn (a closed polyline leaves out a polygon's last point that repeats its
   first); the closed flag stays and the polyline is brought up to date. */
ZVAPI int32_t ZVCALL zvPlineFromPtbuf(ZVHANDLE hPline, ZVHANDLE hPtbuf);
ZVAPI int32_t ZVCALL zvPlineFromMpgon(ZVHANDLE hPline, ZVHANDLE hMpgon);
ZVAPI int32_t ZVCALL zvPlineDeleteVer(ZVHANDLE hPline, ZVHANDLE hVer);
ZVAPI ZVHANDLE ZVCALL zvPlineGetFirstVer(ZVHANDLE hPline);
ZVAPI ZVHANDLE ZVCALL zvPlineGetNextVer(ZVHANDLE hPline, ZVHANDLE hVer);
ZVAPI ZVHANDLE ZVCALL zvPlineGetLastVer(ZVHANDLE hPline);
ZVAPI ZVHANDLE ZVCALL zvPlineGetPrevVer(ZVHANDLE hPline, ZVHANDLE hVer);
ZVAPI ZVHANDLE ZVCALL zvPlineGetVer(ZVHANDLE hPline, int32_t Index);
/* The first vertex, and the vertex that starts the first segment, within the square of half
   size Delta about (X, Y). */
ZVAPI ZVHANDLE ZVCALL zvPlineGetVerPt(ZVHANDLE hPline, double X, double Y, double Delta);
ZVAPI ZVHANDLE ZVCALL zvPlineGetSeg(ZVHANDLE hPline, double X, double Y, double Delta);
ZVAPI int32_t ZVCALL zvPlineReverse(ZVHANDLE hPline);
ZVAPI int32_t ZVCALL zvPlineSetStartVer(ZVHANDLE hPline, ZVHANDLE hVer);
ZVAPI int32_t ZVCALL zvPlineContainPoint(ZVHANDLE hPline, double X, double Y);
ZVAPI int32_t ZVCALL zvPlineGetRoundPrm(ZVHANDLE hPline, ZVHANDLE hVer, double* pX1, double* pY1, double* pBulge,
                                        double* pX2, double* pY2);
ZVAPI int32_t ZVCALL zvPlineMakeArrow(ZVHANDLE hPline, double Hline, double Harr);

/* Walking and finding. The walks pass over erased, hidden and clip-rectangle entities unless
   CAD_PROP_G_GETDELENT is set. */
ZVAPI ZVHANDLE ZVCALL zvBlockGetFirstEnt(ZVHANDLE hBlock);
ZVAPI ZVHANDLE ZVCALL zvBlockGetNextEnt(ZVHANDLE hBlock, ZVHANDLE hEnt);
ZVAPI ZVHANDLE ZVCALL zvBlockGetLastEnt(ZVHANDLE hBlock);
ZVAPI ZVHANDLE ZVCALL zvBlockGetPrevEnt(ZVHANDLE hBlock, ZVHANDLE hEnt);
ZVAPI ZVHANDLE ZVCALL zvBlockGetEntByID(ZVHANDLE hBlock, int32_t Id);
ZVAPI ZVHANDLE ZVCALL zvBlockGetEntByIDH(ZVHANDLE hBlock, const ZVCHAR* szId);
ZVAPI ZVHANDLE ZVCALL zvBlockGetEntByKey(ZVHANDLE hBlock, int32_t Key);
/* The first live reference whose attribute of the tag has exactly the value (bSelect: all such
   references are selected too). */
ZVAPI ZVHANDLE ZVCALL zvBlockGetBlkRefByTag(ZVHANDLE hBlock, const ZVCHAR* szTag, const ZVCHAR* szValue,
                                            int32_t bSelect);

/* The selection. Each block has its own walk of it, which every change of the selection ends;
   zvBlockGetNextSel gives 0 once the walk has ended. The edits append their undo records to the
   group the host holds open (zvDrwUndoRecord). */
ZVAPI int32_t ZVCALL zvBlockUnselect(ZVHANDLE hBlock);
ZVAPI int32_t ZVCALL zvBlockSelectEnt(ZVHANDLE hBlock, ZVHANDLE hEntity, int32_t bSelect);
ZVAPI ZVHANDLE ZVCALL zvBlockGetFirstSel(ZVHANDLE hBlock);
ZVAPI ZVHANDLE ZVCALL zvBlockGetNextSel(ZVHANDLE hBlock);
ZVAPI int32_t ZVCALL zvBlockSelErase(ZVHANDLE hBlock);
ZVAPI int32_t ZVCALL zvBlockSelMove(ZVHANDLE hBlock, double dX, double dY, int32_t bCopy, int32_t bNewSelect);
ZVAPI int32_t ZVCALL zvBlockSelScale(ZVHANDLE hBlock, double X0, double Y0, double Scal, int32_t bCopy,
                                     int32_t bNewSelect);
ZVAPI int32_t ZVCALL zvBlockSelRotate(ZVHANDLE hBlock, double X0, double Y0, double Angle, int32_t bCopy,
                                      int32_t bNewSelect);
ZVAPI int32_t ZVCALL zvBlockSelMirror(ZVHANDLE hBlock, double X1, double Y1, double X2, double Y2, int32_t bCopy,
                                      int32_t bNewSelect);
ZVAPI int32_t ZVCALL zvBlockSelExplode(ZVHANDLE hBlock);
ZVAPI int32_t ZVCALL zvBlockSelSplit(ZVHANDLE hBlock, int32_t nParts);
ZVAPI int32_t ZVCALL zvBlockSelAlign(ZVHANDLE hBlock, int32_t Mode, double X, double Y);
ZVAPI ZVHANDLE ZVCALL zvBlockSelJoin(ZVHANDLE hBlock, double Delta);
ZVAPI ZVHANDLE ZVCALL zvBlockSelBlock(ZVHANDLE hBlock, const ZVCHAR* szName, double X, double Y, int32_t Mode,
                                      int32_t bOverwrite);

/* The whole block. zvBlockClear and zvBlockPurge free entities for good: their handles stop
   resolving. hWnd arguments are Win32 windows (0 for none). */
ZVAPI int32_t ZVCALL zvBlockSetViewRect(ZVHANDLE hBlock, double Xcen, double Ycen, double Width, double Height);
ZVAPI int32_t ZVCALL zvBlockSetViewRect2(ZVHANDLE hBlock, double Lef, double Bot, double Rig, double Top);
/* Paper layouts only; sides above 0.99 millimetres choose the paper by size. */
ZVAPI int32_t ZVCALL zvBlockSetPaperSize(ZVHANDLE hBlock, int32_t PaperSize, int32_t Orient, double Width,
                                         double Height);
ZVAPI int32_t ZVCALL zvBlockUpdate(ZVHANDLE hBlock, int32_t bUpdEnts, ZVHANDLE hNewEnt);
ZVAPI int32_t ZVCALL zvBlockMove(ZVHANDLE hBlock, double dX, double dY, int32_t bUpdate);
ZVAPI int32_t ZVCALL zvBlockScale(ZVHANDLE hBlock, double X, double Y, double Scale, int32_t bUpdate);
ZVAPI int32_t ZVCALL zvBlockRotate(ZVHANDLE hBlock, double X, double Y, double Angle, int32_t bUpdate);
ZVAPI int32_t ZVCALL zvBlockMirror(ZVHANDLE hBlock, double X1, double Y1, double X2, double Y2, int32_t bUpdate);
ZVAPI int32_t ZVCALL zvBlockClear(ZVHANDLE hBlock, ZVHANDLE hLayer);
ZVAPI int32_t ZVCALL zvBlockPurge(ZVHANDLE hBlock);
ZVAPI int32_t ZVCALL zvBlockSortEnts(ZVHANDLE hBlock, int32_t bByLayers, uintptr_t hWnd);
ZVAPI int32_t ZVCALL zvBlockOrderByLayers(ZVHANDLE hBlock, uintptr_t hWnd);
/* Travel paths of one layer (hLayer 0: the current layer). */
ZVAPI int32_t ZVCALL zvBlockSortTSP(ZVHANDLE hBlock, ZVHANDLE hLayer, uintptr_t hWnd);
ZVAPI double ZVCALL zvBlockGetJumpsLen(ZVHANDLE hBlock, ZVHANDLE hLayer, uintptr_t hWnd);
ZVAPI int32_t ZVCALL zvBlockMarker(ZVHANDLE hBlock, ZVHANDLE hEnt, double PosDist, const ZVCHAR* szTypeName);
/* The rectangle of the block (all zero: its extents enlarged by 1.01) rendered at ImgW x ImgH
   pixels (one of them 0: from the other and the rectangle's aspect): into an image file whose
   format follows its extension (1 when written), or as a bitmap-file image (file header, info
   header, palette, pixels) into pMem, whose size is returned; pMem 0 only asks the size. */
ZVAPI int32_t ZVCALL zvBlockRasterize(ZVHANDLE hBlock, const ZVCHAR* szFileName, double Xmin, double Ymin,
                                      double Xmax, double Ymax, int32_t ImgW, int32_t ImgH);
ZVAPI int32_t ZVCALL zvBlockRasterizeMem(ZVHANDLE hBlock, void* pMem, double Xmin, double Ymin, double Xmax,
                                         double Ymax, int32_t ImgW, int32_t ImgH);

/* ---- end of blocks ---- */

/* ---- Entities: edits, intersections, geometry export, mapping and extended data ---- */

/* Edits of one entity. After a passed entity check the error code is 0; the two-entity exports
   leave the code of their second check. Changes are reported as the entity's own operations
   report them; explode and split with erasing, and every change of the drawing order, are one
   undo step each. */
ZVAPI int32_t ZVCALL zvEntErase(ZVHANDLE hEnt, int32_t bErase);
ZVAPI int32_t ZVCALL zvEntMove(ZVHANDLE hEnt, double dX, double dY);
ZVAPI int32_t ZVCALL zvEntScale(ZVHANDLE hEnt, double X0, double Y0, double Scal);
ZVAPI int32_t ZVCALL zvEntRotate(ZVHANDLE hEnt, double X0, double Y0, double Angle);
ZVAPI int32_t ZVCALL zvEntMirror(ZVHANDLE hEnt, double X1, double Y1, double X2, double Y2);
ZVAPI int32_t ZVCALL zvEntExplode(ZVHANDLE hEnt, int32_t bSelect, int32_t bErase);
/* The first piece when exactly nParts were made (bSelectNew is not used). */
ZVAPI ZVHANDLE ZVCALL zvEntSplit(ZVHANDLE hEnt, int32_t nParts, int32_t bSelectNew, int32_t bDeleteEnt);
ZVAPI int32_t ZVCALL zvEntOffset(ZVHANDLE hEnt, double Dist);
/* The drawing order; hEnt2 must stand in hEnt's block. */
ZVAPI int32_t ZVCALL zvEntToTop(ZVHANDLE hEnt);
ZVAPI int32_t ZVCALL zvEntToBottom(ZVHANDLE hEnt);
ZVAPI int32_t ZVCALL zvEntToAbove(ZVHANDLE hEnt, ZVHANDLE hEnt2);
ZVAPI int32_t ZVCALL zvEntToUnder(ZVHANDLE hEnt, ZVHANDLE hEnt2);
/* Where grip iGrip is drawn (with the global grip size, one drawing unit a pixel); 0 and both
   outputs 0 when there is no such grip. */
ZVAPI int32_t ZVCALL zvEntGetGrip(ZVHANDLE hEnt, int32_t iGrip, double* pX, double* pY);
ZVAPI int32_t ZVCALL zvEntPutGrip(ZVHANDLE hEnt, int32_t iGrip, double X, double Y);
ZVAPI int32_t ZVCALL zvEntUpdate(ZVHANDLE hEnt);
ZVAPI int32_t ZVCALL zvEntCopyBase(ZVHANDLE hEnt, ZVHANDLE hEntFrom);
/* New zeroed extended data of nBytes (1 to 255,999,999; another size removes it) and kind Id
   (at most 10000). */
ZVAPI int32_t ZVCALL zvEntXData(ZVHANDLE hEnt, int32_t Id, int32_t Flags, int32_t nBytes);
ZVAPI int32_t ZVCALL zvEntReverse(ZVHANDLE hEnt);
/* -1 when the needle cannot be read. */
ZVAPI int32_t ZVCALL zvEntNdlGetState(ZVHANDLE hEnt, int32_t iBar, int32_t iNdl);
ZVAPI int32_t ZVCALL zvEntNdlPutState(ZVHANDLE hEnt, int32_t iBar, int32_t iNdl, int32_t State);
/* A shape mapped through nMatrices matrices of six reals each (a, b, c, d, e, f: x' = a x + c y + e,
   y' = b x + d y + f), the last acting first; other entities are left as they are. */
ZVAPI int32_t ZVCALL zvEntTransform(ZVHANDLE hEnt, const double* pMatrices, int32_t nMatrices);
/* Not built: always 0. */
ZVAPI int32_t ZVCALL zvEntContainEnt(ZVHANDLE hEnt, ZVHANDLE hEnt2);
ZVAPI int32_t ZVCALL zvEntCrossEnt(ZVHANDLE hEnt, ZVHANDLE hEnt2);

/* Intersections: the number of points (at most 1000), read with zvInterGetPoint until the next
   intersection anywhere in the engine; past the count 0 with both outputs 0. */
ZVAPI int32_t ZVCALL zvIntersection(ZVHANDLE hEnt1, ZVHANDLE hEnt2);
ZVAPI int32_t ZVCALL zvInterGetPoint(int32_t index, double* pX, double* pY);

/* Bound to one entity class: a handle of another kind or class gives 0 and leaves the error code. */
ZVAPI int32_t ZVCALL zvXlinePutDir(ZVHANDLE hXline, double X, double Y);
/* The outline: 4 points, or 8 with rounded or chamfered corners; each array holds 8. A rounded
   corner is the quarter circle from an even point to the next. */
ZVAPI int32_t ZVCALL zvRectGetPolyline(ZVHANDLE hRect, double* pX, double* pY, double* pBulge);
ZVAPI ZVHANDLE ZVCALL zvBlkRefAddAtt(ZVHANDLE hBlkRef, const ZVCHAR* szTag, const ZVCHAR* szValue);
ZVAPI ZVHANDLE ZVCALL zvBlkRefGetFirstAtt(ZVHANDLE hBlkRef);
ZVAPI ZVHANDLE ZVCALL zvBlkRefGetNextAtt(ZVHANDLE hBlkRef, ZVHANDLE hAtt);
ZVAPI ZVHANDLE ZVCALL zvBlkRefGetAtt(ZVHANDLE hBlkRef, const ZVCHAR* szTag);
/* A copy of a line, polyline, circle, arc, ellipse or rectangle of the same drawing. */
ZVAPI int32_t ZVCALL zvShapeAddEnt(ZVHANDLE hShape, ZVHANDLE hEnt, int32_t bErase);
ZVAPI int32_t ZVCALL zvShapeEnd(ZVHANDLE hShape);

/* Geometry export: the entity as polylines (CAD_EXP_* flags), closed ones ending on their first
   point; the number of polylines. Then each polyline in turn (re-sampled Delta apart when Delta is
   above 0 and it has more than 2 points): its point count, 0 after the last; and its points. */
ZVAPI int32_t ZVCALL zvExpEntity(ZVHANDLE hEnt, int32_t Flags, int32_t bUnrotate);
ZVAPI int32_t ZVCALL zvExpGetPline(double Delta);
ZVAPI int32_t ZVCALL zvExpGetVertex(double* pX, double* pY);

/* Quad mappings: a convex quadrilateral and the unit square. */
ZVAPI ZVHANDLE ZVCALL zvQuadCreate(void);
ZVAPI int32_t ZVCALL zvQuadDelete(ZVHANDLE hQuad);
ZVAPI int32_t ZVCALL zvQuadSet(ZVHANDLE hQuad, double x0, double y0, double x1, double y1, double x2, double y2,
                               double x3, double y3);
ZVAPI int32_t ZVCALL zvQuadTransXYtoUV(ZVHANDLE hQuad, double X, double Y, double* pU, double* pV);
ZVAPI int32_t ZVCALL zvQuadTransUVtoXY(ZVHANDLE hQuad, double U, double V, double* pX, double* pY);
ZVAPI int32_t ZVCALL zvQuadContains(ZVHANDLE hQuad, double X, double Y);

/* Correction grids: the rectangle of width W and height H from (X0, Y0) in Nx columns and Ny rows
   (1 to 256) of cells; node (Ix, Iy) for
   Ix 0 to Nx and Iy 0 to Ny. zvGridSetDest with Ix -1 applies a radial test distortion. A window
   that shows a grid lets go of it when the grid is deleted. */
ZVAPI ZVHANDLE ZVCALL zvGridCreate(void);
ZVAPI int32_t ZVCALL zvGridDelete(ZVHANDLE hGrid);
ZVAPI int32_t ZVCALL zvGridSet(ZVHANDLE hGrid, double X0, double Y0, double W, double H, int32_t Nx, int32_t Ny);
ZVAPI int32_t ZVCALL zvGridSetDest(ZVHANDLE hGrid, int32_t Ix, int32_t Iy, double X, double Y);
ZVAPI int32_t ZVCALL zvGridUpdate(ZVHANDLE hGrid);
ZVAPI int32_t ZVCALL zvGridTrans(ZVHANDLE hGrid, double X, double Y, double* pX, double* pY);
ZVAPI int32_t ZVCALL zvGridGetNode(ZVHANDLE hGrid, int32_t bDest, int32_t Ix, int32_t Iy, double* pX, double* pY);
ZVAPI int32_t ZVCALL zvGridGetCell(ZVHANDLE hGrid, double X, double Y, int32_t* pIx, int32_t* pIy);
ZVAPI int32_t ZVCALL zvGridSetView(ZVHANDLE hGrid, int32_t Mode, ZVHANDLE hZvWnd, uint32_t ColLine, uint32_t ColNode);

/* Options of a loaded plug-in, found by its library's file name (ignoring case); the key is a
   decimal number. */
ZVAPI const ZVCHAR* ZVCALL zvPlugGetOption(const ZVCHAR* szFileName, const ZVCHAR* szKey);
ZVAPI int32_t ZVCALL zvPlugGetOption2(const ZVCHAR* szFileName, const ZVCHAR* szKey);
ZVAPI int32_t ZVCALL zvPlugSetOption(const ZVCHAR* szFileName, const ZVCHAR* szKey, const ZVCHAR* szValue,
                                     int32_t bSave);

/* The buffer of the extended-data cursor (CAD_PROP_XDATA_*): the engine's own (zvXDataBegin gives
   its address; 0 when one is already begun), an entity's extended data by its address
   (CAD_PROP_ENT_XDATA; any other address is refused), or nBytes of the host's memory. Every value
   stays within the buffer in use; an entity's buffer is let go when its data is replaced or
   freed. zvXDataEnd gives the bytes the cursor has passed. */
ZVAPI intptr_t ZVCALL zvXDataBegin(void);
ZVAPI int32_t ZVCALL zvXDataEnd(int32_t Unused);
ZVAPI int32_t ZVCALL zvXDataClear(int32_t Unused);
ZVAPI int32_t ZVCALL zvXDataSet(intptr_t hMem);
ZVAPI int32_t ZVCALL zvXDataSetMem(void* pMem, intptr_t nBytes);

/* Printing on the printer chosen with zvPrintSetup (hWnd: a drawing window or a system window
   that owns the dialog); without a printer the print exports give 0. zvPrintLayout prints a paper
   layout's printable area, zvPrintBlock the rectangle (X, Y)-(X + W, Y + H) of model space or a
   layout at Scale paper millimetres a unit, PapLef and PapTop millimetres from the paper's edges. */
ZVAPI int32_t ZVCALL zvPrintSetup(uintptr_t hWnd);
ZVAPI int32_t ZVCALL zvPrintLayout(ZVHANDLE hBlock);
ZVAPI int32_t ZVCALL zvPrintBlock(ZVHANDLE hBlock, double X, double Y, double W, double H, double Scale,
                                  double PapLef, double PapTop);

/* The one camera of the process (its state: CAD_PROP_G_CAMERA_*). zvCameraConnect opens the device
   of that name (empty: the first device; "<Dialog>": the one picked in the camera library's own
   dialog) and starts its live picture; zvCameraDisconnect stops it and lets the device go;
   zvCameraShot takes one picture into the camera's image. 1 when done, else 0. */
ZVAPI int32_t ZVCALL zvCameraConnect(const ZVCHAR* szName);
ZVAPI int32_t ZVCALL zvCameraDisconnect(void);
ZVAPI int32_t ZVCALL zvCameraShot(void);

/* ---- end of entities ---- */

/* ---- Images: image records and image references ---- */
/* Resampling methods of zvImgRefResize. */
#define CAD_IMGRES_BOX 0
#define CAD_IMGRES_BILINEAR 1
#define CAD_IMGRES_BSPLINE 2
#define CAD_IMGRES_BICUBIC 3
#define CAD_IMGRES_CATMULLROM 4
#define CAD_IMGRES_LANCZOS3 5

/* A reference of the image record (CAD_OBJ_IMAGE, else 0) with its lower-left corner, sides and
   border. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddImageRef(ZVHANDLE hBlock, ZVHANDLE hImage, double X, double Y, double Width,
                                        double Height, int32_t bBorder);

/* Image records: a handle that is no image record gives 0 and leaves the error code. zvImageLoad
   with an empty name asks for the file through the open dialog over hWnd (a window of the
   system, a drawing window, else the active window). zvImageLoadDIB takes only the bitmap of an
   image record of the same drawing (the address CAD_PROP_IMAGE_DIB gives). Pixels: X the column,
   Y the stored row; RGB for 24-bit records, indices for 8-bit ones. */
ZVAPI int32_t ZVCALL zvImageLoad(ZVHANDLE hImage, const ZVCHAR* szFilename, uintptr_t hWnd);
ZVAPI int32_t ZVCALL zvImageLoadDIB(ZVHANDLE hImage, uintptr_t hDib2);
ZVAPI int32_t ZVCALL zvImageCopyQuad(ZVHANDLE hImage, ZVHANDLE hImageSrc, int32_t W, int32_t H, double x0, double y0,
                                    double x1, double y1, double x2, double y2, double x3, double y3);
ZVAPI int32_t ZVCALL zvImageSetPixelRGB(ZVHANDLE hImage, int32_t X, int32_t Y, int32_t Red, int32_t Green,
                                       int32_t Blue);
ZVAPI int32_t ZVCALL zvImageSetPixelI(ZVHANDLE hImage, int32_t X, int32_t Y, int32_t iColor);
ZVAPI int32_t ZVCALL zvImageGetPixelRGB(ZVHANDLE hImage, int32_t X, int32_t Y, int32_t* pRed, int32_t* pGreen,
                                       int32_t* pBlue);
ZVAPI int32_t ZVCALL zvImageGetPixelI(ZVHANDLE hImage, int32_t X, int32_t Y, int32_t* piColor);
ZVAPI int32_t ZVCALL zvImageSetPalColor(ZVHANDLE hImage, int32_t iColor, int32_t Red, int32_t Green, int32_t Blue);
ZVAPI int32_t ZVCALL zvImageGetPalColor(ZVHANDLE hImage, int32_t iColor, int32_t* pRed, int32_t* pGreen,
                                       int32_t* pBlue);

/* Image references: the point (in the reference's turned frame) and colour (red in the low byte;
   the grey value with CAD_PROP_IMGREF_GP_GRAY) of a pixel of its picture, 0 with the outputs 0
   outside it; resampling to NewWidth x NewHeight pixels (fewer than 5 either way: the image's own
   size) by a CAD_IMGRES_* method. Both set error code 1 for a handle that is no entity. */
ZVAPI int32_t ZVCALL zvImgRefGetPixel(ZVHANDLE hImgRef, int32_t Column, int32_t Row, double* pX, double* pY,
                                     int32_t* pColor);
ZVAPI int32_t ZVCALL zvImgRefResize(ZVHANDLE hImgRef, int32_t NewWidth, int32_t NewHeight, int32_t Method);
/* ---- end of images ---- */

/* ---- Hatches: patterns, boundaries and their properties ---- */

/* A hatch of the pattern szPatName in the pattern file szFileName, or without a file name of the
   definition text szPatName; the block's selected closed entities become its associative
   boundary, otherwise the boundary follows with zvHatchBoundStart ... zvHatchBoundEnd. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddHatch(ZVHANDLE hBlock, const ZVCHAR* szFileName, const ZVCHAR* szPatName, double Scal,
                                      double Angle);
/* The hatch exports leave the error code alone (zvHatchBoundEntity reports its entity check). */
ZVAPI int32_t ZVCALL zvHatchSetPattern(ZVHANDLE hHatch, const ZVCHAR* szFileName, const ZVCHAR* szPatName, double Scal,
                                       double Angle);
ZVAPI int32_t ZVCALL zvHatchBoundStart(ZVHANDLE hHatch);
ZVAPI int32_t ZVCALL zvHatchBoundPoint(ZVHANDLE hHatch, double X, double Y);
ZVAPI int32_t ZVCALL zvHatchBoundEntity(ZVHANDLE hHatch, ZVHANDLE hEnt);
ZVAPI int32_t ZVCALL zvHatchBoundEndLoop(ZVHANDLE hHatch);
ZVAPI int32_t ZVCALL zvHatchBoundEnd(ZVHANDLE hHatch);
ZVAPI int32_t ZVCALL zvHatchPatStart(ZVHANDLE hHatch);
ZVAPI int32_t ZVCALL zvHatchPatLine(ZVHANDLE hHatch, double Angle, double x0, double y0, double dx, double dy,
                                    int32_t nDash, double L0, double L1, double L2, double L3, double L4, double L5,
                                    double L6, double L7);
ZVAPI int32_t ZVCALL zvHatchPatEnd(ZVHANDLE hHatch);
ZVAPI int32_t ZVCALL zvHatchGetLoopSize(ZVHANDLE hHatch, int32_t iLoop);
ZVAPI int32_t ZVCALL zvHatchGetPoint(ZVHANDLE hHatch, int32_t Index, double* pX, double* pY);
/* bNext 0: the first boundary entity of an associative hatch; otherwise the next one. */
ZVAPI ZVHANDLE ZVCALL zvHatchGetEnt(ZVHANDLE hHatch, int32_t bNext);

/* ---- end of hatches ---- */

/* ---- Clipping rectangles and viewports ---- */

/* Clipping rectangles of a drawing's model space (CAD_ENT_CLIPRECT). Each export checks hDrw
   (error code 1 or 0); a rectangle handle that is no clipping rectangle of that model space gives
   0 and leaves the code. Cleared and deleted rectangles are destroyed at once; the active one is
   then none. zvCRectsAdd gives 0 for a width or height not above 0 and for a number a live
   rectangle has; zvCRectsSave writes what lies inside the active rectangle as polylines (hCRect is
   not used) and gives 0 without an active rectangle or when nothing lies inside. zvCRectsBitmap
   renders the extents of a clipping rectangle from the drawing window hZvWnd into a one bit a
   pixel image file, PixelSize drawing units a pixel (only above 0); 0 for a window that fails
   (error code 1), for hCRect that is no clipping rectangle and when the file is not written. */
ZVAPI int32_t ZVCALL zvCRectsClear(ZVHANDLE hDrw);
ZVAPI int32_t ZVCALL zvCRectsAdd(ZVHANDLE hDrw, int32_t ID, double Lef, double Bot, double Width, double Height);
ZVAPI int32_t ZVCALL zvCRectsDivide(ZVHANDLE hDrw, int32_t NumX, int32_t NumY, int32_t bClearExist);
ZVAPI ZVHANDLE ZVCALL zvCRectsGetFirst(ZVHANDLE hDrw);
ZVAPI ZVHANDLE ZVCALL zvCRectsGetNext(ZVHANDLE hDrw, ZVHANDLE hCRect);
ZVAPI ZVHANDLE ZVCALL zvCRectsGetWithID(ZVHANDLE hDrw, int32_t ID);
ZVAPI ZVHANDLE ZVCALL zvCRectsGetActive(ZVHANDLE hDrw);
ZVAPI int32_t ZVCALL zvCRectsActive(ZVHANDLE hDrw, ZVHANDLE hCRect);
ZVAPI int32_t ZVCALL zvCRectsDelete(ZVHANDLE hDrw, ZVHANDLE hCRect);
ZVAPI int32_t ZVCALL zvCRectsSave(ZVHANDLE hDrw, ZVHANDLE hCRect, const ZVCHAR* szFileName);
ZVAPI int32_t ZVCALL zvCRectsBitmap(ZVHANDLE hZvWnd, ZVHANDLE hCRect, const ZVCHAR* szFileName, double PixelSize);

/* Viewports (CAD_ENT_VIEWPORT) of paper layouts; a handle that is no viewport gives 0 and leaves
   the error code. zvVportSetView sets the model point shown at the centre, the scale (only above
   0) and the angle (normalised), and refreshes its active view. zvVportLayerCmd edits the
   viewport's own layer list: CAD_VPL_CLEAR empties it, CAD_VPL_ADD adds an override of hLayer (a
   layer of the viewport's drawing) unless there is one, CAD_VPL_DELETE removes it (the result
   tells whether there was one); CAD_VPL_PROP_BEGIN makes layer property gets and puts read and
   write this viewport's overrides until any other command (or the viewport goes). */
#define CAD_VPL_CLEAR 1
#define CAD_VPL_ADD 2
#define CAD_VPL_DELETE 3
#define CAD_VPL_PROP_BEGIN 4
#define CAD_VPL_PROP_END 5
/* A viewport of a paper layout (0 for another block) on the rectangle of (Lef, Bot) and the size,
   showing model space about (DrwPntX, DrwPntY) at the scale (not above 0: the model-space extents
   fill it) turned by the angle; reported as added. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddViewport(ZVHANDLE hBlock, double Lef, double Bot, double Width, double Height,
                                         double DrwPntX, double DrwPntY, double DrwScale, double DrwAngle);
ZVAPI int32_t ZVCALL zvVportSetView(ZVHANDLE hVport, double Xcen, double Ycen, double Scal, double Angle);
ZVAPI int32_t ZVCALL zvVportLayerCmd(ZVHANDLE hVport, int32_t Cmd, ZVHANDLE hLayer);
/* The Layers dialog over the drawing window, editing the viewport's own layer overrides (New,
   Delete and Current are not offered there). 1 when it ended with OK; 0 when cancelled, or when
   the window (error code from its test) or the viewport is not valid. */
ZVAPI int32_t ZVCALL zvVportLayerDlg(ZVHANDLE hVport, ZVHANDLE hZvWnd);

/* ---- end of clipping rectangles and viewports ---- */

/* ---- Camera frames and points arrays ---- */

#define CAD_ENT_CAMERA 303
#define CAD_PROP_CAMERA_X 5601
#define CAD_PROP_CAMERA_Y 5602
#define CAD_PROP_CAMERA_W 5603
#define CAD_PROP_CAMERA_H 5604
/* A camera frame from (Left, Bottom) by the sizes, both above 0 (else 0); reported as added. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddCamview(ZVHANDLE hBlock, double Left, double Bottom, double Width, double Height);

#define CAD_ENT_PTARRAY 304
#define CAD_PROP_PTARR_FILENAME 5112
#define CAD_PROP_PTARR_FNAME 5113
#define CAD_PROP_PTARR_DIR 5114
#define CAD_PROP_PTARR_LOADED 5115
#define CAD_PROP_PTARR_NUM 5116
#define CAD_PROP_PTARR_NUMVIS 5117
#define CAD_PROP_PTARR_TEXTVLIM 5118
#define CAD_PROP_PTARR_VLIM10 5119
#define CAD_PROP_PTARR_VLIM100 5120
/* A points array of the text file's points (a line's first three numbers are x, y and the height),
   reported as added; 0, and nothing added, when the file gives no point. hWndOwner is a Win32
   window or null. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddPtArray(ZVHANDLE hBlock, const ZVCHAR* szFileName, void* hWndOwner);

/* ---- end of camera frames and points arrays ---- */

/* ---- ECW images ---- */

#define CAD_ENT_ECW 121
#define CAD_PROP_ECW_FILENAME 5581
#define CAD_PROP_ECW_LOADED 5582
#define CAD_PROP_ECW_XMIN 5583
#define CAD_PROP_ECW_YMIN 5584
#define CAD_PROP_ECW_XMAX 5585
#define CAD_PROP_ECW_YMAX 5586
#define CAD_PROP_ECW_W 5587
#define CAD_PROP_ECW_H 5588
#define CAD_PROP_ECW_WPIX 5589
#define CAD_PROP_ECW_HPIX 5590
#define CAD_PROP_ECW_CBIT 5591
#define CAD_PROP_ECW_SCALEX 5592
#define CAD_PROP_ECW_SCALEY 5593
#define CAD_PROP_ECW_BORDER 5594
/* An ECW image of the file (read through NCSEcw.dll in the engine's folder) in the rectangle its
   georeference gives, reported as added; 0, and nothing added, when the library is missing or the
   file cannot be opened. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddEcw(ZVHANDLE hBlock, const ZVCHAR* szFileName);

/* ---- end of ECW images ---- */
/* ---- Road plans ---- */

#define CAD_ENT_RPLAN 141
#define CAD_PROP_RPLAN_LEN 6301
#define CAD_PROP_RPLAN_MARKARC 6302
#define CAD_PROP_RPLAN_MARKSIZE 6303
#define CAD_PROP_RPLAN_NVERS 6311
#define CAD_PROP_RPLAN_IVER 6312
/* Values of a road-plan vertex (read-only); through the plan they are its current vertex's. */
#define CAD_PROP_RPVER_X 10041
#define CAD_PROP_RPVER_Y 10042
#define CAD_PROP_RPVER_ANGLE 10043
#define CAD_PROP_RPVER_DIRANG 10044
#define CAD_PROP_RPVER_R 10045
#define CAD_PROP_RPVER_L1 10046
#define CAD_PROP_RPVER_L2 10047
#define CAD_PROP_RPVER_ANGL1 10048
#define CAD_PROP_RPVER_ANGARC 10049
#define CAD_PROP_RPVER_ANGL2 10050
#define CAD_PROP_RPVER_BISEC 10051
#define CAD_PROP_RPVER_DOMER 10052
#define CAD_PROP_RPVER_ARCLEN 10053
#define CAD_PROP_RPVER_CURLEN 10054
#define CAD_PROP_RPVER_LINE1 10055
#define CAD_PROP_RPVER_T1 10056
#define CAD_PROP_RPVER_T2 10057
#define CAD_PROP_RPVER_LINE2 10058
#define CAD_PROP_RPVER_DIST1 10059
#define CAD_PROP_RPVER_DIST2 10060
/* An empty road plan, reported as added; 0 for a handle that is no block. */
ZVAPI ZVHANDLE ZVCALL zvBlockAddRPlan(ZVHANDLE hBlock);
/* Road-plan vertices: zvRPlanAddVer appends a vertex (radius and transitions 0) that becomes the
   current one; zvEntUpdate lays the plan out. zvRPlanSetCurve sets the radius and the entry and
   exit transition lengths at an inner vertex when the curve fits between its neighbours';
   zvRPlanSetPos keeps a move only when the plan stays valid. zvRPlanDeleteVer with hVer 0 removes
   every vertex; the only vertex is never deleted alone. Vertex handles read properties
   CAD_PROP_RPVER_* (read only). zvRPlanGetPoint: point, direction and element kind (0 straight,
   1 left curve, -1 right curve) at a station; zvRPlanGetDist: foot point, station and offset of
   a point. Every output may be NULL; a handle of another kind gives 0 and leaves the error code. */
ZVAPI ZVHANDLE ZVCALL zvRPlanAddVer(ZVHANDLE hRPlan, double X, double Y);
ZVAPI int32_t ZVCALL zvRPlanSetCurve(ZVHANDLE hVer, double Radius, double LenClot1, double LenClot2);
ZVAPI int32_t ZVCALL zvRPlanSetPos(ZVHANDLE hVer, double X, double Y);
ZVAPI int32_t ZVCALL zvRPlanDeleteVer(ZVHANDLE hRPlan, ZVHANDLE hVer);
ZVAPI ZVHANDLE ZVCALL zvRPlanGetFirstVer(ZVHANDLE hRPlan);
ZVAPI ZVHANDLE ZVCALL zvRPlanGetNextVer(ZVHANDLE hRPlan, ZVHANDLE hVer);
ZVAPI ZVHANDLE ZVCALL zvRPlanGetLastVer(ZVHANDLE hRPlan);
ZVAPI ZVHANDLE ZVCALL zvRPlanGetPrevVer(ZVHANDLE hRPlan, ZVHANDLE hVer);
ZVAPI ZVHANDLE ZVCALL zvRPlanGetVer(ZVHANDLE hRPlan, int32_t Index);
ZVAPI int32_t ZVCALL zvRPlanGetPoint(ZVHANDLE hRPlan, double Dist, double* pX, double* pY, double* pAngle,
                                     int32_t* pElement);
ZVAPI int32_t ZVCALL zvRPlanGetDist(ZVHANDLE hRPlan, double X, double Y, double* pFootX, double* pFootY,
                                    double* pDist, double* pOffset);

/* ---- end of road plans ---- */

/* Drawing windows: children of a host window (hWndParent is a Win32 window), with CAD_WS_* style
   flags. */
ZVAPI ZVHANDLE ZVCALL zvCreateWindow(void* hWndParent, int32_t Style);
ZVAPI int32_t ZVCALL zvDeleteWindow(ZVHANDLE hZvWnd);
ZVAPI int32_t ZVCALL zvWndSetBlock(ZVHANDLE hZvWnd, ZVHANDLE hBlock);
ZVAPI int32_t ZVCALL zvWndResize(ZVHANDLE hZvWnd, int32_t Left, int32_t Top, int32_t Width, int32_t Height);
/* The window's machine emulator: start, stop, or its parameters dialog (nothing while it runs or
   when the drawing has a needle plan). 1 after the operation; 0 and error code 1 for a bad window
   or another mode. */
#define CAD_EMUL_START 0
#define CAD_EMUL_STOP 1
#define CAD_EMUL_PARAMS 2
ZVAPI int32_t ZVCALL zvWndEmulator(ZVHANDLE hZvWnd, int32_t Mode);
/* The layout tab strip of a window made with CAD_WS_VIEWTABS, which the window fills with the
   model space and layouts of the drawing it shows. A host may fill it with tabs of its own while
   the window shows no drawing; choosing one then raises CAD_EVENT_WNDTAB with the tab's
   identifier. zvWndTabAdd answers 0 for an identifier a tab has already, zvWndTabSelect 0 when no
   tab has it; both answer 0 for a window without a strip. */
ZVAPI int32_t ZVCALL zvWndTabClear(ZVHANDLE hZvWnd);
ZVAPI int32_t ZVCALL zvWndTabAdd(ZVHANDLE hZvWnd, int32_t TabID, const ZVCHAR* szLabel, const ZVCHAR* szTipText,
                                 ZVHANDLE hObject);
ZVAPI int32_t ZVCALL zvWndTabSelect(ZVHANDLE hZvWnd, int32_t TabID);
/* Connects a property window to the window (0 disconnects): 1, or 0 when hPropWnd is no property
   window. */
ZVAPI int32_t ZVCALL zvWndSetProps(ZVHANDLE hZvWnd, ZVHANDLE hPropWnd);
/* Runs a command in a drawing window with its start parameter: 1 when the command was carried
   out or started (it returns once the command has ended), 0 when refused or queued. */
ZVAPI int32_t ZVCALL zvWndExeCommand(ZVHANDLE hZvWnd, int32_t Command, int32_t CmdParam);
/* Asked before the host closes a window: 1 when it may close now; 0 when it first ended the
   running command or left the block it showed, and the host asks again. */
ZVAPI int32_t ZVCALL zvWndOnClose(ZVHANDLE hZvWnd);
/* Host-defined commands. zvCreateCommand adds a command to the window under an identifier above
   CAD_CMD_CUSTOM; every operation of the command raises CAD_EVENT_CCMD with a CAD_CCMD_* mode.
   It answers the command registered under Id: the existing one when the window already holds
   that identifier. The window's own commands keep theirs, among them 32191 to 32193 and 32201 to
   32212 (its context-menu commands), so a host picks other identifiers. 0 for a failed window or
   an identifier not above CAD_CMD_CUSTOM. The zvCmd exports take the command's handle, answer 0
   for one that is no command and never change the error code. */
ZVAPI ZVHANDLE ZVCALL zvCreateCommand(ZVHANDLE hZvWnd, int32_t Id, const ZVCHAR* szTitle);
/* Ends the command after the current message. */
ZVAPI int32_t ZVCALL zvCmdExit(ZVHANDLE hCmd);
/* The text beside the cursor from a language key (at most 60 characters); null clears it. */
ZVAPI int32_t ZVCALL zvCmdCursorText(ZVHANDLE hCmd, const ZVCHAR* szText);
/* A message box over the command's window: text from the key, the command's prompt as caption,
   the CAD_MB_* style; the pressed button. */
ZVAPI int32_t ZVCALL zvCmdMessage(ZVHANDLE hCmd, const ZVCHAR* szText, int32_t IconType);
/* Forgets the window's last picked point, so the next click always counts as a move. */
ZVAPI int32_t ZVCALL zvCmdResetLastPt(ZVHANDLE hCmd);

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
/* The base point of typed relative input: set (bState non-zero) or forgotten. */
ZVAPI int32_t ZVCALL zvWndSetBasePoint(ZVHANDLE hZvWnd, int32_t bState, double X, double Y);
/* The paper sheet of a window: shown or hidden, by CAD_PAPER_* code (0 for a code the table does
   not hold; Orient non-zero is landscape), by its sides in millimetres (0 when they make no
   paper), and its lower-left corner in drawing units. */
ZVAPI int32_t ZVCALL zvWndPaperEnable(ZVHANDLE hZvWnd, int32_t bEnable);
ZVAPI int32_t ZVCALL zvWndPaperSetSize(ZVHANDLE hZvWnd, int32_t Size, int32_t Orient);
ZVAPI int32_t ZVCALL zvWndPaperSetSize2(ZVHANDLE hZvWnd, double Width, double Height);
ZVAPI int32_t ZVCALL zvWndPaperSetPos(ZVHANDLE hZvWnd, double Left, double Bottom);
/* The magnifier: shown or not, its width and height (50 to 500 pixels; others keep the size), its
   zoom index (0 to 5: 4, 6, 8, 10, 12 and 14 times) and flags (bit 0: a centre marker). */
ZVAPI int32_t ZVCALL zvWndMagnifier(ZVHANDLE hZvWnd, int32_t bOn, int32_t Width, int32_t Height, int32_t Zoom,
                                    int32_t Flags);
/* A text shown over the view at a pixel (at most 63 characters), aligned by Align: 1 bottom-centre,
   2 bottom-right, 3 baseline-left, 4 baseline-centre, 5 baseline-right, 6 top-left, 7 top-centre,
   8 top-right, any other bottom-left. A null or empty text takes the shown one away. */
ZVAPI int32_t ZVCALL zvWndHoverText(ZVHANDLE hZvWnd, const ZVCHAR* szText, int32_t X, int32_t Y, int32_t Align);

/* Gerber layers of a window: zvGbrLoad reads a Gerber file (an empty name or "<Dialog>" asks for
   it: Cancel gives error CAD_ERR_USERCANCEL) and shows it under the drawing in place of the one
   shown, which stays when the file cannot be read (error CAD_ERR_FILELOAD); zvGbrClose takes the
   shown file away. 1 on success, 0 otherwise (a bad window: error CAD_ERR_OBJTYPE). */
ZVAPI int32_t ZVCALL zvGbrLoad(ZVHANDLE hZvWnd, const ZVCHAR* szFileName);
ZVAPI int32_t ZVCALL zvGbrClose(ZVHANDLE hZvWnd);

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

/* Point buffers (one open chain of points) and multipolygons (a list of polygons), owned by the
   engine until they are deleted. Every adding member returns 1 when it appended and sets
   CAD_PROP_G_PTBUFNEWPTS to the points appended (0 on failure); a curve's first point is left out
   when it lies within 1e-7 of the buffer's last point. Resol: segments of a full circle, 8..512
   for circles, 16..512 for arcs and ellipses (16, 32, ... 512 have steps of their own, others
   count as 64; an arc of fewer than five steps gives five points). The two walks keep a cursor
   per buffer (Mode 0 first, 1 next, 2 last, 3 previous); any change of the buffer starts them
   again. zvPaint_PtbufInterpolate takes the CAD_PLFIT_* kinds and answers 0, changing nothing,
   when the fit fails. zvPaint_PtbufAddWline takes Align 0 (left), 1 (centred), 2 (right) only;
   zvPaint_PtbufAddCircle3 refuses bInside. None of these stores an error code. */
#define CAD_BARTYPE_CODE39 0
#define CAD_BARTYPE_CODE93 1
#define CAD_BARTYPE_CODE128 6
#define CAD_BARTYPE_EAN13 7
#define CAD_BARTYPE_ITF 8
#define CAD_BARTYPE_EAN8 9
#define CAD_BARTYPE_QR 21
#define CAD_BARTYPE_MQR 22
#define CAD_BARTYPE_DMATRIX 23
#define CAD_BARTYPE_DM 23
#define CAD_BARTYPE_DMATRIXR 24
#define CAD_BARTYPE_DMR 24
#define CAD_BARC_QRECL_L 0
#define CAD_BARC_QRECL_M 1
#define CAD_BARC_QRECL_Q 2
#define CAD_BARC_QRECL_H 3
ZVAPI ZVHANDLE ZVCALL zvPaint_CreatePtbuf(void);
ZVAPI int32_t ZVCALL zvPaint_DeletePtbuf(ZVHANDLE hPtbuf);
ZVAPI int32_t ZVCALL zvPaint_PtbufClear(ZVHANDLE hPtbuf);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddPoint(ZVHANDLE hPtbuf, double X, double Y, double Prm1, double Prm2,
                                           int32_t IntPrm);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddPoint2(ZVHANDLE hPtbuf, double X, double Y);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddPointP(ZVHANDLE hPtbuf, double Angle, double Dist);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddLine(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddLineP(ZVHANDLE hPtbuf, double X, double Y, double Angle, double Dist);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddCircle(ZVHANDLE hPtbuf, double Xc, double Yc, double R, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddCircle2(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2,
                                             int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddCircle3(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2, double X3,
                                             double Y3, int32_t bInside, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddArc(ZVHANDLE hPtbuf, double Xc, double Yc, double R, double StartAngle,
                                         double ArcAngle, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddArc3p(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2, double X3,
                                           double Y3, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcSDE(ZVHANDLE hPtbuf, double Xs, double Ys, double DirAng, double Xe, double Ye,
                                            int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcSDAR(ZVHANDLE hPtbuf, double Xs, double Ys, double DirAng, double AngArc,
                                             double R, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcSER(ZVHANDLE hPtbuf, double Xs, double Ys, double Xe, double Ye,
                                            double Radius, int32_t bClockwise, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcSEL(ZVHANDLE hPtbuf, double Xs, double Ys, double Xe, double Ye,
                                            double ArcLen, int32_t bClockwise, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcSEA(ZVHANDLE hPtbuf, double Xs, double Ys, double Xe, double Ye,
                                            double AngArc, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcSEB(ZVHANDLE hPtbuf, double Xs, double Ys, double Xe, double Ye, double Bulge,
                                            int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcCSE(ZVHANDLE hPtbuf, double Xc, double Yc, double Xs, double Ys, double Xe,
                                            double Ye, int32_t bClockwise, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcCSA(ZVHANDLE hPtbuf, double Xc, double Yc, double Xs, double Ys,
                                            double AngArc, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcCSL(ZVHANDLE hPtbuf, double Xc, double Yc, double Xs, double Ys,
                                            double ChordLen, int32_t bClockwise, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddArcCRAA(ZVHANDLE hPtbuf, double Xc, double Yc, double R, double AngStart,
                                             double AngEnd, int32_t bClockwise, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddEllipse(ZVHANDLE hPtbuf, double Xc, double Yc, double Rmaj, double Rmin,
                                             double RotAng, double StartAng, double ArcAng, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddEllipse2(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2,
                                              int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddRect(ZVHANDLE hPtbuf, double Xc, double Yc, double W, double H, double Angle,
                                          double R, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddRect2(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2, double R,
                                           int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddRect3(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2, double W,
                                           int32_t Align, double R, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddWline(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2, double W,
                                           int32_t Align, int32_t bArc, int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufAddPtbuf(ZVHANDLE hPtbuf, ZVHANDLE hPtbuf2);
ZVAPI int32_t ZVCALL zvPaint_PtbufGetPoint(ZVHANDLE hPtbuf, int32_t Mode, double* pX, double* pY);
ZVAPI int32_t ZVCALL zvPaint_PtbufGetPoint2(ZVHANDLE hPtbuf, int32_t Mode, double* pX, double* pY, double* pPrm1,
                                            double* pPrm2, int32_t* pIntPrm);
ZVAPI int32_t ZVCALL zvPaint_PtbufInterpolate(ZVHANDLE hPtbuf, int32_t bClosed, ZVHANDLE hPtbufDest, int32_t Mode,
                                              int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_PtbufMove(ZVHANDLE hPtbuf, double dx, double dy);
ZVAPI int32_t ZVCALL zvPaint_PtbufRotate(ZVHANDLE hPtbuf, double Xc, double Yc, double Angle);
ZVAPI int32_t ZVCALL zvPaint_PtbufScale(ZVHANDLE hPtbuf, double Xc, double Yc, double ScaleX, double ScaleY);
ZVAPI int32_t ZVCALL zvPaint_PtbufMirror(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2);
ZVAPI int32_t ZVCALL zvPaint_PtbufCopy(ZVHANDLE hPtbuf, ZVHANDLE hPtbufDest);
/* Multipolygons: zvPaint_MpgonAddText takes a font of zvPaint_FontOpenZV or zvPaint_FontOpenTT
   (Resol 0..10 segments per glyph curve); zvPaint_MpgonAddBarcode a CAD_BARTYPE_* symbology, with
   the CAD_PROP_G_BARC_* settings; zvPaint_MpgonCopy answers 0 for an empty source;
   zvPaint_HatchGen appends to hHatch the two-point segments that hatch the area of hMpgon. */
ZVAPI ZVHANDLE ZVCALL zvPaint_CreateMpgon(void);
ZVAPI int32_t ZVCALL zvPaint_DeleteMpgon(ZVHANDLE hMpgon);
ZVAPI int32_t ZVCALL zvPaint_MpgonClear(ZVHANDLE hMpgon);
ZVAPI int32_t ZVCALL zvPaint_MpgonAddPgon(ZVHANDLE hMpgon, ZVHANDLE hPtbuf);
ZVAPI int32_t ZVCALL zvPaint_MpgonAddText(ZVHANDLE hMpgon, ZVHANDLE hFont, double X, double Y, const ZVCHAR* szText,
                                          int32_t Resol);
ZVAPI int32_t ZVCALL zvPaint_MpgonAddBarcode(ZVHANDLE hMpgon, int32_t BarType, double Xc, double Yc, double Width,
                                             double Height, const ZVCHAR* szText);
ZVAPI int32_t ZVCALL zvPaint_MpgonMove(ZVHANDLE hMpgon, double dx, double dy);
ZVAPI int32_t ZVCALL zvPaint_MpgonRotate(ZVHANDLE hMpgon, double Xc, double Yc, double Angle);
ZVAPI int32_t ZVCALL zvPaint_MpgonScale(ZVHANDLE hMpgon, double Xc, double Yc, double ScaleX, double ScaleY);
ZVAPI int32_t ZVCALL zvPaint_MpgonMirror(ZVHANDLE hMpgon, double X1, double Y1, double X2, double Y2);
ZVAPI int32_t ZVCALL zvPaint_MpgonCopy(ZVHANDLE hMpgon, ZVHANDLE hMpgonDest);
ZVAPI int32_t ZVCALL zvPaint_HatchGen(ZVHANDLE hMpgon, ZVHANDLE hHatch, double Dist, double Angle, double Gap);
/* Painting the host's scratch geometry, texts and the window's aids (paint event only; 0
   outside it). zvPaint_DrawPtbuf draws the buffer as one polyline (closed with bClosed or its own
   flag), zvPaint_DrawMpgon filled in the current brush (bFill) and outlined (bBorder), and
   zvPaint_DrawHatch the segments of zvPaint_HatchGen; after drawing, CAD_PROP_G_PTBUFCLR and
   CAD_PROP_G_MPGONCLR empty what was drawn. Texts use the window's paint font (zvPaint_FontSelect,
   kept for later paints) or the first built-in font, with the CAD_PROP_G_TEXT_* settings:
   zvPaint_DrawText aligns by CAD_PROP_G_TEXT_ALIGN 0..8; zvPaint_DrawText2 takes CAD_TA_ALIGNED or
   CAD_TA_FIT only; zvPaint_DrawArcText runs along a circle (Align 0 from Ang0, 1 centred, 2 to it);
   zvPaint_DrawTextBC writes the last barcode's human-readable line (Align 0..2). Each answers 1 when
   it drew. zvPaint_DrawCPrompt draws a boxed prompt at a pixel position (Align 0: its lower-left
   corner, else its upper-left). Fonts opened here are closed by the host; closing one that a
   window has selected returns that window to its default font. */
ZVAPI int32_t ZVCALL zvPaint_DrawPtbuf(ZVHANDLE hZvWnd, ZVHANDLE hPtbuf, int32_t bClosed);
ZVAPI int32_t ZVCALL zvPaint_DrawMpgon(ZVHANDLE hZvWnd, ZVHANDLE hMpgon, int32_t bFill, int32_t bBorder);
ZVAPI int32_t ZVCALL zvPaint_DrawHatch(ZVHANDLE hZvWnd, ZVHANDLE hHatch);
ZVAPI int32_t ZVCALL zvPaint_DrawGrid(ZVHANDLE hZvWnd, ZVHANDLE hGrid, int32_t bDest, uint32_t ColLine,
                                      uint32_t ColNode);
ZVAPI int32_t ZVCALL zvPaint_DrawTIN(ZVHANDLE hZvWnd, ZVHANDLE hTIN);
ZVAPI int32_t ZVCALL zvPaint_DrawCPrompt(ZVHANDLE hZvWnd, int32_t X, int32_t Y, int32_t Align, const ZVCHAR* szText);
ZVAPI int32_t ZVCALL zvPaint_DrawText(ZVHANDLE hZvWnd, double X, double Y, const ZVCHAR* szText);
ZVAPI int32_t ZVCALL zvPaint_DrawText2(ZVHANDLE hZvWnd, double X1, double Y1, double X2, double Y2, int32_t Align,
                                       const ZVCHAR* szText);
ZVAPI int32_t ZVCALL zvPaint_DrawArcText(ZVHANDLE hZvWnd, const ZVCHAR* szText, double X, double Y, double Rad,
                                         double Ang0, int32_t bCW, double H, double WScale, int32_t Align);
ZVAPI int32_t ZVCALL zvPaint_DrawTextBC(ZVHANDLE hZvWnd, ZVHANDLE hMpgon, double Gap, double Height, int32_t Align,
                                        const ZVCHAR* szText);
ZVAPI ZVHANDLE ZVCALL zvPaint_FontOpenZV(const ZVCHAR* szFontName);
ZVAPI ZVHANDLE ZVCALL zvPaint_FontOpenTT(const ZVCHAR* szFontName, int32_t bBold, int32_t bItalic);
ZVAPI int32_t ZVCALL zvPaint_FontClose(ZVHANDLE hFont);
ZVAPI int32_t ZVCALL zvPaint_FontSelect(ZVHANDLE hZvWnd, ZVHANDLE hFont);
/* Paint images of the process-wide list (no paint needed; 0 for a handle not in the list).
   zvPaint_ImageCreate gives a black 24-bit image (0, the image then empty, for a side below 2);
   zvPaint_ImageLoad with no name reads the remembered one; zvPaint_ImageRotate (radians),
   zvPaint_ImageFlip and zvPaint_ImageResize (CAD_IMGRES_*) need the image library;
   zvPaint_ImageGray makes an 8-bit grey image; zvPaint_ImageGetPtbuf makes a new point buffer
   with the clip outline under which the image turned by RotAngle fills its box. */
ZVAPI int32_t ZVCALL zvPaint_ImageDelete(ZVHANDLE hImage);
ZVAPI int32_t ZVCALL zvPaint_ImageLoad(ZVHANDLE hImage, const ZVCHAR* szFileName);
ZVAPI int32_t ZVCALL zvPaint_ImageCopy(ZVHANDLE hImage, ZVHANDLE hImageDest);
ZVAPI int32_t ZVCALL zvPaint_ImageCreate(ZVHANDLE hImage, int32_t Width, int32_t Height);
ZVAPI int32_t ZVCALL zvPaint_ImageSetPixel(ZVHANDLE hImage, int32_t X, int32_t Y, int32_t R, int32_t G, int32_t B);
ZVAPI ZVHANDLE ZVCALL zvPaint_ImageGetFirst(void);
ZVAPI ZVHANDLE ZVCALL zvPaint_ImageGetNext(ZVHANDLE hImage);
ZVAPI ZVHANDLE ZVCALL zvPaint_ImageGetByID(int32_t Id);
ZVAPI int32_t ZVCALL zvPaint_ImageFlip(ZVHANDLE hImage, int32_t bHor, int32_t bVert);
ZVAPI int32_t ZVCALL zvPaint_ImageRotate(ZVHANDLE hImage, double Angle);
ZVAPI int32_t ZVCALL zvPaint_ImageGray(ZVHANDLE hImage);
ZVAPI int32_t ZVCALL zvPaint_ImageResize(ZVHANDLE hImage, int32_t NewWidth, int32_t NewHeight, int32_t ResizeFilter);
ZVAPI ZVHANDLE ZVCALL zvPaint_ImageGetPtbuf(ZVHANDLE hImage, double RotAngle);

/* The host's own grips of a drawing window, each of an owner value of the host's and an index.
   zvGripAdd takes the kinds CAD_GRIP_POINT to CAD_GRIP_ARCRAD (0 otherwise); for CAD_GRIP_ANGLE
   and CAD_GRIP_ARCRAD (X0, Y0) is the base and the angle points from it to (X, Y), for the others
   the angle is Ang. zvGripSet moves the first grip of the owner and index the same way (a
   CAD_GRIP_CENROT grip turns about its new point); 0 when there is none. */
ZVAPI int32_t ZVCALL zvGripClear(ZVHANDLE hZvWnd);
ZVAPI int32_t ZVCALL zvGripAdd(ZVHANDLE hZvWnd, ZVHANDLE hObj, int32_t iGrip, int32_t Typ, double X, double Y,
                               double Ang, double X0, double Y0);
ZVAPI int32_t ZVCALL zvGripSet(ZVHANDLE hZvWnd, ZVHANDLE hObj, int32_t iGrip, double X, double Y, double Ang,
                               double X0, double Y0);

/* Start and stop, counted: 1 for the first zvInitialize and for the zvUninitialize that brings
   the count back to 0, else 0. bSaveConfig non-zero writes the configuration files back. */
ZVAPI int32_t ZVCALL zvInitialize(void);
ZVAPI int32_t ZVCALL zvUninitialize(int32_t bSaveConfig);

/* The terrain model (one per process). Point and triangle handles are valid until the item is
   deleted or the model cleared; a stale or wrong handle gives 0. Only the five exports that take a
   window set the error code: 0 with a valid window (the window's command runs, with its dialogs and
   messages; an empty name or "<Dialog>" asks for the file, a cancelled dialog sets 3), 1 without one
   (the work is done on the model alone; zvTIN_FileLoad then adds to the model without clearing it).
   zvTIN_BndAddPoint fills the boundary path that zvTIN_BndUpdate turns into the boundary (clockwise);
   zvTIN_InterGetPoint reads the crossings of the last zvTIN_InterLine, nearest first. */
ZVAPI int32_t ZVCALL zvTIN_Clear(void);
ZVAPI int32_t ZVCALL zvTIN_FileLoad(const ZVCHAR* szFileName, ZVHANDLE hZvWnd);
ZVAPI int32_t ZVCALL zvTIN_FileSave(const ZVCHAR* szFileName, ZVHANDLE hZvWnd);
ZVAPI ZVHANDLE ZVCALL zvTIN_AddPoint(double X, double Y, double Z);
ZVAPI ZVHANDLE ZVCALL zvTIN_AddPoint2(double X, double Y, double Z, const ZVCHAR* szName, const ZVCHAR* szDescr,
                                      int32_t iColor);
ZVAPI int32_t ZVCALL zvTIN_LoadPoints(const ZVCHAR* szFileName, ZVHANDLE hZvWnd);
ZVAPI int32_t ZVCALL zvTIN_DelDupPoints(double Delta);
ZVAPI int32_t ZVCALL zvTIN_DelPoint(ZVHANDLE hPnt);
ZVAPI ZVHANDLE ZVCALL zvTIN_GetFirstPoint(void);
ZVAPI ZVHANDLE ZVCALL zvTIN_GetNextPoint(ZVHANDLE hPnt);
ZVAPI ZVHANDLE ZVCALL zvTIN_AddTrian(ZVHANDLE hPnt1, ZVHANDLE hPnt2, ZVHANDLE hPnt3);
ZVAPI int32_t ZVCALL zvTIN_DelTrian(ZVHANDLE hTrian);
ZVAPI ZVHANDLE ZVCALL zvTIN_GetFirstTrian(void);
ZVAPI ZVHANDLE ZVCALL zvTIN_GetNextTrian(ZVHANDLE hTrian);
ZVAPI int32_t ZVCALL zvTIN_NormTrians(void);
ZVAPI int32_t ZVCALL zvTIN_Update(void);
ZVAPI int32_t ZVCALL zvTIN_Triangulate(void);
ZVAPI int32_t ZVCALL zvTIN_BndClear(void);
ZVAPI int32_t ZVCALL zvTIN_BndAuto(double MaxDist, ZVHANDLE hZvWnd);
ZVAPI int32_t ZVCALL zvTIN_BndAddPoint(ZVHANDLE hPnt);
ZVAPI int32_t ZVCALL zvTIN_BndUpdate(void);
ZVAPI ZVHANDLE ZVCALL zvTIN_BndGetPoint(int32_t iPnt);
ZVAPI int32_t ZVCALL zvTIN_BndFileSave(const ZVCHAR* szFileName, ZVHANDLE hZvWnd);
ZVAPI int32_t ZVCALL zvTIN_GetZ(double X, double Y, double* pZ);
ZVAPI int32_t ZVCALL zvTIN_InterLine(double X0, double Y0, double X1, double Y1);
ZVAPI int32_t ZVCALL zvTIN_InterGetPoint(int32_t Index, double* pX, double* pY, double* pZ);
ZVAPI ZVHANDLE ZVCALL zvTIN_GetNearPoint(double X, double Y);

/* The ready-made frame window (zv2_*): a child window of class "ClassCADFrame" with a toolbar,
   a drawing window showing its own drawing, a property pane with a splitter and a status bar.
   Creation flags of zv2_Create: */
#define CAD_WS2_PROPWND 1
#define CAD_WS2_RULERS 2
#define CAD_WS2_SCROLLS 4
#define CAD_WS2_STATBAR 8
#define CAD_WS2_COORDS 16
#define CAD_WS2_TOOLBAR 32
#define CAD_WS2_DEFAULT 47
/* zv2_Initialize starts the engine and serves the frames' status bars and help; every export with
   hFrame answers 0 for a handle that is no live frame. zv2_Create answers 0 when the frame's window
   cannot be made or all 100 frames live; the frame owns its drawing and drawing window (the host
   never deletes them), and zv2_Position lays its parts out (a zero size keeps the window's). The
   export walk collects the display polylines of the shown block (closed ones repeat their first
   vertex); zv2_ExpGetVertex gives X = Y = 0 at the end. */
ZVAPI int32_t ZVCALL zv2_Initialize(void);
ZVAPI int32_t ZVCALL zv2_Uninitialize(void);
ZVAPI ZVHANDLE ZVCALL zv2_Create(void* hWndParent, int32_t Flags);
ZVAPI int32_t ZVCALL zv2_Delete(ZVHANDLE hFrame);
ZVAPI int32_t ZVCALL zv2_OnClose(ZVHANDLE hFrame);
ZVAPI int32_t ZVCALL zv2_Position(ZVHANDLE hFrame, int32_t Left, int32_t Top, int32_t Width, int32_t Height);
ZVAPI ZVHANDLE ZVCALL zv2_GetWnd(ZVHANDLE hFrame);
ZVAPI ZVHANDLE ZVCALL zv2_GetDrw(ZVHANDLE hFrame);
ZVAPI ZVHANDLE ZVCALL zv2_GetBlock(ZVHANDLE hFrame);
ZVAPI int32_t ZVCALL zv2_FileLoad(ZVHANDLE hFrame, const ZVCHAR* szFileName);
ZVAPI int32_t ZVCALL zv2_FileSave(ZVHANDLE hFrame, const ZVCHAR* szFileName, int32_t bBak);
ZVAPI int32_t ZVCALL zv2_Command(ZVHANDLE hFrame, int32_t Command, int32_t CmdParam);
ZVAPI int32_t ZVCALL zv2_ExpStart(ZVHANDLE hFrame, int32_t Mode);
ZVAPI int32_t ZVCALL zv2_ExpGetPline(ZVHANDLE hFrame);
ZVAPI ZVHANDLE ZVCALL zv2_ExpGetEntity(ZVHANDLE hFrame);
ZVAPI int32_t ZVCALL zv2_ExpGetVertex(ZVHANDLE hFrame, double* pX, double* pY);
ZVAPI int32_t ZVCALL zv2_ExpGetPoint(ZVHANDLE hFrame);
ZVAPI int32_t ZVCALL zv2_CbCopy(ZVHANDLE hFrame, double Lef, double Bot, double W, double H);
ZVAPI int32_t ZVCALL zv2_CbCopy2(ZVHANDLE hFrame, int32_t idClipRect, int32_t bUnrotate);
ZVAPI int32_t ZVCALL zv2_CbPaste(ZVHANDLE hFrame, double Lef, double Bot);

#ifdef __cplusplus
}
#endif

#endif /* ZORVIK_H */
