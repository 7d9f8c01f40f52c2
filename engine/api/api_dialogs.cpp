// The one-value Input dialog for the host: the owner resolved, the text kept for the next call.
#include "engine/api/api_drawing.h"
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_state.h"

#include <limits>
#include <optional>
#include <string>

namespace {

// The text typed last, shown the next time; as the result buffer holds it with its terminator.
constexpr size_t kValueUnits = kApiResultBufferUnits - 1;

std::u16string& LastValue()
{
    static std::u16string value;
    return value;
}

// A window of the system, the view of an engine window, or the active window for 0; none for a
// value that is neither.
std::optional<YqWindowRef> OwnerOf(uintptr_t hOwner)
{
    if (hOwner == 0)
        return apiActiveWindow();
    if (apiIsSystemWindow(hOwner))
        return static_cast<YqWindowRef>(hOwner);
    if (hOwner > std::numeric_limits<ApiHandle>::max())
        return std::nullopt;
    const ZvWindow* window = apiFindWindow(static_cast<ApiHandle>(hOwner));
    if (!window)
        return std::nullopt;
    return reinterpret_cast<YqWindowRef>(window->view);
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvDgGetValue(uintptr_t hOwner, int32_t X, int32_t Y, const ZVCHAR* szTitle,
                                             const ZVCHAR* szPrompt)
{
    return apiGuard(0, [&] {
        const std::optional<YqWindowRef> owner = OwnerOf(hOwner);
        if (!owner)
            return 0;
        std::u16string text = LastValue();
        const bool confirmed = dlgInputValueOver(*owner, X, Y, apiText(szTitle), apiText(szPrompt), text, kValueUnits);
        if (*owner)
            wndPlatform().Focus(reinterpret_cast<YqWindowHandle>(*owner));
        if (!confirmed)
            return 0;
        LastValue() = text;
        apiSetResultText(text);
        return 1;
    });
}
