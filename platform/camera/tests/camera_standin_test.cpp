// The stand-in camera library: no devices until a test adds them, grabbers that open devices by
// name, unique name and the selection dialog, and frames of the described layout carrying the
// pattern, bottom row first.
#include "platform/camera/camera_standin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class CameraStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        TisStandIn_Reset();
        ASSERT_EQ(IC_InitLibrary(nullptr), 1);
    }
    void TearDown() override
    {
        // IC_ReleaseGrabber sets the field to null, so a test that has already released its
        // grabber is not released twice here.
        if (grabber)
            IC_ReleaseGrabber(&grabber);
        TisStandIn_Reset();
        IC_CloseLibrary();
    }
    void* grabber = nullptr;
};

} // namespace

// Without an open device every later step must report failure, and the dialog must still return
// the same grabber.
TEST_F(CameraStandIn, ItReportsNoDevicesUntilOneIsAdded)
{
    EXPECT_EQ(IC_GetDeviceCount(), 0);
    EXPECT_EQ(IC_GetDevice(0), nullptr);
    grabber = IC_CreateGrabber();
    ASSERT_NE(grabber, nullptr);
    EXPECT_EQ(IC_OpenVideoCaptureDevice(grabber, ""), 0);
    EXPECT_EQ(IC_GetDeviceName(grabber), nullptr);
    EXPECT_EQ(IC_ShowDeviceSelectionDialog(grabber), grabber);
    EXPECT_EQ(IC_GetDeviceName(grabber), nullptr);
    EXPECT_EQ(IC_StartLive(grabber, 0), 0);
    EXPECT_EQ(IC_SnapImage(grabber, -1), 0);
    EXPECT_EQ(IC_GetImagePtr(grabber), nullptr);

    // The refused empty name must not use up a number: "Cam A" still becomes "Cam A 1" below.
    EXPECT_EQ(TisStandIn_AddDevice("", 4, 4, 24), 0);
    ASSERT_EQ(TisStandIn_AddDevice("Cam A", 4, 4, 24), 1);
    ASSERT_EQ(TisStandIn_AddDevice("Cam B", 6, 2, 8), 1);
    EXPECT_EQ(IC_GetDeviceCount(), 2);
    EXPECT_STREQ(IC_GetDevice(1), "Cam B");
    EXPECT_STREQ(IC_GetUniqueNamefromList(0), "Cam A 1");
}

TEST_F(CameraStandIn, GrabbersOpenDevicesAndAreCountedUntilReleased)
{
    ASSERT_EQ(TisStandIn_AddDevice("Cam A", 4, 4, 24), 1);
    ASSERT_EQ(TisStandIn_AddDevice("Cam B", 6, 2, 8), 1);
    // The count is compared with its starting value, because Reset removes devices but not
    // grabbers.
    const int32_t before = TisStandIn_Grabbers();
    grabber = IC_CreateGrabber();
    EXPECT_EQ(TisStandIn_Grabbers(), before + 1);
    struct Case {
        const char* what;
        int32_t (*open)(void*, const char*);
        const char* name;
        const char* opened;
    };
    const Case cases[] = {
        {"by name", IC_OpenVideoCaptureDevice, "Cam B", "Cam B"},
        {"by unique name", IC_OpenDevByUniqueName, "Cam A 1", "Cam A"},
        {"an unknown name", IC_OpenVideoCaptureDevice, "Cam C", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed open keeps the device opened before. Without this close, the unknown name would
        // still report "Cam A" from the previous case.
        IC_CloseVideoCaptureDevice(grabber);
        EXPECT_EQ(c.open(grabber, c.name), c.opened ? 1 : 0);
        if (c.opened)
            EXPECT_STREQ(IC_GetDeviceName(grabber), c.opened);
        else
            EXPECT_EQ(IC_GetDeviceName(grabber), nullptr);
    }
    IC_CloseVideoCaptureDevice(grabber);
    EXPECT_EQ(IC_ShowDeviceSelectionDialog(grabber), grabber);
    EXPECT_STREQ(IC_GetDeviceName(grabber), "Cam A") << "the dialog picks the first device";
    char unique[16] = {};
    // "Cam A 1" needs 8 bytes with its terminating zero, so 4 are refused and 16 are enough.
    EXPECT_EQ(IC_GetUniqueName(grabber, unique, 4), 0) << "too small";
    EXPECT_EQ(IC_GetUniqueName(grabber, unique, sizeof unique), 1);
    EXPECT_STREQ(unique, "Cam A 1");
    IC_ReleaseGrabber(&grabber);
    EXPECT_EQ(grabber, nullptr);
    EXPECT_EQ(TisStandIn_Grabbers(), before);
    // A handle it never made is no grabber.
    int other = 0;
    EXPECT_EQ(IC_OpenVideoCaptureDevice(&other, "Cam A"), 0);
}

// Every row of a snapped frame is padded to 4 bytes and the picture's top row comes last.
TEST_F(CameraStandIn, FramesCarryThePatternInTheDescribedLayout)
{
    struct Case {
        int32_t width;
        int32_t height;
        int32_t bits;
        size_t stride;
    };
    // The strides are written out rather than computed, to check the padding independently: 5 * 3
    // = 15 bytes become 16, 6 * 1 = 6 become 8, and 3 * 4 = 12 need no padding.
    const Case cases[] = {{5, 4, 24, 16}, {6, 2, 8, 8}, {3, 3, 32, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits");
        // All cases use the name "Cam", and opening takes the first match, so the previous case's
        // device has to go first.
        TisStandIn_Reset();
        ASSERT_EQ(TisStandIn_AddDevice("Cam", c.width, c.height, c.bits), 1);
        if (grabber)
            IC_ReleaseGrabber(&grabber);
        grabber = IC_CreateGrabber();
        ASSERT_EQ(IC_OpenVideoCaptureDevice(grabber, "Cam"), 1);
        // The device is open but live mode has not started, which alone must make the snapshot
        // fail.
        EXPECT_EQ(IC_SnapImage(grabber, -1), 0) << "not live";
        ASSERT_EQ(IC_StartLive(grabber, 0), 1);
        int32_t w = 0;
        int32_t h = 0;
        int32_t bits = 0;
        ASSERT_EQ(IC_GetImageDescription(grabber, &w, &h, &bits, nullptr), 1);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(bits, c.bits);
        // The snapshot counter is not cleared by Reset, so only its increase is checked.
        const int32_t snaps = TisStandIn_Snaps();
        ASSERT_EQ(IC_SnapImage(grabber, -1), 1);
        EXPECT_EQ(TisStandIn_Snaps(), snaps + 1);
        const uint8_t* frame = IC_GetImagePtr(grabber);
        ASSERT_NE(frame, nullptr);
        const int32_t bytes = c.bits / 8;
        // y counts from the top while the frame starts with the bottom row. In the 5 by 4 case the
        // top row begins at byte 16 * 3 = 48.
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x)
                for (int32_t ch = 0; ch < bytes; ++ch)
                    ASSERT_EQ(frame[c.stride * size_t(c.height - 1 - y) + size_t(x * bytes + ch)],
                              TisStandIn_PatternByte(c.width, c.height, c.bits, x, y, ch))
                        << x << "," << y << "," << ch;
    }
    // The quarters: top left red, bottom right white.
    EXPECT_EQ(TisStandIn_PatternByte(4, 4, 24, 0, 0, 2), 255);
    // Channel 0 is blue: absent in the red quarter and full in the white one, which also confirms
    // the order blue, green, red.
    EXPECT_EQ(TisStandIn_PatternByte(4, 4, 24, 0, 0, 0), 0);
    EXPECT_EQ(TisStandIn_PatternByte(4, 4, 24, 3, 3, 0), 255);
}

// A depth of 12 bits can be described but not rendered. Opening and starting live succeed, so
// callers meet the failure only at the snapshot.
TEST_F(CameraStandIn, ADescriptionNoFrameFitsIsReportedButNeverRendered)
{
    ASSERT_EQ(TisStandIn_AddDevice("Odd", 4, 4, 12), 1);
    grabber = IC_CreateGrabber();
    ASSERT_EQ(IC_OpenVideoCaptureDevice(grabber, "Odd"), 1);
    ASSERT_EQ(IC_StartLive(grabber, 0), 1);
    int32_t w = 0;
    int32_t h = 0;
    int32_t bits = 0;
    ASSERT_EQ(IC_GetImageDescription(grabber, &w, &h, &bits, nullptr), 1);
    EXPECT_EQ(bits, 12);
    EXPECT_EQ(IC_SnapImage(grabber, -1), 0);
    EXPECT_EQ(IC_GetImagePtr(grabber), nullptr);
}

// Devices can be added without initialisation, so the count of 0 comes from the cleared flag and
// not from an empty list.
TEST_F(CameraStandIn, TheFailingVariantsInitialisationFailsAndLeavesItClosed)
{
    EXPECT_EQ(TisStandIn_InitFails(nullptr), 0);
    ASSERT_EQ(TisStandIn_AddDevice("Cam", 4, 4, 24), 1);
    EXPECT_EQ(IC_GetDeviceCount(), 0);
    EXPECT_EQ(IC_CreateGrabber(), nullptr);
}

TEST_F(CameraStandIn, EveryFunctionIsFoundByItsName)
{
    // Looks up a sample of the names, including the first and last rows of the table.
    for (const char* name : {"IC_InitLibrary", "IC_GetImagePtr", "IC_ShowDeviceSelectionDialog", "IC_SaveImage"})
        EXPECT_NE(TisStandInSymbol(name), nullptr) << name;
    EXPECT_EQ(TisStandInSymbol("IC_Nothing"), nullptr);
    EXPECT_EQ(TisStandInSymbol(nullptr), nullptr);
}
