// The hatch's painter: a patterned hatch leaves the regeneration buffer empty and marked, and the
// window draws its own dash list, through the transform of the block reference it lies in.
#include "engine/window/wnd_window.h"

#include "engine/annotations/ann_hatch.h"
#include "engine/window/wnd_painters.h"

#include <vector>

void wndJoinHatchPainter()
{
    wndRegisterTypePainter(kEntTypeHatch, {{}, [](const ZvDbEntity& entity, std::vector<WndEntitySegment>& out) {
                                               const auto* hatch = dynamic_cast<const ZvDbHatch*>(&entity);
                                               if (!hatch)
                                                   return;
                                               out.reserve(out.size() + hatch->Dashes().size());
                                               for (const ZvHatchDash& dash : hatch->Dashes())
                                                   out.push_back({dash.first, dash.second, dash.dot});
                                           }});
}
