// The IDE's project: its units read whole and saved whole.
#include "app/shell/ks_ide_project.h"

#include "app/shell/common_utils.h"
#include "app/shell/ks_replace_file.h"
#include "platform/scripter/scerror.h"

#include <fstream>
#include <iterator>

namespace {

// A file read whole, no larger than `most` bytes; false when it cannot be.
bool KsIdeReadWhole(const std::filesystem::path& path, uintmax_t most, std::string& bytes)
{
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > most)
        return false;
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

}  // namespace

bool TKsIdeProject::Open(const std::filesystem::path& projectFile, std::u16string& error)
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
    const std::filesystem::path folder = projectFile.parent_path();
    for (const std::u16string& file : listed.units) {
        TKsIdeUnit u;
        u.file = file;
        u.path = folder / std::filesystem::path(file).make_preferred();
        const std::u16string ext = ScLowerText(std::filesystem::path(file).extension().u16string());
        u.isForm = ext == u".sfm";
        u.dialect = ext == u".bsc" ? TScDialect::Basic : TScDialect::Pascal;
        if (!u.isForm) {
            std::string unitBytes;
            if (!ScIsProjectRelativePath(file) || !KsIdeReadWhole(u.path, kScMaxUnitFileBytes, unitBytes)) {
                error = u"The unit \"" + file + u"\" cannot be read";
                return false;
            }
            u.text.SetText(ScDecodeSourceBytes(unitBytes));
        }
        read.push_back(std::move(u));
    }
    auto engine = std::make_unique<TatScriptProject>();
    engine->SetAppDir(std::filesystem::path(cuAppPath()));
    if (!engine->Open(projectFile)) {
        error = engine->LastError().message;
        return false;
    }
    projectPath = projectFile;
    units = std::move(read);
    project = std::move(engine);
    return true;
}

TKsIdeUnit* TKsIdeProject::FindUnit(std::u16string_view file)
{
    for (TKsIdeUnit& u : units)
        if (ScSameText(u.file, file) || ScSameText(u.path.filename().u16string(), file))
            return &u;
    return nullptr;
}

bool TKsIdeProject::SaveAll(std::u16string& error)
{
    for (TKsIdeUnit& u : units) {
        if (u.isForm || !u.text.Modified())
            continue;
        error = ksReplaceFile(u.path.u16string(), ScNarrow(u.text.Text()));
        if (!error.empty())
            return false;
        u.text.MarkSaved();
    }
    return true;
}

bool TKsIdeProject::PrepareRun(std::u16string& error)
{
    if (!project) {
        error = u"No project is open";
        return false;
    }
    if (!SaveAll(error))
        return false;
    if (project->Open(projectPath))
        return true;
    error = project->LastError().message;
    return false;
}

std::vector<std::u16string> TKsIdeProject::FormNotes() const
{
    std::vector<std::u16string> notes;
    for (const TKsIdeUnit& u : units)
        if (u.isForm)
            notes.push_back(u"The form \"" + u.file + u"\" is listed but not run: script forms are not available here.");
    return notes;
}
