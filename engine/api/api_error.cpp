// The global error code and its texts.
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <array>

namespace {
// The language keys of the error codes' texts; none for 0 and 10.
constexpr std::array<std::u16string_view, 12> kErrorKeys{
    u"",
    u"API_ERR_TYPE",
    u"API_ERR_TAG",
    u"API_ERR_CANCEL",
    u"API_ERR_FILENAME",
    u"API_ERR_LOAD",
    u"API_ERR_SAVE",
    u"API_ERR_BLOCKREF",
    u"API_ERR_VIEWREF",
    u"API_ERR_HATCHASSOC",
    u"",
    u"API_ERR_INUSE",
};
// A host asks for the text of an error at any time, before the language table is filled too.
std::u16string_view ErrorText(std::u16string_view key)
{
    return yqLangFind(key) ? yqLangText(key) : yqEnglishText(key);
}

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
        if (text.empty() && s.errorCode >= 1 && static_cast<size_t>(s.errorCode) < kErrorKeys.size() &&
            !kErrorKeys[static_cast<size_t>(s.errorCode)].empty())
            text = ErrorText(kErrorKeys[static_cast<size_t>(s.errorCode)]);
        auto& block = s.errorTextBlock;
        block.fill(0);
        const size_t n = std::min(text.size(), block.size() - 1);
        std::copy_n(text.begin(), n, block.begin());
        apiSetResultText(std::u16string_view(block.data(), n));
        return apiOut(block.data());
    });
}
