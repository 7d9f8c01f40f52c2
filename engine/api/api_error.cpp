// The global error code and its texts.
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array<std::u16string_view, 12> kErrorTexts{
    u"",
    u"Wrong type of object",
    u"String tag is not found",
    u"User cancelled operation",
    u"Wrong filename",
    u"Load error",
    u"Save error",
    u"Unresolved block reference",
    u"Unresolved view reference",
    u"Unresolved hatch assoc",
    u"",
    u"Drawing is in use",
};
} // namespace

extern "C" ZVAPI int32_t ZVCALL zvGetErrorCode(void)
{
    return apiGuard(0, [] { return apiState().errorCode; });
}

extern "C" ZVAPI const ZVCHAR* ZVCALL zvGetErrorStr(void)
{
    return apiGuard<const ZVCHAR*>(nullptr, [] {
        ApiState& s = apiState();
        std::u16string_view text = s.customErrorText;
        if (text.empty() && s.errorCode >= 1 && static_cast<size_t>(s.errorCode) < kErrorTexts.size())
            text = kErrorTexts[static_cast<size_t>(s.errorCode)];
        auto& block = s.errorTextBlock;
        block.fill(0);
        const size_t n = std::min(text.size(), block.size() - 1);
        std::copy_n(text.begin(), n, block.begin());
        apiSetResultText(std::u16string_view(block.data(), n));
        return apiOut(block.data());
    });
}
