// The camera on the display, each test with copies of the libraries in a scratch folder of its own:
// no camera library, the stand-in without devices, variants that lack a function or fail to
// initialise, a synthetic device shown live in a camera frame and refreshed by the camera timer (the
// picture is kept), and the engine library's packed default picture.
#include "engine/api/win32/tests/window_frame_fixture.h"

#include "engine/base/yqdib.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_camera.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_painters.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using CamAddDeviceFn = int32_t (*)(const char*, int32_t, int32_t, int32_t);
using CamCountFn = int32_t (*)();

template <class F>
F CamExport(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

class WindowCamera : public WindowFrame {
protected:
    void SetUp() override
    {
        WindowFrame::SetUp();
        keptFolder = apiState().apiEngineFolder.data();
        scratch = fs::temp_directory_path() /
                  ("zv-window-camera-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
        fs::create_directories(scratch);
        wndCameraStop();
        wndCamera().Init();
        wndInstallCameraHooks(wndHooks());
        ASSERT_TRUE(apiSetEngineFolder(scratch.u16string()));
    }
    void TearDown() override
    {
        // The library goes before its copy is removed.
        wndCameraStop();
        wndCamera().Init();
        WindowFrame::TearDown();
        apiSetEngineFolder(keptFolder);
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
    // The build's folder of programs and libraries.
    static fs::path Bin() { return fs::path(zvBinDir); }
    // The stand-in of the variant's folder ("" for the whole one) copied into the scratch folder.
    void CopyStandIn(const char* variant) const
    {
        const fs::path from = *variant ? Bin() / variant / "tisgrabber.dll" : Bin() / "tisgrabber.dll";
        ASSERT_TRUE(fs::exists(from)) << from;
        fs::copy_file(from, scratch / "tisgrabber.dll", fs::copy_options::overwrite_existing);
    }
    // The copy the engine bound.
    HMODULE StandIn() const { return GetModuleHandleW((scratch / "tisgrabber.dll").wstring().c_str()); }

    std::u16string keptFolder;
    fs::path scratch;
};

// The pixel of the colour the stand-in gives a quarter, as the window's bits hold it (red lowest).
uint32_t CamQuarterPixel(HMODULE standIn, int32_t x, int32_t y)
{
    const auto pattern =
        CamExport<uint8_t (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>(standIn, "TisStandIn_PatternByte");
    return uint32_t(pattern(64, 48, 24, x, y, 2)) | uint32_t(pattern(64, 48, 24, x, y, 1)) << 8 |
           uint32_t(pattern(64, 48, 24, x, y, 0)) << 16;
}

} // namespace

TEST_F(WindowCamera, WithoutTheLibraryTheCountIsMinusOneAndFramesShowTheDefaultPicture)
{
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_COUNT), -1);
    EXPECT_EQ(zvCameraConnect(nullptr), 0);
    EXPECT_TRUE(answers.Questions().empty()) << "a missing library is no message";
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_WIDTH), 320);
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_HEIGHT), 240);
    ASSERT_NE(zvBlockAddCamview(model->Handle(), 20, 20, 120, 90), 0u);
    KeepPicture("camera_default.bmp");
    EXPECT_EQ(&wndCameraImage(), &wndCameraDefaultPicture());
}

TEST_F(WindowCamera, TheStandInInitialisesAndReportsNoDevices)
{
    CopyStandIn("");
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_COUNT), 0);
    ASSERT_NE(StandIn(), nullptr) << "bound from the engine's folder";
    EXPECT_EQ(zvCameraConnect(nullptr), 0);
    EXPECT_EQ(zvPropGetBool(0, CAD_PROP_G_CAMERA_ON), 0);
    EXPECT_EQ(CamExport<CamCountFn>(StandIn(), "TisStandIn_Grabbers")(), 0);
    EXPECT_TRUE(answers.Questions().empty());
}

// A variant lacking a function or failing to initialise is told once, through the answer seam, and
// then counts as no library.
TEST_F(WindowCamera, AnIncompleteOrFailingLibraryIsToldOnce)
{
    struct Case {
        const char* variant;
        std::u16string message;
    };
    const Case cases[] = {{"camera-lacking", u"Can't find function 'IC_GetImagePtr'"},
                          {"camera-failing", u"Can not initialize"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        wndCameraStop();
        answers.Clear();
        CopyStandIn(c.variant);
        EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_COUNT), -1);
        EXPECT_EQ(zvCameraConnect(nullptr), 0);
        EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_COUNT), -1);
        ASSERT_EQ(answers.Questions().size(), 1u);
        EXPECT_EQ(answers.Questions()[0].text, c.message);
        EXPECT_EQ(answers.Questions()[0].caption, u"CLibTIS");
        EXPECT_EQ(answers.Questions()[0].style & kMbIconError, kMbIconError);
        EXPECT_EQ(StandIn(), nullptr) << "the library is let go";
    }
}

// A synthetic device of 64 x 48 pixels in a frame of the same shape: each quarter shows its colour,
// and the camera timer keeps taking pictures while the frame is shown.
TEST_F(WindowCamera, ASyntheticDeviceIsShownLiveAndRefreshedByTheTimer)
{
    CopyStandIn("");
    ASSERT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_COUNT), 0);
    const HMODULE standIn = StandIn();
    ASSERT_NE(standIn, nullptr);
    ASSERT_EQ(CamExport<CamAddDeviceFn>(standIn, "TisStandIn_AddDevice")("Synthetic 64", 64, 48, 24), 1);
    const auto snaps = CamExport<CamCountFn>(standIn, "TisStandIn_Snaps");
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_COUNT), 1);
    const std::u16string name = u"Synthetic 64";
    ASSERT_EQ(zvCameraConnect(reinterpret_cast<const ZVCHAR*>(name.c_str())), 1);
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_WIDTH), 64);
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_BPROW), 192);
    ASSERT_EQ(zvPropPutInt(0, CAD_PROP_G_CAMERA_I, -1), 1);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(zvPropGetStr(0, CAD_PROP_G_CAMERA_NAME))), name);
    ASSERT_EQ(zvPropPutInt(0, CAD_PROP_G_CAMERA_TIME, 40), 1);

    ASSERT_NE(zvBlockAddCamview(model->Handle(), 20, 20, 120, 90), 0u);
    KeepPicture("camera_live.bmp");
    struct Quarter {
        CGePoint at;
        int32_t x;
        int32_t y;
    };
    const Quarter quarters[] = {{{50, 87.5}, 0, 0}, {{110, 87.5}, 63, 0}, {{50, 42.5}, 0, 47}, {{110, 42.5}, 63, 47}};
    for (const Quarter& q : quarters) {
        const std::optional<uint32_t> seen = PixelAt(q.at);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(*seen, CamQuarterPixel(standIn, q.x, q.y)) << q.at.x << "," << q.at.y;
    }

    // The timer fires while messages are dispatched: each picture taken redraws, and the paint
    // starts the timer again.
    const int32_t before = snaps();
    const DWORD start = GetTickCount();
    while (snaps() < before + 2 && GetTickCount() - start < 5000) {
        Drain();
        Sleep(10);
    }
    EXPECT_GE(snaps(), before + 2);

    // Interval 0 stops the refresh.
    ASSERT_EQ(zvPropPutInt(0, CAD_PROP_G_CAMERA_TIME, 0), 1);
    ASSERT_EQ(zvWndRedraw(handle), 1);
    UpdateWindow(View());
    Drain();
    const int32_t stopped = snaps();
    Sleep(200);
    Drain();
    EXPECT_LE(snaps(), stopped + 1) << "at most one tick that was already due";

    EXPECT_EQ(zvCameraDisconnect(), 1);
    EXPECT_EQ(CamExport<CamCountFn>(standIn, "TisStandIn_Grabbers")(), 0);
}

// A description no image takes fails the connection with its grabber released.
TEST_F(WindowCamera, ADeviceWhoseDescriptionNoImageTakesIsNotConnected)
{
    CopyStandIn("");
    ASSERT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_COUNT), 0);
    const HMODULE standIn = StandIn();
    ASSERT_EQ(CamExport<CamAddDeviceFn>(standIn, "TisStandIn_AddDevice")("Odd", 64, 48, 12), 1);
    EXPECT_EQ(zvCameraConnect(nullptr), 0);
    EXPECT_EQ(zvPropGetBool(0, CAD_PROP_G_CAMERA_ON), 0);
    EXPECT_EQ(CamExport<CamCountFn>(standIn, "TisStandIn_Grabbers")(), 0);
    EXPECT_EQ(zvCameraShot(), 0);
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_WIDTH), 320);
}

// The engine library carries its packed picture: a copy of it, with no camera library beside it,
// shows the picture drawn at build time, byte for byte.
TEST_F(WindowCamera, TheEngineLibraryShowsItsPackedPicture)
{
    fs::copy_file(Bin() / "Zorvik.dll", scratch / "Zorvik.dll");
    const HMODULE engine = LoadLibraryW((scratch / "Zorvik.dll").wstring().c_str());
    ASSERT_NE(engine, nullptr);
    const auto getInt = CamExport<int32_t(ZVCALL*)(ZVHANDLE, int32_t)>(engine, "zvPropGetInt");
    const auto getInt64 = CamExport<int64_t(ZVCALL*)(ZVHANDLE, int32_t)>(engine, "zvPropGetInt64");
    ASSERT_NE(getInt, nullptr);
    ASSERT_NE(getInt64, nullptr);
    EXPECT_EQ(getInt(0, CAD_PROP_G_CAMERA_COUNT), -1);
    EXPECT_EQ(getInt(0, CAD_PROP_G_CAMERA_WIDTH), 320);
    EXPECT_EQ(getInt(0, CAD_PROP_G_CAMERA_HEIGHT), 240);
    EXPECT_EQ(getInt(0, CAD_PROP_G_CAMERA_BPROW), 960);
    const auto* pixels = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(getInt64(0, CAD_PROP_G_CAMERA_BITS)));
    ASSERT_NE(pixels, nullptr);
    std::ifstream in(Bin().parent_path() / "engine_pictures" / "camera104.bmp", std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(file.size(), 54u + 230400u);
    EXPECT_EQ(std::memcmp(pixels, file.data() + 54, 230400), 0);
    // Not the built-in pattern.
    EXPECT_NE(pixels[1], 37);
    FreeLibrary(engine);
}
