// The entity base: defaults, setters and their reports, extended data, state tests, cloning
// within and across drawings, and the entity's handle.
#include "db_entity_test_support.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Exercises the entity base directly, without the property ids. The fixture brings a drawing with
// a model block and known records (layer0, cut, dashed, solid, none), and Add puts an entity into
// that block. Setters return whether they changed something and report the change to the drawing
// through the block, which is why many tests reset or check drw.modified around a call. Tests that
// need an entity without a drawing build a TestEnt on a null block.
class DbEntity : public ::testing::Test, public EntityDrawing {};

TEST_F(DbEntity, NewEntityHasTheBaseDefaults)
{
    // Built straight from the constructor and not by Add, so these are the bare defaults. The
    // layer is still null here, while an added entity is on layer0.
    TestEnt ent(model);
    EXPECT_EQ(ent.family, kDbEntityFamily);
    EXPECT_EQ(ent.TypeCode(), kTestEntType);
    EXPECT_EQ(ent.Block(), model);
    EXPECT_EQ(ent.GetDrawing(), &drw);
    EXPECT_EQ(ent.Layer(), nullptr);
    EXPECT_EQ(ent.LtScale(), 1.0);
    EXPECT_EQ(ent.Lineweight(), -1);
    EXPECT_EQ(ent.Color(), kDbColorByLayer);
    EXPECT_EQ(ent.FillColor(), kDbColorByBlock);
    EXPECT_EQ(ent.FillAlpha(), 255);
    EXPECT_EQ(ent.CurveResolution(), -1);
    EXPECT_EQ(ent.flags, 0u);
    EXPECT_EQ(ent.XData(), nullptr);
    // The flag comes from the type code given to the constructor, so the three text types have it
    // from the start.
    for (const uint16_t textType : {kEntTypeText, kEntTypeMText, kEntTypeArcText}) {
        EXPECT_EQ(TestEnt(model, textType).flags, kEntFlagText);
    }

    // Without a block there is no drawing to report to, and the entity counts as quiet.
    TestEnt alone(nullptr);
    EXPECT_EQ(alone.GetDrawing(), nullptr);
    EXPECT_TRUE(alone.IsQuiet());
}

TEST_F(DbEntity, RedirectBlockTakesNewEntities)
{
    ZvDbBlock* inner = drw.Blocks().AddBlock(u"inner");
    // While this global is set, a new entity goes into the redirect block and the block passed to
    // its constructor is ignored.
    dbState().redirectBlock = inner;
    TestEnt ent(model);
    // Reset at once, because the global outlives the test and would catch the entities of later
    // ones.
    dbState().redirectBlock = nullptr;
    EXPECT_EQ(ent.Block(), inner);
}

TEST_F(DbEntity, CurrentSettingsOfTheDrawingStampANewEntity)
{
    drw.Layers().SetCurrent(cut);
    drw.Linetypes().SetCurrent(dashed);
    drw.Fillings().SetCurrent(solid);
    drw.SetLtScale(4.0);
    drw.SetLineweight(30);
    // The second argument tells an index from a colour value: 3 is stored as 0x80000003, while the
    // fill colour below is stored unchanged.
    drw.SetColor(3, true);
    drw.SetFillColor(0x00AABBCC, false);
    auto open = std::make_unique<TestEnt>(model);
    auto closed = std::make_unique<TestEnt>(model);
    // Must be set before TakeCurrentSettings, which looks at the flag to decide whether the entity
    // has an area to fill.
    closed->flags |= kEntFlagClosed;
    open->TakeCurrentSettings();
    closed->TakeCurrentSettings();
    for (const TestEnt* ent : {open.get(), closed.get()}) {
        EXPECT_EQ(ent->Layer(), cut);
        EXPECT_EQ(ent->Linetype(), dashed);
        EXPECT_EQ(ent->LtScale(), 4.0);
        EXPECT_EQ(ent->Lineweight(), 30);
        EXPECT_EQ(ent->Color(), 0x80000003u);
        EXPECT_EQ(ent->FillColor(), 0x00AABBCCu);
    }
    // Only an entity with an area takes the current filling; the others get none.
    EXPECT_EQ(open->Filling(), none);
    EXPECT_EQ(closed->Filling(), solid);
}

// The common puts that used to store without a report: each now marks the drawing modified,
// and a quiet block keeps them silent.
TEST_F(DbEntity, EverySetterReportsThroughTheDrawing)
{
    // One setter call per case. The lambdas capture nothing, so they fit a plain function pointer,
    // and they get the drawing as an argument to reach its records.
    struct Case {
        const char* what;
        bool (*set)(TestEnt&, EntityDrawing&);
    };
    const Case cases[] = {
        {"layer", [](TestEnt& e, EntityDrawing& d) { return e.SetLayer(d.cut); }},
        {"layer by name",
         [](TestEnt& e, EntityDrawing&) {
             apiSetResultText(u"cut");
             return e.SetLayerByName();
         }},
        {"layer by serial", [](TestEnt& e, EntityDrawing& d) { return e.SetLayerBySerial(d.cut->Serial()); }},
        {"linetype", [](TestEnt& e, EntityDrawing& d) { return e.SetLinetype(d.dashed); }},
        {"linetype by name",
         [](TestEnt& e, EntityDrawing&) {
             apiSetResultText(u"DASHED");
             return e.SetLinetypeByName();
         }},
        {"linetype scale", [](TestEnt& e, EntityDrawing&) { return e.SetLtScale(3.0); }},
        {"lineweight", [](TestEnt& e, EntityDrawing&) { return e.SetLineweight(500); }},
        {"lineweight from real",
         [](TestEnt& e, EntityDrawing&) {
             // The real register is in millimetres, so 0.35 is stored as 350. The register is
             // loaded inside the lambda, so the repeated call below puts the same value again.
             apiState().apiValueRegisters.real = 0.35;
             return e.SetLineweightFromReal();
         }},
        {"key", [](TestEnt& e, EntityDrawing&) { return e.SetKey(12); }},
        {"elevation", [](TestEnt& e, EntityDrawing&) { return e.SetElevation(2.5); }},
        {"colour", [](TestEnt& e, EntityDrawing&) { return e.SetColor(0x123456); }},
        {"fill colour", [](TestEnt& e, EntityDrawing&) { return e.SetFillColor(0x123456); }},
        {"fill alpha", [](TestEnt& e, EntityDrawing&) { return e.SetFillAlpha(100); }},
        {"filling", [](TestEnt& e, EntityDrawing&) { return e.SetSolidFill(); }},
        {"deleted", [](TestEnt& e, EntityDrawing&) { return e.SetDeleted(true); }},
        {"immortal", [](TestEnt& e, EntityDrawing&) { return e.SetImmortal(true); }},
    };
    for (const Case& c : cases) {
        for (const bool quiet : {false, true}) {
            model->quiet = quiet;
            // A new entity for each pass, so that the first call is a real change both times.
            TestEnt* ent = Add();
            // The result is true in a quiet block as well. Quiet holds back the report, not the
            // change.
            EXPECT_TRUE(c.set(*ent, *this)) << c.what;
            EXPECT_EQ(drw.modified, !quiet) << c.what << (quiet ? " quiet" : "");
            // The same value again is no change.
            drw.modified = false;
            EXPECT_FALSE(c.set(*ent, *this)) << c.what;
            EXPECT_FALSE(drw.modified) << c.what;
        }
    }
    model->quiet = false;
}

TEST_F(DbEntity, SettersRefuseRecordsOfAnotherDrawing)
{
    // Has records of the same names, so a check by name alone would let them through.
    EntityDrawing other;
    TestEnt* ent = Add();
    EXPECT_FALSE(ent->SetLayer(other.cut));
    EXPECT_FALSE(ent->SetLinetype(other.dashed));
    EXPECT_FALSE(ent->SetFilling(other.solid));
    EXPECT_FALSE(ent->SetLayer(nullptr));
    EXPECT_EQ(ent->Layer(), layer0);
    EXPECT_EQ(ent->Linetype(), continuous);
    EXPECT_EQ(ent->Filling(), none);
    EXPECT_FALSE(drw.modified);

    // With no drawing of its own, the entity has none that a record could belong to, so even a
    // live layer is refused.
    TestEnt alone(nullptr);
    EXPECT_FALSE(alone.SetLayer(cut));
}

TEST_F(DbEntity, ImmortalEntityCannotBeDeleted)
{
    TestEnt* ent = Add();
    ASSERT_TRUE(ent->SetImmortal(true));
    // SetImmortal has just reported its own change. The flag is cleared so that the check below
    // sees the delete alone.
    drw.modified = false;
    EXPECT_FALSE(ent->SetDeleted(true));
    EXPECT_FALSE(ent->IsDeleted());
    EXPECT_FALSE(drw.modified);
}

TEST_F(DbEntity, ImmortalOnADeletedEntityUndeletesIt)
{
    TestEnt* ent = Add();
    ASSERT_TRUE(ent->SetDeleted(true));
    // Immortal and deleted exclude each other, and the later immortal wins by bringing the entity
    // back.
    EXPECT_TRUE(ent->SetImmortal(true));
    EXPECT_FALSE(ent->IsDeleted());
    EXPECT_TRUE(ent->IsImmortal());
    // Deleting works again only after the immortal flag is gone.
    EXPECT_TRUE(ent->SetImmortal(false));
    EXPECT_TRUE(ent->SetDeleted(true));
}

TEST_F(DbEntity, FillAlphaOutsideItsRangeBecomesOpaque)
{
    TestEnt* ent = Add();
    // The range is 1 to 255, so 0 counts as outside and gives an opaque fill, not an invisible
    // one.
    for (const int32_t v : {0, -5, 300}) {
        // Starts from 10, so that the fall back to 255 is a change and the setter returns true.
        ASSERT_TRUE(ent->SetFillAlpha(10));
        EXPECT_TRUE(ent->SetFillAlpha(v)) << v;
        EXPECT_EQ(ent->FillAlpha(), 255) << v;
    }
    drw.modified = false;
    EXPECT_FALSE(ent->SetFillAlpha(255));
    EXPECT_FALSE(drw.modified);
    // The block's switch is on here although the entity is opaque again.
    EXPECT_TRUE(model->alphaSwitch);
}

TEST_F(DbEntity, HatchColourAndFillColourFollowEachOther)
{
    // In a hatch the two colours are kept equal, whichever of them is set.
    TestEnt* hatch = Add(kEntTypeHatch);
    hatch->SetColor(0x0000FF);
    EXPECT_EQ(hatch->FillColor(), 0x0000FFu);
    hatch->SetFillColor(0x00FF00);
    EXPECT_EQ(hatch->Color(), 0x00FF00u);

    TestEnt* other = Add();
    // Other types keep them apart, so the fill colour is noted before the colour changes.
    const uint32_t fill = other->FillColor();
    other->SetColor(0x0000FF);
    EXPECT_EQ(other->FillColor(), fill);
}

TEST_F(DbEntity, WipeoutSwitchesTheFillColour)
{
    TestEnt* ent = Add();
    EXPECT_TRUE(ent->SetWipeout(true));
    EXPECT_EQ(ent->FillColor(), kEntWipeoutFill);
    EXPECT_TRUE(ent->SetWipeout(false));
    EXPECT_EQ(ent->FillColor(), kEntWipeoutOffFill);
    // Switching off twice is no change.
    EXPECT_FALSE(ent->SetWipeout(false));
}

TEST_F(DbEntity, FillingsByNameSerialAndKind)
{
    TestEnt* ent = Add();
    EXPECT_TRUE(ent->SetSolidFill());
    EXPECT_EQ(ent->Filling(), solid);
    EXPECT_TRUE(ent->SetNoFill());
    EXPECT_EQ(ent->Filling(), none);
    apiSetResultText(u"SOLID");
    EXPECT_TRUE(ent->SetFillingByName());
    EXPECT_EQ(ent->Filling(), solid);
    apiSetResultText(u"");
    EXPECT_TRUE(ent->SetFillingByName());
    EXPECT_EQ(ent->Filling(), none);
    // An unknown name is refused. No filling is made for it, and the entity keeps the one it has.
    apiSetResultText(u"no such filling");
    EXPECT_FALSE(ent->SetFillingByName());
    EXPECT_TRUE(ent->SetFillingBySerial(solid->Serial()));
    EXPECT_FALSE(ent->SetFillingBySerial(-1));
}

TEST_F(DbEntity, LineweightFromRealTakesCodesAndMillimetres)
{
    struct Case {
        double real;
        bool taken;
        int32_t value;
    };
    // Reals from 0 to 32.5 are millimetres and become thousandths, so 0.2504 gives 250 and 32.6 is
    // too large. Negative reals must lie close to one of the codes: -2.005 is taken as -2, but
    // -1.02 is too far from -1 and -0.5 is near none.
    for (const Case c : {Case{32.5, true, 32500}, Case{-2.005, true, -2}, Case{-3.0, true, -3}, Case{0.0, true, 0},
                         Case{0.2504, true, 250}, Case{32.6, false, 0}, Case{-0.5, false, 0}, Case{-1.02, false, 0},
                         Case{std::nan(""), false, 0}}) {
        int32_t value = 0;
        EXPECT_EQ(ZvDbEntity::LineweightFromReal(c.real, value), c.taken) << c.real;
        // A refused real gives no value worth checking, so callers must look at the result first.
        if (c.taken) {
            EXPECT_EQ(value, c.value) << c.real;
        }
    }
}

TEST_F(DbEntity, LtScaleAndElevationRefuseWhatTheyCannotHold)
{
    TestEnt* ent = Add();
    // Just outside the limits 0.001 and 1000, which are themselves allowed. NaN needs care because
    // each ordered comparison with it is false, so a test for too small or too large would let it
    // pass.
    for (const double x : {0.0009, 1000.5, std::nan("")}) {
        EXPECT_FALSE(ent->SetLtScale(x)) << x;
    }
    EXPECT_TRUE(ent->SetLtScale(0.001));
    EXPECT_TRUE(ent->SetLtScale(1000.0));
    EXPECT_FALSE(ent->SetElevation(std::nan("")));
    EXPECT_FALSE(ent->SetElevation(INFINITY));
    EXPECT_EQ(ent->Elevation(), 0.0);
}

// Extended data.

TEST_F(DbEntity, ExtendedDataSizesAndKinds)
{
    TestEnt* ent = Add();
    for (const int32_t bad : {0, -1, kXDataMaxBytes + 1}) {
        // A good block is allocated first to show that a refused size still frees the old data and
        // clears the flag. A caller cannot count on keeping its data when the call fails.
        ASSERT_TRUE(ent->AllocXData(4, 1, 0));
        EXPECT_FALSE(ent->AllocXData(bad, 1, 0)) << bad;
        EXPECT_EQ(ent->XData(), nullptr);
        EXPECT_EQ(ent->flags & kEntFlagXData, 0u);
    }
    ASSERT_TRUE(ent->AllocXData(1, 20000, 3));
    EXPECT_EQ(ent->XData()->Size(), 1);
    EXPECT_EQ(ent->XData()->Kind(), 20000);
    EXPECT_EQ(ent->XData()->SubKind(), 3);
    EXPECT_NE(ent->flags & kEntFlagXData, 0u);
    // Short data still holds an eight-byte header that readers may look at.
    for (int i = 0; i < kXDataReservedBytes; ++i) {
        EXPECT_EQ(ent->XData()->Data()[i], 0);
    }

    const uint8_t bytes[] = {0xAB};
    // No length is passed; the block's size, here 1, says how many bytes are read from the
    // pointer. A null pointer is refused, and so is an entity without a block, as other shows
    // below.
    EXPECT_TRUE(ent->SetXDataBytes(bytes));
    EXPECT_EQ(ent->XData()->Bytes()[0], 0xAB);
    EXPECT_FALSE(ent->SetXDataBytes(nullptr));

    TestEnt* other = Add();
    EXPECT_FALSE(other->SetXDataBytes(bytes));
    other->CopyXDataFrom(*ent->XData());
    EXPECT_EQ(other->XData()->Kind(), 20000);
    EXPECT_EQ(other->XData()->Bytes()[0], 0xAB);
    // The copy has a buffer of its own, so either entity can free or change its data without the
    // other.
    EXPECT_NE(other->XData()->Data(), ent->XData()->Data());
}

TEST_F(DbEntity, ExtendedDataTextNeedsRoomForItsTerminator)
{
    TestEnt* ent = Add();
    apiSetResultText(u"abc");
    ASSERT_TRUE(ent->SetXDataString());
    EXPECT_TRUE(ent->HasXDataString());
    EXPECT_EQ(ent->XData()->Kind(), kXDataKindText);
    // Three characters and the terminator make four units of two bytes.
    EXPECT_EQ(ent->XData()->Size(), 8);
    std::u16string text;
    EXPECT_TRUE(ent->GetXDataString(5, text));
    EXPECT_EQ(text, u"abc");
    // Eight bytes need a capacity above four characters.
    EXPECT_FALSE(ent->GetXDataString(4, text));
    // A refused read empties the text, so the abc from the read before is gone.
    EXPECT_TRUE(text.empty());

    // The same size under another kind: the kind decides whether the bytes are a text.
    ASSERT_TRUE(ent->AllocXData(8, 5, 0));
    EXPECT_FALSE(ent->HasXDataString());
    EXPECT_FALSE(ent->GetXDataString(100, text));
}

// State tests.

TEST_F(DbEntity, LockedByReadOnlyDrawingOrLockedLayer)
{
    TestEnt* ent = Add();
    EXPECT_FALSE(ent->IsLocked());
    layer0->flags |= kLayerFlagLocked;
    EXPECT_TRUE(ent->IsLocked());
    // Unlocks the layer again, so that the next check rests on the read-only drawing alone.
    layer0->flags &= ~kLayerFlagLocked;
    drw.readOnly = true;
    EXPECT_TRUE(ent->IsLocked());
    // An entity without a drawing has neither a layer nor a read-only flag to lock it.
    EXPECT_FALSE(TestEnt(nullptr).IsLocked());
}

TEST_F(DbEntity, VisibilityByHiddenFlagAndLayerOff)
{
    TestEnt* ent = Add();
    TestEnt* viewport = Add(kEntTypeViewport);
    EXPECT_TRUE(ent->IsVisible());
    layer0->flags |= kLayerFlagOff;
    EXPECT_FALSE(ent->IsVisible());
    EXPECT_TRUE(ent->IsInvisible());
    // A viewport stays visible when its layer is off; its own hidden flag still hides it, as the
    // last checks show.
    EXPECT_TRUE(viewport->IsVisible());
    layer0->flags &= ~kLayerFlagOff;
    drw.modified = false;
    EXPECT_TRUE(ent->SetHidden(true));
    EXPECT_FALSE(ent->IsVisible());
    EXPECT_TRUE(viewport->SetHidden(true));
    EXPECT_FALSE(viewport->IsVisible());
    // Hiding is a change, as the true results say, but unlike the other setters it does not mark
    // the drawing modified.
    EXPECT_FALSE(drw.modified);
}

TEST_F(DbEntity, SolidFilledNeedsAClosedEntityAndASolidFilling)
{
    TestEnt* ent = Add();
    ent->SetSolidFill();
    // The filling is solid already, but an open entity has no area to fill.
    EXPECT_FALSE(ent->IsSolidFilled());
    ent->flags |= kEntFlagClosed;
    EXPECT_TRUE(ent->IsSolidFilled());
    ent->SetNoFill();
    EXPECT_FALSE(ent->IsSolidFilled());
}

// Copies.

TEST_F(DbEntity, CloneToCopiesTheCommonFieldsWithinTheDrawing)
{
    TestEnt* ent = Add();
    ent->start = {1.0, 1.0};
    ent->end = {3.0, 2.0};
    // Brings the extents up to date, since the copy's extents are compared below without a further
    // Update.
    ent->Update();
    ent->SetLayer(cut);
    ent->SetLinetype(dashed);
    ent->SetColor(0x00FF00);
    ent->SetKey(99);
    ent->SetSolidFill();
    ent->SetFillAlpha(40);
    ent->SetElevation(4.0);
    ent->StoreSortKey(77);
    // Four flags are set to see which the copy keeps: closed describes the shape and stays, while
    // selected, marked and hatch boundary are dropped.
    ent->flags |= kEntFlagSelected | kEntFlagMarked | kEntFlagHatchBoundary | kEntFlagClosed;
    ASSERT_TRUE(ent->AllocXData(2, 500, 1));

    // A null target means the block the entity is in.
    auto* copy = static_cast<TestEnt*>(ent->CloneTo(nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Block(), model);
    EXPECT_NE(copy->id, ent->id);
    // A copy within the drawing starts without key and sort key, so it does not share them with
    // its source. CloneToDrawing keeps both.
    EXPECT_EQ(copy->Key(), 0);
    EXPECT_EQ(copy->SortKey(), 0u);
    EXPECT_EQ(copy->Layer(), cut);
    EXPECT_EQ(copy->Linetype(), dashed);
    EXPECT_EQ(copy->Color(), 0x00FF00u);
    EXPECT_EQ(copy->Filling(), solid);
    EXPECT_EQ(copy->FillAlpha(), 40);
    EXPECT_EQ(copy->Elevation(), 4.0);
    EXPECT_EQ(copy->flags, kEntFlagClosed | kEntFlagXData);
    ASSERT_NE(copy->XData(), nullptr);
    // The extended data is copied into a new block, not shared, so each entity can free its own.
    EXPECT_NE(copy->XData(), ent->XData());
    EXPECT_EQ(copy->XData()->Kind(), 500);
    EXPECT_EQ(copy->Extents().right, 3.0);
    EXPECT_EQ(copy->ExtentsDiagonal(), ent->ExtentsDiagonal());
}

TEST_F(DbEntity, CloneToWithATransformScalesRotatesAndMoves)
{
    TestEnt* ent = Add();
    ent->start = {1.0, 0.0};
    ent->end = {2.0, 1.0};
    // Scaling comes before the move: (1, 0) doubles to (2, 0) and moves by 10 to (12, 0), and (2,
    // 1) becomes (14, 2).
    const ZvCloneXform twiceAndRight{{0.0, 0.0}, {10.0, 0.0}, 2.0, 2.0, 0.0};
    auto* copy = static_cast<TestEnt*>(ent->CloneTo(model, &twiceAndRight));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->start, (CGePoint{12.0, 0.0}));
    EXPECT_EQ(copy->end, (CGePoint{14.0, 2.0}));

    // A positive angle turns counter-clockwise, from (1, 0) to (0, 1). The checks allow a small
    // error because the cosine of the rounded angle is not exactly zero.
    const ZvCloneXform quarterTurn{{0.0, 0.0}, {0.0, 0.0}, 1.0, 1.0, std::numbers::pi / 2};
    copy = static_cast<TestEnt*>(ent->CloneTo(model, &quarterTurn));
    EXPECT_NEAR(copy->start.x, 0.0, 1e-12);
    EXPECT_NEAR(copy->start.y, 1.0, 1e-12);
}

TEST_F(DbEntity, CloneToDrawingMapsRecordsByName)
{
    TestEnt* ent = Add();
    ent->SetLayer(cut);
    ent->SetLinetype(dashed);
    ent->SetSolidFill();
    ent->SetKey(5);
    ent->StoreSortKey(0x1122334455ull);
    cut->SetDescription(u"laser");

    EntityDrawing other;
    // Differs from the source layer in case alone. The clone must find this layer and not make a
    // second one beside it.
    other.cut->SetName(u"CUT");
    auto* copy = static_cast<TestEnt*>(ent->CloneToDrawing(*other.model));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDrawing(), &other.drw);
    EXPECT_EQ(copy->Layer(), other.cut);
    EXPECT_EQ(copy->Linetype(), other.dashed);
    EXPECT_EQ(copy->Filling(), other.solid);
    // The copy stands for the same entity in another drawing, so key and sort key go with it. The
    // value has more than 32 bits, to show that none are cut off.
    EXPECT_EQ(copy->Key(), 5);
    EXPECT_EQ(copy->SortKey(), 0x1122334455ull);

    // Records the target lacks are made there, copied from the source.
    ZvDbFilling* hatch = drw.Fillings().Add(u"Diagonal", kFillFDiagonal);
    ent->SetFilling(hatch);
    ZvDbLayer* marking = drw.Layers().AddLayer(u"Marking");
    marking->SetDescription(u"pen");
    ent->SetLayer(marking);
    ZvDbLinetype* dotted = drw.Linetypes().AddLinetype(u"Dotted");
    ent->SetLinetype(dotted);
    // The target has no record named Marking, Dotted or Diagonal yet, so this second clone has to
    // make all three.
    copy = static_cast<TestEnt*>(ent->CloneToDrawing(*other.model));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->Layer(), nullptr);
    // The name alone would not show a mistake: the layer must belong to the target drawing and not
    // be the source's own record.
    EXPECT_EQ(&copy->Layer()->Drawing(), &other.drw);
    EXPECT_EQ(copy->Layer()->Name(), u"Marking");
    EXPECT_EQ(copy->Layer()->Description(), u"pen");
    EXPECT_EQ(copy->Linetype(), other.drw.Linetypes().FindByName(u"Dotted"));
    ASSERT_NE(copy->Filling(), nullptr);
    EXPECT_EQ(&copy->Filling()->Drawing(), &other.drw);
    EXPECT_EQ(copy->Filling()->fillKind, 4);
}

TEST_F(DbEntity, CloneToABlockOfAnotherDrawingNeverKeepsForeignRecords)
{
    TestEnt* ent = Add();
    EntityDrawing other;
    // Plain CloneTo may be given a block of another drawing too. The test leaves open whether the
    // records are mapped or dropped, but none may still point into the source drawing, which could
    // go away before the copy.
    ZvDbEntity* copy = ent->CloneTo(other.model);
    ASSERT_NE(copy, nullptr);
    // The casts give the three records one common type, which the braced list needs.
    for (const ZvDbTableRecord* r : {static_cast<const ZvDbTableRecord*>(copy->Layer()),
                                     static_cast<const ZvDbTableRecord*>(copy->Linetype()),
                                     static_cast<const ZvDbTableRecord*>(copy->Filling())})
        EXPECT_TRUE(r == nullptr || &r->Drawing() == &other.drw);
}

TEST_F(DbEntity, CopyCommonKeepsFillAlphaAndClearsSelection)
{
    TestEnt* source = Add();
    source->SetLayer(cut);
    source->SetFillAlpha(50);
    source->SetKey(3);
    source->flags |= kEntFlagSelected | kEntFlagClosed;
    TestEnt* target = Add();
    // The mark is the target's own, and it is lost as well: the target's flags are replaced, not
    // merged.
    target->flags |= kEntFlagMarked;
    // The second argument decides about the flags: with false the target ends up with none, with
    // true it takes over closed but not the selection. Key and fill alpha stay the target's own, 0
    // and 255, and not the source's 3 and 50.
    target->CopyCommon(*source, false);
    EXPECT_EQ(target->Layer(), cut);
    EXPECT_EQ(target->Key(), 0);
    EXPECT_EQ(target->FillAlpha(), 255);
    EXPECT_EQ(target->flags, 0u);
    target->CopyCommon(*source, true);
    EXPECT_EQ(target->flags, kEntFlagClosed);
}

// Handles.

TEST_F(DbEntity, HandleFindsTheLiveEntityOnlyAndItsType)
{
    // A handle needs neither a block nor a drawing. The type 103 is there for the lookups by type
    // below.
    auto ent = std::make_unique<TestEnt>(nullptr, 103);
    const ApiHandle handle = ent->Handle();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(apiHandleGet<ZvDbEntity>(handle), ent.get());
    EXPECT_EQ(apiHandleGet<ZvDbEntity>(handle, 103), ent.get());
    // The handle is live, but a lookup that names another type gets null, so a caller cannot treat
    // the entity as the wrong type.
    EXPECT_EQ(apiHandleGet<ZvDbEntity>(handle, 101), nullptr);
    EXPECT_EQ(apiHandles().Find(handle, ApiHandleKind::TableRecord), nullptr);
    // Destroying the entity ends its handle, so a host that kept the number gets null and not a
    // dangling pointer.
    ent.reset();
    EXPECT_EQ(apiHandleGet<ZvDbEntity>(handle), nullptr);
}

TEST_F(DbEntity, HandlesOfPurgedEntitiesFail)
{
    TestEnt* ent = Add();
    const ApiHandle handle = ent->Handle();
    ent->SetDeleted(true);
    // Deleting just sets a mark, so the entity can still be reached and brought back until the
    // block is purged.
    EXPECT_EQ(apiHandleGet<ZvDbEntity>(handle), ent);
    // Purge destroys the deleted entity. The pointer ent dangles from here on, and just the handle
    // may still be used.
    model->Purge();
    EXPECT_EQ(apiHandleGet<ZvDbEntity>(handle), nullptr);
}

} // namespace
