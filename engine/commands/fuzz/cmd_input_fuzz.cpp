// libFuzzer target of the commands' typed values: any text is read as a direction, a turn or a
// keyword arc, or refused; what is read is finite, and a keyword arc runs from the start to the
// end it was given. The same text as a number of parts, a distance and a radius is refused or in
// range, and cut to a length it keeps whole characters. The first byte chooses the drawing's
// angle unit and direction, the next four the chord (the second also the length of the cut).
// The chord also takes the line grip edit's typed directions and lengths.
#include "engine/base/yqutf8.h"
#include "engine/commands/cmd_akagrip.h"
#include "engine/commands/cmd_dim_figures.h"
#include "engine/commands/cmd_figures.h"
#include "engine/commands/cmd_modify_values.h"
#include "engine/database/db_settings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    ZvDrwSettings settings;
    settings.angleUnit = data[0] & 7;
    settings.clockwise = (data[0] >> 3) & 1;
    settings.baseAngle = (data[0] >> 4) * 0.5;
    const CGePoint start{static_cast<double>(data[1]) - 128.0, static_cast<double>(data[2]) - 128.0};
    const CGePoint end{static_cast<double>(data[3]) - 128.0, static_cast<double>(data[4]) - 128.0};
    std::u16string text;
    for (size_t i = 5; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));

    double angle = 0.0;
    if (cmdReadDirection(text, settings, angle) && !std::isfinite(angle))
        std::abort();
    if (cmdReadTurn(text, settings, angle) && !std::isfinite(angle))
        std::abort();
    CGeArc arc;
    if (cmdArcByKeyword(text, start, end, settings, arc) == CmdArcKeyword::Built) {
        if (!std::isfinite(arc.radius) || !std::isfinite(arc.sweep) || !(arc.radius > 0.0))
            std::abort();
        const double reach = 1e-6 * (1.0 + arc.radius);
        if (geDistance(arc.GetStartPoint(), start) > reach || geDistance(arc.GetEndPoint(), end) > reach)
            std::abort();
    }
    int32_t parts = 0;
    if (cmdReadSplitParts(text, parts) && (parts < 2 || parts > 1000))
        std::abort();
    double value = 0.0;
    if (cmdReadPositiveValue(text, value) && !(std::isfinite(value) && value > 0.0))
        std::abort();
    if (cmdReadNonNegativeValue(text, value) && !(std::isfinite(value) && value >= 0.0))
        std::abort();
    const std::u16string_view cut = yqCutUnits(text, data[1]);
    // No surrogate pair is split, and at most its first half is dropped.
    const bool splitsPair = !cut.empty() && cut.size() < text.size() && cut.back() >= 0xD800 && cut.back() <= 0xDBFF &&
                            text[cut.size()] >= 0xDC00 && text[cut.size()] <= 0xDFFF;
    if (cut.size() > data[1] || cut.size() + 1 < std::min<size_t>(data[1], text.size()) ||
        cut != std::u16string_view(text).substr(0, cut.size()) || splitsPair)
        std::abort();
    // The line grip edit: a typed direction turns the chord about each grip's pivot keeping its
    // length, a typed length is finite, and no taken change leaves the ends together.
    const CmdLinePoints chord{start, end};
    if (cmdReadDirection(text, settings, angle))
        for (int32_t grip = kLineMenuGripStart; grip <= kLineMenuGripEnd; ++grip) {
            const CmdLinePoints turned = cmdLineRotated(chord, grip, angle);
            if (std::fabs(geDistance(turned.start, turned.end) - geDistance(start, end)) > 1e-6)
                std::abort();
        }
    CmdLinePoints moved;
    if (cmdReadLineLength(text, value) &&
        (!std::isfinite(value) || (cmdLineExtendedBy(chord, kLineMenuGripEnd, value, moved) &&
                                   cmdLineEndsApart(moved) && geDistance(moved.start, moved.end) == 0.0)))
        std::abort();
    return 0;
}
