// The navigator: fitting the drawing with bands on either axis, conversions both ways, sizing by
// each side, the drag that pans the drawing window, the wheel, placement across reopening, the
// host's notices, and a drawing window going while its navigator is open.
#include "wnd_block_test_support.h"

#include "engine/base/yqkeep.h"
#include "engine/base/yqlang.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_navigator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Each edge is compared by itself, so a failure names the side that is off. The checks are EXPECT,
// so the calling test carries on after a mismatch.
void navTestExpectRect(const CGeRect& got, const CGeRect& want)
{
    EXPECT_NEAR(got.left, want.left, 1e-9);
    EXPECT_NEAR(got.bottom, want.bottom, 1e-9);
    EXPECT_NEAR(got.right, want.right, 1e-9);
    EXPECT_NEAR(got.top, want.top, 1e-9);
}

CGePoint navTestCentre(const CGeRect& r)
{
    return {(r.left + r.right) / 2.0, (r.bottom + r.top) / 2.0};
}

} // namespace

// In every case the pixel size is the larger of extents width over client width and extents height
// over client height, and the other axis is widened evenly about its centre. For 100 x 200 in a
// 200 x 100 client the ratios are 0.5 and 2, so 2 wins. The rect then spans 200 * 2 = 400 units
// across, from 50 - 200 = -150 to 50 + 200 = 250. The horizontal line has a height ratio of 0 and
// still fits, since its width gives 100 / 100 = 1.
TEST(WndNavigatorFit, TheExtentsGetBandsOnTheAxisTheyDoNotFill)
{
    const struct {
        const char* name;
        CGeRect extents;
        int32_t width;
        int32_t height;
        CGeRect rect;
        double pixelSize;
    } cases[] = {
        {"taller than the client: bands left and right", {0, 0, 100, 200}, 200, 100, {-150, 0, 250, 200}, 2.0},
        {"wider than the client: bands above and below", {0, 0, 400, 100}, 200, 200, {0, -150, 400, 250}, 2.0},
        {"the client's own aspect", {10, 10, 30, 20}, 200, 100, {10, 10, 30, 20}, 0.1},
        {"a horizontal line", {0, 5, 100, 5}, 100, 50, {0, -20, 100, 30}, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WndNavFit> fit = wndNavFit(c.extents, c.width, c.height);
        // Fatal on purpose: the lines below dereference the optional.
        ASSERT_TRUE(fit.has_value());
        navTestExpectRect(fit->rect, c.rect);
        EXPECT_DOUBLE_EQ(fit->pixelSize, c.pixelSize);
    }
}

// One axis with a length is enough for a fit; a point, inverted extents, an infinite side or a
// client side of zero or less give an empty optional instead of a rect.
TEST(WndNavigatorFit, NoSizeInTheExtentsOrTheClientGivesNoOverview)
{
    EXPECT_FALSE(wndNavFit({5, 5, 5, 5}, 200, 100).has_value());
    EXPECT_FALSE(wndNavFit({10, 10, 0, 0}, 200, 100).has_value()) << "extents turned inside out";
    ASSERT_TRUE(wndNavFit({0, 0, 0, 100}, 200, 100).has_value()) << "a vertical line has a height";
    EXPECT_FALSE(wndNavFit({0, 0, 100, 100}, 0, 100).has_value());
    EXPECT_FALSE(wndNavFit({0, 0, 100, 100}, 100, 0).has_value());
    EXPECT_FALSE(wndNavFit({0, 0, 100, 100}, -5, 100).has_value());
    // Infinite left and right edges would make the width, and so any pixel size taken from it,
    // infinite.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(wndNavFit({-inf, 0, inf, 100}, 100, 100).has_value());
}

// The 150 pixels count both end coordinates, so the smallest difference allowed is 149. Dragging
// the left edge with the right at 400 stops at 400 - 149 = 251, and dragging the right edge with
// the left at 300 stops at 449. The edge under the drag is the one that gives way; the opposite
// edge stays put.
TEST(WndNavigatorFit, SizingHoldsEachSideAt150PixelsByTheEdgeBeingDragged)
{
    const struct {
        int32_t side;
        WndPixelRect proposed;
        WndPixelRect held;
    } cases[] = {
        {kWndSizeLeft, {300, 100, 400, 400}, {251, 100, 400, 400}},
        {kWndSizeRight, {300, 100, 400, 400}, {300, 100, 449, 400}},
        {kWndSizeTop, {100, 300, 400, 350}, {100, 201, 400, 350}},
        {kWndSizeBottom, {100, 300, 400, 350}, {100, 300, 400, 449}},
        {kWndSizeTopLeft, {300, 300, 350, 350}, {201, 201, 350, 350}},
        {kWndSizeTopRight, {300, 300, 350, 350}, {300, 201, 449, 350}},
        {kWndSizeBottomLeft, {300, 300, 350, 350}, {201, 300, 350, 449}},
        {kWndSizeBottomRight, {300, 300, 350, 350}, {300, 300, 449, 449}},
        // The top and bottom sides leave a narrow width alone, and the sides a low height.
        {kWndSizeTop, {300, 300, 350, 350}, {300, 201, 350, 350}},
        {kWndSizeLeft, {300, 300, 350, 350}, {201, 300, 350, 350}},
        // Wide enough: nothing changes.
        {kWndSizeBottomRight, {0, 0, 149, 149}, {0, 0, 149, 149}},
    };
    for (const auto& c : cases) {
        // wndNavSizing corrects the rectangle in place, so it works on a copy and the table stays
        // as written.
        WndPixelRect rect = c.proposed;
        wndNavSizing(c.side, rect);
        EXPECT_EQ(rect, c.held) << c.side;
    }
}

class WndNavigatorFixture : public WndBlockFixture {
protected:
    // The zoom leaves the window showing a small part around (450, 250), so the frame is well
    // inside the overview and there is room outside it to click. With 5 units a pixel on both axes
    // the overview has no bands and its rect equals the extents.
    WndNavigatorFixture()
    {
        wndInstallNavigator(wndHooks());
        // The drawing is 1000 x 500, the navigator's client 200 x 100: 5 units a pixel.
        Line(*model, {0, 0}, {1000, 500});
        wnd->SetBlock(model, false);
        wnd->SetExtents({0, 0, 1000, 500}, true);
        wnd->ZoomRect({400, 200, 500, 300}, true);
        platform->navigatorClientWidth = 200;
        platform->navigatorClientHeight = 100;
    }

    // Needs an open navigator whose view was made. Do not call it after CloseNavigator, or when
    // the platform was told to fail, because both pointers are dereferenced unchecked.
    WndStandInNavigatorView& View()
    {
        return static_cast<WndStandInNavigatorView&>(*wnd->navigator->view);
    }

    // Member initialisers run before the constructor body, so both keepers below are in place
    // before wndInstallNavigator is handed the hooks. Tests write to the hooks and to the
    // placement directly, and both are shared beyond one fixture.
    WndHooksScope hooksKept;
    YqKeep<WndNavPlacement> placementKept{wndNavPlacement()};
};

TEST_F(WndNavigatorFixture, OpeningRendersTheExtentsAndTellsTheHost)
{
    Listen(CAD_EVENT_NAVIGATOR);
    // Set before opening, because the new window takes its place from here and the host's notice
    // repeats the same four numbers.
    wndNavPlacement() = {30, 40, 400, 300};
    ASSERT_TRUE(wnd->OpenNavigator());
    ASSERT_NE(wnd->navigator, nullptr);
    ZvNavigator& nav = *wnd->navigator;
    EXPECT_EQ(View().ownerWindow, wnd->parentWindow);
    EXPECT_EQ(View().title, yqLangText(kWndNavTitleKey));
    EXPECT_EQ(View().placement.left, 30);
    EXPECT_FALSE(nav.overview.Empty());
    EXPECT_EQ(nav.overview.Width(), 200u);
    EXPECT_EQ(nav.overview.Height(), 100u);
    navTestExpectRect(nav.overviewRect, {0, 0, 1000, 500});
    EXPECT_DOUBLE_EQ(nav.pixelSize, 5.0);
    navTestExpectRect(nav.frameRect, wnd->View().visible);
    // Fatal, since the payload of the first event is read next. In that payload the first integer
    // is 1 for open and 0 for closed, followed by left, top, width and height.
    ASSERT_EQ(SeenKinds(), std::vector<int32_t>{CAD_EVENT_NAVIGATOR});
    const auto& ints = Seen()[0].payload.ints;
    EXPECT_EQ(ints[0], 1);
    EXPECT_EQ(ints[1], 30);
    EXPECT_EQ(ints[2], 40);
    EXPECT_EQ(ints[3], 400);
    EXPECT_EQ(ints[4], 300);

    // A second request keeps the navigator open.
    ZvNavigator* first = wnd->navigator.get();
    EXPECT_TRUE(wnd->OpenNavigator());
    EXPECT_EQ(wnd->navigator.get(), first);
    // The count shows that no second window was made and dropped, which the pointer comparison
    // alone would not tell.
    EXPECT_EQ(platform->navigatorsMade, 1);
}

// Drawing y grows upwards and pixel y downwards, so the top left pixel is (0, 500). The point
// (500, 250) gives 500 / 5 = 100 across and (500 - 250) / 5 = 50 down.
TEST_F(WndNavigatorFixture, ConversionsGoBothWays)
{
    ASSERT_TRUE(wnd->OpenNavigator());
    const ZvNavigator& nav = *wnd->navigator;
    const WndPixel centre = nav.DrwToPixel({500, 250});
    EXPECT_EQ(centre, (WndPixel{100, 50}));
    EXPECT_EQ(nav.DrwToPixel({0, 500}), (WndPixel{0, 0}));
    // One past the last pixel on both axes maps to the far corner of the extents, so a pixel
    // converts to its top left corner, not its middle.
    const CGePoint corner = nav.PixelToDrw(200, 100);
    EXPECT_DOUBLE_EQ(corner.x, 1000.0);
    EXPECT_DOUBLE_EQ(corner.y, 0.0);
    // A fixed seed makes each run try the same pixels. Pixel (37, 20), for example, becomes (185,
    // 400) and must come back as (37, 20).
    std::mt19937 random(116);
    for (int i = 0; i < 1000; ++i) {
        // Within the client: the conversion truncates, as the painters' does.
        const int32_t x = static_cast<int32_t>(random() % 200);
        const int32_t y = static_cast<int32_t>(random() % 100);
        const CGePoint p = nav.PixelToDrw(x, y);
        EXPECT_EQ(nav.DrwToPixel(p), (WndPixel{x, y}));
    }
}

TEST_F(WndNavigatorFixture, TheFrameMarkerIsACrossAndARectangleAtTheFramesCentre)
{
    ASSERT_TRUE(wnd->OpenNavigator());
    ZvNavigator& nav = *wnd->navigator;
    WndRecordingCanvas canvas(200, 100);
    nav.Paint(canvas);
    ASSERT_EQ(canvas.Count(WndCanvasOpKind::Dib), 1u);
    // Taken from the view itself, because the visible rect need not have the shape of the
    // rectangle that was zoomed to.
    const WndPixel c = nav.DrwToPixel(navTestCentre(wnd->View().visible));
    const std::vector<const WndCanvasOp*> lines = canvas.Of(WndCanvasOpKind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->a, (WndPixel{c.x - 3, c.y}));
    // The end is 4 away and the start 3 because a GDI line leaves out its end pixel: that draws
    // seven pixels, three on each side of the centre.
    EXPECT_EQ(lines[0]->b, (WndPixel{c.x + 4, c.y}));
    EXPECT_EQ(lines[0]->colour, kWndNavFrameColour);
    const std::vector<const WndCanvasOp*> outline = canvas.Of(WndCanvasOpKind::Polyline);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0]->pen.width, 2);
    // Half the view's width in navigator pixels, truncated: a view 100 units wide gives 50 / 5 =
    // 10.
    const int32_t halfW =
        static_cast<int32_t>((wnd->View().visible.right - wnd->View().visible.left) / 2 / nav.pixelSize);
    // The y is taken from the outline itself, so only the left edge is compared.
    EXPECT_EQ(outline[0]->points.front(), (WndPixel{c.x - halfW, outline[0]->points.front().y}));
}

// The press stores the cursor's offset from the marker's centre, and each move puts the centre at
// the cursor minus that offset. With the centre at (90, 50) and a grab at (93, 48), the offset is
// (3, -2), and a move to (103, 48) puts the centre at (100, 50).
TEST_F(WndNavigatorFixture, DraggingTheFramePansTheWindowKeepingTheGrabPointUnderTheCursor)
{
    ASSERT_TRUE(wnd->OpenNavigator());
    ZvNavigator& nav = *wnd->navigator;
    const double width = wnd->View().visible.right - wnd->View().visible.left;
    const double height = wnd->View().visible.top - wnd->View().visible.bottom;
    const WndPixel centre = nav.DrwToPixel(navTestCentre(wnd->View().visible));
    // Grabbed off-centre, inside the frame.
    const WndPixel grab{centre.x + 3, centre.y - 2};
    nav.OnLButtonDown(grab.x, grab.y);
    ASSERT_TRUE(nav.dragging);
    EXPECT_TRUE(View().captured);
    EXPECT_EQ(nav.grab, (WndPixel{3, -2}));
    // Each position is measured from the first grab, not from the move before. The last goes back
    // past the start, so a pan that added up errors would show here.
    const std::vector<WndPixel> moves = {{grab.x + 10, grab.y}, {grab.x + 25, grab.y + 7}, {grab.x - 40, grab.y + 20}};
    for (const WndPixel& to : moves) {
        SCOPED_TRACE(to.x);
        nav.OnMouseMove(to.x, to.y);
        // The view follows at every move, its size kept, its centre where the marker is.
        EXPECT_NEAR(wnd->View().visible.right - wnd->View().visible.left, width, 1e-6);
        EXPECT_NEAR(wnd->View().visible.top - wnd->View().visible.bottom, height, 1e-6);
        const WndPixel now = nav.DrwToPixel(navTestCentre(wnd->View().visible));
        EXPECT_EQ(now.x + nav.grab.x, to.x);
        EXPECT_EQ(now.y + nav.grab.y, to.y);
        navTestExpectRect(nav.frameRect, wnd->View().visible);
    }
    nav.OnLButtonUp();
    EXPECT_FALSE(nav.dragging);
    EXPECT_FALSE(View().captured);
    EXPECT_EQ(nav.dragCanvas, nullptr);
    // A move after the drag only sets the cursor.
    const CGeRect kept = wnd->View().visible;
    nav.OnMouseMove(5, 5);
    navTestExpectRect(wnd->View().visible, kept);
}

TEST_F(WndNavigatorFixture, AClickOutsideTheFrameDoesNothingAndTheCursorTellsWhereItIs)
{
    std::vector<intptr_t> kinds;
    // The hook returns the cursor kind as the handle, so the tests below can read from the view
    // which kind was asked for.
    wndHooks().engineCursor = [&kinds](intptr_t kind) {
        kinds.push_back(kind);
        return reinterpret_cast<WndNativeHandle>(kind);
    };
    ASSERT_TRUE(wnd->OpenNavigator());
    ZvNavigator& nav = *wnd->navigator;
    const CGeRect kept = wnd->View().visible;
    // Pixel (2, 2) is drawing point (10, 490), far from the frame around (450, 250).
    nav.OnLButtonDown(2, 2);
    EXPECT_FALSE(nav.dragging);
    nav.OnMouseMove(2, 2);
    navTestExpectRect(wnd->View().visible, kept);
    EXPECT_EQ(View().cursors.back(), wndPlatform().ArrowCursor());
    const WndPixel c = nav.DrwToPixel(navTestCentre(wnd->View().visible));
    nav.OnMouseMove(c.x, c.y);
    EXPECT_EQ(View().cursors.back(), reinterpret_cast<WndNativeHandle>(intptr_t{4})) << "cursor 104";
    nav.OnLButtonDown(c.x, c.y);
    EXPECT_EQ(View().cursors.back(), reinterpret_cast<WndNativeHandle>(intptr_t{5})) << "cursor 105";
    // Losing the capture ends the drag without a button release.
    nav.OnCaptureLost();
    EXPECT_FALSE(nav.dragging);
}

TEST_F(WndNavigatorFixture, TheWheelZoomsTheWindowAboutItsCentre)
{
    ASSERT_TRUE(wnd->OpenNavigator());
    const CGePoint centre = navTestCentre(wnd->View().visible);
    const double width = wnd->View().visible.right - wnd->View().visible.left;
    // 120 is one wheel notch on Windows. Only a change of width is asked for, not its direction;
    // the centre must hold.
    wnd->navigator->OnMouseWheel(120);
    EXPECT_NE(wnd->View().visible.right - wnd->View().visible.left, width);
    EXPECT_NEAR(navTestCentre(wnd->View().visible).x, centre.x, 1e-6);
    EXPECT_NEAR(navTestCentre(wnd->View().visible).y, centre.y, 1e-6);
}

TEST_F(WndNavigatorFixture, ZeroExtentsOrClientKeepThePreviousOverview)
{
    ASSERT_TRUE(wnd->OpenNavigator());
    ZvNavigator& nav = *wnd->navigator;
    const CGeRect rect = nav.overviewRect;
    const double size = nav.pixelSize;
    wnd->StoreExtents({7, 7, 7, 7});
    EXPECT_FALSE(nav.Rebuild());
    navTestExpectRect(nav.overviewRect, rect);
    EXPECT_EQ(nav.pixelSize, size);
    EXPECT_FALSE(nav.overview.Empty());
    // The extents are made good again, so the next refusal can only come from the client's width.
    wnd->StoreExtents({0, 0, 1000, 500});
    nav.OnSize(kWndSizeRestored, 0, 0);
    platform->navigatorClientWidth = 0;
    EXPECT_FALSE(nav.Rebuild());
    EXPECT_EQ(nav.pixelSize, size);
    // Every conversion still has a size to divide by.
    EXPECT_EQ(nav.DrwToPixel(navTestCentre(rect)), (WndPixel{0, 50}));
}

TEST_F(WndNavigatorFixture, TheOverviewFollowsTheViewAndTheBlockShown)
{
    ASSERT_TRUE(wnd->OpenNavigator());
    ZvNavigator& nav = *wnd->navigator;
    const int32_t before = View().invalidated;
    wnd->Pan(50, 0);
    navTestExpectRect(nav.frameRect, wnd->View().visible);
    EXPECT_GT(View().invalidated, before);
    // While it renders, view changes are not copied into the frame.
    nav.rendering = true;
    const CGeRect frame = nav.frameRect;
    nav.FollowView({1, 2, 3, 4});
    navTestExpectRect(nav.frameRect, frame);
    nav.rendering = false;
    // Another block shown renders its extents.
    ZvDbBlock* layout = Layout();
    Line(*layout, {0, 0}, {10, 40});
    ASSERT_TRUE(wnd->SetBlock(layout, false));
    // A 10 x 40 drawing in a 200 x 100 client gets its bands left and right, so only the height of
    // the overview rect matches the extents.
    EXPECT_NEAR(nav.overviewRect.top - nav.overviewRect.bottom, wnd->View().extents.top - wnd->View().extents.bottom,
                1e-6);
}

TEST_F(WndNavigatorFixture, ClosingAndReopeningKeepsTheLastPlacement)
{
    Listen(CAD_EVENT_NAVIGATOR);
    ASSERT_TRUE(wnd->OpenNavigator());
    View().placement = {120, 80, 260, 180};
    // OnMove copies the view's placement into the shared one, which outlives the navigator and is
    // what the reopened window reads.
    wnd->navigator->OnMove();
    EXPECT_EQ(wndNavPlacement().left, 120);
    EXPECT_EQ(wndNavPlacement().height, 180);
    Forget();

    wnd->CloseNavigator();
    EXPECT_EQ(wnd->navigator, nullptr);
    // The window's end and the close request each tell the host that it is gone.
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[0].payload.ints[0], 0);
    EXPECT_EQ(Seen()[1].payload.ints[0], 0);
    EXPECT_EQ(platform->focused, wnd->view);

    ASSERT_TRUE(wnd->OpenNavigator());
    EXPECT_EQ(View().placement.left, 120);
    EXPECT_EQ(View().placement.top, 80);
    EXPECT_EQ(View().placement.width, 260);
    EXPECT_EQ(View().placement.height, 180);
}

TEST_F(WndNavigatorFixture, ANavigatorWhoseWindowCannotBeMadeStaysWithoutOne)
{
    platform->navigatorFails = true;
    // Opening still reports success and the navigator object exists, only with a null view. Pan
    // and CloseNavigator then both run against it, so neither path may count on a view.
    EXPECT_TRUE(wnd->OpenNavigator());
    ASSERT_NE(wnd->navigator, nullptr);
    EXPECT_EQ(wnd->navigator->view, nullptr);
    wnd->Pan(10, 0);
    wnd->CloseNavigator();
    EXPECT_EQ(wnd->navigator, nullptr);
}

TEST_F(WndNavigatorFixture, TheDrawingWindowGoingDestroysTheNavigatorWindowFirst)
{
    Listen(CAD_EVENT_NAVIGATOR);
    ASSERT_TRUE(wnd->OpenNavigator());
    // Copied out first, because View() reaches through wnd, which is gone by the time the handle
    // is checked.
    const YqWindowHandle navWindow = View().Window();
    ASSERT_TRUE(platform->IsWindow(navWindow));
    wnd->navigator->OnLButtonDown(100, 50);
    // Drops the notice sent on opening, so anything seen afterwards comes from the destruction.
    // CloseNavigator sends two notices; this way of going must send none.
    Forget();
    wnd.reset();
    EXPECT_FALSE(platform->IsWindow(navWindow));
    EXPECT_TRUE(Seen().empty()) << "nothing reaches the window that is going";
}
