// Pictures of imported files compared with an independent renderer, rsvg-convert, by outline: the
// renderer draws the file with every shape unfilled and stroked thin (a style put into the file),
// the drawing's entities flattened by the engine are drawn as thin lines at the same scale
// (millimetres to CSS pixels), and each picture's ink must lie within two pixels of the other's. The
// cases are small files, one per reading of the SVG standard that the import follows, and a few
// icons of the Adwaita theme within the elements the import reads.
#include "plugins/tarnix/tests/svg_test_support.h"

#include "engine/base/tests/python_check.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using svgtest::SvgDrawingTest;

constexpr char kRenderScript[] = R"(
import re, subprocess, sys
from PIL import Image, ImageChops, ImageDraw, ImageFilter
number = r'[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?'
def covered(a, b):
    near = b.filter(ImageFilter.MaxFilter(5))
    ink = a.histogram()[255]
    return ImageChops.darker(a, near).histogram()[255] / max(ink, 1), ink
def compare(lines, work):
    svg = lines[0]
    text = open(svg, encoding='utf-8').read()
    natural = work + '.natural.png'
    subprocess.run(['rsvg-convert', '-o', natural, svg], check=True)
    width = Image.open(natural).size[0]
    zoom = 400.0 / width
    box = re.search(r'<svg\b[^>]*?viewBox\s*=\s*["\']\s*' + number + r'[\s,]+' + number + r'[\s,]+(' + number + ')', text)
    pixels_per_unit = zoom * width / (float(box.group(1)) if box else width)
    style = ('<style>*{fill:none!important;stroke:#000!important;stroke-width:%gpx!important;'
             'stroke-dasharray:none!important;opacity:1!important;stroke-opacity:1!important;'
             'marker:none!important}</style>') % (1.5 / pixels_per_unit)
    outlined = work + '.outlined.svg'
    open(outlined, 'w', encoding='utf-8').write(re.sub(r'(<svg\b[^>]*>)', lambda m: m.group(1) + style, text, count=1))
    png = work + '.png'
    subprocess.run(['rsvg-convert', '-z', repr(zoom), '-b', 'white', '-o', png, outlined], check=True)
    theirs = Image.open(png).convert('L').point(lambda v: 255 if v < 200 else 0)
    ours = Image.new('L', theirs.size, 0)
    draw = ImageDraw.Draw(ours)
    scale = zoom * 96 / 25.4
    for line in lines[1:]:
        v = [float(t) for t in line.split()]
        if len(v) >= 4:
            draw.line([(v[i] * scale, -v[i + 1] * scale) for i in range(0, len(v), 2)], fill=255, width=1)
    ours_in_theirs, n1 = covered(ours, theirs)
    theirs_in_ours, n2 = covered(theirs, ours)
    return '%.3f %.3f %d %d' % (ours_in_theirs, theirs_in_ours, n1, n2)
# One case after another, each ended by a line of its own: one line of figures for each.
cases = open(sys.argv[1]).read().split('\n=\n')[:-1]
for number_of_case, case in enumerate(cases):
    try:
        print(compare(case.split('\n'), sys.argv[1] + '.%d' % number_of_case))
    except Exception as error:
        print('error: %s' % error)
)";

// A small file of width and height in millimetres over a viewBox of the same numbers: one unit of
// the body is one millimetre.
std::string Case(std::string_view body, std::string_view size = "width='60mm' height='40mm' viewBox='0 0 60 40'")
{
    return "<svg xmlns='http://www.w3.org/2000/svg' " + std::string(size) + ">" + std::string(body) + "</svg>";
}

class SvgRenderTest : public SvgDrawingTest {
protected:
    // The drawing's entities flattened by the engine: one line of x y pairs per polyline. The
    // engine's flattening gives nothing for a shape, so a shape's members are flattened one by
    // one, taken apart in a drawing of their own.
    static void Flatten(ZVHANDLE block, std::string& out)
    {
        for (ZVHANDLE e = zvBlockGetFirstEnt(block); e; e = zvBlockGetNextEnt(block, e)) {
            if (zvPropGetInt(e, svgtest::kEntType) == CAD_ENT_SHAPE) {
                const ZVHANDLE scratch = zvCreateDrawing();
                const ZVHANDLE members = zvDrwGetFirstObject(scratch, CAD_OBJ_BLOCK);
                const ZVHANDLE copy = zvBlockAddClone(members, e);
                if (copy && zvEntExplode(copy, 0, 1))
                    Flatten(members, out);
                zvDeleteDrawing(scratch);
                continue;
            }
            if (zvPropGetBool(e, 5031) > 0)
                continue;
            const int32_t n = zvExpEntity(e, CAD_EXP_OUTLINE, 0);
            for (int32_t i = 0; i < n && zvExpGetPline(0) > 0; ++i) {
                double x = 0, y = 0;
                while (zvExpGetVertex(&x, &y))
                    out += svgtest::Num(x) + " " + svgtest::Num(y) + " ";
                out += "\n";
            }
        }
    }
    // The import of a file, flattened as the renderer's script takes it (the file's path first),
    // or its failure; whether the import gave a note.
    struct Imported {
        std::string input;
        std::string failure;
        bool noted = false;
    };
    Imported Import(const std::u16string& file, const std::string& path)
    {
        Imported imported;
        std::string error;
        if (!svgImportFile(drawing, file, error, &note)) {
            imported.failure = "import failed: " + error;
            return imported;
        }
        std::string flattened;
        Flatten(Block(), flattened);
        imported.input = path + "\n" + flattened;
        imported.noted = !note.empty();
        return imported;
    }
    // For each import, the share of each picture's ink near the other's, the smaller of the two;
    // the import's failure or the renderer's output otherwise. One run of the script compares all.
    std::vector<::testing::AssertionResult> MatchRsvg(const std::vector<Imported>& imports)
    {
        std::string data;
        for (const Imported& imported : imports)
            data += imported.input + "\n=\n";
        const std::string result = testfiles::RunPython(python, kRenderScript, data);
        std::istringstream lines(result);
        std::vector<::testing::AssertionResult> verdicts;
        for (const Imported& imported : imports) {
            std::string line;
            std::getline(lines, line);
            double oursNearTheirs = 0, theirsNearOurs = 0;
            int ours = 0, theirs = 0;
            if (!imported.failure.empty())
                verdicts.push_back(::testing::AssertionFailure() << imported.failure);
            else if (std::sscanf(line.c_str(), "%lf %lf %d %d", &oursNearTheirs, &theirsNearOurs, &ours, &theirs) != 4 ||
                     ours < 200 || theirs < 200 || std::min(oursNearTheirs, theirsNearOurs) <= 0.95)
                verdicts.push_back(::testing::AssertionFailure() << line << (line.empty() ? result : ""));
            else
                verdicts.push_back(::testing::AssertionSuccess());
        }
        return verdicts;
    }
    void SetUp() override
    {
        SvgDrawingTest::SetUp();
        python = testfiles::PythonWith("PIL");
        if (python.empty() || std::system("rsvg-convert --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "rsvg-convert (librsvg2-bin) or python3-pil is not installed";
    }
    std::string python;
    std::u16string note; // of the last import
};

TEST_F(SvgRenderTest, EachReadingOfTheStandardDrawsWhereRsvgConvertDrawsIt)
{
    const struct {
        const char* what;
        std::string svg;
    } cases[] = {
        {"single quotes", Case("<rect x='5' y='5' width='30' height='20'/><circle cx='45' cy='20' r='8'/>")},
        {"arc flags without separators", Case("<path d='M5 20a10 10 0 0120 0a5 5 0 1010 0a8 4 30 1110 5'/>")},
        {"a move-to after a close", Case("<path d='M5 5h10v10zm20 0h10v10zM5 25l10 10-10 0z'/>")},
        {"every transform form",
         Case("<g transform='translate(5)'><rect width='10' height='5' transform='scale(2,3)'/></g>"
              "<rect x='35' y='5' width='15' height='10' transform='rotate(30,42,10)'/>"
              "<circle cx='40' cy='32' r='4' transform='translate(48 64) scale(.5 .25) skewX(10)'/>")},
        {"elliptical arcs",
         Case("<path d='M5 20A20 8 0 0 1 45 20M5 30a10 4 30 1 0 20 5M30 35A0 5 0 0 1 55 35M40 10a-3 -6 0 0 0 10 0"
              "M45 5A1 1 0 0 1 55 5'/>")},
        {"smooth curves after lines", Case("<path d='M5 20L15 20S25 5 35 20T55 20M5 35L20 35Q25 25 30 35T50 35'/>")},
        {"definitions draw nothing",
         Case("<defs><rect width='65535' height='65535'/></defs><clipPath><rect width='60' height='40'/></clipPath>"
              "<mask><circle r='30'/></mask><symbol><circle r='30'/></symbol><marker><circle r='30'/></marker>"
              "<circle cx='30' cy='20' r='12'/>")},
        {"zero sizes and a radius alone",
         Case("<circle r='0'/><rect width='0' height='0'/><rect x='10' y='10' width='40' height='20' rx='6'/>"
              "<ellipse cx='30' cy='20' rx='5'/>")},
        {"a long curve", Case("<path d='M0 0C0 1000 1000 1000 1000 0'/>",
                              "width='100mm' height='75mm' viewBox='0 0 1000 750'")},
        {"size and viewBox", Case("<path d='M1 1H9V9H1ZM5 1V9'/><circle cx='5' cy='5' r='3'/>",
                                  "width='100mm' height='50mm' viewBox='0 0 10 10'")},
        {"size in pixels without a viewBox", Case("<rect x='10' y='10' width='100' height='60' rx='10'/>",
                                                  "width='150' height='100'")},
        // The renderer's strokes grow with a viewBox's scale: the nested one keeps scale 1.
        {"nested viewport", Case("<svg x='10' y='5' width='40' height='30' viewBox='10 10 40 15'><rect x='15' y='12' "
                                 "width='20' height='10'/></svg><line x1='0' y1='38' x2='60' y2='38'/>")},
        // Arcs and rounded corners under transforms that are no similarity: the transformed curve.
        {"an arc under scale(2,1)", Case("<g transform='scale(2,1)'><path d='M3 20A8 8 0 0 1 19 20A5 5 0 1 0 27 30'/></g>")},
        {"arcs under a skew", Case("<path transform='skewX(30)' d='M5 30a10 10 0 0 1 20 0a6 4 20 1 1 -10 -15'/>")},
        {"arcs under a matrix",
         Case("<path transform='matrix(0.9 0.3 -0.4 0.8 20 5)' d='M0 10A10 6 30 0 1 25 15A4 4 0 0 0 30 5'/>")},
        {"a rounded rect under scale(3,1)", Case("<rect x='2' y='5' width='15' height='30' rx='5' transform='scale(3,1)'/>")},
        {"uses with x, y and a transform",
         Case("<defs><path id='p' d='M0 0h10v6h-10zM2 2a2 2 0 0 1 4 0'/></defs><use href='#p' x='5' y='5'/>"
              "<use xlink:href='#p' x='3' transform='translate(30 10) rotate(20)'/>"
              "<symbol id='s' viewBox='0 0 10 10'><circle cx='5' cy='5' r='4'/></symbol>"
              "<use href='#s' x='40' y='25' width='12' height='12'/>",
              "xmlns:xlink='http://www.w3.org/1999/xlink' width='60mm' height='40mm' viewBox='0 0 60 40'")},
        {"a hidden Inkscape layer",
         Case("<g inkscape:groupmode='layer' inkscape:label='Hidden' style='display:none'><rect x='5' y='5' "
              "width='50' height='30'/></g><g inkscape:groupmode='layer' style='display:inline'><circle cx='30' "
              "cy='20' r='10'/><rect x='2' y='2' width='5' height='5' visibility='hidden'/></g>",
              "xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape' width='60mm' height='40mm' "
              "viewBox='0 0 60 40'")},
        {"a flowed-text frame",
         Case("<flowRoot xml:space='preserve'><flowRegion><rect x='5' y='5' width='50' height='30'/></flowRegion>"
              "<flowPara>Text</flowPara></flowRoot><circle cx='30' cy='20' r='10'/>")},
    };
    std::vector<Imported> imports;
    for (const auto& c : cases) {
        const int index = static_cast<int>(&c - cases);
        const std::u16string file = testfiles::Write("render" + std::to_string(index) + ".svg", c.svg);
        yqWriteFuzzSeed("svg", c.svg, 900 + index);
        imports.push_back(Import(file, std::string(file.begin(), file.end())));
    }
    const std::vector<::testing::AssertionResult> verdicts = MatchRsvg(imports);
    for (size_t i = 0; i < verdicts.size(); ++i)
        EXPECT_TRUE(verdicts[i]) << cases[i].what;
}

TEST_F(SvgRenderTest, FixturesAndThemeIconsDrawWhereRsvgConvertDrawsThem)
{
    std::vector<std::string> names;
    std::vector<Imported> imports;
    for (const char* fixture : {"fixture.svg", "curves.svg"}) {
        names.push_back(fixture);
        imports.push_back(Import(testfiles::DataFile(fixture), std::string(zvTestDataDir) + "/" + fixture));
    }
    // Icons of paths, rectangles, circles and groups with transforms.
    const std::filesystem::path theme = "/usr/share/icons/Adwaita/scalable";
    const char* const icons[] = {
        "places/folder-symbolic.svg",
        "actions/edit-find-symbolic.svg",
        "devices/computer-symbolic.svg",
        "actions/view-refresh-symbolic.svg",
    };
    for (const char* icon : icons) {
        const std::filesystem::path path = theme / icon;
        if (!std::filesystem::exists(path))
            continue;
        names.push_back(icon);
        imports.push_back(Import(path.u16string(), path.string()));
    }
    const std::vector<::testing::AssertionResult> verdicts = MatchRsvg(imports);
    for (size_t i = 0; i < verdicts.size(); ++i) {
        // Another version of the theme may draw an icon with elements the import leaves out.
        if (i < 2 || !imports[i].noted) {
            EXPECT_TRUE(verdicts[i]) << names[i];
        }
    }
    if (imports.size() == 2)
        GTEST_SKIP() << "adwaita-icon-theme is not installed";
}

} // namespace
