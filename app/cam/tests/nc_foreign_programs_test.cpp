// Programs as other CAM tools write them, through both NC readers and the drawing browser's choice
// of reading, against LinuxCNC's rs274: programs that never say G90, plain ones without a mark of
// their dialect, arcs by radius and by centre in one program, comments a controller refuses; and
// the report of a program of lines no reader can use, which keeps its first lines and counts all.
#include "app/cam/cgcode2zvd.h"
#include "app/cam/cimport_gcode2.h"
#include "app/cam/fdrawing_browser.h"
#include "app/cam/tests/cam_gcode_test_support.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "platform/dataset/dsvalue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

constexpr double kForeignClose = 0.001;

struct ForeignCase {
    const char* name;
    std::vector<std::string> program;
    std::vector<int32_t> reported; // the lines the move-table reader and the browser report
    // The Talmo reader: the lines it reports, and whether it moves as rs274 does (a program
    // that never says G90 does not: the dialect starts incremental, which its report says).
    std::vector<int32_t> talmoReported;
    bool talmoAsRs274;
    // The browser's reading: the dialect and a part of what it says of it.
    bool browserTalmo;
    const char16_t* browserSays;
};

class ForeignPrograms : public NcBrowserDrawing {
protected:
    void Fresh()
    {
        NcReaderDrawing::TearDown();
        NcReaderDrawing::SetUp();
    }

    // The move-table reader with the arc type given, or the Talmo reader.
    TNcReport Read(const std::string& program, std::optional<TArcType> moveTable)
    {
        Fresh();
        if (moveTable) {
            TGCode2Zvd reader(camNcLinesFromBytes(program), zvDrwGetFirstObject(hDrw, CAD_OBJ_BLOCK));
            reader.ArcType = *moveTable;
            reader.Import();
            return reader.Report();
        }
        TImportGCode2 reader(hDrw);
        reader.LoadFromBytes(program);
        reader.Import();
        return reader.Report();
    }

    // The browser with its controls as they start and no machine that writes such programs.
    TDbReading Browse(const std::string& program, TNcReport& report)
    {
        Fresh();
        const std::filesystem::path file = folder / "program.nc";
        std::ofstream(file, std::ios::binary) << program;
        TDrawingBrowserCore core(hDrw, 0);
        core.TemporaryFolder = (folder / "temp").u16string();
        core.Machines = [] { return std::vector<TDbMachineOutput>{}; };
        EXPECT_TRUE(core.LoadFile(file.u16string(), {})) << DsToUtf8(core.ErrorText());
        report = core.Report();
        return core.Reading();
    }

    static std::vector<int32_t> LineNumbers(const TNcReport& report)
    {
        std::vector<int32_t> lines;
        for (const TNcLineReport& line : report)
            lines.push_back(line.lineNumber);
        return lines;
    }

    // What was drawn against rs274's moves up to the first line reported.
    void ExpectAsRs274(std::vector<NcCanonMove> canon, const std::vector<int32_t>& reported, const std::string& name)
    {
        const int32_t first = reported.empty() ? INT32_MAX : reported.front();
        canon.erase(std::remove_if(canon.begin(), canon.end(), [&](const NcCanonMove& m) { return m.line >= first; }), canon.end());
        std::vector<NcDrawnEntity> drawn = Drawn();
        if (drawn.size() > canon.size() && !reported.empty())
            drawn.resize(canon.size());
        NcExpectSameMoves(drawn, canon, name, kForeignClose);
    }

};

TEST_F(ForeignPrograms, AreReadAsAControllerReadsThem)
{
    if (!NcRs274Installed())
        GTEST_SKIP() << "rs274 (Debian's linuxcnc-uspace) is not installed: no comparison";
    const ForeignCase cases[] = {
        // A CAM tool's header without G90: absolute, as the controller starts.
        {"no G90", {"%", "(part 1)", "G21 G17", "G0 X10 Y10", "G1 X20 Y10 F500", "X20 Y20", "X10 Y20", "X10 Y10", "M30", "%"},
         {}, {4}, false, false, u"absolute from the start, as a controller"},
        // No mark of a dialect at all: the square at 10..20 stays one.
        {"no dialect", {"G0 X10 Y10", "G1 X20 Y10 F100", "G1 X20 Y20", "G1 X10 Y20", "G1 X10 Y10"},
         {}, {1}, false, false, u"no dialect shows"},
        {"G91 said", {"G21 G91 F100", "G1 X10 Y0", "Y10", "G2 X10 Y0 I5 J0", "M2"}, {}, {}, true, false, u"as its G91 says"},
        // Each arc in the form of its own block, whatever the others use.
        {"radius and centre arcs", {"G21 G90 F100", "G1 X10 Y0", "G2 X20 Y0 R5", "G3 X30 Y0 I5 J0", "G2 X40 Y0 I5 J0", "M2"},
         {}, {}, true, false, u"as its G90 says"},
        {"centre arcs after a radius arc", {"G21 G90 F100", "G1 X10 Y0", "G3 X20 Y0 R-5", "G2 X30 Y0 I5", "G2 I-5", "M2"},
         {}, {}, true, false, u"as its G90 says"},
        // What the controller refuses: reported for its line, the moves before it as the controller's.
        {"an unclosed comment", {"G21 G90 F100", "G1 X10 Y0 (start", "G1 X20 Y0", "M2"}, {2}, {2}, true, false, u"G-code"},
        {"a comment in a comment", {"G21 G90 F100", "G1 X5 Y0", "G1 X10 Y0 (a (b) c)", "M2"}, {3}, {3}, true, false, u"G-code"},
        {"an arc without centre or radius", {"G21 G90 F100", "G1 X10 Y0", "G2 X20 Y0", "M2"}, {3}, {3}, true, false, u"G-code"},
        {"an arc by radius and centre", {"G21 G90 F100", "G1 X10 Y0", "G2 X20 Y0 R5 I5", "M2"}, {3}, {3}, true, false, u"G-code"},
    };
    for (const ForeignCase& c : cases) {
        const std::string program = NcNumbered(c.program);
        std::vector<NcCanonMove> canon;
        std::string said;
        // The stand-alone interpreter wants an end (M2, M30 or "%") even when every line before it is
        // read: a program without one is still read whole.
        const bool accepted = NcRs274Moves(program, canon, said) ||
                              said.find("File ended with no percent sign or program end") != std::string::npos;
        EXPECT_EQ(accepted, c.reported.empty()) << c.name << ": " << said;
        // The move-table reader, whatever its arc type says of centres given by I and J.
        for (const TArcType type : {atRelativeToStart, atRadiusValue}) {
            const std::string name = std::string(c.name) + " (move table, arc type " + std::to_string(type) + ")";
            EXPECT_EQ(LineNumbers(Read(program, type)), c.reported) << name;
            ExpectAsRs274(canon, c.reported, name);
        }
        const std::string talmo = std::string(c.name) + " (Talmo)";
        const TNcReport talmoReport = Read(program, std::nullopt);
        EXPECT_EQ(LineNumbers(talmoReport), c.talmoReported) << talmo;
        if (c.talmoAsRs274)
            ExpectAsRs274(canon, c.talmoReported, talmo);
        else
            EXPECT_NE(talmoReport[0].reason.find(u"read incremental"), std::u16string::npos) << talmo;
        const std::string browser = std::string(c.name) + " (browser)";
        TNcReport report;
        const TDbReading reading = Browse(program, report);
        EXPECT_EQ(reading.settings.talmoDin, c.browserTalmo) << browser;
        EXPECT_NE(reading.source.find(c.browserSays), std::u16string::npos) << browser << ": " << DsToUtf8(reading.source);
        EXPECT_EQ(LineNumbers(report), c.reported) << browser;
        ExpectAsRs274(canon, c.reported, browser);
    }
}

// A program of lines no reader can use: the report keeps its first lines and counts them all.
TEST_F(ForeignPrograms, TheReportKeepsTheFirstLinesAndCountsAll)
{
    constexpr int32_t kLines = 5000;
    std::string program;
    for (int32_t i = 0; i < kLines; ++i)
        program += i % 2 ? "$\n" : "G1 X#1\n";
    for (const bool moveTable : {true, false}) {
        const TNcReport report = Read(program, moveTable ? std::optional<TArcType>(atRelativeToStart) : std::nullopt);
        EXPECT_EQ(report.size(), kCamNcReportKept);
        EXPECT_EQ(report.Count(), static_cast<uint64_t>(kLines));
        EXPECT_EQ(report.LostCount(), static_cast<uint64_t>(kLines / 2));
        EXPECT_EQ(report[kCamNcReportKept - 1].lineNumber, static_cast<int32_t>(kCamNcReportKept));
    }
}

} // namespace
