// Numbers and angles of the dialogs' fields, fields read one by one, and language formats.
#include "engine/dialogs/dlg_fields.h"

#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_format.h"

#include <cmath>

// Converts between doubles and the text of dialog fields, either as plain numbers or as angles
// under the drawing's settings. The readers cut the text to maxChars before parsing and turn down
// anything not finite, so a caller that gets a value can store it as it is. A refused field is
// named to the user by a message built from its label key.
std::u16string dlgNumberText(double value, int decimals)
{
    std::u16string text = yqFormatRealTrim(value, decimals);
    // A negative value that shows as zero shows without its sign.
    if (!text.empty() && text.front() == u'-' && text.find_first_of(u"123456789") == std::u16string::npos)
        text.erase(0, 1);
    return text;
}

bool dlgReadNumber(std::u16string_view text, size_t maxChars, double& out)
{
    double read = 0.0;
    // The cut comes before the parse, so with maxChars 5 the text "1234567" reads as 12345 instead
    // of being refused.
    if (!dbParseLeadingNumber(text.substr(0, maxChars), read) || !std::isfinite(read)) {
        out = 0.0;
        return false;
    }
    out = read;
    return true;
}

std::u16string dlgFieldText(DlgFieldKind kind, double value, const ZvDrwSettings& settings)
{
    switch (kind) {
    case DlgFieldKind::Length:
        return dlgNumberText(value, settings.linearPrecision);
    case DlgFieldKind::Angle:
        return dbFormatAngle(settings, kAngleUnitDrawing, value, true, AngleDecimals::Trimmed);
    case DlgFieldKind::Number:
        break;
    }
    return dlgNumberText(value);
}

std::optional<double> dlgFieldRead(DlgFieldKind kind, std::u16string_view text, size_t maxChars,
                                   bool (*check)(double), const ZvDrwSettings& settings)
{
    double value = 0.0;
    // Cut here for the angle parser, which is given no limit; the second cut in dlgReadNumber then
    // changes nothing.
    const std::u16string_view kept = text.substr(0, maxChars);
    const bool read = kind == DlgFieldKind::Angle ? dbParseAngle(kept, settings, value) : dlgReadNumber(kept, maxChars, value);
    // The order matters: check runs only on a value that was read and is finite, so a range test
    // need not handle NaN.
    if (!read || !std::isfinite(value) || (check && !check(value)))
        return std::nullopt;
    return value;
}

std::u16string dlgBadFieldMessage(std::u16string_view labelKey)
{
    std::u16string label(yqLangText(labelKey));
    // Works on a copy and strips colons and blanks in any mix, so "Radius : " becomes "Radius".
    while (!label.empty() && (label.back() == u':' || label.back() == u' '))
        label.pop_back();
    return yqLangFormat(u"DG_BADFIELD", {u"s"}, {label});
}
