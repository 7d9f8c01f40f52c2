// Extracting an archive into a folder: entry names checked to stay inside it (no absolute names,
// drives, ".." or links on the way), the overwrite modes, read-only targets, folders recreated or
// not, each file written aside and put in place only when its size and CRC were right.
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
};

struct TZipExtractReport {
    int32_t extracted = 0;                // files written
    int32_t skipped = 0;                  // left as they were by the overwrite rules
    std::vector<std::u16string> refused;  // "name: reason" for every entry not extracted by fault
    std::u16string error;                 // the archive itself could not be read
    bool cancelled = false;
    // Every entry was extracted (or is a folder) and checked.
    bool Complete() const { return error.empty() && !cancelled && skipped == 0 && refused.empty(); }
};

TZipExtractReport zipExtractAll(const std::filesystem::path& archive, const std::filesystem::path& folder,
                                const TZipExtractOptions& options);

// The entries' names of an archive; empty with error set when it cannot be read.
std::vector<std::u16string> zipListNames(const std::filesystem::path& archive, std::u16string& error);
