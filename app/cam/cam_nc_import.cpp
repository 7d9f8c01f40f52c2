/*
 * Draws an NC program into a block, then gathers what could not be taken as written into one
 * message. The settings go into a reader made for this call, which draws while it reads; its
 * report becomes text only afterwards, and an empty text means that no box is shown.
 */
#include "app/cam/cam_nc_import.h"

#include "app/cam/cgcode2zvd.h"
#include "app/shell/common_utils.h"

#include <algorithm>

namespace {

constexpr std::u16string_view kNcImportCaption = u"NC program";

} // namespace

std::u16string camNcReportText(const TNcReport& report)
{
    if (report.Count() == 0)
        return {};
    const uint64_t count = report.Count(), lost = report.LostCount();
    std::u16string text = count == 1 ? std::u16string(u"1 line was") : cuIntToStr(static_cast<int64_t>(count)) + u" lines were";
    text += u" not read or drawn as written";
    if (lost > 0)
        text += u", " + cuIntToStr(static_cast<int64_t>(lost)) + (lost == 1 ? u" of them loses a move" : u" of them lose moves");
    text += u":";
    for (size_t i = 0; i < report.size() && i < kCamNcReportLines; ++i)
        text += u"\r\nLine " + cuIntToStr(report[i].lineNumber) + u": " + report[i].text + u" (" + report[i].reason + u")";
    // The rest is counted against the entries really listed: 25 reported lines with 25 entries
    // list ten and end with "15 more".
    const uint64_t shown = std::min<uint64_t>(report.size(), kCamNcReportLines);
    if (count > shown)
        text += u"\r\n... and " + cuIntToStr(static_cast<int64_t>(count - shown)) + u" more.";
    return text;
}

void camImportNcProgram(std::u16string_view fileName, ZVHANDLE hBlock, const KsNcSettings& settings)
{
    try {
        // The constructor already loads the file, so it stands inside the try for its ECamError to
        // reach the box below.
        TGCode2Zvd reader(fileName, hBlock);
        reader.DecSeparator = u'.';
        reader.PgmType = settings.incremental ? ptIncremental : ptAbsolute;
        // A number outside the enum's range falls back to absolute arc centres instead of being
        // cast.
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
