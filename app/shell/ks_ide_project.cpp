// The IDE's project: its units read whole and saved whole, new units and projects, Save As.
#include "app/shell/ks_ide_project.h"

#include "app/shell/common_utils.h"
#include "platform/scripter/scerror.h"

#include "support/files/zv_replace_file.h"
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kKsIdeFormNote = u"(a script form: listed, not run here)";

// A file read whole, no larger than `most` bytes; false when it cannot be.
bool KsIdeReadWhole(const fs::path& path, uintmax_t most, std::string& bytes)
{
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > most)
        return false;
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set but not its end bit, so both tests are
    // false.
    return in.good() || in.eof();
}

fs::path KsIdeCanonical(const fs::path& p)
{
    // The weak form also accepts a path whose last parts do not exist yet, as a save target's may
    // not. If it fails, the path is only tidied as text.
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

bool KsIdeSameFile(const fs::path& a, const fs::path& b)
{
    // An empty path equals nothing, not even another empty one, so a unit without a file always
    // counts as moved when it is saved.
    return !a.empty() && !b.empty() && KsIdeCanonical(a) == KsIdeCanonical(b);
}

std::u16string_view KsIdeUnitExt(TScDialect dialect)
{
    return dialect == TScDialect::Basic ? u".bsc" : u".psc";
}

// The unit kind a file's extension names; false for one that is no unit.
bool KsIdeUnitDialect(const fs::path& file, TScDialect& dialect)
{
    // The case of the extension does not matter. On false, the caller's dialect is left as it was.
    const std::u16string ext = ScLowerText(file.extension().u16string());
    if (ext != u".psc" && ext != u".bsc")
        return false;
    dialect = ext == u".bsc" ? TScDialect::Basic : TScDialect::Pascal;
    return true;
}

}  // namespace

// Everything is read into locals and the engine opens the project before any member changes, so a
// failure at any step leaves the project that was open as it is.
bool TKsIdeProject::Open(const fs::path& projectFile, std::u16string& error)
{
    std::string bytes;
    if (!KsIdeReadWhole(projectFile, kScMaxProjectFileBytes, bytes)) {
        error = u"The project \"" + projectFile.u16string() + u"\" cannot be read";
        return false;
    }
    TScProjectFile listed;
    try {
        listed = ScReadProjectFile(bytes);
    } catch (const TScError& e) {
        error = e.message;
        return false;
    }
    std::vector<TKsIdeUnit> read;
    const fs::path folder = projectFile.parent_path();
    for (const std::u16string& file : listed.units) {
        TKsIdeUnit u;
        u.file = file;
        u.path = folder / fs::path(file).make_preferred();
        u.isForm = ScSameText(fs::path(file).extension().u16string(), u".sfm");
        KsIdeUnitDialect(u.path, u.dialect);
        if (u.isForm) {
            u.text.SetText(kKsIdeFormNote);
        } else {
            std::string unitBytes;
            // The listed path is checked before the file is touched, so a project file cannot make
            // the IDE read a unit from outside its folder.
            if (!ScIsProjectRelativePath(file) || !KsIdeReadWhole(u.path, kScMaxUnitFileBytes, unitBytes)) {
                error = u"The unit \"" + file + u"\" cannot be read";
                return false;
            }
            u.text.SetText(ScDecodeSourceBytes(unitBytes));
        }
        read.push_back(std::move(u));
    }
    auto engine = std::make_unique<TatScriptProject>();
    engine->SetAppDir(fs::path(cuAppPath()));
    if (!engine->Open(projectFile)) {
        error = engine->LastError().message;
        return false;
    }
    // The lent text goes back while the old units still exist; later, the index would point into
    // the new list.
    ReturnLent();
    projectPath = projectFile;
    name = listed.name;
    units = std::move(read);
    project = std::move(engine);
    listChanged = false;
    return true;
}

void TKsIdeProject::New(std::u16string_view source)
{
    Close();
    name = u"Project1";
    NewUnit(TScDialect::Pascal, source);
    // NewUnit has just marked the list as changed; a fresh project starts unmodified.
    listChanged = false;
}

void TKsIdeProject::Close()
{
    ReturnLent();
    projectPath.clear();
    name.clear();
    units.clear();
    project.reset();
    listChanged = false;
}

// A bare file name is tried first, then the path as listed. "Unit1.psc" thus finds a unit listed
// in a sub-folder, while a name with folders is matched in the second pass.
TKsIdeUnit* TKsIdeProject::FindUnit(std::u16string_view file)
{
    const size_t i = IndexOf(file);
    if (i != npos)
        return &units[i];
    for (TKsIdeUnit& u : units)
        if (ScSameText(u.file, file))
            return &u;
    return nullptr;
}

size_t TKsIdeProject::IndexOf(std::u16string_view fileName) const
{
    for (size_t i = 0; i < units.size(); ++i)
        if (ScSameText(fs::path(units[i].file).filename().u16string(), fileName) ||
            (!units[i].Untitled() && ScSameText(units[i].path.filename().u16string(), fileName)))
            return i;
    return npos;
}

TEdBuffer& TKsIdeProject::Text(size_t index)
{
    // While a unit is lent, its own slot holds what the editor had before, so texts must be read
    // through here. With nothing lent, lent is npos, which no valid index equals.
    return index == lent ? *lentTo : units.at(index).text;
}

const TEdBuffer& TKsIdeProject::Text(size_t index) const
{
    return index == lent ? *lentTo : units.at(index).text;
}

void TKsIdeProject::LendText(size_t index, TEdBuffer& editor)
{
    ReturnLent();
    if (index >= units.size())
        return;
    // A swap, not a copy: the editor works on the unit's real buffer with its modified state. The
    // editor has to stay alive until ReturnLent swaps the two back.
    std::swap(editor, units[index].text);
    lent = index;
    lentTo = &editor;
}

void TKsIdeProject::ReturnLent()
{
    if (lent != npos && lentTo != nullptr && lent < units.size())
        std::swap(*lentTo, units[lent].text);
    lent = npos;
    lentTo = nullptr;
}

size_t TKsIdeProject::NewUnit(TScDialect dialect, std::u16string_view source)
{
    std::u16string stem;
    for (int n = 1;; ++n) {
        stem = u"Unit" + ScAscii(std::to_string(n));
        bool taken = false;
        // Stems are compared without the extension, so Unit1.bsc also makes Unit1 taken for a new
        // Pascal unit, which becomes Unit2.psc.
        for (const TKsIdeUnit& u : units)
            taken = taken || ScSameText(fs::path(u.file).stem().u16string(), stem);
        std::error_code ec;
        if (!taken && (Untitled() || !fs::exists(Folder() / (stem + std::u16string(KsIdeUnitExt(dialect))), ec)))
            break;
    }
    TKsIdeUnit u;
    u.file = stem + std::u16string(KsIdeUnitExt(dialect));
    u.dialect = dialect;
    u.text.SetText(source);
    units.push_back(std::move(u));
    listChanged = true;
    return units.size() - 1;
}

bool TKsIdeProject::Modified() const
{
    if (listChanged)
        return true;
    for (size_t i = 0; i < units.size(); ++i)
        if (!units[i].isForm && Text(i).Modified())
            return true;
    return false;
}

bool TKsIdeProject::UnitTarget(size_t index, const fs::path& projectFile, const fs::path& chosen, fs::path& target,
                               std::u16string& error) const
{
    const TKsIdeUnit& u = units.at(index);
    // Both sides are brought to canonical form, as the relative path further down is worked out
    // from the text alone.
    const fs::path folder = KsIdeCanonical(projectFile.parent_path());
    target = chosen.empty() ? folder / fs::path(u.file).make_preferred() : chosen;
    // The extension is added only to a name the user chose without one: "Main" for a Basic unit
    // becomes "Main.bsc".
    if (!chosen.empty() && target.extension().empty())
        target += fs::path(std::u16string(u.isForm ? u".sfm" : KsIdeUnitExt(u.dialect)));
    target = KsIdeCanonical(target);
    TScDialect dialect{};
    if (!u.isForm && !KsIdeUnitDialect(target, dialect)) {
        error = u"A unit is saved as a .psc (Pascal) or .bsc (Basic) file: \"" + target.filename().u16string() + u"\"";
        return false;
    }
    if (!u.isForm && !ScIsPlainUnitName(target.stem().u16string())) {
        error = u"\"" + target.stem().u16string() + u"\" cannot name a unit: letters, digits and '_' only, not starting with a digit";
        return false;
    }
    // A target outside the folder comes out with leading ".." parts or empty, and is refused.
    const std::u16string relative = target.lexically_relative(folder).u16string();
    if (!ScIsProjectRelativePath(relative)) {
        error = u"A unit is saved in the project's folder or below it: \"" + target.u16string() + u"\"";
        return false;
    }
    return true;
}

bool TKsIdeProject::WriteProjectFile(const fs::path& file, const std::u16string& projectName,
                                     const std::vector<std::u16string>& unitFiles, std::u16string& error) const
{
    TScProjectFile listed;
    listed.name = projectName;
    listed.units = unitFiles;
    try {
        // zvReplaceFile returns an empty text on success, so the error text itself tells the
        // outcome.
        error = zvReplaceFile(file, ScWriteProjectFile(listed));
    } catch (const TScError& e) {
        error = e.message;
    }
    return error.empty();
}

bool TKsIdeProject::ReopenEngine(std::u16string& error)
{
    // The same engine object is kept: a debugger stays bound to it.
    if (!project) {
        project = std::make_unique<TatScriptProject>();
        project->SetAppDir(fs::path(cuAppPath()));
    }
    if (project->Open(projectPath))
        return true;
    error = project->LastError().message;
    return false;
}

bool TKsIdeProject::SaveUnit(size_t index, std::u16string& error)
{
    TKsIdeUnit& u = units.at(index);
    if (u.isForm)
        return true;
    if (u.Untitled()) {
        error = u"The unit \"" + u.file + u"\" has no file yet";
        return false;
    }
    error = zvReplaceFile(u.path, ScNarrow(Text(index).Text()));
    if (!error.empty())
        return false;
    Text(index).MarkSaved();
    return true;
}

bool TKsIdeProject::SaveUnitAs(size_t index, fs::path file, const TKsIdeMayReplace& mayReplace, std::u16string& error)
{
    // Cleared first because false with an empty error has a meaning of its own: the user declined
    // to replace a file.
    error.clear();
    if (Untitled()) {
        error = u"The project has no file yet";
        return false;
    }
    if (units.at(index).isForm) {
        error = u"A script form cannot be saved here";
        return false;
    }
    fs::path target;
    if (!UnitTarget(index, projectPath, file, target, error))
        return false;
    for (size_t i = 0; i < units.size(); ++i)
        if (i != index && ScSameText(fs::path(units[i].file).stem().u16string(), target.stem().u16string())) {
            error = u"The project has a unit \"" + target.stem().u16string() + u"\" already";
            return false;
        }
    TKsIdeUnit& u = units[index];
    std::error_code ec;
    // No question is asked for the unit's own file, and without a callback an existing file is
    // replaced unasked.
    if (fs::exists(target, ec) && !KsIdeSameFile(target, u.path) && mayReplace && !mayReplace(target))
        return false;
    error = zvReplaceFile(target, ScNarrow(Text(index).Text()));
    if (!error.empty())
        return false;
    const std::u16string relative = target.lexically_relative(KsIdeCanonical(Folder())).u16string();
    // The project file is not written here; the flag leaves that to the next SaveAll.
    if (!ScSameText(relative, u.file) || u.Untitled())
        listChanged = true;
    u.file = relative;
    u.path = target;
    // The unit's language follows the new extension: a Pascal unit saved as .bsc becomes Basic.
    KsIdeUnitDialect(target, u.dialect);
    Text(index).MarkSaved();
    return true;
}

bool TKsIdeProject::SaveProjectAs(fs::path file, const std::vector<fs::path>& unitFiles, const TKsIdeMayReplace& mayReplace,
                                  std::u16string& error)
{
    error.clear();
    if (units.empty()) {
        error = u"No project is open";
        return false;
    }
    if (file.extension().empty())
        file += fs::path(u".ssproj");
    file = KsIdeCanonical(file);
    if (!ScSameText(file.extension().u16string(), u".ssproj")) {
        error = u"A project is saved as a .ssproj file: \"" + file.filename().u16string() + u"\"";
        return false;
    }
    std::vector<fs::path> targets(units.size());
    std::vector<std::u16string> listed(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        // If fewer paths are given than units, the rest get an empty choice and keep their listed
        // path under the new project's folder.
        if (!UnitTarget(i, file, i < unitFiles.size() ? unitFiles[i] : fs::path(), targets[i], error))
            return false;
        if (units[i].isForm && units[i].Untitled()) {
            error = u"The form \"" + units[i].file + u"\" has no file";
            return false;
        }
        listed[i] = targets[i].lexically_relative(file.parent_path()).u16string();
        for (size_t j = 0; j < i; ++j)
            if (ScSameText(targets[j].stem().u16string(), targets[i].stem().u16string())) {
                error = u"The project has a unit \"" + targets[i].stem().u16string() + u"\" already";
                return false;
            }
    }
    std::error_code ec;
    // All questions come before the first write, so a refusal leaves the disk untouched.
    for (size_t i = 0; i < units.size(); ++i)
        if (fs::exists(targets[i], ec) && !KsIdeSameFile(targets[i], units[i].path) && mayReplace && !mayReplace(targets[i]))
            return false;
    if (fs::exists(file, ec) && !KsIdeSameFile(file, projectPath) && mayReplace && !mayReplace(file))
        return false;
    // Every file first; the open project takes the new names only once all are written.
    for (size_t i = 0; i < units.size(); ++i) {
        const TKsIdeUnit& u = units[i];
        const bool moved = !KsIdeSameFile(targets[i], u.path);
        if (u.isForm) {
            std::string bytes;
            // A form's text here is only the note, so its bytes are copied from the old file
            // instead.
            if (moved && !KsIdeReadWhole(u.path, kScMaxUnitFileBytes, bytes)) {
                error = u"The form \"" + u.file + u"\" cannot be read";
                return false;
            }
            if (moved && !(error = zvReplaceFile(targets[i], bytes)).empty())
                return false;
        } else if (moved || Text(i).Modified()) {
            error = zvReplaceFile(targets[i], ScNarrow(Text(i).Text()));
            if (!error.empty())
                return false;
        }
    }
    const std::u16string projectName = file.stem().u16string();
    // Written after the units, so it does not list a file that could not be saved.
    if (!WriteProjectFile(file, projectName, listed, error))
        return false;
    for (size_t i = 0; i < units.size(); ++i) {
        units[i].file = listed[i];
        units[i].path = targets[i];
        KsIdeUnitDialect(targets[i], units[i].dialect);
        if (!units[i].isForm)
            Text(i).MarkSaved();
    }
    projectPath = file;
    name = projectName;
    listChanged = false;
    // If only this fails, the result is false although the files are written and the new names are
    // in force.
    return ReopenEngine(error);
}

bool TKsIdeProject::SaveAll(std::u16string& error)
{
    error.clear();
    if (Untitled()) {
        error = u"The project has no file yet";
        return false;
    }
    // Units without a file are passed to SaveUnit on purpose: it refuses them with a message,
    // where skipping them would hide that they are unsaved.
    for (size_t i = 0; i < units.size(); ++i)
        if (!units[i].isForm && (units[i].Untitled() || Text(i).Modified()) && !SaveUnit(i, error))
            return false;
    if (!listChanged)
        return true;
    std::vector<std::u16string> listed;
    for (const TKsIdeUnit& u : units)
        listed.push_back(u.file);
    if (!WriteProjectFile(projectPath, name, listed, error))
        return false;
    listChanged = false;
    return true;
}

bool TKsIdeProject::PrepareRun(std::u16string& error)
{
    if (units.empty()) {
        error = u"No project is open";
        return false;
    }
    // The engine opens the project from disk, so unsaved edits would not be part of the run.
    if (!SaveAll(error))
        return false;
    return ReopenEngine(error);
}

std::vector<std::u16string> TKsIdeProject::FormNotes() const
{
    std::vector<std::u16string> notes;
    for (const TKsIdeUnit& u : units)
        if (u.isForm)
            notes.push_back(u"The form \"" + u.file + u"\" is listed but not run: script forms are not available here.");
    return notes;
}
