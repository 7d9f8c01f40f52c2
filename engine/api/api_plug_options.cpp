// The options of a loaded plug-in through the interface: the plug-in found by the file name of
// its library, its option read into or written from the shared result buffer. The key crosses
// as text and reaches the plug-in as the number it spells.
#include "engine/api/api_engine.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_plugins.h"
#include "engine/api/api_text.h"
#include "engine/runtime/api_state.h"

#include <optional>
#include <span>

namespace {

// The result buffer is cleared this far before a plug-in writes its option.
constexpr size_t kOptionClearUnits = 256;
// A key of more digits than this is no key.
constexpr size_t kOptionKeyDigitsMax = 9;

} // namespace

std::optional<int32_t> apiPlugOptionKey(std::u16string_view text)
{
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > kOptionKeyDigitsMax)
        return std::nullopt;
    int32_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

namespace {

// The plug-in of the file name that is enabled and whose library is loaded, or null.
const ZvPlugin* Usable(const ZvPlugin* plugin)
{
    return plugin && plugin->enabled && plugin->library ? plugin : nullptr;
}

// Clears the start of the result buffer and lets the plug-in write its option there; whether the
// plug-in is in the list at all.
bool ReadOption(const ZVCHAR* szFileName, const ZVCHAR* szKey)
{
    auto& buffer = apiState().apiResultBuffer;
    std::fill_n(buffer.begin(), kOptionClearUnits, u'\0');
    const ZvPlugin* plugin = apiPlugFindByFile(apiEngine().plugins, apiText(szFileName));
    if (!plugin)
        return false;
    const std::optional<int32_t> key = apiPlugOptionKey(apiText(szKey));
    if (Usable(plugin) && key)
        apiPlugGetOption(*plugin, *key, std::span<char16_t>(buffer));
    return true;
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvPlugGetOption2(const ZVCHAR* szFileName, const ZVCHAR* szKey)
{
    return apiGuard(0, [&] { return ReadOption(szFileName, szKey) ? 1 : 0; });
}

extern "C" ZVAPI const ZVCHAR* ZVCALL zvPlugGetOption(const ZVCHAR* szFileName, const ZVCHAR* szKey)
{
    return apiGuard<const ZVCHAR*>(nullptr, [&] {
        if (!ReadOption(szFileName, szKey))
            apiState().apiResultBuffer[0] = u'\0';
        return apiOut(apiState().apiResultBuffer.data());
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPlugSetOption(const ZVCHAR* szFileName, const ZVCHAR* szKey, const ZVCHAR* szValue,
                                                int32_t bSave)
{
    return apiGuard(0, [&] {
        const ZvPlugin* plugin = Usable(apiPlugFindByFile(apiEngine().plugins, apiText(szFileName)));
        const std::optional<int32_t> key = apiPlugOptionKey(apiText(szKey));
        if (!plugin || !key)
            return 0;
        return apiPlugSetOption(*plugin, *key, apiText(szValue), bSave != 0);
    });
}
