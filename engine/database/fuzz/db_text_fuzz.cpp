// libFuzzer target of the readers of typed texts: numbers, integers, angles, lineweights and
// colours either read whole or fail, the leading number of a text is that of a whole number, a number read back from its own text stays within half its
// last decimal, and an angle read is a number.
#include "engine/runtime/api_state.h"
#include "engine/database/db_color.h"
#include "engine/database/db_format.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    double number = 0.0;
    if (dbParseNumber(text, number)) {
        if (!std::isfinite(number))
            std::abort();
        ZvDrwSettings settings;
        settings.linearPrecision = size % 9;
        double back = 0.0;
        if (!dbParseNumber(dbFormatLength(settings, number), back) ||
            std::fabs(back - number) > 0.5 * std::pow(10.0, -settings.linearPrecision) * (1 + 1e-9) + 1e-9 * std::fabs(number))
            std::abort();
    }
    // The number a text starts with is finite, and it is the number of a text read whole.
    double leading = 0.0;
    const bool led = dbParseLeadingNumber(text, leading);
    if ((led && !std::isfinite(leading)) || (dbParseNumber(text, number) && (!led || leading != number)))
        std::abort();
    int32_t integer = 0;
    dbParseInteger(text, integer);
    ZvDrwSettings angleSettings;
    angleSettings.angleUnit = static_cast<int32_t>(size % 6);
    angleSettings.clockwise = static_cast<int32_t>(size / 6 % 2);
    angleSettings.baseAngle = 0.5;
    double angle = 0.0;
    if (dbParseAngle(text, angleSettings, angle) && !std::isfinite(angle))
        std::abort();
    int32_t lineweight = 12345;
    if (dbParseLineweight(text, lineweight) && (lineweight < -3 || lineweight > 32500))
        std::abort();
    uint32_t color = 0;
    dbColorFromText(color, text, true);
    apiSetResultText(text);
    uint32_t rgb = 0;
    if (dbRgbFromText(rgb) && dbColorIsSpecial(rgb))
        std::abort();
    return 0;
}
