// libFuzzer target: a self-extracting program of any bytes taken back to an archive, and that
// archive put behind a stub again; each rewrite must keep every entry's record and bytes, and the
// program's entries must lie behind its stub.
#include "platform/zip/fuzz/zip_fuzz_rewrite.h"
#include "platform/zip/zip_sfx.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TZipFuzzFolder own("zv-zip-sfx-fuzz");
    const std::filesystem::path& folder = own.path;
    const std::filesystem::path program = folder / "program.exe", archive = folder / "archive.zip",
                                again = folder / "again.exe", stub = folder / "stub.bin";
    zipFuzzWrite(program, data, size);
    TZipMemorySource source({data, size});
    std::u16string error;
    const std::optional<TZipDirectory> before = zipReadDirectory(source, error);
    if (!zipFromSfx(program, archive, error))
        return 0;
    if (!before)
        __builtin_trap();
    zipFuzzCheckKept(source, *before, archive, {});

    static const std::string stubBytes = "MZ" + std::string(510, '\x90');
    zipFuzzWrite(stub, reinterpret_cast<const uint8_t*>(stubBytes.data()), stubBytes.size());
    if (!zipToSfx(stub, archive, again, error))
        __builtin_trap();
    zipFuzzCheckKept(source, *before, again, {});
    TZipFileSource made(again);
    const std::optional<TZipDirectory> behind = zipReadDirectory(made, error);
    if (!behind)
        __builtin_trap();
    for (const TZipEntry& entry : behind->entries)
        if (behind->archiveStart + entry.headerOffset < stubBytes.size())
            __builtin_trap();
    return 0;
}
