// The NC program text of a file: shown whole up to the bound, a longer file cut there with a note,
// whatever its size; a file that cannot be read shows nothing.
#include "app/shell/ks_nc_text.h"

#include "app/shell/tests/ks_test_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void WriteNcSeed(const std::string& name, const std::string& bytes)
{
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const std::filesystem::path folder = std::filesystem::path(corpus) / "nctext";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
}

} // namespace

TEST(KsNcText, AProgramIsShownUpToTheBoundAndALongerOneSaysItWasCut)
{
    const KsTestFolder folder;
    const std::string program = "%\r\nO1000\r\nG00 X10 Y20\r\nG01 Z-1 F300\r\nM30\r\n%\r\n";
    WriteNcSeed("program.nc", program);
    WriteNcSeed("binary.nc", std::string("\x00\xff\xfe\x80G1\r\n", 8));
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder.Path() / name, std::ios::binary) << bytes;
        return (folder.Path() / name).u16string();
    };
    EXPECT_EQ(ksReadNcText(write("short.nc", program)), std::u16string(program.begin(), program.end()));

    const std::string exact(kKsNcTextMaxBytes, 'G');
    EXPECT_EQ(ksReadNcText(write("exact.nc", exact)).size(), kKsNcTextMaxBytes);
    const std::u16string cut = ksReadNcText(write("long.nc", exact + "X1\r\nY2\r\n"));
    ASSERT_EQ(cut.size(), kKsNcTextMaxBytes + std::char_traits<char16_t>::length(kKsNcTextCutNote));
    EXPECT_EQ(cut.substr(kKsNcTextMaxBytes), kKsNcTextCutNote);
    EXPECT_TRUE(ksReadNcText((folder.Path() / "absent.nc").u16string()).empty());
}
