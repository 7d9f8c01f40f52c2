// FILLET: two picked entities (line, open polyline, circle, arc) joined by a tangent arc of the
// radius asked each time; a pick box that touches exactly two entities takes both at once.
#pragma once

#include "engine/commands/cmd_edge_edit.h"
#include "engine/commands/cmd_slots.h"

class CCmd_FILLET final : public CCmdCutFrame {
public:
    using CCmdCutFrame::CCmdCutFrame;

    CMD_PICK_SLOTS;

    // The radius through the Input dialog at the cursor; false when cancelled or when the text is
    // not a finite number of at least 0 (the radius then unchanged).
    bool AskRadius();
    // Back to step 1 with nothing selected; a failed fillet says so with its radius.
    void AfterFillet(bool done);

    // Kept from one fillet and one run to the next.
    double radius = 0.0;

private:
    // Both marked entities of an intersection pick, in list order; false when the pick box does
    // not touch exactly two.
    bool PickIntersection(ZvDbBlock& edited, const CGePoint& point);
    bool TakeEntity(ZvDbBlock& edited, ZvDbEntity& entity, ApiHandle& slot);
    void Fillet();

    // By handle: an entity may be freed while the command waits for the next pick.
    ApiHandle first = 0;
    ApiHandle second = 0;
    CGePoint pick1;
    CGePoint pick2;
};

// Joins the maker of FILLET to the window's maker table.
void cmdRegisterFilletCommand();
