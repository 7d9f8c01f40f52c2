// libFuzzer target of the language texts the window uses as formats (the emulator caption, the
// clip rectangles' delete question and the one-shots' reports of removed vertices and contours): any text is formatted or refused without reading or writing
// past anything, and a refused text shows the built-in one.
#include "engine/base/yqprintf.h"
#include "engine/window/wnd_cliprects.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_paintcaption.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    const std::u16string caption = wndEmulatorCaption(text, 123.456);
    if (!wndTakesOneReal(text) && caption != yqFormatPrintf(kWndEmulatorCaption, {123.456}))
        std::abort();
    const std::u16string question = wndClipRectsQuestion(text, 42);
    if (!yqFormatTakesOne(text, u"diuxXo") && question != yqFormatPrintf(kWndClipRectsAsk, {42}))
        std::abort();
    const std::u16string vertices = wndDelVersMessage(text, 3, 2);
    if (!yqFormatTakes(text, {u"di", u"di"}) && vertices != yqFormatPrintf(kWndDelVers, {3, 2}))
        std::abort();
    const std::u16string contours = wndDelOuterMessage(text, 4);
    if (!yqFormatTakes(text, {u"di"}) && contours != yqFormatPrintf(kWndDelOuter, {4}))
        std::abort();
    return 0;
}
