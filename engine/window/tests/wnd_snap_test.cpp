// Cursor snapping of the drawing window: the sources in their order, the host's snap event, place
// points, grips, the grid and the snap rectangle, object snap, polar tracking and ortho, the
// keyboard move of the selection and the overlay that snapping draws.
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_point.h"
#include "engine/entities/ent_xline.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_snap_draw.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// The pixel size is read after the zoom, because each tolerance in these tests is a number of
// pixels converted to drawing units with it. The window is declared after the drawing and goes
// before it.
class WindowSnap : public WindowFixture {
protected:
    WindowSnap()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->SetBlock(model, false);
        window->ZoomRect({0, 0, 100, 100}, true);
        px = window->View().pixelSize;
    }

    // The handler answers 1 and hands back this point.
    static void AnswerPoint(const CGePoint& p)
    {
        Listen(kEventSnap);
        eventLog().during = [p](ZvEventRec& rec) {
            rec.payload.reals[0] = p.x;
            rec.payload.reals[1] = p.y;
            dbEventState().returnCode = 1;
        };
    }
    // A point entity whose place list names the blocks.
    ZvDbPoint* PlacePoint(const CGePoint& at, const std::vector<std::u16string>& names)
    {
        ZvDbPoint* p = entAddPoint(*model, at);
        std::vector<ZvPointPlace> places;
        for (const auto& name : names)
            places.push_back({name, 0.0, 0.0});
        EXPECT_TRUE(p->AllocXData(static_cast<int32_t>(kPointPlacesHead + kPointPlacesMax * kPointPlaceSize),
                                  kXDataKindPointBlocks, 0));
        entWritePointPlaces(p->XData()->Bytes(), places);
        return p;
    }
    // The window's list takes ownership of the grip; the returned pointer lasts until that list is
    // cleared.
    ZvGrip* HostGrip(const CGePoint& at)
    {
        auto grip = std::make_unique<ZvGrip>();
        grip->SetPoint(at, kGripPoint);
        return window->grips.Append(std::move(grip));
    }
    struct Snapped {
        bool done = false;
        CGePoint point;
    };
    // The cursor is moved to the tested point first, since some sources look at the cursor and not
    // at the point handed in.
    Snapped Snap(const CGePoint& at, bool click)
    {
        // The pixel stays where the test put it: the host's snap event carries it.
        CBaseWndTestAccess::PlaceCursor(*window, at, window->MousePos());
        Snapped s;
        s.done = window->SnapPoint(at, s.point, click);
        return s;
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    double px = 0.0;
};

// Seven sources are set up around (50,50) with a different result each, so the point alone tells
// which one won. Each step then takes its winner away and lets the next in order come through;
// with the last one gone nothing snaps.
TEST_F(WindowSnap, TheFirstSourceThatYieldsAPointWinsInTheirFixedOrder)
{
    const CGePoint at{50, 50};
    ZvDbLine* through = entAddLine(*model, {40, 50}, {60, 50});
    // The start at (51,50) is the one endpoint near the cursor; those of the line through it lie
    // 10 units away.
    entAddLine(*model, {51, 50}, {51, 80});
    ASSERT_NE(model->AddMarker(*through, {50.1, 50}), nullptr);
    AnswerPoint({1, 1});
    drw.placePoints.push_back({{50.2, 50}, 0});
    HostGrip({50.3, 50});
    // Object snap takes part here only while a grip is dragged, which is why ending the drag
    // removes that source although its modes stay on.
    window->StartGripDrag();
    window->Osnap().running = true;
    window->Osnap().modes = kOsnapEndpoint;
    window->RectSnap().rect = {52, 52, 90, 90};
    window->RectSnap().snap = true;
    // With a step of 3, 50 / 3 = 16.7 rounds to 17 and gives 51, clear of the other results.
    window->Grid().stepX = window->Grid().stepY = 3;
    window->Grid().snap = true;

    struct Step {
        const char* source;
        CGePoint expected;
        std::function<void()> thenRemove;
    };
    const Step steps[] = {
        {"marker", {50.1, 50}, [&] { drw.markersEdit = false; }},
        {"host", {1, 1}, [&] { ResetEvents(); }},
        {"place point", {50.2, 50}, [&] { drw.placePoints.clear(); }},
        {"host grip", {50.3, 50}, [&] { window->grips.Clear(); }},
        {"object snap", {51, 50}, [&] { window->EndGripDrag(); }},
        {"snap rectangle", {52, 52}, [&] { window->RectSnap().snap = false; }},
        {"grid", {51, 51}, [&] { window->Grid().snap = false; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.source);
        const Snapped s = Snap(at, true);
        EXPECT_TRUE(s.done);
        ExpectNear(s.point, step.expected);
        step.thenRemove();
    }
    EXPECT_FALSE(Snap(at, true).done);
    EXPECT_EQ(window->curMarker, nullptr) << "the hot marker is forgotten at every snap";
}

TEST_F(WindowSnap, TheHostsSnapEventCarriesThePointBoxAndClickAndAZeroAnswerSnapsNothing)
{
    // Without a handler that answers, the return code stays 0: the event is sent with all its
    // data, but no point is taken from it.
    Listen(kEventSnap);
    CBaseWndTestAccess::StoreMousePos(*window, {123, 45});
    EXPECT_FALSE(Snap({10, 20}, true).done);
    ASSERT_EQ(Seen().size(), 1u);
    const ZvEventPayload& p = Seen()[0].payload;
    EXPECT_EQ(p.window, window->Handle());
    EXPECT_EQ(p.block, model->Handle());
    EXPECT_EQ(p.drawing, drw.Handle());
    EXPECT_DOUBLE_EQ(p.reals[0], 10);
    EXPECT_DOUBLE_EQ(p.reals[1], 20);
    // The size of the pick box, enlarged by one pixel, is sent in drawing units, so the host can
    // compare it with coordinates directly.
    EXPECT_DOUBLE_EQ(p.reals[2], (wndState().pickBoxSize + 1) * px);
    EXPECT_EQ(p.ints[0], 123);
    EXPECT_EQ(p.ints[1], 45);
    EXPECT_EQ(p.ints[2], 1);
    AnswerPoint({7, 8});
    const Snapped s = Snap({10, 20}, false);
    EXPECT_TRUE(s.done);
    ExpectNear(s.point, {7, 8});
    // The last integer says whether this was a click, here a mere movement.
    EXPECT_EQ(Seen().back().payload.ints[2], 0);
}

// Two reasons for skipping are kept apart. A hot grip of the host is passed over although it lies
// exactly on the point. A hot grip of the selection is passed over only during a drag, where it
// would otherwise hold the cursor at its own place; after the drag it snaps again.
TEST_F(WindowSnap, GripsSnapButAHotHostGripAndTheDraggedGripAreSkipped)
{
    ZvGrip* hot = HostGrip({50, 50});
    hot->hot = true;
    ZvDbLine* line = entAddLine(*model, {50.5, 50}, {70, 50});
    // Selecting the line is what gives it grips; the first is that of its start at (50.5,50).
    model->SelectEnt(*line, true);
    ZvGrip* first = model->Selection().FirstGrip();
    ASSERT_NE(first, nullptr);
    ExpectNear(first->position, {50.5, 50});
    Snapped s = Snap({50, 50}, true);
    EXPECT_TRUE(s.done);
    SCOPED_TRACE("the hot host grip is passed over");
    ExpectNear(s.point, {50.5, 50});
    first->hot = true;
    window->StartGripDrag();
    EXPECT_FALSE(Snap({50, 50}, true).done) << "the dragged grip snaps nothing";
    window->EndGripDrag();
    EXPECT_TRUE(Snap({50, 50}, true).done) << "a hot grip not dragged still snaps";
}

// Of the points set up only the first counts. The second names another block, the third differs by
// a small letter, which shows that case matters, and the fourth is deleted. A list may name
// several blocks, and a match at any position is enough.
TEST_F(WindowSnap, PlacePointsAreThoseNamingTheBlockAndHostileNameCountsStayWithinTheData)
{
    ZvDbBlock* chair = drw.Blocks().AddBlock(u"Chair");
    ASSERT_NE(chair, nullptr);
    const ZvDbPoint* named = PlacePoint({10, 10}, {u"Table", u"Chair"});
    PlacePoint({20, 10}, {u"Table"});
    PlacePoint({30, 10}, {u"chair"});
    PlacePoint({40, 10}, {u"Chair"})->SetDeleted(true);
    // A count far beyond the data: only what the data holds may be read.
    ZvDbPoint* hostile = entAddPoint(*model, {60, 10});
    // There is room for the head and a single place, while the count written below claims 60000. A
    // reader has to take the smaller of the two limits, or it would run past the end of the data.
    ASSERT_TRUE(hostile->AllocXData(static_cast<int32_t>(kPointPlacesHead + kPointPlaceSize), kXDataKindPointBlocks, 0));
    auto bytes = hostile->XData()->Bytes();
    std::fill(bytes.begin(), bytes.end(), uint8_t{'C'});
    const uint16_t huge = 60000;
    std::memcpy(bytes.data() + 2, &huge, sizeof huge);

    window->CollectPlacePoints(*chair);
    ASSERT_EQ(drw.placePoints.size(), 1u);
    ExpectNear(drw.placePoints[0].point, {10, 10});
    EXPECT_EQ(drw.placePoints[0].entity, named->Handle());
    // The cursor lies 0.7 units off, and the result is the stored point itself.
    const Snapped s = Snap({10.5, 10.5}, false);
    EXPECT_TRUE(s.done);
    ExpectNear(s.point, {10, 10});
    window->ClearPlacePoints();
    EXPECT_TRUE(drw.placePoints.empty());
    EXPECT_FALSE(Snap({10.5, 10.5}, false).done);
}

// Each axis is rounded by itself from the base (1,0). For x = 4 the offset of 3 is 1.5 steps,
// which rounds to 2 and gives 5; for x = -2 it is -1.5, which rounds to -2 and gives -3. Halves
// thus move away from the base on both sides.
TEST_F(WindowSnap, TheGridRoundsHalfAwayFromItsBaseOnlyForStepsBelowAQuarterOfTheView)
{
    ZvGrid& grid = window->Grid();
    grid.baseX = 1;
    grid.baseY = 0;
    grid.stepX = 2;
    grid.stepY = 2;
    struct Case {
        CGePoint in;
        CGePoint out;
    };
    const Case cases[] = {
        {{2.9, 0.9}, {3, 0}}, {{4, 1}, {5, 2}}, {{-2, -1}, {-3, -2}}, {{1, 0}, {1, 0}}, {{0.2, -2.9}, {1, -2}},
    };
    for (const Case& c : cases) {
        CGePoint p = c.in;
        EXPECT_TRUE(window->SnapToGrid(p));
        ExpectNear(p, c.out);
    }
    // The larger side of the view is 100 x 4 / 3: a quarter of it is 33.3.
    grid.stepX = 40;
    CGePoint p{47, 47};
    EXPECT_TRUE(window->SnapToGrid(p));
    ExpectNear(p, {47, 48});
    grid.stepY = 40;
    p = {47, 47};
    EXPECT_FALSE(window->SnapToGrid(p));
    // The wider view raises the limit to about 66.7, so the same steps work again: x takes one
    // step of 40 from its base 1, y one from 0.
    window->ZoomRect({0, 0, 200, 200}, true);
    EXPECT_TRUE(window->SnapToGrid(p));
    ExpectNear(p, {41, 40});
}

// Each axis is pulled by itself, so a point off a corner moves in both and one beside an edge in
// one. The answer tells whether the point moved: inside, on the edge and beyond the reach it is
// false, and the point keeps its place. The reach lies somewhere between 10 and 60 pixels.
TEST_F(WindowSnap, TheSnapRectanglePullsPointsJustOutsideOntoItsEdges)
{
    window->RectSnap().rect = {20, 20, 60, 60};
    const double g = 10 * px;
    struct Case {
        const char* name;
        CGePoint in;
        bool moved;
        CGePoint out;
    };
    const Case cases[] = {
        {"strictly inside", {30, 30}, false, {30, 30}},
        {"ten pixels left and above", {20 - g, 60 + g}, true, {20, 60}},
        {"below only", {40, 20 - g}, true, {40, 20}},
        {"right only", {60 + g, 40}, true, {60, 40}},
        {"beyond the pull", {20 - 60 * px, 40}, false, {20 - 60 * px, 40}},
        {"on the edge", {20, 40}, false, {20, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGePoint p = c.in;
        EXPECT_EQ(window->SnapToRect(p), c.moved);
        ExpectNear(p, c.out);
    }
}

// Object snap is made ready for every test by a running grip drag. The aperture is turned from
// pixels into drawing units. The reference to the settings is bound after the base class has built
// the window, and holds as long as that window does.
class WindowOsnap : public WindowSnap {
protected:
    WindowOsnap()
    {
        window->StartGripDrag();
        osnap.running = true;
        aperture = wndState().osnapAperSize * px;
    }
    ZvOsnap& osnap = window->Osnap();
    double aperture = 0.0;
};

// The endpoint is 0.22 units from the cursor and the crossing 0.63, so distance alone would choose
// the endpoint. With the intersection mode on, the crossing is taken all the same; without it the
// endpoint is.
TEST_F(WindowOsnap, TheFirstCrossingPairBeatsANearerEndpointOnlyWithIntersections)
{
    entAddLine(*model, {10, 0}, {10, 20});
    entAddLine(*model, {0, 10}, {10.5, 10});
    const CGePoint at{10.6, 10.2};
    osnap.modes = kOsnapInter | kOsnapEndpoint;
    Snapped s = Snap(at, true);
    EXPECT_TRUE(s.done);
    ExpectNear(s.point, {10, 10});
    EXPECT_EQ(window->lastSnapKind, kOsnapInter);
    osnap.modes = kOsnapEndpoint;
    s = Snap(at, true);
    ExpectNear(s.point, {10.5, 10});
    EXPECT_EQ(window->lastSnapKind, kOsnapEndpoint);
}

// Both endpoints are exactly one unit away. A later candidate has to be strictly nearer to replace
// an earlier one, so the result does not flicker between equals.
TEST_F(WindowOsnap, EqualDistancesKeepTheEarlierEntity)
{
    entAddLine(*model, {51, 50}, {51, 70});
    entAddLine(*model, {49, 50}, {49, 30});
    osnap.modes = kOsnapEndpoint;
    const Snapped s = Snap({50, 50}, true);
    ExpectNear(s.point, {51, 50});
}

// The aperture is a square, but its corner is further off than its side: 0.9 both ways is a
// distance of 1.27 apertures. Such a candidate is remembered, so its marker can be drawn, yet a
// movement does not move the point to it.
TEST_F(WindowOsnap, ACandidateAtTheApertureCornerShowsItsMarkerButOnlyAClickTakesIt)
{
    const CGePoint at{50, 50};
    const CGePoint corner{at.x + 0.9 * aperture, at.y + 0.9 * aperture};
    entAddLine(*model, corner, {corner.x + 20, corner.y + 20});
    osnap.modes = kOsnapEndpoint;
    EXPECT_FALSE(Snap(at, false).done);
    EXPECT_EQ(window->lastSnapKind, kOsnapEndpoint);
    ExpectNear(window->lastSnap, corner);
    const Snapped s = Snap(at, true);
    EXPECT_TRUE(s.done);
    ExpectNear(s.point, corner);
    // Nothing near: the kind goes back to none.
    EXPECT_FALSE(Snap({90, 90}, false).done);
    EXPECT_EQ(window->lastSnapKind, 0);
}

// A perpendicular needs a point to start from. Without one the snap fails but notes the entity and
// the mode for later. With the last point at (30,80) the foot is (30,50), whatever the x of the
// cursor.
TEST_F(WindowOsnap, APerpendicularWithoutALastPointIsDeferredAndTheOneShotModeRules)
{
    ZvDbLine* line = entAddLine(*model, {0, 50}, {100, 50});
    osnap.modes = kOsnapPerpend;
    EXPECT_FALSE(Snap({30, 50.5}, true).done);
    EXPECT_EQ(osnap.deferredEntity, line->Handle());
    EXPECT_EQ(osnap.deferredMode, kOsnapPerpend);
    const CGePoint last{30, 80};
    window->SetLastPoint(&last);
    // With a last point: the foot of the perpendicular.
    Snapped s = Snap({31, 50.5}, true);
    EXPECT_TRUE(s.done);
    ExpectNear(s.point, {30, 50});

    osnap.modes = kOsnapEndpoint;
    // The one-shot mode replaces the running modes: the midpoint is found though only endpoints
    // are switched on. Set to none it switches object snap off, even with an endpoint 0.7 units
    // away.
    osnap.oneShot = kOsnapMidpoint;
    s = Snap({50.5, 50.5}, true);
    ExpectNear(s.point, {50, 50});
    osnap.oneShot = kOsnapNone;
    window->SetLastPoint(nullptr);
    EXPECT_FALSE(Snap({0.5, 50.5}, true).done) << "no object snap for this pick";
}

TEST_F(WindowOsnap, EntitiesThatHitByPixelsAreCollectedWithinTwiceThePixelSize)
{
    // A construction line is hit away from its base only by the pixel size the search gives it.
    entAddXline(*model, {0, 50}, false, 0.0);
    osnap.modes = kOsnapNearest;
    const Snapped s = Snap({80, 50.2}, true);
    EXPECT_TRUE(s.done);
    ExpectNear(s.point, {80, 50});
    EXPECT_EQ(window->lastSnapKind, kOsnapNearest);
}

// Tracking projects the cursor onto the nearest ray from the last point: (10,10.5) falls on the 45
// degree ray at (10.25,10.25). With distance steps the length along the ray is then rounded to a
// multiple of 10, so 14.9 gives 10 and 15.1 gives 20.
TEST_F(WindowSnap, PolarTrackingSnapsOntoTheRayWithDistanceStepsAndOrthoUsesTheCursor)
{
    ZvPtrack& track = window->Ptrack();
    track.on = true;
    track.BuildAngleList();
    window->StartGripDrag();
    const CGePoint origin{0, 0};
    window->SetLastPoint(&origin);
    struct Case {
        const char* name;
        bool distOn;
        CGePoint cursor;
        CGePoint out;
    };
    const Case cases[] = {
        {"slightly below the 0 degree ray", false, {20, -0.3}, {20, 0}},
        {"near the 45 degree ray", false, {10, 10.5}, {10.25, 10.25}},
        {"14.9 goes to 10", true, {14.9, -0.2}, {10, 0}},
        {"15.1 goes to 20", true, {15.1, 0.2}, {20, 0}},
    };
    track.distStep = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        track.distOn = c.distOn;
        const Snapped s = Snap(c.cursor, false);
        EXPECT_TRUE(s.done);
        ExpectNear(s.point, c.out);
        CGePoint a;
        CGePoint b;
        ASSERT_TRUE(track.GetTrackLine(a, b));
        ExpectNear(a, origin);
        // The tracking line runs from the last point to the snapped one, after the distance has
        // been rounded.
        ExpectNear(b, c.out);
    }
    bool horizontal = true;
    bool vertical = true;
    // The last case left a line along the 0 degree ray, so the horizontal flag is cleared and the
    // vertical one kept.
    EXPECT_TRUE(window->TrackAlign(true, horizontal, vertical));
    EXPECT_FALSE(horizontal);
    EXPECT_TRUE(vertical);
    EXPECT_FALSE(Snap({20, 7}, false).done) << "between the rays";

    track.on = false;
    window->SetOrtho(true);
    // Ortho keeps the axis on which the cursor is further from the last point and sets the other
    // to zero. The distance steps of polar tracking apply although tracking itself is off; -15
    // lies halfway and goes to -20, away from the origin.
    const Case ortho[] = {
        {"vertical", false, {3, 24}, {0, 24}},
        {"horizontal", false, {-24, 3}, {-24, 0}},
        {"up by steps", true, {3, 24}, {0, 20}},
        {"down by steps", true, {3, -26}, {0, -30}},
        {"left by steps", true, {-15, 3}, {-20, 0}},
    };
    for (const Case& c : ortho) {
        SCOPED_TRACE(c.name);
        track.distOn = c.distOn;
        window->MoveCursorTo(c.cursor);
        CGePoint out;
        EXPECT_TRUE(window->SnapPoint({99, 99}, out, false)) << "ortho takes the cursor, not the point";
        ExpectNear(out, c.out);
    }
}

// Code 39 moves right, 40 down, 36 enlarges and 33 turns. The expected values show the amounts:
// the first flag gives a step of 1, the second one of 0.01 or a factor of 1.01, and a turn without
// flags is one degree. The base travels with the selection, so later turns and scalings stay
// centred on it.
TEST_F(WindowSnap, TheKeyboardMoveStepsTurnsAndScalesAboutItsBase)
{
    ZvDbLine* line = entAddLine(*model, {10, 10}, {20, 10});
    model->SelectEnt(*line, true);
    window->kbMove.base = {10, 10};
    EXPECT_TRUE(window->KbMoveSelection(39, true, false));
    ExpectNear(line->start, {11, 10});
    ExpectNear(window->kbMove.base, {11, 10});
    EXPECT_TRUE(window->KbMoveSelection(40, false, true));
    ExpectNear(line->start, {11, 9.99});
    EXPECT_TRUE(window->KbMoveSelection(36, false, true));
    EXPECT_NEAR(line->end.x - line->start.x, 10 * 1.01, 1e-9);
    EXPECT_TRUE(window->KbMoveSelection(33, false, false));
    EXPECT_NEAR(std::atan2(line->end.y - line->start.y, line->end.x - line->start.x), std::numbers::pi / 180, 1e-9);
    // Codes just outside the range of handled keys are refused.
    EXPECT_FALSE(window->KbMoveSelection(41, false, false));
    EXPECT_FALSE(window->KbMoveSelection(32, false, false));

    struct Setter {
        bool (ZvWindow::*set)(double);
        double taken;
        std::vector<double> refused;
    };
    const double nan = std::nan("");
    // The limits are tested right at their edge: a quarter of pi is the largest angle taken and
    // the next double above it is refused, while a scale has to be more than 1 and at most 2.
    const Setter setters[] = {
        {&ZvWindow::SetKbMoveStep, 1e-9, {0.0, -1.0, nan, INFINITY}},
        {&ZvWindow::SetKbMoveAngle, std::numbers::pi / 4, {0.0, 0.7853981633974484, nan}},
        {&ZvWindow::SetKbMoveScale, 2.0, {1.0, 2.0000001, nan}},
    };
    for (const Setter& s : setters) {
        EXPECT_TRUE((window.get()->*s.set)(s.taken));
        for (const double v : s.refused)
            EXPECT_FALSE((window.get()->*s.set)(v)) << v;
    }
    // The refused values must not have replaced those taken before them.
    EXPECT_DOUBLE_EQ(window->kbMove.distance, 1e-9);
    EXPECT_DOUBLE_EQ(window->kbMove.angle, std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(window->kbMove.scale, 2.0);
}

// Snap result and tracking line are set by hand, so the drawing is tested without a snap. With the
// last argument false nothing is drawn and the answer is false.
TEST_F(WindowSnap, TheOverlayDrawsTheApertureTheMarkerAndTheTrackingLineOnce)
{
    window->Osnap().running = true;
    window->Osnap().modes = kOsnapEndpoint;
    window->lastSnap = window->PixelToDrw(100, 100);
    window->lastSnapKind = kOsnapEndpoint;
    ZvPtrack& track = window->Ptrack();
    track.on = true;
    track.SetTrackLine(window->PixelToDrw(50, 150), window->PixelToDrw(80, 150));

    WndRecordingCanvas canvas;
    EXPECT_FALSE(window->DrawCursor(canvas, 0xFF, {}, {60, 60}, nullptr, false));
    EXPECT_TRUE(canvas.ops.empty());
    EXPECT_TRUE(window->DrawCursor(canvas, 0xFF, {}, {60, 60}, nullptr, true));
    const auto lines = canvas.Of(WndCanvasOpKind::Polyline);
    ASSERT_EQ(lines.size(), 5u) << "four aperture corners and the square";
    const int32_t a = wndState().osnapAperSize;
    // The arms of the aperture corner point outward from the square around the cursor, two pixels
    // to the left and three up.
    EXPECT_EQ(lines[0]->points, (std::vector<WndPixel>{{60 - a - 2, 60 - a}, {60 - a, 60 - a}, {60 - a, 60 - a - 3}}));
    EXPECT_EQ(lines[0]->pen.colour, 0xFFu) << "the aperture in the cursor colour";
    const int32_t m = wndState().osnapMarkSize;
    EXPECT_EQ(lines[4]->points.front(), (WndPixel{100 - m, 100 - m}));
    EXPECT_EQ(lines[4]->pen.width, 2);
    EXPECT_EQ(lines[4]->pen.colour, wndState().osnapMarkColour);
    // What was drawn, and where, is remembered apart from the snap itself, which may change before
    // the next drawing.
    EXPECT_EQ(window->drawnSnapKind, kOsnapEndpoint);
    EXPECT_EQ(window->drawnSnapPixel, (WndPixel{100, 100}));
    // The centre dot and the dotted tracking line along row 150 to the view's edge.
    const auto pixels = canvas.Of(WndCanvasOpKind::Pixel);
    size_t onTrack = 0;
    for (const WndCanvasOp* op : pixels) {
        if (op->a.y == 150) {
            ++onTrack;
            // Dots follow every 7 pixels from the start at 50. Up to the line's own end at 80
            // there would be five, so more than 40 shows that the line is carried on to the edge
            // of the view.
            EXPECT_EQ((op->a.x - 50) % 7, 0);
            EXPECT_LT(op->a.x, static_cast<int32_t>(window->View().viewWidth));
        }
    }
    // The remaining five pixels are the dot in the middle of the endpoint marker, around row 100.
    EXPECT_EQ(pixels.size() - onTrack, 5u);
    EXPECT_GT(onTrack, 40u);
    CGePoint s;
    CGePoint e;
    EXPECT_FALSE(track.GetTrackLine(s, e)) << "the line is drawn once";

    // A host that draws the cursor itself ends the overlay.
    Listen(kEventDrawCursor);
    // An answer of 1 means that the host has drawn the cursor itself, so the window leaves out
    // aperture and marker but still reports the cursor as drawn.
    eventLog().during = [](ZvEventRec&) { dbEventState().returnCode = 1; };
    WndRecordingCanvas hostCanvas;
    EXPECT_TRUE(window->DrawCursor(hostCanvas, 0xFF, {1, 2}, {60, 60}, nullptr, true));
    EXPECT_TRUE(hostCanvas.Of(WndCanvasOpKind::Polyline).empty());
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_DOUBLE_EQ(Seen()[0].payload.reals[1], 2);
    EXPECT_EQ(Seen()[0].payload.ints[0], 60);
}

// Kind 0 and the mask of all modes name no single shape, so nothing is drawn for them. The black
// form has the same figures with a pen of one pixel, and leaves out the dot.
TEST(WndSnapMarker, EveryKindDrawsItsShapeAndOnlyTheFilledCentreShapesGetADot)
{
    struct Case {
        int32_t kind;
        size_t figures;
        bool dot;
    };
    const Case cases[] = {
        {kOsnapNode, 3, false},      {kOsnapEndpoint, 1, true}, {kOsnapMidpoint, 1, true},
        {kOsnapCenter, 1, true},     {kOsnapNearest, 1, false}, {kOsnapInter, 2, false},
        {kOsnapPerpend, 2, false},   {kOsnapTangent, 2, true},  {kOsnapQuadrant, 1, true},
        {kOsnapInsert, 1, false},    {0, 0, false},             {kOsnapAll, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (const bool black : {false, true}) {
            WndRecordingCanvas canvas;
            wndDrawSnapMarker({50, 50}, canvas, c.kind, 6, 0x123456, black);
            const auto figures = canvas.Of(WndCanvasOpKind::Polyline);
            EXPECT_EQ(figures.size(), c.figures);
            for (const WndCanvasOp* op : figures) {
                EXPECT_EQ(op->pen.width, black ? 1 : 2);
                EXPECT_EQ(op->pen.colour, black ? 0u : 0x123456u);
                for (const WndPixel& p : op->points) {
                    // Every figure stays within the given size around its centre, which bounds the
                    // area a marker can touch, apart from the width of the pen.
                    EXPECT_LE(std::abs(p.x - 50), 6);
                    EXPECT_LE(std::abs(p.y - 50), 6);
                }
            }
            EXPECT_EQ(canvas.Count(WndCanvasOpKind::Pixel), c.dot && !black ? 5u : 0u);
        }
    }
}

} // namespace
