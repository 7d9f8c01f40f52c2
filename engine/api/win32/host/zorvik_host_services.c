/* The small services as a host in C uses them: colour texts, the palette and palette files, a
   two-line fillet, the progress box and a status bar made on a window of the host's own, read back through the
   exports; the engine's one-value Input dialog, driven by a timer. */
#include "include/zorvik.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

/* Runs the engine's small services one after another from HostServicesChecks and counts what
   fails. Colours and Fillet need no window; the progress box, status bar and Input dialog are
   given the host window made here. DriveValue sets up valueDrive, starts a timer and opens the
   dialog, which holds the call until it is closed. Meanwhile ValueTick finds the dialog, records
   it and presses a button, and InputDialog judges the record afterwards. */
static int servicesFailures = 0;

static void ServicesCheck(int ok, const char* what)
{
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++servicesFailures;
    }
}

static const ZVCHAR* Wide(const wchar_t* text)
{
    /* Only the pointer's type changes. Nothing is copied, so the text must outlive the call it is
       passed to. */
    return (const ZVCHAR*)text;
}

static void Colours(void)
{
    /* Starting at -1 keeps a value that was never written from passing for a 0, such as the index
       expected of an RGB text. */
    int32_t kind = -1, index = -1, r = -1, g = -1, b = -1;
    ServicesCheck(zvColorIsRGB(Wide(L"255,0,0")) == 1 && zvColorGetRed(Wide(L"255,0,0")) == 255, "red of an RGB text");
    ServicesCheck(zvColorGetRed(Wide(L"red")) == 0 && zvColorGetIndex(Wide(L"red")) == 1, "red by name is index 1");
    ServicesCheck(zvColorGetIndex(Wide(L"ByLayer")) == 256, "by layer is 256");
    ServicesCheck(zvColorGetIndex(Wide(L"no colour")) == 7, "an unparsable text is the foreground");
    ServicesCheck(zvColorToVal(Wide(L"10,20,30"), &kind, &index, &r, &g, &b) == 1 && kind == 1 && index == 0 &&
                      r == 10 && g == 20 && b == 30,
                  "an RGB text's value");
    ServicesCheck(zvColorSetPalette(7, 1, 2, 3) == 0 && zvColorSetPalette(0, 1, 2, 3) == 0,
                  "entries 0 and 7 stay");
    ServicesCheck(zvColorSetPalette(200, 1, 2, 3) == 1 && zvColorGetPalette(200, &r, &g, &b) == 1 && r == 1 &&
                      g == 2 && b == 3,
                  "a palette entry set and read");
    {
        /* The folder may take up to MAX_PATH, and the 32 more hold the file name's 19 characters
           and the ending zero. */
        wchar_t path[MAX_PATH + 32];
        GetTempPathW(MAX_PATH, path);
        lstrcatW(path, L"zv_host_palette.zvp");
        ServicesCheck(zvColorSetPalette(200, 9, 8, 7) == 1 && zvColorSavePalette(Wide(path), 0) == 1, "palette saved");
        /* The built-in palette is loaded between saving and loading. Otherwise entry 200 would
           still hold 9, 8, 7 and a load that did nothing would pass. */
        ServicesCheck(zvColorLoadPalette(Wide(L"<default>"), 0) == 1 && zvColorGetPalette(200, &r, &g, &b) == 1 &&
                          !(r == 9 && g == 8 && b == 7),
                      "the built-in palette back");
        ServicesCheck(zvColorLoadPalette(Wide(path), 0) == 1 && zvColorGetPalette(200, &r, &g, &b) == 1 && r == 9 &&
                          g == 8 && b == 7,
                      "the saved palette loaded");
        DeleteFileW(path);
        /* The palette calls take no handle, so the change would outlast this function; the
           built-in palette is put back for whatever runs next. */
        zvColorLoadPalette(Wide(L"<default>"), 0);
    }
}

static void Fillet(void)
{
    double x = 0, y = 0;
    ServicesCheck(zvFilletSetLines(10, 0, 0, 0, 0, 0, 0, 10) == 1, "perpendicular lines meet");
    ServicesCheck(zvFillet(1, 0, 0) == 1, "fillet of radius 1");
    /* The lines run along the axes and meet at (0, 0) at a right angle. A radius of 1 touches them
       at 1 / tan 45° = 1 from the corner, that is at (1, 0) and (0, 1). Measuring the distance
       leaves open which of the two is point 1. */
    ServicesCheck(zvFilletGetPoint(1, &x, &y) == 1 && fabs(hypot(x, y) - 1) < 1e-9, "tangent point 1 from the corner");
    /* The points of the fillet before must not survive a refused one. */
    ServicesCheck(zvFillet(0, 0, 0) == 0 && zvFilletGetPoint(1, &x, &y) == 0, "nothing to fillet by: no points");
    ServicesCheck(zvFilletSetLines(0, 0, 10, 0, 0, 1, 10, 1) == 0, "parallel lines do not meet");
}

static void ProgressAndStatusBar(HWND host)
{
    ZVHANDLE bar;
    const ZVCHAR tahoma[] = {'T', 'a', 'h', 'o', 'm', 'a', 0};
    const ZVCHAR* face;
    ServicesCheck(zvProgressCreate((uintptr_t)host, 300, 100, Wide(L"#APP_NONAME")) == 1, "progress box opened");
    ServicesCheck(zvProgressCreate((uintptr_t)host, 300, 100, Wide(L"again")) == 0, "one progress box only");
    /* With bounds 0 and 10 the last position allowed is below 10. */
    ServicesCheck(zvProgressStart(0, 10) == 1 && zvProgressSetPos(10) == 0, "the upper bound is outside");
    ServicesCheck(zvProgressDelete() == 1 && zvProgressDelete() == 0, "progress box closed once");

    bar = zvCreateStatbar((uintptr_t)host);
    ServicesCheck(bar != 0, "status bar made");
    ServicesCheck(zvStatbarResize(bar, 0, 0, 300, 22) == 1 && zvPropGetInt(bar, CAD_PROP_SBAR_H) == 22,
                  "status bar height");
    ServicesCheck(zvStatbarCell(bar, 1, 0) == 1 && zvStatbarText(bar, 1, Wide(L"Ready")) == 1, "cell text");
    ServicesCheck(zvStatbarText(bar, 2, Wide(L"none")) == 0, "no such cell");
    ServicesCheck(zvPropPutStr(bar, CAD_PROP_SBAR_FONTNAME, tahoma) == 1, "status bar font put");
    face = zvPropGetStr(bar, CAD_PROP_SBAR_FONTNAME);
    /* "Tahoma" has six letters, so the zero at place 6 shows that the name was neither cut nor
       lengthened. */
    ServicesCheck(face && face[0] == 'T' && face[6] == 0, "status bar font read");
    ServicesCheck(zvDeleteStatbar(bar) == 1 && zvDeleteStatbar(bar) == 0, "status bar deleted once");
}

/* What the timer saw of the Input dialog, and what it does: type a text and press a button. */
static struct {
    HWND dialog;
    RECT placed;
    wchar_t shown[64];
    const wchar_t* typed;
    WPARAM button;
    int ticks;
} valueDrive;

static BOOL CALLBACK FindValueDialog(HWND window, LPARAM found)
{
    /* Zeroed so that a failed GetClassNameW compares as an empty name. */
    wchar_t className[16] = {0};
    GetClassNameW(window, className, 16);
    /* #32770 is the system's class for every dialog, message boxes included, so the edit control
       102 is asked for as well. */
    if (lstrcmpW(className, L"#32770") == 0 && GetDlgItem(window, 102)) {
        *(HWND*)found = window;
        return FALSE;
    }
    return TRUE;
}

static void CALLBACK ValueTick(HWND unused, UINT message, UINT_PTR timer, DWORD time)
{
    HWND dialog = 0;
    (void)unused;
    (void)message;
    (void)time;
    EnumThreadWindows(GetCurrentThreadId(), FindValueDialog, (LPARAM)&dialog);
    /* Should the dialog never show, Cancel ends any dialog of the thread. */
    if (++valueDrive.ticks > 200) {
        /* 200 ticks of 30 ms are about six seconds. */
        KillTimer(0, timer);
        if (dialog)
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    /* The timer runs on until the dialog is visible, so that its position is read when it has been
       placed. */
    if (!dialog || !IsWindowVisible(dialog))
        return;
    /* Stopped before the dialog is touched, so that no later tick types or presses again. */
    KillTimer(0, timer);
    valueDrive.dialog = dialog;
    GetWindowRect(dialog, &valueDrive.placed);
    /* Read before the next line overwrites it; this is how the text remembered from the former
       dialog is seen. */
    GetDlgItemTextW(dialog, 102, valueDrive.shown, 64);
    SetDlgItemTextW(dialog, 102, valueDrive.typed);
    /* Posted, not sent, so that the dialog closes from its own message loop after this callback
       has returned. */
    PostMessageW(dialog, WM_COMMAND, valueDrive.button, 0);
}

static int32_t DriveValue(HWND owner, int32_t x, int32_t y, const wchar_t* typed, WPARAM button)
{
    /* Clears the former run's record and ticks, which would otherwise shorten the wait. */
    memset(&valueDrive, 0, sizeof(valueDrive));
    valueDrive.typed = typed;
    valueDrive.button = button;
    /* With no window the system chooses the timer's number. It is not kept here because ValueTick
       receives it and stops the timer itself. */
    SetTimer(0, 0, 30, ValueTick);
    return zvDgGetValue((uintptr_t)owner, x, y, Wide(L"Offset"), Wide(L"Distance:"));
}

static void InputDialog(HWND host)
{
    RECT over;
    POINT corner = {10, 10};
    int middle;
    ServicesCheck(DriveValue(host, -1, -1, L"42.5", IDOK) == 1, "the Input dialog confirmed gives 1");
    ServicesCheck(lstrcmpW((const wchar_t*)zvPropGetStr(0, CAD_PROP_G_STR), L"42.5") == 0,
                  "the typed text in the result buffer");
    GetWindowRect(host, &over);
    middle = (over.left + over.right) / 2 - (valueDrive.placed.left + valueDrive.placed.right) / 2;
    /* Halving whole numbers drops a half, so one pixel either way is allowed. An owner from 0 to
       400 has its middle at 200; a dialog from 74 to 325 gives 399 / 2 = 199, a difference of 1. */
    ServicesCheck(middle >= -1 && middle <= 1, "centred across the owner for (-1, -1)");
    middle = (over.top + over.bottom) / 2 - (valueDrive.placed.top + valueDrive.placed.bottom) / 2;
    ServicesCheck(middle >= -1 && middle <= 1, "centred down the owner for (-1, -1)");
    ServicesCheck(DriveValue(host, 10, 10, L"7", IDCANCEL) == 0, "the Input dialog cancelled gives 0");
    ServicesCheck(lstrcmpW(valueDrive.shown, L"42.5") == 0, "the text typed last is shown again");
    ClientToScreen(host, &corner);
    ServicesCheck(valueDrive.placed.left == corner.x && valueDrive.placed.top == corner.y,
                  "at (10, 10) of the owner's client area");
    /* No timer is started for this call, so nothing would close a dialog if one opened. */
    ServicesCheck(zvDgGetValue(0x7FFF1234, -1, -1, Wide(L"t"), Wide(L"p")) == 0, "no dialog over no window");
}

int HostServicesChecks(void)
{
    WNDCLASSW wc;
    HWND host;
    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(0);
    wc.lpszClassName = L"ZorvikHostServices";
    /* The answer is not looked at: on a repeated run the class exists already and CreateWindowW
       still finds it. */
    RegisterClassW(&wc);
    host = CreateWindowW(L"ZorvikHostServices", L"services", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, 0, 0,
                         GetModuleHandleW(0), 0);
    ServicesCheck(host != 0, "services window made");
    Colours();
    Fillet();
    if (host) {
        ProgressAndStatusBar(host);
        ShowWindow(host, SW_SHOW);
        InputDialog(host);
        DestroyWindow(host);
    }
    return servicesFailures;
}
