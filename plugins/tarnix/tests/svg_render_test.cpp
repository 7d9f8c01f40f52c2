// Pictures of imported fixtures compared with an independent renderer, rsvg-convert: the drawing's
// entities flattened by the engine and drawn as thin lines, and the renderer's picture of the file,
// must put their ink within three pixels (three quarters of a unit) of each other. The fixtures keep to what both draw alike
// (no styling, circular arcs only).
#include "plugins/tarnix/tests/svg_test_support.h"

#include "engine/base/tests/python_check.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

namespace {

using svgtest::SvgDrawingTest;

constexpr char kRenderScript[] = R"(
import subprocess, sys
from PIL import Image, ImageChops, ImageDraw, ImageFilter
scale = 4
lines = open(sys.argv[1]).read().split('\n')
svg = lines[0]
w, h = 120 * scale, 80 * scale
png = sys.argv[1] + '.png'
subprocess.run(['rsvg-convert', '-w', str(w), '-h', str(h), '-b', 'white', '-o', png, svg], check=True)
theirs = Image.open(png).convert('L').point(lambda v: 255 if v < 160 else 0)
ours = Image.new('L', (w, h), 0)
draw = ImageDraw.Draw(ours)
for line in lines[1:]:
    if not line.strip():
        continue
    v = [float(t) for t in line.split()]
    pts = [(v[i] * scale, -v[i + 1] * scale) for i in range(0, len(v), 2)]
    draw.line(pts, fill=255, width=1)
def covered(a, b):
    near = b.filter(ImageFilter.MaxFilter(7))
    ink = a.histogram()[255]
    hit = ImageChops.darker(a, near).histogram()[255]
    return hit / max(ink, 1), ink
ours_in_theirs, n1 = covered(ours, theirs)
theirs_in_ours, n2 = covered(theirs, ours)
print('%.3f %.3f %d %d' % (ours_in_theirs, theirs_in_ours, n1, n2))
)";

class SvgRenderTest : public SvgDrawingTest {
protected:
    // The fixture's entities flattened by the engine: one line of x y pairs per polyline. The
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
    std::string Flattened() const
    {
        std::string out;
        Flatten(Block(), out);
        return out;
    }
};

TEST_F(SvgRenderTest, ImportedFixturesDrawWhereRsvgConvertDrawsThem)
{
    const std::string python = testfiles::PythonWith("PIL");
    if (python.empty() || std::system("rsvg-convert --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) or python3-pil is not installed";
    for (const char* fixture : {"fixture.svg", "curves.svg"}) {
        const std::u16string file = testfiles::DataFile(fixture);
        std::string error;
        ASSERT_TRUE(svgImportFile(drawing, file, error)) << error;
        const std::string path = std::string(zvTestDataDir) + "/" + fixture;
        const std::string result = testfiles::RunPython(python, kRenderScript, path + "\n" + Flattened());
        double oursNearTheirs = 0, theirsNearOurs = 0;
        int ours = 0, theirs = 0;
        ASSERT_EQ(std::sscanf(result.c_str(), "%lf %lf %d %d", &oursNearTheirs, &theirsNearOurs, &ours, &theirs), 4)
            << result;
        EXPECT_GT(ours, 1000) << fixture;
        EXPECT_GT(oursNearTheirs, 0.97) << fixture << ": " << result;
        EXPECT_GT(theirsNearOurs, 0.97) << fixture << ": " << result;
    }
}

} // namespace
