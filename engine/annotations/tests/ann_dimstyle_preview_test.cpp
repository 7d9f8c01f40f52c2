// The dimension style dialog's preview: the entities each mode holds, the style of its dimensions,
// the colour and line weight of its sample geometry, a block emptied on a second call, and a style
// of another drawing or an unknown mode refused with the block left alone.
#include "ann_dim_support.h"

#include "engine/annotations/ann_dimang.h"
#include "engine/annotations/ann_leader.h"
#include "engine/database/db_block.h"
#include "engine/database/db_tables.h"

#include <memory>
#include <vector>

namespace {

class DimStylePreview : public DimDrawingTest {
protected:
    DimStylePreview()
    {
        style = drw.DimStyles().AddDimStyle(u"Preview");
        style->textHeight = 5.0;
        preview = drw.Blocks().AddBlock(u"Preview");
    }

    std::vector<ZvDbEntity*> Entities() const
    {
        std::vector<ZvDbEntity*> out;
        for (ZvDbEntity* e = preview->FirstEntity(); e; e = e->NextEntity())
            if (!e->IsDeleted())
                out.push_back(e);
        return out;
    }

    ZvDbDimStyle* style = nullptr;
    ZvDbBlock* preview = nullptr;
};

TEST_F(DimStylePreview, EachModeHoldsItsSamplesAndDimensions)
{
    const std::vector<std::vector<uint16_t>> kinds = {
        {kEntTypePolyline, kEntTypeCircle, kEntTypeDimLin, kEntTypeDimLin, kEntTypeDimAli, kEntTypeDimAng,
         kEntTypeDimDia},
        {kEntTypePolyline, kEntTypeDimLin, kEntTypeDimLin, kEntTypeDimAli},
        {kEntTypePolyline, kEntTypeDimAng, kEntTypeDimAng, kEntTypeDimAng},
        {kEntTypeCircle, kEntTypeLine, kEntTypeLine, kEntTypeArc, kEntTypeDimDia, kEntTypeDimRad},
        {kEntTypeCircle, kEntTypeDimOrd, kEntTypeDimOrd},
        {kEntTypeLine, kEntTypeLeader},
    };
    for (int32_t mode = 0; mode < static_cast<int32_t>(kinds.size()); ++mode) {
        SCOPED_TRACE(mode);
        // Twice: the second call starts from an emptied block.
        for (int call = 0; call < 2; ++call) {
            ASSERT_TRUE(style->BuildPreview(*preview, mode));
            const std::vector<ZvDbEntity*> made = Entities();
            ASSERT_EQ(made.size(), kinds[static_cast<size_t>(mode)].size());
            for (size_t i = 0; i < made.size(); ++i) {
                EXPECT_EQ(made[i]->TypeCode(), kinds[static_cast<size_t>(mode)][i]) << i;
                if (const auto* d = dynamic_cast<const ZvDbDim*>(made[i])) {
                    EXPECT_EQ(d->Style(), style) << i;
                    // Every dimension has an arc, a measure and extents.
                    EXPECT_TRUE(made[i]->Extents().right > made[i]->Extents().left) << i;
                    if (const auto* a = dynamic_cast<const ZvDbDimAng*>(d)) {
                        EXPECT_EQ(a->DimFlags() & kDimAngFlagNoArc, 0u) << i;
                    }
                } else {
                    EXPECT_EQ(made[i]->Color(), 0x99CCu) << i;
                }
                if (mode > 0) {
                    EXPECT_EQ(made[i]->Lineweight(), 0) << i;
                }
            }
        }
    }
    // The sizes follow the style's text height times its scale.
    ASSERT_TRUE(style->BuildPreview(*preview, 1));
    const double small = Entities()[0]->Extents().right;
    style->overallScale = 2.0;
    ASSERT_TRUE(style->BuildPreview(*preview, 1));
    EXPECT_NEAR(Entities()[0]->Extents().right, 2.0 * small, 1e-9);
    // The second angular dimension of the angles has both extension lines hidden, the third its second.
    ASSERT_TRUE(style->BuildPreview(*preview, 2));
    const auto* second = dynamic_cast<const ZvDbDimAng*>(Entities()[2]);
    const auto* third = dynamic_cast<const ZvDbDimAng*>(Entities()[3]);
    ASSERT_TRUE(second && third);
    EXPECT_FALSE(second->ExtLineShown(1) || second->ExtLineShown(2));
    EXPECT_TRUE(third->TwoLines());
    EXPECT_TRUE(third->ExtLineShown(1));
    EXPECT_FALSE(third->ExtLineShown(2));
    ASSERT_TRUE(style->BuildPreview(*preview, 5));
    EXPECT_EQ(dynamic_cast<const ZvDbLeader*>(Entities()[1])->Text(), u"The Line");
}

TEST_F(DimStylePreview, AStyleOfAnotherDrawingOrAnUnknownModeIsRefused)
{
    ASSERT_TRUE(style->BuildPreview(*preview, 4));
    const size_t before = Entities().size();
    auto other = std::make_unique<ZvDbDrawing>();
    other->InitNew();
    auto* foreign = static_cast<ZvDbDimStyle*>(other->DimStyles().FirstRecord());
    ASSERT_NE(foreign, nullptr);
    EXPECT_FALSE(foreign->BuildPreview(*preview, 0));
    EXPECT_FALSE(style->BuildPreview(*preview, 6));
    EXPECT_FALSE(style->BuildPreview(*preview, -1));
    EXPECT_EQ(Entities().size(), before);
}

} // namespace
