// Small services for hosts: the output lines of text exports, polar points, the client size of a
// window of the system and the help file.
#include "engine/api/api_drawing.h"
#include "engine/api/api_engine.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/base/base_state.h"
#include "engine/runtime/api_state.h"
#include "engine/base/yqstr.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_platform.h"

namespace {

// Answers small requests of a host that need no drawing handle. zvGetStr walks the shared list of
// output lines, whose current position lives in the base state between calls, and hands each text
// over as the result text. The other exports compute or look up their answer from their arguments
// and the engine's folder and help file.
constexpr int32_t kOutLineFree = -1;
constexpr int32_t kOutLineFirst = 0;
constexpr int32_t kOutLineNext = 1;

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvGetStr(int32_t Mode)
{
    return apiGuard(0, [&] {
        CYqList& lines = baseState().outLines;
        if (Mode == kOutLineFree) {
            lines.Clear();
            return 1;
        }
        if (Mode != kOutLineFirst && Mode != kOutLineNext)
            return 0;
        // Next without a current line gives null, which SetCurrent then stores, so after the end
        // each further Next answers 0 until First starts again. With two lines, First, Next, Next,
        // Next answer 1, 1, 0, 0.
        CYqObject* line = Mode == kOutLineFirst ? lines.First() : (lines.Current() ? lines.Current()->Next() : nullptr);
        lines.SetCurrent(line);
        apiSetResultText(line ? static_cast<const CYqStr*>(line)->Text() : std::u16string_view());
        return line ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvGetPolarPoint(double X, double Y, double Angle, double Dist, double* pX, double* pY)
{
    return apiGuard(0, [&] {
        CGePoint point{X, Y};
        // At distance 0 the start point is the answer and the angle plays no part.
        if (Dist != 0.0)
            gePolarPoint({X, Y}, Angle, Dist, point);
        if (pX)
            *pX = point.x;
        if (pY)
            *pY = point.y;
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvGetPolarPrm(double X0, double Y0, double X1, double Y1, double* pAngle,
                                              double* pDist)
{
    return apiGuard(0, [&] {
        const CGePoint from{X0, Y0};
        const CGePoint to{X1, Y1};
        if (pAngle)
            *pAngle = geAngle(from, to);
        if (pDist)
            *pDist = geDistance(from, to);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvGetClientSize(uintptr_t hWnd, int32_t* pWidth, int32_t* pHeight)
{
    return apiGuard(0, [&] {
        int32_t width = 0;
        int32_t height = 0;
        // The window test comes first, so the platform is not asked about a handle that fails it.
        const bool read = apiIsSystemWindow(hWnd) &&
                          wndPlatform().ClientSize(reinterpret_cast<YqWindowHandle>(hWnd), width, height);
        // A failed query may have changed the locals; the caller gets 0 x 0 rather than leftovers.
        if (!read)
            width = height = 0;
        if (pWidth)
            *pWidth = width;
        if (pHeight)
            *pHeight = height;
        return read ? 1 : 0;
    });
}

std::u16string apiHelpTarget(std::u16string_view topic)
{
    std::u16string target = apiEngineFolder();
    target += u'\\';
    target += apiEngine().helpFile;
    if (topic.empty()) {
        target += u"::default.htm";
    } else {
        target += u"::/";
        target += topic;
    }
    return target;
}

extern "C" ZVAPI int32_t ZVCALL zvHelp(const ZVCHAR* szTopic)
{
    return apiGuard(0, [&] { return apiShowHelp(apiHelpTarget(apiText(szTopic))) ? 1 : 0; });
}
