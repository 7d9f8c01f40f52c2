/*
 * Both directions are one rewrite of an archive with no entries added, differing only in the bytes
 * put in front.
 */
#include "platform/zip/zip_sfx.h"

#include <fstream>
#include <iterator>
#include <vector>

bool zipToSfx(const std::filesystem::path& stub, const std::filesystem::path& archive,
              const std::filesystem::path& program, std::u16string& error, const TZipProgress& progress)
{
    std::ifstream in(stub, std::ios::binary);
    if (!in) {
        error = u"The self-extracting stub cannot be read: " + stub.u16string();
        return false;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The stub goes in as the prefix, so the writer's position already counts it and the copied
    // entries get offsets from the program's first byte.
    const std::unique_ptr<TZipWriter> writer = TZipWriter::Rewrite(archive, program, bytes, error);
    // A null writer means Rewrite has already set the error.
    return writer && writer->Close(error, progress);
}

bool zipFromSfx(const std::filesystem::path& program, const std::filesystem::path& archive, std::u16string& error,
                const TZipProgress& progress)
{
    const std::unique_ptr<TZipWriter> writer = TZipWriter::Rewrite(program, archive, {}, error);
    return writer && writer->Close(error, progress);
}
