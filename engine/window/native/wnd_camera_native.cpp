// Without the engine library's resources there is no packed default picture.
#include "engine/window/wnd_camera.h"

#include <vector>

std::vector<uint8_t> wndCameraPictureResource()
{
    return {};
}
