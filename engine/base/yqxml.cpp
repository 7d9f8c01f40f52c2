// CXmlReader: reading a UTF-8 file character by character into the element tree, with the
// tag, declaration, attribute, comment and reference scanners it uses.
#include "engine/base/yqxml.h"

#include "engine/base/yqtextin.h"

namespace {

constexpr int kEnd = YqTextIn::kEnd;
constexpr size_t kRefMaxUnits = 10; // between '&' and ';': "#x0010FFFF" at most

bool StartsWith(std::u16string_view text, std::u16string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool IsTagBlank(int c)
{
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
}

int DigitValue(char16_t c, int base)
{
    int v = 99;
    if (c >= u'0' && c <= u'9')
        v = c - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c - u'A' + 10;
    return v < base ? v : -1;
}

// The character a reference stands for (ref is the text between '&' and ';'), or 0 when it
// is not one of the five predefined entities or a valid numeric character reference.
char32_t DecodeReference(std::u16string_view ref)
{
    struct Named {
        std::u16string_view name;
        char16_t c;
    };
    static constexpr Named kNamed[] = {
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};
    for (const Named& entity : kNamed)
        if (ref == entity.name)
            return entity.c;
    if (ref.size() < 2 || ref[0] != u'#')
        return 0;
    const bool hex = ref[1] == u'x' || ref[1] == u'X';
    const std::u16string_view digits = ref.substr(hex ? 2 : 1);
    if (digits.empty())
        return 0;
    char32_t c = 0;
    for (char16_t d : digits) {
        const int v = DigitValue(d, hex ? 16 : 10);
        if (v < 0)
            return 0;
        c = c * (hex ? 16 : 10) + static_cast<char32_t>(v);
        if (c > 0x10FFFF)
            return 0;
    }
    if (c >= 0xD800 && c <= 0xDFFF)
        return 0;
    return c;
}

bool IsRefUnit(int c)
{
    return c == u'#' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
           (c >= u'A' && c <= u'Z');
}

// Called after a '&' of text: reads the reference and returns its character. When the text
// holds no reference there, every unit read is handed back to the file and the result is 0.
char32_t ReadReference(YqTextIn& file)
{
    std::u16string ref;
    for (;;) {
        const int c = file.GetUnit();
        if (c == kEnd)
            break;
        if (c == u';') {
            if (const char32_t decoded = DecodeReference(ref))
                return decoded;
        }
        ref += static_cast<char16_t>(c);
        if (!IsRefUnit(c) || ref.size() > kRefMaxUnits)
            break;
    }
    for (auto unit = ref.rbegin(); unit != ref.rend(); ++unit)
        file.UngetUnit(*unit);
    return 0;
}

// Decodes the references of an attribute value into out, which has room for raw.size() units
// (a reference never takes more units than its text). Returns the units written.
size_t DecodeValue(std::u16string_view raw, char16_t* out)
{
    size_t n = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'&') {
            const std::u16string_view ref = raw.substr(i + 1, kRefMaxUnits + 1);
            const size_t semicolon = ref.find(u';');
            if (semicolon != std::u16string_view::npos) {
                if (const char32_t c = DecodeReference(ref.substr(0, semicolon))) {
                    std::u16string units;
                    yqAppendCodePoint(units, c);
                    for (char16_t unit : units)
                        out[n++] = unit;
                    i += semicolon + 1;
                    continue;
                }
            }
        }
        out[n++] = raw[i];
    }
    return n;
}

} // namespace

CXmlReader::CXmlReader()
    : token(std::make_unique<char16_t[]>(kXmlTokenUnits)),
      value(std::make_unique<char16_t[]>(kXmlValueUnits)),
      attrName(std::make_unique<char16_t[]>(kXmlAttrNameUnits))
{
}

bool CXmlReader::AddToken(char16_t c)
{
    if (tokenLength >= kXmlTokenMaxChars)
        return false;
    token[tokenLength++] = c;
    token[tokenLength] = 0;
    return true;
}

bool CXmlReader::Load(std::u16string_view fileName)
{
    YqTextIn file;
    if (!file.Open(fileName))
        return false;
    file.SkipUtf8Bom();

    CXmlElement* current = nullptr;
    CXmlElemList* list = &root;
    bool attributeMode = false;
    // Inside a start tag: the quote of the value being read (0 outside values), where the text of
    // the attribute being read began, and whether a value too long to keep is being skipped.
    char16_t quote = 0;
    size_t attributeStart = 0;
    bool skipping = false;
    tokenLength = 0;
    token[0] = 0;
    char16_t tagName[kXmlTagNameUnits];

    const auto open = [&](std::u16string_view elementName) {
        if (current)
            list = &current->GetChildren();
        current = list->items.Append(std::make_unique<CXmlElement>(elementName, list));
    };
    const auto closeCurrent = [&]() {
        current->MarkClosed();
        current = current->ParentList()->Owner();
        list = current ? current->ParentList() : &root;
    };
    const auto endStartTag = [&]() {
        attributeMode = false;
        // An attribute whose name did not fit ends with the tag.
        if (skipping) {
            skipping = false;
            current->NoteSkippedAttribute();
        }
        current->ParseAttributes(*this);
    };

    for (;;) {
        int c = file.GetUnit();
        if (c == kEnd)
            return !file.Failed() && current == nullptr;
        if (c < 0x20) {
            if (c != u'\n' && c != u'\r')
                continue;
            c = u' ';
        }
        if (attributeMode && quote != 0) {
            // A quoted value takes every character up to its closing quote, '<', '/' and '>' too.
            if (c == quote) {
                quote = 0;
                if (skipping) {
                    skipping = false;
                    current->NoteSkippedAttribute();
                    continue;
                }
            } else if (skipping) {
                continue;
            }
            if (!AddToken(static_cast<char16_t>(c))) {
                // The value does not fit: the attribute is dropped, the element kept.
                tokenLength = attributeStart;
                token[tokenLength] = 0;
                skipping = true;
                continue;
            }
            if (quote == 0)
                attributeStart = tokenLength;
            continue;
        }
        if (c == u'<') {
            size_t length = 0;
            const XmlTag tag = ReadTagName(tagName, file, kXmlTagNameUnits, length);
            const std::u16string_view tagText(tagName, length);
            // Whatever the tag, the start tag whose attributes were being collected is over.
            attributeMode = false;
            switch (tag) {
            case XmlTag::Error:
                return false;
            case XmlTag::OpenWithAttributes:
                if (StartsWith(tagText, u"!--")) {
                    if (!yqXmlSkipComment(file))
                        return false;
                } else if (StartsWith(tagText, u"!")) {
                    if (!yqXmlSkipToClose(file))
                        return false;
                } else if (StartsWith(tagText, u"?")) {
                    if (!ReadDeclaration(file))
                        return false;
                } else {
                    open(tagText);
                    tokenLength = 0;
                    token[0] = 0;
                    attributeMode = true;
                    quote = 0;
                    attributeStart = 0;
                    skipping = false;
                }
                break;
            case XmlTag::Close:
                if (current && current->Name() == tagText)
                    closeCurrent();
                break;
            case XmlTag::Open:
            case XmlTag::Empty:
                // <!DOCTYPE> or <?target?>: a construct that ended with its name.
                if (StartsWith(tagText, u"!") || StartsWith(tagText, u"?"))
                    break;
                open(tagText);
                if (tag == XmlTag::Empty)
                    closeCurrent();
                break;
            }
            continue;
        }
        if (!current)
            continue;
        if (attributeMode) {
            if (c == u'/') {
                const int d = file.GetUnit();
                if (d == u'>') {
                    endStartTag();
                    closeCurrent();
                    continue;
                }
                if (d != kEnd)
                    file.UngetUnit(static_cast<char16_t>(d));
            } else if (c == u'>') {
                endStartTag();
                continue;
            } else if (c == u'"' || c == u'\'') {
                quote = static_cast<char16_t>(c);
            }
            if (skipping)
                continue;
            if (!AddToken(static_cast<char16_t>(c))) {
                // A name that does not fit: the attribute is dropped with its value, as one
                // whose value does not fit.
                tokenLength = attributeStart;
                token[tokenLength] = 0;
                skipping = true;
            }
            continue;
        }
        if (c == u'&') {
            if (const char32_t decoded = ReadReference(file)) {
                std::u16string units;
                yqAppendCodePoint(units, decoded);
                for (char16_t unit : units)
                    current->AppendText(unit);
                continue;
            }
        }
        current->AppendText(static_cast<char16_t>(c));
    }
}

XmlTag CXmlReader::ReadTagName(char16_t* tagName, YqTextIn& file, size_t capacity, size_t& length)
{
    length = 0;
    if (!tagName || capacity == 0)
        return XmlTag::Error;
    bool closing = false;
    bool first = true;
    XmlTag result = XmlTag::Error;
    for (;;) {
        int c = file.GetUnit();
        if (c == kEnd)
            break;
        if (first && c == u'/') {
            closing = true;
            first = false;
            continue;
        }
        first = false;
        if (IsTagBlank(c)) {
            if (!closing) {
                result = XmlTag::OpenWithAttributes;
                break;
            }
            // </name > : blanks may stand before the '>' of a closing tag.
            do
                c = file.GetUnit();
            while (IsTagBlank(c) || (c >= 0 && c < 0x20));
            result = c == u'>' ? XmlTag::Close : XmlTag::Error;
            break;
        }
        if (c < 0x20)
            continue;
        if (c == u'/') {
            const bool ends = file.GetUnit() == u'>';
            result = ends && length > 0 && !closing ? XmlTag::Empty : XmlTag::Error;
            break;
        }
        if (c == u'>') {
            result = closing ? XmlTag::Close : XmlTag::Open;
            break;
        }
        if (length + 1 >= capacity)
            break;
        tagName[length++] = static_cast<char16_t>(c);
        // A comment may begin at once after "<!--", without a blank.
        if (!closing && std::u16string_view(tagName, length) == u"!--") {
            result = XmlTag::OpenWithAttributes;
            break;
        }
    }
    tagName[length] = 0;
    return result;
}

bool CXmlReader::ReadDeclaration(YqTextIn& file)
{
    std::u16string text;
    for (;;) {
        const int c = file.GetUnit();
        if (c == kEnd)
            return false;
        if (c < 0x20)
            continue;
        if (c == u'?') {
            const int d = file.GetUnit();
            if (d == u'>')
                break;
            if (d == kEnd)
                return false;
            continue;
        }
        if (text.size() < kXmlDeclarationUnits - 1)
            text += static_cast<char16_t>(c);
    }
    std::u16string_view rest = text;
    for (size_t used = NextAttribute(rest); used > 0; used = NextAttribute(rest)) {
        rest.remove_prefix(used);
        if (AttrName() == u"version")
            version = AttrValue().substr(0, kXmlDeclValueUnits - 1);
        else if (AttrName() == u"encoding")
            encoding = AttrValue().substr(0, kXmlDeclValueUnits - 1);
    }
    return true;
}

size_t CXmlReader::NextAttribute(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const size_t nameStart = i;
    i = text.find(u'=', i);
    if (i == std::u16string_view::npos)
        return 0;
    const std::u16string_view name = text.substr(nameStart, i - nameStart);
    // Values stand in double or in single quotes.
    const size_t open = text.find_first_of(u"\"'", i + 1);
    if (open == std::u16string_view::npos)
        return 0;
    const size_t close = text.find(text[open], open + 1);
    if (close == std::u16string_view::npos || close - open - 1 > kXmlValueMaxChars)
        return 0;
    attrTooLong = name.size() > kXmlAttrNameMaxChars;
    if (attrTooLong) {
        attrName[0] = 0;
        valueLength = 0;
        value[0] = 0;
        return close + 1;
    }
    name.copy(attrName.get(), name.size());
    attrName[name.size()] = 0;
    valueLength = DecodeValue(text.substr(open + 1, close - open - 1), value.get());
    value[valueLength] = 0;
    return close + 1;
}

bool yqXmlSkipComment(YqTextIn& file)
{
    int dashes = 0;
    for (;;) {
        const int c = file.GetUnit();
        if (c == kEnd)
            return false;
        if (c == u'-')
            ++dashes;
        else if (c == u'>' && dashes == 2)
            return true;
        else if (c != u'>' && c >= 0x20)
            dashes = 0;
    }
}

bool yqXmlSkipToClose(YqTextIn& file)
{
    for (;;) {
        const int c = file.GetUnit();
        if (c == kEnd)
            return false;
        if (c == u'>')
            return true;
    }
}
