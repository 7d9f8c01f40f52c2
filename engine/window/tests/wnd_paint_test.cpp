// The base window's paint, back buffer, placement, message caption and rulers event, on the
// stand-in platform.
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_view_test_support.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A command that paints one line between two drawing points and notes what it was given.
class PaintTestCmd : public CBaseCmd {
public:
    // The two points are kept in drawing units; OnPaint turns them into pixels only when it is
    // called.
    PaintTestCmd(int32_t identifier, CBaseWnd* ownerWindow, CGePoint from, CGePoint to)
        : CBaseCmd(identifier, ownerWindow, u"PAINTTEST", u"PAINTTEST"), a(from), b(to)
    {
    }
    void OnPaint(WndCanvas& canvas, YqColour colour) override
    {
        // The count and the colour let a test tell a command that was passed over from one that
        // painted, even where the canvas shows the same lines.
        ++painted;
        given = colour;
        // The conversion runs at paint time, so the line follows the view as it stands in that
        // paint. A test can work out the expected pixels with the same DrwToPixel calls
        // afterwards.
        canvas.Line(window->DrwToPixel(a), window->DrwToPixel(b), colour, 1);
    }
    CGePoint a;
    CGePoint b;
    int32_t painted = 0;
    YqColour given = 0;
};

class PaintFixture : public WindowFixture {
protected:
    // Gives a window that has been unfrozen and sized, so its view and back buffer have been
    // through one Resize. The checks are EXPECT ones because an ASSERT cannot leave a function
    // that returns a value.
    std::unique_ptr<ZvWindow> MakeShown(uint32_t flags = 0)
    {
        auto window = MakeWindow(flags);
        window->Freeze(false);
        EXPECT_TRUE(window->Resize(0, 0, 400, 300));
        return window;
    }
};

// What the paint put down, without the pens, brushes and fonts it made.
std::vector<WndCanvasOp> PaintTestShapes(const std::vector<WndCanvasOp>& ops)
{
    // The operations are copied, so the result stays valid when the next paint replaces the
    // platform's list. Their order is kept: index 0 is the background fill and the later indices
    // follow the order of painting.
    std::vector<WndCanvasOp> shapes;
    for (const WndCanvasOp& op : ops)
        if (op.kind != WndCanvasOpKind::MakePen && op.kind != WndCanvasOpKind::MakeBrush &&
            op.kind != WndCanvasOpKind::MakeFont)
            shapes.push_back(op);
    return shapes;
}

bool PaintTestIsLine(const WndCanvasOp& op, YqColour colour)
{
    return op.kind == WndCanvasOpKind::Line && op.colour == colour;
}

} // namespace

TEST_F(PaintFixture, ResizeWithoutAViewWindowFails)
{
    // The null argument leaves the window without a view window. Resize then has to answer false
    // and must not have made a back buffer on the way.
    auto window = MakeWindow(kWndStyleRulers, nullptr);
    EXPECT_FALSE(window->Resize(0, 0, 400, 300));
    EXPECT_EQ(window->backBuffer.Get(), nullptr);
}

TEST_F(PaintFixture, ResizePlacesViewFramesTransformAndBackBufferPerStyle)
{
    // The frames field is the number of frame handles expected to be set, not a side or an index.
    struct Case {
        const char* what;
        uint32_t flags;
        size_t frames;
    };
    // A tab strip brings three frames with or without rulers, rulers alone bring two, and a plain
    // border none.
    const Case cases[] = {
        {"rulers and tab strip", kWndStyleRulers | kWndStyleTabs, 3},
        {"rulers", kWndStyleRulers, 2},
        {"tab strip", kWndStyleTabs, 3},
        {"plain", kWndStyleBorder, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An inset of 1 on each edge makes the client area 2 smaller both ways. This is what
        // separates the placed size of the view from the size of the transform and the bitmaps
        // below.
        platform->clientInset = 1;
        auto window = MakeWindow(c.flags);
        // The expected places come from the same layout function, fed with the window's own rulers
        // and tabs. The test therefore pins that Resize applies that layout, not the figures of
        // the layout itself.
        const WndLayout expected = wndLayoutOf(7, 9, 400, 300, window->rulers, window->tabs != nullptr);
        ASSERT_TRUE(window->Resize(7, 9, 400, 300));

        const WndViewCreate* view = platform->Created(window->view);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ((WndPlace{view->x, view->y, view->width, view->height}), expected.view);
        // The transform and the back buffer take the client area, inside the edges.
        EXPECT_EQ(window->View().viewWidth, static_cast<uint32_t>(expected.view.width - 2));
        EXPECT_EQ(window->View().viewHeight, static_cast<uint32_t>(expected.view.height - 2));
        // The count is asserted before the lookup by index, because indexing a map with an absent
        // key would add an entry and the final check for no bitmaps left would then fail for the
        // wrong reason.
        ASSERT_EQ(platform->bitmaps.count(window->backBuffer.Get()), 1u);
        EXPECT_EQ(platform->bitmaps[window->backBuffer.Get()],
                  std::make_pair(expected.view.width - 2, expected.view.height - 2));
        EXPECT_EQ(platform->bitmaps.count(window->overlayBitmap.Get()), 1u);
        // The copy of the bits holds four bytes for each client pixel, with no room for the inset
        // edges.
        EXPECT_EQ(window->bitsCopy.size(), size_t(expected.view.width - 2) * size_t(expected.view.height - 2) * 4);
        EXPECT_EQ((WndPlace{window->outerX, window->outerY, window->outerWidth, window->outerHeight}),
                  (WndPlace{7, 9, 400, 300}));

        size_t frames = 0;
        // The index in the array is the side the frame stands on. A side the style does not use
        // holds a null handle and is skipped, so only real frames are counted.
        for (size_t side = 0; side < window->frames.size(); ++side) {
            const YqWindowHandle frame = window->frames[side];
            if (!frame)
                continue;
            ++frames;
            EXPECT_EQ(platform->frameSides[frame], static_cast<int32_t>(side));
            const WndViewCreate* placed = platform->Created(frame);
            ASSERT_NE(placed, nullptr);
            EXPECT_EQ((WndPlace{placed->x, placed->y, placed->width, placed->height}), expected.frames[side]);
        }
        EXPECT_EQ(frames, c.frames);

        // The handles are copied out first, since the array goes away with the window and the
        // platform has to be asked about them afterwards.
        const std::vector<YqWindowHandle> made(window->frames.begin(), window->frames.end());
        window.reset();
        for (YqWindowHandle frame : made)
            EXPECT_FALSE(platform->IsWindow(frame));
        // Both the back buffer and the overlay bitmap must be gone. The platform is shared by all
        // cases, so a bitmap left here would also spoil the next one.
        EXPECT_TRUE(platform->bitmaps.empty());
    }
}

TEST_F(PaintFixture, AClientNarrowerThanTenKeepsTheTransformButRenewsTheBuffer)
{
    // Two rules are held apart here: a width of 9 is too small for the transform, which keeps its
    // former width, while the bitmaps are still made anew.
    auto window = MakeShown();
    const uint32_t width = window->View().viewWidth;
    const WndNativeHandle before = window->backBuffer.Get();
    ASSERT_TRUE(window->Resize(0, 0, 9, 300));
    EXPECT_EQ(window->View().viewWidth, width);
    EXPECT_NE(window->backBuffer.Get(), before);
    // One back buffer and one overlay: the pair from the first Resize has to be released when the
    // second pair is made, or there would be four.
    EXPECT_EQ(platform->bitmaps.size(), 2u);
}

TEST_F(PaintFixture, TheBackBufferOfAViewWithoutSizeIs320By240)
{
    auto window = MakeShown();
    // The zero size is written straight into the view state, so that CreateBackBuffer meets it
    // without a Resize in between.
    wndTestEditView(*window, [&](WndViewState& v) {
        v.viewWidth = 0;
        v.viewHeight = 0;
    });
    window->CreateBackBuffer();
    EXPECT_EQ(platform->bitmaps[window->backBuffer.Get()], std::make_pair(320, 240));
    EXPECT_EQ(window->bitmapInfo.width, 320);
    // At four bytes a pixel this is 320 * 240 * 4 = 307200 bytes, so the copy follows the fallback
    // size and not the zero size of the view.
    EXPECT_EQ(window->bitsCopy.size(), 320u * 240u * 4u);
}

TEST_F(PaintFixture, WithoutABackBufferNothingIsPaintedOrShown)
{
    // The limit must be set before MakeShown, because its Resize makes the bitmaps. A window of
    // 400 by 300 is far above 100 pixels, so none can be made, and Resize still answers true.
    platform->maxBitmapPixels = 100;
    auto window = MakeShown();
    EXPECT_EQ(window->backBuffer.Get(), nullptr);
    EXPECT_TRUE(window->bitsCopy.empty());
    window->WmPaint();
    // The paint is still counted by the platform, but it puts nothing down and copies nothing to
    // the screen.
    EXPECT_EQ(platform->paints, 1);
    EXPECT_TRUE(platform->lastPaint.empty());
    EXPECT_EQ(platform->screenCopies, 0);
}

TEST_F(PaintFixture, APaintFillsTheBackgroundTimesTheDrawingAndShowsTheBuffer)
{
    auto window = MakeShown();
    window->SetColorBg(0x123456);
    // Each reading of the clock moves it on by 7, so the duration counts readings: two steps after
    // the first reading give 14.
    platform->tickStep = 7;
    window->WmPaint();
    ASSERT_FALSE(platform->lastPaint.empty());
    // The first operation of all must be the fill, ahead of even the making of a pen, and it has
    // to cover the view from edge to edge.
    const WndCanvasOp& fill = platform->lastPaint.front();
    EXPECT_EQ(fill.kind, WndCanvasOpKind::FillRect);
    EXPECT_EQ(fill.colour, 0x123456u);
    EXPECT_EQ(fill.rect.right, static_cast<int32_t>(window->View().viewWidth));
    EXPECT_EQ(fill.rect.bottom, static_cast<int32_t>(window->View().viewHeight));
    // The drawing's paint reads the clock once more itself, as it ends.
    EXPECT_EQ(window->paintDuration, 14);
    EXPECT_EQ(platform->screenCopies, 1);
}

TEST_F(PaintFixture, TheRunningCommandOrElseDistanceAndAreaPaintAfterTheDrawing)
{
    auto window = MakeShown();
    // The commands live on the stack and are declared after the window, so they are destroyed
    // before it. The pointers stored in the window therefore have to be taken out before the test
    // ends.
    PaintTestCmd command(9001, window.get(), {10, 10}, {20, 30});
    PaintTestCmd dist(111, window.get(), {0, 0}, {1, 1});
    PaintTestCmd area(112, window.get(), {2, 2}, {3, 3});
    window->SetCursorColour(0x00FF00);
    CBaseWndTestAccess::StoreMeasureCmds(*window, &dist, &area);

    // With a running command the distance and area commands stay stored but must not paint. The
    // second half takes the running command away and expects both of them.
    CBaseWndTestAccess::StoreCurrentCmd(*window, &command);
    window->WmPaint();
    EXPECT_EQ(command.painted, 1);
    EXPECT_EQ(command.given, 0x00FF00u);
    EXPECT_EQ(dist.painted + area.painted, 0);
    std::vector<WndCanvasOp> shapes = PaintTestShapes(platform->lastPaint);
    // Index 0 is the background fill and index 1 the command's line, which shows that the command
    // paints on top.
    ASSERT_EQ(shapes.size(), 2u);
    const WndCanvasOp& line = shapes[1];
    EXPECT_TRUE(PaintTestIsLine(line, 0x00FF00));
    EXPECT_EQ(line.a.x, window->DrwToPixel(10, 10).x);
    EXPECT_EQ(line.b.y, window->DrwToPixel(20, 30).y);
    // The canvas handed to the command belongs to that paint only, so the window must not hold on
    // to it afterwards.
    EXPECT_EQ(window->cmdPaintDc, nullptr);

    CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
    window->WmPaint();
    EXPECT_EQ(command.painted, 1);
    EXPECT_EQ(dist.painted, 1);
    EXPECT_EQ(area.painted, 1);
    shapes = PaintTestShapes(platform->lastPaint);
    ASSERT_EQ(shapes.size(), 3u);
    // The start points tell the two lines apart: (0, 0) belongs to the distance command and (2, 2)
    // to the area command, so the distance is painted first.
    EXPECT_EQ(shapes[1].a.x, window->DrwToPixel(0, 0).x);
    EXPECT_EQ(shapes[2].a.x, window->DrwToPixel(2, 2).x);
    CBaseWndTestAccess::StoreMeasureCmds(*window, nullptr, nullptr);
}

TEST_F(PaintFixture, TheEmulatorPaintsWhiteAndGivesTheColoursBackButNotTheCursors)
{
    auto window = MakeShown();
    window->SetColorBg(0x101010);
    window->SetColorFore(0x202020);
    window->SetCursorArrow(false);
    window->SetEmulatorMode(true);
    window->WmPaint();
    ASSERT_FALSE(platform->lastPaint.empty());
    // The fill takes the emulator's own background, yet the window's colours read the same as
    // before once the paint is over.
    EXPECT_EQ(platform->lastPaint.front().colour, kWndEmulatorBg);
    EXPECT_EQ(window->ColorBg(), 0x101010u);
    EXPECT_EQ(window->ColorFore(), 0x202020u);
    // The arrow was switched off above, so finding it on again shows that the cursor settings,
    // unlike the colours, are not given back.
    EXPECT_TRUE(window->CursorArrow());
    EXPECT_FALSE(window->CursorCross());
}

TEST_F(PaintFixture, AFrozenWindowStillPaintsAndAViewWithoutSizeDoesNot)
{
    auto window = MakeShown();
    // Freezing does not stop WmPaint itself: the first copy to the screen is made while the window
    // is frozen.
    window->Freeze(true);
    window->WmPaint();
    EXPECT_EQ(platform->screenCopies, 1);
    wndTestEditView(*window, [&](WndViewState& v) {
        // A height of zero alone is enough to stop the paint, and the count of copies stays at 1.
        v.viewHeight = 0;
    });
    window->WmPaint();
    EXPECT_EQ(platform->screenCopies, 1);
}

TEST_F(PaintFixture, TheMessageCaptionKeepsThirtyOneUnitsAndNoHalfCharacter)
{
    // The limit counts UTF-16 units, not characters, which matters for characters stored as a pair
    // of units.
    const std::u16string thirtyOne(31, u'a');
    struct Case {
        std::u16string given;
        std::u16string kept;
    };
    // The last two cases stand on either side of the limit. After 30 letters the pair would end at
    // unit 32, so it is dropped whole and 30 units remain; after 29 letters it ends at unit 31 and
    // is kept.
    const Case cases[] = {
        {u"", u""},
        {u"Kelvaro", u"Kelvaro"},
        {thirtyOne, thirtyOne},
        {thirtyOne + u"bcd", thirtyOne},
        {std::u16string(30, u'a') + u"\U0001F600", std::u16string(30, u'a')},
        {std::u16string(29, u'a') + u"\U0001F600", std::u16string(29, u'a') + u"\U0001F600"},
    };
    for (const Case& c : cases) {
        CBaseWnd::SetMessageCaption(c.given);
        EXPECT_EQ(wndState().messageCaption, c.kept);
    }
}

TEST_F(PaintFixture, SwitchedRulersRaiseTheWindowPropertyEvent)
{
    auto window = MakeShown();
    Listen(kEventWndProp, 5);
    // The first argument arrives in ints[2] and the second in ints[3], while ints[0] names the
    // property that changed.
    window->FireRulersChanged(1, 0);
    ASSERT_EQ(Seen().size(), 1u);
    const SeenEvent& seen = Seen().front();
    EXPECT_EQ(seen.kind, kEventWndProp);
    EXPECT_EQ(seen.payload.window, window->Handle());
    EXPECT_EQ(seen.payload.ints[0], kWndPropRulers);
    EXPECT_EQ(seen.payload.ints[2], 1);
    EXPECT_EQ(seen.payload.ints[3], 0);
}

TEST_F(PaintFixture, AnyStateOfTheWindowPaintsBackgroundFirstShowsOnceAndKeepsItsColours)
{
    auto window = MakeShown();
    PaintTestCmd command(9001, window.get(), {10, 10}, {20, 30});
    PaintTestCmd dist(111, window.get(), {0, 0}, {1, 1});
    PaintTestCmd area(112, window.get(), {2, 2}, {3, 3});
    const uint32_t height = window->View().viewHeight;
    // The fixed seed gives the same 500 states on each run. Adding, removing or reordering a draw
    // changes the states that follow it.
    std::mt19937 random(1214);
    for (int i = 0; i < 500; ++i) {
        const bool running = random() % 2;
        const bool emulator = random() % 2;
        // One pass in eight on average runs with a view of no height, where the paint must do
        // nothing.
        const bool sized = random() % 8 != 0;
        CBaseWndTestAccess::StoreCurrentCmd(*window, running ? &command : nullptr);
        CBaseCmd* const distShown = random() % 2 ? &dist : nullptr;
        CBaseCmd* const areaShown = random() % 2 ? &area : nullptr;
        CBaseWndTestAccess::StoreMeasureCmds(*window, distShown, areaShown);
        window->SetEmulatorMode(emulator);
        if (random() % 2)
            window->StartPrintPreview();
        else
            window->EndPrintPreview();
        // The height is written in each pass, because an earlier pass may have left it at zero.
        wndTestEditView(*window, [&](WndViewState& v) {
            v.viewHeight = sized ? height : 0;
        });
        window->SetColorBg(random() & 0xFFFFFF);
        window->SetColorFore(random() & 0xFFFFFF);
        const YqColour bg = window->ColorBg();
        const YqColour fore = window->ColorFore();
        // The counter runs on through the whole loop, so each pass compares it with its value just
        // before the paint.
        const int32_t shown = platform->screenCopies;

        window->WmPaint();
        EXPECT_EQ(window->ColorBg(), bg);
        EXPECT_EQ(window->ColorFore(), fore);
        if (!sized) {
            // An earlier pass has usually left operations behind, so an empty list shows that this
            // paint replaced them with nothing.
            EXPECT_TRUE(platform->lastPaint.empty());
            EXPECT_EQ(platform->screenCopies, shown);
            continue;
        }
        EXPECT_EQ(platform->screenCopies, shown + 1);
        ASSERT_FALSE(platform->lastPaint.empty());
        const WndCanvasOp& fill = platform->lastPaint.front();
        EXPECT_EQ(fill.kind, WndCanvasOpKind::FillRect);
        EXPECT_EQ(fill.colour, emulator ? kWndEmulatorBg : bg);
        EXPECT_EQ(fill.rect.bottom, static_cast<int32_t>(height));
        // A running command replaces both measuring commands. Otherwise each measuring command the
        // window reports adds one line.
        const size_t lines = running ? 1 : (window->DistCmd() ? 1 : 0) + (window->AreaCmd() ? 1 : 0);
        // The emulator writes its caption over the drawing.
        const size_t caption = emulator ? 1 : 0;
        // The print preview lays its three frames and its caption over everything.
        const size_t preview = window->PrintPreview() ? 4 : 0;
        // The leading 1 is the background fill. A running command in emulator mode under the print
        // preview gives 1 + 1 + 1 + 4 = 7 shapes.
        EXPECT_EQ(PaintTestShapes(platform->lastPaint).size(), 1 + caption + lines + preview);
    }
    // The stack commands are taken out before they are destroyed, since the window outlives them.
    CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
    CBaseWndTestAccess::StoreMeasureCmds(*window, nullptr, nullptr);
}
