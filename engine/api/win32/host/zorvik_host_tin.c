/* The terrain exports as a plain C host calls them: a file loaded twice doubles the model, the
   window-taking exports set error code 1 without a window, the boundary's ends, crossings out of
   range and handles gone stale after zvTIN_Clear. */
#include "include/zorvik.h"

#include <stdio.h>
#include <wchar.h>
#include <windows.h>

static int tinFailures = 0;

static void TinCheck(int ok, const char* what)
{
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++tinFailures;
    }
}

static int TinPoints(void)
{
    int n = 0;
    ZVHANDLE p;
    for (p = zvTIN_GetFirstPoint(); p; p = zvTIN_GetNextPoint(p))
        ++n;
    return n;
}

static void TinGrid(int n)
{
    int i, j;
    for (j = 0; j < n; ++j)
        for (i = 0; i < n; ++i)
            zvTIN_AddPoint(i, j, (i * 7 + j * 3) % 5);
}

int HostTinChecks(void)
{
    static const ZVCHAR dialog[] = {'<', 'D', 'i', 'a', 'l', 'o', 'g', '>', 0};
    wchar_t path[MAX_PATH];
    ZVHANDLE first, last;
    double x = 1, y = 1, z = 1;
    int n, ring;

    GetTempPathW(MAX_PATH, path);
    wcscat(path, L"zorvik_host.tin");
    zvTIN_Clear();
    TinGrid(10);
    TinCheck(zvTIN_BndAuto(1.5, 0) == 1 && zvGetErrorCode() == 1, "the boundary without a window: error code 1");
    TinCheck(zvTIN_Triangulate() == 1, "the grid triangulates");
    TinCheck(zvTIN_FileSave((const ZVCHAR*)path, 0) == 1, "the model is saved");
    zvTIN_Clear();
    TinCheck(zvTIN_FileLoad((const ZVCHAR*)path, 0) == 1 && zvTIN_FileLoad((const ZVCHAR*)path, 0) == 1,
             "the file loads twice");
    TinCheck(TinPoints() == 200, "a file loaded twice doubles the points");
    TinCheck(zvTIN_FileLoad(dialog, 0) == 0 && zvGetErrorCode() == 1, "\"<Dialog>\" with window 0 gives 0, error 1");

    /* The boundary's ends: -1 is the last point, the count is past the end. */
    for (ring = 0; zvTIN_BndGetPoint(ring); ++ring) {
    }
    last = zvTIN_BndGetPoint(-1);
    TinCheck(ring >= 3 && last != 0 && last == zvTIN_BndGetPoint(ring - 1), "boundary point -1 is the last");
    TinCheck(zvTIN_BndGetPoint(ring) == 0, "boundary point at the count is none");

    /* Crossings out of range write zeros. */
    n = zvTIN_InterLine(-1.0, 4.5, 20.0, 4.5);
    TinCheck(n > 0, "the line crosses the triangles");
    TinCheck(zvTIN_InterGetPoint(n, &x, &y, &z) == 0 && x == 0 && y == 0 && z == 0, "a crossing past the count");
    TinCheck(zvTIN_InterGetPoint(-1, &x, &y, &z) == 0, "a negative crossing index");

    /* Handles gone stale after a clear. */
    first = zvTIN_GetFirstPoint();
    zvTIN_Clear();
    TinCheck(zvTIN_GetFirstPoint() == 0, "the model is empty");
    TinCheck(zvTIN_DelPoint(first) == 0 && zvTIN_GetNextPoint(first) == 0, "a stale point handle fails");
    TinCheck(zvTIN_BndAddPoint(first) == 0, "a stale point is no boundary point");
    zvTIN_BndClear();
    DeleteFileW(path);
    return tinFailures;
}
