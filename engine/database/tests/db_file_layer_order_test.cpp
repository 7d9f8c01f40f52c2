// Layer priorities through the drawing file: the order that the priorities a host gave put the
// layers in comes back from the file, and layers that nobody ranked keep their places.
#include "engine/database/db_layer_table.h"
#include "engine/database/tests/db_block_test_support.h"
#include "engine/database/tests/db_file_test_support.h"
#include "engine/runtime/api_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::u16string>;

// What a host does through the layer's property.
bool PutLayerPriorityAsHost(ZvDbLayer* layer, int32_t value)
{
    apiState().apiValueRegisters.integer = value;
    return layer && layer->PutProp(kRecPropPriority, kApiTypeInt);
}

ZvDbLayer* LayerNamed(ZvDbDrawing& drw, std::u16string_view name)
{
    return static_cast<ZvDbLayer*>(drw.Layers().FindByName(name));
}

Names LayerNamesInTableOrder(ZvDbDrawing& drw)
{
    Names names;
    for (const ZvDbTableRecord* r = drw.Layers().FirstRecord(); r; r = r->NextRecord())
        names.push_back(r->Name());
    return names;
}

// The names of the layers of the model space's entities, in painting order.
Names PaintedLayers(ZvDbDrawing& drw)
{
    Names names;
    for (const ZvDbEntity* e = drw.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        names.push_back(e->Layer()->Name());
    return names;
}

// A new drawing with layers A, B and C after "0", and entities on them that are painted in the
// order C, B, A, "0".
void MakeLayeredDrawing(ZvDbDrawing& drw)
{
    drw.InitNew();
    for (const char16_t* name : {u"A", u"B", u"C"})
        ASSERT_NE(drw.Layers().AddLayer(name), nullptr);
    ZvDbBlock& model = *drw.Blocks().FirstBlock();
    double x = 0.0;
    for (const char16_t* name : {u"C", u"B", u"A", u"0"}) {
        CTestEnt* e = AddTestEnt(model, x += 1.0, 0.0);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(LayerNamed(drw, name), nullptr);
        e->StoreLayer(LayerNamed(drw, name));
    }
}

// The drawing as a saved file makes it, in a drawing of its own.
void ReloadLayeredDrawing(ZvDbDrawing& drw)
{
    const Bytes bytes = ToMemory(drw);
    ASSERT_TRUE(drw.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

// A priority a host puts on a layer.
struct LayerPriorityPut {
    const char16_t* layer;
    int32_t priority;
};

// On the drawing of MakeLayeredDrawing: the steps before the puts, the puts, the steps after.
struct LayerOrderCase {
    const char* what;
    std::function<void(ZvDbDrawing&)> before;
    std::vector<LayerPriorityPut> puts;
    std::function<void(ZvDbDrawing&)> after;
    // The layers of the drawing read back, in table order.
    Names loaded;
    // Whether the case ranked layers: the order of their priorities comes back. Otherwise the
    // places of the layers do.
    bool ranked;
};

void AddLayerD(ZvDbDrawing& drw)
{
    ASSERT_NE(drw.Layers().AddLayer(u"D"), nullptr);
}

const LayerOrderCase kLayerOrderCases[] = {
    {"a new drawing", {}, {}, {}, {u"0", u"A", u"B", u"C"}, false},
    {"several layers with priorities given", {}, {{u"A", 30}, {u"B", -5}, {u"C", 20}}, {}, {u"B", u"0", u"C", u"A"}, true},
    {"equal priorities keep their places among themselves",
     {},
     {{u"0", 7}, {u"A", 7}, {u"B", 7}, {u"C", 3}},
     {},
     {u"C", u"0", u"A", u"B"},
     true},
    {"layer 0 given the highest priority", {}, {{u"0", 100}}, {}, {u"A", u"B", u"C", u"0"}, true},
    {"a layer deleted between its priority and the save",
     [](ZvDbDrawing& drw) { ASSERT_NE(drw.Layers().AddLayer(u"Spare"), nullptr); },
     {{u"Spare", -50}, {u"A", 30}, {u"C", 10}},
     [](ZvDbDrawing& drw) { ASSERT_TRUE(drw.Layers().DeleteLayer(LayerNamed(drw, u"Spare"))); },
     {u"0", u"B", u"C", u"A"},
     true},
    {"a layer added after a load stays on top", ReloadLayeredDrawing, {}, AddLayerD, {u"0", u"A", u"B", u"C", u"D"}, false},
    {"a layer added after the layers were sorted by their priorities stays on top",
     {},
     {{u"A", 30}, {u"C", 10}},
     [](ZvDbDrawing& drw) {
         drw.Layers().SortByPriority();
         AddLayerD(drw);
     },
     {u"0", u"B", u"C", u"A", u"D"},
     false},
    {"a drawing made anew forgets the order asked of the one before",
     {},
     {{u"A", 30}},
     [](ZvDbDrawing& drw) {
         MakeLayeredDrawing(drw);
         // As a layer copied from another drawing brings its priority along.
         LayerNamed(drw, u"A")->priority = 30;
     },
     {u"0", u"A", u"B", u"C"},
     false},
    {"a priority put back as it was asks for nothing",
     [](ZvDbDrawing& drw) {
         ReloadLayeredDrawing(drw);
         AddLayerD(drw);
     },
     {{u"A", 20}},
     {},
     {u"0", u"A", u"B", u"C", u"D"},
     false},
};

TEST(DbFileLayerOrder, PrioritiesAHostGaveComeBackAsTheLayerOrderAndUnrankedLayersKeepTheirPlaces)
{
    TestEntClassScope testClass;
    for (const LayerOrderCase& c : kLayerOrderCases) {
        SCOPED_TRACE(c.what);
        ZvDbDrawing drw;
        MakeLayeredDrawing(drw);
        if (c.before)
            c.before(drw);
        for (const LayerPriorityPut& put : c.puts)
            ASSERT_TRUE(PutLayerPriorityAsHost(LayerNamed(drw, put.layer), put.priority));
        if (c.after)
            c.after(drw);
        const Bytes bytes = ToMemory(drw);
        ZvDbDrawing back;
        ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
        EXPECT_EQ(LayerNamesInTableOrder(back), c.loaded);

        if (c.ranked) {
            // Layers of different priorities keep their ranking.
            for (const ZvDbTableRecord* r = drw.Layers().FirstRecord(); r; r = r->NextRecord()) {
                const ZvDbLayer* rBack = LayerNamed(back, r->Name());
                for (const ZvDbTableRecord* s = drw.Layers().FirstRecord(); s; s = s->NextRecord()) {
                    const ZvDbLayer* sBack = LayerNamed(back, s->Name());
                    ASSERT_TRUE(rBack && sBack);
                    if (r->priority < s->priority) {
                        EXPECT_LT(rBack->priority, sBack->priority) << "a pair of layers lost its ranking";
                    }
                }
            }
            // What the drawing paints once its layers are put in the order of their priorities.
            drw.Layers().SortByPriority();
            back.Layers().SortByPriority();
        } else {
            EXPECT_EQ(LayerNamesInTableOrder(back), LayerNamesInTableOrder(drw));
        }
        drw.Blocks().FirstBlock()->SortEntities(nullptr, true);
        back.Blocks().FirstBlock()->SortEntities(nullptr, true);
        EXPECT_EQ(PaintedLayers(back), PaintedLayers(drw));

        // A drawing read back writes the same file again.
        ZvDbDrawing again;
        const Bytes second = ToMemory(back);
        ASSERT_TRUE(again.LoadFromMemory(second.data(), static_cast<uint32_t>(second.size())));
        EXPECT_EQ(ToMemory(again), second);
    }
}

} // namespace
