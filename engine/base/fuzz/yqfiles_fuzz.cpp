// libFuzzer target of the base library's readers of text files: the first byte picks the language
// file, a KEY=value settings file or the XML reader; the rest is the file. Whatever a reader
// takes it looks up and walks without harm.
#include "engine/base/yqcfgfile.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqxml.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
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
    switch (data[0] % 3) {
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
    default: {
        CXmlReader reader;
        reader.Load(path);
        (void)WalkXml(reader.Root().First());
        break;
    }
    }
    return 0;
}
