// What the dialogs show in their fields and read back: numbers and angles locale-free, fields
// checked one by one (a field that does not read keeps its value and is named).
#pragma once

#include "engine/base/yqenglish.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_settings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Decimals of a real in an edit box when the dialog names none.
inline constexpr int kDlgNumberDecimals = 5;
// Characters read from a coordinate or a length box, and from a small-integer box.
inline constexpr size_t kDlgCoordChars = 12;
inline constexpr size_t kDlgIntegerChars = 5;

// The real with that many decimals, trailing zeros cut back to one after the point ("2.0",
// "0.0" also for -0), always with a point.
std::u16string dlgNumberText(double value, int decimals = kDlgNumberDecimals);
// The number the first maxChars characters begin with (blanks first; a comma or a letter ends
// it). False, out 0, when they begin with no number or it is not finite.
bool dlgReadNumber(std::u16string_view text, size_t maxChars, double& out);

// A field of a record shown as a number (with the record's precision: the dialog's decimals, or
// the drawing's linear precision when asked) or as an angle text in the drawing's unit.
enum class DlgFieldKind : uint8_t { Number, Length, Angle };
template <class Record>
struct DlgNumberField {
    int32_t controlId = 0;
    std::u16string_view labelKey; // names the field when it does not read
    DlgFieldKind kind = DlgFieldKind::Number;
    double Record::*value = nullptr;
    size_t maxChars = kDlgCoordChars;
    // The field's check; none takes every finite value.
    bool (*check)(double) = nullptr;
};

// The text of one value as a field of that kind shows it.
std::u16string dlgFieldText(DlgFieldKind kind, double value, const ZvDrwSettings& settings);
// The field's text read as its kind; none when it does not read, is not finite or fails check.
std::optional<double> dlgFieldRead(DlgFieldKind kind, std::u16string_view text, size_t maxChars,
                                   bool (*check)(double), const ZvDrwSettings& settings);

// Reads each field's text (textOf gives a control's text) into the record. A field that does not
// read, or fails its check, keeps its value; the label key of the first such field is returned,
// none when every field took its text.
template <class Record>
std::optional<std::u16string_view> dlgReadFields(std::span<const DlgNumberField<Record>> fields, Record& record,
                                                 const std::function<std::u16string(int32_t id)>& textOf,
                                                 const ZvDrwSettings& settings)
{
    std::optional<std::u16string_view> refused;
    for (const DlgNumberField<Record>& field : fields) {
        const std::optional<double> read =
            dlgFieldRead(field.kind, textOf(field.controlId), field.maxChars, field.check, settings);
        if (read)
            record.*field.value = *read;
        else if (!refused)
            refused = field.labelKey;
    }
    return refused;
}

// The message that names a field whose text was refused; the label's colon is left out.
std::u16string dlgBadFieldMessage(std::u16string_view labelKey);
