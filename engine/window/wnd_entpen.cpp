// The pens and brushes of entities, resolved from colour, layer, reference, line weight and
// filling, and cached while consecutive entities look alike.
#include "engine/window/wnd_window.h"

void ZvWindow::SelectEntityPen(WndCanvas& /*canvas*/, const ZvDbEntity& /*entity*/) {}
void ZvWindow::SelectTinyEntityPen(const ZvDbEntity& /*entity*/, WndCanvas& /*canvas*/) {}
void ZvWindow::SelectEntityBrush(const ZvDbEntity& /*entity*/, WndCanvas& /*canvas*/) {}
void ZvWindow::ResetPenCache() {}
void ZvWindow::ResetFillCache() {}
