#include "engine/window/wnd_window.h"

bool ZvWindow::InputFilletRadius(double& /*value*/, YqWindowHandle /*window*/, bool /*fillet*/, double /*maximum*/)
{
    return false;
}

bool ZvWindow::InputBulge(YqWindowHandle /*window*/)
{
    return false;
}

bool ZvWindow::InputCoarseDelta(YqWindowHandle /*window*/)
{
    return false;
}

bool ZvWindow::OpenEcwImage(YqWindowHandle /*window*/)
{
    return false;
}

bool ZvWindow::OpenPointsArray(ZvDbPtArray* /*array*/, YqWindowHandle /*window*/)
{
    return false;
}
