// STL meshes: both file kinds written here, the choice between them, truncated and short files,
// and the cuts of known solids.
#include "engine/geometry/ge_stl.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/base/tests/testfiles.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Facet = std::array<CGe3dVertex, 3>;

// A cube from (0,0,0) to (1,1,1), two triangles a face.
std::vector<Facet> Cube()
{
    // The bits of the corner number are its coordinates, x lowest: corner 5 is binary 101, so (1,
    // 0, 1).
    const auto v = [](int i) { return CGe3dVertex{double(i & 1), double((i >> 1) & 1), double((i >> 2) & 1)}; };
    // Each row goes round its face, so corners 0, 1, 2 and 0, 2, 3 split it along a diagonal. The
    // winding is not outward throughout: bottom and top both run anticlockwise seen from above.
    // The first four triangles are level, the other eight form the sides.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    std::vector<Facet> out;
    for (const auto& f : faces) {
        out.push_back({v(f[0]), v(f[1]), v(f[2])});
        out.push_back({v(f[0]), v(f[2]), v(f[3])});
    }
    return out;
}

// Writes the lowest byte first by shifting, whatever the byte order of the machine.
void PutU32(std::string& s, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutFloat(std::string& s, float value)
{
    PutU32(s, std::bit_cast<uint32_t>(value));
}

// A binary file: an 80-byte header beginning with the given text, the count (the facets' number
// unless given), then the facets.
std::string Binary(const std::vector<Facet>& facets, std::string_view header, int64_t count = -1)
{
    // Cutting or padding to exactly 80 bytes keeps the count at offset 80, whatever the length of
    // the text.
    std::string s(header.substr(0, 80));
    s.resize(80, '\0');
    // A count given by the caller is written unchecked, which lets a test announce more facets
    // than the file holds.
    PutU32(s, static_cast<uint32_t>(count < 0 ? int64_t(facets.size()) : count));
    for (const Facet& f : facets) {
        // The normal takes 12 bytes, the vertices 36 and the closing word 2, so each facet is 50
        // bytes.
        for (int i = 0; i < 3; ++i)
            PutFloat(s, 0.0f);
        for (const CGe3dVertex& v : f) {
            PutFloat(s, float(v.x));
            PutFloat(s, float(v.y));
            PutFloat(s, float(v.z));
        }
        s += std::string(2, '\0');
    }
    return s;
}

// A text file; indent puts blanks before every line but the first.
std::string Text(const std::vector<Facet>& facets, const std::string& indent, const char* lineEnd = "\n")
{
    std::string s = std::string("solid cube") + lineEnd;
    for (const Facet& f : facets) {
        s += indent + "facet normal 0 0 0" + lineEnd + indent + "  outer loop" + lineEnd;
        // std::to_string writes six decimals, which is exact for the 0 and 1 of the cube; other
        // coordinates could be rounded.
        for (const CGe3dVertex& v : f)
            s += indent + "    vertex " + std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z) +
                 lineEnd;
        s += indent + "  endloop" + lineEnd + indent + "endfacet" + lineEnd;
    }
    return s + "endsolid cube" + lineEnd;
}

// Adds up the segments whatever their order or direction. The cast relies on the slice holding
// nothing but CItemLine.
double SliceLength(const CGe3dModel& model)
{
    double total = 0.0;
    for (const CYqObject* item = model.slice.First(); item; item = item->Next()) {
        const auto* line = static_cast<const CItemLine*>(item);
        total += std::hypot(line->end.x - line->start.x, line->end.y - line->start.y);
    }
    return total;
}

void WriteSeed(const char* name, const std::string& bytes)
{
    // Does nothing unless the environment variable names a folder, so an ordinary run writes no
    // seeds.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const std::filesystem::path folder = std::filesystem::path(corpus) / "stl";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
}

// The triangle count is compared for failed loads too, because a binary file that ends early keeps
// the facets it did hold.
struct LoadCase {
    const char* what;
    std::string bytes;
    bool loaded;
    int32_t triangles;
};

TEST(GeStl, FilesOfBothKindsAreToldApartBySizeAndContent)
{
    const std::vector<Facet> cube = Cube();
    std::vector<Facet> nine(cube.begin(), cube.begin() + 9);
    // This header also begins with "solid", so the first word alone cannot tell the two kinds
    // apart.
    const std::string binary = Binary(cube, "solid cube made by a program that writes binary files");
    // Twelve facets make 80 + 4 + 12 * 50 = 684 bytes. Nine facets make 534 where ten announced
    // need 584: the load fails but keeps nine. A cut at 82 falls inside the count at bytes 80 to
    // 83. The text cut at 300 ends in the second facet, which runs from 176 to 341; unlike the
    // short binary file it loads, with the one whole triangle.
    const LoadCase cases[] = {
        {"binary with a plain header", Binary(cube, "mesh"), true, 12},
        {"binary whose header begins with solid", binary, true, 12},
        {"binary with solid and no facets", Binary({}, "solid"), true, 0},
        {"binary with solid, ten announced, nine held", Binary(nine, "solid x", 10), false, 9},
        {"binary, ten announced, nine held", Binary(nine, "x", 10), false, 9},
        {"binary cut inside its count", binary.substr(0, 82), false, 0},
        {"shorter than a binary header", std::string(40, 'x'), false, 0},
        {"empty file", "", false, 0},
        {"text", Text(cube, ""), true, 12},
        {"text with indented lines", Text(cube, "   "), true, 12},
        {"text with CR LF line ends", Text(cube, "  ", "\r\n"), true, 12},
        {"text without facets", "solid empty\nendsolid empty\n", false, 0},
        {"text that is only the word", "solid", false, 0},
        {"text cut in a facet", Text(cube, "").substr(0, 300), true, 1},
    };
    int serial = 0;
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string file = testfiles::Write("stl" + std::to_string(serial++) + ".stl", c.bytes);
        CGe3dModel model;
        model.AddTriangle({}, {1, 0, 0}, {0, 1, 1}); // a load starts from an empty mesh
        EXPECT_EQ(geStlLoad(model, file), c.loaded);
        EXPECT_EQ(model.count, c.triangles);
        EXPECT_EQ(model.triangles.Count(), size_t(c.triangles));
        // The folder is set by a successful load alone and stays empty after a failed one, even
        // when triangles were kept.
        EXPECT_EQ(model.folder.empty(), !c.loaded);
    }
    WriteSeed("binary.stl", binary);
    WriteSeed("text.stl", Text(cube, "  "));
    WriteSeed("short.stl", Binary(nine, "solid x", 10));
}

TEST(GeStl, MissingFileFails)
{
    CGe3dModel model;
    EXPECT_FALSE(geStlLoad(model, testfiles::Scratch().File("no such file.stl")));
    // The text reader is also called directly, as geStlLoad need not reach it when the file cannot
    // be opened.
    EXPECT_FALSE(geStlLoadText(testfiles::Scratch().File("no such file.stl"), model));
}

TEST(GeStl, BothKindsGiveTheSameMeshHeaderAndFolder)
{
    const std::vector<Facet> cube = Cube();
    CGe3dModel binary;
    CGe3dModel text;
    ASSERT_TRUE(geStlLoad(binary, testfiles::Write("same_b.stl", Binary(cube, "solid block"))));
    ASSERT_TRUE(geStlLoad(text, testfiles::Write("same_t.stl", Text(cube, " "))));
    // The binary header is kept with its "solid", while the text reader stores just the name after
    // that word. Reading both as C strings relies on a zero byte after the text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(binary.header.data())), "solid block");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.header.data())), "cube");
    EXPECT_EQ(text.folder, testfiles::Scratch().Path().u16string());
    const C3dTrian* a = binary.FirstTrian();
    const C3dTrian* b = text.FirstTrian();
    // The loop stops at the end of the shorter mesh; the two null checks after it catch a
    // difference in length.
    for (; a && b; a = a->NextTrian(), b = b->NextTrian())
        for (int i = 0; i < 3; ++i) {
            // Exact equality holds because 0 and 1 survive both the 32-bit floats and the six
            // decimals.
            EXPECT_EQ(a->vertex[size_t(i)].x, b->vertex[size_t(i)].x);
            EXPECT_EQ(a->vertex[size_t(i)].y, b->vertex[size_t(i)].y);
            EXPECT_EQ(a->vertex[size_t(i)].z, b->vertex[size_t(i)].z);
        }
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    for (const CGe3dModel* m : {&binary, &text}) {
        EXPECT_EQ(m->minX, 0.0);
        EXPECT_EQ(m->minZ, 0.0);
        EXPECT_EQ(m->maxY, 1.0);
        EXPECT_EQ(m->maxZ, 1.0);
    }
}

TEST(GeStl, ExtraVerticesOverwriteTheThirdAndBadNumbersKeepTheOldOnes)
{
    // The third vertex is first (9, 9, 9), then (0, 1, 2), where "+2e0" tests a sign and an
    // exponent. The line with "x" is not a full set of numbers, so y = 1 and z = 2 stay.
    const std::string text = "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                             "vertex 9 9 9\nvertex 0 1 +2e0\nvertex 5 x 5\nendloop\nendfacet\nendsolid\n";
    CGe3dModel model;
    ASSERT_TRUE(geStlLoad(model, testfiles::Write("extra.stl", text)));
    ASSERT_EQ(model.count, 1);
    const C3dTrian& t = *model.FirstTrian();
    EXPECT_EQ(t.vertex[1].x, 1.0);
    EXPECT_EQ(t.vertex[2].y, 1.0);
    EXPECT_EQ(t.vertex[2].z, 2.0);
    // The overwritten 9 must not show in the height range, so the range has to come from the
    // finished triangle and not from each vertex line.
    EXPECT_EQ(model.maxZ, 2.0);
}

TEST(GeStl, CutsOfTheCubeAtEveryHeightInsideAreItsSquare)
{
    CGe3dModel model;
    for (const Facet& f : Cube())
        model.AddTriangle(f[0], f[1], f[2]);
    // The fixed seed repeats the same heights from run to run, so a failure can be reproduced.
    std::mt19937 random(26);
    std::uniform_real_distribution<double> height(0.0, 1.0);
    for (int i = 0; i < 200; ++i) {
        const double z = height(random);
        // The distribution includes 0 but not 1, and a cut at the very bottom makes no segments.
        if (z == 0.0)
            continue;
        ASSERT_TRUE(geStlSlice(model, z)) << z;
        EXPECT_EQ(model.sliceZ, z);
        EXPECT_EQ(model.slice.Count(), 8u) << "one segment for each triangle of the four sides";
        // The diagonal of each side face splits its unit length between two segments; together
        // they still make the perimeter of 4.
        EXPECT_NEAR(SliceLength(model), 4.0, 1e-12);
        for (const CYqObject* item = model.slice.First(); item; item = item->Next()) {
            const auto* line = static_cast<const CItemLine*>(item);
            for (const CGePoint& p : {line->start, line->end}) {
                // On a side face x or y is the same at both ends of each edge, so the crossing
                // must hit 0 or 1 without rounding.
                const bool onSide = p.x == 0.0 || p.x == 1.0 || p.y == 0.0 || p.y == 1.0;
                EXPECT_TRUE(onSide) << p;
            }
        }
    }
}

TEST(GeStl, CutsAtTheEndsOfTheMeshOrThroughVerticesOnlyMakeNothing)
{
    CGe3dModel model;
    for (const Facet& f : Cube())
        model.AddTriangle(f[0], f[1], f[2]);
    // Gives the failing cuts below something to clear and a height to keep.
    ASSERT_TRUE(geStlSlice(model, 0.5));
    // The ends 0 and 1 count as outside, although a level face of the cube lies at each. A failed
    // cut empties the slice but leaves sliceZ alone.
    for (const double z : {0.0, 1.0, -1.0, 2.0}) {
        EXPECT_FALSE(geStlSlice(model, z)) << z;
        EXPECT_TRUE(model.slice.Empty());
    }
    EXPECT_EQ(model.sliceZ, 0.5) << "the height of the last cut that made segments";

    // A pyramid: a horizontal triangle at the cut gives its three edges; a vertical triangle
    // whose top is at the cut gives nothing.
    CGe3dModel mixed;
    mixed.AddTriangle({0, 0, 1}, {2, 0, 1}, {0, 2, 1});
    mixed.AddTriangle({5, 0, 0}, {7, 0, 0}, {6, 0, 1});
    // At height 1 the edge from (5, 0, 0) to (7, 0, 2) gives (6, 0), and the one from there to (6,
    // 0, 0) gives (6.5, 0).
    mixed.AddTriangle({5, 0, 0}, {7, 0, 2}, {6, 0, 0});
    mixed.AddTriangle({9, 9, 3}, {9, 8, 3}, {8, 9, 3}); // widens the height range
    ASSERT_TRUE(geStlSlice(mixed, 1.0));
    // Three edges from the level triangle, none from the one that touches with its tip, one from
    // the crossing one. Segments stay in triangle order, which the checks of first and last rely
    // on.
    EXPECT_EQ(mixed.slice.Count(), 4u);
    const auto* last = static_cast<const CItemLine*>(mixed.slice.Last());
    EXPECT_TRUE(PointNear(last->start, {6.0, 0.0}));
    EXPECT_TRUE(PointNear(last->end, {6.5, 0.0}));
    const auto* first = static_cast<const CItemLine*>(mixed.slice.First());
    EXPECT_TRUE(PointNear(first->start, {0, 0}));
    EXPECT_TRUE(PointNear(first->end, {2, 0}));
}

TEST(GeStl, EdgeCrossingsAreStrictlyBetweenTheEnds)
{
    CGePoint p;
    // Height 1 is halfway from 0 to 2, so the crossing is halfway along, at (2, 1), from whichever
    // end the edge is given.
    EXPECT_TRUE(geEdgeAtZ(1.0, {0, 0, 0}, {4, 2, 2}, p));
    EXPECT_TRUE(PointNear(p, {2, 1}));
    EXPECT_TRUE(geEdgeAtZ(1.0, {4, 2, 2}, {0, 0, 0}, p));
    EXPECT_TRUE(PointNear(p, {2, 1}));
    // Leaving out the ends keeps a vertex shared by two edges from being reported by both of them.
    EXPECT_FALSE(geEdgeAtZ(0.0, {0, 0, 0}, {4, 2, 2}, p));
    EXPECT_FALSE(geEdgeAtZ(2.0, {0, 0, 0}, {4, 2, 2}, p));
    // A level edge has no single crossing even at its own height, and interpolating over its
    // height difference would divide by zero.
    EXPECT_FALSE(geEdgeAtZ(1.0, {0, 0, 1}, {4, 2, 1}, p));
}

TEST(GeStl, ClearEmptiesTheMesh)
{
    CGe3dModel model;
    for (const Facet& f : Cube())
        model.AddTriangle(f[0], f[1], f[2]);
    // The cut fills the slice and sets its height, so that Clear has both to reset along with the
    // mesh.
    ASSERT_TRUE(geStlSlice(model, 0.25));
    model.Clear();
    EXPECT_EQ(model.count, 0);
    EXPECT_TRUE(model.triangles.Empty());
    EXPECT_TRUE(model.slice.Empty());
    EXPECT_EQ(model.maxZ, 0.0);
    EXPECT_EQ(model.sliceZ, 0.0);
}

} // namespace
