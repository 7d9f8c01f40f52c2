// Process-wide state of the drawing window library: values every window shares.
#pragma once

#include "engine/base/yqkeep.h"
#include "engine/base/yqlist.h"
#include "engine/window/wnd_block.h"
#include "engine/window/wnd_clipboard.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_layerwnd.h"
#include "engine/window/wnd_records.h"
#include "engine/window/wnd_ltrange.h"
#include "engine/window/wnd_painters.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_pump.h"
#include "engine/window/wnd_raster.h"
#include "engine/window/wnd_util.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class CBaseWnd;
class WndTerrainModel;
class ZvWindow;

// Zoom steps of the mouse wheel and the zoom commands: in by the zoom factor, out always by
// 1 / kWndZoomFactorStart.
inline constexpr double kWndZoomFactorStart = 1.3;

// The pick box: half its side in pixels.
inline constexpr int32_t kWndPickBoxStart = 4;
// The grip size in pixels (CAD_PROP_G_GRIPSIZE), from which the handles of the turning grips lie.
inline constexpr int32_t kWndGripSizeStart = 4;
inline constexpr int32_t kWndGripSizeMin = 2;
inline constexpr int32_t kWndGripSizeMax = 15;
inline constexpr int32_t kWndPickBoxMin = 2;
// Object snap's look, in pixels: the half size of the snap marker and of the aperture box.
inline constexpr int32_t kWndOsnapMarkSizeStart = 6;
inline constexpr int32_t kWndOsnapAperSizeStart = 8;
inline constexpr int32_t kWndOsnapSizeMin = 1;
inline constexpr int32_t kWndOsnapSizeMax = 15;
inline constexpr YqColour kWndOsnapMarkColourStart = 0x7FBFFF;
inline constexpr int32_t kWndPickBoxMax = 15;
// A button pan moves the view only once the mouse has left a square of this half side (pixels).
inline constexpr int32_t kWndPanStepStart = 2;
inline constexpr int32_t kWndPanStepMax = 20;

// The caption of the engine's message boxes, and how many characters of a new one are kept.
inline constexpr std::u16string_view kWndMessageCaptionStart = u"Zorvik";
inline constexpr size_t kWndMessageCaptionMax = 31;

// The arrow keys' pan step as a part of the visible width or height.
inline constexpr double kWndPanFractionStart = 0.333;
// The typed-value dialog keeps at most this many characters.
inline constexpr size_t kWndTypedValueMax = 255;
// The Input dialog that commands ask for one value keeps at most this many characters.
inline constexpr size_t kWndInputValueMax = 30;

// A start request that waits for the running command of its window to end (identifier 0: none).
struct WndCmdRequest {
    int32_t id = 0;
    int32_t param = 0;
    CBaseWnd* window = nullptr;
};

// The settings every window shares: values the options, the property table and the dialogs set.
// A test keeps them and puts them back (WndSettingsScope).
struct WndSettings {
    // Editable in the engine options dialog; ZoomIn uses it, ZoomOut does not.
    double zoomFactor = kWndZoomFactorStart;
    // The linetype visibility range new windows start with.
    WndLtRange ltRangeDefault;
    // The Gerber bitmap file setting (CAD_PROP_G_GBRBMPFILE); empty while nothing set it.
    std::u16string gerberBmpFile;
    // Clipboard bitmaps saved as numbered files (wnd_clipboard.h).
    WndClipImages clipImages;
    // The grip colours and the external-reference watch of the block switching.
    WndBlockState block;

    // Selection: the pick box and whether a pick on empty space starts a selection box.
    int32_t pickBoxSize = kWndPickBoxStart;
    int32_t gripSize = kWndGripSizeStart;
    bool pickByRect = true;
    // Object snap's overlay: the snap marker and the aperture box, each shown or not, and their
    // sizes and the marker's colour.
    bool osnapMarkShown = true;
    bool osnapAperShown = true;
    int32_t osnapMarkSize = kWndOsnapMarkSizeStart;
    int32_t osnapAperSize = kWndOsnapAperSizeStart;
    YqColour osnapMarkColour = kWndOsnapMarkColourStart;
    // Panning: the pan step, and how the painters lighten their work while the view is dragged:
    // line weights kept, images drawn as frames, fillings left out, texts' pixel size counted
    // three times.
    int32_t panStep = kWndPanStepStart;
    bool panLineWeights = false;
    bool panImages = true;
    bool panFills = true;
    bool panPixelSize = true;

    // Messages and painting (msgpaint): the caption of the engine's message boxes.
    std::u16string messageCaption{kWndMessageCaptionStart};

    // Message handling (mouse, keys, dialogs).
    // The arrow keys pan by this part of the visible width or height.
    double panFraction = kWndPanFractionStart;
    // On: a selection box is dragged with the button held and closes on release; off: the second
    // click closes it.
    bool pickDrag = true;

    // Window utilities: the engine's texts.
    WndUtilState util;

    // Where the navigators open: the last one's place on the screen.
    WndNavPlacement navPlacement;

    // The context menu's value boxes and file pickers: the bulge a segment takes and the folder
    // the image and points pickers start in (empty: the engine's default folder). The deviation of
    // a coarsening is the thinning's own (ApiState::wndReduceTol).
    double menuBulge = 0.0;
    std::u16string imageFolder;

    // Drawing: the point settings and cached angle of the drawing routines.
    WndDrawShared draw;

    // Printing: the one printer set-up.
    ZvPrinterSetup printer;

    // The travel-path overlay's look, and whether the order-sequence command pulls the entities
    // connected to a picked one behind it (every new window's command switches it on).
    WndTravelLook travelLook;
    bool orderSeqAuto = false;
};

// The copyable part of the registries: the command tables, the maker of the raster routines'
// bitmap sections and the terrain model.
struct WndRegistryTables {
    // The makers of the interactive command classes and the actions of the one-shot commands by
    // identifier (the command library fills them at engine start).
    std::map<int32_t, WndCmdMaker> cmdMakers;
    std::map<int32_t, WndCmdHandler> cmdHandlers;
    // What makes the bitmap sections the raster routines paint into (empty: the platform's).
    WndRasterSectionMaker rasterSectionMaker;
    // The terrain model of the special features, once they provide one.
    WndTerrainModel* terrain = nullptr;
};

// What the libraries above the window and the tests lay in: the tables, and the services the
// registries own (each made on first use when nobody laid one in): the platform, the clipboard,
// the pump and the layer-order window's view. A test keeps them and puts them back
// (WndRegistriesScope) and lays a stand-in service in for a scope (WndInstallScope).
struct WndRegistries : WndRegistryTables {
    // The platform of the view windows.
    std::unique_ptr<WndPlatform> platform;
    // The clipboard (wnd_clipboard.h).
    std::unique_ptr<WndClipboard> clipboard;
    // The message pump of the command loop (wnd_pump.h).
    std::unique_ptr<WndPump> pump;
    // The view that makes the layer-order window's window.
    std::unique_ptr<LayerWndView> layerWndView;
};

// The process-wide state of the window library: its settings, its registries and what lives while
// the engine runs. It is never copied: tests keep the settings and the registries through their
// scopes.
struct WndState : WndSettings, WndRegistries {
    WndState() = default;
    WndState(const WndState&) = delete;
    WndState& operator=(const WndState&) = delete;

    // The tag of the last zoom-history push that carried one: one value for every window, so a
    // run of wheel steps, scroll steps or pan moves makes one history entry.
    int32_t zoomHistoryTag = 0;
    // The windows that live now, in the order they were made.
    std::vector<ZvWindow*> liveWindows;
    // The one buffer of every command's caption.
    std::u16string cmdCaption;
    // The command loop: how many command loops run nested in the process, and the one start
    // request waiting for a command to end.
    int32_t cmdNesting = 0;
    WndCmdRequest pendingCmd;
    // The images of the host paint interface (CPaintImage), kept until the engine lets go of them.
    CYqList paintImages;
    // The picture camera frames show while no camera is connected; made on first use
    // (wndCameraDefaultPicture).
    std::unique_ptr<CYqDib> cameraDefault;
    // The layer-order window of the process.
    ZvLayerWnd layerWnd;
};

WndState& wndState();
WndSettings& wndSettings();
WndRegistries& wndRegistries();

// Keeps the settings for a scope and puts them back at its end.
class WndSettingsScope {
public:
    WndSettingsScope() = default;
    WndSettingsScope(const WndSettingsScope&) = delete;
    WndSettingsScope& operator=(const WndSettingsScope&) = delete;

private:
    YqKeep<WndSettings> kept{wndSettings()};
};

// Keeps the registries for a scope and puts them back at its end: the tables by value; a service
// the scope's owner lays in meanwhile puts its predecessor back through its own WndInstallScope,
// and one made on first use within the scope (its slot was empty) is let go of then.
class WndRegistriesScope {
public:
    WndRegistriesScope() = default;
    WndRegistriesScope(const WndRegistriesScope&) = delete;
    WndRegistriesScope& operator=(const WndRegistriesScope&) = delete;
    ~WndRegistriesScope();

private:
    YqKeep<WndRegistryTables> kept{wndRegistries()};
    const bool hadPlatform = wndRegistries().platform != nullptr;
    const bool hadClipboard = wndRegistries().clipboard != nullptr;
    const bool hadPump = wndRegistries().pump != nullptr;
    const bool hadLayerWndView = wndRegistries().layerWndView != nullptr;
};

// The registries' slot of each service, found from the stand-in's type.
inline std::unique_ptr<WndPlatform>& wndServiceSlot(const WndPlatform*)
{
    return wndRegistries().platform;
}
inline std::unique_ptr<WndClipboard>& wndServiceSlot(const WndClipboard*)
{
    return wndRegistries().clipboard;
}
inline std::unique_ptr<WndPump>& wndServiceSlot(const WndPump*)
{
    return wndRegistries().pump;
}
inline std::unique_ptr<LayerWndView>& wndServiceSlot(const LayerWndView*)
{
    return wndRegistries().layerWndView;
}

// Lays a stand-in service into its slot of the registries for a scope and puts the previous one
// back at its end. Get() is the stand-in, typed as laid in.
template <class StandIn>
class WndInstallScope {
public:
    WndInstallScope() : WndInstallScope(std::make_unique<StandIn>()) {}
    explicit WndInstallScope(std::unique_ptr<StandIn> standIn)
        : slot(wndServiceSlot(static_cast<const StandIn*>(nullptr))), installed(*standIn),
          previous(std::exchange(slot, std::move(standIn)))
    {
    }
    ~WndInstallScope() { slot = std::move(previous); }
    WndInstallScope(const WndInstallScope&) = delete;
    WndInstallScope& operator=(const WndInstallScope&) = delete;

    StandIn& Get() const { return installed; }

private:
    using Slot = std::remove_reference_t<decltype(wndServiceSlot(static_cast<const StandIn*>(nullptr)))>;
    Slot& slot;
    StandIn& installed;
    Slot previous;
};
