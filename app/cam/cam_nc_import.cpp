#include "app/cam/cam_nc_import.h"

#include "app/cam/cgcode2zvd.h"
#include "app/shell/common_utils.h"

namespace {

constexpr std::u16string_view kNcImportCaption = u"NC program";

} // namespace

std::u16string camNcReportText(const std::vector<TNcLineReport>& report)
{
    if (report.empty())
        return {};
    std::u16string text = u"These lines could not be read as written:";
    for (size_t i = 0; i < report.size() && i < kCamNcReportLines; ++i)
        text += u"\r\nLine " + cuIntToStr(report[i].lineNumber) + u": " + report[i].text;
    if (report.size() > kCamNcReportLines)
        text += u"\r\n... and " + cuIntToStr(static_cast<int64_t>(report.size() - kCamNcReportLines)) + u" more.";
    return text;
}

void camImportNcProgram(std::u16string_view fileName, ZVHANDLE hBlock, const KsNcSettings& settings)
{
    try {
        TGCode2Zvd reader(fileName, hBlock);
        reader.DecSeparator = u'.';
        reader.PgmType = settings.incremental ? ptIncremental : ptAbsolute;
        reader.ArcType = settings.arcType >= atRelativeToStart && settings.arcType <= atH33
                             ? static_cast<TArcType>(settings.arcType)
                             : atAbsoluteArcCenter;
        reader.Import();
        const std::u16string report = camNcReportText(reader.Report());
        if (!report.empty())
            ksMessageBox(0, report, kNcImportCaption, kKsMbOk | kKsMbIconInformation);
    } catch (const ECamError& e) {
        ksMessageBox(0, e.Text(), kNcImportCaption, kKsMbOk | kKsMbIconError);
    }
}
