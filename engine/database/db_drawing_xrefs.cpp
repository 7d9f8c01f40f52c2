// ZvDbDrawing: the drawing-wide passes over external references: updating those of an external
// drawing, removing them (those of a record in one undo step), and taking them all off their
// records when the drawing is cleared.
#include "engine/base/yqcastmemo.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_read_notes.h"
#include "engine/database/db_undo.h"
#include "engine/database/db_xref.h"
#include "engine/database/db_xref_list.h"

#include <vector>

namespace {
// Every external reference of the drawing, deleted ones too, in block and list order.
template <typename Fn> void ForEachXref(ZvDbDrawing& drw, Fn&& fn)
{
    YqCastMemo<ZvDbXref> asXref;
    for (ZvDbBlock* b = drw.Blocks().FirstBlock(); b; b = b->NextBlock())
        for (ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
            if (auto* x = asXref(e))
                fn(*b, *x);
}

// Takes off their records the external references that deleted says it marked, then updates each
// block that lost one; the number marked.
template <typename Fn> int32_t DeleteXrefsWhere(ZvDbDrawing& drw, Fn&& deleted)
{
    int32_t removed = 0;
    std::vector<ZvDbBlock*> touched;
    ForEachXref(drw, [&](ZvDbBlock& b, ZvDbXref& x) {
        if (!deleted(x))
            return;
        x.Detach();
        ++removed;
        if (touched.empty() || touched.back() != &b)
            touched.push_back(&b);
    });
    for (ZvDbBlock* b : touched)
        b->Update();
    return removed;
}
} // namespace

void dbXrefResolveRelative(ZvDbDrawing& drw)
{
    // Right after a read, only a block whose read met an external reference can hold one.
    if (!dbDrawingReadNeeds(drw, kDbReadXrefs))
        return;
    ForEachXref(drw, [&drw](ZvDbBlock&, ZvDbXref& x) {
        const std::u16string full = dbXrefResolvePath(x.FileName(), drw.FileName());
        if (full == x.FileName())
            return;
        ZvXrefDrw* relative = x.Record();
        x.Bind(full);
        // The record of the relative name goes when nothing else uses it.
        if (relative && relative != x.Record())
            dbXrefRemove(relative);
    });
}

void ZvDbDrawing::UpdateXrefs(const ZvDbDrawing* xrefDrawing)
{
    ForEachXref(*this, [xrefDrawing](ZvDbBlock&, ZvDbXref& x) {
        if (!xrefDrawing || x.ExternalDrawing() == xrefDrawing)
            x.Update();
    });
}

int32_t ZvDbDrawing::RemoveXrefsOf(const ZvDbDrawing* xrefDrawing)
{
    if (!xrefDrawing)
        return 0;
    return DeleteXrefsWhere(*this, [xrefDrawing](ZvDbXref& x) {
        if (x.ExternalDrawing() != xrefDrawing)
            return false;
        x.SetDeleted(true);
        return true;
    });
}

int32_t dbXrefDeleteEntities(ZvDbDrawing& drw, const ZvXrefDrw* record)
{
    if (!record)
        return 0;
    const DbUndoGroup step(drw.UndoManager());
    const int32_t deleted =
        DeleteXrefsWhere(drw, [record](ZvDbXref& x) { return x.Record() == record && x.SetDeleted(true); });
    // References erased before let go of the record as well, so that only immortal ones and other
    // drawings keep it listed; an erasure undone later binds them again by their file name.
    ForEachXref(drw, [record](ZvDbBlock&, ZvDbXref& x) {
        if (x.Record() == record && x.IsDeleted())
            x.Detach();
    });
    return deleted;
}

void ZvDbDrawing::DetachXrefs()
{
    bool any = false;
    ForEachXref(*this, [&any](ZvDbBlock&, ZvDbXref& x) {
        any = any || x.Record() != nullptr;
        x.Detach();
    });
    // A drawing without references drops nothing: a drawing cleared to be read as an external
    // drawing must not remove records of the list while they are walked.
    if (any)
        dbXrefUnloadUnused();
}
