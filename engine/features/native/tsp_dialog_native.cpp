// Without a display the path-ordering dialog cannot show: it counts as cancelled.
#include "engine/features/tsp_dialog.h"

intptr_t tspShowDialog(CBaseWnd& /*window*/, TspDlgData& /*data*/)
{
    return 0;
}
