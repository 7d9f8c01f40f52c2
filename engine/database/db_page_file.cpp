// The page record of the native file: each field's writer and reader side by side.
#include "engine/database/db_page.h"

#include "engine/base/yqstream.h"

#include <algorithm>
#include <utility>

namespace {

// Counts the record keeps in 16 bits are written clamped, so that what is written reads back as
// the nearest value the field can hold rather than as a wrapped one.
uint16_t ClampU16(int32_t value)
{
    // 70000 is written as 65535 and -1 as 0.
    return static_cast<uint16_t>(std::clamp<int32_t>(value, 0, UINT16_MAX));
}

void WritePageRect(CYqStream& stream, const CGeRect& rect)
{
    stream.WriteDouble(rect.left);
    stream.WriteDouble(rect.bottom);
    stream.WriteDouble(rect.right);
    stream.WriteDouble(rect.top);
}

CGeRect ReadOrderedRect(CYqStream& stream)
{
    CGeRect rect;
    rect.left = stream.ReadDouble();
    rect.bottom = stream.ReadDouble();
    rect.right = stream.ReadDouble();
    rect.top = stream.ReadDouble();
    // Edges stored the wrong way round are exchanged, so that the print area has left below right
    // and bottom below top.
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.bottom > rect.top)
        std::swap(rect.bottom, rect.top);
    return rect;
}

} // namespace

void ZvDbPage::SavePaper(CYqStream& stream) const
{
    stream.WriteU16(ClampU16(paper.code));
    stream.WriteDouble(paper.width);
    stream.WriteDouble(paper.height);
    stream.WriteU8(paper.orientation);
}

void ZvDbPage::LoadPaper(CYqStream& stream)
{
    paper.code = stream.ReadU16();
    paper.width = stream.ReadDouble();
    paper.height = stream.ReadDouble();
    paper.orientation = stream.ReadU8();
    // The unlimited switch has no field of its own in the record and is derived from the code, so
    // the two must agree when the page is saved.
    paper.unlimited = paper.code == CAD_PAPER_UNLIMITED;
}

void ZvDbPage::Save(CYqStream& stream) const
{
    const ZvPrintParams& p = printParams;
    stream.WriteString(caption);
    stream.WriteU8(static_cast<uint8_t>(units));
    SavePaper(stream);
    stream.WriteDouble(originX);
    stream.WriteDouble(originY);
    stream.WriteU8(static_cast<uint8_t>(p.area));
    WritePageRect(stream, p.rect);
    stream.WriteDouble(p.offsetX);
    stream.WriteDouble(p.offsetY);
    stream.WriteDouble(p.scale);
    // Four switches share one byte, one bit each; Load tests the same bits.
    uint8_t switches = 0;
    if (p.centre)
        switches |= kPagePrintCentre;
    if (p.fitToPaper)
        switches |= kPagePrintFit;
    if (p.scaleLineweights)
        switches |= kPagePrintScaleLineweights;
    if (p.allBlack)
        switches |= kPagePrintAllBlack;
    stream.WriteU8(switches);
    stream.WriteU16(ClampU16(p.copies));
    stream.WriteU16(ClampU16(layoutNumber));
}

// Takes the fields in exactly the order in which Save writes them. Nothing is tested on the way,
// so a stream that fails leaves the page partly overwritten and only the result tells. The record
// does not hold paperSpace, which keeps the value given at construction.
bool ZvDbPage::Load(CYqStream& stream)
{
    // The printer name and the inch switch are not stored.
    dbPrintParamsInit(printParams);
    ZvPrintParams& p = printParams;
    caption.clear();
    // Files before version 77 have no caption field. Reading one there would use up the bytes of
    // the fields that follow, so the caption stays empty.
    if (stream.FileVersion() >= kPageCaptionVersion)
        stream.ReadString(caption, kPageCaptionUnits);
    // Everything but inches becomes millimetres, so a page saved with kPageUnitsNone comes back
    // with kPageUnitsMillimetres.
    units = stream.ReadU8() == kPageUnitsInches ? kPageUnitsInches : kPageUnitsMillimetres;
    LoadPaper(stream);
    originX = stream.ReadDouble();
    originY = stream.ReadDouble();
    p.area = stream.ReadU8();
    p.rect = ReadOrderedRect(stream);
    p.offsetX = stream.ReadDouble();
    p.offsetY = stream.ReadDouble();
    p.scale = stream.ReadDouble();
    // The record stores the scale as a single number; the pair is derived from it and so has to
    // wait until p.scale is read.
    dbPrintScaleToPair(p);
    const uint8_t switches = stream.ReadU8();
    p.centre = (switches & kPagePrintCentre) != 0;
    p.fitToPaper = (switches & kPagePrintFit) != 0;
    p.scaleLineweights = (switches & kPagePrintScaleLineweights) != 0;
    p.allBlack = (switches & kPagePrintAllBlack) != 0;
    p.copies = stream.ReadU16();
    // Older files lack this field and give layout number 1.
    layoutNumber = stream.FileVersion() >= kPageLayoutNumberVersion ? stream.ReadU16() : 1;
    return !stream.Error();
}
