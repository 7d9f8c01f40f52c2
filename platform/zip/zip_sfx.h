// Self-extracting programs: an archive behind the extracting program's stub, its offsets moved so
// that any reader finds its entries; and the archive taken out again.
#pragma once

#include "platform/zip/zip_writer.h"

#include <filesystem>
#include <string>

// The progress is polled per block copied (false cancels: nothing is written).
bool zipToSfx(const std::filesystem::path& stub, const std::filesystem::path& archive,
              const std::filesystem::path& program, std::u16string& error, const TZipProgress& progress = {});
bool zipFromSfx(const std::filesystem::path& program, const std::filesystem::path& archive, std::u16string& error,
                const TZipProgress& progress = {});
