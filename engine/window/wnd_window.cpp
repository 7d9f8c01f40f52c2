// The drawing window's construction and destruction, its place in the list of live windows, and
// letting go of a block the database destroys and of an active viewport that goes.
#include "engine/window/wnd_window.h"

#include "engine/window/wnd_painters.h"

#include "engine/annotations/ann_actvport.h"
#include "engine/database/db_block.h"
#include "engine/database/db_event.h"
#include "engine/database/db_state.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_measure.h"
#include "engine/window/wnd_state.h"

#include <algorithm>

namespace {

void wndOnBlockDestroyed(const ZvDbBlock& gone)
{
    // A copy: forgetting a block raises nothing, but the list is not walked while it may change.
    const std::vector<ZvWindow*> windows = wndState().liveWindows;
    for (ZvWindow* window : windows)
        window->ForgetBlock(gone);
}

// A window that took an active viewport's handle or opened its menu lets go of the record.
void wndOnActiveViewFreed(const ZvActVport& gone)
{
    for (ZvWindow* window : wndState().liveWindows) {
        if (window->takenVport == &gone)
            window->takenVport = nullptr;
        if (window->menuVport == &gone)
            window->menuVport = nullptr;
    }
}

} // namespace

void wndSubscribeDatabaseNotices()
{
    dbState().blockDestroyed.Subscribe(wndOnBlockDestroyed);
    annActiveViewFreed().Subscribe(wndOnActiveViewFreed);
}

ZvWindow::ZvWindow(YqWindowHandle parent, WndNativeHandle moduleInstance, int32_t x, int32_t y, int32_t width,
                   int32_t height, uint32_t styleFlags)
    : CBaseWnd(moduleInstance, x, y, width, height, styleFlags, parent)
{
    WndState& state = wndState();
    state.liveWindows.push_back(this);
    wndInstallTtfMeasure();

    SetColorBg(kWndBgColourStart);

    pen = WndPenState{};
    fill = WndFillState{};
    regen.Alloc();

    dbPaperSetByCode(printParams.paper, kWndPaperCodeStart);

    lwScale = kWndLwScaleStart;
    lwMode = kWndLwModeStart;

    drawPaper = true;
    stdBlockFrame = true;
    clipRectsVisible = true;
    kbMove = WndKbMove{};
    SetSelectEnabled(true);
    Freeze(false);
    Cancel();

    ltRange = state.ltRangeDefault;
    UseOwnAids();
    sliceLayer = kWndSliceLayer;
    terrain = state.terrain;
    gerber = std::make_unique<WndGerberViewer>(this);
    const std::u16string file = wndGerberBmpFile();
    std::copy_n(file.begin(), std::min(file.size(), kGerberFileUnits - 1), gerber->outputFile.begin());

    RegisterWindowCommands();

    ZvEventFiring firing(kEventAddCmd);
    if (firing.Active()) {
        firing.Payload().window = Handle();
        firing.Fire();
    }
}

ZvWindow::~ZvWindow()
{
    // The commands go first, while the window is whole: a host command tells its host from its
    // destructor, and the host may still ask the window about itself then.
    ClearCommands();

    auto& live = wndState().liveWindows;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // The layer-order window of this window closes: its list would name a window that is gone.
    wndLayerWnd().ForgetWindow(this);

    WndPlatform& platform = wndPlatform();
    if (HasView()) {
        platform.StopTimer(view, kWndTimerCamera);
        platform.StopTimer(view, kWndTimerXrefs);
    }
    gerber.reset();
    ltPatterns.clear();
    // The navigator's window belongs to the host's window and would outlive its record.
    if (navigator)
        navigator->Detach();
    navigator.reset();
    emuPath = WndEmulatorPath{};
    travel.Init();
    stl.model.reset();
    toolPath.first.Clear();
    toolPath.second.Clear();
    toolPath.count = 0;
    toolPath.pause = false;
    if (tinProgress.window) {
        platform.DestroyView(tinProgress.button);
        platform.DestroyView(tinProgress.window);
        tinProgress.button = nullptr;
        tinProgress.window = nullptr;
    }
    needle.outlines.Clear();
    ownFont.Clear();
    hotGrip = nullptr;
    grips.Clear();
    gripCount = 0;
    regen = CRegenBuffer();
    brushes.Clear();
    pens.Clear();
}

void ZvWindow::UseOwnAids()
{
    activePtrack = &ownPtrack;
    activeOsnap = &ownOsnap;
    activeGrid = &ownGrid;
    activeRectSnap = &ownRectSnap;
}

void ZvWindow::RegisterWindowCommands()
{
    wndRegisterCommands(*this, kWndDrawingCommands);
}

bool ZvWindow::ExeBuiltinCmd(int32_t id, int32_t param)
{
    const WndCmdHandler handler = wndFindCmdHandler(id);
    const bool done = handler && handler(*this, param);
    ZvEventFiring firing(CAD_EVENT_CMD1);
    if (firing.Active()) {
        ZvEventPayload& payload = firing.Payload();
        payload.window = Handle();
        payload.ints[0] = id;
        payload.ints[1] = param;
        firing.Fire();
    }
    return done;
}

void ZvWindow::ForgetBlock(const ZvDbBlock& gone)
{
    if (prevBlock == &gone)
        prevBlock = nullptr;
    if (block != &gone)
        return;
    // As showing no block, told to nobody: the drawing is being taken apart.
    clipEditMode = false;
    block = nullptr;
    // Markers, grips and active viewports of the block go with it.
    curMarker = nullptr;
    hotGrip = nullptr;
    EndGripDrag();
    grips.Clear();
    gripCount = 0;
    takenVport = nullptr;
    menuVport = nullptr;
    UseOwnAids();
    if (HasView())
        wndPlatform().StopTimer(view, kWndTimerXrefs);
}

bool ZvWindow::SetLtRangeText(std::u16string_view text)
{
    const std::optional<WndLtRange> range = wndLtRangeParse(text);
    if (!range)
        return false;
    ltRange = *range;
    wndState().ltRangeDefault = *range;
    return true;
}

bool wndIsLive(const ZvWindow* window)
{
    const auto& live = wndState().liveWindows;
    return window && std::find(live.begin(), live.end(), window) != live.end();
}
