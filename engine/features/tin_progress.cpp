// The progress callback of a one-shot triangulation: at most one slice of messages each 250 ms,
// the cancel flag of the window's Cancel button, and the three lines it shows.
#include "engine/features/tin_progress.h"

#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/features/tin_triangulator.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_window.h"

#include <algorithm>

namespace {

// Clears the line before copying, so a short text leaves no tail of a longer one and
// tinProgressLine finds the zero where it ends. Longer text is cut at kTinProgressLineMax.
void StoreLine(WndText& line, std::u16string_view text)
{
    line.fill(0);
    const size_t n = std::min(text.size(), kTinProgressLineMax);
    std::copy_n(text.begin(), n, line.begin());
}

} // namespace

// The reference leads to the one static maker, so assigning through it changes the view of later
// runs.
std::function<std::unique_ptr<TinProgressView>()>& tinProgressViewMaker()
{
    static std::function<std::unique_ptr<TinProgressView>()> maker = tinPlatformProgressView;
    return maker;
}

std::u16string tinProgressLine(const WndText& line)
{
    return std::u16string(line.data(), std::find(line.begin(), line.end(), u'\0'));
}

void tinProgressText(TinProgressRun& run, uint32_t points, uint32_t triangles)
{
    WndTinProgress& r = *run.record;
    // Time is measured up to the last slice, not to the moment of this call. 125000 ms gives 2
    // minutes and 125 % 60 = 5 seconds.
    const uint32_t elapsed = r.pumpTick - r.startTick;
    StoreLine(r.points, yqLangFormat(u"TIN_POINTS", {u"di"}, {static_cast<int64_t>(points)}));
    StoreLine(r.triangles, yqLangFormat(u"TIN_TRIANGLES", {u"di"}, {static_cast<int64_t>(triangles)}));
    StoreLine(r.elapsed, yqLangFormat(u"TIN_ELAPSEDTIME2", {u"di", u"di"},
                                {static_cast<int64_t>(elapsed / 60000), static_cast<int64_t>((elapsed / 1000) % 60)}));
    if (run.view)
        run.view->Invalidate(r);
}

int tinProgress(intptr_t user, const CTinTriangulator& triangulator)
{
    auto* run = reinterpret_cast<TinProgressRun*>(user);
    if (!run || !run->record)
        return 1;
    WndTinProgress& r = *run->record;
    const uint32_t now = wndPlatform().TickCount();
    // The unsigned difference stays right when the tick counter wraps: 0x10 - 0xFFFFFFF0 is 32.
    if (now - r.pumpTick < kTinProgressSliceMs)
        return 1;
    r.pumpTick = now;
    if (run->view && run->view->Exists(r))
        run->view->PumpSlice(r);
    // Read after the slice, so a Cancel click handled in it stops the run at once, before the
    // lines are rewritten.
    if (r.cancel)
        return 0;
    tinProgressText(*run, triangulator.VertexCount(), triangulator.TriangleCount());
    return 1;
}
