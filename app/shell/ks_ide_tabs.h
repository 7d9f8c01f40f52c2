// The IDE's editor tabs and file commands: one tab per unit of the open project, the shown unit's
// text lent to the editor (so each unit keeps its caret, selection, undo and modified mark), and
// New, Open, Save, Save As and Save All of units and projects with their file dialogs and
// questions asked through the answer seam.
#pragma once

#include "app/shell/ks_ide_project.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TKsIdeTabs {
public:
    // `editor` is the buffer the editor view shows; `newProjectSource` the text of a new
    // project's unit.
    TKsIdeTabs(TKsIdeProject& project, TEdBuffer& editor, std::u16string newProjectSource);

    TKsIdeProject& Project() { return project; }
    // The tab shown (a unit's index); TKsIdeProject::npos when none.
    size_t Shown() const { return project.Lent(); }
    void Show(size_t index);
    // A tab's caption: the unit's file name, with " *" while it has changes not saved.
    std::u16string Caption(size_t index) const;
    std::vector<std::u16string> Captions() const;
    // Shows the tab of the unit with that file name (where the debugger stands); false when the
    // project has none.
    bool ShowUnitFile(std::u16string_view fileName);

    // Each true when it was done; false when the user cancelled (LastError empty) or it failed
    // (LastError says why). Nothing typed is lost either way.
    bool NewProject();
    bool NewUnit(TScDialect dialect);
    bool OpenProject(const std::filesystem::path& projectFile);
    bool Save();  // the shown unit
    bool SaveAs();
    bool SaveProjectAs();
    bool SaveAll();
    // Before the project closes or another takes its place: changes not saved are asked about
    // (Yes saves them all, No lets them go, Cancel keeps everything); true when it may close.
    bool QueryClose();
    const std::u16string& LastError() const { return error; }
    // Called once the user let the open project go, before New or Open replaces it.
    void OnBeforeClose(std::function<void()> handler) { beforeClose = std::move(handler); }

private:
    // Asks a name for a unit not saved yet (a dialog in `folder`); "" when cancelled.
    std::filesystem::path AskUnitFile(size_t index, const std::filesystem::path& folder);
    bool Fail(std::u16string reason);

    TKsIdeProject& project;
    TEdBuffer& editor;
    std::u16string newProjectSource;
    std::u16string error;
    std::function<void()> beforeClose;
};

// The dialogs' filters and the caption of the IDE's questions.
inline constexpr std::u16string_view kKsIdeProjectFilter = u"Script projects (*.ssproj)|*.ssproj";
inline constexpr std::u16string_view kKsIdeQuestionCaption = u"Kelvaro/CAM - Integrated Development Environment";
