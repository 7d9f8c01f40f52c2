// Systems without GDI offer no TrueType faces: texts there use the vector fonts.
#include "engine/fonts/yqttface.h"

std::unique_ptr<YqTtFace> yqTtCreateFace(std::u16string_view, bool, bool)
{
    return nullptr;
}
