// ZvDbBlock: construction, units and unit scale, the page and its paper, and the walk from one
// layout to the next.
#include "engine/database/db_block.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"

#include <array>
#include <cmath>

namespace {
// Metres per unit of the codes 0 to 20. Yards are 0.914 (not 0.9144): stored drawings and their
// hosts scale by this value.
constexpr std::array<double, kInsUnitLast + 1> kInsUnitFactors{
    0.001,     // 0 undefined: as millimetres
    0.0254,    // 1 inches
    0.3048,    // 2 feet
    1609.344,  // 3 miles
    0.001,     // 4 millimetres
    0.01,      // 5 centimetres
    1.0,       // 6 metres
    1000.0,    // 7 kilometres
    2.54e-8,   // 8 microinches
    2.54e-5,   // 9 mils
    0.914,     // 10 yards
    1e-10,     // 11 angstroms
    1e-9,      // 12 nanometres
    1e-6,      // 13 microns
    0.1,       // 14 decimetres
    10.0,      // 15 decametres
    100.0,     // 16 hectometres
    1e9,       // 17 gigametres
    1.49598e11, // 18 astronomical units
    9.461e15,  // 19 light years
    3.0857e16, // 20 parsecs
};
} // namespace

double dbInsUnitFactor(int32_t code)
{
    if (code < 0 || code > kInsUnitLast)
        return 0.0;
    return kInsUnitFactors[static_cast<size_t>(code)];
}

ZvDbBlock::ZvDbBlock(ZvDbDrawing& drw, uint8_t kindOfBlock) : ZvDbTableRecord(drw, kDbKindBlock), blockKind(kindOfBlock)
{
    if (blockKind == kBlockPaperLayout) {
        page = std::make_unique<ZvDbPage>(true);
        view = page->GetPaperRect();
    } else if (blockKind == kBlockModelSpace) {
        page = std::make_unique<ZvDbPage>(false);
    }
}

ZvDbBlock::~ZvDbBlock()
{
    dbState().blockDestroyed.Tell(*this);
    // The entities go before the record's own data, as they may still look at their block; the
    // selection lets go of them first, in one pass rather than one freed entity at a time.
    selection.Clear();
    markers.Clear();
    entities.Clear();
}

std::u16string_view ZvDbBlock::Caption() const
{
    return page ? std::u16string_view(page->Caption()) : std::u16string_view();
}

int32_t ZvDbBlock::GetUnits() const
{
    switch (blockKind) {
    case kBlockModelSpace: return Drawing().settings.insertionUnits;
    case kBlockPaperLayout: return kInsUnitMillimetres;
    default: return units;
    }
}

bool ZvDbBlock::ChangeBasePoint(const CGePoint& point)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || point == basePoint)
        return false;
    const CGePoint before = basePoint;
    basePoint = point;
    if (quiet)
        return true;
    ZvDbDrawing& home = Drawing();
    CUndoManager& undo = home.UndoManager();
    if (undo.IsRecording()) {
        undo.AddBlockBase(*this, before, point);
    } else if (!undo.IsOpen()) {
        undo.BeginGroup();
        undo.AddBlockBase(*this, before, point);
        undo.EndGroup();
    }
    home.modified = true;
    return true;
}

bool ZvDbBlock::SetUnits(int32_t code)
{
    if (blockKind != kBlockOrdinary || code < 0 || code > kInsUnitLast)
        return false;
    units = static_cast<uint8_t>(code);
    return true;
}

double ZvDbBlock::GetUnitScale() const
{
    const int32_t d = Drawing().settings.insertionUnits;
    const int32_t b = GetUnits();
    if (d == 0 || b == 0 || d == b)
        return 1.0;
    const double fd = dbInsUnitFactor(d);
    const double fb = dbInsUnitFactor(b);
    // A code outside the table (a host may set the drawing's units to anything) scales by 1
    // rather than by zero or infinity.
    if (fd == 0.0 || fb == 0.0)
        return 1.0;
    return fb / fd;
}

bool ZvDbBlock::SetLayoutNumber(int32_t n)
{
    if (!page || blockKind != kBlockPaperLayout)
        return false;
    page->SetLayoutNumber(n);
    return true;
}

bool ZvDbBlock::SetPaper(int32_t code, double width, double height, bool landscape)
{
    if (!page || !page->SetPaper(code, width, height, landscape))
        return false;
    extents = page->GetPaperRect();
    view = extents;
    return true;
}

ZvDbBlock* ZvDbBlock::NextLayout() const
{
    for (ZvDbBlock* b = NextBlock(); b; b = b->NextBlock())
        if (b->IsLayout())
            return b;
    return nullptr;
}

ZvDbBlock* ZvDbBlock::PrevLayout() const
{
    for (auto* b = static_cast<ZvDbBlock*>(Previous()); b; b = static_cast<ZvDbBlock*>(b->Previous()))
        if (b->IsLayout())
            return b;
    return nullptr;
}
