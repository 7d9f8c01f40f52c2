// Grips of the drawing window: the grip test (one grip per entity, at most 100 entities, fixed
// grips never hot), the drag's preview (painted, every entity put back, nothing recorded or
// reported) with its cursor texts, the apply and its copy as one undo step, the base point of the
// turning grips, the host's grips with their events (and a handler that clears them), the grip
// shapes, vertex numbers, the mouse events, a lost capture and Tab on a hot grip.
#include "engine/annotations/ann_register.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_format.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_arctext.h"
#include "engine/entities/ent_line.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_block.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_msg_input.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixture for grips that come from a block's selection: a horizontal line of length 20 lies
// selected in the model space, and its grips live in the block's selection list. Host grips live
// in the window's own list instead, so both kinds can exist in one test.
class WindowGrips : public WindowFixture {
protected:
    WindowGrips()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        // The window needs its block and zoom before a test asks for pixelSize, because hit boxes,
        // handle points and paint tolerances are worked out from the view.
        window->SetBlock(model, false);
        window->ZoomRect({0, 0, 100, 100}, false);
        line = entAddLine(*model, {10, 10}, {30, 10});
        model->SelectEnt(*line, true);
        // Adding the line is a change to the drawing, so the mark is cleared here. Without this
        // the preview test could not tell whether the drag itself had set it.
        drw.modified = false;
    }
    // A square hit box with p in its middle. The default half of 1 keeps the line's grips apart,
    // as they lie 10 units from one another: around (30, 10) it spans x 29 to 31 and misses the
    // midpoint at x 20.
    CGeRect Around(const CGePoint& p, double half = 1.0) const { return {p.x - half, p.y - half, p.x + half, p.y + half}; }
    // Indices of the hot grips in list order. It walks the selection's grips, so hot host grips do
    // not show up here.
    std::vector<int32_t> HotIndices() const
    {
        std::vector<int32_t> hot;
        for (const ZvGrip* g = model->Selection().FirstGrip(); g; g = g->NextGrip())
            if (g->hot)
                hot.push_back(g->index);
        return hot;
    }
    // The text beside the cursor as a test compares it, with trailing blanks cut and the first
    // character dropped.
    std::u16string CursorText() const
    {
        std::u16string text(window->CursorText().data());
        yqTrimRight(text);
        // The empty case is kept apart because substr(1) throws on an empty string, and a vetoed
        // drag does leave the text empty.
        return text.empty() ? text : text.substr(1);
    }
    // Whether some painted point lies within two pixels of p.
    bool PaintedNear(const WndRecordingCanvas& canvas, const CGePoint& p) const
    {
        // Pixel coordinates are whole numbers, so a point converted back to drawing units rarely
        // matches exactly. The tolerance is applied to x and y separately.
        const double tolerance = 2 * window->View().pixelSize;
        for (const WndCanvasOp& op : canvas.ops) {
            std::vector<WndPixel> pixels = op.points;
            // A line operation holds its ends in a and b rather than in points. Only such recorded
            // points are compared, so a stroke that passes p between its ends does not count.
            if (op.kind == WndCanvasOpKind::Line) {
                pixels.push_back(op.a);
                pixels.push_back(op.b);
            }
            for (const WndPixel& px : pixels) {
                const CGePoint at = window->PixelToDrw(px.x, px.y);
                if (std::fabs(at.x - p.x) <= tolerance && std::fabs(at.y - p.y) <= tolerance)
                    return true;
            }
        }
        return false;
    }

    // Declared before the window, so the window is destroyed first, while the drawing and the
    // block it shows still exist.
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    // Borrowed: the line belongs to the model block. A test that deletes or replaces it must not
    // use this pointer afterwards.
    ZvDbLine* line = nullptr;
};

// The cases run on one window without a reset between them. The empty cases after a hit therefore
// also show that a new hit test takes back the hot marks and the hot grip of the one before.
TEST_F(WindowGrips, TheGripTestMakesOneGripPerEntityHotAndTheFirstTheDragGrip)
{
    struct Case {
        const char* name;
        CGeRect box;
        std::vector<int32_t> hot;
    };
    // The line's grips: 0 start, 1 end, 2 midpoint. A box over the whole line holds all three.
    const Case cases[] = {
        {"the start", Around({10, 10}), {0}},
        {"the end", Around({30, 10}), {1}},
        {"all three handles, one entity", {0, 0, 40, 20}, {0}},
        {"nothing", Around({50, 50}), {}},
        {"a handle on the box's edge is not strictly inside", {10, 0, 20, 20}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window->GripHitTest(c.box, false, false), !c.hot.empty());
        EXPECT_EQ(HotIndices(), c.hot);
        if (c.hot.empty()) {
            EXPECT_EQ(window->hotGrip, nullptr);
            continue;
        }
        ASSERT_NE(window->hotGrip, nullptr);
        EXPECT_EQ(window->hotGrip->index, c.hot.front());
        CGePoint last;
        // While a grip is hot, the window's last point is that grip's base, which is what later
        // input is measured from.
        ASSERT_TRUE(window->GetLastPoint(last));
        EXPECT_EQ(last, window->hotGrip->base);
    }
}

// The lines are 0.001 to 0.101 long, so their grips all fall in one box of half width 1 and the
// limits alone decide which become hot.
TEST_F(WindowGrips, FixedGripsNeverBecomeHotAndA101stEntityIsSkipped)
{
    model->Unselect();
    // Grips for more entities than the test takes.
    drw.settings.gripsLimit = 127;
    std::vector<ZvDbLine*> lines;
    for (int i = 0; i < 101; ++i) {
        lines.push_back(entAddLine(*model, {50, 50}, {50.0 + 0.001 * (i + 1), 50}));
        model->Selection().SetEntity(*lines.back(), true);
    }
    model->Selection().UpdateGrips(false);
    ZvGrip* first = model->Selection().FirstGrip();
    ASSERT_NE(first, nullptr);
    // Locks one grip, not its line: the line's other grips stay in the box, so 101 entities still
    // compete for the places.
    first->locked = true;
    ASSERT_TRUE(window->MarkGripsInRect(Around({50, 50})));
    std::vector<const ZvDbEntity*> owners;
    for (const ZvGrip* g = model->Selection().FirstGrip(); g; g = g->NextGrip())
        if (g->hot)
            owners.push_back(g->entity);
    EXPECT_FALSE(first->hot);
    ASSERT_EQ(owners.size(), kWndGripEntitiesMax);
    // As many different owners as hot grips means that no entity has two of them.
    EXPECT_EQ(std::set<const ZvDbEntity*>(owners.begin(), owners.end()).size(), kWndGripEntitiesMax);
}

// The drag's end is checked through hotGrip and GetLastPoint, as both must be forgotten once the
// grip is applied.
TEST_F(WindowGrips, ApplyAndCopyAreOneUndoStepEachAndForgetTheDrag)
{
    ASSERT_TRUE(window->GripHitTest(Around({30, 10}), false, false));
    window->GripApply({40, 20}, false, false);
    EXPECT_EQ(line->end, (CGePoint{40, 20}));
    EXPECT_EQ(window->hotGrip, nullptr);
    CGePoint last;
    EXPECT_FALSE(window->GetLastPoint(last));
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(line->end, (CGePoint{30, 10}));

    // C held: the copy moves, the line stays; one undo step takes the copy away again.
    const size_t before = model->CountLiveEntities();
    // The apply and the undo moved the line's end, so the grips are built again before the second
    // hit test looks for one at (30, 10).
    model->Selection().UpdateGrips(false);
    ASSERT_TRUE(window->GripHitTest(Around({30, 10}), false, false));
    platform->heldKeys.insert(0x43);
    window->GripApply({40, 20}, false, false);
    // Released before the checks, so that the held key affects this one apply and nothing after
    // it.
    platform->heldKeys.clear();
    EXPECT_EQ(line->end, (CGePoint{30, 10}));
    ASSERT_EQ(model->CountLiveEntities(), before + 1);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(model->CountLiveEntities(), before);
}

TEST_F(WindowGrips, TheTurningGripOfAnArcTextTurnsAboutItsCentre)
{
    auto created = ZvDbArcText::Create(model);
    // Taken before the move below, which hands the text to the block and leaves created empty.
    ZvDbArcText* text = created.get();
    model->AddEntity(std::move(created));
    text->SetCenter({50, 50});
    text->SetRadius(20);
    text->SetAngle(0);
    text->SetText(u"ABC");
    // Brings the text up to date with the new centre, radius and content before it is selected, as
    // its grips are placed from that geometry.
    text->Update();
    model->Unselect();
    model->SelectEnt(*text, true);
    ZvGrip* turn = nullptr;
    for (ZvGrip* g = model->Selection().FirstGrip(); g; g = g->NextGrip())
        if (g->index == 2)
            turn = g;
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->base, (CGePoint{50, 50}));
    // The handle that is drawn and hit lies away from the grip's base by a distance in pixels, so
    // it depends on the zoom. The hit box must go around the handle, here one pixel to each side.
    const CGePoint handle = turn->GetHandlePoint(wndState().gripSize, window->View().pixelSize);
    ASSERT_TRUE(window->MarkGripsInRect(Around(handle, window->View().pixelSize)));
    ASSERT_EQ(HotIndices(), std::vector<int32_t>{2});
    // Dragged straight above the centre: a quarter turn, whatever the grip's own position.
    window->GripApply({50, 90}, false, false);
    EXPECT_NEAR(text->Angle(), std::numbers::pi / 2, 1e-9);
}

// The preview has to change the line to paint it, so the checks cover what such a change could
// leave behind: geometry, extents, the modified mark, the quiet flag, undo records and events.
TEST_F(WindowGrips, ThePreviewPaintsTheDragAndPutsEverythingBack)
{
    Listen(kEventEntProp);
    Listen(kEventEntMove);
    ASSERT_TRUE(window->GripHitTest(Around({30, 10}), false, false));
    const size_t undoBefore = drw.UndoManager().Records().Count();
    WndRecordingCanvas canvas;
    window->GripDrawDrag(canvas, 0xFFFFFF, {30, 40}, false, false);
    EXPECT_TRUE(PaintedNear(canvas, {30, 40}));
    EXPECT_EQ(line->end, (CGePoint{30, 10}));
    EXPECT_DOUBLE_EQ(line->Extents().top, 10);
    EXPECT_FALSE(drw.modified);
    EXPECT_FALSE(model->quiet);
    EXPECT_EQ(drw.UndoManager().Records().Count(), undoBefore);
    EXPECT_TRUE(Seen().empty());
    // One hot grip of a line: its own length and angle.
    std::u16string expected;
    // A line that is never added to the block, used to work out the expected text: from (10, 10)
    // to (30, 40) the length is the root of 20 * 20 + 30 * 30, about 36.06.
    ZvDbLine moved(model);
    moved.start = {10, 10};
    moved.end = {30, 40};
    ASSERT_TRUE(moved.FormatLengthAngle(1, expected));
    EXPECT_EQ(CursorText(), expected);
}

// A nonzero return code from the drag event's handler stops the preview of that grip. The event
// carries the grip's index, here 1 for the line's end.
TEST_F(WindowGrips, AVetoedGripIsNotPainted)
{
    Listen(kEventGripDrag);
    eventLog().during = [](ZvEventRec&) { dbEventState().returnCode = 1; };
    ASSERT_TRUE(window->GripHitTest(Around({30, 10}), false, false));
    WndRecordingCanvas canvas;
    window->GripDrawDrag(canvas, 0xFFFFFF, {30, 40}, false, false);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].payload.ints[0], 1);
    EXPECT_EQ(CursorText(), u"");
    EXPECT_EQ(line->end, (CGePoint{30, 10}));
}

TEST_F(WindowGrips, TheFrameGripsPreviewMoveTurnAndScaleWithTheirTexts)
{
    // Whole mode replaces the grips of the single entities by those of a frame around the
    // selection. There the index tells the action: 0 moves, 1 turns and 2 is a scale grip.
    model->Selection().UpdateGrips(true);
    ASSERT_TRUE(model->Selection().WholeMode());
    ZvDrwSettings& s = drw.settings;
    s.angleUnit = kAngleUnitDegree;
    s.anglePrecision = 1;
    s.linearPrecision = 2;
    // Makes the grips with this index hot and the others cold, paints the preview without a hit
    // test, and checks that the line is back in place. The returned pointer stays usable over
    // further drags, as the preview does not rebuild the grips.
    auto dragFrameGrip = [&](int32_t index, const CGePoint& to) {
        ZvGrip* grip = nullptr;
        for (ZvGrip* g = model->Selection().FirstGrip(); g; g = g->NextGrip()) {
            g->hot = g->index == index;
            if (g->hot)
                grip = g;
        }
        WndRecordingCanvas canvas;
        window->PaintGripDrag(canvas, to, 0xFFFFFF, false, false);
        EXPECT_EQ(line->start, (CGePoint{10, 10}));
        return grip;
    };
    // Grip 0 moves by the point less the handle.
    const ZvGrip* move = dragFrameGrip(0, {25, 15});
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(CursorText(), dbFormatLength(s, 25 - move->position.x) + u", " + dbFormatLength(s, 15 - move->position.y));
    // Grip 1 turns about its base; the angle is shown from the base direction, not brought into
    // one turn.
    const ZvGrip* turn = dragFrameGrip(1, {0, 30});
    ASSERT_NE(turn, nullptr);
    const double angle = std::atan2(30 - turn->base.y, 0 - turn->base.x);
    ASSERT_GT(angle, 0.0);
    s.clockwise = 1;
    dragFrameGrip(1, {0, 30});
    EXPECT_EQ(CursorText(), u"A=" + dbFormatAngle(s, kAngleUnitDrawing, angle, false));
    EXPECT_EQ(CursorText().substr(0, 3), u"A=-") << "clockwise: the zero direction less a positive angle";
    s.clockwise = 0;
    s.angleUnit = kAngleUnitGrad;
    // A point straight above the base is a quarter turn, which is 100 grads, shown with the one
    // decimal set by anglePrecision.
    dragFrameGrip(1, {turn->base.x, turn->base.y + 10});
    EXPECT_EQ(CursorText(), u"A=100.0g");
    // A scale grip dragged to twice its distance from the first grip's handle.
    const ZvGrip* first = model->Selection().FirstGrip();
    const CGePoint c = first->GetHandlePoint(wndState().gripSize, window->View().pixelSize);
    ZvGrip* corner = nullptr;
    for (ZvGrip* g = model->Selection().FirstGrip(); g; g = g->NextGrip())
        if (g->index == 2)
            corner = g;
    ASSERT_NE(corner, nullptr);
    const CGePoint h = corner->GetHandlePoint(wndState().gripSize, window->View().pixelSize);
    // Goes from the first handle c through the corner's handle h to double the distance. With c at
    // (10, 10) and h at (30, 20), for example, the target is (50, 30) and the factor 2.
    dragFrameGrip(2, {c.x + 2 * (h.x - c.x), c.y + 2 * (h.y - c.y)});
    EXPECT_EQ(CursorText(), u"S=2");
}

// Only the number of points in a polygon tells the shapes apart here, so the square's size, place
// and colours are checked separately below.
TEST_F(WindowGrips, TheGripShapesByKindAndFixedGrips)
{
    struct Case {
        const char* name;
        uint8_t kind;
        bool fixed;
        std::vector<size_t> polygons; // point counts of the polygons drawn
    };
    const Case cases[] = {
        {"a point grip is a square", kGripPoint, false, {4}},
        {"a turning grip has an octagon", kGripCenRot, false, {8}},
        {"an angle grip has an octagon", kGripAngle, false, {8}},
        {"a radius grip is an arrow", kGripArcRad, false, {3}},
        {"a curve grip is an arrow too", kGripBezier, false, {3}},
        {"a fixed point grip is a small square", kGripPoint, true, {4}},
        {"a fixed turning grip is not drawn", kGripCenRot, true, {}},
        {"a kind above 7 is not drawn", 8, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->HostGripClear();
        // The grip is added as a plain point and its kind overwritten afterwards, because
        // HostGripAdd checks the kind and would not take some of the values a painter may meet.
        ASSERT_TRUE(window->HostGripAdd(7, 0, kGripPoint, {50, 50}, 0.0, {40, 50}));
        auto* grip = static_cast<ZvGrip*>(window->grips.First());
        grip->gripKind = c.kind;
        grip->locked = c.fixed;
        WndRecordingCanvas canvas;
        window->PaintHostGrips(canvas);
        std::vector<size_t> polygons;
        for (const WndCanvasOp& op : canvas.ops)
            if (op.kind == WndCanvasOpKind::Polygon)
                polygons.push_back(op.points.size());
        EXPECT_EQ(polygons, c.polygons);
        // The second condition keeps square from staying null when nothing was drawn, since the
        // failed comparison above does not end the test.
        if (c.kind == kGripPoint && !polygons.empty()) {
            const WndCanvasOp* square = nullptr;
            for (const WndCanvasOp& op : canvas.ops)
                if (op.kind == WndCanvasOpKind::Polygon)
                    square = &op;
            // A fixed point grip has a half width of 2 pixels whatever gripSize is, while a free
            // one follows the setting. The first corner lies that far left of and above the
            // centre.
            const int32_t half = c.fixed ? 2 : wndState().gripSize;
            const WndPixel at = window->DrwToPixel({50, 50});
            EXPECT_EQ(square->points.front(), (WndPixel{at.x - half, at.y - half}));
            EXPECT_EQ(square->pen.colour, wndState().block.gripColorBorder);
            EXPECT_EQ(square->brush.colour, wndState().block.gripColorFill);
        }
    }
}

// The event names the grip by the two numbers the host gave when adding it, 7 and 3, followed by
// its position. A nonzero answer means that the host has dealt with the painting.
TEST_F(WindowGrips, AHostGripWhosePaintEventAnswersIsNotDrawn)
{
    ASSERT_TRUE(window->HostGripAdd(7, 3, kGripPoint, {50, 50}, 0.0, {}));
    Listen(kEventGripPaint);
    eventLog().during = [](ZvEventRec&) { dbEventState().returnCode = 1; };
    WndRecordingCanvas canvas;
    window->PaintHostGrips(canvas);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].payload.entity, 7u);
    EXPECT_EQ(Seen()[0].payload.ints[0], 3);
    EXPECT_EQ(Seen()[0].payload.reals[0], 50);
    for (const WndCanvasOp& op : canvas.ops)
        EXPECT_NE(op.kind, WndCanvasOpKind::Polygon);
}

TEST_F(WindowGrips, TheLineEndsAreNumberedInsideTheViewOnly)
{
    // The painting goes through a hook, so the painters are installed before the numbers are asked
    // for.
    wndInstallGripPainters(wndHooks());
    // Moves the end far above the zoomed area of 0 to 100, which leaves the start, number 0, as
    // the one end in view.
    line->end = {30, 200};
    line->Update();
    WndRecordingCanvas canvas;
    window->PaintLineEndNumbers(canvas, *line);
    std::vector<std::u16string> texts;
    for (const WndCanvasOp& op : canvas.ops)
        if (op.kind == WndCanvasOpKind::Text) {
            texts.push_back(op.text);
            const WndPixel at = window->DrwToPixel({10, 10});
            const int32_t s = wndState().gripSize + 2;
            // With a grip size of g the text starts g + 4 pixels right of and above the end, clear
            // of the grip's square.
            EXPECT_EQ(op.a, (WndPixel{at.x + s + 2, at.y - s - 2}));
            EXPECT_EQ(op.textColour, wndState().block.gripColorFill);
            EXPECT_TRUE(op.bkTransparent);
        }
    EXPECT_EQ(texts, std::vector<std::u16string>{u"0"});
}

TEST_F(WindowGrips, TabOnAHotGripAppliesTheTypedPoint)
{
    std::u16string title;
    // Stands in for the user: the handler keeps the title it was shown, types a point and
    // confirms, so no real dialog opens.
    wndDialogs().Register<WndTypedValueRecord>(kWndTypedValueDialog, [&](CBaseWnd&, WndTypedValueRecord& r) {
        title = r.title;
        r.text = u"45,35";
        return kIdOk;
    });
    EXPECT_FALSE(window->GripTypedValue()) << "no hot grip";
    ASSERT_TRUE(window->GripHitTest(Around({30, 10}), false, false));
    // Rebuilding the list destroys the grip that hotGrip referred to. The window must notice this
    // and refuse, not use the old pointer.
    model->Selection().UpdateGrips(false);
    EXPECT_FALSE(window->GripTypedValue()) << "the grips were built again: the old hot grip is gone";
    ASSERT_TRUE(window->GripHitTest(Around({30, 10}), false, false));
    // The last part goes through the key handler during a drag. The typed point is applied like a
    // dragged one, and the drag is over afterwards.
    window->StartGripDrag();
    EXPECT_TRUE(window->OnKeyDown(kWndVkTab, 0, false, false));
    EXPECT_EQ(title, yqLangText(u"GRIP_POS"));
    EXPECT_EQ(line->end, (CGePoint{45, 35}));
    EXPECT_FALSE(window->GripDrag());
}

} // namespace

namespace {

// Fixture for grips the host program adds. The window gets no block, so the grips come from its
// own list and changes are told to the host by events.
class WindowHostGrips : public WindowFixture {
protected:
    WindowHostGrips() : window(MakeWindow()) { window->ZoomRect({0, 0, 100, 100}, false); }
    std::unique_ptr<ZvWindow> window;
};

TEST_F(WindowHostGrips, AddSetAndClear)
{
    // A kind of 7 is refused and adds nothing, as the count of 2 after the next two calls shows.
    EXPECT_FALSE(window->HostGripAdd(1, 0, 7, {1, 1}, 0.0, {}));
    ASSERT_TRUE(window->HostGripAdd(1, 0, kGripAngle, {10, 10}, 5.0, {0, 10}));
    ASSERT_TRUE(window->HostGripAdd(1, 1, kGripCenRot, {20, 20}, 0.5, {0, 0}));
    EXPECT_EQ(window->gripCount, 2);
    const auto* angle = static_cast<const ZvGrip*>(window->grips.First());
    EXPECT_EQ(angle->base, (CGePoint{0, 10}));
    // From the base (0, 10) to the grip at (10, 10) the direction is atan2(0, 10), which is 0, so
    // the 5.0 passed in is not kept.
    EXPECT_DOUBLE_EQ(angle->angle, 0.0) << "the direction from the base, not the angle given";
    const ZvGrip* turn = angle->NextGrip();
    EXPECT_DOUBLE_EQ(turn->angle, 0.5);
    // Finds the grip by its entity and index numbers and changes it in place, so the pointer in
    // turn stays good. A turning grip's base follows its position and the base argument is
    // ignored. An unknown index, such as 9 below, gives false.
    ASSERT_TRUE(window->HostGripSet(1, 1, {30, 30}, 1.0, {}));
    EXPECT_EQ(turn->base, (CGePoint{30, 30}));
    EXPECT_DOUBLE_EQ(turn->angle, 1.0);
    EXPECT_FALSE(window->HostGripSet(1, 9, {30, 30}, 1.0, {}));
    window->HostGripClear();
    EXPECT_EQ(window->gripCount, 0);
    EXPECT_TRUE(window->grips.Empty());
}

// Both grips carry the entity number 1 and still both become hot without Ctrl: the rule of one
// grip per entity does not hold for host grips. As the Ctrl round comes second, it also shows that
// the earlier hot marks are cleared.
TEST_F(WindowHostGrips, TheGripTestWithCtrlMakesOnlyTheFirstHot)
{
    ASSERT_TRUE(window->HostGripAdd(1, 0, kGripPoint, {10, 10}, 0.0, {}));
    ASSERT_TRUE(window->HostGripAdd(1, 1, kGripPoint, {11, 10}, 0.0, {}));
    const CGeRect box{5, 5, 15, 15};
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl);
        ASSERT_TRUE(window->GripHitTest(box, false, ctrl));
        const auto* first = static_cast<const ZvGrip*>(window->grips.First());
        EXPECT_TRUE(first->hot);
        EXPECT_EQ(first->NextGrip()->hot, !ctrl);
    }
    EXPECT_FALSE(window->GripHitTest({50, 50, 60, 60}, false, false));
}

TEST_F(WindowHostGrips, TheDragAndTheApplyTellTheHost)
{
    ASSERT_TRUE(window->HostGripAdd(5, 2, kGripCenRot, {10, 10}, 0.0, {}));
    ASSERT_TRUE(window->HostGripAdd(6, 3, kGripPoint, {12, 10}, 0.0, {}));
    // The turning grip's handle lies 32 pixels to the right of it.
    ASSERT_TRUE(window->GripHitTest({5, 5, 10 + 40 * window->View().pixelSize, 15}, false, false));
    Listen(kEventGripDrag);
    Listen(kEventGripMove);
    WndRecordingCanvas canvas;
    // The two flags are set the other way round in the drag and in the apply, so that a swap of
    // them in the payload would be seen in the third and fourth integers.
    window->GripDrawDrag(canvas, 0x123456, {10, 20}, true, false);
    window->GripApply({10, 20}, false, true);
    ASSERT_EQ(Seen().size(), 4u);
    const ZvEventPayload& dragTurn = Seen()[0].payload;
    EXPECT_EQ(Seen()[0].kind, kEventGripDrag);
    EXPECT_EQ(dragTurn.entity, 5u);
    // The reals are the dragged point, the grip's position before the change and the new angle:
    // from (10, 10) to (10, 20) it is atan2(10, 0), or pi / 2. The point grip's event has 0 for
    // the angle.
    EXPECT_EQ(dragTurn.reals, (std::array<double, kEventValues>{10, 20, 10, 10, std::numbers::pi / 2, 0}));
    EXPECT_EQ(dragTurn.ints, (std::array<int32_t, kEventValues>{2, kGripCenRot, 1, 0, 0x123456, 0}));
    EXPECT_EQ(Seen()[1].payload.reals, (std::array<double, kEventValues>{10, 20, 12, 10, 0, 0}));
    const ZvEventPayload& moveTurn = Seen()[2].payload;
    EXPECT_EQ(Seen()[2].kind, kEventGripMove);
    EXPECT_EQ(moveTurn.reals, (std::array<double, kEventValues>{10, 20, 10, 10, std::numbers::pi / 2, 0}));
    EXPECT_EQ(moveTurn.ints, (std::array<int32_t, kEventValues>{2, kGripCenRot, 0, 1, 0, 0}));
    const auto* turn = static_cast<const ZvGrip*>(window->grips.First());
    // After the events the window updates its own grips too: the turning grip keeps its place and
    // takes the angle, and the point grip moves to the dragged point.
    EXPECT_DOUBLE_EQ(turn->angle, std::numbers::pi / 2);
    EXPECT_FALSE(turn->hot);
    EXPECT_EQ(turn->NextGrip()->position, (CGePoint{10, 20}));
}

// The handler frees the grip being visited and adds another, so a walk that only asked whether the
// list had become empty would go on wrongly. The walk has to notice that the list was changed
// under it.
TEST_F(WindowHostGrips, AHandlerThatClearsTheGripsEndsTheWalks)
{
    // Under ASan a walk that went on into the freed grips fails.
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(window->HostGripAdd(1, i, kGripPoint, {10.0 + i, 10}, 0.0, {}));
    for (const int32_t event : {kEventGripPaint, kEventGripDrag, kEventGripMove})
        Listen(event);
    ZvWindow* w = window.get();
    eventLog().during = [w](ZvEventRec&) {
        w->HostGripClear();
        static_cast<void>(w->HostGripAdd(2, 0, kGripPoint, {10, 10}, 0.0, {}));
    };
    WndRecordingCanvas canvas;
    window->PaintHostGrips(canvas);
    for (ZvGrip* g = static_cast<ZvGrip*>(window->grips.First()); g; g = g->NextGrip())
        g->hot = true;
    window->GripDrawDrag(canvas, 0, {20, 20}, false, false);
    // A second grip, so that the apply has another hot one to go on to after the handler has
    // cleared the list. With a single grip a missing stop might not show.
    static_cast<void>(window->HostGripAdd(3, 0, kGripPoint, {11, 10}, 0.0, {}));
    for (ZvGrip* g = static_cast<ZvGrip*>(window->grips.First()); g; g = g->NextGrip())
        g->hot = true;
    window->GripApply({20, 20}, false, false);
    EXPECT_EQ(Seen().size(), 3u) << "each walk stopped after the handler that cleared";
    // What is left is the one grip added by the handler during the last event.
    EXPECT_EQ(window->gripCount, 1);
}

TEST_F(WindowHostGrips, TheMouseSlotsTellTheHostAndItsAnswerTakesTheButton)
{
    struct Case {
        int32_t event;
        std::function<bool(ZvWindow&)> call;
    };
    const CGePoint p{3, 4};
    const WndPixel px{30, 40};
    const Case cases[] = {
        {kEventMouseMove, [&](ZvWindow& w) { return w.OnMouseMove(p, px, true, false); }},
        {kEventLButtonDown, [&](ZvWindow& w) { return w.OnLButtonDown(p, px, true, false); }},
        {kEventLButtonUp, [&](ZvWindow& w) { return w.OnLButtonUp(p, px, true, false); }},
        {kEventLButtonDblClk, [&](ZvWindow& w) { return w.OnLButtonDblClk(p, px, true, false); }},
        {kEventRButtonDown, [&](ZvWindow& w) { w.OnRButtonDown(p, px, true, false); return true; }},
        {kEventRButtonUp, [&](ZvWindow& w) { return w.OnRButtonUp(p, px, true, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Drops the listener and the handler of the previous round, so that the first call in this
        // round really meets no handler.
        ResetEvents();
        EXPECT_EQ(c.call(*window), c.event == kEventRButtonDown) << "no handler: not handled";
        Listen(c.event);
        eventLog().during = [](ZvEventRec&) { dbEventState().returnCode = 1; };
        EXPECT_TRUE(c.call(*window));
        ASSERT_EQ(Seen().size(), 1u);
        const ZvEventPayload& payload = Seen()[0].payload;
        EXPECT_EQ(payload.window, window->Handle());
        EXPECT_EQ(payload.reals[0], 3);
        EXPECT_EQ(payload.reals[1], 4);
        // The move event alone carries the size of a pixel in its third real. The button events
        // leave it at 0.
        EXPECT_EQ(payload.reals[2], c.event == kEventMouseMove ? window->View().pixelSize : 0.0);
        EXPECT_EQ(payload.ints, (std::array<int32_t, kEventValues>{30, 40, 1, 0, 0, 0}));
    }
}

// Each case stores the pan flag, the selection state and the drag flag together, so nothing is
// left over from the case before. Whatever was under way, the window must return to
// kWndSelectPick.
TEST_F(WindowHostGrips, ALostCaptureEndsAPanABoxAndAGripDrag)
{
    struct Case {
        const char* name;
        bool panning;
        int32_t state;
        bool gripDrag;
    };
    const Case cases[] = {
        {"a pan", true, kWndSelectPick, false},
        {"a box", false, kWndSelectBox, false},
        {"a grip drag", false, kWndSelectNone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->Freeze(false);
        CBaseWndTestAccess::StorePanning(*window, c.panning);
        CBaseWndTestAccess::StoreSelection(*window, c.state, c.gripDrag);
        window->OnCaptureLost();
        EXPECT_FALSE(window->Panning());
        EXPECT_FALSE(window->GripDrag());
        EXPECT_EQ(window->SelectState(), kWndSelectPick);
    }
}

} // namespace
