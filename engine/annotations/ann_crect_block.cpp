// The clipping rectangles of model space: their class record, making them one by one or as a
// grid over the extents, walking and finding them by number, removing them through the freeing
// hook, and the clipped copy of a block that a rectangle marks.
#include "engine/annotations/ann_crect.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_itempline.h"

#include <vector>

namespace {

// The layer every new clipping rectangle goes on.
inline constexpr char16_t kCRectLayerName[] = u"0";

std::unique_ptr<ZvDbEntity> MakeClipRect(ZvDbBlock& block)
{
    return std::make_unique<ZvDbClipRect>(&block);
}

// The numbering and the drawing's look of a new rectangle.
void InitClipRect(ZvDbEntity& entity, bool)
{
    // The unchecked cast holds because this hook is registered for kEntTypeClipRect only.
    auto& rect = static_cast<ZvDbClipRect&>(entity);
    ZvDbBlock* block = rect.Block();
    // Numbering and settings both come from the block, so a rectangle without one keeps its
    // defaults.
    if (!block)
        return;
    ZvDbDrawing& drawing = block->Drawing();
    // Only live rectangles count: with 1, 2 and 7 present the next is 8, and once 7 is flagged
    // deleted it is 3. The new rectangle's own 0 cannot raise the maximum.
    rect.StoreNumber(annGetMaxClipRectNumber(*block) + 1);
    rect.StoreColor(drawing.settings.clipRectColor & kDbColorRgbMask);
    // If the drawing has no layer of that name, the layer is left as it was.
    if (auto* layer = static_cast<ZvDbLayer*>(drawing.Layers().FindByName(kCRectLayerName)))
        rect.StoreLayer(layer);
    rect.StoreLineweight(0);
}

bool ClipRectAngleOf(const ZvDbEntity& entity, double& out)
{
    const ZvDbClipRect* rect = annAsClipRect(&entity);
    if (!rect)
        return false;
    out = rect->Angle();
    return true;
}

bool IsLiveClipRect(const ZvDbEntity& e)
{
    return !e.IsDeleted() && annAsClipRect(&e) != nullptr;
}

} // namespace

ZvDbClipRect* annNewClipRect(ZvDbBlock& block)
{
    // Checked here as well as through the class entry's blockKinds, so a call for another block
    // ends before the factory is asked.
    if (!block.IsModelSpace())
        return nullptr;
    return dbFactoryAdd<ZvDbClipRect>(block, kEntTypeClipRect, [](ZvDbClipRect&) {}, {.report = DbAddReport::Later});
}

ZvDbClipRect* annAddClipRect(ZvDbBlock& block, const CGePoint& centre, double width, double height, double angle)
{
    if (!block.IsModelSpace())
        return nullptr;
    // SetParams ignores sides at or below kCRectMinSize, so such a call still makes a rectangle,
    // with the default side of 1.
    const auto place = [&](ZvDbClipRect& rect) { rect.SetParams(centre, width, height, angle); };
    return dbFactoryAdd<ZvDbClipRect>(block, kEntTypeClipRect, place, {.update = true});
}

bool annClipRectGridFits(int32_t columns, int32_t rows)
{
    // Both factors are widened before multiplying. In 32 bits 65536 x 65536 would not fit and
    // could pass as a small product; 256 x 256 is exactly the limit and fits.
    return columns > 0 && rows > 0 && int64_t{columns} * int64_t{rows} <= kAnnClipRectDivideMax;
}

int32_t annDivideClipRects(ZvDbBlock& block, int32_t columns, int32_t rows)
{
    if (!block.IsModelSpace() || !annClipRectGridFits(columns, rows))
        return 0;
    // Read once before the loop, because the rectangles added below are entities of the same block
    // and must not influence the grid.
    const CGeRect box = block.GetExtents();
    const double w = (box.right - box.left) / columns;
    const double h = (box.top - box.bottom) / rows;
    int32_t made = 0;
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column) {
            // The half steps put the centre in the middle of its cell: extents from 0 to 100 in 4
            // columns give w = 25 and centres 12.5, 37.5, 62.5 and 87.5. Rows run from the bottom
            // up.
            const CGePoint centre{box.left + (column + 0.5) * w, box.bottom + (row + 0.5) * h};
            if (annAddClipRect(block, centre, w, h, 0.0))
                ++made;
        }
    return made;
}

int32_t annClearClipRects(ZvDbBlock& block)
{
    // Collected first and removed afterwards, since a removed entity can no longer be asked for
    // its successor.
    std::vector<ZvDbEntity*> going;
    for (ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
        if (IsLiveClipRect(*e))
            going.push_back(e);
    for (ZvDbEntity* e : going)
        block.RemoveEntity(*e);
    return static_cast<int32_t>(going.size());
}

bool annDeleteClipRect(ZvDbBlock& block, ZvDbEntity& rect)
{
    // Membership is checked before removal, so a rectangle of another block is left alone.
    if (!annAsClipRect(&rect) || rect.Block() != &block)
        return false;
    return block.RemoveEntity(rect);
}

uint32_t annGetMaxClipRectNumber(const ZvDbBlock& block)
{
    uint32_t highest = 0;
    for (const ZvDbClipRect* r = annGetFirstClipRect(block); r; r = r->GetNext())
        highest = std::max(highest, r->Number());
    return highest;
}

ZvDbClipRect* annGetFirstClipRect(const ZvDbBlock& block)
{
    for (ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
        if (IsLiveClipRect(*e))
            return annAsClipRect(e);
    return nullptr;
}

ZvDbClipRect* annFindClipRect(const ZvDbBlock& block, uint32_t number)
{
    // If several live rectangles share a number, the first in block order is returned.
    for (ZvDbClipRect* r = annGetFirstClipRect(block); r; r = r->GetNext())
        if (r->Number() == number)
            return r;
    return nullptr;
}

bool annCopyClippedTo(const ZvDbEntity& entity, const ZvDbBlock& source, ZvDbDrawing& target)
{
    const ZvDbClipRect* rect = annAsClipRect(&entity);
    ZvDbBlock* model = target.Blocks().FirstBlock();
    if (!rect || !model)
        return false;
    // The box is the unturned rectangle; its angle goes to GetPlines as a separate argument, so
    // the two must be taken from the same rectangle.
    const CGeRect box = rect->Box();
    CYqList plines;
    // The clipping is done before the target is touched, so an empty result leaves the target
    // drawing unchanged.
    if (source.GetPlines(plines, &box, rect->Angle()) == 0)
        return false;
    for (const CYqObject* item = plines.First(); item; item = item->Next()) {
        const auto& pline = *static_cast<const CItemPline*>(item);
        ZvDbPolyline* made = entAddPolyline(*model, kPlineFitBulge, false, nullptr);
        // Stops at the first polyline that cannot be made; those made before it stay in the
        // target.
        if (!made)
            return false;
        for (const CGeVertex* v = pline.FirstVertex(); v; v = v->NextVertex())
            made->AddVertex(v->point, 0.0, 0.0, 0.0);
        // Called once the last vertex is in, closing the construction that entAddPolyline began.
        made->EndConstruction();
    }
    return true;
}

bool annSelectionIsCurvesOnly(const ZvDbBlock& block)
{
    const ZvEntPtr* node = block.Selection().FirstNode();
    // An empty selection answers false, although no entity in it breaks the rule.
    if (!node)
        return false;
    for (; node; node = node->NextNode()) {
        const uint16_t code = node->entity->TypeCode();
        // The first test is a range, so it depends on the numbering of the type codes: a type
        // numbered between line and arc counts as a curve.
        const bool curve = (code >= kEntTypeLine && code <= kEntTypeArc) || code == kEntTypeEllipse ||
                           code == kEntTypeRect;
        if (!curve)
            return false;
    }
    return true;
}

namespace {

ZvDbEntity* ClipRectSample(ZvDbBlock& block, std::u16string_view)
{
    return annAddClipRect(block, {3, 4}, 8.0, 5.0, 0.2);
}

} // namespace

void annRegisterClipRect()
{
    // The init hook reaches a rectangle made through the factory before its caller's own values
    // matter, and its Store calls are covered by the mute for events and undo. The block kind
    // repeats the model-space rule of annNewClipRect and annAddClipRect.
    dbSetEntityClass(kEntTypeClipRect, {.make = MakeClipRect,
                                        .init = InitClipRect,
                                        .initMute = DbNewMute::EventsAndUndo,
                                        .blockKinds = kDbInModelSpace,
                                        .caps = kDbClassUpdatedLate,
                                        .angle = ClipRectAngleOf,
                                        .makeSample = ClipRectSample});
}
