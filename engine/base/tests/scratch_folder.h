// A folder of its own under the system's temporary folder, removed when it goes: tests run in
// parallel, and test runs of other checkouts on the same machine write files of the same names.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view tag = "zv")
    {
        static std::atomic<unsigned> serial{0};
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        path = std::filesystem::temp_directory_path() /
               (std::string(tag) + "_" + std::to_string(std::random_device{}()) + "_" + std::to_string(now) + "_" +
                std::to_string(serial++));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::u16string File(const std::filesystem::path& leaf) const { return (path / leaf).u16string(); }

private:
    std::filesystem::path path;
};
