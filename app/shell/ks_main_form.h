// The main window's document side, portable: the documents in tabs, the file actions with the
// save prompt, the captions, the start-up document, the file-tree openings, the enabling of the
// actions, the engine set-up and its events with the toggle actions. The tabs, panels and menus
// themselves are a view (Win32 in win32/, a recorder in the tests).
#pragma once

#include "app/shell/ks_action_ids.h"
#include "app/shell/ks_actions.h"
#include "app/shell/ks_apps.h"
#include "app/shell/ks_document.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_toolbar_layout.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// The left panel's "GCode settings": the program is incremental ("Program is incremental"), and
// how its arcs give their centres (the item index of the arc-type list: 0 relative to the start,
// 1 relative to the end, 2 absolute centre, 3 radius value, 4 H33).
struct KsNcSettings {
    bool incremental = false;
    int32_t arcType = 2;
};

class IKsMainView {
public:
    virtual ~IKsMainView() = default;
    virtual KsWindowRef MainWindow() const = 0;
    // A new tab sheet, made the active page; its window handle.
    virtual KsWindowRef AddSheet() = 0;
    virtual void RemoveSheet(KsWindowRef sheet) = 0;
    // The sheets in tab order, and the active one (0 for none).
    virtual std::vector<KsWindowRef> Sheets() const = 0;
    virtual KsWindowRef ActiveSheet() const = 0;
    virtual void SetActiveSheet(KsWindowRef sheet) = 0;
    virtual KsRect SheetClientRect(KsWindowRef sheet) const = 0;
    virtual void SetSheetCaption(KsWindowRef sheet, std::u16string_view caption) = 0;
    virtual void SetMainCaption(std::u16string_view caption) = 0;
    virtual void ShowLeftPanel(bool visible) = 0;
    // The actions' enabled and checked states changed.
    virtual void ActionsChanged() = 0;
    // Lets pending window messages run once.
    virtual void ProcessMessages() = 0;
    // Asks for RunDeferredCloses once the engine call now under way has returned.
    virtual void PostDeferredCloses() = 0;
    // The text of an NC file chosen in the file tree.
    virtual void ShowNcText(std::u16string_view text) = 0;
    // How the file tree's NC programs are read ("GCode settings").
    virtual KsNcSettings NcSettings() const = 0;
    // Whether the left panel is shown.
    virtual bool LeftPanelShown() const = 0;
    // The window asks to close (Exit).
    virtual void RequestClose() = 0;
    // The about box, modal over the main window.
    virtual void ShowAbout() {}
    // The toolbars placed on their docks as the layout says.
    virtual void ApplyToolbarLayout(const KsToolbarLayout&) {}
    // Where the toolbars sit now; a view without toolbars leaves the layout as it is.
    virtual void ReadToolbarLayout(KsToolbarLayout&) const {}
};

// The toggle actions and the window switch each mirrors.
struct KsToggle {
    int32_t id;
    std::u16string_view name;
    std::u16string_view caption;
    int32_t property;
    bool redraw;
};
inline constexpr KsToggle kKsToggles[] = {
    {kKsActUseSnap, u"acCMDUseSnap", u"SNAP", CAD_PROP_WND_GRIDSNAP, false},
    {kKsActShowGrid, u"acCMDShowGrid", u"GRID", CAD_PROP_WND_GRIDSHOW, true},
    {kKsActShowHideMagnifier, u"acCMDShowHideMagnifier", u"MAG", CAD_PROP_WND_MAGNIFIER, false},
    {kKsActShowHideArealView, u"acCMDShowHideArealView", u"NAVI", CAD_PROP_WND_NAVIGATOR, true},
    {kKsActUseOrtho, u"acCMDUseOrtho", u"ORTHO", CAD_PROP_WND_ORTHO, false},
    {kKsActPolarTracking, u"acCMDPolarTracking", u"PTRACK", CAD_PROP_WND_PTRACK, false},
    {kKsActOSnap, u"acOSnap", u"OSNAP", CAD_PROP_WND_OSNAP, false},
};

struct KsSnapMode {
    int32_t id;
    std::u16string_view name;
    std::u16string_view caption;
    int32_t bit;
};
inline constexpr KsSnapMode kKsSnapModes[] = {
    {kKsActOSnapNode, u"acOSnapNode", u"Nod", CAD_OSNAP_NODE},
    {kKsActOSnapEndPoint, u"acOSnapEndPoint", u"End", CAD_OSNAP_ENDPOINT},
    {kKsActOSnapMidPoint, u"acOSnapMidPoint", u"Mid", CAD_OSNAP_MIDPOINT},
    {kKsActOSnapCenter, u"acOSnapCenter", u"Cen", CAD_OSNAP_CENTER},
    {kKsActOSnapNearest, u"acOSnapNearest", u"Near", CAD_OSNAP_NEAREST},
    {kKsActOSnapIntersection, u"acOSnapIntersection", u"Inters", CAD_OSNAP_INTER},
    {kKsActOSnapPerpendicular, u"acOSnapPerpendicular", u"Per", CAD_OSNAP_PERPEND},
    {kKsActOSnapTangent, u"acOSnapTangent", u"Tan", CAD_OSNAP_TANGENT},
    {kKsActOSnapQuadrant, u"acOSnapQuadrant", u"Quad", CAD_OSNAP_QUADRANT},
    {kKsActOSnapInsertion, u"acOSnapInsertion", u"Ins", CAD_OSNAP_INSERT},
};

// What a file chosen in the file tree is by its extension.
enum class KsTreeOpen { Drawing, Nothing, NcProgram, Unknown };
KsTreeOpen ksTreeOpenRule(std::u16string_view fileName);

// Reads an NC program into a block with the "GCode settings" (the NC reader fills it when it lands).
using KsNcImportHook = void (*)(std::u16string_view fileName, ZVHANDLE hBlock, const KsNcSettings& settings);
void ksSetNcImportHook(KsNcImportHook hook);

struct KsEngineAction;

class TKsMainForm {
public:
    explicit TKsMainForm(IKsMainView& view);
    ~TKsMainForm();
    TKsMainForm(const TKsMainForm&) = delete;
    TKsMainForm& operator=(const TKsMainForm&) = delete;

    // FormCreate: the engine set-up, the property window (when parent is given), the enabling and
    // the start-up document.
    void FormCreate(KsWindowRef inspectorSheet);
    // FormClose: stops the emulator, saves the toolbars' layout and closes every tab; false when a
    // close was refused and the window stays.
    bool FormClose();

    // The document of a sheet.
    int32_t FindDocumentIndex(KsWindowRef sheet) const;
    TCADObject* FindDocument(KsWindowRef sheet) const;
    TCADObject* CurrentDocument() const;

    KsWindowRef NewDocumentTab(std::u16string_view fileName);
    bool CloseDocumentTab(KsWindowRef sheet);
    // Asks whether to save a modified drawing first (through its window, when one is given).
    bool AskSaveChanges(ZVHANDLE hZvDrw, ZVHANDLE hZvWnd = 0);
    // Saves the drawing under a name asked for in the engine's save dialog, started where File >
    // Open starts; through the window that shows it, whose view the file keeps as its preview.
    int32_t SaveDrawingAs(ZVHANDLE hZvDrw, ZVHANDLE hZvWnd);
    void ActivateDocument(const TCADObject& document);
    int32_t EndRunningCommand(ZVHANDLE hZvWnd) const;
    void ResetAllDocuments();
    void UpdateCaptions();
    void BindPropertyWindow() const;
    void ResizeDocumentWindow(KsWindowRef sheet) const;
    void ResizeAllDocumentWindows() const;
    void EnableAllActions();
    void DisableDocumentActions();
    void StoreLastFileName(std::u16string_view name) const;
    void OpenStartupDocument();
    void SyncTemplateLayerAction(ZVHANDLE hZvDrw);
    void LockTemplateLayer(ZVHANDLE hZvDrw, bool locked) const;
    // The change of tab, and the tabs losing the keyboard focus.
    void PageControlChange();
    void PageControlExit();
    // A file chosen in the file tree.
    void OpenFromTree(std::u16string_view fileName);
    // Shows or hides the left panel (with a document only).
    void ShowHideLeftPanel();

    // The toggles.
    void SyncToggleActions();
    void SyncSnapModeActions();
    void ReadSnapModeBits();
    void SetSnapModeBit(std::u16string_view sender, int32_t bit);
    // The engine's event procedure's work, for the one main window.
    void OnEngineEvent(ZVHANDLE hEvent);
    // An engine-command action's work (ks_engine_actions.cpp): ends the running command, runs the
    // command with its parameter, refreshes the property window; nothing without a document.
    void ExecuteEngineCommand(int32_t command, int32_t param);
    void RunEngineAction(const KsEngineAction& action);

    // The developer mode's check mark from [Admin] KelvaroMode, and the IDE action shown with it.
    void LoadKelvaroMode();
    // "Kelvaro Mode": after the password, flips the mode and writes it at once.
    void SetKelvaroMode();
    // The CAM display and settings actions (ks_main_actions.cpp).
    void ShowHideRapidMoves();
    void SetBackgroundImage();
    void SetConnectionFile();
    void SetDefaultTemplate();
    void OpenCurrentTemplate();
    // The current window's emulator: started, stopped, its parameters; nothing without a document.
    void StartEmulator();
    void StopEmulator();
    void EmulatorParameters();

    // The Apps menu: one item per application folder, identifiers from kKsActAppsFirst on.
    void BuildAppsMenu();
    const std::vector<KsAppItem>& AppItems() const { return appItems; }
    // Runs the item of that identifier; false for none.
    bool RunAppMenuItem(int32_t id);
    // Runs the application of that folder name (the current folder becomes the Applications folder).
    bool RunApp(std::u16string_view folder);
    bool ExecScriptApp(std::u16string_view projectFile);

    // The toolbars' layout read from the settings at creation and written back at close.
    void LoadToolbars();
    void SaveToolbars();
    const KsToolbarLayout& ToolbarLayout() const { return toolbarLayout; }

    // Closes that were asked for while an engine event was being delivered.
    void RunDeferredCloses();
    bool InsideEngineEvent() const { return eventDepth > 0; }

    TKsActionList& Actions() { return actions; }
    IKsMainView& View() { return view; }

    std::vector<std::unique_ptr<TCADObject>> DocumentList;
    TCADObject* CurrentCADObject = nullptr;
    ZVHANDLE hZvProps = 0;
    int32_t NonameCounter = 0;

private:
    void BuildActions();
    void AddToggleActions();
    void AddEngineActions();
    void AddMainActions();
    void RemoveDocument(KsWindowRef sheet);
    void DeliverEngineEvent(ZVHANDLE hEvent);
    void ExecuteToggle(const KsToggle& toggle);
    void ViewMode();
    void FileNew();
    void FileOpen();
    void FileRecent();
    void FileSave();
    void FileSaveAs();
    void FileClose();
    ZVHANDLE CurrentWindow() const { return CurrentCADObject ? CurrentCADObject->hZvWnd : 0; }

    IKsMainView& view;
    TKsActionList actions;
    int32_t eventDepth = 0;
    std::set<KsWindowRef> deferredCloses;
    // Why the last close of a tab was refused when the user did not refuse it; empty otherwise.
    std::u16string closeRefusal;
    std::vector<KsAppItem> appItems;
    KsToolbarLayout toolbarLayout = ksDefaultToolbarLayout();
};

// The one main window, whose actions the engine's events set; null while there is none.
TKsMainForm* ksMainForm();
// The engine's set-up (global switches, events, procedures, zvInitialize) for that window.
void SetupEngine(KsWindowRef mainWindow);
// The event procedure registered with the engine.
void ZVCALL OnEngineEvent(ZVHANDLE hEvent);
// The custom-command events go here; the Sketch and Explod commands fill it.
using KsCustomCommandHook = void (*)(ZVHANDLE hEvent);
void ksSetCustomCommandHook(KsCustomCommandHook hook);
using KsCreateCommandsHook = void (*)(ZVHANDLE hZvWnd);
void ksSetCreateCommandsHook(KsCreateCommandsHook hook);
