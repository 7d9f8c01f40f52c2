// The Clipping Rectangles manager's rows read from and written back to a block, and the Divide
// dialog's counts and grid.
#include "engine/dialogs/dlg_crects.h"

#include "engine/annotations/ann_crect.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <cmath>

std::vector<CRectRow> dlgClipRectRows(const ZvDbBlock& block)
{
    std::vector<CRectRow> rows;
    for (const ZvDbClipRect* rect = annGetFirstClipRect(block); rect; rect = rect->GetNext())
        rows.push_back({rect->Number(), rect->Name().substr(0, kCRectNameMax), rect->Centre(), rect->Width(),
                        rect->Height(), rect->Angle()});
    return rows;
}

void dlgClipRectsApply(ZvDbBlock& block, const std::vector<CRectRow>& rows)
{
    for (const CRectRow& row : rows) {
        ZvDbClipRect* rect = annFindClipRect(block, row.number);
        if (!rect) {
            rect = annNewClipRect(block);
            if (!rect)
                continue;
            rect->SetNumber(row.number);
        }
        rect->SetParams(row.centre, row.width, row.height, row.angle);
        rect->SetName(u"");
        rect->SetName(std::u16string_view(row.name).substr(0, kCRectNameMax));
    }
}

DlgDivideSettings& dlgDivideSettings()
{
    static DlgDivideSettings settings;
    return settings;
}

bool dlgDivideReadCount(std::u16string_view text, int32_t& count)
{
    const std::u16string_view typed = text.substr(0, kDlgDivideCountChars);
    int32_t value = 0;
    bool digits = false;
    for (const char16_t c : typed) {
        if (c == u' ' && !digits)
            continue;
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
        digits = true;
    }
    if (!digits || value < kDlgDivideCountMin || value > kDlgDivideCountMax)
        return false;
    count = value;
    return true;
}

int32_t dlgDivideClipRects(ZvDbBlock& block, const DlgDivideSettings& settings)
{
    if (settings.columns < kDlgDivideCountMin || settings.columns > kDlgDivideCountMax ||
        settings.rows < kDlgDivideCountMin || settings.rows > kDlgDivideCountMax)
        return 0;
    if (settings.deleteExisting)
        annClearClipRects(block);
    return annDivideClipRects(block, settings.columns, settings.rows);
}

namespace {

using K = DlgKind;

constexpr auto kDivideControls = std::to_array<DlgControl>({
    {101, K::Label, 7, 9, 60, 10, u"DG_WFD_NX"},
    {kDlgDivColumnsId, K::Edit, 70, 7, 30, 13, {}},
    {kDlgDivWidthId, K::Label, 106, 9, 100, 10, {}},
    {104, K::Label, 7, 27, 60, 10, u"DG_WFD_NY"},
    {kDlgDivRowsId, K::Edit, 70, 25, 30, 13, {}},
    {kDlgDivHeightId, K::Label, 106, 27, 100, 10, {}},
    {kDlgDivClearId, K::Check, 7, 45, 199, 10, u"DG_WFD_CLEAR"},
    {kDlgIdOk, K::DefButton, 102, 62, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 156, 62, 50, 14, u"DG_CANCEL"},
});

std::u16string DivideCellText(const DlgDivideData& data, std::u16string_view key, std::u16string_view builtIn,
                              double side, int32_t count)
{
    std::u16string value;
    const double cell = count > 0 ? side / count : side;
    if (data.drawing)
        data.drawing->FormatLength(value, cell);
    else
        value = dlgNumberText(cell);
    return dlgFormatText(key, builtIn, {u"s"}, {value});
}

constexpr auto kEditCRectControls = std::to_array<DlgControl>({
    {101, K::Label, 7, 9, 60, 10, u"DG_CR_H_NAME"},
    {kDlgEcrNameId, K::Edit, 70, 7, 90, 13, {}},
    {102, K::Label, 7, 27, 60, 10, u"DG_CR_H_CX"},
    {kDlgEcrCentreXId, K::Edit, 70, 25, 90, 13, {}},
    {103, K::Label, 7, 45, 60, 10, u"DG_CR_H_CY"},
    {kDlgEcrCentreYId, K::Edit, 70, 43, 90, 13, {}},
    {104, K::Label, 7, 63, 60, 10, u"DG_CR_H_RW"},
    {kDlgEcrWidthId, K::Edit, 70, 61, 90, 13, {}},
    {105, K::Label, 7, 81, 60, 10, u"DG_CR_H_RH"},
    {kDlgEcrHeightId, K::Edit, 70, 79, 90, 13, {}},
    {106, K::Label, 7, 99, 60, 10, u"DG_CR_H_ANG"},
    {kDlgEcrAngleId, K::Edit, 70, 97, 90, 13, {}},
    {kDlgIdOk, K::DefButton, 56, 118, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 110, 118, 50, 14, u"DG_CANCEL"},
});

using EditField = DlgNumberField<DlgEditCRectData>;
constexpr std::array<EditField, 5> kEditCRectFields{{
    {kDlgEcrCentreXId, u"DG_CR_H_CX", DlgFieldKind::Length, &DlgEditCRectData::centreX, kDlgCoordChars, nullptr},
    {kDlgEcrCentreYId, u"DG_CR_H_CY", DlgFieldKind::Length, &DlgEditCRectData::centreY, kDlgCoordChars, nullptr},
    {kDlgEcrWidthId, u"DG_CR_H_RW", DlgFieldKind::Length, &DlgEditCRectData::width, kDlgCoordChars, nullptr},
    {kDlgEcrHeightId, u"DG_CR_H_RH", DlgFieldKind::Length, &DlgEditCRectData::height, kDlgCoordChars, nullptr},
    {kDlgEcrAngleId, u"DG_CR_H_ANG", DlgFieldKind::Angle, &DlgEditCRectData::angle, kDlgCoordChars, nullptr},
}};

} // namespace

const DlgLayout kDlgEditCRectLayout{kDlgEditCRectTemplate, u"DG_CR_DGEDIT", 0, 167, 139, kEditCRectControls, nullptr};

std::span<const DlgNumberField<DlgEditCRectData>> dlgEditCRectFields()
{
    return kEditCRectFields;
}

bool dlgEditClipRect(CBaseWnd& window, CRectRow& row)
{
    const ZvDbDrawing* drawing = window.ShownDrawing();
    DlgEditCRectData data{row.name, row.centre.x, row.centre.y, row.width, row.height, row.angle,
                          drawing ? drawing->settings : ZvDrwSettings{}};
    const DlgRunPlan plan{kDlgEditCRectName};
    if (dlgRun<DlgEditCRectData>(plan, window, data, dlgShowEditCRect) != kDlgIdOk)
        return false;
    for (const double value : {data.centreX, data.centreY, data.width, data.height, data.angle})
        if (!std::isfinite(value))
            return false;
    row.name = data.name.substr(0, kCRectNameMax);
    row.centre = {data.centreX, data.centreY};
    row.width = data.width;
    row.height = data.height;
    row.angle = data.angle;
    return true;
}

const DlgLayout kDlgDivideLayout{kDlgDivideTemplate, u"DG_WF_DIVIDE", 0, 213, 83, kDivideControls, nullptr};

std::u16string dlgDivideWidthText(const DlgDivideData& data)
{
    return DivideCellText(data, u"DG_WFD_RW", u"Width  = %s", data.width, data.settings.columns);
}

std::u16string dlgDivideHeightText(const DlgDivideData& data)
{
    return DivideCellText(data, u"DG_WFD_RH", u"Height = %s", data.height, data.settings.rows);
}

int32_t dlgDivide(CBaseWnd& window)
{
    auto* drawingWindow = dynamic_cast<ZvWindow*>(&window);
    const ZvDbBlock* block = drawingWindow ? drawingWindow->Block() : nullptr;
    if (!block)
        return 0;
    DlgDivideData data;
    data.settings = dlgDivideSettings();
    data.drawing = &block->Drawing();
    CGeRect box = block->GetExtents();
    if (!(box.right > box.left) || !(box.top > box.bottom))
        box = {0.0, 0.0, 100.0, 100.0};
    data.width = box.right - box.left;
    data.height = box.top - box.bottom;
    const DlgRunPlan plan{kDlgDivideName};
    if (dlgRun<DlgDivideData>(plan, window, data, dlgShowDivide) != kDlgIdOk)
        return 0;
    int32_t count = 0;
    if (dlgDivideReadCount(yqFormatPrintf(u"%d", {data.settings.columns}), count))
        dlgDivideSettings().columns = count;
    if (dlgDivideReadCount(yqFormatPrintf(u"%d", {data.settings.rows}), count))
        dlgDivideSettings().rows = count;
    dlgDivideSettings().deleteExisting = data.settings.deleteExisting;
    // The block is looked up again: the dialog may have outlived it.
    ZvDbBlock* shown = drawingWindow->Block();
    return shown ? dlgDivideClipRects(*shown, dlgDivideSettings()) : 0;
}
