// The layout tab strip: the strip's answers to its bar, the window's tab operations and the
// rebuild from the drawing's block table.
#include "engine/window/wnd_tabs.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

// Links the tab bar and its window in both directions. A chosen tab goes through OnTabSelect to
// OnOpenBlock, which switches the shown block or, when there is none, fires an event for the host.
// The other way, RebuildLayoutTabs empties the strip and refills it through Add and Select. Layout
// tabs carry their block's id, and that id is what ties a tab back to its block. The strip keeps a
// reference to its window, so the window must outlive it.
CWndTabs::CWndTabs(CBaseWnd& owner, std::unique_ptr<TabBarView> newView)
    : CYqCtrlTabs(std::move(newView)), window(owner)
{
    Metrics() = kWndTabMetrics;
    Colours() = kWndTabColours;
    SetTooltipTexts(yqLangText(u"LTT_SCROLLLEFT"), yqLangText(u"LTT_SCROLLRIGHT"), yqLangText(u"LTT_FCLOSE"));
}

void CWndTabs::OnTabRemoved(CYqBaseTab* /*tab*/) {}

bool CWndTabs::CanDeleteTab(CYqBaseTab* /*tab*/)
{
    return false;
}

bool CWndTabs::OnTabSelect(CYqBaseTab* tab)
{
    return window.OnOpenBlock(tab);
}

bool CWndTabs::OnCloseButton(CYqBaseTab* /*tab*/)
{
    return false;
}

void CWndTabs::OnContextMenu(CYqBaseTab* /*tab*/, YqPixelPoint /*screen*/)
{
    window.ExeLayoutCmd();
}

void CWndTabs::OnCommand(uint16_t /*command*/) {}

bool CWndTabs::Add(std::u16string_view caption, std::u16string_view tooltip, void* userData, uint64_t id)
{
    // Identifiers stay unique because FindTab, and so Select, looks a tab up by nothing else.
    if (FindTab(id))
        return false;
    if (!AddTab(std::make_unique<CYqBaseTab>(caption, tooltip, userData, id)))
        return false;
    Layout();
    return true;
}

bool CWndTabs::Select(uint64_t id)
{
    CYqBaseTab* const tab = FindTab(id);
    return tab && SelectTab(tab, false);
}

bool ZvWindow::TabAdd(std::u16string_view caption, std::u16string_view tooltip, void* userData, uint32_t idLow,
                      uint32_t idHigh)
{
    // The halves 5 and 1 give the identifier 0x100000005; a window without a strip answers false.
    return tabs && tabs->Add(caption, tooltip, userData, wndTabId(idLow, idHigh));
}

bool ZvWindow::TabSelect(uint32_t idLow, uint32_t idHigh)
{
    return tabs && tabs->Select(wndTabId(idLow, idHigh));
}

bool ZvWindow::TabClear()
{
    if (!tabs)
        return false;
    tabs->RemoveAll();
    tabs->Layout();
    return true;
}

bool ZvWindow::RebuildLayoutTabs()
{
    if (!tabs || !block)
        return false;
    tabs->RemoveAll();
    if (block->IsOrdinary()) {
        // The strip stays empty while a block is edited.
        tabs->Layout();
        return true;
    }
    ZvDbDrawing& drawing = block->Drawing();
    for (ZvDbBlock* b = drawing.Blocks().FirstBlock(); b; b = b->NextBlock())
        if (b->IsLayout() && !b->IsDeleted())
            tabs->Add(b->Name(), b->Description(), b, b->id);
    // Select fails when the shown block has no tab. Add lays out only after adding one, so an
    // empty strip needs this call after RemoveAll.
    if (!tabs->Select(block->id))
        tabs->Layout();
    return true;
}

bool ZvWindow::OnOpenBlock(const CYqBaseTab* tab)
{
    if (EmulatorMode() || !tab)
        return false;
    if (block) {
        // The block is searched by id rather than taken from the tab's user data, so one deleted
        // since the last rebuild is not opened.
        ZvDbBlock* shown = nullptr;
        for (ZvDbBlock* b = block->Drawing().Blocks().FirstBlock(); b && !shown; b = b->NextBlock())
            if (b->id == tab->id && !b->IsDeleted())
                shown = b;
        // Choosing the block already shown answers false and leaves it alone.
        return shown && shown != block && SetBlock(shown, false);
    }
    // No drawing shown: the host may use the strip for tabs of its own.
    ZvEventFiring firing(CAD_EVENT_WNDTAB);
    if (firing.Active()) {
        ZvEventPayload& p = firing.Payload();
        p.window = Handle();
        // Only the low half of the identifier is passed on: 0x100000005 arrives as 5.
        p.ints[0] = static_cast<int32_t>(static_cast<uint32_t>(tab->id));
    }
    return firing.Fire() != 0;
}

void wndInstallLayoutTabs(WndHooks& hooks)
{
    hooks.rebuildLayoutTabs = [](ZvWindow& window) { window.RebuildLayoutTabs(); };
}
