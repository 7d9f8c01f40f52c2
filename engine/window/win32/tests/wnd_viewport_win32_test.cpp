// Viewports and clip rectangles on Win32, by posted messages: a layout paints model space through
// its viewports, clipped at their rectangles (a picture is kept in the build folder); a double
// click inside a viewport enters model space; the polylines of a clip rectangle reach the system
// clipboard as "CF_ZVPLINES" and read back whole.
#include "engine/window/win32/tests/wnd_drawing_view_test_support.h"

#include "engine/annotations/ann_actvport.h"
#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_vport.h"
#include "engine/database/db_block_table.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_line.h"
#include "engine/geometry/ge_plineset.h"
#include "engine/window/wnd_clipboard.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/annotations/ann_register.h"
#include "engine/database/db_drawing.h"
#include "engine/window/wnd_window.h"
// The Windows headers come after the engine's, whose GetProp members their macros would rename.
#include "engine/window/win32/tests/wnd_drawing_view_test_support.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// The view's 320 by 240 pixels and the 160 by 120 units shown have the same shape: two pixels to a
// unit when the rectangle fills the view.
constexpr int kVportWin32Width = 320;
constexpr int kVportWin32Height = 240;
constexpr YqColour kVportWin32Bg = 0x303030;
// Model space: a red square frame, a green arc and a long white line that runs past both
// viewports.
constexpr YqColour kVportWin32Line = 0xFFFFFF;

// SetUp opens the view and adds an empty layout. A test then fills model space, adds its viewports
// and calls ShowLayout before painting or clicking.
class VportWin32 : public WndDrawingViewTest {
protected:
    VportWin32() : WndDrawingViewTest(kVportWin32Width, kVportWin32Height, {0.0, 0.0, 160.0, 120.0}) {}
    void SetUp() override
    {
        wndInstallViewportHooks(wndHooks());
        OpenView(kVportWin32Bg);
        layout = drawing.Blocks().AddLayout(u"Sheet");
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // layout without checking it again.
        ASSERT_NE(layout, nullptr);
        window->drawPaper = false;
        PumpMessages();
    }
    void TearDown() override
    {
        WndDrawingViewTest::TearDown();
        drawing.DetachXrefs();
    }
    // A failed ASSERT leaves only this helper, not the test that called it; the same goes for
    // FillModel.
    void ShowLayout()
    {
        ASSERT_TRUE(window->SetBlock(layout, false));
        window->ZoomRect({0.0, 0.0, 160.0, 120.0}, true);
    }
    void FillModel()
    {
        // From x = -100 to 200, so the line runs out of the part of model space that each viewport
        // shows on both sides, and clipping has something to cut.
        ZvDbLine* line = entAddLine(*model, {-100.0, 10.0}, {200.0, 10.0});
        ASSERT_NE(line, nullptr);
        line->SetColor(kVportWin32Line);
        // Only the first pair spells out its type; the others take theirs from it. The four edges
        // run head to tail round a 40 by 40 square.
        for (const auto& [a, b] : {std::pair<CGePoint, CGePoint>{{0, 0}, {40, 0}}, {{40, 0}, {40, 40}},
                                   {{40, 40}, {0, 40}}, {{0, 40}, {0, 0}}}) {
            ZvDbLine* edge = entAddLine(*model, a, b);
            ASSERT_NE(edge, nullptr);
            // Red is in the low byte of a colour, so 0x0000FF is red.
            edge->SetColor(0x0000FF);
        }
        ZvDbArc* arc = entAddArc(*model, {20, 20}, 12, 0.2, 2.6);
        ASSERT_NE(arc, nullptr);
        arc->SetColor(0x00FF00);
        model->Update();
    }

    // As a member it is constructed before SetUp installs the viewport hooks and destroyed after
    // TearDown has run.
    const WndHooksScope keptHooks;
    ZvDbBlock* layout = nullptr;
};

} // namespace

TEST_F(VportWin32, ALayoutPaintsModelSpaceThroughItsViewportsClippedAtTheirEdgesAndAPictureIsKept)
{
    FillModel();
    // The scale is model units to a paper unit: 80 units of paper at 0.75 show 60 of model space,
    // x from -10 to 50 round the centre 20, so the whole square frame fits.
    ZvDbViewport* big = annAddViewport(*layout, {10.0, 10.0, 90.0, 90.0}, {20.0, 20.0}, 0.75, 0.0);
    // The turned viewport is there for the saved picture; the pixel checks below look only at the
    // big one.
    ZvDbViewport* turned = annAddViewport(*layout, {100.0, 50.0, 150.0, 110.0}, {20.0, 20.0}, 1.2, 0.5);
    ASSERT_TRUE(big && turned);
    ShowLayout();
    Paint();
    const WndTestScreen shown = Screen();
    // This refers into the screen copy above, which must live as long as it is used.
    const TestCanvas& screen = shown.canvas;
    EXPECT_TRUE(screen.SaveBmp(std::filesystem::path(zvWindowShotDir) / "window_viewports.bmp"));

    // The long line crosses the big viewport at paper y = 50 + (10 - 20) / 0.75: painted inside,
    // nothing just outside its left and right edges.
    const double y = 50.0 + (10.0 - 20.0) / 0.75;
    // The line lies 10 model units below the view centre, which is 13.33 on paper, so y is about
    // 36.67.
    const WndPixel inside = window->DrwToPixel(50.0, y);
    const WndPixel left = window->DrwToPixel(10.0, y);
    const WndPixel right = window->DrwToPixel(90.0, y);
    EXPECT_EQ(screen.At(inside.x, inside.y), wndTestRef(kVportWin32Line));
    // Two pixels out rather than one, so that rounding the edge to a pixel cannot decide the
    // result.
    EXPECT_NE(screen.At(left.x - 2, left.y), wndTestRef(kVportWin32Line));
    EXPECT_NE(screen.At(right.x + 2, right.y), wndTestRef(kVportWin32Line));
}

TEST_F(VportWin32, ADoubleClickInsideAViewportEntersModelSpaceAndOneInsideItsFrameComesBack)
{
    FillModel();
    // The click at (60, 50) is the middle of this viewport, well away from its frame.
    ZvDbViewport* viewport = annAddViewport(*layout, {20.0, 20.0, 100.0, 80.0}, {20.0, 20.0}, 1.0, 0.0);
    ASSERT_NE(viewport, nullptr);
    ShowLayout();
    Paint();
    TakeFocus();
    const LPARAM at = At({60.0, 50.0});
    // The messages wait in the queue until PumpMessages. The double click is posted as its own
    // message after a full click, as the system would send it, so the result does not hang on the
    // double-click time.
    PostMessageW(View(), WM_MOUSEMOVE, 0, at);
    PostMessageW(View(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(View(), WM_LBUTTONUP, 0, at);
    PostMessageW(View(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(View(), WM_LBUTTONUP, 0, at);
    PumpMessages();
    // Fatal, because the second half clicks at model coordinates and means nothing if the layout
    // is still shown.
    ASSERT_EQ(window->Block(), model);
    EXPECT_TRUE(viewport->IsActive());
    ASSERT_NE(annFindActiveView(*model, *viewport), nullptr);

    // Inside the active frame in model space: the layout again.
    Paint();
    ASSERT_EQ(GetFocus(), View());
    // The view now shows model space, so the point is given in model units: the viewport's view
    // centre, inside its active frame.
    const LPARAM there = At(viewport->ViewCentre());
    PostMessageW(View(), WM_MOUSEMOVE, 0, there);
    PostMessageW(View(), WM_LBUTTONDBLCLK, MK_LBUTTON, there);
    PostMessageW(View(), WM_LBUTTONUP, 0, there);
    PumpMessages();
    EXPECT_EQ(window->Block(), layout);
}

TEST_F(VportWin32, TheClipRectanglesPolylinesReadBackFromTheSystemClipboard)
{
    FillModel();
    ASSERT_TRUE(window->SetBlock(model, false));
    window->ZoomRect({-10.0, -10.0, 60.0, 60.0}, true);
    ZvDbClipRect* rect = annAddClipRect(*model, {20.0, 20.0}, 50.0, 50.0, 0.0);
    ASSERT_NE(rect, nullptr);
    window->SetClipRectsEdit(true);
    // The command below is given no rectangle, so the selection has to be made before it runs.
    ASSERT_TRUE(model->SelectEnt(*rect, true));
    ASSERT_TRUE(window->ExeBuiltinCmd(32205, 0));

    // The expected polylines are taken straight from the model over the rectangle's box, without
    // going through the clipboard.
    CPlineSet expected;
    const CGeRect box = rect->Box();
    ASSERT_GT(model->GetPlines(expected, &box, 0.0), 0);

    ASSERT_TRUE(OpenClipboard(View()));
    // Registering a name that is already registered returns the same number, so the format is
    // found by its name alone.
    const UINT format = RegisterClipboardFormatW(L"CF_ZVPLINES");
    HANDLE memory = GetClipboardData(format);
    ASSERT_NE(memory, nullptr);
    const SIZE_T size = GlobalSize(memory);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(memory));
    ASSERT_NE(bytes, nullptr);
    // The memory belongs to the clipboard: it is not freed here, and the bytes are copied because
    // the handle must not be used after CloseClipboard.
    const std::vector<uint8_t> block(bytes, bytes + size);
    GlobalUnlock(memory);
    CloseClipboard();

    // Saving into an empty span only yields the size needed; taking the slack off it leaves the
    // length of the content itself.
    const uint64_t content = gePlinesSaveBlock(expected, {}) - kPlinesBlockSlack;
    // At least, not exactly: GlobalSize may report more than was asked for when the block was
    // allocated.
    ASSERT_GE(block.size(), content + kYqClipFrameTail);
    for (size_t k = static_cast<size_t>(content); k < static_cast<size_t>(content) + kYqClipFrameTail; ++k)
        ASSERT_EQ(block[k], 0) << "the forty zero bytes after the content";
    CPlineSet back;
    ASSERT_TRUE(gePlinesLoadBlock(back, block));
    ASSERT_EQ(back.Count(), expected.Count());
    const auto* got = static_cast<const CItemPline*>(back.First());
    const auto* want = static_cast<const CItemPline*>(expected.First());
    // The equal counts asserted above ensure that neither list ends before the other, so no
    // polyline goes uncompared.
    for (; got && want; got = static_cast<const CItemPline*>(got->Next()),
                        want = static_cast<const CItemPline*>(want->Next()))
        EXPECT_EQ(got->Count(), want->Count());
}
