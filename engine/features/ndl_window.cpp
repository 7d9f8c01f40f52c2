// The needle machine's window commands, the overlap check and the needle-entity mode's state
// changes. The window calls them by command identifier and through its hooks.
#include "engine/features/ndl_window.h"

#include "engine/base/base_state.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqcfile.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/base/yqstr.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_factory_codes.h"
#include "engine/features/ndl_export.h"
#include "engine/features/ndl_nmd.h"
#include "engine/features/ndl_paint.h"
#include "engine/features/ndl_plan.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_cmdtable.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include "include/zorvik.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The folders the two file dialogs remember, engine-wide.
std::u16string& NmdFolder()
{
    static std::u16string folder;
    return folder;
}

// Kept apart from the plan files' folder, so the two dialogs do not move each other. It is empty
// until the save command first fills it with the default folder.
std::u16string& ContourFolder()
{
    static std::u16string folder;
    return folder;
}

bool Visible(const ZvDbEntity& e)
{
    return !e.IsDeleted() && e.IsVisible();
}

} // namespace

// Unpacks a 12-byte item: x in bytes 0 to 3, y in bytes 4 to 7 and the state at its own offset.
// The floats are copied with memcpy because a byte array need not be aligned for them. On failure
// out is not touched.
bool ndlReadNeedleRecord(const ZvDbEntity& entity, int32_t bar, int32_t needle, NdlNeedleRecord& out)
{
    std::array<uint8_t, 12> item{};
    if (!entity.GetNeedleItem(bar, needle, item))
        return false;
    std::memcpy(&out.x, item.data(), sizeof out.x);
    std::memcpy(&out.y, item.data() + 4, sizeof out.y);
    out.state = item[kNeedleStateOffset];
    return true;
}

std::vector<std::pair<std::vector<CGePoint>, bool>> ndlDisplayParts(const ZvDbEntity& entity, const CGeXform* xform)
{
    std::vector<std::pair<std::vector<CGePoint>, bool>> parts;
    CYqList items;
    entity.Regen(items, xform, {.target = nullptr, .step = -1.0});
    for (const CYqObject* item = items.First(); item; item = item->Next()) {
        const auto* pline = dynamic_cast<const CItemPline*>(item);
        if (!pline || !pline->FirstVertex())
            continue;
        // The points are copied out because the generated items belong to this call's local list.
        std::vector<CGePoint> points;
        for (const CGeVertex* v = pline->FirstVertex(); v; v = v->NextVertex())
            points.push_back(v->point);
        parts.emplace_back(std::move(points), pline->IsClosed());
    }
    return parts;
}

// Works on the entity's untransformed polylines and skips those without a vertex. Toggling does
// not need this point, but picking, dragging and moving measure needle offsets from it.
bool ndlFirstPathPoint(const ZvDbEntity& entity, CGePoint& out)
{
    CYqList items;
    entity.RegenPlines(items);
    for (const CYqObject* item = items.First(); item; item = item->Next())
        if (const auto* pline = dynamic_cast<const CItemPline*>(item); pline && pline->FirstVertex()) {
            out = pline->FirstVertex()->point;
            return true;
        }
    return false;
}

namespace {

// Keeps the order of the selection. Callers take the front entry as the reference: its state
// decides a toggle and its first point is the origin for a pick or a drag.
std::vector<ZvDbEntity*> SelectedWithNeedles(ZvDbBlock& block)
{
    std::vector<ZvDbEntity*> out;
    for (const ZvEntPtr* node = block.Selection().FirstNode(); node; node = node->NextNode())
        if (node->entity && node->entity->HasNeedleData())
            out.push_back(node->entity);
    return out;
}

} // namespace

std::vector<NdlOverlap> ndlPlacedOverlaps(const ZvDbEntity& entity, const ZvDbEntity& carrier, const CGeXform* xform)
{
    std::vector<NdlOverlap> found;
    const ZvDbDrawing* drawing = carrier.GetDrawing();
    const ZvNeedlePlan* plan = drawing ? ndlFindPlan(*drawing) : nullptr;
    if (!plan || !plan->HasPlan() || !plan->twoNeedle || !carrier.HasNeedleData())
        return found;
    NdlNeedleRecord first;
    NdlNeedleRecord second;
    // Just the first two needles of bar 0 are compared, and a second needle in state 0 sews no
    // path that could come too close.
    if (!ndlReadNeedleRecord(carrier, 0, 0, first) || !ndlReadNeedleRecord(carrier, 0, 1, second) || second.state == 0)
        return found;
    CYqList items;
    entity.Regen(items, xform, {.target = nullptr, .step = -1.0});
    CGePoint start;
    bool haveStart = false;
    // State 2 mirrors about a vertical line halfway along the needle's offset from the master.
    // With the start at x 10, an offset of 40 and a master position of 0, the line is at 30: the
    // start goes to 50 and a point at 15 goes to 45. Other states only shift the point.
    const auto moved = [&](const CGePoint& p, const NdlNeedleRecord& r) {
        if (r.state == 2) {
            const double m = start.x + (r.x - plan->MasterPosition()) / 2.0;
            return CGePoint{2.0 * m - p.x, p.y + r.y};
        }
        return CGePoint{p.x + r.x, p.y + r.y};
    };
    for (const CYqObject* item = items.First(); item; item = item->Next()) {
        const auto* pline = dynamic_cast<const CItemPline*>(item);
        if (!pline || !pline->FirstVertex())
            continue;
        // The first vertex of the first usable polyline is the mirror origin for all polylines of
        // the entity, so its parts keep their places relative to each other.
        if (!haveStart) {
            start = pline->FirstVertex()->point;
            haveStart = true;
        }
        for (const CGeVertex* v = pline->FirstVertex(); v; v = v->NextVertex()) {
            const CGePoint a = moved(v->point, first);
            const CGePoint b = moved(v->point, second);
            // The difference is signed, so a second needle that lands left of the first counts
            // too. With a minimal distance of 20, offsets 0 and 50, the second needle mirrored, a
            // start at 10 and a master position of 0, the vertex at 45 gives 45 and 25: the
            // difference of -20 is reported. If neither needle is mirrored the difference is the
            // same at each vertex.
            if (b.x - a.x < plan->minDist)
                found.push_back({{a.x, b.y}, b});
        }
    }
    return found;
}

std::vector<NdlOverlap> ndlEntityOverlaps(const ZvDbEntity& entity)
{
    const ZvDbBlockRef* ref = dbAsBlockRef(&entity);
    if (!ref)
        return ndlPlacedOverlaps(entity, entity, nullptr);
    // Contents placed the way the window paints them, all with the reference's needle records.
    // Overlaps found before a walk gives up are kept: each is a real one.
    std::vector<NdlOverlap> found;
    // The needle data tested and used is the reference's own; whatever the contents carry
    // themselves is not consulted.
    if (entity.HasNeedleData())
        ref->ForEachShownEntity(nullptr, [&](const ZvDbEntity& e, const CGeXform& link) {
            std::vector<NdlOverlap> placed = ndlPlacedOverlaps(e, entity, &link);
            found.insert(found.end(), placed.begin(), placed.end());
        });
    return found;
}

bool ndlCheckOverlap(ZvDbDrawing& drawing)
{
    // One budget of cells for the references of the whole check, as for one paint.
    const DbRegenBudget budget;
    bool any = false;
    // Both loops stop at the first overlap, since only a yes or no is stored. The flag below is
    // written in either case, so a check that finds nothing also clears an earlier result.
    for (const ZvDbBlock* block = drawing.Blocks().FirstBlock(); block && !any; block = block->NextBlock())
        for (const ZvDbEntity* e = block->FirstEntity(); e && !any; e = e->NextEntity())
            any = Visible(*e) && !ndlEntityOverlaps(*e).empty();
    drawing.needleOverlap = any ? 1 : 0;
    return any;
}

bool ndlCmdLoad(ZvWindow& window)
{
    ZvDbDrawing* drawing = window.GetDrawing();
    if (!drawing)
        return false;
    ZvNeedlePlan& plan = ndlPlanOf(*drawing);
    // With a plan present the command only switches the needle mode on or off and opens no dialog.
    // Another file can be loaded this way only once the drawing has no plan.
    if (plan.HasPlan()) {
        window.needle.mode = !window.needle.mode;
        window.Redraw();
        return true;
    }
    std::u16string& folder = NmdFolder();
    if (folder.empty())
        folder = wndState().util.defaultFolder;
    std::u16string fileName;
    int32_t filterIndex = 1;
    if (!wndModal(&window, [&] {
            return yqOpenFileDialog(folder, reinterpret_cast<YqWindowRef>(window.view), kNdlFileFilter, u"nmd", fileName,
                                    filterIndex);
        })) {
        window.Focus();
        return false;
    }
    NdlReadNotes notes;
    const bool loaded = ndlLoadFile(fileName, plan, &notes);
    std::u16string text(yqLangText(loaded ? u"NDL_LOADED" : u"NDL_NOTLOADED"));
    // Ignored lines are reported whether or not the load succeeded, so the user also sees them
    // next to the failure text.
    if (notes.ignoredLines > 0)
        text += u"\n" + yqFormatPrintf(yqLangText(u"NDL_IGNORED"), {notes.ignoredLines});
    window.ShowMessage(kMbOk | (loaded ? kMbIconInformation : kMbIconError), text);
    window.Focus();
    window.Redraw();
    return loaded;
}

// Returns false only when there is nothing to remove. Answering no changes nothing in the plan but
// still returns true.
bool ndlCmdRemove(ZvWindow& window)
{
    ZvDbDrawing* drawing = window.GetDrawing();
    if (!drawing || !dbHasNeedlePlan(*drawing))
        return false;
    if (window.ShowMessage(kMbYesNo | kMbIconQuestion, yqLangText(u"NDL_ASKOFF")) == kIdYes) {
        drawing->ClearNeedleData();
        drawing->needleOverlap = 0;
        // The mode and a running drag end together with the data, because the preview outlines
        // were built from needle records that are being cleared.
        window.needle.mode = false;
        window.needle.dragging = false;
        window.needle.outlines.Clear();
    }
    window.Focus();
    window.Redraw();
    return true;
}

bool ndlCmdSetAllNeedles(ZvWindow& window, uint8_t state)
{
    ZvDbBlock* block = window.Block();
    ZvDbDrawing* drawing = window.GetDrawing();
    if (!block || !drawing)
        return false;
    const ZvNeedlePlan* plan = ndlFindPlan(*drawing);
    // Without a plan, bar 0 and needle 0 are passed as the master.
    const int32_t masterBar = plan ? static_cast<int32_t>(plan->masterBar) : 0;
    const int32_t masterNeedle = plan ? static_cast<int32_t>(plan->masterNeedle) : 0;
    for (ZvDbEntity* e : SelectedWithNeedles(*block))
        e->SetAllNeedleStates(state, masterBar, masterNeedle);
    ndlCheckOverlap(*drawing);
    window.Redraw();
    return true;
}

// An overlap refuses every variant, including the one that fills only the list. All paths that
// show the dialog or a message give the focus back to the window; parameter 1 returns straight
// after the export.
bool ndlCmdSaveContours(ZvWindow& window, int32_t param)
{
    ZvDbBlock* block = window.Block();
    ZvDbDrawing* drawing = window.GetDrawing();
    if (!block || !drawing)
        return false;
    if (ndlCheckOverlap(*drawing)) {
        window.ShowMessage(kMbOk | kMbIconError, yqLangText(u"NDL_ERR_DIST"));
        window.Focus();
        return false;
    }
    if (param == 1)
        return ndlExportContours(u"", *block);
    // The export has to run before the count is read, because it fills the list. A failed or empty
    // export ends here, before the user is asked for a file name.
    if (param == 2 && (!ndlExportContours(u"", *block) || baseState().outLines.Count() == 0))
        return false;
    std::u16string& folder = ContourFolder();
    if (folder.empty())
        folder = wndState().util.defaultFolder;
    std::u16string fileName;
    int32_t filterIndex = 1;
    if (!wndModal(&window, [&] {
            return yqSaveFileDialog(kNdlContourFilter, folder, reinterpret_cast<YqWindowRef>(window.view), u"txt",
                                    fileName, &filterIndex);
        })) {
        window.Focus();
        return false;
    }
    bool saved = false;
    if (param == 2) {
        YqCFile file = yqOpenCFile(fileName, true);
        // release gives up the ownership of the open file to yqOutLinesWrite. If the file did not
        // open, the test before it skips the write and saved stays false.
        saved = file && yqOutLinesWrite(file.release());
    } else {
        saved = ndlExportContours(fileName, *block);
    }
    if (saved)
        window.ShowMessage(kMbOk | kMbIconInformation, yqFormatPrintf(yqLangText(u"VARGO_SAVED"), {fileName}));
    else
        window.ShowMessage(kMbOk | kMbIconError, yqLangText(u"VARGO_ERR"));
    window.Focus();
    return saved;
}

// Compares bounding boxes, not the outlines themselves. All verdicts are reached before the first
// deletion, so of several tightly nested contours one call removes the outermost and the next one
// in stays, though it now encloses others.
int32_t ndlDeleteOuterContours(ZvDbBlock& block)
{
    struct Contour {
        ZvDbEntity* entity;
        CGeRect box;
        double area;
    };
    std::vector<Contour> contours;
    for (ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
        if (e->TypeCode() == kEntTypePolyline && e->IsClosed() && Visible(*e)) {
            const CGeRect& r = e->Extents();
            contours.push_back({e, r, (r.right - r.left) * (r.top - r.bottom)});
        }
    // Touching edges count as inside. Two contours with the same box therefore enclose each other,
    // and neither is deleted.
    const auto within = [](const CGeRect& inner, const CGeRect& outer) {
        return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
               inner.top <= outer.top;
    };
    std::vector<ZvDbEntity*> outer;
    for (const Contour& c : contours) {
        int32_t enclosers = 0;
        int32_t enclosed = 0;
        for (const Contour& o : contours) {
            if (&o == &c)
                continue;
            // Both tests use one ratio, seen from either side: the larger area must be less than
            // three times the smaller. A box of 100 by 100 around one of 80 by 80 has 10000
            // against 6400 and is tight, so the outer one goes. Around 50 by 50 it is 10000
            // against 2500, and both stay.
            if (within(c.box, o.box) && o.area < 3.0 * c.area)
                ++enclosers;
            if (within(o.box, c.box) && o.area > c.area / 3.0)
                ++enclosed;
        }
        if (enclosers == 0 && enclosed > 0)
            outer.push_back(c.entity);
    }
    for (ZvDbEntity* e : outer)
        e->flags |= kEntFlagDeleted;
    // The purge comes after the last use of the collected entity pointers; the count below needs
    // only the size of the list.
    if (!outer.empty())
        block.Purge();
    return static_cast<int32_t>(outer.size());
}

uint8_t ndlNextState(uint8_t state, bool mirror, bool master)
{
    if (state == 0)
        return 1;
    if (state == 1 && mirror && !master)
        return 2;
    return 0;
}

bool ndlToggleNeedle(ZvDbBlock& block, int32_t bar, int32_t needle)
{
    const ZvNeedlePlan* plan = ndlFindPlan(block.Drawing());
    const ZvNeedle* slot = plan ? plan->Needle(bar, needle) : nullptr;
    const std::vector<ZvDbEntity*> selected = SelectedWithNeedles(block);
    if (!slot || selected.empty())
        return false;
    uint8_t state = 0;
    selected.front()->GetNeedleState(bar, needle, state);
    // One new state is worked out from the first entity and given to all, so a mixed selection
    // becomes uniform. If the first is at 1 and another at 0, a needle that cannot be mirrored
    // ends at 0 in both.
    const uint8_t next = ndlNextState(state, slot->mirror, plan->IsMaster(bar, needle));
    for (ZvDbEntity* e : selected)
        e->SetNeedleState(bar, needle, next);
    ndlCheckOverlap(block.Drawing());
    return true;
}

bool ndlMoveNeedle(ZvDbBlock& block, int32_t bar, int32_t needle, double x)
{
    const ZvNeedlePlan* plan = ndlFindPlan(block.Drawing());
    const std::vector<ZvDbEntity*> selected = SelectedWithNeedles(block);
    CGePoint p;
    if (!plan || !plan->Needle(bar, needle) || selected.empty() || !ndlFirstPathPoint(*selected.front(), p))
        return false;
    for (ZvDbEntity* e : selected) {
        // The whole item is read first and only its first four bytes are replaced, so the y offset
        // survives the move.
        std::array<uint8_t, 12> item{};
        if (!e->GetNeedleItem(bar, needle, item))
            continue;
        double offset = x - p.x;
        NdlNeedleRecord before;
        // The limit is applied per entity, from that entity's own record of the needle before.
        // With a first point at 10 and a drop at 35 the offset is 25; if the needle before is at
        // 24.5, 25.5 is stored. Needle 0 has no such limit.
        if (needle > 0 && ndlReadNeedleRecord(*e, bar, needle - 1, before))
            offset = std::max(offset, static_cast<double>(before.x) + kNdlDragMinGap);
        const float stored = static_cast<float>(offset);
        std::memcpy(item.data(), &stored, sizeof stored);
        // The state is read back as stored, not as the plan's off mark shows it.
        std::array<uint8_t, 12> raw{};
        std::memcpy(raw.data(), e->XData()->Data() + static_cast<size_t>(bar) * kNeedleBarBytes +
                                     static_cast<size_t>(needle) * kNeedleItemBytes,
                    raw.size());
        item[kNeedleStateOffset] = raw[kNeedleStateOffset];
        e->SetNeedleItem(bar, needle, item);
    }
    ndlCheckOverlap(block.Drawing());
    return true;
}

// A box from 100 to 110 is 10 wide, so the line searched runs from 0 to 210. If nothing crosses
// it, the needle goes to 105. The result's y is barY in both cases.
CGePoint ndlSnapDragPoint(const ZvDbBlock& block, const CGeRect& box, double barY)
{
    const double width = box.right - box.left;
    const double reach = kNdlDragSnapReach * width;
    const CGeLine along{{box.left - reach, barY}, {box.right + reach, barY}};
    CGePoint crossing;
    if (block.SnapNearestAlong(box, along, crossing, kRegenStepNone))
        return {crossing.x, barY};
    return {(box.left + box.right) / 2.0, barY};
}

bool ndlPickNeedle(ZvWindow& window, const CGeRect& box, CGePoint& snapped)
{
    ZvDbBlock* block = window.Block();
    ZvDbDrawing* drawing = window.GetDrawing();
    if (!block || !drawing)
        return false;
    ZvNeedlePlan& plan = ndlPlanOf(*drawing);
    const std::vector<ZvDbEntity*> selected = SelectedWithNeedles(*block);
    CGePoint p;
    // While dragging, the current needle is left as it is and only the snap point is worked out,
    // so passing over another needle does not switch the drag to it.
    if (window.needle.dragging) {
        // The dragged needle stays on its bar's line.
        NdlNeedleRecord r;
        if (plan.currentSet && !selected.empty() && ndlFirstPathPoint(*selected.front(), p) &&
            ndlReadNeedleRecord(*selected.front(), plan.currentBar, plan.currentNeedle, r)) {
            snapped = ndlSnapDragPoint(*block, box, p.y + r.y);
            return true;
        }
        return false;
    }
    // Reset before the first early return, so a pick that finds nothing leaves no current needle
    // and the next press does nothing.
    plan.currentSet = false;
    plan.currentBar = -1;
    plan.currentNeedle = -1;
    if (selected.empty() || !ndlFirstPathPoint(*selected.front(), p))
        return false;
    bool found = false;
    for (uint32_t b = 0; b < plan.barCount; ++b)
        for (uint32_t n = 0; n < plan.bars[b].count; ++n) {
            // Needles the plan marks as off cannot be picked, and so cannot be toggled or dragged
            // with the mouse either.
            if (plan.bars[b].needles[n].off)
                continue;
            for (const ZvDbEntity* e : selected) {
                NdlNeedleRecord r;
                if (!ndlReadNeedleRecord(*e, static_cast<int32_t>(b), static_cast<int32_t>(n), r))
                    continue;
                // The offsets of every selected entity are added to the first entity's point, the
                // same origin that ndlMoveNeedle uses on release.
                const CGePoint at{p.x + r.x, p.y + r.y};
                if (at.x > box.left && at.x < box.right && at.y > box.bottom && at.y < box.top) {
                    snapped = at;
                    plan.currentSet = true;
                    plan.currentBar = static_cast<int32_t>(b);
                    plan.currentNeedle = static_cast<int32_t>(n);
                    found = true;
                }
            }
        }
    return found;
}

bool ndlBuildDragPreview(ZvWindow& window)
{
    WndNeedleDrag& drag = window.needle;
    // Cleared before any test, so a refused drag shows no outlines from an earlier one.
    drag.outlines.Clear();
    ZvDbBlock* block = window.Block();
    ZvDbDrawing* drawing = window.GetDrawing();
    const ZvNeedlePlan* plan = drawing ? ndlFindPlan(*drawing) : nullptr;
    if (!block || !plan || !plan->currentSet || plan->IsMaster(plan->currentBar, plan->currentNeedle))
        return false;
    const std::vector<ZvDbEntity*> selected = SelectedWithNeedles(*block);
    CGePoint p;
    NdlNeedleRecord own;
    if (selected.empty() || !ndlFirstPathPoint(*selected.front(), p) ||
        !ndlReadNeedleRecord(*selected.front(), plan->currentBar, plan->currentNeedle, own))
        return false;
    drag.reference = {p.x + own.x, p.y + own.y};
    for (const ZvDbEntity* e : selected) {
        NdlNeedleRecord r;
        if (!ndlReadNeedleRecord(*e, plan->currentBar, plan->currentNeedle, r) || r.state == 0)
            continue;
        for (auto& [points, closed] : ndlDisplayParts(*e, nullptr)) {
            for (CGePoint& point : points)
                point = {point.x + r.x, point.y + r.y};
            auto outline = std::make_unique<CItemPline>();
            outline->InitPoints(points, closed, 0);
            (void)drag.outlines.Append(std::move(outline));
        }
    }
    // True even if the needle is off in every selected entity and no outline was made: the drag
    // then runs with its reference point alone.
    return true;
}

bool ndlPressNeedle(ZvWindow& window, bool shift)
{
    ZvDbBlock* block = window.Block();
    ZvDbDrawing* drawing = window.GetDrawing();
    const ZvNeedlePlan* plan = drawing ? ndlFindPlan(*drawing) : nullptr;
    if (!block || !plan || !plan->currentSet)
        return false;
    // A Shift press on the master starts nothing but still counts as handled. For other needles
    // the dragging flag takes the result of the preview, so a preview that fails starts no drag.
    if (shift) {
        // The master needle is where the others are measured from: it is not dragged.
        if (!plan->IsMaster(plan->currentBar, plan->currentNeedle))
            window.needle.dragging = ndlBuildDragPreview(window);
    } else {
        ndlToggleNeedle(*block, plan->currentBar, plan->currentNeedle);
    }
    window.Redraw();
    return true;
}

bool ndlReleaseNeedle(ZvWindow& window, const CGePoint& point)
{
    ZvDbBlock* block = window.Block();
    ZvDbDrawing* drawing = window.GetDrawing();
    const ZvNeedlePlan* plan = drawing ? ndlFindPlan(*drawing) : nullptr;
    if (!window.needle.dragging)
        return false;
    // The drag ends before the move is tried, so it does not stay active when the block, the plan
    // or the current needle is gone. Only the x of the release point is used.
    window.needle.dragging = false;
    window.needle.outlines.Clear();
    if (block && plan && plan->currentSet)
        ndlMoveNeedle(*block, plan->currentBar, plan->currentNeedle, point.x);
    window.Redraw();
    return true;
}

void ndlInstallWindowHooks()
{
    wndHooks().needlePick = ndlPickNeedle;
    wndHooks().needlePress = ndlPressNeedle;
    wndHooks().needleRelease = ndlReleaseNeedle;
    wndSetCmdHandler(CAD_CMD_NDL, [](ZvWindow& w, int32_t) { return ndlCmdLoad(w); });
    wndSetCmdHandler(CAD_CMD_NDLOFF, [](ZvWindow& w, int32_t) { return ndlCmdRemove(w); });
    wndSetCmdHandler(CAD_CMD_SAVECONT, [](ZvWindow& w, int32_t param) { return ndlCmdSaveContours(w, param); });
    // These three commands share one function and differ in the state they set: 0 for off, 1 for
    // on and 2 for mirrored.
    wndSetCmdHandler(kWndCmdNeedlesOff, [](ZvWindow& w, int32_t) { return ndlCmdSetAllNeedles(w, 0); });
    wndSetCmdHandler(kWndCmdNeedlesOn, [](ZvWindow& w, int32_t) { return ndlCmdSetAllNeedles(w, 1); });
    wndSetCmdHandler(kWndCmdNeedleMirror, [](ZvWindow& w, int32_t) { return ndlCmdSetAllNeedles(w, 2); });
    wndHooks().deleteOuterContours = ndlDeleteOuterContours;
    ndlInstallPainters();
}
