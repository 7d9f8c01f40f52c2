// A folder of its own for one test, where the classes' samples write the outside data they read
// (a points file, a referenced drawing); removed with everything in it at the end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

class SampleFolder {
public:
    SampleFolder()
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "zv-sample-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
        if (test)
            name += std::string("-") + test->test_suite_name() + "-" + test->name();
        for (char& c : name)
            if (c == '/')
                c = '-';
        folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(folder);
        path = folder.u16string();
    }
    ~SampleFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    SampleFolder(const SampleFolder&) = delete;
    SampleFolder& operator=(const SampleFolder&) = delete;

    const std::u16string& Path() const { return path; }

private:
    std::filesystem::path folder;
    std::u16string path;
};
