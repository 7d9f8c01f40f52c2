// Installing the built-in English texts in the language table, and reading them back by key.
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"

#include <unordered_map>

// Replaces the shared language table with the built-in pairs and keeps a separate lookup of them,
// so that formatting can fall back to the English text when the table's own fails the conversion
// check.
void yqLangAddDefaults()
{
    yqLangClear();
    for (const YqTextPair& pair : yqEnglishTexts())
        yqLangAdd(pair.key, pair.text);
    if (void (*const hook)() = langState().addStrHook)
        hook();
}

std::u16string_view yqEnglishText(std::u16string_view key)
{
    static const std::unordered_map<std::u16string_view, std::u16string_view> byKey = [] {
        std::unordered_map<std::u16string_view, std::u16string_view> map;
        // A repeated key keeps its first text, as in the table's index.
        for (const YqTextPair& pair : yqEnglishTexts())
            map.emplace(pair.key, pair.text);
        return map;
    }();
    const auto found = byKey.find(key);
    return found == byKey.end() ? std::u16string_view() : found->second;
}

std::u16string yqLangFormat(std::u16string_view key, std::initializer_list<std::u16string_view> conversions,
                            std::initializer_list<YqFmtArg> args)
{
    // The find comes first because yqLangText returns the key itself for a missing entry.
    const std::u16string_view language = yqLangFind(key) ? yqLangText(key) : yqEnglishText(key);
    return yqFormatPrintf(yqFormatTakes(language, conversions) ? language : yqEnglishText(key), args);
}
