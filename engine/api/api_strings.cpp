// Language-table exports: look up, change and add texts, load and save language files.
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"

extern "C" ZVAPI const ZVCHAR* ZVCALL zvStrGet(const ZVCHAR* szTag)
{
    return apiGuard<const ZVCHAR*>(nullptr, [&] {
        // The host receives the pointer that apiSetResultText returns, not one into the language
        // table. It should copy the text before another call sets the result text.
        return apiOut(apiSetResultText(yqLangText(apiText(szTag))));
    });
}

extern "C" ZVAPI int32_t ZVCALL zvStrSet(const ZVCHAR* szTag, const ZVCHAR* szText)
{
    return apiGuard(0, [&] {
        CYqLangStr* entry = yqLangFind(apiText(szTag));
        // Only an existing entry is changed. An unknown tag is not added, as zvStrAdd would do,
        // but reported through the error code.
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
        return yqLangLoad(yqLangFilePath(name)) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvStrFileSave(const ZVCHAR* szFileName, const ZVCHAR* szLanguage)
{
    return apiGuard(0, [&] {
        const std::u16string_view name = apiText(szFileName);
        if (name.empty())
            return 0;
        // yqLangSave is given only a path, so the language name must be in the shared state first.
        // It is cut to kLangNameUnits - 1 units and stays set even if the save fails; an empty
        // file name returns before changing it.
        langState().languageName = std::u16string(apiText(szLanguage).substr(0, kLangNameUnits - 1));
        return yqLangSave(yqLangFilePath(name)) ? 1 : 0;
    });
}
