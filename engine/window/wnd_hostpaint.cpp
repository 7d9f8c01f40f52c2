// The host paint interface: the pens and brushes a host makes during a paint, and the
// line-weight display settings.
#include "engine/window/wnd_window.h"

CPaintPen* ZvWindow::PenCreate(YqColour /*colour*/, int32_t /*style*/, double /*width*/, int64_t /*id*/)
{
    return nullptr;
}
bool ZvWindow::PenSelect(const CPaintPen* /*pen*/)
{
    return false;
}
bool ZvWindow::PenSelectId(int64_t /*id*/)
{
    return false;
}
CPaintBrush* ZvWindow::BrushCreate(YqColour /*colour*/, int32_t /*kind*/, int32_t /*alpha*/, int64_t /*id*/)
{
    return nullptr;
}
bool ZvWindow::BrushSelect(const CPaintBrush* /*brush*/)
{
    return false;
}
bool ZvWindow::BrushSelectId(int64_t /*id*/)
{
    return false;
}
bool ZvWindow::SetLwMode(int32_t mode)
{
    if (mode < 0 || mode > 2)
        return false;
    lwMode = mode;
    return true;
}
bool ZvWindow::SetLwScale(double scale)
{
    if (!(scale > 0.0))
        return false;
    lwScale = scale;
    return true;
}
