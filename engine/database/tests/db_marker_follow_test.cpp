// Markers following their entity: not while the window suppresses it (grip drags, previews), and
// without disturbing a regeneration that is under way when the entity changes. The drawing's
// scratch regeneration buffers.
#include "engine/runtime/api_state.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_marker.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_regen.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// A segment that regenerates as the entity classes do: into the current regen buffer while one
// is set, else as a path item.
class FollowLine final : public ZvDbEntity {
public:
    // The type number 4246 differs from the 4244 and 4245 used by the other test entities, and
    // home is the block whose markers Update moves.
    explicit FollowLine(ZvDbBlock* home) : ZvDbEntity(4246, home) {}

    std::u16string_view GetTypeName() const override { return u"FollowLine"; }
    ZvDbEntity* Clone(ZvDbBlock&) const override { return nullptr; }
    void Regen(CYqList& items, const CGeXform*, const CRegenContext& context) const override
    {
        // With a target set, the segment goes into that buffer and items stays empty. Whoever
        // needs a path item, as marker placement does, must therefore regenerate with a context
        // that has no target.
        if (context.target) {
            CRegenBuffer::AddSegment(context.target, start, end);
            return;
        }
        auto item = std::make_unique<CItemPline>();
        item->InitSegment(start, end);
        ASSERT_NE(items.Append(std::move(item)), nullptr);
    }
    // Block() is used without a null check, so the line must belong to a block before Update or
    // Move is called.
    void Update() override { Block()->UpdateMarkers(this); }
    void Move(const CGePoint& v) override
    {
        start = start + v;
        end = end + v;
        Update();
    }

    CGePoint start;
    CGePoint end{10, 0};
};

class SuppressScope {
public:
    // The flag is global state shared by the whole process. The destructor sets it to false
    // instead of restoring an earlier value, so scopes must not be nested, and copying is deleted
    // because a copy's end would clear the flag too early.
    explicit SuppressScope(bool on) { apiState().wndSuppressMarkerUpdate = on; }
    ~SuppressScope() { apiState().wndSuppressMarkerUpdate = false; }
    SuppressScope(const SuppressScope&) = delete;
    SuppressScope& operator=(const SuppressScope&) = delete;
};

class DbMarkerFollow : public ::testing::Test {
protected:
    DbMarkerFollow()
    {
        model = drw.Blocks().AddModelSpace();
        line = static_cast<FollowLine*>(model->AddEntity(std::make_unique<FollowLine>(model)));
        // The pick (4, 1) lies one unit beside the segment from (0, 0) to (10, 0), so the marker
        // lands at (4, 0), distance 4. An ASSERT cannot be used in a constructor, hence the null
        // checks in the tests.
        marker = model->AddMarker(*line, {4, 1});
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    FollowLine* line = nullptr;
    ZvMarker* marker = nullptr;
};

TEST_F(DbMarkerFollow, MarkersStayWhileTheWindowSuppressesTheirUpdateAndFollowTheFinalMove)
{
    struct Case {
        bool suppressed;
        double expectedX;
    } const cases[] = {{true, 4.0}, {false, 9.0}};
    for (const Case& c : cases) {
        ASSERT_NE(marker, nullptr);
        // Each case starts from the same state, whatever the previous one left. Suppressed, x
        // stays 4; otherwise the line starts at 5 after the move and the marker stands 4 further
        // on, at 9.
        marker->x = 4.0;
        line->start = {0, 0};
        line->end = {10, 0};
        {
            const SuppressScope scope(c.suppressed);
            line->Move({5, 0});
        }
        EXPECT_DOUBLE_EQ(marker->x, c.expectedX) << "suppressed " << c.suppressed;
    }
    // Linking after a load is no position update: it runs while suppressed.
    const SuppressScope scope(true);
    // This imitates a marker just read from a file, which knows its entity by id only.
    // UpdateMarkers(nullptr) then looks up the entity for that id.
    marker->entity = nullptr;
    marker->id = line->id;
    model->UpdateMarkers(nullptr);
    EXPECT_EQ(marker->entity, line);
}

TEST_F(DbMarkerFollow, AnEntityChangedDuringARegenerationLeavesItsBuffer)
{
    ASSERT_NE(marker, nullptr);
    CRegenBuffer& buffer = drw.RegenBuffer();
    // Emptying the buffer first makes the full polygon count the expected value below; a segment
    // sent there by the marker update would lower it.
    buffer.Reset();
    line->Move({0, 3});
    EXPECT_DOUBLE_EQ(marker->x, 4.0);
    EXPECT_DOUBLE_EQ(marker->y, 3.0);
    EXPECT_EQ(buffer.PolygonsLeft(), kGeRegenMaxPolygons) << "the marker's regeneration went into the buffer";
}

TEST(DbRegenBuffers, EachDrawingHasTwoBuffersThatTakeOutputAtOnce)
{
    ZvDbDrawing drw;
    const std::array<CGePoint, 2> segment{CGePoint{0, 0}, CGePoint{1, 1}};
    CRegenBuffer& own = drw.RegenBuffer();
    CRegenBuffer& hit = drw.HitRegenBuffer();
    EXPECT_NE(&own, &hit);
    // The first buffer already holds its polygon when the second is reset and filled. If they
    // shared storage, the count checked after the loop would not show exactly one polygon used.
    for (CRegenBuffer* b : {&own, &hit}) {
        b->Reset();
        EXPECT_TRUE(b->AppendPolygon(segment, 0));
    }
    EXPECT_EQ(own.PolygonsLeft(), kGeRegenMaxPolygons - 1);
    EXPECT_EQ(&drw.RegenBuffer(), &own) << "the same buffer every time";
    EXPECT_EQ(own.PolygonsLeft(), kGeRegenMaxPolygons - 1) << "asking again keeps its content";
}

} // namespace
