/*
 * Builds popup menus as two lists that grow together, the items to show and their language keys,
 * so the same index serves both. Tracking a menu turns the client pixel into a screen pixel, holds
 * the window busy and hands the items to the answer seam. Every answer that is not a positive
 * identifier then becomes 0, so a failure reads like a dismissal.
 */
#include "engine/window/wnd_menu.h"

#include "engine/base/yqlang.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_state.h"

void WndMenu::Add(int32_t id, std::u16string_view key, uint32_t flags)
{
    // Other bits are dropped, so an item cannot become a separator through its flags.
    items.push_back({id, std::u16string(yqLangText(key)), flags & (kMfGrayed | kMfChecked)});
    keys.emplace_back(key);
}

void WndMenu::Separator()
{
    items.push_back({0, u"", kMfSeparator});
    keys.emplace_back();
}

std::vector<int32_t> WndMenu::Ids() const
{
    std::vector<int32_t> ids;
    ids.reserve(items.size());
    for (const YqMenuItem& item : items)
        ids.push_back((item.flags & kMfSeparator) ? 0 : item.command);
    return ids;
}

const YqMenuItem* WndMenu::Find(int32_t id) const
{
    for (const YqMenuItem& item : items)
        if (!(item.flags & kMfSeparator) && item.command == id)
            return &item;
    return nullptr;
}

int32_t wndPopupMenu(CBaseWnd& window, std::span<const YqMenuItem> items, const WndPixel& pixel)
{
    if (items.empty())
        return 0;
    const WndPixel screen = wndPlatform().ClientToScreen(window.view, pixel.x, pixel.y);
    const WndBusyScope busyScope(window);
    return yqPopupMenu(reinterpret_cast<YqWindowRef>(window.view), items, screen.x, screen.y);
}

int32_t WndMenu::Track(CBaseWnd& window, const WndPixel& pixel) const
{
    const int32_t chosen = wndPopupMenu(window, items, pixel);
    return chosen > 0 ? chosen : 0;
}
