// Replacing a file while another handle reads it without letting it be deleted, as a program
// reading the settings file does: a short hold is waited out and the new bytes are in place; a
// hold that lasts is reported with the old bytes kept and no temporary file left.
#ifdef _WIN32
#include "app/shell/ks_replace_file.h"
#include "app/shell/tests/ks_file_limit.h"
#include "app/shell/tests/ks_test_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

namespace {

// The file opened for reading as GetPrivateProfileString opens it, without FILE_SHARE_DELETE.
HANDLE KsRfOpenToRead(const std::filesystem::path& file)
{
    return CreateFileW(file.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(KsReplaceFileWin32, AReaderHoldingTheFileForAMomentIsWaitedOutAndALastingHoldReported)
{
    const KsTestFolder folder;
    const std::filesystem::path file = folder.Path() / "Kelvaro.ini";
    ASSERT_EQ(ksReplaceFile(file.u16string(), "[Admin]\r\nKelvaroMode=0\r\n"), u"");
    const size_t entries = ksFolderEntryCount(folder.Path());
    {
        // Let go by another thread a moment after the replacement began.
        const HANDLE held = KsRfOpenToRead(file);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        std::thread release([held] {
            Sleep(100);
            CloseHandle(held);
        });
        EXPECT_EQ(ksReplaceFile(file.u16string(), "[Admin]\r\nKelvaroMode=1\r\n"), u"");
        release.join();
    }
    EXPECT_EQ(ksReadFileBytes(file), "[Admin]\r\nKelvaroMode=1\r\n");
    EXPECT_EQ(ksFolderEntryCount(folder.Path()), entries);
    // Held until the replacement has given up.
    const HANDLE held = KsRfOpenToRead(file);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::u16string error = ksReplaceFile(file.u16string(), "[Admin]\r\nKelvaroMode=0\r\n");
    CloseHandle(held);
    EXPECT_EQ(error.rfind(u"The file \"" + file.u16string() + u"\" cannot be written", 0), 0u);
    EXPECT_EQ(ksReadFileBytes(file), "[Admin]\r\nKelvaroMode=1\r\n");
    EXPECT_EQ(ksFolderEntryCount(folder.Path()), entries);
}

} // namespace
#endif
