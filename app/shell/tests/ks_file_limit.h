// A lowered file-size limit for a test's scope, standing for a full disk or a dropped network
// share: writes past the limit fail (SIGXFSZ is ignored, so they fail with EFBIG instead of
// ending the process). Natively only; on Windows the scope does nothing and Active() is false.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

class KsFileSizeLimit {
public:
    explicit KsFileSizeLimit(uint64_t bytes)
    {
#ifndef _WIN32
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (getrlimit(RLIMIT_FSIZE, &previous) == 0) {
            rlimit lowered = previous;
            lowered.rlim_cur = static_cast<rlim_t>(bytes);
            active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        }
#else
        (void)bytes;
#endif
    }
    ~KsFileSizeLimit()
    {
#ifndef _WIN32
        if (active)
            setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
#endif
    }
    KsFileSizeLimit(const KsFileSizeLimit&) = delete;
    KsFileSizeLimit& operator=(const KsFileSizeLimit&) = delete;

    bool Active() const { return active; }

private:
    bool active = false;
#ifndef _WIN32
    rlimit previous{};
    void (*previousHandler)(int) = SIG_DFL;
#endif
};

inline std::string ksReadFileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The entries of a folder other than the ones named: what a failed write left behind.
inline size_t ksFolderEntryCount(const std::filesystem::path& folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}
