// What the NC reader tests share: an empty drawing to read into, the entities of its first block
// described by kind, ends, centre, radius and direction, the seeds they leave for the readers'
// fuzz targets, and LinuxCNC's stand-alone interpreter rs274 as the outside reading of a program.
#pragma once

#include "app/cam/cad_figures.h"
#include "app/cam/tests/cam_test_engine.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

// One entity as the readers make it: 'L' line, 'A' arc, 'C' circle.
struct NcDrawnEntity {
    char kind = 0;
    double sx = 0, sy = 0, ex = 0, ey = 0, cx = 0, cy = 0, r = 0;
    TEntDirection direction = edNone;
};

class NcReaderDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ksAttachEngine();
        zvInitialize();
    }
    void SetUp() override { hDrw = zvCreateDrawing(); }
    void TearDown() override { zvDeleteDrawing(hDrw); }

    std::vector<NcDrawnEntity> Drawn() const
    {
        std::vector<NcDrawnEntity> drawn;
        const ZVHANDLE block = zvDrwGetFirstObject(hDrw, CAD_OBJ_BLOCK);
        for (ZVHANDLE e = zvBlockGetFirstEnt(block); e; e = zvBlockGetNextEnt(block, e)) {
            const int32_t type = zvPropGetInt(e, CAD_PROP_ENT_TYPE);
            NcDrawnEntity d;
            d.kind = type == CAD_ENT_LINE ? 'L' : type == CAD_ENT_ARC ? 'A' : type == CAD_ENT_CIRCLE ? 'C' : '?';
            d.sx = CAD_GetFigureSP_X(e);
            d.sy = CAD_GetFigureSP_Y(e);
            d.ex = CAD_GetFigureEP_X(e);
            d.ey = CAD_GetFigureEP_Y(e);
            if (d.kind != 'L') {
                d.cx = CAD_GetFigureCP_X(e);
                d.cy = CAD_GetFigureCP_Y(e);
                d.r = CAD_GetFigureRadius(e);
                d.direction = CAD_GetFigureDirection(e);
            }
            drawn.push_back(d);
        }
        return drawn;
    }

    ZVHANDLE hDrw = 0;
};

// A drawing to read into and a folder of the test's own with an empty template, so that the
// drawing browser's loads never fail for want of one (the engine would tell the user).
class NcBrowserDrawing : public NcReaderDrawing {
protected:
    void SetUp() override
    {
        NcReaderDrawing::SetUp();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("cam_browser_test_" + std::string(test->test_suite_name()) + "_" + test->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "temp");
        savedTemplate = DefaultTemplate;
        DefaultTemplate = (folder / "template.zvd").u16string();
        const ZVHANDLE empty = zvCreateDrawing();
        ASSERT_GT(zvDrwSave(empty, cuStrToWChar(DefaultTemplate).get(), 0, 0), 0);
        zvDeleteDrawing(empty);
    }
    void TearDown() override
    {
        DefaultTemplate = savedTemplate;
        std::filesystem::remove_all(folder);
        NcReaderDrawing::TearDown();
    }

    std::filesystem::path folder;
    std::u16string savedTemplate;
};

inline std::string NcJoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Every line gets its number as an N word, so rs274's moves tell the line that made them.
inline std::string NcNumbered(const std::vector<std::string>& program)
{
    std::string text;
    for (size_t i = 0; i < program.size(); ++i) {
        const std::string& line = program[i];
        const size_t words = line.starts_with('/') ? 1 : 0; // a block delete stands before the number
        text += line == "%" ? line : line.substr(0, words) + "N" + std::to_string(i + 1) + " " + line.substr(words);
        text += "\n";
    }
    return text;
}

// When the test command names a seeds folder (ZV_FUZZ_CORPUS), the program becomes a seed of the
// reader's fuzz target.
inline void NcWriteFuzzSeed(const std::string& target, const std::string& name, std::string_view bytes)
{
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    const std::filesystem::path folder = std::filesystem::path(corpus) / target;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// A feed move of rs274's canonical output that moves in the plane: 'L' straight, 'A' arc (a full
// circle ends where it starts), with its end point in millimetres, for an arc its centre and
// direction, and the N number of the program line that made it.
struct NcCanonMove {
    char kind = 0;
    double x = 0, y = 0, cx = 0, cy = 0;
    bool ccw = false;
    int line = 0;
};

inline bool NcRs274Installed()
{
    return std::system("command -v rs274 >/dev/null 2>&1") == 0;
}

// The feed moves rs274 makes of the program with the tool table given; false when it refuses it
// (the moves before the refusal stay). Said holds what it printed.
inline bool NcRs274Moves(const std::string& program, std::vector<NcCanonMove>& moves, std::string& said,
                         const std::string& tools = "T1 P1 D0\n")
{
    // A folder of the test's own: ctest runs suites side by side, and two suites may name a test alike.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path work = std::filesystem::temp_directory_path() /
                                       ("nc_rs274_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                        test->test_suite_name() + "_" + test->name());
    std::filesystem::create_directories(work);
    std::ofstream(work / "tools.tbl") << tools;
    std::ofstream(work / "program.ngc", std::ios::binary) << program;
    // rs274 instances running at once, from this checkout or another, may end in a bus error: they
    // take turns through one lock file of the machine, and one that ends so anyway runs again.
    const std::string command = "cd '" + work.string() + "' && flock /tmp/zv_rs274.lock " +
                                "rs274 -g -t tools.tbl program.ngc canon.txt </dev/null >said.txt 2>&1";
    int status = std::system(command.c_str());
#ifndef _WIN32
    constexpr int kBusError = 128 + 7;
    for (int attempt = 1; attempt < 5 && WIFEXITED(status) && WEXITSTATUS(status) == kBusError; ++attempt)
        status = std::system(command.c_str());
#endif
    std::ifstream saidFile(work / "said.txt");
    said.assign(std::istreambuf_iterator<char>(saidFile), std::istreambuf_iterator<char>());
    std::ifstream canon(work / "canon.txt");
    static const std::regex kMove(R"(^\s*\d+\s+N(\S*)\s+(STRAIGHT_FEED|ARC_FEED|STRAIGHT_TRAVERSE)\(([^)]*)\))");
    std::string line;
    double scale = 1, x = 0, y = 0;
    while (std::getline(canon, line)) {
        if (line.find("USE_LENGTH_UNITS(CANON_UNITS_INCHES)") != std::string::npos)
            scale = 25.4;
        if (line.find("USE_LENGTH_UNITS(CANON_UNITS_MM)") != std::string::npos)
            scale = 1;
        std::smatch m;
        if (!std::regex_search(line, m, kMove))
            continue;
        std::vector<double> v;
        std::string args = m[3];
        for (size_t at = 0; at <= args.size();) {
            const size_t comma = std::min(args.find(',', at), args.size());
            v.push_back(std::atof(args.substr(at, comma - at).c_str()) * scale);
            at = comma + 1;
        }
        NcCanonMove move;
        move.kind = m[2] == "ARC_FEED" ? 'A' : 'L';
        move.x = v.at(0);
        move.y = v.at(1);
        move.line = std::atoi(std::string(m[1]).c_str());
        const bool inPlane = move.x != x || move.y != y;
        x = move.x;
        y = move.y;
        if (m[2] == "STRAIGHT_TRAVERSE" || (move.kind == 'L' && !inPlane))
            continue;
        if (move.kind == 'A') {
            move.cx = v.at(2);
            move.cy = v.at(3);
            move.ccw = v.at(4) > 0;
        }
        moves.push_back(move);
    }
    std::filesystem::remove_all(work);
    return status == 0;
}

// Our reader's entities against rs274's feed moves: the same kinds in the same order, with the
// same end points, and for arcs the same centres and directions.
inline void NcExpectSameMoves(const std::vector<NcDrawnEntity>& drawn, const std::vector<NcCanonMove>& canon,
                              const std::string& name, double tolerance)
{
    ASSERT_EQ(drawn.size(), canon.size()) << name;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const NcDrawnEntity& d = drawn[i];
        const NcCanonMove& m = canon[i];
        const std::string at = name + ", move " + std::to_string(i);
        EXPECT_EQ(d.kind == 'L' ? 'L' : 'A', m.kind) << at;
        EXPECT_NEAR(d.ex, m.x, tolerance) << at;
        EXPECT_NEAR(d.ey, m.y, tolerance) << at;
        if (m.kind == 'A') {
            EXPECT_NEAR(d.cx, m.cx, tolerance) << at;
            EXPECT_NEAR(d.cy, m.cy, tolerance) << at;
            EXPECT_EQ(d.direction, m.ccw ? edCCW : edCW) << at;
        }
    }
}
