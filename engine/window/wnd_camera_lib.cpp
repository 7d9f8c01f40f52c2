// The camera library's binding: the module loaded by full path from the engine's folder, the 21
// functions looked up by name in their order, the initialisation and the device queries.
#include "engine/window/wnd_camera_lib.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqcodepage.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_camera.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace {

// Binds the camera library at run time and answers the device queries made through it. BindSymbols
// walks the table of names, where CameraSet copies each untyped address into its typed slot, and
// then initialises the library. Every later query first tests initialised, which is set only when
// both steps succeed. Device names pass through KeepName, which leaves a wide copy for LastName to
// read. Unbind closes the library and returns the record to its unbound state.
template <auto Member>
void CameraSet(ZvCameraFunctions& functions, void* address)
{
    auto& slot = functions.*Member;
    static_assert(sizeof(slot) == sizeof(address));
    __builtin_memcpy(&slot, &address, sizeof(address));
}

// One setter is instantiated per member, which lets slots of different function types share a
// single table.
struct CameraEntry {
    const char* name;
    void (*set)(ZvCameraFunctions& functions, void* address);
};

using F = ZvCameraFunctions;

// The order here is the order of lookup, so when several functions are absent the first one listed
// is the one reported.
const std::array<CameraEntry, kCameraFunctionCount> kCameraEntries{{
    {"IC_InitLibrary", CameraSet<&F::initLibrary>},
    {"IC_CloseLibrary", CameraSet<&F::closeLibrary>},
    {"IC_CreateGrabber", CameraSet<&F::createGrabber>},
    {"IC_ReleaseGrabber", CameraSet<&F::releaseGrabber>},
    {"IC_OpenVideoCaptureDevice", CameraSet<&F::openVideoCaptureDevice>},
    {"IC_CloseVideoCaptureDevice", CameraSet<&F::closeVideoCaptureDevice>},
    {"IC_OpenDevByUniqueName", CameraSet<&F::openDevByUniqueName>},
    {"IC_GetDeviceCount", CameraSet<&F::getDeviceCount>},
    {"IC_GetDevice", CameraSet<&F::getDevice>},
    {"IC_GetDeviceName", CameraSet<&F::getDeviceName>},
    {"IC_GetUniqueNamefromList", CameraSet<&F::getUniqueNameFromList>},
    {"IC_GetUniqueName", CameraSet<&F::getUniqueName>},
    {"IC_ShowDeviceSelectionDialog", CameraSet<&F::showDeviceSelectionDialog>},
    {"IC_ShowPropertyDialog", CameraSet<&F::showPropertyDialog>},
    {"IC_StartLive", CameraSet<&F::startLive>},
    {"IC_StopLive", CameraSet<&F::stopLive>},
    {"IC_SnapImage", CameraSet<&F::snapImage>},
    {"IC_SaveImage", CameraSet<&F::saveImage>},
    {"IC_GetImageDescription", CameraSet<&F::getImageDescription>},
    {"IC_SetFormat", CameraSet<&F::setFormat>},
    {"IC_GetImagePtr", CameraSet<&F::getImagePtr>},
}};

// Names longer than this are not the library's: a text without its end stops here.
constexpr size_t kCameraNameBytesMax = 4096;

void CameraLibMessage(std::u16string_view text)
{
    yqMessageBox(0, text, kCameraLibCaption, kMbOk | kMbIconError);
}

} // namespace

// Taken from the table itself, so this list cannot drift from the names that are looked up.
const std::array<const char*, kCameraFunctionCount> kCameraFunctionNames = [] {
    std::array<const char*, kCameraFunctionCount> names{};
    for (size_t i = 0; i < kCameraEntries.size(); ++i)
        names[i] = kCameraEntries[i].name;
    return names;
}();

void ZvCameraLib::Init()
{
    // The addresses in fn lead into this module, so both are dropped together. The library's own
    // closing call is not made here but in Unbind.
    module.Close();
    initialised = false;
    tried = false;
    names.fill(0);
    fn = {};
}

bool ZvCameraLib::Bind()
{
    return BindFrom(apiState().apiEngineFolder.data());
}

bool ZvCameraLib::BindFrom(std::u16string_view folder)
{
    Init();
    // Set after Init, which clears it, so a failed load counts as an attempt and wndCameraLibReady
    // does not repeat it.
    tried = true;
    std::u16string path(folder);
    // The separator follows the folder's own style: one containing a backslash gets a backslash,
    // any other gets a slash.
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/')
        path += path.find(u'\\') != std::u16string::npos ? u'\\' : u'/';
    path += kCameraLibraryFile;
    if (folder.empty() || !module.Open(path))
        return false;
    const bool bound = BindSymbols([this](const char* name) { return module.Symbol(name); });
    if (!bound)
        module.Close();
    return bound;
}

bool ZvCameraLib::BindSymbols(const CameraSymbolLookup& lookup)
{
    fn = {};
    initialised = false;
    tried = true;
    for (const CameraEntry& entry : kCameraEntries) {
        void* const address = lookup(entry.name);
        if (!address) {
            // Binding is all or nothing: the slots filled so far are emptied again.
            fn = {};
            const std::string_view name(entry.name);
            CameraLibMessage(yqLangFormat(u"LIB_NOFUNC", {u"s"}, {std::u16string(name.begin(), name.end())}));
            return false;
        }
        entry.set(fn, address);
    }
    if (fn.initLibrary(nullptr) == 0) {
        fn = {};
        CameraLibMessage(yqLangText(u"LIB_CANTINIT"));
        return false;
    }
    initialised = true;
    return true;
}

void ZvCameraLib::Unbind()
{
    // The closing call has to come before Init, which unloads the module holding that function.
    if (initialised)
        fn.closeLibrary();
    Init();
}

int32_t ZvCameraLib::DeviceCount()
{
    // -1 means no initialised library, as distinct from 0 devices; wndCameraConnect refuses both.
    return initialised ? fn.getDeviceCount() : -1;
}

const char* ZvCameraLib::KeepName(const char* name)
{
    // Cleared first, so a null name leaves LastName empty instead of showing the previous device.
    names.fill(0);
    if (!name)
        return nullptr;
    const char* end = std::find(name, name + kCameraNameBytesMax, '\0');
    yqAnsiToWide(std::string_view(name, static_cast<size_t>(end - name)),
                 std::span<char16_t>(names.data(), kCameraNameBufferMax + 1));
    return name;
}

const char* ZvCameraLib::DeviceAt(int32_t index)
{
    if (!initialised)
        return KeepName(nullptr);
    return KeepName(fn.getDevice(index));
}

const char* ZvCameraLib::DeviceNameOf(ZvGrabber grabber)
{
    if (!initialised)
        return KeepName(nullptr);
    return KeepName(fn.getDeviceName(grabber));
}

void ZvCameraLib::ReleaseGrabber(ZvCamera& camera)
{
    if (initialised && camera.grabber)
        fn.releaseGrabber(&camera.grabber);
    // Cleared even when the library could not be called, so Connected is false afterwards in every
    // case.
    camera.grabber = nullptr;
}

std::u16string_view ZvCameraLib::LastName() const
{
    // A view into the shared buffer, which the next name query or Init overwrites; callers that
    // keep the name must copy it.
    return {names.data(), static_cast<size_t>(std::find(names.begin(), names.end(), u'\0') - names.begin())};
}

ZvCameraLib& wndCameraLib()
{
    // Allocated once and never destroyed, so no destructor runs at exit; wndCameraStop does the
    // closing.
    static ZvCameraLib& lib = *new ZvCameraLib;
    return lib;
}

bool wndCameraLibReady()
{
    ZvCameraLib& lib = wndCameraLib();
    // One attempt only, until Unbind clears the mark; the next call then binds again.
    if (!lib.Tried())
        lib.Bind();
    return lib.Initialised();
}
