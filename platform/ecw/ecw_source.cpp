// The byte sources of the raster reader: a file opened for reading only, or bytes in memory.
#include "platform/ecw/ecw_raster.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

// Serves byte ranges by offset, whole or not at all: each request is checked against the size
// taken at construction before a byte is moved. The file source shares one stream among its reads,
// and each read moves its position, so calls on one source must not overlap. The memory source
// copies its input, so the caller's buffer may go away afterwards.
class EcwFileSource final : public EcwSource {
public:
    explicit EcwFileSource(const std::u16string& path)
    {
        // With an error_code these queries report failure without throwing; the stream then stays
        // closed, which IsOpen shows.
        std::error_code error;
        const std::filesystem::path name(path);
        if (!std::filesystem::is_regular_file(name, error))
            return;
        const auto size = std::filesystem::file_size(name, error);
        if (error)
            return;
        in.open(name, std::ios::binary | std::ios::in);
        if (in.is_open())
            bytes = static_cast<uint64_t>(size);
    }

    bool IsOpen() const { return in.is_open(); }
    uint64_t Size() const override { return bytes; }

    bool ReadAt(uint64_t offset, std::span<uint8_t> out) override
    {
        // Subtracting avoids the overflow that offset + out.size() could have. With 100 bytes and
        // offset 90, 10 bytes pass and 11 are refused.
        if (offset > bytes || out.size() > bytes - offset)
            return false;
        if (out.empty())
            return true;
        if (offset > static_cast<uint64_t>(std::numeric_limits<std::streamoff>::max()))
            return false;
        // An earlier short read leaves the stream's fail bit set, and every later read would fail
        // without this.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
        // A file that shrank after it was opened gives a short count here.
        return in.gcount() == static_cast<std::streamsize>(out.size());
    }

private:
    std::ifstream in;
    uint64_t bytes = 0;
};

class EcwMemorySource final : public EcwSource {
public:
    explicit EcwMemorySource(std::span<const uint8_t> data) : bytes(data.begin(), data.end()) {}
    uint64_t Size() const override { return bytes.size(); }
    bool ReadAt(uint64_t offset, std::span<uint8_t> out) override
    {
        if (offset > bytes.size() || out.size() > bytes.size() - offset)
            return false;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }

private:
    std::vector<uint8_t> bytes;
};

} // namespace

std::unique_ptr<EcwSource> ecwOpenFileSource(const std::u16string& path)
{
    auto file = std::make_unique<EcwFileSource>(path);
    if (!file->IsOpen())
        return nullptr;
    return file;
}

std::unique_ptr<EcwSource> ecwMemorySource(std::span<const uint8_t> bytes)
{
    return std::make_unique<EcwMemorySource>(bytes);
}
