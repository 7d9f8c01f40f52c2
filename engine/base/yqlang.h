// The process-wide language-string table: (key, text) pairs looked up by key, and its file.
#pragma once

#include "engine/base/yqlist.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CYqLangStr : public CYqObject {
public:
    CYqLangStr(std::u16string_view newKey, std::u16string_view newText) : key(newKey), text(newText) {}
    void SetKey(std::u16string_view value) { key = value; }
    void SetText(std::u16string_view value) { text = value; }
    const std::u16string& Key() const { return key; }
    const std::u16string& Text() const { return text; }
    CYqLangStr* NextEntry() const { return static_cast<CYqLangStr*>(Next()); }

private:
    std::u16string key;
    std::u16string text;
};

inline constexpr size_t kLangNameUnits = 32;  // at most 31 characters
inline constexpr size_t kLangFileUnits = 260;

struct LangState {
    CYqList table; // of CYqLangStr, in insertion order; keys may repeat
    int32_t languageNumber = 1;
    std::u16string languageName; // at most 31 characters
    std::u16string languageFile; // the file last saved or loaded with success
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

bool yqLangSave(std::u16string_view path);
bool yqLangLoad(std::u16string_view path);
