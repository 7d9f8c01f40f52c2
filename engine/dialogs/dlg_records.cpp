// The refusal message of the table managers' deletions and their current-record line.
#include "engine/dialogs/dlg_records.h"

#include "engine/base/yqlang.h"
#include "engine/dialogs/dlg_fields.h"

// Both functions put their text together from language entries and hand it back without showing
// it.
std::u16string dlgNotDeletedText(const DlgNotDeletedTexts& texts, int32_t refused, int32_t selected)
{
    // The selected count alone picks the wording: 1 refused of 3 selected still takes the format
    // with both numbers.
    std::u16string text = selected == 1 ? std::u16string(yqLangText(texts.oneKey))
                                        : yqLangFormat(texts.manyKey, {u"d", u"d"}, {refused, selected});
    text += yqLangText(texts.listKey);
    return text;
}

std::u16string dlgCurrentLine(std::u16string_view labelKey, std::u16string_view name,
                              std::u16string_view description)
{
    std::u16string line(yqLangText(labelKey));
    // Strips trailing colons and blanks before the separator is added, so a label "Current: " with
    // the name "A" gives "Current : A".
    while (!line.empty() && (line.back() == u':' || line.back() == u' '))
        line.pop_back();
    line += u" : ";
    line += name;
    if (!description.empty()) {
        line += u" : ";
        line += description;
    }
    return line;
}
