// The process-wide language-string table: (key, text) pairs looked up by key, and its file.
#pragma once

#include "engine/base/yqlist.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class CYqLangStr : public CYqObject {
public:
    CYqLangStr(std::u16string_view newKey, std::u16string_view newText) : key(newKey), text(newText) {}
    // Keeps the table's key index right when the entry belongs to the language table.
    void SetKey(std::u16string_view value);
    void SetText(std::u16string_view value) { text = value; }
    const std::u16string& Key() const { return key; }
    const std::u16string& Text() const { return text; }
    CYqLangStr* NextEntry() const { return static_cast<CYqLangStr*>(Next()); }

private:
    std::u16string key;
    std::u16string text;
};

inline constexpr size_t kLangNameUnits = 32; // at most 31 characters
inline constexpr size_t kLangFileUnits = 260;

struct LangKeyHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view key) const noexcept { return std::hash<std::u16string_view>{}(key); }
};

struct LangState {
    // Of CYqLangStr, in insertion order; keys may repeat. Entries are added with yqLangAdd and
    // removed with yqLangClear only, since the index below points into the list.
    CYqList table;
    // Each key of the table to the first entry, in table order, that holds it.
    std::unordered_map<std::u16string, CYqLangStr*, LangKeyHash, std::equal_to<>> index;
    int32_t languageNumber = 1;
    std::u16string languageName; // at most 31 characters
    std::u16string languageFile; // the file last saved or loaded with success
    // Called at the end of yqLangAddDefaults when set; the host events install it to raise the
    // ADDSTR event (153) when the host has registered it and events are enabled.
    void (*addStrHook)() = nullptr;
};

LangState& langState();

void yqLangInit();
// Deletes every entry and forgets the remembered language file.
void yqLangClear();
void yqLangAdd(std::u16string_view key, std::u16string_view text);
CYqLangStr* yqLangFind(std::u16string_view key);
// The text of the key, or the key itself when the table has no entry for it.
std::u16string_view yqLangText(std::u16string_view key);
CYqLangStr* yqLangFirst();

// A language file's path: a name without a backslash lies in the language folder (when one is
// set), any other is taken as it stands.
std::u16string yqLangFilePath(std::u16string_view name);
// Writes the table to a language file. Fails, writing nothing, for a language number that the
// header's three digits cannot hold.
bool yqLangSave(std::u16string_view path);
// Replaces the texts of known keys from a language file. The file is read whole before anything
// changes: a file that fails leaves number, name and texts as they were.
bool yqLangLoad(std::u16string_view path);
