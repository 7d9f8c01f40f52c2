// Point-list text files: the numbers of a line, and whole files of lines.
#include "engine/base/tests/scratch_folder.h"
#include "engine/geometry/ge_pointsfile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A plain copy of a loaded point, with z taken from the item's parameter, where the loader puts a
// line's third number.
struct Point {
    double x, y, z;
};

std::vector<Point> Points(const CGePointGrid& grid)
{
    std::vector<Point> out;
    for (const CItemPoint* p = static_cast<const CItemPoint*>(grid.points.First()); p; p = p->NextPoint())
        out.push_back({p->x, p->y, p->parameter});
    return out;
}

std::u16string WriteFile(const ScratchFolder& folder, const char* name, const std::string& text)
{
    // Binary mode keeps the line ends exactly as the test wrote them on every platform. The
    // temporary stream closes at the end of this statement, so the file is complete before its
    // name is handed out.
    std::ofstream(folder.Path() / name, std::ios::binary) << text;
    return folder.File(name);
}

// The seeds of the reader's fuzz target, when a folder is named for them.
void WritePointsSeed(const std::string& name, const std::string& text)
{
    // Without the variable nothing is written, and an ordinary test run leaves no seeds behind.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const std::filesystem::path folder = std::filesystem::path(corpus) / "points";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << text;
    }
}

} // namespace

TEST(GePointsFile, EachLineGivesAtMostOnePointFromItsFirstNumbers)
{
    struct Case {
        const char* line;
        bool point;
        Point expected;
    };
    // The first three numbers become x, y and z, a missing third gives 0, and a lone number gives
    // no point. In "5east" no digits follow the e, so it is no exponent and the number ends at 5.
    // In "1-2 3" the minus does not start a new number: the run counts once, as 1, and y is 3.
    const Case cases[] = {
        {"10.5, 20.25", true, {10.5, 20.25, 0}},
        {"1 2 3 4", true, {1, 2, 3}},
        {"x=5 y=7", true, {5, 7, 0}},
        {"1;2\t3", true, {1, 2, 3}},
        {"-1.5 -.5", true, {-1.5, -0.5, 0}},
        {"1e3 2", true, {1000, 2, 0}},
        {"2.5E-1 4e+2 1e0", true, {0.25, 400, 1}},
        {"5east 6", true, {5, 6, 0}},
        {"1-2 3", true, {1, 3, 0}},
        {"1234567890123456 7", true, {1234567890123456.0, 7, 0}},
        {"12345678901234567890.5 1", true, {12345678901234567890.5, 1, 0}},
        {"42", false, {}},
        {"", false, {}},
        {"no numbers here", false, {}},
    };
    const ScratchFolder folder("zv_points");
    // The seed gathers all the cases into one file with CR LF ends, while the loop below loads
    // each line on its own with a plain LF.
    std::string all;
    for (const Case& c : cases)
        all += std::string(c.line) + "\r\n";
    WritePointsSeed("lines.txt", all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CGePointGrid grid;
        const int32_t n = yqLoadPointsFile(WriteFile(folder, "line.txt", std::string(c.line) + "\n"), grid);
        // This has to stop the test on a mismatch, as the point is fetched from the list further
        // down.
        ASSERT_EQ(n, c.point ? 1 : 0);
        if (!c.point)
            continue;
        const Point p = Points(grid).at(0);
        // The comparison allows a few units in the last place, so the reader need not round long
        // decimals perfectly.
        EXPECT_DOUBLE_EQ(p.x, c.expected.x);
        EXPECT_DOUBLE_EQ(p.y, c.expected.y);
        EXPECT_DOUBLE_EQ(p.z, c.expected.z);
    }
}

TEST(GePointsFile, ALongNumberDoesNotEndTheFile)
{
    const ScratchFolder folder("zv_points");
    CGePointGrid grid;
    // Five lines with mixed line ends and none after the last. The fourth holds the single number
    // 8 and gives no point, which leaves four.
    const std::string text = "1 2\r\n3.000000000000000000001 4\r\n5 6 7\nsingle 8\n9 10";
    WritePointsSeed("long.txt", text);
    const std::u16string name = WriteFile(folder, "long.txt", text);
    ASSERT_EQ(yqLoadPointsFile(name, grid), 4);
    const std::vector<Point> points = Points(grid);
    // The digit 21 places after the point is far below what a double can resolve next to 3, so the
    // value is exactly 3.
    EXPECT_DOUBLE_EQ(points[1].x, 3.0);
    EXPECT_DOUBLE_EQ(points[2].z, 7.0);
    EXPECT_DOUBLE_EQ(points[3].y, 10.0);
    // The test never computes the extents itself; they are ready when the loader returns.
    EXPECT_DOUBLE_EQ(grid.extents.left, 1.0);
    EXPECT_DOUBLE_EQ(grid.extents.top, 10.0);
}

TEST(GePointsFile, ALineLongerThanAPieceGoesOnAsTheNextLine)
{
    const ScratchFolder folder("zv_points");
    CGePointGrid grid;
    // The padding makes the text before "3 4" exactly one piece long, so the cut falls right in
    // front of the 3. Read as one line this would be the single point (1, 2, 3); cut in two it
    // gives (1, 2) and (3, 4).
    const std::string line = "1 2" + std::string(kPointsFileLineChars - 3, ' ') + "3 4\n";
    WritePointsSeed("wide.txt", line);
    ASSERT_EQ(yqLoadPointsFile(WriteFile(folder, "wide.txt", line), grid), 2);
    EXPECT_DOUBLE_EQ(Points(grid)[1].x, 3.0);
}

// Points at the far ends of what a number holds span an infinite width: the grid search used to
// grow an infinite cell size for ever. Such sets and absurdly distant ones get no grid at once;
// a dense set far from the origin still gets one.
TEST(GePointsFile, AGridIsFittedOnlyOverFiniteExtentsAndTheSearchEnds)
{
    const ScratchFolder folder("zv_points");
    std::string dense;
    // Steps of a thousandth survive because to_string writes six decimals. The 400 points cover
    // just 0.399 by 0.019 units, half a million and four million units from the origin.
    for (int i = 0; i < 400; ++i)
        dense += std::to_string(500000.0 + i * 1e-3) + " " + std::to_string(4000000.0 + (i % 20) * 1e-3) + "\n";
    struct Case {
        const char* name;
        std::string text;
        bool usable;
        bool built;
    };
    // Each coordinate of the first two cases is finite, but their width of 2e308 is beyond the
    // largest double and becomes infinite; one such axis is enough. The thin set has usable
    // extents, yet with a height of 1e-300 against a width of 1e12 no grid is fitted.
    const Case cases[] = {
        {"infinite.txt", "1e308 1e308\n-1e308 -1e308\n", false, false},
        {"wide.txt", "1e308 0 1\n-1e308 1 2\n0 0 3\n", false, false},
        {"far.txt", "1e13 1e13\n1e13 1e13\n", false, false},
        {"thin.txt", "0 0\n1e12 1e-300\n", true, false},
        {"dense.txt", dense, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritePointsSeed(c.name, c.text);
        CGePointGrid grid;
        // The points load in every case; extents that no grid can cover are no loading error.
        ASSERT_GT(yqLoadPointsFile(WriteFile(folder, c.name, c.text), grid), 0);
        EXPECT_EQ(grid.ExtentsUsable(), c.usable);
        EXPECT_EQ(grid.BuildFitted(100.0), c.built);
        EXPECT_EQ(grid.Built(), c.built);
    }
}

TEST(GePointsFile, TheStepIsToldTheCountAtEveryThousandPoints)
{
    const ScratchFolder folder("zv_points");
    struct Case {
        int32_t points;
        int32_t skipped; // lines without a point between them
        std::vector<int32_t> steps;
    };
    // The step comes when the count reaches a multiple, so one point fewer gives none and exactly
    // that many gives one. The 500 points left over in the last case are not reported.
    const Case cases[] = {
        {0, 3, {}},
        {kPointsFileStepPoints - 1, 0, {}},
        {kPointsFileStepPoints, 0, {kPointsFileStepPoints}},
        {2 * kPointsFileStepPoints + 500, 700, {kPointsFileStepPoints, 2 * kPointsFileStepPoints}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        std::string text;
        for (int32_t i = 0; i < c.points; ++i) {
            text += std::to_string(i) + " " + std::to_string(i % 7) + " 1.5\n";
            // Lines without a point are mixed in among the first points, so a step that counted
            // lines instead of points would report wrong numbers.
            if (i < c.skipped)
                text += "no point here\n";
        }
        // Reached when there are more such lines than points, as in the first case, whose file is
        // three lines of a single number.
        for (int32_t i = c.points; i < c.skipped; ++i)
            text += "7\n";
        // True for the last case alone, so the seed is written once.
        if (c.steps.size() > 1)
            WritePointsSeed("steps.txt", text);
        CGePointGrid grid;
        std::vector<int32_t> told;
        EXPECT_EQ(yqLoadPointsFile(WriteFile(folder, "steps.txt", text), grid, [&](int32_t n) { told.push_back(n); }),
                  c.points);
        EXPECT_EQ(told, c.steps);
    }
}

TEST(GePointsFile, AMissingFileGivesNoPoints)
{
    const ScratchFolder folder("zv_points");
    CGePointGrid grid;
    // A file without points gives 0 as well, so the result does not tell a missing file from an
    // empty one.
    EXPECT_EQ(yqLoadPointsFile(folder.File("none.txt"), grid), 0);
    EXPECT_EQ(grid.points.Count(), 0u);
}

TEST(GePointsFile, ScanningAnyLineStaysWithinItAndCountsEveryNumber)
{
    // Random lines over the characters that matter: the count never exceeds the runs of
    // number characters, and no more values than asked for are written.
    uint32_t state = 12345;
    const std::string alphabet = "0123456789.-eE+ ,;x\t";
    for (int round = 0; round < 2000; ++round) {
        std::string line;
        // A fixed starting state makes a failure repeatable. The unsigned product wraps by
        // definition, and the shift drops the low bits, which repeat quickly in a generator of
        // this kind.
        auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
        const size_t length = next() % 40;
        for (size_t i = 0; i < length; ++i)
            line.push_back(alphabet[next() % alphabet.size()]);
        // The fourth value is a marker behind the three the scan may write, and it has to come
        // back unchanged.
        std::array<double, 4> values{0, 0, 0, 99};
        const size_t n = geScanPointLine(line, values.data(), 3);
        size_t runs = 0;
        for (size_t i = 0; i < line.size(); ++i)
            runs += (line[i] == '-' || line[i] == '.' || (line[i] >= '0' && line[i] <= '9')) &&
                    (i == 0 || !(line[i - 1] == '-' || line[i - 1] == '.' || (line[i - 1] >= '0' && line[i - 1] <= '9')));
        // The runs are an upper bound and not the exact count: a lone minus is a run without a
        // number, and "1e5" makes two runs but one number.
        EXPECT_LE(n, runs) << line;
        EXPECT_EQ(values[3], 99) << line;
    }
}
