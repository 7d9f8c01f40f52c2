// Linked into every test program: the program's temporary folder is a folder of its own, made as
// it starts and removed as it ends. ctest runs programs and shards of one program side by side,
// and their tests name fixed files in the temporary folder; in a shared folder one program's clean-up
// would delete the file another is reading. Wine takes its temporary folder from its own registry,
// not from the starting shell, so the folder is set here for both builds.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

int ProcessId()
{
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

bool SetTemp(const std::filesystem::path& dir)
{
#ifdef _WIN32
    const std::wstring text = dir.wstring();
    return _wputenv_s(L"TMP", text.c_str()) == 0 && _wputenv_s(L"TEMP", text.c_str()) == 0;
#else
    return setenv("TMPDIR", dir.c_str(), 1) == 0;
#endif
}

class PrivateTemp {
public:
    PrivateTemp()
    {
        std::error_code error;
        const std::filesystem::path shared = std::filesystem::temp_directory_path(error);
        if (error)
            return;
        // A process identifier is unique among the running programs; a folder left by an earlier
        // program of the same identifier holds nothing anyone still needs.
        const std::filesystem::path own = shared / ("zvtest-" + std::to_string(ProcessId()));
        std::filesystem::remove_all(own, error);
        if (!std::filesystem::create_directories(own, error) || !SetTemp(own))
            return;
        dir_ = own;
        owner_ = ProcessId();
    }
    ~PrivateTemp()
    {
        // A forked child that ends through exit() leaves its parent's folder alone.
        if (dir_.empty() || ProcessId() != owner_)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    PrivateTemp(const PrivateTemp&) = delete;
    PrivateTemp& operator=(const PrivateTemp&) = delete;

private:
    std::filesystem::path dir_;
    int owner_ = 0;
};

const PrivateTemp gPrivateTemp;

} // namespace
