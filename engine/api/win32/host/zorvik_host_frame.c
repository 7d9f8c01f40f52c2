/* The ready-made frame window from a plain C host: started with the interface, made in the host's
   window, a fixture drawing loaded into it, its polylines exported vertex by vertex, deleted. */
#include "include/zorvik.h"

#include <stdio.h>
#include <windows.h>

/* Takes one frame window through its life, from starting the engine to stopping it, and counts
   every expectation that does not hold. HostFrameChecks makes the calls in order, and
   WalkPolylines steps through the export that zv2_ExpStart has prepared. Both report to
   FrameCheck, which prints a failure and lets the run go on, so one run can show several. The
   counter is never set back, so a further call would answer the earlier failures too. */
static int frameFailures = 0;

static void FrameCheck(int ok, const char* what)
{
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++frameFailures;
    }
}

/* Every polyline of the walk: its vertex count as announced and its entity. Answers the number of
   polylines walked. */
static int WalkPolylines(ZVHANDLE hFrame)
{
    int plines = 0;
    int count;
    /* The count announces the vertices and also ends the loop at zero or less. The entity and
       vertices read inside belong to the polyline this call has just moved to. */
    while ((count = zv2_ExpGetPline(hFrame)) > 0) {
        double x = 0, y = 0;
        int n = 0;
        ++plines;
        FrameCheck(zv2_ExpGetEntity(hFrame) != 0, "each exported polyline names its entity");
        /* The call that ends this loop must also write x and y, or the last vertex would still
           stand in them at the check for 0, 0. */
        while (zv2_ExpGetVertex(hFrame, &x, &y))
            ++n;
        FrameCheck(n == count, "the walk gives the announced vertices");
        FrameCheck(x == 0 && y == 0, "the end of a vertex walk gives 0, 0");
    }
    FrameCheck(zv2_ExpGetEntity(hFrame) == 0, "no entity after the last polyline");
    return plines;
}

/* Answers its failures. */
int HostFrameChecks(const char* fixture)
{
    wchar_t name[MAX_PATH];
    HWND host;
    ZVHANDLE hFrame;
    int plines;

    FrameCheck(MultiByteToWideChar(CP_UTF8, 0, fixture, -1, name, MAX_PATH) > 0, "fixture name");
    FrameCheck(zv2_Initialize() == 1, "the frame interface starts the engine");
    FrameCheck(zv2_Initialize() == 0, "a second start of the frame interface is refused");

    host = CreateWindowExW(0, L"STATIC", L"frame host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL,
                           GetModuleHandleW(NULL), NULL);
    FrameCheck(host != NULL, "host window");
    hFrame = zv2_Create(host, CAD_WS2_DEFAULT);
    FrameCheck(hFrame != 0, "a frame is made");
    FrameCheck(zv2_Position(hFrame, 0, 0, 780, 560) == 1, "the frame is laid out");
    FrameCheck(zv2_GetWnd(hFrame) != 0 && zv2_GetDrw(hFrame) != 0 && zv2_GetBlock(hFrame) != 0,
               "the frame's drawing window, drawing and block");
    FrameCheck(zv2_FileLoad(hFrame, name) == 1, "the fixture drawing loads into the frame");

    FrameCheck(zv2_ExpStart(hFrame, CAD_DRWEXP_PLINES) == 0, "mode 0 exports nothing");
    /* The number collected is kept so that WalkPolylines can be held against it. */
    plines = zv2_ExpStart(hFrame, 1);
    FrameCheck(plines > 0, "the fixture's polylines are collected");
    FrameCheck(WalkPolylines(hFrame) == plines, "the walk steps through every polyline");
    FrameCheck(zv2_ExpGetPoint(hFrame) == 0, "zv2_ExpGetPoint does nothing");
    FrameCheck(zv2_CbCopy2(hFrame, 987654, 0) == 0, "no clipping rectangle of that number: nothing copied");

    FrameCheck(zv2_OnClose(hFrame) == 1, "an unmodified frame may close");
    FrameCheck(zv2_Delete(hFrame) == 1, "the frame is deleted");
    /* The old handle value is passed again on purpose: the calls must answer 0 for it. */
    FrameCheck(zv2_Delete(hFrame) == 0, "a deleted frame is refused");
    FrameCheck(zv2_GetWnd(hFrame) == 0, "a deleted frame has no window");
    DestroyWindow(host);

    FrameCheck(zv2_Uninitialize() == 1, "the frame interface stops the engine");
    FrameCheck(zv2_Uninitialize() == 0, "a second stop is refused");
    return frameFailures;
}
