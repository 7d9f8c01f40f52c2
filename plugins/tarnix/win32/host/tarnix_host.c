/* A plain C host of the engine that opens SVG files through the plug-in: run in a scratch engine
   folder holding Zorvik.dll and Plugin_Tarnix.dll. Arguments: the SVG fixture, a broken SVG file
   and the picture to write of a drawing window showing the fixture. */
#include "include/zorvik_plug.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

/* Runs the engine and the SVG plug-in from end to end as a console program. main starts the
   engine, hands a broken file straight to the plug-in's import, loads the fixture through the
   engine and checks the entities, then shows it in a window and saves the window's pixels. Results
   go through Check, which prints a line and adds a failure to this counter without stopping the
   run. The counter decides the closing message and the exit code. */
static int failures = 0;

static void Check(int ok, const char* what)
{
    printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok)
        ++failures;
}

/* Walks the block until the engine hands back 0, so a block without entities counts as 0. */
static int Count(ZVHANDLE hBlock)
{
    int n = 0;
    ZVHANDLE e;
    for (e = zvBlockGetFirstEnt(hBlock); e; e = zvBlockGetNextEnt(hBlock, e))
        ++n;
    return n;
}

/* Both differences must lie under the tolerance, so the order of a and b does not matter; a NaN
   fails the comparisons and counts as not near. */
static int Near(double a, double b)
{
    return a - b < 1e-9 && b - a < 1e-9;
}

/* The window's client area as a 24-bit BMP file. */
static int SavePicture(HWND window, const char* path)
{
    RECT r;
    HDC screen, memory;
    HBITMAP bitmap;
    BITMAPINFOHEADER info;
    BITMAPFILEHEADER head;
    unsigned char* bits;
    int width, height, stride, ok = 0;
    FILE* file;
    GetClientRect(window, &r);
    width = r.right;
    height = r.bottom;
    /* BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, and (15 + 3) & ~3
       gives 16. */
    stride = (width * 3 + 3) & ~3;
    screen = GetDC(window);
    memory = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, width, height);
    SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    memset(&info, 0, sizeof info);
    info.biSize = sizeof info;
    info.biWidth = width;
    /* A positive height means rows stored bottom up, both in what GetDIBits delivers and in the
       file. */
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    bits = (unsigned char*)malloc((size_t)stride * (size_t)height);
    /* GetDIBits returns the number of rows copied, so a failed allocation or a short copy leaves
       ok at 0 and no file is made. */
    if (bits && GetDIBits(memory, bitmap, 0, (UINT)height, bits, (BITMAPINFO*)&info, DIB_RGB_COLORS) == height) {
        memset(&head, 0, sizeof head);
        head.bfType = 0x4D42;
        head.bfOffBits = sizeof head + sizeof info;
        /* The two headers take 14 + 40 = 54 bytes; a picture of 2 by 2 pixels has a stride of 8,
           so its file size is 54 + 16 = 70. */
        head.bfSize = head.bfOffBits + (DWORD)stride * (DWORD)height;
        file = fopen(path, "wb");
        if (file) {
            ok = fwrite(&head, sizeof head, 1, file) == 1 && fwrite(&info, sizeof info, 1, file) == 1 &&
                 fwrite(bits, (size_t)stride * (size_t)height, 1, file) == 1;
            /* fclose stands first so that the file is closed even after a failed write; its own
               failure, such as buffered bytes that did not reach the file, also makes the result
               0. */
            ok = fclose(file) == 0 && ok;
        }
    }
    free(bits);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return ok;
}

/* Each round handles the messages waiting for this thread and then sleeps 20 ms, so 25 rounds give
   the windows about half a second to paint. */
static void Pump(int rounds)
{
    MSG msg;
    int i;
    for (i = 0; i < rounds; ++i) {
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(20);
    }
}

/* Returns 2 when arguments are missing, 1 when a check failed and 0 otherwise. A failed check does
   not end the run, so later ones may fail as a consequence of the first. */
int main(int argc, char** argv)
{
    wchar_t fixture[MAX_PATH], broken[MAX_PATH];
    ZVHANDLE hDrw, hBlock, e, hWnd, hShown;
    HWND host;
    const ZVCHAR* name;
    if (argc < 4) {
        printf("usage: tarnix_host fixture.svg broken.svg picture.bmp\n");
        return 2;
    }
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, fixture, MAX_PATH);
    MultiByteToWideChar(CP_UTF8, 0, argv[2], -1, broken, MAX_PATH);

    Check(zvInitialize() == 1, "the engine starts in the scratch folder");
    Check(GetModuleHandleW(L"Plugin_Tarnix.dll") != NULL, "the engine loaded the SVG plug-in beside it");

    hDrw = zvCreateDrawing();
    hBlock = zvDrwGetFirstObject(hDrw, CAD_OBJ_BLOCK);
    Check(zvBlockAddLine(hBlock, 1, 2, 3, 4) != 0, "a drawing with one line of its own");
    /* zvDrwLoad reports a refused file in a message box, which no test may wait on: the plug-in's
       own import is asked directly, as the engine asks it. */
    {
        HMODULE plugin = GetModuleHandleW(L"Plugin_Tarnix.dll");
        /* Without the plug-in the pointer stays null: the calls through it are skipped, but the
           check below still counts the failure. */
        ZvPlug_ImportFn import = plugin ? (ZvPlug_ImportFn)(void (*)(void))GetProcAddress(plugin, "ZvPlug_Import") : NULL;
        char error[ZV_PLUG_ERRTEXT_SIZE] = {0};
        Check(import != NULL, "the plug-in's import is exported undecorated");
        if (import) {
            Check(import(0, hDrw, (const ZVCHAR*)broken, NULL, error) == 0 && error[0] != 0,
                  "a broken SVG file is refused with a reason");
            hBlock = zvDrwGetFirstObject(hDrw, CAD_OBJ_BLOCK);
            /* A count of 1 shows both that the line survived and that no half-read entities were
               added. */
            Check(Count(hBlock) == 1, "the refused file keeps the drawing's line");
        }
    }

    Check(zvDrwLoad(hDrw, fixture, 0) > 0, "the SVG fixture opens as a drawing");
    hBlock = zvDrwGetFirstObject(hDrw, CAD_OBJ_BLOCK);
    /* The line added earlier must be gone as well: with it the count would be 7. */
    Check(Count(hBlock) == 6, "its six elements became six entities");
    e = zvBlockGetFirstEnt(hBlock);
    Check(zvPropGetInt(e, 5030) == CAD_ENT_RECT, "first a rectangle");
    e = zvBlockGetNextEnt(hBlock, e);
    /* SVG's y axis points down and the drawing's points up, so y changes its sign while x stays. */
    Check(zvPropGetInt(e, 5030) == CAD_ENT_LINE && Near(zvPropGetFloat(e, 5131), 10) && Near(zvPropGetFloat(e, 5132), -20) &&
              Near(zvPropGetFloat(e, 5134), 30) && Near(zvPropGetFloat(e, 5135), -40),
          "the line from (10, 20) to (30, 40) ends flipped at (10, -20) and (30, -40)");
    e = zvBlockGetNextEnt(hBlock, e);
    Check(zvPropGetInt(e, 5030) == CAD_ENT_CIRCLE && Near(zvPropGetFloat(e, 5204), 12), "a circle of radius 12");
    e = zvBlockGetLastEnt(hBlock);
    Check(zvPropGetInt(e, 5030) == CAD_ENT_SHAPE, "the path became a shape");
    name = zvPropGetStr(hDrw, 3002);
    Check(name && wcsstr((const wchar_t*)name, L"fixture.svg") != NULL, "the drawing bears the SVG file's name");

    /* A drawing window showing the fixture, kept as a picture. */
    host = CreateWindowExW(0, L"STATIC", L"Tarnix import", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                           640, 480, NULL, NULL, GetModuleHandleW(NULL), NULL);
    hWnd = zvCreateWindow(host, 0);
    Check(hWnd != 0, "a drawing window");
    zvWndResize(hWnd, 0, 0, 620, 440);
    hShown = zvCreateDrawing();
    Check(zvDrwLoad(hShown, fixture, hWnd) > 0, "the fixture opens in the window");
    zvWndZoomRect(hWnd, 0, 0, 0, 0);
    zvWndRedraw(hWnd);
    /* The picture is copied from the window as it stands on the screen, so the paint messages have
       to be handled first. */
    Pump(25);
    Check(SavePicture(host, argv[3]), "the window's picture is kept");
    zvDeleteWindow(hWnd);
    DestroyWindow(host);
    zvDeleteDrawing(hShown);
    zvDeleteDrawing(hDrw);
    zvUninitialize(0);
    printf("%s\n", failures ? "tarnix host checks failed" : "tarnix host checks passed");
    return failures ? 1 : 0;
}
