// The Page dialog's form: list positions and codes, the choice of a position, the enabled states,
// the size fields read on OK and the paper set into the page.
#include "engine/dialogs/dlg_page.h"

#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_page.h"
#include "engine/database/db_paper.h"
#include "engine/dialogs/dlg_fields.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using K = DlgKind;

constexpr auto kPageControls = std::to_array<DlgControl>({
    {103, K::Group, 7, 4, 186, 66, u"DG_PG_SIZE"},
    {kDlgPgListId, K::ComboList, 14, 17, 172, 100, {}},
    {kDlgPgWidthLabelId, K::Label, 14, 36, 50, 9, u"DG_PG_WIDTH"},
    {kDlgPgWidthId, K::Edit, 70, 34, 60, 13, {}},
    {kDlgPgHeightLabelId, K::Label, 14, 52, 50, 9, u"DG_PG_HEIGHT"},
    {kDlgPgHeightId, K::Edit, 70, 50, 60, 13, {}},
    {kDlgPgOrientId, K::Group, 7, 74, 186, 30, u"DG_PG_ORIENT"},
    {kDlgPgBookId, K::Radio, 14, 87, 80, 10, u"DG_PG_BOOK"},
    {kDlgPgAlbumId, K::Radio, 100, 87, 80, 10, u"DG_PG_ALBUM"},
    {kDlgIdOk, K::DefButton, 33, 112, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 88, 112, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 143, 112, 50, 14, u"DG_HELP"},
});

std::u16string PageSizeText(double millimetres)
{
    // The text is what OK reads back for a custom paper, so an untouched side keeps one decimal:
    // 210.04 is shown, and read, as 210.0.
    return yqFormatPrintf(u"%.1f", {millimetres});
}

// A size field: a number from its first characters that the page takes as a side.
std::optional<double> PageSize(std::u16string_view text)
{
    double value = 0.0;
    // The limit itself is refused, and writing the test as a negated "greater than" refuses a NaN
    // too.
    if (!dlgReadNumber(text, kDlgPageSizeChars, value) || !(value > kPaperMinSide))
        return std::nullopt;
    return value;
}

} // namespace

const DlgLayout kDlgPageLayout{kDlgPageTemplate, u"DG_PAGEPROP", kDlgPageHelp, 200, 133, kPageControls};

int32_t dlgPagePositionOfCode(int32_t code)
{
    if (code == CAD_PAPER_UNLIMITED)
        return kDlgPagePositionUnlimited;
    const auto table = dbPaperTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].code == code)
            return static_cast<int32_t>(i) + 1;
    return kDlgPagePositionCustom;
}

std::optional<int32_t> dlgPageCodeOfPosition(int32_t position)
{
    const auto table = dbPaperTable();
    if (position == kDlgPagePositionCustom)
        return CAD_PAPER_CUSTOM;
    if (position == kDlgPagePositionUnlimited)
        return CAD_PAPER_UNLIMITED;
    // The two special positions are already handled. The test for less than 1 must come before the
    // cast, which would turn a negative number into a huge index.
    if (position < 1 || static_cast<size_t>(position) > table.size())
        return std::nullopt;
    return table[static_cast<size_t>(position) - 1].code;
}

std::u16string dlgPagePositionText(int32_t position)
{
    if (position == kDlgPagePositionCustom)
        return std::u16string(yqLangText(kPaperCustomKey));
    if (position == kDlgPagePositionUnlimited)
        return std::u16string(yqLangText(kPaperUnlimitedKey));
    const std::optional<int32_t> code = dlgPageCodeOfPosition(position);
    // An outside position, or a code without a paper, ends as an empty text rather than an error.
    const ZvPaperSize* paper = code ? dbPaperByCode(*code) : nullptr;
    return paper ? std::u16string(yqLangText(paper->key)) : std::u16string();
}

DlgPageRecord dlgPageRecordOf(const ZvDbPage& page)
{
    const ZvPaper& paper = page.Paper();
    return {paper.code, paper.Landscape(), PageSizeText(paper.width), PageSizeText(paper.height)};
}

void dlgPageChoose(DlgPageRecord& record, int32_t position)
{
    const std::optional<int32_t> code = dlgPageCodeOfPosition(position);
    if (!code)
        return;
    // Only the code changes here. The size texts stay in the record, unread by dlgPageApply while
    // the code is not custom.
    if (*code != CAD_PAPER_CUSTOM) {
        record.code = *code;
        return;
    }
    // Choosing the custom size twice must not exchange the sizes a second time.
    if (record.code == CAD_PAPER_CUSTOM)
        return;
    record.code = CAD_PAPER_CUSTOM;
    // In landscape the texts "210.0" and "297.0" become "297.0" and "210.0"; in portrait they
    // stay.
    if (record.landscape)
        std::swap(record.width, record.height);
}

bool dlgPageSizesEnabled(const DlgPageRecord& record)
{
    return record.code == CAD_PAPER_CUSTOM;
}

bool dlgPageOrientationEnabled(const DlgPageRecord& record)
{
    return record.code != CAD_PAPER_UNLIMITED;
}

std::optional<std::u16string_view> dlgPageRefusedField(const DlgPageRecord& record)
{
    // Other papers take their size from the code, so unreadable leftover texts do not block them.
    if (record.code != CAD_PAPER_CUSTOM)
        return std::nullopt;
    // The width is tested first, so when both fields are bad the width is the one named.
    if (!PageSize(record.width))
        return u"DG_PG_WIDTH";
    if (!PageSize(record.height))
        return u"DG_PG_HEIGHT";
    return std::nullopt;
}

bool dlgPageApply(const DlgPageRecord& record, ZvDbPage& page)
{
    // Checked before the page is touched. It also guarantees that both PageSize results
    // dereferenced below hold a value.
    if (dlgPageRefusedField(record))
        return false;
    if (record.code == CAD_PAPER_CUSTOM) {
        const double width = *PageSize(record.width);
        const double height = *PageSize(record.height);
        // The typed order does not decide the orientation: 297 by 210 is stored as 210 by 297, and
        // the landscape flag set below tells which way it lies.
        page.SetPaperBySize(std::min(width, height), std::max(width, height));
    } else {
        page.SetPaperByCode(record.code);
    }
    page.SetOrientation(record.landscape);
    return true;
}

bool dlgPageProps(ZvDbPage& page, CBaseWnd& window)
{
    DlgPageRecord record = dlgPageRecordOf(page);
    const DlgRunPlan plan{kDlgPageName, kDlgIdOk, false};
    // A host's answer is checked as the window's OK checks the fields: refused, nothing changes.
    bool applied = false;
    // The callback is handed the edited copy and is the one place where the page changes. The
    // return value comes from it, not from dlgRun's result, so a confirmed record that is refused
    // still gives false.
    dlgRun<DlgPageRecord>(plan, window, record, dlgShowPage,
                          [&](const DlgPageRecord& copy, DlgPageRecord&) { applied = dlgPageApply(copy, page); });
    return applied;
}
