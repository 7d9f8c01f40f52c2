/*
 * Holds the program's own messages as one constant table of key and text pairs, handed out whole
 * as a span or looked up one key at a time. Several texts are printf formats, so their conversions
 * must keep the order and kind of the arguments their callers pass: lngTitle fills LNG_TITLE_FILE
 * with a title, a file name and two counts.
 */
#include "tools/parlune/lng_texts.h"

#include <array>

namespace {

// The array takes its size from the list, so a new pair needs no count changed.
constexpr auto kLngTexts = std::to_array<ZvTextPair>({
    {u"LNG_TITLE_FILE", u"%s [%s]   Tags: %d   Redefined: %d"},
    {u"LNG_TITLE_TAGS", u"%s [file is not loaded]   Tags: %d"},
    {u"LNG_TITLE_EMPTY", u"%s [file is not loaded]"},
    {u"LNG_COLUMN_STRING", u"String"},
    {u"LNG_COLUMN_STRING_OF", u"String (%s)"},
    {u"LNG_COLUMN_ORIGINAL", u"Original"},
    {u"LNG_COLUMN_ORIGINAL_OF", u"Original (%s)"},
    {u"LNG_SAMPLE_TRANSLATED", u"Translated string"},
    {u"LNG_SAMPLE_ORIGINAL", u"Original string"},
    {u"LNG_CANT_LOAD", u"Can not load the file\n%s"},
    {u"LNG_EMPTY_FILE", u"The file is empty\n%s"},
    {u"LNG_LOAD_ORIGINAL_FIRST", u"You have to load original strings first"},
    {u"LNG_LANGUAGE_NAME", u"Language name :"},
    {u"LNG_CANT_SAVE", u"Can not save the file\n%s"},
    {u"LNG_SAVED", u"Strings have been saved to\n%s"},
    {u"LNG_SAVE_CHANGES", u"Save changes to the file?\n%s"},
    {u"LNG_TEXT_TOO_LONG", u"The text is longer than %d characters and is not taken"},
    {u"LNG_CANT_INIT", u"Can not initialize application"},
    {u"LNG_ABOUT_VERSION", u"%s  ver. %s"},
    {u"LNG_ABOUT_WHAT", u"The language-file editor of the Zorvik engine"},
    {u"LNG_ABOUT_DOES", u"Translates the engine's texts key by key"},
    {u"LNG_ABOUT_COPYRIGHT", u"Copyright \u00a9 the Zorvik developers"},
});

} // namespace

std::span<const ZvTextPair> lngTexts()
{
    // The span stays valid because the table has static storage.
    return kLngTexts;
}

std::u16string_view lngText(std::u16string_view key)
{
    return zvTableText(kLngTexts, key);
}
