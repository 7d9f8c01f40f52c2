// The table of entity type painters.
#include "engine/window/wnd_painters.h"

#include "engine/window/wnd_state.h"

#include <utility>

void wndRegisterTypePainter(uint16_t typeCode, WndTypePainter painter)
{
    wndState().painting.painters[typeCode] = std::move(painter);
}

const WndTypePainter* wndFindTypePainter(uint16_t typeCode)
{
    const std::map<uint16_t, WndTypePainter>& painters = wndState().painting.painters;
    const auto found = painters.find(typeCode);
    return found == painters.end() ? nullptr : &found->second;
}
