// Script projects: a project file (`.ssproj`) names a project and its unit files, the main unit
// first; the project engine object compiles the main unit with the units it uses on TatScripter.
#pragma once

#include "platform/scripter/scripter.h"
#include "platform/scripter/scunits.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Largest project file and unit file that a project reads.
inline constexpr uintmax_t kScMaxProjectFileBytes = 64 * 1024;
inline constexpr uintmax_t kScMaxUnitFileBytes = 16 * 1024 * 1024;
// Most units one project file lists.
inline constexpr size_t kScMaxProjectUnits = 1000;

// A project file: text lines "Name=<project name>" and "Unit=<file relative to the project>";
// blank lines and lines starting with ';' are skipped. The first unit is the main unit.
struct TScProjectFile {
    std::u16string name;
    std::vector<std::u16string> units;
    std::vector<int> unitLines;  // line of each unit in the file
};

// Reads a project file's bytes (UTF-8, with or without its mark); throws TScError with the
// line of the first fault.
TScProjectFile ScReadProjectFile(std::string_view bytes);
// The bytes of a project file that ScReadProjectFile reads back as `project` (UTF-8, "\r\n" after
// each line); throws TScError for a project it would refuse (no name, a name with a line break,
// no units, too many, a unit path outside the project's folder).
std::string ScWriteProjectFile(const TScProjectFile& project);
// A source file's bytes as text: UTF-16 when it starts with that mark, otherwise UTF-8 (bytes
// that are no UTF-8 read as U+FFFD).
std::u16string ScDecodeSourceBytes(std::string_view bytes);

// A unit name that may become a file name: letters, digits and '_', not starting with a digit.
bool ScIsPlainUnitName(std::u16string_view name);
// A unit line of a project: a relative path that stays inside the project's folder (no drive,
// no root, no "..").
bool ScIsProjectRelativePath(std::u16string_view path);

class TatScriptProject : private TScUnitLoader {
public:
    TatScriptProject();
    ~TatScriptProject() override;

    // Reads the project file and its main unit; on failure LastError tells why (the unit is the
    // project file, the line its line).
    bool Open(const std::filesystem::path& projectFile);
    const std::u16string& Name() const { return name; }
    bool Compile();
    bool Execute();
    const TScErrorInfo& LastError() const;
    TatScripter& Scripter() { return scripter; }

    // The folders searched for a unit that the project does not list, in order; "$(CURDIR)" is
    // the current folder at compile time and "$(APPDIR)" the program's folder.
    void SetSearchPath(std::vector<std::u16string> folders) { searchPath = std::move(folders); }
    void SetAppDir(std::filesystem::path folder) { appDir = std::move(folder); }

private:
    struct TUnitFile {
        std::u16string name;  // the file name without its extension
        std::filesystem::path path;
        TScDialect dialect = TScDialect::Pascal;
    };

    bool LoadUnit(std::u16string_view unitName, TScUnitSource& unit) override;
    bool Fail(std::u16string message, int line);

    TatScripter scripter;
    std::u16string name;
    std::filesystem::path projectPath;
    std::vector<TUnitFile> files;
    std::vector<std::u16string> searchPath{u"$(CURDIR)", u"$(APPDIR)"};
    std::filesystem::path appDir;
    TScErrorInfo openError;
    bool openFailed = false;
};
