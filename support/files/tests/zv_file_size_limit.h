// A lowered file-size limit for a test's scope, standing for a full disk or a dropped network
// share: writes past the limit fail (SIGXFSZ is ignored, so they fail with EFBIG instead of
// ending the process). Natively only; on Windows the scope does nothing and Active() is false.
#pragma once

#include <cstdint>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

class ZvFileSizeLimit {
public:
    explicit ZvFileSizeLimit(uint64_t bytes)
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
    ~ZvFileSizeLimit()
    {
#ifndef _WIN32
        if (active)
            setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
#endif
    }
    ZvFileSizeLimit(const ZvFileSizeLimit&) = delete;
    ZvFileSizeLimit& operator=(const ZvFileSizeLimit&) = delete;

    bool Active() const { return active; }

private:
    bool active = false;
#ifndef _WIN32
    rlimit previous{};
    void (*previousHandler)(int) = SIG_DFL;
#endif
};
