// A popup menu as the drawing window builds it: items in order, each an identifier with the text
// of its language key (the key itself when the table has none), greyed or checked, and
// separators. The answer seam shows it (TrackPopupMenu on Windows) and answers the chosen
// identifier.
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/window/wnd_coordspace.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CBaseWnd;

// The one way the window and its commands show a popup menu: over the window's view at a client
// pixel, the window held busy (and with it the drawing it shows) while the menu is up. The
// answer seam's answer: the chosen identifier, 0 when dismissed, kYqMenuFailed when it could not
// be made; an empty menu is not shown and answers 0.
int32_t wndPopupMenu(CBaseWnd& window, std::span<const YqMenuItem> items, const WndPixel& pixel);

class WndMenu {
public:
    void Add(int32_t id, std::u16string_view key, uint32_t flags = 0);
    void Separator();
    bool Empty() const { return items.empty(); }
    size_t Count() const { return items.size(); }
    const std::vector<YqMenuItem>& Items() const { return items; }
    // The language keys of the items in order; empty for separators.
    const std::vector<std::u16string>& Keys() const { return keys; }
    // The identifiers in order, 0 for separators.
    std::vector<int32_t> Ids() const;
    // The first item of the identifier, or null.
    const YqMenuItem* Find(int32_t id) const;
    // Shows the menu at the window's client pixel (wndPopupMenu); the chosen identifier, 0 when it
    // was dismissed or could not be made.
    int32_t Track(CBaseWnd& window, const WndPixel& pixel) const;

private:
    std::vector<YqMenuItem> items;
    std::vector<std::u16string> keys;
};
