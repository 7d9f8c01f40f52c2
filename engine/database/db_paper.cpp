// The table of standard papers and the searches in it.
#include "engine/database/db_paper.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

// Sizes as stored files and hosts know them: A0 is 840 x 1188, not 841 x 1189.
constexpr std::array<ZvPaperSize, 30> kPapers{{
    {CAD_PAPER_A0, u"PAPER_A0", 840, 1188},
    {CAD_PAPER_A1, u"PAPER_A1", 594, 841},
    {CAD_PAPER_A2, u"PAPER_A2", 420, 594},
    {CAD_PAPER_A3, u"PAPER_A3", 297, 420},
    {CAD_PAPER_A4, u"PAPER_A4", 210, 297},
    {CAD_PAPER_A5, u"PAPER_A5", 148, 210},
    {CAD_PAPER_A6, u"PAPER_A6", 105, 148},
    {CAD_PAPER_B0, u"PAPER_B0", 1000, 1414},
    {CAD_PAPER_B1, u"PAPER_B1", 707, 1000},
    {CAD_PAPER_B2, u"PAPER_B2", 500, 707},
    {CAD_PAPER_B3, u"PAPER_B3", 353, 500},
    {CAD_PAPER_B4, u"PAPER_B4", 250, 353},
    {CAD_PAPER_B5, u"PAPER_B5", 176, 250},
    {CAD_PAPER_B6, u"PAPER_B6", 125, 176},
    {CAD_PAPER_C0, u"PAPER_C0", 917, 1297},
    {CAD_PAPER_C1, u"PAPER_C1", 648, 917},
    {CAD_PAPER_C2, u"PAPER_C2", 458, 648},
    {CAD_PAPER_C3, u"PAPER_C3", 324, 458},
    {CAD_PAPER_C4, u"PAPER_C4", 229, 324},
    {CAD_PAPER_C5, u"PAPER_C5", 162, 229},
    {CAD_PAPER_C6, u"PAPER_C6", 114, 162},
    {CAD_PAPER_ANSI_A, u"PAPER_ANSI_A", 216, 279},
    {CAD_PAPER_ANSI_B, u"PAPER_ANSI_B", 279, 432},
    {CAD_PAPER_ANSI_C, u"PAPER_ANSI_C", 432, 559},
    {CAD_PAPER_ANSI_D, u"PAPER_ANSI_D", 559, 864},
    {CAD_PAPER_ANSI_E, u"PAPER_ANSI_E", 864, 1118},
    {CAD_PAPER_LETTER, u"PAPER_LETTER", 216, 279},
    {CAD_PAPER_LEGAL, u"PAPER_LEGAL", 216, 356},
    {CAD_PAPER_EXECUTIVE, u"PAPER_EXECUTIVE", 190, 254},
    {CAD_PAPER_LEDGER, u"PAPER_LEDGER", 279, 432},
}};

} // namespace

std::span<const ZvPaperSize> dbPaperTable()
{
    return kPapers;
}

// The pointer leads into the constant table, so it stays valid and the caller must not free it.
const ZvPaperSize* dbPaperByCode(int32_t code)
{
    for (const ZvPaperSize& paper : kPapers)
        if (paper.code == code)
            return &paper;
    return nullptr;
}

const ZvPaperSize* dbPaperBySize(double width, double height)
{
    // The first match wins: 216 x 279 gives ANSI A and never Letter, which has the same sides
    // further down. The shorter side must come first, as 297 x 210 finds nothing.
    for (const ZvPaperSize& paper : kPapers)
        if (std::fabs(paper.width - width) <= kPaperMatchTol && std::fabs(paper.height - height) <= kPaperMatchTol)
            return &paper;
    return nullptr;
}

bool dbPaperSetByCode(ZvPaper& paper, int32_t code)
{
    // Only the code and the switch change; sides and orientation stay as they were.
    if (code == CAD_PAPER_UNLIMITED) {
        paper.code = code;
        paper.unlimited = true;
        return false;
    }
    const ZvPaperSize* standard = dbPaperByCode(code);
    if (!standard)
        return false;
    paper.code = standard->code;
    paper.width = standard->width;
    paper.height = standard->height;
    // A caller that wants landscape has to set the orientation after this call, as
    // ZvDbPage::SetPaper does.
    paper.orientation = CAD_PAPER_PORTRAIT;
    // The paper may have been unlimited before, and the switch would go on hiding the new sides.
    paper.unlimited = false;
    return true;
}

bool dbPaperSetBySize(ZvPaper& paper, double width, double height)
{
    // An infinite side passes the test below but makes no paper.
    if (!(width > kPaperMinSide) || !(height > kPaperMinSide) || !std::isfinite(width) || !std::isfinite(height))
        return false;
    // Decided before the swap, while width is still the first side given: 420 x 297 becomes
    // landscape A3 with width 297. Equal sides count as landscape.
    paper.orientation = width < height ? CAD_PAPER_PORTRAIT : CAD_PAPER_LANDSCAPE;
    if (width >= height)
        std::swap(width, height);
    // Set up as custom paper first, then replaced when the table has a match: 210.05 x 296.95 ends
    // as A4 with exactly 210 x 297.
    paper.code = CAD_PAPER_CUSTOM;
    paper.unlimited = false;
    paper.width = width;
    paper.height = height;
    if (const ZvPaperSize* standard = dbPaperBySize(width, height)) {
        paper.code = standard->code;
        paper.width = standard->width;
        paper.height = standard->height;
    }
    return true;
}
