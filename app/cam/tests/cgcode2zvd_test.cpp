// The NC reader with move table: programs read with each way of giving arc centres, the rows of
// the move table, the lines it reports, and programs read as LinuxCNC's rs274 reads them.
#include "app/cam/cgcode2zvd.h"
#include "app/cam/tests/cam_gcode_test_support.h"
#include "platform/scripter/scstate.h"

#include <cmath>
#include <fstream>
#include <numbers>

namespace {

// Runs NC programs through TGCode2Zvd and checks the entities drawn, the numbers of the lines it
// reports and the rows of its move table. Most programs sit in a table of cases with their own arc
// type, program type and decimal separator. Read sets these on the reader before Import, since the
// import works by them, and Fresh renews the drawing so that a case does not count the entities of
// the one before. Other tests call PreCalc to look at the table, or compare the drawing with the
// moves rs274 gives for the same program.
struct MoveTableCase {
    const char* name;
    TArcType arcType;
    TPgmType pgmType;
    // 0 means that no separator is set; the reader then takes the point.
    char16_t separator;
    std::vector<std::string> program;
    std::vector<NcDrawnEntity> drawn;
    // Line numbers count from 1. A line listed here may still have drawn something from the words
    // that could be read.
    std::vector<int32_t> reported;
};

NcDrawnEntity MtLine(double sx, double sy, double ex, double ey)
{
    // The zeros for centre and radius are fillers: the comparison looks at those fields for arcs
    // alone.
    return {'L', sx, sy, ex, ey, 0, 0, 0, edNone};
}

NcDrawnEntity MtArc(double sx, double sy, double ex, double ey, double cx, double cy, bool cw)
{
    // The radius is the distance from start to centre, so a case states just its points. For the
    // arc from (0,0) about (1,-1) that is 1.41421.
    return {'A', sx, sy, ex, ey, cx, cy, std::hypot(sx - cx, sy - cy), cw ? edCW : edCCW};
}

std::vector<std::u16string> MtLines(const std::vector<std::string>& program)
{
    std::vector<std::u16string> lines;
    for (const std::string& line : program)
        lines.emplace_back(line.begin(), line.end());
    return lines;
}

class MoveTableReader : public NcReaderDrawing {
protected:
    // Returns the reader after the import, so that a test can still look at its report or run
    // PreCalc on it.
    TGCode2Zvd Read(const std::vector<std::string>& program, TArcType arcType = atRelativeToStart,
                    TPgmType pgmType = ptAbsolute, char16_t separator = u'.')
    {
        TGCode2Zvd reader(TNcProgram(MtLines(program)), zvDrwGetFirstObject(hDrw, CAD_OBJ_BLOCK));
        reader.ArcType = arcType;
        reader.PgmType = pgmType;
        reader.DecSeparator = separator;
        // Seed: arc type, program type, separator, then the program.
        NcWriteFuzzSeed("nctable", std::to_string(++seeds),
                        std::string{static_cast<char>(arcType), static_cast<char>(pgmType), static_cast<char>(separator)} +
                            NcJoinLines(program));
        reader.Import();
        return reader;
    }
    void Fresh()
    {
        TearDown();
        SetUp();
    }
    // Static because googletest makes a new fixture object for each test. A plain member would
    // start again at 1 and repeat the names of earlier seeds.
    static inline int seeds = 0;
};

// R1.41421 is slightly less than the root of 2, so the centre comes out at 0.999995 instead of 1
// from the chord, about 5e-6 off. A much tighter limit would fail the radius cases.
constexpr double kMtClose = 1e-5; // the radius 1.41421 of the program

TEST_F(MoveTableReader, ProgramsBecomeLinesAndArcs)
{
    // In the radius cases the centre lies on the chord's right for G2 and on its left for G3. A
    // negative R swaps the side: from (1,0) to (3,0) with R-1.5, half the chord is 1, so the
    // centre is sqrt(1.5 * 1.5 - 1) = sqrt(1.25) away from it, below the chord although the move
    // is G3. A rapid move draws nothing but moves the current point, so the next line starts where
    // it ended. After G20 one unit is 25.4 mm.
    const MoveTableCase cases[] = {
        {"incremental without G90", atRelativeToStart, ptIncremental, u'.', {"G1 X10", "X10"},
         {MtLine(0, 0, 10, 0), MtLine(10, 0, 20, 0)}, {}},
        {"mode switches from the next word on", atRelativeToStart, ptAbsolute, u'.', {"G1 X10 Y0", "G91 X5", "G90 X0"},
         {MtLine(0, 0, 10, 0), MtLine(10, 0, 15, 0), MtLine(15, 0, 0, 0)}, {}},
        {"a move on the first line", atRelativeToStart, ptAbsolute, u'.', {"G1 X10 Y0"}, {MtLine(0, 0, 10, 0)}, {}},
        {"feed alone repeats the position", atRelativeToStart, ptAbsolute, u'.', {"%", "G1 X10", "F500", "X20"},
         {MtLine(0, 0, 10, 0), MtLine(10, 0, 20, 0)}, {}},
        {"rapid moves are not drawn", atRelativeToStart, ptAbsolute, u'.', {"G0 X10", "G1 X20", "G00 Y5", "G01 X0"},
         {MtLine(10, 0, 20, 0), MtLine(20, 5, 0, 5)}, {}},
        {"line numbers and other words", atRelativeToStart, ptAbsolute, u'.', {"N10 G90 M3 S1000", "N20 G1 X5 Y5 F100 T1"},
         {MtLine(0, 0, 5, 5)}, {}},
        // Every way of giving the centre, both directions.
        {"relative to start, clockwise", atRelativeToStart, ptAbsolute, u'.', {"G2 X10 Y0 I5 J0"},
         {MtArc(0, 0, 10, 0, 5, 0, true)}, {}},
        {"relative to start, counter-clockwise", atRelativeToStart, ptAbsolute, u'.', {"G3 X10 Y0 I5 J0"},
         {MtArc(0, 0, 10, 0, 5, 0, false)}, {}},
        {"relative to start, incremental", atRelativeToStart, ptIncremental, u'.', {"G1 X10", "G3 X-10 Y10 I-10 J0"},
         {MtLine(0, 0, 10, 0), MtArc(10, 0, 0, 10, 0, 0, false)}, {}},
        {"relative to end", atRelativeToEnd, ptAbsolute, u'.', {"G1 X10", "G3 X0 Y10 I0 J-10", "G2 X10 Y0 I-10 J0"},
         {MtLine(0, 0, 10, 0), MtArc(10, 0, 0, 10, 0, 0, false), MtArc(0, 10, 10, 0, 0, 0, true)}, {}},
        {"absolute centre", atAbsoluteArcCenter, ptAbsolute, u'.', {"G1 X10", "G2 X0 Y10 I0 J0"},
         {MtLine(0, 0, 10, 0), MtArc(10, 0, 0, 10, 0, 0, true)}, {}},
        {"radius, clockwise", atRadiusValue, ptAbsolute, u'.', {"G2 X2 Y0 R1.41421"}, {MtArc(0, 0, 2, 0, 1, -1, true)}, {}},
        {"radius, counter-clockwise", atRadiusValue, ptAbsolute, u'.', {"G3 X2 Y0 R1.41421"}, {MtArc(0, 0, 2, 0, 1, 1, false)}, {}},
        {"radius of half the chord", atRadiusValue, ptAbsolute, u'.', {"G3 X10 Y0 R5"}, {MtArc(0, 0, 10, 0, 5, 0, false)}, {}},
        // An arc that cannot be drawn is reported and moves the current point, as a line would.
        {"radius too small", atRadiusValue, ptAbsolute, u'.', {"G2 X2 Y0 R0.5", "G1 Y1"}, {MtLine(2, 0, 2, 1)}, {1}},
        {"negative radius: the long way round", atRadiusValue, ptAbsolute, u'.', {"G1 X1", "G3 X3 Y0 R-1.5"},
         {MtLine(0, 0, 1, 0), MtArc(1, 0, 3, 0, 2, -std::sqrt(1.25), false)}, {}},
        {"radius missing", atRadiusValue, ptAbsolute, u'.', {"G2 X2 Y0"}, {}, {1}},
        {"R without I and J gives the radius whatever the type", atRelativeToStart, ptAbsolute, u'.', {"G3 X2 Y0 R1"},
         {MtArc(0, 0, 2, 0, 1, 0, false)}, {}},
        {"H33 clockwise", atH33, ptAbsolute, u'.', {"G2 X5 Y5 I5 J0"}, {MtArc(0, 0, 5, 5, 5, 0, true)}, {}},
        {"H33 counter-clockwise", atH33, ptAbsolute, u'.', {"G3 X5 Y5 I0 J5"}, {MtArc(0, 0, 5, 5, 0, 5, false)}, {}},
        {"H33 downwards", atH33, ptAbsolute, u'.', {"G1 X10 Y10", "G2 X5 Y5 I5 J0", "G3 X0 Y0 I0 J5"},
         {MtLine(0, 0, 10, 10), MtArc(10, 10, 5, 5, 5, 10, true), MtArc(5, 5, 0, 0, 5, 0, false)}, {}},
        {"H33 along an axis", atH33, ptAbsolute, u'.', {"G2 X10 Y0 I5 J0"}, {}, {1}},
        {"G90.1 and G91.1 over the arc type", atRelativeToEnd, ptAbsolute, u'.', {"G1 X10", "G90.1 G3 X0 Y10 I0 J0",
         "G91.1 G2 X10 Y0 I0 J-10"}, {MtLine(0, 0, 10, 0), MtArc(10, 0, 0, 10, 0, 0, false), MtArc(0, 10, 10, 0, 0, 0, true)}, {}},
        {"an incremental start and G20", atRelativeToStart, ptIncremental, u'.', {"G20 G1 X1", "X1"},
         {MtLine(0, 0, 25.4, 0), MtLine(25.4, 0, 50.8, 0)}, {}},
        {"full circle", atRelativeToStart, ptAbsolute, u'.', {"G1 X10", "G2 X10 Y0 I-5 J0"},
         {MtLine(0, 0, 10, 0), MtArc(10, 0, 10, 0, 5, 0, true)}, {}},
        {"an arc of dX -111", atRelativeToStart, ptAbsolute, u'.', {"G1 X111", "G2 X0 Y0 I-55.5 J0"},
         {MtLine(0, 0, 111, 0), MtArc(111, 0, 0, 0, 55.5, 0, true)}, {}},
        // Lines without a move while an arc is in force draw nothing.
        {"feed alone after an arc", atRelativeToStart, ptAbsolute, u'.', {"G2 X10 Y0 I5 J0", "F500", ""},
         {MtArc(0, 0, 10, 0, 5, 0, true)}, {}},
        {"an arc in the XZ plane", atRelativeToStart, ptAbsolute, u'.', {"G18", "G2 X10 Z0 I5 K0", "G17 G1 Y5"},
         {MtLine(10, 0, 10, 5)}, {2}},
        // Numbers, separators and comments.
        {"point separator", atRelativeToStart, ptAbsolute, u'.', {"G1 X1,5 Y2"}, {MtLine(0, 0, 0, 2)}, {1}},
        {"comma separator", atRelativeToStart, ptAbsolute, u',', {"G1 X1,5 Y2"}, {MtLine(0, 0, 1.5, 2)}, {}},
        {"no separator set reads points", atRelativeToStart, ptAbsolute, 0, {"G1 X1.5 Y2"}, {MtLine(0, 0, 1.5, 2)}, {}},
        {"comment words are not read", atRelativeToStart, ptAbsolute, u'.', {"G1 X10 Y0", "(X TOOL) ; Y7", "G1 Y5"},
         {MtLine(0, 0, 10, 0), MtLine(10, 0, 10, 5)}, {}},
        {"letter at the end", atRelativeToStart, ptAbsolute, u'.', {"G1 X10 Y"}, {MtLine(0, 0, 10, 0)}, {1}},
        {"letter without digits", atRelativeToStart, ptAbsolute, u'.', {"G1 X10", "G X20", "X/2 Y1"},
         {MtLine(0, 0, 10, 0), MtLine(10, 0, 20, 0), MtLine(20, 0, 20, 1)}, {2, 3}},
        {"a number past single precision", atRelativeToStart, ptAbsolute, u'.', {"G1 X16777217.3 Y100000.0094"},
         {MtLine(0, 0, 16777217.3, 100000.0094)}, {}},
        {"a number of too many digits", atRelativeToStart, ptAbsolute, u'.', {"G1 X" + std::string(400, '9') + " Y1"},
         {MtLine(0, 0, 0, 1)}, {1}},
    };
    for (const MoveTableCase& c : cases) {
        Fresh();
        const TGCode2Zvd reader = Read(c.program, c.arcType, c.pgmType, c.separator);
        const std::vector<NcDrawnEntity> drawn = Drawn();
        // Must stop the test on a difference, because the loop uses the same index for both lists
        // and would run past the end of the shorter one.
        ASSERT_EQ(drawn.size(), c.drawn.size()) << c.name;
        for (size_t i = 0; i < drawn.size(); ++i) {
            const NcDrawnEntity &d = drawn[i], &e = c.drawn[i];
            const std::string at = std::string(c.name) + ", entity " + std::to_string(i);
            EXPECT_EQ(d.kind, e.kind) << at;
            EXPECT_NEAR(d.sx, e.sx, kMtClose) << at;
            EXPECT_NEAR(d.sy, e.sy, kMtClose) << at;
            EXPECT_NEAR(d.ex, e.ex, kMtClose) << at;
            EXPECT_NEAR(d.ey, e.ey, kMtClose) << at;
            if (e.kind == 'A') {
                EXPECT_NEAR(d.cx, e.cx, kMtClose) << at;
                EXPECT_NEAR(d.cy, e.cy, kMtClose) << at;
                EXPECT_NEAR(d.r, e.r, kMtClose) << at;
                EXPECT_EQ(d.direction, e.direction) << at;
            }
        }
        // Collected in the order of the report and compared as a whole, so a line missing,
        // reported twice or out of order fails the case.
        std::vector<int32_t> reported;
        for (const TNcLineReport& line : reader.Report())
            reported.push_back(line.lineNumber);
        EXPECT_EQ(reported, c.reported) << c.name;
    }
}

TEST_F(MoveTableReader, RowsHoldTheStateAfterEachLine)
{
    TGCode2Zvd reader = Read({"G90 T1 F0", "G1 X3 Y4", "F100", "G1 X3 Y4 Z-2 T0", "T2", "G2 X8 Y9 I5 J0"}, atH33);
    // Import has already run inside Read. The table must still hold exactly one row for each
    // program line and ten spare rows after them.
    reader.PreCalc();
    const std::vector<TNcMoveRow>& table = reader.MoveTable();
    ASSERT_EQ(table.size(), 6u + 10u);
    // Text positions: the line lengths plus a line break before each line but the first.
    EXPECT_EQ(table[0][ncTextEnd], 9);
    // The first line has 9 characters, the line break counts as 2 and the second line has 8, so
    // the row ends at 19.
    EXPECT_EQ(table[1][ncTextEnd], 9 + 2 + 8);
    // A straight move while the feed is 0 adds no running time.
    EXPECT_EQ(table[1][ncLength], 5);
    EXPECT_EQ(table[1][ncRunTime], 0);
    // X and Y repeat the current point, so just the way from Z 0 to Z -2 counts. At the feed of
    // 100 set one line earlier, 2 / 100 gives the running time of 0.02.
    EXPECT_EQ(table[3][ncLength], 2);
    EXPECT_NEAR(table[3][ncRunTime], 0.02, 1e-7);
    EXPECT_EQ(table[3][ncFeed], 100);
    // The tool counter counts tool words other than T0.
    EXPECT_EQ(table[0][ncTool], 1);
    EXPECT_EQ(table[3][ncTool], 1);
    EXPECT_EQ(table[4][ncTool], 2);
    EXPECT_EQ(table[5][ncMotion], 2);
    // The program names no plane, so this is the starting value, the XY plane of G17.
    EXPECT_EQ(table[5][ncPlane], 17);
    EXPECT_NEAR(table[5][ncCentreX], 8, 1e-6);
    EXPECT_NEAR(table[5][ncCentreY], 4, 1e-6);
    // An arc in the XY plane has its centre at the current height, here the -2 left by the fourth
    // line.
    EXPECT_EQ(table[5][ncCentreZ], -2);
    EXPECT_EQ(table[5][ncZ], -2);
    // Row 6 is the first spare one. Its cells hold kNoValue, which tells it apart from a row at
    // zero.
    for (const double cell : table[6])
        EXPECT_EQ(cell, TGCode2Zvd::kNoValue);
}

TEST_F(MoveTableReader, EachReaderKeepsItsOwnTable)
{
    const ZVHANDLE block = zvDrwGetFirstObject(hDrw, CAD_OBJ_BLOCK);
    // Both readers exist before either one calculates, and the second calculates last. If they
    // shared a table, the first would show X 7 or a wrong size.
    TGCode2Zvd first(TNcProgram(MtLines({"G1 X1", "X2"})), block), second(TNcProgram(MtLines({"G1 X7"})), block);
    first.PreCalc();
    second.PreCalc();
    // Two program lines and the ten spare rows.
    ASSERT_EQ(first.MoveTable().size(), 12u);
    EXPECT_EQ(first.MoveTable()[1][ncX], 2);
    EXPECT_EQ(second.MoveTable()[0][ncX], 7);
}

TEST_F(MoveTableReader, SeparatorAndFileAreHandled)
{
    // The scripter's separator is a global setting. A semicolon is neither the comma this reader
    // is given nor the usual point, so a reader that changed the setting and did not put it back
    // would be noticed.
    ScSetDecimalSeparator(u';');
    Read({"G1 X1,5"}, atRelativeToStart, ptAbsolute, u',');
    EXPECT_EQ(ScDecimalSeparator(), u';');
    // Puts the point back so that later tests do not read numbers with a semicolon.
    ScSetDecimalSeparator(u'.');

    Fresh();
    // The file is read in the constructor, so a file that cannot be read throws there and no
    // reader comes into being.
    EXPECT_THROW(TGCode2Zvd(CamTestFile("no such program.din"), 0), ECamError);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "cam_move_table_test.din";
    std::ofstream(file, std::ios::binary) << "%\r\nG1 X4\r\n";
    TGCode2Zvd reader(file.u16string(), zvDrwGetFirstObject(hDrw, CAD_OBJ_BLOCK));
    // The text is already in NCText, so the import below no longer needs the file.
    std::filesystem::remove(file);
    // The line breaks are gone but the percent line stays as a line of its own, which keeps line
    // numbers equal to those in the file.
    EXPECT_EQ(reader.NCText, (std::vector<std::u16string>{u"%", u"G1 X4"}));
    reader.Import();
    EXPECT_EQ(Drawn().size(), 1u);
}

// Sums past the largest number: the move is reported and nothing infinite reaches the drawing.
TEST_F(MoveTableReader, OverflowIsReported)
{
    const std::string big = "X1" + std::string(308, '0');
    const TGCode2Zvd reader = Read({"G91 G1 " + big, big, "G2 X1 I1"});
    ASSERT_FALSE(reader.Report().empty());
    EXPECT_EQ(reader.Report()[0].lineNumber, 2);
    for (const NcDrawnEntity& d : Drawn())
        EXPECT_TRUE(std::isfinite(d.sx) && std::isfinite(d.ex) && std::isfinite(d.cx) && std::isfinite(d.r));
}

// Programs of every move kind read by this reader and by rs274: the same feed moves, ends and
// centres, with centres given from the start or by the radius.
TEST_F(MoveTableReader, AgreesWithRs274)
{
    // The comparison needs the installed program, so without it the test is skipped and not
    // failed.
    if (!NcRs274Installed())
        GTEST_SKIP() << "rs274 (Debian's linuxcnc-uspace) is not installed: no comparison";
    std::ifstream sample(zvSampleRoadNc, std::ios::binary);
    const std::string road((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    // A sample that could not be opened would give an empty program, and comparing no moves with
    // no moves would prove nothing.
    ASSERT_FALSE(road.empty());
    // The second program goes round in its G91 part: from (20,0) over (25,5), (30,0) and (25,-5)
    // back to (20,0). Its last arc has no G word and relies on G03 staying in force. Its G02 X10
    // Y0 I-5 J0 ends where it starts and is a full circle about (5,0).
    const std::tuple<const char*, TArcType, std::string> programs[] = {
        {"sample road", atRelativeToStart, road},
        {"absolute and incremental", atRelativeToStart,
         NcJoinLines({"G90 G21", "F100", "G00 X0 Y0", "G01 X10 Y0", "G02 X10 Y0 I-5 J0", "G03 X20 Y0 I5 J0", "G91",
                      "G01 X5 Y5", "G02 X5 Y-5 I5 J0", "G03 X-5 Y-5 I0 J-5", "X-5 Y5 I-5 J0", "G90", "G01 X0 Y0", "M2"})},
        {"radius arcs", atRadiusValue,
         NcJoinLines({"G90 G21 F200", "G0 X0 Y0", "G1 X10 Y0", "G3 X20 Y10 R10", "G2 X30 Y0 R12.5", "G3 X40 Y0 R5",
                      "G2 X45.5 Y3.25 R20", "G1 X0", "M2"})},
    };
    for (const auto& [name, arcType, program] : programs) {
        std::vector<NcCanonMove> canon;
        std::string said;
        // The text in said is shown when rs274 gives no moves, so that a failure there is not
        // taken for one of this reader.
        ASSERT_TRUE(NcRs274Moves(program, canon, said)) << name << ": " << said;
        Fresh();
        // Both readers get the same bytes; here they are split into lines without going through a
        // file.
        TGCode2Zvd reader(camNcLinesFromBytes(program), zvDrwGetFirstObject(hDrw, CAD_OBJ_BLOCK));
        reader.ArcType = arcType;
        reader.DecSeparator = u'.';
        reader.Import();
        // A reported line could mean a lost move, so the report has to be empty before the moves
        // are compared.
        EXPECT_TRUE(reader.Report().empty()) << name;
        NcExpectSameMoves(Drawn(), canon, name, 1e-4); // rs274 writes four decimals
    }
}

} // namespace
