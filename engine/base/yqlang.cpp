// The language table in memory: adding, finding and looking up texts.
#include "engine/base/yqlang.h"

LangState& langState()
{
    static LangState state;
    return state;
}

void yqLangInit()
{
    LangState& s = langState();
    s.table.Clear();
    s.languageNumber = 1;
    s.languageName.clear();
    s.languageFile.clear();
}

void yqLangClear()
{
    langState().table.Clear();
    langState().languageFile.clear();
}

void yqLangAdd(std::u16string_view key, std::u16string_view text)
{
    langState().table.Append(std::make_unique<CYqLangStr>(key, text));
}

CYqLangStr* yqLangFirst()
{
    return static_cast<CYqLangStr*>(langState().table.First());
}

CYqLangStr* yqLangFind(std::u16string_view key)
{
    for (CYqLangStr* e = yqLangFirst(); e; e = e->NextEntry())
        if (e->Key() == key)
            return e;
    return nullptr;
}

std::u16string_view yqLangText(std::u16string_view key)
{
    const CYqLangStr* e = yqLangFind(key);
    return e ? std::u16string_view(e->Text()) : key;
}
