// The project file reader, the safe forms of unit names and unit paths, and the project engine
// object that finds units in the project, then in the search folders.
#include "platform/scripter/scproject.h"

#include "platform/scripter/scerror.h"
#include "support/text/zv_utf8.h"

#include <fstream>
#include <system_error>

namespace {

// Turns a project file's bytes into a name and a list of unit paths, writes them back, and feeds
// the listed units to a script engine. Open reads the project, checks each unit path and hands the
// first runnable unit to the engine as its main source; the other units are not read until
// LoadUnit is asked for them by name. A failed Open is remembered in openFailed, which then makes
// Compile and Execute refuse and LastError report the project's error instead of the engine's.
// Paths are tested twice, first as text and then against the file system.
std::u16string_view TrimBlanks(std::u16string_view s)
{
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t'))
        s.remove_prefix(1);
    // The carriage return is cut at the back only, where splitting CRLF text at the line feed
    // leaves it.
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r'))
        s.remove_suffix(1);
    return s;
}

// The dialect of a unit file by its extension; false for another kind of file.
bool DialectOf(const std::filesystem::path& p, TScDialect& dialect)
{
    const std::u16string ext = ScLowerText(p.extension().u16string());
    if (ext == u".psc")
        dialect = TScDialect::Pascal;
    else if (ext == u".bsc")
        dialect = TScDialect::Basic;
    else
        return false;
    return true;
}

// The whole file, or false when it is missing, unreadable or larger than `limit`.
bool ReadFileBytes(const std::filesystem::path& p, uintmax_t limit, std::string& bytes, bool& tooLarge)
{
    tooLarge = false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec))
        return false;
    const uintmax_t size = std::filesystem::file_size(p, ec);
    if (ec)
        return false;
    if (size > limit) {
        tooLarge = true;
        return false;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // A short read counts as failure, so a file that shrank after its size was taken is not passed
    // on padded with zeros.
    return static_cast<uintmax_t>(in.gcount()) == size;
}

// Both paths are made canonical first, so a symbolic link inside the folder that leads elsewhere
// is refused. The comparison goes by whole path components: for the folder /a/proj, the file
// /a/project/x.psc fails at the second name, where a plain string prefix would have matched. A
// path that cannot be resolved counts as outside.
bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& file)
{
    std::error_code ec;
    const std::filesystem::path f = std::filesystem::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const std::filesystem::path p = std::filesystem::weakly_canonical(file, ec);
    if (ec)
        return false;
    auto fi = f.begin();
    auto pi = p.begin();
    for (; fi != f.end(); ++fi, ++pi) {
        if (fi->empty() && std::next(fi) == f.end())
            break;  // a trailing separator
        if (pi == p.end() || *fi != *pi)
            return false;
    }
    return true;
}

}  // namespace

// The byte order mark picks the encoding: FF FE means UTF-16 with the low byte first, so FF FE 41
// 00 gives "A", and anything else is taken as UTF-8.
std::u16string ScDecodeSourceBytes(std::string_view bytes)
{
    std::u16string out;
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) {
        // The bound i + 1 drops an odd last byte rather than reading past the end.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            out.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
        return out;
    }
    size_t i = 0;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        i = 3;
    out = zvFromUtf8(bytes.substr(i));
    return out;
}

// Blank lines and lines starting with a semicolon are skipped but still counted, so error
// positions match the file. Exactly one name and at least one unit are required, in either order.
TScProjectFile ScReadProjectFile(std::string_view bytes)
{
    if (bytes.size() > kScMaxProjectFileBytes)
        throw TScError(u"Project file too large");
    const std::u16string text = ScDecodeSourceBytes(bytes);
    TScProjectFile project;
    bool named = false;
    int lineNo = 0;
    size_t start = 0;
    // With <= an empty text still gets one pass, and a final line feed yields one more empty line.
    // Once end is text.size(), start becomes one more than that and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        ++lineNo;
        const std::u16string_view line = TrimBlanks(std::u16string_view(text).substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == u';')
            continue;
        // The split is at the first equals sign; later ones stay part of the value.
        const size_t eq = line.find(u'=');
        if (eq == std::u16string_view::npos)
            throw TScError(u"'Name=' or 'Unit=' expected", lineNo, 1);
        const std::u16string key = ScLowerText(TrimBlanks(line.substr(0, eq)));
        const std::u16string_view value = TrimBlanks(line.substr(eq + 1));
        if (key == u"name") {
            if (named)
                throw TScError(u"The project is named twice", lineNo, 1);
            if (value.empty())
                throw TScError(u"The project name is empty", lineNo, 1);
            project.name = value;
            named = true;
        } else if (key == u"unit") {
            if (!ScIsProjectRelativePath(value))
                throw TScError(u"Unit file outside the project's folder: '" + std::u16string(value) + u"'", lineNo, 1);
            if (project.units.size() >= kScMaxProjectUnits)
                throw TScError(u"Too many units in the project", lineNo, 1);
            project.units.emplace_back(value);
            // Runs parallel to units, so Open can report a bad unit at the line that listed it.
            project.unitLines.push_back(lineNo);
        } else {
            throw TScError(u"'Name=' or 'Unit=' expected", lineNo, 1);
        }
    }
    if (!named)
        throw TScError(u"The project has no name", lineNo, 1);
    if (project.units.empty())
        throw TScError(u"The project has no units", lineNo, 1);
    return project;
}

// Applies the limits the reader applies and throws rather than produce a file that
// ScReadProjectFile would refuse.
std::string ScWriteProjectFile(const TScProjectFile& project)
{
    // Outer blanks would be trimmed away on reading and a line break would split the entry, so a
    // value with either is rejected.
    const auto oneLine = [](std::u16string_view v) {
        return !v.empty() && TrimBlanks(v).size() == v.size() && v.find_first_of(u"\r\n") == std::u16string_view::npos;
    };
    if (!oneLine(project.name))
        throw TScError(u"The project's name cannot be written: '" + project.name + u"'");
    if (project.units.empty())
        throw TScError(u"The project has no units");
    if (project.units.size() > kScMaxProjectUnits)
        throw TScError(u"Too many units in the project");
    std::string bytes = "Name=" + ScNarrow(project.name) + "\r\n";
    for (const std::u16string& unit : project.units) {
        if (!oneLine(unit) || !ScIsProjectRelativePath(unit))
            throw TScError(u"Unit file outside the project's folder: '" + unit + u"'");
        bytes += "Unit=" + ScNarrow(unit) + "\r\n";
    }
    if (bytes.size() > kScMaxProjectFileBytes)
        throw TScError(u"Project file too large");
    return bytes;
}

// Admits ASCII letters, digits and underscores, with no leading digit. With dots and separators
// excluded, LoadUnit can append an extension and join the name to a folder without leaving that
// folder.
bool ScIsPlainUnitName(std::u16string_view name)
{
    if (name.empty() || name.size() > 255 || (name[0] >= u'0' && name[0] <= u'9'))
        return false;
    for (const char16_t c : name)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    return true;
}

// Judges the text alone and treats both slashes as separators on every platform. "lib/x.psc"
// passes, while "lib/../x.psc" fails at its second part. Links on disk are left to IsInside.
bool ScIsProjectRelativePath(std::u16string_view path)
{
    if (path.empty() || path.size() > 1024 || path.front() == u'/' || path.front() == u'\\')
        return false;
    size_t start = 0;
    for (;;) {
        size_t end = path.find_first_of(u"/\\", start);
        if (end == std::u16string_view::npos)
            end = path.size();
        // Doubled and trailing separators show up here as empty parts: "lib/" gives "lib" and then
        // an empty part, which is refused.
        const std::u16string_view part = path.substr(start, end - start);
        if (part.empty() || part == u"." || part == u"..")
            return false;
        for (const char16_t c : part)
            if (c == u':' || c < 0x20)
                return false;  // a drive, a stream name or a control character
        if (end == path.size())
            return true;
        start = end + 1;
    }
}

TatScriptProject::TatScriptProject()
{
    // Makes this object the engine's source of units, through LoadUnit.
    scripter.SetUnitLoader(this);
}

TatScriptProject::~TatScriptProject() = default;

// Returns false so that Open can record the error and leave in one statement. The line refers to
// the project file, and 0 stands for an error with no position, which also gets column 0.
// projectPath has to be set beforehand, since the file name is taken from it.
bool TatScriptProject::Fail(std::u16string message, int line)
{
    openError = {TScErrorKind::Compile, std::move(message), line, line > 0 ? 1 : 0,
                 projectPath.filename().u16string()};
    openFailed = true;
    return false;
}

const TScErrorInfo& TatScriptProject::LastError() const
{
    return openFailed ? openError : scripter.LastError();
}

bool TatScriptProject::Open(const std::filesystem::path& projectFile)
{
    projectPath = projectFile;
    files.clear();
    name.clear();
    openFailed = false;
    // Clears the previous project's source, so a failed Open does not leave it in the engine.
    scripter.SetSourceText({});
    std::string bytes;
    bool tooLarge = false;
    if (!ReadFileBytes(projectFile, kScMaxProjectFileBytes, bytes, tooLarge))
        return Fail(tooLarge ? u"Project file too large" : u"Cannot read the project file", 0);
    TScProjectFile project;
    try {
        project = ScReadProjectFile(bytes);
    } catch (const TScError& e) {
        return Fail(e.message, e.line);
    }
    // A bare file name has no parent path; "." gives the later joins and IsInside a real folder to
    // work with.
    const std::filesystem::path folder = projectFile.parent_path().empty() ? std::filesystem::path(u".")
                                                                           : projectFile.parent_path();
    size_t mainIndex = 0;  // the first unit that is no form
    for (size_t i = 0; i < project.units.size(); ++i) {
        TUnitFile f;
        f.path = folder / std::filesystem::path(project.units[i]).make_preferred();
        f.name = f.path.stem().u16string();
        // A script form is listed by the IDE but there are no form classes to run it with.
        if (ScSameText(f.path.extension().u16string(), u".sfm"))
            continue;
        if (!DialectOf(f.path, f.dialect))
            return Fail(u"Unit file of unknown kind: '" + project.units[i] + u"'", project.unitLines[i]);
        if (!IsInside(folder, f.path))
            return Fail(u"Unit file outside the project's folder: '" + project.units[i] + u"'", project.unitLines[i]);
        // Units are looked up by stem, without folder or extension, so a/Util.psc and b/Util.bsc
        // would be indistinguishable and the second is refused.
        for (const TUnitFile& other : files)
            if (ScSameText(other.name, f.name))
                return Fail(u"Unit listed twice: '" + f.name + u"'", project.unitLines[i]);
        // Skipped forms make positions in files and project.units differ: with Main.sfm then
        // Main.psc listed, the main unit is files[0] but units[1], and the latter index finds its
        // line.
        if (files.empty())
            mainIndex = i;
        files.push_back(std::move(f));
    }
    if (files.empty())
        return Fail(u"The project has no units to run", 0);
    if (!ReadFileBytes(files.front().path, kScMaxUnitFileBytes, bytes, tooLarge))
        return Fail(u"Cannot read the main unit '" + project.units[mainIndex] + u"'", project.unitLines[mainIndex]);
    name = project.name;
    scripter.SetLanguage(files.front().dialect);
    scripter.SetSourceFileName(files.front().path.filename().u16string());
    scripter.SetSourceText(ScDecodeSourceBytes(bytes));
    return true;
}

bool TatScriptProject::Compile()
{
    // Stopping here keeps the error from Open as the one LastError reports.
    if (openFailed)
        return false;
    return scripter.Compile();
}

bool TatScriptProject::Execute()
{
    if (openFailed)
        return false;
    return scripter.Execute();
}

// Units listed in the project win: the search folders are tried only when no listed unit has this
// name. False means no candidate could be read; a malformed name or an oversized file throws
// instead.
bool TatScriptProject::LoadUnit(std::u16string_view unitName, TScUnitSource& unit)
{
    std::vector<TUnitFile> candidates;
    for (const TUnitFile& f : files)
        if (ScSameText(f.name, unitName))
            candidates.push_back(f);
    if (candidates.empty()) {
        // The name is about to become part of a path, so it is checked first. Listed units need no
        // such check, as Open has already tested their paths.
        if (!ScIsPlainUnitName(unitName))
            throw TScError(u"Unit name is not a plain name: '" + std::u16string(unitName) + u"'");
        std::error_code ec;
        for (const std::u16string& entry : searchPath) {
            std::filesystem::path folder;
            if (ScSameText(entry, u"$(CURDIR)"))
                folder = std::filesystem::current_path(ec);
            else if (ScSameText(entry, u"$(APPDIR)"))
                folder = appDir;
            else
                folder = std::filesystem::path(entry);
            // An empty folder, which current_path also returns on failure, would turn the
            // candidate into a path relative to the working directory.
            if (folder.empty())
                continue;
            // Folder order comes first and .psc goes before .bsc within a folder, so a .bsc in the
            // first folder beats a .psc in the second.
            for (const auto& [ext, dialect] : {std::pair{u".psc", TScDialect::Pascal}, std::pair{u".bsc", TScDialect::Basic}})
                candidates.push_back({std::u16string(unitName), folder / (std::u16string(unitName) + ext), dialect});
        }
    }
    for (const TUnitFile& f : candidates) {
        std::string bytes;
        bool tooLarge = false;
        if (!ReadFileBytes(f.path, kScMaxUnitFileBytes, bytes, tooLarge)) {
            // An oversized file ends the search, so that a later file of the same name does not
            // silently take its place.
            if (tooLarge)
                throw TScError(u"Unit file too large: '" + f.path.filename().u16string() + u"'");
            continue;
        }
        unit.fileName = f.path.filename().u16string();
        unit.text = ScDecodeSourceBytes(bytes);
        unit.dialect = f.dialect;
        return true;
    }
    return false;
}
