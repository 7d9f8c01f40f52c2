// Replacing a file while another handle reads it without letting it be deleted, as a program
// reading the settings file does: a short hold is waited out and the new bytes are in place; a
// hold that lasts is reported with the old bytes kept and no temporary file left. A junction counts
// as a link.
#include "support/files/zv_replace_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The file opened for reading as GetPrivateProfileString opens it, without FILE_SHARE_DELETE.
HANDLE ZvRfOpenToRead(const fs::path& file)
{
    return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string ZvRfRead(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t ZvRfEntries(const fs::path& folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(ZvReplaceFileWin32, AReaderHoldingTheFileForAMomentIsWaitedOutAndALastingHoldReported)
{
    const fs::path folder = fs::temp_directory_path() / "zv-replace-hold";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "Kelvaro.ini";
    ASSERT_EQ(zvReplaceFile(file, "[Admin]\r\nKelvaroMode=0\r\n"), u"");
    {
        // Let go by another thread a moment after the replacement began.
        const HANDLE held = ZvRfOpenToRead(file);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        std::thread release([held] {
            Sleep(100);
            CloseHandle(held);
        });
        EXPECT_EQ(zvReplaceFile(file, "[Admin]\r\nKelvaroMode=1\r\n"), u"");
        release.join();
    }
    EXPECT_EQ(ZvRfRead(file), "[Admin]\r\nKelvaroMode=1\r\n");
    EXPECT_EQ(ZvRfEntries(folder), 1u);
    // Held until the replacement has given up.
    const HANDLE held = ZvRfOpenToRead(file);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::u16string error = zvReplaceFile(file, "[Admin]\r\nKelvaroMode=0\r\n");
    CloseHandle(held);
    EXPECT_EQ(error.rfind(u"The file \"" + file.u16string() + u"\" cannot be written", 0), 0u);
    EXPECT_EQ(ZvRfRead(file), "[Admin]\r\nKelvaroMode=1\r\n");
    EXPECT_EQ(ZvRfEntries(folder), 1u);
    fs::remove_all(folder);
}

} // namespace
