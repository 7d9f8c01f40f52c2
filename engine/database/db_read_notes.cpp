// Noting a block's entities as its read makes them, and asking the notes what the passes after
// the load have to do.
#include "engine/database/db_read_notes.h"

#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_color.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_undo_subjects.h"
#include "engine/database/db_xref.h"

#include <algorithm>

DbReadNoter::DbReadNoter(DbReadNotes& into) : notes(into)
{
    notes = DbReadNotes{};
}

void DbReadNoter::Note(const ZvDbEntity& entity)
{
    const uint16_t code = entity.TypeCode();
    const std::type_info& type = typeid(entity);
    if (&type != lastClass || code != lastCode) {
        lastClass = &type;
        lastCode = code;
        const DbEntityClass* cls = dbFindEntityClass(code);
        const uint32_t caps = cls ? cls->caps : 0;
        classNeeds = 0;
        if ((cls && cls->resolveReferences) || dynamic_cast<const ZvUndoPolyline*>(&entity))
            classNeeds |= kDbReadCleanup;
        if (dbAsBlockRef(&entity))
            classNeeds |= kDbReadBlockRefs;
        if (caps & kDbClassShowsBlock)
            classNeeds |= kDbReadShowsBlock;
        if (dynamic_cast<const ZvDbXref*>(&entity))
            classNeeds |= kDbReadXrefs;
        if (cls && cls->afterLoad)
            classNeeds |= kDbReadAfterLoad;
        classUpdatedLate = (caps & kDbClassUpdatedLate) != 0;
        classOwnUpdate = (caps & kDbClassOwnUpdate) != 0;
        classSelfUpdated = classOwnUpdate && (caps & kDbClassReadUpdates) != 0;
    }
    uint32_t needs = classNeeds;
    if (entity.flags & kEntFlagHatchBoundary)
        needs |= kDbReadBoundary;
    // As the passes decide: the block's pass updates the live entities on layers that are on,
    // but those of classes updated late and, here, those whose read updated them already; the
    // drawing's whole update then updates what the block's pass left, but block references.
    const bool passUpdates = ZvDbBlock::LoadPassUpdates(entity);
    if (!classUpdatedLate && passUpdates && !classSelfUpdated)
        needs |= kDbReadBlockPass;
    if (!(classNeeds & kDbReadShowsBlock) && !(classOwnUpdate && passUpdates))
        needs |= kDbReadWholeUpdate;
    notes.needs |= needs;
    notes.largestId = std::max(notes.largestId, entity.id);
    const uint32_t color = entity.Color();
    const uint32_t fillColor = entity.FillColor();
    if (colorsSeen && color == lastColor && fillColor == lastFillColor)
        return;
    colorsSeen = true;
    lastColor = color;
    lastFillColor = fillColor;
    NoteColor(color);
    NoteColor(fillColor);
}

void DbReadNoter::NoteColor(uint32_t value)
{
    // No more than the drawing's list holds: once a block has that many, the list is full.
    if (!dbColorListedFromEntities(value) || notes.colors.size() >= kDrwUsedColorsMax ||
        std::find(notes.colors.begin(), notes.colors.end(), value) != notes.colors.end())
        return;
    notes.colors.push_back(value);
}

bool dbColorListedFromEntities(uint32_t value)
{
    return value != kDbColorByBlock && value != 0x80000007u && value != kDbColorByLayer && value != kDbColorByColor;
}

bool dbBlockReadNeeds(const ZvDbBlock& block, uint32_t bits)
{
    const DbReadNotes& notes = block.ReadNotes();
    return !notes.whole || (notes.needs & bits) != 0;
}

bool dbDrawingReadNeeds(const ZvDbDrawing& drw, uint32_t bits)
{
    for (const ZvDbBlock* b = drw.Blocks().FirstBlock(); b; b = b->NextBlock())
        if (dbBlockReadNeeds(*b, bits))
            return true;
    return false;
}

bool dbDrawingReadWhole(const ZvDbDrawing& drw)
{
    for (const ZvDbBlock* b = drw.Blocks().FirstBlock(); b; b = b->NextBlock())
        if (!b->ReadNotes().whole)
            return false;
    return true;
}
