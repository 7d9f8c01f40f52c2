// The drawing browser's choice of reading: the machine that writes a program's kind of file to
// its folder, else the program's own marks, arcs, modes and numbers, else the controls.
#include "app/cam/fdrawing_browser_reading.h"
#include "app/cam/tests/cam_gcode_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::u16string> Lines(std::initializer_list<const char16_t*> lines)
{
    return {lines.begin(), lines.end()};
}

TEST(DrawingBrowserReading, TheProgramShowsItsReading)
{
    const TDbReaderSettings asSet; // the controls as they start
    struct Case {
        const char* name;
        std::vector<std::u16string> program;
        TDbReaderSettings expected;
    };
    const TDbReaderSettings standard{atAbsoluteArcCenter, u".", false, false};
    const Case cases[] = {
        // No mark of a dialect: read as a controller reads G-code, whatever the box held.
        {"no marks, no arcs", Lines({u"g1 x10 y0", u"g1 x10 y5"}), standard},
        {"Talmo's marks", Lines({u"%1", u"g1 x10 y0", u"m06"}), asSet},
        {"a tool change is no Talmo mark", Lines({u"T1 M06", u"G1 X1 Y0", u"M30"}), standard},
        {"word-address marks", Lines({u"%", u"N10 G1 X10 Y0", u"M30"}), standard},
        {"a comment", Lines({u"G1 X10 Y0 (side)"}), standard},
        {"marks of both: as set", Lines({u"%1", u"G21", u"G1 X1 Y0"}), asSet},
        // From (10, 10) to (20, 10): only one reading of I and J puts both ends on the circle.
        {"centres from the start", Lines({u"G0 X10 Y10", u"G2 X20 Y10 I5 J0"}), {atRelativeToStart, u".", false, false}},
        {"absolute centres", Lines({u"G0 X10 Y10", u"G2 X20 Y10 I15 J10"}), standard},
        {"centres from the end", Lines({u"G0 X10 Y10", u"G2 X20 Y10 I-5 J0"}), {atRelativeToEnd, u".", false, false}},
        {"modal arcs", Lines({u"G0 X10 Y10", u"G2 X20 Y10 I5 J0", u"X30 Y10 I5 J0"}), {atRelativeToStart, u".", false, false}},
        {"incremental", Lines({u"G91", u"G0 X10 Y10", u"G2 X10 Y0 I5 J0"}), {atRelativeToStart, u".", true, false}},
        {"G90.1 says", Lines({u"G90.1", u"G0 X10 Y10", u"G2 X20 Y10 I5 J0"}), standard},
        {"G91.1 says", Lines({u"G91.1 G2 X10 Y0 I5 J0"}), {atRelativeToStart, u".", false, false}},
        {"radius words", Lines({u"G2 X10 Y0 R5"}), {atRadiusValue, u".", false, false}},
        // An arc by its radius settles nothing of the others: their centres decide.
        {"radius and centre words", Lines({u"G0 X10 Y10", u"G2 X20 Y10 R5", u"G2 X30 Y10 I5 J0"}),
         {atRelativeToStart, u".", false, false}},
        // Full circles fit every reading: the controller's default.
        {"full circles only", Lines({u"G0 X10 Y0", u"G2 X10 Y0 I-5 J0"}), {atRelativeToStart, u".", false, false}},
        {"comma numbers", Lines({u"G1 X1,5 Y2,25"}), {atAbsoluteArcCenter, u",", false, false}},
        {"separators of both: as set", Lines({u"G1 X1,5 Y2.25"}), standard},
        {"comments are no words", Lines({u"G1 X1 (G91 R5 %1)"}), standard},
        {"an unclosed comment has no words", Lines({u"G1 X1 (G91 R5 %1", u"G1 X2"}), standard},
    };
    int seeds = 0;
    for (const Case& c : cases) {
        std::string bytes(1, '\x12');
        for (const std::u16string& line : c.program)
            bytes += std::string(line.begin(), line.end()) + "\r\n";
        NcWriteFuzzSeed("ncreading", std::to_string(++seeds), bytes);
        const TDbReading reading = dbChooseReading(TNcProgram(c.program), nullptr, asSet);
        EXPECT_EQ(reading.settings, c.expected) << c.name;
        EXPECT_TRUE(reading.source.starts_with(c.expected.talmoDin ? u"Read as Talmo din, " : u"Read as word-address G-code, "))
            << c.name;
    }
    // A program that shows no dialect and no mode: as the controller starts, or as the user set the boxes.
    const TNcProgram plain(Lines({u"G1 X10 Y0", u"X10 Y10"}));
    const TDbReading standardReading = dbChooseReading(plain, nullptr, asSet);
    EXPECT_EQ(standardReading.source,
              u"Read as word-address G-code, no dialect shows, as a controller reads it; absolute from the start, as a controller.");
    TDbReaderSettings boxes{atAbsoluteArcCenter, u".", true, true};
    boxes.talmoDinChosen = boxes.incrementalChosen = true;
    const TDbReading asChosen = dbChooseReading(plain, nullptr, boxes);
    EXPECT_TRUE(asChosen.settings.talmoDin);
    EXPECT_TRUE(asChosen.settings.incremental);
    EXPECT_EQ(asChosen.source, u"Read as Talmo din, as chosen; incremental from the start, as Talmo programs.");
    boxes.talmoDin = false;
    EXPECT_EQ(dbChooseReading(plain, nullptr, boxes).source, u"Read as word-address G-code, as chosen; incremental, as chosen.");
    // What the program leaves open is the controls', an arc type the user picked too.
    const TDbReaderSettings chosen{atAbsoluteArcCenter, u",", true, false, true, false, true};
    EXPECT_EQ(dbChooseReading(TNcProgram(Lines({u"G1 X1,5", u"G2 X10 Y0 I-3 J0"})), nullptr, chosen).settings, chosen);
    const TDbReaderSettings picked{atAbsoluteArcCenter, u".", false, false, true};
    EXPECT_EQ(dbChooseReading(TNcProgram(Lines({u"G0 X10 Y0", u"G2 X10 Y0 I-5 J0"})), nullptr, picked).settings, picked);
    const TDbReaderSettings wrong{atRelativeToEnd, u".", false, false, true};
    EXPECT_EQ(dbChooseReading(TNcProgram(Lines({u"G0 X10 Y10", u"G2 X20 Y10 I5 J0"})), nullptr, wrong).settings.arcType,
              atRelativeToStart);
}

TEST(DrawingBrowserReading, TheWritingMachineIsFoundByFolderAndFilter)
{
    const std::vector<TDbMachineOutput> machines{
        {u"Laser", u"C:\\NC\\", u"Laser|*.din", u",", true, true},
        {u"Plasma", u"c:/nc", u"Programs|*.nc;*.ngc|All|*.*", u".", false, false},
        {u"Plasma 2", u"C:\\NC", u"Programs|*.NC", u".", false, true},
        {u"Nowhere", u"", u"All|*.*", u".", false, false},
    };
    const auto name = [&](std::u16string_view file, std::u16string_view preferred = {}) {
        const TDbMachineOutput* machine = dbWritingMachine(machines, file, preferred);
        return machine ? machine->name : u"none";
    };
    EXPECT_EQ(name(u"C:\\NC\\part.din"), u"Laser");
    EXPECT_EQ(name(u"c:\\nc\\PART.NC"), u"Plasma");
    EXPECT_EQ(name(u"C:\\NC\\part.nc", u"Plasma 2"), u"Plasma 2");
    EXPECT_EQ(name(u"C:\\NC\\part.txt"), u"Plasma"); // its "All" pattern
    EXPECT_EQ(name(u"C:\\NC\\sub\\part.nc"), u"none");
    EXPECT_EQ(name(u"D:\\part.nc"), u"none");
    EXPECT_EQ(dbWritingMachine({}, u"C:\\NC\\part.nc"), nullptr);

    // The machine's settings, with the dialect still the program's.
    const TDbReading laser = dbChooseReading(TNcProgram(Lines({u"%", u"G1 X1,5"})), &machines[0], {});
    EXPECT_EQ(laser.settings, (TDbReaderSettings{atAbsoluteArcCenter, u",", true, false}));
    EXPECT_EQ(laser.source, u"Read as word-address G-code, by its marks (%, M2, M30, G17, G20, G21, comments); "
                            u"as the machine \"Laser\" writes to its folder.");
    EXPECT_TRUE(dbChooseReading(TNcProgram(Lines({u"%1", u"g99"})), &machines[1], {}).settings.talmoDin);
}

} // namespace
