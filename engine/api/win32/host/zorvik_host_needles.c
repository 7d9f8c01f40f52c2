/* The needle machine as a host in C drives it: a plan defined, coloured, defined again as a
   two-needle machine and loaded from a definition file, and a window's emulator started, stopped and asked for its parameters; bad handles and modes refused. */
#include "include/zorvik.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

/* The drawing's model space (a drawing property). */
#define NDL_DRW_BLOCK_MODEL 3151

/* Checks the needle plan of a drawing and the emulator that runs in a window showing it.
   HostNeedleChecks makes one drawing, and Plans then Emulator work on it in that order, because
   the emulator checks count on a plan being left behind by Plans. Refusals matter as much as
   successes here: wrong handles must give 0 and also set the error code. Failures add up in a
   counter that is never set back. */
static int needleFailures = 0;

static void NeedleCheck(int ok, const char* what)
{
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++needleFailures;
    }
}

static const ZVCHAR* Wide(const wchar_t* text)
{
    return (const ZVCHAR*)text;
}

static void Plans(ZVHANDLE hDrw, ZVHANDLE hModel)
{
    wchar_t folder[MAX_PATH];
    wchar_t file[MAX_PATH];
    FILE* out = 0;

    NeedleCheck(zvDrwNdlDefine(hDrw, 2, 3, 1, 2, 10.0, 5.0) == 1, "two bars of three needles defined");
    /* Bars and needles count from 0, so with three needles to a bar the last is number 2 and
       number 3 is refused. The colour holds red in its low byte: 0x0000FF is red. */
    NeedleCheck(zvDrwNdlSetColor(hDrw, 1, 2, 0x0000FF) == 1, "the master coloured red");
    NeedleCheck(zvDrwNdlSetColor(hDrw, 1, 3, 0x0000FF) == 0, "no fourth needle to colour");
    NeedleCheck(zvDrwNdlDefine(hDrw, 11, 3, 0, 0, 1.0, 1.0) == 0, "eleven bars refused");
    NeedleCheck(zvDrwNdlDefine(hDrw, 1, 101, 0, 0, 1.0, 1.0) == 0, "101 needles refused");
    NeedleCheck(zvDrwNdlDefine2M(hDrw, 30.0, 0.0, 0x00FF00) == 1, "a two-needle machine");
    NeedleCheck(zvDrwNdlLoad(hDrw, Wide(L"")) == 0, "an empty name loads nothing");

    GetTempPathW(MAX_PATH, folder);
    /* The process number in the name keeps two runs at the same time from writing one file. */
    swprintf(file, MAX_PATH, L"%lsneedles_%lu.nmd", folder, (unsigned long)GetCurrentProcessId());
    /* Binary mode writes the text's \r\n as it stands; text mode would turn each into \r\r\n. */
    out = _wfopen(file, L"wb");
    NeedleCheck(out != 0, "a definition file written");
    if (out) {
        fputs("<needle plan>\r\nCOMMENT host\r\nBAR 0\r\nN1 0 red MASTER\r\nN2 10 blue MIRROR\r\n", out);
        fclose(out);
        NeedleCheck(zvDrwNdlLoad(hDrw, Wide(file)) == 1, "the definition file loaded");
        DeleteFileW(file);
    }

    /* The error code is read straight after the refused call, and only if that call gave 0, so no
       later call can change it first. */
    NeedleCheck(zvDrwNdlDefine(0, 2, 3, 0, 0, 1.0, 1.0) == 0 && zvGetErrorCode() == CAD_ERR_OBJTYPE,
                "no drawing, code 1");
    /* hModel is a live handle of another kind, so this shows that the kind is checked and not just
       zero. */
    NeedleCheck(zvDrwNdlLoad(hModel, Wide(L"x.nmd")) == 0 && zvGetErrorCode() == CAD_ERR_OBJTYPE,
                "a block is no drawing");
    NeedleCheck(zvDrwNdlDefine2M(0, 1.0, 1.0, 0) == 0 && zvDrwNdlSetColor(0, 0, 0, 0) == 0, "the others refuse it too");
}

static void Emulator(ZVHANDLE hDrw)
{
    /* The class ZorvikHostFrame must be registered before this runs, or CreateWindowW gives no
       window. */
    HWND parent = CreateWindowW(L"ZorvikHostFrame", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0,
                                GetModuleHandleW(0), 0);
    ZVHANDLE hWnd = zvCreateWindow(parent, CAD_WS_DEFAULT);
    NeedleCheck(hWnd != 0 && zvWndSetBlock(hWnd, hDrw) == 1, "a window shows the drawing");
    NeedleCheck(zvWndEmulator(hWnd, CAD_EMUL_START) == 1 && zvGetErrorCode() == 0, "the emulator starts");
    NeedleCheck(zvWndRedraw(hWnd) == 1, "a frame is painted");
    NeedleCheck(zvWndEmulator(hWnd, CAD_EMUL_START) == 1, "a second start keeps the first");
    /* The answer 1 says only that the mode was accepted, not that a dialog was shown. */
    NeedleCheck(zvWndEmulator(hWnd, CAD_EMUL_PARAMS) == 1, "no parameters while it runs");
    NeedleCheck(zvWndEmulator(hWnd, CAD_EMUL_STOP) == 1, "the emulator stops");
    NeedleCheck(zvWndEmulator(hWnd, CAD_EMUL_STOP) == 1, "a stop when stopped does nothing");
    NeedleCheck(zvWndEmulator(hWnd, CAD_EMUL_PARAMS) == 1, "no parameters dialog with a needle plan");
    NeedleCheck(zvWndEmulator(hWnd, 3) == 0 && zvGetErrorCode() == CAD_ERR_OBJTYPE, "an unknown mode, code 1");
    NeedleCheck(zvWndEmulator(hWnd, -1) == 0 && zvGetErrorCode() == CAD_ERR_OBJTYPE, "a negative mode, code 1");
    NeedleCheck(zvWndEmulator(0, CAD_EMUL_START) == 0 && zvGetErrorCode() == CAD_ERR_OBJTYPE, "no window, code 1");
    NeedleCheck(zvWndEmulator(hDrw, CAD_EMUL_STOP) == 0 && zvGetErrorCode() == CAD_ERR_OBJTYPE,
                "a drawing is no window");
    /* The engine's window goes before its parent, since DestroyWindow would take child windows
       down with it. */
    NeedleCheck(zvDeleteWindow(hWnd) == 1, "the window deleted");
    DestroyWindow(parent);
}

int HostNeedleChecks(void)
{
    const ZVHANDLE hDrw = zvCreateDrawing();
    const ZVHANDLE hModel = zvPropGetHandle(hDrw, NDL_DRW_BLOCK_MODEL);
    Plans(hDrw, hModel);
    Emulator(hDrw);
    zvDeleteDrawing(hDrw);
    return needleFailures;
}
