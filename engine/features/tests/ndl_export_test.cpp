// The needle contour export: the records of rectangles, circles, arcs, bulges, points and
// two contours with their movement; the needle table, active needles and the two-needle records;
// markers with quotes and line breaks; placed, scaled, turned and arrayed block references; the
// output-line list and the file; nested arrays, arrays past the cells of one export and chains
// deeper than the walks follow.
#include "engine/annotations/ann_register.h"
#include "engine/base/base_state.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqstr.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_marker.h"
#include "engine/database/tests/db_blockref_bounds_support.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_point.h"
#include "engine/features/ndl_export.h"
#include "engine/features/ndl_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Gives a test a new drawing whose first block is the export's input, with the needle callbacks
// set to a known state for the time of the test. The members are public because the captureless
// lambdas in the case table reach them through an NdlExport reference, which protected access from
// a test's derived class would not allow.
class NdlExport : public ::testing::Test {
public:
    NdlExport()
    {
        annRegisterClasses();
        // Both setters hand back what was in place before, and the destructor puts it back. They
        // must run before ndlInstallHooks: saved afterwards, the value would be the feature's own
        // hooks, and these would then leak into later tests of the same program.
        hooks = dbSetNeedleHooks({});
        io = dbSetNeedlePlanIo({});
        ndlInstallHooks();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
    }
    ~NdlExport() override
    {
        dbSetNeedleHooks(hooks);
        dbSetNeedlePlanIo(io);
    }
    // Adds the vertices one by one and updates the polyline once at the end. The bulge list may be
    // shorter than the point list: two points with {1.0} give the first vertex bulge 1 and the
    // second 0, so omitted bulges mean straight segments.
    ZvDbPolyline* Polyline(ZvDbBlock& block, std::vector<CGePoint> points, bool closed, std::vector<double> bulges = {})
    {
        ZvDbPolyline* p = entAddPolyline(block, 0, closed, nullptr);
        for (size_t i = 0; i < points.size(); ++i)
            p->AddVertex(points[i], i < bulges.size() ? bulges[i] : 0.0, 0.0, 0.0);
        p->Update();
        return p;
    }
    // Returns the export without its empty header line, so that expected lists can begin at START
    // CONTOUR. Tests that set up a needle plan call ndlContourLines directly, since their header
    // holds the table.
    Lines Body()
    {
        Lines all = ndlContourLines(*model);
        // Without a plan the header is one empty line.
        EXPECT_FALSE(all.empty());
        // EXPECT_FALSE records a failure but does not stop, so the emptiness is tested again
        // before front(), which is undefined on an empty vector.
        if (!all.empty() && all.front().empty())
            all.erase(all.begin());
        return all;
    }
    DbNeedleHooks hooks;
    DbNeedlePlanIo io;
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
};

TEST_F(NdlExport, RecordsOfTheSimpleShapes)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas can capture nothing and get the fixture as
        // their argument.
        void (*make)(NdlExport& t);
        Lines expected;
    };
    const Case cases[] = {
        {"a closed rectangle is one contour of four lines",
         [](NdlExport& t) { t.Polyline(*t.model, {{0, 0}, {10, 0}, {10, 5}, {0, 5}}, true); },
         {"START CONTOUR", "LINE START 0.0 0.0 0.0 END 10.0 0.0 0.0", "LINE START 10.0 0.0 0.0 END 10.0 5.0 0.0",
          "LINE START 10.0 5.0 0.0 END 0.0 5.0 0.0", "LINE START 0.0 5.0 0.0 END 0.0 0.0 0.0", "END CONTOUR"}},
        {"a circle is two half arcs",
         [](NdlExport& t) {
             ZvDbCircle* c = entNewCircle(*t.model);
             c->radius = 5.0;
             c->Update();
         },
         {"START CONTOUR", "ARC CENTER 0.0 0.0 RAD 5.0 ANG0 0.0 ANGARC 3.14159",
          "ARC CENTER 0.0 0.0 RAD 5.0 ANG0 3.14159 ANGARC 3.14159", "END CONTOUR"}},
        {"a clockwise circle sweeps back",
         [](NdlExport& t) {
             ZvDbCircle* c = entNewCircle(*t.model);
             c->radius = 2.0;
             c->centre = {1, 1};
             // The direction shows in the sign of ANGARC alone; the two halves still start at 0
             // and at pi.
             c->StoreClockwise(true);
             c->Update();
         },
         {"START CONTOUR", "ARC CENTER 1.0 1.0 RAD 2.0 ANG0 0.0 ANGARC -3.14159",
          "ARC CENTER 1.0 1.0 RAD 2.0 ANG0 3.14159 ANGARC -3.14159", "END CONTOUR"}},
        {"arcs both ways follow on in one contour",
         [](NdlExport& t) {
             // The first arc ends at (0, 10), a quarter turn from (10, 0). The second starts at 20
             // - 10 = 10 above the origin, the same place, so no movement is written between them.
             // The last argument is the sweep, and the start angle -pi/2 comes out as 2 pi - pi/2
             // = 4.71239.
             entAddArc(*t.model, {0, 0}, 10.0, 0.0, std::numbers::pi / 2.0);
             entAddArc(*t.model, {0, 20}, 10.0, -std::numbers::pi / 2.0, -std::numbers::pi / 2.0);
         },
         {"START CONTOUR", "ARC CENTER 0.0 0.0 RAD 10.0 ANG0 0.0 ANGARC 1.5708",
          "ARC CENTER 0.0 20.0 RAD 10.0 ANG0 4.71239 ANGARC -1.5708", "END CONTOUR"}},
        {"two lines apart are two contours with the movement",
         [](NdlExport& t) {
             // The first line ends at x = 10 and the next starts at x = 20. That gap closes the
             // contour and yields a DOTLINE from 10 to 20 between the blank lines.
             entAddLine(*t.model, {0, 0}, {10, 0});
             entAddLine(*t.model, {20, 0}, {30, 0});
         },
         {"START CONTOUR", "LINE START 0.0 0.0 0.0 END 10.0 0.0 0.0", "END CONTOUR", "", "MOVEMENT BETWEEN CONTOURS",
          "DOTLINE START 10.0 0.0 0.0 END 20.0 0.0 0.0", "", "START CONTOUR", "LINE START 20.0 0.0 0.0 END 30.0 0.0 0.0",
          "END CONTOUR"}},
        {"points and dotted lines",
         [](NdlExport& t) {
             // The same point twice must give two records: duplicates are kept and, having no
             // distance between them, stay in one contour.
             entAddPoint(*t.model, {1.25, 2});
             entAddPoint(*t.model, {1.25, 2});
         },
         {"START CONTOUR", "POINT 1.25 2.0", "POINT 1.25 2.0", "END CONTOUR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share the fixture's one block, so the entities of the case before have to go
        // first.
        model->ClearEntities();
        c.make(*this);
        EXPECT_EQ(Body(), c.expected);
    }
}

TEST_F(NdlExport, ABulgeIsWalkedAsItsCurve)
{
    // Half a circle of radius 5 from (0, 0) to (10, 0).
    Polyline(*model, {{0, 0}, {10, 0}}, false, {1.0});
    const Lines lines = Body();
    // More than four lines means at least three records between START and END, so the curve was
    // not exported as its single chord. It also keeps the indexed reads below within the list.
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "START CONTOUR");
    EXPECT_EQ(lines.back(), "END CONTOUR");
    EXPECT_EQ(lines[1].rfind("LINE START 0.0 0.0 0.0 END ", 0), 0u);
    EXPECT_NE(lines[lines.size() - 2].find("END 10.0 0.0 0.0"), std::string::npos);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "START CONTOUR"), 1);
}

TEST_F(NdlExport, NeedleTableActiveNeedlesAndTheArcResolution)
{
    ZvNeedlePlan& plan = ndlPlanOf(drw);
    // Two bars 20 apart with two needles each, 5 apart, which gives the positions 20.00 and 5.00
    // in the expected table.
    ASSERT_TRUE(ndlDefinePlan(plan, 2, 2, 0, 0, 20.0, 5.0));
    drw.settings.arcResolution = 128;
    ZvDbLine* a = entAddLine(*model, {0, 0}, {10, 0});
    ZvDbLine* b = entAddLine(*model, {20, 0}, {30, 0});
    ZvDbLine* c = entAddLine(*model, {40, 0}, {50, 0});
    for (ZvDbLine* line : {a, b, c})
        line->InitNeedleData(true);
    // Bar and needle count from zero here and from one in the text, so (1, 1) switches off [2/2].
    c->SetNeedleState(1, 1, 0);
    const Lines lines = ndlContourLines(*model);
    // The export must leave the drawing's own arc resolution as it found it.
    EXPECT_EQ(drw.settings.arcResolution, 128);
    const Lines head(lines.begin(), lines.begin() + 8);
    EXPECT_EQ(head, (Lines{"Bar 1 0.00 Needles 2", "Needle 1 0.00", "Needle 2 5.00", "Bar 2 20.00 Needles 2",
                           "Needle 1 0.00", "Needle 2 5.00", "", "Active Needle [1/1] [1/2] [2/1] [2/2]"}));
    // The same needles are not repeated; the third line changes them.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Active Needle [1/1] [1/2] [2/1] [2/2]"), 1);
    // std::count compares whole strings, so the four-needle record, which begins with the same
    // text, is not counted here.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Active Needle [1/1] [1/2] [2/1]"), 1);
}

TEST_F(NdlExport, TwoNeedleMachineWritesTheOffsetAndTheMirrorAxis)
{
    ZvNeedlePlan& plan = ndlPlanOf(drw);
    ASSERT_TRUE(ndlDefinePlan(plan, 1, 2, 0, 0, 0.0, 30.0));
    plan.bars[0].needles[1].mirror = true;
    ndlDeriveTwoNeedle(plan);
    ZvDbLine* first = entAddLine(*model, {0, 0}, {10, 0});
    ZvDbLine* second = entAddLine(*model, {4, 8}, {10, 8});
    first->InitNeedleData(true);
    second->InitNeedleData(true);
    std::array<uint8_t, 12> item{};
    // The item is read before it is changed, so the bytes the test does not touch keep their
    // values when it is written back. The offset fills the first four bytes as a float; a double
    // would overwrite eight.
    ASSERT_TRUE(second->GetNeedleItem(0, 1, item));
    const float moved = 40.0f;
    std::memcpy(item.data(), &moved, sizeof moved);
    item[8] = 2;
    ASSERT_TRUE(second->SetNeedleItem(0, 1, item));
    const Lines lines = ndlContourLines(*model);
    // The first keeps the plan's offset (no MOVE); the second moves to 40, mirrored about
    // 4 + (40 - 0) / 2.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("MOVE "); }), 1);
    const auto move = std::find(lines.begin(), lines.end(), "MOVE 40.0");
    ASSERT_NE(move, lines.end());
    // The MIRROR record must come directly after its MOVE. The 4 in the sum above is the x at
    // which the second line starts: 4 + 20 = 24.
    EXPECT_EQ(*(move + 1), "MIRROR 24.0");
}

TEST_F(NdlExport, MarkersSplitTheirLinesAndKeepTheirFieldsOnOneLine)
{
    ZvDbLine* line = entAddLine(*model, {0, 0}, {10, 0});
    ZvMarker* marker = model->AddMarkerAt(*line, 5.0);
    ASSERT_NE(marker, nullptr);
    // The quote, the carriage return and the line feed each become one space, hence the two spaces
    // before "broken" in the expected text. A quote left in would end the quoted field early.
    marker->comment = u"it's\r\nbroken";
    marker->fields[0] = u"a'b";
    marker->fields[8] = u"x\ny";
    // A marker at the line's very end adds no LINE of zero length: two lines, two markers and the
    // contour's START and END make the six expected.
    ZvMarker* end = model->AddMarkerAt(*line, 10.0);
    ASSERT_NE(end, nullptr);
    const Lines lines = Body();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "LINE START 0.0 0.0 0.0 END 5.0 0.0 0.0");
    // The type number is taken from the marker, so the test does not depend on its value.
    EXPECT_EQ(lines[2], "MARKER " + std::to_string(static_cast<uint16_t>(marker->Type())) +
                            " 5.0 0.0 COMM='it s  broken' F1='a b' F2='' F3='' F4='' F5='' F6='' F7='' F8='' F9='x y'");
    EXPECT_EQ(lines[3], "LINE START 5.0 0.0 0.0 END 10.0 0.0 0.0");
    EXPECT_EQ(lines[4].rfind("MARKER ", 0), 0u);
    EXPECT_NE(lines[4].find(" 10.0 0.0 COMM=''"), std::string::npos);
}

TEST_F(NdlExport, BlockReferencesAreWrittenWhereTheyPutTheirEntities)
{
    ZvDbBlock* inner = drw.Blocks().AddBlock(u"part");
    ASSERT_NE(inner, nullptr);
    entAddLine(*inner, {0, 0}, {1, 0});
    ZvDbCircle* circle = entNewCircle(*inner);
    circle->centre = {0, 2};
    circle->radius = 1.0;
    circle->Update();
    ZvDbPolyline* foot = entAddPolyline(*inner, 0, false, nullptr);
    foot->AddVertex({0, -1}, 0.0, 0.0, 0.0);
    foot->AddVertex({1, -1}, 0.0, 0.0, 0.0);
    foot->Update();
    inner->UpdateExtents(nullptr);
    struct Case {
        const char* what;
        CGePoint at;
        double scale, angle;
        int32_t rows, columns;
        // Records that must occur somewhere in the output. They are looked up one at a time, so
        // their order and any further records are not checked.
        Lines expected;
    };
    const double quarter = std::numbers::pi / 2.0;
    const Case cases[] = {
        {"placed", {10, 20}, 1.0, 0.0, 1, 1,
         {"LINE START 10.0 20.0 0.0 END 11.0 20.0 0.0", "ARC CENTER 10.0 22.0 RAD 1.0 ANG0 0.0 ANGARC 3.14159",
          "LINE START 10.0 19.0 0.0 END 11.0 19.0 0.0"}},
        {"scaled", {0, 0}, 2.0, 0.0, 1, 1,
         {"LINE START 0.0 0.0 0.0 END 2.0 0.0 0.0", "ARC CENTER 0.0 4.0 RAD 2.0 ANG0 0.0 ANGARC 3.14159"}},
        {"turned", {0, 0}, 1.0, quarter, 1, 1,
         {"LINE START 0.0 0.0 0.0 END 0.0 1.0 0.0", "ARC CENTER -2.0 0.0 RAD 1.0 ANG0 1.5708 ANGARC 3.14159"}},
        {"arrayed", {0, 0}, 1.0, 0.0, 1, 2,
         {"LINE START 0.0 0.0 0.0 END 1.0 0.0 0.0", "LINE START 5.0 0.0 0.0 END 6.0 0.0 0.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->ClearEntities();
        ZvDbBlockRef* ref = model->AddBlockRefUniform(inner, c.at, c.scale, c.angle);
        ASSERT_NE(ref, nullptr);
        ref->SetArrayRows(c.rows);
        ref->SetArrayColumns(c.columns);
        ref->SetArrayColDist(5.0);
        ref->Update();
        const Lines lines = Body();
        for (const std::string& expected : c.expected)
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    }
}

TEST_F(NdlExport, TheListAndTheFileHoldTheSameText)
{
    entAddLine(*model, {0, 0}, {10, 0});
    ASSERT_TRUE(ndlExportContours(u"", *model));
    std::string listed;
    // The list entries carry no line ends, so CR LF is added to each to match the file. The list
    // is read before the second export runs.
    for (const CYqObject* o = baseState().outLines.First(); o; o = o->Next()) {
        for (const char16_t c : static_cast<const CYqStr*>(o)->Text())
            listed.push_back(static_cast<char>(c));
        listed += "\r\n";
    }
    const ScratchFolder folder("ndlexp");
    const std::u16string file = folder.File("contours.txt");
    ASSERT_TRUE(ndlExportContours(file, *model));
    // Binary mode keeps the stream from translating CR LF, so the bytes are compared as written.
    std::ifstream in(folder.Path() / "contours.txt", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, listed);
    EXPECT_EQ(written, "\r\nSTART CONTOUR\r\nLINE START 0.0 0.0 0.0 END 10.0 0.0 0.0\r\nEND CONTOUR\r\n");
    EXPECT_FALSE(ndlExportContours(folder.File("missing/contours.txt"), *model));
}

} // namespace

namespace {

// A block of the drawing, or null.
ZvDbBlock* NdlExportBlock(ZvDbDrawing& drw, const std::string& name)
{
    // Widens the name char by char, which gives the same text for ASCII names only.
    return drw.Blocks().AddBlock(std::u16string(name.begin(), name.end()));
}

} // namespace

TEST_F(NdlExport, NestedArraysAreWrittenAsTheSameLinesDrawnWhereTheyLie)
{
    ZvDbBlock* leaf = NdlExportBlock(drw, "leaf");
    ZvDbBlock* mid = NdlExportBlock(drw, "mid");
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(mid, nullptr);
    entAddLine(*leaf, {0, 0}, {1, 0});
    // The hidden line has no counterpart in the flat drawing, so the comparison fails if the
    // export writes it.
    entAddLine(*leaf, {1, 0}, {1, 1})->flags |= kEntFlagHidden;
    leaf->UpdateExtents(nullptr);
    entAddLine(*mid, {0, 0}, {0, 1});
    ZvDbBlockRef* inner = mid->AddBlockRefUniform(leaf, {0, 10}, 1.0, 0.0);
    ASSERT_NE(inner, nullptr);
    inner->SetArrayColumns(3);
    inner->SetArrayColDist(5.0);
    inner->Update();
    mid->UpdateExtents(nullptr);
    ZvDbBlockRef* outer = model->AddBlockRefUniform(mid, {100, 0}, 1.0, 0.0);
    ASSERT_NE(outer, nullptr);
    outer->SetArrayRows(2);
    outer->SetArrayRowDist(20.0);
    outer->Update();

    ZvDbDrawing flat;
    flat.InitNew();
    ZvDbBlock* drawn = flat.Blocks().FirstBlock();
    // Whole lists are compared, movements included, so the lines must be drawn in the order the
    // export walks them: row by row, mid's own line before the three columns. For row 1 and column
    // 2 the leaf line runs from (110, 30) to (111, 30).
    for (int row = 0; row < 2; ++row) {
        const double y = 20.0 * row;
        entAddLine(*drawn, {100, y}, {100, y + 1});
        for (int column = 0; column < 3; ++column)
            entAddLine(*drawn, {100 + 5.0 * column, y + 10}, {101 + 5.0 * column, y + 10});
    }
    const Lines expected = ndlContourLines(*drawn);
    // Two rows of 1 + 3 lines make 8. Without this count, two empty exports would also compare
    // equal.
    EXPECT_EQ(std::count_if(expected.begin(), expected.end(), [](const std::string& l) { return l.starts_with("LINE "); }), 8);
    EXPECT_EQ(ndlContourLines(*model), expected);
}

TEST_F(NdlExport, ArraysPastTheCellsOfOneExportFailItAndADeepChainIsWrittenDownToTheBound)
{
    entAddLine(*model, {0, 0}, {10, 0});
    // A file and the list as a whole export leaves them.
    const ScratchFolder folder("ndlcut");
    const std::u16string file = folder.File("contours.txt");
    ASSERT_TRUE(ndlExportContours(file, *model));
    ASSERT_TRUE(ndlExportContours(u"", *model));
    // The list must hold text here, or the zero count after the failed export would prove nothing.
    ASSERT_GT(baseState().outLines.Count(), 0u);
    const auto fileText = [&] {
        std::ifstream in(folder.Path() / "contours.txt", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string whole = fileText();

    ZvDbBlockRef* arrays = dbTestAddArraysPastTheCells(*model, [](ZvDbBlock& b) { entAddPoint(b, {0, 0}); });
    ASSERT_NE(arrays, nullptr);
    EXPECT_FALSE(ndlExportContours(file, *model));
    EXPECT_EQ(fileText(), whole) << "the file stays as it was";
    EXPECT_FALSE(ndlExportContours(u"", *model));
    EXPECT_EQ(baseState().outLines.Count(), 0u) << "the host reads no text cut short";
    // Deleted so that the arrays no longer make the exports below fail.
    arrays->SetDeleted(true);

    // Each level draws its line at its own height, 2 * level, so lines of different levels never
    // coincide.
    ASSERT_NE(dbTestAddChainPastTheBound(*model, [](ZvDbBlock& b, int32_t level) {
                  entAddLine(b, {0, 2.0 * level}, {1, 2.0 * level});
              }), nullptr);
    const Lines lines = ndlContourLines(*model);
    // The plain line from the start of the test counts as 1, and the chain adds one line for each
    // level up to the bound. Unlike too many cells, too much depth is no failure, so the file
    // export below still returns true.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("LINE "); }),
              1 + kBlockRefNestingMax);
    EXPECT_TRUE(ndlExportContours(file, *model));
}
