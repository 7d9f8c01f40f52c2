// The CADFunctions library: the generated rows of the forwarded exports, then the helper rows.
#include "app/scripting/ap_cadfunctions.h"

#include "app/cam/cad_figures.h"
#include "app/scripting/ap_cadfunctions_support.h"
#include "app/scripting/ap_wrap.h"

#include <algorithm>

// The closing zero is pushed even for an empty text, so Get() has at least one unit to point at.
// The reserve counts that zero too: "AB" takes three units, 'A', 'B' and 0.
TapScriptText::TapScriptText(const TScValue& v)
{
    const std::u16string text = v.ToText();
    units.reserve(text.size() + 1);
    for (const char16_t c : text)
        units.push_back(static_cast<ZVCHAR>(c));
    units.push_back(0);
}

// Each character keeps its low byte only, so U+0141 becomes 0x41. The size argument can shorten
// the block but not stretch it past the text: for five characters a size of 3 gives 3, 9 gives 5
// and -1 gives 0.
TapScriptBytes::TapScriptBytes(const TScValue& data, const TScValue& sizeArg)
{
    const std::u16string text = data.ToText();
    bytes.reserve(text.size());
    for (const char16_t c : text)
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    // The clamp works on the 64-bit value and only then narrows it, so a huge size is cut to the
    // text's length rather than wrapped.
    size = static_cast<intptr_t>(std::clamp<int64_t>(sizeArg.ToInt64(), 0, static_cast<int64_t>(bytes.size())));
}

// An oversized request is cut without an error: asking for 100 MiB gives 64 MiB, and Size() tells
// the real length. Zero or a negative size leaves the vector empty, for which Data() gives null.
// The vector starts zero-filled, so bytes the engine leaves alone read as 0.
TapScriptBuffer::TapScriptBuffer(const TScValue&, const TScValue& sizeArg)
    : bytes(static_cast<size_t>(std::clamp<int64_t>(sizeArg.ToInt64(), 0, kApScriptBufferMax)))
{
}

TScValue apScriptTextResult(const ZVCHAR* text)
{
    // The loop tests the pointer before the character, which is what lets a null text come out as
    // an empty string.
    std::u16string copy;
    for (const ZVCHAR* c = text; c && *c; ++c)
        copy += static_cast<char16_t>(*c);
    return TScValue::Text(std::move(copy));
}

void apScriptNotAvailable(std::u16string_view name)
{
    throw TScError(std::u16string(name) + u": not available in this engine");
}

namespace {

constexpr std::u16string_view kEntity = u"AhEntity: integer";
constexpr std::u16string_view kWindow = u"hZvWnd: Integer";

// The helpers over the program's own routines, in their order, after the forwarded exports.
const TapFunctionRow kHelperRows[] = {
    {u"CAD_GetFigureDirection", 1, tkEnumeration, kEntity, &apWrap<CAD_GetFigureDirection>},
    {u"CAD_GetFigureRadius", 1, tkVariant, kEntity, &apWrap<CAD_GetFigureRadius>},
    {u"CAD_GetFigureCP_Y", 1, tkVariant, kEntity, &apWrap<CAD_GetFigureCP_Y>},
    {u"CAD_GetFigureCP_X", 1, tkVariant, kEntity, &apWrap<CAD_GetFigureCP_X>},
    {u"CAD_GetFigureEP_Y", 1, tkVariant, kEntity, &apWrap<CAD_GetFigureEP_Y>},
    {u"CAD_GetFigureEP_X", 1, tkVariant, kEntity, &apWrap<CAD_GetFigureEP_X>},
    {u"CAD_GetFigureSP_Y", 1, tkVariant, kEntity, &apWrap<CAD_GetFigureSP_Y>},
    {u"CAD_GetFigureSP_X", 1, tkVariant, kEntity, &apWrap<CAD_GetFigureSP_X>},
    {u"CAD_CombinedFigures", 3, tkVariant, u"AhEntity: integer; AhEntity2: integer; AMinEntityDistance: TFloatType",
     &apWrap<CAD_CombinedFigures>},
    {u"CAD_IsCounturEnd", 2, tkVariant, u"AhEntity: integer; AMinEntityDistance: TFloatType", &apWrap<CAD_IsCounturEnd>},
    {u"CAD_IsCounturStart", 2, tkVariant, u"AhEntity: integer; AMinEntityDistance: TFloatType",
     &apWrap<CAD_IsCounturStart>},
    {u"CAD_ExecuteInteractiveCmd", 3, tkInteger, u"hZvWnd: integer; ACommand: integer; AParam: integer",
     &apWrap<CAD_ExecuteInteractiveCmd>},
    {u"CAD_Reset", 1, tkInteger, kWindow, &apWrap<CAD_Reset>},
    {u"CAD_Clear", 1, tkInteger, kWindow, &apWrap<CAD_Clear>},
    {u"CAD_Refresh", 1, tkInteger, kWindow, &apWrap<CAD_Refresh>},
    {u"CAD_ZoomRect", 5, tkInteger, u"hZvWnd: Integer; Left: Double; Bottom: Double; Right: Double; Top: Double",
     &apWrap<CAD_ZoomRect>},
};

// A function the engine lacks takes any number of arguments up to the most any export has.
constexpr int32_t kMostArguments = 15;

// A negative count is a marker and must not reach DefineMethod as a number. Such a row is declared
// with the widest argument list and without its hints, so that its wrapper is reached however many
// arguments the script passes.
void Declare(TatClass& c, const TapFunctionRow& row)
{
    if (row.argCount < 0)
        c.DefineMethod(row.name, kMostArguments, row.kind, {}, row.wrapper, false, {}, kMostArguments);
    else
        c.DefineMethod(row.name, row.argCount, row.kind, {}, row.wrapper, false, row.hints);
}

} // namespace

void TatCADFunctionsLibrary::Init()
{
    // The generated table is declared without a bound, so its length comes from
    // kApCadFunctionRowCount and the loop runs by index; the helper table is defined above and can
    // be walked directly.
    TatClass& c = DefineClass();
    for (size_t i = 0; i < kApCadFunctionRowCount; ++i)
        Declare(c, kApCadFunctionRows[i]);
    for (const TapFunctionRow& row : kHelperRows)
        Declare(c, row);
}
