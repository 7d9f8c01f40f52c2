// The engine's one progress box for hosts, and the owner rule of the host-facing dialogs.
#include "engine/api/api_drawing.h"
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/base/progressbox.h"
#include "engine/base/yqlang.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_window.h"

#include <memory>

namespace {

// The box is made on first use and outlives zvProgressDelete, which only closes it;
// apiProgressBoxFree destroys it. The owner is the window that gets the focus back on deletion, 0
// for none.
struct HostProgress {
    std::unique_ptr<ProgressBox> box;
    YqWindowRef owner = 0;
};

HostProgress& Progress()
{
    static HostProgress progress;
    return progress;
}

// Makes the box when there is none, so text and range calls made before zvProgressCreate still
// have an object to work on.
ProgressBox& Box()
{
    HostProgress& p = Progress();
    if (!p.box)
        p.box = std::make_unique<ProgressBox>(apiMakeProgressView());
    return *p.box;
}

// Asks without making a box, unlike Box().
bool BoxOpen()
{
    const HostProgress& p = Progress();
    return p.box && p.box->IsOpen();
}

} // namespace

// Tries 0 as the active window, then a system window as itself, then an engine handle as its view.
// No value means a refused handle, which callers must tell apart from an owner of 0.
std::optional<YqWindowRef> apiHostDialogOwner(uintptr_t hWnd)
{
    if (hWnd == 0)
        return apiActiveWindow();
    if (apiIsSystemWindow(hWnd))
        return hWnd;
    // The check stores the error code of the test.
    const ZvWindow* window = apiCheckWindow(hWnd <= UINT32_MAX ? static_cast<ApiHandle>(hWnd) : 0);
    if (!window)
        return std::nullopt;
    return reinterpret_cast<YqWindowRef>(window->view);
}

// A leading # marks a language key: "#Title" is looked up as "Title", other text is taken as it
// stands.
std::u16string apiKeyedText(std::u16string_view text)
{
    if (!text.empty() && text.front() == u'#')
        return std::u16string(yqLangText(text.substr(1)));
    return std::u16string(text);
}

void apiProgressBoxFree()
{
    HostProgress& p = Progress();
    if (p.box)
        p.box->Close();
    p.box.reset();
    p.owner = 0;
}

extern "C" ZVAPI int32_t ZVCALL zvProgressCreate(uintptr_t hZvWnd, int32_t W, int32_t H, const ZVCHAR* szTitle)
{
    return apiGuard(0, [&] {
        // Only one box can be open; a second create fails and leaves the first as it is.
        if (BoxOpen())
            return 0;
        const std::optional<YqWindowRef> owner = apiHostDialogOwner(hZvWnd);
        if (!owner)
            return 0;
        ProgressBox& box = Box();
        if (!box.Create(H, W, reinterpret_cast<YqWindowHandle>(*owner), apiKeyedText(apiText(szTitle))))
            return 0;
        // Stored only after Create has succeeded, so a failed call leaves no owner to focus later.
        Progress().owner = *owner;
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvProgressSetText(const ZVCHAR* szText)
{
    return apiGuard(0, [&] {
        ProgressBox& box = Box();
        box.SetText(apiKeyedText(apiText(szText)));
        box.Paint();
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvProgressStart(int32_t MinVal, int32_t MaxVal)
{
    return apiGuard(0, [&] {
        Box().SetRange(MinVal, MaxVal);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvProgressSetPos(int32_t Val)
{
    return apiGuard(0, [&] {
        ProgressBox& box = Box();
        // The valid range includes Low and excludes High; for a range of 0 to 10, a value of 10
        // only repaints and answers 0.
        if (Val < box.Low() || Val >= box.High()) {
            box.Paint();
            return 0;
        }
        // Sets the position one short and lets Step do the rest, so a jump advances along the same
        // path as zvProgressInc. For Val 5 the position is first set to 4.
        box.SetPosition(Val - 1);
        return box.Step() ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvProgressInc(void)
{
    return apiGuard(0, [&] { return Box().Step() ? 1 : 0; });
}

extern "C" ZVAPI int32_t ZVCALL zvProgressDelete(void)
{
    return apiGuard(0, [&] {
        if (!BoxOpen())
            return 0;
        HostProgress& p = Progress();
        p.box->Close();
        // The same object serves the next create, which would otherwise start with the old text.
        p.box->SetText(u"");
        if (p.owner)
            wndPlatform().Focus(reinterpret_cast<YqWindowHandle>(p.owner));
        p.owner = 0;
        return 1;
    });
}
