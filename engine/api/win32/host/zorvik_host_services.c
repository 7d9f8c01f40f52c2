/* The small services as a host in C uses them: colour texts and the palette, a two-line fillet,
   the progress box and a status bar made on a window of the host's own, read back through the
   exports. */
#include "include/zorvik.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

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
    return (const ZVCHAR*)text;
}

static void Colours(void)
{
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
}

static void Fillet(void)
{
    double x = 0, y = 0;
    ServicesCheck(zvFilletSetLines(10, 0, 0, 0, 0, 0, 0, 10) == 1, "perpendicular lines meet");
    ServicesCheck(zvFillet(1, 0, 0) == 1, "fillet of radius 1");
    ServicesCheck(zvFilletGetPoint(1, &x, &y) == 1 && fabs(hypot(x, y) - 1) < 1e-9, "tangent point 1 from the corner");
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
    ServicesCheck(face && face[0] == 'T' && face[6] == 0, "status bar font read");
    ServicesCheck(zvDeleteStatbar(bar) == 1 && zvDeleteStatbar(bar) == 0, "status bar deleted once");
}

int HostServicesChecks(void)
{
    WNDCLASSW wc;
    HWND host;
    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(0);
    wc.lpszClassName = L"ZorvikHostServices";
    RegisterClassW(&wc);
    host = CreateWindowW(L"ZorvikHostServices", L"services", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, 0, 0,
                         GetModuleHandleW(0), 0);
    ServicesCheck(host != 0, "services window made");
    Colours();
    Fillet();
    if (host) {
        ProgressAndStatusBar(host);
        DestroyWindow(host);
    }
    return servicesFailures;
}
