// Without windows no dialog shows: every one that the answerer leaves to itself is cancelled.
#include "engine/base/yqdialogs.h"

bool yqRunFileDialog(YqFileDialogData&)
{
    return false;
}

bool yqRunFolderDialog(YqFolderDialogData&)
{
    return false;
}

bool yqRunColorDialog(YqColorDialogData&)
{
    return false;
}
