// Drawing the polygons an entity regenerated into the window's regen buffer.
#include "engine/window/wnd_window.h"

void ZvWindow::DrawRegenBuffer(WndCanvas& /*canvas*/, ZvDbLinetype* /*linetype*/) {}
void ZvWindow::DrawRegenOutlines(WndCanvas& /*canvas*/, ZvDbLinetype* /*linetype*/) {}
void ZvWindow::DrawRegenFills(WndCanvas& /*canvas*/) {}
void ZvWindow::DrawRegenPattern(std::span<const CGePoint> /*points*/, WndCanvas& /*canvas*/,
                                ZvDbLinetype& /*linetype*/, bool /*closed*/, double /*scale*/)
{
}
void ZvWindow::DrawRegenVertices(WndCanvas& /*canvas*/) {}
void ZvWindow::DrawRegenHatchLines(WndCanvas& /*canvas*/, const ZvDbFilling& /*filling*/) {}
void ZvWindow::DrawEntitySegments(std::span<const WndEntitySegment> /*segments*/, WndCanvas& /*canvas*/,
                                  const CGeXform* /*xform*/)
{
}
