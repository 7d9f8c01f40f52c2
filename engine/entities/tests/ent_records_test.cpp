// The records an entity names, through the one walk: a record named only by a shape member, an
// attribute of a reference or a line's arrow stays while it is named, and a copy into another
// drawing brings every named record along, those of what the entity owns included.
#include "ent_text_test_support.h"

#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing_passes.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_record_walk.h"
#include "engine/entities/ent_attrib.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_shape.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Fixture that puts one layer, linetype, filling, dimension style and text style into the drawing
// before a test body runs. A test then stores them on entities and asks the tables to delete them;
// the answer shows whether the walk over the drawing still finds a name for the record.
class EntRecords : public TextDrawingTest {
protected:
    EntRecords()
    {
        red = drw.Layers().AddLayer(u"Red");
        dashed = drw.Linetypes().AddLinetype(u"Dashed", u"A,.5,-.25");
        diagonal = drw.Fillings().Add(u"Diagonal", kFillFDiagonal);
        arrows = drw.DimStyles().AddDimStyle(u"Arrows");
        lettering = drw.TextStyles().AddTextStyle(u"Lettering", u"txt", 0);
        // A googletest ASSERT returns from its function and so cannot stand in a constructor. A
        // failed add is therefore only reported here, and the test body still runs with a null
        // pointer.
        EXPECT_TRUE(red && dashed && diagonal && arrows && lettering);
    }

    // A line with every record of the test, and a circle with the filling, both model space.
    std::pair<ZvDbLine*, ZvDbCircle*> Named()
    {
        ZvDbLine* line = entAddLine(*model, {0, 0}, {10, 0});
        line->StoreLayer(red);
        line->StoreLinetype(dashed);
        // The style sits on the end arrow alone, and the copy test reads it back from that same
        // end.
        line->StoreArrowStyle(arrows, kLineArrowEnd);
        ZvDbCircle* circle = entNewCircle(*model);
        circle->centre = {5, 5};
        circle->radius = 2;
        // Centre and radius are written as plain fields, with no setter to follow them up, so
        // Update is called by hand once both are in place.
        circle->Update();
        circle->StoreLayer(red);
        circle->SetFilling(diagonal);
        return {line, circle};
    }

    // Each record of the test with the deletion its table offers.
    std::vector<std::pair<ZvDbTableRecord*, std::function<bool()>>> Deletions()
    {
        // Each closure captures the fixture and deletes only when called, so a test can look at a
        // record first. The text style is not listed: Named stores it on neither entity, so a
        // shape made from them would not name it.
        return {{red, [this] { return drw.Layers().DeleteLayer(red); }},
                {dashed, [this] { return drw.Linetypes().DeleteRecord(dashed); }},
                {diagonal, [this] { return drw.Fillings().DeleteRecord(diagonal); }},
                {arrows, [this] { return drw.DimStyles().DeleteRecord(arrows); }}};
    }

    // The tables of the drawing hand these pointers out; the fixture borrows them and frees none.
    ZvDbLayer* red = nullptr;
    ZvDbLinetype* dashed = nullptr;
    ZvDbFilling* diagonal = nullptr;
    ZvDbDimStyle* arrows = nullptr;
    ZvDbTextStyle* lettering = nullptr;
};

TEST_F(EntRecords, RecordsNamedOnlyByShapeMembersStayUntilTheShapeGoes)
{
    ZvDbShape* shape = entNewShape(*model);
    ASSERT_NE(shape, nullptr);
    auto [line, circle] = Named();
    ASSERT_NE(shape->AddEntity(*line), nullptr);
    ASSERT_NE(shape->AddEntity(*circle), nullptr);
    // With both originals out of the block, the shape's members are what still names the four
    // records, so a refusal below has to come from the walk into the shape.
    model->RemoveEntity(*line);
    model->RemoveEntity(*circle);
    for (auto& [record, erase] : Deletions()) {
        SCOPED_TRACE(std::string(record->Name().begin(), record->Name().end()));
        EXPECT_TRUE(dbEntityNamesRecord(*shape, *record));
        EXPECT_FALSE(erase());
    }
    // The shape regenerates with its members' records still there.
    shape->Update();
    model->RemoveEntity(*shape);
    // The same deletions pass once the shape is gone, which shows that the refusals above came
    // from its members and not from tables that refuse regardless.
    for (auto& [record, erase] : Deletions())
        EXPECT_TRUE(erase());
}

TEST_F(EntRecords, ALineKeepsItsArrowStyleFromDeletion)
{
    ZvDbLine* line = entAddLine(*model, {0, 0}, {10, 0});
    ASSERT_TRUE(line->SetArrowStyle(arrows, kLineArrowStart));
    EXPECT_FALSE(drw.DimStyles().DeleteRecord(arrows));
    // Null takes the style off the start arrow. That was the one place the test had stored it, so
    // the deletion refused above now goes through.
    ASSERT_TRUE(line->SetArrowStyle(nullptr, kLineArrowStart));
    EXPECT_TRUE(drw.DimStyles().DeleteRecord(arrows));
}

TEST_F(EntRecords, RecordsNamedOnlyByAnAttributeOfAReferenceStay)
{
    ZvDbBlock* bolt = drw.Blocks().AddBlock(u"Bolt");
    entAddLine(*bolt, {0, 0}, {1, 1});
    auto* def = entAsAttrib(bolt->NewEntity(kEntTypeAttrib, true));
    ASSERT_NE(def, nullptr);
    def->SetTag(u"SIZE");
    def->SetValue(u"M8");
    // The reference is placed after the definition has its tag and value, because it is expected
    // to carry one attribute at once, found by that tag.
    ZvDbBlockRef* ref = model->AddBlockRef(bolt, {100, 0}, 1.0, 1.0, 0.0);
    ASSERT_NE(ref, nullptr);
    ASSERT_EQ(ref->AttribCount(), 1);
    auto* shown = entAsAttrib(ref->FindAttrib(u"SIZE"));
    ASSERT_NE(shown, nullptr);
    // Layer and style go on the reference's own attribute, not on the definition inside the block,
    // so the walk must step from the reference down to its attributes to find them.
    shown->StoreLayer(red);
    shown->StoreStyle(lettering);

    EXPECT_FALSE(drw.Layers().DeleteLayer(red));
    EXPECT_FALSE(drw.TextStyles().DeleteRecord(lettering));
    const std::vector<ZvDbTableRecord*> used = dbEntityUsedRecords(*ref);
    EXPECT_NE(std::find(used.begin(), used.end(), lettering), used.end());
    drw.CountRecordUsage();
    // One attribute names each record, so the count is 1; a walk that reached the attribute twice
    // would give 2.
    EXPECT_EQ(red->usageCount, 1);
    EXPECT_EQ(lettering->usageCount, 1);
}

TEST_F(EntRecords, AShapeCopiedIntoAnotherDrawingBringsItsMembersRecords)
{
    ZvDbShape* shape = entNewShape(*model);
    auto [line, circle] = Named();
    shape->AddEntity(*line);
    shape->AddEntity(*circle);

    // The second drawing is never given the test's records, so whatever is found there by name
    // came with the copy.
    ZvDbDrawing other;
    other.InitNew();
    auto* copy = dynamic_cast<ZvDbShape*>(shape->CloneToDrawing(*other.Blocks().FirstBlock()));
    ASSERT_NE(copy, nullptr);
    std::vector<std::u16string> names;
    dbForEachNamedRecord(*copy, [&](const ZvDbTableRecord& r) {
        // The owner is compared by address: a pointer left on the source drawing's record would
        // carry the right name and still fail here.
        EXPECT_EQ(&r.Drawing(), &other) << std::string(r.Name().begin(), r.Name().end());
        names.push_back(r.Name());
    });
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it.
    for (const ZvDbTableRecord* record : {static_cast<ZvDbTableRecord*>(red), static_cast<ZvDbTableRecord*>(dashed),
                                          static_cast<ZvDbTableRecord*>(diagonal), static_cast<ZvDbTableRecord*>(arrows)})
        EXPECT_NE(std::find(names.begin(), names.end(), record->Name()), names.end())
            << std::string(record->Name().begin(), record->Name().end());
    // The cast to a line relies on the order above: the line was added to the shape before the
    // circle, so it is the first member.
    const auto* member = static_cast<const ZvDbLine*>(copy->Members().First());
    ASSERT_NE(member->ArrowStyle(kLineArrowEnd), nullptr);
    EXPECT_EQ(member->ArrowStyle(kLineArrowEnd), other.DimStyles().FindByName(u"Arrows"));
}

} // namespace
