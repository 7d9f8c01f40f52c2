// The Clipping Rectangles manager's rows read from and written back to a block, and the Divide
// dialog's counts and grid.
#include "engine/dialogs/dlg_crects.h"

#include "engine/annotations/ann_crect.h"
#include "engine/database/db_block.h"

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
