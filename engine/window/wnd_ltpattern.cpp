// Walking a prepared linetype pattern along a polyline.
#include "engine/window/wnd_ltpattern.h"

#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <cmath>

void ZvLtPattern::Clear()
{
    for (ZvLtPatElem& e : elements) {
        e.kind = kLtPatDot;
        e.length = 0.0;
        FreeShapePoints(e);
    }
    count = 0;
    total = 0.0;
}

bool ZvLtPattern::SetShapePoints(ZvLtPatElem& element, size_t pointCount)
{
    element.points.assign(pointCount, CGePoint{});
    return true;
}

void ZvLtPattern::FreeShapePoints(ZvLtPatElem& element)
{
    element.points.clear();
    element.points.shrink_to_fit();
}

bool ZvLtPattern::CanAdvance() const
{
    const double step = total * scale;
    return count > 0 && scale > 0.0 && std::isfinite(step) && step > 0.0;
}

void ZvLtPattern::Start(const CGePoint& point, double walkScale)
{
    last = point;
    scale = walkScale;
    current = 0;
    remaining = count > 0 ? scale * elements[0].length : 0.0;
}

void ZvLtPattern::LaySegment(WndCanvas* canvas, ZvWindow& window, const CGePoint& end, bool final)
{
    const double dx = end.x - last.x;
    const double dy = end.y - last.y;
    const double length = std::hypot(dx, dy);
    if (!(length >= kLtPatMinSegment))
        return;
    if (!CanAdvance()) {
        DrawDash(canvas, window, last, end);
        last = end;
        return;
    }
    const double angle = std::atan2(dy, dx);
    const double sine = std::sin(angle);
    const double cosine = std::cos(angle);
    const double ux = dx / length;
    const double uy = dy / length;

    CGePoint pieceStart = last;
    CGePoint pieceEnd = last;
    bool endHit = false;
    for (;;) {
        if (remaining > 0.0) {
            pieceEnd = {pieceStart.x + remaining * ux, pieceStart.y + remaining * uy};
            const bool pastX = (dx > 0.0 && pieceEnd.x > end.x) || (dx < 0.0 && pieceEnd.x < end.x);
            const bool pastY = (dy > 0.0 && pieceEnd.y > end.y) || (dy < 0.0 && pieceEnd.y < end.y);
            if (pastX || pastY) {
                endHit = true;
                remaining = std::hypot(pieceEnd.x - end.x, pieceEnd.y - end.y);
                pieceEnd = end;
            }
        }
        const ZvLtPatElem& element = elements[static_cast<size_t>(current)];
        switch (element.kind) {
        case kLtPatDot:
            DrawDot(canvas, window, pieceStart);
            break;
        case kLtPatGap:
            if (endHit && final) {
                if (elements[0].kind == kLtPatDot)
                    DrawDot(canvas, window, pieceStart);
                else
                    DrawDash(canvas, window, pieceStart, end);
            }
            break;
        case kLtPatDash:
            DrawDash(canvas, window, pieceStart, pieceEnd);
            break;
        default:
            DrawShape(canvas, window, element, pieceStart, sine, cosine);
            break;
        }
        if (!endHit) {
            current = current + 1 < count ? current + 1 : 0;
            remaining = scale * elements[static_cast<size_t>(current)].length;
        }
        pieceStart = pieceEnd;
        if (endHit)
            break;
    }
    last = end;
}

void ZvLtPattern::DrawDot(WndCanvas* canvas, ZvWindow& window, const CGePoint& at)
{
    if (!canvas) {
        if (wndState().emulator.addPoint)
            wndState().emulator.addPoint(window.emuPath, at);
        return;
    }
    wndDrawDot(window, *canvas, at.x, at.y);
}

void ZvLtPattern::DrawDash(WndCanvas* canvas, ZvWindow& window, const CGePoint& from, const CGePoint& to)
{
    if (!canvas) {
        if (wndState().emulator.addSegment)
            wndState().emulator.addSegment(window.emuPath, from, to);
        return;
    }
    wndDrawLine(window, *canvas, from, to);
}

void ZvLtPattern::DrawShape(WndCanvas* /*canvas*/, ZvWindow& /*window*/, const ZvLtPatElem& /*element*/,
                            const CGePoint& /*origin*/, double /*sine*/, double /*cosine*/)
{
}
