// The sample machine's programs run through LinuxCNC's stand-alone interpreter rs274, as a control
// would run them with the sample tool's kerf, and compared with the drawing's contours
// (tests/nc_rs274_check.py): the sample part and lines, arcs both ways,
// full circles, polylines with bulges, coordinates up to 10^6, radii down to 0.02 mm, a contour
// of 1,000 segments and every CAM layer, for absolute and incremental machines; and the comparison
// refuses a program without a feed, with a kerf side swapped, with an arc off, without a lead-in,
// with a lead-in from the part or with the torch on the coolant's codes. With the sample tool's
// kerf the tool centre's path keeps its radius from the part, leads included, whichever way a
// contour is drawn.
#include "app/scripting/tests/ap_script_run.h"
#include "app/scripting/tests/pp_nc_check.h"
#include "app/scripting/tests/pp_test_fixture.h"

#include "app/cam/postprocessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using C = KsCamCut;

#ifndef _WIN32

std::vector<KsCamContour> KindsOfContours()
{
    constexpr double big = 1e6;
    std::vector<KsCamContour> contours{
        // A part travelled clockwise as one polyline with a bulge, around its hole and slot.
        {kPpOR, 0, 0, {{0, 60}, {20, 80, 20, 60, C::kCw}, {100, 80}, {100, 0}, {0, 0}}, true},
        {kPpIR, 40, 30, {{40, 30, 30, 30, C::kCw}}},
        {kPpIL, 60, 20, {{80, 20}, {80, 40, 80, 30, C::kCcw}, {60, 40}, {60, 20, 60, 30, C::kCcw}}},
        // A part far from the origin, a counter-clockwise circle on its own.
        {kPpOL, big, big, {{big + 10, big}, {big, big, big + 5, big, C::kCcw}}},
        {kPpOL, big + 23, big, {{big + 23, big, big + 20, big, C::kCcw}}},
        // Radii of 0.02 mm, without kerf.
        {kPpOff, 200, 0, {{200.04, 0, 200.02, 0, C::kCcw}, {200.04, 5}, {200, 5}, {200, 0}}},
        {kPpOff, 210.02, 0, {{210.02, 0, 210, 0, C::kCw}}},
    };
    // A thousand segments round an odd radius: no rounding may add up along it.
    KsCamContour many{kPpOL, 300 + 50.123456, 50, {}};
    for (int i = 1; i <= 1000; ++i) {
        const double a = 2 * std::numbers::pi * i / 1000;
        const double r = 50.123456;
        many.cuts.push_back(i == 1000 ? C{many.x, many.y} : C{300 + r * std::cos(a), 50 + r * std::sin(a)});
    }
    contours.push_back(many);
    return contours;
}

fs::path SampleProgram(PpJobWorld& world, std::span<const KsCamContour> contours, const std::string& name)
{
    return PpSampleProgram(world, contours, name);
}

std::string Text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PpRs274, TheSampleMachinesProgramsAreCutAsDrawnOnEveryKindOfMachine)
{
    if (!PpRs274Installed()) GTEST_SKIP() << "rs274 (Debian's linuxcnc-uspace) is not installed: no comparison";
    const std::vector<KsCamContour> contours = KindsOfContours();
    struct Machine {
        const char* name;
        bool incremental, centresAbsolute;
        int unitFactor;
    };
    for (const Machine& m : {Machine{"absolute", false, false, 1}, Machine{"incremental", true, false, 1},
                             Machine{"absolute-centres", false, true, 1}, Machine{"incremental-um", true, true, 1000}}) {
        // The sample part on the default machine is the other tests'.
        for (const std::span<const KsCamContour> drawing : {std::span<const KsCamContour>(contours), CAM_SamplePart()}) {
            if (drawing.data() != contours.data() && !m.incremental) continue;
            SCOPED_TRACE(std::string(m.name) + ", " + std::to_string(drawing.size()) + " contours");
            PpJobWorld world(false);
            world.Set("IsPgmIncremental", TDsValue::Integer(m.incremental));
            world.Set("ArcCenterIsAbolute", TDsValue::Integer(m.centresAbsolute));
            world.Set("UnitFactor", TDsValue::Integer(m.unitFactor));
            const fs::path program = SampleProgram(world, drawing, m.name);
            EXPECT_EQ(PpRs274Check(program, drawing, m.unitFactor, kPpSampleKerf),
                      "ok: " + std::to_string(drawing.size()) + " contours")
                << Text(program).substr(0, 2000);
        }
    }
}

// The lead-ins are as long as the machine's option LeadInLength says; a database made before the
// option, which lacks it, gives 3 mm. The lead-in of the first hole (from inside, at 45 degrees to
// its start at 26, 20) starts where the first rapid move ends.
TEST(PpRs274, TheLeadInIsAsLongAsTheMachineSays)
{
    if (!PpRs274Installed()) GTEST_SKIP() << "rs274 (Debian's linuxcnc-uspace) is not installed: no comparison";
    const std::span<const KsCamContour> part = CAM_SamplePart();
    for (const auto& [stored, start] : {std::pair<const char*, const char*>{"5", "G00 X22.4645 Y23.5355"},
                                        std::pair<const char*, const char*>{nullptr, "G00 X23.8787 Y22.1213"}}) {
        SCOPED_TRACE(stored ? stored : "none");
        PpJobWorld world(false);
        TDsStatement s(world.dm.FDConnection1, stored ? "UPDATE PpExtFields SET FieldValue = ?1 WHERE FieldName = 'LeadInLength'"
                                                      : "DELETE FROM PpExtFields WHERE FieldName = 'LeadInLength' AND ?1 IS NULL");
        s.Bind(1, stored ? TDsValue::Text(u"5") : TDsValue());
        s.Step();
        world.dm.tblPpExtFields.Refresh();
        const fs::path program = SampleProgram(world, part, "lead");
        const std::string text = Text(program);
        EXPECT_NE(text.find(start), std::string::npos) << text.substr(0, 400);
        EXPECT_EQ(PpRs274Check(program, part, 1, kPpSampleKerf), "ok: 6 contours");
    }
}

// A contour drawn the other way round: the same cuts travelled back from its end.
KsCamContour Reversed(const KsCamContour& drawn)
{
    std::vector<std::pair<double, double>> points{{drawn.x, drawn.y}};
    for (const C& cut : drawn.cuts) points.emplace_back(cut.x, cut.y);
    KsCamContour back{drawn.layer, points.back().first, points.back().second, {}, drawn.asPolyline};
    for (size_t k = drawn.cuts.size(); k-- > 0;) {
        const C& cut = drawn.cuts[k];
        back.cuts.push_back({points[k].first, points[k].second, cut.cx, cut.cy, static_cast<C::Turn>(-cut.turn)});
    }
    return back;
}

// A plate with a round hole, a square hole whose contour starts at a corner, a 5 mm hole and a
// slot, drawn with the holes on one inner layer and the outline on one outer layer (as one
// polyline on the counter-clockwise one), every contour the way given or the other way round; and
// a cut without kerf.
std::vector<KsCamContour> Plate(std::u16string_view hole, std::u16string_view outer, bool otherWay, int& againstLayer)
{
    std::vector<KsCamContour> drawn{
        {hole, 26, 20, {{26, 20, 20, 20, C::kCcw}}},
        {hole, 30, 50, {{50, 50}, {50, 30}, {30, 30}, {30, 50}}},
        {hole, 72.5, 20, {{72.5, 20, 70, 20, C::kCw}}},
        {hole, 60, 40, {{85, 40}, {85, 50, 85, 45, C::kCcw}, {60, 50}, {60, 40, 60, 45, C::kCcw}}},
        {outer, 0, 0, {{0, 70}, {100, 70}, {100, 0}, {0, 0}}, outer == kPpOL},
    };
    // Drawn counter-clockwise: the round hole and the slot.
    const bool ccw[] = {true, false, false, true, false};
    againstLayer = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const bool layerCcw = drawn[i].layer == kPpIL || drawn[i].layer == kPpOL;
        if (otherWay) drawn[i] = Reversed(drawn[i]);
        if ((ccw[i] != otherWay) != layerCcw) ++againstLayer;
    }
    drawn.push_back({kPpOff, 110, 0, {{110, 10}, {115, 10}}});
    return drawn;
}

// Whatever way a contour is drawn and on whichever CAM layer, the tool runs at the kerf radius in
// the scrap: inside every hole, outside the plate, the leads too, at least the kerf radius away
// from the part; a contour drawn against its layer is turned, and the job says how many.
TEST(PpRs274, EveryContourIsCutWithItsKerfInTheScrapWhicheverWayItIsDrawn)
{
    if (!PpRs274Installed()) GTEST_SKIP() << "rs274 (Debian's linuxcnc-uspace) is not installed: no comparison";
    for (const std::u16string_view hole : {kPpIR, kPpIL}) {
        for (const std::u16string_view outer : {kPpOR, kPpOL}) {
            for (const bool otherWay : {false, true}) {
                int againstLayer = 0;
                const std::vector<KsCamContour> plate = Plate(hole, outer, otherWay, againstLayer);
                SCOPED_TRACE(ApAscii(std::u16string(hole)) + ", " + ApAscii(std::u16string(outer)) +
                             (otherWay ? ", the other way" : ""));
                PpJobWorld world(false);
                std::vector<std::u16string> notes;
                const fs::path program = PpSampleProgram(world, plate, "plate", &notes);
                EXPECT_EQ(PpRs274Check(program, plate, 1, kPpSampleKerf), "ok: 6 contours") << Text(program);
                ASSERT_EQ(notes.size(), againstLayer ? 1u : 0u);
                if (againstLayer)
                    EXPECT_EQ(notes[0].rfind(cuIntToStr(againstLayer) + (againstLayer == 1 ? u" contour was" : u" contours were"), 0), 0u);
            }
        }
    }
}

// A hole smaller than the kerf and its margin has no room for a lead: it is not cut and the job
// says so; the rest of the plate is cut as drawn.
TEST(PpRs274, AHoleTooSmallForALeadIsReportedNotGouged)
{
    if (!PpRs274Installed()) GTEST_SKIP() << "rs274 (Debian's linuxcnc-uspace) is not installed: no comparison";
    const std::vector<KsCamContour> plate{
        {kPpIR, 20.9, 20, {{20.9, 20, 20, 20, C::kCw}}},
        {kPpIR, 46, 20, {{46, 20, 40, 20, C::kCw}}},
        {kPpOR, 0, 0, {{0, 40}, {60, 40}, {60, 0}, {0, 0}}},
    };
    PpJobWorld world(false);
    std::vector<std::u16string> notes;
    const fs::path program = PpSampleProgram(world, plate, "tiny", &notes);
    EXPECT_EQ(PpRs274Check(program, std::span(plate).subspan(1), 1, kPpSampleKerf), "ok: 2 contours") << Text(program);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], u"The contour on Innercontour-Clockwise that starts at 20.9, 20 was not cut: it has no room "
                        u"for a lead-in and a lead-out 1.125 away from the part (the kerf radius and a margin).");
}

// The sample drawing as a new program folder has it: every contour drawn as its layer says.
TEST(PpRs274, TheSampleDrawingIsCutWithoutTurningAnything)
{
    if (!PpRs274Installed()) GTEST_SKIP() << "rs274 (Debian's linuxcnc-uspace) is not installed: no comparison";
    PpJobWorld world(false);
    std::vector<std::u16string> notes;
    const fs::path program = PpSampleProgram(world, CAM_SamplePart(), "sample", &notes);
    EXPECT_EQ(PpRs274Check(program, CAM_SamplePart(), 1, kPpSampleKerf), "ok: 6 contours") << Text(program);
    EXPECT_TRUE(notes.empty());
}

// G41 and G42 exchanged.
std::string Swapped(const std::string& program)
{
    const std::string marked = std::regex_replace(program, std::regex("G41"), "G4x");
    return std::regex_replace(std::regex_replace(marked, std::regex("G42"), "G41"), std::regex("G4x"), "G42");
}

TEST(PpRs274, TheComparisonRefusesAProgramThatWouldCutWrong)
{
    if (!PpRs274Installed()) GTEST_SKIP() << "rs274 (Debian's linuxcnc-uspace) is not installed: no comparison";
    PpJobWorld world(false);
    const std::span<const KsCamContour> part = CAM_SamplePart();
    const fs::path good = SampleProgram(world, part, "good");
    ASSERT_EQ(PpRs274Check(good, part, 1, kPpSampleKerf), "ok: 6 contours") << Text(good);
    const std::string program = Text(good);
    struct Fault {
        const char* name;
        std::string text;
        const char* said;
    };
    // The first arc's end moved by 0.002 mm.
    std::smatch arc;
    ASSERT_TRUE(std::regex_search(program, arc, std::regex(R"((G0[23] X)(-?[0-9.]+))")));
    char moved[40];
    std::snprintf(moved, sizeof moved, "%.4f", std::stod(arc[2].str()) + 0.002);
    const std::vector<Fault> faults{
        {"no feed word", std::regex_replace(program, std::regex(R"(N\d+ F[0-9.]+\r\n)"), ""), "zero feed rate"},
        {"kerf sides swapped", Swapped(program), "the inside of this contour asks for right"},
        {"an arc 0.002 mm off", arc.prefix().str() + arc[1].str() + moved + arc.suffix().str(), "error: "},
        // The move to the first hole goes to its start, where the lead-in ended.
        {"no lead-in",
         std::regex_replace(program, std::regex(R"(G00 X[^\r]*((?:\r\nN\d+ [^\r]*){3}\r\n)N\d+ G01 (X[^\r]*)\r\n)"),
                            "G00 $2$1", std::regex_constants::format_first_only),
         "contour 1, lead-in"},
        // The first hole's pierce moved to 0.66 mm from its edge, on the same side.
        {"a lead-in from the part",
         std::regex_replace(program, std::regex("G00 X23.8787 Y22.1213"), "G00 X25.2000 Y21.2000"),
         "lead-in 1: the tool at 25.2000,21.2000 cuts into the part"},
        {"the torch on mist and flood",
         std::regex_replace(std::regex_replace(program, std::regex("M03"), "M07"), std::regex("M05"), "M08"),
         "MIST_ON"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        ASSERT_NE(fault.text, program);
        const fs::path file = world.folder.Path() / "faulty.nc";
        std::ofstream(file, std::ios::binary) << fault.text;
        const std::string verdict = PpRs274Check(file, part, 1, kPpSampleKerf);
        EXPECT_EQ(verdict.rfind("error: ", 0), 0u) << verdict;
        EXPECT_NE(verdict.find(fault.said), std::string::npos) << verdict;
    }
}

#endif

} // namespace
