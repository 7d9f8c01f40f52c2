// The language table in memory: adding, finding and looking up texts through a key index.
#include "engine/base/yqlang.h"

#include "engine/runtime/api_state.h"

LangState& langState()
{
    static LangState state;
    return state;
}

void yqLangInit()
{
    LangState& s = langState();
    s.index.clear();
    s.table.Clear();
    s.languageNumber = 1;
    s.languageName.clear();
    s.languageFile.clear();
}

void yqLangClear()
{
    LangState& s = langState();
    s.index.clear();
    s.table.Clear();
    s.languageFile.clear();
}

void yqLangAdd(std::u16string_view key, std::u16string_view text)
{
    LangState& s = langState();
    CYqLangStr* entry = s.table.Append(std::make_unique<CYqLangStr>(key, text));
    s.index.try_emplace(std::u16string(key), entry);
}

CYqLangStr* yqLangFirst()
{
    return static_cast<CYqLangStr*>(langState().table.First());
}

CYqLangStr* yqLangFind(std::u16string_view key)
{
    const LangState& s = langState();
    const auto found = s.index.find(key);
    return found == s.index.end() ? nullptr : found->second;
}

std::u16string_view yqLangText(std::u16string_view key)
{
    const CYqLangStr* e = yqLangFind(key);
    return e ? std::u16string_view(e->Text()) : key;
}

void CYqLangStr::SetKey(std::u16string_view value)
{
    LangState& s = langState();
    if (Owner() != &s.table) {
        key = value;
        return;
    }
    const std::u16string old = std::move(key);
    key = value;

    // When this entry led its old key, the next entry with that key (if any) leads it now.
    if (const auto led = s.index.find(old); led != s.index.end() && led->second == this) {
        CYqLangStr* follower = NextEntry();
        while (follower && follower->Key() != old)
            follower = follower->NextEntry();
        if (follower)
            led->second = follower;
        else
            s.index.erase(led);
    }
    // This entry leads its new key unless an entry before it holds that key already.
    const auto leader = s.index.find(key);
    if (leader == s.index.end()) {
        s.index.emplace(key, this);
        return;
    }
    for (const CYqLangStr* later = NextEntry(); later; later = later->NextEntry())
        if (later == leader->second) {
            leader->second = this;
            return;
        }
}

std::u16string yqLangFilePath(std::u16string_view name)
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
