// The script IDE's window: the project's units, the source editor, Run and the debugger's
// commands, the call stack, the variables of the selected frame, the watches and the output pane.
// Everything it shows comes from the IDE's project and the debugging session.
#pragma once

#include "app/shell/ks_debug_session.h"
#include "app/shell/ks_ide_project.h"
#include "app/shell/ks_script_debugger.h"
#include "app/shell/win32/ks_ide_ids.h"
#include "platform/editor/win32/ed_view_win32.h"

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>


class TKsIdeWindow;

// The program's IDE window (frmScripterMain's dialog): made hidden at start-up, owned by the main
// window; the action shows it, or hides it when it shows. Destroyed when the run ends.
void ksCreateIdeWindow(uintptr_t mainWindow);
void ksToggleIdeWindow();
void ksDestroyIdeWindow();

// A tool window's "Debug Script": the debugger window (made hidden on first use, owned by `owner`)
// bound to `fresh`, which replaces `held` only once bound, then shown.
void ksShowScriptDebugger(HWND owner, std::unique_ptr<TKsIdeWindow>& window, std::unique_ptr<TKsScriptDebugger>& held,
                          std::unique_ptr<TKsScriptDebugger> fresh, const std::u16string& caption);

class TKsIdeWindow {
public:
    TKsIdeWindow() = default;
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
    // Shows a unit of the project in the editor.
    void ShowUnit(size_t index);
    // Called after the window showed a pause (the lists filled, the current line marked).
    void OnPaused(std::function<void()> handler) { paused = std::move(handler); }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id, int code);
    void Layout();
    void Recolour();
    void ShowPause();
    void ShowOutput();
    void ShowBreakpoints();
    void PumpWhilePaused(TKsDebugSession& s);
    std::u16string CurrentUnitFile();

    HWND window = nullptr;
    HFONT font = nullptr;
    TEdView editor;
    TKsIdeProject project;
    // What is typed in the editor goes into the shown unit, or the bound debugger's source.
    void SyncEditor();
    bool Bound() const { return bound != nullptr; }

    std::unique_ptr<TKsDebugSession> ownSession;
    TKsDebugSession* session = nullptr;      // ownSession's, or the bound debugger's
    TKsScriptDebugger* bound = nullptr;
    size_t shownUnit = 0;
    bool pauseShown = false;  // the lists show the pause the script waits in
    std::function<void()> paused;
};
