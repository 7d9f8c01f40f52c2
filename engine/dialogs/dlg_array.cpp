// COPY's array dialogs: the fields shown from the record, read back into it with their checks,
// and the asking through the answer seam before the dialogs' own windows.
#include "engine/dialogs/dlg_array.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_format.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/window/wnd_window.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

namespace {

// Reals in the fields: this many decimals, trailing zeros removed.
constexpr int kDlgArrayDecimals = 5;
// A dialog asked this often without an answer it accepts counts as cancelled (an answerer that
// keeps giving the same refused fields would otherwise never end).
constexpr int kDlgArrayAsksMax = 100;
constexpr double kFullTurn = 2.0 * std::numbers::pi;
std::u16string Real(double value)
{
    return yqFormatRealTrim(value, kDlgArrayDecimals);
}

std::u16string Count(int32_t value)
{
    return yqFormatPrintf(u"%d", {value});
}

// Reads the fields of one dialog, each kept by the record when its text is no number; the label
// key of the first such field stays for the message.
class ArrayFieldReader {
public:
    explicit ArrayFieldReader(const ZvDrwSettings& drawingSettings) : settings(drawingSettings) {}

    // A count of at most kDlgArrayIntChars characters, taken when above least.
    void ReadCount(std::u16string_view text, std::u16string_view labelKey, int32_t least, int32_t& out)
    {
        double value = 0.0;
        if (!dlgReadNumber(text, kDlgArrayIntChars, value)) {
            Refuse(labelKey);
            return;
        }
        if (value > least && value < static_cast<double>(INT32_MAX))
            out = static_cast<int32_t>(value);
    }
    // A real of at most kDlgArrayRealChars characters. A number beyond a double's range (and "inf"
    // or "nan") is not finite, which the array checks refuse.
    void ReadReal(std::u16string_view text, std::u16string_view labelKey, double& out)
    {
        double value = 0.0;
        if (dlgReadNumber(text, kDlgArrayRealChars, value))
            out = value;
        else if (NotFinite(text))
            out = HUGE_VAL;
        else
            Refuse(labelKey);
    }
    // An angle in the drawing's settings; none when the text is none.
    std::optional<double> ReadAngle(std::u16string_view text, std::u16string_view labelKey)
    {
        double value = 0.0;
        if (dbParseAngle(text.substr(0, kDlgArrayAngleChars), settings, value))
            return value;
        Refuse(labelKey);
        return std::nullopt;
    }
    // The message naming the first refused field; none when every field read.
    std::optional<std::u16string> Refusal() const
    {
        if (!refused)
            return std::nullopt;
        return dlgBadFieldMessage(*refused);
    }

private:
    void Refuse(std::u16string_view labelKey)
    {
        if (!refused)
            refused = labelKey;
    }
    // A text that is a number too large for a double, "inf" or "nan": read, but no usable value.
    static bool NotFinite(std::u16string_view text)
    {
        std::string narrow;
        for (const char16_t unit : text.substr(0, kDlgArrayRealChars))
            narrow.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
        size_t at = narrow.find_first_not_of(" \t");
        if (at == std::string::npos)
            return false;
        if (narrow[at] == '+' || narrow[at] == '-')
            ++at;
        double value = 0.0;
        const auto [end, error] = std::from_chars(narrow.data() + at, narrow.data() + narrow.size(), value);
        return error == std::errc::result_out_of_range || (error == std::errc() && !std::isfinite(value));
    }

    const ZvDrwSettings& settings;
    std::optional<std::u16string_view> refused;
};

// Gives the refusal's text to the caller that asked for it; false for the read's result.
bool RefuseArrayFields(std::u16string* refusal, std::u16string text)
{
    if (refusal)
        *refusal = std::move(text);
    return false;
}

const ZvDrwSettings& SettingsOf(CBaseWnd& window)
{
    static const ZvDrwSettings none;
    const auto* drawingWindow = dynamic_cast<ZvWindow*>(&window);
    const ZvDbDrawing* drawing = drawingWindow ? drawingWindow->GetDrawing() : nullptr;
    return drawing ? drawing->settings : none;
}

// The shared run of both dialogs: the seam's answer or the dialog's window, the fields read on
// the answers that read them, the error box and another asking while they are refused.
template <class Data, class Show>
int32_t RunArrayDialog(CBaseWnd& window, std::u16string_view name, Data& data,
                       const std::function<bool(const Data&, std::u16string&)>& read, const Show& show)
{
    const std::function<bool(const Data&)> accept = [&](const Data& fields) {
        std::u16string refusal;
        if (read(fields, refusal))
            return true;
        window.AskMessageBox(refusal, yqLangText(u"DG_ARRAY"), kMbOk | kMbIconError);
        return false;
    };
    return wndModal(&window, [&] {
        for (int asked = 0; asked < kDlgArrayAsksMax; ++asked) {
            const std::optional<intptr_t> answer = yqDialogAnswer(name, &data, kIdCancel);
            if (!answer)
                return static_cast<int32_t>(show(window, data, accept));
            if (!dlgArrayAnswerReads(*answer) || accept(data))
                return static_cast<int32_t>(*answer);
        }
        return static_cast<int32_t>(kIdCancel);
    });
}

} // namespace

std::u16string_view dlgArrayErrorText()
{
    return yqLangText(u"DG_ARR_ERROR");
}

DlgPolarMethodFields dlgPolarMethodFields(int32_t method)
{
    switch (method) {
    case kPolarItemsAndFill:
        return {true, true, false};
    case kPolarItemsAndStep:
        return {true, false, true};
    case kPolarFillAndStep:
        return {false, true, true};
    default:
        return {false, false, false};
    }
}

bool dlgArrayAnswerReads(intptr_t answer)
{
    return answer == kIdOk || (answer >= kDlgArrayPickSpacings && answer <= kDlgArrayPickStep);
}

DlgArrayData dlgArrayFields(const ZvArrayParams& p, const ZvDrwSettings& settings)
{
    return {Count(p.columns),
            Count(p.rows),
            Real(p.columnSpacing),
            Real(p.rowSpacing),
            dbFormatAngle(settings, kAngleUnitDrawing, p.angle, true),
            p.rotateItems,
            p.order};
}

DlgPolarArrayData dlgPolarArrayFields(const ZvArrayParams& p, const ZvDrwSettings& settings)
{
    return {Real(p.objectPoint.x),
            Real(p.objectPoint.y),
            Real(p.centre.x),
            Real(p.centre.y),
            Count(p.items),
            dbFormatAngle(settings, kAngleUnitDrawing, p.fillAngle, false),
            dbFormatAngle(settings, kAngleUnitDrawing, p.stepAngle, false),
            p.method,
            p.clockwise,
            p.rotateItems};
}

bool dlgArrayRead(const DlgArrayData& data, const ZvDrwSettings& settings, ZvArrayParams& params,
                  std::u16string* refusal)
{
    ZvArrayParams read = params;
    ArrayFieldReader fields(settings);
    fields.ReadCount(data.columns, u"DG_ARR_COLS", 0, read.columns);
    fields.ReadCount(data.rows, u"DG_ARR_ROWS", 0, read.rows);
    fields.ReadReal(data.columnSpacing, u"DG_ARR_DIST", read.columnSpacing);
    fields.ReadReal(data.rowSpacing, u"DG_ARR_DIST", read.rowSpacing);
    if (const std::optional<double> angle = fields.ReadAngle(data.angle, u"DG_ARR_ANG"))
        read.angle = *angle;
    read.rotateItems = data.rotateItems;
    read.order = data.order;
    if (std::optional<std::u16string> named = fields.Refusal())
        return RefuseArrayFields(refusal, std::move(*named));
    if (!dbRectArrayValid(read))
        return RefuseArrayFields(refusal, std::u16string(dlgArrayErrorText()));
    params = read;
    return true;
}

bool dlgPolarArrayRead(const DlgPolarArrayData& data, const ZvDrwSettings& settings, ZvArrayParams& params,
                       std::u16string* refusal)
{
    ZvArrayParams read = params;
    ArrayFieldReader fields(settings);
    fields.ReadReal(data.objectX, u"DG_ARR_OBJPT", read.objectPoint.x);
    fields.ReadReal(data.objectY, u"DG_ARR_OBJPT", read.objectPoint.y);
    fields.ReadReal(data.centreX, u"DG_ARR_CENPT", read.centre.x);
    fields.ReadReal(data.centreY, u"DG_ARR_CENPT", read.centre.y);
    fields.ReadCount(data.items, u"DG_ARR_ITEMS", 1, read.items);
    if (const std::optional<double> fill = fields.ReadAngle(data.fillAngle, u"DG_ARR_ANGFILL")) {
        if (*fill == 0.0 || *fill > kFullTurn)
            read.fillAngle = kFullTurn;
        else if (*fill > 0.0)
            read.fillAngle = *fill;
    }
    if (const std::optional<double> step = fields.ReadAngle(data.stepAngle, u"DG_ARR_ANGBET"))
        read.stepAngle = std::fmin(*step, std::fabs(read.fillAngle));
    if (std::optional<std::u16string> named = fields.Refusal())
        return RefuseArrayFields(refusal, std::move(*named));
    read.method = data.method;
    read.clockwise = data.clockwise;
    read.rotateItems = data.rotateItems;
    // The record must give a bounded array however the command completes it: an angle between
    // items of 0 or below where the method takes it refuses, whatever the count.
    int32_t copies = 0;
    double step = 0.0;
    if (!dbPolarCopies(read, copies, step) || (read.method != kPolarItemsAndFill && !(read.stepAngle > 0.0)))
        return RefuseArrayFields(refusal, std::u16string(dlgArrayErrorText()));
    params = read;
    return true;
}

int32_t dlgArray(CBaseWnd& window, ZvArrayParams& params)
{
    const ZvDrwSettings& settings = SettingsOf(window);
    DlgArrayData data = dlgArrayFields(params, settings);
    const std::function<bool(const DlgArrayData&, std::u16string&)> read = [&](const DlgArrayData& fields,
                                                                               std::u16string& refusal) {
        return dlgArrayRead(fields, settings, params, &refusal);
    };
    const int32_t answer = RunArrayDialog(window, kDlgArrayName, data, read, dlgShowArray);
    // The check box and the order buttons took effect as they were pressed; Cancel keeps them.
    params.rotateItems = data.rotateItems;
    if (data.order >= kArrayRowsSerpentine && data.order <= kArrayColumnsRaster)
        params.order = data.order;
    return answer;
}

int32_t dlgPolarArray(CBaseWnd& window, ZvArrayParams& params)
{
    const ZvDrwSettings& settings = SettingsOf(window);
    DlgPolarArrayData data = dlgPolarArrayFields(params, settings);
    const std::function<bool(const DlgPolarArrayData&, std::u16string&)> read =
        [&](const DlgPolarArrayData& fields, std::u16string& refusal) {
            return dlgPolarArrayRead(fields, settings, params, &refusal);
        };
    const int32_t answer = RunArrayDialog(window, kDlgPolarArrayName, data, read, dlgShowPolarArray);
    params.clockwise = data.clockwise;
    params.rotateItems = data.rotateItems;
    if (data.method >= kPolarItemsAndFill && data.method <= kPolarFillAndStep)
        params.method = data.method;
    return answer;
}
