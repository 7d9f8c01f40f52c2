// The drawing's notifiers of entity changes: every setter of an entity reports through one of
// them, one per kind of value.
#include "engine/database/db_drawing.h"

// TODO: each notifier also fires the entity-property event to the host and appends the undo
// record of its kind when a group is open; both come with change notification and undo.

void ZvDbDrawing::OnEntPropBool(ZvDbEntity&, int32_t, bool, bool)
{
    modified = true;
}

void ZvDbDrawing::OnEntPropInt(ZvDbEntity&, int32_t, int32_t, int32_t)
{
    modified = true;
}

void ZvDbDrawing::OnEntPropIds(ZvDbEntity&, int32_t, uint64_t, uint64_t)
{
    modified = true;
}

void ZvDbDrawing::OnEntPropDouble(ZvDbEntity&, int32_t, int32_t, double, double)
{
    modified = true;
}

void ZvDbDrawing::OnEntPropStr(ZvDbEntity&, int32_t, std::u16string_view, std::u16string_view)
{
    modified = true;
}

// TODO: fires the add-entity event and records the addition in an open undo group (or in a group
// of its own with ownGroup); both come with change notification and undo.
void ZvDbDrawing::OnEntityAdded(ZvDbEntity&, bool)
{
    modified = true;
}
