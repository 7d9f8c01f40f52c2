// The one-shots that work on the drawing a window shows: polyline clean-up, the marker switches
// and deletion, place-name lists of points, hidden entities, shapes, image resolution, a
// polyline's points from a file, and the joins of the whole block.
#include "engine/window/wnd_oneshot.h"

#include "engine/annotations/ann_imageref.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_marker.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_point.h"
#include "engine/entities/ent_shape.h"
#include "engine/geometry/ge_pointsfile.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The selection's first polyline that only has straight segments, or null.
ZvDbPolyline* FirstStraightPolyline(const ZvDbBlock& block)
{
    // Entries without an entity and polylines with curved segments are passed over rather than
    // ending the search, so a straight polyline later in the selection is still found.
    for (const ZvEntPtr* node = block.Selection().FirstNode(); node; node = node->NextNode()) {
        ZvDbEntity* entity = node->entity;
        if (entity && entity->TypeCode() == kEntTypePolyline) {
            auto* polyline = static_cast<ZvDbPolyline*>(entity);
            if (polyline->IsStraight())
                return polyline;
        }
    }
    // Null covers both an empty selection and one with no straight polyline; CoarsePolyline looks
    // at the selection count afterwards to tell the two apart.
    return nullptr;
}

// The kinds a shape is made of.
constexpr std::array<uint16_t, 6> kShapeKinds{kEntTypeLine, kEntTypePolyline, kEntTypeCircle,
                                              kEntTypeArc,  kEntTypeEllipse,  kEntTypeRect};

// An empty selection passes this test, because the loop finds nothing to reject. MakeShape
// therefore has to check the count itself. An entry without an entity fails it.
bool OnlyShapeKinds(const ZvDbSelection& selection)
{
    for (const ZvEntPtr* node = selection.FirstNode(); node; node = node->NextNode()) {
        if (!node->entity || std::find(kShapeKinds.begin(), kShapeKinds.end(), node->entity->TypeCode()) ==
                                 kShapeKinds.end())
            return false;
    }
    return true;
}

// The diagonal of the block's extents.
double ExtentsDiagonal(const ZvDbBlock& block)
{
    const CGeRect r = block.GetExtents();
    return std::hypot(r.right - r.left, r.top - r.bottom);
}

} // namespace

// Cleans each polyline of the selection and skips other kinds, deleted entities and empty entries.
// The result says that the clean-up ran, not that vertices went: it is true even when the message
// reports none.
bool ZvWindow::DeleteDuplicateVertices()
{
    if (!block)
        return false;
    ZvDbSelection& selection = block->Selection();
    if (selection.Count() == 0) {
        ShowMessage(kMbOk | kMbIconError, yqLangText(u"PROP_NOSEL"));
        Focus();
        return false;
    }
    int32_t removed = 0;
    int32_t polylines = 0;
    CUndoManager& undo = block->Drawing().UndoManager();
    // One group spans the whole walk, so the edits to several polylines are bracketed together.
    // The early returns all lie above it, which keeps every BeginGroup matched by its EndGroup.
    undo.BeginGroup();
    for (const ZvEntPtr* node = selection.FirstNode(); node; node = node->NextNode()) {
        ZvDbEntity* entity = node->entity;
        if (!entity || entity->IsDeleted() || entity->TypeCode() != kEntTypePolyline)
            continue;
        auto& polyline = static_cast<ZvDbPolyline&>(*entity);
        // The tolerance is a fixed part of this polyline's own diagonal, so it is worked out anew
        // for each one and a small polyline is not judged by the size of a large neighbour.
        removed += polyline.DeleteDuplicateVertices(polyline.ExtentsDiagonal() * kWndDupVertexPart);
        polyline.Update();
        // Counts the polylines looked at, including those that lost no vertex.
        ++polylines;
    }
    undo.EndGroup();
    selection.UpdateGrips(false);
    Redraw();
    ShowMessage(kMbOk | kMbIconInformation, wndDelVersMessage(yqLangText(kWndDelVersKey), removed, polylines));
    Focus();
    return true;
}

// Thins only the first straight polyline of the selection, however many are selected. The user is
// asked for the delta first, and cancelling leaves the polyline untouched and no undo group
// opened.
bool ZvWindow::CoarsePolyline()
{
    if (!block)
        return false;
    ZvDbPolyline* polyline = FirstStraightPolyline(*block);
    if (!polyline) {
        const bool none = block->Selection().Count() == 0;
        ShowMessage(kMbOk | kMbIconError, yqLangText(none ? u"PROP_NOSEL" : u"DELVERS_SIMPLE"));
        Focus();
        return false;
    }
    if (!InputCoarseDelta(view)) {
        Focus();
        return false;
    }
    const int32_t before = polyline->VertexCount();
    CUndoManager& undo = block->Drawing().UndoManager();
    undo.BeginGroup();
    // Reduce returns the number of vertices left, so 10 before and 7 after are reported as 3
    // removed. The message clamps the difference at 0.
    const int32_t after = polyline->Reduce();
    polyline->Update();
    undo.EndGroup();
    // The hook is optional; without one the property window is simply not refreshed.
    if (const auto refresh = wndHooks().refreshPropWindow)
        refresh(*this, true);
    block->Selection().UpdateGrips(false);
    Redraw();
    ShowMessage(kMbOk | kMbIconInformation,
                wndDelVersMessage(yqLangText(kWndDelVersKey), std::max(0, before - after), 1));
    Focus();
    return true;
}

bool ZvWindow::ToggleMarkersVisible()
{
    ZvDbDrawing* drawing = GetDrawing();
    if (!drawing)
        return false;
    drawing->markersShown = !drawing->markersShown;
    Redraw();
    return true;
}

bool ZvWindow::ToggleMarkersEdit()
{
    ZvDbDrawing* drawing = GetDrawing();
    if (!drawing)
        return false;
    // The edit switch goes through its setter, whereas ToggleMarkersVisible writes its field
    // directly. Keep the call, so that whatever the setter does beyond the flag is not bypassed.
    drawing->SetMarkersEdit(!drawing->markersEdit);
    Redraw();
    return true;
}

// Returns true only when the user confirmed. Without a block or a current marker it returns at
// once and asks nothing.
bool ZvWindow::DeleteCurrentMarker()
{
    if (!block || !curMarker)
        return false;
    const bool yes = ShowMessage(kMbYesNo | kMbIconQuestion, yqLangText(u"MARK_ASKDEL")) == kIdYes;
    if (yes) {
        ZvMarker* gone = curMarker;
        // The window lets go of the marker before it is deleted, so curMarker does not point at a
        // deleted marker while the deletion or the redraw runs.
        curMarker = nullptr;
        block->Markers().Delete(gone);
        block->Drawing().modified = true;
        Redraw();
    }
    Focus();
    return yes;
}

// Counts the selected points whose ClearNamedPairs reported success, so points for which it
// returns false are not in the result. It neither redraws nor opens an undo group.
int32_t ZvWindow::ClearPointBlockData()
{
    if (!block)
        return 0;
    int32_t cleared = 0;
    for (const ZvEntPtr* node = block->Selection().FirstNode(); node; node = node->NextNode()) {
        ZvDbEntity* entity = node->entity;
        if (entity && entity->TypeCode() == kEntTypePoint && static_cast<ZvDbPoint*>(entity)->ClearNamedPairs())
            ++cleared;
    }
    return cleared;
}

bool ZvWindow::UnhideAll()
{
    ZvDbDrawing* drawing = GetDrawing();
    if (!drawing)
        return false;
    bool shown = false;
    // Walks every block of the drawing, not just the one the window shows, so entities hidden in
    // other layouts or block definitions come back too.
    for (ZvDbBlock* b = drawing->Blocks().FirstBlock(); b; b = b->NextBlock()) {
        for (ZvDbEntity* entity = b->FirstEntity(); entity; entity = entity->NextEntity()) {
            if (!entity->IsHidden())
                continue;
            // The entity is made visible and updated before its extents are merged, and they go
            // into the block that owns it, b, which need not be the window's block.
            entity->SetHidden(false);
            entity->Update();
            b->UpdateExtents(entity);
            shown = true;
        }
    }
    if (shown) {
        UpdateFromBlock(nullptr);
        Redraw();
    }
    return shown;
}

bool ZvWindow::MakeShape()
{
    if (!block)
        return false;
    ZvDbSelection& selection = block->Selection();
    // The count test has to stay beside OnlyShapeKinds, which accepts an empty selection.
    if (selection.Count() == 0 || !OnlyShapeKinds(selection))
        return false;
    CUndoManager& undo = block->Drawing().UndoManager();
    undo.BeginGroup();
    ZvDbShape* shape = entAddShapeFromSelection(*block, true);
    if (shape)
        block->Drawing().OnEntityAdded(*shape, false);
    // The group is closed before the null test, so it ends whether or not a shape was made.
    undo.EndGroup();
    if (!shape)
        return false;
    block->UpdateExtents(shape);
    if (const auto refresh = wndHooks().refreshPropWindow)
        refresh(*this, true);
    Redraw();
    return true;
}

// Acts only when exactly one entity is selected and it is an image reference. True means the
// dialog was opened, not that the resolution changed. The focus returns to the window in either
// case.
bool ZvWindow::ImageResolution()
{
    bool done = false;
    if (block && block->Selection().Count() == 1 && block->Selection().FirstNode()) {
        ZvDbEntity* entity = block->Selection().FirstNode()->entity;
        if (entity && entity->TypeCode() == kEntTypeImageRef) {
            CUndoManager& undo = block->Drawing().UndoManager();
            undo.BeginGroup();
            const uint64_t imageId = entity->id;
            wndDialogs().Open(kWndImageResDialog, *this, static_cast<ZvDbImageRef&>(*entity), 0);
            // Found again by its identifier once the dialog is closed.
            if (ZvDbEntity* image = block ? block->FindEntityById(imageId) : nullptr)
                image->Update();
            undo.EndGroup();
            Cancel(true);
            done = true;
        }
    }
    Focus();
    return done;
}

// Replaces all vertices of the polyline with the points of a chosen file, then zooms to them. The
// file is read before the polyline is touched, so cancelling or a failed read leaves the old
// vertices in place.
bool ZvWindow::LoadPolylinePoints(ZvDbPolyline& polyline)
{
    WndState& state = wndState();
    std::u16string folder = state.imageFolder.empty() ? state.util.defaultFolder : state.imageFolder;
    std::u16string fileName;
    int32_t filterIndex = 1;
    if (!yqOpenFileDialog(folder, reinterpret_cast<YqWindowRef>(view), kWndPointsFileFilter, kWndPointsFileExt,
                          fileName, filterIndex)) {
        Focus();
        return false;
    }
    // Remembered as soon as the dialog is accepted, so the next one starts in this folder even if
    // the file turns out to be unreadable.
    state.imageFolder = folder;
    CGePointGrid read;
    // Two points are the least a polyline needs for a segment; a file with fewer counts as an
    // error.
    if (yqLoadPointsFile(fileName, read) < 2) {
        ShowMessage(kMbOk | kMbIconError, yqLangText(u"PLINE_ERRFILE"));
        Focus();
        return false;
    }
    // The old vertices must be copied before ClearVertices, because the undo record below is built
    // from them.
    const std::vector<ZvUndoVertex> before = polyline.GetUndoVertices();
    polyline.ClearVertices();
    polyline.AddPoints(read.points);
    polyline.Update();
    if (ZvDbDrawing* drawing = polyline.GetDrawing()) {
        CUndoManager& undo = drawing->UndoManager();
        undo.BeginGroup();
        // The record is added only while undo is recording; the drawing is marked as modified
        // either way.
        if (undo.IsRecording())
            undo.AddPlineReduce(polyline, before);
        undo.EndGroup();
        drawing->modified = true;
    }
    if (ZvDbBlock* owner = polyline.Block())
        owner->UpdateExtents(&polyline);
    read.CalcExtents();
    const CGeRect r = read.extents;
    // The zoom rectangle keeps the centre of the points and scales their span. With a factor f,
    // points from 0 to 100 give a centre of 50 and a half width of 50f, so the view runs from 50 -
    // 50f to 50 + 50f.
    const double halfWidth = (r.right - r.left) * kWndPointsZoomFactor / 2.0;
    const double halfHeight = (r.top - r.bottom) * kWndPointsZoomFactor / 2.0;
    const CGePoint centre{(r.left + r.right) / 2.0, (r.bottom + r.top) / 2.0};
    ZoomRect({centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight}, true);
    Redraw();
    Focus();
    return true;
}

// Without a block nothing is joined or deleted, but the message still appears and reports 0.
int32_t ZvWindow::DeleteOuterContours()
{
    int32_t deleted = 0;
    if (block) {
        // The join comes first, so the hook works on contours already connected. The tolerance
        // follows the size of the drawing: a diagonal of 8000 units gives 1 unit.
        block->JoinAll(ExtentsDiagonal(*block) / 8000.0);
        if (const auto remove = wndHooks().deleteOuterContours)
            deleted = remove(*block);
        Redraw();
    }
    ShowMessage(kMbOk | kMbIconInformation, wndDelOuterMessage(yqLangText(kWndDelOuterKey), deleted));
    Focus();
    return deleted;
}

bool ZvWindow::JoinAllEntities()
{
    if (!block)
        return false;
    const double diagonal = ExtentsDiagonal(*block);
    // Two passes, tight before loose: a diagonal of 1000 gives 0.0001 and then 0.1. Ends that
    // practically touch are thus offered for joining before the wider tolerance can pair them with
    // something farther away. The diagonal is measured once, for both.
    block->JoinAll(diagonal / 10000000.0);
    block->JoinAll(diagonal / 10000.0);
    // Clears the two working flags on every entity of the block once both passes are over; the
    // other flag bits stay as they are.
    for (ZvDbEntity* entity = block->FirstEntity(); entity; entity = entity->NextEntity())
        entity->flags &= ~(kEntFlagMarked | kEntFlagWork2);
    Redraw();
    return true;
}
