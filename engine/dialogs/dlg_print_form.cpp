// The Print dialog's working state: fit, centring, the area list and the texts it shows.
#include "engine/dialogs/dlg_print_form.h"

#include "engine/base/yqformat.h"
#include "engine/base/yqprintf.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/window/wnd_print.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The area's sides across and along the paper: an area printed on landscape paper is turned.
void AreaOnPaper(const ZvPrintParams& params, bool landscape, double& across, double& along)
{
    const double aw = params.rect.right - params.rect.left;
    const double ah = params.rect.top - params.rect.bottom;
    across = landscape ? ah : aw;
    along = landscape ? aw : ah;
}

double PrintableWidth(const DlgPrintPaper& paper)
{
    return paper.width - paper.left - paper.right;
}

double PrintableHeight(const DlgPrintPaper& paper)
{
    return paper.height - paper.top - paper.bottom;
}

std::u16string Fixed2(double value)
{
    return yqFormatReal(value, 2, false, false, u'f', u'.');
}

} // namespace

DlgPrintPaper dlgPrintPaperOf(const ZvPrinterSetup& setup)
{
    return {setup.paper.width, setup.paper.height,  setup.paper.Landscape(), setup.marginLeft,
            setup.marginBottom, setup.marginRight, setup.marginTop};
}

bool dlgPrintFitScale(ZvPrintParams& params, const DlgPrintPaper& paper)
{
    double across = 0.0;
    double along = 0.0;
    AreaOnPaper(params, paper.landscape, across, along);
    const double s = std::min(PrintableWidth(paper) / std::fabs(across), PrintableHeight(paper) / std::fabs(along));
    // An empty area, or a paper with nothing printable, gives no scale to print with.
    if (!std::isfinite(s) || !(s > 0.0) || !std::isfinite(params.scalePaper / s))
        return false;
    params.scale = s;
    params.scaleDrawing = params.scalePaper / s;
    return true;
}

void dlgPrintCentre(ZvPrintParams& params, const DlgPrintPaper& paper)
{
    double across = 0.0;
    double along = 0.0;
    AreaOnPaper(params, paper.landscape, across, along);
    const double s = params.scale;
    const double x = (PrintableWidth(paper) - s * across) / 2.0;
    const double y = (PrintableHeight(paper) - s * along) / 2.0;
    if (std::isfinite(x) && std::isfinite(y)) {
        params.offsetX = x;
        params.offsetY = y;
    }
}

std::u16string dlgPrintScaleText(double value)
{
    return yqFormatReal(value, 4, true, false, u'f', u'.');
}

std::u16string dlgPrintOffsetText(double value, bool fit)
{
    return Fixed2(fit && std::fabs(value) < kDlgPrintOffsetShownZero ? 0.0 : value);
}

int32_t dlgPrintReadCopies(std::u16string_view text)
{
    double copies = 0.0;
    if (!dlgReadNumber(text, kDlgPrintCopiesChars, copies) || copies < 0.0)
        return 0;
    return static_cast<int32_t>(copies);
}

std::u16string dlgPrintDeviceName(std::span<const uint8_t> devNames)
{
    // The device names block: four 16-bit words, the second the device name's offset in UTF-16
    // units from the block's start; the name ends at a zero or the block's end.
    if (devNames.size() < 8)
        return {};
    const size_t offset = 2 * static_cast<size_t>(devNames[2] | devNames[3] << 8);
    std::u16string name;
    for (size_t at = offset; at + 1 < devNames.size() && name.size() < kDlgPrintDeviceNameMax; at += 2) {
        const char16_t unit = static_cast<char16_t>(devNames[at] | devNames[at + 1] << 8);
        if (unit == 0)
            break;
        name.push_back(unit);
    }
    return name;
}

DlgPrintDeviceTexts dlgPrintDeviceTexts(const ZvPrinterSetup& setup)
{
    const DlgPrintPaper p = dlgPrintPaperOf(setup);
    const std::u16string mm = yqLangFormat(u"DG_PRN_MM", {}, {});
    const std::u16string turn =
        p.landscape ? yqLangFormat(u"DG_PRN_ALBUM", {}, {}) : yqLangFormat(u"DG_PRN_BOOK", {}, {});
    DlgPrintDeviceTexts texts;
    texts.name = setup.noPrinter ? std::u16string() : dlgPrintDeviceName(setup.dialog.devNames);
    texts.resolution = yqFormatPrintf(u"%d x %d dpi", {setup.caps.logPixelsX, setup.caps.logPixelsY});
    texts.paper = Fixed2(p.width) + u" x " + Fixed2(p.height) + u" " + mm + u",  " + turn;
    texts.printable = Fixed2(PrintableWidth(p)) + u" x " + Fixed2(PrintableHeight(p)) + u" " + mm;
    texts.margins = yqLangFormat(u"DG_PRN_MARGINS2", {u"f", u"f", u"f", u"f"},
                                  {p.left, p.top, p.right, p.bottom});
    return texts;
}

DlgPrintForm::DlgPrintForm(ZvPrintParams& edited, const DlgPrintAreas& windowAreas, const DlgPrintPaper& shownPaper)
    : params(edited), areas(windowAreas), paper(shownPaper)
{
    params.inches = false;
    if (areas.layout && params.area == kPrintAreaUnchosen)
        params.area = kPrintAreaPaper;
    else if (params.area == kPrintAreaUnchosen || params.area == kPrintAreaPaper)
        params.area = kPrintAreaExtents;
    // The extents and the layout's paper are taken as they are now: the drawing may have changed
    // since the last opening, and a first opening holds no area of its own yet. The display and
    // a window picked since the last opening stay as they were, and are fitted and centred so.
    if (params.area == kPrintAreaExtents || params.area == kPrintAreaPaper)
        TakeAreaRect();
    Refit();
}

void DlgPrintForm::TakeAreaRect()
{
    std::optional<CGeRect> taken;
    if (params.area == kPrintAreaDisplay)
        taken = areas.visible;
    else if (params.area == kPrintAreaExtents)
        taken = areas.extents;
    else if (params.area == kPrintAreaPaper)
        taken = areas.layout;
    // An empty drawing has no extents to print: the area stays as it was.
    const bool usable = taken && std::isfinite(taken->left) && std::isfinite(taken->right) &&
                        std::isfinite(taken->bottom) && std::isfinite(taken->top) && taken->right > taken->left &&
                        taken->top > taken->bottom;
    if (usable)
        params.rect = *taken;
}

std::vector<DlgPrintAreaItem> DlgPrintForm::AreaItems() const
{
    std::vector<DlgPrintAreaItem> items{{u"DG_PRN_DISPLAY", kPrintAreaDisplay},
                                        {u"DG_PRN_EXTENTS", kPrintAreaExtents},
                                        {u"DG_PRN_WINDOW", kPrintAreaWindow}};
    if (areas.layout)
        items.push_back({u"DG_PRN_PAPER", kPrintAreaPaper});
    return items;
}

bool DlgPrintForm::AreaChosen(int32_t area)
{
    const int32_t before = params.area;
    params.area = area;
    if (area == kPrintAreaWindow && before != kPrintAreaWindow)
        return true;
    TakeAreaRect();
    Refit();
    return false;
}

void DlgPrintForm::ToggleFit()
{
    params.fitToPaper = !params.fitToPaper;
    Refit();
}

void DlgPrintForm::ToggleCentre()
{
    params.centre = !params.centre;
    if (params.centre)
        dlgPrintCentre(params, paper);
}

void DlgPrintForm::ReadScale(std::u16string_view paperText, std::u16string_view drawingText)
{
    if (!params.fitToPaper) {
        double value = 0.0;
        if (dlgReadNumber(paperText, kDlgPrintNumberChars, value) && value > 0.0)
            params.scalePaper = value;
        if (dlgReadNumber(drawingText, kDlgPrintNumberChars, value) && value > 0.0)
            params.scaleDrawing = value;
        const double scale = params.scalePaper / params.scaleDrawing;
        if (std::isfinite(scale) && scale > 0.0)
            params.scale = scale;
    }
    if (params.centre)
        dlgPrintCentre(params, paper);
}

void DlgPrintForm::ReadOffsets(std::u16string_view xText, std::u16string_view yText)
{
    if (params.centre)
        return;
    double value = 0.0;
    dlgReadNumber(xText, kDlgPrintNumberChars, value);
    params.offsetX = value;
    value = 0.0;
    dlgReadNumber(yText, kDlgPrintNumberChars, value);
    params.offsetY = value;
}

void DlgPrintForm::PaperChanged(const DlgPrintPaper& now)
{
    paper = now;
    Refit();
}

void DlgPrintForm::Refit()
{
    if (params.fitToPaper)
        dlgPrintFitScale(params, paper);
    if (params.centre)
        dlgPrintCentre(params, paper);
}
