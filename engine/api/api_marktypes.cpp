// Loading the marker types and the language-key rule for texts.
#include "engine/api/api_marktypes.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqlist.h"
#include "engine/base/yqxml.h"
#include "engine/database/db_marker.h"

#include <array>
#include <charconv>

namespace {

#ifdef _WIN32
constexpr char16_t kMarkSep = u'\\';
#else
constexpr char16_t kMarkSep = u'/';
#endif

// Goes through a fixed buffer of kXmlAttrLimit units. A missing attribute comes back as empty
// text, so callers cannot tell it from an attribute that is present but empty.
std::u16string MarkAttr(const CXmlElement& element, std::u16string_view name)
{
    std::array<char16_t, kXmlAttrLimit> value{};
    if (!element.GetAttr(name, value.data(), value.size()))
        return {};
    return std::u16string(value.data());
}

// A decimal integer with an optional sign; 0 when there is none.
int64_t MarkNumber(std::u16string_view text, size_t& used)
{
    size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int64_t v = 0;
    // Capping at 2^31 after each digit keeps v * 10 far inside 64 bits however long the digit run
    // is; the remaining digits are still consumed, so used points past the whole number.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        v = std::min<int64_t>(v * 10 + (text[i] - u'0'), int64_t{1} << 31);
    used = i;
    return negative ? -v : v;
}

int32_t MarkInt32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void MarkAddDefaults()
{
    static_cast<void>(dbAddMarkType(std::make_unique<ZvMarkType>(u"Start", 1, u"", u"", 0, 0)));
    static_cast<void>(dbAddMarkType(std::make_unique<ZvMarkType>(u"End", 2, u"", u"", 0, 0)));
}

} // namespace

bool apiLoadMarkTypes(std::u16string_view engineFolder)
{
    CYqList& list = dbMarkTypes();
    list.Clear();
    const std::u16string folder(engineFolder);
    CXmlReader reader;
    reader.Load(folder + kMarkSep + u"MarkType.xml");
    for (CXmlElement* top = reader.Root().First(); top; top = top->NextElement()) {
        if (top->Name() != u"marktypes")
            continue;
        std::u16string pictures = folder;
        // An imgdir counts when it starts with a dot: ".\marks" turns into folder plus "\marks".
        // With any other value the pictures are looked for in the engine folder itself.
        if (const std::u16string dir = MarkAttr(*top, u"imgdir"); dir.starts_with(u"."))
            pictures += dir.substr(1);
        for (CXmlElement* t = top->FirstChild(); t; t = t->NextElement()) {
            if (t->Name() != u"type")
                continue;
            size_t used = 0;
            const int64_t id = MarkNumber(MarkAttr(*t, u"id"), used);
            const std::u16string img = MarkAttr(*t, u"img");
            const std::u16string offset = MarkAttr(*t, u"offset");
            const int32_t offX = MarkInt32(MarkNumber(offset, used));
            int32_t offY = 0;
            // For "12,-5" the first number stops at used = 2, the comma is found there, and the
            // text from index 3 gives -5. Without a comma directly after the first number, offY
            // stays 0.
            if (used < offset.size() && offset[used] == u',')
                offY = MarkInt32(MarkNumber(std::u16string_view(offset).substr(used + 1), used));
            std::u16string labels;
            // Each non-empty label is closed by its own bar and gaps are not kept: f1 = "A" and f3
            // = "B" give "A|B|".
            for (char16_t k = u'1'; k <= u'9'; ++k)
                if (const std::u16string f = MarkAttr(*t, std::u16string(u"f") + k); !f.empty())
                    labels += f + u'|';
            // Without an img the path stays empty instead of naming the bare picture folder.
            const std::u16string image = img.empty() ? std::u16string() : pictures + kMarkSep + img;
            static_cast<void>(dbAddMarkType(std::make_unique<ZvMarkType>(
                MarkAttr(*t, u"name"), static_cast<uint64_t>(id), image, labels, offX, offY)));
        }
    }
    // The two defaults carry no image path, so the image loading is left to a list read from the
    // file.
    if (list.Empty())
        MarkAddDefaults();
    else
        dbLoadMarkTypeImages();
    return !list.Empty();
}

ZvMarkType* apiFindMarkType(std::u16string_view name)
{
    for (auto* t = static_cast<ZvMarkType*>(dbMarkTypes().First()); t; t = static_cast<ZvMarkType*>(t->Next()))
        if (t->name == name)
            return t;
    return nullptr;
}

std::u16string_view apiLangText(std::u16string_view text)
{
    if (!text.starts_with(u'#'))
        return text;
    // The returned view lies in the shared result buffer, so a caller that needs the text beyond
    // the next use of that buffer must copy it.
    apiSetResultText(yqLangText(text.substr(1)));
    return apiResultText();
}
