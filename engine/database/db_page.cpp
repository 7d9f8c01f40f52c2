// The page: construction, the paper operations and the texts that name its paper.
#include "engine/database/db_page.h"

#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"

#include <cmath>
#include <utility>

// Sets up a page and answers what paper it has, as a rectangle or as text. The paper keeps its
// sides in millimetres apart from its orientation; PaperRectAt turns the sheet and GetPaperRect
// converts it for a page in inches. Changes of paper go through the shared rules of
// dbPaperSetByCode and dbPaperSetBySize. The unlimited switch overrides the stored sides in both
// the rectangle and the text.
ZvDbPage::ZvDbPage(bool isPaperSpace) : paperSpace(isPaperSpace)
{
    dbPrintParamsInit(printParams);
    InitPaperA4();
    if (paperSpace) {
        units = kPageUnitsMillimetres;
        layoutNumber = 1;
    } else {
        units = kPageUnitsNone;
        SetCaption(yqLangText(u"BLK_MODEL"));
        layoutNumber = 0;
    }
}

void ZvDbPage::SetCaption(std::u16string_view text)
{
    // substr stops at the end of a shorter text, so no length test is needed; 70 units are cut to
    // 63.
    caption = text.substr(0, kPageCaptionUnits - 1);
}

void ZvDbPage::InitPaperA4()
{
    paper = ZvPaper{};
    // The lookup always finds A4, since the table of standard papers holds it.
    const ZvPaperSize& a4 = *dbPaperByCode(CAD_PAPER_A4);
    paper.code = a4.code;
    paper.width = a4.width;
    paper.height = a4.height;
}

bool ZvDbPage::SetPaperByCode(int32_t code)
{
    return dbPaperSetByCode(paper, code);
}

bool ZvDbPage::SetPaperBySize(double width, double height)
{
    return dbPaperSetBySize(paper, width, height);
}

bool ZvDbPage::SetPaper(int32_t code, double width, double height, bool landscape)
{
    // Taken first because SetPaperByCode answers false for this code even though it sets it. The
    // sides keep their earlier values.
    if (code == CAD_PAPER_UNLIMITED) {
        paper.code = code;
        paper.unlimited = true;
        return true;
    }
    // Usable sides win over both the code and the landscape argument: 297 x 210 gives A4 landscape
    // whatever those two say.
    if (SetPaperBySize(width, height))
        return true;
    if (code > 0 && SetPaperByCode(code)) {
        // Must follow SetPaperByCode, which has just reset the paper to portrait.
        SetOrientation(landscape);
        return true;
    }
    return false;
}

std::u16string ZvDbPage::GetPaperName() const
{
    if (paper.unlimited)
        return std::u16string(yqLangText(kPaperUnlimitedKey));
    if (const ZvPaperSize* standard = dbPaperByCode(paper.code))
        return std::u16string(yqLangText(standard->key));
    return std::u16string(yqLangText(kPaperCustomKey));
}

CGeRect ZvDbPage::PaperRectAt(double x0, double y0) const
{
    double w = paper.width;
    double h = paper.height;
    if (paper.unlimited)
        w = h = kPaperUnlimitedSide;
    else if (paper.Landscape())
        std::swap(w, h);
    CGeRect rect{x0, y0, x0 + w, y0 + h};
    // LoadPaper takes the sides unchecked, and a negative one would put the edges in the wrong
    // order.
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.bottom > rect.top)
        std::swap(rect.bottom, rect.top);
    return rect;
}

CGeRect ZvDbPage::GetPaperRect() const
{
    if (!Inches())
        return PaperRectAt(originX, originY);
    // The origin is in drawing units already; only the paper's millimetres become inches.
    const CGeRect mm = PaperRectAt(0.0, 0.0);
    return {originX + mm.left / kPaperMmPerInch, originY + mm.bottom / kPaperMmPerInch,
            originX + mm.right / kPaperMmPerInch, originY + mm.top / kPaperMmPerInch};
}

std::u16string ZvDbPage::GetPaperText() const
{
    if (!paperSpace)
        return {};
    std::u16string text;
    if (paper.code == CAD_PAPER_CUSTOM && !paper.unlimited)
        text = yqFormatReal(paper.width, 1, false, false, u'f', u'.') + u" x " +
               yqFormatReal(paper.height, 1, false, false, u'f', u'.') + u" mm";
    else
        text = GetPaperName();
    if (paper.unlimited)
        return text;
    text += u", ";
    text += yqLangText(paper.Landscape() ? u"DG_PG_ALBUM" : u"DG_PG_BOOK");
    return text;
}
