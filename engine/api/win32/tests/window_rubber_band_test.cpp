// The rubber bands of LINE, CIRC and PLINE on the display: between two steps, a mouse move posted
// to the view shows the figure to come on the screen over the painted picture, whether the last
// point was clicked or typed (Tab); a picture of the screen is taken at that moment through a
// message posted behind the mouse move, and kept for each command.
#include "engine/api/win32/tests/window_frame_fixture.h"
#include "engine/commands/cmd_draw.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/wnd_layout.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kBandShoot = WM_APP + 71;
constexpr wchar_t kBandShooterClass[] = L"ZvRubberBandShooter";

// The screen of the view at the moment of a shot, and the painted picture beside it.
struct BandShot {
    std::unique_ptr<TestCanvas> screen;
    std::vector<uint8_t> painted;
};

class WindowRubberBand;
WindowRubberBand* bandFixture = nullptr;

class WindowRubberBand : public WindowFrame {
protected:
    void SetUp() override
    {
        WindowFrame::SetUp();
        dlgInstallWindowHooks();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ShooterProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kBandShooterClass;
        RegisterClassExW(&wc);
        shooter = CreateWindowExW(0, kBandShooterClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(shooter, nullptr);
        bandFixture = this;
        ASSERT_TRUE(zvWndRedraw(handle));
        UpdateWindow(View());
        Drain();
        ASSERT_TRUE(testTakeFocus(View()));
    }
    void TearDown() override
    {
        bandFixture = nullptr;
        DestroyWindow(shooter);
        WindowFrame::TearDown();
    }
    static LRESULT CALLBACK ShooterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == kBandShoot && bandFixture) {
            bandFixture->Shoot();
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    void Shoot()
    {
        GdiFlush();
        const int width = static_cast<int>(window->View().viewWidth);
        const int height = static_cast<int>(window->View().viewHeight);
        BandShot shot;
        shot.screen = std::make_unique<TestCanvas>(width, height);
        HDC dc = GetDC(View());
        BitBlt(shot.screen->Dc(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
        ReleaseDC(View(), dc);
        shot.painted = window->bitsCopy;
        shots.push_back(std::move(shot));
    }
    // The mouse moved to the point, then the screen taken.
    void PostHoverAndShoot(const CGePoint& at) const
    {
        const WndPixel pixel = window->DrwToPixel(at);
        PostMessageW(View(), WM_MOUSEMOVE, 0, MAKELPARAM(pixel.x, pixel.y));
        PostMessageW(shooter, kBandShoot, 0, 0);
    }
    void PostTyped(std::u16string text)
    {
        answers.ExpectDialog(1, [text](void* data) { static_cast<DlgTypedValueData*>(data)->text = text; });
        PostKey(VK_TAB);
    }
    // How many of the points, each looked at within a pixel around it, the screen shows in another
    // colour than the painted picture: drawn over it by the overlay.
    int OverPainted(const BandShot& shot, const std::vector<CGePoint>& points) const
    {
        int over = 0;
        for (const CGePoint& p : points) {
            const WndPixel at = window->DrwToPixel(p);
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const std::optional<uint32_t> under =
                        wndBitsPixel(window->bitmapInfo, shot.painted, at.x + dx, at.y + dy);
                    found = under && shot.screen->At(at.x + dx, at.y + dy) != static_cast<COLORREF>(*under);
                }
            over += found ? 1 : 0;
        }
        return over;
    }
    // Points along the segment, its ends and the cursor's cross left out.
    static std::vector<CGePoint> Along(const CGePoint& a, const CGePoint& b)
    {
        std::vector<CGePoint> points;
        for (int i = 2; i <= 8; ++i) {
            const double t = i / 10.0;
            points.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
        return points;
    }
    static std::vector<CGePoint> Around(const CGePoint& centre, double radius)
    {
        std::vector<CGePoint> points;
        for (int i = 0; i < 8; ++i) {
            const double angle = (i + 0.5) * 3.141592653589793 / 4.0;
            points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
        }
        return points;
    }
    void Keep(const BandShot& shot, const char* name) const
    {
        EXPECT_TRUE(shot.screen->SaveBmp(std::filesystem::path(zvWindowShotDir) / name));
    }
    int32_t RunBand(int32_t id, int32_t param)
    {
        const TestIdleGuard guard(FrameEndStuckCommand);
        const int32_t result = zvWndExeCommand(handle, id, param);
        EXPECT_FALSE(guard.Fired()) << "command " << id << " waited for input that never came";
        return result;
    }

    HWND shooter = nullptr;
    std::vector<BandShot> shots;
};

TEST_F(WindowRubberBand, ALineShowsItsRubberBandAfterAClickAndAfterATypedPoint)
{
    const CGePoint first{20, 20};
    const CGePoint cursor{110, 80};
    PostClick(first);
    PostHoverAndShoot(cursor);
    PostClick(cursor);
    // The next line of the chain starts at the typed point.
    PostEsc();
    ASSERT_EQ(RunBand(CAD_CMD_LINE, 1), 1);
    PostTyped(u"10,60");
    PostHoverAndShoot({100, 110});
    PostEsc();
    ASSERT_EQ(RunBand(CAD_CMD_LINE, 1), 1);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(OverPainted(shots[0], Along(first, cursor)), 7) << "the line to the cursor after a click";
    EXPECT_EQ(OverPainted(shots[1], Along({10, 60}, {100, 110})), 7) << "the line to the cursor after a typed point";
    Keep(shots[0], "window_rubber_band_line.bmp");
    Keep(shots[1], "window_rubber_band_line_typed.bmp");
    EXPECT_EQ(Live().size(), 1u);
}

TEST_F(WindowRubberBand, ACircleShowsItsRadiusLineAndThePreviewCircle)
{
    const CGePoint centre{80, 60};
    PostClick(centre);
    PostHoverAndShoot({110, 60});
    PostEsc();
    ASSERT_EQ(RunBand(CAD_CMD_CIRCLE, 1), 1);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(OverPainted(shots[0], Around(centre, 30)), 8) << "the circle through the cursor";
    Keep(shots[0], "window_rubber_band_circle.bmp");
    EXPECT_TRUE(Live().empty());
}

TEST_F(WindowRubberBand, APolylineShowsItsNextSegmentBetweenTwoPicks)
{
    const CGePoint a{20, 20};
    const CGePoint b{80, 20};
    const CGePoint cursor{120, 90};
    PostClick(a);
    PostClick(b);
    PostHoverAndShoot(cursor);
    PostEsc();
    ASSERT_EQ(RunBand(CAD_CMD_PLINE, 0), 1);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(OverPainted(shots[0], Along(b, cursor)), 7) << "the segment to the cursor";
    Keep(shots[0], "window_rubber_band_polyline.bmp");
    EXPECT_TRUE(Live().empty());
}

} // namespace
