// The XML reader: a file turned into a tree of elements with attributes and text. It reads a
// practical subset of XML (elements, attributes in double or single quotes, text, comments, a
// declaration; other constructs beginning with "<!" or "<?" are skipped). A value too long for
// the start tag's buffer leaves its attribute out (counted on the element), not the file.
#pragma once

#include "engine/base/yqlist.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class YqTextIn;
class CXmlElement;
class CXmlReader;

inline constexpr size_t kXmlTokenUnits = 262144;    // start-tag attribute text
inline constexpr size_t kXmlTokenMaxChars = 261998; // one more drops the attribute
inline constexpr size_t kXmlValueUnits = 262144;
inline constexpr size_t kXmlValueMaxChars = 261998; // longer attribute values are malformed
inline constexpr size_t kXmlAttrNameUnits = 128;
inline constexpr size_t kXmlAttrNameMaxChars = 119;
inline constexpr size_t kXmlTagNameUnits = 62;      // tag names of at most 61 characters
inline constexpr size_t kXmlDeclarationUnits = 512;
inline constexpr size_t kXmlDeclValueUnits = 16;    // version and encoding: 15 characters
inline constexpr size_t kXmlAttrLimit = 255;        // GetAttr's default: values up to 254

// Results of CXmlReader::ReadTagName.
enum class XmlTag : int {
    Error = 0,
    OpenWithAttributes = 1, // the name ended at a blank
    Close = 2,              // </name>
    Open = 3,               // <name>
    Empty = 4,              // <name/>
};

class CXmlElemAttr : public CYqObject {
public:
    CXmlElemAttr(std::u16string_view attrName, std::u16string_view attrValue)
        : name(attrName), value(attrValue)
    {
    }
    const std::u16string& Name() const { return name; }
    const std::u16string& Value() const { return value; }
    size_t Length() const { return value.size(); }
    CXmlElemAttr* NextAttr() const { return static_cast<CXmlElemAttr*>(Next()); }

private:
    std::u16string name;
    std::u16string value;
};

// The children of an element, or the top-level elements (no owner). Destroying the container
// destroys the subtree without recursing, so the depth of a file cannot exhaust the stack.
class CXmlElemList {
public:
    explicit CXmlElemList(CXmlElement* ownerElement) : owner(ownerElement) {}
    ~CXmlElemList();
    CXmlElemList(const CXmlElemList&) = delete;
    CXmlElemList& operator=(const CXmlElemList&) = delete;

    CXmlElement* Owner() const { return owner; }
    CXmlElement* First() const;
    CYqList items; // of CXmlElement, in document order

private:
    CXmlElement* owner;
};

class CXmlElement : public CYqObject {
public:
    CXmlElement(std::u16string_view elementName, CXmlElemList* parent)
        : name(elementName), parentList(parent)
    {
    }

    const std::u16string& Name() const { return name; }
    // Character data with leading blanks dropped; text of the children is not in it.
    const std::u16string& Text() const { return text; }
    size_t TextLength() const { return text.size(); }
    CXmlElemList* ParentList() const { return parentList; }
    // The children container, or null when the element has none.
    CXmlElemList* Children() const { return children.get(); }
    CXmlElemList& GetChildren();
    CXmlElement* FirstChild() const { return children ? children->First() : nullptr; }
    CXmlElement* NextElement() const { return static_cast<CXmlElement*>(Next()); }
    const CYqList& Attributes() const { return attributes; }
    CXmlElemAttr* FirstAttr() const { return static_cast<CXmlElemAttr*>(attributes.First()); }
    bool Closed() const { return closed; }
    void MarkClosed() { closed = true; }
    // Attributes whose values were too long for the reader's buffer and were left out.
    int32_t SkippedAttributes() const { return skippedAttributes; }
    void NoteSkippedAttribute() { ++skippedAttributes; }

    // Appends one attribute per name="value" pair of the reader's token buffer.
    void ParseAttributes(CXmlReader& reader);
    // The first attribute named exactly name. When it has fewer than limit characters its
    // value is copied into destination (limit units) and the result is true. When it is
    // longer the result is false and destination is left as it is; when there is no such
    // attribute the result is false and destination is emptied.
    bool GetAttr(std::u16string_view attrName, char16_t* destination,
                 size_t limit = kXmlAttrLimit) const;
    // Appends one character; a blank as the first character is dropped (result false).
    bool AppendText(char16_t c);

private:
    friend class CXmlElemList;
    std::u16string name;
    CYqList attributes; // of CXmlElemAttr
    std::u16string text;
    CXmlElemList* parentList;
    std::unique_ptr<CXmlElemList> children;
    bool closed = false;
    int32_t skippedAttributes = 0;
};

class CXmlReader {
public:
    CXmlReader();
    CXmlReader(const CXmlReader&) = delete;
    CXmlReader& operator=(const CXmlReader&) = delete;

    // Reads the file into the tree under the root list. True when the file ended with no
    // element left open (an empty file included). A failed load keeps what it read. The file
    // is UTF-8 (a leading byte-order mark is skipped); the five predefined entities and
    // numeric character references are decoded in texts and attribute values, and give their
    // character as it is (&#10; stays a line feed, where a line end in the file is a blank).
    bool Load(std::u16string_view fileName);

    std::u16string_view Version() const { return version; }
    std::u16string_view Encoding() const { return encoding; }
    CXmlElemList& Root() { return root; }
    const CXmlElemList& Root() const { return root; }

    // The steps of Load.
    XmlTag ReadTagName(char16_t* tagName, YqTextIn& file, size_t capacity, size_t& length);
    bool ReadDeclaration(YqTextIn& file);
    // Scans the next name="value" pair of text into the name and value buffers; returns the
    // units consumed up to and including the closing quote, or 0 when there is no pair or it
    // is malformed. A pair whose name is longer than kXmlAttrNameMaxChars is passed over with
    // AttrTooLong set and both buffers empty.
    size_t NextAttribute(std::u16string_view text);
    bool AttrTooLong() const { return attrTooLong; }
    std::u16string_view Token() const { return {token.get(), tokenLength}; }
    std::u16string_view AttrName() const { return attrName.get(); }
    std::u16string_view AttrValue() const { return {value.get(), valueLength}; }

private:
    bool AddToken(char16_t c);

    std::u16string version;
    std::u16string encoding;
    std::unique_ptr<char16_t[]> token;
    size_t tokenLength = 0;
    std::unique_ptr<char16_t[]> value;
    size_t valueLength = 0;
    std::unique_ptr<char16_t[]> attrName;
    bool attrTooLong = false;
    CXmlElemList root{nullptr};
};

// Skips a comment up to "-->"; false at the end of the file.
bool yqXmlSkipComment(YqTextIn& file);
// Skips up to and including the next '>'; false at the end of the file.
bool yqXmlSkipToClose(YqTextIn& file);
