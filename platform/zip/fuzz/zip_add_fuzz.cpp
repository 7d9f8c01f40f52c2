// libFuzzer target: adding to an archive of any bytes. One entry is added under a name the archive
// may already hold; the archive written again must keep every other entry's record and bytes.
#include "platform/zip/fuzz/zip_fuzz_rewrite.h"
#include "platform/zip/zip_writer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TZipFuzzFolder own("zv-zip-add-fuzz");
    const std::filesystem::path& folder = own.path;
    const std::filesystem::path archive = folder / "archive.zip";
    zipFuzzWrite(archive, data, size);
    TZipMemorySource source({data, size});
    std::u16string error;
    const std::optional<TZipDirectory> before = zipReadDirectory(source, error);
    const std::unique_ptr<TZipWriter> writer = TZipWriter::Open(archive, true, error);
    if (!writer)
        return 0;
    // A name in code page 437's upper half and beyond it: stored in UTF-8 with its flag.
    const std::u16string added = u"added \u00e9\u4e2d.nc";
    const std::string bytes = "G00 X0 Y0\r\n";
    if (!writer->AddBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, added, 6, 0x5A21, 0, error) ||
        !writer->Close(error))
        return 0;
    // Open read the same directory the memory source gives.
    if (!before)
        __builtin_trap();
    zipFuzzCheckKept(source, *before, archive, added);
    return 0;
}
