// libFuzzer target of the text codes a drawing's texts carry: the input, as UTF-16 units, is
// expanded as the codes of a single-line text (%% codes) and laid out as a multi-line text with
// its formatting codes (fonts, heights, stacking, wrapping) in the drawing's standard style.
#include "engine/database/db_drawing.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_mtext_format.h"
#include "engine/entities/ent_register.h"
#include "engine/entities/ent_text.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    entRegisterClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::u16string text;
    for (size_t i = 1; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    const std::u16string expanded = entExpandTextCodes(text);
    (void)expanded;

    static ZvDbDrawing drw;
    static const bool ready = [] {
        drw.InitNew();
        return true;
    }();
    (void)ready;
    ZvMText block;
    block.style = static_cast<ZvDbTextStyle*>(drw.TextStyles().FirstRecord());
    // The first byte: the wrap width in tenths (0: none) and the alignment.
    block.wrapWidth = (data[0] >> 4) / 2.0;
    block.SetAlign(data[0] % 9);
    block.SetText(text);
    block.Layout();
    block.Layout();
    return 0;
}
