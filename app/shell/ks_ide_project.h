// The IDE's open project: the project file's units with the text of each as the editor holds it,
// read whole when opened and saved whole through a temporary file and a rename, and the project
// engine object that runs them. Form files (.sfm) are listed but cannot be opened or run here.
#pragma once

#include "platform/editor/ed_buffer.h"
#include "platform/scripter/scproject.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct TKsIdeUnit {
    std::u16string file;  // as the project file names it
    std::filesystem::path path;
    TScDialect dialect = TScDialect::Pascal;
    bool isForm = false;  // listed only
    TEdBuffer text;
};

class TKsIdeProject {
public:
    // Reads the project file and every unit it lists; false with `error` set (nothing changed)
    // when the project or one of its units cannot be read.
    bool Open(const std::filesystem::path& projectFile, std::u16string& error);
    bool IsOpen() const { return project != nullptr; }
    std::vector<TKsIdeUnit>& Units() { return units; }
    TKsIdeUnit* FindUnit(std::u16string_view file);
    // Writes every changed unit, each replaced whole; false with the first failure's reason, the
    // units not written staying changed.
    bool SaveAll(std::u16string& error);
    // Before a run: every changed unit saved and the project read again by its engine object, so
    // that the run takes what the editor shows. False with the reason.
    bool PrepareRun(std::u16string& error);
    // The project's engine object (made anew by each Open); null before.
    TatScriptProject* Engine() { return project.get(); }
    // Said in the output before a run: the form files that are not run.
    std::vector<std::u16string> FormNotes() const;

private:
    std::filesystem::path projectPath;
    std::vector<TKsIdeUnit> units;
    std::unique_ptr<TatScriptProject> project;
};
