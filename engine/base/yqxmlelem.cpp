// The element tree of the XML reader: elements, their attributes and child containers.
#include "engine/base/yqxml.h"

#include <vector>

// Builds, searches and takes down the XML tree. An element creates its child list on first
// request, so a leaf carries none. Attributes come from the reader's current token and are looked
// up by exact name. Teardown works off a heap vector instead of recursing, so nesting depth does
// not use up the call stack.
CXmlElemList::~CXmlElemList()
{
    // Each element is deleted only after its children were taken out, so no destructor
    // reaches further down than one level.
    std::vector<std::unique_ptr<CYqObject>> pending = items.DetachAll();
    while (!pending.empty()) {
        std::unique_ptr<CYqObject> item = std::move(pending.back());
        pending.pop_back();
        auto* element = dynamic_cast<CXmlElement*>(item.get());
        if (element && element->children) {
            for (auto& child : element->children->items.DetachAll())
                pending.push_back(std::move(child));
        }
    }
}

CXmlElement* CXmlElemList::First() const
{
    return static_cast<CXmlElement*>(items.First());
}

CXmlElemList& CXmlElement::GetChildren()
{
    if (!children)
        children = std::make_unique<CXmlElemList>(this);
    return *children;
}

void CXmlElement::ParseAttributes(CXmlReader& reader)
{
    std::u16string_view rest = reader.Token();
    // NextAttribute returns how many characters it used, and cutting those off the front moves the
    // loop on. Zero ends it.
    for (size_t used = reader.NextAttribute(rest); used > 0; used = reader.NextAttribute(rest)) {
        if (reader.AttrTooLong())
            NoteSkippedAttribute();
        else
            static_cast<void>(attributes.Append(std::make_unique<CXmlElemAttr>(reader.AttrName(), reader.AttrValue())));
        rest.remove_prefix(used);
    }
}

bool CXmlElement::GetAttr(std::u16string_view attrName, char16_t* destination, size_t limit) const
{
    if (!destination || limit == 0)
        return false;
    for (const CXmlElemAttr* attr = FirstAttr(); attr; attr = attr->NextAttr()) {
        if (attr->Name() != attrName)
            continue;
        // The terminator needs a place too: a value of 4 units needs a limit of 5. A value that
        // does not fit leaves the buffer untouched, while a missing attribute empties it.
        if (attr->Length() >= limit)
            return false;
        attr->Value().copy(destination, attr->Length());
        destination[attr->Length()] = 0;
        return true;
    }
    destination[0] = 0;
    return false;
}

bool CXmlElement::AppendText(char16_t c)
{
    // Spaces are dropped only until the first stored character, so "  a b" becomes "a b".
    if (text.empty() && c == u' ')
        return false;
    text += c;
    return true;
}
