// The camera over a fake library: the binding's order and messages, connecting by name, the first
// device and the selection dialog, failures that release the grabber, snapshots taken row by row
// in reverse, disconnecting, the live refresh's hooks, and the default picture.
#include "engine/window/tests/wnd_camera_fake.h"
#include "engine/window/tests/wnd_window_test_support.h"

#include "engine/base/yqcompress.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqenglish.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_painters.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

using wndcamfake::Fake;

namespace {

// Drives the camera code over the recording fake library and checks the calls that reach it, the
// messages shown and the state left behind. FakeCameraScope supplies two devices, a frame with
// numbered rows and a fresh camera and binding; a test binds the fake before it connects. Many
// tests clear the call log between the arrangement and the step they check, so the comparison
// covers that step alone. The live refresh adds a window with a settable clock, and the default
// picture is tested with no camera at all.
const std::vector<std::string> kConnectTail{"IC_GetDeviceName", "IC_StartLive(0)", "IC_GetImageDescription",
                                            "IC_SnapImage(-1)", "IC_GetImagePtr"};

// Takes the head by value, so the shared beginnings such as opened stay as they are for the next
// row.
std::vector<std::string> CamJoin(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

class WndCamera : public ::testing::Test {
protected:
    wndcamfake::FakeCameraScope scope;
};

} // namespace

TEST_F(WndCamera, BindingLooksTheFunctionsUpInOrderAndNamesTheFirstMissing)
{
    struct Case {
        // The function the fake denies; an empty string denies none, as no name looked up is
        // empty.
        const char* lacking;
        // How many names are looked up, the denied one included: lacking IC_CreateGrabber, the
        // third name, gives 3.
        size_t asked;
    };
    // The last row denies the last name, so it asks for as many as the complete library does and
    // differs in the outcome alone.
    const Case cases[] = {
        {"", kCameraFunctionCount}, {"IC_CreateGrabber", 3}, {"IC_GetImagePtr", kCameraFunctionCount}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lacking);
        // Drops the binding of the row before, so that each row starts from a library not yet
        // tried.
        wndCameraLib().Init();
        Fake().asked.clear();
        Fake().calls.clear();
        scope.answers.Clear();
        const bool whole = *c.lacking == '\0';
        EXPECT_EQ(scope.Bind(c.lacking), whole);
        ASSERT_EQ(Fake().asked.size(), c.asked);
        for (size_t i = 0; i < c.asked; ++i)
            EXPECT_EQ(Fake().asked[i], kCameraFunctionNames[i]);
        EXPECT_EQ(wndCameraLib().Initialised(), whole);
        // The fake has two devices; -1 stands for a library that is not bound, which keeps it
        // apart from one with no devices.
        EXPECT_EQ(wndCameraLib().DeviceCount(), whole ? 2 : -1);
        if (whole) {
            EXPECT_TRUE(scope.answers.Questions().empty());
            // The fake logs "IC_InitLibrary(key)" when it is handed a key, so the bare name proves
            // that null was passed.
            EXPECT_EQ(Fake().calls.front(), "IC_InitLibrary") << "with no licence key";
            continue;
        }
        EXPECT_TRUE(Fake().calls.empty()) << "nothing is called in an incomplete library";
        ASSERT_EQ(scope.answers.Questions().size(), 1u);
        const YqQuestion& q = scope.answers.Questions()[0];
        const std::string name(c.lacking);
        // The names are plain ASCII, so widening them character by character gives the same text.
        EXPECT_EQ(q.text, u"Can't find function '" + std::u16string(name.begin(), name.end()) + u"'");
        EXPECT_EQ(q.caption, u"CLibTIS");
        EXPECT_EQ(q.style, kMbOk | kMbIconError);
        EXPECT_FALSE(wndCameraConnect(u"Cam A"));
    }
}

TEST_F(WndCamera, AFailedInitialisationIsToldOnceAndLeavesEveryCallFailing)
{
    yqLangAddDefaults(); // the texts it shows are the built-in English ones
    // Every function is found and the library itself then refuses, so the failure comes after the
    // lookup, unlike in the test above.
    Fake().initResult = 0;
    EXPECT_FALSE(scope.Bind());
    ASSERT_EQ(scope.answers.Questions().size(), 1u);
    EXPECT_EQ(scope.answers.Questions()[0].text, u"Can not initialize");
    EXPECT_EQ(scope.answers.Questions()[0].caption, u"CLibTIS");
    EXPECT_EQ(wndCameraLib().DeviceCount(), -1);
    EXPECT_EQ(wndCameraLib().DeviceAt(0), nullptr);
    EXPECT_FALSE(wndCameraLibReady()) << "tried once: not bound again";
    EXPECT_FALSE(wndCameraConnect(u""));
    EXPECT_FALSE(wndCameraShot(wndCamera()));
    EXPECT_FALSE(wndCameraDisconnect(wndCamera()));
    // The calls above tried to count, connect, snap and disconnect, yet the log still holds just
    // the first initialisation: none of them got through to the library.
    EXPECT_EQ(Fake().calls, std::vector<std::string>{"IC_InitLibrary"});
    EXPECT_EQ(scope.answers.Questions().size(), 1u);
    // Unbinding an uninitialised library closes nothing.
    wndCameraLib().Unbind();
    EXPECT_EQ(Fake().calls, std::vector<std::string>{"IC_InitLibrary"});
}

// Each attempt on a fresh camera: the calls made, in order, and what stays of it.
TEST_F(WndCamera, ConnectingOpensTheNamedDeviceOrReleasesTheGrabber)
{
    struct Case {
        const char* what;
        std::u16string name;
        // Runs after the fake is reset and before it is bound. It is a plain function pointer, so
        // its lambda captures nothing and changes the fake through Fake().
        void (*arrange)();
        bool connected;
        std::u16string device;
        std::vector<std::string> calls;
    };
    // What an attempt does first: it counts the devices, then makes a grabber. With no devices it
    // stops after the count, with no grabber after the second call.
    const std::vector<std::string> opened{"IC_GetDeviceCount", "IC_CreateGrabber"};
    // The way back once the device is open and live: stop, close, release, in that order. When no
    // device was opened there is nothing to stop or close, and those rows end with the release
    // alone.
    const std::vector<std::string> refused{"IC_StopLive", "IC_CloseVideoCaptureDevice", "IC_ReleaseGrabber"};
    // The rows fail at successively later points, and each must undo just what had been done by
    // then. The fake's dialog picks index 1 by default, which is why "<Dialog>" connects to Cam B.
    // The 12 bits, the width of 1 and the failed description are all noticed after
    // IC_GetImageDescription, so no snapshot is tried.
    const std::vector<Case> cases{
        {"by name", u"Cam B", [] {}, true, u"Cam B",
         CamJoin(CamJoin(opened, {"IC_OpenVideoCaptureDevice(Cam B)"}), kConnectTail)},
        {"empty: the first device", u"", [] {}, true, u"Cam A",
         CamJoin(CamJoin(opened, {"IC_GetDevice(0)", "IC_OpenVideoCaptureDevice(Cam A)"}), kConnectTail)},
        {"the selection dialog", u"<Dialog>", [] {}, true, u"Cam B",
         CamJoin(CamJoin(opened, {"IC_ShowDeviceSelectionDialog"}), kConnectTail)},
        {"a name that opens nothing", u"Cam C", [] {}, false, u"",
         CamJoin(opened, {"IC_OpenVideoCaptureDevice(Cam C)", "IC_GetDeviceName", "IC_ReleaseGrabber"})},
        {"a dialog left without a pick", u"<Dialog>", [] { Fake().dialogPick = -1; }, false, u"",
         CamJoin(opened, {"IC_ShowDeviceSelectionDialog", "IC_GetDeviceName", "IC_ReleaseGrabber"})},
        {"no devices", u"Cam A", [] { Fake().devices.clear(); }, false, u"", {"IC_GetDeviceCount"}},
        {"no grabber", u"Cam A", [] { Fake().createFails = true; }, false, u"", opened},
        {"a depth no image takes", u"Cam A", [] { Fake().bits = 12; }, false, u"",
         CamJoin(CamJoin(opened, {"IC_OpenVideoCaptureDevice(Cam A)", "IC_GetDeviceName", "IC_StartLive(0)",
                                  "IC_GetImageDescription"}),
                 refused)},
        {"a width no image takes", u"Cam A", [] { Fake().width = 1; }, false, u"",
         CamJoin(CamJoin(opened, {"IC_OpenVideoCaptureDevice(Cam A)", "IC_GetDeviceName", "IC_StartLive(0)",
                                  "IC_GetImageDescription"}),
                 refused)},
        {"no description", u"Cam A", [] { Fake().describeResult = 0; }, false, u"",
         CamJoin(CamJoin(opened, {"IC_OpenVideoCaptureDevice(Cam A)", "IC_GetDeviceName", "IC_StartLive(0)",
                                  "IC_GetImageDescription"}),
                 refused)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the fake is reset. The fake keeps its address, so a grabber of the row
        // before released after the reset would take the new count from 0 to -1.
        wndCameraStop();
        wndCamera().Init();
        Fake() = {};
        Fake().devices = {"Cam A", "Cam B"};
        // The reset emptied the frame, and without one the first snapshot would find no picture.
        // It is filled before arrange, so it has the default size of 4 x 3 at 24 bits.
        wndcamfake::FillRows();
        c.arrange();
        ASSERT_TRUE(scope.Bind());
        // Leaves out the IC_InitLibrary that binding has just logged.
        Fake().calls.clear();
        EXPECT_EQ(wndCameraConnect(c.name), c.connected);
        EXPECT_EQ(Fake().calls, c.calls);
        const ZvCamera& camera = wndCamera();
        EXPECT_EQ(camera.Connected(), c.connected);
        EXPECT_EQ(camera.deviceName, c.device);
        EXPECT_EQ(Fake().grabbers, c.connected ? 1 : 0) << "a grabber made for a failed attempt is released";
        // While connected, the image handed out is the camera's own; after a failed attempt it
        // must be another one.
        EXPECT_EQ(&wndCameraImage() == camera.image.get(), c.connected);
        if (c.connected) {
            EXPECT_EQ(camera.width, 4);
            EXPECT_EQ(camera.height, 3);
            EXPECT_TRUE(camera.image->TopDown());
        }
    }
}

TEST_F(WndCamera, ConnectingWhileConnectedChangesNothing)
{
    ASSERT_TRUE(scope.Bind());
    ASSERT_TRUE(wndCameraConnect(u"Cam A"));
    Fake().calls.clear();
    // Refused before the library is reached, even for another device that exists: the camera has
    // to be disconnected first.
    EXPECT_FALSE(wndCameraConnect(u"Cam B"));
    EXPECT_TRUE(Fake().calls.empty());
    EXPECT_EQ(wndCamera().deviceName, u"Cam A");
    EXPECT_EQ(Fake().grabbers, 1);
}

TEST_F(WndCamera, NamesAreCutToTheirLimits)
{
    const std::string longName(300, 'n');
    // A device name of 100 characters, to be cut when the camera stores it but not when the
    // library is asked to open it by the default route.
    Fake().devices = {std::string(100, 'd')};
    ASSERT_TRUE(scope.Bind());
    Fake().calls.clear();
    EXPECT_FALSE(wndCameraConnect(std::u16string(300, u'n')));
    ASSERT_GE(Fake().calls.size(), 3u);
    // The third call, after the device count and the grabber. No device bears the cut name, so
    // this attempt fails and gives its grabber back, which lets the next one succeed.
    EXPECT_EQ(Fake().calls[2], "IC_OpenVideoCaptureDevice(" + longName.substr(0, kCameraOpenNameBytes) + ")");
    ASSERT_TRUE(wndCameraConnect(u""));
    EXPECT_EQ(wndCamera().deviceName, std::u16string(kCameraDeviceNameMax, u'd'));
    EXPECT_EQ(wndCameraLib().LastName(), std::u16string(100, u'd')) << "the shared buffer keeps the whole name";
}

// The library's rows come bottom first and the image is top-down: the frame's last row is the
// image's first.
TEST_F(WndCamera, ASnapshotTakesTheRowsInReverseIntoAnImageOfTheDescribedSize)
{
    ASSERT_TRUE(scope.Bind());
    // Connecting ends with a snapshot of its own, so the image is already filled without a call to
    // wndCameraShot.
    ASSERT_TRUE(wndCameraConnect(u"Cam A"));
    ZvCamera& camera = wndCamera();
    const CYqDib& image = *camera.image;
    ASSERT_EQ(image.Height(), 3u);
    for (uint32_t row = 0; row < 3; ++row)
        for (uint32_t i = 0; i < image.Stride(); ++i)
            ASSERT_EQ(image.Row(row)[i], 3 - row) << row << "," << i;

    // A missing frame keeps the last one.
    Fake().noFrame = true;
    // The fake's snapshot still succeeds here; it is the null frame pointer that makes the shot
    // fail.
    EXPECT_FALSE(wndCameraShot(camera));
    EXPECT_EQ(image.Row(0)[0], 3);
    Fake().noFrame = false;

    // An image of another size than the description takes nothing.
    std::fill(Fake().frame.begin(), Fake().frame.end(), uint8_t{9});
    // Height first, as Create takes it: one image is wrong in height alone, the other in width
    // alone.
    for (const auto& [h, w] : {std::pair{6u, 4u}, std::pair{3u, 8u}}) {
        ASSERT_TRUE(camera.image->Create(h, w, 24, {}, true));
        EXPECT_FALSE(wndCameraShot(camera)) << h << " x " << w;
        // Still 0 and not 9, so no part of the frame was copied before the size was refused.
        EXPECT_EQ(camera.image->Row(0)[0], 0);
    }
    camera.image->Free();
    EXPECT_FALSE(wndCameraShot(camera));
    // With the described size back, the same camera takes pictures again without a new connection.
    ASSERT_TRUE(camera.image->Create(3, 4, 24, {}, true));
    EXPECT_TRUE(wndCameraShot(camera));
    EXPECT_EQ(camera.image->Row(0)[0], 9);
}

TEST_F(WndCamera, DisconnectingStopsClosesAndReleases)
{
    ASSERT_TRUE(scope.Bind());
    ZvCamera& camera = wndCamera();
    EXPECT_FALSE(wndCameraDisconnect(camera)) << "nothing connected";
    EXPECT_FALSE(wndCameraShot(camera));
    ASSERT_TRUE(wndCameraConnect(u"Cam B"));
    // Clears the calls of connecting, so the list below is that of the disconnection alone.
    Fake().calls.clear();
    EXPECT_TRUE(wndCameraDisconnect(camera));
    EXPECT_EQ(Fake().calls,
              (std::vector<std::string>{"IC_StopLive", "IC_CloseVideoCaptureDevice", "IC_ReleaseGrabber"}));
    EXPECT_FALSE(camera.Connected());
    EXPECT_TRUE(camera.deviceName.empty());
    EXPECT_EQ(Fake().grabbers, 0);
    // With no camera, callers still get an image to paint: the default picture.
    EXPECT_EQ(&wndCameraImage(), &wndCameraDefaultPicture());
    EXPECT_FALSE(wndCameraDisconnect(camera));
    EXPECT_FALSE(wndCameraShot(camera));

    // The engine's last stop disconnects and closes the library.
    ASSERT_TRUE(wndCameraConnect(u"Cam B"));
    Fake().calls.clear();
    wndCameraStop();
    EXPECT_EQ(Fake().calls, (std::vector<std::string>{"IC_StopLive", "IC_CloseVideoCaptureDevice", "IC_ReleaseGrabber",
                                                      "IC_CloseLibrary"}));
    EXPECT_FALSE(wndCameraLib().Initialised());
    EXPECT_FALSE(wndCameraLib().Tried()) << "the next use binds again";
}

TEST_F(WndCamera, TheImageAndDefaultPictureLetGoOfTheirRows)
{
    auto image = std::make_unique<CYqDib>();
    ASSERT_TRUE(image->Create(4, 4, 24, {}, false));
    wndImageDelete(image);
    EXPECT_EQ(image, nullptr);
    // The pointer is already null here; a second deletion must accept that.
    wndImageDelete(image);
    EXPECT_EQ(image, nullptr);
}

class WndCameraLive : public WindowFixture {
protected:
    // Being a member of the derived class, it ends before the window fixture does, so the camera
    // is stopped while the fixture's platform is still there.
    wndcamfake::FakeCameraScope scope;
};

// The painter's hook gives the live picture with its interval; the timer's hook snaps only once
// more than the interval has passed since the last paint, and stops a timer with nothing to wait for.
TEST_F(WndCameraLive, TheTimerSnapsOnceTheIntervalHasPassedSinceThePaint)
{
    wndInstallCameraHooks(wndHooks());
    auto window = MakeWindow();
    // Starts at a value that is no interval, so the later check proves that the hook filled it in.
    int32_t interval = -1;
    EXPECT_EQ(wndHooks().cameraPicture(interval), nullptr);
    EXPECT_TRUE(wndHooks().cameraTick(*window)) << "no camera: the timer stops";

    // The hooks were installed before this binding and still see the camera, so they look it up at
    // each call.
    ASSERT_TRUE(scope.Bind());
    ASSERT_TRUE(wndCameraConnect(u"Cam A"));
    EXPECT_EQ(wndHooks().cameraPicture(interval), wndCamera().image.get());
    EXPECT_EQ(interval, kCameraIntervalStart);

    struct Case {
        uint32_t since;
        int32_t interval;
        // What the tick hook returns. It is true for an interval of 0 as well, where no snapshot
        // follows.
        bool taken;
        bool snapped;
    };
    // The comparison is strict: at an interval of 1000 the tick still waits after 1000 ms and
    // snaps at 1001. An interval of 0 asks for no refreshing, so the tick returns true without
    // touching the camera.
    const Case cases[] = {
        {999, 1000, false, false}, {1000, 1000, false, false}, {1001, 1000, true, true},
        {50, 40, true, true},      {10, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.since) + " ms after the paint, interval " + std::to_string(c.interval));
        wndCamera().interval = c.interval;
        // The tick compares the platform's clock with the last paint, so both are set: for the
        // third row 6001 - 5000 = 1001, which is more than 1000.
        window->lastPaintTick = 5000;
        platform->tick = 5000 + c.since;
        Fake().calls.clear();
        EXPECT_EQ(wndHooks().cameraTick(*window), c.taken);
        // The log was emptied just before, so any call at all means that a snapshot was tried.
        EXPECT_EQ(!Fake().calls.empty(), c.snapped);
    }
}

TEST(WndCameraPicture, ThePackedPictureIsTakenAndAnythingElseGivesThePattern)
{
    CYqDib source;
    ASSERT_TRUE(source.Create(6, 5, 24, {}, false));
    ASSERT_TRUE(source.SetPixelRgb(1, 2, 10, 20, 30));
    // An empty span asks for the size alone. The parentheses matter: they make a vector of that
    // many bytes, where braces could make a list of one element.
    std::vector<uint8_t> bmp(source.SaveToMemory({}, false));
    ASSERT_EQ(source.SaveToMemory(bmp, false), bmp.size());
    // Eight bytes in front for the two sizes, then room for the worst case of the compression.
    std::vector<uint8_t> packed(8 + yqCompressBound(bmp.size()));
    const int64_t n = yqCompress(bmp, std::span<uint8_t>(packed).subspan(8), 6);
    ASSERT_GT(n, 0);
    // Trimmed to the head and the bytes really written, so that the stored packed size agrees with
    // the length of the block.
    packed.resize(8 + size_t(n));
    // The unpacked size comes first, the packed size second, each of 32 bits.
    const uint32_t sizes[2] = {uint32_t(bmp.size()), uint32_t(n)};
    std::memcpy(packed.data(), sizes, 8);

    CYqDib picture;
    ASSERT_TRUE(wndCameraPictureFrom(picture, packed));
    EXPECT_EQ(picture.Width(), 5u);
    EXPECT_EQ(picture.Height(), 6u);
    uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(picture.GetPixelRgb(1, 2, r, g, b));
    EXPECT_EQ((std::array<uint8_t, 3>{r, g, b}), (std::array<uint8_t, 3>{10, 20, 30}));

    // One byte less than the packed size in the head promises.
    std::vector<uint8_t> cut(packed.begin(), packed.end() - 1);
    std::vector<uint8_t> lying = packed;
    // Flips one bit of the unpacked size, so the stream no longer yields the length it claims.
    lying[0] ^= 0x40;
    std::vector<uint8_t> notBmp = packed;
    notBmp.back() ^= 0xFF;
    const std::pair<const char*, std::span<const uint8_t>> refused[] = {
        {"cut", cut}, {"a lying size", lying}, {"a broken stream", notBmp}, {"none", {}}};
    for (const auto& [what, bytes] : refused) {
        SCOPED_TRACE(what);
        // Each refusal returns false yet leaves a usable picture: whatever the object held before,
        // such as the 5 x 6 image above, gives way to the pattern.
        EXPECT_FALSE(wndCameraPictureFrom(picture, bytes));
        ASSERT_EQ(picture.Width(), 320u);
        ASSERT_EQ(picture.Height(), 240u);
        EXPECT_EQ(picture.Bits(), 24u);
        // 320 pixels of 3 bytes make 960, already a multiple of four, so the rows have no padding.
        EXPECT_EQ(picture.Stride(), 960u);
        EXPECT_EQ(picture.header.biXPelsPerMeter, 5905);
        // The pattern runs on through the whole buffer and does not restart with a row: byte 959,
        // the last of the first row, is 37 * 959 % 256 = 155 and byte 960 is 192. The last index
        // is 960 * 240 - 1 = 230399.
        for (const size_t i : {size_t{0}, size_t{1}, size_t{959}, size_t{960}, size_t{230399}})
            EXPECT_EQ(picture.Pixels()[i], static_cast<uint8_t>(37 * i % 256)) << i;
    }
}
