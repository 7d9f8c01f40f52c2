// The rectangular and circular arrays of a block's selection: their offsets, the bounds that
// refuse a record before anything is made, and the copies with their undo records.
#include "engine/database/db_block.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"

#include <cmath>
#include <span>

namespace {

bool Finite(const CGePoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The c x r offsets of the rectangular array in its fill order, the first one (0, 0).
std::vector<CGePoint> RectOffsets(const ZvArrayParams& p)
{
    std::vector<CGePoint> out;
    out.reserve(static_cast<size_t>(p.columns) * static_cast<size_t>(p.rows));
    const bool byRows = p.order == kArrayRowsSerpentine || p.order == kArrayRowsRaster;
    const bool serpentine = p.order == kArrayRowsSerpentine || p.order == kArrayColumnsSerpentine;
    const int32_t outer = byRows ? p.rows : p.columns;
    const int32_t inner = byRows ? p.columns : p.rows;
    for (int32_t i = 0; i < outer; ++i)
        for (int32_t k = 0; k < inner; ++k) {
            const int32_t j = (serpentine && i % 2 == 1) ? inner - 1 - k : k;
            out.push_back(byRows ? CGePoint{j * p.columnSpacing, i * p.rowSpacing}
                                 : CGePoint{i * p.columnSpacing, j * p.rowSpacing});
        }
    return out;
}

// A copy made: recomputed, reported and recorded as added.
void FinishCopy(ZvDbBlock& block, ZvDbEntity& copy)
{
    copy.Update();
    block.Drawing().OnEntityAdded(copy, false);
}

// Copies of the selection, one set per item, appended in item order; how many were made.
int32_t ArrayCopies(ZvDbBlock& block, std::span<const ZvArrayItem> items)
{
    if (items.empty())
        return 0;
    const std::vector<ZvDbEntity*> sources = dbSelectedEntities(block);
    int32_t made = 0;
    for (const ZvArrayItem& item : items) {
        for (const ZvDbEntity* source : sources) {
            ZvDbEntity* copy = source->CloneTo(&block);
            if (!copy)
                continue;
            copy->Move(item.offset);
            if (item.turn != 0.0)
                copy->Rotate(item.pivot, item.turn);
            FinishCopy(block, *copy);
            ++made;
        }
    }
    block.UpdateExtents();
    return made;
}

} // namespace

bool dbRectArrayValid(const ZvArrayParams& p)
{
    if (p.columns < 1 || p.rows < 1 || int64_t{p.columns} * p.rows > kArrayItemsMax)
        return false;
    if (p.order < kArrayRowsSerpentine || p.order > kArrayColumnsRaster)
        return false;
    return std::isfinite(p.columnSpacing) && std::isfinite(p.rowSpacing) && std::isfinite(p.angle);
}

bool dbPolarCopies(const ZvArrayParams& p, int32_t& copies, double& step)
{
    copies = 0;
    step = 0.0;
    if (!Finite(p.centre) || !Finite(p.objectPoint) || !std::isfinite(p.fillAngle) || !std::isfinite(p.stepAngle))
        return false;
    switch (p.method) {
    case kPolarItemsAndFill:
    case kPolarItemsAndStep:
        if (p.items < 2 || p.items > kArrayItemsMax)
            return false;
        copies = p.items - 1;
        if (p.method == kPolarItemsAndStep)
            step = p.stepAngle;
        else if (std::fabs(p.fillAngle) > kPolarFullTurn)
            step = 2.0 * std::numbers::pi / p.items;
        else
            step = p.fillAngle / (p.items - 1);
        break;
    case kPolarFillAndStep: {
        if (p.stepAngle == 0.0)
            return false;
        // Bounded before the conversion: a tiny step would give a count past any integer.
        const double k = std::floor((std::fabs(p.fillAngle) + 0.001) / p.stepAngle);
        if (!(k >= 1.0) || k > static_cast<double>(kArrayItemsMax - 1))
            return false;
        copies = static_cast<int32_t>(k);
        step = p.stepAngle;
        break;
    }
    default:
        return false;
    }
    if (p.clockwise)
        step = -step;
    return copies >= 1 && std::isfinite(step);
}

std::vector<ZvArrayItem> dbRectArrayItems(const ZvArrayParams& p, const CGePoint& centre)
{
    std::vector<ZvArrayItem> items;
    if (!dbRectArrayValid(p))
        return items;
    const double c = std::cos(p.angle);
    const double s = std::sin(p.angle);
    const double turn = p.angle != 0.0 && p.rotateItems ? p.angle : 0.0;
    const std::vector<CGePoint> offsets = RectOffsets(p);
    items.reserve(offsets.size());
    for (const CGePoint& o : offsets) {
        const CGePoint turned = p.angle == 0.0 ? o : CGePoint{o.x * c - o.y * s, o.y * c + o.x * s};
        items.push_back({turned, {centre.x + turned.x, centre.y + turned.y}, turn});
    }
    return items;
}

std::vector<ZvArrayItem> dbPolarArrayItems(const ZvArrayParams& p)
{
    std::vector<ZvArrayItem> items;
    int32_t k = 0;
    double step = 0.0;
    if (!dbPolarCopies(p, k, step))
        return items;
    const double start = std::atan2(p.objectPoint.y - p.centre.y, p.objectPoint.x - p.centre.x);
    const double radius = std::hypot(p.objectPoint.x - p.centre.x, p.objectPoint.y - p.centre.y);
    items.reserve(static_cast<size_t>(k));
    for (int32_t i = 1; i <= k; ++i) {
        const double angle = start + i * step;
        const CGePoint target{p.centre.x + radius * std::cos(angle), p.centre.y + radius * std::sin(angle)};
        const CGePoint offset{target.x - p.objectPoint.x, target.y - p.objectPoint.y};
        items.push_back({offset, target, p.rotateItems ? i * step : 0.0});
    }
    return items;
}

int32_t ZvDbBlock::SelArrayRect(const ZvArrayParams& p)
{
    if (selection.Count() == 0 || !dbRectArrayValid(p))
        return 0;
    CGeRect ext;
    GetSelExtents(ext);
    const CGePoint centre{(ext.left + ext.right) / 2.0, (ext.bottom + ext.top) / 2.0};
    const std::vector<ZvArrayItem> items = dbRectArrayItems(p, centre);
    // The first item is the selection itself.
    const int32_t made = ArrayCopies(*this, std::span<const ZvArrayItem>(items).subspan(items.empty() ? 0 : 1));
    // The originals turn with the array as one reported, recorded rotation of the same step, so
    // that one undo puts them back.
    if (p.angle != 0.0 && p.rotateItems)
        SelRotate(centre, false, false, p.angle);
    return made;
}

int32_t ZvDbBlock::SelArrayPolar(const ZvArrayParams& p)
{
    if (selection.Count() == 0)
        return 0;
    return ArrayCopies(*this, dbPolarArrayItems(p));
}
