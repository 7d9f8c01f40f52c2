// A self-extracting program made from the stub and an archive runs and extracts every file into
// the folder it is given; asked for a folder and cancelled, it extracts nothing; two names that
// the folder folds together are never reported complete with one program lost.
#include "platform/zip/zip_extract.h"
#include "platform/zip/zip_sfx.h"
#include "platform/zip/zip_writer.h"

#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DWORD RunAndWait(const std::wstring& commandLine)
{
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process))
        return 999;
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 998;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// The program's visible dialog ("#32770"), or none.
HWND ZsDialogOf(DWORD process)
{
    struct TFind {
        DWORD process;
        HWND found;
    } find{process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& f = *reinterpret_cast<TFind*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[16]{};
            GetClassNameW(window, name, 16);
            if (owner != f.process || !IsWindowVisible(window) || std::wstring(name) != L"#32770")
                return TRUE;
            f.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}

std::vector<std::wstring> ZsListing(const fs::path& folder)
{
    std::vector<std::wstring> names;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        names.push_back(item.path().wstring() + L" " + std::to_wstring(item.is_regular_file() ? item.file_size() : 0));
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh folder holding job.exe, made from the stub and an archive of the entries (a name ending
// in "/" is a folder); false when it could not be made.
bool ZsMakeProgram(const fs::path& root, const std::vector<std::pair<std::u16string, std::string>>& entries)
{
    fs::remove_all(root);
    fs::create_directories(root);
    std::u16string error;
    {
        const auto writer = TZipWriter::Open(root / "job.zip", false, error);
        if (!writer)
            return false;
        for (const auto& [name, bytes] : entries) {
            const bool added = name.ends_with(u'/') ? writer->AddFolder(name, 0x5A21, 0)
                                                     : writer->AddBytes({reinterpret_cast<const uint8_t*>(bytes.data()),
                                                                         bytes.size()},
                                                                        name, 9, 0x5A21, 0, error);
            if (!added)
                return false;
        }
        if (!writer->Close(error))
            return false;
    }
    return zipToSfx(fs::path(zvSfxStub), root / "job.zip", root / "job.exe", error) && fs::remove(root / "job.zip");
}

TEST(ZipSfx, CancellingTheFolderQuestionExtractsNothing)
{
    const fs::path root = fs::temp_directory_path() / "zv-zipsfx-cancel";
    ASSERT_TRUE(ZsMakeProgram(root, {{u"job.nc", "G00 X0 Y0\r\n"}}));
    const std::vector<std::wstring> before = ZsListing(root);

    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    std::wstring line = L"\"" + (root / "job.exe").wstring() + L"\"";
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, root.wstring().c_str(), &start,
                               &process));
    WaitForInputIdle(process.hProcess, 60000);
    // The folder question, answered Cancel as soon as it shows.
    bool answered = false;
    for (int i = 0; i < 1200 && !answered && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT; ++i) {
        if (const HWND dialog = ZsDialogOf(process.dwProcessId)) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            answered = true;
        } else {
            Sleep(50);
        }
    }
    const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(process.hProcess, 1);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(ended);
    EXPECT_EQ(code, 2u);
    EXPECT_EQ(ZsListing(root), before);
    EXPECT_FALSE(fs::exists(root / "job.nc"));
    fs::remove_all(root);
}

TEST(ZipSfx, TheMadeProgramExtractsItsArchive)
{
    const fs::path root = fs::temp_directory_path() / "zv-zipsfx-test";
    const std::string big(200000, 'n');
    ASSERT_TRUE(ZsMakeProgram(root, {{u"job.nc", "G00 X0 Y0\r\nM30\r\n"}, {u"parts/", ""}, {u"parts/big.txt", big}}));
    const fs::path target = root / "target folder";
    EXPECT_EQ(RunAndWait(L"\"" + (root / "job.exe").wstring() + L"\" \"" + target.wstring() + L"\""), 0u);
    EXPECT_EQ(Read(target / "job.nc"), "G00 X0 Y0\r\nM30\r\n");
    EXPECT_TRUE(Read(target / "parts" / "big.txt") == big);
    fs::remove_all(root);
}

// "Plan.nc" and "plan.nc" name one file here: the program keeps the first, refuses the second and
// does not report the run complete (exit code 1), never ending with one program lost unsaid.
TEST(ZipSfx, NamesThatFoldTogetherAreNotReportedComplete)
{
    const fs::path root = fs::temp_directory_path() / "zv-zipsfx-case";
    ASSERT_TRUE(ZsMakeProgram(root, {{u"Plan.nc", "G00 X1"}, {u"plan.nc", "G00 X2"}}));
    const fs::path target = root / "out";
    const DWORD code = RunAndWait(L"\"" + (root / "job.exe").wstring() + L"\" \"" + target.wstring() + L"\"");
    std::vector<std::string> kept;
    for (const auto& item : fs::directory_iterator(target))
        kept.push_back(Read(item.path()));
    std::sort(kept.begin(), kept.end());
    if (kept.size() == 2) {
        EXPECT_EQ(kept, (std::vector<std::string>{"G00 X1", "G00 X2"}));
        EXPECT_EQ(code, 0u);
    } else {
        EXPECT_EQ(kept, std::vector<std::string>{"G00 X1"});
        EXPECT_EQ(code, 1u);
    }
    fs::remove_all(root);
}

} // namespace
