// The stand-in camera library: synthetic devices, grabbers that open them, a live state and
// snapshots that render the device's pattern into the grabber's frame, bottom row first.
#include "platform/camera/camera_standin.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Imitates a camera library in memory: synthetic devices are listed, grabbers open them, and a
// snapshot draws a computed pattern into the grabber's own frame. All functions share one state,
// which holds the initialised flag, the devices, the grabbers and the snapshot count. A frame
// needs a fixed order of calls: initialise, add a device, create a grabber, open the device, start
// live, snap, then fetch the image pointer. A step taken too early reports 0 or null. Grabbers
// refer to devices by index, so clearing the device list also detaches every grabber.
struct StandInDevice {
    std::string name;
    std::string unique;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
};

struct StandInGrabber {
    // Index into the shared device list, or -1 while no device is open.
    int32_t device = -1;
    bool live = false;
    // True once a snapshot has filled the frame. It is separate from live, so the picture stays
    // readable after live mode stops.
    bool framed = false;
    std::vector<uint8_t> frame;
};

struct StandInState {
    bool initialised = false;
    std::vector<StandInDevice> devices;
    std::set<StandInGrabber*> grabbers;
    int32_t snaps = 0;
};

StandInState& State()
{
    static StandInState state;
    return state;
}

// A grabber this library made, or null.
StandInGrabber* Grabber(void* handle)
{
    // The pointer is only compared with the registered ones and not dereferenced before it is
    // found, so a foreign or already released handle gives null.
    auto* grabber = static_cast<StandInGrabber*>(handle);
    return State().grabbers.contains(grabber) ? grabber : nullptr;
}

// The device a grabber has open, or null. The pointer leads into the device vector, so it must not
// be kept across a call that adds or removes devices.
const StandInDevice* Opened(void* handle)
{
    const StandInGrabber* grabber = Grabber(handle);
    if (!grabber || grabber->device < 0 || static_cast<size_t>(grabber->device) >= State().devices.size())
        return nullptr;
    return &State().devices[static_cast<size_t>(grabber->device)];
}

// Frames larger than this are not rendered (a description may lie about its size).
constexpr uint64_t kStandInFrameMax = uint64_t{64} << 20;

// Bytes in a row, rounded up to a multiple of 4. For 5 pixels of 24 bits: 120 + 31 = 151, 151 / 32
// = 4, times 4 gives 16 bytes for 15 bytes of pixels.
uint64_t StandInStride(const StandInDevice& device)
{
    return (uint64_t(device.width) * uint64_t(device.bits) + 31) / 32 * 4;
}

bool Render(StandInGrabber& grabber, const StandInDevice& device)
{
    if (device.width <= 0 || device.height <= 0 || (device.bits != 8 && device.bits != 24 && device.bits != 32))
        return false;
    const uint64_t stride = StandInStride(device);
    // Both factors are 64 bits wide. Even the largest 32-bit width and height at 32 bits per pixel
    // stay below 2^64, so the product cannot wrap past this limit.
    if (stride * uint64_t(device.height) > kStandInFrameMax)
        return false;
    // Zero filling also sets the padding bytes, which the loops below do not write.
    grabber.frame.assign(static_cast<size_t>(stride * uint64_t(device.height)), 0);
    const int32_t bytes = device.bits / 8;
    for (int32_t y = 0; y < device.height; ++y) {
        // The bottom row comes first.
        uint8_t* row = grabber.frame.data() + static_cast<size_t>(stride) * size_t(device.height - 1 - y);
        for (int32_t x = 0; x < device.width; ++x)
            for (int32_t c = 0; c < bytes; ++c)
                row[size_t(x) * size_t(bytes) + size_t(c)] =
                    TisStandIn_PatternByte(device.width, device.height, device.bits, x, y, c);
    }
    grabber.framed = true;
    return true;
}

// Opens the first device whose name, or unique name, matches exactly. When none matches, the
// grabber keeps the device it had; when one does, its live mode and earlier frame no longer count.
int32_t OpenDevice(void* handle, const char* name, bool unique)
{
    StandInGrabber* grabber = Grabber(handle);
    if (!State().initialised || !grabber || !name)
        return 0;
    const auto& devices = State().devices;
    for (size_t i = 0; i < devices.size(); ++i)
        if ((unique ? devices[i].unique : devices[i].name) == name) {
            grabber->device = static_cast<int32_t>(i);
            grabber->live = false;
            grabber->framed = false;
            return 1;
        }
    return 0;
}

} // namespace

extern "C" {

int32_t IC_InitLibrary(const char*)
{
    State().initialised = true;
    return 1;
}

// Has the same signature as IC_InitLibrary so that it can take its place. It clears the flag, so
// an earlier successful initialisation is undone too.
int32_t TisStandIn_InitFails(const char*)
{
    State().initialised = false;
    return 0;
}

void IC_CloseLibrary()
{
    State().initialised = false;
}

void* IC_CreateGrabber()
{
    // Only creation, opening and the device list check the flag. Grabbers that already exist can
    // still be used and released after the library is closed.
    if (!State().initialised)
        return nullptr;
    auto grabber = std::make_unique<StandInGrabber>();
    // Registration is what makes the handle valid for the other functions. From here the caller
    // owns the grabber until IC_ReleaseGrabber.
    State().grabbers.insert(grabber.get());
    return grabber.release();
}

void IC_ReleaseGrabber(void** handle)
{
    if (!handle)
        return;
    // An unknown handle is not deleted, but the caller's variable is set to null in either case.
    if (StandInGrabber* grabber = Grabber(*handle)) {
        State().grabbers.erase(grabber);
        delete grabber;
    }
    *handle = nullptr;
}

int32_t IC_OpenVideoCaptureDevice(void* grabber, const char* deviceName)
{
    return OpenDevice(grabber, deviceName, false);
}

void IC_CloseVideoCaptureDevice(void* handle)
{
    if (StandInGrabber* grabber = Grabber(handle)) {
        grabber->device = -1;
        grabber->live = false;
        grabber->framed = false;
    }
}

int32_t IC_OpenDevByUniqueName(void* grabber, const char* uniqueName)
{
    return OpenDevice(grabber, uniqueName, true);
}

int32_t IC_GetDeviceCount()
{
    return State().initialised ? static_cast<int32_t>(State().devices.size()) : 0;
}

const char* IC_GetDevice(int32_t index)
{
    const auto& devices = State().devices;
    if (!State().initialised || index < 0 || static_cast<size_t>(index) >= devices.size())
        return nullptr;
    // The text belongs to the device list and is valid only until devices are added or cleared.
    return devices[static_cast<size_t>(index)].name.c_str();
}

const char* IC_GetDeviceName(void* grabber)
{
    const StandInDevice* device = Opened(grabber);
    return device ? device->name.c_str() : nullptr;
}

const char* IC_GetUniqueNamefromList(int32_t index)
{
    const auto& devices = State().devices;
    if (!State().initialised || index < 0 || static_cast<size_t>(index) >= devices.size())
        return nullptr;
    return devices[static_cast<size_t>(index)].unique.c_str();
}

int32_t IC_GetUniqueName(void* grabber, char* buffer, int32_t bufferSize)
{
    const StandInDevice* device = Opened(grabber);
    // The size must leave room for the terminating zero: a unique name of 7 characters needs a
    // buffer of at least 8. A text that does not fit is refused, not cut.
    if (!device || !buffer || bufferSize <= 0 || device->unique.size() >= static_cast<size_t>(bufferSize))
        return 0;
    std::memcpy(buffer, device->unique.c_str(), device->unique.size() + 1);
    return 1;
}

// The stand-in shows no dialog: the user always picks the first device.
void* IC_ShowDeviceSelectionDialog(void* grabber)
{
    // With no devices the grabber is handed back unchanged, so the returned pointer does not tell
    // whether a device was opened.
    if (!State().devices.empty())
        OpenDevice(grabber, State().devices.front().name.c_str(), false);
    return grabber;
}

void IC_ShowPropertyDialog(void*) {}

int32_t IC_StartLive(void* handle, int32_t)
{
    StandInGrabber* grabber = Grabber(handle);
    if (!grabber || !Opened(handle))
        return 0;
    grabber->live = true;
    return 1;
}

void IC_StopLive(void* handle)
{
    if (StandInGrabber* grabber = Grabber(handle))
        grabber->live = false;
}

int32_t IC_SnapImage(void* handle, int32_t)
{
    StandInGrabber* grabber = Grabber(handle);
    const StandInDevice* device = Opened(handle);
    // Rendering comes last, after the grabber is known to have an open device and to be live. A
    // refused snapshot leaves the count and any earlier frame as they were.
    if (!grabber || !device || !grabber->live || !Render(*grabber, *device))
        return 0;
    ++State().snaps;
    return 1;
}

int32_t IC_SaveImage(void*, const char*, int32_t, int32_t)
{
    return 0;
}

int32_t IC_GetImageDescription(void* grabber, int32_t* width, int32_t* height, int32_t* bitsPerPixel,
                               int32_t* colourFormat)
{
    const StandInDevice* device = Opened(grabber);
    if (!device || !width || !height || !bitsPerPixel)
        return 0;
    *width = device->width;
    *height = device->height;
    *bitsPerPixel = device->bits;
    // The colour format is optional. Depths other than 8 and 24 report 2, even those that cannot
    // be rendered.
    if (colourFormat)
        *colourFormat = device->bits == 8 ? 0 : device->bits == 24 ? 1 : 2;
    return 1;
}

int32_t IC_SetFormat(void* grabber, int32_t)
{
    // The requested format is ignored; the device's own depth continues to decide the layout.
    return Opened(grabber) ? 1 : 0;
}

uint8_t* IC_GetImagePtr(void* handle)
{
    StandInGrabber* grabber = Grabber(handle);
    // The memory belongs to the grabber. A later snapshot overwrites it and may move it, and
    // releasing the grabber frees it.
    return grabber && grabber->framed ? grabber->frame.data() : nullptr;
}

int32_t TisStandIn_AddDevice(const char* name, int32_t width, int32_t height, int32_t bitsPerPixel)
{
    if (!name || *name == '\0')
        return 0;
    auto& devices = State().devices;
    // The position number keeps devices of equal name apart: adding "Cam" twice gives "Cam 1" and
    // "Cam 2". Devices are removed only all together, so a number does not repeat within one list.
    const std::string unique = std::string(name) + " " + std::to_string(devices.size() + 1);
    devices.push_back({name, unique, width, height, bitsPerPixel});
    return 1;
}

void TisStandIn_Reset()
{
    State().devices.clear();
    // Without this, an old index could point at an unrelated device added later.
    for (StandInGrabber* grabber : State().grabbers)
        grabber->device = -1;
}

int32_t TisStandIn_Grabbers()
{
    return static_cast<int32_t>(State().grabbers.size());
}

int32_t TisStandIn_Snaps()
{
    return State().snaps;
}

uint8_t TisStandIn_PatternByte(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t x, int32_t y,
                               int32_t channel)
{
    // Bit 1 stands for the lower half and bit 0 for the right half. In a 4 by 4 image, pixel (3,
    // 0) gives 0 + 1 = 1, which is green, or 32 + 64 = 96 in grey. With odd sizes the middle row
    // and column belong to the lower and right quarters.
    const int32_t quarter = (y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0);
    if (bitsPerPixel == 8)
        return static_cast<uint8_t>(32 + 64 * quarter);
    // Blue, green, red of red, green, blue and white; alpha full.
    static constexpr std::array<std::array<uint8_t, 4>, 4> kColours{{
        {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}}};
    return channel >= 0 && channel < 4 ? kColours[size_t(quarter)][size_t(channel)] : 0;
}

} // extern "C"
