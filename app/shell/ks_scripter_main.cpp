// The script IDE's host form, its palette registrations as one table per tab, and the IDE
// engine's project.
#include "app/shell/ks_scripter_main.h"

#include "app/shell/common_utils.h"
#include "platform/scripter/scstate.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Classes that share one unit list, in the order they are offered.
struct TKsPaletteGroup {
    // Refers to an array in the caller's braced table, which lives only until the registering call
    // is over, so a group must not be kept.
    std::initializer_list<std::u16string_view> classes;
    std::u16string_view units;
};

// Registers one whole tab inside one bracket, group by group and class by class. The order of the
// table is therefore the order of the palette, and moving a class to another group moves it on the
// tab.
void KsRegisterPaletteTab(TIDEEngine& engine, std::u16string_view page, std::initializer_list<TKsPaletteGroup> groups)
{
    engine.BeginRegisterComponents();
    for (const TKsPaletteGroup& g : groups)
        for (const std::u16string_view c : g.classes)
            engine.RegisterComponent(page, c, g.units);
    engine.EndRegisterComponents();
}

constexpr std::u16string_view kKsIdeTitle = u"Kelvaro/CAM - Integrated Development Environment";

constexpr std::u16string_view kKsIdeGreeting = u"begin\r\n  ShowMessage('Hello from Kelvaro/CAM');\r\nend.\r\n";

}  // namespace

void RegisterWin31Palette(TIDEEngine& engine)
{
    KsRegisterPaletteTab(engine, u"Win 3.1",
                         {{{u"TOutline"}, u"outline"},
                          {{u"TTabbedNotebook"}, u"tabnotbk"},
                          {{u"TNotebook", u"THeader"}, u"ExtCtrls"},
                          {{u"TFileListBox", u"TDirectoryListBox", u"TDriveComboBox", u"TFilterComboBox"}, u"FileCtrl"}});
}

void RegisterSystemPalette(TIDEEngine& engine)
{
    KsRegisterPaletteTab(engine, u"System", {{{u"TTimer", u"TPaintBox"}, u"ExtCtrls"}, {{u"TMediaPlayer"}, u"MPlayer"}});
}

void RegisterDataAccessPalette(TIDEEngine& engine)
{
    KsRegisterPaletteTab(engine, u"Data Access", {{{u"TDataSource"}, u"DB"}});
}

void RegisterDataControlsPalette(TIDEEngine& engine)
{
    // Several groups name the same unit list, DBCtrls. They stay apart because joining them would
    // bring TDBMemo and its neighbours in front of TDBEdit.
    KsRegisterPaletteTab(engine, u"Data Controls",
                         {{{u"TDBGrid"}, u"Grids,DBGrids"},
                          {{u"TDBNavigator"}, u"ExtCtrls,DBCtrls"},
                          {{u"TDBText"}, u"DBCtrls"},
                          {{u"TDBEdit"}, u"Mask,DBCtrls"},
                          {{u"TDBMemo", u"TDBImage", u"TDBListBox", u"TDBComboBox", u"TDBCheckBox"}, u"DBCtrls"},
                          {{u"TDBRadioGroup"}, u"ExtCtrls,DBCtrls"},
                          {{u"TDBLookupListBox", u"TDBLookupComboBox"}, u"DBCtrls"},
                          {{u"TDBRichEdit"}, u"ComCtrls,DBCtrls"}});
}

void RegisterAdoPalette(TIDEEngine& engine)
{
    KsRegisterPaletteTab(engine, u"ADO",
                         {{{u"TADOConnection", u"TADOCommand", u"TADODataSet", u"TADOTable", u"TADOQuery", u"TADOStoredProc"},
                           u"DB,ADODB"}});
}

void RegisterZeosPalette(TIDEEngine& engine)
{
    KsRegisterPaletteTab(engine, u"Zeos Acces",
                         {{{u"TZConnection", u"TZReadOnlyQuery"}, u""},
                          {{u"TZQuery", u"TZTable"}, u"ZDataset"},
                          {{u"TZUpdateSQL", u"TZConnectionGroup", u"TZGroupedConnection", u"TZStoredProc", u"TZSQLMetadata",
                            u"TZSQLProcessor", u"TZSQLMonitor", u"TZSequence", u"TZIBEventAlerter", u"TZPgEventAlerter"},
                           u""}});
}

void RegisterVclZipPalette(TIDEEngine& engine)
{
    KsRegisterPaletteTab(engine, u"VCLZip",
                         {{{u"TSFXConfig"}, u"kpSFXCfg"}, {{u"TVCLZip"}, u"VCLZip"}, {{u"TVCLUnZip"}, u"VCLUnZip"}});
}

void RegisterDialogsComps(TIDEEngine& engine)
{
    KsRegisterPaletteTab(engine, u"Dialogs",
                         {{{u"TOpenPictureDialog", u"TSavePictureDialog", u"TSaveTextFileDialog", u"TOpenTextFileDialog"}, u"ExtDlgs"},
                          {{u"TColorDialog", u"TFindDialog", u"TReplaceDialog", u"TPageSetupDialog"}, u"Dialogs"}});
}

void RegisterStdComps(TIDEEngine& engine)
{
    KsRegisterPaletteTab(engine, u"Standard", {{{u"TScrollBar"}, u"StdCtrls"}, {{u"TActionList"}, u"ActnList"}});
}

void RegisterAdditionalComps(TIDEEngine& engine)
{
    // ExtCtrls comes back in several groups for the sake of the class order. The tab is not
    // complete after this call: FormCreate adds three more classes to it.
    KsRegisterPaletteTab(engine, u"Additional",
                         {{{u"TMaskEdit"}, u"Mask"},
                          {{u"TStaticText"}, u"StdCtrls"},
                          {{u"TLinkLabel", u"TControlBar"}, u"ExtCtrls"},
                          {{u"TApplicationEvents"}, u"AppEvnts"},
                          {{u"TValueListEditor"}, u"ValEdit"},
                          {{u"TLabeledEdit", u"TButtonedEdit", u"TColorBox", u"TColorListBox"}, u"ExtCtrls"},
                          {{u"TCategoryButtons"}, u"CategoryButtons"},
                          {{u"TDockTabSet"}, u"DockTabSet"},
                          {{u"TTabSet"}, u"Tabs"},
                          {{u"TTrayIcon", u"TFlowPanel", u"TGridPanel"}, u"ExtCtrls"},
                          {{u"TBalloonHint"}, u"Controls"},
                          {{u"TCategoryPanelGroup"}, u"ExtCtrls"}});
}

void TIDEEngine::BeginRegisterComponents()
{
    // Numbers are handed out upwards and not used again, so the ten tabs that FormCreate registers
    // on a new engine get brackets 1 to 10. Brackets do not nest: a second Begin simply replaces
    // the open number, and one End closes it.
    openBracket = ++brackets;
}

void TIDEEngine::EndRegisterComponents()
{
    openBracket = 0;
}

void TIDEEngine::RegisterComponent(std::u16string_view APage, std::u16string_view ACompClass, std::u16string_view AUsedUnits)
{
    // The texts are copied into the entry, so the caller's views need not outlive the call.
    // Nothing looks for duplicates: a class registered twice is listed twice.
    palette.push_back({std::u16string(APage), std::u16string(ACompClass), std::u16string(AUsedUnits), openBracket});
}

std::vector<std::u16string> TIDEEngine::PaletteTabs() const
{
    std::vector<std::u16string> tabs;
    // A linear search instead of a set keeps the tabs in the order of their first class. A page
    // that gets more classes later keeps its place, and pages are told apart by their exact text.
    for (const TIDEPaletteEntry& e : palette)
        if (std::find(tabs.begin(), tabs.end(), e.page) == tabs.end())
            tabs.push_back(e.page);
    return tabs;
}

std::vector<std::u16string> ksPaletteViewLines(const TIDEEngine& engine)
{
    std::vector<std::u16string> lines;
    for (const std::u16string& tab : engine.PaletteTabs()) {
        lines.push_back(tab);
        // The whole palette is scanned again for each tab, which gathers classes under their tab
        // even when they were registered at different times, and keeps their registration order
        // within it.
        for (const TIDEPaletteEntry& e : engine.Palette()) {
            if (e.page != tab)
                continue;
            std::u16string line = u"  " + e.componentClass;
            if (!e.usedUnits.empty()) {
                line += u" (";
                // Only the shown text gets a space after each comma: "Grids,DBGrids" is listed as
                // "Grids, DBGrids", and the entry itself stays as registered.
                for (const char16_t c : e.usedUnits)
                    line += c == u',' ? std::u16string(u", ") : std::u16string(1, c);
                line += u')';
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

bool TIDEEngine::OpenProject(const std::filesystem::path& projectFile)
{
    // This has to come before the assignment below, which destroys the project held so far and
    // with it the engine that would still be running.
    if (project && project->Scripter().Running()) {
        error = {TScErrorKind::Compile, u"A script project runs already", 0, 0, projectFile.u16string()};
        return false;
    }
    // Each opening starts from a new project, so nothing of the one before carries over. The old
    // one is gone from here on even if the new file cannot be read, and pointers got from
    // Project() before this are no longer valid.
    project = std::make_unique<TatScriptProject>();
    if (Scripter != nullptr) {
        project->SetSearchPath(Scripter->SearchPath);
        project->Scripter().SetLanguage(Scripter->DefaultLanguage);
    }
    // The search path, the language and the application folder are all set before Open, so they
    // are in place when the project file is read.
    project->SetAppDir(std::filesystem::path(cuAppPath()));
    // With the engine's own error cleared, LastError passes on the project's, which is where a
    // failure of Open is then looked up.
    error = {};
    return project->Open(projectFile);
}

bool TIDEEngine::RunProject()
{
    if (!project) {
        error = {TScErrorKind::Compile, u"No project is open", 0, 0, {}};
        return false;
    }
    // A failed compile ends here without executing anything. Neither step writes the engine's own
    // error; their errors are kept by the project.
    return project->Compile() && project->Execute();
}

const TScErrorInfo& TIDEEngine::LastError() const
{
    // The engine's own error comes first, and the project's is given only while there is none. The
    // result is a reference into this engine or its project, so copy it before opening another
    // project.
    return project && error.kind == TScErrorKind::None ? project->LastError() : error;
}

// The dialog and the engine are given the addresses of sibling members, which is why the form
// cannot be copied. The links are made before FormCreate fills the palette.
TfrmScripterMain::TfrmScripterMain()
{
    IDEScripter1.SourceText = std::u16string(kKsIdeGreeting);
    IDEEngine1.Scripter = &IDEScripter1;
    IDEDialog1.Engine = &IDEEngine1;
    IDEDialog1.Title = std::u16string(kKsIdeTitle);
    IDEDialog1.CloseAction = icaCloseAll;
    IDEDialog1.ShowInTaskBar = false;
    FormCreate();
}

// Meant to run once, from the constructor: registrations are only ever appended, so a second call
// would list every class twice.
void TfrmScripterMain::FormCreate()
{
    ForceCurrentDirectory = true;
    RegisterWin31Palette(IDEEngine1);
    RegisterSystemPalette(IDEEngine1);
    RegisterDataAccessPalette(IDEEngine1);
    RegisterDataControlsPalette(IDEEngine1);
    RegisterAdoPalette(IDEEngine1);
    RegisterZeosPalette(IDEEngine1);
    RegisterVclZipPalette(IDEEngine1);
    RegisterDialogsComps(IDEEngine1);
    RegisterStdComps(IDEEngine1);
    RegisterAdditionalComps(IDEEngine1);
    // These three calls stand outside any bracket and so get bracket 0. The page text is the same
    // as in RegisterAdditionalComps, so they still appear on that tab, after its other classes.
    IDEEngine1.RegisterComponent(u"Additional", u"TStringGrid", u"Grids");
    IDEEngine1.RegisterComponent(u"Additional", u"TDrawGrid", u"Grids");
    IDEEngine1.RegisterComponent(u"Additional", u"TScrollBox", u"Forms");
}

TfrmScripterMain& frmScripterMain()
{
    // The engine's process-wide state is made first, so that it outlives the host's project.
    (void)scripterState();
    // Made at the first call and destroyed at program exit, in the reverse order of the statics
    // completed before it.
    static TfrmScripterMain host;
    return host;
}
