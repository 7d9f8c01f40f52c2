// A drawing of lines and arcs read back: each entity with the extents its own update gives, on
// layers that are off as well, and the drawing marked modified by the current settings the read
// entities take as when a single one takes them.
#include "ent_test_support.h"

#include "engine/database/db_layer.h"
#include "engine/entities/ent_arc.h"

#include <cstdint>
#include <vector>

namespace {

bool LoadPassSameRect(const CGeRect& a, const CGeRect& b)
{
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

// Lines and arcs by turns, the odd ones on the given layer.
void LoadPassFill(ZvDbBlock& block, int32_t count, ZvDbLayer* oddLayer)
{
    for (int32_t i = 0; i < count; ++i) {
        const double x = i * 3.0;
        ZvDbEntity* made = i % 2 == 0 ? static_cast<ZvDbEntity*>(entAddLine(block, {x, 1.0}, {x + 2.0, 2.5 + i}))
                                      : static_cast<ZvDbEntity*>(entAddArc(block, {x, -4.0}, 1.0 + i, 0.3, 2.0));
        ASSERT_NE(made, nullptr);
        if (oddLayer && i % 4 >= 2)
            made->SetLayer(oddLayer);
    }
}

class EntLoadPasses : public EntDrawingTest {};

TEST_F(EntLoadPasses, EntitiesOnLayersOnAndOffReadWithTheExtentsTheirUpdateGives)
{
    ZvDbLayer* off = drw.Layers().AddLayer(u"Off");
    LoadPassFill(*model, 24, off);
    off->SetVisible(false);
    const EntBytes bytes = EntDrawingFile(drw);

    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    const ZvDbEntity* source = model->FirstEntity();
    int32_t count = 0;
    for (ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity(), ++count) {
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(LoadPassSameRect(e->Extents(), source->Extents())) << count;
        const CGeRect read = e->Extents();
        e->Update();
        EXPECT_TRUE(LoadPassSameRect(e->Extents(), read)) << count;
        source = source->NextEntity();
    }
    EXPECT_EQ(count, 24);
    // The block's extents are those of its entities that show.
    model->UpdateExtents();
    EXPECT_TRUE(LoadPassSameRect(back.Blocks().FirstBlock()->extents, model->extents));
}

TEST_F(EntLoadPasses, ADrawingOfManyIsMarkedModifiedByTheCurrentSettingsAsADrawingOfOne)
{
    struct Case {
        const char* what;
        uint32_t color;
        uint32_t fillColor;
    };
    const Case cases[] = {
        {"defaults", kDbColorByLayer, kDbColorByLayer},
        {"a current colour", 0x0000ff, kDbColorByLayer},
        {"a current fill colour", kDbColorByLayer, 0x00ff00},
        {"fill colour by block", kDbColorByLayer, kDbColorByBlock},
    };
    for (const Case& c : cases) {
        std::vector<bool> marked;
        for (const int32_t count : {1, 2, 40}) {
            ZvDbDrawing d;
            d.InitNew();
            d.color = c.color;
            d.fillColor = c.fillColor;
            LoadPassFill(*d.Blocks().FirstBlock(), count, nullptr);
            const EntBytes bytes = EntDrawingFile(d);
            ZvDbDrawing back;
            ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()))) << c.what;
            marked.push_back(back.modified);
        }
        EXPECT_EQ(marked[1], marked[0]) << c.what;
        EXPECT_EQ(marked[2], marked[0]) << c.what;
    }
}

} // namespace
