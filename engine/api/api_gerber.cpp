// The Gerber exports: loading a file into a window's Gerber layers (asked for with the open
// dialog when no name is given) and closing them.
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/base/progressbox.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqlang.h"
#include "engine/features/gbr_layers.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <string>

namespace {

// Loads a Gerber file into the layer set a window owns, or closes that set, and redraws the
// window. A load may first run the open dialog and then shows a progress box; since the window can
// vanish meanwhile, its pointer is fetched anew from the handle after each of these stages. The
// remembered image folder and the message caption come from the shared window state.
constexpr std::u16string_view kGerberFilter = u"Gerber file  (*.gbr)|*.gbr|";
constexpr std::u16string_view kGerberExt = u"gbr";
constexpr std::u16string_view kGerberAsk = u"<Dialog>";
constexpr int32_t kGerberProgressWidth = 300;
constexpr int32_t kGerberProgressHeight = 70;

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvGbrLoad(ZVHANDLE hZvWnd, const ZVCHAR* szFileName)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window || !window->gerber)
            return 0;
        std::u16string name(apiText(szFileName));
        if (name.empty() || name == kGerberAsk) {
            // The dialog works on a copy of the folder, so a cancelled choice leaves the
            // remembered folder as it was; it is stored back only once a file was chosen.
            std::u16string folder = wndState().imageFolder;
            int32_t filterIndex = 1;
            bool chosen = false;
            {
                // The inner block ends the busy mark as soon as the dialog returns, before the
                // early exit or the second lookup.
                const WndBusyScope busy(*window);
                chosen = yqOpenFileDialog(folder, reinterpret_cast<YqWindowRef>(window->view), kGerberFilter,
                                          kGerberExt, name, filterIndex);
            }
            if (!chosen || name.empty()) {
                apiState().errorCode = CAD_ERR_USERCANCEL;
                return 0;
            }
            wndState().imageFolder = folder;
        }
        // The window is looked up again: the dialog's message loop may have closed it.
        window = apiFindWindow(hZvWnd);
        if (!window || !window->gerber)
            return 0;
        const auto makeView = wndHooks().progressView;
        // The view hook is optional; without one the progress box is built on a null view.
        ProgressBox progress(makeView ? makeView() : nullptr);
        progress.Create(kGerberProgressHeight, kGerberProgressWidth, window->view, wndState().messageCaption);
        progress.SetText(yqLangText(u"GBR_LOADING1"));
        bool loaded = false;
        {
            const WndBusyScope busy(*window);
            loaded = CGbrLayerSet(*window->gerber).Load(name, &progress);
        }
        progress.Close();
        // A window that is gone by now only skips the redraw; the result still follows from
        // whether the load succeeded.
        window = apiFindWindow(hZvWnd);
        if (window)
            window->Redraw();
        if (!loaded) {
            apiState().errorCode = CAD_ERR_FILELOAD;
            return 0;
        }
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvGbrClose(ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window || !window->gerber)
            return 0;
        CGbrLayerSet(*window->gerber).Close();
        window->Redraw();
        return 1;
    });
}
