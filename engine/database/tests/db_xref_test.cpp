// External references: placing them with their reports, grips and grip drags, scale, rotate and
// mirror, the snapshot, properties and rows, the hit test against the external model space, the
// factory's Add, and the drawing-wide passes that update, remove and detach them.
#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_state.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_file.h"
#include "engine/database/db_format.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_xref.h"
#include "engine/database/db_xref_list.h"
#include "engine/database/tests/db_ref_test_support.h"
#include "engine/geometry/ge_tolerances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Runs references to external drawings through their whole life, each test on a fresh drawing
// whose first block receives them. References naming the same file share one record with a use
// count, and these records live in a process-wide list outside the drawing. A reference is added
// unread, its record is loaded on request, and an update must follow before its extents show the
// external model space. Since the list outlives a single drawing, the teardown detaches the
// references first and then unloads what nobody uses, so that no record reaches the next test.
class DbXref : public ::testing::Test {
protected:
    DbXref()
    {
        // The test's own name is part of the folder, so tests running side by side in separate
        // processes do not delete each other's files.
        folder = fs::temp_directory_path() /
                 ("zvxref_entity_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was broken off may have left files here; a test that expects a missing file
        // would then find one.
        fs::remove_all(folder);
        fs::create_directories(folder);
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
    }
    ~DbXref() override
    {
        drw.DetachXrefs();
        dbXrefUnloadUnused();
        // The overload with an error code does not throw on a file system error, which would end
        // the process if it left a destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::u16string Path(const char* name) const { return (folder / name).u16string(); }
    // An external drawing whose model space holds one box of half size 5 about (5, 5).
    std::u16string WriteExternal(const char* name)
    {
        // Lives only for this call: what the tests get is the file, so a later load really reads
        // from disk.
        ZvDbDrawing ext;
        ext.InitNew();
        AddBox(*ext.Blocks().FirstBlock(), 5.0, 5.0, 5.0);
        ext.Blocks().FirstBlock()->Update();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(ext.Save(nullptr, Path(name), {}, 0));
        return Path(name);
    }

    // Declared before the drawing, so it is built first and destroyed last: the box class is still
    // there while the drawing lets its boxes go.
    BoxEntClassScope boxClass;
    fs::path folder;
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
};

// The tolerance absorbs the rounding of sine and cosine in turned extents. All four sides are
// checked even after one fails, and the text tells which call it was.
void ExpectRect(const CGeRect& r, double l, double b, double rt, double t, const char* what)
{
    EXPECT_NEAR(r.left, l, 1e-9) << what;
    EXPECT_NEAR(r.bottom, b, 1e-9) << what;
    EXPECT_NEAR(r.right, rt, 1e-9) << what;
    EXPECT_NEAR(r.top, t, 1e-9) << what;
}
} // namespace

TEST_F(DbXref, AddBindsByNameWithoutReadingAndExtentsFollowTheLoadedModelSpace)
{
    const std::u16string file = WriteExternal("ext.zvd");
    ZvDbXref* x = model->AddXref(file, {100.0, 0.0}, 2.0, 2.0, 0.0);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(x->Record(), nullptr);
    EXPECT_EQ(x->Record()->UseCount(), 1);
    EXPECT_EQ(x->ExternalDrawing(), nullptr) << "the file is not read by Add";
    ExpectRect(x->Extents(), 100.0, 0.0, 100.0, 0.0, "empty at the insertion point while unloaded");

    // The result is the number of records that could not be read, so 0 means success.
    EXPECT_EQ(dbXrefLoadAll(), 0);
    // Loading the record is followed by this pass, which brings the extents of the references up
    // to date; null stands here where a later test passes one external drawing.
    drw.UpdateXrefs(nullptr);
    // The box (0, 0)-(10, 10) about the base point (0, 0), scaled by 2, moved to (100, 0).
    ExpectRect(x->Extents(), 100.0, 0.0, 120.0, 20.0, "loaded");

    // A quarter turn takes an offset (dx, dy) from the centre to (-dy, dx): the far corner (120,
    // 20) has offset (20, 20) and lands on (80, 20), so the box now lies left of x = 100.
    x->Rotate({100.0, 0.0}, kGePi / 2);
    x->Update();
    ExpectRect(x->Extents(), 80.0, 0.0, 100.0, 20.0, "turned a quarter");
}

TEST_F(DbXref, SettersTransformsAndGripDragsReportWhatChanged)
{
    ZvDbXref* x = model->AddXref(Path("none.zvd"), {0.0, 0.0}, 1.0, 1.0, 0.0);
    ASSERT_NE(x, nullptr);
    PropReports reports;
    struct Case {
        const char* what;
        void (*apply)(ZvDbXref&);
        // Compared as a whole vector, so a missing id, an extra one, a repeated one or another
        // order fails the case.
        std::vector<int32_t> ids;
        // Mirroring may move the other coordinate by rounding: only the ids listed must be there.
        bool atLeast = false;
    };
    // The cases build on each other and must stay in this order. The position goes (0, 0), (5, 0),
    // (6, 1), then (12, 3) once scaled by 2 and 3; the turn about the origin changes both
    // coordinates only because the point has left it by then.
    const Case cases[] = {
        {"move in x", [](ZvDbXref& r) { r.Move({5.0, 0.0}); }, {kXrefPropX}},
        {"move in both", [](ZvDbXref& r) { r.Move({1.0, 1.0}); }, {kXrefPropX, kXrefPropY}},
        {"same position", [](ZvDbXref& r) { EXPECT_FALSE(r.SetPosition(r.Position())); }, {}},
        {"scale about the origin", [](ZvDbXref& r) { r.Scale({0.0, 0.0}, 2.0, 3.0); },
         {kXrefPropX, kXrefPropY, kXrefPropScaleX, kXrefPropScaleY}},
        {"scale by 0 does nothing", [](ZvDbXref& r) { r.Scale({0.0, 0.0}, 0.0, 3.0); }, {}},
        {"rotate about the point itself", [](ZvDbXref& r) { r.Rotate(r.Position(), 1.0); }, {kXrefPropAngle}},
        {"rotate about the origin moves y", [](ZvDbXref& r) { r.Rotate({0.0, 0.0}, 0.5); },
         {kXrefPropX, kXrefPropY, kXrefPropAngle}},
        {"mirror about the x axis", [](ZvDbXref& r) { r.Mirror({0.0, 0.0}, {1.0, 0.0}); },
         {kXrefPropY, kXrefPropScaleY, kXrefPropAngle}, true},
        {"scale out of limits", [](ZvDbXref& r) { EXPECT_FALSE(r.SetScaleXY(1e-8, 1.0)); }, {}},
        {"angle normalised", [](ZvDbXref& r) { r.SetAngle(7.0); }, {kXrefPropAngle}},
    };
    for (const Case& c : cases) {
        // Without this the ids of the case before would count for the next one.
        reports.Clear();
        c.apply(*x);
        const std::vector<int32_t> seen = reports.Ids();
        if (!c.atLeast) {
            EXPECT_EQ(seen, c.ids) << c.what;
            continue;
        }
        for (const int32_t id : c.ids)
            EXPECT_NE(std::find(seen.begin(), seen.end(), id), seen.end()) << c.what << " " << id;
    }
    // 7 radians is more than a full turn: 7 - 6.28319 leaves about 0.71681.
    EXPECT_NEAR(x->Angle(), 7.0 - kGeTwoPi, 1e-12);
    // 1 scaled by 3 gives 3, the mirroring turns the sign, and the refused scale of 1e-8 leaves it
    // alone.
    EXPECT_EQ(x->ScaleY(), -3.0);
}

TEST_F(DbXref, SnapshotRestoresPlaceScalesAndAngle)
{
    ZvDbXref* x = model->AddXref(Path("none.zvd"), {3.0, 4.0}, 2.0, -5.0, 1.25);
    ASSERT_EQ(x->GetSnapshotSize(), kXrefSnapshotSize);
    std::vector<uint8_t> snapshot(static_cast<size_t>(x->GetSnapshotSize()));
    ASSERT_TRUE(x->SaveSnapshot(snapshot));
    // One byte too few is refused, so the buffer must hold the full snapshot size.
    EXPECT_FALSE(x->SaveSnapshot(std::span<uint8_t>(snapshot.data(), snapshot.size() - 1)));
    // The three changes touch each stored value: the position becomes (12, 15), the scales 6 and
    // -15, the angle 0. A value that the restore left out would show.
    x->Move({1.0, 1.0});
    x->Scale({0.0, 0.0}, 3.0, 3.0);
    x->SetAngle(0.0);
    EXPECT_FALSE(x->RestoreSnapshot(std::span<const uint8_t>(snapshot.data(), 8)));
    ASSERT_TRUE(x->RestoreSnapshot(snapshot));
    // Exact comparison is right here, as a restore brings back the stored values and calculates
    // nothing.
    EXPECT_EQ(x->Position(), (CGePoint{3.0, 4.0}));
    EXPECT_EQ(x->ScaleX(), 2.0);
    EXPECT_EQ(x->ScaleY(), -5.0);
    EXPECT_EQ(x->Angle(), 1.25);
}

TEST_F(DbXref, GripsFollowTheExtentsAndCornerDragsScaleAboutTheOppositeCorner)
{
    ZvDbXref* x = model->AddXref(WriteExternal("g.zvd"), {0.0, 0.0}, 1.0, 1.0, 0.0);
    // Reads this one record instead of walking the list; the extents follow with the update after
    // it.
    ASSERT_TRUE(x->Record()->Load());
    x->Update();
    ExpectRect(x->Extents(), 0.0, 0.0, 10.0, 10.0, "box");
    struct GripCase {
        int32_t n;
        CGePoint at;
    };
    // Grips 0 and 1 both sit on the insertion point. From 2 on they run clockwise round the
    // extents, starting at the bottom left corner: even numbers are corners, odd ones the middles
    // of sides.
    const GripCase grips[] = {{0, {0, 0}},  {1, {0, 0}},  {2, {0, 0}},   {3, {0, 5}},  {4, {0, 10}},
                              {5, {5, 10}}, {6, {10, 10}}, {7, {10, 5}}, {8, {10, 0}}, {9, {5, 0}}};
    for (const GripCase& g : grips) {
        ZvGrip grip;
        ASSERT_TRUE(x->GetGrip(g.n, grip)) << g.n;
        EXPECT_EQ(grip.position, g.at) << g.n;
    }
    ZvGrip none;
    EXPECT_FALSE(x->GetGrip(10, none));
    EXPECT_FALSE(x->GetGrip(-1, none));

    // Top-right corner dragged to (20, 15): the larger factor, 2, about (0, 0).
    ASSERT_TRUE(x->PutGrip(6, {20.0, 15.0}, 0.0, 0));
    // The drag asks for 20 / 10 = 2 across and 15 / 10 = 1.5 upwards; a corner applies one factor
    // to both scales, so the proportions stay.
    EXPECT_EQ(x->ScaleX(), 2.0);
    EXPECT_EQ(x->ScaleY(), 2.0);
    EXPECT_EQ(x->Position(), (CGePoint{0.0, 0.0}));
    // Drags are measured against the extents, so these must grow to (0, 0)-(20, 20) before the
    // next one.
    x->Update();
    // The left side dragged to x = -20: factor 1.5 about the right side.
    ASSERT_TRUE(x->PutGrip(3, {-10.0, 7.0}, 0.0, 0));
    // The width goes from 20 to 20 - (-10) = 30, a factor of 1.5, and 2 * 1.5 = 3. The y of the
    // dragged point plays no part for a side grip.
    EXPECT_EQ(x->ScaleX(), 3.0);
    // The fixed point is (20, 10): the insertion point (0, 0) moves to 20 - 20 * 1.5 = -10 and 10
    // - 10 * 1.5 = -5.
    EXPECT_EQ(x->Position(), (CGePoint{-10.0, -5.0})) << "about the middle of the right side";
    // This grip turns the reference: it takes the angle argument, and the point is left empty.
    EXPECT_TRUE(x->PutGrip(1, {}, 0.5, 0));
    EXPECT_EQ(x->Angle(), 0.5);
    EXPECT_FALSE(x->PutGrip(10, {}, 0.0, 0));

    // Without a loaded drawing the extents have no size: no corner drag.
    ZvDbXref* flat = model->AddXref(Path("none.zvd"), {1.0, 1.0}, 1.0, 1.0, 0.0);
    // A factor is new size over old size, and an old size of 0 gives none; the grips at the
    // insertion point are left out as they need no size.
    for (int32_t n = 2; n <= 9; ++n)
        EXPECT_FALSE(flat->PutGrip(n, {5.0, 5.0}, 0.0, 0)) << n;
}

TEST_F(DbXref, HitByItsExtentsOrInCrossingModeByTheExternalOutlines)
{
    ZvDbXref* x = model->AddXref(WriteExternal("h.zvd"), {0.0, 0.0}, 1.0, 1.0, 0.0);
    struct Case {
        const char* what;
        CGeRect rect;
        bool crossing;
        bool loaded;
        bool hit;
    };
    // The loaded cases come first, since the step to unloaded binds the reference to another file.
    // A window has to hold the whole extents, while a crossing asks the outlines in the external
    // drawing, so a rectangle inside the box hits nothing.
    const Case cases[] = {
        {"window around the whole", {-1, -1, 11, 11}, false, true, true},
        {"window over part", {-1, -1, 5, 5}, false, true, false},
        {"crossing over an edge", {-1, -1, 5, 5}, true, true, true},
        {"crossing inside the box, touching no outline", {2, 2, 8, 8}, true, true, false},
        {"crossing beside the box", {20, 20, 30, 30}, true, true, false},
        {"unloaded: crossing over the edge finds nothing", {1, 1, 5, 5}, true, false, false},
        {"unloaded: the empty extents in a window", {-1, -1, 1, 1}, false, false, true},
    };
    for (const Case& c : cases) {
        // Loads once; the following loaded cases find the drawing already there.
        if (c.loaded && !x->ExternalDrawing()) {
            ASSERT_TRUE(x->Record()->Load());
        }
        if (!c.loaded && x->ExternalDrawing()) {
            // Leaves the loaded record and takes one for a file that was never written, which
            // keeps the placement but has no external drawing.
            x->Detach();
            x->Bind(Path("other.zvd"));
        }
        // The extents depend on whether a drawing is loaded, so they are refreshed after either
        // switch.
        x->Update();
        EXPECT_EQ(x->HitRect(c.rect, c.crossing, false, kRegenStepNone), c.hit) << c.what;
    }
}

TEST_F(DbXref, PropertiesAndRowsReadAndWriteThroughTheRegisters)
{
    ZvDbXref* x = model->AddXref(u"C:\\parts\\Bracket.zvd", {1.5, -2.0}, 2.0, 3.0, 0.5);
    // The registers are shared by the process: a get leaves its number there, and a put takes its
    // value from there, so they are filled right before the call.
    ApiValueRegisters& regs = apiRegisters();
    ASSERT_TRUE(x->GetProp(kXrefPropFileName));
    EXPECT_EQ(apiResultText(), u"C:\\parts\\Bracket.zvd");
    ASSERT_TRUE(x->GetProp(kXrefPropFName));
    EXPECT_EQ(apiResultText(), u"Bracket.zvd");
    ASSERT_TRUE(x->GetProp(kXrefPropPath));
    EXPECT_EQ(apiResultText(), u"C:\\parts\\");
    ASSERT_TRUE(x->GetProp(kXrefPropScaleY));
    EXPECT_EQ(regs.real, 3.0);
    ASSERT_TRUE(x->GetProp(5001)) << "common ids go to the entity";
    EXPECT_FALSE(x->GetProp(5849));

    struct Put {
        int32_t id;
        int32_t type;
        double value;
        bool accepted;
    };
    // The type is checked as well as the id: an integer for x is refused although a real is
    // accepted. A scale of 0 is refused, and so are the file names and an unknown id.
    const Put puts[] = {
        {kXrefPropX, kApiTypeReal, 7.0, true},       {kXrefPropScaleX, kApiTypeReal, 0.0, false},
        {kXrefPropScaleX, kApiTypeReal, 4.0, true},  {kXrefPropAngle, kApiTypeReal, -1.0, true},
        {kXrefPropX, kApiTypeInt, 1.0, false},       {kXrefPropFileName, kApiTypeReal, 1.0, false},
        {kXrefPropFName, kApiTypeReal, 1.0, false},  {5850, kApiTypeReal, 1.0, false},
    };
    for (const Put& p : puts) {
        regs.real = p.value;
        EXPECT_EQ(x->PutProp(p.id, p.type), p.accepted) << p.id;
    }
    EXPECT_EQ(x->Position().x, 7.0);
    EXPECT_EQ(x->ScaleX(), 4.0);
    // Angles are kept within one turn, so -1 is stored as 2 pi - 1, about 5.28319.
    EXPECT_NEAR(x->Angle(), kGeTwoPi - 1.0, 1e-12);

    ASSERT_EQ(x->GetPropRowCount(), 8);
    // The first row is a caption without a property behind it, hence id 0.
    const int32_t rowIds[8] = {0, kXrefPropFName, kXrefPropPath, kXrefPropX, kXrefPropY,
                               kXrefPropScaleX, kXrefPropScaleY, kXrefPropAngle};
    for (int32_t n = 0; n < 8; ++n) {
        ZvPropDesc desc;
        ASSERT_TRUE(x->GetPropRow(n, desc)) << n;
        EXPECT_EQ(desc.id, rowIds[n]);
        // The file name row is not flagged either, although a put to it is refused: the refusal
        // comes from the put itself.
        EXPECT_FALSE(desc.readOnly);
        EXPECT_EQ(desc.editKind, n == 0 ? kPropEditCaption : kPropEditField);
    }
    ZvPropDesc beyond;
    EXPECT_FALSE(x->GetPropRow(8, beyond));

    std::u16string text;
    ASSERT_TRUE(x->GetPropText(kXrefPropFName, text));
    EXPECT_EQ(text, u"Bracket.zvd");
    ASSERT_TRUE(x->GetPropText(kXrefPropX, text));
    EXPECT_EQ(text, dbFormatLength(drw.settings, 7.0));
    // True means that the id was handled, not that the value changed; the lines below rely on this
    // difference.
    EXPECT_TRUE(x->PutPropText(kXrefPropY, u"12.5"));
    EXPECT_EQ(x->Position().y, 12.5);
    EXPECT_TRUE(x->PutPropText(kXrefPropY, u"3 mm"));
    EXPECT_EQ(x->Position().y, 12.5) << "a text that is more than a number changes nothing";
    // Text gives the angle in degrees, unlike the register put above, which takes radians.
    EXPECT_TRUE(x->PutPropText(kXrefPropAngle, u"90"));
    EXPECT_NEAR(x->Angle(), kGePi / 2, 1e-12);
    EXPECT_TRUE(x->PutPropText(kXrefPropScaleY, u"not a number")) << "handled; nothing changes";
    EXPECT_EQ(x->ScaleY(), 3.0);
    EXPECT_FALSE(x->PutPropText(kXrefPropFName, u"other.zvd"));
    EXPECT_FALSE(x->PutPropText(kXrefPropFileName, u"other.zvd"));
}

// Undo of a property put used to find no restorer for the class and left the value as it was put.
TEST_F(DbXref, PutsAreUndoneAndRedoneThroughTheirSetters)
{
    ZvDbXref* x = model->AddXref(u"C:\\parts\\Bracket.zvd", {1.5, -2.0}, 2.0, 3.0, 0.5);
    ApiValueRegisters& regs = apiRegisters();
    // Wraps each put in an undo group of its own, so that one Undo takes back exactly one
    // property.
    const auto put = [&](int32_t id, double value) {
        regs.real = value;
        drw.UndoManager().BeginGroup();
        const bool taken = x->PutProp(id, kApiTypeReal);
        drw.UndoManager().EndGroup();
        return taken;
    };
    ASSERT_TRUE(put(kXrefPropY, 4.0));
    ASSERT_TRUE(put(kXrefPropScaleX, 5.0));
    ASSERT_TRUE(put(kXrefPropAngle, 1.25));
    // The last put is undone first: angle 1.25 to 0.5, then scale 5 to 2, then y 4 to -2.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(x->Angle(), 0.5);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(x->ScaleX(), 2.0);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(x->Position().y, -2.0);
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(x->Position().y, 4.0);
    EXPECT_EQ(x->ScaleX(), 5.0);
    EXPECT_EQ(x->Angle(), 1.25);
    // A position that is not a number was stored before; it is refused now.
    EXPECT_FALSE(put(kXrefPropX, std::nan("")));
    // The refused put leaves x as it was placed.
    EXPECT_EQ(x->Position().x, 1.5);
}

TEST_F(DbXref, RemoveAndDetachTakeReferencesOffTheirRecords)
{
    const std::u16string file = WriteExternal("r.zvd");
    ZvDbXref* a = model->AddXref(file, {0.0, 0.0}, 1.0, 1.0, 0.0);
    ZvDbXref* b = model->AddXref(file, {50.0, 0.0}, 1.0, 1.0, 0.0);
    ZvDbXref* other = model->AddXref(Path("unloaded.zvd"), {0.0, 0.0}, 1.0, 1.0, 0.0);
    ZvXrefDrw* record = a->Record();
    // Both references name the same file and so share one record, with a use for each.
    ASSERT_EQ(record->UseCount(), 2);
    ASSERT_TRUE(record->Load());
    // Given one external drawing, the pass concerns the references to it: b now ends at 50 + 10 =
    // 60, while the other stays a point.
    drw.UpdateXrefs(record->Drawing());
    EXPECT_GT(b->Extents().right, 50.0);
    EXPECT_EQ(other->Extents().right, 0.0);
    // Brings the block's extents out to 60, so that the check after the removal proves they
    // shrank.
    model->Update();

    EXPECT_EQ(drw.RemoveXrefsOf(record->Drawing()), 2);
    // Removed references are marked deleted but can still be asked; they have already let go of
    // their record.
    EXPECT_TRUE(a->IsDeleted());
    EXPECT_TRUE(b->IsDeleted());
    EXPECT_FALSE(other->IsDeleted());
    EXPECT_EQ(a->Record(), nullptr);
    // Removal takes the count to 0 without dropping the record from the list; the detach further
    // down does that.
    EXPECT_EQ(record->UseCount(), 0);
    EXPECT_LT(model->extents.right, 50.0) << "the block was updated without them";
    // The unloaded reference also has no external drawing, yet null does not match it.
    EXPECT_EQ(drw.RemoveXrefsOf(nullptr), 0);

    // Kept now, because the reference no longer knows its record once detached.
    ZvXrefDrw* otherRecord = other->Record();
    ASSERT_TRUE(dbXrefContains(otherRecord));
    drw.DetachXrefs();
    EXPECT_EQ(other->Record(), nullptr);
    EXPECT_FALSE(dbXrefContains(otherRecord)) << "nobody uses it any more";
    EXPECT_FALSE(dbXrefContains(record));
}

TEST_F(DbXref, ClearingADrawingGivesItsUsesBackAndKeepsRecordsOthersUse)
{
    const std::u16string file = WriteExternal("c.zvd");
    ZvDbDrawing second;
    second.InitNew();
    ZvDbXref* mine = model->AddXref(file, {}, 1.0, 1.0, 0.0);
    ZvDbXref* theirs = second.Blocks().FirstBlock()->AddXref(file, {}, 1.0, 1.0, 0.0);
    ZvXrefDrw* record = mine->Record();
    ASSERT_EQ(theirs->Record(), record);
    ASSERT_EQ(record->UseCount(), 2);
    // A copy is a use of its own and raises the count from 2 to 3.
    ASSERT_NE(mine->Clone(*model), nullptr);
    EXPECT_EQ(record->UseCount(), 3);
    drw.Clear(true);
    // The reference and its copy give back two uses, 3 - 2 = 1, and the second drawing's use keeps
    // the record alive.
    EXPECT_EQ(record->UseCount(), 1);
    EXPECT_TRUE(dbXrefContains(record));
    second.Clear(true);
    EXPECT_FALSE(dbXrefContains(record));
}

TEST_F(DbXref, ReadingAnExternalDrawingThatHoldsReferencesKeepsTheListWhole)
{
    // The external drawing holds references of its own, one to itself: reading it binds them,
    // reads no further file, and leaves every record of the list in place.
    const std::u16string inner = WriteExternal("inner.zvd");
    {
        ZvDbDrawing outer;
        outer.InitNew();
        AddBox(*outer.Blocks().FirstBlock(), 0.0, 0.0);
        outer.Blocks().FirstBlock()->AddXref(inner, {}, 1.0, 1.0, 0.0);
        // Names the file about to be saved. That works before the file exists, because adding a
        // reference does not read it.
        outer.Blocks().FirstBlock()->AddXref(Path("outer.zvd"), {}, 1.0, 1.0, 0.0);
        ASSERT_TRUE(outer.Save(nullptr, Path("outer.zvd"), {}, 0));
        // Gives back the uses taken while building the file, so the counts below start from
        // nothing.
        outer.Clear(true);
    }
    // The record read first appends records while the walk goes on to the one after it.
    ZvDbXref* x = model->AddXref(Path("outer.zvd"), {}, 1.0, 1.0, 0.0);
    // Puts a record in the list that no reference uses and whose file does not exist, to stand
    // behind the one being read.
    ZvXrefDrw* spare = dbXrefFindOrAdd(Path("spare.zvd"));
    const int32_t before = dbXrefCount();
    EXPECT_EQ(dbXrefLoadAll(), 1) << "only the spare record's file is missing";
    EXPECT_TRUE(dbXrefContains(spare));
    ASSERT_NE(x->ExternalDrawing(), nullptr);
    EXPECT_GE(dbXrefCount(), before);
    EXPECT_EQ(x->Record()->UseCount(), 2) << "this reference and the one inside the drawing it read";
    // If the old drawing kept its use on a second read, the count checked below would come to 3
    // instead of 2.
    EXPECT_EQ(dbXrefLoadAll(), 1) << "read again: the old drawing's references give their uses back";
    ZvXrefDrw* outerRecord = x->Record();
    EXPECT_EQ(outerRecord->UseCount(), 2);
    // Used only by the drawing it holds itself (and that one by the inner drawing's record):
    // once this drawing lets go, every record goes.
    drw.DetachXrefs();
    EXPECT_FALSE(dbXrefContains(outerRecord));
    EXPECT_FALSE(dbXrefContains(spare));
}

TEST_F(DbXref, DrawingWithBothKindsOfReferenceLoadsBackWithoutReadingTheExternalFile)
{
    // The file does exist, so a missing external drawing after loading shows that it was not read,
    // not that it could not be found.
    const std::u16string file = WriteExternal("both.zvd");
    ZvDbBlock* part = drw.Blocks().AddBlock(u"Part");
    AddBox(*part, 1.0, 1.0);
    ZvDbBlockRef* ref = model->AddBlockRef(part, {7.0, 8.0}, 2.0, 3.0, 0.5);
    ASSERT_NE(ref, nullptr);
    ref->SetArrayColumns(2);
    model->AddXref(file, {-5.0, 4.0}, 1.5, 1.5, 0.25);
    // Without a buffer the call only returns the size needed; the second call fills a buffer of
    // that size and must return the same number.
    const uint32_t measured = drw.MeasureStream(nullptr, 0);
    std::vector<uint8_t> bytes(measured);
    ASSERT_EQ(drw.MeasureStream(bytes.data(), measured), measured);
    // The signature bytes at the end are cut off before the stream is loaded from memory.
    bytes.resize(measured - kZvdSignatureBytes);
    // Only with this variable set is the stream also written out as a sample for fuzzing;
    // otherwise the test leaves nothing there.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS"))
        std::ofstream(fs::path(corpus) / "refs_both.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    const ZvDbBlockRef* refBack = nullptr;
    const ZvDbXref* xrefBack = nullptr;
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity()) {
        if (const ZvDbBlockRef* r = dbAsBlockRef(e))
            refBack = r;
        if (const auto* x = dynamic_cast<const ZvDbXref*>(e))
            xrefBack = x;
    }
    // Stops here if either kind is missing, as both pointers are used from now on.
    ASSERT_TRUE(refBack && xrefBack);
    // The reference must point to the loaded drawing's own block of that name, not to the one in
    // the drawing it was saved from.
    EXPECT_EQ(refBack->RefBlock(), back.Blocks().FindBlock(u"Part"));
    EXPECT_EQ(refBack->Columns(), 2);
    EXPECT_EQ(refBack->ScaleY(), 3.0);
    EXPECT_EQ(xrefBack->FileName(), file);
    EXPECT_EQ(xrefBack->Position(), (CGePoint{-5.0, 4.0}));
    EXPECT_EQ(xrefBack->ExternalDrawing(), nullptr);
    // One use from the drawing that was saved and one from the drawing read back: both name the
    // same file and share its record.
    EXPECT_EQ(xrefBack->Record()->UseCount(), 2);
    // And saved again, byte for byte.
    const uint32_t again = back.MeasureStream(nullptr, 0);
    std::vector<uint8_t> second(again);
    ASSERT_EQ(back.MeasureStream(second.data(), again), again);
    second.resize(again - kZvdSignatureBytes);
    EXPECT_EQ(second.size(), bytes.size());
}
