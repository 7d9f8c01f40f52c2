// The id index and the use element.
#include "plugins/tarnix/svg_use.h"

#include "plugins/tarnix/svg_elements.h"
#include "plugins/tarnix/svg_tokens.h"
#include "plugins/tarnix/svg_transforms.h"
#include "plugins/tarnix/svg_viewport.h"

#include "engine/base/yqxmltran.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The element the use refers to: href, or the older xlink:href, naming an id of this file.
const CXmlElement* Referenced(const SvgImport& import, const CXmlElement& use)
{
    const std::u16string* href = svgAttr(use, u"href");
    if (!href)
        href = svgAttr(use, u"xlink:href");
    if (!href)
        return nullptr;
    const std::u16string_view reference = svgTrimmed(*href);
    if (!reference.starts_with(u'#'))
        return nullptr;
    const auto found = import.ids.find(reference.substr(1));
    return found == import.ids.end() ? nullptr : found->second;
}

bool Holds(const CXmlElement& outer, const CXmlElement& inner)
{
    for (const CXmlElement* e = &inner; e; e = e->ParentList() ? e->ParentList()->Owner() : nullptr)
        if (e == &outer)
            return true;
    return false;
}

void PushTranslation(SvgImport& import, double x, double y)
{
    if (x == 0 && y == 0)
        return;
    std::vector<std::unique_ptr<CXmlTran>> items;
    items.push_back(std::make_unique<CXmlTran>(CXmlTran::kTranslate, 1, 0, 0, 1, x, y));
    svgPushTransforms(import, items);
}

// The elements a use is drawing, and its depth, for the life of the scope.
class Instancing {
public:
    Instancing(SvgImport& state, const CXmlElement& target) : import(state)
    {
        import.instancing.push_back(&target);
        ++import.depth;
    }
    ~Instancing()
    {
        import.instancing.pop_back();
        --import.depth;
    }
    Instancing(const Instancing&) = delete;
    Instancing& operator=(const Instancing&) = delete;

private:
    SvgImport& import;
};

} // namespace

void svgIndexIds(SvgImport& import, const CXmlElemList& root)
{
    // Without recursion: the file's depth is not bounded here.
    std::vector<const CXmlElement*> pending;
    for (const CXmlElement* e = root.First(); e; e = e->NextElement())
        pending.push_back(e);
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        const CXmlElement* e = pending.back();
        pending.pop_back();
        if (const std::u16string* id = svgAttr(*e, u"id"))
            import.ids.emplace(*id, e);
        const size_t first = pending.size();
        for (const CXmlElement* child = e->FirstChild(); child; child = child->NextElement())
            pending.push_back(child);
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    }
}

void svgDrawUse(SvgImport& import, const CXmlElement& use)
{
    const CXmlElement* target = Referenced(import, use);
    if (!target || Holds(*target, use) || import.instancing.size() >= static_cast<size_t>(kSvgMaxUseDepth) ||
        std::find(import.instancing.begin(), import.instancing.end(), target) != import.instancing.end()) {
        import.NoteNotImported(use.Name());
        return;
    }
    const Instancing scope(import, *target);
    const CYqObject* remembered = import.transforms.Last();
    svgParseElementTransform(import, use);
    PushTranslation(import, svgNumberAttr(use, u"x", 0), svgNumberAttr(use, u"y", 0));
    if (svgIsElement(*target, u"symbol")) {
        // A symbol draws only through a use: its content in the use's place, its viewBox fitted
        // to the use's size when both are given.
        svgPushSymbolViewport(import, *target, use);
        for (const CXmlElement* child = target->FirstChild(); child && !import.Failed(); child = child->NextElement())
            svgWalkElement(import, *child);
    } else {
        svgWalkElement(import, *target);
    }
    svgPopTransforms(import, remembered);
}
