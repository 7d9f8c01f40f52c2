// The main window's other actions: the tool windows, the CAM display, the settings (background
// picture, connection file, default template, template layer), the developer mode with its
// password, the about box and the Apps menu with the script applications it runs.
#include "app/shell/app_settings.h"
#include "app/shell/ks_texts.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_main_form.h"
#include "app/shell/ks_password.h"
#include "app/shell/ks_startup.h"

#include <filesystem>
#include <functional>
#include <system_error>

namespace {

// Fills the action list with the tool, CAM, settings and help commands and carries them out.
// AddMainActions ties each id and name to a handler, and the methods below do the work on the
// current document's window, on global settings also written to AppIni, or on script applications.
// Scripts started from the Apps menu or by an action pass through RunApp, which enters the
// Applications folder before ExecScriptApp starts the project.
constexpr std::u16string_view kKsPictureFilter =
    u"Pictures (*.bmp;*.jpg;*.jpeg;*.png)|*.bmp;*.jpg;*.jpeg;*.png|All files (*.*)|*.*";
constexpr std::u16string_view kKsDrawingFilter = u"Drawings (*.zvd)|*.zvd|All files (*.*)|*.*";

// The current folder becomes the Applications folder, where the scripts' file dialogs start too.
void EnterApplicationsFolder()
{
    // The overload with an error code does not throw when the folder cannot be entered; the
    // process then stays in the folder it was in.
    std::error_code error;
    std::filesystem::current_path(std::filesystem::path(ApplicationsPath()), error);
    ForceCurrentDirectory = true;
}

} // namespace

void TKsMainForm::AddMainActions()
{
    struct Row {
        int32_t id;
        std::u16string_view name;
        std::u16string_view caption;
        bool autoCheck;
        std::function<void()> handler;
    };
    // The handlers of the autoCheck rows that read Checked take it as the state now wanted:
    // checked starts the emulator, unchecked stops it.
    const Row rows[] = {
        {kKsActCAMPostprocessors, u"acCAMPostprocessors", u"Postprocessors", false,
         [] { ksShowToolWindow(u"frmMachines"); }},
        {kKsActCAMDrawingBrowser, u"acCAMDrawingBrowser", u"Drawing Browser", false,
         [] { ksShowToolWindow(u"frmDrawingBrowser"); }},
        {kKsActCAMMacroMan, u"acCAMMacroMan", u"Macro Mananager", false,
         [] { ksShowToolWindow(u"frmMacroMan"); }},
        {kKsActToolsZip, u"acToolsZip", u"Zip", false, [] { ksShowToolWindow(u"frmZip"); }},
        {kKsActToolsTMSScripter, u"acToolsTMSScripter", u"Integrated Development Environment", true,
         [] {
             // Entered before the window is shown, so the window already starts in the
             // Applications folder.
             EnterApplicationsFolder();
             ksShowToolWindow(u"frmScripterMain");
         }},
        {kKsActHelpAbout, u"acHelpAbout", u"&About...", false, [this] { view.ShowAbout(); }},
        {kKsActCAMShowHideRapidMoves, u"acCAMShowHideRapidMoves", u"Show/Hide RapidMoves", true,
         [this] { ShowHideRapidMoves(); }},
        {kKsActCAMEmuStartStop, u"acCAMEmuStartStop", u"Start/Stop Emulator", true,
         [this] {
             if (actions.Checked(u"acCAMEmuStartStop"))
                 StartEmulator();
             else
                 StopEmulator();
             view.ProcessMessages();
         }},
        {kKsActCAMEmulParams, u"acCAMEmulParams", u"Emulator Parameter", false, [this] { EmulatorParameters(); }},
        // Listed in the Dimensions menu but never shown; it starts nothing.
        {kKsActDimMarkCenter, u"acDimMarkCenter", u"Mark Center", false, [] {}},
        {kKsActDrawTangentLine, u"acDrawTangentLine", u"Tangential Line...", false,
         [this] { RunApp(u"TanLine"); }},
        {kKsActSettingsSetBackgImage, u"acSettingsSetBackgImage", u"Set Background Image...", false,
         [this] { SetBackgroundImage(); }},
        {kKsActSettingsSetConnStrFile, u"acSettingsSetConnStrFile", u"Set Connection File", false,
         [this] { SetConnectionFile(); }},
        {kKsActSettingsSetDefTemplate, u"acSettingsSetDefTemplate", u"Set Default Template", false,
         [this] { SetDefaultTemplate(); }},
        {kKsActSettingsOpenCurrentTemplateFile, u"acSettingsOpenCurrentTemplateFile", u"Open Current Template", false,
         [this] { OpenCurrentTemplate(); }},
        {kKsActSettingsUnLockTemplateLayer, u"acSettingsUnLockTemplateLayer", u"Unlock Temlpate Layer", true,
         [this] {
             // A check mark means unlocked, hence the negation: checked passes locked = false,
             // unchecked passes true.
             if (CurrentCADObject)
                 LockTemplateLayer(CurrentCADObject->hZvDrw, !actions.Checked(u"acSettingsUnLockTemplateLayer"));
         }},
        {kKsActSettingsSetKelvaroMode, u"acSettingsSetKelvaroMode", u"Kelvaro Mode", false,
         [this] { SetKelvaroMode(); }},
        {kKsActSystemChangePwd, u"acSystemChangePwd", u"Change password", false, [] { ksChangePassword(); }},
    };
    // Like every action of the main window's tools and settings, they work only with a document.
    for (const Row& row : rows) {
        KsAction action;
        action.id = row.id;
        action.name = row.name;
        action.caption = row.caption;
        action.autoCheck = row.autoCheck;
        // Copied, not moved, because the rows are const; the action keeps its own handler after
        // the table is gone.
        action.onExecute = row.handler;
        actions.Add(std::move(action));
    }
    // Comes after the loop, since it looks up by name two actions that the loop adds.
    LoadKelvaroMode();
}

// Does not tell the view: it runs while the form is being constructed, and FormCreate reports the
// actions later through DisableDocumentActions.
void TKsMainForm::LoadKelvaroMode()
{
    actions.SetChecked(u"acSettingsSetKelvaroMode", KelvaroMode);
    actions.SetVisible(u"acToolsTMSScripter", KelvaroMode);
}

void TKsMainForm::SetKelvaroMode()
{
    // The row has autoCheck off, so the mark follows only what ksToggleKelvaroMode returns. The
    // scripter's visibility is then read from that mark, which keeps the two in step.
    actions.SetChecked(u"acSettingsSetKelvaroMode", ksToggleKelvaroMode());
    actions.SetVisible(u"acToolsTMSScripter", actions.Checked(u"acSettingsSetKelvaroMode"));
    view.ActionsChanged();
}

void TKsMainForm::ShowHideRapidMoves()
{
    const ZVHANDLE window = CurrentWindow();
    if (!window)
        return;
    // Toggles from the window's own property, not from the check mark: a value above 0 becomes 0,
    // while 0 or a negative result becomes 1.
    zvPropPutBool(window, CAD_PROP_WND_JUMPLINES, zvPropGetBool(window, CAD_PROP_WND_JUMPLINES) > 0 ? 0 : 1);
    zvWndRedraw(window);
}

void TKsMainForm::StartEmulator()
{
    if (const ZVHANDLE window = CurrentWindow())
        zvWndEmulator(window, CAD_EMUL_START);
}

void TKsMainForm::StopEmulator()
{
    if (const ZVHANDLE window = CurrentWindow())
        zvWndEmulator(window, CAD_EMUL_STOP);
}

void TKsMainForm::EmulatorParameters()
{
    if (const ZVHANDLE window = CurrentWindow())
        zvWndEmulator(window, CAD_EMUL_PARAMS);
}

void TKsMainForm::SetBackgroundImage()
{
    // Tested before the dialog opens, so no picture is asked for when there is no window to show
    // it in.
    const ZVHANDLE window = CurrentWindow();
    if (!window)
        return;
    const std::u16string file = cuOpenFileDialog(kKsPictureFilter, ImagesPath());
    if (file.empty())
        return;
    // Written as a text the engine loads the picture and shows it; a Boolean written after it
    // would take the picture away again.
    zvPropPutStr(window, CAD_PROP_WND_BGIMAGE, cuStrToWChar(file).get());
    zvWndRedraw(window);
}

void TKsMainForm::SetConnectionFile()
{
    const std::u16string file = cuOpenFileDialog(u"", DbPath());
    if (file.empty())
        return;
    // The value in memory changes even when there is no AppIni; the choice then lasts only as long
    // as the program runs.
    ConnectionStringFile = file;
    if (AppIni)
        AppIni->WriteString(u"DB", u"ConnectionStringFile", file);
}

void TKsMainForm::SetDefaultTemplate()
{
    const std::u16string file = cuOpenFileDialog(kKsDrawingFilter, TemplatesPath());
    if (file.empty())
        return;
    DefaultTemplate = file;
    // Outside a batch this replaces the settings file at once; a refused write stays in AppIni's
    // memory for its next flush.
    if (AppIni)
        AppIni->WriteString(u"GlobalOptions", u"DefaultTemplate", file);
}

void TKsMainForm::OpenCurrentTemplate()
{
    if (DefaultTemplate.empty()) {
        ksMessageBox(view.MainWindow(), ksText(u"KS_NO_TEMPLATE"), ksText(u"KS_CAPTION"), kKsMbOk);
        return;
    }
    // The file is tried in a drawing of its own first, so a template that does not load opens no tab.
    const std::u16string name = DefaultTemplate;
    const ZVHANDLE probe = zvCreateDrawing();
    if (!probe)
        return;
    const bool loads = zvDrwLoad(probe, cuStrToWChar(name).get(), 0) > 0;
    // The probe is deleted before the tab opens, so the file is not held by two drawings at once.
    // Only the result of the load is carried over.
    zvDeleteDrawing(probe);
    if (loads)
        NewDocumentTab(name);
}

void TKsMainForm::BuildAppsMenu()
{
    appItems = ksListApps(ApplicationsPath());
    // Each entry needs a command id of its own, and both ends of the range count: ids 100 to 119,
    // for example, would leave room for 20 entries. Folders beyond that are dropped from the list.
    const size_t most = kKsActAppsLast - kKsActAppsFirst + 1;
    if (appItems.size() > most)
        appItems.resize(most);
}

bool TKsMainForm::RunAppMenuItem(int32_t id)
{
    if (id < kKsActAppsFirst || id > kKsActAppsLast)
        return false;
    // The entry's place is its distance from the first id, so the third id gives index 2. The
    // order of appItems must therefore match the order in which the menu hands out its ids. An id
    // inside the range but past the list is refused below.
    const auto index = static_cast<size_t>(id - kKsActAppsFirst);
    if (index >= appItems.size())
        return false;
    // A copy: the script may rebuild the menu while it runs.
    const std::u16string folder = appItems[index].folder;
    RunApp(folder);
    return true;
}

bool TKsMainForm::RunApp(std::u16string_view folder)
{
    // Checked before anything else, so a refused name leaves the current folder unchanged and
    // starts no script.
    if (!ksIsAppFolderName(folder))
        return false;
    EnterApplicationsFolder();
    return ExecScriptApp(ksAppProjectFile(ApplicationsPath(), folder));
}

bool TKsMainForm::ExecScriptApp(std::u16string_view projectFile)
{
    return ksExecScriptApp(projectFile, view.MainWindow());
}
