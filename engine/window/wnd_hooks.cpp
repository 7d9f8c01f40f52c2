// The window's table of hooks and its registry of dialogs.
#include "engine/window/wnd_hooks.h"

#include "engine/window/wnd_basewnd.h"

// Gives the process one table of hooks and one registry of dialogs, each made on the first call of
// its accessor and handed out by reference, so every caller changes the same object. The registry
// keeps each dialog as a function over an untyped record pointer, next to the type that the record
// must have. Opening runs through Find, which matches name and type, and then OpenHeld, which
// calls the dialog. That type match is what makes the cast back to the record in Register valid.
WndHooks& wndHooks()
{
    // Never destroyed, like the window state: a window may still be told of a destroyed block
    // while the process ends.
    static WndHooks& hooks = *new WndHooks;
    return hooks;
}

// Every hook is a function of the same size: a hook added to the table and not to the list below
// stops the build.
inline constexpr size_t kWndHookCount = 43;
// The 43 are 20 hooks of the window and 23 paint layers. The assert compares the table with the
// constant alone, so a new hook needs both the constant raised and its line added to the list.
static_assert(sizeof(WndHooks) == kWndHookCount * sizeof(std::function<void()>));

// The names view string literals and outlive the table, while the flags are a snapshot that later
// filling does not change.
std::vector<std::pair<std::string_view, bool>> wndHookStates(const WndHooks& h)
{
    const WndPaintLayers& p = h.paint;
    std::vector<std::pair<std::string_view, bool>> states{
        {"refreshPropValues", bool(h.refreshPropValues)},
        {"refreshPropWindow", bool(h.refreshPropWindow)},
        {"rebuildLayoutTabs", bool(h.rebuildLayoutTabs)},
        {"refreshNavigator", bool(h.refreshNavigator)},
        {"navigatorFollowView", bool(h.navigatorFollowView)},
        {"cameraTick", bool(h.cameraTick)},
        {"cameraPicture", bool(h.cameraPicture)},
        {"engineCursor", bool(h.engineCursor)},
        {"emulatorPoint", bool(h.emulatorPoint)},
        {"emulatorSegment", bool(h.emulatorSegment)},
        {"emulatorStop", bool(h.emulatorStop)},
        {"needlePick", bool(h.needlePick)},
        {"needlePress", bool(h.needlePress)},
        {"needleRelease", bool(h.needleRelease)},
        {"needleCursor", bool(h.needleCursor)},
        {"clipboardPastable", bool(h.clipboardPastable)},
        {"deleteOuterContours", bool(h.deleteOuterContours)},
        {"progressView", bool(h.progressView)},
        {"terrainCommand", bool(h.terrainCommand)},
        {"terrainKey", bool(h.terrainKey)},
        {"paint.paper", bool(p.paper)},
        {"paint.gridLines", bool(p.gridLines)},
        {"paint.snapArea", bool(p.snapArea)},
        {"paint.emulatorScene", bool(p.emulatorScene)},
        {"paint.nodeGrid", bool(p.nodeGrid)},
        {"paint.gerber", bool(p.gerber)},
        {"paint.terrain", bool(p.terrain)},
        {"paint.clipRects", bool(p.clipRects)},
        {"paint.clearTravelPaths", bool(p.clearTravelPaths)},
        {"paint.buildTravelPaths", bool(p.buildTravelPaths)},
        {"paint.travelPaths", bool(p.travelPaths)},
        {"paint.grips", bool(p.grips)},
        {"paint.vertexNumbers", bool(p.vertexNumbers)},
        {"paint.needleNumbers", bool(p.needleNumbers)},
        {"paint.needleOverlay", bool(p.needleOverlay)},
        {"paint.hasNeedlePlan", bool(p.hasNeedlePlan)},
        {"paint.needleEntity", bool(p.needleEntity)},
        {"paint.captionBox", bool(p.captionBox)},
        {"paint.sliceCaption", bool(p.sliceCaption)},
        {"paint.hostGrips", bool(p.hostGrips)},
        {"paint.vportFrames", bool(p.vportFrames)},
        {"paint.gridDots", bool(p.gridDots)},
        {"paint.hoverText", bool(p.hoverText)},
    };
    return states;
}

WndDialogRegistry& wndDialogs()
{
    static WndDialogRegistry& dialogs = *new WndDialogRegistry;
    return dialogs;
}

// An unknown name is ignored.
void WndDialogRegistry::Remove(std::u16string_view name)
{
    if (const auto it = entries.find(name); it != entries.end())
        entries.erase(it);
}

bool WndDialogRegistry::Has(std::u16string_view name) const
{
    return entries.find(name) != entries.end();
}

// The names are copies, so a caller may remove dialogs while walking them.
std::vector<std::u16string> WndDialogRegistry::Names() const
{
    std::vector<std::u16string> names;
    names.reserve(entries.size());
    for (const auto& [name, entry] : entries)
        names.push_back(name);
    return names;
}

void WndDialogRegistry::StandInForAll(const std::function<intptr_t(std::u16string_view name, CBaseWnd& window)>& standIn)
{
    // Only the function is replaced: the record type stays, so a record of another type is still
    // refused. Each function owns its copy of the name.
    for (auto& [name, entry] : entries)
        entry.open = [standIn, shown = name](CBaseWnd& window, void*) { return standIn(shown, window); };
}

const WndDialogRegistry::Entry* WndDialogRegistry::Find(std::u16string_view name, std::type_index record) const
{
    const auto it = entries.find(name);
    // Asking for dlgTypedValue with a WndInputValueRecord gives null here, and Open then returns
    // the caller's unregistered value.
    return it != entries.end() && it->second.record == record ? &it->second : nullptr;
}

intptr_t WndDialogRegistry::OpenHeld(const Entry& entry, CBaseWnd& window, void* record, ZvDbDrawing* named)
{
    // A copy: the dialog may register another under its name while it is open.
    const auto open = entry.open;
    const WndBusyScope busyScope(window);
    // Both guards are named locals, so they last until the dialog has answered; named is null when
    // the record has no drawing member.
    const WndDrawingsHold held{named};
    return open(window, record);
}
