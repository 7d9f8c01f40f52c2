// The rows of the global properties: identifier, type, access, rule, default and where each value
// lives.
#include "engine/api/api_global_props.h"

#include "engine/api/api_engine.h"
#include "engine/api/api_frame.h"
#include "engine/api/api_resources.h"
#include "engine/base/statusbar.h"
#include "engine/base/yqdib.h"
#include "engine/commands/cmd_insert_choices.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_state.h"
#include "engine/database/db_textstyle.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/features/emu_settings.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_camera.h"
#include "engine/window/wnd_features.h"
#include "engine/window/wnd_navigator.h"
#include "engine/window/wnd_state.h"

#include <array>
#include <cmath>

namespace {

// The oblique angle of new texts lies strictly within this many radians of upright (70 degrees).
constexpr double kGpObliqueLimit = 1.221731;
// These limits count char16_t units, as apiGpCut does. A longer text is shortened to the limit and
// still accepted, not refused.
constexpr size_t kGpShortText = 31;
constexpr size_t kGpFileText = 255;
constexpr size_t kGpPrintFileText = 259;
constexpr size_t kGpExtensionText = 16;
// A handle 1 (or the integer 1) puts the engine's own ruler-corner picture back.
constexpr int32_t kGpRulerCornerOwn = 1;

// Returns the live state by reference, so a write through rows 210 to 222 changes the look
// directly.
WndTravelLook& TravelLook()
{
    return wndState().travelLook;
}

// Both ends belong to the range: Range(0, 12) takes 0 and 12 and refuses 13. Integer rows use the
// same rule, since every int32_t is exact as a double.
ApiGpRule Range(double min, double max)
{
    ApiGpRule r;
    r.min = min;
    r.max = max;
    return r;
}

// The upper end is infinity, which bounds nothing; infinite and NaN reals are turned away by the
// writer before the rule is asked.
ApiGpRule AtLeast(double min)
{
    return Range(min, kApiGpNoLimit);
}

// Excludes the limit itself: Above(0.0) refuses 0 and takes 0.001, which suits heights and scale
// factors that must not be zero.
ApiGpRule Above(double min)
{
    ApiGpRule r = AtLeast(min);
    r.minOpen = true;
    return r;
}

// Excludes both ends, so an oblique angle of exactly 1.221731 is refused while 1.2217 passes.
ApiGpRule Inside(double min, double max)
{
    ApiGpRule r = Range(min, max);
    r.minOpen = true;
    r.maxOpen = true;
    return r;
}

// Sets no limits, so any finite angle is accepted and stored normalised: 7.0 is kept as about
// 0.7168, and a later read gives that value, not the 7.0 written.
ApiGpRule Turned()
{
    ApiGpRule r;
    r.turn = true;
    return r;
}

// A max of 0 leaves the text uncut. emptyRestores has an effect only in a row that also carries a
// text default, because that default is what replaces the empty text.
ApiGpRule Chars(size_t max, bool emptyRestores = false)
{
    ApiGpRule r;
    r.textMax = max;
    r.emptyRestores = emptyRestores;
    return r;
}

// The flag is handed on to apiCheckFolder; with true a read-only folder is refused as well, as the
// configuration folder needs.
ApiGpRule FolderRule(bool writable)
{
    ApiGpRule r;
    r.writable = writable;
    return r;
}

// Keeps the accessor and not an address: the state is looked up at every read and write, and
// building the table touches none of it. The accessor must return a reference, since the writer
// assigns through it.
ApiGpPlace FlagAt(bool& (*flag)())
{
    ApiGpPlace p;
    p.flag = flag;
    return p;
}

ApiGpPlace IntAt(int32_t& (*integer)())
{
    ApiGpPlace p;
    p.integer = integer;
    return p;
}

// Differs from IntAt in the unsigned place; the colour reader and writer cast between it and the
// signed integer register, keeping all 32 bits.
ApiGpPlace ColourAt(uint32_t& (*colour)())
{
    ApiGpPlace p;
    p.colour = colour;
    return p;
}

ApiGpPlace RealAt(double& (*real)())
{
    ApiGpPlace p;
    p.real = real;
    return p;
}

// Serves Text and Folder rows alike, because both keep a string and only their writers differ. The
// optional taken function runs after an accepted write.
ApiGpPlace TextAt(std::u16string& (*text)(), void (*taken)() = nullptr)
{
    ApiGpPlace p;
    p.text = text;
    p.taken = taken;
    return p;
}

// Used by Special rows. A null reader or writer makes that direction answer false, even where the
// row's access would allow it. The row's rule is not applied to these rows by the common code, so
// each writer must enforce its own limits.
ApiGpPlace Own(bool (*get)(int32_t), bool (*put)(int32_t))
{
    ApiGpPlace p;
    p.get = get;
    p.put = put;
    return p;
}

ApiGlobalValues& Globals()
{
    return apiEngine().globals;
}

// Win32 handles keep their value in the low 32 bits and widen with their sign.
void* GpNativeOf(int32_t value)
{
    // The value passes through a signed integer of pointer width first: on a 64-bit system
    // 0x80000001 widens to 0xFFFFFFFF80000001, and a small value such as 5 stays 5.
    return reinterpret_cast<void*>(static_cast<intptr_t>(value));
}

uint32_t GpHandleOfNative(const void* native)
{
    // Drops the upper half of a 64-bit pointer. GpNativeOf rebuilds the same pointer as long as
    // that half was only the extended sign.
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(native));
}

// The picture is a template argument because a row stores a plain function pointer, which can
// carry no data; each picture thus gets its own function. Both the handle and the integer register
// are filled, so the caller may read either.
template <ApiHostPicture Which> bool GetIcon(int32_t)
{
    const uint32_t handle = GpHandleOfNative(apiHostPicture(Which));
    apiRegisters().handle = handle;
    apiRegisters().integer = static_cast<int32_t>(handle);
    return true;
}

// A handle or an integer is the icon itself; a text names an icon file, and an empty one means
// no icon.
template <ApiHostPicture Which> bool PutIcon(int32_t valueType)
{
    const ApiValueRegisters& r = apiRegisters();
    if (valueType == kApiTypeHandle || valueType == kApiTypeInt) {
        // The unsigned handle is made signed before GpNativeOf, so that it widens with its sign
        // just as an integer does. A value of 0 becomes a null picture, the same as an empty text.
        apiSetHostPicture(Which, GpNativeOf(valueType == kApiTypeHandle ? static_cast<int32_t>(r.handle) : r.integer));
        return true;
    }
    if (valueType != kApiTypeText)
        return false;
    if (apiResultText().empty()) {
        apiSetHostPicture(Which, nullptr);
        return true;
    }
    // The loader's answer is the answer of the write: a file it can't load makes the property
    // write fail.
    return apiLoadHostPicture(Which, apiResultText());
}

// Accepts three forms: a text goes to the loader, even when empty, the value 1 restores the
// built-in picture, and any other handle becomes the picture. Any other integer is refused, unlike
// in PutIcon, where an integer is taken as the icon.
bool PutRulerCorner(int32_t valueType)
{
    const ApiValueRegisters& r = apiRegisters();
    constexpr ApiHostPicture kCorner = ApiHostPicture::RulerCorner;
    if (valueType == kApiTypeText)
        return apiLoadHostPicture(kCorner, apiResultText());
    // This must be settled before the general handle case below, which would otherwise store the
    // handle 1 as if it were a real picture.
    const bool own = (valueType == kApiTypeHandle && r.handle == kGpRulerCornerOwn) ||
                     (valueType == kApiTypeInt && r.integer == kGpRulerCornerOwn);
    if (own) {
        apiRestoreHostPicture(kCorner);
        return true;
    }
    if (valueType != kApiTypeHandle)
        return false;
    apiSetHostPicture(kCorner, GpNativeOf(static_cast<int32_t>(r.handle)));
    return true;
}

bool GetEngineFolder(int32_t)
{
    apiSetResultText(apiEngineFolder());
    return true;
}

// The scratch text is the result buffer itself; the property exports answer its text reads and
// writes before they route.
bool GetScratch(int32_t)
{
    return true;
}

// As a text the raster file's name, as a boolean whether the raster is saved to it.
bool GetPrintFile(int32_t valueType)
{
    const ZvPrinterSetup& s = wndPrinterSetup();
    // Only a request for text gets the name; every other value type gets the flag in the
    // registers.
    if (valueType == kApiTypeText)
        apiSetResultText(s.rasterFile);
    else
        apiSetBoolRegisters(s.saveRasterFile);
    return true;
}

// Name and flag are set apart from each other: writing a file name does not switch saving on, and
// writing 0 keeps the name for later.
bool PutPrintFile(int32_t valueType)
{
    ZvPrinterSetup& s = wndPrinterSetup();
    if (valueType == kApiTypeText) {
        // The cut is made here because the Chars rule in row 26 is not applied to a Special row; a
        // change of the limit belongs in the shared constant.
        s.rasterFile = apiGpCut(apiResultText(), kGpPrintFileText);
        return true;
    }
    if (!apiIsIntType(valueType))
        return false;
    s.saveRasterFile = apiRegisters().integer != 0;
    return true;
}

bool GetStatusBarHeight(int32_t)
{
    // The height is a constant of the status bar, so the value doesn't depend on any window.
    apiRegisters().integer = kStatusBarHeight;
    return true;
}

// An empty name is the default file in the engine folder.
bool GetGerberFile(int32_t)
{
    apiSetResultText(wndGerberBmpFile());
    return true;
}

bool PutGerberFile(int32_t valueType)
{
    if (valueType != kApiTypeText)
        return false;
    // An empty text is stored as it is; the read goes through wndGerberBmpFile and not through
    // this field, so it may give a different text from the one written.
    wndState().gerberBmpFile = apiGpCut(apiResultText(), kGpFileText);
    return true;
}

// The insert command's block and last reference read 0 once their objects are gone.
bool GetInsertBlock(int32_t)
{
    const ApiHandle block = cmdInsertChoices().block;
    // The quiet lookup is used so that reading the property leaves the engine's error code alone.
    // The stored handle itself is kept even when the answer is 0.
    apiRegisters().handle = apiFindRecord(block, kDbKindBlock) ? block : 0;
    return true;
}

bool PutInsertBlock(int32_t valueType)
{
    const ApiHandle block = apiRegisters().handle;
    // The handle must name a live block record at the time of the write. Handle 0 never passes the
    // lookup, so a write can't clear the choice.
    if (valueType != kApiTypeHandle || !apiFindRecord(block, kDbKindBlock))
        return false;
    cmdInsertChoices().block = block;
    return true;
}

bool GetInsertReference(int32_t)
{
    const ApiHandle reference = cmdInsertChoices().lastReference;
    // The entity class is checked along with the handle, so only a block reference is ever
    // answered.
    apiRegisters().handle = apiFindEntity(reference, kEntTypeBlockRef) ? reference : 0;
    return true;
}

// One scale sets both factors and reads the first.
bool GetInsertScale(int32_t)
{
    apiRegisters().real = cmdInsertChoices().scaleX;
    return true;
}

bool PutInsertScale(int32_t valueType)
{
    const double scale = apiRegisters().real;
    // Each half catches something else: isfinite stops infinity and NaN, and the comparison stops
    // zero and negative values. The Above(0.0) of row 5534 is not consulted for a Special row, so
    // the limit has to stand here.
    if (valueType != kApiTypeReal || !std::isfinite(scale) || !(scale > 0.0))
        return false;
    // Both factors change together, whereas rows 5535 and 5536 set them singly. After 2 is written
    // to 5535 and 3 to 5536, reading 5534 gives 2, the first factor.
    cmdInsertChoices().scaleX = scale;
    cmdInsertChoices().scaleY = scale;
    return true;
}

// A configuration folder that passed the check may be written at the stop.
void ConfigFolderTaken()
{
    // Runs as the taken function of row 17, that is, only after the folder passed the check with
    // the writable rule and was stored.
    apiEngine().configSave = true;
}

// The index is a template argument so that each beam colour has a function of its own, as ColourAt
// needs; rows 191 to 196 use indices 0 to 5.
template <size_t I> uint32_t& BeamColour()
{
    return wndState().draw.beamColours[I];
}

// The camera (its library bound at this first use): the device count, -1 without a library.
bool GetCameraCount(int32_t)
{
    // The library has to be bound before the count is asked. The result of this call is not used,
    // since DeviceCount gives the answer in either case.
    wndCameraLibReady();
    apiRegisters().integer = wndCameraLib().DeviceCount();
    return true;
}

// A negative index names the connected device, any other the library's device of that index.
bool GetCameraName(int32_t)
{
    const ZvCamera& camera = wndCamera();
    if (camera.nameIndex < 0) {
        apiSetResultText(camera.deviceName);
        return true;
    }
    wndCameraLibReady();
    ZvCameraLib& lib = wndCameraLib();
    // DeviceAt has to run first, as LastName is read only after it succeeded. An index without a
    // device gives an empty text, and the read still counts as successful.
    apiSetResultText(lib.DeviceAt(camera.nameIndex) ? lib.LastName() : std::u16string_view());
    return true;
}

bool GetCameraOn(int32_t)
{
    apiSetBoolRegisters(wndCamera().Connected());
    return true;
}

bool GetCameraTime(int32_t)
{
    apiRegisters().integer = wndCamera().interval;
    return true;
}

// 0 stops the live refresh; a shorter interval than the least is refused.
bool PutCameraTime(int32_t valueType)
{
    const int32_t ms = apiRegisters().integer;
    // 0 is let through ahead of the comparison with the least interval, because it means stop. The
    // type must be exactly kApiTypeInt, where other integer settings accept whatever apiIsIntType
    // does.
    if (valueType != kApiTypeInt || (ms != 0 && ms < kCameraIntervalMin))
        return false;
    wndCamera().interval = ms;
    return true;
}

// Of the connected camera, else of the default picture.
template <bool Width> bool GetCameraSize(int32_t)
{
    const ZvCamera& camera = wndCamera();
    const CYqDib& picture = wndCameraImage();
    if (camera.Connected())
        apiRegisters().integer = Width ? camera.width : camera.height;
    else
        apiRegisters().integer = static_cast<int32_t>(Width ? picture.Width() : picture.Height());
    return true;
}

// The current picture's pixels: the whole address in the 64-bit register.
bool GetCameraBits(int32_t)
{
    const auto address = reinterpret_cast<uintptr_t>(wndCameraImage().Pixels().data());
    ApiValueRegisters& r = apiRegisters();
    // Only this register holds the whole address on a 64-bit system. For 0x00007FF612345678 the
    // handle and integer registers get just 0x12345678, which can't be turned back into the
    // pointer.
    r.integer64 = static_cast<int64_t>(address);
    r.handle = static_cast<ApiHandle>(address);
    r.integer = static_cast<int32_t>(address);
    return true;
}

bool GetCameraRowBytes(int32_t)
{
    // Goes together with GetCameraBits: a host steps from one pixel row to the next by this many
    // bytes, which can be more than width times bytes per pixel when rows are padded.
    apiRegisters().integer = static_cast<int32_t>(wndCameraImage().Stride());
    return true;
}

using T = ApiGpType;
using A = ApiGpAccess;
using D = ApiGpDefault;

// Each row holds identifier, type, access, rule, default and place, and the place must offer the
// accessor that the type's reader and writer call. Rows must stay in ascending order of
// identifier, as apiFindGlobalProp searches by halves; a new row goes to its sorted position.
// During a write the default column is used only to replace an empty text where the rule restores
// it, so changing a default here does not change a value already held in the state.
const ApiGlobalProp kGlobalRows[] = {
    {2, T::Text, A::Read, {}, {}, TextAt([]() -> auto& { return wndState().util.versionText; })},
    {3, T::Text, A::ReadWrite, Chars(kWndMessageCaptionMax), D{kWndMessageCaptionStart},
     TextAt([]() -> auto& { return wndState().messageCaption; })},
    {10, T::Text, A::ReadWrite, Chars(kGpShortText), D{std::u16string_view(u"Zorvik.chm")},
     TextAt([]() -> auto& { return apiEngine().helpFile; })},
    {11, T::Special, A::Read, {}, {}, Own(GetEngineFolder, nullptr)},
    {13, T::Folder, A::ReadWrite, FolderRule(false), {}, TextAt([]() -> auto& { return dbState().fonts.fontsFolder; })},
    {14, T::Folder, A::ReadWrite, FolderRule(false), {}, TextAt([]() -> auto& { return apiState().languageFolder; })},
    {16, T::Folder, A::ReadWrite, FolderRule(false), {}, TextAt([]() -> auto& { return apiEngine().templatesFolder; })},
    {17, T::Folder, A::ReadWrite, FolderRule(true), {},
     TextAt([]() -> auto& { return apiEngine().configFolder; }, ConfigFolderTaken)},
    {20, T::Special, A::ReadWrite, {}, {}, Own(GetIcon<ApiHostPicture::SmallIcon>, PutIcon<ApiHostPicture::SmallIcon>)},
    {21, T::Special, A::ReadWrite, {}, {}, Own(GetIcon<ApiHostPicture::LargeIcon>, PutIcon<ApiHostPicture::LargeIcon>)},
    {22, T::Special, A::Write, {}, {}, Own(nullptr, PutRulerCorner)},
    {23, T::Text, A::ReadWrite, {}, D{std::u16string_view()}, TextAt([]() -> auto& { return Globals().dialogValue; })},
    {24, T::Special, A::ReadWrite, {}, {}, Own(GetScratch, nullptr)},
    {25, T::Bool, A::ReadWrite, {}, D{true}, FlagAt([]() -> auto& { return wndPrinterSetup().rasterPrint; })},
    {26, T::Special, A::ReadWrite, Chars(kGpPrintFileText), {}, Own(GetPrintFile, PutPrintFile)},
    {27, T::Bool, A::ReadWrite, {}, D{true}, FlagAt([]() -> auto& { return wndPrinterSetup().showRasterButton; })},
    {28, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return wndState().draw.pointPixelSizes; })},
    {29, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return Globals().walkAllEntities; })},
    {30, T::Special, A::Read, {}, D{int64_t{kStatusBarHeight}}, Own(GetStatusBarHeight, nullptr)},
    {31, T::Bool, A::ReadWrite, {}, D{true}, FlagAt([]() -> auto& { return Globals().fileProgress; })},
    {32, T::Special, A::ReadWrite, Chars(kGpFileText), {}, Own(GetGerberFile, PutGerberFile)},
    {33, T::Text, A::ReadWrite, Chars(kGpExtensionText, true), D{kDlgDrawingExtensionDefault},
     TextAt([]() -> auto& { return dlgDrawingExtension(); })},
    {51, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return dbState().pickAdd; })},
    {52, T::Bool, A::ReadWrite, {}, D{true}, FlagAt([]() -> auto& { return wndState().pickByRect; })},
    {53, T::Bool, A::ReadWrite, {}, D{true}, FlagAt([]() -> auto& { return wndState().pickDrag; })},
    {54, T::Int, A::ReadWrite, Range(kWndPickBoxMin, kWndPickBoxMax), D{int64_t{kWndPickBoxStart}},
     IntAt([]() -> auto& { return wndState().pickBoxSize; })},
    {55, T::Int, A::ReadWrite, Range(kWndGripSizeMin, kWndGripSizeMax), D{int64_t{kWndGripSizeStart}},
     IntAt([]() -> auto& { return wndState().gripSize; })},
    {56, T::Colour, A::ReadWrite, {}, D{int64_t{kWndGripColorFillDefault}},
     ColourAt([]() -> auto& { return wndState().block.gripColorFill; })},
    {57, T::Colour, A::ReadWrite, {}, D{int64_t{kWndGripColorBorderDefault}},
     ColourAt([]() -> auto& { return wndState().block.gripColorBorder; })},
    {71, T::Special, A::Read, {}, D{int64_t{-1}}, Own(GetCameraCount, nullptr)},
    {72, T::Int, A::ReadWrite, {}, D{int64_t{0}}, IntAt([]() -> auto& { return wndCamera().nameIndex; })},
    {73, T::Special, A::Read, {}, {}, Own(GetCameraName, nullptr)},
    {74, T::Special, A::Read, {}, {}, Own(GetCameraOn, nullptr)},
    {75, T::Special, A::ReadWrite, {}, D{int64_t{kCameraIntervalStart}}, Own(GetCameraTime, PutCameraTime)},
    {76, T::Special, A::Read, {}, {}, Own(GetCameraSize<true>, nullptr)},
    {77, T::Special, A::Read, {}, {}, Own(GetCameraSize<false>, nullptr)},
    {78, T::Special, A::Read, {}, {}, Own(GetCameraBits, nullptr)},
    {79, T::Special, A::Read, {}, {}, Own(GetCameraRowBytes, nullptr)},
    {131, T::Int, A::Read, {}, D{int64_t{0}}, IntAt([]() -> auto& { return Globals().pointBufferAdded; })},
    {132, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return Globals().pointBufferClear; })},
    {133, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return Globals().multipolygonClear; })},
    {141, T::Int, A::ReadWrite, Range(0, 12), D{int64_t{0}}, IntAt([]() -> auto& { return Globals().text.align; })},
    {142, T::Real, A::ReadWrite, Above(0.0), D{3.0}, RealAt([]() -> auto& { return Globals().text.height; })},
    {143, T::Real, A::ReadWrite, Range(0.1, kTStyleWidthMax), D{1.0},
     RealAt([]() -> auto& { return Globals().text.widthFactor; })},
    {144, T::Real, A::ReadWrite, Range(0.0, 3.0), D{0.0}, RealAt([]() -> auto& { return Globals().text.spacing; })},
    {145, T::Real, A::ReadWrite, Turned(), D{0.0}, RealAt([]() -> auto& { return Globals().text.angle; })},
    {146, T::Real, A::ReadWrite, Inside(-kGpObliqueLimit, kGpObliqueLimit), D{0.0},
     RealAt([]() -> auto& { return Globals().text.oblique; })},
    {147, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return Globals().text.upsideDown; })},
    {148, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return Globals().text.backward; })},
    {149, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return Globals().text.filled; })},
    {150, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return Globals().text.border; })},
    {161, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return Globals().barcode.byCentre; })},
    {162, T::Real, A::ReadWrite, Turned(), D{0.0}, RealAt([]() -> auto& { return Globals().barcode.angle; })},
    {163, T::Real, A::ReadWrite, Range(0.0, 0.5), D{0.0}, RealAt([]() -> auto& { return Globals().barcode.textShare; })},
    {164, T::Real, A::ReadWrite, AtLeast(0.0), D{0.0}, RealAt([]() -> auto& { return Globals().barcode.quietZone; })},
    {165, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return Globals().barcode.checkDigit; })},
    {166, T::Int, A::ReadWrite, Range(0, 3), D{int64_t{1}}, IntAt([]() -> auto& { return Globals().barcode.errorLevel; })},
    {167, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return Globals().barcode.inverted; })},
    {168, T::Real, A::ReadWrite, Range(2.0, 3.0), D{2.5}, RealAt([]() -> auto& { return Globals().barcode.wideRatio; })},
    {169, T::Real, A::ReadWrite, AtLeast(0.0), D{0.0}, RealAt([]() -> auto& { return Globals().barcode.lineWidth; })},
    {191, T::Colour, A::ReadWrite, {}, D{int64_t{kWndBeamColoursStart[0]}}, ColourAt(BeamColour<0>)},
    {192, T::Colour, A::ReadWrite, {}, D{int64_t{kWndBeamColoursStart[1]}}, ColourAt(BeamColour<1>)},
    {193, T::Colour, A::ReadWrite, {}, D{int64_t{kWndBeamColoursStart[2]}}, ColourAt(BeamColour<2>)},
    {194, T::Colour, A::ReadWrite, {}, D{int64_t{kWndBeamColoursStart[3]}}, ColourAt(BeamColour<3>)},
    {195, T::Colour, A::ReadWrite, {}, D{int64_t{kWndBeamColoursStart[4]}}, ColourAt(BeamColour<4>)},
    {196, T::Colour, A::ReadWrite, {}, D{int64_t{kWndBeamColoursStart[5]}}, ColourAt(BeamColour<5>)},
    {201, T::Int, A::ReadWrite, AtLeast(0), D{int64_t{0}}, IntAt([]() -> auto& { return wndNavPlacement().left; })},
    {202, T::Int, A::ReadWrite, AtLeast(0), D{int64_t{0}}, IntAt([]() -> auto& { return wndNavPlacement().top; })},
    {203, T::Int, A::ReadWrite, AtLeast(kWndNavSizeMin), D{int64_t{400}},
     IntAt([]() -> auto& { return wndNavPlacement().width; })},
    {204, T::Int, A::ReadWrite, AtLeast(kWndNavSizeMin), D{int64_t{300}},
     IntAt([]() -> auto& { return wndNavPlacement().height; })},
    {210, T::Int, A::ReadWrite, Range(2, 100), D{int64_t{10}}, IntAt([]() -> auto& { return TravelLook().startArrowLength; })},
    {211, T::Int, A::ReadWrite, Range(2, 100), D{int64_t{8}},
     IntAt([]() -> auto& { return TravelLook().startArrowHalfWidth; })},
    {212, T::Int, A::ReadWrite, Range(2, 100), D{int64_t{15}}, IntAt([]() -> auto& { return TravelLook().jumpArrowLength; })},
    {213, T::Int, A::ReadWrite, Range(2, 100), D{int64_t{4}},
     IntAt([]() -> auto& { return TravelLook().jumpArrowHalfWidth; })},
    {214, T::Colour, A::ReadWrite, {}, D{int64_t{0x0080FF}}, ColourAt([]() -> auto& { return TravelLook().lineColour; })},
    {215, T::Text, A::ReadWrite, Chars(kGpShortText), {}, TextAt([]() -> auto& { return TravelLook().numberFont; })},
    {216, T::Int, A::ReadWrite, Range(-100, 100), D{int64_t{15}}, IntAt([]() -> auto& { return TravelLook().numberSize; })},
    {217, T::Colour, A::ReadWrite, {}, D{int64_t{0xFF8000}}, ColourAt([]() -> auto& { return TravelLook().numberColour; })},
    {218, T::Bool, A::ReadWrite, {}, D{true}, FlagAt([]() -> auto& { return TravelLook().jumpArrows; })},
    {219, T::Bool, A::ReadWrite, {}, D{true}, FlagAt([]() -> auto& { return TravelLook().jumpLines; })},
    {220, T::Bool, A::ReadWrite, {}, D{true}, FlagAt([]() -> auto& { return TravelLook().dots; })},
    {221, T::Bool, A::ReadWrite, {}, D{true}, FlagAt([]() -> auto& { return TravelLook().startArrows; })},
    {222, T::Bool, A::ReadWrite, {}, D{true}, FlagAt([]() -> auto& { return TravelLook().numbers; })},
    {226, T::Bool, A::ReadWrite, {}, D{true}, FlagAt([]() -> auto& { return wndState().osnapMarkShown; })},
    {227, T::Bool, A::ReadWrite, {}, D{true}, FlagAt([]() -> auto& { return wndState().osnapAperShown; })},
    {228, T::Int, A::ReadWrite, Range(kWndOsnapSizeMin, kWndOsnapSizeMax), D{int64_t{kWndOsnapMarkSizeStart}},
     IntAt([]() -> auto& { return wndState().osnapMarkSize; })},
    {229, T::Int, A::ReadWrite, Range(kWndOsnapSizeMin, kWndOsnapSizeMax), D{int64_t{kWndOsnapAperSizeStart}},
     IntAt([]() -> auto& { return wndState().osnapAperSize; })},
    {230, T::Colour, A::ReadWrite, {}, D{int64_t{kWndOsnapMarkColourStart}},
     ColourAt([]() -> auto& { return wndState().osnapMarkColour; })},
    {231, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return wndState().orderSeqAuto; })},
    {232, T::Real, A::ReadWrite, AtLeast(0.0), D{kEmuOverlapDistStart},
     RealAt([]() -> auto& { return emuSettings().overlapDist; })},
    {233, T::Colour, A::ReadWrite, {}, D{int64_t{kEmuOverlapColourStart}},
     ColourAt([]() -> auto& { return emuSettings().overlapColour; })},
    {5531, T::Special, A::ReadWrite, {}, {}, Own(GetInsertBlock, PutInsertBlock)},
    {5532, T::Real, A::ReadWrite, {}, D{0.0}, RealAt([]() -> auto& { return cmdInsertChoices().x; })},
    {5533, T::Real, A::ReadWrite, {}, D{0.0}, RealAt([]() -> auto& { return cmdInsertChoices().y; })},
    {5534, T::Special, A::ReadWrite, Above(0.0), D{1.0}, Own(GetInsertScale, PutInsertScale)},
    {5535, T::Real, A::ReadWrite, Above(0.0), D{1.0}, RealAt([]() -> auto& { return cmdInsertChoices().scaleX; })},
    {5536, T::Real, A::ReadWrite, Above(0.0), D{1.0}, RealAt([]() -> auto& { return cmdInsertChoices().scaleY; })},
    {5538, T::Real, A::ReadWrite, {}, D{0.0}, RealAt([]() -> auto& { return cmdInsertChoices().angle; })},
    {5545, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return cmdInsertChoices().pointOnScreen; })},
    {5546, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return cmdInsertChoices().scaleOnScreen; })},
    {5547, T::Bool, A::ReadWrite, {}, D{false}, FlagAt([]() -> auto& { return cmdInsertChoices().angleOnScreen; })},
    {5548, T::Special, A::Read, {}, {}, Own(GetInsertReference, nullptr)},
};

} // namespace

std::span<const ApiGlobalProp> apiGlobalProps()
{
    // The span takes its length from the array, so an added row is counted without further change,
    // and it stays valid as long as the library is loaded, because the array is static.
    return kGlobalRows;
}
