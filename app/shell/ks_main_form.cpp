// The main window's documents in tabs and its file actions.
#include "app/shell/ks_main_form.h"
#include "app/shell/ks_texts.h"
#include "app/shell/ks_nc_text.h"

#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_platform.h"
#include "app/shell/ks_script_run.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

// Keeps the open documents in step with the view's tabs and carries out the file actions on them.
// DocumentList owns the documents, each found by its sheet, while CurrentCADObject only points at
// the one in use and is moved by opening, switching and closing tabs. The constructor builds the
// actions; FormCreate must follow to set up the engine and open the first document. Tabs close
// through CloseDocumentTab, which ends the running command, offers to save and puts the close off
// while an engine event is running.
TKsMainForm* gKsMainForm = nullptr;
// Null until ksSetNcImportHook is called; OpenFromTree then shows an NC program's text without
// importing it.
KsNcImportHook gKsNcImport = nullptr;

// A drawing made for one engine file dialog and deleted after it.
class KsTemporaryDrawing {
public:
    // FileOpen and FileRecent load into this drawing, so a cancelled or failed load touches no
    // tab; only the file name is taken from it.
    KsTemporaryDrawing() : handle(zvCreateDrawing()) {}
    ~KsTemporaryDrawing() { zvDeleteDrawing(handle); }
    // A copy would delete the same drawing a second time.
    KsTemporaryDrawing(const KsTemporaryDrawing&) = delete;
    KsTemporaryDrawing& operator=(const KsTemporaryDrawing&) = delete;
    ZVHANDLE Get() const { return handle; }

private:
    ZVHANDLE handle;
};

// Changes the folder of the whole process. A folder that cannot be entered is passed over without
// an exception, and the old one stays current.
void KsSetCurrentFolder(std::u16string_view folder)
{
    std::error_code error;
    std::filesystem::current_path(std::filesystem::path(std::u16string(folder)), error);
}

// Changes only A to Z, by adding 32: "D" (68) becomes "d" (100). That is enough for the plain
// extensions it is compared with; other letters stay as they are.
std::u16string KsLower(std::u16string_view text)
{
    std::u16string lower(text);
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    return lower;
}

// The first %s of a format replaced by the text.
std::u16string KsFormat(std::u16string_view format, std::u16string_view text)
{
    std::u16string result(format);
    // Only the first "%s" counts, and the inserted text is not searched again: "Save %s?" with
    // "a%s.zvd" gives "Save a%s.zvd?". A format without the mark comes back unchanged.
    const size_t at = result.find(u"%s");
    if (at != std::u16string::npos)
        result.replace(at, 2, text);
    return result;
}

} // namespace

// Null before the form is constructed and again after it is destroyed, so callers must test it.
TKsMainForm* ksMainForm()
{
    return gKsMainForm;
}

void ksSetNcImportHook(KsNcImportHook hook)
{
    gKsNcImport = hook;
}

// Compares the whole extension in lower case, so "PART.DXF" is a drawing. A name without an
// extension counts as an NC program, and one found in none of the lists is Unknown.
KsTreeOpen ksTreeOpenRule(std::u16string_view fileName)
{
    const std::u16string ext = KsLower(cuFileExt(fileName));
    for (const std::u16string_view drawing : {u".dxf", u".dwg", u".zvd", u".ai", u".plt", u".svg"})
        if (ext == drawing)
            return KsTreeOpen::Drawing;
    if (ext == u".dat")
        return KsTreeOpen::Nothing;
    // NC programs: the extensions controllers and the machines' filters use, or none at all.
    for (const std::u16string_view program : {u"", u".nc", u".cnc", u".ngc", u".gcode", u".gc", u".g", u".tap",
                                              u".din", u".mpf", u".spf", u".iso", u".eia", u".ptp", u".txt"})
        if (ext == program)
            return KsTreeOpen::NcProgram;
    return KsTreeOpen::Unknown;
}

// The form keeps a reference to the view, which must outlive it. The global pointer is set first,
// so code run while the actions are built already finds the form.
TKsMainForm::TKsMainForm(IKsMainView& mainView) : view(mainView)
{
    gKsMainForm = this;
    BuildActions();
    BuildAppsMenu();
}

// Documents go before the property window that is bound to theirs. After a completed FormClose the
// list is empty and hZvProps is 0, so neither is released twice. The global pointer is cleared
// only if no later form has taken it over.
TKsMainForm::~TKsMainForm()
{
    DocumentList.clear();
    if (hZvProps)
        zvDeleteProps(hZvProps);
    if (gKsMainForm == this)
        gKsMainForm = nullptr;
}

void TKsMainForm::BuildActions()
{
    // withoutDocument marks the actions that stay usable with no tab open: New, Open, Recent and
    // Exit. The rest are switched off by DisableDocumentActions.
    const auto add = [this](int32_t id, std::u16string_view name, std::u16string_view caption, std::u16string_view shortcut,
                            bool withoutDocument, std::function<void()> handler) {
        KsAction action;
        action.id = id;
        action.name = name;
        action.caption = caption;
        action.shortcut = shortcut;
        action.menu = u"File";
        action.withoutDocument = withoutDocument;
        action.onExecute = std::move(handler);
        actions.Add(std::move(action));
    };
    add(kKsActFileNew, u"acFileNew", u"&New", u"Ctrl+N", true, [this] { FileNew(); });
    add(kKsActFileOpen, u"acFileOpen", u"&Open", u"Ctrl+O", true, [this] { FileOpen(); });
    add(kKsActFileRecent, u"acFileRecent", u"Recent...", u"", true, [this] { FileRecent(); });
    add(kKsActFileSave, u"acFileSave", u"&Save", u"Ctrl+S", false, [this] { FileSave(); });
    add(kKsActFileSaveAs, u"acFileSaveAs", u"Save &As...", u"", false, [this] { FileSaveAs(); });
    add(kKsActFileClose, u"acFileClose", u"&Close", u"", false, [this] { FileClose(); });
    AddEngineActions();
    add(kKsActFileExit, u"acFileExit", u"E&xit", u"", true, [this] { view.RequestClose(); });
    AddToggleActions();
    AddMainActions();
    // Built by hand because the helper above would put it in the File menu.
    KsAction leftPanel;
    leftPanel.id = kKsActShowHideInspector;
    leftPanel.name = u"acShowHideInspector";
    leftPanel.caption = u"Show/Hide Object Inspector";
    leftPanel.onExecute = [this] { ShowHideLeftPanel(); };
    actions.Add(std::move(leftPanel));
}

void TKsMainForm::AddToggleActions()
{
    for (const KsToggle& toggle : kKsToggles) {
        KsAction action;
        action.id = toggle.id;
        action.name = toggle.name;
        action.caption = toggle.caption;
        action.autoCheck = true;
        // The capture refers to the table's element, not to the loop's own name for it, so it
        // stays valid after the loop for as long as the table exists.
        action.onExecute = [this, &toggle] { ExecuteToggle(toggle); };
        actions.Add(std::move(action));
    }
    for (const KsSnapMode& mode : kKsSnapModes) {
        KsAction action;
        action.id = mode.id;
        action.name = mode.name;
        action.caption = mode.caption;
        action.autoCheck = true;
        action.onExecute = [this, &mode] { SetSnapModeBit(mode.name, mode.bit); };
        actions.Add(std::move(action));
    }
    KsAction viewMode;
    viewMode.id = kKsActViewmode;
    viewMode.name = u"acCMDViewmode";
    viewMode.caption = u"VMODE";
    viewMode.autoCheck = true;
    viewMode.onExecute = [this] { ViewMode(); };
    actions.Add(std::move(viewMode));
}

// The order matters: the engine is set up before the property window is created, and the document
// actions are switched off before the startup document opens, since opening one switches them on
// again. When no document is opened they stay off. Without an inspector sheet no property window
// is made.
void TKsMainForm::FormCreate(KsWindowRef inspectorSheet)
{
    LoadToolbars();
    SetupEngine(view.MainWindow());
    if (inspectorSheet) {
        hZvProps = zvCreateProps(reinterpret_cast<void*>(inspectorSheet));
        zvPropsUpdate(hZvProps, 0);
    }
    DisableDocumentActions();
    OpenStartupDocument();
}

void TKsMainForm::LoadToolbars()
{
    toolbarLayout = AppIni ? LoadToolbarLayout(*AppIni) : ksDefaultToolbarLayout();
    view.ApplyToolbarLayout(toolbarLayout);
}

// Written before the tabs close, so a close that a save prompt stops keeps it too.
void TKsMainForm::SaveToolbars()
{
    // Updates the layout that LoadToolbars applied with what the view shows now; without AppIni it
    // is kept in memory only.
    view.ReadToolbarLayout(toolbarLayout);
    if (AppIni)
        SaveToolbarLayout(*AppIni, toolbarLayout);
}

int32_t TKsMainForm::FindDocumentIndex(KsWindowRef sheet) const
{
    for (size_t i = 0; i < DocumentList.size(); ++i)
        if (DocumentList[i]->ParentHandle == sheet)
            return static_cast<int32_t>(i);
    return -1;
}

// The pointer belongs to DocumentList. Adding other documents does not move the object, but
// RemoveDocument deletes it, so look it up again after anything that lets messages run.
TCADObject* TKsMainForm::FindDocument(KsWindowRef sheet) const
{
    const int32_t index = FindDocumentIndex(sheet);
    return index < 0 ? nullptr : DocumentList[static_cast<size_t>(index)].get();
}

void TKsMainForm::RemoveDocument(KsWindowRef sheet)
{
    const int32_t index = FindDocumentIndex(sheet);
    if (index < 0)
        return;
    // Cleared before the erase, which deletes the object and would leave this pointer dangling.
    if (CurrentCADObject == DocumentList[static_cast<size_t>(index)].get())
        CurrentCADObject = nullptr;
    DocumentList.erase(DocumentList.begin() + index);
}

// Goes by the tab the view shows, which can differ from CurrentCADObject until PageControlChange
// has run.
TCADObject* TKsMainForm::CurrentDocument() const
{
    const KsWindowRef sheet = view.ActiveSheet();
    return sheet ? FindDocument(sheet) : nullptr;
}

KsWindowRef TKsMainForm::NewDocumentTab(std::u16string_view fileName)
{
    std::u16string name(fileName);
    // Only the engine's exact text for an unnamed drawing gets a number: with the counter at 2,
    // the next one ends in 3. Other names are used as given and leave the counter alone.
    if (name == ksEngineText(kKsKeyNoname)) {
        ++NonameCounter;
        name += cuIntToStr(NonameCounter);
    }
    const KsWindowRef sheet = view.AddSheet();
    DocumentList.push_back(
        std::make_unique<TCADObject>(sheet, name, view.SheetClientRect(sheet), NonameCounter + 1));
    // The object enters the list only after its constructor has returned. A document made by an
    // event in the meantime therefore stands before it, and back() is this one.
    CurrentCADObject = DocumentList.back().get();
    // The engine's events while the document was made may have run another action that made a
    // tab of its own: this document's tab is the one shown, as it is the one the actions work on.
    view.SetActiveSheet(sheet);
    ActivateDocument(*CurrentCADObject);
    ResizeDocumentWindow(sheet);
    if (view.Sheets().size() == 1)
        EnableAllActions();
    UpdateCaptions();
    SyncToggleActions();
    SyncTemplateLayerAction(CurrentCADObject->hZvDrw);
    return sheet;
}

// True only when the tab was removed. False covers a sheet without a document, a close put off
// until an event ends, a command that does not end and a save that was cancelled or failed.
bool TKsMainForm::CloseDocumentTab(KsWindowRef sheet)
{
    bool closed = false;
    TCADObject* document = FindDocument(sheet);
    if (document && eventDepth > 0) {
        // The engine is still inside the call that raised the event: the drawing and its window
        // go once that call has returned (the event's end asks for it).
        deferredCloses.insert(sheet);
        return false;
    }
    closeRefusal.clear();
    if (document) {
        // Done before the save question, so a file saved from here has its template layer locked.
        LockTemplateLayer(document->hZvDrw, true);
        // A window a script deleted has nothing running: its tab closes all the same.
        if (EndRunningCommand(document->hZvWnd) < 1 && zvGetErrorCode() != CAD_ERR_OBJTYPE) {
            // FormClose shows this text when its loop stops. A Cancel at the save question leaves
            // it empty, so the user's own choice brings no message.
            closeRefusal = u"The command running in \"" + document->FileName() + u"\" does not end.";
            return false;
        }
        if (!AskSaveChanges(document->hZvDrw, document->hZvWnd))
            return false;
        // The document is destroyed while the sheet it was made on still exists. Both calls go by
        // the sheet, not by the pointer found before the prompt.
        RemoveDocument(sheet);
        view.RemoveSheet(sheet);
        // Drops a close still waiting for this sheet, which could otherwise hit a later tab that
        // got the same reference.
        deferredCloses.erase(sheet);
        const std::vector<KsWindowRef> left = view.Sheets();
        // RemoveDocument may have left CurrentCADObject null, so PageControlChange is called here
        // to make the first remaining tab's document current.
        if (!left.empty()) {
            view.SetActiveSheet(left.front());
            PageControlChange();
            view.ProcessMessages();
        }
        closed = true;
    }
    // Asked again because the messages processed above may have opened or closed tabs.
    if (view.Sheets().empty()) {
        DisableDocumentActions();
        CurrentCADObject = nullptr;
        RegisterDocumet(u"", 0, 0, 0, nullptr);
    } else {
        UpdateCaptions();
        EnableAllActions();
    }
    return closed;
}

void TKsMainForm::RunDeferredCloses()
{
    // Inside an event the closes wait on; the end of the outermost event asks again.
    if (eventDepth > 0)
        return;
    // The set is emptied before the loop, so a close put off again while it runs goes into a fresh
    // set and does not disturb the iteration. Sheets that have lost their document meanwhile are
    // skipped.
    const std::set<KsWindowRef> sheets = std::exchange(deferredCloses, {});
    for (const KsWindowRef sheet : sheets)
        if (FindDocument(sheet))
            CloseDocumentTab(sheet);
}

// The current folder is the drawings folder while the dialog is open and the Applications folder
// afterwards, whatever the result. The engine's result is passed on for the caller to test.
int32_t TKsMainForm::SaveDrawingAs(ZVHANDLE hZvDrw, ZVHANDLE hZvWnd)
{
    KsSetCurrentFolder(DrawingsPath());
    const int32_t saved = zvDrwSave(hZvDrw, cuStrToWChar(u"<Dialog>").get(), 1, hZvWnd);
    KsSetCurrentFolder(ApplicationsPath());
    return saved;
}

// True means the caller may discard the drawing: it has no changes, they were saved, or the answer
// was No. Cancel, a failed save and an invalid drawing handle give false.
bool TKsMainForm::AskSaveChanges(ZVHANDLE hZvDrw, ZVHANDLE hZvWnd)
{
    if (hZvDrw < 1)
        return false;
    if (zvPropGetBool(hZvDrw, CAD_PROP_DRW_DIRTY) < 1)
        return true;
    const std::u16string fileName = ksDrawingFileName(hZvDrw);
    const int32_t answer = ksMessageBox(0, KsFormat(ksEngineText(kKsKeySaveChanges), fileName),
                                        StripFileExt(ksProgramFileName()), kKsMbYesNoCancel | kKsMbIconQuestion);
    if (answer == kKsIdYes) {
        // When the name passes this test the drawing is saved without SaveDrawingAs's dialog, and
        // the stored last file name stays as it was.
        if (cuFileIsNamed(fileName, ksEngineText(kKsKeyNoname)))
            return zvDrwSave(hZvDrw, cuStrToWChar(u"<Origin>").get(), 1, hZvWnd) > 0;
        if (SaveDrawingAs(hZvDrw, hZvWnd) < 1)
            return false;
        // Read from the drawing again, as the dialog may have given it another name.
        StoreLastFileName(ksDrawingFileName(hZvDrw));
        return true;
    }
    return answer == kKsIdNo;
}

void TKsMainForm::ActivateDocument(const TCADObject& document)
{
    RegisterDocumet(document.FileName(), document.hZvWnd, document.hZvDrw, document.hFirstBlock, nullptr);
}

// A result below 1 means the command did not end; CloseDocumentTab also looks at the error code to
// tell a deleted window from a command that goes on.
int32_t TKsMainForm::EndRunningCommand(ZVHANDLE hZvWnd) const
{
    return zvWndOnClose(hZvWnd);
}

void TKsMainForm::ResetAllDocuments()
{
    // A copy, because ending a command may change the tabs; a sheet whose document has gone is
    // passed over. A refusal is ignored here, as CloseDocumentTab asks each window again and acts
    // on the answer.
    const std::vector<KsWindowRef> sheets = view.Sheets();
    zvProgressCreate(view.MainWindow(), 300, 90, cuStrToWChar(u"").get());
    zvProgressSetText(cuStrToWChar(u"Reset CADs...").get());
    zvProgressStart(0, static_cast<int32_t>(sheets.size()) - 1);
    for (const KsWindowRef sheet : sheets) {
        if (const TCADObject* document = FindDocument(sheet))
            EndRunningCommand(document->hZvWnd);
        zvProgressInc();
    }
    zvProgressDelete();
}

// False keeps the program open. The check for a running script comes first, before the emulator,
// toolbars or tabs are touched.
bool TKsMainForm::FormClose()
{
    if (ksScriptRunActive()) {
        ksMessageBox(view.MainWindow(), ksText(u"KS_SCRIPT_RUNNING_CLOSE"),
                     StripFileExt(ksProgramFileName()), kKsMbOk | kKsMbIconError);
        return false;
    }
    StopEmulator();
    SaveToolbars();
    bool refused = false;
    if (!view.Sheets().empty()) {
        ResetAllDocuments();
        zvProgressCreate(view.MainWindow(), 300, 90, cuStrToWChar(u"").get());
        zvProgressSetText(cuStrToWChar(u"Remove CADs...").get());
        zvProgressStart(0, static_cast<int32_t>(view.Sheets().size()) - 1);
        view.SetActiveSheet(view.Sheets().front());
        // Closes the first tab each time, as each success shortens the list. The first refusal
        // ends the loop; tabs already closed stay closed.
        while (!view.Sheets().empty() && !refused) {
            refused = !CloseDocumentTab(view.Sheets().front());
            zvProgressInc();
        }
        zvProgressDelete();
    }
    if (refused) {
        if (!closeRefusal.empty())
            ksMessageBox(view.MainWindow(), closeRefusal, StripFileExt(ksProgramFileName()), kKsMbOk | kKsMbIconError);
        return false;
    }
    DocumentList.clear();
    // Reached only when no tab refused. Setting the handle to 0 keeps the destructor from deleting
    // the property window again.
    if (hZvProps) {
        zvDeleteProps(hZvProps);
        hZvProps = 0;
    }
    return true;
}

void TKsMainForm::UpdateCaptions()
{
    const KsWindowRef sheet = view.ActiveSheet();
    if (!sheet || !CurrentCADObject)
        return;
    const std::u16string fileName = CurrentCADObject->FileName();
    view.SetSheetCaption(sheet, StripFileExt(fileName));
    view.SetMainCaption(StripFileExt(ksProgramFileName()) + u"[" + fileName + u"]");
    // Whoever updates the captions thus also binds the property window to the current document's
    // window.
    zvWndSetProps(CurrentCADObject->hZvWnd, hZvProps);
}

void TKsMainForm::BindPropertyWindow() const
{
    if (view.ActiveSheet() && CurrentCADObject)
        zvWndSetProps(CurrentCADObject->hZvWnd, hZvProps);
}

void TKsMainForm::ResizeDocumentWindow(KsWindowRef sheet) const
{
    if (const TCADObject* document = FindDocument(sheet)) {
        const KsRect rect = view.SheetClientRect(sheet);
        document->Resize(rect.left, rect.top, rect.width, rect.height);
    }
}

void TKsMainForm::ResizeAllDocumentWindows() const
{
    for (const KsWindowRef sheet : view.Sheets())
        ResizeDocumentWindow(sheet);
}

void TKsMainForm::EnableAllActions()
{
    actions.EnableAll();
    // DisableDocumentActions hides the panel without changing LeftPanelVisible, so the panel comes
    // back here as that setting says.
    view.ShowLeftPanel(LeftPanelVisible);
    view.ActionsChanged();
}

void TKsMainForm::DisableDocumentActions()
{
    view.ShowLeftPanel(false);
    actions.DisableDocumentActions();
    view.ActionsChanged();
}

// Writes the settings file only; the LastFileName in memory that OpenStartupDocument uses is not
// changed.
void TKsMainForm::StoreLastFileName(std::u16string_view name) const
{
    if (AppIni)
        AppIni->WriteString(u"OnAppStart", u"LastFileName", name);
}

void TKsMainForm::OpenStartupDocument()
{
    // A missing or non-numeric setting counts as 1, which opens LastFileName; 2 opens a tab with
    // an empty name. Other values open nothing and leave the document actions off.
    const int32_t state = AppIni ? AppIni->ReadInteger(u"OnAppStart", u"CADOnStartFileState", 1) : 1;
    if (state == 1)
        NewDocumentTab(LastFileName);
    else if (state == 2)
        NewDocumentTab(u"");
    else
        return;
    EnableAllActions();
}

// The mark stands for "unlocked": a lock property of 0 sets it, 1 clears it. A drawing without the
// template layer leaves the mark as it was.
void TKsMainForm::SyncTemplateLayerAction(ZVHANDLE hZvDrw)
{
    if (hZvDrw < 1)
        return;
    const ZVHANDLE layer = zvDrwGetObjectByName(hZvDrw, CAD_OBJ_LAYER, cuStrToWChar(kKsTemplateLayer).get());
    if (layer > 0 &&
        actions.SetChecked(u"acSettingsUnLockTemplateLayer", zvPropGetBool(layer, CAD_PROP_LAYER_LOCKED) < 1))
        view.ActionsChanged();
}

void TKsMainForm::LockTemplateLayer(ZVHANDLE hZvDrw, bool locked) const
{
    if (!CurrentCADObject)
        return;
    const ZVHANDLE layer = zvDrwGetObjectByName(hZvDrw, CAD_OBJ_LAYER, cuStrToWChar(kKsTemplateLayer).get());
    // Written only when the state differs, so asking to lock a layer that is already locked does
    // not touch the drawing.
    if (layer > 0 && (zvPropGetBool(layer, CAD_PROP_LAYER_LOCKED) > 0) != locked)
        zvPropPutBool(layer, CAD_PROP_LAYER_LOCKED, locked ? 1 : 0);
}

void TKsMainForm::PageControlChange()
{
    if (view.Sheets().empty()) {
        CurrentCADObject = nullptr;
        return;
    }
    // Must come first, as the calls below work on CurrentCADObject. NewDocumentTab adds its sheet
    // before the document is in the list, so a switch in between finds null and stops here.
    CurrentCADObject = CurrentDocument();
    if (!CurrentCADObject)
        return;
    SyncTemplateLayerAction(CurrentCADObject->hZvDrw);
    ActivateDocument(*CurrentCADObject);
    zvWndSetFocus(CurrentCADObject->hZvWnd);
    SyncToggleActions();
    BindPropertyWindow();
    UpdateCaptions();
}

void TKsMainForm::PageControlExit()
{
    if (!view.Sheets().empty() && CurrentCADObject)
        SyncTemplateLayerAction(CurrentCADObject->hZvDrw);
}

void TKsMainForm::OpenFromTree(std::u16string_view fileName)
{
    std::error_code error;
    // Folders and missing files are passed over silently; the error code keeps a failed query from
    // throwing.
    if (!std::filesystem::is_regular_file(std::filesystem::path(std::u16string(fileName)), error))
        return;
    const KsTreeOpen rule = ksTreeOpenRule(fileName);
    // A file of a type the program does not know is not read at all.
    if (rule == KsTreeOpen::Unknown)
        return;
    if (rule == KsTreeOpen::Drawing) {
        // In a tab of its own: the current document's unsaved changes are never replaced.
        NewDocumentTab(fileName);
        return;
    }
    // A ".dat" file or an NC program replaces the current model space; its changes are offered
    // for saving first, and Cancel leaves everything as it was.
    TCADObject* document = CurrentCADObject;
    if (document) {
        // Remembered before the prompt, because the sheet can still be looked up afterwards, while
        // the document pointer may no longer be valid.
        const KsWindowRef sheet = document->ParentHandle;
        if (!AskSaveChanges(document->hZvDrw, document->hZvWnd))
            return;
        // The prompt and the save dialog let messages run, which may have closed the tab.
        document = FindDocument(sheet);
        if (!document)
            return;
    }
    if (document) {
        zvBlockClear(document->hFirstBlock, 0);
        zvBlockUpdate(document->hFirstBlock, 1, 0);
    }
    if (rule == KsTreeOpen::NcProgram) {
        // The text is shown even when no document is open; importing needs both the hook and a
        // document.
        view.ShowNcText(ksReadNcText(fileName));
        if (gKsNcImport && document)
            gKsNcImport(fileName, document->hFirstBlock, view.NcSettings());
    }
    if (document) {
        // Updates the block again after the import, so that the zoom that follows works on the new
        // contents.
        zvBlockUpdate(document->hFirstBlock, 1, 0);
        zvWndExeCommand(document->hZvWnd, CAD_CMD_ZOOM_EXT, 0);
    }
}

void TKsMainForm::ShowHideLeftPanel()
{
    if (!CurrentCADObject || view.Sheets().empty())
        return;
    // Toggles from what the view shows now. The document windows are then fitted to the sheets
    // again, whose area may have changed with the panel.
    view.ShowLeftPanel(!view.LeftPanelShown());
    ResizeAllDocumentWindows();
}

void TKsMainForm::FileNew()
{
    NewDocumentTab(ksEngineText(kKsKeyNoname));
    // CurrentWindow is asked for after the tab was made, so the command goes to the new document's
    // window.
    zvWndExeCommand(CurrentWindow(), CAD_CMD_RESET, 0);
}

void TKsMainForm::FileOpen()
{
    std::u16string fileName;
    {
        // The inner block deletes the temporary drawing before the same file is opened in its tab.
        const KsTemporaryDrawing drawing;
        KsSetCurrentFolder(DrawingsPath());
        if (zvDrwLoad(drawing.Get(), cuStrToWChar(u"<Dialog>").get(), 0) > 0)
            fileName = ksDrawingFileName(drawing.Get());
    }
    if (!fileName.empty()) {
        NewDocumentTab(fileName);
        StoreLastFileName(fileName);
    }
    KsSetCurrentFolder(ApplicationsPath());
}

void TKsMainForm::FileRecent()
{
    // The command is asked to end before the list opens; the result is not tested, as the file
    // gets a tab of its own.
    if (CurrentCADObject)
        EndRunningCommand(CurrentCADObject->hZvWnd);
    std::u16string fileName;
    {
        const KsTemporaryDrawing drawing;
        if (zvDrwLoad(drawing.Get(), cuStrToWChar(u"<Recent>").get(), 0) > 0)
            fileName = ksDrawingFileName(drawing.Get());
    }
    if (!fileName.empty())
        NewDocumentTab(fileName);
}

void TKsMainForm::FileSave()
{
    if (!CurrentCADObject)
        return;
    EndRunningCommand(CurrentCADObject->hZvWnd);
    const ZVHANDLE drawing = CurrentCADObject->hZvDrw;
    // The name decides the way: one that passes the test is saved under it directly, any other
    // goes through the dialog and is then stored as the last file name.
    const std::u16string fileName = ksDrawingFileName(drawing);
    if (cuFileIsNamed(fileName, ksEngineText(kKsKeyNoname))) {
        zvDrwSave(drawing, cuStrToWChar(fileName).get(), 0, CurrentCADObject->hZvWnd);
    } else if (SaveDrawingAs(drawing, CurrentCADObject->hZvWnd) > 0) {
        StoreLastFileName(ksDrawingFileName(drawing));
    }
    // Runs on both paths, since the dialog may have changed the name shown on the tab and in the
    // title.
    UpdateCaptions();
}

void TKsMainForm::FileSaveAs()
{
    if (!CurrentCADObject)
        return;
    EndRunningCommand(CurrentCADObject->hZvWnd);
    const ZVHANDLE drawing = CurrentCADObject->hZvDrw;
    if (SaveDrawingAs(drawing, CurrentCADObject->hZvWnd) != 0) {
        StoreLastFileName(ksDrawingFileName(drawing));
        UpdateCaptions();
    }
}

void TKsMainForm::FileClose()
{
    // No active sheet means nothing to do. During an engine event CloseDocumentTab only notes the
    // sheet, and the tab goes when the event ends.
    if (const KsWindowRef sheet = view.ActiveSheet())
        CloseDocumentTab(sheet);
}
