// Layers: the table operations, the layers notification, solo mode, deleting layers that
// entities use, clearing a layer's entities, and the checked colour and lineweight.
#include "db_entity_test_support.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_state.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Records every call of the engine's layers notification while it lives.
class LayerNotices {
public:
    // The sink pointer is set before the callback is swapped in, so a notice can never arrive
    // while there is no list to take it. std::exchange keeps the earlier callback for the
    // destructor.
    LayerNotices()
    {
        seen = &calls;
        previous = std::exchange(dbState().layerOrderNotify, &Record);
    }
    // Puts the earlier callback back before the sink is cleared. Only one object may live at a
    // time, because all instances share the one static pointer and the destructor sets it to null.
    ~LayerNotices()
    {
        dbState().layerOrderNotify = previous;
        seen = nullptr;
    }
    // A copy would restore the callback a second time and clear the sink while the first object
    // still records.
    LayerNotices(const LayerNotices&) = delete;
    LayerNotices& operator=(const LayerNotices&) = delete;

    std::vector<int32_t> calls; // the property ids, 0 for the table

private:
    // Static because the engine takes a plain function pointer without a context argument; the
    // list is reached through the static pointer instead. The drawing is not recorded, so notices
    // from several drawings would mix in one list.
    static void Record(ZvDbDrawing&, int32_t eventKind, int32_t propId)
    {
        EXPECT_EQ(eventKind, 303);
        if (seen)
            seen->push_back(propId);
    }
    static inline std::vector<int32_t>* seen = nullptr;
    void (*previous)(ZvDbDrawing&, int32_t, int32_t) = nullptr;
};

// Walks the record chain in table order, so entry i belongs to the i-th layer added in these
// tests. The cast is needed because the chain hands out the base record type.
std::vector<bool> Visibility(const ZvDbLayerTable& table)
{
    std::vector<bool> on;
    for (const ZvDbLayer* l = table.FirstLayer(); l; l = static_cast<const ZvDbLayer*>(l->NextRecord()))
        on.push_back(l->IsVisible());
    return on;
}

} // namespace

TEST(DbLayerTable, AddGivesColourLinetypeAndLineweightAndOnlyTheFirstBecomesCurrent)
{
    ZvDbDrawing drw;
    ZvDbLinetype* continuous = drw.Linetypes().AddLinetype(u"Continuous");
    ZvDbLinetype* dashed = drw.Linetypes().AddLinetype(u"Dashed");
    ZvDbLayerTable& layers = drw.Layers();

    // The linetypes are added first, since layer zero is expected to point at the Continuous
    // record of this same drawing.
    ZvDbLayer* zero = layers.AddLayerZero();
    ASSERT_NE(zero, nullptr);
    EXPECT_TRUE(zero->IsReserved());
    // A colour index is stored with 0x80 in the top byte, so index 7 reads 0x80000007. A direct
    // RGB value such as 0x00112233 below has a zero top byte.
    EXPECT_EQ(zero->Color(), 0x80000007u);
    EXPECT_EQ(zero->Linetype(), continuous);
    EXPECT_EQ(zero->Lineweight(), -3);
    EXPECT_EQ(layers.CurrentLayer(), zero);

    ZvDbLayer* cut = layers.AddLayer(u"Cut", 0x00112233u, dashed, 35);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Color(), 0x00112233u);
    // No fill colour was passed: a new layer's fill starts out equal to its colour.
    EXPECT_EQ(cut->FillColor(), 0x00112233u);
    EXPECT_EQ(cut->Linetype(), dashed);
    EXPECT_EQ(cut->Lineweight(), 35);
    EXPECT_EQ(cut->flags, 0u);
    // The drawing's counter holds the id handed out last, so it equals the id of the layer just
    // added.
    EXPECT_EQ(cut->id, drw.IdCounter());
    EXPECT_EQ(layers.CurrentLayer(), zero);

    // Names are compared without regard to case, so "CUT" collides with "Cut": the add gives null
    // and the count stays at two.
    EXPECT_EQ(layers.AddLayer(u"CUT"), nullptr);
    EXPECT_EQ(layers.Count(), 2u);
}

TEST(DbLayerTable, EmptyNameTakesTheFirstFreeNumberUpTo299)
{
    ZvDbDrawing drw;
    ZvDbLayerTable& layers = drw.Layers();
    layers.AddLayer(u"Layer1");
    layers.AddLayer(u"Layer3");
    // Layer1 and Layer3 are taken, so the gap at 2 is filled before any number after 3 is tried.
    ZvDbLayer* made = layers.AddLayer(u"");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), u"Layer2");

    // Three layers exist already; numbers 4 to 299 add 296 more, which makes 299. After that no
    // number is free and the add gives null.
    for (int i = 4; i <= 299; ++i)
        ASSERT_NE(layers.AddLayer(u""), nullptr);
    EXPECT_EQ(layers.AddLayer(u""), nullptr);
    EXPECT_EQ(layers.Count(), 299u);
}

TEST(DbLayerTable, RenameChecksNameAndReservation)
{
    ZvDbDrawing drw;
    ZvDbLayerTable& layers = drw.Layers();
    ZvDbLayer* cut = layers.AddLayer(u"Cut");
    ZvDbLayer* mark = layers.AddLayer(u"Mark");

    EXPECT_FALSE(layers.RenameLayer(cut, nullptr));
    EXPECT_FALSE(layers.RenameLayer(cut, u"mark"));
    // An empty name reports success but leaves the old name in place, while null above is a plain
    // refusal.
    EXPECT_TRUE(layers.RenameLayer(cut, u""));
    EXPECT_EQ(cut->Name(), u"Cut");
    // A layer does not collide with itself, so a change of case alone goes through.
    EXPECT_TRUE(layers.RenameLayer(cut, u"CUT"));
    EXPECT_EQ(cut->Name(), u"CUT");

    // A layer renamed to "0" becomes the reserved layer and keeps that name.
    EXPECT_TRUE(layers.RenameLayer(mark, u"0"));
    EXPECT_TRUE(mark->IsReserved());
    EXPECT_FALSE(layers.RenameLayer(mark, u"Mark"));
    EXPECT_EQ(mark->Name(), u"0");

    // PutProp takes no value argument. The text must be put in the shared API result before the
    // call, and the type argument says which kind of value to read.
    apiSetResultText(u"Engrave");
    EXPECT_TRUE(cut->PutProp(kRecPropName, kApiTypeText));
    EXPECT_EQ(cut->Name(), u"Engrave");
}

TEST(DbLayerTable, ChangesReachTheLayersNotification)
{
    ZvDbDrawing drw;
    LayerNotices notices;
    ZvDbLayer* cut = drw.Layers().AddLayer(u"Cut");
    // The order counts as well as the content: visibility and name are announced first, and the
    // table's own 0 comes last.
    EXPECT_EQ(notices.calls, (std::vector<int32_t>{kLayerPropVisible, kRecPropName, 0}));

    notices.calls.clear();
    cut->SetVisible(false);
    cut->SetLocked(true);
    // Only the visibility change is announced; locking the layer adds no entry.
    EXPECT_EQ(notices.calls, (std::vector<int32_t>{kLayerPropVisible}));

    notices.calls.clear();
    EXPECT_TRUE(drw.Layers().DeleteLayer(cut));
    EXPECT_EQ(notices.calls, (std::vector<int32_t>{0}));
}

TEST(DbLayerTable, SoloIsolatesOneLayerAndPutsVisibilityBack)
{
    ZvDbDrawing drw;
    ZvDbLayerTable& layers = drw.Layers();
    ZvDbLayer* a = layers.AddLayer(u"A");
    ZvDbLayer* b = layers.AddLayer(u"B");
    ZvDbLayer* c = layers.AddLayer(u"C");
    // One layer is off beforehand, so solo has to switch on a layer that was hidden, and leaving
    // solo has to hide it again.
    a->SetVisible(false);
    const std::vector<bool> before = Visibility(layers);

    layers.SetSoloLayer(a);
    EXPECT_EQ(layers.SoloLayer(), a);
    EXPECT_EQ(Visibility(layers), (std::vector<bool>{true, false, false}));

    // Setting the layer that is already solo switches solo mode off and brings back the saved
    // visibility.
    layers.SetSoloLayer(a);
    EXPECT_EQ(layers.SoloLayer(), nullptr);
    EXPECT_EQ(Visibility(layers), before);

    layers.SetSoloLayer(a);
    // Going straight from one solo layer to another must keep the visibility saved before the
    // first. If it were saved anew here, the restore below would give {true, false, false} instead
    // of {false, true, true}.
    layers.SetSoloLayer(b);
    EXPECT_EQ(layers.SoloLayer(), b);
    EXPECT_EQ(Visibility(layers), (std::vector<bool>{false, true, false}));
    layers.SetSoloLayer(nullptr);
    EXPECT_EQ(Visibility(layers), before);

    // A deleted solo layer leaves no reference behind.
    layers.SetSoloLayer(c);
    ASSERT_TRUE(layers.DeleteLayer(c));
    EXPECT_EQ(layers.SoloLayer(), nullptr);
}

TEST(DbLayerTable, LayersThatEntitiesUseAreNotDestroyed)
{
    EntityDrawing d;
    ZvDbLayerTable& layers = d.drw.Layers();
    TestEnt* ent = d.Add();
    ent->StoreLayer(d.cut);
    ZvDbLayer* spare = layers.AddLayer(u"Spare");
    // Spare is made current so that deleting it at the end has to move the current layer
    // elsewhere.
    ASSERT_TRUE(layers.SetCurrent(spare));

    EXPECT_FALSE(layers.DeleteLayer(d.cut));
    // The cast reaches the base table's delete, so the general route is held to the same rule as
    // DeleteLayer.
    EXPECT_FALSE(static_cast<ZvDbSymbolTable&>(layers).DeleteObject(d.cut));
    // Marking a used layer is allowed; it is the purge that holds it back, so the count of purged
    // layers is 0 and the entity's pointer stays valid.
    ASSERT_TRUE(layers.MarkDeleted(*d.cut));
    EXPECT_EQ(layers.PurgeDeleted(), 0);
    EXPECT_TRUE(layers.Contains(d.cut));
    EXPECT_EQ(ent->Layer(), d.cut);

    // An entity marked deleted still points at its layer until it is purged.
    ent->flags |= kEntFlagDeleted;
    EXPECT_FALSE(layers.DeleteLayer(d.cut));
    // Purging the block removes the flagged entity and with it the last reference. The mark set on
    // the layer earlier still stands, so the next table purge takes exactly one.
    d.model->Purge();
    EXPECT_EQ(layers.PurgeDeleted(), 1);

    // The current layer goes to the first one when it is deleted.
    EXPECT_TRUE(layers.DeleteLayer(spare));
    EXPECT_EQ(layers.CurrentLayer(), layers.FirstLayer());
}

TEST(DbLayer, ClearEntitiesRemovesOnlyThatLayersEntities)
{
    EntityDrawing d;
    ZvDbBlock* other = d.drw.Blocks().AddBlock(u"Part");
    TestEnt* keep = d.Add();
    TestEnt* gone = d.Add();
    gone->StoreLayer(d.cut);
    auto* inOther = static_cast<TestEnt*>(other->AddEntity(std::make_unique<TestEnt>(other)));
    inOther->StoreLayer(d.cut);

    // With a block given, only that block is cleared. The entity on the same layer in the model
    // block stays, so the model still counts two.
    d.cut->ClearEntities(other);
    EXPECT_EQ(other->FirstEntity(), nullptr);
    EXPECT_EQ(d.model->Entities().Count(), 2u);

    // Null stands for no limit to one block, so the model's entity on this layer goes too.
    d.cut->ClearEntities(nullptr);
    EXPECT_EQ(d.model->FirstEntity(), keep);
    EXPECT_EQ(d.model->Entities().Count(), 1u);
    // Entities that stay must not keep the mark flag set, or a later operation that uses it would
    // see stale marks.
    EXPECT_EQ(keep->flags & kEntFlagMarked, 0u);
    EXPECT_TRUE(d.drw.Layers().DeleteLayer(d.cut));
}

TEST(DbLayer, ByLayerColourIsRefusedSoResolutionEnds)
{
    ZvDbDrawing drw;
    ZvDbLayer* layer = drw.Layers().AddLayer(u"Cut", 0x80000001u);
    // A layer coloured by layer would refer back to itself, so both setters refuse the value and
    // leave the colour unchanged.
    EXPECT_FALSE(layer->SetColor(kDbColorByLayer));
    EXPECT_FALSE(layer->SetFillColor(kDbColorByLayer));
    EXPECT_EQ(layer->Color(), 0x80000001u);
    // AddLayer does not fail on the same value; it puts the default colour in its place.
    EXPECT_EQ(drw.Layers().AddLayer(u"Self", kDbColorByLayer)->Color(), kLayerDefaultColor);

    // By layer resolves through the current layer's colour.
    EXPECT_EQ(dbColorToRgb(kDbColorByLayer, &drw), dbState().palette[1] & kDbColorRgbMask);

    struct Case {
        int32_t prop;
        int32_t valueType;
        int32_t integer;
        bool result;
        uint32_t colorAfter;
    };
    // The rows run in order on one layer, so each expected colour builds on the row before: the
    // last row still sees 0x00123456 from the RGB row. That row also shows the top byte being
    // dropped from 0x7F123456. An ignored value still returns true; only the wrong value type
    // returns false.
    const Case cases[] = {
        {kLayerPropColorIndex, kApiTypeInt, 256, true, 0x80000001u}, // by layer: ignored
        {kLayerPropColorIndex, kApiTypeInt, 300, true, 0x80000001u}, // no colour: ignored
        {kLayerPropColorIndex, kApiTypeInt, 5, true, 0x80000005u},
        {kLayerPropColorRgb, kApiTypeInt, 0x7F123456, true, 0x00123456u},
        {kLayerPropColorIndex, kApiTypeReal, 3, false, 0x00123456u},
    };
    for (const Case& c : cases) {
        apiState().apiValueRegisters.integer = c.integer;
        EXPECT_EQ(layer->PutProp(c.prop, c.valueType), c.result) << c.prop << " " << c.integer;
        EXPECT_EQ(layer->Color(), c.colorAfter) << c.prop << " " << c.integer;
    }
    // As text, by layer is refused with false, unlike index 256 above, which is ignored with true.
    apiSetResultText(u"ByLayer");
    EXPECT_FALSE(layer->PutProp(kLayerPropColor, kApiTypeText));
    apiSetResultText(u"3");
    EXPECT_TRUE(layer->PutProp(kLayerPropFillColor, kApiTypeText));
    EXPECT_EQ(layer->FillColor(), 0x80000003u);
}

TEST(DbLayer, LineweightTheFileCannotHoldIsRefused)
{
    ZvDbDrawing drw;
    ZvDbLayer* layer = drw.Layers().AddLayer(u"Cut");
    // 32767 is the largest signed 16-bit value, so 32768 is the first one refused at the upper
    // end.
    EXPECT_TRUE(layer->SetLineweight(32767));
    EXPECT_TRUE(layer->SetLineweight(-3));
    EXPECT_FALSE(layer->SetLineweight(32768));
    EXPECT_FALSE(layer->SetLineweight(-40000));
    EXPECT_EQ(layer->Lineweight(), -3);

    // The property route ignores a value out of range but still returns true, so only the
    // unchanged lineweight shows that nothing was stored.
    apiState().apiValueRegisters.integer = 70000;
    EXPECT_TRUE(layer->PutProp(kLayerPropLineweight, kApiTypeInt));
    EXPECT_EQ(layer->Lineweight(), -3);
}

TEST(DbLayer, FlagPropertiesAndLinetype)
{
    ZvDbDrawing drw;
    ZvDbLinetype* dashed = drw.Linetypes().AddLinetype(u"Dashed");
    ZvDbLayer* layer = drw.Layers().AddLayer(u"Cut");
    ApiValueRegisters& regs = apiState().apiValueRegisters;

    regs.integer = 1;
    EXPECT_TRUE(layer->PutProp(kLayerPropLocked, kApiTypeBool));
    EXPECT_TRUE(layer->PutProp(kLayerPropNoPrint, kApiTypeBool));
    // Visibility and jump lines are stored as "off" bits, so writing 0 to these two properties
    // sets a bit, while writing 1 to the two above does.
    regs.integer = 0;
    EXPECT_TRUE(layer->PutProp(kLayerPropVisible, kApiTypeBool));
    EXPECT_TRUE(layer->PutProp(kLayerPropJumpLines, kApiTypeBool));
    EXPECT_FALSE(layer->PutProp(kLayerPropZero, kApiTypeBool));
    EXPECT_EQ(layer->flags, kLayerBitLocked | kLayerBitNoPrint | kLayerBitOff | kLayerBitJumpLinesOff);
    // The return value only says that the property exists. The answer itself is in the shared
    // register, which is why the two are checked apart.
    EXPECT_TRUE(layer->GetProp(kLayerPropVisible));
    EXPECT_FALSE(regs.boolean);
    EXPECT_FALSE(layer->GetProp(4199));

    // The linetype is looked up by name without regard to case; a name that is not found fails and
    // keeps the old linetype.
    apiSetResultText(u"DASHED");
    EXPECT_TRUE(layer->PutProp(kLayerPropLinetype, kApiTypeText));
    EXPECT_EQ(layer->Linetype(), dashed);
    apiSetResultText(u"Nothing");
    EXPECT_FALSE(layer->PutProp(kLayerPropLinetype, kApiTypeText));
    // The handle is a real one but belongs to a layer, so it must not be accepted as a linetype.
    regs.handle = layer->Handle();
    EXPECT_FALSE(layer->PutProp(kLayerPropLinetype, kApiTypeHandle));
    EXPECT_EQ(layer->Linetype(), dashed);
}
