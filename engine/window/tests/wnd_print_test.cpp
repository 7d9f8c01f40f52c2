// Printing a page and rasterising a view: copies and failing document calls, raster pages falling
// back to vector, the raster file, the view and flags after every path; rasterised rectangles,
// their sizes, raster modes and the memory image grown to its aspect.
#include "wnd_block_test_support.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqkeep.h"
#include "engine/base/yqlang.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_printer_record.h"
#include "engine/window/wnd_raster.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// What the window was like each time it painted.
struct PrnSeenPaint {
    uint32_t viewWidth;
    uint32_t viewHeight;
    CGeRect visible;
    bool highlight;
    bool printing;
    int32_t rasterMode;
};

class PrnSpyWindow final : public ZvWindow {
public:
    // The handle is a made-up number, not a real window; the tests use it only as an identity, for
    // instance as part of the key under which the preview timer is looked up.
    PrnSpyWindow()
        : ZvWindow(reinterpret_cast<YqWindowHandle>(uintptr_t{0x100}), nullptr, 0, 0, kWndBlockTestSize,
                   kWndBlockTestSize, 0)
    {
    }
    void PaintDrawing(WndCanvas& canvas, int32_t mode) override
    {
        // The state is recorded before the real painting and from inside the call, because
        // printing and rasterising put the view and the flags back before they return. A test that
        // looked afterwards would see only the restored values.
        seen.push_back({viewWidth, viewHeight, visible, HighlightSel(), Printing(), RasterMode()});
        ZvWindow::PaintDrawing(canvas, mode);
    }
    std::vector<PrnSeenPaint> seen;
};

// The window's view and flags, to compare before and after.
struct PrnViewKept {
    // Copies the values, so later changes to the window do not reach them. A window without a
    // block gets an empty rectangle here, and ExpectSame then leaves the block's view out of the
    // comparison.
    explicit PrnViewKept(const ZvWindow& w)
        : visible(w.View().visible), pixelSize(w.View().pixelSize), viewWidth(w.View().viewWidth),
          viewHeight(w.View().viewHeight), highlight(w.HighlightSel()), printing(w.Printing()),
          rasterMode(w.RasterMode()),
          blockView(w.Block() ? w.Block()->view : CGeRect{})
    {
    }
    void ExpectSame(const ZvWindow& w) const
    {
        wndBlockExpectRect(w.View().visible, visible);
        // Compared exactly, unlike the rectangles: the old value has to be put back as it was, not
        // worked out again with a rounding error.
        EXPECT_EQ(w.View().pixelSize, pixelSize);
        EXPECT_EQ(w.View().viewWidth, viewWidth);
        EXPECT_EQ(w.View().viewHeight, viewHeight);
        EXPECT_EQ(w.HighlightSel(), highlight);
        EXPECT_EQ(w.Printing(), printing);
        EXPECT_EQ(w.RasterMode(), rasterMode);
        // Not compared with an earlier value: whatever path was taken, the window must have left
        // offscreen drawing by now.
        EXPECT_FALSE(w.Offscreen());
        if (w.Block())
            wndBlockExpectRect(w.Block()->view, blockView);
    }
    CGeRect visible;
    double pixelSize;
    uint32_t viewWidth;
    uint32_t viewHeight;
    bool highlight;
    bool printing;
    int32_t rasterMode;
    CGeRect blockView;
};

// A small printer: 254 pixels per inch (10 a millimetre), 200 by 280 mm printable.
WndDeviceCaps PrnSmallCaps()
{
    // At 10 pixels a millimetre the sheet is 210 by 297 mm. The offsets are 5 mm from the left and
    // 8.5 mm from the top, and the printable size leaves the same again on the right (2100 - 2000
    // - 50 = 50 pixels) and at the bottom (2970 - 2800 - 85 = 85).
    WndDeviceCaps caps;
    caps.logPixelsX = 254;
    caps.logPixelsY = 254;
    caps.horzRes = 2000;
    caps.vertRes = 2800;
    caps.physWidth = 2100;
    caps.physHeight = 2970;
    caps.physOffsetX = 50;
    caps.physOffsetY = 85;
    return caps;
}

// Sections in memory whose recorded operations are kept after the section goes; the calls
// listed in failing are refused (1 the first call).
class PrnSections {
public:
    // The keeper takes hold of the current maker in the initialiser list, before the body replaces
    // it. The new maker captures this object's address, so it must not be called once the object
    // is gone; the tests therefore declare one per case, around the call that rasterises.
    PrnSections() : kept(wndState().rasterSectionMaker)
    {
        wndState().rasterSectionMaker = [this](int32_t w, int32_t h, int32_t ppmX, int32_t ppmY) {
            return Make(w, h, ppmX, ppmY);
        };
    }
    std::unique_ptr<WndRasterSection> Make(int32_t w, int32_t h, int32_t ppmX, int32_t /*ppmY*/)
    {
        // Counted before the check, so the numbers in failing start at 1 and a refused call counts
        // as well. Tests also read the counter to see that no section was asked for.
        ++calls;
        lastPpm = ppmX;
        if (failing.count(calls) != 0)
            return nullptr;
        // The wrapper gets a reference to ops, not a copy, so this object has to outlive the
        // sections it hands out.
        return std::make_unique<Kept>(wndMemoryRasterSection(w, h), ops);
    }
    std::vector<WndCanvasOp> ops;
    std::set<int32_t> failing;
    int32_t calls = 0;
    int32_t lastPpm = 0;

private:
    class Kept final : public WndRasterSection {
    public:
        Kept(std::unique_ptr<WndRasterSection> inner, std::vector<WndCanvasOp>& into) : section(std::move(inner)), out(into)
        {
        }
        // The canvas goes away with the section, so its operations are copied out here, while the
        // inner section still exists: members are destroyed only after this body. Until then ops
        // lacks them, and a later section replaces what an earlier one left. A canvas of another
        // type leaves ops as it was.
        ~Kept() override
        {
            if (auto* canvas = dynamic_cast<WndRecordingCanvas*>(&section->Canvas()))
                out = canvas->ops;
        }
        Kept(const Kept&) = delete;
        Kept& operator=(const Kept&) = delete;
        WndCanvas& Canvas() override { return section->Canvas(); }
        bool CopyTo(CYqDib& image) override { return section->CopyTo(image); }

    private:
        std::unique_ptr<WndRasterSection> section;
        std::vector<WndCanvasOp>& out;
    };
    YqKeep<WndRasterSectionMaker> kept;
};

class WndPrintPage : public WndBlockFixture {
protected:
    // The printer setup is taken into the keeper before the body below starts to change it.
    WndPrintPage() : keptPrinter(wndState().printer)
    {
        wnd = std::make_unique<PrnSpyWindow>();
        // A second, typed pointer to the object that wnd owns; it is valid only as long as wnd is
        // not replaced.
        spy = static_cast<PrnSpyWindow*>(wnd.get());
        line = Line(*model, {0, 0}, {100, 100});
        EXPECT_TRUE(wnd->SetBlock(model, false));
        // The window shows another area than the rectangle to be printed, so a view that was not
        // put back after printing shows up in the comparison.
        wnd->ZoomRect({-10, -10, 40, 40}, true);
        ZvPrinterSetup& setup = wndPrinterSetup();
        // Vector printing is the starting point; the tests of raster pages turn the option on
        // themselves.
        setup.rasterPrint = false;
        setup.docName = u"drawing.zvd - Model";
        params.rect = {0, 0, 100, 100};
        params.scale = 1.0;
    }
    const YqKeep<ZvPrinterSetup> keptPrinter;
    PrnSpyWindow* spy = nullptr;
    ZvDbLine* line = nullptr;
    ZvPrintParams params;
};

TEST_F(WndPrintPage, EveryCopyIsADocumentOfOnePageAndFailuresEndThePrint)
{
    struct Case {
        const char* name;
        int32_t copies;
        int32_t failDoc;
        int32_t failPage;
        bool result;
        std::vector<std::u16string> calls;
    };
    const std::u16string doc = u"doc:drawing.zvd - Model";
    const std::vector<std::u16string> one{doc, u"page", u"endpage", u"enddoc"};
    // Builds the expected log: n complete documents, followed by the calls of the one that was cut
    // short, if there is one.
    const auto times = [&](int n, std::vector<std::u16string> tail) {
        std::vector<std::u16string> all;
        for (int i = 0; i < n; ++i)
            all.insert(all.end(), one.begin(), one.end());
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // A refused document is logged but gets no page and no abort, since nothing was opened. A
    // refused page ends in an abort in place of endpage and enddoc. Pages are counted across
    // documents: with page 3 refused, two copies come out whole and the third is aborted. Copies
    // already printed do not turn the result into true.
    const Case cases[] = {
        {"three copies", 3, 0, 0, true, times(3, {})},
        {"copies 0 print one", 0, 0, 0, true, times(1, {})},
        {"copies 101 print one", 101, 0, 0, true, times(1, {})},
        {"copies -1 print one", -1, 0, 0, true, times(1, {})},
        {"the first document refused", 3, 1, 0, false, {doc}},
        {"a later document refused", 3, 2, 0, false, times(1, {doc})},
        {"the first page refused aborts its document", 3, 0, 1, false, {doc, u"page", u"abort"}},
        {"a later page refused aborts its document", 3, 0, 3, false, times(2, {doc, u"page", u"abort"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preview is started anew in each case because PrintPage is expected to end it, also
        // when the print fails; the last two checks of the loop look at the flag and the timer.
        wnd->StartPrintPreview();
        ASSERT_EQ(platform->timers.count({wnd->view, kWndTimerPreview}), 1u);
        const PrnViewKept before(*wnd);
        WndRecordingPrinter printer(PrnSmallCaps());
        // Call numbers start at 1, so 0 refuses nothing. The printer is new in each case, which
        // starts its counts and its log afresh.
        printer.failDocAt = c.failDoc;
        printer.failPageAt = c.failPage;
        params.copies = c.copies;
        EXPECT_EQ(wnd->PrintPage(printer, params), c.result);
        EXPECT_EQ(printer.calls, c.calls);
        EXPECT_FALSE(printer.docOpen) << "nothing is left in the spooler";
        before.ExpectSame(*wnd);
        EXPECT_FALSE(wnd->PrintPreview());
        EXPECT_EQ(platform->timers.count({wnd->view, kWndTimerPreview}), 0u);
    }
}

TEST_F(WndPrintPage, AHundredCopiesAreAHundredDocuments)
{
    WndRecordingPrinter printer(PrnSmallCaps());
    // The highest count that is taken as asked; one more would print a single copy.
    params.copies = 100;
    EXPECT_TRUE(wnd->PrintPage(printer, params));
    EXPECT_EQ(printer.docs, 100);
    EXPECT_EQ(printer.pages.size(), 100u);
}

TEST_F(WndPrintPage, TheDocumentNameIsCutTo95Characters)
{
    // A name of 120 characters has to lose its last 25. The log puts its own prefix in front,
    // which is not part of the 95.
    wndPrinterSetup().docName = std::u16string(120, u'n');
    WndRecordingPrinter printer(PrnSmallCaps());
    EXPECT_TRUE(wnd->PrintPage(printer, params));
    EXPECT_EQ(printer.calls.front(), u"doc:" + std::u16string(95, u'n'));
}

TEST_F(WndPrintPage, AVectorPagePaintsThePageViewClippedAroundThePrintArea)
{
    WndRecordingPrinter printer(PrnSmallCaps());
    params.offsetX = 20.0;
    params.offsetY = 30.0;
    ZvPrinterSetup& setup = wndPrinterSetup();
    setup.marginLeft = 5.0;
    setup.marginTop = 8.5;
    ASSERT_TRUE(wnd->PrintPage(printer, params));
    ASSERT_EQ(spy->seen.size(), 1u);
    // Offsets count from the paper edge, the view from the printable edge, so the margins come
    // off: 20 - 5 = 15 mm across and 30 - 8.5 = 21.5 mm down. The view's top therefore lies at 100
    // + 21.5 = 121.5.
    const PrnSeenPaint& paint = spy->seen[0];
    EXPECT_TRUE(paint.printing);
    EXPECT_EQ(paint.viewWidth, 2000u);
    EXPECT_EQ(paint.viewHeight, 2800u);
    // The area starts 15 mm right of the printable edge and 21.5 mm below it, at 1 mm a unit.
    EXPECT_NEAR(paint.visible.left, -15.0, 1e-6);
    EXPECT_NEAR(paint.visible.top, 121.5, 1e-6);
    const WndRecordingCanvas& page = *printer.pages[0];
    const auto clips = page.Of(WndCanvasOpKind::SelectClip);
    ASSERT_EQ(clips.size(), 2u) << "the clip set, then removed";
    // At 10 pixels a millimetre the area covers 150 to 1150 across and 215 to 1215 down. The clip
    // is one pixel wider on every side, so lines that run exactly on the border are not cut off.
    // The points go round from the top left corner.
    const std::vector<WndPixel> expected{{149, 214}, {1151, 214}, {1151, 1216}, {149, 1216}};
    EXPECT_EQ(clips[0]->points, expected);
    // The line from (0, 0) to (100, 100) runs corner to corner of the print area.
    bool found = false;
    // Device rows count downwards, so the drawing's lower end (0, 0) lands on row 1215 and the
    // upper one on row 215. The line is searched for because the page may hold other polylines
    // too.
    for (const WndCanvasOp* op : page.Painted(WndCanvasOpKind::Polyline))
        found = found || (op->points.size() == 2 && op->points[0] == WndPixel{150, 1215} &&
                          op->points[1] == WndPixel{1150, 215});
    EXPECT_TRUE(found);
}

TEST_F(WndPrintPage, ARasterPageIsOneBitmapAndAFailedOneTurnsLaterCopiesToVector)
{
    struct Case {
        const char* name;
        std::set<int32_t> failing;
        std::vector<bool> rasterPages;
    };
    // In the second case only call 1 is refused and a second call would succeed, yet both pages
    // are expected as vectors: after one failure the later copies do not try a raster again. The
    // copy that failed is itself still printed, as a vector page.
    const Case cases[] = {
        {"raster", {}, {true, true}},
        {"the first raster refused", {1}, {false, false}},
        {"the second raster refused", {2}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrnSections sections;
        sections.failing = c.failing;
        wndPrinterSetup().rasterPrint = true;
        WndRecordingPrinter printer(PrnSmallCaps());
        params.copies = 2;
        ASSERT_TRUE(wnd->PrintPage(printer, params));
        ASSERT_EQ(printer.pages.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const WndRecordingCanvas& page = *printer.pages[i];
            EXPECT_EQ(page.Count(WndCanvasOpKind::Dib), c.rasterPages[i] ? 1u : 0u) << i;
            // The page kinds are told apart by their operations: a vector page sets a clip and
            // removes it, a raster page holds a single bitmap and no clip.
            EXPECT_EQ(page.Count(WndCanvasOpKind::SelectClip), c.rasterPages[i] ? 0u : 2u) << i;
        }
        // 254 pixels per inch are 254 / 25.4 = 10 a millimetre, thus 10000 a metre.
        EXPECT_EQ(sections.lastPpm, 10000) << "the printer's resolution";
        EXPECT_TRUE(wndPrinterSetup().rasterPrint) << "the option itself stays";
    }
}

TEST_F(WndPrintPage, TheRasterFileIsWrittenOnlyWithBothOptionsAndAFailureIsReported)
{
    const fs::path folder = fs::path(::testing::TempDir()) / "wnd_print_raster";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "page.bmp";
    struct Case {
        const char* name;
        bool raster;
        bool save;
        std::u16string fileName;
        bool written;
        bool result;
    };
    const std::u16string name = file.u16string();
    // The folder called missing is not created, so opening a file inside it fails.
    const std::u16string unwritable = (folder / "missing" / "page.bmp").u16string();
    // An empty file name counts as nothing to save: the print succeeds without a message. Only a
    // write that was tried and failed makes the result false.
    const Case cases[] = {
        {"both options", true, true, name, true, true},
        {"raster off", false, true, name, false, true},
        {"saving off", true, false, name, false, true},
        {"no file name", true, true, u"", false, true},
        {"a file that cannot be written", true, true, unwritable, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the file of an earlier case would pass for one written now.
        fs::remove(file);
        PrnSections sections;
        ZvPrinterSetup& setup = wndPrinterSetup();
        setup.rasterPrint = c.raster;
        setup.saveRasterFile = c.save;
        setup.rasterFile = c.fileName;
        CYqScriptedAnswers answers;
        const YqAnswersScope scope(answers);
        WndRecordingPrinter printer(PrnSmallCaps());
        EXPECT_EQ(wnd->PrintPage(printer, params), c.result);
        EXPECT_EQ(fs::exists(file), c.written);
        // A false result in the last case does not mean that no paper came out: the page is
        // printed and only the file is lacking. A caller that prints again on false would get a
        // second copy.
        EXPECT_EQ(printer.pages.size(), 1u) << "the page is printed either way";
        // An assertion rather than an expectation, because the next check indexes the first
        // question.
        ASSERT_EQ(answers.Questions().size(), c.result ? 0u : 1u);
        if (!c.result) {
            EXPECT_EQ(answers.Questions()[0].text, yqLangText(u"CANT_PRINT_DIB"));
        }
        if (c.written) {
            CYqDib back;
            ASSERT_TRUE(back.Load(name));
            EXPECT_EQ(back.Width(), 1000u) << "100 mm at 10 pixels a millimetre";
            EXPECT_EQ(back.Height(), 1000u);
        }
    }
}

class WndRaster : public WndPrintPage {};

TEST_F(WndRaster, ARectangleIsPaintedAtItsPixelSizeWithoutHighlightingAndEverythingComesBack)
{
    struct Case {
        const char* name;
        CGeRect rect;
        double size;
        bool result;
        uint32_t paintedWidth; // 0: not painted
        uint32_t paintedHeight;
    };
    // The size is in drawing units a pixel: 100 by 50 at 0.5 make 200 by 100 pixels. 4 / 0.5 = 8
    // is under 10, so the window's own pixel rectangle is used instead. 0.6 / 0.5 = 1.2 rounds to
    // 1 and is refused although the height would do. The last case asks for 1e8 pixels a side.
    const Case cases[] = {
        {"200 by 100 pixels", {0, 0, 100, 50}, 0.5, true, 200, 100},
        {"below 10 pixels keeps the pixel rectangle", {0, 0, 4, 4}, 0.5, true, kWndBlockTestSize, kWndBlockTestSize},
        {"below 2 pixels fails untouched", {0, 0, 0.6, 10}, 0.5, false, 0, 0},
        {"a pixel size of 0", {0, 0, 10, 10}, 0.0, false, 0, 0},
        {"a negative pixel size", {0, 0, 10, 10}, -1.0, false, 0, 0},
        {"an area too large", {0, 0, 1e6, 1e6}, 0.01, false, 0, 0},
    };
    // With an entity selected there is something that highlighting could change, so the flag
    // checked below matters for the image.
    ASSERT_TRUE(model->Selection().SetEntity(*line, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrnSections sections;
        // The window is shared by the cases, so the paints of the one before have to go first.
        spy->seen.clear();
        const PrnViewKept before(*wnd);
        CYqDib image;
        EXPECT_EQ(wnd->RasterizeRect(c.rect, image, true, c.size), c.result);
        before.ExpectSame(*wnd);
        if (c.paintedWidth == 0) {
            EXPECT_TRUE(spy->seen.empty());
            EXPECT_EQ(sections.calls, 0) << "refused before a section is made";
            continue;
        }
        ASSERT_EQ(spy->seen.size(), 1u);
        EXPECT_EQ(spy->seen[0].viewWidth, c.paintedWidth);
        EXPECT_EQ(spy->seen[0].viewHeight, c.paintedHeight);
        EXPECT_FALSE(spy->seen[0].highlight) << "selected entities look like the others";
        EXPECT_TRUE(spy->seen[0].printing);
        EXPECT_EQ(image.Bits(), 24u);
    }
}

TEST_F(WndRaster, AFileInMonochromeHasABlackBackgroundAndWhiteEntities)
{
    const fs::path folder = fs::path(::testing::TempDir()) / "wnd_raster_file";
    fs::remove_all(folder);
    fs::create_directories(folder);
    wnd->SetColorBg(0x336699);
    struct Case {
        const char* name;
        bool mono;
        uint32_t bits;
        uint8_t red; // of the background
    };
    // The background's red is the low byte of the colour, hence 0x99 from 0x336699. The monochrome
    // image ignores that colour and expects a bit of 0.
    for (const Case& c : {Case{"colour", false, 24, 0x99}, Case{"monochrome", true, 1, 0}}) {
        SCOPED_TRACE(c.name);
        PrnSections sections;
        spy->seen.clear();
        const std::u16string name = (folder / (std::string(c.name) + ".bmp")).u16string();
        ASSERT_TRUE(wnd->RasterizeToFile({0, 0, 100, 100}, name, c.mono, false, 1.0));
        EXPECT_EQ(wnd->RasterMode(), 0);
        ASSERT_EQ(spy->seen.size(), 1u);
        // While painting, the mode is 1 for colour and 2 for monochrome; outside of it the mode is
        // 0, as checked just above.
        EXPECT_EQ(spy->seen[0].rasterMode, c.mono ? 2 : 1);
        CYqDib back;
        ASSERT_TRUE(back.Load(name));
        EXPECT_EQ(back.Bits(), c.bits);
        EXPECT_EQ(back.Width(), 100u);
        uint8_t r = 0, g = 0, b = 0;
        // The two depths need different readers. The pixel at (50, 10) is off the diagonal from
        // (0, 0) to (100, 100), which passes x = 50 halfway up, so what is read is background.
        if (c.mono) {
            ASSERT_TRUE(back.GetPixelBit(50, 10, r));
        } else {
            ASSERT_TRUE(back.GetPixelRgb(50, 10, r, g, b));
        }
        EXPECT_EQ(r, c.red);
        // In monochrome everything is drawn white.
        size_t lines = 0;
        // The operations are there to read because the section was destroyed, and so copied out,
        // before RasterizeToFile returned.
        for (const WndCanvasOp& op : sections.ops)
            if (op.kind == WndCanvasOpKind::Polyline && !op.inPath) {
                ++lines;
                if (c.mono) {
                    EXPECT_EQ(op.pen.colour, 0xFFFFFFu);
                }
            }
        // Guards the loop above: without a single line its colour check would pass with nothing
        // looked at.
        EXPECT_GT(lines, 0u);
    }
}

TEST_F(WndRaster, TheRasterModeGoesBackOnEveryFailure)
{
    const fs::path folder = fs::path(::testing::TempDir()) / "wnd_raster_fail";
    // The folder is removed and not made again, so the path below it cannot be written.
    fs::remove_all(folder);
    const std::u16string unwritable = (folder / "none" / "x.bmp").u16string();
    struct Case {
        const char* name;
        CGeRect rect;
        bool failSection;
    };
    // The three cases stop at successive stages: at the size, 1 by 1 pixel being under the minimum
    // of 2; at making the section; and at writing the file after painting. Each runs in colour and
    // in monochrome, since these set different modes that have to be undone.
    for (const Case& c : {Case{"too small", {0, 0, 1, 1}, false}, Case{"no section", {0, 0, 50, 50}, true},
                          Case{"a file that cannot be written", {0, 0, 50, 50}, false}}) {
        for (const bool mono : {false, true}) {
            SCOPED_TRACE(c.name);
            PrnSections sections;
            if (c.failSection)
                sections.failing = {1};
            const PrnViewKept before(*wnd);
            EXPECT_FALSE(wnd->RasterizeToFile(c.rect, unwritable, mono, false, 1.0));
            before.ExpectSame(*wnd);
        }
    }
}

TEST_F(WndRaster, TheMemoryImageGrowsTheVisibleAreaToTheAspectAsked)
{
    wnd->ZoomRect({0, 0, 100, 100}, true);
    // Read back from the window instead of taken from the call, so the growth is measured against
    // the area really shown.
    const CGeRect visible = wnd->View().visible;
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        double grownWidth;
        double grownHeight;
        uint32_t size;
    };
    // The size is the 54 bytes of the BMP headers plus the rows, at 3 bytes a pixel padded to a
    // multiple of 4. 50 pixels take 150 bytes, padded to 152; rows of 200 and 100 pixels take 600
    // and 300 and need no padding.
    const Case cases[] = {
        {"2:1 doubles the width", 200, 100, 2.0, 1.0, 54 + 600 * 100},
        {"1:2 doubles the height", 100, 200, 1.0, 2.0, 54 + 300 * 200},
        {"a square keeps it", 50, 50, 1.0, 1.0, 54 + 152 * 50},
        {"no width", 0, 100, 0, 0, 0},
        {"no height", 100, 0, 0, 0, 0},
        {"a negative height", 100, -5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrnSections sections;
        spy->seen.clear();
        const PrnViewKept before(*wnd);
        // Filled beforehand, so a refused size passes only if the call empties the buffer; old
        // bytes left in it could be taken for an image.
        std::vector<uint8_t> out{1, 2, 3};
        EXPECT_EQ(wnd->RenderBmpMem(c.width, c.height, out, 0), c.size);
        EXPECT_EQ(out.size(), c.size);
        before.ExpectSame(*wnd);
        if (c.size == 0) {
            EXPECT_TRUE(spy->seen.empty());
            continue;
        }
        ASSERT_FALSE(spy->seen.empty());
        const CGeRect& painted = spy->seen[0].visible;
        const double w = visible.right - visible.left;
        const double h = visible.top - visible.bottom;
        // Only one side grows and the other keeps its length, so the whole visible area stays in
        // the picture. The tolerance is a millionth of the side, as the zoom works in floating
        // point.
        EXPECT_NEAR(painted.right - painted.left, w * c.grownWidth, w * 1e-6);
        EXPECT_NEAR(painted.top - painted.bottom, h * c.grownHeight, h * 1e-6);
        EXPECT_EQ(out[0], 'B');
        EXPECT_EQ(out[1], 'M');
        CYqDib back;
        ASSERT_TRUE(back.LoadFromMemory(out, true, false));
        EXPECT_EQ(back.Width(), static_cast<uint32_t>(c.width));
        EXPECT_EQ(back.Height(), static_cast<uint32_t>(c.height));
    }
}

} // namespace

namespace {

// A python3 that has PIL: the one on the path, else the system's; empty when neither has it.
std::string PrnPilPython()
{
    // The shell's exit status is 0 only if the interpreter exists and the import works, so a
    // lacking python and a lacking PIL are handled alike.
    for (const char* python : {"python3", "/usr/bin/python3"})
        if (std::system((std::string(python) + " -c 'import PIL' >/dev/null 2>&1").c_str()) == 0)
            return python;
    return {};
}

// PIL reads an image file: "<width> <height> <mode> <value at x, y> <value at x2, y2>".
std::string PrnPilRead(const std::string& python, const std::filesystem::path& file, int x, int y, int x2, int y2)
{
    // The answer goes through a text file beside the image, because std::system returns only a
    // status.
    const std::filesystem::path out = file.string() + ".txt";
    // The helper v turns black into 0 and anything else into 1, whether a pixel is a single number
    // or a triple, so images of both depths can be checked against the same digits.
    const std::string command =
        python + " -c \"import sys; from PIL import Image; i = Image.open(sys.argv[1]); "
        "v = lambda p: 0 if i.getpixel(p) in (0, (0, 0, 0)) else 1; "
        "print(i.size[0], i.size[1], i.mode, v((int(sys.argv[2]), int(sys.argv[3]))), "
        "v((int(sys.argv[4]), int(sys.argv[5]))))\" '" +
        file.string() + "' " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x2) + " " +
        std::to_string(y2) + " > '" + out.string() + "' 2>/dev/null";
    // A failed run gives an empty string, which matches no expected line and so fails the
    // comparison in the test.
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST_F(WndRaster, PilReadsTheRasterFilesWithTheirSizeDepthAndPaintedPixels)
{
    const std::string python = PrnPilPython();
    // Skipped, not failed: the tool is an extra reader and the code under test does not need it.
    if (python.empty())
        GTEST_SKIP() << "python3 with PIL is not installed";
    const fs::path folder = fs::path(::testing::TempDir()) / "wnd_raster_pil";
    fs::remove_all(folder);
    fs::create_directories(folder);
    wnd->SetColorBg(0x000000);
    // Smaller than a pixel: painted as one dot in the line's own colour.
    Line(*model, {30.2, 40.2}, {30.25, 40.25});
    struct Case {
        const char* file;
        bool mono;
        const char* expected;
    };
    // The dot at (30.2, 40.2) lands on column 30 and, rows counting from the top, near 100 - 40 =
    // 60. The second probe, column 80 of that row, is clear of the diagonal as well and reads as
    // background. In the monochrome line the third field, 1, is PIL's name for the mode and not a
    // pixel.
    for (const Case& c : {Case{"colour.bmp", false, "120 100 RGB 1 0"}, Case{"mono.bmp", true, "120 100 1 1 0"}}) {
        SCOPED_TRACE(c.file);
        const fs::path file = folder / c.file;
        ASSERT_TRUE(wnd->RasterizeToFile({0, 0, 120, 100}, file.u16string(), c.mono, false, 1.0));
        EXPECT_EQ(PrnPilRead(python, file, 30, 60, 80, 60), c.expected);
    }
}

} // namespace

namespace {

class WndPrintSetupDialog : public WndPrintPage {};

TEST_F(WndPrintSetupDialog, TheSetUpDialogReplacesThePrinterOrKeepsItWhenCancelled)
{
    const auto owner = reinterpret_cast<YqWindowHandle>(uintptr_t{0x200});
    const auto before = std::make_shared<WndRecordingPrinter>(PrnSmallCaps());
    // Wider than high, so taking over this printer shows in the paper's orientation as well as in
    // the pointer.
    WndDeviceCaps otherCaps = PrnSmallCaps();
    otherCaps.physWidth = 2970; // landscape A4
    otherCaps.physHeight = 2100;
    otherCaps.horzRes = 2800;
    otherCaps.vertRes = 2000;
    const auto other = std::make_shared<WndRecordingPrinter>(otherCaps);
    struct Case {
        const char* name;
        intptr_t answer;
        uint32_t error;
        bool noPrinter;
        YqWindowHandle owner;
        bool result;
        bool replaced;
        bool asked;
    };
    // An answer of 0 is read together with the error: without one the user cancelled, which counts
    // as success and keeps the printer; with one the dialog failed. With no printer or no owner
    // the call is refused before a dialog is shown.
    const Case cases[] = {
        {"accepted", 1, 0, false, owner, true, true, true},
        {"cancelled", 0, 0, false, owner, true, false, true},
        {"failed", 0, 0x1008, false, owner, false, false, true},
        {"no printer found at start", 1, 0, true, owner, false, false, false},
        {"no owner", 1, 0, false, nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvPrinterSetup& setup = wndPrinterSetup();
        // An accepted case replaces the printer in the shared setup, so the old one is put back
        // and the paper worked out from it again before the next case.
        setup.dialog.printer = before;
        setup.noPrinter = c.noPrinter;
        wndPrinterUpdate(setup);
        CYqScriptedAnswers answers;
        const YqAnswersScope scope(answers);
        WndPrintDialogBlock seen;
        // Plays the part of the dialog. The block is copied as it came in before the results are
        // written, so the checks below see what was asked for. On a cancel the block's printer is
        // set to null, and the setup must not take that over.
        answers.ExpectDialog(c.answer, [&](void* data) {
            auto& block = *static_cast<WndPrintDialogBlock*>(data);
            seen = block;
            block.extendedError = c.error;
            block.printer = c.answer != 0 ? std::shared_ptr<WndPrinter>(other) : nullptr;
        });
        EXPECT_EQ(wndPrintSetup(c.owner, setup), c.result);
        ASSERT_EQ(answers.Questions().size(), c.asked ? 1u : 0u);
        EXPECT_EQ(setup.dialog.printer.get(), c.replaced ? other.get() : before.get());
        EXPECT_EQ(setup.paper.orientation, c.replaced ? CAD_PAPER_LANDSCAPE : CAD_PAPER_PORTRAIT);
        EXPECT_EQ(setup.dialog.owner, nullptr) << "the owner is cleared again";
        // Without a dialog the copy still holds its defaults and says nothing about the call.
        if (c.asked) {
            EXPECT_EQ(seen.structSize, kWndPrintDlgSize);
            EXPECT_EQ(seen.flags, kWndPdReturnDc | kWndPdPrintSetup);
            EXPECT_EQ(seen.owner, owner);
        }
    }
}

TEST_F(WndPrintSetupDialog, WithoutADefaultPrinterTheSetUpIsRefusedFromThenOn)
{
    wndPrintInit();
    const ZvPrinterSetup& setup = wndPrinterSetup();
    EXPECT_EQ(setup.paper.code, CAD_PAPER_A4);
    EXPECT_TRUE(setup.rasterPrint);
    EXPECT_FALSE(setup.saveRasterFile);
    EXPECT_TRUE(setup.showRasterButton);
    // The failed search has a lasting effect: it sets noPrinter, which is why the set-up call at
    // the end is refused although it is given an owner.
    EXPECT_FALSE(wndPrintDefault()) << "the portable platform has no printer";
    EXPECT_TRUE(wndPrinterSetup().noPrinter);
    EXPECT_EQ(wndPrinterSetup().dialog.printer, nullptr);
    EXPECT_FALSE(wndPrintSetup(reinterpret_cast<YqWindowHandle>(uintptr_t{0x200}), wndPrinterSetup()));
}

TEST_F(WndPrintSetupDialog, ADeviceThatCannotSayItsSizeIsNoPrinter)
{
    WndDeviceCaps caps = PrnSmallCaps();
    caps.logPixelsX = 0;
    ZvPrinterSetup& setup = wndPrinterSetup();
    setup.dialog.printer = std::make_shared<WndRecordingPrinter>(caps);
    // The update drops a printer whose values cannot be used and clears the caps as well, so no
    // paper or margins are worked out from a resolution of 0.
    wndPrinterUpdate(setup);
    EXPECT_EQ(setup.dialog.printer, nullptr);
    EXPECT_EQ(setup.caps, WndDeviceCaps{});
    // Printing on such a device leaves nothing in the spooler.
    WndRecordingPrinter printer(caps);
    EXPECT_FALSE(wnd->PrintPage(printer, params));
    EXPECT_FALSE(printer.docOpen);
    // Allows for a refusal before the first page or after it was begun; what counts is that no
    // document stays open.
    EXPECT_TRUE(printer.pages.size() <= 1u);
}

} // namespace
