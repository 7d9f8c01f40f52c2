#include "platform/zip/zip_extract.h"

#include "platform/zip/zip_names.h"
#include "support/files/zv_replace_file.h"

#include <set>

namespace {

namespace fs = std::filesystem;

// Whether anything from the target folder down to the file itself is a link or junction (written
// through, it could lead outside).
bool PassesLink(const fs::path& folder, const fs::path& relative)
{
    fs::path walk = folder;
    for (const fs::path& part : relative) {
        walk /= part;
        if (zvIsLink(walk))
            return true;
    }
    return false;
}

std::u16string Number(uint64_t value)
{
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

bool IsReadOnly(const fs::path& file)
{
    std::error_code error;
    const fs::perms perms = fs::status(file, error).permissions();
    return !error && (perms & fs::perms::owner_write) == fs::perms::none;
}

// Whether an existing file is replaced by the entry, by the overwrite rules.
bool Replaces(const fs::path& target, const TZipEntry& entry, const TZipExtractOptions& options)
{
    std::error_code error;
    const fs::file_time_type existing = fs::last_write_time(target, error);
    const fs::file_time_type stored = zipFileTime(entry.dosDate, entry.dosTime);
    switch (options.overwrite) {
    case TZipOverwrite::Always:
        return true;
    case TZipOverwrite::Prompt:
        return options.ask && options.ask(target);
    case TZipOverwrite::IfOlder:
        return !error && existing < stored;
    case TZipOverwrite::IfNewer:
        return !error && existing > stored;
    case TZipOverwrite::Never:
        return false;
    }
    return false;
}

} // namespace

TZipExtractReport zipExtractAll(const fs::path& archive, const fs::path& folder, const TZipExtractOptions& options)
{
    TZipExtractReport report;
    TZipFileSource source(archive);
    if (!source.IsOpen()) {
        report.error = u"The archive cannot be opened: " + archive.u16string();
        return report;
    }
    const std::optional<TZipDirectory> directory = zipReadDirectory(source, report.error);
    if (!directory)
        return report;
    if (options.sizeLimit > 0) {
        uint64_t total = 0;
        for (const TZipEntry& entry : directory->entries)
            total = entry.size > UINT64_MAX - total ? UINT64_MAX : total + entry.size;
        if (total > options.sizeLimit) {
            report.error = u"The archive's files take " + Number(total) + u" bytes, more than " +
                           options.sizeLimitName + u" (" + Number(options.sizeLimit) + u" bytes)";
            return report;
        }
    }
    // The files this run wrote: a later entry whose target is one of them under another name (the
    // file system folds their letter case together, or folders were flattened) is refused, never
    // merged into the file before it.
    std::set<TZvFileId> made;
    for (const TZipEntry& entry : directory->entries) {
        std::optional<fs::path> relative = zipSafeRelativePath(entry.name);
        if (!relative) {
            report.refused.push_back(entry.name + u": the name leads outside the folder");
            continue;
        }
        if (!options.recreateFolders) {
            if (entry.IsFolder())
                continue;
            relative = relative->filename();
        }
        if (PassesLink(folder, *relative)) {
            report.refused.push_back(entry.name + u": a link lies on the way");
            continue;
        }
        const fs::path target = folder / *relative;
        std::error_code error;
        if (entry.IsFolder()) {
            fs::create_directories(target, error);
            if (error)
                report.refused.push_back(entry.name + u": the folder cannot be made");
            continue;
        }
        if (fs::exists(fs::symlink_status(target, error))) {
            if (const std::optional<TZvFileId> id = zvFileId(target); id && made.contains(*id)) {
                report.refused.push_back(entry.name + u": another entry of the archive was written to the same file (" +
                                         target.filename().u16string() + u")");
                continue;
            }
            if (!Replaces(target, entry, options) || (IsReadOnly(target) && !options.replaceReadOnly)) {
                ++report.skipped;
                continue;
            }
        }
        fs::create_directories(target.parent_path(), error);
        TZvReplacement part(target);
        std::u16string why;
        const bool written =
            part.Ok() && zipReadEntry(source, *directory, entry,
                                      [&](std::span<const uint8_t> block) {
                                          return part.Write({reinterpret_cast<const char*>(block.data()), block.size()}) &&
                                                 (!options.progress || options.progress(part.Size()));
                                      },
                                      why);
        if (!part.Ok()) {
            report.writeError = entry.name + u": " + part.Error();
            return report;
        }
        if (!written) {
            if (why.starts_with(u"Cancelled")) {
                report.cancelled = true;
                return report;
            }
            report.refused.push_back(why);
            continue;
        }
        if (IsReadOnly(target))
            fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, error);
        if (!part.Commit()) {
            report.refused.push_back(entry.name + u": " + part.Error());
            continue;
        }
        fs::last_write_time(target, zipFileTime(entry.dosDate, entry.dosTime), error);
        if (const std::optional<TZvFileId> id = zvFileId(target))
            made.insert(*id);
        ++report.extracted;
    }
    return report;
}

std::vector<std::u16string> zipListNames(const fs::path& archive, std::u16string& error)
{
    TZipFileSource source(archive);
    const std::optional<TZipDirectory> directory = zipReadDirectory(source, error);
    std::vector<std::u16string> names;
    if (directory)
        for (const TZipEntry& entry : directory->entries)
            names.push_back(entry.name);
    return names;
}
