// The spiral, arrow, face, measuring, zoom and line grip commands on the display, each started
// through zvWndExeCommand and driven by posted clicks, Esc and right clicks, their menus and the
// Spiral Parameters dialog answered through the seam; the prompts read between the posted input,
// the entities read back through the exports, and a picture of the distance and area results
// left painted in the window kept.
#include "engine/api/win32/tests/window_frame_fixture.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_akagrip.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_draw_spiral.h"
#include "engine/commands/cmd_measure.h"
#include "engine/dialogs/dlg_values.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Entity properties by their stable numbers.
constexpr int32_t kMeasurePropType = 5030;
constexpr int32_t kMeasurePropLineX0 = 5131;
constexpr int32_t kMeasurePropLineY0 = 5132;
constexpr int32_t kMeasurePropLineX1 = 5134;
constexpr int32_t kMeasurePropLineY1 = 5135;
constexpr int32_t kMeasurePropSpiralRadius = 5823;
constexpr int32_t kMeasurePropSpiralRatio = 5825;
constexpr int32_t kMeasurePropSpiralTurns = 5827;
constexpr int32_t kMeasurePropFaceX0 = 6281;
constexpr UINT kMeasurePromptProbe = WM_APP + 79;

// The prompts the window showed when each probe came through the queue.
std::vector<std::u16string> measurePrompts;
WNDPROC measureKeptProc = nullptr;

LRESULT CALLBACK MeasureHostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kMeasurePromptProbe) {
        measurePrompts.emplace_back(frameWindow ? frameWindow->Prompt().data() : u"");
        return 0;
    }
    return CallWindowProcW(measureKeptProc, hwnd, message, wParam, lParam);
}

class WindowMeasure : public WindowFrame {
protected:
    void SetUp() override
    {
        WindowFrame::SetUp();
        yqLangAddDefaults();
        dlgInstallWindowHooks();
        frameAdded.clear();
        measurePrompts.clear();
        ASSERT_NE(zvEventSetProc(CAD_EVENT_ADDENTITY, FrameOnAddEntity, 0, 0), 0u);
        measureKeptProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MeasureHostProc)));
        // The posted mouse input reaches a view that has the focus.
        ASSERT_TRUE(testTakeFocus(View()));
    }
    void TearDown() override
    {
        zvEventSetProc(CAD_EVENT_ADDENTITY, nullptr, 0, 0);
        WindowFrame::TearDown();
        yqLangInit();
    }
    void PostPromptProbe() const { PostMessageW(parent, kMeasurePromptProbe, 0, 0); }
    void PostMenu(int32_t item, const CGePoint& at)
    {
        answers.ExpectPopupMenu(item);
        PostRightClick(at);
    }
    static std::u16string Blanked(std::u16string_view text) { return u" " + std::u16string(text) + u" "; }
    std::vector<ZVHANDLE> OfType(int32_t type) const
    {
        std::vector<ZVHANDLE> out;
        for (ZvDbEntity* e : Live())
            if (zvPropGetInt(e->Handle(), kMeasurePropType) == type)
                out.push_back(e->Handle());
        return out;
    }
    double Tol() const { return 2.0 * window->View().pixelSize; }
    // Every entity added was reported once, and none is left hidden.
    void ExpectAllReported() const
    {
        const std::vector<ZvDbEntity*> made = Entities();
        EXPECT_EQ(frameAdded.size(), made.size());
        for (size_t i = 0; i < made.size() && i < frameAdded.size(); ++i) {
            EXPECT_EQ(frameAdded[i], made[i]->Handle()) << i;
            EXPECT_FALSE(made[i]->IsHidden()) << i;
        }
        EXPECT_FALSE(model->quiet);
        EXPECT_EQ(window->CurrentCmd(), nullptr);
    }
};

TEST_F(WindowMeasure, SpiralsArrowsAndFacesWithTheirPromptsAndMenus)
{
    window->GetDrawing()->settings.pickSpiralRadius = true;
    // A spiral of a picked radius, then the Parameters dialog: 6 turns and the radius no longer
    // picked, so the next spiral takes one click.
    PostPromptProbe();
    PostClick({40, 60});
    PostClick({60, 60});
    answers.ExpectPopupMenu(kSpiralMenuParams);
    answers.ExpectDialog(kIdOk, [](void* data) {
        auto* params = static_cast<CmdSpiralParams*>(data);
        params->turns = 6.0;
        params->pickRadius = false;
        params->radius = 8.0;
    });
    PostRightClick({150, 110});
    PostClick({150, 110});
    PostClick({110, 60});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_SPIRAL, 0), 1);
    const std::vector<ZVHANDLE> spirals = OfType(CAD_ENT_SPIRAL);
    ASSERT_EQ(spirals.size(), 2u);
    EXPECT_NEAR(zvPropGetFloat(spirals[0], kMeasurePropSpiralRadius), 20.0, Tol());
    EXPECT_NEAR(zvPropGetFloat(spirals[0], kMeasurePropSpiralRatio), 1.0, 1e-12);
    EXPECT_NEAR(zvPropGetFloat(spirals[1], kMeasurePropSpiralRadius), 8.0, 1e-12);
    EXPECT_NEAR(zvPropGetFloat(spirals[1], kMeasurePropSpiralTurns), 6.0, 1e-12);
    // An arrow and faces of three and of four corners, the mode switched from the menu.
    PostPromptProbe();
    PostClick({10, 10});
    PostClick({40, 30});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_ARROW, 0), 1);
    PostPromptProbe();
    PostClick({60, 10});
    PostClick({80, 10});
    PostClick({70, 30});
    // Choosing the other mode starts again: no click is swallowed.
    PostMenu(kFaceMenu4P, {150, 110});
    PostPromptProbe();
    PostClick({90, 10});
    PostClick({110, 10});
    PostClick({110, 30});
    PostClick({90, 30});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_FACE, 1), 1);
    EXPECT_EQ(OfType(CAD_ENT_ARROW).size(), 1u);
    const std::vector<ZVHANDLE> faces = OfType(CAD_ENT_FACE);
    ASSERT_EQ(faces.size(), 2u);
    // x, y and z of each corner: the three-corner face repeats its third corner.
    const std::array<std::array<double, 12>, 2> corners{{{60, 10, 0, 80, 10, 0, 70, 30, 0, 70, 30, 0},
                                                         {90, 10, 0, 110, 10, 0, 110, 30, 0, 90, 30, 0}}};
    for (size_t f = 0; f < faces.size(); ++f)
        for (int32_t k = 0; k < 12; ++k)
            EXPECT_NEAR(zvPropGetFloat(faces[f], kMeasurePropFaceX0 + k), corners[f][static_cast<size_t>(k)], Tol())
                << f << ' ' << k;
    ExpectAllReported();
    ASSERT_EQ(measurePrompts.size(), 4u);
    EXPECT_EQ(measurePrompts[0], Blanked(yqLangText(u"CMD_SPIRAL")));
    EXPECT_EQ(measurePrompts[1], Blanked(yqLangText(u"CMD_ARROW")));
    EXPECT_EQ(measurePrompts[2], u" " + std::u16string(yqLangText(u"CMD_FACE")) + u" (" +
                                     std::u16string(yqLangText(u"FACE_3P")) + u") ");
    EXPECT_EQ(measurePrompts[3], u" " + std::u16string(yqLangText(u"CMD_FACE")) + u" (" +
                                     std::u16string(yqLangText(u"FACE_4P")) + u") ");
    KeepPicture("window_spiral_arrow_face.bmp");
}

TEST_F(WindowMeasure, DistanceAndAreaStayPaintedAfterExitNotClear)
{
    const CGePoint a = OnPixel({20, 20});
    const CGePoint b = OnPixel({80, 20});
    const CGePoint c = OnPixel({80, 60});
    PostPromptProbe();
    PostClick(a);
    PostClick(b);
    PostPromptProbe();
    PostClick(c);
    PostPromptProbe();
    PostMenu(kDistMenuExit, {150, 110});
    EXPECT_EQ(Run(CAD_CMD_DIST, 0), 1);
    const std::u16string dist(yqLangText(u"CMD_DIST"));
    const double ab = std::hypot(b.x - a.x, b.y - a.y);
    const double bc = std::hypot(c.x - b.x, c.y - b.y);
    auto fixed = [](double v) {
        std::u16string t = yqFormatRealTrim(v, 3);
        return t;
    };
    ASSERT_EQ(measurePrompts.size(), 3u);
    EXPECT_EQ(measurePrompts[0], Blanked(dist));
    EXPECT_EQ(measurePrompts[1], Blanked(dist + u" = " + fixed(ab)));
    EXPECT_EQ(measurePrompts[2], Blanked(dist + u" = " + fixed(bc) + u" (" + fixed(ab + bc) + u")"));

    // A square closed on its first vertex.
    const CGePoint p = OnPixel({100, 70});
    const CGePoint q = OnPixel({140, 70});
    const CGePoint r = OnPixel({140, 100});
    const CGePoint s = OnPixel({100, 100});
    measurePrompts.clear();
    PostPromptProbe();
    for (const CGePoint& v : {p, q, r, s})
        PostClick(v);
    PostClick(p);
    PostPromptProbe();
    PostMenu(kAreaMenuExit, {150, 115});
    EXPECT_EQ(Run(CAD_CMD_AREA, 0), 1);
    const double area = (q.x - p.x) * (s.y - p.y);
    ASSERT_EQ(measurePrompts.size(), 2u);
    EXPECT_EQ(measurePrompts[0], Blanked(yqLangText(u"CMD_AREA")));
    EXPECT_EQ(measurePrompts[1], Blanked(std::u16string(yqLangText(u"CMD_AREA")) + u" = " + yqFormatRealTrim(area, 5)));

    // No command runs: both are painted.
    KeepPicture("window_measure_results.bmp");
    const std::optional<uint32_t> empty = PixelAt({150, 5});
    const std::optional<uint32_t> vertex = PixelAt(a);
    ASSERT_TRUE(empty && vertex);
    EXPECT_NE(*vertex, *empty);
    const std::optional<uint32_t> inside = PixelAt(OnPixel({105, 95}));
    const std::optional<uint32_t> outline = PixelAt(OnPixel({120, 70}));
    ASSERT_TRUE(outline);
    EXPECT_NE(*outline, *empty);
    (void)inside;
    // Starting DIST again and pressing Esc removes its lines.
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_DIST, 0), 1);
    EXPECT_TRUE(static_cast<CCmd_DIST*>(window->FindCommand(CAD_CMD_DIST))->items.Empty());
    EXPECT_FALSE(static_cast<CCmd_AREA*>(window->FindCommand(CAD_CMD_AREA))->items.Empty());
    EXPECT_TRUE(Live().empty());
}

TEST_F(WindowMeasure, ZoomShowsThePickedRectangle)
{
    const double before = window->View().pixelSize;
    PostClick({40, 30});
    PostClick({80, 60});
    EXPECT_EQ(Run(CAD_CMD_ZOOM_WIN, 0), 1);
    EXPECT_LT(window->View().pixelSize, before);
    EXPECT_LE(window->View().visible.left, 40.0 + Tol());
    EXPECT_GE(window->View().visible.right, 80.0 - Tol());
    EXPECT_EQ(window->CurrentCmd(), nullptr);
}

TEST_F(WindowMeasure, LineGripEditFromTheRecordedMenuTarget)
{
    ZvDbLine* const line = entAddLine(*model, {20, 20}, {60, 20});
    line->Update();
    model->UpdateExtents(line);
    model->SelectEnt(*line, true);
    ZvDbDrawing& drw = *window->GetDrawing();
    // Rotate about the start by a click straight above it.
    drw.menuTargets.entity = line->id;
    drw.menuTargets.grip = kLineMenuGripEnd;
    PostClick({20, 90});
    EXPECT_EQ(Run(CAD_CMD_AKAGRIP, kLineGripRotate), 1);
    const ZVHANDLE h = line->Handle();
    EXPECT_NEAR(zvPropGetFloat(h, kMeasurePropLineX0), 20.0, 1e-9);
    EXPECT_NEAR(zvPropGetFloat(h, kMeasurePropLineY0), 20.0, 1e-9);
    EXPECT_NEAR(zvPropGetFloat(h, kMeasurePropLineX1), 20.0, 1e-6);
    EXPECT_NEAR(zvPropGetFloat(h, kMeasurePropLineY1), 60.0, 1e-6);
    // Extend the start to a typed length; a text that is no number is ignored first.
    drw.menuTargets.entity = line->id;
    drw.menuTargets.grip = kLineMenuGripStart;
    answers.ExpectDialog(1, [](void* data) { static_cast<WndTypedValueRecord*>(data)->text = u"long"; });
    PostKey(VK_TAB);
    answers.ExpectDialog(1, [](void* data) { static_cast<WndTypedValueRecord*>(data)->text = u"10"; });
    PostKey(VK_TAB);
    EXPECT_EQ(Run(CAD_CMD_AKAGRIP, kLineGripExtend), 1);
    EXPECT_NEAR(zvPropGetFloat(h, kMeasurePropLineX0), 20.0, 1e-6);
    EXPECT_NEAR(zvPropGetFloat(h, kMeasurePropLineY0), 50.0, 1e-6);
    EXPECT_NEAR(zvPropGetFloat(h, kMeasurePropLineY1), 60.0, 1e-6);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    // One undo each.
    EXPECT_EQ(zvDrwUndo(drawing, 0), 1);
    EXPECT_NEAR(zvPropGetFloat(h, kMeasurePropLineY0), 20.0, 1e-6);
    // The line gone: the command does not start and the click stays unused.
    drw.menuTargets.entity = line->id;
    drw.menuTargets.grip = kLineMenuGripEnd;
    line->flags |= kEntFlagDeleted;
    EXPECT_EQ(zvWndExeCommand(handle, CAD_CMD_AKAGRIP, kLineGripRotate), 1);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    KeepPicture("window_line_grip.bmp");
}

} // namespace
