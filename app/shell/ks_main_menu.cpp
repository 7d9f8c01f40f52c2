// The texts of the main menu's items as a menu shows them.
#include "app/shell/ks_main_menu.h"

// Doubles ampersands in texts to be shown literally, so "R&D" becomes "R&&D", and checks that a
// finished menu text marks at most one access key.
std::u16string ksMenuLiteral(std::u16string_view text)
{
    std::u16string out;
    for (const char16_t c : text) {
        out += c;
        if (c == u'&')
            out += u'&';
    }
    return out;
}

bool ksMenuTextWellFormed(std::u16string_view text)
{
    int keys = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        // A trailing "&" gets '\0' here, neither letter nor digit, so "Save&" fails.
        const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
        if (next == u'&') {
            ++i;
            continue;
        }
        const bool marks = (next >= u'0' && next <= u'9') || (next >= u'A' && next <= u'Z') || (next >= u'a' && next <= u'z');
        if (!marks || ++keys > 1)
            return false;
    }
    return true;
}
