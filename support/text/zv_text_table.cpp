/*
 * Finds a text by its key and fills its placeholders in one pass from left to right.
 */
#include "support/text/zv_text_table.h"

#include <algorithm>

std::u16string_view zvTableText(std::span<const ZvTextPair> table, std::u16string_view key)
{
    // The first of two equal keys wins. The result is a view of the table's text or the caller's
    // key and must not outlive it.
    const auto found = std::find_if(table.begin(), table.end(), [&](const ZvTextPair& p) { return p.key == key; });
    return found == table.end() ? key : found->text;
}

std::u16string zvTextWith(std::u16string_view text, std::initializer_list<std::u16string_view> args)
{
    std::u16string out;
    const std::u16string_view* next = args.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // Taking the second character here keeps the last '%' of "%%" from starting a placeholder.
        const char16_t c = text[++i];
        if (c == u's') {
            if (next != args.end())
                out += *next++;
        } else if (c == u'%') {
            out += u'%';
        } else {
            out += u'%';
            out += c;
        }
    }
    return out;
}
