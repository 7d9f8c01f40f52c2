// Camera frames: the defaults and the added frame with its report and undo, the corner rule with
// drags across the fixed corner, the setters and their register puts, negative scales, turns, and
// records read as two corners.
#include "engine/entities/tests/ent_test_support.h"
#include "engine/annotations/tests/ann_test_support.h"

#include "engine/annotations/ann_camera.h"
#include "engine/annotations/ann_register.h"
#include "engine/database/db_file.h"
#include "engine/database/db_grip.h"
#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Tests camera frames through a fixture that registers the annotation classes, adds frames to the
// model block and compares their corners. Frame() clears the reports that adding causes, so what a
// test later finds in Seen() comes from its own calls. Most tests start from the default 100 x 70
// frame at the origin, change it through one method, then check the corners and often the reports
// or the undo.
class CameraTest : public EntDrawingTest {
protected:
    CameraTest() { annRegisterClasses(); }

    ZvDbCamera* Frame(double left = 0, double bottom = 0, double w = 100, double h = 70)
    {
        ZvDbCamera* c = annAddCamview(*model, left, bottom, w, h);
        EXPECT_NE(c, nullptr);
        Forget();
        return c;
    }

    // Compares side by side, so a frame whose corners are crossed does not match its ordered form.
    // The tolerance absorbs rounding from turns and ratios.
    static bool Is(const ZvDbCamera& c, const CGeRect& r)
    {
        const CGeRect& f = c.Frame();
        return std::fabs(f.left - r.left) < 1e-9 && std::fabs(f.bottom - r.bottom) < 1e-9 &&
               std::fabs(f.right - r.right) < 1e-9 && std::fabs(f.top - r.top) < 1e-9;
    }
};

} // namespace

TEST_F(CameraTest, ANewFrameAndAnAddedOne)
{
    ZvDbCamera* fresh = annNewCamera(*model);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(Is(*fresh, {0, 0, 100, 70}));
    EXPECT_FALSE(fresh->IsClosed());
    EXPECT_EQ(fresh->GetTypeName(), u"Camera");
    EXPECT_EQ(fresh->GetPropRowCount(), 5);

    // NaN is listed apart from zero and negative sizes because it compares false with everything,
    // so a plain test for w <= 0 would let it through.
    for (const auto& [w, h] : std::vector<std::pair<double, double>>{{0, 10}, {10, 0}, {-5, 10}, {NAN, 1}})
        EXPECT_EQ(annAddCamview(*model, 1, 2, w, h), nullptr) << w << " " << h;

    Forget();
    const size_t records = drw.UndoManager().Records().Count();
    drw.UndoManager().BeginGroup();
    ZvDbCamera* c = annAddCamview(*model, 10, 20, 40, 30);
    drw.UndoManager().EndGroup();
    ASSERT_NE(c, nullptr);
    // The call takes a width and height, the frame holds corners: 10 + 40 and 20 + 30 both give
    // 50.
    EXPECT_TRUE(Is(*c, {10, 20, 50, 50}));
    EXPECT_TRUE(Is(*c, c->Extents()));
    // One entity-added report: the host hears of it, the drawing is modified and undo takes it.
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddEntity);
    EXPECT_TRUE(drw.modified);
    EXPECT_GT(drw.UndoManager().Records().Count(), records);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_TRUE(c->IsDeleted());
}

// Corners dragged with the ratio kept; onto or across the fixed corner nothing changes and the
// drag answers false.
TEST_F(CameraTest, CornerDragsKeepTheRatio)
{
    struct Case {
        int32_t grip;
        CGePoint to;
        bool taken;
        CGeRect after;
    };
    // The larger of the two ratios sets the size. Grip 2 dragged to (150, 80) asks for 1.5 across
    // and about 1.14 up, so 1.5 wins and gives 150 x 105; at (120, 140) the height wins with 2.
    // Grip 1 holds the corner (100, 0), so (-100, 100) doubles the frame to the left and upwards.
    // Grip 4 moves the frame whole, centring it on the point, and grip 5 is refused.
    const std::vector<Case> cases{
        {2, {150, 80}, true, {0, 0, 150, 105}},
        {2, {120, 140}, true, {0, 0, 200, 140}},
        {2, {-10, 50}, false, {0, 0, 100, 70}},
        {2, {50, 0}, false, {0, 0, 100, 70}},
        {0, {50, 35}, true, {50, 35, 100, 70}},
        {0, {120, -10}, false, {0, 0, 100, 70}},
        {1, {-100, 100}, true, {-100, 0, 100, 140}},
        {3, {50, -70}, true, {0, -70, 200, 70}},
        {3, {-1, -70}, false, {0, 0, 100, 70}},
        {4, {0, 0}, true, {-50, -35, 50, 35}},
        {5, {1, 1}, false, {0, 0, 100, 70}},
    };
    for (const Case& k : cases) {
        // A new frame for each case, so no drag starts from the result of another.
        ZvDbCamera* c = Frame();
        EXPECT_EQ(c->PutGrip(k.grip, k.to, 0.0, 0), k.taken) << k.grip;
        EXPECT_TRUE(Is(*c, k.after)) << k.grip << " to " << k.to.x << "," << k.to.y;
        if (!k.taken) {
            EXPECT_TRUE(Seen().empty());
        }
    }
    ZvDbCamera* c = Frame();
    ZvGrip grip;
    for (int32_t n = 0; n <= kCameraGripCentre; ++n)
        EXPECT_TRUE(c->GetGrip(n, grip));
    EXPECT_FALSE(c->GetGrip(kCameraGripCentre + 1, grip));
    EXPECT_FALSE(c->GetGrip(-1, grip));
    // Picked by an edge, not inside.
    EXPECT_TRUE(c->HitRect({99, 30, 101, 31}, true, false, kRegenStepNone));
    EXPECT_FALSE(c->HitRect({40, 30, 41, 31}, true, false, kRegenStepNone));
    // With the second argument false, touching an edge is not enough: the rectangle has to enclose
    // the whole frame, as the next one does.
    EXPECT_FALSE(c->HitRect({99, 30, 101, 31}, false, false, kRegenStepNone));
    EXPECT_TRUE(c->HitRect({-1, -1, 101, 71}, false, false, kRegenStepNone));
}

TEST_F(CameraTest, SettersReportWhatChangedAndUndoGivesItBack)
{
    ZvDbCamera* c = Frame();
    c->SetLeft(10);
    // Moving the left side carries the right along, so the width stays 100 and only X is reported.
    EXPECT_TRUE(Is(*c, {10, 0, 110, 70}));
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kCameraPropX}));
    Forget();
    c->SetLeft(10);
    EXPECT_TRUE(Seen().empty());

    // The register put of the width keeps the height; a height of 0 is refused.
    apiRegisters().real = 50.0;
    EXPECT_TRUE(c->PutProp(kCameraPropW, kApiTypeReal));
    EXPECT_TRUE(Is(*c, {10, 0, 60, 70}));
    apiRegisters().real = 0.0;
    EXPECT_FALSE(c->PutProp(kCameraPropH, kApiTypeReal));
    EXPECT_TRUE(Is(*c, {10, 0, 60, 70}));
    // The register still holds the refused 0, so reading 50 shows that GetProp wrote the width
    // into it.
    EXPECT_TRUE(c->GetProp(kCameraPropW));
    EXPECT_DOUBLE_EQ(apiRegisters().real, 50.0);

    Forget();
    drw.UndoManager().BeginGroup();
    // Scaling about the origin takes 10 to 20, the width 50 to 100 and the height 70 to 210. The
    // bottom is 0 and stays there, so Y is missing from the reports.
    c->Scale({0, 0}, 2.0, 3.0);
    drw.UndoManager().EndGroup();
    EXPECT_TRUE(Is(*c, {20, 0, 120, 210}));
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kCameraPropX, kCameraPropW, kCameraPropH}));
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_TRUE(Is(*c, {10, 0, 60, 70}));
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_TRUE(Is(*c, {20, 0, 120, 210}));
}

// A negative factor turns the frame over; its corners stay ordered so that its size stays positive.
TEST_F(CameraTest, NegativeScalesKeepTheCornersOrdered)
{
    struct Case {
        double sx;
        double sy;
        CGeRect after;
    };
    // With -2 and -0.5 the right side lands at -200 and the top at -35, and these become the left
    // and bottom. A zero factor refuses the whole scale, so the 2 beside it has no effect either.
    const std::vector<Case> cases{
        {-1, 1, {-100, 0, 0, 70}},
        {1, -1, {0, -70, 100, 0}},
        {-2, -0.5, {-200, -35, 0, 0}},
        {0, 2, {0, 0, 100, 70}},
    };
    for (const Case& k : cases) {
        ZvDbCamera* c = Frame();
        c->Scale({0, 0}, k.sx, k.sy);
        EXPECT_TRUE(Is(*c, k.after)) << k.sx << " " << k.sy;
        EXPECT_GE(c->Width(), 0.0);
        EXPECT_GE(c->Height(), 0.0);
    }
    ZvDbCamera* c = Frame();
    // The arguments are two corners in either order. Crossed ones are sorted, while a rectangle
    // without size leaves the frame as it was.
    c->SetRect(100, 70, 0, 0);
    EXPECT_TRUE(Is(*c, {0, 0, 100, 70}));
    c->SetRect(0, 0, 0, 0);
    EXPECT_TRUE(Is(*c, {0, 0, 100, 70}));
}

TEST_F(CameraTest, ATurnMovesTheCentreAndKeepsTheFrameUpright)
{
    ZvDbCamera* c = Frame();
    c->Rotate({0, 0}, std::numbers::pi / 2);
    // The centre (50, 35) turns to (-35, 50) while the size stays 100 x 70, giving -35 ± 50 across
    // and 50 ± 35 up.
    EXPECT_TRUE(Is(*c, {-85, 15, 15, 85}));
    Forget();
    c->Rotate({0, 0}, 0.0);
    EXPECT_TRUE(Seen().empty());
}

TEST_F(CameraTest, ARecordIsReadAsTwoCorners)
{
    ZvDbCamera* c = Frame(5, 6, 7, 8);
    EntBytes bytes = EntSave(*c);
    // The four doubles at the end, written as (100, 70, 0, 0).
    const std::vector<double> crossed{100, 70, 0, 0};
    // Relies on the corners being the last 32 bytes of the record; a field saved after them would
    // make this overwrite the wrong bytes.
    std::memcpy(bytes.data() + bytes.size() - 32, crossed.data(), 32);
    ZvDbCamera read(model);
    // Set before loading so that the later check shows the load clears it.
    read.flags |= kEntFlagClosed;
    ASSERT_TRUE(EntLoad(read, bytes, kZvdVersion));
    EXPECT_TRUE(Is(read, {0, 0, 100, 70}));
    EXPECT_FALSE(read.IsClosed());
    // The extents must already fit the sorted corners after the load, with no Update called here.
    EXPECT_TRUE(Is(read, read.Extents()));
}
