// The IDE's open project: the project file's units with the text of each as the editor holds it,
// read whole when opened and saved whole through a temporary file and a rename, new units and
// projects not saved yet, Save As of a unit (renamed in the project) and of the project, and the
// project engine object that runs them. Form files (.sfm) are listed but cannot be opened or run here.
#pragma once

#include "platform/editor/ed_buffer.h"
#include "platform/scripter/scproject.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TKsIdeUnit {
    std::u16string file;           // as the project file names it; a new unit's offered name
    std::filesystem::path path;    // empty while the unit was never saved
    TScDialect dialect = TScDialect::Pascal;
    bool isForm = false;  // listed only
    TEdBuffer text;       // see TKsIdeProject::Text: while lent to an editor, the editor holds it
    bool Untitled() const { return path.empty(); }
};

// Asked before a save replaces a file other than the one the unit or project was read from.
using TKsIdeMayReplace = std::function<bool(const std::filesystem::path& file)>;

class TKsIdeProject {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    // Reads the project file and every unit it lists; false with `error` set (nothing changed)
    // when the project or one of its units cannot be read.
    bool Open(const std::filesystem::path& projectFile, std::u16string& error);
    // A project not saved yet ("Project1") of one Pascal unit ("Unit1.psc") holding `source`.
    void New(std::u16string_view source);
    void Close();
    bool IsOpen() const { return !units.empty(); }
    bool Untitled() const { return projectPath.empty(); }
    const std::filesystem::path& Path() const { return projectPath; }
    const std::u16string& Name() const { return name; }
    // The folder new and renamed units go to: the project's, or "" while it is not saved.
    std::filesystem::path Folder() const { return projectPath.parent_path(); }
    std::vector<TKsIdeUnit>& Units() { return units; }
    const std::vector<TKsIdeUnit>& Units() const { return units; }
    TKsIdeUnit* FindUnit(std::u16string_view file);
    // The index of the unit with that file name (the debugger names units so); npos when none.
    size_t IndexOf(std::u16string_view fileName) const;

    // A unit's text wherever it is now: in the unit, or in the editor it is lent to.
    TEdBuffer& Text(size_t index);
    const TEdBuffer& Text(size_t index) const;
    // Lends a unit's text to an editor's buffer by swapping the two, so that text, caret,
    // selection, undo and the modified mark travel with it; the unit lent before gets its text
    // back first. npos returns the lent text and lends none.
    void LendText(size_t index, TEdBuffer& editor);
    size_t Lent() const { return lent; }

    // A new unit not saved yet holding `source`, named "Unit<n>" with the dialect's extension;
    // its index.
    size_t NewUnit(TScDialect dialect, std::u16string_view source);
    // Whether anything would be lost by closing: a unit's text or the list of units changed.
    bool Modified() const;
    bool UnitModified(size_t index) const { return Text(index).Modified(); }

    // Writes one unit that has a file; false with the reason.
    bool SaveUnit(size_t index, std::u16string& error);
    // Writes a unit under a new name in the project's folder or below it (the unit kind's
    // extension added when none is given), and renames it in the project. False with `error`
    // empty when `mayReplace` said no.
    bool SaveUnitAs(size_t index, std::filesystem::path file, const TKsIdeMayReplace& mayReplace, std::u16string& error);
    // Writes the project under a new name (".ssproj" added when none is given), its units with
    // it: a unit given a name in `unitFiles` (by index; empty or missing: as it is named) goes
    // there, which must be the new folder or below it; the others keep their names relative to
    // the project. Nothing in the open project changes unless every file was written. False with
    // `error` empty when `mayReplace` said no.
    bool SaveProjectAs(std::filesystem::path file, const std::vector<std::filesystem::path>& unitFiles,
                       const TKsIdeMayReplace& mayReplace, std::u16string& error);
    // Writes every changed unit, each replaced whole, and the project file when its units changed;
    // false with the first failure's reason, the units not written staying changed. The project
    // and its units must have files.
    bool SaveAll(std::u16string& error);
    // Before a run: every changed unit saved and the project read again by its engine object, so
    // that the run takes what the editor shows. False with the reason.
    bool PrepareRun(std::u16string& error);
    // The project's engine object (made anew by each Open; the first Save As of a new project
    // makes it, later ones keep it); null before and while the project was never saved.
    TatScriptProject* Engine() { return project.get(); }
    // Said in the output before a run: the form files that are not run.
    std::vector<std::u16string> FormNotes() const;

private:
    // Where unit `index` goes when the project is written as `projectFile`; false with the reason.
    bool UnitTarget(size_t index, const std::filesystem::path& projectFile, const std::filesystem::path& chosen,
                    std::filesystem::path& target, std::u16string& error) const;
    bool WriteProjectFile(const std::filesystem::path& file, const std::u16string& projectName,
                          const std::vector<std::u16string>& unitFiles, std::u16string& error) const;
    bool ReopenEngine(std::u16string& error);
    void ReturnLent();

    std::filesystem::path projectPath;
    std::u16string name;
    std::vector<TKsIdeUnit> units;
    std::unique_ptr<TatScriptProject> project;
    bool listChanged = false;
    size_t lent = npos;
    TEdBuffer* lentTo = nullptr;
};
