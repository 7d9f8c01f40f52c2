/* The property window from a plain C host: made beside a drawing window and linked to it, then
   one line, two lines, and a line and a circle selected; its type list (control 701) and its rows
   (the row area's text, control 707) read back as a user sees them. */
#include "include/zorvik.h"

#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

/* Follows a property window through linking, selection changes, hiding and deletion, judging it by
   what its controls show. HostPropsChecks draws the entities, SelectOnly changes the selection and
   refreshes the window, and TypeItems and Rows then read the controls into one shared text buffer.
   Each read overwrites the one before, so a text has to be compared before the next is fetched.
   The selection must be refreshed before reading, or the controls could still show the former one. */
#define PROPS_TYPE_LIST 701
#define PROPS_ROW_AREA 707

static int propsFailures = 0;

static void PropsCheck(int ok, const char* what)
{
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++propsFailures;
    }
}

static HWND Frame(HWND parent)
{
    /* Only direct children of the parent are searched and the first match is taken. A NULL parent
       would make the search start from the desktop, so the parent must exist. */
    return FindWindowExW(parent, NULL, L"ZvPropWnd", NULL);
}

/* The type list's items, each ended by '|'. */
static void TypeItems(HWND frame, wchar_t* out, int room)
{
    HWND combo = GetDlgItem(frame, PROPS_TYPE_LIST);
    LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    LRESULT i;
    out[0] = 0;
    for (i = 0; i < count; ++i) {
        wchar_t item[128];
        /* The length comes without the ending zero. Items of 120 characters or more are passed
           over, so that what is copied fits the 128 of item. */
        if (SendMessageW(combo, CB_GETLBTEXTLEN, (WPARAM)i, 0) >= 120)
            continue;
        SendMessageW(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)item);
        /* The 2 stands for the '|' and the ending zero. "Line (2)" has 8 characters, so in an
           empty buffer it needs 8 + 2 = 10, and room must be greater than that. An item that does
           not fit is left out whole, never cut. */
        if ((int)(wcslen(out) + wcslen(item) + 2) < room) {
            wcscat(out, item);
            wcscat(out, L"|");
        }
    }
}

static void Rows(HWND frame, wchar_t* out, int room)
{
    /* Emptied first, so that a missing control leaves an empty text and not the one read before. */
    out[0] = 0;
    SendMessageW(GetDlgItem(frame, PROPS_ROW_AREA), WM_GETTEXT, (WPARAM)room, (LPARAM)out);
}

static void SelectOnly(ZVHANDLE hBlock, ZVHANDLE hProps, const ZVHANDLE* ents, int n)
{
    int i;
    /* Without this the entities of the former call would stay selected and be counted with the new
       ones. */
    zvBlockUnselect(hBlock);
    for (i = 0; i < n; ++i)
        zvBlockSelectEnt(hBlock, ents[i], 1);
    PropsCheck(zvPropsUpdate(hProps, 1) == 1, "the property window updates");
}

#define PROPS_DRW_BLOCK_MODEL 3151

/* Answers its failures; works on a drawing of its own. */
int HostPropsChecks(void)
{
    const ZVHANDLE hDrw = zvCreateDrawing();
    const ZVHANDLE hBlock = zvPropGetHandle(hDrw, PROPS_DRW_BLOCK_MODEL);
    /* Static because 16384 wide characters take 32 KB, which is much for the stack. */
    static wchar_t text[16384];
    HWND parent;
    HWND frame;
    ZVHANDLE hWnd;
    ZVHANDLE hProps;
    ZVHANDLE ents[3];

    PropsCheck(hDrw != 0 && hBlock != 0, "a drawing for the property window");
    parent = CreateWindowW(L"ZorvikHostFrame", L"host with properties", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700,
                           520, 0, 0, GetModuleHandleW(0), 0);
    PropsCheck(parent != 0, "the host's window for the property window");
    hWnd = zvCreateWindow(parent, CAD_WS_DEFAULT);
    PropsCheck(hWnd != 0 && zvWndSetBlock(hWnd, hDrw) == 1, "a drawing window beside it");
    zvWndResize(hWnd, 0, 0, 420, 480);

    PropsCheck(zvCreateProps(NULL) == 0, "no property window without a parent");
    hProps = zvCreateProps(parent);
    PropsCheck(hProps != 0, "a property window is made");
    frame = Frame(parent);
    PropsCheck(frame != NULL, "its frame is a child of the host's window");
    PropsCheck(zvPropsResize(hProps, 430, 0, 250, 480) == 1, "it is placed");
    PropsCheck(zvPropGetBool(hProps, CAD_PROP_PROPWND_ENABLE) == 1, "made enabled");
    PropsCheck(zvPropGetFloat(hProps, CAD_PROP_PROPWND_DIVCOEF) == 0.5, "the divider at the middle");
    PropsCheck(zvPropPutFloat(hProps, CAD_PROP_PROPWND_DIVCOEF, 0.8) == 0, "a divider of 0.8 refused");
    /* 0.4 has no exact binary form, so this equality holds only if the very same double comes
       back. The refused 0.8 before it must not have been kept either. */
    PropsCheck(zvPropPutFloat(hProps, CAD_PROP_PROPWND_DIVCOEF, 0.4) == 1 &&
                   zvPropGetFloat(hProps, CAD_PROP_PROPWND_DIVCOEF) == 0.4,
               "a divider of 0.4 taken");
    PropsCheck(zvWndSetProps(hWnd, hProps) == 1, "linked to the drawing window");
    PropsCheck(zvWndSetProps(hWnd, hDrw) == 0, "a drawing is no property window");

    TypeItems(frame, text, 16384);
    PropsCheck(wcscmp(text, L"No selection|") == 0, "nothing selected: No selection");
    Rows(frame, text, 16384);
    PropsCheck(wcsstr(text, L"[General]") != NULL, "nothing selected: the drawing's rows");

    /* The two lines share their start (0, 0) and differ in both coordinates of their end, 100, 0
       against 50, 80. That gives the selection of both a value that varies, while one line alone
       has none. */
    ents[0] = zvBlockAddLine(hBlock, 0, 0, 100, 0);
    ents[1] = zvBlockAddLine(hBlock, 0, 0, 50, 80);
    ents[2] = zvBlockAddCircle(hBlock, 40, 40, 20, 0);
    PropsCheck(ents[0] && ents[1] && ents[2], "two lines and a circle drawn");

    SelectOnly(hBlock, hProps, ents, 1);
    TypeItems(frame, text, 16384);
    PropsCheck(wcscmp(text, L"Line|") == 0, "one line: its type's name");
    Rows(frame, text, 16384);
    PropsCheck(wcsstr(text, L"*VARIES*") == NULL, "one line: no value varies");

    SelectOnly(hBlock, hProps, ents, 2);
    TypeItems(frame, text, 16384);
    PropsCheck(wcscmp(text, L"Line (2)|") == 0, "two lines: the type with its count");
    Rows(frame, text, 16384);
    PropsCheck(wcsstr(text, L"\t*VARIES*") != NULL, "two lines: the differing end shows *VARIES*");

    /* Starting at ents + 1 takes the second line and the circle, hence a total of 2 and one of
       each type. */
    SelectOnly(hBlock, hProps, ents + 1, 2);
    TypeItems(frame, text, 16384);
    PropsCheck(wcscmp(text, L"All (2)|Line (1)|Circle (1)|") == 0, "a line and a circle: All, then each type");

    PropsCheck(zvPropPutBool(hProps, CAD_PROP_PROPWND_ENABLE, 0) == 1 && !IsWindowVisible(frame),
               "switched off, the window hides");
    PropsCheck(zvPropPutBool(hProps, CAD_PROP_PROPWND_ENABLE, 1) == 1 && IsWindowVisible(frame),
               "switched on, it shows again");

    PropsCheck(zvWndSetProps(hWnd, 0) == 1, "unlinked");
    /* The frame's window handle was kept from the start, so IsWindow can tell that the window
       itself is gone and not just hidden. */
    PropsCheck(zvDeleteProps(hProps) == 1 && !IsWindow(frame), "deleted with its windows");
    PropsCheck(zvDeleteProps(hProps) == 0 && zvPropsUpdate(hProps, 1) == 0 && zvPropsResize(hProps, 0, 0, 9, 9) == 0,
               "a deleted property window is refused");
    PropsCheck(zvPropGetBool(hProps, CAD_PROP_PROPWND_ENABLE) == 0, "no property of a deleted property window");
    /* The drawing goes last, after the window that shows it. */
    zvDeleteWindow(hWnd);
    DestroyWindow(parent);
    PropsCheck(zvDeleteDrawing(hDrw) == 1, "the property window's drawing is deleted");
    return propsFailures;
}
