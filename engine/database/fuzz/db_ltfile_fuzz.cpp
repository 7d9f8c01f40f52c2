// libFuzzer target of linetype files listed whole: every listed definition has a name and a
// description within their limits and a definition line of more than two characters that is no
// header and no comment, and each binds to a linetype without reading past its elements.
#include "engine/database/db_drawing.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_linetype_library.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ZvDbDrawing* drawing = [] {
        auto* made = new ZvDbDrawing;
        made->InitNew();
        return made;
    }();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const DbLtFileDefinition& d : dbLtReadDefinitions(bytes)) {
        if (d.name.size() > kLtFileNameChars || d.description.size() > kLtFileDescriptionChars ||
            d.definition.size() <= kLtFileDefinitionMin || d.definition.size() > kLtFileLineChars ||
            d.definition.front() == u'*' || d.definition.front() == u';' ||
            d.definition.find(u'\n') != std::u16string::npos)
            std::abort();
        auto* linetype = static_cast<ZvDbLinetype*>(drawing->Linetypes().FindByName(u"FuzzList"));
        if (!linetype)
            linetype = drawing->Linetypes().AddLinetype(u"FuzzList");
        if (!linetype)
            std::abort();
        linetype->SetDefinition(d.definition);
        if (linetype->ElementCount() > kLtElemMax)
            std::abort();
    }
    return 0;
}
