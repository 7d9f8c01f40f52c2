// The stand-in's functions by name, for a program that links it in instead of loading it.
#include "platform/camera/camera_standin.h"

#include <cstring>

namespace {

template <class F>
void* StandInAddress(F function)
{
    void* out = nullptr;
    static_assert(sizeof(function) == sizeof(out));
    // The bits are copied because static_cast does not convert a function pointer to void*. The
    // assertion above stops the build where the two sizes differ.
    std::memcpy(&out, &function, sizeof out);
    return out;
}

} // namespace

extern "C" void* TisStandInSymbol(const char* name)
{
    struct Entry {
        const char* name;
        void* address;
    };
    // A library function added to the header needs a row here too, or its lookup gives null. The
    // TisStandIn_ test functions are not listed.
    const Entry entries[] = {
        {"IC_InitLibrary", StandInAddress(&IC_InitLibrary)},
        {"IC_CloseLibrary", StandInAddress(&IC_CloseLibrary)},
        {"IC_CreateGrabber", StandInAddress(&IC_CreateGrabber)},
        {"IC_ReleaseGrabber", StandInAddress(&IC_ReleaseGrabber)},
        {"IC_OpenVideoCaptureDevice", StandInAddress(&IC_OpenVideoCaptureDevice)},
        {"IC_CloseVideoCaptureDevice", StandInAddress(&IC_CloseVideoCaptureDevice)},
        {"IC_OpenDevByUniqueName", StandInAddress(&IC_OpenDevByUniqueName)},
        {"IC_GetDeviceCount", StandInAddress(&IC_GetDeviceCount)},
        {"IC_GetDevice", StandInAddress(&IC_GetDevice)},
        {"IC_GetDeviceName", StandInAddress(&IC_GetDeviceName)},
        {"IC_GetUniqueNamefromList", StandInAddress(&IC_GetUniqueNamefromList)},
        {"IC_GetUniqueName", StandInAddress(&IC_GetUniqueName)},
        {"IC_ShowDeviceSelectionDialog", StandInAddress(&IC_ShowDeviceSelectionDialog)},
        {"IC_ShowPropertyDialog", StandInAddress(&IC_ShowPropertyDialog)},
        {"IC_StartLive", StandInAddress(&IC_StartLive)},
        {"IC_StopLive", StandInAddress(&IC_StopLive)},
        {"IC_SnapImage", StandInAddress(&IC_SnapImage)},
        {"IC_SaveImage", StandInAddress(&IC_SaveImage)},
        {"IC_GetImageDescription", StandInAddress(&IC_GetImageDescription)},
        {"IC_SetFormat", StandInAddress(&IC_SetFormat)},
        {"IC_GetImagePtr", StandInAddress(&IC_GetImagePtr)},
    };
    // Names must match exactly, including case. The null check comes before strcmp, which must not
    // be given a null pointer.
    for (const Entry& entry : entries)
        if (name && std::strcmp(entry.name, name) == 0)
            return entry.address;
    return nullptr;
}
