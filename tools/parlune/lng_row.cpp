// The editor's grid rows and the display form of their texts.
#include "tools/parlune/lng_row.h"

#include "tools/parlune/lng_editor.h"

#include "engine/base/yqprintf.h"

namespace {

// The characters whose escape begins with a backslash, or that follow one in an escape.
bool FollowsEscape(char16_t c)
{
    // A real tab or line feed counts too, because after escaping it starts with a backslash
    // itself: a backslash before a tab, left single, would show as "\\t" and read back as a
    // backslash and the letter t.
    return c == u't' || c == u'n' || c == u'\\' || c == u'\t' || c == u'\n';
}

} // namespace

std::u16string lngEscape(std::u16string_view text)
{
    std::u16string display;
    display.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Two backslashes in a row show as three: the first is doubled because a backslash follows
        // it, the last stays single because nothing does. lngUnescape turns the three back into
        // two.
        if (c == u'\t')
            display += u"\\t";
        else if (c == u'\n')
            display += u"\\n";
        else if (c == u'\\' && i + 1 < text.size() && FollowsEscape(text[i + 1]))
            // Doubled only where it would otherwise read as an escape ("C:\temp"); a backslash
            // before any other character shows as it is.
            display += u"\\\\";
        else
            display += c;
    }
    return display;
}

std::u16string lngUnescape(std::u16string_view display)
{
    std::u16string text;
    text.reserve(display.size());
    for (size_t i = 0; i < display.size(); ++i) {
        // The zero stands in past the end, so a trailing backslash matches no escape and is kept.
        const char16_t next = i + 1 < display.size() ? display[i + 1] : u'\0';
        if (display[i] == u'\\' && (next == u't' || next == u'n' || next == u'\\')) {
            text += next == u't' ? u'\t' : next == u'n' ? u'\n' : u'\\';
            // Skips the second character of the escape, so that the second half of a doubled
            // backslash cannot begin another escape.
            ++i;
        } else {
            text += display[i];
        }
    }
    return text;
}

void CLngRow::SetEscapedText(std::u16string_view text, bool translated)
{
    (translated ? translatedText : originalText) = lngEscape(text);
}

bool CLngRow::GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text)
{
    switch (columnId) {
    case kLngColumnNum:
        text = yqFormatPrintf(u"%d", {number});
        return true;
    case kLngColumnTag:
        text = tag;
        return true;
    case kLngColumnString:
        text = translatedText;
        return true;
    case kLngColumnOriginal:
        text = originalText;
        return true;
    default:
        return false;
    }
}

bool CLngRow::SetCellText(YqGridWnd*, int32_t columnId, std::u16string_view text)
{
    if (columnId != kLngColumnString || !editor)
        return false;
    return editor->TypeTranslation(*this, text);
}

int32_t CLngRow::Compare(const CYqTRow& other, int32_t columnId, bool ascending) const
{
    const auto& o = static_cast<const CLngRow&>(other);
    int32_t order = 0;
    switch (columnId) {
    case kLngColumnNum:
        // Compared rather than subtracted, so that far-apart numbers cannot overflow.
        order = number < o.number ? -1 : number > o.number ? 1 : 0;
        break;
    case kLngColumnTag:
        // Texts compare by code unit, so "Z" comes before "a".
        order = tag.compare(o.tag);
        break;
    case kLngColumnString:
        order = translatedText.compare(o.translatedText);
        break;
    case kLngColumnOriginal:
        order = originalText.compare(o.originalText);
        break;
    default:
        return 0;
    }
    // compare() may return any int; brought to -1, 0 or 1, it can be negated for descending order
    // without overflow, and equal rows stay equal both ways.
    order = order < 0 ? -1 : order > 0 ? 1 : 0;
    return ascending ? order : -order;
}
