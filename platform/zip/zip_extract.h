// Extracting an archive into a folder: entry names checked to stay inside it (no absolute names,
// drives, ".." or links or junctions on the way, none followed or replaced), the overwrite modes,
// read-only targets, folders recreated or not, each file written to a new file of its own beside
// it and put in place only when its size and CRC were right; an entry that would land on a file an
// earlier entry of the run wrote (names the file system folds together, flattened folders) is
// refused and reported. An archive whose entries overlap, or whose files together exceed the
// caller's bound, is refused before anything is written.
#pragma once

#include "platform/zip/zip_reader.h"
#include "platform/zip/zip_writer.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

enum class TZipOverwrite { Always, Prompt, IfOlder, IfNewer, Never };

struct TZipExtractOptions {
    bool recreateFolders = true;
    bool replaceReadOnly = true;
    TZipOverwrite overwrite = TZipOverwrite::Prompt;
    // Asked for an existing file under Prompt; true replaces it.
    std::function<bool(const std::filesystem::path&)> ask;
    // Polled per block with the bytes of the current entry; false cancels.
    TZipProgress progress;
    // The most bytes the archive's files may take together (0: no bound), and what the bound is,
    // for the report ("the free space of the target folder").
    uint64_t sizeLimit = 0;
    std::u16string sizeLimitName;
};

struct TZipExtractReport {
    int32_t extracted = 0;                // files written
    int32_t skipped = 0;                  // left as they were by the overwrite rules
    std::vector<std::u16string> refused;  // "name: reason" for every entry not extracted by fault
    std::u16string error;                 // the archive itself could not be read, or is refused whole
    std::u16string writeError;            // a file could not be written, with the system's reason;
                                          // the extraction stopped there
    bool cancelled = false;
    // Every entry was extracted (or is a folder) and checked.
    bool Complete() const
    {
        return error.empty() && writeError.empty() && !cancelled && skipped == 0 && refused.empty();
    }
};

TZipExtractReport zipExtractAll(const std::filesystem::path& archive, const std::filesystem::path& folder,
                                const TZipExtractOptions& options);

// The entries' names of an archive; empty with error set when it cannot be read.
std::vector<std::u16string> zipListNames(const std::filesystem::path& archive, std::u16string& error);
