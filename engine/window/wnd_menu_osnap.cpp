// The object-snap popup of Shift + right button: the running modes with their switch, or the
// one-shot mode of the next pick while a command runs, a grip is hot or a viewport is taken.
#include "engine/window/wnd_window.h"

#include "engine/database/db_aids.h"
#include "engine/window/wnd_menu.h"
#include "engine/window/wnd_platform.h"

#include <array>
#include <string_view>

namespace {

constexpr int32_t kOsnapMenuSwitch = 1;
constexpr int32_t kOsnapMenuNone = 1100;

struct OsnapMenuMode {
    int32_t id; // 0: a separator
    int32_t bit;
    std::u16string_view key;
};

constexpr std::array<OsnapMenuMode, 12> kOsnapMenuModes{{
    {1102, kOsnapEndpoint, u"SNAP_MENU_ENDPOINT"},
    {1103, kOsnapMidpoint, u"SNAP_MENU_MIDPOINT"},
    {1107, kOsnapInter, u"SNAP_MENU_INTERSEC"},
    {0, 0, {}},
    {1104, kOsnapCenter, u"SNAP_MENU_CENTER"},
    {1105, kOsnapQuadrant, u"SNAP_MENU_QUADRANT"},
    {1109, kOsnapTangent, u"SNAP_MENU_TANGENT"},
    {0, 0, {}},
    {1108, kOsnapPerpend, u"SNAP_MENU_PERPEND"},
    {1101, kOsnapNode, u"SNAP_MENU_NODE"},
    {1110, kOsnapInsert, u"SNAP_MENU_INSERT"},
    {1106, kOsnapNearest, u"SNAP_MENU_NEAR"},
}};

// Sets or clears one running mode through its own setter, which reports the change.
void SetRunningMode(ZvOsnap& osnap, int32_t bit, bool on)
{
    switch (bit) {
    case kOsnapNode: osnap.SetNode(on); break;
    case kOsnapEndpoint: osnap.SetEndpoint(on); break;
    case kOsnapMidpoint: osnap.SetMidpoint(on); break;
    case kOsnapCenter: osnap.SetCenter(on); break;
    case kOsnapNearest: osnap.SetNearest(on); break;
    case kOsnapInter: osnap.SetIntersection(on); break;
    case kOsnapPerpend: osnap.SetPerpendicular(on); break;
    case kOsnapTangent: osnap.SetTangent(on); break;
    case kOsnapQuadrant: osnap.SetQuadrant(on); break;
    case kOsnapInsert: osnap.SetInsert(on); break;
    default: break;
    }
}

// Switches running snap, telling the host.
void SetRunning(ZvOsnap& osnap, bool on)
{
    osnap.running = on;
    osnap.FireChanged();
}

} // namespace

bool ZvWindow::OsnapMenu(int32_t x, int32_t y)
{
    ZvOsnap& osnap = *activeOsnap;
    const bool oneShotMode = CurrentCmd() != nullptr || hotGrip != nullptr || takenVport != nullptr;
    WndMenu menu;
    // The check marks show the running modes: snap is switched on for them and back before the
    // popup opens.
    const bool wasRunning = osnap.running;
    if (!oneShotMode) {
        menu.Add(kOsnapMenuSwitch, u"DG_OSNAP_ON", wasRunning ? kMfChecked : 0);
        menu.Separator();
        if (!wasRunning)
            SetRunning(osnap, true);
    }
    for (const OsnapMenuMode& mode : kOsnapMenuModes) {
        if (mode.id == 0) {
            menu.Separator();
            continue;
        }
        const bool checked = osnap.oneShot != 0 ? osnap.oneShot == mode.bit
                                                : osnap.running && (osnap.modes & mode.bit) != 0;
        menu.Add(mode.id, mode.key, checked ? kMfChecked : 0);
    }
    if (CurrentCmd() || hotGrip)
        menu.Add(kOsnapMenuNone, u"SNAP_MENU_NONE");
    if (!oneShotMode && !wasRunning)
        SetRunning(osnap, false);

    const int32_t chosen = menu.Track(*this, {x, y});
    if (chosen == kOsnapMenuNone) {
        osnap.oneShot = kOsnapNone;
    } else if (chosen == kOsnapMenuSwitch) {
        if (!oneShotMode)
            SetRunning(osnap, !osnap.running);
    } else {
        for (const OsnapMenuMode& mode : kOsnapMenuModes) {
            if (mode.id == 0 || mode.id != chosen)
                continue;
            if (oneShotMode)
                osnap.oneShot = mode.bit;
            else
                SetRunningMode(osnap, mode.bit, (osnap.modes & mode.bit) == 0);
        }
    }
    Redraw();
    return true;
}
