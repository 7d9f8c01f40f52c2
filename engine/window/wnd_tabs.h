// CWndTabs: the layout tab strip along the bottom of a drawing window made with the tab-strip
// flag. The tab bar does its own painting, scrolling and tooltips; the strip answers the bar's
// questions for the window: a chosen tab goes to the window's open-block operation, a right click
// to its layouts command, and the bar never deletes a tab itself.
#pragma once

#include "engine/base/tabbar.h"

#include <cstdint>
#include <memory>
#include <string_view>

class CBaseWnd;

// The strip's geometry in the bar's order: margin 5, tab height 17, current extra 3, outer gap 3
// (28 pixels high), text offsets 1 and 3, font height 13.
inline constexpr TabBarMetrics kWndTabMetrics{.outerFrame = true,
                                              .sideLines = true,
                                              .margin = 5,
                                              .tabHeight = 17,
                                              .currentExtra = 3,
                                              .outerGap = 3,
                                              .textOffset = 1,
                                              .currentTextOffset = 3,
                                              .fontHeight = 13,
                                              .upright = false};
// The strip's colours in the bar's order.
inline constexpr TabBarColours kWndTabColours{.background = 0xFFFFFF,
                                              .tabFill = 0xE9F0F7,
                                              .tabOutline = 0x282828,
                                              .tabText = 0xFFFFFF,
                                              .currentFill = 0xF0F0F0,
                                              .currentOutline = 0,
                                              .currentText = 0};

// The 64-bit identifier of a tab from its two 32-bit halves.
constexpr uint64_t wndTabId(uint32_t low, uint32_t high)
{
    return (uint64_t{high} << 32) | low;
}

class CWndTabs final : public CYqCtrlTabs {
public:
    // Takes the window's geometry, colours and the button tooltips of the language table.
    CWndTabs(CBaseWnd& owner, std::unique_ptr<TabBarView> newView);

    void OnTabRemoved(CYqBaseTab* tab) override;
    bool CanDeleteTab(CYqBaseTab* tab) override;
    bool OnTabSelect(CYqBaseTab* tab) override;
    bool OnCloseButton(CYqBaseTab* tab) override;
    void OnContextMenu(CYqBaseTab* tab, YqPixelPoint screen) override;
    void OnCommand(uint16_t command) override;

    // Appends a tab and lays the bar out; false when a tab has the identifier already.
    bool Add(std::u16string_view caption, std::u16string_view tooltip, void* userData, uint64_t id);
    // The tab becomes current without asking the window; false when no tab has the identifier.
    bool Select(uint64_t id);

private:
    CBaseWnd& window;
};
