// The entity factory: the stamping of new entities with the drawing's current settings, the New
// step of registered classes, type codes no class claims, RemoveLastEntity and the shared Add run.
#include "engine/database/db_factory_add.h"
#include "engine/database/tests/db_factory_test_support.h"

#include <gtest/gtest.h>

namespace {

// Makes entities through the fixture's New, the block's own NewEntity and AddEntity, and
// dbFactoryAdd, then checks the entity, the block's list and the drawing's identifier counter. A
// successful call stamps the entity, numbers it and leaves it in the block; a refused one must
// leave both list and counter as they were, which is why many tests read the counter first. The
// events switch is shared too: it is off while an entity is set up and must come back to its
// former state.
class DbFactory : public ::testing::Test, public FactDrawing {};

TEST_F(DbFactory, NewEntityTakesTheCurrentSettingsOfTheDrawing)
{
    drw.Layers().SetCurrent(cut);
    drw.Linetypes().SetCurrent(dashed);
    drw.Fillings().SetCurrent(solid);
    ASSERT_TRUE(drw.SetLtScale(2.5));
    ASSERT_TRUE(drw.SetLineweight(50));
    ASSERT_TRUE(drw.SetColor(3, true));
    ASSERT_TRUE(drw.SetFillColor(0x123456, false));

    FactEnt* line = New(kEntTypeLine);
    FactEnt* round = New(kEntTypeCircle);
    ASSERT_TRUE(line && round);
    for (const FactEnt* e : {line, round}) {
        EXPECT_EQ(e->Layer(), cut);
        EXPECT_EQ(e->Linetype(), dashed);
        EXPECT_DOUBLE_EQ(e->LtScale(), 2.5);
        EXPECT_EQ(e->Lineweight(), 50);
        // Compared with what the drawing holds rather than with the 3 passed in, since the setter
        // takes a second argument and the stored form is the drawing's affair.
        EXPECT_EQ(e->Color(), drw.color);
        EXPECT_EQ(e->FillColor(), drw.fillColor);
    }
    // Only a fillable class takes the current filling; the others get "none", the first.
    EXPECT_EQ(line->Filling(), none);
    EXPECT_EQ(round->Filling(), solid);
}

TEST_F(DbFactory, LimitValuesOfTheCurrentSettingsAreTaken)
{
    for (const double scale : {0.001, 1000.0}) {
        ASSERT_TRUE(drw.SetLtScale(scale));
        // The scale comes back in float precision. 0.001 has no exact float, so comparing with the
        // plain double would fail.
        EXPECT_DOUBLE_EQ(New(kEntTypeLine)->LtScale(), static_cast<float>(scale));
    }
    // Both ends of the range must pass the setter and reach the entity unchanged.
    for (const int32_t weight : {-3, 300}) {
        ASSERT_TRUE(drw.SetLineweight(weight));
        EXPECT_EQ(New(kEntTypeLine)->Lineweight(), weight);
    }
}

TEST_F(DbFactory, IdentifiersFollowTheDrawingsCounter)
{
    const uint64_t n = drw.IdCounter();
    EXPECT_EQ(New(kEntTypeLine)->id, n + 1);
    // The counter belongs to the drawing, not to a block: a line in another block takes the next
    // number.
    EXPECT_EQ(New(kEntTypeLine, bolt)->id, n + 2);
    EXPECT_EQ(drw.IdCounter(), n + 2);
}

TEST_F(DbFactory, StampingReachesTheHostAsNothingAndEventsComeBackOn)
{
    ASSERT_TRUE(dbEventState().enabled);
    New(kEntTypeLine);
    EXPECT_TRUE(dbEventState().enabled);
    // Starting with events off shows that New restores the former state instead of simply
    // switching events on.
    dbEventsEnable(false);
    New(kEntTypeLine);
    EXPECT_FALSE(dbEventState().enabled);
    dbEventsEnable(true);
}

TEST_F(DbFactory, BlockReferencesAndAttributeDefinitionsMarkTheirBlock)
{
    New(kEntTypeLine, bolt);
    // A plain line sets neither mark, so the marks found below come from the reference and the
    // attribute definition.
    EXPECT_EQ(bolt->flags & (kBlockFlagHasRefs | kBlockFlagAttribs), 0u);
    New(kEntTypeBlockRef, bolt);
    EXPECT_EQ(bolt->flags & kBlockFlagHasRefs, kBlockFlagHasRefs);
    New(kEntTypeAttrib, model);
    EXPECT_EQ(model->flags & kBlockFlagAttribs, kBlockFlagAttribs);
    // The reference went into the bolt block, so the model must not carry its mark.
    EXPECT_EQ(model->flags & kBlockFlagHasRefs, 0u);
}

TEST_F(DbFactory, AnEntityMadeForAnotherBlockIsRefused)
{
    const uint64_t n = drw.IdCounter();
    // The entity was constructed with bolt as its owner, and the model refuses it before an
    // identifier is used up.
    EXPECT_EQ(model->AddEntity(std::make_unique<FactEnt>(bolt, kEntTypeLine)), nullptr);
    EXPECT_EQ(model->AddEntity(nullptr), nullptr);
    EXPECT_TRUE(model->Entities().Empty());
    EXPECT_EQ(drw.IdCounter(), n);
}

TEST_F(DbFactory, NewStepOfAClassRunsMutedWithTheApplyStyleChoice)
{
    drw.TextStyles().SetCurrent(standard);
    // The last argument decides whether the New step applies the current text style: with true the
    // entity uses "standard", with false it stays unstyled.
    FactEnt* styled = New(kEntTypeText, model, true);
    FactEnt* read = New(kEntTypeText, model, false);
    ASSERT_TRUE(styled && read);
    EXPECT_TRUE(styled->styled);
    EXPECT_EQ(styled->uses, standard);
    EXPECT_FALSE(read->styled);
    EXPECT_FALSE(styled->eventsOnInInit);
    EXPECT_TRUE(dbEventState().enabled);
}

TEST_F(DbFactory, AClassMadeOnlyInModelSpaceGivesNothingElsewhere)
{
    // The record limits the class to model space, so the same code gives null in bolt and an
    // entity in the model.
    classes.Set(kEntTypeClipRect, {.make = MakeFact<kEntTypeClipRect>, .blockKinds = kDbInModelSpace});
    const uint64_t n = drw.IdCounter();
    EXPECT_EQ(New(kEntTypeClipRect, bolt), nullptr);
    EXPECT_TRUE(bolt->Entities().Empty());
    EXPECT_EQ(drw.IdCounter(), n);
    EXPECT_NE(New(kEntTypeClipRect, model), nullptr);
}

// Type codes no class claims.

std::unique_ptr<ZvDbEntity> MakeCustom(ZvDbBlock& b, uint16_t code)
{
    // The code is handed on to the entity, which is how a code unknown to the engine survives in
    // TypeCode().
    return std::make_unique<FactEnt>(&b, code);
}

// Installs a maker for unclaimed codes and puts the former one back on leaving the scope, also
// when an assertion ends the test early. Copying is ruled out because a copy would restore the
// maker a second time.
class CustomMakerScope {
public:
    explicit CustomMakerScope(DbCustomEntityMaker maker) : previous(dbSetCustomEntityMaker(maker)) {}
    ~CustomMakerScope() { dbSetCustomEntityMaker(previous); }
    CustomMakerScope(const CustomMakerScope&) = delete;
    CustomMakerScope& operator=(const CustomMakerScope&) = delete;

private:
    DbCustomEntityMaker previous;
};

TEST_F(DbFactory, CodeOfNoClassMakesAHostEntityThatKeepsTheCode)
{
    const CustomMakerScope custom(MakeCustom);
    for (const uint16_t code : {uint16_t{kEntTypeMline}, uint16_t{999}, uint16_t{kEntTypeCustom}, uint16_t{60000}}) {
        ZvDbEntity* e = model->NewEntity(code);
        ASSERT_NE(e, nullptr) << code;
        EXPECT_EQ(e->TypeCode(), code);
        // The counter holds the number given out last, so it equals the identifier of the entity
        // just made.
        EXPECT_EQ(e->id, drw.IdCounter());
        EXPECT_EQ(e->Layer(), layer0);
    }
}

TEST_F(DbFactory, CodeOfTheEnginesTableIsNeverTakenForAHostEntity)
{
    // A working maker is installed on purpose: the null below then comes from the code being in
    // the engine's table, not from a missing maker.
    const CustomMakerScope custom(MakeCustom);
    const uint64_t n = drw.IdCounter();
    // Codes of the table whose classes are not built into this test.
    for (const uint16_t code : {kEntTypeSpiral, kEntTypeHatch})
        EXPECT_EQ(model->NewEntity(code), nullptr) << code;
    EXPECT_TRUE(model->Entities().Empty());
    EXPECT_EQ(drw.IdCounter(), n);
}

TEST_F(DbFactory, WithoutTheHostEntitysMakerAnUnclaimedCodeGivesNothing)
{
    const CustomMakerScope custom(nullptr);
    EXPECT_EQ(model->NewEntity(999), nullptr);
    EXPECT_TRUE(model->Entities().Empty());
}

TEST(DbFactoryCodes, EveryCodeOfTheTableIsThereOnceAndTheFilterValuesAreNot)
{
    // Compares each pair once, so a code entered twice fails whatever the order of the table.
    for (size_t i = 0; i < kDbEntityTypes.size(); ++i)
        for (size_t j = i + 1; j < kDbEntityTypes.size(); ++j)
            EXPECT_NE(kDbEntityTypes[i].code, kDbEntityTypes[j].code);
    EXPECT_EQ(dbFindEntityType(kEntTypeArc)->className, "ZvDbArc");
    EXPECT_EQ(dbFindEntityType(kEntTypeDimLin)->constant, "CAD_ENT_DIMLIN");
    for (const uint16_t code : {kEntTypeMline, kEntTypeCustom, kEntTypeAll, uint16_t{106}})
        EXPECT_EQ(dbFindEntityType(code), nullptr) << code;
}

// RemoveLastEntity.

TEST_F(DbFactory, RemovingTheLastEntityGivesItsIdentifierBack)
{
    const uint64_t n = drw.IdCounter();
    New(kEntTypeLine);
    New(kEntTypeLine);
    ASSERT_TRUE(model->RemoveLastEntity());
    EXPECT_EQ(model->Entities().Count(), 1u);
    // The two lines took n + 1 and n + 2. Removing the second sets the counter back to n + 1, so
    // the next line gets n + 2 again.
    EXPECT_EQ(New(kEntTypeLine)->id, n + 2);
}

TEST_F(DbFactory, RemovingAnEntityWhoseIdentifierIsNotTheLastKeepsTheCounter)
{
    // The model's last entity is older than the bolt's: giving its identifier back would hand
    // the bolt's identifier out a second time.
    New(kEntTypeLine, model);
    FactEnt* newer = New(kEntTypeLine, bolt);
    const uint64_t n = drw.IdCounter();
    ASSERT_EQ(newer->id, n);
    ASSERT_TRUE(model->RemoveLastEntity());
    EXPECT_EQ(drw.IdCounter(), n);
    // Numbering goes on after the bolt's line, which still holds n.
    EXPECT_EQ(New(kEntTypeLine)->id, n + 1);

    // A record added after the entity took the counter further.
    New(kEntTypeLine);
    drw.Layers().AddLayer(u"Later");
    // Read after the layer was added: the counter has moved past the last entity's identifier and
    // must stay there when that entity is removed.
    const uint64_t afterRecord = drw.IdCounter();
    ASSERT_TRUE(model->RemoveLastEntity());
    EXPECT_EQ(drw.IdCounter(), afterRecord);
}

TEST_F(DbFactory, RemovingFromAnEmptyBlockChangesNothing)
{
    const uint64_t n = drw.IdCounter();
    EXPECT_FALSE(model->RemoveLastEntity());
    EXPECT_EQ(drw.IdCounter(), n);
}

// The Add run.

TEST_F(DbFactory, AddSetsTheParametersWithEventsOffAndRestoresThem)
{
    // Starts as true so that the check also fails when the setter is not run at all.
    bool eventsDuringSet = true;
    FactEnt* e = dbFactoryAdd<FactEnt>(*model, kEntTypeText, [&](FactEnt& f) {
        eventsDuringSet = dbEventState().enabled;
        f.at = {3.0, 4.0};
    }, {.update = true});
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(eventsDuringSet);
    EXPECT_TRUE(dbEventState().enabled);
    EXPECT_TRUE(e->styled);
    // The setter writes the point directly; the update option then causes exactly one Update after
    // it.
    EXPECT_EQ(e->updates, 1);
    EXPECT_DOUBLE_EQ(e->at.x, 3.0);
}

TEST_F(DbFactory, AddOfAnotherClassUnderTheCodeLeavesNothingBehind)
{
    // Shares just the base class with what the line code makes, so the result cannot be handed out
    // as this type.
    class Other : public ZvDbEntity {
    public:
        using ZvDbEntity::ZvDbEntity;
        std::u16string_view GetTypeName() const override { return u"Other"; }
        ZvDbEntity* Clone(ZvDbBlock&) const override { return nullptr; }
    };
    const uint64_t n = drw.IdCounter();
    // The entity is made before its type is found wrong, so it has to be taken out again and its
    // identifier given back.
    EXPECT_EQ(dbFactoryAdd<Other>(*model, kEntTypeLine, [](Other&) {}), nullptr);
    EXPECT_EQ(dbFactoryAdd<FactEnt>(*model, kEntTypeSpiral, [](FactEnt&) {}), nullptr);
    EXPECT_TRUE(model->Entities().Empty());
    EXPECT_EQ(drw.IdCounter(), n);
    // The failing paths must restore the events switch as well.
    EXPECT_TRUE(dbEventState().enabled);
}

TEST_F(DbFactory, SkipFlagCoversExactlyOneReport)
{
    model->skipNextReport = true;
    New(kEntTypeLine);
    dbFactoryAdd<FactEnt>(*model, kEntTypeLine, [](FactEnt&) {}, {.report = DbAddReport::Later});
    EXPECT_TRUE(model->skipNextReport) << "New and a later report leave the flag";
    // With the default options the add makes its report; the flag suppresses that one and is used
    // up.
    dbFactoryAdd<FactEnt>(*model, kEntTypeLine, [](FactEnt&) {});
    EXPECT_FALSE(model->skipNextReport);
}

} // namespace
