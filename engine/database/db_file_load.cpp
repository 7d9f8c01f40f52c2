// Saving, loading, memory loading and inserting drawing files, a new drawing's default records
// and the fix-up after loading. A file is saved through a temporary file that replaces the old
// one only when it is whole, and read once (or imported by a plug-in) into a drawing of its own
// whose content the drawing loaded into takes over only when it has been read whole.
#include "engine/database/db_file.h"

#include "engine/base/yqlang.h"
#include "engine/base/progressbox.h"
#include "engine/base/yqcastmemo.h"
#include "engine/base/yqpath.h"
#include "engine/base/yqstr.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_file_parts.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_read_notes.h"
#include "engine/database/db_state.h"
#include "engine/database/db_undo_subjects.h"
#include "engine/database/db_xref_list.h"
#include "support/files/zv_replace_file.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

bool IsNative(std::u16string_view file, std::u16string& extension)
{
    extension = yqFileExt(file).value_or(u"");
    std::u16string lower = extension;
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return lower == kZvdExtension;
}

// The file opened for reading, taken a block at a time as the reader goes: the reader never reads
// past the size the file had when it was opened, and only the block is ever held in memory. The
// stream counts in 32 bits; a larger file is no drawing it can read.
bool OpenForReading(std::u16string_view file, CYqStream& stream)
{
    return stream.OpenFile(file, false) && stream.FileSize() <= uint64_t{UINT32_MAX};
}

} // namespace

bool ZvDbDrawing::ReadAllOrNothing(CYqStream& stream, bool oldIds, std::u16string& message)
{
    ZvDbDrawing loaded;
    // The file's older versions leave some values as the drawing had them.
    loaded.ZvDbDrawingValues::operator=(*this);
    loaded.OwnAids();
    loaded.Clear(true);
    loaded.progressBox = progressBox;
    loaded.loading = loading;
    stream.SetOldIdReading(oldIds);
    if (!loaded.ReadStream(message, stream))
        return false;
    // The file is let go before the old content is.
    stream.Close();
    if (stream.Error())
        return false;
    TakeContentFrom(loaded);
    return true;
}

void ZvDbDrawing::TakeContentFrom(ZvDbDrawing& loaded)
{
    ndlTakePlan(*this, loaded);
    Clear(true);
    blocks.TakeRecordsFrom(loaded.blocks);
    layers.TakeLayersFrom(loaded.layers);
    linetypes.TakeRecordsFrom(loaded.linetypes);
    textStyles.TakeRecordsFrom(loaded.textStyles);
    pntStyles.TakeRecordsFrom(loaded.pntStyles);
    dimStyles.TakeRecordsFrom(loaded.dimStyles);
    mlineStyles.TakeRecordsFrom(loaded.mlineStyles);
    images.TakeRecordsFrom(loaded.images);
    fillings.TakeRecordsFrom(loaded.fillings);
    visibleBlock = std::exchange(loaded.visibleBlock, nullptr);
    ZvDbDrawingValues::operator=(std::move(loaded));
    OwnAids();
}

bool ZvDbDrawing::Save(ProgressBox* box, std::u16string_view file, std::span<const uint8_t> preview,
                       intptr_t hostParam)
{
    std::u16string extension;
    const bool native = IsNative(file, extension);
    progressBox = box;
    dbProgressCallback(0, *this, 0, file);
    bool ok = false;
    if (native) {
        // Written to a file of its own beside the drawing, which takes the drawing's place only
        // when whole (dropped otherwise).
        TZvReplacement written{std::filesystem::path(std::u16string(file))};
        CYqStream stream;
        stream.Init();
        stream.SetOldIdReading(true);
        if (written.Release() && stream.OpenFile(written.Temporary().u16string(), true)) {
            ok = WriteStream(stream, preview);
            stream.Close();
            ok = ok && !stream.Error() && written.Commit();
        }
    } else if (const DbFilePlugins plugins = dbState().filePlugins; plugins.exportFile) {
        const ZvDrwSettings kept = dbState().settings;
        bool handled = false;
        ok = plugins.exportFile(*this, file, extension, preview, hostParam, handled) && handled;
        dbState().settings = kept;
    }
    if (ok) {
        modified = false;
        SetFileName(file);
    }
    dbProgressCallback(0, *this, 0, file);
    progressBox = nullptr;
    return ok;
}

bool ZvDbDrawing::Load(std::u16string_view file, std::u16string& message, ProgressBox* box)
{
    DbEventsOff eventsOff;
    progressBox = box;
    loading = true;
    dbProgressCallback(0, *this, 0, file);
    message.clear();

    std::u16string extension;
    bool ok = false;
    if (IsNative(file, extension)) {
        CYqStream stream;
        stream.Init();
        ok = OpenForReading(file, stream) && ReadAllOrNothing(stream, true, message);
    } else if (const DbFilePlugins plugins = dbState().filePlugins; plugins.importFile) {
        // The plug-in fills a drawing of its own: one that fails half-way leaves this one as it was.
        ZvDbDrawing imported;
        imported.ZvDbDrawingValues::operator=(*this);
        imported.OwnAids();
        imported.Clear(true);
        imported.progressBox = progressBox;
        imported.loading = loading;
        bool handled = false;
        ok = plugins.importFile(imported, file, extension, message, handled) && handled;
        if (ok)
            TakeContentFrom(imported);
    }
    loading = false;
    dbProgressCallback(0, *this, 0, yqLangText(u"DB_UPDATING"));
    if (ok) {
        ok = AfterLoad();
        if (ok) {
            SetFileName(file);
            dbXrefResolveRelative(*this);
        }
    }
    ForgetReadNotes();
    dbProgressCallback(0, *this, 0, file);
    // A drawing that was not replaced keeps its changes marked, so they are not lost unsaved.
    if (ok)
        modified = false;
    progressBox = nullptr;
    return ok;
}

bool ZvDbDrawing::LoadFromMemory(const void* block, uint32_t size)
{
    DbEventsOff eventsOff;
    if (!block || size == 0) {
        InitNew();
        return false;
    }
    std::u16string message;
    CYqStream stream;
    stream.Init();
    // The reader only reads through the block.
    if (!stream.OpenMemory(size, const_cast<void*>(block)) || !ReadAllOrNothing(stream, false, message)) {
        InitNew();
        return false;
    }
    SetFileName(u"");
    const bool ok = AfterLoad();
    ForgetReadNotes();
    return ok;
}

bool ZvDbDrawing::InsertFile(std::u16string_view file, std::u16string& message, int32_t overwrite,
                             YqWindowRef window, ProgressBox* box)
{
    ZvDbDrawing temporary;
    return temporary.Load(file, message, box) && MergeModelSpace(temporary, overwrite, window);
}

bool ZvDbDrawing::MergeModelSpace(const ZvDbDrawing& source, int32_t overwrite, YqWindowRef window)
{
    ZvDbBlock* target = Blocks().FirstBlock();
    const ZvDbBlock* from = source.Blocks().FirstBlock();
    if (!target || !from)
        return false;
    target->CopyEntitiesFrom(*from, false, false, overwrite, window);
    return UpdateAllBlocks();
}

void ZvDbDrawing::InitNew()
{
    DbEventsOff eventsOff;
    SetIdFromText(u"");
    SetFileName(u"");
    ClearUserData();
    settings.selectInsidePolygons = false;
    settings.selectInsideFilledPolygons = true;
    settings.selectInsideImages = true;
    Clear(true);
    minPixelSize = 0.001;
    maxView = {};
    maxViewOn = false;
    blockRefGrips = 0;
    color = kDbColorByLayer;
    SetLineweight(-1);
    SetBarcodeType(0);
    SetBarcodeSolid(true);

    Blocks().AddModelSpace();
    Linetypes().AddLinetype(u"Continuous", nullptr, u"Continuous solid line");
    Linetypes().AddLinetype(u"ByBlock");
    Linetypes().SetCurrent(Linetypes().AddLinetype(u"ByLayer"));
    Layers().AddLayerZero();
    TextStyles().AddTextStyle(u"Standard");
    PntStyles().AddStandard();
    dbAddStandardFillings(*this);
    DimStyles().AddDimStyle(u"Standard");
    dbMlineStyleAddStandard(MlineStyles());
    ResetUsedColors();
    RebindFonts();
    eventsOff.Restore();

    UndoManager().Clear();
    ndlClearPlan(*this);
    modified = false;
}

bool ZvDbDrawing::AfterLoad()
{
    if (!Layers().CurrentRecord())
        Layers().SetCurrent(Layers().FirstRecord());
    Layers().BuildSortedIndex();
    RebindFonts();
    DbShapeFonts shapeFonts;
    for (ZvDbTableRecord* r = Linetypes().FirstRecord(); r; r = r->NextRecord())
        static_cast<ZvDbLinetype*>(r)->BindComplex(&shapeFonts);
    for (ZvDbTableRecord* r = PntStyles().FirstRecord(); r; r = r->NextRecord())
        static_cast<ZvDbPntStyle*>(r)->RebindAfterLoad();
    // Pictures kept in their own files are read now; a missing one leaves its record without.
    for (ZvDbTableRecord* r = Images().FirstRecord(); r; r = r->NextRecord())
        static_cast<ZvDbImage*>(r)->Load();
    if (!Linetypes().CurrentRecord())
        Linetypes().SetCurrent(Linetypes().FirstRecord());
    if (Images().FirstRecord())
        Images().SetCurrent(Images().FirstRecord());
    // Polylines that the file work left without vertices are deleted, and so are hatches that
    // cannot find their boundary entities again; a boundary flag no hatch claims is dropped.
    // Each pass after the read walks only the blocks whose read noted an entity it has to do with.
    YqCastMemo<const ZvUndoPolyline> asPolyline;
    for (ZvDbBlock* b = Blocks().FirstBlock(); b; b = b->NextBlock()) {
        ZvDbEntity* const first = dbBlockReadNeeds(*b, kDbReadCleanup) ? b->FirstEntity() : nullptr;
        for (ZvDbEntity* e = first; e; e = e->NextEntity()) {
            if (const auto* pline = asPolyline(static_cast<const ZvDbEntity*>(e)); pline && pline->HasNoVertices())
                e->SetDeleted(true);
            const DbEntityClass* cls = dbFindEntityClass(e->TypeCode());
            if (cls && cls->resolveReferences && !cls->resolveReferences(*e) && !e->IsImmortal())
                e->SetDeleted(true);
        }
        const bool boundaries = dbBlockReadNeeds(*b, kDbReadBoundary);
        for (ZvDbEntity* e = boundaries ? b->FirstEntity() : nullptr; e; e = e->NextEntity()) {
            if ((e->flags & kEntFlagHatchBoundary) == 0)
                continue;
            bool claimed = false;
            for (ZvDbEntity* h = b->FirstEntity(); h && !claimed; h = h->NextEntity()) {
                const DbEntityClass* cls = dbFindEntityClass(h->TypeCode());
                claimed = cls && cls->refersTo && !h->IsDeleted() && cls->refersTo(*h, *e);
            }
            if (!claimed)
                e->flags &= ~kEntFlagHatchBoundary;
        }
    }
    if (dbDrawingReadNeeds(*this, kDbReadBlockRefs))
        dbResolveBlockRefs(*this);
    // Without a class that has an after-load step (most drawings), the pass has nothing to do.
    const auto& classes = dbState().entityClasses;
    const bool anyAfterLoad = std::any_of(classes.begin(), classes.end(),
                                          [](const auto& entry) { return entry.second.afterLoad != nullptr; });
    for (ZvDbBlock* b = Blocks().FirstBlock(); b && anyAfterLoad; b = b->NextBlock()) {
        if (!dbBlockReadNeeds(*b, kDbReadAfterLoad))
            continue;
        for (ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
            if (const DbEntityClass* cls = dbFindEntityClass(e->TypeCode()); cls && cls->afterLoad && !e->IsDeleted())
                cls->afterLoad(*e);
        // The steps may change what the read noted.
        b->ForgetReadNotes();
    }
    ZvDbBlockTable& table = Blocks();
    for (ZvDbBlock* b = table.FirstBlock(); b; b = b->NextBlock()) {
        if (dbBlockReadNeeds(*b, kDbReadBlockPass))
            b->UpdateEntities();
        b->UpdateMarkers(nullptr);
        if (b->IsOrdinary() && !table.CurrentBlock() && !b->IsDeleted())
            table.SetCurrent(b);
    }
    UpdateAllAfterLoad();
    RemoveEmptyBlocks();
    RebuildUsedColors();
    RecomputeIdCounter(0);
    return true;
}

void ZvDbDrawing::ForgetReadNotes()
{
    for (ZvDbBlock* b = Blocks().FirstBlock(); b; b = b->NextBlock())
        b->ForgetReadNotes();
}

bool ZvDbDrawing::UpdateAllBlocks()
{
    for (ZvDbBlock* b = Blocks().FirstBlock(); b; b = b->NextBlock())
        b->Update();
    return true;
}

void ZvDbDrawing::RebindFonts()
{
    for (ZvDbTableRecord* r = TextStyles().FirstRecord(); r; r = r->NextRecord())
        static_cast<ZvDbTextStyle*>(r)->BindFont();
    if (const auto measure = dbState().measureTtfStyle)
        for (ZvDbTableRecord* r = TextStyles().FirstRecord(); r; r = r->NextRecord())
            measure(*static_cast<ZvDbTextStyle*>(r));
}
