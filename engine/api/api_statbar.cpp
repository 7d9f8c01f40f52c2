// Status bars a host makes: each a child window of the host's, with text cells under the host's
// keys; its properties 501 to 507. The bars live until deleted or until the engine's last stop.
#include "engine/api/api_drawing.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_props.h"
#include "engine/api/api_text.h"
#include "engine/base/statusbar.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The static list is built on the first call and owns the bars through unique_ptr. Growth or an
// erase moves only the pointers, so a CYqStatusBar& held by a caller stays valid while other bars
// come and go.
std::vector<std::unique_ptr<CYqStatusBar>>& Bars()
{
    static std::vector<std::unique_ptr<CYqStatusBar>> bars;
    return bars;
}

// The pointer found for the handle must also pass IsStatusBar. Callers test only for null and need
// not know which of the two steps failed.
CYqStatusBar* Bar(ApiHandle handle)
{
    CYqStatusBar* bar = apiHandleGet<CYqStatusBar>(handle);
    return CYqStatusBar::IsStatusBar(bar) ? bar : nullptr;
}

// Integer property values travel through the shared integer register, not as arguments, so the
// caller must have filled it beforehand. On a non-integer type the output is left as it was.
bool IntRegister(int32_t valueType, int32_t& value)
{
    if (!apiIsIntType(valueType))
        return false;
    value = apiRegisters().integer;
    return true;
}

// The new value is already waiting in the result text or the integer register when this runs. The
// font name is the one text property, so it is settled before the integer check, which would
// otherwise refuse it.
bool PutStatbarProp(CYqStatusBar& bar, int32_t id, int32_t valueType)
{
    int32_t value = 0;
    if (id == CAD_PROP_SBAR_FONTNAME) {
        if (valueType != kApiTypeText)
            return false;
        bar.SetFontFace(apiResultText());
        return true;
    }
    if (!IntRegister(valueType, value))
        return false;
    switch (id) {
    // Height is the only integer property whose setter can refuse the value; the other cases
    // report success whatever number arrives.
    case CAD_PROP_SBAR_H: return bar.SetHeight(value);
    case CAD_PROP_SBAR_FONTSIZE: bar.SetFontSize(value); return true;
    case CAD_PROP_SBAR_TEXTY: bar.SetTextY(value); return true;
    case CAD_PROP_SBAR_TEXTCOLOR: bar.SetTextColour(static_cast<YqColour>(value)); return true;
    case CAD_PROP_SBAR_BGCOLOR: bar.SetBackColour(static_cast<YqColour>(value)); return true;
    case CAD_PROP_SBAR_FRAMECOLOR: bar.SetFrameColour(static_cast<YqColour>(value)); return true;
    default: return false;
    }
}

// The value is left in the integer register, or in the result text for the font name, and the
// return says only whether the id is known. An unknown id leaves both untouched.
bool GetStatbarProp(const CYqStatusBar& bar, int32_t id)
{
    int32_t& out = apiRegisters().integer;
    switch (id) {
    case CAD_PROP_SBAR_H: out = bar.Height(); return true;
    case CAD_PROP_SBAR_FONTNAME: apiSetResultText(bar.FontFace()); return true;
    case CAD_PROP_SBAR_FONTSIZE: out = bar.FontSize(); return true;
    case CAD_PROP_SBAR_TEXTY: out = bar.TextY(); return true;
    case CAD_PROP_SBAR_TEXTCOLOR: out = static_cast<int32_t>(bar.TextColour()); return true;
    case CAD_PROP_SBAR_BGCOLOR: out = static_cast<int32_t>(bar.BackColour()); return true;
    case CAD_PROP_SBAR_FRAMECOLOR: out = static_cast<int32_t>(bar.FrameColour()); return true;
    default: return false;
    }
}

// Runs the body only on a bar that resolves. Its 0 for a bad handle equals the fallback the
// exports give apiGuard, so a host sees one failure value.
template <class Body>
int32_t WithBar(ZVHANDLE hStatbar, Body&& body)
{
    CYqStatusBar* bar = Bar(hStatbar);
    return bar ? body(*bar) : 0;
}

} // namespace

bool apiStatbarProp(ApiHandle handle, int32_t id, int32_t valueType, bool put)
{
    CYqStatusBar* bar = Bar(handle);
    if (!bar)
        return false;
    // Reading ignores valueType: the property id alone decides whether the answer lands in the
    // register or in the result text.
    return put ? PutStatbarProp(*bar, id, valueType) : GetStatbarProp(*bar, id);
}

void apiStatbarsFree()
{
    // The signatures of all bars are cleared before the first bar is destroyed, the same order
    // zvDeleteStatbar keeps for a single bar.
    for (const auto& bar : Bars())
        bar->ClearSignature();
    Bars().clear();
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvCreateStatbar(uintptr_t hWndParent)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        auto bar = std::make_unique<CYqStatusBar>(apiMakeStatusBarView());
        // Until Create succeeds the local unique_ptr is the sole owner, so a failed bar is
        // destroyed on return and never enters the list.
        if (!bar->Create(reinterpret_cast<YqWindowHandle>(hWndParent)))
            return ZVHANDLE{0};
        // The handle is read before the move, because bar is null once the list has taken it.
        const ZVHANDLE handle = bar->Handle();
        Bars().push_back(std::move(bar));
        return handle;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDeleteStatbar(ZVHANDLE hStatbar)
{
    return apiGuard(0, [&] {
        return WithBar(hStatbar, [](CYqStatusBar& bar) {
            auto& bars = Bars();
            bar.ClearSignature();
            // The erase destroys the bar by matching its address, so the reference is dead
            // afterwards. Anything that touches the bar must come before this line.
            std::erase_if(bars, [&](const auto& held) { return held.get() == &bar; });
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvStatbarResize(ZVHANDLE hStatbar, int32_t Left, int32_t Top, int32_t Width,
                                                int32_t Height)
{
    return apiGuard(0, [&] {
        return WithBar(hStatbar, [&](CYqStatusBar& bar) {
            // Resize takes its sizes in another order than the export: Left 0, Top 580, Width 800,
            // Height 20 becomes Resize(20, 800, 0, 580).
            bar.Resize(Height, Width, Left, Top);
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvStatbarCell(ZVHANDLE hStatbar, int32_t Id, int32_t Pos)
{
    return apiGuard(0, [&] {
        return WithBar(hStatbar, [&](CYqStatusBar& bar) {
            // AddCell wants the position first and the id second, the reverse of the export's
            // parameters.
            bar.AddCell(Pos, Id);
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvStatbarText(ZVHANDLE hStatbar, int32_t Id, const ZVCHAR* szText)
{
    return apiGuard(0, [&] {
        return WithBar(hStatbar, [&](CYqStatusBar& bar) { return bar.SetCellText(Id, apiText(szText)) ? 1 : 0; });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvStatbarRedraw(ZVHANDLE hStatbar)
{
    return apiGuard(0, [&] {
        return WithBar(hStatbar, [](CYqStatusBar& bar) {
            bar.Redraw();
            return 1;
        });
    });
}
