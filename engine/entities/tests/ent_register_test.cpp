// The line's place in the database's registries: the factory makes lines by type code, the
// drawing reader reads them as lines, an explode makes line pieces, the record usage counts the
// arrow styles and the intersections meet lines.
#include "ent_test_support.h"

#include "engine/database/db_factory.h"
#include "engine/database/db_intersect.h"
#include "engine/entities/ent_line.h"
#include "engine/geometry/ge_intersect.h"

namespace {

// The classes are registered before any test reads a drawing.
class EntClassesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { entRegisterClasses(); }
};
[[maybe_unused]] ::testing::Environment* const entEnvironment =
    ::testing::AddGlobalTestEnvironment(new EntClassesEnvironment);

class EntRegistry : public EntDrawingTest {};

TEST_F(EntRegistry, TheFactoryMakesLinesByTypeCodeAndRegisteringTwiceChangesNothing)
{
    entRegisterClasses();
    const DbEntityClass* cls = dbFindEntityClass(kEntTypeLine);
    ASSERT_NE(cls, nullptr);
    ZvDbEntity* made = model->NewEntity(kEntTypeLine);
    ASSERT_NE(dynamic_cast<ZvDbLine*>(made), nullptr);
    EXPECT_EQ(made->TypeCode(), kEntTypeLine);
    EXPECT_NE(made->id, 0u);
    EXPECT_NE(cls->restore, nullptr);
    EXPECT_NE(dbExplodePieces().line, nullptr);
}

TEST_F(EntRegistry, AddLineReportsNothingAndItsCallerReportsOnce)
{
    drw.UndoManager().BeginGroup();
    ZvDbLine* line = entAddLine(*model, {1, 2}, {3, 4});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->start, (CGePoint{1, 2}));
    EXPECT_EQ(line->end, (CGePoint{3, 4}));
    EXPECT_EQ(line->Extents().right, 3.0);
    EXPECT_TRUE(Seen().empty());
    model->ReportNewEntity(*line);
    drw.UndoManager().EndGroup();
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddEntity);
}

TEST_F(EntRegistry, ExplodingADrawingMakesLinePieces)
{
    ZvDbLine* line = AddLine({0, 0}, {5, 5});
    line->Update();
    ASSERT_TRUE(drw.ExplodeAll(kDrwExplodeLines));
    EXPECT_TRUE(line->IsDeleted());
    const auto* piece = dynamic_cast<const ZvDbLine*>(line->NextEntity());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->start, (CGePoint{0, 0}));
    EXPECT_EQ(piece->end, (CGePoint{5, 5}));
    EXPECT_FALSE(piece->IsDeleted());
}

TEST_F(EntRegistry, ArrowStylesCountAsUsed)
{
    ZvDbDimStyle* open = AddStyle(u"Open", 6);
    ZvDbLine* line = AddLine({0, 0}, {5, 5});
    line->SetArrowStyle(open, kLineArrowStart);
    line->SetArrowStyle(open, kLineArrowEnd);
    drw.CountRecordUsage();
    // Named at both ends, the style counts once.
    EXPECT_EQ(open->usageCount, 1);
    EXPECT_EQ(standard->usageCount, 0);
}

TEST_F(EntRegistry, LinesMeetInTheIntersections)
{
    ZvDbLine* a = AddLine({0, 0}, {10, 10});
    ZvDbLine* b = AddLine({0, 10}, {10, 0});
    ZvDbLine* c = AddLine({20, 0}, {30, 0});
    ASSERT_EQ(geEntIntersect(a, 0, b), 1);
    CGePoint p;
    ASSERT_TRUE(geInterGetPoint(0, p));
    EXPECT_NEAR(p.x, 5.0, 1e-12);
    EXPECT_NEAR(p.y, 5.0, 1e-12);
    EXPECT_EQ(geEntIntersect(a, 0, c), 0);
    // Extended, the first line reaches the third one's line.
    EXPECT_EQ(geEntIntersect(c, kDbExtendFirst, a), 1);
}

} // namespace
