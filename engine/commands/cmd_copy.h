// COPY: transformed copies of the selection, one per click, by move, rotation, scale or mirror,
// and the rectangular and circular arrays through their dialogs (values picked on screen reopen
// the dialog); the originals stay. The mode survives to the next run, the array modes excepted.
#pragma once

#include "engine/commands/cmd_transform.h"
#include "engine/database/db_block_edit.h"

// The modes (the parameter of Start and the order of the menu's items).
inline constexpr int32_t kCopyMove = 1;
inline constexpr int32_t kCopyRotate = 2;
inline constexpr int32_t kCopyScale = 3;
inline constexpr int32_t kCopyMirror = 4;
inline constexpr int32_t kCopyArrayRect = 5;
inline constexpr int32_t kCopyArrayPolar = 6;
// The option menu's items: mode n is item n, Exit is item 11 (a script answers by these numbers).
inline constexpr int32_t kCopyMenuFirstMode = 1;
inline constexpr int32_t kCopyMenuExit = 11;
// Start's parameter after a value was picked for an array dialog: the dialog opens again.
inline constexpr int32_t kCopyReopen = 1001;

// Completes the value a circular array's method leaves open, as the array is made: method 0 the
// angle between items, method 1 the angle to fill, method 2 the number of items (only when it is
// within the array bound, so that no count past an integer is converted).
void cmdCompletePolar(ZvArrayParams& params);
// The sweep from the object point's direction to the point's direction about the centre, in the
// array's direction, in (0, 2 pi]: a point in the object point's direction gives a full turn.
double cmdPolarSweep(const ZvArrayParams& params, const CGePoint& point);

class CCmd_COPY final : public CCmdTransform {
public:
    using CCmdTransform::CCmdTransform;
    CMD_OWN_SLOTS;
    void Finish() override;

    int32_t mode = kCopyMove;
    // The base point, the centre of rotation or the first mirror point.
    CGePoint base;
    // The first rotation point or the scale reference point.
    CGePoint second;
    double referenceDistance = 0.0;
    // The arrays' record, kept between runs; its object point is the selection's centre at start.
    ZvArrayParams array;
    // The selection's extents at start.
    CGeRect frame;

private:
    void CopyMoved(const CGePoint& point);
    void CopyRotated(double angle);
    bool CopyScaled(double factor);
    // Opens the mode's array dialog and acts on its answer; true when a value is to be picked.
    bool RunArrayDialog();
    // Ends the run that an array dialog closed.
    bool EndArrayRun();
    void PickArrayValue(const CGePoint& point);
    // The array record as a pick at the point in the current step leaves it; false when the
    // point gives no value (the array angle's own object point).
    bool PickedArray(const CGePoint& point, ZvArrayParams& out) const;
    // The pick steps' preview: the selection's frame at every item of the array that a pick at
    // the point would make, dotted; the circular one adds a line from the centre and a cross at
    // each copy's place.
    void DrawArrayFrames(WndCanvas& canvas, const CGePoint& point, YqColour colour);
};

void cmdRegisterCopy();
