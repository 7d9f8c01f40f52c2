/*
 * Holds one constant table of keys and texts and answers from it in three ways: the whole table as
 * a span, the text of one key, or that text with its arguments filled in. The form with arguments
 * goes through the plain lookup, so both treat a missing key alike. The table is fixed at compile
 * time and needs no set-up before the first call.
 */
#include "app/shell/ks_texts.h"

#include <array>

namespace {

// In groups by where they show; "%s" takes an argument, "%%" is one '%'.
constexpr auto kKsTexts = std::to_array<ZvTextPair>({
    {u"KS_CAPTION", u"Kelvaro"},
    {u"KS_ERROR", u"Error"},
    {u"KS_NO_TEMPLATE", u"Please choose a Templatefile first!"},
    {u"KS_LAYER_NOT_ADDED", u"Cant add Layer %s"},
    {u"KS_SETTINGS_NOT_WRITTEN", u"%s\r\nThe settings stay in memory and are written again at the next change."},
    {u"KS_SCRIPT_RUNNING_CLOSE", u"A script is running: press Stop in its box, then close the program."},
    {u"KS_STOP_BOX_TEXT", u"\"%s\" is running."},
    {u"KS_STOP_BOX_BUTTON", u"Stop"},
    {u"KS_IDE_REPLACE_FILE", u"The file \"%s\" exists already. Replace it?"},
    {u"KS_IDE_SAVE_PROJECT", u"Save the changes to the project \"%s\"?"},
    {u"KS_IDE_EDIT_VALUE", u"Edit Value"},
    {u"KS_IDE_VALUE_KEPT", u"The value of %s is left as it was: %s"},
    {u"KS_ZIP_CAPTION", u"Zip"},
    {u"KS_ZIP_REPLACE_TARGET", u"Die Datei %s existiert bereits. Ersetzen?"},
    {u"KS_ZIP_REPLACE_FILE", u"Datei %s ersetzen?"},
    {u"KS_ZIP_NOT_REPLACED", u"  %s: nicht ersetzt"},
    {u"FM_SETTINGS_NOT_SAVED", u"The settings were not saved: %s"},
    {u"FM_SETTINGS_OF_NOT_SAVED", u"The settings of \"%s\" were not saved: %s"},
    {u"FM_COPY_PP", u"Copy Postprocessor \r\n%s ?"},
    {u"FM_DELETE_PP", u"Delete Postprocessor %s ?"},
    {u"FM_GENERATE_FIRST", u"Generate a program first: the debugger opens on its script."},
});

} // namespace

std::span<const ZvTextPair> ksTexts()
{
    // The table lives as long as the program, so the span stays valid.
    return kKsTexts;
}

std::u16string_view ksText(std::u16string_view key)
{
    return zvTableText(kKsTexts, key);
}

// Arguments fill the marks from left to right: KS_IDE_VALUE_KEPT takes the name first, then the
// value.
std::u16string ksTextWith(std::u16string_view key, std::initializer_list<std::u16string_view> args)
{
    return zvTextWith(ksText(key), args);
}
