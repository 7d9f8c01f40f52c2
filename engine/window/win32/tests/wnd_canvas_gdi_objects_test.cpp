// The GDI canvas's pens, brushes and fonts: what is selected into the device context, what the
// context holds again once the canvas is gone, and that no GDI object outlives its owner.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/window/win32/wnd_canvas_gdi.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Checks how WndGdiCanvas looks after the GDI objects in the device context it draws on. The tests
// ask the context itself with GetCurrentObject before, during and after the canvas's use, so they
// don't rest on the canvas's own record. Raw handles are noted while an object is selected and
// later given to GetObjectType, which answers 0 once the object is deleted. ObjectsGdiRound makes
// one such pass, and the last two tests build on it. The bitmap target is declared before the
// canvas in each test, so the canvas is destroyed first, while the context still exists.
constexpr int32_t kObjectsGdiSize = 32;

// The GDI objects of every kind a canvas makes, made, selected, read and dropped: the handles it
// held while selected.
struct ObjectsGdiHandles {
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    // Solid and hatched brushes share the context's one brush slot, so each needs a field and a
    // reading of its own.
    HGDIOBJ hatch = nullptr;
    HGDIOBJ font = nullptr;
};

// Each object goes to the canvas straight from its Make call, so nothing here keeps a reference
// and the object is let go as soon as it is replaced or deselected. The returned handles are
// therefore only values to compare and to ask GetObjectType about, not objects to select again.
ObjectsGdiHandles ObjectsGdiRound(WndCanvas& canvas, HDC dc, int32_t n)
{
    ObjectsGdiHandles seen;
    canvas.SelectPen(canvas.MakePen({kWndPsDash, 1, static_cast<YqColour>(n)}));
    seen.pen = GetCurrentObject(dc, OBJ_PEN);
    canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, static_cast<YqColour>(n)}));
    seen.brush = GetCurrentObject(dc, OBJ_BRUSH);
    canvas.SelectBrush(canvas.MakeBrush({kWndHsCross, static_cast<YqColour>(n)}));
    seen.hatch = GetCurrentObject(dc, OBJ_BRUSH);
    // Heights cycle through 12 to 19: n = 1 gives 13 and n = 8 gives 12 again.
    canvas.SelectFont(canvas.MakeFont({12 + n % 8, 0, 0, 400, false, false, u"Arial"}));
    seen.font = GetCurrentObject(dc, OBJ_FONT);
    // The region and the surface are dropped as soon as they are made. They have no field in the
    // result, so a leak of either can show only in the process's object count.
    canvas.MakePolygonRegion(std::array<WndPixel, 3>{WndPixel{0, 0}, WndPixel{9, 0}, WndPixel{0, 9}});
    canvas.MakeSurface(8, 8);
    // Lets go of the last pen, hatch and font. Without this the canvas would still hold them, and
    // a caller whose canvas lives on would find their handles valid.
    canvas.SelectPen(nullptr);
    canvas.SelectBrush(nullptr);
    canvas.SelectFont(nullptr);
    return seen;
}

} // namespace

TEST(WndCanvasGdiObjects, SelectingSelectsTheGdiObjectAndNullTheStartingOne)
{
    TestCanvas target(kObjectsGdiSize, kObjectsGdiSize);
    ASSERT_TRUE(target.Ok());
    const HDC dc = target.Dc();
    // Read before the canvas exists: these are the objects that selecting null has to bring back.
    const HGDIOBJ startPen = GetCurrentObject(dc, OBJ_PEN);
    const HGDIOBJ startBrush = GetCurrentObject(dc, OBJ_BRUSH);
    const HGDIOBJ startFont = GetCurrentObject(dc, OBJ_FONT);
    WndGdiCanvas canvas(dc, kObjectsGdiSize, kObjectsGdiSize);
    EXPECT_EQ(canvas.Width(), kObjectsGdiSize);
    EXPECT_EQ(canvas.Height(), kObjectsGdiSize);

    const std::shared_ptr<WndPen> pen = canvas.MakePen({kWndPsDot, 1, 0x0000FF});
    // Selecting returns the object selected through the canvas before. The context's own starting
    // pen is not reported, so the first call gives null.
    EXPECT_EQ(canvas.SelectPen(pen), nullptr);
    const HGDIOBJ penObject = GetCurrentObject(dc, OBJ_PEN);
    EXPECT_NE(penObject, startPen);
    LOGPEN logPen{};
    // GetObjectW returns the number of bytes it stored, so the full structure size shows that the
    // handle describes a pen before its fields are read.
    ASSERT_EQ(GetObjectW(penObject, sizeof logPen, &logPen), static_cast<int>(sizeof logPen));
    EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(logPen.lopnColor, 0x0000FFu);
    EXPECT_EQ(canvas.SelectPen(nullptr), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), startPen);

    const std::shared_ptr<WndBrush> hatch = canvas.MakeBrush({kWndHsDiagCross, 0x00FF00});
    canvas.SelectBrush(hatch);
    LOGBRUSH logBrush{};
    ASSERT_EQ(GetObjectW(GetCurrentObject(dc, OBJ_BRUSH), sizeof logBrush, &logBrush),
              static_cast<int>(sizeof logBrush));
    // A hatched brush keeps its pattern in lbHatch, and lbColor is the colour of the hatch lines.
    EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(logBrush.lbHatch, static_cast<ULONG_PTR>(HS_DIAGCROSS));
    EXPECT_EQ(logBrush.lbColor, 0x00FF00u);
    canvas.SelectBrush(canvas.MakeBrush({kWndBrushHollow, 0}));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(NULL_BRUSH));
    // The brush was passed in as a temporary, yet its spec can be read here because the canvas
    // kept a reference and now hands it back.
    EXPECT_EQ(canvas.SelectBrush(nullptr)->spec.hatch, kWndBrushHollow);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), startBrush);

    // A font spec left at its defaults selects the stock GUI font, so the handles compare equal.
    canvas.SelectFont(canvas.MakeFont(WndFontSpec{}));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(DEFAULT_GUI_FONT));
    // GDI takes a negative height as character height rather than cell height, and escapement in
    // tenths of a degree, so 450 is 45 degrees.
    canvas.SelectFont(canvas.MakeFont({-20, 0, 450, 700, true, true, u"Arial"}));
    LOGFONTW logFont{};
    ASSERT_EQ(GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
    EXPECT_EQ(logFont.lfHeight, -20);
    EXPECT_EQ(logFont.lfEscapement, 450);
    EXPECT_EQ(logFont.lfWeight, 700);
    EXPECT_TRUE(logFont.lfItalic);
    EXPECT_TRUE(logFont.lfUnderline);
    EXPECT_EQ(std::wstring(logFont.lfFaceName), L"Arial");
    canvas.SelectFont(nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), startFont);
}

TEST(WndCanvasGdiObjects, ObjectsOfAnotherCanvasKindSelectTheStartingObject)
{
    TestCanvas target(kObjectsGdiSize, kObjectsGdiSize);
    ASSERT_TRUE(target.Ok());
    const HDC dc = target.Dc();
    const HGDIOBJ startPen = GetCurrentObject(dc, OBJ_PEN);
    const HGDIOBJ startBrush = GetCurrentObject(dc, OBJ_BRUSH);
    const HGDIOBJ startFont = GetCurrentObject(dc, OBJ_FONT);
    WndGdiCanvas canvas(dc, kObjectsGdiSize, kObjectsGdiSize);
    // The canvas's own objects are selected first to move the context off its starting ones.
    // Otherwise the checks below would pass even if selecting the other objects did nothing.
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, 4, 0xFF}));
    canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, 0xFF}));
    canvas.SelectFont(canvas.MakeFont({30, 0, 0, 400, false, false, u"Arial"}));

    // These come from make_shared and not from the canvas's Make methods. The canvas must then
    // select the starting object instead of leaving its previous one in the context.
    const auto pen = std::make_shared<WndPen>(WndPenSpec{kWndPsSolid, 2, 0xFF});
    const auto brush = std::make_shared<WndBrush>(WndBrushSpec{kWndHsCross, 0xFF});
    const auto font = std::make_shared<WndFont>(WndFontSpec{20, 0, 0, 400, false, false, u"Arial"});
    canvas.SelectPen(pen);
    canvas.SelectBrush(brush);
    canvas.SelectFont(font);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), startPen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), startBrush);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), startFont);
    // The reference is kept all the same.
    EXPECT_EQ(&canvas.CurrentPen(), pen.get());
    EXPECT_EQ(&canvas.CurrentBrush(), brush.get());
    EXPECT_EQ(canvas.CurrentFont(), font.get());
}

TEST(WndCanvasGdiObjects, ColoursAndTheBackgroundModeReachTheContext)
{
    TestCanvas target(kObjectsGdiSize, kObjectsGdiSize);
    ASSERT_TRUE(target.Ok());
    const HDC dc = target.Dc();
    // Neither value is GDI's default, which is black text and OPAQUE, so the canvas can report
    // them only by reading the context.
    SetTextColor(dc, 0x123456);
    SetBkMode(dc, TRANSPARENT);
    WndGdiCanvas canvas(dc, kObjectsGdiSize, kObjectsGdiSize);
    // The canvas starts with what the context has.
    EXPECT_EQ(canvas.TextColor(), 0x123456u);
    EXPECT_TRUE(canvas.BkTransparent());

    // The setters return the value they replace, here the colour the context had before the canvas
    // was built.
    EXPECT_EQ(canvas.SetTextColor(0x0000FF), 0x123456u);
    EXPECT_EQ(GetTextColor(dc), 0x0000FFu);
    canvas.SetBkColor(0x00FF00);
    EXPECT_EQ(GetBkColor(dc), 0x00FF00u);
    EXPECT_TRUE(canvas.SetBkTransparent(false));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    canvas.SetBkTransparent(true);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
}

TEST(WndCanvasGdiObjects, TheContextHoldsItsStartingObjectsOnceTheCanvasIsGoneAndTheCanvassAreDeleted)
{
    TestCanvas target(kObjectsGdiSize, kObjectsGdiSize);
    ASSERT_TRUE(target.Ok());
    const HDC dc = target.Dc();
    const HGDIOBJ startPen = GetCurrentObject(dc, OBJ_PEN);
    const HGDIOBJ startBrush = GetCurrentObject(dc, OBJ_BRUSH);
    const HGDIOBJ startFont = GetCurrentObject(dc, OBJ_FONT);
    // Declared outside the block so that the handle values are still there to ask about after the
    // canvas is gone.
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    {
        WndGdiCanvas canvas(dc, kObjectsGdiSize, kObjectsGdiSize);
        // Left selected, and no reference kept outside the canvas.
        canvas.SelectPen(canvas.MakePen({kWndPsSolid, 3, 0xFF}));
        canvas.SelectBrush(canvas.MakeBrush({kWndHsVertical, 0xFF}));
        canvas.SelectFont(canvas.MakeFont({25, 0, 0, 400, false, false, u"Arial"}));
        pen = GetCurrentObject(dc, OBJ_PEN);
        brush = GetCurrentObject(dc, OBJ_BRUSH);
        font = GetCurrentObject(dc, OBJ_FONT);
        // Shows that the handles are live at this point, so that a 0 after the block means they
        // were deleted in between.
        EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
        EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
        EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), startPen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), startBrush);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), startFont);
    // Deselected first, so deleting them worked.
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_EQ(GetObjectType(font), 0u);
}

TEST(WndCanvasGdiObjects, ObjectsLetGoAreDeletedAndStockOnesSurvive)
{
    TestCanvas target(kObjectsGdiSize, kObjectsGdiSize);
    ASSERT_TRUE(target.Ok());
    WndGdiCanvas canvas(target.Dc(), kObjectsGdiSize, kObjectsGdiSize);
    const ObjectsGdiHandles seen = ObjectsGdiRound(canvas, target.Dc(), 1);
    // The canvas still exists here, so a 0 means that letting go was enough and its destructor was
    // not needed.
    for (const HGDIOBJ object : {seen.pen, seen.brush, seen.hatch, seen.font}) {
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(GetObjectType(object), 0u);
    }
    // Hollow brushes and the default GUI font are the stock ones, never deleted.
    for (int n = 0; n < 3; ++n) {
        canvas.SelectBrush(canvas.MakeBrush({kWndBrushHollow, 0}));
        canvas.SelectFont(canvas.MakeFont(WndFontSpec{}));
        canvas.SelectBrush(nullptr);
        canvas.SelectFont(nullptr);
    }
    EXPECT_EQ(GetObjectType(GetStockObject(NULL_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), static_cast<DWORD>(OBJ_FONT));
}

TEST(WndCanvasGdiObjects, MakingAndDroppingManyObjectsLeavesNoneAliveAndTheProcesssCountFlat)
{
    TestCanvas target(kObjectsGdiSize, kObjectsGdiSize);
    ASSERT_TRUE(target.Ok());
    const HDC dc = target.Dc();
    const HANDLE process = GetCurrentProcess();
    {
        WndGdiCanvas canvas(dc, kObjectsGdiSize, kObjectsGdiSize);
        ObjectsGdiRound(canvas, dc, 0); // whatever GDI makes once, made here
    }
    const DWORD before = GetGuiResources(process, GR_GDIOBJECTS);
    std::vector<HGDIOBJ> made;
    {
        WndGdiCanvas canvas(dc, kObjectsGdiSize, kObjectsGdiSize);
        // Each object selected while the one before it is still held by the canvas.
        std::shared_ptr<WndPen> held;
        for (int32_t n = 0; n < 2000; ++n) {
            const ObjectsGdiHandles seen = ObjectsGdiRound(canvas, dc, n);
            made.insert(made.end(), {seen.pen, seen.brush, seen.hatch, seen.font});
            // The pen of round n stays referenced by held while round n + 1 replaces it in the
            // context, and is let go only by this assignment. The last one is still selected when
            // the block ends: held goes first, then the canvas with the final reference.
            held = canvas.MakePen({kWndPsSolid, 2, static_cast<YqColour>(n)});
            canvas.SelectPen(held);
            // Five handles a round, so 2000 rounds leave 10000 to check.
            made.push_back(GetCurrentObject(dc, OBJ_PEN));
        }
    }
    // A deleted object's handle stays invalid even where its slot is used again.
    int alive = 0;
    // Summed up rather than checked one by one, so a leak gives one failure with its size instead
    // of thousands.
    for (const HGDIOBJ object : made)
        alive += GetObjectType(object) != 0 ? 1 : 0;
    EXPECT_EQ(alive, 0) << made.size() << " made";
    // Where the system counts them (Wine answers 0), the count is back where it was.
    const DWORD after = GetGuiResources(process, GR_GDIOBJECTS);
    // The count covers the whole process, so a margin of 8 allows for small changes elsewhere.
    // Leaking one object a round would add 2000.
    EXPECT_LE(after, before + 8) << before << " before";
}
