// The script IDE's window: lists and buttons around the source editor, forwarding to the IDE's
// project and the debugging session; a pause lets the window's messages through until the user
// goes on.
#include "app/shell/win32/ks_ide_win32.h"

#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_script_colours.h"
#include "app/shell/ks_scripter_main.h"
#include "app/shell/win32/ks_win32.h"
#include "platform/scripter/scerror.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

// Runs a script editor and debugger window built from plain Win32 controls. The static window
// procedure hands messages to Handle(), which creates the controls in WM_CREATE and routes button
// and list notices to OnCommand(). The window either edits a project's units or is bound to one
// debugger with a single source, and many methods branch on Bound(). Starting a script blocks
// inside the session call; a pause comes back through PumpWhilePaused(), whose loop delivers the
// next click, so OnCommand() can run nested inside itself. Lists are refilled whole from the
// project and the session.
void KsIdeFillList(HWND list, const std::vector<std::u16string>& lines)
{
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::u16string& l : lines)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ksW(l)));
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

namespace {


struct TKsIdeButton {
    int id;
    const wchar_t* caption;
};

// The table drives both the creation in WM_CREATE and the row in Layout(), left to right in this
// order. Nine buttons at a step of 110 from x = 6 put the last one at 886 to 990, inside the
// initial width of 1120.
constexpr TKsIdeButton kKsIdeButtons[] = {
    {kKsIdeIdOpen, L"Open Project..."}, {kKsIdeIdSave, L"Save All"},       {kKsIdeIdRun, L"Run"},           {kKsIdeIdPause, L"Pause"},
    {kKsIdeIdStepInto, L"Step Into"},  {kKsIdeIdStepOver, L"Step Over"}, {kKsIdeIdStepOut, L"Step Out"},
    {kKsIdeIdRunToCursor, L"Run to Cursor"}, {kKsIdeIdStop, L"Stop"},
};

// Empty until ksCreateIdeWindow() succeeds and again after ksDestroyIdeWindow(), so the functions
// below have to allow for null.
std::unique_ptr<TKsIdeWindow> gKsIdeWindow;

}  // namespace

void ksCreateIdeWindow(uintptr_t mainWindow)
{
    // Held locally until Create() succeeds; on failure the half-made object goes here and the
    // global stays empty, which turns the toggle into a no-op.
    auto ide = std::make_unique<TKsIdeWindow>();
    if (ide->Create(reinterpret_cast<HWND>(mainWindow), frmScripterMain().IDEDialog1.Title)) {
        ide->AddPaletteView();
        gKsIdeWindow = std::move(ide);
    }
}

bool ksQueryCloseIdeWindow()
{
    // A window already destroyed with its owner has a null handle while the object still lives;
    // there is nothing to ask about then, and the program may end.
    return !gKsIdeWindow || !gKsIdeWindow->Window() || gKsIdeWindow->QueryHide();
}

void ksDestroyIdeWindow()
{
    gKsIdeWindow.reset();
}

void ksToggleIdeWindow()
{
    if (!gKsIdeWindow)
        return;
    const HWND w = gKsIdeWindow->Window();
    ShowWindow(w, IsWindowVisible(w) ? SW_HIDE : SW_SHOW);
    // Visibility is read again after the switch, so the window comes to the foreground only when
    // it was just shown.
    if (IsWindowVisible(w))
        SetForegroundWindow(w);
}

// The order matters: the script is stopped while the window still exists, and the user data is
// cleared before DestroyWindow() so that the messages sent during destruction go to DefWindowProcW
// and not into a dying object. The font goes last because the controls use it until then.
TKsIdeWindow::~TKsIdeWindow()
{
    if (session)
        session->Stop();
    session = nullptr;
    if (window) {
        ksRemoveModelessWindow(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    if (font)
        DeleteObject(font);
}

bool TKsIdeWindow::Create(HWND owner, const std::u16string& title)
{
    // The class is registered on the first call and the result kept, so later windows share the
    // class and a failure also holds for them. A class that already exists counts as success.
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &ksGuardedProc<&TKsIdeWindow::Proc>;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = kKsIdeClassName;
        return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered)
        return false;
    // WM_CREATE is handled inside this call, so the controls exist when it returns; a -1 from
    // there makes the handle null. Without WS_VISIBLE the window starts hidden. The last argument
    // carries the object to Proc().
    window = CreateWindowExW(0, kKsIdeClassName, ksW(title), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 1120, 760,
                             owner, nullptr, GetModuleHandleW(nullptr), this);
    // Its keys go to it (the editor's Ctrl+V, Ctrl+N ...), never to the main window's shortcuts.
    if (window)
        ksAddModelessWindow(window);
    return window != nullptr;
}

LRESULT CALLBACK TKsIdeWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object is attached at WM_NCCREATE, and `window` is set here because Handle() needs it
    // for WM_CREATE, before CreateWindowExW has returned. Messages arriving earlier find no object
    // and take the default path.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TKsIdeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window = hwnd;
    }
    auto* self = reinterpret_cast<TKsIdeWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->Handle(message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT TKsIdeWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        font = ksMakeFont(L"Tahoma", 14, false);
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        for (const TKsIdeButton& b : kKsIdeButtons)
            CreateWindowExW(0, L"BUTTON", b.caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 10, 10, window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)), instance, nullptr);
        for (const int id : {kKsIdeIdUnits, kKsIdeIdStack, kKsIdeIdLocals, kKsIdeIdWatches, kKsIdeIdOutput})
            CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0,
                            10, 10, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        // Created before the loop below, which gives the font to the children existing at that
        // moment. The editor and the file controls come after it and are not reached.
        CreateWatchControls();
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (!editor.Create(window, kKsIdeIdEditor, RECT{0, 0, 10, 10}))
            return -1;
        CreateFileControls();
        editor.OnGutterClick([this](size_t line) {
            if (!EnsureSession() || (!Bound() && project.Units().empty()))
                return;
            session->ToggleBreakpoint(CurrentUnitFile(), static_cast<int>(line) + 1);
            ShowBreakpoints();
        });
        editor.OnChange([this] {
            Recolour(true);
            ShowTabs();
        });
        // The controls were made with placeholder sizes of 10 by 10; this gives them their first
        // real places.
        Layout();
        return 0;
    }
    case WM_SIZE: Layout(); return 0;
    case WM_NCDESTROY: {
        // Destroyed with its owner at the program's end: nothing is left to destroy later.
        const HWND gone = window;
        // Clearing the pointer and `window` tells the destructor and ksQueryCloseIdeWindow() that
        // the handle is gone. The local copy is still needed for the default processing.
        SetWindowLongPtrW(gone, GWLP_USERDATA, 0);
        window = nullptr;
        return DefWindowProcW(gone, message, wParam, lParam);
    }
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_NOTIFY:
        if (OnNotify(*reinterpret_cast<const NMHDR*>(lParam)))
            return 0;
        break;
    case WM_CLOSE:
        // The IDE is hidden, not destroyed; a running script is stopped.
        if (!QueryHide())
            return 0;
        // Reached only once QueryHide() has agreed; a refused close returns before this stop.
        if (session)
            session->Stop();
        ShowWindow(window, SW_HIDE);
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void TKsIdeWindow::AddPaletteView()
{
    // A second call finds the control and leaves, so there is at most one palette.
    if (GetDlgItem(window, kKsIdeIdPalette))
        return;
    // The palette by name only: the classes the script forms may use, not clicked.
    const HWND palette =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOSEL, 0,
                        0, 10, 10, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kKsIdeIdPalette)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(palette, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const std::vector<std::u16string> paletteLines = ksPaletteViewLines(frmScripterMain().IDEEngine1);
    KsIdeFillList(palette, paletteLines);
    // The longest line scrolls into view rather than being cut off.
    if (const HDC dc = GetDC(palette)) {
        // A fresh device context has the system font selected; measuring with it would give widths
        // that do not match the list's own text. The previous object is put back before the
        // context is released.
        const HGDIOBJ previous = SelectObject(dc, font);
        LONG widest = 0;
        for (const std::u16string& l : paletteLines) {
            SIZE extent{};
            GetTextExtentPoint32W(dc, ksW(l), static_cast<int>(l.size()), &extent);
            widest = std::max(widest, extent.cx);
        }
        SelectObject(dc, previous);
        ReleaseDC(palette, dc);
        // A list box does not work out its horizontal extent itself. A widest line of 300 pixels
        // gives 308, the 8 being a margin at the end.
        SendMessageW(palette, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
    }
    // The new list takes part of the units' column, so the whole window is laid out again.
    Layout();
}

void TKsIdeWindow::Layout()
{
    RECT r{};
    GetClientRect(window, &r);
    const int w = r.right, h = r.bottom;
    int x = 6;
    for (const TKsIdeButton& b : kKsIdeButtons) {
        MoveWindow(GetDlgItem(window, b.id), x, 6, 104, 26, TRUE);
        x += 110;
    }
    const int top = 40, outputH = 150, left = 230, right = 300;
    // With a client height of 700 the middle band gets 700 - 40 - 150 - 12 = 498. The output pane
    // then starts at 544 and ends at 694, leaving 6 below. The floor of 60 keeps the height
    // positive in a very low window.
    const int middleH = std::max(60, h - top - outputH - 12);
    // The units' list takes the whole column where there is no palette view.
    const HWND palette = GetDlgItem(window, kKsIdeIdPalette);
    // For a middle height of 498 the units take 166 and the palette runs from 210 for 328, ending
    // at 538, the same bottom as the editor's band.
    MoveWindow(GetDlgItem(window, kKsIdeIdUnits), 6, top, left - 10, palette ? middleH / 3 : middleH, TRUE);
    if (palette)
        MoveWindow(palette, 6, top + middleH / 3 + 4, left - 10, middleH - middleH / 3 - 4, TRUE);
    // A client width of 1100 leaves 1100 - 230 - 300 - 6 = 564 for the editor, which ends at 794;
    // the variable panes begin at 800.
    LayoutEditor(left, top, std::max(60, w - left - right - 6), middleH);
    const int rx = w - right;
    LayoutVariablePanes(rx, top, right - 6, middleH);
    MoveWindow(GetDlgItem(window, kKsIdeIdOutput), 6, top + middleH + 6, w - 12, outputH, TRUE);
}

bool TKsIdeWindow::OpenProject(const std::filesystem::path& projectFile)
{
    // A bound window keeps its source, and a project is not swapped while its script runs or waits
    // in a pause.
    if (Bound() || (session && session->State() != TKsDebugState::Idle))
        return false;
    if (!tabs.OpenProject(projectFile)) {
        if (!tabs.LastError().empty())
            KsIdeFillList(GetDlgItem(window, kKsIdeIdOutput), {tabs.LastError()});
        return false;
    }
    EnsureSession();
    std::vector<std::u16string> names;
    // The names go in project order into an unsorted list, so a row number is also the unit index
    // that OnCommand() passes to ShowUnit().
    for (const TKsIdeUnit& u : project.Units())
        names.push_back(u.file);
    KsIdeFillList(GetDlgItem(window, kKsIdeIdUnits), names);
    AfterUnitShown();
    ShowOutput();
    ShowWatches();
    return true;
}

void TKsIdeWindow::BindScriptDebugger(TKsScriptDebugger& debugger, const std::u16string& caption)
{
    // Rebinding is refused while a script is active, since its run and pause loop still use the
    // current session.
    if (session && session->State() != TKsDebugState::Idle)
        return;
    // The window's own session is dropped before its project closes. From then on `session` points
    // into the debugger, which the caller must keep alive.
    DropSession();
    project.Close();
    bound = &debugger;
    boundCaption = caption;
    session = &debugger.Session();
    ShowWindow(GetDlgItem(window, kKsIdeIdOpen), SW_HIDE);  // the window stays on this source
    // The bound session calls this when its script pauses; the handler returns only when the
    // script may go on or must end.
    session->SetPauseHost([this](TKsDebugSession& s) { PumpWhilePaused(s); });
    KsIdeFillList(GetDlgItem(window, kKsIdeIdUnits), {caption});
    ShowTabs();
    editor.SetReadOnly(false);
    editor.SetText(debugger.Source().Text());
    // The whole text was replaced, so all lines are coloured afresh instead of patching the edited
    // ones.
    Recolour();
    ShowBreakpoints();
    ShowOutput();
    ShowWatches();
}

bool TKsIdeWindow::BoundTextUnsaved()
{
    // The typed text has to reach the bound source first, or Modified() would answer for the text
    // before the latest typing.
    SyncEditor();
    return Bound() && bound->Source().Modified();
}

void TKsIdeWindow::SyncEditor()
{
    // A unit's text is the editor's own while its tab shows; only a bound source is a copy. The
    // editor stays marked modified until Save All has written the copy back.
    if (!Bound())
        return;
    const std::u16string text = editor.Buffer().Text();
    TEdBuffer& target = bound->Source();
    // Equal texts return early, so checking for unsaved text does not itself edit the source.
    if (target.Text() == text)
        return;
    target.SelectAll();
    target.ReplaceSelection(text);
}

std::u16string TKsIdeWindow::CurrentUnitFile()
{
    if (Bound())
        return bound->Session().Engine().SourceFileName();
    const size_t shown = tabs.Shown();
    // A project unit is known to the session by its bare file name: "scripts/main.pas" gives
    // "main.pas". With no valid unit shown the result is empty.
    return shown < project.Units().size() ? std::filesystem::path(project.Units()[shown].file).filename().u16string() : std::u16string();
}

void TKsIdeWindow::ShowUnit(size_t index)
{
    // The range check also catches a list without a selection: LB_ERR is -1 and becomes a huge
    // index when cast to size_t.
    if (Bound() || index >= project.Units().size())
        return;
    tabs.Show(index);
    AfterUnitShown();
}

void TKsIdeWindow::Recolour(bool afterEdit)
{
    const size_t shown = tabs.Shown();
    // Plain means no highlighting: no unit is shown, or it is a form. The range test stands first
    // so that the index is valid, and past the early return the lookup of the dialect relies on
    // the same test.
    const bool plain = !Bound() && (shown >= project.Units().size() || project.Units()[shown].isForm);
    if (plain) {
        colouring.Forget();
        editor.SetSpans({});
        return;
    }
    const TScDialect dialect = Bound() ? bound->Session().Engine().Language() : project.Units()[shown].dialect;
    // An edit patches the spans the colouring reports as changed; any other call replaces them
    // all.
    if (afterEdit)
        editor.PatchSpans(colouring.Update(editor.Buffer(), dialect));
    else
        editor.SetSpans(colouring.Colour(editor.Buffer(), dialect));
}

void TKsIdeWindow::ShowBreakpoints()
{
    std::set<size_t> lines;
    if (session) {
        // Only this side is lowered, so the match relies on the session keeping its unit names in
        // lower case.
        const std::u16string unit = ScLowerText(CurrentUnitFile());
        // Session lines count from 1 and editor lines from 0. The test for line > 0 keeps a 0 from
        // wrapping round to a huge index. Without a session the empty set clears the marks.
        for (const auto& [u, line] : session->Breakpoints())
            if (u == unit && line > 0)
                lines.insert(static_cast<size_t>(line - 1));
    }
    editor.SetBreakpoints(std::move(lines));
}

void TKsIdeWindow::ShowOutput()
{
    // Form notes come first and the session's lines after them; the double-click in OnCommand()
    // subtracts the number of notes and depends on this order.
    std::vector<std::u16string> lines = Bound() ? std::vector<std::u16string>{} : project.FormNotes();
    if (session)
        for (const TKsOutputLine& l : session->Output())
            lines.push_back(l.text);
    KsIdeFillList(GetDlgItem(window, kKsIdeIdOutput), lines);
}

void TKsIdeWindow::ShowPause()
{
    // The tab of the unit the script stands in comes to the front, with its current-line mark.
    if (!Bound())
        ShowUnit(project.IndexOf(session->CurrentUnit()));
    editor.SetCurrentLine(session->CurrentLine() - 1);
    std::vector<std::u16string> stack, locals;
    // An entry without a routine name is the script's main body, shown for example as "(main) -
    // main.pas:12".
    for (const TScStackEntry& e : session->CallStack())
        stack.push_back((e.routine.empty() ? u"(main)" : e.routine) + u" - " + e.unit + u":" + ksU(std::to_wstring(e.line).c_str()));
    for (const TKsVariableRow& v : session->Locals())
        locals.push_back(v.name + u" = " + v.value);
    for (const TKsVariableRow& v : session->Globals())
        locals.push_back(u"(global) " + v.name + u" = " + v.value);
    KsIdeFillList(GetDlgItem(window, kKsIdeIdStack), stack);
    KsIdeFillList(GetDlgItem(window, kKsIdeIdLocals), locals);
    ShowWatches();
    ShowOutput();
    UpdateWindow(window);
}

void TKsIdeWindow::PumpWhilePaused(TKsDebugSession& s)
{
    // The lists are filled once per pause. If the loop ended on Stopping() while the state still
    // reads Paused, the flag stays set, and another call does not announce the same pause again.
    if (!pauseShown) {
        pauseShown = true;
        ShowPause();
        if (paused)
            paused();
    }
    // The program's loop runs until a command of the window goes on or stops; the program's end
    // stops the script.
    if (!ksRunLoop({.done = [&s] { return s.State() != TKsDebugState::Paused || s.Stopping(); }}))
        s.Stop();
    if (s.State() != TKsDebugState::Paused) {
        pauseShown = false;
        editor.SetCurrentLine(-1);
    }
}

void TKsIdeWindow::OnCommand(int id, int code)
{
    // The watches see each command first, then the two lists are handled. What follows takes
    // button clicks only, and the file commands come before the check for a session because they
    // must not depend on one.
    if (OnWatchCommand(id, code))
        return;
    if (id == kKsIdeIdUnits && code == LBN_SELCHANGE) {
        ShowUnit(static_cast<size_t>(SendMessageW(GetDlgItem(window, kKsIdeIdUnits), LB_GETCURSEL, 0, 0)));
        return;
    }
    if (id == kKsIdeIdOutput && code == LBN_DBLCLK && session) {
        // An error names its unit and line: the editor goes there.
        const auto row = static_cast<size_t>(SendMessageW(GetDlgItem(window, kKsIdeIdOutput), LB_GETCURSEL, 0, 0));
        const size_t first = Bound() ? 0 : project.FormNotes().size();
        if (row >= first && row - first < session->Output().size()) {
            const TKsOutputLine& l = session->Output()[row - first];
            const size_t unit = project.IndexOf(l.unit);
            if (!Bound() && l.line > 0 && unit != TKsIdeProject::npos) {
                ShowUnit(unit);
                // The text may have become shorter since the message was written, so the position
                // is clamped into the buffer.
                editor.Buffer().SetCaret(editor.Buffer().Clamp({static_cast<size_t>(l.line - 1), 0}));
                editor.Reshow();
                SetFocus(editor.Window());
            }
        }
        return;
    }
    if (code != BN_CLICKED || OnFileCommand(id))
        return;
    if (!EnsureSession())
        return;
    const TKsDebugState state = session->State();
    // When the script is already active, this click arrived through the pause loop inside an
    // earlier start(). It only tells the session how to go on and returns; the outer call is still
    // waiting below and does the clean-up when the run ends.
    const auto startRun = [&](const std::function<bool()>& start) {
        if (state != TKsDebugState::Idle) {
            start();
            return;
        }
        // The typed text must be in place before the run is prepared, or the script would start
        // from older text.
        SyncEditor();
        std::u16string error;
        if (!Bound() && !project.PrepareRun(error)) {
            KsIdeFillList(GetDlgItem(window, kKsIdeIdOutput), {error});
            return;
        }
        // Cleared only for a new run, so output gathered before a pause stays while stepping.
        session->ClearOutput();
        {
            // The window's Pause and Stop take input while its script runs.
            const KsScriptInputWindow input(window);
            start();
        }
        // The run has ended: no stack, no variables any more.
        for (const int list : {kKsIdeIdStack, kKsIdeIdLocals})
            KsIdeFillList(GetDlgItem(window, list), {});
        ShowWatches();
        ShowOutput();
    };
    switch (id) {
    case kKsIdeIdSave: {
        SyncEditor();
        std::u16string message;
        if (Bound()) {
            // Typed while the save asked its questions, the text is not the one written back.
            const std::u16string written = bound->Source().Text();
            if (bound->Save(message) && editor.Buffer().Text() == written)
                editor.Buffer().MarkSaved();
        } else
            project.SaveAll(message);
        if (!message.empty())
            KsIdeFillList(GetDlgItem(window, kKsIdeIdOutput), {message});
        break;
    }
    case kKsIdeIdRun: startRun([this] { return session->Run(); }); break;
    case kKsIdeIdStepInto: startRun([this] { return session->StepInto(); }); break;
    case kKsIdeIdStepOver: startRun([this] { return session->StepOver(); }); break;
    case kKsIdeIdStepOut: startRun([this] { return session->StepOut(); }); break;
    case kKsIdeIdRunToCursor: {
        const std::u16string unit = CurrentUnitFile();
        const int line = static_cast<int>(editor.Buffer().Caret().line) + 1;
        startRun([this, unit, line] { return session->RunToCursor(unit, line); });
        break;
    }
    // Pause and Stop go straight to the session and not through startRun(), which would start an
    // idle script.
    case kKsIdeIdPause: session->Pause(); break;
    case kKsIdeIdStop: session->Stop(); break;
    default: break;
    }
}

void ksShowScriptDebugger(HWND owner, std::unique_ptr<TKsIdeWindow>& window, std::unique_ptr<TKsScriptDebugger>& held,
                          std::unique_ptr<TKsScriptDebugger> fresh, const std::u16string& caption, std::u16string_view title)
{
    // The window is made once and reused. If creation fails it is reset, so the next call tries
    // again, and `held` is left as it was.
    if (!window) {
        window = std::make_unique<TKsIdeWindow>();
        if (!window->Create(owner, u"Debug Script")) {
            window.reset();
            return;
        }
    }
    // There is something to ask only when the window is bound to `held` itself and has unsaved
    // text; this also ensures that *held is not null below. On a refusal the window is shown with
    // its old source and `fresh` is dropped.
    const bool typed = held && window->BoundDebugger() == held.get() && window->BoundTextUnsaved();
    if (!typed || ksScriptDebuggerMayLeave(*held, *fresh, window->BoundCaption(), reinterpret_cast<KsWindowRef>(owner), title)) {
        window->BindScriptDebugger(*fresh, caption);
        held = std::move(fresh);  // the one bound before goes only now
    }
    ShowWindow(window->Window(), SW_SHOW);
}

bool ksStoreScriptDebuggerTyped(TKsIdeWindow* window, TKsScriptDebugger* held, std::u16string_view title)
{
    if (!held)
        return true;
    const bool shown = window && window->BoundDebugger() == held;
    // Called for its effect: it moves the editor's text into the debugger's source, which
    // StoreTyped() works on next. The answer is not needed.
    if (shown)
        window->BoundTextUnsaved();
    std::u16string error;
    if (held->StoreTyped(error)) {
        if (shown)
            window->Editor().Buffer().MarkSaved();
        return true;
    }
    ksMessageBox(0, ksScriptDebuggerNotSavedText(shown ? window->BoundCaption() : std::u16string(), error), title,
                 kKsMbOk | kKsMbIconError);
    return false;
}
