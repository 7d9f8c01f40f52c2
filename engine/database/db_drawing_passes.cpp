// ZvDbDrawing: the drawing-wide passes over block references, images, record usage and blocks
// nobody uses, placement points, synchronised layout views and needle data.
#include "engine/database/db_drawing_passes.h"

#include "engine/database/db_blockref.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_read_notes.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_undo_subjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

// Implements drawing-wide maintenance: refreshing block references, images and texts, counting
// record usage, removing unneeded blocks, looking up placement points and copying one view to the
// paper layouts. The passes walk the blocks and their entity lists, and find what an entity
// depends on through the two lookup functions here. They communicate through state left on the
// records: change flags choose what is refreshed, and usage counts, valid only as of the last
// count, choose which blocks are purged. Entities are marked deleted rather than unlinked, so a
// walk can go on past them.
std::vector<ZvDbTableRecord*> dbEntityUsedRecords(const ZvDbEntity& entity)
{
    std::vector<ZvDbTableRecord*> used;
    // The walk hands the records over as the entity holds them; only the view here is const.
    dbForEachNamedRecord(
        entity, [&used](const ZvDbTableRecord& r) { used.push_back(const_cast<ZvDbTableRecord*>(&r)); }, true);
    return used;
}

ZvDbTableRecord* dbEntityUsedRecord(const ZvDbEntity& entity, uint16_t recordKind)
{
    for (ZvDbTableRecord* record : dbEntityUsedRecords(entity))
        if (record && record->kind == recordKind)
            return record;
    return nullptr;
}

namespace {
// Yields null for a class without kDbClassShowsBlock, whatever records it names, and for such a
// class that names no block. The kind check in dbEntityUsedRecord is what makes the downcast
// valid.
ZvDbBlock* ReferencedBlock(const ZvDbEntity& entity)
{
    if (!dbClassHas(entity.TypeCode(), kDbClassShowsBlock))
        return nullptr;
    return static_cast<ZvDbBlock*>(dbEntityUsedRecord(entity, kDbKindBlock));
}

void ZeroUsage(ZvDbSymbolTable& table)
{
    for (ZvDbTableRecord* r = table.FirstRecord(); r; r = r->NextRecord())
        r->usageCount = 0;
}

void CountUse(ZvDbTableRecord* record)
{
    if (record)
        ++record->usageCount;
}

// The table may refuse, in which case the priority stays as it was and false keeps the block out
// of the caller's tally.
bool MarkBlockDeleted(ZvDbBlockTable& blocks, ZvDbBlock& block)
{
    if (!blocks.MarkDeleted(block))
        return false;
    block.priority = 0;
    return true;
}
} // namespace

void ZvDbDrawing::UpdateBlockRefs(const ZvDbBlock* block)
{
    dbForEachLiveEntity(*this, [block](ZvDbEntity& e) {
        const ZvDbBlock* shown = ReferencedBlock(e);
        if (!shown)
            return;
        // With a block given, its references are updated whether or not it is flagged as changed.
        // With null, the changed flag of each shown block decides, and it is only read here.
        if (block ? shown == block : (shown->flags & kBlockFlagChanged) != 0)
            e.Update();
    });
}

int32_t ZvDbDrawing::MoveBlockRefsOf(const ZvDbBlock& block, double dx, double dy)
{
    int32_t moved = 0;
    dbForEachLiveEntity(*this, [&](ZvDbEntity& e) {
        if (ReferencedBlock(e) != &block)
            return;
        e.Move({dx, dy});
        ++moved;
    });
    return moved;
}

void ZvDbDrawing::ClearBlockChangeFlags()
{
    // UpdateBlockRefs(nullptr) selects by the changed flag, so clearing it before that pass would
    // leave the pass nothing to update.
    dbForEachBlock(*this, [](ZvDbBlock& b) { b.flags &= ~(kBlockFlagCopied | kBlockFlagChanged); });
}

void ZvDbDrawing::UpdateImageRefs()
{
    dbForEachBlock(*this, [](ZvDbBlock& b) {
        bool had = false;
        for (ZvDbEntity* e = b.FirstEntity(); e; e = e->NextEntity()) {
            if (e->IsDeleted())
                continue;
            // An entity that names an image shows it.
            const ZvDbTableRecord* image = dbEntityUsedRecord(*e, kDbKindImage);
            if (!image || !(image->flags & kImageFlagChanged))
                continue;
            // The aspect is fitted only when the image is loaded, and before Update, so that the
            // update works from the fitted reference.
            if (image->flags & kImageFlagLoaded)
                if (auto* reference = dynamic_cast<ZvUndoImageRef*>(e))
                    reference->FitAspect();
            e->Update();
            had = true;
        }
        if (had)
            b.UpdateExtents();
    });
    // Flags are cleared only after the last block, because references in several blocks can name
    // the same image and each has to find it still flagged.
    for (ZvDbTableRecord* r = images.FirstRecord(); r; r = r->NextRecord())
        r->flags &= ~kImageFlagChanged;
}

void ZvDbDrawing::UpdateTexts(const ZvDbTableRecord* style)
{
    dbForEachBlock(*this, [style](ZvDbBlock& b) {
        for (ZvDbEntity* e = b.FirstEntity(); e; e = e->NextEntity()) {
            bool names = false;
            dbForEachNamedRecord(*e, [&](const ZvDbTableRecord& r) {
                // A null style matches an entity that names any text style. Entities marked
                // deleted are not skipped in this walk.
                names = names || (style ? &r == style : r.kind == kDbKindTextStyle);
            });
            if (names)
                e->Update();
        }
    });
}

void ZvDbDrawing::UpdateAll()
{
    UpdateEveryEntity(false);
}

void ZvDbDrawing::UpdateAllAfterLoad()
{
    UpdateEveryEntity(true);
}

void ZvDbDrawing::UpdateEveryEntity(bool afterLoad)
{
    // Block references last: they show what the other entities became; and the blocks shown
    // before the blocks that show them, so that a reference takes the extents of the references
    // inside its block as they now are, however the table orders the blocks.
    // After a load, the blocks whose read noted nothing for a walk are left out of it.
    DbClassHasMemo showsBlock(kDbClassShowsBlock);
    DbClassHasMemo ownUpdate(kDbClassOwnUpdate);
    dbForEachBlock(*this, [&showsBlock, &ownUpdate, afterLoad](ZvDbBlock& b) {
        if (afterLoad && !dbBlockReadNeeds(b, kDbReadWholeUpdate))
            return;
        // After a load, an entity is left out here when its class has its own update and
        // LoadPassUpdates answers for it.
        for (ZvDbEntity* e = b.FirstEntity(); e; e = e->NextEntity())
            if (!showsBlock(e->TypeCode()) && !(afterLoad && ownUpdate(e->TypeCode()) && ZvDbBlock::LoadPassUpdates(*e)))
                e->Update();
    });
    if (!afterLoad || dbDrawingReadNeeds(*this, kDbReadShowsBlock))
        for (ZvDbBlock* b : dbBlocksShownFirst(*this))
            for (ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
                if (showsBlock(e->TypeCode()))
                    e->Update();
    // Extents come last because both passes above can change entities; every block gets them, even
    // those the load pass left out.
    dbForEachBlock(*this, [](ZvDbBlock& b) { b.UpdateExtents(); });
}

bool ZvDbDrawing::DeleteImage(ZvDbImage* image)
{
    // A null image or one from another table is refused before any entity is touched.
    if (!image || !images.Contains(image))
        return false;
    // The references go first, while the record they name still exists.
    dbForEachLiveEntity(*this, [image](ZvDbEntity& e) {
        if (dbEntityUsedRecord(e, kDbKindImage) == image)
            e.SetDeleted(true);
    });
    return images.DeleteObject(image);
}

void ZvDbDrawing::CountRecordUsage()
{
    // Multiline styles are not counted.
    for (ZvDbSymbolTable* table : std::initializer_list<ZvDbSymbolTable*>{
             &blocks, &layers, &linetypes, &textStyles, &pntStyles, &dimStyles, &images, &fillings})
        ZeroUsage(*table);
    dbForEachLiveEntity(*this, [](ZvDbEntity& e) {
        CountUse(e.Layer());
        CountUse(e.Linetype());
        CountUse(e.Filling());
        // A record named twice (a line's two arrows of one style) counts once.
        const std::vector<ZvDbTableRecord*> used = dbEntityUsedRecords(e);
        // Each record is searched for among those before it and counted only if absent there. For
        // A, B, A: the first A and B are counted, and the second A is found at index 0 and
        // skipped, so A and B each gain one.
        for (size_t i = 0; i < used.size(); ++i)
            if (std::find(used.begin(), used.begin() + static_cast<std::ptrdiff_t>(i), used[i]) ==
                used.begin() + static_cast<std::ptrdiff_t>(i))
                CountUse(used[i]);
    });
    // A live layer holds its linetype in use even when no entity lies on that layer.
    for (ZvDbLayer* l = layers.FirstLayer(); l; l = static_cast<ZvDbLayer*>(l->NextRecord()))
        if (!l->IsDeleted())
            CountUse(l->Linetype());
    for (ZvDbTableRecord* r = pntStyles.FirstRecord(); r; r = r->NextRecord()) {
        const auto* style = static_cast<const ZvDbPntStyle*>(r);
        if (style->IsDeleted())
            continue;
        CountUse(style->TextStyle());
        CountUse(style->Block());
    }
}

int32_t ZvDbDrawing::PurgeUnusedBlocks()
{
    CountRecordUsage();
    int32_t marked = 0;
    // Counts are taken once, before any marking, so a block shown only from inside another unused
    // block still has a nonzero count and stays. Marking stands last in the condition because it
    // has an effect; blocks are only marked here, not purged.
    dbForEachBlock(*this, [&](ZvDbBlock& b) {
        if (b.IsOrdinary() && b.usageCount == 0 && !dbBlockIsReferenced(b) && MarkBlockDeleted(blocks, b))
            ++marked;
    });
    return marked;
}

int32_t ZvDbDrawing::RemoveEmptyBlocks()
{
    int32_t marked = 0;
    dbForEachBlock(*this, [&](ZvDbBlock& b) {
        if (b.IsOrdinary() && b.Entities().Empty() && !dbBlockIsReferenced(b) && MarkBlockDeleted(blocks, b))
            ++marked;
    });
    // Purging waits until the walk is over, since the walk steps on from the block it has just
    // handled.
    if (marked > 0)
        blocks.PurgeDeleted();
    return marked;
}

bool ZvDbDrawing::FindPlacement(const CGePoint& point, const ZvDbBlock& block, ZvPlacementFit& result) const
{
    for (auto* p = static_cast<ZvPlacement*>(placements.First()); p; p = p->NextPlacement()) {
        // The tolerance applies to each axis separately, so the match area is a square, edges
        // included.
        if (std::fabs(p->position.x - point.x) > kPlacementTol || std::fabs(p->position.y - point.y) > kPlacementTol)
            continue;
        // A point that refuses the block does not end the search; a later placement at the same
        // position may accept it. The result is written only on success.
        if (p->point && dbPointAcceptsBlock(*p->point, block.Name(), result))
            return true;
    }
    return false;
}

void ZvDbDrawing::SetSyncZoom(bool on, const ZvDbBlock* block)
{
    // Stored first, because SyncLayoutViews does nothing while the setting is off.
    settings.syncZoom = on;
    if (on && block)
        SyncLayoutViews(block->view);
}

void ZvDbDrawing::SyncLayoutViews(const CGeRect& rect)
{
    if (!settings.syncZoom)
        return;
    dbForEachBlock(*this, [&rect](ZvDbBlock& b) {
        if (b.IsPaperLayout())
            b.view = rect;
    });
}

bool dbPointAcceptsBlock(const ZvDbEntity& point, std::u16string_view blockName, ZvPlacementFit& fit)
{
    const ZvXData* data = point.XData();
    if (!data || data->Kind() != kXDataKindPointBlocks)
        return false;
    const std::span<const uint8_t> bytes = data->Bytes();
    if (bytes.size() < kPlacementHeaderBytes)
        return false;
    // The entry count is little-endian: bytes 2 and 1 give 2 + 256 = 258.
    const size_t count = static_cast<size_t>(bytes[2]) | (static_cast<size_t>(bytes[3]) << 8);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kPlacementHeaderBytes + i * kPlacementEntryBytes;
        // The stored count may promise more entries than the data holds; an entry that is cut
        // short ends the search.
        if (at + kPlacementEntryBytes > bytes.size())
            break;
        std::u16string name;
        for (size_t u = 0; u < kPlacementNameUnits; ++u) {
            // Names are 16-bit units, low byte first, ended by a zero unit or by the full width of
            // the field: bytes 0x41, 0x00 give the letter A.
            const auto unit = static_cast<char16_t>(bytes[at + 2 * u] | (bytes[at + 2 * u + 1] << 8));
            if (unit == 0)
                break;
            name.push_back(unit);
        }
        if (name != blockName)
            continue;
        // The angle and then the scale follow the fixed-width name. They are copied bytewise
        // because an entry's offset need not be aligned for a double.
        std::memcpy(&fit.angleDegrees, bytes.data() + at + 2 * kPlacementNameUnits, sizeof(double));
        std::memcpy(&fit.scale, bytes.data() + at + 2 * kPlacementNameUnits + sizeof(double), sizeof(double));
        return true;
    }
    return false;
}
