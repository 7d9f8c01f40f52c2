// The emulator caption: a language text is a format only when it takes the one real of the
// built-in text; a file that asks for texts or counts gets the built-in text.
#include "engine/window/wnd_paintcaption.h"

#include "engine/base/yqprintf.h"

namespace {

bool captionIsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

bool wndTakesOneReal(std::u16string_view format)
{
    constexpr std::u16string_view flags = u"-+ 0#";
    constexpr std::u16string_view reals = u"fFeEgG";
    int32_t conversions = 0;
    const size_t n = format.size();
    for (size_t i = 0; i < n; ++i) {
        if (format[i] != u'%')
            continue;
        ++i;
        if (i < n && format[i] == u'%')
            continue;
        while (i < n && flags.find(format[i]) != std::u16string_view::npos)
            ++i;
        while (i < n && captionIsDigit(format[i]))
            ++i;
        if (i < n && format[i] == u'.') {
            ++i;
            while (i < n && captionIsDigit(format[i]))
                ++i;
        }
        if (i < n && format[i] == u'l')
            ++i;
        if (i >= n || reals.find(format[i]) == std::u16string_view::npos)
            return false;
        ++conversions;
    }
    return conversions == 1;
}

std::u16string wndEmulatorCaption(std::u16string_view languageText, double speed)
{
    const std::u16string_view format = wndTakesOneReal(languageText) ? languageText : kWndEmulatorCaption;
    return yqFormatPrintf(format, {speed});
}
