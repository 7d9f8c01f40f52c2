// The script IDE's host: the never-shown form frmScripterMain with its IDE dialog, IDE script
// engine and IDE engine, the component palette that its FormCreate fills, and the project the
// IDE engine opens and runs (the Apps menu's applications run there too).
#pragma once

#include "app/shell/common_utils.h"
#include "platform/scripter/scproject.h"
#include "platform/scripter/scunits.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What closing the IDE does: hide it, or close all its windows.
enum TIDECloseAction : unsigned char { icaHide = 0, icaCloseAll = 1 };

// The IDE's script engine: the settings its compiles and runs use.
struct TIDEScripter {
    TScDialect DefaultLanguage = TScDialect::Pascal;
    bool SaveCompiledCode = false;
    bool ShortBooleanEval = true;
    std::vector<std::u16string> SearchPath{u"$(CURDIR)", u"$(APPDIR)"};
    bool ScriptFilesAsLibraries = false;
    bool ExecutionHooks = false;  // on only while a debugger is bound
    std::u16string SourceText;    // the greeting example a new unit starts from
};

// One class offered on a palette tab, with the units a script needs for it ("" for none).
struct TIDEPaletteEntry {
    std::u16string page;
    std::u16string componentClass;
    std::u16string usedUnits;
    int bracket = 0;  // which Begin/EndRegisterComponents pair it was registered in (from 1; 0 outside)
};

class TIDEEngine {
public:
    TIDEScripter* Scripter = nullptr;
    bool AutoHideTabControl = true;
    bool AutoStyler = true;
    std::u16string FileExtPascalUnit = u".psc";
    std::u16string FileExtBasicUnit = u".bsc";
    std::u16string FileExtForm = u".sfm";
    std::u16string FileExtProject = u".ssproj";

    void BeginRegisterComponents();
    void EndRegisterComponents();
    void RegisterComponent(std::u16string_view APage, std::u16string_view ACompClass, std::u16string_view AUsedUnits);
    const std::vector<TIDEPaletteEntry>& Palette() const { return palette; }
    // The tabs in the order they first received a class.
    std::vector<std::u16string> PaletteTabs() const;

    // Opens a project file in a project of its own (the one open before is closed); false with
    // LastError set when it cannot be read, or while the open project runs.
    bool OpenProject(const std::filesystem::path& projectFile);
    // Compiles and runs the open project's main block.
    bool RunProject();
    TatScriptProject* Project() { return project.get(); }
    const TScErrorInfo& LastError() const;

private:
    std::vector<TIDEPaletteEntry> palette;
    int brackets = 0;
    int openBracket = 0;
    std::unique_ptr<TatScriptProject> project;
    TScErrorInfo error;
};

struct TIDEDialog {
    TIDEEngine* Engine = nullptr;
    std::u16string Title;
    TIDECloseAction CloseAction = icaHide;
    bool ShowInTaskBar = true;
};

class TfrmScripterMain {
public:
    TfrmScripterMain();
    TfrmScripterMain(const TfrmScripterMain&) = delete;
    TfrmScripterMain& operator=(const TfrmScripterMain&) = delete;

    // The current-folder switch, then the palette registrations in their order and the three
    // classes that close the tab "Additional".
    void FormCreate();

    std::u16string Caption = u"frmScripterMain";
    TIDEScripter IDEScripter1;
    TIDEEngine IDEEngine1;
    TIDEDialog IDEDialog1;
};

// The palette as the IDE window's read-only view lists it: each tab in the order it first received
// a class, then its classes indented, each with its unit list in brackets when it has one, as in
// "  TDBGrid (Grids, DBGrids)".
std::vector<std::u16string> ksPaletteViewLines(const TIDEEngine& engine);

// The program's one host, made at its first use (start-up makes it with the other tool windows).
TfrmScripterMain& frmScripterMain();

// The palette registrations, one per tab.
void RegisterWin31Palette(TIDEEngine& engine);
void RegisterSystemPalette(TIDEEngine& engine);
void RegisterDataAccessPalette(TIDEEngine& engine);
void RegisterDataControlsPalette(TIDEEngine& engine);
void RegisterAdoPalette(TIDEEngine& engine);
void RegisterZeosPalette(TIDEEngine& engine);
void RegisterVclZipPalette(TIDEEngine& engine);
void RegisterDialogsComps(TIDEEngine& engine);
void RegisterStdComps(TIDEEngine& engine);
void RegisterAdditionalComps(TIDEEngine& engine);
