// The drawing window's part of the utilities: the view-changed hook, its timers, the ruler
// corner, the version box, the clip-rectangle edit mode and the picture file's defaults.
#include "engine/window/wnd_window.h"

#include "engine/base/base_state.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/database/db_xref_list.h"
#include "engine/window/wnd_block.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <set>

namespace {

// The day this library was built, as the version box shows it.
std::u16string windowUtilBuildDate()
{
    constexpr std::string_view date = __DATE__;
    return {date.begin(), date.end()};
}

} // namespace

void ZvWindow::OnViewChanged()
{
    // The magnifier sets a view of its own only to paint it.
    if (magnifierPainting || Offscreen())
        return;
    const WndHooks& hooks = wndHooks();
    Redraw();
    if (hooks.refreshPropValues)
        hooks.refreshPropValues(*this);
    wndFireWndView(*this);
    if (block)
        block->view = visible;
    if (navigator && hooks.navigatorFollowView)
        hooks.navigatorFollowView(*this, visible);
}

void ZvWindow::OnTimer(uintptr_t id)
{
    if (id == kWndTimerCamera) {
        const auto& cameraTick = wndHooks().cameraTick;
        if (cameraTick && cameraTick(*this)) {
            if (HasView())
                wndPlatform().StopTimer(view, kWndTimerCamera);
            Redraw();
        }
        return;
    }
    if (id != kWndTimerXrefs || !block || dbXrefReloadChanged() == 0)
        return;
    // The external drawings are shared by the whole process: every window's drawing takes the
    // ones read again, not only the drawing of the window whose timer came first.
    std::set<ZvDbDrawing*> updated;
    const std::vector<ZvWindow*> windows = wndState().liveWindows;
    for (ZvWindow* window : windows) {
        if (!window->Block())
            continue;
        ZvDbDrawing& drawing = window->Block()->Drawing();
        if (updated.insert(&drawing).second)
            drawing.UpdateXrefs(nullptr);
        window->Redraw();
    }
}

void ZvWindow::OnRulerCorner()
{
    ZvEventFiring firing(kEventRulerCorner);
    const bool delivered = firing.Active();
    if (delivered)
        firing.Payload().window = Handle();
    firing.Fire();
    if (!delivered && baseState().cornerBitmap) {
        ShowVersionBox();
        Focus();
    }
}

void ZvWindow::ShowVersionBox()
{
    const WndUtilState& util = wndState().util;
    WndPlatform& platform = wndPlatform();
    const std::u16string text =
        yqLangFormat(kWndVersionFormat, {u"s", u"s", u"s", u"s"}, {wndState().messageCaption, util.versionText, windowUtilBuildDate(),
                                           platform.ModuleFileName(platform.EngineModule())});
    AskMessageBox(text, wndState().messageCaption, kMbOk | kMbIconInformation);
    Redraw();
    Focus();
}

void ZvWindow::SetClipRectsEdit(bool on)
{
    if (!block || on == clipEditMode)
        return;
    if (!block->IsModelSpace())
        ShowModel();
    // Clip rectangles are edited in model space only; a window that could not show it stays out.
    if (on && (!block || !block->IsModelSpace()))
        return;
    clipEditMode = on;
}

void wndInitPictureFileRecord(ZvRasterParams& record)
{
    record = ZvRasterParams{};
    const std::u16string path = yqFormatPrintf(kWndPictureFileFormat, {wndState().util.defaultFolder});
    std::copy_n(path.begin(), std::min(path.size(), record.fileName.size() - 1), record.fileName.begin());
}
