// The restorer of undone and redone line properties, registered with the undo manager.
#pragma once

class CUndoEntPropVar;
class ZvDbEntity;

// Puts the recorded value back through the line's setter; anything but a line is left alone.
void entApplyLineProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo);
