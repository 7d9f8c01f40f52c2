// A fake camera library for the camera's tests: a table of functions found by name (all but one,
// when asked), each recording its call, with devices, an image description and a frame of the
// test's choosing; and a scope that binds it and puts the camera and its binding back afterwards.
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/window/wnd_camera.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace wndcamfake {

struct FakeLibrary {
    std::vector<std::string> asked; // names looked up, in order
    std::vector<std::string> calls; // functions called, with their telling arguments
    int32_t initResult = 1;
    std::vector<std::string> devices;
    // The device the selection dialog opens; -1: none.
    int32_t dialogPick = 1;
    bool createFails = false;
    int32_t width = 4;
    int32_t height = 3;
    int32_t bits = 24;
    int32_t describeResult = 1;
    std::string opened;
    int grabberToken = 0;
    int32_t grabbers = 0; // made and not released
    bool noFrame = false;
    std::vector<uint8_t> frame;
};

inline FakeLibrary& Fake()
{
    static FakeLibrary fake;
    return fake;
}

inline void Call(std::string what)
{
    Fake().calls.push_back(std::move(what));
}

inline int32_t InitLibrary(const char* key)
{
    Call(key ? "IC_InitLibrary(key)" : "IC_InitLibrary");
    return Fake().initResult;
}
inline void CloseLibrary()
{
    Call("IC_CloseLibrary");
}
inline ZvGrabber CreateGrabber()
{
    Call("IC_CreateGrabber");
    if (Fake().createFails)
        return nullptr;
    ++Fake().grabbers;
    return &Fake().grabberToken;
}
inline void ReleaseGrabber(ZvGrabber* grabber)
{
    Call("IC_ReleaseGrabber");
    if (grabber && *grabber == &Fake().grabberToken)
        --Fake().grabbers;
    if (grabber)
        *grabber = nullptr;
}
inline int32_t OpenDevice(ZvGrabber, const char* name)
{
    Call("IC_OpenVideoCaptureDevice(" + std::string(name) + ")");
    for (const std::string& device : Fake().devices)
        if (device == name) {
            Fake().opened = device;
            return 1;
        }
    return 0;
}
inline void CloseDevice(ZvGrabber)
{
    Call("IC_CloseVideoCaptureDevice");
    Fake().opened.clear();
}
inline int32_t OpenUnique(ZvGrabber, const char*)
{
    Call("IC_OpenDevByUniqueName");
    return 0;
}
inline int32_t DeviceCount()
{
    Call("IC_GetDeviceCount");
    return static_cast<int32_t>(Fake().devices.size());
}
inline const char* Device(int32_t index)
{
    Call("IC_GetDevice(" + std::to_string(index) + ")");
    const auto& devices = Fake().devices;
    return index >= 0 && static_cast<size_t>(index) < devices.size() ? devices[size_t(index)].c_str() : nullptr;
}
inline const char* DeviceName(ZvGrabber)
{
    Call("IC_GetDeviceName");
    return Fake().opened.c_str();
}
inline const char* UniqueFromList(int32_t)
{
    return nullptr;
}
inline int32_t UniqueName(ZvGrabber, char*, int32_t)
{
    return 0;
}
inline ZvGrabber SelectionDialog(ZvGrabber)
{
    Call("IC_ShowDeviceSelectionDialog");
    const int32_t pick = Fake().dialogPick;
    if (pick >= 0 && static_cast<size_t>(pick) < Fake().devices.size())
        Fake().opened = Fake().devices[size_t(pick)];
    // What the dialog hands back is not used.
    return nullptr;
}
inline void PropertyDialog(ZvGrabber) {}
inline int32_t StartLive(ZvGrabber, int32_t show)
{
    Call("IC_StartLive(" + std::to_string(show) + ")");
    return 1;
}
inline void StopLive(ZvGrabber)
{
    Call("IC_StopLive");
}
inline int32_t SnapImage(ZvGrabber, int32_t timeout)
{
    Call("IC_SnapImage(" + std::to_string(timeout) + ")");
    return 1;
}
inline int32_t SaveImage(ZvGrabber, const char*, int32_t, int32_t)
{
    return 0;
}
inline int32_t Describe(ZvGrabber, int32_t* width, int32_t* height, int32_t* bits, int32_t* format)
{
    Call("IC_GetImageDescription");
    *width = Fake().width;
    *height = Fake().height;
    *bits = Fake().bits;
    *format = 0;
    return Fake().describeResult;
}
inline int32_t SetFormat(ZvGrabber, int32_t)
{
    return 1;
}
inline uint8_t* ImagePtr(ZvGrabber)
{
    Call("IC_GetImagePtr");
    return Fake().noFrame || Fake().frame.empty() ? nullptr : Fake().frame.data();
}

template <class F>
void* Address(F function)
{
    void* out = nullptr;
    static_assert(sizeof(function) == sizeof(out));
    std::memcpy(&out, &function, sizeof out);
    return out;
}

inline void* Symbol(const char* name)
{
    static const std::map<std::string, void*> table{
        {"IC_InitLibrary", Address(&InitLibrary)},
        {"IC_CloseLibrary", Address(&CloseLibrary)},
        {"IC_CreateGrabber", Address(&CreateGrabber)},
        {"IC_ReleaseGrabber", Address(&ReleaseGrabber)},
        {"IC_OpenVideoCaptureDevice", Address(&OpenDevice)},
        {"IC_CloseVideoCaptureDevice", Address(&CloseDevice)},
        {"IC_OpenDevByUniqueName", Address(&OpenUnique)},
        {"IC_GetDeviceCount", Address(&DeviceCount)},
        {"IC_GetDevice", Address(&Device)},
        {"IC_GetDeviceName", Address(&DeviceName)},
        {"IC_GetUniqueNamefromList", Address(&UniqueFromList)},
        {"IC_GetUniqueName", Address(&UniqueName)},
        {"IC_ShowDeviceSelectionDialog", Address(&SelectionDialog)},
        {"IC_ShowPropertyDialog", Address(&PropertyDialog)},
        {"IC_StartLive", Address(&StartLive)},
        {"IC_StopLive", Address(&StopLive)},
        {"IC_SnapImage", Address(&SnapImage)},
        {"IC_SaveImage", Address(&SaveImage)},
        {"IC_GetImageDescription", Address(&Describe)},
        {"IC_SetFormat", Address(&SetFormat)},
        {"IC_GetImagePtr", Address(&ImagePtr)},
    };
    const auto found = table.find(name);
    return found == table.end() ? nullptr : found->second;
}

// A frame of the fake's description whose row r (bottom first, as the library lays them out)
// holds the byte r + 1 throughout.
inline void FillRows()
{
    FakeLibrary& f = Fake();
    const size_t stride = (size_t(f.width) * size_t(f.bits) + 31) / 32 * 4;
    f.frame.assign(stride * size_t(f.height), 0);
    for (size_t r = 0; r < size_t(f.height); ++r)
        std::memset(f.frame.data() + r * stride, int(r + 1), stride);
}

// A fresh fake, camera and binding for the scope, message boxes answered and recorded; the camera
// is stopped and everything put back at its end.
class FakeCameraScope {
public:
    FakeCameraScope() : answersScope(answers)
    {
        Fake() = {};
        Fake().devices = {"Cam A", "Cam B"};
        FillRows();
        wndCamera().Init();
        wndCameraLib().Init();
    }
    ~FakeCameraScope()
    {
        wndCameraStop();
        wndCamera().Init();
        wndCameraLib().Init();
    }
    FakeCameraScope(const FakeCameraScope&) = delete;
    FakeCameraScope& operator=(const FakeCameraScope&) = delete;

    // Binds the fake, all of it or without the named function; the names asked are recorded.
    bool Bind(const std::string& lacking = {})
    {
        return wndCameraLib().BindSymbols([lacking](const char* name) -> void* {
            Fake().asked.push_back(name);
            return lacking == name ? nullptr : Symbol(name);
        });
    }

    CYqScriptedAnswers answers;
    YqAnswersScope answersScope;
};

} // namespace wndcamfake
