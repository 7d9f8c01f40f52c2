// SVG attribute values as numbers and tokens: the SVG number grammar, the reading of a number at
// the start of a value, and the tokenizer of path data and point lists.
#pragma once

#include "engine/base/yqstr.h"
#include "engine/base/yqxml.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Token types (the token's id).
inline constexpr int32_t kSvgTokenNumber = 1;
inline constexpr int32_t kSvgTokenWord = 2;
// A token longer than this is no token of ours: the whole attribute reads as absent.
inline constexpr size_t kSvgTokenMaxChars = 300;
// A path's id of at least this many characters is not kept on its shape.
inline constexpr size_t kSvgLongAttrLimit = 256;

// The blanks of SVG's grammars: space, tab, line feed, carriage return and form feed.
inline bool svgIsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// The text without the blanks at either end.
inline std::u16string_view svgTrimmed(std::u16string_view text)
{
    while (!text.empty() && svgIsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && svgIsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The length of the SVG number at the start of text: sign? (digits ("." digits?)? | "." digits)
// (("e" | "E") sign? digits)?; 0 when text does not begin with one. An "e" without digits after
// it is not part of the number.
size_t svgScanNumber(std::u16string_view text);
// The value of a text that svgScanNumber takes whole; nothing when it is out of range.
std::optional<double> svgNumberValue(std::u16string_view number);
// The number at the start of an attribute value, after leading blanks; whatever follows it is
// ignored (10mm reads as 10). Nothing when the value does not begin with a number in range.
std::optional<double> svgLeadingNumber(std::u16string_view value);

// The value of the element's first attribute of that name, whatever its length; null when there
// is none.
const std::u16string* svgAttr(const CXmlElement& element, std::u16string_view name);

// Appends one token of the type to the list.
void svgAppendWord(int32_t type, CStrWordList& tokens, std::u16string_view text);
// Empties the list, then tokenizes every attribute of the element named attrName, in order:
// numbers by the SVG number grammar (type kSvgTokenNumber), runs of other characters (letters)
// as words (kSvgTokenWord); blanks, commas and a "+" that starts no number separate them.
// Returns the token count; 0 with the list empty when there is no such attribute or one of its
// tokens is longer than kSvgTokenMaxChars or a number out of range.
int32_t svgTokenizeAttr(const CXmlElement& element, std::u16string_view attrName, CStrWordList& tokens);
// The value of a number token.
double svgTokenValue(const CStrWord& token);
