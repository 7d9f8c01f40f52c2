// libFuzzer target of the base library's readers of text files: the first byte picks the language
// file into the table, a KEY=value settings file, the XML reader or the language file as a list
// within the language-file editor's bounds (keys of 40, texts of 250 units); the rest is the
// file. Whatever a reader takes it looks up and walks without harm, and a list it took is
// written and read back the same.
#include "engine/base/yqcfgfile.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqlangfile.h"
#include "engine/base/yqxml.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::u16string WriteInput(const uint8_t* data, size_t size)
{
    static const std::string name = "/tmp/yqfiles_fuzz_" + std::to_string(getpid()) + ".txt";
    if (std::FILE* file = std::fopen(name.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return std::u16string(name.begin(), name.end());
}

// Every element of the tree with its attributes, depth first, without recursion (a file may nest
// elements deeply).
size_t WalkXml(const CXmlElement* first)
{
    size_t seen = 0;
    std::vector<const CXmlElement*> open{first};
    while (!open.empty()) {
        const CXmlElement* element = open.back();
        open.pop_back();
        for (; element; element = element->NextElement()) {
            ++seen;
            for (const CXmlElemAttr* a = element->FirstAttr(); a; a = a->NextAttr())
                seen += a->Length() > 0;
            if (element->FirstChild())
                open.push_back(element->FirstChild());
        }
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::u16string path = WriteInput(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        if (yqLangLoad(path))
            for (CYqLangStr* s = yqLangFirst(); s; s = s->NextEntry())
                (void)yqLangText(s->Key());
        break;
    case 1: {
        CYqCfgFile cfg;
        if (cfg.Load(path)) {
            char16_t value[kCfgMinCapacity * 4]{};
            (void)cfg.GetString(u"KEY", value, sizeof value / sizeof value[0]);
            (void)cfg.GetInt(u"KEY", 0);
        }
        break;
    }
    case 3: {
        constexpr YqLangLimits kEditorLimits{40, 250};
        YqLangList list;
        if (yqLangReadFile(path, list, kEditorLimits)) {
            const std::u16string again = path + u".out";
            YqLangList back;
            if (!yqLangWriteFile(again, 1, list.name, list.entries, kEditorLimits) ||
                !yqLangReadFile(again, back, kEditorLimits) || back.name != list.name ||
                back.entries.Count() != list.entries.Count())
                std::abort();
        }
        break;
    }
    default: {
        CXmlReader reader;
        reader.Load(path);
        (void)WalkXml(reader.Root().First());
        break;
    }
    }
    return 0;
}
