// The import driver and the plug-in's exports: what a failed or empty file does to the drawing,
// failures inside the walk ending the import with a reason, and the interface table written into
// the host's buffers.
#include "plugins/tarnix/tests/svg_test_support.h"

#include "plugins/tarnix/svg_state.h"
#include "plugins/tarnix/tarnix_plug.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

using svgtest::SvgDrawingTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds the deep nestings and long transform lists below; a count of 0 gives an empty string.
std::string Repeated(std::string_view text, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += text;
    return s;
}

class SvgImportTest : public SvgDrawingTest {
protected:
    // The file name stored on the drawing, by which a test sees whether a failed import has
    // changed more than the entities.
    std::u16string FileName() const { return svgtest::Text(zvPropGetStr(drawing, svgtest::kDrwFileName)); }
};

// A line is drawn first, so that there is something to lose: each failed import must leave both
// that line and the stored file name as they were.
TEST_F(SvgImportTest, ABrokenFileLeavesTheDrawingAsItWas)
{
    ASSERT_THAT(Drawn("<line x2='1'/>"), ElementsAre("line 0 0 1 0"));
    // Pins the message as literal text once. The later checks compare with svgErrorText of the
    // same key and would not notice a changed wording.
    ASSERT_EQ(svgErrorText(kSvgErrBrokenXml), "The file is no readable SVG file: its XML structure is broken.");
    const std::u16string before = FileName();
    // Three ways to end too early: an element never closed, a comment never closed, and a tag cut
    // off inside its name.
    for (const char* broken : {"<svg><line x2=\"5\"/>", "<svg><!-- open", "<svg"}) {
        std::string error;
        EXPECT_FALSE(Import(broken, &error)) << broken;
        EXPECT_EQ(error, svgErrorText(kSvgErrBrokenXml));
        EXPECT_THAT(svgtest::DescribeBlock(Block()), ElementsAre("line 0 0 1 0")) << broken;
        EXPECT_EQ(FileName(), before);
    }
    std::string error;
    // A file that cannot be opened has to fail before the drawing is cleared, just as broken XML
    // does.
    EXPECT_FALSE(svgImportFile(drawing, u"/no/such/folder/file.svg", error));
    EXPECT_THAT(svgtest::DescribeBlock(Block()), ElementsAre("line 0 0 1 0"));
}

// Having nothing to draw is no error, in contrast to broken XML: a file of no bytes and one with
// only a title both succeed.
TEST_F(SvgImportTest, AnEmptyOrShapelessFileClearsTheDrawingAndSucceeds)
{
    for (const char* file : {"", "<?xml version=\"1.0\"?><svg><title>x</title></svg>"}) {
        // Drawn again in each round, since the round before left the block empty and the clearing
        // would otherwise not show.
        ASSERT_THAT(Drawn("<line x2='1'/>"), ::testing::SizeIs(1));
        EXPECT_TRUE(Import(file)) << file;
        EXPECT_THAT(svgtest::DescribeBlock(Block()), IsEmpty()) << file;
        EXPECT_TRUE(FileName().ends_with(u".svg"));
    }
}

// Each case is well-formed XML, so the failure comes from walking the elements and not from
// reading the file.
TEST_F(SvgImportTest, FailuresInsideTheWalkEndTheImportWithTheirReason)
{
    // 1e308 is a finite double, but ten times that is beyond the largest one, about 1.8e308. The
    // second case nests 300 plain groups. The third nests only 100, each with 15 rotations, so
    // that the 1500 transforms in force are what stops it and not the depth.
    const struct {
        std::string svg;
        std::u16string_view error;
    } cases[] = {
        {"<svg><line x1='1e308' transform='scale(10)'/></svg>", kSvgErrRange},
        {"<svg>" + Repeated("<g>", 300) + "<line x2='1'/>" + Repeated("</g>", 300) + "</svg>", kSvgErrTooDeep},
        {"<svg>" + Repeated("<g transform='" + Repeated("rotate(1)", 15) + "'>", 100) + "<line x2='1'/>" +
             Repeated("</g>", 100) + "</svg>",
         kSvgErrTooManyTransforms},
    };
    for (const auto& c : cases) {
        std::string svg = c.svg;
        // The cases use single quotes to stay readable; the file is written with double ones.
        for (char& ch : svg)
            if (ch == '\'')
                ch = '"';
        std::string error;
        EXPECT_FALSE(Import(svg, &error));
        EXPECT_EQ(error, svgErrorText(c.error));
    }
}

TEST_F(SvgImportTest, TheInterfaceTableFillsTheHostsBuffersWithinTheirSizes)
{
    EXPECT_EQ(ZvPlug_CountIfaces(), 1);
    EXPECT_EQ(ZvPlug_GetIType(0), CAD_PLUG_IMPDRW);
    EXPECT_EQ(ZvPlug_GetIType(1), 0);
    // The arrays have exactly the sizes the exports assume, because the calls pass no size along.
    std::array<char, ZV_PLUG_NAME_SIZE> name{};
    std::array<char, ZV_PLUG_DESCR_SIZE> description{};
    std::array<char, ZV_PLUG_AUTHOR_SIZE> author{};
    ZvPlug_GetIName(0, name.data(), description.data(), author.data());
    EXPECT_STREQ(name.data(), "Read SVG file");
    EXPECT_STREQ(description.data(), "Allows to read a file of SVG format");
    EXPECT_GT(std::strlen(author.data()), 0u);
    std::array<char, ZV_PLUG_EXT_SIZE> ext{};
    std::array<char, ZV_PLUG_FILTER_SIZE> filter{};
    ZvPlug_GetFileExt(0, ext.data(), filter.data());
    EXPECT_STREQ(ext.data(), "svg");
    EXPECT_STREQ(filter.data(), "Scalable Vector Graphics file (*.svg)|*.svg|");
    // The filter has 44 characters, so it takes 45 bytes with its terminator.
    EXPECT_EQ(std::strlen(filter.data()) + 1, 45u);
    // Another index leaves the buffers untouched.
    name.fill('x');
    // A filler that none of the texts starts with: if it is still in the first byte after the
    // calls with index 1, nothing was written there.
    ext.fill('x');
    ZvPlug_GetIName(1, name.data(), description.data(), author.data());
    ZvPlug_GetFileExt(1, ext.data(), filter.data());
    EXPECT_EQ(name[0], 'x');
    EXPECT_EQ(ext[0], 'x');
    // A text is cut within its buffer and terminated.
    std::array<char, 8> small{};
    small.fill('x');
    tarnixPutText(small.data(), small.size(), "a text longer than the buffer");
    // Of the 8 bytes, 7 hold text and the last the terminator, so the cut falls just after the
    // space.
    EXPECT_STREQ(small.data(), "a text ");
}

TEST_F(SvgImportTest, TheImportExportReadsTheFileOrSaysWhyNot)
{
    const std::u16string file = testfiles::Write("export.svg", "<svg><circle r=\"2\"/></svg>");
    std::array<char, ZV_PLUG_ERRTEXT_SIZE> error{};
    // The same file and drawing as in the next call but one, so only the index can be the reason
    // for the 0.
    EXPECT_EQ(ZvPlug_Import(1, drawing, reinterpret_cast<const ZVCHAR*>(file.c_str()), nullptr, error.data()), 0);
    EXPECT_THAT(svgtest::DescribeBlock(Block()), IsEmpty()) << "index 1 opens nothing";
    EXPECT_EQ(ZvPlug_Import(0, drawing, reinterpret_cast<const ZVCHAR*>(file.c_str()), nullptr, error.data()), 1);
    EXPECT_THAT(svgtest::DescribeBlock(Block()), ElementsAre("circle 0 0 2"));
    const std::u16string broken = testfiles::Write("broken.svg", "<svg>");
    EXPECT_EQ(ZvPlug_Import(0, drawing, reinterpret_cast<const ZVCHAR*>(broken.c_str()), nullptr, error.data()), 0);
    EXPECT_EQ(std::string(error.data()), svgErrorText(kSvgErrBrokenXml));
    // A null file name is read as an empty one and refused with a message, without a try to open
    // anything.
    EXPECT_EQ(ZvPlug_Import(0, drawing, nullptr, nullptr, error.data()), 0);
    EXPECT_EQ(ZvPlug_GetPreview(nullptr, nullptr, 0), 0);
    EXPECT_EQ(ZvPlug_Export(0, drawing, nullptr, nullptr, 0, nullptr, error.data()), 0);
    EXPECT_EQ(ZvPlug_SetOption(1, nullptr, 0), 0);
}

// The file mixes what counts with what does not. The texts a and b count, while the one in defs
// and the hidden one do not, as they would not be drawn anyway. The use counts because no element
// has the id it refers to.
TEST_F(SvgImportTest, WhatIsNotImportedIsCountedInOneNote)
{
    // The href is over 300000 characters long, so the image adds to the note twice: as an element
    // not imported and as an attribute too long to read.
    const std::string image = "<image width='4' height='4' href='data:image/png;base64," + std::string(300000, 'A') + "'/>";
    std::u16string note;
    std::string error;
    const std::u16string file = testfiles::Write(
        "note.svg", "<svg xmlns='http://www.w3.org/2000/svg'><text>a</text><line x2='1'/><use href='#a'/>" + image +
                        "<text>b</text><defs><text>not drawn anyway</text></defs><flowRoot/>"
                        "<g style='display:none'><text>hidden</text></g></svg>");
    ASSERT_TRUE(svgImportFile(drawing, file, error, &note)) << error;
    EXPECT_THAT(svgtest::DescribeBlock(Block()), ElementsAre("line 0 0 1 0"));
    EXPECT_EQ(note,
              u"Not imported: 2 text, 1 use, 1 image, 1 flowRoot elements. 1 attribute too long to read was left out.");
    // The note is also kept in the drawing as its comment, where it can be read after the import.
    EXPECT_EQ(svgtest::Text(zvPropGetStr(drawing, CAD_PROP_DRW_COMMENT)), note);
    // The export hands the note to the host, which tells the user.
    std::array<char, ZV_PLUG_ERRTEXT_SIZE> text{};
    EXPECT_EQ(ZvPlug_Import(0, drawing, reinterpret_cast<const ZVCHAR*>(file.c_str()), nullptr, text.data()), 1);
    // Widening byte by byte is enough for the comparison because this note is plain ASCII.
    EXPECT_EQ(std::u16string(text.data(), text.data() + std::strlen(text.data())), note);
    // A file with everything imported has no note.
    const std::u16string plain = testfiles::Write("plain.svg", "<svg><line x2='1'/></svg>");
    // The note still holds the text of the import before, so this also checks that an import with
    // nothing to report empties it.
    ASSERT_TRUE(svgImportFile(drawing, plain, error, &note));
    EXPECT_EQ(note, u"");
    // Filled so that a zero in the first byte can only come from the export writing an empty text.
    text.fill('x');
    EXPECT_EQ(ZvPlug_Import(0, drawing, reinterpret_cast<const ZVCHAR*>(plain.c_str()), nullptr, text.data()), 1);
    EXPECT_EQ(text[0], 0);
}

// What an import makes is bounded by the file's size: a small file of curves drawn huge stops
// with its reason instead of taking the memory of millions of vertices.
TEST_F(SvgImportTest, AFileDrawsNoMoreThanItsSizeAllows)
{
    std::string curves;
    // Each piece is 21 characters, so the loop stops at 405 curves and 8505 characters.
    while (curves.size() < 8500)
        curves += "C0 100 100 100 100 0 ";
    std::string error;
    // The scale makes every curve 100 times larger in the drawing. Keeping the chord tolerance at
    // that size takes many more vertices, while the file grows by only a few bytes.
    EXPECT_FALSE(Import("<svg><g transform='scale(100)'><path d='M0 0" + curves + "'/></g></svg>", &error));
    EXPECT_EQ(error, svgErrorText(kSvgErrTooLarge));
    // Curves at their own size are drawn.
    ASSERT_TRUE(Import("<svg><path d='M0 0" + curves.substr(0, 210) + "'/></svg>", &error)) << error;
}

// Uses of uses multiply what a file holds: what they draw again is paid for, drawn or not.
TEST_F(SvgImportTest, UsesOfUsesDrawNoMoreThanTheFilesSizeAllows)
{
    std::string error;
    // The innermost group holds only a text, which adds no geometry. A limit that counted drawn
    // entities alone would never stop this file.
    std::string bomb = "<svg><defs><g id='u0'><text>t</text></g>";
    // Each level refers ten times to the one below, so the single use of u10 stands for 10^10
    // visits to u0, from a file with little more than 100 uses.
    for (int i = 1; i <= 10; ++i) {
        bomb += "<g id='u" + std::to_string(i) + "'>";
        for (int k = 0; k < 10; ++k)
            bomb += "<use href='#u" + std::to_string(i - 1) + "'/>";
        bomb += "</g>";
    }
    EXPECT_FALSE(Import(bomb + "</defs><use href='#u10'/></svg>", &error));
    EXPECT_EQ(error, svgErrorText(kSvgErrTooLarge));
}

TEST_F(SvgImportTest, TheDocumentsSizeAndViewBoxGiveMillimetres)
{
    // With 100mm for 10 units a unit is 10 mm, and the line ends at 100. A viewBox starting at x =
    // 5 with 2 mm per unit puts the ends at (0 - 5) * 2 = -10 and (10 - 5) * 2 = 10. For 40 by 20
    // mm and a square viewBox of 10, the smaller scale 2 gives a picture 20 mm wide, centred from
    // 10 to 30.
    const struct {
        const char* root;
        std::string drawn; // of a line from (0, 0) to (10, 0) in user units
    } cases[] = {
        {"width='100mm' height='50mm' viewBox='0 0 10 5'", "line 0 0 100 0"},
        {"width='10cm' viewBox='0 0 10 5'", "line 0 0 100 0"},
        {"height='1in' viewBox='0 0 10 10'", "line 0 0 25.4 0"},
        {"width='96' height='96'", "line 0 0 2.6458 0"},
        {"width='20mm' height='20mm' viewBox='5 0 10 10'", "line -10 0 10 0"},
        // A viewBox of other proportions is centred and scaled uniformly; "none" stretches it.
        {"width='40mm' height='20mm' viewBox='0 0 10 10'", "line 10 0 30 0"},
        {"width='40mm' height='20mm' viewBox='0 0 10 10' preserveAspectRatio='xMinYMax slice'", "line 0 -20 40 -20"},
        {"width='40mm' height='20mm' viewBox='0 0 10 10' preserveAspectRatio='none'", "line 0 0 40 0"},
        // Without an absolute size, user units are drawing units.
        {"viewBox='0 0 100 100'", "line 0 0 10 0"},
        {"width='100%' height='100%' viewBox='0 0 1 1'", "line 0 0 10 0"},
    };
    for (const auto& c : cases) {
        std::string svg = std::string("<svg xmlns='http://www.w3.org/2000/svg' ") + c.root + "><line x2='10'/></svg>";
        // Slice takes the larger scale, 4, so the picture is 40 mm high in a viewport of 20, and
        // yMax moves it up by 20. A line at y = 10, the bottom of the viewBox, therefore lands at
        // 10 * 4 - 20 = 20, or -20 after the flip.
        if (std::string(c.root).find("slice") != std::string::npos)
            svg = std::string("<svg xmlns='http://www.w3.org/2000/svg' ") + c.root + "><line y1='10' x2='10' y2='10'/></svg>";
        std::string error;
        ASSERT_TRUE(Import(svg, &error)) << error;
        EXPECT_THAT(svgtest::DescribeBlock(Block()), ElementsAre(c.drawn)) << c.root;
    }
}

// A curve is drawn in steps whose chords keep within the chord tolerance of the true curve, at the
// size it has in the drawing, however large.
TEST_F(SvgImportTest, CurvesKeepWithinTheChordTolerance)
{
    // The scale must agree with what the svg text sets up, for example 10 for a width of 10mm over
    // a viewBox of 1, as the check divides by it and multiplies by it again.
    const struct {
        const char* svg;
        double scale; // drawing millimetres per unit of the curve
    } cases[] = {
        {"<svg><path d='M0 0C0 1000 1000 1000 1000 0'/></svg>", 1},
        {"<svg><path d='M0 0Q500 1000 1000 0'/></svg>", 1},
        {"<svg width='10mm' height='10mm' viewBox='0 0 1 1'><path d='M0 0C0 1 1 1 1 0'/></svg>", 10},
        {"<svg><g transform='scale(40)'><path d='M0 0C0 3 3 3 3 0'/></g></svg>", 40},
    };
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(Import(c.svg, &error)) << error;
        const std::vector<std::string> drawn = svgtest::DescribeBlock(Block());
        ASSERT_EQ(drawn.size(), 1u) << c.svg;
        // The shape's one member: its points against the curve's own.
        std::vector<std::pair<double, double>> points;
        // Undoes the scale and the flip of y, so that the points can be compared with the formula
        // in the curve's own units.
        for (const auto& [x, y] : svgtest::FirstMemberOutline(zvBlockGetFirstEnt(Block())))
            points.emplace_back(x / c.scale, -y / c.scale);
        // Rules out an outline of a few points before the distances are measured.
        ASSERT_GT(points.size(), 16u) << c.svg;
        // The curve sampled finely; the farthest of its points from the chords is the error.
        const bool cubic = std::string_view(c.svg).find('C') != std::string_view::npos;
        // The side of the square that holds the control points, as written in each path: 3 for the
        // scale of 40, 1 for the scale of 10, otherwise 1000.
        const double size = cubic && c.scale == 40 ? 3 : cubic && c.scale == 10 ? 1 : 1000;
        double worst = 0;
        for (int k = 0; k <= 2000; ++k) {
            const double t = k / 2000.0, u = 1 - t;
            // The Bézier polynomials with the control points put in: (0,0), (0,1), (1,1), (1,0)
            // for the cubic and (0,0), (0.5,1), (1,0) for the quadratic, times size. Halfway, at t
            // = 0.5, the cubic is at (0.5, 0.75) and the quadratic at (0.5, 0.5).
            const double x = cubic ? size * (3 * u * t * t + t * t * t) : size * (2 * u * t * 0.5 + t * t);
            const double y = cubic ? size * (3 * u * u * t + 3 * u * t * t) : size * (2 * u * t);
            double best = 1e300;
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const double ax = points[i].first, ay = points[i].second;
                const double dx = points[i + 1].first - ax, dy = points[i + 1].second - ay;
                // The foot of the perpendicular as a fraction of the chord, clamped so that beyond
                // an end the distance is to that end. The tiny lower bound avoids 0 / 0 when two
                // neighbouring points coincide.
                const double along = std::clamp(((x - ax) * dx + (y - ay) * dy) / std::max(dx * dx + dy * dy, 1e-300), 0.0, 1.0);
                best = std::min(best, std::hypot(x - ax - along * dx, y - ay - along * dy));
            }
            // The nearest chord counts for each sample, and the worst sample for the whole curve.
            worst = std::max(worst, best);
        }
        // The distance is in curve units and the tolerance applies in the drawing, hence the
        // scale. One percent is left for sampling and rounding.
        EXPECT_LE(worst * c.scale, kSvgChordTolerance * 1.01) << c.svg;
    }
}

} // namespace
