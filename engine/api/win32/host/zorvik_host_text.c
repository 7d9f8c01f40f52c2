/* TEXT as a host runs it: started through zvWndExeCommand with the engine's own Text dialog, which a
   timer fills and confirms with OK as a user would; the text is read back through the exports. */
#include "include/zorvik.h"

#include <stdio.h>
#include <wchar.h>
#include <windows.h>

/* Runs the TEXT command in a real drawing window and checks the entity it leaves in the drawing.
   HostTextChecks starts a timer and then the command; while the dialog is open, TextPressOk finds
   it through TextFindDialog, fills it in and presses OK. TextOnAddEntity counts the entities
   reported meanwhile. The timer has to be set before the command, since the dialog is answered
   while that call is still under way. */
#define HOST_TEXT_DRW_MODEL 3151
#define HOST_TEXT_ENT_TYPE 5030
#define HOST_TEXT_STR 5402
#define HOST_TEXT_X 5407
#define HOST_TEXT_Y 5408
/* The dialog's string, its insertion point and its three "Specify on-screen" boxes. */
#define HOST_TEXT_EDIT 102
#define HOST_TEXT_EDIT_X 112
#define HOST_TEXT_EDIT_Y 113
#define HOST_TEXT_PICK_POINT 122
#define HOST_TEXT_PICK_ROTATION 123
#define HOST_TEXT_PICK_HEIGHT 124

static int textFailures = 0;
static int textTicks = 0;
static int textPressed = 0;
static int textAdded = 0;

static void TextCheck(int ok, const char* what)
{
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++textFailures;
    }
}

static void ZVCALL TextOnAddEntity(ZVHANDLE hEvent)
{
    (void)hEvent;
    ++textAdded;
}

static BOOL CALLBACK TextFindDialog(HWND hwnd, LPARAM found)
{
    wchar_t name[16];
    /* The class alone fits any dialog, so the edit control must be there too, and the dialog must
       be visible already. */
    if (GetClassNameW(hwnd, name, 16) && wcscmp(name, L"#32770") == 0 && IsWindowVisible(hwnd) &&
        GetDlgItem(hwnd, HOST_TEXT_EDIT)) {
        *(HWND*)found = hwnd;
        return FALSE;
    }
    return TRUE;
}

/* The user's part: the string and the point typed, nothing left to pick, then OK. */
static void CALLBACK TextPressOk(HWND hwnd, UINT message, UINT_PTR timer, DWORD time)
{
    HWND dialog = 0;
    (void)hwnd;
    (void)message;
    (void)time;
    /* Gives up after 200 ticks of 50 ms, about ten seconds. */
    if (++textTicks > 200) {
        KillTimer(0, timer);
        return;
    }
    EnumThreadWindows(GetCurrentThreadId(), TextFindDialog, (LPARAM)&dialog);
    /* Leaving the timer running means another look 50 ms later. */
    if (!dialog)
        return;
    KillTimer(0, timer);
    SetDlgItemTextW(dialog, HOST_TEXT_EDIT, L"Host text");
    SetDlgItemTextW(dialog, HOST_TEXT_EDIT_X, L"40");
    SetDlgItemTextW(dialog, HOST_TEXT_EDIT_Y, L"25");
    /* CheckDlgButton changes the box without telling the dialog. The BN_CLICKED sent after it lets
       the dialog act on the change as it would on a click, and the other two boxes are treated
       alike. */
    CheckDlgButton(dialog, HOST_TEXT_PICK_POINT, BST_UNCHECKED);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(HOST_TEXT_PICK_POINT, BN_CLICKED), 0);
    CheckDlgButton(dialog, HOST_TEXT_PICK_HEIGHT, BST_UNCHECKED);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(HOST_TEXT_PICK_HEIGHT, BN_CLICKED), 0);
    CheckDlgButton(dialog, HOST_TEXT_PICK_ROTATION, BST_UNCHECKED);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(HOST_TEXT_PICK_ROTATION, BN_CLICKED), 0);
    textPressed = 1;
    /* Posted so that this callback ends before the dialog handles OK and closes. */
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
}

int HostTextChecks(ZVHANDLE hDrw)
{
    HWND parent;
    ZVHANDLE hWnd;
    ZVHANDLE hText;
    UINT_PTR timer;

    parent = CreateWindowW(L"ZorvikHostFrame", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0,
                           GetModuleHandleW(0), 0);
    hWnd = zvCreateWindow(parent, CAD_WS_DEFAULT);
    TextCheck(hWnd != 0 && zvWndSetBlock(hWnd, hDrw) == 1 && zvWndResize(hWnd, 0, 0, 300, 200) == 1 &&
                  zvWndZoomRect(hWnd, 0, 0, 150, 100) == 1,
              "a drawing window for TEXT");
    /* Set to 0 just before the procedure is put in, so that only entities added from here on
       count. */
    textAdded = 0;
    TextCheck(zvEventSetProc(CAD_EVENT_ADDENTITY, TextOnAddEntity, 0, 0) != 0, "add-entity procedure set for TEXT");
    timer = SetTimer(0, 0, 50, TextPressOk);
    TextCheck(timer != 0, "the timer that answers the Text dialog");
    TextCheck(zvWndExeCommand(hWnd, CAD_CMD_TEXT, 0) == 1, "TEXT ran");
    /* Needed when the command returned without the dialog being found. If TextPressOk has stopped
       the timer already, this call merely fails. */
    KillTimer(0, timer);
    TextCheck(textPressed, "the Text dialog showed and OK was pressed");
    TextCheck(textAdded == 1, "one text, reported once");
    /* The new text is looked for at the end of the model space, so nothing else may be drawn
       between the command and this line. */
    hText = zvBlockGetLastEnt(zvPropGetHandle(hDrw, HOST_TEXT_DRW_MODEL));
    TextCheck(hText != 0 && zvPropGetInt(hText, HOST_TEXT_ENT_TYPE) == CAD_ENT_TEXT, "the last entity is the text");
    TextCheck(hText != 0 && wcscmp((const wchar_t*)zvPropGetStr(hText, HOST_TEXT_STR), L"Host text") == 0,
              "with the string typed in the dialog");
    /* 40 and 25 are whole numbers that a double holds exactly, so they can be compared without a
       tolerance. */
    TextCheck(hText != 0 && zvPropGetFloat(hText, HOST_TEXT_X) == 40.0 && zvPropGetFloat(hText, HOST_TEXT_Y) == 25.0,
              "at the point typed in the dialog");
    /* Taken out again so that entities added by later checks do not reach TextOnAddEntity. */
    zvEventSetProc(CAD_EVENT_ADDENTITY, 0, 0, 0);
    TextCheck(zvDeleteWindow(hWnd) == 1, "the text window is deleted");
    DestroyWindow(parent);
    return textFailures;
}
