// Small programs of every case a controller settles, read by both NC readers and by LinuxCNC's
// rs274: the same moves within 0.001 mm up to the first line a reader reports, and the lines
// each reader reports; also the words of a block as the readers take them.
#include "app/cam/cgcode2zvd.h"
#include "app/cam/cimport_gcode2.h"
#include "app/cam/tests/cam_gcode_test_support.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNcClose = 0.001;

struct ControllerCase {
    const char* name;
    std::vector<std::string> program;
    std::vector<int32_t> reported; // the lines both readers report
    int32_t lostMoves;             // how many of them lose a move
};

class ControllerReading : public NcReaderDrawing {
protected:
    void Fresh()
    {
        TearDown();
        SetUp();
    }

    // Reads the program with one of the readers into a fresh drawing; true for the move-table one.
    TNcReport Read(const std::string& program, bool moveTable)
    {
        Fresh();
        if (moveTable) {
            NcWriteFuzzSeed("nctable", "controller" + std::to_string(++seeds), std::string("\0\0.", 3) + program);
            TGCode2Zvd reader(camNcLinesFromBytes(program), zvDrwGetFirstObject(hDrw, CAD_OBJ_BLOCK));
            reader.DecSeparator = u'.';
            reader.Import();
            return reader.Report();
        }
        NcWriteFuzzSeed("gcode", "controller" + std::to_string(++seeds), std::string(1, '\0') + program);
        TImportGCode2 reader(hDrw);
        reader.LoadFromBytes(program);
        reader.Import();
        return reader.Report();
    }

    static inline int seeds = 0;
};

TEST_F(ControllerReading, BothReadersMoveAsTheController)
{
    if (!NcRs274Installed())
        GTEST_SKIP() << "rs274 (Debian's linuxcnc-uspace) is not installed: no comparison";
    const std::string longLine = "G1 X5 Y0 (" + std::string(kCamNcMaxLineLength, 'x') + ")";
    const ControllerCase cases[] = {
        // Units: every length word in inches after G20.
        {"inches", {"G20 G90 F10", "G1 X1 Y0", "G2 X2 Y0 I0.5 J0", "G3 X3 Y0 R0.5", "G21", "G1 X0 Y0", "M2"}, {}, 0},
        // Modal motion: a bare coordinate word goes on with the last G0, G1, G2 or G3.
        {"modal motion", {"G21 G90 G64 P0.25 F100", "G0 X10 Y10", "X20 Y10", "G1 X30", "Y20", "X10 Y20", "G2 X10 Y0 J-10",
                          "X0 Y10 I-10", "M2"}, {}, 0},
        // Several words in a block, modes wherever they stand.
        {"modes in the block", {"G21 F100", "G91 G1 X5 Y0", "G90 G0 X10 Y10", "G1 X20 Y10", "X5 G91 Y5", "G90 X0 Y0", "M2"}, {}, 0},
        {"words run together", {"G21G90F100", "G1X10Y0", "x10 y5 (lower case)", "G1 X 12 Y5", "M2"}, {}, 0},
        // Arc centres: offsets from the start, absolute after G90.1, by the radius (negative: the long way).
        {"absolute centres", {"G21 G90 G90.1 F100", "G1 X10 Y0", "G3 X0 Y10 I0 J0", "G91.1", "G2 X10 Y0 I0 J-10", "M2"}, {}, 0},
        {"radius arcs", {"G21 G90 F200", "G1 X10 Y0", "G3 X20 Y10 R10", "G2 X30 Y0 R12.5", "G3 X40 Y0 R5", "G2 X45.5 Y3.25 R20",
                         "G3 X35.5 Y3.25 R-6", "M2"}, {}, 0},
        {"incremental arcs", {"G21 G90 F100", "G0 X0 Y0", "G1 X10 Y0", "G2 X10 Y0 I-5 J0", "G91", "G1 X5 Y5",
                              "G2 X5 Y-5 I5 J0", "G3 X-5 Y-5 I0 J-5", "X-5 Y5 I-5 J0", "M2"}, {}, 0},
        {"full circle by its centre alone", {"G21 G90 F100", "G1 X10 Y0", "G2 I-5", "G3 J5", "M2"}, {}, 0},
        {"an arc end within the tolerance", {"G21 G90 F100", "G1 X1 Y0", "G2 X3.0015 Y0 I1 J0", "G3 X5.0015 Y0 R1.0005", "M2"}, {}, 0},
        {"double precision", {"G21 G90 F100", "G1 X16777217.3 Y100000.0094", "G1 X-0.0003 Y1000", "M2"}, {}, 0},
        // Comments, block delete and the program's end.
        {"comments", {"%", "G21 G90 F500 (plate)", "/G1 X1.5 Y2.25", "G1 X11.5 Y2.25 ; bottom", "(G1 X99) Y12.25", "M30", "%"}, {}, 0},
        {"after the end", {"G21 G90 F100", "G1 X10 Y0", "M2", "G1 X20 Y0"}, {4}, 1},
        // What the readers do not draw: reported, and the moves before it are the controller's.
        {"an arc end off its circle", {"G21 G90 F100", "G1 X1 Y0", "G2 X11 Y0 I3 J0", "M2"}, {3}, 1},
        {"a radius too small", {"G21 G90 F100", "G1 X1 Y0", "G2 X11 Y0 R2", "M2"}, {3}, 1},
        {"a zero radius", {"G21 G90 F100", "G1 X1 Y0", "G2 X1.001 Y0 I0.0005", "M2"}, {3}, 1},
        {"an origin offset", {"G21 G90 F100", "G1 X5 Y0", "G92 X0 Y0", "M2"}, {3}, 1},
        {"a move home", {"G21 G90 F100", "G1 X5 Y5", "G28", "M2"}, {3}, 1},
        {"a canned cycle", {"G21 G90 F100", "G1 X5 Y0", "G81 X10 Y10 Z-1 R1", "X20", "G80", "M2"}, {3, 4}, 2},
        {"an arc in another plane", {"G21 G90 F100", "G1 X5 Y0", "G18 G2 X10 Z0 I2.5 K0", "G17", "M2"}, {3}, 1},
        {"polar coordinates", {"G21 G90 F100", "G1 X5 Y0", "G1 @10 ^45", "M2"}, {3}, 1},
        {"another axis", {"G21 G90 F100", "G1 X5 Y0", "G1 X6 A10", "M2"}, {3}, 0},
        {"a full circle in another plane", {"G21 G90 F100", "G1 X5 Y0", "G18 G2 I2.5 K0", "G17", "M2"}, {3}, 1},
        {"parameters", {"G21 G90 F100", "G1 X5 Y0", "#1 = 7", "G1 X#1", "M2"}, {3, 4}, 1},
        {"a subroutine", {"G21 G90 F100", "G1 X5 Y0", "O100 sub", "G1 X7", "O100 endsub", "M2"}, {3, 5}, 0},
        {"a line too long", {"G21 G90 F100", longLine, "M2"}, {2}, 1},
        {"a word without its number", {"G21 G90 F100", "G1 X Y5", "M2"}, {2}, 1},
        {"a word twice", {"G21 G90 F100", "G1 X1 X2", "M2"}, {2}, 0},
    };
    for (const ControllerCase& c : cases) {
        const std::string program = NcNumbered(c.program);
        std::vector<NcCanonMove> canon;
        std::string said;
        const bool accepted = NcRs274Moves(program, canon, said);
        // rs274 refuses what the readers report, except the words it reads and the readers do not draw.
        if (c.reported.empty()) {
            ASSERT_TRUE(accepted) << c.name << ": " << said;
        }
        const int32_t firstReported = c.reported.empty() ? INT32_MAX : c.reported.front();
        canon.erase(std::remove_if(canon.begin(), canon.end(), [&](const NcCanonMove& m) { return m.line >= firstReported; }),
                    canon.end());
        for (const bool moveTable : {true, false}) {
            const std::string name = std::string(c.name) + (moveTable ? " (move table)" : " (Talmo)");
            const TNcReport report = Read(program, moveTable);
            std::vector<int32_t> reported;
            int32_t lost = 0;
            for (const TNcLineReport& line : report) {
                reported.push_back(line.lineNumber);
                lost += line.lostMove;
                EXPECT_FALSE(line.reason.empty()) << name;
            }
            EXPECT_EQ(reported, c.reported) << name;
            EXPECT_EQ(lost, c.lostMoves) << name;
            std::vector<NcDrawnEntity> drawn = Drawn();
            if (drawn.size() > canon.size() && !c.reported.empty())
                drawn.resize(canon.size());
            NcExpectSameMoves(drawn, canon, name, kNcClose);
        }
    }
}

TEST(NcBlock, WordsAreReadAsAControllerReadsThem)
{
    struct BlockCase {
        const char16_t* line;
        char16_t separator;
        std::vector<int32_t> g;
        double x;
        bool problem;
    };
    const double kNoX = -12345;
    const BlockCase cases[] = {
        {u"G21 G90 G64 P0.25", u'.', {210, 900, 640}, kNoX, false},
        {u"g90.1g1x-.5", u'.', {901, 10}, -0.5, false},
        {u"G01 X+3", u'.', {10}, 3, false},
        {u"X1,5", 0, {}, 1.5, false},
        {u"X1,5 Y2.0", 0, {}, kNoX, true},
        {u"X1,5", u',', {}, 1.5, false},
        {u"(X9) X2 ; X7", u'.', {}, 2, false},
        // A comment the controller refuses: the line is not read at all.
        {u"X2 (unclosed X9", u'.', {}, kNoX, true},
        {u"X2 (a (b) c)", u'.', {}, kNoX, true},
        {u"X2 ; (after the end", u'.', {}, 2, false},
        {u"%1", u'.', {}, kNoX, false},
        {u"X", u'.', {}, kNoX, true},
        {u"G1.25 X1", u'.', {}, 1, true},
        {u"M5.5 X1", u'.', {}, 1, true},
        {u"X1 $ Y2", u'.', {}, 1, true},
        {u"G1 X#1", u'.', {}, kNoX, true},
        {u"o100 sub", u'.', {}, kNoX, true},
        {u"X16777217.3", u'.', {}, 16777217.3, false},
    };
    for (const BlockCase& c : cases) {
        TNcBlock block;
        camNcReadBlock(c.line, c.separator, block);
        const std::string name(c.line, c.line + std::char_traits<char16_t>::length(c.line));
        EXPECT_EQ(std::vector<int32_t>(block.g.begin(), block.g.begin() + block.gCount), c.g) << name;
        EXPECT_EQ(block.Has(u'X') ? block.Value(u'X') : kNoX, c.x) << name;
        EXPECT_EQ(!block.problem.empty(), c.problem) << name;
    }
}

} // namespace
