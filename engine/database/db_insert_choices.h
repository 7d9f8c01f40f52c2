// The insert command's process-wide values, shared by every drawing window and read and written
// by the global properties: the block it places, the last reference it created and the pose and
// on-screen choices of the next insertion. The block and the reference are held by handle, so
// that one freed since reads as none.
#pragma once

#include "engine/geometry/ge_values.h"
#include "engine/runtime/api_handles.h"

class ZvDbBlock;
class ZvDbBlockRef;

class DbInsertChoices {
public:
    // Only a live block record is taken; 0 forgets the block.
    bool SetBlock(ApiHandle handle);
    void SetBlock(const ZvDbBlock* block);
    // Null, and a handle of 0, once the block is freed.
    ZvDbBlock* Block() const;
    ApiHandle BlockHandle() const;

    void SetLastReference(const ZvDbBlockRef* reference);
    ZvDbBlockRef* LastReference() const;
    ApiHandle LastReferenceHandle() const;

    CGePoint point{0.0, 0.0};
    double scaleX = 1.0;
    double scaleY = 1.0;
    double angle = 0.0;
    bool pointOnScreen = false;
    bool scaleOnScreen = false;
    bool angleOnScreen = false;
    bool explode = false;

private:
    ApiHandle block = 0;
    ApiHandle lastReference = 0;
};

DbInsertChoices& dbInsertChoices();
