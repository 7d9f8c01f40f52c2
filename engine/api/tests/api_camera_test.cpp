// The camera-frame and points-array exports: each adds its entity to a block, reported once, and
// refuses what it cannot make; the camera's exports and global properties over a fake library.
#include "api_block_support.h"

#include "engine/annotations/ann_camera.h"
#include "engine/api/api_startup.h"
#include "engine/base/yqdib.h"
#include "engine/window/tests/wnd_camera_fake.h"
#include "engine/window/wnd_ltrange.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_painters.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using wndcamfake::Fake;

// Calls the exports as a client would, with handles and property numbers, and checks the results
// against the entities and the camera state behind them. The block tests compare the count of
// added entities before and after each group of calls, so a refused call must leave it alone. The
// camera tests read global properties through handle 0, first with no library and then with the
// fake one, which has to be bound before a camera can connect. The last test adds the start and
// stop count of the interface, whose final stop also ends the camera.
TEST_F(ApiBlockTest, CameraFramesAreAddedWithPositiveSizes)
{
    const size_t before = Added();
    // Width and height are refused separately: here the width is 0, in the next call the height is
    // -1.
    EXPECT_EQ(zvBlockAddCamview(hModel, 0, 0, 0, 70), 0u);
    EXPECT_EQ(zvBlockAddCamview(hModel, 0, 0, 100, -1), 0u);
    EXPECT_EQ(zvBlockAddCamview(0, 0, 0, 100, 70), 0u);
    // The block handle of 0 in the call just before leaves error code 1.
    EXPECT_EQ(zvGetErrorCode(), 1);
    EXPECT_EQ(Added(), before);
    const ZVHANDLE h = zvBlockAddCamview(hModel, 5, 6, 100, 70);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(Added(), before + 1);
    auto* camera = annAsCamera(Ent(h));
    ASSERT_NE(camera, nullptr);
    // The point given is the lower left corner, so the right edge is 5 + 100 = 105 and the top 6 +
    // 70 = 76.
    EXPECT_DOUBLE_EQ(camera->Frame().right, 105.0);
    EXPECT_DOUBLE_EQ(camera->Frame().top, 76.0);
    EXPECT_EQ(camera->TypeCode(), CAD_ENT_CAMERA);
    EXPECT_EQ(zvPropPutFloat(h, CAD_PROP_CAMERA_W, 50.0), 1);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(h, CAD_PROP_CAMERA_W), 50.0);
    // Changing the width must leave the height as it was.
    EXPECT_DOUBLE_EQ(zvPropGetFloat(h, CAD_PROP_CAMERA_H), 70.0);
}

TEST_F(ApiBlockTest, PointsArraysAreAddedOnlyWithPoints)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "zv-api-ptarray.txt";
    // The unnamed stream is destroyed at the end of this statement, which writes and closes the
    // file before the export opens it. Three lines make three points.
    std::ofstream(file) << "1 2 3\n4 6 8\n7 9 10\n";
    const std::u16string name = file.u16string();
    const std::u16string missing = (file.parent_path() / "zv-api-ptarray-none.txt").u16string();
    const size_t before = Added();
    // A file that cannot be found and a null name both give handle 0 and add no entity, so no
    // empty array stays in the block.
    EXPECT_EQ(zvBlockAddPtArray(hModel, reinterpret_cast<const ZVCHAR*>(missing.c_str()), nullptr), 0u);
    EXPECT_EQ(zvBlockAddPtArray(hModel, nullptr, nullptr), 0u);
    EXPECT_EQ(Added(), before);
    const ZVHANDLE h = zvBlockAddPtArray(hModel, reinterpret_cast<const ZVCHAR*>(name.c_str()), nullptr);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(Added(), before + 1);
    EXPECT_EQ(zvPropGetInt(h, CAD_PROP_PTARR_NUM), 3);
    EXPECT_EQ(Ent(h)->TypeCode(), CAD_ENT_PTARRAY);
    // An owner that is no window gets no progress box: the same results.
    int owner = 0;
    EXPECT_EQ(zvBlockAddPtArray(hModel, reinterpret_cast<const ZVCHAR*>(missing.c_str()), &owner), 0u);
    EXPECT_EQ(Added(), before + 1);
    const ZVHANDLE second = zvBlockAddPtArray(hModel, reinterpret_cast<const ZVCHAR*>(name.c_str()), &owner);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(zvPropGetInt(second, CAD_PROP_PTARR_NUM), 3);
    // Loading the same file again makes a second entity of its own, so the count is two above the
    // start.
    EXPECT_EQ(Added(), before + 2);
    std::filesystem::remove(file);
}

namespace {

// The camera's global properties and exports over the fake camera library.
class ApiCamera : public ::testing::Test {
protected:
    // Made anew for each test. The fake library answers only after a test calls Bind; until then
    // the camera acts as if no library were there.
    wndcamfake::FakeCameraScope scope;
};

std::u16string ApiCameraText(int32_t id)
{
    // Copies the text at once, so the result does not depend on what later calls do with the
    // returned pointer. The property must yield a real string, since a null pointer cannot be
    // copied this way.
    return reinterpret_cast<const char16_t*>(zvPropGetStr(0, id));
}

} // namespace

TEST_F(ApiCamera, WithoutALibraryTheCameraReadsMinusOneAndTheDefaultPicture)
{
    // The native engine folder holds no camera library: the binding fails silently.
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_COUNT), -1);
    // A failed binding must not put a question to the user.
    EXPECT_TRUE(scope.answers.Questions().empty());
    EXPECT_EQ(zvPropGetBool(0, CAD_PROP_G_CAMERA_ON), 0);
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_WIDTH), 320);
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_HEIGHT), 240);
    // Three bytes per pixel: 320 * 3 = 960.
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_BPROW), 960);
    // The property hands out the address of the first pixel as a 64-bit integer, so it is compared
    // with the address inside the default picture.
    EXPECT_EQ(zvPropGetInt64(0, CAD_PROP_G_CAMERA_BITS),
              static_cast<int64_t>(reinterpret_cast<uintptr_t>(wndCameraDefaultPicture().Pixels().data())));
    EXPECT_EQ(ApiCameraText(CAD_PROP_G_CAMERA_NAME), u"");
    EXPECT_EQ(zvCameraConnect(nullptr), 0);
    EXPECT_EQ(zvCameraShot(), 0);
    EXPECT_EQ(zvCameraDisconnect(), 0);
    EXPECT_EQ(zvPropPutInt(0, CAD_PROP_G_CAMERA_COUNT, 3), 0) << "read only";
}

TEST_F(ApiCamera, TheIntervalRefusesOneTo39AndAcceptsZero)
{
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_TIME), 1000);
    struct Case {
        int32_t value;
        bool taken;
    };
    // 39 and 40 lie on either side of the limit. Zero is taken although it is below 40, while -40
    // is not.
    const Case cases[] = {{25, false}, {1, false}, {39, false}, {-40, false}, {40, true}, {0, true}, {5000, true}};
    // Holds the last accepted value, which a refused one must not disturb: 1000 through the first
    // four cases, then 40, 0 and 5000.
    int32_t expected = 1000;
    for (const Case& c : cases) {
        EXPECT_EQ(zvPropPutInt(0, CAD_PROP_G_CAMERA_TIME, c.value), c.taken ? 1 : 0) << c.value;
        if (c.taken)
            expected = c.value;
        EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_TIME), expected) << c.value;
    }
    EXPECT_EQ(zvPropPutFloat(0, CAD_PROP_G_CAMERA_TIME, 100.0), 0) << "an integer only";
}

TEST_F(ApiCamera, TheExportsAndPropertiesFollowTheConnectedCamera)
{
    ASSERT_TRUE(scope.Bind());
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_COUNT), 2);
    struct Case {
        int32_t index;
        std::u16string name;
    };
    // The index is stored without a range check: 2, one past the last camera, and -1 are both
    // taken and simply give an empty name. The -1 must stay last, as the name check after
    // connecting relies on it.
    const Case names[] = {{0, u"Cam A"}, {1, u"Cam B"}, {2, u""}, {-1, u""}};
    for (const Case& c : names) {
        ASSERT_EQ(zvPropPutInt(0, CAD_PROP_G_CAMERA_I, c.index), 1);
        EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_I), c.index);
        EXPECT_EQ(ApiCameraText(CAD_PROP_G_CAMERA_NAME), c.name) << c.index;
    }
    const std::u16string name = u"Cam B";
    ASSERT_EQ(zvCameraConnect(reinterpret_cast<const ZVCHAR*>(name.c_str())), 1);
    EXPECT_EQ(zvPropGetBool(0, CAD_PROP_G_CAMERA_ON), 1);
    // The index is still -1 from the loop above. With no camera connected that gave an empty name;
    // now it gives the name of the connected one.
    EXPECT_EQ(ApiCameraText(CAD_PROP_G_CAMERA_NAME), u"Cam B") << "a negative index: the connected device";
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_WIDTH), 4);
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_HEIGHT), 3);
    // The fake's picture is 4 pixels wide, so a row is 4 * 3 = 12 bytes.
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_BPROW), 12);
    const int64_t bits = zvPropGetInt64(0, CAD_PROP_G_CAMERA_BITS);
    ASSERT_EQ(bits, static_cast<int64_t>(reinterpret_cast<uintptr_t>(wndCamera().image->Pixels().data())));
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(bits))[0], 3) << "the frame's last row first";
    EXPECT_EQ(zvCameraConnect(nullptr), 0) << "connected already";
    EXPECT_EQ(zvCameraShot(), 1);
    // Makes the fake deliver no picture. The shot fails but the camera stays connected, which is
    // why the first disconnect below still returns 1 and only the second 0.
    Fake().noFrame = true;
    EXPECT_EQ(zvCameraShot(), 0);
    EXPECT_EQ(zvCameraDisconnect(), 1);
    EXPECT_EQ(zvCameraDisconnect(), 0);
    EXPECT_EQ(zvPropGetBool(0, CAD_PROP_G_CAMERA_ON), 0);
    // Once disconnected, the size comes from the default picture again.
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_CAMERA_WIDTH), 320);
}

// The stop that brings the count to 0 disconnects the camera and closes its library.
TEST_F(ApiCamera, TheLastStopDisconnectsAndUnbinds)
{
    const std::filesystem::path engine = std::filesystem::path(::testing::TempDir()) / "api_camera_stop";
    // Clears what an earlier run may have left, so the test starts with an empty engine folder.
    std::filesystem::remove_all(engine);
    std::filesystem::create_directories(engine);
    const std::string folder = engine.string();
    apiAttach(nullptr, std::u16string(folder.begin(), folder.end()), u"1.2.3.4");
    ASSERT_EQ(apiInitialize(), 1);
    // Only the first start returns 1; the second just raises the count to 2, so two stops are
    // needed.
    ASSERT_EQ(apiInitialize(), 0);
    ASSERT_TRUE(scope.Bind());
    ASSERT_EQ(zvCameraConnect(nullptr), 1);
    // Brings the count from 2 to 1, which returns 0 and must leave the camera connected.
    EXPECT_EQ(apiUninitialize(false), 0);
    EXPECT_EQ(zvPropGetBool(0, CAD_PROP_G_CAMERA_ON), 1);
    // Forgets the calls made by binding and connecting, so the list below holds those of the last
    // stop alone.
    Fake().calls.clear();
    EXPECT_EQ(apiUninitialize(false), 1);
    // The order matters: the live picture stops before its device is closed, the grabber is
    // released next, and the library goes last because the other calls need it.
    EXPECT_EQ(Fake().calls, (std::vector<std::string>{"IC_StopLive", "IC_CloseVideoCaptureDevice", "IC_ReleaseGrabber",
                                                      "IC_CloseLibrary"}));
    EXPECT_EQ(zvPropGetBool(0, CAD_PROP_G_CAMERA_ON), 0);
    EXPECT_FALSE(wndCameraLib().Initialised());
    apiDetach();
    // The window state is shared by the whole process, so its default range is set back for the
    // tests that run afterwards.
    wndState().ltRangeDefault = WndLtRange{};
    std::filesystem::remove_all(engine);
}
