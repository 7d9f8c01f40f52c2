// ZvActVport: a paper viewport entered from model space, kept in the model-space block's list
// while it is active: its model-space image as seven handle points, the handle the user took,
// and the view edits that dragging a handle makes.
#pragma once

#include "engine/base/yqobject.h"
#include "engine/database/db_notice.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <span>

class ZvDbBlock;
class ZvDbEntity;
class ZvDbViewport;

// Handles: the view centre, the rotation handle, the four corners of the model area, and the
// point an eighth of the model height above the centre.
inline constexpr size_t kActVportHandles = 7;
using ZvActVportHandles = std::array<CGePoint, kActVportHandles>;

class ZvActVport : public CYqObject {
public:
    // Listed in the model space's records while it lives.
    ZvActVport(ZvDbViewport& shown, ZvDbBlock& model);
    ~ZvActVport() override;
    ZvActVport(const ZvActVport&) = delete;
    ZvActVport& operator=(const ZvActVport&) = delete;

    ZvActVport* NextView() const { return static_cast<ZvActVport*>(Next()); }
    ZvDbViewport& Viewport() const { return viewport; }
    const ZvActVportHandles& Handles() const { return handles; }
    const CGeRect& GetExtents() const { return extents; }

    // Recomputes the handles and extents from the viewport.
    void Refresh();
    void UpdateExtents();
    // Strictly inside the polygon of the corner handles.
    bool ContainsPoint(const CGePoint& p) const;
    // With a preview the moved handles go there and nothing changes; without one the record and
    // the viewport change (reported, one undo step each).
    void MoveView(const CGePoint& p, std::span<CGePoint, kActVportHandles> preview);
    void RotateView(const CGePoint& p, std::span<CGePoint, kActVportHandles> preview);
    void ScaleView(const CGePoint& p, std::span<CGePoint, kActVportHandles> preview);
    void MoveView(const CGePoint& p);
    void RotateView(const CGePoint& p);
    void ScaleView(const CGePoint& p);
    // The drag of the taken handle; false when none of 0 to 5 is taken.
    bool DragGrip(const CGePoint& p);

    // The handle the user took, -1 for none.
    int32_t grip = -1;

private:
    void Apply(const ZvActVportHandles& moved, const CGePoint& centre, const double* scale, const double* angle);

    friend void annActiveViewportFreed(const ZvDbEntity& viewport);

    ZvDbViewport& viewport;
    // Set when the viewport is being freed: the record then leaves it alone.
    bool viewportGone = false;
    ZvActVportHandles handles{};
    CGeRect extents{};
};

// Refreshes the record of the viewport in its drawing's model space (the given record when
// there is one); nothing when the viewport is not active.
void annUpdateActiveViews(ZvDbViewport& viewport, ZvActVport* record);
// On: a record for a viewport that has none, appended and refreshed. Off: the viewport's record
// goes, or with no viewport every record.
void annSetViewportActive(bool on, ZvDbBlock& model, ZvDbViewport* viewport);
// The first live viewport of the block whose paper rectangle holds the point strictly inside.
ZvDbViewport* annFindViewportAt(const ZvDbBlock& block, const CGePoint& p);
ZvActVport* annFindActiveViewportAt(const ZvDbBlock& model, const CGePoint& p);
ZvActVport* annFindActiveView(const ZvDbBlock& model, const ZvDbViewport& viewport);
// The handle (0 to 5) within the tolerance on both axes: the point snaps to it and, when take is
// set and no record has a handle taken, it becomes taken. False when none is near.
bool annPickActiveViewportGrip(ZvDbBlock& model, CGePoint& p, bool take, double tolerance);
ZvActVport* annGetGrippedActiveViewport(const ZvDbBlock& model);

// The freeing hook's part: the record of a viewport being freed goes, without touching it.
void annActiveViewportFreed(const ZvDbEntity& viewport);

// Told before a record is freed, so that a window holding it lets go; the window subscribes once
// at engine start.
DbNotice<const ZvActVport&>& annActiveViewFreed();
