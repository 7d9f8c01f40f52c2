// LinuxCNC's own example programs (Debian's linuxcnc-uspace), which no one here wrote, through the
// move-table reader: up to the first line it reports, it draws the moves rs274 makes of the same
// program, within the four decimals of an inch rs274 prints.
#include "app/cam/cgcode2zvd.h"
#include "app/cam/tests/cam_gcode_test_support.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kLinuxCncPrograms = "/usr/share/linuxcnc/ncfiles";
// Larger programs are left out, so the test stays quick under the sanitizers.
constexpr uintmax_t kLargestProgram = 32 * 1024;
constexpr double kCanonRounding = 0.002; // mm: rs274 prints inches to four decimals

class LinuxCncPrograms : public NcReaderDrawing {
protected:
    // Reads the program's first lines into a fresh drawing: its report.
    TNcReport Read(const TNcProgram& program, size_t lines)
    {
        TearDown();
        SetUp();
        std::vector<std::u16string> first = program.Lines();
        first.resize(std::min(first.size(), lines));
        TGCode2Zvd reader(TNcProgram(first), zvDrwGetFirstObject(hDrw, CAD_OBJ_BLOCK));
        reader.Import();
        return reader.Report();
    }
};

TEST_F(LinuxCncPrograms, AreDrawnAsRs274MovesUpToTheirFirstReportedLine)
{
    if (!NcRs274Installed() || !std::filesystem::is_directory(kLinuxCncPrograms))
        GTEST_SKIP() << "rs274 and LinuxCNC's programs (Debian's linuxcnc-uspace) are not installed: no comparison";
    // Every tool the programs change to, of diameter 0: the moves are the programmed path.
    std::string tools;
    for (int tool = 1; tool <= 99; ++tool)
        tools += "T" + std::to_string(tool) + " P" + std::to_string(tool) + " D0\n";
    int compared = 0, whole = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kLinuxCncPrograms)) {
        if (entry.path().extension() != ".ngc" || entry.file_size() > kLargestProgram)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const TNcProgram program = camNcLinesFromBytes(text);
        const TNcReport report = Read(program, program.size());
        const size_t readLines = report.empty() ? program.size() : static_cast<size_t>(report[0].lineNumber) - 1;
        Read(program, readLines);
        const std::vector<NcDrawnEntity> drawn = Drawn();
        if (drawn.empty())
            continue; // a subroutine's file, parameters from its first lines: nothing drawn to compare
        std::vector<NcCanonMove> canon;
        std::string said;
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(NcRs274Moves(text, canon, said, tools) || !report.empty()) << name << ": " << said;
        ASSERT_LE(drawn.size(), canon.size()) << name;
        if (report.empty()) {
            ++whole;
            EXPECT_EQ(drawn.size(), canon.size()) << name;
        }
        canon.resize(drawn.size());
        NcExpectSameMoves(drawn, canon, name, kCanonRounding);
        ++compared;
    }
    EXPECT_GE(compared, 10);
    EXPECT_GE(whole, 3);
}

} // namespace
