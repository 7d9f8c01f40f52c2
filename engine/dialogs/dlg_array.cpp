// COPY's array dialogs: the fields shown from the record, read back into it with their checks,
// and the asking through the answer seam before the dialogs' own windows.
#include "engine/dialogs/dlg_array.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqprintf.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_format.h"
#include "engine/window/wnd_window.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Reals in the fields: this many decimals, trailing zeros removed.
constexpr int kDlgArrayDecimals = 5;
// A dialog asked this often without an answer it accepts counts as cancelled (an answerer that
// keeps giving the same refused fields would otherwise never end).
constexpr int kDlgArrayAsksMax = 100;
constexpr double kFullTurn = 2.0 * std::numbers::pi;
// The refusal's text: the built-in language table has no pair for DG_ARR_ERROR (it holds a fixed
// set), so the English text stands here and a table that gains the key replaces it.
constexpr std::u16string_view kArrayErrorKey = u"DG_ARR_ERROR";
constexpr std::u16string_view kArrayErrorEnglish =
    u"The values give no array: counts from 1 to 100000, finite numbers, an angle between items above 0";

std::u16string Real(double value)
{
    return yqFormatRealTrim(value, kDlgArrayDecimals);
}

std::u16string Count(int32_t value)
{
    return yqFormatPrintf(u"%d", {value});
}

// A count of at most kDlgArrayIntChars characters; kept when no whole number above least.
void ReadCount(std::u16string_view text, int32_t least, int32_t& out)
{
    int32_t value = 0;
    if (dbParseInteger(text.substr(0, kDlgArrayIntChars), value) && value > least)
        out = value;
}

// A real of at most kDlgArrayRealChars characters, as far as it is a number; 0 when it starts with
// none. A number beyond a double's range (and "inf" or "nan") is not finite, which the checks refuse.
double ReadReal(std::u16string_view text)
{
    std::string narrow;
    for (const char16_t unit : text.substr(0, kDlgArrayRealChars))
        narrow.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    size_t at = narrow.find_first_not_of(" \t");
    if (at == std::string::npos)
        return 0.0;
    if (narrow[at] == '+')
        ++at;
    double value = 0.0;
    const auto [end, error] = std::from_chars(narrow.data() + at, narrow.data() + narrow.size(), value);
    if (error == std::errc::result_out_of_range)
        return HUGE_VAL;
    return error == std::errc() ? value : 0.0;
}

// An angle in the drawing's settings; one that cannot be read counts as 0 from the base angle.
double ReadAngle(std::u16string_view text, const ZvDrwSettings& settings)
{
    double value = 0.0;
    if (!dbParseAngle(text.substr(0, kDlgArrayAngleChars), settings, value))
        dbParseAngle(u"0", settings, value);
    return value;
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
                       const std::function<bool(const Data&)>& read, const Show& show)
{
    const std::function<bool(const Data&)> accept = [&](const Data& fields) {
        if (read(fields))
            return true;
        window.AskMessageBox(dlgArrayErrorText(), yqLangText(u"DG_ARRAY"), kMbOk | kMbIconError);
        return false;
    };
    for (int asked = 0; asked < kDlgArrayAsksMax; ++asked) {
        const std::optional<intptr_t> answer = yqDialogAnswer(name, &data, kIdCancel);
        if (!answer)
            return static_cast<int32_t>(show(window, data, accept));
        if (!dlgArrayAnswerReads(*answer) || accept(data))
            return static_cast<int32_t>(*answer);
    }
    return kIdCancel;
}

} // namespace

std::u16string_view dlgArrayErrorText()
{
    return yqLangFind(kArrayErrorKey) ? yqLangText(kArrayErrorKey) : kArrayErrorEnglish;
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

bool dlgArrayRead(const DlgArrayData& data, const ZvDrwSettings& settings, ZvArrayParams& params)
{
    ZvArrayParams read = params;
    ReadCount(data.columns, 0, read.columns);
    ReadCount(data.rows, 0, read.rows);
    read.columnSpacing = ReadReal(data.columnSpacing);
    read.rowSpacing = ReadReal(data.rowSpacing);
    read.angle = ReadAngle(data.angle, settings);
    read.rotateItems = data.rotateItems;
    read.order = data.order;
    if (!dbRectArrayValid(read))
        return false;
    params = read;
    return true;
}

bool dlgPolarArrayRead(const DlgPolarArrayData& data, const ZvDrwSettings& settings, ZvArrayParams& params)
{
    ZvArrayParams read = params;
    read.objectPoint = {ReadReal(data.objectX), ReadReal(data.objectY)};
    read.centre = {ReadReal(data.centreX), ReadReal(data.centreY)};
    ReadCount(data.items, 1, read.items);
    const double fill = ReadAngle(data.fillAngle, settings);
    if (fill == 0.0 || fill > kFullTurn)
        read.fillAngle = kFullTurn;
    else if (fill > 0.0)
        read.fillAngle = fill;
    read.stepAngle = std::fmin(ReadAngle(data.stepAngle, settings), std::fabs(read.fillAngle));
    read.method = data.method;
    read.clockwise = data.clockwise;
    read.rotateItems = data.rotateItems;
    // The record must give a bounded array however the command completes it: an angle between
    // items of 0 or below where the method takes it refuses, whatever the count.
    int32_t copies = 0;
    double step = 0.0;
    if (!dbPolarCopies(read, copies, step))
        return false;
    if (read.method != kPolarItemsAndFill && !(read.stepAngle > 0.0))
        return false;
    params = read;
    return true;
}

int32_t dlgArray(CBaseWnd& window, ZvArrayParams& params)
{
    const ZvDrwSettings& settings = SettingsOf(window);
    DlgArrayData data = dlgArrayFields(params, settings);
    const std::function<bool(const DlgArrayData&)> read = [&](const DlgArrayData& fields) {
        return dlgArrayRead(fields, settings, params);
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
    const std::function<bool(const DlgPolarArrayData&)> read = [&](const DlgPolarArrayData& fields) {
        return dlgPolarArrayRead(fields, settings, params);
    };
    const int32_t answer = RunArrayDialog(window, kDlgPolarArrayName, data, read, dlgShowPolarArray);
    params.clockwise = data.clockwise;
    params.rotateItems = data.rotateItems;
    if (data.method >= kPolarItemsAndFill && data.method <= kPolarFillAndStep)
        params.method = data.method;
    return answer;
}
