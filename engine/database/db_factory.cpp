// The entity factory: the registry of entity class records, ZvDbBlock::AddEntity with its stamping,
// the New operation by type code, RemoveLastEntity and the one report of a new entity.
#include "engine/database/db_factory.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_event.h"
#include "engine/database/db_state.h"

#include <optional>

DbEntityClass dbSetEntityClass(uint16_t typeCode, const DbEntityClass& entityClass)
{
    auto& classes = dbState().entityClasses;
    DbEntityClass previous;
    if (const auto found = classes.find(typeCode); found != classes.end())
        previous = found->second;
    if (entityClass.make)
        classes[typeCode] = entityClass;
    else
        classes.erase(typeCode);
    return previous;
}

const DbEntityClass* dbFindEntityClass(uint16_t typeCode)
{
    const auto& classes = dbState().entityClasses;
    const auto found = classes.find(typeCode);
    return found == classes.end() ? nullptr : &found->second;
}

DbCustomEntityMaker dbSetCustomEntityMaker(DbCustomEntityMaker maker)
{
    DbCustomEntityMaker previous = dbState().customEntityMaker;
    dbState().customEntityMaker = maker;
    return previous;
}

DbExplodePieces dbExplodePieces()
{
    DbExplodePieces out;
    const auto take = [](auto& into, auto from) {
        if (!into)
            into = from;
    };
    for (const auto& [code, entityClass] : dbState().entityClasses) {
        take(out.polyline, entityClass.pieces.polyline);
        take(out.line, entityClass.pieces.line);
        take(out.arc, entityClass.pieces.arc);
        take(out.circle, entityClass.pieces.circle);
    }
    return out;
}

ZvDbEntity* dbMakeSample(uint16_t typeCode, ZvDbBlock& block, std::u16string_view folder)
{
    const DbEntityClass* cls = dbFindEntityClass(typeCode);
    return cls && cls->makeSample ? cls->makeSample(block, folder) : nullptr;
}

bool dbClassHas(uint16_t typeCode, uint32_t cap)
{
    const DbEntityClass* entityClass = dbFindEntityClass(typeCode);
    return entityClass && entityClass->Has(cap);
}

DbEventsOff::DbEventsOff() : was(dbEventsEnable(false)) {}

void DbEventsOff::Restore()
{
    if (restored)
        return;
    dbEventsEnable(was);
    restored = true;
}

DbUndoOff::DbUndoOff(ZvDbDrawing& drw) : drawing(drw), was(drw.UndoManager().SetRecordingSwitch(false)) {}

DbUndoOff::~DbUndoOff()
{
    drawing.UndoManager().SetRecordingSwitch(was);
}

ZvDbEntity* ZvDbBlock::AddEntity(std::unique_ptr<ZvDbEntity> entity)
{
    return AppendStamped(std::move(entity), true);
}

ZvDbEntity* ZvDbBlock::AppendStamped(std::unique_ptr<ZvDbEntity> entity, bool takeSettings)
{
    if (!entity || entity->Block() != this)
        return nullptr;
    NoteShapeChanged();
    if (CYqList* clones = dbState().cloneList)
        return clones->Append(std::move(entity));
    ZvDbEntity* added = entities.Append(std::move(entity));
    if (!added)
        return nullptr;
    idIndexStale = true;
    readNotes.whole = false;
    // The stamping setters report as they always do: the host hears none of it, an open undo
    // group still records it.
    DbEventsOff events;
    added->id = Drawing().NextId();
    if (takeSettings) {
        // Stamping is part of making the entity, no edit of the drawing: the drawing is marked
        // modified when the entity is reported added, and a command's preview that is dropped
        // unreported leaves it as it was.
        const bool wasModified = Drawing().modified;
        added->TakeCurrentSettings();
        Drawing().modified = wasModified;
    }
    if (added->TypeCode() == kEntTypeBlockRef)
        flags |= kBlockFlagHasRefs;
    else if (added->TypeCode() == kEntTypeAttrib)
        flags |= kBlockFlagAttribs;
    return added;
}

ZvDbEntity* ZvDbBlock::NewEntity(uint16_t typeCode, bool applyStyle)
{
    const DbEntityClass* entityClass = dbFindEntityClass(typeCode);
    if (!entityClass) {
        // A code of the engine's own table whose class is not built in cannot stand for a
        // host-defined entity: that would change what the entity is when it is saved again.
        const DbCustomEntityMaker custom = dbState().customEntityMaker;
        if (dbFindEntityType(typeCode) || !custom)
            return nullptr;
        return AddEntity(custom(*this, typeCode));
    }
    if (!(entityClass->blockKinds & (1u << BlockKind())))
        return nullptr;
    return MakeAndInit(*entityClass, applyStyle, true);
}

ZvDbEntity* ZvDbBlock::MakeAndInit(const DbEntityClass& entityClass, bool applyStyle, bool takeSettings)
{
    // What is needed of the class is copied: its init may register classes and so move the
    // table entry.
    const auto init = entityClass.init;
    const DbNewMute initMute = entityClass.initMute;
    ZvDbEntity* entity = AppendStamped(entityClass.make(*this), takeSettings);
    if (!entity || !init)
        return entity;
    std::optional<DbEventsOff> events;
    if (initMute == DbNewMute::EventsAndUndo)
        events.emplace();
    std::optional<DbUndoOff> undo;
    if (initMute != DbNewMute::None)
        undo.emplace(Drawing());
    init(*entity, applyStyle);
    return entity;
}

ZvDbEntity* ZvDbBlock::NewEntityForRead(uint16_t typeCode, bool& plainStamped)
{
    const DbEntityClass* entityClass = dbFindEntityClass(typeCode);
    if (!entityClass || !entityClass->Has(kDbClassPlainDefaults) ||
        !(entityClass->blockKinds & (1u << BlockKind())))
        return NewEntity(typeCode);
    const bool takeSettings = !plainStamped || Drawing().UndoManager().IsRecording();
    plainStamped = true;
    return MakeAndInit(*entityClass, false, takeSettings);
}

bool ZvDbBlock::RemoveLastEntity()
{
    auto* last = static_cast<ZvDbEntity*>(entities.Last());
    return last && RemoveEntity(*last);
}

bool ZvDbBlock::RemoveEntity(ZvDbEntity& entity)
{
    const uint64_t entityId = entity.id;
    if (!entities.Delete(&entity))
        return false;
    readNotes.whole = false;
    // Only the identifier handed out last can be given back; any other stays taken, or the next
    // entity would share it with one that lives.
    Drawing().GiveBackId(entityId);
    return true;
}

void ZvDbBlock::ReportNewEntity(ZvDbEntity& entity)
{
    if (skipNextReport) {
        skipNextReport = false;
        return;
    }
    Drawing().OnEntityAdded(entity, false);
}
