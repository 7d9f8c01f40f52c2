// The script IDE's window: the project's units, the source editor, Run and the debugger's
// commands, the call stack, the variables of the selected frame, the watches and the output pane.
// Everything it shows comes from the IDE's project and the debugging session.
#pragma once

#include "app/shell/ks_debug_session.h"
#include "app/shell/ks_ide_project.h"
#include "app/shell/ks_ide_tabs.h"
#include "app/shell/ks_script_colours.h"
#include "app/shell/ks_script_debugger.h"
#include "app/shell/win32/ks_ide_ids.h"
#include "platform/editor/win32/ed_view_win32.h"

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>


class TKsIdeWindow;

// A list box's lines replaced, drawn once.
void KsIdeFillList(HWND list, const std::vector<std::u16string>& lines);

// The program's IDE window (frmScripterMain's dialog): made hidden at start-up, owned by the main
// window; the action shows it, or hides it when it shows. Destroyed when the run ends.
void ksCreateIdeWindow(uintptr_t mainWindow);
void ksToggleIdeWindow();
// Before the program ends: the IDE's changes not saved are asked about; false when the user
// cancelled.
bool ksQueryCloseIdeWindow();
void ksDestroyIdeWindow();

// A tool window's "Debug Script": the debugger window (made hidden on first use, owned by `owner`)
// bound to `fresh`, which replaces `held` only once bound, then shown. Text typed there and not
// saved is not let go silently (ksScriptDebuggerMayLeave, its questions titled `title`): the
// window keeps it for the same script, and for another one until the user saved it or let it go.
void ksShowScriptDebugger(HWND owner, std::unique_ptr<TKsIdeWindow>& window, std::unique_ptr<TKsScriptDebugger>& held,
                          std::unique_ptr<TKsScriptDebugger> fresh, const std::u16string& caption, std::u16string_view title);
// The run ends and the tool window's debugger goes: the text typed in its window (may be null) and
// not saved is written back to where it came from without a question; a refusal is shown in an
// error box titled `title` with its reason. False only then.
bool ksStoreScriptDebuggerTyped(TKsIdeWindow* window, TKsScriptDebugger* held, std::u16string_view title);

class TKsIdeWindow {
public:
    TKsIdeWindow();
    ~TKsIdeWindow();
    TKsIdeWindow(const TKsIdeWindow&) = delete;
    TKsIdeWindow& operator=(const TKsIdeWindow&) = delete;

    // The window, owned by `owner` (so not on the task bar), hidden until shown.
    bool Create(HWND owner, const std::u16string& title);
    HWND Window() const { return window; }
    TEdView& Editor() { return editor; }

    // Opens a project and shows its main unit; a failure goes to the output pane.
    bool OpenProject(const std::filesystem::path& projectFile);
    // Binds the window to the debugger of an engine object with its one source (the machines
    // window's "Debug Script"); Save All then writes that source back. The debugger must outlive
    // the binding (until the next Bind or OpenProject, or the window's end).
    void BindScriptDebugger(TKsScriptDebugger& debugger, const std::u16string& caption);
    // Shows a unit of the project in the editor, on its tab.
    void ShowUnit(size_t index);
    TKsIdeTabs& Tabs() { return tabs; }
    // Whether the window may hide (or the program end) now: changes not saved are asked about,
    // No lets them go with the project.
    bool QueryHide();
    // Whether the bound source has text typed here and not written back by Save All (the text is
    // handed to the bound debugger's source first).
    bool BoundTextUnsaved();
    const TKsScriptDebugger* BoundDebugger() const { return bound; }
    const std::u16string& BoundCaption() const { return boundCaption; }
    // Called after the window showed a pause (the lists filled, the current line marked).
    void OnPaused(std::function<void()> handler) { paused = std::move(handler); }
    // Adds the read-only palette view: the IDE's own, the debugger windows of the tool windows
    // have none.
    void AddPaletteView();

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id, int code);
    void Layout();
    // The colours of every line (a text loaded, another unit shown), or after an edit of the
    // lines it changed.
    void Recolour(bool afterEdit = false);
    void ShowPause();
    void ShowOutput();
    void ShowBreakpoints();
    void PumpWhilePaused(TKsDebugSession& s);
    std::u16string CurrentUnitFile();

    // The editor's tabs and the file commands (ks_ide_tabs_win32.cpp).
    void CreateFileControls();
    void LayoutEditor(int x, int y, int width, int height);
    void ShowTabs();
    void AfterUnitShown();
    bool OnFileCommand(int id);
    bool OnNotify(const NMHDR& header);
    // The project's debugging session, made when the project has an engine object and none is
    // bound to it; dropped before the project closes.
    TKsDebugSession* EnsureSession();
    void DropSession();
    // The watch pane and the editing of variables (ks_ide_watches_win32.cpp).
    void CreateWatchControls();
    void LayoutVariablePanes(int x, int top, int width, int height);
    bool OnWatchCommand(int id, int code);  // true when it was the watches' or the variables'
    void ShowWatches();
    void AddWatch();
    void EditWatch();
    void RemoveWatch();
    void EditVariable();

    HWND window = nullptr;
    HFONT font = nullptr;
    TEdView editor;
    TKsScriptColouring colouring;
    TKsIdeProject project;
    TKsIdeTabs tabs;
    // What is typed in the editor goes into the shown unit, or the bound debugger's source.
    void SyncEditor();
    bool Bound() const { return bound != nullptr; }

    std::unique_ptr<TKsDebugSession> ownSession;
    TKsDebugSession* session = nullptr;      // ownSession's, or the bound debugger's
    TatScriptProject* sessionEngine = nullptr;  // the project engine ownSession is bound to
    TKsScriptDebugger* bound = nullptr;
    std::u16string boundCaption;
    bool pauseShown = false;  // the lists show the pause the script waits in
    std::function<void()> paused;
};
