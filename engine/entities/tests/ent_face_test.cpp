// The 3-D face: rows by corner count, regenerated items by edge flags, the shared hit test by
// items, snaps and grips, edits of a three-corner face that survive saving and reading, the
// corner count from a record, and a drawing of spirals, arrows and faces that saves, reads and
// saves the same bytes (the seeds of the fuzz target).
#include "ent_test_support.h"

#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_state.h"
#include "engine/database/db_file.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_prop_desc.h"
#include "engine/entities/ent_arrow.h"
#include "engine/entities/ent_face.h"
#include "engine/entities/ent_spiral.h"
#include "engine/geometry/ge_itempline.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Add3 and Add4 give finished faces with known corners and an empty report list, and Target gives
// a blank one to load a record into. The heights 1 to 4 differ from corner to corner, so a
// mixed-up z shows.
class FaceTest : public EntDrawingTest {
protected:
    ZvDbFace* Add3(uint8_t edges = 0)
    {
        ZvDbFace* f = entNewFace(*model);
        EXPECT_NE(f, nullptr);
        f->Set3(edges, {0, 0, 1}, {10, 0, 2}, {10, 10, 3});
        f->Update();
        // Comes after Update so that reports of the set-up itself do not count in the tests.
        Forget();
        return f;
    }
    ZvDbFace* Add4(uint8_t edges = 0)
    {
        ZvDbFace* f = entNewFace(*model);
        EXPECT_NE(f, nullptr);
        f->Set4(edges, {0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4});
        f->Update();
        Forget();
        return f;
    }
    ZvDbFace* Target()
    {
        ZvDbFace* f = entNewFace(*model);
        EXPECT_NE(f, nullptr);
        return f;
    }
};

TEST_F(FaceTest, RowsFollowTheCornerCount)
{
    ZvDbFace* f = Add3();
    // Thirteen is nine coordinates, three edges and one row before them, which is why row 9 below
    // is the ninth coordinate, X0 + 8. A fourth corner adds three coordinates and an edge, giving
    // 17.
    EXPECT_EQ(f->GetPropRowCount(), 13);
    ZvPropDesc desc;
    ASSERT_TRUE(f->GetPropRow(9, desc));
    EXPECT_EQ(desc.id, kFacePropX0 + 8);
    ASSERT_TRUE(f->GetPropRow(12, desc));
    EXPECT_EQ(desc.id, kFacePropEdge1 + 2);
    EXPECT_FALSE(f->GetPropRow(13, desc));
    f->Set4(0, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    EXPECT_EQ(f->GetPropRowCount(), 17);
    ASSERT_TRUE(f->GetPropRow(16, desc));
    EXPECT_EQ(desc.id, kFacePropEdge4);
    // A face that was never given corners counts as one of three.
    EXPECT_EQ(entNewFace(*model)->GetPropRowCount(), 13);
}

TEST_F(FaceTest, RegenerationGivesTheVisibleEdgesAndOnePolygon)
{
    struct Case {
        bool four;
        uint8_t edges;
        size_t segments;
    };
    // A set bit hides its edge: 5 is binary 0101 and hides edges 1 and 3, leaving two segments.
    // Bit 8 belongs to edge 4, so on a three-corner face it takes nothing away.
    for (const Case& c : {Case{true, 0, 4}, Case{true, 5, 2}, Case{true, 15, 0}, Case{false, 0, 3},
                          Case{false, 4, 2}, Case{false, 8, 3}, Case{true, 8, 3}}) {
        SCOPED_TRACE(c.edges);
        ZvDbFace* f = c.four ? Add4(c.edges) : Add3(c.edges);
        CYqList items;
        f->Regen(items, nullptr, {});
        ASSERT_EQ(items.Count(), c.segments + 1);
        size_t n = 0;
        for (const CYqObject* o = items.First(); o; o = o->Next(), ++n) {
            const auto* item = static_cast<const CItemPline*>(o);
            // The order counts: the visible edges come first as untagged two-point lines, and the
            // closed outline, known by its tag, comes last, even when every edge is hidden.
            if (n < c.segments) {
                EXPECT_EQ(item->Count(), 2);
                EXPECT_EQ(item->tag, 0);
            } else {
                EXPECT_EQ(item->tag, kFaceItemTag);
                EXPECT_TRUE(item->IsClosed());
                EXPECT_EQ(item->Count(), c.four ? 4 : 3);
            }
        }
    }
    // With edges 1 and 3 hidden the segments left are edges 2 and 4.
    ZvDbFace* f = Add4(5);
    CYqList items;
    f->Regen(items, nullptr, {});
    const auto* first = static_cast<const CItemPline*>(items.First());
    // Edge 2 starts at the second corner, {10, 0}, so this shows that edge 1 was left out and not
    // merely that two segments remain.
    EXPECT_EQ(first->FirstVertex()->point.x, 10.0);
    EXPECT_EQ(first->FirstVertex()->point.y, 0.0);
}

TEST_F(FaceTest, HitsBySnapsAndGrips)
{
    ZvDbFace* f = Add3();
    EXPECT_TRUE(f->HitRect({-1, -1, 11, 11}, false, false, kRegenStepNone));
    // A crossing box over the hypotenuse hits; one inside the triangle away from its edges does
    // not, and without the crossing flag nothing but the whole face hits.
    EXPECT_TRUE(f->HitRect({4, 4.5, 6, 5.5}, true, false, kRegenStepNone));
    // The box lies between the base at y = 0, the side at x = 10 and the diagonal, so only a
    // filled polygon could catch it; the face is hit by its lines.
    EXPECT_FALSE(f->HitRect({7, 2, 8, 3}, true, false, kRegenStepNone));
    EXPECT_FALSE(f->HitRect({4, 4.5, 6, 5.5}, false, false, kRegenStepNone));
    EXPECT_FALSE(f->HitRect({20, 20, 30, 30}, true, false, kRegenStepNone));

    ZvSnapQuery q;
    q.modes = kOsnapEndpoint;
    q.point = {9, 9};
    ASSERT_TRUE(f->Osnap(q));
    // The query point {9, 9} is off the corner, so the result has to be the corner itself and not
    // the point asked for.
    EXPECT_EQ(q.resultPoint, (CGePoint{10, 10}));
    EXPECT_EQ(q.resultMode, kOsnapEndpoint);
    q.modes = kOsnapCenter;
    EXPECT_FALSE(f->Osnap(q));

    ZvGrip grip;
    EXPECT_TRUE(f->GetGrip(2, grip));
    // Corner(3) does give a value on a three-corner face, a copy of corner 2, but it is not
    // offered as a grip.
    EXPECT_FALSE(f->GetGrip(3, grip));
    EXPECT_FALSE(f->PutGrip(3, {5, 5}, 0, 0));
    EXPECT_FALSE(f->PutGrip(4, {5, 5}, 0, 0));
    ZvDbFace* g = Add4();
    EXPECT_TRUE(g->GetGrip(3, grip));
    EXPECT_TRUE(g->PutGrip(3, {-1, 11}, 0, 0));
    EXPECT_EQ(g->Corner(3).x, -1.0);
    // A grip is put with a 2-D point, so the corner's height has to stay as it was; the same goes
    // for Move below.
    EXPECT_EQ(g->Corner(3).z, 4.0);
    g->Move({1, 1});
    EXPECT_EQ(g->Corner(0).x, 1.0);
    EXPECT_EQ(g->Corner(0).z, 1.0);
    EXPECT_TRUE(Seen().empty());
}

TEST_F(FaceTest, EditsOfAThreeCornerFaceSurviveSavingAndReading)
{
    struct Case {
        const char* what;
        std::function<bool(ZvDbFace&)> edit;
        bool accepted;
        // The property puts report what they change; grips and transforms are silent.
        std::vector<int32_t> reported;
    };
    // Coordinate ids run x, y, z for each corner: X0 + 6 to X0 + 8 belong to corner 2, and from X0
    // + 9 on to corner 3, which this face lacks, so those puts are refused.
    const std::vector<Case> cases{
        {"grip of corner 2", [](ZvDbFace& f) { return f.PutGrip(2, {12, 14}, 0, 0); }, true, {}},
        {"text x of corner 2", [](ZvDbFace& f) { return f.PutPropText(kFacePropX0 + 6, u"12"); }, true,
         {kFacePropX0 + 6}},
        {"text z of corner 2", [](ZvDbFace& f) { return f.PutPropText(kFacePropX0 + 8, u"7.5"); }, true,
         {kFacePropX0 + 8}},
        {"typed y of corner 2", [](ZvDbFace& f) {
             // A typed put takes its value from the shared registers, so the register has to be
             // set before PutProp is called.
             apiRegisters().real = 14;
             return f.PutProp(kFacePropX0 + 7, kApiTypeReal);
         }, true, {kFacePropX0 + 7}},
        {"text of corner 3", [](ZvDbFace& f) { return f.PutPropText(kFacePropX0 + 9, u"99"); }, false, {}},
        {"typed corner 3", [](ZvDbFace& f) {
             apiRegisters().real = 99;
             return f.PutProp(kFacePropX0 + 10, kApiTypeReal);
         }, false, {}},
        {"edges", [](ZvDbFace& f) { return f.PutPropText(kFacePropEdge1 + 1, u"1"); }, true, {kFacePropEdge1 + 1}},
        {"rotate", [](ZvDbFace& f) {
             f.Rotate({3, 3}, 0.7);
             return true;
         }, true, {}},
        {"mirror", [](ZvDbFace& f) {
             f.Mirror({3, 3}, {4, 7});
             return true;
         }, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new face for each case keeps one edit from carrying over into the next.
        ZvDbFace* f = Add3();
        EXPECT_EQ(c.edit(*f), c.accepted);
        EXPECT_EQ(SeenProps(), c.reported);
        // Clears the edit's reports, so the last check of the round covers saving and loading
        // alone.
        Forget();
        // A record holds four corners, and a fourth equal to the third is what marks a
        // three-corner face. If the grip moved corner 2 to {12, 14} and left corner 3 at {10, 10},
        // the face would read back with four corners.
        EXPECT_EQ(f->Corner(3), f->Corner(2));
        // The refused puts carry 99, which must not have reached the hidden fourth corner.
        EXPECT_EQ(f->Corner(3).x == 99.0 || f->Corner(3).y == 99.0, false);
        const EntBytes bytes = EntSave(*f);
        ZvDbFace* back = Target();
        ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
        EXPECT_EQ(back->CornerCount(), 3);
        EXPECT_EQ(back->Corner(2), f->Corner(2));
        EXPECT_EQ(back->EdgeFlags(), f->EdgeFlags());
        EXPECT_EQ(EntSave(*back), bytes);
        EXPECT_TRUE(Seen().empty());
    }
}

TEST_F(FaceTest, TypedEdgesAndTheEdgeByte)
{
    ZvDbFace* f = Add4(1);
    EXPECT_TRUE(f->GetProp(kFacePropEdge1));
    // The typed value tells whether the edge is visible, the opposite of the stored bit; the text
    // below gives the bit itself. With bit 1 set they read false and "1".
    EXPECT_FALSE(apiRegisters().boolean);
    std::u16string text;
    ASSERT_TRUE(f->GetPropText(kFacePropEdge1, text));
    EXPECT_EQ(text, u"1");
    apiRegisters().integer = 255;
    EXPECT_TRUE(f->PutProp(kFacePropEdges, kApiTypeInt));
    // Only the low four bits are kept, so 255 becomes 15.
    EXPECT_EQ(f->EdgeFlags(), 15);
    apiRegisters().boolean = true;
    EXPECT_TRUE(f->PutProp(kFacePropEdge1 + 2, kApiTypeBool));
    // True makes edge 3 visible and so clears its bit: 15 - 4 = 11.
    EXPECT_EQ(f->EdgeFlags(), 11);
    ASSERT_TRUE(f->GetProp(kFacePropEdges));
    EXPECT_EQ(apiRegisters().integer, 11);
    // The edge byte as a whole has a typed form but no text form; the single edges have both.
    EXPECT_FALSE(f->GetPropText(kFacePropEdges, text));
    EXPECT_FALSE(f->GetProp(kFacePropEdges + 1));
}

TEST_F(FaceTest, TheRecordTellsTheCornerCountAndRefusesWhatIsNoNumber)
{
    struct Case {
        const char* what;
        ZvFaceCorner third;
        ZvFaceCorner fourth;
        int32_t count;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"fourth on third", {5, 5, 5}, {5, 5, 5}, 3},
        {"differing only in z", {5, 5, 5}, {5, 5, 6}, 4},
        {"differing in x", {5, 5, 5}, {4, 5, 5}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntRecordWriter w;
        w.CommonHeader(kZvdVersion, 0.0);
        // The class fields start with the edge byte, here hiding edges 2 and 3, and go on with
        // four corners of three doubles each.
        w.U8(6);
        for (const ZvFaceCorner& k : {ZvFaceCorner{0, 0, 0}, ZvFaceCorner{9, 0, 0}, c.third, c.fourth}) {
            w.F64(k.x);
            w.F64(k.y);
            w.F64(k.z);
        }
        ZvDbFace* f = Target();
        ASSERT_TRUE(EntLoad(*f, w.bytes, kZvdVersion));
        EXPECT_EQ(f->CornerCount(), c.count);
        EXPECT_EQ(f->EdgeFlags(), 6);
        // The class fields go back out as they came in.
        const EntBytes saved = EntSave(*f);
        // One edge byte and twelve doubles of eight bytes make 97. Only this tail is compared,
        // since the header was written by the test and not by the face.
        ASSERT_GE(saved.size(), 97u);
        EXPECT_EQ(EntBytes(saved.end() - 97, saved.end()), EntBytes(w.bytes.end() - 97, w.bytes.end()));
        // Each shorter piece of the record, from no bytes at all to one byte short, has to be
        // refused; a new target for each keeps the loads apart.
        for (size_t length = 0; length < w.bytes.size(); ++length)
            EXPECT_FALSE(EntLoad(*Target(), EntBytes(w.bytes.begin(), w.bytes.begin() + static_cast<std::ptrdiff_t>(length)), kZvdVersion));
    }
    EntRecordWriter w;
    w.CommonHeader(kZvdVersion, 0.0);
    w.U8(0);
    // Only the twelfth number, the z of the fourth corner, is NaN, so a reader that stopped
    // checking earlier would accept the record.
    for (int i = 0; i < 12; ++i)
        w.F64(i == 11 ? nan : 1.0);
    EXPECT_FALSE(EntLoad(*Target(), w.bytes, kZvdVersion));
}

// The property puts used to store without a report: they could not be undone and left the drawing
// unmodified, so a host's edit was lost on closing without a question.
TEST_F(FaceTest, PropertyPutsReportOnceAndAreUndoneAndRedone)
{
    struct Case {
        const char* what;
        int32_t propId;
        std::function<bool(ZvDbFace&)> put;
    };
    const std::vector<Case> cases{
        {"typed z of corner 2", kFacePropX0 + 8, [](ZvDbFace& f) {
             apiRegisters().real = -2.5;
             return f.PutProp(kFacePropX0 + 8, kApiTypeReal);
         }},
        {"text x of corner 0", kFacePropX0, [](ZvDbFace& f) { return f.PutPropText(kFacePropX0, u"4"); }},
        {"typed edge 2", kFacePropEdge1 + 1, [](ZvDbFace& f) {
             // False hides edge 2, so the edge flags go from 1 to 3.
             apiRegisters().boolean = false;
             return f.PutProp(kFacePropEdge1 + 1, kApiTypeBool);
         }},
        {"text of edge 3", kFacePropEdge1 + 2, [](ZvDbFace& f) { return f.PutPropText(kFacePropEdge1 + 2, u"1"); }},
        {"edge byte", kFacePropEdges, [](ZvDbFace& f) {
             apiRegisters().integer = 0x1A;
             return f.PutProp(kFacePropEdges, kApiTypeInt);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each put below has to differ from this starting state, since a put of the same value
        // reports nothing: edge 1 is hidden here, and the edge cases change other bits.
        ZvDbFace* f = Add3(1);
        const EntBytes before = EntSave(*f);
        // The put has to fall between BeginGroup and EndGroup, so that one Undo takes it back and
        // one Redo repeats it.
        drw.UndoManager().BeginGroup();
        EXPECT_TRUE(c.put(*f));
        drw.UndoManager().EndGroup();
        EXPECT_EQ(SeenProps(), std::vector<int32_t>{c.propId});
        EXPECT_TRUE(drw.modified);
        EXPECT_EQ(f->Corner(3), f->Corner(2));
        const EntBytes after = EntSave(*f);
        EXPECT_NE(after, before);
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        // Comparing whole saved records covers every stored field at once, including those the put
        // should not have touched.
        EXPECT_EQ(EntSave(*f), before);
        ASSERT_TRUE(drw.UndoManager().Redo(*model));
        EXPECT_EQ(EntSave(*f), after);
        // Redo has to bring the fourth corner along with the third, or the face would gain a
        // corner.
        EXPECT_EQ(f->Corner(3), f->Corner(2));
    }
    // The same value again, or a corner the face lacks, reports nothing.
    ZvDbFace* f = Add3();
    // Corner 0 already has x = 0, so the put succeeds and yet leaves no report.
    EXPECT_TRUE(f->PutPropText(kFacePropX0, u"0"));
    apiRegisters().real = 5;
    EXPECT_FALSE(f->PutProp(kFacePropX0 + 9, kApiTypeReal));
    apiRegisters().real = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(f->PutProp(kFacePropX0 + 1, kApiTypeReal));
    EXPECT_TRUE(Seen().empty());
    EXPECT_FALSE(drw.modified);
}

// A drawing of spirals, arrows and faces: saved, read and saved again to the same bytes; the
// bytes are seeds of the drawing reader's fuzz target.

EntBytes SpiralDrawingToMemory(ZvDbDrawing& d)
{
    // With no buffer the call only returns the size needed; the second call fills the buffer and
    // has to arrive at the same size.
    const uint32_t measured = d.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    EXPECT_EQ(d.MeasureStream(bytes.data(), measured), measured);
    // Cuts the signature off the end, because LoadFromMemory is given the drawing without it.
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

TEST_F(FaceTest, ADrawingOfSpiralsArrowsAndFacesSavesReadsAndSavesTheSameBytes)
{
    // The three spirals differ in direction, closing and resolution, and the arrows below in
    // sharpness and time, so the bytes carry more than default values.
    entAddSpiral(*model, {0, 0}, false, 5, 3, 0, 1);
    entAddSpiral(*model, {20, 5}, true, 3, 2.5, 0.5, 0.4)->SetClosed(false);
    entAddSpiral(*model, {-8, 2}, false, 1, 0, 1.0, 2)->SetResolution(16);
    for (const bool sharp : {false, true}) {
        ZvDbArrow* a = entNewArrow(*model);
        a->SetStartPoint({1, sharp ? 2.0 : 1.0});
        a->SetEndPoint({40, 7});
        a->SetSharpness(sharp);
        a->SetTime(sharp ? 5 : 0);
        a->SetHeadWidth(0.3);
        a->Update();
    }
    Add3(2);
    Add4(9);
    const EntBytes bytes = SpiralDrawingToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    size_t spirals = 0;
    size_t arrows = 0;
    size_t faces = 0;
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity()) {
        // The comparison adds 1 for an entity of that class and 0 otherwise.
        spirals += dynamic_cast<const ZvDbSpiral*>(e) != nullptr;
        arrows += dynamic_cast<const ZvDbArrow*>(e) != nullptr;
        faces += dynamic_cast<const ZvDbFace*>(e) != nullptr;
    }
    EXPECT_EQ(spirals, 3u);
    EXPECT_EQ(arrows, 2u);
    EXPECT_EQ(faces, 2u);
    // Each record reads back as it was written; a drawing read from the file saves the same
    // bytes again (its first save differs: the reader numbers the layers' priorities).
    const ZvDbEntity* source = model->FirstEntity();
    // The walk ends with the shorter of the two lists, so it cannot show a lost entity; the counts
    // above do that for the three classes.
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e && source;
         e = e->NextEntity(), source = source->NextEntity())
        EXPECT_EQ(EntSave(*e), EntSave(*source));
    const EntBytes again = SpiralDrawingToMemory(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    EXPECT_EQ(SpiralDrawingToMemory(third), again);

    // The seed is written only when the variable is set; an ordinary run leaves the file system
    // alone.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const fs::path folder = fs::path(corpus) / "entities";
        fs::create_directories(folder);
        // Binary mode keeps the bytes from being translated on platforms that convert line ends.
        // The seed has no signature, the same form the loads above take.
        std::ofstream(folder / "spirals_arrows_faces.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

} // namespace
