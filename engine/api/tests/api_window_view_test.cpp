// Drawing windows through the interface: conversions, zooms, picks and collections of entities,
// lookups, the refusals of zvWndSetBlock, and a window held while its message box or command is
// up.
#include "engine/api/api_frame.h"
#include "engine/api/tests/api_window_test_support.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/entities/ent_line.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_pump.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// The tests call the exported window functions on the fixture's 400 by 300 pixel window and
// compare the answers with the entities and window objects behind them. Tests that need geometry
// add lines to the model space first, then zoom, because pixel results depend on the current view.
// Refusals are judged by the return value together with the shared error code. The last two tests
// make a box or a command misbehave and then check that the window's busy count is back at zero,
// which the fixture's clean-up relies on.
class ApiWindowView : public ApiWindowFixture {};

TEST_F(ApiWindowView, ConversionsBothWaysAgreeWithinHalfAPixel)
{
    // The last argument is drawing units per pixel, so the view spans 400 * 0.37 = 148 by 300 *
    // 0.37 = 111 units around the given centre.
    ASSERT_EQ(zvWndZoomPos(window, 12.5, -3.0, 0.37), 1);
    // A fixed seed repeats the same points on each run, so a failure can be reproduced.
    std::mt19937 random(54);
    // Points inside the view, whose pixels are not negative.
    std::uniform_real_distribution<double> alongX(12.5 - 70.0, 12.5 + 70.0);
    // Half the view height is 55.5 units and half the width is 74, so offsets up to 50 and 70 stay
    // inside.
    std::uniform_real_distribution<double> alongY(-3.0 - 50.0, -3.0 + 50.0);
    for (int i = 0; i < 200; ++i) {
        const double x = alongX(random);
        const double y = alongY(random);
        int32_t px = 0;
        int32_t py = 0;
        ASSERT_EQ(zvCoordDrwToWnd(window, x, y, &px, &py), 1);
        double bx = 0.0;
        double by = 0.0;
        ASSERT_EQ(zvCoordWndToDrw(window, px, py, &bx, &by), 1);
        // Rounding to a whole pixel moves a point by at most half a pixel, here 0.185 units; the
        // 1e-9 absorbs floating-point error.
        EXPECT_LE(std::abs(bx - x), 0.37 / 2 + 1e-9);
        EXPECT_LE(std::abs(by - y), 0.37 / 2 + 1e-9);
        int32_t qx = 0;
        int32_t qy = 0;
        // The point that a pixel converts to must convert back to that same pixel, otherwise
        // repeated conversions would drift.
        ASSERT_EQ(zvWndCoordFromDrw(window, bx, by, &qx, &qy), 1);
        EXPECT_EQ(qx, px);
        EXPECT_EQ(qy, py);
    }
}

TEST_F(ApiWindowView, ZoomsMoveAPointAsPredicted)
{
    ASSERT_EQ(zvWndZoomPos(window, 0.0, 0.0, 0.5), 1);
    int32_t cx = 0;
    int32_t cy = 0;
    int32_t px = 0;
    int32_t py = 0;
    zvCoordDrwToWnd(window, 0.0, 0.0, &cx, &cy);
    zvCoordDrwToWnd(window, 10.0, 5.0, &px, &py);
    // At 0.5 units per pixel, 10 units are 20 pixels and 5 units are 10. The y difference is taken
    // the other way round because pixel rows grow downwards while drawing y grows upwards.
    EXPECT_EQ(px - cx, 20);
    EXPECT_EQ(cy - py, 10);

    // Doubling the scale gives 0.25 units per pixel. The origin was the view centre and keeps its
    // pixel, so the earlier cx and cy still serve as the reference.
    ASSERT_EQ(zvWndZoomScale(window, 2.0), 1);
    zvCoordDrwToWnd(window, 10.0, 5.0, &px, &py);
    EXPECT_NEAR(px - cx, 40, 1);
    EXPECT_NEAR(cy - py, 20, 1);

    int32_t mx = 0;
    int32_t my = 0;
    // Moving the view 5 units to the right shifts the content left by 5 / 0.25 = 20 pixels and
    // leaves the rows alone.
    ASSERT_EQ(zvWndZoomMove(window, 5.0, 0.0), 1);
    zvCoordDrwToWnd(window, 10.0, 5.0, &mx, &my);
    EXPECT_NEAR(mx - px, -20, 1);
    EXPECT_EQ(my, py);

    // The corners are passed in reverse order on purpose; the middle pixel must still show the
    // middle of the rectangle, (50, 50).
    ASSERT_EQ(zvWndZoomRect(window, 100.0, 100.0, 0.0, 0.0), 1);
    double x = 0.0;
    double y = 0.0;
    zvCoordWndToDrw(window, 200, 150, &x, &y);
    EXPECT_NEAR(x, 50.0, 0.5);
    EXPECT_NEAR(y, 50.0, 0.5);
}

TEST_F(ApiWindowView, APickAtAConvertedPixelFindsItsEntity)
{
    ZvDbEntity* below = Line(10, 10, 20, 10);
    // This line crosses the first one at (15, 10) and is added later, so it lies on top there. At
    // (12, 10) it is 3 units away and out of the pick's reach.
    ZvDbEntity* above = Line(15, 0, 15, 20);
    ZvDbEntity* apart = Line(40, 40, 50, 40);
    zvWndZoomRect(window, 0, 0, 60, 60);
    int32_t px = 0;
    int32_t py = 0;
    zvCoordDrwToWnd(window, 12.0, 10.0, &px, &py);
    EXPECT_EQ(zvWndGetEntByPoint(window, px, py), below->Handle());
    zvCoordDrwToWnd(window, 15.0, 10.0, &px, &py);
    EXPECT_EQ(zvWndGetEntByPoint(window, px, py), above->Handle()) << "the top-most wins";
    // This variant takes drawing coordinates and a tolerance in drawing units, so no pixel
    // conversion is needed.
    EXPECT_EQ(zvWndGetEntByPoint2(window, 45.0, 40.0, 0.1), apart->Handle());
    EXPECT_EQ(zvWndGetEntByPoint2(window, 30.0, 30.0, 0.1), 0u);
}

TEST_F(ApiWindowView, CollectionsKeepTheirLimitAndForgetFreedEntities)
{
    std::vector<ZvDbEntity*> lines;
    for (int i = 0; i < 10; ++i)
        lines.push_back(Line(i, 0, i, 5));
    // All ten lines lie in the rectangle, but the limit of 3 ends the collection there; indexes
    // past it or below zero read 0.
    EXPECT_EQ(zvWndGetEntsByRect(window, -1, -1, 20, 20, 0, 3), 3);
    EXPECT_EQ(zvWndGetEntity(0), lines[0]->Handle());
    EXPECT_EQ(zvWndGetEntity(2), lines[2]->Handle());
    EXPECT_EQ(zvWndGetEntity(3), 0u);
    EXPECT_EQ(zvWndGetEntity(-7), 0u);

    EXPECT_EQ(zvWndGetEntsByRect(window, -1, 1, 20, 2, 0, 100), 0) << "a window box takes only what lies inside";
    // The lines run from y 0 to 5 and the box only from 1 to 2, so each line crosses it and none
    // lies inside. Only the crossing mode, 1, takes them.
    EXPECT_EQ(zvWndGetEntsByRect(window, -1, 1, 20, 2, 1, 100), 10);
    // A negative limit collects nothing and also drops the previous collection, as the next read
    // shows.
    EXPECT_EQ(zvWndGetEntsByRect(window, -1, -1, 20, 20, 0, -5), 0);
    EXPECT_EQ(zvWndGetEntity(0), 0u);

    EXPECT_EQ(zvWndGetEntsByRect(window, -1, -1, 20, 20, 0, 10), 10);
    lines[4]->flags |= kEntFlagDeleted;
    // Purge frees the flagged line. Its place in the collection stays, so index 5 still means the
    // same line afterwards.
    model->Purge();
    EXPECT_EQ(zvWndGetEntity(4), 0u) << "a freed entity reads 0";
    EXPECT_EQ(zvWndGetEntity(5), lines[5]->Handle());
    // Index -1 empties the collection, which is why index 5 reads 0 next. The fixture's destructor
    // makes the same call.
    EXPECT_EQ(zvWndGetEntity(-1), 0u);
    EXPECT_EQ(zvWndGetEntity(5), 0u);

    int32_t px = 0;
    int32_t py = 0;
    zvWndZoomRect(window, 0, 0, 20, 20);
    zvCoordDrwToWnd(window, 3.0, 2.0, &px, &py);
    // Neighbouring lines are one unit apart, roughly 15 pixels in this view, so a reach of 8
    // pixels takes only the line at x = 3.
    EXPECT_EQ(zvWndGetEntsByPoint(window, px, py, 8), 1);
    EXPECT_EQ(zvWndGetEntity(0), lines[3]->Handle());
}

TEST_F(ApiWindowView, EntitiesAreFoundByIdentifierHexTextAndKey)
{
    Line(0, 0, 1, 1);
    ZvDbEntity* e = Line(2, 2, 3, 3);
    e->SetKey(77);
    EXPECT_EQ(zvWndGetEntByID(window, static_cast<int32_t>(e->id)), e->Handle());
    EXPECT_EQ(zvWndGetEntByID(window, -1), 0u);
    std::u16string hex;
    // Digits come out lowest first, so each goes in at the front: 26 gives "a", then "1a".
    for (uint64_t v = e->id; v != 0; v /= 16)
        hex.insert(hex.begin(), u"0123456789abcdef"[v % 16]);
    EXPECT_EQ(zvWndGetEntByIDH(window, reinterpret_cast<const ZVCHAR*>(hex.c_str())), e->Handle());
    EXPECT_EQ(zvWndGetEntByIDH(window, reinterpret_cast<const ZVCHAR*>(u"")), 0u);
    EXPECT_EQ(zvWndGetEntByKey(window, 77), e->Handle());
    EXPECT_EQ(zvWndGetEntByKey(window, 78), 0u);
}

TEST_F(ApiWindowView, ABadWindowOrBlockHandleIsRefusedWithCodeOneAndNoBox)
{
    // The code is cleared before each checked call, since a value left by an earlier refusal would
    // let the check pass wrongly.
    apiState().errorCode = 0;
    EXPECT_EQ(zvWndSetBlock(drawing, drawing), 0);
    EXPECT_EQ(apiState().errorCode, CAD_ERR_OBJTYPE);
    EXPECT_TRUE(answers.Questions().empty());

    apiState().errorCode = 0;
    EXPECT_EQ(zvWndSetBlock(window, window), 0);
    EXPECT_EQ(apiState().errorCode, CAD_ERR_OBJTYPE);
    EXPECT_EQ(Window().Block(), model) << "the window is unchanged";

    // Zero and a live handle of another kind must be refused alike.
    for (const ZVHANDLE bad : {ZVHANDLE{0}, drawing}) {
        apiState().errorCode = 0;
        EXPECT_EQ(zvWndZoomScale(bad, 2.0), 0);
        EXPECT_EQ(apiState().errorCode, CAD_ERR_OBJTYPE);
        EXPECT_EQ(zvWndGetEntsByRect(bad, 0, 0, 1, 1, 0, 5), 0);
        EXPECT_EQ(zvWndGetEntByPoint(bad, 1, 1), 0u);
    }
}

// Deletes the window from inside its own message box, as a host's message loop can.
class DeletingAnswers final : public IYqAnswers {
public:
    int32_t AskMessageBox(YqWindowRef, std::u16string_view, std::u16string_view, uint32_t) override
    {
        // This runs while zvWndMessage is still on the stack; the result is kept so the test can
        // check it after the box has closed.
        deleted = zvDeleteWindow(target);
        return kIdOk;
    }
    int32_t AskPopupMenu(YqWindowRef, std::span<const YqMenuItem>, int32_t, int32_t) override { return 0; }
    std::optional<intptr_t> AskDialog(std::u16string_view, void*, intptr_t cancelResult) override
    {
        return cancelResult;
    }

    ZVHANDLE target = 0;
    // Starts at -1 so that a refused deletion, 0, differs from a box that was never asked.
    int32_t deleted = -1;
};

TEST_F(ApiWindowView, AWindowIsNotDeletedWhileItsMessageBoxIsUp)
{
    DeletingAnswers deleting;
    deleting.target = window;
    // Declared after the answers object, so the scope ends before the object it refers to is
    // destroyed.
    const YqAnswersScope scope(deleting);
    EXPECT_EQ(zvWndMessage(window, reinterpret_cast<const ZVCHAR*>(u"Hello"), 0), kIdOk);
    EXPECT_EQ(deleting.deleted, 0);
    EXPECT_NE(apiFindWindow(window), nullptr);
    // The busy count must fall back once the box closes, or the fixture could not delete the
    // window.
    EXPECT_EQ(Window().Busy(), 0);
}

class ThrowingCmd final : public CBaseCmd {
public:
    explicit ThrowingCmd(CBaseWnd* ownerWindow) : CBaseCmd(30002, ownerWindow, u"THROWS", u"CMD_TEST") {}
    // Throws instead of returning false, so the clean-up is tested on the exception path.
    bool Start(int32_t) override { throw std::runtime_error("start failed"); }
};

TEST_F(ApiWindowView, AThrowingStartLeavesTheWindowFreeForTheNextCommandAndForDeletion)
{
    Window().RegisterCommand(std::make_unique<ThrowingCmd>(&Window()));
    // Read beforehand because the nesting count is shared state; the test asks for no change
    // rather than a fixed value.
    const int32_t nesting = wndState().cmdNesting;
    EXPECT_EQ(zvWndExeCommand(window, 30002, 0), 0);
    EXPECT_EQ(Window().CurrentCmd(), nullptr);
    EXPECT_EQ(Window().Busy(), 0);
    EXPECT_EQ(wndState().cmdNesting, nesting);
    EXPECT_EQ(zvDeleteWindow(window), 1);
    // The handle is cleared so the fixture's destructor does not pass on one that is already
    // deleted.
    window = 0;
}

} // namespace
