// Painting a drawing on Win32: WM_PAINT puts the drawing's entities into the back buffer where the
// view's transform puts them, in their colours, dotted when selected, as one dot when tiny; a
// picture of a drawing with many kinds of entity is kept in the build folder.
#include "engine/database/db_block.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_tables.h"
#include "engine/barcodes/bc_barcode.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_barcode.h"
#include "engine/entities/ent_ellipse.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_point.h"
#include "engine/entities/ent_rect.h"
#include "engine/annotations/ann_camera.h"
#include "engine/annotations/ann_hatch.h"
#include "engine/annotations/ann_imageref.h"
#include "engine/annotations/ann_ptarray.h"
#include "engine/database/db_image.h"
#include "engine/entities/ent_spiral.h"
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_textwin.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_xline.h"
#include "engine/window/win32/tests/wnd_drawing_view_test_support.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_layout.h"
#include "engine/window/wnd_state.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <memory>
#include <vector>

namespace {

constexpr YqColour kPaintDrwBg = 0x202020;
constexpr YqColour kPaintDrwRed = 0x0000FF;
constexpr YqColour kPaintDrwMarkGreen = 0x00C000;

class PaintDrawingWin32 : public WndDrawingViewTest {
protected:
    PaintDrawingWin32() : WndDrawingViewTest(400, 300, {0.0, 0.0, 100.0, 100.0}) {}
    void SetUp() override { OpenView(kPaintDrwBg); }
    YqColour Bits(const WndPixel& p) const
    {
        return wndBitsPixel(window->bitmapInfo, window->bitsCopy, p.x, p.y).value_or(0xFFFFFFFF);
    }
    // The pixels of the colour in the box around the pixel.
    int32_t CountAround(const WndPixel& c, int32_t half, YqColour colour) const
    {
        int32_t n = 0;
        for (int32_t y = c.y - half; y <= c.y + half; ++y)
            for (int32_t x = c.x - half; x <= c.x + half; ++x)
                n += Bits({x, y}) == colour ? 1 : 0;
        return n;
    }
    ZvDbLine* Line(const CGePoint& a, const CGePoint& b, YqColour colour)
    {
        ZvDbLine* line = entAddLine(*model, a, b);
        EXPECT_NE(line, nullptr);
        line->StoreColor(colour);
        line->StoreLineweight(0);
        return line;
    }
};

// The back buffer's bits as a 24-bit BMP file.
bool PaintDrwSaveBits(const ZvWindow& window, const std::filesystem::path& file)
{
    return testSaveBmp(file, static_cast<int>(window.View().viewWidth), static_cast<int>(window.View().viewHeight),
                       [&window](int x, int y) {
                           return static_cast<COLORREF>(
                               wndBitsPixel(window.bitmapInfo, window.bitsCopy, x, y).value_or(0));
                       });
}

} // namespace

TEST_F(PaintDrawingWin32, ALineLiesWhereTheTransformPutsItAndAZoomMovesIt)
{
    Line({10, 70}, {90, 70}, kPaintDrwRed);
    Paint();
    const WndPixel before = window->DrwToPixel(30, 70);
    EXPECT_EQ(Bits(before), kPaintDrwRed);
    EXPECT_EQ(Bits(window->DrwToPixel(50, 70)), kPaintDrwRed);
    EXPECT_EQ(Bits({before.x, before.y - 4}), kPaintDrwBg);

    // A pixel-size write zooms about the middle of the view.
    ASSERT_TRUE(window->SetPixelSize(window->View().pixelSize / 2));
    Paint();
    const WndPixel after = window->DrwToPixel(45, 70);
    ASSERT_NE(after.y, before.y);
    EXPECT_EQ(Bits(after), kPaintDrwRed);
    EXPECT_EQ(Bits({after.x, before.y}), kPaintDrwBg);
}

TEST_F(PaintDrawingWin32, ASelectedLineIsDottedInTheSelectionColours)
{
    ZvDbLine* line = Line({10, 50}, {90, 50}, kPaintDrwRed);
    drawing.settings.selectionPenMode = 0;
    drawing.settings.selectionColor = 0xFF00FF;
    drawing.settings.selectionColor2 = 0x00FF00;
    ASSERT_TRUE(model->Selection().SetEntity(*line, true));
    Paint();
    int32_t first = 0;
    int32_t second = 0;
    int32_t other = 0;
    const WndPixel a = window->DrwToPixel(20, 50);
    const WndPixel b = window->DrwToPixel(80, 50);
    for (int32_t x = a.x; x <= b.x; ++x) {
        const YqColour c = Bits({x, a.y});
        first += c == 0xFF00FF ? 1 : 0;
        second += c == 0x00FF00 ? 1 : 0;
        other += c != 0xFF00FF && c != 0x00FF00 ? 1 : 0;
    }
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_EQ(other, 0);
}

TEST_F(PaintDrawingWin32, ALineWithinTheTinySizeIsOneDotAndALongerOneALine)
{
    const double px = window->View().pixelSize;
    struct Case {
        double pixels;
        int32_t lit;
    };
    const Case cases[] = {{2.0, 1}, {8.0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        model->ClearEntities();
        Line({50, 50}, {50 + c.pixels * px, 50}, kPaintDrwRed);
        Paint();
        EXPECT_GE(CountAround(window->DrwToPixel(50 + c.pixels * px / 2, 50), 10, kPaintDrwRed), c.lit);
        if (c.lit == 1) {
            EXPECT_EQ(CountAround(window->DrwToPixel(50 + c.pixels * px / 2, 50), 10, kPaintDrwRed), 1);
        }
    }
}

TEST_F(PaintDrawingWin32, APictureOfADrawingWithManyKindsOfEntityIsKept)
{
    window->ZoomRect({0.0, 0.0, 200.0, 150.0}, true);
    // Line weights.
    for (int32_t i = 0; i < 4; ++i) {
        ZvDbLine* line = Line({5, 10.0 + i * 6}, {45, 10.0 + i * 6}, 0x00FFFF);
        line->StoreLineweight(i * 300);
    }
    // Linetypes.
    ZvDbLinetype* dashed = drawing.Linetypes().AddLinetype(u"ShotDashed", u"A,4,-2");
    ZvDbLinetype* dotted = drawing.Linetypes().AddLinetype(u"ShotDotted", u"A,0,-2");
    Line({5, 40}, {45, 40}, 0xFFFF00)->StoreLinetype(dashed);
    Line({5, 45}, {45, 45}, 0xFFFF00)->StoreLinetype(dotted);
    // A filled closed polyline and a selected one.
    ZvDbPolyline* filled = entNewPolyline(*model);
    for (const CGePoint& p : {CGePoint{55, 10}, CGePoint{85, 10}, CGePoint{85, 30}, CGePoint{55, 30}})
        filled->AddVertex(p, 0.0, 0.0, 0.0);
    filled->SetClosed(true);
    filled->SetSolidFill();
    filled->StoreColor(0xFF8000);
    filled->SetFillColor(0xFF8000);
    filled->Update();
    ZvDbPolyline* chosen = entNewPolyline(*model);
    for (const CGePoint& p : {CGePoint{95, 10}, CGePoint{125, 30}, CGePoint{135, 10}})
        chosen->AddVertex(p, 0.0, 0.0, 0.0);
    chosen->Update();
    model->Selection().SetEntity(*chosen, true);
    // A closed polyline filled with parallel lines, and a translucent one over it.
    ZvDbFilling* lines = drawing.Fillings().Add(u"ShotLines", kFillLines);
    ASSERT_NE(lines, nullptr);
    lines->SetLine(0, 3.0, 0.5, 0.0);
    ZvDbPolyline* hatched = entNewPolyline(*model);
    for (const CGePoint& p : {CGePoint{140, 8}, CGePoint{170, 8}, CGePoint{170, 28}, CGePoint{140, 28}})
        hatched->AddVertex(p, 0.0, 0.0, 0.0);
    hatched->SetClosed(true);
    hatched->SetFilling(lines);
    hatched->StoreColor(0x80FF80);
    hatched->Update();
    // A barcode.
    ZvDbBarcode* code = entAddBarcode(*model, kBcCode39, {160, 120}, 40, 14, 0, u"ZV42", 0);
    ASSERT_NE(code, nullptr);
    // Curves, a rectangle, a spiral, points and a construction line.
    entAddArc(*model, {70, 60}, 12, 0.3, 4.0);
    entAddEllipse(*model, {110, 60}, 18, 8, 0.4, 0.0, 6.283185307179586);
    entAddRect(*model, {150, 60}, 30, 18, 3, 0.2, false);
    entAddSpiral(*model, {180, 30}, false, 12, 3, 0, 0);
    entAddPoint2(*model, {20, 80}, 2 + 32, 4);
    entAddXline(*model, {100, 100}, true, 0.6);
    // A block of a square and a circle-like arc, referenced as an array of 2 rows and 3 columns.
    ZvDbBlock* part = drawing.Blocks().AddBlock(u"ShotPart");
    entAddLine(*part, {0, 0}, {8, 0});
    entAddLine(*part, {8, 0}, {8, 8});
    entAddArc(*part, {4, 4}, 3, 0, 6.283185307179586);
    ZvDbBlockRef* reference = model->AddBlockRef(part, {20, 110}, 1, 1, 0.1);
    ASSERT_NE(reference, nullptr);
    reference->SetArrayRows(2);
    reference->SetArrayColumns(3);
    reference->SetArrayRowDist(14);
    reference->SetArrayColDist(14);
    // Points of a style that shows a block (a green triangle) and a circle, the second turned,
    // and a rectangle with its grid points.
    if (drawing.PntStyles().Empty())
        drawing.PntStyles().AddStandard();
    ZvDbBlock* mark = drawing.Blocks().AddBlock(u"ShotMark");
    ASSERT_NE(mark, nullptr);
    const CGePoint corners[] = {{-5, -3}, {5, -3}, {0, 5}};
    for (size_t k = 0; k < 3; ++k) {
        ZvDbLine* side = entAddLine(*mark, corners[k], corners[(k + 1) % 3]);
        ASSERT_NE(side, nullptr);
        side->StoreColor(kPaintDrwMarkGreen);
        side->StoreLineweight(0);
    }
    ZvDbPntStyle* marked = drawing.PntStyles().AddPntStyle(u"ShotMarked", mark);
    ASSERT_NE(marked, nullptr);
    marked->pointMode = kWndPointCircle;
    for (const CGePoint& at : {CGePoint{60, 135}, CGePoint{80, 135}}) {
        ZvDbPoint* styled = entAddPoint(*model, at);
        ASSERT_NE(styled, nullptr);
        ASSERT_TRUE(styled->SetStyle(marked));
        if (at.x > 70)
            styled->SetBlockAngle(0.5);
    }
    ZvDbRect* gridded = entAddRect(*model, {120, 135}, 30, 14, 0, 0, false);
    ASSERT_NE(gridded, nullptr);
    gridded->StoreGrid(true);
    // A pixel text and a window text in a face of the system's.
    auto pixelText = ZvDbText::Create(model);
    ASSERT_TRUE(pixelText->SetText(u"Pixel text"));
    ASSERT_TRUE(pixelText->SetHeight(-14.0));
    pixelText->SetPos({10.0, 55.0});
    ASSERT_NE(model->AddEntity(std::move(pixelText)), nullptr);
    ZvDbTextStyle* face = drawing.TextStyles().AddTextStyle(u"ShotFace", u"Arial", kTStyleKindTrueType);
    ASSERT_NE(face, nullptr);
    auto windowText = ZvDbTextWin::Create(model);
    ASSERT_TRUE(windowText->StoreStyle(face));
    ASSERT_TRUE(windowText->StoreText(u"Window text"));
    ASSERT_TRUE(windowText->SetHeight(8.0));
    windowText->StorePos({100.0, 85.0});
    windowText->CalcBox();
    ASSERT_NE(model->AddEntity(std::move(windowText)), nullptr);
    model->UpdateExtents();
    Paint();
    EXPECT_TRUE(PaintDrwSaveBits(*window, std::filesystem::path(zvWindowShotDir) / "window_painted_drawing.bmp"));
    // The base of the style's triangle lies under the first point.
    EXPECT_GT(CountAround(window->DrwToPixel(62, 132), 1, kPaintDrwMarkGreen), 0);
    // The fill shows inside the polyline.
    EXPECT_EQ(Bits(window->DrwToPixel(70, 20)), 0xFF8000u);
}

TEST_F(PaintDrawingWin32, APatternedHatchShowsItsDashesInsideItsBoundaryOnly)
{
    ZvDbHatch* h = annNewHatch(*model);
    ASSERT_NE(h, nullptr);
    h->SetPatternText(u"45, 0,0, 0,4, 3,-1");
    h->BoundStart();
    for (const CGePoint& p : {CGePoint{20, 20}, CGePoint{80, 20}, CGePoint{80, 80}, CGePoint{20, 80}})
        h->BoundPoint(p);
    h->BoundEndLoop();
    h->BoundEnd();
    h->StoreColor(kPaintDrwRed);
    h->Update();
    Paint();
    EXPECT_GT(CountAround(window->DrwToPixel(50, 50), 6, kPaintDrwRed), 0);
    EXPECT_EQ(CountAround(window->DrwToPixel(10, 50), 6, kPaintDrwRed), 0) << "left of the boundary";
    EXPECT_EQ(CountAround(window->DrwToPixel(50, 90), 6, kPaintDrwRed), 0) << "above the boundary";
    EXPECT_TRUE(PaintDrwSaveBits(*window, std::filesystem::path(zvWindowShotDir) / "window_painted_hatch.bmp"));
}

namespace {

// A 40 x 20 picture of four quadrants (rows from the bottom): red lower left, blue lower right,
// green upper left, yellow upper right.
constexpr YqColour kPaintDrwQuadrants[2][2] = {{0x0000FF, 0xFF0000}, {0x00FF00, 0x00FFFF}};

ZvDbImage* PaintDrwQuadrantImage(ZvDbDrawing& drawing)
{
    CYqDib dib;
    if (!dib.Create(20, 40, 24, {}, false))
        return nullptr;
    for (uint32_t r = 0; r < 20; ++r)
        for (uint32_t c = 0; c < 40; ++c) {
            const YqColour colour = kPaintDrwQuadrants[r >= 10][c >= 20];
            dib.SetPixelRgb(c, r, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        }
    auto record = std::make_unique<ZvDbImage>(drawing);
    if (!record->InitFromDib(&dib))
        return nullptr;
    record->MarkKeepInMemory();
    return drawing.Images().AddImage(std::move(record), u"");
}

} // namespace

// Image references painted without the image library: the display bitmap is the record's own
// picture, so a turned reference shows it unturned, stretched over its extents and clipped to its
// turned outline, and a mirrored one shows it unmirrored over its frame. Every pixel sampled well
// inside an outline carries the quadrant colour the stretched picture puts there; the corners of
// the extents outside the turned outline keep the background. The picture is kept in the build
// folder.
TEST_F(PaintDrawingWin32, TurnedAndMirroredImageReferencesShowTheirPictureInsideTheirOutline)
{
    IYqImageLibrary* library = yqSetImageLibrary(nullptr);
    ZvDbImage* image = PaintDrwQuadrantImage(drawing);
    ASSERT_NE(image, nullptr);
    ZvDbImageRef* turned = annAddImageRef(*model, image, {10, 55}, true, 30, 20);
    ZvDbImageRef* mirrored = annAddImageRef(*model, image, {55, 10}, true, 30, 20);
    ASSERT_NE(turned, nullptr);
    ASSERT_NE(mirrored, nullptr);
    turned->Rotate({25, 65}, 0.35);
    mirrored->Mirror({70, 0}, {70, 100});
    turned->Update();
    mirrored->Update();
    Paint();
    EXPECT_TRUE(PaintDrwSaveBits(*window, std::filesystem::path(zvWindowShotDir) / "window_imageref.bmp"));
    yqSetImageLibrary(library);

    // Two drawing units keep samples clear of the outline's and the quadrants' edges (a pixel is
    // a third of a unit).
    constexpr double margin = 2.0;
    for (const ZvDbImageRef* reference : {turned, mirrored}) {
        SCOPED_TRACE(reference == turned ? "turned" : "mirrored");
        ASSERT_NE(reference->DisplayDib(), nullptr);
        const CGeRect& box = reference->Extents();
        const double boxW = box.right - box.left;
        const double boxH = box.top - box.bottom;
        const double cosA = std::cos(reference->Angle());
        const double sinA = std::sin(reference->Angle());
        int32_t inside = 0;
        int32_t outside = 0;
        for (double y = box.bottom + 0.5; y < box.top; y += 1.0)
            for (double x = box.left + 0.5; x < box.right; x += 1.0) {
                const double dx = x - reference->Centre().x;
                const double dy = y - reference->Centre().y;
                const double along = std::fabs(dx * cosA + dy * sinA) - reference->Width() / 2.0;
                const double across = std::fabs(dy * cosA - dx * sinA) - reference->Height() / 2.0;
                const WndPixel pixel = window->DrwToPixel(x, y);
                if (along > margin || across > margin) {
                    // Outside the outline, inside the extents: the background.
                    if (x > box.left + margin && x < box.right - margin && y > box.bottom + margin &&
                        y < box.top - margin) {
                        EXPECT_EQ(Bits(pixel), kPaintDrwBg) << x << ", " << y;
                        ++outside;
                    }
                    continue;
                }
                if (along > -margin || across > -margin)
                    continue;
                // The picture stretched over the extents, unturned and unmirrored.
                const double u = (x - box.left) / boxW;
                const double v = (y - box.bottom) / boxH;
                if (std::fabs(u - 0.5) * boxW < margin || std::fabs(v - 0.5) * boxH < margin)
                    continue;
                EXPECT_EQ(Bits(pixel), kPaintDrwQuadrants[v > 0.5][u > 0.5]) << x << ", " << y;
                ++inside;
            }
        EXPECT_GT(inside, 100) << "the samples reach into the picture";
        if (reference == turned) {
            EXPECT_GT(outside, 10) << "the turned outline leaves corners of its extents";
        }
    }
    EXPECT_EQ(Bits(window->DrwToPixel(50, 20)), kPaintDrwBg) << "between the two";
}

// A camera frame without a camera shows the default picture inside its frame, and a points array
// marks its points; the picture of both is kept in the build folder.
TEST_F(PaintDrawingWin32, ACameraFrameShowsTheDefaultPictureAndAPointsArrayItsPoints)
{
    ZvDbCamera* camera = annAddCamview(*model, 10, 50, 40, 30);
    ASSERT_NE(camera, nullptr);
    camera->StoreColor(0xFFFFFF);
    const std::filesystem::path file = std::filesystem::path(zvWindowShotDir) / "window_points.txt";
    {
        std::ofstream out(file);
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i)
                out << 60 + 4 * i << ' ' << 10 + 4 * j << ' ' << i + j << '\n';
    }
    ZvDbPtArray* points = annAddPtArray(*model, file.u16string());
    ASSERT_NE(points, nullptr);
    points->StoreColor(kPaintDrwMarkGreen);
    Paint();
    EXPECT_TRUE(PaintDrwSaveBits(*window, std::filesystem::path(zvWindowShotDir) / "window_camera_points.bmp"));

    // Inside the frame: the pattern's many colours, no background.
    std::set<YqColour> colours;
    for (double y = 52; y < 79; y += 1.5)
        for (double x = 12; x < 49; x += 1.5) {
            const YqColour c = Bits(window->DrwToPixel(x, y));
            EXPECT_NE(c, kPaintDrwBg) << x << ", " << y;
            colours.insert(c);
        }
    EXPECT_GT(colours.size(), 20u);
    EXPECT_EQ(Bits(window->DrwToPixel(55, 65)), kPaintDrwBg) << "right of the frame";
    // Every point marked in the array's colour, nothing between them.
    EXPECT_EQ(points->VisibleCount(), 64);
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
            EXPECT_GT(CountAround(window->DrwToPixel(60 + 4 * i, 10 + 4 * j), 1, kPaintDrwMarkGreen), 0) << i << ", " << j;
    EXPECT_EQ(Bits(window->DrwToPixel(62, 12)), kPaintDrwBg);
}
