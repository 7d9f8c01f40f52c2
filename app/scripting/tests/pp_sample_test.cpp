// The sample machine's script over a drawing of lines, arcs, a circle and a polyline, through the
// program's global postprocessor: two jobs, their NC programs read by bCNC's G-code interpreter
// (where installed) and the machine's counter read back by the sqlite3 program.
#include "app/scripting/tests/pp_test_fixture.h"

#include "app/cam/postprocessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <optional>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

#ifndef _WIN32
// The whole output of a shell command, or nullopt when it fails.
std::optional<std::string> CommandOutput(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[512];
    while (const size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    if (pclose(pipe) != 0) return std::nullopt;
    return out;
}

// bCNC's folder: ZV_BCNC_DIR, else where Debian's package puts it.
std::string BcncFolder()
{
    const char* chosen = std::getenv("ZV_BCNC_DIR");
    const std::string folder = chosen ? chosen : "/usr/share/bcnc/bCNC";
    return fs::exists(fs::path(folder) / "CNC.py") ? folder : std::string();
}
#endif

class PpRecordingBar : public IPpProgressBar {
public:
    void ResetBar() override { ++resets; }
    void StepBar() override { ++steps; }
    int resets = 0;
    int steps = 0;
};

TEST(PpSampleMachine, TwoJobsGiveProgramsAnNcInterpreterReadsAndAdvanceTheCounter)
{
    PpJobWorld world;
    world.Set("OutputScript", TDsValue::Text(DsFromUtf8(FileText(zvSampleScript))));
    world.Set("PrintLineNumber", TDsValue::Integer(1));
    world.Set("UseCadFileNameForOutput", TDsValue::Integer(0));
    world.Set("AutoSaveFileNameCounter", TDsValue::Integer(0));
    constexpr double pi = std::numbers::pi;
    // A square, an arc closed by a line, a circle and a polyline with a clockwise half circle.
    world.Line(0, 0, 10, 0, kPpOR);
    world.Line(10, 0, 10, 10, kPpOR);
    world.Line(10, 10, 0, 10, kPpOR);
    world.Line(0, 10, 0, 0, kPpOR);
    world.Arc(20, 5, 5, -pi / 2, pi, kPpIL);
    world.Line(20, 10, 20, 0, kPpIL);
    world.Circle(40, 5, 3, kPpIR);
    world.Polyline({{{50, 0, 0}, {60, 0, -1}, {60, 10, 0}, {50, 10, 0}}}, false, kPpOL);

    ASSERT_EQ(ppCreateGlobal(world.dm), u"");
    ppSetRunEntry(ppRunJob);
    PpRecordingBar bar;
    std::vector<fs::path> files;
    std::vector<std::u16string> programs;
    for (int job = 0; job < 2; ++job) {
        ppReset(world.drawing, u"Plasma G-code", &bar);
        ppExecute();
        programs.push_back(ppProgramName());
        files.push_back(world.folder.Path() / ("job" + std::to_string(job) + ".nc"));
        pp->SaveCAMToFile(files.back().u16string());
    }
    // The start's set-up of the global postprocessor named PGM0; each job advanced the counter.
    EXPECT_EQ(programs, (std::vector<std::u16string>{u"PGM1", u"PGM2"}));
    EXPECT_EQ(bar.steps, 2 * 10);
    EXPECT_EQ(bar.resets, 2 * 3);
    const std::string program = FileText(files[0]);
    // The square, drawn counter-clockwise on a clockwise layer, is cut clockwise, led into from
    // outside its corner along the bisector, the torch on first.
    EXPECT_EQ(program.rfind("%\r\nN10 G90 G21\r\nN20 F2400\r\nN30 G00 X-2.1213 Y-2.1213\r\nN40 M03\r\n"
                            "N50 G04 P0.4\r\nN60 G41 D1\r\nN70 G01 X0.0000 Y0.0000\r\nN80 G01 X0.0000 Y10.0000\r\n",
                            0),
              0u)
        << program;
    EXPECT_EQ(FileText(files[1]), program);
    // Where each contour's lead-out ends, the torch going off there.
    std::string contourEnds;
    static const std::regex kLeadOut(R"(G01 X(-?[0-9.]+) Y(-?[0-9.]+)\r\nN\d+ M05\r\n)");
    for (auto m = std::sregex_iterator(program.begin(), program.end(), kLeadOut); m != std::sregex_iterator(); ++m) {
        char end[64];
        std::snprintf(end, sizeof end, "%s%g,%g", contourEnds.empty() ? "" : ";",
                      std::round(std::stod((*m)[1]) * 1000) / 1000 + 0.0, std::round(std::stod((*m)[2]) * 1000) / 1000 + 0.0);
        contourEnds += end;
    }
    EXPECT_EQ(std::count(contourEnds.begin(), contourEnds.end(), ';'), 3) << program;
    pp.reset();
    ppSetRunEntry(nullptr);

#ifndef _WIN32
    if (std::system("command -v sqlite3 >/dev/null 2>&1") == 0) {
        world.dm.FDConnection1.Close();
        const std::string database = fs::path(dmDatabaseFileName()).string();
        EXPECT_EQ(CommandOutput("sqlite3 '" + database +
                                "' 'SELECT Name, AutoSaveFileNameCounter FROM PostProcessors ORDER BY id'"),
                  "Plasma G-code|3\n");
    }
    const std::string bcnc = BcncFolder();
    if (bcnc.empty() || std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "bCNC is not installed: the programs were not read by an NC interpreter";
    const std::optional<std::string> read = CommandOutput("python3 '" + std::string(zvNcCheckScript) + "' '" + bcnc +
                                                          "' '" + files[0].string() + "' 2>/dev/null");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, contourEnds + "\n") << program;
#endif
}

} // namespace
