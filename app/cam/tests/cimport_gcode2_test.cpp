// The G-code reader: programs of a few lines read into a drawing and the entities they leave,
// the reader's modal state, the lines it reports, the decimal separator it restores, and the
// sample machine's program read as LinuxCNC's rs274 reads it.
#include "app/cam/cimport_gcode2.h"
#include "app/cam/tests/cam_gcode_test_support.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace {

// One run of the reader: the program, the two settings it runs under and what must come out. Both
// result lists are compared whole and in order, so an extra entity or report fails a case just as
// a missing one does.
struct GcodeCase {
    const char* name;
    std::vector<std::string> program;
    bool rapidModal;
    bool centreAbsolute;
    std::vector<NcDrawnEntity> drawn;
    std::vector<int32_t> reported; // numbers of the lines reported
};

// The centre, radius and direction are fillers here: ExpectDrawn compares kind and end points for
// an 'L' and skips the rest.
NcDrawnEntity GcLine(double sx, double sy, double ex, double ey)
{
    return {'L', sx, sy, ex, ey, 0, 0, 0, edNone};
}

// The radius is derived from start and centre, so a case cannot state one that contradicts its
// points: start 0,0 with centre 5,0 gives 5. A full circle is kind 'C' with equal start and end.
NcDrawnEntity GcArc(char kind, double sx, double sy, double ex, double ey, double cx, double cy, bool cw)
{
    return {kind, sx, sy, ex, ey, cx, cy, std::hypot(sx - cx, sy - cy), cw ? edCW : edCCW};
}

// Pairs a reader with the drawing the base fixture provides: Read runs a program into hDrw and
// ExpectDrawn compares what Drawn() then finds there.
class GcodeReader : public NcReaderDrawing {
protected:
    // Takes a program through the reader's whole course: settings first, then loading, then
    // Import. The reader is returned by value so that a test can still ask it for its report and
    // modal state. An exception from the progress callback passes through to the caller.
    TImportGCode2 Read(const std::vector<std::string>& program, bool rapidModal = false, bool centreAbsolute = false,
                       TImportGCode2::TProgress progress = {})
    {
        TImportGCode2 reader(hDrw, std::move(progress));
        reader.RapidMoveIsModal = rapidModal;
        reader.ArcCenterAbsolut = centreAbsolute;
        const std::string bytes = NcJoinLines(program);
        // The seed's first byte carries the two settings as bits, rapidModal in bit 0 and
        // centreAbsolute in bit 1, so absolute centres alone give 2 and both together 3. The shift
        // binds tighter than the or. The program's bytes follow unchanged.
        NcWriteFuzzSeed("gcode", std::to_string(++seeds), std::string(1, static_cast<char>(rapidModal | centreAbsolute << 1)) + bytes);
        reader.LoadFromBytes(bytes);
        reader.Import();
        return reader;
    }

    static void ExpectDrawn(const std::vector<NcDrawnEntity>& drawn, const std::vector<NcDrawnEntity>& expected,
                            const std::string& where)
    {
        // The counts must match before the loop indexes expected by drawn's size. A failed ASSERT
        // leaves just this helper; the calling test goes on with its next check.
        ASSERT_EQ(drawn.size(), expected.size()) << where;
        for (size_t i = 0; i < drawn.size(); ++i) {
            const NcDrawnEntity &d = drawn[i], &e = expected[i];
            const std::string at = where + ", entity " + std::to_string(i);
            EXPECT_EQ(d.kind, e.kind) << at;
            // The tolerance takes up rounding in summed increments and in the radius from hypot;
            // the coordinates in the tables are far larger than 1e-9.
            EXPECT_NEAR(d.sx, e.sx, 1e-9) << at;
            EXPECT_NEAR(d.sy, e.sy, 1e-9) << at;
            EXPECT_NEAR(d.ex, e.ex, 1e-9) << at;
            EXPECT_NEAR(d.ey, e.ey, 1e-9) << at;
            // The centre, radius and direction of an expected line are fillers from GcLine, so
            // they are compared for arcs and circles alone.
            if (e.kind != 'L') {
                EXPECT_NEAR(d.cx, e.cx, 1e-9) << at;
                EXPECT_NEAR(d.cy, e.cy, 1e-9) << at;
                EXPECT_NEAR(d.r, e.r, 1e-9) << at;
                EXPECT_EQ(d.direction, e.direction) << at;
            }
        }
    }

    // Gives the next case of a table an empty drawing inside one test; without it Drawn() would
    // still hold the entities of the case before. The framework's own TearDown then pairs with the
    // last SetUp made here.
    void Fresh()
    {
        TearDown();
        SetUp();
    }

    // Static because the framework builds a new fixture object for each test: an ordinary member
    // would restart at 0 and the seeds of one test would overwrite those of another.
    static inline int seeds = 0;
};

TEST_F(GcodeReader, ProgramsBecomeLinesArcsAndCircles)
{
    const GcodeCase cases[] = {
        // A program starts incremental, which the report says at its first move.
        {"first move incremental", {"g1 x10 y0", "g1 x0 y5"}, false, false, {GcLine(0, 0, 10, 0), GcLine(10, 0, 10, 5)}, {1}},
        {"first move after a g91", {"g91", "g1 x10 y0"}, false, false, {GcLine(0, 0, 10, 0)}, {}},
        {"g90 and a move in one line", {"g90 g1 x10 y10", "g1 x3 y4"}, false, false,
         {GcLine(0, 0, 10, 10), GcLine(10, 10, 3, 4)}, {}},
        {"absent coordinate keeps its value", {"g90", "g1 x10", "g1 y5", "g91", "g1 x-2"}, false, false,
         {GcLine(0, 0, 10, 0), GcLine(10, 0, 10, 5), GcLine(10, 5, 8, 5)}, {}},
        {"capitals and line numbers", {"N10 G90", "N20 G01 X4.5 Y2"}, false, false, {GcLine(0, 0, 4.5, 2)}, {}},
        {"modal continuation", {"g90", "g1 x10 y0", "x20 y20", "x30 y20 f100", "x40 y0"}, false, false,
         {GcLine(0, 0, 10, 0), GcLine(10, 0, 20, 20), GcLine(20, 20, 30, 20), GcLine(30, 20, 40, 0)}, {}},
        {"move to the current point", {"g90", "g1 x0 y0"}, false, false, {}, {}},
        // Rapid moves are not drawn, feed moves are; M05 keeps straight moves undrawn until G1, G2, G3,
        // G6 or M06 unless rapid moves are modal.
        {"rapid moves and feed moves", {"g90", "g0 x0 y5", "g1 x10 y5", "x10 y10", "g0 x20 y10", "x30 y10", "g1 x30 y0"},
         false, false, {GcLine(0, 5, 10, 5), GcLine(10, 5, 10, 10), GcLine(30, 10, 30, 0)}, {}},
        {"M05 not modal", {"g90", "g1 x5 y0", "m05", "x10 y0", "m06", "x20 y0"}, false, false,
         {GcLine(0, 0, 5, 0), GcLine(10, 0, 20, 0)}, {4}},
        {"M05 modal", {"g90", "g1 x5 y0", "m05", "x10 y0", "m06", "x20 y0"}, true, false,
         {GcLine(0, 0, 5, 0), GcLine(5, 0, 10, 0), GcLine(10, 0, 20, 0)}, {}},
        {"a g1 word ends rapid travel", {"g90", "m5", "g1 x10 y0"}, false, false, {GcLine(0, 0, 10, 0)}, {}},
        // Words are a letter and a number: g0 is not inside g01 or g02, g1 not inside g10 or g21.
        {"g01 and g1 are one word", {"g90", "g01 x1 y0", "g1 x2 y0", "g001 x3 y0"}, false, false,
         {GcLine(0, 0, 1, 0), GcLine(1, 0, 2, 0), GcLine(2, 0, 3, 0)}, {}},
        {"g10, g21 and g30 are no feed moves", {"g90", "g10 l2 p1 x10 y0", "g21 x10 y0 i5", "g30 x1 y1"}, false, false, {}, {2, 3, 4}},
        // Comments are left out and the rest of the line is read.
        {"comment in parentheses", {"g90", "g1 x10 y10 (cut)", "(x tool) g1 x20 y10"}, false, false,
         {GcLine(0, 0, 10, 10), GcLine(10, 10, 20, 10)}, {}},
        {"comment after a semicolon", {"g90", "g1 x10 y0 ; x99 to the right", "; g1 x50 y50"}, false, false,
         {GcLine(0, 0, 10, 0)}, {}},
        // A comment no ")" closes: the controller refuses the line.
        {"unclosed comment", {"g90", "g1 x10 y0 (x99 y99", "g1 x5 y0"}, false, false, {GcLine(0, 0, 5, 0)}, {2}},
        {"tool and spindle words, tabs and a percent line", {"g90", "t1 m6", "g1 x10 y0 s100", "\tg1 x1 y1", "%"}, false, false,
         {GcLine(0, 0, 10, 0), GcLine(10, 0, 1, 1)}, {}},
        {"kerf radius, dwell and a move with them",
         {"G90", "G42 D1", "G04 P0.4", "G1 X10 Y5 D1", "G1 X3 Y4", "g1 x5 y0 p0.4"}, false, false,
         {GcLine(0, 0, 10, 5), GcLine(10, 5, 3, 4), GcLine(3, 4, 5, 0)}, {}},
        // Numbers: the line's separator, and words without a readable number are absent and reported.
        {"comma separator", {"g90", "g1 x1,5 y0"}, false, false, {GcLine(0, 0, 1.5, 0)}, {}},
        {"comma in a line with a point", {"g90", "g1 x1,5 y2.0"}, false, false, {GcLine(0, 0, 0, 2)}, {2}},
        {"words run together", {"g90", "g1 x10y20"}, false, false, {GcLine(0, 0, 10, 20)}, {}},
        {"words run together in capitals and modal", {"G90", "G1 X5 Y0", "X10Y20"}, false, false,
         {GcLine(0, 0, 5, 0), GcLine(5, 0, 10, 20)}, {}},
        {"sign without digits", {"g90", "g1 x- y5", "g1 x7 y", "g1 x8 y5"}, false, false,
         {GcLine(0, 0, 0, 5), GcLine(0, 5, 7, 5), GcLine(7, 5, 8, 5)}, {2, 3}},
        {"too many digits", {"g91", "g1 x" + std::string(400, '9') + " y1"}, false, false, {GcLine(0, 0, 0, 1)}, {2}},
        // Arcs and full circles, centres as offsets or absolute.
        {"clockwise half circle", {"g90", "g2 x10 y0 i5 j0"}, false, false, {GcArc('A', 0, 0, 10, 0, 5, 0, true)}, {}},
        {"counter-clockwise half circle", {"g90", "g3 x10 y0 i5 j0"}, false, false, {GcArc('A', 0, 0, 10, 0, 5, 0, false)}, {}},
        {"counter-clockwise full circle", {"g90", "g3 x0 y0 i5 j0"}, false, false, {GcArc('C', 0, 0, 0, 0, 5, 0, false)}, {}},
        {"clockwise full circle", {"g90", "g2 x0 y0 i5"}, false, false, {GcArc('C', 0, 0, 0, 0, 5, 0, true)}, {}},
        {"quarter arcs both ways", {"g90", "g1 x10 y0", "g3 x0 y10 i-10 j0", "g2 x10 y0 i0 j-10"}, false, false,
         {GcLine(0, 0, 10, 0), GcArc('A', 10, 0, 0, 10, 0, 0, false), GcArc('A', 0, 10, 10, 0, 0, 0, true)}, {}},
        {"absolute centre", {"g90", "g1 x10 y0", "g3 x0 y10 i0 j0"}, false, true,
         {GcLine(0, 0, 10, 0), GcArc('A', 10, 0, 0, 10, 0, 0, false)}, {}},
        {"absolute centre not in incremental programs", {"g1 x10 y0", "g3 x-10 y10 i-10 j0"}, false, true,
         {GcLine(0, 0, 10, 0), GcArc('A', 10, 0, 0, 10, 0, 0, false)}, {1}},
        {"arcs drawn during rapid travel", {"g90", "g0 x10 y0", "g2 x0 y0 i-5 j0"}, false, false,
         {GcArc('A', 10, 0, 0, 0, 5, 0, true)}, {}},
        {"modal arcs", {"g90", "g3 x10 y0 i5 j0", "x0 y0 i-5 j0"}, false, false,
         {GcArc('A', 0, 0, 10, 0, 5, 0, false), GcArc('A', 10, 0, 0, 0, 5, 0, false)}, {}},
        {"arc without a radius", {"g90", "g2 x10 y0", "g1 x10 y5"}, false, false, {GcLine(10, 0, 10, 5)}, {2}},
    };
    for (const GcodeCase& c : cases) {
        Fresh();
        // The reader is kept by name because its report is read after the drawing has been
        // compared.
        const TImportGCode2 reader = Read(c.program, c.rapidModal, c.centreAbsolute);
        ExpectDrawn(Drawn(), c.drawn, c.name);
        // Reduces the report to line numbers to keep the table short; the text and the message of
        // a report are compared in ReportHoldsTheLineAsWritten.
        std::vector<int32_t> reported;
        for (const TNcLineReport& line : reader.Report())
            reported.push_back(line.lineNumber);
        EXPECT_EQ(reported, c.reported) << c.name;
    }
}

// Checks the state a program leaves behind rather than its drawing, which also covers programs
// that draw nothing.
TEST_F(GcodeReader, ModalStateFollowsTheWords)
{
    struct StateCase {
        const char* name;
        std::vector<std::string> program;
        bool relative, rapidOn;
        TCNCCommand last;
        double x, y;
    };
    // The rapid state belongs to M05, not to G0: "g0 x3 y4" moves to 3,4 and leaves it off, while
    // "m05 x3 y4" switches it on and stays at 0,0 because no motion word has been given yet. Words
    // that are merely similar, g900 and m60, must change nothing.
    const StateCase cases[] = {
        {"fresh reader", {}, true, false, ccNone, 0, 0},
        {"absolute", {"g90"}, false, false, ccAbsolutePgmON, 0, 0},
        {"back to incremental", {"g90", "g91"}, true, false, ccIncrementalPgmON, 0, 0},
        {"g900 is no mode word", {"g900"}, true, false, ccNone, 0, 0},
        {"bare g0 moves nothing", {"g0"}, true, false, ccNone, 0, 0},
        {"a rapid move", {"g0 x3 y4"}, true, false, ccRapidMoveON, 3, 4},
        {"m05 without a motion moves nothing", {"m05 x3 y4"}, true, true, ccRapidMoveON, 0, 0},
        {"m6 inside m60 is not read", {"m5", "m60"}, true, true, ccRapidMoveON, 0, 0},
        {"m06 ends rapid travel", {"m5", "m06"}, true, false, ccRapidMoveOFF, 0, 0},
        {"linear move", {"g90", "g1 x2 y3"}, false, false, ccLinearMove, 2, 3},
        {"arc", {"g90", "g3 x2 y0 i1"}, false, false, ccCircularMoveCCW, 2, 0},
        {"kerf word ends nothing else", {"g90", "g1 x1 y1", "g41"}, false, false, ccLinearMove, 1, 1},
    };
    for (const StateCase& c : cases) {
        Fresh();
        const TImportGCode2 reader = Read(c.program);
        EXPECT_EQ(reader.RelativeProgram(), c.relative) << c.name;
        EXPECT_EQ(reader.RapidMoveIsON(), c.rapidOn) << c.name;
        EXPECT_EQ(reader.LastCommand(), c.last) << c.name;
        // Exact comparison is enough, since the positions in the table are small whole numbers
        // that a double holds without rounding.
        EXPECT_EQ(reader.LastX(), c.x) << c.name;
        EXPECT_EQ(reader.LastY(), c.y) << c.name;
    }
}

TEST_F(GcodeReader, ValuesAreReadAsWords)
{
    TImportGCode2 reader(hDrw);
    struct ValueCase {
        const char* line;
        uint16_t coord;
        double value;
    };
    // Absent values are compared with EXPECT_EQ, so this constant has to compare equal to itself;
    // a NaN would fail these cases.
    constexpr double kNo = TImportGCode2::kNoValue;
    // A comma is the decimal separator as long as the line has no point: "x1,5" gives 1.5, but
    // beside "y2.0" the same word has no readable value. Of two X words in a line the later one
    // counts, so "x1 x2" gives 2.
    const ValueCase cases[] = {
        {"g1 x10 y20", 1, 10},   {"g1 x10 y20", 2, 20},   {"g1 x10y20", 1, 10},  {"g1 x10y20", 2, 20},
        {"x1,5", 1, 1.5},        {"x1,5 y2.0", 1, kNo},   {"x1,5 y2.0", 2, 2.0},  {"x-.5", 1, -0.5},
        {"x+3", 1, 3},           {"x", 1, kNo},           {"g1 y4", 1, kNo},      {"i-2 j3", 3, -2},
        {"i-2 j3", 4, 3},        {"x1 x2", 1, 2},         {"x1", 5, kNo},         {"x1", 0, kNo},
    };
    for (const ValueCase& c : cases) {
        // Widens each char to one UTF-16 unit, which is right for the plain ASCII text of this
        // table but would not decode other UTF-8.
        const std::u16string line(c.line, c.line + std::char_traits<char>::length(c.line));
        EXPECT_EQ(reader.GetValue(line, c.coord), c.value) << c.line << " " << c.coord;
    }
}

TEST_F(GcodeReader, ReportHoldsTheLineAsWritten)
{
    const TImportGCode2 reader = Read({"G90", "G1 X10 Y (first)", "G1 X1 Y1"});
    // An ASSERT, because the next line indexes the first report and must not run on an empty list.
    ASSERT_EQ(reader.Report().size(), 1u);
    // The comment is skipped when the words are read but stays in the reported text, so the line
    // can be recognised as it stands in the program.
    EXPECT_EQ(reader.Report()[0], (TNcLineReport{2, u"G1 X10 Y (first)", u"Y has no readable number", true}));
}

// A sum past the largest number moves nothing and is reported; nothing infinite is drawn.
TEST_F(GcodeReader, OverflowingSumIsReported)
{
    // 308 nines are just under 1e308 and still fit a double, whose largest value is about 1.8e308.
    // The first huge move is therefore accepted, and the second, summing to about 2e308,
    // overflows.
    const std::string huge = "g1 x" + std::string(308, '9') + " y0";
    const TImportGCode2 reader = Read({"g91", huge, huge, "g1 x1 y1"});
    ASSERT_EQ(reader.Report().size(), 1u);
    EXPECT_EQ(reader.Report()[0].lineNumber, 3);
    EXPECT_TRUE(std::isfinite(reader.LastX()));
    // The loop also covers the last move, which starts from the position kept after the refused
    // sum.
    for (const NcDrawnEntity& d : Drawn())
        EXPECT_TRUE(std::isfinite(d.sx) && std::isfinite(d.sy) && std::isfinite(d.ex) && std::isfinite(d.ey));
}

// A progress display that gives up half-way: the lines before stay read.
TEST_F(GcodeReader, ProgressCanStopTheReading)
{
    // Positions count from 0, so four lines give a maximum of 3. The callback runs before its line
    // is read: stopping at position 2 leaves "g1 x2 y0" undrawn.
    EXPECT_THROW(Read({"g90", "g1 x1 y0", "g1 x2 y0", "g1 x3 y0"}, false, false,
                      [&](int32_t position, int32_t maximum) {
                          EXPECT_EQ(maximum, 3);
                          if (position == 2)
                              throw std::runtime_error("cancelled");
                      }),
                 std::runtime_error);
    // Read never returned a reader here, but the entity drawn before the stop, from 0,0 to 1,0, is
    // still in the drawing.
    EXPECT_EQ(Drawn().size(), 1u);
}

// First compares the decoding of bytes into lines, then takes one UTF-16 file through loading and
// drawing to show that LoadFromFile decodes the same way.
TEST_F(GcodeReader, FilesAreDecodedByTheirMark)
{
    struct DecodeCase {
        const char* name;
        std::string bytes;
        std::vector<std::u16string> lines;
    };
    // The UTF-16 texts hold zero bytes, so they need an explicit length; a plain literal would end
    // at the first zero. The literals are split where a digit follows \0, which could otherwise be
    // read as part of the octal escape. A final line break adds no empty line, while breaks in the
    // middle keep theirs.
    const DecodeCase cases[] = {
        {"CR LF", "g90\r\ng1 x1\r\n", {u"g90", u"g1 x1"}},
        {"LF and CR, no last break", "g90\ng1 x1\rx2", {u"g90", u"g1 x1", u"x2"}},
        {"empty lines kept", "a\n\n\nb", {u"a", u"", u"", u"b"}},
        {"UTF-16 little-endian", std::string("\xFF\xFEg\0" "9\0" "0\0\r\0\n\0x\0", 14), {u"g90", u"x"}},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0g\0" "1", 6), {u"g1"}},
        {"UTF-8", "\xEF\xBB\xBFg1 (\xC3\xA9t\xC3\xA9)", {u"g1 (\u00E9t\u00E9)"}},
        {"broken UTF-8", "\xEF\xBB\xBFg\xC3", {u"g\uFFFD"}},
        {"empty", "", {}},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(camNcLinesFromBytes(c.bytes), c.lines) << c.name;

    TImportGCode2 reader(hDrw);
    EXPECT_THROW(reader.LoadFromFile(CamTestFile("no such program.nc")), ECamError);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "cam_gcode_decode_test.nc";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded. After the mark come nine characters of two bytes each, 18 in all: "g90", a line
    // break and "g1 x4".
    std::ofstream(file, std::ios::binary) << "\xFF\xFE" << std::string("g\0" "9\0" "0\0\n\0g\0" "1\0 \0x\0" "4\0", 18);
    reader.LoadFromFile(file.u16string());
    // The file goes before Import runs, so the reader must already hold the lines and may not
    // return to the file.
    std::filesystem::remove(file);
    reader.Import();
    ExpectDrawn(Drawn(), {GcLine(0, 0, 4, 0)}, "file");
}

// A file past the bound is refused with a message by its size, before anything is read (the file is
// sparse, so the test writes nothing); the reader draws nothing.
TEST_F(GcodeReader, AProgramPastTheBoundIsRefusedWithAMessage)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "cam_gcode_bound_test.nc";
    {
        std::ofstream(file, std::ios::binary) << "g1 x1\n";
    }
    // One byte over the bound is the smallest size that must be refused, so a comparison that is
    // off by one shows here.
    std::filesystem::resize_file(file, kCamNcMaxBytes + 1);
    TImportGCode2 reader(hDrw);
    // A try block instead of EXPECT_THROW, because the text of the error is checked as well;
    // ADD_FAILURE reports the case where nothing is thrown.
    try {
        reader.LoadFromFile(file.u16string());
        ADD_FAILURE() << "a program past the bound was read";
    } catch (const ECamError& e) {
        EXPECT_NE(e.Text().find(u"is larger than 256 MB"), std::u16string::npos);
    }
    // Placed after the catch so that the oversized file is removed whether the load was refused or
    // went through.
    std::filesystem::remove(file);
    EXPECT_TRUE(Drawn().empty());
}

// Within the bound no count of lines is refused: a million lines are read, each held as its text.
TEST_F(GcodeReader, AMillionLinesAreRead)
{
    // 1,000,001 breaks give exactly that many empty lines: each break ends a line, and nothing
    // follows the last one. The last index is therefore 1,000,000.
    const TNcProgram program = camNcLinesFromBytes(std::string(1'000'001, '\n'));
    EXPECT_EQ(program.size(), 1'000'001u);
    EXPECT_TRUE(program[1'000'000].empty());
}

// The sample machine's program and programs of every move kind, read by our reader and by rs274:
// the same feed moves with the same end points and centres.
TEST_F(GcodeReader, AgreesWithRs274)
{
    if (!NcRs274Installed())
        GTEST_SKIP() << "rs274 (Debian's linuxcnc-uspace) is not installed: no comparison";
    std::ifstream sample(zvSampleRoadNc, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string road((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    // A sample that could not be opened reads as an empty string; stopping here keeps the
    // comparison from running without the program it is meant for.
    ASSERT_FALSE(road.empty());
    // In the second program the position after G91 runs 25,5, then 30,0, then 25,-5 and back to
    // 20,0. The centres 30,5 and 30,-5 and 20,-5 keep each arc's radius at 5 at both ends, which
    // rs274 insists on: it refuses an arc whose end points do not fit its centre.
    const std::pair<const char*, std::string> programs[] = {
        {"sample road", road},
        {"absolute and incremental",
         NcJoinLines({"G90 G21", "F100", "G00 X0 Y0", "G01 X10 Y0", "G02 X10 Y0 I-5 J0", "G03 X20 Y0 I5 J0",
                      "G91", "G01 X5 Y5", "G02 X5 Y-5 I5 J0", "G03 X-5 Y-5 I0 J-5", "X-5 Y5 I-5 J0", "G90",
                      "G01 X0 Y0", "M2"})},
        {"comments and modal moves",
         NcJoinLines({"G90 G21 F500 (plate)", "G0 X1.5 Y2.25", "G1 X11.5 Y2.25 ; bottom", "Y12.25",
                      "G3 X1.5 Y12.25 I-5 J0 (top half)", "G1 X1.5 Y2.25", "G2 X1.5 Y2.25 I2 J2", "M2"})},
        // Lines the reader leaves out whole lose no move here: a kerf radius word and a dwell.
        {"lower case, kerf radius and dwell",
         NcJoinLines({"g90 g21", "f100", "g0 x0 y0", "g41 d1", "g4 p0.4", "g1 x10 y0", "g40",
                      "g2 x10 y0 i-5 j0", "g1 x20 y5", "m2"})},
    };
    for (const auto& [name, program] : programs) {
        std::vector<NcCanonMove> canon;
        std::string said;
        // rs274 must accept the program before there is anything to compare; said carries its
        // message into the failure.
        ASSERT_TRUE(NcRs274Moves(program, canon, said)) << name << ": " << said;
        Fresh();
        TImportGCode2 reader(hDrw);
        // To rs274 M05 stops the spindle and has no effect on motion, so feed moves after it still
        // count. With the reader's other setting those moves would stay undrawn and the lists
        // would differ.
        reader.RapidMoveIsModal = true;
        reader.LoadFromBytes(program);
        reader.Import();
        EXPECT_TRUE(reader.Report().empty()) << name;
        // Looser than the 1e-9 used for our own tables, since these numbers come from a different
        // program.
        NcExpectSameMoves(Drawn(), canon, name, 1e-4);
    }
}

} // namespace
