/* A host command as a host program adds one: on the add-command event of a new window, driven by
   posted messages, drawing its rubber band with the paint interface while the mouse moves, ended by
   a posted Esc. */
#include "include/zorvik.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

#define HOST_CCMD_ID 30500

/* zorvik_host.c: gives the view the keyboard focus, its frame brought to the front. */
void HostTakeFocus(HWND view);

/* Running total of failed checks, which HostCommandChecks returns; a failure does not stop the
   later checks. */
static int ccmdFailures = 0;
static ZVHANDLE ccmdWindow = 0;
static ZVHANDLE ccmdCommand = 0;
/* Modes in order of arrival, so the checks can compare positions as well as presence. */
static int ccmdModes[64];
static int ccmdModeCount = 0;
static int ccmdLinesDrawn = 0;
static int ccmdParam = 0;
static double ccmdClickX = 0.0;
static double ccmdClickY = 0.0;

static void CcmdCheck(int ok, const char* what)
{
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++ccmdFailures;
    }
}

/* Runs inside zvCreateWindow, before that call has returned a handle, so the window must be taken
   from the event. */
static void ZVCALL OnAddCommand(ZVHANDLE hEvent)
{
    static const ZVCHAR prompt[] = L"HOST_FREEHAND";
    ccmdWindow = zvPropGetHandle(hEvent, CAD_PROP_EVENT_WND);
    ccmdCommand = zvCreateCommand(ccmdWindow, HOST_CCMD_ID, prompt);
}

static void ZVCALL OnCustomCommand(ZVHANDLE hEvent)
{
    const int mode = zvPropGetInt(hEvent, CAD_PROP_EVENT_MODE);
    const ZVHANDLE hCmd = zvPropGetHandle(hEvent, CAD_PROP_EVENT_HCMD);
    /* Once 64 modes are logged, further ones are left out of the log but still handled below. */
    if (ccmdModeCount < 64)
        ccmdModes[ccmdModeCount++] = mode;
    switch (mode) {
    case CAD_CCMD_START:
        /* INT2 carries the last argument of zvWndExeCommand, here 7. */
        ccmdParam = zvPropGetInt(hEvent, CAD_PROP_EVENT_INT2);
        zvEventReturnCode(1);
        break;
    case CAD_CCMD_LBDOWN:
        ccmdClickX = zvPropGetFloat(hEvent, CAD_PROP_EVENT_FLOAT1);
        ccmdClickY = zvPropGetFloat(hEvent, CAD_PROP_EVENT_FLOAT2);
        /* The click point is kept on the command itself, where each later mouse move reads it back
           as the fixed end of the line. */
        zvPropPutFloat(hCmd, CAD_PROP_CMD_FLOAT0, ccmdClickX);
        zvPropPutFloat(hCmd, CAD_PROP_CMD_FLOAT1, ccmdClickY);
        break;
    case CAD_CCMD_MOUSEMOVE:
        if (zvPaint_DrawLine(zvPropGetHandle(hEvent, CAD_PROP_EVENT_WND), zvPropGetFloat(hCmd, CAD_PROP_CMD_FLOAT0),
                             zvPropGetFloat(hCmd, CAD_PROP_CMD_FLOAT1), zvPropGetFloat(hEvent, CAD_PROP_EVENT_FLOAT1),
                             zvPropGetFloat(hEvent, CAD_PROP_EVENT_FLOAT2)) == 1)
            ++ccmdLinesDrawn;
        break;
    default:
        break;
    }
}

/* Gives the one-based position of the first event with this mode, so that 0 can mean it never
   came. With CREATE, START, LBDOWN logged, START gives 2. */
static int CcmdSeen(int mode)
{
    int i;
    for (i = 0; i < ccmdModeCount; ++i)
        if (ccmdModes[i] == mode)
            return i + 1;
    return 0;
}

int HostCommandChecks(ZVHANDLE hDrw)
{
    HWND parent;
    HWND view;
    int32_t px = 0;
    int32_t py = 0;

    CcmdCheck(zvEventSetProc(CAD_EVENT_ADDCMD, OnAddCommand, 0, 0) != 0, "add-command procedure set");
    CcmdCheck(zvEventSetProc(CAD_EVENT_CCMD, OnCustomCommand, 0, 0) != 0, "custom-command procedure set");
    parent = CreateWindowW(L"ZorvikHostFrame", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0,
                           GetModuleHandleW(0), 0);
    ccmdWindow = zvCreateWindow(parent, CAD_WS_DEFAULT);
    /* The command exists by now; with the procedure removed, windows made later do not get one or
       overwrite ccmdCommand. */
    zvEventSetProc(CAD_EVENT_ADDCMD, 0, 0, 0);
    CcmdCheck(ccmdCommand != 0 && ccmdModeCount == 1 && ccmdModes[0] == CAD_CCMD_CREATE,
              "the host's command is made on the add-command event");
    CcmdCheck(zvPropGetInt(ccmdCommand, CAD_PROP_CMD_ID) == HOST_CCMD_ID &&
                  zvPropGetHandle(ccmdCommand, CAD_PROP_CMD_ZVWND) == ccmdWindow,
              "it knows its identifier and window");
    CcmdCheck(zvWndSetBlock(ccmdWindow, hDrw) == 1 && zvWndResize(ccmdWindow, 0, 0, 300, 200) == 1 &&
                  zvWndZoomRect(ccmdWindow, 0, 0, 150, 100) == 1,
              "a drawing window for the host command");
    view = (HWND)(uintptr_t)zvPropGetHandle(ccmdWindow, CAD_PROP_WND_HWND);

    /* A press in a view without the keyboard focus only takes it back. */
    HostTakeFocus(view);
    /* Mouse messages carry whole pixels, so the drawing point is converted after the window's size
       and zoom are set. */
    zvCoordDrwToWnd(ccmdWindow, 20.0, 30.0, &px, &py);
    /* The input is queued before the command starts, because zvWndExeCommand returns only when the
       command has ended. The messages are then taken in posting order, and the Esc at the end lets
       the call return. */
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(px, py));
    PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(px, py));
    zvCoordDrwToWnd(ccmdWindow, 90.0, 70.0, &px, &py);
    PostMessageW(view, WM_MOUSEMOVE, 0, MAKELPARAM(px, py));
    PostMessageW(view, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(view, WM_KEYUP, VK_ESCAPE, 0);
    CcmdCheck(zvWndExeCommand(ccmdWindow, HOST_CCMD_ID, 7) == 1, "the host command ran");
    CcmdCheck(ccmdParam == 7, "its start parameter reached the host");
    /* Only START needs a test for non-zero: each later position must be greater than the one
       before, so a mode that never came, giving 0, fails the chain. */
    CcmdCheck(CcmdSeen(CAD_CCMD_START) && CcmdSeen(CAD_CCMD_START) < CcmdSeen(CAD_CCMD_LBDOWN) &&
                  CcmdSeen(CAD_CCMD_LBDOWN) < CcmdSeen(CAD_CCMD_MOUSEMOVE) &&
                  CcmdSeen(CAD_CCMD_MOUSEMOVE) < CcmdSeen(CAD_CCMD_FINISH),
              "start, click, move and finish in order");
    /* A tolerance of one drawing unit around (20, 30) absorbs the rounding to whole pixels. */
    CcmdCheck(ccmdClickX > 19.0 && ccmdClickX < 21.0 && ccmdClickY > 29.0 && ccmdClickY < 31.0,
              "the click at its drawing point");
    CcmdCheck(ccmdLinesDrawn > 0, "the rubber band drawn with the paint interface");

    /* Emptying the log first puts the event sent by the deletion at index 0. The custom-command
       procedure stays set until after the deletion, or DESTROY would not be logged. */
    ccmdModeCount = 0;
    CcmdCheck(zvDeleteWindow(ccmdWindow) == 1, "the host command's window is deleted");
    CcmdCheck(ccmdModeCount == 1 && ccmdModes[0] == CAD_CCMD_DESTROY, "the command told its end");
    /* The identifier was 30500 while the command lived; reading 0 shows that the handle no longer
       leads to it. */
    CcmdCheck(zvPropGetInt(ccmdCommand, CAD_PROP_CMD_ID) == 0, "its handle is gone");
    zvEventSetProc(CAD_EVENT_CCMD, 0, 0, 0);
    DestroyWindow(parent);
    return ccmdFailures;
}
