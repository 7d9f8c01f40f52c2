// The order of a paint's layers around the host's paint event, what lives only inside a paint,
// the emulator's caption and the frame, marker and captions over the block.
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_fuzz_seed_support.h"
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/window/tests/wnd_window_test_access.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_paintcaption.h"
#include "engine/window/wnd_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {


// A command with the identifier 116 and no painting of its own. Stored as the current command it
// changes what the window paints around the block, so any difference on the canvas is the window's
// doing.
class PaintTsp2Cmd : public CBaseCmd {
public:
    explicit PaintTsp2Cmd(CBaseWnd* ownerWindow) : CBaseCmd(116, ownerWindow, u"TSP2", u"TSP2") {}
};

std::vector<const WndCanvasOp*> PaintTexts(const WndRecordingCanvas& canvas)
{
    // The pointers refer to operations the canvas holds, so they have to be read before the canvas
    // is cleared or painted on again.
    return canvas.Of(WndCanvasOpKind::Text);
}

} // namespace

TEST_F(PaintDrawingFixture, APaintLaysItsLayersInOrderAroundThePaintEvent)
{
    // The layers, the probe entity and the paint listener all write into one log, which is what
    // allows their order to be compared in a single list.
    InstallLayers();
    InstallProbe();
    ListenToPaint();
    AddLine({10, 10}, {100, 100});
    window->Grid().shown = true;
    window->RectSnap().on = true;
    // Only the presence of a node grid matters here. The address is that of the drawing, so
    // nothing may read it as a grid, and it is taken out again at the end of the test.
    CGeGrid* anyGrid = reinterpret_cast<CGeGrid*>(&drw);
    window->nodeGrid = anyGrid;
    window->nodeGridMode = 1;

    window->PaintDrawing(canvas, kWndPaintModeWindow);
    // The two events split the list: paper, grid lines and snap area lie under event0, the block
    // and its overlays come between the events, and captions, grips, frames and grid dots follow
    // event1.
    const std::vector<std::string> expected{
        "paper",        "gridLines", "snapArea",     "event0",    "nodeGrid",    "gerber",
        "terrain",      "clearTravelPaths", "entity", "clipRects", "needleOverlay", "event1",
        "captionBox",   "sliceCaption", "hostGrips", "vportFrames", "gridDots",   "hoverText"};
    EXPECT_EQ(Log(), expected);
    window->nodeGrid = nullptr;
}

TEST_F(PaintDrawingFixture, ThePaintEventCarriesWindowBlockDrawingAndModeInBothPaintModes)
{
    for (const int32_t mode : {kWndPaintModeWindow, kWndPaintModeMagnifier}) {
        SCOPED_TRACE(mode);
        // The events of the first pass are dropped, because each pass expects exactly two.
        ResetEvents();
        Listen(kEventPaint, 7);
        window->PaintDrawing(canvas, mode);
        ASSERT_EQ(Seen().size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const SeenEvent& seen = Seen()[i];
            EXPECT_EQ(seen.kind, kEventPaint);
            EXPECT_EQ(seen.appParam1, 7);
            EXPECT_EQ(seen.payload.window, window->Handle());
            EXPECT_EQ(seen.payload.block, model->Handle());
            EXPECT_EQ(seen.payload.drawing, drw.Handle());
            // A recording has no device context.
            EXPECT_EQ(seen.payload.deviceContext, 0u);
            // The mode in the payload is the stage, not the mode of the paint: 0 before the block
            // and 1 after it, the same for the window and the magnifier.
            EXPECT_EQ(seen.payload.mode, static_cast<int32_t>(i));
        }
    }
}

TEST_F(PaintDrawingFixture, WithoutABlockThePaintEventNamesNoBlockOrDrawing)
{
    // The events are still raised twice without a block. The drawing is reported as 0 too,
    // although the fixture's drawing still exists.
    ASSERT_TRUE(window->SetBlock(nullptr, false));
    Listen(kEventPaint);
    window->PaintDrawing(canvas, kWndPaintModeWindow);
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[0].payload.block, 0u);
    EXPECT_EQ(Seen()[0].payload.drawing, 0u);
}

TEST_F(PaintDrawingFixture, AHostAnswerBeforeTheBlockSkipsItButNotTheAfterEventAndCaptions)
{
    InstallLayers();
    InstallProbe();
    ZvDbLine* line = AddLine({10, 10}, {100, 100});
    // The line is selected so that its grips would have a reason to be painted, which gives their
    // absence from the log a meaning.
    model->Selection().SetEntity(*line, true);
    window->nodeGrid = reinterpret_cast<CGeGrid*>(&drw);
    window->nodeGridMode = 1;
    // The listener answers 1, which tells the window that the host has dealt with the block
    // itself.
    ListenToPaint(1);

    window->PaintDrawing(canvas, kWndPaintModeWindow);
    // All that belongs to the block falls away, from the node grid to the grips of the selected
    // line.
    for (const char* skipped : {"nodeGrid", "gerber", "terrain", "entity", "grips"})
        EXPECT_FALSE(Logged(skipped)) << skipped;
    for (const char* still : {"event1", "captionBox", "sliceCaption", "hostGrips", "hoverText"})
        EXPECT_TRUE(Logged(still)) << still;
    // The slicing caption still reaches the canvas, in red.
    const std::vector<const WndCanvasOp*> texts = PaintTexts(canvas);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->textColour, yqRgb(255, 0, 0));
    EXPECT_EQ(texts[0]->a, (WndPixel{4, 2}));
    window->nodeGrid = nullptr;
}

TEST_F(PaintDrawingFixture, PensBrushesAndThePaintContextLiveOnlyInsideAPaint)
{
    WndPaintModeScope modes(*window);
    // While printing, the foreground has to read as black inside the paint, whatever was set. The
    // colour chosen next is not black, so both the change and its return can be seen.
    modes.SetPrinting(true);
    window->SetColorFore(0x00FFFF);
    bool inside = false;
    // The state is looked at from a layer within the paint, because by the time PaintDrawing
    // returns it has been taken down again. The lambda refers to a local variable, so it may run
    // only while this test does.
    wndHooks().paint.hostGrips = [&](ZvWindow& w, WndCanvas& c) {
        inside = w.paint.canvas == &c && w.pen.defaultPen && w.pen.defaultBrush && w.ColorFore() == 0 &&
                 c.CurrentPen().spec == (WndPenSpec{kWndPsSolid, 1, 0}) && c.BkTransparent();
        // The host made pens and brushes of its own during the paint.
        EXPECT_NE(w.pens.Append(std::make_unique<CYqObject>()), nullptr);
        EXPECT_NE(w.brushes.Append(std::make_unique<CYqObject>()), nullptr);
    };
    // With a moving clock the comparison with lastPaintTick below shows that the stored tick is
    // the last one read in the paint.
    platform->tickStep = 5;
    window->PaintDrawing(canvas, kWndPaintModeWindow);
    EXPECT_TRUE(inside);
    EXPECT_EQ(window->paint.canvas, nullptr);
    EXPECT_EQ(window->pen.defaultPen, nullptr);
    EXPECT_EQ(window->pen.defaultBrush, nullptr);
    // The lists are emptied as a whole, so the objects the host appended during the paint go with
    // them.
    EXPECT_TRUE(window->pens.Empty());
    EXPECT_TRUE(window->brushes.Empty());
    EXPECT_EQ(window->ColorFore(), 0x00FFFFu);
    EXPECT_EQ(window->lastPaintTick, platform->tick);
    // The canvas has its own pen back.
    EXPECT_EQ(canvas.CurrentPen().spec, WndPenSpec{});
}

TEST_F(PaintDrawingFixture, BackgroundLayersFollowModePrintingAndRasterMode)
{
    InstallLayers();
    window->Grid().shown = true;
    window->RectSnap().on = true;
    struct Case {
        const char* what;
        int32_t mode;
        bool printing;
        int32_t raster;
        std::vector<std::string> background;
        bool paperDrawn;
    };
    // Printing drops the paper but keeps the grid and the snap area, and the monochrome raster
    // drops all three. The magnifier takes the paper alone and heeds neither printing nor raster
    // mode.
    const Case cases[] = {
        {"screen", kWndPaintModeWindow, false, 0, {"paper", "gridLines", "snapArea"}, true},
        {"printing", kWndPaintModeWindow, true, 0, {"gridLines", "snapArea"}, false},
        {"monochrome raster", kWndPaintModeWindow, false, 2, {}, false},
        {"colour raster", kWndPaintModeWindow, false, 1, {"paper", "gridLines", "snapArea"}, true},
        {"magnifier", kWndPaintModeMagnifier, false, 0, {"paper"}, true},
        {"magnifier while printing", kWndPaintModeMagnifier, true, 2, {"paper"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log().clear();
        // The scope is made anew in each pass, so the modes of one case do not reach the next.
        WndPaintModeScope modes(*window);
        modes.SetPrinting(c.printing);
        modes.SetRasterMode(c.raster);
        bool paperDrawn = false;
        // The flag is read from the hover text layer, which comes late in the paint, when the
        // background is done and the context still stands.
        wndHooks().paint.hoverText = [&](ZvWindow& w, WndCanvas&) { paperDrawn = w.paint.paperDrawn; };
        window->PaintDrawing(canvas, c.mode);
        std::vector<std::string> background;
        // The log also holds the layers over the block. Only the three background names are kept,
        // in the order they were painted.
        for (const std::string& name : Log())
            if (name == "paper" || name == "gridLines" || name == "snapArea")
                background.push_back(name);
        EXPECT_EQ(background, c.background);
        EXPECT_EQ(paperDrawn, c.paperDrawn);
    }
}

TEST_F(PaintDrawingFixture, InEmulatorModeOnlyTheSceneAndItsCaptionArePainted)
{
    InstallLayers();
    // The probe, the listener and the line would all leave entries in an ordinary paint. The log
    // below holds the scene alone, so not even the paint events are raised.
    InstallProbe();
    ListenToPaint();
    AddLine({10, 10}, {100, 100});
    window->SetEmulatorMode(true);
    window->emuSpeed = 12.5;
    // The built-in English caption is put in as the language text, so the expected string does not
    // depend on which language is loaded.
    const PaintLangText text(kWndEmulatorCaptionKey, yqEnglishText(kWndEmulatorCaptionKey));
    window->PaintDrawing(canvas, kWndPaintModeWindow);
    EXPECT_EQ(Log(), std::vector<std::string>{"emulatorScene"});
    const std::vector<const WndCanvasOp*> texts = PaintTexts(canvas);
    ASSERT_EQ(texts.size(), 1u);
    // The speed is written with three decimals, so 12.5 shows as 12.500.
    EXPECT_EQ(texts[0]->text, u"Emulation mode, <Esc> - exit, <PgUp>/<PgDow> - increase/decrease speed (12.500)");
    EXPECT_EQ(texts[0]->textColour, yqRgb(255, 0, 0));
    EXPECT_TRUE(texts[0]->bkTransparent);
    EXPECT_EQ(texts[0]->a, (WndPixel{4, 2}));
    EXPECT_EQ(window->paint.canvas, nullptr);
}

TEST(WndPaintCaption, TheEmulatorCaptionTakesALanguageTextOnlyWithItsOneReal)
{
    // This is what any refused text must turn into: the built-in caption, with the same number
    // filled in.
    const std::u16string builtIn = yqFormatPrintf(yqEnglishText(kWndEmulatorCaptionKey), {2.5});
    struct Case {
        std::u16string text;
        std::u16string caption;
    };
    // A text is taken only if it uses up exactly one double. A star would ask for an extra
    // integer, %n would write through a pointer and %Lf expects a long double, while %%f is a
    // percent sign and a letter, with no conversion at all. In %5.1lf the width of 5 pads 2.5 with
    // two blanks.
    const Case cases[] = {
        {u"Emulator %.3f", u"Emulator 2.500"},
        {u"Speed %5.1lf (100%%)", u"Speed   2.5 (100%)"},
        {u"%e", u"2.500000e+00"},
        {u"Speed %s", builtIn},
        {u"Speed %n %f", builtIn},
        {u"%n", builtIn},
        {u"%f %f", builtIn},
        {u"%*f", builtIn},
        {u"%.*f", builtIn},
        {u"%d", builtIn},
        {u"%p", builtIn},
        {u"%Lf", builtIn},
        {u"No speed", builtIn},
        {u"", builtIn},
        {u"Ends with %", builtIn},
        {u"%%f", builtIn},
    };
    int seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // Each case is also written out as a seed for the fuzzer, and the rising number keeps the
        // seeds of the group apart.
        wndWriteFuzzSeed("caption", wndSeedBytes(c.text), seed++);
        EXPECT_EQ(wndEmulatorCaption(c.text, 2.5), c.caption);
    }
}

TEST(WndPaintCaption, AnyLanguageTextGivesACaptionWithoutReadingPastItsArguments)
{
    // Texts of conversion characters at random: run under the sanitizers, none may read or write
    // past anything, and a refused text always shows the built-in caption.
    const std::u16string alphabet = u"%%%sdnfeEgGlL.*-+ #0123456789xpc";
    const std::u16string builtIn = yqFormatPrintf(yqEnglishText(kWndEmulatorCaptionKey), {7.0});
    // The seed is fixed, so a text that fails comes up again in the next run.
    std::mt19937 random(44);
    for (int i = 0; i < 2000; ++i) {
        std::u16string text;
        // Lengths run from 0 to 11, so the empty text is among them.
        const size_t length = random() % 12;
        for (size_t k = 0; k < length; ++k)
            text.push_back(alphabet[random() % alphabet.size()]);
        const std::u16string caption = wndEmulatorCaption(text, 7.0);
        // The value 7.0 is chosen because it shows a 7 with any real conversion and any precision,
        // such as 7, 7.000000 or 7.000000e+00. An accepted text must therefore contain that digit.
        if (!wndTakesOneReal(text))
            EXPECT_EQ(caption, builtIn);
        else
            EXPECT_NE(caption.find(u'7'), std::u16string::npos);
    }
}

TEST_F(PaintDrawingFixture, AnOrdinaryBlockGetsItsEditFrameCaptionAndBaseMarker)
{
    ZvDbBlock* shown = drw.Blocks().AddBlock(u"Bolt");
    ASSERT_NE(shown, nullptr);
    shown->SetBasePoint({50, 60});
    ASSERT_TRUE(window->SetBlock(shown, false));
    // The view is set after the block is switched, so that the base point (50, 60) lies on the
    // canvas.
    window->ZoomRect({0.0, 0.0, kPaintTestWidth, kPaintTestHeight}, true);
    window->SetColorFore(0x00FF00);
    window->PaintDrawing(canvas, kWndPaintModeWindow);

    const std::vector<const WndCanvasOp*> lines = canvas.Painted(WndCanvasOpKind::Polyline);
    // The order is the edit frame, the two strokes of the cross, the small square and the dot in
    // the middle.
    ASSERT_EQ(lines.size(), 5u);
    const WndCanvasOp& frame = *lines[0];
    EXPECT_EQ(frame.pen, (WndPenSpec{kWndPsSolid, 3, yqRgb(255, 0, 0)}));
    const int32_t w = static_cast<int32_t>(window->View().viewWidth);
    const int32_t h = static_cast<int32_t>(window->View().viewHeight);
    // The frame lies one pixel inside the view, so a pen 3 wide covers pixels 0 to 2 and is not
    // cut off at the edge. The first corner is repeated to close it.
    EXPECT_EQ(frame.points, (std::vector<WndPixel>{{1, 1}, {w - 2, 1}, {w - 2, h - 2}, {1, h - 2}, {1, 1}}));

    const std::vector<const WndCanvasOp*> texts = PaintTexts(canvas);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, u" Bolt  ");
    EXPECT_EQ(texts[0]->a, (WndPixel{4, 3}));
    EXPECT_EQ(texts[0]->textColour, yqRgb(128, 0, 0));
    EXPECT_EQ(texts[0]->bkColour, yqRgb(255, 255, 255));
    // The name stands on an opaque white ground, so the drawing beneath cannot make it hard to
    // read.
    EXPECT_FALSE(texts[0]->bkTransparent);
    EXPECT_TRUE(texts[0]->font.IsDefaultGui());

    const WndPixel c = window->DrwToPixel(50, 60);
    EXPECT_EQ(lines[1]->pen, (WndPenSpec{kWndPsSolid, 1, yqRgb(255, 0, 0)}));
    // A device polyline leaves out its last pixel, so an end at +11 gives arms of equal length:
    // with c.x at 50 the stroke covers 40 to 60.
    EXPECT_EQ(lines[1]->points, (std::vector<WndPixel>{{c.x - 10, c.y}, {c.x + 11, c.y}}));
    EXPECT_EQ(lines[2]->points, (std::vector<WndPixel>{{c.x, c.y - 10}, {c.x, c.y + 11}}));
    // The square takes the window's foreground colour, unlike the red cross, and so follows
    // SetColorFore.
    EXPECT_EQ(lines[3]->pen, (WndPenSpec{kWndPsSolid, 1, 0x00FF00}));
    EXPECT_EQ(lines[3]->points,
              (std::vector<WndPixel>{{c.x - 3, c.y - 3}, {c.x + 3, c.y - 3}, {c.x + 3, c.y + 3}, {c.x - 3, c.y + 3},
                                     {c.x - 3, c.y - 3}}));
    // As the end point is not drawn, this short line marks just the middle pixel.
    EXPECT_EQ(lines[4]->points, (std::vector<WndPixel>{c, {c.x + 1, c.y + 1}}));
}

TEST_F(PaintDrawingFixture, FrameAndMarkerFollowTheirSwitchesTheMagnifierAndTheFittingCommand)
{
    ZvDbBlock* shown = drw.Blocks().AddBlock(u"Nut");
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(window->SetBlock(shown, false));
    PaintTsp2Cmd tsp2(window.get());
    struct Case {
        const char* what;
        bool frame;
        bool marker;
        int32_t frozen;
        int32_t mode;
        bool tsp2;
        size_t frames;
        size_t markers;
    };
    // The frame is the more easily hidden of the two: freezing and the command 116 take it away
    // and leave the marker. The magnifier hides both, although their switches are on.
    const Case cases[] = {
        {"both", true, true, kWndNotFrozen, kWndPaintModeWindow, false, 1, 1},
        {"frame switched off", false, true, kWndNotFrozen, kWndPaintModeWindow, false, 0, 1},
        {"marker switched off", true, false, kWndNotFrozen, kWndPaintModeWindow, false, 1, 0},
        {"frozen", true, true, kWndFrozen, kWndPaintModeWindow, false, 0, 1},
        {"magnifier", true, true, kWndNotFrozen, kWndPaintModeMagnifier, false, 0, 0},
        {"fitting command", true, true, kWndNotFrozen, kWndPaintModeWindow, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh canvas for each case, so nothing painted before is counted.
        WndRecordingCanvas target(kPaintTestWidth, kPaintTestHeight);
        window->stdBlockFrame = c.frame;
        window->basePtMarker = c.marker;
        window->Freeze(c.frozen == kWndFrozen);
        CBaseWndTestAccess::StoreCurrentCmd(*window, c.tsp2 ? &tsp2 : nullptr);
        window->PaintDrawing(target, c.mode);
        size_t frames = 0;
        size_t markers = 0;
        for (const WndCanvasOp* op : target.Painted(WndCanvasOpKind::Polyline)) {
            // The frame is known by its pen, 3 wide. The marker is known by its square, five
            // points with a pen 1 wide, since the cross and the dot have two points each.
            frames += op->pen.width == 3 ? 1 : 0;
            markers += op->points.size() == 5 && op->pen.width == 1 ? 1 : 0;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(markers, c.markers);
        // The magnifier's paint leaves the switches as they were.
        EXPECT_EQ(window->stdBlockFrame, c.frame);
        EXPECT_EQ(window->basePtMarker, c.marker);
    }
    // The command lives on the stack of this test and the window outlives it, so the pointer must
    // not stay behind.
    CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
}

TEST_F(PaintDrawingFixture, TheClipRectangleCaptionShowsInEditModeWhileNoCommandRuns)
{
    PaintTsp2Cmd command(window.get());
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running);
        WndRecordingCanvas target(kPaintTestWidth, kPaintTestHeight);
        // The edit mode is stored in both passes, so the running command is the only thing that
        // differs.
        ZvWindowTestAccess::StoreClipRectsEdit(*window, true);
        CBaseWndTestAccess::StoreCurrentCmd(*window, running ? &command : nullptr);
        window->PaintDrawing(target, kWndPaintModeWindow);
        const std::vector<const WndCanvasOp*> texts = PaintTexts(target);
        if (running) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        // The expected text is looked up by its key, so the check holds in any language; the
        // blanks around it are part of the caption.
        EXPECT_EQ(texts[0]->text, u" " + std::u16string(yqLangText(kWndClipRectsCaptionKey)) + u"  ");
        EXPECT_EQ(texts[0]->textColour, yqRgb(255, 0, 0));
        EXPECT_FALSE(texts[0]->bkTransparent);
    }
    CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
    // Both the command and the edit mode are undone, leaving the window as the fixture made it.
    ZvWindowTestAccess::StoreClipRectsEdit(*window, false);
}

TEST_F(PaintDrawingFixture, WmPaintAndTheMagnifierPaintTheDrawing)
{
    InstallProbe();
    InstallLayers();
    AddLine({10, 10}, {100, 100});
    window->WmPaint();
    // The line is probed once for one window paint. The probes are not cleared afterwards, so the
    // count of 2 at the end is this one and the magnifier's.
    EXPECT_EQ(Probes().size(), 1u);

    // The magnifier paints its copy in its own mode: the paper, not the grid.
    window->Grid().shown = true;
    // Emptied so that the checks on the paper and the grid lines see only what the magnifier
    // paints.
    Log().clear();
    // The canvas the platform makes for the magnifier becomes a recording one too, of the size
    // asked for.
    platform->makeCanvas = [](WndNativeHandle, int32_t width, int32_t height) {
        return std::make_unique<WndRecordingCanvas>(width, height);
    };
    window->SetMagnifier(true, 100, 100, 0, 0);
    // The cursor is put inside the view first, so that the magnifier has a place to show.
    window->MoveCursorTo({50, 50});
    WndRecordingCanvas target(kPaintTestWidth, kPaintTestHeight);
    window->PaintMagnifier(target);
    EXPECT_TRUE(Logged("paper"));
    EXPECT_FALSE(Logged("gridLines"));
    EXPECT_EQ(Probes().size(), 2u);
}

TEST_F(PaintDrawingFixture, APaintInsideAPaintGivesTheOuterOneItsContextBack)
{
    InstallProbe();
    AddLine({10, 10}, {100, 100});
    bool restored = false;
    bool inside = false;
    // The hover text layer serves as the way back in: it runs within the outer paint and starts a
    // second one on another canvas.
    wndHooks().paint.hoverText = [&](ZvWindow& w, WndCanvas& outer) {
        // The inner paint lays this layer too; it paints no further copy.
        if (inside)
            return;
        // Set before the inner paint starts. That paint reaches this layer as well, and without
        // the flag it would go on starting paints without end.
        inside = true;
        // Holding the pen keeps it alive through the inner paint, so its address cannot be reused
        // and the comparison afterwards really means the same pen.
        const std::shared_ptr<WndPen> outerPen = w.pen.defaultPen;
        WndRecordingCanvas inner(100, 100);
        w.PaintDrawing(inner, kWndPaintModeMagnifier);
        restored = w.paint.canvas == &outer && w.pen.defaultPen == outerPen && outerPen != nullptr;
    };
    window->PaintDrawing(canvas, kWndPaintModeWindow);
    EXPECT_TRUE(restored);
    // The line is painted once by each paint, so the inner one runs in full and the outer one is
    // not repeated.
    EXPECT_EQ(Probes().size(), 2u);
    // Only the end of the outer paint clears the context; the end of the inner one had to restore
    // it.
    EXPECT_EQ(window->paint.canvas, nullptr);
    EXPECT_EQ(window->pen.defaultPen, nullptr);
}

TEST_F(PaintDrawingFixture, TheNeedlePlanCaptionHangsLeftOfTheMiddleOnlyWithAPlan)
{
    yqLangAddDefaults(); // the texts it shows are the built-in English ones
    for (const bool plan : {false, true}) {
        SCOPED_TRACE(plan);
        std::vector<std::pair<std::u16string, WndPixel>> captions;
        // The layers are reached by reference, so the two functions below replace the ones from
        // the pass before.
        WndPaintLayers& layers = wndHooks().paint;
        layers.hasNeedlePlan = [plan](const ZvDbDrawing&) { return plan; };
        layers.captionBox = [&](ZvWindow&, WndCanvas&, std::u16string_view text, const WndPixel& at) {
            // The text arrives as a view that need not outlive the call, so it is copied into a
            // string.
            captions.emplace_back(std::u16string(text), at);
        };
        window->PaintDrawing(canvas, kWndPaintModeWindow);
        if (!plan) {
            // The list is empty without a plan, which also shows that no other caption of this
            // paint comes through the same layer.
            EXPECT_TRUE(captions.empty());
            continue;
        }
        ASSERT_EQ(captions.size(), 1u);
        EXPECT_EQ(captions[0].first, u" Needle Plan ");
        // The caption starts 30 pixels left of the middle, worked out in whole pixels: a view 400
        // wide puts it at 200 - 30 = 170.
        EXPECT_EQ(captions[0].second, (WndPixel{static_cast<int32_t>(window->View().viewWidth) / 2 - 30, 3}));
    }
}
