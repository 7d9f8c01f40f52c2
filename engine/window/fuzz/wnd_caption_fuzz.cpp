// libFuzzer target of the language texts the window uses as formats (the emulator caption, the
// clip rectangles' delete question, the one-shots' reports of removed vertices and contours, the
// fillet box's prompt and the ECW error) and of the value boxes' typed text: any text is formatted
// or refused without reading or writing past anything, a refused text shows the built-in one (or
// the key), and a value read is finite and fits the box.
#include "engine/base/yqenglish.h"
#include "engine/base/yqprintf.h"
#include "engine/window/wnd_cliprects.h"
#include "engine/window/wnd_menu_boxes.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_paintcaption.h"

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    const std::u16string caption = wndEmulatorCaption(text, 123.456);
    if (!wndTakesOneReal(text) && caption != yqFormatPrintf(yqEnglishText(kWndEmulatorCaptionKey), {123.456}))
        std::abort();
    const std::u16string question = wndClipRectsQuestion(text, 42);
    if (!yqFormatTakesOne(text, u"diuxXo") && question != yqFormatPrintf(yqEnglishText(kWndClipRectsAskKey), {42}))
        std::abort();
    const std::u16string vertices = wndDelVersMessage(text, 3, 2);
    if (!yqFormatTakes(text, {u"di", u"di"}) && vertices != yqFormatPrintf(yqEnglishText(kWndDelVersKey), {3, 2}))
        std::abort();
    const std::u16string contours = wndDelOuterMessage(text, 4);
    if (!yqFormatTakes(text, {u"di"}) && contours != yqFormatPrintf(yqEnglishText(kWndDelOuterKey), {4}))
        std::abort();
    const bool takesText = yqFormatTakesOne(text, u"s");
    if (!takesText && wndFilletRadiusPrompt(text, u"4.0") != yqFormatPrintf(yqEnglishText(u"FILLET_RADIUS"), {u"4.0"}))
        std::abort();
    if (!takesText && wndEcwCantOpenText(text, u"C:\\a.ecw") != yqFormatPrintf(yqEnglishText(u"ECW_CANTOPEN"), {u"C:\\a.ecw"}))
        std::abort();
    for (const int decimals : {5, 7}) {
        const std::optional<double> value = wndValueBoxRead(text, decimals);
        if (value && (!std::isfinite(*value) || wndValueBoxText(*value, decimals).size() > kWndValueBoxChars))
            std::abort();
    }
    return 0;
}
