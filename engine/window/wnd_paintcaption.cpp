// The emulator caption: a language text is a format only when it takes the one real of the
// built-in text; a file that asks for texts or counts gets the built-in text.
#include "engine/window/wnd_paintcaption.h"

#include "engine/base/yqenglish.h"
#include "engine/base/yqprintf.h"

bool wndTakesOneReal(std::u16string_view format)
{
    return yqFormatTakesOne(format, u"fFeEgG");
}

std::u16string wndEmulatorCaption(std::u16string_view languageText, double speed)
{
    const std::u16string_view format = wndTakesOneReal(languageText) ? languageText : yqEnglishText(kWndEmulatorCaptionKey);
    return yqFormatPrintf(format, {speed});
}
