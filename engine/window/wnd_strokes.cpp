// Stroking and filling the display items an entity regenerates into.
#include "engine/window/wnd_window.h"

void ZvWindow::StrokeItems(const CYqList& /*items*/, WndCanvas& /*canvas*/, ZvDbLinetype* /*linetype*/,
                           int32_t /*mode*/, bool /*selected*/)
{
}
void ZvWindow::FillItems(WndCanvas& /*canvas*/, const CYqList& /*items*/, int32_t /*mode*/) {}
void ZvWindow::FillTaggedItems(WndCanvas& /*canvas*/, const CItemPline* /*first*/, bool /*vertexMarks*/) {}
void ZvWindow::DrawLinePatternFill(WndCanvas& /*canvas*/, const CYqList& /*items*/, const ZvDbFilling& /*filling*/) {}
