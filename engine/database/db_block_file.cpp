// The block's record in the drawing file: the writer and the reader side by side, field by field.
#include "engine/database/db_block.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_entity_arena.h"
#include "engine/database/db_file.h"
#include "engine/database/db_marker.h"

#include <utility>

namespace {
inline constexpr int32_t kOldViewFirstVersion = 36; // to 53: six reals in place of the view
inline constexpr int32_t kOldViewLastVersion = 53;
inline constexpr int32_t kOldViewReals = 6;
inline constexpr int32_t kViewVersion = 100;
inline constexpr int32_t kPageVersion = 100;
inline constexpr int32_t kPlacementVersion = 127;

CGeRect Ordered(CGeRect r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.bottom > r.top)
        std::swap(r.bottom, r.top);
    return r;
}

void WriteRect(CYqStream& stream, const CGeRect& r)
{
    stream.WriteDouble(r.left);
    stream.WriteDouble(r.bottom);
    stream.WriteDouble(r.right);
    stream.WriteDouble(r.top);
}

CGeRect ReadRect(CYqStream& stream)
{
    CGeRect r;
    r.left = stream.ReadDouble();
    r.bottom = stream.ReadDouble();
    r.right = stream.ReadDouble();
    r.top = stream.ReadDouble();
    return r;
}

bool IsUnsetRect(const CGeRect& r)
{
    return r.left == 0.0 && r.bottom == 0.0 && r.right == 0.0 && r.top == 0.0;
}
} // namespace

bool ZvDbBlock::Save(CYqStream& stream) const
{
    SaveCommon(stream);
    stream.WriteU8(blockKind);
    stream.WriteDouble(basePoint.x);
    stream.WriteDouble(basePoint.y);
    stream.WriteDouble(0.0); // reserved
    stream.WriteU8(units);
    WriteRect(stream, Ordered(view));
    stream.WriteU8(placement ? 1 : 0);
    stream.WriteI32(CountLiveEntities());
    for (const ZvDbEntity* e = FirstEntity(); e && !stream.Error(); e = e->NextEntity()) {
        if (e->IsDeleted())
            continue;
        stream.WriteU16(e->TypeCode());
        e->Save(stream);
        dbProgressCallback(3, Drawing(), 0, {});
    }
    if (blockKind == kBlockPaperLayout && page)
        page->Save(stream);
    return SaveMarkers(stream);
}

bool ZvDbBlock::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    ZvDbDrawing& drw = Drawing();
    if (id > drw.readCounter)
        drw.readCounter = id;
    const int32_t version = stream.FileVersion();

    const uint8_t kindRead = stream.ReadU8();
    if (stream.Error() || kindRead < kBlockModelSpace || kindRead > kBlockOrdinary) {
        stream.SetError();
        return false;
    }
    blockKind = kindRead;
    // A page of the wrong sort goes; the right one is made or read below.
    if (!IsLayout() || (page && page->PaperSpace() != IsPaperLayout()))
        page.reset();

    basePoint.x = stream.ReadDouble();
    basePoint.y = stream.ReadDouble();
    stream.ReadDouble(); // reserved
    const uint8_t unitsRead = stream.ReadU8();
    if (IsOrdinary() && unitsRead <= kInsUnitLast)
        units = unitsRead;
    if (version >= kViewVersion) {
        view = Ordered(ReadRect(stream));
    } else if (version >= kOldViewFirstVersion && version <= kOldViewLastVersion && !IsPaperLayout()) {
        for (int32_t i = 0; i < kOldViewReals; ++i)
            stream.ReadDouble();
    }
    placement = version >= kPlacementVersion && stream.ReadU8() != 0;
    flags &= ~kBlockFlagHasRefs;

    const int32_t count = stream.ReadI32();
    if (stream.Error() || count < 0) {
        stream.SetError();
        return false;
    }
    if (!LoadEntities(stream, count))
        return false;

    ReadPage(stream);
    if (stream.Error())
        return false;

    if (version >= kMarkersVersion)
        return LoadMarkers(stream);
    return true;
}

bool ZvDbBlock::LoadEntities(CYqStream& stream, int32_t count)
{
    ClearEntities();
    DbEntityArenaScope arena;
    arena.Expect(static_cast<size_t>(count));
    bool plainStamped = false;
    DbReadNotes notes;
    DbReadNoter noter(notes);
    // The count is only an upper bound: every entity read consumes bytes of the stream, and
    // reading stops at its first failure.
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t typeCode = stream.ReadU16();
        if (stream.Error())
            return false;
        ZvDbEntity* entity = NewEntityForRead(typeCode, plainStamped);
        if (!entity) {
            // A code whose class is not built in, or a host-defined one before the custom
            // entity's maker is set: the block cannot be read past it.
            stream.SetError();
            return false;
        }
        if (!entity->Load(stream) || stream.Error()) {
            stream.SetError();
            return false;
        }
        noter.Note(*entity);
        dbProgressCallback(3, Drawing(), 0, {});
    }
    notes.whole = true;
    readNotes = std::move(notes);
    return true;
}

void ZvDbBlock::ReadPage(CYqStream& stream)
{
    if (blockKind == kBlockModelSpace) {
        if (!page)
            page = std::make_unique<ZvDbPage>(false);
        return;
    }
    if (blockKind != kBlockPaperLayout)
        return;
    // The writer stores the page of every paper layout, so the reader takes it whether or not
    // the block already had one; otherwise the rest of the file would be read out of step.
    if (!page)
        page = std::make_unique<ZvDbPage>(true);
    if (stream.FileVersion() >= kPageVersion && !page->Load(stream))
        return;
    extents = page->GetPaperRect();
    if (IsUnsetRect(view))
        view = extents;
}
