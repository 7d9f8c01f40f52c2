// The Basic-syntax front end (lexer and parser) under arbitrary text: UTF-16 units, low byte
// first.
#include "platform/scripter/scbasic.h"
#include "platform/scripter/scerror.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    try {
        (void)ScParseBasic(text);
    } catch (const TScError&) {
    }
    try {
        (void)ScParseBasicExpression(ScTokenizeBasic(text));
    } catch (const TScError&) {
    }
    return 0;
}
