// Language-table exports: look up, change and add texts, load and save language files.
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"

namespace {

// A name without a backslash is taken from the language folder.
std::u16string LanguageFilePath(std::u16string_view name)
{
    const std::u16string& folder = apiState().languageFolder;
    if (name.find(u'\\') != std::u16string_view::npos || folder.empty())
        return std::u16string(name);
    std::u16string path = folder;
    if (path.back() != u'\\' && path.back() != u'/')
        path += u'\\';
    path += name;
    return path;
}

} // namespace

extern "C" ZVAPI const ZVCHAR* ZVCALL zvStrGet(const ZVCHAR* szTag)
{
    return apiGuard<const ZVCHAR*>(nullptr, [&] {
        return apiOut(apiSetResultText(yqLangText(apiText(szTag))));
    });
}

extern "C" ZVAPI int32_t ZVCALL zvStrSet(const ZVCHAR* szTag, const ZVCHAR* szText)
{
    return apiGuard(0, [&] {
        CYqLangStr* entry = yqLangFind(apiText(szTag));
        if (!entry) {
            apiState().errorCode = CAD_ERR_NOTAG;
            return 0;
        }
        entry->SetText(apiText(szText));
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvStrAdd(const ZVCHAR* szTag, const ZVCHAR* szText)
{
    return apiGuard(0, [&] {
        yqLangAdd(apiText(szTag), apiText(szText));
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvStrFileLoad(const ZVCHAR* szFileName)
{
    return apiGuard(0, [&] {
        const std::u16string_view name = apiText(szFileName);
        if (name.empty())
            return 0;
        return yqLangLoad(LanguageFilePath(name)) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvStrFileSave(const ZVCHAR* szFileName, const ZVCHAR* szLanguage)
{
    return apiGuard(0, [&] {
        const std::u16string_view name = apiText(szFileName);
        if (name.empty())
            return 0;
        langState().languageName = std::u16string(apiText(szLanguage).substr(0, kLangNameUnits - 1));
        return yqLangSave(LanguageFilePath(name)) ? 1 : 0;
    });
}
