/* A host in plain C that knows only the public header and the import library: it drives a drawing
   through the property exports and the events, as a host program does. Exits non-zero on a fault. */
#include "include/zorvik.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* Runs a fixed sequence of checks against the exports; Check counts the failures, and main turns
   the total into the exit code. Interactive commands are tested by posting clicks and keys first
   and then calling zvWndExeCommand, which works through them. Event procedures only store what
   they saw in static variables, which the checks read afterwards. Order matters: the global
   properties are checked before the first start, DrawingWindow registers the window class that
   later views use, and several tests share the one drawing that main makes and deletes near the
   end. */
#define DRW_FILENAME 3002
#define DRW_COMMENT 3003
#define DRW_LAYER 3051
#define DRW_LWMODE 3063
#define DRW_BLOCK_MODEL 3151
#define REC_NAME 4002
#define LAYER_COLOR_INDEX 4102
#define LAYER_VISIBLE 4115
#define ENT_ID 5001
#define ENT_TYPE 5030
#define CIRCLE_X 5201

/* Counts the faults of this source; main adds the counts that the checks of the other sources
   answer. */
static int failures = 0;

/* zorvik_host_ccmd.c: a host command; answers its failures. */
int HostCommandChecks(ZVHANDLE hDrw);
/* zorvik_host_text.c: TEXT with its dialog confirmed by a timer; answers its failures. */
int HostTextChecks(ZVHANDLE hDrw);
/* zorvik_host_services.c: colours, a fillet, the progress box and a status bar; answers its
   failures. */
int HostServicesChecks(void);
/* zorvik_host_props.c: a property window beside a drawing window; answers its failures. */
int HostPropsChecks(void);
/* The terrain exports (zorvik_host_tin.c). */
int HostTinChecks(void);
/* The needle exports (zorvik_host_needles.c). */
int HostNeedleChecks(void);
/* zorvik_host_frame.c: the frame window with a fixture drawing; answers its failures. */
int HostFrameChecks(const char* fixture);
/* zorvik_host_describe.c: a saved drawing's layers and entities printed; 0, or 1 when it does not
   load. */
int HostDescribeDrawing(const char* file);

/* The last check made, for the watchdog's message. */
static const char* volatile lastCheck = "none yet";

/* A fault is printed and counted but does not stop the run. The condition is worked out before the
   call, so when it hangs, lastCheck still names the check before it. */
static void Check(int ok, const char* what)
{
    lastCheck = what;
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++failures;
    }
}

/* Two nulls count as different, so a text that could not be read never passes. The loop stops at
   the first difference or at the end of a; comparing the units there also catches a longer b. */
static int SameText(const ZVCHAR* a, const ZVCHAR* b)
{
    if (!a || !b)
        return 0;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

/* Written by OnEvent. The counter shows how often it was called, while the other three hold the
   last event only. */
static int calls = 0;
static int lastKind = 0;
static ZVHANDLE lastDrawing = 0;
static int lastProp = 0;

static void ZVCALL OnEvent(ZVHANDLE hEvent)
{
    ++calls;
    /* The fields are copied out while the event is being delivered; main compares the copies after
       the call that raised it has returned. */
    lastKind = zvPropGetInt(hEvent, CAD_PROP_EVENT_TYPE);
    lastDrawing = zvPropGetHandle(hEvent, CAD_PROP_EVENT_DRW);
    lastProp = zvPropGetInt(hEvent, CAD_PROP_EVENT_INT1);
}

static int addStrCalls = 0;
static const ZVCHAR hostKey[] = {'C', 'A', 'N', 'T', '_', 'F', 'I', 'L', 'E', '_', 'L', 'O', 'A', 'D', 0};
static const ZVCHAR hostText[] = {'H', 'o', 's', 't', ' ', 't', 'e', 'x', 't', 0};

/* Runs inside zvInitialize once the built-in texts are in: what the host sets here wins. */
static void ZVCALL OnAddStr(ZVHANDLE hEvent)
{
    (void)hEvent;
    /* The count shows that the event comes with the real start and not with one that is only
       counted. */
    ++addStrCalls;
    zvStrSet(hostKey, hostText);
}

/* Global properties, read and written with handle 0 before the engine starts, as a host sets them. */
static void GlobalProperties(void)
{
    static const ZVCHAR caption[] = L"Host caption";
    static const ZVCHAR dxf[] = L"dxf";
    static const ZVCHAR empty[] = L"";
    static const ZVCHAR missing[] = L"C:\\no\\such\\folder";
    static const ZVCHAR noIcon[] = L"zorvik_host.c";
    ZVCHAR fonts[260];
    const ZVCHAR* text;
    ZVHANDLE icon;
    int n;

    text = zvPropGetStr(0, CAD_PROP_G_VERSION);
    Check(text != 0 && text[0] >= '0' && text[0] <= '9', "the version text is there before the start");
    Check(zvPropGetStr2(0, CAD_PROP_G_DIRDLL) > 0, "the engine folder is known");
    Check(zvPropPutStr(0, CAD_PROP_G_VERSION, caption) == 0, "the version is read only");
    Check(zvPropPutStr(0, CAD_PROP_G_MSGTITLE, caption) == 1 && SameText(zvPropGetStr(0, CAD_PROP_G_MSGTITLE), caption),
          "the caption is set and read");
    Check(zvPropGetInt(0, CAD_PROP_G_PICKBOXSIZE) == 4, "pick box 4 at load");
    /* A refusal has two sides: the answer 0 and the old value still in place. So the put is
       followed by a read, here and in the other refusals. */
    Check(zvPropPutInt(0, CAD_PROP_G_PICKBOXSIZE, 16) == 0 && zvPropGetInt(0, CAD_PROP_G_PICKBOXSIZE) == 4,
          "pick box 16 refused and kept");
    Check(zvPropPutInt(0, CAD_PROP_G_PICKBOXSIZE, 15) == 1 && zvPropGetInt(0, CAD_PROP_G_PICKBOXSIZE) == 15,
          "pick box 15 taken");
    /* These values are global, so the pick box goes back to 4 for the later tests that pick with
       the mouse. */
    zvPropPutInt(0, CAD_PROP_G_PICKBOXSIZE, 4);
    Check(zvPropGetInt(0, CAD_PROP_G_SBARHEIGHT) == 23, "status bars 23 pixels high");
    Check(zvPropPutFloat(0, CAD_PROP_G_TEXT_OBL, 1.3) == 0, "an oblique angle of 1.3 refused");
    /* Minus a quarter turn is stored as three quarters of a turn, 4.712, hence the bounds 4.71 and
       4.72. */
    Check(zvPropPutFloat(0, CAD_PROP_G_TEXT_ANG, -1.5707963267948966) == 1 &&
              zvPropGetFloat(0, CAD_PROP_G_TEXT_ANG) > 4.71 && zvPropGetFloat(0, CAD_PROP_G_TEXT_ANG) < 4.72,
          "a text angle stored within one turn");
    Check(zvPropPutStr(0, CAD_PROP_G_FILEDEFEXT, dxf) == 1 && SameText(zvPropGetStr(0, CAD_PROP_G_FILEDEFEXT), dxf),
          "extension set");
    /* zvPropGetStr2 answers the length and keeps the text for zvPropGetChar, so 3 and a first unit
       of z show the default extension. */
    Check(zvPropPutStr(0, CAD_PROP_G_FILEDEFEXT, empty) == 1 && zvPropGetStr2(0, CAD_PROP_G_FILEDEFEXT) == 3 &&
              zvPropGetChar(0) == 'z',
          "an empty extension restores zvd");

    n = zvPropGetStr2(0, CAD_PROP_G_DIRFONTS);
    Check(n > 0 && n < 260, "the fonts folder is known");
    /* Copied with its closing null, n + 1 units. Comparing against the pointer the engine handed
       out could compare the property with itself. */
    memcpy(fonts, zvPropGetStr(0, CAD_PROP_G_DIRFONTS), (size_t)(n + 1) * sizeof(ZVCHAR));
    Check(zvPropPutStr(0, CAD_PROP_G_DIRFONTS, missing) == 0 && SameText(zvPropGetStr(0, CAD_PROP_G_DIRFONTS), fonts),
          "a missing fonts folder refused and the old one kept");

    icon = zvPropGetHandle(0, CAD_PROP_G_ICON16);
    Check(icon != 0, "the engine's small icon");
    Check(zvPropPutStr(0, CAD_PROP_G_ICON16, noIcon) == 0 && zvPropGetHandle(0, CAD_PROP_G_ICON16) == icon,
          "a file that is no icon refused and the icon kept");
    /* The handle saved in icon is put back by the next check, which both tests the put and
       restores the engine's small icon. */
    Check(zvPropPutStr(0, CAD_PROP_G_ICON16, empty) == 1 && zvPropGetHandle(0, CAD_PROP_G_ICON16) == 0,
          "an empty name means no icon");
    Check(zvPropPutHandle(0, CAD_PROP_G_ICON16, icon) == 1 && zvPropGetHandle(0, CAD_PROP_G_ICON16) == icon,
          "an icon handle taken");
    Check(zvPropPutInt(0, CAD_PROP_G_RULERBMP, 1) == 1, "the ruler corner's own picture restored");
    Check(zvPropGetInt(0, 12) == 0 && zvPropPutInt(0, 12, 1) == 0, "an identifier without a row refused");
    Check(zvPropPutBool(0, CAD_PROP_WND_SELBYRECT, 0) == 0, "a window property needs a window");
    Check(zvPropPutBool(0, CAD_PROP_G_PICKBYRECT, 0) == 1 && zvPropGetBool(0, CAD_PROP_G_PICKBYRECT) == 0,
          "box selection switched off");
    /* Box selection has to be on again, since SelectionCommands drags a box later. */
    zvPropPutBool(0, CAD_PROP_G_PICKBYRECT, 1);
}

/* The counted start and stop, as a host uses them. */
static void StartAndStop(void)
{
    Check(zvUninitialize(0) == 0, "a stop before any start does nothing");
    Check(zvEventSetProc(CAD_EVENT_ADDSTR, OnAddStr, 0, 0) != 0, "add-string procedure set");
    /* Only the start that brings the engine up answers 1, and only the stop that takes the count
       from 1 to 0. Two starts answer 1 and 0, the two stops 0 and 1, and one stop more answers 0
       again. */
    Check(zvInitialize() == 1, "the first start");
    Check(addStrCalls == 1, "add-string event raised in the start");
    Check(SameText(zvStrGet(hostKey), hostText), "the host's text wins over the built-in one");
    Check(zvInitialize() == 0, "a second start only counts");
    Check(addStrCalls == 1, "a counted start raises nothing");
    Check(zvUninitialize(0) == 0, "the first of two stops");
    Check(zvUninitialize(0) == 1, "the stop that ends the count");
    Check(zvUninitialize(0) == 0, "a stop past the count");
    /* Removed here, so a later start does not call OnAddStr again. */
    zvEventSetProc(CAD_EVENT_ADDSTR, 0, 0, 0);
}

static int Loaded(const wchar_t* name)
{
    /* GetModuleHandleW takes no reference, so asking does not itself keep a plug-in loaded. */
    return GetModuleHandleW(name) != NULL;
}

static int Exists(const wchar_t* path)
{
    /* Folders answer true as well as files. */
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

/* Run in a scratch engine folder holding the test plug-ins and a Config folder: the start takes
   the test plug-in and none of its faulty variants, the stop lets it go, and the configuration
   files are written only with the save flag. */
static void PluginsAndFiles(void)
{
    /* The answer is 1 only because StartAndStop has brought the count back to 0 before. */
    Check(zvInitialize() == 1, "start in the scratch folder");
    Check(Loaded(L"Plugin_Test.dll"), "the test plug-in is loaded");
    Check(!Loaded(L"plugin_lower.dll") && !Loaded(L"Plugin_LongMarker.dll") && !Loaded(L"Plugin_Empty.dll"),
          "no faulty variant is loaded");
    /* The name is written in another case than the file's, so this also shows that the lookup
       ignores case. */
    Check(SameText(zvPlugGetOption(L"plugin_test.DLL", L"1"), L"option"), "the test plug-in's option 1 read");
    Check(zvPlugGetOption2(L"Plugin_Test.dll", L"2") == 1 && zvPropGetChar(0) == 0, "its option 2 is empty");
    Check(zvPlugSetOption(L"Plugin_Test.dll", L"1", L"x", 0) == 1 && zvPlugSetOption(L"Plugin_Test.dll", L"2", L"x", 0) == 0,
          "its answer to a set passed on");
    Check(zvPlugGetOption(L"Plugin_None.dll", L"1")[0] == 0 && zvPlugSetOption(L"Plugin_None.dll", L"1", L"x", 0) == 0,
          "no such plug-in");
    Check(zvUninitialize(0) == 1, "stop without saving");
    Check(!Loaded(L"Plugin_Test.dll"), "the stop lets the plug-in go");
    /* The paths are relative to the current folder, and the check only means something when the
       scratch folder held neither file before the run. */
    Check(!Exists(L"Config\\Zorvik.cfg") && !Exists(L"Config\\Zorvik.plc"), "nothing written without the flag");
    Check(zvInitialize() == 1, "start again");
    Check(zvUninitialize(1) == 1, "stop with saving");
    Check(Exists(L"Config\\Zorvik.cfg") && Exists(L"Config\\Zorvik.plc"), "configuration written with the flag");
}

/* The view of a window: conversions both ways, zooms that move a point as predicted, the cursor
   that a mouse message sets, collections and lookups in a drawing with nothing in it, the paper,
   the magnifier, the base point and a bad window handle. */
static void WindowView(ZVHANDLE hWnd, HWND view)
{
    static const ZVCHAR noId[] = {0};
    static const ZVCHAR hexId[] = {'1', 'F', 0};
    int32_t px = 0;
    int32_t py = 0;
    int32_t qx = 0;
    int32_t qy = 0;
    double x = 0.0;
    double y = 0.0;
    double half = 0.0;
    int i;

    Check(zvWndZoomPos(hWnd, 50.0, 40.0, 0.25) == 1, "centred with a pixel size");
    /* The pixel size the window took, from two neighbouring pixels. */
    {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        zvCoordWndToDrw(hWnd, 100, 100, &x0, &y0);
        zvCoordWndToDrw(hWnd, 101, 100, &x1, &y1);
        /* The largest rounding error to allow on either axis in the loop below: a pixel stands for
           a point at most half its size away. */
        half = (x1 - x0) / 2.0;
        Check(half > 0.0 && y1 == y0, "a pixel to the right is a pixel size to the right");
    }
    for (i = 0; i < 20; ++i) {
        /* The step of 3.1 units is 12.4 pixels at a size of 0.25, so the points fall at changing
           places within a pixel. x runs from 20 to 78.9. */
        const double dx = 50.0 - 30.0 + 3.1 * i;
        /* Inside the view: a pixel above or left of it rounds towards zero. */
        const double dy = 40.0 - 20.0 + 1.5 * i;
        Check(zvCoordDrwToWnd(hWnd, dx, dy, &px, &py) == 1, "a point to pixels");
        Check(zvCoordWndToDrw(hWnd, px, py, &x, &y) == 1, "and back");
        Check(fabs(x - dx) <= half + 1e-9 && fabs(y - dy) <= half + 1e-9, "back within half a pixel");
        Check(zvWndCoordFromDrw(hWnd, dx, dy, &qx, &qy) == 1 && qx == px && qy == py, "both names agree");
    }
    /* Zooming about the view centre halves the pixel distance of a point from the centre. */
    Check(zvCoordDrwToWnd(hWnd, 50.0, 40.0, &px, &py) == 1, "the centre's pixel");
    Check(zvCoordDrwToWnd(hWnd, 60.0, 40.0, &qx, &qy) == 1, "a point's pixel");
    Check(zvWndZoomScale(hWnd, 0.5) == 1, "zoomed out by 2");
    {
        int32_t cx = 0, cy = 0, rx = 0, ry = 0;
        zvCoordDrwToWnd(hWnd, 50.0, 40.0, &cx, &cy);
        zvCoordDrwToWnd(hWnd, 60.0, 40.0, &rx, &ry);
        /* At 0.25 units a pixel the point 10 units off lies 40 pixels from the centre, and 20
           after the zoom. One pixel of rounding is allowed, and two where the distance is doubled. */
        Check(abs(cx - px) <= 1 && abs(cy - py) <= 1, "the centre stays");
        Check(abs((rx - cx) * 2 - (qx - px)) <= 2, "the distance halves");
    }
    Check(zvWndZoomMove(hWnd, 10.0, 0.0) == 1, "panned by 10 units");
    /* px and py still hold the centre's pixel from before the zoom, which is usable because the
       zoom kept the centre where it was. */
    Check(zvCoordDrwToWnd(hWnd, 60.0, 40.0, &qx, &qy) == 1 && abs(qx - px) <= 1 && abs(qy - py) <= 1,
          "the point 10 units right is now where the centre was");
    Check(zvWndZoomRect(hWnd, 0, 0, 100, 80) == 1 && zvWndRedraw(hWnd) == 1, "a rectangle shown and repainted");

    /* The cursor is where a mouse message puts it. */
    SendMessageW(view, WM_MOUSEMOVE, 0, MAKELPARAM(40, 30));
    /* The mouse move was sent and not posted, so the view has handled it by now and the position
       can be read at once. */
    Check(zvWndGetCursorCoord(hWnd, &px, &py, &x, &y) == 1 && px == 40 && py == 30, "the cursor's pixel");
    {
        double cx = 0.0, cy = 0.0;
        /* An exact comparison is right here: both points come from the same pixel in the same
           view. */
        Check(zvCoordWndToDrw(hWnd, 40, 30, &cx, &cy) == 1 && cx == x && cy == y, "the cursor's point is its pixel's");
    }
    Check(zvWndGetEntByPoint(hWnd, -1, -1) == 0 && zvGetErrorCode() == 0, "nothing under the cursor");

    Check(zvWndGetEntsByRect(hWnd, -1000, -1000, 1000, 1000, 1, 3) == 0, "nothing to collect");
    Check(zvWndGetEntsByPoint(hWnd, 40, 30, 0) == 0, "a limit of 0 collects nothing");
    /* An index past the end answers 0. The index -1 gives the collection up, which the later tests
       do after each collection they use. */
    Check(zvWndGetEntity(0) == 0 && zvWndGetEntity(-1) == 0, "nothing past the end; -1 frees");
    Check(zvWndGetEntByID(hWnd, 1) == 0 && zvWndGetEntByIDH(hWnd, hexId) == 0 && zvWndGetEntByIDH(hWnd, noId) == 0 &&
              zvWndGetEntByKey(hWnd, 7) == 0,
          "no entity by identifier, text or key");

    Check(zvWndPaperEnable(hWnd, 1) == 1, "the paper shown");
    Check(zvWndPaperSetSize(hWnd, CAD_PAPER_A4, 1) == 1, "A4 landscape taken");
    Check(zvWndPaperSetSize(hWnd, 0, 0) == 0 && zvWndPaperSetSize(hWnd, 8, 0) == 0, "codes 0 and 8 refused");
    Check(zvWndPaperSetSize2(hWnd, 100.0, 150.0) == 1 && zvWndPaperSetSize2(hWnd, 0.5, 150.0) == 0,
          "a custom size taken, a tiny one refused");
    Check(zvWndPaperSetPos(hWnd, -10.0, -5.0) == 1, "the paper placed");
    Check(zvWndMagnifier(hWnd, 1, 120, 90, 2, 1) == 1 && zvWndMagnifier(hWnd, 0, 120, 90, 2, 1) == 1,
          "the magnifier on and off");
    Check(zvWndSetBasePoint(hWnd, 1, 5.0, 5.0) == 1 && zvWndSetBasePoint(hWnd, 0, 0.0, 0.0) == 1,
          "the base point set and forgotten");
    /* Has to come before the calls below, which fail on purpose and leave their own code behind. */
    Check(zvGetErrorCode() == 0, "all with code 0");

    /* The offset makes a value close to a real handle, so the lookup has to check it and not
       merely find it nonzero. */
    Check(zvWndZoomScale(hWnd + 7, 2.0) == 0 && zvGetErrorCode() == CAD_ERR_OBJTYPE, "a bad window: code 1");
    Check(zvWndPaperSetSize(hWnd + 7, CAD_PAPER_A4, 0) == 0 && zvGetErrorCode() == CAD_ERR_OBJTYPE,
          "the paper of a bad window: code 1");
    Check(zvWndOnClose(hWnd + 7) == 0 && zvGetErrorCode() == CAD_ERR_OBJTYPE, "closing a bad window: code 1");
}

/* zvWndOnClose: a window on model space may close; one showing an ordinary block leaves it first. */
static void WindowClose(ZVHANDLE hWnd, ZVHANDLE hDrw, ZVHANDLE hModel)
{
    static const ZVCHAR name[] = {'P', 'a', 'r', 't', 0};
    const ZVHANDLE hBlock = zvDrwAddBlock(hDrw, name, 0.0, 0.0);

    Check(zvWndOnClose(hWnd) == 1, "model space shown: may close");
    Check(hBlock != 0 && zvWndSetBlock(hWnd, hBlock) == 1, "an ordinary block shown");
    /* The refusal has an effect: it takes the window back to model space, which is why the same
       call answers 1 two checks further on. */
    Check(zvWndOnClose(hWnd) == 0, "the block is left first");
    Check(zvPropGetHandle(hWnd, CAD_PROP_WND_BLOCK) == hModel, "the window shows model space again");
    Check(zvWndOnClose(hWnd) == 1, "then it may close");
    /* Given a drawing instead of a block, the window shows its model space, the state in which it
       was handed over. */
    Check(zvWndSetBlock(hWnd, hDrw) == 1, "the drawing shown again");
}

/* A drawing window in a window of the host, showing the drawing. */
/* Outside its paint a window refuses the paint members and keeps the error code; a pixel goes to
   any device context the host has. */
static void HostPaint(ZVHANDLE hWnd)
{
    /* The code is read first, whatever it is, because refused paint calls must leave it as it was. */
    const int32_t code = zvGetErrorCode();
    HDC screen;
    HDC memory;
    HBITMAP bitmap;
    HGDIOBJ kept;

    Check(zvPaint_DrawLine(hWnd, 0, 0, 10, 10) == 0, "no line outside a paint");
    Check(zvPaint_PenCreate(hWnd, 1, 0, 1.0, CAD_PS_SOLID) == 0, "no pen outside a paint");
    Check(zvGetErrorCode() == code, "the paint members keep the error code");
    Check(zvPaint_ImageAdd(1) != 0, "a paint image is added");
    screen = GetDC(0);
    memory = CreateCompatibleDC(screen);
    /* Made for the screen and not for the memory context: a new memory context holds a one-bit
       bitmap, and a bitmap made to match it could not keep red. */
    bitmap = CreateCompatibleBitmap(screen, 8, 8);
    kept = SelectObject(memory, bitmap);
    Check(zvPaint_SetPixel(memory, 3, 4, RGB(255, 0, 0)) == (int32_t)RGB(255, 0, 0), "the pixel set is answered");
    Check(GetPixel(memory, 3, 4) == RGB(255, 0, 0), "a pixel of the host's device context is set");
    /* A bitmap cannot be deleted while it is selected, so the first one goes back into the context
       before the clean-up. */
    SelectObject(memory, kept);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(0, screen);
}

static void DrawingWindow(ZVHANDLE hDrw, ZVHANDLE hModel)
{
    WNDCLASSW wc;
    HWND parent;
    HWND view;
    ZVHANDLE hWnd;
    wchar_t className[32] = {0};

    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(0);
    wc.lpszClassName = L"ZorvikHostFrame";
    /* OpenHostView and CuttingCommands create their frames from this class without registering it,
       so this test has to run before them. */
    RegisterClassW(&wc);
    parent = CreateWindowW(L"ZorvikHostFrame", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0,
                           GetModuleHandleW(0), 0);
    Check(parent != 0, "the host's window is made");
    /* The window goes into a frame that is not shown. The tests called from here work without real
       keyboard focus, unlike the command tests below. */
    hWnd = zvCreateWindow(parent, CAD_WS_DEFAULT | CAD_WS_CLIENTEDGE);
    Check(hWnd != 0 && zvGetErrorCode() == 0, "a drawing window is created");
    /* A user handle travels in 32 bits; Windows widens it with its sign. */
    view = (HWND)(intptr_t)(int32_t)zvPropGetHandle(hWnd, CAD_PROP_WND_HWND);
    Check(IsWindow(view) && GetParent(view) == parent, "its view window is a child of the host's");
    GetClassNameW(view, className, 32);
    Check(wcscmp(className, L"ClassBaseWnd") == 0, "of the engine's class");
    Check(zvWndSetBlock(hWnd, hDrw) == 1 && zvGetErrorCode() == 0, "the drawing is shown");
    Check(zvPropGetHandle(hWnd, CAD_PROP_WND_BLOCK) == hModel, "its model space");
    Check(zvPropGetHandle(hWnd, CAD_PROP_WND_DRW) == hDrw, "of the drawing");
    {
        RECT placed;
        Check(zvWndResize(hWnd, 10, 20, 300, 200) == 1 && zvGetErrorCode() == 0, "the window is placed");
        /* GetWindowRect answers screen coordinates, while zvWndResize took client coordinates of
           the frame. Mapping the rectangle as two points makes them comparable. */
        GetWindowRect(view, &placed);
        MapWindowPoints(HWND_DESKTOP, parent, (POINT*)&placed, 2);
        Check(placed.left == 10 && placed.top == 20 && placed.right - placed.left == 300, "where the host asked");
    }
    Check(zvPropPutInt(hWnd, CAD_PROP_WND_CURSORSIZE, 2) == 0, "a cross of 2 pixels refused");
    HostPaint(hWnd);
    WindowView(hWnd, view);
    WindowClose(hWnd, hDrw, hModel);
    /* The operands run from left to right, so the view window is looked for after the deletion. */
    Check(zvDeleteWindow(hWnd) == 1 && !IsWindow(view), "the window is deleted with its view window");
    Check(zvDeleteWindow(hWnd) == 0, "a deleted window refused");
    DestroyWindow(parent);
}

/* LINE and CIRC through zvWndExeCommand, driven by posted clicks and Esc: each entity is reported
   once as added, and Esc leaves no preview behind. */
static int addedCount = 0;
/* Holds the first eight handles. addedCount goes on past eight, so surplus reports still show up
   in the counts. Old handles stay in the array until they are overwritten. */
static ZVHANDLE added[8];

static void ZVCALL OnAddEntity(ZVHANDLE hEvent)
{
    if (addedCount < 8)
        added[addedCount] = zvPropGetHandle(hEvent, CAD_PROP_EVENT_ENT);
    ++addedCount;
}

/* Other programs on the display may take the keyboard focus at any moment, and a press in a view
   without it only takes it back (which ends a box or a command's pick): the view takes it first,
   bringing its frame to the front when another program holds the foreground. */
void HostTakeFocus(HWND view)
{
    int tries;
    /* At most 50 rounds of 20 ms: without the focus the test goes on after about a second instead
       of waiting for ever. */
    for (tries = 0; tries < 50 && GetFocus() != view; ++tries) {
        SetForegroundWindow(GetAncestor(view, GA_ROOT));
        SetFocus(view);
        if (GetFocus() != view)
            Sleep(20);
    }
}

static void PostButton(ZVHANDLE hWnd, HWND view, double x, double y, UINT down, UINT up, WPARAM held)
{
    int32_t px = 0;
    int32_t py = 0;
    /* The pixel is worked out when the click is posted, so the view must not be zoomed or moved
       before the command has taken it. */
    zvCoordDrwToWnd(hWnd, x, y, &px, &py);
    HostTakeFocus(view);
    /* Posted and not sent, so press and release wait in the queue until a command or Pump fetches
       them. The release names no held button. */
    PostMessageW(view, down, held, MAKELPARAM(px, py));
    PostMessageW(view, up, 0, MAKELPARAM(px, py));
}

static void PostClick(ZVHANDLE hWnd, HWND view, double x, double y)
{
    PostButton(hWnd, view, x, y, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
}

static void PostRightClick(ZVHANDLE hWnd, HWND view, double x, double y)
{
    PostButton(hWnd, view, x, y, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
}

/* Ends commands that go on asking for points. It has to be posted before the command is started,
   because the host gets control back only when the command is over. */
static void PostEsc(HWND view)
{
    PostMessageW(view, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(view, WM_KEYUP, VK_ESCAPE, 0);
}

/* A visible frame of the host holding a 300 x 200 drawing window on the drawing, showing the
   rectangle; the frame and the view's window are handed back. */
static ZVHANDLE OpenHostView(ZVHANDLE hDrw, double x0, double y0, double x1, double y1, const char* what,
                             HWND* parent, HWND* view)
{
    ZVHANDLE hWnd;

    *parent = CreateWindowW(L"ZorvikHostFrame", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0,
                            GetModuleHandleW(0), 0);
    hWnd = zvCreateWindow(*parent, CAD_WS_DEFAULT);
    /* Apart from the bitmap test, callers show 150 x 100 units, the proportion of the 300 x 200
       window, so a unit is about two pixels. The caller deletes the returned window first and then
       destroys the frame. */
    Check(hWnd != 0 && zvWndSetBlock(hWnd, hDrw) == 1 && zvWndResize(hWnd, 0, 0, 300, 200) == 1, what);
    *view = (HWND)(uintptr_t)zvPropGetHandle(hWnd, CAD_PROP_WND_HWND);
    Check(zvWndZoomRect(hWnd, x0, y0, x1, y1) == 1, "the view shows its rectangle");
    return hWnd;
}

static void DrawingCommands(ZVHANDLE hDrw)
{
    HWND parent;
    HWND view;
    ZVHANDLE hWnd;
    int i;

    /* The tests on main's drawing keep to separate strips of x: 0 to 150 here, then 200 to 350,
       400 to 550 and 600 to 750. So picks and collections do not meet entities of another test. */
    hWnd = OpenHostView(hDrw, 0, 0, 150, 100, "a drawing window for the commands", &parent, &view);
    addedCount = 0;
    Check(zvEventSetProc(CAD_EVENT_ADDENTITY, OnAddEntity, 0, 0) != 0, "add-entity procedure set");

    PostClick(hWnd, view, 10.0, 10.0);
    /* The three clicks are the corners of a chain, (10, 10), (60, 10) and (60, 50), which makes
       two lines. Esc then ends the chain. */
    PostClick(hWnd, view, 60.0, 10.0);
    PostClick(hWnd, view, 60.0, 50.0);
    PostEsc(view);
    Check(zvWndExeCommand(hWnd, CAD_CMD_LINE, 1) == 1, "LINE ran");
    Check(addedCount == 2, "two lines of a chain, each reported once");

    PostClick(hWnd, view, 100.0, 50.0);
    PostClick(hWnd, view, 100.0, 70.0);
    PostEsc(view);
    Check(zvWndExeCommand(hWnd, CAD_CMD_CIRCLE, 1) == 1, "CIRC ran");
    /* The counter was not reset after LINE, so the circle brings it from 2 to 3. */
    Check(addedCount == 3, "one circle, reported once");
    /* Each handle is compared with the one before it, which shows a report that repeats the
       previous entity. */
    for (i = 0; i < addedCount && i < 8; ++i)
        Check(added[i] != 0 && (i == 0 || added[i] != added[i - 1]), "each report names its own entity");
    /* Three collected entities match the three reported ones; a preview left in the drawing would
       make the number larger. */
    Check(zvWndGetEntsByRect(hWnd, -1000, -1000, 1000, 1000, 1, 10) == 3, "three entities and no preview left");
    zvWndGetEntity(-1);
    zvEventSetProc(CAD_EVENT_ADDENTITY, 0, 0, 0);
    Check(zvDeleteWindow(hWnd) == 1, "the commands' window is deleted");
    DestroyWindow(parent);
}

/* ---- A clipping rectangle rendered into a one-bit bitmap and read back ---- */

static unsigned ReadLe(const unsigned char* p, int n)
{
    unsigned value = 0;
    /* Goes from the last byte to the first, because the lowest byte is stored first: 28 00 00 00
       in hex gives 0x28, which is 40. */
    while (n-- > 0)
        value = (value << 8) | p[n];
    return value;
}

static void ClipRectBitmap(void)
{
    static const wchar_t fileName[] = L"zorvik_host_crect.bmp";
    const ZVHANDLE hDrw = zvCreateDrawing();
    const ZVHANDLE hModel = zvPropGetHandle(hDrw, DRW_BLOCK_MODEL);
    /* The size of everything before the pixels in a one-bit bitmap file: 14 bytes of file header,
       40 of information header and two palette entries of 4 bytes. */
    unsigned char header[62];
    ZVHANDLE hWnd;
    ZVHANDLE hCRect;
    HWND parent;
    HWND view;
    FILE* file;
    size_t got;

    Check(zvBlockAddLine(hModel, 0, 0, 40, 20) != 0, "a line to render");
    Check(zvCRectsAdd(hDrw, 5, 10, 5, 20, 10) == 1, "a clipping rectangle of 20 x 10");
    hCRect = zvCRectsGetWithID(hDrw, 5);
    hWnd = OpenHostView(hDrw, 0, 0, 40, 20, "a drawing window for the bitmap", &parent, &view);
    /* A file left by an earlier run would spoil the check that the refused calls write nothing. */
    DeleteFileW(fileName);
    /* The three refused calls each have one wrong argument, in turn the window, the clipping
       rectangle and the pixel size, so each shows that this argument is tested. */
    Check(zvCRectsBitmap(hDrw, hCRect, (const ZVCHAR*)fileName, 0.5) == 0 && zvGetErrorCode() == CAD_ERR_OBJTYPE,
          "a drawing is no window for the bitmap");
    Check(zvCRectsBitmap(hWnd, hModel, (const ZVCHAR*)fileName, 0.5) == 0, "model space is no clipping rectangle");
    Check(zvCRectsBitmap(hWnd, hCRect, (const ZVCHAR*)fileName, 0.0) == 0, "a pixel size of 0 refused");
    Check(GetFileAttributesW(fileName) == INVALID_FILE_ATTRIBUTES, "no file written by the refused calls");
    Check(zvCRectsBitmap(hWnd, hCRect, (const ZVCHAR*)fileName, 0.5) == 1, "the clipping rectangle is rendered");
    file = _wfopen(fileName, L"rb");
    Check(file != 0, "the bitmap file is there");
    /* When the file cannot be opened got stays 0, so the checks below fail without looking at a
       header that was not filled. */
    got = file ? fread(header, 1, sizeof(header), file) : 0;
    if (file)
        fclose(file);
    Check(got == sizeof(header) && header[0] == 'B' && header[1] == 'M', "a bitmap file");
    /* 20 x 10 units at 0.5 units a pixel give 40 x 20 pixels. Width and height are four-byte
       values at offsets 18 and 22, and the bits per pixel two bytes at offset 28. */
    Check(got == sizeof(header) && ReadLe(header + 18, 4) == 40 && ReadLe(header + 22, 4) == 20,
          "of 40 x 20 pixels");
    Check(got == sizeof(header) && ReadLe(header + 28, 2) == 1, "one bit a pixel");
    DeleteFileW(fileName);
    /* The window goes before the drawing it shows. */
    zvDeleteWindow(hWnd);
    DestroyWindow(parent);
    zvDeleteDrawing(hDrw);
}

/* ---- Cutting commands on a fixture drawing: TRIM and BREAK by posted picks, each undone ---- */

/* Entity properties by their stable numbers. */
#define HOST_PROP_ENT_DELETED 5031
#define HOST_PROP_LINE_X0 5131
#define HOST_PROP_LINE_Y0 5132
#define HOST_PROP_LINE_X1 5134
#define HOST_PROP_LINE_Y1 5135
#define HOST_PROP_ENT_SELECTED 5033
#define HOST_PROP_ENT_XDATA 5044
/* The fixture's entities: a cutting edge from (75, 10) to (75, 90), lines at y 50 and y 20 from x 20 to 130. */
#define HOST_EDGE_ID 12
#define HOST_TRIMMED_ID 13
#define HOST_BROKEN_ID 14
/* The end of the search for new pieces. One with a higher identifier would not be found, so a
   larger fixture needs a larger value. */
#define HOST_LAST_ID 64

static int LiveEntity(ZVHANDLE hDrw, int32_t id)
{
    const ZVHANDLE hEnt = zvDrwGetEntByID(hDrw, id);
    /* An erased entity can still be found by its identifier, so finding it is not enough and its
       flag is asked as well. */
    return hEnt != 0 && !zvPropGetBool(hEnt, HOST_PROP_ENT_DELETED);
}

/* The live lines after the fixture's own at height y: how many, and the sum of their lengths. */
static int NewLinesAt(ZVHANDLE hDrw, double y, double* length)
{
    int32_t id;
    int count = 0;
    *length = 0.0;
    for (id = HOST_BROKEN_ID + 1; id <= HOST_LAST_ID; ++id) {
        const ZVHANDLE hEnt = zvDrwGetEntByID(hDrw, id);
        /* The height is compared exactly, because pieces of a horizontal line keep its y.
           Identifiers without a live entity are passed over by the same test. */
        if (!LiveEntity(hDrw, id) || zvPropGetFloat(hEnt, HOST_PROP_LINE_Y0) != y)
            continue;
        ++count;
        *length += fabs(zvPropGetFloat(hEnt, HOST_PROP_LINE_X1) - zvPropGetFloat(hEnt, HOST_PROP_LINE_X0));
    }
    return count;
}

static void CuttingCommands(const char* fixture)
{
    wchar_t file[MAX_PATH];
    HWND parent;
    HWND view;
    ZVHANDLE hWnd;
    double length = 0.0;
    ZVHANDLE hDrw;

    /* The length -1 makes the conversion include the closing null. */
    MultiByteToWideChar(CP_UTF8, 0, fixture, -1, file, MAX_PATH);
    /* A file that cannot be loaded is said in a box, which nobody here would close. */
    Check(Exists(file), "the cutting fixture is there");
    if (!Exists(file))
        return;
    /* A drawing of its own, so the identifiers are those of the fixture and not mixed with what
       the other tests add. */
    hDrw = zvCreateDrawing();
    parent = CreateWindowW(L"ZorvikHostFrame", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0,
                           GetModuleHandleW(0), 0);
    hWnd = zvCreateWindow(parent, CAD_WS_DEFAULT);
    /* Loaded without the window, which would show a failure in a box. */
    Check(zvDrwLoad(hDrw, file, 0) == 1 && zvGetErrorCode() == 0, "the cutting fixture loaded");
    Check(hWnd != 0 && zvWndSetBlock(hWnd, hDrw) == 1, "a window shows it");
    /* Shows the fixture at about two pixels a unit, so the picks below, given in drawing units,
       land on its lines. */
    Check(zvWndResize(hWnd, 0, 0, 300, 200) == 1 && zvWndZoomRect(hWnd, 0, 0, 150, 100) == 1, "a view of it");
    view = (HWND)(uintptr_t)zvPropGetHandle(hWnd, CAD_PROP_WND_HWND);
    Check(LiveEntity(hDrw, HOST_EDGE_ID) && LiveEntity(hDrw, HOST_TRIMMED_ID) && LiveEntity(hDrw, HOST_BROKEN_ID),
          "the fixture's edge and lines");

    /* TRIM: the edge, a right click, the line right of the edge, Esc. */
    PostClick(hWnd, view, 75.0, 80.0);
    PostRightClick(hWnd, view, 75.0, 80.0);
    PostClick(hWnd, view, 110.0, 50.0);
    PostEsc(view);
    Check(zvWndExeCommand(hWnd, CAD_CMD_TRIM, 0) == 1, "TRIM ran");
    Check(!LiveEntity(hDrw, HOST_TRIMMED_ID), "the trimmed line is replaced");
    /* The line ran from x 20 to 130. With the part right of the edge at 75 cut away, 75 - 20 = 55
       units are left. */
    Check(NewLinesAt(hDrw, 50.0, &length) == 1 && fabs(length - 55.0) < 1e-9, "its piece runs to the edge");
    Check(zvDrwUndo(hDrw, 0) == 1 && LiveEntity(hDrw, HOST_TRIMMED_ID), "one undo gives the line back");
    Check(NewLinesAt(hDrw, 50.0, &length) == 0, "and takes the piece away");

    /* BREAK: the line picked, a right click, two points on it, a right click breaks it. */
    PostClick(hWnd, view, 30.0, 20.0);
    PostRightClick(hWnd, view, 30.0, 20.0);
    PostClick(hWnd, view, 50.0, 20.0);
    PostClick(hWnd, view, 100.0, 20.0);
    PostRightClick(hWnd, view, 100.0, 60.0);
    Check(zvWndExeCommand(hWnd, CAD_CMD_BREAK, 0) == 1, "BREAK ran");
    Check(!LiveEntity(hDrw, HOST_BROKEN_ID), "the broken line is replaced");
    /* Breaks near 50 and 100 give pieces of about 30, 50 and 30 units. The clicks fall on whole
       pixels, so only the sum, 130 - 20 = 110, is exact enough to check. */
    Check(NewLinesAt(hDrw, 20.0, &length) == 3 && fabs(length - 110.0) < 1e-9, "by three pieces of its length");
    Check(LiveEntity(hDrw, HOST_EDGE_ID), "the edge stays");
    /* The erased line and its three pieces belong to one undo step, so a single call has to
       restore the one and remove the others. */
    Check(zvDrwUndo(hDrw, 0) == 1 && LiveEntity(hDrw, HOST_BROKEN_ID), "one undo gives the line back");
    Check(NewLinesAt(hDrw, 20.0, &length) == 0, "and takes the pieces away");

    Check(zvDeleteWindow(hWnd) == 1, "the cutting window is deleted");
    DestroyWindow(parent);
    zvDeleteDrawing(hDrw);
}

/* A box selection, MOVE and ROTATE through zvWndExeCommand, each driven by posted messages; the
   coordinates read through the line's properties, and each run taken back by zvDrwUndo. */

/* Where a click at the point lands: the drawing point of its pixel. */
static void OnPixel(ZVHANDLE hWnd, double x, double y, double* outX, double* outY)
{
    int32_t px = 0;
    int32_t py = 0;
    zvCoordDrwToWnd(hWnd, x, y, &px, &py);
    /* A click carries whole pixels, so a command gets a slightly different point from the one
       asked for. Sending expected values through the same rounding lets the checks compare
       closely. */
    zvCoordWndToDrw(hWnd, px, py, outX, outY);
}

/* Handles posted input when no command is running to fetch it, such as a click that selects. The
   limit of 1000 ends the loop even when windows keep producing messages. */
static void Pump(void)
{
    MSG msg;
    int n;
    for (n = 0; n < 1000 && PeekMessageW(&msg, 0, 0, 0, PM_REMOVE); ++n) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

static int Near(double a, double b)
{
    /* Written as two comparisons, so a value that is not a number fails the test. */
    return a - b < 1e-6 && b - a < 1e-6;
}

static void SelectionCommands(ZVHANDLE hDrw)
{
    HWND parent;
    HWND view;
    ZVHANDLE hWnd;
    ZVHANDLE hLine;
    int32_t px0, py0, px1, py1;
    double x0, y0, x1, y1, bx, by, tx, ty, ax, ay;

    hWnd = OpenHostView(hDrw, 200, 0, 350, 100, "a drawing window for the selection commands", &parent, &view);

    /* One line drawn by LINE, then selected by a box dragged across it. */
    PostClick(hWnd, view, 220.0, 20.0);
    PostClick(hWnd, view, 250.0, 20.0);
    PostEsc(view);
    Check(zvWndExeCommand(hWnd, CAD_CMD_LINE, 2) == 1, "LINE ran");
    Check(zvWndGetEntsByRect(hWnd, 200, 0, 350, 100, 1, 10) == 1, "one line in the view");
    /* The handle is taken out before the collection is given up on the next line; it remains the
       line's handle for the rest of the test. */
    hLine = zvWndGetEntity(0);
    zvWndGetEntity(-1);
    /* The ends are read back and not taken as 220 and 250, since the clicks were rounded to
       pixels. */
    x0 = zvPropGetFloat(hLine, HOST_PROP_LINE_X0);
    y0 = zvPropGetFloat(hLine, HOST_PROP_LINE_Y0);
    x1 = zvPropGetFloat(hLine, HOST_PROP_LINE_X1);
    y1 = zvPropGetFloat(hLine, HOST_PROP_LINE_Y1);
    /* The box runs from (205, 90) to (300, 5) and so encloses the line, which lies at y 20 from x
       220 to 250. */
    zvCoordDrwToWnd(hWnd, 205.0, 90.0, &px0, &py0);
    zvCoordDrwToWnd(hWnd, 300.0, 5.0, &px1, &py1);
    HostTakeFocus(view);
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(px0, py0));
    /* The moves with the button held make this a drag; a press and a release alone would be a
       click. */
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((px0 + px1) / 2, (py0 + py1) / 2));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(px1, py1));
    PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(px1, py1));
    /* No command runs during a box selection, so the host has to deliver the messages itself
       before it asks for the result. */
    Pump();
    Check(zvPropGetBool(hLine, HOST_PROP_ENT_SELECTED) == 1, "the posted box selected the line");

    /* MOVE from the line's start by two clicks. */
    OnPixel(hWnd, x0, y0, &bx, &by);
    OnPixel(hWnd, 280.0, 60.0, &tx, &ty);
    PostClick(hWnd, view, bx, by);
    PostClick(hWnd, view, tx, ty);
    Check(zvWndExeCommand(hWnd, CAD_CMD_MOVE, 0) == 1, "MOVE ran");
    /* The shift is the difference between the two clicked points. The first click is only the
       pixel nearest the start, so the new start is x0 + tx - bx and not simply tx. */
    Check(Near(zvPropGetFloat(hLine, HOST_PROP_LINE_X0), x0 + tx - bx) && Near(zvPropGetFloat(hLine, HOST_PROP_LINE_Y0), y0 + ty - by) &&
              Near(zvPropGetFloat(hLine, HOST_PROP_LINE_X1), x1 + tx - bx),
          "the line moved by the clicks");

    /* ROTATE about the new start by a click straight above it: a quarter turn. */
    ax = zvPropGetFloat(hLine, HOST_PROP_LINE_X0);
    ay = zvPropGetFloat(hLine, HOST_PROP_LINE_Y0);
    /* The turn is about the pixel nearest the line's new start, so that rounded point is read
       before the clicks are posted. */
    OnPixel(hWnd, ax, ay, &bx, &by);
    PostClick(hWnd, view, bx, by);
    PostClick(hWnd, view, bx, by + 30.0);
    Check(zvWndExeCommand(hWnd, CAD_CMD_ROTATE, 1) == 1, "ROTATE ran");
    /* The line lay to the right of its start, about 30 units long. A quarter turn puts its end
       above the start: the same x, and a y higher by nearly 30, hence the bound of 29. */
    Check(Near(zvPropGetFloat(hLine, HOST_PROP_LINE_X1), bx + (ax - bx)) && zvPropGetFloat(hLine, HOST_PROP_LINE_Y1) > ay + 29.0,
          "the line turned a quarter about its start");

    /* Each run is one step back. */
    Check(zvDrwUndo(hDrw, 0) == 1, "the turn undone");
    /* The steps come back in reverse order, the turn before the move. With the turn undone the
       line is level again, so its end has the y of its start. */
    Check(Near(zvPropGetFloat(hLine, HOST_PROP_LINE_Y1), ay), "the line lies as after the move");
    Check(zvDrwUndo(hDrw, 0) == 1, "the move undone");
    /* Compared exactly: undo has to bring back the stored values, and turning and moving back by
       calculation would leave small differences. */
    Check(zvPropGetFloat(hLine, HOST_PROP_LINE_X0) == x0 && zvPropGetFloat(hLine, HOST_PROP_LINE_Y0) == y0 &&
              zvPropGetFloat(hLine, HOST_PROP_LINE_X1) == x1 && zvPropGetFloat(hLine, HOST_PROP_LINE_Y1) == y1,
          "the line is back where LINE drew it");
    Check(zvDeleteWindow(hWnd) == 1, "the selection window is deleted");
    DestroyWindow(parent);
}

/* DIMLIN and ERASE through zvWndExeCommand with posted clicks: the linear dimension is read
   back through its properties, the erased line through its flag, and each is one step back. */
#define HOST_PROP_ENT_TYPE 5030
#define HOST_PROP_DIMLIN_ANGLE 6121
#define HOST_PROP_DIMLIN_X1 6122
#define HOST_PROP_DIMLIN_Y1 6123
#define HOST_PROP_DIMLIN_X2 6124
#define HOST_PROP_DIMLIN_Y2 6125

static void DimensionAndErase(ZVHANDLE hDrw)
{
    HWND parent;
    HWND view;
    ZVHANDLE hWnd;
    ZVHANDLE hDim;
    ZVHANDLE hLine;
    double x1, y1, x2, y2;

    hWnd = OpenHostView(hDrw, 400, 0, 550, 100, "a drawing window for DIMLIN and ERASE", &parent, &view);
    addedCount = 0;
    Check(zvEventSetProc(CAD_EVENT_ADDENTITY, OnAddEntity, 0, 0) != 0, "add-entity procedure set");

    /* Two points, then the dimension line above them: horizontal. */
    OnPixel(hWnd, 410.0, 20.0, &x1, &y1);
    OnPixel(hWnd, 470.0, 40.0, &x2, &y2);
    /* The clicks are given unrounded; the view rounds them to the pixels that OnPixel has just
       converted to x1, y1, x2 and y2. */
    PostClick(hWnd, view, 410.0, 20.0);
    PostClick(hWnd, view, 470.0, 40.0);
    PostClick(hWnd, view, 440.0, 80.0);
    Check(zvWndExeCommand(hWnd, CAD_CMD_DIMLIN, 0) == 1, "DIMLIN ran");
    Pump();
    Check(addedCount == 1, "one dimension, reported once");
    /* With a wrong count the handle is 0, so the checks below fail instead of reading a handle
       left in the array by an earlier test. */
    hDim = addedCount == 1 ? added[0] : 0;
    Check(zvPropGetInt(hDim, HOST_PROP_ENT_TYPE) == CAD_ENT_DIMLIN, "the entity is a linear dimension");
    Check(Near(zvPropGetFloat(hDim, HOST_PROP_DIMLIN_X1), x1) && Near(zvPropGetFloat(hDim, HOST_PROP_DIMLIN_Y1), y1) &&
              Near(zvPropGetFloat(hDim, HOST_PROP_DIMLIN_X2), x2) && Near(zvPropGetFloat(hDim, HOST_PROP_DIMLIN_Y2), y2),
          "its definition points are the clicks");
    /* The points differ in height, 20 and 40, so an angle of 0 shows that the dimension was made
       horizontal and not along the points. */
    Check(zvPropGetFloat(hDim, HOST_PROP_DIMLIN_ANGLE) == 0.0, "above the points: horizontal");

    /* A line drawn, selected and erased. */
    PostClick(hWnd, view, 420.0, 60.0);
    PostClick(hWnd, view, 520.0, 60.0);
    PostEsc(view);
    Check(zvWndExeCommand(hWnd, CAD_CMD_LINE, 2) == 1, "LINE ran");
    Check(addedCount == 2, "the line reported");
    hLine = addedCount == 2 ? added[1] : 0;
    /* The middle of the line from 420 to 520. Selecting is done by the view and not by a command,
       so Pump has to follow. */
    PostClick(hWnd, view, 470.0, 60.0);
    Pump();
    Check(zvPropGetBool(hLine, HOST_PROP_ENT_SELECTED) == 1, "a posted click selected the line");
    Check(zvWndExeCommand(hWnd, CAD_CMD_ERASE, 0) == 1, "ERASE ran");
    Check(zvPropGetBool(hLine, HOST_PROP_ENT_DELETED) == 1, "the line is erased");
    Check(zvPropGetBool(hDim, HOST_PROP_ENT_DELETED) == 0, "the dimension stays");
    /* ERASE is the newest step and goes back first. LINE and DIMLIN follow, and the dimension's
       handle can still be asked for its flag after it has been undone. */
    Check(zvDrwUndo(hDrw, 0) == 1 && zvPropGetBool(hLine, HOST_PROP_ENT_DELETED) == 0, "one step brings the line back");
    Check(zvDrwUndo(hDrw, 0) == 1 && zvDrwUndo(hDrw, 0) == 1 && zvPropGetBool(hDim, HOST_PROP_ENT_DELETED) == 1,
          "two more take the line and the dimension away");
    zvEventSetProc(CAD_EVENT_ADDENTITY, 0, 0, 0);
    Check(zvDeleteWindow(hWnd) == 1, "the dimension window is deleted");
    DestroyWindow(parent);
}

/* SPIRAL, FACE and DIST through zvWndExeCommand with posted clicks: the spiral and the face are
   read back through their properties, every entity made is reported as added once, and DIST
   adds nothing. */
#define HOST_PROP_SPIRAL_X 5821
#define HOST_PROP_SPIRAL_Y 5822
#define HOST_PROP_SPIRAL_RADIUS 5823
/* The corners follow in threes of x, y and elevation, so corner k starts at 6281 + 3 * k. */
#define HOST_PROP_FACE_X0 6281

static void SpiralFaceAndDistance(ZVHANDLE hDrw)
{
    HWND parent;
    HWND view;
    ZVHANDLE hWnd;
    ZVHANDLE hSpiral;
    ZVHANDLE hFace;
    double cx, cy, rx, ry;
    double corners[6];
    int k;

    hWnd = OpenHostView(hDrw, 600, 0, 750, 100, "a drawing window for SPIRAL, FACE and DIST", &parent, &view);
    addedCount = 0;
    Check(zvEventSetProc(CAD_EVENT_ADDENTITY, OnAddEntity, 0, 0) != 0, "add-entity procedure set");

    /* A spiral: the centre, then its radius picked on screen. */
    OnPixel(hWnd, 630.0, 50.0, &cx, &cy);
    OnPixel(hWnd, 650.0, 50.0, &rx, &ry);
    PostClick(hWnd, view, 630.0, 50.0);
    PostClick(hWnd, view, 650.0, 50.0);
    PostEsc(view);
    Check(zvWndExeCommand(hWnd, CAD_CMD_SPIRAL, 0) == 1, "SPIRAL ran");
    Check(addedCount == 1, "one spiral, reported once");
    hSpiral = addedCount >= 1 ? added[0] : 0;
    Check(zvPropGetInt(hSpiral, HOST_PROP_ENT_TYPE) == CAD_ENT_SPIRAL, "the entity is a spiral");
    Check(Near(zvPropGetFloat(hSpiral, HOST_PROP_SPIRAL_X), cx) && Near(zvPropGetFloat(hSpiral, HOST_PROP_SPIRAL_Y), cy),
          "its centre is the first click");
    /* Both clicks lie in the same pixel row, so the distance between them is just the difference
       in x, about 20 units. */
    Check(Near(zvPropGetFloat(hSpiral, HOST_PROP_SPIRAL_RADIUS), rx - cx), "its radius reaches the second click");

    /* A face of three corners, all at elevation 0. */
    OnPixel(hWnd, 680.0, 20.0, &corners[0], &corners[1]);
    OnPixel(hWnd, 720.0, 20.0, &corners[2], &corners[3]);
    OnPixel(hWnd, 700.0, 60.0, &corners[4], &corners[5]);
    PostClick(hWnd, view, 680.0, 20.0);
    PostClick(hWnd, view, 720.0, 20.0);
    PostClick(hWnd, view, 700.0, 60.0);
    PostEsc(view);
    Check(zvWndExeCommand(hWnd, CAD_CMD_FACE, 1) == 1, "FACE ran");
    Check(addedCount == 2, "one face, reported once");
    hFace = addedCount >= 2 ? added[1] : 0;
    Check(zvPropGetInt(hFace, HOST_PROP_ENT_TYPE) == CAD_ENT_FACE, "the entity is a face");
    /* For k = 2 this reads 6287, 6288 and 6289 and compares the first two with corners[4] and
       corners[5]. */
    for (k = 0; k < 3; ++k)
        Check(Near(zvPropGetFloat(hFace, HOST_PROP_FACE_X0 + 3 * k), corners[2 * k]) &&
                  Near(zvPropGetFloat(hFace, HOST_PROP_FACE_X0 + 3 * k + 1), corners[2 * k + 1]) &&
                  zvPropGetFloat(hFace, HOST_PROP_FACE_X0 + 3 * k + 2) == 0.0,
              "each corner is its click, at elevation 0");
    /* Offset 9 is the x of the fourth corner. Only three were picked, so it has to equal the x of
       the third. */
    Check(Near(zvPropGetFloat(hFace, HOST_PROP_FACE_X0 + 9), corners[4]), "the fourth corner repeats the third");

    /* Distances measure and add nothing. */
    PostClick(hWnd, view, 610.0, 90.0);
    PostClick(hWnd, view, 740.0, 90.0);
    PostClick(hWnd, view, 740.0, 10.0);
    PostEsc(view);
    Check(zvWndExeCommand(hWnd, CAD_CMD_DIST, 0) == 1, "DIST ran");
    Pump();
    Check(addedCount == 2, "DIST added nothing");
    /* The rectangle reaches 10 units past the view on every side, so something left at its edge
       would be counted too. The spiral and the face make 2. */
    Check(zvWndGetEntsByRect(hWnd, 590, -10, 760, 110, 1, 10) == addedCount,
          "every entity in the window was reported, and no preview is left");
    zvWndGetEntity(-1);
    /* DIST left nothing to take back, so the first step already reaches the face. */
    Check(zvDrwUndo(hDrw, 0) == 1 && zvPropGetBool(hFace, HOST_PROP_ENT_DELETED) == 1, "one step takes the face back");
    zvEventSetProc(CAD_EVENT_ADDENTITY, 0, 0, 0);
    Check(zvDeleteWindow(hWnd) == 1, "the spiral window is deleted");
    DestroyWindow(parent);
}

/* ---- Drawings: files, memory, table records, lookups and undo ---- */

static int fileEvents = 0;
/* Holds the drawing named by the last file event, to compare with the one that was loaded. */
static ZVHANDLE fileEventDrawing = 0;

static void ZVCALL OnFileEvent(ZVHANDLE hEvent)
{
    ++fileEvents;
    fileEventDrawing = zvPropGetHandle(hEvent, CAD_PROP_EVENT_DRW);
}

static int SameWide(const ZVCHAR* a, const wchar_t* b)
{
    return SameText(a, (const ZVCHAR*)b);
}

/* Memory above 4 GiB: asked top down, else at fixed high addresses. */
static void* HighMemory(size_t size)
{
    static const uintptr_t tries[] = {(uintptr_t)0x7FF000000000ull, (uintptr_t)0x100000000000ull,
                                      (uintptr_t)0x200000000ull};
    void* p = VirtualAlloc(0, size, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE);
    size_t i;
    /* A block that came out low is released before the next address is tried. When every try fails
       the answer is null or still low, which the caller has to test. */
    for (i = 0; (!p || (uintptr_t)p <= 0xFFFFFFFFu) && i < sizeof(tries) / sizeof(tries[0]); ++i) {
        if (p)
            VirtualFree(p, 0, MEM_RELEASE);
        p = VirtualAlloc((void*)tries[i], size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    }
    return p;
}

static void DrawingRecords(ZVHANDLE hDrw)
{
    ZVHANDLE h;
    int walked = 0;

    /* An empty name asks for a generated one, which the next check finds as Layer1. */
    Check(zvDrwAddLayer(hDrw, L"", L"red", 0, 25) != 0, "a layer with a generated name");
    Check(SameWide(zvPropGetStr(zvDrwGetObjectByName(hDrw, CAD_OBJ_LAYER, L"Layer1"), REC_NAME), L"Layer1"),
          "named Layer1");
    /* Differs from Layer1 only in case and is refused, so names are compared without regard to
       case. */
    Check(zvDrwAddLayer(hDrw, L"layer1", 0, 0, 0) == 0, "a taken name is refused");
    Check(zvDrwAddLinetype(hDrw, L"Dash", L"A,1,-1") != 0, "a linetype");
    Check(zvDrwAddBlock(hDrw, L"Part", 1.0, 2.0) != 0, "a block");
    /* The limit of 100 turns a chain that runs in a circle into a failed check instead of a hang. */
    for (h = zvDrwGetFirstObject(hDrw, CAD_OBJ_LAYER); h && walked < 100; h = zvDrwGetNextObject(hDrw, h))
        ++walked;
    /* The two layers are 0, which a new drawing already has, and Layer1. */
    Check(walked == 2 && zvDrwCountObjects(hDrw, CAD_OBJ_LAYER) == 2, "the layers walked and counted");
    Check(zvDrwGetFirstObject(hDrw, CAD_OBJ_LAYOUT) == 0 && zvDrwCountObjects(hDrw, CAD_OBJ_LAYOUT) == 1,
          "no paper layout, model space counted");
    Check(zvDrwCountObjects(hDrw, CAD_OBJ_BLOCK) == 2, "model space and the block");
}

static void DrawingFiles(ZVHANDLE hDrw, ZVHANDLE hModel)
{
    WNDCLASSW wc;
    HWND parent;
    ZVHANDLE hWnd;
    wchar_t folder[MAX_PATH];
    wchar_t file[MAX_PATH + 32];

    GetTempPathW(MAX_PATH, folder);
    /* The process number keeps two runs at the same time apart. Prefix, number and extension need
       at most 22 units, which the 32 extra ones in the buffer can hold. */
    wsprintfW(file, L"%szv_host_%u.zvd", folder, (unsigned)GetCurrentProcessId());
    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(0);
    wc.lpszClassName = L"ZorvikHostFiles";
    RegisterClassW(&wc);
    parent = CreateWindowW(L"ZorvikHostFiles", L"files", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0,
                           GetModuleHandleW(0), 0);
    hWnd = zvCreateWindow(parent, CAD_WS_DEFAULT);
    Check(hWnd != 0, "a window for the files");
    Check(zvDrwSave(hDrw, file, 0, hWnd) == 1 && zvGetErrorCode() == 0, "saved with the window");
    /* Set after the save, so only the load can raise the event. The counter is not reset anywhere,
       so the check for 1 relies on this test running once. */
    Check(zvEventSetProc(CAD_EVENT_FILE, OnFileEvent, 0, 0) != 0, "file procedure set");
    Check(zvDrwLoad(hDrw, file, hWnd) == 1 && zvGetErrorCode() == 0, "loaded with the window");
    Check(fileEvents == 1 && fileEventDrawing == hDrw, "the file event raised once, for the drawing");
    Check(zvPropGetHandle(hWnd, CAD_PROP_WND_BLOCK) == zvPropGetHandle(hDrw, DRW_BLOCK_MODEL),
          "the window shows the loaded drawing's saved layout");
    /* Loading replaces the content of the drawing but keeps its handle. Handles to its blocks from
       before the load must not be used again. */
    Check(zvPropGetHandle(hWnd, CAD_PROP_WND_BLOCK) != hModel, "the old model space is gone");
    Check(zvDrwGetObjectByName(hDrw, CAD_OBJ_LINETYPE, L"Dash") != 0, "the records came back");
    zvEventSetProc(CAD_EVENT_FILE, 0, 0, 0);
    Check(zvDeleteWindow(hWnd) == 1, "the window is deleted");
    DestroyWindow(parent);
    DeleteFileW(file);
}

static void DrawingMemory(ZVHANDLE hDrw)
{
    const ZVHANDLE copy = zvCreateDrawing();
    /* Without a block the call writes nothing and answers the size needed. */
    const intptr_t size = zvDrwSaveMem(hDrw, 0, 0);
    unsigned char* high;

    Check(size > 8, "the size asked");
    high = (unsigned char*)HighMemory((size_t)size);
    /* An address above 0xFFFFFFFF does not fit 32 bits, so the calls below only succeed when the
       whole pointer is passed through. */
    Check(high != 0 && (uintptr_t)high > 0xFFFFFFFFu, "memory above 4 GiB");
    if (high) {
        /* One byte too few has to be refused as a whole, with the answer 0 and not a partial size. */
        Check(zvDrwSaveMem(hDrw, high, size - 1) == 0, "a short block is not written");
        Check(zvDrwSaveMem(hDrw, high, size) == size, "written above 4 GiB");
        Check(zvDrwLoadMem(copy, high, size, 0) == 1 && zvGetErrorCode() == 0, "read back from above 4 GiB");
        Check(zvDrwGetObjectByName(copy, CAD_OBJ_LINETYPE, L"Dash") != 0, "the copy holds the records");
        Check(zvDrwLoadMem(copy, high, size / 2, 0) == 0, "half the block is refused");
        Check(zvGetErrorCode() == CAD_ERR_FILELOAD && SameWide(zvGetErrorStr(), L"Can't load from memory"),
              "code 5 and its text");
        /* The first read had filled the copy with the records. After the failed one a single layer
           is left, so the old content is gone as well. */
        Check(zvDrwCountObjects(copy, CAD_OBJ_LAYER) == 1, "a failed read leaves a new drawing");
        VirtualFree(high, 0, MEM_RELEASE);
    }
    /* The copy is a new drawing after the failed read, and this call fills it from the source
       without going through memory of the host. */
    Check(zvDrwCopy(copy, hDrw) == 1 && zvGetErrorCode() == 0, "a copy");
    zvDeleteDrawing(copy);
}

static void DrawingUndo(ZVHANDLE hDrw)
{
    const int32_t before = zvPropGetInt(hDrw, DRW_LWMODE);

    /* Asked before any group is open, so the end has nothing to close and answers 0. */
    Check(zvDrwUndoRecord(hDrw, CAD_UNDO_END) == 0, "no group to close");
    Check(zvDrwUndoRecord(hDrw, CAD_UNDO_BEGIN) == 1, "a group opened");
    /* Picks a value that differs from the present one, 0 when it is 1 and otherwise 1; putting the
       same value would make undo and redo look alike. */
    Check(zvPropPutInt(hDrw, DRW_LWMODE, before == 1 ? 0 : 1) == 1, "a change in the group");
    Check(zvDrwUndoRecord(hDrw, CAD_UNDO_END) == 1, "the group closed");
    Check(zvDrwUndo(hDrw, 0) == 1 && zvPropGetInt(hDrw, DRW_LWMODE) == before, "the group undone");
    /* The second argument chooses the direction: 0 steps back and 1 forward. */
    Check(zvDrwUndo(hDrw, 1) == 1 && zvPropGetInt(hDrw, DRW_LWMODE) != before, "and redone");
}

static void DrawingFailures(ZVHANDLE hDrw)
{
    static const unsigned char shortBlock[4] = {'Z', 'V', 'D', 0};
    Check(zvDrwLoadMem(hDrw, shortBlock, sizeof shortBlock, 0) == 0 && zvGetErrorCode() == CAD_ERR_FILELOAD,
          "a short block: code 5");
    Check(SameWide(zvGetErrorStr(), L"Can't load from memory"), "with the memory text");
    /* A save clears the custom text again. */
    Check(zvDrwSave(hDrw, L"", 0, 0) == 0 && zvGetErrorCode() == CAD_ERR_FILENAME, "an empty name: code 4");
    Check(SameWide(zvGetErrorStr(), L"Wrong filename"), "and its text");
    Check(zvDrwAddLayer(hDrw + 1, L"x", 0, 0, 0) == 0 && zvGetErrorCode() == CAD_ERR_OBJTYPE, "a wrong handle: code 1");
    Check(SameWide(zvGetErrorStr(), L"Wrong type of object"), "and its text");
    /* A new drawing starts with this layer, and the refusal keeps it from being left without one. */
    Check(zvDrwDeleteObject(hDrw, zvDrwGetObjectByName(hDrw, CAD_OBJ_LAYER, L"0")) == 0, "layer 0 is kept");
    Check(zvDrwUndo(0, 0) == 0, "no undo without a drawing");
}

static void Drawings(void)
{
    const ZVHANDLE hDrw = zvCreateDrawing();
    const ZVHANDLE hModel = zvPropGetHandle(hDrw, DRW_BLOCK_MODEL);

    /* Goes first, because the file and memory tests look for the linetype added here. */
    DrawingRecords(hDrw);
    DrawingFiles(hDrw, hModel);
    DrawingMemory(hDrw);
    DrawingUndo(hDrw);
    DrawingFailures(hDrw);
    zvDeleteDrawing(hDrw);
}

/* ---- end of drawings ---- */

/* ---- Blocks ---- */

/* The entities of a block in walk order: their number, their types into types. */
static int WalkTypes(ZVHANDLE hBlock, int32_t* types, int max)
{
    /* Counts past max without storing, so an extra entity shows in the number even when the array
       is full. The limit of 100 ends a walk that runs in a circle. */
    int n = 0;
    ZVHANDLE h;
    for (h = zvBlockGetFirstEnt(hBlock); h && n < 100; h = zvBlockGetNextEnt(hBlock, h)) {
        if (n < max)
            types[n] = zvPropGetInt(h, ENT_TYPE);
        ++n;
    }
    return n;
}

/* A drawing built through the add exports only, walked, partly selected and moved, saved to
   memory and read back into another drawing that holds the same entities. */
static void Blocks(void)
{
    /* The order of the add calls below; the walk of the block has to meet the entities in the same
       order. */
    static const int32_t expected[5] = {CAD_ENT_LINE, CAD_ENT_POLYLINE, CAD_ENT_CIRCLE, CAD_ENT_TEXT,
                                        CAD_ENT_BLOCKREF};
    const ZVHANDLE hDrw = zvCreateDrawing();
    const ZVHANDLE hModel = zvPropGetHandle(hDrw, DRW_BLOCK_MODEL);
    const ZVHANDLE part = zvDrwAddBlock(hDrw, L"Part", 0.0, 0.0);
    const ZVHANDLE copy = zvCreateDrawing();
    ZVHANDLE made[5];
    ZVHANDLE h;
    int32_t types[8];
    int32_t circleId;
    intptr_t size;
    unsigned char* bytes;
    int n;
    int i;
    int same = 1;

    /* Made before the counter is reset and the procedure set, so it is not among the five reports. */
    Check(zvBlockAddLine(part, 0, 0, 1, 1) != 0, "a line in the block");
    addedCount = 0;
    Check(zvEventSetProc(CAD_EVENT_ADDENTITY, OnAddEntity, 0, 0) != 0, "add procedure set");
    made[0] = zvBlockAddLine(hModel, 0, 0, 10, 0);
    zvPlineAddVer(0, 0, 0, 0);
    /* Vertices given with handle 0 wait in the engine until zvBlockAddPolyline takes them for the
       polyline it makes. */
    zvPlineAddVer(0, 0, 10, 0);
    zvPlineAddVer(0, 0, 5, 8);
    made[1] = zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 1, 0);
    made[2] = zvBlockAddCircle(hModel, 5, 5, 2, 0);
    made[3] = zvBlockAddText(hModel, L"Zorvik", 0, 10);
    made[4] = zvBlockAddBlockRef(hModel, part, 20, 20, 1, 0);
    for (i = 0; i < 5; ++i)
        same = same && made[i] != 0 && added[i] == made[i];
    Check(same && addedCount == 5 && zvGetErrorCode() == 0, "five entities added, each reported once");
    Check(zvBlockAddText2(hModel, L"x", 0, 0, CAD_TA_FIT, 1, 1, 0, 0) == 0 && zvGetErrorCode() == 0,
          "a refused alignment: 0 with code 0");
    Check(zvBlockAddLine(hDrw, 0, 0, 1, 1) == 0 && zvGetErrorCode() == CAD_ERR_OBJTYPE, "a drawing is no block");
    zvEventSetProc(CAD_EVENT_ADDENTITY, 0, 0, 0);

    n = WalkTypes(hModel, types, 8);
    /* The count comes first: the loop runs only when five types were stored, so it does not read
       entries that were left unset. */
    same = n == 5;
    for (i = 0; same && i < 5; ++i)
        same = types[i] == expected[i];
    Check(same, "the walk meets them in order");
    Check(zvBlockGetLastEnt(hModel) == made[4] && zvBlockGetPrevEnt(hModel, made[1]) == made[0], "walked back");

    Check(zvBlockSelectEnt(hModel, made[2], 1) == 1 && zvBlockSelectEnt(hModel, made[3], 1) == 1, "two selected");
    /* zvBlockGetNextSel is given the block but no entity, so the engine keeps the position between
       the calls. The walk ends with 0 after the two selected entities. */
    Check(zvBlockGetFirstSel(hModel) == made[2] && zvBlockGetNextSel(hModel) == made[3] &&
              zvBlockGetNextSel(hModel) == 0,
          "the selection walked");
    Check(zvBlockSelMove(hModel, 100, 0, 0, 0) == 1, "the selection moved");
    /* The circle was made at x 5 and moved by 100. */
    Check(fabs(zvPropGetFloat(made[2], CIRCLE_X) - 105.0) < 1e-9, "the circle moved with it");

    /* Handles belong to one drawing, but the identifier is saved with the entity, so it can find
       the same circle in the copy. */
    circleId = zvPropGetInt(made[2], ENT_ID);
    size = zvDrwSaveMem(hDrw, 0, 0);
    bytes = (unsigned char*)malloc((size_t)size);
    Check(bytes != 0 && zvDrwSaveMem(hDrw, bytes, size) == size, "saved to memory");
    Check(zvDrwLoadMem(copy, bytes, size, 0) == 1, "read back");
    free(bytes);
    /* Asked after the load, because loading gives the drawing a new model space. */
    h = zvPropGetHandle(copy, DRW_BLOCK_MODEL);
    n = WalkTypes(h, types, 8);
    same = n == 5;
    for (i = 0; same && i < 5; ++i)
        same = types[i] == expected[i];
    Check(same, "the copy holds the same entities");
    Check(fabs(zvPropGetFloat(zvBlockGetEntByID(h, circleId), CIRCLE_X) - 105.0) < 1e-9,
          "the moved circle found by its identifier");
    Check(zvBlockClear(hModel, 0) == 1 && zvBlockGetFirstEnt(hModel) == 0, "the block cleared");
    /* The handles in made outlive the entities they named; asking one has to answer 0 and not
       reach freed data. */
    Check(zvPropGetInt(made[2], ENT_TYPE) == 0, "a freed entity's handle is refused");
    zvDeleteDrawing(copy);
    zvDeleteDrawing(hDrw);
}

/* ---- end of blocks ---- */

/* ---- Polylines ---- */

/* A polyline built vertex by vertex on its own handle, reported at its end, walked, searched,
   tested and reversed. */
static void Polylines(void)
{
    const double quarter = 1.5707963267948966;
    const ZVHANDLE hDrw = zvCreateDrawing();
    const ZVHANDLE hModel = zvPropGetHandle(hDrw, DRW_BLOCK_MODEL);
    ZVHANDLE pl;
    ZVHANDLE corner;
    ZVHANDLE v;
    int n = 0;

    /* With handle 0 and a second argument of 1 the waiting vertices are dropped, so the polyline
       made below starts out empty. */
    zvPlineAddVer(0, 1, 0, 0);
    addedCount = 0;
    Check(zvEventSetProc(CAD_EVENT_ADDENTITY, OnAddEntity, 0, 0) != 0, "add procedure set");
    pl = zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 1, 0);
    Check(pl != 0 && addedCount == 0, "an empty polyline waits for its end");
    zvPlineAddVer(pl, 0, 0, 0);
    zvPlineAddVer(pl, 0, 10, 0);
    /* A quarter turn and 10 units lead from (10, 0) to (10, 10), and the half turn after it to (0,
       10). With the two vertices before them they form a square of side 10. */
    corner = zvPlineAddVerDir(pl, 0, quarter, 10);
    Check(corner != 0 && zvPlineAddVerDir(pl, 0, 2 * quarter, 10) != 0, "vertices by direction");
    /* A polyline filled through its own handle is reported when it is ended; reporting it earlier
       would show the host an empty one. */
    Check(zvPlineEnd(pl) == 1 && addedCount == 1 && added[0] == pl, "reported once at its end");
    zvEventSetProc(CAD_EVENT_ADDENTITY, 0, 0, 0);
    for (v = zvPlineGetFirstVer(pl); v && n < 10; v = zvPlineGetNextVer(pl, v))
        ++n;
    /* Vertices are numbered from 0, so index 2 is the third one, the corner at (10, 10). */
    Check(n == 4 && zvPlineGetVer(pl, 2) == corner && zvPlineGetPrevVer(pl, zvPlineGetLastVer(pl)) == corner,
          "four vertices walked");
    Check(zvPlineGetVerPt(pl, 10, 10, 0.5) == corner, "the third vertex at (10, 10)");
    /* The answers are 1 for a point inside, 2 for one on the outline, here the middle of the right
       side, and 0 for one outside. */
    Check(zvPlineContainPoint(pl, 5, 5) == 1 && zvPlineContainPoint(pl, 10, 5) == 2 &&
              zvPlineContainPoint(pl, 20, 5) == 0,
          "inside, on the outline, outside");
    /* The last vertex, at (0, 10), has become the first. */
    Check(zvPlineReverse(pl) == 1 && zvPlineGetFirstVer(pl) == zvPlineGetVerPt(pl, 0, 10, 0.5), "reversed");
    /* Four vertices had the numbers 0 to 3. With one deleted the number 3 is no longer taken. */
    Check(zvPlineDeleteVer(pl, zvPlineGetVerPt(pl, 10, 10, 0.5)) == 1 && zvPlineGetVer(pl, 3) == 0,
          "a vertex deleted");
    Check(zvPlineGetFirstVer(hModel) == 0 && zvPlineReverse(0) == 0, "no polyline, no vertices");
    zvDeleteDrawing(hDrw);
}

/* ---- end of polylines ---- */

/* ---- Scratch geometry: point buffers, multipolygons, a polyline and a hatch made of them ---- */

static int scratchPaints = 0;
static int scratchDrawn = 0;
/* Kept here because the paint procedure receives only the event handle. It has to name a live
   multipolygon as long as the procedure is set. */
static ZVHANDLE scratchMpgon = 0;

/* The paint-event procedure draws the multipolygon and a text. */
static void ZVCALL OnScratchPaint(ZVHANDLE hEvent)
{
    static const ZVCHAR text[] = {'H', 'o', 's', 't', 0};
    ZVHANDLE hWnd;

    /* Only events with mode 1 are counted and drawn, so the others leave both counters alone. */
    if (zvPropGetInt(hEvent, CAD_PROP_EVENT_MODE) != 1)
        return;
    hWnd = zvPropGetHandle(hEvent, CAD_PROP_EVENT_WND);
    ++scratchPaints;
    zvPaint_PenCreate(hWnd, 1, RGB(0, 0, 200), 0.0, CAD_PS_SOLID);
    zvPaint_PenSelectID(hWnd, 1);
    /* Both draw calls answer 1 when they draw, so a paint that works adds 2. */
    scratchDrawn += zvPaint_DrawMpgon(hWnd, scratchMpgon, 0, 0);
    scratchDrawn += zvPaint_DrawText(hWnd, 5.0, 5.0, text);
}

static void ScratchGeometry(void)
{
    const ZVHANDLE hDrw = zvCreateDrawing();
    const ZVHANDLE hModel = zvPropGetHandle(hDrw, DRW_BLOCK_MODEL);
    const ZVHANDLE buffer = zvPaint_CreatePtbuf();
    const ZVHANDLE arc = zvPaint_CreatePtbuf();
    ZVHANDLE pl;
    ZVHANDLE hatch;
    ZVHANDLE plan;
    ZVHANDLE rpVer;
    int32_t element = -1;
    ZVHANDLE hWnd;
    HWND parent;
    HWND view;
    WNDCLASSW wc;
    double x = 0.0;
    double y = 0.0;
    int n = 0;

    scratchMpgon = zvPaint_CreateMpgon();
    Check(buffer != 0 && arc != 0 && scratchMpgon != 0, "point buffers and a multipolygon made");
    Check(zvPaint_PtbufAddRect2(buffer, 0.0, 0.0, 40.0, 20.0, 0.0, 0) == 1 &&
              zvPropGetInt(0, CAD_PROP_G_PTBUFNEWPTS) == 4,
          "a rectangle of four points");
    /* Sixteen steps around a full turn give seventeen points, because the first is repeated at the
       end. */
    Check(zvPaint_PtbufAddArc(arc, 20.0, 10.0, 5.0, 0.0, 6.283185307179586, 16) == 1 &&
              zvPropGetInt(0, CAD_PROP_G_PTBUFNEWPTS) == 17,
          "a full arc of seventeen points");
    Check(zvPaint_MpgonAddPgon(scratchMpgon, buffer) == 1 && zvPaint_MpgonAddPgon(scratchMpgon, arc) == 1,
          "two polygons");
    /* The circle about (20, 10) with radius 5 lies inside the rectangle, so the box is that of the
       rectangle: 40 wide with its middle at y 10. */
    Check(fabs(zvPropGetFloat(scratchMpgon, CAD_PROP_MPGON_W) - 40.0) < 1e-9 &&
              fabs(zvPropGetFloat(scratchMpgon, CAD_PROP_MPGON_YCEN) - 10.0) < 1e-9,
          "the multipolygon's box");
    /* The argument 0 fetches the first point and 1 the next one; the answer 0 after the last point
       ends the loop. */
    for (n = 0, x = 0.0; zvPaint_PtbufGetPoint(buffer, n == 0 ? 0 : 1, &x, &y); ++n)
        ;
    Check(n == 4, "the buffer walked");

    /* A polyline from the buffer, then from the multipolygon. */
    zvPlineAddVer(0, 1, 0, 0);
    pl = zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 1, 0);
    /* A vertex at index 3 and none at 4 means exactly four vertices. */
    Check(pl != 0 && zvPlineFromPtbuf(pl, buffer) == 1 && zvPlineGetVer(pl, 3) != 0 && zvPlineGetVer(pl, 4) == 0,
          "a polyline of the buffer's four points");
    /* The rectangle gives 4 vertices and the circle 17 - 1 = 16, together 20, so 19 is the last
       index. The four vertices from the buffer are replaced and not added to. */
    Check(zvPlineEnd(pl) == 1 && zvPlineFromMpgon(pl, scratchMpgon) == 1 && zvPlineGetVer(pl, 19) != 0 &&
              zvPlineGetVer(pl, 20) == 0,
          "a closed polyline of both polygons, each without its repeated first point");
    /* The point is in the corner of the rectangle, well away from the circle, so it belongs to the
       first polygon alone. */
    Check(zvPlineContainPoint(pl, 1.0, 1.0) == 1, "the point inside the rectangle");

    /* A hatch with a custom pattern over the rectangle. */
    hatch = zvBlockAddHatch(hModel, 0, 0, 0, 0);
    Check(hatch != 0 && zvHatchBoundStart(hatch) == 1, "a hatch with a boundary begun");
    /* Points can be given only between the start and the end of the boundary. The loop is closed
       before the boundary is ended. */
    for (n = 0; zvPaint_PtbufGetPoint(buffer, n == 0 ? 0 : 1, &x, &y); ++n)
        zvHatchBoundPoint(hatch, x, y);
    zvHatchBoundEndLoop(hatch);
    Check(zvHatchBoundEnd(hatch) == 1 && zvHatchPatStart(hatch) == 1, "the boundary ended, a pattern begun");
    /* The seventh argument is the number of dashes, and eight values follow it. So 2 uses the
       first two and 9 asks for more than there are. */
    Check(zvHatchPatLine(hatch, 0.785, 0, 0, 0, 2.0, 2, 3.0, -1.0, 0, 0, 0, 0, 0, 0) == 1 &&
              zvHatchPatLine(hatch, 0, 0, 0, 0, 2.0, 9, 1, 1, 1, 1, 1, 1, 1, 1) == 0,
          "a pattern line taken, one of nine dashes refused");
    Check(zvHatchPatEnd(hatch) == 1 && zvEntUpdate(hatch) == 1, "the pattern ended and the hatch updated");
    /* Point 2 is the third of the rectangle, the corner opposite the origin. It is compared
       exactly because the boundary keeps the points as given. */
    Check(zvHatchGetLoopSize(hatch, 0) == 4 && zvHatchGetPoint(hatch, 2, &x, &y) == 1 && x == 40.0 && y == 20.0,
          "the boundary read back");

    /* A road plan with a curve at its corner, walked and measured. */
    plan = zvBlockAddRPlan(hModel);
    Check(plan != 0 && zvRPlanAddVer(plan, 0, 0) != 0 && zvRPlanAddVer(plan, 100, 0) != 0 &&
              zvRPlanAddVer(plan, 200, 100) != 0 && zvEntUpdate(plan) == 1,
          "a road plan of three vertices");
    /* A curve joins two legs, and the first vertex has only one, so a curve is taken at the middle
       vertex alone. */
    Check(zvRPlanSetCurve(zvRPlanGetFirstVer(plan), 100, 0, 0) == 0 &&
              zvRPlanSetCurve(zvRPlanGetVer(plan, 1), 100, 20, 30) == 1,
          "a curve at the corner only");
    /* The sum 0 + 100 + 200 = 300 together with the count shows that the walk met each vertex
       once. */
    for (n = 0, x = 0.0, rpVer = zvRPlanGetFirstVer(plan); rpVer; rpVer = zvRPlanGetNextVer(plan, rpVer), ++n)
        x += zvPropGetFloat(rpVer, CAD_PROP_RPVER_X);
    Check(n == 3 && x == 300.0 && zvPropGetFloat(zvRPlanGetLastVer(plan), CAD_PROP_RPVER_Y) == 100.0 &&
              zvPropGetFloat(zvRPlanGetVer(plan, 1), CAD_PROP_RPVER_R) == 100.0,
          "the road plan walked and its vertices read");
    /* The first leg runs along the x axis, and station 10 comes before the curve, so its point is
       (10, 0) on element 0. The other way round, the point (10, 5) gives station 10 and an offset
       of 5. */
    Check(zvRPlanGetPoint(plan, 10.0, &x, &y, 0, &element) == 1 && fabs(x - 10.0) < 1e-9 && fabs(y) < 1e-9 &&
              element == 0 && zvRPlanGetDist(plan, 10, 5, 0, 0, &x, &y) == 1 && fabs(x - 10.0) < 1e-9 &&
              fabs(y - 5.0) < 1e-9,
          "a point at a station and the station of a point");
    /* With the corner at (20, 0) the first leg is 20 units long. The plan would turn there by
       about 29 degrees, and an arc of radius 100 alone takes up about 26 units of the leg, before
       its transitions. */
    Check(zvRPlanSetPos(zvRPlanGetVer(plan, 1), 20, 0) == 0, "a move that leaves no room for the curve refused");

    /* The paint-event procedure draws the multipolygon and a text in a window of the host. */
    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(0);
    wc.lpszClassName = L"ZorvikHostScratch";
    RegisterClassW(&wc);
    parent = CreateWindowW(L"ZorvikHostScratch", L"scratch", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0,
                           GetModuleHandleW(0), 0);
    hWnd = zvCreateWindow(parent, CAD_WS_DEFAULT);
    Check(hWnd != 0 && zvWndSetBlock(hWnd, hDrw) == 1 && zvWndResize(hWnd, 0, 0, 280, 180) == 1,
          "a window on the drawing");
    Check(zvEventSetProc(CAD_EVENT_PAINT, OnScratchPaint, 0, 0) != 0, "paint procedure set");
    view = (HWND)(intptr_t)(int32_t)zvPropGetHandle(hWnd, CAD_PROP_WND_HWND);
    /* A hidden window gets no paint message, so the frame is shown, but without taking the focus. */
    ShowWindow(parent, SW_SHOWNOACTIVATE);
    InvalidateRect(view, 0, FALSE);
    /* Makes the view paint at once when part of it is marked as invalid, so the counters are up to
       date when the call returns. */
    UpdateWindow(view);
    if (!(scratchPaints > 0 && scratchDrawn == 2 * scratchPaints))
        printf("paints %d, drawn %d\n", scratchPaints, scratchDrawn);
    /* Windows decides how often the view is painted, so the check is on two drawn items for each
       paint and not on a fixed number. */
    Check(scratchPaints > 0 && scratchDrawn == 2 * scratchPaints, "the multipolygon and the text drawn in the paint");
    Check(zvPaint_DrawMpgon(hWnd, scratchMpgon, 0, 0) == 0, "but not outside it");
    /* Removed before the multipolygon is deleted, since the procedure would still draw it. */
    zvEventSetProc(CAD_EVENT_PAINT, 0, 0, 0);
    zvDeleteWindow(hWnd);
    DestroyWindow(parent);

    Check(zvPaint_DeletePtbuf(buffer) == 1 && zvPaint_DeletePtbuf(arc) == 1 && zvPaint_DeleteMpgon(scratchMpgon) == 1,
          "the scratch objects deleted");
    Check(zvPaint_DeletePtbuf(buffer) == 0 && zvPaint_PtbufAddPoint2(buffer, 1, 1) == 0, "a deleted buffer refused");
    zvDeleteDrawing(hDrw);
}

/* ---- end of scratch geometry ---- */

/* ---- Entities: edits, intersections, geometry export and extended data ---- */

/* Moves, rotates and explodes entities through zvEnt*, reads the points where a line crosses a
   circle, exports a circle as a closed polyline, and writes and reads an entity's extended data
   through its 64-bit address. */
static void Entities(void)
{
    const ZVHANDLE hDrw = zvCreateDrawing();
    const ZVHANDLE hModel = zvPropGetHandle(hDrw, DRW_BLOCK_MODEL);
    const ZVHANDLE line = zvBlockAddLine(hModel, -5, 0, 5, 0);
    const ZVHANDLE circle = zvBlockAddCircle(hModel, 0, 0, 2, 0);
    const ZVHANDLE rect = zvBlockAddRect(hModel, 20, 20, 4, 2, 0, 0);
    double x = 1;
    double y = 1;
    double firstX = 0;
    double firstY = 0;
    double lastX = 0;
    double lastY = 0;
    int32_t n;
    int32_t i;
    int64_t address;
    int onCircle = 1;

    Check(zvEntMove(circle, 1, 0) == 1 && fabs(zvPropGetFloat(circle, CIRCLE_X) - 1.0) < 1e-9, "a circle moved");
    /* The line started at (-5, 0); a quarter turn about the origin takes that end to (0, -5). */
    Check(zvEntRotate(line, 0, 0, 3.14159265358979323846 / 2) == 1 &&
              fabs(zvPropGetFloat(line, HOST_PROP_LINE_Y0) + 5.0) < 1e-9,
          "a line turned about the origin");
    Check(zvEntMove(0, 1, 1) == 0 && zvGetErrorCode() == CAD_ERR_OBJTYPE, "handle 0 refused with code 1");
    /* The source is only flagged as deleted, so it can still be asked, and the polyline made from
       it comes last in the block. */
    Check(zvEntExplode(rect, 0, 1) == 1 && zvPropGetBool(rect, HOST_PROP_ENT_DELETED) == 1 &&
              zvPropGetInt(zvBlockGetLastEnt(hModel), ENT_TYPE) == CAD_ENT_POLYLINE,
          "a rectangle exploded into a polyline and erased");

    n = zvIntersection(line, circle);
    /* The line now lies on x = 0 and the circle has its centre at (1, 0) and radius 2. So y
       squared is 4 - 1 = 3, and the points are at plus and minus the square root of 3. */
    Check(n == 2, "the turned line crosses the moved circle twice");
    for (i = 0; i < n; ++i)
        Check(zvInterGetPoint(i, &x, &y) == 1 && fabs(x) < 1e-9 && fabs(fabs(y) - sqrt(3.0)) < 1e-9,
              "a crossing point read");
    /* x and y still hold the last crossing here, so the zeros show that a failed read clears them. */
    Check(zvInterGetPoint(n, &x, &y) == 0 && x == 0 && y == 0, "past the count: 0 with both outputs 0");

    Check(zvExpEntity(circle, CAD_EXP_OUTLINE, 0) == 1, "the circle exported as one polyline");
    /* Each call moves on to the next exported polyline and answers its number of points.
       zvExpGetVertex then hands these out one after another, so the two have to be called in this
       order. */
    n = zvExpGetPline(0);
    Check(n > 8, "its points counted");
    for (i = 0; i < n && zvExpGetVertex(&x, &y); ++i) {
        if (i == 0) {
            firstX = x;
            firstY = y;
        }
        lastX = x;
        lastY = y;
        /* The distance is measured from (1, 0), where the circle was moved at the start of the
           test. */
        onCircle = onCircle && fabs(hypot(x - 1.0, y) - 2.0) < 1e-9;
    }
    Check(i == n && onCircle, "every point lies on the circle");
    /* Compared exactly, because the last point has to be the first one repeated and not one that
       was worked out again. */
    Check(firstX == lastX && firstY == lastY, "the closed polyline ends on its first point");
    Check(zvExpGetPline(0) == 0 && zvExpGetVertex(&x, &y) == 0, "nothing after the last");

    Check(zvEntXData(line, 7, 0, 16) == 1, "extended data of 16 bytes");
    address = zvPropGetInt64(line, HOST_PROP_ENT_XDATA);
    /* The address needs the 64-bit read; read as a handle it answers 0 instead of a shortened
       value that might look usable. */
    Check(address != 0 && zvPropGetHandle(line, HOST_PROP_ENT_XDATA) == 0, "its address read whole");
    Check(zvXDataSet((intptr_t)address) == 1, "the entity's data is the buffer");
    Check(zvPropPutInt(line, CAD_PROP_XDATA_INT, 1234) == 1 && zvPropPutFloat(line, CAD_PROP_XDATA_FLOAT, 0.5) == 1,
          "an integer and a real written");
    /* The integer takes 4 bytes and the real 8, so 12 of the 16 are used. Another real would end
       at byte 20 and is refused, and the position stays at 12. */
    Check(zvPropPutFloat(line, CAD_PROP_XDATA_FLOAT, 0.5) == 0 && zvXDataEnd(0) == 12, "nothing past its end");
    /* Setting the same address again goes back to the start. The values carry no names, so they
       are read in the order in which they were written. */
    Check(zvXDataSet((intptr_t)address) == 1 && zvPropGetInt(line, CAD_PROP_XDATA_INT) == 1234 &&
              zvPropGetFloat(line, CAD_PROP_XDATA_FLOAT) == 0.5,
          "both read back");
    Check(zvXDataSet((intptr_t)&x) == 0, "an address that is no entity's data refused");
    zvXDataClear(0);
    zvDeleteDrawing(hDrw);
}

/* ---- end of entities ---- */

/* ---- Images: records and references ---- */
#define HOST_PROP_IMAGE_DIB 4413
#define HOST_PROP_IMGREF_WPIX 5556

static void Images(void)
{
    const ZVHANDLE hDrw = zvCreateDrawing();
    const ZVHANDLE hModel = zvPropGetHandle(hDrw, DRW_BLOCK_MODEL);
    const ZVHANDLE image = zvDrwAddImage2(hDrw, 0, 4, 2, 24);
    const ZVHANDLE copy = zvDrwAddImage2(hDrw, 0, 3, 3, 8);
    ZVHANDLE ref;
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    int32_t colour = 0;
    double x = 0;
    double y = 0;

    Check(image != 0 && copy != 0, "blank image records made");
    Check(zvImageSetPixelRGB(image, 3, 1, 255, 128, 0) == 1 && zvImageGetPixelRGB(image, 3, 1, &r, &g, &b) == 1 &&
              r == 255 && g == 128 && b == 0,
          "a pixel written and read back");
    /* The picture is 4 pixels wide, so x runs from 0 to 3. The second call writes a palette index,
       which a picture of 24 bits a pixel does not take. */
    Check(zvImageSetPixelRGB(image, 4, 0, 1, 1, 1) == 0 && zvImageSetPixelI(image, 0, 0, 1) == 0,
          "outside the picture and of another depth refused");
    Check(zvImageLoadDIB(copy, (uintptr_t)&x) == 0, "an address that is no image record's bitmap refused");
    /* The copy was 3 x 3, where x = 3 lies outside. Reading that pixel shows that the 4 x 2 bitmap
       is now in its place. */
    Check(zvImageLoadDIB(copy, (uintptr_t)zvPropGetInt64(image, HOST_PROP_IMAGE_DIB)) == 1 &&
              zvImageGetPixelRGB(copy, 3, 1, &r, &g, &b) == 1 && r == 255,
          "another record's bitmap taken");
    ref = zvBlockAddImageRef(hModel, image, 10, 20, 8, 4, 1);
    Check(ref != 0, "a reference added");
    /* 8 x 4 units over 4 x 2 pixels make a pixel 2 units wide. The centre of pixel (3, 1) is 10 +
       3.5 * 2 = 17 and 20 + 1.5 * 2 = 23. The colour has red in the low byte: FF, then 80 for
       green and 00 for blue. */
    Check(zvImgRefGetPixel(ref, 3, 1, &x, &y, &colour) == 1 && fabs(x - 17.0) < 1e-9 && fabs(y - 23.0) < 1e-9 &&
              colour == 0x0080FF,
          "a pixel's point and colour");
    /* The outputs hold the values of the successful read before this call, so the zeros are
       written by the refusal. */
    Check(zvImgRefGetPixel(ref, 4, 1, &x, &y, &colour) == 0 && x == 0 && y == 0 && colour == 0,
          "outside: 0 with the outputs 0");
    Check(zvImgRefResize(ref, 20, 10, CAD_IMGRES_BILINEAR) == 1 && zvPropGetInt(ref, HOST_PROP_IMGREF_WPIX) == 20,
          "the reference resampled");
    Check(zvImgRefResize(0, 20, 10, 0) == 0 && zvGetErrorCode() == CAD_ERR_OBJTYPE, "handle 0 refused with code 1");
    zvDeleteDrawing(hDrw);
}

/* ---- end of images ---- */

/* A click that lands out of order can leave a command waiting for input, or open a context menu
   that waits for a person: after two minutes the host names its last check and ends, so a hang
   fails in seconds of the cause instead of holding the display until the test's time runs out. */
static DWORD WINAPI Watchdog(LPVOID unused)
{
    (void)unused;
    Sleep(120000);
    printf("FAILED: the host hung after the check \"%s\"\n", lastCheck);
    /* ExitProcess does not go through the C library's normal exit, so the message is written out
       first. */
    fflush(stdout);
    /* Ends the whole process from this thread, since the main thread may be stuck in a command.
       The code 3 tells a hang from failed checks, which give 1. */
    ExitProcess(3);
    return 0;
}

int main(int argc, char** argv)
{
    static const ZVCHAR comment[] = {'N', 'o', 't', 'e', 0};
    static const ZVCHAR layerZero[] = {'0', 0};
    static const ZVCHAR wrongType[] = {'W', 'r', 'o', 'n', 'g', ' ', 't', 'y', 'p', 'e', ' ',
                                       'o', 'f', ' ', 'o', 'b', 'j', 'e', 'c', 't', 0};
    /* Made before the engine is started and stopped below, and used after that, so it also shows
       that a drawing survives a complete start and stop. */
    const ZVHANDLE hDrw = zvCreateDrawing();
    ZVHANDLE hLayer;
    ZVHANDLE hModel;
    int n;
    int i;

    /* Closing the handle does not end the thread; it runs on until the process ends or its time is
       up. */
    CloseHandle(CreateThread(0, 0, Watchdog, 0, 0, 0));
    /* This mode only prints a drawing and returns before any check has run. */
    if (argc > 2 && strcmp(argv[1], "--describe") == 0)
        return HostDescribeDrawing(argv[2]);
    GlobalProperties();
    StartAndStop();
    /* Placed after StartAndStop, which leaves the start count at 0, and run only on request
       because it needs the scratch folder. */
    if (argc > 1 && strcmp(argv[1], "--plugins") == 0)
        PluginsAndFiles();
    Check(hDrw != 0, "a drawing is created");
    Check(zvGetErrorCode() == 0, "creating stores code 0");
    hLayer = zvPropGetHandle(hDrw, DRW_LAYER);
    hModel = zvPropGetHandle(hDrw, DRW_BLOCK_MODEL);
    Check(hLayer != 0 && hModel != 0, "current layer and model space reached");

    /* Texts by pointer and unit by unit. */
    Check(zvPropPutStr(hDrw, DRW_COMMENT, comment) == 1, "comment put");
    Check(SameText(zvPropGetStr(hDrw, DRW_COMMENT), comment), "comment read by pointer");
    /* The length also tells how many units zvPropGetChar can hand out, so the loop below stops
       before the closing null. */
    n = zvPropGetStr2(hDrw, DRW_COMMENT);
    Check(n == 4, "comment length");
    for (i = 0; i < n; ++i)
        Check(zvPropGetChar(i) == comment[i], "comment read unit by unit");
    Check(SameText(zvPropGetStr(hLayer, REC_NAME), layerZero), "layer name");
    Check(zvPropPutInt(hLayer, LAYER_COLOR_INDEX, 3) == 1 && zvPropGetInt(hLayer, LAYER_COLOR_INDEX) == 3,
          "layer colour put and read");

    /* Events. */
    Check(zvEventSetProc(CAD_EVENT_LAYERS, OnEvent, 0, 0) != 0, "layers procedure set");
    Check(zvEventSetProc(CAD_EVENT_DRWPROP, OnEvent, 0, 0) != 0, "drawing-property procedure set");
    Check(zvPropPutBool(hLayer, LAYER_VISIBLE, 0) == 1, "layer switched off");
    /* Both kinds of event go to OnEvent and share its counter, so the count is 1 after the layer
       change and 2 after the drawing's. */
    Check(calls == 1 && lastKind == CAD_EVENT_LAYERS && lastDrawing == hDrw && lastProp == LAYER_VISIBLE,
          "layers event seen");
    Check(zvPropPutInt(hDrw, DRW_LWMODE, 1) == 1, "line-weight mode put");
    Check(calls == 2 && lastKind == CAD_EVENT_DRWPROP && lastDrawing == hDrw && lastProp == DRW_LWMODE,
          "drawing-property event seen");
    /* The answer is the state before the call: 1 here, and 0 when the events are switched on
       again. */
    Check(zvEventsEnable(0) == 1, "events were on");
    zvPropPutInt(hDrw, DRW_LWMODE, 2);
    /* Besides testing the silence, this makes the layer visible again for the tests that draw and
       pick on it. */
    zvPropPutBool(hLayer, LAYER_VISIBLE, 1);
    Check(calls == 2, "nothing delivered with events off");
    Check(zvEventsEnable(1) == 0, "events were off");
    zvEventSetProc(CAD_EVENT_LAYERS, 0, 0, 0);
    zvEventSetProc(CAD_EVENT_DRWPROP, 0, 0, 0);

    /* Before the command tests, since it registers the class of their frames. */
    DrawingWindow(hDrw, hModel);
    failures += HostPropsChecks();
    DrawingCommands(hDrw);
    failures += HostCommandChecks(hDrw);
    failures += HostTextChecks(hDrw);
    failures += HostServicesChecks();
    failures += HostTinChecks();
    failures += HostNeedleChecks();
    for (i = 1; i + 1 < argc; ++i)
        if (strcmp(argv[i], "--cutting") == 0)
            CuttingCommands(argv[i + 1]);
    SelectionCommands(hDrw);
    DimensionAndErase(hDrw);
    SpiralFaceAndDistance(hDrw);
    Drawings();
    ClipRectBitmap();
    Blocks();
    Polylines();
    ScratchGeometry();
    Entities();
    Images();
    for (i = 1; i + 1 < argc; ++i)
        if (strcmp(argv[i], "--frame") == 0)
            failures += HostFrameChecks(argv[i + 1]);

    /* Failing calls. */
    Check(zvDeleteDrawing(hLayer) == 0, "a layer is no drawing");
    Check(zvGetErrorCode() == CAD_ERR_OBJTYPE, "code 1 for a wrong handle");
    Check(SameText(zvGetErrorStr(), wrongType), "text of code 1");
    /* The layer and the model space go with the drawing, so hLayer is dead from here on and the
       checks below expect it to be refused. */
    Check(zvDeleteDrawing(hDrw) == 1, "drawing deleted");
    Check(zvGetErrorCode() == 0, "deleting stores code 0");
    Check(zvDeleteDrawing(hDrw) == 0 && zvGetErrorCode() == CAD_ERR_OBJTYPE, "deleted drawing refused");
    Check(zvPropGetStr2(hDrw, DRW_FILENAME) == 0, "no property of a deleted drawing");
    Check(zvPropGetInt(hLayer, LAYER_COLOR_INDEX) == 0, "no property of a deleted drawing's layer");

    printf("%s\n", failures ? "host checks failed" : "host checks passed");
    return failures ? 1 : 0;
}
