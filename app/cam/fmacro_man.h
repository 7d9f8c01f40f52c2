// The macro manager's portable part: running the current macro into the preview drawing
// (Generate), the NC program of the preview for a chosen machine (Save) and the preview taken
// into the current document (Export). The window in win32/ only shows and forwards.
#pragma once

#include "app/cam/fdm_main.h"
#include "app/cam/macro_manager.h"
#include "app/shell/ks_answers.h"
#include "platform/scripter/scripter.h"

#include <functional>
#include <string>
#include <string_view>

// A macro's name made fit to name a file: the characters a file name cannot hold (\ / : * ? " < > |
// and control characters) become "_", and trailing points and blanks go.
std::u16string mmFileNamePart(std::u16string_view name);

// The default template with the CAM layers into the preview; a template that is not there gives an
// empty drawing (no box of the engine's), never the last run's drawing.
void mmLoadPreviewTemplate(ZVHANDLE drawing, ZVHANDLE window);

class TfrmMacroManCore {
public:
    // The preview drawing and window (0 for none) the macros draw into and the tables they read,
    // made the mm routines' for the core's life; owner owns the message boxes.
    TfrmMacroManCore(TfrmdmMain& dataModule, ZVHANDLE previewDrw, ZVHANDLE previewWnd, KsWindowRef owner);
    ~TfrmMacroManCore();
    TfrmMacroManCore(const TfrmMacroManCore&) = delete;
    TfrmMacroManCore& operator=(const TfrmMacroManCore&) = delete;

    // Posts pending edits of the macro and its fields, reloads the template with the CAM layers,
    // names the preview after the macro ("<Name>.zvd"), then compiles and runs the macro's script.
    // A compile error leaves the bare template; a run-time error keeps what was drawn. Errors are
    // shown in a box; AfterRun is called in every case once the template is loaded.
    bool GenPreview();
    // Save: a job for the preview on that machine, run; with lines, the save dialog ("SaveDialog1"
    // through the answer seam) proposes the macro's name with the extension of the chosen type in
    // the machine's folder, and the program is written there. True when a file was written.
    bool SaveProgram(std::u16string_view machineName);
    // Export: the preview in place of the document's model space after its save prompt, one undo
    // step. A failure is shown; true when done (the window then closes).
    bool Export(ZVHANDLE documentDrw, ZVHANDLE documentWnd);

    ZVHANDLE CADDrawing() const { return hDrw; }
    ZVHANDLE CADWindow() const { return hWnd; }
    ZVHANDLE CADBlock() const { return zvDrwGetFirstObject(hDrw, CAD_OBJ_BLOCK); }
    // The current macro's name; empty without macros.
    std::u16string CurrentMacroName() const;
    const std::u16string& ErrorText() const { return fError; }

    // Asked before the document's content is replaced; true goes on.
    std::function<bool(ZVHANDLE drawing)> AskSaveChanges;
    // Refreshes the property window after a macro run.
    std::function<void()> AfterRun;
    // The macros' own script engine.
    TatScripter atScripter1;

    static constexpr std::u16string_view kCaption = u"Macro Manager";

private:
    void ShowError(std::u16string_view text);

    TfrmdmMain& dm;
    ZVHANDLE hDrw;
    ZVHANDLE hWnd;
    KsWindowRef window;
    std::u16string fError;
};

// The program ends: edits of the macro and its fields typed and not posted are posted, as Generate
// would post them. One that fails is shown in an error box owned by `owner` with its reason and let
// go; the other is posted all the same. False when one failed.
bool mmPostPendingEdits(TfrmdmMain& dm, KsWindowRef owner);

// The window itself (win32/; natively there is none): made hidden once at start with its preview,
// shown by the main window's action with the developer-mode rules applied, hidden by Close.
// The tables are dm's (null: the program's data module frmdmMain).
KsWindowRef mmCreateMacroManWindow(KsWindowRef owner, TfrmdmMain* dm = nullptr);
void mmShowMacroManWindow();
// When the run ends, while the data module is open: the edits not posted (mmPostPendingEdits) and a
// script typed in the editor and not saved are stored first (failures shown in error boxes), then
// the window goes.
void mmDestroyMacroManWindow();
