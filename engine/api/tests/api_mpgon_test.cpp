// Multipolygons through the interface: polygons from point buffers, the bounding-box properties,
// transforms and copies, text outlines of a fixture font, barcode symbols read back by zbarimg,
// and hatch lines checked against shapely's area.
#include "engine/api/api_ptbuf.h"
#include "engine/barcodes/bc_barcode.h"
#include "engine/base/tests/python_check.h"
#include "engine/fonts/tests/fontbuilder.h"
#include "engine/fonts/yqfont.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_tolerances.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<const CItemPline*> MpgonPolygons(ZVHANDLE h)
{
    std::vector<const CItemPline*> out;
    const CMpgon* mpgon = apiMpgon(h);
    for (const CYqObject* o = mpgon ? mpgon->Polygons().First() : nullptr; o; o = o->Next())
        out.push_back(static_cast<const CItemPline*>(o));
    return out;
}

int32_t MpgonBufferCount(ZVHANDLE h)
{
    const CPtsBuffer* b = apiPtbuf(h);
    return b ? b->Points().Count() : -1;
}

class ApiMpgon : public ::testing::Test {
protected:
    ApiMpgon() : mpgon(zvPaint_CreateMpgon()), buffer(zvPaint_CreatePtbuf()) {}
    ~ApiMpgon() override
    {
        zvPropPutBool(0, CAD_PROP_G_PTBUFCLR, 0);
        zvPaint_DeleteMpgon(mpgon);
        zvPaint_DeletePtbuf(buffer);
    }
    // The rectangle as one polygon.
    void AddRect(double x1, double y1, double x2, double y2)
    {
        zvPaint_PtbufClear(buffer);
        zvPaint_PtbufAddRect2(buffer, x1, y1, x2, y2, 0.0, 0);
        ASSERT_EQ(zvPaint_MpgonAddPgon(mpgon, buffer), 1);
    }
    ZVHANDLE mpgon;
    ZVHANDLE buffer;
};

} // namespace

TEST_F(ApiMpgon, PolygonsBoxPropertiesTransformsAndCopies)
{
    AddRect(0.0, 0.0, 10.0, 4.0);
    // Kept by default, emptied after the copy when asked.
    EXPECT_EQ(MpgonBufferCount(buffer), 4);
    ASSERT_EQ(zvPropPutBool(0, CAD_PROP_G_PTBUFCLR, 1), 1);
    AddRect(20.0, -6.0, 22.0, 0.0);
    EXPECT_EQ(MpgonBufferCount(buffer), 0);
    ASSERT_EQ(MpgonPolygons(mpgon).size(), 2u);
    struct Expect {
        int32_t id;
        double value;
    };
    const auto check = [&](std::initializer_list<Expect> rows) {
        for (const Expect& e : rows)
            EXPECT_NEAR(zvPropGetFloat(mpgon, e.id), e.value, 1e-9) << e.id;
    };
    check({{CAD_PROP_MPGON_XMIN, 0}, {CAD_PROP_MPGON_YMIN, -6}, {CAD_PROP_MPGON_XMAX, 22}, {CAD_PROP_MPGON_YMAX, 4},
           {CAD_PROP_MPGON_XCEN, 11}, {CAD_PROP_MPGON_YCEN, -1}, {CAD_PROP_MPGON_W, 22}, {CAD_PROP_MPGON_H, 10}});
    // Each change makes the box stale.
    ASSERT_EQ(zvPaint_MpgonMove(mpgon, 1.0, 1.0), 1);
    check({{CAD_PROP_MPGON_XMIN, 1}, {CAD_PROP_MPGON_YMAX, 5}});
    ASSERT_EQ(zvPaint_MpgonScale(mpgon, 1.0, 0.0, 2.0, 1.0), 1);
    check({{CAD_PROP_MPGON_XMIN, 1}, {CAD_PROP_MPGON_XMAX, 45}});
    ASSERT_EQ(zvPaint_MpgonRotate(mpgon, 0.0, 0.0, kGePi), 1);
    check({{CAD_PROP_MPGON_XMIN, -45}, {CAD_PROP_MPGON_XMAX, -1}, {CAD_PROP_MPGON_YMIN, -5}});
    ASSERT_EQ(zvPaint_MpgonMirror(mpgon, 0.0, 0.0, 0.0, 1.0), 1);
    check({{CAD_PROP_MPGON_XMIN, 1}, {CAD_PROP_MPGON_XMAX, 45}});
    EXPECT_EQ(zvPaint_MpgonMirror(mpgon, 2.0, 2.0, 2.0, 2.0), 0);
    // Properties are read only and answer no other handle kind.
    EXPECT_EQ(zvPropPutFloat(mpgon, CAD_PROP_MPGON_XMIN, 3.0), 0);
    EXPECT_EQ(zvPropGetFloat(buffer, CAD_PROP_MPGON_XMIN), 0.0);
    // Copies: an empty source answers 0 and leaves the destination empty.
    const ZVHANDLE copy = zvPaint_CreateMpgon();
    ASSERT_EQ(zvPaint_MpgonCopy(mpgon, copy), 1);
    EXPECT_EQ(MpgonPolygons(copy).size(), 2u);
    EXPECT_NEAR(zvPropGetFloat(copy, CAD_PROP_MPGON_XMAX), 45.0, 1e-9);
    const ZVHANDLE empty = zvPaint_CreateMpgon();
    EXPECT_EQ(zvPaint_MpgonCopy(empty, copy), 0);
    EXPECT_TRUE(MpgonPolygons(copy).empty());
    EXPECT_EQ(zvPropGetFloat(copy, CAD_PROP_MPGON_W), 0.0);
    ASSERT_EQ(zvPaint_MpgonClear(mpgon), 1);
    EXPECT_TRUE(MpgonPolygons(mpgon).empty());
    EXPECT_EQ(zvPaint_DeleteMpgon(copy), 1);
    EXPECT_EQ(zvPaint_DeleteMpgon(copy), 0);
    EXPECT_EQ(zvPaint_MpgonMove(copy, 1.0, 1.0), 0);
    zvPaint_DeleteMpgon(empty);
}

namespace {

// Every digit a 60 x 100 box in a cell 100 wide; letters have two contours; the font 100 high.
std::vector<uint8_t> MpgonFontBytes()
{
    fontbuilder::Font font;
    font.name = "mpgon";
    const std::vector<fontbuilder::Point> box{{0, 0, 1}, {60, 0, 1}, {60, 100, 1}, {0, 100, 1}, {0, 0, 1}};
    const std::vector<fontbuilder::Point> inner{{20, 20, 1}, {40, 20, 1}, {40, 80, 1}, {20, 80, 1}, {20, 20, 1}};
    font.glyphs.push_back({u' ', 60, 100, "space", {}});
    for (char16_t c = u'0'; c <= u'9'; ++c)
        font.glyphs.push_back({c, 60, 100, std::string(1, static_cast<char>(c)), {box}});
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        font.glyphs.push_back({c, 60, 100, std::string(1, static_cast<char>(c)), {box, inner}});
    return fontbuilder::Build(font);
}

} // namespace

TEST_F(ApiMpgon, TextOutlinesFollowTheTextSettings)
{
    const std::vector<uint8_t> bytes = MpgonFontBytes();
    CYqFont font(0);
    ASSERT_TRUE(font.LoadMemory(bytes));
    const ZVHANDLE hFont = font.Handle();
    const std::u16string text = u"1 A2";
    const auto* z = reinterpret_cast<const ZVCHAR*>(text.c_str());
    ASSERT_EQ(zvPropPutFloat(0, CAD_PROP_G_TEXT_H, 10.0), 1);
    ASSERT_EQ(zvPaint_MpgonAddText(mpgon, hFont, 5.0, 1.0, z, 4), 1);
    // The blank draws nothing; the letter gives both its contours.
    auto polygons = MpgonPolygons(mpgon);
    ASSERT_EQ(polygons.size(), 4u);
    // Glyph k starts at 5 + 10 k along the baseline: the fourth character's box runs from 35 to 41.
    CGeRect box;
    gePlineListExtents(apiMpgon(mpgon)->Polygons(), box);
    EXPECT_NEAR(box.left, 5.0, 1e-9);
    EXPECT_NEAR(box.right, 41.0, 1e-9);
    EXPECT_NEAR(box.bottom, 1.0, 1e-9);
    EXPECT_NEAR(box.top, 11.0, 1e-9);
    // Turned a quarter and spaced.
    zvPaint_MpgonClear(mpgon);
    ASSERT_EQ(zvPropPutFloat(0, CAD_PROP_G_TEXT_ANG, kGePi / 2.0), 1);
    ASSERT_EQ(zvPropPutFloat(0, CAD_PROP_G_TEXT_CSPACE, 0.5), 1);
    ASSERT_EQ(zvPaint_MpgonAddText(mpgon, hFont, 0.0, 0.0, z, 4), 1);
    gePlineListExtents(apiMpgon(mpgon)->Polygons(), box);
    EXPECT_NEAR(box.bottom, 0.0, 1e-9);
    EXPECT_NEAR(box.top, 3 * 15.0 + 6.0, 1e-9);
    EXPECT_NEAR(box.left, -10.0, 1e-9);
    zvPropPutFloat(0, CAD_PROP_G_TEXT_ANG, 0.0);
    zvPropPutFloat(0, CAD_PROP_G_TEXT_CSPACE, 0.0);
    zvPropPutFloat(0, CAD_PROP_G_TEXT_H, 3.0);
    // An empty text succeeds; a handle that is no font fails.
    const std::u16string none;
    EXPECT_EQ(zvPaint_MpgonAddText(mpgon, hFont, 0, 0, reinterpret_cast<const ZVCHAR*>(none.c_str()), 4), 1);
    EXPECT_EQ(zvPaint_MpgonAddText(mpgon, buffer, 0, 0, z, 4), 0);
    EXPECT_EQ(zvPaint_MpgonAddText(buffer, hFont, 0, 0, z, 4), 0);
}

namespace {

// A Code 39 encoder of the test's own: the symbol's nine elements a character (bars and spaces
// alternating, three of them wide), one narrow space between characters, the text between '*'
// start and stop characters. Modules fill the symbol width, each bar one polygon.
bool MpgonCode39(CGeBarcode& value, CYqList& out, int32_t mode)
{
    static const std::array<const char*, 11> patterns{"nnnwwnwnn", "wnnwnnnnw", "nnwwnnnnw", "wnwwnnnnn",
                                                      "nnnwwnnnw", "wnnwwnnnn", "nnwwwnnnn", "nnnwnnwnw",
                                                      "wnnwnnwnn", "nnwwnnwnn", "nwnnwnwnn"};
    std::string elements;
    const std::u16string text = u"*" + value.Data() + u"*";
    for (const char16_t c : text) {
        const size_t index = c == u'*' ? 10 : c >= u'0' && c <= u'9' ? static_cast<size_t>(c - u'0') : 99;
        if (index == 99)
            return false;
        elements += patterns[index];
        elements += 'n';
    }
    elements.pop_back();
    if (mode == kBcGenerateMeasure)
        return true;
    const double wide = value.wideRatio;
    double units = 0.0;
    for (const char e : elements)
        units += e == 'w' ? wide : 1.0;
    const double m = (value.symbolWidth - 2.0 * value.quietZone) / units;
    value.moduleWidth = m;
    double x = value.quietZone;
    for (size_t i = 0; i < elements.size(); ++i) {
        const double w = (elements[i] == 'w' ? wide : 1.0) * m;
        if (i % 2 == 0) {
            const std::array<CGePoint, 4> bar{{{x, 0}, {x + w, 0}, {x + w, value.symbolHeight}, {x, value.symbolHeight}}};
            gePlineListAddPoints(out, bar, true, 0);
        }
        x += w;
    }
    return true;
}

// Keeps the test's encoder in the table while it lives.
class MpgonCode39Scope {
public:
    MpgonCode39Scope() : before(bcSetEncoder(kBcCode39, MpgonCode39)) {}
    ~MpgonCode39Scope() { bcSetEncoder(kBcCode39, before); }
    MpgonCode39Scope(const MpgonCode39Scope&) = delete;
    MpgonCode39Scope& operator=(const MpgonCode39Scope&) = delete;

private:
    BcEncoder before;
};

// Rasterises the polygons (even-odd) into a PBM image of the given size at pixels per unit, with
// a white margin, and returns what zbarimg read from it.
std::string MpgonDecode(const CYqList& polygons, const CGeRect& box, double scale)
{
    const int margin = 40;
    const int w = static_cast<int>((box.right - box.left) * scale) + 2 * margin;
    const int h = static_cast<int>((box.top - box.bottom) * scale) + 2 * margin;
    std::vector<uint8_t> black(static_cast<size_t>(w * h), 0);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const CGePoint p{box.left + (col - margin + 0.5) / scale, box.top - (row - margin + 0.5) / scale};
            bool inside = false;
            for (const CYqObject* o = polygons.First(); o; o = o->Next())
                inside ^= static_cast<const CItemPline*>(o)->ContainsPoint(p) == kGeInside;
            black[static_cast<size_t>(row * w + col)] = inside ? 1 : 0;
        }
    }
    const std::filesystem::path folder = testfiles::Scratch().Path();
    {
        std::ofstream pbm(folder / "symbol.pbm");
        pbm << "P1\n" << w << ' ' << h << '\n';
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col)
                pbm << (black[static_cast<size_t>(row * w + col)] ? '1' : '0') << ' ';
            pbm << '\n';
        }
    }
    const std::string command = "zbarimg --quiet --raw \"" + (folder / "symbol.pbm").string() + "\" > \"" +
                                (folder / "read.txt").string() + "\" 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return "unread";
    std::ifstream in(folder / "read.txt");
    std::string read;
    std::getline(in, read);
    return read;
}

} // namespace

TEST_F(ApiMpgon, BarcodesArePlacedWholeAndKeepTheirTextReferencePoints)
{
    const MpgonCode39Scope encoder;
    const std::u16string data = u"4711";
    const auto* z = reinterpret_cast<const ZVCHAR*>(data.c_str());
    // Centred at (50, 20), turned a quarter: the symbol's width runs up.
    ASSERT_EQ(zvPropPutBool(0, CAD_PROP_G_BARC_CENTER, 1), 1);
    ASSERT_EQ(zvPropPutFloat(0, CAD_PROP_G_BARC_ANGLE, kGePi / 2.0), 1);
    ASSERT_EQ(zvPropPutFloat(0, CAD_PROP_G_BARC_QZONE, 2.0), 1);
    ASSERT_EQ(zvPaint_MpgonAddBarcode(mpgon, CAD_BARTYPE_CODE39, 50.0, 20.0, 60.0, 10.0, z), 1);
    EXPECT_NEAR(zvPropGetFloat(mpgon, CAD_PROP_MPGON_XMIN), 45.0, 1e-9);
    EXPECT_NEAR(zvPropGetFloat(mpgon, CAD_PROP_MPGON_XMAX), 55.0, 1e-9);
    EXPECT_NEAR(zvPropGetFloat(mpgon, CAD_PROP_MPGON_YMIN), -8.0, 1e-6);
    EXPECT_NEAR(zvPropGetFloat(mpgon, CAD_PROP_MPGON_YMAX), 48.0, 1e-6);
    const ApiLastBarcode& last = apiPaintObjects().lastBarcode;
    EXPECT_EQ(last.symbology, CAD_BARTYPE_CODE39);
    EXPECT_NEAR(last.refs[0].x, 55.0, 1e-9);
    EXPECT_NEAR(last.refs[0].y, -8.0, 1e-9);
    EXPECT_NEAR(last.refs[1].y, 48.0, 1e-9);
    // A text the symbology cannot encode adds nothing, not even a placeholder.
    const size_t before = MpgonPolygons(mpgon).size();
    const std::u16string bad = u"ab";
    EXPECT_EQ(zvPaint_MpgonAddBarcode(mpgon, CAD_BARTYPE_CODE39, 0, 0, 60, 10, reinterpret_cast<const ZVCHAR*>(bad.c_str())),
              0);
    EXPECT_EQ(MpgonPolygons(mpgon).size(), before);
    zvPropPutBool(0, CAD_PROP_G_BARC_CENTER, 0);
    zvPropPutFloat(0, CAD_PROP_G_BARC_ANGLE, 0.0);
    zvPropPutFloat(0, CAD_PROP_G_BARC_QZONE, 0.0);
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "zbarimg is not installed";
    // The modules as placed decode to the text again, turned or not.
    for (const double angle : {0.0, kGePi / 2.0}) {
        SCOPED_TRACE(angle);
        zvPaint_MpgonClear(mpgon);
        ASSERT_EQ(zvPropPutFloat(0, CAD_PROP_G_BARC_ANGLE, angle), 1);
        ASSERT_EQ(zvPaint_MpgonAddBarcode(mpgon, CAD_BARTYPE_CODE39, 0.0, 0.0, 80.0, 20.0, z), 1);
        CMpgon* m = apiMpgon(mpgon);
        EXPECT_EQ(MpgonDecode(m->Polygons(), m->Box(), 6.0), "4711");
    }
    zvPropPutFloat(0, CAD_PROP_G_BARC_ANGLE, 0.0);
}

namespace {

// Rows "o x y ..." outline, "h x y ..." hole, "s x1 y1 x2 y2" hatch segment, "d dist". Each segment
// must lie in the area, and the segments times their spacing must cover it.
constexpr const char* kMpgonHatchCheck = R"(import sys
from shapely.geometry import Polygon, LineString
outer, holes, segs, dist = None, [], [], 0
for row in open(sys.argv[1]):
    w = row.split()
    v = list(map(float, w[1:]))
    pts = list(zip(v[0::2], v[1::2]))
    if w[0] == 'o': outer = pts
    elif w[0] == 'h': holes.append(pts)
    elif w[0] == 's': segs.append(LineString(pts))
    else: dist = v[0]
area = Polygon(outer, holes)
grown = area.buffer(1e-6)
bad = [s for s in segs if not grown.contains(s)]
covered = sum(s.length for s in segs) * dist
ratio = covered / area.area
print('ok' if not bad and abs(ratio - 1) < 0.03 else (len(bad), ratio))
)";

} // namespace

TEST_F(ApiMpgon, HatchLinesFillTheAreaThatShapelySees)
{
    // An outline with a hole and a round island, hatched at an angle; appended, never emptied.
    zvPaint_PtbufAddRect(buffer, 0.0, 0.0, 60.0, 40.0, 0.2, 5.0, 32);
    ASSERT_EQ(zvPaint_MpgonAddPgon(mpgon, buffer), 1);
    zvPaint_PtbufClear(buffer);
    zvPaint_PtbufAddRect(buffer, -10.0, 0.0, 12.0, 8.0, 0.0, 0.0, 0);
    ASSERT_EQ(zvPaint_MpgonAddPgon(mpgon, buffer), 1);
    zvPaint_PtbufClear(buffer);
    zvPaint_PtbufAddCircle(buffer, 14.0, 3.0, 5.0, 64);
    ASSERT_EQ(zvPaint_MpgonAddPgon(mpgon, buffer), 1);
    const ZVHANDLE hatch = zvPaint_CreateMpgon();
    const double dist = 0.4;
    ASSERT_EQ(zvPaint_HatchGen(mpgon, hatch, dist, 0.7, 0.0), 1);
    const size_t first = MpgonPolygons(hatch).size();
    ASSERT_GT(first, 50u);
    for (const CItemPline* p : MpgonPolygons(hatch))
        ASSERT_EQ(p->Count(), 2);
    ASSERT_EQ(zvPaint_HatchGen(mpgon, hatch, dist, 0.7, 0.0), 1);
    EXPECT_EQ(MpgonPolygons(hatch).size(), 2 * first);
    // Refused: no spacing, a spacing that would need more lines than the generator lays, a
    // handle of another kind.
    EXPECT_EQ(zvPaint_HatchGen(mpgon, hatch, 0.0, 0.0, 0.0), 0);
    EXPECT_EQ(zvPaint_HatchGen(mpgon, hatch, 1e-9, 0.0, 0.0), 0);
    EXPECT_EQ(zvPaint_HatchGen(mpgon, buffer, 1.0, 0.0, 0.0), 0);
    EXPECT_EQ(MpgonPolygons(hatch).size(), 2 * first);
    const std::string python = testfiles::PythonWith("shapely");
    if (python.empty())
        GTEST_SKIP() << "python3 with shapely is not installed";
    zvPaint_MpgonClear(hatch);
    ASSERT_EQ(zvPaint_HatchGen(mpgon, hatch, dist, 0.7, 0.0), 1);
    std::ostringstream data;
    data.precision(17);
    const auto polygons = MpgonPolygons(mpgon);
    for (size_t i = 0; i < polygons.size(); ++i) {
        data << (i == 0 ? 'o' : 'h');
        for (const CGeVertex* v = polygons[i]->FirstVertex(); v; v = v->NextVertex())
            data << ' ' << v->point.x << ' ' << v->point.y;
        data << '\n';
    }
    for (const CItemPline* s : MpgonPolygons(hatch)) {
        const CGePoint a = s->FirstVertex()->point;
        const CGePoint b = s->LastVertex()->point;
        data << "s " << a.x << ' ' << a.y << ' ' << b.x << ' ' << b.y << '\n';
    }
    data << "d " << dist << '\n';
    EXPECT_EQ(testfiles::RunPython(python, kMpgonHatchCheck, data.str()), "ok\n");
    zvPaint_DeleteMpgon(hatch);
}
