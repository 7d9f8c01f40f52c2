// libFuzzer target of linetype files and definitions: the file reader finds a definition of at
// most one line, which the definition parser reads, and a linetype of any definition binds its
// texts and shapes without reading past its elements.
#include "engine/database/db_drawing.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_linetype_library.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Bind(std::u16string_view definition)
{
    static ZvDbDrawing* drawing = [] {
        auto* made = new ZvDbDrawing;
        made->InitNew();
        return made;
    }();
    ZvDbLinetype* linetype = static_cast<ZvDbLinetype*>(drawing->Linetypes().FindByName(u"Fuzz"));
    if (!linetype)
        linetype = drawing->Linetypes().AddLinetype(u"Fuzz");
    if (!linetype)
        std::abort();
    linetype->SetDefinition(definition);
    if (linetype->ElementCount() > kLtElemMax)
        std::abort();
    linetype->BindComplex();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The name looked for: the first header's, so that the reader gets past it.
    std::u16string name = u"DASHED";
    if (size > 1 && data[0] == '*') {
        name.clear();
        for (size_t i = 1; i < size && data[i] != ',' && data[i] != '\n' && i < 40; ++i)
            name.push_back(static_cast<char16_t>(data[i]));
    }
    DbLtFileEntry entry;
    if (dbLtFindInText(bytes, name, entry)) {
        if (entry.definition.size() <= kLtFileDefinitionMin || entry.definition.size() > kLtFileLineChars ||
            entry.definition.find(u'\n') != std::u16string::npos || entry.description.size() > kLtFileLineChars)
            std::abort();
        std::array<ZvLtElem, kLtElemMax> elements;
        size_t count = 0;
        if (dbLtParseDefinition(entry.definition, elements, count) && count > kLtElemMax)
            std::abort();
        Bind(entry.definition);
    }
    // The bytes as a definition of their own.
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    std::array<ZvLtElem, kLtElemMax> elements;
    size_t count = 0;
    if (dbLtParseDefinition(text, elements, count) && count > kLtElemMax)
        std::abort();
    Bind(text);
    return 0;
}
